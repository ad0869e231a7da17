/*
 * Checks the round timer: the start routine, which picks a count by mode through a table of small
 * entry points, and the tick, which counts frames and takes a second off at every sixtieth. The
 * tick also adds a step to an accumulator, plays a sound for the last seconds, and at zero clears
 * the run flag and returns -1. The start does not touch the run flag, so it has to be set
 * separately before ticks count. Tests either run the start or plant a running timer directly.
 */
#include "gauges_rig.h"

namespace {

using namespace gauges_rig;

class RoundTimerTest : public GaugeTest {
protected:
    void SetUp() override
    {
        GaugeTest::SetUp();
        text_words(TIMER_COUNT_TABLE, {TIMER_COUNT_30, TIMER_COUNT_60, TIMER_COUNT_90, TIMER_COUNT_1000, TIMER_COUNT_3});
        // Game mode 1 and a nonzero vitality on both sides keep the tick from holding; tests that
        // want a hold change one of them.
        poke_byte(GAME_MODE, 1);
        poke_half(SIDE0, 188);
        poke_half(SIDE1, 188);
    }

    // A running timer: seconds, start count, counted frames, run flag 1, timer mode 0.
    void running(uint32_t seconds, uint32_t start, uint32_t frames)
    {
        poke(TIMER_SECONDS, seconds);
        poke(TIMER_START_COUNT, start);
        poke(TIMER_FRAMES, frames);
        poke(TIMER_ACCUMULATOR, 0);
        poke_byte(TIMER_RUN, 1);
        poke_byte(TIMER_MODE, 0);
    }
};

TEST_F(RoundTimerTest, StartSetsTheCountOfEachModeThroughTheTable)
{
    const struct {
        uint32_t mode, count;
    } cases[] = {{0, 30}, {1, 60}, {2, 90}, {3, 1000}, {4, 3}};
    for (const auto& c : cases) {
        // Old values in all four fields, so the test can tell what the start resets from what it
        // leaves.
        poke(TIMER_FRAMES, 77);
        poke(TIMER_ACCUMULATOR, 0x12345678);
        poke_byte(TIMER_RUN, 0xA5);
        run(START_TIMER, {c.mode});
        EXPECT_EQ(peek(TIMER_START_COUNT), c.count) << c.mode;
        EXPECT_EQ(peek(TIMER_SECONDS), c.count) << c.mode;
        EXPECT_EQ(peek_byte(TIMER_MODE), c.mode);
        EXPECT_EQ(peek(TIMER_FRAMES), 0u);
        EXPECT_EQ(peek(TIMER_ACCUMULATOR), 0u);
        EXPECT_EQ(peek_byte(TIMER_RUN), 0xA5u) << "the start leaves the run flag";
    }
}

TEST_F(RoundTimerTest, AModeOfFiveOrMoreUnsignedKeepsTheOldCount)
{
    // The mode is compared as unsigned, so 0xFFFFFFFF also misses the table. The start count stays
    // 42 and is copied into the seconds, and the mode byte takes the low 8 bits, 255.
    const struct {
        uint32_t mode, byte;
    } cases[] = {{5, 5}, {200, 200}, {0xFFFFFFFF, 255}};
    for (const auto& c : cases) {
        poke(TIMER_START_COUNT, 42);
        poke(TIMER_SECONDS, 7);
        poke(TIMER_FRAMES, 9);
        poke(TIMER_ACCUMULATOR, 99);
        snapshot_ram();
        run(START_TIMER, {c.mode});
        EXPECT_EQ(peek(TIMER_SECONDS), 42u) << c.mode;
        EXPECT_EQ(peek_byte(TIMER_MODE), c.byte);
        EXPECT_EQ(peek(TIMER_FRAMES), 0u);
        EXPECT_EQ(peek(TIMER_ACCUMULATOR), 0u);
        expect_only_changed({{TIMER_ACCUMULATOR, 4}, {TIMER_FRAMES, 8}, {TIMER_MODE, 1}});
    }
}

TEST_F(RoundTimerTest, AnEntryStubNotesItsOwnAddress)
{
    run(TIMER_COUNT_90);
    EXPECT_EQ(peek(TIMER_SECONDS), 90u);
    EXPECT_EQ(g_psx_last_fn_entry, TIMER_COUNT_90);
}

TEST_F(RoundTimerTest, TheTickHoldsWithoutChangingAnything)
{
    const struct {
        const char* why;
        uint32_t game_mode, run, vit0, vit1, timer_mode;
    } cases[] = {
        {"game mode 3", 3, 1, 188, 188, 0}, {"game mode 5", 5, 1, 188, 188, 0}, {"stopped", 1, 0, 188, 188, 0},
        {"side 0 out", 1, 1, 0, 188, 0},    {"side 1 out", 1, 1, 188, 0, 0},    {"untimed", 1, 1, 188, 188, 3},
    };
    for (const auto& c : cases) {
        // With 59 frames counted, one more would take a second off, so a tick that failed to hold
        // would be plain to see.
        running(30, 30, 59);
        poke_byte(GAME_MODE, c.game_mode);
        poke_byte(TIMER_RUN, c.run);
        poke_half(SIDE0, c.vit0);
        poke_half(SIDE1, c.vit1);
        poke_byte(TIMER_MODE, c.timer_mode);
        snapshot_ram();
        EXPECT_EQ(run(TIMER_TICK), 0u) << c.why;
        expect_only_changed({{STACK - 24, 24}});
    }
    EXPECT_TRUE(sounds().empty());
}

// The hold is for a vitality of exactly 0; 0xFFFF, or -1, lets the frame count.
TEST_F(RoundTimerTest, ANegativeVitalityDoesNotHold)
{
    running(30, 30, 0);
    poke_half(SIDE1, 0xFFFF);
    EXPECT_EQ(run(TIMER_TICK), 0u);
    EXPECT_EQ(peek(TIMER_FRAMES), 1u);
}

TEST_F(RoundTimerTest, TheSixtiethFrameTakesASecondOffAndPlaysTheLastTen)
{
    // The frames go from 119 to 120, a multiple of 60. The sound is 0x32 plus the seconds left,
    // from 9 down: 9 gives 0x3B, 0 gives 0x32, and 10 is silent.
    const struct {
        uint32_t before, after;
        std::vector<uint32_t> sounds;
        uint32_t result;
    } cases[] = {{11, 10, {}, 0}, {10, 9, {0x3B}, 0}, {1, 0, {0x32}, 0xFFFFFFFF}};
    for (const auto& c : cases) {
        calls.clear();
        running(c.before, 60, 119);
        EXPECT_EQ(run(TIMER_TICK), c.result) << c.before;
        EXPECT_EQ(peek(TIMER_SECONDS), c.after);
        EXPECT_EQ(peek(TIMER_FRAMES), 120u);
        EXPECT_EQ(sounds(), c.sounds);
        EXPECT_EQ(peek_byte(TIMER_RUN), c.after == 0 ? 0u : 1u);
        // the step of a 60-second round, except on the frame that ends it
        EXPECT_EQ(peek(TIMER_ACCUMULATOR), c.after == 0 ? 0u : 1193046u);
    }
}

TEST_F(RoundTimerTest, AThreeSecondRoundEndsOnTheHundredEightiethCountedFrame)
{
    // Set by hand because the start leaves it alone, and with it clear no tick would count.
    poke_byte(TIMER_RUN, 1);
    run(START_TIMER, {4});
    uint32_t last = 0;
    for (uint32_t frame = 1; frame <= 180; ++frame) {
        last = run(TIMER_TICK);
        if (frame < 180) {
            ASSERT_EQ(last, 0u) << frame;
        }
    }
    EXPECT_EQ(last, 0xFFFFFFFFu);
    EXPECT_EQ(peek(TIMER_SECONDS), 0u);
    EXPECT_EQ(peek_byte(TIMER_RUN), 0u);
    EXPECT_EQ(sounds(), (std::vector<uint32_t>{0x34, 0x33, 0x32}));
    // 179 steps of 2 x (0x80000000 / 180)
    EXPECT_EQ(peek(TIMER_ACCUMULATOR), 179u * (2u * (0x80000000u / 180u)));
    EXPECT_EQ(peek(TIMER_ACCUMULATOR) >> 20, 4073u);
    EXPECT_EQ(run(TIMER_TICK), 0u) << "stopped after time up";
}

// Guest fault: the seconds are decremented without a test for 0.
TEST_F(RoundTimerTest, RunningAgainAtZeroReportsTimeUpOrWrapsTheSeconds)
{
    running(0, 30, 10);
    EXPECT_EQ(run(TIMER_TICK), 0xFFFFFFFFu);
    EXPECT_EQ(peek_byte(TIMER_RUN), 0u);

    running(0, 30, 59);
    EXPECT_EQ(run(TIMER_TICK), 0u);
    EXPECT_EQ(peek(TIMER_SECONDS), 0xFFFFFFFFu);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(RoundTimerTest, TheAccessorsReadTheSecondsAndSetTheRunFlag)
{
    poke(TIMER_SECONDS, 0x12345678);
    EXPECT_EQ(run(TIMER_SECONDS_LEFT), 0x12345678u);
    // Clears the flag and the bytes around it, so that a store wider than a byte would show: 0x1FF
    // would leave its 1 in the next byte.
    poke(TIMER_RUN - 1, 0);
    snapshot_ram();
    run(SET_TIMER_RUN, {0x1FF});
    EXPECT_EQ(peek_byte(TIMER_RUN), 0xFFu);
    expect_only_changed({{TIMER_RUN, 1}});
}

} // namespace
