/*
 * Checks how the [widescreen] tables of a game config become GameConfig fields: defaults,
 * key-to-field mapping, accepted limits, exact error texts and thrown exceptions. Successful loads
 * go through load_with and compare fields. Boundary and rejection cases go through error_of, which
 * gives an empty string for a config that loads and the message otherwise. Each case appends a
 * small TOML snippet to the shared game and recompiler blocks, so the snippet is the only part
 * that varies.
 */
#include "config/config.h"
#include "game_toml_fixture.h"

#include <gtest/gtest.h>
#include <toml.hpp>

#include <functional>
#include <string>
#include <vector>

using namespace CorvantisV4;
using config_test::GAME_BLOCK;
using config_test::RECOMPILER_BLOCK;

namespace {

// The empty subclass only gives these tests their own suite name; load, load_with and error_of
// come from the base fixture.
class WidescreenSections : public config_test::GameTomlTest {};

using Words = std::vector<uint32_t>;

// Builds one element of the signed_x_bound array of tables. Each call emits its own [[...]] header
// and ends in a newline, so bound(a) + bound(b) yields two entries. The header also switches the
// current TOML table, so plain [widescreen] keys have to come before it. The default expected word
// passes the LUI check: 0x3C01FFFF >> 26 is 0x0F, the LUI opcode.
std::string bound(const std::string& address, const std::string& expected = "3C01FFFF")
{
    return "[[widescreen.signed_x_bound]]\naddress = \"" + address + "\"\nexpected = \"" + expected + "\"\n";
}

TEST_F(WidescreenSections, DefaultsWithoutTheTable)
{
    // An absent table does not mean all false: native_wide and offer_widescreen start out true, so
    // a config must turn them off explicitly.
    const GameConfig c = load_with("");
    EXPECT_TRUE(c.native_wide);
    EXPECT_TRUE(c.offer_widescreen);
    // The same 14 flags are listed in TopLevelKeys, where they must all be true. A new flag that
    // defaults to false belongs in both lists, or one direction goes untested.
    for (bool flag : {c.hud_sprt_squash, c.auto_ui_squash, c.full_2d, c.gte_game_mode, c.precise_nclip,
                      c.nw_hud_corners, c.nw_backdrop, c.clear_reveal, c.nw_flat_backdrop, c.nw_phase_backdrop,
                      c.nw_textured_edges, c.nw_full_mirror, c.adaptive_view, c.offer_ultrawide})
        EXPECT_FALSE(flag);
    EXPECT_TRUE(c.signed_x_bound.empty());
    EXPECT_EQ(c.bg2d_count_site, 0u);
    EXPECT_EQ(c.bg2d_init_func, 0u);
}

TEST_F(WidescreenSections, TopLevelKeys)
{
    // Each flag is set to the opposite of its default, so a key that the loader ignored would show
    // up as a failure. That is why native_wide and offer are false here while the rest are true.
    // The key offer fills offer_widescreen. The two bounds come last because their headers end the
    // [widescreen] table.
    const GameConfig c = load_with(
        "[widescreen]\nsprite_tag_funcs = [\"80020000\"]\nsprite_anchor_addr = \"800F0000\"\n"
        "hud_sprt_squash = true\nauto_ui_squash = true\nfull_2d = true\ngte_game_mode = true\nprecise_nclip = true\n"
        "gameplay_state_addr = \"800E0000\"\ngameplay_state_values = [\"3\", \"5\"]\nnative_wide = false\n"
        "nw_hud_corners = true\nnw_left_hud_packet_lo = \"10\"\nnw_left_hud_packet_hi = \"11\"\nnw_backdrop = true\n"
        "clear_reveal = true\nnw_flat_backdrop = true\nnw_phase_backdrop = true\nnw_textured_edges = true\n"
        "nw_textured_edge_scale = 400\nnw_full_mirror = true\noffer = false\noffer_ultrawide = true\n"
        "adaptive_view = true\n" +
        bound("80050000") + bound("80050001", "3C020140"));
    EXPECT_EQ(c.sprite_tag_funcs, (Words{0x80020000}));
    EXPECT_EQ(c.sprite_anchor_addr, 0x800F0000u);
    for (bool flag : {c.hud_sprt_squash, c.auto_ui_squash, c.full_2d, c.gte_game_mode, c.precise_nclip,
                      c.nw_hud_corners, c.nw_backdrop, c.clear_reveal, c.nw_flat_backdrop, c.nw_phase_backdrop,
                      c.nw_textured_edges, c.nw_full_mirror, c.adaptive_view, c.offer_ultrawide})
        EXPECT_TRUE(flag);
    EXPECT_FALSE(c.native_wide);
    EXPECT_FALSE(c.offer_widescreen);
    EXPECT_EQ(c.gameplay_state_addr, 0x800E0000u);
    EXPECT_EQ(c.gameplay_state_values, (Words{3, 5}));
    // Quoted numbers are hex, so "10" becomes 0x10, that is 16. The edge scale below is a bare
    // TOML integer and stays decimal; 400 is also the highest value accepted.
    EXPECT_EQ(c.nw_left_hud_packet_lo, 0x10u);
    EXPECT_EQ(c.nw_left_hud_packet_hi, 0x11u);
    EXPECT_EQ(c.nw_textured_edge_scale, 400);
    // ASSERT rather than EXPECT, since the next lines index element 1 and must not run on a
    // shorter vector.
    ASSERT_EQ(c.signed_x_bound.size(), 2u);
    EXPECT_EQ(c.signed_x_bound[1].address, 0x80050001u);  // no alignment check
    EXPECT_EQ(c.signed_x_bound[1].expected, 0x3C020140u);
}

TEST_F(WidescreenSections, LayerTables)
{
    // The eleven word keys get the distinct hex values 1 to B, so two fields swapped in the loader
    // cannot cancel out. The integers sit at limits: ring_cols = 1 is the smallest power of two,
    // and layer_count = 4294967295 is the largest 32-bit value.
    const GameConfig c = load_with(
        "[widescreen.bg2d]\ncount_site = \"1\"\nstartcol_site = \"2\"\nstartx_site = \"3\"\nstream_left_site = \"4\"\n"
        "stream_right_site = \"5\"\nbufbase_site = \"6\"\ncap_site = \"7\"\nlayer_base = \"8\"\nring_base = \"9\"\n"
        "map_size_addr = \"A\"\nlayer_stride_addr = \"B\"\nring_cols = 1\nlayer_count = 4294967295\n"
        "layer_struct_stride = 12\npacket_cap = 2000\ninit_func = \"80030000\"\n"
        "[widescreen.backdrop]\nx_sites = [\"80031000\", \"80031004\"]\nunsquash_funcs = [\"80032000\"]\n"
        "[widescreen.dome]\ncall_sites = [\"80033000\"]\n");
    // The order here must follow the order of the keys in the TOML text, because the loop derives
    // the expected value from the index: map_size_addr is at index 9 and expects 10, which is hex
    // A.
    const uint32_t words[] = {c.bg2d_count_site,       c.bg2d_startcol_site,     c.bg2d_startx_site,
                              c.bg2d_stream_left_site, c.bg2d_stream_right_site, c.bg2d_bufbase_site,
                              c.bg2d_cap_site,         c.bg2d_layer_base,        c.bg2d_ring_base,
                              c.bg2d_map_size_addr,    c.bg2d_layer_stride_addr};
    for (uint32_t i = 0; i < std::size(words); ++i) EXPECT_EQ(words[i], i + 1);
    EXPECT_EQ(c.bg2d_ring_cols, 1u);
    EXPECT_EQ(c.bg2d_layer_count, 4294967295u);
    EXPECT_EQ(c.bg2d_layer_struct_stride, 12u);
    EXPECT_EQ(c.bg2d_packet_cap, 2000u);
    EXPECT_EQ(c.bg2d_init_func, 0x80030000u);
    EXPECT_EQ(c.backdrop_x_sites, (Words{0x80031000, 0x80031004}));
    // unsquash_funcs is read from [widescreen.backdrop], yet its field has no backdrop prefix.
    EXPECT_EQ(c.unsquash_funcs, (Words{0x80032000}));
    EXPECT_EQ(c.dome_call_sites, (Words{0x80033000}));

    // With only ring_base given, the other keys fall back one by one to their own defaults.
    // ring_cols is 64 again, so the 1 from the previous load does not carry over.
    const GameConfig d = load_with("[widescreen.bg2d]\nring_base = \"800A0000\"\n");
    EXPECT_EQ(d.bg2d_ring_base, 0x800A0000u);
    EXPECT_EQ(d.bg2d_layer_base, 0x800971F8u);
    EXPECT_EQ(d.bg2d_map_size_addr, 0x800CD338u);
    EXPECT_EQ(d.bg2d_layer_stride_addr, 0x8008EC10u);
    EXPECT_EQ(d.bg2d_ring_cols, 64u);
    EXPECT_EQ(d.bg2d_layer_count, 3u);
    EXPECT_EQ(d.bg2d_layer_struct_stride, 84u);
    EXPECT_EQ(d.bg2d_packet_cap, 1000u);
}

// The label is printed only when a case fails; the text is appended to the two required blocks.
struct PassCase {
    const char* what;
    std::string text;
};

TEST_F(WidescreenSections, BoundaryValuesPass)
{
    // These values sit right beside the ones in Rejections. The packet range excludes its upper
    // end: lo 0x10 with hi 0x11 holds one value, while hi 0x10 would be empty. Scale 0 is accepted
    // on its own, apart from the interval that starts at 100.
    const PassCase cases[] = {
        {"empty sprite list needs no anchor", "[widescreen]\nsprite_tag_funcs = []\n"},
        {"packet range of one", "[widescreen]\nnw_left_hud_packet_lo = \"10\"\nnw_left_hud_packet_hi = \"11\"\n"},
        {"edge scale 0", "[widescreen]\nnw_textured_edge_scale = 0\n"},
        {"edge scale 100", "[widescreen]\nnw_textured_edge_scale = 100\n"},
    };
    for (const PassCase& pc : cases) EXPECT_EQ(error_of(GAME_BLOCK + RECOMPILER_BLOCK + pc.text), "") << pc.what;
}

// The message is compared whole, so a change of wording in the loader has to be repeated here. Hex
// parse errors and the bg2d integer checks carry no {ctx} prefix; the other messages do.
struct ErrorCase {
    const char* what;
    std::string text;
    std::string message;
};

// Some cases pin down the order of checks by holding two errors and expecting the first. The state
// address "x" is reported before the value "y", ring_cols = 3 before the unreadable init_func, and
// a bad bound before the runtime section, although [runtime] stands earlier in the text.
// Reordering the loader would change these messages.
TEST_F(WidescreenSections, Rejections)
{
    const std::string ws = "[widescreen]\n";
    // Several inputs catch a wrong integer width or sign. Packet lo 0x80000000 would be negative,
    // and so below 0x10, if compared as signed. Scale 4294967396 is 2^32 + 100, which would shrink
    // to the valid 100 if cut to 32 bits before the check. Bounds at 0x80050000 and 0x00050000
    // count as duplicates because both name physical address 0x50000. ring_cols = 0 must fail as
    // not positive, since the usual n & (n - 1) test lets zero through.
    const ErrorCase cases[] = {
        {"anchor of zero", ws + "sprite_tag_funcs = [\"80020000\"]\nsprite_anchor_addr = \"0\"\n",
         "{ctx}: [widescreen] sprite_tag_funcs requires sprite_anchor_addr"},
        {"no anchor", ws + "sprite_tag_funcs = [\"80020000\"]\n",
         "{ctx}: [widescreen] sprite_tag_funcs requires sprite_anchor_addr"},
        {"state values alone", ws + "gameplay_state_values = [\"1\"]\n",
         "{ctx}: [widescreen] gameplay_state_addr and gameplay_state_values must be set together"},
        {"state address alone", ws + "gameplay_state_addr = \"800E0000\"\n",
         "{ctx}: [widescreen] gameplay_state_addr and gameplay_state_values must be set together"},
        {"empty state values", ws + "gameplay_state_addr = \"800E0000\"\ngameplay_state_values = []\n",
         "{ctx}: [widescreen] gameplay_state_values must not be empty"},
        {"state address read before the values", ws + "gameplay_state_addr = \"x\"\ngameplay_state_values = [\"y\"]\n",
         "config field 'widescreen.gameplay_state_addr': expected hex string, got 'x' (stoul)"},
        {"packet lo alone", ws + "nw_left_hud_packet_lo = \"10\"\n",
         "{ctx}: [widescreen] nw_left_hud_packet_lo and nw_left_hud_packet_hi must be set together"},
        {"empty packet range", ws + "nw_left_hud_packet_lo = \"10\"\nnw_left_hud_packet_hi = \"10\"\n",
         "{ctx}: [widescreen] nw_left_hud_packet range is empty or reversed"},
        {"reversed as unsigned", ws + "nw_left_hud_packet_lo = \"80000000\"\nnw_left_hud_packet_hi = \"10\"\n",
         "{ctx}: [widescreen] nw_left_hud_packet range is empty or reversed"},
        {"edge scale 99", ws + "nw_textured_edge_scale = 99\n",
         "{ctx}: [widescreen] nw_textured_edge_scale must be 0 or in [100, 400]"},
        {"edge scale 401", ws + "nw_textured_edge_scale = 401\n",
         "{ctx}: [widescreen] nw_textured_edge_scale must be 0 or in [100, 400]"},
        {"edge scale -1", ws + "nw_textured_edge_scale = -1\n",
         "{ctx}: [widescreen] nw_textured_edge_scale must be 0 or in [100, 400]"},
        {"edge scale past 32 bits", ws + "nw_textured_edge_scale = 4294967396\n",
         "{ctx}: [widescreen] nw_textured_edge_scale must be 0 or in [100, 400]"},
        {"signed bound that is an ADDIU", bound("80050000", "24020140"),
         "{ctx}: [[widescreen.signed_x_bound]] expected must be LUI"},
        {"signed bound at KSEG0 and KUSEG forms", bound("80050000") + bound("00050000"),
         "{ctx}: duplicate [[widescreen.signed_x_bound]] address 0x00050000"},
        {"ring_cols not a power of two", "[widescreen.bg2d]\nring_cols = 48\n",
         "widescreen.bg2d.ring_cols must be a power of two"},
        {"ring_cols zero is not positive", "[widescreen.bg2d]\nring_cols = 0\n",
         "widescreen.bg2d.ring_cols must be a positive 32-bit integer"},
        {"layer_count zero", "[widescreen.bg2d]\nlayer_count = 0\n",
         "widescreen.bg2d.layer_count must be a positive 32-bit integer"},
        {"packet_cap past 32 bits", "[widescreen.bg2d]\npacket_cap = 4294967296\n",
         "widescreen.bg2d.packet_cap must be a positive 32-bit integer"},
        {"init_func read after the power-of-two check", "[widescreen.bg2d]\nring_cols = 3\ninit_func = \"q\"\n",
         "widescreen.bg2d.ring_cols must be a power of two"},
        {"bad bg2d word", "[widescreen.bg2d]\ncap_site = \"?\"\n",
         "config field 'widescreen.bg2d.cap_site': expected hex string, got '?' (stoul)"},
        {"bad dome site", "[widescreen.dome]\ncall_sites = [\"?\"]\n",
         "config field 'widescreen.dome.call_sites': expected hex string, got '?' (stoul)"},
        {"widescreen checked before a runtime section", "[runtime]\ndebug_port = 70000\n" + bound("0", "0"),
         "{ctx}: [[widescreen.signed_x_bound]] expected must be LUI"},
    };
    for (const ErrorCase& ec : cases)
        EXPECT_EQ(error_of(GAME_BLOCK + RECOMPILER_BLOCK + ec.text), ec.message) << ec.what;
}

TEST_F(WidescreenSections, WrongTypesAndMissingKeysEndTheLoad)
{
    // A value of the wrong TOML type is not converted: 1 is no boolean, and "64" is no integer.
    // These cases end in toml::type_error instead of one of the messages above.
    const char* type_errors[] = {
        "[widescreen]\nfull_2d = 1\n",
        "[widescreen]\nsprite_anchor_addr = 5\n",
        "[widescreen]\nnw_textured_edge_scale = \"100\"\n",
        "[widescreen]\nbg2d = [1]\n",
        "[widescreen.bg2d]\nring_cols = \"64\"\n",
    };
    for (const char* text : type_errors) EXPECT_THROW(load_with(text), toml::type_error) << text;
    // This needs load with the key in front. In TOML a key after a table header belongs to that
    // table, so widescreen = 1 is top-level only before the first block.
    EXPECT_THROW(load("widescreen = 1\n" + GAME_BLOCK + RECOMPILER_BLOCK), toml::type_error);
    // The entry has an address but no expected key. A missing required key surfaces as
    // std::out_of_range, not as a type error.
    EXPECT_THROW(load_with("[[widescreen.signed_x_bound]]\naddress = \"0\"\n"), std::out_of_range);
}

}  // namespace
