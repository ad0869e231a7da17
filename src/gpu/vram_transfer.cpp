/*
 * Carries out the GP0 copies between CPU and VRAM and within VRAM. An upload is opened by
 * gp0_begin_cpu_to_vram and fed word by word; its pixels go straight into VRAM, and the finished
 * rectangle is gathered from there and given to the rendering backend in one call. A read-back is
 * opened by gp0_begin_vram_to_cpu and then drawn out two pixels at a time through
 * gpu_read_gpuread. Position, size and progress live in g_gpu, and the uploads share one staging
 * buffer.
 */
#include "gpu/gpu.h"
#include "gpu/gpu_state.h"
#include "core/extension_hooks.h"

#include <algorithm>

namespace {

constexpr uint32_t TRANSFER_X_MASK = 0x3FF;
constexpr uint32_t TRANSFER_Y_MASK = 0x1FF;
constexpr int D24_MOVIE_MIN_WIDTH = 256;

// Staging buffer for the largest transfer the GPU accepts.
uint16_t vram_write_pixels[VRAM_PIXELS];

// Pixels stored by the open CPU-to-VRAM transfer that the backend has not received yet.
bool s_transfer_unsynced = false;

// The size field holds 10 bits, so the full width of 1024 arrives as 0. A size word of 0x01000140
// means 320 wide and 256 high.
uint16_t transfer_width(uint32_t word)
{
    uint32_t w = word & TRANSFER_X_MASK;
    return static_cast<uint16_t>(w ? w : VRAM_WIDTH);
}

uint16_t transfer_height(uint32_t word)
{
    uint32_t h = (word >> 16) & TRANSFER_Y_MASK;
    return static_cast<uint16_t>(h ? h : VRAM_HEIGHT);
}

uint16_t transfer_x(uint32_t word) { return static_cast<uint16_t>(word & TRANSFER_X_MASK); }
uint16_t transfer_y(uint32_t word) { return static_cast<uint16_t>((word >> 16) & TRANSFER_Y_MASK); }

// Copies rows [row0, row0 + rows) of the transfer rectangle, w pixels each, from VRAM to the staging buffer.
void gather_rows(int x, int y, int w, int row0, int rows)
{
    uint16_t* out = vram_write_pixels;
    for (int r = row0; r < row0 + rows; ++r)
        for (int c = 0; c < w; ++c)
            *out++ = vram_at(x + c, y + r);
}

void store_data_pixel(uint16_t pixel)
{
    uint32_t x = (g_gpu.vram_write_x + g_gpu.vram_write_col) & VRAM_X_MASK;
    uint32_t y = (g_gpu.vram_write_y + g_gpu.vram_write_row) & VRAM_Y_MASK;
    // A protected pixel is skipped, but the caller still advances the position, so the pixels
    // after it land where they should.
    if (g_gpu.check_mask_bit && (gr_vram_read_raw(x, y) & PIXEL_MASK_BIT))
        return;
    vram_at(x, y) = g_gpu.set_mask_bit ? static_cast<uint16_t>(pixel | PIXEL_MASK_BIT) : pixel;
    // Tells gpu_sync_open_transfer that VRAM now holds something the backend lacks.
    s_transfer_unsynced = true;
    if (g_psx_vram_dirty_tracking)
        gpu_vram_dirty_mark_row_impl(static_cast<int>(y));
}

// Advances the write position by one pixel; true when the last row is complete.
bool advance_write_position()
{
    if (++g_gpu.vram_write_col >= g_gpu.vram_write_w) {
        g_gpu.vram_write_col = 0;
        ++g_gpu.vram_write_row;
    }
    return g_gpu.vram_write_row >= g_gpu.vram_write_h;
}

void note_movie_upload_edge(int x, int w)
{
    // The edge only grows here and stops at the VRAM border: x 900 with width 256 counts as 1024,
    // not 1156.
    if (g_gpu.display_depth && w >= D24_MOVIE_MIN_WIDTH && g_gpu.s_d24_present_hold <= 0)
        g_gpu.s_d24_upload_x1 = std::max(g_gpu.s_d24_upload_x1, std::min(x + w, VRAM_WIDTH));
}

// Reads one pixel for GPUREAD; false when the transfer is already over.
bool read_next_pixel(uint16_t* pixel)
{
    if (!g_gpu.vram_read_active)
        return false;
    *pixel = gr_vram_read((g_gpu.vram_read_x + g_gpu.vram_read_col) & VRAM_X_MASK,
                          (g_gpu.vram_read_y + g_gpu.vram_read_row) & VRAM_Y_MASK);
    if (++g_gpu.vram_read_col >= g_gpu.vram_read_w) {
        g_gpu.vram_read_col = 0;
        // The last pixel ends the transfer, which makes the next call return false.
        if (++g_gpu.vram_read_row >= g_gpu.vram_read_h)
            g_gpu.vram_read_active = 0;
    }
    return true;
}

} // namespace

void gp0_exec_vram_copy()
{
    // Word 0 is the command itself; words 1, 2 and 3 hold source, destination and size.
    const uint32_t* w = g_gpu.gp0_cmd_buf;
    gr_copy_rect(transfer_x(w[1]), transfer_y(w[1]), transfer_x(w[2]), transfer_y(w[2]), transfer_width(w[3]),
                 transfer_height(w[3]));
}

void gp0_begin_cpu_to_vram()
{
    const uint32_t* w = g_gpu.gp0_cmd_buf;
    g_gpu.vram_write_x = transfer_x(w[1]);
    g_gpu.vram_write_y = transfer_y(w[1]);
    g_gpu.vram_write_w = transfer_width(w[2]);
    g_gpu.vram_write_h = transfer_height(w[2]);
    g_gpu.vram_write_col = g_gpu.vram_write_row = 0;
    // Two pixels travel in each word, rounded up: a 3 by 3 rectangle has 9 pixels and needs 5
    // words.
    g_gpu.vram_write_remaining = (g_gpu.vram_write_w * g_gpu.vram_write_h + 1) / 2;
    g_gpu.gp0_state = GP0_CPU_TO_VRAM;
    s_transfer_unsynced = false;
    gpu_a0_open(g_gpu.vram_write_x, g_gpu.vram_write_y, g_gpu.vram_write_w, g_gpu.vram_write_h);
}

void gp0_cpu_to_vram_word(uint32_t word)
{
    gpu_a0_note_word(word);
    // The low half is the left pixel. With an odd pixel count the rectangle ends on the low half
    // of the last word, and the return drops the padding in the high half.
    for (uint32_t half = 0; half < 2; ++half) {
        store_data_pixel(static_cast<uint16_t>(word >> (16 * half)));
        if (advance_write_position()) {
            gp0_commit_cpu_to_vram();
            return;
        }
    }
    if (--g_gpu.vram_write_remaining <= 0)
        gp0_commit_cpu_to_vram();
}

void gp0_commit_cpu_to_vram()
{
    int x = g_gpu.vram_write_x, y = g_gpu.vram_write_y, w = g_gpu.vram_write_w, h = g_gpu.vram_write_h;
    // Pixels are read back from VRAM, not kept from the incoming words, so the ones skipped by the
    // mask test go out with their old contents and the mask rule needs no second pass.
    gather_rows(x, y, w, 0, h);
    gr_vram_transfer_in(x, y, w, h, vram_write_pixels);
    s_transfer_unsynced = false;
    note_movie_upload_edge(x, w);
    g_gpu.gp0_state = GP0_IDLE;
    g_gpu.vram_write_remaining = 0;
    gpu_a0_close();
    g_xlate_hooks.vram_upload(x, y, w, h);
}

// A backend that keeps its own VRAM copy would otherwise lose, on a read-back, the pixels that
// an unfinished transfer has already stored: hand it the complete rows and the partial row.
void gpu_sync_open_transfer()
{
    if (g_gpu.gp0_state != GP0_CPU_TO_VRAM || !s_transfer_unsynced)
        return;
    // Cleared before the hand-over, so a nested call returns at once. The next stored pixel sets
    // it again.
    s_transfer_unsynced = false;
    int x = g_gpu.vram_write_x, y = g_gpu.vram_write_y, w = g_gpu.vram_write_w;
    // After 25 pixels of a 10-wide upload this is 2 complete rows and 5 pixels of the third.
    int rows = g_gpu.vram_write_row, cols = g_gpu.vram_write_col;
    if (rows > 0) {
        gather_rows(x, y, w, 0, rows);
        gr_vram_transfer_in(x, y, w, rows, vram_write_pixels);
    }
    if (cols > 0) {
        gather_rows(x, y + rows, cols, 0, 1);
        // The partial row can lie past the bottom: y 510 plus 3 rows is 513, which wraps to row 1.
        gr_vram_transfer_in(x, (y + rows) & VRAM_Y_MASK, cols, 1, vram_write_pixels);
    }
}

void gp0_begin_vram_to_cpu()
{
    const uint32_t* w = g_gpu.gp0_cmd_buf;
    g_gpu.vram_read_x = transfer_x(w[1]);
    g_gpu.vram_read_y = transfer_y(w[1]);
    g_gpu.vram_read_w = transfer_width(w[2]);
    g_gpu.vram_read_h = transfer_height(w[2]);
    g_gpu.vram_read_col = g_gpu.vram_read_row = 0;
    // Only this flag marks the read as open; gp0_state is left alone, unlike in an upload.
    g_gpu.vram_read_active = 1;
    gpu_c0_open(g_gpu.vram_read_x, g_gpu.vram_read_y, g_gpu.vram_read_w, g_gpu.vram_read_h);
}

uint32_t gpu_read_gpuread()
{
    // With no read open, the register keeps returning its last latched value.
    if (!g_gpu.vram_read_active)
        return static_cast<uint32_t>(g_gpu.gpuread_latch);
    // With an odd pixel count the second read of the last word fails and leaves hi at 0.
    uint16_t lo = 0, hi = 0;
    read_next_pixel(&lo);
    read_next_pixel(&hi);
    uint32_t value = lo | static_cast<uint32_t>(hi) << 16;
    g_gpu.gpuread_latch = static_cast<int32_t>(value);
    gpu_c0_note_word(value);
    if (!g_gpu.vram_read_active)
        gpu_c0_close();
    return value;
}

uint16_t gpu_vram_peek(uint32_t x, uint32_t y)
{
    // Coordinates outside VRAM give 0; they do not wrap as transfers do.
    if (x >= static_cast<uint32_t>(VRAM_WIDTH) || y >= static_cast<uint32_t>(VRAM_HEIGHT))
        return 0;
    return gr_vram_read(static_cast<int>(x), static_cast<int>(y));
}
