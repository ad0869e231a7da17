// Widescreen engine: the vertical split-screen trace and the local player's viewport.
#include "gpu/gpu.h"
#include "gpu/gpu_state.h"
#include "gpu/widescreen.h"

#include <algorithm>

// Works out the displayed area from the GPU registers and checks each draw area passed in against
// the left and right halves of that area. Matches are noted in split_trace_this, while the split
// decision reads two ages, so both halves must have been seen recently. Once a split counts as
// present, ws_local_viewport_layout picks one half by slot and computes how far it widens. The
// other viewport queries go through that function and report 0 when it declines.
int ws_local_viewport_cfg = 0, ws_local_viewport_slot = 0;

namespace {

constexpr uint8_t SPLIT_RECENT_FRAMES = 8;
constexpr int32_t hres_nominal[4] = {256, 320, 512, 640};
constexpr int32_t hres_divisor[4] = {10, 8, 5, 4};
constexpr int32_t HRES2_WIDTH = 368, HRES2_DIVISOR = 7;
constexpr int32_t MAX_WIDTH = 640, MIN_WIDTH = 4;
constexpr int32_t NO_RANGE_HEIGHT = 240;
constexpr int32_t NTSC_LO = 16, NTSC_HI = 256, PAL_LO = 20, PAL_HI = 308;
constexpr int32_t MIN_SPLIT_RANGE = 255;   // the range width must exceed this
constexpr int32_t MIN_SPLIT_HEIGHT = 127;  // and the height this
constexpr int32_t WIDE_TOLERANCE_RANGE = 287;
constexpr int32_t WIDE_TOLERANCE_DIV = 32;
constexpr int32_t NARROW_TOLERANCE = 8;
constexpr int RIGHT_SLOT = 1;

struct TraceWidth {
    int32_t range;  // r: the range-derived width before the clamps
    int32_t width;  // W
};

TraceWidth trace_width()
{
    int32_t n = g_gpu.hres2 ? HRES2_WIDTH : hres_nominal[g_gpu.hres1 & 3];
    int32_t d = g_gpu.hres2 ? HRES2_DIVISOR : hres_divisor[g_gpu.hres1 & 3];
    // An empty or reversed range falls back to the nominal width for both fields, so a nominal 256
    // still passes the MIN_SPLIT_RANGE test.
    if (g_gpu.h_display_x1 >= g_gpu.h_display_x2)
        return {n, n};
    // Adding 2 and masking the low two bits rounds to the nearest multiple of 4: a span of 2560
    // with divisor 8 gives 320, then 322, then 320.
    int32_t r = ((g_gpu.h_display_x2 - g_gpu.h_display_x1) / d + 2) & ~3;
    return {r, r == 0 ? MIN_WIDTH : std::min(r, MAX_WIDTH)};
}

int32_t trace_height()
{
    // The range is clipped to the visible lines of the video standard, so 16 to 256 in NTSC yields
    // 240, or 480 once vres doubles it.
    int32_t lo = (g_gpu.video_mode & 1) ? PAL_LO : NTSC_LO, hi = (g_gpu.video_mode & 1) ? PAL_HI : NTSC_HI;
    int32_t start = g_gpu.v_display_y1, end = g_gpu.v_display_y2;
    int32_t h;
    if (start >= end)
        h = NO_RANGE_HEIGHT;
    else if (end < lo)
        h = 0;
    else
        h = std::max(0, std::min(end, hi) - std::max(std::min(start, hi), lo));
    return g_gpu.vres ? 2 * h : h;
}

bool split_ages_recent()
{
    return split_recent_left_age <= SPLIT_RECENT_FRAMES && split_recent_right_age <= SPLIT_RECENT_FRAMES;
}

bool within(int v, int lo, int hi) { return v >= lo && v <= hi; }

} // namespace

// ---- split trace ----

void split_trace_note_draw_area()
{
    TraceWidth tw = trace_width();
    int32_t w = tw.width, h = trace_height(), h512 = std::min(h, VRAM_HEIGHT);
    int32_t dx = g_gpu.display_area_x, dy = g_gpu.display_area_y;
    int32_t l = g_gpu.draw_area_left, r = g_gpu.draw_area_right;
    if ((g_gpu.display_depth & 1) || tw.range <= MIN_SPLIT_RANGE || h <= MIN_SPLIT_HEIGHT || (w & 1) ||
        g_gpu.display_disabled || dx + w > VRAM_WIDTH || dy + h512 > VRAM_HEIGHT || l >= r ||
        g_gpu.draw_area_top >= g_gpu.draw_area_bottom)
        return;
    // The halves meet at mid. With dx 0, width 320 and tolerance 10, a left area needs l up to 10
    // and r in 149..169, and a right area needs l in 150..170 and r from 309. The draw area's
    // right edge is inclusive, hence the -1 terms.
    int32_t half = w / 2, mid = dx + half;
    int32_t t = tw.range > WIDE_TOLERANCE_RANGE ? w / WIDE_TOLERANCE_DIV : NARROW_TOLERANCE;
    SplitTrace& s = split_trace_this;
    // Zero means no size is noted yet. A changed size drops both flags, so halves seen at
    // different sizes can't add up to a split.
    if ((s.display_w != 0 && s.display_w != w) || (s.display_h != 0 && s.display_h != h512))
        s.left_seen = s.right_seen = 0;
    s.display_w = static_cast<uint16_t>(w);
    s.display_h = static_cast<uint16_t>(h512);
    if (l <= dx + t && within(r, mid - 1 - t, mid - 1 + t))
        s.left_seen = 1;
    if (within(l, mid - t, mid + t) && r >= dx + w - 1 - t)
        s.right_seen = 1;
}

int gpu_last_frame_vertical_split_screen() { return split_ages_recent() ? 1 : 0; }

void gpu_vertical_split_debug(int* split, int* left_age, int* right_age)
{
    if (split)
        *split = gpu_last_frame_vertical_split_screen();
    if (left_age)
        *left_age = split_recent_left_age;
    if (right_age)
        *right_age = split_recent_right_age;
}

// ---- local viewport ----

void gpu_ws_set_netplay_local_viewport(int on, int slot)
{
    ws_local_viewport_cfg = on ? 1 : 0;
    ws_local_viewport_slot = slot;
    ws_nw_sync_target();
}

int ws_local_viewport_layout(int* origin_x, int* half_width, int* widened_width, int* side_extra)
{
    if (!ws_local_viewport_cfg || ws_mode != WS_MODE_NATIVE_WIDE || !ws_wider_than_43() || !split_ages_recent())
        return 0;
    GpuDisplayInfo d;
    gpu_get_display_info(&d);
    int w = d.width, h = d.height;
    if (d.disabled || d.depth24 || w <= 1 || (w & 1) || h == 0)
        return 0;
    int half = w / 2;
    // Rounds the target width to nearest. For 16:9, height 240 and width 320, wide is 427 and half
    // is 160, so e is 267. Each side then gets 133 and the widened width is 426, the odd pixel
    // being dropped to keep both sides equal.
    int wide = (ws_cfg_num * h + ws_cfg_den / 2) / ws_cfg_den;
    int e = std::max(wide, half) - half;
    if (origin_x)
        *origin_x = d.display_x + (ws_local_viewport_slot == RIGHT_SLOT ? half : 0);
    if (half_width)
        *half_width = half;
    if (widened_width)
        *widened_width = half + 2 * (e / 2);
    if (side_extra)
        *side_extra = e / 2;
    // The outputs are already written here even when the result is 0, which happens if there is
    // less than one extra pixel per side.
    return e > 1 ? 1 : 0;
}

int ws_local_viewport_draw_target(int* x)
{
    int origin = 0, half = 0;
    if (!ws_local_viewport_layout(&origin, &half, nullptr, nullptr))
        return 0;
    GpuDisplayInfo d;
    gpu_get_display_info(&d);
    // Partial overlap with the viewport is enough. Draw area edges are inclusive, while origin +
    // half and the display bottom are the first positions outside.
    if (g_gpu.draw_area_right < origin || g_gpu.draw_area_left >= origin + half ||
        g_gpu.draw_area_bottom < d.display_y || g_gpu.draw_area_top >= d.display_y + d.height)
        return 0;
    if (x)
        *x = origin;
    return 1;
}

int ws_disp_x()
{
    int origin = 0;
    // A result of 0 can mean either no viewport or a viewport that starts at x 0.
    return ws_local_viewport_layout(&origin, nullptr, nullptr, nullptr) ? origin : 0;
}

int gpu_ws_netplay_local_viewport_base_x() { return ws_disp_x(); }

int gpu_ws_netplay_local_viewport_width()
{
    int widened = 0;
    return ws_local_viewport_layout(nullptr, nullptr, &widened, nullptr) ? widened : 0;
}
