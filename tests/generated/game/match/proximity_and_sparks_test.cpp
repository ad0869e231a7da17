/*
 * Tests the box a side projects to its front, the check of the other side's position against it,
 * and the triggers that choose sparks from two conditions. The box is built into the side record
 * at +0x13C, and the check reads it from there, so a box must be built before it is tested. The
 * results come back as bits of the record byte at +0x147 and a count or mark at +0x2BB; the
 * triggers leave a flag bit and a variant byte.
 */
#include "match_test.h"

namespace {

using namespace match_test;

constexpr uint32_t BUILD_BOX = 0x800310F0, TEST_BOX = 0x800311B0;
constexpr uint32_t EMPTY = 0x80033988, RANDOM_TRIGGER = 0x80033E08, FIXED_TRIGGER = 0x80033ED0;
constexpr uint32_t LOW_BIT = 0x8001D1A4, BOXES_OVERLAP = 0x80026690, ATTRIBUTE_2000 = 0x8002F064,
                   CONDITION = 0x8002EDDC;
constexpr uint32_t SR0 = 0x8007C8B8, SR1 = 0x8007CB88, OBJ0 = 0x80089030, OBJ1 = 0x8008912C;
constexpr uint32_t FRAME1 = 0x80100000, FLAG_WORD = 0x80100020;

class ProximityTest : public MatchTest {
protected:
    void SetUp() override
    {
        MatchTest::SetUp();
        stub(WHOLE_UNITS, {[](CPUState& c) { c.gpr[psx::V0] = uint32_t(int32_t(c.gpr[psx::A0]) / 256); }, {}, {}, false});
        stub(LOW_BIT, {[](CPUState& c) { c.gpr[psx::V0] = c.gpr[psx::A0] & 1; }, {}, {}, false});
        stub(ATTRIBUTE_2000, {[](CPUState& c) { c.gpr[psx::V0] = (peek(c.gpr[psx::A0]) & 0x2000) != 0; }, {}, {}, false});
        // The compares are signed and strict, so boxes that merely share an edge do not overlap: x
        // 0..10 and x 10..20 give 0.
        stub(BOXES_OVERLAP, {[](CPUState& c) {
                                 auto h = [](uint32_t a) { return int16_t(peek_half(a)); };
                                 const uint32_t a = c.gpr[psx::A0], b = c.gpr[psx::A1];
                                 c.gpr[psx::V0] = h(a) < h(b + 4) && h(b) < h(a + 4) && h(a + 2) < h(b + 6) && h(b + 2) < h(a + 6);
                             },
                             {}, {}, false});
        poke(OBJ1 + 0x3C, FRAME1);
    }
    // Positions are in 1/256 units. The box is rebuilt at once, because the stored one does not
    // follow the object.
    void box(uint32_t side, int32_t x, int32_t y, uint32_t facing_bit)
    {
        const uint32_t obj = side ? OBJ1 : OBJ0;
        poke(obj + 0x10, uint32_t(x));
        poke(obj + 0x14, uint32_t(y));
        poke_half(obj + 0x0A, 0x8000 | facing_bit);
        run(BUILD_BOX, {side});
    }
};

TEST_F(ProximityTest, BoxInFrontOrBehind)
{
    // The fraction 0x80 is dropped, leaving x = 300. With the facing bit set the box runs from x
    // to x + 140, and in height from y - 136 to y + 64, so 200 gives 64..264.
    box(0, 300 * 256 + 0x80, 200 * 256, 1);
    EXPECT_EQ(peek_half(SR0 + 0x13C), 300u);
    EXPECT_EQ(peek_half(SR0 + 0x140), 440u);
    EXPECT_EQ(peek_half(SR0 + 0x13E), 64u);
    EXPECT_EQ(peek_half(SR0 + 0x142), 264u);
    // With the facing bit clear the box runs from x - 140 to x. Both low edges go negative here
    // and must be stored as signed halfwords.
    box(1, 100 * 256, 10 * 256, 0);
    EXPECT_EQ(peek_half(SR1 + 0x13C), uint32_t(uint16_t(-40)));
    EXPECT_EQ(peek_half(SR1 + 0x140), 100u);
    EXPECT_EQ(peek_half(SR1 + 0x13E), uint32_t(uint16_t(-126)));
    EXPECT_EQ(peek_half(SR1 + 0x142), 74u);
}

TEST_F(ProximityTest, OtherSideInTheBox)
{
    box(0, 300 * 256, 200 * 256, 1);  // x 300..440, y 64..264
    struct Case {
        int32_t x, y;
        uint32_t attribute, enable, word0, before, after, approaches;
    } cases[] = {
        {300, 64, 0x2020, 2, 4, 0x20, 0x29, 1},   // the left and top edges count
        {439, 263, 0x2000, 2, 0, 0x28, 0x21, 0},  // bit 0x08 follows the attribute
        {440, 100, 0x2020, 2, 4, 0x20, 0x20, 0},  // the right edge does not
        {350, 264, 0x2020, 2, 4, 0x20, 0x20, 0},  // nor the bottom edge
        {350, 100, 0x0020, 2, 4, 0x00, 0x00, 0},  // frame without 0x2000
        {350, 100, 0x2020, 5, 4, 0x00, 0x00, 0},  // object without box bit 0x2
        {350, 100, 0x2020, 2, 4, 0x00, 0x08, 1},  // bit 0x01 only under bit 0x20
    };
    for (const Case& c : cases) {
        poke(OBJ1 + 0x10, uint32_t(c.x * 256));
        poke(OBJ1 + 0x14, uint32_t(c.y * 256));
        poke(FRAME1, c.attribute);
        poke(OBJ1 + 0x6C, c.enable);
        poke(OBJ1, c.word0);
        // The byte is seeded for each case because the check updates single bits: in the second
        // case 0x28 loses 0x08, gains 0x01 and keeps 0x20.
        poke_byte(SR0 + 0x147, c.before);
        poke_byte(SR0 + 0x2BB, 0);
        run(TEST_BOX, {0, 1});
        EXPECT_EQ(peek_byte(SR0 + 0x147), c.after) << c.x << " " << c.y;
        EXPECT_EQ(peek_byte(SR0 + 0x2BB), c.approaches) << c.x << " " << c.y;
    }
}

class SparkTriggerTest : public MatchTest {
protected:
    uint32_t holds = 0;  // bit 0: condition 15, bit 1: condition 16
    void SetUp() override
    {
        MatchTest::SetUp();
        // Conditions 15 and 16 map to bits 0 and 1 of holds.
        stub(CONDITION, {[this](CPUState& c) { c.gpr[psx::V0] = (holds >> (c.gpr[psx::A1] - 15)) & 1; }, {}, {}, false});
        for (uint32_t a : {0x80038EE8u, 0x80039128u, 0x80039364u, 0x80039658u})
            stub(a, {});
        poke_byte(OBJ1 + 0x58, 1);
    }
};

TEST_F(SparkTriggerTest, ConditionsChooseSparks)
{
    // Condition 15 wins when both hold: holds = 3 gives flag 0x8000 and variant 2, as holds = 1
    // does. With neither, no flag is added, but the variant byte is still overwritten with 0.
    struct Case {
        uint32_t entry, holds, flag_after, variant, spawner;
    } cases[] = {
        {RANDOM_TRIGGER, 1, 0x8123, 2, 0x80039364}, {RANDOM_TRIGGER, 3, 0x8123, 2, 0x80039364},
        {RANDOM_TRIGGER, 2, 0x4123, 1, 0x80039658}, {RANDOM_TRIGGER, 0, 0x0123, 0, 0},
        {FIXED_TRIGGER, 1, 0x8123, 2, 0x80038EE8},  {FIXED_TRIGGER, 2, 0x4123, 1, 0x80039128},
    };
    for (const Case& c : cases) {
        calls.clear();
        holds = c.holds;
        // The high half 0xFFFF must survive, since the flag is stored as a halfword.
        poke(FLAG_WORD, 0xFFFF0123);
        poke_byte(SR1 + 0x255, 7);
        snapshot_ram();
        run(c.entry, {OBJ1, SR1, FRAME1, FLAG_WORD});
        EXPECT_EQ(peek(FLAG_WORD), 0xFFFF0000 | c.flag_after) << std::hex << c.entry << " " << c.holds;
        EXPECT_EQ(peek_byte(SR1 + 0x255), c.variant);
        const Call& last = calls.back();
        if (c.spawner) {
            // The mask drops the segment bits of the MIPS address, so the same routine compares
            // equal through either the cached or the uncached segment.
            EXPECT_EQ(last.address & 0x1FFFFFFF, c.spawner & 0x1FFFFFFF);
            EXPECT_EQ(last.a[0], 1u);
        } else {
            // If the last call is a condition test, no spawner ran after it.
            EXPECT_EQ(last.address & 0x1FFFFFFF, CONDITION & 0x1FFFFFFF);
        }
        EXPECT_EQ(calls[0].a[0], FRAME1);
        expect_only_changed({{FLAG_WORD, 2}, {SR1 + 0x255, 1}, {STACK - 0x28, 0x28}});
    }
    snapshot_ram();
    run(EMPTY);
    expect_only_changed({});
}

} // namespace
