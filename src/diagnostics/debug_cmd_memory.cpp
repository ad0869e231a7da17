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

void append_gpr(std::string& out, const uint32_t* gpr)
{
    JsonWriter w(out);
    w.key("gpr").begin_array();
    for (int i = 0; i < 32; ++i) w.hex(gpr[i], 8);
    w.end_array();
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
    JsonWriter w(out);
    w.begin_object().num("id", id).boolean("ok", true).num("frame", s_frame_count);
    append_gpr(out, cpu->gpr);
    w.hex("hi", cpu->hi).hex("lo", cpu->lo).hex("cop0_sr", cpu->cop0[12]).hex("cop0_cause", cpu->cop0[13])
        .hex("cop0_epc", cpu->cop0[14]).hex("i_stat", i_stat).hex("i_mask", i_mask).hex("pc", cpu->pc).end_object();
    debug_server_send_line(out.c_str());
}

void handle_read_ram(int id, const char* line)
{
    uint32_t addr = 0;
    if (!read_addr(id, line, addr)) return;
    const int len = clamp_int(json_get_int(line, "len", 1), 1, kReadRamMax);
    std::string out;
    out.reserve(static_cast<size_t>(len) * 2 + 256);
    std::vector<uint8_t> bytes(static_cast<size_t>(len));
    for (int i = 0; i < len; ++i) bytes[i] = static_cast<uint8_t>(psx_read_byte(addr + static_cast<uint32_t>(i)));
    JsonWriter(out).begin_object().num("id", id).boolean("ok", true).hex("addr", addr).num("len", len).key("hex")
        .hex_bytes(bytes.data(), bytes.size(), JSON_HEX_LOWER).end_object();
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
    JsonWriter w(out);
    w.begin_object().num("id", id).boolean("ok", true).hex("addr", addr).key("words").begin_array();
    for (int i = 0; i < count; ++i)
        w.hex(psx_read_word(addr + 4 * static_cast<uint32_t>(i)), 8);
    w.end_array().end_object();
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
        debug_send_json([&](JsonWriter& jw) {
            jw.begin_object().num("id", id).boolean("ok", true).num("slot", slot).hex("addr", addr).end_object();
        });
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
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("frame", s_frame_count).end_object();
    });
}

void handle_history(int id, const char*)
{
    const uint64_t count = debug_frame_history() ? s_history_count : 0;
    const uint64_t oldest = count >= FRAME_HISTORY_SIZE ? count - FRAME_HISTORY_SIZE : 0;
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("count", count).num("oldest", oldest)
            .num("newest", count ? count - 1 : 0).end_object();
    });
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
    std::string out;
    JsonWriter jw(out);
    jw.begin_object().num("id", id).boolean("ok", true).num("frame", r->frame).num("verify_pass", r->verify)
        .num("diff_count", r->diff_count).hex("cop0_sr", r->cop0_sr).hex("cop0_cause", r->cop0_cause)
        .hex("cop0_epc", r->cop0_epc).hex("i_stat", r->i_stat).hex("i_mask", r->i_mask).key("display").begin_object()
        .num("x", r->display_x).num("y", r->display_y).num("w", r->display_w).num("h", r->display_h)
        .num("disabled", r->display_disabled).end_object().hex("pad_buttons", r->pad_buttons, 4)
        .hex("sio_stat", r->sio_stat, 4).hex("sio_ctrl", r->sio_ctrl, 4).num("dispatch_count", r->dispatch_count)
        .num("total_dispatches", r->total_dispatches).str("last_func", last_func, REPLY_TEXT_LIMIT);
    append_gpr(out, r->gpr);
    jw.end_object();
    debug_server_send_line(out.c_str());
}

void handle_frame_range(int id, const char* line)
{
    int start = 0, end = 0;
    if (!read_span(id, line, start, end)) return;
    std::string out;
    JsonWriter w(out);
    w.begin_object().num("id", id).boolean("ok", true).key("frames").begin_array();
    for (int f = start; f <= end; ++f) {
        if (const FrameRecord* r = held_record(f))
            w.begin_object().num("frame", r->frame).num("verify", r->verify).hex("sr", r->cop0_sr)
                .hex("i_stat", r->i_stat).hex("pad", r->pad_buttons, 4).end_object();
        else
            w.begin_object().num("frame", f).boolean("available", false).end_object();
    }
    w.end_array().end_object();
    debug_server_send_line(out.c_str());
}

void handle_frame_timeseries(int id, const char* line)
{
    int start = 0, end = 0;
    if (!read_span(id, line, start, end)) return;
    std::string out;
    JsonWriter w(out);
    w.begin_object().num("id", id).boolean("ok", true).key("ts").begin_array();
    for (int f = start; f <= end; ++f) {
        if (const FrameRecord* r = held_record(f))
            w.begin_object().num("f", r->frame).num("v", r->verify).hex("sr", r->cop0_sr).hex("ist", r->i_stat)
                .hex("imk", r->i_mask).hex("pad", r->pad_buttons, 4).num("dc", r->dispatch_count).end_object();
        else
            w.null();
    }
    w.end_array().end_object();
    debug_server_send_line(out.c_str());
}

void handle_first_failure(int id, const char*)
{
    if (debug_frame_history()) {
        for (uint64_t f = oldest_held(); f < s_history_count; ++f) {
            const FrameRecord* r = held_record(static_cast<int64_t>(f));
            if (!r || r->verify != 0) continue;
            debug_send_json([&](JsonWriter& w) {
                w.begin_object().num("id", id).boolean("ok", true).num("frame", r->frame)
                    .num("diff_count", r->diff_count).end_object();
            });
            return;
        }
    }
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("frame", -1).str("message", "no failures found")
            .end_object();
    });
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
        debug_send_json([&](JsonWriter& w) {
            w.begin_object().num("id", id).boolean("ok", true).num("frame", frame).hex("addr", addr).num("len", len)
                .key("hex").hex_bytes(r.snapshot_bytes[s] + (addr - a), static_cast<size_t>(len), JSON_HEX_LOWER)
                .end_object();
        });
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
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("slot", slot).hex("addr", addr).end_object();
    });
}

void handle_get_snapshots(int id, const char*)
{
    std::string out;
    JsonWriter w(out);
    w.begin_object().num("id", id).boolean("ok", true).key("snapshots").begin_array();
    for (int s = 0; s < SNAPSHOT_SLOTS; ++s)
        w.begin_object().num("slot", s).hex("addr", s_snapshot_addrs[s]).num("active", s_snapshot_active[s])
            .end_object();
    w.end_array().end_object();
    debug_server_send_line(out.c_str());
}

void handle_record_frame(int id, const char* line)
{
    const int frame = json_get_int(line, "frame", -1);
    s_rec_frame = frame < 0 ? -1 : frame;
    s_rec_count = 0;
    s_rec_overflow = 0;
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("armed_frame", s_rec_frame)
            .num("cur_frame", s_frame_count).end_object();
    });
}

void handle_record_frame_dump(int id, const char* line)
{
    int offset = json_get_int(line, "offset", 0);
    if (offset < 0) offset = 0;
    const int count = clamp_int(json_get_int(line, "count", kRecDumpDefault), 1, kRecDumpMax);
    const int kind = json_get_int(line, "kind", -1);
    std::string out;
    JsonWriter w(out);
    w.begin_object().num("id", id).boolean("ok", true).num("frame", s_rec_frame).num("total", s_rec_count)
        .num("overflow", s_rec_overflow).num("offset", offset).key("entries").begin_array();
    int listed = 0;
    const DebugRecordEntry* buf = s_rec_buf.get();
    for (uint32_t i = static_cast<uint32_t>(offset); buf && i < s_rec_count && listed < count; ++i) {
        const DebugRecordEntry& e = buf[i];
        if (kind >= 0 && e.kind != kind) continue;
        w.begin_object().num("i", i).str("kind", rec_kind_name(e.kind)).hex("addr", e.addr).hex("val", e.val)
            .hex("pc", e.pc).hex("ra", e.ra).num("cyc", e.cyc).end_object();
        ++listed;
    }
    w.end_array().end_object().text("\n");
    debug_server_send_line(out.c_str());
}

void handle_record_reads_dump(int id, const char* line)
{
    int offset = json_get_int(line, "offset", 0);
    if (offset < 0) offset = 0;
    const int count = clamp_int(json_get_int(line, "count", kRecDumpDefault), 1, kRecDumpMax);
    std::string out;
    JsonWriter w(out);
    w.begin_object().num("id", id).boolean("ok", true).num("frame", s_rec_frame).num("total", s_rec_count)
        .num("offset", offset).key("entries").begin_array();
    int skipped = 0, listed = 0;
    const DebugRecordEntry* buf = s_rec_buf.get();
    for (uint32_t i = 0; buf && i < s_rec_count && listed < count; ++i) {
        const DebugRecordEntry& e = buf[i];
        if (e.kind != kRecKindMmioRead) continue;
        if (skipped < offset) {
            ++skipped;
            continue;
        }
        w.begin_object().num("i", i).hex("addr", e.addr).hex("val", e.val).hex("pc", e.pc).end_object();
        ++listed;
    }
    w.end_array().end_object().text("\n");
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
    JsonWriter w(out);
    w.begin_object().num("id", id).boolean("ok", true).num("total", s_fp_total).num("available", available)
        .key("entries").begin_array();
    int listed = 0;
    const FingerprintEntry* ring = s_fp_ring.get();
    for (uint32_t k = 0; ring && k < available && listed < count; ++k) {
        const FingerprintEntry& e = ring[(start + k) % FP_RING_SIZE];
        if (frame_lo >= 0 && e.frame < static_cast<uint32_t>(frame_lo)) continue;
        if (frame_hi >= 0 && e.frame > static_cast<uint32_t>(frame_hi)) continue;
        w.begin_object().num("frame", e.frame)
            .hex("wr", static_cast<unsigned long long>(e.wr), 16, JSON_HEX_LOWER)
            .hex("pc", static_cast<unsigned long long>(e.pc), 16, JSON_HEX_LOWER).num("wc", e.wc)
            .hex("mmio", static_cast<unsigned long long>(e.mmio), 16, JSON_HEX_LOWER).num("mc", e.mc)
            .hex("sp", static_cast<unsigned long long>(e.sp), 16, JSON_HEX_LOWER).num("sc", e.sc).num("cyc", e.cyc)
            .end_object();
        ++listed;
    }
    w.end_array().end_object().text("\n");
    debug_server_send_line(out.c_str());
}
