/*
 * Checks that user settings survive being saved to settings.toml and loaded again, and that a save
 * that cannot finish reports failure. Most tests fill a UserSettings record, save it under a
 * temporary folder and compare the reloaded record or the raw text. A key is written only when its
 * has_ flag is raised, so flags and values are checked separately. One fully filled record serves
 * the round trip, the failure tests and a cross-check by Python's TOML parser, whose expected
 * output repeats its values and must change along with it.
 */
#include "config/config.h"
#include "config_test_support.h"
#include "platform/platform.h"
#include "settings_test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace CorvantisV4;
using config_test::present_flags;

namespace {

// Reads in binary mode so that the comparison is byte for byte. A file that cannot be opened gives
// an empty string, not an error.
std::string read_all(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every key the writer writes, set to a value other than its default.
UserSettings full_record()
{
    // The player name carries a quote, a backslash, a tab, a newline, two control characters and a
    // UTF-8 letter, so one field exercises all the string escaping.
    UserSettings s;
    // Raises the flag together with the value, because a value whose flag is down would not be
    // written and the round trip would lose it.
    auto set = [](bool& flag, auto& field, auto value) {
        flag = true;
        field = value;
    };
    set(s.has_renderer, s.renderer, 2);
    set(s.has_supersampling, s.supersampling, 3);
    set(s.has_window_width, s.window_width, 1920);
    set(s.has_antialiasing, s.antialiasing, false);
    set(s.has_texture_filtering, s.texture_filtering, 1);
    set(s.has_fmv_filter, s.fmv_filter, 2);
    set(s.has_geometry_correction, s.geometry_correction, true);
    set(s.has_perspective_texturing, s.perspective_texturing, true);
    set(s.has_crt_filter, s.crt_filter, 2);
    set(s.has_scanlines, s.scanlines, true);
    set(s.has_scanline_strength, s.scanline_strength, 0.25);
    set(s.has_auto_skip_fmv, s.auto_skip_fmv, true);
    set(s.has_fast_boot, s.fast_boot, true);
    set(s.has_bios_hle, s.bios_hle, true);
    set(s.has_fullscreen, s.fullscreen, 2);
    set(s.has_low_latency_input, s.low_latency_input, false);
    set(s.has_vsync, s.vsync, -1);
    set(s.has_frame_interpolation, s.frame_interpolation, true);
    set(s.has_frame_interpolation_fps, s.frame_interpolation_fps, 120);
    // One flag covers both numbers of the ratio, which does not fit the helper above.
    s.has_aspect_ratio = true;
    s.aspect_w = 21;
    s.aspect_h = 9;
    set(s.has_adaptive_view, s.adaptive_view, true);
    set(s.has_rewind, s.rewind, true);
    set(s.has_rewind_depth, s.rewind_depth, 150);
    set(s.has_rewind_interval, s.rewind_interval, 8);
    set(s.has_rewind_pad, s.rewind_pad, 105);
    set(s.has_save_state_menu_pad, s.save_state_menu_pad, 2098151);
    set(s.has_spu_hq, s.spu_hq, true);
    set(s.has_frequency, s.frequency, 48000);
    set(s.has_skip_launcher, s.skip_launcher, true);
    set(s.has_player_name, s.player_name, std::string("Quote\" Back\\ Tab\t NL\n Ctl\x01 Del\x7f \xC3\xA9"));
    set(s.has_lobby_url, s.lobby_url, std::string("wss://lobby.example/x"));
    set(s.has_bios_path, s.bios_path, fs::path("/opt/bios/scph1001.bin"));
    set(s.has_disc_path, s.disc_path, fs::path("discs/game \"1\".cue"));
    set(s.has_selected, s.selected, 2);
    set(s.has_memcard_dir, s.memcard_dir, fs::path("cards"));
    set(s.has_card1, s.card1, fs::path("cards/a.mcd"));
    set(s.has_card2, s.card2, fs::path("cards/b.mcd"));
    set(s.has_enable1, s.enable1, false);
    set(s.has_enable2, s.enable2, false);
    // One name for each player. The loop below indexes this array by player, so a larger
    // SETTINGS_PLAYERS needs more names here.
    const char* devices[] = {"gamepad", "none", "0300c0de", "keyboard", "auto"};
    // Modes alternate and deadzones run 1000, 2000 and so on, so mixing up neighbouring players
    // shows as a difference.
    for (int p = 0; p < SETTINGS_PLAYERS; ++p) {
        set(s.has_device[p], s.device[p], std::string(devices[p]));
        set(s.has_pad_mode[p], s.pad_mode[p], p % 2 ? PAD_MODE_DIGITAL : PAD_MODE_ANALOG);
        set(s.has_player_deadzone[p], s.player_deadzone[p], 1000 * (p + 1));
    }
    set(s.has_deadzone, s.deadzone, 32767);
    set(s.has_multitap, s.multitap, false);
    set(s.has_multitap_analog, s.multitap_analog, false);
    set(s.has_language, s.language, std::string("de"));
    set(s.has_timing_mode, s.timing_mode, std::string("custom"));
    set(s.has_extra_early, s.extra_early, 7);
    set(s.has_extra_late, s.extra_late, 60);
    return s;
}

// Compares values only; callers compare the flags through present_flags. turbo_loads is left out
// because the writer does not store it.
void expect_same_values(const UserSettings& a, const UserSettings& b)
{
// Prints the field name on a mismatch, since the two values alone would not tell which field
// differs.
#define SAME(f) EXPECT_EQ(a.f, b.f) << #f
    SAME(renderer); SAME(supersampling); SAME(window_width); SAME(antialiasing); SAME(texture_filtering);
    SAME(fmv_filter); SAME(geometry_correction); SAME(perspective_texturing); SAME(crt_filter); SAME(scanlines);
    SAME(scanline_strength); SAME(auto_skip_fmv); SAME(fast_boot); SAME(bios_hle); SAME(fullscreen);
    SAME(low_latency_input); SAME(vsync); SAME(frame_interpolation); SAME(frame_interpolation_fps);
    SAME(skip_launcher); SAME(player_name); SAME(lobby_url); SAME(aspect_w); SAME(aspect_h); SAME(adaptive_view);
    SAME(rewind); SAME(rewind_depth); SAME(rewind_interval); SAME(rewind_pad); SAME(save_state_menu_pad);
    SAME(spu_hq); SAME(frequency); SAME(bios_path); SAME(disc_path); SAME(selected); SAME(memcard_dir);
    SAME(card1); SAME(card2); SAME(enable1); SAME(enable2); SAME(device); SAME(pad_mode); SAME(player_deadzone);
    SAME(deadzone); SAME(multitap); SAME(multitap_analog); SAME(language); SAME(timing_mode); SAME(extra_early);
    SAME(extra_late);
#undef SAME
}

// Writes past the limit then fail with EFBIG instead of raising a signal.
void limit_file_size(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    // Lowering the hard limit as well means an unprivileged process cannot raise it again, so this
    // belongs in a child process that is about to exit.
    limit.rlim_cur = limit.rlim_max = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

class SettingsWriter : public ::testing::Test {
protected:
    // The cfg folder does not exist at first, so the first save in a test also has to create it.
    fs::path file() const { return dir_.path() / "cfg" / "settings.toml"; }
    UserSettings round_trip(const UserSettings& s)
    {
        // EXPECT is used because ASSERT returns without a value and would not compile in a
        // function that returns a record.
        EXPECT_TRUE(save_user_settings(file(), s));
        return load_user_settings(file());
    }
    config_test::TempDir dir_;
};

TEST_F(SettingsWriter, RecordWithoutFlagsWritesOnlyTheFrame)
{
    ASSERT_TRUE(save_user_settings(file(), UserSettings{}));  // creates the missing folder
    // The two comment lines and the [video] and [audio] headers appear even with nothing to store,
    // while other sections appear only when they have a key.
    EXPECT_EQ(read_all(file()),
              "# corvantis user settings - written by the launcher. Safe to hand-edit.\n"
              "# Overrides the bundled game.toml; the command line overrides this file.\n"
              "\n[video]\n\n[audio]\n");
}

TEST_F(SettingsWriter, EveryWrittenKeyReadsBackUnchanged)
{
    UserSettings s = full_record();
    // Never written: the turbo-load switch (the analog keys are expressed by the mode keys).
    s.has_turbo_loads = true;
    s.turbo_loads = true;
    const UserSettings back = round_trip(s);
    EXPECT_FALSE(back.parse_failed);
    // The switch was raised for the save only. Lowering it again turns s into what the reload
    // should give if the key was left out of the file.
    s.has_turbo_loads = false;
    s.turbo_loads = false;
    // Equal flags show that no key was lost or added; the values are compared after that.
    EXPECT_EQ(present_flags(back), present_flags(s));
    expect_same_values(back, s);
}

TEST_F(SettingsWriter, WordsAndFloatsAsTheFileSpellsThem)
{
    UserSettings s;
    s.has_vsync = true;
    // Zero is spelled "immediate" in the file and must come back as 0.
    s.vsync = 0;
    s.has_scanline_strength = true;
    // A whole number is the risky case: written as 1 it would be a TOML integer and not a float,
    // so the writer has to keep the ".0".
    s.scanline_strength = 1.0;
    s.has_renderer = true;
    s.renderer = 0;
    const UserSettings back = round_trip(s);
    const std::string text = read_all(file());
    // Key names are padded to 17 characters, the length of scanline_strength, so the spaces are
    // part of the searched text.
    EXPECT_NE(text.find("vsync             = \"immediate\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("scanline_strength = 1.0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("renderer          = \"software\"\n"), std::string::npos) << text;
    EXPECT_EQ(back.vsync, 0);
    EXPECT_TRUE(back.has_scanline_strength);
    EXPECT_DOUBLE_EQ(back.scanline_strength, 1.0);

    // Six significant digits.
    s.scanline_strength = 0.123456789;
    // The tolerance is tight enough to prove the rounding: the unrounded 0.123456789 differs from
    // 0.123457 by about 2e-7 and would fail.
    EXPECT_NEAR(round_trip(s).scanline_strength, 0.123457, 1e-9);
}

TEST_F(SettingsWriter, DeadzonesKeepTheirOwnFlags)
{
    UserSettings only_p1;
    only_p1.has_player_deadzone[0] = true;
    only_p1.player_deadzone[0] = 1000;
    const UserSettings back = round_trip(only_p1);
    // The two spaces before the equals sign make the search match the shared key and not
    // p1_deadzone, which is in the file.
    EXPECT_EQ(read_all(file()).find("deadzone  = "), std::string::npos);
    EXPECT_EQ(back.player_deadzone[0], 1000);
    EXPECT_FALSE(back.has_deadzone);
    for (int p = 1; p < SETTINGS_PLAYERS; ++p) {
        EXPECT_FALSE(back.has_player_deadzone[p]) << p;
        // With neither an own nor a shared deadzone, a player gets the default of 3277.
        EXPECT_EQ(back.player_deadzone[p], 3277) << p;
    }

    UserSettings shared = only_p1;
    shared.has_deadzone = true;
    shared.deadzone = 5000;
    const UserSettings back2 = round_trip(shared);
    EXPECT_EQ(back2.deadzone, 5000);
    EXPECT_EQ(back2.player_deadzone[0], 1000);
    // Player 2 has no deadzone of its own and takes the shared 5000, while player 1 keeps 1000.
    // The inherited value does not depend on the player's own flag.
    EXPECT_EQ(back2.player_deadzone[1], 5000);
}

TEST_F(SettingsWriter, UnwritableTargetReportsFailure)
{
    // A regular file stands where the folder should be, so the target cannot be created whatever
    // the user's permissions are.
    config_test::write_file(dir_.path() / "plain", "x");
    EXPECT_FALSE(save_user_settings(dir_.path() / "plain" / "settings.toml", full_record()));
    EXPECT_FALSE(save_user_settings(fs::path(), full_record()));
}

// A write cut short by the file-size limit (which binds root too) fails
// and leaves the previous file as it was.
TEST_F(SettingsWriter, FailedWriteKeepsTheOldFile)
{
    ASSERT_TRUE(save_user_settings(file(), UserSettings{}));
    const std::string old = read_all(file());
    const fs::path target = file();
    // The limit is set in a child process, so the test itself can still write files. The exit code
    // is inverted: 0 means that the save returned false, as it should. _exit skips exit handlers
    // and destructors in the child.
    EXPECT_EXIT(
        {
            limit_file_size(256);
            _exit(save_user_settings(target, full_record()) ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(read_all(file()), old);
    for (const auto& entry : fs::directory_iterator(file().parent_path()))
        EXPECT_EQ(entry.path().filename(), "settings.toml");  // no temporary file left behind
}

// An independent TOML parser reads the same values.
TEST_F(SettingsWriter, PythonTomllibReadsTheSameValues)
{
    ASSERT_TRUE(save_user_settings(file(), full_record()));
    // Exit code 77 is set aside for a Python without tomllib, so it can be told from a parse
    // failure. Sorting makes the output independent of the order in the file, and json.dumps
    // prints non-ASCII and control characters as escapes.
    const char* script =
        "import sys, json\n"
        "try:\n    import tomllib\nexcept ImportError:\n    sys.exit(77)\n"
        "with open(sys.argv[1], 'rb') as f:\n    doc = tomllib.load(f)\n"
        "for section in sorted(doc):\n"
        "    for key in sorted(doc[section]):\n"
        "        print(f'{section}.{key}={json.dumps(doc[section][key])}')\n";
    platform::ProcessSpec spec;
    spec.argv = {"python3", "-c", script, file().string()};
    platform::Process proc;
    if (!platform::process_start(spec, proc)) GTEST_SKIP() << "python3 is not available";
    std::string out;
    // Output is drained before waiting, because a child that fills its output pipe blocks and
    // would not exit.
    platform::process_read_output(proc, out);
    ASSERT_EQ(platform::process_wait(proc, -1), 1);
    platform::process_close(proc);
    // The exit code is read after process_close, so closing must leave that field intact.
    if (proc.exit_code == 77) GTEST_SKIP() << "python3 has no tomllib";
    ASSERT_EQ(proc.exit_code, 0) << out;
    EXPECT_EQ(out, R"(audio.frequency=48000
audio.spu_hq=true
bios.path="/opt/bios/scph1001.bin"
brevant_timing.extra_early=7
brevant_timing.extra_late=60
brevant_timing.mode="custom"
controller.deadzone=32767
controller.multitap=false
controller.multitap_analog=false
controller.p1_deadzone=1000
controller.p1_device="gamepad"
controller.p1_mode="analog"
controller.p2_deadzone=2000
controller.p2_device="none"
controller.p2_mode="digital"
controller.p3_deadzone=3000
controller.p3_device="0300c0de"
controller.p3_mode="analog"
controller.p4_deadzone=4000
controller.p4_device="keyboard"
controller.p4_mode="digital"
controller.p5_deadzone=5000
controller.p5_device="auto"
controller.p5_mode="analog"
disc.path="discs/game \"1\".cue"
disc.selected=2
hotkeys.rewind_pad=105
hotkeys.save_state_menu_pad=2098151
launcher.skip_launcher=true
localization.language="de"
memcard.card1="cards/a.mcd"
memcard.card2="cards/b.mcd"
memcard.dir="cards"
memcard.enable1=false
memcard.enable2=false
netplay.lobby_url="wss://lobby.example/x"
netplay.player_name="Quote\" Back\\ Tab\t NL\n Ctl\u0001 Del\u007f \u00e9"
video.adaptive_view=true
video.antialiasing=false
video.aspect_ratio="21:9"
video.auto_skip_fmv=true
video.bios_hle=true
video.crt_filter="composite"
video.fast_boot=true
video.fmv_filter="sharp"
video.frame_interpolation=true
video.frame_interpolation_fps=120
video.fullscreen=2
video.geometry_correction=true
video.low_latency_input=false
video.perspective_texturing=true
video.renderer="vulkan"
video.rewind=true
video.rewind_depth=150
video.rewind_interval=8
video.scanline_strength=0.25
video.scanlines=true
video.supersampling=3
video.texture_filtering="bilinear"
video.vsync="adaptive"
video.window_width=1920
)");
}

}  // namespace
