/*
 * Tests small query routines about the two side objects, their records and their frames: distance
 * classes, a body edge in pixels, and several flag tests. Each table row holds the inputs, poked
 * into memory or passed as arguments, beside the expected answer. Helpers called by the routines
 * are stubbed with chosen answers, which lets the tests check which helpers ran, in what order and
 * with what arguments. STATE_TEST also updates a side's record, so its test compares memory as
 * well as the result.
 */
#include "effects_rig.h"

namespace {

using namespace effects_rig;

constexpr uint32_t OBJECT_0 = 0x80089030, OBJECT_1 = 0x8008912C;
constexpr uint32_t RECORD_0 = 0x8007C8B8;

class SideTestsTest : public EffectsTest {
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        stub(TO_PIXELS, {[](CPUState& c) {
                             const int32_t v = static_cast<int32_t>(c.gpr[psx::A0]);
                             // Shifts the magnitude so that the result is cut toward zero: -0x180
                             // gives -1, where a plain arithmetic shift would give -2. The edge
                             // cases with negative x rely on this.
                             c.gpr[psx::V0] = static_cast<uint32_t>(v >= 0 ? v >> 8 : -((-v) >> 8));
                         },
                         {},
                         {},
                         false});
    }
};

struct ClassCase {
    int32_t x0, x1, near, far;
    uint32_t result;
};

class DistanceClassTest : public SideTestsTest, public ::testing::WithParamInterface<ClassCase> {};

TEST_P(DistanceClassTest, ClassAgainstTwoThresholds)
{
    const ClassCase c = GetParam();
    poke(OBJECT_0 + 0x10, static_cast<uint32_t>(c.x0));
    poke(OBJECT_1 + 0x10, static_cast<uint32_t>(c.x1));
    snapshot_ram();
    // The first two arguments are junk on purpose: the distance must come from the x positions in
    // the two objects, not from registers.
    EXPECT_EQ(run(DISTANCE_CLASS, {0xDEAD, 0xBEEF, static_cast<uint32_t>(c.near), static_cast<uint32_t>(c.far)}),
              c.result);
    // With no range listed, the routine may not write anywhere, not even to a stack frame.
    expect_only_changed({});
}

// The distance is |x0 - x1|, and a threshold is reached at equality: 0x2000 against far 0x2000
// gives 2, 0x1000 against near 0x1000 gives 1. Two rows have near above far to pin the order of
// tests. With near 0x3000 and far 0x2000, a distance of 0x2800 gives 2; testing near first would
// give 0.
INSTANTIATE_TEST_SUITE_P(Cases, DistanceClassTest,
                         ::testing::Values(ClassCase{0x10000, 0x12000, 0x1000, 0x3000, 1},
                                           ClassCase{0x10000, 0x12000, 0x1000, 0x2000, 2},
                                           ClassCase{0x12000, 0x10000, 0x1000, 0x3000, 1},
                                           ClassCase{0x10000, 0x10800, 0x1000, 0x3000, 0},
                                           ClassCase{0x10000, 0x11000, 0x1000, 0x3000, 1},
                                           ClassCase{0x10000, 0x11000, 0x3000, 0x2000, 0},
                                           ClassCase{0x10000, 0x12800, 0x3000, 0x2000, 2},
                                           ClassCase{-0x100, 0x100, 0x200, 0x300, 1}));

struct BitsCase {
    int32_t d;
    uint32_t result;
};

class DistanceBitsTest : public SideTestsTest, public ::testing::WithParamInterface<BitsCase> {};

TEST_P(DistanceBitsTest, OneTwoOrFour)
{
    // The larger threshold comes before the smaller here, the reverse of DISTANCE_CLASS.
    EXPECT_EQ(run(DISTANCE_BITS, {static_cast<uint32_t>(GetParam().d), 0x5555, 0x3000, 0x1000}), GetParam().result);
}

// Equality stays in the lower band, unlike in DISTANCE_CLASS: 0x1000 gives 1 and 0x1001 gives 2.
// The comparison is signed, since -5 taken as unsigned would give 4.
INSTANTIATE_TEST_SUITE_P(Cases, DistanceBitsTest,
                         ::testing::Values(BitsCase{0x1000, 1}, BitsCase{0x1001, 2}, BitsCase{0x3000, 2},
                                           BitsCase{0x3001, 4}, BitsCase{-5, 1}, BitsCase{0x7FFFFFFF, 4}));

struct EdgeCase {
    int32_t x;
    uint32_t facing, direction;
    int32_t result;
};

class BodyEdgeTest : public SideTestsTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(BodyEdgeTest, EdgeByFacingAndDirection)
{
    const EdgeCase c = GetParam();
    poke(OBJECT_0 + 0x10, static_cast<uint32_t>(c.x));
    poke_half(OBJECT_0 + 8, c.facing);
    poke_half(RECORD_0 + 0x138, c.direction);
    poke_byte(RECORD_0 + 0x38, 20);
    poke_byte(RECORD_0 + 0x39, 12);
    // s0 and s1 belong to the caller under the MIPS calling convention, so the marker values must
    // come back unchanged.
    ctx.gpr[psx::S0] = 0x51;
    ctx.gpr[psx::S1] = 0x52;
    EXPECT_EQ(static_cast<int32_t>(run(BODY_EDGE, {OBJECT_0, RECORD_0})), c.result);
    EXPECT_EQ(ctx.gpr[psx::S0], 0x51u);
    EXPECT_EQ(ctx.gpr[psx::S1], 0x52u);
    EXPECT_EQ(calls_to(TO_PIXELS)[0].a[0], static_cast<uint32_t>(c.x));
}

// The byte at 0x38 is used when facing and direction agree in bit 0x8000, the byte at 0x39 when
// they differ, and direction gives the sign. For x 0x4880, or 72 pixels, facing 0x2000 with
// direction 0x8000 gives 72 - 12 = 60. The last row has unequal halves that agree in that bit, so
// comparing them whole would be wrong.
INSTANTIATE_TEST_SUITE_P(Cases, BodyEdgeTest,
                         ::testing::Values(EdgeCase{0x4880, 0x2000, 0x2000, 92}, EdgeCase{0x4880, 0x2000, 0x8000, 60},
                                           EdgeCase{0x4880, 0x8000, 0x8000, 52}, EdgeCase{0x4880, 0x8000, 0x2000, 84},
                                           EdgeCase{-0x180, 0x2000, 0x2000, 19}, EdgeCase{-0x180, 0x8000, 0x8000, -21},
                                           EdgeCase{0x4880, 0x0001, 0x0000, 92}));

struct OtherCase {
    uint32_t side, other;
};

class OtherFrameFlagTest : public SideTestsTest, public ::testing::WithParamInterface<OtherCase> {};

TEST_P(OtherFrameFlagTest, TestsTheOtherSidesFrame)
{
    // Each object gets its own frame address, so the helper's argument reveals which object was
    // read.
    poke(OBJECT_0 + 0x3C, 0x80095000);
    poke(OBJECT_1 + 0x3C, 0x80095100);
    // The helper answers with the raw bit, while the routine must turn it into 1.
    stub(FRAME_FLAG_2000, {{}, {0x2000}, {}, false});
    EXPECT_EQ(run(OTHER_FRAME_FLAG, {GetParam().side}), 1u);
    EXPECT_EQ(calls_to(FRAME_FLAG_2000)[0].a[0], GetParam().other);
    stub(FRAME_FLAG_2000, {{}, {0}, {}, false});
    EXPECT_EQ(run(OTHER_FRAME_FLAG, {GetParam().side}), 0u);
}

// Side 0 reads object 1, and the nonzero values tried all read object 0. Flipping the low bit
// would turn 2 into 3 and leave the pair of objects.
INSTANTIATE_TEST_SUITE_P(Sides, OtherFrameFlagTest,
                         ::testing::Values(OtherCase{0, 0x80095100}, OtherCase{1, 0x80095000},
                                           OtherCase{2, 0x80095000}, OtherCase{0xFFFFFFFF, 0x80095000}));

struct StateCase {
    uint32_t condition, flag, result;
};

class FrameAndFlagTest : public SideTestsTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(FrameAndFlagTest, ThreeWayAnswer)
{
    poke(OBJECT_1 + 0x3C, 0x80095100);
    stub(ATTRIBUTE_TEST, {{}, {GetParam().condition}, {}, false});
    stub(RECORD_FLAG_20, {{}, {GetParam().flag}, {}, false});
    EXPECT_EQ(run(FRAME_AND_FLAG, {0x77, OBJECT_1, RECORD_0}), GetParam().result);
    // Both helpers are expected in every case, even when the first answer already settles the
    // result.
    ASSERT_EQ(order(), (std::vector<uint32_t>{ATTRIBUTE_TEST, RECORD_FLAG_20}));
    EXPECT_EQ(calls[0].a[0], 0x80095100u);
    EXPECT_EQ(calls[0].a[1], 0x12u);
    EXPECT_EQ(calls[1].a[0], RECORD_0);
}

// A condition of exactly 1 gives 2 whatever the flag. Otherwise a set flag gives 0 and a clear one
// gives 1, and the row with condition 2 takes this second path.
INSTANTIATE_TEST_SUITE_P(Cases, FrameAndFlagTest,
                         ::testing::Values(StateCase{1, 0, 2}, StateCase{1, 1, 2}, StateCase{0, 1, 0},
                                           StateCase{0, 0, 1}, StateCase{2, 0, 1}));

struct MaskCase {
    uint32_t flag_2, flags_2_4, flag_1; // answers of the three flag tests
    uint32_t condition;                 // answer of side condition 0x2E
    uint32_t attribute, byte_in;
    uint32_t result, byte_out;
    // Tells whether the half at record + 0x36, preset to 0x1234, must end as 0.
    bool half_cleared;
    // How many of the three flag tests run; testing stops at the first that holds.
    uint32_t flag_calls;
};

class StateTestTest : public SideTestsTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(StateTestTest, MaskByFlagsAndTheStateByte)
{
    const MaskCase c = GetParam();
    for (uint32_t side : {0u, 1u}) {
        SCOPED_TRACE(side);
        const uint32_t record = RECORD_0 + 0x2D0 * side;
        const uint32_t side_object = side ? OBJECT_1 : OBJECT_0;
        constexpr uint32_t TESTED = 0x80089030 + 0xFC * 7, FRAME = 0x80095200;
        // The routine is given no side number, so it has to find the record through this byte of
        // the side object.
        poke_byte(side_object + 0x58, side);
        // The attribute is two steps away: the tested object points to its frame, and the frame's
        // first word holds the bits.
        poke(TESTED + 0x3C, FRAME);
        poke(FRAME, c.attribute);
        poke_byte(record + 0x147, c.byte_in);
        poke_half(record + 0x36, 0x1234);
        stub(RECORD_FLAG_2, {{}, {c.flag_2}, {}, false});
        stub(RECORD_FLAGS_2_4, {{}, {c.flags_2_4}, {}, false});
        stub(RECORD_FLAG_1, {{}, {c.flag_1}, {}, false});
        stub(SIDE_CONDITION, {{}, {c.condition}, {}, false});
        // Drops the calls made for side 0, which would otherwise stand ahead of side 1's in the
        // order check.
        calls.clear();
        snapshot_ram();
        ctx.gpr[psx::S3] = 0x53;
        EXPECT_EQ(run(STATE_TEST, {TESTED, side_object}), c.result);
        EXPECT_EQ(ctx.gpr[psx::S3], 0x53u);
        EXPECT_EQ(peek_byte(record + 0x147), c.byte_out);
        EXPECT_EQ(peek_half(record + 0x36), c.half_cleared ? 0u : 0x1234u);
        const std::vector<uint32_t> flags = {RECORD_FLAG_2, RECORD_FLAGS_2_4, RECORD_FLAG_1};
        // Expects the flag tests up to the first that holds, followed in every case by the side
        // condition.
        std::vector<uint32_t> want(flags.begin(), flags.begin() + c.flag_calls);
        want.push_back(SIDE_CONDITION);
        ASSERT_EQ(order(), want);
        for (uint32_t k = 0; k < c.flag_calls; ++k)
            EXPECT_EQ(calls[k].a[0], record);
        EXPECT_EQ(calls.back().a[0], side);
        EXPECT_EQ(calls.back().a[1], 0x2Eu);
        // The ranges are permissions, so rows that leave the record alone pass too; the exact
        // values are checked above.
        expect_only_changed({{record + 0x36, 2}, {record + 0x147, 1}, {STACK - 0x28, 0x28}});
    }
}

// The first flag that holds picks mask 0x400, 0x800 or 0x1000. A result of 1 needs that bit in the
// attribute, 0x20 in the byte, and 0x02 or 0x04 as well. In the fifth row the condition turns 0x20
// into 0x24, then 0x02 is added to make 0x26, the half is cleared and the result is 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, StateTestTest,
    ::testing::Values(
        // no flag holds: mask 0, result 0, bit 0x04 still set by the condition
        MaskCase{0, 0, 0, 1, 0xFFFFFFFF, 0x22, 0, 0x26, false, 3},
        // bit 0x02 already set: the half is kept
        MaskCase{1, 0, 0, 0, 0x400, 0x22, 1, 0x22, false, 1},
        // 0x04 and 0x20 with 0x02 clear: the half is cleared, 0x02 set
        MaskCase{1, 0, 0, 0, 0x400, 0x24, 1, 0x26, true, 1},
        // 0x20 clear: 0, nothing changes
        MaskCase{1, 0, 0, 0, 0x400, 0x06, 0, 0x06, false, 1},
        // neither 0x02 nor 0x04 until the condition sets 0x04
        MaskCase{0, 1, 0, 1, 0x800, 0x20, 1, 0x26, true, 2},
        MaskCase{0, 1, 0, 0, 0x800, 0x20, 0, 0x20, false, 2},
        MaskCase{0, 1, 0, 1, 0x400, 0x22, 0, 0x26, false, 2},
        MaskCase{0, 0, 1, 0, 0x1000, 0x22, 1, 0x22, false, 3},
        // the first test that holds chooses the mask
        MaskCase{1, 1, 1, 0, 0x1800, 0x22, 0, 0x22, false, 1},
        // only an answer of exactly 1 counts
        MaskCase{1, 0, 0, 2, 0x400, 0x20, 0, 0x20, false, 1}));

} // namespace
