/*
 * Loads short game.toml texts and checks the fields that load_game_config fills for the generator,
 * patches, function lists, video switch and vsync query, and the ways it refuses bad input. The
 * fixture puts a minimal valid file in front of each text. That file ends inside [recompiler], so
 * keys given before any table header belong to that table. Refusals are compared by message, or by
 * exception type for wrong TOML types and a missing key.
 */
#include "config/config.h"
#include "game_toml_fixture.h"

#include <gtest/gtest.h>
#include <toml.hpp>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace CorvantisV4;
using config_test::GAME_BLOCK;
using config_test::RECOMPILER_BLOCK;

namespace {

// Adds nothing to the fixture but gives these tests a suite name of their own.
class RecompilerSections : public config_test::GameTomlTest {};

using Words = std::vector<uint32_t>;

// Writes one patch entry with fixed words, so that callers vary only id and address. The extra
// text comes after the last key and must be whole lines; its keys belong to this patch until the
// next table header.
std::string patch(const std::string& id, const std::string& address, const std::string& extra = "")
{
    return fmt::format(
        "[[recompiler.patch]]\nid = \"{}\"\naddress = \"{}\"\nexpected = \"0x24020001\"\n"
        "replacement = \"0x24020002\"\n{}",
        id, address, extra);
}

// The five words that must be given together. func has to stay on the first line, because a row in
// Rejections cuts the text after the first newline to drop just that key.
const std::string VSYNC_QUERY_KEYS =
    "func = \"80012000\"\ncounter_addr = \"800A0000\"\ngpustat_ptr_addr = \"800A0004\"\n"
    "timer1_ptr_addr = \"800A0008\"\ntimer1_cache_addr = \"800A000C\"\n";

TEST_F(RecompilerSections, GeneratorSettings)
{
    const GameConfig c = load_with(
        "bios_thunks = \"bios/thunks.toml\"\nbios_config = \"/etc/corv/bios.toml\"\nout_dir = \"/tmp/out\"\n"
        "strict = false\ndiscovery = \"reachable\"\nout_stem = \"custom\"\n");
    // A relative path is resolved against the project root, while an absolute one is kept as
    // written.
    EXPECT_EQ(c.bios_thunks, root() / "bios/thunks.toml");
    EXPECT_EQ(c.bios_config, fs::path("/etc/corv/bios.toml"));
    EXPECT_EQ(c.out_dir, fs::path("/tmp/out"));
    EXPECT_FALSE(c.strict);
    EXPECT_EQ(c.discovery, "reachable");
    EXPECT_EQ(c.out_stem, "custom");

    const GameConfig d = load_with("");
    // A missing path key stays empty and does not turn into the project root.
    EXPECT_EQ(d.bios_thunks, fs::path());
    EXPECT_EQ(d.bios_config, fs::path());
}

TEST_F(RecompilerSections, PatchesKeepFileOrderAndAddressesAsWritten)
{
    // None of these clash: the physical addresses are 0x00010010, 0x00010000 and 0x00010004. The
    // fields still keep the segment bits as written, and hex is accepted with or without 0x.
    const GameConfig c = load_with(patch("later", "0xA0010010", "note = \"skip the check\"\n") +
                                   patch("Later", "80010000") + patch("first", "00010004"));
    ASSERT_EQ(c.patches.size(), 3u);
    EXPECT_EQ(c.patches[0].id, "later");
    EXPECT_EQ(c.patches[0].address, 0xA0010010u);
    EXPECT_EQ(c.patches[0].expected, 0x24020001u);
    EXPECT_EQ(c.patches[0].replacement, 0x24020002u);
    EXPECT_EQ(c.patches[0].note, "skip the check");
    EXPECT_EQ(c.patches[1].id, "Later");  // ids differ in letter case: two patches
    EXPECT_EQ(c.patches[1].note, "");
    EXPECT_EQ(c.patches[2].address, 0x00010004u);
}

struct FieldCase {
    const char* what;
    std::string text;
    std::function<void(const GameConfig&)> check;
};

TEST_F(RecompilerSections, ExecutionTuning)
{
    const FieldCase cases[] = {
        {"function lists and shards",
         "mod_function_entry_funcs = [\"80011000\", \"80010000\"]\nhot_funcs = [\"80012000\"]\n"
         "[data_shards]\nfuncs = [\"80013000\"]\n[video]\noffer_vulkan = true\n",
         [](const GameConfig& c) {
             EXPECT_EQ(c.mod_function_entry_funcs, (Words{0x80011000, 0x80010000}));
             EXPECT_EQ(c.hot_funcs, (Words{0x80012000}));
             EXPECT_EQ(c.data_shard_funcs, (Words{0x80013000}));
             // hot_funcs is set, but batching is off, so nothing is copied into this list.
             EXPECT_TRUE(c.load_charge_batch_funcs.empty());
             // One TOML key fills two fields, and both have to agree.
             EXPECT_TRUE(c.offer_vulkan);
             EXPECT_TRUE(c.runtime.offer_vulkan);
         }},
        {"offer_vulkan absent", "[video]\nvsync = \"on\"\n",
         [](const GameConfig& c) {
             EXPECT_FALSE(c.offer_vulkan);
             EXPECT_FALSE(c.runtime.offer_vulkan);
         }},
        {"batching without a list copies the hot functions",
         "hot_funcs = [\"80012000\", \"80012100\"]\nload_charge_batch = true\n",
         [](const GameConfig& c) {
             EXPECT_TRUE(c.load_charge_batch);
             EXPECT_EQ(c.load_charge_batch_funcs, (Words{0x80012000, 0x80012100}));
         }},
        {"batching with an empty list copies them too",
         "hot_funcs = [\"80012000\"]\nload_charge_batch = true\nload_charge_batch_funcs = []\n",
         [](const GameConfig& c) { EXPECT_EQ(c.load_charge_batch_funcs, (Words{0x80012000})); }},
        {"batching with its own list",
         "hot_funcs = [\"80012000\"]\nload_charge_batch = true\nload_charge_batch_funcs = [\"80014000\"]\n",
         [](const GameConfig& c) { EXPECT_EQ(c.load_charge_batch_funcs, (Words{0x80014000})); }},
        {"no batching keeps the list as read",
         "hot_funcs = [\"80012000\"]\nload_charge_batch_funcs = [\"80014000\", \"80014000\"]\n",
         [](const GameConfig& c) {
             EXPECT_FALSE(c.load_charge_batch);
             // The repeat must survive loading, since overlay_codegen_config_hash counts repeats
             // in this list.
             EXPECT_EQ(c.load_charge_batch_funcs, (Words{0x80014000, 0x80014000}));
         }},
        {"vsync query",
         "[load_accel.vsync_query]\n" + VSYNC_QUERY_KEYS +
             "event_horizon_sites = [\"80012010\"]\nevent_horizon_extra_sites = [\"1\", \"2\"]\n"
             "event_horizon_any = true\n",
         [](const GameConfig& c) {
             EXPECT_EQ(c.vsync_query_func, 0x80012000u);
             EXPECT_EQ(c.vsync_query_counter_addr, 0x800A0000u);
             EXPECT_EQ(c.vsync_query_gpustat_ptr_addr, 0x800A0004u);
             EXPECT_EQ(c.vsync_query_timer1_ptr_addr, 0x800A0008u);
             EXPECT_EQ(c.vsync_query_timer1_cache_addr, 0x800A000Cu);
             EXPECT_EQ(c.event_horizon_sites, (Words{0x80012010}));
             EXPECT_EQ(c.event_horizon_extra_sites, (Words{1, 2}));
             EXPECT_TRUE(c.event_horizon_any);
         }},
        {"vsync query without its five words ignores the rest",
         "[load_accel.vsync_query]\nevent_horizon_sites = [\"80012010\"]\nevent_horizon_any = \"not read\"\n",
         [](const GameConfig& c) {
             // With none of the five words present the rest of the table is not read, so the
             // string given for event_horizon_any causes no type error.
             EXPECT_EQ(c.vsync_query_func, 0u);
             EXPECT_TRUE(c.event_horizon_sites.empty());
             EXPECT_FALSE(c.event_horizon_any);
         }},
    };
    for (const FieldCase& fc : cases) {
        // The checks run inside lambdas shared by one loop, so the trace is what names the failing
        // row.
        SCOPED_TRACE(fc.what);
        fc.check(load_with(fc.text));
    }
}

struct ErrorCase {
    const char* what;
    std::string text;  // after the minimal file
    std::string message;
};

TEST_F(RecompilerSections, Rejections)
{
    // Some rows break two rules to fix which is reported first: an empty id before a misaligned
    // address, a repeated id before a repeated address. Duplicates are shown by physical address,
    // so 0xA0010010 and 0x80010010 both appear as 0x00010010, while the alignment message keeps
    // the address as written. For the vsync query it is the presence of a key that counts, so a
    // lone "0" is already an incomplete set.
    const ErrorCase cases[] = {
        {"discovery is case-sensitive", "discovery = \"Reachable\"\n",
         "{ctx}: [recompiler].discovery must be 'whole-image' or 'reachable'"},
        {"empty id before the address check", patch("", "80010002"), "recompiler.patch.id must not be empty"},
        {"misaligned KSEG0 address, as written", patch("p", "80010002"),
         "{ctx}: recompiler patch 'p' address 0x80010002 is not instruction-aligned"},
        {"same id fails on the id first", patch("p", "80010000") + patch("p", "80010000"),
         "{ctx}: duplicate [[recompiler.patch]] id 'p'"},
        {"same address, other id", patch("p", "80010000") + patch("q", "80010000"),
         "{ctx}: duplicate [[recompiler.patch]] physical address 0x00010000 (KUSEG/KSEG aliases are one site)"},
        {"KSEG0 and KUSEG forms", patch("p", "80010010") + patch("q", "00010010"),
         "{ctx}: duplicate [[recompiler.patch]] physical address 0x00010010 (KUSEG/KSEG aliases are one site)"},
        {"KSEG1 and KSEG0 forms", patch("p", "A0010010") + patch("q", "80010010"),
         "{ctx}: duplicate [[recompiler.patch]] physical address 0x00010010 (KUSEG/KSEG aliases are one site)"},
        {"bad patch word",
         "[[recompiler.patch]]\nid = \"p\"\naddress = \"0\"\nexpected = \"0\"\nreplacement = \"xyz\"\n",
         "config field 'recompiler.patch.replacement': expected hex string, got 'xyz' (stoul)"},
        {"bad function address", "hot_funcs = [\"80010000\", \"G000\"]\n",
         "config field 'recompiler.hot_funcs': expected hex string, got 'G000' (stoul)"},
        {"bad shard address", "[data_shards]\nfuncs = [\"-\"]\n",
         "config field 'data_shards.funcs': expected hex string, got '-' (stoul)"},
        {"four of the five vsync-query words",
         "[load_accel.vsync_query]\n" + VSYNC_QUERY_KEYS.substr(VSYNC_QUERY_KEYS.find('\n') + 1),
         "{ctx}: [load_accel.vsync_query] func, counter_addr, gpustat_ptr_addr, timer1_ptr_addr, and "
         "timer1_cache_addr must be set together"},
        {"one of the five", "[load_accel.vsync_query]\ntimer1_cache_addr = \"0\"\n",
         "{ctx}: [load_accel.vsync_query] func, counter_addr, gpustat_ptr_addr, timer1_ptr_addr, and "
         "timer1_cache_addr must be set together"},
        {"bad vsync-query word", "[load_accel.vsync_query]\n" + VSYNC_QUERY_KEYS + "event_horizon_sites = [\"q\"]\n",
         "config field 'load_accel.vsync_query.event_horizon_sites': expected hex string, got 'q' (stoul)"},
    };
    // error_of returns an empty string when the load succeeds, so a text that is wrongly accepted
    // fails here too.
    for (const ErrorCase& ec : cases)
        EXPECT_EQ(error_of(GAME_BLOCK + RECOMPILER_BLOCK + ec.text), ec.message) << ec.what;
}

TEST_F(RecompilerSections, WrongTypesAndMissingKeysEndTheLoad)
{
    // Values are not converted between types: the number 1 is no boolean, and a single string is
    // no list. In "patch = [1]" the array itself is fine but its element is not a table.
    const char* type_errors[] = {
        "strict = \"no\"\n",
        "out_dir = 3\n",
        "patch = \"none\"\n",
        "patch = [1]\n",
        "hot_funcs = \"80010000\"\n",
        "load_charge_batch = 1\n",
        "[video]\noffer_vulkan = \"yes\"\n",
        "[load_accel]\nvsync_query = 1\n",
    };
    for (const char* text : type_errors) EXPECT_THROW(load_with(text), toml::type_error) << text;
    // Only replacement is left out, and a missing required key gives std::out_of_range, not a type
    // error.
    EXPECT_THROW(load_with("[[recompiler.patch]]\nid = \"p\"\naddress = \"0\"\nexpected = \"0\"\n"), std::out_of_range);
}

}  // namespace
