// Start-up internals: the effective configuration and the steps SDL_main runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/app.h"
#include "config/config.h"
#include "core/cpu_state.h"

namespace corv_app {

// Upper-cased disc-file stem to the TOC fingerprint netplay requires for that disc.
extern std::map<std::string, std::string> g_disc_netplay_fps;
// The game description's netplay disc expectation and the session's verified disc fingerprint.
extern CorvantisV4::NetplayDiscExpect g_netplay_disc_expect;
extern std::string g_session_disc_fp;

// The values the layers (defaults, game.toml, settings.toml, environment, command line) decide
// and the start-up uses later.
struct EffectiveConfig {
    bool has_game = false;
    std::filesystem::path game_dir;
    std::string language = "en";
    std::string window_title = "Tolvarine Recompiled";
    std::string game_name, game_id, region;
    std::string exe_path;
    uint32_t load_address = 0, entry_pc = 0, text_size = 0;
    int players = 1;
    std::filesystem::path memcard_dir, card1, card2;
    bool card1_enabled = true, card2_enabled = true;
    std::string bios_argument = "bios/SCPH1001.BIN";
    bool bios_chosen = false;
    std::string disc_path;
    int disc_index = 0;
    std::vector<std::filesystem::path> discs;
    bool has_disc_crc = false;
    uint32_t disc_crc = 0;
    CorvantisV4::NetplayDiscExpect netplay_expect;
    std::string disc_speed;
    int instant_budget = 0;
    std::vector<CorvantisV4::RuntimeConfig::WarmCdRoute> warm_cd_routes;
    bool fast_boot = false, bios_hle = false, keep_intro = false;
    std::string pad_device[2] = {"keyboard", "none"};
    int pad_mode[2] = {CorvantisV4::PAD_MODE_ANALOG, CorvantisV4::PAD_MODE_ANALOG};
    int locked_mode[2] = {CorvantisV4::PAD_MODE_ANALOG, CorvantisV4::PAD_MODE_ANALOG};
    bool lock_mode = false;
    int pad_deadzone[2] = {3277, 3277};
    int global_deadzone = -1;
    bool offer_vulkan = false;
    int turbo_audio_sink = 0;
    int debug_port = 0;  // [runtime] debug_port; 0 none
    // Overlay cache values for the overlay set-up.
    bool overlay_cache = false;
    std::filesystem::path project_root;
    uint32_t overlay_config_hash = 0;
    std::string overlay_backend;
    bool has_autocompile_cmd = false, has_autocompile_cmd_tcc = false;
    std::string autocompile_cmd, autocompile_cmd_tcc;
    bool overlay_capture_history = false;
    std::string overlay_capture_dir;
    std::vector<uint32_t> overlay_native_block;
};

// Front-end settings the layers set (the ones with a program-wide home are published to it).
struct FrontSettings {
    int renderer = 1;  // 0 software, 1 opengl, 2 vulkan
    int scale = 1;
    int window_width = 0;
    bool window_width_explicit = false;
    bool antialiasing = true;
    int texture_filter = 0;
    int fmv_filter = 0;
    int geometry_correction = 0;
    int perspective_texturing = 0;
    int pgxp_cpu_mode = 0;
    float pgxp_tolerance = 0.5f;
    int screen_model = 0;
    bool scanlines = false;
    float scanline_strength = 0.5f;
    int aspect_w = 4, aspect_h = 3;
    int low_latency_input = 1;
    int vsync = 1;
    int frame_interpolation = 0;
    int frame_interpolation_fps = 0;
    int smooth_60fps = 0;
    int auto_skip_fmv = 0;
    bool turbo_loads = false;
    uint32_t fmv_skip_total_table = 0, fmv_skip_movie_id = 0;
    int fmv_skip_end_total = 3, fmv_skip_no_xa = 0, fmv_skip_no_xa_hold = 4;
    int fullscreen = 0;
    int frequency = 44100;
    bool spu_hq = false;
    bool rewind = false;
    int rewind_depth = 50, rewind_interval = 15;
    int rewind_pad = 1272, save_state_menu_pad = 2040;
    int offline_pad_count = 2;
    int anti_deadzone = 0;
    bool native_wide = true;
    uint32_t ws_anchor_addr = 0;
    bool hud_squash = false;
};

// ---- config_layers.cpp ----

// Game description layer, including the game-specific engine set-up.
void apply_game_description(const CorvantisV4::GameConfig& game, EffectiveConfig& config, FrontSettings& front);
// Settings layer from the file (a broken file is renamed to "<name>.bad" and reported).
void apply_settings_file(const std::filesystem::path& file, bool disc_given, EffectiveConfig& config,
                         FrontSettings& front);
void apply_user_settings(const CorvantisV4::UserSettings& settings, bool disc_given, EffectiveConfig& config,
                         FrontSettings& front);
void force_mod_owned_values_off(FrontSettings& front);
void apply_environment_overrides(FrontSettings& front);
// The filtered pad-hotkey value: a present value v in 0, 1..21, 100..111 or above 1000, else the default.
int filter_pad_hotkey(int value, int fallback);
// Copies the values with a program-wide home into the front end.
void publish_front_settings(const FrontSettings& front);
// --memcard-dir at step 10: creates and reports; false after printing the failure.
bool apply_memcard_dir_option(const char* option, const char* argv0, EffectiveConfig& config);
// --memcard-dir at step 18: set again, cards cleared, nothing created or printed.
void reapply_memcard_dir_option(const char* option, const char* argv0, EffectiveConfig& config);
void arm_game_options(EffectiveConfig& config);
// Mod-owned values: reset, run the plugins, then apply their pad-mode and load choices.
void apply_mod_owned_values(bool netplay, EffectiveConfig& config);
// Players and pads (step 28).
void connect_pads(bool netplay, const EffectiveConfig& config);
// Deadzones once SDL is up.
void apply_deadzones(const EffectiveConfig& config);
void apply_disc_speed(const EffectiveConfig& config);
void load_hotkeys(const char* argv0);
void configure_save_states(const EffectiveConfig& config, const FrontSettings& front);
void arm_diagnostic_traces();

// ---- engine_setup.cpp ----

// Execution tuning, widescreen engine, pad-port options, boot values, overlay region.
void apply_execution_tuning(const CorvantisV4::GameConfig& game, EffectiveConfig& config);
void apply_widescreen_engine(const CorvantisV4::GameConfig& game);
void apply_pad_port_options(const CorvantisV4::RuntimeConfig& runtime);
void apply_overlay_region(const CorvantisV4::GameConfig& game);
// A floor value from game.toml or PSX_OVERLAY_REGION_FLOOR: RAM offset, or 0 when refused.
uint32_t overlay_floor_from_value(uint64_t value, const char* source);

// ---- host_devices.cpp ----

struct WindowSize {
    int width;
    int height;
};
// Window size from the display aspect and configured width; usable_w/h of 0 or less: unknown.
WindowSize window_size_for(int aspect_w, int aspect_h, int configured_width, int usable_w, int usable_h);
// Widest frame the presenter stages (native-wide at 21:9).
constexpr int kWidestFrameWidth = 1706;
constexpr int kStagingHeight = 576;
// The corrections a plan's PGXP plugin switched at activation stand over the settings' ones.
void take_mod_corrections(FrontSettings& front);
// Steps R1 to R8.
void init_renderer_and_gpu(bool netplay, FrontSettings& front);
// Steps H1 to H9; false after a fatal failure was printed.
bool bring_up_host_devices(bool netplay, const char* argv0, const EffectiveConfig& config, FrontSettings& front);

// ---- guest_context.cpp ----

// Zeroes and fills the context, resets the cache, plans BIOS emulation, sets the reset state.
void fill_guest_context(CPUState& cpu, const EffectiveConfig& config);

// ---- run_teardown.cpp ----

// Writes psx_cps_exit_trace.json in the working directory; false when it cannot be opened.
bool write_exit_trace(CPUState& cpu, const char* path = "psx_cps_exit_trace.json");
// Everything after the scheduler returned. An orderly end (a stop request) returns 0; any
// other end is a guest fault and leaves through the fatal path (status 1).
int finish_run(CPUState& cpu);

// ---- window_icon.cpp (declared in app.h) ----

}  // namespace corv_app
