// The configuration layers: game description, settings.toml, forced-off mod-owned values,
// environment and command line, and the calls that hand their values to the subsystems.
#include "app/launch_internal.h"

#include "cdrom/cdrom.h"
#include "core/core.h"
#include "devices/devices.h"
#include "diagnostics/diagnostics.h"
#include "frontend/frontend.h"
#include "mods/mods.h"
#include "platform/platform.h"
#include "xlate/xlate.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <climits>
#include <map>

namespace fs = std::filesystem;
using CorvantisV4::GameConfig;
using CorvantisV4::UserSettings;

namespace corv_app {

// Keyed by the upper-cased stem of the disc path. apply_game_description rebuilds it, and discs
// without a value get no entry.
std::map<std::string, std::string> g_disc_netplay_fps;
CorvantisV4::NetplayDiscExpect g_netplay_disc_expect;
std::string g_session_disc_fp;

namespace {

// A variable that exists but is empty still counts as set.
bool env_set(const char* name) { return std::getenv(name) != nullptr; }

// Call it after env_set has returned true, because atoi must not be given null. Text that is no
// number reads as 0.
int env_int(const char* name) { return std::atoi(std::getenv(name)); }

// "discs/Game (Disc 1).cue" becomes "GAME (DISC 1)". The cast to unsigned char is needed because
// toupper is undefined for negative char values, which non-ASCII names can produce.
std::string upper_stem(const fs::path& path)
{
    std::string stem = path.stem().string();
    for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return stem;
}

// Key i: the upper-cased stem of discs[i], for every non-empty value; later keys overwrite.
template <class Map>
void rebuild_disc_table(Map& table, const std::vector<fs::path>& discs, const std::vector<std::string>& values)
{
    // Clearing first drops the entries of a previously described game. The loop stops at the
    // shorter list, so surplus discs or values are ignored.
    table.clear();
    const size_t n = std::min(discs.size(), values.size());
    for (size_t i = 0; i < n; ++i)
        if (!values[i].empty()) table[upper_stem(discs[i])] = values[i];
}

// Copies without asking whether a key was present, so it has to run before the settings and
// environment layers or it would overwrite them. Booleans become 0 or 1 for the integer fields.
void copy_video_audio_keys(const CorvantisV4::RuntimeConfig& rc, FrontSettings& front)
{
    front.renderer = rc.renderer;
    front.scale = rc.supersampling;
    front.window_width = rc.window_width;
    // A width of 0 or less is still copied but does not count as a chosen width.
    front.window_width_explicit = rc.window_width > 0;
    front.antialiasing = rc.antialiasing;
    front.texture_filter = rc.texture_filtering;
    front.fmv_filter = rc.fmv_filter;
    front.geometry_correction = rc.geometry_correction ? 1 : 0;
    front.perspective_texturing = rc.perspective_texturing ? 1 : 0;
    front.pgxp_cpu_mode = rc.pgxp_cpu_mode ? 1 : 0;
    front.pgxp_tolerance = static_cast<float>(rc.pgxp_tolerance);
    front.screen_model = rc.crt_filter;
    front.scanlines = rc.scanlines;
    front.scanline_strength = static_cast<float>(rc.scanline_strength);
    front.aspect_w = rc.aspect_w;
    front.aspect_h = rc.aspect_h;
    front.low_latency_input = rc.low_latency_input ? 1 : 0;
    front.vsync = rc.vsync;
    front.frame_interpolation = rc.frame_interpolation ? 1 : 0;
    front.frame_interpolation_fps = rc.frame_interpolation_fps;
    front.auto_skip_fmv = rc.auto_skip_fmv ? 1 : 0;
    front.fmv_skip_total_table = rc.fmv_skip_total_table;
    front.fmv_skip_movie_id = rc.fmv_skip_movie_id;
    // The one conditional copy here: 0 means no value was given and leaves the number already in
    // front.
    if (rc.fmv_skip_end_total != 0) front.fmv_skip_end_total = static_cast<int>(rc.fmv_skip_end_total);
    front.fmv_skip_no_xa = rc.fmv_skip_no_xa ? 1 : 0;
    front.fmv_skip_no_xa_hold = rc.fmv_skip_no_xa_hold;
    front.spu_hq = rc.spu_hq;
}

// Keys missing from the game description leave the earlier pad mode and device alone. The
// exceptions are the global deadzone and the locked modes, which are written on every call.
void copy_controller_keys(const CorvantisV4::RuntimeConfig& rc, EffectiveConfig& config, FrontSettings& front)
{
    if (rc.has_pad_mode) {
        config.pad_mode[0] = rc.pad1_mode;
        config.pad_mode[1] = rc.pad2_mode;
    }
    if (rc.has_p1_device) config.pad_device[0] = rc.p1_device;
    if (rc.has_p2_device) config.pad_device[1] = rc.p2_device;
    // A negative deadzone means "not set"; apply_deadzones later replaces it with the built-in
    // value. A game deadzone fills the global value and both pads.
    config.global_deadzone = -1;
    if (rc.has_deadzone) {
        config.global_deadzone = rc.deadzone;
        config.pad_deadzone[0] = rc.deadzone;
        config.pad_deadzone[1] = rc.deadzone;
    }
    if (rc.has_anti_deadzone) front.anti_deadzone = rc.anti_deadzone;
    // Snapshot of the modes before the user's settings are applied. apply_user_settings restores
    // it when lock_mode is on, so it must be taken here and not later.
    config.locked_mode[0] = config.pad_mode[0];
    config.locked_mode[1] = config.pad_mode[1];
    config.lock_mode = rc.lock_mode;
}

// A settings.toml that is no readable TOML: renamed aside and reported once.
void quarantine_broken_settings(const fs::path& file)
{
    // settings.toml becomes settings.toml.bad in the same directory.
    fs::path bad = file;
    bad += ".bad";
    std::error_code ec;
    // An older .bad file is removed first, so one broken copy is kept at most. A failed removal is
    // ignored and the error cleared, because the result of the rename alone decides which message
    // the user sees.
    fs::remove(bad, ec);
    ec.clear();
    fs::rename(file, bad, ec);
    std::string text =
        "settings.toml has a TOML syntax error, so ALL settings in it were ignored this run (renderer, BIOS/disc "
        "paths, everything).\n\n";
    if (!ec)
        text += "The broken file was preserved as:\n" + bad.string();
    else
        text += "The broken file was left at:\n" + file.string();
    text += "\n\nFix the syntax error and restore the file, or set your options again from the launcher (a fresh "
            "settings.toml will be written).";
    launcher_warning("Settings file ignored", text);
}

// A value replaces the one from the game description when its has_ flag is set; otherwise the
// earlier layer stands. config.offer_vulkan must already be filled in, since the renderer choice
// depends on it.
void apply_settings_video(const UserSettings& s, EffectiveConfig& config, FrontSettings& front)
{
    if (s.has_renderer) {
        // Renderer 2 is Vulkan and 1 is OpenGL, the same numbers as in renderer_from_word. A saved
        // choice of 2 falls back to 1 for a game that does not offer it, instead of keeping the
        // game's own renderer.
        if (s.renderer == 2 && !config.offer_vulkan) {
            std::printf("corvantis: settings requested Vulkan, but this game does not offer Vulkan in the launcher; "
                        "using OpenGL.\n");
            front.renderer = 1;
        } else {
            front.renderer = s.renderer;
        }
    }
    if (s.has_supersampling) front.scale = s.supersampling;
    if (s.has_window_width) {
        front.window_width = s.window_width;
        front.window_width_explicit = s.window_width > 0;
    }
    if (s.has_antialiasing) front.antialiasing = s.antialiasing;
    if (s.has_texture_filtering) front.texture_filter = s.texture_filtering;
    if (s.has_fmv_filter) front.fmv_filter = s.fmv_filter;
    if (s.has_geometry_correction) front.geometry_correction = s.geometry_correction ? 1 : 0;
    if (s.has_perspective_texturing) front.perspective_texturing = s.perspective_texturing ? 1 : 0;
    if (s.has_crt_filter) front.screen_model = s.crt_filter;
    if (s.has_scanlines) front.scanlines = s.scanlines;
    if (s.has_scanline_strength) front.scanline_strength = static_cast<float>(s.scanline_strength);
    if (s.has_auto_skip_fmv) front.auto_skip_fmv = s.auto_skip_fmv ? 1 : 0;
    // The old key is reported but not copied, so it has no effect on front.turbo_loads.
    if (s.has_turbo_loads && s.turbo_loads)
        std::printf("corvantis: settings.toml [video] turbo_loads = true is DEPRECATED and ignored; enable the "
                    "\"Fast Loading (host pacing)\" mod instead. The stale key is dropped on the next settings "
                    "save.\n");
    if (s.has_fast_boot) config.fast_boot = s.fast_boot;
    if (s.has_bios_hle) config.bios_hle = s.bios_hle;
    if (s.has_fullscreen) front.fullscreen = s.fullscreen;
    if (s.has_aspect_ratio) {
        front.aspect_w = s.aspect_w;
        front.aspect_h = s.aspect_h;
    }
    if (s.has_rewind) front.rewind = s.rewind;
    if (s.has_rewind_depth) front.rewind_depth = s.rewind_depth;
    if (s.has_rewind_interval) front.rewind_interval = s.rewind_interval;
    if (s.has_spu_hq) front.spu_hq = s.spu_hq;
    if (s.has_frequency) front.frequency = s.frequency;
}

// Applies the settings for both players and the input timing keys. apply_user_settings may
// afterwards put the pad modes back to the locked ones.
void apply_settings_players(const UserSettings& s, EffectiveConfig& config, FrontSettings& front)
{
    for (int p = 0; p < 2; ++p) {
        if (s.has_device[p]) config.pad_device[p] = s.device[p];
        if (s.has_pad_mode[p]) config.pad_mode[p] = s.pad_mode[p];
        if (s.has_player_deadzone[p]) config.pad_deadzone[p] = s.player_deadzone[p];
    }
    // apply_deadzones uses this for a pad whose own deadzone is negative; a pad with its own value
    // does not see it.
    if (s.has_deadzone) config.global_deadzone = s.deadzone;
    // A four-player game still gives 2 and a player count of 0 gives 1.
    front.offline_pad_count = std::clamp(config.players, 1, 2);
    if (s.has_low_latency_input) front.low_latency_input = s.low_latency_input ? 1 : 0;
    if (s.has_vsync) front.vsync = s.vsync;
    if (s.has_frame_interpolation) front.frame_interpolation = s.frame_interpolation ? 1 : 0;
    if (s.has_frame_interpolation_fps) front.frame_interpolation_fps = s.frame_interpolation_fps;
}

}  // namespace

// Accepts 0, 1 to 21, 100 to 111 and anything above 1000. Values in the gaps, such as 22 or 1000,
// and negative ones give the fallback, so a damaged setting does not reach the hotkey globals.
int filter_pad_hotkey(int value, int fallback)
{
    if (value == 0 || (value >= 1 && value <= 21) || (value >= 100 && value <= 111) || value > 1000) return value;
    return fallback;
}

// The lowest configuration layer. Many fields are assigned without a condition, so it has to run
// before the settings file, the environment and the command line are applied. Besides filling
// config and front, it sets several globals and calls subsystems directly.
void apply_game_description(const GameConfig& game, EffectiveConfig& config, FrontSettings& front)
{
    const CorvantisV4::RuntimeConfig& rc = game.runtime;
    config.has_game = true;
    config.game_dir = game.config_path.parent_path();
    config.game_name = game.name;
    config.game_id = game.id;
    config.region = game.region;
    config.players = game.players;
    front.offline_pad_count = std::clamp(game.players, 1, 2);
    config.has_disc_crc = game.has_disc_crc;
    config.disc_crc = game.disc_crc;
    config.netplay_expect = game.netplay_expect;
    g_netplay_disc_expect = game.netplay_expect;
    config.discs = game.discs;
    // Disc numbers count from 1. With an empty disc list the index is left as it was.
    if (!game.discs.empty()) config.disc_index = 1;
    rebuild_disc_table(g_disc_serials, game.discs, game.disc_serials);
    rebuild_disc_table(g_disc_netplay_fps, game.discs, game.required_disc_fps);
    // Either place in the game description can offer Vulkan. apply_settings_video reads the result
    // to accept or reject a saved renderer.
    config.offer_vulkan = game.offer_vulkan || rc.offer_vulkan;
    if (rc.has_debug_port) config.debug_port = rc.debug_port;

    if (rc.has_memcard_dir) config.memcard_dir = rc.memcard_dir;
    if (rc.has_window_title) config.window_title = rc.window_title;
    text_xlate_init(game.project_root.string().c_str(), rc.language.c_str());
    config.language = rc.language;
    if (rc.has_disc_speed) config.disc_speed = rc.disc_speed;
    // 0 stands for no budget; apply_disc_speed then leaves the drive's current rate in place.
    config.instant_budget = rc.has_instant_max_per_frame ? rc.instant_max_per_frame : 0;
    config.warm_cd_routes = rc.warm_cd_routes;

    apply_execution_tuning(game, config);
    copy_video_audio_keys(rc, front);
    front.native_wide = game.native_wide;
    front.ws_anchor_addr = game.sprite_anchor_addr;
    front.hud_squash = game.hud_sprt_squash;
    apply_widescreen_engine(game);
    copy_controller_keys(rc, config, front);
    apply_pad_port_options(rc);
    if (platform::env_rule_on(std::getenv("PSX_GL_FORCE_CPU_PRESENT"), platform::SwitchRule::NotZero))
        g_gl_fbo_present = 0;

    config.fast_boot = rc.fast_boot;
    config.bios_hle = rc.bios_hle;
    config.keep_intro = rc.bios_hle_keep_intro;
    s_zozodira_allowed = rc.zozodira;
    psx_hle_scheduler_set_default(rc.hle_scheduler ? 1 : 0);
    config.exe_path = game.exe.string();
    config.load_address = game.load_address;
    config.entry_pc = game.entry_pc;
    config.text_size = game.text_size;
    apply_overlay_region(game);

    config.overlay_cache = rc.overlay_cache;
    // The overlay details are copied when the cache is on; otherwise those fields keep their
    // former contents, so check overlay_cache before using them. The hash is computed from the
    // game description as loaded.
    if (rc.overlay_cache) {
        config.project_root = game.project_root;
        config.overlay_native_block = rc.overlay_native_block;
        config.overlay_config_hash = CorvantisV4::overlay_codegen_config_hash(game);
        config.overlay_backend = rc.overlay_backend;
        config.has_autocompile_cmd = rc.has_overlay_autocompile_cmd;
        config.autocompile_cmd = rc.overlay_autocompile_cmd;
        config.has_autocompile_cmd_tcc = rc.has_overlay_autocompile_cmd_tcc;
        config.autocompile_cmd_tcc = rc.overlay_autocompile_cmd_tcc;
        config.overlay_capture_history = rc.overlay_capture_history;
        config.overlay_capture_dir = rc.overlay_capture_persist_dir;
    }
}

// Two failures are told apart. An exception is printed and the file stays where it is; a syntax
// error flagged by parse_failed moves the file aside with a warning. Both continue with default
// settings and still call apply_user_settings, since that also settles the disc index, the card
// switches and the mode lock.
void apply_settings_file(const fs::path& file, bool disc_given, EffectiveConfig& config, FrontSettings& front)
{
    UserSettings settings;
    try {
        settings = CorvantisV4::load_user_settings(file);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "corvantis: %s ignored: %s\n", file.string().c_str(), e.what());
        settings = UserSettings();
    }
    if (settings.parse_failed) {
        quarantine_broken_settings(file);
        settings = UserSettings();
    }
    apply_user_settings(settings, disc_given, config, front);
}

// Lays the user's choices over the game description. The order inside matters at the end: player
// modes are applied first, then the lock may take them back.
void apply_user_settings(const UserSettings& s, bool disc_given, EffectiveConfig& config, FrontSettings& front)
{
    apply_settings_video(s, config, front);
    if (s.has_rewind_pad) front.rewind_pad = filter_pad_hotkey(s.rewind_pad, 1272);
    if (s.has_save_state_menu_pad) front.save_state_menu_pad = filter_pad_hotkey(s.save_state_menu_pad, 2040);
    // A BIOS chosen earlier wins over the saved path, and an empty saved path is skipped so that
    // it does not count as a choice.
    if (s.has_bios_path && !s.bios_path.empty() && !config.bios_chosen) {
        config.bios_argument = s.bios_path.string();
        config.bios_chosen = true;
    }
    // A disc given for this launch beats the saved one, which is normalized before it is stored.
    if (s.has_disc_path && !disc_given) config.disc_path = normalize_disc_path_for_launch(s.disc_path).string();
    // Keeps the index within 1 to the number of discs: a saved 5 with three discs gives 3, and no
    // saved choice gives 1. The check for an empty list is required, since clamp is undefined when
    // its upper bound lies below the lower one.
    if (!config.discs.empty())
        config.disc_index = s.has_selected ? std::clamp<int>(s.selected, 1, static_cast<int>(config.discs.size())) : 1;
    if (s.has_memcard_dir) config.memcard_dir = s.memcard_dir;
    if (s.has_card1) config.card1 = s.card1;
    if (s.has_card2) config.card2 = s.card2;
    // A missing switch means the card is enabled. This is assigned each time and does not keep an
    // earlier value.
    config.card1_enabled = s.has_enable1 ? s.enable1 : true;
    config.card2_enabled = s.has_enable2 ? s.enable2 : true;
    if (s.has_multitap_analog) sio_set_multitap_analog(s.multitap_analog ? 1 : 0);
    if (s.has_language) config.language = s.language;
    apply_settings_players(s, config, front);
    // With the lock on, the user's pad modes are discarded for the ones the game description set.
    // This must follow apply_settings_players, which has just written them.
    if (config.lock_mode) {
        config.pad_mode[0] = config.locked_mode[0];
        config.pad_mode[1] = config.locked_mode[1];
        // If both locked modes are digital, analog on the multitap is turned off as well. It comes
        // after the user's multitap setting was passed on, so it overrides that.
        if (config.pad_mode[0] == CorvantisV4::PAD_MODE_DIGITAL && config.pad_mode[1] == CorvantisV4::PAD_MODE_DIGITAL)
            sio_set_multitap_analog(0);
    }
}

// Resets values that mods control, whatever the game description or the settings said. Run it
// after those layers and before apply_environment_overrides: in the reverse order, a frame
// interpolation request from the environment would be cleared again.
void force_mod_owned_values_off(FrontSettings& front)
{
    if (front.auto_skip_fmv) {
        std::printf("corvantis: Skip FMVs is mod-owned on PSX; ignoring the legacy Settings value\n");
        front.auto_skip_fmv = 0;
    }
    if (front.turbo_loads) {
        std::printf("corvantis: Turbo loads is mod-owned on PSX; ignoring the legacy value\n");
        front.turbo_loads = false;
    }
    if (front.frame_interpolation || front.frame_interpolation_fps != 0) {
        std::printf("corvantis: Frame interpolation is mod-owned for this title; ignoring the legacy Settings value\n");
        front.frame_interpolation = 0;
        front.frame_interpolation_fps = 0;
    }
    // Compares the pair exactly and not as a ratio, so 8:6 is also rewritten to 4:3. The message
    // prints the old pair, hence it comes before the assignment.
    if (front.aspect_w != 4 || front.aspect_h != 3) {
        std::printf("corvantis: widescreen is mod-owned on PSX; clamping display aspect %d:%d -> 4:3\n",
                    front.aspect_w, front.aspect_h);
        front.aspect_w = 4;
        front.aspect_h = 3;
    }
}

// Unset variables leave the earlier layers alone. Values are read as numbers, so a word such as
// "on" counts as 0; the switches become 0 or 1, while vsync keeps its number.
void apply_environment_overrides(FrontSettings& front)
{
    if (env_set("PSX_LOW_LATENCY_INPUT")) front.low_latency_input = env_int("PSX_LOW_LATENCY_INPUT") != 0 ? 1 : 0;
    if (env_set("PSX_VSYNC")) front.vsync = env_int("PSX_VSYNC");
    if (env_set("PSX_SMOOTH_60FPS")) front.smooth_60fps = env_int("PSX_SMOOTH_60FPS") != 0 ? 1 : 0;
    if (env_set("PSX_FRAME_INTERPOLATION"))
        front.frame_interpolation = env_int("PSX_FRAME_INTERPOLATION") != 0 ? 1 : 0;
    if (env_set("PSX_FRAME_INTERPOLATION_FPS")) {
        // 0 follows the host refresh rate; rates below 90 would not be smoother than the game.
        const int fps = env_int("PSX_FRAME_INTERPOLATION_FPS");
        // A rate of 60 or a negative one is dropped and the previous rate stays; 120 is taken.
        if (fps == 0 || fps > 89) front.frame_interpolation_fps = fps;
    }
}

// Copies the finished settings into globals. Later changes to front do not show there until this
// is called again. It has to come before apply_mod_owned_values, because it writes
// g_turbo_loads_enabled and would undo a load acceleration picked by a mod.
void publish_front_settings(const FrontSettings& front)
{
    g_video_renderer = front.renderer;
    g_video_scale = front.scale;
    // Whatever level was configured, the global records just on or off.
    g_video_aa = front.antialiasing ? 1 : 0;
    g_video_fmv_filter = front.fmv_filter;
    g_video_scanlines = front.scanlines ? 1 : 0;
    g_video_scanline_strength = front.scanline_strength;
    g_video_aspect_num = front.aspect_w;
    g_video_aspect_den = front.aspect_h;
    g_low_latency_input = front.low_latency_input;
    g_video_vsync = front.vsync;
    g_frame_interpolation = front.frame_interpolation;
    g_frame_interpolation_fps = front.frame_interpolation_fps;
    g_smooth_60fps = front.smooth_60fps;
    g_auto_skip_fmv = front.auto_skip_fmv;
    g_turbo_loads_enabled = front.turbo_loads ? 1 : 0;
    g_fmv_skip_total_table = front.fmv_skip_total_table;
    g_fmv_skip_movie_id = front.fmv_skip_movie_id;
    g_fmv_skip_end_total = front.fmv_skip_end_total;
    g_fmv_skip_no_xa = front.fmv_skip_no_xa;
    g_fmv_skip_no_xa_hold = front.fmv_skip_no_xa_hold;
    g_fullscreen = front.fullscreen;
    g_audio_freq = front.frequency;
    g_hotkey_pad_rewind = front.rewind_pad;
    g_hotkey_pad_save_state_menu = front.save_state_menu_pad;
    g_offline_pad_count = front.offline_pad_count;
    controller_anti_deadzone = front.anti_deadzone;
    g_ws_native_wide = front.native_wide ? 1 : 0;
    g_ws_anchor_addr = front.ws_anchor_addr;
    g_ws_hud_sprt = front.hud_squash ? 1 : 0;
}

// Resolves the writable directory and returns false when a directory given by option cannot be
// created. Without the option, the executable's directory is a fallback for an empty memcard_dir,
// and nothing is created.
bool apply_memcard_dir_option(const char* option, const char* argv0, EffectiveConfig& config)
{
    if (option == nullptr) {
        if (config.memcard_dir.empty()) config.memcard_dir = exe_dir_from_argv(argv0);
        return true;
    }
    fs::path dir(option);
    // A path with no root directory is taken relative to the executable, not the working
    // directory, so "saves" ends up beside the program wherever it is started from.
    if (!(dir.has_root_name() && dir.has_root_directory()) && !dir.has_root_directory())
        dir = exe_dir_from_argv(argv0) / dir;
    // Folds parts such as "a/../b" into "b" by text alone, without looking at the disk.
    dir = dir.lexically_normal();
    config.memcard_dir = dir;
    // Card paths set by an earlier layer are dropped together with the old directory.
    config.card1.clear();
    config.card2.clear();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "corvantis: cannot create --memcard-dir %s: %s\n", dir.string().c_str(),
                     ec.message().c_str());
        return false;
    }
    std::printf("corvantis: CLI writable-state directory = %s\n", dir.string().c_str());
    return true;
}

// Puts the option back after a settings layer has replaced the directory or the card paths, as
// apply_user_settings does. Unlike apply_memcard_dir_option, it creates no directory and reports
// no error.
void reapply_memcard_dir_option(const char* option, const char* argv0, EffectiveConfig& config)
{
    if (option == nullptr) return;
    fs::path dir(option);
    if (!dir.has_root_directory()) dir = exe_dir_from_argv(argv0) / dir;
    std::error_code ec;
    const fs::path absolute = fs::absolute(dir, ec);
    // If the absolute path cannot be worked out, the path built so far is used.
    config.memcard_dir = (ec ? dir : absolute).lexically_normal();
    config.card1.clear();
    config.card2.clear();
}

// Loads the option list from the game's directory and passes it on as parallel arrays, where index
// i describes the same option in each. A file that fails to load or holds no options arms nothing.
// The target path uses memcard_dir, so that must be final before this runs.
void arm_game_options(EffectiveConfig& config)
{
    std::vector<CorvantisV4::GameOption> options;
    try {
        options = CorvantisV4::load_game_options(config.game_dir / "game_options.toml");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "corvantis: game_options.toml ignored: %s\n", e.what());
        return;
    }
    if (options.empty()) return;
    const size_t n = options.size();
    std::vector<uint32_t> addrs(n);
    std::vector<uint8_t> sizes(n);
    std::vector<const char*> names(n);
    std::vector<int32_t> mins(n), maxs(n);
    bool any_bounds = false;
    for (size_t i = 0; i < n; ++i) {
        addrs[i] = options[i].addr;
        sizes[i] = static_cast<uint8_t>(options[i].size);
        // These pointers reach into the strings of options, so the vector must not be changed
        // between here and the configure call.
        names[i] = options[i].name.c_str();
        // Bounds are 64-bit in the file's model and 32-bit in the arrays. Clamping before the cast
        // avoids wrapping: 5000000000 becomes 2147483647.
        mins[i] = static_cast<int32_t>(std::clamp<int64_t>(options[i].min, INT32_MIN, INT32_MAX));
        maxs[i] = static_cast<int32_t>(std::clamp<int64_t>(options[i].max, INT32_MIN, INT32_MAX));
        // An option without bounds gets the full 32-bit range, so it can share the arrays with
        // bounded ones. If no option has bounds, null is passed for both arrays.
        if (!options[i].has_bounds) {
            mins[i] = INT32_MIN;
            maxs[i] = INT32_MAX;
        } else {
            any_bounds = true;
        }
    }
    // A game id of "ABC" gives ABC.options in the memory card directory; an empty id gives
    // game.options.
    const std::string file =
        (config.memcard_dir / ((config.game_id.empty() ? std::string("game") : config.game_id) + ".options")).string();
    game_options_configure(file.c_str(), addrs.data(), sizes.data(), names.data(), any_bounds ? mins.data() : nullptr,
                           any_bounds ? maxs.data() : nullptr, static_cast<int>(n));
    std::printf("corvantis: game options persistence armed (%d field(s)) -> %s\n", static_cast<int>(n), file.c_str());
}

// Works in three steps: reset the override globals, activate the plugins, then take over what they
// left. The reset must come first, both to remove values from an earlier run and because -1 is how
// a later check sees that no mod made a choice. Call it before connect_pads and apply_disc_speed,
// which use the results.
void apply_mod_owned_values(bool netplay, EffectiveConfig& config)
{
    g_mod_controller_mode_override[0] = -1;
    g_mod_controller_mode_override[1] = -1;
    for (ModControllerPolicy& policy : g_mod_controller_policy) policy = ModControllerPolicy{nullptr, 1, 1};
    g_mod_load_wall_multiplier = -1;
    g_mod_load_release_frames = -1;
    g_mod_disc_speed_divisor = -1;
    g_mod_disc_instant_rate = -1;
    g_mod_geometry_correction = -1;
    g_mod_texture_correction = -1;
    g_mod_pgxp_cpu_mode = -1;
    g_turbo_audio_sink_enabled = config.turbo_audio_sink;
    // Starts with load acceleration off, so a value published from the settings does not survive;
    // a mod has to turn it on below.
    g_turbo_load_wall_multiplier = 0;
    g_turbo_load_release_frames = 6;
    g_turbo_loads_enabled = 0;
    g_frame_interpolation_blend = 0;
    CorvantisV4::mod_runtime_activate_plugins();
    apply_netplay_local_viewport_aspect(netplay);
    // A mod's pad mode replaces the configured one, including a mode that was locked.
    for (int p = 0; p < 2; ++p)
        if (g_mod_controller_mode_override[p] >= 0) config.pad_mode[p] = g_mod_controller_mode_override[p];
    if (g_mod_load_wall_multiplier >= 0) {
        g_turbo_loads_enabled = 1;
        g_turbo_load_wall_multiplier = g_mod_load_wall_multiplier;
        g_turbo_load_release_frames = g_mod_load_release_frames;
        // A multiplier of 4 turns the sink on; 1 and the uncapped 0 turn it off.
        g_turbo_audio_sink_enabled = g_mod_load_wall_multiplier > 1 ? 1 : 0;
        if (g_mod_load_wall_multiplier > 0)
            std::printf("corvantis: mod selected %dx load acceleration (%d release frames)\n",
                        g_mod_load_wall_multiplier, g_mod_load_release_frames);
        else
            std::printf("corvantis: mod selected uncapped load acceleration (%d release frames)\n",
                        g_mod_load_release_frames);
    }
}

namespace {

// Translates a device word into a device kind. The comparison ignores case and surrounding blanks,
// and an empty word means no device.
void fill_player(PlayerInput& player, const std::string& device, int mode, int deadzone)
{
    // Emptied first, so a GUID from a previous setup does not stay behind when the new device is
    // the keyboard or any gamepad.
    player.guid[0] = '\0';
    player.pad_mode = mode;
    const std::string trimmed = trim_copy(device);
    std::string lower = trimmed;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.empty() || lower == "none") {
        player.kind = PSX_DEVICE_NONE;
    } else if (lower == "keyboard") {
        player.kind = PSX_DEVICE_KEYBOARD;
    } else {
        player.kind = PSX_DEVICE_GAMEPAD;
        if (lower != "auto" && lower != "gamepad" && lower != "controller") {
            // Any other word names one controller by its GUID, letter case kept.
            std::snprintf(player.guid, sizeof player.guid, "%s", trimmed.c_str());
        }
    }
    // May still be negative here, meaning "not set". apply_deadzones puts in the final number, so
    // it has to run after connect_pads.
    player.deadzone = deadzone;
}

}  // namespace

// Records both players' devices, then sets up the two ports from them. Needs the final pad modes
// in config.
void connect_pads(bool netplay, const EffectiveConfig& config)
{
    for (int p = 0; p < 2; ++p) fill_player(g_players[p], config.pad_device[p], config.pad_mode[p], config.pad_deadzone[p]);
    // In netplay the ports are not derived from the local devices; the serial layer sets up two
    // session pads, and the loop below is skipped.
    if (netplay) {
        sio_netplay_canonicalize_session_pads(2);
        return;
    }
    for (int p = 0; p < 2; ++p) {
        const bool any_input = dev_any_input_enabled();
        const PlayerInput& player = g_players[p];
        int mode = player.pad_mode;
        bool connected;
        // A pad on a multitap with analog off is digital whatever its configured mode, and is
        // connected if it has a device. This test comes first so that it also covers gamepads.
        if (sio_pad_on_multitap(p) && !sio_get_multitap_analog()) {
            connected = player.kind != PSX_DEVICE_NONE;
            mode = CorvantisV4::PAD_MODE_DIGITAL;
        } else if (player.kind == PSX_DEVICE_KEYBOARD) {
            connected = true;
            mode = CorvantisV4::PAD_MODE_DIGITAL;
        } else if (player.kind != PSX_DEVICE_NONE) {
            connected = true;
        } else {
            // With no device chosen, the first port is still connected if any-input is enabled;
            // the second stays empty.
            connected = p == 0 && any_input;
        }
        sio_set_pad_connected(p, connected ? 1 : 0);
        sio_set_pad_analog(p, mode == CorvantisV4::PAD_MODE_ANALOG ? 1 : 0, 0x80, 0x80, 0x80, 0x80);
        // A mode that is neither digital nor analog starts with analog off yet still counts as
        // config capable.
        sio_set_pad_config_capable(p, mode != CorvantisV4::PAD_MODE_DIGITAL ? 1 : 0);
    }
}

// Picks the pad's own value, then the global one, then 3277, and caps the result at 32767. With no
// global value, pads of 40000 and -1 end up as 32767 and 3277. Zero is a real choice and is kept.
void apply_deadzones(const EffectiveConfig& config)
{
    const int global = config.global_deadzone < 0 ? 3277 : std::min(config.global_deadzone, 32767);
    const int pad1 = config.pad_deadzone[0] < 0 ? global : std::min(config.pad_deadzone[0], 32767);
    const int pad2 = config.pad_deadzone[1] < 0 ? global : std::min(config.pad_deadzone[1], 32767);
    g_players[0].deadzone = pad1;
    g_players[1].deadzone = pad2;
    // This shared value follows the first pad, not the second.
    controller_deadzone = pad1;
}

// Unrecognized speed words give divisor 1, and "instant" gives 0. A mod's divisor wins if it is 0
// or more, since 0 is a valid choice there.
void apply_disc_speed(const EffectiveConfig& config)
{
    int divisor = 1;
    if (config.disc_speed == "instant") divisor = 0;
    else if (config.disc_speed == "4x") divisor = 4;
    else if (config.disc_speed == "2x") divisor = 2;
    if (g_mod_disc_speed_divisor >= 0) divisor = g_mod_disc_speed_divisor;
    cdrom_set_game_speed(divisor);
    // For the budget, 0 is not a choice: a mod's rate must be above 0 to win, and if the result is
    // 0 the drive keeps its current rate.
    const int budget = g_mod_disc_instant_rate > 0 ? g_mod_disc_instant_rate : config.instant_budget;
    if (budget > 0) cdrom_set_instant_rate(budget);
    if (divisor != 1)
        std::printf("corvantis: disc speed divisor=%d (applied post-BIOS, instant budget %d/frame)\n", divisor,
                    cdrom_get_instant_rate());
}

// The config.ini beside the executable wins over the one in the working directory. The error code
// overload keeps an unreadable location from throwing; it simply counts as not found.
void load_hotkeys(const char* argv0)
{
    std::error_code ec;
    const fs::path beside = exe_dir_from_argv(argv0) / "config.ini";
    if (fs::is_regular_file(beside, ec)) {
        host_keymap_load(beside.string().c_str());
    } else if (fs::is_regular_file("config.ini", ec)) {
        host_keymap_load("config.ini");
    } else {
        host_keymap_load(nullptr);
    }
}

// Sets up save states and rewind with the same BIOS checksum and entry point.
// memory_get_bios_checksum is read here, so the BIOS must be in place before the call.
void configure_save_states(const EffectiveConfig& config, const FrontSettings& front)
{
    // Without an entry point neither feature is configured.
    if (config.entry_pc == 0) return;
    const char* bios_name = psx_bios_image.bundled ? "zozodira" : "scph1001";
    const BiosBackend* shipped = psx_bios_bundled();
    // The active copy's record: activation filled in the word sum the generated record lacks.
    const uint32_t shipped_sum = !shipped || !shipped->image ? 0
                                 : shipped == psx_bios_active ? psx_bios_image.image_wordsum
                                                              : shipped->image->image_wordsum;
    // Games with several discs pass the selected number, so disc 2 of 3 gives 2; a single disc
    // gives 0.
    savestate_set_disc_scope(config.discs.size() > 1 ? config.disc_index : 0);
    const uint32_t checksum = memory_get_bios_checksum();
    savestate_configure(config.memcard_dir.string().c_str(), checksum, config.entry_pc, bios_name, shipped_sum);
    psx_rewind_set_enabled(front.rewind ? 1 : 0);
    psx_rewind_set_depth(front.rewind_depth);
    psx_rewind_set_interval(front.rewind_interval);
    psx_rewind_configure(checksum, config.entry_pc);
}

// Arms the traces requested by environment variables. Parity tracing brings the device-event trace
// with it, while PSX_DEVTRACE arms the latter alone.
void arm_diagnostic_traces()
{
    const bool parity = platform::env_rule_on(std::getenv("PSX_PARITY_TRACE"), platform::SwitchRule::NotZero);
    const bool devtrace = platform::env_rule_on(std::getenv("PSX_DEVTRACE"), platform::SwitchRule::NotZero);
    if (parity) {
        // Falls back when the variable is unset or empty. Base 0 accepts 0x for hexadecimal and
        // plain decimal, but reads a leading 0 as octal.
        auto number_or = [](const char* name, uint32_t fallback) {
            const char* v = std::getenv(name);
            return v && v[0] ? static_cast<uint32_t>(std::strtoul(v, nullptr, 0)) : fallback;
        };
        const uint32_t tcb = number_or("PSX_PARITY_TCB", 0xA000E35C);
        const uint32_t trigger = number_or("PSX_PARITY_TRIGGER", 0x800CD3F8);
        uint32_t watch[6] = {0x801FEB78, 0x8006D9AC, 0x800CD3F8, 0x800CD3FC, 0x800CD404, 0x800200F4};
        int count = 6;
        const char* list = std::getenv("PSX_PARITY_WATCH");
        if (list && list[0]) {
            // A given list replaces the six default addresses instead of adding to them.
            count = 0;
            std::string text(list);
            size_t start = 0;
            // Splits at commas, skips empty pieces and stops at six entries, the size of the
            // array. "0x10,,0x20" gives two entries, and a list of commas alone gives none.
            while (start <= text.size() && count < 6) {
                const size_t comma = text.find(',', start);
                const std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                if (!piece.empty()) watch[count++] = static_cast<uint32_t>(std::strtoul(piece.c_str(), nullptr, 0));
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        }
        parity_trace_config(tcb, trigger, 0x88, 0, watch, count);
        parity_trace_arm(1);
        std::printf("corvantis: parity trace ARMED tcb=0x%08X trigger=0x%08X (%d watch)\n", tcb, trigger, count);
    }
    if (parity || devtrace) {
        device_trace_arm(1);
        std::printf("corvantis: device-event trace ARMED\n");
    }
}

}  // namespace corv_app
