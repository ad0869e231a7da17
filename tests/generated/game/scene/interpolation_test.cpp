/*
 * Feeds number pairs to the scene's scaling helpers and compares the results exactly, as their
 * rounding decides which pixel is hit. A factor of 256 stands for 1. INTERPOLATE and SCALE_QUAD
 * round the scaled distance from the centre by its magnitude, SCALE_RECT rounds sizes without
 * regard to sign, and STEP_TOWARD adds another 128 in the direction of travel.
 */
#include "scene_rig.h"

namespace {

using namespace scene_rig;

constexpr uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }

class InterpolationTest : public SceneTest {};

TEST_F(InterpolationTest, InterpolateRoundsTheMagnitudeAwayFromTheCentre)
{
    // Halves go away from the centre: 3 * 128 / 256 = 1.5 gives 2, and -3 gives -2. Other
    // fractions go to the nearest: 260 * 208 / 256 = 211.25 gives 211, hence 160 - 211 = -51.
    struct Case {
        int32_t c, p, t, r;
    } cases[] = {
        {160, 0, 256, 0}, {160, 0, 0, 160},     {160, 0, 128, 80},     {0, 3, 128, 2},
        {0, -3, 128, -2}, {160, 100, 255, 100}, {160, -100, 208, -51}, {0, 10, -256, -10},
        {0, 40000, 256, -25536},  // a1 read as a signed half
    };
    for (const Case& c : cases) {
        snapshot_ram();
        EXPECT_EQ(run(INTERPOLATE, u(c.c), u(c.p), u(c.t)), u(c.r)) << c.c << " " << c.p << " " << c.t;
        expect_only_changed({});
    }
}

TEST_F(InterpolationTest, StepTowardGoesHalfAPixelFurther)
{
    // The extra 128 takes the sign of b - a: from 1000 to 0 at full factor the step reaches 0 and
    // goes on to -128. With no distance it is +128.
    struct Case {
        int32_t a, b, t, r;
    } cases[] = {{0, 0, 0, 128}, {0, 1000, 256, 1128}, {1000, 0, 256, -128}, {0, 1000, 128, 628}, {0, 1000, 0, 128}};
    for (const Case& c : cases)
        EXPECT_EQ(run(STEP_TOWARD, u(c.a), u(c.b), u(c.t)), u(c.r)) << c.a << " " << c.b << " " << c.t;
}

TEST_F(InterpolationTest, ScaleQuadMovesEachCornerTowardTheCentre)
{
    constexpr uint32_t PACKET = 0x80100000;
    // Around (32, 90) at 128, x = 63 is 31 away: 15.5 rounds to 16 and gives 48. Likewise y = 95
    // is 5 away: 2.5 rounds to 3 and gives 93.
    struct Case {
        int32_t t;
        int16_t out[8];
    } cases[] = {
        {128, {16, 45, 48, 45, 16, 93, 48, 93}},
        {256, {0, 0, 63, 0, 0, 95, 63, 95}},
    };
    for (const Case& c : cases) {
        for (uint32_t i = 0; i < 40; i += 4)
            poke(PACKET + i, 0xA5A5A5A5);
        const int16_t in[8] = {0, 0, 63, 0, 0, 95, 63, 95};
        const uint32_t offs[8] = {8, 10, 16, 18, 24, 26, 32, 34};
        for (int i = 0; i < 8; ++i)
            poke_half(PACKET + offs[i], static_cast<uint16_t>(in[i]));
        snapshot_ram();
        const uint32_t v0 = run(SCALE_QUAD, 32, 90, PACKET, u(c.t));
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(peek_half(PACKET + offs[i]), static_cast<uint16_t>(c.out[i])) << c.t << " corner " << i;
        EXPECT_EQ(v0, static_cast<uint32_t>(c.out[7])) << c.t;  // the last y sum
        expect_only_changed({{PACKET + 8, 4}, {PACKET + 16, 4}, {PACKET + 24, 4}, {PACKET + 32, 4}});
    }
}

TEST_F(InterpolationTest, ScaleRectScalesSizesWithoutTheSignSplit)
{
    constexpr uint32_t RECT = 0x80100000;
    poke_half(RECT, 0);
    poke_half(RECT + 2, 0);
    poke_half(RECT + 4, 320);
    poke_half(RECT + 6, 240);
    EXPECT_EQ(run(SCALE_RECT, 160, 120, RECT, 128), 120u);
    EXPECT_EQ(peek_half(RECT), 80u);
    EXPECT_EQ(peek_half(RECT + 2), 60u);
    EXPECT_EQ(peek_half(RECT + 4), 160u);
    EXPECT_EQ(peek_half(RECT + 6), 120u);

    // A negative size rounds its half upward: -3 at 128 gives -1.
    poke_half(RECT + 4, 0xFFFD);
    poke_half(RECT + 6, 0xFFFD);
    // -3 * 128 = -384, plus 128 is -256, which divides to exactly -1, where INTERPOLATE turns the
    // same -3 into -2. The returned size is sign-extended.
    EXPECT_EQ(run(SCALE_RECT, 0, 0, RECT, 128), 0xFFFFFFFFu);
    EXPECT_EQ(peek_half(RECT + 4), 0xFFFFu);
}

TEST_F(InterpolationTest, DistanceEstimate)
{
    // The estimate is exact along an axis and short on a diagonal: (3, 4) gives 3 instead of 5,
    // and (100, 100) gives 100 instead of about 141. Equal points give 0.
    struct Case {
        int32_t x1, y1, x2, y2, r;
    } cases[] = {{0, 0, 3, 4, 3}, {0, 0, 0, 0, 0}, {5, 5, 0, 0, 5}, {10, 0, 0, 0, 10}, {0, 0, 100, 100, 100}, {-7, 2, -7, 9, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(run(DISTANCE, u(c.x1), u(c.y1), u(c.x2), u(c.y2)), u(c.r)) << c.x1 << " " << c.y1;
    }
}

} // namespace
