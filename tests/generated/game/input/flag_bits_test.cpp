/*
 * Checks the small routines that set, clear and test bits 0 and 1 of a flag half. FLAG_OP picks
 * one of five case entries through a table in RAM, which the fixture fills before each test, so a
 * test can also redirect a code or blank the table. The face setters store a facing and change the
 * flag half next to it.
 */
#include "input_test.h"

#include <tuple>
#include <utility>

namespace {

using namespace input_test;

// Not word-aligned, so a write wider than a half would not go unnoticed.
constexpr uint32_t HALF = 0x80100002;
constexpr uint32_t OBJECT = 0x80089030;

class FlagBitsTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        // The game's table: op codes 0-4 to the five case entries in address order.
        poke_words(FLAG_OP_TABLE, {FLAG_OP_CLEAR_0, FLAG_OP_SET_0, FLAG_OP_CLEAR_0_AGAIN, FLAG_OP_SET_1, FLAG_OP_CLEAR_1});
    }
};

TEST_F(FlagBitsTest, EveryOpCodeThroughTheTable)
{
    // Only the low half of the code counts: 0x10003 acts as 3 and sets bit 1.
    struct Case {
        uint32_t op, from_ffff, from_0;
    } cases[] = {{0, 0xFFFE, 0}, {1, 0xFFFF, 1}, {2, 0xFFFE, 0}, {3, 0xFFFF, 2}, {4, 0xFFFD, 0}, {0x10003, 0xFFFF, 2}};
    for (const Case& c : cases) {
        for (auto [before, after] : {std::pair<uint32_t, uint32_t>{0xFFFF, c.from_ffff}, {0, c.from_0}}) {
            poke_half(HALF, before);
            poke_half(HALF + 2, 0x5A5A);
            snapshot_ram();
            run(FLAG_OP, HALF, c.op);
            EXPECT_EQ(peek_half(HALF), after) << c.op << " " << before;
            expect_only_changed({{HALF, 2}});
        }
    }
}

TEST_F(FlagBitsTest, TheTableDecidesWhereACodeGoes)
{
    poke(FLAG_OP_TABLE + 4 * 1, FLAG_OP_SET_1);
    poke_half(HALF, 0);
    run(FLAG_OP, HALF, 1);
    EXPECT_EQ(peek_half(HALF), 2u);
}

TEST_F(FlagBitsTest, CodesFromFiveLeaveTheHalfAndDoNotReadTheTable)
{
    // A table word that would send the call nowhere: never read.
    poke_words(FLAG_OP_TABLE, {0, 0, 0, 0, 0});
    // 0xFFFF is taken as unsigned, since as -1 it would pass a signed test for below five; 0x10005
    // is cut to 5.
    for (uint32_t op : {5u, 0xFFFFu, 0x10005u, 0x7FFFu}) {
        poke_half(HALF, 0x1233);
        run(FLAG_OP, HALF, op);
        EXPECT_EQ(peek_half(HALF), 0x1233u) << op;
    }
}

TEST_F(FlagBitsTest, CaseEntriesByThemselves)
{
    struct Case {
        uint32_t entry, from_ffff, from_0;
    } cases[] = {{FLAG_OP_CLEAR_0, 0xFFFE, 0}, {FLAG_OP_SET_0, 0xFFFF, 1}, {FLAG_OP_CLEAR_0_AGAIN, 0xFFFE, 0},
                 {FLAG_OP_SET_1, 0xFFFF, 2},   {FLAG_OP_CLEAR_1, 0xFFFD, 0}};
    for (const Case& c : cases) {
        poke_half(HALF, 0xFFFF);
        run(c.entry, HALF);
        EXPECT_EQ(peek_half(HALF), c.from_ffff);
        // Two of the entries clear bit 0 in the same way, so the result can't tell them apart; the
        // recorded entry address can.
        EXPECT_EQ(g_psx_last_fn_entry, c.entry);
        poke_half(HALF, 0);
        run(c.entry, HALF);
        EXPECT_EQ(peek_half(HALF), c.from_0);
    }
}

// Left sets bit 1 and right sets bit 0, with the 0x0010 already there kept. Besides the facing and
// the flags, the setters may write only to the 0x18 bytes of stack below STACK.
TEST_F(FlagBitsTest, FaceSetters)
{
    for (auto [entry, facing, flags] : {std::tuple<uint32_t, uint32_t, uint32_t>{FACE_LEFT, 0x8000, 0x0012},
                                        {FACE_RIGHT, 0x2000, 0x0011}}) {
        poke_half(OBJECT + 0x8, facing);  // already facing that way: stored all the same
        poke_half(OBJECT + 0xA, 0x0010);
        snapshot_ram();
        run(entry, OBJECT);
        EXPECT_EQ(peek_half(OBJECT + 0x8), facing);
        EXPECT_EQ(peek_half(OBJECT + 0xA), flags) << std::hex << entry;
        expect_only_changed({{OBJECT + 0x8, 4}, {STACK - 0x18, 0x18}});
    }
}

TEST_F(FlagBitsTest, BitTests)
{
    for (uint32_t v : {0u, 1u, 2u, 3u, 0xFFFCu, 0xFFFFFFFFu}) {
        EXPECT_EQ(run(BIT_0, v), v & 1);
        EXPECT_EQ(run(BIT_1, v), (v & 2) ? 1u : 0u);
        EXPECT_EQ(run(BIT_0_CLEAR, v), (v & 1) ^ 1);
        // The one test here that gives 2 rather than 1 for true, so callers can't compare it with
        // 1.
        EXPECT_EQ(run(BIT_1_CLEAR_AS_2, v), (v & 2) ? 0u : 2u);
    }
}

} // namespace
