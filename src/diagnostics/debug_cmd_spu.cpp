// Debug commands for the SPU, the audio trace and the host audio output. Their failure
// replies carry the text under "err".
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "devices/devices.h"
#include "diagnostics/debug_commands.h"
#include "diagnostics/debug_server_internal.h"
#include "frontend/frontend.h"

namespace {

constexpr int kVoices = 24;
// Reserved in one go for the whole voices reply. Split over 24 voices it comes to about 680 bytes
// each, less the head, so new per-voice fields eat into that margin.
constexpr size_t kVoicesBuffer = 16384;
constexpr int kRamReadDefault = 16;
constexpr int kRamReadMax = 4096;
constexpr int kSpuEventsDefault = 256;
constexpr int kSpuEventsMax = 4096;
// Size allowance for one event's JSON text, used only to work out the reservation. Fields added to
// the event object should be weighed against it, and the same goes for kAudioEventBytes.
constexpr size_t kSpuEventBytes = 256;
constexpr int kAudioEventsDefault = 256;
constexpr int kAudioEventsMax = 8192;
constexpr size_t kAudioEventBytes = 192;
constexpr size_t kReplyHeadBytes = 256;
constexpr size_t kPathCapacity = 512;
constexpr int kHostRatePreset = 44100;
constexpr int kStatsTaps = 3;

// One bit per voice: 24 bits, which print as the six hex digits used for the voice masks. The two
// masks below pair with field widths in the same way, 20 bits with five digits and 12 bits with
// three.
constexpr uint32_t kVoiceMask = 0xFFFFFF;
constexpr uint32_t kSpuAddrMask = 0xFFFFF;
constexpr uint32_t kCapturePosMask = 0xFFF;

// Indexed by the numeric kind stored in the event, so the order must follow those numbers. Entry 0
// doubles as the fallback for kinds outside the table.
const char* const kSpuEventKinds[] = {"?", "KEYON", "KEYOFF", "END_STOP", "END_LOOP", "IRQ"};
const char* const kAudioEventKinds[] = {"?",      "REG",     "RENDER", "SKIP",    "UNDERRUN",  "MUTE",
                                        "UNMUTE", "CD_PUSH", "DMA",    "XA_ZERO", "SINK_DROP", "DMA_READ"};
// Indexed by tap number, in step with st.taps and audio_trace_tap_rate. Raising kStatsTaps without
// adding a name here would leave a null pointer at the end of the array.
const char* const kTapNames[kStatsTaps] = {"spu_out", "cd_in", "host"};

// The array size N is deduced from the table, so adding a name widens the accepted range by
// itself. With the six SPU names, kind 5 gives "IRQ" and kind 6 falls back to "?".
template <size_t N> const char* kind_name(const char* const (&names)[N], unsigned kind)
{
    return kind < N ? names[kind] : names[0];
}

// Returns void so that a handler can write "return reply_err(...)" and both answer and leave in
// one statement.
void reply_err(int id, const char* text)
{
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", false).str("err", text, REPLY_TEXT_LIMIT).end_object();
    });
}


// Opens its own writer on the caller's string, so the object lands inside the "voices" array that
// handle_spu_voices has open at that moment. Some keys differ from the field names: "phase" is the
// pitch counter, while "env" and "env_phase" are the ADSR level and phase.
void append_voice(std::string& out, int v)
{
    JsonWriter w(out);
    SpuVoiceState s;
    spu_get_voice_state(v, &s);
    w.begin_object().num("v", v).num("active", s.active).hex("vol_l", s.vol_l, 4).hex("vol_r", s.vol_r, 4)
        .hex("pitch", s.pitch, 4).hex("start", s.start_addr, 5).hex("loop", s.loop_addr, 5).hex("adsr_lo", s.adsr1, 4)
        .hex("adsr_hi", s.adsr2, 4).hex("cur_addr", s.cur_addr, 5).hex("repeat_addr", s.repeat_addr, 5)
        .hex("flags", s.flags, 2).num("sample_idx", s.sample_index).hex("phase", s.pitch_counter, 4)
        .hex("env", static_cast<uint32_t>(s.adsr_level), 4).num("env_phase", s.adsr_phase)
        .num("vol_cur_l", s.vol_cur_l).num("vol_cur_r", s.vol_cur_r).end_object();
}

// "start": text or number, signed 64-bit in base 0; -1 when absent or empty.
int64_t request_start(const char* line)
{
    char text[64];
    if (!json_get_str(line, "start", text, sizeof(text)) || !text[0]) return -1;
    // Base 0 lets the prefix choose the radix: "256" and "0x100" both give 256, while "010" gives
    // 8. Text with no leading number gives 0, not -1.
    return std::strtoll(text, nullptr, 0);
}

} // namespace

// Merges two separate snapshots, the debug counters first and the global state second, into one
// flat object. Masking each value before printing keeps it within its digit count.
void handle_spu_status(int id, const char*)
{
    SpuDebugInfo d;
    SpuGlobalState g;
    spu_debug_info(&d);
    spu_get_global_state(&g);
    std::string out;
    JsonWriter w(out);
    w.begin_object().num("id", id).boolean("ok", true).hex("ctrl", d.ctrl, 4)
        .hex("active_mask", d.active_mask & kVoiceMask, 6).num("main_l", d.main_l).num("main_r", d.main_r)
        .num("cd_l", d.cd_l).num("cd_r", d.cd_r).num("key_on_count", d.key_on_count)
        .num("render_frames", d.render_frames).num("nonzero_frames", d.nonzero_frames)
        .num("last_peak", d.last_peak).num("peak", d.peak).num("cd_frames", d.cd_frames)
        .num("cd_push_frames", d.cd_push_frames).num("cd_overflow_frames", d.cd_overflow_frames)
        .num("cd_underflow_frames", d.cd_underflow_frames);
    w.hex("pmon", g.pmon & kVoiceMask, 6).hex("non", g.non & kVoiceMask, 6).hex("eon", g.eon & kVoiceMask, 6)
        .hex("endx", g.endx & kVoiceMask, 6).num("irq_flag", g.irq_flag).hex("irq_addr", g.irq_addr & kSpuAddrMask, 5)
        .num("reverb_on", g.reverb_on).hex("reverb_mbase", g.reverb_mbase & kSpuAddrMask, 5)
        .hex("reverb_cur", g.reverb_cur & kSpuAddrMask, 5).hex("capture_pos", g.capture_pos & kCapturePosMask, 3)
        .hex("noise_lfsr", g.noise_lfsr, 4).hex("sweep_l_mask", g.sweep_l_mask & kVoiceMask, 6)
        .hex("sweep_r_mask", g.sweep_r_mask & kVoiceMask, 6).num("sweep_main", g.sweep_main).end_object();
    debug_server_send_line(out.c_str());
}

void handle_spu_voices(int id, const char*)
{
    std::string out;
    JsonWriter w(out);
    // Reserving before any text is written means an allocation failure can still be answered with
    // a plain error instead of a half-built reply.
    if (!debug_reserve(out, kVoicesBuffer)) return reply_err(id, "alloc");
    SpuGlobalState g;
    spu_get_global_state(&g);
    w.begin_object().num("id", id).boolean("ok", true).hex("ctrl", g.ctrl, 4).hex("main_l", g.main_vol_l, 4)
        .hex("main_r", g.main_vol_r, 4).hex("kon", g.kon, 6).hex("koff", g.koff, 6).hex("pmon", g.pmon, 6)
        .hex("non", g.non, 6).hex("eon", g.eon, 6).hex("endx", g.endx, 6).hex("active_mask", g.active_mask, 6)
        .key("voices").begin_array();
    for (int v = 0; v < kVoices; ++v) append_voice(out, v);
    w.end_array().end_object();
    debug_server_send_line(out.c_str());
}

void handle_spu_ram(int id, const char* line)
{
    const uint32_t addr = static_cast<uint32_t>(json_get_int(line, "addr", 0));
    // Clamping keeps the allocation below between 1 and 4096 bytes: a len of 0 becomes 1, and 9000
    // becomes 4096.
    const int len = clamp_int(json_get_int(line, "len", kRamReadDefault), 1, kRamReadMax);
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[len]);
    std::string out;
    // Each byte prints as two hex digits, hence twice the length plus room for the other fields.
    // The default 16 bytes reserve 288, the maximum 4096 reserve 8448.
    if (!bytes || !debug_reserve(out, 2 * static_cast<size_t>(len) + kReplyHeadBytes)) return reply_err(id, "alloc");
    // The buffer is not initialised, so only the n bytes reported by the peek may be printed.
    // "len" carries n, which can differ from the length requested, while "addr" echoes the
    // request.
    const uint32_t n = spu_ram_peek(addr, bytes.get(), static_cast<uint32_t>(len));
    JsonWriter(out).begin_object().num("id", id).boolean("ok", true).hex("addr", addr, 5).num("len", n).key("hex")
        .hex_bytes(bytes.get(), n).end_object();
    debug_server_send_line(out.c_str());
}

void handle_spu_events(int id, const char* line)
{
    // The clamp bounds both the event array and the reply text. The largest request reserves at
    // most 4097 * 256 = 1,048,832 bytes.
    const int count = clamp_int(json_get_int(line, "count", kSpuEventsDefault), 1, kSpuEventsMax);
    std::unique_ptr<SpuEvent[]> events(new (std::nothrow) SpuEvent[count]);
    if (!events) return reply_err(id, "alloc");
    const uint32_t n = spu_event_get(events.get(), static_cast<uint32_t>(count));
    std::string out;
    JsonWriter w(out);
    // Sized from n, the events actually fetched, and not from the requested count. The extra slot
    // in n + 1 covers the head of the reply, so n = 0 still reserves 256 bytes.
    if (!debug_reserve(out, (n + 1) * kSpuEventBytes)) return reply_err(id, "alloc");
    // "count" is the length of the array that follows. "total" comes from a separate call made
    // after the copy, so it must not be used as the array length.
    w.begin_object().num("id", id).boolean("ok", true).num("total", spu_event_total()).num("count", n)
        .key("events").begin_array();
    for (uint32_t i = 0; i < n; ++i) {
        const SpuEvent& e = events[i];
        w.begin_object().num("seq", e.seq).num("frame", e.frame).str("kind", kind_name(kSpuEventKinds, e.kind))
            .num("v", e.voice).hex("pitch", e.pitch, 4).hex("addr", e.addr, 5).hex("adsr_lo", e.adsr1, 4)
            .hex("adsr_hi", e.adsr2, 4).hex("vol_l", e.vol_l, 4).hex("vol_r", e.vol_r, 4).end_object();
    }
    w.end_array().end_object();
    debug_server_send_line(out.c_str());
}

void handle_spu_events_reset(int id, const char*)
{
    spu_event_reset();
    debug_send_json([&](JsonWriter& w) { w.begin_object().num("id", id).boolean("ok", true).end_object().text("\n"); });
}

// Follows the same steps as handle_spu_events, with its own limits and name table: clamp,
// allocate, fetch, reserve, then write. A full request of 8192 events reserves 8192 * 192 + 256 =
// 1,573,120 bytes.
void handle_audio_events(int id, const char* line)
{
    const int count = clamp_int(json_get_int(line, "count", kAudioEventsDefault), 1, kAudioEventsMax);
    std::unique_ptr<AudioTraceEvent[]> events(new (std::nothrow) AudioTraceEvent[count]);
    if (!events) return reply_err(id, "alloc");
    const uint32_t n = audio_trace_events_get(events.get(), static_cast<uint32_t>(count));
    std::string out;
    JsonWriter w(out);
    if (!debug_reserve(out, n * kAudioEventBytes + kReplyHeadBytes)) return reply_err(id, "alloc");
    w.begin_object().num("id", id).boolean("ok", true).num("total", audio_trace_events_total())
        .num("count", n).key("events").begin_array();
    for (uint32_t i = 0; i < n; ++i) {
        const AudioTraceEvent& e = events[i];
        // The cast turns a negative value into its unsigned 32-bit form, so -1 becomes 0xFFFFFFFF.
        w.begin_object().num("seq", e.seq).num("smp", e.sample).num("frame", e.frame)
            .str("kind", kind_name(kAudioEventKinds, e.type)).hex("a", static_cast<uint32_t>(e.value), 1)
            .hex("b", e.extra, 1).end_object();
    }
    w.end_array().end_object();
    debug_server_send_line(out.c_str());
}

void handle_audio_stats(int id, const char*)
{
    AudioTraceStats st;
    audio_trace_get_stats(&st);
    // These presets are what the reply shows for any output the stats call leaves untouched: zero
    // levels and counts, mode "legacy-push" and a rate of 44100.
    double fill_ms = 0.0, target_ms = 0.0, correction = 0.0;
    uint64_t underruns = 0, drops = 0;
    int legacy = 1;
    int host_rate = kHostRatePreset;
    const int active = psx_audio_out_stats(&fill_ms, &target_ms, &underruns, &drops, &correction, &legacy, &host_rate);
    std::string out;
    JsonWriter w(out);
    w.begin_object().num("id", id).boolean("ok", true).key("taps").begin_array();
    for (int t = 0; t < kStatsTaps; ++t) {
        const AudioTraceTapStats& s = st.taps[t];
        w.begin_object().str("name", kTapNames[t]).num("frames", s.total).num("nonzero", s.nonzero)
            .num("audible", s.loud).num("peak", s.peak).num("rate", audio_trace_tap_rate(t)).end_object();
    }
    // "underruns" appears twice in this reply. The one here comes from the trace statistics, the
    // one inside "out" from the host output, and the two are counted separately.
    w.end_array().num("pump_calls", st.pump_calls).num("pump_skips", st.pump_skips)
        .num("underruns", st.underruns).num("queue_hiwater", st.queue_high_water)
        .num("queue_lowater", st.queue_low_water).num("mutes", st.mutes).num("unmutes", st.unmutes)
        .num("events_total", st.events_total);
    w.key("out").begin_object().num("active", active).str("mode", legacy ? "legacy-push" : "bridge-pull")
        .num("host_rate", host_rate).fixed("fill_ms", fill_ms, 1).fixed("target_ms", target_ms, 1)
        .num("underruns", underruns).num("overflow_drops", drops).fixed("correction", correction, 5).end_object()
        .end_object();
    debug_server_send_line(out.c_str());
}

void handle_audio_wav(int id, const char* line)
{
    char path[kPathCapacity];
    if (!json_get_str(line, "path", path, sizeof(path))) return reply_err(id, "missing path");
    // Only a bare name in the working folder, refused before anything is written.
    if (!debug_bare_file_name(path)) {
        // The string is a named local so that the pointer from c_str() stays valid for the whole
        // reply_err call.
        const std::string text = std::string("not a bare file name in the working folder: ") + path;
        return reply_err(id, text.c_str());
    }
    // The tap number is passed on unchecked; a negative result from the dump is what turns into
    // the error reply. The rate and total of the tap are therefore queried only after that test.
    const int tap = json_get_int(line, "tap", 0);
    // With no "start" in the request the dump receives -1, and with no "count" it receives 0.
    const int64_t start = request_start(line);
    const uint64_t count = json_get_u64(line, "count", 64, 0);
    const int64_t frames = audio_trace_dump_wav(tap, path, start, count);
    // Only a negative result counts as failure. A result of 0 frames is still answered with ok.
    if (frames < 0) return reply_err(id, "dump failed (bad tap/path or empty ring)");
    debug_send_json([&](JsonWriter& w) {
        w.begin_object().num("id", id).boolean("ok", true).num("tap", tap).num("frames", frames)
            .num("rate", audio_trace_tap_rate(tap)).num("tap_total", audio_trace_tap_total(tap)).end_object();
    });
}

void handle_turbo_audio_sink(int id, const char* line)
{
    // The default of -1 makes a request without "n" a pure query. Any value other than 0 or 1,
    // such as 2, likewise leaves the setting alone, and the reply then shows the current state.
    const int n = json_get_int(line, "n", -1);
    if (n == 0 || n == 1) g_turbo_audio_sink_enabled = n;
    debug_send_json([&](JsonWriter& w) {
        // "enabled" is the setting this command writes, whereas "active" is a separate flag that
        // is only read here and reduced to 0 or 1. The discarded frame count is reported without
        // being reset.
        w.begin_object().num("id", id).boolean("ok", true).num("enabled", g_turbo_audio_sink_enabled)
            .num("active", g_turbo_audio_sink_active ? 1 : 0).num("discarded_spu_frames", g_turbo_audio_sink_frames)
            .end_object().text("\n");
    });
}
