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

constexpr size_t kStatsBuffer = 32768;
constexpr size_t kPerPcStop = 30719;
constexpr size_t kBitmapStop = 32703;
constexpr size_t kBlockLogBuffer = 4u << 20;
constexpr size_t kFlowLogBuffer = 2u << 20;
constexpr size_t kInsnLogBuffer = 16u << 20;
constexpr size_t kPathCapacity = 512;
constexpr uint32_t kBitmapWordsMax = 16;

using ull = unsigned long long;


void reply_oom(int id)
{
    debug_server_send_fmt("{\"id\":%d,\"ok\":false,\"error\":\"oom\"}\n", id);
}

// Appends "key":[hex8 ...] from a word reader, stopping once the text passes the guard.
template <typename Reader> void append_bitmap(std::string& out, const char* key, Reader word)
{
    uint32_t n = dirty_ram_get_bitmap_word_count();
    if (n > kBitmapWordsMax) n = kBitmapWordsMax;
    debug_appendf(out, ",\"%s\":[", key);
    for (uint32_t i = 0; i < n && out.size() <= kBitmapStop; ++i)
        debug_appendf(out, "%s\"0x%08X\"", i ? "," : "", word(i));
    out += ']';
}

// Inclusive lower and exclusive upper address bound from hexadecimal request texts.
struct AddrBounds {
    uint32_t lo = 0;
    uint32_t hi = 0xFFFFFFFFu;
    bool holds(uint32_t a) const { return a >= lo && a < hi; }
};

AddrBounds request_bounds(const char* line, const char* lo_key, const char* hi_key)
{
    AddrBounds b;
    json_get_hex32(line, lo_key, &b.lo);
    json_get_hex32(line, hi_key, &b.hi);
    return b;
}

void append_block_entry(std::string& out, const DirtyBlockLogRecord& e)
{
    debug_appendf(out,
                  "{\"seq\":%llu,\"target\":\"0x%08X\",\"ra\":\"0x%08X\",\"a0\":\"0x%08X\",\"a1\":\"0x%08X\","
                  "\"a2\":\"0x%08X\",\"a3\":\"0x%08X\",\"sp\":\"0x%08X\",\"t0\":\"0x%08X\",\"t1\":\"0x%08X\","
                  "\"t2\":\"0x%08X\",\"frame\":%u}",
                  static_cast<ull>(e.seq), e.target, e.ra, e.a0, e.a1, e.a2, e.a3, e.sp, e.t0, e.t1, e.t2, e.frame);
}

void append_flow_entry(std::string& out, const DirtyFlowLogRecord& e)
{
    debug_appendf(out,
                  "{\"seq\":%llu,\"pc\":\"0x%08X\",\"target\":\"0x%08X\",\"ra\":\"0x%08X\",\"a0\":\"0x%08X\","
                  "\"a1\":\"0x%08X\",\"a2\":\"0x%08X\",\"a3\":\"0x%08X\",\"sp\":\"0x%08X\",\"frame\":%u}",
                  static_cast<ull>(e.seq), e.pc, e.target, e.ra, e.a0, e.a1, e.a2, e.a3, e.sp, e.frame);
}

// The fields the instruction-log command and its dump file share, up to and including t2.
void append_insn_head(std::string& out, const DirtyRamInsnLogRecord& e)
{
    debug_appendf(out,
                  "{\"seq\":%llu,\"pc\":\"0x%08X\",\"insn\":\"0x%08X\",\"next_pc\":\"0x%08X\",\"target\":\"0x%08X\","
                  "\"before_s0\":\"0x%08X\",\"after_s0\":\"0x%08X\",\"sp\":\"0x%08X\",\"ra\":\"0x%08X\","
                  "\"v0\":\"0x%08X\",\"v1\":\"0x%08X\",\"a0\":\"0x%08X\",\"a1\":\"0x%08X\",\"a2\":\"0x%08X\","
                  "\"a3\":\"0x%08X\",\"t0\":\"0x%08X\",\"t1\":\"0x%08X\",\"t2\":\"0x%08X\"",
                  static_cast<ull>(e.seq), e.pc, e.insn, e.next_pc, e.target, e.before_s0, e.after_s0, e.sp, e.ra,
                  e.v0, e.v1, e.a0, e.a1, e.a2, e.a3, e.t0, e.t1, e.t2);
}

void append_insn_entry(std::string& out, const DirtyRamInsnLogRecord& e)
{
    append_insn_head(out, e);
    debug_appendf(out,
                  ",\"at\":\"0x%08X\",\"k0\":\"0x%08X\",\"k1\":\"0x%08X\",\"current_tcb\":\"0x%08X\","
                  "\"task_ptr\":\"0x%08X\",\"task_mode\":\"0x%08X\",\"task_submode\":\"0x%08X\",\"frame\":%u,"
                  "\"transferred\":%u}",
                  e.at, e.k0, e.k1, e.current_tcb, e.task_ptr, e.task_mode, e.task_submode, e.frame, e.transferred);
}

// The request's file name (bare, at most 511 characters) or the default; refuses anything
// with a folder part before a file is touched.
bool request_dump_path(int id, const char* line, const char* fallback, char (&path)[kPathCapacity])
{
    if (!json_get_str(line, "path", path, sizeof(path))) std::snprintf(path, sizeof(path), "%s", fallback);
    if (debug_bare_file_name(path)) return true;
    char escaped[JSON_ESCAPE_CAPACITY];
    json_escape(path, escaped, sizeof escaped - 1);
    debug_server_send_fmt("{\"id\":%d,\"ok\":false,\"error\":\"not a bare file name in the working folder: %s\"}",
                          id, escaped);
    return false;
}

// Writes "[", the entry text when there is one, "]" and a line break to path, replacing it
// whole; answers the command either way.
void dump_log_file(int id, const char* path, const std::string& entry)
{
    bool opened = false;
    const bool ok = platform::atomic_replace(path, [&](FILE* f) {
        opened = true;
        return std::fprintf(f, "[%s]\n", entry.c_str()) >= 0;
    });
    if (!ok) {
        debug_server_send_fmt("{\"id\":%d,\"ok\":false,\"error\":\"%s\"}\n", id,
                              opened ? "write failed" : "open failed");
        return;
    }
    char escaped[JSON_ESCAPE_CAPACITY];
    json_escape(path, escaped, sizeof escaped - 1);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"file\":\"%s\",\"entries\":%d}\n", id, escaped,
                          entry.empty() ? 0 : 1);
}

} // namespace

// The log commands accept "count" but it limits nothing: each log holds its latest entry only.

void handle_dirty_ram_stats(int id, const char*)
{
    std::string out;
    if (!debug_reserve(out, kStatsBuffer)) return reply_oom(id);
    debug_appendf(out,
                  "{\"id\":%d,\"ok\":true,\"blocks_run\":%llu,\"insns_run\":%llu,\"aborts\":%llu,\"guard_yields\":%llu,"
                  "\"native_handoffs\":%llu,\"dirty_bitmap\":\"0x%08X\",\"per_pc\":[",
                  id, static_cast<ull>(g_dirty_ram_blocks_run), static_cast<ull>(g_dirty_ram_insns_run),
                  static_cast<ull>(g_dirty_ram_aborts), static_cast<ull>(g_dirty_ram_guard_yields),
                  static_cast<ull>(g_dirty_ram_native_handoffs), dirty_ram_get_bitmap());
    bool first = true;
    const DirtyPcSlot* table = dirty_ram_pc_table();
    for (uint32_t i = 0; table && i < DIRTY_PC_TABLE_SIZE && out.size() <= kPerPcStop; ++i) {
        const DirtyPcSlot& s = table[i];
        if (s.pc == 0 || s.dispatches == 0) continue;
        debug_appendf(out, "%s{\"pc\":\"0x%08X\",\"hits\":%llu,\"insns\":%llu,\"entries\":%llu}", first ? "" : ",",
                      s.pc, static_cast<ull>(s.dispatches), static_cast<ull>(s.insns), static_cast<ull>(s.unchained));
        first = false;
    }
    out += ']';
    append_bitmap(out, "dirty_bitmap_words", dirty_ram_get_bitmap_word);
    uint64_t mismatches = 0;
    TextMismatchStats last{};
    dirty_ram_text_exact_mismatch_stats(&mismatches, &last);
    debug_appendf(out,
                  ",\"text_native_blocked\":%llu,\"text_diverged_pages\":%u,\"text_exact_mismatches\":%llu,"
                  "\"text_exact_last_range\":\"0x%08X\",\"text_exact_last_len\":%u,"
                  "\"text_exact_last_mismatch\":\"0x%08X\",\"text_exact_last_live\":%u,\"text_exact_last_ref\":%u",
                  static_cast<ull>(dirty_ram_text_native_blocked()), dirty_ram_text_diverged_pages(),
                  static_cast<ull>(mismatches), last.range_lo, last.range_len, last.mismatch, last.live, last.ref);
    append_bitmap(out, "text_modified_bitmap_words", dirty_ram_text_modified_bitmap_word);
    append_bitmap(out, "text_diverged_bitmap_words", dirty_ram_text_diverged_bitmap_word);
    out += "}\n";
    debug_server_send_line(out.c_str());
}

void handle_dirty_ram_unsupported(int id, const char*)
{
    char reason[JSON_ESCAPE_CAPACITY];
    json_escape(g_dirty_ram_last_unsupported_reason, reason, sizeof reason - 1);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"aborts\":%llu,\"midblock\":%llu,\"entry\":\"0x%08X\","
                          "\"entry_ra\":\"0x%08X\",\"entry_sp\":\"0x%08X\",\"entry_insns\":%u,\"last_pc\":\"0x%08X\","
                          "\"last_insn\":\"0x%08X\",\"reason\":\"%s\"}\n",
                          id, static_cast<ull>(g_dirty_ram_aborts), static_cast<ull>(g_dirty_ram_unsupported_midblock),
                          g_dirty_ram_last_unsupported_entry, g_dirty_ram_last_unsupported_entry_ra,
                          g_dirty_ram_last_unsupported_entry_sp, g_dirty_ram_last_unsupported_insns,
                          g_dirty_ram_last_unsupported_pc, g_dirty_ram_last_unsupported_insn, reason);
}

// The block and flow logs keep their newest record only: it is listed when its target
// lies in the requested bounds.
template <typename Record>
void reply_newest_log_record(int id, const char* line, size_t buffer, uint64_t total, const Record e,
                             void (*append_entry)(std::string&, const Record&))
{
    const AddrBounds b = request_bounds(line, "target_lo", "target_hi");
    std::string out;
    if (!debug_reserve(out, buffer)) return reply_oom(id);
    const bool emit = total != 0 && b.holds(e.target);
    debug_appendf(out,
                  "{\"id\":%d,\"ok\":true,\"total\":%llu,\"available\":%d,\"target_lo\":\"0x%08X\","
                  "\"target_hi\":\"0x%08X\",\"entries\":[",
                  id, static_cast<ull>(total), total ? 1 : 0, b.lo, b.hi);
    if (emit) append_entry(out, e);
    debug_appendf(out, "],\"emitted\":%d}\n", emit ? 1 : 0);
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

void handle_dirty_insn_log(int id, const char* line)
{
    const AddrBounds b = request_bounds(line, "pc_lo", "pc_hi");
    const bool changed_only = json_get_int(line, "changed_only", 0) != 0;
    std::string out;
    if (!debug_reserve(out, kInsnLogBuffer)) return reply_oom(id);
    const uint64_t total = g_dirty_ram_insn_log_seq;
    const DirtyRamInsnLogRecord e = g_dirty_ram_insn_log;
    const bool emit = total != 0 && b.holds(e.pc) && (!changed_only || e.before_s0 != e.after_s0);
    debug_appendf(out,
                  "{\"id\":%d,\"ok\":true,\"total\":%llu,\"available\":%d,\"pc_lo\":\"0x%08X\","
                  "\"pc_hi\":\"0x%08X\",\"changed_only\":%d,\"entries\":[",
                  id, static_cast<ull>(total), total ? 1 : 0, b.lo, b.hi, changed_only ? 1 : 0);
    if (emit) append_insn_entry(out, e);
    debug_appendf(out, "],\"emitted\":%d}\n", emit ? 1 : 0);
    debug_server_send_line(out.c_str());
}

void handle_dirty_block_dump_file(int id, const char* line)
{
    char path[kPathCapacity];
    if (!request_dump_path(id, line, "dirty_block_log.json", path)) return;
    std::string entry;
    if (g_dirty_ram_block_log_seq != 0) {
        const DirtyBlockLogRecord& e = g_dirty_ram_block_log;
        debug_appendf(entry,
                      "{\"seq\":%llu,\"target\":\"0x%08X\",\"ra\":\"0x%08X\",\"a0\":\"0x%08X\",\"a1\":\"0x%08X\","
                      "\"a2\":\"0x%08X\",\"a3\":\"0x%08X\",\"t0\":\"0x%08X\",\"t1\":\"0x%08X\",\"t2\":\"0x%08X\","
                      "\"sp\":\"0x%08X\",\"frame\":%u}",
                      static_cast<ull>(e.seq), e.target, e.ra, e.a0, e.a1, e.a2, e.a3, e.t0, e.t1, e.t2, e.sp, e.frame);
    }
    dump_log_file(id, path, entry);
}

void handle_dirty_insn_dump_file(int id, const char* line)
{
    char path[kPathCapacity];
    if (!request_dump_path(id, line, "dirty_insn_log.json", path)) return;
    std::string entry;
    if (g_dirty_ram_insn_log_seq != 0) {
        const DirtyRamInsnLogRecord& e = g_dirty_ram_insn_log;
        append_insn_head(entry, e);
        debug_appendf(entry, ",\"frame\":%u,\"transferred\":%u}", e.frame, e.transferred);
    }
    dump_log_file(id, path, entry);
}
