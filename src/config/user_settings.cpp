/*
 * Turns a user's settings file into a UserSettings, pairing stored values with has_ flags that
 * tell a given value from a default. load_user_settings parses the file, then walks the SECTIONS
 * table. For a rule whose key is present it calls a small reader, which tests type and range and
 * usually writes through store(). The controller section is read last and by hand, because its
 * keys are per player and some override or fill in others. A missing file yields plain defaults
 * and an unparsable one sets parse_failed, while a section that is not a table makes the load
 * throw.
 */
#include "config/config.h"
#include "config/settings_keys.h"
#include "config/text_utils.h"
#include "config/toml_document.h"

#include <toml.hpp>

#include <cmath>
#include <cstdlib>
#include <span>
#include <string_view>

namespace CorvantisV4 {

namespace {

namespace fs = std::filesystem;
using S = UserSettings;

// One key of a section and how its value is taken; a value that is absent,
// of another type or not accepted leaves the field and its flag untouched.
struct KeyRule {
    const char* key;
    // A plain function pointer, so the rule tables hold template instantiations with flag, field
    // and limits built in.
    void (*read)(const toml::value& value, S& s);
};

// The rules drive the lookup, not the file: keys without a rule are ignored, and values are read
// in table order whatever their order in the file.
void read_section(const toml::value& root, const char* section, std::span<const KeyRule> rules, S& s)
{
    if (!root.contains(section)) return;
    const toml::value& table = toml::find(root, section);
    // contains() on a value that is not a table throws the library's type
    // error: the one failure the reader passes on.
    for (const KeyRule& rule : rules)
        if (table.contains(rule.key)) rule.read(toml::find(table, rule.key), s);
}

// Flag and Field are pointers to members fixed at compile time. Setting both here keeps them in
// step: a field is not changed without its flag going up.
template <auto Flag, auto Field>
void store(S& s, auto value)
{
    s.*Field = value;
    s.*Flag = true;
}

template <auto Flag, auto Field>
void read_bool(const toml::value& v, S& s)
{
    if (v.is_boolean()) store<Flag, Field>(s, v.as_boolean());
}

// An integer tested as the 64-bit value read.
template <auto Flag, auto Field, int64_t Lo, int64_t Hi>
void read_ranged(const toml::value& v, S& s)
{
    if (!v.is_integer()) return;
    const int64_t n = v.as_integer();
    // The bounds are tested before narrowing, so 4294967297 is refused for supersampling and does
    // not wrap to 1. Out-of-range values are dropped, not clamped.
    if (n >= Lo && n <= Hi) store<Flag, Field>(s, static_cast<int32_t>(n));
}

// The integer keys read as 32-bit values keep only the low 32 bits.
int32_t low32(const toml::value& v)
{
    // Callers test is_integer() first, since as_integer() throws on another type. 4295011396,
    // which is 2^32 + 44100, comes out as 44100.
    return static_cast<int32_t>(v.as_integer());
}

// An accepted spelling and the number stored for it.
struct Word {
    std::string_view text;
    int32_t value;
};

// These arrays are passed to read_word as reference template arguments, which needs objects with
// static storage such as these at namespace scope.
constexpr Word RENDERER_WORDS[] = {{"software", 0}, {"opengl", 1}, {"vulkan", 2}};
constexpr Word TEXTURE_FILTER_WORDS[] = {{"nearest", 0}, {"bilinear", 1}};
constexpr Word FMV_FILTER_WORDS[] = {{"nearest", 0}, {"bilinear", 1}, {"sharp", 2}, {"bicubic", 3}};
constexpr Word CRT_FILTER_WORDS[] = {{"raw", 0}, {"crt", 1}, {"composite", 2}, {"trinitron", 3}};
// Several words may share a number: "on" and "vsync" both store 1.
constexpr Word VSYNC_WORDS[] = {{"on", 1}, {"vsync", 1}, {"off", 0}, {"immediate", 0}, {"adaptive", -1}};

// A case-sensitive word out of a fixed set.
template <auto Flag, auto Field, const auto& Words>
void read_word(const toml::value& v, S& s)
{
    if (!v.is_string()) return;
    const std::string& text = v.as_string().str;
    // An unknown word runs off the end of the loop and leaves field and flag as they were.
    for (const Word& w : Words)
        if (text == w.text) return store<Flag, Field>(s, w.value);
}

// An empty string counts as not given, so the default stays and the flag remains down.
template <auto Flag, auto Field>
void read_text(const toml::value& v, S& s)
{
    if (v.is_string() && !v.as_string().str.empty()) store<Flag, Field>(s, v.as_string().str);
}

// A NUL byte would silently cut the path short wherever it is opened.
template <auto Flag, auto Field>
void read_path(const toml::value& v, S& s)
{
    if (!v.is_string()) return;
    const std::string& text = v.as_string().str;
    // The path is stored as written; a relative one is not resolved against the settings file's
    // folder here.
    if (!text.empty() && text.find('\0') == std::string::npos) store<Flag, Field>(s, fs::path(text));
}

// The nearest of the choices (ascending); a tie goes to the smaller one.
int32_t snap(int32_t value, std::span<const int32_t> choices)
{
    // The choices must not be empty, as front() is read unconditionally.
    int32_t best = choices.front();
    // The strict comparison over ascending choices settles ties: for 125, 100 and 150 are both 25
    // away, and 100 was found first. Widening to 64 bits keeps the subtraction from overflowing
    // near the ends of int32_t.
    for (int32_t c : choices)
        if (std::llabs(int64_t{value} - c) < std::llabs(int64_t{value} - best)) best = c;
    return best;
}

constexpr int32_t REWIND_DEPTHS[] = {50, 100, 150, 200};
constexpr int32_t REWIND_INTERVALS[] = {1, 4, 8, 12, 15};

// Unlike read_ranged, this refuses no integer: a rewind_depth of 1000 becomes 200 and -5 becomes
// 50, both marked as given.
template <auto Flag, auto Field, const auto& Choices>
void read_snapped(const toml::value& v, S& s)
{
    if (v.is_integer()) store<Flag, Field>(s, snap(low32(v), Choices));
}

// Only a TOML float is taken, so 1.0 is read while the integer 1 leaves the default.
void read_scanline_strength(const toml::value& v, S& s)
{
    if (!v.is_floating()) return;
    const double x = v.as_floating();
    // Not a number has no place in the range.
    if (std::isnan(x)) return;
    // Out-of-range values are clamped, not dropped: 1.7 stores 1.0. NaN fails both comparisons and
    // would pass through unchanged, hence the test before this.
    store<&S::has_scanline_strength, &S::scanline_strength>(s, x < 0.0 ? 0.0 : (x > 1.0 ? 1.0 : x));
}

constexpr int32_t FULLSCREEN_MAX = 2;

// Takes either an integer mode or a boolean, where true means mode 1 and false mode 0.
void read_fullscreen(const toml::value& v, S& s)
{
    int32_t mode = 0;
    if (v.is_integer()) mode = low32(v);
    else if (v.is_boolean()) mode = v.as_boolean() ? 1 : 0;
    else return;
    // A mode outside 0 to 2 becomes 0 and still counts as given, so 3 stores 0 with the flag set.
    store<&S::has_fullscreen, &S::fullscreen>(s, mode < 0 || mode > FULLSCREEN_MAX ? 0 : mode);
}

constexpr int32_t INTERPOLATION_FPS_MIN = 90;

void read_interpolation_fps(const toml::value& v, S& s)
{
    if (!v.is_integer()) return;
    const int32_t fps = low32(v);
    // Zero is let through beside the rates from 90 up; 60 or a negative number leaves the setting
    // alone. No upper limit is applied.
    if (fps == 0 || fps >= INTERPOLATION_FPS_MIN)
        store<&S::has_frame_interpolation_fps, &S::frame_interpolation_fps>(s, fps);
}

void read_aspect_ratio(const toml::value& v, S& s)
{
    if (!v.is_string()) return;
    // Parsed into locals so that the two halves change together or not at all. "16:9" passes, as
    // 3*16 >= 4*9 and 32*9 >= 9*16; "1:1" fails, as 3 < 4.
    int w = 0, h = 0;
    if (!parse_aspect_ratio(v.as_string().str, w, h)) return;
    // Two fields share one flag here, which store() cannot express.
    s.aspect_w = w;
    s.aspect_h = h;
    s.has_aspect_ratio = true;
}

// A new key needs only a row here, with its limits or word list as template arguments. A
// window_width of 600 is ignored rather than raised to 640.
const KeyRule VIDEO_KEYS[] = {
    {"renderer", read_word<&S::has_renderer, &S::renderer, RENDERER_WORDS>},
    {"supersampling", read_ranged<&S::has_supersampling, &S::supersampling, 1, 4>},
    {"window_width", read_ranged<&S::has_window_width, &S::window_width, 640, 3840>},
    {"antialiasing", read_bool<&S::has_antialiasing, &S::antialiasing>},
    {"texture_filtering", read_word<&S::has_texture_filtering, &S::texture_filtering, TEXTURE_FILTER_WORDS>},
    {"fmv_filter", read_word<&S::has_fmv_filter, &S::fmv_filter, FMV_FILTER_WORDS>},
    {"geometry_correction", read_bool<&S::has_geometry_correction, &S::geometry_correction>},
    {"perspective_texturing", read_bool<&S::has_perspective_texturing, &S::perspective_texturing>},
    {"crt_filter", read_word<&S::has_crt_filter, &S::crt_filter, CRT_FILTER_WORDS>},
    {"scanlines", read_bool<&S::has_scanlines, &S::scanlines>},
    {"scanline_strength", read_scanline_strength},
    {"auto_skip_fmv", read_bool<&S::has_auto_skip_fmv, &S::auto_skip_fmv>},
    {"turbo_loads", read_bool<&S::has_turbo_loads, &S::turbo_loads>},
    {"fast_boot", read_bool<&S::has_fast_boot, &S::fast_boot>},
    {"bios_hle", read_bool<&S::has_bios_hle, &S::bios_hle>},
    {"fullscreen", read_fullscreen},
    {"low_latency_input", read_bool<&S::has_low_latency_input, &S::low_latency_input>},
    {"vsync", read_word<&S::has_vsync, &S::vsync, VSYNC_WORDS>},
    {"frame_interpolation", read_bool<&S::has_frame_interpolation, &S::frame_interpolation>},
    {"frame_interpolation_fps", read_interpolation_fps},
    {"aspect_ratio", read_aspect_ratio},
    {"adaptive_view", read_bool<&S::has_adaptive_view, &S::adaptive_view>},
    {"rewind", read_bool<&S::has_rewind, &S::rewind>},
    {"rewind_depth", read_snapped<&S::has_rewind_depth, &S::rewind_depth, REWIND_DEPTHS>},
    {"rewind_interval", read_snapped<&S::has_rewind_interval, &S::rewind_interval, REWIND_INTERVALS>},
};

constexpr int32_t FREQUENCIES[] = {32000, 32040, 44100, 48000};

void read_frequency(const toml::value& v, S& s)
{
    if (!v.is_integer()) return;
    const int32_t rate = low32(v);
    // The rate must match exactly; 22050 is ignored, not moved to the nearest entry.
    for (int32_t f : FREQUENCIES)
        if (rate == f) return store<&S::has_frequency, &S::frequency>(s, rate);
}

const KeyRule AUDIO_KEYS[] = {
    {"frequency", read_frequency},
    {"spu_hq", read_bool<&S::has_spu_hq, &S::spu_hq>},
};

// 1000 plus a mask of all 21 buttons, the largest hotkey code.
constexpr int64_t PAD_CODE_MAX = 2098151;

// Only the bounds are tested. The upper one is 1000 + (2^21 - 1) = 2098151, which fits the 32-bit
// field.
const KeyRule HOTKEY_KEYS[] = {
    {"rewind_pad", read_ranged<&S::has_rewind_pad, &S::rewind_pad, 0, PAD_CODE_MAX>},
    {"save_state_menu_pad", read_ranged<&S::has_save_state_menu_pad, &S::save_state_menu_pad, 0, PAD_CODE_MAX>},
};

const KeyRule LAUNCHER_KEYS[] = {
    {"skip_launcher", read_bool<&S::has_skip_launcher, &S::skip_launcher>},
};

const KeyRule NETPLAY_KEYS[] = {
    {"player_name", read_text<&S::has_player_name, &S::player_name>},
    {"lobby_url", read_text<&S::has_lobby_url, &S::lobby_url>},
};

const KeyRule BIOS_KEYS[] = {
    {"path", read_path<&S::has_bios_path, &S::bios_path>},
};

void read_selected(const toml::value& v, S& s)
{
    if (!v.is_integer()) return;
    const int32_t n = low32(v);
    // Anything below 1 is raised to 1 and still marked as given.
    store<&S::has_selected, &S::selected>(s, n < 1 ? 1 : n);
}

const KeyRule DISC_KEYS[] = {
    {"path", read_path<&S::has_disc_path, &S::disc_path>},
    {"selected", read_selected},
};

const KeyRule MEMCARD_KEYS[] = {
    {"dir", read_path<&S::has_memcard_dir, &S::memcard_dir>},
    {"card1", read_path<&S::has_card1, &S::card1>},
    {"card2", read_path<&S::has_card2, &S::card2>},
    {"enable1", read_bool<&S::has_enable1, &S::enable1>},
    {"enable2", read_bool<&S::has_enable2, &S::enable2>},
};

const KeyRule LOCALIZATION_KEYS[] = {
    {"language", read_text<&S::has_language, &S::language>},
};

// Entries must be lower case, because the text is lowered before it is compared.
constexpr std::string_view TIMING_MODES[] = {"stock", "off", "medium", "permissive", "easy", "custom"};
constexpr int64_t EXTRA_WINDOW_MAX = 60;

void read_timing_mode(const toml::value& v, S& s)
{
    if (!v.is_string()) return;
    std::string mode = lower_ascii(v.as_string().str);
    // The lowered spelling is what gets stored, so "Easy" ends up as "easy". The move happens only
    // on the way out, so no later comparison sees an emptied string.
    for (std::string_view m : TIMING_MODES)
        if (mode == m) return store<&S::has_timing_mode, &S::timing_mode>(s, std::move(mode));
}

const KeyRule TIMING_KEYS[] = {
    {"mode", read_timing_mode},
    {"extra_early", read_ranged<&S::has_extra_early, &S::extra_early, 0, EXTRA_WINDOW_MAX>},
    {"extra_late", read_ranged<&S::has_extra_late, &S::extra_late, 0, EXTRA_WINDOW_MAX>},
};

constexpr int64_t DEADZONE_MAX = 32767;

// Leaves out untouched unless it returns true, and leaves the flag to the caller: player flags are
// array elements, which a pointer to member in store() cannot name.
bool read_deadzone(const toml::value& table, const char* key, int32_t& out)
{
    if (!table.contains(key)) return false;
    const toml::value& v = toml::find(table, key);
    if (!v.is_integer() || v.as_integer() < 0 || v.as_integer() > DEADZONE_MAX) return false;
    out = static_cast<int32_t>(v.as_integer());
    return true;
}

// The index p picks both the key names and the array slots, so it must lie in 0 to
// SETTINGS_PLAYERS - 1.
void read_player(const toml::value& table, int p, S& s)
{
    if (table.contains(kDevKeys[p])) {
        const toml::value& v = toml::find(table, kDevKeys[p]);
        if (v.is_string() && !v.as_string().str.empty()) {
            s.device[p] = v.as_string().str;
            s.has_device[p] = true;
        }
    }
    if (table.contains(kAnalogKeys[p])) {
        const toml::value& v = toml::find(table, kAnalogKeys[p]);
        if (v.is_boolean()) {
            s.pad_mode[p] = v.as_boolean() ? PAD_MODE_ANALOG : PAD_MODE_DIGITAL;
            s.has_pad_mode[p] = true;
        }
    }
    // Read after the analog key, so it wins.
    if (table.contains(kModeKeys[p])) {
        const toml::value& v = toml::find(table, kModeKeys[p]);
        if (v.is_string()) {
            // An unknown word falls back to analog and is still stored, so it overrides even an
            // analog key set to false. A mode that is not a string leaves the analog key's result
            // standing.
            s.pad_mode[p] = pad_mode_from_settings_string(v.as_string().str, PAD_MODE_ANALOG);
            s.has_pad_mode[p] = true;
        }
    }
    if (read_deadzone(table, kDzKeys[p], s.player_deadzone[p])) s.has_player_deadzone[p] = true;
}

// Kept out of SECTIONS because these keys live in the controller table, which read_controller
// walks itself.
const KeyRule MULTITAP_KEYS[] = {
    {"multitap", read_bool<&S::has_multitap, &S::multitap>},
    {"multitap_analog", read_bool<&S::has_multitap_analog, &S::multitap_analog>},
};

void read_controller(const toml::value& root, S& s)
{
    if (!root.contains("controller")) return;
    const toml::value& table = toml::find(root, "controller");
    // Players come first: the shared deadzone below relies on their flags to see who has a value
    // of their own.
    for (int p = 0; p < SETTINGS_PLAYERS; ++p) read_player(table, p, s);
    for (const KeyRule& rule : MULTITAP_KEYS)
        if (table.contains(rule.key)) rule.read(toml::find(table, rule.key), s);
    // The shared key fills in only players without a deadzone of their own.
    if (!read_deadzone(table, "deadzone", s.deadzone)) return;
    s.has_deadzone = true;
    // With a shared 8000 and 4000 for player 0, player 0 keeps 4000 and the rest get 8000.
    // Afterwards all player flags are up, so they no longer tell own values from shared ones.
    for (int p = 0; p < SETTINGS_PLAYERS; ++p) {
        if (s.has_player_deadzone[p]) continue;
        s.player_deadzone[p] = s.deadzone;
        s.has_player_deadzone[p] = true;
    }
}

struct Section {
    const char* name;
    std::span<const KeyRule> rules;
};

// The spans point at the static tables above, which live as long as the program. "controller" is
// absent because read_controller handles it.
const Section SECTIONS[] = {
    {"video", VIDEO_KEYS},       {"audio", AUDIO_KEYS},   {"hotkeys", HOTKEY_KEYS},
    {"launcher", LAUNCHER_KEYS}, {"netplay", NETPLAY_KEYS}, {"bios", BIOS_KEYS},
    {"disc", DISC_KEYS},         {"memcard", MEMCARD_KEYS}, {"localization", LOCALIZATION_KEYS},
    {"brevant_timing", TIMING_KEYS},
};

}  // namespace

UserSettings load_user_settings(const fs::path& path)
{
    UserSettings settings;
    std::error_code ec;
    // The error_code overload keeps the check from throwing; a failed check is treated like a
    // missing file, with parse_failed left false.
    if (path.empty() || !fs::exists(path, ec) || ec) return settings;
    toml::value root;
    try {
        root = parse_toml_file(path);
    } catch (...) {
        // Catches everything, since parse_toml_file throws its own errors and also lets other
        // library failures through. Nothing has been stored yet, so the caller gets pure defaults
        // plus this mark.
        settings.parse_failed = true;
        return settings;
    }
    // Outside the try block, so a line such as video = 3 reaches the caller as an exception
    // instead of setting parse_failed.
    for (const Section& section : SECTIONS) read_section(root, section.name, section.rules, settings);
    read_controller(root, settings);
    return settings;
}

}  // namespace CorvantisV4
