// VRAM dirty rows: which of the 512 rows were written since the consumer last cleared them.
#include "gpu/env_switches.h"
#include "gpu/gpu.h"
#include "gpu/gpu_state.h"

#include <bit>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int MASK_WORDS = 8;
constexpr uint64_t ALL_BITS = ~0ull;

uint64_t s_mask[MASK_WORDS] = {};
// Overrides the mask while set: the queries then report all 512 rows dirty, whatever bits are
// stored.
int s_all = 1;
// -1 until the environment has been read, then 0 or 1.
int s_verify = -1;

void set_all_bits(uint64_t value)
{
    for (uint64_t& w : s_mask)
        w = value;
}

void mark_row(int row)
{
    // Wraps the row into 0 to 511. Row 130 lands in word 2, bit 2, and row 512 becomes row 0.
    row &= VRAM_Y_MASK;
    s_mask[row >> 6] |= 1ull << (row & 63);
}

// Rows y .. y + n - 1 wrapping; n of 512 or more marks everything instead.
void mark_span(int y, int n)
{
    if (n >= VRAM_HEIGHT) {
        s_all = 1;
        set_all_bits(ALL_BITS);
        return;
    }
    for (int i = 0; i < n; ++i)
        mark_row(y + i);
}

} // namespace

int g_psx_vram_dirty_tracking = 0;

void gpu_vram_dirty_set_tracking(int on)
{
    if (on) {
        g_psx_vram_dirty_tracking = 1;
        // What was written while tracking was off is unknown, so a fresh start counts every row as
        // dirty.
        s_all = 1;
        set_all_bits(ALL_BITS);
    } else {
        s_all = 0;
        g_psx_vram_dirty_tracking = 0;
        set_all_bits(0);
    }
}

int gpu_vram_dirty_tracking() { return g_psx_vram_dirty_tracking ? 1 : 0; }

// Does not test the tracking switch; the caller does, as store_data_pixel shows.
void gpu_vram_dirty_mark_row_impl(int row) { mark_row(row); }

void gpu_vram_dirty_mark_rows(int y, int n)
{
    if (!g_psx_vram_dirty_tracking)
        return;
    // A count of 0 marks the whole height here, whereas gpu_vram_dirty_mark_rect ignores an empty
    // rectangle.
    if (n != 0 && n < VRAM_HEIGHT)
        mark_span(y, n);
    else
        mark_span(0, VRAM_HEIGHT);
}

void gpu_vram_dirty_mark_rect(int, int y, int w, int h)
{
    if (g_psx_vram_dirty_tracking && w > 0 && h > 0)
        mark_span(y, h);
}

void gpu_vram_dirty_mark_all()
{
    if (g_psx_vram_dirty_tracking)
        mark_span(0, VRAM_HEIGHT);
}

void gpu_vram_dirty_clear()
{
    if (!g_psx_vram_dirty_tracking)
        return;
    s_all = 0;
    set_all_bits(0);
}

int gpu_vram_dirty_any()
{
    // Without tracking nothing is known about the rows, so the answer errs towards dirty.
    if (!g_psx_vram_dirty_tracking || s_all)
        return 1;
    for (uint64_t w : s_mask)
        if (w)
            return 1;
    return 0;
}

int gpu_vram_dirty_row_count()
{
    if (!g_psx_vram_dirty_tracking || s_all)
        return VRAM_HEIGHT;
    int n = 0;
    for (uint64_t w : s_mask)
        n += std::popcount(w);
    return n;
}

// Gives the live words, not a copy. Switching tracking off zeroes them although gpu_vram_dirty_any
// still returns 1, so an empty mask alone does not mean that nothing changed.
const uint64_t* gpu_vram_dirty_mask() { return s_mask; }

int gpu_vram_dirty_verify_enabled()
{
    if (s_verify < 0) {
        const char* v = std::getenv("PSX_NET_VRAM_DIRTY_VERIFY");
        // Only the first character counts: unset, empty or a leading 0 is off, and anything else,
        // even "no", is on.
        s_verify = (v && v[0] != '\0' && v[0] != '0') ? 1 : 0;
    }
    return s_verify;
}

void gpu_vram_dirty_reset_for_tests()
{
    g_psx_vram_dirty_tracking = 0;
    s_all = 1;
    set_all_bits(0);
    s_verify = -1;
}
