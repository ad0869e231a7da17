/*
 * Checks how pending and enabled lines drive Cause.IP2, and how the frame counter raises vblank
 * and limits the distance to the next event. Tests set i_stat and i_mask directly or raise a line,
 * then refresh or advance cycles and read the result. Cause is a local word registered by pointer,
 * so the code under test updates it in place. The last tests cover what a restore, a full init and
 * the state hash do with the same counters.
 */
#include "runtime_fixture.h"

#include <vector>

namespace {

constexpr uint32_t CAUSE_IP2 = 0x400;

int g_pumps = 0;
void count_pump() { ++g_pumps; }

class InterruptsTest : public RuntimeTest {
protected:
    uint32_t cause = 0;

    void SetUp() override
    {
        RuntimeTest::SetUp();
        // Bits 8 and 9 are set from the start, so an update that rewrote the whole word instead of
        // IP2 alone would be noticed.
        cause = 0x300; // software interrupt bits must survive
        psx_irq_set_cause_ptr(&cause);
        g_pumps = 0;
    }
};

TEST_F(InterruptsTest, CauseIp2FollowsPendingAndEnabledLines)
{
    const struct {
        const char* name;
        uint32_t line, mask;
        bool ip2;
    } cases[] = {
        {"masked line", 2, 0, false},
        {"enabled line", 2, 1u << 2, true},
        {"PIO line 10", 10, 1u << 10, true},
        {"line 11 never counts", 11, 1u << 11, false},
        {"line 31", 31, 0xFFFFFFFF, false},
    };
    for (const auto& c : cases) {
        // Raised lines stay latched in i_stat, so each row starts from a fresh state.
        SetUp();
        i_mask = c.mask;
        psx_irq_raise(c.line, 0);
        EXPECT_NE(i_stat & (1u << c.line), 0u) << c.name;
        EXPECT_EQ((cause & CAUSE_IP2) != 0, c.ip2) << c.name;
        EXPECT_EQ(cause & 0x300, 0x300u) << c.name;
    }
}

TEST_F(InterruptsTest, UnmaskingLaterSetsIp2AndAcknowledgeClearsIt)
{
    psx_irq_raise(3, 0);
    EXPECT_EQ(cause & CAUSE_IP2, 0u);
    i_mask = 1u << 3;
    // Assigning i_mask directly bypasses the register write, so Cause only follows after an
    // explicit refresh.
    psx_irq_refresh_cause_ip2();
    EXPECT_EQ(cause & CAUSE_IP2, CAUSE_IP2);
    i_stat = 0;
    psx_irq_refresh_cause_ip2();
    EXPECT_EQ(cause & CAUSE_IP2, 0u);
}

TEST_F(InterruptsTest, SettingCausePointerAppliesRule)
{
    i_stat = i_mask = 1;
    uint32_t other = 0;
    psx_irq_set_cause_ptr(&other);
    EXPECT_EQ(other, CAUSE_IP2);
}

TEST_F(InterruptsTest, VblankAfterAFrameRaisesLineZeroAndRunsPump)
{
    psx_set_midframe_audio_pump(count_pump);
    // Stops one cycle short to pin the boundary: the vblank belongs to the last cycle of the
    // frame, not to the one before.
    interrupts_advance_cycles(vblank_cycles - 1);
    EXPECT_EQ(g_vblank_raise_count, 0u);
    EXPECT_EQ(interrupts_cycles_to_vblank(), 1u);
    interrupts_advance_cycles(1);
    EXPECT_EQ(g_vblank_raise_count, 1u);
    EXPECT_EQ(i_stat & 1, 1u);
    EXPECT_EQ(g_pumps, 1);
    EXPECT_EQ(interrupts_get_cycles_since_vblank(), 0u);
    EXPECT_EQ(interrupts_cycles_to_vblank(), vblank_cycles);
}

TEST_F(InterruptsTest, ExceptionHoldsVblankBack)
{
    in_exception = 1;
    // The frame is overdue by 5 cycles. The distance must read 0 instead of wrapping to a huge
    // unsigned value, and the 5 cycles carry into the next frame once the vblank is taken, so the
    // frame phase does not drift.
    interrupts_advance_cycles(vblank_cycles + 5);
    EXPECT_EQ(g_vblank_raise_count, 0u);
    EXPECT_EQ(interrupts_cycles_to_vblank(), 0u);
    in_exception = 0;
    interrupts_service_scheduled_events();
    EXPECT_EQ(g_vblank_raise_count, 1u);
    EXPECT_EQ(interrupts_get_cycles_since_vblank(), 5u);
}

TEST_F(InterruptsTest, SpuSampleEventNeedsSwitchPumpAndSpucnt)
{
    const struct {
        const char* env; // null: unset
        bool pump;
    } cases[] = {{nullptr, false}, {nullptr, true}, {"0", true}, {"00", true}};
    for (const auto& c : cases) {
        SetUp();
        if (c.env)
            setenv("PSX_SPU_SAMPLE_EVENTS", c.env, 1);
        if (c.pump)
            psx_set_midframe_audio_pump(count_pump);
        // The SPU control register reads with bit 6 clear until the SPU is built,
        // so the event never limits device steps.
        EXPECT_EQ(psx_spu_sample_event_cycles_to_next(), 0xFFFFFFFFu) << (c.env ? c.env : "unset");
        // The variable belongs to the process, so it is removed before the switches are reset and
        // the next row begins.
        unsetenv("PSX_SPU_SAMPLE_EVENTS");
        reset_switches();
    }
    EXPECT_EQ(g_pumps, 0);
}

TEST_F(InterruptsTest, NextEventRespectsMask)
{
    // With no line enabled there is no event to wait for, and 0xFFFFFFFF stands for that.
    EXPECT_EQ(cycles_to_next_event(), 0xFFFFFFFFu);
    i_mask = 1;
    EXPECT_EQ(cycles_to_next_event(), vblank_cycles);
    timers_write(0x1F801108, 40);
    timers_write(0x1F801104, 0x10);
    EXPECT_EQ(cycles_to_next_event(), vblank_cycles);
    i_mask |= 1u << 4;
    EXPECT_EQ(cycles_to_next_event(), 40u);
}

TEST_F(InterruptsTest, ResyncKeepsRegistersAndFrameCounter)
{
    i_stat = 5;
    i_mask = 7;
    interrupts_set_cycles_since_vblank(1234);
    in_exception = 1;
    // Clears only the exception flag and keeps the registers and frame position, unlike
    // interrupts_init below, which zeroes them too.
    interrupts_resync_after_restore();
    EXPECT_EQ(i_stat, 5u);
    EXPECT_EQ(i_mask, 7u);
    EXPECT_EQ(interrupts_get_cycles_since_vblank(), 1234u);
    EXPECT_EQ(psx_get_in_exception(), 0u);
    interrupts_init();
    EXPECT_EQ(i_stat | i_mask | interrupts_get_cycles_since_vblank(), 0u);
}

TEST_F(InterruptsTest, CosimHashCoversFrameCounter)
{
    // Both hashes use the same seed, so a difference can only come from the changed frame counter.
    uint64_t h1 = interrupts_cosim_hash(0xCBF29CE484222325ull);
    interrupts_set_cycles_since_vblank(1);
    uint64_t h2 = interrupts_cosim_hash(0xCBF29CE484222325ull);
    EXPECT_NE(h1, h2);
    // Starts at 9 so that reading 0 proves the value was written.
    uint32_t since = 0, exc = 9;
    interrupts_cosim_dump(&since, &exc);
    EXPECT_EQ(since, 1u);
    EXPECT_EQ(exc, 0u);
    interrupts_cosim_dump(nullptr, nullptr);
}

} // namespace
