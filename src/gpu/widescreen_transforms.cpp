// Widescreen engine: 2-D and UI transforms applied to packet coordinates before the drawing offset.
#include "gpu/gpu.h"
#include "gpu/gpu_state.h"
#include "gpu/primitives_internal.h"
#include "gpu/widescreen.h"

#include <algorithm>

int ws_nw_hud_corners = 0, ws_nw_hud_tag_rects = 0;
// Half-open address range, stored masked. While both ends are equal the range is empty and matches
// no packet.
uint32_t ws_nw_left_hud_packet_lo = 0, ws_nw_left_hud_packet_hi = 0;
uint64_t ws_auto_ui_candidate_count = 0, ws_auto_ui_transform_count = 0;

namespace {

struct Box {
    int min_x, min_y, max_x, max_y;
};

bool plain_43() { return gpu_ws_present_native_43() != 0; }
bool squeeze_configured() { return ws_xnum != ws_xden; }

bool native_wide_wider()
{
    return ws_mode == WS_MODE_NATIVE_WIDE && !plain_43() && ws_wider_than_43();
}

bool freshly_tagged() { return ws_mode != WS_MODE_OFF && ws_fresh_tag(nullptr); }

int viewport_origin()
{
    int origin = 0;
    return ws_local_viewport_layout(&origin, nullptr, nullptr, nullptr) ? origin : 0;
}

// The local viewport's half width when its layout applies, else the described display width.
int viewport_or_desc_width()
{
    int half = 0;
    return ws_local_viewport_layout(nullptr, &half, nullptr, nullptr) ? half : ws_desc_width();
}

// Full-screen and large elements are never treated as UI.
bool ui_sized(const Box& b, int vp, int w, int h)
{
    // All four sides must reach the screen edges for this rejection. The next test needs both
    // limits exceeded: at 320x240 a 300x40 bar still passes as UI, while a 200x100 panel does not.
    if (b.min_x <= vp && b.max_x >= vp + w && b.min_y <= 0 && b.max_y >= h)
        return false;
    return !((b.max_x - b.min_x) > w / 2 && (b.max_y - b.min_y) > h / 4);
}

// The prepass item of the current packet, or null when the automatic UI squeeze does not apply.
const WsUiItem* ui_item()
{
    uint32_t source = 0;
    if (!ws_auto_ui_squash || !squeeze_configured() || plain_43() || !ws_source(&source) ||
        ws_ui_prepass_count == 0)
        return nullptr;
    // The address is masked before the comparison with the prepass sources; the first matching
    // item wins.
    source &= WS_PACKET_MASK;
    for (int i = 0; i < ws_ui_prepass_count; ++i)
        if (ws_ui_prepass[i].source == source)
            return &ws_ui_prepass[i];
    return nullptr;
}

// Anchor by the box's centre: left third, middle or right third of width w from origin vp.
int third_anchor(int vp, int e, int size, int w)
{
    // Six times the centre, which keeps the halves and thirds in integers. With w = 320 the limits
    // are 640 and 1280: e = 10, size = 16 gives 108 and anchors left, e = 290 gives 1788 and
    // anchors right.
    int c = 3 * (2 * e + size);
    if (c < 2 * w)
        return vp;
    if (c > 4 * w)
        return vp + w;
    return vp + w / 2;
}

// Native-wide draw targets widen the drawing area.
bool wide_draw_target()
{
    if (ws_mode != WS_MODE_NATIVE_WIDE || plain_43())
        return false;
    return ws_local_viewport_draw_target(nullptr) || ws_display_viewport_draw_target(nullptr) ||
           ws_is_fb_base(g_gpu.draw_area_left);
}

} // namespace

// ---- tag and UI squeeze ----

int ws_tagged_anchor(int* anchor)
{
    if (!squeeze_configured() || plain_43())
        return 0;
    int32_t a = 0;
    if (!ws_fresh_tag(&a))
        return 0;
    if (anchor)
        *anchor = a;
    return 1;
}

void ws_auto_ui_transform_quad(int x[4], int y[4])
{
    // Freshly tagged packets are left alone here, so the automatic squeeze does not act on them.
    // Rotated or skewed quads are refused as well.
    if (freshly_tagged() || !ws_axis_aligned_quad(x, y))
        return;
    Box b{*std::min_element(x, x + 4), *std::min_element(y, y + 4), *std::max_element(x, x + 4),
          *std::max_element(y, y + 4)};
    if (!ui_sized(b, viewport_origin(), viewport_or_desc_width(), ws_desc_height()))
        return;
    const WsUiItem* item = ui_item();
    if (!item)
        return;
    ++ws_auto_ui_candidate_count;
    // All four corners are squeezed about one anchor, so the quad remains a rectangle and shared
    // edges stay shared.
    for (int i = 0; i < 4; ++i)
        x[i] = squeeze_about(item->anchor, x[i]);
    ++ws_auto_ui_transform_count;
}

// Returns 1 only when both x and width were rewritten; on 0 the caller's values are unchanged and
// another rule may be applied, as ws_sprt_fixed_transform does.
int ws_auto_ui_transform_rect(int* x, int y, int* width, int height)
{
    if (*width <= 0 || freshly_tagged())
        return 0;
    Box b{*x, y, *x + *width, y + height};
    if (!ui_sized(b, viewport_origin(), ws_disp_w(), ws_desc_height()))
        return 0;
    const WsUiItem* item = ui_item();
    if (!item)
        return 0;
    ++ws_auto_ui_candidate_count;
    *x = squeeze_about(item->anchor, *x);
    *width = squeeze_width(*width);
    ++ws_auto_ui_transform_count;
    return 1;
}

// Tries the tag's anchor, then the prepass item, then the screen third if the HUD option is set.
// The first that applies moves x and gives the new width; 0 means no transform, so the caller
// keeps the original size.
int ws_sprt_fixed_transform(int* x, int y, int size)
{
    int anchor = 0;
    if (ws_tagged_anchor(&anchor)) {
        *x = squeeze_about(anchor, *x);
        return squeeze_width(size);
    }
    int w = size;
    if (ws_auto_ui_transform_rect(x, y, &w, size))
        return w;
    if (!ws_hud_sprt)
        return 0;
    // The third is chosen from the position inside the viewport, but the anchor comes back with
    // the origin added, matching the coordinate space of *x.
    int vp = viewport_origin();
    *x = squeeze_about(third_anchor(vp, *x - vp, size, ws_disp_w()), *x);
    return squeeze_width(size);
}

// ---- native-wide HUD shift ----

int ws_nw_hud_shift(int x, int w)
{
    if (!native_wide_wider())
        return 0;
    int m = ws_side_margin();
    if (m <= 0)
        return 0;
    uint32_t source = 0;
    bool have_source = ws_source(&source);
    source &= WS_ADDR_MASK;
    // have_source is needed because source stays 0 without a known address, and 0 could lie inside
    // a range that starts at 0.
    bool in_range = have_source && ws_nw_left_hud_packet_lo < ws_nw_left_hud_packet_hi &&
                    source >= ws_nw_left_hud_packet_lo && source < ws_nw_left_hud_packet_hi;
    // The corner option admits every packet; without it only those in the configured range may
    // move.
    if (!in_range && !ws_nw_hud_corners)
        return 0;
    if (ws_anchor_addr != 0 && !ws_nw_hud_tag_rects && freshly_tagged())
        return 0;
    int origin = 0, half = 0, width = 0;
    if (ws_local_viewport_layout(&origin, &half, nullptr, nullptr)) {
        x -= origin;
        width = half;
    } else {
        width = ws_desc_width();
    }
    // Same thirds test as third_anchor, but the result is a shift: with width 320 and margin 53, a
    // 16-pixel element at x = 8 moves by -53, one at x = 296 by +53, and the middle third stays
    // put.
    int c = 3 * (2 * x + w);
    if (c < 2 * width)
        return -m;
    return c > 4 * width ? m : 0;
}

void ws_nw_hud_shift_vertices(int x[3])
{
    int lo = std::min({x[0], x[1], x[2]}), hi = std::max({x[0], x[1], x[2]});
    // One shift is taken from the triangle's whole extent and given to each vertex, so its shape
    // is kept.
    int d = ws_nw_hud_shift(lo, hi - lo);
    for (int i = 0; i < 3; ++i)
        x[i] += d;
}

void gpu_ws_set_nw_hud_corners(int on) { ws_nw_hud_corners = on ? 1 : 0; }
void gpu_ws_set_nw_hud_tag_rects(int on) { ws_nw_hud_tag_rects = on ? 1 : 0; }

void gpu_ws_set_nw_left_hud_packet_range(uint32_t lo, uint32_t hi)
{
    // Uses the same mask as the packet address in ws_nw_hud_shift, so the two can be compared
    // directly.
    ws_nw_left_hud_packet_lo = lo & WS_ADDR_MASK;
    ws_nw_left_hud_packet_hi = hi & WS_ADDR_MASK;
}

// ---- geometry tests ----

int ws_axis_aligned_quad(const int x[4], const int y[4])
{
    int min_x = *std::min_element(x, x + 4), max_x = *std::max_element(x, x + 4);
    int min_y = *std::min_element(y, y + 4), max_y = *std::max_element(y, y + 4);
    unsigned corners = 0;
    for (int i = 0; i < 4; ++i) {
        if ((x[i] != min_x && x[i] != max_x) || (y[i] != min_y && y[i] != max_y))
            return 0;
        // A coordinate equal to both extremes counts as the minimum.
        int right = x[i] == min_x ? 0 : 1, bottom = y[i] == min_y ? 0 : 1;
        // Each vertex sets one bit for its corner, in any order. Four distinct corners give 0xF; a
        // repeated corner, or a quad with no width or height, leaves a bit clear and fails.
        corners |= 1u << (right + 2 * bottom);
    }
    return corners == 0xF ? 1 : 0;
}

void draw_area_host_x_bounds(int* left, int* right)
{
    int l = g_gpu.draw_area_left, r = g_gpu.draw_area_right;
    int off = wide_draw_target() ? ws_nw_offset() : 0;
    if (off > 0) {
        int w = viewport_or_desc_width();
        int widened_left = l - off;
        // With left 0, right 319, offset 53 and width 320 the bounds become -53 and 372. The
        // maximum keeps a right edge that already lies further out.
        int widened_right = std::max(r, l + off + w - 1);
        if (widened_left < l)
            l = widened_left;
        r = widened_right;
    }
    *left = l;
    *right = r;
}

// Returns 1 only when the triangle's box lies wholly outside. The bounds are inclusive, so
// touching an edge counts as inside, and only the horizontal ones are widened.
int draw_area_out_bbox(const int x[3], const int y[3])
{
    int left = 0, right = 0;
    draw_area_host_x_bounds(&left, &right);
    int min_x = std::min({x[0], x[1], x[2]}), max_x = std::max({x[0], x[1], x[2]});
    int min_y = std::min({y[0], y[1], y[2]}), max_y = std::max({y[0], y[1], y[2]});
    return (max_x < left || right < min_x || max_y < g_gpu.draw_area_top || g_gpu.draw_area_bottom < min_y) ? 1 : 0;
}
