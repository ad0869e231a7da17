/*
 * Checks the routines that free or count a side's objects, a few small arithmetic and frame-stamp
 * helpers, and the body extent and delay count of a side. The freeing tests build fake objects in
 * guest RAM, hang them in side 1's slots and compare the recorded FREE_OBJECT calls with the
 * expected list. The other tests poke inputs, run one routine and compare v0 or RAM, often against
 * a snapshot that catches stray writes.
 */
#include "reaction_rig.h"

#include <array>

namespace {

using namespace reaction_rig;

constexpr uint32_t TABLES = 0x800913C8;

class ObjectCleanupTest : public ReactionTest {
protected:
    std::vector<uint32_t> freed;
    void SetUp() override
    {
        ReactionTest::SetUp();
        // Freeing is replaced by a recorder, so objects and slots stay as they were and one test
        // can run several keys over the same slots. The list keeps call order, so slot order is
        // checked too.
        stub(FREE_OBJECT, {[this](CPUState& c) { freed.push_back(c.gpr[psx::A0]); }, {}, {}, false});
    }
    static uint32_t object(uint32_t i) { return 0x800A0000 + 0x100 * i; }
    // Slot i of side 1 names object i when its word is listed.
    void fill_slots(std::initializer_list<uint32_t> slots)
    {
        for (uint32_t i : slots)
            poke(entry_of(1) + 0x5C + 4 * i, object(i));
    }
};

TEST_F(ObjectCleanupTest, ModeFreeSelectsBitsOf6A)
{
    // The mask 0x6A is 0x02, 0x08, 0x20 and 0x40. 0xFFFFFF95 has every bit except those and must
    // be kept; 0x8000006A shows that a high bit does not prevent the free.
    const std::pair<uint32_t, bool> modes[] = {
        {0x04, false}, {0x10, false}, {0x80, false}, {0x02, true}, {0x08, true},
        {0x20, true},  {0x40, true},  {0xFFFFFF95, false}, {0x8000006A, true}};
    std::vector<uint32_t> expected;
    for (uint32_t i = 0; i < 9; ++i) {
        // The mode is the object's first word. Using odd slots leaves empty ones between them, so
        // the walk has to skip a zero slot and not stop there.
        poke(object(2 * i + 1), modes[i].first);
        if (modes[i].second)
            expected.push_back(object(2 * i + 1));
    }
    // Slots 1, 3 ... 17 and the last slot; the caller is side 0's object with side byte 1.
    fill_slots({1, 3, 5, 7, 9, 11, 13, 15, 17});
    poke(object(19), 0x2);
    fill_slots({19});
    expected.push_back(object(19));
    // The side has to come from the caller's byte at +0x58: this object belongs to side 0, yet
    // side 1's slots are the ones freed.
    poke_byte(object_of(0) + 0x58, 1);
    run(FREE_MODE_OBJECTS, {object_of(0)});
    EXPECT_EQ(freed, expected);
}

TEST_F(ObjectCleanupTest, KeyFreeComparesTheLowHalfSignExtended)
{
    for (uint32_t i = 0; i < 4; ++i)
        poke_half(object(i) + 0x5A, std::array<uint32_t, 4>{5, 0x8005, 5, 6}[i]);
    fill_slots({0, 1, 2, 3});
    poke_byte(object(0) + 0x58, 1);
    // 0x10005 is cut to 5 and matches objects 0 and 2. 0x8005 becomes 0xFFFF8005 while the stored
    // half stays 0x8005, so a key with bit 15 set matches nothing, not even object 1.
    for (const auto& [key, expected] : {std::pair{0x10005u, std::vector<uint32_t>{object(0), object(2)}},
                                        {0x8005u, std::vector<uint32_t>{}},
                                        {0xFFFF8005u, std::vector<uint32_t>{}},
                                        {6u, std::vector<uint32_t>{object(3)}}}) {
        freed.clear();
        run(FREE_KEY_OBJECTS, {object(0), key});
        EXPECT_EQ(freed, expected) << std::hex << key;
    }
}

TEST_F(ObjectCleanupTest, EmptySlotsFreeNothing)
{
    poke_byte(object_of(1) + 0x58, 1);
    run(FREE_MODE_OBJECTS, {object_of(1)});
    run(FREE_KEY_OBJECTS, {object_of(1), 0});
    EXPECT_TRUE(calls.empty());
}

TEST_F(ObjectCleanupTest, CountsTypeInTheSidesSixtyFourPointers)
{
    for (uint32_t i = 0; i < 64; ++i) {
        poke(TABLES + 0x600 + 4 * i, object(i));
        poke_half(object(i) + 0x5C, 7);
    }
    poke(TABLES + 0x600 + 4 * 64, object(64));  // past the 64th: never read
    poke_half(object(64) + 0x5C, 7);
    EXPECT_EQ(run(COUNT_TYPE_OBJECTS, {7, 1}), 64u);
    EXPECT_EQ(run(COUNT_TYPE_OBJECTS, {0x10007, 0x10001}), 64u);  // low halves only
    // An empty pointer and one differing type each take one off the count: 64 - 2 = 62.
    poke(TABLES + 0x600 + 4 * 3, 0);
    poke_half(object(10) + 0x5C, 0x8007);
    EXPECT_EQ(run(COUNT_TYPE_OBJECTS, {7, 1}), 62u);
    // Object 10 does hold 0x8007, but the argument is widened to 0xFFFF8007 and the stored half is
    // not, so they never compare equal.
    EXPECT_EQ(run(COUNT_TYPE_OBJECTS, {0x8007, 1}), 0u);  // sign-extended type
    EXPECT_EQ(run(COUNT_TYPE_OBJECTS, {7, 0}), 0u);
}

TEST_F(ObjectCleanupTest, SmallRoutines)
{
    // The last row is 2^31 apart, so the wrapped result 0x80000000 is negative if read as signed.
    for (const auto& [a0, a1, v0] : {std::tuple{3u, 10u, 7u}, {10u, 3u, 7u}, {0xFFFFFFFBu, 0xFFFFFFFBu, 0u},
                                     {0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u}}) {
        EXPECT_EQ(run(ABS_DIFFERENCE, {a0, a1}), v0) << a0 << " " << a1;
    }
    // A counter behind the stamp is not clamped: 99 - 100 wraps to 0xFFFFFFFF.
    for (const auto& [counter, stamp, v0] : {std::tuple{100u, 100u, 0u}, {105u, 100u, 5u}, {99u, 100u, 0xFFFFFFFFu}}) {
        poke(FRAME_COUNTER, counter);
        poke(FRAME_STAMP, stamp);
        EXPECT_EQ(run(FRAMES_SINCE_STAMP), v0);
    }
    // The stamp takes the counter; right after it, no frames have passed.
    poke(FRAME_COUNTER, 0x1234);
    snapshot_ram();
    run(STAMP_FRAME);
    EXPECT_EQ(peek(FRAME_STAMP), 0x1234u);
    expect_only_changed({{FRAME_STAMP, 4}});
    EXPECT_EQ(run(FRAMES_SINCE_STAMP), 0u);
    ctx.gpr[psx::V0] = 0x77;
    snapshot_ram();
    EXPECT_EQ(run(EMPTY_TABLE_STEP, {0x800913C8}), 0x77u);
    expect_only_changed({});
    // The cleared byte at +0x13B is the top byte of this little-endian word, so all ones become
    // 0x00FFFFFF.
    poke(record_of(0) + 0x138, 0xFFFFFFFF);
    poke(record_of(1) + 0x138, 0xFFFFFFFF);
    snapshot_ram();
    run(CLEAR_RECORD_BYTES);
    EXPECT_EQ(peek(record_of(0) + 0x138), 0x00FFFFFFu);
    EXPECT_EQ(peek(record_of(1) + 0x138), 0x00FFFFFFu);
    expect_only_changed({{record_of(0) + 0x13B, 1}, {record_of(1) + 0x13B, 1}});
}

class BodyExtentTest : public ReactionTest {};

TEST_F(BodyExtentTest, FacingPicksWhichExtentByteGoesWhichWay)
{
    constexpr uint32_t BOX = 0x800B0000;
    struct Case {
        uint32_t facing, front, back;
        uint32_t left, right;
    } cases[] = {
        {0x2000, 20, 12, 0xF400, 0x11400}, {0x8000, 20, 12, 0xEC00, 0x10C00},
        {0x0000, 20, 12, 0xEC00, 0x10C00}, {0x2001, 20, 12, 0xEC00, 0x10C00},
        {0x2000, 0xFF, 0, 0x10000, 0x1FF00},
    };
    // Extents are unsigned pixels scaled by 256 around the centre 0x10000. Facing 0x2000 puts
    // front 20 on the right (0x10000 + 0x1400 = 0x11400) and back 12 on the left (0x10000 - 0xC00
    // = 0xF400). Any other facing swaps them, and 0x2001 shows that the facing is compared whole,
    // not by bit.
    for (const Case& c : cases) {
        for (uint32_t side : {0u, 1u}) {
            poke_half(object_of(side) + 8, c.facing);
            poke(object_of(side) + 0x10, 0x10000);
            poke_byte(record_of(side) + 0x38, c.front);
            poke_byte(record_of(side) + 0x39, c.back);
            // Words 1 and 3 of the box are filled as well, because the routine must write only
            // words 0 and 2.
            poke_words(BOX, {1, 2, 3, 4});
            snapshot_ram();
            run(BODY_EXTENT, {BOX, side});
            EXPECT_EQ(peek(BOX), c.left) << std::hex << c.facing;
            EXPECT_EQ(peek(BOX + 8), c.right) << std::hex << c.facing;
            expect_only_changed({{BOX, 4}, {BOX + 8, 4}});
        }
    }
}

TEST_F(BodyExtentTest, DelayCountStepsOutsideFreezesAndSetsTheContactBit)
{
    struct Case {
        uint32_t count, frozen, count_after;
        bool bit, calls_freeze;
    } cases[] = {
        {0, 0, 0, false, false}, {1, 0, 0, true, true},       {1, 1, 1, false, true},
        {0xFFFF, 0, 0, true, true}, {0xFFFF, 1, 0, true, true}, {5, 0, 4, false, true},
    };
    // A zero count does nothing and never asks about the freeze. A positive count drops by one
    // unless frozen and sets the bit on reaching 0. 0xFFFF is -1 as a signed half: it goes to 0
    // and sets the bit even when frozen.
    for (const Case& c : cases) {
        for (uint32_t side : {0u, 1u}) {
            calls.clear();
            stub_result(FREEZE_RUNS, c.frozen);
            poke_half(record_of(side) + 0x2C8, c.count);
            // Bit 0 starts clear among set bits, so 0x0F0F proves that the contact bit is ORed in
            // and the rest is kept.
            poke_half(entry_of(side) + 0x4A, 0x0F0E);
            poke_half(entry_of(1 - side) + 0x4A, 0);
            run(DELAY_COUNT_STEP, {record_of(side), side});
            EXPECT_EQ(peek_half(record_of(side) + 0x2C8), c.count_after) << c.count << " " << c.frozen;
            EXPECT_EQ(peek_half(entry_of(side) + 0x4A), c.bit ? 0x0F0Fu : 0x0F0Eu) << c.count;
            EXPECT_EQ(peek_half(entry_of(1 - side) + 0x4A), 0u);
            EXPECT_EQ(count(FREEZE_RUNS), c.calls_freeze ? 1u : 0u);
        }
    }
    // A count of 5: four calls leave the bit, the fifth sets it.
    stub_result(FREEZE_RUNS, 0);
    poke_half(record_of(0) + 0x2C8, 5);
    poke_half(entry_of(0) + 0x4A, 0);
    for (uint32_t i = 1; i <= 5; ++i) {
        run(DELAY_COUNT_STEP, {record_of(0), 0});
        EXPECT_EQ(peek_half(entry_of(0) + 0x4A), i == 5 ? 1u : 0u) << i;
    }
}

} // namespace
