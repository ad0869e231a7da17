/*
 * Checks how the [widescreen.cull] part of a game's TOML becomes GameConfig fields, and which
 * error a bad entry gives. Small builders produce the TOML text of keep, angle and aspect-cone
 * entries; the fixture adds the table header and the rest of a valid game file, then returns the
 * loaded configuration or the error message. Instruction words in the entries are real MIPS
 * encodings, since the loader decodes them to validate an entry and to take a default threshold
 * from an SLTI. Several error cases hold two faults at once and thereby fix the order of the
 * checks.
 */
#include "config/config.h"
#include "game_toml_fixture.h"

#include <gtest/gtest.h>
#include <toml.hpp>

#include <fmt/format.h>

#include <map>
#include <string>
#include <vector>

using namespace CorvantisV4;
using config_test::GAME_BLOCK;
using config_test::RECOMPILER_BLOCK;

namespace {

using Words = std::vector<uint32_t>;

// Instruction words: SLT/SLTU v0,a0,a1; SLTI/SLTIU v0,v0,0x40; ADDIU/ADDI v0,zero,imm.
constexpr const char* SLT = "0085102A";
constexpr const char* SLT_SHIFTED = "0085106A";  // shift amount 1
// Differs from SLT in the function field alone (2B against 2A). Keep entries take both,
// aspect-cone sites refuse the unsigned form.
constexpr const char* SLTU = "0085102B";
// The immediate 0x40 = 64 is what a site without its own cosine_threshold receives.
constexpr const char* SLTI_40 = "28420040";
// The immediate 0x800 = 2048 is past the limit of 1023, so a site with this word needs an explicit
// threshold.
constexpr const char* SLTI_800 = "28420800";
constexpr const char* SLTIU = "2C420040";
// The immediate 0x3FF = 1023 is the highest an angle entry may carry.
constexpr const char* ADDIU_1023 = "240203FF";

// Writes one element of an array of tables, so joining several results gives several entries in
// that order. The extra text is placed under the same header and must end each of its lines with a
// newline, or the next header would run into it.
std::string entry(const char* table, const std::string& address, const std::string& expected,
                  const std::string& extra = "")
{
    return fmt::format("[[widescreen.cull.{}]]\naddress = \"{}\"\nexpected = \"{}\"\n{}", table, address, expected,
                       extra);
}

// The result is passed as TOML text rather than a number, which lets a test hand in a quoted "1"
// to provoke a type error.
std::string keep(const std::string& address, const std::string& expected, const std::string& result = "1")
{
    return entry("keep", address, expected, "result = " + result + "\n");
}

std::string angle(const std::string& address, const std::string& expected)
{
    return entry("angle", address, expected);
}

// The extra lines may set a threshold, registers or queue_guard for this site; registers left out
// come from the enclosing aspect_cone table.
std::string site(const std::string& address, const std::string& expected, const std::string& extra = "")
{
    return entry("aspect_cone.sites", address, expected, extra);
}

// [widescreen.cull.aspect_cone] with valid values; a key given an empty value is left out.
std::string cone(const std::map<std::string, std::string>& overrides = {},
                 const std::string& sites = site("80080000", SLTI_40))
{
    // Values are raw TOML, so hex strings carry their own quotes. The map writes the keys in
    // alphabetical order, which does not matter because keys of a TOML table have no order.
    std::map<std::string, std::string> keys = {
        {"forward_addr", "\"800A0002\""},
        {"object_type_offset", "16"},
        {"object_reg", "4"},
        {"x_reg", "5"},
        {"z_reg", "6"},
        {"y_reg", "7"},
        {"queue_count_addrs", "[\"800B0000\", \"800B0002\", \"800B0004\"]"},
        {"queue_capacities", "[16, 16, 16]"},
        {"queue_type_masks", "[\"1\", \"2\", \"4\"]"},
    };
    // An override may replace a key or add one that is not in the base set, such as
    // hysteresis_pixels or queue_reserve.
    for (const auto& [k, v] : overrides) keys[k] = v;
    std::string text = "[widescreen.cull.aspect_cone]\n";
    for (const auto& [k, v] : keys)
        if (!v.empty()) text += k + " = " + v + "\n";
    // Sites come last because their header ends the aspect_cone table; a key written after it
    // would belong to the site.
    return text + sites;
}

class WidescreenCull : public config_test::GameTomlTest {
protected:
    // Bare keys at the start of the text fall under the header added here. Text that opens with a
    // header of its own works as well and leaves this table without direct keys.
    GameConfig load_cull(const std::string& text) { return load_with("[widescreen.cull]\n" + text); }
    // Counterpart of load_cull for text that must be refused: the result is the error message for
    // an exact comparison.
    std::string cull_error(const std::string& text)
    {
        return error_of(GAME_BLOCK + RECOMPILER_BLOCK + "[widescreen.cull]\n" + text);
    }
};

TEST_F(WidescreenCull, SiteListsAndKeys)
{
    // Pairs a key with a pointer to its member, so one loop can write the lists and another can
    // check them.
    const std::vector<std::pair<const char*, std::vector<uint32_t> GameConfig::*>> lists = {
        {"bias_sites", &GameConfig::bias_sites},
        {"range_sites", &GameConfig::range_sites},
        {"a1_sites", &GameConfig::a1_sites},
        {"screen_x_sites", &GameConfig::screen_x_sites},
        {"slti_sites", &GameConfig::slti_sites},
        {"slti_lower_sites", &GameConfig::slti_lower_sites},
        {"bltz_sites", &GameConfig::bltz_sites},
        {"negsub_sites", &GameConfig::negsub_sites},
        {"vxrange_sites", &GameConfig::vxrange_sites},
        {"depth_sites", &GameConfig::depth_sites},
        {"plane_nx_sites", &GameConfig::plane_nx_sites},
        {"xclip_load_sites", &GameConfig::xclip_load_sites},
        {"nclip_keep_sites", &GameConfig::nclip_keep_sites},
        {"nclip_exact_sites", &GameConfig::nclip_exact_sites},
        {"branch_keep_sites", &GameConfig::branch_keep_sites},
    };
    // The first address differs per list, 0x80020000 + i, so a key stored in the wrong member is
    // caught. The repeated odd address 80010001 shows that such values are kept as given.
    std::string text;
    for (size_t i = 0; i < lists.size(); ++i)
        text += fmt::format("{} = [\"{:X}\", \"80010001\", \"80010001\"]\n", lists[i].first, 0x80020000 + i);
    const GameConfig c = load_cull(text +
                                   "guard_pixels = 256\nactivation_guard_pixels = 0\nscreen_h_imms = [\"F0\"]\n"
                                   "auto_screen_x = true\nauto_backdrop = true\n");
    for (size_t i = 0; i < lists.size(); ++i)  // no alignment or duplicate check on these lists
        EXPECT_EQ(c.*lists[i].second, (Words{static_cast<uint32_t>(0x80020000 + i), 0x80010001, 0x80010001}))
            << lists[i].first;
    EXPECT_EQ(c.guard_pixels, 256);
    // Zero is the lower bound of the guard range and is accepted.
    EXPECT_EQ(c.activation_guard_pixels, 0);
    // The width list was not given and keeps its defaults, while the height list is replaced as a
    // whole: F0 does not join the default E0 and F1.
    EXPECT_EQ(c.screen_w_imms, (Words{0x140, 0x141}));
    EXPECT_EQ(c.screen_h_imms, (Words{0xF0}));
    EXPECT_TRUE(c.auto_screen_x);
    EXPECT_TRUE(c.auto_backdrop);

    // An empty array is a value of its own and clears the list; it does not bring the defaults
    // back.
    EXPECT_TRUE(load_cull("screen_w_imms = []\n").screen_w_imms.empty());
    const GameConfig d = load_with("[widescreen]\nfull_2d = true\n");  // no cull table: defaults
    EXPECT_EQ(d.screen_w_imms, (Words{0x140, 0x141}));
    EXPECT_EQ(d.screen_h_imms, (Words{0xE0, 0xF1}));
}

TEST_F(WidescreenCull, KeepAndAngleEntries)
{
    // The angle words cover the bounds and both opcodes: ADDIU with 1023, ADDIU into register 31
    // with 1, and ADDI with 1.
    const GameConfig c =
        load_cull(keep("80060001", SLTU) + keep("80060004", SLT_SHIFTED, "0") + keep("80060008", SLTI_40) +
                  keep("8006000C", SLTIU, "0") + angle("80070000", ADDIU_1023) + angle("80070004", "241F0001") +
                  angle("80070008", "20020001") +
                  // One address may stand in each of the three tables.
                  angle("00060008", "20020001") + cone({}, site("A0060008", SLTI_40)));
    ASSERT_EQ(c.cull_keep.size(), 4u);
    EXPECT_EQ(c.cull_keep[0].address, 0x80060001u);  // keep sites have no alignment check
    EXPECT_EQ(c.cull_keep[0].expected, 0x0085102Bu);
    EXPECT_EQ(c.cull_keep[0].result, 1);
    EXPECT_EQ(c.cull_keep[1].result, 0);
    ASSERT_EQ(c.cull_angle.size(), 4u);
    EXPECT_EQ(c.cull_angle[0].address, 0x80070000u);
    EXPECT_EQ(c.cull_angle[0].expected, 0x240203FFu);
    // The address is stored as written. It names the same physical memory as 80060008 and A0060008
    // in the other two tables, which is allowed because duplicates are looked for within one
    // table.
    EXPECT_EQ(c.cull_angle[3].address, 0x00060008u);
    ASSERT_EQ(c.aspect_cone_sites.size(), 1u);
}

TEST_F(WidescreenCull, AspectConeValues)
{
    // Several values sit on their limits: capacity 32767 is the highest allowed, and reserve 15 is
    // just below the smallest capacity, 16. The masks 1, 6 and F0 share no bit, as the loader
    // demands.
    const GameConfig c = load_cull(cone({{"hysteresis_pixels", "3"},
                                         {"queue_reserve", "15"},
                                         {"queue_capacities", "[16, 32767, 20]"},
                                         {"queue_type_masks", "[\"0x1\", \"6\", \"0xF0\"]"}},
                                        site("80080000", SLTI_40) +
                                            site("A0080004", SLT,
                                                 "cosine_threshold = 512\nobject_reg = 8\nx_reg = 9\nz_reg = 10\n"
                                                 "y_reg = 31\nqueue_guard = false\n") +
                                            site("80080008", SLTI_800, "cosine_threshold = 1023\n")));
    EXPECT_EQ(c.aspect_cone_forward_addr, 0x800A0002u);
    EXPECT_EQ(c.aspect_cone_object_type_offset, 16);
    EXPECT_EQ(c.aspect_cone_object_reg, 4);
    EXPECT_EQ(c.aspect_cone_x_reg, 5);
    EXPECT_EQ(c.aspect_cone_z_reg, 6);
    EXPECT_EQ(c.aspect_cone_y_reg, 7);
    EXPECT_EQ(c.aspect_cone_hysteresis_pixels, 3);
    EXPECT_EQ(c.aspect_cone_queue_reserve, 15);
    EXPECT_EQ(c.aspect_cone_queue_count_addrs, (std::array<uint32_t, 3>{0x800B0000, 0x800B0002, 0x800B0004}));
    EXPECT_EQ(c.aspect_cone_queue_capacities, (std::array<int32_t, 3>{16, 32767, 20}));
    EXPECT_EQ(c.aspect_cone_queue_type_masks, (std::array<uint32_t, 3>{1, 6, 0xF0}));
    ASSERT_EQ(c.aspect_cone_sites.size(), 3u);
    const WidescreenAspectConeSite& slti = c.aspect_cone_sites[0];
    EXPECT_EQ(slti.cosine_threshold, 64);  // the SLTI's immediate
    // This site names no registers, so it takes 4, 5, 6 and 7 from the table.
    EXPECT_EQ((std::array{slti.object_reg, slti.x_reg, slti.z_reg, slti.y_reg}), (std::array{4, 5, 6, 7}));
    // The guard is on unless a site turns it off.
    EXPECT_TRUE(slti.queue_guard);
    const WidescreenAspectConeSite& slt = c.aspect_cone_sites[1];
    // The KSEG1 form is kept, although duplicates are compared without regard to the segment.
    EXPECT_EQ(slt.address, 0xA0080004u);
    EXPECT_EQ(slt.expected, 0x0085102Au);
    EXPECT_EQ(slt.cosine_threshold, 512);
    // Registers given on the site replace those of the table; 31 is the highest index.
    EXPECT_EQ((std::array{slt.object_reg, slt.x_reg, slt.z_reg, slt.y_reg}), (std::array{8, 9, 10, 31}));
    EXPECT_FALSE(slt.queue_guard);
    // The explicit 1023 takes the place of the instruction's immediate 2048, which would be
    // refused.
    EXPECT_EQ(c.aspect_cone_sites[2].cosine_threshold, 1023);
}

// For these optional keys a value of the wrong type acts as if the key were missing, and no
// exception is thrown. Other keys of the same tables are strict and throw a type error.
TEST_F(WidescreenCull, LenientKeysReadAnotherTypeAsAbsent)
{
    const GameConfig c = load_cull(cone({{"hysteresis_pixels", "\"257\""}, {"queue_reserve", "1.5"}},
                                        site("80080000", SLTI_40, "cosine_threshold = \"9\"\nqueue_guard = 0\n")));
    // The text "257" is neither converted nor checked against the limit of 256, so the default 0
    // stays.
    EXPECT_EQ(c.aspect_cone_hysteresis_pixels, 0);
    EXPECT_EQ(c.aspect_cone_queue_reserve, 0);
    // The quoted threshold is ignored and the SLTI's immediate 0x40 = 64 is used.
    EXPECT_EQ(c.aspect_cone_sites[0].cosine_threshold, 64);
    EXPECT_TRUE(c.aspect_cone_sites[0].queue_guard);
    // An SLT has no default: a threshold of another type leaves it missing.
    EXPECT_EQ(cull_error(cone({}, site("80080000", SLT, "cosine_threshold = \"9\"\n"))),
              "{ctx}: [[widescreen.cull.aspect_cone.sites]] cosine_threshold must be in [1, 1023] (and is required "
              "for SLT)");
}

struct ErrorCase {
    // Appears in the test output when a case fails and plays no part in the check.
    const char* what;
    std::string text;  // [widescreen.cull] and what follows
    // Compared in full, so a change of wording in the loader has to be repeated here.
    std::string message;
};

// The load stops at the first fault, so a case with two faults shows which check runs first. With
// guard_pixels = 300 and x_reg = 32 the register is reported, because the aspect cone is read
// before the guards. Moving a check in the loader can break these cases even if each fault is
// still found.
TEST_F(WidescreenCull, Rejections)
{
    const std::string cone_msg = "{ctx}: [widescreen.cull.aspect_cone] ";
    // Precedes faults in a site's word, threshold and registers. Alignment and duplicate errors
    // have a text of their own that quotes the address.
    const std::string site_msg = "{ctx}: [[widescreen.cull.aspect_cone.sites]] ";
    // One message serves four faults: an SLT without a threshold, an SLTI whose own immediate is
    // 2048, and explicit thresholds of 0 and 1024.
    const std::string cosine_msg = site_msg + "cosine_threshold must be in [1, 1023] (and is required for SLT)";
    // 24020000 holds immediate 0, 24020400 holds 1024, and 248203FF reads register 4 instead of
    // zero; an SLTI fails by its opcode.
    const std::string angle_word_msg =
        "{ctx}: [[widescreen.cull.angle]] expected must be ADDI/ADDIU rt,zero,imm with imm in [1, 1023]";
    // Array lengths are checked before their elements are parsed: two count addresses, one of them
    // "?", report the length. The queues, counted from 0, are then checked one by one in the order
    // count address, capacity, mask. A zero capacity at queue 1 is thus reported before the odd
    // count address of queue 2, but after an odd one of queue 1. Duplicate addresses are compared
    // without their segment: 80060000 and 00060000 are the same place, and the message quotes the
    // later entry.
    const ErrorCase cases[] = {
        // [widescreen.cull] keys
        {"guard_pixels 257", "guard_pixels = 257\n", "{ctx}: [widescreen.cull] guard_pixels must be in [0, 256]"},
        {"guard_pixels -1", "guard_pixels = -1\n", "{ctx}: [widescreen.cull] guard_pixels must be in [0, 256]"},
        {"activation_guard_pixels 257", "activation_guard_pixels = 257\n",
         "{ctx}: [widescreen.cull] activation_guard_pixels must be in [0, 256]"},
        {"site lists named by key", "bias_sites = [\"x\"]\n",
         "config field 'widescreen.cull.bias_sites': expected hex string, got 'x' (stoul)"},
        {"screen sizes named by key", "screen_w_imms = [\"x\"]\n",
         "config field 'widescreen.cull.screen_w_imms': expected hex string, got 'x' (stoul)"},
        {"aspect cone read before the guards", "guard_pixels = 300\n" + cone({{"x_reg", "32"}}),
         cone_msg + "register indices must be in [0, 31]"},
        // keep
        {"keep word", keep("80060000", ADDIU_1023),
         "{ctx}: [[widescreen.cull.keep]] expected must be SLT/SLTU/SLTI/SLTIU"},
        {"keep word before result", keep("80060000", ADDIU_1023, "2"),
         "{ctx}: [[widescreen.cull.keep]] expected must be SLT/SLTU/SLTI/SLTIU"},
        {"keep result 2", keep("80060000", SLTU, "2"), "{ctx}: [[widescreen.cull.keep]] result must be 0 or 1"},
        {"keep result -1", keep("80060000", SLTU, "-1"), "{ctx}: [[widescreen.cull.keep]] result must be 0 or 1"},
        {"keep KSEG0 and KUSEG forms", keep("80060000", SLT) + keep("00060000", SLTU),
         "{ctx}: duplicate [[widescreen.cull.keep]] address 0x00060000"},
        {"keep address named", keep("?", SLT),
         "config field 'widescreen.cull.keep.address': expected hex string, got '?' (stoul)"},
        // angle
        {"angle immediate 0", angle("80070000", "24020000"), angle_word_msg},
        {"angle immediate 1024", angle("80070000", "24020400"), angle_word_msg},
        {"angle source register 4", angle("80070000", "248203FF"), angle_word_msg},
        {"angle that is an SLTI", angle("80070000", SLTI_40), angle_word_msg},
        {"angle word before alignment", angle("80070002", "24020000"), angle_word_msg},
        {"angle misaligned", angle("80070002", ADDIU_1023),
         "{ctx}: cull-angle address 0x80070002 is not instruction-aligned"},
        {"angle KSEG1 and KSEG0 forms", angle("A0070000", ADDIU_1023) + angle("80070000", ADDIU_1023),
         "{ctx}: duplicate cull-angle address 0x80070000"},
        // aspect-cone table
        {"object_type_offset 65536", cone({{"object_type_offset", "65536"}}),
         cone_msg + "object_type_offset must be in [0, 65535]"},
        {"object_type_offset -1 before the registers", cone({{"object_type_offset", "-1"}, {"y_reg", "-1"}}),
         cone_msg + "object_type_offset must be in [0, 65535]"},
        {"register -1", cone({{"z_reg", "-1"}}), cone_msg + "register indices must be in [0, 31]"},
        {"hysteresis 257", cone({{"hysteresis_pixels", "257"}}),
         cone_msg + "hysteresis_pixels and queue_reserve must be in [0, 256]"},
        {"queue_reserve -1", cone({{"queue_reserve", "-1"}}),
         cone_msg + "hysteresis_pixels and queue_reserve must be in [0, 256]"},
        {"odd forward_addr", cone({{"forward_addr", "\"800A0001\""}}),
         cone_msg + "forward_addr must be halfword-aligned"},
        {"forward_addr named", cone({{"forward_addr", "\"?\""}}),
         "config field 'widescreen.cull.aspect_cone.forward_addr': expected hex string, got '?' (stoul)"},
        {"two count addresses", cone({{"queue_count_addrs", "[\"0\", \"?\"]"}}),
         cone_msg + "queue_count_addrs must contain exactly three values"},
        {"four type masks", cone({{"queue_type_masks", "[\"1\", \"2\", \"4\", \"8\"]"}}),
         cone_msg + "queue_type_masks must contain exactly three values"},
        {"type mask named", cone({{"queue_type_masks", "[\"1\", \"2\", \"?\"]"}}),
         "config field 'widescreen.cull.aspect_cone.queue_type_masks': expected hex string, got '?' (stoul)"},
        {"two capacities", cone({{"queue_capacities", "[16, 16]"}}),
         cone_msg + "queue_capacities must contain exactly three values"},
        {"negative capacity", cone({{"queue_capacities", "[16, -1, 16]"}}),
         cone_msg + "queue_capacities values must be non-negative"},
        {"reserve not below a capacity", cone({{"queue_reserve", "16"}}),
         cone_msg + "queue_reserve must be smaller than every queue capacity"},
        {"capacity 0 at queue 1, after its count address",
         cone({{"queue_capacities", "[16, 0, 16]"}, {"queue_count_addrs", "[\"0\", \"2\", \"3\"]"}}),
         cone_msg + "queue_capacities values must be in [1, 32767]"},
        {"odd count address before the capacity",
         cone({{"queue_capacities", "[16, 0, 16]"}, {"queue_count_addrs", "[\"0\", \"3\", \"2\"]"}}),
         cone_msg + "queue_count_addrs values must be halfword-aligned"},
        {"capacity 32768", cone({{"queue_capacities", "[16, 16, 32768]"}}),
         cone_msg + "queue_capacities values must be in [1, 32767]"},
        {"masks overlapping at queue 2", cone({{"queue_type_masks", "[\"1\", \"2\", \"3\"]"}}),
         cone_msg + "queue_type_masks must not overlap"},
        {"masks overlapping at queue 1, before queue 2's capacity",
         cone({{"queue_type_masks", "[\"1\", \"1\", \"4\"]"}, {"queue_capacities", "[16, 16, 0]"}}),
         cone_msg + "queue_type_masks must not overlap"},
        {"no sites", cone({}, ""), cone_msg + "requires at least one [[...sites]] entry"},
        {"empty sites", cone({{"sites", "[]"}}, ""), cone_msg + "requires at least one [[...sites]] entry"},
        // aspect-cone sites
        {"SLT without a threshold", cone({}, site("80080000", SLT)), cosine_msg},
        {"SLT with a shift amount", cone({}, site("80080000", SLT_SHIFTED, "cosine_threshold = 5\n")),
         site_msg + "expected must be signed SLTI or SLT"},
        {"SLTIU", cone({}, site("80080000", SLTIU)), site_msg + "expected must be signed SLTI or SLT"},
        {"SLTU", cone({}, site("80080000", SLTU)), site_msg + "expected must be signed SLTI or SLT"},
        {"SLTI immediate past the range", cone({}, site("80080000", SLTI_800)), cosine_msg},
        {"threshold 1024", cone({}, site("80080000", SLTI_40, "cosine_threshold = 1024\n")), cosine_msg},
        {"threshold 0", cone({}, site("80080000", SLTI_40, "cosine_threshold = 0\n")), cosine_msg},
        {"site x_reg 32", cone({}, site("80080000", SLTI_40, "x_reg = 32\n")), site_msg + "x_reg must be in [0, 31]"},
        {"site registers in order", cone({}, site("80080000", SLTI_40, "y_reg = -1\nobject_reg = 40\n")),
         site_msg + "object_reg must be in [0, 31]"},
        {"site misaligned after its registers", cone({}, site("80080002", SLTI_40, "z_reg = 99\n")),
         site_msg + "z_reg must be in [0, 31]"},
        {"site misaligned", cone({}, site("80080002", SLTI_40)),
         "{ctx}: aspect-cone address 0x80080002 is not instruction-aligned"},
        {"site KSEG0 and KSEG1 forms",
         cone({}, site("80080000", SLTI_40) + site("A0080000", SLT, "cosine_threshold = 1\n")),
         "{ctx}: duplicate aspect-cone address 0xA0080000"},
        {"site word named", cone({}, site("80080000", "?")),
         "config field 'widescreen.cull.aspect_cone.sites.expected': expected hex string, got '?' (stoul)"},
    };
    for (const ErrorCase& ec : cases) EXPECT_EQ(cull_error(ec.text), ec.message) << ec.what;
}

// Two kinds of failure come from reading the TOML itself and reach the caller as different
// exceptions: a strict key of the wrong type gives toml::type_error, a missing required key
// std::out_of_range.
TEST_F(WidescreenCull, WrongTypesAndMissingKeysEndTheLoad)
{
    // Addresses must be hex strings while capacities and registers must be integers, so the queue
    // arrays appear here with their types swapped.
    const std::string type_errors[] = {
        "guard_pixels = \"8\"\n",
        "auto_screen_x = 1\n",
        "bias_sites = [1]\n",
        "keep = 1\n",
        keep("80060000", SLT, "\"1\""),
        cone({{"object_reg", "\"4\""}}),
        cone({{"queue_capacities", "[\"16\", \"16\", \"16\"]"}}),
        cone({{"queue_count_addrs", "[0, 2, 4]"}}),
        cone({}, site("80080000", SLTI_40, "x_reg = \"5\"\n")),
    };
    for (const std::string& text : type_errors) EXPECT_THROW(load_cull(text), toml::type_error) << text;
    // Here the table itself is a number, so load_with is used: load_cull would add a
    // [widescreen.cull] header.
    EXPECT_THROW(load_with("[widescreen]\ncull = 1\n"), toml::type_error);
    // The empty overrides make cone leave the key out. The other two texts lack the result of a
    // keep entry and the expected word of a site.
    const std::string missing[] = {
        "[[widescreen.cull.keep]]\naddress = \"0\"\nexpected = \"0085102A\"\n",
        cone({{"forward_addr", ""}}),
        cone({{"y_reg", ""}}),
        cone({{"queue_type_masks", ""}}),
        cone({}, "[[widescreen.cull.aspect_cone.sites]]\naddress = \"80080000\"\n"),
    };
    for (const std::string& text : missing) EXPECT_THROW(load_cull(text), std::out_of_range) << text;
}

}  // namespace
