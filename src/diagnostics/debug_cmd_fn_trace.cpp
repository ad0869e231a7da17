// Debug commands for the function tracer, the dispatch tail and misses, the BIOS call and
// high-level-emulation records, the BIOS image and the kernel-blessing counters, and the
// debug server's function entry and exit rings with their filter.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/core.h"
#include "diagnostics/debug_commands.h"
#include "diagnostics/debug_server_internal.h"

uint64_t s_fn_entry_seq = 0, s_fn_exit_seq = 0;
uint32_t s_fn_stack_top = 0;
uint64_t s_fn_unmatched_returns = 0, s_fn_stack_overflows = 0, s_fn_tail_calls = 0;
uint64_t s_fn_direct_seen = 0, s_fn_direct_no_cpu = 0, s_fn_direct_filtered = 0;
uint32_t s_fn_trace_filter_lo = 0, s_fn_trace_filter_hi = 0xFFFFFFFF;
int s_fn_trace_active = 0;

namespace {

constexpr size_t kHexKeyChars = 32;
constexpr uint64_t kFnTraceRing = FNTRACE_RING_SIZE;
constexpr int kFnTraceCountDefault = 256;
constexpr size_t kFnTraceBytes = 4194304;
constexpr size_t kFnTraceStop = 4194048;
constexpr int kDispDefault = 64;
constexpr size_t kDispEntryBytes = 130;
constexpr size_t kDispHeadBytes = 256;
constexpr size_t kDispStopMargin = 56;
constexpr uint64_t kUnknownRing = UNKNOWN_DISPATCH_RING_SIZE;
constexpr size_t kUnknownStop = 2096897;
constexpr size_t kSummaryStop = 2097024;
constexpr int kSummaryMax = 200;
constexpr uint32_t kDispatchCheckSlots = 4096;
constexpr uint32_t kBiosUniqueSlots = 2048;
constexpr uint64_t kBiosRing = BIOSCALL_RING_SIZE;
constexpr size_t kBiosCountsStop = 2096896;
constexpr size_t kBiosEntriesStop = 2096640;
constexpr uint64_t kHleRing = BIOS_HLE_RING_SIZE;
constexpr size_t kHleBytes = 8388608;
constexpr size_t kHleStop = 8388096;
constexpr size_t kBiosInfoBytes = 1024;
constexpr int kFnTailDefault = 64;
constexpr int kFnTailMax = 256;
constexpr size_t kFnEntryBytes = 640;
constexpr size_t kFnExitBytes = 512;
constexpr size_t kFnTailEntryBytes = 512;
constexpr size_t kFnHeadBytes = 256;

// Addresses the static dispatcher has checked; nothing in this build fills it.
uint32_t s_dispatch_unique[kDispatchCheckSlots];

bool has_key(const char* line, const char* key)
{
    char text[kHexKeyChars];
    return json_get_str(line, key, text, sizeof(text)) != nullptr;
}

// A signed number with automatic base, or fallback when absent or empty.
int64_t read_i64(const char* line, const char* key, int64_t fallback)
{
    char text[kHexKeyChars];
    if (!json_get_str(line, key, text, sizeof(text)) || !text[0]) return fallback;
    return std::strtoll(text, nullptr, 0);
}

unsigned long long ull(uint64_t v)
{
    return static_cast<unsigned long long>(v);
}


void send(std::string& out, const char* tail)
{
    out += tail;
    debug_server_send_line(out.c_str());
}

// ---- unknown dispatches ----

void unknown_tail(int id, int tail, uint64_t total, std::string& out)
{
    uint64_t n = static_cast<uint64_t>(tail);
    if (n > kUnknownRing) n = kUnknownRing;
    if (n > total) n = total;
    debug_appendf(out, "{\"id\":%d,\"ok\":true,\"total\":%llu,\"unique\":%d,\"tail\":%d,\"entries\":[", id, ull(total),
                  static_cast<int>(crash_trace_unknown_unique_count()), static_cast<int>(n));
    bool first = true;
    for (uint64_t seq = total - n; seq < total && out.size() < kUnknownStop; ++seq) {
        const UnknownDispatchRecord r = crash_trace_unknown_get(seq);
        if (r.seq != seq) continue;
        debug_appendf(out,
                      "%s{\"seq\":%llu,\"addr\":\"0x%08X\",\"phys\":\"0x%08X\",\"ra\":\"0x%08X\",\"a0\":\"0x%08X\","
                      "\"a1\":\"0x%08X\",\"frame\":%u}",
                      first ? "" : ",", ull(r.seq), r.addr, r.phys, r.ra, r.a0, r.a1, r.frame);
        first = false;
    }
    send(out, "]}\n");
}

// Reports the largest counts, consuming them, then rebuilds the table from the ring.
void unknown_summary(int id, uint64_t total, std::string& out)
{
    debug_appendf(out, "{\"id\":%d,\"ok\":true,\"total\":%llu,\"unique\":%d,\"summary\":[", id, ull(total),
                  static_cast<int>(crash_trace_unknown_unique_count()));
    UnknownDispatchUnique* table = unknown_dispatch_unique_table();
    for (int reported = 0; reported < kSummaryMax && out.size() < kSummaryStop; ++reported) {
        int best = -1;
        for (uint32_t s = 0; s < UNKNOWN_UNIQUE_SLOTS; ++s)
            if (table[s].count > 0 && (best < 0 || table[s].count > table[best].count)) best = static_cast<int>(s);
        if (best < 0) break;
        debug_appendf(out, "%s{\"phys\":\"0x%08X\",\"count\":%llu}", reported ? "," : "", table[best].phys,
                      ull(table[best].count));
        table[best].count = 0;
    }
    unknown_dispatch_unique_rebuild();
    send(out, "]}\n");
}

// ---- BIOS calls ----

struct BiosFilter {
    int index;
    bool any_table;
    uint32_t table;
    bool matches(uint32_t t, uint32_t i) const
    {
        return (index < 0 || i == static_cast<uint32_t>(index)) && (any_table || t == table);
    }
};

void bioscall_counts(int id, uint64_t total, const BiosFilter& f, std::string& out)
{
    debug_appendf(out, "{\"id\":%d,\"ok\":true,\"total\":%llu,\"unique\":%d,\"counts\":[", id, ull(total),
                  static_cast<int>(crash_trace_bioscall_unique_count()));
    bool first = true;
    for (uint32_t s = 0; s < kBiosUniqueSlots && out.size() < kBiosCountsStop; ++s) {
        const BiosCallUnique u = crash_trace_bioscall_unique_get(s);
        if (u.count == 0 || !f.matches(u.table, u.index)) continue;
        debug_appendf(out, "%s{\"table\":\"0x%08X\",\"index\":%u,\"count\":%llu}", first ? "" : ",", u.table, u.index,
                      ull(u.count));
        first = false;
    }
    send(out, "]}\n");
}

void bioscall_entries(int id, int tail, uint64_t total, const BiosFilter& f, std::string& out)
{
    uint64_t n = static_cast<uint64_t>(tail);
    if (n > kBiosRing) n = kBiosRing;
    if (n > total) n = total;
    debug_appendf(out, "{\"id\":%d,\"ok\":true,\"total\":%llu,\"tail\":%d,\"entries\":[", id, ull(total),
                  static_cast<int>(n));
    bool first = true;
    for (uint64_t seq = total - n; seq < total && out.size() < kBiosEntriesStop; ++seq) {
        const BiosCallRecord r = crash_trace_bioscall_get(seq);
        if (r.seq != seq || !f.matches(r.table, r.index)) continue;
        debug_appendf(out,
                      "%s{\"seq\":%llu,\"table\":\"0x%08X\",\"index\":%u,\"func\":\"0x%08X\",\"a0\":\"0x%08X\","
                      "\"a1\":\"0x%08X\",\"a2\":\"0x%08X\",\"a3\":\"0x%08X\",\"ra\":\"0x%08X\","
                      "\"current_func\":\"0x%08X\",\"in_exc\":%u,\"frame\":%u}",
                      first ? "" : ",", ull(r.seq), r.table, r.index, r.func, r.a0, r.a1, r.a2, r.a3, r.ra,
                      r.current_func, static_cast<unsigned>(r.in_exc), r.frame);
        first = false;
    }
    send(out, "]}\n");
}

// ---- function entry and exit rings ----

struct FnWindow {
    uint64_t total, oldest, lo, hi;
    uint32_t addr_lo, addr_hi;
    int count;
};

FnWindow fn_window(const char* line, uint64_t total)
{
    FnWindow w{};
    w.total = total;
    w.oldest = total > FN_RING_ENTRIES ? total - FN_RING_ENTRIES : 0;
    fn_dump_parse(line, total, &w.lo, &w.hi, &w.addr_lo, &w.addr_hi, &w.count);
    if (w.lo < w.oldest) w.lo = w.oldest;
    if (w.hi > total) w.hi = total;
    return w;
}

void fn_window_head(std::string& out, int id, const FnWindow& w)
{
    debug_appendf(out,
                  "{\"id\":%d,\"ok\":true,\"total\":%llu,\"oldest\":%llu,\"seq_lo\":%llu,\"seq_hi\":%llu,"
                  "\"entries\":[",
                  id, ull(w.total), ull(w.oldest), ull(w.lo), ull(w.hi));
}

void append_fn_entry(std::string& out, const FnEntryRecord& r, bool first, bool dump_form)
{
    debug_appendf(out,
                  "%s{\"seq\":%llu,\"func\":\"0x%08X\",\"ra\":\"0x%08X\",\"a0\":\"0x%08X\",\"a1\":\"0x%08X\","
                  "\"a2\":\"0x%08X\",\"a3\":\"0x%08X\",\"t1\":\"0x%08X\",\"s0\":\"0x%08X\",\"s1\":\"0x%08X\","
                  "\"s2\":\"0x%08X\",\"s3\":\"0x%08X\",",
                  first ? "" : ",", ull(r.seq), r.func, r.ra, r.a0, r.a1, r.a2, r.a3, r.t1, r.s0, r.s1, r.s2, r.s3);
    if (dump_form)
        debug_appendf(out, "\"depth\":%u,\"frame\":%u,\"exit_seq\":%llu}", r.depth, r.frame, ull(r.exit_seq));
    else
        debug_appendf(out, "\"frame\":%u}", r.frame);
}

} // namespace

// ---- state of the function entry and exit rings ----

FnEntryRecord* debug_fn_entry_ring()
{
    return static_cast<FnEntryRecord*>(debug_ring(RING_FN_ENTRY));
}

FnExitRecord* debug_fn_exit_ring()
{
    return static_cast<FnExitRecord*>(debug_ring(RING_FN_EXIT));
}

void fn_trace_reset_counters()
{
    s_fn_entry_seq = 0;
    s_fn_exit_seq = 0;
    s_fn_stack_top = 0;
    s_fn_unmatched_returns = 0;
    s_fn_stack_overflows = 0;
    s_fn_tail_calls = 0;
    s_fn_direct_seen = 0;
    s_fn_direct_no_cpu = 0;
    s_fn_direct_filtered = 0;
}

bool fn_filter_parse(const char* text, uint32_t* lo, uint32_t* hi)
{
    auto number = [](const char*& p, uint32_t* out) {
        if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
        char* end = nullptr;
        errno = 0;
        const unsigned long long v = std::strtoull(p, &end, 0);
        if (end == p || errno != 0 || v > 0xFFFFFFFFull) return false;
        *out = static_cast<uint32_t>(v);
        p = end;
        return true;
    };
    auto blanks = [](const char*& p) {
        while (*p == ' ' || *p == '\t') ++p;
    };
    if (!text) return false;
    const char* p = text;
    uint32_t a = 0, b = 0;
    if (!number(p, &a)) return false;
    blanks(p);
    if (*p != ':' && *p != ';' && *p != ',' && *p != '-') return false;
    ++p;
    blanks(p);
    if (!number(p, &b) || *p != '\0' || a >= b) return false;
    *lo = a;
    *hi = b;
    return true;
}

void fn_trace_init_from_env()
{
    fn_trace_reset_counters();
    s_fn_trace_filter_lo = 0;
    s_fn_trace_filter_hi = 0xFFFFFFFF;
    s_fn_trace_active = 0;
    const char* v = std::getenv("PSX_FN_FILTER");
    uint32_t lo = 0, hi = 0;
    if (v && *v && fn_filter_parse(v, &lo, &hi)) {
        s_fn_trace_filter_lo = lo;
        s_fn_trace_filter_hi = hi;
        s_fn_trace_active = 1;
    }
}

// ---- function tracer ----

void handle_fntrace_arm(int id, const char* line)
{
    uint32_t target = 0;
    if (!json_get_hex32(line, "target", &target)) return debug_reply_error(id, "missing target");
    if (target == 0) {
        fntrace_arm_clear();
        return debug_reply_ok(id);
    }
    fntrace_arm(target);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"target\":\"0x%08X\",\"armed\":%u}", id, target,
                          static_cast<unsigned>(fntrace_arm_count()));
}

void handle_fntrace_arm_clear(int id, const char*)
{
    fntrace_arm_clear();
    debug_reply_ok(id);
}

void handle_fntrace_armed(int id, const char*)
{
    std::string out;
    if (!debug_reserve_or_oom(id, out, 1024)) return;
    const int count = fntrace_arm_count();
    debug_appendf(out, "{\"id\":%d,\"ok\":true,\"count\":%u,\"targets\":[", id, static_cast<unsigned>(count));
    for (int i = 0; i < count; ++i) debug_appendf(out, "%s\"0x%08X\"", i ? "," : "", fntrace_arm_get(i));
    send(out, "]}");
}

void handle_fntrace_clear(int id, const char*)
{
    fntrace_clear();
    debug_reply_ok(id);
}

void handle_fntrace_dump(int id, const char* line)
{
    uint32_t target_lo = 0, target_hi = 0xFFFFFFFF;
    json_get_hex32(line, "target_lo", &target_lo);
    json_get_hex32(line, "target_hi", &target_hi);
    const int count = clamp_int(json_get_int(line, "count", kFnTraceCountDefault), 1, static_cast<int>(kFnTraceRing));
    const uint64_t total = g_fntrace_seq;
    const uint64_t available = total < kFnTraceRing ? total : kFnTraceRing;
    const bool by_seq = has_key(line, "seq_lo") || has_key(line, "seq_hi");
    uint64_t lo = 0, hi = 0;
    if (by_seq) {
        const uint64_t seq_hi = json_get_u64(line, "seq_hi", kHexKeyChars, 0);
        hi = seq_hi >= 1 && seq_hi <= total ? seq_hi : total;
        const uint64_t floor = total - available;
        const uint64_t seq_lo = json_get_u64(line, "seq_lo", kHexKeyChars, 0);
        lo = seq_lo > floor ? seq_lo : floor;
        if (lo > hi) lo = hi;
    }
    std::string out;
    if (!debug_reserve_or_oom(id, out, kFnTraceBytes)) return;
    debug_appendf(out,
                  "{\"id\":%d,\"ok\":true,\"total\":%llu,\"available\":%llu,\"seq_lo\":%llu,\"seq_hi\":%llu,"
                  "\"target_lo\":\"0x%08X\",\"target_hi\":\"0x%08X\",\"armed\":%u,\"entries\":[",
                  id, ull(total), ull(available), ull(lo), ull(hi), target_lo, target_hi,
                  static_cast<unsigned>(fntrace_arm_count()));
    const FnTraceRecord* ring = g_fntrace_ring;
    int emitted = 0;
    auto emit = [&](uint64_t seq) {
        const FnTraceRecord r = ring[seq % kFnTraceRing];
        if (r.pc < target_lo || r.pc >= target_hi) return;
        debug_appendf(out,
                      "%s{\"seq\":%llu,\"target\":\"0x%08X\",\"ra\":\"0x%08X\",\"a0\":\"0x%08X\",\"a1\":\"0x%08X\","
                      "\"a2\":\"0x%08X\",\"a3\":\"0x%08X\",\"s3\":\"0x%08X\",\"sp\":\"0x%08X\",\"frame\":%u}",
                      emitted ? "," : "", ull(seq), r.pc, r.ra, r.a0, r.a1, r.a2, r.a3, r.s3, r.sp, r.frame);
        ++emitted;
    };
    auto more = [&] { return ring && emitted < count && out.size() <= kFnTraceStop; };
    if (by_seq) {
        for (uint64_t seq = lo; seq < hi && more(); ++seq) emit(seq);
    } else {
        for (uint64_t k = 0; k < available && more(); ++k) emit(total - 1 - k);
    }
    debug_appendf(out, "],\"emitted\":%d}\n", emitted);
    debug_server_send_line(out.c_str());
}

void handle_disp_ring(int id, const char* line)
{
    const int count = clamp_int(json_get_int(line, "count", kDispDefault), 1, static_cast<int>(DISPATCH_TAIL_SIZE));
    const uint64_t total = g_disp_tail_seq;
    const uint64_t n = total < static_cast<uint64_t>(count) ? total : static_cast<uint64_t>(count);
    const size_t stop = n * kDispEntryBytes + kDispStopMargin;
    std::string out;
    if (!debug_reserve_or_oom(id, out, n * kDispEntryBytes + kDispHeadBytes)) return;
    debug_appendf(out, "{\"id\":%d,\"ok\":true,\"total\":%llu,\"entries\":[", id, ull(total));
    bool first = true;
    for (uint64_t seq = total - n; seq < total && out.size() < stop; ++seq) {
        const DispatchTailRecord r = g_disp_tail[seq % DISPATCH_TAIL_SIZE];
        debug_appendf(out, "%s{\"seq\":%llu,\"cycle\":%llu,\"target\":\"0x%08X\",\"ra\":\"0x%08X\",\"sp\":\"0x%08X\"}",
                      first ? "" : ",", ull(seq), ull(r.cycle), r.pc, r.ra, r.sp);
        first = false;
    }
    send(out, "]}");
}

// ---- dispatch misses ----

void handle_unknown_dispatch_log(int id, const char* line)
{
    const int tail = json_get_int(line, "tail", 0);
    const uint64_t total = crash_trace_unknown_seq_get();
    std::string out;
    if (!debug_reserve_or_oom(id, out, kSummaryStop + 1024)) return;
    if (tail >= 1)
        unknown_tail(id, tail, total, out);
    else
        unknown_summary(id, total, out);
}

void handle_dispatch_stats(int id, const char*)
{
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"static_hits\":%llu,\"miss_total\":%llu,\"miss_unique\":%d}", id,
                          ull(g_dispatch_static_hits), ull(crash_trace_unknown_seq_get()),
                          static_cast<int>(crash_trace_unknown_unique_count()));
}

void handle_dispatch_check(int id, const char* line)
{
    const uint32_t addr = static_cast<uint32_t>(json_get_u64(line, "addr", kHexKeyChars, 0));
    bool found = false;
    for (uint32_t k = 0; k < kDispatchCheckSlots; ++k) {
        const uint32_t a = s_dispatch_unique[((addr >> 2) + k) % kDispatchCheckSlots];
        if (a == addr) {
            found = true;
            break;
        }
        if (a == 0) break;
    }
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"addr\":\"0x%08X\",\"found\":%s,\"total\":0}\n", id, addr,
                          found ? "true" : "false");
}

void handle_dispatch_tail(int id, const char* line)
{
    json_get_int(line, "count", 0);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"total\":0,\"count\":0,\"addrs\":[", id);
    debug_server_send_line("]}\n");
}

// ---- BIOS calls ----

void handle_bioscall_dump(int id, const char* line)
{
    const int tail = json_get_int(line, "tail", 0);
    BiosFilter f{json_get_int(line, "index", -1), true, 0};
    if (has_key(line, "table")) {
        f.any_table = false;
        f.table = static_cast<uint32_t>(json_get_u64(line, "table", kHexKeyChars, 0));
    }
    const uint64_t total = crash_trace_bioscall_seq_get();
    std::string out;
    if (!debug_reserve_or_oom(id, out, kBiosCountsStop + 1024)) return;
    if (tail < 1)
        bioscall_counts(id, total, f, out);
    else
        bioscall_entries(id, tail, total, f, out);
}

void handle_hle_dump(int id, const char* line)
{
    const int tail = json_get_int(line, "tail", 0);
    const uint64_t total = psx_hle_ring_seq();
    if (tail <= 0) {
        char backend[JSON_ESCAPE_CAPACITY];
        json_escape(psx_bios_hle_backend_name(), backend, sizeof backend - 1);
        debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"backend\":\"%s\",\"boot_skip\":%d,\"boot_turbo_active\":%d,"
                              "\"total\":%llu}\n",
                              id, backend, psx_bios_hle_boot_skip_enabled(), psx_bios_hle_boot_turbo_active(),
                              ull(total));
        return;
    }
    const int fn = json_get_int(line, "fn", -1);
    const int route = json_get_int(line, "route", -1);
    const int64_t since = read_i64(line, "since", -1);
    uint64_t start = 0;
    if (since < 0) {
        uint64_t n = static_cast<uint64_t>(tail);
        if (n > kHleRing) n = kHleRing;
        if (n > total) n = total;
        start = total - n;
    } else {
        start = static_cast<uint64_t>(since);
        if (start + kHleRing < total) start = total - kHleRing;
    }
    std::string out;
    if (!debug_reserve_or_oom(id, out, kHleBytes)) return;
    debug_appendf(out, "{\"id\":%d,\"ok\":true,\"total\":%llu,\"start\":%llu,\"entries\":[", id, ull(total),
                  ull(start));
    bool first = true;
    int truncated = 0;
    for (uint64_t seq = start; seq < total; ++seq) {
        if (out.size() > kHleStop) {
            truncated = 1;
            break;
        }
        const BiosHleRingEntry* e = psx_hle_ring_entry(seq);
        if (!e) continue;
        if (fn >= 0 && e->function != static_cast<uint32_t>(fn)) continue;
        if (route >= 0 && e->kind != static_cast<uint32_t>(route)) continue;
        debug_appendf(out,
                      "%s{\"seq\":%llu,\"cycle\":%llu,\"cycle_last\":%llu,\"vec\":\"0x%X\",\"fn\":\"0x%02X\","
                      "\"a0\":\"0x%08X\",\"a1\":\"0x%08X\",\"a2\":\"0x%08X\",\"a3\":\"0x%08X\",\"ra\":\"0x%08X\","
                      "\"v0\":\"0x%08X\",\"repeat\":%u,\"tcb\":\"0x%08X\",\"exc\":%u,\"route\":%u}",
                      first ? "" : ",", ull(e->seq), ull(e->first_cycle), ull(e->last_cycle), e->vector, e->function,
                      e->a0, e->a1, e->a2, e->a3, e->ra, e->extra, e->repeat, e->tcb,
                      static_cast<unsigned>(e->in_exception), static_cast<unsigned>(e->kind));
        first = false;
    }
    debug_appendf(out, "],\"truncated\":%d}\n", truncated);
    debug_server_send_line(out.c_str());
}

void handle_bios_info(int id, const char*)
{
    const BiosImage& b = psx_bios_image;
    const uint32_t loaded = memory_get_bios_checksum();
    char image_id[JSON_ESCAPE_CAPACITY], sha[JSON_ESCAPE_CAPACITY];
    json_escape(b.image_id, image_id, sizeof image_id - 1);
    json_escape(b.sha256, sha, sizeof sha - 1);
    std::string out;
    out.reserve(kBiosInfoBytes);
    debug_appendf(out,
                  "{\"id\":%d,\"ok\":true,\"image_id\":\"%s\",\"sha256\":\"%s\",\"crc32\":\"%08X\",\"size\":%u,"
                  "\"bundled\":%d,\"kbless_ram_lo\":\"0x%X\",\"kbless_ram_hi\":\"0x%X\",\"kbless_rom_off\":\"0x%X\","
                  "\"shell_entry_phys\":\"0x%X\",\"deliver_event_ret\":\"0x%X\",\"image_wordsum\":\"%08X\","
                  "\"loaded_wordsum\":\"%08X\",\"match\":%d}\n",
                  id, image_id, sha, b.crc32, b.size, static_cast<int>(b.bundled), b.kbless_ram_lo, b.kbless_ram_hi,
                  b.kbless_rom_off, b.shell_entry_phys, b.deliver_event_ret, b.image_wordsum, loaded,
                  b.image_wordsum == loaded ? 1 : 0);
    debug_server_send_line(out.c_str());
}

void handle_kernel_bless(int id, const char*)
{
    KernelBlessStats s{};
    psx_kernel_bless_stats(&s);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"entries\":%llu,\"clean\":%llu,\"mismatch\":%llu,"
                          "\"native_hits\":%llu,\"verifies\":%llu,\"invalidations\":%llu}",
                          id, ull(s.entries), ull(s.clean), ull(s.mismatch), ull(s.native_hits), ull(s.verifies),
                          ull(s.invalidations));
}

// ---- function entry and exit rings ----

void handle_fn_filter(int id, const char* line)
{
    json_get_hex32(line, "lo", &s_fn_trace_filter_lo);
    json_get_hex32(line, "hi", &s_fn_trace_filter_hi);
    s_fn_trace_active = 1;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"lo\":\"0x%08X\",\"hi\":\"0x%08X\",\"active\":1}\n", id,
                          s_fn_trace_filter_lo, s_fn_trace_filter_hi);
}

void handle_fn_disable(int id, const char*)
{
    s_fn_trace_active = 0;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"active\":0}\n", id);
}

void handle_fn_clear(int id, const char*)
{
    fn_trace_reset_counters();
    debug_ring_clear(RING_FN_ENTRY);
    debug_ring_clear(RING_FN_EXIT);
    debug_reply_ok(id);
}

void handle_fn_stats(int id, const char*)
{
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"entry_total\":%llu,\"exit_total\":%llu,\"stack_top\":%d,"
                          "\"unmatched_returns\":%llu,\"stack_overflows\":%llu,\"tail_calls\":%llu,"
                          "\"entry_capacity\":%llu,\"exit_capacity\":%llu,\"filter_lo\":\"0x%08X\","
                          "\"filter_hi\":\"0x%08X\",\"active\":%d,\"direct_seen\":%llu,\"direct_no_cpu\":%llu,"
                          "\"direct_filtered\":%llu}\n",
                          id, ull(s_fn_entry_seq), ull(s_fn_exit_seq), static_cast<int>(s_fn_stack_top),
                          ull(s_fn_unmatched_returns), ull(s_fn_stack_overflows), ull(s_fn_tail_calls),
                          ull(FN_RING_ENTRIES), ull(FN_RING_ENTRIES), s_fn_trace_filter_lo, s_fn_trace_filter_hi,
                          s_fn_trace_active, ull(s_fn_direct_seen), ull(s_fn_direct_no_cpu),
                          ull(s_fn_direct_filtered));
}

void handle_fn_entry_dump(int id, const char* line)
{
    const FnEntryRecord* ring = debug_fn_entry_ring();
    if (!ring) return debug_reply_error(id, "not initialized");
    const FnWindow w = fn_window(line, s_fn_entry_seq);
    const size_t budget = static_cast<size_t>(w.count) * kFnEntryBytes + kFnHeadBytes;
    std::string out;
    if (!debug_reserve_or_oom(id, out, budget)) return;
    fn_window_head(out, id, w);
    int emitted = 0;
    for (uint64_t seq = w.lo; seq < w.hi && emitted < w.count && out.size() + kFnEntryBytes <= budget; ++seq) {
        const FnEntryRecord r = ring[seq % FN_RING_ENTRIES];
        if (r.seq != seq || r.func < w.addr_lo || r.func >= w.addr_hi) continue;
        append_fn_entry(out, r, emitted == 0, true);
        ++emitted;
    }
    debug_appendf(out, "],\"emitted\":%d}", emitted);
    debug_server_send_line(out.c_str());
}

void handle_fn_exit_dump(int id, const char* line)
{
    const FnExitRecord* ring = debug_fn_exit_ring();
    if (!ring) return debug_reply_error(id, "not initialized");
    const FnWindow w = fn_window(line, s_fn_exit_seq);
    const size_t budget = static_cast<size_t>(w.count) * kFnExitBytes + kFnHeadBytes;
    std::string out;
    if (!debug_reserve_or_oom(id, out, budget)) return;
    fn_window_head(out, id, w);
    int emitted = 0;
    for (uint64_t seq = w.lo; seq < w.hi && emitted < w.count && out.size() + kFnExitBytes <= budget; ++seq) {
        const FnExitRecord r = ring[seq % FN_RING_ENTRIES];
        if (r.seq != seq || r.func < w.addr_lo || r.func >= w.addr_hi) continue;
        debug_appendf(out,
                      "%s{\"seq\":%llu,\"entry_seq\":%llu,\"func\":\"0x%08X\",\"v0\":\"0x%08X\",\"v1\":\"0x%08X\","
                      "\"depth\":%u,\"frame\":%u}",
                      emitted ? "," : "", ull(r.seq), ull(r.entry_seq), r.func, r.v0, r.v1, r.depth, r.frame);
        ++emitted;
    }
    debug_appendf(out, "],\"emitted\":%d}", emitted);
    debug_server_send_line(out.c_str());
}

void handle_fn_entry_tail(int id, const char* line)
{
    const FnEntryRecord* ring = debug_fn_entry_ring();
    if (!ring) return debug_reply_error(id, "not initialized");
    const int count = clamp_int(json_get_int(line, "count", kFnTailDefault), 1, kFnTailMax);
    const uint64_t total = s_fn_entry_seq;
    const uint64_t oldest = total > FN_RING_ENTRIES ? total - FN_RING_ENTRIES : 0;
    const uint64_t want = static_cast<uint64_t>(count);
    const uint64_t from = total > want && total - want > oldest ? total - want : oldest;
    const size_t stop = static_cast<size_t>(count) * kFnTailEntryBytes - kFnHeadBytes;
    std::string out;
    if (!debug_reserve_or_oom(id, out, static_cast<size_t>(count) * kFnTailEntryBytes + kFnHeadBytes)) return;
    debug_appendf(out, "{\"id\":%d,\"ok\":true,\"total\":%llu,\"entries\":[", id, ull(total));
    int emitted = 0;
    for (uint64_t seq = from; seq < total && out.size() < stop; ++seq) {
        const FnEntryRecord r = ring[seq % FN_RING_ENTRIES];
        if (r.seq != seq) continue;
        append_fn_entry(out, r, emitted == 0, false);
        ++emitted;
    }
    debug_appendf(out, "],\"emitted\":%d}", emitted);
    debug_server_send_line(out.c_str());
}
