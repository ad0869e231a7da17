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
