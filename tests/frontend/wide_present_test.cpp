// A native-wide frame presented through the software presenter: a 640-column display at 16:9 is
// 854 columns wide, more than a 640-column staging buffer and texture hold.
#include "frontend/frontend.h"
#include "frontend/diagnostics_internal.h"
#include "frontend/host_internal.h"
#include "frontend/present_internal.h"

#include "core/core.h"
#include "gpu/gpu.h"
#include "gpu/widescreen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Gives each test a hidden window with a software renderer and hooks the presenter to the GPU's
// vblank. The widescreen settings are process-wide, so TearDown puts them back to 4:3 with wide
// rendering off.
class WidePresentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to be set before SDL_Init, which picks the video driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        sdl_window = SDL_CreateWindow("corvantis", 0, 0, 854, 480, SDL_WINDOW_HIDDEN);
        ASSERT_NE(sdl_window, nullptr) << SDL_GetError();
        sdl_renderer = SDL_CreateRenderer(sdl_window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(sdl_renderer, nullptr) << SDL_GetError();
        ASSERT_EQ(ensure_sw_sdl_present(), 0);
        vblank_tick_reset_for_tests();
        present_paths_reset_for_tests();
        frontend_rings_reset_for_tests();
        g_frame_period_ms = 0;
        gr_set_backend(RENDERER_SOFTWARE);
        gpu_init();
        gr_set_scale(1);
        gpu_set_vblank_callback(sdl_vblank_present);
    }
    void TearDown() override
    {
        // Unhooked first, so that a later vblank cannot call the presenter once the window is
        // gone.
        gpu_set_vblank_callback(nullptr);
        gpu_ws_configure(4, 3, 0, 0, WS_MODE_OFF);
        gpu_ws_set_full_2d(0);
        gr_wide_configure(0, 0);
        g_ws_native_wide = 0;
        g_video_aspect_num = 4;
        g_video_aspect_den = 3;
        present_paths_reset_for_tests();
        // Done while the window and SDL are still up, since SDL objects cannot outlive them.
        sw_presenter_reset_for_tests();
        SDL_DestroyWindow(sdl_window);
        sdl_window = nullptr;
        SDL_Quit();
        g_frame_period_ms = g_guest_frame_period_ms;
    }
};

TEST_F(WidePresentTest, WideFrameFitsTheStagingBufferAndTexture)
{
    g_ws_native_wide = 1;
    g_video_aspect_num = 16;
    g_video_aspect_den = 9;
    refresh_widescreen_projection();
    gpu_ws_set_full_2d(1);  // widened without waiting for evidence
    gpu_write_gp1(0x05000000);            // display at (0, 0)
    // From 0x260 to 0xC60 is 2,560 video clocks, which at 4 clocks a pixel makes 640 columns.
    gpu_write_gp1(0x06C60260);            // horizontal range
    gpu_write_gp1(0x07000000 | 256 << 10 | 16);
    gpu_write_gp1(0x08000027);            // 640 columns, 480 lines interlaced
    gpu_write_gp1(0x03000000);            // display on
    gpu_write_gp0(0xE3000000);            // drawing area (0, 0)
    gpu_write_gp0(0xE4000000 | 479u << 10 | 639u);
    gpu_write_gp0(0x020000F8);            // red fill of the framebuffer
    gpu_write_gp0(0x00000000);
    // Height 0x1E0 is 480 and width 0x280 is 640, so the fill covers the drawing area exactly.
    gpu_write_gp0(0x01E00280);
    gpu_vblank_tick();
    // Entries count from zero, so total - 1 is the newest, the one this tick recorded.
    PresentRingEntry e{};
    ASSERT_EQ(present_ring_get(present_ring_total() - 1, &e), 1);
    EXPECT_EQ(e.kind, PRESENT_WIDE);
    EXPECT_EQ(e.fallback, 0);
    EXPECT_EQ(e.presented_width, 854);
    EXPECT_EQ(e.lines, 480);
    int tw = 0, th = 0;
    ASSERT_EQ(SDL_QueryTexture(sdl_texture, nullptr, nullptr, &tw, &th), 0);
    // Lower bounds: a larger texture passes too, and 1706 x 576 has room for the 854 x 480 frame.
    EXPECT_GE(tw, 1706);
    EXPECT_GE(th, 576);
}

} // namespace
