#include "gpu/gpu.h"
#include "gpu/gpu_state.h"
#include "gpu/widescreen.h"

#include <algorithm>

// ---- widescreen engine: off, every coordinate kept ----

// Stand-in for the widescreen mode.
uint32_t ws_mode = 0;
// Stand-in for the widescreen squeeze ratio.
int32_t ws_xnum = 1, ws_xden = 1;
// Stand-in for the packet-tag anchor address.
uint32_t ws_anchor_addr = 0;
// Stand-in for the HUD-sprite squeeze switch.
int ws_hud_sprt = 0;
// Stand-in for the native-wide backdrop switch.
int ws_nw_backdrop = 0;
// Stand-in for the clear-reveal switch.
int ws_clear_reveal = 0;
// Stand-in for the precise normal-clip switch.
int ws_precise_nclip_cfg = 0;
// Stand-in for the widescreen movie-test cache.
int32_t s_ws_fmv_frame_cache = -1;
int s_ws_fmv_cached = 0;
// Stand-in for the ordering-table rank of the live transfer.
uint16_t gp0_ot_rank = 0xFFFF;

// Stand-in for the plain 4:3 decision: always plain 4:3.
int gpu_ws_present_native_43() { return 1; }
// Stand-in for the widescreen display width: the display's visible width.
int ws_disp_w()
{
    GpuDisplayInfo info;
    gpu_get_display_info(&info);
    return info.width;
}
// Stand-in for the local viewport origin x.
int ws_disp_x() { return 0; }
// Stand-in for the native-wide margin.
int ws_nw_offset() { return 0; }
// Stand-in for the display viewport draw target.
int ws_display_viewport_draw_target(int*) { return 0; }
// Stand-in for the local viewport draw target.
int ws_local_viewport_draw_target(int*) { return 0; }
// Stand-in for the split-screen local viewport layout.
int ws_local_viewport_layout(int*, int*, int*, int*) { return 0; }
// Stand-in for the packet-tag test.
int psx_ws_prim_is_tagged() { return 0; }
// Stand-in for the wide render target synchronisation.
void ws_nw_sync_target() {}
// Stand-in for the split-screen trace's draw-area note.
void split_trace_note_draw_area() {}
// Stand-in for the background-phase evidence.
void ws_bg_phase_note(uint32_t) {}
// Stand-in for the overhang evidence.
void ws_note_overhang(int, int) {}
// Stand-in for the primitive census.
void ws_census_record() {}
// Stand-in for the tagged-anchor lookup.
int ws_tagged_anchor(int*) { return 0; }
// Stand-in for the automatic UI squeeze of quads.
void ws_auto_ui_transform_quad(int*, int*) {}
// Stand-in for the automatic UI squeeze of rectangles.
int ws_auto_ui_transform_rect(int*, int, int*, int) { return 0; }
// Stand-in for the fixed-size sprite squeeze.
int ws_sprt_fixed_transform(int*, int, int) { return 0; }
// Stand-in for the HUD shift.
int ws_nw_hud_shift(int, int) { return 0; }
// Stand-in for the triangle HUD shift.
void ws_nw_hud_shift_vertices(int*) {}
// Stand-in for the backdrop stretch of full-width quads.
void ws_nw_backdrop_stretch_quad(int*, int*) {}

// Stand-in for the axis-aligned quad test: the four vertices take the four corners of their box.
int ws_axis_aligned_quad(const int x[4], const int y[4])
{
    int min_x = *std::min_element(x, x + 4), max_x = *std::max_element(x, x + 4);
    int min_y = *std::min_element(y, y + 4), max_y = *std::max_element(y, y + 4);
    unsigned corners = 0;
    for (int i = 0; i < 4; ++i) {
        bool left = x[i] == min_x, right = x[i] == max_x, top = y[i] == min_y, bottom = y[i] == max_y;
        if (!(left || right) || !(top || bottom))
            return 0;
        corners |= 1u << ((right ? 1 : 0) + (bottom ? 2 : 0));
    }
    return corners == 0xF;
}

// Stand-in for the widened drawing-area test: the drawing area unwidened.
int draw_area_out_bbox(const int x[3], const int y[3])
{
    int min_x = std::min({x[0], x[1], x[2]}), max_x = std::max({x[0], x[1], x[2]});
    int min_y = std::min({y[0], y[1], y[2]}), max_y = std::max({y[0], y[1], y[2]});
    return max_x < g_gpu.draw_area_left || g_gpu.draw_area_right < min_x || max_y < g_gpu.draw_area_top ||
           g_gpu.draw_area_bottom < min_y;
}

// Stand-in for the widened drawing-area edges: the drawing area unwidened.
void draw_area_host_x_bounds(int* left, int* right)
{
    *left = g_gpu.draw_area_left;
    *right = g_gpu.draw_area_right;
}

#include "gte/gte.h"

// Stand-in for the widescreen engine's projection tally.
void psx_ws_note_gte_project(unsigned) {}
// Stand-in for the precise-NCLIP query: never configured.
int gpu_ws_precise_nclip_enabled() { return 0; }
// Stand-in for the linked-list node note.
void gpu_set_gp0_linked_list_node(uint32_t, uint32_t) {}
// Stand-in for the linked-list grouping start.
void gpu_ws_begin_linked_list() {}
// Stand-in for the linked-list grouping end.
void gpu_ws_end_linked_list() {}
// Stand-in for the ordering-table rank restore.
void gpu_ws_restore_linked_list_rank(int32_t) {}
// Stand-in for the widescreen prepass of a chain.
void gpu_ws_prepass_linked_list(uint32_t) {}

#include "frontend/frontend.h"

// Stand-in for the widescreen status: plain 4:3, unconfigured.
void gpu_ws_get_debug(WsDebugInfo* out)
{
    if (!out)
        return;
    *out = WsDebugInfo{};
    out->squash_num = out->squash_den = 1;
    out->present_native_43 = static_cast<uint32_t>(gpu_ws_present_native_43());
    out->mode = ws_mode;
    out->nw_extra = static_cast<uint32_t>(ws_nw_extra());
    out->cur_frame = s_frame_count;
    out->ot_rank = -1;
}
// Stand-in for the widescreen configuration: keeps only the mode.
void gpu_ws_configure(int, int, uint32_t, int, int mode) { ws_mode = static_cast<uint32_t>(mode); }
// Stand-in for the native-wide query.
int ws_native_wide_active() { return ws_mode == 2 && !gpu_ws_present_native_43(); }
// Stand-in for the native-wide extra width.
int ws_nw_extra() { return 2 * ws_nw_offset(); }
