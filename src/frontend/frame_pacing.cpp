// Present cadence (driver vsync or the deadline pacer), the panel probe and the host sleeps.
#include "frontend/frontend.h"
#include "frontend/present_internal.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>

#include "gpu/gl/gl.h"
#include "platform/platform.h"

// Decides whether the driver's vsync or a deadline timer sets the pace of presents, and does the
// waiting for the timer. Probing the display updates the shared refresh rate and frame period, and
// apply_present_cadence then hands the resulting swap interval to the active renderer. The pacer
// advances a deadline held in the caller's FramePacer, one period per frame. Clock and display
// probe are reached through replaceable pointers, so tests can drive both.
double g_guest_frame_period_ms = 1000.0 / 59.94;
double g_frame_period_ms = 1000.0 / 59.94;
double g_host_refresh_hz = 0.0;
// -2 is neither a display index nor the -1 for no display, so the first probe counts as a display
// change.
int g_host_refresh_display_idx = -2;
uint64_t g_host_refresh_last_probe_ms = 0;
int g_video_vsync = 1;
int g_present_vsync_disabled = 0;
int g_frame_interpolation = 0;
int g_netplay_vsync_forced_off = 0;
FramePacer s_frame_pacer{};

namespace {

// The panel counts as the guest's rate within 2 %.
constexpr double kCadenceTolerance = 0.02;
// A refresh change smaller than this is no change.
constexpr double kRefreshEpsilonHz = 0.05;
// The check uses <=, so the next probe on the same display is due after 1,000 ms.
constexpr uint64_t kProbeIntervalMs = 999;
// More than this many periods late resynchronises the pacer instead of catching up.
constexpr uint64_t kResyncPeriods = 12;
constexpr uint32_t kMaxSleepMs = 1000000;
constexpr uint64_t kMillisPerSecond = 1000;

uint64_t platform_counter() { return platform::perf_counter(); }
uint64_t platform_frequency() { return platform::perf_frequency(); }
void platform_sleep(uint32_t ms) { platform::sleep_ms(ms); }

HostClock s_clock{platform_counter, platform_frequency, platform_sleep};

// The panel of the window's display: false when the window has no display or no readable mode.
bool sdl_display_refresh(int* display, double* hz)
{
    *display = sdl_window ? SDL_GetWindowDisplayIndex(sdl_window) : -1;
    *hz = 0.0;
    if (*display < 0)
        return false;
    SDL_DisplayMode mode;
    // SDL reports a refresh rate of 0 when it is unspecified, which counts as unreadable.
    if (SDL_GetCurrentDisplayMode(*display, &mode) != 0 || mode.refresh_rate <= 0)
        return false;
    *hz = mode.refresh_rate;
    return true;
}

bool (*s_display_probe)(int*, double*) = sdl_display_refresh;
uint64_t (*s_probe_ticks)() = SDL_GetTicks64;

double guest_rate()
{
    return g_guest_frame_period_ms > 0.0 ? 1000.0 / g_guest_frame_period_ms : 0.0;
}

bool panel_matches_guest(double hz)
{
    const double g = guest_rate();
    // For a 59.94 Hz guest the margin is about 1.2 Hz: a 60 Hz panel matches, a 75 Hz one does
    // not.
    return g_guest_frame_period_ms > 0.0 && std::fabs(hz - g) <= kCadenceTolerance * g;
}

void note_unknown_refresh(int display)
{
    g_host_refresh_display_idx = display;
    g_host_refresh_hz = 0.0;
    g_frame_period_ms = g_guest_frame_period_ms;
    std::printf("corvantis: host refresh unknown; keeping %.2f Hz pacing\n", guest_rate());
    std::fflush(stdout);
    // Has to come last, because the swap interval is derived from the values set above.
    apply_present_cadence();
}

void note_refresh(int display, double hz)
{
    g_host_refresh_display_idx = display;
    g_host_refresh_hz = hz;
    g_frame_period_ms = g_guest_frame_period_ms;
    if (panel_matches_guest(hz)) {
        // The timer takes the panel's own period, 16.6667 ms at 60 Hz instead of 16.6834 ms, so
        // the two do not drift apart.
        g_frame_period_ms = 1000.0 / hz;
        std::printf("corvantis: sync-to-host-refresh: pacing to %.1f Hz panel (%.4f ms/frame)\n", hz, 1000.0 / hz);
    } else {
        std::printf("corvantis: host panel %.1f Hz does not match guest cadence; keeping %.2f Hz pacing\n", hz,
                    guest_rate());
    }
    std::fflush(stdout);
    apply_present_cadence();
}

} // namespace

int present_vsync_owns_cadence()
{
    if (g_video_vsync == 0 || g_frame_period_ms <= 0.0 || g_present_vsync_disabled || g_frame_interpolation ||
        g_netplay_vsync_forced_off || psx_netplay_active())
        return 0;
    if (g_host_refresh_hz <= 0.0)
        return 0;
    return panel_matches_guest(g_host_refresh_hz) ? 1 : 0;
}

int psx_present_vsync_owns_cadence() { return present_vsync_owns_cadence(); }

// Interval 0 leaves the timing to the deadline pacer.
int present_effective_swap_interval() { return present_vsync_owns_cadence() ? g_video_vsync : 0; }

void apply_present_cadence()
{
    const int interval = present_effective_swap_interval();
    if (g_gl_active)
        gl_renderer_set_swap_interval(interval);
    else if (sdl_renderer)
        SDL_RenderSetVSync(sdl_renderer, interval != 0);
    latency_ring_set_present_mode(interval);
}

void refresh_host_display_cadence(int force, int immediate)
{
    // Without a window the SDL probe has nothing to ask; a replaced probe still runs.
    if (!sdl_window && s_display_probe == sdl_display_refresh)
        return;
    const uint64_t now = s_probe_ticks();
    int display = -1;
    double hz = 0.0;
    const bool readable = s_display_probe(&display, &hz);
    bool forced = (force & 1) != 0;
    // An immediate call skips the throttle and leaves the time of the last probe unchanged.
    if (!immediate) {
        if (display == g_host_refresh_display_idx) {
            if (g_host_refresh_last_probe_ms != 0 && now - g_host_refresh_last_probe_ms <= kProbeIntervalMs)
                return;
        } else {
            // A window moved to another display is handled at once, without waiting for the
            // interval.
            forced = true;
        }
        // 0 stands for no probe yet, so a probe at tick 0 is stored as 1.
        g_host_refresh_last_probe_ms = now != 0 ? now : 1;
    }
    const bool display_changed = display != g_host_refresh_display_idx;
    if (!readable) {
        // A rate that was already unknown is not announced and applied again.
        if (!forced && !display_changed && std::fabs(g_host_refresh_hz) <= kRefreshEpsilonHz)
            return;
        note_unknown_refresh(display);
        return;
    }
    // Small jitter is ignored: 60.00 to 60.04 Hz changes nothing, 59.94 to 60.00 Hz does.
    if (!forced && !display_changed && std::fabs(hz - g_host_refresh_hz) <= kRefreshEpsilonHz)
        return;
    note_refresh(display, hz);
}

unsigned frame_pacing_sleep_ms(uint64_t now, uint64_t deadline, uint64_t frequency, uint64_t period_ticks)
{
    if (now >= deadline || frequency == 0)
        return 0;
    const uint64_t left = deadline - now < period_ticks ? deadline - now : period_ticks;
    const uint64_t m = left * kMillisPerSecond / frequency;
    // One millisecond is held back because a host sleep can overrun: 5,500 ticks left at 1,000,000
    // per second give m = 5 and a sleep of 4 ms.
    return m > 1 ? static_cast<unsigned>(m - 1) : 0;
}

void frame_pacer_wait(FramePacer* pacer, double period_ms)
{
    const uint64_t f = s_clock.frequency();
    const uint64_t period = static_cast<uint64_t>(period_ms / 1000.0 * static_cast<double>(f));
    uint64_t now = s_clock.counter();
    const uint64_t deadline = pacer->deadline;
    // A deadline of 0 means the pacer has not started. That case, or being 12 periods late, sets a
    // new deadline from now and drops the missed frames.
    if (deadline == 0 || now >= deadline + kResyncPeriods * period) {
        pacer->deadline = now + period;
        return;
    }
    if (now >= deadline) {
        // When slightly late, the next deadline counts from the old one, not from now, so the
        // following frames catch up.
        pacer->deadline = deadline + period;
        return;
    }
    // A frequency of 0 would divide by zero below, so the loop then only spins.
    bool sleeping = f != 0;
    for (;;) {
        now = s_clock.counter();
        // Two readings in a row must reach the deadline, so one stray counter value does not end
        // the wait early.
        if (now >= deadline && s_clock.counter() >= deadline)
            break;
        if (!sleeping)
            continue;
        // Capped at one period, so a deadline far ahead is slept towards in short steps with the
        // clock read again between them.
        const uint64_t left = deadline - now < period ? deadline - now : period;
        const uint64_t m = left * kMillisPerSecond / f;
        if (m >= 2)
            s_clock.sleep_ms(static_cast<uint32_t>(m - 1));
        else
            sleeping = false;  // spin out the last millisecond or two
    }
    pacer->deadline = deadline + period;
}

uint64_t psx_host_mono_ms()
{
    const uint64_t f = s_clock.frequency();
    if (f == 0)
        return platform::tick_ms();
    const uint64_t c = s_clock.counter();
    // Split to keep counter * 1000 from overflowing.
    return c / f * kMillisPerSecond + c % f * kMillisPerSecond / f;
}

void psx_host_sleep_ms(uint32_t ms)
{
    if (ms == 0)
        return;
    s_clock.sleep_ms(ms > kMaxSleepMs ? kMaxSleepMs : ms);
}

void psx_host_sleep_micros(uint32_t us)
{
    if (us == 0)
        return;
    platform::sleep_us(us);
}

uint64_t host_clock_counter() { return s_clock.counter(); }
uint64_t host_clock_frequency() { return s_clock.frequency(); }

void frame_pacing_set_clock_for_tests(const HostClock* clock)
{
    s_clock = clock ? *clock : HostClock{platform_counter, platform_frequency, platform_sleep};
}

// Each null argument restores its own default separately.
void frame_pacing_set_display_probe_for_tests(bool (*probe)(int* display, double* hz), uint64_t (*ticks)())
{
    s_display_probe = probe ? probe : sdl_display_refresh;
    s_probe_ticks = ticks ? ticks : SDL_GetTicks64;
}
