// Software rasteriser: triangles (flat, Gouraud, textured, shaded textured).
#include "gpu/sw_internal.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// Edge positions are signed 32.32 fixed point.
constexpr int EDGE_FRACTION_BITS = 32;
constexpr int64_t EDGE_ONE = int64_t{1} << EDGE_FRACTION_BITS;
// 2^32 - 2^11: an edge that starts at an integer x yields that x on its first row.
constexpr int64_t EDGE_ROUNDING = 0xFFFFF800ll;
constexpr int PRECISE_FRACTION_BITS = 16;
constexpr int64_t PRECISE_HALF = int64_t{1} << (PRECISE_FRACTION_BITS - 1);
// At or below this weight the perspective division is skipped and the plain linear u and v stand.
constexpr float PERSPECTIVE_MIN_Q = 1e-12f;
constexpr int COLOUR_BYTE_SHIFT = 3;  // 24-bit vertex colour byte to 5-bit channel

// x and y are in pixels of the target being drawn, and draw_passes rewrites them between passes.
// The other members keep their values through all passes.
struct TriVertex {
    int x, y;
    float u, v;
    float c[3];    // colour channels, 0-31
    float q;       // perspective weight
    float uq, vq;  // u and v times q
};

// One edge crossing a row: its end vertices, the row's fraction along it and its x.
struct EdgeSample {
    // a is the upper end and b the lower one, so t is 0 at a and stays below 1, because the row of
    // b is not sampled on this edge.
    const TriVertex* a;
    const TriVertex* b;
    float t;
    int x;
};

inline float lerp_edge(float from, float to, float t) { return from + (to - from) * t; }

// Change in x per row as 32.32 fixed point. b must lie strictly below a, or the division fails.
// The bias rounds away from zero: dx = 1 and dy = 3 give 1431655766, where the exact third is
// 1431655765.33.
int64_t edge_step(const TriVertex& a, const TriVertex& b)
{
    int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
    int64_t bias = dx > 0 ? dy - 1 : (dx < 0 ? -(dy - 1) : 0);
    return (dx * EDGE_ONE + bias) / dy;
}

// The rounding term makes the shift act as a ceiling: x = 10 stays 10, while 10.5 becomes 11. The
// step may be too large by under one unit per row, so it takes 2048 rows to use up the 2^11 gap
// left in EDGE_ROUNDING; until then a whole x is not pushed to the next pixel.
EdgeSample edge_at(const TriVertex& a, const TriVertex& b, int64_t step, int y)
{
    int64_t pos = int64_t{a.x} * EDGE_ONE + EDGE_ROUNDING + step * (y - a.y);
    float t = static_cast<float>(y - a.y) / static_cast<float>(b.y - a.y);
    return EdgeSample{&a, &b, t, static_cast<int>(pos >> EDGE_FRACTION_BITS)};
}

// Scan-converts one triangle on one target: rows top to bottom - 1, spans [left, right).
template <class Shade>
void walk_triangle(const RasterTarget& tg, const TriVertex (&in)[3], Shade& shade)
{
    // Stable three-element sort by y (no allocation, unlike std::stable_sort).
    const TriVertex* v[3] = {&in[0], &in[1], &in[2]};
    // Swapping only on strictly smaller y keeps ties in submission order: y values 5, 2, 2 end up
    // as vertices 1, 2, 0.
    if (v[1]->y < v[0]->y)
        std::swap(v[0], v[1]);
    if (v[2]->y < v[1]->y) {
        std::swap(v[1], v[2]);
        if (v[1]->y < v[0]->y)
            std::swap(v[0], v[1]);
    }
    const TriVertex &top = *v[0], &mid = *v[1], &bot = *v[2];
    // A triangle of no height covers no rows, and edge_step would divide by zero for its long
    // edge.
    if (top.y == bot.y)
        return;
    // The long edge bounds every row, while the two short edges take turns and change over at
    // mid.y. A short edge with no height gets step 0, which is never sampled because no row falls
    // within it.
    int64_t long_step = edge_step(top, bot);
    int64_t upper_step = mid.y > top.y ? edge_step(top, mid) : 0;
    int64_t lower_step = bot.y > mid.y ? edge_step(mid, bot) : 0;
    // Clip limits are inclusive and the bottom vertex row is not drawn. The bounds 0 and height -
    // 1 keep the row index inside the target even if the clip area is larger.
    int row_first = std::max({top.y, tg.clip_y1, 0});
    int row_last = std::min({bot.y - 1, tg.clip_y2, tg.height - 1});
    int col_first = std::max(tg.clip_x1, 0), col_last = std::min(tg.clip_x2, tg.width - 1);
    for (int y = row_first; y <= row_last; ++y) {
        EdgeSample lng = edge_at(top, bot, long_step, y);
        EdgeSample sht = y < mid.y ? edge_at(top, mid, upper_step, y) : edge_at(mid, bot, lower_step, y);
        // Sides are chosen by x on each row, so the winding of the vertices does not matter.
        const EdgeSample& left = lng.x < sht.x ? lng : sht;
        const EdgeSample& right = lng.x < sht.x ? sht : lng;
        // The right x is excluded, so edges at 10 and 14 draw pixels 10 to 13 and a neighbour
        // sharing the edge starts at 14. Only xs and xe are clipped; the samples keep the true
        // ends, so clipping does not shift colours or texels.
        int xs = std::max(left.x, col_first), xe = std::min(right.x - 1, col_last);
        if (xs > xe)
            continue;
        shade.span(tg, y, xs, xe, left, right);
    }
}

// Marks a row once, after its span, and only if some pixel was really stored.
inline void finish_row(const RasterTarget& tg, int y, bool stored)
{
    if (stored && sw_marks_rows(tg))
        gpu_vram_dirty_mark_row_impl(y);
}

struct FlatShade {
    uint16_t colour;
    PixelOps ops;

    // Nothing here depends on the target, but draw_passes calls begin on each kind of shader.
    void begin(const RasterTarget&) {}
    void span(const RasterTarget& tg, int y, int xs, int xe, const EdgeSample&, const EdgeSample&)
    {
        uint16_t* row = tg.pixels + static_cast<ptrdiff_t>(y) * tg.width;
        bool stored = false;
        // The |= evaluates sw_store for each pixel; a short-circuiting || would stop drawing after
        // the first successful store.
        for (int x = xs; x <= xe; ++x)
            stored |= sw_store(row + x, colour, ops.semi, ops);
        finish_row(tg, y, stored);
    }
};

struct GouraudShade {
    PixelOps ops;

    void begin(const RasterTarget&) {}

    // Works in whole channel steps and truncates the change towards zero: from 31 to 0 at t = 0.5
    // gives 31 - 15 = 16.
    static int edge_channel(const EdgeSample& e, int k)
    {
        int from = static_cast<int>(e.a->c[k]), to = static_cast<int>(e.b->c[k]);
        return from + static_cast<int>(static_cast<float>(to - from) * e.t);
    }

    void span(const RasterTarget& tg, int y, int xs, int xe, const EdgeSample& l, const EdgeSample& r)
    {
        int cl[3], dc[3];
        for (int k = 0; k < 3; ++k) {
            cl[k] = edge_channel(l, k);
            dc[k] = edge_channel(r, k) - cl[k];
        }
        // The unclipped width. walk_triangle passes on only spans with at least one pixel, so it
        // is not zero and d stays below it.
        int width = r.x - l.x;
        uint16_t* row = tg.pixels + static_cast<ptrdiff_t>(y) * tg.width;
        bool stored = false;
        for (int x = xs; x <= xe; ++x) {
            int d = x - l.x;
            // The change is multiplied before it is divided, to keep its fraction until the end. A
            // channel starting at 10 and rising by 10 over 4 pixels runs 10, 12, 15, 17.
            uint16_t c = pack555(clamp_channel(cl[0] + dc[0] * d / width), clamp_channel(cl[1] + dc[1] * d / width),
                                 clamp_channel(cl[2] + dc[2] * d / width));
            stored |= sw_store(row + x, c, ops.semi, ops);
        }
        finish_row(tg, y, stored);
    }
};

// Textured spans; Shaded modulates by the interpolated vertex colour instead of the fixed one.
template <bool Shaded>
struct TextureShade {
    TexShade tex;
    PixelOps ops;
    bool perspective;

    // The sampling offset depends on the target's scale, so begin has to run before each pass or
    // the previous target's offset would stay in use.
    void begin(const RasterTarget& tg) { tex.offset = sw_bilinear_offset(tg.scale); }

    // q, uq and vq are set only when perspective is on, and c only when Shaded. Otherwise they are
    // uninitialised and must not be read.
    struct Ends {
        float u, v, q, uq, vq, c[3];
    };

    Ends ends_at(const EdgeSample& e) const
    {
        Ends out;
        out.u = lerp_edge(e.a->u, e.b->u, e.t);
        out.v = lerp_edge(e.a->v, e.b->v, e.t);
        if (perspective) {
            out.q = lerp_edge(e.a->q, e.b->q, e.t);
            out.uq = lerp_edge(e.a->uq, e.b->uq, e.t);
            out.vq = lerp_edge(e.a->vq, e.b->vq, e.t);
        }
        if (Shaded)
            for (int k = 0; k < 3; ++k)
                out.c[k] = lerp_edge(e.a->c[k], e.b->c[k], e.t);
        return out;
    }

    // Interpolants of up to SPAN_CHUNK pixels, computed in a first loop the compiler can vectorise.
    static constexpr int SPAN_CHUNK = 64;
    static constexpr int BATCH_MIN = 16;
    struct Chunk {
        float a[SPAN_CHUNK];  // fraction of the unclipped span, (x - L) / W
        float u[SPAN_CHUNK], v[SPAN_CHUNK];
        // Filled by span for nearest sampling only; interpolate does not touch them.
        int iu[SPAN_CHUNK], iv[SPAN_CHUNK];
        uint16_t m[3][SPAN_CHUNK];  // 0-31: narrow so the modulation loop multiplies in 16 bits
    };

    // Fractions are measured from the unclipped left end, so neither clipping nor the split into
    // chunks changes a pixel's value. With left = 100, width = 8 and x0 = 102, the first fraction
    // is 0.25, and u running from 0 to 16 starts at 4.
    void interpolate(const Ends& el, const Ends& er, float left, float width, int x0, int n, Chunk& c) const
    {
        for (int i = 0; i < n; ++i)
            c.a[i] = (static_cast<float>(x0 + i) - left) / width;
        const float du = er.u - el.u, dv = er.v - el.v;
        for (int i = 0; i < n; ++i) {
            c.u[i] = el.u + du * c.a[i];
            c.v[i] = el.v + dv * c.a[i];
        }
        if (perspective) {
            const float dq = er.q - el.q, duq = er.uq - el.uq, dvq = er.vq - el.vq;
            for (int i = 0; i < n; ++i) {
                // u times q and v times q vary linearly across the screen, as does q, so dividing
                // them at each pixel recovers the perspective-correct coordinates.
                float q = el.q + dq * c.a[i];
                if (q > PERSPECTIVE_MIN_Q) {
                    c.u[i] = (el.uq + duq * c.a[i]) / q;
                    c.v[i] = (el.vq + dvq * c.a[i]) / q;
                }
            }
        }
        // Clamping comes before narrowing, as a slightly negative value would otherwise wrap to a
        // huge unsigned multiplier.
        if (Shaded)
            for (int k = 0; k < 3; ++k) {
                const float dc = er.c[k] - el.c[k];
                for (int i = 0; i < n; ++i)
                    c.m[k][i] = static_cast<uint16_t>(clamp_channel(static_cast<int>(el.c[k] + dc * c.a[i])));
            }
    }

    // Fetch, modulate and store n pixels from row + x0; Depth < 0 means bilinear sampling. Plain:
    // no blending and no mask check, so every opaque texel is a store.
    template <int Depth, bool Plain>
    bool shade_pixels(uint16_t* out, int n, const Chunk& c) const
    {
        bool stored = false;
        // Masked coordinates are never negative, so -1 forces a fetch for the first pixel.
        int last_u = -1, last_v = -1;  // neighbouring pixels often share a texel on scaled targets
        uint16_t texel = SW_TRANSPARENT;
        for (int i = 0; i < n; ++i) {
            if constexpr (Depth < 0) {
                texel = sw_fetch_bilinear(tex.sampler, c.u[i] + tex.offset, c.v[i] + tex.offset);
            } else if (c.iu[i] != last_u || c.iv[i] != last_v) {
                last_u = c.iu[i];
                last_v = c.iv[i];
                texel = tex.sampler.template fetch_depth<Depth>(last_u, last_v);
            }
            // Transparent texels leave the destination as it is and do not count as a store.
            if (texel == SW_TRANSPARENT)
                continue;
            uint16_t colour = Shaded ? sw_modulate(texel, c.m[0][i], c.m[1][i], c.m[2][i], tex.raw)
                                     : sw_modulate(texel, tex.mr, tex.mg, tex.mb, tex.raw);
            if constexpr (Plain) {
                out[i] = static_cast<uint16_t>(colour | ops.set_mask);
                stored = true;
            } else {
                // Blending needs both the primitive's semi flag and the texel's own mask bit, so
                // one textured triangle can mix blended and opaque pixels.
                stored |= sw_store(out + i, colour, ops.semi && (texel & PIXEL_MASK_BIT), ops);
            }
        }
        return stored;
    }

    template <int Depth>
    bool shade_pixels(uint16_t* out, int n, const Chunk& c) const
    {
        // Picks the variant once per run, which keeps the test out of the pixel loop.
        return ops.semi || ops.check_mask ? shade_pixels<Depth, false>(out, n, c) : shade_pixels<Depth, true>(out, n, c);
    }

    // The same n pixels in three passes (fetch, modulate, store) so the last two vectorise. Only
    // for nearest sampling where the stores cannot change a texel or CLUT entry the span reads.
    template <int Depth>
    bool shade_batched(uint16_t* out, int n, const Chunk& c) const
    {
        // The arrays hold one chunk, so n must not exceed SPAN_CHUNK.
        uint16_t texel[SPAN_CHUNK], colour[SPAN_CHUNK];
        int last_u = -1, last_v = -1;
        uint16_t t = SW_TRANSPARENT;
        // All texels are read before the first store. If a store could alter a later texel, the
        // result would differ from shade_pixels, which is why span asks may_read_back first.
        for (int i = 0; i < n; ++i) {
            if (c.iu[i] != last_u || c.iv[i] != last_v) {
                last_u = c.iu[i];
                last_v = c.iv[i];
                t = tex.sampler.template fetch_depth<Depth>(last_u, last_v);
            }
            texel[i] = t;
        }
        if (tex.raw) {
            for (int i = 0; i < n; ++i)
                colour[i] = static_cast<uint16_t>(texel[i] & SW_COLOUR_BITS);
        } else if (Shaded) {
            // Transparent texels are modulated too, which avoids a branch here; the store pass
            // drops the result.
            for (int i = 0; i < n; ++i)
                colour[i] = sw_modulate_arith(texel[i], c.m[0][i], c.m[1][i], c.m[2][i]);
        } else {
            const uint16_t mr = static_cast<uint16_t>(tex.mr), mg = static_cast<uint16_t>(tex.mg),
                           mb = static_cast<uint16_t>(tex.mb);
            for (int i = 0; i < n; ++i)
                colour[i] = sw_modulate_arith(texel[i], mr, mg, mb);
        }
        if (!ops.semi && !ops.check_mask) {
            const uint16_t set_mask = ops.set_mask;
            // Collects the bits of all texels, so a nonzero result means at least one was drawn.
            // This relies on SW_TRANSPARENT being zero.
            uint16_t any = 0;
            for (int i = 0; i < n; ++i) {
                any |= texel[i];
                // Each pixel is written, transparent ones with their old value, so that the loop
                // has no conditional store.
                out[i] = texel[i] == SW_TRANSPARENT ? out[i] : static_cast<uint16_t>(colour[i] | set_mask);
            }
            return any != 0;
        }
        bool stored = false;
        for (int i = 0; i < n; ++i)
            if (texel[i] != SW_TRANSPARENT)
                stored |= sw_store(out + i, colour[i], ops.semi && (texel[i] & PIXEL_MASK_BIT), ops);
        return stored;
    }

    // Whether stores to columns [x0, x0 + n) of VRAM row y could change what the span samples:
    // the texture page's rows and columns, or the CLUT.
    bool may_read_back(const RasterTarget& tg, int y, int x0, int n) const
    {
        // The sampler reads native VRAM, so stores into a different buffer cannot change its
        // texels.
        if (tg.pixels != tex.sampler.vram)
            return false;
        const TexSampler& s = tex.sampler;
        // Page width in 16-bit VRAM pixels: 256 texels take 64 columns at four per pixel, 128 at
        // two per pixel and 256 at one.
        const int page_cols = s.depth == TEX_DEPTH_4BIT ? 64 : (s.depth == TEX_DEPTH_8BIT ? 128 : 256);
        // The masked difference is the distance down from the page's top, wrapping at the bottom
        // of VRAM. For a page at row 256, row 300 is at distance 44 and therefore inside.
        if (((y - s.page_y) & VRAM_Y_MASK) < 256 && sw_columns_overlap(x0, n, s.page_x, page_cols))
            return true;
        // 15-bit texels use no CLUT. For the other depths the sampler holds the CLUT row as a
        // pointer, so rows are compared by address.
        if (s.depth == TEX_DEPTH_15BIT || tex.sampler.vram + (y & VRAM_Y_MASK) * VRAM_WIDTH != s.clut_row)
            return false;
        // A 4-bit texture can reach 16 CLUT entries and an 8-bit one 256, starting at clut_x.
        return sw_columns_overlap(x0, n, s.clut_x & VRAM_X_MASK, s.depth == TEX_DEPTH_4BIT ? 16 : 256);
    }

    void span(const RasterTarget& tg, int y, int xs, int xe, const EdgeSample& l, const EdgeSample& r)
    {
        Ends el = ends_at(l), er = ends_at(r);
        // At least 1, as interpolate divides by it.
        const float width = static_cast<float>(std::max(r.x - l.x, 1));
        const float left = static_cast<float>(l.x);
        uint16_t* row = tg.pixels + static_cast<ptrdiff_t>(y) * tg.width;
        bool stored = false;
        Chunk c;
        // A span of 150 pixels is handled as 64, 64 and 22. Each chunk is checked for read-back on
        // its own columns, so one row can mix batched and single-pixel drawing.
        for (int x0 = xs; x0 <= xe; x0 += SPAN_CHUNK) {
            const int n = std::min(SPAN_CHUNK, xe - x0 + 1);
            interpolate(el, er, left, width, x0, n, c);
            // Bilinear sampling needs the fractions of u and v, so it skips the integer
            // coordinates below.
            if (tex.bilinear) {
                stored |= shade_pixels<-1>(row + x0, n, c);
                continue;
            }
            // Nearest sampling truncates towards zero and keeps the low 8 bits.
            for (int i = 0; i < n; ++i) {
                c.iu[i] = static_cast<int>(c.u[i]) & SW_UV_MASK;
                c.iv[i] = static_cast<int>(c.v[i]) & SW_UV_MASK;
            }
            // Short runs gain nothing from the separate passes.
            const bool batched = n >= BATCH_MIN && !may_read_back(tg, y, x0, n);
            // Choosing the depth here makes it a compile-time constant inside the pixel loops.
            switch (tex.sampler.depth) {
            case TEX_DEPTH_4BIT:
                stored |= batched ? shade_batched<TEX_DEPTH_4BIT>(row + x0, n, c)
                                  : shade_pixels<TEX_DEPTH_4BIT>(row + x0, n, c);
                break;
            case TEX_DEPTH_8BIT:
                stored |= batched ? shade_batched<TEX_DEPTH_8BIT>(row + x0, n, c)
                                  : shade_pixels<TEX_DEPTH_8BIT>(row + x0, n, c);
                break;
            default:
                stored |= batched ? shade_batched<TEX_DEPTH_15BIT>(row + x0, n, c)
                                  : shade_pixels<TEX_DEPTH_15BIT>(row + x0, n, c);
                break;
            }
        }
        finish_row(tg, y, stored);
    }
};

// s x p / 65536 rounded half away from zero.
int scale_precise(int s, int p)
{
    // The product is formed in 64 bits, and negative values are negated before the shift because a
    // plain shift rounds downwards. For s = 1, p = 98304 (1.5) gives 2 and -98304 gives -2.
    int64_t v = int64_t{s} * p;
    return v >= 0 ? static_cast<int>((v + PRECISE_HALF) >> PRECISE_FRACTION_BITS)
                  : -static_cast<int>((-v + PRECISE_HALF) >> PRECISE_FRACTION_BITS);
}

// Wide-pass x of vertex i: stretched as backdrop, shifted into the surface, or from precise vertices.
int wide_x(int s, int x, int i, bool stretch, float factor, float centre)
{
    int d = sw_wide_shift();
    // Precise vertices win over stretching: their x is scaled and shifted only. The shift is in
    // native pixels, hence s * d.
    if (g_sw.precise_valid)
        return s * d + scale_precise(s, g_sw.precise_x16[i]);
    if (stretch)
        return s * (d + sw_wide_stretch_x(x, factor, centre));
    // At scale 2 with a shift of 40, x = 10 lands on column 100.
    return s * (x + d);
}

// Native pass, then the high-resolution pass from scaled (or precise) vertices, then the wide pass.
template <class Shade>
void draw_passes(TriVertex (&v)[3], Shade& shade)
{
    RasterTarget tg = sw_native_target();
    shade.begin(tg);
    walk_triangle(tg, v, shade);
    // Later passes overwrite the vertices, so each must start again from these native copies
    // rather than from the previous pass's scaled values.
    const int native_x[3] = {v[0].x, v[1].x, v[2].x}, native_y[3] = {v[0].y, v[1].y, v[2].y};
    // Precise coordinates keep the fraction that native ones lose: at scale 4, 2.25 becomes 9,
    // while the native 2 becomes 8.
    auto scaled = [&](int s, int coord, const int* native, const int* precise) {
        return g_sw.precise_valid ? scale_precise(s, precise[coord]) : s * native[coord];
    };
    if (sw_hires_target(&tg)) {
        int s = tg.scale;
        for (int i = 0; i < 3; ++i) {
            v[i].x = scaled(s, i, native_x, g_sw.precise_x16);
            v[i].y = scaled(s, i, native_y, g_sw.precise_y16);
        }
        shade.begin(tg);
        walk_triangle(tg, v, shade);
    }
    // Tested separately from the high-resolution target, so the wide pass can run without that
    // one.
    if (!sw_wide_target(&tg))
        return;
    float factor = 1.0f, centre = 0.0f;
    bool stretch = sw_wide_stretch(&factor, &centre);
    int s = tg.scale;
    for (int i = 0; i < 3; ++i) {
        v[i].x = wide_x(s, native_x[i], i, stretch, factor, centre);
        // Only x is shifted or stretched for the wide surface; y is the same as in a
        // high-resolution pass of equal scale.
        v[i].y = scaled(s, i, native_y, g_sw.precise_y16);
    }
    shade.begin(tg);
    walk_triangle(tg, v, shade);
}

// Precise positions and perspective weights belong to a single triangle. The draw functions clear
// them on every way out, including skipped triangles, so they cannot be applied to the next one.
void disarm_one_shot_data()
{
    g_sw.precise_valid = 0;
    g_sw.perspective_valid = 0;
}

// Value-initialisation zeroes the texture, colour and perspective members that some kinds of
// triangle do not set.
TriVertex position(int x, int y)
{
    TriVertex v{};
    v.x = x;
    v.y = y;
    return v;
}

void set_channels(TriVertex* v, int r, int g, int b)
{
    v->c[0] = static_cast<float>(r);
    v->c[1] = static_cast<float>(g);
    v->c[2] = static_cast<float>(b);
}

// Compares cross products in 64 bits to avoid overflow. It is also true when two vertices
// coincide.
bool collinear(const TriVertex (&v)[3])
{
    int64_t lhs = (int64_t{v[1].x} - v[0].x) * (int64_t{v[2].y} - v[0].y);
    int64_t rhs = (int64_t{v[2].x} - v[0].x) * (int64_t{v[1].y} - v[0].y);
    return lhs == rhs;
}

// Axis-aligned texture gradients lose their far texel so the undrawn edge is never sampled.
void trim_axis_gradient(const TriVertex (&v)[3], float TriVertex::*coord, int sign_a, int* lo, int* hi)
{
    // gx and gy are the coordinate's change per pixel in x and in y, each multiplied by the signed
    // double area. The caller's sign_a removes the effect of winding.
    int c0 = static_cast<int>(v[0].*coord), c1 = static_cast<int>(v[1].*coord), c2 = static_cast<int>(v[2].*coord);
    int gx = c0 * (v[1].y - v[2].y) + c1 * (v[2].y - v[0].y) + c2 * (v[0].y - v[1].y);
    int gy = c0 * (v[2].x - v[1].x) + c1 * (v[0].x - v[2].x) + c2 * (v[1].x - v[0].x);
    // Nonzero only if the coordinate varies along exactly one screen axis; a slanted mapping
    // leaves the limits alone.
    int g = gx == 0 ? gy : (gy == 0 ? gx : 0);
    // A single-texel range is kept, since trimming it would put lo above hi.
    if (*lo >= *hi)
        return;
    // For vertices (0,0), (16,0), (0,16) with u = 0, 16, 0, gx is 256 and gy is 0, so the upper
    // limit drops from 16 to 15. Mirrored, with u = 16, 0, 16, the far end is the low one and lo
    // rises from 0 to 1.
    if (g * sign_a > 0)
        --*hi;
    else if (g * sign_a < 0)
        ++*lo;
}

void store_triangle_uv_limits(const TriVertex (&v)[3])
{
    int area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
    int sign_a = (area > 0) - (area < 0);
    int u[3] = {static_cast<int>(v[0].u), static_cast<int>(v[1].u), static_cast<int>(v[2].u)};
    int w[3] = {static_cast<int>(v[0].v), static_cast<int>(v[1].v), static_cast<int>(v[2].v)};
    int u_lo = std::min({u[0], u[1], u[2]}), u_hi = std::max({u[0], u[1], u[2]});
    int v_lo = std::min({w[0], w[1], w[2]}), v_hi = std::max({w[0], w[1], w[2]});
    trim_axis_gradient(v, &TriVertex::u, sign_a, &u_lo, &u_hi);
    trim_axis_gradient(v, &TriVertex::v, sign_a, &v_lo, &v_hi);
    sw_store_uv_limits(u_lo, u_hi, v_lo, v_hi);
}

template <bool Shaded>
void draw_textured(TriVertex (&v)[3], uint16_t clut_x, uint16_t clut_y, uint16_t texpage, int raw)
{
    // A triangle without area is dropped before any pass, but its one-shot data must still be
    // cleared.
    if (collinear(v)) {
        disarm_one_shot_data();
        return;
    }
    // Has to run before draw_passes, while v still holds native positions.
    if (g_sw.texture_filter)
        store_triangle_uv_limits(v);
    TextureShade<Shaded> shade;
    // The 0.0f offset is only an initial value; begin replaces it for each target.
    shade.tex = TexShade{sw_make_sampler(texpage, clut_x, clut_y), g_sw.texture_filter != 0, 0.0f, raw != 0,
                         g_sw.mod_r, g_sw.mod_g, g_sw.mod_b};
    shade.ops = sw_pixel_ops();
    shade.perspective = g_sw.perspective_valid != 0;
    // The weights are copied even when perspective is off, in which case nothing reads them.
    for (int i = 0; i < 3; ++i) {
        v[i].q = g_sw.perspective_q[i];
        v[i].uq = v[i].u * v[i].q;
        v[i].vq = v[i].v * v[i].q;
    }
    draw_passes(v, shade);
    disarm_one_shot_data();
}

TriVertex textured_vertex(int x, int y, int u, int v)
{
    TriVertex out = position(x, y);
    out.u = static_cast<float>(u);
    out.v = static_cast<float>(v);
    return out;
}

} // namespace

void sw_draw_flat_triangle(int x0, int y0, int x1, int y1, int x2, int y2, uint16_t colour)
{
    TriVertex v[3] = {position(x0, y0), position(x1, y1), position(x2, y2)};
    FlatShade shade{colour, sw_pixel_ops()};
    draw_passes(v, shade);
    disarm_one_shot_data();
}

void sw_draw_gouraud_triangle(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1, int x2, int y2,
                              uint16_t c2)
{
    TriVertex v[3] = {position(x0, y0), position(x1, y1), position(x2, y2)};
    const uint16_t cs[3] = {c0, c1, c2};
    // 16-bit colours already carry 5-bit channels, so no scaling is needed here.
    for (int i = 0; i < 3; ++i)
        set_channels(&v[i], ch_r(cs[i]), ch_g(cs[i]), ch_b(cs[i]));
    GouraudShade shade{sw_pixel_ops()};
    draw_passes(v, shade);
    disarm_one_shot_data();
}

void sw_draw_textured_triangle(int x0, int y0, int u0, int v0, int x1, int y1, int u1, int v1, int x2, int y2,
                               int u2, int v2, uint16_t clut_x, uint16_t clut_y, uint16_t texpage)
{
    TriVertex v[3] = {textured_vertex(x0, y0, u0, v0), textured_vertex(x1, y1, u1, v1),
                      textured_vertex(x2, y2, u2, v2)};
    // The unshaded form takes its modulation colour and raw flag from g_sw; the shaded one
    // receives both through its arguments.
    draw_textured<false>(v, clut_x, clut_y, texpage, g_sw.raw_texture);
}

void sw_draw_shaded_textured_triangle(int x0, int y0, int u0, int v0, uint32_t c0, int x1, int y1, int u1, int v1,
                                      uint32_t c1, int x2, int y2, int u2, int v2, uint32_t c2, uint16_t clut_x,
                                      uint16_t clut_y, uint16_t texpage, int raw)
{
    TriVertex v[3] = {textured_vertex(x0, y0, u0, v0), textured_vertex(x1, y1, u1, v1),
                      textured_vertex(x2, y2, u2, v2)};
    const uint32_t cs[3] = {c0, c1, c2};
    // Red is in the low byte, then green, then blue. Each byte loses its low three bits, so 255
    // becomes 31 and 128 becomes 16.
    for (int i = 0; i < 3; ++i)
        set_channels(&v[i], (cs[i] >> COLOUR_BYTE_SHIFT) & SW_CHANNEL_MAX, (cs[i] >> (8 + COLOUR_BYTE_SHIFT)) & SW_CHANNEL_MAX,
                     (cs[i] >> (16 + COLOUR_BYTE_SHIFT)) & SW_CHANNEL_MAX);
    draw_textured<true>(v, clut_x, clut_y, texpage, raw);
}
