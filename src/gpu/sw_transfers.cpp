// Software rasteriser: single-pixel and block VRAM transfers, kept in step with the high-resolution VRAM.
#include "gpu/sw_internal.h"

#include <cstdlib>
#include <cstring>

namespace {

// The raw coordinates are compared, so an origin that merely wraps to (0, 0) takes one of the
// slower paths instead.
bool whole_vram(int x, int y, int w, int h) { return x == 0 && y == 0 && w == VRAM_WIDTH && h == VRAM_HEIGHT; }

// The origin is wrapped before the test. False means the rectangle runs past the right or bottom
// edge, so it has to be copied pixel by pixel with wrapping.
bool inside_edges(int x, int y, int w, int h)
{
    return static_cast<int>(x & VRAM_X_MASK) + w <= VRAM_WIDTH && static_cast<int>(y & VRAM_Y_MASK) + h <= VRAM_HEIGHT;
}

// Each native pixel becomes an s x s block; rows go through a staging row when one can be had.
void rebuild_hires()
{
    const int s = g_sw.scale;
    uint16_t* staging = static_cast<uint16_t*>(std::malloc(sizeof(uint16_t) * s * VRAM_WIDTH));
    for (int y = 0; y < VRAM_HEIGHT; ++y) {
        const uint16_t* src = g_sw.vram + y * VRAM_WIDTH;
        // Without the staging row each pixel is expanded on its own, which gives the same image
        // more slowly.
        if (!staging) {
            for (int x = 0; x < VRAM_WIDTH; ++x)
                sw_hires_block(x, y, src[x]);
            continue;
        }
        for (int x = 0; x < VRAM_WIDTH; ++x)
            for (int l = 0; l < s; ++l)
                staging[x * s + l] = src[x];
        // The widened row is copied s times: at scale 2, native row 3 fills rows 6 and 7.
        for (int j = 0; j < s; ++j)
            std::memcpy(g_sw.hr + static_cast<ptrdiff_t>(s * y + j) * g_sw.hr_w, staging, sizeof(uint16_t) * s * VRAM_WIDTH);
    }
    std::free(staging);
}

} // namespace

// Needs g_sw.hr to be allocated. At scale 2, pixel (3, 5) fills columns 6-7 of rows 10-11; the
// modulo wraps blocks that pass the edge.
void sw_hires_block(int x, int y, uint16_t pixel)
{
    const int s = g_sw.scale;
    for (int j = 0; j < s; ++j) {
        uint16_t* row = g_sw.hr + static_cast<ptrdiff_t>((s * y + j) % g_sw.hr_h) * g_sw.hr_w;
        for (int l = 0; l < s; ++l)
            row[(s * x + l) % g_sw.hr_w] = pixel;
    }
}

void sw_vram_write(int x, int y, uint16_t pixel)
{
    if (!g_sw.vram)
        return;
    // Wrapping comes first so that the index, the dirty row and the high-resolution block all
    // refer to the same pixel.
    x &= VRAM_X_MASK;
    y &= VRAM_Y_MASK;
    g_sw.vram[y * VRAM_WIDTH + x] = pixel;
    if (g_psx_vram_dirty_tracking)
        gpu_vram_dirty_mark_row_impl(y);
    if (g_sw.hr)
        sw_hires_block(x, y, pixel);
}

uint16_t sw_vram_read(int x, int y)
{
    if (!g_sw.vram)
        return 0;
    return g_sw.vram[(y & VRAM_Y_MASK) * VRAM_WIDTH + (x & VRAM_X_MASK)];
}

void sw_vram_transfer_in(int x, int y, int w, int h, const uint16_t* pixels)
{
    if (!pixels || !g_sw.vram || w <= 0 || h <= 0)
        return;
    if (whole_vram(x, y, w, h)) {
        // memmove allows the source to overlap VRAM itself.
        std::memmove(g_sw.vram, pixels, sizeof(uint16_t) * VRAM_PIXELS);
        gpu_vram_dirty_mark_all();
        if (g_sw.hr && g_sw.scale > 1)
            rebuild_hires();
        return;
    }
    // Row copies update native VRAM only, so this shortcut is closed while a high-resolution copy
    // has to follow along.
    if (!g_sw.hr && inside_edges(x, y, w, h)) {
        x &= VRAM_X_MASK;
        y &= VRAM_Y_MASK;
        for (int i = 0; i < h; ++i)
            std::memmove(g_sw.vram + (y + i) * VRAM_WIDTH + x, pixels + static_cast<ptrdiff_t>(i) * w,
                         sizeof(uint16_t) * w);
        gpu_vram_dirty_mark_rect(x, y, w, h);
        return;
    }
    // Both axes wrap separately: with x = VRAM_WIDTH - 2 and w = 4, the last two columns are
    // written, then columns 0 and 1.
    for (int i = 0; i < h; ++i) {
        int row = (y + i) & VRAM_Y_MASK;
        const uint16_t* src = pixels + static_cast<ptrdiff_t>(i) * w;
        for (int j = 0; j < w; ++j) {
            int col = (x + j) & VRAM_X_MASK;
            g_sw.vram[row * VRAM_WIDTH + col] = src[j];
            if (g_sw.hr)
                sw_hires_block(col, row, src[j]);
        }
        if (g_psx_vram_dirty_tracking)
            gpu_vram_dirty_mark_row_impl(row);
    }
}

// Reads native VRAM only, whatever the scale, and packs rows w pixels apart. Bad arguments leave
// the output buffer untouched.
void sw_vram_transfer_out(int x, int y, int w, int h, uint16_t* pixels)
{
    if (!pixels || !g_sw.vram || w <= 0 || h <= 0)
        return;
    if (whole_vram(x, y, w, h)) {
        std::memmove(pixels, g_sw.vram, sizeof(uint16_t) * VRAM_PIXELS);
        return;
    }
    if (inside_edges(x, y, w, h)) {
        x &= VRAM_X_MASK;
        y &= VRAM_Y_MASK;
        for (int i = 0; i < h; ++i)
            std::memmove(pixels + static_cast<ptrdiff_t>(i) * w, g_sw.vram + (y + i) * VRAM_WIDTH + x,
                         sizeof(uint16_t) * w);
        return;
    }
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j)
            pixels[static_cast<ptrdiff_t>(i) * w + j] = g_sw.vram[((y + i) & VRAM_Y_MASK) * VRAM_WIDTH + ((x + j) & VRAM_X_MASK)];
}
