// Monotonic clocks and sleeps.
#include "platform/platform.h"

#include <cerrno>
#include <ctime>

namespace platform {
namespace {

constexpr uint64_t kNanosPerSecond = 1000000000ull;
constexpr uint64_t kNanosPerMilli = 1000000ull;
constexpr uint64_t kNanosPerMicro = 1000ull;
// Longest single sleep (about 12 days); keeps the deadline arithmetic in range.
constexpr uint64_t kMaxSleepUs = 1ull << 40;

uint64_t monotonic_ns()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * kNanosPerSecond + static_cast<uint64_t>(ts.tv_nsec);
}

timespec to_timespec(uint64_t ns)
{
    timespec ts;
    ts.tv_sec = static_cast<time_t>(ns / kNanosPerSecond);
    ts.tv_nsec = static_cast<long>(ns % kNanosPerSecond);
    return ts;
}

// Sleeps to an absolute monotonic time; signals do not cut the sleep short.
void sleep_to_ns(uint64_t deadline_ns)
{
    timespec ts = to_timespec(deadline_ns);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

}  // namespace

// The counter counts nanoseconds.
uint64_t perf_counter() { return monotonic_ns(); }

uint64_t perf_frequency() { return kNanosPerSecond; }

uint64_t tick_ms() { return monotonic_ns() / kNanosPerMilli; }

void sleep_ms(uint32_t ms)
{
    if (ms == 0) return;
    sleep_to_ns(monotonic_ns() + static_cast<uint64_t>(ms) * kNanosPerMilli);
}

void sleep_us(uint64_t us)
{
    if (us == 0) return;
    if (us > kMaxSleepUs) us = kMaxSleepUs;
    sleep_to_ns(monotonic_ns() + us * kNanosPerMicro);
}

void sleep_until(uint64_t deadline)
{
    if (deadline <= monotonic_ns()) return;
    sleep_to_ns(deadline);
}

}  // namespace platform
