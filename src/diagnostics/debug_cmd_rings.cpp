// Debug commands for the trace rings, the phase profile and the run-time accelerators.
#include <cinttypes>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/core.h"
#include "diagnostics/debug_commands.h"
#include "diagnostics/debug_server_internal.h"
#include "frontend/frontend.h"
#include "platform/platform.h"
#include "xlate/xlate.h"

namespace {

// Answers debug-server requests about the parity and device traces, the event ring, the phase
// profile and a set of run-time switches. A handler takes the request id and its JSON line, reads
// keys with defaults, applies resets and switches first and then reports the resulting state, so
// one request can both change a setting and confirm it. The two large dumps copy records into a
// vector, then filter or fold them while building one reply string within kDumpBudget. The trace
// and profile state lives outside these functions; what they keep between calls is two static text
// buffers.
constexpr size_t kDumpBudget = 12582912;         // 12 MiB
// Checked before an entry is started: 0xBFF800 is 2048 bytes below the budget, so an entry begins
// only while at least that much of the reservation is left for it and the closing text.
constexpr size_t kParityStop = 0xBFF800;
// Device entries carry far fewer fields than parity entries, so their loop may run closer to the
// end: this leaves 256 bytes of the budget.
constexpr size_t kDevtraceStop = 0xBFFF00;
constexpr int kEventTailMax = 4000;
constexpr int kParityMax = 131072;
constexpr int kDevtraceDefault = 65536;
constexpr int kDevtraceMax = 1048576;
constexpr int kPhaseWindowMax = 62;
constexpr int kHotTopMax = 64;
// The hot list opens no further entry once the reply holds 4000 bytes, so a large top can yield
// fewer rows than asked for.
constexpr size_t kHotStop = 4000;
constexpr int kXlateBuffer = 1048576;

// An empty whole gives 0.0 instead of a division by zero, which keeps the reply valid JSON when no
// samples were taken. 50 of 200 gives 0.25.
double share(uint64_t part, uint64_t whole)
{
    return whole ? static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

// Switch keys: 0 or 1 act, anything else only reports.
bool is_switch(int v)
{
    // Handlers read their switch keys with -1 as the default, so an absent key fails this test and
    // leaves the setting as it was.
    return v == 0 || v == 1;
}

// Appends one record to a reply that the caller has already begun: the writer made here works on
// the same string, inside the caller's open array. reps is the length of the run the record stands
// for, 1 when runs are not folded.
void append_parity_entry(std::string& out, const ParityRecord& r, uint32_t reps)
{
    JsonWriter jw(out);
    jw.begin_object().num("seq", r.seq).num("frame", r.frame).num("cycle", r.cycle).num("reps", reps)
        .str("kind", parity_kind_str(r.kind)).hex("cur_tcb", r.cur_tcb).hex("pc", r.pc).hex("ra", r.ra).hex("sp", r.sp)
        .hex("epc", r.epc).hex("state", r.state).hex("target", r.target);
    auto words = [&](const char* key, const uint32_t* w) {
        jw.key(key).begin_array();
        for (int i = 0; i < PARITY_WATCH_SLOTS; ++i) jw.hex(w[i], 8);
        jw.end_array();
    };
    words("w", r.w);
    words("wwpc", r.wwpc);
    // These two arrays go out as decimal numbers, so they cannot use the words helper, which
    // writes eight-digit hex.
    jw.key("wwcy").begin_array();
    for (int i = 0; i < PARITY_WATCH_SLOTS; ++i) jw.num(r.wwcy[i]);
    jw.end_array().key("wwf").begin_array();
    for (int i = 0; i < PARITY_WATCH_SLOTS; ++i) jw.num(r.wwf[i]);
    jw.end_array();
    words("wwt", r.wwt);
    jw.end_object();
}

// Consecutive dispatch records with equal epc, state and watched words form one run.
bool same_run(const ParityRecord& a, const ParityRecord& b)
{
    // Sequence, frame, cycle and the other registers are left out of the comparison, since they
    // may differ between repeats of the same dispatch. A record of another kind ends a run even if
    // it equals its neighbour.
    return a.kind == PARITY_DISPATCH && b.kind == PARITY_DISPATCH && a.epc == b.epc && a.state == b.state &&
           std::memcmp(a.w, b.w, sizeof(a.w)) == 0;
}

// Room for count records and the reply; false (answered "oom") when the memory cannot be had.
template <class Record> bool reserve_dump(int id, std::vector<Record>& records, int count, std::string& out)
{
    try {
        // The copy is sized up front because the trace getters fill a plain array of count
        // records. The exception is caught here so that a large count ends in an error reply and
        // not in a crash of the server.
        records.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        debug_reply_error(id, "oom");
        return false;
    }
    return debug_reserve_or_oom(id, out, kDumpBudget);
}

} // namespace

void handle_parity_ctl(int id, const char* line)
{
    // Reset comes before arm, so a request with both starts recording on an empty trace. The reply
    // is built last and shows the state after both steps.
    if (json_get_int(line, "reset", 0) != 0) parity_trace_reset();
    const int arm = json_get_int(line, "arm", -1);
    if (is_switch(arm)) parity_trace_arm(arm);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("armed", parity_trace_is_armed())
            .num("frozen", parity_trace_is_frozen()).num("total", parity_trace_total()).end_object().text("\n");
    });
}

void handle_devtrace_ctl(int id, const char* line)
{
    // Same order as for the parity trace: reset, then arm, then report. There is no frozen state
    // to report for this trace.
    if (json_get_int(line, "reset", 0) != 0) device_trace_reset();
    const int arm = json_get_int(line, "arm", -1);
    if (is_switch(arm)) device_trace_arm(arm);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("armed", device_trace_is_armed())
            .num("total", device_trace_total()).end_object().text("\n");
    });
}

void handle_event_ring_clear(int id, const char*)
{
    event_ring_clear();
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).boolean("cleared", true).end_object().text("\n");
    });
}

void handle_event_ring_tail(int id, const char* line)
{
    const int n = clamp_int(json_get_int(line, "n", 64), 1, kEventTailMax);
    // Allows 256 bytes for each entry plus two spare units: the default n of 64 gives 66 * 256 =
    // 16896 bytes, the maximum of 4000 gives 1024512.
    const size_t size = static_cast<size_t>(n + 2) * 256;
    std::unique_ptr<char[]> buf(new (std::nothrow) char[size]);
    if (!buf) return debug_reply_error(id, "alloc failed");
    std::string out;
    JsonWriter w(out);
    w.begin_object().num("id", id).boolean("ok", true).key("ring");
    // The ring writes its own JSON, which is spliced in as the value of the open key. Its limit is
    // the buffer size less the text already in out and 2 more bytes, so header, body and closing
    // brace together stay within size.
    const int body = event_ring_dump_json(buf.get(), static_cast<int32_t>(size - out.size() - 2), n);
    w.raw(buf.get(), static_cast<size_t>(body)).end_object();
    debug_server_send_line(out.c_str());
}

void handle_event_ring_dump(int id, const char* line)
{
    char path[256];
    // A false return ends the request here without a further reply; path then holds nothing to
    // use.
    if (!debug_request_file_name(id, line, "path", "event_ring.json", path)) return;
    const int32_t written = event_ring_dump_file(path);
    if (written < 0) return reply_error_naming(id, "event_ring file open failed: ", path);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).str("file", path, REPLY_TEXT_LIMIT).num("entries", written)
            .end_object().text("\n");
    });
}

void handle_parity_dump(int id, const char* line)
{
    const int count = clamp_int(json_get_int(line, "count", kParityMax), 1, kParityMax);
    const bool transitions = json_get_int(line, "transitions", 0) != 0;
    std::vector<ParityRecord> records;
    std::string out;
    JsonWriter w(out);
    if (!reserve_dump(id, records, count, out)) return;
    const uint32_t got = parity_trace_get(records.data(), static_cast<uint32_t>(count));
    // count is the number of records fetched, while emitted at the end is the number of objects
    // written. They differ when runs are folded or when the size stop cuts the list short.
    w.begin_object().num("id", id).boolean("ok", true).num("total", parity_trace_total())
        .num("armed", parity_trace_is_armed()).num("frozen", parity_trace_is_frozen()).num("count", got).key("entries")
        .begin_array();
    uint32_t emitted = 0;
    for (uint32_t i = 0; i < got && out.size() <= kParityStop; ++i) {
        uint32_t reps = 1;
        if (transitions)
            while (i + 1 < got && same_run(records[i], records[i + 1])) {
                // Moves i to the last record of the run, so the entry shows that record's
                // sequence, frame and cycle. If records 0 to 2 match and 3 does not, i ends at 2
                // with reps 3, and the for loop goes on at 3.
                ++i;
                ++reps;
            }
        append_parity_entry(out, records[i], reps);
        ++emitted;
    }
    w.end_array().num("emitted", emitted).end_object().text("\n");
    debug_server_send_line(out.c_str());
}

void handle_devtrace_dump(int id, const char* line)
{
    // The limit applies to the records fetched, before the cycle and source filters, so a filtered
    // request may return fewer events than count even when more matches exist in the trace.
    const int count = clamp_int(json_get_int(line, "count", kDevtraceDefault), 1, kDevtraceMax);
    const uint64_t cyc_lo = json_get_u64(line, "cyc_lo", 32, 0);
    const uint64_t cyc_hi = json_get_u64(line, "cyc_hi", 32, ~uint64_t{0});
    const int src = json_get_int(line, "src", -1);
    std::vector<DeviceTraceRecord> records;
    std::string out;
    JsonWriter w(out);
    if (!reserve_dump(id, records, count, out)) return;
    const uint32_t got = device_trace_get(records.data(), static_cast<uint32_t>(count));
    w.begin_object().num("id", id).boolean("ok", true).num("total", device_trace_total())
        .num("armed", device_trace_is_armed()).num("count", got).key("events").begin_array();
    uint32_t emitted = 0;
    for (uint32_t i = 0; i < got && out.size() <= kDevtraceStop; ++i) {
        const DeviceTraceRecord& r = records[i];
        // The cycle window is half open: with cyc_lo 100 and cyc_hi 200, cycle 100 is kept and
        // cycle 200 is dropped. Adjoining windows therefore do not repeat an event.
        if (r.cycle < cyc_lo || r.cycle >= cyc_hi) continue;
        if (src >= 0 && r.source != static_cast<uint32_t>(src)) continue;
        w.begin_object().num("seq", r.seq).num("cycle", r.cycle).num("frame", r.frame).num("srcn", r.source)
            .str("src", device_source_str(r.source)).num("detail", r.value).end_object();
        ++emitted;
    }
    w.end_array().num("emitted", emitted).end_object().text("\n");
    debug_server_send_line(out.c_str());
}

void handle_phase_profile(int id, const char* line)
{
    const int window = clamp_int(json_get_int(line, "window", 10), 1, kPhaseWindowMax);
    const PhaseTables& p = s_phase;
    const uint64_t now = platform::tick_ms() / 1000;
    uint32_t total = 0, interp = 0, native = 0, stat = 0, gpu = 0, exc = 0;
    // Starts at 1 to leave out the current second, whose counts may still be growing. With now at
    // 100 and a window of 10, seconds 99 down to 90 are summed.
    for (int k = 1; k <= window; ++k) {
        // Stops before the unsigned subtraction below would wrap, which matters during the first
        // seconds of the clock.
        if (now < static_cast<uint64_t>(k)) break;
        const uint64_t sec = now - static_cast<uint64_t>(k);
        const int slot = static_cast<int>(sec % PHASE_SLOTS);
        // Slots are reused every PHASE_SLOTS seconds. A slot stamped with another second holds old
        // counts, so that second adds nothing.
        if (p.sec[slot] != sec) continue;
        total += p.total[slot];
        interp += p.interp[slot];
        native += p.native[slot];
        stat += p.stat[slot];
        gpu += p.gpu[slot];
        exc += p.exc[slot];
    }
    const uint32_t classified = interp + native + stat + gpu;
    // The remainder after the four classes, held at 0 if they add up to more than total. With 200
    // samples and 180 classified, other is 20 and its share 0.1. exc is reported beside the
    // classes and does not reduce it.
    const uint32_t other = total > classified ? total - classified : 0;
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("window_s", window).num("samples", total)
            .num("interp_samples", interp).fixed("interp_share", share(interp, total), 4).num("native_samples", native)
            .fixed("native_share", share(native, total), 4).num("static_samples", stat)
            .fixed("static_share", share(stat, total), 4).num("gpu_samples", gpu)
            .fixed("gpu_share", share(gpu, total), 4).num("other_samples", other)
            .fixed("other_share", share(other, total), 4).num("exc_samples", exc)
            .fixed("exc_share", share(exc, total), 4).num("samples_total", p.samples_all)
            .num("interp_total", p.interp_all).end_object();
    });
}

void handle_phase_hot(int id, const char* line)
{
    const int top = clamp_int(json_get_int(line, "top", 20), 1, kHotTopMax);
    char set[32] = "native";
    json_get_str(line, "set", set, sizeof(set));
    // The first letter decides: a set beginning with s selects the static tables, anything else
    // the native ones. The reply names the table that was used.
    const bool is_static = set[0] == 's';
    const PhaseTables& p = s_phase;
    const uint32_t* addrs = is_static ? p.phots_addr : p.phot_addr;
    const uint64_t* counts = is_static ? p.phots_cnt : p.phot_cnt;
    const uint64_t total = is_static ? p.phot_static_total : p.phot_native_total;
    const uint64_t drops = is_static ? p.phots_drops : p.phot_drops;
    // Kept slots, highest count first; a later slot displaces only with a higher count.
    std::vector<uint32_t> kept;
    for (uint32_t i = 0; i < PHOT_SLOTS; ++i) {
        // Address 0 marks an unused slot.
        if (addrs[i] == 0) continue;
        size_t at = kept.size();
        while (at > 0 && counts[kept[at - 1]] < counts[i]) --at;
        if (at >= static_cast<size_t>(top)) continue;
        // Insertion keeps the list sorted and at most top long. With top 2 and counts 5, 9, 7 in
        // slots 0 to 2, the list goes 0, then 1 0, then 1 2 0, and the last slot is dropped.
        kept.insert(kept.begin() + static_cast<long>(at), i);
        if (kept.size() > static_cast<size_t>(top)) kept.pop_back();
    }
    std::string out;
    JsonWriter w(out);
    w.begin_object().num("id", id).boolean("ok", true).str("set", is_static ? "static" : "native")
        .num("phase_samples_total", total).num("hash_drops", drops).key("top").begin_array();
    for (size_t k = 0; k < kept.size() && out.size() < kHotStop; ++k)
        w.begin_object().hex("addr", addrs[kept[k]]).num("samples", counts[kept[k]])
            .fixed("share", share(counts[kept[k]], total), 4).end_object();
    w.end_array().end_object();
    debug_server_send_line(out.c_str());
}

void handle_idle_skip(int id, const char* line)
{
    const int enable = json_get_int(line, "enable", -1);
    if (is_switch(enable)) g_idle_skip_enabled = enable;
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("enabled", g_idle_skip_enabled)
            .num("skips", g_idle_skip_count).num("cycles_skipped", g_idle_skip_cycles)
            .hex("last_pc", g_idle_skip_last_pc).num("last_quantum", g_idle_skip_last_quantum).end_object();
    });
}

void handle_vsync_query_hle(int id, const char* line)
{
    const int enable = json_get_int(line, "enable", -1);
    const int horizon = json_get_int(line, "horizon", -1);
    const int extra = json_get_int(line, "extra", -1);
    if (is_switch(enable)) psx_vsync_query_hle_set_enabled(enable);
    if (is_switch(horizon)) psx_vsync_query_hle_set_horizon_enabled(horizon);
    if (is_switch(extra)) psx_vsync_query_hle_set_extra_horizon_enabled(extra);
    // The statistics are taken after the three independent switches, so they describe the new
    // settings. Starting from an empty string keeps the buffer terminated if nothing is written.
    char stats[512] = "";
    psx_vsync_query_hle_stats_json(stats, sizeof(stats));
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).members(stats).end_object();
    });
}

void handle_data_shards(int id, const char* line)
{
    const int enable = json_get_int(line, "enable", -1);
    if (is_switch(enable)) ds_set_enabled(enable);
    char stats[1024] = "";
    ds_stats_json(stats, sizeof(stats));
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).members(stats).end_object();
    });
}

void handle_lockstep(int id, const char* line)
{
    const int lo = json_get_int(line, "lo", -1);
    const int hi = json_get_int(line, "hi", -1);
    const int record_only = json_get_int(line, "record_only", -1);
    if (record_only >= 0) ls_set_record_only(record_only);
    // The window changes only when both ends are given and not negative; a lone lo or hi is
    // ignored. The mode is set before it, and here values above 1 are passed on as well.
    if (lo >= 0 && hi >= 0) ls_set_window(lo, hi);
    char text[4096] = "";
    ls_get_diverge_json(text, sizeof(text));
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).raw_member("lockstep", text[0] ? text : "null").end_object();
    });
}

void handle_lockstep_func(int id, const char* line)
{
    const int lo = json_get_int(line, "lo", -1);
    const int hi = json_get_int(line, "hi", -1);
    const int record_only = json_get_int(line, "record_only", -1);
    if (record_only >= 0) ls_func_set_record_only(record_only);
    if (lo >= 0 && hi >= 0) ls_func_set_window(lo, hi);
    // Static to keep 8 KiB off the stack. It still holds the previous reply on entry, so it is
    // emptied first, and calls must not overlap.
    static char text[8192];
    text[0] = '\0';
    ls_get_func_json(text, sizeof(text));
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).raw_member("lockstep_func", text[0] ? text : "null")
            .end_object();
    });
}

void handle_starv_ring(int id, const char* line)
{
    // The front end's starvation ring keeps no entries: only its count is reported.
    (void)json_get_int(line, "count", 128);
    (void)json_get_int(line, "kind", -1);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("total", starvation_ring_total()).num("returned", 0)
            .key("entries").begin_array().end_array().end_object();
    });
}

void handle_xlate(int id, const char* line)
{
    // Allocated on the first call and kept for later ones. The initialiser runs once, so if it
    // fails, later calls answer oom as well.
    static std::unique_ptr<char[]> buf(new (std::nothrow) char[kXlateBuffer]);
    if (!buf) return debug_reply_error(id, "oom");
    char sub[32] = "stats";
    json_get_str(line, "sub", sub, sizeof(sub));
    int32_t n = text_xlate_debug_json(sub, buf.get(), kXlateBuffer);
    if (n < 0) n = 0;
    // Brings the length into 0 to 1048575, so the terminator below lands inside the buffer. An
    // error and an empty result both end as 0 and are reported as null.
    if (n >= kXlateBuffer) n = kXlateBuffer - 1;
    buf[n] = '\0';
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).raw_member("xlate", n ? buf.get() : "null").end_object();
    });
}
