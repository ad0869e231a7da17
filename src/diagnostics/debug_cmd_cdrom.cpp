// Debug commands for the CD-ROM drive and disc loading, DMA, the MDEC and movies, the
// root counters and the interrupt controller.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "cdrom/cdrom.h"
#include "core/core.h"
#include "devices/devices.h"
#include "diagnostics/debug_commands.h"
#include "diagnostics/debug_server_internal.h"
#include "frontend/frontend.h"
#include "gpu/gpu.h"

namespace {

using ull = unsigned long long;

constexpr int kTraceDumpDefault = 256;
constexpr int kSectorHistoryDefault = 64;
constexpr int kCommandHistoryDefault = 128;
constexpr int kTimingTailDefault = 1024;
constexpr int kBurstsDefault = 32;
constexpr int kBurstsMax = 128;
constexpr int kSectorDumpDefault = 128;
constexpr int kSectorDumpMax = 2340;
constexpr int kReadLogTailDefault = 256;
constexpr uint32_t kReadLogKept = 65536;
constexpr int kReadLogMaxEntries = 65536;
constexpr int kDmaTraceDefault = 256;
constexpr int kDmaHistoryDefault = 256;
constexpr int kMdecTraceDefault = 256;
constexpr int kImaskTraceDefault = 64;
constexpr int kTimingStatsBuffer = 2048;
constexpr int kWarmStatsBuffer = 512;
constexpr size_t kDumpSlack = 256;
// A word array stops once the text comes this close to the end of its buffer.
constexpr size_t kWordArrayMargin = 16;

// Per-entry budget and guard margin of the one-line ring dumps.
constexpr size_t kSectorHistoryEntry = 760, kSectorHistoryMargin = 504;
constexpr size_t kCommandHistoryEntry = 640, kCommandHistoryMargin = 384;
constexpr size_t kTraceEntry = 360, kTraceMargin = 144;
constexpr size_t kDmaTraceEntry = 512, kDmaTraceMargin = 256;
constexpr size_t kDmaHistoryEntry = 1152, kDmaHistoryMargin = 896;
constexpr size_t kMdecEntry = 384;

constexpr uint32_t kSrIEc = 1u << 0;
constexpr uint32_t kSrIM2 = 1u << 10;
constexpr uint32_t kSrBEV = 1u << 22;

struct KindName {
    uint32_t kind;
    const char* name;
};

constexpr KindName kDriveTraceKinds[] = {
    {'A', "xa_audio"}, {'C', "cmd"},   {'D', "dma"},    {'F', "fire_irq"},       {'I', "set_irq"},
    {'N', "init"},     {'O', "overwrite"}, {'R', "read"}, {'S', "sector"},       {'W', "write"},
    {'X', "xa_unsupported"}, {'a', "xa_skip"}, {'f', "irq_masked"}, {'s', "sector_skip"},
};
constexpr KindName kCommandKinds[] = {{'C', "exec"}, {'Q', "queued"}};
constexpr KindName kDmaTraceKinds[] = {{'S', "start"}, {'W', "write"}, {'C', "complete"}};
constexpr KindName kMdecKinds[] = {
    {1, "reset"},         {2, "ctrl_write"},  {3, "cmd_begin"},      {4, "cmd_done"},
    {5, "decode_done"},   {6, "dma_in_start"}, {7, "dma_in_end"},    {8, "dma_out_start"},
    {9, "dma_out_end"},   {10, "output_drained"}, {11, "read_underflow"},
};

template <size_t N>
const char* kind_name(const KindName (&table)[N], uint32_t kind)
{
    for (const KindName& k : table)
        if (k.kind == kind) return k.name;
    return "unknown";
}

uint64_t oldest_of(uint64_t total, uint64_t capacity)
{
    return total > capacity ? total - capacity : 0;
}

// The later of the oldest held entry and total - count.
uint64_t window_start(uint64_t total, uint64_t capacity, uint64_t count)
{
    return std::max(oldest_of(total, capacity), total > count ? total - count : 0);
}

// An inclusive bound pair read from the request; a negative bound means none.
struct Bounds {
    int64_t lo, hi;
    bool holds(int64_t v) const { return (lo < 0 || v >= lo) && (hi < 0 || v <= hi); }
};

Bounds read_bounds(const char* line, const char* lo_key, const char* hi_key)
{
    return Bounds{json_get_int(line, lo_key, -1), json_get_int(line, hi_key, -1)};
}

// Reserves a one-line dump of count entries of per_entry bytes; answers "oom" when it cannot.
bool reserve_dump(int id, std::string& out, size_t count, size_t per_entry)
{
    return debug_reserve_or_oom(id, out, count * per_entry + kDumpSlack);
}

// The stop mark of a one-line dump: no entry starts once the text has reached it.
size_t dump_guard(size_t count, size_t per_entry, size_t margin)
{
    return count * per_entry > margin ? count * per_entry - margin : 0;
}

void append_head(std::string& out, int id, uint64_t total, uint64_t oldest)
{
    debug_appendf(out, "{\"id\":%d,\"ok\":true,\"total\":%llu,\"oldest\":%llu,\"entries\":[", id, ull(total),
                  ull(oldest));
}

void send_with_tail(std::string& out, int emitted)
{
    debug_appendf(out, "],\"emitted\":%d}", emitted);
    debug_server_send_line(out.c_str());
}

void append_hex_bytes(std::string& out, const uint8_t* bytes, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    for (size_t i = 0; i < n; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 15]);
    }
}

// ["0xXXXXXXXX",...], stopping before a word once the text is within the margin of end.
void append_words(std::string& out, size_t end, const uint32_t* words, int count)
{
    out += '[';
    for (int i = 0; i < count; ++i) {
        if (out.size() + kWordArrayMargin >= end) break;
        debug_appendf(out, "%s\"0x%08X\"", i ? "," : "", words[i]);
    }
    out += ']';
}

void append_trace_entry(std::string& out, const CdromTraceRecord& r, bool first)
{
    debug_appendf(out,
                  "%s{\"seq\":%llu,\"kind\":\"%s\",\"addr\":\"0x%08X\",\"val\":\"0x%08X\",\"w\":%u,"
                  "\"func\":\"0x%08X\",\"pc\":\"0x%08X\",\"frame\":%u,\"i_stat\":\"0x%08X\",\"index\":%u,"
                  "\"stat\":\"0x%02X\",\"request\":\"0x%02X\",\"irq_enable\":\"0x%02X\",\"irq_flag\":\"0x%02X\","
                  "\"mode\":\"0x%02X\",\"param\":%u,\"resp_read\":%u,\"resp_count\":%u,\"sector_avail\":%u,"
                  "\"sector_pos\":%d,\"sector_size\":%d,\"pending_cmd\":\"0x%02X\",\"pending\":%u,"
                  "\"pending_delay\":%d,\"reading\":%u,\"read_cmd\":\"0x%02X\",\"read_delay\":%d}",
                  first ? "" : ",", ull(r.seq), kind_name(kDriveTraceKinds, r.kind), r.address, r.value,
                  unsigned(r.width), r.func, r.store_pc, r.frame, r.i_stat, unsigned(r.index_reg),
                  unsigned(r.stat_reg), unsigned(r.request_reg), unsigned(r.irq_enable), unsigned(r.irq_flag),
                  unsigned(r.mode_reg), unsigned(r.param_count), unsigned(r.response_read),
                  unsigned(r.response_count), unsigned(r.slot_has_unread), r.slot_read_pos, r.slot_size,
                  unsigned(r.pending_cmd), unsigned(r.pending_armed), static_cast<int32_t>(r.pending_cycles),
                  unsigned(r.reading), unsigned(r.read_cmd), r.read_delay);
}

void append_command_entry(std::string& out, const CdromCommandRecord& r, bool first)
{
    debug_appendf(out,
                  "%s{\"seq\":%llu,\"cycle\":%llu,\"frame\":%u,\"kind\":\"%s\",\"cmd\":\"0x%02X\","
                  "\"param_count\":%u,\"params\":[",
                  first ? "" : ",", ull(r.seq), ull(r.cycle), r.frame, kind_name(kCommandKinds, r.kind),
                  unsigned(r.opcode), unsigned(r.param_count));
    const int params = std::min<int>(r.param_count, int(sizeof(r.params)));
    for (int i = 0; i < params; ++i) debug_appendf(out, "%s\"0x%02X\"", i ? "," : "", unsigned(r.params[i]));
    debug_appendf(out,
                  "],\"stat\":\"0x%02X\",\"request\":\"0x%02X\",\"irq_enable\":\"0x%02X\",\"irq_flag\":\"0x%02X\","
                  "\"mode\":\"0x%02X\",\"seek_msf\":[%u,%u,%u],\"read_msf\":[%u,%u,%u],\"read_cmd\":\"0x%02X\","
                  "\"reading\":%u,\"pending_cmd\":\"0x%02X\",\"pending\":%u,\"queued_cmd\":\"0x%02X\",\"queued\":%u,"
                  "\"func\":\"0x%08X\",\"pc\":\"0x%08X\",\"i_stat\":\"0x%08X\"}",
                  unsigned(r.stat_reg), unsigned(r.request_reg), unsigned(r.irq_enable), unsigned(r.irq_flag),
                  unsigned(r.mode_reg), unsigned(r.seek_min), unsigned(r.seek_sec), unsigned(r.seek_sect),
                  unsigned(r.read_min), unsigned(r.read_sec), unsigned(r.read_sect), unsigned(r.read_cmd),
                  unsigned(r.reading), unsigned(r.pending_cmd), unsigned(r.pending_armed),
                  unsigned(r.queued_opcode), unsigned(r.queued), r.func, r.store_pc, r.i_stat);
}

void append_sector_entry(std::string& out, const CdromSectorRecord& r, bool first)
{
    const size_t kept = std::min<size_t>(r.kept, CDROM_SECTOR_KEEP_BYTES);
    debug_appendf(out,
                  "%s{\"seq\":%llu,\"lba\":%d,\"size\":%d,\"frame\":%u,\"mode\":\"0x%02X\",\"have_raw\":%u,"
                  "\"raw_mode\":\"0x%02X\",\"xa_file\":%u,\"xa_channel\":%u,\"xa_submode\":\"0x%02X\","
                  "\"xa_coding\":\"0x%02X\",\"data_delivered\":%u,\"xa_audio_delivered\":%u,\"skip_reason\":%u,"
                  "\"bytes_len\":%u,\"hex\":\"",
                  first ? "" : ",", ull(r.seq), r.lba, r.bytes, r.frame, unsigned(r.mode_reg), unsigned(r.have_raw),
                  unsigned(r.raw_mode), unsigned(r.file), unsigned(r.channel), unsigned(r.submode),
                  unsigned(r.coding), unsigned(r.into_ring), unsigned(r.taken_by_xa), unsigned(r.not_delivered),
                  unsigned(kept));
    append_hex_bytes(out, r.data, kept);
    out += "\"}";
}

void append_dma_trace_entry(std::string& out, const DmaTraceRecord& r, bool first)
{
    debug_appendf(out,
                  "%s{\"seq\":%llu,\"frame\":%u,\"kind\":\"%s\",\"ch\":%u,\"words\":%u,\"madr\":\"0x%08X\","
                  "\"bcr\":\"0x%08X\",\"chcr\":\"0x%08X\",\"dpcr\":\"0x%08X\",\"dicr_before\":\"0x%08X\","
                  "\"dicr_after\":\"0x%08X\",\"i_stat_before\":\"0x%08X\",\"i_stat_after\":\"0x%08X\","
                  "\"func\":\"0x%08X\",\"pc\":\"0x%08X\"}",
                  first ? "" : ",", ull(r.seq), r.frame, kind_name(kDmaTraceKinds, r.kind), r.ch, r.words, r.madr,
                  r.bcr, r.chcr, r.dpcr, r.dicr_before, r.dicr_after, r.i_stat_before, r.i_stat_after, r.func, r.pc);
}

void append_dma_history_entry(std::string& out, size_t end, const CdromDmaHistoryEntry& r, bool first)
{
    debug_appendf(out,
                  "%s{\"seq\":%llu,\"frame_start\":%u,\"frame_end\":%u,\"start_addr\":\"0x%08X\","
                  "\"final_addr\":\"0x%08X\",\"requested_words\":%u,\"moved_words\":%u,\"bcr\":\"0x%08X\","
                  "\"chcr\":\"0x%08X\",\"dpcr\":\"0x%08X\",\"dicr_start\":\"0x%08X\",\"dicr_end\":\"0x%08X\","
                  "\"i_stat_start\":\"0x%08X\",\"i_stat_end\":\"0x%08X\",\"func\":\"0x%08X\",\"pc\":\"0x%08X\","
                  "\"lba\":%d,\"sector_size\":%d,\"sector_read_pos_start\":%d,\"sector_read_pos_end\":%d,"
                  "\"mode\":\"0x%02X\",\"sector_available_start\":%u,\"sector_available_end\":%u,\"completed\":%u,"
                  "\"first_words\":",
                  first ? "" : ",", ull(r.seq), r.frame_start, r.frame_end, r.start_addr, r.final_addr,
                  r.requested_words, r.moved_words, r.bcr, r.chcr, r.dpcr, r.dicr_start, r.dicr_end, r.i_stat_start,
                  r.i_stat_end, r.func, r.pc, r.lba, static_cast<int32_t>(r.sector_size),
                  static_cast<int32_t>(r.sector_read_pos_start), static_cast<int32_t>(r.sector_read_pos_end),
                  unsigned(r.mode), unsigned(r.sector_available_start), unsigned(r.sector_available_end),
                  unsigned(r.completed));
    append_words(out, end, r.first_words, std::min<int>(r.first_count, CDROM_DMA_CAPTURE_WORDS));
    out += ",\"last_words\":";
    append_words(out, end, r.last_words, std::min<int>(r.last_count, CDROM_DMA_CAPTURE_WORDS));
    out += '}';
}

void append_mdec_entry(std::string& out, const MdecTraceRecord& r, bool first)
{
    debug_appendf(out,
                  "%s{\"seq\":%llu,\"frame\":%u,\"kind\":\"%s\",\"value\":\"0x%08X\",\"command\":\"0x%08X\","
                  "\"input_count\":%u,\"expected_halfwords\":%u,\"output_size\":%u,\"output_pos\":%u,"
                  "\"macroblocks\":%u,\"blocks\":%u,\"stop_reason\":%u,\"underruns\":%u}",
                  first ? "" : ",", ull(r.seq), r.frame, kind_name(kMdecKinds, r.kind), r.value, r.command,
                  r.input_count, r.expected_halfwords, r.output_size, r.output_pos, r.macroblocks, r.blocks,
                  r.stop_reason, r.underruns);
}

} // namespace

// ---- CD-ROM drive ----

void handle_cdrom_state(int id, const char*)
{
    CdromDebugSnapshot s;
    cdrom_debug_snapshot(&s);
    std::string out;
    debug_appendf(out,
                  "{\"id\":%d,\"ok\":true,\"seq\":%llu,\"has_disc\":%d,\"index\":%u,\"stat\":\"0x%02X\","
                  "\"request\":\"0x%02X\",\"irq_enable\":\"0x%02X\",\"irq_flag\":\"0x%02X\",\"mode\":\"0x%02X\","
                  "\"param_count\":%d,\"response_read\":%d,\"response_count\":%d,\"sector_available\":%d,"
                  "\"sector_read_pos\":%d,\"sector_size\":%d,\"reading\":%d,\"read_msf\":[%d,%d,%d],"
                  "\"read_cmd\":\"0x%02X\",\"read_delay\":%d,",
                  id, ull(s.trace_seq), int(s.disc_present), unsigned(s.index_reg), unsigned(s.stat_reg),
                  unsigned(s.request_reg), unsigned(s.irq_enable), unsigned(s.irq_flag), unsigned(s.mode_reg),
                  int(s.param_count), int(s.response_read), int(s.response_count), int(s.slot_has_unread),
                  int(s.slot_read_pos), int(s.slot_size), int(s.reading), int(s.read_min), int(s.read_sec),
                  int(s.read_sect), unsigned(s.read_cmd), s.read_delay);
    // The drive never holds a read back, so both read-hold figures stay 0.
    debug_appendf(out,
                  "\"read_hold_cycles\":0,\"read_hold_events\":0,\"int1_pended\":%llu,\"int1_lost\":%llu,"
                  "\"int1_pending_now\":%u,\"accel_consumer_waits\":%llu,\"accel_consumer_wait_cycles\":%llu,"
                  "\"ring_starved\":%llu,\"ring_dropped\":%llu,\"filter_file\":%u,\"filter_channel\":%u,"
                  "\"muted\":%u,\"seek_msf\":[%u,%u,%u],",
                  ull(s.int1_pended), ull(s.int1_lost), unsigned(s.pending_dataready), ull(s.accel_consumer_waits),
                  ull(s.accel_consumer_wait_cycles), ull(s.ring_starved), ull(s.ring_dropped),
                  unsigned(s.filter_file), unsigned(s.filter_channel), unsigned(s.cd_muted), unsigned(s.seek_min),
                  unsigned(s.seek_sec), unsigned(s.seek_sect));
    debug_appendf(out,
                  "\"pending\":{\"cmd\":\"0x%02X\",\"active\":%d,\"delay\":%d,\"phase\":%d},"
                  "\"last_sector\":{\"lba\":%d,\"size\":%d,\"frame\":%u,\"mode\":\"0x%02X\",\"have_raw\":%u},"
                  "\"i_stat\":\"0x%08X\"}",
                  unsigned(s.pending_cmd), int(s.pending_armed), int(s.pending_cycles), int(s.pending_stage),
                  s.last_sector_lba, int(s.last_sector_size), s.last_sector_frame, unsigned(s.last_sector_mode),
                  unsigned(s.last_sector_have_raw), s.i_stat);
    debug_server_send_line(out.c_str());
}

void handle_cdrom_sector_dump(int id, const char* line)
{
    const int offset = std::max(json_get_int(line, "offset", 0), 0);
    const int len = clamp_int(json_get_int(line, "len", kSectorDumpDefault), 1, kSectorDumpMax);
    std::vector<uint8_t> bytes;
    std::string out;
    CdromLastSectorInfo info{};
    uint32_t n = 0;
    try {
        bytes.resize(size_t(len));
        n = cdrom_debug_copy_last_sector(uint32_t(offset), uint32_t(len), bytes.data(), &info);
        out.reserve(2 * size_t(n) + 512);
    } catch (const std::bad_alloc&) {
        return debug_reply_error(id, "oom");
    }
    debug_appendf(out,
                  "{\"id\":%d,\"ok\":true,\"current\":{\"available\":%d,\"read_pos\":%d,\"size\":%d},"
                  "\"last\":{\"lba\":%d,\"size\":%d,\"frame\":%u,\"mode\":\"0x%02X\",\"have_raw\":%u},"
                  "\"offset\":%d,\"len\":%u,\"hex\":\"",
                  id, int(info.slot_has_unread), int(info.slot_read_pos), int(info.slot_size), info.last_sector_lba,
                  int(info.last_sector_size), info.last_sector_frame, unsigned(info.last_sector_mode),
                  unsigned(info.last_sector_have_raw), offset, n);
    append_hex_bytes(out, bytes.data(), n);
    out += "\"}";
    debug_server_send_line(out.c_str());
}

void handle_cdrom_sector_history(int id, const char* line)
{
    const int count = clamp_int(json_get_int(line, "count", kSectorHistoryDefault), 1, int(CDROM_SECTOR_RECORDS));
    uint32_t lba_value = 0;
    const bool by_lba = json_get_hex32(line, "lba", &lba_value);
    const int32_t lba = static_cast<int32_t>(lba_value);
    std::string out;
    if (!reserve_dump(id, out, size_t(count), kSectorHistoryEntry)) return;
    const size_t guard = dump_guard(size_t(count), kSectorHistoryEntry, kSectorHistoryMargin);
    const CdromSectorRecord* ring = nullptr;
    const uint64_t total = cdrom_debug_get_sector_history(&ring);
    const uint64_t oldest = oldest_of(total, CDROM_SECTOR_RECORDS);
    append_head(out, id, total, oldest);
    int emitted = 0;
    for (uint64_t s = total; ring && s > oldest && emitted < count && out.size() < guard; --s) {
        const CdromSectorRecord& r = ring[(s - 1) % CDROM_SECTOR_RECORDS];
        if (r.seq != s - 1 || (by_lba && r.lba != lba)) continue;
        append_sector_entry(out, r, emitted == 0);
        ++emitted;
    }
    send_with_tail(out, emitted);
}

void handle_cdrom_command_history(int id, const char* line)
{
    const int count = clamp_int(json_get_int(line, "count", kCommandHistoryDefault), 1, int(CDROM_COMMAND_RECORDS));
    const Bounds frames = read_bounds(line, "frame_lo", "frame_hi");
    std::string out;
    if (!reserve_dump(id, out, size_t(count), kCommandHistoryEntry)) return;
    const size_t guard = dump_guard(size_t(count), kCommandHistoryEntry, kCommandHistoryMargin);
    const CdromCommandRecord* ring = nullptr;
    const uint64_t total = cdrom_debug_get_command_history(&ring);
    const uint64_t oldest = oldest_of(total, CDROM_COMMAND_RECORDS);
    append_head(out, id, total, oldest);
    int emitted = 0;
    for (uint64_t s = total; ring && s > oldest && emitted < count && out.size() < guard; --s) {
        const CdromCommandRecord& r = ring[(s - 1) % CDROM_COMMAND_RECORDS];
        if (r.seq != s - 1 || !frames.holds(r.frame)) continue;
        append_command_entry(out, r, emitted == 0);
        ++emitted;
    }
    send_with_tail(out, emitted);
}

void handle_cdrom_trace_dump(int id, const char* line)
{
    const int count = clamp_int(json_get_int(line, "count", kTraceDumpDefault), 1, int(CDROM_TRACE_RECORDS));
    const Bounds frames = read_bounds(line, "frame_lo", "frame_hi");
    std::string out;
    if (!reserve_dump(id, out, size_t(count), kTraceEntry)) return;
    const size_t guard = dump_guard(size_t(count), kTraceEntry, kTraceMargin);
    const CdromTraceRecord* ring = nullptr;
    const uint64_t total = cdrom_debug_get_trace(&ring);
    append_head(out, id, total, oldest_of(total, CDROM_TRACE_RECORDS));
    int emitted = 0;
    for (uint64_t s = window_start(total, CDROM_TRACE_RECORDS, uint64_t(count));
         ring && s < total && out.size() < guard; ++s) {
        const CdromTraceRecord& r = ring[s % CDROM_TRACE_RECORDS];
        if (r.seq != s || !frames.holds(r.frame)) continue;
        append_trace_entry(out, r, emitted == 0);
        ++emitted;
    }
    send_with_tail(out, emitted);
}

void handle_cdrom_trace_clear(int id, const char*)
{
    cdrom_debug_clear_trace();
    debug_reply_ok(id);
}

void handle_cdrom_command_history_clear(int id, const char*)
{
    cdrom_debug_clear_command_history();
    debug_reply_ok(id);
}

void handle_cdrom_sector_history_clear(int id, const char*)
{
    cdrom_debug_clear_sector_history();
    debug_reply_ok(id);
}

void handle_cdrom_timing_dump(int id, const char* line)
{
    const int tail = clamp_int(json_get_int(line, "tail", kTimingTailDefault), 1, int(CDROM_TIMING_RECORDS));
    const Bounds lbas = read_bounds(line, "lba_lo", "lba_hi");
    const uint64_t total = cdrom_timing_total();
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"total\":%llu,\"entries\":[", id, ull(total));
    bool first = true;
    for (uint64_t s = total > uint64_t(tail) ? total - uint64_t(tail) : 0; s < total; ++s) {
        CdromTimingRecord r;
        if (!cdrom_timing_record(s, &r) || !lbas.holds(r.lba)) continue;
        debug_server_send_fmt("%s{\"seq\":%llu,\"lba\":%d,\"frame\":%u,\"due\":%llu,\"buffer\":%llu,\"irq_arm\":%llu,"
                              "\"intc\":%llu,\"data\":%u,\"dma\":%u,\"pended\":%u,\"lost\":%u,\"irq_armed\":%u,"
                              "\"intc_seen\":%u}",
                              first ? "" : ",", ull(r.seq), r.lba, r.frame, ull(r.due_cycle), ull(r.read_cycle),
                              ull(r.posted_cycle), ull(r.raised_cycle), r.flags & 1u, (r.flags >> 1) & 1u,
                              (r.flags >> 2) & 1u, (r.flags >> 3) & 1u, (r.flags >> 4) & 1u, (r.flags >> 5) & 1u);
        first = false;
    }
    debug_server_send_line("]}\n");
}

void handle_cdrom_timing(int id, const char* line)
{
    if (json_get_int(line, "reset", 0) == 1) cdrom_timing_reset();
    char stats[kTimingStatsBuffer] = "";
    cdrom_timing_stats_json(stats, sizeof(stats));
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,%s}\n", id, stats);
}

void handle_cdrom_bursts(int id, const char* line)
{
    const int count = clamp_int(json_get_int(line, "count", kBurstsDefault), 1, kBurstsMax);
    CdromBurst bursts[kBurstsMax];
    const int n = std::clamp(cdrom_get_bursts(bursts, count), 0, count);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"total\":%u,\"instant_max_per_frame\":%d,\"bursts\":[", id,
                          static_cast<uint32_t>(cdrom_get_burst_total()), cdrom_get_instant_rate());
    for (int i = 0; i < n; ++i) {
        const CdromBurst& b = bursts[i];
        debug_server_send_fmt("%s{\"start_frame\":%u,\"end_frame\":%u,\"frames\":%u,\"ms\":%llu,\"sectors\":%u,"
                              "\"rate\":%u,\"divisor\":%u}",
                              i ? "," : "", b.first_frame, b.last_frame, b.last_frame - b.first_frame + 1,
                              ull(b.last_ms - b.first_ms), b.sectors, b.rate, b.divisor);
    }
    debug_server_send_line("]}\n");
}

void handle_cdrom_instant_rate(int id, const char* line)
{
    const int n = json_get_int(line, "n", 0);
    if (n > 0) cdrom_set_instant_rate(n);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"instant_max_per_frame\":%d}\n", id, cdrom_get_instant_rate());
}

void handle_cd_overwrite(int id, const char*)
{
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"overwrites\":%u,\"first\":{\"prev_int\":%u,\"new_int\":%u,"
                          "\"frame\":%u},\"last\":{\"prev_int\":%u,\"new_int\":%u,\"frame\":%u}}\n",
                          id, g_cd_overwrite_count, unsigned(g_cd_overwrite_first_prev),
                          unsigned(g_cd_overwrite_first_new), g_cd_overwrite_first_frame,
                          unsigned(g_cd_overwrite_last_prev), unsigned(g_cd_overwrite_last_new),
                          g_cd_overwrite_last_frame);
}

void handle_cd_read_log(int id, const char* line)
{
    // A negative tail, taken as unsigned, sets no limit.
    const uint32_t tail = static_cast<uint32_t>(json_get_int(line, "tail", kReadLogTailDefault));
    const Bounds lbas = read_bounds(line, "lba_lo", "lba_hi");
    const int max_entries = json_get_int(line, "max_entries", kReadLogMaxEntries);
    const uint32_t total = cd_dma_log_get_total();
    const uint32_t count = std::min({total, kReadLogKept, tail});
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"total\":%u,\"count\":%d,\"entries\":[", id, total, int(count));
    int emitted = 0;
    for (uint32_t index = total - count; index < total && emitted < max_entries; ++index) {
        int32_t lba = -1;
        uint32_t dest = 0, size = 0;
        cd_dma_log_get_entry(index, &lba, &dest, &size);
        if (lba < 0 || !lbas.holds(lba)) continue;
        debug_server_send_fmt("%s{\"lba\":%d,\"dest\":\"0x%08X\",\"size\":%u}", emitted ? "," : "", lba, dest, size);
        ++emitted;
    }
    debug_server_send_line("]}\n");
}

void handle_warm_cd_route(int id, const char* line)
{
    const int enable = json_get_int(line, "enable", -1);
    if (enable == 0 || enable == 1) cdrom_warm_route_set_enabled(enable);
    char stats[kWarmStatsBuffer] = "";
    cdrom_warm_route_stats_json(stats, sizeof(stats));
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,%s}\n", id, stats);
}

void handle_turbo_loads(int id, const char* line)
{
    const int n = json_get_int(line, "n", -1);
    if (n == 0 || n == 1) g_turbo_loads_enabled = n;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"enabled\":%d,\"load_active\":%d,\"game_started\":%d,"
                          "\"turbo_frames\":%llu}\n",
                          id, g_turbo_loads_enabled, cdrom_load_in_progress(), fntrace_is_game_started(),
                          ull(g_turbo_loads_frames));
}

// ---- interrupts, vblank pacing and root counters ----

void handle_irq_state(int id, const char*)
{
    const uint32_t sr = debug_cpu_ptr ? debug_cpu_ptr->cop0[COP0_SR] : 0;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"i_stat\":\"0x%08X\",\"i_mask\":\"0x%08X\",\"pending\":\"0x%08X\","
                          "\"cop0_sr\":\"0x%08X\",\"IEc\":%d,\"IM2\":%d,\"BEV\":%d,\"dpcr\":\"0x%08X\","
                          "\"dicr\":\"0x%08X\"}",
                          id, i_stat, i_mask, i_stat & i_mask, sr, (sr & kSrIEc) ? 1 : 0, (sr & kSrIM2) ? 1 : 0,
                          (sr & kSrBEV) ? 1 : 0, dma_get_dpcr(), dma_get_dicr());
}

void handle_vblank_rate(int id, const char*)
{
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"cycle_paced_raise\":%llu,\"delivered\":%llu,"
                          "\"pollhack_raise\":%llu,\"doff_min\":%d,\"doff_max\":%d,\"doff_cnt\":%u}",
                          id, ull(g_vblank_raise_count), ull(g_vblank_deliver_count), ull(g_pollhack_vblank_count),
                          g_doff_min_last, g_doff_max_last, static_cast<uint32_t>(g_doff_cnt_last));
}

void handle_cycles_to_next_event(int id, const char*)
{
    const uint32_t mask = i_mask;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"i_stat\":\"0x%08X\",\"i_mask\":\"0x%08X\","
                          "\"cycles_to_next_event\":%u,\"timers\":%u,\"cdrom\":%u,\"dma\":%u,\"sio\":%u}",
                          id, i_stat, mask, cycles_to_next_event(), timers_cycles_to_irq(int(mask)),
                          cdrom_cycles_to_irq(mask), dma_cycles_to_irq(mask), sio_cycles_to_irq(mask));
}

void handle_timers_state(int id, const char*)
{
    uint16_t counts[3], targets[3];
    uint32_t modes[3], lines[3], fracs[3];
    timers_get_snapshot(counts, modes, targets, lines, fracs);
    std::string out;
    debug_appendf(out, "{\"id\":%d,\"ok\":true,\"timers\":[", id);
    for (int ch = 0; ch < 3; ++ch)
        debug_appendf(out, "%s{\"ch\":%d,\"counter\":%u,\"mode\":\"0x%04X\",\"target\":%u,\"irq_line\":%d,\"frac\":%u}",
                      ch ? "," : "", ch, unsigned(counts[ch]), modes[ch], unsigned(targets[ch]),
                      static_cast<int32_t>(lines[ch]), fracs[ch]);
    out += "]}";
    debug_server_send_line(out.c_str());
}

// ---- DMA ----

void handle_dma_state(int id, const char*)
{
    DmaDebugState s{};
    dma_debug_get_state(&s);
    std::string out;
    debug_appendf(out, "{\"id\":%d,\"ok\":true,\"dpcr\":\"0x%08X\",\"dicr\":\"0x%08X\",\"channels\":[", id, s.dpcr,
                  s.dicr);
    for (int ch = 0; ch < 7; ++ch) {
        const DmaChannelDebug& c = s.channels[ch];
        debug_appendf(out,
                      "%s{\"ch\":%d,\"madr\":\"0x%08X\",\"bcr\":\"0x%08X\",\"chcr\":\"0x%08X\",\"active\":%u,"
                      "\"remaining_words\":%u,\"cycles_accum\":%u}",
                      ch ? "," : "", ch, c.madr, c.bcr, c.chcr, c.active, c.remaining_words, c.cycles_accum);
    }
    out += "]}";
    debug_server_send_line(out.c_str());
}

void handle_dma_trace_dump(int id, const char* line)
{
    const int count = clamp_int(json_get_int(line, "count", kDmaTraceDefault), 1, int(DMA_TRACE_RING_SIZE));
    std::string out;
    if (!reserve_dump(id, out, size_t(count), kDmaTraceEntry)) return;
    const size_t guard = dump_guard(size_t(count), kDmaTraceEntry, kDmaTraceMargin);
    const DmaTraceRecord* ring = nullptr;
    const uint64_t total = dma_debug_get_trace(&ring);
    append_head(out, id, total, oldest_of(total, DMA_TRACE_RING_SIZE));
    int emitted = 0;
    for (uint64_t s = window_start(total, DMA_TRACE_RING_SIZE, uint64_t(count));
         ring && s < total && out.size() < guard; ++s) {
        const DmaTraceRecord& r = ring[s % DMA_TRACE_RING_SIZE];
        if (r.seq != s) continue;
        append_dma_trace_entry(out, r, emitted == 0);
        ++emitted;
    }
    send_with_tail(out, emitted);
}

void handle_dma_trace_clear(int id, const char*)
{
    dma_debug_clear_trace();
    debug_reply_ok(id);
}

void handle_dma_cdrom_history(int id, const char* line)
{
    const int count = clamp_int(json_get_int(line, "count", kDmaHistoryDefault), 1, int(CDROM_DMA_HISTORY_SIZE));
    const Bounds frames = read_bounds(line, "frame_lo", "frame_hi");
    const bool newest = json_get_int(line, "newest", 0) != 0;
    std::string out;
    if (!reserve_dump(id, out, size_t(count), kDmaHistoryEntry)) return;
    const size_t end = size_t(count) * kDmaHistoryEntry + kDumpSlack;
    const size_t guard = dump_guard(size_t(count), kDmaHistoryEntry, kDmaHistoryMargin);
    const CdromDmaHistoryEntry* ring = nullptr;
    const uint64_t total = dma_debug_get_cdrom_history(&ring);
    const uint64_t oldest = oldest_of(total, CDROM_DMA_HISTORY_SIZE);
    append_head(out, id, total, oldest);
    int emitted = 0;
    const uint64_t start = newest ? window_start(total, CDROM_DMA_HISTORY_SIZE, uint64_t(count)) : oldest;
    for (uint64_t s = start; ring && s < total && emitted < count && out.size() < guard; ++s) {
        const CdromDmaHistoryEntry& r = ring[s % CDROM_DMA_HISTORY_SIZE];
        if (r.seq != s || !frames.holds(r.frame_start)) continue;
        append_dma_history_entry(out, end, r, emitted == 0);
        ++emitted;
    }
    send_with_tail(out, emitted);
}

// ---- MDEC and movies ----

void handle_mdec_state(int id, const char*)
{
    MdecDebugState s{};
    mdec_debug_get_state(&s);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"command\":\"0x%08X\",\"expected_halfwords\":%u,\"input_count\":%u,"
                          "\"output_size\":%u,\"output_pos\":%u,\"output_depth\":%u,\"output_signed\":%u,"
                          "\"output_bit15\":%u,\"busy\":%u,\"input_full\":%u,\"enable_dma_in\":%u,"
                          "\"enable_dma_out\":%u,\"last_status\":\"0x%08X\",\"decode_macroblocks\":%u,"
                          "\"decode_blocks\":%u,\"decode_stop_reason\":%u,\"decode_input_pos\":%u,"
                          "\"decode_input_end\":%u,\"dma_in_words\":%u,\"dma_out_words\":%u,"
                          "\"dma_read_underflows\":%u,\"trace_total\":%llu}",
                          id, s.command, s.expected_halfwords, s.input_count, s.output_size, s.output_pos,
                          s.output_depth, s.output_signed, s.output_bit15, s.busy, s.input_full, s.enable_dma_in,
                          s.enable_dma_out, s.last_status, s.decode_macroblocks, s.decode_blocks, s.decode_stop_reason,
                          s.decode_input_pos, s.decode_input_end, s.dma_in_words, s.dma_out_words,
                          s.dma_read_underflows, ull(mdec_debug_get_event_total()));
}

void handle_mdec_trace(int id, const char* line)
{
    const uint64_t total = mdec_debug_get_event_total();
    const uint64_t oldest = oldest_of(total, MDEC_TRACE_RING_SIZE);
    const uint64_t seq_lo =
        std::max(json_get_u64(line, "seq_lo", 32, total >= kMdecTraceDefault ? total - kMdecTraceDefault : 0), oldest);
    const uint64_t seq_hi = std::min(json_get_u64(line, "seq_hi", 32, total), total);
    const int count = clamp_int(json_get_int(line, "count", kMdecTraceDefault), 1, int(MDEC_TRACE_RING_SIZE));
    std::vector<MdecTraceRecord> records;
    try {
        records.resize(size_t(count));
    } catch (const std::bad_alloc&) {
        return debug_reply_error(id, "oom");
    }
    const uint32_t n = mdec_debug_copy_events(seq_lo, seq_hi, records.data(), uint32_t(count));
    std::string out;
    if (!reserve_dump(id, out, n, kMdecEntry)) return;
    debug_appendf(out,
                  "{\"id\":%d,\"ok\":true,\"total\":%llu,\"oldest\":%llu,\"seq_lo\":%llu,\"seq_hi\":%llu,"
                  "\"entries\":[",
                  id, ull(total), ull(oldest), ull(seq_lo), ull(seq_hi));
    for (uint32_t i = 0; i < n; ++i) append_mdec_entry(out, records[i], i == 0);
    debug_appendf(out, "],\"emitted\":%u}", n);
    debug_server_send_line(out.c_str());
}

void handle_mdec_trace_clear(int id, const char*)
{
    mdec_debug_clear();
    debug_reply_ok(id);
}

void handle_fmv_state(int id, const char*)
{
    int auto_skip = 0, no_xa_hold = 0;
    uint32_t total_table = 0, movie_id = 0;
    const char* path = nullptr;
    debug_get_fmv_config(&auto_skip, &total_table, &movie_id, &no_xa_hold, &path);
    char escaped[JSON_ESCAPE_CAPACITY];
    json_escape(path ? path : "(null)", escaped, sizeof escaped - 1);
    MdecDebugState m{};
    mdec_debug_get_state(&m);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"config_path\":\"%s\",\"auto_skip_fmv\":%d,"
                          "\"fmv_skip_no_xa_hold\":%d,\"fmv_skip_total_table\":\"0x%08X\","
                          "\"fmv_skip_movie_id\":\"0x%08X\",\"mdec_decode_count\":%u,\"mdec_decode_macroblocks\":%u,"
                          "\"mdec_dma_out_words\":%u,\"xa_stream_active\":%d,\"cd_dataready_fires\":%llu,"
                          "\"cd_irq_delivered\":%llu,\"pad1\":\"0x%04X\"}",
                          id, escaped, auto_skip, no_xa_hold, total_table, movie_id,
                          static_cast<uint32_t>(mdec_get_decode_count()), m.decode_macroblocks, m.dma_out_words,
                          cdrom_xa_stream_active(), ull(cdrom_get_dataready_fires()), ull(g_cdrom_deliver_count),
                          unsigned(sio_get_pad_buttons()) & 0xFFFFu);
}

// ---- I_MASK writes ----

void handle_imask_trace(int id, const char* line)
{
    const bool only_cleared = json_get_int(line, "only_b7c", 0) != 0;
    int next = 0, total = 0;
    const ImaskTraceRecord* ring = memory_get_imask_trace(&next, &total);
    const int n = std::min(clamp_int(json_get_int(line, "count", kImaskTraceDefault), 1, int(IMASK_TRACE_SIZE)),
                           std::max(total, 0));
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"bit7_sets\":%d,\"bit7_clears\":%d,\"total\":%d,\"count\":%d,"
                          "\"entries\":[",
                          id, int(memory_get_imask_bit7_set_count()), int(memory_get_imask_bit7_clear_count()), total,
                          n);
    const int ring_size = int(IMASK_TRACE_SIZE);
    int shown = 0;
    for (int i = 0; i < n; ++i) {
        const ImaskTraceRecord& r = ring[((next - n + i) % ring_size + ring_size) % ring_size];
        if (only_cleared && !r.bit7_cleared) continue;
        if (shown++) debug_server_send_line(",");
        debug_server_send_fmt("{\"old\":\"0x%03X\",\"new\":\"0x%03X\",\"func\":\"0x%08X\",\"pc\":\"0x%08X\",\"w\":%d,"
                              "\"b7s\":%d,\"b7c\":%d,\"exc\":%d}",
                              r.mask_before, r.mask_after, r.routine, r.store_pc, int(r.width_bits),
                              int(r.bit7_set), int(r.bit7_cleared), int(r.in_exception));
    }
    debug_server_send_line("]}\n");
}
