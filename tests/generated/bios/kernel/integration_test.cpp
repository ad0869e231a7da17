// The kernel core end to end: a real interrupt-controller line taken at a block end of a native
// routine runs the pass and the routine goes on intact; a system call 5 through psx_syscall
// delivers its event and resumes the caller after the syscall.
#include "heap_model.h"
#include "kernel_core_rig.h"

namespace ktest {

using namespace rk;

// li a0, 5; syscall; (0x8008) jr ra; nop
//@psx routine ktest::syscall_five 0x8000:0x10
//@psx bios 0x00008000 ktest::syscall_five
//@psx cont ktest::syscall_five 0x8000 0x80008008
void syscall_five(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8000)
    PSX_BLOCK(ctx, 0x80008000, 2) {
        steps(ctx, 1);
        set(ctx, A0, 5);
        if (bios_syscall(ctx, 0x80008004))
            PSX_LEAVE();
        PSX_GOTO(ctx, 0x80008008);
    }
    PSX_RESUME(0x80008008)
    PSX_BLOCK(ctx, 0x80008008, 2) {
        steps(ctx, 2);
        PSX_RETURN(ctx, RA);
    }
    PSX_ROUTINE_END(ctx)
}

} // namespace ktest

namespace {

using namespace psx;

constexpr uint32_t PROCESS = 0x7000, TCB = 0x7100, CHAINS = 0x7400, KSTACK = 0x80007F00;
constexpr uint32_t EXIT_BUFFER = 0x4B4C, ENTRY = 0x800027AC, RETURN_FROM_EXCEPTION = 0x800029CC;
constexpr uint32_t I_STAT = 0x1F801070, I_MASK = 0x1F801074;
constexpr uint32_t SR_ON = 0x401;

class KernelIntegrationTest : public KernelCoreRig {
protected:
    void SetUp() override
    {
        KernelCoreRig::SetUp();
        boot_kernel();
        psx_irq_set_cause_ptr(&ctx.cop0[COP0_CAUSE]);
        memory_set_sr_ptr(&ctx.cop0[COP0_SR]);
        poke(0x108, PROCESS);
        poke(PROCESS, TCB);
        poke(0x100, CHAINS);
        poke(0x4B84, KSTACK);
        poke(0x4BF8, EXIT_BUFFER);
        // The exception vector: lui k0, 0x8000; addiu k0, k0, 0x27AC; jr k0; nop. An interrupt
        // runs the pair itself; a system call dispatches the vector (stubbed here).
        poke_words(0x80, {0x3C1A8000, 0x275A0000 | (ENTRY & 0xFFFF), 0x03400008, 0});
        stub(0x80, Stub{{}, {}, [](const CPUState&) { return ENTRY; }, false});
        for (uint32_t r : {S0, S1, S2, S3, S4, S5, S6, S7, GP, FP, T8, T9, K1})
            ctx.gpr[r] = 0x10101 * r;
        ctx.hi = 0x4141;
        ctx.lo = 0x4242;
    }
    void TearDown() override
    {
        memory_set_sr_ptr(nullptr);
        KernelCoreRig::TearDown();
    }
    void expect_intact(const CPUState& before)
    {
        for (uint32_t r : {S0, S1, S2, S3, S4, S5, S6, S7, GP, SP, FP, T8, T9, K1})
            EXPECT_EQ(ctx.gpr[r], before.gpr[r]) << "register " << r;
        EXPECT_EQ(ctx.hi, before.hi);
        EXPECT_EQ(ctx.lo, before.lo);
        EXPECT_EQ(ctx.cop0[COP0_SR], before.cop0[COP0_SR]);
    }
};

TEST_F(KernelIntegrationTest, AnInterruptAtABlockEndRunsThePassAndTheRoutineGoesOn)
{
    constexpr uint32_t VERIFY = 0x80008100, HANDLE = 0x80008110;
    uint32_t verifier_gp = 1;
    stub(VERIFY, [&](CPUState& c) {
        verifier_gp = c.gpr[GP];
        c.gpr[V0] = (psx_read_word(I_STAT) & 1) ? 0x1F : 0;
    });
    // The handler acknowledges the line and ends the exception through the return.
    stub(HANDLE, Stub{[](CPUState&) { psx_write_word(I_STAT, ~1u); }, {}, [](const CPUState&) { return RETURN_FROM_EXCEPTION; }, false});
    poke_words(0x7500, {0, HANDLE, VERIFY});
    poke(CHAINS, 0x7500);

    // A heap whose allocation walks several blocks.
    const uint32_t blocks[][2] = {{0x20000, 0x40}, {0x20100, 0x30}, {0x20200, 0x28}, {0x20300, 0x60}};
    uint32_t link = HeapModel::HEAD0;
    for (auto [a, size] : blocks) {
        poke(link, a);
        poke(a + 4, size);
        link = a;
    }
    poke(link, HeapModel::END);

    ctx.cop0[COP0_SR] = SR_ON;
    psx_write_word(I_MASK, 1);
    psx_irq_raise(0, 0);
    ctx.gpr[A0] = 0x1C;
    ctx.gpr[A1] = 0;
    const CPUState before = ctx;
    ASSERT_EQ(call(0x80002088), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 0x20208u) << "the best fit, as without the interrupt";
    EXPECT_EQ(peek(0x20204), 0x28u);
    ASSERT_EQ(called(), (std::vector<uint32_t>{VERIFY, HANDLE}));
    EXPECT_EQ(calls[1].a[0], 0x1Fu);
    EXPECT_EQ(verifier_gp, 0u);
    EXPECT_EQ(psx_read_word(I_STAT) & 1, 0u);
    const uint32_t resume = peek(TCB + 0x88);
    EXPECT_GE(resume, 0xBFC2005Cu) << "the thread was taken inside the allocation";
    EXPECT_LT(resume, 0xBFC20184u);
    expect_intact(before);
    EXPECT_EQ(ctx.gpr[K0], before.gpr[K0]) << "the runtime puts the interrupted registers back";
    EXPECT_EQ(ctx.gpr[RA], STOP);
}

// A program's own exit buffer: a pass that no handler ends comes out at the buffer's ra with
// v0 = 1 and the buffer's registers; that code acknowledges the line and returns from the
// exception, and the interrupted routine goes on intact.
TEST_F(KernelIntegrationTest, APassLeftThroughAProgramsExitBufferResumesTheRoutineAtItsReturn)
{
    constexpr uint32_t BUFFER = 0x7600, EXIT_CODE = 0x80008200, EXIT_SP = 0x80007E00;
    poke_words(BUFFER, {EXIT_CODE, EXIT_SP, 0x1234, 0x5000, 0x5001, 0x5002, 0x5003, 0x5004, 0x5005, 0x5006, 0x5007,
                        0x6000});
    poke(0x4BF8, BUFFER);
    uint32_t exit_v0 = 0, exit_sp = 0, exit_s7 = 0, exit_gp = 1;
    stub(EXIT_CODE, Stub{[&](CPUState& c) {
                             exit_v0 = c.gpr[V0];
                             exit_sp = c.gpr[SP];
                             exit_s7 = c.gpr[S7];
                             exit_gp = c.gpr[GP];
                             psx_write_word(I_STAT, ~1u);
                         },
                         {},
                         [](const CPUState&) { return RETURN_FROM_EXCEPTION; },
                         false});
    const uint32_t blocks[][2] = {{0x20000, 0x40}, {0x20100, 0x30}, {0x20200, 0x28}, {0x20300, 0x60}};
    uint32_t link = HeapModel::HEAD0;
    for (auto [a, size] : blocks) {
        poke(link, a);
        poke(a + 4, size);
        link = a;
    }
    poke(link, HeapModel::END);

    ctx.cop0[COP0_SR] = SR_ON;
    psx_write_word(I_MASK, 1);
    psx_irq_raise(0, 0);
    ctx.gpr[A0] = 0x1C;
    ctx.gpr[A1] = 0;
    const CPUState before = ctx;
    ASSERT_EQ(call(0x80002088), Outcome::RETURNED);
    ASSERT_EQ(called(), (std::vector<uint32_t>{EXIT_CODE}));
    EXPECT_EQ(exit_v0, 1u);
    EXPECT_EQ(exit_sp, EXIT_SP);
    EXPECT_EQ(exit_s7, 0x5007u);
    EXPECT_EQ(exit_gp, 0x6000u);
    EXPECT_EQ(psx_read_word(I_STAT) & 1, 0u);
    EXPECT_EQ(ctx.gpr[V0], 0x20208u) << "the best fit, as without the interrupt";
    EXPECT_EQ(peek(0x20204), 0x28u);
    expect_intact(before);
    EXPECT_EQ(ctx.gpr[RA], STOP);
}

TEST_F(KernelIntegrationTest, SystemCallFiveDeliversAndResumes)
{
    // The system-call record in the first chain; an armed block for the event, one not.
    poke_words(0x463C, {0, 0, 0x80001F6C});
    poke(CHAINS, 0x463C);
    poke(0x120, 0x9000);
    poke(0x124, 2 * 28);
    poke_words(0x9000, {0xF0000010, 0x2000, 0x4000, 0x2000, 0});
    poke_words(0x901C, {0xF0000010, 0x2000, 0x1000, 0x2000, 0});
    ctx.gpr[V0] = 0x5A5A;
    ctx.gpr[RA] = STOP;
    const CPUState before = ctx;
    ASSERT_EQ(resume(0x80008000), Outcome::RETURNED);
    EXPECT_EQ(peek(0x9004), 0x4000u) << "delivered";
    EXPECT_EQ(peek(0x9020), 0x2000u);
    EXPECT_EQ(peek(TCB + 0x88), 0x80008008u) << "resumes after the syscall";
    EXPECT_EQ(ctx.gpr[V0], 0x5A5Au);
    EXPECT_EQ(ctx.gpr[A0], 5u);
    EXPECT_EQ(ctx.gpr[K0], 0x80008008u);
    expect_intact(before);
    EXPECT_EQ(called(), (std::vector<uint32_t>{0x80000080}));
}

} // namespace
