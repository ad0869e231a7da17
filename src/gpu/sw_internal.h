// Software rasteriser: module state, the target record and the per-pixel rules its files share.
#pragma once

#include "gpu/gpu.h"
#include "gpu/gpu_state.h"

#include <cstdint>

// ---- module state ----

constexpr int SW_MAX_SCALE = 4;
constexpr int SW_NEUTRAL_MODULATION = 16;  // modulation value that leaves a texel unchanged

struct SwState {
    uint16_t* vram;        // bound VRAM, 1024 x 512
    int scale;             // internal resolution scale, 1-4
    uint16_t* hr;          // high-resolution VRAM, hr_w x hr_h; null at scale 1
    int hr_w, hr_h;
    int clip_x1, clip_y1, clip_x2, clip_y2;  // drawing area, inclusive
    int semi_trans_enabled;
    int semi_trans_mode;
    int mask_set_bit;
    int mask_check_bit;
    uint8_t tw_mask_x, tw_mask_y, tw_off_x, tw_off_y;  // texture window, 5 bits each
    uint8_t mod_r, mod_g, mod_b;                       // modulation, 0-31
    int raw_texture;
    int texture_filter;
    int uv_lim[4];  // bilinear clamp: u min, v min, u max, v max
    int precise_valid;
    int precise_x16[3], precise_y16[3];
    int perspective_valid;
    float perspective_q[3];
    int perspective_triangles;
};

extern SwState g_sw;

// Where one pass of a drawing operation writes.
struct RasterTarget {
    uint16_t* pixels;
    int width;   // also the stride
    int height;
    int scale;   // surface pixels per VRAM pixel along each axis
    int clip_x1, clip_y1, clip_x2, clip_y2;  // inclusive, in surface pixels
};

// The native pass: VRAM clipped to the drawing area.
RasterTarget sw_native_target();
// The high-resolution pass; false when there is no high-resolution VRAM.
bool sw_hires_target(RasterTarget* out);
// The wide-surface pass, on the current wide surface; false when there is none. The drawing area
// limits rows only, and VRAM column x maps to surface column s * (x + sw_wide_shift()).
bool sw_wide_target(RasterTarget* out);

// ---- wide surfaces (sw_wide_surfaces.cpp) ----

constexpr int SW_WIDE_SLOTS = 4;
extern int g_wide_w;    // surface width in native pixels; 0 when off
extern int g_wide_off;  // margin on each side in native pixels
extern uint16_t* g_wide_surf[SW_WIDE_SLOTS];
extern int g_wide_base[SW_WIDE_SLOTS];  // -1 free
extern uint16_t* g_wide_cur;
extern int g_wide_cur_base;

void sw_wide_release_all();
int sw_wide_shift();
// Backdrop stretch of the primitive being drawn: its factor and centre; false when none applies.
bool sw_wide_stretch(float* factor, float* centre);
// round((x - centre) * factor + centre), half away from zero, in single precision.
int sw_wide_stretch_x(int x, float factor, float centre);

// ---- VRAM pixel fields ----

constexpr uint16_t SW_RED_MASK = 0x001F;
constexpr int SW_GREEN_SHIFT = 5;
constexpr int SW_BLUE_SHIFT = 10;
constexpr int SW_CHANNEL_MAX = 31;
constexpr uint16_t SW_COLOUR_BITS = 0x7FFF;
constexpr uint16_t SW_TRANSPARENT = 0x0000;

inline int ch_r(uint16_t p) { return p & SW_CHANNEL_MAX; }
inline int ch_g(uint16_t p) { return (p >> SW_GREEN_SHIFT) & SW_CHANNEL_MAX; }
inline int ch_b(uint16_t p) { return (p >> SW_BLUE_SHIFT) & SW_CHANNEL_MAX; }
inline uint16_t pack555(int r, int g, int b)
{
    return static_cast<uint16_t>(r | g << SW_GREEN_SHIFT | b << SW_BLUE_SHIFT);
}
// A VRAM pixel as a 32-bit display pixel: each 5-bit channel c widened to (c << 3) | (c >> 2).
inline uint32_t sw_display_pixel(uint16_t p)
{
    auto expand5 = [](int c) { return static_cast<uint32_t>((c << 3) | (c >> 2)); };
    return 0xFF000000u | expand5(ch_r(p)) << 16 | expand5(ch_g(p)) << 8 | expand5(ch_b(p));
}
inline int clamp_channel(int c) { return c < 0 ? 0 : (c > SW_CHANNEL_MAX ? SW_CHANNEL_MAX : c); }

// ---- texel sampling (sw_state.cpp) ----

// Texture coordinates are bytes within the page.
constexpr int SW_UV_MASK = 0xFF;

// Texture-page attribute fields.
constexpr uint16_t TEXPAGE_X_MASK = 0xF;
constexpr int TEXPAGE_X_UNIT = 64;
constexpr uint16_t TEXPAGE_Y_BIT = 1u << 4;
constexpr int TEXPAGE_Y_UNIT = 256;
constexpr int TEXPAGE_DEPTH_SHIFT = 7;
constexpr int TEXPAGE_DEPTH_MASK = 3;
enum : int { TEX_DEPTH_4BIT = 0, TEX_DEPTH_8BIT = 1, TEX_DEPTH_15BIT = 2 };

// Texel fetch with the page, CLUT and texture window of one primitive resolved once.
struct TexSampler {
    const uint16_t* vram;
    const uint16_t* clut_row;
    int clut_x;
    int page_x;
    int page_y;
    int depth;
    int and_u, or_u, and_v, or_v;  // texture window as AND/OR masks

    // Texel at (u, v), 0-255 each, for a colour depth known at compile time.
    template <int Depth>
    uint16_t fetch_depth(int u, int v) const
    {
        u = (u & and_u) | or_u;
        v = (v & and_v) | or_v;
        const uint16_t* row = vram + ((v + page_y) & VRAM_Y_MASK) * VRAM_WIDTH;
        if constexpr (Depth == TEX_DEPTH_4BIT) {
            uint16_t word = row[(page_x + (u >> 2)) & VRAM_X_MASK];
            int index = (word >> ((u & 3) * 4)) & 0xF;
            return clut_row[(clut_x + index) & VRAM_X_MASK];
        } else if constexpr (Depth == TEX_DEPTH_8BIT) {
            uint16_t word = row[(page_x + (u >> 1)) & VRAM_X_MASK];
            int index = (word >> ((u & 1) * 8)) & 0xFF;
            return clut_row[(clut_x + index) & VRAM_X_MASK];
        } else {
            return row[(page_x + u) & VRAM_X_MASK];
        }
    }

    uint16_t fetch(int u, int v) const
    {
        switch (depth) {
        case TEX_DEPTH_4BIT:
            return fetch_depth<TEX_DEPTH_4BIT>(u, v);
        case TEX_DEPTH_8BIT:
            return fetch_depth<TEX_DEPTH_8BIT>(u, v);
        default:
            return fetch_depth<TEX_DEPTH_15BIT>(u, v);
        }
    }
};

TexSampler sw_make_sampler(uint16_t texpage, int clut_x, uint16_t clut_y);
// Bilinear sample at (u, v) in texels, texel centres at +0.5.
uint16_t sw_fetch_bilinear(const TexSampler& s, float u, float v);
uint16_t texel_fetch(int u, int v, uint16_t texpage, int clut_x, uint16_t clut_y);
uint16_t texel_fetch_bilinear(float u, float v, uint16_t texpage, int clut_x, uint16_t clut_y);
// Offset added to bilinear sampling positions on a target of the given scale.
float sw_bilinear_offset(int scale);
// Stores the bilinear clamp from the lowest and highest u and v of a primitive.
void sw_store_uv_limits(int u_min, int u_max, int v_min, int v_max);
bool sw_texture_window_active();

// ---- pixel rules ----

// Per-primitive copy of the blend and mask state.
struct PixelOps {
    int semi;
    int mode;
    uint16_t set_mask;
    bool check_mask;
};

inline PixelOps sw_pixel_ops()
{
    return PixelOps{g_sw.semi_trans_enabled, g_sw.semi_trans_mode,
                    static_cast<uint16_t>(g_sw.mask_set_bit ? PIXEL_MASK_BIT : 0), g_sw.mask_check_bit != 0};
}

inline uint16_t blend555(uint16_t back, uint16_t front, int mode)
{
    int br = ch_r(back), bg = ch_g(back), bb = ch_b(back);
    int fr = ch_r(front), fg = ch_g(front), fb = ch_b(front);
    switch (mode) {
    case 0:
        return pack555((br + fr) >> 1, (bg + fg) >> 1, (bb + fb) >> 1);
    case 1:
        return pack555(clamp_channel(br + fr), clamp_channel(bg + fg), clamp_channel(bb + fb));
    case 2:
        return pack555(clamp_channel(br - fr), clamp_channel(bg - fg), clamp_channel(bb - fb));
    default:
        return pack555(clamp_channel(br + (fr >> 2)), clamp_channel(bg + (fg >> 2)), clamp_channel(bb + (fb >> 2)));
    }
}

// Mask check, blending, mask set and store; false when the destination's mask bit kept it.
inline bool sw_store(uint16_t* dst, uint16_t colour, bool blend, const PixelOps& ops)
{
    // Opaque stores without a mask check never read the destination.
    if (ops.check_mask || blend) {
        uint16_t back = *dst;
        if (ops.check_mask && (back & PIXEL_MASK_BIT))
            return false;
        if (blend)
            colour = blend555(back, colour, ops.mode);
    }
    *dst = static_cast<uint16_t>(colour | ops.set_mask);
    return true;
}

// min(31, (m * t) >> 4) for every modulation m and texel channel t, 0-31 each.
struct ModulationTable {
    uint8_t v[32][32];
    constexpr ModulationTable() : v{}
    {
        for (int m = 0; m < 32; ++m)
            for (int t = 0; t < 32; ++t)
                v[m][t] = static_cast<uint8_t>((m * t) >> 4 > SW_CHANNEL_MAX ? SW_CHANNEL_MAX : (m * t) >> 4);
    }
};
inline constexpr ModulationTable SW_MODULATION{};

// Texel colour after modulation (or raw), bit 15 clear.
inline uint16_t sw_modulate(uint16_t texel, int mr, int mg, int mb, bool raw)
{
    if (raw)
        return static_cast<uint16_t>(texel & SW_COLOUR_BITS);
    return pack555(SW_MODULATION.v[mr][ch_r(texel)], SW_MODULATION.v[mg][ch_g(texel)],
                   SW_MODULATION.v[mb][ch_b(texel)]);
}

// sw_modulate's table as arithmetic, for loops the compiler vectorises; m and channels 0-31.
inline uint16_t sw_modulate_arith(uint16_t texel, uint16_t mr, uint16_t mg, uint16_t mb)
{
    auto channel = [](uint16_t m, uint16_t t) {
        uint16_t v = static_cast<uint16_t>((m * t) >> 4);
        return v > SW_CHANNEL_MAX ? static_cast<uint16_t>(SW_CHANNEL_MAX) : v;
    };
    uint16_t r = channel(mr, texel & SW_RED_MASK);
    uint16_t g = channel(mg, (texel >> SW_GREEN_SHIFT) & SW_CHANNEL_MAX);
    uint16_t b = channel(mb, (texel >> SW_BLUE_SHIFT) & SW_CHANNEL_MAX);
    return static_cast<uint16_t>(r | g << SW_GREEN_SHIFT | b << SW_BLUE_SHIFT);
}

// Whether columns [x0, x0 + n) (inside 0-1023) meet the VRAM columns [first, first + count), which
// may wrap past the right edge.
inline bool sw_columns_overlap(int x0, int n, int first, int count)
{
    auto meets = [&](int a) { return x0 < a + count && a < x0 + n; };
    return meets(first) || meets(first - VRAM_WIDTH);
}

// Whether stores into this target mark VRAM rows dirty.
inline bool sw_marks_rows(const RasterTarget& t) { return t.pixels == g_sw.vram && g_psx_vram_dirty_tracking; }

// ---- texture colour source shared by textured rasterisers ----

// Sampling mode and modulation of one textured primitive.
struct TexShade {
    TexSampler sampler;
    bool bilinear;
    float offset;  // bilinear sampling offset for the target's scale
    bool raw;
    int mr, mg, mb;

    // Fetches at (u, v); false for a transparent texel.
    bool sample_nearest(int u, int v, uint16_t* texel) const
    {
        *texel = sampler.fetch(u & SW_UV_MASK, v & SW_UV_MASK);
        return *texel != SW_TRANSPARENT;
    }
    bool sample_float(float u, float v, uint16_t* texel) const
    {
        if (bilinear)
            *texel = sw_fetch_bilinear(sampler, u + offset, v + offset);
        else
            *texel = sampler.fetch(static_cast<int>(u) & SW_UV_MASK, static_cast<int>(v) & SW_UV_MASK);
        return *texel != SW_TRANSPARENT;
    }
};

// ---- helpers between the rasteriser's files ----

// sw_transfers.cpp: writes one native pixel's s x s block into the high-resolution VRAM.
void sw_hires_block(int x, int y, uint16_t pixel);
// sw_rectangles.cpp: the rectangle rasterisers on one target.
void raster_textured_rect(const RasterTarget& t, int x, int y, int w, int h, int u, int v, uint16_t clut_x,
                          uint16_t clut_y, uint16_t texpage);
void raster_textured_rect_scaled(const RasterTarget& t, int x, int y, int w, int h, int u0, int v0, int u1, int v1,
                                 uint16_t clut_x, uint16_t clut_y, uint16_t texpage);
void raster_flat_rect(const RasterTarget& t, int x, int y, int w, int h, uint16_t colour);
