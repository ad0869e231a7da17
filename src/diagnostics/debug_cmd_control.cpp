// Debug commands for liveness and quitting, the removed execution control, pad input
// overrides and the input route, save states, turbo, the dirty-code break, the cycle
// watch, the PC probe, the call/return watch, the boundary probe and profile dumps.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "config/config.h"
#include "core/core.h"
#include "core/guest.h"
#include "devices/devices.h"
#include "diagnostics/debug_commands.h"
#include "diagnostics/debug_server_internal.h"
#include "frontend/frontend.h"

namespace {

constexpr int kProbeSlots = 16;
constexpr int kProbeSamples = 64;
constexpr size_t kPcListChars = 511;
constexpr int kAxisMax = 255;
constexpr uint8_t kAxisCentre = 128;
constexpr int kCycWatchMax = 1024;
constexpr size_t kCallRetEntryBytes = 512;
constexpr size_t kCallRetMargin = 600;
constexpr size_t kXprobeWatchListMax = 743;

struct PcProbeSlot {
    uint32_t pc;
    uint64_t count;
    uint32_t t0_zero, t0_nonzero;
    uint32_t last_t0, last_fp, last_v0, last_mode, last_depth, last_ot_base, last_ot_index, last_frame;
};
struct PcProbeSample {
    uint32_t pc, frame, t0, fp, v0, mode, depth, ot_base, ot_index;
};

PcProbeSlot s_pc_probe[kProbeSlots];
int s_pc_probe_n = 0;
int s_pc_probe_armed = 0;
PcProbeSample s_pc_probe_samples[kProbeSamples];
uint32_t s_pc_probe_sample_n = 0;
uint32_t s_pc_probe_sample_max = 32;

// The opening logo sequence's probe points, one list per stage.
const uint32_t kProbeList1[] = {0x80044580, 0x80044C80, 0x80044CB0, 0x80044CDC, 0x80044D10,
                                0x80044D18, 0x80044DA4, 0x80044E58, 0x80044EC8};
const uint32_t kProbeList2[] = {0x80044580, 0x800440A0, 0x80044120, 0x80044154,
                                0x800441A8, 0x800441C0, 0x80044268, 0x80044DA4};
const uint32_t kProbeList3[] = {0x8006A52C, 0x8006A564, 0x8006A57C, 0x8006A590,
                                0x8006A5B4, 0x8006A610, 0x8006A69C, 0x8006A6B8};
const uint32_t kProbeList4[] = {0x8006A608, 0x80023094, 0x80053E10, 0x800440A0, 0x80044580,
                                0x800441A8, 0x80052F98, 0x800444EC, 0x80044DA4};
const uint32_t kProbeList5[] = {0x8006AAF0, 0x8006AB58, 0x8006ACE0, 0x8006A52C,
                                0x8006A608, 0x8006AE90, 0x8006AD20, 0x80044580};
struct ProbeList {
    const uint32_t* pcs;
    size_t count;
};
const ProbeList kProbeLists[] = {{kProbeList1, std::size(kProbeList1)}, {kProbeList2, std::size(kProbeList2)},
                                 {kProbeList3, std::size(kProbeList3)}, {kProbeList4, std::size(kProbeList4)},
                                 {kProbeList5, std::size(kProbeList5)}};

void pc_probe_merge(uint32_t pc)
{
    const uint32_t phys = pc & psx::PHYS_MASK;
    for (int i = 0; i < s_pc_probe_n; ++i)
        if (s_pc_probe[i].pc == phys) return;
    if (s_pc_probe_n >= kProbeSlots) return;
    s_pc_probe[s_pc_probe_n] = PcProbeSlot{};
    s_pc_probe[s_pc_probe_n++].pc = phys;
}

void pc_probe_parse_list(const char* text)
{
    char buf[kPcListChars + 1];
    std::strncpy(buf, text, kPcListChars);
    buf[kPcListChars] = '\0';
    char* save = nullptr;
    for (char* tok = strtok_r(buf, ", \t\n", &save); tok; tok = strtok_r(nullptr, ", \t\n", &save)) {
        const uint32_t pc = static_cast<uint32_t>(std::strtoul(tok, nullptr, 0));
        if ((pc & psx::PHYS_MASK) != 0) pc_probe_merge(pc);
    }
}

// The axis keys of "set_input" and "press": on when any is present and not negative.
void read_axes(const char* line)
{
    static const char* const keys[] = {"lx", "ly", "rx", "ry"};
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        const int v = json_get_int(line, keys[i], -1);
        any = any || v >= 0;
        s_axis_st[i] = v < 0 ? kAxisCentre : static_cast<uint8_t>(v > kAxisMax ? kAxisMax : v);
    }
    s_axis_override = any ? 1 : 0;
}

const char* tf(bool v)
{
    return v ? "true" : "false";
}

void send_fixed_json(int id, const char* key, int (*writer)(char*, int), size_t size)
{
    std::unique_ptr<char[]> buf(new (std::nothrow) char[size]);
    if (!buf) return debug_reply_error(id, "oom");
    buf[0] = '\0';
    const int n = writer(buf.get(), static_cast<int>(size));
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"%s\":%s}", id, key, n > 0 ? buf.get() : "null");
}

} // namespace

int pc_probe_setup(uint32_t sample_max, int builtin_list, const char* pcs)
{
    for (PcProbeSlot& s : s_pc_probe) s = PcProbeSlot{};
    s_pc_probe_n = 0;
    s_pc_probe_armed = 0;
    s_pc_probe_sample_n = 0;
    s_pc_probe_sample_max = sample_max;
    if (builtin_list >= 1 && builtin_list <= 5) {
        const ProbeList& list = kProbeLists[builtin_list - 1];
        for (size_t i = 0; i < list.count; ++i) pc_probe_merge(list.pcs[i]);
    }
    if (pcs && *pcs) pc_probe_parse_list(pcs);
    s_pc_probe_armed = s_pc_probe_n > 0 ? 1 : 0;
    return s_pc_probe_n;
}

// ---- liveness and exit ----

void handle_ping(int id, const char*)
{
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"frame\":%llu,\"dispatch_miss_total\":%llu,\"dispatch_miss_unique\":%d}",
                          id, static_cast<unsigned long long>(s_frame_count),
                          static_cast<unsigned long long>(crash_trace_unknown_seq_get()),
                          static_cast<int>(crash_trace_unknown_unique_count()));
}

void handle_quit(int id, const char*)
{
    debug_reply_ok(id);
    psx_crash_trace_set_exit_origin("tcp_quit");
    debug_server_request_quit();
}

void handle_pause(int id, const char*)
{
    debug_reply_error(id, "pause is removed; query a ring buffer (fn_entry_tail, wtrace_dump, gpu_frame_dump, etc.) "
                          "instead of synthesizing a snapshot");
}

void handle_continue(int id, const char*)
{
    debug_reply_error(id, "continue is removed (pause is removed; nothing to resume)");
}

void handle_step(int id, const char*)
{
    debug_reply_error(id, "step is removed; query a ring buffer over the window of interest instead of advancing N "
                          "frames synchronously");
}

void handle_run_to_frame(int id, const char*)
{
    debug_reply_error(id, "run_to_frame is removed; use frame_range / read_frame_ram against the live frame ring "
                          "buffer instead");
}

// ---- input ----

void handle_set_input(int id, const char* line)
{
    uint32_t buttons = 0;
    if (!json_get_hex32(line, "buttons", &buttons)) return debug_reply_error(id, "missing buttons");
    s_input_override = static_cast<int>(buttons);
    s_input_frames = 0;
    read_axes(line);
    debug_reply_ok(id);
}

void handle_press(int id, const char* line)
{
    const int buttons = json_get_int(line, "buttons", -1);
    if (buttons < 0) return debug_reply_error(id, "missing buttons");
    s_input_override = buttons;
    s_input_frames = json_get_int(line, "frames", 2);
    read_axes(line);
    debug_reply_ok(id);
}

void handle_clear_input(int id, const char*)
{
    s_input_route_active = 0;
    s_input_route_index = 0;
    s_input_route_remaining = 0;
    s_input_override = -1;
    s_input_frames = 0;
    s_axis_override = 0;
    std::memset(s_axis_st, kAxisCentre, sizeof(s_axis_st));
    debug_reply_ok(id);
}

void handle_pad_status(int id, const char*)
{
    std::string out;
    const int pad0 = sio_get_pad_buttons_slot(0);
    debug_appendf(out, "{\"id\":%d,\"ok\":true,\"pad\":\"0x%04X\",", id, pad0 & 0xFFFF);
    for (int slot = 0; slot < 2; ++slot) {
        uint8_t sticks[4] = {};
        sio_get_pad_sticks(slot, sticks);
        debug_appendf(out, "\"slot%d\":{\"buttons\":\"0x%04X\",\"connected\":%s,\"analog\":%s,\"sticks\":[%u,%u,%u,%u]},",
                      slot, sio_get_pad_buttons_slot(slot) & 0xFFFF, tf(sio_get_pad_connected(slot)),
                      tf(sio_get_pad_analog(slot)), sticks[0], sticks[1], sticks[2], sticks[3]);
    }
    debug_appendf(out, "\"override\":%d,\"override_frames\":%d,\"override_axes\":[%u,%u,%u,%u],\"override_axes_valid\":%s}\n",
                  s_input_override, s_input_frames, s_axis_st[0], s_axis_st[1], s_axis_st[2], s_axis_st[3],
                  tf(s_axis_override));
    debug_server_send_line(out.c_str());
}

void handle_input_route_append(int id, const char* line)
{
    if (s_input_route_active) return debug_reply_error(id, "input route is active");
    const int frames = json_get_int(line, "frames", -1);
    const int buttons = json_get_int(line, "buttons", -1);
    if (frames <= 0) return debug_reply_error(id, "frames must be positive");
    if (buttons < 0 || buttons > 0xFFFF) return debug_reply_error(id, "buttons must be a 16-bit pad word");
    if (s_input_route_count >= INPUT_ROUTE_STEPS) return debug_reply_error(id, "input route is full");
    s_input_route[s_input_route_count++] = {static_cast<uint32_t>(frames), static_cast<uint16_t>(buttons)};
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"steps\":%u}\n", id, s_input_route_count);
}

void handle_input_route_start(int id, const char*)
{
    if (s_input_route_count == 0) return debug_reply_error(id, "input route is empty");
    s_input_override = -1;
    s_input_frames = 0;
    s_axis_override = 0;
    s_input_route_index = 0;
    s_input_route_remaining = s_input_route[0].frames;
    s_input_route_active = 1;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"steps\":%u,\"start_frame\":%llu}\n", id, s_input_route_count,
                          static_cast<unsigned long long>(s_frame_count));
}

void handle_input_route_stop(int id, const char*)
{
    s_input_route_active = 0;
    s_input_route_remaining = 0;
    debug_reply_ok(id);
}

void handle_input_route_clear(int id, const char*)
{
    s_input_route_active = 0;
    s_input_route_count = 0;
    s_input_route_index = 0;
    s_input_route_remaining = 0;
    debug_reply_ok(id);
}

void handle_input_route_status(int id, const char*)
{
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"active\":%s,\"steps\":%u,\"index\":%u,\"remaining\":%u}\n", id,
                          tf(s_input_route_active), s_input_route_count, s_input_route_index, s_input_route_remaining);
}

// ---- save states and turbo ----

void handle_savestate(int id, const char* line)
{
    const int slot = json_get_int(line, "slot", -1);
    if (slot < 0) return debug_reply_error(id, "missing slot");
    char op[16];
    if (!json_get_str(line, "op", op, sizeof(op))) return debug_reply_error(id, "missing op");
    const bool save = std::strcmp(op, "save") == 0;
    if (!save && std::strcmp(op, "load") != 0) return debug_reply_error(id, "op must be save|load");
    int accepted = 0;
    if (psx_netplay_active()) {
        if (!psx_netplay_is_host()) return debug_reply_error(id, "savestate refused (netplay guest; host-only)");
        accepted = save ? psx_netplay_request_save(slot) : psx_netplay_request_load(slot);
    } else {
        accepted = save ? savestate_request_save(slot) : savestate_request_load(slot);
    }
    if (!accepted)
        return debug_reply_error(id, "savestate request refused (LLE run cannot load states; check slot / "
                                     "configuration / netplay host)");
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"op\":\"%s\",\"slot\":%d}", id, op, slot);
}

void handle_savestate_status(int id, const char*)
{
    char text[256] = "";
    savestate_status_json(text, sizeof(text));
    text[sizeof(text) - 1] = '\0';
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,%s}", id, text);
}

void handle_turbo(int id, const char* line)
{
    int v = json_get_int(line, "enabled", -1);
    if (v < 0) v = json_get_int(line, "on", -1);
    if (v < 0) return debug_reply_error(id, "missing enabled");
    s_turbo_enabled = v != 0 ? 1 : 0;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"enabled\":%d}", id, s_turbo_enabled);
}

void handle_turbo_state(int id, const char*)
{
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"enabled\":%d}", id, s_turbo_enabled);
}

// ---- dirty-code break ----

void handle_dirty_break_range(int id, const char* line)
{
    uint32_t lo = 0, hi = 0;
    if (!json_get_hex32(line, "lo", &lo)) return debug_reply_error(id, "missing lo");
    if (!json_get_hex32(line, "hi", &hi)) return debug_reply_error(id, "missing hi");
    if (lo >= hi) return debug_reply_error(id, "invalid range");
    const uint64_t hits = s_dirty_break.hits;
    s_dirty_break = DirtyBreak{};
    s_dirty_break.hits = hits;
    s_dirty_break.lo = lo;
    s_dirty_break.hi = hi;
    s_dirty_break.active = 1;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"active\":true,\"lo\":\"0x%08X\",\"hi\":\"0x%08X\"}", id, lo, hi);
}

void handle_dirty_break_clear(int id, const char*)
{
    s_dirty_break.active = 0;
    debug_reply_ok(id);
}

void handle_dirty_break_state(int id, const char*)
{
    const DirtyBreak& b = s_dirty_break;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"active\":%s,\"lo\":\"0x%08X\",\"hi\":\"0x%08X\",\"hits\":%llu,"
                          "\"target\":\"0x%08X\",\"ra\":\"0x%08X\",\"a0\":\"0x%08X\",\"a1\":\"0x%08X\",\"a2\":\"0x%08X\","
                          "\"a3\":\"0x%08X\",\"sp\":\"0x%08X\",\"frame\":%u,\"paused\":false}",
                          id, tf(b.active), b.lo, b.hi, static_cast<unsigned long long>(b.hits), b.target, b.ra, b.a0,
                          b.a1, b.a2, b.a3, b.sp, b.frame);
}

// ---- cycle watch ----

void handle_cyc_watch(int id, const char* line)
{
    uint32_t pc = 0, end = 0;
    if (!json_get_hex32(line, "pc", &pc)) return debug_reply_error(id, "cyc_watch requires pc");
    json_get_hex32(line, "end", &end);
    CycWatch& w = s_cyc_watch;
    w = CycWatch{};
    w.anchor_raw = pc;
    w.anchor_phys = pc & psx::PHYS_MASK;
    w.end_raw = end;
    w.end_phys = end & psx::PHYS_MASK;
    w.max_hits = static_cast<uint32_t>(clamp_int(json_get_int(line, "n", 16), 1, kCycWatchMax));
    w.armed = 1;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"anchor\":\"0x%08X\",\"anchor_phys\":\"0x%08X\",\"end\":\"0x%08X\","
                          "\"end_phys\":\"0x%08X\",\"region\":%d,\"max_hits\":%u}",
                          id, w.anchor_raw, w.anchor_phys, w.end_raw, w.end_phys, w.end_phys ? 1 : 0, w.max_hits);
}

void handle_cyc_watch_dump(int id, const char*)
{
    const CycWatch& w = s_cyc_watch;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"anchor\":\"0x%08X\",\"anchor_phys\":\"0x%08X\",\"end\":\"0x%08X\","
                          "\"end_phys\":\"0x%08X\",\"region\":%d,\"armed\":%d,\"max_hits\":%u,\"hits\":%u,\"entries\":[",
                          id, w.anchor_raw, w.anchor_phys, w.end_raw, w.end_phys, w.end_phys ? 1 : 0, w.armed,
                          w.max_hits, w.hits);
    const uint32_t n = w.hits < CYC_WATCH_RING ? w.hits : CYC_WATCH_RING;
    for (uint32_t i = 0; i < n; ++i)
        debug_server_send_fmt("%s{\"hit_index\":%u,\"pc\":\"0x%08X\",\"cycles\":%llu}", i ? "," : "", w.ring[i].hit_index,
                              w.ring[i].pc, static_cast<unsigned long long>(w.ring[i].cycles));
    debug_server_send_line("]}");
}

void handle_cyc_watch_clear(int id, const char*)
{
    CycWatch& w = s_cyc_watch;
    w.armed = 0;
    w.hits = 0;
    w.anchor_raw = w.anchor_phys = w.end_raw = w.end_phys = 0;
    w.in_region = 0;
    w.region_start = 0;
    std::memset(w.ring, 0, sizeof(w.ring));
    debug_reply_ok(id);
}

// ---- PC probe ----

void handle_pc_probe_arm(int id, const char* line)
{
    const int n = clamp_int(json_get_int(line, "n", 32), 1, kProbeSamples);
    const int kq = json_get_int(line, "kq_intro", 0);
    char pcs[512];
    const char* list = json_get_str(line, "pcs", pcs, sizeof(pcs));
    const int builtin = kq == 0 ? 0 : ((kq >= 1 && kq <= 5) ? kq : 1);
    if (pc_probe_setup(static_cast<uint32_t>(n), builtin, list) == 0)
        return debug_reply_error(id, "pc_probe_arm needs pcs=... and/or kq_intro=1..5");
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"armed\":1,\"n_pcs\":%d,\"sample_max\":%u,\"kq_intro\":%d}", id,
                          s_pc_probe_n, s_pc_probe_sample_max, kq);
}

void handle_pc_probe_dump(int id, const char*)
{
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"armed\":%d,\"n_pcs\":%d,\"sample_max\":%u,\"samples_n\":%u,\"slots\":[",
                          id, s_pc_probe_armed, s_pc_probe_n, s_pc_probe_sample_max, s_pc_probe_sample_n);
    for (int i = 0; i < s_pc_probe_n; ++i) {
        const PcProbeSlot& s = s_pc_probe[i];
        debug_server_send_fmt("%s{\"pc\":\"0x%08X\",\"count\":%llu,\"t0_zero\":%u,\"t0_nonzero\":%u,\"last_t0\":\"0x%08X\","
                              "\"last_fp\":\"0x%08X\",\"last_v0\":\"0x%08X\",\"last_mode\":\"0x%08X\","
                              "\"last_depth\":\"0x%08X\",\"last_ot_base\":\"0x%08X\",\"last_ot_index\":\"0x%08X\","
                              "\"last_frame\":%u}",
                              i ? "," : "", s.pc, static_cast<unsigned long long>(s.count), s.t0_zero, s.t0_nonzero,
                              s.last_t0, s.last_fp, s.last_v0, s.last_mode, s.last_depth, s.last_ot_base,
                              s.last_ot_index, s.last_frame);
    }
    debug_server_send_line("],\"samples\":[");
    for (uint32_t i = 0; i < s_pc_probe_sample_n && i < kProbeSamples; ++i) {
        const PcProbeSample& s = s_pc_probe_samples[i];
        debug_server_send_fmt("%s{\"pc\":\"0x%08X\",\"frame\":%u,\"t0\":\"0x%08X\",\"fp\":\"0x%08X\",\"v0\":\"0x%08X\","
                              "\"mode\":\"0x%08X\",\"depth\":\"0x%08X\",\"ot_base\":\"0x%08X\",\"ot_index\":\"0x%08X\"}",
                              i ? "," : "", s.pc, s.frame, s.t0, s.fp, s.v0, s.mode, s.depth, s.ot_base, s.ot_index);
    }
    debug_server_send_line("]}");
}

void handle_pc_probe_clear(int id, const char*)
{
    pc_probe_setup(s_pc_probe_sample_max, 0, nullptr);
    debug_reply_ok(id);
}

// ---- call/return watch ----

void handle_callret_watch(int id, const char* line)
{
    uint32_t lo = 0, hi = 0;
    const bool has_lo = json_get_hex32(line, "lo", &lo);
    const bool has_hi = json_get_hex32(line, "hi", &hi);
    if (json_get_int(line, "disarm", 0) != 0 || (has_lo && !has_hi && lo == 0)) {
        g_callret_lo = g_callret_hi = 0;
        g_callret_seq = 0;
        const char* note = json_get_int(line, "disarm", 0) != 0
                               ? ""
                               : ",\"note\":\"disarmed (legacy lo=0 spelling; prefer disarm=true)\"";
        debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"armed\":false,\"lo\":\"0x00000000\",\"hi\":\"0x00000000\"%s}\n",
                              id, note);
        return;
    }
    if (has_lo && !has_hi) {
        debug_server_send_fmt("{\"id\":%d,\"ok\":false,\"error\":\"lo without hi\",\"armed\":%s,\"lo\":\"0x%08X\","
                              "\"hi\":\"0x%08X\",\"note\":\"pass BOTH lo and hi (hi > lo) to arm, or disarm=true to "
                              "stop; window left unchanged\"}\n",
                              id, tf(callret_armed()), g_callret_lo, g_callret_hi);
        return;
    }
    if (has_lo) {
        g_callret_lo = lo;
        g_callret_hi = hi;
        g_callret_seq = 0;
        const bool armed = callret_armed();
        debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"lo\":\"0x%08X\",\"hi\":\"0x%08X\",\"armed\":%s%s}\n", id, lo, hi,
                              tf(armed), armed ? "" : ",\"note\":\"empty window (hi <= lo) - NOT recording\"");
        return;
    }
    const uint64_t total = g_callret_seq;
    const uint64_t n = total < CALLRET_RING_SIZE ? total : CALLRET_RING_SIZE;
    const size_t budget = static_cast<size_t>(n + 1) * kCallRetEntryBytes;
    std::string out;
    debug_appendf(out, "{\"id\":%d,\"ok\":true,\"armed\":%s,\"lo\":\"0x%08X\",\"hi\":\"0x%08X\",\"total\":%llu,\"entries\":[",
                  id, tf(callret_armed()), g_callret_lo, g_callret_hi, static_cast<unsigned long long>(total));
    for (uint64_t seq = total - n; seq < total && out.size() + kCallRetMargin < budget; ++seq) {
        const CallRetRecord& r = g_callret_ring[seq % CALLRET_RING_SIZE];
        debug_appendf(out,
                      "%s{\"cyc\":%llu,\"f\":%u,\"pc\":\"0x%08X\",\"tgt\":\"0x%08X\",\"path\":%u,\"sp_b\":\"0x%08X\","
                      "\"ra_b\":\"0x%08X\",\"s0_b\":\"0x%08X\",\"s3_b\":\"0x%08X\",\"pc_a\":\"0x%08X\",\"ra_a\":\"0x%08X\","
                      "\"sp_a\":\"0x%08X\",\"s0_a\":\"0x%08X\",\"s3_a\":\"0x%08X\",\"v0_a\":\"0x%08X\",\"bail\":%u,"
                      "\"rfe\":%u,\"esc\":%u,\"in_exc\":%u,\"dstatic\":%u,\"dblocks\":%u,\"dexc\":%u,"
                      "\"last_func\":\"0x%08X\"}",
                      seq == total - n ? "" : ",", static_cast<unsigned long long>(r.cycle), r.frame, r.call_pc,
                      r.target, r.outcome, r.sp, r.ra, r.s0, r.s3, r.pc, r.ra_after, r.sp_after, r.s0_after,
                      r.s3_after, r.v0, r.bail, r.rfe_pending, r.escape_reason, r.in_exception, r.static_hits,
                      r.blocks_run, r.exception_entries, r.func_addr);
    }
    out += "]}";
    debug_server_send_line(out.c_str());
}

// ---- boundary probe and profiles ----

void handle_xprobe(int id, const char*)
{
    send_fixed_json(id, "xprobe", dirty_ram_xprobe_json, 56000);
}

void handle_xprobe_arm(int id, const char* line)
{
    const int frame_trip = json_get_int(line, "frame_trip", 0);
    const int stk_kb = json_get_int(line, "stk_kb", 0);
    const int warmup = json_get_int(line, "warmup", 0);
    dirty_ram_xprobe_arm(frame_trip, stk_kb, warmup);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"frame_trip\":%d,\"stk_kb\":%d,\"warmup\":%d}", id, frame_trip,
                          stk_kb, warmup);
}

void handle_xprobe_watch(int id, const char* line)
{
    char targets[512];
    if (json_get_str(line, "targets", targets, sizeof(targets))) dirty_ram_xprobe_watch_set(targets);
    const int count = dirty_ram_xprobe_watch_count();
    std::string list;
    for (int i = 0; i < count && list.size() <= kXprobeWatchListMax; ++i) {
        uint32_t target = 0;
        dirty_ram_xprobe_watch_get(i, &target);
        debug_appendf(list, "%s\"0x%08X\"", i ? "," : "", target);
    }
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"count\":%d,\"watching\":[%s]%s}", id, count, list.c_str(),
                          count ? ""
                                : ",\"note\":\"no targets watched - the xprobe watched dump will be empty regardless "
                                  "of what the game calls; pass targets=0x... to watch\"");
}

void handle_ce_profile(int id, const char*)
{
    send_fixed_json(id, "ce", ce_profile_json, 49152);
}

void handle_stack_profile(int id, const char*)
{
    send_fixed_json(id, "sp", stack_profile_json, 24576);
}

void handle_game_options(int id, const char*)
{
    send_fixed_json(id, "go", game_options_debug_json, 3072);
}
