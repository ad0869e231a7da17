#include "scene_rig.h"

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
        for (uint32_t i = 0; i < 9; ++i)
            poke_half(c.matrix + 2 * i, 0xEEEE);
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
        expect_only_changed({{c.matrix, 18}, {STACK - c.frame, c.frame}});
    }
}

TEST_F(AxisMatricesTest, GteSetUpClearsTheMatricesAndSetsTheFixedOnes)
{
    stub(GTE_START, {});
    stub(GTE_SCREEN_OFFSET, {});
    stub(GTE_PROJECTION, {});
    for (uint32_t m : {0x8008F120u, 0x8008F140u, 0x8008F160u})
        for (uint32_t i = 0; i < 16; ++i)
            poke_half(m + 2 * i, 0xEEEE);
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

TEST_F(AxisMatricesTest, NegativeAnglesAreSignExtended)
{
    run(BUILD_MATRIX_Z, 0xFFFF);
    EXPECT_EQ(calls_to(COSINE)[0].a[0], 0xFFFFFFFFu);
}

} // namespace
