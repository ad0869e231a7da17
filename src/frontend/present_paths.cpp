// Present path selection: the display aspect and widescreen projection upkeep, the choice
// of one present per vblank, and the CPU frame build (native, high-resolution, wide, 24-bit).
#include "frontend/frontend.h"
#include "frontend/diagnostics_internal.h"
#include "frontend/netplay_internal.h"
#include "frontend/present_internal.h"

#include <SDL.h>

#include <algorithm>
#include <numeric>

#include "core/core.h"
#include "devices/devices.h"
#include "gpu/gl/gl.h"
#include "gpu/gpu.h"
#include "gte/gte.h"

// One call of present_display_frame() turns the current display state into at most one present. It
// picks a kind of picture, tries to show it straight from the GL renderer's images, and otherwise
// builds a CPU frame in the shared staging buffer and passes it through smoothing to the GL or
// software presenter. Apart from that, the two tick functions keep the aspect and projection
// globals up to date and push changes to the GTE and GPU. Static flags carry the blank display,
// the forced present after a load and the movie cutover from one call to the next.
int g_ws_engaged = 1;
// -1 equals no projection mode, so the next refresh while engaged is bound to push its settings.
int g_ws_projection_mode = -1;
int g_ws_projection_num = 4;
int g_ws_projection_den = 3;
int g_ws_native_wide = 1;
int g_video_aspect_num = 4;
int g_video_aspect_den = 3;
int g_ws_adaptive_view = 0;
int g_ws_adaptive_max_num = 16;
int g_ws_adaptive_max_den = 9;
// This and the HUD setting below are not compared in refresh_widescreen_projection(); a new value
// goes out with the next push.
uint32_t g_ws_anchor_addr = 0;
int g_ws_hud_sprt = 0;
int s_force_present_after_load = 0;

namespace {

enum ProjectionMode { PROJECTION_PLAIN = 0, PROJECTION_SQUEEZE = 1, PROJECTION_NATIVE_WIDE = 2 };

constexpr int kBaseHeight = 480;
constexpr size_t kStagingPixelsPerScale = 1706 * 576;  // the widest frame: 640 columns at 32:9
constexpr uint32_t kOpaqueBlack = 0xFF000000u;
constexpr int kDepth24EdgeColumns = 8;
constexpr int kCutoverFrames = 2;
// A pause has to outlast the longer quiet window to count as a gap between movies, so a brief lull
// in decoding does not bring on another cutover.
constexpr unsigned kMdecCutoverWindow = 3;
constexpr unsigned kMdecQuietWindow = 30;
constexpr unsigned kMdecBlendWindow = 2;

int s_disabled_frame_presented = 0;
int s_d24_cutover_blank = 0;
int s_d24_saw_gap = 0;
int s_d24_prev_mdec = 0;

// choose() fills this by position, so the field order matters. The width is in guest pixels before
// scaling; vram_43 serves the GL image path and cpu_43 the CPU frame.
struct PresentChoice {
    int kind;
    int presented_width;
    bool vram_43;
    bool cpu_43;
    bool wide_render;
    bool suspend_blending;
};

int scale() { return g_video_scale > 0 ? g_video_scale : 1; }

// Counted in pixels, not bytes, and growing with the square of the scale: 982,656 at scale 1 and
// 3,930,624 at scale 2. The frame builders test against it before they write.
size_t staging_capacity() { return kStagingPixelsPerScale * static_cast<size_t>(scale()) * scale(); }

// Cross-multiplied, so unreduced ratios match too: 8:6 gives 24 on both sides.
bool aspect_is_43(int num, int den) { return num * 3 == den * 4; }

void push_projection(int mode, int num, int den)
{
    g_ws_projection_mode = mode;
    g_ws_projection_num = num;
    g_ws_projection_den = den;
    // Only the squeeze mode gives the GTE the real aspect. The other modes set 4:3, which also
    // undoes an earlier squeeze.
    if (mode == PROJECTION_SQUEEZE)
        gte_set_display_aspect(num, den);
    else
        gte_set_display_aspect(4, 3);
    gpu_ws_configure(num, den, g_ws_anchor_addr, g_ws_hud_sprt, mode);
}

// Finds the start of a movie after a gap and asks for two black frames. A display that is not
// 24-bit sets the gap flag; the first 24-bit vblank with MDEC activity then sets the count to 2
// and clears the flag, so the running movie does not trigger it again.
void track_depth24_cutover(const GpuDisplayInfo& info)
{
    if (!info.depth24) {
        s_d24_prev_mdec = 0;
        s_d24_cutover_blank = 0;
        s_d24_saw_gap = 1;
        return;
    }
    const int active = mdec_recently_active(kMdecCutoverWindow) ? 1 : 0;
    // A long quiet spell is a gap as well, so a second movie gets its cutover even if the display
    // never left 24-bit mode.
    if (!mdec_recently_active(kMdecQuietWindow))
        s_d24_saw_gap = 1;
    if (active && s_d24_saw_gap && !s_d24_prev_mdec) {
        s_d24_cutover_blank = kCutoverFrames;
        s_d24_saw_gap = 0;
    }
    s_d24_prev_mdec = active;
}

void present_blank(const GpuDisplayInfo& info)
{
    smooth_60_present(nullptr, 0, 0, false);
    present_ring_commit(PRESENT_BLANK, static_cast<uint16_t>(info.width), static_cast<uint16_t>(info.height), 0);
    // A display that stays blank is presented once, though the ring gets an entry every time. A
    // visible frame or a state load makes the next blank present again.
    if (s_disabled_frame_presented && !s_force_present_after_load)
        return;
    s_disabled_frame_presented = 1;
    s_force_present_after_load = 0;
    if (g_gl_active)
        gl_renderer_present_blank();
    else
        sw_present_black();
}

// The order of the tests decides: 24-bit output goes to native 4:3 even when wide rendering is
// available. That case suspends blending outright, the others only while a movie is decoding.
PresentChoice choose(const GpuDisplayInfo& info)
{
    const bool movie = mdec_recently_active(kMdecBlendWindow) != 0;
    if (info.depth24 || !g_ws_engaged || gpu_ws_present_native_43())
        return {PRESENT_NATIVE43, info.width, true, true, false, true};
    if (ws_native_wide_active() && gr_wide_supported())
        return {PRESENT_WIDE, info.width + ws_nw_extra(), false, false, true, movie};
    // Native wide is wanted but cannot run here, so the picture is shown at 4:3 and not stretched.
    if (g_ws_native_wide)
        return {PRESENT_CANONICAL, info.width, true, true, false, movie};
    return {PRESENT_CANONICAL, info.width, false, false, false, movie};
}

// Presents straight from the GL renderer's images; false when a CPU frame is needed.
bool present_from_gl_images(const GpuDisplayInfo& info, const PresentChoice& c)
{
    if (!g_gl_active)
        return false;
    if (!g_gl_fbo_present) {
        // The CPU frame is about to be built outside the GL images, so their content is brought
        // over first. The same is done below when the wide present fails.
        if (!info.depth24)
            gl_renderer_sync_cpu();
        return false;
    }
    if (info.depth24)
        return false;
    if (c.kind == PRESENT_WIDE) {
        if (gl_renderer_present_wide_fbo(info.display_x, info.display_y, info.height, g_video_aa))
            return true;
        gl_renderer_sync_cpu();
        return false;
    }
    gl_renderer_present_vram(info.display_x, info.display_y, info.width, info.height, g_video_aa, c.vram_43);
    return true;
}

void read_out_native(const GpuDisplayInfo& info, uint32_t* buffer)
{
    // Rows are packed without padding: at width 320, pixel x=5, y=2 lands at index 645.
    for (int y = 0; y < info.height; ++y)
        for (int x = 0; x < info.width; ++x)
            buffer[static_cast<size_t>(y) * info.width + x] =
                gpu_display_pixel_argb(&info, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
}

// The plain display picture; returns the scale it was built at (0 when it does not fit).
int build_plain(const GpuDisplayInfo& info, uint32_t* buffer)
{
    const int s = g_video_scale;
    if (s >= 2) {
        // The leading cast makes the whole product size_t. 320x240 at scale 2 needs 307,200
        // pixels, and the row pitch below is in bytes, 2560 for the same frame.
        if (static_cast<size_t>(s) * info.width * s * info.height > staging_capacity())
            return 0;
        gr_render_display_hires(reinterpret_cast<uint8_t*>(buffer), s * info.width * 4, info.display_x,
                                info.display_y, info.width, info.height);
        return s;
    }
    if (static_cast<size_t>(info.width) * info.height > staging_capacity())
        return 0;
    read_out_native(info, buffer);
    return 1;
}

// Tries the native-wide render; a frame that would not fit the staging buffer counts as failed.
bool build_wide(const GpuDisplayInfo& info, int presented_width, uint32_t* buffer, int* factor)
{
    // This is the renderer's own scale, while the capacity follows g_video_scale, so the fit has
    // to be tested here.
    const int f = gr_scale() > 0 ? gr_scale() : 1;
    if (static_cast<size_t>(presented_width) * f * info.height * f > staging_capacity())
        return false;
    *factor = f;
    return gr_render_wide_display(reinterpret_cast<uint8_t*>(buffer), presented_width * f * 4, info.display_x,
                                  info.display_y, info.height) >= 1;
}

void hand_off(uint32_t* buffer, int w, int h, int lines, bool cpu_43, bool depth24, bool wide, int kind)
{
    // Smoothing is only for the software presenter, and not for 24-bit or native 4:3 pictures; it
    // is still called for those, with the flag off.
    const bool eligible = !g_gl_active && !depth24 && kind != PRESENT_NATIVE43;
    smooth_60_present(buffer, static_cast<uint32_t>(w), static_cast<uint32_t>(h), eligible);
    if (g_gl_active) {
        gl_renderer_set_fmv_filter(static_cast<unsigned>(g_video_fmv_filter));
        gl_renderer_present(buffer, w, h, g_video_aa, cpu_43 ? 1 : 0, 0);
    } else {
        sw_present_frame(buffer, w, h, lines, cpu_43, depth24, wide);
    }
    netplay_note_present();
}

void present_cpu_frame(const GpuDisplayInfo& info, PresentChoice c, PresentRingEntry* record, int lines)
{
    // The staging buffer is created on demand only for the software path. With GL active and no
    // buffer, nothing is presented.
    if (!sdl_pixel_buf && !g_gl_active && ensure_sw_sdl_present() != 0)
        return;
    uint32_t* buffer = sdl_pixel_buf;
    if (!buffer)
        return;
    if (info.depth24) {
        if (static_cast<size_t>(info.width) * info.frame_height > staging_capacity())
            return;
        depth24_stage_scanout(&info, buffer, info.width);
        hand_off(buffer, info.width, lines, lines, true, true, false, c.kind);
        return;
    }
    int f = 1;
    if (c.wide_render) {
        if (build_wide(info, c.presented_width, buffer, &f)) {
            hand_off(buffer, c.presented_width * f, lines * f, lines, false, false, true, c.kind);
            return;
        }
        // The ring entry was committed as wide before the render was tried, so it is corrected in
        // place to match the plain picture that follows.
        record->kind = PRESENT_CANONICAL;
        record->fallback = 1;
        record->presented_width = static_cast<uint16_t>(info.width);
        c.presented_width = info.width;
        c.cpu_43 = g_ws_native_wide != 0;
    }
    f = build_plain(info, buffer);
    if (f == 0)
        return;
    hand_off(buffer, info.width * f, lines * f, lines, c.cpu_43, false, false, c.kind);
}

}  // namespace

void refresh_widescreen_projection()
{
    if (!g_ws_engaged)
        return;
    const int num = g_video_aspect_num, den = g_video_aspect_den;
    int mode = PROJECTION_SQUEEZE;
    // 4:3 needs no widening and wins over the other modes. A netplay local viewport rules out
    // native wide and falls back to the squeeze.
    if (aspect_is_43(num, den))
        mode = PROJECTION_PLAIN;
    else if (g_ws_native_wide && !g_netplay_local_viewport)
        mode = PROJECTION_NATIVE_WIDE;
    if (mode == g_ws_projection_mode && num == g_ws_projection_num && den == g_ws_projection_den)
        return;
    push_projection(mode, num, den);
}

void adaptive_display_aspect_tick()
{
    if (!g_ws_adaptive_view || !sdl_window)
        return;
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl_window, &w, &h);
    if (w <= 0 || h <= 0)
        return;
    int num = 4, den = 3;
    // The one-pixel allowance keeps a 641x480 window at 4:3, as 3 * 640 is not above 4 * 480. With
    // a 16:9 limit, 1200x720 is reduced to 5:3, and 1280x720 or wider gets 16:9.
    if (3 * (w - 1) > 4 * h) {
        if (static_cast<int64_t>(w) * g_ws_adaptive_max_den >= static_cast<int64_t>(h) * g_ws_adaptive_max_num) {
            num = g_ws_adaptive_max_num;
            den = g_ws_adaptive_max_den;
        } else {
            const int g = std::max(1, std::gcd(w, h));
            num = w / g;
            den = h / g;
        }
    }
    if (num == g_video_aspect_num && den == g_video_aspect_den)
        return;
    g_video_aspect_num = num;
    g_video_aspect_den = den;
    gl_renderer_set_display_aspect(num, den);
    if (sdl_renderer) {
        const int s = scale();
        // The logical height stays fixed and the width follows the aspect: 5:3 at scale 1 gives
        // 800x480.
        g_logical_w = num * s * kBaseHeight / den;
        SDL_RenderSetLogicalSize(sdl_renderer, g_logical_w, kBaseHeight * s);
    }
    refresh_widescreen_projection();
}

void widescreen_engagement_tick()
{
    if (!g_ws_engaged) {
        if (!fntrace_is_game_started())
            return;
        g_ws_engaged = 1;
        // Forgets the last push, so the refresh below sends the settings even if mode and aspect
        // are unchanged.
        g_ws_projection_mode = -1;
    }
    refresh_widescreen_projection();
}

void depth24_stage_scanout(const GpuDisplayInfo* info, uint32_t* buffer, int width)
{
    if (!info || !buffer || width <= 0 || info->frame_height <= 0)
        return;
    const size_t w = static_cast<size_t>(width);
    // Fills the full frame height, so rows above and below the picture stay black. The buffer must
    // hold width * frame_height pixels.
    std::fill(buffer, buffer + w * info->frame_height, kOpaqueBlack);
    if (info->top_pad < 0 || info->top_pad >= info->frame_height)
        return;
    // Clips the picture to the frame: height 240 in a frame of 240 with a top pad of 16 leaves 224
    // rows.
    const int rows = std::min(info->height, info->frame_height - info->top_pad);
    for (int i = 0; i < rows; ++i)
        gpu_depth24_present_row(info, static_cast<uint32_t>(info->skip_rows + i),
                                buffer + (info->top_pad + i) * w, static_cast<uint32_t>(width));
    if (width < kDepth24EdgeColumns || rows <= 0)
        return;
    uint32_t* first = buffer + info->top_pad * w;
    // Counts staged 24-bit frames, not vblanks, and covers the rows just written.
    if (s_d24_cutover_blank > 0) {
        --s_d24_cutover_blank;
        std::fill(first, first + rows * w, kOpaqueBlack);
        return;
    }
    int m = width - kDepth24EdgeColumns;
    const uint32_t edge = gpu_depth24_rgb_limit(static_cast<uint32_t>(info->display_x), static_cast<uint32_t>(width));
    // At width 320 the black edge starts at column 312. A limit of 300 moves it to 300; a limit of
    // 316 or 0 leaves it, so at least eight columns are black.
    if (edge != 0 && edge < static_cast<uint32_t>(m))
        m = static_cast<int>(edge);
    for (int i = 0; i < rows; ++i)
        std::fill(first + i * w + m, first + (i + 1) * w, kOpaqueBlack);
}

void present_display_frame()
{
    if (s_force_present_after_load && g_gl_active)
        gl_renderer_flush_cpu_uploads();
    GpuDisplayInfo info;
    gpu_get_display_info(&info);
    // Runs before the blank test too, so that leaving 24-bit mode is seen while the display is
    // off, and before staging, which uses up the black frames it asks for.
    track_depth24_cutover(info);
    if (info.disabled || info.width <= 0 || info.height <= 0) {
        present_blank(info);
        return;
    }
    s_disabled_frame_presented = 0;
    s_force_present_after_load = 0;
    const PresentChoice c = choose(info);
    if (g_gl_active)
        gl_renderer_set_interpolation_suspended(c.suspend_blending ? 1 : 0);
    // A 24-bit picture is staged with its pads, so its line count is the full frame height where
    // one is given.
    const int lines = info.depth24 && info.frame_height != 0 ? info.frame_height : info.height;
    PresentRingEntry* record = present_ring_commit(c.kind, static_cast<uint16_t>(info.width),
                                                   static_cast<uint16_t>(lines),
                                                   static_cast<uint16_t>(c.presented_width));
    if (present_from_gl_images(info, c)) {
        netplay_note_present();
        return;
    }
    present_cpu_frame(info, c, record, lines);
}

void present_force_after_load()
{
    s_disabled_frame_presented = 0;
    s_force_present_after_load = 1;
}

void present_cutover_clear() { s_d24_cutover_blank = 0; }

// With the gap flag cleared, a movie already running gets no black frames; a new gap must be seen
// first.
void present_cutover_restart(int previous_movie)
{
    s_d24_saw_gap = 0;
    s_d24_prev_mdec = previous_movie ? 1 : 0;
}

// These values repeat the initialisers at the top, so change both together.
void present_paths_reset_for_tests()
{
    s_disabled_frame_presented = 0;
    s_force_present_after_load = 0;
    s_d24_cutover_blank = 0;
    s_d24_saw_gap = 0;
    s_d24_prev_mdec = 0;
    g_ws_engaged = 1;
    g_ws_projection_mode = -1;
    g_ws_projection_num = 4;
    g_ws_projection_den = 3;
    g_ws_native_wide = 1;
    g_video_aspect_num = 4;
    g_video_aspect_den = 3;
    g_ws_adaptive_view = 0;
    g_ws_adaptive_max_num = 16;
    g_ws_adaptive_max_den = 9;
}
