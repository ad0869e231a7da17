// Widescreen engine: tiled 2-D background layouts widened by the margin columns, and the refill of
// the guest's tile-column rings so that the margins show the map.
#include "core/core.h"
#include "gpu/gpu.h"
#include "gpu/gpu_state.h"
#include "gpu/widescreen.h"

#include <algorithm>

// Makes a guest's tiled background cover a wider picture by adding whole 16-pixel columns on both
// sides. The layout functions adjust the guest's column counts, start columns, positions and
// packet limit by side_columns(), which is 0 when no widening applies. Asking for the column count
// or start column also triggers a refill, at most once per frame, that copies tile cells from the
// guest's map into its ring buffers so the added columns have content. The validator walks the
// same columns but compares cells instead of writing them. Addresses and sizes come from shared
// settings that gpu_ws_bg2d_configure replaces.
uint32_t g_bg2d_layer_base = 0x800971F8;
uint32_t g_bg2d_layer_struct_stride = 84;
uint32_t g_bg2d_layer_count = 3;
uint32_t g_bg2d_ring_base = 0x800A21B8;
// Should be a power of two, because columns left of the map are wrapped with this value minus one
// as a mask.
uint32_t g_bg2d_ring_cols = 64;
uint32_t g_bg2d_map_size_addr = 0x800CD338;
uint32_t g_bg2d_layer_stride_addr = 0x8008EC10;
int32_t g_bg2d_packet_cap = 1000;
// Overwritten by each psx_ws_bg2d_cols call; the refill and the validator take their column range
// from it.
int32_t g_bg2d_native_cols = 21;
int g_bg2d_parent_links = 1;
int g_vorn_freshfix = 1;
int64_t g_vorn_refill_frame = -1;
int32_t g_vorn_refill_cols = 0;
uint32_t g_vorn_void_generation = 1;

namespace {

constexpr int MAX_DISPLAY_WIDTH = 384;
constexpr int TILE = 16;
constexpr int BLOCK_SHIFT = 8;     // 256-pixel map blocks
constexpr int BLOCK_TILES = 16;
constexpr uint32_t BLOCK_BYTES = 512;
constexpr uint32_t BLOCK_ROW_BYTES = 32;
constexpr uint32_t RING_ROWS = 32;
// 32 rows of 2-byte cells, so a layer with 64 columns takes 4096 bytes.
constexpr uint32_t RING_LAYER_BYTES_PER_COL = 64;
constexpr uint32_t SCRATCH_MAP_BASE = 0x1F800004, SCRATCH_TILE_BASE = 0x1F800008;
constexpr uint32_t LAYER_SCROLL_X = 10, LAYER_SCROLL_Y = 14;
constexpr uint32_t LAYER_FIRST_BLOCK = 77, LAYER_LAST_BLOCK = 78, LAYER_PARENT = 82;
constexpr uint32_t PARENT_NONE_BIT = 0x80;
constexpr int ROWS_FROM_TOP = 18, ROWS_ABOVE_TOP = 17;
constexpr uint32_t Y_WRAP_MASK = 0x1FF;
constexpr uint32_t VORN_COL_MASK = 0x3F;
constexpr int VORN_PACKET_CAP = 1000;
// Bounds on configured and guest-supplied counts: parent indices stop at 0x80, and a ring never
// needs more columns than it holds.
constexpr uint32_t MAX_LAYERS = 0x80;
constexpr uint32_t MAX_RING_COLUMNS = 1u << 16;

uint32_t layer_count() { return std::min(g_bg2d_layer_count, MAX_LAYERS); }

int native_columns()
{
    // A negative count becomes 0, and a count above the ring's size is cut to it, since more
    // columns would only overwrite earlier ones.
    int ring = static_cast<int>(std::min(g_bg2d_ring_cols, MAX_RING_COLUMNS));
    return std::clamp(g_bg2d_native_cols, 0, ring);
}

struct Layer {
    int sx, sy;
    // Inclusive range of 256-pixel block columns that the layer may draw from.
    int first, last;
    uint32_t ring;  // guest address of the layer's ring
};

bool base_conditions() { return ws_mode == WS_MODE_NATIVE_WIDE && !gpu_ws_present_native_43() && ws_disp_w() <= MAX_DISPLAY_WIDTH; }

// Margin columns per side; 0 when the wide layout does not apply.
int side_columns()
{
    if (!base_conditions() || !ws_wider_than_43())
        return 0;
    int m = ws_side_margin();
    // Rounds up so that a partly visible tile still gets a column: a margin of 53 pixels gives (53
    // + 15) / 16 = 4 columns.
    return m > 0 ? (m + TILE - 1) / TILE : 0;
}

Layer read_layer(uint32_t i)
{
    uint32_t rec = g_bg2d_layer_base + i * g_bg2d_layer_struct_stride;
    Layer l{static_cast<int16_t>(psx_read_half(rec + LAYER_SCROLL_X)), static_cast<int16_t>(psx_read_half(rec + LAYER_SCROLL_Y)),
            static_cast<int>(psx_read_byte(rec + LAYER_FIRST_BLOCK) & 0xFF),
            static_cast<int>(psx_read_byte(rec + LAYER_LAST_BLOCK) & 0xFF),
            g_bg2d_ring_base + i * g_bg2d_ring_cols * RING_LAYER_BYTES_PER_COL};
    uint32_t parent = psx_read_byte(rec + LAYER_PARENT) & 0xFF;
    // A child layer scrolls relative to its parent, so both scrolls are added. One level is
    // followed: the parent's own parent is not read.
    if (g_bg2d_parent_links && parent < PARENT_NONE_BIT && parent < g_bg2d_layer_count) {
        uint32_t prec = g_bg2d_layer_base + parent * g_bg2d_layer_struct_stride;
        l.sx += static_cast<int16_t>(psx_read_half(prec + LAYER_SCROLL_X));
        l.sy += static_cast<int16_t>(psx_read_half(prec + LAYER_SCROLL_Y));
    }
    return l;
}

uint32_t ring_cell(const Layer& l, uint32_t row, uint32_t col)
{
    // The row wraps here at 32, but the column does not, so callers must pass one already inside
    // the ring.
    return l.ring + ((row % RING_ROWS) * g_bg2d_ring_cols + col) * 2;
}

// One ring column: where it lives and which tile cells feed it.
struct Column {
    int y0;
    int rows;
    uint32_t first_row;
    uint32_t ring_col;
};

Column column_rows(const Layer& l, int off_col)
{
    // Starts one tile above the scroll position, so the row sliding in at the top is covered. A
    // scroll of 40 gives y0 = 24, hence 18 rows from ring row 1.
    int y0 = l.sy - TILE;
    Column c{y0, y0 >= 0 ? ROWS_FROM_TOP : ROWS_ABOVE_TOP,
             y0 >= 0 ? ((static_cast<uint32_t>(y0) & Y_WRAP_MASK) >> 4) : 0u, static_cast<uint32_t>(off_col)};
    return c;
}

// The block column of a map offset inside [first, last]; false when the column is beyond the map.
bool block_column(const Layer& l, int off, int* b)
{
    int col = off >> BLOCK_SHIFT;
    if (col < l.first)
        return false;
    if (col > l.last) {
        // Past the last block the map repeats, unless the layer has itself scrolled beyond it. The
        // test for an inverted range also keeps the divisor below positive. With blocks 2 to 4,
        // column 5 wraps to 2 and column 6 to 3.
        if ((l.sx >> BLOCK_SHIFT) > l.last || l.last < l.first)
            return false;
        col = l.first + (col - l.first) % (l.last - l.first + 1);
    }
    *b = col;
    return true;
}

// counted also covers a column that block_column turns down, where no cell is touched.
enum class ColumnResult { skipped, counted };

// Copies (or, when compare is set, checks) one column; counts cells and mismatches.
template <bool Compare>
ColumnResult process_column(uint32_t layer, const Layer& l, int j, int* cells, int* mismatches)
{
    int off = l.sx + TILE * j;
    uint32_t ring_mask = g_bg2d_ring_cols - 1;
    // Nothing exists left of the map, so a copying pass blanks the ring column to keep old tiles
    // from showing there. At scroll 32 and j = -4, the ring column is (2 - 4) & 63 = 62.
    if (off < 0) {
        if (!Compare) {
            Column c = column_rows(l, ((l.sx / TILE) + j) & static_cast<int>(ring_mask));
            for (int r = 0; r < c.rows; ++r)
                psx_write_half(ring_cell(l, c.first_row + r, c.ring_col), 0);
        }
        return ColumnResult::skipped;
    }
    // The ring repeats every ring-width of pixels: with 64 columns, offset 1040 leaves 16 and so
    // gives column 1. The 64-bit product avoids overflow for large column counts.
    uint32_t ring_col = static_cast<uint32_t>(static_cast<uint64_t>(off) % (uint64_t{TILE} * g_bg2d_ring_cols) / TILE);
    int b = 0;
    if (!block_column(l, off, &b))
        return ColumnResult::counted;
    uint32_t map_w = psx_read_byte(g_bg2d_map_size_addr) & 0xFF;
    uint32_t map_base = psx_read_word(SCRATCH_MAP_BASE), tile_base = psx_read_word(SCRATCH_TILE_BASE);
    // A zero width or pointer means the guest has no map set up, so there is nothing to read from.
    if (map_w == 0 || map_base == 0 || tile_base == 0)
        return ColumnResult::skipped;
    uint32_t stride = psx_read_half(g_bg2d_layer_stride_addr) & 0xFFFF;
    Column c = column_rows(l, static_cast<int>(ring_col));
    // Splits the start into a block row and a tile row inside that block: y0 = 600 gives block row
    // 2 and tile row 5.
    int block_row = std::max(c.y0, 0) >> BLOCK_SHIFT;
    int tile_row = (c.y0 >> 4) & (BLOCK_TILES - 1);
    uint32_t tile_col = ring_col & (BLOCK_TILES - 1);
    for (int r = 0; r < c.rows; ++r) {
        // The map holds one block number per byte, and each layer's plane starts a stride after
        // the previous one. The number then picks a 512-byte block of 16 by 16 cells: block 3,
        // tile row 5, tile column 2 lies at 1536 + 160 + 4 = 1700 bytes.
        uint32_t block = psx_read_byte(map_base + map_w * block_row + layer * stride + b) & 0xFF;
        uint32_t cell = psx_read_half(tile_base + block * BLOCK_BYTES + tile_row * BLOCK_ROW_BYTES + tile_col * 2);
        uint32_t dst = ring_cell(l, c.first_row + r, ring_col);
        if (Compare) {
            ++*cells;
            if ((psx_read_half(dst) & 0xFFFF) != (cell & 0xFFFF))
                ++*mismatches;
        } else {
            psx_write_half(dst, cell);
        }
        // The column runs on into the block below when it passes the bottom row of this one.
        if (++tile_row == BLOCK_TILES) {
            tile_row = 0;
            ++block_row;
        }
    }
    return ColumnResult::counted;
}

void refill_layers()
{
    // process_column takes a modulo by the ring width, so zero must stop here.
    if (g_bg2d_ring_cols == 0)
        return;
    int k = side_columns();
    if (k > 0)
        g_vorn_refill_cols = 0;
    for (uint32_t i = 0; i < layer_count(); ++i) {
        Layer l = read_layer(i);
        // With 21 native columns and 4 per side this runs from -4 to 24, 29 columns in all.
        for (int j = -k; j < native_columns() + k; ++j)
            if (process_column<false>(i, l, j, nullptr, nullptr) == ColumnResult::counted)
                ++g_vorn_refill_cols;
    }
}

// Tests the display mode and not the margin, so the native columns are refilled even when
// side_columns() is 0.
bool refill_allowed() { return g_vorn_freshfix && base_conditions(); }

void refill_once_per_frame()
{
    int64_t frame = ws_frame();
    if (g_vorn_refill_frame == frame)
        return;
    // The frame is marked before the permission check, so enabling the refill later in the same
    // frame takes effect here from the next one.
    g_vorn_refill_frame = frame;
    if (refill_allowed())
        refill_layers();
}

int widened_start(int v, int per_column) { return v - per_column * side_columns(); }

} // namespace

// ---- configuration and diagnostics ----

void gpu_ws_bg2d_configure(uint32_t layer_base, uint32_t ring_base, uint32_t map_size_addr, uint32_t layer_stride_addr,
                           uint32_t ring_cols, uint32_t layer_count, uint32_t layer_struct_stride, int32_t packet_cap)
{
    // Values are stored as given; the layer count and ring width are limited where they are used.
    g_bg2d_layer_base = layer_base;
    g_bg2d_ring_base = ring_base;
    g_bg2d_map_size_addr = map_size_addr;
    g_bg2d_layer_stride_addr = layer_stride_addr;
    g_bg2d_ring_cols = ring_cols;
    g_bg2d_layer_count = layer_count;
    g_bg2d_layer_struct_stride = layer_struct_stride;
    g_bg2d_packet_cap = packet_cap;
}

int gpu_ws_bg2d_set_parent_links(int on) { return g_bg2d_parent_links = on ? 1 : 0; }
int gpu_ws_vorn_set_freshfix(int on) { return g_vorn_freshfix = on ? 1 : 0; }
int gpu_ws_vorn_freshfix_get() { return g_vorn_freshfix; }
int gpu_ws_vorn_refill_cols() { return g_vorn_refill_cols; }

int gpu_ws_vorn_validate(int* mismatches)
{
    // Checks the native columns without the margins and writes nothing to the guest. The result is
    // the number of cells compared, 0 if the ring has no columns; mismatches may be null.
    int cells = 0, diff = 0;
    for (uint32_t i = 0; i < layer_count() && g_bg2d_ring_cols != 0; ++i) {
        Layer l = read_layer(i);
        for (int j = 0; j < native_columns(); ++j)
            process_column<true>(i, l, j, &cells, &diff);
    }
    if (mismatches)
        *mismatches = diff;
    return cells;
}

// ---- layout operations ----

int psx_ws_bg2d_cols(int n)
{
    // Must be stored before the refill, which reads it to know how many columns to copy. With n =
    // 21 and 4 columns per side the result is 29.
    g_bg2d_native_cols = n;
    refill_once_per_frame();
    return n + 2 * side_columns();
}

int psx_ws_vorn_bg_cols(int n) { return psx_ws_bg2d_cols(n); }

int psx_ws_bg2d_startcol(int column, int mask)
{
    refill_once_per_frame();
    // The mask wraps a start that falls below zero: column 2 less 4, masked with 63, is 62.
    return (column - side_columns()) & mask;
}

int psx_ws_vorn_bg_startcol(int column) { return psx_ws_bg2d_startcol(column, VORN_COL_MASK); }
int psx_ws_bg2d_startx(int x) { return widened_start(x, TILE); }
int psx_ws_vorn_bg_startx(int x) { return psx_ws_bg2d_startx(x); }
int psx_ws_bg2d_stream_left(int x) { return widened_start(x, TILE); }
int psx_ws_vorn_bg_stream_left(int x) { return psx_ws_bg2d_stream_left(x); }
int psx_ws_bg2d_stream_right(int x) { return x + TILE * side_columns(); }
int psx_ws_vorn_bg_stream_right(int x) { return psx_ws_bg2d_stream_right(x); }

// The extra columns need more packets, so with margins the configured cap replaces the caller's. A
// count equal to the cap is already refused.
int psx_ws_bg2d_undercap(int n, int cap) { return n < (side_columns() > 0 ? g_bg2d_packet_cap : cap) ? 1 : 0; }
int psx_ws_vorn_bg_undercap(int n) { return psx_ws_bg2d_undercap(n, VORN_PACKET_CAP); }

void psx_ws_vorn_bg_refill_all()
{
    // Neither reads nor sets the frame mark, so it refills on every call and the once-per-frame
    // refill can still run afterwards.
    if (refill_allowed())
        refill_layers();
}

void psx_ws_vorn_bg_stage_init()
{
    static int64_t s_stage_frame = -1;
    if (!ws_clear_reveal || ws_mode != WS_MODE_NATIVE_WIDE)
        return;
    int64_t frame = ws_frame();
    // Repeated calls within one frame clear the margins and raise the generation once.
    if (s_stage_frame == frame)
        return;
    s_stage_frame = frame;
    ++g_vorn_void_generation;
    for (int i = 0; i < ws_fb_n; ++i)
        gr_wide_clear_margins(static_cast<int>(ws_fb_base[i]), 0, VRAM_HEIGHT, 0, 3);
}

uint32_t psx_ws_vorn_bg_bufbase(uint32_t x) { return x; }
