// Mod packages in the real program, as a user installs them beside it: packages under mods/ and
// the selections in mods/state.toml (tools/make_mod_packages.py), applied to the synthetic game
// (tools/make_game_disc.py) on the synthetic BIOS image.
#include "system/mods_support.h"

namespace {

using namespace system_test;

constexpr uint32_t kRecordPointer = 0x8007BD88;  // main's GameStateRecord pointer word
constexpr uint32_t kGameStateRecord = 0x80096298;
constexpr uint32_t kStackReserve = 0x800733A8;  // the start-up's stack-reserve word
constexpr uint32_t kPatchedReserve = 0x10000;
// The run-time module's pass count and pass hold (tools/game_module.S): the disc is made with
// --first-pass-hold, so the first pass waits until the test clears the hold, with the start-up's
// BIOS calls still in the program's call ring, which the running game overruns within seconds.
constexpr uint32_t kPasses = 0x801FFFF0, kPassHold = 0x801FFFE8;
constexpr int kBootSeconds = 240;

class SystemMods : public SystemTest {
protected:
    void SetUp() override
    {
        SystemTest::SetUp();
        std::string log;
        ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--formats",
                              "iso,cue,chd", "--first-pass-hold"},
                             &log))
            << log;
        disc = dir / "game.cue";
        mods = dir / "mods";
        program_file = link_program(dir);
        ASSERT_FALSE(program_file.empty());
    }

    // Installs the packages with the selections of one case.
    void install(const std::string& selections) { expect = install_mod_packages(dir, mods, selections); }

    void start(Program& program, const fs::path& image)
    {
        program.set_program(program_file);
        ASSERT_TRUE(program.start(dir, disc_args(image))) << program.output();
    }

    // Waits until the start-up screen's images put the expected rows in VRAM; each row that
    // differs is named.
    void expect_image_rows(Program& program)
    {
        expect_vram_rows(program,
                         {{{640, 0}, expect["startup_row"]}, {{704, 0}, expect["logo_row0"]},
                          {{704, 1}, expect["logo_row1"]}},
                         kBootSeconds);
    }

    // The heap sizes the start-up handed to the BIOS (InitHeap, A0 0x39).
    std::vector<uint32_t> heap_sizes(Program& program)
    {
        std::vector<uint32_t> sizes;
        const Json j = program.request("{\"cmd\":\"hle_dump\",\"id\":6,\"tail\":16384,\"fn\":57}");
        for (const Json& call : j["entries"].items)
            if (call["vec"].text == "0xA0" && hex_value(call["a0"]) == 0x800A082Cu) sizes.push_back(hex_value(call["a1"]));
        return sizes;
    }

    uint32_t expected(const std::string& key) { return static_cast<uint32_t>(std::stoul(expect[key], nullptr, 16)); }

    fs::path disc, mods, program_file;
    std::map<std::string, std::string> expect;
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What the program writes back for the good case's selections: every selection, packages first
// in id order, then every feature, values as quoted texts (a dotted key quoted too).
std::string saved_selections(const fs::path& artwork)
{
    return "format_version = 2\n"
           "\n[[package]]\nid = \"psx.enhancement.cd-speed\"\n"
           "\n[[package]]\nid = \"psx.enhancement.fast-loading\"\n"
           "\n[[package]]\nid = \"psx.enhancement.pgxp\"\n"
           "\n[[package]]\nid = \"test.bezel\"\n"
           "\n[[package]]\nid = \"test.derived\"\nenabled = true\n"
           "\n[[package]]\nid = \"test.disc-patch\"\n"
           "\n[[package]]\nid = \"test.exe-patch\"\n"
           "\n[[package]]\nid = \"test.overlay\"\n"
           "\n[[package]]\nid = \"test.rival\"\n"
           "\n[[feature]]\npackage_id = \"psx.enhancement.cd-speed\"\nid = \"cd-speed\"\nenabled = true\n"
           "[feature.values]\nmultiplier = \"2\"\n"
           "\n[[feature]]\npackage_id = \"psx.enhancement.fast-loading\"\nid = \"fast-loading\"\nenabled = true\n"
           "\n[[feature]]\npackage_id = \"psx.enhancement.pgxp\"\nid = \"pgxp\"\nenabled = true\n"
           "\n[[feature]]\npackage_id = \"test.bezel\"\nid = \"frame\"\nenabled = true\n"
           "[feature.values]\ncaption = \"say \\\"hi\\\" \\\\ bye\"\n\"edge.width\" = \"3\"\n"
           "[feature.resources]\nartwork = \"" +
           artwork.string() +
           "\"\n"
           "\n[[feature]]\npackage_id = \"test.disc-patch\"\nid = \"image\"\nenabled = true\n"
           "[feature.values]\nshade = \"68\"\n"
           "\n[[feature]]\npackage_id = \"test.exe-patch\"\nid = \"heap\"\nenabled = true\n"
           "[feature.values]\nreserve = \"65536\"\n"
           "\n[[feature]]\npackage_id = \"test.overlay\"\nid = \"logo\"\nenabled = true\n"
           "\n[[feature]]\npackage_id = \"test.rival\"\nid = \"heap\"\nenabled = false\n";
}

// One plan with every kind of change, for the raw image of a cue sheet: the executable patch is
// in RAM from the game's entry on (the start-up hands the BIOS the smaller heap) and again after
// a state load, the disc patch (of the higher of two installed versions, its conditions holding)
// and the overlay reach VRAM through the images the start-up screen reads, the derived disc built
// by xdelta3 is mounted (its changed image row shows), the plugins take effect, and the
// selections are written back. A second run, from the CHD of the same disc (the same
// fingerprint), finds the derived image in the cache and mounts it without building it again.
TEST_F(SystemMods, SelectedPackagesChangeTheRunningGame)
{
    install("good");
    const std::string stock = slurp(dir / "game.bin");
    Program program;
    start(program, disc);
    ASSERT_TRUE(program.wait_word(kRecordPointer, kGameStateRecord, kBootSeconds)) << program.output();
    EXPECT_EQ(program.word(kStackReserve), kPatchedReserve);
    ASSERT_TRUE(program.wait_word(kPasses, 1, kBootSeconds)) << "the first pass's hold\n" << program.output();
    EXPECT_EQ(heap_sizes(program), std::vector<uint32_t>{expected("heap_size")}) << program.output();
    ASSERT_TRUE(program.write_byte(kPassHold, 0));
    expect_image_rows(program);
    const Json pgxp = program.request("{\"cmd\":\"pgxp\",\"id\":9}");
    EXPECT_EQ(pgxp["enabled"].u64(), 1u) << pgxp.text;
    EXPECT_EQ(pgxp["cpu_mode"].u64(), 1u) << pgxp.text;
    // A state loaded again gets the plan's bytes written anew.
    ASSERT_TRUE(state_op(program, "save")) << program.output();
    ASSERT_TRUE(state_op(program, "load")) << program.output();
    EXPECT_EQ(program.word(kStackReserve), kPatchedReserve);
    EXPECT_EQ(program.quit(), 0) << program.output();

    const std::string out = program.output();
    fs::path cached;
    ASSERT_TRUE(fs::is_directory(mods / "cache")) << out;
    for (const fs::directory_entry& e : fs::directory_iterator(mods / "cache"))
        if (e.path().extension() == ".bin") cached = e.path();
    ASSERT_FALSE(cached.empty());
    EXPECT_EQ(fs::file_size(cached), std::stoull(expect["derived_size"]));
    const std::string fingerprint = cached.stem().string();
    EXPECT_TRUE(contains(out, "corvantis: building derived disc for test.derived...\n")) << out;
    EXPECT_TRUE(contains(out, "corvantis: cached derived disc " + cached.string() + "\n")) << out;
    // The start-up names a cue sheet's image by its data file.
    const std::string mounting = "corvantis: stock disc remains " + (dir / "game.bin").string() +
                                 "; mounting private mod cache " + cached.string() + "\n";
    EXPECT_TRUE(contains(out, mounting)) << out;
    EXPECT_TRUE(contains(out, "corvantis: applied mod plan " + fingerprint + "\n")) << out;
    EXPECT_TRUE(contains(out, "corvantis: reapplied mod plan " + fingerprint + " after savestate restore\n")) << out;
    EXPECT_TRUE(contains(out, "corvantis: disc speed divisor=2 ")) << out;
    EXPECT_TRUE(contains(out, "corvantis: mod selected 4x load acceleration (0 release frames)\n")) << out;
    const fs::path artwork = dir / "mod-work" / "art.png";
    EXPECT_TRUE(contains(out, "corvantis: mod selected bezel artwork " + artwork.string() + "\n")) << out;
    EXPECT_FALSE(contains(out, "rejected")) << out;
    EXPECT_EQ(slurp(mods / "state.toml"), saved_selections(artwork));
    EXPECT_TRUE(slurp(dir / "game.bin") == stock) << "the stock disc changed";

    // Again: the cached image is mounted as it is.
    const fs::file_time_type built = fs::last_write_time(cached);
    Program again;
    start(again, dir / "game.chd");
    expect_image_rows(again);
    EXPECT_EQ(again.quit(), 0) << again.output();
    EXPECT_FALSE(contains(again.output(), "building derived disc")) << again.output();
    EXPECT_TRUE(contains(again.output(), "corvantis: stock disc remains " + (dir / "game.chd").string() +
                                             "; mounting private mod cache " + cached.string() + "\n"))
        << again.output();
    EXPECT_EQ(fs::last_write_time(cached), built);
    EXPECT_EQ(slurp(mods / "state.toml"), saved_selections(artwork));
}

// A plan the resolution refuses ends the run before the BIOS starts, with the reasons (one a
// line) and status 1; the stock disc and the selections file stay as they were, and nothing is
// cached.
TEST_F(SystemMods, RefusedSelectionsEndTheRun)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"missing", "test.exe-patch/heap: requires extra to be enabled\ntest.needs requires enabled package test.absent"},
        {"collide", "test.rival/heap collides at main_exe:0x800733a9-0x800733aa with test.exe-patch/heap"},
    };
    const fs::path iso = dir / "game.iso";
    const std::string stock = slurp(iso);
    for (const auto& [selections, reason] : cases) {
        SCOPED_TRACE(selections);
        install(selections);
        const std::string chosen = slurp(mods / "state.toml");
        Program program;
        program.set_program(program_file);
        program.start(dir, disc_args(iso));
        EXPECT_EQ(program.finish(120), 1) << program.output();
        EXPECT_TRUE(contains(program.output(), "corvantis: cannot launch with selected mods: " + reason + "\n"))
            << program.output();
        EXPECT_FALSE(contains(program.output(), "loading BIOS")) << program.output();
        EXPECT_EQ(slurp(mods / "state.toml"), chosen);
        EXPECT_TRUE(slurp(iso) == stock) << "the stock disc changed";
        EXPECT_FALSE(fs::exists(mods / "cache"));
    }
}

}  // namespace
