/*
 * Decodes polygon commands from the command buffer and hands them to the renderer as triangles or,
 * where a quad's shape allows, as one rectangle. A quad passes through decoding and the span test,
 * then the widescreen steps in display coordinates, and then finish_quad, which adds the drawing
 * offset, culls, sets the blend state and draws. The widescreen steps have to come before the
 * offset, because they compare positions with the display and not with VRAM. Triangles take a
 * shorter path of the same order.
 */
#include "gpu/gpu.h"
#include "gpu/gpu_state.h"
#include "gpu/primitives_internal.h"
#include "gpu/widescreen.h"

#include <algorithm>

namespace {

// These are bits of the opcode byte: 0x3C has all three set and is a shaded textured quad, while
// 0x20 has none and is a flat triangle.
constexpr uint32_t POLY_QUAD = 0x08;
constexpr uint32_t POLY_TEXTURED = 0x04;
constexpr uint32_t POLY_SHADED = 0x10;

struct Polygon {
    int count;
    bool textured;
    bool shaded;
    int idx[4];          // command-buffer index of each vertex word
    int x[4], y[4];
    uint32_t colour[4];  // 24-bit vertex colours
    int u[4], v[4];
    uint16_t clut_x, clut_y, texpage;
};

// Words per vertex: a vertex word, plus a colour word when shaded and a texture word when textured.
Polygon decode_polygon(uint32_t op)
{
    const uint32_t* w = g_gpu.gp0_cmd_buf;
    Polygon p{};
    p.count = (op & POLY_QUAD) ? 4 : 3;
    p.textured = (op & POLY_TEXTURED) != 0;
    p.shaded = (op & POLY_SHADED) != 0;
    // A shaded textured vertex takes 3 words, so its vertex words sit at 1, 4, 7 and 10 and the
    // last texture word at 11, inside the 16-word buffer.
    int stride = 1 + (p.shaded ? 1 : 0) + (p.textured ? 1 : 0);
    for (int k = 0; k < p.count; ++k) {
        p.idx[k] = 1 + k * stride;
        p.x[k] = vertex_x(w[p.idx[k]]);
        p.y[k] = vertex_y(w[p.idx[k]]);
        // Word 0 is both the command and the first colour, so the mask strips the opcode; later
        // colours stand just before their vertex word.
        p.colour[k] = (p.shaded ? w[k * stride] : w[0]) & GP0_COLOUR_MASK;
        if (p.textured) {
            p.u[k] = tex_u(w[2 + k * stride]);
            p.v[k] = tex_v(w[2 + k * stride]);
        }
    }
    if (p.textured) {
        // The upper half of the first texture word selects the CLUT and that of the second the
        // texture page. load_texpage also writes the page into g_gpu, so a polygon that is dropped
        // later still changes the current page and blend mode.
        clut_from(w[2], &p.clut_x, &p.clut_y);
        p.texpage = load_texpage(w[2 + stride]);
    }
    return p;
}

// Must see the coordinates as decoded. The limits are inclusive: a width of 1023 is drawn and 1024
// is not.
bool within_span(const Polygon& p, int a, int b, int c)
{
    int min_x = std::min({p.x[a], p.x[b], p.x[c]}), max_x = std::max({p.x[a], p.x[b], p.x[c]});
    int min_y = std::min({p.y[a], p.y[b], p.y[c]}), max_y = std::max({p.y[a], p.y[b], p.y[c]});
    return max_x - min_x <= MAX_SPAN_X && max_y - min_y <= MAX_SPAN_Y;
}

void apply_offset(Polygon& p)
{
    for (int k = 0; k < p.count; ++k) {
        p.x[k] += g_gpu.draw_offset_x;
        p.y[k] += g_gpu.draw_offset_y;
    }
}

int min_x_of(const Polygon& p) { return *std::min_element(p.x, p.x + p.count); }
int max_x_of(const Polygon& p) { return *std::max_element(p.x, p.x + p.count); }
int min_y_of(const Polygon& p) { return *std::min_element(p.y, p.y + p.count); }
int max_y_of(const Polygon& p) { return *std::max_element(p.y, p.y + p.count); }

// a, b and c are corner numbers. The prepare calls get the matching command-buffer indices,
// because the vertices in p may have been moved since decoding.
void draw_triangle(const Polygon& p, int a, int b, int c)
{
    const int xs[3] = {p.x[a], p.x[b], p.x[c]};
    const int ys[3] = {p.y[a], p.y[b], p.y[c]};
    prepare_precise_triangle(p.idx[a], p.idx[b], p.idx[c], xs, ys);
    if (p.textured)
        prepare_texture_triangle(p.idx[a], p.idx[b], p.idx[c]);
    // The raw-texture bit is passed here because set_primitive_state sets no modulation for shaded
    // polygons.
    if (p.textured && p.shaded)
        gr_draw_shaded_textured_triangle(xs[0], ys[0], p.u[a], p.v[a], p.colour[a], xs[1], ys[1], p.u[b], p.v[b],
                                         p.colour[b], xs[2], ys[2], p.u[c], p.v[c], p.colour[c], p.clut_x,
                                         p.clut_y, p.texpage,
                                         (g_gpu.gp0_cmd_buf[0] & GP0_RAW_TEXTURE) ? 1 : 0);
    else if (p.textured)
        gr_draw_textured_triangle(xs[0], ys[0], p.u[a], p.v[a], xs[1], ys[1], p.u[b], p.v[b], xs[2], ys[2],
                                  p.u[c], p.v[c], p.clut_x, p.clut_y, p.texpage);
    else if (p.shaded)
        gr_draw_gouraud_triangle(xs[0], ys[0], colour15(p.colour[a]), xs[1], ys[1], colour15(p.colour[b]), xs[2],
                                 ys[2], colour15(p.colour[c]));
    else
        gr_draw_flat_triangle(xs[0], ys[0], xs[1], ys[1], xs[2], ys[2], colour15(p.colour[0]));
}

// Textured primitives other than shaded ones are modulated by the command colour.
void set_primitive_state(const Polygon& p)
{
    if (p.textured && !p.shaded)
        set_modulation_of(g_gpu.gp0_cmd_buf[0]);
    // Reads the blend mode from g_gpu, so it relies on decode_polygon having already loaded a
    // textured polygon's page.
    set_semi_transparency_of(g_gpu.gp0_cmd_buf[0]);
}

// ---- quad widescreen steps (before the drawing offset) ----

void quad_hud_shift(Polygon& p)
{
    if (ws_anchor_addr != 0 || !native_wide_active())
        return;
    // One shift for all four corners moves the quad without changing its width.
    int d = ws_nw_hud_shift(min_x_of(p), max_x_of(p) - min_x_of(p));
    for (int k = 0; d != 0 && k < 4; ++k)
        p.x[k] += d;
}

void quad_backdrop_stretch(Polygon& p)
{
    if (ws_nw_backdrop && native_wide_active())
        ws_nw_backdrop_stretch_quad(p.x, p.y);
}

void quad_tagged_anchor_squeeze(Polygon& p)
{
    int anchor = 0;
    if (!ws_tagged_anchor(&anchor))
        return;
    // Each corner is scaled about the same anchor, so quads that share an anchor keep their
    // relative places.
    for (int k = 0; k < 4; ++k)
        p.x[k] = squeeze_about(anchor, p.x[k]);
}

// A flat quad covering the whole display is one rectangle, drawn without the drawing-area test.
bool full_screen_quad(const Polygon& p)
{
    const int* x = p.x;
    const int* y = p.y;
    // Requires corner order top left, top right, bottom left, bottom right, with positive width
    // and height; a mirrored quad takes the normal path.
    if (!(x[2] == x[0] && x[3] == x[1] && y[1] == y[0] && y[3] == y[2] && x[0] < x[1] && y[0] < y[2]))
        return false;
    if (!(x[0] <= 0 && x[1] >= ws_disp_w() && y[0] <= 0 && y[2] >= display_height_or_default()))
        return false;
    int left = x[0], width = x[1] - x[0];
    if (native_wide_active()) {
        int layout_x = 0;
        bool layout = ws_local_viewport_layout(&layout_x, nullptr, nullptr, nullptr);
        // Widens unless a local viewport is active that the quad does not cover. With a margin of
        // 50, a quad from 0 to 320 becomes 420 wide starting at -50.
        if (!layout || (layout_x >= x[0] && x[1] >= layout_x + ws_disp_w())) {
            int m = ws_nw_offset();
            left -= m;
            width += 2 * m;
        }
    }
    // The caller returns after this draw and never reaches set_primitive_state, so the blend state
    // has to be set here.
    set_semi_transparency_of(g_gpu.gp0_cmd_buf[0]);
    gr_draw_flat_rect(left + g_gpu.draw_offset_x, y[0] + g_gpu.draw_offset_y, width, y[2] - y[0],
                      colour15(p.colour[0]));
    return true;
}

// ---- rectangle shortcuts ----

// A semi-transparent rectangular flat quad is drawn once so its diagonal is not blended twice.
bool flat_rect_shortcut(const Polygon& p)
{
    if (!(g_gpu.gp0_cmd_buf[0] & GP0_SEMI_TRANS) || !ws_axis_aligned_quad(p.x, p.y))
        return false;
    int w = max_x_of(p) - min_x_of(p), h = max_y_of(p) - min_y_of(p);
    // A quad without area is left to the triangle path.
    if (w <= 0 || h <= 0)
        return false;
    gr_draw_flat_rect(min_x_of(p), min_y_of(p), w, h, colour15(p.colour[0]));
    return true;
}

// Corners must pair up in both position and texture coordinates, so a rotated texture fails the
// test. Zero width or height fails too.
bool sprite_layout(const Polygon& p)
{
    const int *x = p.x, *y = p.y, *u = p.u, *v = p.v;
    return y[0] == y[1] && y[2] == y[3] && x[0] == x[2] && x[1] == x[3] && u[0] == u[2] && u[1] == u[3] &&
           v[0] == v[1] && v[2] == v[3] && x[1] != x[0] && y[2] != y[0];
}

// A textured quad laid out as a sprite becomes one rectangle; reversed texture spans mirror it.
bool sprite_shortcut(const Polygon& p)
{
    if (!sprite_layout(p))
        return false;
    int width = std::abs(p.x[1] - p.x[0]), height = std::abs(p.y[2] - p.y[0]);
    bool left_first = p.x[0] < p.x[1], top_first = p.y[0] < p.y[2];
    int left_u = left_first ? p.u[0] : p.u[1], right_u = left_first ? p.u[1] : p.u[0];
    int top_v = top_first ? p.v[0] : p.v[2], bottom_v = top_first ? p.v[2] : p.v[0];
    // With x from 10 to 26 and u from 32 to 48, both spans are 16 and the copy is one to one. If u
    // runs from 48 to 32 the span is -16, which differs from the width, so the scaled call
    // receives the reversed ends.
    if (right_u - left_u == width && bottom_v - top_v == height)
        gr_draw_textured_rect(min_x_of(p), min_y_of(p), width, height, left_u, top_v, p.clut_x, p.clut_y,
                              p.texpage);
    else
        gr_draw_textured_rect_scaled(min_x_of(p), min_y_of(p), width, height, left_u, top_v, right_u, bottom_v,
                                     p.clut_x, p.clut_y, p.texpage);
    return true;
}

// Triangle A is (0, 1, 2) and B is (2, 1, 3); each is dropped alone when it spans too far.
void finish_quad(Polygon& p, bool a_ok, bool b_ok)
{
    // The drawing area is held in VRAM coordinates, so the offset must be in place before the
    // bounds test.
    apply_offset(p);
    if (bbox_outside_effective_area(min_x_of(p), max_x_of(p), min_y_of(p), max_y_of(p)))
        return;
    if (p.shaded && !p.textured)
        gpu_note_shaded_quad(p.x, p.y, p.colour);
    // Comes before the shortcuts, since they draw at once and set no state themselves.
    set_primitive_state(p);
    if (!p.shaded && !p.textured && flat_rect_shortcut(p))
        return;
    if (p.textured && !p.shaded && sprite_shortcut(p))
        return;
    if (a_ok)
        draw_triangle(p, 0, 1, 2);
    if (b_ok)
        draw_triangle(p, 2, 1, 3);
}

// The two flags are fixed from the decoded corners, so a later stretch or squeeze cannot change
// which triangles are dropped.
struct QuadStart {
    Polygon p;
    bool a_ok;
    bool b_ok;
};

bool start_quad(uint32_t op, QuadStart& q)
{
    q.p = decode_polygon(op);
    q.a_ok = within_span(q.p, 0, 1, 2);
    q.b_ok = within_span(q.p, 2, 1, 3);
    // False only when both triangles are too large; with one left the quad goes on.
    return q.a_ok || q.b_ok;
}

uint32_t command_opcode() { return gp0_opcode(g_gpu.gp0_cmd_buf[0]); }

} // namespace

void gp0_exec_triangle(uint32_t op)
{
    Polygon p = decode_polygon(op);
    if (!within_span(p, 0, 1, 2))
        return;
    // Skipped when an anchor address is set, the same condition as in quad_hud_shift.
    if (ws_anchor_addr == 0 && native_wide_active())
        ws_nw_hud_shift_vertices(p.x);
    apply_offset(p);
    if (draw_area_out_bbox(p.x, p.y))
        return;
    set_primitive_state(p);
    draw_triangle(p, 0, 1, 2);
}

void gp0_exec_mono_quad()
{
    QuadStart q;
    // The full-screen test needs unshifted corners and finishes the command itself when it
    // succeeds.
    if (!start_quad(command_opcode(), q) || full_screen_quad(q.p))
        return;
    quad_backdrop_stretch(q.p);
    quad_hud_shift(q.p);
    finish_quad(q.p, q.a_ok, q.b_ok);
}

void gp0_exec_textured_quad()
{
    QuadStart q;
    if (!start_quad(command_opcode(), q))
        return;
    // The order matters: the shift comes last because it measures the edges that the squeeze, UI
    // transform and stretch leave behind.
    quad_tagged_anchor_squeeze(q.p);
    ws_auto_ui_transform_quad(q.p.x, q.p.y);
    quad_backdrop_stretch(q.p);
    quad_hud_shift(q.p);
    finish_quad(q.p, q.a_ok, q.b_ok);
}

void gp0_exec_shaded_quad()
{
    QuadStart q;
    if (!start_quad(command_opcode(), q))
        return;
    // Shaded quads without texture get neither the anchor squeeze nor the UI transform.
    quad_backdrop_stretch(q.p);
    quad_hud_shift(q.p);
    finish_quad(q.p, q.a_ok, q.b_ok);
}

void gp0_exec_shaded_textured_quad()
{
    QuadStart q;
    if (!start_quad(command_opcode(), q))
        return;
    // Unlike plain textured quads, these skip the anchor squeeze and the backdrop stretch.
    ws_auto_ui_transform_quad(q.p.x, q.p.y);
    quad_hud_shift(q.p);
    finish_quad(q.p, q.a_ok, q.b_ok);
}
