// Widescreen engine: state and helpers shared by the engine's files, the command processor and
// the primitive executor. What other subsystems call is declared in gpu.h.
#pragma once

#include <cstdint>

// ---- configuration (widescreen_state.cpp) ----

extern uint32_t ws_mode;          // 0 off, 1 squeeze, 2 native wide
extern int32_t ws_cfg_num, ws_cfg_den;
extern int32_t ws_xnum, ws_xden;  // squeeze ratio; equal means no squeeze
extern uint32_t ws_anchor_addr;   // 0: packet tagging off
extern int ws_hud_sprt;
extern int ws_full_2d;
extern int ws_gte_game_mode_cfg;
extern int ws_clear_reveal;
extern int ws_precise_nclip_cfg;
extern int ws_auto_ui_squash;
extern int ws_auto_cull_on_cfg, ws_auto_backdrop_on_cfg;

// What keeps g_ws_interp_hooks_live (gpu.h) set: each source reports whether it has sites or
// switches on (widescreen_culling.cpp).
constexpr unsigned WS_HOOKS_CULL_SITES = 1, WS_HOOKS_CONE_SITES = 2, WS_HOOKS_BACKDROP_SITES = 4, WS_HOOKS_AUTO = 8;
void ws_interp_hooks_set(unsigned source, bool on);
extern uint32_t ws_gameplay_state_addr;
extern uint32_t ws_gameplay_state_values[16];
extern int32_t ws_gameplay_state_value_count;
extern int32_t ws_margin_override;
extern int32_t ws_cull_guard_pixels;
extern int32_t ws_activation_guard_pixels;

// Evidence stamps: low 32 bits of the frame counter; compared as unsigned differences.
extern uint32_t ws_last_tag_stamp, ws_last_3d_stamp, ws_last_gte_stamp;
extern uint32_t ws_last_world3d_stamp, ws_sust_world3d_stamp;
extern uint32_t ws_last_ovh_stamp, ws_sust_ovh_stamp;
extern uint32_t ws_gte_frame, ws_gte_count, ws_gte_prev_verts;
extern uint32_t ws_ovh_frame, ws_ovh_count, ws_ovh_prev;
extern int32_t s_ws_fmv_frame_cache;
extern int s_ws_fmv_cached;

constexpr uint32_t WS_MODE_OFF = 0;
constexpr uint32_t WS_MODE_SQUEEZE = 1;
constexpr uint32_t WS_MODE_NATIVE_WIDE = 2;
constexpr uint32_t WS_STAMP_NEVER = static_cast<uint32_t>(-1000);
// Instruction addresses match in every mirror; packet addresses are word-aligned RAM offsets.
constexpr uint32_t WS_ADDR_MASK = 0x1FFFFFFF;
constexpr uint32_t WS_PACKET_MASK = 0x1FFFFC;

// ---- queries (widescreen_state.cpp) ----

uint32_t ws_frame();
bool ws_wider_than_43();
// Half the extra width of the aspect at display width w, rounded.
int ws_margin_formula(int w);
// The native-wide side margin without the plain-4:3 test: the local viewport's side extra or the formula.
int ws_side_margin();
// Display width from the display description, 320 when 0; display height, 240 when 0.
int ws_desc_width();
int ws_desc_height();
int ws_disp_w();
int ws_nw_offset();
int ws_display_viewport_draw_target(int* x);
// The current GP0 command's source address; false when it did not come from guest RAM.
bool ws_source(uint32_t* address);

// ---- evidence and synchronisation ----

void ws_nw_sync_target();
void split_trace_note_draw_area();
void ws_bg_phase_note(uint32_t opcode);
void ws_note_overhang(int min_x, int max_x);
void ws_census_record();
// Framebuffer-base list kept by the command processor (gp1.cpp).
void ws_note_display_base(uint32_t x);

// ---- local viewport (widescreen_viewport.cpp) ----

int ws_disp_x();
int ws_local_viewport_draw_target(int* x);
int ws_local_viewport_layout(int* origin_x, int* half_width, int* widened_width, int* side_extra);
extern int ws_local_viewport_cfg, ws_local_viewport_slot;

// ---- 2-D transforms and the widened drawing area (widescreen_transforms.cpp) ----

extern int ws_nw_hud_corners, ws_nw_hud_tag_rects;
extern uint32_t ws_nw_left_hud_packet_lo, ws_nw_left_hud_packet_hi;
extern uint64_t ws_auto_ui_candidate_count, ws_auto_ui_transform_count;

int ws_tagged_anchor(int* anchor);
void ws_auto_ui_transform_quad(int x[4], int y[4]);
int ws_auto_ui_transform_rect(int* x, int y, int* width, int height);
int ws_sprt_fixed_transform(int* x, int y, int size);
int ws_nw_hud_shift(int x, int width);
void ws_nw_hud_shift_vertices(int x[3]);
int ws_axis_aligned_quad(const int x[4], const int y[4]);
int draw_area_out_bbox(const int x[3], const int y[3]);
void draw_area_host_x_bounds(int* left, int* right);

// ---- backdrop (widescreen_backdrop.cpp) ----

extern int ws_nw_backdrop, ws_nw_flat_backdrop, ws_nw_phase_backdrop, ws_nw_textured_edges;
extern int32_t g_ws_tex_edge_pct;
void ws_nw_backdrop_stretch_quad(int x[4], int y[4]);
void ws_backdrop_phase_reset(uint32_t frame);
void ws_backdrop_phase_end();

// ---- packet tags (widescreen_packet_tags.cpp) ----

// Fresh tag of the current packet (header address first, then the source address).
bool ws_fresh_tag(int32_t* anchor);

// ---- UI prepass (widescreen_prepass.cpp) ----

struct WsUiItem {
    uint32_t key;
    int32_t x;
    int32_t width;
    int32_t y;
    int32_t height;
    int32_t anchor;
    int32_t group;
    uint32_t source;
    uint16_t rank;
    int32_t y_copy;
    int32_t height_copy;
    uint8_t op;
};
constexpr int WS_UI_MAX_ITEMS = 2048;
constexpr uint16_t WS_RANK_NONE = 0xFFFF;
extern WsUiItem ws_ui_prepass[WS_UI_MAX_ITEMS];
extern int ws_ui_prepass_count;
extern uint16_t ws_ui_prepass_rank;
extern int ws_auto_ui_dense;
extern uint16_t gp0_ot_rank;  // 0xFFFF none
void ws_ui_prepass_clear();

// The grouping part of an item.
struct WsUiGroupRecord {
    uint32_t key;
    int32_t x;
    int32_t width;
    int32_t y;
    int32_t height;
    int32_t anchor;
    int32_t group;
};
void ws_ui_group_assign(WsUiGroupRecord* records, int count, int width, int dense);
int ws_ui_anchor_for_bounds(int x, int w, int width);

// ---- aspect cone (widescreen_aspect_cone.cpp) ----

struct WsAspectConeStats {
    uint64_t counters[8];
    uint32_t highwater[3];
};
void ws_aspect_cone_stats(WsAspectConeStats* out);

// ---- culling statistics (widescreen_culling.cpp) ----

void ws_angle_stats(uint64_t* calls, uint64_t* identity, uint32_t* max_vanilla, uint32_t* max_widened);

// ---- tiled background refill (widescreen_bg_refill.cpp) ----

extern int64_t g_vorn_refill_frame;
extern int32_t g_vorn_refill_cols;
