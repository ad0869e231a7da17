// Input-to-photon latency ring and the (inactive) starvation recorder.
#include "frontend/frontend.h"
#include "frontend/diagnostics_internal.h"
#include "frontend/present_internal.h"

#include "core/records.h"
#include "platform/json_text.h"

#include <algorithm>
#include <cstring>

namespace {

// Must stay a power of two, because kRingMask replaces the modulo when a frame number is turned
// into a slot.
constexpr uint64_t kRingSize = 4096;
constexpr uint64_t kRingMask = kRingSize - 1;
constexpr int kDefaultWindow = 240;
constexpr int kDefaultDumpCount = 120;
constexpr int kDumpReserve = 128;
constexpr double kMicrosPerSecond = 1e6;
// These values are also the stage numbers that callers pass to latency_ring_mark.
enum Stage { STAGE_INPUT = 0, STAGE_PACED = 1, STAGE_SWAP_BEGIN = 2, STAGE_SWAP_END = 3 };

LatencyRingEntry s_ring[kRingSize];
// The number the next frame will get, so the newest entry is s_head - 1 and 0 means no frame has
// begun.
uint64_t s_head = 0;
char s_backend[16] = "?";
int s_present_mode = 1;
// Scratch shared by the collectors and write_stat. Each collected set must be written out before
// the next collection overwrites it.
double s_samples[kRingSize];

uint64_t stamp(const LatencyRingEntry& e, int stage)
{
    switch (stage) {
    case STAGE_INPUT: return e.input;
    case STAGE_PACED: return e.paced;
    case STAGE_SWAP_BEGIN: return e.swap_begin;
    default: return e.swap_end;
    }
}

// Rejects a frame whose slot has been reused. Frames 5 and 4101 share slot 5, so once 4101 has
// begun, asking for 5 finds the wrong number and returns null.
const LatencyRingEntry* intact(uint64_t frame)
{
    const LatencyRingEntry& e = s_ring[frame & kRingMask];
    return e.frame == frame ? &e : nullptr;
}

double micros_per_tick()
{
    const uint64_t f = host_clock_frequency();
    // Avoids a division by zero if the clock reports no frequency.
    return f > 0 ? kMicrosPerSecond / static_cast<double>(f) : kMicrosPerSecond;
}

// First frame of the last n, clamped to 0. With 1000 frames begun and n = 240 it is 760; with 100
// begun it is 0.
uint64_t window_first(int n) { return s_head - std::min<uint64_t>(static_cast<uint64_t>(n), s_head); }

int collect_interval(int n, int a, int b)
{
    const double us = micros_per_tick();
    int count = 0;
    for (uint64_t i = window_first(n); i < s_head && count < static_cast<int>(kRingSize); ++i) {
        const LatencyRingEntry* e = intact(i);
        if (!e)
            continue;
        const uint64_t sa = stamp(*e, a), sb = stamp(*e, b);
        // A zero stamp means the stage was not reached. The order test prevents an unsigned wrap
        // when the input was restamped after a later stage.
        if (sa != 0 && sb != 0 && sb >= sa)
            s_samples[count++] = static_cast<double>(sb - sa) * us;
    }
    return count;
}

int collect_frame_period(int n)
{
    const double us = micros_per_tick();
    int count = 0;
    for (uint64_t i = window_first(n); i < s_head && count < static_cast<int>(kRingSize); ++i) {
        // Frame 0 has no predecessor, and i - 1 would wrap around.
        if (i == 0)
            continue;
        const LatencyRingEntry* e = intact(i);
        const LatencyRingEntry* prev = intact(i - 1);
        if (!e || !prev)
            continue;
        if (prev->input != 0 && e->input >= prev->input)
            s_samples[count++] = static_cast<double>(e->input - prev->input) * us;
    }
    return count;
}

// Sorts the first n samples in place, so the ends give minimum and maximum. For n = 10 the
// percentiles are elements 5 and 9, with no interpolation. With no samples the figures are written
// as 0 with n = 0.
void write_stat(JsonBufferWriter& w, const char* name, int n)
{
    std::sort(s_samples, s_samples + n);
    double mean = 0, lo = 0, hi = 0, p50 = 0, p95 = 0;
    if (n > 0) {
        double sum = 0;
        for (int i = 0; i < n; ++i)
            sum += s_samples[i];
        mean = sum / n;
        lo = s_samples[0];
        hi = s_samples[n - 1];
        p50 = s_samples[static_cast<int>(0.5 * n)];
        p95 = s_samples[static_cast<int>(0.95 * n)];
    }
    w.key(name).begin_object().fixed("mean_us", mean, 1).fixed("min_us", lo, 1).fixed("max_us", hi, 1)
        .fixed("p50_us", p50, 1).fixed("p95_us", p95, 1).num("n", n).end_object();
}

// Converts to double before subtracting, so a stamp earlier than the base gives a negative time
// instead of wrapping. An unset stamp is reported as -1.
double relative_us(uint64_t value, uint64_t base, double us)
{
    return value == 0 ? -1.0 : (static_cast<double>(value) - static_cast<double>(base)) * us;
}

}  // namespace

uint64_t latency_ring_frame_begin()
{
    LatencyRingEntry& e = s_ring[s_head & kRingMask];
    // Clears all stamps along with setting the frame number, or stages left from the slot's
    // previous frame would pass as this one's.
    e = LatencyRingEntry{0, 0, 0, 0, s_head};
    ++s_head;
    e.input = host_clock_counter();
    return e.input;
}

// Stamps the frame begun last. The input stage is refused here, since frame_begin and
// restamp_input set it.
void latency_ring_mark(int stage)
{
    if (stage < STAGE_PACED || stage > STAGE_SWAP_END || s_head == 0)
        return;
    LatencyRingEntry& e = s_ring[(s_head - 1) & kRingMask];
    const uint64_t now = host_clock_counter();
    if (stage == STAGE_PACED)
        e.paced = now;
    else if (stage == STAGE_SWAP_BEGIN)
        e.swap_begin = now;
    else
        e.swap_end = now;
}

// Moves the newest frame's input time to now, so latencies measured from input start at this later
// moment.
void latency_ring_restamp_input()
{
    if (s_head != 0)
        s_ring[(s_head - 1) & kRingMask].input = host_clock_counter();
}

void latency_ring_set_backend(const char* name)
{
    if (!name)
        return;
    std::strncpy(s_backend, name, sizeof s_backend - 1);
    // strncpy adds no terminator when the name fills the buffer; names are cut to 15 characters.
    s_backend[sizeof s_backend - 1] = '\0';
}

void latency_ring_set_present_mode(int mode) { s_present_mode = mode; }

int latency_ring_summary_json(char* buf, int size, int window)
{
    if (window <= 0)
        window = kDefaultWindow;
    JsonBuffer text(buf, static_cast<size_t>(std::max(size, 0)));
    JsonBufferWriter w(text);
    // The frames figure counts every frame since the start or a reset, not just those in the
    // window.
    w.begin_object().str("backend", s_backend).num("present_mode", s_present_mode).num("frames", s_head);
    // Collection runs as the argument, so each statistic is finished before the shared samples are
    // reused.
    write_stat(w, "frame_period", collect_frame_period(window));
    write_stat(w, "input_to_swap", collect_interval(window, STAGE_INPUT, STAGE_SWAP_BEGIN));
    write_stat(w, "swap_block", collect_interval(window, STAGE_SWAP_BEGIN, STAGE_SWAP_END));
    write_stat(w, "input_to_paced", collect_interval(window, STAGE_INPUT, STAGE_PACED));
    w.end_object();
    return static_cast<int>(text.length());
}

int latency_ring_dump_json(char* buf, int size, int count)
{
    if (count <= 0)
        count = kDefaultDumpCount;
    if (!buf)
        size = 0;
    const double us = micros_per_tick();
    JsonBuffer text(buf, static_cast<size_t>(std::max(size, 0)));
    JsonBufferWriter w(text);
    w.begin_array();
    bool first = true;
    uint64_t base = 0;
    for (uint64_t i = window_first(count); i < s_head; ++i) {
        const LatencyRingEntry* e = intact(i);
        if (!e)
            continue;
        // Stops early while room remains, so the array can still be closed. Frames run oldest
        // first, so a small buffer loses the newest.
        if (size - static_cast<int>(text.length()) < kDumpReserve)
            break;
        // All times in the dump count from the first dumped frame's input, which shows the spacing
        // between frames too.
        if (first)
            base = e->input;
        w.begin_object().num("f", e->frame).fixed("input", relative_us(e->input, base, us), 1)
            .fixed("paced", relative_us(e->paced, base, us), 1)
            .fixed("swap_begin", relative_us(e->swap_begin, base, us), 1)
            .fixed("swap_end", relative_us(e->swap_end, base, us), 1).end_object();
        first = false;
    }
    w.end_array();
    return static_cast<int>(text.length());
}

void latency_ring_reset_for_tests()
{
    // Zeroed slot 0 would pass for frame 0, but the loops stop at s_head, which is 0 as well.
    std::memset(s_ring, 0, sizeof s_ring);
    s_head = 0;
    std::strcpy(s_backend, "?");
    s_present_mode = 1;
}

// ---- starvation ring: inactive in this system ----

void starvation_ring_record(int, int, uint32_t, uint32_t) {}
void starvation_watchdog_heartbeat() {}
void starvation_watchdog_check() {}
void starvation_ring_dump() {}
void starvation_ring_reset() {}
void starvation_ring_pc_sample() {}
uint64_t starvation_ring_total() { return 0; }
// Returns 0 and leaves the caller's record untouched.
int starvation_ring_get(uint64_t, void*) { return 0; }
