// Software rasteriser: flat, textured and scaled (or mirrored) textured rectangles.
#include "gpu/sw_internal.h"

#include <algorithm>
#include <cstdint>

namespace {

// Inclusive column range of [x, x + w) inside the target's clip; empty when first > last.
struct ColumnRange {
    int first, last;
};

ColumnRange clip_columns(const RasterTarget& t, int x, int w)
{
    // x = -5 with w = 10 and a clip starting at 0 gives columns 0 to 4. A width of zero or less
    // puts last below first, so callers need only the one emptiness test.
    return ColumnRange{std::max({x, t.clip_x1, 0}), std::min({t.clip_x2, x + w - 1, t.width - 1})};
}

bool row_visible(const RasterTarget& t, int y)
{
    return y >= t.clip_y1 && y <= t.clip_y2 && y >= 0 && y < t.height;
}

uint16_t* target_row(const RasterTarget& t, int y) { return t.pixels + static_cast<ptrdiff_t>(y) * t.width; }

void mark_if_stored(const RasterTarget& t, int y, bool stored)
{
    // A row is reported only when at least one pixel was really written, so fully transparent or
    // masked-out rows stay unmarked.
    if (stored && sw_marks_rows(t))
        gpu_vram_dirty_mark_row_impl(y);
}

// Modulation by 16 leaves every channel as it is, the same as raw texels.
bool neutral_modulation()
{
    return g_sw.mod_r == SW_NEUTRAL_MODULATION && g_sw.mod_g == SW_NEUTRAL_MODULATION &&
           g_sw.mod_b == SW_NEUTRAL_MODULATION;
}

TexShade rect_texture(uint16_t clut_x, uint16_t clut_y, uint16_t texpage, int scale)
{
    // Built once per rectangle from the current drawing state. The raw flag is also set for
    // neutral factors, so both cases take the same route through sw_modulate.
    return TexShade{sw_make_sampler(texpage, clut_x, clut_y),
                    g_sw.texture_filter != 0,
                    sw_bilinear_offset(scale),
                    g_sw.raw_texture != 0 || neutral_modulation(),
                    g_sw.mod_r,
                    g_sw.mod_g,
                    g_sw.mod_b};
}

inline bool shade_texel(const TexShade& tex, uint16_t texel, uint16_t* dst, const PixelOps& ops)
{
    uint16_t c = sw_modulate(texel, tex.mr, tex.mg, tex.mb, tex.raw);
    // Blending is decided by the mask bit of the texel as fetched, not by the modulated colour.
    return sw_store(dst, c, ops.semi && (texel & PIXEL_MASK_BIT), ops);
}

// Bilinear clamp of a sprite axis running from a to b; the far end loses its texel.
void sprite_axis_limits(int a, int b, bool forward, bool backward, int* lo, int* hi)
{
    *lo = std::min(a, b);
    *hi = std::max(a, b);
    // Both ends on one texel: moving either limit would leave lo above hi, which the later clamp
    // can't take.
    if (*lo == *hi)
        return;
    // Running from 0 to 16 gives limits 0-15; mirrored from 16 to 0 it gives 1-16, because the end
    // that is never reached is then the low one.
    if (forward)
        --*hi;
    else if (backward)
        ++*lo;
}

// One row of an opaque textured rectangle without a mask check, from texel u = tu with `run`
// target columns of its first texel already to the left.
struct OpaqueRow {
    // Start of the target row; first and last are absolute columns into it, not offsets from the
    // rectangle's left edge.
    uint16_t* p;
    int first, last, scale, tu, run, tv;
    uint16_t set_mask;
};

// Texels kept for one row of a scaled target: a high-resolution VRAM row at scale 2 with a partial
// run at each end and the fetch after the last run; wider rows fetch as they go.
constexpr int MAX_ROW_TEXELS = VRAM_WIDTH * SW_MAX_SCALE / 2 + 3;

// Rounds the runs up and adds one for the fetch after the last run. Columns 0-7 at scale 4 with
// run = 1 split into runs of 3, 4 and 1, and the result is (7 + 1 + 4) / 4 + 1 = 4.
int row_texel_count(const OpaqueRow& r) { return (r.last - r.first + r.run + r.scale) / r.scale + 1; }

void fetch_texel_row(const TexShade& tex, const OpaqueRow& r, uint16_t* out)
{
    const int n = row_texel_count(r);
    for (int j = 0; j < n; ++j)
        out[j] = tex.sampler.fetch((r.tu + j) & SW_UV_MASK, r.tv);
}

// Whole runs of one texel are plain stores; texels are fetched in column order between stores,
// or taken from `fetched` (the row's texels from tu on) when given.
template <int Depth>
bool opaque_runs(const TexShade& tex, const OpaqueRow& r, const uint16_t* fetched)
{
    // Cached route: no texture reads here, so the depth parameter plays no part and j simply
    // counts the runs.
    if (fetched) {
        bool stored = false;
        int j = 0;
        for (int c = r.first, run = r.run; c <= r.last; ++j) {
            // The first run is shortened by the columns clipped off at the left, and the last one
            // is cut at r.last so the fill can't pass the clip.
            int len = std::min(r.scale - run, r.last - c + 1);
            if (fetched[j] != SW_TRANSPARENT) {
                uint16_t colour = sw_modulate(fetched[j], tex.mr, tex.mg, tex.mb, tex.raw);
                std::fill_n(r.p + c, len, static_cast<uint16_t>(colour | r.set_mask));
                stored = true;
            }
            c += len;
            // Only the first texel can be partly used up; every later run starts whole.
            run = 0;
        }
        return stored;
    }
    bool stored = false;
    int tu = r.tu;
    // The texel for the next run is read only after the current run is stored. When the target is
    // VRAM itself, a draw over its own texture therefore sees earlier columns' results, in the
    // same order as the per-pixel loop in raster_textured_rect.
    uint16_t texel = tex.sampler.fetch_depth<Depth>(tu & SW_UV_MASK, r.tv);
    // At scale 1 each texel is one column and run is 0, so the run arithmetic and the fill are
    // skipped.
    if (r.scale == 1) {
        for (int c = r.first; c <= r.last; ++c) {
            if (texel != SW_TRANSPARENT) {
                r.p[c] = static_cast<uint16_t>(sw_modulate(texel, tex.mr, tex.mg, tex.mb, tex.raw) | r.set_mask);
                stored = true;
            }
            texel = tex.sampler.fetch_depth<Depth>(++tu & SW_UV_MASK, r.tv);
        }
        return stored;
    }
    for (int c = r.first, run = r.run; c <= r.last;) {
        int len = std::min(r.scale - run, r.last - c + 1);
        if (texel != SW_TRANSPARENT) {
            uint16_t colour = sw_modulate(texel, tex.mr, tex.mg, tex.mb, tex.raw);
            std::fill_n(r.p + c, len, static_cast<uint16_t>(colour | r.set_mask));
            stored = true;
        }
        c += len;
        run = 0;
        texel = tex.sampler.fetch_depth<Depth>(++tu & SW_UV_MASK, r.tv);
    }
    return stored;
}

// Texture columns u0 + du * j / w (rounded toward zero) for j = j0, j0 + 1, ...: the quotient
// and remainder of |du| * j by w (w > 0), moved on one column at a time.
struct ScaledColumns {
    // Members are initialised in this order, and step_q, step_r, q and r are computed from a, so a
    // must stay ahead of them.
    int64_t du, a, step_q, step_r, w, q, r;
    ScaledColumns(int64_t du_, int w_, int64_t j0)
        : du(du_), a(du_ < 0 ? -du_ : du_), step_q(a / w_), step_r(a % w_), w(w_), q(a * j0 / w_), r(a * j0 % w_)
    {
    }
    // The sign is put back only here, which gives rounding toward zero for mirrored axes too. With
    // du = -5 and w = 3 the offsets are 0, -1, -3.
    int64_t offset() const { return du < 0 ? -q : q; }
    void next()
    {
        q += step_q;
        r += step_r;
        // One subtraction is enough: r and step_r are both below w, so their sum is below 2 * w.
        // For |du| = 5 and w = 3 the remainder goes 0, 2, then 4, which becomes 1 with an extra
        // carry into q.
        if (r >= w) {
            r -= w;
            ++q;
        }
    }
};

// One row of a scaled rectangle, nearest texels, opaque stores without a mask check.
template <int Depth>
bool scaled_opaque_row(const TexShade& tex, uint16_t* p, int first, int last, int u0, ScaledColumns cols, int tv,
                       uint16_t set_mask)
{
    bool stored = false;
    for (int c = first; c <= last; ++c, cols.next()) {
        // The mask is applied to the sum of start and offset, so columns running past either page
        // edge, including negative ones, wrap round.
        const uint16_t texel = tex.sampler.fetch_depth<Depth>(static_cast<int>(u0 + cols.offset()) & SW_UV_MASK, tv);
        if (texel != SW_TRANSPARENT) {
            p[c] = static_cast<uint16_t>(sw_modulate(texel, tex.mr, tex.mg, tex.mb, tex.raw) | set_mask);
            stored = true;
        }
    }
    return stored;
}

} // namespace

void raster_flat_rect(const RasterTarget& t, int x, int y, int w, int h, uint16_t colour)
{
    ColumnRange cols = clip_columns(t, x, w);
    // Leaving here also covers w <= 0, and keeps the fill length below positive.
    if (cols.first > cols.last)
        return;
    PixelOps ops = sw_pixel_ops();
    for (int i = 0; i < h; ++i) {
        int row = y + i;
        // Skipped rather than ended, since rows above the clip come before visible ones.
        if (!row_visible(t, row))
            continue;
        uint16_t* p = target_row(t, row);
        bool stored = false;
        // Without blending or a mask check the old pixel doesn't matter, so the row can be filled
        // outright; otherwise sw_store handles each pixel and reports whether it wrote.
        if (!ops.semi && !ops.check_mask) {
            std::fill_n(p + cols.first, cols.last - cols.first + 1, static_cast<uint16_t>(colour | ops.set_mask));
            stored = true;
        } else {
            for (int c = cols.first; c <= cols.last; ++c)
                stored |= sw_store(p + c, colour, ops.semi, ops);
        }
        mark_if_stored(t, row, stored);
    }
}

void raster_textured_rect(const RasterTarget& t, int x, int y, int w, int h, int u, int v, uint16_t clut_x,
                          uint16_t clut_y, uint16_t texpage)
{
    if (h <= 0)
        return;
    ColumnRange cols = clip_columns(t, x, w);
    if (cols.first > cols.last)
        return;
    TexShade tex = rect_texture(clut_x, clut_y, texpage, t.scale);
    PixelOps ops = sw_pixel_ops();
    const int s = t.scale;
    // Target columns cut off at the left, never negative because cols.first is at least x. They
    // still use up texture, so sampling starts further in.
    const int k0 = cols.first - x;
    uint16_t fetched[MAX_ROW_TEXELS];
    // No masked texture row is negative, so -1 forces a fetch on the first row that uses the
    // cache.
    int fetched_tv = -1;
    for (int i = 0; i < h; ++i) {
        int row = y + i;
        if (!row_visible(t, row))
            continue;
        uint16_t* p = target_row(t, row);
        bool stored = false;
        if (tex.bilinear) {
            for (int c = cols.first; c <= cols.last; ++c) {
                uint16_t texel;
                // Positions are fractional texels: at scale 2 the fourth column (c - x = 3)
                // samples at u + 1.5.
                if (tex.sample_float(static_cast<float>(c - x) / s + u, static_cast<float>(i) / s + v, &texel))
                    stored |= shade_texel(tex, texel, p + c, ops);
            }
        } else {
            // Each texel covers s target columns: fetch it once per run.
            const int tv = (v + i / s) & SW_UV_MASK;
            // With 6 columns clipped off at scale 4, drawing starts at texel u + 1 with 2 of its 4
            // columns already used.
            int tu = u + k0 / s, run = k0 % s;
            uint16_t texel = tex.sampler.fetch(tu & SW_UV_MASK, tv);
            uint16_t colour = sw_modulate(texel, tex.mr, tex.mg, tex.mb, tex.raw);
            if (!ops.check_mask && !ops.semi) {
                OpaqueRow r{p, cols.first, cols.last, s, tu, run, tv, ops.set_mask};
                // The target rows of one texture row read the same texels; off VRAM nothing drawn
                // here can change them, so they are fetched once.
                const bool reuse = s > 1 && t.pixels != tex.sampler.vram && row_texel_count(r) <= MAX_ROW_TEXELS;
                // Successive target rows share tv until i / s moves on, so at scale 4 one fetched
                // row serves up to four target rows.
                if (reuse && tv != fetched_tv) {
                    fetch_texel_row(tex, r, fetched);
                    fetched_tv = tv;
                }
                // The depth is picked once per row, which leaves the inner loops free of that
                // branch. Any value other than 4-bit and 8-bit is read as 15-bit.
                switch (tex.sampler.depth) {
                case TEX_DEPTH_4BIT:
                    stored = opaque_runs<TEX_DEPTH_4BIT>(tex, r, reuse ? fetched : nullptr);
                    break;
                case TEX_DEPTH_8BIT:
                    stored = opaque_runs<TEX_DEPTH_8BIT>(tex, r, reuse ? fetched : nullptr);
                    break;
                default:
                    stored = opaque_runs<TEX_DEPTH_15BIT>(tex, r, reuse ? fetched : nullptr);
                    break;
                }
                mark_if_stored(t, row, stored);
                continue;
            }
            for (int c = cols.first; c <= cols.last; ++c) {
                // Transparency and blending are judged on the fetched texel; the modulated colour
                // is only what gets stored.
                if (texel != SW_TRANSPARENT)
                    stored |= sw_store(p + c, colour, ops.semi && (texel & PIXEL_MASK_BIT), ops);
                // A run has ended: fetch and modulate once for the next s columns. This comes
                // after the store, so a texture overlapping the target is read in drawing order.
                if (++run == s) {
                    run = 0;
                    texel = tex.sampler.fetch(++tu & SW_UV_MASK, tv);
                    colour = sw_modulate(texel, tex.mr, tex.mg, tex.mb, tex.raw);
                }
            }
        }
        mark_if_stored(t, row, stored);
    }
}

void raster_textured_rect_scaled(const RasterTarget& t, int x, int y, int w, int h, int u0, int v0, int u1, int v1,
                                 uint16_t clut_x, uint16_t clut_y, uint16_t texpage)
{
    ColumnRange cols = clip_columns(t, x, w);
    if (cols.first > cols.last)
        return;
    TexShade tex = rect_texture(clut_x, clut_y, texpage, t.scale);
    PixelOps ops = sw_pixel_ops();
    // Widened before subtracting, so the products with row and column indices are formed in 64
    // bits. Either difference may be negative, which mirrors that axis.
    const int64_t du = int64_t{u1} - u0, dv = int64_t{v1} - v0;
    for (int i = 0; i < h; ++i) {
        int row = y + i;
        if (!row_visible(t, row))
            continue;
        uint16_t* p = target_row(t, row);
        bool stored = false;
        // Nearest sampling uses the whole row and bilinear the fractional one: from 0 to 16 over
        // 64 rows, row 10 gives tv = 2 and fv = 2.5. The loop runs only for h > 0, so the division
        // is defined.
        int tv = static_cast<int>(v0 + dv * i / h);
        float fv = static_cast<float>(dv) * i / h + v0;
        if (!tex.bilinear && w > 0) {
            // Started afresh on each row at the first visible column, so clipping on the left
            // doesn't shift the texture. With du = 16, w = 64 and 6 columns clipped it starts at
            // quotient 1, remainder 32.
            ScaledColumns u(du, w, cols.first - x);
            if (!ops.semi && !ops.check_mask) {
                // scaled_opaque_row hands the row straight to the fetch, so it has to be wrapped
                // beforehand.
                const int v = tv & SW_UV_MASK;
                switch (tex.sampler.depth) {
                case TEX_DEPTH_4BIT:
                    stored = scaled_opaque_row<TEX_DEPTH_4BIT>(tex, p, cols.first, cols.last, u0, u, v, ops.set_mask);
                    break;
                case TEX_DEPTH_8BIT:
                    stored = scaled_opaque_row<TEX_DEPTH_8BIT>(tex, p, cols.first, cols.last, u0, u, v, ops.set_mask);
                    break;
                default:
                    stored = scaled_opaque_row<TEX_DEPTH_15BIT>(tex, p, cols.first, cols.last, u0, u, v, ops.set_mask);
                    break;
                }
            } else {
                for (int c = cols.first; c <= cols.last; ++c, u.next()) {
                    uint16_t texel;
                    if (tex.sample_nearest(static_cast<int>(u0 + u.offset()), tv, &texel))
                        stored |= shade_texel(tex, texel, p + c, ops);
                }
            }
            mark_if_stored(t, row, stored);
            continue;
        }
        // Bilinear columns need the fraction that ScaledColumns drops, so each position is worked
        // out from the column index.
        for (int c = cols.first; c <= cols.last; ++c) {
            int j = c - x;
            uint16_t texel;
            bool opaque = tex.bilinear ? tex.sample_float(static_cast<float>(du) * j / w + u0, fv, &texel)
                                       : tex.sample_nearest(static_cast<int>(u0 + du * j / w), tv, &texel);
            if (opaque)
                stored |= shade_texel(tex, texel, p + c, ops);
        }
        mark_if_stored(t, row, stored);
    }
}

namespace {

// Where a rectangle lands on the wide surface: shifted, or stretched when it belongs to the backdrop.
struct WidePlacement {
    int x, y, w, h;
    bool stretched;
};

WidePlacement wide_placement(int s, int x, int y, int w, int h)
{
    float factor = 1.0f, centre = 0.0f;
    // In native pixels, hence added before the multiplication by s.
    int d = sw_wide_shift();
    if (sw_wide_stretch(&factor, &centre)) {
        // Both edges are mapped and the width taken as their difference, so two backdrop
        // rectangles that share an edge still meet after stretching, with no gap or overlap from
        // rounding.
        int a = sw_wide_stretch_x(x, factor, centre), b = sw_wide_stretch_x(x + w, factor, centre);
        return WidePlacement{s * (d + a), s * y, s * (b - a), s * h, true};
    }
    return WidePlacement{s * (x + d), s * y, s * w, s * h, false};
}

// A flat rectangle covering the framebuffer's whole display width.
bool covers_framebuffer(int x, int w)
{
    // Display width left once the margin on both sides is taken off: a wide width of 400 with an
    // offset of 40 gives 320. A result of zero or less never counts as covered.
    int n = g_wide_w - 2 * g_wide_off;
    return x <= g_wide_cur_base && n > 0 && x + w - g_wide_cur_base >= n;
}

} // namespace

void sw_draw_flat_rect(int x, int y, int w, int h, uint16_t colour)
{
    if (h <= 0)
        return;
    raster_flat_rect(sw_native_target(), x, y, w, h, colour);
    RasterTarget hr;
    // Position and size are scaled together, so the rectangle covers exactly the s x s blocks of
    // its native pixels.
    if (sw_hires_target(&hr))
        raster_flat_rect(hr, hr.scale * x, hr.scale * y, hr.scale * w, hr.scale * h, colour);
    RasterTarget wt;
    if (!sw_wide_target(&wt))
        return;
    int s = wt.scale;
    // A full-width fill is widened to the whole surface, so the side margins get the colour as
    // well; shift and stretch are bypassed.
    if (covers_framebuffer(x, w)) {
        raster_flat_rect(wt, 0, s * y, s * g_wide_w, s * h, colour);
        return;
    }
    WidePlacement p = wide_placement(s, x, y, w, h);
    raster_flat_rect(wt, p.x, p.y, p.w, p.h, colour);
}

void sw_draw_textured_rect(int x, int y, int w, int h, int u, int v, uint16_t clut_x, uint16_t clut_y,
                           uint16_t texpage)
{
    // Must come before the drawing calls: sw_fetch_bilinear reads these limits from g_sw for every
    // sample. They are derived from the unscaled rectangle and serve all the targets.
    if (g_sw.texture_filter) {
        int u_lo, u_hi, v_lo, v_hi;
        sprite_axis_limits(u, u + w, w > 0, w < 0, &u_lo, &u_hi);
        sprite_axis_limits(v, v + h, h > 0, h < 0, &v_lo, &v_hi);
        sw_store_uv_limits(u_lo, u_hi, v_lo, v_hi);
    }
    raster_textured_rect(sw_native_target(), x, y, w, h, u, v, clut_x, clut_y, texpage);
    RasterTarget hr;
    if (sw_hires_target(&hr)) {
        int s = hr.scale;
        // u and v stay unscaled, because raster_textured_rect divides target columns and rows by
        // t.scale itself.
        raster_textured_rect(hr, s * x, s * y, s * w, s * h, u, v, clut_x, clut_y, texpage);
    }
    RasterTarget wt;
    if (!sw_wide_target(&wt))
        return;
    WidePlacement p = wide_placement(wt.scale, x, y, w, h);
    // Unstretched, each texel still covers exactly s columns. A stretched width breaks that rule,
    // so the texture is mapped from u to u + w across the new width instead.
    if (!p.stretched)
        raster_textured_rect(wt, p.x, p.y, p.w, p.h, u, v, clut_x, clut_y, texpage);
    else if (p.w > 0 && p.h > 0)
        raster_textured_rect_scaled(wt, p.x, p.y, p.w, p.h, u, v, u + w, v + h, clut_x, clut_y, texpage);
}

void sw_draw_textured_rect_scaled(int x, int y, int w, int h, int u0, int v0, int u1, int v1, uint16_t clut_x,
                                  uint16_t clut_y, uint16_t texpage)
{
    // Mirroring is expressed by u1 < u0 or v1 < v0, never by a negative size.
    if (w < 1 || h < 1)
        return;
    if (g_sw.texture_filter) {
        int u_lo, u_hi, v_lo, v_hi;
        // Direction comes from the texture coordinates here, since w and h are always positive.
        sprite_axis_limits(u0, u1, u1 - u0 >= 1, u1 - u0 < 0, &u_lo, &u_hi);
        sprite_axis_limits(v0, v1, v1 - v0 >= 1, v1 - v0 < 0, &v_lo, &v_hi);
        sw_store_uv_limits(u_lo, u_hi, v_lo, v_hi);
    }
    raster_textured_rect_scaled(sw_native_target(), x, y, w, h, u0, v0, u1, v1, clut_x, clut_y, texpage);
    RasterTarget hr;
    if (sw_hires_target(&hr)) {
        int s = hr.scale;
        raster_textured_rect_scaled(hr, s * x, s * y, s * w, s * h, u0, v0, u1, v1, clut_x, clut_y, texpage);
    }
    RasterTarget wt;
    if (!sw_wide_target(&wt))
        return;
    WidePlacement p = wide_placement(wt.scale, x, y, w, h);
    // Stretching can round a narrow rectangle down to no width at all.
    if (p.w >= 1 && p.h >= 1)
        raster_textured_rect_scaled(wt, p.x, p.y, p.w, p.h, u0, v0, u1, v1, clut_x, clut_y, texpage);
}
