// Synthetic vblanks through the GPU's vblank step under SDL's offscreen video driver:
// CPU frames presented by the software presenter, screenshots, the blank path, the
// load-turbo sequence, fast forward and the movie skip.
#include "frontend/frontend.h"
#include "frontend/diagnostics_internal.h"
#include "frontend/host_internal.h"
#include "frontend/netplay_internal.h"
#include "frontend/present_internal.h"

#include "cdrom/cdrom_internal.h"
#include "core/core.h"
#include "core/records.h"
#include "devices/devices.h"
#include "devices/mdec_internal.h"
#include "gpu/gpu.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kBars[4] = {0x0000F8, 0x00F800, 0xF80000, 0x808080};
constexpr uint32_t kBlock = 0x40C0F8;

void gp0(std::initializer_list<uint32_t> words)
{
    for (uint32_t w : words)
        gpu_write_gp0(w);
}

void fill(uint32_t colour, int x, int y, int w, int h)
{
    gp0({0x02000000 | colour, static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(x),
         static_cast<uint32_t>(h) << 16 | static_cast<uint32_t>(w)});
}

// 320 x 240 NTSC display at VRAM (0, 0); lines_end 256 gives 240 lines, 240 gives 224.
void show_display(uint32_t lines_end = 256)
{
    gpu_write_gp1(0x05000000);
    gpu_write_gp1(0x06C60260);
    gpu_write_gp1(0x07000000 | lines_end << 10 | 16);
    gpu_write_gp1(0x08000001);
    gpu_write_gp1(0x03000000);
}

void draw_bars()
{
    for (int i = 0; i < 4; ++i)
        fill(kBars[i], i * 80, 0, 80, 240);
    fill(kBlock, 0, 120, 80, 120);
}

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
};

Image decode(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Image img;
    int n = 0;
    stbi_uc* px = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &img.w, &img.h, &n, 3);
    if (px) {
        img.rgb.assign(px, px + static_cast<size_t>(img.w) * img.h * 3);
        stbi_image_free(px);
    }
    return img;
}

// The window's backbuffer pixel (the software renderer keeps it after a present).
uint32_t screen_pixel(int x, int y)
{
    SDL_Rect r{x, y, 1, 1};
    uint32_t px = 0;
    SDL_RenderSetLogicalSize(sdl_renderer, 0, 0);
    SDL_RenderReadPixels(sdl_renderer, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    SDL_RenderSetLogicalSize(sdl_renderer, g_logical_w, 480);
    return px & 0xFFFFFF;
}

class VblankPresentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The software renderer draws into the window's own surface, no GL stack behind it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        sdl_window = SDL_CreateWindow("corvantis", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
        ASSERT_NE(sdl_window, nullptr) << SDL_GetError();
        sdl_renderer = SDL_CreateRenderer(sdl_window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(sdl_renderer, nullptr) << SDL_GetError();
        SDL_RenderSetLogicalSize(sdl_renderer, 640, 480);
        ASSERT_EQ(ensure_sw_sdl_present(), 0);
        host_keymap_load(nullptr);
        vblank_tick_reset_for_tests();
        present_paths_reset_for_tests();
        frontend_rings_reset_for_tests();
        g_video_aa = 0;
        g_low_latency_input = 0;
        g_frame_period_ms = 0;  // unpaced: the tests tick as fast as they like
        gr_set_backend(RENDERER_SOFTWARE);
        gpu_init();
        gpu_set_vblank_callback(sdl_vblank_present);
        dir = fs::temp_directory_path() / ("corv_vblank_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        gpu_set_vblank_callback(nullptr);
        vblank_tick_set_keyboard_for_tests(nullptr, 0);
        sw_presenter_reset_for_tests();
        SDL_DestroyWindow(sdl_window);
        sdl_window = nullptr;
        SDL_Quit();
        g_frame_period_ms = g_guest_frame_period_ms;
        g_low_latency_input = 1;
        g_video_aa = 1;
        g_turbo_loads_enabled = 0;
        g_auto_skip_fmv = 0;
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(VblankPresentTest, CpuFramePresentedAndScreenshotMatchesGolden)
{
    show_display();
    draw_bars();
    gpu_vblank_tick();
    EXPECT_EQ(s_frame_count, 1u);
    PresentRingEntry e{};
    ASSERT_EQ(present_ring_get(present_ring_total() - 1, &e), 1);
    EXPECT_EQ(e.kind, PRESENT_CANONICAL);  // widescreen off: the canonical 4:3 path
    EXPECT_EQ(e.width, 320);
    EXPECT_EQ(e.lines, 240);

    const fs::path shot = dir / "shot.png";
    const uint32_t seq = present_shot_seq();
    ASSERT_EQ(present_shot_request(shot.c_str()), 1);
    gpu_vblank_tick();
    ASSERT_EQ(present_shot_seq(), seq + 1);
    EXPECT_EQ(present_shot_ok(), 1u);

    const Image got = decode(shot);
    const Image want = decode(fs::path(CORV_TEST_SOURCE_DIR) / "tests/frontend/golden/present_bars.png");
    ASSERT_EQ(want.w, 640);
    ASSERT_EQ(got.w, want.w);
    ASSERT_EQ(got.h, want.h);
    EXPECT_TRUE(got.rgb == want.rgb);
}

TEST_F(VblankPresentTest, ShortDisplayIsLetterboxedAndCentred)
{
    show_display(240);  // 224 lines
    draw_bars();
    gpu_vblank_tick();
    EXPECT_EQ(screen_pixel(100, 15), 0u);   // 224 lines shown 448 high, 16 black rows above
    EXPECT_NE(screen_pixel(100, 16), 0u);
    EXPECT_NE(screen_pixel(100, 463), 0u);
    EXPECT_EQ(screen_pixel(100, 464), 0u);
}

TEST_F(VblankPresentTest, FailedScreenshotReportsFailureAndLeavesNoFile)
{
    show_display();
    draw_bars();
    const fs::path shot = dir / "missing" / "shot.png";
    ASSERT_EQ(present_shot_request(shot.c_str()), 1);
    const uint32_t seq = present_shot_seq();
    gpu_vblank_tick();
    EXPECT_EQ(present_shot_seq(), seq + 1);
    EXPECT_EQ(present_shot_ok(), 0u);
    EXPECT_FALSE(fs::exists(shot));
    EXPECT_EQ(present_shot_request(""), 0);
}

TEST_F(VblankPresentTest, DisabledDisplayPresentsBlackOnce)
{
    show_display();
    draw_bars();
    gpu_vblank_tick();
    ASSERT_NE(screen_pixel(400, 100), 0u);
    gpu_write_gp1(0x03000001);  // display off
    gpu_vblank_tick();
    EXPECT_EQ(screen_pixel(400, 100), 0u);
    PresentRingEntry e{};
    ASSERT_EQ(present_ring_get(present_ring_total() - 1, &e), 1);
    EXPECT_EQ(e.kind, PRESENT_BLANK);

    // Paint the backbuffer without presenting: a second blank vblank must leave it alone.
    SDL_SetRenderDrawColor(sdl_renderer, 255, 0, 0, 255);
    SDL_RenderClear(sdl_renderer);
    gpu_vblank_tick();
    EXPECT_EQ(screen_pixel(400, 100), 0xFF0000u);
    EXPECT_EQ(present_ring_total(), 3u);  // every vblank is still recorded

    s_force_present_after_load = 1;  // a state load forces one more black frame
    gpu_vblank_tick();
    EXPECT_EQ(screen_pixel(400, 100), 0u);

    SDL_RenderClear(sdl_renderer);
    gpu_write_gp1(0x03000000);
    gpu_vblank_tick();
    gpu_write_gp1(0x03000001);
    gpu_vblank_tick();  // a new blank period presents black again
    EXPECT_EQ(screen_pixel(400, 100), 0u);
}

// Load lengths and the turbo state of each vblank, with the default six release frames.
TEST_F(VblankPresentTest, LoadTurboSequence)
{
    show_display();
    g_turbo_loads_enabled = 1;
    fntrace_mark_game_started(nullptr);
    auto vblank = [](bool loading) {
        cdrom::g_cd.reading = loading ? 1 : 0;
        const uint64_t before = g_turbo_loads_frames;
        gpu_vblank_tick();
        return g_turbo_loads_frames != before;
    };
    std::string seq;
    for (int i = 0; i < 3; ++i)
        seq += vblank(true) ? 'T' : '.';
    for (int i = 0; i < 2; ++i)
        seq += vblank(false) ? 'T' : '.';
    EXPECT_EQ(seq, ".....");  // three vblanks of loading never engage

    seq.clear();
    for (int i = 0; i < 4; ++i)
        seq += vblank(true) ? 'T' : '.';
    for (int i = 0; i < 7; ++i)
        seq += vblank(false) ? 'T' : '.';
    EXPECT_EQ(seq, "...TTTTTTT.");  // fourth vblank on, then six release vblanks

    seq.clear();
    for (int i = 0; i < 4; ++i)
        seq += vblank(true) ? 'T' : '.';
    for (int i = 0; i < 2; ++i)
        seq += vblank(false) ? 'T' : '.';
    seq += vblank(true) ? 'T' : '.';  // a load inside the release tail engages at once
    EXPECT_EQ(seq, "...TTTT");
    cdrom::g_cd.reading = 0;

    // Every change of (read, load, turbo) is noted; the first vblank always is.
    LoadTransitionEntry first{};
    ASSERT_EQ(load_transition_get(0, &first), 1);
    EXPECT_EQ(first.frame, 1u);
    EXPECT_GE(load_transition_total(), 6u);
}

TEST_F(VblankPresentTest, TurboPeriodPresentsOneVblankInThirty)
{
    show_display();
    g_turbo_loads_enabled = 1;
    g_turbo_load_release_frames = 60;
    fntrace_mark_game_started(nullptr);
    cdrom::g_cd.reading = 1;
    for (int i = 0; i < 3; ++i)
        gpu_vblank_tick();
    const uint64_t presents = present_ring_total();
    for (int i = 0; i < 60; ++i)
        gpu_vblank_tick();
    EXPECT_EQ(present_ring_total() - presents, 2u);
    cdrom::g_cd.reading = 0;
    g_turbo_load_release_frames = 6;
}

struct FastForwardCase {
    const char* speed;
    uint64_t presents_of_eight;
};

TEST_F(VblankPresentTest, FastForwardThinsPresentsWhileTurboKeyHeld)
{
    show_display();
    const FastForwardCase cases[] = {{"max", 2}, {"3", 4}, {"17", 4}, {"abc", 4}, {"8", 2}};
    uint8_t keys[SDL_NUM_SCANCODES] = {};
    keys[SDL_SCANCODE_TAB] = 1;
    vblank_tick_set_keyboard_for_tests(keys, 0);
    uint64_t presents = present_ring_total();
    for (int i = 0; i < 4; ++i)
        gpu_vblank_tick();
    EXPECT_EQ(present_ring_total() - presents, 4u);  // the hidden window has no input focus

    SDL_Window* window = sdl_window;
    sdl_window = nullptr;  // without a window the key always counts
    for (const FastForwardCase& c : cases) {
        vblank_tick_reset_for_tests();
        setenv("PSX_FAST_FORWARD_SPEED", c.speed, 1);
        vblank_tick_set_keyboard_for_tests(keys, 0);
        const uint64_t presents = present_ring_total();
        for (int i = 0; i < 8; ++i)
            gpu_vblank_tick();
        EXPECT_EQ(present_ring_total() - presents, c.presents_of_eight) << c.speed;
    }
    unsetenv("PSX_FAST_FORWARD_SPEED");
    const uint8_t none[SDL_NUM_SCANCODES] = {};
    vblank_tick_set_keyboard_for_tests(none, 0);
    presents = present_ring_total();
    gpu_vblank_tick();
    EXPECT_EQ(present_ring_total() - presents, 1u);
    sdl_window = window;
}

TEST_F(VblankPresentTest, MovieSkipPressesStartWithoutFrameTable)
{
    show_display();
    g_auto_skip_fmv = 1;
    g_fmv_skip_no_xa = 1;
    g_fmv_skip_no_xa_hold = 4;
    mdec::g_mdec_decode_count += 1;  // the decoder worked since the last vblank
    gpu_vblank_tick();
    EXPECT_EQ(sio_get_pad_buttons_slot(0) & 0x0008, 0);  // Start pressed (active low)
    gpu_vblank_tick();  // no new decode: the hold keeps the skip armed
    EXPECT_EQ(sio_get_pad_buttons_slot(0) & 0x0008, 0);
    g_fmv_skip_no_xa = 0;
}

// The debug server's forced pad as the core's hooks hand it over: one word per call, the
// sticks while forced, the turbo flag.
struct ForcedInput {
    std::vector<int> words;
    size_t taken = 0;
    bool sticks = false;
    int turbo = 0;
};
ForcedInput s_forced_input;

int forced_word()
{
    ForcedInput& f = s_forced_input;
    return f.taken < f.words.size() ? f.words[f.taken++] : -1;
}

int forced_sticks(uint8_t out[4])
{
    if (!s_forced_input.sticks) return 0;
    const uint8_t sticks[4] = {0, 255, 10, 20};
    std::memcpy(out, sticks, 4);
    return 1;
}

int forced_turbo() { return s_forced_input.turbo; }

class ForcedInputTest : public VblankPresentTest {
protected:
    void SetUp() override
    {
        VblankPresentTest::SetUp();
        saved_ = g_diagnostics_hooks;
        DiagnosticsHooks hooks{};
        hooks.input_override = forced_word;
        hooks.axis_override = forced_sticks;
        hooks.turbo_enabled = forced_turbo;
        diagnostics_register_hooks(hooks);
        s_forced_input = ForcedInput{};
    }
    void TearDown() override
    {
        g_diagnostics_hooks = saved_;
        g_headless = 0;
        VblankPresentTest::TearDown();
    }
    DiagnosticsHooks saved_{};
};

// Headless and in the window (where the late sample reads the pads a second time in the same
// frame), a forced word holds port 1 for as many frames as it is given and port 2 stays as
// sampled; the hook is asked once per frame; forced sticks replace port 1's; when the force
// ends, port 1 (no host device behind it here) is released with its sticks centred.
TEST_F(ForcedInputTest, ForcedPadReachesPortOneOncePerFrame)
{
    show_display();
    constexpr int kCross = 0xBFFF;
    for (const int headless : {1, 0}) {
        g_headless = headless;
        g_low_latency_input = headless ? 0 : 1;
        s_forced_input = ForcedInput{{kCross, kCross}, 0, false, 0};
        std::vector<int> port1, port2;
        for (int i = 0; i < 3; ++i) {
            gpu_vblank_tick();
            port1.push_back(sio_get_pad_buttons_slot(0));
            port2.push_back(sio_get_pad_buttons_slot(1));
        }
        EXPECT_EQ(port1, (std::vector<int>{kCross, kCross, 0xFFFF})) << "headless " << headless;
        EXPECT_EQ(port2, (std::vector<int>{0xFFFF, 0xFFFF, 0xFFFF})) << "headless " << headless;
        EXPECT_EQ(s_forced_input.taken, 2u) << "headless " << headless;
    }
    s_forced_input.sticks = true;
    gpu_vblank_tick();
    uint8_t sticks[4] = {};
    sio_get_pad_sticks(0, sticks);
    EXPECT_EQ(std::vector<uint8_t>(sticks, sticks + 4), (std::vector<uint8_t>{0, 255, 10, 20}));
    s_forced_input.sticks = false;
    gpu_vblank_tick();
    sio_get_pad_sticks(0, sticks);
    EXPECT_EQ(std::vector<uint8_t>(sticks, sticks + 4), (std::vector<uint8_t>{128, 128, 128, 128}));
    EXPECT_EQ(sio_get_pad_buttons_slot(0), 0xFFFF);
}

// The turbo flag leaves the frame pacer alone; without it the first paced vblank sets its deadline.
TEST_F(ForcedInputTest, TurboFlagRunsUnpaced)
{
    show_display();
    g_frame_period_ms = 1000;
    s_frame_pacer.deadline = 0;
    s_forced_input.turbo = 1;
    gpu_vblank_tick();
    gpu_vblank_tick();
    EXPECT_EQ(s_frame_pacer.deadline, 0u);
    s_forced_input.turbo = 0;
    gpu_vblank_tick();
    EXPECT_NE(s_frame_pacer.deadline, 0u);
    s_frame_pacer.deadline = 0;
}

}  // namespace

namespace {

struct AspectCase {
    int w, h, num, den;
};

TEST_F(VblankPresentTest, AdaptiveAspectFollowsTheWindow)
{
    g_ws_adaptive_view = 1;
    const AspectCase cases[] = {{1000, 750, 4, 3}, {1920, 1080, 16, 9}, {2560, 1080, 16, 9}, {1200, 800, 3, 2}};
    for (const AspectCase& c : cases) {
        SDL_SetWindowSize(sdl_window, c.w, c.h);
        adaptive_display_aspect_tick();
        EXPECT_EQ(g_video_aspect_num, c.num) << c.w << "x" << c.h;
        EXPECT_EQ(g_video_aspect_den, c.den) << c.w << "x" << c.h;
        EXPECT_EQ(g_logical_w, c.num * 480 / c.den);
    }
    EXPECT_EQ(g_ws_projection_mode, 2);  // 3:2 with native wide wanted
    // The netplay vertical split keeps the projection squeezed.
    g_netplay_local_viewport = 1;
    refresh_widescreen_projection();
    EXPECT_EQ(g_ws_projection_mode, 1);
    g_netplay_local_viewport = 0;
    refresh_widescreen_projection();
    EXPECT_EQ(g_ws_projection_mode, 2);
}

uint64_t s_present_ms = 0;
uint64_t fake_present_elapsed(uint64_t) { return s_present_ms * host_clock_frequency() / 1000; }

TEST_F(VblankPresentTest, ThirdSlowPresentSwitchesVsyncOff)
{
    show_display();
    sw_presenter_set_present_timer_for_tests(fake_present_elapsed);
    s_present_ms = 251;
    gpu_vblank_tick();
    gpu_vblank_tick();
    EXPECT_EQ(g_present_vsync_disabled, 0);
    s_present_ms = 250;  // not slower than 250 ms
    gpu_vblank_tick();
    EXPECT_EQ(g_present_slow_count, 2);
    s_present_ms = 300;
    gpu_vblank_tick();
    EXPECT_EQ(g_present_vsync_disabled, 1);
    EXPECT_EQ(present_effective_swap_interval(), 0);
}

TEST_F(VblankPresentTest, FrameBlendAveragesWithThePreviousFrame)
{
    setenv("PSX_FRAME_BLEND", "1", 1);
    show_display();
    fill(0x0000F8, 0, 0, 320, 240);  // red 248
    gpu_vblank_tick();
    EXPECT_EQ(screen_pixel(10, 10), 0xF80000u);
    fill(0x000000, 0, 0, 320, 240);
    gpu_vblank_tick();
    EXPECT_EQ(screen_pixel(10, 10), 0x7C0000u);  // half of 248 plus half of 0
    unsetenv("PSX_FRAME_BLEND");
}

// A 24-bit display staged with one pad row above: the right eight columns stay black.
TEST_F(VblankPresentTest, Depth24StagingBlacksTheRightEdge)
{
    uint16_t* vram = gpu_get_vram();
    for (int i = 0; i < 1024 * 4; ++i)
        vram[i] = 0x7FFF;
    GpuDisplayInfo info{0, 0, 16, 2, 4, 1, 0, 0, 1, 0};
    std::vector<uint32_t> staged(16 * 4, 0x12345678);
    depth24_stage_scanout(&info, staged.data(), 16);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool picture = (y == 1 || y == 2) && x < 8;
            EXPECT_EQ(staged[y * 16 + x] != 0xFF000000u, picture) << x << "," << y;
        }
    depth24_stage_scanout(&info, nullptr, 16);
    depth24_stage_scanout(&info, staged.data(), 0);
}

}  // namespace
