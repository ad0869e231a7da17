// GL renderer diagnostics: the present ring, ring and counter getters, GPU-side VRAM reads and the
// comparison of the GPU copy of VRAM with the CPU copy.
#include "gpu/gl/gl_internal.h"
#include "core/records.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Logs presents in a fixed ring, answers counter queries and reads the GPU copy of VRAM back for
// inspection. Presents are appended by pres_ring_write, and readers pass an absolute sequence
// number that works until the ring has wrapped past it. The VRAM reads are not passive: they flush
// queued batches and uploads, repack the native target and log a coherence event, so they need a
// context and a working pipeline.
constexpr uint64_t PRES_RING = 4096;
// Spreads the samples out: mismatches 0, 977, 1954 and so on up to 6839 are kept.
constexpr uint32_t DIFF_SAMPLE_STRIDE = 977;
constexpr int DIFF_SAMPLES = 8;
constexpr unsigned WS_ABLATE_MODES = 4;

GlPresentRingEntry s_pres_ring[PRES_RING];
uint64_t s_pres_seq = 0;
int s_probe = -1;  // read once, at the first entry
unsigned s_ws_ablate = 0;

// Only a value starting with 1 enables the probe. The answer is cached, so a later change of the
// variable has no effect until gl_diag_reset_for_tests.
bool probing()
{
    if (s_probe < 0) {
        const char* v = std::getenv("PSX_GL_PRESENT_PROBE");
        s_probe = v && v[0] == '1' ? 1 : 0;
    }
    return s_probe == 1;
}

int16_t i16(int v) { return static_cast<int16_t>(v); }

// Reads from whichever framebuffer is bound for reading, and puts the pack alignment back to GL's
// default of 4.
void read_rgb(int x, int y, uint8_t* r, uint8_t* g, uint8_t* b)
{
    uint8_t px[3] = {};
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, px);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    *r = px[0];
    *g = px[1];
    *b = px[2];
}

// Makes the native 16-bit target current over the rectangle after the queued uploads.
void pack_rect(int x1, int y1, int x2, int y2)
{
    // Queued work goes out first, otherwise the packed copy would miss it.
    flush_batches();
    flush_pending_uploads();
    merge_pack_dirty(x1, y1, x2, y2);
    pack_flush();
}

void read_native(int x, int y, int w, int h, uint16_t* out)
{
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, g_gl.raw_fbo);
    // Rows of 16-bit pixels are tightly packed in out. At width 3 a row is 6 bytes, which an
    // alignment of 4 would pad to 8 and write past the buffer.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 2);
    gl.ReadPixels(x, y, w, h, GL_RED_INTEGER, GL_UNSIGNED_SHORT, out);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

} // namespace

void pres_ring_write(uint8_t kind, int sx, int sy, int sw, int sh, const GlViewport& vp)
{
    // The mask works as a modulo because the ring size is a power of two: entry 4096 reuses slot
    // 0.
    GlPresentRingEntry& e = s_pres_ring[s_pres_seq & (PRES_RING - 1)];
    e = GlPresentRingEntry{};
    e.frame = static_cast<uint32_t>(s_frame_count);
    e.ticks = SDL_GetTicks();
    e.kind = kind;
    const bool probe = probing();
    // GetError also clears the flag it returns, so it is called only while probing, and before the
    // reads below can raise errors of their own.
    if (probe)
        e.gl_error = static_cast<uint16_t>(gl.GetError());
    e.src_x = i16(sx);
    e.src_y = i16(sy);
    e.src_w = i16(sw);
    e.src_h = i16(sh);
    e.vp_x = i16(vp.x);
    e.vp_y = i16(vp.y);
    e.vp_w = i16(vp.w);
    e.vp_h = i16(vp.h);
    // Samples the middle of the picture: a 960x720 viewport at (160, 0) is read at (640, 360). The
    // caller must not have swapped yet.
    if (probe && vp.w > 0 && vp.h > 0) {
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        read_rgb(vp.x + vp.w / 2, vp.y + vp.h / 2, &e.centre_r, &e.centre_g, &e.centre_b);
    }
    // Only this kind has a source rectangle in VRAM, scaled here to target pixels. src_probed
    // tells a black sample from none.
    if (probe && kind == PRESENT_KIND_VRAM && sw > 0 && sh > 0 && g_gl.hr_fbo) {
        const int S = g_gl.scale;
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, g_gl.hr_fbo);
        read_rgb(S * (sx + sw / 2), S * (sy + sh / 2), &e.src_r, &e.src_g, &e.src_b);
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        e.src_probed = 1;
    }
    s_pres_seq++;
}

void gl_diag_reset_for_tests()
{
    s_pres_seq = 0;
    s_probe = -1;
}

uint64_t gl_renderer_pres_total() { return s_pres_seq; }

int gl_renderer_pres_get(uint64_t seq, GlPresentRingEntry* out)
{
    // With 5000 presents recorded, 904 is the oldest entry still held and 903 is refused.
    if (seq >= s_pres_seq || s_pres_seq - seq > PRES_RING || !out)
        return 0;
    *out = s_pres_ring[seq & (PRES_RING - 1)];
    return 1;
}

uint64_t gl_renderer_coh_total() { return g_gl.coh_seq; }

int gl_renderer_coh_get(uint64_t seq, GlCoherenceRingEntry* out)
{
    if (seq >= g_gl.coh_seq || g_gl.coh_seq - seq > GL_COH_RING || !out)
        return 0;
    *out = g_gl_coh_ring[seq & (GL_COH_RING - 1)];
    return 1;
}

void gl_renderer_batch_diag(uint64_t out[8])
{
    if (!out)
        return;
    out[0] = g_gl.batch_total;
    for (int i = 0; i < BATCH_REASONS; ++i)
        out[1 + i] = g_gl.batch_reason[i];
}

void gl_renderer_diag(int* gpu_dirty, int rects[5], int pack[5])
{
    if (gpu_dirty)
        *gpu_dirty = g_gl.gpu_dirty;
    if (rects) {
        // An empty queue therefore reports five zeros.
        std::memset(rects, 0, 5 * sizeof(int));
        if (g_gl.up_nrects > 0) {
            // The union can cover pixels in no queued rectangle: (0,0,15,15) and (32,8,47,23) give
            // (0,0,47,23).
            GlRect u = g_gl.up_rects[0];
            for (int i = 1; i < g_gl.up_nrects; ++i) {
                const GlRect& r = g_gl.up_rects[i];
                u = {std::min(u.x1, r.x1), std::min(u.y1, r.y1), std::max(u.x2, r.x2), std::max(u.y2, r.y2)};
            }
            rects[0] = g_gl.up_nrects;
            rects[1] = u.x1;
            rects[2] = u.y1;
            rects[3] = u.x2;
            rects[4] = u.y2;
        }
    }
    if (pack) {
        // The coordinates are copied even when valid is 0, so callers must check pack[0] first.
        const GlValidRect& p = g_gl.pack_dirty;
        pack[0] = p.valid;
        pack[1] = p.x1;
        pack[2] = p.y1;
        pack[3] = p.x2;
        pack[4] = p.y2;
    }
}

uint64_t gl_renderer_perf_prim_split(double* textured_fraction)
{
    if (textured_fraction)
        *textured_fraction = g_gl.scene_prims ? static_cast<double>(g_gl.scene_prims_tex) /
                                                    static_cast<double>(g_gl.scene_prims)
                                              : 0.0;
    return g_gl.scene_prims;
}

int gl_renderer_set_ws_ablate(unsigned mode)
{
    // An unknown mode falls back to 0.
    s_ws_ablate = mode < WS_ABLATE_MODES ? mode : 0;
    return 0;
}

unsigned gl_renderer_get_ws_ablate() { return s_ws_ablate; }

int gl_renderer_perf_aggregate(int, GlPerfAggregate* out)
{
    if (out)
        *out = GlPerfAggregate{};
    return 0;
}

int gl_renderer_fbo_peek(int x, int y, int w, int h, uint16_t* out)
{
    // Rectangles do not wrap at the VRAM edge; one that crosses it is refused.
    if (!g_gl.raster_ok || !g_gl.ctx || !out || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > GL_VRAM_W ||
        y + h > GL_VRAM_H)
        return 0;
    pack_rect(x, y, x + w - 1, y + h - 1);
    coh_record(COH_DIAG_READ, x, y, x + w - 1, y + h - 1);
    read_native(x, y, w, h, out);
    return 1;
}

int gl_renderer_vram_diff(uint32_t* mismatches, int bbox[4], int positions[16], uint32_t values[8])
{
    if (!g_gl.raster_ok || !g_gl.ctx || !g_gl.vram)
        return 0;
    std::vector<uint16_t> gpu;
    // The 1 MiB buffer is allocated before any GL work, so a failure leaves the renderer
    // untouched.
    try {
        gpu.resize(static_cast<size_t>(GL_VRAM_W) * GL_VRAM_H);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    pack_rect(0, 0, GL_VRAM_W - 1, GL_VRAM_H - 1);
    coh_record(COH_DIAG_COMPARE, 0, 0, GL_VRAM_W - 1, GL_VRAM_H - 1);
    read_native(0, 0, GL_VRAM_W, GL_VRAM_H, gpu.data());
    uint32_t count = 0;
    // Starts inverted, so with no mismatch the caller receives {1024, 512, -1, -1}, an empty box.
    int box[4] = {GL_VRAM_W, GL_VRAM_H, -1, -1};
    int samples = 0;
    for (int y = 0; y < GL_VRAM_H; ++y)
        for (int x = 0; x < GL_VRAM_W; ++x) {
            const size_t i = static_cast<size_t>(y) * GL_VRAM_W + x;
            const uint16_t cpu = g_gl.vram[i], g = gpu[i];
            if (cpu == g)
                continue;
            // count is tested before it grows, so the first mismatch is sampled whenever there is
            // one.
            if (samples < DIFF_SAMPLES && count % DIFF_SAMPLE_STRIDE == 0) {
                if (positions) {
                    positions[2 * samples] = x;
                    positions[2 * samples + 1] = y;
                }
                // CPU 0x7FFF against GPU 0x001F is stored as 0x7FFF001F.
                if (values)
                    values[samples] = (static_cast<uint32_t>(cpu) << 16) | g;
                samples++;
            }
            count++;
            box[0] = std::min(box[0], x);
            box[1] = std::min(box[1], y);
            box[2] = std::max(box[2], x);
            box[3] = std::max(box[3], y);
        }
    if (mismatches)
        *mismatches = count;
    if (bbox)
        std::memcpy(bbox, box, sizeof box);
    // The extra one separates a clean comparison, which returns 1, from one that could not run.
    return samples + 1;
}
