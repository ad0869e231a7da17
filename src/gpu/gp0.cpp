/*
 * Turns the stream of GP0 words into drawing calls and environment changes. Each word is handled
 * according to gp0_state in g_gpu: it starts a command, adds to one being collected, continues a
 * polyline or feeds a VRAM upload. Fixed-length commands are gathered in gp0_cmd_buf and run once
 * the last word arrives, while polylines draw segment by segment until their end word. Environment
 * commands store their fields in g_gpu and pass them to the renderer, so words must be written in
 * stream order.
 */
#include "core/core.h"
#include "gpu/gpu.h"
#include "gpu/gpu_state.h"
#include "gpu/widescreen.h"

#include <algorithm>
#include <array>

GpuRegs g_gpu;
uint16_t vram[VRAM_PIXELS];

// Range and count of the vertical drawing offsets. The running minimum and maximum start at
// opposite extremes, so the first offset replaces both.
int32_t g_doff_min_this = 0x7FFFFFFF, g_doff_max_this = -0x7FFFFFFF, g_doff_cnt_this = 0;
int32_t g_doff_min_last = 0, g_doff_max_last = 0, g_doff_cnt_last = 0;

namespace {

// Polylines have no fixed length; they run until an end word, so the table marks them with a
// negative count.
constexpr int POLYLINE_WORDS = -1;
constexpr int NO_SUCH_COMMAND = 0;
constexpr int32_t GP0_PHASE = 4;

struct WordCountRange {
    uint8_t first;
    uint8_t last;
    int8_t words;
};

// Total words per GP0 opcode, command word included.
constexpr WordCountRange kWordCounts[] = {
    {0x00, 0x01, 1},  {0x02, 0x02, 3},  {0x03, 0x1E, 1},  {0x1F, 0x1F, 1},  {0x20, 0x23, 4},
    {0x24, 0x27, 7},  {0x28, 0x2B, 5},  {0x2C, 0x2F, 9},  {0x30, 0x33, 6},  {0x34, 0x37, 9},
    {0x38, 0x3B, 8},  {0x3C, 0x3F, 12}, {0x40, 0x47, 3},  {0x48, 0x4F, -1}, {0x50, 0x57, 4},
    {0x58, 0x5F, -1}, {0x60, 0x63, 3},  {0x64, 0x67, 4},  {0x68, 0x6B, 2},  {0x6C, 0x6F, 3},
    {0x70, 0x73, 2},  {0x74, 0x77, 3},  {0x78, 0x7B, 2},  {0x7C, 0x7F, 3},  {0x80, 0x9F, 4},
    {0xA0, 0xBF, 3},  {0xC0, 0xDF, 3},  {0xE0, 0xEF, 1},  {0xF0, 0xFE, 0},  {0xFF, 0xFF, 1},
};

constexpr std::array<int8_t, 256> build_word_count_table()
{
    std::array<int8_t, 256> table{};
    // The counter is an int because a uint8_t could never pass 0xFF, and the last range would loop
    // forever.
    for (const WordCountRange& r : kWordCounts)
        for (int op = r.first; op <= r.last; ++op)
            table[op] = r.words;
    return table;
}

constexpr std::array<int8_t, 256> kWordCountTable = build_word_count_table();

// Holds the diagnostics execution phase at "GP0 command processing" for one call.
class ExecPhaseScope {
public:
    // The earlier phase is saved, not assumed, so nested calls unwind correctly. Copying is
    // deleted because a copy would restore the phase a second time.
    ExecPhaseScope() : saved_(g_exec_phase) { g_exec_phase = GP0_PHASE; }
    ~ExecPhaseScope() { g_exec_phase = saved_; }
    ExecPhaseScope(const ExecPhaseScope&) = delete;
    ExecPhaseScope& operator=(const ExecPhaseScope&) = delete;

private:
    int32_t saved_;
};

// A segment with too large a span is not drawn. The callers still remember its end point, so the
// next segment starts from there.
bool polyline_segment_in_range(int x0, int y0, int x1, int y1)
{
    return std::abs(x1 - x0) <= MAX_SPAN_X && std::abs(y1 - y0) <= MAX_SPAN_Y;
}

void polyline_remember(int x, int y)
{
    g_gpu.polyline_prev_x = x;
    g_gpu.polyline_prev_y = y;
}

// Coordinates arrive with the drawing offset already added. The first vertex has nothing to join
// to and is only remembered.
void flat_polyline_word(int x, int y)
{
    if (g_gpu.polyline_has_prev && polyline_segment_in_range(g_gpu.polyline_prev_x, g_gpu.polyline_prev_y, x, y))
        gr_draw_line(g_gpu.polyline_prev_x, g_gpu.polyline_prev_y, x, y, g_gpu.polyline_color);
    polyline_remember(x, y);
    g_gpu.polyline_has_prev = 1;
}

// Shaded polylines alternate vertex and colour words after the first vertex.
void shaded_polyline_word(uint32_t word)
{
    // polyline_has_prev has three states here: 0 before any vertex, 1 when a colour is due and 2
    // when a vertex is due. For the words c0, v0, c1, v1, the command supplies c0, v0 moves to 1,
    // c1 moves to 2, and v1 draws v0 to v1 shaded from c0 to c1.
    if (g_gpu.polyline_has_prev == 1) {
        g_gpu.polyline_color = colour15(word);
        g_gpu.polyline_has_prev = 2;
        return;
    }
    int x = vertex_x(word) + g_gpu.draw_offset_x;
    int y = vertex_y(word) + g_gpu.draw_offset_y;
    if (g_gpu.polyline_has_prev == 0) {
        g_gpu.polyline_prev_c = g_gpu.polyline_color;
    } else {
        if (polyline_segment_in_range(g_gpu.polyline_prev_x, g_gpu.polyline_prev_y, x, y))
            gr_draw_shaded_line(g_gpu.polyline_prev_x, g_gpu.polyline_prev_y, g_gpu.polyline_prev_c, x, y,
                                g_gpu.polyline_color);
        // The end colour of this segment is the start colour of the next, whether or not the
        // segment was drawn.
        g_gpu.polyline_prev_c = g_gpu.polyline_color;
    }
    polyline_remember(x, y);
    g_gpu.polyline_has_prev = 1;
}

void polyline_word(uint32_t word)
{
    // The end word is tested before the word is read as a vertex or colour, in either kind of
    // polyline.
    if ((word & POLYLINE_END_MASK) == POLYLINE_END_VALUE) {
        g_gpu.gp0_state = GP0_IDLE;
        return;
    }
    if (g_gpu.gp0_state == GP0_SHADED_POLYLINE) {
        shaded_polyline_word(word);
        return;
    }
    flat_polyline_word(vertex_x(word) + g_gpu.draw_offset_x, vertex_y(word) + g_gpu.draw_offset_y);
}

// Blending is set once here for the whole line, from the command's own bit and the mode last given
// by E1h. Clearing polyline_has_prev keeps the line from joining to the previous one.
void begin_polyline(uint32_t word)
{
    g_gpu.polyline_has_prev = 0;
    g_gpu.polyline_semi_trans = (word & GP0_SEMI_TRANS) ? 1 : 0;
    g_gpu.polyline_color = g_gpu.polyline_prev_c = colour15(word);
    gr_set_semi_transparency(g_gpu.polyline_semi_trans, g_gpu.semi_transparency);
    gpu_count_polyline_command(gp0_opcode(word));
    gp0_ring_record(&word, 1);
    g_gpu.gp0_state = (word & GP0_SHADED_LINE_BIT) ? GP0_SHADED_POLYLINE : GP0_FLAT_POLYLINE;
}

void collect_word(uint32_t word)
{
    g_gpu.gp0_cmd_buf[g_gpu.gp0_words_collected++] = word;
    if (g_gpu.gp0_words_collected >= g_gpu.gp0_words_needed) {
        // The state returns to idle before the command runs, so a state set during execution is
        // not overwritten.
        g_gpu.gp0_state = GP0_IDLE;
        gp0_execute_command();
    }
}

void begin_command(uint32_t word)
{
    // The count includes this word: opcode 0x28 needs 5, so four more pass through collect_word
    // before it runs.
    int n = gp0_command_word_count(static_cast<uint8_t>(gp0_opcode(word)));
    if (n == NO_SUCH_COMMAND)
        gpu_fatal("GPU GP0 unknown command 0x%02X (word 0x%08X)", gp0_opcode(word), word);
    if (n == POLYLINE_WORDS) {
        begin_polyline(word);
        return;
    }
    g_gpu.gp0_cmd_buf[0] = word;
    // The source address is taken with the command word, so later address updates do not alter
    // where the command is said to come from.
    g_gpu.gp0_cmd_source_addr = g_gpu.gp0_next_source_addr;
    g_gpu.gp0_words_collected = 1;
    g_gpu.gp0_words_needed = n;
    if (n == 1)
        gp0_execute_command();
    else
        g_gpu.gp0_state = GP0_COLLECTING;
}

// ---- environment commands (E1h-E6h) ----

constexpr uint32_t E1_TEXPAGE_X = 0xF;
constexpr uint32_t E1_TEXPAGE_Y_SHIFT = 4;
constexpr uint32_t E1_SEMI_SHIFT = 5;
constexpr uint32_t E1_COLOURS_SHIFT = 7;
constexpr uint32_t E1_DITHER_SHIFT = 9;
constexpr uint32_t E1_DRAW_TO_DISPLAY_SHIFT = 10;
constexpr uint32_t E1_TEXTURE_DISABLE_SHIFT = 11;
constexpr uint32_t TEXTURE_WINDOW_MASK = 0xFFFFF;
constexpr uint32_t AREA_COORD_MASK = 0x3FF;
constexpr uint32_t AREA_Y_SHIFT = 10;
constexpr uint32_t OFFSET_Y_SHIFT = 11;

// Splits the draw mode into fields. The low bits 0x115 give texpage_x 5, texpage_y 1,
// semi-transparency 0 and texpage_colors 2.
void env_draw_mode(uint32_t w)
{
    g_gpu.texpage_x = w & E1_TEXPAGE_X;
    g_gpu.texpage_y = (w >> E1_TEXPAGE_Y_SHIFT) & 1;
    g_gpu.semi_transparency = (w >> E1_SEMI_SHIFT) & 3;
    g_gpu.texpage_colors = (w >> E1_COLOURS_SHIFT) & 3;
    g_gpu.dither_enabled = (w >> E1_DITHER_SHIFT) & 1;
    g_gpu.draw_to_display = (w >> E1_DRAW_TO_DISPLAY_SHIFT) & 1;
    g_gpu.texture_disable = (w >> E1_TEXTURE_DISABLE_SHIFT) & 1;
}

// E3h and E4h each set one corner, yet both corners are sent every time. Between the two commands
// the renderer therefore holds one new corner and one old one.
void draw_area_changed()
{
    split_trace_note_draw_area();
    gr_set_draw_area(g_gpu.draw_area_left, g_gpu.draw_area_top, g_gpu.draw_area_right, g_gpu.draw_area_bottom);
    ws_nw_sync_target();
}

void env_draw_offset(uint32_t w)
{
    // Offsets are signed 11-bit values: 0x7FF means -1. Y starts at bit 11, directly above X.
    g_gpu.draw_offset_x = sign_extend11(w);
    g_gpu.draw_offset_y = sign_extend11(w >> OFFSET_Y_SHIFT);
    g_doff_min_this = std::min(g_doff_min_this, g_gpu.draw_offset_y);
    g_doff_max_this = std::max(g_doff_max_this, g_gpu.draw_offset_y);
    ++g_doff_cnt_this;
    gr_set_draw_offset(g_gpu.draw_offset_x, g_gpu.draw_offset_y);
}

} // namespace

int gp0_command_word_count(uint8_t opcode) { return kWordCountTable[opcode]; }

void gpu_set_gp0_source(uint32_t guest_addr) { g_gpu.gp0_next_source_addr = static_cast<int32_t>(guest_addr); }

// Entry point for every GP0 word. Its meaning depends on the state left by earlier words, so the
// same value may be a command, a vertex or pixel data.
void gpu_write_gp0(uint32_t word)
{
    gpu_count_gp0_write();
    ExecPhaseScope phase;
    switch (g_gpu.gp0_state) {
    case GP0_CPU_TO_VRAM:
        gp0_cpu_to_vram_word(word);
        break;
    case GP0_FLAT_POLYLINE:
    case GP0_SHADED_POLYLINE:
        polyline_word(word);
        break;
    case GP0_COLLECTING:
        collect_word(word);
        break;
    default:
        begin_command(word);
        break;
    }
}

void gp0_exec_environment(uint32_t word)
{
    switch (gp0_opcode(word)) {
    case 0xE1:
        env_draw_mode(word);
        break;
    case 0xE2:
        // The packed 20-bit value is kept whole because the GP1 information request returns it in
        // that form.
        g_gpu.texture_window_value = static_cast<int32_t>(word & TEXTURE_WINDOW_MASK);
        gr_set_texture_window(word & TEXTURE_WINDOW_MASK);
        break;
    case 0xE3:
        g_gpu.draw_area_left = word & AREA_COORD_MASK;
        g_gpu.draw_area_top = (word >> AREA_Y_SHIFT) & AREA_COORD_MASK;
        draw_area_changed();
        break;
    case 0xE4:
        g_gpu.draw_area_right = word & AREA_COORD_MASK;
        g_gpu.draw_area_bottom = (word >> AREA_Y_SHIFT) & AREA_COORD_MASK;
        draw_area_changed();
        break;
    case 0xE5:
        env_draw_offset(word);
        break;
    case 0xE6:
        // Bit 0 makes drawing set the mask bit, and bit 1 makes it respect pixels that already
        // have it.
        g_gpu.set_mask_bit = word & 1;
        g_gpu.check_mask_bit = (word >> 1) & 1;
        gr_set_mask_bits(g_gpu.set_mask_bit, g_gpu.check_mask_bit);
        break;
    default:
        break;
    }
}

uint16_t* gpu_get_vram() { return vram; }
uint16_t* gpu_get_vram_ptr() { return vram; }
size_t gpu_get_vram_bytes() { return sizeof(vram); }

// Fills left, top, right, bottom, then the X and Y offset; out must have room for all six.
void gpu_get_draw_area(int32_t out[6])
{
    out[0] = g_gpu.draw_area_left;
    out[1] = g_gpu.draw_area_top;
    out[2] = g_gpu.draw_area_right;
    out[3] = g_gpu.draw_area_bottom;
    out[4] = g_gpu.draw_offset_x;
    out[5] = g_gpu.draw_offset_y;
}
