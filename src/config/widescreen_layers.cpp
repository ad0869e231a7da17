/*
 * Fills the GameConfig fields that come from the bg2d, backdrop and dome sub-tables of
 * [widescreen]. The bg2d keys are driven by arrays that pair a key with a member pointer, so one
 * loop reads a group as hex values and another as positive integers. The backdrop and dome lists
 * go through append_hex_list straight into config vectors. A sub-table that is absent leaves its
 * fields as they were, and a value that fails a check ends in config_error.
 */
#include "config/game_sections.h"

#include <fmt/format.h>

#include <bit>
#include <limits>

namespace CorvantisV4 {

namespace {

namespace fs = std::filesystem;

// A new key of an existing kind needs just a row in the matching array: BG2D_WORDS rows are parsed
// as hex, BG2D_COUNTS rows as range-checked integers.
struct Bg2dKey {
    const char* key;
    uint32_t GameConfig::*field;
};

// Absent keys keep the field's default (0, or the game's known layout addresses and counts).
constexpr Bg2dKey BG2D_WORDS[] = {
    {"count_site", &GameConfig::bg2d_count_site},
    {"startcol_site", &GameConfig::bg2d_startcol_site},
    {"startx_site", &GameConfig::bg2d_startx_site},
    {"stream_left_site", &GameConfig::bg2d_stream_left_site},
    {"stream_right_site", &GameConfig::bg2d_stream_right_site},
    {"bufbase_site", &GameConfig::bg2d_bufbase_site},
    {"cap_site", &GameConfig::bg2d_cap_site},
    {"layer_base", &GameConfig::bg2d_layer_base},
    {"ring_base", &GameConfig::bg2d_ring_base},
    {"map_size_addr", &GameConfig::bg2d_map_size_addr},
    {"layer_stride_addr", &GameConfig::bg2d_layer_stride_addr},
};
constexpr Bg2dKey BG2D_COUNTS[] = {
    {"ring_cols", &GameConfig::bg2d_ring_cols},
    {"layer_count", &GameConfig::bg2d_layer_count},
    {"layer_struct_stride", &GameConfig::bg2d_layer_struct_stride},
    {"packet_cap", &GameConfig::bg2d_packet_cap},
};
constexpr Bg2dKey BG2D_INIT_FUNC = {"init_func", &GameConfig::bg2d_init_func};

void read_bg2d_hex(const toml::value& table, const Bg2dKey& k, GameConfig& config)
{
    if (auto v = hex_if_present(table, k.key, fmt::format("widescreen.bg2d.{}", k.key))) config.*k.field = *v;
}

void read_bg2d_count(const toml::value& table, const Bg2dKey& k, GameConfig& config)
{
    const auto v = integer_if_present(table, k.key);
    if (!v) return;
    // The range is tested before narrowing, since the cast below would turn 4294967296 into 0 and
    // let it pass as a count.
    if (*v < 1 || *v > std::numeric_limits<uint32_t>::max())
        config_error(fmt::format("widescreen.bg2d.{} must be a positive 32-bit integer", k.key));
    config.*k.field = static_cast<uint32_t>(*v);
}

void read_bg2d(const toml::value& table, GameConfig& config)
{
    for (const Bg2dKey& k : BG2D_WORDS) read_bg2d_hex(table, k, config);
    for (const Bg2dKey& k : BG2D_COUNTS) read_bg2d_count(table, k, config);
    // Runs after the counts are read and also covers a default kept because the key was absent. 64
    // passes, 48 fails, and so does 0, which has no bit set.
    if (!std::has_single_bit(config.bg2d_ring_cols)) config_error("widescreen.bg2d.ring_cols must be a power of two");
    read_bg2d_hex(table, BG2D_INIT_FUNC, config);
}

}  // namespace

void read_widescreen_layers(const toml::value& doc, const fs::path&, const std::string&, GameConfig& config)
{
    const toml::value* widescreen = table_if_present(doc, "widescreen");
    if (!widescreen) return;
    if (const toml::value* bg2d = table_if_present(*widescreen, "bg2d")) read_bg2d(*bg2d, config);
    if (const toml::value* backdrop = table_if_present(*widescreen, "backdrop")) {
        append_hex_list(*backdrop, "x_sites", "widescreen.backdrop.x_sites", config.backdrop_x_sites);
        append_hex_list(*backdrop, "unsquash_funcs", "widescreen.backdrop.unsquash_funcs", config.unsquash_funcs);
    }
    if (const toml::value* dome = table_if_present(*widescreen, "dome"))
        append_hex_list(*dome, "call_sites", "widescreen.dome.call_sites", config.dome_call_sites);
}

}  // namespace CorvantisV4
