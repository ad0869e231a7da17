// Renderer choice and GPU options, then the host window, presenter and audio device.
#include "app/launch_internal.h"

#include "core/core.h"
#include "devices/devices.h"
#include "frontend/frontend.h"
#include "gpu/gl/gl.h"
#include "gpu/gpu.h"
#include "gte/gte.h"
#include "platform/platform.h"

#include <SDL.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

// Netplay present flags: OpenGL presents while the software rasteriser stays the authority.
int s_netplay_gl_present = 0;
// Set for either netplay renderer; without OpenGL presenting, it also keeps the staging buffer at
// 1x.
int s_netplay_sim_native_scale = 0;

namespace corv_app {

namespace {

// Lower limit for a configured width, not for the final window: fitting the height can still go
// below it.
constexpr int kMinWindowWidth = 640;
constexpr int kDefaultWindowWidth = 1280;
constexpr int kLogicalHeight = 480;
constexpr int kMaxScale = 4;
constexpr uint16_t kAudioS16LE = 0x8010;
// Frames per device buffer; at 44100 Hz this is about 23 ms of sound.
constexpr uint16_t kAudioSamples = 1024;

// A switch override read at GPU set-up: value 1 when set, non-empty and not starting with '0'.
void switch_override(const char* name, int& value)
{
    const char* v = std::getenv(name);
    // An unset variable leaves the caller's value alone, so this can run after settings and mods
    // as the last word.
    if (v != nullptr) value = platform::env_rule_on(v, platform::SwitchRule::NotZero) ? 1 : 0;
}

// Runs the pump once during bring-up, unless the gate is 1. Headless and windowed starts both call
// it after installing the mid-frame pump.
void prime_audio_pump()
{
    if (s_audio_gate == 1) return;
    sdl_audio_pump(s_audio_gate == 2);
}

// Does more than print: it also sends the display aspect and screen kind to the renderer, so it
// must run even if nobody reads the log.
void print_video_lines(const FrontSettings& front)
{
    if (front.geometry_correction || front.perspective_texturing)
        std::printf("corvantis: geometry correction %s, perspective texturing %s%s\n",
                    front.geometry_correction ? "on" : "off", front.perspective_texturing ? "on" : "off",
                    front.geometry_correction && front.scale == 1
                        ? " (needs [video] supersampling >= 2 to be visible)"
                        : "");
    gl_renderer_set_display_aspect(g_video_aspect_num, g_video_aspect_den);
    // Compares the ratio with 4:3 without dividing. 16:9 gives 48 against 36 and counts as wide,
    // while 8:6 gives 24 against 24 and does not.
    if (g_video_aspect_num * 3 != g_video_aspect_den * 4) {
        g_ws_engaged = 0;
        std::printf("corvantis: widescreen %d:%d (%s%s%s; engages at game entry)\n", g_video_aspect_num,
                    g_video_aspect_den, g_ws_native_wide ? "native-wide, present 1:1" : "GTE X-squash + stretched present",
                    g_ws_anchor_addr != 0 ? " + sprite tags" : "", g_ws_hud_sprt ? " + HUD squash" : "");
    }
    gpu_set_screen_kind(static_cast<uint32_t>(front.screen_model));
    if (front.scale > 1 || front.texture_filter == 1)
        std::printf("corvantis: supersampling %dx (antialiasing %s, texture filter %s)\n", front.scale,
                    front.antialiasing ? "on" : "off", front.texture_filter == 1 ? "bilinear" : "nearest");
    if (front.screen_model != 0)
        std::printf("corvantis: screen-colour model %s\n",
                    front.screen_model == 1 ? "crt" : front.screen_model == 2 ? "composite" : "trinitron");
}

// Opens a stereo 16-bit device in one of two modes: without a callback in legacy mode, or with a
// callback that pulls through the rate converter. Any failure returns quietly with no device
// recorded, and start-up goes on without sound.
void open_audio()
{
    audio_trace_init();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    const bool queue_mode = audio_legacy_mode();
    PsxAudioRequest request{g_audio_freq, kAudioS16LE, 2, kAudioSamples, queue_mode ? 0 : 1,
                            queue_mode ? nullptr : sdl_drc_callback, nullptr};
    PsxAudioObtained obtained{};
    const uint32_t device = psx_sdl_audio_open(&request, &obtained);
    if (device != 0 && !queue_mode) {
        // The callback starts pulling at resume, so the buffer is ready before that.
        RabConfig config;
        rab_config_defaults(&config);
        config.channels = 2;
        config.input_rate = 44100.0;
        // The converter must target the rate the device really opened with, which can differ from
        // the one requested.
        config.output_rate = obtained.frequency;
        config.taps = 32;
        config.phases = 512;
        // The ready flag is raised only if initialisation succeeded.
        if (rab_init(&s_drc, &config) == 0) s_drc_ready = 1;
    }
    if (device == 0) return;
    // The device is published together with its real rate before playback resumes.
    sdl_audio_device = device;
    g_audio_host_rate = obtained.frequency;
    audio_trace_set_tap_rate(2, static_cast<uint32_t>(obtained.frequency));
    psx_sdl_audio_resume(device);
}

// Reads the whole file into memory and decodes it there. A missing, empty or undecodable file only
// logs a line, since the bezel is decoration and the launch can do without it.
void load_bezel()
{
    const std::string& path = g_bezel_path;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int w = 0, h = 0, channels = 0;
    // The final 4 forces RGBA output whatever the file holds; channels receives the file's own
    // count and is not used.
    unsigned char* pixels = bytes.empty() ? nullptr
                                          : stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w,
                                                                  &h, &channels, 4);
    if (pixels == nullptr || w <= 0 || h <= 0) {
        if (pixels) stbi_image_free(pixels);
        std::printf("corvantis: bezel artwork not loaded: %s\n", path.c_str());
        return;
    }
    gl_renderer_set_bezel(pixels, w, h);
    stbi_image_free(pixels);
    std::printf("corvantis: bezel artwork %dx%d from %s\n", w, h, path.c_str());
}

// Presenter for when no GL context is active. It needs the window to exist and leaves sdl_renderer
// ready for the texture made next.
bool create_sdl_presenter(int scale)
{
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (present_effective_swap_interval() >= 1) flags |= SDL_RENDERER_PRESENTVSYNC;
    sdl_renderer = SDL_CreateRenderer(sdl_window, -1, flags);
    // The retry drops only the vsync flag, for a driver that refuses it; failing without vsync too
    // is an error.
    if (sdl_renderer == nullptr) sdl_renderer = SDL_CreateRenderer(sdl_window, -1, SDL_RENDERER_ACCELERATED);
    if (sdl_renderer == nullptr) {
        std::fprintf(stderr, "SDL_CreateRenderer failed: %s\n", SDL_GetError());
        return false;
    }
    // A zero or negative denominator would break the division below, so 3 takes its place.
    const int den = g_video_aspect_den > 0 ? g_video_aspect_den : 3;
    // The logical height is fixed at 480 per scale step and the width follows the aspect: 4:3 at
    // scale 2 gives 1280x960, and 16:9 at scale 1 gives 853x480.
    g_logical_w = scale * g_video_aspect_num * kLogicalHeight / den;
    SDL_RenderSetLogicalSize(sdl_renderer, g_logical_w, kLogicalHeight * scale);
    return true;
}

bool create_staging_and_texture(int scale)
{
    // Sized for the widest frame the presenter stages, so native-wide frames fit as well.
    const size_t pixels = static_cast<size_t>(kWidestFrameWidth) * kStagingHeight * scale * scale;
    sdl_pixel_buf = static_cast<uint32_t*>(std::calloc(pixels, sizeof(uint32_t)));
    if (sdl_pixel_buf == nullptr) {
        std::fprintf(stderr, "failed to allocate %dx staging buffer\n", scale);
        return false;
    }
    // With OpenGL active there is no SDL renderer to own a texture, so the buffer alone is enough.
    if (g_gl_active) return true;
    sdl_texture = SDL_CreateTexture(sdl_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    kWidestFrameWidth * scale, kStagingHeight * scale);
    if (sdl_texture == nullptr) {
        std::fprintf(stderr, "SDL_CreateTexture failed: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetTextureScaleMode(sdl_texture, g_video_aa ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return true;
}

// The tests run from the strongest case down: driver vsync first, then no frame period at all,
// then a pacer running although vsync was asked for, and last the plain pacer.
void print_present_cadence()
{
    if (present_vsync_owns_cadence()) {
        std::printf("corvantis: present cadence: driver vsync (%.1f Hz panel; wall-clock cap %.4f ms/frame)\n",
                    g_host_refresh_hz, g_frame_period_ms);
    } else if (!(g_frame_period_ms > 0.0)) {
        // The negated comparison sends zero, negative and NaN periods here alike.
        std::printf("corvantis: present cadence: uncapped (no pacer, no vsync)\n");
    } else if (g_video_vsync != 0 && !g_frame_interpolation && !g_netplay_vsync_forced_off) {
        if (g_host_refresh_hz > 0.0)
            std::printf("corvantis: present cadence: wall-clock pacer (%.4f ms/frame); driver vsync off on %.0f Hz "
                        "panel\n",
                        g_frame_period_ms, g_host_refresh_hz);
        else
            std::printf("corvantis: present cadence: wall-clock pacer (%.4f ms/frame); driver vsync off (host "
                        "refresh unknown)\n",
                        g_frame_period_ms);
    } else {
        std::printf("corvantis: present cadence: wall-clock pacer (%.4f ms/frame)\n", g_frame_period_ms);
    }
}

}  // namespace

// Picks a window size that keeps the aspect and fits the usable desktop. With 4:3, no configured
// width and 1920x1040 usable, the width starts at 1920, the height of 1440 is too tall, and the
// result is 1386x1039. Integer division rounds down, so the ratio can be off by a pixel.
WindowSize window_size_for(int aspect_w, int aspect_h, int configured_width, int usable_w, int usable_h)
{
    if (aspect_w <= 0 || aspect_h <= 0) {
        aspect_w = 4;
        aspect_h = 3;
    }
    WindowSize size{};
    if (usable_w > 0 && usable_h > 0) {
        // A display narrower than 640 pixels caps the window at its own width.
        const int low = std::min(kMinWindowWidth, usable_w);
        // std::clamp requires its lower bound not to exceed the upper one, which the min above
        // guarantees: a 600-pixel display clamps between 600 and 600.
        size.width = configured_width > 0 ? std::clamp(configured_width, low, usable_w) : usable_w;
        size.height = size.width * aspect_h / aspect_w;
        if (size.height > usable_h) {
            // The height limit wins over the 640 minimum: 1000x300 usable at 4:3 gives 400x300.
            size.width = usable_h * aspect_w / aspect_h;
            size.height = size.width * aspect_h / aspect_w;
        }
    } else {
        // Without display bounds only the minimum applies, so a configured 500 becomes 640, and no
        // width at all becomes 1280.
        size.width = configured_width > 0 ? std::max(configured_width, kMinWindowWidth) : kDefaultWindowWidth;
        size.height = size.width * aspect_h / aspect_w;
    }
    return size;
}

// A negative mod value means the mod has no opinion, so the player's setting stays.
void take_mod_corrections(FrontSettings& front)
{
    if (g_mod_geometry_correction >= 0) front.geometry_correction = g_mod_geometry_correction;
    if (g_mod_texture_correction >= 0) front.perspective_texturing = g_mod_texture_correction;
    if (g_mod_pgxp_cpu_mode >= 0) front.pgxp_cpu_mode = g_mod_pgxp_cpu_mode;
}

// Chooses the backend, initialises the GPU, then applies scale, filter, corrections and scanlines.
// The backend must be set before gpu_init. Final values are written back to front and the video
// globals, so later steps see what is really in use.
void init_renderer_and_gpu(bool netplay, FrontSettings& front)
{
    if (g_video_renderer == 2) {
        std::printf("corvantis: Vulkan renderer is not available in this build (PSX_ENABLE_VULKAN=OFF); using "
                    "OpenGL instead.\n");
        g_video_renderer = 1;
    }
    front.renderer = g_video_renderer;
    // Cleared on each call, so flags from an earlier netplay session do not carry over into an
    // offline one.
    s_netplay_gl_present = 0;
    s_netplay_sim_native_scale = 0;
    gl_renderer_set_cpu_auth_dual(0);
    const bool opengl = g_video_renderer == 1;
    if (!netplay) {
        gr_set_backend(opengl ? 1 : 0);
        std::printf("corvantis: renderer backend requested: %s\n", opengl ? "opengl" : "software");
    } else {
        s_netplay_sim_native_scale = 1;
        if (opengl) {
            s_netplay_gl_present = 1;
            g_gl_fbo_present = 1;
            gl_renderer_set_cpu_auth_dual(1);
            gr_set_backend(1);
            std::printf("corvantis: netplay — dual-raster (SW@1x CPU-auth + OpenGL present quality; no FBO "
                        "readback)\n");
            std::printf("corvantis: renderer backend requested: opengl (netplay dual-raster)\n");
        } else {
            gr_set_backend(0);
            std::printf("corvantis: renderer backend requested: software (netplay sim)\n");
        }
    }
    gpu_init();
    // Limits the request to 1 to 4: a setting of 0 becomes 1 and 8 becomes 4.
    int scale = std::clamp(front.scale, 1, kMaxScale);
    if (!netplay) {
        gr_set_scale(scale);
    } else if (s_netplay_gl_present && gl_renderer_cpu_auth_dual()) {
        gr_set_scale(scale);
        if (scale > 1) std::printf("corvantis: netplay GL present supersampling %dx (SW authority stays 1x)\n", scale);
    } else {
        gr_set_scale(1);
        if (scale > 1)
            std::printf("corvantis: netplay sim supersampling clamped to 1x (settings %dx kept for offline)\n", scale);
    }
    // Reads back the scale in force, which can be lower than requested: netplay in software turns
    // 4 into 1.
    front.scale = gr_scale();
    g_video_scale = front.scale;
    gr_set_texture_filter(front.texture_filter);

    // Precedence rises downward: player settings, then mods, then environment switches. Swapping
    // these steps would change which one wins.
    take_mod_corrections(front);
    switch_override("PSX_GEOMETRY_CORRECTION", front.geometry_correction);
    switch_override("PSX_PERSPECTIVE_TEXTURING", front.perspective_texturing);
    switch_override("PSX_PGXP_CPU_MODE", front.pgxp_cpu_mode);
    gte_geometry_correction_set(front.geometry_correction);
    gpu_texture_correction_set(front.perspective_texturing);
    pgxp_set_cpu_mode(front.pgxp_cpu_mode);
    pgxp_set_tolerance(front.pgxp_tolerance);
    // switch_override works on an int, so the boolean goes through a local and is copied back
    // afterwards.
    int scanlines = front.scanlines ? 1 : 0;
    switch_override("PSX_SCANLINES", scanlines);
    front.scanlines = scanlines != 0;
    if (const char* v = std::getenv("PSX_SCANLINE_STRENGTH")) {
        char* end = nullptr;
        const float strength = std::strtof(v, &end);
        // Text without a number, or a strength outside 0 to 1, leaves the configured strength
        // unchanged; NaN fails both comparisons too.
        if (end != v && strength >= 0.0f && strength <= 1.0f) front.scanline_strength = strength;
    }
    g_video_scanlines = scanlines;
    g_video_scanline_strength = front.scanline_strength;
    gl_renderer_set_scanlines(scanlines, front.scanline_strength);
    print_video_lines(front);
}

// Opens input, audio, window and presenter in that order, after init_renderer_and_gpu has fixed
// the renderer and scale. Returns false when video, the window or a presenter resource cannot be
// created; missing audio is not fatal.
bool bring_up_host_devices(bool netplay, const char* argv0, const EffectiveConfig& config, FrontSettings& front)
{
    // Headless runs create no window and open no audio device, but still need the audio pump
    // installed and primed.
    if (g_headless) {
        audio_trace_init();
        psx_set_midframe_audio_pump(sdl_audio_pump_midframe);
        prime_audio_pump();
        std::printf("corvantis: headless frontend enabled\n");
        return true;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, front.antialiasing ? "1" : "0");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "1");
    SDL_SetHint("SDL_JOYSTICK_RAWINPUT", "0");
    SDL_SetHintWithPriority(SDL_HINT_JOYSTICK_HIDAPI_PS5_RUMBLE, "1", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI_XBOX, "1");
    // Both subsystems must already be running to skip this, as when an earlier stage of the
    // program started SDL. The DPI hints are set inside because SDL reads them when video starts.
    if (SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != (SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER)) {
        SDL_SetHint("SDL_WINDOWS_DPI_AWARENESS", "permonitorv2");
        SDL_SetHint("SDL_WINDOWS_DPI_SCALING", "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
            std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
            return false;
        }
    }
    load_input_config(argv0);
    apply_deadzones(config);
    refresh_player_devices();
    open_audio();
    psx_set_midframe_audio_pump(sdl_audio_pump_midframe);
    prime_audio_pump();

    const bool opengl = g_video_renderer == 1;
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    if (opengl) {
        // SDL applies GL attributes while creating the window and context, so they must be set
        // before SDL_CreateWindow.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        flags |= SDL_WINDOW_OPENGL;
    }
    if (front.fullscreen == 2) flags |= SDL_WINDOW_FULLSCREEN;
    else if (front.fullscreen == 1) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Rect usable{};
    const bool have_bounds = SDL_GetDisplayUsableBounds(0, &usable) == 0;
    // If the bounds query fails, zeros are passed, which select the default-size branch in
    // window_size_for.
    const WindowSize size = window_size_for(g_video_aspect_num, g_video_aspect_den, front.window_width,
                                            have_bounds ? usable.w : 0, have_bounds ? usable.h : 0);
    sdl_window = SDL_CreateWindow(config.window_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  size.width, size.height, flags);
    if (sdl_window == nullptr) {
        std::fprintf(stderr, "SDL_CreateWindow failed: %s\n", SDL_GetError());
        return false;
    }
    psx_apply_window_icon(sdl_window, argv0);
    // Maximises only when the player chose neither fullscreen nor a width of their own.
    if (front.fullscreen == 0 && !front.window_width_explicit) SDL_MaximizeWindow(sdl_window);
    refresh_host_display_cadence(1, 1);

    if (opengl) {
        gl_renderer_set_swap_interval(present_effective_swap_interval());
        g_gl_active = gl_renderer_init_context(sdl_window) ? 1 : 0;
        if (g_gl_active && !g_bezel_path.empty()) load_bezel();
        // Without a context the run continues in software: the backend and GL netplay flags are
        // undone, and the SDL presenter is created further down.
        if (!g_gl_active) {
            gr_set_backend(0);
            gl_renderer_set_cpu_auth_dual(0);
            g_gl_fbo_present = 0;
        }
        if (!(netplay && s_netplay_sim_native_scale && !s_netplay_gl_present)) front.scale = gr_scale();
        g_video_scale = front.scale;
        // Converts the frame period to a rate, so 20 ms gives 50 Hz. An uncapped run has no period
        // and uses the NTSC rate instead.
        const double guest_hz = g_frame_period_ms > 0.0 ? 1000.0 / g_frame_period_ms : 59.94;
        gl_renderer_set_interpolation(g_frame_interpolation, g_host_refresh_hz, g_frame_interpolation_fps, guest_hz,
                                      g_frame_interpolation_blend);
        latency_ring_set_backend(g_gl_active ? "opengl" : "software");
        latency_ring_set_present_mode(present_effective_swap_interval());
    }
    // Software netplay renders at 1x, so its staging buffer must match that; other runs use the
    // scale in force.
    const int staging_scale = netplay && s_netplay_sim_native_scale && !s_netplay_gl_present ? 1 : front.scale;
    if (!g_gl_active && !create_sdl_presenter(front.scale)) return false;
    // Comes after the presenter, because the texture is created from sdl_renderer.
    if (!create_staging_and_texture(staging_scale)) return false;
    print_present_cadence();
    return true;
}

}  // namespace corv_app
