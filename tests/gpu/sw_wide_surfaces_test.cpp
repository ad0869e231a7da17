/*
 * Exercises the software backend's wide surfaces: side buffers, chosen by framebuffer base column,
 * that hold a picture wider than the display with a margin on either side. A test first configures
 * the width and left offset, then selects a base, which yields the surface. From then on ordinary
 * draw calls land in VRAM and also on that surface, shifted right by the offset. Direct checks
 * index the surface as row * 426 + column, and with an offset of 53 framebuffer column 0 sits at
 * 53. The last two tests read the surface back as ARGB instead.
 */
#include "gpu/render_backend_internal.h"
#include "gpu/sw_internal.h"
#include "widescreen_fixture.h"

#include <vector>

namespace {

// Surfaces and VRAM hold 15-bit pixels with red in the low five bits, while the read-out calls
// return ARGB with red in bits 16 to 23, so red and blue are needed in both forms.
constexpr uint16_t RED = 0x001F, BLUE = 0x7C00;
constexpr uint32_t ARGB_RED = 0xFFFF0000, ARGB_BLUE = 0xFF0000FF, ARGB_BLACK = 0xFF000000;

class SwWide : public WsTest {
protected:
    void SetUp() override
    {
        WsTest::SetUp();
        gr_set_backend_table(&SW_BACKEND);
        gpu_init();
        gr_set_scale(1);
    }
    void TearDown() override
    {
        // Width 0 turns the wide surfaces off, so the next test starts without a target.
        sw_wide_configure(0, 0);
        WsTest::TearDown();
    }
    // The buffer has room for a 426 x 512 surface at scale 4. The call returns the pixel count and
    // the vector is cut to it, so a count of 0 gives an empty vector.
    std::vector<uint32_t> dump(int base, int* w, int* h)
    {
        std::vector<uint32_t> px(static_cast<size_t>(4 * 426) * (4 * 512));
        int n = gr_wide_dump_full(px.data(), static_cast<int>(px.size()), w, h, base);
        px.resize(static_cast<size_t>(n));
        return px;
    }
};

// Bases 0, 320, 640 and 100 take the four slots, the last two through a lookup, which claims a
// slot as well. A fifth base gets null and evicts none of them.
TEST_F(SwWide, SlotsFollowTheWidth)
{
    sw_wide_configure(426, 53);
    uint16_t* a = sw_wide_set_target(0);
    uint16_t* b = sw_wide_set_target(320);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(wide_surf_for(0), a);
    EXPECT_NE(wide_surf_for(640), nullptr);
    EXPECT_NE(wide_surf_for(100), nullptr);
    EXPECT_EQ(wide_surf_for(200), nullptr);  // all four slots taken
    EXPECT_EQ(sw_wide_set_target(200), nullptr);
    sw_wide_set_target(320);
    // A new offset at the same width keeps the surfaces, so the old pointers still match. A new
    // width, 430 here, leaves no current target.
    sw_wide_configure(426, 60);
    EXPECT_EQ(wide_surf_for(0), a);
    EXPECT_EQ(sw_wide_set_target(320), b);
    sw_wide_configure(430, 53);
    RasterTarget t;
    EXPECT_FALSE(sw_wide_target(&t));
    sw_wide_configure(0, 53);
    EXPECT_EQ(sw_wide_width(), 0);
    EXPECT_EQ(g_wide_off, 0);
    EXPECT_EQ(sw_wide_set_target(0), nullptr);
}

TEST_F(SwWide, TriangleBeyondTheFramebufferLandsInTheMargin)
{
    sw_wide_configure(426, 53);
    uint16_t* s = sw_wide_set_target(0);
    // Vertex x -20 lands on column -20 + 53 = 33, so column 32 must stay empty.
    sw_draw_flat_triangle(-20, 0, 10, 0, -20, 30, RED);
    EXPECT_EQ(s[426 * 1 + 33], RED);
    EXPECT_EQ(s[426 * 1 + 32], 0);
    EXPECT_EQ(gpu_vram_peek(0, 1), RED);  // VRAM clips at column 0
    sw_wide_disable_target();
    sw_draw_flat_triangle(100, 0, 110, 0, 100, 10, RED);
    EXPECT_EQ(s[426 * 1 + 153], 0);
}

TEST_F(SwWide, ClearsAndReadOut)
{
    sw_wide_configure(426, 53);
    uint16_t* s = sw_wide_set_target(0);
    sw_wide_clear(0, 0, 512, BLUE);
    // The last argument is a bit set: 1 clears the left margin, columns 0 to 52, and 2 the right
    // one, from 426 - 53 = 373 on. Only rows 0 to 3 are touched.
    sw_wide_clear_margins(0, 0, 4, RED, 1);
    EXPECT_EQ(s[0], RED);
    EXPECT_EQ(s[52], RED);
    EXPECT_EQ(s[53], BLUE);
    EXPECT_EQ(s[425], BLUE);
    EXPECT_EQ(s[426 * 4], BLUE);
    sw_wide_clear_margins(0, 0, 4, RED, 2);
    EXPECT_EQ(s[373], RED);
    EXPECT_EQ(s[372], BLUE);

    std::vector<uint32_t> out(426 * 3);
    // A start above the surface does not wrap: rows 510 and 511 have blue margins, yet the first
    // two output rows show red ones.
    EXPECT_EQ(sw_render_wide_display(reinterpret_cast<uint8_t*>(out.data()), 426 * 4, 0, -2, 3), 426 * 3);
    EXPECT_EQ(out[0], ARGB_RED);
    EXPECT_EQ(out[426], ARGB_RED);
    EXPECT_EQ(out[426 + 100], ARGB_BLUE);
    EXPECT_EQ(sw_render_wide_display(reinterpret_cast<uint8_t*>(out.data()), 426 * 4, 999, 0, 1), 0);

    std::vector<uint32_t> full(426 * 512);
    int w = 0, h = 0;
    // A buffer one pixel short is refused as a whole: the count is 0 and the width is left alone.
    EXPECT_EQ(sw_wide_dump_full(full.data(), 426 * 512 - 1, &w, &h, 0), 0);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(sw_wide_dump_full(full.data(), 426 * 512, &w, &h, 0), 426 * 512);
    EXPECT_EQ(w, 426);
    EXPECT_EQ(h, 512);

    sw_wide_configure(426, 0);
    sw_wide_clear_margins(0, 0, 4, BLUE, 3);  // no margin: nothing
    EXPECT_EQ(s[0], RED);
    sw_wide_configure(426, 213);
    sw_wide_clear_margins(0, 0, 4, BLUE, 3);  // margins cover half the surface: nothing
    EXPECT_EQ(s[0], RED);
}

TEST_F(SwWide, LinesShiftAndBackdropRectanglesStretch)
{
    sw_wide_configure(426, 53);
    uint16_t* s = sw_wide_set_target(0);
    // Both ends of a line are drawn, so it covers columns -5 + 53 = 48 to 5 + 53 = 58.
    sw_draw_line(-5, 3, 5, 3, RED);
    EXPECT_EQ(s[426 * 3 + 48], RED);
    EXPECT_EQ(s[426 * 3 + 58], RED);
    EXPECT_EQ(s[426 * 3 + 47], 0);
    EXPECT_EQ(gpu_vram_peek(0, 3), RED);

    g_dbg_mode = 7;  // every primitive counts as backdrop: stretched by 426 / 320 about x 160
    // The edges 100 and 220 lie 60 from the centre, and 60 * 426 / 320 is 79.875. They move to
    // about 80 and 240, and with the offset the bar covers columns 133 to 292.
    sw_draw_flat_rect(100, 10, 120, 1, BLUE);
    EXPECT_EQ(s[426 * 10 + 132], 0);
    EXPECT_EQ(s[426 * 10 + 133], BLUE);
    EXPECT_EQ(s[426 * 10 + 292], BLUE);
    EXPECT_EQ(s[426 * 10 + 293], 0);
    g_ws_bd_stretch_on = 0;
    sw_draw_flat_rect(100, 11, 120, 1, BLUE);
    EXPECT_EQ(s[426 * 11 + 153], BLUE);
    EXPECT_EQ(s[426 * 11 + 152], 0);
    g_ws_bd_stretch_on = 1;
}

TEST_F(SwWide, TileDrawsOnTheWideSurfaceOnly)
{
    constexpr uint16_t GREEN = 0x03E0;
    constexpr int TEXPAGE_15BIT = 2 << 7;
    uint16_t* vram_pixels = gpu_get_vram();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            vram_pixels[y * 1024 + 512 + x] = GREEN;
    sw_wide_emit_tile(0, -16, 0, 0, 0, 0, 0, TEXPAGE_15BIT | 8, 0x808080, 0, 0, 1);  // no surface: nothing
    sw_wide_configure(426, 53);
    uint16_t* s = sw_wide_set_target(0);
    sw_wide_emit_tile(0, -16, 250, 0, 0, 0, 0, TEXPAGE_15BIT | 8, 0x808080, 0, 0, 1);  // below the band
    EXPECT_EQ(s[426 * 250 + 37], 0);
    // Sixteen columns from -16 + 53 = 37 end at 52, right beside framebuffer column 0.
    sw_wide_emit_tile(0, -16, 0, 0, 0, 0, 0, TEXPAGE_15BIT | 8, 0x808080, 0, 0, 1);
    EXPECT_EQ(s[37], GREEN);
    EXPECT_EQ(s[426 * 15 + 52], GREEN);
    EXPECT_EQ(s[36], 0);
    EXPECT_EQ(s[53], 0);
    EXPECT_EQ(gpu_vram_peek(0, 0), 0);
}

// GP0 fixtures drawn with 16:9 native wide forced on through the setter.
TEST_F(SwWide, Gp0FixturesFillTheWideSurface)
{
    shown_display_320x240();
    // The drawing area ends at column 319 and row 239. The wide surface still takes columns beyond
    // 319, but row 240 stays black.
    gp0({0xE3000000, 0xE4000000 | (239u << 10) | 319u});
    native_wide_16_9();
    ASSERT_EQ(gr_wide_supported(), 1);
    gp0({0x600000FF, vtx(0, 0), 0x00F00140});                                    // red 320 x 240
    gp0({0x20FF0000, vtx(-30, 10), vtx(-10, 10), vtx(-30, 30)});                 // blue, left margin
    gp0({0x28FF0000, vtx(300, 50), vtx(340, 50), vtx(300, 60), vtx(340, 60)});   // blue quad over the right edge
    int w = 0, h = 0;
    std::vector<uint32_t> px = dump(0, &w, &h);
    ASSERT_EQ(w, 426);
    ASSERT_EQ(h, 512);
    auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * 426 + x]; };
    EXPECT_EQ(at(0, 100), ARGB_RED);    // the full-width rectangle covers the margins
    EXPECT_EQ(at(425, 239), ARGB_RED);
    EXPECT_EQ(at(0, 240), ARGB_BLACK);
    EXPECT_EQ(at(23, 11), ARGB_BLUE);   // x -30 + 53
    EXPECT_EQ(at(22, 11), ARGB_RED);
    EXPECT_EQ(at(392, 55), ARGB_BLUE);  // x 339 + 53
    EXPECT_EQ(at(393, 55), ARGB_RED);
    EXPECT_EQ(gpu_vram_peek(319, 55), BLUE);
    EXPECT_EQ(gpu_vram_peek(0, 11), RED);  // the margin triangle never reaches VRAM
}

TEST_F(SwWide, ScaleTwoDoublesTheSurface)
{
    gr_set_scale(2);
    sw_wide_configure(426, 53);
    sw_wide_set_target(0);
    // Five columns become ten, 86 to 95, and output row 2 belongs to native row 1.
    sw_draw_flat_rect(-10, 0, 5, 2, RED);
    int w = 0, h = 0;
    std::vector<uint32_t> px = dump(0, &w, &h);
    ASSERT_EQ(w, 852);
    ASSERT_EQ(h, 1024);
    EXPECT_EQ(px[2 * 852 + 86], ARGB_RED);  // 2 * (-10 + 53)
    EXPECT_EQ(px[2 * 852 + 85], ARGB_BLACK);
    EXPECT_EQ(px[2 * 852 + 95], ARGB_RED);
    EXPECT_EQ(px[2 * 852 + 96], ARGB_BLACK);
    gr_set_scale(1);  // a scale change releases the surfaces
    EXPECT_EQ(g_wide_cur, nullptr);
}

} // namespace
