/*
 * Runs the routine that checks side 1's table objects against side 0's main object, and reads back
 * what it leaves in the side records, side entries, object table and objects. SetUp plants side 0
 * with one box and replaces the called routines, keeping real logic only for box overlap and a
 * flag test. Each test then places table objects with table_object, adjusts frame words or slot
 * marks, and calls run_hits. State persists between runs within a test, so fields that accumulate
 * are cleared by hand.
 */
#include "match_test.h"

#include <array>

namespace {

using namespace match_test;

constexpr uint32_t TABLE_HITS = 0x80032EB0;
constexpr uint32_t PAIR_TEST = 0x80026690, CONDITION = 0x8002EDDC, SPAWNER = 0x80030034, GUARD_SOUNDS = 0x80022A4C,
                   HIT_SOUNDS = 0x80022B0C, PAD_VIBRATION = 0x8001CF34, CLEAR_FLAG_40 = 0x800196FC,
                   A10000_CLEAR = 0x8002F098, RAISE_GAUGE = 0x800451DC, RANDOM = 0x8006C0FC;
constexpr uint32_t SR0 = 0x8007C8B8, SR1 = 0x8007CB88, OBJ0 = 0x80089030, SE0 = 0x80091270, SE1 = 0x8009131C,
                   OT1 = 0x800919C8, IR0 = 0x80088DE0;
constexpr uint32_t FRAME0 = 0x80100000;

class TableHitsTest : public MatchTest {
protected:
    uint32_t condition4 = 0, condition21 = 0;
    static uint32_t object(uint32_t k) { return OBJECTS + OBJECT_SIZE * (10 + k); }
    static uint32_t frame(uint32_t k) { return 0x80100100 + 0x10 * k; }
    // The table begins with four-byte object pointers; the 20-byte slots start at 0x100, one for
    // each pointer index.
    static uint32_t slot(uint32_t k) { return OT1 + 0x100 + 20 * k; }

    void SetUp() override
    {
        MatchTest::SetUp();
        stub(PAIR_TEST, {[](CPUState& c) {
                             auto h = [](uint32_t a) { return int16_t(peek_half(a)); };
                             const uint32_t a = c.gpr[psx::A0], b = c.gpr[psx::A1];
                             // Boxes are signed halves x0, y0, x1, y1. The comparisons are strict,
                             // so boxes that merely share an edge do not meet.
                             c.gpr[psx::V0] = h(a) < h(b + 4) && h(b) < h(a + 4) && h(a + 2) < h(b + 6) && h(b + 2) < h(a + 6);
                         },
                         {}, {}, false});
        stub(CONDITION, {[this](CPUState& c) {
                             c.gpr[psx::V0] = c.gpr[psx::A1] == 4 ? condition4 : c.gpr[psx::A1] == 21 ? condition21 : 0;
                         },
                         {}, {}, false});
        // Answers 1 when bit 0x10000 of the word at A0 is clear.
        stub(A10000_CLEAR, {[](CPUState& c) { c.gpr[psx::V0] = (peek(c.gpr[psx::A0]) & 0x10000) == 0; }, {}, {}, false});
        for (uint32_t a : {SPAWNER, GUARD_SOUNDS, HIT_SOUNDS, PAD_VIBRATION, CLEAR_FLAG_40, RAISE_GAUGE})
            stub(a, {});
        stub_result(RANDOM, 0);
        poke(SE0 + 0x2C, OBJ0);
        poke(SE0 + 0x44, SR0);
        poke_byte(OBJ0 + 0x58, 0);
        poke(OBJ0 + 0x3C, FRAME0);
        poke(OBJ0 + 0x10, 0x20000);
        // Side 0's main object: one kind-2 box at 0..100 and bit 0x4 for it.
        poke(OBJ0 + 0x6C, 4);
        poke(OBJ0 + 0x70, 1);
        // The second word packs x1 = 100 in its low half and y1 = 100 in its high half.
        poke_words(OBJ0 + 0x74, {0, 100 | 100u << 16});
        poke_half(OBJ0 + 0x7C, 2);
        poke_byte(COUNTDOWN_ENABLE, 1);
    }
    // Table object k of side 1 with one kind-0 box over x0..x1.
    void table_object(uint32_t k, int16_t x0, int16_t x1, uint32_t word0 = 0, int32_t x = 0x20000)
    {
        const uint32_t o = object(k);
        poke(OT1 + 4 * k, o);
        poke(o, word0);
        poke_byte(o + 4, 1);
        poke(o + 0x10, uint32_t(x));
        poke(o + 0x3C, frame(k));
        poke(o + 0x6C, 3);
        poke(o + 0x70, 1);
        poke_half(o + 0x74, uint16_t(x0));
        // The y range 10..20 lies within both side 0's box and the proximity box used below, so x
        // alone decides whether they overlap.
        poke_half(o + 0x76, 10);
        poke_half(o + 0x78, uint16_t(x1));
        poke_half(o + 0x7A, 20);
        poke_half(o + 0x7C, 0);
    }
    void run_hits() { run(TABLE_HITS, {SE0, OT1}); }
};

TEST_F(TableHitsTest, ApproachClassesByDistance)
{
    // The distance counts by magnitude: below 0xA000 is class 3, below 0xD200 class 2, and from
    // there on class 1.
    struct Case {
        int32_t d;
        uint32_t cls;
    } cases[] = {{0x9FFF, 3}, {0xA000, 2}, {0xD1FF, 2}, {0xD200, 1}, {-0x9FFF, 3}, {-0xD200, 1}};
    for (const Case& c : cases) {
        // The box at 500..600 stays clear of side 0's 0..100, so only the approach is recorded.
        table_object(0, 500, 600, 4, 0x20000 + c.d);
        poke_byte(SR0 + 0x2BB, 0);
        poke_byte(SR0 + 0x2BC, 0);
        run_hits();
        EXPECT_EQ(peek_byte(SR0 + 0x2BB), 1u);
        EXPECT_EQ(peek_byte(SR0 + 0x2BC), c.cls) << std::hex << c.d;
    }
    // The highest class stays.
    table_object(1, 500, 600, 4, 0x20000 + 0xD200);
    poke_byte(SR0 + 0x2BB, 0);
    // Object 0 still stands at -0xD200 from the last case, so two class 1 objects are counted.
    run_hits();
    EXPECT_EQ(peek_byte(SR0 + 0x2BB), 2u);
    EXPECT_EQ(peek_byte(SR0 + 0x2BC), 1u);
}

TEST_F(TableHitsTest, SpentSlotIsPassedOver)
{
    table_object(2, 10, 20);
    // A nonzero mark in the slot clears bit 0x1 of the object's +0x6C (3 becomes 2) before any box
    // is compared.
    poke_half(slot(2) + 0xA, 1);
    run_hits();
    EXPECT_EQ(peek(object(2) + 0x6C), 2u);
    EXPECT_EQ(count(PAIR_TEST), 0u);
    EXPECT_EQ(count(SPAWNER), 0u);
}

TEST_F(TableHitsTest, ProximityBoxAgainstKindZeroBoxes)
{
    for (uint32_t i = 0; i < 4; ++i)
        poke_half(SR0 + 0x13C + 2 * i, std::array<uint16_t, 4>{500, 0, 700, 50}[i]);
    table_object(0, 800, 900);  // outside
    table_object(1, 600, 650);  // inside
    poke(frame(1), 0x20);
    poke_byte(SR0 + 0x147, 0x21);  // bit 0x01 from last frame is cleared on entry
    run_hits();
    EXPECT_EQ(peek_byte(SR0 + 0x147), 0x29u);
    EXPECT_EQ(peek_byte(SR0 + 0x2C4), 2u);
    poke_byte(SR0 + 0x147, 0x00);
    poke_byte(SR0 + 0x2C4, 0);
    poke(frame(1), 0);
    run_hits();
    EXPECT_EQ(peek_byte(SR0 + 0x147), 0x00u);  // no bit 0x20: no 0x01; 0x08 follows the frame
}

TEST_F(TableHitsTest, HitMarksBothSidesAndTheSlot)
{
    table_object(5, 10, 20);
    poke(frame(5), 0x10000);
    poke_byte(frame(5) + 5, 9);
    poke_half(object(5) + 8, 0x8000);
    poke_byte(SE1 + 0x30, 0x0C);
    // The planted strength equals the frame's 9, so the new values at +0x34 and +0x58 prove that a
    // tie replaces the earlier hit.
    poke_half(SE0 + 0x38, 9);  // equal strength replaces
    run_hits();
    EXPECT_EQ(peek(slot(5) + 0x10), OBJ0);
    EXPECT_EQ(peek_byte(slot(5)), 3u);
    EXPECT_EQ(peek_half(slot(5) + 0xA), 0u);  // attribute 0x10000 set: not spent
    EXPECT_EQ(peek_byte(SE1 + 0x30), 3u);     // plain store drops 0x04 and 0x08
    EXPECT_EQ(peek_half(SR1 + 0x3A), 2u);
    // A hit turns 3 into 9: bit 0x2 goes, 0x8 is added and 0x1 stays.
    EXPECT_EQ(peek(object(5) + 0x6C), 9u);
    EXPECT_EQ(peek_byte(SE0 + 0x30), 5u);
    EXPECT_EQ(peek_byte(SE0 + 0x31), 2u);  // facing 0x8000: 0x2000
    EXPECT_EQ(peek(SE0 + 0x34), 0x10000u);
    EXPECT_EQ(peek_half(SE0 + 0x38), 9u);
    EXPECT_EQ(peek(SE0 + 0x58), object(5));
    EXPECT_EQ(count(CLEAR_FLAG_40), 1u);
    // The flag is cleared on the hitting side's record, while the gauge call below receives the
    // record of the side that was hit.
    EXPECT_EQ(calls_to(CLEAR_FLAG_40)[0].a[0], SR1);
    ASSERT_EQ(count(RAISE_GAUGE), 1u);
    EXPECT_EQ(calls_to(RAISE_GAUGE)[0].a[0], SR0);
    EXPECT_EQ(count(SPAWNER), 1u);
}

TEST_F(TableHitsTest, StrongestHitStaysAndGuardedSlotsAreMarked)
{
    table_object(1, 10, 20);
    table_object(2, 10, 20);
    poke_byte(frame(1) + 5, 30);
    poke_byte(frame(2) + 5, 20);
    poke(frame(1), 0x0400);
    poke(frame(2), 0x0400);
    poke_half(SE0 + 0x48, 0x0C00);
    poke_byte(SR0 + 0x147, 0x22);
    poke_half(IR0 + 0xA, 0x0008);  // no gauge gain
    condition4 = 1;
    run_hits();
    // Both objects hit, with strengths 30 and 20, and the stronger value is the one kept.
    EXPECT_EQ(peek_half(SE0 + 0x38), 30u);
    EXPECT_EQ(peek_half(slot(1) + 0xA), 5u);  // guarded and spent
    EXPECT_EQ(peek_half(slot(2) + 0xA), 5u);
    EXPECT_EQ(peek_byte(SE0 + 0x30), 1u);     // guarded: no 0x04
    EXPECT_EQ(count(GUARD_SOUNDS), 2u);
    EXPECT_EQ(count(PAD_VIBRATION), 2u);
    EXPECT_EQ(count(RAISE_GAUGE), 0u);
    EXPECT_EQ(count(CLEAR_FLAG_40), 0u);      // condition 4 keeps the flag
    // A disarmed object does not hit again.
    calls.clear();
    // With the slot marks cleared, only the state left in the objects' +0x6C can still prevent a
    // hit.
    poke_half(slot(1) + 0xA, 0);
    poke_half(slot(2) + 0xA, 0);
    run_hits();
    EXPECT_EQ(count(SPAWNER), 0u);
}

} // namespace
