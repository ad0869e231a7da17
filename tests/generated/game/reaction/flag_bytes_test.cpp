/*
 * Checks the reaction area's small state routines: setters and getters for bytes kept in pairs by
 * side, a test of one byte in both side records, and the slow-down that adds blank waits to a
 * frame. The slow-down tests start it, advance it through step_frame and follow its frame count
 * and extra count in memory. The blank wait is a stub, so waits are counted from recorded calls
 * and no time passes.
 */
#include "reaction_rig.h"

namespace {

using namespace reaction_rig;

class FlagBytesTest : public ReactionTest {
protected:
    void SetUp() override
    {
        ReactionTest::SetUp();
        stub(WAIT_BLANK, {{}, {0}, {}, false});
    }
    // One slow-down step; gives the blanks waited.
    size_t step_frame()
    {
        // Recorded calls pile up over a test, so one step's waits are the difference of two
        // counts.
        const size_t before = count(WAIT_BLANK);
        run(SLOW_DOWN_STEP);
        return count(WAIT_BLANK) - before;
    }
};

TEST_F(FlagBytesTest, PairAccessorsIndexTheirBaseBySide)
{
    struct Pair {
        uint32_t set, get, base;
    } pairs[] = {{SET_PAIR_1, GET_PAIR_1, PAIR_1}, {SET_PAIR_2, GET_PAIR_2, PAIR_2}, {SET_PAIR_3, GET_PAIR_3, PAIR_3}};
    for (const Pair& p : pairs) {
        for (uint32_t side : {0u, 1u}) {
            // Cleared again for each side, since the 2 left by side 0's pass would show when side
            // 1's pass expects the other byte to read 0.
            poke(0x8007BED8, 0);
            poke(0x8007BEDC, 0);
            poke(0x8007BEE0, 0);
            snapshot_ram();
            // 0x1FF proves a byte store, as 0xFF comes back; the setter answers with the pair's
            // base whichever side was written.
            EXPECT_EQ(run(p.set, {side, 0x1FF}), p.base);
            EXPECT_EQ(peek_byte(p.base + side), 0xFFu);
            expect_only_changed({{p.base + side, 1}});
            EXPECT_EQ(run(p.get, {side}), 0xFFu);
            EXPECT_EQ(run(p.get, {1 - side}), 0u);
            run(p.set, {side, 2});
            EXPECT_EQ(run(p.get, {side}), 2u);
        }
    }
    // Pair 4: the setter stores the constant 1.
    poke_half(PAIR_4, 0);
    snapshot_ram();
    EXPECT_EQ(run(SET_PAIR_4, {1, 7}), 1u);
    EXPECT_EQ(peek_byte(PAIR_4 + 1), 1u);
    expect_only_changed({{PAIR_4 + 1, 1}});
    EXPECT_EQ(run(GET_PAIR_4, {1}), 1u);
    EXPECT_EQ(run(GET_PAIR_4, {0}), 0u);
}

TEST_F(FlagBytesTest, BothRecordsClearOnlyWhenBothBytesAreZero)
{
    // The 0x80 pair catches a test made on the byte sum, which would wrap to 0 and look clear.
    for (const auto& [b0, b1, v0] : {std::tuple{0u, 0u, 1u}, {5u, 0u, 0u}, {0u, 1u, 0u}, {0x80u, 0x80u, 0u}}) {
        poke_byte(record_of(0) + 0x254, b0);
        poke_byte(record_of(1) + 0x254, b1);
        EXPECT_EQ(run(BOTH_RECORDS_CLEAR), v0) << b0 << " " << b1;
    }
}

TEST_F(FlagBytesTest, ThirtyFramesOfThreeExtraBlanks)
{
    run(START_SLOW_DOWN, {0x1E, 3});
    EXPECT_EQ(peek(SLOW_FRAMES), 0x1Eu);
    EXPECT_EQ(peek(SLOW_EXTRA), 3u);
    for (uint32_t frame = 1; frame <= 30; ++frame) {
        EXPECT_EQ(step_frame(), 3u) << frame;
        EXPECT_EQ(peek(SLOW_FRAMES), 0x1Eu - frame);
    }
    EXPECT_EQ(step_frame(), 0u);
    EXPECT_EQ(peek(SLOW_FRAMES), 0u);
    EXPECT_EQ(count(WAIT_BLANK), 90u);
    for (const Call& c : calls_to(WAIT_BLANK))
        EXPECT_EQ(c.a[0], 0u);
}

TEST_F(FlagBytesTest, CountFallsBeforeTheExtraIsTestedAndCancelEndsIt)
{
    run(START_SLOW_DOWN, {5, 0});
    for (uint32_t left : {4u, 3u, 2u, 1u, 0u, 0u}) {
        EXPECT_EQ(step_frame(), 0u);
        EXPECT_EQ(peek(SLOW_FRAMES), left);
    }
    run(START_SLOW_DOWN, {2, 3});
    snapshot_ram();
    run(CANCEL_SLOW_DOWN);
    EXPECT_EQ(peek(SLOW_FRAMES) | peek(SLOW_EXTRA), 0u);
    expect_only_changed({{SLOW_FRAMES, 8}});
    EXPECT_EQ(step_frame(), 0u);
}

TEST_F(FlagBytesTest, NegativeCountNeverEnds)
{
    // The count stops at exactly 0, so -1 still counts as running: it falls to -2 and onward, with
    // 2 waits each step.
    run(START_SLOW_DOWN, {0xFFFFFFFF, 2});
    for (int32_t left = -2; left >= -6; --left) {
        EXPECT_EQ(step_frame(), 2u);
        EXPECT_EQ(static_cast<int32_t>(peek(SLOW_FRAMES)), left);
    }
}

TEST_F(FlagBytesTest, ExtraCountIsReadAgainAfterEachWait)
{
    // The first wait lowers the extra count to 2: two waits in all; the second raises it to 4.
    int waits = 0;
    stub(WAIT_BLANK, {[&waits](CPUState&) { poke(SLOW_EXTRA, ++waits == 1 ? 2 : 4); }, {0}, {}, false});
    // Waits done are compared with the current extra: 1 < 2, 2 < 4, 3 < 4, then 4 ends the step.
    // An extra latched at the start would give 9.
    run(START_SLOW_DOWN, {3, 9});
    EXPECT_EQ(step_frame(), 4u);
}

} // namespace
