// GPU emulation: public interface.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- renderer backend table (render_backend.cpp) ----

// A backend: its name and 38 operations. Coordinates are VRAM pixels, vertices already
// include the drawing offset; 16-bit colours are 5-5-5 VRAM colours.
struct RenderBackend {
    const char* name;
    void (*init)(uint16_t* vram);
    void (*set_scale)(int factor);
    int (*scale)();
    void (*set_texture_filter)(int on);
    int (*texture_filter)();
    void (*set_semi_transparency)(int enabled, int mode);
    void (*set_mask_bits)(int set_bit, int check_bit);
    void (*set_texture_window)(uint32_t value);
    void (*set_color_modulation)(int r, int g, int b, int raw);
    void (*set_precise_triangle)(int valid, int x0, int y0, int x1, int y1, int x2, int y2);  // may be null
    void (*set_perspective_triangle)(int valid, float w0, float w1, float w2);               // may be null
    void (*fill_rect)(int x, int y, int w, int h, uint16_t colour);
    void (*copy_rect)(int src_x, int src_y, int dst_x, int dst_y, int w, int h);
    void (*draw_flat_triangle)(int x0, int y0, int x1, int y1, int x2, int y2, uint16_t colour);
    void (*draw_gouraud_triangle)(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1, int x2, int y2,
                                  uint16_t c2);
    void (*draw_textured_triangle)(int x0, int y0, int u0, int v0, int x1, int y1, int u1, int v1, int x2, int y2,
                                   int u2, int v2, uint16_t clut_x, uint16_t clut_y, uint16_t texpage);
    void (*draw_shaded_textured_triangle)(int x0, int y0, int u0, int v0, uint32_t c0, int x1, int y1, int u1,
                                          int v1, uint32_t c1, int x2, int y2, int u2, int v2, uint32_t c2,
                                          uint16_t clut_x, uint16_t clut_y, uint16_t texpage, int raw);
    void (*draw_flat_rect)(int x, int y, int w, int h, uint16_t colour);
    void (*draw_textured_rect)(int x, int y, int w, int h, int u, int v, uint16_t clut_x, uint16_t clut_y,
                               uint16_t texpage);
    void (*draw_textured_rect_scaled)(int x, int y, int w, int h, int u0, int v0, int u1, int v1, uint16_t clut_x,
                                      uint16_t clut_y, uint16_t texpage);
    void (*draw_line)(int x0, int y0, int x1, int y1, uint16_t colour);
    void (*draw_shaded_line)(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1);
    int (*render_display)(uint8_t* out, int pitch_bytes, int x, int y, int w, int h);
    int (*render_display_hires)(uint8_t* out, int pitch_bytes, int x, int y, int w, int h);
    void (*vram_write)(int x, int y, uint16_t pixel);
    uint16_t (*vram_read)(int x, int y);
    void (*vram_transfer_in)(int x, int y, int w, int h, const uint16_t* pixels);
    void (*vram_transfer_out)(int x, int y, int w, int h, uint16_t* pixels);
    void (*set_draw_area)(int left, int top, int right, int bottom);
    void (*get_draw_area)(int* left, int* top, int* right, int* bottom);
    void (*set_draw_offset)(int x, int y);
    void (*wide_configure)(int total_width, int margin);                              // may be null
    void (*wide_set_target)(int base_x);                                              // may be null
    void (*wide_disable_target)();                                                    // may be null
    void (*wide_clear)(int base_x, int y, int h, uint16_t colour);                    // may be null
    void (*wide_clear_margins)(int base_x, int y, int h, uint16_t colour, int sides); // may be null
    int (*render_wide_display)(uint8_t* out, int pitch_bytes, int base_x, int y, int h); // may be null
    int (*wide_dump_full)(uint32_t* out, int capacity_pixels, int* w, int* h, int base_x); // may be null
};

enum RendererKind : int {
    RENDERER_SOFTWARE = 0,
    RENDERER_OPENGL = 1,
    RENDERER_VULKAN = 2,
};

void gr_set_backend(int kind);
int gr_backend();
int gr_wide_supported();

void gr_init(uint16_t* vram);
void gr_set_scale(int factor);
int gr_scale();
void gr_set_texture_filter(int on);
int gr_texture_filter();
void gr_set_semi_transparency(int enabled, int mode);
void gr_set_mask_bits(int set_bit, int check_bit);
void gr_set_texture_window(uint32_t value);
void gr_set_color_modulation(int r, int g, int b, int raw);
void gr_set_precise_triangle(int valid, int x0, int y0, int x1, int y1, int x2, int y2);
void gr_set_perspective_triangle(int valid, float w0, float w1, float w2);
void gr_fill_rect(int x, int y, int w, int h, uint16_t colour);
void gr_copy_rect(int src_x, int src_y, int dst_x, int dst_y, int w, int h);
void gr_draw_flat_triangle(int x0, int y0, int x1, int y1, int x2, int y2, uint16_t colour);
void gr_draw_gouraud_triangle(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1, int x2, int y2,
                              uint16_t c2);
void gr_draw_textured_triangle(int x0, int y0, int u0, int v0, int x1, int y1, int u1, int v1, int x2, int y2,
                               int u2, int v2, uint16_t clut_x, uint16_t clut_y, uint16_t texpage);
void gr_draw_shaded_textured_triangle(int x0, int y0, int u0, int v0, uint32_t c0, int x1, int y1, int u1, int v1,
                                      uint32_t c1, int x2, int y2, int u2, int v2, uint32_t c2, uint16_t clut_x,
                                      uint16_t clut_y, uint16_t texpage, int raw);
void gr_draw_flat_rect(int x, int y, int w, int h, uint16_t colour);
void gr_draw_textured_rect(int x, int y, int w, int h, int u, int v, uint16_t clut_x, uint16_t clut_y,
                           uint16_t texpage);
void gr_draw_textured_rect_scaled(int x, int y, int w, int h, int u0, int v0, int u1, int v1, uint16_t clut_x,
                                  uint16_t clut_y, uint16_t texpage);
void gr_draw_line(int x0, int y0, int x1, int y1, uint16_t colour);
void gr_draw_shaded_line(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1);
int gr_render_display(uint8_t* out, int pitch_bytes, int x, int y, int w, int h);
int gr_render_display_hires(uint8_t* out, int pitch_bytes, int x, int y, int w, int h);
void gr_vram_write(int x, int y, uint16_t pixel);
// Reads (and block read-backs) first hand an open CPU-to-VRAM transfer's pixels to the backend.
uint16_t gr_vram_read(int x, int y);
void gr_vram_transfer_in(int x, int y, int w, int h, const uint16_t* pixels);
void gr_vram_transfer_out(int x, int y, int w, int h, uint16_t* pixels);
void gr_set_draw_area(int left, int top, int right, int bottom);
void gr_get_draw_area(int* left, int* top, int* right, int* bottom);
void gr_set_draw_offset(int x, int y);
void gr_wide_configure(int total_width, int margin);
void gr_wide_set_target(int base_x);
void gr_wide_disable_target();
void gr_wide_clear(int base_x, int y, int h, uint16_t colour);
void gr_wide_clear_margins(int base_x, int y, int h, uint16_t colour, int sides);
int gr_render_wide_display(uint8_t* out, int pitch_bytes, int base_x, int y, int h);
int gr_wide_dump_full(uint32_t* out, int capacity_pixels, int* w, int* h, int base_x);

// ---- GP0 port (gp0.cpp) ----

void gpu_write_gp0(uint32_t word);
void gpu_set_gp0_source(uint32_t guest_addr);
// Total words of a GP0 command including the command word; -1 polylines, 0 no such opcode.
int gp0_command_word_count(uint8_t opcode);
uint16_t* gpu_get_vram();
uint16_t* gpu_get_vram_ptr();
size_t gpu_get_vram_bytes();
// left, top, right, bottom, offset x, offset y
void gpu_get_draw_area(int32_t out[6]);

// ---- VRAM transfers and GPUREAD (vram_transfer.cpp) ----

void gp0_commit_cpu_to_vram();
uint32_t gpu_read_gpuread();
uint16_t gpu_vram_peek(uint32_t x, uint32_t y);

// ---- GP1 port and reset (gp1.cpp) ----

void gpu_init();
void gpu_reset_state(int clear_vram);
void gpu_write_gp1(uint32_t word);

// ---- GPUSTAT (gpustat.cpp) ----

uint32_t gpu_read_gpustat();

// ---- primitive execution (primitives.cpp) ----

struct GpuShadedQuadRecord {
    int32_t x[4];
    int32_t y[4];
    uint32_t colour[4];
};
constexpr int GPU_SHADED_QUAD_CAPTURE_MAX = 32;

void gp0_execute_command();
void gpu_arm_shaded_quad_capture();
int gpu_get_shaded_quad_capture(const GpuShadedQuadRecord** out_ptr);

// ---- precise vertices and texture correction (texture_correction.cpp) ----

void prepare_precise_triangle(int i0, int i1, int i2, const int xs[3], const int ys[3]);
void prepare_texture_triangle(int i0, int i1, int i2);
void gpu_texture_correction_set(int on);
int gpu_texture_correction_enabled();
int gpu_texture_correction_hits();
void gpu_texture_correction_stats(uint64_t* seen, uint64_t* corrected, uint64_t* skipped_off, uint64_t* no_source,
                                  uint64_t* no_depth);
void gpu_pgxp_rederive_enable();

// ---- display timing and vblank hand-off (vblank.cpp) ----

void gpu_set_vblank_callback(void (*fn)());
void gpu_vblank_tick();
void gpu_vblank_flush_present();
void gpu_vblank_clear_deferred_present();
void gpu_vblank_release_present_flush_guard();
int gpu_vblank_arm_deferred_present();
int gpu_vblank_present_pending();
void gpu_set_screen_kind(uint32_t kind);
void gpu_get_crtc_debug(int* x1, int* x2, int* y1, int* y2, int* hres1, int* hres2);

// ---- display read-out (display.cpp) ----

struct GpuDisplayInfo {
    int32_t display_x;
    int32_t display_y;
    int32_t width;
    int32_t height;
    int32_t frame_height;
    int32_t top_pad;
    int32_t skip_rows;
    int32_t screen_offset_y;
    int32_t depth24;
    int32_t disabled;
};

void gpu_get_display_info(GpuDisplayInfo* out);
int gpu_display_is_depth24();
uint32_t gpu_display_pixel_argb(const GpuDisplayInfo* info, uint32_t x, uint32_t y);
void gpu_display_pixel_rgb(const GpuDisplayInfo* info, uint32_t x, uint32_t y, uint8_t* r, uint8_t* g, uint8_t* b);
void gpu_depth24_present_row(const GpuDisplayInfo* info, uint32_t row, uint32_t* out, uint32_t count);
uint32_t gpu_depth24_rgb_limit(uint32_t x, uint32_t width);
void gpu_depth24_upload_span_reset();
int gpu_depth24_present_hold_tick();
void gpu_depth24_on_savestate_loaded();

// ---- diagnostics (diagnostics.cpp) ----

struct GpuGp0RingRecord {
    uint32_t frame;
    uint32_t seq;
    uint32_t source;
    uint32_t store_pc;
    uint32_t function;
    uint32_t return_address;
    uint8_t opcode;
    uint8_t word_count;
    uint16_t ot_rank;
    uint32_t words[12];
    uint32_t call_chain[6];
    uint32_t sp;
};

int gp0_ring_record(const uint32_t* words, int count);
uint64_t gpu_gp0_ring_total();
int gpu_gp0_ring_capacity();
int gpu_gp0_ring_max_words();
void gpu_gp0_ring_frame_span(uint32_t* first, uint32_t* last);
int gpu_gp0_ring_dump_frame(int frame, GpuGp0RingRecord* out, int max);
uint64_t gpu_get_gp0_count();
void gpu_get_gp0_stats(uint64_t* nop, uint64_t* fill, uint64_t* draw, uint64_t* env, uint64_t* copy);
int gpu_get_opcode_count(uint32_t opcode);
int gpu_get_a0_count();
int gpu_get_a0_history(int i, int* x, int* y, int* w, int* h, uint32_t* word0, uint32_t* word1, int* count);
int gpu_get_a0_extra(int i, uint32_t* function, uint32_t* sp, uint32_t* ra, uint32_t* s1, uint32_t stack_words[10]);
int gpu_get_a0_src(int i, uint32_t* s2, uint32_t* a0, uint32_t* a1, uint32_t* frame);
int gpu_get_c0_count();
int gpu_get_c0_history(int i, int* x, int* y, int* w, int* h, uint32_t* function, uint32_t* sp, uint32_t* s1,
                       uint32_t* word0, uint32_t* word1, int* count);

// ---- state snapshot (snapshot.cpp) ----

constexpr uint32_t GPU_SNAPSHOT_BYTES = 288;

uint32_t gpu_snapshot_bytes();
void gpu_snapshot_write(uint8_t* buffer);
int gpu_snapshot_read(const uint8_t* buffer, uint32_t size);
uint32_t gpu_cosim_snapshot_bytes();
void gpu_cosim_snapshot_write(uint8_t* buffer);
void gpu_cosim_dump(char* text, int32_t capacity);

// ---- display colour model (colour_model.cpp) ----

enum ScreenKind : int {
    SCREEN_RAW = 0,
    SCREEN_CRT = 1,
    SCREEN_COMPOSITE = 2,
    SCREEN_TRINITRON = 3,
};

struct ColorLutParams {
    int kind;
    double gamma_amount;
    int p3_output;
};

// 32,768 R, G, B entries indexed by the 15-bit colour, then the passthrough flag.
struct ColorLut;

bool screen_kind_from_name(const char* name, int* kind);
ColorLut* color_lut_create(const ColorLutParams* params);
void color_lut_destroy(ColorLut* table);
int color_lut_is_passthrough(const ColorLut* table);
void color_lut_map555(const ColorLut* table, unsigned pixel, uint8_t* r, uint8_t* g, uint8_t* b);

// ---- software rasteriser backend table (sw_backend.cpp) ----

extern const RenderBackend SW_BACKEND;

// ---- software rasteriser state (sw_state.cpp) ----

void sw_renderer_init(uint16_t* vram);
void sw_renderer_set_scale(int n);
int sw_renderer_scale();
void sw_set_texture_filter(int on);
int sw_texture_filter();
void sw_set_semi_transparency(int enabled, int mode);
void sw_set_mask_bits(int set_bit, int check_bit);
void sw_set_texture_window(uint32_t value);
void sw_set_color_modulation(int r, int g, int b, int raw);
void sw_set_precise_triangle(int valid, int x0, int y0, int x1, int y1, int x2, int y2);
void sw_set_perspective_triangle(int valid, float q0, float q1, float q2);
// Triangles armed for perspective-correct texturing since program start.
int sw_perspective_triangle_count();
void sw_set_draw_area(int x1, int y1, int x2, int y2);
void sw_get_draw_area(int* x1, int* y1, int* x2, int* y2);
void sw_set_draw_offset(int x, int y);

// ---- software triangles (sw_triangles.cpp) ----

void sw_draw_flat_triangle(int x0, int y0, int x1, int y1, int x2, int y2, uint16_t colour);
void sw_draw_gouraud_triangle(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1, int x2, int y2,
                              uint16_t c2);
void sw_draw_textured_triangle(int x0, int y0, int u0, int v0, int x1, int y1, int u1, int v1, int x2, int y2,
                               int u2, int v2, uint16_t clut_x, uint16_t clut_y, uint16_t texpage);
void sw_draw_shaded_textured_triangle(int x0, int y0, int u0, int v0, uint32_t c0, int x1, int y1, int u1, int v1,
                                      uint32_t c1, int x2, int y2, int u2, int v2, uint32_t c2, uint16_t clut_x,
                                      uint16_t clut_y, uint16_t texpage, int raw);

// ---- software rectangles (sw_rectangles.cpp) ----

void sw_draw_flat_rect(int x, int y, int w, int h, uint16_t colour);
void sw_draw_textured_rect(int x, int y, int w, int h, int u, int v, uint16_t clut_x, uint16_t clut_y,
                           uint16_t texpage);
void sw_draw_textured_rect_scaled(int x, int y, int w, int h, int u0, int v0, int u1, int v1, uint16_t clut_x,
                                  uint16_t clut_y, uint16_t texpage);

// ---- software lines (sw_lines.cpp) ----

void sw_draw_line(int x0, int y0, int x1, int y1, uint16_t colour);
void sw_draw_shaded_line(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1);

// ---- software fill and copy (sw_fill_copy.cpp) ----

void sw_fill_rect(int x, int y, int w, int h, uint16_t colour);
void sw_copy_rect(int src_x, int src_y, int dst_x, int dst_y, int w, int h);

// ---- software VRAM transfers (sw_transfers.cpp) ----

void sw_vram_write(int x, int y, uint16_t pixel);
uint16_t sw_vram_read(int x, int y);
void sw_vram_transfer_in(int x, int y, int w, int h, const uint16_t* pixels);
void sw_vram_transfer_out(int x, int y, int w, int h, uint16_t* pixels);

// ---- software display rendering (sw_display.cpp) ----

int sw_render_display(uint8_t* out, int pitch, int x, int y, int w, int h);
int sw_render_display_hires(uint8_t* out, int pitch, int x, int y, int w, int h);

// ---- VRAM dirty rows (vram_dirty.cpp) ----

extern int g_psx_vram_dirty_tracking;
void gpu_vram_dirty_set_tracking(int on);
int gpu_vram_dirty_tracking();
// Marks one row; callers test g_psx_vram_dirty_tracking first.
void gpu_vram_dirty_mark_row_impl(int row);
void gpu_vram_dirty_mark_rows(int y, int n);
void gpu_vram_dirty_mark_rect(int x, int y, int w, int h);
void gpu_vram_dirty_mark_all();
void gpu_vram_dirty_clear();
int gpu_vram_dirty_any();
int gpu_vram_dirty_row_count();
// Eight words: row r is bit (r & 63) of word r >> 6.
const uint64_t* gpu_vram_dirty_mask();
int gpu_vram_dirty_verify_enabled();

// ---- widescreen engine queries used by the GTE ----

// Adds n perspective projections to the current frame's tally.
void psx_ws_note_gte_project(unsigned n);
// Non-zero when the current frame is presented as plain 4:3; 0 when the widened view is in force.
int gpu_ws_present_native_43();
// Non-zero when precise NCLIP is configured and the widened view is in force.
int gpu_ws_precise_nclip_enabled();

// ---- not built yet (standins.cpp): linked-list grouping ----

// Called once per linked-list node; a node with count 0 advances the ordering-table rank.
void gpu_set_gp0_linked_list_node(uint32_t address, uint32_t count);
// Set the ordering-table rank to -1 at the start and at the end of a linked-list transfer.
void gpu_ws_begin_linked_list();
void gpu_ws_end_linked_list();
// Sets the ordering-table rank (after a snapshot restore).
void gpu_ws_restore_linked_list_rank(int32_t rank);
// Walks the chain at address without changing it and groups UI primitives by rank.
void gpu_ws_prepass_linked_list(uint32_t address);

// ---- widescreen status and configuration (not built yet: standins.cpp) ----

// The widescreen status record.
struct WsDebugInfo {
    uint32_t configured;
    uint32_t active;
    uint32_t game_mode;
    uint32_t present_native_43;
    uint32_t x_margin;
    uint32_t activation_margin;
    uint32_t squash_num;
    uint32_t squash_den;
    uint32_t mode;
    uint32_t nw_extra;
    uint64_t cur_frame;
    uint32_t last_tag_frame;
    uint32_t last_3d_frame;
    uint32_t gte_verts;
    uint32_t last_world3d_frame;
    uint32_t ovh_prims;
    uint32_t last_ovh_frame;
    uint32_t auto_ui_configured;
    uint32_t auto_ui_dense;
    int32_t ot_rank;
    uint64_t auto_ui_candidates;
    uint64_t auto_ui_transforms;
    uint64_t aspect_cone[8];
    uint32_t aspect_cone_queue_high_water[3];
    uint64_t angle_calls;
    uint64_t angle_identity_43;
    uint32_t angle_max_vanilla;
    uint32_t angle_max_widened;
};

// Fills the record; a null pointer does nothing.
void gpu_ws_get_debug(WsDebugInfo* out);
// Sets the widescreen aspect, anchor, HUD-sprite flag and mode (0 plain, 1 squeeze, 2 native wide).
void gpu_ws_configure(int num, int den, uint32_t anchor_addr, int hud_sprt, int mode);
// Native-wide mode in force and not presenting plain 4:3 this frame.
int ws_native_wide_active();
// Extra width of a native-wide frame in pixels (twice the side margin).
int ws_nw_extra();
