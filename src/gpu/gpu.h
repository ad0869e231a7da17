// GPU emulation: public interface.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/records.h"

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
    int (*wide_width)(); // pixels per row that render_wide_display writes; may be null
};

enum RendererKind : int {
    RENDERER_SOFTWARE = 0,
    RENDERER_OPENGL = 1,
    RENDERER_VULKAN = 2,
};

void gr_set_backend(int kind);
// The renderer registers its OpenGL and Vulkan tables at start-up (a getter may return null:
// none); until then both are unavailable and the software rasteriser is used.
void gr_register_accelerated(const RenderBackend* (*gl_table)(), const RenderBackend* (*vk_table)());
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
// Pixels per row of the wide surface at the renderer's scale; 0 when there is none.
int gr_wide_width();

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
// Reads that can be counted at once with no effect but the count (the poll hack would act at
// the next one), and counting them as that many reads would.
uint64_t gpu_status_reads_quiet();
void gpu_status_reads_skip(uint64_t reads);
// Vblanks faked by the GPUSTAT poll hack.
extern uint64_t g_pollhack_vblank_count;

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
// Drawing-offset y statistics (smallest, largest, commands) of the last frame that set any.
extern int32_t g_doff_min_last, g_doff_max_last, g_doff_cnt_last;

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
// Whether gp0_ring_record records (the default); start-up turns it off when no debug server
// listens, as then nothing reads the ring.
void gpu_gp0_ring_set_enabled(bool on);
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

// ---- software wide surfaces (sw_wide_surfaces.cpp) ----

// Backdrop tuning shared by the rasterisers; changed only by the debug server.
extern int32_t g_ws_bd_stretch_on, g_ws_bd_stretch_pct;

void sw_wide_configure(int width, int margin);
uint16_t* sw_wide_set_target(int base);
void sw_wide_disable_target();
void sw_wide_clear(int base, int y, int h, uint16_t colour);
void sw_wide_clear_margins(int base, int y, int h, uint16_t colour, int sides);
int sw_render_wide_display(uint8_t* out, int pitch, int base, int y, int h);
int sw_wide_dump_full(uint32_t* out, int capacity, int* w, int* h, int base);
int sw_wide_width();
void sw_wide_emit_tile(int band_y, int x, int y, int u, int v, int clut_x, int clut_y, int texpage, int colour, int semi,
                       int mode, int raw);
uint16_t* wide_surf_for(int base);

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

// ---- widescreen state and configuration (widescreen_state.cpp) ----

// The widescreen status record, in this field order.
struct WsDebugInfo {
    uint32_t configured;
    uint32_t active;
    uint32_t game_mode;
    uint32_t present_native_43;
    uint32_t x_margin;
    uint32_t activation_margin;
    uint32_t squash_num, squash_den;
    uint32_t mode;
    uint32_t nw_extra;
    uint64_t cur_frame;
    uint32_t last_tag_frame, last_3d_frame;
    uint32_t gte_verts;
    uint32_t last_world3d_frame;
    uint32_t ovh_prims, last_ovh_frame;
    uint32_t auto_ui_configured, auto_ui_dense;
    int32_t ot_rank;  // -1 none
    uint64_t auto_ui_candidates, auto_ui_transforms;
    // calls, identity_43, vanilla_keep, visible_keep, guard_keep, hysteresis_keep, outside_reject, queue_reject
    uint64_t aspect_cone[8];
    uint32_t aspect_cone_queue_highwater[3];
    uint64_t angle_calls, angle_identity_43;
    uint32_t angle_max_vanilla, angle_max_widened;
};

void gpu_ws_configure(int num, int den, uint32_t anchor_addr, int hud_sprite, uint32_t mode);
void gpu_ws_set_full_2d(int on);
void gpu_ws_set_gte_game_mode(int on);
void gpu_ws_set_clear_reveal(int on);
void gpu_ws_set_precise_nclip(int on);
void gpu_ws_set_auto_ui_squash(int on);
void gpu_ws_set_gameplay_state_gate(uint32_t address, const uint32_t* values, int count);
void gpu_ws_set_margin_override(int pixels);
void gpu_ws_set_cull_guard_pixels(int pixels);
void gpu_ws_set_activation_guard_pixels(int pixels);
void gpu_ws_set_auto_hooks(int auto_cull, int auto_backdrop);
// Non-zero when the current frame is presented as plain 4:3 and every widening is suspended.
int gpu_ws_present_native_43();
int ws_native_wide_active();
// Non-zero when precise NCLIP is configured and the widened view is in force.
int gpu_ws_precise_nclip_enabled();
int ws_nw_offset();
int ws_nw_extra();
int ws_nw_present_width();
void gpu_ws_get_debug(WsDebugInfo* out);
// Adds n perspective projections to the current frame's tally.
void psx_ws_note_gte_project(unsigned n);

// ---- widescreen culling and bound results (widescreen_culling.cpp) ----

void gpu_ws_set_explicit_cull_sites(const uint32_t* bias, int bias_count, const uint32_t* slti, int slti_count,
                                    const uint32_t* range, int range_count);
void gpu_ws_set_slti_lower_cull_sites(const uint32_t* addresses, int count);
void gpu_ws_set_negsub_cull_sites(const uint32_t* addresses, int count);
void gpu_ws_set_vxrange_cull_sites(const uint32_t* addresses, int count);
void gpu_ws_set_depth_cull_sites(const uint32_t* addresses, int count);
void gpu_ws_set_plane_nx_sites(const uint32_t* addresses, int count);
void gpu_ws_set_xclip_load_sites(const uint32_t* addresses, int count);
void gpu_ws_set_cull_keep_sites(const uint32_t* addresses, const uint32_t* words, const int* results, int count);
void gpu_ws_set_angle_sites(const uint32_t* addresses, const uint32_t* words, int count);
void gpu_ws_set_signed_x_bound_sites(const uint32_t* addresses, const uint32_t* words, int count);
void gpu_ws_set_cull_imms(const uint32_t* widths, int width_count, const uint32_t* heights, int height_count);

int psx_ws_is_cull_bias_site(uint32_t address);
int psx_ws_is_cull_slti_site(uint32_t address);
int psx_ws_is_cull_range_site(uint32_t address);
int psx_ws_is_cull_slti_lower_site(uint32_t address);
int psx_ws_is_cull_negsub_site(uint32_t address);
int psx_ws_is_cull_vxrange_site(uint32_t address);
int psx_ws_is_cull_depth_site(uint32_t address);
int psx_ws_is_cull_plane_nx_site(uint32_t address);
int psx_ws_is_cull_xclip_load_site(uint32_t address);
int psx_ws_is_signed_x_bound_site(uint32_t address, uint32_t word);
int psx_ws_is_cull_w_imm(uint32_t value);
int psx_ws_auto_cull_on();
// g_ws_interp_hooks_live (core/records.h) is nonzero while any interpreter hook may change an
// instruction's result: some site list is set, or automatic culling or backdrop detection is on.

int psx_ws_x_margin();
uint32_t psx_ws_activation_margin();

int psx_ws_cull_slti(int32_t rs, int32_t imm);
int psx_ws_cull_slti_lower(int32_t rs, uint32_t word);
int psx_ws_cull_bltz(int32_t value);
int psx_ws_cull_sltiu(int32_t rs, int32_t imm);
int psx_ws_cull_vxrange(int32_t rs, int32_t imm);
int psx_ws_xclip_bound(int32_t word);
int psx_ws_cull_keep_result(int plain, int keep);
int psx_ws_player_x_bound(int32_t value);
int psx_ws_depth_bound(int32_t value);
int psx_ws_plane_nx(int32_t value);
int psx_ws_angle_widen(int32_t angle);
int psx_ws_widen_angle_q12(int32_t angle, int margin);
int psx_ws_cull_keep_site(uint32_t address, uint32_t word, int plain, int* out);
int psx_ws_angle_site(uint32_t address, uint32_t word, uint32_t* out);
int psx_ws_func_has_screen_cull(const uint32_t* words, int count);
int psx_ws_cull_bltz_at(const uint32_t* words, int end, int index);

// ---- widescreen 2-D transforms (widescreen_transforms.cpp) ----

void gpu_ws_set_nw_hud_corners(int on);
void gpu_ws_set_nw_hud_tag_rects(int on);
void gpu_ws_set_nw_left_hud_packet_range(uint32_t lo, uint32_t hi);

// ---- backdrop widening and stretch (widescreen_backdrop.cpp) ----

// Written by the interpreter: backdrop bound computed by it; bounds of the guest's backdrop list.
extern uint32_t g_ws_bd_from_interp, g_ws_backdrop_lo, g_ws_backdrop_hi;
// Debug-server settings: automatic backdrop margin and the forced-backdrop filter.
extern int32_t g_ws_bd_margin;
extern int32_t g_dbg_mode;
extern uint32_t g_dbg_lo, g_dbg_hi, g_dbg_clut;
extern uint32_t g_dbg_match_n, g_dbg_match_tagged;
extern uint32_t g_bdg_src_lo, g_bdg_src_hi;

int psx_ws_set_backdrop_sites(const uint32_t* addresses, int count);
int psx_ws_is_backdrop_site(uint32_t address);
int psx_ws_backdrop_x(int x);
int psx_ws_backdrop_preload();
int psx_ws_backdrop_value(int value, int upper, int word_count);
void psx_ws_backdrop_ring_note(uint32_t pc, int kind, int wc, uint32_t input, uint32_t final_value, int ext, int cam,
                               uint32_t cnt, uint32_t base, uint32_t dl);
int psx_ws_backdrop_ring_json(char* buffer, int size);
// 0 not backdrop, 1 backdrop, 2 textured edge, for the command being drawn.
int psx_ws_prim_in_backdrop();
void psx_ws_dbg_gate_frame_snapshot();
void gpu_ws_set_nw_backdrop(int on);
void gpu_ws_set_nw_flat_backdrop(int on);
void gpu_ws_set_nw_phase_backdrop(int on);
void gpu_ws_set_nw_textured_edges(int on, int percent);
int gpu_ws_nw_flat_backdrop_enabled();

// ---- the interpreter's widescreen sites (widescreen_sites.cpp) ----

// Kind (0 none, 1, 2) and magnitude of the backdrop site at RAM offset address, recognised in
// the count words from RAM offset window_start.
int psx_ws_backdrop_kind_at(int count, uint32_t window_start, uint32_t address, int* magnitude);
// 1 when the routine around pc is a screen-cull routine (cached per PC and code generation).
int ws_cull_site(uint32_t pc);
// Tests only: empties the classification caches.
void ws_hooks_reset_for_tests();
// Fills the core's widescreen site hooks (start-up).
void gpu_register_site_hooks();

// ---- linked-list prepass and UI groups (widescreen_prepass.cpp) ----

// Called once per linked-list node; a node with count 0 advances the ordering-table rank.
void gpu_set_gp0_linked_list_node(uint32_t address, uint32_t count);
// Set the ordering-table rank to none at the start and at the end of a linked-list transfer.
void gpu_ws_begin_linked_list();
void gpu_ws_end_linked_list();
// Sets the ordering-table rank (after a snapshot restore).
void gpu_ws_restore_linked_list_rank(int32_t rank);
// Walks the chain at address without changing it and groups the UI primitives of its top rank.
void gpu_ws_prepass_linked_list(uint32_t address);
int psx_ws_ui_groups_json(char* buffer, int size);

// ---- local viewport and split-screen trace (widescreen_viewport.cpp) ----

int gpu_last_frame_vertical_split_screen();
void gpu_vertical_split_debug(int* split, int* left_age, int* right_age);
void gpu_ws_set_netplay_local_viewport(int on, int slot);
int gpu_ws_netplay_local_viewport_base_x();
int gpu_ws_netplay_local_viewport_width();

// ---- opening-sequence ordering-table hints (widescreen_opening_hints.cpp) ----

void psx_kq_note_wood_batch_ot(uint32_t address);
void psx_kq_note_wood_batch_ot_tagged(uint32_t address, uint32_t label);
uint32_t psx_kq_wood_batch_ot();
void psx_kq_note_sibling_ot_hint(uint32_t address);
uint32_t psx_kq_sibling_ot_hint();

// ---- aspect-cone object culling (widescreen_aspect_cone.cpp) ----

struct CPUState;
void gpu_ws_set_aspect_cone(const uint32_t* addresses, const uint32_t* words, const uint32_t* thresholds,
                            const uint32_t* object_regs, const uint32_t* x_regs, const uint32_t* z_regs,
                            const uint32_t* y_regs, const uint32_t* queue_guards, int count, uint32_t forward_addr,
                            uint32_t object_type_offset, int hysteresis_pixels, int queue_reserve,
                            const uint32_t* queue_count_addrs, const int32_t* capacities, const uint32_t* type_masks);
int psx_ws_aspect_cone_site(CPUState* ctx, uint32_t address, uint32_t word, int plain, int* out);
// 1: the object is culled; 0: it survives.
int psx_ws_aspect_cone_result(uint32_t address, int plain, uint32_t object, int x, int z, int y);
int psx_ws_aspect_cone_contains(int x, int z, int y, int fx, int fz, int fy, int threshold, int margin);
// out: the site address with bit 31 set, then the site's eight counters.
int gpu_ws_get_aspect_cone_site_debug(uint32_t address, uint64_t out[9]);

// ---- packet tags and primitive census (widescreen_packet_tags.cpp) ----

void psx_ws_sprite_tag(CPUState* ctx);
int psx_ws_prim_is_tagged();
int gpu_ws_census_set(int on);
uint64_t gpu_ws_census_seq();
// Rows written; 0 without a census ring; -1 when the file cannot be written.
int gpu_ws_census_dump(uint32_t first_frame, uint32_t last_frame, const char* path);

// ---- tiled background column refill (widescreen_bg_refill.cpp) ----

void gpu_ws_bg2d_configure(uint32_t layer_base, uint32_t ring_base, uint32_t map_size_addr, uint32_t layer_stride_addr,
                           uint32_t ring_cols, uint32_t layer_count, uint32_t layer_struct_stride, int32_t packet_cap);
int gpu_ws_bg2d_set_parent_links(int on);
int gpu_ws_vorn_set_freshfix(int on);
int gpu_ws_vorn_freshfix_get();
int gpu_ws_vorn_refill_cols();
int gpu_ws_vorn_validate(int* mismatches);
int psx_ws_bg2d_cols(int n);
int psx_ws_vorn_bg_cols(int n);
int psx_ws_bg2d_startcol(int column, int mask);
int psx_ws_vorn_bg_startcol(int column);
int psx_ws_bg2d_startx(int x);
int psx_ws_vorn_bg_startx(int x);
int psx_ws_bg2d_stream_left(int x);
int psx_ws_vorn_bg_stream_left(int x);
int psx_ws_bg2d_stream_right(int x);
int psx_ws_vorn_bg_stream_right(int x);
int psx_ws_bg2d_undercap(int n, int cap);
int psx_ws_vorn_bg_undercap(int n);
void psx_ws_vorn_bg_refill_all();
void psx_ws_vorn_bg_stage_init();
uint32_t psx_ws_vorn_bg_bufbase(uint32_t x);

// ---- the core's hooks (hooks.cpp) ----

// Fills the core's entries for the GPU (start-up).
void gpu_register_hooks();
