// Software rasteriser: wide surfaces, off-VRAM images wider than a framebuffer by a margin on each
// side, drawn as a third pass so primitives beyond the framebuffer's edges land in the margins.
#include "gpu/sw_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Width and margin are in native pixels; a width of 0 turns wide surfaces off.
int g_wide_w = 0;
int g_wide_off = 0;
// Shares its index with g_wide_base: slot i holds the image for the framebuffer at that base x. A
// null pointer marks a free slot.
uint16_t* g_wide_surf[SW_WIDE_SLOTS] = {};
int g_wide_base[SW_WIDE_SLOTS] = {-1, -1, -1, -1};
// Borrowed from one of the slots, which own the memory, so releasing the slots must also clear it.
uint16_t* g_wide_cur = nullptr;
int g_wide_cur_base = 0;
int32_t g_ws_bd_stretch_on = 1;
// A positive percentage sets the stretch factor directly; otherwise it is derived from the widths.
int32_t g_ws_bd_stretch_pct = 0;

namespace {

constexpr int PERCENT = 100;
constexpr int TILE_TEXELS = 16;
constexpr int TILE_BAND_ROWS = 240;

// Sizes are recomputed from the current scale and not stored with a surface, so surfaces must be
// released before the scale changes.
int surface_w() { return g_sw.scale * g_wide_w; }
int surface_h() { return g_sw.scale * VRAM_HEIGHT; }

// Only looks up and never allocates, so the read-out functions return 0 for a base that was not
// drawn.
uint16_t* find_surface(int base)
{
    for (int i = 0; i < SW_WIDE_SLOTS; ++i)
        if (g_wide_surf[i] && g_wide_base[i] == base)
            return g_wide_surf[i];
    return nullptr;
}

void fill_rows(uint16_t* surf, int y, int h, int x0, int x1, uint16_t colour)
{
    int s = g_sw.scale;
    // y and h are native rows while x0 and x1 are already scaled. Rows outside the surface are cut
    // off, not wrapped.
    int r0 = std::max(s * y, 0), r1 = std::min(s * (y + h), surface_h());
    for (int r = r0; r < r1; ++r)
        std::fill(surf + static_cast<ptrdiff_t>(r) * surface_w() + x0, surf + static_cast<ptrdiff_t>(r) * surface_w() + x1,
                  colour);
}

// 2.5 becomes 3 and -2.5 becomes -3, so both sides of a stretch centre round alike.
float round_half_away(float v) { return v >= 0.0f ? std::floor(v + 0.5f) : -std::floor(-v + 0.5f); }

} // namespace

// ---- configuration and targets ----

void sw_wide_release_all()
{
    for (int i = 0; i < SW_WIDE_SLOTS; ++i) {
        std::free(g_wide_surf[i]);
        g_wide_surf[i] = nullptr;
        g_wide_base[i] = -1;
    }
    g_wide_cur = nullptr;
}

void sw_wide_configure(int width, int margin)
{
    if (width <= 0) {
        sw_wide_release_all();
        g_wide_w = g_wide_off = 0;
        return;
    }
    // A new width changes the row stride, so existing images become unusable. A new margin alone
    // keeps them.
    if (width != g_wide_w)
        sw_wide_release_all();
    g_wide_w = width;
    g_wide_off = margin;
}

// Finds or creates the surface for a base. Returns null when wide drawing is off, all slots are
// taken or allocation fails; a used slot is not recycled.
uint16_t* wide_surf_for(int base)
{
    if (g_wide_w <= 0)
        return nullptr;
    if (uint16_t* s = find_surface(base))
        return s;
    for (int i = 0; i < SW_WIDE_SLOTS; ++i) {
        if (g_wide_surf[i])
            continue;
        auto* s = static_cast<uint16_t*>(std::calloc(static_cast<size_t>(surface_w()) * surface_h(), sizeof(uint16_t)));
        // The slot is claimed only on success, so a failed allocation can be tried again later.
        if (s) {
            g_wide_surf[i] = s;
            g_wide_base[i] = base;
        }
        return s;
    }
    return nullptr;
}

uint16_t* sw_wide_set_target(int base)
{
    g_wide_cur_base = base;
    g_wide_cur = wide_surf_for(base);
    return g_wide_cur;
}

void sw_wide_disable_target() { g_wide_cur = nullptr; }
int sw_wide_width() { return g_wide_w; }

bool sw_wide_target(RasterTarget* out)
{
    if (!g_wide_cur)
        return false;
    // Horizontal clipping spans the whole surface so that the margins can be drawn, while rows
    // follow the drawing area: clip_y2 = 239 at scale 2 ends at row 479.
    int s = g_sw.scale;
    *out = RasterTarget{g_wide_cur, surface_w(), surface_h(), s, 0, s * g_sw.clip_y1, surface_w() - 1,
                        s * (g_sw.clip_y2 + 1) - 1};
    return true;
}

// Converts VRAM x to surface x: with base 320 and margin 53, x = 320 lands on column 53.
int sw_wide_shift() { return g_wide_off - g_wide_cur_base; }

bool sw_wide_stretch(float* factor, float* centre)
{
    // n is the framebuffer width without its margins. When stretching does not apply, factor and
    // centre are left untouched.
    int n = g_wide_w - 2 * g_wide_off;
    if (!g_ws_bd_stretch_on || g_wide_w <= 0 || n <= 0 || !psx_ws_prim_in_backdrop())
        return false;
    *factor = g_ws_bd_stretch_pct > 0 ? static_cast<float>(g_ws_bd_stretch_pct) / PERCENT
                                      : static_cast<float>(g_wide_w) / static_cast<float>(n);
    *centre = static_cast<float>(g_wide_cur_base) + static_cast<float>(n) * 0.5f;
    return true;
}

// Scales the distance from the centre. For base 0, width 426 and margin 53, the factor is 426 /
// 320 and the centre 160, so x = 0 becomes -53, which the shift then moves to column 0.
int sw_wide_stretch_x(int x, float factor, float centre)
{
    return static_cast<int>(round_half_away((static_cast<float>(x) - centre) * factor + centre));
}

// ---- clears ----

void sw_wide_clear(int base, int y, int h, uint16_t colour)
{
    // Clearing can create the surface, so a base may be cleared before it is first a target.
    if (uint16_t* surf = wide_surf_for(base))
        fill_rows(surf, y, h, 0, surface_w(), colour);
}

void sw_wide_clear_margins(int base, int y, int h, uint16_t colour, int sides)
{
    uint16_t* surf = wide_surf_for(base);
    // Nothing is cleared if there is no margin or if the two margins would meet. Bit 0 of sides
    // selects the left one and bit 1 the right one.
    int e = g_sw.scale * g_wide_off, w = surface_w();
    if (!surf || e <= 0 || 2 * e >= w)
        return;
    if (sides & 1)
        fill_rows(surf, y, h, 0, e, colour);
    if (sides & 2)
        fill_rows(surf, y, h, w - e, w, colour);
}

// ---- read-out ----

int sw_render_wide_display(uint8_t* out, int pitch, int base, int y, int h)
{
    uint16_t* surf = find_surface(base);
    int s = g_sw.scale;
    if (!surf || g_wide_w <= 0 || s * h <= 0 || !out)
        return 0;
    int w = surface_w(), written = 0;
    for (int i = 0; i < s * h; ++i) {
        // Rows past either end of the surface repeat its first or last row.
        int src = std::clamp(s * y + i, 0, surface_h() - 1);
        uint8_t* row = out + static_cast<ptrdiff_t>(i) * pitch;
        const uint16_t* in = surf + static_cast<ptrdiff_t>(src) * w;
        for (int x = 0; x < w; ++x) {
            uint32_t argb = sw_display_pixel(in[x]);
            // pitch is in bytes and need not be a multiple of four, so pixels are copied bytewise
            // instead of through a uint32_t pointer.
            std::memcpy(row + 4 * x, &argb, sizeof argb);
        }
        written += w;
    }
    return written;
}

int sw_wide_dump_full(uint32_t* out, int capacity, int* w, int* h, int base)
{
    uint16_t* surf = find_surface(base);
    if (!surf || g_wide_w <= 0 || !out)
        return 0;
    int64_t total = int64_t{surface_w()} * surface_h();
    // capacity counts pixels. If it is too small, neither the buffer nor w and h are written.
    if (capacity < total)
        return 0;
    for (int64_t i = 0; i < total; ++i)
        out[i] = sw_display_pixel(surf[i]);
    if (w)
        *w = surface_w();
    if (h)
        *h = surface_h();
    return static_cast<int>(total);
}

// ---- tile ----

void sw_wide_emit_tile(int band_y, int x, int y, int u, int v, int clut_x, int clut_y, int texpage, int colour, int semi,
                       int mode, int raw)
{
    RasterTarget t;
    if (!sw_wide_target(&t))
        return;
    // Without a target the function has returned before this point. From here on the modulation,
    // raw and blending settings in g_sw are replaced and stay so after the call.
    g_sw.mod_r = static_cast<uint8_t>((colour >> 3) & SW_CHANNEL_MAX);
    g_sw.mod_g = static_cast<uint8_t>((colour >> 11) & SW_CHANNEL_MAX);
    g_sw.mod_b = static_cast<uint8_t>((colour >> 19) & SW_CHANNEL_MAX);
    g_sw.raw_texture = raw;
    g_sw.semi_trans_enabled = semi;
    g_sw.semi_trans_mode = mode & 3;
    int s = t.scale;
    // Replaces the target's own row limits with the band: at scale 2, band_y = 0 allows rows 0 to
    // 479.
    t.clip_y1 = std::max(s * band_y, 0);
    t.clip_y2 = std::min(s * (band_y + TILE_BAND_ROWS), t.height) - 1;
    raster_textured_rect(t, s * (x + sw_wide_shift()), s * y, TILE_TEXELS * s, TILE_TEXELS * s, u, v,
                         static_cast<uint16_t>(clut_x), static_cast<uint16_t>(clut_y), static_cast<uint16_t>(texpage));
}
