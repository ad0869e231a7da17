// Runtime performance diagnostics of the frame tick: switches, work totals and the
// benchmark window; and the post-load probe's per-vblank step.
#include "frontend/frontend.h"
#include "frontend/diagnostics_internal.h"
#include "frontend/present_internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/core.h"
#include "devices/devices.h"
#include "gpu/gl/gl.h"
#include "platform/platform.h"

namespace {

// Measures where host time goes between frame ticks and prints it, if an environment switch turns
// it on. runtime_perf_begin_tick sets everything up on its first call, books the time since the
// previous runtime_perf_end_tick as guest work and then advances the benchmark window. The add
// functions collect time measured elsewhere, and runtime_perf_snapshot copies the running totals
// together with other subsystems' counters. Both the benchmark line and the periodic report from
// runtime_perf_diag_tick are mostly differences between two such snapshots. All state sits in
// g_runtime_perf, with no locking.
constexpr uint32_t kDefaultIntervalMs = 5000;
constexpr unsigned long kIntervalMinMs = 250;
constexpr unsigned long kIntervalMaxMs = 600000;

struct RuntimePerf {
    // Separate from enabled, so that a disabled run reads the environment once and not on every
    // tick.
    bool initialised;
    bool enabled;
    uint32_t interval_ms;
    // Host clock ticks per second, never 0 once enabled, as it is used as a divisor.
    uint64_t frequency;
    // Clock value at the last runtime_perf_end_tick; 0 means that no tick has ended yet.
    uint64_t last_tick_end;
    // The next four are running totals in host clock ticks. They are not cleared after a report;
    // readers subtract an earlier snapshot.
    uint64_t guest_work;
    uint64_t pacer;
    uint64_t autocapture;
    uint64_t provider_poll;
    // The window moves from armed to started to done, and done is final, so at most one benchmark
    // line is printed.
    bool bench_armed;
    bool bench_started;
    bool bench_done;
    uint64_t bench_start;
    uint64_t bench_end;
    RuntimePerfSnapshot bench_snapshot;
    // False until the first diagnostic tick has stored a base to subtract from.
    bool have_report;
    RuntimePerfSnapshot last_report;
    // These counters are not part of RuntimePerfSnapshot, so their values at the last report are
    // kept separately.
    uint64_t last_spu_frames;
    uint64_t last_underruns;
    uint64_t last_overflows;
    GlUploadDiag last_gl;
};

RuntimePerf g_runtime_perf{};

// A whole unsigned base-10 number (digits only).
bool parse_whole(const char* text, const char* end, unsigned long long* out)
{
    // An empty range is refused, which makes ":100" or "100:" an invalid window.
    if (text == end)
        return false;
    unsigned long long v = 0;
    for (const char* p = text; p != end; ++p) {
        // Stopping at (max - 9) / 10 guarantees that v * 10 plus any digit still fits. Signs and
        // spaces fail the digit test.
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
    // On bad text the default interval set by initialise stays in force.
    if (!parse_whole(v, v + std::strlen(v), &ms)) {
        std::fprintf(stderr, "corvantis: ignoring invalid PSX_RUNTIME_PERF_DIAG_MS='%s'\n", v);
        return;
    }
    // The clamp is done in 64 bits before narrowing, so a huge value becomes 600000 and does not
    // wrap to a small one; 100 becomes 250.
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
    // The left number ends at the first colon, so a second colon lands in the right part and fails
    // as a non-digit. "600:1200" gives start 600 and end 1200.
    if (!colon || !parse_whole(v, colon, &start) || !parse_whole(colon + 1, colon + std::strlen(colon), &end) ||
        start < 1 || end <= start) {
        std::fprintf(stderr,
                     "corvantis: ignoring invalid PSX_BENCH_WINDOW='%s' (expected start:end, start >= 1, end > start)\n",
                     v);
        return;
    }
    // Nothing is stored until both numbers have passed, so a bad window leaves the benchmark
    // unarmed.
    g_runtime_perf.bench_armed = true;
    g_runtime_perf.bench_start = start;
    g_runtime_perf.bench_end = end;
}

void initialise()
{
    RuntimePerf& p = g_runtime_perf;
    p.initialised = true;
    p.interval_ms = kDefaultIntervalMs;
    // The interval and window variables are read only if this switch is on.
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
    // The start and end are matched by equality, so the window opens or closes only if a tick sees
    // exactly that frame number. For 600:1200 the line covers 600 frames.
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
    // Values are end minus start, except capture_last_dispatch_delta, which is printed as the
    // closing snapshot holds it.
    std::printf("[BENCH] window=%llu:%llu frames=%llu wall_ms=%.3f guest_work_ms=%.3f pacer_ms=%.3f "
                "autocapture_main_ms=%.3f provider_poll_ms=%.3f dirty_insns=+%llu dirty_dispatches=+%llu "
                "overlay_native=+%llu overlay_interp=+%llu overlay_loads=+%u overlay_invalidations=+%u "
                "overlay_unregistered=+%u overlay_stale=+%llu overlay_revalidations=+%u capture_triggers=+%u "
                "capture_overlays=+%d capture_last_dispatch_delta=%llu\n",
                static_cast<unsigned long long>(p.bench_start), static_cast<unsigned long long>(p.bench_end),
                static_cast<unsigned long long>(end.frame - b.frame), ticks_ms(end.counter - b.counter),
                ticks_ms(end.guest_work_ticks - b.guest_work_ticks), ticks_ms(end.pacer_ticks - b.pacer_ticks),
                ticks_ms(end.autocapture_ticks - b.autocapture_ticks),
                ticks_ms(end.provider_poll_ticks - b.provider_poll_ticks),
                static_cast<unsigned long long>(end.dirty_insns - b.dirty_insns),
                static_cast<unsigned long long>(end.dirty_dispatches - b.dirty_dispatches),
                static_cast<unsigned long long>(end.overlay_native - b.overlay_native),
                static_cast<unsigned long long>(end.overlay_interpreted - b.overlay_interpreted),
                end.overlay_loads - b.overlay_loads, end.overlay_invalidations - b.overlay_invalidations,
                end.overlay_unregistered - b.overlay_unregistered,
                static_cast<unsigned long long>(end.overlay_stale - b.overlay_stale),
                end.overlay_revalidations - b.overlay_revalidations, end.capture_triggers - b.capture_triggers,
                static_cast<int>(end.captured_overlays - b.captured_overlays),
                static_cast<unsigned long long>(end.capture_dispatch_delta));
    std::fflush(stdout);
    p.bench_done = true;
}

}  // namespace

// False until the first runtime_perf_begin_tick, since only that call runs initialise.
bool runtime_perf_enabled() { return g_runtime_perf.initialised && g_runtime_perf.enabled; }

void runtime_perf_begin_tick()
{
    if (!g_runtime_perf.initialised)
        initialise();
    if (!g_runtime_perf.enabled)
        return;
    const uint64_t now = host_clock_counter();
    // Skips the first tick, which has no earlier end, and a clock that did not advance, where the
    // unsigned subtraction would wrap or add nothing.
    if (g_runtime_perf.last_tick_end != 0 && g_runtime_perf.last_tick_end < now)
        g_runtime_perf.guest_work += now - g_runtime_perf.last_tick_end;
    // Comes after the addition above so that a benchmark snapshot includes the guest work that has
    // just finished.
    bench_step();
}

void runtime_perf_end_tick()
{
    // Whatever runs between begin and end is left out of guest work, so the two calls should
    // bracket the whole frame tick.
    if (runtime_perf_enabled())
        g_runtime_perf.last_tick_end = host_clock_counter();
}

// The add functions do not check the switch; they expect ticks of the same clock as
// host_clock_counter, because ticks_ms converts them with its frequency.
void runtime_perf_add_pacer(uint64_t ticks) { g_runtime_perf.pacer += ticks; }
void runtime_perf_add_autocapture(uint64_t ticks) { g_runtime_perf.autocapture += ticks; }
void runtime_perf_add_provider_poll(uint64_t ticks) { g_runtime_perf.provider_poll += ticks; }

// Works whether or not diagnostics are enabled. The caller passes the time so that it matches the
// moment its own decision was based on.
void runtime_perf_snapshot(RuntimePerfSnapshot* out, uint64_t now)
{
    if (!out)
        return;
    *out = RuntimePerfSnapshot{};
    out->counter = now;
    out->frame = s_frame_count;
    out->guest_work_ticks = g_runtime_perf.guest_work;
    out->pacer_ticks = g_runtime_perf.pacer;
    out->autocapture_ticks = g_runtime_perf.autocapture;
    out->provider_poll_ticks = g_runtime_perf.provider_poll;
    out->dirty_insns = g_dirty_ram_insns_run;
    out->dirty_dispatches = g_dirty_window_dispatches;
    // The null arguments stand for counters the snapshot has no use for.
    g_overlay_status_hooks.get_counters(&out->overlay_loads, &out->overlay_invalidations, &out->overlay_unregistered,
                                &out->overlay_native, &out->overlay_interpreted, &out->overlay_stale, nullptr,
                                nullptr, nullptr, nullptr, &out->overlay_revalidations);
    g_overlay_status_hooks.take_hot_native(&out->hot_native_address, &out->hot_native_calls);
    g_overlay_status_hooks.get_shadow_summary(&out->shadow_runs, &out->shadow_divergences, &out->first_divergent);
    g_overlay_status_hooks.autocapture_get_status(nullptr, &out->capture_triggers, &out->capture_dispatch_delta);
    out->captured_overlays = g_overlay_status_hooks.capture_count();
}

namespace {

// Counters of other subsystems read at each report besides the snapshot.
struct ReportInputs {
    uint64_t spu_frames;
    double fill_ms;
    uint64_t underruns;
    uint64_t overflows;
    double correction;
    GlUploadDiag gl;
    uint64_t load_total_us, load_max_us, load_last_us;
};

ReportInputs read_report_inputs()
{
    // Zeroed first, because a default load-timing hook leaves its outputs untouched.
    ReportInputs in{};
    AudioTraceStats trace{};
    audio_trace_get_stats(&trace);
    in.spu_frames = trace.taps[AUDIO_TAP_SPU_OUT].total;
    psx_audio_out_stats(&in.fill_ms, nullptr, &in.underruns, &in.overflows, &in.correction, nullptr, nullptr);
    gl_renderer_runtime_diag(&in.gl);
    g_overlay_status_hooks.get_load_timing(&in.load_total_us, &in.load_max_us, &in.load_last_us);
    return in;
}

void print_report(const RuntimePerfSnapshot& s, const ReportInputs& in)
{
    const RuntimePerf& p = g_runtime_perf;
    const RuntimePerfSnapshot& b = p.last_report;
    // Seconds since the last report, the divisor for all rates below: 300 frames in 5 s print as
    // 60.00 Hz.
    const double sec = static_cast<double>(s.counter - b.counter) / p.frequency;
    auto rate = [sec](uint64_t d) { return static_cast<double>(d) / sec; };
    // Time spent per second of real time: 2500 ms of work over 5 s gives 500 ms/s, half of one
    // thread.
    auto ms_per_s = [sec](uint64_t ticks) { return ticks_ms(ticks) / sec; };
    auto ull = [](uint64_t v) { return static_cast<unsigned long long>(v); };
    // Not every figure is a difference: the audio fill and correction, the hot native calls, the
    // load times and the last dispatch delta are printed as read. Load times arrive in
    // microseconds and are divided by 1000 to give milliseconds.
    std::printf(
        "corvantis: runtime cadence: guest=%.2f Hz, spu=%.1f Hz, audio_fill=%.1f ms, underruns=+%llu, "
        "overflows=+%llu, corr=%+.5f; GL upload=%.1f calls/s %.1f rect/s %.2f Mpix/s, cpu=%.1f tex=%.1f "
        "draw=%.1f ms/s; work guest=%.1f pacer=%.1f autocapture=%.1f provider_poll=%.1f ms/s, dirty=%.0f insn/s "
        "%.0f dispatch/s; overlay native=+%llu interp=+%llu hot_native=0x%08X/+%llu shadow=+%llu div=+%llu "
        "first_div=0x%08X loads=+%u revalidations=+%u load_wall=%.1f ms max=%.1f last=%.1f ms; capture "
        "triggers=+%u overlays=+%d last_dispatch_delta=%llu\n",
        rate(s.frame - b.frame), rate(in.spu_frames - p.last_spu_frames), in.fill_ms,
        ull(in.underruns - p.last_underruns), ull(in.overflows - p.last_overflows), in.correction,
        rate(in.gl.flush_calls - p.last_gl.flush_calls), rate(in.gl.rects - p.last_gl.rects),
        rate(in.gl.pixels - p.last_gl.pixels) / 1e6, ms_per_s(in.gl.conv_ticks - p.last_gl.conv_ticks),
        ms_per_s(in.gl.upload_ticks - p.last_gl.upload_ticks), ms_per_s(in.gl.total_ticks - p.last_gl.total_ticks),
        ms_per_s(s.guest_work_ticks - b.guest_work_ticks), ms_per_s(s.pacer_ticks - b.pacer_ticks),
        ms_per_s(s.autocapture_ticks - b.autocapture_ticks), ms_per_s(s.provider_poll_ticks - b.provider_poll_ticks),
        rate(s.dirty_insns - b.dirty_insns), rate(s.dirty_dispatches - b.dirty_dispatches),
        ull(s.overlay_native - b.overlay_native), ull(s.overlay_interpreted - b.overlay_interpreted),
        s.hot_native_address, ull(s.hot_native_calls), ull(s.shadow_runs - b.shadow_runs),
        ull(s.shadow_divergences - b.shadow_divergences), s.first_divergent, s.overlay_loads - b.overlay_loads,
        s.overlay_revalidations - b.overlay_revalidations, static_cast<double>(in.load_total_us) / 1000.0,
        static_cast<double>(in.load_max_us) / 1000.0, static_cast<double>(in.load_last_us) / 1000.0,
        s.capture_triggers - b.capture_triggers, static_cast<int>(s.captured_overlays - b.captured_overlays),
        ull(s.capture_dispatch_delta));
    std::fflush(stdout);
}

}  // namespace

void runtime_perf_diag_tick()
{
    RuntimePerf& p = g_runtime_perf;
    if (!runtime_perf_enabled())
        return;
    const uint64_t now = host_clock_counter();
    // Widened to 64 bits before multiplying: 5000 ms at a 10 MHz clock is 50,000,000 ticks, but
    // the intermediate product is 50,000,000,000.
    if (p.have_report && now - p.last_report.counter < static_cast<uint64_t>(p.interval_ms) * p.frequency / 1000)
        return;
    RuntimePerfSnapshot snap;
    runtime_perf_snapshot(&snap, now);
    const ReportInputs in = read_report_inputs();
    // The first pass only records a base, because totals since start-up would give meaningless
    // rates.
    if (p.have_report)
        print_report(snap, in);
    // The whole base is replaced together, so that the next report's differences all cover the
    // same span.
    p.last_report = snap;
    p.have_report = true;
    p.last_spu_frames = in.spu_frames;
    p.last_underruns = in.underruns;
    p.last_overflows = in.overflows;
    p.last_gl = in.gl;
}

// Also clears initialised, so the next begin tick reads the environment again.
void runtime_perf_reset_for_tests() { g_runtime_perf = RuntimePerf{}; }
