// Widescreen engine: backdrop coordinates and bounds, full-width quad stretch, the per-primitive
// backdrop classification and its diagnostics ring.
#include "gpu/gpu.h"
#include "gpu/gpu_state.h"
#include "gpu/primitives_internal.h"
#include "gpu/widescreen.h"

#include "core/records.h"
#include "platform/json_text.h"

#include <algorithm>
#include <cstdlib>

// Decides which primitives count as backdrop and does the coordinate and bound arithmetic that
// carries them into a wide picture. Each primitive is classified by psx_ws_prim_in_backdrop, which
// tries the debug filter first, then the textured-edge switch, then a per-frame phase that opens
// at a new frame number and is closed by ws_backdrop_phase_end. Separately, single coordinates and
// full-width quads are stretched about the screen centre, and guest bounds are moved outwards.
// Bound changes go into a fixed ring of records that can be dumped as JSON.
int ws_nw_backdrop = 0, ws_nw_flat_backdrop = 0, ws_nw_phase_backdrop = 0, ws_nw_textured_edges = 0;
int32_t g_ws_tex_edge_pct = 0;
// Read by psx_ws_backdrop_value: negative removes the bound altogether, zero leaves it alone,
// positive moves it outwards by that many units.
int32_t g_ws_bd_margin = 0;
// One-shot flag: psx_ws_backdrop_value clears it on reading, so it has to be set again before each
// call that should stay out of the ring.
uint32_t g_ws_bd_from_interp = 0;
uint32_t g_ws_backdrop_lo = 0, g_ws_backdrop_hi = 0;
int32_t g_dbg_mode = 0;
// g_dbg_clut serves two filters: mode 2 compares it with a CLUT field, mode 3 with texture page
// bits.
uint32_t g_dbg_lo = 0, g_dbg_hi = 0, g_dbg_clut = 0;
uint32_t g_dbg_match_n = 0, g_dbg_match_tagged = 0;
uint32_t g_bdg_src_lo = 0, g_bdg_src_hi = 0;

namespace {

constexpr int BACKDROP_SITE_MAX = 16;
constexpr int RING_RECORDS = 512;
// Masking stands in for a modulo, so RING_RECORDS has to stay a power of two; sequence number 513
// lands in slot 1.
constexpr uint32_t RING_MASK = RING_RECORDS - 1;
constexpr int32_t UNBOUNDED_UPPER = 0x7FFF;
constexpr int QUAD_EDGE_SLACK = 24;
constexpr int QUAD_MIN_HEIGHT = 64;
constexpr int RING_JSON_RESERVE = 200;
constexpr uint32_t KIND_LOWER = 1, KIND_UPPER = 2;
constexpr uint32_t POLY_FIRST = 0x20, POLY_LAST = 0x3F, POLY_TEXTURED = 0x04;
constexpr uint32_t SPRITE_TEX_FIRST = 0x64, SPRITE_TEX_LAST = 0x67;
constexpr uint32_t CLUT_FIELD_SHIFT = 16;
constexpr uint32_t TEXPAGE_FIELD_MASK = 0x1FF;

uint32_t ws_backdrop_sites[BACKDROP_SITE_MAX];
int ws_backdrop_site_n = 0;

// Starting at -1 makes frame 0 count as new.
int64_t s_bg_phase_frame = -1;
int s_bg_phase_over = 0;
int64_t bdg_src_frame = -1;
uint32_t s_dbg_match_n = 0, s_dbg_match_tagged = 0;

struct BackdropRecord {
    uint32_t frame, pc, input, final_value, base, dl, kind, wc, ext, cam, cnt;
};
BackdropRecord s_bd_ring[RING_RECORDS];
uint32_t s_bd_ring_seq = 0;

bool native_wide() { return ws_mode == WS_MODE_NATIVE_WIDE && !gpu_ws_present_native_43(); }

// Scales the distance from centre c by (w + 2 * off) / w. Half of w, with the sign of the
// distance, is added first because integer division truncates towards zero. With c = 160, w = 320
// and off = 53, x = 0 becomes -53 and x = 320 becomes 373. w must not be zero.
int stretch(int x, int c, int w, int off)
{
    int h = x - c;
    int s = h >= 0 ? w / 2 : -(w / 2);
    return c + (h * (w + 2 * off) + s) / w;
}

void ring_append(const BackdropRecord& r) { s_bd_ring[s_bd_ring_seq++ & RING_MASK] = r; }

bool textured_poly(uint32_t op) { return op >= POLY_FIRST && op <= POLY_LAST && (op & POLY_TEXTURED); }

bool debug_filter_matches(uint32_t op, uint32_t source, bool have_source, bool tagged)
{
    bool t = textured_poly(op) || (op >= SPRITE_TEX_FIRST && op <= SPRITE_TEX_LAST);
    switch (g_dbg_mode) {
    case 1: {
        uint32_t s = source & WS_ADDR_MASK;
        // Both ends are inclusive, yet the range must have lo below hi, so a range of one address
        // matches nothing.
        return have_source && g_dbg_lo < g_dbg_hi && g_dbg_lo <= s && s <= g_dbg_hi;
    }
    case 2:
        return t && (g_gpu.gp0_cmd_buf[2] >> CLUT_FIELD_SHIFT) == g_dbg_clut;
    case 3:
        return t && ((g_gpu.gp0_cmd_buf[4] >> CLUT_FIELD_SHIFT) & TEXPAGE_FIELD_MASK) == g_dbg_clut;
    case 4:
        return tagged;
    case 5:
        return t && !tagged;
    case 6:
        return t;
    case 7:
        return true;
    case 8:
        return !t;
    default:
        return false;
    }
}

void track_source_range(uint32_t source)
{
    int64_t frame = ws_frame();
    // The first primitive of a frame drops the old range; the min and max below then set both ends
    // to its source.
    if (bdg_src_frame != frame) {
        bdg_src_frame = frame;
        g_bdg_src_hi = 0;
        g_bdg_src_lo = source;
    }
    g_bdg_src_lo = std::min(g_bdg_src_lo, source);
    g_bdg_src_hi = std::max(g_bdg_src_hi, source);
}

// Restarts the phase at a new frame; true when it did.
bool phase_new_frame()
{
    int64_t frame = ws_frame();
    if (s_bg_phase_frame == frame)
        return false;
    s_bg_phase_frame = frame;
    s_bg_phase_over = 0;
    return true;
}

} // namespace

// ---- phase, driven by the command executor ----

void ws_backdrop_phase_reset(uint32_t) { phase_new_frame(); }
// The phase stays closed until the frame number changes, since a reset within the same frame finds
// the number already stored and does nothing.
void ws_backdrop_phase_end() { s_bg_phase_over = 1; }

// ---- sites and mapped coordinates ----

int psx_ws_set_backdrop_sites(const uint32_t* addresses, int count)
{
    // A null list or a count of zero or less clears the sites and turns this hook source off.
    // Extra addresses are dropped: with 20 passed, 16 are kept and 16 is returned.
    ws_backdrop_site_n = addresses ? std::clamp(count, 0, BACKDROP_SITE_MAX) : 0;
    ws_interp_hooks_set(WS_HOOKS_BACKDROP_SITES, ws_backdrop_site_n > 0);
    for (int i = 0; i < ws_backdrop_site_n; ++i)
        ws_backdrop_sites[i] = addresses[i] & WS_ADDR_MASK;
    return ws_backdrop_site_n;
}

int psx_ws_is_backdrop_site(uint32_t address)
{
    address &= WS_ADDR_MASK;
    const uint32_t* begin = ws_backdrop_sites;
    const uint32_t* end = begin + ws_backdrop_site_n;
    return std::find(begin, end, address) != end ? 1 : 0;
}

int psx_ws_backdrop_x(int x)
{
    // Keeps the low 16 bits and sign-extends them, so 0xFFF0 is taken as -16.
    x = static_cast<int16_t>(x);
    int vp = ws_disp_x(), w = ws_disp_w();
    if (native_wide()) {
        // stretch divides by the width, so a display without one gets its coordinate back
        // unchanged.
        if (w <= 0)
            return x;
        return stretch(x, vp + w / 2, w, ws_nw_offset());
    }
    if (ws_xnum == ws_xden || gpu_ws_present_native_43())
        return x;
    return squeeze_about(vp + w / 2, x);
}

int psx_ws_backdrop_preload()
{
    return ws_auto_backdrop_on_cfg && native_wide() ? 1 : 0;
}

int psx_ws_backdrop_value(int value, int upper, int word_count)
{
    if (!psx_ws_backdrop_preload())
        return value;
    // With a margin of 53, an upper bound of 320 becomes 373 and a lower bound of 0 becomes -53.
    int32_t m = g_ws_bd_margin;
    bool from_interp = g_ws_bd_from_interp != 0;
    g_ws_bd_from_interp = 0;
    int result = value;
    if (m < 0)
        result = upper ? UNBOUNDED_UPPER : 0;
    else if (m > 0)
        result = upper ? value + m : value - m;
    if (from_interp)
        return result;
    // The fields not set here, such as pc and base, stay zero in the dump, which tells these
    // records from those a caller logs with full details.
    BackdropRecord r{};
    r.frame = ws_frame();
    r.input = static_cast<uint32_t>(value);
    r.final_value = static_cast<uint32_t>(result);
    r.kind = upper ? KIND_UPPER : KIND_LOWER;
    r.wc = static_cast<uint32_t>(std::abs(word_count));
    ring_append(r);
    return result;
}

void psx_ws_backdrop_ring_note(uint32_t pc, int kind, int wc, uint32_t input, uint32_t final_value, int ext, int cam,
                               uint32_t cnt, uint32_t base, uint32_t dl)
{
    // The values are matched to BackdropRecord by position, so reordering its fields means
    // reordering this list.
    ring_append(BackdropRecord{ws_frame(), pc, input, final_value, base, dl, static_cast<uint32_t>(kind),
                               static_cast<uint32_t>(wc), static_cast<uint32_t>(ext), static_cast<uint32_t>(cam), cnt});
}

int psx_ws_backdrop_ring_json(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // Once the ring has wrapped, only the newest 512 records exist: at sequence 600 the dump
    // starts from record 88.
    uint32_t n = std::min<uint32_t>(s_bd_ring_seq, RING_RECORDS);
    JsonBuffer text(buffer, static_cast<size_t>(size));
    JsonBufferWriter w(text);
    w.num("seq", s_bd_ring_seq).num("n", n).key("ents").begin_array();
    // Comparing with != keeps the walk right when the counter wraps past 32 bits. It stops early
    // when fewer than 200 bytes remain, so "ents" may hold fewer records than the "n" already
    // written.
    for (uint32_t i = s_bd_ring_seq - n; i != s_bd_ring_seq && size - static_cast<int>(text.length()) >= RING_JSON_RESERVE;
         ++i) {
        const BackdropRecord& r = s_bd_ring[i & RING_MASK];
        w.begin_object().num("f", r.frame).hex("pc", r.pc, 8, JSON_HEX_BARE).num("k", r.kind).num("wc", r.wc)
            .num("o", static_cast<int16_t>(r.input)).num("fin", static_cast<int16_t>(r.final_value))
            .hex("ext", r.ext, 8, JSON_HEX_BARE).hex("cam", r.cam, 8, JSON_HEX_BARE).hex("cnt", r.cnt, 8, JSON_HEX_BARE)
            .hex("base", r.base, 8, JSON_HEX_BARE).hex("dl", r.dl, 8, JSON_HEX_BARE).end_object();
    }
    w.end_array();
    return static_cast<int>(text.kept());
}

// ---- full-width quads ----

void ws_nw_backdrop_stretch_quad(int x[4], int y[4])
{
    int off = ws_nw_offset();
    if (off <= 0)
        return;
    int vp = 0, w = 0;
    // Without a local viewport the quad is judged against the whole display width, starting at 0.
    if (!ws_local_viewport_layout(&vp, &w, nullptr, nullptr)) {
        vp = 0;
        w = ws_desc_width();
    }
    int min_x = *std::min_element(x, x + 4), max_x = *std::max_element(x, x + 4);
    int min_y = *std::min_element(y, y + 4), max_y = *std::max_element(y, y + 4);
    // The quad must reach within 24 pixels of both sides and be at least 64 tall. For a viewport
    // at 0 that is 320 wide, min_x may be at most 24 and max_x must be at least 296.
    if (min_x > vp + QUAD_EDGE_SLACK || max_x < vp + w - QUAD_EDGE_SLACK || max_y - min_y < QUAD_MIN_HEIGHT)
        return;
    // Each corner must lie near a corner of the bounding box, which turns away rotated or slanted
    // quads. All four are checked before any is written, so a rejected quad keeps its coordinates.
    for (int i = 0; i < 4; ++i) {
        bool near_x = x[i] - min_x <= QUAD_EDGE_SLACK || max_x - x[i] <= QUAD_EDGE_SLACK;
        bool near_y = y[i] - min_y <= QUAD_EDGE_SLACK || max_y - y[i] <= QUAD_EDGE_SLACK;
        if (!near_x || !near_y)
            return;
    }
    for (int i = 0; i < 4; ++i)
        x[i] = stretch(x[i], vp + w / 2, w, off);
}

// ---- classification ----

int psx_ws_prim_in_backdrop()
{
    uint32_t source = 0;
    bool have_source = ws_source(&source);
    if (have_source)
        track_source_range(source);
    uint32_t op = gp0_opcode(g_gpu.gp0_cmd_buf[0]);
    // A debug mode replaces the normal decision and returns before the phase is looked at, so the
    // phase is not restarted here while one is active.
    if (g_dbg_mode != 0) {
        bool tagged = ws_mode != WS_MODE_OFF && have_source && psx_ws_prim_is_tagged();
        if (!debug_filter_matches(op, source, have_source, tagged))
            return 0;
        ++s_dbg_match_n;
        if (tagged)
            ++s_dbg_match_tagged;
        return 1;
    }
    // The value 2 sets textured polygons apart from an ordinary backdrop match, which returns 1.
    if (ws_nw_textured_edges && textured_poly(op))
        return 2;
    // Must run before s_bg_phase_over is read, or the flag left from the previous frame would
    // reject the first primitives of this one.
    bool new_frame = phase_new_frame();
    // In this mode position in the frame is enough: everything drawn before the phase ends is
    // backdrop, with no tag needed.
    if (ws_nw_phase_backdrop)
        return (new_frame || !s_bg_phase_over) ? 1 : 0;
    if (s_bg_phase_over)
        return 0;
    if (ws_mode == WS_MODE_OFF || !have_source)
        return 0;
    return psx_ws_prim_is_tagged();
}

// Publishes the running counts and restarts them, so readers of the g_ values see totals that hold
// still between two calls.
void psx_ws_dbg_gate_frame_snapshot()
{
    g_dbg_match_n = s_dbg_match_n;
    g_dbg_match_tagged = s_dbg_match_tagged;
    s_dbg_match_n = s_dbg_match_tagged = 0;
}

// ---- switches ----

void gpu_ws_set_nw_backdrop(int on) { ws_nw_backdrop = on ? 1 : 0; }
void gpu_ws_set_nw_flat_backdrop(int on) { ws_nw_flat_backdrop = on ? 1 : 0; }
void gpu_ws_set_nw_phase_backdrop(int on) { ws_nw_phase_backdrop = on ? 1 : 0; }

void gpu_ws_set_nw_textured_edges(int on, int percent)
{
    ws_nw_textured_edges = on ? 1 : 0;
    // The percentage is stored even when the switch is off.
    g_ws_tex_edge_pct = percent;
}

int gpu_ws_nw_flat_backdrop_enabled() { return ws_nw_flat_backdrop; }
