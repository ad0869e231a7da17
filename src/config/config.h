// Configuration and executable loading: public interface.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace CorvantisV4 {

// Pad modes as every configuration model stores them.
constexpr int PAD_MODE_ANALOG = 1;
constexpr int PAD_MODE_DIGITAL = 2;

// Runtime preferences of the game description. A default-constructed record
// is the state the reader starts from; has_* flags tell a key the game author
// set from one left at its default.
struct RuntimeConfig {
    struct LanguageOption {
        std::string code;
        std::string label;
    };
    struct WarmCdRoute {
        uint32_t arm_lba = 0;
        std::vector<uint32_t> lbas;
        int32_t instant_max_per_frame = 32;
    };

    bool has_debug_port = false;
    uint16_t debug_port = 0;
    std::string language = "en";
    std::vector<LanguageOption> languages;
    bool has_window_title = false;
    std::string window_title;
    bool has_controller = false;
    std::string controller;
    bool has_memcard_dir = false;
    std::filesystem::path memcard_dir;
    bool has_disc_speed = false;
    std::string disc_speed;
    bool has_instant_max_per_frame = false;
    int32_t instant_max_per_frame = 0;
    std::vector<WarmCdRoute> warm_cd_routes;
    bool fast_boot = false;
    bool zozodira = true;
    bool bios_hle = true;
    bool bios_hle_keep_intro = false;
    bool hle_scheduler = true;
    bool overlay_cache = false;
    bool overlay_capture_history = false;
    std::string overlay_capture_persist_dir;
    bool turbo_loads = false;
    bool has_turbo_loads = false;
    bool offer_turbo_loads = false;
    bool has_offer_turbo_loads = false;
    bool turbo_audio_sink = false;
    bool idle_skip = false;
    bool poll_compress = true;
    bool has_overlay_autocompile_cmd = false;
    std::string overlay_autocompile_cmd;
    bool has_overlay_autocompile_cmd_tcc = false;
    std::string overlay_autocompile_cmd_tcc;
    std::string overlay_backend;
    bool has_overlay_region_floor = false;
    uint32_t overlay_region_floor = 0;
    std::vector<uint32_t> overlay_native_block;
    bool has_brevant_timing = false;
    std::string timing_mode = "stock";
    int32_t extra_early = 0;
    int32_t extra_late = 0;
    int32_t supersampling = 1;
    int32_t window_width = 0;
    bool antialiasing = true;
    int32_t texture_filtering = 0;  // 0 nearest, 1 bilinear
    int32_t fmv_filter = 0;         // 0 nearest, 1 bilinear, 2 sharp, 3 bicubic
    int32_t renderer = 1;           // 0 software, 1 opengl, 2 vulkan
    bool geometry_correction = false;
    bool perspective_texturing = false;
    bool pgxp_cpu_mode = false;
    double pgxp_tolerance = 0.5;
    bool offer_vulkan = false;
    bool low_latency_input = true;
    int32_t vsync = 1;  // 1 on, 0 off, -1 adaptive
    bool frame_interpolation = false;
    int32_t frame_interpolation_fps = 0;  // 0: the display rate
    bool offer_frame_interpolation = true;
    int32_t crt_filter = 0;  // 0 raw, 1 crt, 2 composite, 3 trinitron
    bool scanlines = false;
    double scanline_strength = 0.5;
    bool auto_skip_fmv = false;
    bool offer_skip_fmv = true;
    uint32_t fmv_skip_total_table = 0;
    uint32_t fmv_skip_movie_id = 0;
    uint32_t fmv_skip_end_total = 0;
    bool fmv_skip_no_xa = false;
    int32_t fmv_skip_no_xa_hold = 4;
    int32_t aspect_w = 4;
    int32_t aspect_h = 3;
    int32_t buffer_ms = 180;
    bool spu_hq = false;
    bool has_pad_mode = false;
    int32_t pad1_mode = PAD_MODE_ANALOG;
    int32_t pad2_mode = PAD_MODE_ANALOG;
    bool has_p1_device = false;
    bool has_p2_device = false;
    std::string p1_device;
    std::string p2_device;
    bool lock_mode = false;
    bool lock_device = false;
    bool has_deadzone = false;
    int32_t deadzone = 0;
    bool has_multitap_port = false;
    int32_t multitap_port = 1;
    bool has_multitap_analog = false;
    bool multitap_analog = true;
    bool legacy_pad_config = false;
    bool has_anti_deadzone = false;
    int32_t anti_deadzone = 0;
};

// What netplay expects of a disc; the disc identification checks a disc against it.
struct NetplayDiscExpect {
    bool require_cue = false;
    int32_t required_tracks = 0;  // below 1: any
    bool check_leadout = false;
    uint32_t required_leadout_lba = 0;
    std::string required_disc_fp;  // lower case; empty: not checked
};

// One guarded replacement of one guest instruction word.
struct RecompilerPatch {
    std::string id;
    uint32_t address = 0;
    uint32_t expected = 0;
    uint32_t replacement = 0;
    std::string note;
};

// A guest LUI whose immediate is a signed x bound.
struct WidescreenSignedBoundSite {
    uint32_t address = 0;
    uint32_t expected = 0;
};

// A compare of a cull test and the result to take there.
struct WidescreenCullKeepSite {
    uint32_t address = 0;
    uint32_t expected = 0;
    int32_t result = 0;
};

// An angle limit loaded by an immediate add.
struct WidescreenAngleSite {
    uint32_t address = 0;
    uint32_t expected = 0;
};

// A compare of the aspect-cone visibility test.
struct WidescreenAspectConeSite {
    uint32_t address = 0;
    uint32_t expected = 0;
    int32_t cosine_threshold = 0;
    int32_t object_reg = 0;
    int32_t x_reg = 0;
    int32_t z_reg = 0;
    int32_t y_reg = 0;
    bool queue_guard = true;
};

// The game description (game.toml). Guest addresses and instruction words
// are kept exactly as written; every path the loader sets is absolute.
struct GameConfig {
    std::filesystem::path config_path;
    std::filesystem::path project_root;
    std::string name;
    std::string id;
    std::string region;
    int32_t players = 1;
    std::filesystem::path exe;
    uint32_t load_address = 0;
    uint32_t entry_pc = 0;
    uint32_t text_size = 0;
    uint32_t stack_base = 0x801FFFF0;
    std::vector<std::filesystem::path> discs;
    std::vector<std::string> disc_serials;
    bool has_disc_crc = false;
    uint32_t disc_crc = 0;
    std::string disc_sha1;
    NetplayDiscExpect netplay_expect;
    std::vector<std::string> required_disc_fps;
    std::string local_viewport;
    std::string local_viewport_aspect;
    std::filesystem::path seeds;
    std::filesystem::path bios_thunks;
    std::filesystem::path bios_config;
    std::filesystem::path out_dir;
    bool strict = true;
    std::string discovery = "whole-image";
    std::string out_stem;
    std::vector<RecompilerPatch> patches;
    RuntimeConfig runtime;
    std::vector<uint32_t> sprite_tag_funcs;
    uint32_t sprite_anchor_addr = 0;
    bool hud_sprt_squash = false;
    bool auto_ui_squash = false;
    std::vector<uint32_t> data_shard_funcs;
    std::vector<uint32_t> mod_function_entry_funcs;
    std::vector<uint32_t> hot_funcs;
    bool load_charge_batch = false;
    std::vector<uint32_t> load_charge_batch_funcs;
    uint32_t vsync_query_func = 0;
    uint32_t vsync_query_counter_addr = 0;
    uint32_t vsync_query_gpustat_ptr_addr = 0;
    uint32_t vsync_query_timer1_ptr_addr = 0;
    uint32_t vsync_query_timer1_cache_addr = 0;
    std::vector<uint32_t> event_horizon_sites;
    std::vector<uint32_t> event_horizon_extra_sites;
    bool event_horizon_any = false;
    std::vector<uint32_t> bias_sites;
    std::vector<uint32_t> range_sites;
    std::vector<uint32_t> a1_sites;
    std::vector<uint32_t> screen_x_sites;
    std::vector<uint32_t> slti_sites;
    std::vector<uint32_t> slti_lower_sites;
    std::vector<uint32_t> bltz_sites;
    std::vector<uint32_t> negsub_sites;
    std::vector<uint32_t> vxrange_sites;
    std::vector<uint32_t> depth_sites;
    std::vector<uint32_t> plane_nx_sites;
    std::vector<uint32_t> xclip_load_sites;
    std::vector<uint32_t> nclip_keep_sites;
    std::vector<uint32_t> nclip_exact_sites;
    std::vector<uint32_t> branch_keep_sites;
    std::vector<WidescreenCullKeepSite> cull_keep;
    std::vector<WidescreenAngleSite> cull_angle;
    std::vector<WidescreenAspectConeSite> aspect_cone_sites;
    uint32_t aspect_cone_forward_addr = 0;
    int32_t aspect_cone_object_type_offset = 0;
    int32_t aspect_cone_object_reg = 0;
    int32_t aspect_cone_x_reg = 0;
    int32_t aspect_cone_z_reg = 0;
    int32_t aspect_cone_y_reg = 0;
    int32_t aspect_cone_hysteresis_pixels = 0;
    int32_t aspect_cone_queue_reserve = 0;
    std::array<uint32_t, 3> aspect_cone_queue_count_addrs{};
    std::array<int32_t, 3> aspect_cone_queue_capacities{};
    std::array<uint32_t, 3> aspect_cone_queue_type_masks{};
    int32_t guard_pixels = 0;
    int32_t activation_guard_pixels = 0;
    std::vector<uint32_t> screen_w_imms{0x140, 0x141};
    std::vector<uint32_t> screen_h_imms{0xE0, 0xF1};
    std::vector<uint32_t> backdrop_x_sites;
    std::vector<uint32_t> unsquash_funcs;
    std::vector<uint32_t> dome_call_sites;
    bool auto_screen_x = false;
    bool auto_backdrop = false;
    bool full_2d = false;
    bool gte_game_mode = false;
    bool precise_nclip = false;
    uint32_t gameplay_state_addr = 0;
    std::vector<uint32_t> gameplay_state_values;
    bool native_wide = true;
    bool nw_hud_corners = false;
    uint32_t nw_left_hud_packet_lo = 0;
    uint32_t nw_left_hud_packet_hi = 0;
    bool nw_backdrop = false;
    bool clear_reveal = false;
    bool nw_flat_backdrop = false;
    bool nw_phase_backdrop = false;
    bool nw_textured_edges = false;
    int32_t nw_textured_edge_scale = 0;
    bool nw_full_mirror = false;
    std::vector<WidescreenSignedBoundSite> signed_x_bound;
    bool offer_widescreen = true;
    bool offer_vulkan = false;
    bool adaptive_view = false;
    bool offer_ultrawide = false;
    uint32_t bg2d_count_site = 0;
    uint32_t bg2d_startcol_site = 0;
    uint32_t bg2d_startx_site = 0;
    uint32_t bg2d_stream_left_site = 0;
    uint32_t bg2d_stream_right_site = 0;
    uint32_t bg2d_bufbase_site = 0;
    uint32_t bg2d_cap_site = 0;
    uint32_t bg2d_layer_base = 0x800971F8;
    uint32_t bg2d_ring_base = 0x800A21B8;
    uint32_t bg2d_map_size_addr = 0x800CD338;
    uint32_t bg2d_layer_stride_addr = 0x8008EC10;
    uint32_t bg2d_ring_cols = 64;
    uint32_t bg2d_layer_count = 3;
    uint32_t bg2d_layer_struct_stride = 84;
    uint32_t bg2d_init_func = 0;
    uint32_t bg2d_packet_cap = 1000;
};

// ---- config_loader.cpp ----

// Reads game.toml into a GameConfig. Throws std::runtime_error whose text
// names the file (or a TOML library exception) on the first bad value.
GameConfig load_game_config(const std::filesystem::path& file);

// ---- overlay_cache_hash.cpp ----

// The code-shaping parts of the game description reduced to one 32-bit
// number (FNV-1a over a fixed feed), named in the overlay cache's folder.
uint32_t overlay_codegen_config_hash(const GameConfig& config);

// ---- value_parsers.cpp ----

// Hex text as strtoul reads it in base 16 with a 32-bit unsigned long; name
// is used only in the failure message. Leaves errno untouched.
uint32_t parse_hex(const std::string& text, const std::string& name);
// "W:H" with both in 1..99, no narrower than 4:3 and no wider than 32:9.
// Writes both outputs only on success.
bool parse_aspect_ratio(const std::string& text, int& width, int& height);
// game.toml pad-mode words; "hybrid" throws.
int pad_mode_from_string(const std::string& text, int fallback);
// settings.toml pad-mode words; "hybrid" reads as analog.
int pad_mode_from_settings_string(const std::string& text, int fallback);
const char* pad_mode_to_string(int mode);

// ---- project_root.cpp ----

// The nearest directory (the file's own and up to seven ancestors) holding a
// project marker, else the configuration file's own directory.
std::filesystem::path find_project_root(const std::filesystem::path& path);
// The executable file name without a trailing ".bin" or ".exe" (any case).
std::string derive_out_stem(const std::string& name);

}  // namespace CorvantisV4

namespace Corvantis {

// The 2,048-byte PS-X EXE header, little-endian words as stored in the file.
struct PS1ExeHeader {
    char magic[8];
    uint32_t text_offset;
    uint32_t data_offset;
    uint32_t initial_pc;
    uint32_t initial_gp;
    uint32_t text_addr;
    uint32_t text_size;
    uint32_t data_addr;
    uint32_t data_size;
    uint32_t bss_addr;
    uint32_t bss_size;
    uint32_t stack_base;
    uint32_t stack_offset;
    uint32_t saved_regs[5];
    unsigned char marker[0x800 - 0x4C];
};
static_assert(sizeof(PS1ExeHeader) == 0x800, "PS-X EXE header is 2,048 bytes");

struct PS1Executable {
    PS1ExeHeader header;
    std::vector<uint8_t> data;  // the image; text_size bytes once validated

    bool validate(std::string& error) const;
};

// ---- ps1_exe_parser.cpp ----

// Never throws for a bad file: failures return an empty result or false with
// the reason in error. A success may leave the entry-point warning in error.
class PS1ExeParser {
public:
    static std::optional<PS1Executable> parse_file(const std::filesystem::path& path, std::string& error);
    static std::optional<PS1Executable> parse_buffer(const std::vector<uint8_t>& bytes, std::string& error);
    static bool validate_header(const PS1ExeHeader& header, std::string& error);
};

// Checks a configured text size against the executable and may shorten its
// image to it; leaves the executable unchanged on failure.
bool apply_static_analysis_bound(PS1Executable& executable, uint32_t text_size, std::string& error);

}  // namespace Corvantis

// ======== User settings (settings.toml) ========

namespace CorvantisV4 {

constexpr int SETTINGS_PLAYERS = 5;

// The player's settings.toml. Each value is paired with a present flag that
// is set only when the file holds the key with an accepted value; a
// default-constructed record is the state the reader starts from.
struct UserSettings {
    bool parse_failed = false;  // the file exists but is no readable TOML

    bool has_renderer = false;
    int32_t renderer = 1;  // 0 software, 1 opengl, 2 vulkan
    bool has_supersampling = false;
    int32_t supersampling = 1;
    bool has_window_width = false;
    int32_t window_width = 1280;
    bool has_antialiasing = false;
    bool antialiasing = true;
    bool has_texture_filtering = false;
    int32_t texture_filtering = 0;  // 0 nearest, 1 bilinear
    bool has_fmv_filter = false;
    int32_t fmv_filter = 0;  // 0 nearest, 1 bilinear, 2 sharp, 3 bicubic
    bool has_geometry_correction = false;
    bool geometry_correction = false;
    bool has_perspective_texturing = false;
    bool perspective_texturing = false;
    bool has_crt_filter = false;
    int32_t crt_filter = 0;  // 0 raw, 1 crt, 2 composite, 3 trinitron
    bool has_scanlines = false;
    bool scanlines = false;
    bool has_scanline_strength = false;
    double scanline_strength = 0.5;
    bool has_auto_skip_fmv = false;
    bool auto_skip_fmv = false;
    bool has_turbo_loads = false;
    bool turbo_loads = false;
    bool has_fast_boot = false;
    bool fast_boot = false;
    bool has_bios_hle = false;
    bool bios_hle = false;
    bool has_fullscreen = false;
    int32_t fullscreen = 0;  // 0..2
    bool has_low_latency_input = false;
    bool low_latency_input = true;
    bool has_vsync = false;
    int32_t vsync = 1;  // 1 on, 0 off, -1 adaptive
    bool has_frame_interpolation = false;
    bool frame_interpolation = false;
    bool has_frame_interpolation_fps = false;
    int32_t frame_interpolation_fps = 0;  // 0: the display rate
    bool has_skip_launcher = false;
    bool skip_launcher = false;
    bool has_player_name = false;
    std::string player_name;
    bool has_lobby_url = false;
    std::string lobby_url;
    bool has_aspect_ratio = false;
    int32_t aspect_w = 4;
    int32_t aspect_h = 3;
    bool has_adaptive_view = false;
    bool adaptive_view = false;
    bool has_rewind = false;
    bool rewind = false;
    bool has_rewind_depth = false;
    int32_t rewind_depth = 50;
    bool has_rewind_interval = false;
    int32_t rewind_interval = 15;
    bool has_rewind_pad = false;
    int32_t rewind_pad = 1272;  // Back + right stick button
    bool has_save_state_menu_pad = false;
    int32_t save_state_menu_pad = 2040;  // Back + right shoulder
    bool has_spu_hq = false;
    bool spu_hq = false;
    bool has_frequency = false;
    int32_t frequency = 44100;
    bool has_bios_path = false;
    std::filesystem::path bios_path;
    bool has_disc_path = false;
    std::filesystem::path disc_path;
    bool has_selected = false;
    int32_t selected = 1;
    bool has_memcard_dir = false;
    std::filesystem::path memcard_dir;
    bool has_card1 = false;
    std::filesystem::path card1;
    bool has_card2 = false;
    std::filesystem::path card2;
    bool has_enable1 = false;
    bool enable1 = true;
    bool has_enable2 = false;
    bool enable2 = true;
    // Per player, indexed by player number minus one.
    std::array<bool, SETTINGS_PLAYERS> has_device{};
    std::array<std::string, SETTINGS_PLAYERS> device{"keyboard", "none", "none", "none", "none"};
    std::array<bool, SETTINGS_PLAYERS> has_pad_mode{};
    std::array<int32_t, SETTINGS_PLAYERS> pad_mode{PAD_MODE_ANALOG, PAD_MODE_ANALOG, PAD_MODE_ANALOG,
                                                   PAD_MODE_ANALOG, PAD_MODE_ANALOG};
    std::array<bool, SETTINGS_PLAYERS> has_player_deadzone{};
    std::array<int32_t, SETTINGS_PLAYERS> player_deadzone{3277, 3277, 3277, 3277, 3277};
    bool has_deadzone = false;
    int32_t deadzone = 3277;  // the shared key
    bool has_multitap = false;
    bool multitap = true;
    bool has_multitap_analog = false;
    bool multitap_analog = true;
    bool has_language = false;
    std::string language = "en";
    bool has_timing_mode = false;
    std::string timing_mode = "stock";  // lower case
    bool has_extra_early = false;
    int32_t extra_early = 0;
    bool has_extra_late = false;
    int32_t extra_late = 0;
};

// ---- user_settings.cpp ----

// Never fails for a missing file or a bad value: bad values are skipped and
// an unparsable file only sets parse_failed. A section that is not a table
// throws the TOML library's type error.
UserSettings load_user_settings(const std::filesystem::path& path);

// ---- settings_writer.cpp ----

// Writes the keys whose present flag is set, replacing the file atomically.
// False when the file could not be written completely; the old file then
// stays as it was.
bool save_user_settings(const std::filesystem::path& path, const UserSettings& settings);

// ---- controller_upsert.cpp ----

// Sets key = true/false in the [controller] table of a game.toml, keeping
// every other line. False for a null or empty key, a file that exists but
// cannot be read, or a failed write (the old file then stays as it was).
bool upsert_game_toml_controller_bool(const std::filesystem::path& path, const char* key, bool value);

}  // namespace CorvantisV4

// ======== Game options (game_options.toml and the .options file) ========

namespace CorvantisV4 {

// One [[option]] of game_options.toml: a value the game keeps in guest RAM.
struct GameOption {
    std::string name;
    uint32_t addr = 0;
    int32_t size = 1;  // bytes, 1 or 2, little-endian
    uint32_t init_store_pc = 0;
    bool has_bounds = false;
    int64_t min = 0;
    int64_t max = 0;
};

// ---- game_options.cpp ----

// The options in file order; empty when the path is empty or the file does
// not exist. Throws on a bad file.
std::vector<GameOption> load_game_options(const std::filesystem::path& path);

}  // namespace CorvantisV4

// ---- game_options.cpp ----

// Arms up to 32 options and reads their persisted values back. Null minima
// or maxima mean no bound; a null name is "f". Returns the number armed, or
// -1 when the path was refused.
int game_options_configure(const char* path, const uint32_t* addrs, const uint8_t* sizes, const char* const* names,
                           const int32_t* mins, const int32_t* maxs, int count);
// Exit handler: rewrites the persisted file from guest RAM.
void game_options_save_now();
// The value to store at addr: the option's read-back value, else value.
uint32_t psx_game_option_store(uint32_t addr, uint32_t value);
// The armed state as one JSON object in buf (always terminated when size is
// positive); returns the number of characters written.
int game_options_debug_json(char* buf, int size);

// ======== BIOS profiles and the ROM search ========

namespace CorvantisV4 {

// A call-vector table of the kernel.
struct BiosVector {
    uint32_t ram_addr = 0;
    int32_t index_reg = 0;
    uint32_t table_rom_addr = 0;
    int32_t table_count = 0;
    uint32_t table_ram_addr = 0;
};

struct BiosAlias {
    uint32_t ram_addr = 0;
    uint32_t target_key = 0;
};

// A ROM range the kernel copies to RAM.
struct BiosCopyRegion {
    std::string name;
    uint32_t rom_lo = 0;
    uint32_t rom_hi = 0;
    uint32_t ram_lo = 0;
    uint32_t runtime_base = 0;
    bool dispatch_ram = false;  // dispatch key "ram" (else "rom")
    bool kernel_bless = false;
};

// A BIOS profile: one ROM image described for code generation. Paths are absolute.
struct BiosConfig {
    std::filesystem::path config_path;
    std::filesystem::path project_root;
    std::string name;
    std::string id;
    std::filesystem::path rom;
    uint32_t load_address = 0;
    uint32_t entry_pc = 0;
    uint32_t text_size = 0;
    std::string image_sha256;
    bool redistributable = false;
    std::filesystem::path seeds;
    std::filesystem::path out_dir;
    bool strict = true;
    std::string out_stem;
    std::vector<BiosVector> bios_vectors;
    std::vector<BiosAlias> bios_aliases;
    std::vector<BiosCopyRegion> copy_regions;
    std::vector<uint32_t> install_slots;
    uint32_t shell_entry_phys = 0;
    uint32_t deliver_event_ret = 0;
};

// ---- bios_profiles.cpp ----

// Reads and validates a BIOS profile; throws std::runtime_error naming the
// file (or a TOML library exception) on every problem.
BiosConfig load_bios_config(const std::filesystem::path& path);

// ---- bios_rom_search.cpp ----

// The file stem after its last '-', upper-cased: psx-scph5501.BIN gives SCPH5501.
std::string bios_model_token(const std::filesystem::path& path);
// For a path that is not an existing file: the first .bin or .rom file with
// the same model token in its folder, then in that folder's bios folder;
// otherwise the path itself.
std::filesystem::path resolve_bios_rom(const std::filesystem::path& path);

}  // namespace CorvantisV4
