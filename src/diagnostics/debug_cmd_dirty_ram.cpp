// Debug commands for the changed-RAM tracker: the interpreter's counters and per-PC table,
// the page and text-image bitmaps, and the block, flow and instruction logs.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/core.h"
#include "diagnostics/debug_commands.h"
#include "diagnostics/debug_server_internal.h"
#include "platform/platform.h"

namespace {

// Answers debug-server requests by turning the changed-RAM tracker's globals and accessors into
// JSON, either as a reply line or as a file in the working folder. The larger replies are built in
// a string reserved up front, so a failed reservation is answered with a short error before any
// text is produced. Log requests parse their address bounds, test the one stored record against
// them and pass it to a formatter for its kind. The dump requests check the file name first,
// format the record without filtering, and share one routine that writes the file and answers.
constexpr size_t kStatsBuffer = 32768;
// Tested before a row is added, so the text may pass this mark by one row. It sits 2049 bytes
// under the 32768 reserved, which leaves room for that row, the three bitmaps and the text
// counters that follow the table.
constexpr size_t kPerPcStop = 30719;
constexpr size_t kBitmapStop = 32703;
constexpr size_t kBlockLogBuffer = 4u << 20;
constexpr size_t kFlowLogBuffer = 2u << 20;
constexpr size_t kInsnLogBuffer = 16u << 20;
constexpr size_t kPathCapacity = 512;
// Caps the words listed per bitmap, whatever count the tracker reports.
constexpr uint32_t kBitmapWordsMax = 16;

using ull = unsigned long long;


void reply_oom(int id)
{
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", false).str("error", "oom").end_object().text("\n");
    });
}

// Appends "key":[hex8 ...] from a word reader, stopping once the text passes the guard.
template <typename Reader> void append_bitmap(std::string& out, const char* key, Reader word)
{
    // This writer works on the caller's string, inside an object the caller has already opened and
    // will close itself.
    JsonWriter w(out);
    uint32_t n = dirty_ram_get_bitmap_word_count();
    if (n > kBitmapWordsMax) n = kBitmapWordsMax;
    w.key(key).begin_array();
    // The size is tested before each word, so a long text cuts the list short between two words.
    // The array is still closed afterwards, which keeps the reply well-formed JSON, merely with
    // fewer words.
    for (uint32_t i = 0; i < n && out.size() <= kBitmapStop; ++i)
        w.hex(word(i), 8);
    w.end_array();
}

// Inclusive lower and exclusive upper address bound from hexadecimal request texts.
struct AddrBounds {
    uint32_t lo = 0;
    uint32_t hi = 0xFFFFFFFFu;
    // With lo 0x1000 and hi 0x2000, 0x1000 and 0x1FFF pass but 0x2000 does not. Equal bounds match
    // nothing, and under the defaults the one address left out is 0xFFFFFFFF.
    bool holds(uint32_t a) const { return a >= lo && a < hi; }
};

// The parse results are ignored on purpose: a bound the request leaves out keeps its default from
// AddrBounds, so a request with neither key matches the whole range below 0xFFFFFFFF.
AddrBounds request_bounds(const char* line, const char* lo_key, const char* hi_key)
{
    AddrBounds b;
    json_get_hex32(line, lo_key, &b.lo);
    json_get_hex32(line, hi_key, &b.hi);
    return b;
}

// Appends one complete object. Here sp comes before t0, whereas handle_dirty_block_dump_file
// writes it after t2, so the two outputs hold the same fields in a different order.
void append_block_entry(std::string& out, const DirtyBlockLogRecord& e)
{
    JsonWriter w(out);
    w.begin_object().num("seq", static_cast<ull>(e.seq)).hex("target", e.target).hex("ra", e.ra)
        .hex("a0", e.a0).hex("a1", e.a1).hex("a2", e.a2).hex("a3", e.a3).hex("sp", e.sp).hex("t0", e.t0)
        .hex("t1", e.t1).hex("t2", e.t2).num("frame", e.frame).end_object();
}

void append_flow_entry(std::string& out, const DirtyFlowLogRecord& e)
{
    JsonWriter w(out);
    w.begin_object().num("seq", static_cast<ull>(e.seq)).hex("pc", e.pc).hex("target", e.target)
        .hex("ra", e.ra).hex("a0", e.a0).hex("a1", e.a1).hex("a2", e.a2).hex("a3", e.a3).hex("sp", e.sp)
        .num("frame", e.frame).end_object();
}

// The fields the instruction-log command and its dump file share, up to and including t2.
void append_insn_head(std::string& out, const DirtyRamInsnLogRecord& e)
{
    JsonWriter w(out);
    w.begin_object().num("seq", static_cast<ull>(e.seq)).hex("pc", e.pc).hex("insn", e.insn)
        .hex("next_pc", e.next_pc).hex("target", e.target).hex("before_s0", e.before_s0).hex("after_s0", e.after_s0)
        .hex("sp", e.sp).hex("ra", e.ra).hex("v0", e.v0).hex("v1", e.v1).hex("a0", e.a0).hex("a1", e.a1)
        .hex("a2", e.a2).hex("a3", e.a3).hex("t0", e.t0).hex("t1", e.t1).hex("t2", e.t2);
}

void append_insn_entry(std::string& out, const DirtyRamInsnLogRecord& e)
{
    JsonWriter w(out);
    // The head is written through a second writer on the same string, so it must run before the
    // first use of w below, which continues that object and closes it.
    append_insn_head(out, e);
    w.hex("at", e.at).hex("k0", e.k0).hex("k1", e.k1).hex("current_tcb", e.current_tcb)
        .hex("task_ptr", e.task_ptr).hex("task_mode", e.task_mode).hex("task_submode", e.task_submode)
        .num("frame", e.frame).num("transferred", e.transferred).end_object();
}

// The request's file name (bare, at most 511 characters) or the default; refuses anything
// with a folder part before a file is touched.
bool request_dump_path(int id, const char* line, const char* fallback, char (&path)[kPathCapacity])
{
    if (!json_get_str(line, "path", path, sizeof(path))) std::snprintf(path, sizeof(path), "%s", fallback);
    if (debug_bare_file_name(path)) return true;
    reply_error_naming(id, "not a bare file name in the working folder: ", path);
    return false;
}

// Writes "[", the entry text when there is one, "]" and a line break to path, replacing it
// whole; answers the command either way.
void dump_log_file(int id, const char* path, const std::string& entry)
{
    // Set only once the callback gets a file. It lets a failure be told apart afterwards: still
    // false means the file never opened, true means that writing it or putting it in place failed.
    bool opened = false;
    const bool ok = platform::atomic_replace(path, [&](FILE* f) {
        opened = true;
        // An empty entry gives "[]", so a log with no records still yields a valid JSON file, and
        // the reply then says 0 entries.
        return std::fprintf(f, "[%s]\n", entry.c_str()) >= 0;
    });
    if (!ok) {
        debug_send_json([&](JsonWriter& w) {
            w.begin_object().num("id", id).boolean("ok", false).str("error", opened ? "write failed" : "open failed")
                .end_object().text("\n");
        });
        return;
    }
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).str("file", path, REPLY_TEXT_LIMIT)
            .num("entries", entry.empty() ? 0 : 1).end_object().text("\n");
    });
}

} // namespace

// The log commands accept "count" but it limits nothing: each log holds its latest entry only.

void handle_dirty_ram_stats(int id, const char*)
{
    std::string out;
    JsonWriter w(out);
    if (!debug_reserve(out, kStatsBuffer)) return reply_oom(id);
    w.begin_object().num("id", id).boolean("ok", true)
        .num("blocks_run", static_cast<ull>(g_dirty_ram_blocks_run))
        .num("insns_run", static_cast<ull>(g_dirty_ram_insns_run)).num("aborts", static_cast<ull>(g_dirty_ram_aborts))
        .num("guard_yields", static_cast<ull>(g_dirty_ram_guard_yields))
        .num("native_handoffs", static_cast<ull>(g_dirty_ram_native_handoffs))
        .hex("dirty_bitmap", dirty_ram_get_bitmap()).key("per_pc").begin_array();
    const DirtyPcSlot* table = dirty_ram_pc_table();
    // A null table gives an empty list rather than an error. Rows come in table order, not by
    // address or hit count, so when the size limit ends the loop it is the later slots that are
    // missing.
    for (uint32_t i = 0; table && i < DIRTY_PC_TABLE_SIZE && out.size() <= kPerPcStop; ++i) {
        const DirtyPcSlot& s = table[i];
        // Free slots have pc 0, and a slot that was never dispatched has nothing to report.
        // Skipping both saves the limited space for rows that carry counts.
        if (s.pc == 0 || s.dispatches == 0) continue;
        w.begin_object().hex("pc", s.pc).num("hits", static_cast<ull>(s.dispatches))
            .num("insns", static_cast<ull>(s.insns)).num("entries", static_cast<ull>(s.unchained)).end_object();
    }
    w.end_array();
    append_bitmap(out, "dirty_bitmap_words", dirty_ram_get_bitmap_word);
    uint64_t mismatches = 0;
    // Zeroed beforehand so the fields below have defined values even if the call leaves some of
    // them alone.
    TextMismatchStats last{};
    dirty_ram_text_exact_mismatch_stats(&mismatches, &last);
    w.num("text_native_blocked", static_cast<ull>(dirty_ram_text_native_blocked()))
        .num("text_diverged_pages", dirty_ram_text_diverged_pages())
        .num("text_exact_mismatches", static_cast<ull>(mismatches)).hex("text_exact_last_range", last.range_lo)
        .num("text_exact_last_len", last.range_len).hex("text_exact_last_mismatch", last.mismatch)
        .num("text_exact_last_live", last.live).num("text_exact_last_ref", last.ref);
    append_bitmap(out, "text_modified_bitmap_words", dirty_ram_text_modified_bitmap_word);
    append_bitmap(out, "text_diverged_bitmap_words", dirty_ram_text_diverged_bitmap_word);
    w.end_object().text("\n");
    debug_server_send_line(out.c_str());
}

// Reports the most recent unsupported case next to the running totals: where the block was
// entered, with its ra and sp, how many instructions are recorded for it, and the pc and
// instruction word it stopped at. The aborts number is the same counter handle_dirty_ram_stats
// shows.
void handle_dirty_ram_unsupported(int id, const char*)
{
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("aborts", static_cast<ull>(g_dirty_ram_aborts))
            .num("midblock", static_cast<ull>(g_dirty_ram_unsupported_midblock))
            .hex("entry", g_dirty_ram_last_unsupported_entry).hex("entry_ra", g_dirty_ram_last_unsupported_entry_ra)
            .hex("entry_sp", g_dirty_ram_last_unsupported_entry_sp)
            .num("entry_insns", g_dirty_ram_last_unsupported_insns).hex("last_pc", g_dirty_ram_last_unsupported_pc)
            .hex("last_insn", g_dirty_ram_last_unsupported_insn)
            .str("reason", g_dirty_ram_last_unsupported_reason, REPLY_TEXT_LIMIT).end_object().text("\n");
    });
}

// The block and flow logs keep their newest record only: it is listed when its target
// lies in the requested bounds.
template <typename Record>
void reply_newest_log_record(int id, const char* line, size_t buffer, uint64_t total, const Record e,
                             void (*append_entry)(std::string&, const Record&))
{
    // The record and its total arrive by value, so the filter and the output below look at the
    // same copy even if the log's globals change in between.
    const AddrBounds b = request_bounds(line, "target_lo", "target_hi");
    std::string out;
    JsonWriter w(out);
    if (!debug_reserve(out, buffer)) return reply_oom(id);
    // A total of 0 means nothing was logged yet, and the record must not be listed even if its
    // target fits the bounds. With total 5, target 0x1000 and target_lo 0x2000, the reply says
    // available 1 but emitted 0, which shows that the filter and not an empty log left the list
    // bare.
    const bool emit = total != 0 && b.holds(e.target);
    w.begin_object().num("id", id).boolean("ok", true).num("total", static_cast<ull>(total))
        .num("available", total ? 1 : 0).hex("target_lo", b.lo).hex("target_hi", b.hi).key("entries").begin_array();
    if (emit) append_entry(out, e);
    w.end_array().num("emitted", emit ? 1 : 0).end_object().text("\n");
    debug_server_send_line(out.c_str());
}

void handle_dirty_block_log(int id, const char* line)
{
    reply_newest_log_record(id, line, kBlockLogBuffer, g_dirty_ram_block_log_seq, g_dirty_ram_block_log,
                            append_block_entry);
}

void handle_dirty_flow_log(int id, const char* line)
{
    reply_newest_log_record(id, line, kFlowLogBuffer, g_dirty_ram_flow_log_seq, g_dirty_ram_flow_log,
                            append_flow_entry);
}

// Filters on the instruction's own pc, unlike the block and flow logs, which filter on the target.
// The changed_only switch adds a second condition that keeps the record only if s0 differs before
// and after the instruction.
void handle_dirty_insn_log(int id, const char* line)
{
    const AddrBounds b = request_bounds(line, "pc_lo", "pc_hi");
    const bool changed_only = json_get_int(line, "changed_only", 0) != 0;
    std::string out;
    JsonWriter w(out);
    if (!debug_reserve(out, kInsnLogBuffer)) return reply_oom(id);
    const uint64_t total = g_dirty_ram_insn_log_seq;
    // Copied once, so the tests and the printed fields come from one copy of the record.
    const DirtyRamInsnLogRecord e = g_dirty_ram_insn_log;
    const bool emit = total != 0 && b.holds(e.pc) && (!changed_only || e.before_s0 != e.after_s0);
    w.begin_object().num("id", id).boolean("ok", true).num("total", static_cast<ull>(total))
        .num("available", total ? 1 : 0).hex("pc_lo", b.lo).hex("pc_hi", b.hi)
        .num("changed_only", changed_only ? 1 : 0).key("entries").begin_array();
    if (emit) append_insn_entry(out, e);
    w.end_array().num("emitted", emit ? 1 : 0).end_object().text("\n");
    debug_server_send_line(out.c_str());
}

// Takes no address bounds: whatever record the log holds goes to the file. Before the first logged
// block the entry stays empty, and dump_log_file writes an empty array.
void handle_dirty_block_dump_file(int id, const char* line)
{
    char path[kPathCapacity];
    if (!request_dump_path(id, line, "dirty_block_log.json", path)) return;
    std::string entry;
    JsonWriter w(entry);
    if (g_dirty_ram_block_log_seq != 0) {
        const DirtyBlockLogRecord& e = g_dirty_ram_block_log;
        w.begin_object().num("seq", static_cast<ull>(e.seq)).hex("target", e.target).hex("ra", e.ra)
            .hex("a0", e.a0).hex("a1", e.a1).hex("a2", e.a2).hex("a3", e.a3).hex("t0", e.t0).hex("t1", e.t1)
            .hex("t2", e.t2).hex("sp", e.sp).num("frame", e.frame).end_object();
    }
    dump_log_file(id, path, entry);
}

void handle_dirty_insn_dump_file(int id, const char* line)
{
    char path[kPathCapacity];
    if (!request_dump_path(id, line, "dirty_insn_log.json", path)) return;
    std::string entry;
    JsonWriter w(entry);
    if (g_dirty_ram_insn_log_seq != 0) {
        const DirtyRamInsnLogRecord& e = g_dirty_ram_insn_log;
        append_insn_head(entry, e);
        // Closes the object append_insn_head left open. The file has frame and transferred but not
        // the at, k0, k1 and task fields that the live command adds through append_insn_entry.
        w.num("frame", e.frame).num("transferred", e.transferred).end_object();
    }
    dump_log_file(id, path, entry);
}
