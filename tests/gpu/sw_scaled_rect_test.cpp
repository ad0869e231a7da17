// Scaled and mirrored textured rectangles and flat rectangles: every column takes the texel the
// scaling rule names (u0 + (u1 - u0) * j / w, rounded toward zero), clipped or not, with the
// opaque stores and with blending or the mask check on (texels and targets without the mask
// bit, so both leave the same pixels).
#include "gpu/gpu.h"
#include "gpu/render_backend_internal.h"
#include "gpu/sw_internal.h"

#include <gtest/gtest.h>

namespace {

constexpr uint16_t PAGE_15BIT = 0x108;  // page x 8 (VRAM x 512), 15-bit texels
constexpr int PAGE_X = 512, TEX_ROW = 200, DRAW_ROW = 40;  // the texture row within the page

uint16_t texel(int u) { return static_cast<uint16_t>(0x0400 + (u & 0xFF)); }

class SwScaledRect : public ::testing::Test {
protected:
    void SetUp() override
    {
        gr_set_backend_table(nullptr);
        gpu_init();
        sw_renderer_init(gpu_get_vram());
        for (int u = 0; u < 256; ++u)
            gpu_get_vram()[TEX_ROW * 1024 + PAGE_X + u] = texel(u);
        sw_set_color_modulation(128, 128, 128, 1);
    }
    void TearDown() override
    {
        sw_set_semi_transparency(0, 0);
        sw_set_mask_bits(0, 0);
    }
    static uint16_t px(int x, int y) { return gpu_get_vram()[y * 1024 + x]; }
};

TEST_F(SwScaledRect, EveryColumnTakesTheTexelTheScaleNames)
{
    const struct {
        int x, w, u0, u1, clip_x1;
    } cases[] = {
        {10, 32, 0, 32, 0},     // one to one
        {10, 97, 5, 40, 0},     // shrunk, a remainder every few columns
        {10, 30, 0, 20, 0},     // the remainder reaching the width exactly
        {10, 24, 100, 82, 0},   // the same, mirrored
        {10, 40, 3, 200, 0},    // stretched over many texels a column
        {10, 50, 60, 13, 0},    // mirrored
        {10, 77, 250, 1, 30},   // mirrored, clipped on the left
        {100, 64, 0, 255, 130}, // clipped on the left
    };
    for (int ops = 0; ops < 3; ++ops) {
        sw_set_semi_transparency(ops == 1, 0);
        sw_set_mask_bits(0, ops == 2);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "x " << c.x << " w " << c.w << " u " << c.u0 << ".." << c.u1 << " ops "
                                            << ops);
            sw_set_draw_area(c.clip_x1, 0, 1023, 511);
            for (int i = 0; i < 400; ++i)
                gpu_get_vram()[DRAW_ROW * 1024 + i] = 0;
            sw_draw_textured_rect_scaled(c.x, DRAW_ROW, c.w, 1, c.u0, TEX_ROW, c.u1, TEX_ROW + 1, 0, 0, PAGE_15BIT);
            for (int col = 0; col < 400; ++col) {
                const int j = col - c.x;
                const bool drawn = col >= c.x && col < c.x + c.w && col >= c.clip_x1;
                const uint16_t want =
                    drawn ? texel(static_cast<int>(c.u0 + int64_t{c.u1 - c.u0} * j / c.w)) : uint16_t{0};
                ASSERT_EQ(px(col, DRAW_ROW), want) << "column " << col;
            }
        }
    }
}

TEST_F(SwScaledRect, FlatRectanglesFillTheClippedColumnsWithAndWithoutTheMaskBit)
{
    const uint16_t colour = 0x1234;
    for (int ops = 0; ops < 3; ++ops) {
        SCOPED_TRACE(ops);
        sw_set_mask_bits(ops == 1, ops == 2);
        sw_set_draw_area(20, 0, 60, 511);
        for (int i = 0; i < 100; ++i)
            gpu_get_vram()[DRAW_ROW * 1024 + i] = 0;
        sw_draw_flat_rect(10, DRAW_ROW, 70, 1, colour);
        for (int col = 0; col < 100; ++col) {
            const bool drawn = col >= 20 && col <= 60;
            ASSERT_EQ(px(col, DRAW_ROW), drawn ? uint16_t(colour | (ops == 1 ? 0x8000 : 0)) : uint16_t{0}) << col;
        }
    }
}

TEST_F(SwScaledRect, FillsWrapAtTheRightEdge)
{
    for (int i = 0; i < 1024; ++i)
        gpu_get_vram()[DRAW_ROW * 1024 + i] = 0;
    sw_fill_rect(1000, DRAW_ROW, 40, 1, 0x7FFF);
    for (int col = 0; col < 1024; ++col)
        ASSERT_EQ(px(col, DRAW_ROW), (col >= 1000 || col < 16) ? 0x7FFF : 0) << col;
}

} // namespace
