/*
 * Runs the decision routines of kinds 2, 8 and 9 on a prepared record in emulated RAM and checks
 * the fields they leave. Inputs are poked, and draws queued where a routine uses them, ahead of
 * the run. Where a RAM snapshot is taken, it comes after the last poke, so that
 * expect_only_changed sees the routine's own writes and nothing of the preparation.
 */
#include "cpu_kinds_rig.h"

namespace {

using namespace cpu_kinds_rig;

class DecisionTest : public CpuKindsTest {};

TEST_F(DecisionTest, KindTwoPressesOnOneDrawInTen)
{
    const uint32_t H = 0x1111, P = 0x2222;
    // 0, 10 and 0x7FF8 (32760) divide by ten and press; 11 and 9 leave remainders 1 and 9 and do
    // not.
    for (uint32_t r : {0u, 10u, 0x7FF8u, 11u, 9u}) {
        fill_record();
        poke_half(RECORD + 6, H);
        poke_half(RECORD + 8, P);
        poke_byte(RECORD + 2, 9);
        draws({r});
        calls.clear();
        snapshot_ram();
        run(KIND_2_DECIDE, RECORD, OBJECT_0, OBJECT_1, SIDE_0);
        const bool press = r % 10 == 0;
        EXPECT_EQ(count(RANDOM), 1u);
        EXPECT_EQ(peek_half(RECORD + 8), press ? 0x0040u : P) << r;
        EXPECT_EQ(peek_half(RECORD + 6), press ? 0x2000u : H);
        // The byte starts as 9, so 2 can only come from the routine: a miss writes it, a press
        // leaves it alone.
        EXPECT_EQ(peek_byte(RECORD + 2), press ? 9u : 2u);
        expect_only_changed({{RECORD + 2, 1}, {RECORD + 6, 4}, {STACK - 24, 24}});
    }
}

TEST_F(DecisionTest, KindEightDrawsWhileTheTimerRuns)
{
    struct Case {
        uint32_t timer, choice;
        std::vector<uint32_t> draws;
        uint32_t choice_after, timer_after, held;
    };
    // With timer 0 the stored choice is used without a draw: 1 holds 0x2000, 2 holds 0x8000, and 0
    // or 5 holds nothing. With the timer non-zero two draws are made, and the second modulo 120
    // becomes the new timer, so 239 gives 119 and 120 gives 0. In these rows the choice moves 0 to
    // 2, 2 to 1 and 1 to 0, and held follows the new choice.
    const Case cases[] = {
        {0, 1, {}, 1, 0, 0x2000}, {0, 2, {}, 2, 0, 0x8000}, {0, 5, {}, 5, 0, 0},
        {0, 0, {}, 0, 0, 0},      {4, 0, {7, 120}, 2, 0, 0x8000}, {4, 2, {3, 121}, 1, 1, 0x2000},
        {4, 2, {6, 239}, 1, 119, 0x2000}, {4, 1, {2, 0}, 0, 0, 0}, {255, 1, {8, 5}, 0, 5, 0},
        {1, 0, {15, 7}, 2, 7, 0x8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "timer " << c.timer << " choice " << c.choice);
        fill_record();
        poke_half(RECORD + 8, 0x3333);
        poke_byte(RECORD + 2, c.timer);
        poke_byte(RECORD + 0x2E, c.choice);
        // A row without draws still queues a 0; the count below is taken against the row itself,
        // so an unwanted draw fails the test.
        draws(c.draws.empty() ? std::vector<uint32_t>{0} : c.draws);
        calls.clear();
        snapshot_ram();
        run(KIND_8_DRAW, RECORD, OBJECT_0, OBJECT_1, SIDE_0);
        EXPECT_EQ(count(RANDOM), c.draws.size());
        EXPECT_EQ(peek_byte(RECORD + 0x2E), c.choice_after);
        EXPECT_EQ(peek_byte(RECORD + 2), c.timer_after);
        EXPECT_EQ(peek_half(RECORD + 6), c.held);
        EXPECT_EQ(peek_half(RECORD + 0xA), DRIVEN);
        EXPECT_EQ(peek_half(RECORD + 0xC), DRIVEN);
        expect_only_changed({{RECORD + 2, 1}, {RECORD + 6, 2}, {RECORD + 0xA, 4}, {RECORD + 0x2E, 1}, {STACK - 24, 24}});
    }
}

TEST_F(DecisionTest, KindEightFirstCallAfterAClearHoldsNothing)
{
    // a clear zeroes the choice before the draw routine reads it
    stub_clear();
    fill_record();
    poke_half(RECORD + 0xC, 0);
    poke_byte(RECORD + 2, 0);
    // With timer 0 a surviving choice of 1 would hold 0x2000, as in the first row of the test
    // above, so held 0 proves the order.
    poke_byte(RECORD + 0x2E, 1);
    poke_half(OBJECT_0 + 0x46, 390);
    run(KIND_8_ROUTINE, RECORD, OBJECT_0, 0, 1);
    EXPECT_EQ(clears.size(), 1u);
    EXPECT_EQ(peek_half(RECORD + 6), 0u);
    EXPECT_EQ(peek_half(RECORD + 0xA), DRIVEN);
}

class KindNineTest : public CpuKindsTest {
protected:
    // Own object facing f, the side record's direction d.
    void prepare(uint32_t facing, uint32_t direction, uint32_t countdown, int32_t place)
    {
        fill_record();
        poke_half(RECORD + 6, 0x1111);
        poke_half(RECORD + 8, 0x2222);
        // Bytes 1 and 2 start at values the routines do not write, so that the 0 or 1 expected
        // later must have been stored by the run.
        poke_byte(RECORD + 1, 7);
        poke_byte(RECORD + 2, 9);
        poke_byte(RECORD + 0x2E, countdown);
        poke_half(OBJECT_0 + 8, facing);
        poke_half(SIDE_0 + 0x138, direction);
        // A place of -1 is stored as the byte 0xFF.
        poke_byte(OBJECT_0 + 0x6A, static_cast<uint32_t>(place));
        calls.clear();
    }
};

TEST_F(KindNineTest, RandomHoldOfVariant2110)
{
    struct Case {
        uint32_t facing, direction, countdown;
        int32_t place;
        std::vector<uint32_t> draws;
        uint32_t held, countdown_after;
    };
    // A first draw of 0, 100 or 200 brings a second one, whose value modulo 8 loads the countdown;
    // a first draw of 1 does not. The load comes before the use: 15 loads 7 and the same call
    // spends one, leaving 6. A facing that differs from the direction spends nothing, so a loaded
    // 7 stays 7.
    const Case cases[] = {
        {0x2000, 0x8000, 3, 0, {1}, 0, 3},         // not facing the other side: 0, countdown kept
        {0x8000, 0x2000, 0, 0, {1}, 0, 0},
        {0x2000, 0x2000, 3, 0, {1}, 0x2000, 2},    // forward
        {0x8000, 0x8000, 3, 5, {1}, 0x8000, 2},    // back
        {0x2000, 0x2000, 3, 1, {1}, 0x1111, 3},    // another place: nothing
        {0x2000, 0x2000, 3, -1, {1}, 0x1111, 3},
        {0x2000, 0x2000, 0, 0, {1}, 0x1111, 0},    // countdown 0: held kept
        {0x2000, 0x2000, 0, 0, {100, 8}, 0x1111, 0},  // loaded with r2 mod 8 = 0
        {0x2000, 0x2000, 0, 0, {0, 15}, 0x2000, 6},   // loaded with 7, one used
        {0x2000, 0x8000, 0, 0, {200, 7}, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.facing << " " << c.direction << std::dec << " countdown "
                                        << c.countdown << " place " << c.place);
        prepare(c.facing, c.direction, c.countdown, c.place);
        // Starting from 3 makes the DRIVEN below a value the routine has to write, including in
        // rows where held does not change.
        poke_half(RECORD + 0xA, 3);
        draws(c.draws);
        snapshot_ram();
        run(HOLD_2110, RECORD, OBJECT_0, OBJECT_1, SIDE_0);
        EXPECT_EQ(count(RANDOM), c.draws.size());
        EXPECT_EQ(peek_half(RECORD + 0xA), DRIVEN);
        EXPECT_EQ(peek_half(RECORD + 6), c.held);
        EXPECT_EQ(peek_byte(RECORD + 0x2E), c.countdown_after);
        expect_only_changed({{RECORD + 6, 2}, {RECORD + 0xA, 2}, {RECORD + 0x2E, 1}, {STACK - 32, 32}});
    }
}

TEST_F(KindNineTest, DownOfVariant2130)
{
    struct Case {
        uint32_t facing, direction, draw;
        uint32_t command, held, active;
    };
    // Command 11 needs facing and direction to be equal and to be 0x2000 or 0x8000; the equal pair
    // 0x1234 gets DRIVEN. Held becomes 0x4000 and byte 1 becomes 0 on draws 0 and 50, or on
    // unequal directions whatever the draw.
    const Case cases[] = {
        {0x2000, 0x2000, 1, 11, 0x1111, 1},   {0x8000, 0x8000, 49, 11, 0x1111, 1},
        {0x2000, 0x2000, 50, 11, 0x4000, 0},  {0x2000, 0x8000, 1, DRIVEN, 0x4000, 0},
        {0x1234, 0x1234, 1, DRIVEN, 0x1111, 1}, {0x1234, 0x1234, 0, DRIVEN, 0x4000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.facing << " " << c.direction << std::dec << " r " << c.draw);
        prepare(c.facing, c.direction, 0, 0);
        draws({c.draw});
        snapshot_ram();
        run(DOWN_2130, RECORD, OBJECT_0, OBJECT_1, SIDE_0);
        EXPECT_EQ(count(RANDOM), 1u);
        EXPECT_EQ(peek_half(RECORD + 0xA), c.command);
        EXPECT_EQ(peek_half(RECORD + 6), c.held);
        EXPECT_EQ(peek_byte(RECORD + 1), c.active);
        EXPECT_EQ(peek_byte(RECORD + 2), 0u);
        expect_only_changed({{RECORD + 1, 2}, {RECORD + 6, 2}, {RECORD + 0xA, 2}, {STACK - 32, 32}});
    }
}

TEST_F(KindNineTest, CommandTwelveOfVariant2050)
{
    // 0x80000000 is negative as a signed word, so the routine has to test for non-zero and not for
    // greater than zero.
    for (uint32_t w : {0u, 1u, 0x80000000u}) {
        prepare(0x2000, 0x2000, 0, 0);
        poke_half(RECORD + 0xA, 3);
        poke(OBJECT_0 + 0x50, w);
        snapshot_ram();
        run(COMMAND_2050, RECORD, OBJECT_0, OBJECT_1, SIDE_0);
        EXPECT_EQ(peek_half(RECORD + 0xA), w ? 12u : 3u);
        expect_only_changed({{RECORD + 0xA, 2}});
    }
}

} // namespace
