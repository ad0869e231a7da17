// Helpers shared by the settings.toml tests.
#pragma once

#include "config/config.h"

#include <vector>

namespace config_test {

// Every present flag of the record, in declaration order.
inline std::vector<bool> present_flags(const CorvantisV4::UserSettings& s)
{
    // A failed comparison of two such vectors shows positions and not names, so the order here is
    // what leads back to a field. Flags that are missing from this list escape both the comparison
    // and count_present.
    std::vector<bool> flags = {
        s.has_renderer, s.has_supersampling, s.has_window_width, s.has_antialiasing, s.has_texture_filtering,
        s.has_fmv_filter, s.has_geometry_correction, s.has_perspective_texturing, s.has_crt_filter,
        s.has_scanlines, s.has_scanline_strength, s.has_auto_skip_fmv, s.has_turbo_loads, s.has_fast_boot,
        s.has_bios_hle, s.has_fullscreen, s.has_low_latency_input, s.has_vsync, s.has_frame_interpolation,
        s.has_frame_interpolation_fps, s.has_skip_launcher, s.has_player_name, s.has_lobby_url,
        s.has_aspect_ratio, s.has_adaptive_view, s.has_rewind, s.has_rewind_depth, s.has_rewind_interval,
        s.has_rewind_pad, s.has_save_state_menu_pad, s.has_spu_hq, s.has_frequency, s.has_bios_path,
        s.has_disc_path, s.has_selected, s.has_memcard_dir, s.has_card1, s.has_card2, s.has_enable1,
        s.has_enable2, s.has_deadzone, s.has_multitap, s.has_multitap_analog, s.has_language,
        s.has_timing_mode, s.has_extra_early, s.has_extra_late};
    // The 47 shared flags are followed by three for each player, so player index p has device, pad
    // mode and deadzone at 47 + 3 * p onwards. For p = 1 these are 50, 51 and 52.
    for (int p = 0; p < CorvantisV4::SETTINGS_PLAYERS; ++p) {
        flags.push_back(s.has_device[p]);
        flags.push_back(s.has_pad_mode[p]);
        flags.push_back(s.has_player_deadzone[p]);
    }
    return flags;
}

inline int count_present(const CorvantisV4::UserSettings& s)
{
    int n = 0;
    // A bool adds 0 or 1, so the sum is the number of raised flags.
    for (bool f : present_flags(s)) n += f;
    return n;
}

}  // namespace config_test
