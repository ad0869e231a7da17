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

// Each sequence total counts the records made so far, so the newest record carries the total less
// one, and its slot is that number modulo FN_RING_ENTRIES. The dump handlers below derive their
// ranges from these totals.
uint64_t s_fn_entry_seq = 0, s_fn_exit_seq = 0;
uint32_t s_fn_stack_top = 0;
uint64_t s_fn_unmatched_returns = 0, s_fn_stack_overflows = 0, s_fn_tail_calls = 0;
uint64_t s_fn_direct_seen = 0, s_fn_direct_no_cpu = 0, s_fn_direct_filtered = 0;
// The bounds start as the widest range while the active flag starts at 0, so the bounds alone do
// not tell whether tracing is on; handle_fn_stats reports both.
uint32_t s_fn_trace_filter_lo = 0, s_fn_trace_filter_hi = 0xFFFFFFFF;
int s_fn_trace_active = 0;

namespace {

// Size of the text buffers for numeric keys, terminator included. The 31 characters left hold a
// 64-bit value in hex with its 0x (18 characters) or in decimal with a sign (20).
constexpr size_t kHexKeyChars = 32;
constexpr uint64_t kFnTraceRing = FNTRACE_RING_SIZE;
constexpr int kFnTraceCountDefault = 256;
// The stop mark lies 256 bytes below the reserved size. The dump loop tests it before appending a
// record, so the last record and the closing members go into that gap.
constexpr size_t kFnTraceBytes = 4194304;
constexpr size_t kFnTraceStop = 4194048;
constexpr int kDispDefault = 64;
constexpr size_t kDispEntryBytes = 130;
constexpr size_t kDispHeadBytes = 256;
constexpr size_t kDispStopMargin = 56;
constexpr uint64_t kUnknownRing = UNKNOWN_DISPATCH_RING_SIZE;
// Both this mark and kSummaryStop lie below the kSummaryStop + 1024 bytes that
// handle_unknown_dispatch_log reserves before it picks one of the two reply forms.
constexpr size_t kUnknownStop = 2096897;
constexpr size_t kSummaryStop = 2097024;
constexpr int kSummaryMax = 200;
constexpr uint32_t kDispatchCheckSlots = 4096;
constexpr uint32_t kBiosUniqueSlots = 2048;
constexpr uint64_t kBiosRing = BIOSCALL_RING_SIZE;
constexpr size_t kBiosCountsStop = 2096896;
constexpr size_t kBiosEntriesStop = 2096640;
constexpr uint64_t kHleRing = BIOS_HLE_RING_SIZE;
// The HLE dump reserves this much and stops 512 bytes earlier, which leaves room for one more
// entry and the end of the reply.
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

// Tells a key that is absent from one whose value is 0, which a numeric reader with a default of 0
// cannot do. The table filter and the seq_lo/seq_hi mode of the tracer dump depend on that
// difference.
bool has_key(const char* line, const char* key)
{
    char text[kHexKeyChars];
    return json_get_str(line, key, text, sizeof(text)) != nullptr;
}

// A signed number with automatic base, or fallback when absent or empty.
int64_t read_i64(const char* line, const char* key, int64_t fallback)
{
    char text[kHexKeyChars];
    // An empty string counts as absent; without the second test strtoll would turn it into 0 and
    // the fallback would be lost.
    if (!json_get_str(line, key, text, sizeof(text)) || !text[0]) return fallback;
    // Base 0 lets the prefix decide: "0x10" gives 16, "16" gives 16 and "010" gives 8. Text that
    // does not start with a number gives 0, not the fallback.
    return std::strtoll(text, nullptr, 0);
}

// uint64_t is unsigned long on some platforms and unsigned long long on others; the cast hands the
// writer one and the same type on each.
unsigned long long ull(uint64_t v)
{
    return static_cast<unsigned long long>(v);
}


// The tail is plain text that must close whatever the caller left open, here the entries array and
// the outer object. The string is changed, so it should not be sent twice.
void send(std::string& out, const char* tail)
{
    out += tail;
    debug_server_send_line(out.c_str());
}

// ---- unknown dispatches ----

void unknown_tail(int id, int tail, uint64_t total, std::string& out)
{
    JsonWriter w(out);
    // The cast is sound because the caller comes here only with a tail of 1 or more; a negative
    // value would become a huge count.
    uint64_t n = static_cast<uint64_t>(tail);
    // Clamping to the ring and then to the total keeps total - n from going below zero. With tail
    // 10 and total 4, n becomes 4 and the loop runs over 0 to 3, oldest first.
    if (n > kUnknownRing) n = kUnknownRing;
    if (n > total) n = total;
    w.begin_object().num("id", id).boolean("ok", true).num("total", ull(total))
        .num("unique", static_cast<int>(crash_trace_unknown_unique_count())).num("tail", static_cast<int>(n))
        .key("entries").begin_array();
    for (uint64_t seq = total - n; seq < total && out.size() < kUnknownStop; ++seq) {
        const UnknownDispatchRecord r = crash_trace_unknown_get(seq);
        // A slot whose stored number differs from the one asked for does not hold that record, so
        // it is left out. The entries can therefore be fewer than the "tail" given in the head.
        if (r.seq != seq) continue;
        w.begin_object().num("seq", ull(r.seq)).hex("addr", r.addr).hex("phys", r.phys).hex("ra", r.ra)
            .hex("a0", r.a0).hex("a1", r.a1).num("frame", r.frame).end_object();
    }
    send(out, "]}\n");
}

// Reports the largest counts, consuming them, then rebuilds the table from the ring.
void unknown_summary(int id, uint64_t total, std::string& out)
{
    JsonWriter w(out);
    // The unique count has to be read here, before the loop below starts to zero the counts in the
    // table.
    w.begin_object().num("id", id).boolean("ok", true).num("total", ull(total))
        .num("unique", static_cast<int>(crash_trace_unknown_unique_count())).key("summary").begin_array();
    UnknownDispatchUnique* table = unknown_dispatch_unique_table();
    // Repeated selection of the maximum: each round scans the whole table and takes the largest
    // count left. Counts of 5, 9 and 9 in slots 0 to 2 come out as slot 1, slot 2, slot 0, since
    // the strict comparison keeps the lower slot on a tie.
    for (int reported = 0; reported < kSummaryMax && out.size() < kSummaryStop; ++reported) {
        int best = -1;
        for (uint32_t s = 0; s < UNKNOWN_UNIQUE_SLOTS; ++s)
            if (table[s].count > 0 && (best < 0 || table[s].count > table[best].count)) best = static_cast<int>(s);
        // No slot has a count above 0 any more, so fewer than kSummaryMax addresses are reported.
        // An empty table gives an empty list.
        if (best < 0) break;
        w.begin_object().hex("phys", table[best].phys).num("count", ull(table[best].count)).end_object();
        // Zero marks the slot as reported, so the next round finds the next largest. The table is
        // live data, which is why the rebuild after the loop must run on every way out of it.
        table[best].count = 0;
    }
    unknown_dispatch_unique_rebuild();
    send(out, "]}\n");
}

// ---- BIOS calls ----

struct BiosFilter {
    // A negative index matches every function. The table has a separate flag because each 32-bit
    // value, 0 included, is a possible table number.
    int index;
    bool any_table;
    uint32_t table;
    // Both conditions must hold. The index is cast to unsigned only after the test for a negative
    // value, so -1 is not compared as 0xFFFFFFFF.
    bool matches(uint32_t t, uint32_t i) const
    {
        return (index < 0 || i == static_cast<uint32_t>(index)) && (any_table || t == table);
    }
};

// Walks the table of distinct calls in slot order, so the counts come out unsorted. The total and
// the unique number in the head ignore the filter.
void bioscall_counts(int id, uint64_t total, const BiosFilter& f, std::string& out)
{
    JsonWriter w(out);
    w.begin_object().num("id", id).boolean("ok", true).num("total", ull(total))
        .num("unique", static_cast<int>(crash_trace_bioscall_unique_count())).key("counts").begin_array();
    for (uint32_t s = 0; s < kBiosUniqueSlots && out.size() < kBiosCountsStop; ++s) {
        const BiosCallUnique u = crash_trace_bioscall_unique_get(s);
        // A count of 0 marks a slot without a call, so its table and index are not looked at.
        if (u.count == 0 || !f.matches(u.table, u.index)) continue;
        w.begin_object().hex("table", u.table).num("index", u.index).num("count", ull(u.count)).end_object();
    }
    send(out, "]}\n");
}

// The tail is taken before the filter: tail 100 with an index filter looks at the newest 100 calls
// and lists the matching ones among them, not the newest 100 matches.
void bioscall_entries(int id, int tail, uint64_t total, const BiosFilter& f, std::string& out)
{
    JsonWriter w(out);
    uint64_t n = static_cast<uint64_t>(tail);
    if (n > kBiosRing) n = kBiosRing;
    if (n > total) n = total;
    w.begin_object().num("id", id).boolean("ok", true).num("total", ull(total))
        .num("tail", static_cast<int>(n)).key("entries").begin_array();
    for (uint64_t seq = total - n; seq < total && out.size() < kBiosEntriesStop; ++seq) {
        const BiosCallRecord r = crash_trace_bioscall_get(seq);
        // The number check comes first, so the filter is not applied to a slot that holds some
        // other record.
        if (r.seq != seq || !f.matches(r.table, r.index)) continue;
        w.begin_object().num("seq", ull(r.seq)).hex("table", r.table).num("index", r.index).hex("func", r.func)
            .hex("a0", r.a0).hex("a1", r.a1).hex("a2", r.a2).hex("a3", r.a3).hex("ra", r.ra)
            .hex("current_func", r.current_func).num("in_exc", static_cast<unsigned>(r.in_exc)).num("frame", r.frame)
            .end_object();
    }
    send(out, "]}\n");
}

// ---- function entry and exit rings ----

struct FnWindow {
    // Sequence numbers run from lo up to but not including hi, and oldest is the lowest number the
    // ring can still hold. The address range also leaves out its upper bound, and count limits the
    // records emitted, not those examined.
    uint64_t total, oldest, lo, hi;
    uint32_t addr_lo, addr_hi;
    int count;
};

// Parses the request and then narrows it to what the ring can hold. With 100 records more than the
// ring has slots, oldest is 100 and a requested start of 20 becomes 100. A window that ends before
// oldest leaves lo above hi, and the dump loops then do not run.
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

// Writes the reply up to the open entries array. The caller goes on with its own writer on the
// same string and must close the array and the object.
void fn_window_head(std::string& out, int id, const FnWindow& w)
{
    JsonWriter jw(out);
    jw.begin_object().num("id", id).boolean("ok", true).num("total", ull(w.total))
        .num("oldest", ull(w.oldest)).num("seq_lo", ull(w.lo)).num("seq_hi", ull(w.hi)).key("entries").begin_array();
}

// The window dump adds the depth and the number of the matching exit record; the tail view leaves
// these two out and ends with the frame.
void append_fn_entry(std::string& out, const FnEntryRecord& r, bool dump_form)
{
    JsonWriter w(out);
    w.begin_object().num("seq", ull(r.seq)).hex("func", r.func).hex("ra", r.ra).hex("a0", r.a0)
        .hex("a1", r.a1).hex("a2", r.a2).hex("a3", r.a3).hex("t1", r.t1).hex("s0", r.s0).hex("s1", r.s1)
        .hex("s2", r.s2).hex("s3", r.s3);
    if (dump_form)
        w.num("depth", r.depth).num("frame", r.frame).num("exit_seq", ull(r.exit_seq)).end_object();
    else
        w.num("frame", r.frame).end_object();
}

} // namespace

// ---- state of the function entry and exit rings ----

FnEntryRecord* debug_fn_entry_ring()
{
    // The result can be null while the ring does not exist, so the handlers test it before they
    // index it.
    return static_cast<FnEntryRecord*>(debug_ring(RING_FN_ENTRY));
}

FnExitRecord* debug_fn_exit_ring()
{
    return static_cast<FnExitRecord*>(debug_ring(RING_FN_EXIT));
}

// Leaves the filter, the active flag and the ring contents alone. With both totals at 0 the dumps
// have an empty range, whatever the slots still hold.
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

// Reads two numbers parted by ':', ';', ',' or '-', as in "0x80010000-0x80020000", with blanks
// allowed around the separator but not at either end. The outputs are written only after the whole
// text has passed, so a failed parse leaves the caller's values as they were.
bool fn_filter_parse(const char* text, uint32_t* lo, uint32_t* hi)
{
    auto number = [](const char*& p, uint32_t* out) {
        // strtoull itself would skip leading spaces and accept a sign, turning "-1" into a huge
        // value. Asking for a digit first rules out both. The cast is needed because isdigit is
        // undefined for negative char values.
        if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
        char* end = nullptr;
        // strtoull sets errno on overflow but does not clear it on success, so an old error would
        // otherwise fail a good number.
        errno = 0;
        const unsigned long long v = std::strtoull(p, &end, 0);
        // The value is read in 64 bits so that one above 32 bits, such as 0x100000000, is refused
        // and not cut down to 0.
        if (end == p || errno != 0 || v > 0xFFFFFFFFull) return false;
        *out = static_cast<uint32_t>(v);
        // p is a reference, so this moves the outer cursor past the number to the separator or the
        // end of the text.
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
    // One separator is consumed here, so a '-' is not taken as the sign of the second number, and
    // "0x10--0x20" fails at the second dash.
    if (*p != ':' && *p != ';' && *p != ',' && *p != '-') return false;
    ++p;
    blanks(p);
    // Text after the second number and an empty or reversed range are refused: "0x200:0x100" and
    // "0x100:0x100" both fail.
    if (!number(p, &b) || *p != '\0' || a >= b) return false;
    *lo = a;
    *hi = b;
    return true;
}

// Sets the defaults first, so an unset, empty or unreadable PSX_FN_FILTER leaves tracing off with
// the widest range. A valid one sets the bounds and turns tracing on from the start.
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
    // Target 0 is a request to disarm everything, answered with a plain ok and without the armed
    // count.
    if (target == 0) {
        fntrace_arm_clear();
        return debug_reply_ok(id);
    }
    // The count in the reply is read after arming, so the client sees the state that results from
    // this request.
    fntrace_arm(target);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).hex("target", target)
            .num("armed", static_cast<unsigned>(fntrace_arm_count())).end_object();
    });
}

void handle_fntrace_arm_clear(int id, const char*)
{
    fntrace_arm_clear();
    debug_reply_ok(id);
}

void handle_fntrace_armed(int id, const char*)
{
    std::string out;
    JsonWriter w(out);
    // When the space cannot be had the handler returns at once and sends nothing itself, as the
    // helper has dealt with the request by then.
    if (!debug_reserve_or_oom(id, out, 1024)) return;
    const int count = fntrace_arm_count();
    w.begin_object().num("id", id).boolean("ok", true).num("count", static_cast<unsigned>(count))
        .key("targets").begin_array();
    for (int i = 0; i < count; ++i) w.hex(fntrace_arm_get(i), 8);
    send(out, "]}");
}

void handle_fntrace_clear(int id, const char*)
{
    fntrace_clear();
    debug_reply_ok(id);
}

// Has two modes. With seq_lo or seq_hi it walks that range from old to new; without them it walks
// back from the newest record. The address filter, the count and the size limit apply to both.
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
        // An end of 0 or one beyond the total means up to the newest record, so the range cannot
        // reach slots that have not been written yet.
        hi = seq_hi >= 1 && seq_hi <= total ? seq_hi : total;
        // The lowest number still in the ring; an earlier start is raised to it, since those slots
        // have been overwritten.
        const uint64_t floor = total - available;
        const uint64_t seq_lo = json_get_u64(line, "seq_lo", kHexKeyChars, 0);
        lo = seq_lo > floor ? seq_lo : floor;
        // A start past the end becomes an empty range: with 100 records in the ring, seq_lo 80 and
        // seq_hi 50 give 50 to 50 and no entries.
        if (lo > hi) lo = hi;
    }
    std::string out;
    JsonWriter w(out);
    if (!debug_reserve_or_oom(id, out, kFnTraceBytes)) return;
    // In the newest-first mode lo and hi were not set, so the reply gives both as 0.
    w.begin_object().num("id", id).boolean("ok", true).num("total", ull(total))
        .num("available", ull(available)).num("seq_lo", ull(lo)).num("seq_hi", ull(hi)).hex("target_lo", target_lo)
        .hex("target_hi", target_hi).num("armed", static_cast<unsigned>(fntrace_arm_count())).key("entries")
        .begin_array();
    const FnTraceRecord* ring = g_fntrace_ring;
    int emitted = 0;
    auto emit = [&](uint64_t seq) {
        const FnTraceRecord r = ring[seq % kFnTraceRing];
        // The upper bound is left out of the range. Filtered records do not count towards the
        // limit, so the search goes on past them.
        if (r.pc < target_lo || r.pc >= target_hi) return;
        w.begin_object().num("seq", ull(seq)).hex("target", r.pc).hex("ra", r.ra).hex("a0", r.a0).hex("a1", r.a1)
            .hex("a2", r.a2).hex("a3", r.a3).hex("s3", r.s3).hex("sp", r.sp).num("frame", r.frame).end_object();
        ++emitted;
    };
    // Shared stop test of both loops. It also covers a missing ring, which gives a valid reply
    // with no entries.
    auto more = [&] { return ring && emitted < count && out.size() <= kFnTraceStop; };
    if (by_seq) {
        for (uint64_t seq = lo; seq < hi && more(); ++seq) emit(seq);
    } else {
        // k stays below available, which is at most total, so the subtraction does not go below
        // zero.
        for (uint64_t k = 0; k < available && more(); ++k) emit(total - 1 - k);
    }
    // The number emitted is known only now, so it follows the array.
    w.end_array().num("emitted", emitted).end_object().text("\n");
    debug_server_send_line(out.c_str());
}

void handle_disp_ring(int id, const char* line)
{
    const int count = clamp_int(json_get_int(line, "count", kDispDefault), 1, static_cast<int>(DISPATCH_TAIL_SIZE));
    const uint64_t total = g_disp_tail_seq;
    const uint64_t n = total < static_cast<uint64_t>(count) ? total : static_cast<uint64_t>(count);
    // Reservation and stop mark both grow with the records to be sent. The default of 64 gives 64
    // * 130 + 256 = 8576 bytes reserved and a stop at 8376.
    const size_t stop = n * kDispEntryBytes + kDispStopMargin;
    std::string out;
    JsonWriter w(out);
    if (!debug_reserve_or_oom(id, out, n * kDispEntryBytes + kDispHeadBytes)) return;
    w.begin_object().num("id", id).boolean("ok", true).num("total", ull(total)).key("entries").begin_array();
    // Lists the newest n records, oldest first. With nothing recorded n is 0 and the array stays
    // empty.
    for (uint64_t seq = total - n; seq < total && out.size() < stop; ++seq) {
        const DispatchTailRecord r = g_disp_tail[seq % DISPATCH_TAIL_SIZE];
        w.begin_object().num("seq", ull(seq)).num("cycle", ull(r.cycle)).hex("target", r.pc).hex("ra", r.ra)
            .hex("sp", r.sp).end_object();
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
    // A positive tail asks for single records in order; 0, a negative value or a missing key asks
    // for the counts per address.
    if (tail >= 1)
        unknown_tail(id, tail, total, out);
    else
        unknown_summary(id, total, out);
}

void handle_dispatch_stats(int id, const char*)
{
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("static_hits", ull(g_dispatch_static_hits))
            .num("miss_total", ull(crash_trace_unknown_seq_get()))
            .num("miss_unique", static_cast<int>(crash_trace_unknown_unique_count())).end_object();
    });
}

void handle_dispatch_check(int id, const char* line)
{
    const uint32_t addr = static_cast<uint32_t>(json_get_u64(line, "addr", kHexKeyChars, 0));
    bool found = false;
    for (uint32_t k = 0; k < kDispatchCheckSlots; ++k) {
        // Linear probing from the word index, wrapping at the end of the table: address 0x80010004
        // starts at slot 1. Dropping the two low bits spreads aligned addresses over all slots and
        // not just every fourth.
        const uint32_t a = s_dispatch_unique[((addr >> 2) + k) % kDispatchCheckSlots];
        if (a == addr) {
            found = true;
            break;
        }
        if (a == 0) break;
    }
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).hex("addr", addr)
            .boolean("found", found).num("total", 0).end_object().text("\n");
    });
}

void handle_dispatch_tail(int id, const char* line)
{
    json_get_int(line, "count", 0);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("total", 0).num("count", 0).key("addrs").begin_array();
    });
    debug_send_list_end(true);
}

// ---- BIOS calls ----

void handle_bioscall_dump(int id, const char* line)
{
    const int tail = json_get_int(line, "tail", 0);
    BiosFilter f{json_get_int(line, "index", -1), true, 0};
    // The table is filtered only when the key is present, so "table":0 picks table 0 while a
    // request without the key matches every table.
    if (has_key(line, "table")) {
        f.any_table = false;
        f.table = static_cast<uint32_t>(json_get_u64(line, "table", kHexKeyChars, 0));
    }
    const uint64_t total = crash_trace_bioscall_seq_get();
    std::string out;
    if (!debug_reserve_or_oom(id, out, kBiosCountsStop + 1024)) return;
    // Without a positive tail the reply has the counts per function; with one it has the single
    // calls. The filter applies to both.
    if (tail < 1)
        bioscall_counts(id, total, f, out);
    else
        bioscall_entries(id, tail, total, f, out);
}

void handle_hle_dump(int id, const char* line)
{
    const int tail = json_get_int(line, "tail", 0);
    const uint64_t total = psx_hle_ring_seq();
    // Without a positive tail the reply carries just the backend's settings and the total, and the
    // ring is not read.
    if (tail <= 0) {
        debug_send_json([&](JsonWriter& w) {
            w.begin_object().num("id", id).boolean("ok", true)
                .str("backend", psx_bios_hle_backend_name(), REPLY_TEXT_LIMIT)
                .num("boot_skip", psx_bios_hle_boot_skip_enabled())
                .num("boot_turbo_active", psx_bios_hle_boot_turbo_active()).num("total", ull(total)).end_object()
                .text("\n");
        });
        return;
    }
    const int fn = json_get_int(line, "fn", -1);
    const int route = json_get_int(line, "route", -1);
    const int64_t since = read_i64(line, "since", -1);
    uint64_t start = 0;
    // Without "since" the tail sets how far back to go. With it the tail merely selects the dump,
    // and the range runs from that number to the newest entry.
    if (since < 0) {
        uint64_t n = static_cast<uint64_t>(tail);
        if (n > kHleRing) n = kHleRing;
        if (n > total) n = total;
        start = total - n;
    } else {
        start = static_cast<uint64_t>(since);
        // A start that has already left the ring moves up to the oldest number it can hold. The
        // start is part of the reply, so a polling client can see from it that entries were lost.
        if (start + kHleRing < total) start = total - kHleRing;
    }
    std::string out;
    JsonWriter jw(out);
    if (!debug_reserve_or_oom(id, out, kHleBytes)) return;
    jw.begin_object().num("id", id).boolean("ok", true).num("total", ull(total)).num("start", ull(start))
        .key("entries").begin_array();
    int truncated = 0;
    for (uint64_t seq = start; seq < total; ++seq) {
        if (out.size() > kHleStop) {
            // The flag tells the client that the list ends early; it can go on with "since" set to
            // the number after the last one it received.
            truncated = 1;
            break;
        }
        const BiosHleRingEntry* e = psx_hle_ring_entry(seq);
        // An entry that cannot be had is passed over, so the numbers in the reply may have gaps.
        if (!e) continue;
        if (fn >= 0 && e->function != static_cast<uint32_t>(fn)) continue;
        if (route >= 0 && e->kind != static_cast<uint32_t>(route)) continue;
        // Some members are named differently from their fields: "v0" carries extra, "route"
        // carries kind and "exc" carries in_exception.
        jw.begin_object().num("seq", ull(e->seq)).num("cycle", ull(e->first_cycle))
            .num("cycle_last", ull(e->last_cycle)).hex("vec", e->vector, 1).hex("fn", e->function, 2).hex("a0", e->a0)
            .hex("a1", e->a1).hex("a2", e->a2).hex("a3", e->a3).hex("ra", e->ra).hex("v0", e->extra)
            .num("repeat", e->repeat).hex("tcb", e->tcb).num("exc", static_cast<unsigned>(e->in_exception))
            .num("route", static_cast<unsigned>(e->kind)).end_object();
    }
    jw.end_array().num("truncated", truncated).end_object().text("\n");
    debug_server_send_line(out.c_str());
}

void handle_bios_info(int id, const char*)
{
    const BiosImage& b = psx_bios_image;
    // The word sum of the BIOS in memory is set against the one stored with the image description;
    // "match" is 1 when they are equal.
    const uint32_t loaded = memory_get_bios_checksum();
    std::string out;
    JsonWriter w(out);
    out.reserve(kBiosInfoBytes);
    w.begin_object().num("id", id).boolean("ok", true).str("image_id", b.image_id, REPLY_TEXT_LIMIT)
        .str("sha256", b.sha256, REPLY_TEXT_LIMIT).hex("crc32", b.crc32, 8, JSON_HEX_BARE).num("size", b.size)
        .num("bundled", static_cast<int>(b.bundled)).hex("kbless_ram_lo", b.kbless_ram_lo, 1)
        .hex("kbless_ram_hi", b.kbless_ram_hi, 1).hex("kbless_rom_off", b.kbless_rom_off, 1)
        .hex("shell_entry_phys", b.shell_entry_phys, 1).hex("deliver_event_ret", b.deliver_event_ret, 1)
        .hex("image_wordsum", b.image_wordsum, 8, JSON_HEX_BARE).hex("loaded_wordsum", loaded, 8, JSON_HEX_BARE)
        .num("match", b.image_wordsum == loaded ? 1 : 0).end_object().text("\n");
    debug_server_send_line(out.c_str());
}

void handle_kernel_bless(int id, const char*)
{
    // Zeroed first, so no member is sent uninitialised.
    KernelBlessStats s{};
    psx_kernel_bless_stats(&s);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("entries", ull(s.entries)).num("clean", ull(s.clean))
            .num("mismatch", ull(s.mismatch)).num("native_hits", ull(s.native_hits)).num("verifies", ull(s.verifies))
            .num("invalidations", ull(s.invalidations)).end_object();
    });
}

// ---- function entry and exit rings ----

void handle_fn_filter(int id, const char* line)
{
    // Both keys are read straight into the live filter, so a request can change one bound alone.
    // Tracing is turned on whichever keys are given.
    json_get_hex32(line, "lo", &s_fn_trace_filter_lo);
    json_get_hex32(line, "hi", &s_fn_trace_filter_hi);
    s_fn_trace_active = 1;
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).hex("lo", s_fn_trace_filter_lo)
            .hex("hi", s_fn_trace_filter_hi).num("active", 1).end_object().text("\n");
    });
}

// Clears only the flag. The bounds, the counters and the recorded entries stay, so the rings can
// still be dumped afterwards.
void handle_fn_disable(int id, const char*)
{
    s_fn_trace_active = 0;
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("active", 0).end_object().text("\n");
    });
}

// Counters and rings are cleared together because a dump takes its range from the counters and
// compares it with the number in each slot. The filter and the active flag keep their values.
void handle_fn_clear(int id, const char*)
{
    fn_trace_reset_counters();
    debug_ring_clear(RING_FN_ENTRY);
    debug_ring_clear(RING_FN_EXIT);
    debug_reply_ok(id);
}

// Both rings have the same number of slots, hence the same value for the two capacities.
void handle_fn_stats(int id, const char*)
{
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("entry_total", ull(s_fn_entry_seq))
            .num("exit_total", ull(s_fn_exit_seq)).num("stack_top", static_cast<int>(s_fn_stack_top))
            .num("unmatched_returns", ull(s_fn_unmatched_returns)).num("stack_overflows", ull(s_fn_stack_overflows))
            .num("tail_calls", ull(s_fn_tail_calls)).num("entry_capacity", ull(FN_RING_ENTRIES))
            .num("exit_capacity", ull(FN_RING_ENTRIES)).hex("filter_lo", s_fn_trace_filter_lo)
            .hex("filter_hi", s_fn_trace_filter_hi).num("active", s_fn_trace_active)
            .num("direct_seen", ull(s_fn_direct_seen)).num("direct_no_cpu", ull(s_fn_direct_no_cpu))
            .num("direct_filtered", ull(s_fn_direct_filtered)).end_object().text("\n");
    });
}

void handle_fn_entry_dump(int id, const char* line)
{
    const FnEntryRecord* ring = debug_fn_entry_ring();
    if (!ring) return debug_reply_error(id, "not initialized");
    const FnWindow w = fn_window(line, s_fn_entry_seq);
    // Room for count entries of the largest expected size, plus the head: 10 entries give 10 * 640
    // + 256 = 6656 bytes.
    const size_t budget = static_cast<size_t>(w.count) * kFnEntryBytes + kFnHeadBytes;
    std::string out;
    JsonWriter jw(out);
    if (!debug_reserve_or_oom(id, out, budget)) return;
    fn_window_head(out, id, w);
    int emitted = 0;
    // The size test asks for room for a whole entry before it is appended, so a dump that reaches
    // the budget ends between entries.
    for (uint64_t seq = w.lo; seq < w.hi && emitted < w.count && out.size() + kFnEntryBytes <= budget; ++seq) {
        const FnEntryRecord r = ring[seq % FN_RING_ENTRIES];
        // Drops slots that hold another record and functions outside the address range. Neither
        // counts as emitted.
        if (r.seq != seq || r.func < w.addr_lo || r.func >= w.addr_hi) continue;
        append_fn_entry(out, r, true);
        ++emitted;
    }
    jw.end_array().num("emitted", emitted).end_object();
    debug_server_send_line(out.c_str());
}

// Works as the entry dump does, on the exit ring and its own total. Each record carries entry_seq,
// by which a client can join it to the call in the entry ring.
void handle_fn_exit_dump(int id, const char* line)
{
    const FnExitRecord* ring = debug_fn_exit_ring();
    if (!ring) return debug_reply_error(id, "not initialized");
    const FnWindow w = fn_window(line, s_fn_exit_seq);
    const size_t budget = static_cast<size_t>(w.count) * kFnExitBytes + kFnHeadBytes;
    std::string out;
    JsonWriter jw(out);
    if (!debug_reserve_or_oom(id, out, budget)) return;
    fn_window_head(out, id, w);
    int emitted = 0;
    for (uint64_t seq = w.lo; seq < w.hi && emitted < w.count && out.size() + kFnExitBytes <= budget; ++seq) {
        const FnExitRecord r = ring[seq % FN_RING_ENTRIES];
        if (r.seq != seq || r.func < w.addr_lo || r.func >= w.addr_hi) continue;
        jw.begin_object().num("seq", ull(r.seq)).num("entry_seq", ull(r.entry_seq)).hex("func", r.func)
            .hex("v0", r.v0).hex("v1", r.v1).num("depth", r.depth).num("frame", r.frame).end_object();
        ++emitted;
    }
    jw.end_array().num("emitted", emitted).end_object();
    debug_server_send_line(out.c_str());
}

// Shows the newest entries without an address filter or a sequence window, for a quick look.
void handle_fn_entry_tail(int id, const char* line)
{
    const FnEntryRecord* ring = debug_fn_entry_ring();
    if (!ring) return debug_reply_error(id, "not initialized");
    const int count = clamp_int(json_get_int(line, "count", kFnTailDefault), 1, kFnTailMax);
    const uint64_t total = s_fn_entry_seq;
    const uint64_t oldest = total > FN_RING_ENTRIES ? total - FN_RING_ENTRIES : 0;
    const uint64_t want = static_cast<uint64_t>(count);
    // Testing total > want first keeps total - want from wrapping below zero. With 1000 records
    // and a count of 64 the walk starts at 936, or at oldest if that is later.
    const uint64_t from = total > want && total - want > oldest ? total - want : oldest;
    // The count is at least 1, so this cannot go below zero: one entry gives a stop at 256 bytes.
    // The reservation is 512 bytes larger, room for one more entry past the mark.
    const size_t stop = static_cast<size_t>(count) * kFnTailEntryBytes - kFnHeadBytes;
    std::string out;
    JsonWriter w(out);
    if (!debug_reserve_or_oom(id, out, static_cast<size_t>(count) * kFnTailEntryBytes + kFnHeadBytes)) return;
    w.begin_object().num("id", id).boolean("ok", true).num("total", ull(total)).key("entries").begin_array();
    int emitted = 0;
    for (uint64_t seq = from; seq < total && out.size() < stop; ++seq) {
        const FnEntryRecord r = ring[seq % FN_RING_ENTRIES];
        if (r.seq != seq) continue;
        append_fn_entry(out, r, false);
        ++emitted;
    }
    w.end_array().num("emitted", emitted).end_object();
    debug_server_send_line(out.c_str());
}
