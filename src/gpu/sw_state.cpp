// Software rasteriser: drawing state, targets and texel sampling.
#include "gpu/sw_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace {

constexpr int TW_FIELD_BITS = 5;
constexpr uint32_t TW_FIELD_MASK = 0x1F;
constexpr int TW_UNIT = 8;  // texture-window fields count 8-texel steps
constexpr int BILINEAR_HALF = 128;
// Weights are fractions of 256 and a neighbour gets at most 128, so the main texel keeps at least
// half on each axis.
constexpr int BILINEAR_ONE = 256;
constexpr float BILINEAR_NUDGE = 0.015625f;  // keeps sampling positions just left of texel centres

SwState initial_state()
{
    SwState s{};
    s.scale = 1;
    s.hr_w = VRAM_WIDTH;
    s.hr_h = VRAM_HEIGHT;
    s.clip_x2 = VRAM_WIDTH - 1;
    s.clip_y2 = VRAM_HEIGHT - 1;
    s.mod_r = s.mod_g = s.mod_b = SW_NEUTRAL_MODULATION;
    // Limits are stored as u min, v min, u max, v max; the minima stay 0, so the whole page is
    // allowed until a draw narrows it.
    s.uv_lim[2] = s.uv_lim[3] = SW_UV_MASK;
    return s;
}

void free_hires()
{
    std::free(g_sw.hr);
    g_sw.hr = nullptr;
    // The size goes back to native together with the pointer, so the fields never describe a freed
    // surface.
    g_sw.hr_w = VRAM_WIDTH;
    g_sw.hr_h = VRAM_HEIGHT;
}

} // namespace

SwState g_sw = initial_state();

// ---- state operations ----

void sw_renderer_init(uint16_t* vram)
{
    // The buffer is borrowed, not copied, and has to outlive all drawing; the native target and
    // the samplers point straight into it. Scale, high-resolution surface, texture filter and UV
    // limits are left as they were.
    g_sw.vram = vram;
    g_sw.clip_x1 = g_sw.clip_y1 = 0;
    g_sw.clip_x2 = VRAM_WIDTH - 1;
    g_sw.clip_y2 = VRAM_HEIGHT - 1;
    g_sw.semi_trans_enabled = g_sw.semi_trans_mode = 0;
    g_sw.mask_set_bit = g_sw.mask_check_bit = 0;
    g_sw.tw_mask_x = g_sw.tw_mask_y = g_sw.tw_off_x = g_sw.tw_off_y = 0;
    g_sw.mod_r = g_sw.mod_g = g_sw.mod_b = SW_NEUTRAL_MODULATION;
    g_sw.raw_texture = 0;
}

void sw_renderer_set_scale(int n)
{
    // Surfaces of the old scale go first, even when n equals the current scale, so each call
    // discards their contents.
    free_hires();
    sw_wide_release_all();
    g_sw.scale = std::clamp(n, 1, SW_MAX_SCALE);
    // Scale 1 has no separate surface: hr stays null and sw_hires_target reports false.
    if (g_sw.scale == 1)
        return;
    int w = VRAM_WIDTH * g_sw.scale, h = VRAM_HEIGHT * g_sw.scale;
    // Starts out zeroed; nothing is copied over from native VRAM.
    g_sw.hr = static_cast<uint16_t*>(std::calloc(static_cast<size_t>(w) * h, sizeof(uint16_t)));
    // On a failed allocation drawing goes on at native size, with hr_w and hr_h already reset by
    // free_hires.
    if (!g_sw.hr) {
        g_sw.scale = 1;
        return;
    }
    g_sw.hr_w = w;
    g_sw.hr_h = h;
}

int sw_renderer_scale() { return g_sw.scale; }
void sw_set_texture_filter(int on) { g_sw.texture_filter = on ? 1 : 0; }
int sw_texture_filter() { return g_sw.texture_filter; }

void sw_set_semi_transparency(int enabled, int mode)
{
    g_sw.semi_trans_enabled = enabled;
    g_sw.semi_trans_mode = mode & 3;
}

void sw_set_mask_bits(int set_bit, int check_bit)
{
    g_sw.mask_set_bit = set_bit;
    g_sw.mask_check_bit = check_bit;
}

void sw_set_texture_window(uint32_t value)
{
    // Four 5-bit fields from the low end: mask x in bits 0-4, mask y in 5-9, offset x in 10-14,
    // offset y in 15-19.
    g_sw.tw_mask_x = static_cast<uint8_t>(value & TW_FIELD_MASK);
    g_sw.tw_mask_y = static_cast<uint8_t>((value >> TW_FIELD_BITS) & TW_FIELD_MASK);
    g_sw.tw_off_x = static_cast<uint8_t>((value >> (2 * TW_FIELD_BITS)) & TW_FIELD_MASK);
    g_sw.tw_off_y = static_cast<uint8_t>((value >> (3 * TW_FIELD_BITS)) & TW_FIELD_MASK);
}

void sw_set_color_modulation(int r, int g, int b, int raw)
{
    // Drops 8-bit factors to 5 bits, so 128 becomes the neutral 16.
    g_sw.mod_r = static_cast<uint8_t>((r >> 3) & SW_CHANNEL_MAX);
    g_sw.mod_g = static_cast<uint8_t>((g >> 3) & SW_CHANNEL_MAX);
    g_sw.mod_b = static_cast<uint8_t>((b >> 3) & SW_CHANNEL_MAX);
    g_sw.raw_texture = raw;
}

void sw_set_precise_triangle(int valid, int x0, int y0, int x1, int y1, int x2, int y2)
{
    g_sw.precise_x16[0] = x0;
    g_sw.precise_y16[0] = y0;
    g_sw.precise_x16[1] = x1;
    g_sw.precise_y16[1] = y1;
    g_sw.precise_x16[2] = x2;
    g_sw.precise_y16[2] = y2;
    g_sw.precise_valid = valid ? 1 : 0;
}

void sw_set_perspective_triangle(int valid, float q0, float q1, float q2)
{
    g_sw.perspective_q[0] = q0;
    g_sw.perspective_q[1] = q1;
    g_sw.perspective_q[2] = q2;
    // One zero, negative or NaN value makes the whole triangle invalid; only accepted triangles
    // are counted.
    g_sw.perspective_valid = valid && q0 > 0.0f && q1 > 0.0f && q2 > 0.0f;
    if (g_sw.perspective_valid)
        ++g_sw.perspective_triangles;
}

int sw_perspective_triangle_count() { return g_sw.perspective_triangles; }

void sw_set_draw_area(int x1, int y1, int x2, int y2)
{
    // All four edges are inclusive and kept inside VRAM. They aren't sorted: a right edge left of
    // the left one gives an empty area in which nothing is drawn.
    g_sw.clip_x1 = std::clamp(x1, 0, VRAM_WIDTH - 1);
    g_sw.clip_y1 = std::clamp(y1, 0, VRAM_HEIGHT - 1);
    g_sw.clip_x2 = std::clamp(x2, 0, VRAM_WIDTH - 1);
    g_sw.clip_y2 = std::clamp(y2, 0, VRAM_HEIGHT - 1);
}

void sw_get_draw_area(int* x1, int* y1, int* x2, int* y2)
{
    *x1 = g_sw.clip_x1;
    *y1 = g_sw.clip_y1;
    *x2 = g_sw.clip_x2;
    *y2 = g_sw.clip_y2;
}

// Vertices arrive with the offset already added.
void sw_set_draw_offset(int, int) {}

// ---- targets ----

RasterTarget sw_native_target()
{
    // The clip is copied, so a target has to be requested again after the draw area changes.
    return RasterTarget{g_sw.vram, VRAM_WIDTH, VRAM_HEIGHT, 1, g_sw.clip_x1, g_sw.clip_y1, g_sw.clip_x2, g_sw.clip_y2};
}

bool sw_hires_target(RasterTarget* out)
{
    if (!g_sw.hr)
        return false;
    // The inclusive far edge must take in the last pixel's whole block: clip_x2 = 319 at scale 2
    // becomes 639, where plain multiplication would give 638 and lose a column.
    int s = g_sw.scale;
    *out = RasterTarget{g_sw.hr,
                        g_sw.hr_w,
                        g_sw.hr_h,
                        s,
                        s * g_sw.clip_x1,
                        s * g_sw.clip_y1,
                        s * (g_sw.clip_x2 + 1) - 1,
                        s * (g_sw.clip_y2 + 1) - 1};
    return true;
}

// ---- texel sampling ----

bool sw_texture_window_active() { return g_sw.tw_mask_x || g_sw.tw_mask_y; }

TexSampler sw_make_sampler(uint16_t texpage, int clut_x, uint16_t clut_y)
{
    TexSampler s;
    s.vram = g_sw.vram;
    s.clut_row = g_sw.vram + (clut_y & VRAM_Y_MASK) * VRAM_WIDTH;
    s.clut_x = clut_x;
    s.page_x = (texpage & TEXPAGE_X_MASK) * TEXPAGE_X_UNIT;
    s.page_y = (texpage & TEXPAGE_Y_BIT) ? TEXPAGE_Y_UNIT : 0;
    s.depth = (texpage >> TEXPAGE_DEPTH_SHIFT) & TEXPAGE_DEPTH_MASK;
    // The window becomes an AND and an OR value per axis. Mask 1 with offset 1 gives ~8 and 8,
    // which turn coordinate 5 into 13; an empty mask changes nothing.
    s.and_u = ~(g_sw.tw_mask_x * TW_UNIT);
    // Offset bits outside the mask are dropped, so they can't disturb coordinate bits the window
    // leaves alone.
    s.or_u = (g_sw.tw_off_x & g_sw.tw_mask_x) * TW_UNIT;
    s.and_v = ~(g_sw.tw_mask_y * TW_UNIT);
    s.or_v = (g_sw.tw_off_y & g_sw.tw_mask_y) * TW_UNIT;
    return s;
}

uint16_t texel_fetch(int u, int v, uint16_t texpage, int clut_x, uint16_t clut_y)
{
    return sw_make_sampler(texpage, clut_x, clut_y).fetch(u & SW_UV_MASK, v & SW_UV_MASK);
}

namespace {

// One axis of the bilinear footprint: the neighbour coordinate and its weight (0-128).
void bilinear_axis(float pos, int* main, int* neighbour, int* weight)
{
    // Floor, unlike a plain cast, keeps the fraction in 0 to 1 for negative positions too.
    float base = std::floor(pos);
    int i = static_cast<int>(base);
    int f = static_cast<int>((pos - base) * 256.0f);
    // The neighbour lies on the side nearer the position: 3.25 gives f = 64, neighbour 2, weight
    // 64; 3.75 gives f = 192, neighbour 4, weight 64; 3.5 gives weight 0.
    if (f < BILINEAR_HALF) {
        *neighbour = i - 1;
        *weight = BILINEAR_HALF - f;
    } else {
        *neighbour = i + 1;
        *weight = f - BILINEAR_HALF;
    }
    *weight = std::min(*weight, BILINEAR_HALF);
    *main = i & SW_UV_MASK;
    *neighbour &= SW_UV_MASK;
}

} // namespace

uint16_t sw_fetch_bilinear(const TexSampler& s, float u, float v)
{
    int iu, nu, wx, iv, nv, wy;
    bilinear_axis(u, &iu, &nu, &wx);
    bilinear_axis(v, &iv, &nv, &wy);
    // Without a window, samples are held to the range kept by sw_store_uv_limits, so filtering
    // doesn't pull in texels from beside the sprite. With one, the limits are ignored.
    if (!sw_texture_window_active()) {
        iu = std::clamp(iu, g_sw.uv_lim[0], g_sw.uv_lim[2]);
        nu = std::clamp(nu, g_sw.uv_lim[0], g_sw.uv_lim[2]);
        iv = std::clamp(iv, g_sw.uv_lim[1], g_sw.uv_lim[3]);
        nv = std::clamp(nv, g_sw.uv_lim[1], g_sw.uv_lim[3]);
    }
    uint16_t t[4];
    t[0] = s.fetch(iu, iv);
    // The main texel alone decides transparency, so cut-out shapes keep their nearest-texel
    // outline.
    if (t[0] == SW_TRANSPARENT)
        return SW_TRANSPARENT;
    t[1] = s.fetch(nu, iv);
    t[2] = s.fetch(iu, nv);
    t[3] = s.fetch(nu, nv);
    int w[4] = {(BILINEAR_ONE - wx) * (BILINEAR_ONE - wy), wx * (BILINEAR_ONE - wy), (BILINEAR_ONE - wx) * wy,
                wx * wy};
    int total = 0, masked = 0, r = 0, g = 0, b = 0;
    for (int i = 0; i < 4; ++i) {
        // Transparent neighbours are left out and the rest divided by the remaining weight, so
        // edges don't darken. The main texel always counts with at least 128 * 128, so total can't
        // be zero.
        if (i > 0 && t[i] == SW_TRANSPARENT)
            continue;
        total += w[i];
        if (t[i] & PIXEL_MASK_BIT)
            masked += w[i];
        r += w[i] * ch_r(t[i]);
        g += w[i] * ch_g(t[i]);
        b += w[i] * ch_b(t[i]);
    }
    uint16_t out = pack555(r / total, g / total, b / total);
    // The mask bit is set when texels carrying it make up at least half of the weight used.
    return 2 * masked >= total ? static_cast<uint16_t>(out | PIXEL_MASK_BIT) : out;
}

uint16_t texel_fetch_bilinear(float u, float v, uint16_t texpage, int clut_x, uint16_t clut_y)
{
    return sw_fetch_bilinear(sw_make_sampler(texpage, clut_x, clut_y), u, v);
}

// Gives 0.484375 at scale 1 and 0.234375 at scale 2; a scale below 1 is treated as 1.
float sw_bilinear_offset(int scale) { return 0.5f / static_cast<float>(std::max(scale, 1)) - BILINEAR_NUDGE; }

void sw_store_uv_limits(int u_min, int u_max, int v_min, int v_max)
{
    auto store = [](int lo, int hi, int* out_lo, int* out_hi) {
        // Limits crossing a 256-texel boundary would wrap out of order: 250 to 260 would become
        // 250 to 4, which std::clamp can't take. The whole page is allowed instead.
        if ((lo >> 8) == (hi >> 8)) {
            *out_lo = lo & SW_UV_MASK;
            *out_hi = hi & SW_UV_MASK;
        } else {
            *out_lo = 0;
            *out_hi = SW_UV_MASK;
        }
    };
    store(u_min, u_max, &g_sw.uv_lim[0], &g_sw.uv_lim[2]);
    store(v_min, v_max, &g_sw.uv_lim[1], &g_sw.uv_lim[3]);
}
