// OpenGL renderer: the rectangle fill (scissored clears, split where it wraps) and the VRAM-to-VRAM
// copy (through the scratch texture, with the mask flags), both wrapping like the software rasteriser.
#include "gpu/gl/gl_internal.h"

#include <algorithm>

namespace {

constexpr float CHANNEL_MAX_8 = 255.0f;

struct Span {
    int first;  // offset from the start of the rectangle
    int count;
};

// Splits [0, n) where start + offset crosses the edge, for up to two starts; at most three spans.
int split_spans(int n, int start_a, int start_b, int edge, Span out[3])
{
    int cuts[4] = {0, n, n, n};
    int ncuts = 1;
    for (int start : {start_a, start_b}) {
        const int cut = edge - start;
        if (cut > 0 && cut < n)
            cuts[ncuts++] = cut;
    }
    // cuts[0] is 0 and every other cut is above it: only the two later cuts can be out of order.
    if (ncuts == 3 && cuts[2] < cuts[1])
        std::swap(cuts[1], cuts[2]);
    int count = 0;
    for (int i = 0; i < ncuts; ++i) {
        const int end = i + 1 < ncuts ? cuts[i + 1] : n;
        if (end > cuts[i])
            out[count++] = {cuts[i], end - cuts[i]};
    }
    return count;
}

void fill_segment(int x, int y, int w, int h, float r, float g, float b)
{
    const int S = g_gl.scale;
    gl.Scissor(x * S, y * S, w * S, h * S);
    gl.StencilMask(0xFF);
    gl.ClearColor(r, g, b, 0.0f);
    gl.ClearStencil(0);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    merge_pack_dirty(x, y, std::min(x + w - 1, GL_VRAM_W - 1), std::min(y + h - 1, GL_VRAM_H - 1));
}

// One piece of a copy: a rectangle that wraps neither at the source nor at the destination.
struct CopyPiece {
    int sx, sy, dx, dy, w, h;
};

int copy_pieces(int sx, int sy, int dx, int dy, int w, int rows_first, int rows, CopyPiece out[9])
{
    Span cols[3], rws[3];
    const int nc = split_spans(w, sx, dx, GL_VRAM_W, cols);
    const int nr = split_spans(rows, (sy + rows_first) & (GL_VRAM_H - 1), (dy + rows_first) & (GL_VRAM_H - 1),
                               GL_VRAM_H, rws);
    int n = 0;
    for (int r = 0; r < nr; ++r)
        for (int c = 0; c < nc; ++c) {
            const int row = rows_first + rws[r].first;
            out[n++] = {(sx + cols[c].first) & (GL_VRAM_W - 1), (sy + row) & (GL_VRAM_H - 1),
                        (dx + cols[c].first) & (GL_VRAM_W - 1), (dy + row) & (GL_VRAM_H - 1), cols[c].count,
                        rws[r].count};
        }
    return n;
}

void snapshot_source(const CopyPiece& p)
{
    const int S = g_gl.scale;
    gl.BlitFramebuffer(p.sx * S, p.sy * S, (p.sx + p.w) * S, (p.sy + p.h) * S, p.sx * S, p.sy * S,
                       (p.sx + p.w) * S, (p.sy + p.h) * S, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Two passes: source texels with bit 15 clear take the mask-set flag, those with it set always set it.
void draw_piece(const CopyPiece& p)
{
    const int S = g_gl.scale;
    gl.Scissor(p.dx * S, p.dy * S, p.w * S, p.h * S);
    gl.Uniform2i(g_gl.blit.u_src_off, S * (p.sx - p.dx), S * (p.sy - p.dy));
    const float x1 = static_cast<float>(p.dx), y1 = static_cast<float>(p.dy);
    const float x2 = static_cast<float>(p.dx + p.w), y2 = static_cast<float>(p.dy + p.h);
    const BlitVertex v[6] = {{x1, y1}, {x2, y1}, {x1, y2}, {x2, y1}, {x1, y2}, {x2, y2}};
    gl.BufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
    stencil_setup(g_gl.mask_set);
    gl.Uniform1i(g_gl.blit.u_stp_pass, 1);
    gl.DrawArrays(GL_TRIANGLES, 0, 6);
    stencil_setup_stp();
    gl.Uniform1i(g_gl.blit.u_stp_pass, 2);
    gl.DrawArrays(GL_TRIANGLES, 0, 6);
    merge_pack_dirty(p.dx, p.dy, p.dx + p.w - 1, p.dy + p.h - 1);
    coh_record(COH_COPY_SRC, p.sx, p.sy, p.sx + p.w - 1, p.sy + p.h - 1);
    coh_record(COH_COPY_DST, p.dx, p.dy, p.dx + p.w - 1, p.dy + p.h - 1);
}

// Copies the rows [first, first + count) of the copy: every source piece is snapshotted before any
// destination piece is drawn.
void copy_band(int sx, int sy, int dx, int dy, int w, int first, int count)
{
    CopyPiece pieces[9];
    const int n = copy_pieces(sx, sy, dx, dy, w, first, count, pieces);
    gl.Disable(GL_SCISSOR_TEST);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, g_gl.hr_fbo);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, g_gl.scratch_fbo);
    for (int i = 0; i < n; ++i)
        snapshot_source(pieces[i]);
    blit_begin(g_gl.scratch_tex, g_gl.mask_set, 1);
    for (int i = 0; i < n; ++i)
        draw_piece(pieces[i]);
    blit_end();
}

// The software rasteriser copies row by row, reading each source row just before writing its
// destination row. A snapshot of the whole source gives the same result unless a destination row is
// a later source row with columns in common.
bool rows_feed_forward(int sx, int sy, int dx, int dy, int w, int h)
{
    const int row_delta = (dy - sy) & (GL_VRAM_H - 1);
    if (row_delta < 1 || row_delta >= h)
        return false;
    const int col_delta = (dx - sx) & (GL_VRAM_W - 1);
    return col_delta < w || GL_VRAM_W - col_delta < w;
}

} // namespace

void glb_fill_rect(int x, int y, int w, int h, uint16_t colour)
{
    if (gl_software_draws()) {
        sw_fill_rect(x, y, w, h, colour);
        if (!g_gl.raster_ok)
            return;
    }
    if (w <= 0 || h <= 0)
        return;
    flush_batches();
    flush_pending_uploads();
    const int x0 = x & (GL_VRAM_W - 1), y0 = y & (GL_VRAM_H - 1);
    const int wc = std::min(w, GL_VRAM_W), hc = std::min(h, GL_VRAM_H);
    // Channels are written as c << 3 like every other write, so later blending sees the same values as
    // the software rasteriser; the mask bit of filled pixels is always cleared.
    const float r = static_cast<float>((colour & 31) << 3) / CHANNEL_MAX_8;
    const float g = static_cast<float>(((colour >> 5) & 31) << 3) / CHANNEL_MAX_8;
    const float b = static_cast<float>(((colour >> 10) & 31) << 3) / CHANNEL_MAX_8;
    const int S = g_gl.scale;
    gl.BindFramebuffer(GL_FRAMEBUFFER, g_gl.hr_fbo);
    gl.Viewport(0, 0, GL_VRAM_W * S, GL_VRAM_H * S);
    gl.Enable(GL_SCISSOR_TEST);
    const int w_main = std::min(wc, GL_VRAM_W - x0), w_wrap = wc - w_main;
    const int h_main = std::min(hc, GL_VRAM_H - y0), h_wrap = hc - h_main;
    fill_segment(x0, y0, w_main, h_main, r, g, b);
    if (w_wrap > 0)
        fill_segment(0, y0, w_wrap, h_main, r, g, b);
    if (h_wrap > 0)
        fill_segment(x0, 0, w_main, h_wrap, r, g, b);
    if (w_wrap > 0 && h_wrap > 0)
        fill_segment(0, 0, w_wrap, h_wrap, r, g, b);
    gl.Disable(GL_SCISSOR_TEST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!g_gl.cpu_auth_dual)
        g_gl.gpu_dirty = 1;
    coh_record(COH_FILL, x0, y0, x0 + wc - 1, y0 + hc - 1);
}

void glb_copy_rect(int src_x, int src_y, int dst_x, int dst_y, int w, int h)
{
    if (gl_software_draws()) {
        sw_copy_rect(src_x, src_y, dst_x, dst_y, w, h);
        if (!g_gl.raster_ok)
            return;
    }
    if (w < 1 || h < 1)
        return;
    flush_batches();
    flush_pending_uploads();
    w = std::min(w, GL_VRAM_W);
    h = std::min(h, GL_VRAM_H);
    const int sx = src_x & (GL_VRAM_W - 1), sy = src_y & (GL_VRAM_H - 1);
    const int dx = dst_x & (GL_VRAM_W - 1), dy = dst_y & (GL_VRAM_H - 1);
    if (rows_feed_forward(sx, sy, dx, dy, w, h)) {
        for (int row = 0; row < h; ++row)
            copy_band(sx, sy, dx, dy, w, row, 1);
    } else {
        copy_band(sx, sy, dx, dy, w, 0, h);
    }
    if (!g_gl.cpu_auth_dual)
        g_gl.gpu_dirty = 1;
}
