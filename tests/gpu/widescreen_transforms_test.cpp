/*
 * Checks the coordinate changes that widescreen makes to 2D drawing: squeezing about an anchor,
 * moving HUD parts into the native-wide margins, and widening the draw area. Some functions
 * rewrite x in place, others return a shift or a new width. Several find the packet being drawn
 * from g_gpu.gp0_cmd_source_addr, so tests set that address, the mode and the display size before
 * the call.
 */
#include "widescreen_fixture.h"

namespace {

constexpr uint32_t PACKET = 0x00012340;

class WsTransforms : public WsTest {
protected:
    // One prepass item for the packet at PACKET, anchored at anchor.
    void ui_item(int anchor)
    {
        gpu_ws_set_auto_ui_squash(1);
        ws_ui_prepass[0] = WsUiItem{};
        ws_ui_prepass[0].source = PACKET;
        ws_ui_prepass[0].anchor = anchor;
        ws_ui_prepass_count = 1;
        g_gpu.gp0_cmd_source_addr = PACKET;
    }
};

TEST_F(WsTransforms, AutoUiSqueezesAboutTheGroupAnchor)
{
    shown_display_320x240();
    squeeze_16_9();
    ui_item(320);
    int x = 300, w = 20;
    EXPECT_EQ(ws_auto_ui_transform_rect(&x, 10, &w, 10), 1);
    // 320 + (300 - 320) * 3/4 = 305 and 20 * 3/4 = 15, so the right edge stays on the anchor.
    EXPECT_EQ(x, 305);
    EXPECT_EQ(w, 15);
    ui_item(0);
    x = 0, w = 20;
    EXPECT_EQ(ws_auto_ui_transform_rect(&x, 10, &w, 10), 1);
    EXPECT_EQ(x, 0);
    WsDebugInfo d;
    gpu_ws_get_debug(&d);
    EXPECT_EQ(d.auto_ui_candidates, 1u);  // the squash switch cleared the first count
    // Unknown packets and zero widths are left alone.
    g_gpu.gp0_cmd_source_addr = PACKET + 0x100;
    x = 10, w = 20;
    EXPECT_EQ(ws_auto_ui_transform_rect(&x, 10, &w, 10), 0);
    g_gpu.gp0_cmd_source_addr = PACKET;
    w = 0;
    EXPECT_EQ(ws_auto_ui_transform_rect(&x, 10, &w, 10), 0);
}

TEST_F(WsTransforms, FullScreenQuadIsNeverSqueezed)
{
    shown_display_320x240();
    squeeze_16_9();
    ui_item(160);
    int x[4] = {0, 320, 0, 320}, y[4] = {0, 0, 240, 240};
    ws_auto_ui_transform_quad(x, y);
    // Squeezed about 160, this corner would move to 280; a quad covering the whole display keeps
    // its place.
    EXPECT_EQ(x[1], 320);
    int sx[4] = {10, 26, 10, 26}, sy[4] = {10, 10, 26, 26};
    ws_auto_ui_transform_quad(sx, sy);
    EXPECT_EQ(sx[0], 47);  // 160 + (-150 * 3 - 2) / 4
    EXPECT_EQ(sx[1], 59);
}

TEST_F(WsTransforms, HudSpriteAnchorsAtTheNearestThird)
{
    shown_display_320x240();
    gpu_ws_set_full_2d(1);
    gpu_ws_configure(16, 9, 0, 1, WS_MODE_SQUEEZE);
    int x = 0;
    // The sprite's position picks anchor 0, 160 or 320, which keeps edge sprites at their edge:
    // 296 becomes 320 - 24 * 3/4 = 302, and 152 becomes 160 - 8 * 3/4 = 154.
    EXPECT_EQ(ws_sprt_fixed_transform(&x, 0, 16), 12);
    EXPECT_EQ(x, 0);
    x = 296;
    EXPECT_EQ(ws_sprt_fixed_transform(&x, 0, 16), 12);
    EXPECT_EQ(x, 302);
    x = 152;
    EXPECT_EQ(ws_sprt_fixed_transform(&x, 0, 16), 12);
    EXPECT_EQ(x, 154);
    gpu_ws_configure(16, 9, 0, 0, WS_MODE_SQUEEZE);
    EXPECT_EQ(ws_sprt_fixed_transform(&x, 0, 16), 0);
}

TEST_F(WsTransforms, TaggedPacketsUseTheirOwnAnchor)
{
    constexpr uint32_t ANCHOR_ADDR = 0x80001000;
    ram_word(ANCHOR_ADDR, 0xFFFF0064);  // anchor 100
    squeeze_16_9(ANCHOR_ADDR);
    CPUState cpu{};
    cpu.gpr[4] = 0x80000000 | PACKET;
    psx_ws_sprite_tag(&cpu);
    // The tag is made from the pointer in gpr[4], whose 0x80000000 segment bit must not matter,
    // and it must also be found from the word after the packet start.
    g_gpu.gp0_cmd_source_addr = PACKET + 4;
    int anchor = 0;
    ASSERT_EQ(ws_tagged_anchor(&anchor), 1);
    EXPECT_EQ(anchor, 100);
    int x = 200;
    EXPECT_EQ(ws_sprt_fixed_transform(&x, 0, 8), 6);
    EXPECT_EQ(x, 175);
}

TEST_F(WsTransforms, HudShiftMovesEdgeElementsByTheMargin)
{
    shown_display_320x240();
    native_wide_16_9();
    gpu_ws_set_nw_hud_corners(1);
    EXPECT_EQ(ws_nw_hud_shift(10, 20), -53);
    EXPECT_EQ(ws_nw_hud_shift(290, 20), 53);
    EXPECT_EQ(ws_nw_hud_shift(150, 20), 0);
    int tri[3] = {0, 10, 20};
    ws_nw_hud_shift_vertices(tri);
    EXPECT_EQ(tri[2], -33);
    gpu_ws_set_nw_hud_corners(0);
    EXPECT_EQ(ws_nw_hud_shift(10, 20), 0);
    // With corners off, the packet range alone decides: 0x00012340 lies between the limits once
    // their segment bits are dropped.
    gpu_ws_set_nw_left_hud_packet_range(0x80012000, 0x80013000);
    g_gpu.gp0_cmd_source_addr = PACKET;
    EXPECT_EQ(ws_nw_hud_shift(10, 20), -53);
}

TEST_F(WsTransforms, AxisAlignedQuads)
{
    struct Case {
        int x[4], y[4];
        int aligned;
    };
    // In the last row each x and y lies on an edge of the box; it fails because (10, 0) occurs
    // twice and (0, 5) not at all.
    const Case cases[] = {
        {{0, 10, 0, 10}, {0, 0, 5, 5}, 1},
        {{10, 0, 10, 0}, {5, 5, 0, 0}, 1},
        {{0, 10, 0, 10}, {0, 0, 0, 0}, 0},  // zero height
        {{0, 10, 1, 10}, {0, 0, 5, 5}, 0},
        {{0, 10, 10, 10}, {0, 0, 5, 0}, 0},  // two vertices on one corner
    };
    for (const Case& c : cases)
        EXPECT_EQ(ws_axis_aligned_quad(c.x, c.y), c.aligned);
}

TEST_F(WsTransforms, WideTargetsWidenTheDrawArea)
{
    shown_display_320x240();
    gp0({0xE3000000, 0xE4000000 | (239u << 10) | 319u});
    int l = 0, r = 0;
    draw_area_host_x_bounds(&l, &r);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(r, 319);
    native_wide_16_9();
    draw_area_host_x_bounds(&l, &r);
    // Both inclusive edges move out by 53, to -53 and 319 + 53 = 372, so x = -40 is now inside
    // while -55 is not.
    EXPECT_EQ(l, -53);
    EXPECT_EQ(r, 372);
    const int x[3] = {-40, -30, -35}, y[3] = {0, 0, 10};
    EXPECT_EQ(draw_area_out_bbox(x, y), 0);
    const int far[3] = {-60, -55, -58};
    EXPECT_EQ(draw_area_out_bbox(far, y), 1);
}

} // namespace
