/*
 * Tests the step that compares the objects of two tables and records each contact in per-slot
 * records, together with the helpers it builds on: clearing, attribute summary, outcome and
 * direction. A table holds object pointers, with 20-byte records starting 0x100 further on. An
 * object leads through +0x3C to its frame, whose first word supplies the attribute bits. The stubs
 * decode that word, so a test steers a routine by poking FA and FB. Helper tests use loose records
 * at SA and SB; the step tests use the tables themselves.
 */
#include "match_test.h"

namespace {

using namespace match_test;

constexpr uint32_t CLEAR = 0x800329E0, SUMMARY = 0x80032A24, OUTCOME = 0x80032AC8, BETWEEN = 0x80032C5C,
                   STEP = 0x80032CB4, STORE_DIR = 0x80033444, READ_DIR = 0x80033480;
constexpr uint32_t CONDITION = 0x8002EDDC, HIT_CLASS = 0x8002EF2C, LEVEL = 0x8002EF8C, A4000 = 0x8002F078,
                   A8000 = 0x8002F08C, A10000_CLEAR = 0x8002F098, RANDOM = 0x8006C0FC, PAIR_TEST = 0x80026690;
constexpr uint32_t OT0 = 0x800913C8, OT1 = 0x800919C8;
constexpr uint32_t A = OBJECTS + OBJECT_SIZE * 20, B = OBJECTS + OBJECT_SIZE * 21;
constexpr uint32_t FA = 0x80100000, FB = 0x80100010, SA = 0x80100100, SB = 0x80100120;

class ContactStepTest : public MatchTest {
protected:
    // The CONDITION stub reads this through the captured this pointer, so a test can change it
    // after SetUp without installing the stub again.
    uint32_t condition21 = 0;  // bit 0: A's frame, bit 1: B's frame

    void SetUp() override
    {
        MatchTest::SetUp();
        // Captured by value in the stubs below, because they run after this local has gone out of
        // scope.
        auto word = [](const CPUState& c) { return peek(c.gpr[psx::A0]); };
        stub(A4000, {[word](CPUState& c) { c.gpr[psx::V0] = (word(c) & 0x4000) != 0; }, {}, {}, false});
        stub(A8000, {[word](CPUState& c) { c.gpr[psx::V0] = (word(c) & 0x8000) != 0; }, {}, {}, false});
        stub(A10000_CLEAR, {[word](CPUState& c) { c.gpr[psx::V0] = (word(c) & 0x10000) == 0; }, {}, {}, false});
        stub(LEVEL, {[word](CPUState& c) { c.gpr[psx::V0] = (word(c) >> 24) & 3; }, {}, {}, false});
        stub(HIT_CLASS, {[word](CPUState& c) { c.gpr[psx::V0] = (word(c) >> 6) & 3; }, {}, {}, false});
        // Answers for condition 21 alone, with a separate bit for each frame; any other condition
        // number gives 0.
        stub(CONDITION, {[this](CPUState& c) {
                             c.gpr[psx::V0] = c.gpr[psx::A1] == 21 && (condition21 & (c.gpr[psx::A0] == FA ? 1 : 2)) != 0;
                         },
                         {}, {}, false});
        // Every pair counts as overlapping, so the all-zero boxes that touching_pair writes are
        // good enough.
        stub_result(PAIR_TEST, 1);
        poke(A + 0x3C, FA);
        poke(B + 0x3C, FB);
    }
    // Objects with one kind-0 box each and bits 0-1 of their box enables set.
    void touching_pair(uint32_t slot_a, uint32_t slot_b)
    {
        for (uint32_t o : {A, B}) {
            poke(o + 0x6C, 3);
            poke(o + 0x70, 1);
            poke_words(o + 0x74, {0, 0});
            poke_half(o + 0x7C, 0);
        }
        poke(OT0 + 4 * slot_a, A);
        poke(OT1 + 4 * slot_b, B);
    }
};

TEST_F(ContactStepTest, ClearTouchesOnlyThePerFrameFields)
{
    // Fills three records although two are cleared: the third shows that the count is respected,
    // and count 0 must write nothing at all.
    for (uint32_t i = 0; i < 3 * 20; i += 4)
        poke(SA + i, 0xFFFFFFFF);
    snapshot_ram();
    run(CLEAR, {SA, 0});
    expect_only_changed({});
    run(CLEAR, {SA, 2});
    for (uint32_t s : {SA, SA + 20}) {
        EXPECT_EQ(peek(s), 0xFFFF0000u);  // bytes +0, +1 cleared, +2/+3 kept
        EXPECT_EQ(peek(s + 4), 0xFFFFFFFFu);
        EXPECT_EQ(peek(s + 8), 0u);
        EXPECT_EQ(peek(s + 0xC), 0u);
        EXPECT_EQ(peek(s + 0x10), 0xFFFFFFFFu);
    }
    EXPECT_EQ(peek(SA + 40), 0xFFFFFFFFu);
}

TEST_F(ContactStepTest, OutcomeRows)
{
    // A4, B8, B4, A8, LA, LB -> outcome bits of slot A, slot B.
    struct Case {
        // Bits 0x4000 and 0x8000 of each frame word, then the two levels from bits 24-25. With
        // both 0x4000 bits set and both 0x8000 bits clear the levels decide: 1 against 2 gives 1
        // and 2, 2 against 1 gives 2 and 1, and 3 against 3 gives 1 to both.
        bool a4, b8, b4, a8;
        uint32_t la, lb, out_a, out_b;
    } cases[] = {
        {1, 1, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 0, 3, 0, 0}, {1, 1, 1, 0, 1, 1, 1, 2}, {1, 1, 1, 0, 2, 1, 0, 0},
        {1, 0, 0, 1, 0, 0, 2, 1}, {1, 0, 1, 1, 0, 3, 0, 0}, {1, 0, 1, 0, 1, 2, 1, 2}, {1, 0, 1, 0, 2, 1, 2, 1},
        {1, 0, 1, 0, 3, 3, 1, 1}, {0, 1, 0, 1, 0, 0, 0, 0}, {0, 0, 1, 1, 0, 3, 0, 0}, {0, 1, 1, 0, 2, 2, 1, 2},
        {0, 0, 1, 0, 2, 1, 0, 0},
    };
    for (const Case& c : cases) {
        poke(FA, (c.a4 ? 0x4000 : 0) | (c.a8 ? 0x8000 : 0) | c.la << 24);
        poke(FB, (c.b4 ? 0x4000 : 0) | (c.b8 ? 0x8000 : 0) | c.lb << 24);
        // Bits planted beforehand must survive, since the outcome is ORed into the half at +0xA.
        poke_half(SA + 0xA, 0x100);
        poke_half(SB + 0xA, 0x200);
        snapshot_ram();
        run(OUTCOME, {A, SA, B, SB});
        EXPECT_EQ(peek_half(SA + 0xA), 0x100 | c.out_a) << c.a4 << c.b8 << c.b4 << c.a8 << c.la << c.lb;
        EXPECT_EQ(peek_half(SB + 0xA), 0x200 | c.out_b) << c.a4 << c.b8 << c.b4 << c.a8 << c.la << c.lb;
        expect_only_changed({{SA + 0xA, 2}, {SB + 0xA, 2}, {STACK - 0x30, 0x30}});
    }
}

TEST_F(ContactStepTest, DirectionStoreAndRead)
{
    struct Case {
        // The low two bits hold the direction, 1 for 0x8000 and 2 for everything else tested,
        // including 0; the upper bits of the byte are kept. The input is compared as a half, so
        // 0x18000 counts as 0x8000. Reading gives 0x8000 without sign extension, unlike the
        // routine that compares two words.
        uint32_t before, direction, after, read;
    } cases[] = {{0xF2, 0xFFFF8000, 0xF1, 0x8000}, {0xF1, 0, 0xF2, 0x2000}, {0x00, 0x8000, 0x01, 0x8000},
                 {0x03, 0x2000, 0x02, 0x2000}, {0x00, 0x18000, 0x01, 0x8000}};
    for (const Case& c : cases) {
        poke_byte(SA + 1, c.before);
        run(STORE_DIR, {SA, c.direction});
        EXPECT_EQ(peek_byte(SA + 1), c.after) << std::hex << c.direction;
        EXPECT_EQ(run(READ_DIR, {SA}), c.read);
    }
}

TEST_F(ContactStepTest, DirectionBetweenTwoWords)
{
    // The larger first word gives 0x8000, sign-extended, and the smaller one 0x2000, compared as
    // signed numbers. On a tie bit 0 of one draw decides: set gives 0x2000, clear gives 0x8000.
    struct Case {
        int32_t p, q;
        uint32_t random, v0;
        size_t draws;
    } cases[] = {{5, 3, 0, 0xFFFF8000, 0}, {-5, 3, 0, 0x2000, 0}, {7, 7, 1, 0x2000, 1}, {7, 7, 2, 0xFFFF8000, 1}};
    for (const Case& c : cases) {
        calls.clear();
        stub_result(RANDOM, c.random);
        poke(FA, uint32_t(c.p));
        poke(FB, uint32_t(c.q));
        EXPECT_EQ(run(BETWEEN, {FA, FB}), c.v0) << c.p << " " << c.q;
        EXPECT_EQ(count(RANDOM), c.draws);
    }
}

TEST_F(ContactStepTest, AttributeSummary)
{
    // Summary bits are added to what the word already holds. 0x04040 has bit 0x4000 set, hit class
    // 1 and bit 0x10000 clear, which gives 0x15 on top of 0x20. Bit 0x10000 works inverted: clear
    // sets 0x10, so a zero word still changes the summary.
    struct Case {
        uint32_t word, before, after;
    } cases[] = {{0x00000, 0x100, 0x110}, {0x1C0C0, 0, 0x0F}, {0x04040, 0x20, 0x35}, {0x10000, 0, 0}};
    for (const Case& c : cases) {
        poke(FA, c.word);
        poke(SA + 4, c.before);
        run(SUMMARY, {FA, SA});
        EXPECT_EQ(peek(SA + 4), c.after) << std::hex << c.word;
    }
}

TEST_F(ContactStepTest, EmptyTablesCallNothing)
{
    // The first table stays empty, so an object in the second alone must lead to no call and no
    // write outside the stack frame.
    poke(OT1 + 4 * 5, B);
    snapshot_ram();
    run(STEP, {OT0, OT1});
    EXPECT_TRUE(calls.empty());
    expect_only_changed({{STACK - 0x48, 0x48}});
}

TEST_F(ContactStepTest, TouchingPairMarksBothSlots)
{
    touching_pair(3, 7);
    poke_half(A + 8, 0x8000);  // A faces 0x8000: knock-back 0x2000
    poke_half(B + 8, 0x2000);  // B: 0x8000
    poke(FA, 0x4000);          // A4 with B4 clear: A prevails, B spent
    run(STEP, {OT0, OT1});
    // Record address for a slot: for slot 3 it is the table + 0x100 + 60. The pointer index and
    // the record index are the same.
    const uint32_t sa = OT0 + 0x100 + 20 * 3, sb = OT1 + 0x100 + 20 * 7;
    EXPECT_EQ(peek(sa + 0x10), B);
    EXPECT_EQ(peek(sb + 0x10), A);
    EXPECT_EQ(peek_byte(sa), 3u);
    EXPECT_EQ(peek_byte(sb), 3u);
    // Each side is pushed opposite to its own facing, stored as 2 for 0x2000 and 1 for 0x8000.
    EXPECT_EQ(peek_byte(sa + 1), 2u);
    EXPECT_EQ(peek_byte(sb + 1), 1u);
    EXPECT_EQ(peek_half(sa + 0xA), 2u);
    EXPECT_EQ(peek_half(sb + 0xA), 1u);
    EXPECT_EQ(count(PAIR_TEST), 1u);
    EXPECT_EQ(count(RANDOM), 0u);
}

TEST_F(ContactStepTest, ConditionTwentyOneDirections)
{
    struct Case {
        uint32_t condition;
        int32_t ax, bx;
        uint32_t random;
        uint32_t dir_a, dir_b;
        size_t draws;
    } cases[] = {
        {1, 0, 0, 1, 2, 1, 1},          // A random (bit 0 = 1: 0x2000); B by facing 0x2000: 0x8000
        {1, 0, 0, 0, 1, 1, 1},
        {2, 10, 20, 0, 1, 1, 0},        // B: A.x < B.x gives 0x8000
        {2, 30, 20, 0, 1, 2, 0},        // B.x < A.x gives 0x2000
        {2, 20, 20, 1, 1, 2, 1},        // tie: random
        {3, 20, 20, 0, 1, 1, 2},
    };
    // Condition 21 replaces the direction by facing for the side whose frame has it. Both objects
    // face 0x2000, so a side without it ends with 1.
    for (const Case& c : cases) {
        calls.clear();
        touching_pair(0, 0);
        condition21 = c.condition;
        stub_result(RANDOM, c.random);
        poke_half(A + 8, 0x2000);
        poke_half(B + 8, 0x2000);
        poke(A + 0x10, uint32_t(c.ax));
        poke(B + 0x10, uint32_t(c.bx));
        // Offset 0x101 is the direction byte of slot 0's record; it is zeroed so that no earlier
        // row's direction remains.
        poke_byte(OT0 + 0x101, 0);
        poke_byte(OT1 + 0x101, 0);
        run(STEP, {OT0, OT1});
        EXPECT_EQ(peek_byte(OT0 + 0x101), c.dir_a) << c.condition << " " << c.ax << " " << c.bx;
        EXPECT_EQ(peek_byte(OT1 + 0x101), c.dir_b) << c.condition << " " << c.ax << " " << c.bx;
        EXPECT_EQ(count(RANDOM), c.draws);
    }
}

} // namespace
