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

// The Default values are fallbacks for keys the request leaves out. Apart from the read log, the
// handlers then clamp the number to between 1 and a ring size or a Max constant, so a request for
// 0 entries is treated as 1.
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
// Room added on top of the per-entry budget, for the text around the entries such as the head and
// the closing "emitted" member.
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

// Bits of the COP0 status register that handle_irq_state breaks out as separate 0 or 1 members.
constexpr uint32_t kSrIEc = 1u << 0;
constexpr uint32_t kSrIM2 = 1u << 10;
constexpr uint32_t kSrBEV = 1u << 22;

// Pairs the code stored in a trace record with the name printed for it. The drive, command and DMA
// tables use character codes, the MDEC table small integers.
struct KindName {
    uint32_t kind;
    const char* name;
};

// Codes are case-sensitive: 'S' prints as "sector" while 's' prints as "sector_skip", and 'F' and
// 'f' differ in the same way.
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

// The array size is deduced from the table, so a row can be added without touching any count. A
// code with no row prints as "unknown", and the entry still appears in the dump.
template <size_t N>
const char* kind_name(const KindName (&table)[N], uint32_t kind)
{
    for (const KindName& k : table)
        if (k.kind == kind) return k.name;
    return "unknown";
}

// Records are numbered from 0, and record s lives in slot s % capacity. With 300 written and a
// capacity of 256, the first 44 have been overwritten and the oldest number still held is 44;
// until the ring has filled, it is 0.
uint64_t oldest_of(uint64_t total, uint64_t capacity)
{
    return total > capacity ? total - capacity : 0;
}

// The later of the oldest held entry and total - count.
uint64_t window_start(uint64_t total, uint64_t capacity, uint64_t count)
{
    // With total 1000, capacity 256 and count 100 the candidates are 744 and 900, so the window
    // starts at 900. Both differences are guarded, because the unsigned subtraction would wrap
    // when total is the smaller number.
    return std::max(oldest_of(total, capacity), total > count ? total - count : 0);
}

// An inclusive bound pair read from the request; a negative bound means none.
struct Bounds {
    // The values are 64-bit so that both signed and unsigned 32-bit fields, such as sector
    // addresses and frame numbers, compare without wrapping. With lo 10 and hi -1, holds accepts
    // everything from 10 upward.
    int64_t lo, hi;
    bool holds(int64_t v) const { return (lo < 0 || v >= lo) && (hi < 0 || v <= hi); }
};

Bounds read_bounds(const char* line, const char* lo_key, const char* hi_key)
{
    // A key that is absent falls back to -1, which leaves that side open, so a request without
    // either key filters nothing.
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
    // A count of 1 in the drive trace gives 360 - 144 = 216, which is longer than the head, so a
    // single entry can still start. The subtraction is guarded because size_t would wrap to a huge
    // mark and switch the limit off.
    return count * per_entry > margin ? count * per_entry - margin : 0;
}

// Leaves both the object and its "entries" array open. The caller appends the entries to the same
// string, and send_with_tail must follow to close them.
void append_head(std::string& out, int id, uint64_t total, uint64_t oldest)
{
    JsonWriter w(out);
    w.begin_object().num("id", id).boolean("ok", true).num("total", ull(total)).num("oldest", ull(oldest))
        .key("entries").begin_array();
}

// Closes what append_head opened and sends the reply as one line. The emitted figure comes last
// because it is known only after filtering and the guard have decided which entries went in.
void send_with_tail(std::string& out, int emitted)
{
    JsonWriter w(out);
    w.end_array().num("emitted", emitted).end_object();
    debug_server_send_line(out.c_str());
}

// ["0xXXXXXXXX",...], stopping before a word once the text is within the margin of end.
void append_words(std::string& out, size_t end, const uint32_t* words, int count)
{
    JsonWriter w(out);
    w.begin_array();
    for (int i = 0; i < count; ++i) {
        // A word takes at most 13 characters: ten for 0xXXXXXXXX, two quotes and a comma. Stopping
        // 16 short of the end therefore leaves space for the closing bracket, and a shortened list
        // is still valid JSON.
        if (out.size() + kWordArrayMargin >= end) break;
        w.hex(words[i], 8);
    }
    w.end_array();
}

void append_trace_entry(std::string& out, const CdromTraceRecord& r)
{
    JsonWriter jw(out);
    // The register fields are narrow integers, so they are widened with unsigned() to print as
    // numbers rather than characters. The pending delay goes through int32_t, so a countdown that
    // has passed zero shows as a small negative number.
    jw.begin_object().num("seq", ull(r.seq)).str("kind", kind_name(kDriveTraceKinds, r.kind))
        .hex("addr", r.address).hex("val", r.value).num("w", unsigned(r.width)).hex("func", r.func)
        .hex("pc", r.store_pc).num("frame", r.frame).hex("i_stat", r.i_stat).num("index", unsigned(r.index_reg))
        .hex("stat", unsigned(r.stat_reg), 2).hex("request", unsigned(r.request_reg), 2)
        .hex("irq_enable", unsigned(r.irq_enable), 2).hex("irq_flag", unsigned(r.irq_flag), 2)
        .hex("mode", unsigned(r.mode_reg), 2).num("param", unsigned(r.param_count))
        .num("resp_read", unsigned(r.response_read)).num("resp_count", unsigned(r.response_count))
        .num("sector_avail", unsigned(r.slot_has_unread)).num("sector_pos", r.slot_read_pos)
        .num("sector_size", r.slot_size).hex("pending_cmd", unsigned(r.pending_cmd), 2)
        .num("pending", unsigned(r.pending_armed)).num("pending_delay", static_cast<int32_t>(r.pending_cycles))
        .num("reading", unsigned(r.reading)).hex("read_cmd", unsigned(r.read_cmd), 2).num("read_delay", r.read_delay)
        .end_object();
}

void append_command_entry(std::string& out, const CdromCommandRecord& r)
{
    JsonWriter w(out);
    w.begin_object().num("seq", ull(r.seq)).num("cycle", ull(r.cycle)).num("frame", r.frame)
        .str("kind", kind_name(kCommandKinds, r.kind)).hex("cmd", unsigned(r.opcode), 2)
        .num("param_count", unsigned(r.param_count)).key("params").begin_array();
    // "param_count" above prints the recorded count as it is, while the loop is held to the size
    // of the params array, so a larger count cannot read past it.
    const int params = std::min<int>(r.param_count, int(sizeof(r.params)));
    for (int i = 0; i < params; ++i) w.hex(unsigned(r.params[i]), 2);
    w.end_array().hex("stat", unsigned(r.stat_reg), 2).hex("request", unsigned(r.request_reg), 2)
        .hex("irq_enable", unsigned(r.irq_enable), 2).hex("irq_flag", unsigned(r.irq_flag), 2)
        .hex("mode", unsigned(r.mode_reg), 2).key("seek_msf").begin_array().num(unsigned(r.seek_min))
        .num(unsigned(r.seek_sec)).num(unsigned(r.seek_sect)).end_array().key("read_msf").begin_array()
        .num(unsigned(r.read_min)).num(unsigned(r.read_sec)).num(unsigned(r.read_sect)).end_array()
        .hex("read_cmd", unsigned(r.read_cmd), 2).num("reading", unsigned(r.reading))
        .hex("pending_cmd", unsigned(r.pending_cmd), 2).num("pending", unsigned(r.pending_armed))
        .hex("queued_cmd", unsigned(r.queued_opcode), 2).num("queued", unsigned(r.queued)).hex("func", r.func)
        .hex("pc", r.store_pc).hex("i_stat", r.i_stat).end_object();
}

void append_sector_entry(std::string& out, const CdromSectorRecord& r)
{
    // The clamped length is used for both "bytes_len" and the hex text, so the hex always holds
    // two digits per reported byte. "size" is the separate figure r.bytes and can differ from it.
    const size_t kept = std::min<size_t>(r.kept, CDROM_SECTOR_KEEP_BYTES);
    JsonWriter(out).begin_object().num("seq", ull(r.seq)).num("lba", r.lba).num("size", r.bytes).num("frame", r.frame)
        .hex("mode", unsigned(r.mode_reg), 2).num("have_raw", unsigned(r.have_raw)).hex("raw_mode", unsigned(r.raw_mode), 2)
        .num("xa_file", unsigned(r.file)).num("xa_channel", unsigned(r.channel)).hex("xa_submode", unsigned(r.submode), 2)
        .hex("xa_coding", unsigned(r.coding), 2).num("data_delivered", unsigned(r.into_ring))
        .num("xa_audio_delivered", unsigned(r.taken_by_xa)).num("skip_reason", unsigned(r.not_delivered))
        .num("bytes_len", unsigned(kept)).key("hex").hex_bytes(r.data, kept, JSON_HEX_LOWER).end_object();
}

void append_dma_trace_entry(std::string& out, const DmaTraceRecord& r)
{
    JsonWriter w(out);
    w.begin_object().num("seq", ull(r.seq)).num("frame", r.frame)
        .str("kind", kind_name(kDmaTraceKinds, r.kind)).num("ch", r.ch).num("words", r.words).hex("madr", r.madr)
        .hex("bcr", r.bcr).hex("chcr", r.chcr).hex("dpcr", r.dpcr).hex("dicr_before", r.dicr_before)
        .hex("dicr_after", r.dicr_after).hex("i_stat_before", r.i_stat_before).hex("i_stat_after", r.i_stat_after)
        .hex("func", r.func).hex("pc", r.pc).end_object();
}

// end is the planned size of the whole reply, not of this entry; the two word lists shorten
// themselves as the text nears it.
void append_dma_history_entry(std::string& out, size_t end, const CdromDmaHistoryEntry& r)
{
    JsonWriter w(out);
    w.begin_object().num("seq", ull(r.seq)).num("frame_start", r.frame_start).num("frame_end", r.frame_end)
        .hex("start_addr", r.start_addr).hex("final_addr", r.final_addr).num("requested_words", r.requested_words)
        .num("moved_words", r.moved_words).hex("bcr", r.bcr).hex("chcr", r.chcr).hex("dpcr", r.dpcr)
        .hex("dicr_start", r.dicr_start).hex("dicr_end", r.dicr_end).hex("i_stat_start", r.i_stat_start)
        .hex("i_stat_end", r.i_stat_end).hex("func", r.func).hex("pc", r.pc).num("lba", r.lba)
        .num("sector_size", static_cast<int32_t>(r.sector_size))
        .num("sector_read_pos_start", static_cast<int32_t>(r.sector_read_pos_start))
        .num("sector_read_pos_end", static_cast<int32_t>(r.sector_read_pos_end)).hex("mode", unsigned(r.mode), 2)
        .num("sector_available_start", unsigned(r.sector_available_start))
        .num("sector_available_end", unsigned(r.sector_available_end)).num("completed", unsigned(r.completed))
        .key("first_words");
    // append_words writes through a writer of its own onto the same string, which supplies the
    // value for the key just written. The recorded count is limited to the capture array before it
    // is used as a loop bound.
    append_words(out, end, r.first_words, std::min<int>(r.first_count, CDROM_DMA_CAPTURE_WORDS));
    w.key("last_words");
    append_words(out, end, r.last_words, std::min<int>(r.last_count, CDROM_DMA_CAPTURE_WORDS));
    w.end_object();
}

void append_mdec_entry(std::string& out, const MdecTraceRecord& r)
{
    JsonWriter w(out);
    w.begin_object().num("seq", ull(r.seq)).num("frame", r.frame).str("kind", kind_name(kMdecKinds, r.kind))
        .hex("value", r.value).hex("command", r.command).num("input_count", r.input_count)
        .num("expected_halfwords", r.expected_halfwords).num("output_size", r.output_size)
        .num("output_pos", r.output_pos).num("macroblocks", r.macroblocks).num("blocks", r.blocks)
        .num("stop_reason", r.stop_reason).num("underruns", r.underruns).end_object();
}

} // namespace

// ---- CD-ROM drive ----

void handle_cdrom_state(int id, const char*)
{
    // The drive values all come from this one snapshot, so the reply is built from a single copy
    // rather than from repeated reads of the drive.
    CdromDebugSnapshot s;
    cdrom_debug_snapshot(&s);
    std::string out;
    JsonWriter w(out);
    w.begin_object().num("id", id).boolean("ok", true).num("seq", ull(s.trace_seq))
        .num("has_disc", int(s.disc_present)).num("index", unsigned(s.index_reg)).hex("stat", unsigned(s.stat_reg), 2)
        .hex("request", unsigned(s.request_reg), 2).hex("irq_enable", unsigned(s.irq_enable), 2)
        .hex("irq_flag", unsigned(s.irq_flag), 2).hex("mode", unsigned(s.mode_reg), 2)
        .num("param_count", int(s.param_count)).num("response_read", int(s.response_read))
        .num("response_count", int(s.response_count)).num("sector_available", int(s.slot_has_unread))
        .num("sector_read_pos", int(s.slot_read_pos)).num("sector_size", int(s.slot_size))
        .num("reading", int(s.reading)).key("read_msf").begin_array().num(int(s.read_min)).num(int(s.read_sec))
        .num(int(s.read_sect)).end_array().hex("read_cmd", unsigned(s.read_cmd), 2).num("read_delay", s.read_delay);
    // The drive never holds a read back, so both read-hold figures stay 0.
    w.num("read_hold_cycles", 0).num("read_hold_events", 0).num("int1_pended", ull(s.int1_pended))
        .num("int1_lost", ull(s.int1_lost)).num("int1_pending_now", unsigned(s.pending_dataready))
        .num("accel_consumer_waits", ull(s.accel_consumer_waits))
        .num("accel_consumer_wait_cycles", ull(s.accel_consumer_wait_cycles)).num("ring_starved", ull(s.ring_starved))
        .num("ring_dropped", ull(s.ring_dropped)).num("filter_file", unsigned(s.filter_file))
        .num("filter_channel", unsigned(s.filter_channel)).num("muted", unsigned(s.cd_muted)).key("seek_msf")
        .begin_array().num(unsigned(s.seek_min)).num(unsigned(s.seek_sec)).num(unsigned(s.seek_sect)).end_array();
    w.key("pending").begin_object().hex("cmd", unsigned(s.pending_cmd), 2)
        .num("active", int(s.pending_armed)).num("delay", int(s.pending_cycles)).num("phase", int(s.pending_stage))
        .end_object().key("last_sector").begin_object().num("lba", s.last_sector_lba)
        .num("size", int(s.last_sector_size)).num("frame", s.last_sector_frame)
        .hex("mode", unsigned(s.last_sector_mode), 2).num("have_raw", unsigned(s.last_sector_have_raw)).end_object()
        .hex("i_stat", s.i_stat).end_object();
    debug_server_send_line(out.c_str());
}

void handle_cdrom_sector_dump(int id, const char* line)
{
    // A negative offset becomes 0 and the length is held to 1 through 2340, so the conversions to
    // unsigned below cannot turn a negative request into a huge one.
    const int offset = std::max(json_get_int(line, "offset", 0), 0);
    const int len = clamp_int(json_get_int(line, "len", kSectorDumpDefault), 1, kSectorDumpMax);
    std::vector<uint8_t> bytes;
    std::string out;
    CdromLastSectorInfo info{};
    uint32_t n = 0;
    // Both allocations sit inside the try block, so running out of memory becomes an "oom" reply
    // instead of an exception leaving the handler.
    try {
        bytes.resize(size_t(len));
        n = cdrom_debug_copy_last_sector(uint32_t(offset), uint32_t(len), bytes.data(), &info);
        // Each byte becomes two hex digits, and 512 covers the other members: a full 2340-byte
        // dump reserves 4680 + 512 = 5192 characters.
        out.reserve(2 * size_t(n) + 512);
    } catch (const std::bad_alloc&) {
        return debug_reply_error(id, "oom");
    }
    JsonWriter(out).begin_object().num("id", id).boolean("ok", true).key("current").begin_object()
        .num("available", int(info.slot_has_unread)).num("read_pos", int(info.slot_read_pos))
        .num("size", int(info.slot_size)).end_object().key("last").begin_object().num("lba", info.last_sector_lba)
        .num("size", int(info.last_sector_size)).num("frame", info.last_sector_frame)
        .hex("mode", unsigned(info.last_sector_mode), 2).num("have_raw", unsigned(info.last_sector_have_raw))
        .end_object().num("offset", offset).num("len", n).key("hex").hex_bytes(bytes.data(), n, JSON_HEX_LOWER)
        .end_object();
    debug_server_send_line(out.c_str());
}

// Answers newest first. Entries rejected by the lba filter do not use up count, so the search goes
// back as far as the oldest held record to find enough matches.
void handle_cdrom_sector_history(int id, const char* line)
{
    const int count = clamp_int(json_get_int(line, "count", kSectorHistoryDefault), 1, int(CDROM_SECTOR_RECORDS));
    uint32_t lba_value = 0;
    // The separate flag tells a request for sector 0 from a request with no filter. The value is
    // parsed as hexadecimal and then made signed to match the record's field.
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
    // s stays one above the record being read, which lets the unsigned counter run down without
    // passing zero. With 300 written and 256 held, s goes from 300 to 45 and reads records 299 to
    // 44. A null ring gives an empty but complete reply.
    for (uint64_t s = total; ring && s > oldest && emitted < count && out.size() < guard; --s) {
        const CdromSectorRecord& r = ring[(s - 1) % CDROM_SECTOR_RECORDS];
        // The slot must carry the number expected for it; a slot holding some other record is
        // passed over instead of being listed under the wrong position.
        if (r.seq != s - 1 || (by_lba && r.lba != lba)) continue;
        append_sector_entry(out, r);
        ++emitted;
    }
    send_with_tail(out, emitted);
}

// Walks backward like the sector history, so the reply starts with the latest command. The frame
// bounds are applied before counting, and the reply holds up to count matches from anywhere in the
// ring.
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
    // If the text reaches the guard before count entries are out, the loop ends early, and the
    // commands left out are the older ones.
    for (uint64_t s = total; ring && s > oldest && emitted < count && out.size() < guard; --s) {
        const CdromCommandRecord& r = ring[(s - 1) % CDROM_COMMAND_RECORDS];
        if (r.seq != s - 1 || !frames.holds(r.frame)) continue;
        append_command_entry(out, r);
        ++emitted;
    }
    send_with_tail(out, emitted);
}

// Answers oldest first, unlike the sector and command histories. The window of the last count
// records is fixed before the frame filter runs, so matching records older than the window are not
// found; raise count to reach them.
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
    // The window holds at most count records, so no separate check on emitted is needed. When the
    // guard ends the loop early, it is the newest records that are left out.
    for (uint64_t s = window_start(total, CDROM_TRACE_RECORDS, uint64_t(count));
         ring && s < total && out.size() < guard; ++s) {
        const CdromTraceRecord& r = ring[s % CDROM_TRACE_RECORDS];
        if (r.seq != s || !frames.holds(r.frame)) continue;
        append_trace_entry(out, r);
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

// Sends the reply in pieces, one per record, instead of building one reserved string, so there is
// no size guard and no "oom" answer here.
void handle_cdrom_timing_dump(int id, const char* line)
{
    const int tail = clamp_int(json_get_int(line, "tail", kTimingTailDefault), 1, int(CDROM_TIMING_RECORDS));
    const Bounds lbas = read_bounds(line, "lba_lo", "lba_hi");
    // Read once and used for both the head and the loop bound, so the listed range agrees with the
    // reported total.
    const uint64_t total = cdrom_timing_total();
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("total", ull(total)).key("entries").begin_array();
    });
    // The comma depends on what has already been sent, not on the loop index, because the first
    // records may be skipped by the lookup or by the lba bounds.
    bool first = true;
    for (uint64_t s = total > uint64_t(tail) ? total - uint64_t(tail) : 0; s < total; ++s) {
        CdromTimingRecord r;
        if (!cdrom_timing_record(s, &r) || !lbas.holds(r.lba)) continue;
        debug_send_json([&](JsonWriter& w) {
            // The low six flag bits are printed one by one. Flags of 0x13 have bits 0, 1 and 4
            // set, so data, dma and irq_armed are 1 while pended, lost and intc_seen are 0.
            w.text(first ? "" : ",").begin_object().num("seq", ull(r.seq)).num("lba", r.lba).num("frame", r.frame)
                .num("due", ull(r.due_cycle)).num("buffer", ull(r.read_cycle)).num("irq_arm", ull(r.posted_cycle))
                .num("intc", ull(r.raised_cycle)).num("data", r.flags & 1u).num("dma", (r.flags >> 1) & 1u)
                .num("pended", (r.flags >> 2) & 1u).num("lost", (r.flags >> 3) & 1u)
                .num("irq_armed", (r.flags >> 4) & 1u).num("intc_seen", (r.flags >> 5) & 1u).end_object();
        });
        first = false;
    }
    debug_send_list_end(true);
}

void handle_cdrom_timing(int id, const char* line)
{
    // The reset comes before the statistics are read, so a request with reset set to 1 gets the
    // figures as they stand after it, not those it discarded.
    if (json_get_int(line, "reset", 0) == 1) cdrom_timing_reset();
    // Starting as an empty string keeps the buffer terminated even if nothing is written to it.
    // The text is then placed among the reply's own members, so it must be a member list without
    // enclosing braces.
    char stats[kTimingStatsBuffer] = "";
    cdrom_timing_stats_json(stats, sizeof(stats));
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).members(stats).end_object().text("\n");
    });
}

void handle_cdrom_bursts(int id, const char* line)
{
    // The upper limit is also the size of the local array below, so the two must stay tied to
    // kBurstsMax.
    const int count = clamp_int(json_get_int(line, "count", kBurstsDefault), 1, kBurstsMax);
    CdromBurst bursts[kBurstsMax];
    // The returned number is held between 0 and count, so a negative result lists nothing and a
    // larger one cannot lead the loop past the array.
    const int n = std::clamp(cdrom_get_bursts(bursts, count), 0, count);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("total", static_cast<uint32_t>(cdrom_get_burst_total()))
            .num("instant_max_per_frame", cdrom_get_instant_rate()).key("bursts").begin_array();
    });
    for (int i = 0; i < n; ++i) {
        const CdromBurst& b = bursts[i];
        debug_send_json([&](JsonWriter& w) {
            // Both frame numbers are inclusive, hence the added 1: a burst from frame 100 to frame
            // 130 spans 31 frames, and one that starts and ends in the same frame counts as 1.
            w.text(i ? "," : "").begin_object().num("start_frame", b.first_frame).num("end_frame", b.last_frame)
                .num("frames", b.last_frame - b.first_frame + 1).num("ms", ull(b.last_ms - b.first_ms))
                .num("sectors", b.sectors).num("rate", b.rate).num("divisor", b.divisor).end_object();
        });
    }
    debug_send_list_end(true);
}

void handle_cdrom_instant_rate(int id, const char* line)
{
    const int n = json_get_int(line, "n", 0);
    // Zero, a negative number or a missing key leaves the rate alone, so the command also works as
    // a plain query. The reply reads the rate back through the getter instead of echoing n.
    if (n > 0) cdrom_set_instant_rate(n);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("instant_max_per_frame", cdrom_get_instant_rate())
            .end_object().text("\n");
    });
}

// Reports the overwrite count with the details of just the first and the last one; those between
// are visible only in the count.
void handle_cd_overwrite(int id, const char*)
{
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("overwrites", g_cd_overwrite_count).key("first")
            .begin_object().num("prev_int", unsigned(g_cd_overwrite_first_prev))
            .num("new_int", unsigned(g_cd_overwrite_first_new)).num("frame", g_cd_overwrite_first_frame).end_object()
            .key("last").begin_object().num("prev_int", unsigned(g_cd_overwrite_last_prev))
            .num("new_int", unsigned(g_cd_overwrite_last_new)).num("frame", g_cd_overwrite_last_frame).end_object()
            .end_object().text("\n");
    });
}

void handle_cd_read_log(int id, const char* line)
{
    // A negative tail, taken as unsigned, sets no limit.
    const uint32_t tail = static_cast<uint32_t>(json_get_int(line, "tail", kReadLogTailDefault));
    // These bounds and max_entries thin out the window chosen by tail and do not widen it, so a
    // matching entry older than the window is not listed.
    const Bounds lbas = read_bounds(line, "lba_lo", "lba_hi");
    const int max_entries = json_get_int(line, "max_entries", kReadLogMaxEntries);
    const uint32_t total = cd_dma_log_get_total();
    // With 70000 logged and a tail of -1, the kept limit wins: count is 65536 and the loop starts
    // at index 4464. As count never exceeds total, total - count cannot wrap.
    const uint32_t count = std::min({total, kReadLogKept, tail});
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("total", total).num("count", int(count)).key("entries")
            .begin_array();
    });
    int emitted = 0;
    // Only listed entries count toward max_entries, and a value of 0 or less gives an empty list.
    // The "count" in the head is the size of the window searched, so it can be larger than the
    // number of entries that follow.
    for (uint32_t index = total - count; index < total && emitted < max_entries; ++index) {
        // Starting at -1 means an entry that is not filled in is skipped by the same test that
        // drops negative sector numbers.
        int32_t lba = -1;
        uint32_t dest = 0, size = 0;
        cd_dma_log_get_entry(index, &lba, &dest, &size);
        if (lba < 0 || !lbas.holds(lba)) continue;
        debug_send_json([&](JsonWriter& w) {
            w.text(emitted ? "," : "").begin_object().num("lba", lba).hex("dest", dest).num("size", size).end_object();
        });
        ++emitted;
    }
    debug_send_list_end(true);
}

void handle_warm_cd_route(int id, const char* line)
{
    const int enable = json_get_int(line, "enable", -1);
    // Only an explicit 0 or 1 switches the route. The default of -1, like any other number, leaves
    // it as it is and just returns the statistics, which are read after the switch.
    if (enable == 0 || enable == 1) cdrom_warm_route_set_enabled(enable);
    char stats[kWarmStatsBuffer] = "";
    cdrom_warm_route_stats_json(stats, sizeof(stats));
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).members(stats).end_object().text("\n");
    });
}

void handle_turbo_loads(int id, const char* line)
{
    const int n = json_get_int(line, "n", -1);
    // Follows the same pattern as the warm route command: 0 and 1 set the flag, anything else only
    // reports it. The reply prints the flag after the change.
    if (n == 0 || n == 1) g_turbo_loads_enabled = n;
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("enabled", g_turbo_loads_enabled)
            .num("load_active", cdrom_load_in_progress()).num("game_started", fntrace_is_game_started())
            .num("turbo_frames", ull(g_turbo_loads_frames)).end_object().text("\n");
    });
}

// ---- interrupts, vblank pacing and root counters ----

void handle_irq_state(int id, const char*)
{
    // Without a CPU pointer the status register is taken as 0, so the interrupt registers can
    // still be reported, with IEc, IM2 and BEV all 0.
    const uint32_t sr = debug_cpu_ptr ? debug_cpu_ptr->cop0[COP0_SR] : 0;
    debug_send_json([&](JsonWriter& w) {
        // "pending" holds the requests that are both raised and enabled. For the status bits, an
        // sr of 0x00400401 has bits 0, 10 and 22 set and prints 1 for all three.
        w.begin_object().num("id", id).boolean("ok", true).hex("i_stat", i_stat).hex("i_mask", i_mask)
            .hex("pending", i_stat & i_mask).hex("cop0_sr", sr).num("IEc", (sr & kSrIEc) ? 1 : 0)
            .num("IM2", (sr & kSrIM2) ? 1 : 0).num("BEV", (sr & kSrBEV) ? 1 : 0).hex("dpcr", dma_get_dpcr())
            .hex("dicr", dma_get_dicr()).end_object();
    });
}

void handle_vblank_rate(int id, const char*)
{
    // Raised and delivered vblanks are printed as separate counters so that they can be compared.
    // The three doff values are read from globals holding the last stored figures and are not
    // computed here.
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("cycle_paced_raise", ull(g_vblank_raise_count))
            .num("delivered", ull(g_vblank_deliver_count)).num("pollhack_raise", ull(g_pollhack_vblank_count))
            .num("doff_min", g_doff_min_last).num("doff_max", g_doff_max_last)
            .num("doff_cnt", static_cast<uint32_t>(g_doff_cnt_last)).end_object();
    });
}

void handle_cycles_to_next_event(int id, const char*)
{
    // The mask is copied once, so the figures for the timers, drive, DMA and serial port all
    // answer for the same mask that the reply prints. cycles_to_next_event takes no argument and
    // works out its own value.
    const uint32_t mask = i_mask;
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).hex("i_stat", i_stat).hex("i_mask", mask)
            .num("cycles_to_next_event", cycles_to_next_event()).num("timers", timers_cycles_to_irq(int(mask)))
            .num("cdrom", cdrom_cycles_to_irq(mask)).num("dma", dma_cycles_to_irq(mask))
            .num("sio", sio_cycles_to_irq(mask)).end_object();
    });
}

void handle_timers_state(int id, const char*)
{
    uint16_t counts[3], targets[3];
    uint32_t modes[3], lines[3], fracs[3];
    // One call fills all five arrays, and index ch means the same timer in each of them. The
    // interrupt line is printed as signed, so a stored 0xFFFFFFFF appears as -1.
    timers_get_snapshot(counts, modes, targets, lines, fracs);
    std::string out;
    JsonWriter w(out);
    w.begin_object().num("id", id).boolean("ok", true).key("timers").begin_array();
    for (int ch = 0; ch < 3; ++ch)
        w.begin_object().num("ch", ch).num("counter", unsigned(counts[ch])).hex("mode", modes[ch], 4)
            .num("target", unsigned(targets[ch])).num("irq_line", static_cast<int32_t>(lines[ch]))
            .num("frac", fracs[ch]).end_object();
    w.end_array().end_object();
    debug_server_send_line(out.c_str());
}

// ---- DMA ----

void handle_dma_state(int id, const char*)
{
    // Zeroed before the call, so a field that the call leaves alone prints as 0 rather than as
    // stack contents.
    DmaDebugState s{};
    dma_debug_get_state(&s);
    std::string out;
    JsonWriter w(out);
    w.begin_object().num("id", id).boolean("ok", true).hex("dpcr", s.dpcr).hex("dicr", s.dicr)
        .key("channels").begin_array();
    for (int ch = 0; ch < 7; ++ch) {
        const DmaChannelDebug& c = s.channels[ch];
        w.begin_object().num("ch", ch).hex("madr", c.madr).hex("bcr", c.bcr).hex("chcr", c.chcr)
            .num("active", c.active).num("remaining_words", c.remaining_words).num("cycles_accum", c.cycles_accum)
            .end_object();
    }
    w.end_array().end_object();
    debug_server_send_line(out.c_str());
}

// Lists the last count records, oldest first, as the drive trace does but with no frame filter. An
// entry is missing only if its slot holds another number or the guard was reached.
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
        append_dma_trace_entry(out, r);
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
    // Decides where the forward walk starts. With 100 records, all still held, and a count of 10,
    // the default starts at record 0 and newest starts at record 90. Entries come out oldest first
    // in both cases.
    const bool newest = json_get_int(line, "newest", 0) != 0;
    std::string out;
    if (!reserve_dump(id, out, size_t(count), kDmaHistoryEntry)) return;
    // The same sum that reserve_dump uses, 1152 + 256 = 1408 characters for one entry. The guard
    // decides whether an entry may start; this mark decides how many captured words fit in one
    // that has.
    const size_t end = size_t(count) * kDmaHistoryEntry + kDumpSlack;
    const size_t guard = dump_guard(size_t(count), kDmaHistoryEntry, kDmaHistoryMargin);
    const CdromDmaHistoryEntry* ring = nullptr;
    const uint64_t total = dma_debug_get_cdrom_history(&ring);
    const uint64_t oldest = oldest_of(total, CDROM_DMA_HISTORY_SIZE);
    append_head(out, id, total, oldest);
    int emitted = 0;
    const uint64_t start = newest ? window_start(total, CDROM_DMA_HISTORY_SIZE, uint64_t(count)) : oldest;
    // The check on emitted matters when starting from the oldest record, since the walk could
    // otherwise cover the whole ring. With a frame filter, the default start finds the earliest
    // matches, while newest looks only at the last count records.
    for (uint64_t s = start; ring && s < total && emitted < count && out.size() < guard; ++s) {
        const CdromDmaHistoryEntry& r = ring[s % CDROM_DMA_HISTORY_SIZE];
        if (r.seq != s || !frames.holds(r.frame_start)) continue;
        append_dma_history_entry(out, end, r);
        ++emitted;
    }
    send_with_tail(out, emitted);
}

// ---- MDEC and movies ----

void handle_mdec_state(int id, const char*)
{
    MdecDebugState s{};
    mdec_debug_get_state(&s);
    debug_send_json([&](JsonWriter& w) {
        // The trace total comes from its own call, not from the state structure, and matches the
        // "total" that handle_mdec_trace reports while no event is added in between.
        w.begin_object().num("id", id).boolean("ok", true).hex("command", s.command)
            .num("expected_halfwords", s.expected_halfwords).num("input_count", s.input_count)
            .num("output_size", s.output_size).num("output_pos", s.output_pos).num("output_depth", s.output_depth)
            .num("output_signed", s.output_signed).num("output_bit15", s.output_bit15).num("busy", s.busy)
            .num("input_full", s.input_full).num("enable_dma_in", s.enable_dma_in)
            .num("enable_dma_out", s.enable_dma_out).hex("last_status", s.last_status)
            .num("decode_macroblocks", s.decode_macroblocks).num("decode_blocks", s.decode_blocks)
            .num("decode_stop_reason", s.decode_stop_reason).num("decode_input_pos", s.decode_input_pos)
            .num("decode_input_end", s.decode_input_end).num("dma_in_words", s.dma_in_words)
            .num("dma_out_words", s.dma_out_words).num("dma_read_underflows", s.dma_read_underflows)
            .num("trace_total", ull(mdec_debug_get_event_total())).end_object();
    });
}

// Selects by sequence number, unlike the other ring dumps, and works on copied records instead of
// a pointer into the ring.
void handle_mdec_trace(int id, const char* line)
{
    const uint64_t total = mdec_debug_get_event_total();
    const uint64_t oldest = oldest_of(total, MDEC_TRACE_RING_SIZE);
    // Without seq_lo the range starts 256 events back: 744 for a total of 1000, or 0 for a total
    // of 100. Either way it is raised to the oldest event still held, and seq_hi is cut to the
    // total.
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
    JsonWriter w(out);
    // Reserved for the n records that were copied, not for the count requested. This has to come
    // before the first write, because on failure the error has already been answered and nothing
    // else may be sent.
    if (!reserve_dump(id, out, n, kMdecEntry)) return;
    w.begin_object().num("id", id).boolean("ok", true).num("total", ull(total)).num("oldest", ull(oldest))
        .num("seq_lo", ull(seq_lo)).num("seq_hi", ull(seq_hi)).key("entries").begin_array();
    for (uint32_t i = 0; i < n; ++i) append_mdec_entry(out, records[i]);
    w.end_array().num("emitted", n).end_object();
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
    // The locals are preset so that the reply has defined values for any setting the call does not
    // fill in; a null path prints as "(null)".
    debug_get_fmv_config(&auto_skip, &total_table, &movie_id, &no_xa_hold, &path);
    MdecDebugState m{};
    mdec_debug_get_state(&m);
    debug_send_json([&](JsonWriter& w) {
        // The path is the one free-length text here, so it is cut at REPLY_TEXT_LIMIT. The pad
        // buttons are masked to 16 bits to match their four hex digits.
        w.begin_object().num("id", id).boolean("ok", true).str("config_path", path ? path : "(null)", REPLY_TEXT_LIMIT)
            .num("auto_skip_fmv", auto_skip).num("fmv_skip_no_xa_hold", no_xa_hold)
            .hex("fmv_skip_total_table", total_table).hex("fmv_skip_movie_id", movie_id)
            .num("mdec_decode_count", static_cast<uint32_t>(mdec_get_decode_count()))
            .num("mdec_decode_macroblocks", m.decode_macroblocks).num("mdec_dma_out_words", m.dma_out_words)
            .num("xa_stream_active", cdrom_xa_stream_active())
            .num("cd_dataready_fires", ull(cdrom_get_dataready_fires()))
            .num("cd_irq_delivered", ull(g_cdrom_deliver_count))
            .hex("pad1", unsigned(sio_get_pad_buttons()) & 0xFFFFu, 4).end_object();
    });
}

// ---- I_MASK writes ----

void handle_imask_trace(int id, const char* line)
{
    const bool only_cleared = json_get_int(line, "only_b7c", 0) != 0;
    int next = 0, total = 0;
    const ImaskTraceRecord* ring = memory_get_imask_trace(&next, &total);
    // Limited by the number of records written so far, so slots never filled are not listed: with
    // 10 writes and a count of 64, n is 10. A negative total counts as 0.
    const int n = std::min(clamp_int(json_get_int(line, "count", kImaskTraceDefault), 1, int(IMASK_TRACE_SIZE)),
                           std::max(total, 0));
    debug_send_json([&](JsonWriter& jw) {
        jw.begin_object().num("id", id).boolean("ok", true).num("bit7_sets", int(memory_get_imask_bit7_set_count()))
            .num("bit7_clears", int(memory_get_imask_bit7_clear_count())).num("total", total).num("count", n)
            .key("entries").begin_array();
    });
    const int ring_size = int(IMASK_TRACE_SIZE);
    int shown = 0;
    for (int i = 0; i < n; ++i) {
        // next is the slot after the newest record, so the walk runs from oldest to newest. The
        // extra addition is needed because % keeps the sign: in a ring of 16 with next 2 and n 5,
        // the first index is -3, which becomes slot 13.
        const ImaskTraceRecord& r = ring[((next - n + i) % ring_size + ring_size) % ring_size];
        // The filter works inside the window already chosen, so "count" in the head can be larger
        // than the number of entries shown.
        if (only_cleared && !r.bit7_cleared) continue;
        // The comma goes out before every entry but the first one shown; counting shown entries
        // instead of using i keeps the list valid when leading records are filtered out.
        if (shown++) debug_server_send_line(",");
        debug_send_json([&](JsonWriter& jw) {
            jw.begin_object().hex("old", r.mask_before, 3).hex("new", r.mask_after, 3).hex("func", r.routine)
                .hex("pc", r.store_pc).num("w", int(r.width_bits)).num("b7s", int(r.bit7_set))
                .num("b7c", int(r.bit7_cleared)).num("exc", int(r.in_exception)).end_object();
        });
    }
    debug_send_list_end(true);
}
