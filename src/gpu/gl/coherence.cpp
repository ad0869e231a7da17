// OpenGL renderer: coherence between the CPU mirror of VRAM and the two GPU copies (the scaled target
// and the native 16-bit copy): the upload list, packing, read-back, the 24-bit display policy, the
// coherence ring and the present tiles.
#include "gpu/gl/gl_internal.h"
#include "core/host_hooks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

GlCoherenceRingEntry g_gl_coh_ring[GL_COH_RING];
GlUploadDiag g_gl_up_diag;

namespace {

int s_perf_diag = -1;  // PSX_RUNTIME_PERF_DIAG, read once

bool perf_diag_on()
{
    if (s_perf_diag < 0) {
        const char* v = std::getenv("PSX_RUNTIME_PERF_DIAG");
        // Unset, empty or starting with 0 means off, so "01" counts as off too.
        s_perf_diag = v && v[0] && v[0] != '0' ? 1 : 0;
    }
    return s_perf_diag == 1;
}

constexpr int D24_MIN_BAND = 8;
constexpr int MOVIE_MIN_SIDE = 256;
constexpr int D24_HEIGHT_SLACK_BELOW = 8;
constexpr int D24_HEIGHT_SLACK_ABOVE = 16;

bool kind_marks_tiles(int kind)
{
    // Only events that change the scaled target count. Packing and read-back merely copy out of
    // it, and a transfer into the CPU mirror marks its tiles later, when the upload is flushed.
    return kind == COH_UPLOAD || kind == COH_FILL || kind == COH_COPY_DST || kind == COH_PRIM;
}

void mark_tiles(int x1, int y1, int x2, int y2)
{
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, GL_VRAM_W - 1);
    y2 = std::min(y2, GL_VRAM_H - 1);
    if (x2 < x1 || y2 < y1)
        return;
    const int c1 = x1 / GL_TILE, c2 = x2 / GL_TILE;
    // One bit per tile column: columns 2 to 4 give (1 << 3) - 1 = 7, shifted by 2 to 28. A span of
    // all 64 columns is handled apart because shifting a 64-bit value by 64 is undefined.
    const uint64_t bits = (c2 - c1 == 63 ? ~0ull : ((1ull << (c2 - c1 + 1)) - 1)) << c1;
    for (int row = y1 / GL_TILE; row <= y2 / GL_TILE; ++row)
        g_gl.present_dirty[row] |= bits;
    ++g_gl.probe_dirty_marks;
}

bool rect_contains(const GlRect& a, const GlRect& b)
{
    return a.x1 <= b.x1 && a.y1 <= b.y1 && a.x2 >= b.x2 && a.y2 >= b.y2;
}

// The first queued rectangle that can absorb r does so; false when none can.
bool absorb(const GlRect& r)
{
    for (int i = 0; i < g_gl.up_nrects; ++i) {
        GlRect& e = g_gl.up_rects[i];
        if (rect_contains(e, r))
            return true;
        if (rect_contains(r, e)) {
            e = r;
            return true;
        }
        // Equal rows and touching or overlapping columns: 0-9 and 10-19 become 0-19. The union is
        // then exactly a rectangle. A looser merge would take in pixels the CPU never wrote and
        // upload stale mirror contents over GPU drawing.
        if (e.y1 == r.y1 && e.y2 == r.y2 && e.x2 + 1 >= r.x1 && r.x2 >= e.x1 - 1) {
            e.x1 = std::min(e.x1, r.x1);
            e.x2 = std::max(e.x2, r.x2);
            return true;
        }
        if (e.x1 == r.x1 && e.x2 == r.x2 && e.y2 + 1 >= r.y1 && r.y2 >= e.y1 - 1) {
            e.y1 = std::min(e.y1, r.y1);
            e.y2 = std::max(e.y2, r.y2);
            return true;
        }
    }
    return false;
}

// The bounding box may include pixels that were never written, so up_add uses this only without
// raster_ok, when the GPU draws no primitives that an upload could overwrite.
void collapse_into_bounds(const GlRect& r)
{
    GlRect b = r;
    for (int i = 0; i < g_gl.up_nrects; ++i) {
        const GlRect& e = g_gl.up_rects[i];
        b = {std::min(b.x1, e.x1), std::min(b.y1, e.y1), std::max(b.x2, e.x2), std::max(b.y2, e.y2)};
    }
    g_gl.up_rects[0] = b;
    g_gl.up_nrects = 1;
}

// One rectangle of CPU pixels into the staging textures: RGBA8 for the scaled target (channels
// shifted, not expanded; alpha is bit 15) and the raw 16-bit values for the native copy.
void stage_rect(const GlRect& r, bool diag)
{
    const int w = r.x2 - r.x1 + 1, h = r.y2 - r.y1 + 1;
    const uint64_t t0 = diag ? SDL_GetPerformanceCounter() : 0;
    uint32_t* out = g_gl.conv;
    for (int y = r.y1; y <= r.y2; ++y) {
        const uint16_t* row = g_gl.vram + y * GL_VRAM_W;
        for (int x = r.x1; x <= r.x2; ++x) {
            // Example: 0x801F becomes red 248, green 0, blue 0 and alpha 255.
            const uint16_t p = row[x];
            *out++ = static_cast<uint32_t>((p & 31) << 3) | static_cast<uint32_t>(((p >> 5) & 31) << 3) << 8 |
                     static_cast<uint32_t>(((p >> 10) & 31) << 3) << 16 | (p & GL_MASK_BIT ? 0xFFu << 24 : 0u);
        }
    }
    const uint64_t t1 = diag ? SDL_GetPerformanceCounter() : 0;
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.BindTexture(GL_TEXTURE_2D, g_gl.up_tex);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, r.x1, r.y1, w, h, GL_RGBA, GL_UNSIGNED_BYTE, g_gl.conv);
    // The raw values are read in place from the full-width mirror, so the row length must be that
    // of VRAM. It goes back to 0 afterwards, because the tightly packed rows in conv would
    // otherwise be read with gaps.
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, GL_VRAM_W);
    gl.BindTexture(GL_TEXTURE_2D, g_gl.raw_tex);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, r.x1, r.y1, w, h, GL_RED_INTEGER, GL_UNSIGNED_SHORT,
                     g_gl.vram + r.y1 * GL_VRAM_W + r.x1);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    if (diag) {
        g_gl_up_diag.pixels += static_cast<uint64_t>(w) * h;
        g_gl_up_diag.conv_ticks += t1 - t0;
        g_gl_up_diag.upload_ticks += SDL_GetPerformanceCounter() - t1;
    }
}

// Draws the staged rectangle into the scaled target twice, so the stencil follows each pixel's bit 15.
void blit_staged_rect(const GlRect& r)
{
    const int S = g_gl.scale;
    gl.Scissor(r.x1 * S, r.y1 * S, (r.x2 - r.x1 + 1) * S, (r.y2 - r.y1 + 1) * S);
    const float x1 = static_cast<float>(r.x1), y1 = static_cast<float>(r.y1);
    // Rectangles are inclusive, so the far edges lie one pixel beyond the last column and row.
    const float x2 = static_cast<float>(r.x2 + 1), y2 = static_cast<float>(r.y2 + 1);
    const BlitVertex v[6] = {{x1, y1}, {x2, y1}, {x1, y2}, {x2, y1}, {x1, y2}, {x2, y2}};
    gl.BufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
    gl.Enable(GL_STENCIL_TEST);
    gl.StencilMask(1);
    gl.StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    for (int stp = 0; stp < 2; ++stp) {
        // The pass number selects the pixels by bit 15 in the program, and the reference writes
        // the matching stencil value, 0 and then 1.
        gl.StencilFunc(GL_ALWAYS, stp, 1);
        gl.Uniform1i(g_gl.blit.u_stp_pass, stp + 1);
        gl.DrawArrays(GL_TRIANGLES, 0, 6);
    }
}

// Three bytes per pixel over two-byte VRAM columns, rounded up: a display 320 wide covers 480
// columns. Very narrow displays still get eight.
int band_width(int display_width) { return std::max(D24_MIN_BAND, (display_width * 3 + 1) / 2); }

void clear_skipped_band()
{
    const GlValidRect b = g_gl.d24_skip_fb;
    const int x1 = std::max(b.x1, 0), y1 = std::max(b.y1, 0);
    const int x2 = std::min(b.x2, GL_VRAM_W - 1), y2 = std::min(b.y2, GL_VRAM_H - 1);
    if (x2 >= x1 && y2 >= y1) {
        const int S = g_gl.scale, w = x2 - x1 + 1, h = y2 - y1 + 1;
        // Primitives queued earlier are drawn before the clear; drawn later, they would reappear
        // on top of it.
        flush_batches();
        gl.BindFramebuffer(GL_FRAMEBUFFER, g_gl.hr_fbo);
        gl.Enable(GL_SCISSOR_TEST);
        gl.Scissor(x1 * S, y1 * S, w * S, h * S);
        // A stencil clear obeys the write mask, so the mask is opened first. Alpha and stencil
        // both become 0 and therefore agree.
        gl.StencilMask(0xFF);
        gl.ClearColor(0, 0, 0, 0);
        gl.ClearStencil(0);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        gl.Disable(GL_SCISSOR_TEST);
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        // The native copy has no float clear: zeros go in as a texture update.
        std::memset(g_gl.conv, 0, sizeof(uint16_t) * w * h);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.BindTexture(GL_TEXTURE_2D, g_gl.raw_tex);
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, x1, y1, w, h, GL_RED_INTEGER, GL_UNSIGNED_SHORT, g_gl.conv);
        gl.BindTexture(GL_TEXTURE_2D, 0);
        merge_pack_dirty(x1, y1, x2, y2);
        mark_tiles(x1, y1, x2, y2);
    }
    g_gl.d24_skip_fb.valid = 0;
}

void leave_depth24()
{
    if (g_gl.raster_ok) {
        // The clear comes before the queued CPU writes, which may fall inside the band and must
        // survive it.
        if (g_gl.d24_skip_fb.valid)
            clear_skipped_band();
        flush_pending_uploads();
    }
    gpu_depth24_upload_span_reset();
    mark_all_present_tiles();
}

bool is_movie_frame(int x, int y, int w, int h, const GpuDisplayInfo& d)
{
    const int dx = d.display_x & (GL_VRAM_W - 1), dy = d.display_y & (GL_VRAM_H - 1);
    const int dh = d.height <= 0 ? 1 : d.height;
    const int bw = band_width(d.width);
    // Transfers with both sides at most 256 are never taken for a movie frame. A movie sent in
    // strips of 24 by 240 is therefore uploaded like other data.
    if (w <= MOVIE_MIN_SIDE && h <= MOVIE_MIN_SIDE)
        return false;
    if (!(dx < x + w && x < dx + bw && dy < y + h && y < dy + dh))
        return false;
    // For a 320 by 240 display the band is 480 columns, so a transfer qualifies with 232 to 256
    // rows and at least 360 columns. Failing that, an area of at least half the band, 57600 here,
    // is enough.
    const bool frame_shaped = h >= dh - D24_HEIGHT_SLACK_BELOW && h <= dh + D24_HEIGHT_SLACK_ABOVE && w >= (3 * bw) / 4;
    return frame_shaped || static_cast<long long>(w) * h >= (static_cast<long long>(bw) * dh) / 2;
}

} // namespace

// ---- events and dirty state ----

void coh_record(int kind, int x1, int y1, int x2, int y2)
{
    // The sequence number keeps counting while the slot wraps, so the newest event overwrites the
    // oldest.
    GlCoherenceRingEntry& e = g_gl_coh_ring[g_gl.coh_seq++ % GL_COH_RING];
    e.frame = static_cast<uint32_t>(s_frame_count);
    e.kind = static_cast<uint8_t>(kind);
    e.x1 = static_cast<int16_t>(x1);
    e.y1 = static_cast<int16_t>(y1);
    e.x2 = static_cast<int16_t>(x2);
    e.y2 = static_cast<int16_t>(y2);
    if (kind_marks_tiles(kind))
        mark_tiles(x1, y1, x2, y2);
}

void merge_pack_dirty(int x1, int y1, int x2, int y2)
{
    GlValidRect& p = g_gl.pack_dirty;
    // While valid is 0 the old bounds mean nothing and are replaced, not merged.
    if (!p.valid) {
        p = {x1, y1, x2, y2, 1};
        return;
    }
    p.x1 = std::min(p.x1, x1);
    p.y1 = std::min(p.y1, y1);
    p.x2 = std::max(p.x2, x2);
    p.y2 = std::max(p.y2, y2);
}

void mark_points_dirty(const int* xs, const int* ys, int n)
{
    ++g_gl.scene_prims;
    int x1 = xs[0], x2 = xs[0], y1 = ys[0], y2 = ys[0];
    for (int i = 1; i < n; ++i) {
        x1 = std::min(x1, xs[i]);
        x2 = std::max(x2, xs[i]);
        y1 = std::min(y1, ys[i]);
        y2 = std::max(y2, ys[i]);
    }
    if (g_gl.pc_valid) {  // precise positions may carry fractions
        ++x2;
        ++y2;
    }
    // Drawing cannot leave the draw area, so the box is cut to it. The pack rectangle is also cut
    // to VRAM, because pack_flush uses it as a scissor without further checks.
    x1 = std::max(x1, g_gl.area_x1);
    y1 = std::max(y1, g_gl.area_y1);
    x2 = std::min(x2, g_gl.area_x2);
    y2 = std::min(y2, g_gl.area_y2);
    const int vx1 = std::max(x1, 0), vy1 = std::max(y1, 0);
    const int vx2 = std::min(x2, GL_VRAM_W - 1), vy2 = std::min(y2, GL_VRAM_H - 1);
    if (vx2 >= vx1 && vy2 >= vy1)
        merge_pack_dirty(vx1, vy1, vx2, vy2);
    // In dual mode the software rasteriser has already drawn the same primitive into the mirror,
    // so the mirror is not behind.
    if (!g_gl.cpu_auth_dual)
        g_gl.gpu_dirty = 1;
    coh_record(COH_PRIM, x1, y1, x2, y2);
}

void mark_prim_dirty(const int xs[3], const int ys[3]) { mark_points_dirty(xs, ys, 3); }

void mark_all_present_tiles()
{
    for (uint64_t& row : g_gl.present_dirty)
        row = ~0ull;
}

// ---- the upload list ----

void up_add(int x1, int y1, int x2, int y2)
{
    x2 = std::min(x2, GL_VRAM_W - 1);
    y2 = std::min(y2, GL_VRAM_H - 1);
    if (x2 < x1 || y2 < y1)
        return;
    const GlRect r{x1, y1, x2, y2};
    if (absorb(r))
        return;
    // A full list is sent at once and the new rectangle then takes slot 0. Without raster_ok the
    // list is reduced to one bounding rectangle that already includes the new one.
    if (g_gl.up_nrects == GL_UPLOAD_RECTS) {
        if (!g_gl.raster_ok) {
            collapse_into_bounds(r);
            return;
        }
        flush_cpu_upload();
    }
    g_gl.up_rects[g_gl.up_nrects++] = r;
}

// Pieces crossing x = 1024 or y = 512 continue at column 0 and row 0.
void up_add_transfer(int x, int y, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    const int x0 = x & (GL_VRAM_W - 1), y0 = y & (GL_VRAM_H - 1);
    // Sizes are capped at one full VRAM so that nothing is queued twice. With x = 1000 and w = 40,
    // 24 columns go to 1000-1023 and the other 16 to 0-15.
    const int wc = std::min(w, GL_VRAM_W), hc = std::min(h, GL_VRAM_H);
    const int w_main = std::min(wc, GL_VRAM_W - x0), w_wrap = wc - w_main;
    const int h_main = std::min(hc, GL_VRAM_H - y0), h_wrap = hc - h_main;
    up_add(x0, y0, x0 + w_main - 1, y0 + h_main - 1);
    if (w_wrap > 0)
        up_add(0, y0, w_wrap - 1, y0 + h_main - 1);
    if (h_wrap > 0)
        up_add(x0, 0, x0 + w_main - 1, h_wrap - 1);
    if (w_wrap > 0 && h_wrap > 0)
        up_add(0, 0, w_wrap - 1, h_wrap - 1);
}

void flush_pending_uploads()
{
    if (g_gl.raster_ok && g_gl.up_nrects)
        flush_cpu_upload();
}

void flush_cpu_upload()
{
    const bool diag = perf_diag_on();
    const uint64_t t0 = diag ? SDL_GetPerformanceCounter() : 0;
    if (diag) {
        ++g_gl_up_diag.flush_calls;
        g_gl_up_diag.rects += static_cast<uint64_t>(g_gl.up_nrects);
    }
    flush_batches();  // primitives issued before the CPU write are drawn first
    GlRect rects[GL_UPLOAD_RECTS];
    const int n = g_gl.up_nrects;
    std::copy(g_gl.up_rects, g_gl.up_rects + n, rects);
    g_gl.up_nrects = 0;
    for (int i = 0; i < n; ++i) {
        coh_record(COH_UPLOAD, rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
        stage_rect(rects[i], diag);
    }
    // Staging is finished for the whole list before this call, because stage_rect leaves no
    // texture bound and the blits sample up_tex. The mask flag is 0 so that each pixel keeps its
    // own bit 15 from the CPU.
    blit_begin(g_gl.up_tex, 0, g_gl.scale);
    gl.Uniform2i(g_gl.blit.u_src_off, 0, 0);
    for (int i = 0; i < n; ++i)
        blit_staged_rect(rects[i]);
    blit_end();
    if (diag)
        g_gl_up_diag.total_ticks += SDL_GetPerformanceCounter() - t0;
}

void gl_perf_diag_reset_for_tests()
{
    s_perf_diag = -1;
    g_gl_up_diag = GlUploadDiag{};
}

// ---- packing and read-back ----

void pack_flush()
{
    // Call only with a valid rectangle, as ensure_cpu does; the bounds are used unchecked. One
    // oversized triangle is drawn, and the scissor confines it to the changed area of the native
    // copy.
    GlValidRect r = g_gl.pack_dirty;
    g_gl.pack_dirty.valid = 0;
    coh_record(COH_PACK, r.x1, r.y1, r.x2, r.y2);
    gl.BindFramebuffer(GL_FRAMEBUFFER, g_gl.raw_fbo);
    gl.Viewport(0, 0, GL_VRAM_W, GL_VRAM_H);
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(r.x1, r.y1, r.x2 - r.x1 + 1, r.y2 - r.y1 + 1);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_STENCIL_TEST);
    gl.UseProgram(g_gl.pack_prog);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, g_gl.hr_tex);
    gl.Uniform1i(g_gl.pack_u_hr, 0);
    gl.Uniform1i(g_gl.pack_u_scale, g_gl.scale);
    gl.BindVertexArray(g_gl.empty_vao);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    hr_end();
}

void ensure_cpu()
{
    flush_batches();
    if (g_gl.raster_ok) {
        // The read below replaces the whole mirror. CPU writes still waiting in the upload list
        // exist only there, so they have to reach the GPU first, and packing follows so that the
        // native copy includes them and the drawing.
        flush_pending_uploads();
        if (g_gl.pack_dirty.valid)
            pack_flush();
    }
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, g_gl.raw_fbo);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 2);
    gl.ReadPixels(0, 0, GL_VRAM_W, GL_VRAM_H, GL_RED_INTEGER, GL_UNSIGNED_SHORT, g_gl.vram);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    g_gl.gpu_dirty = 0;
    coh_record(COH_READBACK, 0, 0, GL_VRAM_W - 1, GL_VRAM_H - 1);
}

void make_cpu_current()
{
    if (!g_gl.raster_ok || !g_gl.gpu_dirty)
        return;
    // Here the mirror counts as the authority, so the flag is dropped without reading the GPU copy
    // back over it.
    if (g_gl.cpu_auth_dual || g_netplay_hooks.active())
        g_gl.gpu_dirty = 0;
    else
        ensure_cpu();
}

// ---- 24-bit display ----

// Entering 24-bit display makes the CPU mirror current; CPU writes still queued are sent rather than
// dropped, so pixels written just before a movie reach the GPU copy.
void depth24_upload_policy()
{
    // Work is done only when the depth changes between calls; repeated calls at the same depth
    // just store the same flag.
    const int d = gpu_display_is_depth24() ? 1 : 0;
    const int p = g_gl.depth24_skip_up;
    if (d && !p) {
        make_cpu_current();
        flush_pending_uploads();
        g_gl.d24_skip_fb.valid = 0;
    } else if (p && !d) {
        leave_depth24();
    }
    g_gl.depth24_skip_up = d;
}

void depth24_mark_scanout_band()
{
    GpuDisplayInfo d{};
    gpu_get_display_info(&d);
    const int x1 = d.display_x & (GL_VRAM_W - 1), y1 = d.display_y & (GL_VRAM_H - 1);
    const int x2 = std::min(x1 + band_width(d.width) - 1, GL_VRAM_W - 1);
    const int y2 = std::min(y1 + std::max(1, d.height) - 1, GL_VRAM_H - 1);
    if (x2 < x1 || y2 < y1)
        return;
    // The band grows to cover each scanout position seen since it was last reset, so a movie that
    // alternates between two buffers has both cleared on leaving. It stops at the VRAM edges and
    // does not wrap.
    GlValidRect& b = g_gl.d24_skip_fb;
    if (!b.valid) {
        b = {x1, y1, x2, y2, 1};
        return;
    }
    b.x1 = std::min(b.x1, x1);
    b.y1 = std::min(b.y1, y1);
    b.x2 = std::max(b.x2, x2);
    b.y2 = std::max(b.y2, y2);
}

// ---- CPU access through the backend ----

// The policy runs before the CPU mirror is written: entering 24-bit display may read the GPU copy back
// over the whole mirror.
void glb_vram_write(int x, int y, uint16_t value)
{
    depth24_upload_policy();
    sw_vram_write(x, y, value);
    const int cx = x & (GL_VRAM_W - 1), cy = y & (GL_VRAM_H - 1);
    // Single pixels written side by side merge in the upload list, so a run along a row stays one
    // rectangle.
    up_add(cx, cy, cx, cy);
}

void glb_vram_transfer_in(int x, int y, int w, int h, const uint16_t* pixels)
{
    depth24_upload_policy();
    sw_vram_transfer_in(x, y, w, h, pixels);
    if (g_gl.depth24_skip_up && gpu_display_is_depth24() && w > 0 && h > 0) {
        GpuDisplayInfo d{};
        gpu_get_display_info(&d);
        if (is_movie_frame(x & (GL_VRAM_W - 1), y & (GL_VRAM_H - 1), w, h, d)) {
            // A movie frame normally stays in the CPU mirror and only its band is noted. A
            // transfer covering the whole of VRAM also replaces everything outside the picture, so
            // it is uploaded, and the band restarts from the current scanout.
            if (w >= GL_VRAM_W && h >= GL_VRAM_H) {
                up_add_transfer(x, y, w, h);
                g_gl.d24_skip_fb.valid = 0;
            }
            depth24_mark_scanout_band();
        } else {
            up_add_transfer(x, y, w, h);
        }
    } else {
        up_add_transfer(x, y, w, h);
    }
    // Logged with the caller's coordinates, before any wrapping; this kind marks no present tiles.
    coh_record(COH_TRANSFER_IN, x, y, x + w - 1, y + h - 1);
}

uint16_t glb_vram_read(int x, int y)
{
    // Reading may cost a full flush and read-back, but only when the GPU has drawn since the last
    // one.
    make_cpu_current();
    return sw_vram_read(x, y);
}

void glb_vram_transfer_out(int x, int y, int w, int h, uint16_t* pixels)
{
    make_cpu_current();
    sw_vram_transfer_out(x, y, w, h, pixels);
}

int glb_render_display(uint8_t* out, int pitch, int x, int y, int w, int h)
{
    make_cpu_current();
    return sw_render_display(out, pitch, x, y, w, h);
}

int glb_render_display_hires(uint8_t* out, int pitch, int x, int y, int w, int h)
{
    make_cpu_current();
    return sw_render_display_hires(out, pitch, x, y, w, h);
}

void gl_renderer_set_cpu_auth_dual(int on)
{
    g_gl.cpu_auth_dual = on != 0;
    // From here on the mirror is taken as current, so drawing the GPU did before the switch is not
    // read back.
    if (g_gl.cpu_auth_dual)
        g_gl.gpu_dirty = 0;
}

int gl_renderer_cpu_auth_dual() { return g_gl.cpu_auth_dual; }

// No pack-dirty rectangle, the whole VRAM queued for the first flush, every present tile dirty.
void gl_coherence_reset()
{
    g_gl.pack_dirty.valid = 0;
    // Emptied before the whole VRAM is queued, so up_add cannot find a full list and start a flush
    // in the middle of the reset.
    g_gl.up_nrects = 0;
    up_add(0, 0, GL_VRAM_W - 1, GL_VRAM_H - 1);
    g_gl.gpu_dirty = 0;
    g_gl.d24_skip_fb.valid = 0;
    mark_all_present_tiles();
}

void gl_renderer_runtime_diag(GlUploadDiag* out)
{
    if (out)
        *out = g_gl_up_diag;
}
