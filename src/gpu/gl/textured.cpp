// OpenGL renderer: textured triangles and rectangles: freshness of the sampled page and CLUT, the
// texel limits and mirrored-mapping shift, the batch decision and the 80-byte vertices.
#include "gpu/gl/gl_internal.h"

#include <algorithm>

namespace {

// Turns textured triangles and rectangles into batched vertices for the texture shader. A draw
// call may first run the software rasteriser; the GPU path then settles the sampling limits,
// brings sampled VRAM up to date and decides whether the triangle can join the pending batch.
// Rectangles become two triangles with shared limits. The batch state lives in g_gl and the
// vertices in g_gl_tb, so a batch that cannot be joined must be flushed before its state is
// overwritten. Translucent triangles are flushed as soon as they are added.
constexpr int TEXPAGE_X_MASK = 0xF;
constexpr int TEXPAGE_X_UNIT = 64;
constexpr int TEXPAGE_Y_BIT = 1 << 4;
constexpr int TEXPAGE_Y_UNIT = 256;
constexpr int TEXPAGE_DEPTH_SHIFT = 7;
constexpr int TEXPAGE_DEPTH_MASK = 3;
constexpr int DEPTH_4BIT = 0, DEPTH_8BIT = 1, DEPTH_15BIT = 2;
constexpr int PAGE_ROWS = 256;
constexpr int UV_BLOCK_SHIFT = 8;
constexpr int UV_MASK = 0xFF;
constexpr float CHANNEL_MAX_8 = 255.0f;

// VRAM columns a page of each depth reads, and CLUT entries.
constexpr int PAGE_COLUMNS[3] = {64, 128, 256};
constexpr int CLUT_ENTRIES[2] = {16, 256};

struct TexPage {
    int x, y, depth;
};

// For example, 0x0095 has 5 in the low bits, bit 4 set and 1 in the depth bits: x 320, y 256,
// 8-bit. Depth value 3 is treated as 15-bit, which also keeps it a valid index into PAGE_COLUMNS.
TexPage decode_page(uint16_t texpage)
{
    int depth = (texpage >> TEXPAGE_DEPTH_SHIFT) & TEXPAGE_DEPTH_MASK;
    return {(texpage & TEXPAGE_X_MASK) * TEXPAGE_X_UNIT, texpage & TEXPAGE_Y_BIT ? TEXPAGE_Y_UNIT : 0,
            depth > DEPTH_15BIT ? DEPTH_15BIT : depth};
}

bool pack_dirty_overlaps(int x1, int y1, int x2, int y2)
{
    const GlValidRect& p = g_gl.pack_dirty;
    return p.valid && p.x1 <= x2 && x1 <= p.x2 && p.y1 <= y2 && y1 <= p.y2;
}

// A span of columns that runs past column 1023 continues at column 0 (texel fetches wrap there).
bool span_dirty(int x, int count, int y1, int y2)
{
    // A 15-bit page at x 960 ends at 1215, so columns 960 to 1023 are tested first, then 0 to 191.
    const int end = x + count - 1;
    if (pack_dirty_overlaps(x, y1, std::min(end, GL_VRAM_W - 1), y2))
        return true;
    return end >= GL_VRAM_W && pack_dirty_overlaps(0, y1, end - GL_VRAM_W, y2);
}

bool sampled_vram_dirty(const TexPage& page, int clut_x, int clut_y)
{
    if (!g_gl.pack_dirty.valid)
        return false;
    if (span_dirty(page.x, PAGE_COLUMNS[page.depth], page.y, page.y + PAGE_ROWS - 1))
        return true;
    // The depth test must come first, as CLUT_ENTRIES has no element for 15-bit. The CLUT position
    // is masked to VRAM size to match the wrapping fetch in TEX_FS.
    return page.depth != DEPTH_15BIT &&
           span_dirty(clut_x & (GL_VRAM_W - 1), CLUT_ENTRIES[page.depth], clut_y & (GL_VRAM_H - 1),
                      clut_y & (GL_VRAM_H - 1));
}

// Limits of one axis: the far texel of an increasing mapping (or the near one of a decreasing
// mapping) is never sampled; a range crossing a 256-texel block may sample the whole block.
void axis_limits(int lo, int hi, int sign, int* out_lo, int* out_hi)
{
    // Trimming comes before the block test so that a full span of 0 to 256 becomes 0 to 255 and
    // stays in one block. A span of 240 to 272 becomes 240 to 271, still crosses a block and gets
    // 0 to 255.
    if (sign > 0 && lo < hi)
        --hi;
    else if (sign < 0 && lo < hi)
        ++lo;
    if ((lo >> UV_BLOCK_SHIFT) == (hi >> UV_BLOCK_SHIFT)) {
        *out_lo = lo & UV_MASK;
        *out_hi = hi & UV_MASK;
    } else {
        *out_lo = 0;
        *out_hi = UV_MASK;
    }
}

// Sign of a single-axis gradient: 0 when the coordinate varies along both axes (or D is 0).
int gradient_sign(long long d, long long n, long long m)
{
    if (d == 0 || (n != 0 && m != 0))
        return 0;
    const long long g = n != 0 ? n : m;
    const long long s = d > 0 ? g : -g;
    return s > 0 ? 1 : (s < 0 ? -1 : 0);
}

// Ends the pending batch when the primitive cannot join it; returns whether a new batch starts.
bool batch_decision(int semi, int gate)
{
    const int twin[4] = {g_gl.tw_mask_x, g_gl.tw_mask_y, g_gl.tw_off_x, g_gl.tw_off_y};
    int reason = -1;
    if (g_gl.tb_n == 0)
        return true;
    // Blending depends on draw order, so a translucent primitive never joins a batch and an opaque
    // one never joins a translucent batch. The other tests compare state that holds for a whole
    // draw.
    if (semi >= 0)
        reason = BATCH_SEMI_ARRIVED;
    else if (g_gl.tb_semi != SEMI_OPAQUE)
        reason = BATCH_OPAQUE_AFTER_SEMI;
    else if (g_gl.tb_mask != g_gl.mask_set)
        reason = BATCH_MASK_SET;
    else if (g_gl.tb_filter != g_gl.tex_filter)
        reason = BATCH_FILTER;
    else if (g_gl.tb_gate != gate)
        reason = BATCH_GATE;
    else if (!std::equal(twin, twin + 4, g_gl.tb_twin))
        reason = BATCH_WINDOW;
    else if (g_gl.tb_n > GL_BATCH_LAST_FIT)
        reason = BATCH_FULL;
    if (reason < 0)
        return false;
    ++g_gl.batch_reason[reason];
    // Must run before start_batch replaces the recorded state, which belongs to the vertices still
    // waiting.
    flush_tex_batch();
    return true;
}

void start_batch(int semi, int gate)
{
    // Dual source lets one draw treat each texel by its own mask bit, with the destination factor
    // coming from TEX_FS. Mode 2, and any mode under mask checking, keeps its own number instead.
    if (semi < 0)
        g_gl.tb_semi = SEMI_OPAQUE;
    else
        g_gl.tb_semi = (g_gl.mask_check || semi == 2) ? semi : SEMI_DUAL_SOURCE;
    g_gl.tb_mask = g_gl.mask_set;
    g_gl.tb_filter = g_gl.tex_filter;
    g_gl.tb_twin[0] = g_gl.tw_mask_x;
    g_gl.tb_twin[1] = g_gl.tw_mask_y;
    g_gl.tb_twin[2] = g_gl.tw_off_x;
    g_gl.tb_twin[3] = g_gl.tw_off_y;
    g_gl.tb_gate = gate;
}

void append_vertices(const int xs[3], const int ys[3], const int us[3], const int vs[3], const float colours[9],
                     const TexPage& page, int clut_x, int clut_y, int raw, int semi, const int limits[4])
{
    for (int i = 0; i < 3; ++i) {
        TexVertex& v = g_gl_tb[g_gl.tb_n++];
        // Precise positions replace only what the GPU rasterises; limits, dirty area and gate
        // still come from the integer ones.
        v.x = g_gl.pc_valid ? g_gl.pc_x[i] : static_cast<float>(xs[i]);
        v.y = g_gl.pc_valid ? g_gl.pc_y[i] : static_cast<float>(ys[i]);
        v.u = static_cast<float>(us[i]);
        v.v = static_cast<float>(vs[i]);
        v.r = colours[3 * i];
        v.g = colours[3 * i + 1];
        v.b = colours[3 * i + 2];
        v.a = 1.0f;
        v.tpage_x = static_cast<float>(page.x);
        v.tpage_y = static_cast<float>(page.y);
        v.clut_x = static_cast<float>(clut_x);
        v.clut_y = static_cast<float>(clut_y);
        v.depth = static_cast<float>(page.depth);
        v.raw = raw ? 1.0f : 0.0f;
        for (int k = 0; k < 4; ++k)
            v.limits[k] = static_cast<float>(limits[k]);
        // Raised by one so that 0 can mean opaque. In the dual-source branch of TEX_FS, semi 0
        // arrives as 1 and is halved, and semi 3 arrives as 4 and is quartered.
        v.semi = semi < 0 ? 0.0f : static_cast<float>(semi + 1);
        v.q = g_gl.pq_valid ? g_gl.pq[i] : 0.0f;
    }
}

// TEX_FS recovers each byte and keeps its top five bits, so 128 becomes 16 and 16 * t >> 4 leaves
// the texel unchanged.
void modulation_colours(float colours[9])
{
    for (int i = 0; i < 3; ++i) {
        colours[3 * i] = static_cast<float>(g_gl.mod_r) / CHANNEL_MAX_8;
        colours[3 * i + 1] = static_cast<float>(g_gl.mod_g) / CHANNEL_MAX_8;
        colours[3 * i + 2] = static_cast<float>(g_gl.mod_b) / CHANNEL_MAX_8;
    }
}

void disarm_precise()
{
    g_gl.pc_valid = 0;
    g_gl.pq_valid = 0;
}

} // namespace

// Treats each texture coordinate as a plane over the triangle: d is twice the signed area, n / d
// the change per x and m / d the change per y. Only their signs are used, so nothing is divided
// and a triangle without area is harmless. us and vs are changed in place on a mirrored axis.
void tex_triangle_limits(const int xs[3], const int ys[3], int us[3], int vs[3], int limits[4])
{
    const long long d = static_cast<long long>(ys[2] - ys[0]) * (xs[1] - xs[0]) -
                        static_cast<long long>(xs[2] - xs[0]) * (ys[1] - ys[0]);
    int* axes[2] = {us, vs};
    for (int a = 0; a < 2; ++a) {
        const int* t = axes[a];
        const long long n = static_cast<long long>(t[2]) * (ys[0] - ys[1]) -
                            static_cast<long long>(t[0]) * (ys[2] - ys[1]) -
                            static_cast<long long>(t[1]) * (ys[0] - ys[2]);
        const long long m = static_cast<long long>(t[0]) * (xs[2] - xs[1]) +
                            static_cast<long long>(t[2]) * (xs[1] - xs[0]) +
                            static_cast<long long>(t[1]) * (xs[0] - xs[2]);
        const int sign = gradient_sign(d, n, m);
        const int lo = std::min({t[0], t[1], t[2]}), hi = std::max({t[0], t[1], t[2]});
        // Slots 0 and 2 hold the u range, 1 and 3 the v range, matching x, z and y, w of v_limits.
        axis_limits(lo, hi, sign, &limits[a], &limits[a + 2]);
        // Decreasing u values 16, 0, 16 get limits 1 to 16 and then move to 17, 1, 17. The limits
        // come from the unshifted values, so this step has to stay last.
        if (sign < 0)
            for (int i = 0; i < 3; ++i)
                ++axes[a][i];
    }
}

void tex_rect_axis_limits(int a0, int a1, int* lo, int* hi)
{
    const int sign = a1 - a0 > 0 ? 1 : (a1 - a0 < 0 ? -1 : 0);
    axis_limits(std::min(a0, a1), std::max(a0, a1), sign, lo, hi);
}

void gpu_textured_triangle(int xs[3], int ys[3], int us[3], int vs[3], const float colours[9], uint16_t texpage,
                           uint16_t clut_x, uint16_t clut_y, int raw, int semi, const int* limits)
{
    int own_limits[4];
    // Computing limits also shifts mirrored us and vs, so a caller that passes its own limits must
    // have shifted them already.
    if (!limits) {
        tex_triangle_limits(xs, ys, us, vs, own_limits);
        limits = own_limits;
    }
    ++g_gl.scene_prims_tex;
    const TexPage page = decode_page(texpage);
    flush_pending_uploads();
    // Waiting batches are drawn before packing, so the pixels they produce reach the words about
    // to be sampled.
    if (sampled_vram_dirty(page, clut_x, clut_y)) {
        flush_batches();
        pack_flush();
    }
    // Marked after the freshness test, so a triangle does not force a pack for its own area, while
    // later ones that sample it do.
    mark_prim_dirty(xs, ys);
    // Flat primitives queued earlier must reach the target first to keep the paint order.
    flush_flat_batch();
    const int gate = wide_prim_gate(std::min({xs[0], xs[1], xs[2]}), std::max({xs[0], xs[1], xs[2]}), 0);
    if (batch_decision(semi, gate))
        start_batch(semi, gate);
    append_vertices(xs, ys, us, vs, colours, page, clut_x, clut_y, raw, semi, limits);
    if (semi >= 0)
        flush_tex_batch();
}

void gpu_textured_rect(int x, int y, int w, int h, int u0, int v0, int u1, int v1, uint16_t clut_x,
                       uint16_t clut_y, uint16_t texpage, int semi)
{
    int limits[4];
    // Taken once from the unshifted ends and given to both halves, so that they agree along the
    // diagonal: u from 16 to 0 yields limits 1 to 16.
    tex_rect_axis_limits(u0, u1, &limits[0], &limits[2]);
    tex_rect_axis_limits(v0, v1, &limits[1], &limits[3]);
    // A mirrored span samples one texel further, as the console does.
    const int U0 = u1 < u0 ? u0 + 1 : u0, U1 = u1 < u0 ? u1 + 1 : u1;
    const int V0 = v1 < v0 ? v0 + 1 : v0, V1 = v1 < v0 ? v1 + 1 : v1;
    float colours[9];
    modulation_colours(colours);
    int xa[3] = {x, x + w, x}, ya[3] = {y, y, y + h}, ua[3] = {U0, U1, U0}, va[3] = {V0, V0, V1};
    int xb[3] = {x + w, x, x + w}, yb[3] = {y, y + h, y + h}, ub[3] = {U1, U0, U1}, vb[3] = {V0, V1, V1};
    gpu_textured_triangle(xa, ya, ua, va, colours, texpage, clut_x, clut_y, g_gl.mod_raw, semi, limits);
    gpu_textured_triangle(xb, yb, ub, vb, colours, texpage, clut_x, clut_y, g_gl.mod_raw, semi, limits);
}

void glb_draw_textured_triangle(int x0, int y0, int u0, int v0, int x1, int y1, int u1, int v1, int x2, int y2,
                                int u2, int v2, uint16_t clut_x, uint16_t clut_y, uint16_t texpage)
{
    // When software drawing is on it runs first, and the GPU draws the same primitive only if
    // raster_ok is set.
    if (gl_software_draws()) {
        sw_draw_textured_triangle(x0, y0, u0, v0, x1, y1, u1, v1, x2, y2, u2, v2, clut_x, clut_y, texpage);
        if (!g_gl.raster_ok)
            return;
    }
    int xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2}, us[3] = {u0, u1, u2}, vs[3] = {v0, v1, v2};
    float colours[9];
    modulation_colours(colours);
    gpu_textured_triangle(xs, ys, us, vs, colours, texpage, clut_x, clut_y, g_gl.mod_raw, gl_current_semi(),
                          nullptr);
    disarm_precise();
}

void glb_draw_shaded_textured_triangle(int x0, int y0, int u0, int v0, uint32_t c0, int x1, int y1, int u1, int v1,
                                       uint32_t c1, int x2, int y2, int u2, int v2, uint32_t c2, uint16_t clut_x,
                                       uint16_t clut_y, uint16_t texpage, int raw)
{
    if (gl_software_draws()) {
        sw_draw_shaded_textured_triangle(x0, y0, u0, v0, c0, x1, y1, u1, v1, c1, x2, y2, u2, v2, c2, clut_x,
                                         clut_y, texpage, raw);
        if (!g_gl.raster_ok)
            return;
    }
    int xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2}, us[3] = {u0, u1, u2}, vs[3] = {v0, v1, v2};
    const uint32_t cs[3] = {c0, c1, c2};
    float colours[9];
    // Bytes 0, 1 and 2 of each colour word are red, green and blue; the top byte is ignored.
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            colours[3 * i + k] = static_cast<float>((cs[i] >> (8 * k)) & 0xFF) / CHANNEL_MAX_8;
    gpu_textured_triangle(xs, ys, us, vs, colours, texpage, clut_x, clut_y, raw, gl_current_semi(), nullptr);
    disarm_precise();
}

void glb_draw_textured_rect(int x, int y, int w, int h, int u, int v, uint16_t clut_x, uint16_t clut_y,
                            uint16_t texpage)
{
    if (gl_software_draws()) {
        sw_draw_textured_rect(x, y, w, h, u, v, clut_x, clut_y, texpage);
        if (!g_gl.raster_ok)
            return;
    }
    if (w < 1 || h < 1)
        return;
    // u + w is one past the last texel, as axis_limits expects. With u 250 and w 16 the trimmed
    // range 250 to 265 crosses a block, so the limits open to 0 to 255.
    gpu_textured_rect(x, y, w, h, u, v, u + w, v + h, clut_x, clut_y, texpage, gl_current_semi());
}

void glb_draw_textured_rect_scaled(int x, int y, int w, int h, int u0, int v0, int u1, int v1, uint16_t clut_x,
                                   uint16_t clut_y, uint16_t texpage)
{
    if (gl_software_draws()) {
        sw_draw_textured_rect_scaled(x, y, w, h, u0, v0, u1, v1, clut_x, clut_y, texpage);
        if (!g_gl.raster_ok)
            return;
    }
    // Mirroring is requested by swapped texture ends, not by a negative size, which draws nothing
    // here.
    if (w < 1 || h < 1)
        return;
    gpu_textured_rect(x, y, w, h, u0, v0, u1, v1, clut_x, clut_y, texpage, gl_current_semi());
}
