// The vblank frame tick: all per-frame host work, run inside the GPU's vblank step.
#include "frontend/frontend.h"
#include "frontend/audio_internal.h"
#include "frontend/diagnostics_internal.h"
#include "frontend/host_internal.h"
#include "frontend/input_internal.h"
#include "frontend/present_internal.h"
#include "frontend/settings_internal.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cdrom/cdrom.h"
#include "core/core.h"
#include "core/records.h"
#include "devices/devices.h"
#include "gpu/gl/gl.h"
#include "gpu/gpu.h"
#include "platform/platform.h"

int g_low_latency_input = 1;
int g_turbo_loads_enabled = 0;
int g_turbo_load_wall_multiplier = 0;
int g_turbo_load_release_frames = 6;
int g_turbo_audio_sink_enabled = 0;
uint32_t g_fmv_skip_total_table = 0;
uint32_t g_fmv_skip_movie_id = 0;
int g_fmv_skip_end_total = 3;
int g_fmv_skip_no_xa = 0;
int g_fmv_skip_no_xa_hold = 4;
uint64_t g_turbo_loads_frames = 0;
// -1 means the environment has not been read yet.
int s_fps_telemetry_enabled = -1;
uint64_t s_fps_last_time = 0;
uint64_t s_fps_last_frame = 0;
std::string s_fps_base_title;

namespace {

constexpr int kLoadRunCap = 0xFFFFF;
// Loading must last beyond this many vblanks, so turbo starts on the fourth in a row and short
// reads do not trigger it.
constexpr int kTurboEngageRun = 3;
// While thinning is active, one vblank in 30 is presented.
constexpr int kPresentThinning = 30;
constexpr int kFmvXaHold = 4;
constexpr uint16_t kPadReleased = 0xFFFF;
constexpr uint16_t kPadStartPressed = 0xFFF7;  // active low, bit 3 = Start
constexpr int kFastForwardDefault = 4;
constexpr int kFastForwardUnlimited = -1;
constexpr int kFastForwardMin = 2;
constexpr int kFastForwardMax = 16;
constexpr int kFastForwardNoticeMs = 900;
constexpr double kNtscRate = 59.94;
constexpr size_t kTitleMax = 255;
constexpr size_t kStatusMax = 95;
constexpr int kPads = 2;

int load_run = 0;
int release_run = 0;
int turbo_was_down = 0;
int turbo_skip = 0;
int s_turbo_present_skip = 0;
int s_fmv_skip_present_skip = 0;
int s_fmv_skip_last_mdec = 0;
int s_fmv_skip_hold = 0;
// -2 marks a value not read yet, because -1 already stands for unlimited speed.
int s_fast_forward_multiplier = -2;
// -1 differs from both real states, so the first vblank records a transition.
int prev_read = -1, prev_load = -1, prev_turbo = -1;
const uint8_t* s_test_keys = nullptr;
unsigned s_test_mods = 0;

// ---- timing helpers ----

template <class F> void timed(void (*add)(uint64_t), F&& work)
{
    // Without profiling the work runs directly and the clock is not read.
    if (!runtime_perf_enabled()) {
        work();
        return;
    }
    const uint64_t start = host_clock_counter();
    work();
    add(host_clock_counter() - start);
}

// No wait while the debug server's turbo flag is set.
void pace(double period_ms)
{
    if (g_diagnostics_hooks.turbo_enabled())
        return;
    timed(runtime_perf_add_pacer, [period_ms] { frame_pacer_wait(&s_frame_pacer, period_ms); });
}

// ---- FPS read-out ----

void fps_readout_tick()
{
    if (!platform::env_switch(s_fps_telemetry_enabled, "PSX_FPS_TELEMETRY", platform::SwitchRule::NotZero))
        return;
    const uint64_t now = host_clock_counter();
    // The first call just sets the starting point and keeps the window's own title, so later
    // titles are built from that and not from an earlier read-out.
    if (s_fps_last_time == 0) {
        s_fps_last_time = now;
        s_fps_last_frame = s_frame_count;
        if (sdl_window && s_fps_base_title.empty())
            s_fps_base_title = SDL_GetWindowTitle(sdl_window);
        return;
    }
    const uint64_t f = host_clock_frequency();
    // Reports once at least a second of ticks has passed; until then the starting point stays and
    // frames accumulate.
    if (f == 0 || now - s_fps_last_time < f)
        return;
    const double seconds = static_cast<double>(now - s_fps_last_time) / static_cast<double>(f);
    // Dividing by the measured time corrects for a late report: 60 frames in 1.001 s give 59.94
    // fps, shown as 1.00x.
    const double rate = static_cast<double>(s_frame_count - s_fps_last_frame) / seconds;
    const double speed = rate / kNtscRate;
    double display = 0.0;
    // A display rate is shown only when interpolation runs under GL. The configured rate wins,
    // then the host's refresh rate; if neither is known, 0 leaves that half of the text out.
    if (g_frame_interpolation && g_gl_active)
        display = g_frame_interpolation_fps >= 1 ? g_frame_interpolation_fps : (g_host_refresh_hz > 0 ? g_host_refresh_hz : 0.0);
    if (!g_headless) {
        char title[kTitleMax + 1];
        char status[kStatusMax + 1];
        if (display > 0) {
            std::snprintf(title, sizeof title, "%s  [Game %.0f fps %.2fx | Display %.0f fps]", s_fps_base_title.c_str(),
                          rate, speed, display);
            std::snprintf(status, sizeof status, "Game %.0f FPS  %.2fx | Display %.0f FPS", rate, speed, display);
        } else {
            std::snprintf(title, sizeof title, "%s  [Game %.0f fps %.2fx]", s_fps_base_title.c_str(), rate, speed);
            std::snprintf(status, sizeof status, "Game %.0f FPS  %.2fx", rate, speed);
        }
        if (sdl_window)
            SDL_SetWindowTitle(sdl_window, title);
        host_osd_set_status(status);
    }
    std::fprintf(stderr, "[FPS] game: %.1f fps (%.2fx) | frames: %llu\n", rate, speed,
                 static_cast<unsigned long long>(s_frame_count));
    std::fflush(stderr);
    s_fps_last_time = now;
    s_fps_last_frame = s_frame_count;
}

// ---- input ----

// The debug server's forced pad for this frame: taken once per frame, so the late sample of
// the same frame applies it again without counting a second sample of a press.
struct ForcedPad {
    int word = -1;
    bool sticks_forced = false;
    uint8_t sticks[4] = {};
    // Whether the last sample forced port 1: a port without a host device is not sampled, so
    // the force's end releases it.
    bool was_forced = false;
};
ForcedPad s_forced;

void take_forced_pad()
{
    // A negative word means that no buttons are forced; the sticks are forced independently of it.
    s_forced.word = g_diagnostics_hooks.input_override();
    s_forced.sticks_forced = g_diagnostics_hooks.axis_override(s_forced.sticks) != 0;
}

void sample_input()
{
    uint16_t mash = kPadReleased;
    // The mash override replaces every other source. Returning early leaves was_forced as it is,
    // so a debug force that ends meanwhile is still released by the next ordinary sample.
    const bool has_mash = g_selfcheck_hooks.mash_override(&mash) != 0;
    if (has_mash) {
        apply_input_override_to_sio(mash);
        return;
    }
    const bool forced = s_forced.word >= 0 || s_forced.sticks_forced;
    // The release comes before the host sample, so a port with a device gets its live state
    // straight afterwards.
    if (s_forced.was_forced && !forced)
        apply_input_override_to_sio(kPadReleased);  // released, sticks centred
    s_forced.was_forced = forced;
    if (g_headless) {
        for (int slot = 0; slot < kPads; ++slot)
            sio_set_pad_state_slot(slot, kPadReleased);
    } else {
        sample_pad_into_sio();
    }
    // Forced values are written last so that they win over the host or headless state set above.
    if (s_forced.word >= 0)
        apply_input_override_to_sio(static_cast<uint16_t>(s_forced.word));
    if (s_forced.sticks_forced)
        apply_stick_override_to_sio(s_forced.sticks);
}

void input_step()
{
    // A replay supplies the frame's input itself, so the live devices are not sampled then.
    // finish_frame runs in both cases.
    if (!g_selfcheck_hooks.replay_input()) {
        take_forced_pad();
        sample_input();
    }
    g_selfcheck_hooks.finish_frame(0);
}

// ---- load detection and turbo loads ----

bool load_turbo_step(bool loading, bool resim, int* recorded)
{
    *recorded = 0;
    // Netplay and resimulated frames clear both runs, so turbo cannot carry over into normal play
    // from before them.
    if (!g_turbo_loads_enabled || psx_netplay_active() || resim) {
        load_run = release_run = 0;
        return false;
    }
    if (!loading) {
        load_run = 0;
        // Turbo outlasts the load by the release count: with 6, the next six vblanks stay turbo
        // and the seventh does not. A load too short to engage turbo has no release to run down.
        if (release_run < 1)
            return false;
        --release_run;
        return true;
    }
    bool turbo = true;
    // The counter stops just past the cap so it cannot overflow; a load that long simply stays in
    // turbo.
    if (load_run <= kLoadRunCap) {
        ++load_run;
        // Vblanks 1 to 3 of a load are normal and the fourth is turbo. A new load that begins
        // during the release of the last one is turbo at once, which bridges short gaps between
        // reads.
        turbo = load_run > kTurboEngageRun || release_run >= 1;
    }
    if (turbo)
        release_run = g_turbo_load_release_frames;
    *recorded = load_run;
    return turbo;
}

bool load_detection(bool resim)
{
    const bool loading = fntrace_is_game_started() && (cdrom_load_in_progress() || cdrom_savestate_cd_wait_active());
    int recorded = 0;
    const bool load_turbo = load_turbo_step(loading, resim, &recorded);
    // The BIOS boot turbo counts as well, independently of load detection and its settings.
    const int turbo = psx_bios_hle_boot_turbo_active() || load_turbo ? 1 : 0;
    const int read = cdrom_data_read_active() ? 1 : 0;
    const int load = loading ? 1 : 0;
    // Records changes only, so a long load adds one entry at its start and not one per vblank.
    if (read != prev_read || load != prev_load || turbo != prev_turbo) {
        load_transition_record(static_cast<uint32_t>(s_frame_count), SDL_GetTicks(), recorded, read, load, turbo);
        prev_read = read;
        prev_load = load;
        prev_turbo = turbo;
    }
    return turbo != 0;
}

// ---- automatic movie skip ----

bool movie_skip_decides(bool decoded, bool xa)
{
    // Decides whether this vblank belongs to a movie to skip. Decoding together with XA audio says
    // yes and refills the hold, which carries the decision over vblanks without a decode. From a
    // hold of 4, three such vblanks still skip while XA plays, and the fourth does not.
    if (decoded) {
        if (xa) {
            s_fmv_skip_hold = kFmvXaHold;
            return true;
        }
        // For games whose movies have no XA audio, decoding alone is enough. A configured hold of
        // 0 keeps this path from skipping.
        if (g_fmv_skip_no_xa) {
            s_fmv_skip_hold = g_fmv_skip_no_xa_hold;
            return s_fmv_skip_hold > 0;
        }
        // Decoding without XA is not treated as a movie here, and it uses up whatever hold is
        // left.
        if (s_fmv_skip_hold > 0)
            --s_fmv_skip_hold;
        return false;
    }
    if (s_fmv_skip_hold <= 0)
        return false;
    --s_fmv_skip_hold;
    return s_fmv_skip_hold != 0 && (xa || g_fmv_skip_no_xa);
}

// Ends the movie through the game's frame-total table, else presses Start on pad 1.
void movie_skip_act()
{
    if (g_fmv_skip_total_table != 0) {
        // The table is indexed by the movie's byte id, with two bytes per entry: id 5 is written
        // at table + 10.
        const uint32_t movie = psx_read_byte(g_fmv_skip_movie_id) & 0xFF;
        psx_write_half(g_fmv_skip_total_table + 2 * movie, static_cast<uint32_t>(g_fmv_skip_end_total) & 0xFFFF);
        return;
    }
    sio_set_pad_state_slot(0, kPadStartPressed);
}

bool movie_skip(bool resim)
{
    if (!g_auto_skip_fmv || psx_netplay_active() || resim)
        return false;
    const int n = mdec_get_decode_count();
    // Any change of the decode counter since the last check counts as decoding, so the counter
    // must be stored on each pass.
    const bool decoded = n != s_fmv_skip_last_mdec;
    s_fmv_skip_last_mdec = n;
    const bool act = movie_skip_decides(decoded, cdrom_xa_stream_active() != 0);
    if (act)
        movie_skip_act();
    return act;
}

// ---- fast forward ----

int fast_forward_multiplier()
{
    // Read once, then cached. The default of 4 is stored first, so unusable text falls back to it.
    if (s_fast_forward_multiplier != -2)
        return s_fast_forward_multiplier;
    s_fast_forward_multiplier = kFastForwardDefault;
    const char* v = std::getenv("PSX_FAST_FORWARD_SPEED");
    if (!v || !*v)
        return s_fast_forward_multiplier;
    if (!std::strcmp(v, "max") || !std::strcmp(v, "MAX") || !std::strcmp(v, "0")) {
        s_fast_forward_multiplier = kFastForwardUnlimited;
        return s_fast_forward_multiplier;
    }
    char* end = nullptr;
    const long m = std::strtol(v, &end, 10);
    // The whole text must be a number from 2 to 16: "8" gives 8, while "8x", "1" and "20" keep 4.
    if (end != v && *end == '\0' && m >= kFastForwardMin && m <= kFastForwardMax)
        s_fast_forward_multiplier = static_cast<int>(m);
    return s_fast_forward_multiplier;
}

bool turbo_key_held()
{
    // Keys are ignored while the window lacks input focus, and this check applies to the test
    // keyboard as well.
    if (sdl_window && !(SDL_GetWindowFlags(sdl_window) & SDL_WINDOW_INPUT_FOCUS))
        return false;
    const uint8_t* keys = s_test_keys ? s_test_keys : SDL_GetKeyboardState(nullptr);
    const unsigned mods = s_test_keys ? s_test_mods : static_cast<unsigned>(SDL_GetModState());
    return host_keymap_down(HOST_ACTION_TURBO, keys, mods) != 0;
}

// False when this vblank presents nothing; sets paced when it waited.
bool fast_forward(bool* paced)
{
    if (!turbo_key_held()) {
        turbo_skip = 0;
        turbo_was_down = 0;
        return true;
    }
    const int m = fast_forward_multiplier();
    // Unlimited speed and multipliers above 4 present one vblank in four, the others one in two.
    const int divisor = m == kFastForwardUnlimited || m > kFastForwardDefault ? 4 : 2;
    // The notice appears on the first vblank of a press and is not repeated while the key is held.
    if (!turbo_was_down) {
        char text[32];
        if (m == kFastForwardUnlimited)
            std::snprintf(text, sizeof text, "Fast forward: max");
        else
            std::snprintf(text, sizeof text, "Fast forward: %dx", m);
        host_osd_push(text, kFastForwardNoticeMs);
    }
    turbo_was_down = 1;
    if (m != kFastForwardUnlimited && g_frame_period_ms > 0) {
        // The wait applies to skipped vblanks too, which is what sets the speed: a 16 ms period at
        // 4x becomes 4 ms per vblank.
        pace(g_frame_period_ms / m);
        latency_ring_mark(1);
    }
    // With a divisor of 2, the first held vblank is skipped and the second presented. A presented
    // one is marked as paced even at unlimited speed, so that pace_step does not add a normal
    // wait.
    turbo_skip = (turbo_skip + 1) % divisor;
    if (turbo_skip != 0)
        return false;
    *paced = true;
    return true;
}

// ---- turbo period and movie-skip thinning ----

bool turbo_period_step(bool* paced)
{
    ++g_turbo_loads_frames;
    // A multiplier above 1 shortens the wait. With 0 or 1 there is no wait here, and the one
    // vblank in 30 that is presented goes on to the normal pacing.
    if (g_turbo_load_wall_multiplier > 1 && g_frame_period_ms > 0) {
        pace(g_frame_period_ms / g_turbo_load_wall_multiplier);
        latency_ring_mark(1);
        *paced = true;
    }
    s_turbo_present_skip = (s_turbo_present_skip + 1) % kPresentThinning;
    return s_turbo_present_skip == 0;
}

bool movie_present_step()
{
    // Counted separately from the turbo thinning, so neither shifts the other's rhythm.
    s_fmv_skip_present_skip = (s_fmv_skip_present_skip + 1) % kPresentThinning;
    return s_fmv_skip_present_skip == 0;
}

// ---- pacing and the late input sample ----

void pace_step(bool paced)
{
    // When the GL interpolation sets the cadence, a second wait here would slow the game down.
    const bool blending_owns = g_frame_interpolation && g_gl_active && gl_renderer_interpolation_owns_cadence();
    if (!paced && !blending_owns && g_frame_period_ms > 0)
        pace(g_frame_period_ms);
    latency_ring_mark(1);
    // With low latency on, input is sampled again after the wait, closer to the moment the game
    // reads it. Locked input must not change, so it is left alone.
    if (!g_low_latency_input || g_selfcheck_hooks.input_locked())
        return;
    SDL_GameControllerUpdate();
    // Pumping refreshes SDL's keyboard state without removing events from the queue;
    // host_events_tick still finds them on the next vblank.
    SDL_PumpEvents();
    sample_input();
    latency_ring_restamp_input();
}

void diagnostics_hooks()
{
    // Opens the measured tick that finish_tick closes, so the timed work has to run between the
    // two.
    runtime_perf_begin_tick();
    runtime_perf_diag_tick();
    fps_readout_tick();
    stack_profile_sample(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)));
    timed(runtime_perf_add_autocapture, [] { g_overlay_status_hooks.autocapture_tick(); });
    if (void (*poll)() = g_overlay_status_hooks.provider_poll())
        timed(runtime_perf_add_provider_poll, [poll] { poll(); });
}

void finish_tick(bool turbo, bool presented)
{
    runtime_perf_end_tick();
    post_load_probe_on_vblank(turbo ? 1 : 0, presented ? 1 : 0);
}

// HELD differs from THINNED in that pacing has already happened, so the caller does not set
// skip_pacing for it.
enum PresentOutcome { PRESENTED, THINNED, HELD };

// Steps 15 to 24: fast forward, turbo thinning, pacing and the present.
PresentOutcome pace_and_present(bool turbo, bool fmv_acted, bool resim)
{
    if (sdl_window)
        refresh_host_display_cadence(0, 0);
    bool paced = false;
    // The three thinning checks run in this order, and an early return also skips the mod hooks
    // and the aspect tick for that vblank.
    if (!fast_forward(&paced))
        return THINNED;
    if (turbo && !turbo_period_step(&paced))
        return THINNED;
    if (fmv_acted && !movie_present_step())
        return THINNED;
    if (!psx_netplay_active() && !resim)
        pace_step(paced);
    // Hooks run before the aspect tick and the present, so what they change is in place for this
    // frame.
    run_mod_frame_hooks();
    adaptive_display_aspect_tick();
    // The previous picture stays on screen; pacing already happened.
    if (gpu_depth24_present_hold_tick())
        return HELD;
    widescreen_engagement_tick();
    present_display_frame();
    return PRESENTED;
}

}  // namespace

void sdl_vblank_present_body(VblankResult* result)
{
    *result = {0, 0, -1};
    psx_scheduler_top_level_resume_clear();
    // Counted before the diagnostics, so the read-out and the load records see the new frame's
    // number.
    ++s_frame_count;
    diagnostics_hooks();
    if (!g_headless)
        host_events_tick();
    result->netplay_active = 0;
    input_step();
    if (!g_headless)
        update_controller_rumble();
    const bool resim = g_selfcheck_hooks.resim_active() != 0;
    latency_ring_frame_begin();
    // A resimulated frame repeats one that was already played, so the CD boost and the audio
    // update are left out.
    if (!resim)
        cdrom_savestate_boost_vblank();
    // Load detection and movie skip come before audio and the present because both use their
    // decisions.
    const bool turbo = load_detection(resim);
    const bool fmv_acted = movie_skip(resim);
    if (!resim) {
        audio_trace_note_frame(s_frame_count);
        sdl_audio_update(fmv_acted, turbo && g_turbo_audio_sink_enabled);
    }
    bool presented = false;
    if (g_headless) {
        result->skip_pacing = 1;
    } else {
        const PresentOutcome outcome = pace_and_present(turbo, fmv_acted, resim);
        presented = outcome == PRESENTED;
        if (outcome == THINNED)
            result->skip_pacing = 1;
    }
    // Reached on the headless path too, so the profiling tick opened at the start is closed each
    // time.
    finish_tick(turbo, presented);
}

void sdl_vblank_present()
{
    VblankResult result;
    sdl_vblank_present_body(&result);
    // Runs after the whole tick, so its effects cannot appear halfway through the frame's work.
    g_selfcheck_hooks.flush_load();
}

// Clears the run-time counters and cached environment values; the configuration globals keep their
// settings.
void vblank_tick_reset_for_tests()
{
    load_run = release_run = 0;
    turbo_was_down = turbo_skip = 0;
    s_turbo_present_skip = s_fmv_skip_present_skip = 0;
    s_fmv_skip_last_mdec = s_fmv_skip_hold = 0;
    s_fast_forward_multiplier = -2;
    prev_read = prev_load = prev_turbo = -1;
    s_fps_telemetry_enabled = -1;
    s_fps_last_time = s_fps_last_frame = 0;
    s_fps_base_title.clear();
    g_turbo_loads_frames = 0;
    s_frame_count = 0;
    s_test_keys = nullptr;
    s_test_mods = 0;
    s_forced = ForcedPad{};
}

void vblank_tick_set_keyboard_for_tests(const uint8_t* keys, unsigned modifiers)
{
    // The pointer is kept, not copied, so the array must outlive its use. Null returns to SDL's
    // live keyboard.
    s_test_keys = keys;
    s_test_mods = modifiers;
}
