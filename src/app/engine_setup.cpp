// Game-specific engine set-up: execution accelerators, widescreen hooks, pad ports and the
// code region, all from the game description only.
#include "app/launch_internal.h"

#include "core/core.h"
#include "devices/devices.h"
#include "frontend/frontend.h"
#include "gpu/gl/gl.h"
#include "gpu/gpu.h"
#include "gte/gte.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace corv_app {

namespace {

// A floor or low bound must name a place above the kernel's first 64 KB.
constexpr uint32_t kKernelArea = 0x10000;
// Selects address bits 16 to 28. If they are all clear, the value lies within the first 64 KB of
// its segment and counts as no floor given.
constexpr uint32_t kFloorPresentBits = 0x1FFF0000;
// Guest RAM is 2 MB: the code-validity and capture page bitmaps cover no more.
constexpr uint32_t kRamBytes = 0x200000;

// The engine setters take int counts, while vector sizes are size_t.
int count_of(const std::vector<uint32_t>& v) { return static_cast<int>(v.size()); }

// Names whichever old keys are present in one line; with both set it reads "turbo_loads /
// offer_turbo_loads". Nothing is switched on here.
void print_deprecated_turbo_keys(const CorvantisV4::RuntimeConfig& rc)
{
    if (!rc.has_turbo_loads && !rc.has_offer_turbo_loads) return;
    const char* first = rc.has_turbo_loads ? "turbo_loads" : "";
    const char* sep = rc.has_turbo_loads && rc.has_offer_turbo_loads ? " / " : "";
    const char* second = rc.has_offer_turbo_loads ? "offer_turbo_loads" : "";
    std::printf("corvantis: game.toml [runtime] %s%s%s is DEPRECATED and ignored; load acceleration is off unless "
                "the player enables the \"Fast Loading (host pacing)\" mod. Remove the key from game.toml.\n",
                first, sep, second);
}

}  // namespace

// Applies the speed options of the game description. For idle skip and poll compression, an
// environment variable replaces the configured value whenever it is set, even to an empty string.
void apply_execution_tuning(const CorvantisV4::GameConfig& game, EffectiveConfig& config)
{
    const CorvantisV4::RuntimeConfig& rc = game.runtime;
    print_deprecated_turbo_keys(rc);
    // Only ever switches the sink on; when the key is false, both the effective setting and the
    // global keep the value they had.
    if (rc.turbo_audio_sink) {
        config.turbo_audio_sink = 1;
        g_turbo_audio_sink_enabled = 1;
        std::printf("corvantis: turbo_audio_sink enabled (opt-in)\n");
    }
    // The configured value is stored before anything asks, so the lazy PSX_IDLE_SKIP read never
    // replaces it.
    const char* idle = std::getenv("PSX_IDLE_SKIP");
    const char* suffix = "";
    if (idle != nullptr) {
        // Only a leading '1' enables it, so "yes" or an empty value disables idle skip even if the
        // game asks for it.
        g_idle_skip_enabled = idle[0] == '1' ? 1 : 0;
        suffix = " (environment override)";
    } else {
        g_idle_skip_enabled = rc.idle_skip ? 1 : 0;
    }
    std::printf("corvantis: idle_skip %s%s\n", g_idle_skip_enabled ? "enabled" : "disabled", suffix);
    // Polling loops run many passes at once unless PSX_POLL_COMPRESS=0 or poll_compress = false.
    const char* compress = std::getenv("PSX_POLL_COMPRESS");
    // The opposite rule to idle skip: anything but a leading '0' enables compression, including an
    // empty value.
    psx_poll_compress_set_enabled(compress != nullptr ? compress[0] != '0' : rc.poll_compress);
    if (!g_psx_poll_compress)
        std::printf("corvantis: poll_compress disabled%s\n", compress != nullptr ? " (environment override)" : "");
    psx_precise_slice_init_from_env();
    for (uint32_t a : game.event_horizon_sites) psx_vsync_query_hle_add_event_horizon_site(a);
    for (uint32_t a : game.event_horizon_extra_sites) psx_vsync_query_hle_add_extra_event_horizon_site(a);
}

// Hands the widescreen options to the GPU, GL and GTE modules. Booleans become 0 or 1, and site
// lists travel as pointer and count, so an empty list arrives as a count of zero. The description
// itself is not changed.
void apply_widescreen_engine(const CorvantisV4::GameConfig& g)
{
    gpu_ws_set_auto_ui_squash(g.auto_ui_squash ? 1 : 0);
    gpu_ws_set_full_2d(g.full_2d ? 1 : 0);
    gpu_ws_bg2d_configure(g.bg2d_layer_base, g.bg2d_ring_base, g.bg2d_map_size_addr, g.bg2d_layer_stride_addr,
                          g.bg2d_ring_cols, g.bg2d_layer_count, g.bg2d_layer_struct_stride,
                          static_cast<int32_t>(g.bg2d_packet_cap));
    gpu_ws_set_gte_game_mode(g.gte_game_mode ? 1 : 0);
    gpu_ws_set_precise_nclip(g.precise_nclip ? 1 : 0);
    gpu_ws_set_gameplay_state_gate(g.gameplay_state_addr, g.gameplay_state_values.data(),
                                   count_of(g.gameplay_state_values));
    gpu_ws_set_nw_hud_corners(g.nw_hud_corners ? 1 : 0);
    gpu_ws_set_nw_left_hud_packet_range(g.nw_left_hud_packet_lo, g.nw_left_hud_packet_hi);
    gpu_ws_set_nw_backdrop(g.nw_backdrop ? 1 : 0);
    gpu_ws_set_nw_flat_backdrop(g.nw_flat_backdrop ? 1 : 0);
    gpu_ws_set_nw_phase_backdrop(g.nw_phase_backdrop ? 1 : 0);
    gpu_ws_set_nw_textured_edges(g.nw_textured_edges ? 1 : 0, g.nw_textured_edge_scale);
    gl_renderer_set_wide_fast(g.nw_full_mirror ? 1 : 0);

    // The setters want separate arrays rather than structs. Entry i of each array describes the
    // same site, so every loop pass must push to all of them. These vectors are refilled below, so
    // the pointers hold good only for the length of each call.
    std::vector<uint32_t> addresses, words;
    for (const auto& s : g.signed_x_bound) {
        addresses.push_back(s.address);
        words.push_back(s.expected);
    }
    gpu_ws_set_signed_x_bound_sites(addresses.data(), words.data(), count_of(addresses));
    gpu_ws_set_clear_reveal(g.clear_reveal ? 1 : 0);
    gpu_ws_set_cull_guard_pixels(g.guard_pixels);
    gpu_ws_set_activation_guard_pixels(g.activation_guard_pixels);
    gpu_ws_set_explicit_cull_sites(g.bias_sites.data(), count_of(g.bias_sites), g.slti_sites.data(),
                                   count_of(g.slti_sites), g.range_sites.data(), count_of(g.range_sites));
    gpu_ws_set_slti_lower_cull_sites(g.slti_lower_sites.data(), count_of(g.slti_lower_sites));
    gpu_ws_set_negsub_cull_sites(g.negsub_sites.data(), count_of(g.negsub_sites));
    gpu_ws_set_vxrange_cull_sites(g.vxrange_sites.data(), count_of(g.vxrange_sites));
    gpu_ws_set_depth_cull_sites(g.depth_sites.data(), count_of(g.depth_sites));
    gpu_ws_set_plane_nx_sites(g.plane_nx_sites.data(), count_of(g.plane_nx_sites));
    gpu_ws_set_xclip_load_sites(g.xclip_load_sites.data(), count_of(g.xclip_load_sites));

    std::vector<int> results;
    // Without clearing, the signed-bound sites gathered above would be sent again as keep sites.
    addresses.clear();
    words.clear();
    for (const auto& s : g.cull_keep) {
        addresses.push_back(s.address);
        words.push_back(s.expected);
        results.push_back(s.result);
    }
    // One count serves all three arrays, which works because the loop adds exactly one element to
    // each per site.
    gpu_ws_set_cull_keep_sites(addresses.data(), words.data(), results.data(), count_of(addresses));
    addresses.clear();
    words.clear();
    for (const auto& s : g.cull_angle) {
        addresses.push_back(s.address);
        words.push_back(s.expected);
    }
    gpu_ws_set_angle_sites(addresses.data(), words.data(), count_of(addresses));

    // Eight parallel columns, one row per cone site. Signed fields are cast to uint32_t, which
    // keeps the bit pattern of a negative threshold.
    std::vector<uint32_t> cone_addr, cone_word, cone_cos, cone_obj, cone_x, cone_z, cone_y, cone_guard;
    for (const auto& s : g.aspect_cone_sites) {
        cone_addr.push_back(s.address);
        cone_word.push_back(s.expected);
        cone_cos.push_back(static_cast<uint32_t>(s.cosine_threshold));
        cone_obj.push_back(static_cast<uint32_t>(s.object_reg));
        cone_x.push_back(static_cast<uint32_t>(s.x_reg));
        cone_z.push_back(static_cast<uint32_t>(s.z_reg));
        cone_y.push_back(static_cast<uint32_t>(s.y_reg));
        cone_guard.push_back(s.queue_guard ? 1u : 0u);
    }
    // The first eight arrays share the single site count; the values after it are settings for the
    // cone feature as a whole, not for one site.
    gpu_ws_set_aspect_cone(cone_addr.data(), cone_word.data(), cone_cos.data(), cone_obj.data(), cone_x.data(),
                           cone_z.data(), cone_y.data(), cone_guard.data(), count_of(cone_addr),
                           g.aspect_cone_forward_addr, static_cast<uint32_t>(g.aspect_cone_object_type_offset),
                           g.aspect_cone_hysteresis_pixels, g.aspect_cone_queue_reserve,
                           g.aspect_cone_queue_count_addrs.data(), g.aspect_cone_queue_capacities.data(),
                           g.aspect_cone_queue_type_masks.data());
    gte_ws_configure_dome_sites(g.dome_call_sites.data(), count_of(g.dome_call_sites));
    gpu_ws_set_auto_hooks(g.auto_screen_x ? 1 : 0, g.auto_backdrop ? 1 : 0);
    // One filled list is enough to make the call, and the other may then go over with a count of
    // zero. If both are empty, the call is skipped and the GPU keeps its present setting.
    if (!g.screen_w_imms.empty() || !g.screen_h_imms.empty())
        gpu_ws_set_cull_imms(g.screen_w_imms.data(), count_of(g.screen_w_imms), g.screen_h_imms.data(),
                             count_of(g.screen_h_imms));
    if (!g.backdrop_x_sites.empty()) psx_ws_set_backdrop_sites(g.backdrop_x_sites.data(), count_of(g.backdrop_x_sites));
}

// The two multitap settings are sent only when the configuration names them, so the controller
// code otherwise keeps its own values. The legacy flag is sent on every call.
void apply_pad_port_options(const CorvantisV4::RuntimeConfig& rc)
{
    // Ports are numbered from 1 in the configuration and from 0 in the device code: 2 becomes 1,
    // and any other number becomes 0.
    if (rc.has_multitap_port) sio_set_multitap_port(rc.multitap_port == 2 ? 1 : 0);
    if (rc.has_multitap_analog) sio_set_multitap_analog(rc.multitap_analog ? 1 : 0);
    sio_set_legacy_cfg(rc.legacy_pad_config ? 1 : 0);
}

// Returns a physical floor, or 0 for a value that should be ignored. For example, 0x8000 has no
// bits in the mask and gives 0 silently, 0x98000 is accepted, and 0x300000 exceeds 2 MB and gives
// 0 with a message naming the source.
uint32_t overlay_floor_from_value(uint64_t value, const char* source)
{
    if ((value & kFloorPresentBits) == 0) return 0;
    const uint32_t floor = static_cast<uint32_t>(value) & psx::PHYS_MASK;
    // The full 64-bit value is tested because the cast above drops its high half: 0x100090000
    // would otherwise pass as 0x90000. A floor exactly at the end of RAM is allowed.
    if (value > 0xFFFFFFFFull || floor > kRamBytes) {
        std::fprintf(stderr, "corvantis: %s 0x%llX lies outside guest RAM (0..0x%X); ignored\n", source,
                     static_cast<unsigned long long>(value), kRamBytes);
        return 0;
    }
    return floor;
}

// Sets the overlay floor from three sources, each overriding the one before: the end of the game's
// text, the configuration, then the environment. A source that is absent or rejected leaves the
// earlier floor in place.
void apply_overlay_region(const CorvantisV4::GameConfig& game)
{
    // Text loaded at physical 0x10000 with a size of 0x88000 ends at 0x98000, which becomes the
    // floor.
    const uint32_t text_end = (game.load_address + game.text_size) & psx::PHYS_MASK;
    if (text_end > kKernelArea) {
        if (text_end <= kRamBytes)
            g_overlay_region_floor = text_end;
        else
            std::fprintf(stderr, "corvantis: game text end 0x%X lies outside guest RAM; overlay floor kept\n", text_end);
    }
    const uint32_t low = game.load_address & psx::PHYS_MASK;
    // Compared with the floor as it stands here, before the overrides below. A game loaded exactly
    // at 0x10000 is not above the kernel area, so the low bound keeps its value.
    if (low > kKernelArea && low < g_overlay_region_floor) g_text_image_lo = low;
    const CorvantisV4::RuntimeConfig& rc = game.runtime;
    if (rc.has_overlay_region_floor) {
        const uint32_t floor = overlay_floor_from_value(rc.overlay_region_floor, "[runtime] overlay_region_floor");
        // Zero means not given or rejected, so it must not overwrite the floor derived from the
        // text end.
        if (floor != 0) g_overlay_region_floor = floor;
    }
    const char* env = std::getenv("PSX_OVERLAY_REGION_FLOOR");
    if (env != nullptr && env[0] != '\0') {
        // strtoull reports overflow through errno but never clears it, so an old ERANGE would make
        // a good number look bad.
        errno = 0;
        char* end = nullptr;
        // Base 0 accepts hexadecimal with 0x, octal with a leading 0, and decimal otherwise.
        const unsigned long long value = std::strtoull(env, &end, 0);
        if (end == env || errno == ERANGE) {
            std::fprintf(stderr, "corvantis: PSX_OVERLAY_REGION_FLOOR=%s is not a number; ignored\n", env);
        } else {
            const uint32_t floor = overlay_floor_from_value(value, "PSX_OVERLAY_REGION_FLOOR");
            if (floor != 0) g_overlay_region_floor = floor;
        }
    }
    std::printf("corvantis: overlay_region_floor = 0x%05X (game text end), text_image_lo = 0x%05X\n",
                g_overlay_region_floor, g_text_image_lo);
}

}  // namespace corv_app
