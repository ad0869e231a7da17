// The runtime settings interface: validated setters for mods, the debug server and start-up.
#include "frontend/frontend.h"
#include "frontend/present_internal.h"
#include "frontend/settings_internal.h"

#include <cstdio>

#include "gpu/gl/gl.h"

// Holds settings as globals and offers setters that check a request before storing it. Most mod
// setters return 1 on success and 0 on refusal, and a refusal prints to stderr and leaves the
// earlier values in place. They mainly store values for other code to read, whereas the scanline
// and native-wide setters also call on to apply the change. A later call overwrites an earlier
// one, and some setters change related settings too, so the order of calls matters. Frame hooks
// are kept in a list and run on request.
int g_mod_load_wall_multiplier = -1;
int g_mod_load_release_frames = -1;
// The divisor setter never stores -1 here, so that value still means no disc speed was chosen; the
// instant rate uses -1 for divided mode too.
int g_mod_disc_speed_divisor = -1;
int g_mod_disc_instant_rate = -1;
int g_mod_geometry_correction = -1;
int g_mod_texture_correction = -1;
int g_mod_pgxp_cpu_mode = -1;
int g_mod_controller_mode_override[2] = {0, 0};
std::string g_bezel_path;
int g_video_renderer = RENDERER_OPENGL;
int g_frame_interpolation_fps = 0;
int g_frame_interpolation_blend = 0;
int g_auto_skip_fmv = 0;
int g_video_scanlines = 0;
float g_video_scanline_strength = 0.5f;
const char* g_game_description_path = nullptr;

namespace {

constexpr unsigned kAspectMax = 99;
constexpr unsigned kRateMin = 60;
constexpr unsigned kRateMax = 1000;
constexpr unsigned kVsyncRate = 60;
constexpr unsigned kLoadMultiplierMax = 1024;
constexpr unsigned kReleaseFramesMax = 60;
constexpr unsigned kDiscDivisorMax = 1024;
constexpr unsigned kInstantBudgetMax = 256;
constexpr unsigned kPlayers = 2;

const char* const kBlendNames[] = {"linear crossfade", "motion-adaptive clarity"};

std::vector<void (*)()>& frame_hooks()
{
    // Created on first use, so a hook can be registered from another file's static initialiser
    // whatever the initialisation order.
    static std::vector<void (*)()> hooks;
    return hooks;
}

// Between 4:3 and 32:9 inclusive, each term 1..99.
bool aspect_valid(unsigned num, unsigned den)
{
    // The limits rule out a zero term and keep the products below small enough not to overflow.
    if (num < 1 || num > kAspectMax || den < 1 || den > kAspectMax)
        return false;
    // Cross-multiplied to avoid rounding: 16:9 passes with 48 >= 36 and 512 >= 144, while 5:4
    // fails with 15 < 16.
    return num * 3 >= den * 4 && den * 32 >= num * 9;
}

// Zero is a special request whose meaning depends on the setter: uncapped pacing for VBlank, the
// display's own rate for interpolation.
bool rate_valid(unsigned rate) { return rate == 0 || (rate >= kRateMin && rate <= kRateMax); }

bool pad_mode_valid(unsigned mode) { return mode == PSX_PAD_ANALOG || mode == PSX_PAD_DIGITAL; }

void say(const char* text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}

}  // namespace

int psx_mod_set_fixed_display_aspect(unsigned num, unsigned den)
{
    if (!aspect_valid(num, den)) {
        std::fprintf(stderr, "corvantis: mod rejected invalid display aspect %u:%u\n", num, den);
        return 0;
    }
    g_video_aspect_num = static_cast<int>(num);
    g_video_aspect_den = static_cast<int>(den);
    // Without this, an adaptive view chosen earlier would stay switched on beside the fixed
    // aspect.
    g_ws_adaptive_view = 0;
    std::printf("corvantis: mod selected fixed display aspect %u:%u\n", num, den);
    std::fflush(stdout);
    return 1;
}

int psx_mod_set_adaptive_display_aspect(unsigned max_num, unsigned max_den)
{
    if (!aspect_valid(max_num, max_den)) {
        std::fprintf(stderr, "corvantis: mod rejected invalid adaptive display aspect %u:%u\n", max_num, max_den);
        return 0;
    }
    // Only the upper limit is stored; the current aspect is left alone and serves as the initial
    // one.
    g_ws_adaptive_max_num = static_cast<int>(max_num);
    g_ws_adaptive_max_den = static_cast<int>(max_den);
    g_ws_adaptive_view = 1;
    std::printf("corvantis: mod selected adaptive display aspect (initial %d:%d, range 4:3 through %u:%u)\n",
                g_video_aspect_num, g_video_aspect_den, max_num, max_den);
    std::fflush(stdout);
    return 1;
}

int psx_mod_set_native_vblank_rate(unsigned rate)
{
    if (!rate_valid(rate)) {
        std::fprintf(stderr, "corvantis: mod rejected invalid native VBlank rate %u FPS\n", rate);
        return 0;
    }
    if (rate == 0) {
        // Both periods are set together so that guest and host pacing agree; 0.0 stands for no
        // cap.
        g_guest_frame_period_ms = g_frame_period_ms = 0.0;
        g_video_vsync = 0;
        say("corvantis: mod selected uncapped native guest VBlank pacing\n");
        return 1;
    }
    g_guest_frame_period_ms = g_frame_period_ms = 1000.0 / rate;
    // At 60 the user's vsync choice is kept; at any other rate it is turned off. A rate of 144
    // gives a period of 6.9444 ms.
    if (rate != kVsyncRate)
        g_video_vsync = 0;
    std::printf("corvantis: mod selected native guest VBlank pacing at %u FPS (%.4f ms/frame)\n", rate,
                1000.0 / rate);
    std::fflush(stdout);
    return 1;
}

int psx_mod_set_frame_interpolation(unsigned presents_per_second)
{
    if (!rate_valid(presents_per_second)) {
        std::fprintf(stderr, "corvantis: mod rejected invalid interpolated frame rate %u FPS\n",
                     presents_per_second);
        return 0;
    }
    // Selecting interpolation also selects the OpenGL renderer and turns vsync off. A rate of 0
    // still enables it, so this function cannot switch it off.
    g_video_renderer = RENDERER_OPENGL;
    g_video_vsync = 0;
    g_frame_interpolation = 1;
    g_frame_interpolation_fps = static_cast<int>(presents_per_second);
    if (presents_per_second == 0)
        say("corvantis: mod selected display-refresh presentation-only temporal blending; guest timing remains "
            "stock (no motion vectors)\n");
    else {
        std::printf("corvantis: mod selected presentation-only temporal blending at %u presents/s; guest timing "
                    "remains stock (no motion vectors)\n",
                    presents_per_second);
        std::fflush(stdout);
    }
    return 1;
}

int psx_mod_set_frame_interpolation_blend(unsigned mode)
{
    // The limit also protects the index into kBlendNames, so a new mode needs both a name and a
    // higher limit.
    if (mode > 1) {
        std::fprintf(stderr, "corvantis: mod rejected invalid frame-interpolation blend %u\n", mode);
        return 0;
    }
    g_frame_interpolation_blend = static_cast<int>(mode);
    std::printf("corvantis: frame-interpolation blend = %s\n", kBlendNames[mode]);
    std::fflush(stdout);
    return 1;
}

int psx_mod_set_auto_skip_fmv(int on)
{
    // The cast turns negatives into large values, so one comparison refuses everything but 0 and
    // 1.
    if (static_cast<unsigned>(on) > 1) {
        std::fprintf(stderr, "corvantis: mod rejected invalid auto-skip-FMV value %d\n", on);
        return 0;
    }
    g_auto_skip_fmv = on;
    std::printf("corvantis: mod %s automatic FMV skipping\n", on ? "enabled" : "disabled");
    std::fflush(stdout);
    return 1;
}

int psx_mod_set_bezel_artwork(const char* path)
{
    if (!path || !*path) {
        std::fprintf(stderr, "corvantis: mod rejected empty bezel artwork path\n");
        return 0;
    }
    // The text is copied, so the caller may release its string afterwards. The file is not opened
    // here, so a wrong path is still accepted.
    g_bezel_path = path;
    g_video_renderer = RENDERER_OPENGL;
    std::printf("corvantis: mod selected bezel artwork %s\n", path);
    std::fflush(stdout);
    return 1;
}

int psx_mod_set_load_acceleration(unsigned multiplier, unsigned release_frames)
{
    // Both values are checked before either is stored, so a refusal never leaves half a setting.
    // Zero is accepted for each.
    if (multiplier > kLoadMultiplierMax || release_frames > kReleaseFramesMax) {
        std::fprintf(stderr, "corvantis: mod rejected load acceleration (multiplier %u, release frames %u)\n",
                     multiplier, release_frames);
        return 0;
    }
    g_mod_load_wall_multiplier = static_cast<int>(multiplier);
    g_mod_load_release_frames = static_cast<int>(release_frames);
    return 1;
}

int psx_mod_set_disc_speed(unsigned divisor, unsigned instant_budget)
{
    // A divisor from 1 to 1024 selects divided speed and ignores the budget; a divisor of 0 needs
    // a budget from 1 to 256. So (4, 999) stores 4 and -1, (0, 32) stores 0 and 32, and (0, 0) is
    // refused.
    const bool divided = divisor >= 1 && divisor <= kDiscDivisorMax;
    const bool instant = divisor == 0 && instant_budget >= 1 && instant_budget <= kInstantBudgetMax;
    if (!divided && !instant) {
        std::fprintf(stderr, "corvantis: mod rejected disc speed (divisor %u, instant budget %u)\n", divisor,
                     instant_budget);
        return 0;
    }
    g_mod_disc_speed_divisor = static_cast<int>(divisor);
    g_mod_disc_instant_rate = divided ? -1 : static_cast<int>(instant_budget);
    return 1;
}

int psx_mod_set_controller_mode_override(unsigned player, unsigned mode)
{
    // Players are numbered from 0, and this check keeps the index inside the two-element array.
    if (player >= kPlayers || !pad_mode_valid(mode)) {
        std::fprintf(stderr, "corvantis: mod rejected controller-mode override (player %u, mode %u)\n", player,
                     mode);
        return 0;
    }
    g_mod_controller_mode_override[player] = static_cast<int>(mode);
    return 1;
}

int psx_mod_set_controller_presentation_policy(unsigned player, ControllerPolicyCallback policy,
                                               unsigned initial_mode, int flag)
{
    if (player >= kPlayers || !policy || !pad_mode_valid(initial_mode)) {
        std::fprintf(stderr, "corvantis: mod rejected controller-presentation policy (player %u, initial mode %u)\n",
                     player, initial_mode);
        return 0;
    }
    // The policy is only stored here, not called, and any nonzero flag becomes 1.
    g_mod_controller_policy[player] = {policy, static_cast<int>(initial_mode), flag != 0 ? 1 : 0};
    return 1;
}

void mod_register_frame_hook(void (*hook)())
{
    // Null is ignored, but duplicates are not filtered: a hook registered twice runs twice per
    // pass.
    if (hook)
        frame_hooks().push_back(hook);
}

void run_mod_frame_hooks()
{
    // Hooks run in registration order. A hook must not register another one, as push_back may move
    // the vector while this loop walks it.
    for (void (*hook)() : frame_hooks())
        hook();
}

int psx_smooth_60fps_set(int on)
{
    g_smooth_60fps = on != 0 ? 1 : 0;
    return g_smooth_60fps;
}

int psx_video_set_scanlines(int on, float strength)
{
    g_video_scanlines = on != 0 ? 1 : 0;
    // An out-of-range or NaN strength keeps the previous one, while the on/off change still
    // applies: (1, 1.5) at first turns scanlines on at 0.5.
    if (strength >= 0.0f && strength <= 1.0f)
        g_video_scanline_strength = strength;
    gl_renderer_set_scanlines(g_video_scanlines, g_video_scanline_strength);
    return g_video_scanlines;
}

int psx_video_get_scanlines(float* strength_out)
{
    if (strength_out)
        *strength_out = g_video_scanline_strength;
    return g_video_scanlines;
}

void psx_ws_set_native_wide(int on)
{
    g_ws_native_wide = on != 0 ? 1 : 0;
    // Reset before the refresh, so that the refresh starts from -1 and not from the mode left by
    // the previous setting.
    g_ws_projection_mode = -1;
    refresh_widescreen_projection();
}

int psx_ws_get_native_wide() { return g_ws_native_wide; }

void debug_get_fmv_config(int* enabled, uint32_t* total_table, uint32_t* movie_id, int* no_xa_hold,
                          const char** game_path)
{
    // Each output is optional. The path handed back is the stored pointer, not a copy, or a
    // printable "(null)" if none is set.
    if (enabled) *enabled = g_auto_skip_fmv;
    if (total_table) *total_table = g_fmv_skip_total_table;
    if (movie_id) *movie_id = g_fmv_skip_movie_id;
    if (no_xa_hold) *no_xa_hold = g_fmv_skip_no_xa_hold;
    if (game_path) *game_path = g_game_description_path ? g_game_description_path : "(null)";
}
