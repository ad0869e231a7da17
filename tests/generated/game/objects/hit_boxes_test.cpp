/*
 * Checks how a record's source boxes become an object's hit boxes, and how two hit boxes are
 * compared for overlap. The fixture links a table word, a frame array and a box list in emulated
 * memory. A build test fills the list with plant(), runs the routine through build() and reads the
 * stored result back, mostly with box(). The list must be planted before the build, because the
 * routine reads it from memory. The overlap test works on two scratch boxes and needs no object.
 */
#include "objects_test.h"

namespace {

using namespace objects_test;

constexpr uint32_t RECORD = 5;
constexpr uint32_t FRAMES = 0x80100000;  // the record's per-frame array
constexpr uint32_t LIST = 0x80100100;    // frame 2's box list
constexpr uint32_t OBJ = 0x80089228;     // object 2

// An expected result in stored form, two corners and a kind, whereas the source form planted below
// is one corner and a size.
struct Box {
    int16_t x0, y0, x1, y1;
    uint16_t kind;
    bool operator==(const Box&) const = default;
};

class HitBoxesTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        // The stub answers with bit 0 of its argument, so an even flags value gives plain boxes
        // and an odd one mirrored boxes.
        stub(FLAG_BIT_0, {[](CPUState& c) { c.gpr[psx::V0] = c.gpr[psx::A0] & 1; }, {}, {}, false});
        // The look-up has two steps: table word 5 points to the frame array, and word 2 of that
        // array points to the box list.
        poke(BOX_LISTS + 4 * RECORD, FRAMES);
        poke(FRAMES + 4 * 2, LIST);
    }
    // Source boxes: x, y, width, height, kind.
    void plant(std::initializer_list<std::array<int, 5>> boxes)
    {
        // A count word comes first, followed by 8 bytes per box. Width and height get one byte
        // each, so planted sizes must stay within 0 to 255.
        poke(LIST, static_cast<uint32_t>(boxes.size()));
        uint32_t at = LIST + 4;
        for (const auto& b : boxes) {
            poke_half(at, static_cast<uint16_t>(b[0]));
            poke_half(at + 2, static_cast<uint16_t>(b[1]));
            poke_byte(at + 4, static_cast<uint32_t>(b[2]));
            poke_byte(at + 5, static_cast<uint32_t>(b[3]));
            poke_half(at + 6, static_cast<uint32_t>(b[4]));
            at += 8;
        }
    }
    // The build as the script driver calls it, from the object's fields.
    Outcome build(int32_t x, int32_t y, uint32_t flags, uint32_t record = RECORD)
    {
        // Positions carry 8 fraction bits: 0x6400 is 25600, and 25600 / 256 = 100.
        poke(OBJ + OBJ_X, static_cast<uint32_t>(x));
        poke(OBJ + OBJ_Y, static_cast<uint32_t>(y));
        ctx.gpr[psx::A0] = OBJ + OBJ_X;
        ctx.gpr[psx::A1] = record;
        ctx.gpr[psx::A2] = OBJ + OBJ_BOX_COUNT;
        ctx.gpr[psx::A3] = flags;
        ctx.gpr[psx::SP] = STACK - 24;
        // The fifth and sixth arguments lie at sp+16 and sp+20, above the 16 bytes set aside for
        // a0 to a3. They are the output address and the frame number, 2, which must match the list
        // set up in the fixture.
        poke(STACK - 24 + 16, OBJ + OBJ_BOXES);
        poke(STACK - 24 + 20, 2);
        return call(BUILD_BOXES);
    }
    static Box box(uint32_t k)
    {
        const uint32_t b = OBJ + OBJ_BOXES + HIT_BOX_BYTES * k;
        // The casts restore the sign, so that a stored 0xFFFF compares equal to an expected edge
        // of -1.
        return {static_cast<int16_t>(peek_half(b)), static_cast<int16_t>(peek_half(b + 2)),
                static_cast<int16_t>(peek_half(b + 4)), static_cast<int16_t>(peek_half(b + 6)),
                static_cast<uint16_t>(peek_half(b + 8))};
    }
    uint32_t overlap(const Box& a, const Box& b)
    {
        // The two scratch boxes are 16 bytes apart and fill 8 bytes each. The kind is not written,
        // as the cases depend on edges alone.
        const uint32_t A = 0x80100400, B = 0x80100410;
        for (auto [at, x] : {std::pair{A, a}, std::pair{B, b}}) {
            poke_half(at, static_cast<uint16_t>(x.x0));
            poke_half(at + 2, static_cast<uint16_t>(x.y0));
            poke_half(at + 4, static_cast<uint16_t>(x.x1));
            poke_half(at + 6, static_cast<uint16_t>(x.y1));
        }
        return run(BOXES_OVERLAP, A, B);
    }
};

TEST_F(HitBoxesTest, PlainAndMirroredBoxes)
{
    plant({{5, -40, 20, 30, 2}, {-3, 0, 0, 0, 7}});
    ASSERT_EQ(build(0x6400, 0x3200, 0x10), Outcome::RETURNED);
    EXPECT_EQ(peek(OBJ + OBJ_BOX_COUNT), 2u);
    // With the object at (100, 50), x runs from 100 + 5 = 105 to 105 + 20 = 125, and y from 50 -
    // 40 = 10 to 10 + 30 = 40.
    EXPECT_EQ(box(0), (Box{105, 10, 125, 40, 2}));
    EXPECT_EQ(box(1), (Box{97, 50, 97, 50, 7}));  // width 0 is accepted
    EXPECT_EQ(count(FLAG_BIT_0), 2u);              // asked anew for every box
    EXPECT_EQ(calls_to(FLAG_BIT_0)[0].a[0], 0x10u);
    ASSERT_EQ(build(0x6400, 0x3200, 0x10001), Outcome::RETURNED);  // low half 1: mirrored
    // Mirroring subtracts the x offset: the right edge is 100 - 5 = 95 and the left edge 95 - 20 =
    // 75. The y edges stay as they were.
    EXPECT_EQ(box(0), (Box{75, 10, 95, 40, 2}));
    EXPECT_EQ(box(1), (Box{103, 50, 103, 50, 7}));
    EXPECT_EQ(ctx.gpr[psx::SP], STACK - 24);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

TEST_F(HitBoxesTest, PositionsRoundTowardZero)
{
    plant({{0, 0, 1, 1, 0}});
    ASSERT_EQ(build(-0x80, -0x180, 0), Outcome::RETURNED);
    // -128 / 256 gives 0 and -384 / 256 gives -1. An arithmetic shift would round down to -1 and
    // -2 instead.
    EXPECT_EQ(box(0), (Box{0, -1, 1, 0, 0}));
}

TEST_F(HitBoxesTest, ACountOfZeroLeavesTheBoxes)
{
    plant({});
    // Nonzero starting values show that the count is overwritten with 0 while the first box word
    // keeps its content.
    poke(OBJ + OBJ_BOXES, 0x12345678);
    poke(OBJ + OBJ_BOX_COUNT, 4);
    ASSERT_EQ(build(0, 0, 0), Outcome::RETURNED);
    EXPECT_EQ(peek(OBJ + OBJ_BOX_COUNT), 0u);
    EXPECT_EQ(peek(OBJ + OBJ_BOXES), 0x12345678u);
}

TEST_F(HitBoxesTest, TheIndexIsTheSignedLowHalf)
{
    plant({{1, 1, 1, 1, 1}});
    ASSERT_EQ(build(0, 0, 0, 0xABCD0000 | RECORD), Outcome::RETURNED);
    EXPECT_EQ(box(0), (Box{1, 1, 2, 2, 1}));
}

TEST_F(HitBoxesTest, EdgesThatWrapPast32767StopTheGame)
{
    struct Case {
        int x, y;
        uint32_t message;  // 0: accepted
    };
    const Case cases[] = {
        {32757, 0, 0},
        {32760, 0, MSG_BOX_X_WRAP},
        {0, 32760, MSG_BOX_Y_WRAP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // The call log runs on across cases, so it is emptied here to make the fatal screen counts
        // below belong to one case.
        calls.clear();
        plant({{c.x, c.y, 10, 10, 0}});
        const Outcome o = build(0, 0, 0);
        if (c.message == 0) {
            EXPECT_EQ(o, Outcome::RETURNED);
            // 32757 + 10 = 32767 is the largest edge that fits a signed half.
            EXPECT_EQ(box(0).x1, 32767);
            EXPECT_EQ(count(FATAL_SCREEN), 0u);
        } else {
            EXPECT_EQ(o, Outcome::ESCAPED);
            ASSERT_EQ(count(FATAL_SCREEN), 1u);
            EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[0], c.message);
            EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[1], 0u);
            EXPECT_EQ(peek(OBJ + OBJ_BOX_COUNT), 1u);  // stored before the stop
        }
    }
    // The last case leaves its wrapped edge in memory: 32760 + 10 = 32770, which reads as 32770 -
    // 65536 = -32766.
    EXPECT_EQ(box(0).y1, -32766);
}

TEST_F(HitBoxesTest, AReturningFatalScreenGoesOnWithTheNextTest)
{
    // An empty stub returns to the caller instead of escaping, so box 0 reports both its x and its
    // y edge and box 1 is still built.
    stub(FATAL_SCREEN, {});
    plant({{32760, 32760, 10, 10, 0}, {0, 0, 1, 1, 3}});
    ASSERT_EQ(build(0, 0, 0), Outcome::RETURNED);
    ASSERT_EQ(count(FATAL_SCREEN), 2u);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[0], MSG_BOX_X_WRAP);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[1].a[0], MSG_BOX_Y_WRAP);
    EXPECT_EQ(box(1), (Box{0, 0, 1, 1, 3}));
}

TEST_F(HitBoxesTest, OverlapIsStrict)
{
    struct Case {
        Box a, b;
        uint32_t result;
    };
    // Shared edges do not count, so 10 against 10 gives 0 and 9 against 10 gives 1. A box of width
    // 0 overlaps when it lies strictly inside the other, but not when it meets an identical one,
    // since 5 < 5 fails.
    const Case cases[] = {
        {{0, 0, 10, 10, 0}, {10, 0, 20, 10, 0}, 0},
        {{0, 0, 10, 10, 0}, {9, 0, 20, 10, 0}, 1},
        {{5, 0, 5, 10, 0}, {0, 0, 10, 10, 0}, 1},
        {{5, 0, 5, 10, 0}, {5, 0, 5, 10, 0}, 0},
        {{-20, 0, -10, 10, 0}, {-15, 5, 0, 6, 0}, 1},
        {{0, 0, 10, 10, 0}, {0, 10, 10, 20, 0}, 0},
        {{0, 11, 10, 20, 0}, {0, 0, 10, 10, 0}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(overlap(c.a, c.b), c.result);
        // Swapping the operands must give the same answer.
        EXPECT_EQ(overlap(c.b, c.a), c.result);
    }
}

} // namespace
