#include "guest_fixture.h"

#include "core/interpreter_internal.h"

#include <csignal>
#include <cstdlib>

namespace {

using namespace test_bios;

constexpr uint32_t KSEG0 = 0x80000000;
constexpr uint32_t PROCESS = 0x80008F00;
constexpr uint32_t TCB_BASE = 0x80009000; // above the kernel copy
constexpr uint32_t TCB_BYTES = 192;
constexpr uint32_t TCB0 = TCB_BASE;
constexpr uint32_t TCB1 = TCB_BASE + TCB_BYTES;
constexpr uint32_t TCB_RESUME = 136, TCB_SR = 148;
constexpr uint32_t IN_USE = 0x4000;
constexpr uint32_t SR_ON = 0x401;

class ThreadTest : public GuestTest {
protected:
    static uint32_t off(uint32_t a) { return a & 0x1FFFFF; }

    // The kernel's system table and two threads: TCB0 runs THREAD_MAIN (which switches to
    // TCB1), TCB1 runs THREAD_B.
    void install_threads()
    {
        put_ram_word(0x108, PROCESS);
        put_ram_word(0x110, TCB_BASE);
        put_ram_word(0x114, 4 * TCB_BYTES);
        put_ram_word(off(PROCESS), TCB0);
        for (uint32_t tcb : {TCB0, TCB1}) {
            put_ram_word(off(tcb), IN_USE);
            put_ram_word(off(tcb) + TCB_SR, 0x404); // SR_ON with its stack pushed
            put_ram_word(off(tcb) + 8 + 4 * REG_SP, STACK - 0x100 * (tcb - TCB_BASE) / TCB_BYTES);
        }
        put_ram_word(off(TCB0) + TCB_RESUME, KSEG0 | THREAD_MAIN);
        put_ram_word(off(TCB0) + 8 + 4 * REG_A1, TCB1);
        put_ram_word(off(TCB1) + TCB_RESUME, KSEG0 | THREAD_B);
    }

    uint32_t current_tcb() const { return ram_word(off(PROCESS)); }

    void choose_scheduler(const char* value)
    {
        setenv("PSX_HLE_SCHEDULER", value, 1);
        psx_thread_switches_reset();
    }
};

TEST_F(ThreadTest, ChangeThreadUnderBothSchedulers)
{
    for (const char* scheduler : {"1", "0"}) {
        SCOPED_TRACE(scheduler);
        choose_scheduler(scheduler);
        install_threads();
        reset_hits();
        uint64_t switches = g_sched_escape_seq;
        EXPECT_EQ(psx_scheduler_run(&ctx), 3u);
        EXPECT_EQ(hits[H_MAIN], 1u);
        EXPECT_EQ(hits[H_THREAD_B], 1u);
        EXPECT_EQ(hits[H_MAIN_AFTER], 1u); // the switcher went on after its system call
        EXPECT_EQ(current_tcb(), TCB0);
        EXPECT_EQ(ram_word(off(TCB0) + TCB_RESUME), KSEG0 | MAIN_AFTER);
        EXPECT_EQ(g_in_scheduler_run, 0);
        EXPECT_EQ(g_psx_dispatch_depth, 0);
        EXPECT_EQ(g_psx_cyc_bb_defer, 0);
        if (scheduler[0] == '1') {
            EXPECT_EQ(g_sched_escape_seq, switches + 2); // the switch and the return
            EXPECT_EQ(g_sched_escape_ring[switches % SCHED_ESCAPE_RING_SIZE].cur_tcb, TCB1);
        }
    }
}

TEST_F(ThreadTest, ChangeThreadToRunningThreadReturnsAtOnce)
{
    for (const char* scheduler : {"1", "0"}) {
        SCOPED_TRACE(scheduler);
        choose_scheduler(scheduler);
        install_threads();
        ctx.gpr[REG_A0] = 3;
        ctx.gpr[REG_A1] = TCB0;
        ctx.pc = KSEG0 | (THREAD_MAIN + 8);
        EXPECT_EQ(psx_syscall(&ctx, 0), 0);
        EXPECT_EQ(current_tcb(), TCB0);
    }
}

TEST_F(ThreadTest, CriticalSections)
{
    struct Case {
        uint32_t function, sr, v0, sr_after;
    };
    const Case cases[] = {{1, 0x401, 1, 0x400}, {1, 0x400, 0, 0x400}, {2, 0x0, 0, 0x401}, {2, 0x400, 0, 0x401}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.function << " " << std::hex << c.sr);
        ctx.gpr[REG_A0] = c.function;
        ctx.gpr[2] = 0xFFFF;
        ctx.cop0[COP0_SR] = c.sr;
        ctx.pc = 0x80001230;
        EXPECT_EQ(psx_syscall(&ctx, 0), 0);
        EXPECT_EQ(ctx.gpr[2], c.v0);
        EXPECT_EQ(ctx.cop0[COP0_SR], c.sr_after);
        EXPECT_EQ(ctx.pc, 0u);
    }
}

TEST_F(ThreadTest, ContextSaveAndRestoreLeaveK0ToTheResumePc)
{
    install_threads();
    for (uint32_t r = 1; r < 32; ++r)
        ctx.gpr[r] = 0x1000 + r;
    ctx.hi = 7;
    ctx.lo = 8;
    ctx.cop0[COP0_SR] = SR_ON;
    put_ram_word(off(TCB1) + 8 + 4 * REG_K0, 0xAAAA);
    psx_save_context_to_tcb(&ctx, TCB1, 0x80045678);
    EXPECT_EQ(ram_word(off(TCB1) + 8 + 4 * REG_K0), 0xAAAAu); // k0 is not saved
    EXPECT_EQ(ram_word(off(TCB1) + TCB_SR), 0x404u);
    std::memset(ctx.gpr, 0, sizeof ctx.gpr);
    ctx.cop0[COP0_SR] = 0;
    EXPECT_EQ(psx_restore_context_from_tcb(&ctx, TCB1), 0x80045678u);
    EXPECT_EQ(ctx.gpr[REG_RA], 0x1000u + REG_RA);
    EXPECT_EQ(ctx.gpr[REG_K0], 0x80045678u);
    EXPECT_EQ(ctx.hi, 7u);
    EXPECT_EQ(ctx.lo, 8u);
    EXPECT_EQ(ctx.cop0[COP0_SR], SR_ON);
    EXPECT_EQ(g_thread_ctx_ring[(g_thread_ctx_ring_seq - 1) % THREAD_CTX_RING_SIZE].is_restore, 1u);
}

TEST_F(ThreadTest, TcbValidity)
{
    install_threads();
    const struct {
        uint32_t tcb;
        int valid;
    } cases[] = {{TCB0, 1}, {TCB1, 1}, {TCB_BASE + 3 * TCB_BYTES, 1}, {TCB_BASE + 4 * TCB_BYTES, 0},
                 {TCB_BASE + 4, 0}, {TCB_BASE - TCB_BYTES, 0}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(psx_sched_tcb_valid(&ctx, c.tcb), c.valid) << std::hex << c.tcb;
    put_ram_word(0x110, 0); // no TCB array yet: the scheduler dispatches pc
    EXPECT_EQ(psx_sched_tcb_valid(&ctx, TCB0), 0);
    ctx.pc = KSEG0 | TERMINAL;
    EXPECT_EQ(psx_scheduler_run(&ctx), 3u);
    EXPECT_EQ(hits[H_TERMINAL], 1u);
}

int32_t resume_once_hook(CPUState*, uint32_t)
{
    g_psx_bios_hle_hook = nullptr;
    psx_scheduler_resume_at(KSEG0 | MAIN_AFTER);
    return 0;
}

TEST_F(ThreadTest, StateLoadResumesInsideARoutine)
{
    choose_scheduler("1");
    ctx.pc = KSEG0 | LEAF;
    g_psx_bios_hle_hook = resume_once_hook;
    EXPECT_EQ(psx_scheduler_run(&ctx), 3u);
    EXPECT_EQ(hits[H_LEAF], 0u);
    EXPECT_EQ(hits[H_MAIN_AFTER], 1u); // entered through the resume switch
    EXPECT_EQ(hits[H_MAIN], 0u);
    EXPECT_EQ(psx_scheduler_top_level_resume_active(), 1);
    psx_scheduler_top_level_resume_clear();
    EXPECT_EQ(g_psx_dispatch_depth, 0);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
    psx_bios_hle_configure(0, 0);
}

// A handler that switches threads while a routine below it is still on the host stack: the
// switch waits for the next suitable check, which saves the interrupted thread's context.
TEST_F(ThreadTest, ThreadSwitchInHandlerIsDeferredToASafeCheck)
{
    choose_scheduler("1");
    install_threads();
    put_words(0x80, {0x3C1A8000, 0x275A0000 | HANDLER});
    put_ram_word(off(TCB0) + TCB_RESUME, KSEG0 | LEAF);
    put_ram_word(off(TCB0) + 8 + 4 * REG_RA, KSEG0 | HIGH_LEAF);
    handler_flags = HF_ACK | HF_SWITCH;
    handler_switch_to = TCB1;
    i_mask = 1;
    psx_irq_raise(0, 0);
    EXPECT_EQ(psx_scheduler_run(&ctx), 3u);
    EXPECT_EQ(hits[H_HANDLER], 1u);
    EXPECT_EQ(hits[H_LEAF], 2u); // LEAF, then HIGH_LEAF whose block end carried the switch out
    EXPECT_EQ(hits[H_THREAD_B], 1u);
    EXPECT_EQ(current_tcb(), TCB1);
    EXPECT_EQ(ram_word(off(TCB0) + TCB_RESUME), KSEG0 | HIGH_LEAF);
    EXPECT_EQ(s_defer_switch_pending, 0u);
    EXPECT_EQ(in_exception, 0u);
    handler_flags = 0;
}

int32_t interrupt_while_switch_waits(CPUState* ctx, uint32_t phys)
{
    if (phys != HIGH_LEAF)
        return 0;
    g_psx_bios_hle_hook = nullptr;
    post_exception_cooldown_until = 0;
    psx_irq_raise(0, 0);
    dirty_ram_boundary_check(ctx, KSEG0 | HIGH_LEAF, DIRTY_SITE_TRANSFER);
    return 0;
}

// The handler's switch waits for a check outside the interpreter; another interrupt due first,
// at a check made on the interpreter's behalf, is for the thread switched to: the switch is
// carried out there, and the first thread resumes at that check's PC.
TEST_F(ThreadTest, InterruptDueWhileASwitchWaitsGoesToTheNewThread)
{
    choose_scheduler("1");
    install_threads();
    install_vector();
    put_ram_word(off(TCB0) + TCB_RESUME, KSEG0 | LEAF);
    put_ram_word(off(TCB0) + 8 + 4 * REG_RA, KSEG0 | HIGH_LEAF);
    handler_flags = HF_ACK | HF_SWITCH;
    handler_switch_to = TCB1;
    i_mask = 1;
    psx_irq_raise(0, 0);
    g_psx_bios_hle_hook = interrupt_while_switch_waits;
    EXPECT_EQ(psx_scheduler_run(&ctx), 3u);
    EXPECT_EQ(hits[H_LEAF], 1u); // HIGH_LEAF never ran in the first thread
    EXPECT_EQ(hits[H_THREAD_B], 1u);
    EXPECT_EQ(current_tcb(), TCB1);
    EXPECT_EQ(ram_word(off(TCB0) + TCB_RESUME), KSEG0 | HIGH_LEAF);
    EXPECT_EQ(s_defer_switch_pending, 0u);
    handler_flags = 0;
    psx_bios_hle_configure(0, 0);
}

int32_t switch_inside_interpreter_check(CPUState* ctx, uint32_t phys)
{
    if (phys != HIGH_LEAF)
        return 0;
    g_psx_bios_hle_hook = nullptr;
    i_mask = 1;
    psx_irq_raise(0, 0);
    dirty_ram_boundary_check(ctx, KSEG0 | KERNEL_LEAF, DIRTY_SITE_TRANSFER);
    return 0;
}

// A check made on the interpreter's behalf names its resume PC and site only while it runs. A
// thread switch carried out at once inside it abandons its frames; the next interrupt, taken at
// a block end of generated code, must still be delivered at that block's successor.
TEST_F(ThreadTest, SwitchInsideAnInterpreterCheckLeavesNoResumePcBehind)
{
    choose_scheduler("1");
    install_threads();
    install_vector();
    put_ram_word(off(TCB0) + TCB_RESUME, KSEG0 | HIGH_LEAF);
    handler_flags = HF_ACK | HF_SWITCH;
    handler_switch_to = TCB1;
    g_psx_bios_hle_hook = switch_inside_interpreter_check;
    EXPECT_EQ(psx_scheduler_run(&ctx), 3u);
    EXPECT_EQ(hits[H_HANDLER], 1u);
    EXPECT_EQ(hits[H_THREAD_B], 1u);
    EXPECT_EQ(current_tcb(), TCB1);
    EXPECT_EQ(g_cosim_dirty_pump_site, 0);
    handler_flags = HF_ACK;
    post_exception_cooldown_until = 0;
    ctx.cop0[COP0_SR] = SR_ON;
    psx_irq_raise(0, 0);
    psx_check_interrupts_at(&ctx, KSEG0 | LEAF);
    EXPECT_EQ(hits[H_HANDLER], 2u);
    EXPECT_EQ(ctx.cop0[COP0_EPC], KSEG0 | LEAF);
    handler_flags = 0;
    psx_bios_hle_configure(0, 0);
}

// A soft-exit signal is seen at the host polls of the fast path (once per 16,384 passes) and
// ends the run as an orderly exit. Signal handlers are process-wide: checked in a child.
TEST_F(ThreadTest, SoftExitSignalEndsTheRun)
{
    ctx.pc = KSEG0 | HIGH_LEAF;
    ctx.gpr[REG_RA] = KSEG0 | HIGH_LEAF; // returns to itself for ever
    EXPECT_EXIT(
        {
            psx_crash_trace_install_handlers();
            raise(SIGTERM);
            uint32_t kind = psx_scheduler_run(&ctx);
            std::_Exit(kind == 3 && hits[H_LEAF] >= 0x4000 ? 7 : 8);
        },
        testing::ExitedWithCode(7), "");
}

} // namespace
