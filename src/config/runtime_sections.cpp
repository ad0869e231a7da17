#include "config/game_sections.h"
#include "config/text_utils.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <string_view>
#include "core/guest.h"

namespace CorvantisV4 {

namespace {

namespace fs = std::filesystem;
using WarmCdRoute = RuntimeConfig::WarmCdRoute;

struct RuntimeReader {
    RuntimeConfig& rc;
    const fs::path& project_root;
};

// One key of a section and what reading it does; a section is a table of these,
// read in order, each only when the key is present.
struct KeyRule {
    const char* key;
    void (*read)(const toml::value& value, RuntimeReader& r);
};

void read_section(const toml::value& root, const char* section, std::span<const KeyRule> rules, RuntimeReader& r)
{
    if (!root.contains(section)) return;
    const toml::value& table = toml::find(root, section);
    for (const KeyRule& rule : rules)
        if (table.contains(rule.key)) rule.read(toml::find(table, rule.key), r);
}

[[noreturn]] void fail(std::string text)
{
    throw std::runtime_error(std::move(text));
}

// An integer read as 64 bits and tested against lo..hi; the message takes the value.
int64_t ranged(const toml::value& v, int64_t lo, int64_t hi, std::string_view message)
{
    const auto n = toml::get<int64_t>(v);
    if (n < lo || n > hi) fail(fmt::format(fmt::runtime(message), n));
    return n;
}

int32_t ranged32(const toml::value& v, int64_t lo, int64_t hi, std::string_view message)
{
    return static_cast<int32_t>(ranged(v, lo, hi, message));
}

struct Word {
    std::string_view text;
    int32_t value;
};

// A case-sensitive word out of a fixed set; the message takes the text.
int32_t word_value(const toml::value& v, std::span<const Word> words, std::string_view message)
{
    const auto text = toml::get<std::string>(v);
    for (const Word& w : words)
        if (text == w.text) return w.value;
    fail(fmt::format(fmt::runtime(message), text));
}

template <auto Field>
void store_bool(const toml::value& v, RuntimeReader& r)
{
    r.rc.*Field = toml::get<bool>(v);
}

template <auto Field, auto Flag>
void store_bool_flagged(const toml::value& v, RuntimeReader& r)
{
    r.rc.*Field = toml::get<bool>(v);
    r.rc.*Flag = true;
}

template <auto Field>
void store_string(const toml::value& v, RuntimeReader& r)
{
    r.rc.*Field = toml::get<std::string>(v);
}

// ---- warm CD routes ----

constexpr int64_t LBA_MAX = 0x7FFFFFFF;
constexpr size_t ROUTE_LBAS_MAX = 64;
constexpr size_t ROUTES_MAX = 16;
constexpr int64_t FRAME_BUDGET_MAX = 4096;
constexpr int32_t FRAME_BUDGET_DEFAULT = 32;

void read_route(const toml::value& table, const std::string& context, std::vector<WarmCdRoute>& routes)
{
    if (!table.contains("arm_lba") || !table.contains("lbas")) fail(context + " arm_lba and lbas are required");
    WarmCdRoute route;
    const auto arm = toml::find<int64_t>(table, "arm_lba");
    if (arm < 0 || arm > LBA_MAX) fail(fmt::format("{} arm_lba out of range: {}", context, arm));
    route.arm_lba = static_cast<uint32_t>(arm);
    const auto& lbas = toml::find(table, "lbas").as_array();
    if (lbas.empty() || lbas.size() > ROUTE_LBAS_MAX) fail(context + " lbas must contain 1..64 entries");
    for (const toml::value& element : lbas) {
        const auto lba = toml::get<int64_t>(element);
        if (lba < 0 || lba > LBA_MAX) fail(fmt::format("{} LBA out of range: {}", context, lba));
        route.lbas.push_back(static_cast<uint32_t>(lba));
    }
    route.instant_max_per_frame = FRAME_BUDGET_DEFAULT;
    if (table.contains("instant_max_per_frame")) {
        const auto budget = toml::find<int64_t>(table, "instant_max_per_frame");
        if (budget < 1 || budget > FRAME_BUDGET_MAX)
            fail(fmt::format("{} instant_max_per_frame out of range (1..4096): {}", context, budget));
        route.instant_max_per_frame = static_cast<int32_t>(budget);
    }
    for (const WarmCdRoute& other : routes)
        if (other.arm_lba == route.arm_lba && other.lbas.front() == route.lbas.front())
            fail(fmt::format("{} duplicates route arm {} / first LBA {}", context, route.arm_lba, route.lbas.front()));
    routes.push_back(std::move(route));
}

void read_single_route(const toml::value& v, RuntimeReader& r)
{
    v.as_table();  // a table or the library's type error
    std::fputs("corvantis: warning: [runtime.warm_cd_route] is deprecated; use [[runtime.warm_cd_routes]]\n", stderr);
    read_route(v, "[runtime.warm_cd_route]", r.rc.warm_cd_routes);
}

void read_route_list(const toml::value& v, RuntimeReader& r)
{
    if (!v.is_array() || v.as_array().empty() || v.as_array().size() > ROUTES_MAX)
        fail("[[runtime.warm_cd_routes]] must contain 1..16 routes");
    const auto& entries = v.as_array();
    for (size_t n = 0; n < entries.size(); ++n) {
        if (!entries[n].is_table()) fail("[[runtime.warm_cd_routes]] entries must be tables");
        read_route(entries[n], fmt::format("[[runtime.warm_cd_routes]] entry {}", n), r.rc.warm_cd_routes);
    }
}

// ---- [runtime] keys with their own tests ----

constexpr const char* PERSIST_DIR_KEY = "runtime.overlay_capture_persist_dir";

bool is_separator(char c)
{
    return c == '/' || c == '\\';
}

// The capture folder must stay inside the project: no root, no drive, no "..".
void check_persist_dir(const std::string& dir)
{
    if (dir.find('\0') != std::string::npos) fail(fmt::format("{} must not contain a NUL byte", PERSIST_DIR_KEY));
    const bool rooted = !dir.empty() && is_separator(dir[0]);
    const bool drive = dir.size() >= 2 && dir[1] == ':' && std::isalpha(static_cast<unsigned char>(dir[0]));
    if (rooted || drive) fail(fmt::format("{} must be project-relative", PERSIST_DIR_KEY));
    size_t start = 0;
    while (start <= dir.size()) {
        size_t end = start;
        while (end < dir.size() && !is_separator(dir[end])) ++end;
        if (std::string_view(dir).substr(start, end - start) == "..")
            fail(fmt::format("{} must stay inside the project", PERSIST_DIR_KEY));
        start = end + 1;
    }
}

constexpr uint32_t REGION_FLOOR_MIN = 0x10000;
constexpr uint32_t REGION_FLOOR_MAX = 0x1FFFFF;
constexpr int64_t U32_MAX = 0xFFFFFFFF;

void read_region_floor(const toml::value& v, RuntimeReader& r)
{
    constexpr const char* message =
        "[runtime] overlay_region_floor out of range (0x10000..0x1FFFFF physical, KSEG0/KSEG1 prefix allowed): ";
    uint32_t floor = 0;
    if (v.is_integer()) {
        const int64_t n = v.as_integer();
        if (n < 0 || n > U32_MAX) fail(fmt::format("{}{}", message, n));
        floor = static_cast<uint32_t>(n);
    } else {
        floor = parse_hex(toml::get<std::string>(v), "runtime.overlay_region_floor");
    }
    const uint32_t physical = floor & psx::PHYS_MASK;
    if (physical < REGION_FLOOR_MIN || physical > REGION_FLOOR_MAX) fail(fmt::format("{}0x{:08X}", message, floor));
    r.rc.overlay_region_floor = floor;
    r.rc.has_overlay_region_floor = true;
}

const KeyRule LOCALIZATION_KEYS[] = {
    {"language", store_string<&RuntimeConfig::language>},
    {"default", store_string<&RuntimeConfig::language>},
    {"languages",
     [](const toml::value& v, RuntimeReader& r) {
         if (!v.is_array()) return;
         for (const toml::value& entry : v.as_array()) {
             if (!entry.contains("code")) continue;
             RuntimeConfig::LanguageOption option;
             option.code = toml::find<std::string>(entry, "code");
             if (option.code.empty()) continue;
             option.label = entry.contains("label") ? toml::find<std::string>(entry, "label") : option.code;
             r.rc.languages.push_back(std::move(option));
         }
     }},
};

const KeyRule RUNTIME_KEYS[] = {
    {"language", store_string<&RuntimeConfig::language>},
    {"debug_port",
     [](const toml::value& v, RuntimeReader& r) {
         r.rc.debug_port =
             static_cast<uint16_t>(ranged(v, 0, 65535, "[runtime] debug_port out of range (0..65535): {}"));
         r.rc.has_debug_port = true;
     }},
    {"window_title",
     [](const toml::value& v, RuntimeReader& r) {
         r.rc.window_title = toml::get<std::string>(v);
         r.rc.has_window_title = true;
     }},
    {"controller",
     [](const toml::value& v, RuntimeReader& r) {
         std::string word = lower_ascii(toml::get<std::string>(v));
         if (word != "digital" && word != "dualshock")
             fail(fmt::format("[runtime] controller must be 'digital' or 'dualshock', got '{}'", word));
         r.rc.controller = std::move(word);
         r.rc.has_controller = true;
     }},
    {"memcard_dir",
     [](const toml::value& v, RuntimeReader& r) {
         r.rc.memcard_dir = resolve_project_path(r.project_root, toml::get<std::string>(v));
         r.rc.has_memcard_dir = true;
     }},
    {"disc_speed",
     [](const toml::value& v, RuntimeReader& r) {
         r.rc.disc_speed = toml::get<std::string>(v);
         r.rc.has_disc_speed = true;
     }},
    {"instant_max_per_frame",
     [](const toml::value& v, RuntimeReader& r) {
         r.rc.instant_max_per_frame =
             ranged32(v, 1, FRAME_BUDGET_MAX, "[runtime] instant_max_per_frame out of range (1..4096): {}");
         r.rc.has_instant_max_per_frame = true;
     }},
    {"warm_cd_route", read_single_route},
    {"warm_cd_routes", read_route_list},
    {"fast_boot", store_bool<&RuntimeConfig::fast_boot>},
    {"zozodira", store_bool<&RuntimeConfig::zozodira>},
    {"bios_hle", store_bool<&RuntimeConfig::bios_hle>},
    {"bios_hle_keep_intro", store_bool<&RuntimeConfig::bios_hle_keep_intro>},
    {"hle_scheduler", store_bool<&RuntimeConfig::hle_scheduler>},
    {"overlay_cache", store_bool<&RuntimeConfig::overlay_cache>},
    {"overlay_capture_history", store_bool<&RuntimeConfig::overlay_capture_history>},
    {"overlay_capture_persist_dir",
     [](const toml::value& v, RuntimeReader& r) {
         r.rc.overlay_capture_persist_dir = toml::get<std::string>(v);
         check_persist_dir(r.rc.overlay_capture_persist_dir);
     }},
    {"turbo_loads", store_bool_flagged<&RuntimeConfig::turbo_loads, &RuntimeConfig::has_turbo_loads>},
    {"offer_turbo_loads", store_bool_flagged<&RuntimeConfig::offer_turbo_loads, &RuntimeConfig::has_offer_turbo_loads>},
    {"turbo_audio_sink", store_bool<&RuntimeConfig::turbo_audio_sink>},
    {"idle_skip", store_bool<&RuntimeConfig::idle_skip>},
    {"poll_compress", store_bool<&RuntimeConfig::poll_compress>},
    {"overlay_autocompile_cmd",
     [](const toml::value& v, RuntimeReader& r) {
         r.rc.overlay_autocompile_cmd = toml::get<std::string>(v);
         r.rc.has_overlay_autocompile_cmd = !r.rc.overlay_autocompile_cmd.empty();
     }},
    {"overlay_autocompile_cmd_tcc",
     [](const toml::value& v, RuntimeReader& r) {
         r.rc.overlay_autocompile_cmd_tcc = toml::get<std::string>(v);
         r.rc.has_overlay_autocompile_cmd_tcc = !r.rc.overlay_autocompile_cmd_tcc.empty();
     }},
    {"overlay_backend", store_string<&RuntimeConfig::overlay_backend>},
    {"overlay_region_floor", read_region_floor},
    {"overlay_native_block",
     [](const toml::value& v, RuntimeReader& r) {
         for (const std::string& text : toml::get<std::vector<std::string>>(v))
             r.rc.overlay_native_block.push_back(parse_hex(text, "runtime.overlay_native_block"));
     }},
};

constexpr int64_t TIMING_EXTRA_MAX = 60;

const KeyRule BREVANT_TIMING_KEYS[] = {
    {"mode",
     [](const toml::value& v, RuntimeReader& r) {
         r.rc.timing_mode = lower_ascii(toml::get<std::string>(v));
     }},
    {"extra_early",
     [](const toml::value& v, RuntimeReader& r) {
         r.rc.extra_early = ranged32(v, 0, TIMING_EXTRA_MAX, "[brevant_timing] extra_early out of range (0..60): {}");
     }},
    {"extra_late",
     [](const toml::value& v, RuntimeReader& r) {
         r.rc.extra_late = ranged32(v, 0, TIMING_EXTRA_MAX, "[brevant_timing] extra_late out of range (0..60): {}");
     }},
};

constexpr Word TEXTURE_FILTER_WORDS[] = {{"nearest", 0}, {"bilinear", 1}};
constexpr Word FMV_FILTER_WORDS[] = {{"nearest", 0}, {"bilinear", 1}, {"sharp", 2}, {"bicubic", 3}};
constexpr Word RENDERER_WORDS[] = {{"software", 0}, {"opengl", 1}, {"vulkan", 2}};
constexpr Word CRT_FILTER_WORDS[] = {{"raw", 0}, {"crt", 1}, {"composite", 2}, {"trinitron", 3}};
constexpr Word VSYNC_WORDS[] = {{"on", 1}, {"vsync", 1}, {"off", 0}, {"immediate", 0}, {"adaptive", -1}};

constexpr int64_t FMV_HOLD_MIN = 4;
constexpr int64_t FMV_HOLD_MAX = 3600;
constexpr int32_t INTERPOLATION_FPS_MIN = 90;

template <auto Field>
void store_low_word(const toml::value& v, RuntimeReader& r)
{
    r.rc.*Field = static_cast<uint32_t>(toml::get<int64_t>(v));
}

const KeyRule VIDEO_KEYS[] = {
    {"supersampling",
     [](const toml::value& v, RuntimeReader& r) {
         r.rc.supersampling = ranged32(v, 1, 4, "[video] supersampling out of range (1..4): {}");
     }},
    {"window_width",
     [](const toml::value& v, RuntimeReader& r) {
         r.rc.window_width = ranged32(v, 640, 7680, "[video] window_width out of range (640..7680): {}");
     }},
    {"antialiasing", store_bool<&RuntimeConfig::antialiasing>},
    {"texture_filtering",
     [](const toml::value& v, RuntimeReader& r) {
         r.rc.texture_filtering =
             word_value(v, TEXTURE_FILTER_WORDS, "[video] texture_filtering must be \"nearest\" or \"bilinear\": {}");
     }},
    {"fmv_filter",
     [](const toml::value& v, RuntimeReader& r) {
         r.rc.fmv_filter = word_value(
             v, FMV_FILTER_WORDS, "[video] fmv_filter must be \"nearest\", \"bilinear\", \"sharp\" or \"bicubic\": {}");
     }},
    {"renderer",
     [](const toml::value& v, RuntimeReader& r) {
         r.rc.renderer =
             word_value(v, RENDERER_WORDS, "[video] renderer must be \"software\", \"opengl\" or \"vulkan\": {}");
     }},
    {"offer_vulkan", store_bool<&RuntimeConfig::offer_vulkan>},
    {"geometry_correction", store_bool<&RuntimeConfig::geometry_correction>},
    {"perspective_texturing", store_bool<&RuntimeConfig::perspective_texturing>},
    {"pgxp_cpu_mode", store_bool<&RuntimeConfig::pgxp_cpu_mode>},
    {"pgxp_tolerance",
     [](const toml::value& v, RuntimeReader& r) {
         r.rc.pgxp_tolerance = toml::get<double>(v);
     }},
    {"crt_filter",
     [](const toml::value& v, RuntimeReader& r) {
         r.rc.crt_filter = word_value(v, CRT_FILTER_WORDS,
                                      "[video] crt_filter must be \"raw\"|\"crt\"|\"composite\"|\"trinitron\": {}");
     }},
    {"scanlines", store_bool<&RuntimeConfig::scanlines>},
    {"scanline_strength",
     [](const toml::value& v, RuntimeReader& r) {
         r.rc.scanline_strength = std::clamp(toml::get<double>(v), 0.0, 1.0);
     }},
    {"auto_skip_fmv", store_bool<&RuntimeConfig::auto_skip_fmv>},
    {"offer_skip_fmv", store_bool<&RuntimeConfig::offer_skip_fmv>},
    {"fmv_skip_total_table", store_low_word<&RuntimeConfig::fmv_skip_total_table>},
    {"fmv_skip_movie_id", store_low_word<&RuntimeConfig::fmv_skip_movie_id>},
    {"fmv_skip_end_total", store_low_word<&RuntimeConfig::fmv_skip_end_total>},
    {"fmv_skip_no_xa", store_bool<&RuntimeConfig::fmv_skip_no_xa>},
    {"fmv_skip_no_xa_hold",
     [](const toml::value& v, RuntimeReader& r) {
         const auto n = toml::get<int64_t>(v);
         if (n < FMV_HOLD_MIN || n > FMV_HOLD_MAX)
             fail("[video] fmv_skip_no_xa_hold must be between 4 and 3600 vblanks");
         r.rc.fmv_skip_no_xa_hold = static_cast<int32_t>(n);
     }},
    {"low_latency_input", store_bool<&RuntimeConfig::low_latency_input>},
    {"vsync",
     [](const toml::value& v, RuntimeReader& r) {
         r.rc.vsync = word_value(v, VSYNC_WORDS, "[video] vsync must be \"on\"|\"off\"|\"immediate\"|\"adaptive\": {}");
     }},
    {"frame_interpolation", store_bool<&RuntimeConfig::frame_interpolation>},
    {"frame_interpolation_fps",
     [](const toml::value& v, RuntimeReader& r) {
         const auto fps = toml::get<int32_t>(v);
         if (fps != 0 && fps < INTERPOLATION_FPS_MIN)
             fail("[video] frame_interpolation_fps must be 0 (display) or >= 90");
         r.rc.frame_interpolation_fps = fps;
     }},
    {"offer_frame_interpolation", store_bool<&RuntimeConfig::offer_frame_interpolation>},
    {"aspect_ratio",
     [](const toml::value& v, RuntimeReader& r) {
         const auto text = toml::get<std::string>(v);
         if (!parse_aspect_ratio(text, r.rc.aspect_w, r.rc.aspect_h))
             fail(
                 fmt::format("[video] aspect_ratio must be \"W:H\", no narrower than 4:3 and no wider than 32:9 "
                             "(e.g. \"4:3\", \"16:9\"): {}",
                             text));
     }},
};

const KeyRule AUDIO_KEYS[] = {
    {"buffer_ms",
     [](const toml::value& v, RuntimeReader& r) {
         r.rc.buffer_ms = ranged32(v, 30, 500, "[audio] buffer_ms out of range (30..500): {}");
     }},
    {"spu_hq", store_bool<&RuntimeConfig::spu_hq>},
};

int32_t analog_mode(bool analog)
{
    return analog ? PAD_MODE_ANALOG : PAD_MODE_DIGITAL;
}

// The six pad-mode keys; later keys overwrite earlier ones.
template <bool Pad1, bool Pad2>
void pad_mode_from_bool(const toml::value& v, RuntimeReader& r)
{
    const int32_t mode = analog_mode(toml::get<bool>(v));
    if (Pad1) r.rc.pad1_mode = mode;
    if (Pad2) r.rc.pad2_mode = mode;
    r.rc.has_pad_mode = true;
}

template <bool Pad1, bool Pad2>
void pad_mode_from_word(const toml::value& v, RuntimeReader& r)
{
    const int32_t mode = pad_mode_from_string(toml::get<std::string>(v), PAD_MODE_ANALOG);
    if (Pad1) r.rc.pad1_mode = mode;
    if (Pad2) r.rc.pad2_mode = mode;
    r.rc.has_pad_mode = true;
}

template <auto Field, auto Flag>
void store_device(const toml::value& v, RuntimeReader& r)
{
    r.rc.*Field = toml::get<std::string>(v);
    if (!(r.rc.*Field).empty()) r.rc.*Flag = true;
}

constexpr int64_t STICK_RANGE_MAX = 32767;

const KeyRule CONTROLLER_KEYS[] = {
    {"default_analog", pad_mode_from_bool<true, true>},
    {"p1_analog", pad_mode_from_bool<true, false>},
    {"p2_analog", pad_mode_from_bool<false, true>},
    {"default_mode", pad_mode_from_word<true, true>},
    {"p1_mode", pad_mode_from_word<true, false>},
    {"p2_mode", pad_mode_from_word<false, true>},
    {"p1_device", store_device<&RuntimeConfig::p1_device, &RuntimeConfig::has_p1_device>},
    {"p2_device", store_device<&RuntimeConfig::p2_device, &RuntimeConfig::has_p2_device>},
    {"lock_mode", store_bool<&RuntimeConfig::lock_mode>},
    {"lock_device", store_bool<&RuntimeConfig::lock_device>},
    {"deadzone",
     [](const toml::value& v, RuntimeReader& r) {
         r.rc.deadzone = ranged32(v, 0, STICK_RANGE_MAX, "[controller] deadzone out of range (0..32767): {}");
         r.rc.has_deadzone = true;
     }},
    {"multitap_port",
     [](const toml::value& v, RuntimeReader& r) {
         r.rc.multitap_port = ranged32(v, 1, 2, "[controller] multitap_port must be 1 or 2, got {}");
         r.rc.has_multitap_port = true;
     }},
    {"multitap_analog", store_bool_flagged<&RuntimeConfig::multitap_analog, &RuntimeConfig::has_multitap_analog>},
    {"legacy_pad_config", store_bool<&RuntimeConfig::legacy_pad_config>},
    {"anti_deadzone",
     [](const toml::value& v, RuntimeReader& r) {
         r.rc.anti_deadzone = ranged32(v, 0, STICK_RANGE_MAX, "[controller] anti_deadzone out of range (0..32767): {}");
         r.rc.has_anti_deadzone = true;
     }},
};

}  // namespace

RuntimeConfig parse_runtime_block(const toml::value& root, const fs::path& project_root)
{
    RuntimeConfig rc;
    RuntimeReader reader{rc, project_root};
    read_section(root, "localization", LOCALIZATION_KEYS, reader);
    read_section(root, "runtime", RUNTIME_KEYS, reader);
    // The timing section counts as present even when empty.
    if (root.contains("brevant_timing")) rc.has_brevant_timing = true;
    read_section(root, "brevant_timing", BREVANT_TIMING_KEYS, reader);
    read_section(root, "video", VIDEO_KEYS, reader);
    read_section(root, "audio", AUDIO_KEYS, reader);
    read_section(root, "controller", CONTROLLER_KEYS, reader);
    return rc;
}

}  // namespace CorvantisV4
