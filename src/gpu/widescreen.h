// Widescreen engine: what the command processor and the primitive executor use of it.
#pragma once

#include <cstdint>

// ---- state ----

extern uint32_t ws_mode;          // 0 off, 1 squeeze, 2 native wide
extern int32_t ws_xnum, ws_xden;  // squeeze ratio; equal means no squeeze
extern uint32_t ws_anchor_addr;   // 0: packet tagging off
extern int ws_hud_sprt;
extern int ws_nw_backdrop;
extern int ws_clear_reveal;
extern int ws_precise_nclip_cfg;
extern int32_t s_ws_fmv_frame_cache;
extern int s_ws_fmv_cached;
extern uint16_t gp0_ot_rank;      // 0xFFFF none

constexpr uint32_t WS_MODE_NATIVE_WIDE = 2;

// ---- queries ----

int gpu_ws_present_native_43();
int ws_disp_w();
int ws_disp_x();
int ws_nw_offset();
int ws_display_viewport_draw_target(int* x);
int ws_local_viewport_draw_target(int* x);
int ws_local_viewport_layout(int* origin_x, int* half_width, int* widened_width, int* side_extra);
int psx_ws_prim_is_tagged();

// ---- evidence and synchronisation ----

void ws_nw_sync_target();
void split_trace_note_draw_area();
void ws_bg_phase_note(uint32_t opcode);
void ws_note_overhang(int min_x, int max_x);
void ws_census_record();
// Framebuffer-base list kept by the command processor (gp1.cpp).
void ws_note_display_base(uint32_t x);

// ---- 2-D transforms and the widened drawing area ----

int ws_tagged_anchor(int* anchor);
void ws_auto_ui_transform_quad(int x[4], int y[4]);
int ws_auto_ui_transform_rect(int* x, int y, int* width, int height);
int ws_sprt_fixed_transform(int* x, int y, int size);
int ws_nw_hud_shift(int x, int width);
void ws_nw_hud_shift_vertices(int x[3]);
int ws_axis_aligned_quad(const int x[4], const int y[4]);
void ws_nw_backdrop_stretch_quad(int x[4], int y[4]);
int draw_area_out_bbox(const int x[3], const int y[3]);
void draw_area_host_x_bounds(int* left, int* right);
