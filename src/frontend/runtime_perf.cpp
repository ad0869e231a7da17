// Runtime performance diagnostics of the frame tick: switches, work totals and the
// benchmark window; and the post-load probe's per-vblank step.
#include "frontend/frontend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace {

constexpr uint32_t kDefaultIntervalMs = 5000;
constexpr unsigned long kIntervalMinMs = 250;
constexpr unsigned long kIntervalMaxMs = 600000;

struct RuntimePerf {
    bool initialised;
    bool enabled;
    uint32_t interval_ms;
    uint64_t frequency;
    uint64_t last_tick_end;
    uint64_t guest_work;
    uint64_t pacer;
    uint64_t autocapture;
    uint64_t provider_poll;
    bool bench_armed;
    bool bench_started;
    bool bench_done;
    uint64_t bench_start;
    uint64_t bench_end;
    RuntimePerfSnapshot bench_snapshot;
    bool have_report;
    RuntimePerfSnapshot last_report;
};

RuntimePerf g_runtime_perf{};

// A whole unsigned base-10 number (digits only).
bool parse_whole(const char* text, const char* end, unsigned long long* out)
{
    if (text == end)
        return false;
    unsigned long long v = 0;
    for (const char* p = text; p != end; ++p) {
        if (*p < '0' || *p > '9' || v > (~0ull - 9) / 10)
            return false;
        v = v * 10 + static_cast<unsigned>(*p - '0');
    }
    *out = v;
    return true;
}

void read_interval()
{
    const char* v = std::getenv("PSX_RUNTIME_PERF_DIAG_MS");
    if (!v)
        return;
    unsigned long long ms = 0;
    if (!parse_whole(v, v + std::strlen(v), &ms)) {
        std::fprintf(stderr, "corvantis: ignoring invalid PSX_RUNTIME_PERF_DIAG_MS='%s'\n", v);
        return;
    }
    g_runtime_perf.interval_ms = static_cast<uint32_t>(ms < kIntervalMinMs ? kIntervalMinMs
                                                       : ms > kIntervalMaxMs ? kIntervalMaxMs : ms);
}

void read_bench_window()
{
    const char* v = std::getenv("PSX_BENCH_WINDOW");
    if (!v)
        return;
    const char* colon = std::strchr(v, ':');
    unsigned long long start = 0, end = 0;
    if (!colon || !parse_whole(v, colon, &start) || !parse_whole(colon + 1, colon + std::strlen(colon), &end) ||
        start < 1 || end <= start) {
        std::fprintf(stderr,
                     "corvantis: ignoring invalid PSX_BENCH_WINDOW='%s' (expected start:end, start >= 1, end > start)\n",
                     v);
        return;
    }
    g_runtime_perf.bench_armed = true;
    g_runtime_perf.bench_start = start;
    g_runtime_perf.bench_end = end;
}

void initialise()
{
    RuntimePerf& p = g_runtime_perf;
    p.initialised = true;
    p.interval_ms = kDefaultIntervalMs;
    p.enabled = platform::env_rule_on(std::getenv("PSX_RUNTIME_PERF_DIAG"), platform::SwitchRule::NotZero);
    if (!p.enabled)
        return;
    p.frequency = host_clock_frequency();
    if (p.frequency == 0)
        p.frequency = 1;
    read_interval();
    read_bench_window();
    std::printf("corvantis: runtime perf diagnostics enabled: interval=%u ms", p.interval_ms);
    if (p.bench_armed)
        std::printf(", bench=%llu:%llu", static_cast<unsigned long long>(p.bench_start),
                    static_cast<unsigned long long>(p.bench_end));
    std::printf("\n");
    std::fflush(stdout);
}

double ticks_ms(uint64_t ticks) { return static_cast<double>(ticks) * 1000.0 / g_runtime_perf.frequency; }

void bench_step()
{
    RuntimePerf& p = g_runtime_perf;
    if (!p.bench_armed || p.bench_done)
        return;
    const uint64_t now = host_clock_counter();
    if (!p.bench_started && s_frame_count == p.bench_start) {
        runtime_perf_snapshot(&p.bench_snapshot, now);
        p.bench_started = true;
        return;
    }
    if (!p.bench_started || s_frame_count != p.bench_end)
        return;
    RuntimePerfSnapshot end;
    runtime_perf_snapshot(&end, now);
    const RuntimePerfSnapshot& b = p.bench_snapshot;
    std::printf("[BENCH] window=%llu:%llu frames=%llu wall_ms=%.3f guest_work_ms=%.3f pacer_ms=%.3f "
                "autocapture_main_ms=%.3f provider_poll_ms=%.3f\n",
                static_cast<unsigned long long>(p.bench_start), static_cast<unsigned long long>(p.bench_end),
                static_cast<unsigned long long>(end.frame - b.frame), ticks_ms(end.counter - b.counter),
                ticks_ms(end.guest_work_ticks - b.guest_work_ticks), ticks_ms(end.pacer_ticks - b.pacer_ticks),
                ticks_ms(end.autocapture_ticks - b.autocapture_ticks),
                ticks_ms(end.provider_poll_ticks - b.provider_poll_ticks));
    std::fflush(stdout);
    p.bench_done = true;
}

}  // namespace

bool runtime_perf_enabled() { return g_runtime_perf.initialised && g_runtime_perf.enabled; }

void runtime_perf_begin_tick()
{
    if (!g_runtime_perf.initialised)
        initialise();
    if (!g_runtime_perf.enabled)
        return;
    const uint64_t now = host_clock_counter();
    if (g_runtime_perf.last_tick_end != 0 && g_runtime_perf.last_tick_end < now)
        g_runtime_perf.guest_work += now - g_runtime_perf.last_tick_end;
    bench_step();
}

void runtime_perf_end_tick()
{
    if (runtime_perf_enabled())
        g_runtime_perf.last_tick_end = host_clock_counter();
}

void runtime_perf_add_pacer(uint64_t ticks) { g_runtime_perf.pacer += ticks; }
void runtime_perf_add_autocapture(uint64_t ticks) { g_runtime_perf.autocapture += ticks; }
void runtime_perf_add_provider_poll(uint64_t ticks) { g_runtime_perf.provider_poll += ticks; }

void runtime_perf_snapshot(RuntimePerfSnapshot* out, uint64_t now)
{
    if (!out)
        return;
    *out = {now, s_frame_count, g_runtime_perf.guest_work, g_runtime_perf.pacer, g_runtime_perf.autocapture,
            g_runtime_perf.provider_poll};
}

void runtime_perf_diag_tick()
{
    RuntimePerf& p = g_runtime_perf;
    if (!runtime_perf_enabled())
        return;
    const uint64_t now = host_clock_counter();
    if (p.have_report && now - p.last_report.counter < static_cast<uint64_t>(p.interval_ms) * p.frequency / 1000)
        return;
    RuntimePerfSnapshot snap;
    runtime_perf_snapshot(&snap, now);
    if (p.have_report) {
        const double seconds = static_cast<double>(snap.counter - p.last_report.counter) / p.frequency;
        const RuntimePerfSnapshot& b = p.last_report;
        std::printf("corvantis: runtime cadence: guest=%.2f Hz; work guest=%.1f pacer=%.1f autocapture=%.1f "
                    "provider_poll=%.1f ms/s\n",
                    static_cast<double>(snap.frame - b.frame) / seconds,
                    ticks_ms(snap.guest_work_ticks - b.guest_work_ticks) / seconds,
                    ticks_ms(snap.pacer_ticks - b.pacer_ticks) / seconds,
                    ticks_ms(snap.autocapture_ticks - b.autocapture_ticks) / seconds,
                    ticks_ms(snap.provider_poll_ticks - b.provider_poll_ticks) / seconds);
        std::fflush(stdout);
    }
    p.last_report = snap;
    p.have_report = true;
}

// The probe is armed by the state-load hook; until then every vblank is a no-op.
int post_load_probe_on_vblank(int, int) { return 0; }

void runtime_perf_reset_for_tests() { g_runtime_perf = RuntimePerf{}; }
