// Debug commands for the store traces and call focus, the MMIO, s-register and probe
// traces, the thread, restore, interrupt-context and stack rings, and the freeze check.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <string>

#include "core/core.h"
#include "core/escape_points.h"
#include "core/guest.h"
#include "devices/devices.h"
#include "diagnostics/debug_commands.h"
#include "diagnostics/debug_server_internal.h"

namespace {

constexpr size_t kKeyText = 32; // hex-text and number-text keys: at most 31 characters
// Limits what BoundedText reserves up front to 4 MiB, not the reply itself: a text with a larger
// capacity starts with this much and grows as entries arrive.
constexpr size_t kReserveMax = 4194304;
// Ceiling for one MMIO reply, 128 MiB. At 512 bytes an entry it is reached at a count of 262144,
// since 262144 * 512 = 134217728.
constexpr size_t kMmioTextMax = 134217728;
constexpr int kFrameNoBound = -1;

uint64_t min_u64(uint64_t a, uint64_t b)
{
    return a < b ? a : b;
}

// ---- request keys ----

uint32_t hex_key_or(const char* line, const char* key, uint32_t fallback)
{
    // The lookup's result is ignored: v already holds the fallback, so a lookup that leaves v
    // unwritten returns it.
    uint32_t v = fallback;
    json_get_hex32(line, key, &v);
    return v;
}

// A number-text key with automatic base; false when absent.
bool num_key(const char* line, const char* key, uint64_t* out)
{
    // Base 0 lets strtoull choose from the prefix: "0x10" gives 16, "010" gives 8 and "10" gives
    // 10. Text without digits gives 0 and still counts as present. When the key is absent *out
    // stays untouched, which callers rely on to preload a default.
    char text[kKeyText];
    if (!json_get_str(line, key, text, sizeof text)) return false;
    *out = std::strtoull(text, nullptr, 0);
    return true;
}

uint32_t num_key_u32_or(const char* line, const char* key, uint32_t fallback)
{
    // An absent key leaves v at the fallback. A given value is cut to its low 32 bits, so
    // 0x100000005 becomes 5.
    uint64_t v = fallback;
    num_key(line, key, &v);
    return static_cast<uint32_t>(v);
}

// "addr_lo" <= addr < "addr_hi", both reduced to 29 bits when given.
struct AddrFilter {
    // The upper bound is exclusive: lo 0x1000 with hi 0x1004 passes 0x1000 to 0x1003. The defaults
    // let through everything below 0xFFFFFFFF.
    uint32_t lo = 0;
    uint32_t hi = 0xFFFFFFFFu;
    bool pass(uint32_t addr) const { return addr >= lo && addr < hi; }
};

AddrFilter addr_filter(const char* line)
{
    AddrFilter f;
    // A given bound loses its top three bits, so 0x80010000 and 0xA0010000 both become 0x00010000.
    // The default hi stays unmasked. pass() compares the record's address as stored, without
    // reducing it.
    if (json_get_hex32(line, "addr_lo", &f.lo)) f.lo &= psx::PHYS_MASK;
    if (json_get_hex32(line, "addr_hi", &f.hi)) f.hi &= psx::PHYS_MASK;
    return f;
}

// "frame_lo"/"frame_hi" as signed integers; -1 is no bound.
struct SignedFrameFilter {
    // Both ends are inclusive, unlike AddrFilter: 10 to 12 passes frames 10, 11 and 12. A bound
    // equal to kFrameNoBound is not tested, so a one-sided range works.
    int lo, hi;
    bool pass(int32_t frame) const
    {
        return (lo == kFrameNoBound || frame >= lo) && (hi == kFrameNoBound || frame <= hi);
    }
};

SignedFrameFilter signed_frame_filter(const char* line)
{
    return {json_get_int(line, "frame_lo", kFrameNoBound), json_get_int(line, "frame_hi", kFrameNoBound)};
}

// The "lo"/"hi" pair of the range commands, reduced to 29 bits; false with the error answered.
bool range_keys(int id, const char* line, TraceRange* out)
{
    // *out is written after both keys were found, so a failed call leaves the caller's range as it
    // was. On false the error reply has already gone out, and the caller must return without
    // sending another.
    uint32_t lo = 0;
    uint32_t hi = 0;
    if (!json_get_hex32(line, "lo", &lo)) {
        debug_reply_error(id, "missing lo");
        return false;
    }
    if (!json_get_hex32(line, "hi", &hi)) {
        debug_reply_error(id, "missing hi");
        return false;
    }
    *out = {lo & psx::PHYS_MASK, hi & psx::PHYS_MASK};
    return true;
}

// ---- reply text ----

// A reply of fixed capacity: an entry goes in only while it leaves room for the closing
// text, so the capacity is never passed.
class BoundedText {
public:
    // False when the text buffer cannot be had.
    bool init(size_t capacity)
    {
        // The limit that entry() enforces. It is separate from the string's own allocation, which
        // init() may start smaller.
        cap_ = capacity;
        try {
            text_.reserve(std::min(capacity, kReserveMax));
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
    size_t size() const { return text_.size(); }
    // Direct access for the header and the closing text. What is written this way is not checked
    // against cap_, so room for the closing text has to be kept through the closing argument of
    // entry().
    std::string& text() { return text_; }
    // False (nothing added) when the entry, its comma and closing bytes would not fit.
    bool entry(const std::string& e, size_t closing)
    {
        // The entry goes in whole or not at all, so the JSON stays well formed when space runs
        // out. With cap_ 768, 600 bytes held, a comma, a 110-byte entry and 64 closing bytes the
        // sum is 775, so the entry is refused. Callers take false as the end of their walk.
        JsonWriter w(text_);
        if (text_.size() + (w.after_value() ? 1 : 0) + e.size() + closing > cap_) return false;
        w.raw(e.data(), e.size());
        return true;
    }
    void send() { debug_server_send_line(text_.c_str()); }

private:
    std::string text_;
    size_t cap_ = 0;
};

// Room for an array end, the emitted count and the object end. The longest such tail here is the
// thread trace's, which adds oldest_seq: with a 20-digit number it takes about 51 bytes in compact
// JSON.
constexpr size_t kClosingRoom = 64;

// Sends the error itself, so a caller must return right after it. The handlers cast the result to
// void to do both in one return statement.
bool oom(int id)
{
    debug_reply_error(id, "oom");
    return false;
}

// Word fields of a record, in record order, with their reply type.
enum WordType : char { HEX8 = 'x', U32 = 'u', I32 = 'i' };
// A table of these gives names to consecutive 32-bit words of a record. The order of the table has
// to equal the order of the record's members; the type affects the printed form and not which word
// is read.
struct WordKey {
    const char* key;
    WordType type;
};

// Reads n words in a row, starting at the member whose address the caller passes. A member added,
// removed or moved in the record without the same change in its table puts wrong names on the
// words after it.
void put_words(std::string& out, const uint32_t* words, const WordKey* keys, size_t n)
{
    JsonWriter w(out);
    for (size_t i = 0; i < n; ++i) {
        switch (keys[i].type) {
        case HEX8:
            w.hex(keys[i].key, words[i]);
            break;
        case U32:
            w.num(keys[i].key, words[i]);
            break;
        case I32:
            // The word is reinterpreted as signed, so 0xFFFFFFFF prints as -1.
            w.num(keys[i].key, static_cast<int32_t>(words[i]));
            break;
        }
    }
}

// Leaves the object open: the caller adds its fields and must call end_object(). A second writer
// on the same string continues the half-built text, which is why callers can make their own writer
// before this call.
void put_seq(std::string& out, uint64_t seq)
{
    JsonWriter w(out);
    w.begin_object().num("seq", seq);
}

// ---- ring windows ----

// The slots of a ring with a head, oldest first or, with newest, newest first.
struct HeadWalk {
    // These four values are a snapshot taken when the walk is made. head is the slot the next
    // record will go to, so the newest record sits just before it and, once the ring has wrapped,
    // the oldest sits in it.
    uint32_t cap;
    uint32_t head;
    uint64_t total;
    bool newest;
    // Before the first wrap there are total records, afterwards cap. Callers keep i below this
    // value, so slot() is not asked for one that was not filled.
    uint32_t available() const { return static_cast<uint32_t>(min_u64(total, cap)); }
    uint32_t slot(uint32_t i) const
    {
        // Steps back from head. With cap 8 and head 3, i = 0 gives slot 2, i = 2 gives slot 0 and
        // i = 3 wraps to slot 7. Adding cap before subtracting keeps the value from going below
        // zero, and the 64-bit sum cannot overflow.
        if (newest) return static_cast<uint32_t>((uint64_t{head} + cap - 1 - i % cap) % cap);
        // Until the ring has filled once the oldest record is in slot 0; after that it is the one
        // about to be overwritten. With cap 8, total 11 and head 3 the walk starts at slot 3 and
        // ends at slot 2.
        const uint64_t start = total < cap ? 0 : head;
        return static_cast<uint32_t>((start + i) % cap);
    }
};

// Sequence number of the oldest record still held: 11 records in a ring of 8 leave numbers 3 to
// 10, so 3.
uint64_t oldest_of(uint64_t total, uint64_t cap)
{
    return total >= cap ? total - cap : 0;
}

// An empty ring gives 0, the same as a ring holding one record. The reader tells the two apart by
// total.
uint64_t newest_of(uint64_t total)
{
    return total ? total - 1 : 0;
}

// A null tail_key leaves the extra field out, as the rings without a range list do. The oldest and
// newest numbers are derived from total alone, without looking at the ring.
void reply_ring_stats(int id, uint64_t total, uint32_t cap, const char* tail_key, int tail)
{
    std::string out;
    JsonWriter w(out);
    w.begin_object().num("id", id).boolean("ok", true).num("total", total)
        .num("capacity", static_cast<int>(cap)).num("oldest_seq", oldest_of(total, cap))
        .num("newest_seq", newest_of(total));
    if (tail_key) w.num(tail_key, tail);
    w.end_object();
    debug_server_send_line(out.c_str());
}

// ---- write trace entries ----

constexpr WordKey kWtraceKeys[] = {
    {"addr", HEX8}, {"old", HEX8}, {"new", HEX8}, {"ra", HEX8}, {"func", HEX8}, {"pc", HEX8},
    {"cpu_pc", HEX8}, {"sp", HEX8}, {"v0", HEX8}, {"v1", HEX8}, {"a0", HEX8}, {"a1", HEX8},
    {"a2", HEX8}, {"a3", HEX8}, {"t0", HEX8}, {"t1", HEX8}, {"s0", HEX8}, {"s1", HEX8},
    {"s2", HEX8}, {"s3", HEX8}, {"s4", HEX8}, {"s5", HEX8},
};
constexpr size_t kBootWords = 16; // the boot log's entries end at t1

// The boot log and the write trace share the record type. Since words cuts the key table short, a
// caller picks a prefix of the fields and cannot leave out one in the middle.
std::string wtrace_entry(const WriteTraceRecord& r, size_t words, bool with_dma)
{
    std::string e;
    JsonWriter jw(e);
    put_seq(e, r.seq);
    put_words(e, &r.addr, kWtraceKeys, words);
    // Printed as unsigned, while the write-trace dump compares the same member as signed. A frame
    // of -1 therefore appears as 4294967295.
    jw.num("frame", static_cast<uint32_t>(r.frame)).num("w", r.w);
    if (with_dma) jw.num("dma_ch", r.dma_ch);
    jw.end_object();
    return e;
}

// Follows the record from addr onward. The w field lies outside the table and is added by the dump
// after these words.
constexpr WordKey kTransKeys[] = {
    {"addr", HEX8}, {"old", HEX8}, {"new", HEX8}, {"pc", HEX8}, {"func", HEX8}, {"ra", HEX8}, {"sp", HEX8},
    {"s0", HEX8}, {"s1", HEX8}, {"s2", HEX8}, {"s3", HEX8}, {"stk20", HEX8}, {"stk40", HEX8}, {"frame", U32},
};

// Follows the record from func onward; frame sits between pc and sp here and not at the end as in
// the other tables.
constexpr WordKey kCallFocusKeys[] = {
    {"func", HEX8},    {"ra", HEX8},      {"pc", HEX8},    {"frame", U32},  {"sp", HEX8},    {"v0", HEX8},
    {"v1", HEX8},      {"a0", HEX8},      {"a1", HEX8},    {"a2", HEX8},    {"a3", HEX8},    {"t0", HEX8},
    {"t1", HEX8},      {"s0", HEX8},      {"s1", HEX8},    {"s2", HEX8},    {"s3", HEX8},    {"stk10", HEX8},
    {"stk14", HEX8},   {"stk18", HEX8},   {"stk20", HEX8}, {"stk40", HEX8}, {"obj", HEX8},   {"obj10", HEX8},
    {"obj14", HEX8},   {"obj18", HEX8},   {"obj30", HEX8}, {"obj30_0", U32}, {"obj30_1", U32}, {"obj34", U32},
    {"obj35", U32},    {"obj36", U32},    {"obj37", U32},  {"obj38", U32},  {"obj3c", HEX8}, {"obj40", HEX8},
    {"obj44", U32},    {"obj45", U32},    {"obj46", U32},  {"obj49", U32},  {"obj4a", U32},  {"obj50", U32},
    {"obje0", U32},    {"obje3", U32},    {"obje4", U32},  {"obje5", U32},  {"obje6", U32},  {"obje8", U32},
    {"obje9", U32},    {"objea", U32},
};
// Catches a table whose length differs from the record's word count. It does not check the order
// of the keys, which has to be kept by hand.
static_assert(std::size(kCallFocusKeys) == CALL_FOCUS_WORDS);

constexpr WordKey kMmioKeys[] = {
    {"addr", HEX8}, {"val", HEX8}, {"func", HEX8}, {"pc", HEX8}, {"cpu_pc", HEX8}, {"ra", HEX8},
    {"sp", HEX8},   {"a0", HEX8},  {"a1", HEX8},   {"a2", HEX8}, {"a3", HEX8},     {"sr", HEX8},
    {"epc", HEX8},  {"i_stat", HEX8}, {"i_mask", HEX8}, {"frame", U32},
};

constexpr WordKey kSregKeys[] = {
    {"tcb", HEX8},      {"func", HEX8},       {"ra", HEX8},        {"sp", HEX8},        {"s0", HEX8},
    {"s1", HEX8},       {"s2", HEX8},         {"s3", HEX8},        {"s4", HEX8},        {"s5", HEX8},
    {"s6", HEX8},       {"s7", HEX8},         {"prev_s0", HEX8},   {"prev_s1", HEX8},   {"prev_s2", HEX8},
    {"prev_s3", HEX8},  {"a0", HEX8},         {"a1", HEX8},        {"a2", HEX8},        {"a3", HEX8},
    {"stk10", HEX8},    {"stk14", HEX8},      {"stk18", HEX8},     {"stk1c", HEX8},     {"stk20", HEX8},
    {"stk28", HEX8},    {"stk40", HEX8},      {"task_ptr", HEX8},  {"task_state", HEX8}, {"task_mode", HEX8},
    {"task_submode", HEX8}, {"frame", U32},
};
// As with the call focus table, this ties the length and not the order, so two swapped keys would
// still compile.
static_assert(std::size(kSregKeys) == SREG_TRACE_WORDS);

constexpr WordKey kProbeKeys[] = {
    {"pc", HEX8}, {"func", HEX8}, {"store_pc", HEX8}, {"byte_seq", U32}, {"ra", HEX8},    {"sp", HEX8},
    {"v0", HEX8}, {"v1", HEX8},   {"a0", HEX8},       {"a1", HEX8},      {"a2", HEX8},    {"a3", HEX8},
    {"sr", HEX8}, {"epc", HEX8},  {"istat", HEX8},    {"imask", HEX8},   {"frame", U32},
};

// Starts at jmp, so kind and in_exc are not covered; restore_entry writes the first before these
// words and the second after them.
constexpr WordKey kRestoreKeys[] = {
    {"jmp", U32}, {"target", HEX8}, {"cpu_pc", HEX8}, {"func", HEX8}, {"store_pc", HEX8}, {"byte_seq", U32},
    {"ra", HEX8}, {"sp", HEX8},     {"v0", HEX8},     {"v1", HEX8},   {"a0", HEX8},       {"a1", HEX8},
    {"a2", HEX8}, {"a3", HEX8},     {"s0", HEX8},     {"s1", HEX8},   {"sr", HEX8},       {"epc", HEX8},
    {"istat", HEX8}, {"imask", HEX8}, {"frame", U32},
};

// The kind goes out both as its number and as the name looked up for it, so a reader can filter on
// one and show the other.
std::string restore_entry(const RestoreTraceRecord& r)
{
    std::string e;
    JsonWriter w(e);
    put_seq(e, r.seq);
    w.num("kind", r.kind).str("name", restore_kind_name(r.kind));
    put_words(e, &r.jmp, kRestoreKeys, std::size(kRestoreKeys));
    w.num("in_exc", r.in_exc).end_object();
    return e;
}

// ---- head-ring dumps (write trace, all-stores ring, MMIO traces) ----

// Walks a ring with a head and adds the entries that pass; returns the count emitted.
template <class Record, class Pass, class Format>
uint32_t walk_head_ring(BoundedText& t, const Record* ring, const HeadWalk& walk, uint32_t count, size_t guard,
                        Pass pass, Format format)
{
    // count limits the entries emitted, not the slots visited. With a narrow filter the walk may
    // therefore go through the whole ring.
    uint32_t emitted = 0;
    const uint32_t available = walk.available();
    for (uint32_t i = 0; i < available && emitted < count; ++i) {
        // Ends the walk before formatting once the text has reached the guard. The check in
        // entry() is still needed, because an entry begun just below the guard can be longer than
        // what is left.
        if (t.size() >= guard) break;
        const Record& r = ring[walk.slot(i)];
        if (!pass(r)) continue;
        // An entry that does not fit ends the walk instead of being skipped, so the reply has no
        // silent gap among the matching records.
        if (!t.entry(format(r), kClosingRoom)) break;
        ++emitted;
    }
    return emitted;
}

// Last step of a counted dump. It appends without a capacity check and relies on kClosingRoom
// having been held back for each entry before it.
void finish_counted(BoundedText& t, uint32_t emitted)
{
    JsonWriter(t.text()).end_array().num("emitted", emitted).end_object();
    t.send();
}

// ---- write-trace ranges ----

void reply_range(int id, int slot, const TraceRange& r)
{
    // A negative slot means the command has no slot to report, as with the one that replaces the
    // whole list. The reply shows the reduced bounds and not the text that was sent.
    if (slot < 0)
        debug_send_json([&](JsonWriter& w) {
            w.begin_object().num("id", id).boolean("ok", true).hex("lo", r.lo).hex("hi", r.hi).end_object();
        });
    else
        debug_send_json([&](JsonWriter& w) {
            w.begin_object().num("id", id).boolean("ok", true).num("slot", slot).hex("lo", r.lo).hex("hi", r.hi)
                .end_object();
        });
}

// ---- MMIO dumps ----

void mmio_dump(int id, const char* line, const MmioTraceRecord* ring, uint64_t total, uint32_t head,
               const char* absent)
{
    // Both MMIO rings come through here; absent is the error text that names the one that has no
    // buffer.
    if (!ring) return debug_reply_error(id, absent);
    // One exact address, compared as given. Unlike the addr_lo and addr_hi bounds of the store
    // dumps it is not reduced to 29 bits, so it must match the form held in the records.
    uint32_t addr = 0;
    const bool by_addr = json_get_hex32(line, "addr", &addr);
    const SignedFrameFilter frames = signed_frame_filter(line);
    const uint32_t count = static_cast<uint32_t>(clamp_int(json_get_int(line, "count", 65536), 1, MMIO_TRACE_SIZE));
    const HeadWalk walk{MMIO_TRACE_SIZE, head, total, json_get_int(line, "newest", 0) != 0};
    // The default count of 65536 gives 65536 * 512 + 256 = 33554688 bytes. Above the ceiling the
    // text is limited to kMmioTextMax, and the reply may then end before count entries are in.
    const size_t size = std::min<size_t>(size_t{count} * 512 + 256, kMmioTextMax);
    BoundedText t;
    if (!t.init(size)) return (void)oom(id);
    JsonWriter(t.text()).begin_object().num("id", id).boolean("ok", true).num("total", total)
        .num("available", walk.available()).key("entries").begin_array();
    // Passing size - 256 as the guard makes the walk stop while the extra 256 bytes are still
    // free, also when size was cut to the ceiling.
    const uint32_t emitted = walk_head_ring(
        t, ring, walk, count, size - 256,
        [&](const MmioTraceRecord& r) { return (!by_addr || r.addr == addr) && frames.pass(r.frame); },
        [](const MmioTraceRecord& r) {
            std::string e;
            JsonWriter jw(e);
            put_seq(e, r.seq);
            put_words(e, &r.addr, kMmioKeys, std::size(kMmioKeys));
            jw.num("w", r.w).end_object();
            return e;
        });
    finish_counted(t, emitted);
}

// ---- s-register ring ----

bool sreg_intact(uint64_t seq, SregTraceRecord* out)
{
    // Without a buffer every lookup fails, so the callers need no null check of their own.
    const SregTraceRecord* ring = s_sreg_trace.get();
    if (!ring) return false;
    const SregTraceRecord& r = ring[seq % SREG_TRACE_SIZE];
    // Numbers that lie a multiple of the ring size apart share a slot. Comparing the stored number
    // tells whether the slot still holds the record asked for; *out is written when it does.
    if (r.seq != seq) return false;
    *out = r;
    return true;
}

// A shorter form than the dump's, because the find command budgets 640 bytes an entry where the
// dump budgets 1024.
std::string sreg_find_entry(const SregTraceRecord& r)
{
    std::string e;
    JsonWriter jw(e);
    put_seq(e, r.seq);
    jw.num("frame", r.frame);
    // The chosen members are not consecutive in the record, so each key is paired with its value
    // here and put_words() is not used.
    const struct {
        const char* key;
        uint32_t value;
    } words[] = {
        {"tcb", r.tcb},         {"func", r.func},       {"ra", r.ra},         {"sp", r.sp},
        {"s0", r.s0},           {"s1", r.s1},           {"s2", r.s2},         {"s3", r.s3},
        {"prev_s0", r.prev_s0}, {"prev_s1", r.prev_s1}, {"stk10", r.stk10},   {"stk14", r.stk14},
        {"stk18", r.stk18},     {"stk1c", r.stk1c},     {"stk20", r.stk20},   {"stk40", r.stk40},
        {"task_state", r.task_state}, {"task_mode", r.task_mode},
    };
    for (const auto& w : words) jw.hex(w.key, w.value);
    jw.num("reason", r.reason).end_object();
    return e;
}

// Guest routines at which a thread gives up the CPU.
constexpr uint32_t kYieldFuncs[] = {0x800223E0, 0x800171D4, 0x8005B40C};

// An exact match on the function address. The find command uses it to keep to records taken in
// these routines.
bool is_yield_func(uint32_t func)
{
    return std::find(std::begin(kYieldFuncs), std::end(kYieldFuncs), func) != std::end(kYieldFuncs);
}

// ---- thread trace ----

struct ThreadFilter {
    // Tells the handler two things: whether pass() has to run, and whether the walk must begin at
    // the oldest record instead of at the last few.
    bool filtered = false;
    uint32_t frame_lo = 0, frame_hi = 0xFFFFFFFFu;
    // Separate flags, so that 0 can be asked for as a value: a kind of 0 given in the request is a
    // real criterion, and an absent kind is none.
    bool has_kind = false, has_current = false, has_target = false, has_tcb = false;
    uint32_t kind = 0, current = 0, target = 0, tcb = 0;
    bool pass(const ThreadTraceRecord& r) const
    {
        // Both frame bounds are inclusive, and a record has to meet each criterion given.
        if (r.frame < frame_lo || r.frame > frame_hi) return false;
        if (has_kind && r.kind != kind) return false;
        if (has_current && r.current_tcb != current) return false;
        if (has_target && r.target_tcb != target) return false;
        // Matches either side of the record, so one tcb value finds the records in which that
        // thread is the current one as well as those in which it is the target.
        return !has_tcb || tcb == r.current_tcb || tcb == r.target_tcb;
    }
};

ThreadFilter thread_filter(const char* line)
{
    ThreadFilter f;
    // Shared scratch value. It is copied to a field when num_key() has just filled it, so what an
    // earlier key left behind is not used.
    uint64_t v = 0;
    if (num_key(line, "frame_lo", &v)) f.frame_lo = static_cast<uint32_t>(v);
    if (num_key(line, "frame_hi", &v)) f.frame_hi = static_cast<uint32_t>(v);
    // The assignment inside the condition records that the key was present and guards the copy in
    // one step. The lines below do the same.
    if ((f.has_kind = num_key(line, "kind", &v))) f.kind = static_cast<uint32_t>(v);
    if ((f.has_current = num_key(line, "current_tcb", &v))) f.current = static_cast<uint32_t>(v);
    if ((f.has_target = num_key(line, "target_tcb", &v))) f.target = static_cast<uint32_t>(v);
    if ((f.has_tcb = num_key(line, "tcb", &v))) f.tcb = static_cast<uint32_t>(v);
    // Frame bounds count by value and not by presence: sending frame_lo 0 by itself changes
    // nothing, so it does not turn the filter on.
    f.filtered = f.has_kind || f.has_current || f.has_target || f.has_tcb || f.frame_lo != 0 ||
                 f.frame_hi != 0xFFFFFFFFu;
    return f;
}

} // namespace

// ---- write-trace ranges ----

void handle_wtrace_range(int id, const char* line)
{
    // Replaces the whole list with one range: slot 0 is overwritten and the count set to 1, so
    // ranges armed in higher slots are dropped.
    TraceRange r{};
    if (!range_keys(id, line, &r)) return;
    s_wtrace_ranges[0] = r;
    // Equal bounds turn the trace ranges off. The comparison is made after the reduction to 29
    // bits, so 0x80010000 with 0xA0010000 counts as equal too.
    s_wtrace_range_count = r.lo != r.hi ? 1 : 0;
    reply_range(id, -1, r);
}

void handle_wtrace_arm(int id, const char* line)
{
    // Tested before the keys are read, so with a full list the reply is this error even when lo or
    // hi is missing.
    if (s_wtrace_range_count >= WTRACE_RANGE_SLOTS) return debug_reply_error(id, "max ranges reached");
    TraceRange r{};
    if (!range_keys(id, line, &r)) return;
    // The current count is the next free slot. The range is stored before the count is raised, so
    // the count covers filled slots: with two armed, the new one gets slot 2 and the count becomes
    // 3.
    const int slot = s_wtrace_range_count;
    s_wtrace_ranges[slot] = r;
    s_wtrace_range_count = slot + 1;
    reply_range(id, slot, r);
}

void handle_wtrace_disarm(int id, const char* line)
{
    // A missing key reads as -1 and is refused together with slots at or past the count.
    const int slot = json_get_int(line, "slot", -1);
    if (slot < 0 || slot >= s_wtrace_range_count) return debug_reply_error(id, "invalid slot");
    // Closes the gap so the armed ranges stay contiguous. Removing slot 1 of 4 moves 4 - 1 - 1 = 2
    // entries, and the former slots 2 and 3 become 1 and 2; a client has to drop slot numbers it
    // remembered. Source and destination overlap, hence memmove. Removing the last slot moves
    // nothing.
    std::memmove(&s_wtrace_ranges[slot], &s_wtrace_ranges[slot + 1],
                 sizeof(TraceRange) * static_cast<size_t>(s_wtrace_range_count - slot - 1));
    --s_wtrace_range_count;
    debug_reply_ok(id);
}

void handle_wtrace_disarm_all(int id, const char*)
{
    // Zeroing the count is enough, because readers here go by the count; the old bounds stay in
    // the array until they are overwritten.
    s_wtrace_range_count = 0;
    debug_reply_ok(id);
}

void handle_wtrace_ranges(int id, const char*)
{
    std::string out;
    JsonWriter w(out);
    // The text is sent after it was built in full, so running out of memory yields one error reply
    // instead of a half-sent list.
    try {
        w.begin_object().num("id", id).boolean("ok", true).num("count", s_wtrace_range_count).key("ranges")
            .begin_array();
        for (int i = 0; i < s_wtrace_range_count; ++i)
            w.begin_object().num("slot", i).hex("lo", s_wtrace_ranges[i].lo).hex("hi", s_wtrace_ranges[i].hi)
                .end_object();
        w.end_array().end_object();
    } catch (const std::bad_alloc&) {
        return debug_reply_error(id, "oom");
    }
    debug_server_send_line(out.c_str());
}

// ---- write trace ----

void handle_wtrace_stats(int id, const char*)
{
    reply_ring_stats(id, s_wtrace_seq, WTRACE_SIZE, "ranges", s_wtrace_range_count);
}

void handle_wtrace_reset(int id, const char*)
{
    // Sequence and head have to go back together. With the sequence at 0 and an old head, an
    // oldest-first walk would start at slot 0 while new records went elsewhere.
    s_wtrace_seq = 0;
    s_wtrace_head = 0;
    debug_ring_clear(RING_WTRACE);
    debug_reply_ok(id);
}

void handle_wtrace_dump(int id, const char* line)
{
    const WriteTraceRecord* ring = debug_wtrace();
    if (!ring) return debug_reply_error(id, "trace not initialized");
    const AddrFilter addrs = addr_filter(line);
    const SignedFrameFilter frames = signed_frame_filter(line);
    // At most 2048 entries. The filters run over the whole ring, so matches further back are still
    // reached while the count has room.
    const uint32_t count = static_cast<uint32_t>(clamp_int(json_get_int(line, "count", 256), 1, 2048));
    const HeadWalk walk{WTRACE_SIZE, s_wtrace_head, s_wtrace_seq, json_get_int(line, "newest", 0) != 0};
    BoundedText t;
    // 512 bytes are planned for an entry and 256 for the rest. The guard passed to the walk is
    // this capacity without the 256.
    if (!t.init(size_t{count} * 512 + 256)) return (void)oom(id);
    JsonWriter(t.text()).begin_object().num("id", id).boolean("ok", true).num("total", walk.total)
        .num("available", walk.available()).key("entries").begin_array();
    const uint32_t emitted = walk_head_ring(
        t, ring, walk, count, size_t{count} * 512,
        [&](const WriteTraceRecord& r) { return addrs.pass(r.addr) && frames.pass(r.frame); },
        [](const WriteTraceRecord& r) { return wtrace_entry(r, std::size(kWtraceKeys), true); });
    finish_counted(t, emitted);
}

// ---- boot write log ----

void handle_wtrace_boot_stats(int id, const char*)
{
    // Stores seen and stores kept are separate counts. newest_seq is worked out from the total, so
    // once the log is full it may lie past the last entry that can be dumped.
    const uint64_t total = s_wtrace_boot_total;
    const uint32_t stored = s_wtrace_boot_count;
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("total", total).num("stored", stored)
            .num("capacity", static_cast<int>(WTRACE_BOOT_SIZE)).num("newest_seq", newest_of(total))
            .num("ranges", s_wtrace_boot_range_count).boolean("full", stored >= WTRACE_BOOT_SIZE)
            .end_object();
    });
}

void handle_wtrace_boot_reset(int id, const char*)
{
    // Unlike the rings this log has no head to reset: entries fill it from index 0, and the stored
    // count marks its end.
    s_wtrace_boot_total = 0;
    s_wtrace_boot_count = 0;
    debug_ring_clear(RING_WTRACE_BOOT);
    debug_reply_ok(id);
}

void handle_wtrace_boot_dump(int id, const char* line)
{
    const WriteTraceRecord* log = debug_wtrace_boot();
    if (!log) return debug_reply_error(id, "boot trace not initialized");
    const AddrFilter addrs = addr_filter(line);
    const uint32_t count = static_cast<uint32_t>(clamp_int(json_get_int(line, "count", 256), 1, 1024));
    const bool newest = json_get_int(line, "newest", 0) != 0;
    // Keeps the index inside the array should the counter stand above the capacity.
    const uint32_t stored = std::min(s_wtrace_boot_count, WTRACE_BOOT_SIZE);
    BoundedText t;
    if (!t.init(size_t{count} * 512 + 256)) return (void)oom(id);
    JsonWriter(t.text()).begin_object().num("id", id).boolean("ok", true).num("total", s_wtrace_boot_total)
        .num("stored", stored).key("entries").begin_array();
    uint32_t emitted = 0;
    for (uint32_t i = 0; i < stored && emitted < count; ++i) {
        if (t.size() >= size_t{count} * 512) break;
        // The log does not wrap, so no modulo is needed: with 10 stored, newest-first visits
        // indexes 9 down to 0.
        const WriteTraceRecord& r = log[newest ? stored - 1 - i : i];
        if (!addrs.pass(r.addr)) continue;
        if (!t.entry(wtrace_entry(r, kBootWords, false), kClosingRoom)) break;
        ++emitted;
    }
    finish_counted(t, emitted);
}

namespace {

// What is gathered for one address while the boot log is read once from start to end. The handler
// allocates a table of these filled with zeros, and the code depends on that for the counters and
// flags.
struct BootAddressSummary {
    bool used;
    uint32_t addr;
    uint64_t writes, first_seq, last_seq;
    uint32_t first_new, last_new, first_pc, last_pc, first_ra, last_ra, first_func, last_func;
    uint32_t first_frame, last_frame, first_w, last_w, nonzero_writes, min_new, max_new, or_new;
    // Set when the whole stored value equals 0xFF or 0xFFFF; a wider value that merely contains
    // such bytes does not set them.
    bool has_ff, has_ffff;
    // This and the three fields after it have meaning when nonzero_writes is above 0; the reply
    // leaves them out otherwise.
    uint64_t first_nonzero_seq;
    uint32_t first_nonzero_new, first_nonzero_pc, first_nonzero_frame;
    // Counts the first value and each later change. The array keeps the first eight, so the count
    // can be larger than the list: values 1, 1, 2, 1 give the list 1, 2, 1 and a count of 3.
    uint32_t transition_count;
    uint32_t transitions[8];
};

// Fills what the first store alone decides. It does not count the store or set the last_ fields,
// so summary_note() must follow for the same record.
void summary_open(BootAddressSummary& s, const WriteTraceRecord& r)
{
    s.used = true;
    s.addr = r.addr;
    s.first_seq = r.seq;
    s.first_new = r.new_value;
    s.first_pc = r.pc;
    s.first_ra = r.ra;
    s.first_func = r.func;
    s.first_frame = static_cast<uint32_t>(r.frame);
    s.first_w = r.w;
    // Seeded from the first value, because a minimum left at the table's initial zero could not
    // rise to the real one.
    s.min_new = s.max_new = s.or_new = r.new_value;
    s.transitions[0] = r.new_value;
    s.transition_count = 1;
}

// Runs for each store taken into the summary, the opening one included, so writes ends up as the
// number of matching records for the address.
void summary_note(BootAddressSummary& s, const WriteTraceRecord& r)
{
    ++s.writes;
    s.last_seq = r.seq;
    s.last_new = r.new_value;
    s.last_pc = r.pc;
    s.last_ra = r.ra;
    s.last_func = r.func;
    s.last_frame = static_cast<uint32_t>(r.frame);
    s.last_w = r.w;
    s.min_new = std::min(s.min_new, r.new_value);
    s.max_new = std::max(s.max_new, r.new_value);
    s.or_new |= r.new_value;
    if (r.new_value == 0xFF) s.has_ff = true;
    if (r.new_value == 0xFFFF) s.has_ffff = true;
    if (r.new_value != 0) {
        // Tested before the counter is raised below, which is what makes this branch run once for
        // an address.
        if (s.nonzero_writes == 0) {
            s.first_nonzero_seq = r.seq;
            s.first_nonzero_new = r.new_value;
            s.first_nonzero_pc = r.pc;
            s.first_nonzero_frame = static_cast<uint32_t>(r.frame);
        }
        ++s.nonzero_writes;
    }
}

// text_at: where the entry will start in the reply, after its comma.
std::string summary_text(const BootAddressSummary& s, size_t text_at, size_t transitions_guard)
{
    std::string e;
    JsonWriter w(e);
    w.begin_object().hex("addr", s.addr).num("writes", s.writes).num("first_seq", s.first_seq)
        .num("last_seq", s.last_seq).hex("first_new", s.first_new).hex("last_new", s.last_new)
        .hex("first_pc", s.first_pc).hex("last_pc", s.last_pc).hex("first_ra", s.first_ra).hex("last_ra", s.last_ra)
        .hex("first_func", s.first_func).hex("last_func", s.last_func).num("first_frame", s.first_frame)
        .num("last_frame", s.last_frame).num("first_w", s.first_w).num("last_w", s.last_w)
        .num("nonzero_writes", s.nonzero_writes).hex("min_new", s.min_new).hex("max_new", s.max_new)
        .hex("or_new", s.or_new).boolean("has_ff", s.has_ff)
        .boolean("has_ffff", s.has_ffff);
    if (s.nonzero_writes > 0)
        w.num("first_nonzero_seq", s.first_nonzero_seq).hex("first_nonzero_new", s.first_nonzero_new)
            .hex("first_nonzero_pc", s.first_nonzero_pc).num("first_nonzero_frame", s.first_nonzero_frame);
    w.key("transitions").begin_array();
    // The array has eight places while the count goes on rising, so the loop needs the smaller of
    // the two.
    const uint32_t held = std::min<uint32_t>(s.transition_count, 8);
    // The list also stops early when the reply as a whole nears its limit; text_at turns the
    // length of this entry into a position in the reply. transition_count is still written, so a
    // cut list can be recognised.
    for (uint32_t i = 0; i < held && text_at + e.size() < transitions_guard; ++i)
        w.hex(s.transitions[i], 8);
    w.end_array().num("transition_count", s.transition_count).end_object();
    return e;
}

} // namespace

void handle_wtrace_boot_summary(int id, const char* line)
{
    const WriteTraceRecord* log = debug_wtrace_boot();
    if (!log) return debug_reply_error(id, "boot trace not initialized");
    const AddrFilter addrs = addr_filter(line);
    const int max_addrs = clamp_int(json_get_int(line, "max_addrs", 256), 1, 1024);
    // The trailing parentheses zero the table, which the counters and flags rely on. It is a raw
    // allocation: each return below this point has to free it first.
    BootAddressSummary* table = new (std::nothrow) BootAddressSummary[static_cast<size_t>(max_addrs)]();
    if (!table) return debug_reply_error(id, "oom");
    const uint32_t stored = std::min(s_wtrace_boot_count, WTRACE_BOOT_SIZE);
    int distinct = 0;
    bool overflow = false;
    for (uint32_t i = 0; i < stored; ++i) {
        const WriteTraceRecord& r = log[i];
        if (!addrs.pass(r.addr)) continue;
        BootAddressSummary* s = nullptr;
        // A linear search over the addresses found so far, at most 1024. The work grows with
        // stored records times distinct addresses.
        for (int k = 0; k < distinct && !s; ++k)
            if (table[k].used && table[k].addr == r.addr) s = &table[k];
        if (!s) {
            // Stores to addresses that no longer fit are left out and reported through the
            // overflow flag. The loop goes on, since addresses already in the table must still get
            // their later stores.
            if (distinct == max_addrs) {
                overflow = true;
                continue;
            }
            s = &table[distinct++];
            summary_open(*s, r);
        } else if (r.new_value != s->last_new) {
            // Just the first eight values are kept, but the count rises for each change.
            if (s->transition_count < 8) s->transitions[s->transition_count] = r.new_value;
            ++s->transition_count;
        }
        // Has to come after the comparison above, because it overwrites last_new with the current
        // value; called earlier, no change would be seen.
        summary_note(*s, r);
    }
    // Plans 768 bytes for an address plus 512 for the rest. With nothing found the guard is 0 and
    // the entry loop does not run, giving an empty list.
    const size_t guard = static_cast<size_t>(distinct) * 768;
    BoundedText t;
    if (!t.init(guard + 512)) {
        delete[] table;
        return debug_reply_error(id, "oom");
    }
    JsonWriter(t.text()).begin_object().num("id", id).boolean("ok", true).num("total", s_wtrace_boot_total)
        .num("stored", stored).num("distinct", distinct).boolean("overflow", overflow)
        .key("entries").begin_array();
    // The third argument, guard + 448, lies 64 bytes below the capacity, so a transition list ends
    // early enough to leave space for the end of its entry. The extra 1 stands for the comma
    // before entries after the first. Two closing bytes suffice, since no emitted count follows.
    for (int k = 0; k < distinct && t.size() < guard; ++k)
        if (!t.entry(summary_text(table[k], t.size() + (k ? 1 : 0), guard + 448), 2)) break;
    // The entries are text by now, so the table can go before the reply is closed and sent.
    delete[] table;
    JsonWriter(t.text()).end_array().end_object();
    t.send();
}

// ---- all-stores ring ----

void handle_wtrace_all_stats(int id, const char*)
{
    reply_ring_stats(id, s_wtrace_all_seq, WTRACE_ALL_SIZE, nullptr, 0);
}

void handle_wtrace_all_reset(int id, const char*)
{
    // Cleared as a pair, for the same reason as in the write trace: the walk uses both to find the
    // oldest slot.
    s_wtrace_all_seq = 0;
    s_wtrace_all_head = 0;
    debug_ring_clear(RING_WTRACE_ALL);
    debug_reply_ok(id);
}

void handle_wtrace_all_dump(int id, const char* line)
{
    const WriteAllRecord* ring = debug_wtrace_all();
    if (!ring) return debug_reply_error(id, "wtrace_all not initialized");
    const AddrFilter addrs = addr_filter(line);
    const uint32_t count = static_cast<uint32_t>(clamp_int(json_get_int(line, "count", 256), 1, 2048));
    const HeadWalk walk{WTRACE_ALL_SIZE, s_wtrace_all_head, s_wtrace_all_seq, json_get_int(line, "newest", 0) != 0};
    BoundedText t;
    // These records carry few fields, so 200 bytes an entry are planned instead of 512.
    if (!t.init(size_t{count} * 200 + 256)) return (void)oom(id);
    JsonWriter(t.text()).begin_object().num("id", id).boolean("ok", true).num("total", walk.total)
        .num("available", walk.available()).key("entries").begin_array();
    const uint32_t emitted = walk_head_ring(
        t, ring, walk, count, size_t{count} * 200, [&](const WriteAllRecord& r) { return addrs.pass(r.addr); },
        [](const WriteAllRecord& r) {
            std::string e;
            JsonWriter jw(e);
            put_seq(e, r.seq);
            jw.hex("addr", r.addr).hex("new", r.new_value).hex("pc", r.pc).hex("ra", r.ra).num("frame", r.frame)
                .num("w", r.w).end_object();
            return e;
        });
    finish_counted(t, emitted);
}

// ---- write-transition ring ----

void handle_wtrace_trans_stats(int id, const char*)
{
    reply_ring_stats(id, s_wtrace_trans_seq, WTRACE_TRANS_SIZE, "ranges", s_wtrace_trans_range_count);
}

void handle_wtrace_trans_reset(int id, const char*)
{
    // This ring has no head: a record's slot is its sequence number modulo the size, so resetting
    // the number is enough to start again at slot 0.
    s_wtrace_trans_seq = 0;
    debug_ring_clear(RING_WTRACE_TRANS);
    debug_reply_ok(id);
}

void handle_wtrace_trans_dump(int id, const char* line)
{
    const WriteTransRecord* ring = debug_wtrace_trans();
    if (!ring) return debug_reply_error(id, "wtrace_trans not initialized");
    const AddrFilter addrs = addr_filter(line);
    const uint32_t count = static_cast<uint32_t>(clamp_int(json_get_int(line, "count", 256), 1, 2048));
    const bool newest = json_get_int(line, "newest", 0) != 0;
    const uint64_t total = s_wtrace_trans_seq;
    const uint64_t available = min_u64(total, WTRACE_TRANS_SIZE);
    const uint64_t oldest = total - available;
    // Preloaded with the oldest number, which stays when the key is absent. The clamp pulls a
    // number that was already overwritten up to the oldest and one from the future down to the
    // total, which gives an empty walk.
    uint64_t seq_lo = oldest;
    num_key(line, "seq_lo", &seq_lo);
    seq_lo = std::clamp(seq_lo, oldest, total);
    // Stops well before the capacity. For a count of 1 the guard is 256 and the capacity 704.
    const size_t guard = size_t{count} * 448 - 192;
    BoundedText t;
    if (!t.init(size_t{count} * 448 + 256)) return (void)oom(id);
    JsonWriter(t.text()).begin_object().num("id", id).boolean("ok", true).num("total", total)
        .num("available", available).key("entries").begin_array();
    // Newest-first runs back to the oldest record and does not use seq_lo; the lower bound applies
    // to the oldest-first order.
    const uint64_t from = newest ? oldest : seq_lo;
    const uint64_t n = total - from;
    int emitted = 0;
    for (uint64_t i = 0; i < n && static_cast<uint32_t>(emitted) < count; ++i) {
        if (t.size() >= guard) break;
        // Sequence numbers are walked, and the modulo below turns them into slots. With total 100,
        // newest-first visits 99, 98 and so on.
        const uint64_t s = newest ? total - 1 - i : from + i;
        const WriteTransRecord& r = ring[s % WTRACE_TRANS_SIZE];
        if (!addrs.pass(r.addr)) continue;
        std::string e;
        JsonWriter jw(e);
        put_seq(e, r.seq);
        put_words(e, &r.addr, kTransKeys, std::size(kTransKeys));
        jw.num("w", r.w).end_object();
        if (!t.entry(e, kClosingRoom)) break;
        ++emitted;
    }
    JsonWriter(t.text()).end_array().num("emitted", emitted).end_object();
    t.send();
}

// ---- call focus ----

void handle_call_focus_stats(int id, const char*)
{
    reply_ring_stats(id, s_call_focus_seq, CALL_FOCUS_SIZE, nullptr, 0);
}

void handle_call_focus_reset(int id, const char*)
{
    s_call_focus_seq = 0;
    debug_ring_clear(RING_CALL_FOCUS);
    debug_reply_ok(id);
}

void handle_call_focus_dump(int id, const char* line)
{
    const CallFocusRecord* ring = debug_call_focus();
    if (!ring) return debug_reply_error(id, "call_focus not initialized");
    const uint64_t total = s_call_focus_seq;
    const uint64_t available = min_u64(total, CALL_FOCUS_SIZE);
    const uint64_t oldest = total - available;
    uint64_t seq_lo = oldest;
    // The end is exclusive, so the default of total includes the last record.
    uint64_t seq_hi = total;
    num_key(line, "seq_lo", &seq_lo);
    num_key(line, "seq_hi", &seq_hi);
    // Both ends are pulled into what the ring still holds, and the reply reports the clamped
    // values, so a client can see where its window was cut.
    seq_lo = std::clamp(seq_lo, oldest, total);
    seq_hi = std::clamp(seq_hi, oldest, total);
    uint32_t func_lo = 0;
    uint32_t func_hi = 0xFFFFFFFFu;
    // A single function becomes the half-open range from its address to the next one, so the loop
    // needs one test for both kinds of request. When func is given, func_lo and func_hi are not
    // read.
    if (json_get_hex32(line, "func", &func_lo)) {
        func_hi = func_lo + 1;
    } else {
        func_lo = hex_key_or(line, "func_lo", 0);
        func_hi = hex_key_or(line, "func_hi", 0xFFFFFFFFu);
    }
    const uint32_t frame_lo = num_key_u32_or(line, "frame_lo", 0);
    // Exclusive here, as the loop tests frame >= frame_hi: 10 and 12 select frames 10 and 11. The
    // thread and s-register commands include their upper frame.
    const uint32_t frame_hi = num_key_u32_or(line, "frame_hi", 0xFFFFFFFFu);
    const uint32_t count = static_cast<uint32_t>(clamp_int(json_get_int(line, "count", 128), 1, 512));
    const bool newest = json_get_int(line, "newest", 0) != 0;
    // 1280 bytes are planned for an entry, as this record has the longest key table of the file.
    // For a count of 1 the guard is 256 and the capacity 1536.
    const size_t guard = size_t{count} * 1280 - 1024;
    BoundedText t;
    if (!t.init(size_t{count} * 1280 + 256)) return (void)oom(id);
    JsonWriter(t.text()).begin_object().num("id", id).boolean("ok", true).num("total", total)
        .num("available", available).num("oldest", oldest).num("seq_lo", seq_lo).num("seq_hi", seq_hi)
        .key("entries").begin_array();
    // Bounds given the wrong way round yield no entries; the plain unsigned difference would wrap
    // to a huge number.
    const uint64_t n = seq_hi > seq_lo ? seq_hi - seq_lo : 0;
    int emitted = 0;
    for (uint64_t i = 0; i < n && static_cast<uint32_t>(emitted) < count; ++i) {
        if (t.size() >= guard) break;
        const uint64_t s = newest ? seq_hi - 1 - i : seq_lo + i;
        const CallFocusRecord& r = ring[s % CALL_FOCUS_SIZE];
        // Skips a slot that does not hold the number asked for, such as one that has since been
        // overwritten.
        if (r.seq != s) continue;
        if (r.func < func_lo || r.func >= func_hi || r.frame < frame_lo || r.frame >= frame_hi) continue;
        std::string e;
        JsonWriter w(e);
        put_seq(e, r.seq);
        put_words(e, &r.func, kCallFocusKeys, std::size(kCallFocusKeys));
        w.end_object();
        if (!t.entry(e, kClosingRoom)) break;
        ++emitted;
    }
    JsonWriter(t.text()).end_array().num("emitted", emitted).end_object();
    t.send();
}

// ---- MMIO traces ----

void handle_mmio_dump(int id, const char* line)
{
    mmio_dump(id, line, debug_mmio_trace(), s_mmio_trace_seq, s_mmio_trace_head, "mmio trace not initialized");
}

void handle_rtrace_dump(int id, const char* line)
{
    mmio_dump(id, line, debug_mmio_rtrace(), s_mmio_rtrace_seq, s_mmio_rtrace_head, "rtrace not initialized");
}

void handle_mmio_clear(int id, const char*)
{
    // Sequence and head are reset together, since mmio_dump() builds its walk from both.
    s_mmio_trace_seq = 0;
    s_mmio_trace_head = 0;
    debug_ring_clear(RING_MMIO_TRACE);
    debug_reply_ok(id);
}

void handle_rtrace_clear(int id, const char*)
{
    s_mmio_rtrace_seq = 0;
    s_mmio_rtrace_head = 0;
    debug_ring_clear(RING_MMIO_RTRACE);
    debug_reply_ok(id);
}

void handle_rtrace_stats(int id, const char*)
{
    reply_ring_stats(id, s_mmio_rtrace_seq, MMIO_TRACE_SIZE, "ranges", s_mmio_rtrace_range_count);
}

void handle_rtrace_arm(int id, const char* line)
{
    // Works like the arming of write-trace ranges but on a list of its own with its own limit, so
    // the two do not use up each other's slots.
    if (s_mmio_rtrace_range_count >= RTRACE_RANGE_SLOTS) return debug_reply_error(id, "max ranges reached");
    TraceRange r{};
    if (!range_keys(id, line, &r)) return;
    const int slot = s_mmio_rtrace_range_count;
    s_mmio_rtrace_ranges[slot] = r;
    s_mmio_rtrace_range_count = slot + 1;
    reply_range(id, slot, r);
}

void handle_rtrace_ranges(int id, const char*)
{
    // This reply goes out in pieces: the opening with an unfinished array, then the ranges, then
    // the end of the list. A client has to join the lines before parsing.
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("count", s_mmio_rtrace_range_count).key("ranges")
            .begin_array();
    });
    for (int i = 0; i < s_mmio_rtrace_range_count; ++i) {
        // The comma is sent ahead of each range but the first, so the last one has none after it.
        if (i) debug_server_send_line(",");
        debug_send_json([&](JsonWriter& w) {
            w.begin_object().num("slot", i).hex("lo", s_mmio_rtrace_ranges[i].lo).hex("hi", s_mmio_rtrace_ranges[i].hi)
                .end_object();
        });
    }
    debug_send_list_end(false);
}

// ---- s-register ring ----

void handle_sreg_trace_stats(int id, const char*)
{
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("total", s_sreg_trace_seq)
            .num("available", min_u64(s_sreg_trace_seq, SREG_TRACE_SIZE)).num("capacity", SREG_TRACE_SIZE)
            .end_object();
    });
}

void handle_sreg_trace_clear(int id, const char*)
{
    s_sreg_trace_seq = 0;
    s_sreg_trace.clear();
    std::memset(s_sreg_last, 0, sizeof s_sreg_last);
    debug_reply_ok(id);
}

void handle_sreg_trace_dump(int id, const char* line)
{
    const uint32_t count = static_cast<uint32_t>(clamp_int(json_get_int(line, "count", 256), 1, 4096));
    const bool newest = json_get_int(line, "newest", 0) != 0;
    uint32_t tcb = 0;
    const bool by_tcb = json_get_hex32(line, "tcb", &tcb);
    // The function bounds are half-open and not masked, so they must be given in the form the
    // records hold.
    const uint32_t func_lo = hex_key_or(line, "func_lo", 0);
    const uint32_t func_hi = hex_key_or(line, "func_hi", 0xFFFFFFFFu);
    const uint32_t frame_lo = num_key_u32_or(line, "frame_lo", 0);
    const uint32_t frame_hi = num_key_u32_or(line, "frame_hi", 0xFFFFFFFFu);
    // A bound equal to its default does not count as a filter. This decides below whether the walk
    // covers the whole ring or just its last part.
    const bool filtered = by_tcb || func_lo != 0 || frame_lo != 0 || func_hi != 0xFFFFFFFFu || frame_hi != 0xFFFFFFFFu;
    const uint64_t total = s_sreg_trace_seq;
    const uint64_t available = min_u64(total, SREG_TRACE_SIZE);
    const uint64_t oldest = total - available;
    uint64_t lower = 0;
    // Chooses the first sequence number. A given seq_lo is clamped to what is held. With a filter
    // the walk starts at the oldest record, since matches may lie anywhere. Otherwise it takes the
    // last count records: total 1000 and count 256 start at 744. The test count >= total also
    // keeps the subtraction from wrapping.
    if (num_key(line, "seq_lo", &lower))
        lower = std::clamp(lower, oldest, total);
    else if (filtered || count >= total)
        lower = oldest;
    else
        lower = std::max(oldest, total - count);
    const size_t guard = size_t{count} * 1024 - 768;
    BoundedText t;
    if (!t.init(size_t{count} * 1024 + 256)) return (void)oom(id);
    JsonWriter(t.text()).begin_object().num("id", id).boolean("ok", true).num("total", total)
        .num("available", available).num("oldest_seq", oldest).key("entries").begin_array();
    const uint64_t n = total - lower;
    int emitted = 0;
    for (uint64_t i = 0; i < n && static_cast<uint32_t>(emitted) < count; ++i) {
        if (t.size() >= guard) break;
        // Newest-first counts down from the last record and ends at lower, so seq_lo holds in both
        // directions here.
        const uint64_t s = newest ? total - 1 - i : lower + i;
        SregTraceRecord r;
        // Works on a copy, and passes over numbers whose slot holds another record.
        if (!sreg_intact(s, &r)) continue;
        // Mixed bounds: the upper function address is excluded, the upper frame included.
        if (filtered && ((by_tcb && r.tcb != tcb) || r.func < func_lo || r.func >= func_hi || r.frame < frame_lo ||
                         r.frame > frame_hi))
            continue;
        std::string e;
        JsonWriter w(e);
        put_seq(e, r.seq);
        put_words(e, &r.tcb, kSregKeys, std::size(kSregKeys));
        w.num("reason", r.reason).end_object();
        if (!t.entry(e, kClosingRoom)) break;
        ++emitted;
    }
    JsonWriter(t.text()).end_array().num("emitted", emitted).end_object();
    t.send();
}

void handle_sreg_trace_find(int id, const char* line)
{
    const uint64_t total = s_sreg_trace_seq;
    // With nothing recorded the reply has no available or oldest_seq field, unlike the other
    // replies of this command.
    if (total == 0) {
        debug_send_json([&](JsonWriter& w) {
            w.begin_object().num("id", id).boolean("ok", true).boolean("found", false).num("total", 0).key("entries")
                .begin_array().end_array().end_object();
        });
        return;
    }
    uint32_t tcb = 0;
    const bool by_tcb = json_get_hex32(line, "tcb", &tcb);
    const uint32_t frame_lo = num_key_u32_or(line, "frame_lo", 0);
    const uint32_t frame_hi = num_key_u32_or(line, "frame_hi", 0xFFFFFFFFu);
    // On unless the request says 0: a match then needs both s0 and s1 to be 0.
    const bool zero = json_get_int(line, "zero", 1) != 0;
    // Also on unless switched off, so a request without keys looks for a record with zeroed s0 and
    // s1 in one of the listed yield routines.
    const bool yield_only = json_get_int(line, "yield_only", 1) != 0;
    const bool newest = json_get_int(line, "newest", 0) != 0;
    const uint64_t window = static_cast<uint64_t>(clamp_int(json_get_int(line, "window", 24), 0, 80));
    const uint64_t available = min_u64(total, SREG_TRACE_SIZE);
    const uint64_t oldest = total - available;
    // The window holds at most that many records on either side of the match and the match itself:
    // 24 gives 49 entries and 49 * 640 = 31360 bytes.
    const size_t span = (2 * window + 1) * 640;
    BoundedText t;
    if (!t.init(span + 512)) return (void)oom(id);
    JsonWriter(t.text()).begin_object().num("id", id).boolean("ok", true).num("total", total)
        .num("available", available).num("oldest_seq", oldest);
    bool found = false;
    uint64_t m = 0;
    SregTraceRecord match{};
    // Stops at the first match. newest turns the search around, so it returns the latest match
    // instead of the earliest.
    for (uint64_t i = 0; i < available && !found; ++i) {
        const uint64_t s = newest ? total - 1 - i : oldest + i;
        SregTraceRecord r;
        if (!sreg_intact(s, &r)) continue;
        if (by_tcb && r.tcb != tcb) continue;
        if (r.frame < frame_lo || r.frame > frame_hi) continue;
        if (yield_only && !is_yield_func(r.func)) continue;
        if (zero && (r.s0 != 0 || r.s1 != 0)) continue;
        found = true;
        m = s;
        match = r;
    }
    if (!found) {
        // Written as raw text, leading comma included, because the header object is still open
        // here; the last brace closes it.
        t.text() += ",\"found\":false,\"entries\":[]}";
        return t.send();
    }
    JsonWriter(t.text()).boolean("found", true).num("match_seq", m).num("match_frame", match.frame).key("entries")
        .begin_array();
    // Tests first, then subtracts, so the unsigned value cannot go below zero. With oldest 100,
    // match 110 and window 24 the start would be 86, which is no longer held, so it becomes 100.
    const uint64_t lo = (window >= m || m - window <= oldest) ? oldest : m - window;
    // Exclusive end: the 1 brings in the last record of the window, and the total cuts it off when
    // the match is recent.
    const uint64_t hi = min_u64(total, m + window + 1);
    const size_t guard = span - 128;
    for (uint64_t s = lo; s < hi; ++s) {
        if (t.size() >= guard) break;
        SregTraceRecord r;
        // Around the match only the tcb criterion still applies; frame, zero and yield tests are
        // dropped so the lead-up and what followed can be seen. The window is measured in sequence
        // numbers, so records of other threads use up places in it.
        if (!sreg_intact(s, &r) || (by_tcb && r.tcb != tcb)) continue;
        if (!t.entry(sreg_find_entry(r), 2)) break;
    }
    JsonWriter(t.text()).end_array().end_object();
    t.send();
}

// ---- probe ring ----

void handle_probe_trace(int id, const char* line)
{
    const ProbeTraceRecord* ring = s_probe_trace.get();
    const uint64_t total = s_probe_trace_seq;
    // Without a buffer available is 0, so n is 0 as well and the loop below does not touch the
    // null pointer.
    const uint64_t available = ring ? min_u64(total, PROBE_TRACE_SIZE) : 0;
    const uint64_t n = min_u64(static_cast<uint64_t>(clamp_int(json_get_int(line, "count", 200), 0, 65536)), available);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("total", total).num("available", available)
            .key("entries").begin_array();
    });
    // The last n records, oldest first. They are sent one by one and not collected, so a reply of
    // up to 65536 entries needs no large text.
    for (uint64_t s = total - n; s < total; ++s) {
        const ProbeTraceRecord& r = ring[s % PROBE_TRACE_SIZE];
        std::string e = s == total - n ? "" : ","; // one entry a line, the comma leading it
        JsonWriter jw(e);
        put_seq(e, r.seq);
        put_words(e, &r.pc, kProbeKeys, std::size(kProbeKeys));
        jw.num("in_exc", r.in_exc).end_object();
        debug_server_send_line(e.c_str());
    }
    debug_send_list_end(true);
}

void handle_probe_clear(int id, const char*)
{
    s_probe_trace_seq = 0;
    s_probe_trace.clear();
    debug_reply_ok(id);
}

// ---- thread trace ----

void handle_thread_trace(int id, const char* line)
{
    const uint64_t count = static_cast<uint64_t>(clamp_int(json_get_int(line, "count", 200), 0, 2048));
    const bool newest = json_get_int(line, "newest", 0) != 0;
    const ThreadFilter filter = thread_filter(line);
    const ThreadTraceRecord* ring = s_thread_trace.get();
    const uint64_t total = s_thread_trace_seq;
    const uint64_t available = ring ? min_u64(total, THREAD_TRACE_SIZE) : 0;
    const uint64_t oldest = total - available;
    // The most entries the reply may hold; the text size below is computed from it too.
    uint64_t n = min_u64(count, available);
    uint64_t start = 0;
    // A given seq_lo moves the start and lowers n to the records from there on. Without it, a
    // filter makes the walk begin at the oldest record, and an unfiltered request takes the last
    // n.
    if (num_key(line, "seq_lo", &start)) {
        start = std::clamp(start, oldest, total);
        n = min_u64(n, total - start);
    } else {
        start = filter.filtered ? oldest : total - n;
    }
    // Signed, because with n = 0 it is -896, which would wrap to a huge number if unsigned. For n
    // = 1 it is 256.
    const int64_t guard = static_cast<int64_t>(n) * 1152 - 896;
    BoundedText t;
    if (!t.init(n * 1152 + 256)) return (void)oom(id);
    JsonWriter(t.text()).begin_object().num("id", id).boolean("ok", true).num("total", total)
        .num("available", available).key("entries").begin_array();
    const uint64_t from = std::max(start, oldest);
    // May be larger than n: with a filter the walk looks at records up to the end of the ring and
    // stops once n of them matched.
    const uint64_t visits = total - from;
    uint64_t emitted = 0;
    for (uint64_t i = 0; i < visits && emitted < n; ++i) {
        if (static_cast<int64_t>(t.size()) > guard) break;
        const uint64_t s = newest ? total - 1 - i : from + i;
        const ThreadTraceRecord& r = ring[s % THREAD_TRACE_SIZE];
        if (filter.filtered && !filter.pass(r)) continue;
        // The entry is formatted into a fixed buffer from offset 0, and the length handed back
        // sets how much of it is copied.
        char e[2048];
        const size_t len = append_thread_entry(e, 0, sizeof e, r);
        if (!t.entry(std::string(e, len), kClosingRoom)) break;
        ++emitted;
    }
    JsonWriter(t.text()).end_array().num("emitted", static_cast<int>(emitted)).num("oldest_seq", oldest).end_object();
    t.send();
}

void handle_thread_trace_clear(int id, const char*)
{
    s_thread_trace_seq = 0;
    s_thread_trace.clear();
    debug_reply_ok(id);
}

void handle_thread_ctx_ring(int id, const char* line)
{
    const uint64_t total = g_thread_ctx_ring_seq;
    const uint64_t available = min_u64(total, THREAD_CTX_RING_SIZE);
    // A count of 0 is accepted and returns the totals with an empty list.
    const uint64_t n = min_u64(static_cast<uint64_t>(clamp_int(json_get_int(line, "count", 64), 0, 256)), available);
    BoundedText t;
    if (!t.init(n * 240 + 256)) return (void)oom(id);
    JsonWriter(t.text()).begin_object().num("id", id).boolean("ok", true).num("total", total)
        .num("available", available).key("entries").begin_array();
    for (uint64_t s = total - n; s < total; ++s) {
        const ThreadCtxRecord& r = g_thread_ctx_ring[s % THREAD_CTX_RING_SIZE];
        std::string e;
        JsonWriter w(e);
        // The sequence number is cut to 32 bits here, while total above it is written in full.
        w.begin_object().num("seq", static_cast<uint32_t>(r.seq))
            .num("frame", r.frame).str("op", r.is_restore ? "restore" : "save").hex("tcb", r.tcb)
            .hex("resume_pc", r.resume_pc).hex("sp", r.sp).hex("ra", r.ra).hex("sr", r.sr).hex("epc", r.epc)
            .end_object();
        // Four bytes cover the closing bracket, the brace and the newline that this reply carries
        // inside its text.
        if (!t.entry(e, 4)) break;
    }
    JsonWriter(t.text()).end_array().end_object().text("\n");
    t.send();
}

// ---- restore trace ----

void handle_restore_trace(int id, const char* line)
{
    const RestoreTraceRecord* ring = s_restore_trace.get();
    const uint64_t total = s_restore_trace_seq;
    const uint64_t available = ring ? min_u64(total, RESTORE_TRACE_SIZE) : 0;
    const uint64_t n = min_u64(static_cast<uint64_t>(clamp_int(json_get_int(line, "count", 200), 0, 65536)), available);
    // Signed for n = 0, where it is -256. The loop does not run in that case.
    const int64_t guard = static_cast<int64_t>(n) * 512 - 256;
    BoundedText t;
    if (!t.init(n * 512 + 256)) return (void)oom(id);
    JsonWriter(t.text()).begin_object().num("id", id).boolean("ok", true).num("total", total)
        .num("available", available).key("entries").begin_array();
    for (uint64_t s = total - n; s < total; ++s) {
        if (static_cast<int64_t>(t.size()) > guard) break;
        // No emitted count follows the list, so two closing bytes are enough.
        if (!t.entry(restore_entry(ring[s % RESTORE_TRACE_SIZE]), 2)) break;
    }
    JsonWriter(t.text()).end_array().end_object();
    t.send();
}

void handle_restore_trace_window(int id, const char* line)
{
    // A negative number is answered as if the key were missing, because -1 is the value for an
    // absent key.
    const int byte_seq = json_get_int(line, "byte_seq", -1);
    if (byte_seq < 0) return debug_reply_error(id, "missing byte_seq");
    const int64_t before = std::max(json_get_int(line, "before", 8), 0);
    const int64_t after = std::max(json_get_int(line, "after", 16), 0);
    // Both ends are inclusive. Number 20 with the defaults 8 and 16 gives 12 to 36; number 5 would
    // start below zero and is held at 0.
    const int64_t lo = before < byte_seq ? byte_seq - before : 0;
    // The 64-bit sum cannot overflow, even when both numbers are near the top of int.
    const int64_t hi = int64_t{byte_seq} + after;
    const RestoreTraceRecord* ring = s_restore_trace.get();
    const uint64_t total = s_restore_trace_seq;
    const uint64_t available = ring ? min_u64(total, RESTORE_TRACE_SIZE) : 0;
    constexpr size_t kSize = 4194304;
    // 512 bytes below kSize. The size is fixed here, because how many records fall into the window
    // is not known beforehand.
    constexpr size_t kStop = 4193792;
    BoundedText t;
    if (!t.init(kSize)) return (void)oom(id);
    JsonWriter(t.text()).begin_object().num("id", id).boolean("ok", true).num("total", total)
        .num("available", available).num("byte_seq", byte_seq).key("entries").begin_array();
    int emitted = 0;
    for (uint64_t s = total - available; s < total; ++s) {
        const RestoreTraceRecord& r = ring[s % RESTORE_TRACE_SIZE];
        // Looks at each held record and goes on past values above hi, so the result does not
        // depend on the records being in byte_seq order.
        if (r.byte_seq < lo || r.byte_seq > hi) continue;
        if (t.size() > kStop) break;
        if (!t.entry(restore_entry(r), kClosingRoom)) break;
        ++emitted;
    }
    JsonWriter(t.text()).end_array().num("emitted", emitted).end_object();
    t.send();
}

void handle_restore_trace_clear(int id, const char*)
{
    s_restore_trace_seq = 0;
    s_restore_trace.clear();
    debug_reply_ok(id);
}

// ---- rings of the guest CPU runtime ----

void handle_d44_ring(int id, const char*)
{
    const uint64_t total = g_d44_seq;
    const uint64_t n = min_u64(total, WATCHED_WORD_RING_SIZE);
    BoundedText t;
    t.init(8192);
    JsonWriter(t.text()).begin_object().num("id", id).boolean("ok", true).num("total", total).key("entries")
        .begin_array();
    for (uint64_t s = total - n; s < total; ++s) {
        // Ends the list while at least 257 of the 8192 bytes are free, so the reply may hold fewer
        // entries than the ring.
        if (t.size() > 7935) break;
        const WatchedWordRecord& r = g_d44_ring[s % WATCHED_WORD_RING_SIZE];
        std::string e;
        JsonWriter w(e);
        w.begin_object().num("seq", r.seq).num("frame", r.frame)
            .hex("old", r.old_value).hex("new", r.value).hex("store_pc", r.store_pc)
            .num("dma_depth", static_cast<int32_t>(r.dma_exec_depth))
            .num("dma_ch", static_cast<int32_t>(r.dma_channel)).hex("dma_madr", r.dma_madr).hex("dma_bcr", r.dma_bcr)
            .end_object();
        if (!t.entry(e, 2)) break;
    }
    JsonWriter(t.text()).end_array().end_object();
    t.send();
}

void handle_irqctx_ring(int id, const char* line)
{
    const int frame_lo = json_get_int(line, "frame_lo", -1);
    const int frame_hi = json_get_int(line, "frame_hi", -1);
    const uint64_t total = g_irqctx_seq;
    const uint64_t available = min_u64(total, IRQCTX_RING_SIZE);
    // The last n records are picked first and the frame bounds applied to them afterwards. A
    // filtered request can thus return fewer than count entries even though older records would
    // match; a larger count reaches further back.
    const uint64_t n = min_u64(static_cast<uint64_t>(clamp_int(json_get_int(line, "count", 128), 1, 4096)), available);
    BoundedText t;
    if (!t.init(n * 410 + 512)) return (void)oom(id);
    JsonWriter(t.text()).begin_object().num("id", id).boolean("ok", true).num("total", total).key("entries")
        .begin_array();
    int emitted = 0;
    for (uint64_t s = total - n; s < total; ++s) {
        if (t.size() >= n * 410) break;
        const IrqCtxRecord& r = g_irqctx_ring[s % IRQCTX_RING_SIZE];
        // Compared as signed, in line with the request's bounds, where a negative number means no
        // bound.
        const int32_t frame = static_cast<int32_t>(r.frame);
        if ((frame_lo >= 0 && frame < frame_lo) || (frame_hi >= 0 && frame > frame_hi)) continue;
        std::string e;
        JsonWriter w(e);
        // Several keys differ from the members behind them: take_pc is resume_candidate, real_epc
        // is epc, redirects is restore_escapes, and the _saved values are the _entry members. Look
        // members up by this list, not by the key.
        w.begin_object().num("seq", r.seq).num("cycle", r.cycle).num("frame", r.frame)
            .num("vblank", r.vblank_pending).hex("d44", r.watched_word).num("cdrom_active", r.cdrom_dma_active)
            .num("dma_depth", static_cast<int32_t>(r.dma_depth)).hex("sr", r.sr).hex("istat", r.istat)
            .hex("imask", r.imask).hex("take_pc", r.resume_candidate).hex("real_epc", r.epc).hex("exit_pc", r.exit_pc)
            .num("exit_reason", r.escape_reason).num("same_thread", r.same_thread).num("restored", r.restored)
            .hex("v0_exit", r.v0_exit).hex("v0_saved", r.v0_entry).hex("v1_exit", r.v1_exit)
            .hex("v1_saved", r.v1_entry).hex("ra_exit", r.ra_exit).hex("ra_saved", r.ra_entry)
            .num("redirects", r.restore_escapes).hex("entry_sp", r.sp_entry).num("pump_site", r.pump_site).end_object();
        if (!t.entry(e, kClosingRoom)) break;
        ++emitted;
    }
    JsonWriter(t.text()).end_array().num("emitted", emitted).end_object();
    t.send();
}

void handle_sp_ring(int id, const char* line)
{
    const uint64_t total = g_spdom_seq;
    const uint64_t available = min_u64(total, STACK_DOMAIN_RING_SIZE);
    const uint64_t n = min_u64(static_cast<uint64_t>(clamp_int(json_get_int(line, "count", 64), 1, 512)), available);
    BoundedText t;
    if (!t.init(n * 200 + 256)) return (void)oom(id);
    JsonWriter(t.text()).begin_object().num("id", id).boolean("ok", true).num("total", total).key("entries")
        .begin_array();
    for (uint64_t s = total - n; s < total; ++s) {
        // The guard equals the planned entry bytes, 200 each; the header counts toward it as well,
        // so long entries can end the list early.
        if (t.size() >= n * 200) break;
        const StackDomainRecord& r = g_spdom_ring[s % STACK_DOMAIN_RING_SIZE];
        std::string e;
        JsonWriter w(e);
        // target is written from the member pc and tcb from thread.
        w.begin_object().num("seq", r.seq).num("cycle", r.cycle)
            .num("frame", r.frame).hex("prev_sp", r.prev_sp).hex("new_sp", r.sp).hex("target", r.pc).hex("ra", r.ra)
            .hex("tcb", r.thread).end_object();
        if (!t.entry(e, 2)) break;
    }
    JsonWriter(t.text()).end_array().end_object();
    t.send();
}

// ---- freeze check ----

void freeze_check_histogram(uint64_t total, uint32_t window, bool (*func_at)(uint64_t seq, uint32_t* func),
                            FreezeHistogram* out)
{
    *out = FreezeHistogram{};
    // The histogram was reset just before, so an empty history returns it without entries.
    if (total == 0) return;
    // Takes the last window entries, or all of them when there are fewer. The comparison keeps the
    // subtraction from wrapping.
    const uint64_t start = window < total ? total - window : 0;
    // Counts the positions in the window, including those for which func_at gives no function, so
    // the slot counts may add up to less.
    out->recent_total = static_cast<uint32_t>(total - start);
    for (uint64_t s = start; s < total; ++s) {
        uint32_t func = 0;
        if (!func_at(s, &func)) continue;
        // The first function seeds the minimum and maximum; taken against the reset values
        // instead, the minimum could be wrong.
        if (out->used == 0) {
            out->slot[0] = {func, 1};
            out->used = 1;
            out->func_min = out->func_max = func;
            continue;
        }
        // Updated before the table is searched, so the range also covers functions that find no
        // slot.
        out->func_min = std::min(out->func_min, func);
        out->func_max = std::max(out->func_max, func);
        FreezeHistSlot* const used_end = out->slot + out->used;
        FreezeHistSlot* hit = std::find_if(out->slot, used_end, [func](const FreezeHistSlot& h) { return h.func == func; });
        if (hit != used_end) {
            ++hit->count;
        } else if (out->used < FREEZE_HIST_SLOTS) {
            out->slot[out->used++] = {func, 1};
        } else {
            // The first slot of the smallest count gives way, but only to replace a single entry.
            FreezeHistSlot* low = std::min_element(out->slot, used_end, [](const FreezeHistSlot& a, const FreezeHistSlot& b) {
                return a.count < b.count;
            });
            // Counts are approximate once the table is full. With smallest counts of 3, 1 and 2 a
            // new function takes the slot holding 1 and starts at 1; with 3, 2 and 2 it is
            // dropped. A function pushed out starts again at 1 if it returns.
            if (low->count <= 1) *low = {func, 1};
        }
    }
    // Highest count first. The stable sort keeps functions of equal count in slot order, so the
    // same history gives the same list.
    std::stable_sort(out->slot, out->slot + out->used,
                     [](const FreezeHistSlot& a, const FreezeHistSlot& b) { return a.count > b.count; });
}

void handle_freeze_check(int id, const char* line)
{
    const int window = clamp_int(json_get_int(line, "window", 256), 1, 65536);
    uint64_t total_checks = 0;
    uint32_t dispatch_count = 0;
    uint32_t in_exception = 0;
    uint32_t cooldown = 0;
    uint64_t exception_entries = 0;
    uint64_t reentry_blocks = 0;
    psx_get_freeze_diag(&total_checks, &dispatch_count, &in_exception, &cooldown, &exception_entries, &reentry_blocks);
    int sio_pending = 0;
    int sio_countdown = 0;
    uint16_t sio_stat = 0;
    uint16_t sio_ctrl = 0;
    int card_active = 0;
    sio_get_freeze_diag(&sio_pending, &sio_countdown, &sio_stat, &sio_ctrl, &card_active);
    const SioIrqRecord* sio_ring = nullptr;
    uint32_t sio_index = 0;
    const uint32_t sio_irq_total = sio_get_irq_ring(&sio_ring, &sio_index);
    // Read once and used for both the histogram and the reply, so the two refer to the same point
    // in the history.
    const uint64_t fn_total = debug_fn_entry_total();
    FreezeHistogram hist;
    freeze_check_histogram(fn_total, static_cast<uint32_t>(window), debug_fn_entry_func, &hist);

    // The runtime latches no asynchronous return-from-exception resume PC, so those words
    // and the counter of their setting read 0; nothing pauses, steps or connects.
    constexpr uint32_t kAsyncRfeResumePc = 0;
    constexpr uint64_t kAsyncRfeSet = 0;
    constexpr uint32_t kReachAsync = 0;
    constexpr uint32_t kPczeroAsyncRfe = 0;
    constexpr int kPaused = 0;
    constexpr int kStepCount = 0;
    constexpr uint32_t kRunTo = 0;

    std::string out;
    JsonWriter w(out);
    out.reserve(8192);
    w.begin_object().num("id", id).boolean("ok", true).hex("current_func", g_debug_current_func_addr)
        .hex("last_store_pc", g_debug_last_store_pc).num("total_checks", total_checks)
        .num("dispatch_count", dispatch_count).num("in_exception", static_cast<int>(in_exception))
        .num("post_exception_cooldown", static_cast<int>(cooldown)).num("exception_entries", exception_entries)
        .num("exception_reentry_blocks", reentry_blocks);
    w.num("sio_irq_pending", sio_pending).num("sio_irq_countdown", sio_countdown)
        .hex("sio_stat", sio_stat, 4).hex("sio_ctrl", sio_ctrl, 4).num("sio_card_active", card_active)
        .hex("i_stat", i_stat).hex("i_mask", i_mask).hex("async_rfe_resume_pc", kAsyncRfeResumePc)
        .hex("dirty_safe_resume_pc", g_dirty_safe_resume_pc).num("async_rfe_set", kAsyncRfeSet)
        .num("async_rfe_fire", g_async_rfe_fire_count);
    w.num("reach_dirty", g_sentinel_reach_dirty).num("reach_traps", g_sentinel_reach_traps)
        .hex("reach_async", kReachAsync).num("dirty_ram_blocks", g_dirty_ram_blocks_run)
        .num("dirty_ram_insns", g_dirty_ram_insns_run).num("dirty_ram_aborts", g_dirty_ram_aborts)
        .num("dirty_ram_guard_yields", g_dirty_ram_guard_yields);
    w.num("slice_fired", g_slice_fired).num("slice_irq_taken", g_slice_irq_taken)
        .hex("slice_block", g_slice_last_block).hex("slice_first_pc", g_slice_last_first_pc)
        .hex("slice_first_insn", g_slice_last_first_insn).hex("slice_committed", g_slice_last_committed)
        .hex("slice_istat", g_slice_last_istat).hex("slice_imask", g_slice_last_imask).hex("slice_sr", g_slice_last_sr)
        .num("slice_entry_deliverable", g_slice_entry_deliverable);
    w.num("fn_entry_total", fn_total).num("sio_irq_total", sio_irq_total)
        .num("sio_byte_seq", sio_get_seq()).num("mc_max_state", static_cast<int>(sio_get_mc_max_state()))
        .num("mc_aborts", static_cast<int>(sio_get_mc_abort_count()))
        .num("mc_read_done", static_cast<int>(sio_get_mc_read_done()))
        .num("tx_writes", static_cast<int>(sio_get_tx_writes())).num("psx_cycle_count", psx_get_cycle_count())
        .num("frame_count", s_frame_count).num("paused", kPaused).num("step_count", kStepCount).num("run_to", kRunTo)
        .num("client_connected", debug_server_is_connected()).num("window", window);
    w.hex("recent_func_min", hist.func_min).hex("recent_func_max", hist.func_max)
        .num("recent_total", hist.recent_total).num("pczero_count", g_pczero_count).hex("pczero_addr", g_pczero_addr)
        .hex("pczero_ra", g_pczero_ra).num("pczero_in_exc", g_pczero_in_exc).hex("pczero_async_rfe", kPczeroAsyncRfe)
        .hex("pczero_dirty_safe", g_pczero_dirty_safe);
    w.num("nestgate_depth", g_nestgate_depth).num("nestgate_rfepend", g_nestgate_rfepend)
        .num("nestgate_escreason", g_nestgate_escreason).num("nestgate_iec", g_nestgate_iec).key("hist")
        .begin_array();
    // The bound leaves 65 of the 8192 reserved bytes for one more slot and the closing text. Slots
    // are sorted by count, so a list cut here loses the least frequent functions.
    for (int i = 0; i < hist.used && out.size() <= 8127; ++i)
        w.begin_object().hex("func", hist.slot[i].func).num("count", hist.slot[i].count).end_object();
    w.end_array().end_object();
    debug_server_send_line(out.c_str());
}
