// The interpreter/compiled boundary probe: per-frame crossing statistics and a detail ring for
// guest calls the native overlay host makes to watched addresses, with optional trip limits.
#include "core/interpreter_internal.h"

#include "core/records.h"
#include "platform/json_text.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Both rings work alike: the sequence number counts each record ever written, and its low bits,
// taken with SIZE - 1, pick the slot. The sizes must therefore stay powers of two, and once a ring
// is full a new record overwrites the oldest.
XprobeSummaryRecord g_xsum[XPROBE_SUMMARY_SIZE] = {};
uint64_t g_xsum_seq = 0;
XprobeDetailRecord g_xdet[XPROBE_DETAIL_SIZE] = {};
uint64_t g_xdet_seq = 0;
int g_xprobe_frame_trip = 0;
int g_xprobe_stk_kb = 0;
int g_xprobe_warmup = 0;

namespace {

constexpr uint32_t MAX_WATCH = 32;
constexpr uint32_t HOT_LOOP_PC = 0x8001A954;
// Marks both "no frame open yet" and "no positive depth seen yet", so a real frame number must not
// reach this value.
constexpr uint32_t NO_FRAME = 0xFFFFFFFF;
constexpr uint8_t OP_RES = 6;
constexpr uint8_t SITE_BEFORE = 20;
constexpr uint32_t DETAIL_CONTEXT = 24;
// A further record is started only while at least this many bytes are left in the output buffer.
// If the record format grows, this reserve must grow with it.
constexpr int DETAIL_RESERVE = 240;
constexpr int SUMMARY_RESERVE = 160;
constexpr const char* WATCH_SEPARATORS = "\t ,;";
const char* const OP_NAMES[] = {"JAL", "JALR", "JR", "J", "DD", "BR", "RES"};
const char* const TRIP_MESSAGE = "xprobe: interp<->compiled boundary onset trip (per-frame crossings/host-stack over "
                                 "armed threshold \xE2\x80\x94 see xprobe rings)";

uint32_t s_watch[MAX_WATCH] = {};
uint32_t s_watch_n = 0;
bool s_watch_set = false;
bool s_thresholds_read = false;
// Latches the trip so that the halt is raised once; dirty_ram_xprobe_arm clears it.
bool s_tripped = false;

// The open frame.
uint32_t s_xf_frame = NO_FRAME;
uint32_t s_xf_cross = 0, s_xf_a954 = 0, s_xf_dmax = 0, s_xf_stk = 0;
uint64_t s_xf_cycle = 0;
uint64_t s_xf_first_detail = 0;
uint32_t s_first_depth_frame = NO_FRAME;
uint64_t s_first_depth_cycle = 0;

// Replaces the watch list. Numbers are read with base 0, so 0x10 is 16, 010 is 8 and 10 is ten.
// Null or empty text leaves the list empty, and entries beyond MAX_WATCH are ignored.
void parse_watch(const char* text)
{
    s_watch_n = 0;
    while (text && *text && s_watch_n < MAX_WATCH) {
        if (std::strchr(WATCH_SEPARATORS, *text)) {
            ++text;
            continue;
        }
        char* end = nullptr;
        unsigned long v = std::strtoul(text, &end, 0);
        // No digits were consumed, so the text would never advance. Parsing stops here and keeps
        // the addresses read so far.
        if (end == text)
            break;
        s_watch[s_watch_n++] = uint32_t(v) & interp::PHYS_MASK;
        text = end;
    }
}

bool watched(uint32_t target)
{
    uint32_t phys = target & interp::PHYS_MASK;
    for (uint32_t i = 0; i < s_watch_n; ++i)
        if (s_watch[i] == phys)
            return true;
    return false;
}

// An unset or empty variable leaves the current value alone, while text that is not a number sets
// it to 0.
void read_threshold(const char* name, int& out)
{
    const char* v = std::getenv(name);
    if (v && *v)
        out = std::atoi(v);
}

// The cycle field is the time since the frame's first watched crossing, not since the frame began.
void append_summary()
{
    g_xsum[g_xsum_seq++ & (XPROBE_SUMMARY_SIZE - 1)] = {s_xf_frame, s_xf_cross, s_xf_a954, s_xf_dmax, s_xf_stk,
                                                        psx_get_cycle_count() - s_xf_cycle};
}

// Frames are closed lazily: the first watched crossing of a new frame writes the summary of the
// previous one, then opens its own with a count of 1. Frames without a crossing leave no summary.
void note_frame(uint32_t target)
{
    uint32_t f = uint32_t(s_frame_count);
    uint32_t a954 = target == HOT_LOOP_PC ? 1 : 0;
    if (f == s_xf_frame) {
        ++s_xf_cross;
        s_xf_a954 += a954;
        s_xf_dmax = std::max(s_xf_dmax, uint32_t(std::max(g_mixed_depth, 0)));
        // Records only the first positive depth of the whole run; nothing here resets it.
        if (g_mixed_depth > 0 && s_first_depth_frame == NO_FRAME) {
            s_first_depth_frame = f;
            s_first_depth_cycle = psx_get_cycle_count();
        }
        return;
    }
    if (s_xf_frame != NO_FRAME)
        append_summary();
    s_xf_frame = f;
    s_xf_cycle = psx_get_cycle_count();
    s_xf_cross = 1;
    s_xf_a954 = a954;
    s_xf_dmax = 0;
    s_xf_stk = 0;
    // The caller appends its detail record after this call, so the current sequence number is that
    // of the new frame's first detail.
    s_xf_first_detail = g_xdet_seq;
    g_mixed_depth = 0;
}

uint32_t host_stack_kb()
{
    platform::StackRange r;
    if (!platform::current_stack(r))
        return 0;
    // The host stack grows downwards, so the distance from its high end to this frame is the
    // amount in use. It is rounded down to whole KB: 5000 bytes give 4.
    uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    return here < r.high ? uint32_t((r.high - here) / 1024) : 0;
}

void detail_json(JsonBufferWriter& w, const XprobeDetailRecord& d, bool full)
{
    // The full form names codes 0 to 5 only, so code 6 prints as RES in the short form and as ? in
    // the full one.
    const char* op = d.op < (full ? 6u : 7u) ? OP_NAMES[d.op] : "?";
    w.begin_object().num("f", d.frame).num("cyc", d.cycle).str("op", op).num("site", d.site).hex("src", d.src)
        .hex("tgt", d.tgt).hex("ds", d.ds).hex("sp", d.sp).hex("ra", d.ra).num("d", d.depth).num("stk", d.stk_kb);
    if (full)
        w.hex("ist", d.ist, 1).hex("imk", d.imk, 1);
    w.end_object();
}

} // namespace

void dirty_ram_xprobe_call_note(CPUState* ctx, uint32_t target, uint32_t ret, int phase)
{
    // The environment is read on the first call only, and not at all if dirty_ram_xprobe_watch_set
    // ran before it.
    if (!s_watch_set) {
        parse_watch(std::getenv("PSX_XPROBE_WATCH"));
        s_watch_set = true;
    }
    if (!watched(target))
        return;
    // Must come before the stack maximum and the detail record: it may open a new frame, which
    // zeroes the maximum and notes where the frame's details start.
    note_frame(target);
    uint32_t kb = host_stack_kb();
    s_xf_stk = std::max(s_xf_stk, kb);
    XprobeDetailRecord& d = g_xdet[g_xdet_seq++ & (XPROBE_DETAIL_SIZE - 1)];
    // Phase 0 stores a0 with site 20, any other phase v0 with site 21. The depth is clamped
    // because its field has 16 bits.
    d = {uint32_t(s_frame_count), psx_get_cycle_count(), ret, target,
         phase ? ctx->gpr[interp::REG_V0] : ctx->gpr[interp::REG_A0], ctx->gpr[interp::REG_SP],
         ctx->gpr[interp::REG_RA], kb, i_stat, i_mask, uint16_t(std::clamp(g_mixed_depth, 0, 65535)), OP_RES,
         uint8_t(SITE_BEFORE + (phase ? 1 : 0))};
    // Runs at the first watched call, so variables that are set override limits armed earlier;
    // limits armed later stand.
    if (!s_thresholds_read) {
        s_thresholds_read = true;
        read_threshold("PSX_XPROBE_FRAME_TRIP", g_xprobe_frame_trip);
        read_threshold("PSX_XPROBE_STK_KB", g_xprobe_stk_kb);
        read_threshold("PSX_XPROBE_WARMUP", g_xprobe_warmup);
    }
    if (s_tripped || int64_t(s_frame_count) < g_xprobe_warmup)
        return;
    // Limits of 0 or less are off, and the comparison is strict: a frame trip of 100 halts on the
    // 101st crossing.
    bool over_frame = g_xprobe_frame_trip > 0 && s_xf_cross > uint32_t(g_xprobe_frame_trip);
    bool over_stack = g_xprobe_stk_kb > 0 && kb > uint32_t(g_xprobe_stk_kb);
    if (over_frame || over_stack) {
        s_tripped = true;
        psx_fatal_halt(TRIP_MESSAGE);
    }
}

void dirty_ram_xprobe_arm(int frame_trip, int stk_kb, int warmup)
{
    g_xprobe_frame_trip = frame_trip;
    g_xprobe_stk_kb = stk_kb;
    g_xprobe_warmup = warmup;
    s_tripped = false;
}

void dirty_ram_xprobe_watch_set(const char* text)
{
    parse_watch(text);
    s_watch_set = true;
}

int dirty_ram_xprobe_watch_count() { return int(s_watch_n); }

int dirty_ram_xprobe_watch_get(int i, uint32_t* out)
{
    if (i < 0 || uint32_t(i) >= s_watch_n || !out)
        return 0;
    *out = s_watch[i];
    return 1;
}

// Writes the report into the caller's buffer and returns the number of bytes kept, or 0 without a
// usable buffer. The arrays are cut short when space runs low.
int dirty_ram_xprobe_json(char* b, int size)
{
    if (!b || size <= 0)
        return 0;
    JsonBuffer text(b, static_cast<size_t>(size));
    JsonBufferWriter w(text);
    auto room = [&] { return size - static_cast<int>(text.kept()); };
    // Adds a snapshot of the open frame without closing it, so the same frame can appear in
    // several summaries with growing counts.
    if (s_xf_frame != NO_FRAME)
        append_summary();
    w.begin_object().num("tripped", s_tripped ? 1 : 0).num("trip_frame", s_xf_frame).num("mixed_depth_now", g_mixed_depth)
        .num("first_depth_frame", s_first_depth_frame).num("first_depth_cycle", s_first_depth_cycle)
        .num("frame_trip", g_xprobe_frame_trip).num("stk_kb_trip", g_xprobe_stk_kb).num("warmup", g_xprobe_warmup)
        .key("watched").begin_array();
    uint64_t held = std::min<uint64_t>(g_xdet_seq, XPROBE_DETAIL_SIZE);
    for (uint64_t i = g_xdet_seq - held; i < g_xdet_seq && room() >= DETAIL_RESERVE; ++i) {
        const XprobeDetailRecord& d = g_xdet[i & (XPROBE_DETAIL_SIZE - 1)];
        // Records with the RES code are listed even when their target is no longer on the watch
        // list.
        if (d.op != OP_RES && !watched(d.tgt))
            continue;
        detail_json(w, d, false);
    }
    w.end_array().key("summary").begin_array();
    uint64_t sums = std::min<uint64_t>(g_xsum_seq, XPROBE_SUMMARY_SIZE);
    for (uint64_t i = g_xsum_seq - sums; i < g_xsum_seq && room() >= SUMMARY_RESERVE; ++i) {
        const XprobeSummaryRecord& s = g_xsum[i & (XPROBE_SUMMARY_SIZE - 1)];
        w.begin_object().num("f", s.frame).num("cr", s.crossings).num("a954", s.a954).num("dmax", s.max_depth)
            .num("stk", s.max_stack_kb).num("cyc", s.cycles).end_object();
    }
    w.end_array().key("detail").begin_array();
    uint64_t from = g_xdet_seq - std::min<uint64_t>(g_xdet_seq, DETAIL_CONTEXT);
    // Normally the last 24 details are shown. If the open frame's details are all still in the
    // ring, the list starts 24 before the first of them: with 100 records and a first detail of
    // 90, it starts at 66.
    if (s_xf_frame != NO_FRAME && s_xf_first_detail < g_xdet_seq && g_xdet_seq - s_xf_first_detail <= held)
        from = s_xf_first_detail >= DETAIL_CONTEXT ? s_xf_first_detail - DETAIL_CONTEXT : 0;
    // Anything older than the ring's contents has been overwritten, so the start is raised to the
    // oldest record held.
    from = std::max(from, g_xdet_seq - held);
    for (uint64_t i = from; i < g_xdet_seq && room() >= DETAIL_RESERVE; ++i)
        detail_json(w, g_xdet[i & (XPROBE_DETAIL_SIZE - 1)], true);
    w.end_array().text("\n  ").end_object();
    return static_cast<int>(text.kept());
}
