// Validation of the runtime setters and their effects.
#include "frontend/frontend.h"
#include "frontend/present_internal.h"
#include "frontend/settings_internal.h"

#include <gtest/gtest.h>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        present_paths_reset_for_tests();
        g_video_vsync = 1;
        // -1 is a marker that lets a test see whether a refused call wrote anything.
        g_mod_disc_speed_divisor = g_mod_disc_instant_rate = -1;
        g_mod_load_wall_multiplier = g_mod_load_release_frames = -1;
    }
    void TearDown() override
    {
        present_paths_reset_for_tests();
        // The setters under test write to globals shared by the whole binary, so the periods,
        // vsync, interpolation and renderer go back to fixed values here. Tests that touch other
        // globals restore those themselves.
        g_guest_frame_period_ms = g_frame_period_ms = 1000.0 / 59.94;
        g_video_vsync = 1;
        g_frame_interpolation = 0;
        g_frame_interpolation_fps = 0;
        g_video_renderer = 1;
    }
};

struct AspectCase {
    unsigned num, den;
    int accepted;
};

TEST_F(SettingsTest, DisplayAspectBounds)
{
    // The accepted range runs from 4:3 to 32:9 with both ends included. 5:4 is 1.25, below 1.333,
    // and 33:9 is 3.667, above 3.556. A zero on either side is refused, so 16:0 must not reach a
    // division.
    const AspectCase cases[] = {{4, 3, 1}, {32, 9, 1}, {16, 9, 1}, {5, 4, 0}, {33, 9, 0},
                                {16, 0, 0}, {100, 9, 0}, {0, 3, 0}, {21, 9, 1}};
    for (const AspectCase& c : cases) {
        present_paths_reset_for_tests();
        // Starting from 1 makes the side effect visible: an accepted fixed aspect clears the
        // adaptive view, while a refused one leaves it at 1 and the numerator at its reset value
        // of 4.
        g_ws_adaptive_view = 1;
        EXPECT_EQ(psx_mod_set_fixed_display_aspect(c.num, c.den), c.accepted) << c.num << ":" << c.den;
        EXPECT_EQ(g_video_aspect_num, c.accepted ? static_cast<int>(c.num) : 4);
        EXPECT_EQ(g_ws_adaptive_view, c.accepted ? 0 : 1);
        // A second reset is needed because the fixed call may have changed the aspect. From here
        // the flag starts at 0, and only an accepted adaptive aspect turns it on.
        present_paths_reset_for_tests();
        EXPECT_EQ(psx_mod_set_adaptive_display_aspect(c.num, c.den), c.accepted) << c.num << ":" << c.den;
        EXPECT_EQ(g_ws_adaptive_view, c.accepted);
    }
}

TEST_F(SettingsTest, NativeVblankRate)
{
    // 59 and 1001 fall outside the accepted rates, and the refusal must leave the period at 1000 /
    // 59.94 ms.
    EXPECT_EQ(psx_mod_set_native_vblank_rate(59), 0);
    EXPECT_NEAR(g_frame_period_ms, 1000.0 / 59.94, 1e-9);
    EXPECT_EQ(psx_mod_set_native_vblank_rate(1001), 0);

    EXPECT_EQ(psx_mod_set_native_vblank_rate(60), 1);
    EXPECT_EQ(g_video_vsync, 1);
    EXPECT_NEAR(g_guest_frame_period_ms, 1000.0 / 60, 1e-9);

    // 60 left vsync on, but 75 switches it off. The period becomes 1000 / 75, about 13.33 ms.
    EXPECT_EQ(psx_mod_set_native_vblank_rate(75), 1);
    EXPECT_EQ(g_video_vsync, 0);
    EXPECT_NEAR(g_frame_period_ms, 1000.0 / 75, 1e-9);

    // Zero is accepted as a special case and stores a period of exactly 0, with no division by the
    // rate.
    EXPECT_EQ(psx_mod_set_native_vblank_rate(0), 1);
    EXPECT_EQ(g_frame_period_ms, 0.0);
    EXPECT_EQ(g_guest_frame_period_ms, 0.0);
}

struct PairCase {
    unsigned a, b;
    int accepted;
    int first, second;  // stored values when accepted
};

TEST_F(SettingsTest, DiscSpeed)
{
    // With a first value of 0 the second one counts, and 256 is its upper limit. With a nonzero
    // first value the second is not checked: 4 and 99 are accepted, and the rate stays at -1. The
    // first value may go up to 1024.
    const PairCase cases[] = {{0, 0, 0, -1, -1},   {0, 257, 0, -1, -1}, {0, 256, 1, 0, 256},
                              {4, 99, 1, 4, -1},   {1025, 0, 0, -1, -1}, {1024, 0, 1, 1024, -1}};
    for (const PairCase& c : cases) {
        // Without this, a refused row would find the values stored by the row before it.
        g_mod_disc_speed_divisor = g_mod_disc_instant_rate = -1;
        EXPECT_EQ(psx_mod_set_disc_speed(c.a, c.b), c.accepted) << c.a << "/" << c.b;
        EXPECT_EQ(g_mod_disc_speed_divisor, c.first);
        EXPECT_EQ(g_mod_disc_instant_rate, c.second);
    }
}

TEST_F(SettingsTest, LoadAccelerationAndControllerOverrides)
{
    EXPECT_EQ(psx_mod_set_load_acceleration(0, 6), 1);
    EXPECT_EQ(g_mod_load_wall_multiplier, 0);
    EXPECT_EQ(g_mod_load_release_frames, 6);
    // Each of these calls has one argument just over its limit, 1024 or 60. Neither may store
    // anything, so the multiplier is still the 0 accepted above, not 4.
    EXPECT_EQ(psx_mod_set_load_acceleration(1025, 6), 0);
    EXPECT_EQ(psx_mod_set_load_acceleration(4, 61), 0);
    EXPECT_EQ(g_mod_load_wall_multiplier, 0);

    EXPECT_EQ(psx_mod_set_controller_mode_override(1, 2), 1);
    EXPECT_EQ(g_mod_controller_mode_override[1], 2);
    // The first argument indexes the override array and must be 0 or 1. Mode 3 is refused as well,
    // one past the highest mode accepted here.
    EXPECT_EQ(psx_mod_set_controller_mode_override(2, 1), 0);
    EXPECT_EQ(psx_mod_set_controller_mode_override(0, 3), 0);

    EXPECT_EQ(psx_mod_set_controller_presentation_policy(0, nullptr, 1, 0), 0);
    // A lambda without captures converts to the plain function pointer that the setter takes.
    auto policy = [](ControllerPolicyQuery*) { return 1; };
    EXPECT_EQ(psx_mod_set_controller_presentation_policy(0, policy, 2, 5), 1);
    EXPECT_EQ(g_mod_controller_policy[0].initial_mode, 2);
    // The 5 passed in is stored as 1, so the field holds a flag and not the caller's number.
    EXPECT_EQ(g_mod_controller_policy[0].config_capable, 1);
    // TearDown does not touch the policy table, so the lambda is taken out here before other tests
    // can meet it.
    g_mod_controller_policy[0] = {nullptr, PSX_PAD_ANALOG, 0};
}

TEST_F(SettingsTest, InterpolationBlendSkipAndBezel)
{
    EXPECT_EQ(psx_mod_set_frame_interpolation(59), 0);
    EXPECT_EQ(g_frame_interpolation, 0);
    // Renderer 0 and the vsync value of 1 from SetUp are the opposite of what interpolation needs,
    // so the checks below prove that switching it on changes both.
    g_video_renderer = 0;
    EXPECT_EQ(psx_mod_set_frame_interpolation(120), 1);
    EXPECT_EQ(g_frame_interpolation, 1);
    EXPECT_EQ(g_frame_interpolation_fps, 120);
    EXPECT_EQ(g_video_renderer, 1);
    EXPECT_EQ(g_video_vsync, 0);

    EXPECT_EQ(psx_mod_set_frame_interpolation_blend(2), 0);
    EXPECT_EQ(psx_mod_set_frame_interpolation_blend(1), 1);
    EXPECT_EQ(g_frame_interpolation_blend, 1);
    g_frame_interpolation_blend = 0;

    EXPECT_EQ(psx_mod_set_auto_skip_fmv(2), 0);
    EXPECT_EQ(psx_mod_set_auto_skip_fmv(-1), 0);
    EXPECT_EQ(psx_mod_set_auto_skip_fmv(1), 1);
    EXPECT_EQ(g_auto_skip_fmv, 1);
    g_auto_skip_fmv = 0;

    EXPECT_EQ(psx_mod_set_bezel_artwork(""), 0);
    EXPECT_EQ(psx_mod_set_bezel_artwork(nullptr), 0);
    EXPECT_EQ(psx_mod_set_bezel_artwork("art/bezel.png"), 1);
    EXPECT_EQ(g_bezel_path, "art/bezel.png");
    g_bezel_path.clear();
}

TEST_F(SettingsTest, ScanlinesKeepAnOutOfRangeStrength)
{
    g_video_scanline_strength = 0.5f;
    // The two arguments are handled apart: scanlines are switched on although 2.0 is refused and
    // the old strength of 0.5 stays. The return value is the resulting on/off state, which is why
    // the later call with 0 returns 0.
    EXPECT_EQ(psx_video_set_scanlines(1, 2.0f), 1);
    float strength = 0;
    EXPECT_EQ(psx_video_get_scanlines(&strength), 1);
    EXPECT_EQ(strength, 0.5f);
    EXPECT_EQ(psx_video_set_scanlines(0, 0.25f), 0);
    // The strength pointer is optional, and null just asks for the state.
    EXPECT_EQ(psx_video_get_scanlines(nullptr), 0);
    EXPECT_EQ(g_video_scanline_strength, 0.25f);
    g_video_scanline_strength = 0.5f;
}

// Hooks are plain functions without a context argument, so what they record has to live in static
// storage.
int s_hook_calls[2];
TEST_F(SettingsTest, FrameHooksRunInOrderAndNativeWideResetsProjection)
{
    // A null hook has to be harmless once the hooks are run below.
    mod_register_frame_hook(nullptr);
    static int order = 0;
    mod_register_frame_hook([] { s_hook_calls[0] = ++order; });
    mod_register_frame_hook([] { s_hook_calls[1] = ++order; });
    run_mod_frame_hooks();
    // Only the relative order is compared, which holds even if other registered hooks run in
    // between.
    EXPECT_LT(s_hook_calls[0], s_hook_calls[1]);

    // Any nonzero value counts as on: 7 comes back as 1.
    EXPECT_EQ(psx_smooth_60fps_set(7), 1);
    EXPECT_EQ(psx_smooth_60fps_set(0), 0);

    g_ws_projection_mode = 0;
    g_ws_engaged = 0;  // not engaged: the projection is not pushed again
    psx_ws_set_native_wide(0);
    EXPECT_EQ(psx_ws_get_native_wide(), 0);
    EXPECT_EQ(g_ws_projection_mode, -1);
}

}  // namespace
