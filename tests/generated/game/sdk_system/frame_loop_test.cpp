// Ten frames through the manager: the interrupt controller and the GPU's vertical blank of the
// runtime, the exception taken at block ends, and a stand-in for the kernel's exception
// handling that leaves through the manager's jump buffer (0x800627E8, v0 = 1) and returns from
// the exception with B0 0x17.
#include "sdk_system_test.h"

#include "core/escape_points.h"

#include <array>

namespace {

using namespace sdk_test;

constexpr uint32_t HANDLER = 0x80096800;
constexpr uint32_t RAM_VECTOR = 0x80000080;
constexpr uint32_t JUMP_BUFFER_REGS[] = {psx::RA, psx::SP, psx::FP, psx::S0, psx::S1, psx::S2,
                                         psx::S3, psx::S4, psx::S5, psx::S6, psx::S7, psx::GP};

class FrameLoopTest : public SdkTest {
protected:
    std::array<uint32_t, 32> interrupted{};
    uint32_t exceptions = 0;

    void SetUp() override
    {
        SdkTest::SetUp();
        cycle_budget = 20000000000ull;
        // lui k0, 0x8009; addiu k0, k0, 0x6800: the handler's address at the RAM vector
        poke_words(RAM_VECTOR, {0x3C1A8009, 0x275A6800});
        // A0 0x13: the caller's registers into the buffer, v0 = 0
        fake_bios(0xA0, 0x13, effect([](CPUState& c) {
            for (uint32_t i = 0; i < std::size(JUMP_BUFFER_REGS); ++i)
                poke(c.gpr[psx::A0] + 4 * i, c.gpr[JUMP_BUFFER_REGS[i]]);
        }, {0}));
        quiet_bios(0xB0, 0x19);
        quiet_bios(0xB0, 0x5B);
        quiet_bios(0xC0, 0x0A);
        quiet_bios(0xA0, 0x72);
        quiet_bios(0xB0, 0x3F);
        // the kernel: context kept, then on from the manager's buffer with v0 = 1
        stub(HANDLER, {[this](CPUState& c) {
                           ++exceptions;
                           for (uint32_t r = 0; r < 32; ++r)
                               interrupted[r] = c.gpr[r];
                           for (uint32_t i = 0; i < std::size(JUMP_BUFFER_REGS); ++i)
                               c.gpr[JUMP_BUFFER_REGS[i]] = peek(SERVICE_JUMP_BUFFER + 4 * i);
                       },
                       {1},
                       [](const CPUState& c) { return c.gpr[psx::RA]; },
                       false});
        // B0 0x17: the interrupted context back, SR popped, on at EPC
        fake_bios(0xB0, 0x17, {[this](CPUState& c) {
                                   for (uint32_t r = 1; r < 32; ++r)
                                       c.gpr[r] = interrupted[r];
                                   const uint32_t sr = c.cop0[COP0_SR];
                                   c.cop0[COP0_SR] = (sr & 0xFFFFFFC0u) | ((sr >> 2) & 0xF);
                                   psx_rfe_mark_escape();
                               },
                               {},
                               [](const CPUState& c) { return c.cop0[COP0_EPC]; },
                               false});
    }
};

TEST_F(FrameLoopTest, TheCounterAdvancesOncePerFrameAndModeZeroReturnsOncePerVblank)
{
    psx_write_half(COUNTER1_REG + 4, 0x0100);  // counter 1 counts horizontal blanks
    ASSERT_EQ(call(SERVICE_START), Outcome::RETURNED);
    ASSERT_EQ(ctx.cop0[COP0_SR] & 1, 1u);
    poke(LAST_VBLANK, 0);
    for (uint32_t frame = 1; frame <= 10; ++frame) {
        SCOPED_TRACE(frame);
        ctx.gpr[psx::A0] = 0;
        ASSERT_EQ(call(FRAME_SYNC), Outcome::RETURNED);
        EXPECT_EQ(peek(VBLANK_COUNTER), frame);
        EXPECT_EQ(peek(LAST_VBLANK), frame);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
    EXPECT_EQ(bios_calls(0xB0, 0x3F), 0u);  // no time-out
    EXPECT_EQ(exceptions, 10u);
    EXPECT_EQ(peek_half(IN_DISPATCH), 0u);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

// A line raised inside a critical section is taken at the end of the exit stub, here the
// restart's; the handler returns to the stub's caller.
TEST_F(FrameLoopTest, AnInterruptPendingInACriticalSectionIsTakenWhenItIsLeft)
{
    constexpr uint32_t CALLBACK = 0x80095000;
    poke_half(SERVICE_STATE, 0);
    poke_half(SAVED_MASK, 1);
    poke(LINE_CALLBACKS, CALLBACK);
    poke_half(ENABLED_LINES, 1);
    poke_words(SERVICE_JUMP_BUFFER, {SERVICE_EXIT_RESUME, SERVICE_STACK_TOP, 0, SERVICE_STATE});
    poke(SERVICE_JUMP_BUFFER + 44, GP);
    uint32_t epc = 0;
    stub(CALLBACK, effect([&](CPUState& c) { epc = c.cop0[COP0_EPC]; }));
    ctx.cop0[COP0_SR] = 0;
    post_exception_cooldown_until = 0;  // no earlier exception to cool down from
    psx_irq_raise(0, 0);
    ASSERT_EQ(call(SERVICE_RESTART), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], SERVICE_STATE);
    EXPECT_EQ(count(CALLBACK), 1u);
    EXPECT_EQ(epc, 0x80062C68u);  // the return of the exit stub's call
    EXPECT_EQ(exceptions, 1u);
    EXPECT_EQ(i_stat, 0u);
    EXPECT_EQ(ctx.cop0[COP0_SR] & 0x401, 0x401u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

} // namespace
