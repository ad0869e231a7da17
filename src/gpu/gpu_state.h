// GPU register file, VRAM and the helpers shared by the GPU's files.
#pragma once

#include <cstdint>

// ---- VRAM geometry ----

constexpr int VRAM_WIDTH = 1024;
constexpr int VRAM_HEIGHT = 512;
constexpr int VRAM_PIXELS = VRAM_WIDTH * VRAM_HEIGHT;
constexpr uint32_t VRAM_X_MASK = 0x3FF;
constexpr uint32_t VRAM_Y_MASK = 0x1FF;
constexpr uint16_t PIXEL_MASK_BIT = 0x8000;

// ---- GP0 word fields ----

constexpr uint32_t GP0_OPCODE_SHIFT = 24;
constexpr uint32_t GP0_COLOUR_MASK = 0x00FFFFFF;
constexpr uint32_t GP0_RAW_TEXTURE = 1u << 24;
constexpr uint32_t GP0_SEMI_TRANS = 1u << 25;
constexpr uint32_t GP0_SHADED_LINE_BIT = 1u << 28;
constexpr uint32_t POLYLINE_END_MASK = 0xF000F000;
constexpr uint32_t POLYLINE_END_VALUE = 0x50005000;

// GP0 input states.
enum : int32_t {
    GP0_IDLE = 0,
    GP0_COLLECTING = 1,
    GP0_CPU_TO_VRAM = 2,
    GP0_FLAT_POLYLINE = 3,
    GP0_SHADED_POLYLINE = 4,
};

constexpr int GP0_CMD_BUF_WORDS = 16;
constexpr int32_t NO_SOURCE_ADDR = -1;

// Largest vertex spans the GPU still draws.
constexpr int MAX_SPAN_X = 1023;
constexpr int MAX_SPAN_Y = 511;

inline uint32_t gp0_opcode(uint32_t word) { return word >> GP0_OPCODE_SHIFT; }

inline int32_t sign_extend11(uint32_t v)
{
    return static_cast<int32_t>((v & 0x7FF) ^ 0x400) - 0x400;
}

inline int32_t vertex_x(uint32_t word) { return sign_extend11(word); }
inline int32_t vertex_y(uint32_t word) { return sign_extend11(word >> 16); }

// 24-bit command colour (R bits 0-7, G 8-15, B 16-23) to a 5-5-5 VRAM colour.
inline uint16_t colour15(uint32_t word)
{
    uint32_t r = (word & 0xFF) >> 3;
    uint32_t g = ((word >> 8) & 0xFF) >> 3;
    uint32_t b = ((word >> 16) & 0xFF) >> 3;
    return static_cast<uint16_t>(r | g << 5 | b << 10);
}

// ---- register file ----

// Everything a GPU reset sets back (to zero, apart from the fields set in gpu_reset_state).
struct GpuRegs {
    // GP0 assembly
    int32_t gp0_state;
    uint32_t gp0_cmd_buf[GP0_CMD_BUF_WORDS];
    int32_t gp0_words_collected;
    int32_t gp0_words_needed;
    int32_t gp0_next_source_addr;
    int32_t gp0_cmd_source_addr;

    // CPU-to-VRAM
    uint16_t vram_write_x, vram_write_y, vram_write_w, vram_write_h;
    uint16_t vram_write_col, vram_write_row;
    int32_t vram_write_remaining;

    // VRAM-to-CPU
    uint16_t vram_read_x, vram_read_y, vram_read_w, vram_read_h;
    uint16_t vram_read_col, vram_read_row;
    int32_t vram_read_active;

    // polyline
    int32_t polyline_has_prev;
    int32_t polyline_semi_trans;
    uint16_t polyline_color;
    uint16_t polyline_prev_c;
    int32_t polyline_prev_x, polyline_prev_y;

    // draw mode (E1h)
    int32_t texpage_x, texpage_y, semi_transparency, texpage_colors;
    int32_t dither_enabled, draw_to_display, texture_disable;
    // texture window (E2h)
    int32_t texture_window_value;
    // drawing area (E3h, E4h) and offset (E5h)
    int32_t draw_area_left, draw_area_top, draw_area_right, draw_area_bottom;
    int32_t draw_offset_x, draw_offset_y;
    // mask (E6h)
    int32_t set_mask_bit, check_mask_bit;

    // display (GP1)
    int32_t display_disabled;
    int32_t dma_direction;
    int32_t display_area_x, display_area_y;
    int32_t h_display_x1, h_display_x2;
    int32_t v_display_y1, v_display_y2;
    int32_t hres1, hres2, vres, video_mode, display_depth;
    int32_t vertical_interlace, reverse_flag, irq1_flag, interlace_field, lcf;

    // read-back
    int32_t gpuread_latch;
    int32_t gpustat_poll_count;

    // 24-bit bookkeeping
    int32_t s_d24_upload_x1;
    int32_t s_d24_present_hold;
    int32_t s_d24_prev_disp_h;
};

extern GpuRegs g_gpu;
extern uint16_t vram[VRAM_PIXELS];

inline uint16_t& vram_at(uint32_t x, uint32_t y)
{
    return vram[(y & VRAM_Y_MASK) * VRAM_WIDTH + (x & VRAM_X_MASK)];
}

// Framebuffer bases: the last four distinct display-area x origins, oldest first.
constexpr int WS_FB_BASES = 4;
extern uint32_t ws_fb_base[WS_FB_BASES];
extern int32_t ws_fb_n;
bool ws_is_fb_base(int32_t x);

// Drawing-offset y statistics of the current frame (rolled over at vblank).
extern int32_t g_doff_min_this, g_doff_max_this, g_doff_cnt_this;
extern int32_t g_doff_min_last, g_doff_max_last, g_doff_cnt_last;

// Split-screen trace of the current and the last frame.
struct SplitTrace {
    uint8_t left_seen;
    uint8_t right_seen;
    uint16_t display_w;
    uint16_t display_h;
};
extern SplitTrace split_trace_this, split_trace_last;
extern uint16_t split_recent_display_w, split_recent_display_h;
extern uint8_t split_recent_left_age, split_recent_right_age;
constexpr uint8_t SPLIT_AGE_UNSEEN = 255;

// Screen colour model configuration (display read-out).
extern uint32_t s_screen_kind_cfg;
extern int s_screen_lut_init;

// ---- helpers between the GPU's files ----

// vram_transfer.cpp
void gp0_begin_cpu_to_vram();
void gp0_begin_vram_to_cpu();
void gp0_exec_vram_copy();
void gp0_cpu_to_vram_word(uint32_t word);
// Hands the pixels received so far by an open CPU-to-VRAM transfer to the backend.
void gpu_sync_open_transfer();

// gp0.cpp
void gp0_exec_environment(uint32_t word);

// gp1.cpp
[[noreturn]] void gpu_fatal(const char* format, uint32_t code, uint32_t word);

// diagnostics.cpp
void gpu_count_command_class(uint32_t opcode);
void gpu_count_opcode(uint32_t opcode);
void gpu_count_gp0_write();
void gpu_count_polyline_command(uint32_t opcode);
void gpu_a0_open(uint16_t x, uint16_t y, uint16_t w, uint16_t h);
void gpu_a0_note_word(uint32_t word);
void gpu_a0_close();
void gpu_c0_open(uint16_t x, uint16_t y, uint16_t w, uint16_t h);
void gpu_c0_note_word(uint32_t word);
void gpu_c0_close();

// render_backend.cpp: the active table's vram_read, without the open-transfer sync.
uint16_t gr_vram_read_raw(int x, int y);
