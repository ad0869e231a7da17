/*
 * Checks the GPU's widescreen state through its setters and globals: the horizontal scale for each
 * mode, the native-wide margins, and the choice between plain 4:3 and widescreen for a frame.
 * Evidence is kept as stamps holding a frame number, and gpu_ws_present_native_43() turns their
 * ages into that choice. Tests therefore set the mode first, then the evidence, and only then ask.
 * The fixture supplies the register helpers and g_rec, the log of backend calls.
 */
#include "widescreen_fixture.h"

#include <string>

namespace {

using WsState = WsTest;

TEST_F(WsState, ModeOffNeverPresentsPlainAndSqueezeRatiosReduce)
{
    EXPECT_EQ(gpu_ws_present_native_43(), 0);
    gpu_ws_configure(16, 9, 0, 0, WS_MODE_SQUEEZE);
    EXPECT_EQ(ws_xnum, 3);
    EXPECT_EQ(ws_xden, 4);
    gpu_ws_configure(0, 0, 0, 1, WS_MODE_SQUEEZE);  // defaults to 4:3: no squeeze
    EXPECT_EQ(ws_cfg_num, 4);
    EXPECT_EQ(ws_cfg_den, 3);
    EXPECT_EQ(ws_xnum, ws_xden);
    // Native wide adds columns instead of shrinking x, so the scale stays 1/1 even at 16:9.
    gpu_ws_configure(16, 9, 0, 0, WS_MODE_NATIVE_WIDE);
    EXPECT_EQ(ws_xnum, 1);
    EXPECT_EQ(ws_xden, 1);
}

TEST_F(WsState, NativeWideMarginAndExtraAt320)
{
    shown_display_320x240();
    native_wide_16_9();
    EXPECT_EQ(ws_disp_w(), 320);
    // 320 * (16/9) / (4/3) is 426.67, cut to 426; the 106 extra columns split into 53 on each
    // side.
    EXPECT_EQ(ws_nw_offset(), 53);
    EXPECT_EQ(ws_nw_extra(), 106);
    EXPECT_EQ(ws_nw_present_width(), 426);
    gpu_ws_configure(4, 3, 0, 0, WS_MODE_NATIVE_WIDE);
    EXPECT_EQ(ws_nw_offset(), 0);
    EXPECT_EQ(ws_nw_present_width(), 320);
}

// Gate and evidence decisions: which frames present plain 4:3.
TEST_F(WsState, PlainDecisionTable)
{
    static const uint32_t gate_values[] = {5, 7};
    constexpr uint32_t GATE = 0x80010000;
    struct Case {
        const char* name;
        bool gate;
        uint32_t gate_word;
        bool full_2d;
        bool gte_mode;
        uint32_t tag_age, gte_age, ovh_age;  // frames since the stamp; 1000 = never
        int plain;
    };
    // With a gate set, a word outside gate_values gives plain output whatever the other evidence;
    // a hit still needs full 2D or an overhang at most 6 frames old. Without a gate, full 2D is
    // enough, a tag counts for 2 frames and needs the overhang too, and in GTE mode projections
    // count for 45 frames and a fresh tag does without the overhang.
    const Case cases[] = {
        {"gate miss beats full 2D", true, 6, true, false, 1000, 1000, 1000, 1},
        {"gate hit without overhang", true, 7, false, false, 0, 1000, 1000, 1},
        {"gate hit with overhang 6 old", true, 7, false, false, 1000, 1000, 6, 0},
        {"gate hit with overhang 7 old", true, 7, false, false, 1000, 1000, 7, 1},
        {"gate hit and full 2D", true, 5, true, false, 1000, 1000, 1000, 0},
        {"no evidence", false, 0, false, false, 1000, 1000, 1000, 1},
        {"full 2D", false, 0, true, false, 1000, 1000, 1000, 0},
        {"tag 3 frames old", false, 0, false, false, 3, 1000, 0, 1},
        {"fresh tag without overhang", false, 0, false, false, 2, 1000, 1000, 1},
        {"fresh tag with overhang", false, 0, false, false, 2, 1000, 6, 0},
        {"gte projections 45 old", false, 0, false, true, 1000, 45, 1000, 0},
        {"gte projections 46 old", false, 0, false, true, 1000, 46, 1000, 1},
        {"gte mode with fresh tag", false, 0, false, true, 0, 1000, 1000, 0},
    };
    for (const Case& c : cases) {
        // Rows without a gate do not clear one themselves, so they depend on this reset to drop
        // what an earlier row set.
        ws_defaults();
        gpu_ws_configure(16, 9, 0, 0, WS_MODE_SQUEEZE);
        if (c.gate) {
            ram_word(GATE, c.gate_word);
            gpu_ws_set_gameplay_state_gate(GATE, gate_values, 2);
        }
        gpu_ws_set_full_2d(c.full_2d);
        gpu_ws_set_gte_game_mode(c.gte_mode);
        uint32_t now = ws_frame();
        ws_last_tag_stamp = now - c.tag_age;
        ws_last_gte_stamp = now - c.gte_age;
        ws_sust_ovh_stamp = now - c.ovh_age;
        EXPECT_EQ(gpu_ws_present_native_43(), c.plain) << c.name;
    }
}

TEST_F(WsState, ForceTwoDNeedsLeadingOneAndMoviesStayPlain)
{
    gpu_ws_configure(16, 9, 0, 0, WS_MODE_SQUEEZE);
    setenv("PSX_WS_FORCE_2D", "yes", 1);
    // Reset after each setenv() so that the new value is taken up, not one remembered from an
    // earlier query.
    gpu_ws_force_2d_reset_for_tests();
    EXPECT_EQ(gpu_ws_present_native_43(), 1);
    setenv("PSX_WS_FORCE_2D", "1", 1);
    gpu_ws_force_2d_reset_for_tests();
    EXPECT_EQ(gpu_ws_present_native_43(), 0);
    // A 24-bit display is a movie: plain from the next frame's test on.
    gp1({0x08000011});
    // Bit 4 of the display mode word selects 24-bit colour; the frame number must move on before
    // the answer changes.
    s_frame_count += 1;
    EXPECT_EQ(gpu_ws_present_native_43(), 1);
}

TEST_F(WsState, OverhangAndProjectionEvidence)
{
    shown_display_320x240();
    gpu_ws_set_gte_game_mode(1);
    for (int frame = 0; frame < 2; ++frame) {
        for (int i = 0; i < 4; ++i)
            ws_note_overhang(-30, 100);
        ws_note_overhang(0, 344);  // within the slack: not an overhang
        psx_ws_note_gte_project(48);
        if (frame == 0)
            s_frame_count += 1;
    }
    EXPECT_EQ(ws_last_ovh_stamp, ws_frame());
    EXPECT_EQ(ws_sust_ovh_stamp, ws_frame());
    // Four, not five: the call reaching 344, 24 columns past the 320 edge, is not counted.
    EXPECT_EQ(ws_ovh_prev, 4u);
    EXPECT_EQ(ws_sust_world3d_stamp, ws_frame());
    EXPECT_EQ(ws_last_gte_stamp, ws_frame());
    EXPECT_EQ(ws_gte_prev_verts, 48u);
    WsDebugInfo d;
    gpu_ws_get_debug(&d);
    EXPECT_EQ(d.ovh_prims, 4u);
    EXPECT_EQ(d.gte_verts, 48u);
    EXPECT_EQ(d.game_mode, 1u);
    EXPECT_EQ(d.ot_rank, -1);
    gpu_ws_get_debug(nullptr);
}

TEST_F(WsState, FifthDisplayBaseDropsTheOldest)
{
    // Five distinct x values pass through a list of four. The second 0 neither takes a slot nor
    // counts as newer: either would leave 0 at index 0 instead of 320.
    for (uint32_t x : {0u, 320u, 0u, 640u, 100u, 200u})
        gp1({0x05000000 | x});
    ASSERT_EQ(ws_fb_n, 4);
    EXPECT_EQ(ws_fb_base[0], 320u);
    EXPECT_EQ(ws_fb_base[3], 200u);
}

TEST_F(WsState, SyncTargetConfiguresTheBackend)
{
    shown_display_320x240();
    full_draw_area();
    g_rec.clear();
    native_wide_16_9();
    ASSERT_EQ(g_rec.named("wide_").size(), 2u);
    EXPECT_EQ(g_rec.named("wide_")[0], "wide_configure(426,53)");
    EXPECT_EQ(g_rec.named("wide_")[1], "wide_set_target(0)");
    g_rec.clear();
    gpu_ws_configure(16, 9, 0, 0, WS_MODE_SQUEEZE);
    EXPECT_EQ(g_rec.named("wide_")[0], "wide_disable_target()");
}

TEST_F(WsState, ClampsAndFlags)
{
    gpu_ws_set_cull_guard_pixels(300);
    gpu_ws_set_activation_guard_pixels(-4);
    EXPECT_EQ(ws_cull_guard_pixels, 256);
    EXPECT_EQ(ws_activation_guard_pixels, 0);
    uint32_t values[20] = {};
    gpu_ws_set_gameplay_state_gate(0x80000100, values, 20);
    EXPECT_EQ(ws_gameplay_state_value_count, 16);
    gpu_ws_set_auto_hooks(5, 0);
    EXPECT_EQ(psx_ws_auto_cull_on(), 1);
}

} // namespace
