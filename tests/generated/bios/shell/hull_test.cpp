// Orientation test of three points.
#include "shell_rig.h"

namespace {

using namespace shell_test;

constexpr uint32_t ORIENTATION = 0x80031724;
constexpr int32_t PX = 131072;   // one pixel in point units

class ShellHull : public ShellTest {};

TEST_F(ShellHull, OrientationSignOnWholePixels)
{
    struct Case {
        int32_t fx, fy, mx, my, lx, ly;
        uint32_t result;
    };
    const Case cases[] = {
        {0, 0, 10 * PX, 0, 10 * PX, 10 * PX, 0xFFFFFFFF},   // first 0, second 100
        {0, 0, 10 * PX, 0, 10 * PX, -10 * PX, 1},
        {0, 0, 5 * PX, 5 * PX, 10 * PX, 10 * PX, 0},        // one line
        {0, 0, 5 * PX, 5 * PX, 10 * PX + PX - 1, 10 * PX, 0}, // sub-pixel offsets are dropped
        {-PX, -PX, 0, 0, PX, -PX, 1},
        {-1, 0, 0, 0, 0, 0, 0},                              // -1 >> 17 = -1: first 0, second 0
    };
    for (const Case& c : cases) {
        const uint32_t sp = ctx.gpr[29];
        poke_words(sp + 16, {uint32_t(c.lx), uint32_t(c.ly)});
        ctx.gpr[8] = 0x88;
        ASSERT_EQ(run(ORIENTATION, {uint32_t(c.fx), uint32_t(c.fy), uint32_t(c.mx), uint32_t(c.my)}),
                  Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[2], c.result) << c.mx << " " << c.lx << " " << c.ly;
        EXPECT_EQ(ctx.gpr[8], 0x88u);
        EXPECT_EQ(ctx.gpr[29], sp);
    }
}

} // namespace

namespace {

using namespace shell_test;

constexpr uint32_t COMPARATOR = 0x80031788, PIVOT_PTR = 0x80044DA0;
constexpr uint32_t G = 0x80046000, P = 0x80046008, Q = 0x80046010;

TEST_F(ShellHull, ComparatorByAngleThenDistance)
{
    struct Case {
        int32_t px, py, qx, qy;
        uint32_t result;
    };
    const Case cases[] = {
        {10 * PX, 0, 10 * PX, 10 * PX, 0xFFFFFFFF},   // orientation of (G, P, Q)
        {10 * PX, 10 * PX, 10 * PX, 0, 1},
        {10 * PX, 10 * PX, 5 * PX, 5 * PX, 1},       // one line: Q nearer
        {5 * PX, 5 * PX, 10 * PX, 10 * PX, 0xFFFFFFFF},
        {5 * PX, 5 * PX, 5 * PX, 5 * PX, 0xFFFFFFFF}, // equal distances
    };
    poke(PIVOT_PTR, G);
    poke_words(G, {uint32_t(PX), uint32_t(PX)});
    for (const Case& c : cases) {
        poke_words(P, {uint32_t(c.px + PX), uint32_t(c.py + PX)});
        poke_words(Q, {uint32_t(c.qx + PX), uint32_t(c.qy + PX)});
        const uint32_t sp = ctx.gpr[29];
        ctx.gpr[16] = 0x1616;
        ASSERT_EQ(run(COMPARATOR, {P, Q}), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[2], c.result) << c.px << " " << c.py << " " << c.qx << " " << c.qy;
        EXPECT_EQ(ctx.gpr[29], sp);
        EXPECT_EQ(ctx.gpr[16], 0x1616u);
    }
    ASSERT_EQ(run(COMPARATOR, {P, P}), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[2], 0u) << "the same point";
}

} // namespace
