/*
 * Exercises four boot routines that prepare the two sides of a match: a reset, a turn towards the
 * other side, a facing choice and a position commit. Each test pokes known values into emulated
 * RAM, calls a routine by its address and then compares memory and, where it matters, registers
 * and the log of stubbed calls. The last three tests share address helpers that take a side
 * number, so effects on both sides can be stated side by side.
 */
#include "generated/game/boot/boot.h"

#include "routine_fixture.h"

#include <vector>

namespace {

using namespace routine_test;
using namespace boot;

constexpr uint32_t SIDE_ENTRY0 = 0x80091270, SIDE_ENTRY1 = 0x80091270 + 0xAC;

class MatchResetTest : public GameRoutineTest {};

TEST_F(MatchResetTest, CallsTheSettersInOrderAndMarksBothSideEntries)
{
    struct Expect {
        uint32_t target, a0, a1;
        bool check_a1;
    };
    const std::vector<Expect> expected = {
        {0x800369FC, 0, 0, false}, {0x80036280, 0, 0, true},  {0x80036280, 1, 0, true},  {0x800362AC, 0, 0, true},
        {0x800362AC, 1, 0, true},  {0x80046074, 0, 0, false}, {0x80032334, 0, 0, false}, {0x80032334, 1, 0, false},
        {0x80036A58, 0, 0, false}, {0x80036A7C, 2, 0, false}, {0x80036AFC, 0, 0, false}, {0x80036B18, 0, 0, false},
        {0x80037334, 1, 0, false}, {0x8002708C, 0, 0, false}, {0x8003735C, 1, 0, false}, {0x8002386C, 0, 0, false},
        {0x8003CD10, 0, 0, false}, {0x80037AF4, 0, 0, false},
    };
    for (const Expect& e : expected)
        if (e.target != 0x80032334)
            stub(e.target, {});
    std::vector<uint32_t> marks_at_call;
    // The stub returns an address 0x30 into the entry, so the marked halfword at +0x3A lies at
    // offset 0x0A from the result. The hook packs side 0's mark into the low half and side 1's
    // into the high half, sampling them before the routine can write through the new pointer.
    stub(0x80032334, {[&](CPUState& c) {
                          marks_at_call.push_back(peek_half(SIDE_ENTRY0 + 0x3A) | peek_half(SIDE_ENTRY1 + 0x3A) << 16);
                          c.gpr[psx::V0] = (c.gpr[psx::A0] == 0 ? SIDE_ENTRY0 : SIDE_ENTRY1) + 0x30;
                      },
                      {}, {}, false});
    for (int pass = 0; pass < 2; ++pass) {
        calls.clear();
        marks_at_call.clear();
        // In this little-endian word the mark at +0x3A is the high half. The low half belongs to a
        // neighbour that must survive, hence 0x00FFFEFE afterwards.
        poke(SIDE_ENTRY0 + 0x38, 0xFEFEFEFE);
        poke(SIDE_ENTRY1 + 0x38, 0xFEFEFEFE);
        ctx.gpr[psx::SP] = STACK;
        ctx.gpr[psx::S0] = 0x5A5A;
        snapshot_ram();
        ASSERT_EQ(call(MATCH_RESET), Outcome::RETURNED);
        ASSERT_EQ(calls.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(calls[i].address, expected[i].target) << i;
            if (i != 5 && i < 15) {  // the others take no argument
                EXPECT_EQ(calls[i].a[0], expected[i].a0) << i;
            }
            if (expected[i].check_a1) {
                EXPECT_EQ(calls[i].a[1], expected[i].a1) << i;
            }
        }
        // side 0's half before the second side-entry call, side 1's before the next setter
        EXPECT_EQ(marks_at_call, (std::vector<uint32_t>{0xFEFEFEFE, 0xFEFE00FF}));
        EXPECT_EQ(peek(SIDE_ENTRY0 + 0x38), 0x00FFFEFEu);
        EXPECT_EQ(peek(SIDE_ENTRY1 + 0x38), 0x00FFFEFEu);
        EXPECT_EQ(ctx.gpr[psx::S0], 0x5A5Au);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        expect_only_changed({{SIDE_ENTRY0 + 0x3A, 2}, {SIDE_ENTRY1 + 0x3A, 2}, {STACK - 24, 24}});
    }
}

class SideFacingTest : public GameRoutineTest {
protected:
    static uint32_t object(uint32_t side) { return SIDE_OBJECT + 0xFC * side; }
    static uint32_t record(uint32_t side) { return SIDE_RECORD + 0x2D0 * side; }
    void place(int32_t x0, int32_t x1)
    {
        poke(object(0) + 0x10, static_cast<uint32_t>(x0));
        poke(object(1) + 0x10, static_cast<uint32_t>(x1));
        // 0x1111 is neither of the two facing values, so a halfword left alone can be told from
        // one that was rewritten.
        poke_half(record(0) + 0x138, 0x1111);
        poke_half(record(1) + 0x138, 0x1111);
    }
};

struct TurnCase {
    uint32_t side;
    int32_t x0, x1;
    uint32_t turn;  // 0: none
};

TEST_F(SideFacingTest, TurnsTowardsTheOtherSideOutsideTheDeadZone)
{
    // A side turns when the other is more than 2560 away in x: 0 against 2560 does nothing, 0
    // against 2561 turns up. The direction follows the sign of other minus own, so side 1 at 10000
    // with side 0 at 7439 turns down. The last row passes 0x100, whose low byte is 0, and must act
    // as side 0.
    const TurnCase cases[] = {
        {0, 0, 2560, 0},          {0, 0, 2561, TURN_UP},     {0, 5000, 0, TURN_DOWN},   {0, 2560, 0, 0},
        {1, 7439, 10000, TURN_DOWN}, {1, 7440, 10000, 0},    {1, 10000, 7439, TURN_UP}, {0x100, 0, 2561, TURN_UP},
    };
    stub(TURN_UP, {});
    stub(TURN_DOWN, {});
    for (const TurnCase& c : cases) {
        calls.clear();
        place(c.x0, c.x1);
        ctx.gpr[psx::A0] = c.side;
        ctx.gpr[psx::SP] = STACK;
        ASSERT_EQ(call(FACE_OTHER), Outcome::RETURNED);
        const uint32_t s = c.side & 0xFF;
        if (c.turn == 0) {
            EXPECT_TRUE(calls.empty()) << c.x0 << " " << c.x1;
            EXPECT_EQ(peek_half(record(s) + 0x138), 0x1111u);
        } else {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].address, c.turn);
            EXPECT_EQ(calls[0].a[0], object(s));
            // The turn routines are stubbed to do nothing, so this value comes from the routine
            // under test itself.
            EXPECT_EQ(peek_half(record(s) + 0x138), c.turn == TURN_UP ? 0x2000u : 0x8000u);
        }
        EXPECT_EQ(peek_half(record(s ^ 1) + 0x138), 0x1111u);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
}

TEST_F(SideFacingTest, SetsBothFacingsWithoutDeadZone)
{
    struct Case {
        int32_t x0, x1;
        uint32_t f0, f1;
    };
    // A side gets 0x2000 when the other's x exceeds its own by more than 2560, and 0x8000
    // otherwise. A gap of exactly 2560 therefore gives 0x8000 to both, and -3000 against 0 gives
    // 0x2000 and 0x8000. Neither halfword may stay at 0x1111.
    for (Case c : {Case{0, 0, 0x8000, 0x8000}, Case{0, 2561, 0x2000, 0x8000}, Case{0, 2560, 0x8000, 0x8000},
                   Case{5000, 0, 0x8000, 0x2000}, Case{-3000, 0, 0x2000, 0x8000}}) {
        place(c.x0, c.x1);
        ASSERT_EQ(call(SET_FACINGS), Outcome::RETURNED);
        EXPECT_EQ(peek_half(record(0) + 0x138), c.f0) << c.x0 << " " << c.x1;
        EXPECT_EQ(peek_half(record(1) + 0x138), c.f1) << c.x0 << " " << c.x1;
    }
}

TEST_F(SideFacingTest, CommitsPendingMovesOfTheFirstNSides)
{
    for (int32_t n : {-1, 0, 1, 2}) {
        poke_words(object(0) + 0x10, {1000, 2000, 3000});
        poke_words(object(1) + 0x10, {0xFFFFFFFF, 5, 6});
        // x takes both pending parts, 1000 + 256 + 1024 = 2280, while the second coordinate takes
        // one, 2000 - 512 = 1488. The old position goes to +0x3C, and the pending words are zeroed
        // so that they are not applied twice.
        poke_words(record(0) + 0x48, {256, static_cast<uint32_t>(-512)});
        poke(record(0) + 0x134, 1024);
        poke_words(record(1) + 0x48, {1, 1});
        poke(record(1) + 0x134, 0);
        ctx.gpr[psx::A0] = static_cast<uint32_t>(n);
        snapshot_ram();
        ASSERT_EQ(call(COMMIT_MOVES), Outcome::RETURNED);
        // The count is signed: with -1 or 0 no byte of RAM may change, the stack included.
        if (n <= 0) {
            expect_only_changed({});
            continue;
        }
        EXPECT_EQ(peek(object(0) + 0x10), 2280u);
        EXPECT_EQ(peek(object(0) + 0x14), 1488u);
        EXPECT_EQ(peek(object(0) + 0x18), 3000u);
        EXPECT_EQ(peek(record(0) + 0x3C), 1000u);
        EXPECT_EQ(peek(record(0) + 0x40), 2000u);
        EXPECT_EQ(peek(record(0) + 0x44), 3000u);
        EXPECT_EQ(peek(record(0) + 0x48), 0u);
        EXPECT_EQ(peek(record(0) + 0x4C), 0u);
        EXPECT_EQ(peek(record(0) + 0x134), 0u);
        EXPECT_EQ(peek(object(1) + 0x10), n == 2 ? 0u : 0xFFFFFFFFu);  // wraps
        EXPECT_EQ(peek(record(1) + 0x48), n == 2 ? 0u : 1u);
    }
}

} // namespace
