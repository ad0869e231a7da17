/*
 * Tests the routines that gather the coordinates of overlapping boxes from two objects and reduce
 * them to one point. A collector checks the objects' enable bits, runs the pair test on boxes of
 * the wanted kinds and puts both edges of each collected box into an X and a Y array in the
 * scratchpad. The arrays are sorted, their medians become the output point, and the number of
 * halves per array is returned. The sort and the median step are also run alone on an array in
 * RAM.
 */
#include "match_test.h"

#include "core/core.h"

#include <algorithm>
#include <vector>

namespace {

using namespace match_test;

// The Y array starts 0x48 bytes after the X array, which leaves 36 halves for X, the two edges of
// 18 boxes.
constexpr uint32_t SCRATCH_X = 0x1F800000, SCRATCH_Y = 0x1F800048;
constexpr uint32_t FIRST = OBJECTS + OBJECT_SIZE * 10, SECOND = OBJECTS + OBJECT_SIZE * 11;
constexpr uint32_t OUT_X = 0x80100000, OUT_Y = 0x80100010, ARRAY = 0x80100100;
constexpr uint32_t PAIR_TEST = 0x80026690;
constexpr uint32_t COLLECT_HITS = 0x800318F0, COLLECT_BODIES = 0x80031B14, COLLECT_KIND = 0x80031D38;
constexpr uint32_t SORT = 0x8003175C, MEDIAN = 0x80031834;

struct Box {
    int16_t x0, y0, x1, y1;
    uint16_t kind;
};

class BoxOverlapTest : public MatchTest {
protected:
    void SetUp() override
    {
        MatchTest::SetUp();
        // The pair test as its owner gives it: strict overlap of two boxes.
        stub(PAIR_TEST, {[](CPUState& c) {
                             auto h = [](uint32_t a) { return static_cast<int16_t>(peek_half(a)); };
                             const uint32_t a = c.gpr[psx::A0], b = c.gpr[psx::A1];
                             c.gpr[psx::V0] = h(a) < h(b + 4) && h(b) < h(a + 4) && h(a + 2) < h(b + 6) && h(b + 2) < h(a + 6);
                         },
                         {}, {}, false});
        poke(STACK + 0x10, OUT_Y);  // the y word of the kind collector, a stack argument
    }
    // Writes the enable bits at +0x6C, the box count at +0x70 and the 10-byte boxes from +0x74. A
    // negative count argument means the length of the list, so a test that wants a negative count
    // in memory has to poke it afterwards.
    static void object(uint32_t at, uint32_t enable, std::initializer_list<Box> boxes, int32_t count = -1)
    {
        poke(at + 0x6C, enable);
        poke(at + 0x70, count >= 0 ? static_cast<uint32_t>(count) : static_cast<uint32_t>(boxes.size()));
        uint32_t p = at + 0x74;
        for (const Box& b : boxes) {
            poke_half(p, static_cast<uint16_t>(b.x0));
            poke_half(p + 2, static_cast<uint16_t>(b.y0));
            poke_half(p + 4, static_cast<uint16_t>(b.x1));
            poke_half(p + 6, static_cast<uint16_t>(b.y1));
            poke_half(p + 8, b.kind);
            p += 10;
        }
    }
    // Halves in RAM or in the scratchpad.
    static uint8_t* host(uint32_t at)
    {
        // The mask drops the segment bits and the offset within 1 KB, so a scratchpad address
        // matches in whichever segment it is given. A null result sends the caller to the RAM
        // accessors.
        return (at & 0x1FFFFC00) == 0x1F800000 ? memory_get_scratchpad_ptr() + (at & 0x3FF) : nullptr;
    }
    static int16_t half(uint32_t at)
    {
        if (uint8_t* p = host(at))
            return static_cast<int16_t>(p[0] | p[1] << 8);
        return static_cast<int16_t>(peek_half(at));
    }
    static std::vector<int16_t> halves(uint32_t at, uint32_t n)
    {
        std::vector<int16_t> v;
        for (uint32_t i = 0; i < n; ++i)
            v.push_back(half(at + 2 * i));
        return v;
    }
    static void plant(uint32_t at, std::initializer_list<int16_t> values)
    {
        for (int16_t v : values) {
            if (uint8_t* p = host(at)) {
                p[0] = static_cast<uint8_t>(v);
                // The value goes through uint16_t first so that the shift works on the bit pattern
                // of a negative number.
                p[1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
            } else {
                poke_half(at, static_cast<uint16_t>(v));
            }
            at += 2;
        }
    }
    // For the kind collector a2 is the kind and a3 the X output; its Y output is the stack
    // argument set up by the fixture.
    uint32_t collect(uint32_t entry, uint32_t a2 = OUT_X, uint32_t a3 = OUT_Y)
    {
        return run(entry, {FIRST, SECOND, a2, a3});
    }
};

TEST_F(BoxOverlapTest, MedianStep)
{
    // The median is the lower middle half plus half the difference to the upper one: 20 + 10 / 2 =
    // 25 in the first row. In the wrapping row the difference 60000 becomes -5536, and -30000 -
    // 2768 = -32768. The result is sign-extended to 32 bits.
    struct Case {
        std::vector<int16_t> in;
        uint32_t count, v0;
        std::vector<int16_t> sorted;
    } cases[] = {
        {{10, 30, 20, 40}, 4, 25, {10, 20, 30, 40}},
        {{10, 11}, 2, 10, {10, 11}},
        {{-7, 4}, 2, 0xFFFFFFFEu, {-7, 4}},            // -7 + 11 / 2 = -2
        {{5, -3, 9}, 1, 1, {5, -3, 9}},                // nothing moves; m = 1: 5 + (-8) / 2
        {{-30000, 30000}, 2, 0xFFFF8000u, {-30000, 30000}},  // the difference wraps at 16 bits
        {{3, 3, 1, 1, 2, 2}, 6, 2, {1, 1, 2, 2, 3, 3}},
    };
    for (const Case& c : cases) {
        plant(ARRAY, {});
        for (size_t i = 0; i < c.in.size(); ++i)
            poke_half(ARRAY + 2 * i, static_cast<uint16_t>(c.in[i]));
        EXPECT_EQ(run(MEDIAN, {c.count, ARRAY}), c.v0) << c.in[0];
        EXPECT_EQ(halves(ARRAY, static_cast<uint32_t>(c.sorted.size())), c.sorted);
    }
}

TEST_F(BoxOverlapTest, SortOnlyTwin)
{
    plant(ARRAY, {9, -1, 4, 4, -8, 0});
    snapshot_ram();
    run(SORT, {6, ARRAY});
    EXPECT_EQ(halves(ARRAY, 6), (std::vector<int16_t>{-8, -1, 0, 4, 4, 9}));
    // The stack is not in the list, so the sort has to work without saving anything to memory.
    expect_only_changed({{ARRAY, 12}});
    // The count is signed: 0, 1 and -1 all leave the unsorted pair as it is.
    for (uint32_t count : {0u, 1u, 0xFFFFFFFFu}) {
        plant(ARRAY, {9, -1});
        run(SORT, {count, ARRAY});
        EXPECT_EQ(halves(ARRAY, 2), (std::vector<int16_t>{9, -1}));
    }
}

TEST_F(BoxOverlapTest, FirstBoxEntersOnceBeforeItsFirstPartner)
{
    object(FIRST, 3, {{0, 0, 100, 100, 0}});
    object(SECOND, 4, {{10, 20, 30, 40, 2}, {200, 0, 300, 10, 2}, {50, 60, 70, 80, 2}, {0, 0, 100, 100, 0}});
    // Three boxes are collected, the first object's and two partners, with two halves each per
    // axis. The box at x 200 is tested but does not overlap.
    EXPECT_EQ(collect(COLLECT_HITS), 6u);
    EXPECT_EQ(halves(SCRATCH_X, 6), (std::vector<int16_t>{0, 10, 30, 50, 70, 100}));
    EXPECT_EQ(halves(SCRATCH_Y, 6), (std::vector<int16_t>{0, 20, 40, 60, 80, 100}));
    EXPECT_EQ(peek(OUT_X), 40u);  // 30 + 20 / 2
    EXPECT_EQ(peek(OUT_Y), 50u);
    EXPECT_EQ(count(PAIR_TEST), 3u);  // kinds other than 2 are not tested
}

TEST_F(BoxOverlapTest, TwoFirstBoxesPutTheSharedPartnerInTwice)
{
    object(FIRST, 3, {{0, 0, 10, 10, 0}, {5, 5, 20, 20, 0}, {8, 8, 9, 9, 4}});
    object(SECOND, 4, {{6, 6, 12, 12, 2}, {10, 0, 11, 1, 2}});  // the second only shares an edge
    // Each first box brings itself and its partner, so four boxes give 8 halves. The kind 4 box
    // adds nothing, although it lies inside the partner.
    EXPECT_EQ(collect(COLLECT_HITS), 8u);
    std::vector<int16_t> x = halves(SCRATCH_X, 8);
    EXPECT_EQ(std::count(x.begin(), x.end(), 6), 2);
    EXPECT_EQ(std::count(x.begin(), x.end(), 12), 2);
}

TEST_F(BoxOverlapTest, FailedGatesWriteNothing)
{
    // The hit and body collectors need bits 0 and 1 of the first object; bodies also need bit 1 of
    // the second, which 5 lacks. The kind collector needs bit 0 of the first, which 6 lacks. A
    // closed gate returns 0 before the output words are touched.
    struct Case {
        uint32_t entry, first, second;
    } cases[] = {
        {COLLECT_HITS, 2, 7},  {COLLECT_HITS, 1, 7},   {COLLECT_BODIES, 2, 7}, {COLLECT_BODIES, 1, 7},
        {COLLECT_BODIES, 3, 5}, {COLLECT_KIND, 6, 7},
    };
    for (const Case& c : cases) {
        object(FIRST, c.first, {{0, 0, 10, 10, 0}, {0, 0, 10, 10, 4}});
        object(SECOND, c.second, {{0, 0, 10, 10, 0}, {0, 0, 10, 10, 2}});
        snapshot_ram();
        EXPECT_EQ(collect(c.entry, c.entry == COLLECT_KIND ? 0 : OUT_X, OUT_X), 0u) << std::hex << c.entry;
        expect_only_changed({{STACK - 0x40, 0x40}});
    }
}

TEST_F(BoxOverlapTest, NoPairStillWritesTheMediansOfStaleHalves)
{
    // With nothing collected the median step still reads the first two halves of each array: 100 +
    // 200 / 2 = 200 and -50 + 40 / 2 = -30. The output point therefore has a meaning only when the
    // returned count is not 0.
    plant(SCRATCH_X, {100, 300});
    plant(SCRATCH_Y, {-50, -10});
    // The second object's bit 2 clear: the gate passes, nothing is collected.
    object(FIRST, 3, {{0, 0, 10, 10, 0}});
    object(SECOND, 3, {{0, 0, 10, 10, 2}});
    EXPECT_EQ(collect(COLLECT_HITS), 0u);
    EXPECT_EQ(peek(OUT_X), 200u);
    EXPECT_EQ(peek(OUT_Y), static_cast<uint32_t>(-30));
    // A negative count: no boxes.
    object(SECOND, 7, {{0, 0, 10, 10, 2}});
    // The word is -5, so the box loop must compare it as signed; read as unsigned it would run far
    // past the object.
    poke(SECOND + 0x70, 0xFFFFFFFB);
    EXPECT_EQ(collect(COLLECT_HITS), 0u);
    EXPECT_EQ(count(PAIR_TEST), 0u);
}

TEST_F(BoxOverlapTest, BodiesCollectKindZeroOfBoth)
{
    object(FIRST, 3, {{0, 0, 10, 10, 0}, {0, 0, 10, 10, 2}});
    object(SECOND, 2, {{5, 5, 15, 15, 0}, {0, 0, 10, 10, 2}});
    EXPECT_EQ(collect(COLLECT_BODIES), 4u);
    EXPECT_EQ(peek(OUT_X), 7u);  // 5 + 5 / 2 of 0, 5, 10, 15
    // One test for four possible pairs: the kind 2 boxes are passed over in both objects.
    EXPECT_EQ(count(PAIR_TEST), 1u);
}

TEST_F(BoxOverlapTest, KindCollectorComparesTheWholeRegister)
{
    // The first two rows give the box the same kind half, 0xFFFF, and differ just in the register.
    // The first object's two boxes have equal coordinates, so n = 4 also shows that one of them
    // was left out; both together would give 8.
    struct Case {
        uint32_t first, second, kind, n;
    } cases[] = {
        {1, 0, 0xFFFF, 4},      {1, 0, 0xFFFFFFFF, 0},  // the half is zero-extended
        {1, 2, 0, 4},           {1, 0, 0, 0},           // kind 0 needs the second object's bit 1
    };
    for (const Case& c : cases) {
        object(FIRST, c.first, {{0, 0, 10, 10, 4}, {0, 0, 10, 10, 0}});
        object(SECOND, c.second, {{5, 5, 15, 15, static_cast<uint16_t>(c.kind)}});
        // Overwrites the 7 left by an earlier row, so a match below must have been written by this
        // run.
        poke(OUT_Y, 0xDEAD);
        EXPECT_EQ(collect(COLLECT_KIND, c.kind, OUT_X), c.n) << std::hex << c.kind << " " << c.second;
        if (c.n) {
            EXPECT_EQ(peek(OUT_X), 7u);
            EXPECT_EQ(peek(OUT_Y), 7u);  // through the stack argument
        }
    }
}

TEST_F(BoxOverlapTest, MoreThanEighteenBoxesRunIntoTheYArray)
{
    // Two first boxes, each overlapping nine partners: 20 boxes, 40 halves per array.
    object(FIRST, 3, {{0, 0, 100, 100, 0}, {0, 0, 100, 100, 0}});
    object(SECOND, 4,
           {{1, 1, 2, 2, 2}, {1, 1, 2, 2, 2}, {1, 1, 2, 2, 2}, {1, 1, 2, 2, 2}, {1, 1, 2, 2, 2}, {1, 1, 2, 2, 2},
            {1, 1, 2, 2, 2}, {1, 1, 2, 2, 2}, {1, 1, 2, 2, 2}});
    // The markers sit directly behind the Y array's 36 halves. 0x777 is not a coordinate of any
    // box here, so a write over them shows.
    plant(SCRATCH_Y + 0x48, {0x777, 0x777, 0x777, 0x777});
    EXPECT_EQ(collect(COLLECT_HITS), 40u);
    // The Y array's halves 36-39 were written past its 36-half room.
    EXPECT_NE(halves(SCRATCH_Y + 0x48, 4), (std::vector<int16_t>{0x777, 0x777, 0x777, 0x777}));
}

} // namespace
