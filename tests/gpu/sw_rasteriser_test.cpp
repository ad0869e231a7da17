// Software rasteriser: state operations, sampling rules, one-shot triangle data, transfers and display.
#include "gpu/gpu.h"
#include "gpu/render_backend_internal.h"
#include "gpu/sw_internal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint16_t PAGE_15BIT = 0x108;  // page x 8 (VRAM x 512), 15-bit texels
constexpr uint16_t PAGE_4BIT = 0x008;   // page x 8, 4-bit CLUT texels

// Calls the sw_ functions directly and looks into g_sw, the renderer's global state, which
// outlives each test.
class SwRaster : public ::testing::Test {
protected:
    void SetUp() override
    {
        gr_set_backend_table(nullptr);
        gpu_init();
        const int full_range[4] = {0, 0, 255, 255};  // the clamp survives resets; start each test from it
        std::memcpy(g_sw.uv_lim, full_range, sizeof full_range);
    }
    void TearDown() override
    {
        // Initialising the renderer keeps the scale, so a test that raised it would otherwise hand
        // a high-resolution pass to the next one.
        sw_renderer_set_scale(1);
        sw_set_texture_filter(0);
    }
    static uint16_t px(int x, int y) { return gpu_get_vram()[y * 1024 + x]; }
    // Valid only above scale 1; at scale 1 the g_sw.hr pointer is null.
    static uint16_t hr(int x, int y) { return g_sw.hr[static_cast<size_t>(y) * g_sw.hr_w + x]; }
};

TEST_F(SwRaster, ScaleIsClampedAndOwnsAHighResolutionBuffer)
{
    // Requests are clamped to 1 to 4, and the dimensions are 1024 x 512 times the resulting scale,
    // so 9 gives 4096 x 2048.
    const struct {
        int requested, scale, width, height;
    } cases[] = {{0, 1, 1024, 512}, {-3, 1, 1024, 512}, {2, 2, 2048, 1024}, {9, 4, 4096, 2048}};
    for (auto c : cases) {
        sw_renderer_set_scale(c.requested);
        EXPECT_EQ(sw_renderer_scale(), c.scale) << c.requested;
        EXPECT_EQ(g_sw.hr != nullptr, c.scale > 1) << c.requested;
        EXPECT_EQ(g_sw.hr_w, c.width);
        EXPECT_EQ(g_sw.hr_h, c.height);
    }
    // The loop's last case left the scale at 4, which is the value the next check relies on.
    sw_renderer_init(gpu_get_vram());
    EXPECT_EQ(sw_renderer_scale(), 4) << "init keeps the scale";
}

TEST_F(SwRaster, StateSettersDecodeAndClamp)
{
    // Each edge is clamped on its own, with no reordering: top 600 becomes 511 and bottom -1
    // becomes 0, so an inverted area is stored as it is.
    sw_set_draw_area(-5, 600, 2000, -1);
    int area[4];
    sw_get_draw_area(&area[0], &area[1], &area[2], &area[3]);
    EXPECT_EQ(std::vector<int>(area, area + 4), (std::vector<int>{0, 511, 1023, 0}));

    // Factors drop from eight bits to five, so 128 becomes 16, the neutral factor, and 255 becomes
    // 31.
    sw_set_color_modulation(128, 128, 128, 0);
    EXPECT_EQ((std::vector<int>{g_sw.mod_r, g_sw.mod_g, g_sw.mod_b}), (std::vector<int>{16, 16, 16}));
    sw_set_color_modulation(255, 0, 64, 1);
    EXPECT_EQ((std::vector<int>{g_sw.mod_r, g_sw.mod_g, g_sw.mod_b, g_sw.raw_texture}),
              (std::vector<int>{31, 0, 8, 1}));

    // Four five-bit fields from the low end: 0x8C3F splits into masks 0x1F and 1, then offsets 3
    // and 1.
    sw_set_texture_window(0x8C3F);
    EXPECT_EQ((std::vector<int>{g_sw.tw_mask_x, g_sw.tw_mask_y, g_sw.tw_off_x, g_sw.tw_off_y}),
              (std::vector<int>{0x1F, 1, 3, 1}));
    sw_set_semi_transparency(1, 7);
    EXPECT_EQ(g_sw.semi_trans_mode, 3);

    sw_renderer_init(gpu_get_vram());
    EXPECT_EQ((std::vector<int>{g_sw.clip_x2, g_sw.clip_y2, g_sw.mod_r, g_sw.tw_mask_x, g_sw.semi_trans_mode,
                                g_sw.raw_texture}),
              (std::vector<int>{1023, 511, 16, 0, 0, 0}));
}

TEST_F(SwRaster, ModulationScalesEachChannelAndSaturates)
{
    sw_vram_write(512, 0, 0x7FFF);
    // The factors become 31, 0 and 8, and each channel is multiplied and divided by 16: 31 * 31 /
    // 16 = 60 saturates to 31, and 31 * 8 / 16 gives 15.
    sw_set_color_modulation(255, 0, 64, 0);
    sw_draw_textured_rect(0, 0, 1, 1, 0, 0, 0, 0, PAGE_15BIT);
    EXPECT_EQ(px(0, 0), pack555(31, 0, 15));
    // With the raw flag set the zero factors must be ignored; if they were applied, the texel
    // would come out black.
    sw_set_color_modulation(0, 0, 0, 1);
    sw_vram_write(512, 0, 0x8421);
    sw_draw_textured_rect(1, 0, 1, 1, 0, 0, 0, 0, PAGE_15BIT);
    EXPECT_EQ(px(1, 0), 0x0421) << "raw texels keep their colour, bit 15 cleared";
}

TEST_F(SwRaster, TexelFetchNibbleOrderAndWindow)
{
    // Four texels share a word with the lowest nibble first, so u 5 is nibble 1 of word 513 and
    // reads CLUT entry 10, while u 4 is nibble 0 and reads entry 0.
    sw_vram_write(513, 0, 0x00A0);  // u 4..7 of a 4-bit page: nibble 1 holds index 0xA
    sw_vram_write(10, 7, 0x1234);   // CLUT at (0, 7), entry 10
    EXPECT_EQ(texel_fetch(5, 0, PAGE_4BIT, 0, 7), 0x1234);
    EXPECT_EQ(texel_fetch(4, 0, PAGE_4BIT, 0, 7), sw_vram_read(0, 7));

    for (int u = 0; u < 32; ++u)
        sw_vram_write(512 + u, 0, static_cast<uint16_t>(u + 1));
    // Mask and offset count in units of 8 texels. Mask 0x1F leaves only the low three bits of u,
    // and offset 3 adds 24: u 9 becomes 1 | 24 = 25, whose texel holds 26.
    sw_set_texture_window(0x1F | 3 << 10);
    for (int u : {0, 5, 9, 30, 255})
        EXPECT_EQ(texel_fetch(u, 0, PAGE_15BIT, 0, 0), ((u & 7) | 24) + 1) << u;
}

TEST_F(SwRaster, BilinearRules)
{
    sw_vram_write(512, 0, 0x0000);
    sw_vram_write(513, 0, 0x801F);
    sw_vram_write(514, 0, 0x03E0);
    sw_vram_write(513, 1, 0x7C00);
    EXPECT_EQ(texel_fetch_bilinear(1.5f, 0.5f, PAGE_15BIT, 0, 0), 0x801F) << "a texel centre is that texel";
    EXPECT_EQ(texel_fetch_bilinear(0.5f, 0.5f, PAGE_15BIT, 0, 0), 0x0000) << "transparent main texel";
    // Clears the neighbours of texel 1. The sample at u 1.9 leans towards texel 2, and mixing in
    // its zero would darken the result.
    sw_vram_write(514, 0, 0x0000);
    sw_vram_write(513, 1, 0x0000);
    sw_vram_write(514, 1, 0x0000);
    EXPECT_EQ(texel_fetch_bilinear(1.9f, 0.2f, PAGE_15BIT, 0, 0), 0x801F)
        << "an opaque texel beside transparent ones keeps its own colour";
}

TEST_F(SwRaster, BlendModes)
{
    // Values under 32 exercise the red channel alone. Mode 0 averages, (10 + 21) / 2 = 15; mode 1
    // adds and stops at 31; mode 2 subtracts front from back and stops at 0; mode 3 adds a quarter
    // of the front, 8 + 9 / 4 = 10.
    const struct {
        int mode, back, front, result;
    } cases[] = {{0, 10, 21, 15}, {1, 20, 20, 31}, {2, 10, 20, 0}, {2, 20, 5, 15}, {3, 30, 31, 31}, {3, 8, 9, 10}};
    for (auto c : cases)
        EXPECT_EQ(blend555(static_cast<uint16_t>(c.back), static_cast<uint16_t>(c.front), c.mode), c.result)
            << c.mode << " " << c.back << " " << c.front;
}

TEST_F(SwRaster, TexelBitFifteenSelectsBlendingOnly)
{
    // 0x8000 is black but not zero, and only an all-zero texel is transparent. With mode 0 over a
    // background of 20 it gives (20 + 0) / 2 = 10.
    sw_vram_write(512, 0, 0x8000);
    sw_vram_write(513, 0, 0x0010);
    sw_fill_rect(0, 0, 16, 1, pack555(20, 20, 20));
    sw_set_semi_transparency(1, 0);
    sw_draw_textured_rect(0, 0, 2, 1, 0, 0, 0, 0, PAGE_15BIT);
    EXPECT_EQ(px(0, 0), pack555(10, 10, 10)) << "black with bit 15 is drawn and blended";
    EXPECT_EQ(px(1, 0), 0x0010) << "a texel without bit 15 is opaque";
}

TEST_F(SwRaster, TriangleConsumesOneShotData)
{
    // The counter runs on across tests, so the checks are relative to its value here.
    int before = sw_perspective_triangle_count();
    // One weight of zero is enough to reject the set, and a rejected set must not be counted.
    sw_set_perspective_triangle(1, 1.0f, 0.0f, 0.5f);
    EXPECT_EQ(g_sw.perspective_valid, 0);
    EXPECT_EQ(g_sw.perspective_q[2], 0.5f) << "weights are stored all the same";
    sw_set_perspective_triangle(1, 1.0f, 0.5f, 0.25f);
    EXPECT_EQ(sw_perspective_triangle_count(), before + 1);
    EXPECT_EQ(gpu_texture_correction_hits(), before + 1);
    sw_set_precise_triangle(1, 0, 0, 0, 0, 0, 0);
    // The three points lie on one line, so there is no area to draw, yet the armed data is still
    // used up. Left armed, it would be applied to the next, unrelated triangle.
    sw_draw_textured_triangle(0, 0, 0, 0, 5, 5, 0, 0, 10, 10, 0, 0, 0, 0, PAGE_15BIT);  // collinear
    EXPECT_EQ(g_sw.precise_valid, 0);
    EXPECT_EQ(g_sw.perspective_valid, 0);
    sw_set_precise_triangle(1, 0, 0, 0, 0, 0, 0);
    sw_draw_flat_rect(0, 0, 1, 1, 1);
    EXPECT_EQ(g_sw.precise_valid, 1) << "rectangles leave the armed data alone";
}

TEST_F(SwRaster, PreciseVerticesRoundHalfAwayFromZeroOnTheScaledPass)
{
    sw_renderer_set_scale(2);
    // One pixel in 16.16 fixed point, so q / 4 is a quarter pixel. At scale 2 the left edge at
    // 10.25 becomes 20.5, which rounds to 21 and leaves column 20 empty.
    const int q = 65536;
    sw_set_precise_triangle(1, 10 * q + q / 4, 0, 30 * q, 0, 10 * q + q / 4, 10 * q);
    sw_draw_flat_triangle(10, 0, 30, 0, 10, 10, 0x7FFF);
    EXPECT_EQ(hr(20, 0), 0) << "10.25 becomes 21 at scale 2";
    EXPECT_EQ(hr(21, 0), 0x7FFF);
    EXPECT_EQ(px(10, 0), 0x7FFF) << "the native pass uses the integer vertices";
    // The previous triangle used up the precise data, so this one falls back to scaled integer
    // vertices. Column 8 stays empty because the right edge is exclusive.
    sw_draw_flat_triangle(0, 0, 4, 0, 0, 4, 0x001F);
    EXPECT_EQ(hr(7, 0), 0x001F) << "without precise data vertices are scaled: (0,0) (8,0) (0,8)";
    EXPECT_EQ(hr(8, 0), 0);
}

TEST_F(SwRaster, NearestSpanOf256Texels)
{
    for (int u = 0; u < 256; ++u)
        sw_vram_write(512 + u, 0, static_cast<uint16_t>(u + 1));
    // u covers 255 steps over 256 pixels, slightly less than one texel per pixel, and is
    // truncated: x 1 gives 0.996 and reads texel 0, x 255 gives 254.004 and reads 254.
    sw_draw_textured_triangle(0, 0, 0, 0, 256, 0, 255, 0, 0, 256, 0, 0, 0, 0, PAGE_15BIT);
    std::vector<int> got, want;
    for (int x = 0; x < 256; ++x) {
        got.push_back(px(x, 0) - 1);
        want.push_back(x == 0 ? 0 : x - 1);
    }
    EXPECT_EQ(got, want);
}

TEST_F(SwRaster, FilteredPrimitivesStoreTheUvClamp)
{
    sw_set_texture_filter(1);
    sw_draw_textured_triangle(0, 0, 0, 0, 16, 0, 16, 0, 0, 16, 0, 16, 0, 0, PAGE_15BIT);
    EXPECT_EQ(std::vector<int>(g_sw.uv_lim, g_sw.uv_lim + 4), (std::vector<int>{0, 0, 15, 15}))
        << "gradients along one axis lose their far texel";
    // Here v grows along both x and y, so the limit of 16 is not trimmed to 15.
    sw_draw_textured_triangle(0, 0, 0, 0, 16, 0, 16, 16, 0, 16, 0, 16, 0, 0, PAGE_15BIT);
    EXPECT_EQ(g_sw.uv_lim[3], 16) << "a rotated gradient keeps its range";
    sw_draw_textured_rect(0, 0, 8, 4, 250, 10, 0, 0, PAGE_15BIT);
    EXPECT_EQ(std::vector<int>(g_sw.uv_lim, g_sw.uv_lim + 4), (std::vector<int>{0, 10, 255, 13}))
        << "u 250..258 crosses 256 and keeps the whole row";
    // u runs backwards from 16 to 0, so the far texel dropped is 0 and the range is 1 to 16; v
    // runs forwards from 0 to 4 and keeps 0 to 3.
    sw_draw_textured_rect_scaled(0, 0, 8, 4, 16, 0, 0, 4, 0, 0, PAGE_15BIT);
    EXPECT_EQ(std::vector<int>(g_sw.uv_lim, g_sw.uv_lim + 4), (std::vector<int>{1, 0, 16, 3}));
}

TEST_F(SwRaster, CopyHonoursTheMaskBitNativelyAndAtHighResolution)
{
    sw_renderer_set_scale(2);
    sw_vram_write(0, 0, 0x1111);
    sw_vram_write(1, 0, 0x2222);
    sw_vram_write(11, 0, 0x8005);
    // Turned on only after the pixels are seeded. The copy then sets bit 15 on what it writes,
    // 0x1111 becoming 0x9111, and skips targets that already have it, so 0x8005 stays.
    sw_set_mask_bits(1, 1);
    sw_copy_rect(0, 0, 10, 0, 2, 1);
    EXPECT_EQ(px(10, 0), 0x9111);
    EXPECT_EQ(hr(21, 1), 0x9111);
    EXPECT_EQ(px(11, 0), 0x8005);
    EXPECT_EQ(hr(23, 1), 0x8005);
}

TEST_F(SwRaster, TransfersWrapAndKeepTheHighResolutionImageInStep)
{
    sw_vram_write(0, 0, 0x4321);
    EXPECT_EQ(sw_vram_read(1024, 512), 0x4321);
    const uint16_t row[4] = {1, 2, 3, 4};
    // Four pixels from column 1022 pass the right edge and continue at columns 0 and 1 of the same
    // row, not the next one.
    sw_vram_transfer_in(1022, 3, 4, 1, row);
    EXPECT_EQ((std::vector<int>{px(1022, 3), px(1023, 3), px(0, 3), px(1, 3)}), (std::vector<int>{1, 2, 3, 4}));
    uint16_t back[4] = {};
    sw_vram_transfer_out(1022, 3, 4, 1, back);
    EXPECT_EQ(std::memcmp(back, row, sizeof row), 0);

    sw_renderer_set_scale(2);
    // At scale 2 the native pixel (10, 20) owns the block of columns 20 to 21 and rows 40 to 41;
    // column 22 belongs to its neighbour.
    sw_vram_write(10, 20, 0x7777);
    EXPECT_EQ((std::vector<int>{hr(20, 40), hr(21, 40), hr(20, 41), hr(21, 41), hr(22, 40)}),
              (std::vector<int>{0x7777, 0x7777, 0x7777, 0x7777, 0}));
    std::vector<uint16_t> image(1024 * 512, 0x0042);
    image[511 * 1024 + 1023] = 0x0099;
    sw_vram_transfer_in(0, 0, 1024, 512, image.data());
    EXPECT_EQ(hr(0, 0), 0x0042);
    EXPECT_EQ(hr(2047, 1023), 0x0099) << "a whole-VRAM transfer rebuilds the high-resolution image";
    EXPECT_EQ(hr(20, 40), 0x0042);
}

TEST_F(SwRaster, DisplayPixels)
{
    sw_vram_write(0, 0, 0x7FFF);
    sw_vram_write(1, 0, 0x8000);
    sw_vram_write(2, 0, 0x0001);
    uint32_t out[3] = {};
    EXPECT_EQ(sw_render_display(reinterpret_cast<uint8_t*>(out), 12, 0, 0, 3, 1), 3);
    // Output is opaque with red in bits 16 to 23. Five bits widen by repeating their top bits, so
    // 31 becomes 255 and 1 becomes 8; bit 15 of the source has no effect on the colour.
    EXPECT_EQ((std::vector<uint32_t>(out, out + 3)), (std::vector<uint32_t>{0xFFFFFFFF, 0xFF000000, 0xFF080000}));
    uint32_t hires[3] = {};
    EXPECT_EQ(sw_render_display_hires(reinterpret_cast<uint8_t*>(hires), 12, 0, 0, 3, 1), 3);
    EXPECT_EQ(std::memcmp(out, hires, sizeof out), 0) << "scale 1 renders the native pixels";
    // An empty width or height must return 0 and leave the output buffer as it was.
    uint32_t untouched = 0x12345678;
    EXPECT_EQ(sw_render_display(reinterpret_cast<uint8_t*>(&untouched), 4, 0, 0, 0, 1), 0);
    EXPECT_EQ(sw_render_display(reinterpret_cast<uint8_t*>(&untouched), 4, 0, 0, 1, 0), 0);
    EXPECT_EQ(untouched, 0x12345678u);

    sw_renderer_set_scale(3);
    sw_vram_write(1023, 511, 0x001F);
    sw_vram_write(0, 511, 0x7FFF);
    std::vector<uint32_t> big(6 * 3);
    // Two native pixels at scale 3 make 6 x 3 = 18 output pixels, with a pitch of 6 * 4 = 24
    // bytes. Index 3 is where the second native pixel starts.
    EXPECT_EQ(sw_render_display_hires(reinterpret_cast<uint8_t*>(big.data()), 24, 1023, 511, 2, 1), 18);
    EXPECT_EQ(big[0], 0xFFFF0000u);
    EXPECT_EQ(big[3], 0xFFFFFFFFu) << "the rectangle wraps to column 0";
}

TEST_F(SwRaster, SoftwareTableOffersWideSurfaces)
{
    EXPECT_STREQ(SW_BACKEND.name, "software");
    EXPECT_EQ(gr_wide_supported(), 1);
    EXPECT_EQ(gr_render_wide_display(nullptr, 0, 0, 0, 1), 0);  // no surface configured
}

} // namespace
