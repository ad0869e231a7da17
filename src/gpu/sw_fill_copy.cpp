// Software rasteriser: the rectangle fill and the VRAM-to-VRAM copy (no drawing area, no blending).
#include "gpu/sw_internal.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

// Expects x and y already masked and w and h already limited by sw_fill_rect, so plain remainders
// are enough for wrapping.
void fill_hires(int x, int y, int w, int h, uint16_t colour)
{
    const int s = g_sw.scale;
    const int first = s * x, count = s * w;
    for (int r = s * y; r < s * (y + h); ++r) {
        uint16_t* row = g_sw.hr + static_cast<ptrdiff_t>(r % g_sw.hr_h) * g_sw.hr_w;
        // Fast path for spans that stay inside the row. At scale 2 with hr_w = 2048, x = 1000 and
        // w = 100 end at 2200, so the slower loop wraps the last 152 pixels to column 0.
        if (first + count <= g_sw.hr_w) {
            std::fill(row + first, row + first + count, colour);
            continue;
        }
        for (int c = first; c < first + count; ++c)
            row[c % g_sw.hr_w] = colour;
    }
}

uint16_t* hires_pixel(int x, int y)
{
    return g_sw.hr + static_cast<ptrdiff_t>(y % g_sw.hr_h) * g_sw.hr_w + (x % g_sw.hr_w);
}

// Reads the s x s blocks of one source row (w native pixels) into block: s rows of s * w pixels.
void read_hires_row(uint16_t* block, int src_x, int src_y, int w)
{
    // A pixel of the block sits at j * s * w + k * s + l. For s = 2 and w = 3, native pixel k = 1
    // owns entries 2, 3, 8 and 9; write_hires_block uses the same layout.
    int s = g_sw.scale;
    for (int j = 0; j < s; ++j)
        for (int k = 0; k < w; ++k)
            for (int l = 0; l < s; ++l)
                block[j * s * w + k * s + l] =
                    *hires_pixel(s * ((src_x + k) & VRAM_X_MASK) + l, s * (src_y & VRAM_Y_MASK) + j);
}

void write_hires_block(const uint16_t* block, int k, int w, int dst_x, int dst_y, uint16_t set_mask)
{
    int s = g_sw.scale;
    for (int j = 0; j < s; ++j)
        for (int l = 0; l < s; ++l)
            *hires_pixel(s * dst_x + l, s * dst_y + j) = static_cast<uint16_t>(block[j * s * w + k * s + l] | set_mask);
}

} // namespace

// Ignores the mask settings: colour is stored as given, whatever the destination's mask bit.
void sw_fill_rect(int x, int y, int w, int h, uint16_t colour)
{
    if (!g_sw.vram)
        return;
    x &= VRAM_X_MASK;
    y &= VRAM_Y_MASK;
    if (w <= 0 || h <= 0)
        return;
    // Limits the size to one full turn, so no pixel is visited twice and the second span never
    // runs into the first.
    w = std::min(w, VRAM_WIDTH);
    h = std::min(h, VRAM_HEIGHT);
    // The columns x .. x + w - 1 wrap at the right edge: at most two spans.
    const int first = std::min(w, VRAM_WIDTH - x);
    for (int i = 0; i < h; ++i) {
        uint16_t* row = g_sw.vram + ((y + i) & VRAM_Y_MASK) * VRAM_WIDTH;
        std::fill_n(row + x, first, colour);
        std::fill_n(row, w - first, colour);
    }
    gpu_vram_dirty_mark_rect(x, y, w, h);
    if (g_sw.hr)
        fill_hires(x, y, w, h, colour);
}

void sw_copy_rect(int src_x, int src_y, int dst_x, int dst_y, int w, int h)
{
    if (!g_sw.vram || w <= 0 || h <= 0)
        return;
    w = std::min(w, VRAM_WIDTH);
    h = std::min(h, VRAM_HEIGHT);
    std::unique_ptr<uint16_t[]> block;
    // Holds one source row at high resolution. If the allocation fails, block stays null and only
    // the native copy is made.
    if (g_sw.hr)
        block.reset(new (std::nothrow) uint16_t[static_cast<size_t>(g_sw.scale) * g_sw.scale * w]);
    const uint16_t set_mask = g_sw.mask_set_bit ? PIXEL_MASK_BIT : 0;
    // Buffering the whole row before writing keeps horizontally overlapping copies correct.
    uint16_t line[VRAM_WIDTH];
    for (int n = 0; n < h; ++n) {
        int sy = (src_y + n) & VRAM_Y_MASK, dy = (dst_y + n) & VRAM_Y_MASK;
        const uint16_t* src = g_sw.vram + sy * VRAM_WIDTH;
        for (int k = 0; k < w; ++k)
            line[k] = src[(src_x + k) & VRAM_X_MASK];
        // Also read before any store of this row, for the same reason as line.
        if (block)
            read_hires_row(block.get(), src_x, sy, w);
        uint16_t* dst = g_sw.vram + dy * VRAM_WIDTH;
        for (int k = 0; k < w; ++k) {
            int dx = (dst_x + k) & VRAM_X_MASK;
            // The native destination pixel decides for its whole high-resolution block, so a
            // protected pixel is kept in both.
            if (g_sw.mask_check_bit && (dst[dx] & PIXEL_MASK_BIT))
                continue;
            // The source's own mask bit travels with the pixel; set_mask can add the bit but never
            // clears it.
            dst[dx] = static_cast<uint16_t>(line[k] | set_mask);
            if (block)
                write_hires_block(block.get(), k, w, dx, dy, set_mask);
        }
        if (g_psx_vram_dirty_tracking)
            gpu_vram_dirty_mark_row_impl(dy);
    }
}
