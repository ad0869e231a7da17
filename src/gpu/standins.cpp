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

// ---- VRAM dirty rows ----

// Stand-in for the dirty-row switch.
int g_psx_vram_dirty_tracking = 0;
// Stand-in for marking one VRAM row dirty.
void gpu_vram_dirty_mark_row_impl(int) {}
// Stand-in for marking every VRAM row dirty.
void gpu_vram_dirty_mark_all() {}
// Stand-in for the software rasteriser's perspective-correct triangle count.
uint64_t sw_perspective_triangle_count = 0;

// ---- software rasteriser: VRAM access only, draws nothing ----

namespace {

uint16_t* s_sw_vram = nullptr;
int s_sw_area[4] = {0, 0, VRAM_WIDTH - 1, VRAM_HEIGHT - 1};
int s_sw_scale = 1;
int s_sw_filter = 0;

uint16_t& sw_pixel(int x, int y) { return s_sw_vram[(y & VRAM_Y_MASK) * VRAM_WIDTH + (x & VRAM_X_MASK)]; }

void sw_init(uint16_t* v)
{
    s_sw_vram = v;
    s_sw_area[0] = s_sw_area[1] = 0;
    s_sw_area[2] = VRAM_WIDTH - 1;
    s_sw_area[3] = VRAM_HEIGHT - 1;
}
void sw_set_scale(int f) { s_sw_scale = std::clamp(f, 1, 4); }
int sw_scale() { return s_sw_scale; }
void sw_set_texture_filter(int on) { s_sw_filter = on; }
int sw_texture_filter() { return s_sw_filter; }
void sw_nop2(int, int) {}
void sw_nop_u32(uint32_t) {}
void sw_nop4(int, int, int, int) {}
void sw_fill(int, int, int, int, uint16_t) {}
void sw_copy(int, int, int, int, int, int) {}
void sw_flat_tri(int, int, int, int, int, int, uint16_t) {}
void sw_gouraud_tri(int, int, uint16_t, int, int, uint16_t, int, int, uint16_t) {}
void sw_tex_tri(int, int, int, int, int, int, int, int, int, int, int, int, uint16_t, uint16_t, uint16_t) {}
void sw_shaded_tex_tri(int, int, int, int, uint32_t, int, int, int, int, uint32_t, int, int, int, int, uint32_t,
                       uint16_t, uint16_t, uint16_t, int)
{
}
void sw_tex_rect(int, int, int, int, int, int, uint16_t, uint16_t, uint16_t) {}
void sw_tex_rect_scaled(int, int, int, int, int, int, int, int, uint16_t, uint16_t, uint16_t) {}
void sw_line(int, int, int, int, uint16_t) {}
void sw_shaded_line(int, int, uint16_t, int, int, uint16_t) {}
int sw_render(uint8_t*, int, int, int, int, int) { return 0; }
void sw_vram_write(int x, int y, uint16_t p)
{
    if (s_sw_vram)
        sw_pixel(x, y) = p;
}
uint16_t sw_vram_read(int x, int y) { return s_sw_vram ? sw_pixel(x, y) : 0; }
void sw_transfer_in(int x, int y, int w, int h, const uint16_t* px)
{
    for (int r = 0; s_sw_vram && r < h; ++r)
        for (int c = 0; c < w; ++c)
            sw_pixel(x + c, y + r) = px[r * w + c];
}
void sw_transfer_out(int x, int y, int w, int h, uint16_t* px)
{
    for (int r = 0; s_sw_vram && r < h; ++r)
        for (int c = 0; c < w; ++c)
            px[r * w + c] = sw_pixel(x + c, y + r);
}
void sw_set_draw_area(int l, int t, int r, int b)
{
    s_sw_area[0] = l;
    s_sw_area[1] = t;
    s_sw_area[2] = r;
    s_sw_area[3] = b;
}
void sw_get_draw_area(int* l, int* t, int* r, int* b)
{
    *l = s_sw_area[0];
    *t = s_sw_area[1];
    *r = s_sw_area[2];
    *b = s_sw_area[3];
}

} // namespace

// Stand-in for the software rasteriser's backend table.
const RenderBackend SW_BACKEND = {
    "software",     sw_init,        sw_set_scale,     sw_scale,        sw_set_texture_filter,
    sw_texture_filter, sw_nop2,     sw_nop2,          sw_nop_u32,      sw_nop4,
    nullptr,        nullptr,        sw_fill,          sw_copy,         sw_flat_tri,
    sw_gouraud_tri, sw_tex_tri,     sw_shaded_tex_tri, sw_fill,        sw_tex_rect,
    sw_tex_rect_scaled, sw_line,    sw_shaded_line,   sw_render,       sw_render,
    sw_vram_write,  sw_vram_read,   sw_transfer_in,   sw_transfer_out, sw_set_draw_area,
    sw_get_draw_area, sw_nop2,      nullptr,          nullptr,         nullptr,
    nullptr,        nullptr,        nullptr,          nullptr,
};

#include "gte/gte.h"

// Stand-in for the widescreen engine's projection tally.
void psx_ws_note_gte_project(unsigned) {}
// Stand-in for the precise-NCLIP query: never configured.
int gpu_ws_precise_nclip_enabled() { return 0; }
