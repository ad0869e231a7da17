/*
 * Hands the renderer sub-pixel positions and perspective weights for the next triangle of a GP0
 * command. Both prepare functions identify a vertex by the guest address its command word came
 * from and look up what the geometry tracking holds for that address. Each starts by switching
 * perspective off, so when both serve one triangle, prepare_precise_triangle has to run before
 * prepare_texture_triangle. The texture switch is also one of three settings that keep the
 * tracking on.
 */
#include "gpu/gpu.h"
#include "gpu/gpu_state.h"
#include "gpu/widescreen.h"
#include "gte/gte.h"

#include <algorithm>

namespace {

// Cuts a guest address down to a word-aligned offset in 2 MB of RAM: 0x80012346 becomes 0x12344.
constexpr uint32_t RAM_WORD_MASK = 0x1FFFFC;
constexpr int FIXED_16_16_SHIFT = 16;

int s_texture_correction_enabled = 0;

// Textured triangles seen, corrected, skipped (off), without a source address, without depth.
struct TexCorrCounts {
    uint64_t seen, corrected, skipped_off, no_source, no_depth;
};
TexCorrCounts s_texcorr{};

uint32_t vertex_source_addr(int index)
{
    // The marker is returned without an offset, because adding 4 * index would make it look like a
    // real address.
    if (g_gpu.gp0_cmd_source_addr == NO_SOURCE_ADDR)
        return static_cast<uint32_t>(NO_SOURCE_ADDR);
    return static_cast<uint32_t>(g_gpu.gp0_cmd_source_addr) + 4u * static_cast<uint32_t>(index);
}

void apply_tracking_rule()
{
    // Tracking has three users, so switching one of them off must not stop it for the other two.
    pgxp_set_enabled(s_texture_correction_enabled || gte_geometry_correction_enabled() || ws_precise_nclip_cfg);
}

} // namespace

// Precise positions carry over the executor's own shifts (offset, widescreen) as whole pixels.
void prepare_precise_triangle(int i0, int i1, int i2, const int xs[3], const int ys[3])
{
    gr_set_perspective_triangle(0, 0.0f, 0.0f, 0.0f);
    int out[6] = {};
    bool found = false;
    if (gte_geometry_correction_enabled()) {
        const int idx[3] = {i0, i1, i2};
        for (int k = 0; k < 3; ++k) {
            uint32_t word = g_gpu.gp0_cmd_buf[idx[k]];
            int raw_x = vertex_x(word), raw_y = vertex_y(word), px = 0, py = 0;
            uint16_t z = 0;
            if (!pgxp_get_precise_vertex(vertex_source_addr(idx[k]), word, raw_x, raw_y, &px, &py, &z))
                continue;
            found = true;
            // With raw_x 10, xs 50 and px at 10.25 (671744), the 40-pixel shift gives 2621440 +
            // 671744 = 3293184, which is 50.25. The shift is done unsigned because the difference
            // can be negative.
            out[2 * k] = static_cast<int>(static_cast<uint32_t>(xs[k] - raw_x) << FIXED_16_16_SHIFT) + px;
            out[2 * k + 1] = static_cast<int>(static_cast<uint32_t>(ys[k] - raw_y) << FIXED_16_16_SHIFT) + py;
        }
    }
    if (found)
        gr_set_precise_triangle(1, out[0], out[1], out[2], out[3], out[4], out[5]);
    else
        gr_set_precise_triangle(0, 0, 0, 0, 0, 0, 0);
}

void prepare_texture_triangle(int i0, int i1, int i2)
{
    gr_set_perspective_triangle(0, 0.0f, 0.0f, 0.0f);
    ++s_texcorr.seen;
    if (!s_texture_correction_enabled) {
        ++s_texcorr.skipped_off;
        return;
    }
    if (g_gpu.gp0_cmd_source_addr == NO_SOURCE_ADDR) {
        ++s_texcorr.no_source;
        return;
    }
    const int idx[3] = {i0, i1, i2};
    float w[3];
    // One vertex without a usable depth gives up the whole triangle, which then keeps the
    // perspective-off state set on entry.
    for (int k = 0; k < 3; ++k) {
        uint16_t z = 0;
        uint32_t addr = vertex_source_addr(idx[k]) & RAM_WORD_MASK;
        if (!gte_precision_load_word(addr, g_gpu.gp0_cmd_buf[idx[k]], 0, 0, &z) || z == 0) {
            ++s_texcorr.no_depth;
            return;
        }
        w[k] = 1.0f / static_cast<float>(z);
    }
    ++s_texcorr.corrected;
    // Dividing by the largest weight gives the nearest vertex 1: depths 100, 200 and 400 become 1,
    // 0.5 and 0.25.
    float m = std::max({w[0], w[1], w[2]});
    gr_set_perspective_triangle(1, w[0] / m, w[1] / m, w[2] / m);
}

void gpu_texture_correction_set(int on)
{
    s_texture_correction_enabled = on ? 1 : 0;
    apply_tracking_rule();
}

int gpu_texture_correction_enabled() { return s_texture_correction_enabled; }
int gpu_texture_correction_hits() { return sw_perspective_triangle_count(); }

void gpu_texture_correction_stats(uint64_t* seen, uint64_t* corrected, uint64_t* skipped_off, uint64_t* no_source,
                                  uint64_t* no_depth)
{
    if (seen) *seen = s_texcorr.seen;
    if (corrected) *corrected = s_texcorr.corrected;
    if (skipped_off) *skipped_off = s_texcorr.skipped_off;
    if (no_source) *no_source = s_texcorr.no_source;
    if (no_depth) *no_depth = s_texcorr.no_depth;
}

void gpu_pgxp_rederive_enable() { apply_tracking_rule(); }
