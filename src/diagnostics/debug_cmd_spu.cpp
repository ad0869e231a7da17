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
constexpr size_t kVoicesBuffer = 16384;
constexpr int kRamReadDefault = 16;
constexpr int kRamReadMax = 4096;
constexpr int kSpuEventsDefault = 256;
constexpr int kSpuEventsMax = 4096;
constexpr size_t kSpuEventBytes = 256;
constexpr int kAudioEventsDefault = 256;
constexpr int kAudioEventsMax = 8192;
constexpr size_t kAudioEventBytes = 192;
constexpr size_t kReplyHeadBytes = 256;
constexpr size_t kPathCapacity = 512;
constexpr int kHostRatePreset = 44100;
constexpr int kStatsTaps = 3;

constexpr uint32_t kVoiceMask = 0xFFFFFF;
constexpr uint32_t kSpuAddrMask = 0xFFFFF;
constexpr uint32_t kCapturePosMask = 0xFFF;

const char* const kSpuEventKinds[] = {"?", "KEYON", "KEYOFF", "END_STOP", "END_LOOP", "IRQ"};
const char* const kAudioEventKinds[] = {"?",      "REG",     "RENDER", "SKIP",    "UNDERRUN",  "MUTE",
                                        "UNMUTE", "CD_PUSH", "DMA",    "XA_ZERO", "SINK_DROP", "DMA_READ"};
const char* const kTapNames[kStatsTaps] = {"spu_out", "cd_in", "host"};

template <size_t N> const char* kind_name(const char* const (&names)[N], unsigned kind)
{
    return kind < N ? names[kind] : names[0];
}

void reply_err(int id, const char* text)
{
    char escaped[JSON_ESCAPE_CAPACITY];
    json_escape(text, escaped, sizeof escaped - 1);
    debug_server_send_fmt("{\"id\":%d,\"ok\":false,\"err\":\"%s\"}", id, escaped);
}


void append_voice(std::string& out, int v, bool first)
{
    SpuVoiceState s;
    spu_get_voice_state(v, &s);
    debug_appendf(out,
                  "%s{\"v\":%d,\"active\":%d,\"vol_l\":\"0x%04X\",\"vol_r\":\"0x%04X\",\"pitch\":\"0x%04X\","
                  "\"start\":\"0x%05X\",\"loop\":\"0x%05X\",\"adsr_lo\":\"0x%04X\",\"adsr_hi\":\"0x%04X\","
                  "\"cur_addr\":\"0x%05X\",\"repeat_addr\":\"0x%05X\",\"flags\":\"0x%02X\",\"sample_idx\":%d,"
                  "\"phase\":\"0x%04X\",\"env\":\"0x%04X\",\"env_phase\":%d,\"vol_cur_l\":%d,\"vol_cur_r\":%d}",
                  first ? "" : ",", v, s.active, s.vol_l, s.vol_r, s.pitch, s.start_addr, s.loop_addr, s.adsr1,
                  s.adsr2, s.cur_addr, s.repeat_addr, s.flags, s.sample_index, s.pitch_counter,
                  static_cast<uint32_t>(s.adsr_level), s.adsr_phase, s.vol_cur_l, s.vol_cur_r);
}

// "start": text or number, signed 64-bit in base 0; -1 when absent or empty.
int64_t request_start(const char* line)
{
    char text[64];
    if (!json_get_str(line, "start", text, sizeof(text)) || !text[0]) return -1;
    return std::strtoll(text, nullptr, 0);
}

} // namespace

void handle_spu_status(int id, const char*)
{
    SpuDebugInfo d;
    SpuGlobalState g;
    spu_debug_info(&d);
    spu_get_global_state(&g);
    std::string out;
    debug_appendf(out,
                  "{\"id\":%d,\"ok\":true,\"ctrl\":\"0x%04X\",\"active_mask\":\"0x%06X\",\"main_l\":%d,\"main_r\":%d,"
                  "\"cd_l\":%d,\"cd_r\":%d,\"key_on_count\":%u,\"render_frames\":%llu,\"nonzero_frames\":%llu,"
                  "\"last_peak\":%d,\"peak\":%d,\"cd_frames\":%u,\"cd_push_frames\":%llu,\"cd_overflow_frames\":%llu,"
                  "\"cd_underflow_frames\":%llu,",
                  id, d.ctrl, d.active_mask & kVoiceMask, d.main_l, d.main_r, d.cd_l, d.cd_r, d.key_on_count,
                  static_cast<unsigned long long>(d.render_frames), static_cast<unsigned long long>(d.nonzero_frames),
                  d.last_peak, d.peak, d.cd_frames, static_cast<unsigned long long>(d.cd_push_frames),
                  static_cast<unsigned long long>(d.cd_overflow_frames),
                  static_cast<unsigned long long>(d.cd_underflow_frames));
    debug_appendf(out,
                  "\"pmon\":\"0x%06X\",\"non\":\"0x%06X\",\"eon\":\"0x%06X\",\"endx\":\"0x%06X\",\"irq_flag\":%u,"
                  "\"irq_addr\":\"0x%05X\",\"reverb_on\":%u,\"reverb_mbase\":\"0x%05X\",\"reverb_cur\":\"0x%05X\","
                  "\"capture_pos\":\"0x%03X\",\"noise_lfsr\":\"0x%04X\",\"sweep_l_mask\":\"0x%06X\","
                  "\"sweep_r_mask\":\"0x%06X\",\"sweep_main\":%u}",
                  g.pmon & kVoiceMask, g.non & kVoiceMask, g.eon & kVoiceMask, g.endx & kVoiceMask, g.irq_flag,
                  g.irq_addr & kSpuAddrMask, g.reverb_on, g.reverb_mbase & kSpuAddrMask, g.reverb_cur & kSpuAddrMask,
                  g.capture_pos & kCapturePosMask, g.noise_lfsr, g.sweep_l_mask & kVoiceMask,
                  g.sweep_r_mask & kVoiceMask, g.sweep_main);
    debug_server_send_line(out.c_str());
}

void handle_spu_voices(int id, const char*)
{
    std::string out;
    if (!debug_reserve(out, kVoicesBuffer)) return reply_err(id, "alloc");
    SpuGlobalState g;
    spu_get_global_state(&g);
    debug_appendf(out,
                  "{\"id\":%d,\"ok\":true,\"ctrl\":\"0x%04X\",\"main_l\":\"0x%04X\",\"main_r\":\"0x%04X\","
                  "\"kon\":\"0x%06X\",\"koff\":\"0x%06X\",\"pmon\":\"0x%06X\",\"non\":\"0x%06X\",\"eon\":\"0x%06X\","
                  "\"endx\":\"0x%06X\",\"active_mask\":\"0x%06X\",\"voices\":[",
                  id, g.ctrl, g.main_vol_l, g.main_vol_r, g.kon, g.koff, g.pmon, g.non, g.eon, g.endx, g.active_mask);
    for (int v = 0; v < kVoices; ++v) append_voice(out, v, v == 0);
    out += "]}";
    debug_server_send_line(out.c_str());
}

void handle_spu_ram(int id, const char* line)
{
    const uint32_t addr = static_cast<uint32_t>(json_get_int(line, "addr", 0));
    const int len = clamp_int(json_get_int(line, "len", kRamReadDefault), 1, kRamReadMax);
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[len]);
    std::string out;
    if (!bytes || !debug_reserve(out, 2 * static_cast<size_t>(len) + kReplyHeadBytes)) return reply_err(id, "alloc");
    const uint32_t n = spu_ram_peek(addr, bytes.get(), static_cast<uint32_t>(len));
    debug_appendf(out, "{\"id\":%d,\"ok\":true,\"addr\":\"0x%05X\",\"len\":%u,\"hex\":\"", id, addr, n);
    static const char kDigits[] = "0123456789ABCDEF";
    for (uint32_t i = 0; i < n; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0xF];
    }
    out += "\"}";
    debug_server_send_line(out.c_str());
}

void handle_spu_events(int id, const char* line)
{
    const int count = clamp_int(json_get_int(line, "count", kSpuEventsDefault), 1, kSpuEventsMax);
    std::unique_ptr<SpuEvent[]> events(new (std::nothrow) SpuEvent[count]);
    if (!events) return reply_err(id, "alloc");
    const uint32_t n = spu_event_get(events.get(), static_cast<uint32_t>(count));
    std::string out;
    if (!debug_reserve(out, (n + 1) * kSpuEventBytes)) return reply_err(id, "alloc");
    debug_appendf(out, "{\"id\":%d,\"ok\":true,\"total\":%llu,\"count\":%u,\"events\":[", id,
                  static_cast<unsigned long long>(spu_event_total()), n);
    for (uint32_t i = 0; i < n; ++i) {
        const SpuEvent& e = events[i];
        debug_appendf(out,
                      "%s{\"seq\":%llu,\"frame\":%u,\"kind\":\"%s\",\"v\":%d,\"pitch\":\"0x%04X\",\"addr\":\"0x%05X\","
                      "\"adsr_lo\":\"0x%04X\",\"adsr_hi\":\"0x%04X\",\"vol_l\":\"0x%04X\",\"vol_r\":\"0x%04X\"}",
                      i ? "," : "", static_cast<unsigned long long>(e.seq), e.frame, kind_name(kSpuEventKinds, e.kind),
                      e.voice, e.pitch, e.addr, e.adsr1, e.adsr2, e.vol_l, e.vol_r);
    }
    out += "]}";
    debug_server_send_line(out.c_str());
}

void handle_spu_events_reset(int id, const char*)
{
    spu_event_reset();
    debug_server_send_fmt("{\"id\":%d,\"ok\":true}\n", id);
}

void handle_audio_events(int id, const char* line)
{
    const int count = clamp_int(json_get_int(line, "count", kAudioEventsDefault), 1, kAudioEventsMax);
    std::unique_ptr<AudioTraceEvent[]> events(new (std::nothrow) AudioTraceEvent[count]);
    if (!events) return reply_err(id, "alloc");
    const uint32_t n = audio_trace_events_get(events.get(), static_cast<uint32_t>(count));
    std::string out;
    if (!debug_reserve(out, n * kAudioEventBytes + kReplyHeadBytes)) return reply_err(id, "alloc");
    debug_appendf(out, "{\"id\":%d,\"ok\":true,\"total\":%llu,\"count\":%u,\"events\":[", id,
                  static_cast<unsigned long long>(audio_trace_events_total()), n);
    for (uint32_t i = 0; i < n; ++i) {
        const AudioTraceEvent& e = events[i];
        debug_appendf(out, "%s{\"seq\":%llu,\"smp\":%llu,\"frame\":%u,\"kind\":\"%s\",\"a\":\"0x%X\",\"b\":\"0x%X\"}",
                      i ? "," : "", static_cast<unsigned long long>(e.seq), static_cast<unsigned long long>(e.sample),
                      e.frame, kind_name(kAudioEventKinds, e.type), static_cast<uint32_t>(e.value), e.extra);
    }
    out += "]}";
    debug_server_send_line(out.c_str());
}

void handle_audio_stats(int id, const char*)
{
    AudioTraceStats st;
    audio_trace_get_stats(&st);
    double fill_ms = 0.0, target_ms = 0.0, correction = 0.0;
    uint64_t underruns = 0, drops = 0;
    int legacy = 1;
    int host_rate = kHostRatePreset;
    const int active = psx_audio_out_stats(&fill_ms, &target_ms, &underruns, &drops, &correction, &legacy, &host_rate);
    std::string out;
    debug_appendf(out, "{\"id\":%d,\"ok\":true,\"taps\":[", id);
    for (int t = 0; t < kStatsTaps; ++t) {
        const AudioTraceTapStats& s = st.taps[t];
        debug_appendf(out,
                      "%s{\"name\":\"%s\",\"frames\":%llu,\"nonzero\":%llu,\"audible\":%llu,\"peak\":%d,"
                      "\"rate\":%u}",
                      t ? "," : "", kTapNames[t], static_cast<unsigned long long>(s.total),
                      static_cast<unsigned long long>(s.nonzero), static_cast<unsigned long long>(s.loud), s.peak,
                      audio_trace_tap_rate(t));
    }
    debug_appendf(out,
                  "],\"pump_calls\":%llu,\"pump_skips\":%llu,\"underruns\":%llu,\"queue_hiwater\":%u,"
                  "\"queue_lowater\":%u,\"mutes\":%llu,\"unmutes\":%llu,\"events_total\":%llu,",
                  static_cast<unsigned long long>(st.pump_calls), static_cast<unsigned long long>(st.pump_skips),
                  static_cast<unsigned long long>(st.underruns), st.queue_high_water, st.queue_low_water,
                  static_cast<unsigned long long>(st.mutes), static_cast<unsigned long long>(st.unmutes),
                  static_cast<unsigned long long>(st.events_total));
    debug_appendf(out,
                  "\"out\":{\"active\":%d,\"mode\":\"%s\",\"host_rate\":%d,\"fill_ms\":%.1f,\"target_ms\":%.1f,"
                  "\"underruns\":%llu,\"overflow_drops\":%llu,\"correction\":%.5f}}",
                  active, legacy ? "legacy-push" : "bridge-pull", host_rate, fill_ms, target_ms,
                  static_cast<unsigned long long>(underruns), static_cast<unsigned long long>(drops), correction);
    debug_server_send_line(out.c_str());
}

void handle_audio_wav(int id, const char* line)
{
    char path[kPathCapacity];
    if (!json_get_str(line, "path", path, sizeof(path))) return reply_err(id, "missing path");
    // Only a bare name in the working folder, refused before anything is written.
    if (!debug_bare_file_name(path)) {
        const std::string text = std::string("not a bare file name in the working folder: ") + path;
        return reply_err(id, text.c_str());
    }
    const int tap = json_get_int(line, "tap", 0);
    const int64_t start = request_start(line);
    const uint64_t count = json_get_u64(line, "count", 64, 0);
    const int64_t frames = audio_trace_dump_wav(tap, path, start, count);
    if (frames < 0) return reply_err(id, "dump failed (bad tap/path or empty ring)");
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"tap\":%d,\"frames\":%lld,\"rate\":%u,\"tap_total\":%llu}", id, tap,
                          static_cast<long long>(frames), audio_trace_tap_rate(tap),
                          static_cast<unsigned long long>(audio_trace_tap_total(tap)));
}

void handle_turbo_audio_sink(int id, const char* line)
{
    const int n = json_get_int(line, "n", -1);
    if (n == 0 || n == 1) g_turbo_audio_sink_enabled = n;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"enabled\":%d,\"active\":%d,\"discarded_spu_frames\":%llu}\n", id,
                          g_turbo_audio_sink_enabled, g_turbo_audio_sink_active ? 1 : 0,
                          static_cast<unsigned long long>(g_turbo_audio_sink_frames));
}
