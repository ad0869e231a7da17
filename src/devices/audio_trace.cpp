// Audio trace: four PCM taps along the audio path, an event ring and pump counters.
#include "devices/devices.h"

#include "platform/platform.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// Records recent audio and events in rings, and keeps running totals beside them. audio_trace_pcm
// copies frames into a tap's ring and then measures them there; audio_trace_event stores an event
// and updates the pump counters. Positions are absolute counts since audio_trace_init, reduced
// modulo the ring size only on access, so readers can tell what is still held.
// audio_trace_dump_wav uses this to pick the surviving frames and write them as a WAV file. Ring
// memory is reserved on first use, and when that fails no samples or events are stored.
constexpr uint32_t DEFAULT_RATE = 44100;
constexpr int32_t LOUD_LEVEL = 256;
constexpr int CHANNELS = 2;
constexpr uint32_t BYTES_PER_FRAME = 4;
constexpr uint16_t BITS_PER_SAMPLE = 16;
constexpr uint32_t WAV_HEADER_BYTES = 44;
// The RIFF size leaves out its own 8-byte tag and size field: 44 - 8 = 36.
constexpr uint32_t RIFF_SIZE_BIAS = 36;
constexpr uint32_t FMT_CHUNK_BYTES = 16;
constexpr uint16_t WAV_FORMAT_PCM = 1;

// total counts the frames ever appended and pos is the next slot to write, so pos always equals
// total modulo the ring size; the dump relies on this. nonzero and loud count frames, not single
// samples.
struct Tap {
    uint64_t total;
    uint64_t nonzero;
    uint64_t loud;
    int32_t peak;
    uint32_t pos;
};
struct TapRing {
    int16_t frames[AUDIO_TRACE_TAP_FRAMES][CHANNELS];
};

Tap s_taps[AUDIO_TRACE_TAPS];
platform::LazyRing<TapRing, AUDIO_TRACE_TAPS> s_tap_rings{"audio tap"};
uint32_t s_tap_rate[AUDIO_TRACE_TAPS] = {DEFAULT_RATE, DEFAULT_RATE, DEFAULT_RATE, DEFAULT_RATE};
platform::LazyRing<AudioTraceEvent, AUDIO_TRACE_EVENT_RING> s_events{"audio event"};
uint64_t s_event_head;
uint32_t s_noted_frame;

struct PumpCounters {
    uint64_t pump_calls;
    uint64_t pump_skips;
    uint64_t underruns;
    uint32_t high_water;
    // Signed and 64 bits wide, so that -1 stays distinct from every uint32_t level, including a
    // real 0.
    int64_t low_water;  // -1 until the first pump
    uint64_t mutes;
    uint64_t unmutes;
};
PumpCounters s_counters{0, 0, 0, 0, -1, 0, 0};

#ifndef NDEBUG
// The thread that records events (bound at init, or by the first event).
std::thread::id s_emu_thread;
void assert_emulation_thread()
{
    if (s_emu_thread == std::thread::id()) s_emu_thread = std::this_thread::get_id();
    assert(std::this_thread::get_id() == s_emu_thread && "audio trace events come from the emulation thread only");
}
#else
void assert_emulation_thread() {}
#endif

bool valid_tap(int tap) { return tap >= 0 && tap < AUDIO_TRACE_TAPS; }

// Reads the n frames from slot `from` onwards back out of the ring, so they must be copied in
// first, and n must not exceed the ring size or frames would count twice.
void update_stats(Tap& t, const TapRing& ring, uint32_t from, uint32_t n)
{
    // In runs that do not wrap, with the sums in locals (the loop vectorises).
    while (n > 0) {
        // Starting 100 frames before the end of the ring with n = 300 gives a run of 100 and then
        // one of 200 from slot 0.
        const uint32_t run = std::min(n, AUDIO_TRACE_TAP_FRAMES - from);
        const int16_t(*frames)[CHANNELS] = ring.frames + from;
        uint32_t nonzero = 0;
        uint32_t loud = 0;
        int32_t peak = t.peak;
        for (uint32_t i = 0; i < run; ++i) {
            // A frame's level is its louder channel. Widening to 32 bits first lets -32768 become
            // 32768, which int16_t cannot hold.
            const int32_t a = std::max(std::abs(static_cast<int32_t>(frames[i][0])),
                                       std::abs(static_cast<int32_t>(frames[i][1])));
            nonzero += a != 0;
            loud += a > LOUD_LEVEL;
            peak = std::max(peak, a);
        }
        t.nonzero += nonzero;
        t.loud += loud;
        t.peak = peak;
        from = (from + run) % AUDIO_TRACE_TAP_FRAMES;
        n -= run;
    }
}

void note_pump_counters(int type, uint32_t extra)
{
    switch (type) {
    case AUDIO_EV_PUMP:
        ++s_counters.pump_calls;
        s_counters.high_water = std::max(s_counters.high_water, extra);
        // The first pump sets the mark whatever its level: pumps with 500, 200 and 900 leave low
        // 200 and high 900.
        if (s_counters.low_water < 0 || extra < s_counters.low_water) s_counters.low_water = extra;
        break;
    case AUDIO_EV_SKIP:
        ++s_counters.pump_skips;
        break;
    case AUDIO_EV_UNDERRUN:
        ++s_counters.underruns;
        break;
    case AUDIO_EV_MUTE:
        ++s_counters.mutes;
        break;
    case AUDIO_EV_UNMUTE:
        ++s_counters.unmutes;
        break;
    default:
        break;
    }
}

// Writes the low bytes first and moves the caller's pointer past them: 0x1234 in 2 bytes becomes
// 34 12.
void put_le(uint8_t*& p, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) *p++ = static_cast<uint8_t>(v >> (8 * i));
}

// The fields must add up to exactly 44 bytes in this order. At 44100 Hz the byte rate is 176400,
// and 4000 data bytes give a RIFF size of 4036.
void wav_header(uint8_t out[WAV_HEADER_BYTES], uint32_t rate, uint32_t data_bytes)
{
    uint8_t* p = out;
    std::memcpy(p, "RIFF", 4);
    p += 4;
    put_le(p, RIFF_SIZE_BIAS + data_bytes, 4);
    std::memcpy(p, "WAVEfmt ", 8);
    p += 8;
    put_le(p, FMT_CHUNK_BYTES, 4);
    put_le(p, WAV_FORMAT_PCM, 2);
    put_le(p, CHANNELS, 2);
    put_le(p, rate, 4);
    put_le(p, rate * BYTES_PER_FRAME, 4);
    put_le(p, BYTES_PER_FRAME, 2);
    put_le(p, BITS_PER_SAMPLE, 2);
    std::memcpy(p, "data", 4);
    p += 4;
    put_le(p, data_bytes, 4);
}

// First frame and frame count of a dump; false when there is nothing to write.
bool select_frames(uint64_t total, int64_t start, uint64_t max_frames, uint64_t& first, uint64_t& n)
{
    // Only the last ring's worth of frames is still held: after a full ring plus 1000 more, oldest
    // is 1000.
    const uint64_t avail = std::min<uint64_t>(total, AUDIO_TRACE_TAP_FRAMES);
    const uint64_t oldest = total - avail;
    // A negative start means the oldest frame held, so a max_frames of 10 then gives the 10
    // oldest. A max_frames of 0 sets no limit.
    if (start < 0) {
        first = oldest;
        n = (max_frames >= 1 && max_frames <= avail) ? max_frames : avail;
        return true;
    }
    // A start that has already been overwritten moves up to the oldest frame held; one at or past
    // total leaves nothing to write.
    first = std::max(static_cast<uint64_t>(start), oldest);
    if (first >= total) return false;
    const uint64_t left = total - first;
    n = (max_frames >= 1 && max_frames <= left) ? max_frames : left;
    n = std::min<uint64_t>(n, AUDIO_TRACE_TAP_FRAMES);
    return true;
}

bool write_frames(FILE* f, const TapRing& ring, uint64_t first, uint64_t n)
{
    uint64_t done = 0;
    while (done < n) {
        const uint32_t pos = static_cast<uint32_t>((first + done) % AUDIO_TRACE_TAP_FRAMES);
        const uint64_t run = std::min<uint64_t>(n - done, AUDIO_TRACE_TAP_FRAMES - pos);
        // A short write returns false, which makes the whole replacement fail.
        if (std::fwrite(ring.frames[pos], BYTES_PER_FRAME, run, f) != run) return false;
        done += run;
    }
    return true;
}

}  // namespace

void audio_trace_init()
{
    // Old ring contents stay in memory but cannot be read, since a total and an event head of 0
    // mean that nothing is held. The tap rates are kept.
    for (Tap& t : s_taps) {
        t.total = 0;
        t.nonzero = 0;
        t.loud = 0;
        t.peak = 0;
        t.pos = 0;
    }
    s_event_head = 0;
    s_noted_frame = 0;
    s_counters = PumpCounters{0, 0, 0, 0, -1, 0, 0};
#ifndef NDEBUG
    // Debug builds bind the event thread here, so init must run on the thread that will record
    // events.
    s_emu_thread = std::this_thread::get_id();
#endif
}

void audio_trace_set_tap_rate(int tap, uint32_t rate)
{
    if (valid_tap(tap) && rate != 0) s_tap_rate[tap] = rate;
}

uint32_t audio_trace_tap_rate(int tap) { return valid_tap(tap) ? s_tap_rate[tap] : DEFAULT_RATE; }

void audio_trace_note_frame(uint64_t frame) { s_noted_frame = static_cast<uint32_t>(frame); }

void audio_trace_pcm(int tap, const void* frames, int count)
{
    if (!frames || count <= 0 || !valid_tap(tap)) return;
    TapRing* rings = s_tap_rings.reserve();
    if (!rings) return;
    Tap& t = s_taps[tap];
    TapRing& ring = rings[tap];
    const auto* src = static_cast<const uint8_t*>(frames);
    // Only the newest ring's worth of a long append survives.
    uint64_t n = static_cast<uint64_t>(count);
    if (n > AUDIO_TRACE_TAP_FRAMES) {
        // With 100 frames too many, the first 400 bytes are skipped while total and pos still move
        // on by 100. The skipped frames count in total but not in nonzero, loud or peak.
        src += (n - AUDIO_TRACE_TAP_FRAMES) * BYTES_PER_FRAME;
        t.total += n - AUDIO_TRACE_TAP_FRAMES;
        t.pos = static_cast<uint32_t>((t.pos + (n - AUDIO_TRACE_TAP_FRAMES)) % AUDIO_TRACE_TAP_FRAMES);
        n = AUDIO_TRACE_TAP_FRAMES;
    }
    // Kept because the copy loop moves t.pos, and update_stats needs the place where the new
    // frames begin.
    const uint32_t from = t.pos;
    uint64_t done = 0;
    while (done < n) {
        const uint32_t run = static_cast<uint32_t>(std::min<uint64_t>(n - done, AUDIO_TRACE_TAP_FRAMES - t.pos));
        std::memcpy(ring.frames[t.pos], src + done * BYTES_PER_FRAME, static_cast<size_t>(run) * BYTES_PER_FRAME);
        t.pos = (t.pos + run) % AUDIO_TRACE_TAP_FRAMES;
        done += run;
    }
    t.total += n;
    update_stats(t, ring, from, static_cast<uint32_t>(n));
}

void audio_trace_event(int type, int32_t value, uint32_t extra)
{
    assert_emulation_thread();
    if (AudioTraceEvent* ring = s_events.reserve()) {
        AudioTraceEvent& e = ring[s_event_head % AUDIO_TRACE_EVENT_RING];
        e.seq = s_event_head++;
        // Puts the event on the frame scale of the SPU output tap, so the value can serve as start
        // when that tap is dumped.
        e.sample = s_taps[AUDIO_TAP_SPU_OUT].total;
        e.frame = s_noted_frame;
        e.type = static_cast<uint16_t>(type);
        e.value = value;
        e.extra = extra;
    }
    // Runs even when no ring could be reserved, so the pump counters stay complete without stored
    // events.
    note_pump_counters(type, extra);
}

void audio_trace_get_stats(AudioTraceStats* out)
{
    if (!out) return;
    *out = AudioTraceStats{};
    for (int i = 0; i < AUDIO_TRACE_TAPS; ++i)
        out->taps[i] = {s_taps[i].total, s_taps[i].nonzero, s_taps[i].loud, s_taps[i].peak};
    out->pump_calls = s_counters.pump_calls;
    out->pump_skips = s_counters.pump_skips;
    out->underruns = s_counters.underruns;
    out->queue_high_water = s_counters.high_water;
    // Before the first pump the mark is -1, reported as 0; pump_calls tells that apart from a
    // queue that really ran empty.
    out->queue_low_water = s_counters.low_water < 0 ? 0 : static_cast<uint32_t>(s_counters.low_water);
    out->mutes = s_counters.mutes;
    out->unmutes = s_counters.unmutes;
    out->events_total = s_event_head;
}

uint64_t audio_trace_tap_total(int tap) { return valid_tap(tap) ? s_taps[tap].total : 0; }

uint64_t audio_trace_events_total() { return s_event_head; }

uint32_t audio_trace_events_get(AudioTraceEvent* out, uint32_t count)
{
    const AudioTraceEvent* ring = s_events.get();
    if (!out || count == 0 || !ring) return 0;
    const uint64_t held = std::min<uint64_t>(s_event_head, AUDIO_TRACE_EVENT_RING);
    const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(count, held));
    // Returns the newest n events, oldest first: with a head of 1000 and a count of 10, those
    // numbered 990 to 999.
    const uint64_t first = s_event_head - n;
    for (uint32_t i = 0; i < n; ++i) out[i] = ring[(first + i) % AUDIO_TRACE_EVENT_RING];
    return n;
}

// Returns the number of frames written, or -1 on a bad argument, an empty tap, a start beyond the
// recorded frames or a failed write.
int64_t audio_trace_dump_wav(int tap, const char* path, int64_t start, uint64_t max_frames)
{
    if (!valid_tap(tap) || !path || !path[0]) return -1;
    const Tap& t = s_taps[tap];
    const TapRing* rings = s_tap_rings.get();
    if (t.total == 0 || !rings) return -1;
    uint64_t first = 0, n = 0;
    if (!select_frames(t.total, start, max_frames, first, n)) return -1;

    uint8_t header[WAV_HEADER_BYTES];
    wav_header(header, s_tap_rate[tap], static_cast<uint32_t>(n * BYTES_PER_FRAME));
    // Replaced whole or not at all: a failed write leaves no cut-off file behind.
    const bool ok = platform::atomic_replace(path, [&](FILE* f) {
        return std::fwrite(header, 1, sizeof header, f) == sizeof header && write_frames(f, rings[tap], first, n);
    });
    return ok ? static_cast<int64_t>(n) : -1;
}
