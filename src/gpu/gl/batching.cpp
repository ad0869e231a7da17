// OpenGL renderer: drawing state, the flat and textured batches, the console's blend modes and the
// mask bit kept as alpha plus stencil bit 0.
#include "gpu/gl/gl_internal.h"

#include <algorithm>

// Vertices waiting for the next flush; fb_n and tb_n in g_gl count the used entries from index 0.
// One blend mode and one mask flag apply to a whole batch, so they are stored beside the count and
// not per vertex.
GeoVertex g_gl_fb[GL_BATCH_VERTICES];
TexVertex g_gl_tb[GL_BATCH_VERTICES];

namespace {

constexpr float BLEND_HALF = 0.5f;
constexpr float BLEND_QUARTER = 0.25f;
constexpr float CHANNEL_MAX_8 = 255.0f;
constexpr GLuint STENCIL_MASK_BIT = 1;

// A 5-5-5 colour as the 8-bit channels a flat primitive writes (no expansion of the low bits).
void flat_colour(uint16_t c, GeoVertex* v)
{
    v->r = static_cast<float>((c & 31) << 3) / CHANNEL_MAX_8;
    v->g = static_cast<float>(((c >> 5) & 31) << 3) / CHANNEL_MAX_8;
    v->b = static_cast<float>(((c >> 10) & 31) << 3) / CHANNEL_MAX_8;
    // Alpha carries the mask bit into the target, where rebuild_target_stencil can later recover
    // the stencil from it.
    v->a = g_gl.mask_set ? 1.0f : 0.0f;
}

void apply_semi(int semi)
{
    if (semi == SEMI_OPAQUE)
        gl.Disable(GL_BLEND);
    else
        apply_psx_blend(semi);
}

GlXMap geo_xmap() { return {g_gl.geo.u_xoff, g_gl.geo.u_xhalf, g_gl.geo.u_xscale, g_gl.geo.u_xcenter}; }

// Needs at least one vertex, because the range starts from v[0].
template <class V> void x_range(const V* v, int n, float* lo, float* hi)
{
    *lo = *hi = v[0].x;
    for (int i = 1; i < n; ++i) {
        *lo = std::min(*lo, v[i].x);
        *hi = std::max(*hi, v[i].x);
    }
}

// Flat draws are skipped in fast mode only while backdrops are never stretched.
int flat_skip_gate() { return g_ws_bd_stretch_on != 0; }

// Draws the vertices left bound by draw_geo again into the current wide target.
void replay_geo(GLenum mode, const GeoVertex* v, int n, int gate)
{
    if (!g_glw.cur || g_glw.suppress)
        return;
    float lo = 0, hi = 0;
    x_range(v, n, &lo, &hi);
    const GlXMap m = geo_xmap();
    const int r = wide_replay_begin(m, lo, hi, gate, flat_skip_gate());
    // A positive result draws, zero skips the draw but still ends the replay, and a negative one
    // skips both.
    if (r > 0)
        gl.DrawArrays(mode, 0, n);
    if (r >= 0)
        wide_replay_end(m);
}

// Leaves the program and the vertex array bound, which replay_geo relies on to draw the same
// vertices without another upload. Unbinding the array buffer does not disturb that, as the vertex
// array remembers the buffer of its attributes.
void draw_geo(GLenum mode, const GeoVertex* v, int n)
{
    gl.UseProgram(g_gl.geo.prog);
    gl.BindVertexArray(g_gl.geo_vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, g_gl.geo_vbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(GeoVertex) * n), v, GL_STREAM_DRAW);
    gl.DrawArrays(mode, 0, n);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
}

// Algorithm: flush the textured batch, send CPU writes, mark the area, end an incompatible flat batch.
void append_flat_triangle(const int xs[3], const int ys[3], const uint16_t cs[3], int semi)
{
    flush_tex_batch();
    flush_pending_uploads();
    // Must run while the precise positions are still armed, since the dirty area grows by a pixel
    // when they are in use. The triangle functions disarm them only after this call returns.
    mark_prim_dirty(xs, ys);
    // A batch is one draw call with one blend mode and one mask flag, so a change in either ends
    // it. The mask check needs no test here because glb_set_mask_bits flushes when it changes.
    if (g_gl.fb_n && (semi != g_gl.fb_semi || g_gl.mask_set != g_gl.fb_mask))
        flush_flat_batch();
    if (g_gl.fb_n > GL_BATCH_LAST_FIT)
        flush_flat_batch();
    g_gl.fb_semi = semi;
    g_gl.fb_mask = g_gl.mask_set;
    for (int i = 0; i < 3; ++i) {
        GeoVertex& v = g_gl_fb[g_gl.fb_n++];
        v.x = g_gl.pc_valid ? g_gl.pc_x[i] : static_cast<float>(xs[i]);
        v.y = g_gl.pc_valid ? g_gl.pc_y[i] : static_cast<float>(ys[i]);
        flat_colour(cs[i], &v);
    }
}

// Precise positions and perspective values belong to a single triangle. The flat and gouraud draws
// clear them once the triangle is queued, so that a later primitive does not pick them up.
void disarm_precise()
{
    g_gl.pc_valid = 0;
    g_gl.pq_valid = 0;
}

void draw_line(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1)
{
    flush_tex_batch();
    flush_pending_uploads();
    const int xs[2] = {x0, x1}, ys[2] = {y0, y1};
    mark_points_dirty(xs, ys, 2);
    // Lines are drawn at once and not batched, so the queued triangles go first to keep the order
    // of issue.
    flush_flat_batch();
    GeoVertex v[2];
    v[0].x = static_cast<float>(x0);
    v[0].y = static_cast<float>(y0);
    flat_colour(c0, &v[0]);
    v[1].x = static_cast<float>(x1);
    v[1].y = static_cast<float>(y1);
    flat_colour(c1, &v[1]);
    hr_begin(1);
    apply_semi(gl_current_semi());
    stencil_setup(g_gl.mask_set);
    // The line is as thick as one console pixel in the scaled target.
    gl.LineWidth(static_cast<float>(g_gl.scale));
    draw_geo(GL_LINES, v, 2);
    if (g_glw.cur)
        replay_geo(GL_LINES, v, 2, wide_prim_gate(std::min(x0, x1), std::max(x0, x1), 1));
    hr_end();
}

} // namespace

// In dual mode the queued CPU writes go up before the software rasteriser draws over them in the CPU
// mirror; uploaded later, they would carry that draw to the GPU copy, where it is drawn again.
bool gl_software_draws()
{
    if (g_gl.cpu_auth_dual)
        flush_pending_uploads();
    return g_gl.cpu_auth_dual || !g_gl.raster_ok;
}

int gl_current_semi() { return g_gl.semi_en ? g_gl.semi_mode : SEMI_OPAQUE; }

// ---- state setters: each keeps its copy and forwards to the software rasteriser ----

void glb_set_semi_transparency(int enabled, int mode)
{
    g_gl.semi_en = enabled;
    g_gl.semi_mode = mode & 3;
    sw_set_semi_transparency(enabled, mode);
}

// Any change of the check flag draws both pending batches first, so every primitive is drawn with the
// check in force when it was issued; turning it on also makes the stencil current.
void glb_set_mask_bits(int set_bit, int check_bit)
{
    const int check = check_bit != 0;
    if (check != g_gl.mask_check) {
        // Runs while mask_check still holds the old value, because stencil_setup reads the flag at
        // draw time and not when the primitive was queued.
        flush_flat_batch();
        flush_tex_batch();
    }
    if (check && !g_gl.mask_check && g_gl.raster_ok) {
        // Queued CPU writes go in first: their blit also writes the stencil, so a rebuild that
        // follows sees the final pixels. The rebuild is needed only if a textured draw wrote alpha
        // without keeping the stencil in step and so cleared stencil_valid.
        flush_pending_uploads();
        if (!g_gl.stencil_valid) {
            rebuild_target_stencil(g_gl.hr_fbo, GL_VRAM_W * g_gl.scale, GL_VRAM_H * g_gl.scale);
            g_gl.stencil_valid = 1;
        }
    }
    // Changing only the set flag needs no flush, since each batch carries its own copy in fb_mask
    // or tb_mask.
    g_gl.mask_set = set_bit != 0;
    g_gl.mask_check = check;
    sw_set_mask_bits(set_bit, check_bit);
}

void glb_set_texture_window(uint32_t word)
{
    // Four five-bit fields, lowest first. The word 0x421 gives mask x 1, mask y 1, offset x 1 and
    // offset y 0. A queued textured batch is not disturbed, as it draws with its own window in
    // tb_twin.
    g_gl.tw_mask_x = word & 31;
    g_gl.tw_mask_y = (word >> 5) & 31;
    g_gl.tw_off_x = (word >> 10) & 31;
    g_gl.tw_off_y = (word >> 15) & 31;
    sw_set_texture_window(word);
}

void glb_set_color_modulation(int r, int g, int b, int raw)
{
    g_gl.mod_r = r;
    g_gl.mod_g = g;
    g_gl.mod_b = b;
    g_gl.mod_raw = raw;
    sw_set_color_modulation(r, g, b, raw);
}

void glb_set_precise_triangle(int valid, int x0, int y0, int x1, int y1, int x2, int y2)
{
    constexpr float FIXED_ONE = 65536.0f;
    g_gl.pc_valid = valid != 0;
    if (valid) {
        const int xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
        for (int i = 0; i < 3; ++i) {
            // The inputs are 16.16 fixed point: 98304 becomes 1.5.
            g_gl.pc_x[i] = static_cast<float>(xs[i]) / FIXED_ONE;
            g_gl.pc_y[i] = static_cast<float>(ys[i]) / FIXED_ONE;
        }
    }
    sw_set_precise_triangle(valid, x0, y0, x1, y1, x2, y2);
}

void glb_set_perspective_triangle(int valid, float q0, float q1, float q2)
{
    // A weight of zero or less turns perspective off for the whole triangle on the GPU side; the
    // software rasteriser receives the caller's flag unchanged.
    g_gl.pq_valid = valid && q0 > 0 && q1 > 0 && q2 > 0;
    g_gl.pq[0] = q0;
    g_gl.pq[1] = q1;
    g_gl.pq[2] = q2;
    sw_set_perspective_triangle(valid, q0, q1, q2);
}

void glb_set_draw_area(int x1, int y1, int x2, int y2)
{
    // hr_begin takes the scissor from the area at flush time, so vertices queued under the old
    // area have to be drawn before it changes.
    flush_batches();
    g_gl.area_x1 = x1;
    g_gl.area_y1 = y1;
    g_gl.area_x2 = x2;
    g_gl.area_y2 = y2;
    sw_set_draw_area(x1, y1, x2, y2);
}

void glb_get_draw_area(int* x1, int* y1, int* x2, int* y2) { sw_get_draw_area(x1, y1, x2, y2); }

void glb_set_draw_offset(int x, int y)
{
    flush_batches();
    sw_set_draw_offset(x, y);
}

// ---- flat primitives ----

void glb_draw_flat_triangle(int x0, int y0, int x1, int y1, int x2, int y2, uint16_t colour)
{
    if (gl_software_draws()) {
        sw_draw_flat_triangle(x0, y0, x1, y1, x2, y2, colour);
        // In dual mode the function goes on and the GPU draws the same triangle too; without
        // raster_ok the software result is the only one. The other primitives follow the same
        // pattern.
        if (!g_gl.raster_ok)
            return;
    }
    const int xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
    const uint16_t cs[3] = {colour, colour, colour};
    append_flat_triangle(xs, ys, cs, gl_current_semi());
    disarm_precise();
}

void glb_draw_gouraud_triangle(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1, int x2, int y2,
                               uint16_t c2)
{
    if (gl_software_draws()) {
        sw_draw_gouraud_triangle(x0, y0, c0, x1, y1, c1, x2, y2, c2);
        if (!g_gl.raster_ok)
            return;
    }
    const int xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
    const uint16_t cs[3] = {c0, c1, c2};
    append_flat_triangle(xs, ys, cs, gl_current_semi());
    disarm_precise();
}

void glb_draw_flat_rect(int x, int y, int w, int h, uint16_t colour)
{
    if (gl_software_draws()) {
        sw_draw_flat_rect(x, y, w, h, colour);
        if (!g_gl.raster_ok)
            return;
    }
    if (w < 1 || h < 1)
        return;
    const uint16_t cs[3] = {colour, colour, colour};
    const int semi = gl_current_semi();
    // Two triangles share the diagonal from top right to bottom left. The right and bottom corners
    // are exclusive: x = 10 with w = 4 spans 10 to 14 and covers columns 10 to 13.
    const int xa[3] = {x, x + w, x}, ya[3] = {y, y, y + h};
    const int xb[3] = {x + w, x, x + w}, yb[3] = {y, y + h, y + h};
    // Earlier triangles are flushed before the rectangle is queued, so that the suppressed flush
    // below holds nothing but this rectangle. Otherwise they would lose their replay into the wide
    // target.
    const bool full_width = wide_full_width_rect(x, w);
    if (full_width)
        flush_flat_batch();
    append_flat_triangle(xa, ya, cs, semi);
    append_flat_triangle(xb, yb, cs, semi);
    if (!full_width)
        return;
    // Drawn once across the whole wide target instead of being replayed.
    g_glw.suppress = 1;
    flush_flat_batch();
    g_glw.suppress = 0;
    wide_draw_full_width_rect(y, h, colour, semi);
}

void glb_draw_line(int x0, int y0, int x1, int y1, uint16_t colour)
{
    if (gl_software_draws()) {
        sw_draw_line(x0, y0, x1, y1, colour);
        if (!g_gl.raster_ok)
            return;
    }
    draw_line(x0, y0, colour, x1, y1, colour);
}

void glb_draw_shaded_line(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1)
{
    if (gl_software_draws()) {
        sw_draw_shaded_line(x0, y0, c0, x1, y1, c1);
        if (!g_gl.raster_ok)
            return;
    }
    draw_line(x0, y0, c0, x1, y1, c1);
}

// ---- drawing into the VRAM target ----

void hr_begin(int use_scissor)
{
    // Area bounds are inclusive, hence the + 1: 0 to 319 gives 320 columns times the scale. A
    // reversed area becomes an empty scissor, which draws nothing. With use_scissor 0 the test is
    // still enabled and the rectangle is left as it was, so the caller sets its own.
    const int S = g_gl.scale;
    gl.BindFramebuffer(GL_FRAMEBUFFER, g_gl.hr_fbo);
    gl.Viewport(0, 0, GL_VRAM_W * S, GL_VRAM_H * S);
    gl.Enable(GL_SCISSOR_TEST);
    if (use_scissor)
        gl.Scissor(g_gl.area_x1 * S, g_gl.area_y1 * S, std::max(0, g_gl.area_x2 - g_gl.area_x1 + 1) * S,
                   std::max(0, g_gl.area_y2 - g_gl.area_y1 + 1) * S);
}

// Enables the scissor test without choosing a rectangle, and leaves the blit vertex buffer bound.
// The caller then sets a scissor and uploads vertices for each rectangle, as blit_staged_rect
// does, and closes with blit_end.
void blit_begin(GLuint source, int mask_set, int src_div)
{
    const int S = g_gl.scale;
    gl.BindFramebuffer(GL_FRAMEBUFFER, g_gl.hr_fbo);
    gl.Viewport(0, 0, GL_VRAM_W * S, GL_VRAM_H * S);
    gl.Enable(GL_SCISSOR_TEST);
    gl.Disable(GL_BLEND);
    const GlProgramBlit& b = g_gl.blit;
    gl.UseProgram(b.prog);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, source);
    gl.Uniform1i(b.u_src, 0);
    gl.Uniform1i(b.u_maskset, mask_set);
    gl.Uniform1i(b.u_src_div, src_div);
    gl.BindVertexArray(g_gl.blit_vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, g_gl.blit_vbo);
}

void blit_end()
{
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    hr_end();
}

void hr_end()
{
    gl.Disable(GL_BLEND);
    // Blend mode 2 leaves a subtracting equation behind, so the equation is put back and not just
    // the enable flag.
    gl.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    gl.Disable(GL_STENCIL_TEST);
    gl.Disable(GL_SCISSOR_TEST);
    gl.BindVertexArray(0);
    gl.UseProgram(0);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The alpha channel always takes the source alpha, so the written mask bit is the primitive's.
void apply_psx_blend(int mode)
{
    // With B the pixel in the target and F the new one, mode 0 gives B/2 + F/2, mode 1 B + F, mode
    // 2 B - F and mode 3 B + F/4. For B = 100 and F = 200 that is 150, 300 limited to 255, -100
    // limited to 0, and 150.
    gl.Enable(GL_BLEND);
    switch (mode) {
    case 0:
        gl.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
        gl.BlendFuncSeparate(GL_CONSTANT_ALPHA, GL_CONSTANT_ALPHA, GL_ONE, GL_ZERO);
        gl.BlendColor(BLEND_HALF, BLEND_HALF, BLEND_HALF, BLEND_HALF);
        break;
    case 1:
        gl.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
        gl.BlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ZERO);
        break;
    case 2:
        gl.BlendEquationSeparate(GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_ADD);
        gl.BlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ZERO);
        break;
    case 3:
        gl.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
        gl.BlendFuncSeparate(GL_CONSTANT_ALPHA, GL_ONE, GL_ONE, GL_ZERO);
        gl.BlendColor(BLEND_QUARTER, BLEND_QUARTER, BLEND_QUARTER, BLEND_QUARTER);
        break;
    default:  // dual-source: the fragment program supplies the scaled source and the destination factor
        gl.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
        gl.BlendFuncSeparate(GL_ONE, GL_SRC1_ALPHA, GL_ONE, GL_ZERO);
        break;
    }
}

// Mask check on: pixels whose stencil bit is set are not touched. Off: the stencil takes the mask-set flag.
void stencil_setup(int mask_set)
{
    gl.Enable(GL_STENCIL_TEST);
    gl.StencilMask(STENCIL_MASK_BIT);
    if (g_gl.mask_check) {
        gl.StencilFunc(GL_EQUAL, 0, STENCIL_MASK_BIT);
        // The reference has to stay 0 for the comparison, so REPLACE could not write a 1. Only
        // pixels holding 0 pass, and inverting them gives 1.
        gl.StencilOp(GL_KEEP, GL_KEEP, mask_set ? GL_INVERT : GL_KEEP);
    } else {
        gl.StencilFunc(GL_ALWAYS, mask_set ? 1 : 0, STENCIL_MASK_BIT);
        gl.StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    }
}

// Texels with bit 15 set always write a set mask bit.
void stencil_setup_stp()
{
    gl.Enable(GL_STENCIL_TEST);
    gl.StencilMask(STENCIL_MASK_BIT);
    if (g_gl.mask_check) {
        gl.StencilFunc(GL_EQUAL, 0, STENCIL_MASK_BIT);
        gl.StencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
    } else {
        gl.StencilFunc(GL_ALWAYS, 1, STENCIL_MASK_BIT);
        gl.StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    }
}

void flush_flat_batch()
{
    if (!g_gl.fb_n)
        return;
    const int n = g_gl.fb_n;
    // The count is cleared before drawing, so the batch is already empty if anything below asks
    // for a flush.
    g_gl.fb_n = 0;
    hr_begin(1);
    apply_semi(g_gl.fb_semi);
    stencil_setup(g_gl.fb_mask);
    draw_geo(GL_TRIANGLES, g_gl_fb, n);
    // Relies on the state draw_geo has just left bound, so nothing may come between the two calls.
    replay_geo(GL_TRIANGLES, g_gl_fb, n, 0);
    hr_end();
}

void flush_tex_batch()
{
    if (!g_gl.tb_n)
        return;
    const int n = g_gl.tb_n;
    g_gl.tb_n = 0;
    ++g_gl.batch_total;
    hr_begin(1);
    const GlProgramTex& p = g_gl.tex;
    gl.UseProgram(p.prog);
    gl.ActiveTexture(GL_TEXTURE0);
    // Texels come from the native 16-bit copy, while the output goes to the scaled target.
    gl.BindTexture(GL_TEXTURE_2D, g_gl.raw_tex);
    gl.Uniform1i(p.u_vram, 0);
    gl.Uniform4i(p.u_twin, g_gl.tb_twin[0], g_gl.tb_twin[1], g_gl.tb_twin[2], g_gl.tb_twin[3]);
    gl.Uniform1i(p.u_maskset, g_gl.tb_mask);
    gl.Uniform1i(p.u_filter, g_gl.tb_filter);
    gl.BindVertexArray(g_gl.tex_vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, g_gl.tex_vbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(TexVertex) * n), g_gl_tb, GL_STREAM_DRAW);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    tex_batch_draw_passes(n, g_gl.tb_semi);
    if (g_glw.cur) {
        float lo = 0, hi = 0;
        x_range(g_gl_tb, n, &lo, &hi);
        const GlXMap m{p.u_xoff, p.u_xhalf, p.u_xscale, p.u_xcenter};
        const int r = wide_replay_begin(m, lo, hi, g_gl.tb_gate, g_gl.tb_gate);
        if (r > 0)
            tex_batch_draw_passes(n, g_gl.tb_semi);
        if (r >= 0)
            wide_replay_end(m);
    }
    gl.BindTexture(GL_TEXTURE_2D, 0);
    hr_end();
}

void flush_batches()
{
    // append_flat_triangle empties the textured batch before it adds anything. If both batches
    // hold vertices, the flat ones are therefore the older and have to be drawn first.
    flush_flat_batch();
    flush_tex_batch();
}

// Expects the textured program, its vertices and a target to be bound, so flush_tex_batch can call
// it once for VRAM and again for the wide target. Opaque batches take one pass plus a stencil pass
// under mask check, dual-source batches one, and the other blend modes two.
void tex_batch_draw_passes(int n, int semi)
{
    const GlProgramTex& p = g_gl.tex;
    gl.Uniform1i(p.u_semimode, semi == SEMI_OPAQUE ? 0 : semi);
    if (semi == SEMI_OPAQUE) {
        gl.Disable(GL_BLEND);
        stencil_setup(g_gl.tb_mask);
        gl.Uniform1i(p.u_semipass, 0);
        gl.DrawArrays(GL_TRIANGLES, 0, n);
        if (g_gl.mask_check) {
            // Texels with bit 15 set also set the stencil of the pixels they wrote.
            gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            // Colour writes are off, so this pass touches only the stencil. If tb_mask is set, the
            // first pass has already raised the bit on the pixels it wrote, and they fail the
            // comparison here.
            stencil_setup_stp();
            gl.Uniform1i(p.u_semipass, 2);
            gl.DrawArrays(GL_TRIANGLES, 0, n);
            gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        } else if (!g_gl.tb_mask) {
            g_gl.stencil_valid = 0;  // such texels wrote alpha 1 without the stencil
        }
        return;
    }
    if (semi != SEMI_DUAL_SOURCE) {
        // The first pass writes without blending and with the batch's mask flag. The second blends
        // and always raises the mask bit, so the two need different stencil settings and cannot
        // share a draw.
        gl.Disable(GL_BLEND);
        stencil_setup(g_gl.tb_mask);
        gl.Uniform1i(p.u_semipass, 1);
        gl.DrawArrays(GL_TRIANGLES, 0, n);
        apply_psx_blend(semi);
        stencil_setup_stp();
        gl.Uniform1i(p.u_semipass, 2);
        gl.DrawArrays(GL_TRIANGLES, 0, n);
        return;
    }
    apply_psx_blend(SEMI_DUAL_SOURCE);
    // With the mask flag set, each drawn pixel gets stencil 1 and the stencil stays correct.
    // Without it, one draw can mix pixels with and without the bit, which a single reference value
    // cannot express, so the stencil is marked stale for glb_set_mask_bits to rebuild.
    if (g_gl.tb_mask) {
        gl.Enable(GL_STENCIL_TEST);
        gl.StencilMask(STENCIL_MASK_BIT);
        gl.StencilFunc(GL_ALWAYS, 1, STENCIL_MASK_BIT);
        gl.StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    } else {
        gl.Disable(GL_STENCIL_TEST);
        g_gl.stencil_valid = 0;
    }
    gl.Uniform1i(p.u_semipass, 0);
    gl.DrawArrays(GL_TRIANGLES, 0, n);
}

void rebuild_target_stencil(GLuint fbo, int width, int height)
{
    // Both the blit and the clear are limited by the scissor, and the whole target has to be
    // covered.
    gl.Disable(GL_SCISSOR_TEST);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    // The colours are copied to a scratch texture first, because a texture must not be sampled
    // while it is being drawn into.
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, g_gl.scratch_fbo);
    gl.BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl.Viewport(0, 0, width, height);
    gl.Disable(GL_BLEND);
    gl.Enable(GL_STENCIL_TEST);
    gl.StencilMask(STENCIL_MASK_BIT);
    gl.ClearStencil(0);
    // The stencil starts at 0 everywhere, and the draw below can only write 1 to it. Colour writes
    // are masked off meanwhile, so the pixels themselves stay as they are.
    gl.Clear(GL_STENCIL_BUFFER_BIT);
    gl.StencilFunc(GL_ALWAYS, 1, STENCIL_MASK_BIT);
    gl.StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    gl.UseProgram(g_gl.stencil_prog);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, g_gl.scratch_tex);
    gl.Uniform1i(g_gl.stencil_u_src, 0);
    gl.BindVertexArray(g_gl.empty_vao);
    // The empty vertex array supplies no attributes, so the program has to derive the three
    // corners from the vertex index.
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.Disable(GL_STENCIL_TEST);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    hr_end();
}
