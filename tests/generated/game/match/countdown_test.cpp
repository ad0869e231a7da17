/*
 * Runs the countdown routines on emulated memory and reads back the COUNTDOWN word and its enable
 * byte. Setting turns a code into a length, stepping lowers the word, and runs() asks whether it
 * is still counting. SetUp leaves the countdown enabled at zero, so tests poke any other starting
 * state themselves.
 */
#include "match_test.h"

namespace {

using namespace match_test;

class CountdownTest : public MatchTest {
protected:
    void SetUp() override
    {
        MatchTest::SetUp();
        poke_byte(COUNTDOWN_ENABLE, 1);
        poke(COUNTDOWN, 0);
    }
    uint32_t runs() { return run(COUNTDOWN_RUNS); }
};

TEST_F(CountdownTest, CodesGiveLengths)
{
    // Codes 0 to 3 select a length; the other codes tried are stored unchanged, even with the top
    // bit set.
    struct Case {
        uint32_t code, word;
    } cases[] = {{0, 9}, {1, 11}, {2, 13}, {3, 16}, {4, 4}, {20, 20}, {0xFFFFFFFF, 0xFFFFFFFF}, {0x80000000, 0x80000000}};
    for (const Case& c : cases) {
        poke(COUNTDOWN, 0x55);
        snapshot_ram();
        run(SET_COUNTDOWN, {c.code});
        EXPECT_EQ(peek(COUNTDOWN), c.word) << c.code;
        expect_only_changed({{COUNTDOWN, 4}});
        EXPECT_EQ(runs(), 1u) << c.code;  // -1 counts as running too
    }
}

TEST_F(CountdownTest, StepCountsDownToZeroAndNeverWraps)
{
    run(SET_COUNTDOWN, {0});
    int frames = 0;
    while (runs()) {
        run(STEP_COUNTDOWN);
        ++frames;
    }
    EXPECT_EQ(frames, 9);
    run(STEP_COUNTDOWN);
    EXPECT_EQ(peek(COUNTDOWN), 0u);
}

TEST_F(CountdownTest, DisabledKeepsTheWordAtZero)
{
    poke_byte(COUNTDOWN_ENABLE, 0);
    run(SET_COUNTDOWN, {2});
    EXPECT_EQ(peek(COUNTDOWN), 13u);
    EXPECT_EQ(runs(), 0u);
    // A step while disabled drops the word from 13 straight to 0, not to 12.
    run(STEP_COUNTDOWN);
    EXPECT_EQ(peek(COUNTDOWN), 0u);
}

TEST_F(CountdownTest, EnableClearAndStart)
{
    poke(COUNTDOWN, 7);
    run(CLEAR_COUNTDOWN);
    EXPECT_EQ(peek(COUNTDOWN), 0u);
    EXPECT_EQ(peek_byte(COUNTDOWN_ENABLE), 1u);

    poke_byte(COUNTDOWN_ENABLE, 0);
    snapshot_ram();
    run(START_COUNTDOWN, {0x1234});
    EXPECT_EQ(peek(COUNTDOWN), 0x34u);
    EXPECT_EQ(peek_byte(COUNTDOWN_ENABLE), 1u);
    expect_only_changed({{COUNTDOWN, 4}, {COUNTDOWN_ENABLE, 1}});

    // The enable is kept as one byte, so 0x100 truncates to 0 and disables.
    run(SET_COUNTDOWN_ENABLE, {0x100});
    EXPECT_EQ(peek_byte(COUNTDOWN_ENABLE), 0u);
    EXPECT_EQ(runs(), 0u);
}

} // namespace
