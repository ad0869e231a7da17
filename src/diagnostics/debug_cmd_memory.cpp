// Debug commands for guest registers and memory, watchpoints, the frame history with its
// RAM snapshots, the read-record buffer and the fingerprint ring.
#include <cstring>
#include <string>

#include "core/core.h"
#include "diagnostics/debug_commands.h"
#include "diagnostics/debug_server_internal.h"

namespace {

constexpr int kReadRamMax = 2097152;
constexpr int kMemWordsMax = 256;
constexpr int kFrameSpanMax = 199;
constexpr int kRecDumpDefault = 1500;
constexpr int kRecDumpMax = 4000;
constexpr int kFpDefault = 1024;
constexpr uint32_t kRecKindMmioRead = 3;
constexpr const char* kRecKindNames[] = {"ramw", "spw", "mmiow", "mmior", "ramr"};

// An address key: false (and "missing addr" answered) when absent.
bool read_addr(int id, const char* line, uint32_t& addr)
{
    if (json_get_hex32(line, "addr", &addr)) return true;
    debug_reply_error(id, "missing addr");
    return false;
}

uint64_t oldest_held()
{
    return s_history_count >= FRAME_HISTORY_SIZE ? s_history_count - FRAME_HISTORY_SIZE : 0;
}

bool frame_held(int64_t f)
{
    return debug_frame_history() && f >= 0 && static_cast<uint64_t>(f) >= oldest_held() &&
           static_cast<uint64_t>(f) < s_history_count;
}

// The record of a held frame that carries its own number; null otherwise.
const FrameRecord* held_record(int64_t f)
{
    if (!frame_held(f)) return nullptr;
    const FrameRecord& r = debug_frame_history()[static_cast<uint64_t>(f) % FRAME_HISTORY_SIZE];
    return r.frame == static_cast<uint32_t>(f) ? &r : nullptr;
}

void append_hex_bytes(std::string& out, const uint8_t* bytes, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    for (size_t i = 0; i < n; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 15]);
    }
}

void append_gpr(std::string& out, const uint32_t* gpr)
{
    out += "\"gpr\":[";
    for (int i = 0; i < 32; ++i) debug_appendf(out, "%s\"0x%08X\"", i ? "," : "", gpr[i]);
    out += "]";
}

// "start"/"end" of the range commands; false with the error answered.
bool read_span(int id, const char* line, int& start, int& end)
{
    start = json_get_int(line, "start", -1);
    end = json_get_int(line, "end", -1);
    if (start < 0 || end < 0) {
        debug_reply_error(id, "missing start/end");
        return false;
    }
    if (static_cast<int64_t>(end) - start > kFrameSpanMax) {
        debug_reply_error(id, "max 200 frames per request");
        return false;
    }
    return true;
}

const char* rec_kind_name(uint8_t kind)
{
    return kind < std::size(kRecKindNames) ? kRecKindNames[kind] : "?";
}

} // namespace

void handle_get_registers(int id, const char*)
{
    const CPUState* cpu = debug_cpu_ptr;
    if (!cpu) return debug_reply_error(id, "no cpu");
    std::string out;
    debug_appendf(out, "{\"id\":%d,\"ok\":true,\"frame\":%llu,", id, static_cast<unsigned long long>(s_frame_count));
    append_gpr(out, cpu->gpr);
    debug_appendf(out,
                  ",\"hi\":\"0x%08X\",\"lo\":\"0x%08X\",\"cop0_sr\":\"0x%08X\",\"cop0_cause\":\"0x%08X\","
                  "\"cop0_epc\":\"0x%08X\",\"i_stat\":\"0x%08X\",\"i_mask\":\"0x%08X\",\"pc\":\"0x%08X\"}",
                  cpu->hi, cpu->lo, cpu->cop0[12], cpu->cop0[13], cpu->cop0[14], i_stat, i_mask, cpu->pc);
    debug_server_send_line(out.c_str());
}

void handle_read_ram(int id, const char* line)
{
    uint32_t addr = 0;
    if (!read_addr(id, line, addr)) return;
    const int len = clamp_int(json_get_int(line, "len", 1), 1, kReadRamMax);
    std::string out;
    out.reserve(static_cast<size_t>(len) * 2 + 256);
    debug_appendf(out, "{\"id\":%d,\"ok\":true,\"addr\":\"0x%08X\",\"len\":%d,\"hex\":\"", id, addr, len);
    for (int i = 0; i < len; ++i) {
        const uint8_t b = static_cast<uint8_t>(psx_read_byte(addr + static_cast<uint32_t>(i)));
        append_hex_bytes(out, &b, 1);
    }
    out += "\"}";
    debug_server_send_line(out.c_str());
}

void handle_write_ram(int id, const char* line)
{
    uint32_t addr = 0;
    if (!read_addr(id, line, addr)) return;
    uint32_t val = 0;
    if (!json_get_hex32(line, "val", &val)) return debug_reply_error(id, "missing val");
    psx_write_byte(addr, val & 0xFF);
    debug_reply_ok(id);
}

void handle_mem_words(int id, const char* line)
{
    uint32_t addr = 0;
    if (!read_addr(id, line, addr)) return;
    const int count = clamp_int(json_get_int(line, "count", 16), 1, kMemWordsMax);
    std::string out;
    debug_appendf(out, "{\"id\":%d,\"ok\":true,\"addr\":\"0x%08X\",\"words\":[", id, addr);
    for (int i = 0; i < count; ++i)
        debug_appendf(out, "%s\"0x%08X\"", i ? "," : "", psx_read_word(addr + 4 * static_cast<uint32_t>(i)));
    out += "]}";
    debug_server_send_line(out.c_str());
}

void handle_watch(int id, const char* line)
{
    uint32_t addr = 0;
    if (!read_addr(id, line, addr)) return;
    for (int slot = 0; slot < WATCHPOINT_SLOTS; ++slot) {
        Watchpoint& w = s_watchpoints[slot];
        if (w.active) continue;
        w = {addr, static_cast<uint8_t>(psx_read_byte(addr)), 1};
        debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"slot\":%d,\"addr\":\"0x%08X\"}", id, slot, addr);
        return;
    }
    debug_reply_error(id, "all watchpoint slots full (max 8)");
}

void handle_unwatch(int id, const char* line)
{
    uint32_t addr = 0;
    if (!read_addr(id, line, addr)) return;
    for (Watchpoint& w : s_watchpoints) {
        if (!w.active || w.addr != addr) continue;
        w.active = 0;
        return debug_reply_ok(id);
    }
    debug_reply_error(id, "watchpoint not found");
}

void handle_frame(int id, const char*)
{
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"frame\":%llu}", id, static_cast<unsigned long long>(s_frame_count));
}

void handle_history(int id, const char*)
{
    const uint64_t count = debug_frame_history() ? s_history_count : 0;
    const uint64_t oldest = count >= FRAME_HISTORY_SIZE ? count - FRAME_HISTORY_SIZE : 0;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"count\":%llu,\"oldest\":%llu,\"newest\":%llu}", id,
                          static_cast<unsigned long long>(count), static_cast<unsigned long long>(oldest),
                          static_cast<unsigned long long>(count ? count - 1 : 0));
}

void handle_get_frame(int id, const char* line)
{
    const int frame = json_get_int(line, "frame", -1);
    if (frame < 0) return debug_reply_error(id, "missing frame");
    if (!frame_held(frame)) return debug_reply_error(id, "frame not in buffer");
    const FrameRecord* r = held_record(frame);
    if (!r) return debug_reply_error(id, "frame record mismatch");
    char last_func[sizeof(r->last_func) + 1] = {};
    std::memcpy(last_func, r->last_func, sizeof(r->last_func));
    char escaped[JSON_ESCAPE_CAPACITY];
    json_escape(last_func, escaped, sizeof escaped - 1);
    std::string out;
    debug_appendf(out,
                  "{\"id\":%d,\"ok\":true,\"frame\":%u,\"verify_pass\":%d,\"diff_count\":%d,\"cop0_sr\":\"0x%08X\","
                  "\"cop0_cause\":\"0x%08X\",\"cop0_epc\":\"0x%08X\",\"i_stat\":\"0x%08X\",\"i_mask\":\"0x%08X\","
                  "\"display\":{\"x\":%d,\"y\":%d,\"w\":%d,\"h\":%d,\"disabled\":%d},\"pad_buttons\":\"0x%04X\","
                  "\"sio_stat\":\"0x%04X\",\"sio_ctrl\":\"0x%04X\",\"dispatch_count\":%u,\"total_dispatches\":%llu,"
                  "\"last_func\":\"%s\",",
                  id, r->frame, r->verify, r->diff_count, r->cop0_sr, r->cop0_cause, r->cop0_epc, r->i_stat, r->i_mask,
                  r->display_x, r->display_y, r->display_w, r->display_h, r->display_disabled, r->pad_buttons,
                  r->sio_stat, r->sio_ctrl, r->dispatch_count, static_cast<unsigned long long>(r->total_dispatches),
                  escaped);
    append_gpr(out, r->gpr);
    out += "}";
    debug_server_send_line(out.c_str());
}

void handle_frame_range(int id, const char* line)
{
    int start = 0, end = 0;
    if (!read_span(id, line, start, end)) return;
    std::string out;
    debug_appendf(out, "{\"id\":%d,\"ok\":true,\"frames\":[", id);
    for (int f = start; f <= end; ++f) {
        const char* sep = f > start ? "," : "";
        if (const FrameRecord* r = held_record(f))
            debug_appendf(out, "%s{\"frame\":%u,\"verify\":%d,\"sr\":\"0x%08X\",\"i_stat\":\"0x%08X\",\"pad\":\"0x%04X\"}",
                          sep, r->frame, r->verify, r->cop0_sr, r->i_stat, r->pad_buttons);
        else
            debug_appendf(out, "%s{\"frame\":%d,\"available\":false}", sep, f);
    }
    out += "]}";
    debug_server_send_line(out.c_str());
}

void handle_frame_timeseries(int id, const char* line)
{
    int start = 0, end = 0;
    if (!read_span(id, line, start, end)) return;
    std::string out;
    debug_appendf(out, "{\"id\":%d,\"ok\":true,\"ts\":[", id);
    for (int f = start; f <= end; ++f) {
        const char* sep = f > start ? "," : "";
        if (const FrameRecord* r = held_record(f))
            debug_appendf(out,
                          "%s{\"f\":%u,\"v\":%d,\"sr\":\"0x%08X\",\"ist\":\"0x%08X\",\"imk\":\"0x%08X\",\"pad\":\"0x%04X\","
                          "\"dc\":%u}",
                          sep, r->frame, r->verify, r->cop0_sr, r->i_stat, r->i_mask, r->pad_buttons, r->dispatch_count);
        else
            debug_appendf(out, "%snull", sep);
    }
    out += "]}";
    debug_server_send_line(out.c_str());
}

void handle_first_failure(int id, const char*)
{
    if (debug_frame_history()) {
        for (uint64_t f = oldest_held(); f < s_history_count; ++f) {
            const FrameRecord* r = held_record(static_cast<int64_t>(f));
            if (!r || r->verify != 0) continue;
            debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"frame\":%u,\"diff_count\":%d}", id, r->frame, r->diff_count);
            return;
        }
    }
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"frame\":-1,\"message\":\"no failures found\"}", id);
}

void handle_read_frame_ram(int id, const char* line)
{
    const int frame = json_get_int(line, "frame", -1);
    if (frame < 0) return debug_reply_error(id, "missing frame");
    if (!debug_frame_history()) return debug_reply_error(id, "ring buffer not allocated");
    uint32_t addr = 0;
    if (!read_addr(id, line, addr)) return;
    const int len = clamp_int(json_get_int(line, "len", 1), 1, static_cast<int>(SNAPSHOT_BYTES));
    if (!frame_held(frame)) return debug_reply_error(id, "frame not in buffer");
    const FrameRecord& r = debug_frame_history()[static_cast<uint32_t>(frame) % FRAME_HISTORY_SIZE];
    for (int s = 0; s < SNAPSHOT_SLOTS; ++s) {
        const uint64_t a = r.snapshot_addrs[s];
        if (a == 0 || addr < a || static_cast<uint64_t>(addr) + static_cast<uint64_t>(len) > a + SNAPSHOT_BYTES) continue;
        std::string hex;
        append_hex_bytes(hex, r.snapshot_bytes[s] + (addr - a), static_cast<size_t>(len));
        debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"frame\":%d,\"addr\":\"0x%08X\",\"len\":%d,\"hex\":\"%s\"}", id,
                              frame, addr, len, hex.c_str());
        return;
    }
    debug_reply_error(id, "address not in any snapshot region for this frame");
}

void handle_set_snapshot(int id, const char* line)
{
    const int slot = json_get_int(line, "slot", -1);
    if (slot < 0 || slot >= SNAPSHOT_SLOTS) return debug_reply_error(id, "invalid slot (0-3)");
    uint32_t addr = 0;
    if (!read_addr(id, line, addr)) return;
    s_snapshot_addrs[slot] = addr;
    s_snapshot_active[slot] = addr != 0 ? 1 : 0;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"slot\":%d,\"addr\":\"0x%08X\"}", id, slot, addr);
}

void handle_get_snapshots(int id, const char*)
{
    std::string out;
    debug_appendf(out, "{\"id\":%d,\"ok\":true,\"snapshots\":[", id);
    for (int s = 0; s < SNAPSHOT_SLOTS; ++s)
        debug_appendf(out, "%s{\"slot\":%d,\"addr\":\"0x%08X\",\"active\":%d}", s ? "," : "", s, s_snapshot_addrs[s],
                      s_snapshot_active[s]);
    out += "]}";
    debug_server_send_line(out.c_str());
}

void handle_record_frame(int id, const char* line)
{
    const int frame = json_get_int(line, "frame", -1);
    s_rec_frame = frame < 0 ? -1 : frame;
    s_rec_count = 0;
    s_rec_overflow = 0;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"armed_frame\":%lld,\"cur_frame\":%llu}", id,
                          static_cast<long long>(s_rec_frame), static_cast<unsigned long long>(s_frame_count));
}

void handle_record_frame_dump(int id, const char* line)
{
    int offset = json_get_int(line, "offset", 0);
    if (offset < 0) offset = 0;
    const int count = clamp_int(json_get_int(line, "count", kRecDumpDefault), 1, kRecDumpMax);
    const int kind = json_get_int(line, "kind", -1);
    std::string out;
    debug_appendf(out, "{\"id\":%d,\"ok\":true,\"frame\":%lld,\"total\":%u,\"overflow\":%u,\"offset\":%d,\"entries\":[",
                  id, static_cast<long long>(s_rec_frame), s_rec_count, s_rec_overflow, offset);
    int listed = 0;
    const DebugRecordEntry* buf = s_rec_buf.get();
    for (uint32_t i = static_cast<uint32_t>(offset); buf && i < s_rec_count && listed < count; ++i) {
        const DebugRecordEntry& e = buf[i];
        if (kind >= 0 && e.kind != kind) continue;
        debug_appendf(out,
                      "%s{\"i\":%u,\"kind\":\"%s\",\"addr\":\"0x%08X\",\"val\":\"0x%08X\",\"pc\":\"0x%08X\","
                      "\"ra\":\"0x%08X\",\"cyc\":%llu}",
                      listed ? "," : "", i, rec_kind_name(e.kind), e.addr, e.val, e.pc, e.ra,
                      static_cast<unsigned long long>(e.cyc));
        ++listed;
    }
    out += "]}\n";
    debug_server_send_line(out.c_str());
}

void handle_record_reads_dump(int id, const char* line)
{
    int offset = json_get_int(line, "offset", 0);
    if (offset < 0) offset = 0;
    const int count = clamp_int(json_get_int(line, "count", kRecDumpDefault), 1, kRecDumpMax);
    std::string out;
    debug_appendf(out, "{\"id\":%d,\"ok\":true,\"frame\":%lld,\"total\":%u,\"offset\":%d,\"entries\":[", id,
                  static_cast<long long>(s_rec_frame), s_rec_count, offset);
    int skipped = 0, listed = 0;
    const DebugRecordEntry* buf = s_rec_buf.get();
    for (uint32_t i = 0; buf && i < s_rec_count && listed < count; ++i) {
        const DebugRecordEntry& e = buf[i];
        if (e.kind != kRecKindMmioRead) continue;
        if (skipped < offset) {
            ++skipped;
            continue;
        }
        debug_appendf(out, "%s{\"i\":%u,\"addr\":\"0x%08X\",\"val\":\"0x%08X\",\"pc\":\"0x%08X\"}", listed ? "," : "", i,
                      e.addr, e.val, e.pc);
        ++listed;
    }
    out += "]}\n";
    debug_server_send_line(out.c_str());
}

void handle_frame_fingerprint(int id, const char* line)
{
    const int count = clamp_int(json_get_int(line, "count", kFpDefault), 1, static_cast<int>(FP_RING_SIZE));
    const int frame_lo = json_get_int(line, "frame_lo", -1);
    const int frame_hi = json_get_int(line, "frame_hi", -1);
    const uint32_t available = s_fp_total < FP_RING_SIZE ? static_cast<uint32_t>(s_fp_total) : FP_RING_SIZE;
    const uint32_t start = s_fp_total < FP_RING_SIZE ? 0 : s_fp_head;
    std::string out;
    debug_appendf(out, "{\"id\":%d,\"ok\":true,\"total\":%llu,\"available\":%u,\"entries\":[", id,
                  static_cast<unsigned long long>(s_fp_total), available);
    int listed = 0;
    const FingerprintEntry* ring = s_fp_ring.get();
    for (uint32_t k = 0; ring && k < available && listed < count; ++k) {
        const FingerprintEntry& e = ring[(start + k) % FP_RING_SIZE];
        if (frame_lo >= 0 && e.frame < static_cast<uint32_t>(frame_lo)) continue;
        if (frame_hi >= 0 && e.frame > static_cast<uint32_t>(frame_hi)) continue;
        debug_appendf(out,
                      "%s{\"frame\":%u,\"wr\":\"0x%016llx\",\"pc\":\"0x%016llx\",\"wc\":%llu,\"mmio\":\"0x%016llx\","
                      "\"mc\":%llu,\"sp\":\"0x%016llx\",\"sc\":%llu,\"cyc\":%llu}",
                      listed ? "," : "", e.frame, static_cast<unsigned long long>(e.wr),
                      static_cast<unsigned long long>(e.pc), static_cast<unsigned long long>(e.wc),
                      static_cast<unsigned long long>(e.mmio), static_cast<unsigned long long>(e.mc),
                      static_cast<unsigned long long>(e.sp), static_cast<unsigned long long>(e.sc),
                      static_cast<unsigned long long>(e.cyc));
        ++listed;
    }
    out += "]}\n";
    debug_server_send_line(out.c_str());
}
