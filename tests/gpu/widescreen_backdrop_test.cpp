/*
 * Exercises how the widescreen engine moves backdrop coordinates, bounds and quads outwards, and
 * how it tells backdrop primitives from the rest. Tests set a display and a mode through the
 * fixture helpers, then call the engine directly. They share engine globals such as the margin,
 * the debug mode and the GP0 command buffer, whose first word supplies the opcode to classify. A
 * ring records what the bound hook saw and is read back as JSON.
 */
#include "widescreen_fixture.h"

#include <string>
#include <vector>

namespace {

using WsBackdrop = WsTest;

TEST_F(WsBackdrop, NativeWideStretchesAndSqueezeNarrowsBackdropX)
{
    shown_display_320x240();
    native_wide_16_9();
    // The wide picture is 320 * 4 / 3 = 426 pixels, so x is scaled by 426 / 320 about the centre
    // 160: 0 gives 160 - 213 = -53. The squeeze scales by 3 / 4 instead: 160 - 120 = 40.
    EXPECT_EQ(psx_ws_backdrop_x(0), -53);
    EXPECT_EQ(psx_ws_backdrop_x(320), 373);
    EXPECT_EQ(psx_ws_backdrop_x(160), 160);
    EXPECT_EQ(psx_ws_backdrop_x(0x10000 + 320), 373);  // taken as a signed halfword
    squeeze_16_9();
    EXPECT_EQ(psx_ws_backdrop_x(0), 40);
    EXPECT_EQ(psx_ws_backdrop_x(320), 280);
    gpu_ws_configure(4, 3, 0, 0, WS_MODE_OFF);
    EXPECT_EQ(psx_ws_backdrop_x(-7), -7);
}

TEST_F(WsBackdrop, AutomaticBoundsAndTheirRing)
{
    shown_display_320x240();
    native_wide_16_9();
    EXPECT_EQ(psx_ws_backdrop_value(100, 1, 2), 100);  // hook off
    gpu_ws_set_auto_hooks(0, 1);
    char json[4096];
    psx_ws_backdrop_ring_json(json, sizeof json);
    std::string before = json;
    EXPECT_EQ(psx_ws_backdrop_value(100, 1, -3), 100);  // margin 0: unchanged but recorded
    psx_ws_backdrop_ring_json(json, sizeof json);
    EXPECT_NE(std::string(json), before);
    EXPECT_NE(std::string(json).find("\"k\":2,\"wc\":3,\"o\":100,\"fin\":100"), std::string::npos);
    // A margin of -1 opens the bound fully, to 0x7FFF above and 0 below. A positive margin moves
    // each side outwards: 100 + 8 and 100 - 8.
    g_ws_bd_margin = -1;
    EXPECT_EQ(psx_ws_backdrop_value(100, 1, 1), 0x7FFF);
    EXPECT_EQ(psx_ws_backdrop_value(100, 0, 1), 0);
    g_ws_bd_margin = 8;
    EXPECT_EQ(psx_ws_backdrop_value(100, 1, 1), 108);
    // The flag covers one call: it reads 0 once the hook has run.
    g_ws_bd_from_interp = 1;
    EXPECT_EQ(psx_ws_backdrop_value(100, 0, 1), 92);
    EXPECT_EQ(g_ws_bd_from_interp, 0u);
    psx_ws_backdrop_ring_json(json, 300);
    EXPECT_LT(std::string(json).size(), 300u);
    EXPECT_EQ(std::string(json).back(), ']');
}

TEST_F(WsBackdrop, RingRecordText)
{
    psx_ws_backdrop_ring_note(0x8001ABCD, 1, 2, 0xFFF0, 0x10, 1, 0xC, 0xD, 0xB, 0xDD);
    std::vector<char> json(1 << 20);
    psx_ws_backdrop_ring_json(json.data(), static_cast<int>(json.size()));
    const std::string text = json.data();
    const std::string last = "\"pc\":\"8001ABCD\",\"k\":1,\"wc\":2,\"o\":-16,\"fin\":16,\"ext\":\"00000001\","
                             "\"cam\":\"0000000C\",\"cnt\":\"0000000D\",\"base\":\"0000000B\",\"dl\":\"000000DD\"}]";
    ASSERT_GT(text.size(), last.size());
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
    EXPECT_EQ(text.rfind("\"seq\":", 0), 0u);
}

TEST_F(WsBackdrop, FullWidthQuadsAreStretched)
{
    shown_display_320x240();
    native_wide_16_9();
    int x[4] = {10, 310, 10, 310}, y[4] = {0, 0, 64, 64};
    ws_nw_backdrop_stretch_quad(x, y);
    EXPECT_EQ(x[0], -40);  // 160 + (-150 * 426 - 160) / 320
    EXPECT_EQ(x[1], 360);
    // One row less, 63 instead of 64, and the quad stays where it is.
    int low[4] = {10, 310, 10, 310}, ly[4] = {0, 0, 63, 63};
    ws_nw_backdrop_stretch_quad(low, ly);
    EXPECT_EQ(low[0], 10);
}

TEST_F(WsBackdrop, SitesAndPhaseClassification)
{
    const uint32_t sites[] = {0x80020000, 0x80020010};
    EXPECT_EQ(psx_ws_set_backdrop_sites(sites, 2), 2);
    // 0xA0020010 and 0x80020010 share the physical address 0x00020010.
    EXPECT_EQ(psx_ws_is_backdrop_site(0xA0020010), 1);
    EXPECT_EQ(psx_ws_set_backdrop_sites(sites, 0), 0);
    EXPECT_EQ(psx_ws_is_backdrop_site(0x80020000), 0);

    shown_display_320x240();
    native_wide_16_9();
    gpu_ws_set_nw_phase_backdrop(1);
    // The previous frame ended in its 3-D phase; a new frame starts in the backdrop phase.
    gp0({0x30000000, 0, 0, 0, 0, 0});
    EXPECT_EQ(psx_ws_prim_in_backdrop(), 0);
    s_frame_count += 1;
    gp0({0x20000000, 0, 0, 0});
    EXPECT_EQ(psx_ws_prim_in_backdrop(), 1);
    gpu_ws_set_nw_textured_edges(1, 150);
    g_gpu.gp0_cmd_buf[0] = 0x24000000;
    EXPECT_EQ(psx_ws_prim_in_backdrop(), 2);
}

TEST_F(WsBackdrop, DebugFilterDecidesAlone)
{
    g_dbg_mode = 7;
    EXPECT_EQ(psx_ws_prim_in_backdrop(), 1);
    g_dbg_mode = 8;
    g_gpu.gp0_cmd_buf[0] = 0x64000000;
    EXPECT_EQ(psx_ws_prim_in_backdrop(), 0);
    // The snapshot publishes the matches counted since the previous one: the mode 7 query made
    // one, the mode 8 query none. A second snapshot with no query between therefore reads 0.
    psx_ws_dbg_gate_frame_snapshot();
    EXPECT_EQ(g_dbg_match_n, 1u);
    psx_ws_dbg_gate_frame_snapshot();
    EXPECT_EQ(g_dbg_match_n, 0u);
}

} // namespace
