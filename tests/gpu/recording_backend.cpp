/*
 * Stands in for a real renderer in the GPU tests: drawing and state entries append a line of text
 * to g_rec.calls and change no pixel, while pixel writes and transfers work on g_rec.vram. Tests
 * compare the text with strings built by call(), so both sides share one format. The record is a
 * single global that grows until cleared, so a test clears it just before the step it checks. A
 * second table, copied from the first with some slots nulled, records into the same global.
 */
#include "recording_backend.h"

#include <algorithm>

Recorder g_rec;

std::vector<std::string> Recorder::draws() const
{
    static const char* const kState[] = {"set_semi_transparency", "set_color_modulation", "set_precise_triangle",
                                         "set_perspective_triangle"};
    std::vector<std::string> out;
    for (const std::string& c : calls) {
        // rfind with position 0 can match only at the start of the string, so this is a
        // starts-with test. Setters not in the list, such as set_mask_bits and set_draw_area, stay
        // in the result.
        bool state = std::any_of(std::begin(kState), std::end(kState),
                                 [&](const char* s) { return c.rfind(s, 0) == 0; });
        if (!state)
            out.push_back(c);
    }
    return out;
}

// The match is on a prefix, not a whole name: "wide_clear" also returns the wide_clear_margins
// calls. Add the opening bracket to the prefix to tell them apart.
std::vector<std::string> Recorder::named(const std::string& prefix) const
{
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.rfind(prefix, 0) == 0)
            out.push_back(c);
    return out;
}

namespace {

template <typename... Args>
void rec(const char* name, Args... args)
{
    // call() casts each argument to long long, so a float loses its fraction: a weight of 0.5f is
    // recorded as 0.
    g_rec.calls.push_back(call(name, args...));
}

// Coordinates wrap as in a 1024 x 512 VRAM: x 1024 lands on column 0 and y -1 on row 511. The
// reference lets the same helper serve reads and writes.
uint16_t& px(int x, int y) { return g_rec.vram[(y & 511) * 1024 + (x & 1023)]; }
// Lives outside the Recorder, so clear() leaves it alone. No clamp is applied here, unlike in the
// software table.
int s_scale = 1;

// The entries are matched to the fields of RenderBackend by position alone. fill_rect and
// draw_flat_rect take the same parameter types, so swapping them would still compile and record
// the wrong name.
const RenderBackend kRecording = {
    "recording",
    [](uint16_t*) { rec("init"); },
    [](int f) { s_scale = f; rec("set_scale", f); },
    []() { return s_scale; },
    [](int on) { rec("set_texture_filter", on); },
    []() { return 0; },
    [](int e, int m) { rec("set_semi_transparency", e, m); },
    [](int s, int c) { rec("set_mask_bits", s, c); },
    [](uint32_t v) { rec("set_texture_window", v); },
    [](int r, int g, int b, int raw) { rec("set_color_modulation", r, g, b, raw); },
    [](int v, int a, int b, int c, int d, int e, int f) { rec("set_precise_triangle", v, a, b, c, d, e, f); },
    [](int v, float a, float b, float c) { rec("set_perspective_triangle", v, a, b, c); },
    [](int x, int y, int w, int h, uint16_t c) { rec("fill_rect", x, y, w, h, c); },
    [](int a, int b, int c, int d, int w, int h) { rec("copy_rect", a, b, c, d, w, h); },
    [](int a, int b, int c, int d, int e, int f, uint16_t col) { rec("draw_flat_triangle", a, b, c, d, e, f, col); },
    [](int a, int b, uint16_t c0, int c, int d, uint16_t c1, int e, int f, uint16_t c2) {
        rec("draw_gouraud_triangle", a, b, c0, c, d, c1, e, f, c2);
    },
    [](int x0, int y0, int u0, int v0, int x1, int y1, int u1, int v1, int x2, int y2, int u2, int v2, uint16_t cx,
       uint16_t cy, uint16_t tp) {
        rec("draw_textured_triangle", x0, y0, u0, v0, x1, y1, u1, v1, x2, y2, u2, v2, cx, cy, tp);
    },
    [](int x0, int y0, int u0, int v0, uint32_t c0, int x1, int y1, int u1, int v1, uint32_t c1, int x2, int y2,
       int u2, int v2, uint32_t c2, uint16_t cx, uint16_t cy, uint16_t tp, int raw) {
        rec("draw_shaded_textured_triangle", x0, y0, u0, v0, c0, x1, y1, u1, v1, c1, x2, y2, u2, v2, c2, cx, cy, tp,
            raw);
    },
    [](int x, int y, int w, int h, uint16_t c) { rec("draw_flat_rect", x, y, w, h, c); },
    [](int x, int y, int w, int h, int u, int v, uint16_t cx, uint16_t cy, uint16_t tp) {
        rec("draw_textured_rect", x, y, w, h, u, v, cx, cy, tp);
    },
    [](int x, int y, int w, int h, int u0, int v0, int u1, int v1, uint16_t cx, uint16_t cy, uint16_t tp) {
        rec("draw_textured_rect_scaled", x, y, w, h, u0, v0, u1, v1, cx, cy, tp);
    },
    [](int a, int b, int c, int d, uint16_t col) { rec("draw_line", a, b, c, d, col); },
    [](int a, int b, uint16_t c0, int c, int d, uint16_t c1) { rec("draw_shaded_line", a, b, c0, c, d, c1); },
    [](uint8_t*, int, int, int, int w, int h) { return w * h; },
    [](uint8_t*, int, int, int, int w, int h) { return w * h; },
    [](int x, int y, uint16_t p) { px(x, y) = p; },
    [](int x, int y) { return px(x, y); },
    [](int x, int y, int w, int h, const uint16_t* p) {
        // Only the rectangle is recorded; the pixels are checked through vram. The source is
        // packed row by row with no padding, and px wraps a rectangle that crosses an edge.
        rec("vram_transfer_in", x, y, w, h);
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                px(x + c, y + r) = p[r * w + c];
    },
    [](int x, int y, int w, int h, uint16_t* p) {
        // Reading back leaves no trace in the record, so a test may do it between recorded calls.
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                p[r * w + c] = px(x + c, y + r);
    },
    [](int l, int t, int r, int b) { rec("set_draw_area", l, t, r, b); },
    [](int* l, int* t, int* r, int* b) { *l = *t = *r = *b = 0; },
    [](int x, int y) { rec("set_draw_offset", x, y); },
    [](int w, int m) { rec("wide_configure", w, m); },
    [](int b) { rec("wide_set_target", b); },
    []() { rec("wide_disable_target"); },
    [](int b, int y, int h, uint16_t c) { rec("wide_clear", b, y, h, c); },
    [](int b, int y, int h, uint16_t c, int s) { rec("wide_clear_margins", b, y, h, c, s); },
    [](uint8_t*, int, int, int, int h) { return h; },
    [](uint32_t*, int, int*, int*, int) { return 1; },
    []() { return 0; },
};

RenderBackend make_without_optional()
{
    RenderBackend b = kRecording;
    b.set_precise_triangle = nullptr;
    b.set_perspective_triangle = nullptr;
    b.wide_configure = nullptr;
    b.wide_set_target = nullptr;
    b.wide_disable_target = nullptr;
    b.wide_clear = nullptr;
    b.wide_clear_margins = nullptr;
    b.render_wide_display = nullptr;
    b.wide_dump_full = nullptr;
    b.wide_width = nullptr;
    return b;
}

// Built at start-up from kRecording, which is defined earlier in this same file and is therefore
// ready by then.
const RenderBackend kWithoutOptional = make_without_optional();

} // namespace

const RenderBackend* recording_backend() { return &kRecording; }
const RenderBackend* recording_backend_without_optional() { return &kWithoutOptional; }
