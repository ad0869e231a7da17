// Widescreen engine: configuration, per-frame evidence, the plain-4:3 decision, the wide geometry
// and the backend's wide-target synchronisation.
#include "core/core.h"
#include "core/device_hooks.h"
#include "core/records.h"
#include "gpu/env_switches.h"
#include "gpu/gpu.h"
#include "gpu/gpu_state.h"
#include "gpu/widescreen.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

// ---- configuration ----

uint32_t ws_mode = WS_MODE_OFF;
int32_t ws_cfg_num = 4, ws_cfg_den = 3;
// Horizontal squeeze ratio in lowest terms. 1/1 means no squeeze, and only WS_MODE_SQUEEZE sets
// anything else, so the code tests ws_xnum != ws_xden to learn whether a squeeze is configured.
int32_t ws_xnum = 1, ws_xden = 1;
uint32_t ws_anchor_addr = 0;
int ws_hud_sprt = 0;
int ws_full_2d = 0;
int ws_gte_game_mode_cfg = 0;
int ws_clear_reveal = 0;
int ws_precise_nclip_cfg = 0;
int ws_auto_ui_squash = 0;
int ws_auto_cull_on_cfg = 0, ws_auto_backdrop_on_cfg = 0;
uint32_t ws_gameplay_state_addr = 0;
uint32_t ws_gameplay_state_values[16];
int32_t ws_gameplay_state_value_count = 0;
int32_t ws_margin_override = -1;
int32_t ws_cull_guard_pixels = 0;
int32_t ws_activation_guard_pixels = 0;

// ---- evidence ----

uint32_t ws_last_tag_stamp = WS_STAMP_NEVER, ws_last_3d_stamp = WS_STAMP_NEVER, ws_last_gte_stamp = WS_STAMP_NEVER;
// The "last" stamp marks a frame that reached its threshold. The "sust" stamp moves only when the
// frame before reached it too, so a single busy frame does not count as sustained evidence.
uint32_t ws_last_world3d_stamp = WS_STAMP_NEVER, ws_sust_world3d_stamp = WS_STAMP_NEVER;
uint32_t ws_last_ovh_stamp = WS_STAMP_NEVER, ws_sust_ovh_stamp = WS_STAMP_NEVER;
uint32_t ws_gte_frame = WS_STAMP_NEVER, ws_gte_count = 0, ws_gte_prev_verts = 0;
uint32_t ws_ovh_frame = WS_STAMP_NEVER, ws_ovh_count = 0, ws_ovh_prev = 0;
// Starts at -1, which casts to 0xFFFFFFFF, so frame 0 is not mistaken for an already cached
// answer.
int32_t s_ws_fmv_frame_cache = -1;
int s_ws_fmv_cached = 0;

namespace {

constexpr int GATE_MAX_VALUES = 16;
constexpr int GUARD_MAX_PIXELS = 256;
constexpr int DEFAULT_NUM = 4, DEFAULT_DEN = 3;
constexpr int DEFAULT_WIDTH = 320, DEFAULT_HEIGHT = 240;

// Evidence windows, in frames.
constexpr uint32_t GTE_EVIDENCE_FRAMES = 45;
constexpr uint32_t TAG_EVIDENCE_FRAMES = 2;
constexpr uint32_t OVERHANG_EVIDENCE_FRAMES = 6;
constexpr uint32_t GTE_MIN_VERTS = 3;
constexpr uint32_t WORLD3D_MIN_VERTS = 48;
constexpr int OVERHANG_SLACK = 24;
constexpr uint32_t OVERHANG_MIN_PRIMS = 3;  // more than this many in one frame
constexpr unsigned MOVIE_RECENT_FRAMES = 30;
constexpr uint32_t SHADED_POLY_FIRST = 0x30, SHADED_POLY_LAST = 0x3F;

// -1 means the environment has not been read yet; afterwards it holds 0 or 1.
int s_force_2d = -1;

bool force_2d()
{
    // The variable is read once and then remembered, so changing it later has no effect until
    // gpu_ws_force_2d_reset_for_tests puts the cache back to -1. Only the first character is
    // compared.
    if (s_force_2d < 0) {
        const char* v = std::getenv("PSX_WS_FORCE_2D");
        s_force_2d = (v && v[0] == '1') ? 1 : 0;
    }
    return s_force_2d != 0;
}

// Unsigned subtraction keeps the age right when the frame counter wraps: stamp 0xFFFFFFFE seen
// from frame 1 gives 3.
uint32_t since(uint32_t stamp) { return ws_frame() - stamp; }

bool gate_configured() { return ws_gameplay_state_addr != 0 && ws_gameplay_state_value_count != 0; }

bool gate_matches()
{
    if (ws_gameplay_state_value_count <= 0)
        return false;
    // The word is read from guest memory on every call, so the answer follows the game's state at
    // once instead of being fixed for a frame.
    uint32_t word = psx_read_word(ws_gameplay_state_addr);
    const uint32_t* begin = ws_gameplay_state_values;
    const uint32_t* end = begin + ws_gameplay_state_value_count;
    return std::find(begin, end, word) != end;
}

bool movie_showing()
{
    uint32_t frame = ws_frame();
    // The first call in a frame settles the answer and later calls reuse it, so one frame is not
    // judged both ways by this test.
    if (static_cast<uint32_t>(s_ws_fmv_frame_cache) == frame)
        return s_ws_fmv_cached != 0;
    s_ws_fmv_frame_cache = static_cast<int32_t>(frame);
    s_ws_fmv_cached = (gpu_display_is_depth24() || g_device_hooks.mdec_recently_active(MOVIE_RECENT_FRAMES)) ? 1 : 0;
    return s_ws_fmv_cached != 0;
}

bool sustained_overhang() { return since(ws_sust_ovh_stamp) <= OVERHANG_EVIDENCE_FRAMES; }

// Whether the evidence before the movie test asks for plain 4:3.
bool evidence_says_plain()
{
    bool forced = ws_full_2d || force_2d();
    if (gate_configured()) {
        // A configured gate outranks everything else: on a mismatch the picture is plain even with
        // full 2-D forced.
        if (!gate_matches())
            return true;
        // With a matching gate, one of three things is enough to go wide: a forced setting, the
        // GTE game mode option or sustained overhang.
        return !(forced || ws_gte_game_mode_cfg) && !sustained_overhang();
    }
    if (forced)
        return false;
    if (ws_gte_game_mode_cfg && since(ws_last_gte_stamp) <= GTE_EVIDENCE_FRAMES)
        return false;
    // Overhang cannot rescue a stale tag here, because this return comes before the overhang test.
    if (since(ws_last_tag_stamp) > TAG_EVIDENCE_FRAMES)
        return true;
    // Reached with a fresh tag. That suffices in GTE game mode even when the projection evidence
    // has expired; otherwise sustained overhang is needed as well.
    return !ws_gte_game_mode_cfg && !sustained_overhang();
}

// Feeds the status record only. It ignores overhang and movies, so it can report 1 while
// gpu_ws_present_native_43 also returns 1.
int game_mode_flag()
{
    if (gate_configured())
        return gate_matches() ? 1 : 0;
    if (ws_full_2d || force_2d())
        return 1;
    if (ws_gte_game_mode_cfg && since(ws_last_gte_stamp) <= GTE_EVIDENCE_FRAMES)
        return 1;
    return since(ws_last_tag_stamp) <= TAG_EVIDENCE_FRAMES ? 1 : 0;
}

int clamp_guard(int pixels) { return std::clamp(pixels, 0, GUARD_MAX_PIXELS); }

// The wide surface's width: the local viewport's widened width or the display plus both margins.
int wide_surface_width()
{
    int widened = 0;
    if (ws_local_viewport_layout(nullptr, nullptr, &widened, nullptr))
        return widened;
    return ws_disp_w() + 2 * ws_nw_offset();
}

// Candidates are tried from most to least specific: local viewport, visible display, then the
// drawing area's own left edge. The display test is skipped when a local viewport is configured,
// even if that viewport supplied no target.
bool choose_draw_target(int* base)
{
    if (ws_local_viewport_draw_target(base))
        return true;
    if (!ws_local_viewport_cfg && ws_display_viewport_draw_target(base))
        return true;
    if (ws_is_fb_base(g_gpu.draw_area_left)) {
        *base = g_gpu.draw_area_left;
        return true;
    }
    return false;
}

} // namespace

void gpu_ws_force_2d_reset_for_tests() { s_force_2d = -1; }

// ---- helpers ----

uint32_t ws_frame() { return static_cast<uint32_t>(s_frame_count); }

// Cross-multiplied num/den > 4/3, which avoids division: 16:9 gives 48 > 36, while 4:3 gives 12 >
// 12 and is not wider.
bool ws_wider_than_43() { return 3 * ws_cfg_num > 4 * ws_cfg_den; }

int ws_margin_formula(int w)
{
    int den = ws_cfg_den;
    // Half of the extra width, w * (3*num/(4*den) - 1) / 2, with 4*den added to round to nearest.
    // For 16:9 and w = 320 this is (12 * 320 + 36) / 72 = 53. A width of 0 gives 0.
    return ((3 * ws_cfg_num - 4 * den) * w + 4 * den) / (8 * den);
}

// Applies no mode or evidence check of its own; ws_nw_offset adds those before using the value.
int ws_side_margin()
{
    int extra = 0;
    if (ws_local_viewport_layout(nullptr, nullptr, nullptr, &extra))
        return extra;
    return ws_margin_formula(ws_disp_w());
}

// Never returns 0, unlike ws_disp_w, which passes on the reported display width without a
// fallback.
int ws_desc_width()
{
    GpuDisplayInfo info;
    gpu_get_display_info(&info);
    return info.width ? info.width : DEFAULT_WIDTH;
}

int ws_desc_height()
{
    GpuDisplayInfo info;
    gpu_get_display_info(&info);
    return info.height ? info.height : DEFAULT_HEIGHT;
}

bool ws_source(uint32_t* address)
{
    // On failure the caller's variable is left untouched, so callers must test the result or
    // initialise it first.
    if (g_gpu.gp0_cmd_source_addr == NO_SOURCE_ADDR)
        return false;
    *address = static_cast<uint32_t>(g_gpu.gp0_cmd_source_addr);
    return true;
}

// ---- configuration ----

void gpu_ws_configure(int num, int den, uint32_t anchor_addr, int hud_sprite, uint32_t mode)
{
    ws_mode = mode;
    // Replacing zero and negative values keeps the denominator positive, which ws_margin_formula
    // needs for its division and ws_wider_than_43 for its comparison.
    ws_cfg_num = num <= 0 ? DEFAULT_NUM : num;
    ws_cfg_den = den <= 0 ? DEFAULT_DEN : den;
    ws_xnum = ws_xden = 1;
    if (mode == WS_MODE_SQUEEZE) {
        // The squeeze is (4/3) / (num/den). For 16:9 that is 36/48, reduced by the gcd of 12 to
        // 3/4; 4:3 reduces to 1/1, which counts as no squeeze.
        int a = 4 * ws_cfg_den, b = 3 * ws_cfg_num;
        int g = std::gcd(a, b);
        ws_xnum = a / g;
        ws_xden = b / g;
    }
    ws_anchor_addr = anchor_addr;
    ws_hud_sprt = hud_sprite ? 1 : 0;
    // Must come after the assignments above, because the target's size and offset are computed
    // from the new mode and aspect.
    ws_nw_sync_target();
}

void gpu_ws_set_full_2d(int on) { ws_full_2d = on ? 1 : 0; }
void gpu_ws_set_gte_game_mode(int on) { ws_gte_game_mode_cfg = on ? 1 : 0; }
void gpu_ws_set_clear_reveal(int on) { ws_clear_reveal = on ? 1 : 0; }

void gpu_ws_set_precise_nclip(int on)
{
    ws_precise_nclip_cfg = on ? 1 : 0;
    gpu_pgxp_rederive_enable();
}

void gpu_ws_set_auto_ui_squash(int on)
{
    ws_auto_ui_squash = on ? 1 : 0;
    // Drops the items gathered under the old setting and restarts both counters, so the statistics
    // cover only the time since this call.
    ws_ui_prepass_clear();
    ws_auto_ui_candidate_count = ws_auto_ui_transform_count = 0;
}

void gpu_ws_set_gameplay_state_gate(uint32_t address, const uint32_t* values, int count)
{
    ws_gameplay_state_addr = address;
    // A null list becomes a count of 0, which makes the copy below empty and leaves the gate
    // unconfigured whatever the address. Longer lists are cut to the array's 16 entries.
    count = values ? std::clamp(count, 0, GATE_MAX_VALUES) : 0;
    std::copy(values, values + count, ws_gameplay_state_values);
    ws_gameplay_state_value_count = count;
}

void gpu_ws_set_margin_override(int pixels) { ws_margin_override = pixels; }
void gpu_ws_set_cull_guard_pixels(int pixels) { ws_cull_guard_pixels = clamp_guard(pixels); }
void gpu_ws_set_activation_guard_pixels(int pixels) { ws_activation_guard_pixels = clamp_guard(pixels); }

void gpu_ws_set_auto_hooks(int auto_cull, int auto_backdrop)
{
    ws_auto_cull_on_cfg = auto_cull ? 1 : 0;
    ws_auto_backdrop_on_cfg = auto_backdrop ? 1 : 0;
    // Both features share one hook group, so it stays on while either is enabled.
    ws_interp_hooks_set(WS_HOOKS_AUTO, ws_auto_cull_on_cfg || ws_auto_backdrop_on_cfg);
}

int psx_ws_auto_cull_on() { return ws_auto_cull_on_cfg; }

// ---- queries ----

int gpu_ws_present_native_43()
{
    // With the engine off the answer is 0, so a result of 0 alone does not mean that widening is
    // active; callers also check the mode or the ratio.
    if (ws_mode == WS_MODE_OFF)
        return 0;
    if (evidence_says_plain())
        return 1;
    return movie_showing() ? 1 : 0;
}

int ws_native_wide_active() { return ws_mode == WS_MODE_NATIVE_WIDE && !gpu_ws_present_native_43(); }

int gpu_ws_precise_nclip_enabled()
{
    return ws_precise_nclip_cfg && ws_xnum != ws_xden && !gpu_ws_present_native_43();
}

int ws_disp_w()
{
    int half = 0;
    if (ws_local_viewport_layout(nullptr, &half, nullptr, nullptr))
        return half;
    GpuDisplayInfo info;
    gpu_get_display_info(&info);
    return info.width;
}

int ws_nw_offset()
{
    // Zero tells the drawing code not to shift or widen. Aspects of 4:3 or narrower end here too,
    // so the formula's negative margins are not used as an offset.
    if (ws_mode != WS_MODE_NATIVE_WIDE || gpu_ws_present_native_43() || !ws_wider_than_43())
        return 0;
    return ws_side_margin();
}

int ws_nw_extra() { return 2 * ws_nw_offset(); }

int ws_nw_present_width()
{
    int widened = 0;
    // A local viewport keeps its widened width here even while the evidence asks for plain 4:3,
    // because this return comes before that check.
    if (ws_local_viewport_cfg && ws_mode == WS_MODE_NATIVE_WIDE &&
        ws_local_viewport_layout(nullptr, nullptr, &widened, nullptr))
        return widened;
    GpuDisplayInfo info;
    gpu_get_display_info(&info);
    int w = info.width ? info.width : DEFAULT_WIDTH;
    // At 16:9 a 320-pixel display is presented at 320 + 2 * 53 = 426.
    if (ws_mode == WS_MODE_NATIVE_WIDE && !gpu_ws_present_native_43() && ws_wider_than_43())
        w += 2 * ws_margin_formula(ws_disp_w());
    return w;
}

int ws_display_viewport_draw_target(int* x)
{
    if (ws_mode != WS_MODE_NATIVE_WIDE || gpu_ws_present_native_43())
        return 0;
    GpuDisplayInfo d;
    gpu_get_display_info(&d);
    if (d.disabled || d.depth24 || d.width <= 0 || d.height <= 0)
        return 0;
    // The drawing area's edges are inclusive and the display's far edges exclusive. For a display
    // at 0 with width 320, a left edge of 319 still overlaps and 320 does not.
    if (g_gpu.draw_area_right < d.display_x || g_gpu.draw_area_left >= d.display_x + d.width ||
        g_gpu.draw_area_bottom < d.display_y || g_gpu.draw_area_top >= d.display_y + d.height)
        return 0;
    if (x)
        *x = d.display_x;
    return 1;
}

void ws_nw_sync_target()
{
    if (ws_mode != WS_MODE_NATIVE_WIDE || gpu_ws_present_native_43()) {
        gr_wide_disable_target();
        return;
    }
    // Width and offset are configured before a base is chosen; if no base qualifies, the target is
    // disabled again below.
    gr_wide_configure(wide_surface_width(), ws_nw_offset());
    int base = 0;
    if (choose_draw_target(&base))
        gr_wide_set_target(base);
    else
        gr_wide_disable_target();
}

// ---- evidence ----

void psx_ws_note_gte_project(unsigned n)
{
    uint32_t frame = ws_frame();
    if (ws_gte_frame != frame) {
        // The finished count is kept only if it belongs to the frame just before; after a gap the
        // previous frame had no projections, so it becomes 0.
        ws_gte_prev_verts = (ws_gte_frame == frame - 1) ? ws_gte_count : 0;
        ws_gte_count = 0;
        ws_gte_frame = frame;
    }
    ws_gte_count += n;
    if (ws_gte_game_mode_cfg) {
        // Leaving early loses no world evidence, since a count below 3 is also below the 48 needed
        // further down.
        if (ws_gte_count < GTE_MIN_VERTS)
            return;
        ws_last_gte_stamp = frame;
    }
    if (ws_gte_count < WORLD3D_MIN_VERTS || ws_last_world3d_stamp == frame)
        return;
    // Must run before the stamp is overwritten, as it compares against the previous qualifying
    // frame. If frames 10 and 11 both reach 48 vertices, the sustained stamp becomes 11.
    if (ws_last_world3d_stamp == frame - 1)
        ws_sust_world3d_stamp = frame;
    ws_last_world3d_stamp = frame;
}

void ws_bg_phase_note(uint32_t opcode)
{
    uint32_t frame = ws_frame();
    ws_backdrop_phase_reset(frame);
    // Drawing in this opcode range ends the backdrop phase for the frame; other opcodes only pass
    // the frame number to the reset.
    if (opcode >= SHADED_POLY_FIRST && opcode <= SHADED_POLY_LAST) {
        ws_backdrop_phase_end();
        ws_last_3d_stamp = frame;
    }
}

void ws_note_overhang(int min_x, int max_x)
{
    // On a 320-pixel display a primitive counts when it goes below -24 or beyond 344, so slight
    // spill over the edge is ignored.
    if (!(min_x < -OVERHANG_SLACK || max_x > ws_disp_w() + OVERHANG_SLACK))
        return;
    uint32_t frame = ws_frame();
    if (ws_ovh_frame != frame) {
        ws_ovh_prev = (ws_ovh_frame == frame - 1) ? ws_ovh_count : 0;
        ws_ovh_frame = frame;
        ws_ovh_count = 1;
        return;
    }
    ++ws_ovh_count;
    // The fourth overhanging primitive qualifies the frame. The stamp check lets this run once per
    // frame; a second pass would find the stamp already equal to the frame.
    if (ws_ovh_count > OVERHANG_MIN_PRIMS && ws_last_ovh_stamp != frame) {
        if (ws_last_ovh_stamp == frame - 1)
            ws_sust_ovh_stamp = frame;
        ws_last_ovh_stamp = frame;
    }
}

// ---- status record ----

void gpu_ws_get_debug(WsDebugInfo* out)
{
    if (!out)
        return;
    WsDebugInfo d{};
    int plain = gpu_ws_present_native_43();
    d.configured = ws_xnum != ws_xden;
    // Describes the squeeze only: in native-wide mode the ratio is 1/1, so this stays 0 and
    // nw_extra shows the widening instead.
    d.active = d.configured && !plain;
    d.game_mode = static_cast<uint32_t>(game_mode_flag());
    d.present_native_43 = static_cast<uint32_t>(plain);
    int m = psx_ws_x_margin();
    d.x_margin = static_cast<uint32_t>(m);
    d.activation_margin = m > 0 ? static_cast<uint32_t>(m + ws_activation_guard_pixels) : 0;
    d.squash_num = static_cast<uint32_t>(ws_xnum);
    d.squash_den = static_cast<uint32_t>(ws_xden);
    d.mode = ws_mode;
    d.nw_extra = static_cast<uint32_t>(ws_nw_extra());
    d.cur_frame = s_frame_count;
    d.last_tag_frame = ws_last_tag_stamp;
    d.last_3d_frame = ws_last_3d_stamp;
    // The rolled-over count is reported because the running one is still incomplete during a
    // frame. The world and overhang frames below are likewise the sustained stamps, not the latest
    // ones.
    d.gte_verts = ws_gte_prev_verts;
    d.last_world3d_frame = ws_sust_world3d_stamp;
    d.ovh_prims = ws_ovh_prev;
    d.last_ovh_frame = ws_sust_ovh_stamp;
    d.auto_ui_configured = static_cast<uint32_t>(ws_auto_ui_squash);
    d.auto_ui_dense = static_cast<uint32_t>(ws_auto_ui_dense);
    d.ot_rank = ws_ui_prepass_rank == WS_RANK_NONE ? -1 : ws_ui_prepass_rank;
    d.auto_ui_candidates = ws_auto_ui_candidate_count;
    d.auto_ui_transforms = ws_auto_ui_transform_count;
    WsAspectConeStats cone;
    ws_aspect_cone_stats(&cone);
    std::copy(cone.counters, cone.counters + 8, d.aspect_cone);
    std::copy(cone.highwater, cone.highwater + 3, d.aspect_cone_queue_highwater);
    ws_angle_stats(&d.angle_calls, &d.angle_identity_43, &d.angle_max_vanilla, &d.angle_max_widened);
    *out = d;
}
