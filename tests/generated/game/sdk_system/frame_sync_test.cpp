#include "sdk_system_test.h"

namespace {

using namespace sdk_test;

constexpr uint32_t GPU_INTERLACE = 0x00400000, GPU_FIELD = 0x80000000;

class FrameSyncTest : public SdkTest {
protected:
    uint32_t gpustat = 0x14802000;
    size_t gpustat_reads = 0;

    void SetUp() override
    {
        SdkTest::SetUp();
        cycle_budget = 4000000000ull;
        seam(GPUSTAT_REG, [this](unsigned) {
            ++gpustat_reads;
            return gpustat;
        });
        seam_values(COUNTER1_REG, {0x0010});
        quiet_bios(0xB0, 0x3F);
        quiet_bios(0xB0, 0x5B);
        quiet_bios(0xC0, 0x0A);
        poke(LAST_COUNTER1, 0xFFF0);
        poke(LAST_VBLANK, 40);
        poke(VBLANK_COUNTER, 40);
    }

    size_t timeouts() const { return bios_calls(0xB0, 0x3F); }

    Outcome sync(int32_t mode)
    {
        ctx.gpr[psx::A0] = static_cast<uint32_t>(mode);
        return call(FRAME_SYNC);
    }
};

TEST_F(FrameSyncTest, QueriesReturnAtOnceAndChangeNothing)
{
    snapshot_ram();
    ASSERT_EQ(sync(-1), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 40u);
    ASSERT_EQ(sync(1), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x20u);  // 0xFFF0 -> 0x0010 wraps at 16 bits
    expect_only_changed({{STACK - 0x28, 0x28}});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(gpustat_reads, 2u);
}

TEST_F(FrameSyncTest, CounterOneIsReadUntilTwoReadingsAgree)
{
    seam_values(COUNTER1_REG, {0x0005, 0x0006, 0x0007, 0x0007});
    ASSERT_EQ(sync(1), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], (0x0007u - 0xFFF0u) & 0xFFFF);
}

// With interrupts off no vertical blank is counted: mode 0's first wait (for the remembered
// count) returns at once, its second times out on the 32,769th pass and the call goes on.
TEST_F(FrameSyncTest, ModeZeroTimesOutOncePerCallWithInterruptsOff)
{
    ASSERT_EQ(sync(0), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x20u);
    ASSERT_EQ(timeouts(), 1u);
    EXPECT_EQ(calls[0].a[0], MSG_TIMEOUT);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].t1, 0x5Bu);
    EXPECT_EQ(calls[1].a[0], 0u);
    EXPECT_EQ(calls[2].t1, 0x0Au);
    EXPECT_EQ(calls[2].a[0], 3u);
    EXPECT_EQ(calls[2].a[1], 0u);
    // the countdown word of the second wait went from 32,768 to -1
    EXPECT_EQ(peek(STACK - 0x28 - 0x20 + 0x10), 0xFFFFFFFFu);
    EXPECT_EQ(peek(LAST_VBLANK), 40u);
    EXPECT_EQ(peek(LAST_COUNTER1), 0x0010u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

struct WaitCase {
    uint32_t counter, target, units, timeouts, countdown_left;
};

TEST_F(FrameSyncTest, TheWaitTimesOutOnThePassAfterItsUnits)
{
    const WaitCase cases[] = {
        {10, 10, 5, 0, 5u << 15},   // reached at entry: no pass
        {12, 10, 0, 0, 0},          // signed compare: not below
        {9, 10, 0, 1, 0xFFFFFFFF},  // no units: the first pass times out
        {9, 10, 1, 1, 0xFFFFFFFF},  // one unit: 32,769 passes
        {0xFFFFFFFF, 0, 0, 1, 0xFFFFFFFF},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.counter << " " << c.target << " " << c.units);
        calls.clear();
        poke(VBLANK_COUNTER, c.counter);
        ctx.gpr[psx::A0] = c.target;
        ctx.gpr[psx::A1] = c.units;
        ctx.gpr[psx::V0] = 0x1234;
        ASSERT_EQ(call(WAIT_VBLANK_COUNT), Outcome::RETURNED);
        EXPECT_EQ(timeouts(), c.timeouts);
        EXPECT_EQ(peek(STACK - 0x20 + 0x10), c.countdown_left);
        if (c.timeouts == 0) {
            EXPECT_EQ(ctx.gpr[psx::V0], 0u);
        }
    }
}

TEST_F(FrameSyncTest, ModeNWaitsFromTheRememberedCount)
{
    // late by two frames: the first wait (remembered + 2) is met, the second times out
    poke(VBLANK_COUNTER, 42);
    ASSERT_EQ(sync(3), Outcome::RETURNED);
    EXPECT_EQ(timeouts(), 1u);
    EXPECT_EQ(peek(LAST_VBLANK), 42u);
    // one frame after: the first wait for 42 times out after its two units, then the second
    calls.clear();
    poke(LAST_VBLANK, 40);
    poke(VBLANK_COUNTER, 41);
    ASSERT_EQ(sync(3), Outcome::RETURNED);
    EXPECT_EQ(timeouts(), 2u);
    // a counter below the remembered count (a new start of the manager): mode 0's first wait
    // times out on its first pass
    calls.clear();
    poke(LAST_VBLANK, 40);
    poke(VBLANK_COUNTER, 3);
    ASSERT_EQ(sync(0), Outcome::RETURNED);
    EXPECT_EQ(timeouts(), 2u);
    EXPECT_EQ(peek(LAST_VBLANK), 3u);
}

TEST_F(FrameSyncTest, InterlacedOutputAlsoWaitsForTheFieldBit)
{
    gpustat = GPU_INTERLACE;
    size_t flip_at = 0;
    seam(GPUSTAT_REG, [&](unsigned) {
        ++gpustat_reads;
        if (gpustat_reads == flip_at)
            gpustat ^= GPU_FIELD;
        return gpustat;
    });
    flip_at = 6;  // entry, snapshot, then four field reads
    ASSERT_EQ(sync(0), Outcome::RETURNED);
    EXPECT_EQ(gpustat_reads, 6u);
    // without interlace: no field wait
    gpustat = 0;
    gpustat_reads = 0;
    flip_at = 0;
    ASSERT_EQ(sync(0), Outcome::RETURNED);
    EXPECT_EQ(gpustat_reads, 2u);
}

} // namespace
