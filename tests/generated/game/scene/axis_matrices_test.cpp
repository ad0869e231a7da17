#include "scene_rig.h"

#include <vector>

namespace {

using namespace scene_rig;

class AxisMatricesTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // Stand-ins: cosine 0x1000 - angle, sine angle + 7 (distinct values, signed low half in).
        stub(COSINE, {[](CPUState& c) { c.gpr[psx::V0] = 0x1000 - c.gpr[psx::A0]; }, {}, {}, false});
        stub(SINE, {[](CPUState& c) { c.gpr[psx::V0] = c.gpr[psx::A0] + 7; }, {}, {}, false});
    }
};

TEST_F(AxisMatricesTest, BuildersWriteTheirFiveElements)
{
    // The element indexes address a row-major 3x3 matrix of half-words. The two return addresses
    // pin the call sites inside the builder, and frame is the number of stack bytes it may touch.
    struct Case {
        uint32_t entry, matrix;
        int cos1, cos2, sine, negated, fixed;  // element indexes 3r + c
        uint32_t cos_ret, sin_ret, frame;
    } cases[] = {
        {BUILD_MATRIX_Z, 0x8008F120, 4, 0, 3, 1, 8, 0x80020E50, 0x80020E68, 24},
        {BUILD_MATRIX_X, 0x8008F140, 8, 4, 7, 5, 0, 0x80020EB0, 0x80020EC8, 32},
        {BUILD_MATRIX_Y, 0x8008F160, 8, 0, 2, 6, 4, 0x80020F10, 0x80020F28, 24},
    };
    for (const Case& c : cases) {
        // The marker reveals which elements the builder leaves unwritten.
        for (uint32_t i = 0; i < 9; ++i)
            poke_half(c.matrix + 2 * i, 0xEEEE);
        // Emptied so that index 0 below is this builder's own call and not one from the case
        // before.
        calls.clear();
        snapshot_ram();
        run(c.entry, 0x10100);  // angle 0x100 (low half)
        EXPECT_EQ(calls_to(COSINE)[0].a[0], 0x100u);
        EXPECT_EQ(calls_to(COSINE)[0].ra, c.cos_ret);
        EXPECT_EQ(calls_to(SINE)[0].a[0], 0x100u);
        EXPECT_EQ(calls_to(SINE)[0].ra, c.sin_ret);
        for (int i = 0; i < 9; ++i) {
            uint32_t expected = 0xEEEE;
            if (i == c.cos1 || i == c.cos2)
                expected = 0xF00;
            else if (i == c.sine)
                expected = 0x107;
            else if (i == c.negated)
                expected = 0xFEF9;
            else if (i == c.fixed)
                expected = 1;
            EXPECT_EQ(peek_half(c.matrix + 2 * static_cast<uint32_t>(i)), expected) << std::hex << c.entry << " " << i;
        }
        // Besides the nine half-words, only the routine's own frame just below the initial stack
        // pointer may change.
        expect_only_changed({{c.matrix, 18}, {STACK - c.frame, c.frame}});
    }
}

TEST_F(AxisMatricesTest, GteSetUpClearsTheMatricesAndSetsTheFixedOnes)
{
    stub(GTE_START, {});
    stub(GTE_SCREEN_OFFSET, {});
    stub(GTE_PROJECTION, {});
    // All 16 half-words are marked, seven more than the matrix has, so that a clear running too
    // far would show.
    for (uint32_t m : {0x8008F120u, 0x8008F140u, 0x8008F160u})
        for (uint32_t i = 0; i < 16; ++i)
            poke_half(m + 2 * i, 0xEEEE);
    // The third argument is the one that arrives at GTE_PROJECTION.
    run(SET_UP_GTE, 0, 0, 1);
    EXPECT_EQ(calls_to(GTE_SCREEN_OFFSET)[0].a[1], 0u);
    EXPECT_EQ(calls_to(GTE_PROJECTION)[0].a[0], 1u);
    EXPECT_EQ(calls_to(GTE_PROJECTION)[0].ra, 0x80020E10u);
    struct Case {
        uint32_t matrix;
        int fixed;
    } cases[] = {{0x8008F120, 8}, {0x8008F140, 0}, {0x8008F160, 4}};
    for (const Case& c : cases) {
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(peek_half(c.matrix + 2 * static_cast<uint32_t>(i)), i == c.fixed ? 1u : 0u) << std::hex << c.matrix << " " << i;
        EXPECT_EQ(peek_half(c.matrix + 18), 0xEEEEu);  // beyond the 3x3 elements
    }
}

// Runs the quad rotators on a rectangle in RAM with sine and cosine chosen by the test. The stubs
// read the two members at call time, so a test sets them before run; the angle it passes is only
// recorded and has no effect on the result. The defaults, 4096 and 0, stand for 1.0 and 0.0.
class QuadRotationTest : public SceneTest {
protected:
    static constexpr uint32_t QUAD = 0x80100000;
    int32_t cosine = 4096, sine = 0;
    void SetUp() override
    {
        SceneTest::SetUp();
        stub(COSINE, {[this](CPUState& c) { c.gpr[psx::V0] = static_cast<uint32_t>(cosine); }, {}, {}, false});
        stub(SINE, {[this](CPUState& c) { c.gpr[psx::V0] = static_cast<uint32_t>(sine); }, {}, {}, false});
        // The SDK's matrix product: out[r] = sum of m[r][c] * in[c], shifted right by 12.
        stub(APPLY_MATRIX, {[](CPUState& c) {
                                for (uint32_t r = 0; r < 3; ++r) {
                                    int32_t sum = 0;
                                    for (uint32_t k = 0; k < 3; ++k)
                                        sum += static_cast<int16_t>(peek_half(c.gpr[psx::A0] + 2 * (3 * r + k))) *
                                               static_cast<int16_t>(peek_half(c.gpr[psx::A1] + 2 * k));
                                    // The shift rounds down, so a sum of -10 becomes -1 while 10
                                    // becomes 0. The two collapse tests below depend on that
                                    // difference.
                                    poke(c.gpr[psx::A2] + 4 * r, static_cast<uint32_t>(sum >> 12));
                                }
                            },
                            {},
                            {},
                            false});
        // The builders don't write these off-axis elements, and leftovers would leak into the
        // products.
        for (uint32_t m : {0x8008F120u, 0x8008F140u, 0x8008F160u})
            for (uint32_t i = 0; i < 9; ++i)
                poke_half(m + 2 * i, 0);
        // Top left, top right, bottom left, bottom right, with the centre at (20, 30).
        const uint32_t corners[4][2] = {{10, 20}, {30, 20}, {10, 40}, {30, 40}};
        for (uint32_t k = 0; k < 4; ++k) {
            poke_half(QUAD + 8 + 8 * k, corners[k][0]);
            poke_half(QUAD + 10 + 8 * k, corners[k][1]);
        }
    }
    // Reads the corners back as signed x, y pairs, since a rotated corner may lie left of or above
    // the screen.
    std::vector<int32_t> corners()
    {
        std::vector<int32_t> out;
        for (uint32_t k = 0; k < 4; ++k) {
            out.push_back(static_cast<int16_t>(peek_half(QUAD + 8 + 8 * k)));
            out.push_back(static_cast<int16_t>(peek_half(QUAD + 10 + 8 * k)));
        }
        return out;
    }
};

TEST_F(QuadRotationTest, ScreenPlaneRotationAboutTheCentre)
{
    run(ROTATE_QUAD, QUAD, 0);
    EXPECT_EQ(corners(), (std::vector<int32_t>{10, 20, 30, 20, 10, 40, 30, 40}));  // angle 0: identity
    cosine = 0;
    sine = 4096;
    run(ROTATE_QUAD, QUAD, 0x10400);
    EXPECT_EQ(calls_to(COSINE).back().a[0], 0x400u);
    // Quarter turn about (20, 30): (-10, -10) -> (10, -10) and so on.
    EXPECT_EQ(corners(), (std::vector<int32_t>{30, 20, 30, 40, 10, 20, 10, 40}));
    const auto apply = calls_to(APPLY_MATRIX);
    // Two runs with one product per corner, so index 4 is the first corner of the second run.
    ASSERT_EQ(apply.size(), 8u);
    EXPECT_EQ(apply[4].a[0], 0x8008F120u);
    EXPECT_EQ(apply[7].ra, 0x800210E4u);
}

// Angle 0 (c = 4096, s = 0): the fixed element 1 gives offset >> 12, that is 0 or -1.
TEST_F(QuadRotationTest, XTwinCollapsesOntoTheVerticalThroughTheCentre)
{
    run(ROTATE_QUAD_X, QUAD, 0);
    // The offset -10 gives -1 and 10 gives 0, so x ends at 19 or 20 beside the centre 20, while y
    // is multiplied by 4096 / 4096 and keeps its 20 and 40.
    EXPECT_EQ(corners(), (std::vector<int32_t>{19, 20, 20, 20, 19, 40, 20, 40}));
    EXPECT_EQ(calls_to(APPLY_MATRIX).back().ra, 0x800212BCu);
}

TEST_F(QuadRotationTest, YTwinCollapsesOntoTheHorizontalThroughTheCentre)
{
    run(ROTATE_QUAD_Y, QUAD, 0);
    // Here the fixed element sits in the y row: y ends at 29 or 30 beside the centre 30, and x
    // keeps its 10 and 30.
    EXPECT_EQ(corners(), (std::vector<int32_t>{10, 29, 30, 29, 10, 30, 30, 30}));
    EXPECT_EQ(calls_to(APPLY_MATRIX).back().ra, 0x80021494u);
}

TEST_F(AxisMatricesTest, ModelTransformProjectsFourVerticesOntoThePrimitive)
{
    for (uint32_t f : {ROTATION_FROM_ANGLES, MATRIX_TRANSLATION, LOAD_ROTATION, LOAD_TRANSLATION})
        stub(f, {});
    // Adding the vertex address to the output makes each stored word tell which vertex it came
    // from. The scripted results differ so that the return value shows which call it was taken
    // from.
    stub(PROJECT_VERTEX, {[](CPUState& c) { poke(c.gpr[psx::A1], 0x00100020 + c.gpr[psx::A0]); }, {10, 20, 30, 40}, {}, false});
    constexpr uint32_t T = 0x80100000, ANGLES = 0x80100010, VERTICES = 0x80100020, P = 0x80100100;
    // The routine returns the result of the fourth projection and drops the first three.
    EXPECT_EQ(run(TRANSFORM_MODEL, T, ANGLES, VERTICES, P), 40u);
    EXPECT_EQ(calls_to(ROTATION_FROM_ANGLES)[0].a[0], ANGLES);
    EXPECT_EQ(calls_to(ROTATION_FROM_ANGLES)[0].a[1], 0x8008F100u);
    EXPECT_EQ(calls_to(MATRIX_TRANSLATION)[0].a[1], T);
    // The same matrix at 0x8008F100 is filled from the angles and then loaded into the GTE.
    EXPECT_EQ(calls_to(LOAD_TRANSLATION)[0].a[0], 0x8008F100u);
    const auto p = calls_to(PROJECT_VERTEX);
    ASSERT_EQ(p.size(), 4u);
    for (uint32_t k = 0; k < 4; ++k) {
        // Vertices lie 8 bytes apart, and so do the screen points, which start 8 bytes into the
        // primitive.
        EXPECT_EQ(p[k].a[0], VERTICES + 8 * k);
        EXPECT_EQ(p[k].a[1], P + 8 + 8 * k);
        EXPECT_EQ(p[k].a[2], 0u);
        EXPECT_EQ(p[k].a[3], 0u);
        EXPECT_EQ(peek(P + 8 + 8 * k), 0x00100020 + VERTICES + 8 * k);
    }
    EXPECT_EQ(p[3].ra, 0x8002157Cu);
}

TEST_F(AxisMatricesTest, NegativeAnglesAreSignExtended)
{
    run(BUILD_MATRIX_Z, 0xFFFF);
    EXPECT_EQ(calls_to(COSINE)[0].a[0], 0xFFFFFFFFu);
}

} // namespace
