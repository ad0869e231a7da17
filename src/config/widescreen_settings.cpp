/*
 * Reads the keys that sit directly in the [widescreen] table into GameConfig: plain flags through
 * key arrays, and the values that need checking through one function per topic. A Reader carries
 * the table, the context for messages and the target config through these steps. They run in a
 * fixed order and the first bad value ends the read through config_error, by which time earlier
 * values are already stored in config. Without a [widescreen] table nothing is changed.
 */
#include "config/game_sections.h"
#include "config/instruction_fields.h"

#include <fmt/format.h>

#include <set>
#include <span>

namespace CorvantisV4 {

namespace {

namespace fs = std::filesystem;

// Pairs a TOML key with the flag it sets; read_flags leaves the flag at its default when the key
// is absent.
struct BoolKey {
    const char* key;
    bool GameConfig::*field;
};

constexpr BoolKey SPRITE_FLAGS[] = {
    {"hud_sprt_squash", &GameConfig::hud_sprt_squash},
    {"auto_ui_squash", &GameConfig::auto_ui_squash},
    {"full_2d", &GameConfig::full_2d},
    {"gte_game_mode", &GameConfig::gte_game_mode},
    {"precise_nclip", &GameConfig::precise_nclip},
};
constexpr BoolKey NATIVE_WIDE_FLAGS[] = {
    {"native_wide", &GameConfig::native_wide},
    {"nw_hud_corners", &GameConfig::nw_hud_corners},
};
constexpr BoolKey BACKDROP_FLAGS[] = {
    {"nw_backdrop", &GameConfig::nw_backdrop},
    {"clear_reveal", &GameConfig::clear_reveal},
    {"nw_flat_backdrop", &GameConfig::nw_flat_backdrop},
    {"nw_phase_backdrop", &GameConfig::nw_phase_backdrop},
    {"nw_textured_edges", &GameConfig::nw_textured_edges},
};
constexpr BoolKey MIRROR_FLAGS[] = {
    {"nw_full_mirror", &GameConfig::nw_full_mirror},
};
constexpr BoolKey OFFER_FLAGS[] = {
    {"offer", &GameConfig::offer_widescreen},
    {"offer_ultrawide", &GameConfig::offer_ultrawide},
    {"adaptive_view", &GameConfig::adaptive_view},
};

// 0 leaves textured edges unstretched; otherwise a percentage.
constexpr int64_t EDGE_SCALE_OFF = 0;
// Both bounds are inclusive: 100 and 400 are accepted, 99 and 401 rejected. The error text in
// read_edge_scale spells these numbers out, so change them together.
constexpr int64_t EDGE_SCALE_MIN = 100;
constexpr int64_t EDGE_SCALE_MAX = 400;

// Holds references, so it must not outlive the read_widescreen_settings call that builds it.
struct Reader {
    const toml::value& table;
    const std::string& context;
    GameConfig& config;

    // Being noreturn, it lets callers carry on after a check as if the condition held, with no
    // return of their own.
    [[noreturn]] void fail(const char* what) const { config_error(fmt::format("{}: [widescreen] {}", context, what)); }
};

void read_flags(const Reader& r, std::span<const BoolKey> keys)
{
    for (const BoolKey& k : keys)
        if (auto v = bool_if_present(r.table, k.key)) r.config.*k.field = *v;
}

void read_sprite_tags(const Reader& r)
{
    append_hex_list(r.table, "sprite_tag_funcs", "widescreen.sprite_tag_funcs", r.config.sprite_tag_funcs);
    const auto anchor = hex_if_present(r.table, "sprite_anchor_addr", "widescreen.sprite_anchor_addr");
    if (anchor) r.config.sprite_anchor_addr = *anchor;
    // Tests the value read from this table, not the config field, so an anchor default already in
    // config does not satisfy it. An anchor given as 0 counts as missing.
    if (!r.config.sprite_tag_funcs.empty() && anchor.value_or(0) == 0)
        r.fail("sprite_tag_funcs requires sprite_anchor_addr");
}

void read_gameplay_state(const Reader& r)
{
    const bool has_addr = r.table.contains("gameplay_state_addr");
    // Comparing the two booleans catches exactly one key being present; both or neither pass.
    if (has_addr != r.table.contains("gameplay_state_values"))
        r.fail("gameplay_state_addr and gameplay_state_values must be set together");
    if (!has_addr) return;
    // The optional is dereferenced without a test because has_addr has established that the key is
    // there.
    r.config.gameplay_state_addr = *hex_if_present(r.table, "gameplay_state_addr", "widescreen.gameplay_state_addr");
    append_hex_list(r.table, "gameplay_state_values", "widescreen.gameplay_state_values",
                    r.config.gameplay_state_values);
    // A key present with an empty list gets past the pairing check above, so it is caught here.
    if (r.config.gameplay_state_values.empty()) r.fail("gameplay_state_values must not be empty");
}

void read_left_hud_packets(const Reader& r)
{
    const bool has_lo = r.table.contains("nw_left_hud_packet_lo");
    if (has_lo != r.table.contains("nw_left_hud_packet_hi"))
        r.fail("nw_left_hud_packet_lo and nw_left_hud_packet_hi must be set together");
    if (!has_lo) return;
    const uint32_t lo = *hex_if_present(r.table, "nw_left_hud_packet_lo", "widescreen.nw_left_hud_packet_lo");
    const uint32_t hi = *hex_if_present(r.table, "nw_left_hud_packet_hi", "widescreen.nw_left_hud_packet_hi");
    // The bounds stay in locals until this passes, so a bad range does not reach config. Equal
    // bounds are refused as well as reversed ones.
    if (lo >= hi) r.fail("nw_left_hud_packet range is empty or reversed");
    r.config.nw_left_hud_packet_lo = lo;
    r.config.nw_left_hud_packet_hi = hi;
}

void read_edge_scale(const Reader& r)
{
    const auto scale = integer_if_present(r.table, "nw_textured_edge_scale");
    if (!scale) return;
    // Zero needs its own test because it lies outside the 100 to 400 range yet is valid as the off
    // value.
    if (*scale != EDGE_SCALE_OFF && (*scale < EDGE_SCALE_MIN || *scale > EDGE_SCALE_MAX))
        r.fail("nw_textured_edge_scale must be 0 or in [100, 400]");
    r.config.nw_textured_edge_scale = static_cast<int32_t>(*scale);
}

// Each entry names a LUI; physical addresses are unique within the table.
void read_signed_x_bounds(const Reader& r)
{
    if (!r.table.contains("signed_x_bound")) return;
    std::set<uint32_t> seen;
    // toml::find and as_array throw when a key is missing or has the wrong type, so both address
    // and expected are mandatory in each entry.
    for (const toml::value& entry : toml::find(r.table, "signed_x_bound").as_array()) {
        WidescreenSignedBoundSite site;
        site.address = parse_hex(toml::find<std::string>(entry, "address"), "widescreen.signed_x_bound.address");
        site.expected = parse_hex(toml::find<std::string>(entry, "expected"), "widescreen.signed_x_bound.expected");
        // The opcode is the top six bits of the word: 0x3C011234 gives 0x0F, which is LUI,
        // whatever its register and immediate.
        if (mips::opcode(site.expected) != mips::OP_LUI)
            config_error(fmt::format("{}: [[widescreen.signed_x_bound]] expected must be LUI", r.context));
        // Keyed by physical address so that two mirrors of one instruction collide: 0x80010000 and
        // 0x00010000 count as duplicates.
        if (!seen.insert(physical_address(site.address)).second)
            config_error(
                fmt::format("{}: duplicate [[widescreen.signed_x_bound]] address 0x{:08X}", r.context, site.address));
        r.config.signed_x_bound.push_back(site);
    }
}

}  // namespace

void read_widescreen_settings(const toml::value& doc, const fs::path&, const std::string& context, GameConfig& config)
{
    const toml::value* table = table_if_present(doc, "widescreen");
    if (!table) return;
    const Reader r{*table, context, config};
    read_sprite_tags(r);
    read_flags(r, SPRITE_FLAGS);
    read_gameplay_state(r);
    read_flags(r, NATIVE_WIDE_FLAGS);
    read_left_hud_packets(r);
    read_flags(r, BACKDROP_FLAGS);
    read_edge_scale(r);
    read_flags(r, MIRROR_FLAGS);
    read_signed_x_bounds(r);
    read_flags(r, OFFER_FLAGS);
}

}  // namespace CorvantisV4
