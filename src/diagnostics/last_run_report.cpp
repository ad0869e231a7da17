// The last-run report psx_last_run_report.json: why and in what state the process ended.
// Composed with the project's own formatter into static buffers, so it runs inside signal
// handlers; written through a temporary file renamed over the old report.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "core/core.h"
#include "core/guest.h"
#include "diagnostics/crash_internal.h"
#include "platform/json_text.h"
#include "platform/text_out.h"
#include "frontend/frontend.h"
#include "overlays/overlays.h"
#include "platform/platform.h"

#ifndef CORV_BUILD_REVISION
// Stands in when the build passes no revision. It must stay a string literal, because write_header
// joins it to the date and time by literal concatenation.
#define CORV_BUILD_REVISION "0000000"
#endif

namespace {

constexpr size_t kReportBytes = 8u << 20;
// This and kReasonBytes are passed less one as the limits of string members; no buffer here has
// these sizes.
constexpr size_t kDegradedBytes = 640;
constexpr size_t kReasonBytes = 384;
constexpr size_t kStampBytes = 32;
constexpr size_t kRe954Bytes = 8192;
constexpr size_t kStackProfileBytes = 24576;
constexpr size_t kXprobeBytes = 1u << 20;
constexpr size_t kCeProfileBytes = 49152;

// Physical address of the scratchpad. peek_source subtracts it after masking, so an address inside
// gives an offset below kScratchpadBytes.
constexpr uint32_t kScratchpadBase = 0x1F800000;
constexpr uint32_t kScratchpadBytes = 1024;
// These bits are all zero for main RAM and its mirrors whatever the segment bits are: 0x80165000
// passes with offset 0x165000, and 0x00200010 passes with offset 0x10.
constexpr uint32_t kRamWindowMask = 0x1F800000;
constexpr uint32_t kRamOffsetMask = 0x1FFFFF;
constexpr uint32_t kRamBytes = 2u << 20;
// The member key in write_ram_peeks spells this address out, so the two must change together.
constexpr uint32_t kOverlayPeekAddr = 0x80165000;
constexpr unsigned kRegS0 = 16;
constexpr unsigned kRegRa = 31;
constexpr uint32_t kSrIec = 1u << 0;
constexpr uint32_t kSrIm2 = 1u << 10;
// Primary opcodes, the top six bits of a MIPS instruction word. The low 26 bits are the jump
// target counted in words.
constexpr uint32_t kOpJ = 2;
constexpr uint32_t kOpJal = 3;
constexpr uint32_t kJumpIndexMask = 0x03FFFFFF;
constexpr uint32_t kJumpRegionMask = 0xF0000000;

// Also the modulus for indexing g_psx_recent_fn, so it must equal that ring's slot count.
constexpr uint32_t kRecentFnSlots = 64;
constexpr uint64_t kDispatchTailMax = 256;
constexpr uint64_t kUnknownTailMax = 50;

// Each top-level member starts on its own line, after the comma the writer places.
constexpr const char* kMember = "\n  ";
constexpr const char* kField = "\n    ";
// Closes the first written version of the report. The leading comma is spelled out because
// publish_head copies this text in directly, past the JSON writer that would otherwise place it.
constexpr const char* kFirstWriteEnd = ",\n  \"native_stack\": null\n}\n";

// The two large buffers are reserved by the first report; a crash handler's call may be
// that first one (reserving maps pages and takes no lock).
struct ReportText {
    char report[kReportBytes];
    // Working space for one producer; its text is then copied into report, so both exist at the
    // same time.
    char xprobe[kXprobeBytes];
};
platform::LazyRing<ReportText, 1> s_text{"last-run report"};
char s_re954[kRe954Bytes];
char s_stack_profile[kStackProfileBytes];
char s_ce_profile[kCeProfileBytes];
// Guards every static buffer above. It is tried once and not waited on: a handler that interrupts
// a report on the same thread would otherwise wait for itself for ever.
std::atomic_flag s_busy = ATOMIC_FLAG_INIT;

// ---- time ----

// Civil date of a day count since 1970-01-01 (proleptic Gregorian).
void civil_from_days(int64_t z, int64_t* y, unsigned* m, unsigned* d)
{
    // Moves day zero to 1 March of year 0. With years starting in March, the leap day comes last
    // and month lengths follow one formula. Day 0 becomes 719468 and ends up as 1970-01-01.
    z += 719468;
    // An era is 400 years, or 146097 days. Subtracting 146096 first makes the division round down
    // for negative days, so doe below stays within 0 to 146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Year within the era, 0 to 399. The corrections take out the leap days before dividing by
    // 365: for day 0, doe is 135080 and (135080 - 92 + 3 - 0) / 365 gives 369.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    // Day within the March-based year, 0 to 365. For day 0 it is 135080 - (134685 + 92 - 3) = 306.
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month counted from March as 0. Day 306 gives 1532 / 153 = 10, which is January, so the lines
    // below map it to month 1 and add one to the year: 1600 + 369 + 1 = 1970.
    const unsigned mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = static_cast<int64_t>(yoe) + era * 400 + (*m <= 2);
}

// Writes UTC time as YYYY-MM-DDTHH:MM:SSZ. The date is worked out here because the C library's
// calendar functions are not async-signal-safe, while clock_gettime is. Nothing is written when
// the clock cannot be read.
void write_timestamp(TextOut& o)
{
    timespec ts{};
    if (clock_gettime(CLOCK_REALTIME, &ts) != 0) return;
    const int64_t secs = ts.tv_sec;
    // Rounds down for times before 1970, so rem stays within 0 to 86399: -1 second gives day -1
    // and rem 86399.
    const int64_t days = (secs >= 0 ? secs : secs - 86399) / 86400;
    const int64_t rem = secs - days * 86400;
    int64_t y = 0;
    unsigned m = 0;
    unsigned d = 0;
    civil_from_days(days, &y, &m, &d);
    // Writes exactly two digits, so the value must be within 0 to 99.
    const auto two = [&](int64_t v) { o.ch(static_cast<char>('0' + v / 10)).ch(static_cast<char>('0' + v % 10)); };
    o.sdec(y).ch('-');
    two(m);
    o.ch('-');
    two(d);
    o.ch('T');
    // For example, rem 45296 gives 12, then 754 % 60 = 34, then 56, so 12:34:56.
    two(rem / 3600);
    o.ch(':');
    two(rem / 60 % 60);
    o.ch(':');
    two(rem % 60);
    o.ch('Z');
}

// ---- guest memory peeks ----

struct PeekSource {
    const uint8_t* bytes;
    uint32_t len;
};

// Maps a guest address to host memory and shortens len so the run stays inside the region. An
// address in neither region, or in one whose memory is not there, gives a null pointer with length
// 0. Nothing is copied, so the bytes are read live.
PeekSource peek_source(uint32_t a, uint32_t len)
{
    // Unsigned subtraction: an address below the scratchpad wraps to a huge offset and fails the
    // single range test that follows.
    const uint32_t sp_off = (a & psx::PHYS_MASK) - kScratchpadBase;
    if (sp_off < kScratchpadBytes) {
        const uint8_t* sp = memory_get_scratchpad_ptr();
        if (!sp) return {nullptr, 0};
        // At offset 1022 a request for 4 bytes is cut to 2. The reads do not wrap round to the
        // start.
        return {sp + sp_off, len < kScratchpadBytes - sp_off ? len : kScratchpadBytes - sp_off};
    }
    if ((a & kRamWindowMask) == 0 && g_psx_ram) {
        const uint32_t off = a & kRamOffsetMask;
        return {g_psx_ram + off, len < kRamBytes - off ? len : kRamBytes - off};
    }
    return {nullptr, 0};
}

void append_hex_bytes(TextOut& out, const PeekSource& src)
{
    // Each byte is its own piece, and the loop ends at the first one that is not taken. A source
    // of length 0 is never dereferenced.
    for (uint32_t i = 0; i < src.len; ++i)
        if (!out.piece([&](TextOut& o) { o.hex(src.bytes[i], 2, false); })) break;
}

// Writes one peek as address, length and hex digits. The length is the one peek_source allowed,
// not the one asked for, so an unreadable address shows as len 0 with an empty hex string.
void append_ram_peek(TextOut& out, const char* name, uint32_t a, uint32_t len)
{
    const PeekSource src = peek_source(a, len);
    // The opening quote goes in raw because the digits follow in separate pieces; the last piece
    // closes the string and the object.
    out.piece([&](TextOut& o) { JsonTextOut(o).key(name).begin_object().hex("addr", a).num("len", src.len).key("hex").raw("\""); });
    append_hex_bytes(out, src);
    out.piece([](TextOut& o) { JsonTextOut(o).text("\"").end_object(); });
}

// The word at a guest address from the scratchpad or RAM, when it lies in one.
bool read_guest_word(uint32_t a, uint32_t* word)
{
    const PeekSource src = peek_source(a, 4);
    // A word cut short by the end of a region counts as unreadable, and *word is left untouched.
    if (!src.bytes || src.len < 4) return false;
    *word = static_cast<uint32_t>(src.bytes[0]) | static_cast<uint32_t>(src.bytes[1]) << 8 |
            static_cast<uint32_t>(src.bytes[2]) << 16 | static_cast<uint32_t>(src.bytes[3]) << 24;
    return true;
}

// Target of the J or JAL just before the return address; 0 when there is none.
uint32_t call_target_before(uint32_t ra)
{
    uint32_t word = 0;
    // A MIPS call returns past its delay slot, so the jump sits 8 bytes before ra. The ra < 8 test
    // keeps the subtraction from wrapping.
    if (ra < 8 || !read_guest_word(ra - 8, &word)) return 0;
    const uint32_t op = word >> 26;
    // Calls through a register also end here, since their target is not in the instruction word.
    if (op != kOpJ && op != kOpJal) return 0;
    // The upper four address bits come from the jump's own address. With ra 0x80010008 and the
    // word 0x0C005000, the index 0x5000 becomes 0x14000 and the target is 0x80014000.
    return ((word & kJumpIndexMask) << 2) | ((ra - 8) & kJumpRegionMask);
}

void write_ram_peeks(TextOut& out)
{
    const CPUState* cpu = debug_cpu_ptr;
    // Aligned down to a word. Without a CPU state both registers count as 0, so the same members
    // are still written.
    const uint32_t ra = cpu ? cpu->gpr[kRegRa] & ~3u : 0;
    const uint32_t s0 = cpu ? cpu->gpr[kRegS0] & ~3u : 0;
    out.piece([](TextOut& o) { JsonTextOut(o, JSON_SPACED).gap(kMember).key("ram_peeks").begin_object(); });
    // Shows 32 bytes on each side of the return address. An address too low to step back from is
    // used as the start itself, which avoids wrapping.
    append_ram_peek(out, "ra", ra >= 32 ? ra - 32 : ra, 64);
    append_ram_peek(out, "s0", s0 >= 16 ? s0 - 16 : s0, 48);
    const uint32_t target = call_target_before(ra);
    if (target != 0)
        append_ram_peek(out, "jal_target", target, 64);
    else
        out.piece([](TextOut& o) {
            // Keeps the jal_target key and its shape in the report even when no call was found.
            JsonTextOut(o).key("jal_target").begin_object().hex("addr", 0).num("len", 0).str("hex", "").end_object();
        });
    append_ram_peek(out, "overlay_80165000", kOverlayPeekAddr, 64);
    const uint8_t* sp = memory_get_scratchpad_ptr();
    append_ram_peek(out, "scratchpad", kScratchpadBase, sp ? kScratchpadBytes : 0);
    out.piece([](TextOut& o) { JsonTextOut(o).end_object(); });
}

// ---- members ----

// A writer for a top-level member line.
JsonTextOut member(TextOut& o)
{
    JsonTextOut w(o, JSON_SPACED);
    w.gap(kMember);
    return w;
}

// Opens the top-level object, so it must run first; compose_tail or the fixed ending in
// publish_head closes it.
void write_header(TextOut& out, const char* reason, const char* degraded)
{
    out.piece([&](TextOut& o) {
        JsonTextOut(o).begin_object();
        member(o).str("reason", reason && *reason ? reason : "(unknown)", kReasonBytes - 1);
    });
    out.piece([](TextOut& o) { member(o).str("exit_origin", crash_exit_origin(), kReasonBytes - 1); });
    out.piece([&](TextOut& o) { member(o).num("autocompile_degraded", degraded ? 1 : 0); });
    out.piece([&](TextOut& o) {
        member(o).str("autocompile_degraded_reason", degraded ? degraded : "", kDegradedBytes - 1);
    });
    out.piece([](TextOut& o) { member(o).str("build", CORV_BUILD_REVISION " (" __DATE__ " " __TIME__ ")"); });
    char stamp[kStampBytes];
    TextOut stamp_text(stamp, sizeof stamp);
    write_timestamp(stamp_text);
    out.piece([&](TextOut& o) { member(o).str("timestamp", stamp); });
    out.piece([](TextOut& o) { member(o).num("frame", s_frame_count); });
    out.piece([](TextOut& o) { member(o).num("dispatch_depth", g_psx_dispatch_depth); });
    out.piece([](TextOut& o) { member(o).hex("last_func_addr", g_debug_current_func_addr); });
    out.piece([](TextOut& o) { member(o).hex("last_store_pc", g_debug_last_store_pc); });
}

void write_interp_unsupported(TextOut& out)
{
    // Read into a local once, so the null test and the string written use the same pointer.
    const char* why = g_dirty_ram_last_unsupported_reason;
    out.piece([&](TextOut& o) {
        JsonTextOut w = member(o);
        w.key("interp_unsupported").begin_object();
        w.gap(kField).num("midblock_count", g_dirty_ram_unsupported_midblock);
        w.gap(kField).hex("pc", g_dirty_ram_last_unsupported_pc);
        w.gap(kField).hex("insn", g_dirty_ram_last_unsupported_insn);
        w.gap(kField).str("reason", why ? why : "(none)", kReasonBytes - 1);
        w.gap(kField).hex("block_entry", g_dirty_ram_last_unsupported_entry);
        w.gap(kField).hex("entry_ra", g_dirty_ram_last_unsupported_entry_ra);
        w.gap(kField).hex("entry_sp", g_dirty_ram_last_unsupported_entry_sp);
        w.gap(kField).num("insns_into_block", g_dirty_ram_last_unsupported_insns).text("\n  ").end_object();
    });
}

void write_cpu(TextOut& out)
{
    const CPUState* cpu = debug_cpu_ptr;
    if (!cpu) {
        out.piece([](TextOut& o) { member(o).null("cpu"); });
        return;
    }
    out.piece([&](TextOut& o) {
        // Taken once, so sr and the two bits split out of it agree: 0x00000401 gives iec 1 and im2
        // 1.
        const uint32_t sr = cpu->cop0[COP0_SR];
        JsonTextOut w = member(o);
        w.key("cpu").begin_object().gap(kField).hex("pc", cpu->pc).gap(kField).hex("hi", cpu->hi);
        w.gap(kField).hex("lo", cpu->lo).gap(kField).hex("sr", sr).gap(kField).hex("cause", cpu->cop0[COP0_CAUSE]);
        w.gap(kField).hex("epc", cpu->cop0[COP0_EPC]).gap(kField).num("iec", (sr & kSrIec) ? 1 : 0);
        w.gap(kField).num("im2", (sr & kSrIm2) ? 1 : 0).gap(kField).key("gpr");
        JsonTextOut list(o);
        list.begin_array();
        // Registers are listed in number order without names, so a value's position in the list is
        // its register number.
        for (uint32_t r : cpu->gpr) list.hex(r, 8);
        list.end_array().text("\n  ").end_object();
    });
}

void write_overlay_loader(TextOut& out)
{
    const uint32_t inprogress = overlay_loader_get_inprogress();
    const int frozen = overlay_loader_load_frozen();
    const int resim = psx_netplay_is_resimulating();
    int active = 0, valid = 0, examined = 0, regions_n = 0, load_tried = 0;
    uint32_t last_crc = 0;
    // The null and zero pairs are the outputs this report does not use.
    overlay_loader_get_status(&active, &valid, &examined, nullptr, 0, nullptr, 0, nullptr, 0, &regions_n, &last_crc,
                              &load_tried);
    uint32_t loads = 0, invalidations = 0, no_manifest = 0, write_pc = 0, write_addr = 0, write_size = 0;
    uint32_t loads_again = 0, revalidations = 0;
    uint64_t native = 0, interp = 0, stale = 0;
    overlay_loader_get_counters(&loads, &invalidations, &no_manifest, &native, &interp, &stale, &write_pc, &write_addr,
                                &write_size, &loads_again, &revalidations);
    const int registered = overlay_loader_registered_count();
    out.piece([&](TextOut& o) {
        JsonTextOut w = member(o);
        w.key("overlay_loader").begin_object().gap(kField).hex("inprogress", inprogress);
        w.gap(kField).num("load_freeze", frozen).gap(kField).num("resimulating", resim);
        // Derived from the two values above: 1 only when loading is not frozen and no resimulation
        // is running.
        w.gap(kField).num("loads_allowed", !frozen && !resim ? 1 : 0).gap(kField).num("active", active);
        w.gap(kField).num("valid_count", valid).gap(kField).num("registered", registered);
        w.gap(kField).num("regions_checked", examined).gap(kField).hex("last_crc", last_crc);
        w.gap(kField).num("last_file_found", load_tried).gap(kField).num("loads", loads);
        w.gap(kField).num("invalidations", invalidations).gap(kField).num("revalidations", revalidations);
        w.gap(kField).num("stale_blocked", stale).gap(kField).num("disp_native", native);
        w.gap(kField).num("disp_interp", interp).text("\n  ").end_object();
    });
}

void write_recent_functions(TextOut& out)
{
    out.piece([](TextOut& o) { member(o).hex("recursion_func", g_psx_recursion_func); });
    const uint32_t total = g_psx_recent_fn_i;
    const uint32_t count = total < kRecentFnSlots ? total : kRecentFnSlots;
    out.piece([&](TextOut& o) {
        member(o).key("recent_fn").begin_object().gap(kField).num("total", total).gap(kField).num("count", count)
            .gap(kField).key("addrs");
        JsonTextOut list(o);
        list.begin_array();
        // Oldest first. With total 70 the count is 64, and the slots read are 6 to 63, then 0 to
        // 5.
        for (uint32_t k = 0; k < count; ++k) list.hex(g_psx_recent_fn[(total - count + k) % kRecentFnSlots], 8);
        list.end_array().text("\n  ").end_object();
    });
}

// Runs a producer of another subsystem into its working buffer; the text's length, 0
// when it gave none.
size_t produce(int (*producer)(char*, int), char* buf, size_t size)
{
    buf[0] = '\0';
    // The producer gets the full buffer size as an int, so the sizes passed here must stay within
    // int range.
    const int n = producer(buf, static_cast<int>(size));
    if (n <= 0) return 0;
    buf[size - 1] = '\0';
    // A returned length may exceed the buffer, as with snprintf: 9000 for 8192 bytes is searched
    // only up to 8191. An early terminator shortens the text further.
    return strnlen(buf, static_cast<size_t>(n) < size ? static_cast<size_t>(n) : size - 1);
}

void write_produced_member(TextOut& out, const char* key, int (*producer)(char*, int), char* buf, size_t size)
{
    const size_t n = produce(producer, buf, size);
    // An empty result leaves the member out altogether. Otherwise the text is inserted unchanged,
    // so the producer must supply one complete JSON value.
    if (n == 0) return;
    out.piece([&](TextOut& o) { member(o).key(key).raw(buf, n); });
}

void write_producers(TextOut& out)
{
    // The re-entry sites come as members, each on its own line.
    const size_t n = produce(dirty_ram_re954_json, s_re954, kRe954Bytes);
    if (n > 0) out.piece([&](TextOut& o) { JsonTextOut(o).raw(s_re954, n); });
    write_produced_member(out, "stack_profile", stack_profile_json, s_stack_profile, kStackProfileBytes);
    // The buffer lives in s_text, which is valid here because both report entry points reserve it
    // before composing.
    write_produced_member(out, "xprobe", dirty_ram_xprobe_json, s_text.get()->xprobe, kXprobeBytes);
    write_produced_member(out, "ce_profile", ce_profile_json, s_ce_profile, kCeProfileBytes);
}

// The head of a ring tail member: its total and count, then the list opened.
void open_tail(TextOut& out, const char* name, uint64_t total, uint64_t count, const char* list)
{
    // Leaves the list and the object open. Entries follow as separate pieces, and close_tail must
    // come after them even when there are none.
    out.piece([&](TextOut& o) {
        member(o).key(name).begin_object().gap(kField).num("total", total).gap(kField).num("count", count)
            .gap(kField).key(list).begin_array();
    });
}

void close_tail(TextOut& out)
{
    out.piece([](TextOut& o) { JsonTextOut(o).end_array().text("\n  ").end_object(); });
}

void write_dispatch_tail(TextOut& out)
{
    const uint64_t total = crash_trace_dispatch_seq_get();
    uint64_t count = total < DISPATCH_RING_SIZE ? total : DISPATCH_RING_SIZE;
    // The smallest of total, ring size and 256. With 300 dispatches and a ring of at least 256
    // slots, entries 44 to 299 are written, oldest first.
    count = count < kDispatchTailMax ? count : kDispatchTailMax;
    open_tail(out, "dispatch_tail", total, count, "addrs");
    for (uint64_t k = 0; k < count; ++k) {
        const uint32_t addr = crash_trace_dispatch_ring_get((total - count + k) % DISPATCH_RING_SIZE);
        out.piece([&](TextOut& o) { JsonTextOut(o).hex(addr, 8); });
    }
    close_tail(out);
}

void write_unknown_dispatch_tail(TextOut& out)
{
    const uint64_t total = crash_trace_unknown_seq_get();
    uint64_t count = total < UNKNOWN_DISPATCH_RING_SIZE ? total : UNKNOWN_DISPATCH_RING_SIZE;
    count = count < kUnknownTailMax ? count : kUnknownTailMax;
    open_tail(out, "unknown_dispatch_tail", total, count, "entries");
    for (uint64_t k = 0; k < count; ++k) {
        // Takes the running sequence number itself; the dispatch ring's getter above is given a
        // slot index instead.
        const UnknownDispatchRecord e = crash_trace_unknown_get(total - count + k);
        out.piece([&](TextOut& o) {
            JsonTextOut(o).begin_object().num("seq", e.seq).hex("addr", e.addr).hex("phys", e.phys).hex("ra", e.ra)
                .hex("a0", e.a0).hex("a1", e.a1).num("frame", e.frame).end_object();
        });
    }
    close_tail(out);
}

void write_dirty_block_tail(TextOut& out)
{
    const uint64_t total = g_dirty_ram_block_log_seq;
    const DirtyBlockLogRecord& e = g_dirty_ram_block_log;
    // Only the latest record is held, so the count is 0 or 1 while total still tells how many
    // there were.
    open_tail(out, "dirty_block_tail", total, total ? 1 : 0, "entries");
    if (total) {
        out.piece([&](TextOut& o) {
            JsonTextOut(o).begin_object().num("seq", e.seq).hex("target", e.target).hex("ra", e.ra).hex("a0", e.a0)
                .hex("a1", e.a1).num("frame", e.frame).end_object();
        });
    }
    close_tail(out);
}

// Everything up to the native stack walk.
void compose_head(TextOut& out, const char* reason, const CrashException* exception)
{
    write_header(out, reason, autocompile_degraded_reason());
    write_interp_unsupported(out);
    if (exception) report_exception_record(out, *exception);
    write_cpu(out);
    write_ram_peeks(out);
    write_overlay_loader(out);
    write_recent_functions(out);
    write_producers(out);
}

// Continues where compose_head stopped and closes the top-level object, so nothing may be added to
// the text afterwards.
void compose_tail(TextOut& out, uint64_t stack_start)
{
    report_native_stack(out, stack_start);
    write_dispatch_tail(out);
    write_unknown_dispatch_tail(out);
    write_dirty_block_tail(out);
    out.piece([](TextOut& o) { o.lit("\n}\n"); });
}

// Writes the text to the temporary file, flushes it and renames it over the report.
bool publish(const char* text, size_t n)
{
    const int fd = open(kReportTempFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The data must reach the disk before the rename; otherwise a system crash could leave the
    // report's name on an empty or partial file.
    bool ok = write_all(fd, text, n) && fsync(fd) == 0;
    // close comes first in the expression so the descriptor is released even after a failed write.
    ok = close(fd) == 0 && ok;
    if (ok && rename(kReportTempFile, kReportFile) == 0) return true;
    // A failed attempt removes only the temporary file; the earlier report stays as it was.
    unlink(kReportTempFile);
    return false;
}

// The complete head with the fixed closing placed after it (the position stays).
bool publish_head(const TextOut& out)
{
    const size_t tail = std::strlen(kFirstWriteEnd);
    if (out.room() < tail) return publish(out.data(), out.size());
    char* report = s_text.get()->report;
    // Written past the end of out without advancing it, so compose_tail later overwrites these
    // bytes with the real native stack and the tails.
    std::memcpy(report + out.size(), kFirstWriteEnd, tail);
    return publish(report, out.size() + tail);
}

} // namespace

// Publishes twice: first the head with a null native stack, then the full text. If the stack walk
// never returns, the first version is already on disk. Returns 0 when the full version was
// published, and -1 when it was not or when another report is in progress.
int crash_report_write(const char* reason, const CrashException* exception, uint64_t stack_start)
{
    if (s_busy.test_and_set()) return -1;
    ReportText* text = s_text.reserve();
    if (!text) {
        s_busy.clear();
        return -1;
    }
    TextOut out(text->report, kReportBytes);
    compose_head(out, reason, exception);
    // The result is ignored because the return value speaks for the full version only.
    publish_head(out);
    compose_tail(out, stack_start);
    const bool ok = publish(out.data(), out.size());
    s_busy.clear();
    return ok ? 0 : -1;
}

// Builds the same full text in memory without touching a file. The result points into the shared
// static buffer: the caller must not free it, and the next report overwrites it. *length is set
// only on success.
const char* crash_report_compose(const char* reason, const CrashException* exception, uint64_t stack_start,
                                 size_t* length)
{
    if (s_busy.test_and_set()) return nullptr;
    ReportText* text = s_text.reserve();
    if (!text) {
        s_busy.clear();
        return nullptr;
    }
    TextOut out(text->report, kReportBytes);
    compose_head(out, reason, exception);
    compose_tail(out, stack_start);
    *length = out.size();
    s_busy.clear();
    return text->report;
}

int psx_crash_trace_dump(const char* reason, const CrashException* exception)
{
    // Default start for the stack walk is this function's own frame. When the exception yields
    // registers, the faulting stack pointer replaces it, so the walk begins at the fault and not
    // in the handler.
    uint64_t start = reinterpret_cast<uint64_t>(__builtin_frame_address(0));
    CrashRegisters regs{};
    if (crash_registers(exception, &regs)) start = regs.rsp;
    return crash_report_write(reason, exception, start);
}

// Gives code outside this unnamed namespace the same peek format. It writes to the caller's text
// and does not touch s_busy, so it can be used while a report is being composed.
void report_ram_peek(TextOut& out, const char* name, uint32_t addr, uint32_t len)
{
    append_ram_peek(out, name, addr, len);
}

uint32_t report_call_target_before(uint32_t ra)
{
    return call_target_before(ra);
}
