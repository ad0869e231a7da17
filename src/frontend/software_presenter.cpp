// The software presenter: CPU frames through an SDL renderer and one streaming texture.
#include "frontend/frontend.h"
#include "frontend/host_internal.h"
#include "frontend/netplay_internal.h"
#include "frontend/present_internal.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gpu/gl/gl.h"
#include "platform/platform.h"

SDL_Window* sdl_window = nullptr;
SDL_Renderer* sdl_renderer = nullptr;
SDL_Texture* sdl_texture = nullptr;
uint32_t* sdl_pixel_buf = nullptr;
int g_video_scale = 1;
int g_logical_w = 640;
int g_headless = 0;
int g_gl_active = 0;
int g_vk_active = 0;
int g_gl_fbo_present = 1;
int g_video_aa = 1;
int g_video_fmv_filter = 0;
int g_present_slow_count = 0;

namespace {

constexpr int kBaseWidth = 640;
constexpr int kBaseHeight = 480;
// The widest frame: a 640-column display widened for 32:9.
constexpr int kTextureWidth = 1706;
constexpr int kTextureHeight = 576;
constexpr int kBaseLines = 240;
constexpr int kLetterboxMaxLines = 239;
// Bytes for one full texture at scale 1: 1706 * 576 * 4 = 3,930,624. Both dimensions grow with the
// scale, so create_staging multiplies by its square.
constexpr size_t kStagingBytesPerScale = size_t{kTextureWidth} * kTextureHeight * 4;
constexpr int kBlackPadMax = kTextureWidth * 4;
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
// Drops the bit that a right shift by one carries from one colour channel into the next, so three
// channels can be halved in a single word.
constexpr uint32_t kHalfMask = 0x007F7F7Fu;
constexpr int kBlendMaxPixels = 327680;
constexpr double kSlowPresentMs = 250.0;
constexpr int kSlowPresentsBeforeVsyncOff = 3;
constexpr size_t kShotPathCapacity = 512;
constexpr int kRgbBytes = 3;

// Filter now set on the texture: 1 nearest, 0 linear, -1 not known yet.
int s_sw_scale_nearest = -1;
uint32_t s_black_pad[kBlackPadMax];
int blend_cfg = -1;
std::vector<uint32_t> prev_buf;
int prev_px = 0;
int s_sw_hold_valid = 0;
SDL_Rect s_sw_hold_src{};
SDL_Rect s_sw_hold_dst{};
char s_shot_path[kShotPathCapacity];
std::vector<uint8_t> s_shot_pixels;

uint64_t host_elapsed(uint64_t start) { return host_clock_counter() - start; }
// Called through a pointer so that tests can supply present durations without waiting for them.
uint64_t (*s_present_elapsed)(uint64_t) = host_elapsed;

int scale() { return g_video_scale > 0 ? g_video_scale : 1; }

bool frame_blend_on()
{
    if (blend_cfg < 0)
        blend_cfg = platform::env_rule_on(std::getenv("PSX_FRAME_BLEND"), platform::SwitchRule::StartsWithOne);
    return blend_cfg != 0;
}

// Averages with the previous frame of the same size; a new size restarts without blending.
void frame_blend(uint32_t* p, int n)
{
    if (n == prev_px) {
        for (int i = 0; i < n; ++i) {
            const uint32_t fresh = p[i];
            // Halving before adding keeps a channel from overflowing into its neighbour. Pure red
            // over black gives 0x7F0000 + 0 = 0xFF7F0000 with alpha; white over white gives 0xFE
            // per channel, since the low bits are lost.
            p[i] = kOpaqueBlack | (((prev_buf[i] >> 1) & kHalfMask) + ((fresh >> 1) & kHalfMask));
            // The unblended pixel is stored, so an output mixes two frames and does not trail
            // older ones.
            prev_buf[i] = fresh;
        }
        return;
    }
    prev_buf.assign(p, p + n);
    prev_px = n;
}

bool create_renderer()
{
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (present_effective_swap_interval() != 0)
        flags |= SDL_RENDERER_PRESENTVSYNC;
    sdl_renderer = SDL_CreateRenderer(sdl_window, -1, flags);
    // Second try without vsync, for drivers that refuse the first set of flags.
    if (!sdl_renderer)
        sdl_renderer = SDL_CreateRenderer(sdl_window, -1, SDL_RENDERER_ACCELERATED);
    if (!sdl_renderer) {
        std::fprintf(stderr, "corvantis: netplay SW present: SDL_CreateRenderer failed: %s\n", SDL_GetError());
        return false;
    }
    const int s = scale();
    // Logical width follows the aspect at a height of 480 per scale step: 4:3 at scale 1 gives 4 *
    // 480 / 3 = 640, and 16:9 gives 853. A denominator of zero or less counts as 1, and a result
    // of zero or less falls back to 640.
    const int w = s * g_video_aspect_num * kBaseHeight / (g_video_aspect_den > 0 ? g_video_aspect_den : 1);
    g_logical_w = w > 0 ? w : kBaseWidth;
    SDL_RenderSetLogicalSize(sdl_renderer, g_logical_w, kBaseHeight * s);
    return true;
}

bool create_texture()
{
    const int s = scale();
    sdl_texture = SDL_CreateTexture(sdl_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    kTextureWidth * s, kTextureHeight * s);
    if (!sdl_texture) {
        std::fprintf(stderr, "corvantis: netplay SW present: SDL_CreateTexture failed: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetTextureScaleMode(sdl_texture, g_video_aa ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // Must match the mode just set, because apply_scale_mode skips the SDL call when this value
    // already agrees.
    s_sw_scale_nearest = g_video_aa ? 0 : 1;
    return true;
}

bool create_staging()
{
    const size_t s = static_cast<size_t>(scale());
    sdl_pixel_buf = static_cast<uint32_t*>(std::calloc(s * s * kStagingBytesPerScale, 1));
    if (!sdl_pixel_buf) {
        std::fprintf(stderr, "corvantis: netplay SW present: staging alloc failed\n");
        return false;
    }
    return true;
}

void upload_black_pad(int w, int h)
{
    const int s = scale();
    // A frame that reaches the texture's full height has no row below it to write.
    if (w <= 0 || h <= 0 || h >= kTextureHeight * s)
        return;
    const int n = std::min(w, kBlackPadMax);
    std::fill(s_black_pad, s_black_pad + n, kOpaqueBlack);
    // One black row directly under the frame. Linear filtering at the bottom edge can reach that
    // row, which may still hold texels from a taller earlier frame.
    SDL_Rect row{0, h, n, 1};
    SDL_UpdateTexture(sdl_texture, &row, s_black_pad, n * 4);
}

SDL_Rect destination(int lines, bool letterbox_43)
{
    const int s = scale();
    if (!letterbox_43)
        return {0, 0, g_logical_w, kBaseHeight * s};
    // Centres a 4:3 picture in the logical width: with 853 columns at scale 1, x is (853 - 640) /
    // 2 = 106.
    SDL_Rect dst{(g_logical_w - kBaseWidth * s) / 2, 0, kBaseWidth * s, kBaseHeight * s};
    if (lines <= kLetterboxMaxLines) {
        // Fewer than 240 lines keep their proportion and get bars above and below: 224 lines
        // become 448 rows at y = 16. The floor of 1 keeps the rectangle from being empty.
        dst.h = std::max(1, lines * kBaseHeight * s / kBaseLines);
        dst.y = (kBaseHeight * s - dst.h) / 2;
    }
    return dst;
}

void apply_scale_mode(bool depth24)
{
    // 24-bit frames use nearest filtering even when g_video_aa asks for smoothing.
    const int nearest = depth24 || !g_video_aa ? 1 : 0;
    if (nearest == s_sw_scale_nearest)
        return;
    SDL_SetTextureScaleMode(sdl_texture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    s_sw_scale_nearest = nearest;
}

// The shot covers the viewport in output pixels, bounded by the output size.
int take_screenshot(const char* path)
{
    int out_w = 0, out_h = 0;
    if (SDL_GetRendererOutputSize(sdl_renderer, &out_w, &out_h) != 0 || out_w <= 0 || out_h <= 0)
        return 0;
    SDL_Rect viewport;
    float sx = 1.0f, sy = 1.0f;
    SDL_RenderGetViewport(sdl_renderer, &viewport);
    SDL_RenderGetScale(sdl_renderer, &sx, &sy);
    // SDL reports the viewport in logical units; the render scale turns it into output pixels.
    int w = static_cast<int>(viewport.w * sx), h = static_cast<int>(viewport.h * sy);
    if (w <= 0 || w > out_w)
        w = out_w;
    if (h <= 0 || h > out_h)
        h = out_h;
    s_shot_pixels.assign(static_cast<size_t>(out_w) * out_h * kRgbBytes, 0);
    // A null rectangle reads the current viewport. The pitch of 3 * w packs the rows without gaps,
    // the layout implied by the w and h passed to the PNG writer.
    if (SDL_RenderReadPixels(sdl_renderer, nullptr, SDL_PIXELFORMAT_RGB24, s_shot_pixels.data(), kRgbBytes * w) != 0)
        return 0;
    const int ok = png_write_rgb_file(path, s_shot_pixels.data(), w, h);
    // Swapping with an empty vector releases the memory, whereas clear() would keep the capacity
    // until the next shot.
    std::vector<uint8_t>().swap(s_shot_pixels);
    return ok;
}

void serve_screenshot()
{
    // A failed shot is reported too, with 0, so the sequence number moves once for each request
    // taken.
    if (present_shot_take(s_shot_path, sizeof s_shot_path))
        present_shot_done(take_screenshot(s_shot_path));
}

void present_and_guard()
{
    latency_ring_mark(2);
    const uint64_t start = host_clock_counter();
    SDL_RenderPresent(sdl_renderer);
    const uint64_t elapsed = s_present_elapsed(start);
    latency_ring_mark(3);
    const uint64_t f = host_clock_frequency();
    // Ticks to milliseconds: 3,000,000 ticks at 10 MHz are 300 ms, which counts as slow. An
    // unknown frequency gives 0 and so does not count.
    const double ms = f ? static_cast<double>(elapsed) * 1000.0 / static_cast<double>(f) : 0.0;
    if (ms <= kSlowPresentMs || g_present_vsync_disabled)
        return;
    // Slow presents add up even with fast ones between them. From the third on, vsync is switched
    // off; if SDL refuses, the flag stays clear and the next slow present tries again.
    if (++g_present_slow_count >= kSlowPresentsBeforeVsyncOff && SDL_RenderSetVSync(sdl_renderer, 0) == 0)
        g_present_vsync_disabled = 1;
}

}  // namespace

// Creates whatever is missing, in dependency order: the renderer needs the window, and the texture
// needs the renderer. Pieces that exist are kept, so after a failure (-1) a later call resumes at
// the missing one.
int ensure_sw_sdl_present()
{
    if (!sdl_window)
        return -1;
    if (!sdl_renderer && !create_renderer())
        return -1;
    if (!sdl_texture && !create_texture())
        return -1;
    if (!sdl_pixel_buf && !create_staging())
        return -1;
    return 0;
}

void sw_present_frame(uint32_t* pixels, int w, int h, int lines, bool letterbox_43, bool depth24, bool wide_frame)
{
    // Blending runs on unscaled frames only (h equals the display lines at scale 1).
    const int n = w * h;
    // Blending rewrites the caller's pixels in place, so it has to come before the upload. The
    // size limit equals 640 x 512.
    if (!wide_frame && !depth24 && h == lines && frame_blend_on() && !g_smooth_60fps && n <= kBlendMaxPixels)
        frame_blend(pixels, n);
    if ((!sdl_renderer || !sdl_texture) && ensure_sw_sdl_present() != 0)
        return;
    SDL_Rect src{0, 0, w, h};
    SDL_UpdateTexture(sdl_texture, &src, pixels, w * 4);
    upload_black_pad(w, h);
    const SDL_Rect dst = destination(lines, letterbox_43);
    apply_scale_mode(depth24);
    SDL_SetRenderDrawColor(sdl_renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl_renderer);
    SDL_RenderCopy(sdl_renderer, sdl_texture, &src, &dst);
    host_osd_draw_sdl(sdl_renderer);
    // The shot must come before SDL_RenderPresent, after which SDL leaves the back buffer's
    // content undefined. Being after the overlay draw, it includes the overlay.
    serve_screenshot();
    // The texture keeps the uploaded frame, so these two rectangles are enough for
    // rewind_pause_present to draw it again without new pixels.
    s_sw_hold_src = src;
    s_sw_hold_dst = dst;
    s_sw_hold_valid = 1;
    present_and_guard();
}

// Leaves the hold rectangles and the texture alone, so a later rewind pause still shows the last
// real frame.
void sw_present_black()
{
    if (!sdl_renderer && ensure_sw_sdl_present() != 0)
        return;
    SDL_SetRenderDrawColor(sdl_renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl_renderer);
    host_osd_draw_sdl(sdl_renderer);
    SDL_RenderPresent(sdl_renderer);
}

// Redraws the last picture while rewind is paused, so the overlay can change without a new frame.
// Unlike the other present paths it does not create a renderer; without one the software branch
// returns after the rewind tick.
void rewind_pause_present()
{
    psx_rewind_present_tick(SDL_GetTicks());
    if (g_vk_active)
        return;
    if (g_gl_active) {
        gl_renderer_set_interpolation_suspended(1);
        gl_renderer_present_hold_last();
        return;
    }
    if (!sdl_renderer)
        return;
    SDL_SetRenderDrawColor(sdl_renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl_renderer);
    if (s_sw_hold_valid && sdl_texture)
        SDL_RenderCopy(sdl_renderer, sdl_texture, &s_sw_hold_src, &s_sw_hold_dst);
    host_osd_draw_sdl(sdl_renderer);
    SDL_RenderPresent(sdl_renderer);
}

void sw_presenter_set_present_timer_for_tests(uint64_t (*elapsed_ticks)(uint64_t start))
{
    s_present_elapsed = elapsed_ticks ? elapsed_ticks : host_elapsed;
}

void sw_presenter_reset_for_tests()
{
    // The texture goes first: destroying an SDL renderer also frees its textures, which would
    // leave this pointer dangling. The window is not touched.
    if (sdl_texture)
        SDL_DestroyTexture(sdl_texture);
    if (sdl_renderer)
        SDL_DestroyRenderer(sdl_renderer);
    std::free(sdl_pixel_buf);
    sdl_texture = nullptr;
    sdl_renderer = nullptr;
    sdl_pixel_buf = nullptr;
    s_sw_scale_nearest = -1;
    blend_cfg = -1;
    std::vector<uint32_t>().swap(prev_buf);
    prev_px = 0;
    s_sw_hold_valid = 0;
    g_present_slow_count = 0;
    g_present_vsync_disabled = 0;
    g_logical_w = kBaseWidth;
    s_present_elapsed = host_elapsed;
}
