// Debug commands for screenshots, the display ring and buffer dumps, the GL renderer's
// coherence and present rings, its VRAM read-backs and switches, and frame timing.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "diagnostics/debug_commands.h"
#include "diagnostics/debug_server_internal.h"
#include "frontend/frontend.h"
#include "gpu/gl/gl.h"
#include "gpu/gpu.h"
#include "platform/platform.h"

// Serves debug requests that turn emulator pictures into PNG or raw files and report renderer
// state as JSON. A picture request settles the file name first, then gathers pixels from the
// CPU-side VRAM, the renderer or a ring slot, packs them as 24-bit RGB and writes the file before
// it answers success. Each failing step sends its own error and ends the request, so helpers that
// return false or null have already replied. Where pixels come from the CPU side, renderer
// contents are synchronised beforehand. The ring and switch requests write no file and build their
// replies from renderer queries.
uint32_t g_capture_freeze_frame = 0;

namespace {

constexpr int kShotMaxW = 640;
constexpr int kShotMaxH = 512;
constexpr int kVramW = 1024;
constexpr int kVramH = 512;
// 1024 by 512 gives 524288 words, which is 1048576 bytes in a raw dump. The multiplication is done
// in uint32_t.
constexpr uint32_t kVramWords = uint32_t{kVramW} * kVramH;
constexpr int kDispRingSlots = 64;
constexpr int kBufferW = 512;
constexpr int kBufferH = 240;
// Counted in pixels, not bytes: at four bytes each the buffer takes 16 MiB.
constexpr int kWideFullPixels = 4194304;

constexpr int kCohDefault = 200;
constexpr int kCohMax = 8192;
constexpr size_t kCohEntryBytes = 64;
constexpr size_t kCohSlack = 128;
constexpr int kPresDefault = 300;
constexpr int kPresMax = 4096;
constexpr size_t kPresEntryBytes = 112;
constexpr size_t kPresSlack = 64;
constexpr size_t kPresHead = 96;
constexpr int kPeekDefaultW = 8;
constexpr int kPeekMax = 128;

// Selector passed to gl_renderer_perf_aggregate. The enum is unscoped so that its values convert
// to the int argument without a cast.
enum PerfClass : int { PERF_ALL = -1, PERF_43 = 0, PERF_WIDE = 1 };

// Coherence event kinds 1..11 as the renderer numbers them.
constexpr const char* kCohKindNames[] = {"?",    "flush",   "fill",    "copy_src", "copy",
                                         "draw", "pack",    "ensure",  "present",  "upload",
                                         "peek", "diff"};
// Present paths 0..4.
constexpr const char* kPresPathNames[] = {"vram", "wide", "cpu", "blank", "interp"};

const char* coh_kind_name(uint8_t kind)
{
    // Kinds index the table directly, so its order must follow the renderer's numbering. Kind 0
    // and anything from 12 up give "?", which keeps an unknown kind from reading past the table.
    return kind < std::size(kCohKindNames) ? kCohKindNames[kind] : "?";
}

const char* pres_path_name(uint8_t path)
{
    return path < std::size(kPresPathNames) ? kPresPathNames[path] : "?";
}

// A 15-bit VRAM word as 8-bit R, G, B (bit 15 dropped, no low-bit fill).
void rgb_from_vram(uint16_t w, uint8_t* out)
{
    out[0] = static_cast<uint8_t>((w & 31) << 3);
    out[1] = static_cast<uint8_t>(((w >> 5) & 31) << 3);
    out[2] = static_cast<uint8_t>(((w >> 10) & 31) << 3);
}

// Renderer pixels are 32-bit 0x00RRGGBB in host order.
void rgb_from_renderer(const std::vector<uint32_t>& px, std::vector<uint8_t>& rgb)
{
    for (size_t i = 0; i < px.size(); ++i) {
        rgb[3 * i] = static_cast<uint8_t>(px[i] >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(px[i] >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(px[i]);
    }
}

// Lets a handler answer "alloc failed" instead of letting bad_alloc escape. On false the vector
// keeps its earlier size and contents.
template <typename T>
bool try_resize(std::vector<T>& v, size_t n)
{
    try {
        v.resize(n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

enum class WriteResult { ok, open_failed, writer_failed };

// Writes path through a temporary file renamed over it, so a failed write leaves no
// partial file behind (and an older file of that name intact).
WriteResult write_file(const char* path, const std::function<bool(FILE*)>& writer)
{
    bool writer_ran = false, writer_ok = false;
    const bool ok = platform::atomic_replace(path, [&](FILE* f) {
        writer_ran = true;
        writer_ok = writer(f);
        return writer_ok;
    });
    if (ok) return WriteResult::ok;
    // Only a writer that ran and returned false counts as writer_failed. Any other failure,
    // including one after the writer succeeded, is reported as open_failed.
    return writer_ran && !writer_ok ? WriteResult::writer_failed : WriteResult::open_failed;
}

// Writes the picture as PNG; answers the error and returns false on failure.
bool write_png(int id, const char* path, const std::vector<uint8_t>& rgb, int w, int h)
{
    const WriteResult r = write_file(path, [&](FILE* f) { return png_write_rgb(f, rgb.data(), w, h) == 1; });
    if (r == WriteResult::ok) return true;
    debug_reply_error(id, r == WriteResult::open_failed ? "cannot open file" : "png encode failed");
    return false;
}

// Call this before reading pixels through gpu_display_pixel_rgb, so that drawing still held by a
// renderer shows up in the CPU copy. Both backends are asked, so callers need not know which one
// is active.
void sync_cpu_copies()
{
    gl_renderer_sync_cpu();
    vk_renderer_sync_cpu();
}

// The display record; false (with "display disabled" answered) when nothing is shown.
bool displayed(int id, GpuDisplayInfo& info)
{
    gpu_get_display_info(&info);
    if (info.disabled || info.width <= 0 || info.height <= 0) {
        debug_reply_error(id, "display disabled");
        return false;
    }
    return true;
}

void reply_picture(int id, const char* path, int w, int h)
{
    debug_send_json([&](JsonWriter& jw) {
        jw.begin_object().num("id", id).boolean("ok", true).str("path", path, REPLY_TEXT_LIMIT)
            .num("width", static_cast<unsigned>(w)).num("height", static_cast<unsigned>(h)).end_object();
    });
}

// "frame" and "path" of the display-ring commands, then the slot holding that frame;
// null with the error answered.
const DisplayRingSlot* ring_request(int id, const char* line, int& frame, char (&path)[256])
{
    frame = json_get_int(line, "frame", -1);
    if (frame < 0) {
        debug_reply_error(id, "missing frame");
        return nullptr;
    }
    char probe[256];
    // Read once just to see that the request names a file. Unlike the other picture commands these
    // have no default name, and a missing one gets its own message.
    if (!json_get_str(line, "path", probe, sizeof(probe))) {
        debug_reply_error(id, "missing path");
        return nullptr;
    }
    if (!debug_request_file_name(id, line, "path", "", path)) return nullptr;
    const DisplayRingSlot* slot = debug_display_ring_slot(static_cast<uint32_t>(frame));
    if (!slot) {
        debug_reply_error(id, "display ring not started");
        return nullptr;
    }
    // Slots are reused as frames go by, so the slot found for an old number may hold a newer
    // frame. Comparing the stored number stops that picture being returned under the wrong frame.
    if (!slot->valid || slot->frame != static_cast<uint32_t>(frame)) {
        debug_reply_error(id, "frame not in display ring");
        return nullptr;
    }
    return slot;
}

} // namespace

// ---- screenshots ----

void handle_present_screenshot(int id, const char* line)
{
    // Both conditions are needed: a backend that can compose wide pictures, and a current frame
    // that really has extra columns. The default file name follows the branch taken, so a request
    // without a path ends up in psx_wide.png or psx_screenshot.png.
    if (gr_wide_supported() && ws_nw_extra() > 0) return handle_wide_shot(id, line);
    handle_screenshot_file(id, line);
}

void handle_screenshot_file(int id, const char* line)
{
    char path[256];
    if (!debug_request_file_name(id, line, "path", "psx_screenshot.png", path)) return;
    GpuDisplayInfo info{};
    if (!displayed(id, info)) return;
    // A 24-bit picture is read from the CPU copy as it stands, while a 15-bit one may still have
    // drawing waiting in a renderer.
    if (!info.depth24) sync_cpu_copies();
    // Larger displays are cut at the right and bottom, not scaled. The limits keep the buffer to
    // at most 640 * 512 * 3 = 983040 bytes.
    const int w = std::min(info.width, kShotMaxW);
    const int h = std::min(info.height, kShotMaxH);
    std::vector<uint8_t> rgb;
    if (!try_resize(rgb, size_t{3} * w * h)) return debug_reply_error(id, "alloc failed");
    uint8_t* p = rgb.data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, p += 3)
            gpu_display_pixel_rgb(&info, static_cast<uint32_t>(x), static_cast<uint32_t>(y), &p[0], &p[1], &p[2]);
    if (!write_png(id, path, rgb, w, h)) return;
    reply_picture(id, path, w, h);
}

void handle_screenshot_hires(int id, const char* line)
{
    char path[256];
    if (!debug_request_file_name(id, line, "path", "psx_screenshot_hires.png", path)) return;
    GpuDisplayInfo info{};
    if (!displayed(id, info)) return;
    if (info.depth24) return debug_reply_error(id, "24bpp scanout (unsupported)");
    // A scale below 1 is raised to 1, since it multiplies both the buffer size and the row pitch.
    int s = std::max(gr_scale(), 1);
    const int w = std::min(info.width, kShotMaxW);
    const int h = std::min(info.height, kShotMaxH);
    std::vector<uint32_t> px;
    if (!try_resize(px, size_t{1} * w * s * h * s)) return debug_reply_error(id, "alloc failed");
    // The pitch is given in bytes, the origin and size in unscaled display pixels, and the result
    // is compared with a pixel count. At 320 by 240 and scale 4 the call must deliver 1280 * 960 =
    // 1228800 pixels to be accepted.
    const int got = gr_render_display_hires(reinterpret_cast<uint8_t*>(px.data()), w * s * 4, info.display_x,
                                            info.display_y, w, h);
    if (got < w * s * h * s) {
        // Falls back to the plain-resolution picture when the scaled one is incomplete. Setting s
        // to 1 matters beyond the render call: the PNG size and the scale in the reply are
        // computed from it. The resize only shrinks the buffer, so it needs no allocation check.
        s = 1;
        px.resize(size_t{1} * w * h);
        if (gr_render_display(reinterpret_cast<uint8_t*>(px.data()), w * 4, info.display_x, info.display_y, w, h) <
            w * h)
            return debug_reply_error(id, "no display surface");
    }
    std::vector<uint8_t> rgb;
    if (!try_resize(rgb, px.size() * 3)) return debug_reply_error(id, "alloc failed");
    rgb_from_renderer(px, rgb);
    if (!write_png(id, path, rgb, w * s, h * s)) return;
    debug_send_json([&](JsonWriter& jw) {
        jw.begin_object().num("id", id).boolean("ok", true).str("path", path, REPLY_TEXT_LIMIT)
            .num("width", static_cast<unsigned>(w * s)).num("height", static_cast<unsigned>(h * s)).num("scale", s)
            .end_object();
    });
}

void handle_wide_shot(int id, const char* line)
{
    char path[256];
    if (!debug_request_file_name(id, line, "path", "psx_wide.png", path)) return;
    // Done ahead of the checks, so support, extra width and display state are read after the
    // renderer has caught up.
    gl_renderer_sync_cpu();
    if (!gr_wide_supported()) return debug_reply_error(id, "active backend has no wide compositor");
    const int extra = ws_nw_extra();
    if (extra <= 0) return debug_reply_error(id, "native-wide not engaged (extra=0; need a wide game frame)");
    GpuDisplayInfo info{};
    if (!displayed(id, info)) return;
    const int s = std::max(gr_scale(), 1);
    // The extra columns are in unscaled pixels and are added before scaling. With scale 2, extra
    // 100 and width 320 the picture is 2 * 420 = 840 pixels wide.
    const int W = s * (extra + info.width);
    const int H = s * info.height;
    // The renderer writes whole surface rows, which may be wider than the picture: render
    // at the wider pitch and keep the picture's columns.
    const int pitch = std::max(W, gr_wide_width());
    std::vector<uint32_t> px;
    if (!try_resize(px, size_t{1} * pitch * H)) return debug_reply_error(id, "alloc failed");
    if (gr_render_wide_display(reinterpret_cast<uint8_t*>(px.data()), pitch * 4, info.display_x, info.display_y,
                               info.height) <= 0)
        return debug_reply_error(id, "no wide surface for displayed buffer");
    // Closes the gaps between rows in place. Row 0 already lies right, and going upwards is
    // required because each destination is before its source, so no row is overwritten before it
    // has moved. With W 840 and pitch 1024, row 1 moves from pixel 1024 to 840; those ranges
    // overlap, hence memmove.
    if (pitch != W)
        for (int y = 1; y < H; ++y)
            std::memmove(&px[size_t{1} * y * W], &px[size_t{1} * y * pitch], size_t{4} * W);
    px.resize(size_t{1} * W * H);
    std::vector<uint8_t> rgb;
    if (!try_resize(rgb, px.size() * 3)) return debug_reply_error(id, "alloc failed");
    rgb_from_renderer(px, rgb);
    if (!write_png(id, path, rgb, W, H)) return;
    reply_picture(id, path, W, H);
}

// Dumps a whole wide surface rather than the displayed part, so it asks for no display record and
// works from base_x, which defaults to 0. The surface size is known only after the call, so the
// largest supported buffer is allocated first and then cut to w * h.
void handle_wide_full(int id, const char* line)
{
    char path[256];
    if (!debug_request_file_name(id, line, "path", "psx_wide_full.png", path)) return;
    const int base_x = json_get_int(line, "base_x", 0);
    gl_renderer_sync_cpu();
    std::vector<uint32_t> px;
    if (!try_resize(px, size_t{kWideFullPixels})) return debug_reply_error(id, "alloc failed");
    int w = 0, h = 0;
    const int got = gr_wide_dump_full(px.data(), kWideFullPixels, &w, &h, base_x);
    // A size that does not fit the buffer is as good as no surface.
    if (got <= 0 || w <= 0 || h <= 0 || int64_t{w} * h > kWideFullPixels)
        return debug_reply_error(id, "no wide surface (SW backend? native-wide engaged?)");
    px.resize(size_t{1} * w * h);
    std::vector<uint8_t> rgb;
    if (!try_resize(rgb, px.size() * 3)) return debug_reply_error(id, "alloc failed");
    rgb_from_renderer(px, rgb);
    if (!write_png(id, path, rgb, w, h)) return;
    debug_send_json([&](JsonWriter& jw) {
        jw.begin_object().num("id", id).boolean("ok", true).str("path", path, REPLY_TEXT_LIMIT).num("width", w)
            .num("height", h).end_object();
    });
}

// Only stages the shot: success here means the request was accepted, not that the file exists. A
// client can follow up with handle_present_shot_seq, which returns the same counter along with the
// outcome flag.
void handle_present_shot(int id, const char* line)
{
    char path[256];
    if (!debug_request_file_name(id, line, "path", "psx_present_shot.png", path)) return;
    if (!present_shot_request(path))
        return debug_reply_error(
            id, "present_shot unavailable (headless, or the Vulkan backend which has no present readback)");
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).str("path", path, REPLY_TEXT_LIMIT).boolean("staged", true)
            .num("seq", static_cast<int>(present_shot_seq())).end_object();
    });
}

void handle_present_shot_seq(int id, const char*)
{
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("seq", static_cast<int>(present_shot_seq()))
            .num("wrote", static_cast<int>(present_shot_ok())).end_object();
    });
}

// ---- display ring ----

void handle_display_ring_stats(int id, const char*)
{
    uint32_t valid = 0, oldest = 0, newest = 0;
    for (int i = 0; i < kDispRingSlots; ++i) {
        const DisplayRingSlot* slot = debug_display_ring_slot(static_cast<uint32_t>(i));
        if (!slot) break;
        if (!slot->valid) continue;
        // The first valid slot seeds both limits, because starting from 0 would pin the minimum
        // there. Minimum and maximum are searched for since slot order need not be frame order
        // once the ring has wrapped.
        oldest = valid == 0 ? slot->frame : std::min(oldest, slot->frame);
        newest = valid == 0 ? slot->frame : std::max(newest, slot->frame);
        ++valid;
    }
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("capacity", kDispRingSlots).num("valid", valid)
            .num("oldest_frame", oldest).num("newest_frame", newest).end_object();
    });
}

void handle_display_ring_get(int id, const char* line)
{
    int frame = 0;
    char path[256];
    const DisplayRingSlot* slot = ring_request(id, line, frame, path);
    if (!slot) return;
    // The stored pixels are decoded below as 15-bit words, which would give wrong colours for a
    // 24-bit frame.
    if (slot->depth24) return debug_reply_error(id, "frame is 24bpp scanout (unsupported)");
    const int w = slot->width, h = slot->height;
    if (w == 0 || h == 0) return debug_reply_error(id, "frame has no picture (display disabled)");
    std::vector<uint8_t> rgb;
    if (!try_resize(rgb, size_t{3} * w * h)) return debug_reply_error(id, "alloc failed");
    // The slot's pixels are packed at the picture's own width, so a single running index covers
    // all rows without a pitch.
    for (size_t i = 0; i < size_t{1} * w * h; ++i) rgb_from_vram(slot->pixels[i], &rgb[3 * i]);
    if (!write_png(id, path, rgb, w, h)) return;
    debug_send_json([&](JsonWriter& jw) {
        jw.begin_object().num("id", id).boolean("ok", true).num("frame", frame).str("path", path, REPLY_TEXT_LIMIT)
            .num("width", static_cast<unsigned>(w)).num("height", static_cast<unsigned>(h)).end_object();
    });
}

void handle_display_ring_aux(int id, const char* line)
{
    int frame = 0;
    char path[256];
    const DisplayRingSlot* slot = ring_request(id, line, frame, path);
    if (!slot) return;
    // Host byte order (little-endian), no header.
    const WriteResult r = write_file(path, [&](FILE* f) {
        // fwrite returns the number of whole words written, so anything short of 524288 counts as
        // a failed write and the file is not put in place.
        return std::fwrite(slot->vram, sizeof(uint16_t), kVramWords, f) == kVramWords;
    });
    if (r != WriteResult::ok)
        return debug_reply_error(id, r == WriteResult::open_failed ? "cannot open file" : "write failed");
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("frame", frame).str("path", path, REPLY_TEXT_LIMIT)
            .num("vram_words", kVramWords).end_object();
    });
}

void handle_dump_buffer(int id, const char* line)
{
    char path[256];
    if (!debug_request_file_name(id, line, "path", "psx_buffer.png", path)) return;
    const int y = json_get_int(line, "y", 0);
    sync_cpu_copies();
    std::vector<uint8_t> rgb;
    if (!try_resize(rgb, size_t{3} * kBufferW * kBufferH)) return debug_reply_error(id, "alloc failed");
    // A 15-bit display window at (0, y); rows past VRAM line 511 wrap to line 0.
    GpuDisplayInfo window{};
    window.display_x = 0;
    window.display_y = y;
    window.width = kBufferW;
    window.height = kBufferH;
    uint8_t* p = rgb.data();
    for (int row = 0; row < kBufferH; ++row)
        for (int col = 0; col < kBufferW; ++col, p += 3)
            gpu_display_pixel_rgb(&window, static_cast<uint32_t>(col), static_cast<uint32_t>(row), &p[0], &p[1], &p[2]);
    if (!write_png(id, path, rgb, kBufferW, kBufferH)) return;
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).str("path", path, REPLY_TEXT_LIMIT).num("y", y).end_object();
    });
}

// Sets the freeze frame, or just reports it when "frame" is missing or negative. Frame 0 switches
// freezing off. With the freeze at 500, the reply says frozen 0 at frame 499 and frozen 1 from
// frame 500 on.
void handle_capture_freeze(int id, const char* line)
{
    const int frame = json_get_int(line, "frame", -1);
    if (frame >= 0) g_capture_freeze_frame = static_cast<uint32_t>(frame);
    const uint32_t cur = static_cast<uint32_t>(s_frame_count);
    const int frozen = g_capture_freeze_frame != 0 && cur >= g_capture_freeze_frame ? 1 : 0;
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("freeze_frame", g_capture_freeze_frame)
            .num("cur_frame", cur).num("frozen", frozen).end_object();
    });
}

// ---- GL renderer diagnostics ----

void handle_gl_coh_ring(int id, const char* line)
{
    const int n = clamp_int(json_get_int(line, "n", kCohDefault), 1, kCohMax);
    const int frame_min = json_get_int(line, "frame_min", -1);
    // The budget bounds the event list.
    const size_t budget = (static_cast<size_t>(n) + 1) * kCohEntryBytes;
    std::string events;
    JsonWriter jw(events);
    if (!debug_reserve(events, budget)) return debug_reply_error(id, "alloc failed");
    const uint64_t total = gl_renderer_coh_total();
    // Starts n events back, or at 0 when fewer exist: total 1000 with n 200 starts at 800, total
    // 150 starts at 0. The comparison comes first because the unsigned subtraction would otherwise
    // wrap.
    const uint64_t first = total > static_cast<uint64_t>(n) ? total - static_cast<uint64_t>(n) : 0;
    for (uint64_t seq = first; seq < total && events.size() + kCohSlack <= budget; ++seq) {
        GlCoherenceRingEntry e{};
        // Entries that cannot be fetched and those before frame_min are skipped but still use up
        // part of the n, so frame_min narrows the last n events and does not search further back.
        if (!gl_renderer_coh_get(seq, &e)) continue;
        if (frame_min >= 0 && e.frame < static_cast<uint32_t>(frame_min)) continue;
        jw.begin_array().num(seq).num(e.frame).str(coh_kind_name(e.kind))
            .num(e.x1).num(e.y1).num(e.x2).num(e.y2).end_array();
    }
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("total", total).key("events").begin_array()
            .raw(events.c_str()).end_array().end_object();
    });
}

void handle_gl_present_ring(int id, const char* line)
{
    const int n = clamp_int(json_get_int(line, "n", kPresDefault), 1, kPresMax);
    // The budget bounds the event list.
    const size_t stop = static_cast<size_t>(n) * kPresEntryBytes - kPresSlack;
    std::string events;
    JsonWriter jw(events);
    if (!debug_reserve(events, static_cast<size_t>(n) * kPresEntryBytes + kPresHead))
        return debug_reply_error(id, "alloc failed");
    const uint64_t total = gl_renderer_pres_total();
    const uint64_t first = total > static_cast<uint64_t>(n) ? total - static_cast<uint64_t>(n) : 0;
    for (uint64_t seq = first; seq < total && events.size() < stop; ++seq) {
        GlPresentRingEntry e{};
        if (!gl_renderer_pres_get(seq, &e)) continue;
        // Each entry is positional, so clients depend on this order: sequence, frame, path name,
        // ticks, source rectangle, viewport, centre colour, GL error, then the source colour with
        // its probed flag. Adding a field anywhere but at the end would shift the rest.
        jw.begin_array().num(seq).num(e.frame).str(pres_path_name(e.kind))
            .num(e.ticks).begin_array().num(e.src_x).num(e.src_y).num(e.src_w).num(e.src_h).end_array().begin_array()
            .num(e.vp_x).num(e.vp_y).num(e.vp_w).num(e.vp_h).end_array().begin_array().num(e.centre_r).num(e.centre_g)
            .num(e.centre_b).end_array().num(e.gl_error).begin_array().num(e.src_r).num(e.src_g).num(e.src_b)
            .num(e.src_probed).end_array().end_array();
    }
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("total", total)
            .num("now_ms", static_cast<unsigned>(SDL_GetTicks())).key("events").begin_array().raw(events.c_str())
            .end_array().end_object();
    });
}

void handle_gl_fbo_peek(int id, const char* line)
{
    const int x = json_get_int(line, "x", 0);
    const int y = json_get_int(line, "y", 0);
    // Sizes are forced into 1 to 128, so at most 16384 words are read. x and y pass unchanged, and
    // gl_renderer_fbo_peek is left to refuse a rectangle that does not fit.
    const int w = clamp_int(json_get_int(line, "w", kPeekDefaultW), 1, kPeekMax);
    const int h = clamp_int(json_get_int(line, "h", 1), 1, kPeekMax);
    std::vector<uint16_t> words;
    if (!try_resize(words, size_t{1} * w * h)) return debug_reply_error(id, "alloc failed");
    if (!gl_renderer_fbo_peek(x, y, w, h, words.data()))
        return debug_reply_error(id, "GL pipeline inactive or rect out of range");
    int gpu_dirty = 0;
    int pending[5] = {};
    int pack[5] = {};
    // Queried after the read-back, so the flags describe the state that follows the peek, not the
    // one before it.
    gl_renderer_diag(&gpu_dirty, pending, pack);
    std::string out;
    // Each word prints as four hex digits, with 256 bytes for the other fields: the default 8 by 1
    // peek reserves 4 * 8 + 256 = 288.
    if (!debug_reserve(out, size_t{4} * w * h + 256)) return debug_reply_error(id, "alloc failed");
    JsonWriter jw(out);
    jw.begin_object().num("id", id).boolean("ok", true).num("x", x).num("y", y).num("w", w).num("h", h)
        .num("gpu_dirty", gpu_dirty).key("pending").begin_array();
    for (int v : pending) jw.num(v);
    jw.end_array().key("pack").begin_array();
    for (int v : pack) jw.num(v);
    jw.end_array().key("hex").str(hex_words16(words.data(), static_cast<size_t>(w) * h).c_str()).end_object();
    debug_server_send_line(out.c_str());
}

void handle_gl_vram_diff(int id, const char*)
{
    uint32_t mismatches = 0;
    int bbox[4] = {};
    int positions[16] = {};
    uint32_t values[8] = {};
    const int r = gl_renderer_vram_diff(&mismatches, bbox, positions, values);
    // The result carries two facts: 0 or less means no comparison took place, and a positive value
    // is one more than the number of samples. A result of 1 is therefore a successful comparison
    // without samples.
    if (r <= 0) return debug_reply_error(id, "GL pipeline inactive");
    int gpu_dirty = 0;
    gl_renderer_diag(&gpu_dirty, nullptr, nullptr);
    std::string out;
    JsonWriter w(out);
    w.begin_object().num("id", id).boolean("ok", true).num("mismatches", mismatches).key("bbox")
        .begin_array().num(bbox[0]).num(bbox[1]).num(bbox[2]).num(bbox[3]).end_array().num("gpu_dirty", gpu_dirty)
        .key("samples_xy_fbo_cpu").begin_array();
    // The cap at 8 matches the arrays, which hold eight values and eight x, y pairs.
    const int samples = std::min(r - 1, 8);
    for (int i = 0; i < samples; ++i)
        w.begin_array().num(positions[2 * i]).num(positions[2 * i + 1]).hex(values[i] & 0xFFFFu, 4)
            .hex(values[i] >> 16, 4).end_array();
    w.end_array().end_object();
    debug_server_send_line(out.c_str());
}

// Only queries interpolation and changes no setting. Both rates are printed with three decimals,
// so 59.94 appears as 59.940.
void handle_gl_interp(int id, const char*)
{
    uint32_t enabled = 0, suspended = 0;
    int history = 0;
    double host_hz = 0.0, target_hz = 0.0;
    uint64_t swaps = 0;
    gl_renderer_interpolation_diag(&enabled, &suspended, &history, &host_hz, &target_hz, &swaps);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("enabled", enabled).num("suspended", suspended)
            .num("history", history).fixed("host_hz", host_hz, 3).fixed("target_hz", target_hz, 3)
            .num("swaps", swaps).end_object();
    });
}

void handle_gl_ws_ablate(int id, const char* line)
{
    const int mode = json_get_int(line, "mode", -1);
    // A missing or negative mode leaves the setting alone, which makes the same command a query.
    // The reply reads the mode back from the renderer, so it shows what is in force and not what
    // was asked for.
    if (mode >= 0) gl_renderer_set_ws_ablate(static_cast<unsigned>(mode));
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("mode", static_cast<int>(gl_renderer_get_ws_ablate()))
            .end_object();
    });
}

void handle_gl_wide_fast(int id, const char* line)
{
    const int on = json_get_int(line, "on", -1);
    // Any positive number becomes 1, 0 switches it off, and a missing or negative value only reads
    // the state.
    if (on >= 0) gl_renderer_set_wide_fast(on ? 1 : 0);
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("on", gl_renderer_get_wide_fast()).end_object();
    });
}

void handle_frame_perf(int id, const char*)
{
    GlPerfAggregate all{}, wide{}, narrow{};
    const int n_all = gl_renderer_perf_aggregate(PERF_ALL, &all);
    const int n_wide = gl_renderer_perf_aggregate(PERF_WIDE, &wide);
    const int n_43 = gl_renderer_perf_aggregate(PERF_43, &narrow);
    // Only an empty overall set is an error. Either class may have no samples, for instance when
    // no wide frame has been drawn, and its count is then reported as it is.
    if (n_all <= 0)
        return debug_reply_error(id, "no frame_perf samples (GL timer queries unavailable, or no GL frames yet)");
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("samples", n_all).num("wide_samples", n_wide)
            .num("samples_43", n_43).end_object();
    });
}

void handle_synth_recurse(int, const char*) {}
