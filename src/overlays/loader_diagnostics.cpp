// The loader's JSON dumps for the diagnostics: native calls, candidates, lazy entries and the shadow diff.
#include "overlays/loader_diagnostics.h"

#include "core/core.h"
#include "overlays/library_loading.h"
#include "overlays/loader_internal.h"
#include "overlays/native_dispatch.h"
#include "overlays/overlay_manifest.h"
#include "overlays/shadow_diff.h"

#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int CANDIDATES_RESERVE = 160;
constexpr int CANDIDATES_AT_RESERVE = 180;
constexpr int SHADOW_RESERVE = 200;
constexpr int NATIVE_RING_RESERVE = 140;
constexpr int NATIVE_RING_RECORDS = 16384;
constexpr int LAZY_RESERVE = 320;
constexpr int RECORD_MAX = 1024;

constexpr const char* REG_NAMES[32] = {"zero", "at", "v0", "v1", "a0", "a1", "a2", "a3", "t0", "t1", "t2",
                                       "t3",   "t4", "t5", "t6", "t7", "s0", "s1", "s2", "s3", "s4", "s5",
                                       "s6",   "s7", "t8", "t9", "k0", "k1", "gp", "sp", "fp", "ra"};

// Bounded formatting into a caller's buffer; len is what the full text would need.
struct JsonOut {
    char* buf;
    int size;
    int len = 0;

    void add(const char* fmt, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list ap;
        va_start(ap, fmt);
        int room = len < size ? size - len : 0;
        int n = vsnprintf(room ? buf + len : nullptr, size_t(room), fmt, ap);
        va_end(ap);
        if (n > 0) len += n;
    }
    bool room_for(int reserve) const { return size - len >= reserve; }
    // Adds a whole record only when it fits with the closing text after it; a record is never
    // cut in half, so the JSON stays well-formed.
    bool add_record(int closing, const char* fmt, ...) __attribute__((format(printf, 3, 4)))
    {
        char rec[RECORD_MAX];
        va_list ap;
        va_start(ap, fmt);
        int n = vsnprintf(rec, sizeof rec, fmt, ap);
        va_end(ap);
        if (n < 0 || n >= int(sizeof rec) || len + n + closing >= size) return false;
        add("%s", rec);
        return true;
    }
};

struct LiveValues {
    uint32_t live;
    uint32_t gen;
};

LiveValues live_values(const CandidateView& c)
{
    LiveValues v{0, 0};
    if (c.nranges > 0) v.live = ranges_crc(memory_get_ram_ptr(), c.start, c.len, c.nranges);
    for (int r = 0; r < c.nranges; ++r) v.gen += overlay_watch_pagegen_sum(c.start[r], c.len[r]);
    return v;
}

int dump_candidate_list(bool only_at, uint32_t address, char* buf, int size)
{
    JsonOut o{buf, size};
    o.add("[");
    int written = 0;
    uint32_t want = address & psx::PHYS_MASK;
    for (int ci = 0, n = overlay_candidate_count(); ci < n; ++ci) {
        CandidateView c;
        if (!overlay_candidate_view(ci, &c) || (only_at && c.addr != want)) continue;
        if (!o.room_for(only_at ? CANDIDATES_AT_RESERVE : CANDIDATES_RESERVE)) break;
        LiveValues v = live_values(c);
        char index[24] = "", touch[24] = "";
        if (only_at) {
            snprintf(index, sizeof index, "\"index\":%d,", ci);
            snprintf(touch, sizeof touch, ",\"device_touch\":%d", c.device_touch);
        }
        if (!o.add_record(1,
                          "%s{%s\"addr\":\"0x%08X\",\"state\":%d,\"nranges\":%d,\"crc\":\"0x%08X\",\"live\":"
                          "\"0x%08X\",\"match\":%d,\"val_gen\":%u,\"gen\":%u,\"dll\":%d,\"diff_passes\":%u%s}",
                          written ? "," : "", index, c.addr, c.state, c.nranges, c.crc, v.live,
                          v.live == c.crc ? 1 : 0, c.val_gen, v.gen, c.dll, c.diff_passes, touch))
            break;
        ++written;
    }
    o.add("]");
    return o.len;
}

}  // namespace

uint32_t g_probe_addr = 0;

namespace {
struct ProbeState {
    uint32_t count;
    uint32_t found;
    int index;
    int nranges;
    int matched;
    int outcome;
    int covering;
} s_probe;

const ProbeState PROBE_RESET{0, 0, -2, -1, -1, PROBE_UNDECIDED, 0};

bool covers(const CandidateView& c, uint32_t address)
{
    for (int r = 0; r < c.nranges; ++r)
        if (address >= c.start[r] && address < uint64_t(c.start[r]) + c.len[r]) return true;
    return false;
}
}  // namespace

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
        if (overlay_candidate_view(k, &o) && o.state != 2 && covers(o, g_probe_addr)) ++s_probe.covering;
    }
}

void overlay_loader_cps_probe_set(uint32_t address)
{
    g_probe_addr = address & psx::PHYS_MASK;
    s_probe = PROBE_RESET;
}

void overlay_loader_cps_probe_get(uint32_t* address, uint32_t* count, uint32_t* found, int* index, int* nranges,
                                  int* matched, int* outcome, int* covering)
{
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

int overlay_loader_dump_shadow(char* buf, int size)
{
    JsonOut o{buf, size};
    o.add("{\"diff_mode\":%d,\"shadow_calls\":%llu,\"divergences\":%llu,\"skipped_device\":%llu,"
          "\"interior_gated\":%llu,\"in_shadow\":%d,\"native_exec\":%d,\"escapes\":%u,\"escapes_native\":%u,"
          "\"records\":[",
          overlay_loader_get_diff_mode(), (unsigned long long)g_shadow.calls,
          (unsigned long long)g_shadow.divergences, (unsigned long long)g_shadow.skipped,
          (unsigned long long)overlay_loader_diff_gated(), overlay_loader_in_shadow(),
          overlay_loader_get_native_exec(), g_shadow.escapes, g_shadow.escapes_native);
    for (int k = 0; k < g_shadow.nrecords && o.room_for(SHADOW_RESERVE); ++k) {
        const ShadowDivergence& d = g_shadow.records[k];
        bool added = o.add_record(2, "%s{\"seq\":%llu,\"addr\":\"0x%08X\",\"kind\":%d,\"index\":%d,\"reg\":%d,\"reg_native\":\"0x%08X\","
              "\"reg_interp\":\"0x%08X\",\"hi\":%d,\"lo\":%d,\"ram_off\":%lld,\"ram_native\":\"0x%08X\","
              "\"ram_interp\":\"0x%08X\",\"cycle_native\":%llu,\"cycle_interp\":%llu,\"trace_ops\":%u,"
              "\"replay_ops\":%u,\"trace_kind\":%d,\"trace_pc\":\"0x%08X\",\"trace_addr\":\"0x%08X\","
              "\"trace_expected\":\"0x%08X\",\"trace_actual\":\"0x%08X\"}",
              k ? "," : "", (unsigned long long)d.seq, d.addr, int(d.kind), d.index, d.reg, d.reg_native,
              d.reg_interp, int(d.hi), int(d.lo), (long long)d.ram_off, d.ram_native, d.ram_interp,
              (unsigned long long)d.cycle_native, (unsigned long long)d.cycle_interp, d.trace_ops, d.replay_ops,
              int(d.trace_kind), d.trace_pc, d.trace_addr, d.trace_expected, d.trace_actual);
        if (!added) break;
    }
    o.add("]}");
    return o.len;
}

int overlay_loader_dump_shadow_detail(char* buf, int size)
{
    const ShadowDetail& det = g_shadow.detail;
    JsonOut o{buf, size};
    o.add("{\"captured\":%d,\"addr\":\"0x%08X\",\"regs\":[", det.captured, det.addr);
    int written = 0;
    for (int r = 0; r < 32; ++r) {
        if (det.native_gpr[r] == det.interp_gpr[r]) continue;
        o.add("%s{\"r\":%d,\"name\":\"%s\",\"native\":\"0x%08X\",\"interp\":\"0x%08X\"}", written++ ? "," : "", r,
              REG_NAMES[r], det.native_gpr[r], det.interp_gpr[r]);
    }
    o.add("],\"hi\":{\"native\":\"0x%08X\",\"interp\":\"0x%08X\"},\"lo\":{\"native\":\"0x%08X\",\"interp\":\"0x%08X\"}}",
          det.native_hi, det.interp_hi, det.native_lo, det.interp_lo);
    return o.len;
}

int overlay_loader_dump_native_ring(char* buf, int size)
{
    JsonOut o{buf, size};
    const NativeRingTotals t = overlay_native_ring_totals();
    o.add("{\"native_exec\":%d,\"calls_total\":%llu,\"would_run\":%llu,\"in_progress\":\"0x%08X\",\"recent\":[",
          overlay_loader_get_native_exec(), (unsigned long long)t.calls, (unsigned long long)t.would_run,
          overlay_loader_get_inprogress());
    NativeRingView r;
    for (int k = 0; k < NATIVE_RING_RECORDS && o.room_for(NATIVE_RING_RESERVE) && overlay_native_ring_newest(k, &r);
         ++k) {
        if (!o.add_record(2, "%s{\"addr\":\"0x%08X\",\"crc\":\"0x%08X\",\"frame\":%u,\"seq\":%llu,\"returned\":%d}",
                          k ? "," : "", r.addr, r.crc, r.frame, (unsigned long long)r.seq, r.returned))
            break;
    }
    o.add("]}");
    return o.len;
}

int overlay_loader_dump_lazy_at(uint32_t address, char* buf, int size)
{
    const uint32_t phys = address & psx::PHYS_MASK;
    JsonOut o{buf, size};
    o.add("{\"recovered_region\":\"0x%08X\",\"entries\":[", overlay_lazy_region_start(phys));
    int written = 0;
    for (int li = s_lazy_bucket_head[lazy_bucket(phys)]; li >= 0; li = s_lazy_man[li].next_same_entry) {
        const LazyManifestEntry& l = s_lazy_man[li];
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
        if (!o.add_record(2,
                          "%s{\"li\":%d,\"ci\":%d,\"region\":\"0x%08X\",\"file\":\"%s\",\"funcs\":%d,\"indexed\":%d,"
                          "\"loaded\":%d,\"crc\":\"0x%08X\",\"live\":\"0x%08X\",\"match\":%d,\"contains\":%d}",
                          written ? "," : "", li, l.ci, e.region, slash ? slash + 1 : e.path, e.funcs, e.indexed,
                          overlay_loader_path_loaded(e.path) ? 1 : 0, l.f.crc, live, live == l.f.crc ? 1 : 0,
                          contains))
            break;
        ++written;
    }
    o.add("]}");
    return o.len;
}

void overlay_loader_get_status(int* active, int* valid, int* examined, char* dir, int dir_cap, char* game,
                               int game_cap, uint32_t* regions, int regions_max, int* regions_n,
                               uint32_t* last_crc, int* load_tried)
{
    auto copy = [](char* out, int cap, const std::string& text) {
        if (!out || cap <= 0) return;
        snprintf(out, size_t(cap), "%s", text.c_str());
    };
    const bool want_regions = regions && regions_n;
    const int n = overlay_loader_examined_regions(want_regions ? regions : nullptr, want_regions ? regions_max : 0,
                                                  load_tried);
    if (active) *active = overlay_loader_active();
    if (valid) *valid = overlay_loader_registered_count();
    if (examined) *examined = n;
    copy(dir, dir_cap, overlay_loader_cache_root());
    copy(game, game_cap, overlay_loader_game_id());
    if (want_regions) *regions_n = n < regions_max ? n : std::max(regions_max, 0);
    if (last_crc) *last_crc = s_last_crc;
}
