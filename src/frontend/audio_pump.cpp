// Audio pump: turns guest cycles into SPU frames (one 44,100 Hz frame per 768 CPU
// cycles) and hands them to the resampling buffer or, in the legacy mode, to SDL's
// queue; plus the per-vblank mute/sink gate and the output statistics.
#include "frontend/frontend.h"
#include "frontend/audio_internal.h"
#include "frontend/host_internal.h"

#include "core/core.h"
#include "devices/devices.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

// Keeps sound in step with the guest while muting, fast running and device trouble come and go.
// The per-vblank update sets a gate and pumps; mid-frame pumps obey that gate until the next
// update. A pump first settles resyncs and underruns, then counts due frames, renders them, and
// applies fade and volume before output. Outside the legacy mode the frames cross to SDL's audio
// thread through s_drc, which the device lock guards. Frames that are not to be heard are still
// rendered, so the SPU advances with the guest.
uint32_t sdl_audio_device = 0;
RabState s_drc{};
int s_drc_ready = 0;
bool g_audio_cycle_resync = false;
bool g_audio_unmute_resync = false;
// Frames of the fade-in still to come; it runs from 1,764 down to 0 and may span several pumps.
int sdl_audio_fadein_left = 0;
int s_audio_gate = 0;
bool g_turbo_audio_sink_active = false;
uint64_t g_turbo_audio_sink_frames = 0;
uint64_t g_legacy_underruns = 0;
int g_audio_freq = 44100;
int g_audio_host_rate = 0;

namespace {

constexpr uint64_t kCyclesPerFrame = 768;
constexpr int kFrameBytes = 4;                      // stereo int16
constexpr uint32_t kQueueLimitBytes = 35280;        // 200 ms at 44,100 Hz
constexpr double kQueueBytesPerSecond = 176400.0;
constexpr int kGateNormal = 0, kGateMuted = 1, kGateSink = 2;
constexpr int kMuteHangoverVblanks = 8;
constexpr int kSinkEventExtra = 2;
constexpr uint16_t kDeviceSamples = 1024;

constexpr double kSpuRate = 44100.0;
// Template only: sdl_audio_startup copies it and sets the output rate to what the device really
// got.
constexpr RabConfig kProgramBuffer = {2, kSpuRate, 0.0, 32, 512, 180.0, 280.0,
                                      0.02, 0.0, 0.005, 75.0, 0.75, 1.0};

SpuStereoFrame sdl_audio_buf[AUDIO_PUMP_MAX_FRAMES];

uint64_t last_cycles = 0;
uint64_t cycle_carry = 0;
// Keeps the empty queue before the first queued audio from counting as an underrun.
bool had_audio = false;
uint64_t s_underrun_baseline = 0;
bool s_muted = false;
int s_hangover = 0;
bool s_sink_was_active = false;
// -1 means the environment has not been read yet; afterwards 0 or 1.
int s_legacy_cached = -1;

// Moves the clock to the present, so the cycles passed since the last pump yield no frames.
void restart_clock() {
    last_cycles = psx_cycle_count;
    cycle_carry = 0;
    g_audio_cycle_resync = false;
}

// Frames that became due since the last pump; at most a bounded burst.
int due_frames() {
    const uint64_t now = psx_cycle_count;
    // Zero marks a clock that has not started; the first pump then finds nothing elapsed.
    if (last_cycles == 0) last_cycles = now;
    // The remainder is carried so that no cycles are lost to rounding: a carry of 500 plus 1,000
    // new cycles gives 1 frame and a carry of 732.
    const uint64_t elapsed = now + cycle_carry - last_cycles;
    last_cycles = now;
    cycle_carry = elapsed % kCyclesPerFrame;
    const uint64_t n = elapsed / kCyclesPerFrame;
    // More than 2,048 frames would not fit sdl_audio_buf, which the fade and volume passes index
    // up to n. The negative result marks the capped burst for the caller.
    if (n > static_cast<uint64_t>(AUDIO_PUMP_MAX_FRAMES)) {
        cycle_carry = 0;  // time the pump fell behind by is not made up
        return -AUDIO_PUMP_MAX_FRAMES;
    }
    return static_cast<int>(n);
}

void apply_fade_in(SpuStereoFrame* frames, int n) {
    int f = sdl_audio_fadein_left;
    if (f <= 0) return;
    const int m = n < f ? n : f;
    // Gain follows from the frames left, so a fade resumes where the previous pump stopped: 1,764
    // left gives 0, 882 left gives 0.5.
    double gain = 1.0 - static_cast<double>(f) / AUDIO_FADE_FRAMES;
    for (int i = 0; i < m; ++i, gain += 1.0 / AUDIO_FADE_FRAMES) {
        frames[i].left = static_cast<int16_t>(frames[i].left * gain);
        frames[i].right = static_cast<int16_t>(frames[i].right * gain);
    }
    sdl_audio_fadein_left = f - m;
}

void apply_volume(SpuStereoFrame* frames, int n) {
    const int v = host_volume_get();
    // At full volume the samples pass unchanged and the scaling loop is skipped.
    if (v > 99) return;
    const double scale = v / 100.0;
    for (int i = 0; i < n; ++i) {
        frames[i].left = static_cast<int16_t>(frames[i].left * scale);
        frames[i].right = static_cast<int16_t>(frames[i].right * scale);
    }
}

void output_frames(const SpuStereoFrame* frames, int n) {
    if (audio_legacy_mode()) {
        audio_trace_pcm(AUDIO_TAP_HOST, frames, n);
        psx_sdl_audio_queue(sdl_audio_device, frames, static_cast<uint32_t>(n * kFrameBytes));
        had_audio = true;
    } else if (s_drc_ready) {
        // The device callback pulls from the same buffer on SDL's audio thread, so the push must
        // hold the lock.
        psx_sdl_audio_lock(sdl_audio_device);
        rab_push(&s_drc, &frames[0].left, n);
        psx_sdl_audio_unlock(sdl_audio_device);
    }
}

// Renders n frames in pieces of at most the buffer size; only the last piece stays.
void render_due(int n, bool sink) {
    while (n > 0) {
        const int piece = n < AUDIO_PUMP_MAX_FRAMES ? n : AUDIO_PUMP_MAX_FRAMES;
        spu_render(sdl_audio_buf, piece);
        if (sink) {
            g_turbo_audio_sink_frames += static_cast<uint64_t>(piece);
            audio_trace_event(AUDIO_EV_SINK_RENDER, piece, 0);
        }
        n -= piece;
    }
}

// Step 1 of the pump: decides whether frames are discarded and the trace value.
// Returns false when a pending resync ended this pump.
bool pump_prepare(bool sink, bool* discard, int32_t* trace_value) {
    *discard = false;
    *trace_value = 0;
    // Without a listener the frames are still due and rendered, then dropped. A pending resync
    // instead restarts the clock and ends this pump with nothing rendered.
    if (sink || sdl_audio_device == 0) {
        *discard = true;
        if (!g_audio_cycle_resync) return true;
        restart_clock();
        if (audio_legacy_mode() && sdl_audio_device != 0)
            psx_sdl_audio_clear(sdl_audio_device);
        else
            g_audio_unmute_resync = true;
        return false;
    }
    if (audio_legacy_mode()) {
        const uint32_t q = psx_sdl_audio_queued_size(sdl_audio_device);
        if (q == 0 && had_audio) {
            ++g_legacy_underruns;
            audio_trace_event(AUDIO_EV_UNDERRUN, 0, 0);
        }
        // Above 200 ms of queued sound the new frames are rendered but not queued, so the delay
        // cannot keep growing.
        if (q > kQueueLimitBytes) {
            audio_trace_event(AUDIO_EV_SKIP, static_cast<int32_t>(q), 0);
            *discard = true;
        }
        *trace_value = static_cast<int32_t>(q);
        if (!g_audio_cycle_resync) return true;
        restart_clock();
        // Sound queued before the resync is dropped along with the skipped time.
        psx_sdl_audio_clear(sdl_audio_device);
        return false;
    }
    if (!s_drc_ready) {
        *discard = true;
    } else {
        const uint64_t underruns = s_drc.underrun_frames;  // read without the lock
        // After a mute, sink or resync the counter is taken over without a report: the callback
        // kept draining the buffer while nothing was pushed. Otherwise just the increase since the
        // last report is traced.
        if (g_audio_unmute_resync) {
            s_underrun_baseline = underruns;
            g_audio_unmute_resync = false;
        } else if (underruns > s_underrun_baseline) {
            audio_trace_event(AUDIO_EV_UNDERRUN, static_cast<int32_t>(underruns - s_underrun_baseline), 1);
            s_underrun_baseline = underruns;
        }
        *trace_value = static_cast<int32_t>(s_drc.last_fill_ms);
    }
    if (!g_audio_cycle_resync) return true;
    restart_clock();
    g_audio_unmute_resync = true;
    return false;
}

}  // namespace

// The switch is read once and cached, so changing the variable later has no effect until the test
// reset. Unset, empty or starting with '0' means off.
bool audio_legacy_mode() {
    if (s_legacy_cached < 0) {
        const char* v = std::getenv("CORVANTIS_AUDIO_LEGACY");
        s_legacy_cached = (v && v[0] != '\0' && v[0] != '0') ? 1 : 0;
    }
    return s_legacy_cached == 1;
}

void sdl_audio_pump(bool sink) {
    bool discard = false;
    int32_t trace_value = 0;
    if (!pump_prepare(sink, &discard, &trace_value)) return;
    int n = due_frames();
    if (n == 0) return;
    if (n < 0) n = -n;  // a capped burst: the carry is already dropped
    audio_trace_event(AUDIO_EV_PUMP, n, static_cast<uint32_t>(trace_value));
    render_due(n, sink);
    // Discarding comes after rendering, so the SPU has advanced, and before the fade, so dropped
    // frames do not use up a pending fade-in.
    if (discard) return;
    apply_fade_in(sdl_audio_buf, n);
    apply_volume(sdl_audio_buf, n);
    output_frames(sdl_audio_buf, n);
}

void sdl_audio_pump_midframe() {
    // The clock is not advanced while muted. Unless a resync is pending, the first pump afterwards
    // sees the whole stretch, which due_frames caps at 2,048 frames.
    if (s_audio_gate == kGateMuted) return;
    sdl_audio_pump(s_audio_gate == kGateSink);
}

void sdl_drc_callback(void*, uint8_t* stream, int bytes) {
    // SDL holds the device lock around this call.
    const int frames = bytes / kFrameBytes;
    // If the buffer could not be set up the device still runs, and the callback must fill the
    // stream itself, hence the silence.
    if (!s_drc_ready) {
        std::memset(stream, 0, static_cast<size_t>(bytes));
        return;
    }
    rab_pull(&s_drc, reinterpret_cast<int16_t*>(stream), frames);
    audio_trace_pcm(AUDIO_TAP_HOST, stream, frames);
}

namespace {

// The mute's closing burst: 1,764 frames faded from the current level down to 0.
void mute_fade_out() {
    spu_render(sdl_audio_buf, AUDIO_FADE_FRAMES);
    // Starts from the level being heard, so a mute during a fade-in makes no jump: with 882 frames
    // left and volume 50 it is 0.5 * 0.5 = 0.25. Volume is already included, so apply_volume is
    // not called here.
    const double start =
        (1.0 - static_cast<double>(sdl_audio_fadein_left) / AUDIO_FADE_FRAMES) * host_volume_get() / 100.0;
    for (int i = 0; i < AUDIO_FADE_FRAMES; ++i) {
        const double g = start * (1.0 - static_cast<double>(i) / AUDIO_FADE_FRAMES);
        sdl_audio_buf[i].left = static_cast<int16_t>(sdl_audio_buf[i].left * g);
        sdl_audio_buf[i].right = static_cast<int16_t>(sdl_audio_buf[i].right * g);
    }
    // Cancels an unfinished fade-in; the next unmute begins a full one.
    sdl_audio_fadein_left = 0;
    audio_trace_event(AUDIO_EV_MUTE, AUDIO_FADE_FRAMES, 0);
    if (sdl_audio_device != 0) output_frames(sdl_audio_buf, AUDIO_FADE_FRAMES);
}

void start_fade_in(uint32_t extra) {
    sdl_audio_fadein_left = AUDIO_FADE_FRAMES;
    audio_trace_event(AUDIO_EV_UNMUTE, AUDIO_FADE_FRAMES, extra);
    g_audio_unmute_resync = true;
}

}  // namespace

void sdl_audio_update(bool mute, bool sink) {
    audio_trace_note_frame(s_frame_count);
    if (mute) {
        // Only the first muted update renders the closing burst; repeated ones just renew the
        // hangover.
        if (!s_muted) {
            mute_fade_out();
            s_muted = true;
        }
        s_audio_gate = kGateMuted;
        s_hangover = kMuteHangoverVblanks;
        return;
    }
    if (s_muted) {
        // Eight unmuted updates are swallowed and the ninth unmutes. The gate stays muted
        // meanwhile, and a new mute in this time starts the count again without a second burst.
        if (s_hangover > 0) {
            --s_hangover;
            return;
        }
        s_muted = false;
        start_fade_in(0);
    }
    if (sink) {
        if (!s_sink_was_active) {
            s_sink_was_active = true;
            audio_trace_event(AUDIO_EV_MUTE, 0, kSinkEventExtra);
        }
        g_turbo_audio_sink_active = true;
        s_audio_gate = kGateSink;
        sdl_audio_pump(true);
        return;
    }
    g_turbo_audio_sink_active = false;
    // Leaving the sink fades in from silence, since the listener heard none of the discarded
    // frames.
    if (s_sink_was_active) {
        s_sink_was_active = false;
        start_fade_in(kSinkEventExtra);
    }
    s_audio_gate = kGateNormal;
    sdl_audio_pump(false);
}

int psx_audio_out_stats(double* fill_ms, double* target_ms, uint64_t* underruns,
                        uint64_t* overruns, double* adjustment, int* queue_mode, int* host_rate) {
    const bool legacy = audio_legacy_mode();
    if (queue_mode) *queue_mode = legacy ? 1 : 0;
    if (host_rate) *host_rate = g_audio_host_rate;
    // Without the resampling buffer the fill is worked out from SDL's queue: 17,640 bytes are 100
    // ms. Target, overruns and adjustment have no meaning there and read 0.
    if (legacy || !s_drc_ready) {
        const double q = sdl_audio_device ? psx_sdl_audio_queued_size(sdl_audio_device) : 0.0;
        if (fill_ms) *fill_ms = q / kQueueBytesPerSecond * 1000.0;
        if (target_ms) *target_ms = 0.0;
        if (underruns) *underruns = g_legacy_underruns;
        if (overruns) *overruns = 0;
        if (adjustment) *adjustment = 0.0;
        return sdl_audio_device ? 1 : 0;
    }
    if (fill_ms) *fill_ms = s_drc.last_fill_ms;
    if (target_ms) *target_ms = s_drc.config.target_fill_ms;
    if (underruns) *underruns = s_drc.underrun_frames;
    if (overruns) *overruns = s_drc.overrun_frames;
    if (adjustment) *adjustment = s_drc.adjustment;
    return 1;
}

void sdl_audio_startup() {
    if (SDL_WasInit(SDL_INIT_AUDIO) || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        const bool legacy = audio_legacy_mode();
        // The legacy mode insists on 44,100 Hz because its frames are queued without resampling.
        // Otherwise the device may choose its rate, and the buffer converts to it.
        PsxAudioRequest req{g_audio_freq, AUDIO_S16LSB, 2, kDeviceSamples, legacy ? 0 : 1,
                            legacy ? nullptr : sdl_drc_callback, nullptr};
        PsxAudioObtained got{};
        sdl_audio_device = psx_sdl_audio_open(&req, &got);
        if (sdl_audio_device != 0) {
            if (!legacy) {
                RabConfig c = kProgramBuffer;
                c.output_rate = got.frequency;
                // Done while the device is still paused, so the callback does not run on a
                // half-built buffer.
                s_drc_ready = rab_init(&s_drc, &c) == 0 ? 1 : 0;
            }
            g_audio_host_rate = got.frequency;
            audio_trace_set_tap_rate(AUDIO_TAP_HOST, static_cast<uint32_t>(got.frequency));
            psx_sdl_audio_resume(sdl_audio_device);
        }
    }
    psx_set_midframe_audio_pump(sdl_audio_pump_midframe);
    sdl_audio_pump_midframe();
}

void sdl_audio_shutdown() {
    if (sdl_audio_device != 0) {
        psx_sdl_audio_clear(sdl_audio_device);
        psx_sdl_audio_close(sdl_audio_device);  // waits for a running callback
        // With the id at 0, a later pump takes the discard path and does not touch the closed
        // device.
        sdl_audio_device = 0;
    }
    if (s_drc_ready) {
        rab_free(&s_drc);
        s_drc_ready = 0;
    }
}

// Resets the pump's own state only; an open device and its buffer stay as they are.
void sdl_audio_reset_for_tests() {
    last_cycles = 0;
    cycle_carry = 0;
    had_audio = false;
    s_underrun_baseline = 0;
    s_muted = false;
    s_hangover = 0;
    s_sink_was_active = false;
    s_legacy_cached = -1;
    s_audio_gate = kGateNormal;
    sdl_audio_fadein_left = 0;
    g_audio_cycle_resync = false;
    g_audio_unmute_resync = false;
    g_turbo_audio_sink_active = false;
    g_turbo_audio_sink_frames = 0;
    g_legacy_underruns = 0;
}
