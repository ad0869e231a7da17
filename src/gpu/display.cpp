/*
 * Turns the display registers in g_gpu into a picture rectangle and reads that picture out of VRAM
 * as RGB or ARGB pixels. gpu_get_display_info fills a GpuDisplayInfo from display_width and
 * vertical_window, and the pixel readers take origin and depth from that struct, so it has to be
 * filled first. 15-bit pixels may pass through a colour table that is built on first use and kept
 * until s_screen_lut_init is cleared; 24-bit pixels are assembled from bytes and bypass it. The
 * closing functions manage two g_gpu fields for 24-bit output: the right end of the uploaded span
 * and a hold countdown.
 */
#include "gpu/env_switches.h"
#include "gpu/gpu.h"
#include "gpu/gpu_state.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t hres_lut[4] = {256, 320, 512, 640};
constexpr int32_t cyc_lut[4] = {10, 8, 5, 4};
constexpr int32_t HRES2_WIDTH = 368;
constexpr int32_t HRES2_CYCLES = 7;
constexpr int32_t MAX_DISPLAY_WIDTH = 640;
constexpr int32_t MIN_DISPLAY_WIDTH = 4;
constexpr int32_t NO_RANGE_HEIGHT = 240;
constexpr int32_t HEIGHT_LIMIT_480 = 512;
constexpr uint32_t OPAQUE_BLACK = 0xFF000000;
constexpr uint32_t ROW_BYTES = VRAM_WIDTH * 2;

// Vertical window of a video standard, in scanlines.
struct VideoStandard {
    int32_t top, bottom, full, full2, centre;
};
constexpr VideoStandard kStandards[2] = {
    {16, 256, 240, 480, 272}, // NTSC
    {20, 308, 288, 576, 326}, // PAL
};

ColorLut* s_screen_lut = nullptr;
int s_screen_env = -2; // -2 unread, -1 unset or not a kind

int32_t display_width()
{
    int32_t nominal = g_gpu.hres2 ? HRES2_WIDTH : hres_lut[g_gpu.hres1 & 3];
    int32_t cycles = g_gpu.hres2 ? HRES2_CYCLES : cyc_lut[g_gpu.hres1 & 3];
    // An empty or reversed range cannot be measured, so the nominal width of the mode stands in.
    if (g_gpu.h_display_x1 >= g_gpu.h_display_x2)
        return nominal;
    // Adding 2 and clearing the low two bits rounds to the nearest multiple of four: a range of
    // 2560 at 8 cycles gives 320, and at 7 cycles 365 becomes 364.
    int32_t w = ((g_gpu.h_display_x2 - g_gpu.h_display_x1) / cycles + 2) & ~3;
    return w == 0 ? MIN_DISPLAY_WIDTH : std::min(w, MAX_DISPLAY_WIDTH);
}

void empty_picture(GpuDisplayInfo* out, const VideoStandard& s)
{
    out->height = 0;
    out->top_pad = out->skip_rows = out->screen_offset_y = 0;
    // Reads out->depth24, which the caller must have set. A 24-bit frame keeps its full height
    // even with no picture in it.
    if (!out->depth24)
        out->frame_height = 0;
    else
        out->frame_height = g_gpu.vres ? s.full2 : s.full;
}

void vertical_window(GpuDisplayInfo* out)
{
    const VideoStandard& s = kStandards[g_gpu.video_mode & 1];
    int32_t y1 = g_gpu.v_display_y1, y2 = g_gpu.v_display_y2;
    out->top_pad = out->skip_rows = out->screen_offset_y = 0;
    if (y1 >= y2) {
        out->height = out->frame_height = g_gpu.vres ? 2 * NO_RANGE_HEIGHT : NO_RANGE_HEIGHT;
        return;
    }
    int32_t start = std::clamp(y1, s.top, s.bottom), end = std::clamp(y2, s.top, s.bottom);
    if (end <= start) {
        empty_picture(out, s);
        return;
    }
    // After clamping, pad counts the blank lines above the picture and skip the lines cut off
    // above the top. NTSC with y1 = 26 gives pad 10, skip 0; y1 = 10 gives pad 0, skip 6.
    int32_t h = end - start, pad = start - s.top, skip = y1 < s.top ? s.top - y1 : 0;
    int32_t c = (start + end - s.centre) / 2;
    int32_t scale = g_gpu.vres ? 2 : 1;
    out->screen_offset_y = scale * c;
    if (!out->depth24) {
        out->height = out->frame_height = g_gpu.vres ? std::min(2 * h, HEIGHT_LIMIT_480) : h;
        return;
    }
    int32_t full = g_gpu.vres ? s.full2 : s.full;
    out->frame_height = full;
    out->top_pad = std::min(scale * pad, full);
    out->skip_rows = scale * skip;
    // The picture gets what the padding leaves of the frame, so top_pad + height never exceeds
    // full.
    out->height = scale * pad < full ? std::min(full - scale * pad, scale * h) : 0;
}

int screen_kind_from_env()
{
    if (s_screen_env == -2) {
        int kind = -1;
        s_screen_env = screen_kind_from_name(std::getenv("PSX_SCREEN"), &kind) ? kind : -1;
    }
    return s_screen_env;
}

// The colour table of the configured screen kind, rebuilt after a change; null for plain output.
const ColorLut* screen_lut()
{
    // Clearing s_screen_lut_init requests a rebuild; the next 15-bit pixel read frees the old
    // table and makes the new one.
    if (!s_screen_lut_init) {
        color_lut_destroy(s_screen_lut);
        s_screen_lut = nullptr;
        int env = screen_kind_from_env();
        int kind = env >= 0 ? env : static_cast<int>(s_screen_kind_cfg);
        if (kind != SCREEN_RAW) {
            ColorLutParams params{kind, -1.0, 0};
            s_screen_lut = color_lut_create(&params);
            // A table that changes nothing is dropped, so null sends pixel15 down its plain shift
            // path.
            if (color_lut_is_passthrough(s_screen_lut)) {
                color_lut_destroy(s_screen_lut);
                s_screen_lut = nullptr;
            }
        }
        s_screen_lut_init = 1;
    }
    return s_screen_lut;
}

uint8_t vram_byte(uint32_t row, uint32_t b)
{
    uint16_t half = vram_at(b / 2, row);
    return static_cast<uint8_t>((b & 1) ? half >> 8 : half);
}

// A 24-bit pixel; false when it lies beyond the end of the VRAM row.
bool pixel24(const GpuDisplayInfo* info, uint32_t x, uint32_t y, uint8_t rgb[3])
{
    uint32_t row = (y + static_cast<uint32_t>(info->display_y)) & VRAM_Y_MASK;
    uint32_t b = 2 * (static_cast<uint32_t>(info->display_x) & VRAM_X_MASK) + 3 * x;
    // The row wraps but the column does not: the last of the three bytes must still lie in the
    // row. From column 0 of a 2048-byte row, pixel 681 ends at byte 2045 and fits, while pixel 682
    // would need byte 2048.
    if (b + 2 > ROW_BYTES - 1)
        return false;
    for (int i = 0; i < 3; ++i)
        rgb[i] = vram_byte(row, b + i);
    return true;
}

void pixel15(const GpuDisplayInfo* info, uint32_t x, uint32_t y, uint8_t rgb[3])
{
    uint16_t p = vram_at(x + static_cast<uint32_t>(info->display_x), y + static_cast<uint32_t>(info->display_y));
    if (const ColorLut* lut = screen_lut()) {
        color_lut_map555(lut, p, &rgb[0], &rgb[1], &rgb[2]);
        return;
    }
    rgb[0] = static_cast<uint8_t>((p & 0x1F) << 3);
    rgb[1] = static_cast<uint8_t>(((p >> 5) & 0x1F) << 3);
    rgb[2] = static_cast<uint8_t>(((p >> 10) & 0x1F) << 3);
}

void display_pixel(const GpuDisplayInfo* info, uint32_t x, uint32_t y, uint8_t rgb[3])
{
    if (!info->depth24) {
        pixel15(info, x, y, rgb);
    } else if (!pixel24(info, x, y, rgb)) {
        rgb[0] = rgb[1] = rgb[2] = 0;
    }
}

uint32_t argb(const uint8_t rgb[3])
{
    return OPAQUE_BLACK | static_cast<uint32_t>(rgb[0]) << 16 | static_cast<uint32_t>(rgb[1]) << 8 | rgb[2];
}

} // namespace

void gpu_screen_env_reset_for_tests()
{
    s_screen_env = -2;
    s_screen_lut_init = 0;
}

void gpu_get_display_info(GpuDisplayInfo* out)
{
    out->display_x = g_gpu.display_area_x;
    out->display_y = g_gpu.display_area_y;
    out->depth24 = g_gpu.display_depth & 1;
    out->disabled = g_gpu.display_disabled;
    out->width = display_width();
    // Comes after depth24 is stored, because the vertical layout depends on it.
    vertical_window(out);
}

int gpu_display_is_depth24() { return g_gpu.display_depth & 1; }

uint32_t gpu_display_pixel_argb(const GpuDisplayInfo* info, uint32_t x, uint32_t y)
{
    uint8_t rgb[3];
    display_pixel(info, x, y, rgb);
    return argb(rgb);
}

void gpu_display_pixel_rgb(const GpuDisplayInfo* info, uint32_t x, uint32_t y, uint8_t* r, uint8_t* g, uint8_t* b)
{
    uint8_t rgb[3];
    display_pixel(info, x, y, rgb);
    *r = rgb[0];
    *g = rgb[1];
    *b = rgb[2];
}

void gpu_depth24_present_row(const GpuDisplayInfo* info, uint32_t row, uint32_t* out, uint32_t count)
{
    uint32_t x0 = static_cast<uint32_t>(info->display_x) & VRAM_X_MASK;
    // Counts the whole pixels left in the row, 682 from column 0. The last column holds only two
    // bytes and is handled apart, since the unsigned subtraction would wrap there.
    uint32_t fit = x0 == VRAM_X_MASK ? 0 : (ROW_BYTES - 3 - 2 * x0) / 3 + 1;
    uint32_t n = std::min(count, fit);
    for (uint32_t i = 0; i < n; ++i) {
        uint8_t rgb[3] = {0, 0, 0};
        pixel24(info, i, row, rgb);
        out[i] = argb(rgb);
    }
    std::fill(out + n, out + count, OPAQUE_BLACK);
}

uint32_t gpu_depth24_rgb_limit(uint32_t x, uint32_t width)
{
    if (!(g_gpu.display_depth & 1) || width == 0)
        return width;
    x &= VRAM_X_MASK;
    if (static_cast<int32_t>(x) >= g_gpu.s_d24_upload_x1)
        return 0;
    // Halfwords to bytes to whole pixels: from x = 0 to an upload end of 480 there are 960 bytes,
    // hence at most 320 pixels.
    uint32_t d = 2 * (static_cast<uint32_t>(g_gpu.s_d24_upload_x1) - x);
    return d > 2 ? std::min(width, d / 3) : 0;
}

void gpu_depth24_upload_span_reset() { g_gpu.s_d24_upload_x1 = 0; }

int gpu_depth24_present_hold_tick()
{
    // A hold of 2 makes the next two calls return 1 and the third return 0.
    if (g_gpu.s_d24_present_hold > 0) {
        --g_gpu.s_d24_present_hold;
        return 1;
    }
    return 0;
}

void gpu_depth24_on_savestate_loaded() { g_gpu.s_d24_present_hold = 0; }
