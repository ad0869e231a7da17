// Software rasteriser: VRAM rectangles to 32-bit display pixels, native or from the high-resolution VRAM.
#include "gpu/sw_internal.h"

#include <cstring>

namespace {

// Copies bytes because out and pitch are arbitrary byte values and need not be aligned for a
// 32-bit store.
inline void store_pixel(uint8_t* out, uint32_t argb) { std::memcpy(out, &argb, sizeof argb); }

} // namespace

int sw_render_display(uint8_t* out, int pitch, int x, int y, int w, int h)
{
    if (!out || !g_sw.vram || w <= 0 || h <= 0)
        return 0;
    for (int i = 0; i < h; ++i) {
        // Rows and columns wrap at the VRAM edges: x = 1000 with w = 320 reads columns 1000-1023,
        // then 0-295.
        const uint16_t* src = g_sw.vram + ((y + i) & VRAM_Y_MASK) * VRAM_WIDTH;
        uint8_t* dst = out + static_cast<ptrdiff_t>(i) * pitch;
        for (int j = 0; j < w; ++j)
            store_pixel(dst + 4 * j, sw_display_pixel(src[(x + j) & VRAM_X_MASK]));
    }
    return w * h;
}

int sw_render_display_hires(uint8_t* out, int pitch, int x, int y, int w, int h)
{
    // Without high-resolution VRAM the native path answers, so callers must size their output from
    // the returned pixel count or the scale.
    if (!g_sw.hr || g_sw.scale <= 1)
        return sw_render_display(out, pitch, x, y, w, h);
    const int s = g_sw.scale;
    const int sw = s * w, sh = s * h;
    if (!out || sw <= 0 || sh <= 0)
        return 0;
    for (int i = 0; i < sh; ++i) {
        // The double remainder also wraps negative positions: with s = 2, y = -1 and hr_h = 1024,
        // row 0 gives -2, then 1022.
        int row = ((s * y + i) % g_sw.hr_h + g_sw.hr_h) % g_sw.hr_h;
        const uint16_t* src = g_sw.hr + static_cast<ptrdiff_t>(row) * g_sw.hr_w;
        uint8_t* dst = out + static_cast<ptrdiff_t>(i) * pitch;
        for (int j = 0; j < sw; ++j) {
            int col = ((s * x + j) % g_sw.hr_w + g_sw.hr_w) % g_sw.hr_w;
            store_pixel(dst + 4 * j, sw_display_pixel(src[col]));
        }
    }
    return sw * sh;
}
