// The loader's JSON dumps for the diagnostics: native calls, candidates, lazy entries and the shadow diff.
#include "overlays/loader_diagnostics.h"

#include "core/core.h"
#include "overlays/library_loading.h"
#include "overlays/loader_internal.h"
#include "overlays/native_dispatch.h"
#include "overlays/overlay_manifest.h"
#include "overlays/shadow_diff.h"

#include "platform/json_text.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The *_RESERVE values are the free bytes a dump wants before it tries another record. They only
// end a loop early; the exact fit is decided in JsonOut::add_record.
constexpr int CANDIDATES_RESERVE = 160;
constexpr int CANDIDATES_AT_RESERVE = 180;
constexpr int SHADOW_RESERVE = 200;
constexpr int NATIVE_RING_RESERVE = 140;
constexpr int NATIVE_RING_RECORDS = 16384;
constexpr int LAZY_RESERVE = 320;
// Size of the scratch buffer for one record. A record that reaches this length is refused, which
// ends its list, so raise this when adding fields that could make a record long.
constexpr int RECORD_MAX = 1024;

// Indexed by MIPS register number, so the order is fixed: 29 gives "sp" and 31 gives "ra".
constexpr const char* REG_NAMES[32] = {"zero", "at", "v0", "v1", "a0", "a1", "a2", "a3", "t0", "t1", "t2",
                                       "t3",   "t4", "t5", "t6", "t7", "s0", "s1", "s2", "s3", "s4", "s5",
                                       "s6",   "s7", "t8", "t9", "k0", "k1", "gp", "sp", "fp", "ra"};

// The writer on a caller's buffer; len is what the full text would need.
struct JsonOut {
    // Must stay declared before w: members are initialised in declaration order, and w is built on
    // text.
    JsonBuffer text;
    JsonBufferWriter w{text};
    int size;

    // A zero or negative size gives the writer no capacity, while size keeps the value as passed,
    // so room_for refuses any positive reserve.
    JsonOut(char* buf, int n) : text(buf, static_cast<size_t>(n > 0 ? n : 0)), size(n) {}
    int len() const { return static_cast<int>(text.length()); }
    // With size 1000 and 830 bytes written, 170 are left: enough for a reserve of 160, too few for
    // 180.
    bool room_for(int reserve) const { return size - len() >= reserve; }
    // Adds the record write() makes only when it fits with the closing text after it; a
    // record is never cut in half, so the JSON stays well-formed.
    template <class Write> bool add_record(int closing, Write&& write)
    {
        // The record is first built in scratch space, so its length is known before the output is
        // touched and a refused record leaves no trace there.
        char rec[RECORD_MAX];
        JsonBuffer r(rec, sizeof rec);
        JsonBufferWriter rw(r);
        write(rw);
        // One more byte is counted for the separator when a value already precedes this record.
        const int n = static_cast<int>(r.length()) + (w.after_value() ? 1 : 0);
        // closing is the number of bytes the caller still needs to end its brackets. With size
        // 100, 60 bytes written and closing 1, a record of 38 fits (99) and one of 39 is refused
        // (100), so one byte stays spare. The first test catches a record that overflowed the
        // scratch buffer, because length() reports the full need.
        if (n >= int(sizeof rec) || len() + n + closing >= size) return false;
        w.raw(rec, r.length());
        return true;
    }
};

struct LiveValues {
    uint32_t live;
    uint32_t gen;
};

// Recomputes what validation would see now: the CRC of the candidate's ranges in current RAM and
// the sum of their page generations, which the dump prints beside the stored crc and val_gen.
// Without ranges both stay 0.
LiveValues live_values(const CandidateView& c)
{
    LiveValues v{0, 0};
    if (c.nranges > 0) v.live = ranges_crc(memory_get_ram_ptr(), c.start, c.len, c.nranges);
    for (int r = 0; r < c.nranges; ++r) v.gen += overlay_watch_pagegen_sum(c.start[r], c.len[r]);
    return v;
}

// Shared body of both candidate dumps. With only_at set, it keeps the candidates whose addr equals
// the masked address and adds their index and device_touch. When room runs out the array is still
// closed, so a shortened list remains valid JSON.
int dump_candidate_list(bool only_at, uint32_t address, char* buf, int size)
{
    JsonOut o(buf, size);
    o.w.begin_array();
    uint32_t want = address & psx::PHYS_MASK;
    for (int ci = 0, n = overlay_candidate_count(); ci < n; ++ci) {
        CandidateView c;
        // The view has to be fetched first, since the address test reads the c it fills.
        if (!overlay_candidate_view(ci, &c) || (only_at && c.addr != want)) continue;
        if (!o.room_for(only_at ? CANDIDATES_AT_RESERVE : CANDIDATES_RESERVE)) break;
        LiveValues v = live_values(c);
        const bool added = o.add_record(1, [&](JsonBufferWriter& w) {
            w.begin_object();
            if (only_at) w.num("index", ci);
            // match compares CRCs at the time of the dump and ignores state, so a candidate marked
            // stale can still show match 1 once its bytes are back in RAM.
            w.hex("addr", c.addr).num("state", c.state).num("nranges", c.nranges).hex("crc", c.crc)
                .hex("live", v.live).num("match", v.live == c.crc ? 1 : 0).num("val_gen", c.val_gen)
                .num("gen", v.gen).num("dll", c.dll).num("diff_passes", c.diff_passes);
            if (only_at) w.num("device_touch", c.device_touch);
            w.end_object();
        });
        if (!added) break;
    }
    o.w.end_array();
    return o.len();
}

}  // namespace

// Zero means disarmed, so physical address 0 itself cannot be probed.
uint32_t g_probe_addr = 0;

namespace {
// Holds the latest probed dispatch only; count alone accumulates between calls to the setter.
struct ProbeState {
    uint32_t count;
    uint32_t found;
    int index;
    int nranges;
    int matched;
    int outcome;
    int covering;
} s_probe;

// Index -2 means nothing was recorded since the probe was set, which keeps it apart from -1, a
// recorded dispatch without a candidate.
const ProbeState PROBE_RESET{0, 0, -2, -1, -1, PROBE_UNDECIDED, 0};

bool covers(const CandidateView& c, uint32_t address)
{
    // Ranges are half open. The end is computed in 64 bits because a 32-bit sum could wrap:
    // 0xFFFFF000 + 0x1000 would become 0 and the range would cover nothing.
    for (int r = 0; r < c.nranges; ++r)
        if (address >= c.start[r] && address < uint64_t(c.start[r]) + c.len[r]) return true;
    return false;
}
}  // namespace

// Overwrites the previous result and bumps count. It then walks all candidates to count those
// whose ranges contain the probed address, so each call costs a full pass over the table.
void overlay_probe_record(int ci, int matched, int outcome)
{
    ++s_probe.count;
    CandidateView c{};
    bool have = overlay_candidate_view(ci, &c);
    s_probe.found = have ? c.addr : 0;
    s_probe.index = have ? ci : -1;
    s_probe.nranges = have ? c.nranges : -1;
    s_probe.matched = matched;
    s_probe.outcome = outcome;
    s_probe.covering = 0;
    for (int k = 0, n = overlay_candidate_count(); k < n; ++k) {
        CandidateView o;
        // State 2 is CAND_BLACKLISTED; such candidates are left out of the covering count.
        if (overlay_candidate_view(k, &o) && o.state != 2 && covers(o, g_probe_addr)) ++s_probe.covering;
    }
}

// Stores the physical form, because overlay_probe_armed compares with a physical address. The
// reset keeps results of the former address from being read as belonging to the new one.
void overlay_loader_cps_probe_set(uint32_t address)
{
    g_probe_addr = address & psx::PHYS_MASK;
    s_probe = PROBE_RESET;
}

void overlay_loader_cps_probe_get(uint32_t* address, uint32_t* count, uint32_t* found, int* index, int* nranges,
                                  int* matched, int* outcome, int* covering)
{
    // Each output is optional; a null pointer is skipped.
    if (address) *address = g_probe_addr;
    if (count) *count = s_probe.count;
    if (found) *found = s_probe.found;
    if (index) *index = s_probe.index;
    if (nranges) *nranges = s_probe.nranges;
    if (matched) *matched = s_probe.matched;
    if (outcome) *outcome = s_probe.outcome;
    if (covering) *covering = s_probe.covering;
}

uint32_t overlay_loader_native_inprogress() { return overlay_loader_get_inprogress(); }
const char* overlay_loader_last_msg() { return overlay_loader_last_message(); }
uint64_t overlay_loader_gen_fastpath() { return overlay_loader_fast_path_count(); }

int overlay_loader_dump_candidates(char* buf, int size) { return dump_candidate_list(false, 0, buf, size); }

int overlay_loader_dump_candidates_at(uint32_t address, char* buf, int size)
{
    return dump_candidate_list(true, address, buf, size);
}

// The totals are written without a room check. If they already fill the buffer, the record loop
// does not run, and the returned length shows the size needed.
int overlay_loader_dump_shadow(char* buf, int size)
{
    JsonOut o(buf, size);
    o.w.begin_object().num("diff_mode", overlay_loader_get_diff_mode()).num("shadow_calls", g_shadow.calls)
        .num("divergences", g_shadow.divergences).num("skipped_device", g_shadow.skipped)
        .num("interior_gated", overlay_loader_diff_gated()).num("in_shadow", overlay_loader_in_shadow())
        .num("native_exec", overlay_loader_get_native_exec()).num("escapes", g_shadow.escapes)
        .num("escapes_native", g_shadow.escapes_native).key("records").begin_array();
    // Records are written from index 0 upward, so a small buffer loses the ones stored last.
    for (int k = 0; k < g_shadow.nrecords && o.room_for(SHADOW_RESERVE); ++k) {
        const ShadowDivergence& d = g_shadow.records[k];
        // The closing 2 stands for the "]}" that ends the records array and the outer object.
        const bool added = o.add_record(2, [&](JsonBufferWriter& w) {
            w.begin_object().num("seq", d.seq).hex("addr", d.addr).num("kind", static_cast<int>(d.kind))
                .num("index", d.index).num("reg", d.reg).hex("reg_native", d.reg_native).hex("reg_interp", d.reg_interp)
                .num("hi", static_cast<int>(d.hi)).num("lo", static_cast<int>(d.lo)).num("ram_off", d.ram_off)
                .hex("ram_native", d.ram_native).hex("ram_interp", d.ram_interp).num("cycle_native", d.cycle_native)
                .num("cycle_interp", d.cycle_interp).num("trace_ops", d.trace_ops).num("replay_ops", d.replay_ops)
                .num("trace_kind", static_cast<int>(d.trace_kind)).hex("trace_pc", d.trace_pc)
                .hex("trace_addr", d.trace_addr).hex("trace_expected", d.trace_expected)
                .hex("trace_actual", d.trace_actual).end_object();
        });
        if (!added) break;
    }
    o.w.end_array().end_object();
    return o.len();
}

// Lists only the registers that differ between the two runs, while hi and lo are written in every
// case. Nothing here checks for room, so compare the returned length with size to see whether the
// text was cut.
int overlay_loader_dump_shadow_detail(char* buf, int size)
{
    const ShadowDetail& det = g_shadow.detail;
    JsonOut o(buf, size);
    o.w.begin_object().num("captured", det.captured).hex("addr", det.addr).key("regs").begin_array();
    for (int r = 0; r < 32; ++r) {
        if (det.native_gpr[r] == det.interp_gpr[r]) continue;
        o.w.begin_object().num("r", r).str("name", REG_NAMES[r]).hex("native", det.native_gpr[r])
            .hex("interp", det.interp_gpr[r]).end_object();
    }
    o.w.end_array().key("hi").begin_object().hex("native", det.native_hi).hex("interp", det.interp_hi).end_object()
        .key("lo").begin_object().hex("native", det.native_lo).hex("interp", det.interp_lo).end_object().end_object();
    return o.len();
}

int overlay_loader_dump_native_ring(char* buf, int size)
{
    JsonOut o(buf, size);
    const NativeRingTotals t = overlay_native_ring_totals();
    o.w.begin_object().num("native_exec", overlay_loader_get_native_exec()).num("calls_total", t.calls)
        .num("would_run", t.would_run).hex("in_progress", overlay_loader_get_inprogress()).key("recent").begin_array();
    // Declared outside the loop because the loop condition fills it. The loop ends at the first k
    // without a record, when room runs out, or at NATIVE_RING_RECORDS.
    NativeRingView r;
    for (int k = 0; k < NATIVE_RING_RECORDS && o.room_for(NATIVE_RING_RESERVE) && overlay_native_ring_newest(k, &r);
         ++k) {
        const bool added = o.add_record(2, [&](JsonBufferWriter& w) {
            w.begin_object().hex("addr", r.addr).hex("crc", r.crc).num("frame", r.frame).num("seq", r.seq)
                .num("returned", r.returned).end_object();
        });
        if (!added) break;
    }
    o.w.end_array().end_object();
    return o.len();
}

int overlay_loader_dump_lazy_at(uint32_t address, char* buf, int size)
{
    // Masked like the entry in lazy_add, which hashes the masked address; an unmasked one could
    // select another bucket.
    const uint32_t phys = address & psx::PHYS_MASK;
    JsonOut o(buf, size);
    o.w.begin_object().hex("recovered_region", overlay_lazy_region_start(phys)).key("entries").begin_array();
    for (int li = s_lazy_bucket_head[lazy_bucket(phys)]; li >= 0; li = s_lazy_man[li].next_same_entry) {
        const LazyManifestEntry& l = s_lazy_man[li];
        // A bucket chain can mix entry addresses that hash alike, so the others have to be
        // skipped.
        if ((l.f.entry & psx::PHYS_MASK) != phys) continue;
        if (!o.room_for(LAZY_RESERVE)) break;
        const CacheIndexEntry& e = s_cache_idx[l.ci];
        const char* slash = strrchr(e.path, '/');
        const uint32_t live = l.f.nranges > 0 ? ranges_crc(memory_get_ram_ptr(), l.f.start, l.f.len, l.f.nranges) : 0;
        int contains = (l.f.entry & psx::PHYS_MASK) == phys;
        for (int r = 0; r < l.f.nranges; ++r) {
            const uint32_t start = l.f.start[r] & psx::PHYS_MASK;
            if (phys >= start && phys < uint64_t(start) + l.f.len[r]) contains = 1;
        }
        const bool added = o.add_record(2, [&](JsonBufferWriter& w) {
            // funcs counts the functions in the manifest and indexed those entered in the lazy
            // tables, so a lower indexed shows that some were left out.
            w.begin_object().num("li", li).num("ci", l.ci).hex("region", e.region)
                .str("file", slash ? slash + 1 : e.path).num("funcs", e.funcs).num("indexed", e.indexed)
                .num("loaded", overlay_loader_path_loaded(e.path) ? 1 : 0).hex("crc", l.f.crc).hex("live", live)
                .num("match", live == l.f.crc ? 1 : 0).num("contains", contains).end_object();
        });
        if (!added) break;
    }
    o.w.end_array().end_object();
    return o.len();
}

void overlay_loader_get_status(int* active, int* valid, int* examined, char* dir, int dir_cap, char* game,
                               int game_cap, uint32_t* regions, int regions_max, int* regions_n,
                               uint32_t* last_crc, int* load_tried)
{
    // snprintf cuts text that is too long and still terminates it, so the caller gets a valid
    // string whenever cap is positive.
    auto copy = [](char* out, int cap, const std::string& text) {
        if (!out || cap <= 0) return;
        snprintf(out, size_t(cap), "%s", text.c_str());
    };
    // The region list is copied only when the caller can also receive its count; the total in
    // examined is reported either way.
    const bool want_regions = regions && regions_n;
    const int n = overlay_loader_examined_regions(want_regions ? regions : nullptr, want_regions ? regions_max : 0,
                                                  load_tried);
    if (active) *active = overlay_loader_active();
    if (valid) *valid = overlay_loader_registered_count();
    if (examined) *examined = n;
    copy(dir, dir_cap, overlay_loader_cache_root());
    copy(game, game_cap, overlay_loader_game_id());
    // n may exceed what was copied: with 20 examined regions and regions_max 16, examined gets 20
    // and regions_n gets 16.
    if (want_regions) *regions_n = n < regions_max ? n : std::max(regions_max, 0);
    if (last_crc) *last_crc = s_last_crc;
}
