// The configuration layers with game.toml and settings.toml fixtures, the engine set-up values
// and the window-size arithmetic.
#include "app/launch_internal.h"
#include "app_test_support.h"

#include "core/core.h"
#include "frontend/frontend.h"

#include <cstdlib>
#include <cstring>

namespace {

using corv_app::EffectiveConfig;
using corv_app::FrontSettings;

// Cleared before and after each test, so that neither the caller's shell nor an earlier test can
// change a result.
const char* const kEnv[] = {"PSX_FRAME_INTERPOLATION", "PSX_FRAME_INTERPOLATION_FPS", "PSX_VSYNC",
                            "PSX_LOW_LATENCY_INPUT", "PSX_SMOOTH_60FPS", "PSX_IDLE_SKIP",
                            "PSX_OVERLAY_REGION_FLOOR", "PSX_POLL_COMPRESS"};

// Holds one configuration that the layers are applied to in the order a test calls them:
// load_game() for the game description, then load_settings() for the user's file. Nothing is reset
// between calls, so a later layer works on what the earlier ones left.
class ConfigLayersTest : public AppFolderTest {
protected:
    void SetUp() override
    {
        AppFolderTest::SetUp();
        for (const char* name : kEnv) unsetenv(name);
        // Engine globals outlive the fixture, and applying a game description writes the region
        // floor, so the values are put back in TearDown.
        saved_floor = g_overlay_region_floor;
        saved_lo = g_text_image_lo;
        write_file(root / ".gitignore", "");
    }
    void TearDown() override
    {
        for (const char* name : kEnv) unsetenv(name);
        g_overlay_region_floor = saved_floor;
        g_text_image_lo = saved_lo;
        // Undoes the idle skip setting that a game description may have made, so it does not reach
        // the next test.
        g_idle_skip_enabled = -1;
        AppFolderTest::TearDown();
    }

    // Writes a fixed description followed by extra, then applies it. The fixed part ends inside
    // [recompiler], so extra has to open a table of its own, and it cannot open [game] or
    // [recompiler] again because TOML forbids defining a table twice.
    void load_game(const std::string& extra)
    {
        write_file(root / "game.toml", "[game]\nname = \"Tolvarine\"\nid = \"TQRX_418.26\"\nexe = \"TQRX_418.26\"\n"
                                       "load_address = \"0x80010000\"\nentry_pc = \"80010800\"\n"
                                       "text_size = \"0x90000\"\nstack_base = \"0x801FFF00\"\n"
                                       "[recompiler]\nseeds = \"seeds.toml\"\n" +
                                           extra);
        corv_app::apply_game_description(CorvantisV4::load_game_config(root / "game.toml"), config, front);
    }

    // Replaces settings.toml and applies it over the current values. Keys that the text leaves out
    // keep what an earlier layer set.
    void load_settings(const std::string& text, bool disc_given = false)
    {
        write_file(root / "settings.toml", text);
        corv_app::apply_settings_file(root / "settings.toml", disc_given, config, front);
    }

    EffectiveConfig config;
    FrontSettings front;
    uint32_t saved_floor = 0, saved_lo = 0;
};

TEST_F(ConfigLayersTest, BuiltInDefaultsWithoutAnyLayer)
{
    // An empty settings file adds nothing, so the checks below see the built-in values. The entry
    // address of 0 and has_game being false show that no game description was applied.
    load_settings("");
    EXPECT_EQ(config.window_title, "Tolvarine Recompiled");
    EXPECT_EQ(config.language, "en");
    EXPECT_EQ(front.renderer, 1);
    EXPECT_EQ(front.scale, 1);
    EXPECT_EQ(config.pad_device[0], "keyboard");
    EXPECT_EQ(config.pad_device[1], "none");
    EXPECT_EQ(config.entry_pc, 0u);
    EXPECT_FALSE(config.has_game);
}

TEST_F(ConfigLayersTest, SettingsOverrideTheGameDescriptionWhereTheySaySomething)
{
    // The game sets a scale of 2 and a deadzone of 5000. The settings file below raises the scale
    // to 3 and says nothing about the deadzone, which therefore stays at 5000 for the second pad
    // as well.
    load_game("[runtime]\nwindow_title = \"Tolvarine HD\"\nfast_boot = true\n"
              "[video]\nrenderer = \"software\"\nsupersampling = 2\ncrt_filter = \"composite\"\n"
              "[controller]\np1_device = \"gamepad\"\ndeadzone = 5000\n");
    // The device word has blanks around it and mixed case, to show that it is trimmed but not
    // changed to one case.
    load_settings("[video]\nsupersampling = 3\nfast_boot = false\n"
                  "[controller]\np2_device = \"  03000000DEADbeef  \"\n");
    EXPECT_EQ(config.window_title, "Tolvarine HD");  // no settings key
    EXPECT_EQ(front.renderer, 0);                   // from game.toml only
    EXPECT_EQ(front.scale, 3);                      // settings win
    EXPECT_EQ(front.screen_model, 2);
    EXPECT_FALSE(config.fast_boot);
    EXPECT_EQ(config.pad_device[0], "gamepad");
    EXPECT_EQ(config.global_deadzone, 5000);
    EXPECT_EQ(config.pad_deadzone[1], 5000);
    // The description gives this address without a 0x prefix, and it must still be read as
    // hexadecimal.
    EXPECT_EQ(config.entry_pc, 0x80010800u);
    EXPECT_EQ(config.disc_index, 0);
    // A GUID device word: a game controller with the trimmed text, case kept.
    corv_app::connect_pads(false, config);
    EXPECT_EQ(g_players[1].kind, PSX_DEVICE_GAMEPAD);
    EXPECT_STREQ(g_players[1].guid, "03000000DEADbeef");
    // The plain word gamepad selects the same kind of device but names no particular one, so the
    // GUID stays empty.
    EXPECT_EQ(g_players[0].kind, PSX_DEVICE_GAMEPAD);
    EXPECT_STREQ(g_players[0].guid, "");
}

TEST_F(ConfigLayersTest, VulkanWithoutTheGameOfferingItFallsBackToOpenGl)
{
    testing::internal::CaptureStdout();
    // No game description was loaded, so nothing offers Vulkan, and the request ends as renderer 1
    // with a note on stdout.
    load_settings("[video]\nrenderer = \"vulkan\"\n");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(front.renderer, 1);
    EXPECT_NE(out.find("corvantis: settings requested Vulkan, but this game does not offer Vulkan in the launcher; "
                       "using OpenGL."),
              std::string::npos);
}

TEST_F(ConfigLayersTest, ModOwnedValuesAreForcedOffThenTheEnvironmentMayTurnThemOn)
{
    load_settings("[video]\nframe_interpolation = true\nauto_skip_fmv = true\naspect_ratio = \"16:9\"\n");
    testing::internal::CaptureStdout();
    // The order matters: the forced values come after the settings file and before the
    // environment, so a settings file cannot turn interpolation on but a variable still can.
    corv_app::force_mod_owned_values_off(front);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(front.frame_interpolation, 0);
    EXPECT_EQ(front.auto_skip_fmv, 0);
    EXPECT_EQ(front.aspect_w, 4);
    EXPECT_EQ(front.aspect_h, 3);
    EXPECT_NE(out.find("corvantis: widescreen is mod-owned on PSX; clamping display aspect 16:9 -> 4:3"),
              std::string::npos);
    EXPECT_NE(out.find("corvantis: Frame interpolation is mod-owned"), std::string::npos);

    struct Row {
        const char* fps;
        int want;
    };
    // The rates 90 and 120 are kept, while 60, 0 and -5 all give 0.
    for (const Row& row : {Row{"120", 120}, Row{"60", 0}, Row{"0", 0}, Row{"-5", 0}, Row{"90", 90}}) {
        // Cleared for each row, or the 120 from the first row could remain when 60 is turned down
        // and hide what the call did.
        front.frame_interpolation_fps = 0;
        setenv("PSX_FRAME_INTERPOLATION", "1", 1);
        setenv("PSX_FRAME_INTERPOLATION_FPS", row.fps, 1);
        corv_app::apply_environment_overrides(front);
        EXPECT_EQ(front.frame_interpolation, 1);
        EXPECT_EQ(front.frame_interpolation_fps, row.want) << row.fps;
    }
    // A negative value has to pass through unchanged, as -1 is a setting of its own here and not
    // an error.
    setenv("PSX_VSYNC", "-1", 1);
    setenv("PSX_LOW_LATENCY_INPUT", "0", 1);
    corv_app::apply_environment_overrides(front);
    EXPECT_EQ(front.vsync, -1);
    EXPECT_EQ(front.low_latency_input, 0);
}

TEST_F(ConfigLayersTest, BrokenSettingsFileIsRenamedAsideAndIgnored)
{
    // An older broken file already has the target name, so setting the new one aside must replace
    // it.
    write_file(root / "settings.toml.bad", "an older broken file");
    testing::internal::CaptureStderr();
    load_settings("[video\nrenderer = \"software\"\n");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fs::exists(root / "settings.toml"));
    std::ifstream bad(root / "settings.toml.bad");
    std::string first;
    std::getline(bad, first);
    // The first line tells the two broken files apart: the older one starts with other words.
    EXPECT_EQ(first, "[video");
    // The broken file asked for the software renderer, which is 0. The value still being 1 shows
    // that nothing from it was applied.
    EXPECT_EQ(front.renderer, 1);
    EXPECT_NE(err.find("Settings file ignored: settings.toml has a TOML syntax error"), std::string::npos);
    EXPECT_NE(err.find("The broken file was preserved as:\n" + (root / "settings.toml.bad").string()),
              std::string::npos);
}

TEST_F(ConfigLayersTest, PadModeLockKeepsTheGameModes)
{
    load_game("[controller]\ndefault_mode = \"analog\"\n");
    load_settings("[controller]\np1_mode = \"digital\"\n");
    EXPECT_EQ(config.pad_mode[0], CorvantisV4::PAD_MODE_DIGITAL);
    // Both objects start afresh, because the digital mode left by the first half would otherwise
    // still be there when the locked description is applied.
    config = EffectiveConfig();
    front = FrontSettings();
    load_game("[controller]\ndefault_mode = \"analog\"\nlock_mode = true\n");
    load_settings("[controller]\np1_mode = \"digital\"\n");
    EXPECT_EQ(config.pad_mode[0], CorvantisV4::PAD_MODE_ANALOG);
}

TEST_F(ConfigLayersTest, PadHotkeyFilter)
{
    struct Row {
        int value, want;
    };
    // The second argument is the fallback for values that are not accepted. The rows sit on both
    // sides of the limits: 21 passes and 22 does not, 111 passes and 112 does not, 1000 fails and
    // 1001 passes. Zero is kept as it is, whereas -5 is replaced.
    for (const Row& r : {Row{50, 1272}, Row{0, 0}, Row{-5, 1272}, Row{105, 105}, Row{1000, 1272}, Row{21, 21},
                         Row{22, 1272}, Row{111, 111}, Row{112, 1272}, Row{1001, 1001}})
        EXPECT_EQ(corv_app::filter_pad_hotkey(r.value, 1272), r.want) << r.value;
}

TEST_F(ConfigLayersTest, OverlayRegionFromTheGameAndTheBoundedEnvironment)
{
    g_overlay_region_floor = 0x98000;
    g_text_image_lo = 0x10000;
    load_game("");
    // The text starts at 0x80010000 and is 0x90000 long, so it ends at 0x800A0000. Without the
    // segment bits that is 0xA0000, which replaces the lower starting floor of 0x98000.
    EXPECT_EQ(g_overlay_region_floor, 0xA0000u);
    EXPECT_EQ(g_text_image_lo, 0x10000u);
    struct Row {
        const char* env;
        uint32_t floor;
    };
    // An address counts only without its segment bits and within bounds: 0x800A4814 becomes
    // 0xA4814, and 0x80200000 is still accepted as 0x200000. Values below the end of the game
    // text, values too high, plain words and numbers wider than 32 bits leave the game's own
    // 0xA0000. Since that also holds right after an accepted row, each load must work the floor
    // out again and not merely raise it.
    for (const Row& r : {Row{"0x8000", 0xA0000}, Row{"0x800A4814", 0xA4814}, Row{"0x80400000", 0xA0000},
                         Row{"0x1F000000", 0xA0000}, Row{"0x80200000", 0x200000}, Row{"word", 0xA0000},
                         Row{"0x1FFFFFFFF", 0xA0000}}) {
        setenv("PSX_OVERLAY_REGION_FLOOR", r.env, 1);
        // Captured only to keep messages about refused values out of the test output.
        testing::internal::CaptureStderr();
        load_game("");
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(g_overlay_region_floor, r.floor) << r.env;
    }
}

TEST_F(ConfigLayersTest, ConfiguredIdleSkipSurvivesTheLazyRead)
{
    load_game("[runtime]\nidle_skip = true\n");
    // The first query must not overwrite the configured value with one read from the environment.
    EXPECT_EQ(psx_idle_skip_is_enabled(), 1);
    setenv("PSX_IDLE_SKIP", "yes", 1);
    testing::internal::CaptureStdout();
    load_game("[runtime]\nidle_skip = true\n");
    const std::string out = testing::internal::GetCapturedStdout();
    // The variable wins over the true in the description, and the word yes gives 0 here.
    EXPECT_EQ(psx_idle_skip_is_enabled(), 0);
    EXPECT_NE(out.find("corvantis: idle_skip disabled (environment override)"), std::string::npos);
}

TEST_F(ConfigLayersTest, PollCompressionIsOnUnlessTheDescriptionOrTheEnvironmentTurnsItOff)
{
    load_game("");
    EXPECT_EQ(psx_poll_compress_enabled(), 1);
    load_game("[runtime]\npoll_compress = false\n");
    EXPECT_EQ(psx_poll_compress_enabled(), 0);
    setenv("PSX_POLL_COMPRESS", "0", 1);
    testing::internal::CaptureStdout();
    load_game("[runtime]\npoll_compress = true\n");
    const std::string out = testing::internal::GetCapturedStdout();
    // Removed already here and not left to TearDown, because the last load has to run without the
    // override.
    unsetenv("PSX_POLL_COMPRESS");
    EXPECT_EQ(psx_poll_compress_enabled(), 0);
    EXPECT_NE(out.find("corvantis: poll_compress disabled (environment override)"), std::string::npos);
    // A description without the key must bring compression back on, although the loads before it
    // turned it off.
    load_game("");
    EXPECT_EQ(psx_poll_compress_enabled(), 1);
}

TEST(WindowSize, Table)
{
    struct Row {
        int aw, ah, configured, uw, uh, w, h;
    };
    // With no configured width the usable width is the start, or 1280 when there are no bounds. If
    // the height does not fit, it decides: 1040 * 4 / 3 gives 1386 and 1386 * 3 / 4 gives 1039,
    // both rounded down. In the same way a width of 2000 ends as 1440 by 1080. The minimum of 640
    // gives way when the usable width is smaller.
    const Row rows[] = {
        {4, 3, 0, 1920, 1040, 1386, 1039},  // too tall for the usable height
        {4, 3, 500, 1920, 1040, 640, 480},  // clamped up to 640
        {4, 3, 0, 0, 0, 1280, 960},         // no usable bounds
        {4, 3, 500, 0, 0, 640, 480},
        {4, 3, 800, 1920, 1080, 800, 600},
        {4, 3, 2000, 1920, 1080, 1440, 1080},
        {16, 9, 0, 1920, 1080, 1920, 1080},
        {4, 3, 0, 600, 800, 600, 450},      // usable width below 640: its own width
        {4, 3, 1000, 600, 800, 600, 450},
    };
    for (const Row& r : rows) {
        const corv_app::WindowSize s = corv_app::window_size_for(r.aw, r.ah, r.configured, r.uw, r.uh);
        EXPECT_EQ(s.width, r.w) << r.configured << " in " << r.uw << "x" << r.uh;
        EXPECT_EQ(s.height, r.h) << r.configured << " in " << r.uw << "x" << r.uh;
    }
}

}  // namespace

namespace {

TEST(GuestContext, FillClearsEverythingButTheResetState)
{
    // Either variable could change the boot mode that the message below reports.
    unsetenv("PSX_BIOS_HLE");
    unsetenv("PSX_BIOS_HLE_KEEP_INTRO");
    static CPUState cpu;
    // A non-zero pattern makes any field that the fill forgets show up as garbage, where zeroed
    // static memory would hide it.
    std::memset(static_cast<void*>(&cpu), 0xA5, sizeof cpu);
    EffectiveConfig config;
    config.fast_boot = true;  // no game entry: boot skip stays off
    testing::internal::CaptureStdout();
    corv_app::fill_guest_context(cpu, config);
    const std::string out = testing::internal::GetCapturedStdout();
    // A MIPS processor starts at this address after reset.
    EXPECT_EQ(cpu.pc, 0xBFC00000u);
    EXPECT_EQ(cpu.cop0[COP0_SR], 0x00400000u);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(cpu.gpr[i], 0u) << i;
        // The status register is the one coprocessor register that does not start at zero, and it
        // was checked above.
        if (i != COP0_SR) {
            EXPECT_EQ(cpu.cop0[i], 0u) << i;
        }
    }
    EXPECT_EQ(cpu.hi, 0u);
    EXPECT_EQ(cpu.lo, 0u);
    // Register numbers run from 0 to 31, so 32 matches none of them and no load is pending.
    EXPECT_EQ(cpu.ld_pending_reg, 32);
    EXPECT_EQ(cpu.read_word, psx_read_word);
    EXPECT_EQ(cpu.write_byte, psx_write_byte);
    EXPECT_NE(out.find("bios_boot=LLE (real intro)"), std::string::npos) << out;
    // Fast boot was requested without a game entry, and this must pass without a complaint.
    EXPECT_EQ(out.find("boot-skip unavailable"), std::string::npos) << out;
}

}  // namespace
