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

// Upper bound on distinct probe addresses. The longest built-in list has 9, so at least 7 slots
// stay free for addresses passed in "pcs".
constexpr int kProbeSlots = 16;
// Size of the sample array and also the top of the clamp on "n" in handle_pc_probe_arm, so an
// accepted sample limit cannot exceed the storage.
constexpr int kProbeSamples = 64;
constexpr size_t kPcListChars = 511;
constexpr int kAxisMax = 255;
constexpr uint8_t kAxisCentre = 128;
constexpr int kCycWatchMax = 1024;
constexpr size_t kCallRetEntryBytes = 512;
// Headroom checked before each call/return entry is appended. It must stay larger than one
// formatted entry plus the closing brackets for the reply to remain within its budget.
constexpr size_t kCallRetMargin = 600;
constexpr size_t kXprobeWatchListMax = 743;

// One slot per probed address. pc holds the masked physical address, which pc_probe_merge uses as
// the key, so compare it only with addresses masked the same way.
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
// Slots 0 to s_pc_probe_n - 1 are in use and hold distinct addresses; the slots above are zeroed
// by pc_probe_setup.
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
// The order matters: request value N picks entry N - 1. A new list also needs the literal upper
// bound 5 raised in pc_probe_setup and in handle_pc_probe_arm.
const ProbeList kProbeLists[] = {{kProbeList1, std::size(kProbeList1)}, {kProbeList2, std::size(kProbeList2)},
                                 {kProbeList3, std::size(kProbeList3)}, {kProbeList4, std::size(kProbeList4)},
                                 {kProbeList5, std::size(kProbeList5)}};

// Adds one address to the probe set. Because the mask is applied before the comparison, two
// spellings of one physical address share a slot. A duplicate, or an address arriving when all 16
// slots are taken, is dropped silently; callers learn the outcome from s_pc_probe_n.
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
    // strtok_r writes terminators into the text it splits, so the parse runs on a local copy and
    // the caller's string stays intact. Text past 511 characters is ignored.
    char buf[kPcListChars + 1];
    std::strncpy(buf, text, kPcListChars);
    // strncpy adds no terminator when the source fills the whole length, so it is set by hand.
    buf[kPcListChars] = '\0';
    char* save = nullptr;
    for (char* tok = strtok_r(buf, ", \t\n", &save); tok; tok = strtok_r(nullptr, ", \t\n", &save)) {
        // Base 0 lets the prefix choose the radix: "0x80044580" is read as hex, while "80044580"
        // without the prefix is read as decimal.
        const uint32_t pc = static_cast<uint32_t>(std::strtoul(tok, nullptr, 0));
        // A word that is not a number parses as 0 and is skipped here, as is any address whose
        // masked value is 0.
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
        // A missing or negative axis is centred and a large one is capped. With only lx=300 given,
        // the result is 255, 128, 128, 128 and the override is on.
        s_axis_st[i] = v < 0 ? kAxisCentre : static_cast<uint8_t>(v > kAxisMax ? kAxisMax : v);
    }
    // Assigned on every call, so a button command without axis keys also switches off an axis
    // override left by an earlier command.
    s_axis_override = any ? 1 : 0;
}

const char* const kPadSlotKeys[] = {"slot0", "slot1"};

// Shared path for reports whose writer fills a caller-supplied buffer. The text goes in unquoted
// under the key, so the writer must produce a complete JSON value. A result of zero or less is
// sent as null, with ok still true.
void send_fixed_json(int id, const char* key, int (*writer)(char*, int), size_t size)
{
    // The nothrow form turns a failed allocation into an "oom" reply instead of an exception
    // leaving the command handler.
    std::unique_ptr<char[]> buf(new (std::nothrow) char[size]);
    if (!buf) return debug_reply_error(id, "oom");
    buf[0] = '\0';
    const int n = writer(buf.get(), static_cast<int>(size));
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).raw_member(key, n > 0 ? buf.get() : "null").end_object();
    });
}

} // namespace

// Rebuilds the probe set from nothing and returns how many distinct addresses it holds. The
// built-in list goes in first and so has first claim on the slots; any list number outside 1 to 5
// adds nothing. With both sources empty, this serves as the clear operation.
int pc_probe_setup(uint32_t sample_max, int builtin_list, const char* pcs)
{
    for (PcProbeSlot& s : s_pc_probe) s = PcProbeSlot{};
    s_pc_probe_n = 0;
    s_pc_probe_armed = 0;
    // Resetting the count is enough to discard old samples, since the dump reads only that many;
    // the array itself is not wiped.
    s_pc_probe_sample_n = 0;
    s_pc_probe_sample_max = sample_max;
    if (builtin_list >= 1 && builtin_list <= 5) {
        const ProbeList& list = kProbeLists[builtin_list - 1];
        for (size_t i = 0; i < list.count; ++i) pc_probe_merge(list.pcs[i]);
    }
    if (pcs && *pcs) pc_probe_parse_list(pcs);
    // Armed only once the set is complete, and left at 0 when no address was accepted.
    s_pc_probe_armed = s_pc_probe_n > 0 ? 1 : 0;
    return s_pc_probe_n;
}

// ---- liveness and exit ----

void handle_ping(int id, const char*)
{
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("frame", s_frame_count)
            .num("dispatch_miss_total", crash_trace_unknown_seq_get())
            .num("dispatch_miss_unique", static_cast<int>(crash_trace_unknown_unique_count())).end_object();
    });
}

void handle_quit(int id, const char*)
{
    // The reply goes out before the quit request, so the client gets its answer ahead of the
    // shutdown. The exit origin is likewise set before the request, so it is in place when the
    // exit happens.
    debug_reply_ok(id);
    psx_crash_trace_set_exit_origin("tcp_quit");
    debug_server_request_quit();
}

// This handler and the three after it change no state. Each answers with an error, and a client
// must not expect execution to stop or advance.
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
    // "buttons" is read through the hex parser here, whereas handle_press reads it as an integer,
    // so the two commands do not share one spelling for the value.
    if (!json_get_hex32(line, "buttons", &buttons)) return debug_reply_error(id, "missing buttons");
    s_input_override = static_cast<int>(buttons);
    // Overwrites any frame count left by an earlier press, so that count does not carry over to
    // this override.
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

// Stops a running route as well as the manual override, but keeps the route's steps:
// s_input_route_count is untouched, so the same route can be started again.
void handle_clear_input(int id, const char*)
{
    s_input_route_active = 0;
    s_input_route_index = 0;
    s_input_route_remaining = 0;
    // -1 means no button override. Zero would not do, because it is a button word that set_input
    // and press accept.
    s_input_override = -1;
    s_input_frames = 0;
    s_axis_override = 0;
    std::memset(s_axis_st, kAxisCentre, sizeof(s_axis_st));
    debug_reply_ok(id);
}

void handle_pad_status(int id, const char*)
{
    std::string out;
    JsonWriter w(out);
    const int pad0 = sio_get_pad_buttons_slot(0);
    // The top-level "pad" repeats slot 0's button word. The mask keeps the low 16 bits, so the
    // value fits the four hex digits asked for.
    w.begin_object().num("id", id).boolean("ok", true).hex("pad", pad0 & 0xFFFF, 4);
    for (int slot = 0; slot < 2; ++slot) {
        uint8_t sticks[4] = {};
        sio_get_pad_sticks(slot, sticks);
        w.key(kPadSlotKeys[slot]).begin_object().hex("buttons", sio_get_pad_buttons_slot(slot) & 0xFFFF, 4)
            .boolean("connected", sio_get_pad_connected(slot)).boolean("analog", sio_get_pad_analog(slot))
            .key("sticks").begin_array().num(sticks[0]).num(sticks[1]).num(sticks[2]).num(sticks[3]).end_array()
            .end_object();
    }
    w.num("override", s_input_override).num("override_frames", s_input_frames).key("override_axes")
        .begin_array().num(s_axis_st[0]).num(s_axis_st[1]).num(s_axis_st[2]).num(s_axis_st[3]).end_array()
        .boolean("override_axes_valid", s_axis_override).end_object().text("\n");
    debug_server_send_line(out.c_str());
}

// Adds one step to the end of the route. The checks run before anything is stored, so a refused
// step leaves the route as it was. For example, 30 frames with buttons 65535 is stored as {30,
// 0xFFFF}, while 65536 is refused.
void handle_input_route_append(int id, const char* line)
{
    // Steps cannot be added during playback, so the route's length stays fixed until it is stopped
    // or ends.
    if (s_input_route_active) return debug_reply_error(id, "input route is active");
    const int frames = json_get_int(line, "frames", -1);
    const int buttons = json_get_int(line, "buttons", -1);
    if (frames <= 0) return debug_reply_error(id, "frames must be positive");
    if (buttons < 0 || buttons > 0xFFFF) return debug_reply_error(id, "buttons must be a 16-bit pad word");
    if (s_input_route_count >= INPUT_ROUTE_STEPS) return debug_reply_error(id, "input route is full");
    s_input_route[s_input_route_count++] = {static_cast<uint32_t>(frames), static_cast<uint16_t>(buttons)};
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("steps", s_input_route_count).end_object().text("\n");
    });
}

void handle_input_route_start(int id, const char*)
{
    if (s_input_route_count == 0) return debug_reply_error(id, "input route is empty");
    // Manual button and axis overrides are dropped first, so the route does not start with a
    // leftover press or stick position.
    s_input_override = -1;
    s_input_frames = 0;
    s_axis_override = 0;
    s_input_route_index = 0;
    // Loads the first step's duration up front. The empty-route check above makes reading step 0
    // valid. There is no check for a running route, so a second start rewinds to the first step.
    s_input_route_remaining = s_input_route[0].frames;
    s_input_route_active = 1;
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("steps", s_input_route_count)
            .num("start_frame", s_frame_count).end_object().text("\n");
    });
}

// Keeps the steps and the index, so the status command still shows where playback stopped; the
// next start resets the index.
void handle_input_route_stop(int id, const char*)
{
    s_input_route_active = 0;
    s_input_route_remaining = 0;
    debug_reply_ok(id);
}

void handle_input_route_clear(int id, const char*)
{
    s_input_route_active = 0;
    // Zeroing the count empties the route without erasing the step array. Start then refuses until
    // a step is appended.
    s_input_route_count = 0;
    s_input_route_index = 0;
    s_input_route_remaining = 0;
    debug_reply_ok(id);
}

void handle_input_route_status(int id, const char*)
{
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).boolean("active", s_input_route_active)
            .num("steps", s_input_route_count).num("index", s_input_route_index)
            .num("remaining", s_input_route_remaining).end_object().text("\n");
    });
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
    // In a netplay session both saving and loading go through the netplay request functions, and a
    // guest is refused either one. Outside a session the request goes straight to the save-state
    // code.
    if (psx_netplay_active()) {
        if (!psx_netplay_is_host()) return debug_reply_error(id, "savestate refused (netplay guest; host-only)");
        accepted = save ? psx_netplay_request_save(slot) : psx_netplay_request_load(slot);
    } else {
        accepted = save ? savestate_request_save(slot) : savestate_request_load(slot);
    }
    if (!accepted)
        return debug_reply_error(id, "savestate request refused (LLE run cannot load states; check slot / "
                                     "configuration / netplay host)");
    // Here ok means that the request was accepted, not that the save or load has finished.
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).str("op", op).num("slot", slot).end_object();
    });
}

void handle_savestate_status(int id, const char*)
{
    // The buffer starts empty and its last byte is forced to zero afterwards, so the text is
    // terminated whatever the status writer leaves in it.
    char text[256] = "";
    savestate_status_json(text, sizeof(text));
    text[sizeof(text) - 1] = '\0';
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).members(text).end_object();
    });
}

void handle_turbo(int id, const char* line)
{
    int v = json_get_int(line, "enabled", -1);
    // "on" is consulted only when "enabled" is absent or negative, so "enabled" wins if both are
    // sent. Any positive value is stored as 1.
    if (v < 0) v = json_get_int(line, "on", -1);
    if (v < 0) return debug_reply_error(id, "missing enabled");
    s_turbo_enabled = v != 0 ? 1 : 0;
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("enabled", s_turbo_enabled).end_object();
    });
}

void handle_turbo_state(int id, const char*)
{
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("enabled", s_turbo_enabled).end_object();
    });
}

// ---- dirty-code break ----

void handle_dirty_break_range(int id, const char* line)
{
    uint32_t lo = 0, hi = 0;
    if (!json_get_hex32(line, "lo", &lo)) return debug_reply_error(id, "missing lo");
    if (!json_get_hex32(line, "hi", &hi)) return debug_reply_error(id, "missing hi");
    // An empty range is refused too: lo equal to hi is an error, and the previous range then stays
    // in force.
    if (lo >= hi) return debug_reply_error(id, "invalid range");
    // The hit counter survives re-arming while the captured registers are reset, so values from
    // the old range do not appear under the new one. Compare hits before and after rather than
    // expecting a count from zero.
    const uint64_t hits = s_dirty_break.hits;
    s_dirty_break = DirtyBreak{};
    s_dirty_break.hits = hits;
    s_dirty_break.lo = lo;
    s_dirty_break.hi = hi;
    s_dirty_break.active = 1;
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).boolean("active", true).hex("lo", lo).hex("hi", hi)
            .end_object();
    });
}

void handle_dirty_break_clear(int id, const char*)
{
    // Only the active flag drops. The range, hit count and captured registers remain readable
    // through the state command.
    s_dirty_break.active = 0;
    debug_reply_ok(id);
}

void handle_dirty_break_state(int id, const char*)
{
    const DirtyBreak& b = s_dirty_break;
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).boolean("active", b.active).hex("lo", b.lo)
            .hex("hi", b.hi).num("hits", b.hits).hex("target", b.target).hex("ra", b.ra).hex("a0", b.a0)
            .hex("a1", b.a1).hex("a2", b.a2).hex("a3", b.a3).hex("sp", b.sp).num("frame", b.frame)
            .boolean("paused", false).end_object();
    });
}

// ---- cycle watch ----

void handle_cyc_watch(int id, const char* line)
{
    uint32_t pc = 0, end = 0;
    if (!json_get_hex32(line, "pc", &pc)) return debug_reply_error(id, "cyc_watch requires pc");
    // The result is ignored because "end" is optional. Without it end stays 0, and the replies
    // report region as 0.
    json_get_hex32(line, "end", &end);
    CycWatch& w = s_cyc_watch;
    w = CycWatch{};
    w.anchor_raw = pc;
    w.anchor_phys = pc & psx::PHYS_MASK;
    w.end_raw = end;
    w.end_phys = end & psx::PHYS_MASK;
    // Defaults to 16 hits and is forced into 1 to 1024, so a request for 0 becomes 1 and 5000
    // becomes 1024.
    w.max_hits = static_cast<uint32_t>(clamp_int(json_get_int(line, "n", 16), 1, kCycWatchMax));
    // Set last, after the reset and all the limits, so the watch is not marked armed with a
    // half-filled configuration.
    w.armed = 1;
    debug_send_json([&](JsonWriter& jw) {
        jw.begin_object().num("id", id).boolean("ok", true).hex("anchor", w.anchor_raw)
            .hex("anchor_phys", w.anchor_phys).hex("end", w.end_raw).hex("end_phys", w.end_phys)
            .num("region", w.end_phys ? 1 : 0).num("max_hits", w.max_hits).end_object();
    });
}

void handle_cyc_watch_dump(int id, const char*)
{
    const CycWatch& w = s_cyc_watch;
    debug_send_json([&](JsonWriter& jw) {
        jw.begin_object().num("id", id).boolean("ok", true).hex("anchor", w.anchor_raw)
            .hex("anchor_phys", w.anchor_phys).hex("end", w.end_raw).hex("end_phys", w.end_phys)
            .num("region", w.end_phys ? 1 : 0).num("armed", w.armed).num("max_hits", w.max_hits).num("hits", w.hits)
            .key("entries").begin_array();
    });
    // hits can be larger than the ring, so the number of entries read is capped at its capacity.
    const uint32_t n = w.hits < CYC_WATCH_RING ? w.hits : CYC_WATCH_RING;
    for (uint32_t i = 0; i < n; ++i)
        debug_send_json([&](JsonWriter& jw) {
            // Each entry goes out in its own send, so the separating comma is written by hand for
            // all but the first.
            jw.text(i ? "," : "").begin_object().num("hit_index", w.ring[i].hit_index).hex("pc", w.ring[i].pc)
                .num("cycles", w.ring[i].cycles).end_object();
        });
    debug_send_list_end(false);
}

// Clears field by field and leaves max_hits alone, so a later dump still reports the last limit.
// Arming again resets the whole structure.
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
    // 0 means no built-in list, and any other value outside 1 to 5 falls back to list 1. The reply
    // echoes the number as sent, so kq_intro=9 is answered with 9 although list 1 was loaded.
    const int builtin = kq == 0 ? 0 : ((kq >= 1 && kq <= 5) ? kq : 1);
    // Setup wipes the old probe before it looks at the new addresses, so a request that ends in
    // this error also leaves the earlier probe cleared and disarmed.
    if (pc_probe_setup(static_cast<uint32_t>(n), builtin, list) == 0)
        return debug_reply_error(id, "pc_probe_arm needs pcs=... and/or kq_intro=1..5");
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("armed", 1).num("n_pcs", s_pc_probe_n)
            .num("sample_max", s_pc_probe_sample_max).num("kq_intro", kq).end_object();
    });
}

void handle_pc_probe_dump(int id, const char*)
{
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("armed", s_pc_probe_armed).num("n_pcs", s_pc_probe_n)
            .num("sample_max", s_pc_probe_sample_max).num("samples_n", s_pc_probe_sample_n).key("slots").begin_array();
    });
    for (int i = 0; i < s_pc_probe_n; ++i) {
        const PcProbeSlot& s = s_pc_probe[i];
        debug_send_json([&](JsonWriter& w) {
            w.text(i ? "," : "").begin_object().hex("pc", s.pc).num("count", s.count).num("t0_zero", s.t0_zero)
                .num("t0_nonzero", s.t0_nonzero).hex("last_t0", s.last_t0).hex("last_fp", s.last_fp)
                .hex("last_v0", s.last_v0).hex("last_mode", s.last_mode).hex("last_depth", s.last_depth)
                .hex("last_ot_base", s.last_ot_base).hex("last_ot_index", s.last_ot_index)
                .num("last_frame", s.last_frame).end_object();
        });
    }
    // Closes the slot array and opens the sample array inside the same reply object; the sends
    // must stay in this order for the joined text to be valid JSON.
    debug_send_json([](JsonWriter& w) { w.end_array().key("samples").begin_array(); });
    for (uint32_t i = 0; i < s_pc_probe_sample_n && i < kProbeSamples; ++i) {
        const PcProbeSample& s = s_pc_probe_samples[i];
        debug_send_json([&](JsonWriter& w) {
            w.text(i ? "," : "").begin_object().hex("pc", s.pc).num("frame", s.frame).hex("t0", s.t0).hex("fp", s.fp)
                .hex("v0", s.v0).hex("mode", s.mode).hex("depth", s.depth).hex("ot_base", s.ot_base)
                .hex("ot_index", s.ot_index).end_object();
        });
    }
    debug_send_list_end(false);
}

void handle_pc_probe_clear(int id, const char*)
{
    // Setup with no sources empties and disarms the probe; passing the current limit back in
    // preserves it.
    pc_probe_setup(s_pc_probe_sample_max, 0, nullptr);
    debug_reply_ok(id);
}

// ---- call/return watch ----

void handle_callret_watch(int id, const char* line)
{
    uint32_t lo = 0, hi = 0;
    const bool has_lo = json_get_hex32(line, "lo", &lo);
    const bool has_hi = json_get_hex32(line, "hi", &hi);
    // A lone lo=0 also counts as disarm, so this test must come before the "lo without hi"
    // refusal, which would otherwise catch it.
    if (json_get_int(line, "disarm", 0) != 0 || (has_lo && !has_hi && lo == 0)) {
        g_callret_lo = g_callret_hi = 0;
        // The dump works from this counter, so resetting it makes earlier records unreachable
        // although the ring is not erased. Dump before disarming or re-arming if they are needed.
        g_callret_seq = 0;
        const bool legacy = json_get_int(line, "disarm", 0) == 0;
        debug_send_json([&](JsonWriter& w) {
            w.begin_object().num("id", id).boolean("ok", true).boolean("armed", false).hex("lo", 0).hex("hi", 0);
            if (legacy) w.str("note", "disarmed (legacy lo=0 spelling; prefer disarm=true)");
            w.end_object().text("\n");
        });
        return;
    }
    if (has_lo && !has_hi) {
        debug_send_json([&](JsonWriter& w) {
            w.begin_object().num("id", id).boolean("ok", false).str("error", "lo without hi")
                .boolean("armed", callret_armed()).hex("lo", g_callret_lo).hex("hi", g_callret_hi)
                .str("note", "pass BOTH lo and hi (hi > lo) to arm, or disarm=true to stop; window left unchanged")
                .end_object().text("\n");
        });
        return;
    }
    if (has_lo) {
        g_callret_lo = lo;
        g_callret_hi = hi;
        g_callret_seq = 0;
        // An empty window is still stored and answered with ok true, so clients must look at
        // "armed" to know whether recording is on.
        const bool armed = callret_armed();
        debug_send_json([&](JsonWriter& w) {
            w.begin_object().num("id", id).boolean("ok", true).hex("lo", lo).hex("hi", hi).boolean("armed", armed);
            if (!armed) w.str("note", "empty window (hi <= lo) - NOT recording");
            w.end_object().text("\n");
        });
        return;
    }
    const uint64_t total = g_callret_seq;
    const uint64_t n = total < CALLRET_RING_SIZE ? total : CALLRET_RING_SIZE;
    // Allows 512 bytes per record plus one share for the header. With 3 records the budget is
    // 2048, so no further entry is started once the text reaches 1448 bytes.
    const size_t budget = static_cast<size_t>(n + 1) * kCallRetEntryBytes;
    std::string out;
    JsonWriter jw(out);
    jw.begin_object().num("id", id).boolean("ok", true).boolean("armed", callret_armed())
        .hex("lo", g_callret_lo).hex("hi", g_callret_hi).num("total", total).key("entries").begin_array();
    // Walks from the oldest retained record to the newest. With a ring of 4 and a total of 10, it
    // would visit 6 to 9 in slots 2, 3, 0, 1. If the budget runs out, the newest records are the
    // ones left off, and "total" still gives the full count.
    for (uint64_t seq = total - n; seq < total && out.size() + kCallRetMargin < budget; ++seq) {
        const CallRetRecord& r = g_callret_ring[seq % CALLRET_RING_SIZE];
        jw.begin_object().num("cyc", r.cycle).num("f", r.frame)
            .hex("pc", r.call_pc).hex("tgt", r.target).num("path", r.outcome).hex("sp_b", r.sp).hex("ra_b", r.ra)
            .hex("s0_b", r.s0).hex("s3_b", r.s3).hex("pc_a", r.pc).hex("ra_a", r.ra_after).hex("sp_a", r.sp_after)
            .hex("s0_a", r.s0_after).hex("s3_a", r.s3_after).hex("v0_a", r.v0).num("bail", r.bail)
            .num("rfe", r.rfe_pending).num("esc", r.escape_reason).num("in_exc", r.in_exception)
            .num("dstatic", r.static_hits).num("dblocks", r.blocks_run).num("dexc", r.exception_entries)
            .hex("last_func", r.func_addr).end_object();
    }
    jw.end_array().end_object();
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
    // The values are passed on without range checks, with 0 for an absent key. The reply repeats
    // the request, not what the probe settled on.
    dirty_ram_xprobe_arm(frame_trip, stk_kb, warmup);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("frame_trip", frame_trip).num("stk_kb", stk_kb)
            .num("warmup", warmup).end_object();
    });
}

void handle_xprobe_watch(int id, const char* line)
{
    char targets[512];
    // "targets" is optional: without it the command only reports the current watch list. The count
    // is read afterwards, so it reflects a new list.
    if (json_get_str(line, "targets", targets, sizeof(targets))) dirty_ram_xprobe_watch_set(targets);
    const int count = dirty_ram_xprobe_watch_count();
    std::string list;
    JsonWriter jw(list);
    // The length is tested before each append, so the text can pass 743 by one entry. A long list
    // may be cut short, while "count" still gives the full number.
    for (int i = 0; i < count && list.size() <= kXprobeWatchListMax; ++i) {
        uint32_t target = 0;
        dirty_ram_xprobe_watch_get(i, &target);
        jw.hex(target, 8);
    }
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("count", count).key("watching").begin_array()
            .raw(list.c_str()).end_array();
        if (!count)
            w.str("note", "no targets watched - the xprobe watched dump will be empty regardless of what the game "
                          "calls; pass targets=0x... to watch");
        w.end_object();
    });
}

void handle_ce_profile(int id, const char*)
{
    send_fixed_json(id, "ce", ce_profile_json, 49152);
}

void handle_stack_profile(int id, const char*)
{
    send_fixed_json(id, "sp", stack_profile_json, 24576);
}

// Follows the same path as the other fixed-buffer reports; the size given here is the limit the
// writer is told, so a larger report needs a larger number.
void handle_game_options(int id, const char*)
{
    send_fixed_json(id, "go", game_options_debug_json, 3072);
}
