// Debug commands for the GPU's state and command traces, presentation, the widescreen
// engine, geometry correction and the GTE.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/guest.h"
#include "diagnostics/debug_commands.h"
#include "diagnostics/debug_server_internal.h"
#include "frontend/frontend.h"
#include "gpu/gl/gl.h"
#include "gpu/gpu.h"
#include "gte/gte.h"

namespace {

constexpr size_t kOpcodesBudget = 4096;
constexpr int kFrameDumpDefault = 8192;
constexpr int kFrameDumpMax = 65536;
constexpr size_t kFrameDumpPerRecord = 400;
constexpr size_t kFrameDumpBase = 256;
constexpr size_t kFrameDumpWordSlack = 224;
constexpr uint32_t kOpVramCopy = 0x80;
constexpr int kGp1DumpDefault = 4096;
constexpr size_t kGp1PerEntry = 512;
constexpr size_t kGp1BudgetMax = 134217472;
constexpr size_t kA0Budget = 65536;
constexpr size_t kA0Stop = 65036;
constexpr size_t kC0Budget = 8192;
constexpr size_t kC0Stop = 7892;
constexpr size_t kQuadsBudget = 8192;
constexpr size_t kQuadsStop = 7936;
constexpr int kPeekMax = 128;
constexpr int kPresentDefault = 300;
constexpr size_t kPresentPerRecord = 112;
constexpr int kLatencySummaryBytes = 2048;
constexpr int kLatencyFramesBytes = 16384;
constexpr int kVkPerfBytes = 49152;

constexpr int kAbsent = -123456789; // sentinel of keys whose whole int range is meaningful
constexpr size_t kHexKey = 32;       // string reader capacity of hex keys (31 characters)
constexpr size_t kHexKeyWide = 40;   // the same for "ws_dbg_stretch" (39 characters)
constexpr int kDomeSlots = 48;
constexpr size_t kDomeBudget = 4096;
constexpr size_t kDomeStop = 4016;
constexpr int kBackdropRingBytes = 65536;
constexpr int kUiGroupsBytes = 524288;
constexpr size_t kGteStateBytes = 2048;
constexpr int kGteDumpDefault = 64;
constexpr int kGteDumpMax = 512;
constexpr int kGteLatchMax = 256;
constexpr int kGteFramesDefault = 120;

unsigned long long ull(uint64_t v)
{
    return static_cast<unsigned long long>(v);
}

// The reply opening with the request's id; members follow after a comma.
std::string reply_head(int id)
{
    std::string out;
    debug_appendf(out, "{\"id\":%d,\"ok\":true", id);
    return out;
}

// The reply head in a string reserved for capacity bytes; false when that space cannot be had.
bool reply_with_capacity(std::string& out, int id, size_t capacity)
{
    const bool reserved = debug_reserve(out, capacity);
    debug_appendf(out, "{\"id\":%d,\"ok\":true", id);
    return reserved;
}

void send_reply(std::string& out)
{
    out += "}\n";
    debug_server_send_line(out.c_str());
}

void append_hex8_list(std::string& out, const uint32_t* words, int count)
{
    out += '[';
    for (int i = 0; i < count; ++i) debug_appendf(out, "%s\"0x%08X\"", i ? "," : "", words[i]);
    out += ']';
}

// ---- gpu_state ----

void append_display(std::string& out)
{
    GpuDisplayInfo d{};
    gpu_get_display_info(&d);
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0, hres1 = 0, hres2 = 0;
    gpu_get_crtc_debug(&x1, &x2, &y1, &y2, &hres1, &hres2);
    debug_appendf(out,
                  ",\"display_x\":%d,\"display_y\":%d,\"width\":%d,\"height\":%d,\"screen_offset_y\":%d,\"depth\":%d,"
                  "\"depth24\":%d,\"disabled\":%d,\"h_display\":[%u,%u],\"v_display\":[%u,%u],\"hres1\":%u,"
                  "\"hres2\":%u,\"gpustat\":\"0x%08X\"",
                  d.display_x, d.display_y, d.width, d.height, d.screen_offset_y, d.depth24 ? 24 : 15, d.depth24,
                  d.disabled, static_cast<unsigned>(x1), static_cast<unsigned>(x2), static_cast<unsigned>(y1),
                  static_cast<unsigned>(y2), static_cast<unsigned>(hres1), static_cast<unsigned>(hres2),
                  gpu_read_gpustat());
}

void append_drawing(std::string& out)
{
    uint64_t nop = 0, fill = 0, draw = 0, env = 0, copy = 0;
    gpu_get_gp0_stats(&nop, &fill, &draw, &env, &copy);
    int32_t area[6] = {};
    gpu_get_draw_area(area);
    int split = 0, left_age = 0, right_age = 0;
    gpu_vertical_split_debug(&split, &left_age, &right_age);
    debug_appendf(out,
                  ",\"gp0_writes\":%llu,\"gp0_nop\":%llu,\"gp0_fill\":%llu,\"gp0_draw\":%llu,\"gp0_env\":%llu,"
                  "\"gp0_copy\":%llu,\"draw_area\":[%u,%u,%u,%u],\"draw_offset\":[%d,%d],"
                  "\"vertical_split\":{\"active\":%d,\"left_age\":%d,\"right_age\":%d}",
                  ull(gpu_get_gp0_count()), ull(nop), ull(fill), ull(draw), ull(env), ull(copy),
                  static_cast<uint32_t>(area[0]), static_cast<uint32_t>(area[1]), static_cast<uint32_t>(area[2]),
                  static_cast<uint32_t>(area[3]), area[4], area[5], split, left_age, right_age);
}

void append_ws_status(std::string& out)
{
    WsDebugInfo w{};
    gpu_ws_get_debug(&w);
    debug_appendf(out,
                  ",\"ws\":{\"configured\":%d,\"active\":%d,\"game_mode\":%d,\"present_native_43\":%d,\"x_margin\":%d,"
                  "\"activation_margin\":%d,\"squash\":[%d,%d],\"mode\":%d,\"nw_extra\":%d,\"cur_frame\":%llu,"
                  "\"last_tag_frame\":%u,\"last_3d_frame\":%u,\"gte_verts\":%u,\"last_world3d_frame\":%u,"
                  "\"ovh_prims\":%u,\"last_ovh_frame\":%u",
                  static_cast<int>(w.configured), static_cast<int>(w.active), static_cast<int>(w.game_mode),
                  static_cast<int>(w.present_native_43), static_cast<int>(w.x_margin),
                  static_cast<int>(w.activation_margin), static_cast<int>(w.squash_num),
                  static_cast<int>(w.squash_den), static_cast<int>(w.mode), static_cast<int>(w.nw_extra),
                  ull(w.cur_frame), w.last_tag_frame, w.last_3d_frame, w.gte_verts, w.last_world3d_frame, w.ovh_prims,
                  w.last_ovh_frame);
    debug_appendf(out,
                  ",\"auto_ui\":{\"configured\":%d,\"dense\":%d,\"ot_rank\":%u,\"candidates\":%llu,\"transforms\":%llu}",
                  static_cast<int>(w.auto_ui_configured), static_cast<int>(w.auto_ui_dense),
                  static_cast<uint32_t>(w.ot_rank), ull(w.auto_ui_candidates), ull(w.auto_ui_transforms));
    const uint64_t* c = w.aspect_cone;
    debug_appendf(out,
                  ",\"aspect_cone\":{\"calls\":%llu,\"identity_43\":%llu,\"vanilla_keep\":%llu,\"visible_keep\":%llu,"
                  "\"guard_keep\":%llu,\"hysteresis_keep\":%llu,\"outside_reject\":%llu,\"queue_reject\":%llu,"
                  "\"queue_highwater\":[%u,%u,%u]}",
                  ull(c[0]), ull(c[1]), ull(c[2]), ull(c[3]), ull(c[4]), ull(c[5]), ull(c[6]), ull(c[7]),
                  w.aspect_cone_queue_highwater[0], w.aspect_cone_queue_highwater[1],
                  w.aspect_cone_queue_highwater[2]);
    debug_appendf(out,
                  ",\"terrain_angle\":{\"calls\":%llu,\"identity_43\":%llu,\"max_vanilla\":%u,\"max_widened\":%u}}",
                  ull(w.angle_calls), ull(w.angle_identity_43), w.angle_max_vanilla, w.angle_max_widened);
}

// ---- gp1_dump ----

void append_gp1_entry(std::string& out, const Gp1TraceRecord& r, bool first)
{
    debug_appendf(out,
                  "%s{\"seq\":%llu,\"val\":\"0x%08X\",\"func\":\"0x%08X\",\"pc\":\"0x%08X\",\"cpu_pc\":\"0x%08X\","
                  "\"ra\":\"0x%08X\",\"sp\":\"0x%08X\",\"a0\":\"0x%08X\",\"a1\":\"0x%08X\",\"sr\":\"0x%08X\","
                  "\"epc\":\"0x%08X\",\"frame\":%u}",
                  first ? "" : ",", ull(r.seq), r.value, r.func, r.pc, r.cpu_pc, r.ra, r.sp, r.a0, r.a1, r.sr, r.epc,
                  r.frame);
}

// ---- gpu_frame_dump ----

void append_gp0_record(std::string& out, const GpuGp0RingRecord& r, size_t budget, bool first)
{
    debug_appendf(out,
                  "%s{\"seq\":%u,\"op\":\"0x%02X\",\"n\":%u,\"src\":\"0x%08X\",\"ot\":%u,\"pc\":\"0x%08X\","
                  "\"func\":\"0x%08X\",\"ra\":\"0x%08X\",\"w\":[",
                  first ? "" : ",", r.seq, r.opcode, r.word_count, r.source, r.ot_rank, r.store_pc, r.function,
                  r.return_address);
    const int words = std::min<int>(r.word_count, 12);
    for (int i = 0; i < words && out.size() < budget + kFrameDumpWordSlack; ++i)
        debug_appendf(out, "%s\"0x%08X\"", i ? "," : "", r.words[i]);
    out += ']';
    if (r.opcode == kOpVramCopy) {
        debug_appendf(out, ",\"csp\":\"0x%08X\",\"bld\":[", r.sp);
        int n = 0;
        for (uint32_t ra : r.call_chain)
            if (ra != 0) debug_appendf(out, "%s\"0x%08X\"", n++ ? "," : "", ra);
        out += ']';
    }
    out += '}';
}

// A VRAM word; 0 outside VRAM, negative coordinates included.
uint16_t peek(int64_t x, int64_t y)
{
    constexpr uint32_t kOutside = 0xFFFFFFFFu;
    const uint32_t px = (x < 0 || x > INT32_MAX) ? kOutside : static_cast<uint32_t>(x);
    const uint32_t py = (y < 0 || y > INT32_MAX) ? kOutside : static_cast<uint32_t>(y);
    return gpu_vram_peek(px, py);
}

const char* present_path_name(uint8_t kind)
{
    static const char* const kNames[] = {"blank", "native43", "wide", "canonical"};
    return kind < 4 ? kNames[kind] : "?";
}

// ---- pgxp ----

// The number after the quoted key when it starts with a digit, '-' or '.'; false otherwise.
bool find_tolerance(const char* line, double* value)
{
    const char* p = std::strstr(line, "\"tolerance\"");
    if (!p) return false;
    p += std::strlen("\"tolerance\"");
    while (*p == ' ' || *p == '"' || *p == ':') ++p;
    if (!((*p >= '0' && *p <= '9') || *p == '-' || *p == '.')) return false;
    *value = std::strtod(p, nullptr);
    return true;
}

void append_pgxp_settings(std::string& out)
{
    debug_appendf(out, "\"enabled\":%d,\"cpu_mode\":%d,\"tolerance\":%.3f", pgxp_enabled(), pgxp_cpu_mode(),
                  static_cast<double>(pgxp_tolerance()));
}

// ---- widescreen ----

// Reply of a producer that writes members into the space left: "{...,"ok":true,<members>}".
void send_members(int id, int size, int (*producer)(char*, int))
{
    std::unique_ptr<char[]> buf(new (std::nothrow) char[static_cast<size_t>(size)]);
    if (!buf) return debug_reply_error(id, "alloc failed");
    int pos = std::snprintf(buf.get(), static_cast<size_t>(size), "{\"id\":%d,\"ok\":true,", id);
    const int len = producer(buf.get() + pos, size - pos - 4);
    if (len > 0)
        pos += len;
    else
        --pos; // no members: drop the comma
    std::memcpy(buf.get() + pos, "}", 2);
    debug_server_send_line(buf.get());
}

// ---- GTE trace views ----

struct GteDumpShape {
    int count;
    size_t per_entry;
};

// The producer's list text in a buffer sized for count entries; null when there is no memory.
std::unique_ptr<char[]> gte_list_buffer(const GteDumpShape& shape, size_t* size)
{
    *size = static_cast<size_t>(shape.count) * shape.per_entry + 256;
    std::unique_ptr<char[]> list(new (std::nothrow) char[*size]);
    if (list) list[0] = '\0';
    return list;
}

} // namespace

// ==== GPU state, command traces and present diagnostics ====

void handle_gpu_state(int id, const char*)
{
    std::string out = reply_head(id);
    append_display(out);
    append_drawing(out);
    append_ws_status(out);
    send_reply(out);
}

void handle_gpu_opcodes(int id, const char*)
{
    std::string out = reply_head(id);
    out += ",\"opcodes\":{";
    bool first = true;
    for (uint32_t op = 0; op < 256; ++op) {
        const int count = gpu_get_opcode_count(op);
        if (count == 0) continue;
        char member[48];
        std::snprintf(member, sizeof(member), "%s\"0x%02X\":%u", first ? "" : ",", op, static_cast<unsigned>(count));
        if (out.size() + std::strlen(member) + 3 >= kOpcodesBudget) break; // "}}" and the line break
        out += member;
        first = false;
    }
    out += '}';
    send_reply(out);
}

void handle_gpu_ring_stats(int id, const char*)
{
    uint32_t oldest = 0, newest = 0;
    gpu_gp0_ring_frame_span(&oldest, &newest);
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"total\":%llu,\"capacity\":%u,\"max_words\":%u,\"oldest_frame\":%u,\"newest_frame\":%u}\n",
        id, ull(gpu_gp0_ring_total()), static_cast<unsigned>(gpu_gp0_ring_capacity()),
        static_cast<unsigned>(gpu_gp0_ring_max_words()), oldest, newest);
}

void handle_gpu_frame_dump(int id, const char* line)
{
    const int frame = json_get_int(line, "frame", -1);
    if (frame < 0) return debug_reply_error(id, "missing frame");
    const int count = clamp_int(json_get_int(line, "count", kFrameDumpDefault), 1, kFrameDumpMax);
    std::vector<GpuGp0RingRecord> records;
    std::string out;
    int copied = 0;
    try {
        records.resize(static_cast<size_t>(count));
        copied = gpu_gp0_ring_dump_frame(frame, records.data(), count);
        const size_t budget = static_cast<size_t>(copied) * kFrameDumpPerRecord + kFrameDumpBase;
        out.reserve(budget + kFrameDumpWordSlack + 512);
        debug_appendf(out, "{\"id\":%d,\"ok\":true", id);
        debug_appendf(out, ",\"frame\":%u,\"count\":%d,\"max_words\":%u,\"entries\":[", static_cast<unsigned>(frame),
                      copied, static_cast<unsigned>(gpu_gp0_ring_max_words()));
        for (int i = 0; i < copied && out.size() < budget; ++i) append_gp0_record(out, records[i], budget, i == 0);
        out += ']';
    } catch (const std::bad_alloc&) {
        return debug_reply_error(id, "alloc failed");
    }
    send_reply(out);
}

void handle_gp1_dump(int id, const char* line)
{
    const auto* ring = static_cast<const Gp1TraceRecord*>(debug_ring(RING_GP1_TRACE));
    if (!ring) return debug_reply_error(id, "gp1 trace not initialized");
    const uint32_t cap = debug_ring_entries(RING_GP1_TRACE);
    const int64_t frame_lo = json_get_int(line, "frame_lo", 0);
    const int64_t frame_hi = json_get_int(line, "frame_hi", 2147483647);
    const int count = clamp_int(json_get_int(line, "count", kGp1DumpDefault), 1, static_cast<int>(cap));
    const bool newest = json_get_int(line, "newest", 0) != 0;
    const size_t budget = std::min(static_cast<size_t>(count) * kGp1PerEntry, kGp1BudgetMax);
    const uint64_t total = s_gp1_trace_seq;
    const uint64_t available = std::min<uint64_t>(total, cap);
    const uint64_t oldest = total - available;
    std::string out;
    uint32_t emitted = 0;
    try {
        out = reply_head(id);
        debug_appendf(out, ",\"total\":%llu,\"available\":%u,\"entries\":[", ull(total),
                      static_cast<unsigned>(available));
        for (uint64_t k = 0; k < available && emitted < static_cast<uint32_t>(count) && out.size() < budget; ++k) {
            const uint64_t seq = newest ? total - 1 - k : oldest + k;
            const Gp1TraceRecord& r = ring[seq % cap];
            if (r.seq != seq || int64_t{r.frame} < frame_lo || int64_t{r.frame} > frame_hi) continue;
            append_gp1_entry(out, r, emitted == 0);
            ++emitted;
        }
        debug_appendf(out, "],\"emitted\":%u", emitted);
    } catch (const std::bad_alloc&) {
        return debug_reply_error(id, "oom");
    }
    send_reply(out);
}

void handle_a0_history(int id, const char*)
{
    const int count = gpu_get_a0_count();
    std::string out;
    if (!reply_with_capacity(out, id, kA0Budget)) return debug_reply_error(id, "OOM");
    debug_appendf(out, ",\"count\":%d,\"uploads\":[", count);
    for (int i = 0, n = 0; i < count && out.size() < kA0Stop; ++i) {
        int x = 0, y = 0, w = 0, h = 0, words = 0;
        uint32_t fw0 = 0, fw1 = 0, func = 0, sp = 0, ra = 0, s1 = 0, s2 = 0, a0 = 0, a1 = 0, frame = 0;
        uint32_t stk[10] = {};
        if (!gpu_get_a0_history(i, &x, &y, &w, &h, &fw0, &fw1, &words)) continue;
        gpu_get_a0_extra(i, &func, &sp, &ra, &s1, stk);
        gpu_get_a0_src(i, &s2, &a0, &a1, &frame);
        debug_appendf(out,
                      "%s{\"i\":%d,\"x\":%d,\"y\":%d,\"w\":%d,\"h\":%d,\"fw0\":\"0x%08X\",\"fw1\":\"0x%08X\","
                      "\"words\":%d,\"func\":\"0x%08X\",\"sp\":\"0x%08X\",\"ra\":\"0x%08X\",\"s1\":\"0x%08X\","
                      "\"s2\":\"0x%08X\",\"a0\":\"0x%08X\",\"a1\":\"0x%08X\",\"frame\":%u,\"stk\":",
                      n++ ? "," : "", i, x, y, w, h, fw0, fw1, words, func, sp, ra, s1, s2, a0, a1, frame);
        append_hex8_list(out, stk, 10);
        out += '}';
    }
    out += ']';
    send_reply(out);
}

void handle_c0_history(int id, const char*)
{
    const int count = gpu_get_c0_count();
    std::string out;
    reply_with_capacity(out, id, kC0Budget);
    debug_appendf(out, ",\"count\":%d,\"reads\":[", count);
    for (int i = 0, n = 0; i < count && out.size() < kC0Stop; ++i) {
        int x = 0, y = 0, w = 0, h = 0, reads = 0;
        uint32_t func = 0, sp = 0, s1 = 0, fw0 = 0, fw1 = 0;
        if (!gpu_get_c0_history(i, &x, &y, &w, &h, &func, &sp, &s1, &fw0, &fw1, &reads)) continue;
        debug_appendf(out,
                      "%s{\"i\":%d,\"x\":%d,\"y\":%d,\"w\":%d,\"h\":%d,\"func\":\"0x%08X\",\"sp\":\"0x%08X\","
                      "\"s1\":\"0x%08X\",\"fw0\":\"0x%08X\",\"fw1\":\"0x%08X\",\"reads\":%d}",
                      n++ ? "," : "", i, x, y, w, h, func, sp, s1, fw0, fw1, reads);
    }
    out += ']';
    send_reply(out);
}

void handle_capture_quads(int id, const char*)
{
    gpu_arm_shaded_quad_capture();
    debug_server_send_fmt("{\"id\":%d,\"ok\":true}\n", id);
}

void handle_get_quads(int id, const char*)
{
    const GpuShadedQuadRecord* quads = nullptr;
    const int count = gpu_get_shaded_quad_capture(&quads);
    std::string out;
    reply_with_capacity(out, id, kQuadsBudget);
    debug_appendf(out, ",\"count\":%d,\"quads\":[", count);
    for (int i = 0; quads && i < count && out.size() < kQuadsStop; ++i) {
        const GpuShadedQuadRecord& q = quads[i];
        debug_appendf(out, "%s{\"v\":[%d,%d,%d,%d,%d,%d,%d,%d],\"c\":[\"0x%06X\",\"0x%06X\",\"0x%06X\",\"0x%06X\"]}",
                      i ? "," : "", q.x[0], q.y[0], q.x[1], q.y[1], q.x[2], q.y[2], q.x[3], q.y[3],
                      q.colour[0] & 0xFFFFFFu, q.colour[1] & 0xFFFFFFu, q.colour[2] & 0xFFFFFFu,
                      q.colour[3] & 0xFFFFFFu);
    }
    out += ']';
    send_reply(out);
}

void handle_vram_peek(int id, const char* line)
{
    const int x = json_get_int(line, "x", 0);
    const int y = json_get_int(line, "y", 0);
    const int w = clamp_int(json_get_int(line, "w", 8), 1, kPeekMax);
    const int h = clamp_int(json_get_int(line, "h", 1), 1, kPeekMax);
    std::string out;
    if (!reply_with_capacity(out, id, static_cast<size_t>(w) * static_cast<size_t>(h) * 4 + 128))
        return debug_reply_error(id, "alloc failed");
    debug_appendf(out, ",\"x\":%d,\"y\":%d,\"w\":%d,\"h\":%d,\"hex\":\"", x, y, w, h);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            char word[8];
            std::snprintf(word, sizeof(word), "%04x", peek(int64_t{x} + c, int64_t{y} + r));
            out += word;
        }
    out += '"';
    send_reply(out);
}

void handle_present_ring(int id, const char* line)
{
    const int n = clamp_int(json_get_int(line, "n", kPresentDefault), 1, PRESENT_RING_SIZE);
    const size_t budget = static_cast<size_t>(n) * kPresentPerRecord + 96;
    const size_t stop = static_cast<size_t>(n) * kPresentPerRecord - 32;
    std::string out;
    if (!reply_with_capacity(out, id, budget)) return debug_reply_error(id, "alloc failed");
    const uint64_t total = present_ring_total();
    debug_appendf(out, ",\"total\":%llu,\"events\":[", ull(total));
    bool first = true;
    for (uint64_t seq = total > static_cast<uint64_t>(n) ? total - n : 0; seq < total && out.size() < stop; ++seq) {
        PresentRingEntry e{};
        if (!present_ring_get(seq, &e)) continue;
        debug_appendf(out, "%s[%llu,%u,\"%s\",%u,%u,%u,%u,%u,0,%d,%u,%u,%u]", first ? "" : ",", ull(seq), e.frame,
                      present_path_name(e.kind), e.presented_width, e.width, e.lines, e.game_mode, e.present_43,
                      e.frames_since_tag, e.wide_extension, e.gte_vertices, e.overhang_primitives);
        first = false;
    }
    out += ']';
    send_reply(out);
}

void handle_latency(int id, const char* line)
{
    static char summary[kLatencySummaryBytes];
    static char frames[kLatencyFramesBytes];
    const int window = json_get_int(line, "window", 240);
    const int raw = json_get_int(line, "raw", 0);
    const int count = json_get_int(line, "count", 120);
    if (latency_ring_summary_json(summary, sizeof(summary), window) <= 0) std::strcpy(summary, "{}");
    if (raw == 0) {
        debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"summary\":%s}\n", id, summary);
        return;
    }
    if (latency_ring_dump_json(frames, sizeof(frames), count) <= 0) std::strcpy(frames, "[]");
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"summary\":%s,\"frames\":%s}\n", id, summary, frames);
}

void handle_vk_perf(int id, const char* line)
{
    static char text[kVkPerfBytes];
    (void)json_get_int(line, "count", 60); // the Vulkan backend keeps no per-frame statistics to count
    if (vk_perf_json(text, sizeof(text)) <= 0) std::strcpy(text, "[]");
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"vk_perf\":%s}\n", id, text);
}

void handle_scanline(int id, const char* line)
{
    const int on = json_get_int(line, "on", -1);
    const int pct = json_get_int(line, "pct", -1);
    float strength = 0.0f;
    int enabled = psx_video_get_scanlines(&strength);
    if (on != -1) enabled = on != 0;
    // An out-of-range strength is passed on as it is and kept unchanged by the setter.
    const float wanted = (pct >= 0 && pct <= 100) ? static_cast<float>(pct) / 100.0f : -1.0f;
    psx_video_set_scanlines(enabled, wanted);
    enabled = psx_video_get_scanlines(&strength);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"scanlines\":%d,\"strength_pct\":%u}\n", id, enabled ? 1 : 0,
                          static_cast<unsigned>(strength * 100.0f + 0.5f));
}

// ==== widescreen, geometry correction and the GTE ====

void handle_ws_aspect(int id, const char* line)
{
    const int num = json_get_int(line, "num", -1);
    const int den = json_get_int(line, "den", -1);
    if (num <= 0 || den <= 0) return debug_reply_error(id, "need num>0 den>0 (4 3 = squash off)");
    gte_set_display_aspect(num, den);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"num\":%d,\"den\":%d}\n", id, num, den);
}

void handle_ws_nw(int id, const char* line)
{
    const int on = json_get_int(line, "on", -1);
    if (on >= 0) psx_ws_set_native_wide(on);
    WsDebugInfo w{};
    gpu_ws_get_debug(&w);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"native_wide\":%d,\"mode\":%d,\"nw_extra\":%d}\n", id,
                          psx_ws_get_native_wide(), static_cast<int>(w.mode), static_cast<int>(w.nw_extra));
}

void handle_ws_margin(int id, const char* line)
{
    const int value = json_get_int(line, "value", -2);
    if (value < -1) return debug_reply_error(id, "missing value (>=0 to force, -1 to clear)");
    gpu_ws_set_margin_override(value);
    WsDebugInfo w{};
    gpu_ws_get_debug(&w);
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"override\":%d,\"x_margin\":%d,\"activation_margin\":%d,\"active\":%d}\n", id, value,
        static_cast<int>(w.x_margin), static_cast<int>(w.activation_margin), static_cast<int>(w.active));
}

void handle_ws_hud_mode(int id, const char* line)
{
    const int tag_rects = json_get_int(line, "tag_rects", -1);
    if (tag_rects < 0) return debug_reply_error(id, "missing tag_rects (0|1)");
    const int flag = tag_rects != 0 ? 1 : 0;
    gpu_ws_set_nw_hud_tag_rects(flag);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"tag_rects\":%d}\n", id, flag);
}

void handle_ws_far_threshold(int id, const char* line)
{
    const int t = json_get_int(line, "t", kAbsent);
    if (t != kAbsent) gte_ws_set_far_threshold(t);
    int sz_min = 0, sz_max = 0, sz_n = 0, sz_far = 0;
    gte_ws_get_sz_stats(&sz_min, &sz_max, &sz_n, &sz_far);
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"threshold\":%d,\"sz_min\":%d,\"sz_max\":%d,\"sz_n\":%u,\"sz_far\":%u}\n", id,
        gte_ws_get_far_threshold(), sz_min, sz_max, static_cast<unsigned>(sz_n), static_cast<unsigned>(sz_far));
}

void handle_ws_dome(int id, const char* line)
{
    const int on = json_get_int(line, "on", 1) != 0 ? 1 : 0;
    const int num = json_get_int(line, "num", 16);
    const int den = json_get_int(line, "den", 9);
    gte_ws_set_dome_expand(on, num, den);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"on\":%d,\"num\":%d,\"den\":%d}\n", id, on, num, den);
}

void handle_ws_dome_probe(int id, const char* line)
{
    const int on = json_get_int(line, "on", -1);
    const int thr = json_get_int(line, "thr", -1);
    if (on >= 0) gte_dome_probe(on, thr);
    uint32_t ra[kDomeSlots], hits[kDomeSlots], max_sz[kDomeSlots];
    const int n = gte_dome_probe_dump(ra, hits, max_sz, kDomeSlots);
    int order[kDomeSlots];
    for (int i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order, order + n, [&](int a, int b) { return hits[a] > hits[b]; });
    std::string out;
    reply_with_capacity(out, id, kDomeBudget);
    debug_appendf(out, ",\"n\":%d,\"funcs\":[", n);
    for (int k = 0; k < n && out.size() < kDomeStop; ++k) {
        const int i = order[k];
        debug_appendf(out, "%s{\"ra\":\"0x%08X\",\"n\":%u,\"max_sz\":%d}", k ? "," : "", ra[i], hits[i],
                      static_cast<int>(max_sz[i]));
    }
    out += ']';
    send_reply(out);
}

void handle_ws_aspect_cone_site(int id, const char* line)
{
    uint32_t address = 0;
    if (!json_get_hex32(line, "address", &address)) return debug_reply_error(id, "missing address");
    uint64_t site[9] = {};
    if (!gpu_ws_get_aspect_cone_site_debug(address, site))
        return debug_reply_error(id, "aspect-cone site not configured");
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"address\":\"0x%08X\",\"calls\":%llu,\"identity_43\":%llu,"
                          "\"vanilla_keep\":%llu,\"visible_keep\":%llu,\"guard_keep\":%llu,\"hysteresis_keep\":%llu,"
                          "\"outside_reject\":%llu,\"queue_reject\":%llu}\n",
                          id, static_cast<uint32_t>(site[0]), ull(site[1]), ull(site[2]), ull(site[3]), ull(site[4]),
                          ull(site[5]), ull(site[6]), ull(site[7]), ull(site[8]));
}

void handle_ws_backdrop_stretch(int id, const char* line)
{
    struct Setting {
        const char* key;
        int32_t* value;
    } const settings[] = {{"on", &g_ws_bd_stretch_on},
                          {"pct", &g_ws_bd_stretch_pct},
                          {"thresh", &g_ws_bd_phase_thresh},
                          {"mode", &g_ws_bd_phase_mode}};
    for (const Setting& s : settings) {
        const int v = json_get_int(line, s.key, -1);
        if (v >= 0) *s.value = v;
    }
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"on\":%d,\"pct\":%d,\"thresh\":%d,\"mode\":%d,\"dbg\":{"
                          "\"applied\":%d,\"prims\":%d,\"wide_cur\":%d,\"base\":%d,\"wide_w\":%d,\"off\":%d,"
                          "\"bd_lo\":\"%08x\",\"bd_hi\":\"%08x\",\"src_lo\":\"%08x\",\"src_hi\":\"%08x\"}}\n",
                          id, g_ws_bd_stretch_on, g_ws_bd_stretch_pct, g_ws_bd_phase_thresh, g_ws_bd_phase_mode,
                          static_cast<int>(g_bdg_applied), static_cast<int>(g_bdg_prims), static_cast<int>(g_bdg_cur),
                          static_cast<int>(g_bdg_base), static_cast<int>(g_bdg_w), static_cast<int>(g_bdg_off),
                          g_ws_backdrop_lo, g_ws_backdrop_hi, g_bdg_src_lo, g_bdg_src_hi);
}

void handle_ws_dbg_stretch(int id, const char* line)
{
    const int mode = json_get_int(line, "mode", -1);
    if (mode >= 0) {
        g_dbg_mode = mode;
        g_ws_bd_stretch_on = 1;
        g_ws_bd_phase_mode = 1;
    }
    const int pct = json_get_int(line, "pct", -1);
    if (pct >= 0) g_ws_bd_stretch_pct = pct;
    uint32_t v = 0;
    if (json_get_hex32(line, "lo", &v)) g_dbg_lo = v & psx::PHYS_MASK;
    if (json_get_hex32(line, "hi", &v)) g_dbg_hi = v & psx::PHYS_MASK;
    if (json_get_hex32(line, "clut", &v)) g_dbg_clut = v & 0xFFFFu;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"mode\":%d,\"on\":%d,\"pct\":%d,\"lo\":\"%08x\",\"hi\":\"%08x\","
                          "\"clut\":\"%04x\",\"matched\":%d,\"matched_tagged\":%d,\"applied\":%d}\n",
                          id, g_dbg_mode, g_ws_bd_stretch_on, g_ws_bd_stretch_pct, g_dbg_lo, g_dbg_hi,
                          g_dbg_clut & 0xFFFFu, static_cast<int>(g_dbg_match_n),
                          static_cast<int>(g_dbg_match_tagged), static_cast<int>(g_bdg_applied));
}

void handle_ws_backdrop_margin(int id, const char* line)
{
    const int m = json_get_int(line, "m", kAbsent);
    if (m != kAbsent) g_ws_bd_margin = m;
    const int margin = g_ws_bd_margin;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"margin\":%d,\"mode\":\"%s\"}\n", id, margin,
                          margin == 0 ? "off" : (margin > 0 ? "widen-cols" : "whole-row"));
}

void handle_ws_backdrop_ring(int id, const char*)
{
    send_members(id, kBackdropRingBytes, psx_ws_backdrop_ring_json);
}

void handle_ws_ui_groups(int id, const char*)
{
    send_members(id, kUiGroupsBytes, psx_ws_ui_groups_json);
}

void handle_ws_census(int id, const char* line)
{
    char action[16];
    if (!json_get_str(line, "action", action, sizeof(action))) action[0] = '\0';
    if (std::strcmp(action, "on") == 0 || std::strcmp(action, "off") == 0) {
        const int on = gpu_ws_census_set(std::strcmp(action, "on") == 0 ? 1 : 0);
        debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"on\":%d,\"seq\":%llu}\n", id, on ? 1 : 0,
                              ull(gpu_ws_census_seq()));
        return;
    }
    const int start = json_get_int(line, "start", -1);
    const int end = json_get_int(line, "end", -1);
    if (start < 0 || end < 0) return debug_reply_error(id, "missing start/end (or action on|off)");
    char path[256];
    if (!debug_request_file_name(id, line, "out", "psx_census.csv", path)) return;
    const int rows = gpu_ws_census_dump(static_cast<uint32_t>(start), static_cast<uint32_t>(end), path);
    if (rows < 0) return debug_reply_error(id, "census dump: cannot open file");
    char escaped[JSON_ESCAPE_CAPACITY];
    json_escape(path, escaped, sizeof escaped - 1);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"rows\":%d,\"path\":\"%s\",\"seq\":%llu}\n", id, rows, escaped,
                          ull(gpu_ws_census_seq()));
}

void handle_vorn_freshfix(int id, const char* line)
{
    const int on = json_get_int(line, "on", -1);
    if (on >= 0) gpu_ws_vorn_set_freshfix(on);
    int total = 0, bad = -1;
    if (json_get_int(line, "validate", 0) > 0) total = gpu_ws_vorn_validate(&bad);
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"freshfix\":%d,\"last_refill_cols\":%d,\"validate_total\":%d,\"validate_bad\":%d}\n",
        id, gpu_ws_vorn_freshfix_get(), gpu_ws_vorn_refill_cols(), total, bad);
}

void handle_pgxp(int id, const char* line)
{
    const int geometry = json_get_int(line, "geometry", -1);
    const int texture = json_get_int(line, "texture", -1);
    const int cpu_mode = json_get_int(line, "cpu_mode", -1);
    if (geometry >= 0) {
        gte_geometry_correction_set(geometry != 0 ? 1 : 0);
        // Setting texture correction again makes PGXP follow the new geometry state.
        gpu_texture_correction_set(texture >= 0 ? texture : gpu_texture_correction_enabled());
    } else if (texture >= 0) {
        gpu_texture_correction_set(texture);
    }
    if (cpu_mode >= 0) pgxp_set_cpu_mode(cpu_mode != 0 ? 1 : 0);
    double tolerance = 0.0;
    if (find_tolerance(line, &tolerance)) pgxp_set_tolerance(static_cast<float>(tolerance));
    std::string out = reply_head(id);
    out += ',';
    append_pgxp_settings(out);
    debug_appendf(out, ",\"suppress\":%u,\"active\":%d", pgxp_test_suppress_depth(), pgxp_test_active());
    send_reply(out);
}

void handle_geom_correction(int id, const char*)
{
    uint32_t lookups = 0, hits = 0, unrecorded = 0, ambiguous = 0;
    gte_geometry_correction_stats(&lookups, &hits, &unrecorded, &ambiguous);
    uint64_t attempts = 0, armed = 0, no_correction = 0, no_source = 0, no_depth = 0;
    gpu_texture_correction_stats(&attempts, &armed, &no_correction, &no_source, &no_depth);
    PgxpStats p{};
    pgxp_get_stats(&p);
    std::string out = reply_head(id);
    debug_appendf(out,
                  ",\"geometry_correction\":%d,\"geometry_vertex_hits\":%u,\"perspective_triangles\":%u,"
                  "\"texcorr\":{\"attempts\":%llu,\"armed\":%llu,\"no_correction\":%llu,\"no_source\":%llu,"
                  "\"no_depth\":%llu},\"lookups\":%u,\"miss_unrecorded\":%u,\"miss_ambiguous\":%u,\"pgxp\":{",
                  gte_geometry_correction_enabled(), hits, static_cast<unsigned>(gpu_texture_correction_hits()),
                  ull(attempts), ull(armed), ull(no_correction), ull(no_source), ull(no_depth), lookups, unrecorded,
                  ambiguous);
    append_pgxp_settings(out);
    debug_appendf(out,
                  ",\"lookups\":%llu,\"dataflow_hit\":%llu,\"fallback_hit\":%llu,\"native\":%llu,"
                  "\"value_mismatch\":%llu,\"trunc_reject\":%llu,\"tolerance_reject\":%llu,\"w_valid\":%llu,"
                  "\"produced\":%llu,\"swc2_stores\":%llu}",
                  ull(p.lookups), ull(p.dataflow_hit), ull(p.fallback_hit), ull(p.native), ull(p.value_mismatch),
                  ull(p.trunc_reject), ull(p.tolerance_reject), ull(p.w_valid), ull(p.produced), ull(p.swc2_stores));
    send_reply(out);
}

void handle_gte_state(int id, const char*)
{
    const CPUState* cpu = debug_cpu_ptr;
    if (!cpu) return debug_reply_error(id, "no cpu");
    char buf[kGteStateBytes];
    size_t pos = static_cast<size_t>(std::snprintf(buf, sizeof(buf), "{\"id\":%d,\"ok\":true,\"gte_exec\":%llu,\"gte_ctrl\":",
                                                   id, ull(gte_get_exec_count())));
    append_word_array(buf, sizeof(buf), &pos, cpu->gte_ctrl, 32);
    pos += static_cast<size_t>(std::snprintf(buf + pos, sizeof(buf) - pos, ",\"gte_data\":"));
    append_word_array(buf, sizeof(buf), &pos, cpu->gte_data, 32);
    std::snprintf(buf + pos, sizeof(buf) - pos, "}\n");
    debug_server_send_line(buf);
}

void handle_gte_ring_dump(int id, const char* line)
{
    const GteDumpShape shape{clamp_int(json_get_int(line, "count", kGteDumpDefault), 1, kGteDumpMax), 720};
    const int newest = json_get_int(line, "newest", 1) != 0 ? 1 : 0;
    (void)json_get_int(line, "frame", -1); // accepted; the ring is not filtered by frame
    size_t size = 0;
    std::unique_ptr<char[]> list = gte_list_buffer(shape, &size);
    if (!list) return debug_reply_error(id, "oom");
    const int emitted = gte_rtp_ring_dump_json(list.get(), size, shape.count, newest);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"total\":%llu,\"emitted\":%d,\"entries\":[%s]}\n", id,
                          ull(gte_rtp_ring_total()), emitted, list.get());
}

void handle_gte_intpl_dump(int id, const char* line)
{
    const GteDumpShape shape{clamp_int(json_get_int(line, "count", kGteDumpDefault), 1, kGteDumpMax), 420};
    const int newest = json_get_int(line, "newest", 1) != 0 ? 1 : 0;
    (void)json_get_int(line, "frame", -1); // accepted; the ring is not filtered by frame
    const int offset = std::max(json_get_int(line, "offset", 0), 0);
    size_t size = 0;
    std::unique_ptr<char[]> list = gte_list_buffer(shape, &size);
    if (!list) return debug_reply_error(id, "oom");
    const int emitted = gte_intpl_ring_dump_json(list.get(), size, shape.count, newest);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"total\":%llu,\"emitted\":%d,\"offset\":%d,\"entries\":[%s]}\n", id,
                          ull(gte_intpl_ring_total()), emitted, offset, list.get());
}

void handle_gte_frame_stats(int id, const char* line)
{
    const GteDumpShape shape{clamp_int(json_get_int(line, "frames", kGteFramesDefault), 1, kGteDumpMax), 96};
    size_t size = 0;
    std::unique_ptr<char[]> list = gte_list_buffer(shape, &size);
    if (!list) return debug_reply_error(id, "oom");
    const int emitted = gte_fstat_dump_json(list.get(), size, shape.count);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"emitted\":%d,\"frames\":[%s]}\n", id, emitted, list.get());
}

void handle_gte_latch_dump(int id, const char* line)
{
    const GteDumpShape shape{clamp_int(json_get_int(line, "count", kGteDumpDefault), 1, kGteLatchMax), 720};
    size_t size = 0;
    std::unique_ptr<char[]> list = gte_list_buffer(shape, &size);
    if (!list) return debug_reply_error(id, "oom");
    const int emitted = gte_latch_dump_json(list.get(), size, shape.count);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"latch_total\":%llu,\"emitted\":%d,\"entries\":[%s]}\n", id,
                          ull(gte_latch_total()), emitted, list.get());
}
