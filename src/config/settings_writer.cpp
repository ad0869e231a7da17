#include "config/config.h"
#include "config/settings_keys.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstring>

namespace CorvantisV4 {

namespace {

namespace fs = std::filesystem;

// Control characters that TOML basic strings must escape; DEL among them.
constexpr unsigned char LAST_CONTROL = 0x1F;
constexpr unsigned char DELETE_CHAR = 0x7F;

// The value as a TOML basic string, quotes included.
std::string basic_string(std::string_view text)
{
    std::string out = "\"";
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default:
            if (c <= LAST_CONTROL || c == DELETE_CHAR) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04X", c);
                out += escape;
            } else {
                out += ch;
            }
        }
    }
    return out + "\"";
}

// Six significant digits; a value without a fraction keeps a decimal point
// so that it stays a TOML float.
std::string toml_float(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    std::string out = text;
    if (out.find_first_of(".en") == std::string::npos) out += ".0";
    return out;
}

// The file's text, built line by line; a key line only when its flag is set.
class SettingsText {
public:
    void line(std::string_view text) { (text_ += text) += '\n'; }
    void blank_then(std::string_view header)
    {
        text_ += '\n';
        line(header);
    }
    void raw(bool flag, std::string_view label, std::string_view value)
    {
        if (flag) line(std::string(label) + std::string(value));
    }
    void boolean(bool flag, std::string_view label, bool value) { raw(flag, label, value ? "true" : "false"); }
    void integer(bool flag, std::string_view label, int32_t value) { raw(flag, label, std::to_string(value)); }
    // Labels of quoted values end with the opening quote in the file's layout;
    // the quote comes from the escaped text instead.
    void text(bool flag, std::string_view label, std::string_view value) { raw(flag, label, basic_string(value)); }
    void path(bool flag, std::string_view label, const fs::path& value)
    {
        text(flag, label, value.generic_string());
    }
    const std::string& str() const { return text_; }

private:
    std::string text_;
};

const char* renderer_word(int32_t r)
{
    return r == 2 ? "vulkan" : r == 1 ? "opengl" : "software";
}

const char* fmv_filter_word(int32_t f)
{
    return f == 1 ? "bilinear" : f == 2 ? "sharp" : f == 0 ? "nearest" : "bicubic";
}

const char* crt_filter_word(int32_t f)
{
    return f == 1 ? "crt" : f == 2 ? "composite" : f == 3 ? "trinitron" : "raw";
}

const char* vsync_word(int32_t v)
{
    return v > 0 ? "on" : v < 0 ? "adaptive" : "immediate";
}

void write_video(SettingsText& t, const UserSettings& s)
{
    t.line("[video]");
    t.text(s.has_renderer, "renderer          = ", renderer_word(s.renderer));
    t.integer(s.has_supersampling, "supersampling     = ", s.supersampling);
    t.integer(s.has_window_width, "window_width      = ", s.window_width);
    t.boolean(s.has_antialiasing, "antialiasing      = ", s.antialiasing);
    t.text(s.has_texture_filtering, "texture_filtering = ", s.texture_filtering ? "bilinear" : "nearest");
    t.text(s.has_fmv_filter, "fmv_filter        = ", fmv_filter_word(s.fmv_filter));
    t.boolean(s.has_geometry_correction, "geometry_correction   = ", s.geometry_correction);
    t.boolean(s.has_perspective_texturing, "perspective_texturing = ", s.perspective_texturing);
    t.text(s.has_crt_filter, "crt_filter        = ", crt_filter_word(s.crt_filter));
    t.boolean(s.has_scanlines, "scanlines         = ", s.scanlines);
    t.raw(s.has_scanline_strength, "scanline_strength = ", toml_float(s.scanline_strength));
    t.boolean(s.has_auto_skip_fmv, "auto_skip_fmv     = ", s.auto_skip_fmv);
    t.boolean(s.has_fast_boot, "fast_boot         = ", s.fast_boot);
    t.boolean(s.has_bios_hle, "bios_hle          = ", s.bios_hle);
    t.integer(s.has_fullscreen, "fullscreen        = ", s.fullscreen);
    t.boolean(s.has_low_latency_input, "low_latency_input = ", s.low_latency_input);
    t.text(s.has_vsync, "vsync             = ", vsync_word(s.vsync));
    t.boolean(s.has_frame_interpolation, "frame_interpolation = ", s.frame_interpolation);
    t.integer(s.has_frame_interpolation_fps, "frame_interpolation_fps = ", s.frame_interpolation_fps);
    t.text(s.has_aspect_ratio, "aspect_ratio      = ", std::to_string(s.aspect_w) + ":" + std::to_string(s.aspect_h));
    t.boolean(s.has_adaptive_view, "adaptive_view     = ", s.adaptive_view);
    t.boolean(s.has_rewind, "rewind            = ", s.rewind);
    t.integer(s.has_rewind_depth, "rewind_depth      = ", s.rewind_depth);
    t.integer(s.has_rewind_interval, "rewind_interval   = ", s.rewind_interval);
}

void write_audio_to_disc(SettingsText& t, const UserSettings& s)
{
    t.blank_then("[audio]");
    t.integer(s.has_frequency, "frequency = ", s.frequency);
    t.boolean(s.has_spu_hq, "spu_hq = ", s.spu_hq);
    if (s.has_rewind_pad || s.has_save_state_menu_pad) {
        t.blank_then("[hotkeys]");
        t.integer(s.has_rewind_pad, "rewind_pad = ", s.rewind_pad);
        t.integer(s.has_save_state_menu_pad, "save_state_menu_pad = ", s.save_state_menu_pad);
    }
    if (s.has_skip_launcher) {
        t.blank_then("[launcher]");
        t.boolean(true, "skip_launcher = ", s.skip_launcher);
    }
    const bool name = s.has_player_name && !s.player_name.empty();
    const bool lobby = s.has_lobby_url && !s.lobby_url.empty();
    if (name || lobby) {
        t.blank_then("[netplay]");
        t.text(name, "player_name = ", s.player_name);
        t.text(lobby, "lobby_url = ", s.lobby_url);
    }
    if (s.has_bios_path) {
        t.blank_then("[bios]");
        t.path(true, "path = ", s.bios_path);
    }
    if (s.has_disc_path || s.has_selected) {
        t.blank_then("[disc]");
        t.path(s.has_disc_path, "path = ", s.disc_path);
        t.integer(s.has_selected, "selected = ", s.selected);
    }
}

void write_memcard(SettingsText& t, const UserSettings& s)
{
    if (!(s.has_memcard_dir || s.has_card1 || s.has_card2 || s.has_enable1 || s.has_enable2)) return;
    t.blank_then("[memcard]");
    t.path(s.has_memcard_dir, "dir     = ", s.memcard_dir);
    t.path(s.has_card1, "card1   = ", s.card1);
    t.path(s.has_card2, "card2   = ", s.card2);
    t.boolean(s.has_enable1, "enable1 = ", s.enable1);
    t.boolean(s.has_enable2, "enable2 = ", s.enable2);
}

bool any_controller_flag(const UserSettings& s)
{
    for (int p = 0; p < SETTINGS_PLAYERS; ++p)
        if (s.has_device[p] || s.has_pad_mode[p] || s.has_player_deadzone[p]) return true;
    return s.has_deadzone || s.has_multitap || s.has_multitap_analog;
}

// Each player's deadzone comes from his own flag and the shared key only
// from its own flag, so neither overwrites the other on reading back.
void write_controller(SettingsText& t, const UserSettings& s)
{
    if (!any_controller_flag(s)) return;
    t.blank_then("[controller]");
    for (int p = 0; p < SETTINGS_PLAYERS; ++p) {
        t.text(s.has_device[p], std::string(kDevKeys[p]) + " = ", s.device[p]);
        t.text(s.has_pad_mode[p], std::string(kModeKeys[p]) + "   = ", pad_mode_to_string(s.pad_mode[p]));
        t.integer(s.has_player_deadzone[p], std::string(kDzKeys[p]) + " = ", s.player_deadzone[p]);
    }
    t.boolean(s.has_multitap, "multitap  = ", s.multitap);
    t.boolean(s.has_multitap_analog, "multitap_analog = ", s.multitap_analog);
    t.integer(s.has_deadzone, "deadzone  = ", s.deadzone);
}

void write_language_and_timing(SettingsText& t, const UserSettings& s)
{
    if (s.has_language) {
        t.blank_then("[localization]");
        t.text(true, "language = ", s.language);
    }
    if (s.has_timing_mode || s.has_extra_early || s.has_extra_late) {
        t.blank_then("[brevant_timing]");
        t.text(s.has_timing_mode, "mode = ", s.timing_mode);
        t.integer(s.has_extra_early, "extra_early = ", s.extra_early);
        t.integer(s.has_extra_late, "extra_late = ", s.extra_late);
    }
}

}  // namespace

bool save_user_settings(const fs::path& path, const UserSettings& settings)
{
    if (path.empty()) return false;
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    SettingsText t;
    t.line("# corvantis user settings - written by the launcher. Safe to hand-edit.");
    t.line("# Overrides the bundled game.toml; the command line overrides this file.");
    t.line("");
    write_video(t, settings);
    write_audio_to_disc(t, settings);
    write_memcard(t, settings);
    write_controller(t, settings);
    write_language_and_timing(t, settings);
    return platform::atomic_replace_bytes(path.string(), t.str().data(), t.str().size());
}

}  // namespace CorvantisV4
