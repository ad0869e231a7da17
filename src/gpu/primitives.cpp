/*
 * Runs a complete GP0 command from the command buffer by looking up its opcode in a table built at
 * compile time. Fills, lines and rectangles are carried out here, while polygons, transfers and
 * environment commands are passed on. Lines and rectangles are adjusted for widescreen in display
 * coordinates, then offset, tested against the drawing area, given their blend state and drawn.
 * The helpers at the end apply the same steps for polygons, and all of them share the draw mode in
 * g_gpu, which textured polygons overwrite.
 */
#include "gpu/gpu.h"
#include "gpu/gpu_state.h"
#include "gpu/primitives_internal.h"
#include "gpu/widescreen.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

constexpr uint32_t FILL_X_MASK = 0x3F0;
constexpr uint32_t FILL_W_MASK = 0x7F0;
constexpr uint32_t FILL_W_ROUND = 15;
constexpr uint32_t RECT60_WIDE_BITS = 0xFC00;
constexpr uint32_t RECT60_TALL_LIMIT = 0x1FFFFFF;

// Records are valid up to sq_cap_count; reading the capture stops recording but leaves them in
// place until the next arming.
GpuShadedQuadRecord sq_cap_buf[GPU_SHADED_QUAD_CAPTURE_MAX];
int sq_cap_armed = 0;
int sq_cap_count = 0;

// Works on VRAM coordinates directly: neither the drawing offset nor the drawing area is applied
// here.
void exec_fill()
{
    const uint32_t* w = g_gpu.gp0_cmd_buf;
    int x = static_cast<int>(w[1] & FILL_X_MASK);
    int y = static_cast<int>((w[1] >> 16) & VRAM_Y_MASK);
    // Widths round up to a multiple of 16: 33 becomes 48, and 1023 becomes 1024, which is why the
    // mask keeps an eleventh bit. The x position is rounded down instead.
    int width = static_cast<int>(((w[2] & VRAM_X_MASK) + FILL_W_ROUND) & FILL_W_MASK);
    int height = static_cast<int>((w[2] >> 16) & VRAM_Y_MASK);
    uint16_t colour = colour15(w[0]);
    gr_fill_rect(x, y, width, height, colour);
    // The masked x is never negative, so -1 cannot match if no target is reported.
    int target_x = -1;
    if (native_wide_active() && (ws_is_fb_base(x) || (ws_local_viewport_draw_target(&target_x) && target_x == x)))
        gr_wide_clear(x, y, height, colour);
}

void exec_line(uint32_t op)
{
    const uint32_t* w = g_gpu.gp0_cmd_buf;
    bool shaded = (op & 0x10) != 0;
    // A shaded line has its second colour in word 2, which moves the second vertex to word 3.
    uint32_t v1 = shaded ? w[3] : w[2];
    int x0 = vertex_x(w[1]), y0 = vertex_y(w[1]), x1 = vertex_x(v1), y1 = vertex_y(v1);
    // An oversized line is dropped whole, not clipped; the test uses coordinates from before any
    // shift or offset.
    if (std::abs(x1 - x0) > MAX_SPAN_X || std::abs(y1 - y0) > MAX_SPAN_Y)
        return;
    if (ws_anchor_addr == 0 && native_wide_active()) {
        // The shift is worked out from the line's left end and width, then applied to both ends so
        // the slope stays the same.
        int d = ws_nw_hud_shift(std::min(x0, x1), std::abs(x1 - x0));
        x0 += d;
        x1 += d;
    }
    x0 += g_gpu.draw_offset_x;
    x1 += g_gpu.draw_offset_x;
    y0 += g_gpu.draw_offset_y;
    y1 += g_gpu.draw_offset_y;
    if (bbox_outside_effective_area(std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1)))
        return;
    set_semi_transparency_of(w[0]);
    if (shaded)
        gr_draw_shaded_line(x0, y0, colour15(w[0]), x1, y1, colour15(w[2]));
    else
        gr_draw_line(x0, y0, x1, y1, colour15(w[0]));
}

// ---- rectangles ----

struct RectKind {
    int size;      // 0: size word follows
    bool cull;     // tested against the effective drawing area
    // Says whether the native-wide shift applies after any squeeze.
    bool hud_shift;
};

// Indexed by (opcode - 60h) / 4.
constexpr RectKind kRectKinds[8] = {
    {0, true, true},   // 60h flat, given size
    {0, true, true},   // 64h textured, given size
    {1, true, true},   // 68h flat 1x1
    {1, false, false}, // 6Ch textured 1x1
    {8, true, true},   // 70h flat 8x8
    {8, true, true},   // 74h textured 8x8
    {16, false, true}, // 78h flat 16x16
    {16, true, true},  // 7Ch textured 16x16
};

struct Rect {
    int x, y, w, h;
    // Set when the width no longer matches the texture span, so the textured draw has to stretch
    // instead of copying one to one.
    bool scaled;
};

// Full-screen flat rectangles are widened over both native-wide margins.
void widen_full_screen_rect(Rect& r)
{
    int m = ws_nw_offset();
    int h = display_height_or_default();
    if (r.x <= ws_disp_x() && r.x + r.w >= ws_disp_x() + ws_disp_w() && r.y <= 0 && r.y + r.h >= h) {
        r.x -= m;
        r.w += 2 * m;
    }
}

// Fixed-size HUD sprites are squeezed about the nearest third of the screen.
void hud_sprite_squeeze(Rect& r)
{
    int origin = 0;
    if (!ws_local_viewport_layout(&origin, nullptr, nullptr, nullptr))
        origin = 0;
    int width = ws_disp_w();
    if (width == 0)
        width = DEFAULT_DISPLAY_WIDTH;
    // Six times the sprite's centre relative to the origin, so the thirds can be compared without
    // division. At width 320, a 16-wide sprite at x 200 gives 1248, between 640 and 1280, and is
    // anchored at the middle, 160. Below 640 the anchor is the left edge, above 1280 the right
    // edge.
    int centre6 = 6 * (r.x - origin) + 3 * r.w;
    if (centre6 >= 2 * width)
        origin += (centre6 <= 4 * width) ? width / 2 : width;
    int w2 = squeeze_width(r.w);
    r.x = squeeze_about(origin, r.x);
    r.scaled = r.scaled || w2 != r.w;
    r.w = w2;
}

// At most one method applies: a tagged anchor wins, then the automatic UI transform, and the HUD
// squeeze is the fallback.
void squeeze_sized_textured_rect(Rect& r)
{
    int anchor = 0;
    if (ws_tagged_anchor(&anchor)) {
        int w2 = squeeze_width(r.w);
        r.x = squeeze_about(anchor, r.x);
        r.scaled = w2 != r.w;
        r.w = w2;
    } else if (ws_auto_ui_transform_rect(&r.x, r.y, &r.w, r.h)) {
        r.scaled = true;
    } else if (ws_hud_sprt) {
        hud_sprite_squeeze(r);
    }
}

void squeeze_fixed_rect(Rect& r, int size)
{
    int w = ws_sprt_fixed_transform(&r.x, r.y, size);
    // A returned width of 0 or the original size leaves the width alone, and a 1x1 rectangle is
    // never resized.
    if (size > 1 && w != 0 && w != size) {
        r.w = w;
        r.scaled = true;
    }
}

// The widescreen steps of a rectangle, before the drawing offset.
void rect_widescreen_steps(uint32_t op, const RectKind& kind, Rect& r)
{
    bool squeeze = squeeze_active();
    if (op < 0x64) {
        if (native_wide_active())
            widen_full_screen_rect(r);
        if (ws_xnum != ws_xden && r.w > 0 && ws_auto_ui_transform_rect(&r.x, r.y, &r.w, r.h))
            r.scaled = true;
    } else if (op < 0x68) {
        if (squeeze && r.w != 0)
            squeeze_sized_textured_rect(r);
    } else if (squeeze) {
        squeeze_fixed_rect(r, kind.size);
    }
    // Comes after the squeeze so that the shift is based on the final position and width.
    if (kind.hud_shift && native_wide_active())
        r.x += ws_nw_hud_shift(r.x, r.w);
}

Rect decode_rect(uint32_t op, const RectKind& kind)
{
    const uint32_t* w = g_gpu.gp0_cmd_buf;
    Rect r{vertex_x(w[1]), vertex_y(w[1]), kind.size, kind.size, false};
    if (op < 0x64) {
        // Oversized flat rectangles are clamped: a width of 1024 becomes 1023 and a height of 512
        // becomes 511. Textured ones wrap through the masks below, so a width of 1024 becomes 0
        // and is dropped by exec_rect.
        r.w = (w[2] & RECT60_WIDE_BITS) ? MAX_SPAN_X : static_cast<int>(w[2] & 0xFFFF);
        r.h = (w[2] > RECT60_TALL_LIMIT) ? MAX_SPAN_Y : static_cast<int>(w[2] >> 16);
    } else if (op < 0x68) {
        r.w = static_cast<int>(w[3] & VRAM_X_MASK);
        r.h = static_cast<int>((w[3] >> 16) & VRAM_Y_MASK);
    }
    return r;
}

void exec_rect(uint32_t op)
{
    // The low two opcode bits are flags and do not change the kind: 0x75 gives index 5, the
    // textured 8x8 entry.
    const RectKind& kind = kRectKinds[(op - 0x60) >> 2];
    const uint32_t* w = g_gpu.gp0_cmd_buf;
    bool textured = (op & 4) != 0;
    Rect r = decode_rect(op, kind);
    // Only given sizes can be empty. Testing before the widescreen steps matters because
    // squeeze_width never returns less than 1 and would turn an empty rectangle into a visible
    // one.
    if (op < 0x68 && (r.w < 1 || r.h == 0))
        return;
    rect_widescreen_steps(op, kind, r);
    if (r.w < 1)
        return;
    // Added after the widescreen steps, which compare x with the display, and before the cull,
    // which compares it with VRAM bounds.
    r.x += g_gpu.draw_offset_x;
    r.y += g_gpu.draw_offset_y;
    if (kind.cull && rect_outside_effective_area(r.x, r.y, r.w, r.h))
        return;
    if (!textured) {
        set_semi_transparency_of(w[0]);
        gr_draw_flat_rect(r.x, r.y, r.w, r.h, colour15(w[0]));
        return;
    }
    set_modulation_of(w[0]);
    set_semi_transparency_of(w[0]);
    uint16_t clut_x, clut_y;
    clut_from(w[2], &clut_x, &clut_y);
    int u = tex_u(w[2]), v = tex_v(w[2]);
    // The texture span keeps the width from before the squeeze: a 16-wide sprite narrowed to 12
    // still covers u to u + 16, so the whole image is shown.
    int nominal_w = kind.size ? kind.size : static_cast<int>(w[3] & VRAM_X_MASK);
    if (r.scaled)
        gr_draw_textured_rect_scaled(r.x, r.y, r.w, r.h, u, v, u + nominal_w, v + r.h, clut_x, clut_y,
                                     current_texpage());
    else
        gr_draw_textured_rect(r.x, r.y, r.w, r.h, u, v, clut_x, clut_y, current_texpage());
}

// ---- dispatch ----

using Executor = void (*)(uint32_t op);

// gpu_fatal does not return, so reaching such a command ends execution here.
void exec_unimplemented(uint32_t op)
{
    gpu_fatal("GPU GP0 unimplemented command 0x%02X (word 0x%08X)", op, g_gpu.gp0_cmd_buf[0]);
}

void exec_polygon(uint32_t op)
{
    // The mask drops the raw-texture and semi-transparency bits, so 0x2E is handled as 0x0C. The
    // four values without the quad bit all reach the triangle default.
    switch (op & 0x1C) {
    case 0x08: gp0_exec_mono_quad(); break;
    case 0x0C: gp0_exec_textured_quad(); break;
    case 0x18: gp0_exec_shaded_quad(); break;
    case 0x1C: gp0_exec_shaded_textured_quad(); break;
    default: gp0_exec_triangle(op); break;
    }
}

// Both ends are inclusive.
struct ExecutorRange {
    uint8_t first;
    uint8_t last;
    Executor run;
};

// Opcodes outside these ranges, such as 0x00 and 0xFF, keep a null entry and are ignored, whereas
// exec_unimplemented stops on the ones it is given. If ranges overlapped, the later one would win.
constexpr ExecutorRange kExecutors[] = {
    {0x02, 0x02, [](uint32_t) { exec_fill(); }},
    {0x1F, 0x1F, exec_unimplemented},
    {0x20, 0x3F, exec_polygon},
    {0x40, 0x47, exec_line},
    {0x48, 0x4F, exec_unimplemented},
    {0x50, 0x57, exec_line},
    {0x58, 0x5F, exec_unimplemented},
    {0x60, 0x7F, exec_rect},
    {0x80, 0x9F, [](uint32_t) { gp0_exec_vram_copy(); }},
    {0xA0, 0xBF, [](uint32_t) { gp0_begin_cpu_to_vram(); }},
    {0xC0, 0xDF, [](uint32_t) { gp0_begin_vram_to_cpu(); }},
    {0xE0, 0xEF, [](uint32_t) { gp0_exec_environment(g_gpu.gp0_cmd_buf[0]); }},
    {0xF0, 0xFE, exec_unimplemented},
};

constexpr std::array<Executor, 256> build_executor_table()
{
    // Value initialisation gives the null entries that gp0_execute_command tests for.
    std::array<Executor, 256> table{};
    for (const ExecutorRange& r : kExecutors)
        for (int op = r.first; op <= r.last; ++op)
            table[op] = r.run;
    return table;
}

constexpr std::array<Executor, 256> kExecutorTable = build_executor_table();

// Polygon vertex words start at word 1, one vertex every 1 + shaded + textured words.
void note_polygon_overhang(uint32_t op)
{
    // Tagged primitives are left out, so they do not affect the overhang that is noted.
    if (psx_ws_prim_is_tagged())
        return;
    // For 0x3C the stride is 3 and the four vertices are read from words 1, 4, 7 and 10. The x
    // values are as sent, without offset or shift.
    int stride = 1 + ((op >> 4) & 1) + ((op >> 2) & 1);
    int count = (op & 8) ? 4 : 3;
    int min_x = vertex_x(g_gpu.gp0_cmd_buf[1]), max_x = min_x;
    for (int k = 1; k < count; ++k) {
        int x = vertex_x(g_gpu.gp0_cmd_buf[1 + k * stride]);
        min_x = std::min(min_x, x);
        max_x = std::max(max_x, x);
    }
    ws_note_overhang(min_x, max_x);
}

} // namespace

// ---- helpers shared with polygons.cpp ----

void clut_from(uint32_t tex_word, uint16_t* clut_x, uint16_t* clut_y)
{
    uint16_t attr = tex_attr(tex_word);
    *clut_x = static_cast<uint16_t>((attr & 0x3F) * CLUT_X_UNIT);
    *clut_y = static_cast<uint16_t>((attr >> 6) & VRAM_Y_MASK);
}

// Writes the page, blend mode and colour depth into g_gpu, so they also apply to later rectangles,
// which carry no page of their own, and show up in GPUSTAT.
uint16_t load_texpage(uint32_t tex_word)
{
    uint16_t attr = tex_attr(tex_word) & TEXPAGE_ATTR_MASK;
    g_gpu.texpage_x = attr & 0xF;
    g_gpu.texpage_y = (attr >> 4) & 1;
    g_gpu.semi_transparency = (attr >> 5) & 3;
    g_gpu.texpage_colors = (attr >> 7) & 3;
    return attr;
}

uint16_t current_texpage()
{
    // The inverse of the unpacking in load_texpage: x 5, y 1, blend mode 1 and depth 2 give 0x135.
    return static_cast<uint16_t>(g_gpu.texpage_x | g_gpu.texpage_y << 4 | g_gpu.semi_transparency << 5 |
                                 g_gpu.texpage_colors << 7);
}

bool native_wide_active() { return ws_mode == WS_MODE_NATIVE_WIDE && !gpu_ws_present_native_43(); }
bool squeeze_active() { return ws_xnum != ws_xden && !gpu_ws_present_native_43(); }

int display_height_or_default()
{
    GpuDisplayInfo info;
    gpu_get_display_info(&info);
    // A reported height of 0 is replaced, so callers can compare against a usable screen height.
    return info.height ? info.height : DEFAULT_DISPLAY_HEIGHT;
}

int squeeze_about(int anchor, int x)
{
    int d = x - anchor;
    int half = ws_xden / 2;
    // Rounds halves away from the anchor on both sides, which keeps the result symmetrical. At 3/4
    // about 160, x 250 becomes 228 and x 70 becomes 92. ws_xden must not be 0.
    return anchor + (d * ws_xnum + (d >= 0 ? half : -half)) / ws_xden;
}

// At 3/4 a width of 16 becomes 12; the lower limit of 1 keeps thin sprites from vanishing.
int squeeze_width(int w) { return std::max(1, (w * ws_xnum + ws_xden / 2) / ws_xden); }

bool bbox_outside_effective_area(int min_x, int max_x, int min_y, int max_y)
{
    int left, right;
    draw_area_host_x_bounds(&left, &right);
    // Both boxes include their edges, so a primitive that only touches the border is still drawn.
    return max_x < left || right < min_x || max_y < g_gpu.draw_area_top || g_gpu.draw_area_bottom < min_y;
}

bool rect_outside_effective_area(int x, int y, int w, int h)
{
    int left, right;
    draw_area_host_x_bounds(&left, &right);
    // x + w is one past the last column, hence <= on the near sides, unlike the inclusive box test
    // above.
    return x + w <= left || x > right || y + h <= g_gpu.draw_area_top || y > g_gpu.draw_area_bottom;
}

// The command only switches blending on or off; the mode comes from g_gpu, so a polygon's page
// must be loaded first.
void set_semi_transparency_of(uint32_t command)
{
    gr_set_semi_transparency((command & GP0_SEMI_TRANS) ? 1 : 0, g_gpu.semi_transparency);
}

void set_modulation_of(uint32_t command)
{
    gr_set_color_modulation(command & 0xFF, (command >> 8) & 0xFF, (command >> 16) & 0xFF,
                            (command & GP0_RAW_TEXTURE) ? 1 : 0);
}

void gpu_note_shaded_quad(const int x[4], const int y[4], const uint32_t colour[4])
{
    // Once the buffer is full, further quads are dropped and the first ones are kept.
    if (!sq_cap_armed || sq_cap_count >= GPU_SHADED_QUAD_CAPTURE_MAX)
        return;
    GpuShadedQuadRecord& rec = sq_cap_buf[sq_cap_count++];
    for (int i = 0; i < 4; ++i) {
        rec.x[i] = x[i];
        rec.y[i] = y[i];
        rec.colour[i] = colour[i];
    }
}

// ---- public ----

void gp0_execute_command()
{
    uint32_t op = gp0_opcode(g_gpu.gp0_cmd_buf[0]);
    gpu_count_opcode(op);
    // Recording comes before execution, so a command that ends in gpu_fatal has already been
    // recorded.
    gp0_ring_record(g_gpu.gp0_cmd_buf, g_gpu.gp0_words_needed);
    ws_bg_phase_note(op);
    if (op >= 0x20 && op <= 0x7F)
        ws_census_record();
    if (op >= 0x20 && op <= 0x3F)
        note_polygon_overhang(op);
    gpu_count_command_class(op);
    if (Executor run = kExecutorTable[op])
        run(op);
}

void gpu_arm_shaded_quad_capture()
{
    sq_cap_armed = 1;
    // Arming again discards the records of an earlier capture.
    sq_cap_count = 0;
}

// Hands out the internal buffer, not a copy, so the records must be used before the next capture
// overwrites them. A null out_ptr still stops the capture and returns the count.
int gpu_get_shaded_quad_capture(const GpuShadedQuadRecord** out_ptr)
{
    sq_cap_armed = 0;
    if (out_ptr)
        *out_ptr = sq_cap_buf;
    return sq_cap_count;
}
