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

// Upper size of the opcode reply, held by undoing the member that would exceed it.
constexpr size_t kOpcodesBudget = 4096;
constexpr int kFrameDumpDefault = 8192;
constexpr int kFrameDumpMax = 65536;
constexpr size_t kFrameDumpPerRecord = 400;
constexpr size_t kFrameDumpBase = 256;
// Extra room for the words of the last record, which may start just below the budget.
constexpr size_t kFrameDumpWordSlack = 224;
constexpr uint32_t kOpVramCopy = 0x80;
constexpr int kGp1DumpDefault = 4096;
constexpr size_t kGp1PerEntry = 512;
// Caps the reply however large the ring is: 512 bytes per entry reaches this value at 262143
// entries.
constexpr size_t kGp1BudgetMax = 134217472;
// The uploads loop stops 500 bytes below the reserved size, which leaves room for a last item with
// its ten stack words.
constexpr size_t kA0Budget = 65536;
constexpr size_t kA0Stop = 65036;
constexpr size_t kC0Budget = 8192;
constexpr size_t kC0Stop = 7892;
constexpr size_t kQuadsBudget = 8192;
constexpr size_t kQuadsStop = 7936;
// Applies to width and height separately, so a peek returns at most 128 * 128 = 16384 words.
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
    // The object stays open on purpose. Handlers append members with further writers on the same
    // string, and send_reply closes it.
    std::string out;
    JsonWriter w(out);
    w.begin_object().num("id", id).boolean("ok", true);
    return out;
}

// The reply head in a string reserved for capacity bytes; false when that space cannot be had.
bool reply_with_capacity(std::string& out, int id, size_t capacity)
{
    JsonWriter w(out);
    // The head is written even when the reservation fails. Callers can therefore ignore the result
    // and let the string grow by itself, or send an error instead.
    const bool reserved = debug_reserve(out, capacity);
    w.begin_object().num("id", id).boolean("ok", true);
    return reserved;
}

// Closes the outermost object only, so each nested array or object must be closed by then. The
// string is finished afterwards and takes no more members.
void send_reply(std::string& out)
{
    JsonWriter(out).end_object().text("\n");
    debug_server_send_line(out.c_str());
}

// Each word has eight digits, leading zeros included. A count of 0 gives an empty array.
void append_hex8_list(std::string& out, const uint32_t* words, int count)
{
    JsonWriter w(out);
    w.begin_array();
    for (int i = 0; i < count; ++i) w.hex(words[i], 8);
    w.end_array();
}

// ---- gpu_state ----

void append_display(std::string& out)
{
    JsonWriter w(out);
    // Zeroed, like the locals below, so no member is sent uninitialised.
    GpuDisplayInfo d{};
    gpu_get_display_info(&d);
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0, hres1 = 0, hres2 = 0;
    gpu_get_crtc_debug(&x1, &x2, &y1, &y2, &hres1, &hres2);
    // The colour depth appears twice: "depth" as 24 or 15 bits for a reader, "depth24" as the raw
    // flag.
    w.num("display_x", d.display_x).num("display_y", d.display_y).num("width", d.width)
        .num("height", d.height).num("screen_offset_y", d.screen_offset_y).num("depth", d.depth24 ? 24 : 15)
        .num("depth24", d.depth24).num("disabled", d.disabled).key("h_display").begin_array()
        .num(static_cast<unsigned>(x1)).num(static_cast<unsigned>(x2)).end_array().key("v_display").begin_array()
        .num(static_cast<unsigned>(y1)).num(static_cast<unsigned>(y2)).end_array()
        .num("hres1", static_cast<unsigned>(hres1)).num("hres2", static_cast<unsigned>(hres2))
        .hex("gpustat", gpu_read_gpustat());
}

void append_drawing(std::string& out)
{
    JsonWriter w(out);
    uint64_t nop = 0, fill = 0, draw = 0, env = 0, copy = 0;
    gpu_get_gp0_stats(&nop, &fill, &draw, &env, &copy);
    int32_t area[6] = {};
    gpu_get_draw_area(area);
    int split = 0, left_age = 0, right_age = 0;
    gpu_vertical_split_debug(&split, &left_age, &right_age);
    // The four bounds of the draw area are written as unsigned values. The two offsets stay
    // signed, since a drawing offset may be negative.
    w.num("gp0_writes", ull(gpu_get_gp0_count())).num("gp0_nop", ull(nop)).num("gp0_fill", ull(fill))
        .num("gp0_draw", ull(draw)).num("gp0_env", ull(env)).num("gp0_copy", ull(copy)).key("draw_area").begin_array()
        .num(static_cast<uint32_t>(area[0])).num(static_cast<uint32_t>(area[1])).num(static_cast<uint32_t>(area[2]))
        .num(static_cast<uint32_t>(area[3])).end_array().key("draw_offset").begin_array().num(area[4]).num(area[5])
        .end_array().key("vertical_split").begin_object().num("active", split).num("left_age", left_age)
        .num("right_age", right_age).end_object();
}

// Opens the "ws" object and nests three more in it. They are written in sequence with the same
// writer, and each has to be closed before the next key, or that key would land one level too
// deep.
void append_ws_status(std::string& out)
{
    JsonWriter jw(out);
    WsDebugInfo w{};
    gpu_ws_get_debug(&w);
    jw.key("ws").begin_object().num("configured", static_cast<int>(w.configured))
        .num("active", static_cast<int>(w.active)).num("game_mode", static_cast<int>(w.game_mode))
        .num("present_native_43", static_cast<int>(w.present_native_43)).num("x_margin", static_cast<int>(w.x_margin))
        .num("activation_margin", static_cast<int>(w.activation_margin)).key("squash").begin_array()
        .num(static_cast<int>(w.squash_num)).num(static_cast<int>(w.squash_den)).end_array()
        .num("mode", static_cast<int>(w.mode)).num("nw_extra", static_cast<int>(w.nw_extra))
        .num("cur_frame", ull(w.cur_frame)).num("last_tag_frame", w.last_tag_frame)
        .num("last_3d_frame", w.last_3d_frame).num("gte_verts", w.gte_verts)
        .num("last_world3d_frame", w.last_world3d_frame).num("ovh_prims", w.ovh_prims)
        .num("last_ovh_frame", w.last_ovh_frame);
    jw.key("auto_ui").begin_object().num("configured", static_cast<int>(w.auto_ui_configured))
        .num("dense", static_cast<int>(w.auto_ui_dense)).num("ot_rank", static_cast<uint32_t>(w.ot_rank))
        .num("candidates", ull(w.auto_ui_candidates)).num("transforms", ull(w.auto_ui_transforms)).end_object();
    // The names map to the counter array by position: 0 is the number of calls and 1 to 7 are the
    // outcomes. handle_ws_aspect_cone_site uses the same order, shifted by one.
    const uint64_t* c = w.aspect_cone;
    jw.key("aspect_cone").begin_object().num("calls", ull(c[0])).num("identity_43", ull(c[1]))
        .num("vanilla_keep", ull(c[2])).num("visible_keep", ull(c[3])).num("guard_keep", ull(c[4]))
        .num("hysteresis_keep", ull(c[5])).num("outside_reject", ull(c[6])).num("queue_reject", ull(c[7]))
        .key("queue_highwater").begin_array().num(w.aspect_cone_queue_highwater[0])
        .num(w.aspect_cone_queue_highwater[1]).num(w.aspect_cone_queue_highwater[2]).end_array().end_object();
    // The last two closings end different objects: the first ends "terrain_angle", the second
    // "ws", which has been open since the top of the method.
    jw.key("terrain_angle").begin_object().num("calls", ull(w.angle_calls))
        .num("identity_43", ull(w.angle_identity_43)).num("max_vanilla", w.angle_max_vanilla)
        .num("max_widened", w.angle_max_widened).end_object().end_object();
}

// ---- gp1_dump ----

void append_gp1_entry(std::string& out, const Gp1TraceRecord& r)
{
    JsonWriter w(out);
    w.begin_object().num("seq", ull(r.seq)).hex("val", r.value).hex("func", r.func).hex("pc", r.pc)
        .hex("cpu_pc", r.cpu_pc).hex("ra", r.ra).hex("sp", r.sp).hex("a0", r.a0).hex("a1", r.a1).hex("sr", r.sr)
        .hex("epc", r.epc).num("frame", r.frame).end_object();
}

// ---- gpu_frame_dump ----

void append_gp0_record(std::string& out, const GpuGp0RingRecord& r, size_t budget)
{
    JsonWriter jw(out);
    // "n" gives the command's own word count, while "w" lists at most 12 words, so a longer
    // command shows fewer words than "n" says.
    jw.begin_object().num("seq", r.seq).hex("op", r.opcode, 2).num("n", r.word_count).hex("src", r.source)
        .num("ot", r.ot_rank).hex("pc", r.store_pc).hex("func", r.function).hex("ra", r.return_address).key("w")
        .begin_array();
    const int words = std::min<int>(r.word_count, 12);
    // The limit here is higher than the one of the caller's loop, so a record that starts just
    // under the budget can still write its words.
    for (int i = 0; i < words && out.size() < budget + kFrameDumpWordSlack; ++i)
        jw.hex(r.words[i], 8);
    jw.end_array();
    // VRAM copies also get the stack pointer and the call chain. Zero entries of the chain are
    // left out, so the list can be shorter than the array.
    if (r.opcode == kOpVramCopy) {
        jw.hex("csp", r.sp).key("bld").begin_array();
        for (uint32_t ra : r.call_chain)
            if (ra != 0) jw.hex(ra, 8);
        jw.end_array();
    }
    jw.end_object();
}

// A VRAM word; 0 outside VRAM, negative coordinates included.
uint16_t peek(int64_t x, int64_t y)
{
    constexpr uint32_t kOutside = 0xFFFFFFFFu;
    // Coordinates come in as 64 bits so that a start near the int limit plus an offset does not
    // overflow: 2147483647 + 1 arrives as 2147483648 and counts as outside, and so does -1.
    const uint32_t px = (x < 0 || x > INT32_MAX) ? kOutside : static_cast<uint32_t>(x);
    const uint32_t py = (y < 0 || y > INT32_MAX) ? kOutside : static_cast<uint32_t>(y);
    return gpu_vram_peek(px, py);
}

// The kind indexes the name table, so the test against 4 keeps an unknown value from reading past
// its end.
const char* present_path_name(uint8_t kind)
{
    static const char* const kNames[] = {"blank", "native43", "wide", "canonical"};
    return kind < 4 ? kNames[kind] : "?";
}

// ---- pgxp ----

// The number after the quoted key when it starts with a digit, '-' or '.'; false otherwise.
bool find_tolerance(const char* line, double* value)
{
    // The search includes the quotes, so a longer key that merely contains the word does not
    // match. The first occurrence in the line is used.
    const char* p = std::strstr(line, "\"tolerance\"");
    if (!p) return false;
    p += std::strlen("\"tolerance\"");
    while (*p == ' ' || *p == '"' || *p == ':') ++p;
    // The skipping above accepts both a bare and a quoted number, as in "tolerance":0.5 and
    // "tolerance":"0.5". With any other start the caller's value is left alone.
    if (!((*p >= '0' && *p <= '9') || *p == '-' || *p == '.')) return false;
    *value = std::strtod(p, nullptr);
    return true;
}

// Used by both PGXP replies: in handle_pgxp the members go into the outer object, in
// handle_geom_correction into the nested "pgxp" one.
void append_pgxp_settings(std::string& out)
{
    JsonWriter w(out);
    w.num("enabled", pgxp_enabled()).num("cpu_mode", pgxp_cpu_mode())
        .fixed("tolerance", static_cast<double>(pgxp_tolerance()), 3);
}

// ---- widescreen ----

// Reply of a producer that writes members into the space left: "{...,"ok":true,<members>}".
void send_members(int id, int size, int (*producer)(char*, int))
{
    // The non-throwing form gives null when memory is short, which becomes an error reply instead
    // of an exception.
    std::unique_ptr<char[]> members(new (std::nothrow) char[static_cast<size_t>(size)]);
    if (!members) return debug_reply_error(id, "alloc failed");
    std::string out = reply_head(id);
    // Limits the producer so that head, comma, members and ending together stay within size. With
    // a head of 17 characters and a size of 65536 it may use 65514 bytes.
    const int room = size - static_cast<int>(out.size()) - 1 - 4; // after the head and its comma
    const int len = producer(members.get(), room);
    // A length of 0 or less means no members; the reply then has just the head and is still valid
    // JSON.
    if (len > 0) JsonWriter(out).raw(members.get(), static_cast<size_t>(len));
    JsonWriter(out).end_object();
    debug_server_send_line(out.c_str());
}

// ---- GTE trace views ----

struct GteDumpShape {
    // The number of entries goes to the producer as well as into the buffer size, so both must
    // come from the same clamped value.
    int count;
    size_t per_entry;
};

// The producer's list text in a buffer sized for count entries; null when there is no memory.
std::unique_ptr<char[]> gte_list_buffer(const GteDumpShape& shape, size_t* size)
{
    *size = static_cast<size_t>(shape.count) * shape.per_entry + 256;
    // For 64 entries of 720 bytes the size is 64 * 720 + 256 = 46336. The size goes back to the
    // caller, who has to pass it on to the producer as its limit.
    std::unique_ptr<char[]> list(new (std::nothrow) char[*size]);
    // The handlers insert the list as a C string, so a producer that writes nothing must leave an
    // empty text and not uninitialised bytes.
    if (list) list[0] = '\0';
    return list;
}

} // namespace

// ==== GPU state, command traces and present diagnostics ====

void handle_gpu_state(int id, const char*)
{
    // The three parts append to one open object in turn. Each closes what it opened, so their
    // order affects only the order of the members.
    std::string out = reply_head(id);
    append_display(out);
    append_drawing(out);
    append_ws_status(out);
    send_reply(out);
}

void handle_gpu_opcodes(int id, const char*)
{
    std::string out = reply_head(id);
    JsonWriter w(out);
    w.key("opcodes").begin_object();
    for (uint32_t op = 0; op < 256; ++op) {
        const int count = gpu_get_opcode_count(op);
        // Opcodes that were not seen are left out, so a client must read a missing opcode as 0.
        if (count == 0) continue;
        // Eight bytes are enough, as the name has four characters and a terminator for each opcode
        // up to 0xFF.
        char name[8];
        std::snprintf(name, sizeof(name), "0x%02X", op);
        // The member is written first and measured afterwards. If no room is left for the closing
        // characters, the string is cut back to this mark, so no half member remains.
        const size_t mark = out.size();
        w.num(name, static_cast<unsigned>(count));
        if (out.size() + 3 >= kOpcodesBudget) { // "}}" and the line break
            out.resize(mark);
            break;
        }
    }
    w.end_object();
    send_reply(out);
}

void handle_gpu_ring_stats(int id, const char*)
{
    uint32_t oldest = 0, newest = 0;
    gpu_gp0_ring_frame_span(&oldest, &newest);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("total", ull(gpu_gp0_ring_total()))
            .num("capacity", static_cast<unsigned>(gpu_gp0_ring_capacity()))
            .num("max_words", static_cast<unsigned>(gpu_gp0_ring_max_words())).num("oldest_frame", oldest)
            .num("newest_frame", newest).end_object().text("\n");
    });
}

void handle_gpu_frame_dump(int id, const char* line)
{
    const int frame = json_get_int(line, "frame", -1);
    // The frame has no usable default, so a missing or negative one is an error.
    if (frame < 0) return debug_reply_error(id, "missing frame");
    const int count = clamp_int(json_get_int(line, "count", kFrameDumpDefault), 1, kFrameDumpMax);
    std::vector<GpuGp0RingRecord> records;
    std::string out;
    JsonWriter w(out);
    int copied = 0;
    // Sizing the vector and the text can throw when memory is short. Nothing has been sent by
    // then, so the client gets one error reply and no broken one.
    try {
        records.resize(static_cast<size_t>(count));
        copied = gpu_gp0_ring_dump_frame(frame, records.data(), count);
        // The budget follows the records found and not the number asked for: 10 records give 10 *
        // 400 + 256 = 4256 bytes even if the request allowed 8192.
        const size_t budget = static_cast<size_t>(copied) * kFrameDumpPerRecord + kFrameDumpBase;
        out.reserve(budget + kFrameDumpWordSlack + 512);
        // The writer keeps a reference to the string, so it can be created before the reservation
        // and used after it.
        w.begin_object().num("id", id).boolean("ok", true);
        w.num("frame", static_cast<unsigned>(frame)).num("count", copied)
            .num("max_words", static_cast<unsigned>(gpu_gp0_ring_max_words())).key("entries").begin_array();
        for (int i = 0; i < copied && out.size() < budget; ++i) append_gp0_record(out, records[i], budget);
        w.end_array();
    } catch (const std::bad_alloc&) {
        return debug_reply_error(id, "alloc failed");
    }
    send_reply(out);
}

void handle_gp1_dump(int id, const char* line)
{
    // The ring may not exist yet; the test must come before its size is used in the modulo below.
    const auto* ring = static_cast<const Gp1TraceRecord*>(debug_ring(RING_GP1_TRACE));
    if (!ring) return debug_reply_error(id, "gp1 trace not initialized");
    const uint32_t cap = debug_ring_entries(RING_GP1_TRACE);
    // Frame bounds are held in 64 bits, so a record's frame number above the int range compares
    // correctly with them. The defaults let frames 0 to 2147483647 through.
    const int64_t frame_lo = json_get_int(line, "frame_lo", 0);
    const int64_t frame_hi = json_get_int(line, "frame_hi", 2147483647);
    const int count = clamp_int(json_get_int(line, "count", kGp1DumpDefault), 1, static_cast<int>(cap));
    const bool newest = json_get_int(line, "newest", 0) != 0;
    const size_t budget = std::min(static_cast<size_t>(count) * kGp1PerEntry, kGp1BudgetMax);
    const uint64_t total = s_gp1_trace_seq;
    const uint64_t available = std::min<uint64_t>(total, cap);
    // The lowest number still in the ring. With 10 writes and 4 slots, available is 4 and oldest
    // is 6.
    const uint64_t oldest = total - available;
    std::string out;
    JsonWriter w(out);
    uint32_t emitted = 0;
    try {
        out = reply_head(id);
        w.num("total", ull(total)).num("available", static_cast<unsigned>(available)).key("entries")
            .begin_array();
        for (uint64_t k = 0; k < available && emitted < static_cast<uint32_t>(count) && out.size() < budget; ++k) {
            // The same loop serves both directions: in that example oldest-first visits 6, 7, 8, 9
            // and newest-first visits 9, 8, 7, 6. The direction matters when the count cuts the
            // list short.
            const uint64_t seq = newest ? total - 1 - k : oldest + k;
            const Gp1TraceRecord& r = ring[seq % cap];
            // Slots holding another number and frames outside the bounds are passed over without
            // using up the count.
            if (r.seq != seq || int64_t{r.frame} < frame_lo || int64_t{r.frame} > frame_hi) continue;
            append_gp1_entry(out, r);
            ++emitted;
        }
        w.end_array().num("emitted", emitted);
    } catch (const std::bad_alloc&) {
        return debug_reply_error(id, "oom");
    }
    send_reply(out);
}

void handle_a0_history(int id, const char*)
{
    const int count = gpu_get_a0_count();
    std::string out;
    JsonWriter jw(out);
    // This handler gives up when the space cannot be had, unlike handle_c0_history, which goes on.
    if (!reply_with_capacity(out, id, kA0Budget)) return debug_reply_error(id, "OOM");
    jw.num("count", count).key("uploads").begin_array();
    for (int i = 0; i < count && out.size() < kA0Stop; ++i) {
        int x = 0, y = 0, w = 0, h = 0, words = 0;
        uint32_t fw0 = 0, fw1 = 0, func = 0, sp = 0, ra = 0, s1 = 0, s2 = 0, a0 = 0, a1 = 0, frame = 0;
        uint32_t stk[10] = {};
        // An upload without a record is skipped, so "i" may jump. The index is sent along for that
        // reason.
        if (!gpu_get_a0_history(i, &x, &y, &w, &h, &fw0, &fw1, &words)) continue;
        // The details of one upload are spread over three calls, and all of them must be given the
        // same index. Their outputs start at zero.
        gpu_get_a0_extra(i, &func, &sp, &ra, &s1, stk);
        gpu_get_a0_src(i, &s2, &a0, &a1, &frame);
        jw.begin_object().num("i", i).num("x", x).num("y", y).num("w", w).num("h", h)
            .hex("fw0", fw0).hex("fw1", fw1).num("words", words).hex("func", func).hex("sp", sp).hex("ra", ra)
            .hex("s1", s1).hex("s2", s2).hex("a0", a0).hex("a1", a1).num("frame", frame).key("stk");
        append_hex8_list(out, stk, 10);
        jw.end_object();
    }
    jw.end_array();
    send_reply(out);
}

void handle_c0_history(int id, const char*)
{
    const int count = gpu_get_c0_count();
    std::string out;
    JsonWriter jw(out);
    // The result is ignored: the reservation just saves regrowth, and the head has been written in
    // either case.
    reply_with_capacity(out, id, kC0Budget);
    jw.num("count", count).key("reads").begin_array();
    for (int i = 0; i < count && out.size() < kC0Stop; ++i) {
        int x = 0, y = 0, w = 0, h = 0, reads = 0;
        uint32_t func = 0, sp = 0, s1 = 0, fw0 = 0, fw1 = 0;
        // A failed lookup skips the index, so the list can be shorter than "count".
        if (!gpu_get_c0_history(i, &x, &y, &w, &h, &func, &sp, &s1, &fw0, &fw1, &reads)) continue;
        jw.begin_object().num("i", i).num("x", x).num("y", y).num("w", w).num("h", h)
            .hex("func", func).hex("sp", sp).hex("s1", s1).hex("fw0", fw0).hex("fw1", fw1).num("reads", reads)
            .end_object();
    }
    jw.end_array();
    send_reply(out);
}

// Only arms the capture and returns at once. The quads are fetched by a later get_quads request,
// which reads what has been captured by then.
void handle_capture_quads(int id, const char*)
{
    gpu_arm_shaded_quad_capture();
    debug_send_json([&](JsonWriter& w) { w.begin_object().num("id", id).boolean("ok", true).end_object().text("\n"); });
}

void handle_get_quads(int id, const char*)
{
    const GpuShadedQuadRecord* quads = nullptr;
    const int count = gpu_get_shaded_quad_capture(&quads);
    std::string out;
    JsonWriter w(out);
    reply_with_capacity(out, id, kQuadsBudget);
    w.num("count", count).key("quads").begin_array();
    // The pointer is tested as well as the count, so a capture without a buffer gives an empty
    // list.
    for (int i = 0; quads && i < count && out.size() < kQuadsStop; ++i) {
        const GpuShadedQuadRecord& q = quads[i];
        // "v" holds x and y of the four corners in turn, eight numbers in all. The colours are
        // masked to their low 24 bits so that six digits hold them.
        w.begin_object().key("v").begin_array().num(q.x[0]).num(q.y[0]).num(q.x[1]).num(q.y[1]).num(q.x[2])
            .num(q.y[2]).num(q.x[3]).num(q.y[3]).end_array().key("c").begin_array().hex(q.colour[0] & 0xFFFFFFu, 6)
            .hex(q.colour[1] & 0xFFFFFFu, 6).hex(q.colour[2] & 0xFFFFFFu, 6).hex(q.colour[3] & 0xFFFFFFu, 6)
            .end_array().end_object();
    }
    w.end_array();
    send_reply(out);
}

void handle_vram_peek(int id, const char* line)
{
    // The origin is not clamped, since peek answers coordinates outside VRAM with 0. The width and
    // height are, because they set the size of the reply.
    const int x = json_get_int(line, "x", 0);
    const int y = json_get_int(line, "y", 0);
    const int w = clamp_int(json_get_int(line, "w", 8), 1, kPeekMax);
    const int h = clamp_int(json_get_int(line, "h", 1), 1, kPeekMax);
    std::string out;
    // Each 16-bit word takes four hex digits, so the default of 8 by 1 needs 32 characters plus
    // 128 for the other members.
    if (!reply_with_capacity(out, id, static_cast<size_t>(w) * static_cast<size_t>(h) * 4 + 128))
        return debug_reply_error(id, "alloc failed");
    std::vector<uint16_t> words;
    words.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Row by row, so the word at column c and row r starts at digit (r * w + c) * 4. The sums are
    // made in 64 bits so that they cannot overflow.
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) words.push_back(peek(int64_t{x} + c, int64_t{y} + r));
    JsonWriter(out).num("x", x).num("y", y).num("w", w).num("h", h).key("hex")
        .str(hex_words16(words.data(), words.size()).c_str());
    send_reply(out);
}

void handle_present_ring(int id, const char* line)
{
    const int n = clamp_int(json_get_int(line, "n", kPresentDefault), 1, PRESENT_RING_SIZE);
    const size_t budget = static_cast<size_t>(n) * kPresentPerRecord + 96;
    // For the default of 300 events 33696 bytes are reserved and the loop stops at 33568. With n
    // at least 1 the subtraction stays positive.
    const size_t stop = static_cast<size_t>(n) * kPresentPerRecord - 32;
    std::string out;
    JsonWriter w(out);
    if (!reply_with_capacity(out, id, budget)) return debug_reply_error(id, "alloc failed");
    const uint64_t total = present_ring_total();
    w.num("total", ull(total)).key("events").begin_array();
    // The comparison keeps total - n from wrapping when fewer than n events exist; the walk then
    // starts at 0. Events come oldest first.
    for (uint64_t seq = total > static_cast<uint64_t>(n) ? total - n : 0; seq < total && out.size() < stop; ++seq) {
        PresentRingEntry e{};
        if (!present_ring_get(seq, &e)) continue;
        // An event is an array without names, so clients go by position and a new value should be
        // added at the end. The ninth element is a constant 0.
        w.begin_array().num(ull(seq)).num(e.frame).str(present_path_name(e.kind)).num(e.presented_width)
            .num(e.width).num(e.lines).num(e.game_mode).num(e.present_43).num(0).num(e.frames_since_tag)
            .num(e.wide_extension).num(e.gte_vertices).num(e.overhang_primitives).end_array();
    }
    w.end_array();
    send_reply(out);
}

void handle_latency(int id, const char* line)
{
    // Static storage keeps these large buffers off the stack, but calls share them, so two
    // requests must not be handled at the same time.
    static char summary[kLatencySummaryBytes];
    static char frames[kLatencyFramesBytes];
    const int window = json_get_int(line, "window", 240);
    const int raw = json_get_int(line, "raw", 0);
    const int count = json_get_int(line, "count", 120);
    // The text goes into the reply unquoted, so a failed summary needs valid JSON in its place or
    // the whole reply would be unreadable.
    if (latency_ring_summary_json(summary, sizeof(summary), window) <= 0) std::strcpy(summary, "{}");
    // The frames are much larger than the summary, so they are built only on request. "count" has
    // no effect without "raw".
    if (raw == 0) {
        debug_send_json([&](JsonWriter& w) {
            w.begin_object().num("id", id).boolean("ok", true).raw_member("summary", summary).end_object().text("\n");
        });
        return;
    }
    // An empty array here, since a client expects a list of frames and not an object.
    if (latency_ring_dump_json(frames, sizeof(frames), count) <= 0) std::strcpy(frames, "[]");
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).raw_member("summary", summary).raw_member("frames", frames)
            .end_object().text("\n");
    });
}

void handle_vk_perf(int id, const char* line)
{
    static char text[kVkPerfBytes];
    (void)json_get_int(line, "count", 60); // the Vulkan backend keeps no per-frame statistics to count
    // The same fallback as for the latency frames: text without content would leave a key without
    // a value.
    if (vk_perf_json(text, sizeof(text)) <= 0) std::strcpy(text, "[]");
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).raw_member("vk_perf", text).end_object().text("\n");
    });
}

void handle_scanline(int id, const char* line)
{
    const int on = json_get_int(line, "on", -1);
    const int pct = json_get_int(line, "pct", -1);
    float strength = 0.0f;
    // Reads the present state first, so a request that gives just a strength sets it without
    // switching the scanlines on or off.
    int enabled = psx_video_get_scanlines(&strength);
    if (on != -1) enabled = on != 0;
    // An out-of-range strength is passed on as it is and kept unchanged by the setter.
    const float wanted = (pct >= 0 && pct <= 100) ? static_cast<float>(pct) / 100.0f : -1.0f;
    psx_video_set_scanlines(enabled, wanted);
    // Read back after setting, so the reply shows the values in force, also when the strength was
    // left unchanged.
    enabled = psx_video_get_scanlines(&strength);
    debug_send_json([&](JsonWriter& w) {
        // Adding 0.5 before the cast rounds to the nearest percent; a product of 28.99 would
        // otherwise be reported as 28.
        w.begin_object().num("id", id).boolean("ok", true).num("scanlines", enabled ? 1 : 0)
            .num("strength_pct", static_cast<unsigned>(strength * 100.0f + 0.5f)).end_object().text("\n");
    });
}

// ==== widescreen, geometry correction and the GTE ====

void handle_ws_aspect(int id, const char* line)
{
    const int num = json_get_int(line, "num", -1);
    const int den = json_get_int(line, "den", -1);
    // Both parts have to be positive, which also refuses a request that lacks one of them and a
    // zero denominator.
    if (num <= 0 || den <= 0) return debug_reply_error(id, "need num>0 den>0 (4 3 = squash off)");
    gte_set_display_aspect(num, den);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("num", num).num("den", den).end_object().text("\n");
    });
}

void handle_ws_nw(int id, const char* line)
{
    const int on = json_get_int(line, "on", -1);
    // A negative or missing "on" makes the request a plain query.
    if (on >= 0) psx_ws_set_native_wide(on);
    WsDebugInfo w{};
    // Fetched after the setter, so mode and extra width are read with the new setting already
    // made.
    gpu_ws_get_debug(&w);
    debug_send_json([&](JsonWriter& jw) {
        jw.begin_object().num("id", id).boolean("ok", true).num("native_wide", psx_ws_get_native_wide())
            .num("mode", static_cast<int>(w.mode)).num("nw_extra", static_cast<int>(w.nw_extra)).end_object()
            .text("\n");
    });
}

void handle_ws_margin(int id, const char* line)
{
    // The default is one below the lowest valid value, so a missing key is an error while -1 stays
    // usable for clearing the override.
    const int value = json_get_int(line, "value", -2);
    if (value < -1) return debug_reply_error(id, "missing value (>=0 to force, -1 to clear)");
    gpu_ws_set_margin_override(value);
    WsDebugInfo w{};
    // The reply shows the margins beside the override, so the client can see whether the forced
    // value has reached them yet.
    gpu_ws_get_debug(&w);
    debug_send_json([&](JsonWriter& jw) {
        jw.begin_object().num("id", id).boolean("ok", true).num("override", value)
            .num("x_margin", static_cast<int>(w.x_margin))
            .num("activation_margin", static_cast<int>(w.activation_margin)).num("active", static_cast<int>(w.active))
            .end_object().text("\n");
    });
}

void handle_ws_hud_mode(int id, const char* line)
{
    const int tag_rects = json_get_int(line, "tag_rects", -1);
    if (tag_rects < 0) return debug_reply_error(id, "missing tag_rects (0|1)");
    // Any positive number counts as on and is reduced to 1, so the reply gives the flag that was
    // set.
    const int flag = tag_rects != 0 ? 1 : 0;
    gpu_ws_set_nw_hud_tag_rects(flag);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("tag_rects", flag).end_object().text("\n");
    });
}

void handle_ws_far_threshold(int id, const char* line)
{
    const int t = json_get_int(line, "t", kAbsent);
    // A negative threshold is passed on like any other, so absence needs its own sentinel and not
    // -1.
    if (t != kAbsent) gte_ws_set_far_threshold(t);
    int sz_min = 0, sz_max = 0, sz_n = 0, sz_far = 0;
    // The statistics are fetched on each request, so one without "t" can watch the depths before a
    // threshold is chosen.
    gte_ws_get_sz_stats(&sz_min, &sz_max, &sz_n, &sz_far);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("threshold", gte_ws_get_far_threshold())
            .num("sz_min", sz_min).num("sz_max", sz_max).num("sz_n", static_cast<unsigned>(sz_n))
            .num("sz_far", static_cast<unsigned>(sz_far)).end_object().text("\n");
    });
}

void handle_ws_dome(int id, const char* line)
{
    // Missing keys stand for on and 16 to 9, so an empty request turns the expansion on; it cannot
    // be used as a query.
    const int on = json_get_int(line, "on", 1) != 0 ? 1 : 0;
    const int num = json_get_int(line, "num", 16);
    const int den = json_get_int(line, "den", 9);
    gte_ws_set_dome_expand(on, num, den);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("on", on).num("num", num).num("den", den).end_object()
            .text("\n");
    });
}

void handle_ws_dome_probe(int id, const char* line)
{
    const int on = json_get_int(line, "on", -1);
    const int thr = json_get_int(line, "thr", -1);
    // Without "on" the probe is left as it is and its table is just read. "thr" has no effect in
    // that case.
    if (on >= 0) gte_dome_probe(on, thr);
    uint32_t ra[kDomeSlots], hits[kDomeSlots], max_sz[kDomeSlots];
    const int n = gte_dome_probe_dump(ra, hits, max_sz, kDomeSlots);
    // Indices are sorted in place of the data, which keeps the three arrays in step.
    int order[kDomeSlots];
    for (int i = 0; i < n; ++i) order[i] = i;
    // Most hits first, and equal counts keep their slot order: hits of 3, 9 and 3 give the order
    // 1, 0, 2.
    std::stable_sort(order, order + n, [&](int a, int b) { return hits[a] > hits[b]; });
    std::string out;
    JsonWriter w(out);
    reply_with_capacity(out, id, kDomeBudget);
    w.num("n", n).key("funcs").begin_array();
    // When the text reaches the stop mark, the functions left out are those with the fewest hits,
    // thanks to the sort.
    for (int k = 0; k < n && out.size() < kDomeStop; ++k) {
        const int i = order[k];
        w.begin_object().hex("ra", ra[i]).num("n", hits[i]).num("max_sz", static_cast<int>(max_sz[i]))
            .end_object();
    }
    w.end_array();
    send_reply(out);
}

void handle_ws_aspect_cone_site(int id, const char* line)
{
    uint32_t address = 0;
    if (!json_get_hex32(line, "address", &address)) return debug_reply_error(id, "missing address");
    // Element 0 is the address and 1 to 8 are the counters, one place further on than in the
    // totals of append_ws_status.
    uint64_t site[9] = {};
    // An address that has no site is an error, so the client does not mistake it for a site with
    // no calls.
    if (!gpu_ws_get_aspect_cone_site_debug(address, site))
        return debug_reply_error(id, "aspect-cone site not configured");
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).hex("address", static_cast<uint32_t>(site[0]))
            .num("calls", ull(site[1])).num("identity_43", ull(site[2])).num("vanilla_keep", ull(site[3]))
            .num("visible_keep", ull(site[4])).num("guard_keep", ull(site[5])).num("hysteresis_keep", ull(site[6]))
            .num("outside_reject", ull(site[7])).num("queue_reject", ull(site[8])).end_object().text("\n");
    });
}

void handle_ws_backdrop_stretch(int id, const char* line)
{
    // Ties each request key to the global it sets, so a new setting takes one more row here and a
    // member in the reply.
    struct Setting {
        const char* key;
        int32_t* value;
    } const settings[] = {{"on", &g_ws_bd_stretch_on},
                          {"pct", &g_ws_bd_stretch_pct},
                          {"thresh", &g_ws_bd_phase_thresh},
                          {"mode", &g_ws_bd_phase_mode}};
    for (const Setting& s : settings) {
        const int v = json_get_int(line, s.key, -1);
        // Negative values and missing keys both leave the setting alone, so none of the four can
        // be made negative by this command.
        if (v >= 0) *s.value = v;
    }
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("on", g_ws_bd_stretch_on)
            .num("pct", g_ws_bd_stretch_pct).num("thresh", g_ws_bd_phase_thresh).num("mode", g_ws_bd_phase_mode)
            .key("dbg").begin_object().num("applied", static_cast<int>(g_bdg_applied))
            .num("prims", static_cast<int>(g_bdg_prims)).num("wide_cur", static_cast<int>(g_bdg_cur))
            .num("base", static_cast<int>(g_bdg_base)).num("wide_w", static_cast<int>(g_bdg_w))
            .num("off", static_cast<int>(g_bdg_off)).hex("bd_lo", g_ws_backdrop_lo, 8, JSON_HEX_LOWER | JSON_HEX_BARE)
            .hex("bd_hi", g_ws_backdrop_hi, 8, JSON_HEX_LOWER | JSON_HEX_BARE)
            .hex("src_lo", g_bdg_src_lo, 8, JSON_HEX_LOWER | JSON_HEX_BARE)
            .hex("src_hi", g_bdg_src_hi, 8, JSON_HEX_LOWER | JSON_HEX_BARE).end_object().end_object().text("\n");
    });
}

void handle_ws_dbg_stretch(int id, const char* line)
{
    const int mode = json_get_int(line, "mode", -1);
    // Choosing a mode also switches the stretch on and sets the phase mode to 1. Both are shared
    // with handle_ws_backdrop_stretch, so a mode of 0 does not bring back their earlier values.
    if (mode >= 0) {
        g_dbg_mode = mode;
        g_ws_bd_stretch_on = 1;
        g_ws_bd_phase_mode = 1;
    }
    const int pct = json_get_int(line, "pct", -1);
    if (pct >= 0) g_ws_bd_stretch_pct = pct;
    uint32_t v = 0;
    // The mask brings the bound to its physical form, whichever segment the client wrote it in. v
    // is used only after a successful read, so a missing key cannot pick up the value of the one
    // before.
    if (json_get_hex32(line, "lo", &v)) g_dbg_lo = v & psx::PHYS_MASK;
    if (json_get_hex32(line, "hi", &v)) g_dbg_hi = v & psx::PHYS_MASK;
    // The CLUT id is kept to 16 bits: 0x12347A80 becomes 0x7A80.
    if (json_get_hex32(line, "clut", &v)) g_dbg_clut = v & 0xFFFFu;
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("mode", g_dbg_mode).num("on", g_ws_bd_stretch_on)
            .num("pct", g_ws_bd_stretch_pct).hex("lo", g_dbg_lo, 8, JSON_HEX_LOWER | JSON_HEX_BARE)
            .hex("hi", g_dbg_hi, 8, JSON_HEX_LOWER | JSON_HEX_BARE)
            .hex("clut", g_dbg_clut & 0xFFFFu, 4, JSON_HEX_LOWER | JSON_HEX_BARE)
            .num("matched", static_cast<int>(g_dbg_match_n))
            .num("matched_tagged", static_cast<int>(g_dbg_match_tagged))
            .num("applied", static_cast<int>(g_bdg_applied)).end_object().text("\n");
    });
}

void handle_ws_backdrop_margin(int id, const char* line)
{
    const int m = json_get_int(line, "m", kAbsent);
    // Negative margins have a meaning of their own, so the sentinel and not the sign tells that
    // the key is absent.
    if (m != kAbsent) g_ws_bd_margin = m;
    const int margin = g_ws_bd_margin;
    debug_send_json([&](JsonWriter& w) {
        // The sign selects the mode: 0 is "off", 8 is "widen-cols" and -1 is "whole-row".
        w.begin_object().num("id", id).boolean("ok", true).num("margin", margin)
            .str("mode", margin == 0 ? "off" : (margin > 0 ? "widen-cols" : "whole-row")).end_object().text("\n");
    });
}

void handle_ws_backdrop_ring(int id, const char*)
{
    // The producer writes bare members without braces, which send_members places behind the reply
    // head.
    send_members(id, kBackdropRingBytes, psx_ws_backdrop_ring_json);
}

void handle_ws_ui_groups(int id, const char*)
{
    // Takes the same path as the backdrop ring with a buffer eight times as large.
    send_members(id, kUiGroupsBytes, psx_ws_ui_groups_json);
}

void handle_ws_census(int id, const char* line)
{
    char action[16];
    // A missing action becomes an empty text, which matches neither word, so the request goes on
    // as a dump.
    if (!json_get_str(line, "action", action, sizeof(action))) action[0] = '\0';
    if (std::strcmp(action, "on") == 0 || std::strcmp(action, "off") == 0) {
        // The reply uses the state the setter returns, not the one asked for.
        const int on = gpu_ws_census_set(std::strcmp(action, "on") == 0 ? 1 : 0);
        debug_send_json([&](JsonWriter& w) {
            w.begin_object().num("id", id).boolean("ok", true).num("on", on ? 1 : 0)
                .num("seq", ull(gpu_ws_census_seq())).end_object().text("\n");
        });
        return;
    }
    const int start = json_get_int(line, "start", -1);
    const int end = json_get_int(line, "end", -1);
    // A dump needs both bounds, and 0 is a valid one, hence the default of -1.
    if (start < 0 || end < 0) return debug_reply_error(id, "missing start/end (or action on|off)");
    char path[256];
    // On failure the handler returns without a message of its own, so this call has to answer the
    // client. The name falls back to psx_census.csv when "out" is missing.
    if (!debug_request_file_name(id, line, "out", "psx_census.csv", path)) return;
    const int rows = gpu_ws_census_dump(static_cast<uint32_t>(start), static_cast<uint32_t>(end), path);
    // A negative number means that the file could not be opened; 0 rows is a valid result for a
    // range without records.
    if (rows < 0) return debug_reply_error(id, "census dump: cannot open file");
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("rows", rows).str("path", path, REPLY_TEXT_LIMIT)
            .num("seq", ull(gpu_ws_census_seq())).end_object().text("\n");
    });
}

void handle_vorn_freshfix(int id, const char* line)
{
    const int on = json_get_int(line, "on", -1);
    // The setting is made before the validation, so both can go in one request and the check runs
    // with the new setting.
    if (on >= 0) gpu_ws_vorn_set_freshfix(on);
    // Without a validation the reply has a total of 0 and a bad value of -1, so -1 there is not a
    // result of the check.
    int total = 0, bad = -1;
    if (json_get_int(line, "validate", 0) > 0) total = gpu_ws_vorn_validate(&bad);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("freshfix", gpu_ws_vorn_freshfix_get())
            .num("last_refill_cols", gpu_ws_vorn_refill_cols()).num("validate_total", total).num("validate_bad", bad)
            .end_object().text("\n");
    });
}

void handle_pgxp(int id, const char* line)
{
    const int geometry = json_get_int(line, "geometry", -1);
    const int texture = json_get_int(line, "texture", -1);
    const int cpu_mode = json_get_int(line, "cpu_mode", -1);
    // Each of the three modes changes only when its key is present and not negative, so a request
    // without keys just reports the state.
    if (geometry >= 0) {
        gte_geometry_correction_set(geometry != 0 ? 1 : 0);
        // Setting texture correction again makes PGXP follow the new geometry state.
        gpu_texture_correction_set(texture >= 0 ? texture : gpu_texture_correction_enabled());
    } else if (texture >= 0) {
        // Reached when the geometry key is absent; texture correction can then change by itself.
        gpu_texture_correction_set(texture);
    }
    if (cpu_mode >= 0) pgxp_set_cpu_mode(cpu_mode != 0 ? 1 : 0);
    double tolerance = 0.0;
    // The tolerance has a reader of its own because it is a fraction, which the integer reader
    // used for the other keys cannot deliver.
    if (find_tolerance(line, &tolerance)) pgxp_set_tolerance(static_cast<float>(tolerance));
    // The reply is built after the setters, so it shows the resulting state.
    std::string out = reply_head(id);
    append_pgxp_settings(out);
    JsonWriter(out).num("suppress", pgxp_test_suppress_depth()).num("active", pgxp_test_active());
    send_reply(out);
}

void handle_geom_correction(int id, const char*)
{
    // The figures come from three sources: geometry lookups, texture correction and PGXP. They are
    // read one after the other, so counters that move in between may not match exactly.
    uint32_t lookups = 0, hits = 0, unrecorded = 0, ambiguous = 0;
    gte_geometry_correction_stats(&lookups, &hits, &unrecorded, &ambiguous);
    uint64_t attempts = 0, armed = 0, no_correction = 0, no_source = 0, no_depth = 0;
    gpu_texture_correction_stats(&attempts, &armed, &no_correction, &no_source, &no_depth);
    PgxpStats p{};
    pgxp_get_stats(&p);
    std::string out = reply_head(id);
    JsonWriter(out).num("geometry_correction", gte_geometry_correction_enabled()).num("geometry_vertex_hits", hits)
        .num("perspective_triangles", static_cast<unsigned>(gpu_texture_correction_hits())).key("texcorr")
        .begin_object().num("attempts", ull(attempts)).num("armed", ull(armed))
        .num("no_correction", ull(no_correction)).num("no_source", ull(no_source)).num("no_depth", ull(no_depth))
        .end_object().num("lookups", lookups).num("miss_unrecorded", unrecorded).num("miss_ambiguous", ambiguous)
        .key("pgxp").begin_object();
    // Called while the "pgxp" object is open, so the settings land beside its counters. The
    // closing at the end of the next chain belongs to that object, and send_reply closes the outer
    // one.
    append_pgxp_settings(out);
    JsonWriter(out).num("lookups", ull(p.lookups)).num("dataflow_hit", ull(p.dataflow_hit))
        .num("fallback_hit", ull(p.fallback_hit)).num("native", ull(p.native))
        .num("value_mismatch", ull(p.value_mismatch)).num("trunc_reject", ull(p.trunc_reject))
        .num("tolerance_reject", ull(p.tolerance_reject)).num("w_valid", ull(p.w_valid))
        .num("produced", ull(p.produced)).num("swc2_stores", ull(p.swc2_stores)).end_object();
    send_reply(out);
}

void handle_gte_state(int id, const char*)
{
    // The CPU pointer can be null, and the registers are read through it, so the test comes first.
    const CPUState* cpu = debug_cpu_ptr;
    if (!cpu) return debug_reply_error(id, "no cpu");
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("gte_exec", ull(gte_get_exec_count()));
        w.key("gte_ctrl").begin_array();
        // Registers are listed in index order with eight digits each, control registers first, so
        // a client finds one by its position in the array.
        for (uint32_t word : cpu->gte_ctrl) w.hex(word, 8);
        w.end_array().key("gte_data").begin_array();
        for (uint32_t word : cpu->gte_data) w.hex(word, 8);
        w.end_array().end_object().text("\n");
    });
}

void handle_gte_ring_dump(int id, const char* line)
{
    // The clamp limits the buffer as well: 512 entries of 720 bytes plus 256 make 368896 bytes.
    const GteDumpShape shape{clamp_int(json_get_int(line, "count", kGteDumpDefault), 1, kGteDumpMax), 720};
    const int newest = json_get_int(line, "newest", 1) != 0 ? 1 : 0;
    (void)json_get_int(line, "frame", -1); // accepted; the ring is not filtered by frame
    size_t size = 0;
    std::unique_ptr<char[]> list = gte_list_buffer(shape, &size);
    if (!list) return debug_reply_error(id, "oom");
    const int emitted = gte_rtp_ring_dump_json(list.get(), size, shape.count, newest);
    debug_send_json([&](JsonWriter& w) {
        // The producer's text goes between the brackets as it is, so it must be comma-separated
        // entries without brackets of its own.
        w.begin_object().num("id", id).boolean("ok", true).num("total", ull(gte_rtp_ring_total()))
            .num("emitted", emitted).key("entries").begin_array().raw(list.get()).end_array().end_object().text("\n");
    });
}

void handle_gte_intpl_dump(int id, const char* line)
{
    // Interpolation records are given 420 bytes each, so the default of 64 takes 27136 bytes.
    const GteDumpShape shape{clamp_int(json_get_int(line, "count", kGteDumpDefault), 1, kGteDumpMax), 420};
    const int newest = json_get_int(line, "newest", 1) != 0 ? 1 : 0;
    (void)json_get_int(line, "frame", -1); // accepted; the ring is not filtered by frame
    const int offset = std::max(json_get_int(line, "offset", 0), 0);
    size_t size = 0;
    std::unique_ptr<char[]> list = gte_list_buffer(shape, &size);
    if (!list) return debug_reply_error(id, "oom");
    const int emitted = gte_intpl_ring_dump_json(list.get(), size, shape.count, newest);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("total", ull(gte_intpl_ring_total()))
            .num("emitted", emitted).num("offset", offset).key("entries").begin_array().raw(list.get()).end_array()
            .end_object().text("\n");
    });
}

void handle_gte_frame_stats(int id, const char* line)
{
    // Here the count is a number of frames, read from "frames". A frame's line is short: 120 of
    // them at 96 bytes take 11776 bytes with the spare room.
    const GteDumpShape shape{clamp_int(json_get_int(line, "frames", kGteFramesDefault), 1, kGteDumpMax), 96};
    size_t size = 0;
    std::unique_ptr<char[]> list = gte_list_buffer(shape, &size);
    if (!list) return debug_reply_error(id, "oom");
    const int emitted = gte_fstat_dump_json(list.get(), size, shape.count);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("emitted", emitted).key("frames").begin_array()
            .raw(list.get()).end_array().end_object().text("\n");
    });
}

void handle_gte_latch_dump(int id, const char* line)
{
    // The upper limit is half that of the other GTE dumps, which keeps the buffer at 256 * 720 +
    // 256 = 184576 bytes at most.
    const GteDumpShape shape{clamp_int(json_get_int(line, "count", kGteDumpDefault), 1, kGteLatchMax), 720};
    size_t size = 0;
    std::unique_ptr<char[]> list = gte_list_buffer(shape, &size);
    if (!list) return debug_reply_error(id, "oom");
    const int emitted = gte_latch_dump_json(list.get(), size, shape.count);
    // "latch_total" is read when the reply is built, after the dump, and "emitted" says how many
    // entries this reply holds.
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("latch_total", ull(gte_latch_total()))
            .num("emitted", emitted).key("entries").begin_array().raw(list.get()).end_array().end_object().text("\n");
    });
}
