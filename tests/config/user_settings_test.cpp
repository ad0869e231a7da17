/*
 * Exercises load_user_settings by writing small TOML texts to a temporary file and checking the
 * UserSettings that comes back. A field there pairs a value with a has_ flag: a key that is
 * accepted sets both, while a missing or refused key leaves the default and a clear flag. Text
 * that cannot be parsed is reported through parse_failed, whereas a section of the wrong type
 * makes the load throw. Most tests go through the fixture's read and compare the number of flags
 * set as well, so a key that touches a foreign flag is noticed too.
 */
#include "config/config.h"
#include "config_test_support.h"
#include "settings_test_support.h"

#include <gtest/gtest.h>
#include <toml.hpp>

#include <functional>
#include <string>

namespace fs = std::filesystem;
using namespace CorvantisV4;
using config_test::count_present;

namespace {

// GoogleTest builds a new fixture object for each test, so tests do not see one another's files.
class UserSettingsReader : public ::testing::Test {
protected:
    // Can be called many times in one test: the text goes to the same file name each time, and the
    // settings are loaded before the next call. An exception from the loader passes through to the
    // caller, which the type error test needs.
    UserSettings read(const std::string& text)
    {
        const fs::path file = dir_.path() / "settings.toml";
        config_test::write_file(file, text);
        return load_user_settings(file);
    }
    config_test::TempDir dir_;
};

TEST_F(UserSettingsReader, MissingOrEmptyPathGivesDefaultsWithoutFailureFlag)
{
    const UserSettings d;
    // An empty path and a path with no file behind it both count as "no settings yet", not as an
    // error.
    for (const fs::path& p : {fs::path(), dir_.path() / "absent.toml"}) {
        const UserSettings s = load_user_settings(p);
        EXPECT_FALSE(s.parse_failed);
        EXPECT_EQ(count_present(s), 0);
        EXPECT_EQ(s.renderer, 1);
        EXPECT_EQ(s.window_width, 1280);
        // Arrays per player count from 0, so device[0] belongs to player 1 and device[4] to player
        // 5.
        EXPECT_EQ(s.device[0], "keyboard");
        EXPECT_EQ(s.device[4], "none");
        EXPECT_EQ(s.player_deadzone[2], 3277);
        EXPECT_EQ(s.rewind_pad, 1272);
        EXPECT_EQ(s.save_state_menu_pad, 2040);
        EXPECT_EQ(s.language, "en");
        EXPECT_EQ(s.timing_mode, "stock");
    }
}

// A parse failure discards the whole file. The second text has a valid renderer line before the
// duplicate key, yet renderer stays at its default 1 instead of becoming 2.
TEST_F(UserSettingsReader, UnparsableFileOrFolderSetsOnlyTheFailureFlag)
{
    // The last: a bad UTF-8 sequence in a key (found by fuzzing; the TOML library read
    // past its buffer reporting it).
    for (const char* text : {"[video\nrenderer = \"vulkan\"\n", "[video]\nrenderer = \"vulkan\"\nrenderer = 1\n",
                             "'\xE4\xE4'\xE4\x01"}) {
        const UserSettings s = read(text);
        EXPECT_TRUE(s.parse_failed) << text;
        EXPECT_EQ(count_present(s), 0);
        EXPECT_EQ(s.renderer, 1);
    }
    // A folder exists but cannot be read as a settings file, so it raises the flag that an absent
    // path leaves clear.
    fs::create_directories(dir_.path() / "folder.toml");
    EXPECT_TRUE(load_user_settings(dir_.path() / "folder.toml").parse_failed);
}

TEST_F(UserSettingsReader, OneKeySetsOnlyItsFlag)
{
    // The word is stored as a number: "vulkan" becomes 2, which differs from the default 1 and so
    // proves the key was read.
    const UserSettings s = read("[video]\nrenderer = \"vulkan\"\n");
    EXPECT_EQ(s.renderer, 2);
    EXPECT_TRUE(s.has_renderer);
    EXPECT_EQ(count_present(s), 1);
    EXPECT_FALSE(s.parse_failed);
}

// A wrong type for a single key is skipped quietly, but a section name bound to a plain value is
// not: the exception leaves load_user_settings and its caller must be ready for it.
TEST_F(UserSettingsReader, SectionThatIsNotATableThrowsTheLibraryTypeError)
{
    EXPECT_THROW(read("video = 3\n"), toml::type_error);
    EXPECT_THROW(read("controller = \"x\"\n"), toml::type_error);
}

// One value of one key: the flag it leaves and, when set, the value stored.
struct ValueCase {
    const char* text;
    std::function<bool(const UserSettings&)> flag;
    // Widened to int64_t so that bool and integer fields fit one table; true compares as 1.
    std::function<int64_t(const UserSettings&)> value;
    bool set;
    // Checked when set is false as well, and then holds the field's default.
    int64_t expected;
};

// The flag and the value of one field, as the two getters of a case.
#define FIELD(name) \
    [](const UserSettings& s) { return s.has_##name; }, [](const UserSettings& s) { return int64_t(s.name); }

// Three outcomes are told apart. An unsupported value is skipped: window_width 5120 leaves 1280
// and no flag. A value may be replaced yet still count as present: fullscreen 3 is stored as 0
// with its flag set. Numbers may also snap to the nearest step, a tie going to the lower one:
// rewind_depth 75 lies midway between 50 and 100 and gives 50, while 76 gives 100.
TEST_F(UserSettingsReader, ValuesAreAcceptedSnappedOrSkipped)
{
    // Words are matched with their case, so "CRT" and "Adaptive" are refused. The large frequency
    // shows that the number is cut to 32 bits before it is compared: 4295015296 leaves 48000,
    // which is accepted.
    const ValueCase cases[] = {
        {"[video]\nrenderer = \"OpenGL\"", FIELD(renderer), false, 1},
        {"[video]\nrenderer = 2", FIELD(renderer), false, 1},
        {"[video]\nrenderer = \"software\"", FIELD(renderer), true, 0},
        {"[video]\nsupersampling = 4", FIELD(supersampling), true, 4},
        {"[video]\nsupersampling = 5", FIELD(supersampling), false, 1},
        {"[video]\nwindow_width = 3840", FIELD(window_width), true, 3840},
        {"[video]\nwindow_width = 5120", FIELD(window_width), false, 1280},
        {"[video]\nwindow_width = 639", FIELD(window_width), false, 1280},
        {"[video]\nantialiasing = 1", FIELD(antialiasing), false, 1},
        {"[video]\ntexture_filtering = \"bilinear\"", FIELD(texture_filtering), true, 1},
        {"[video]\nfmv_filter = \"bicubic\"", FIELD(fmv_filter), true, 3},
        {"[video]\ncrt_filter = \"trinitron\"", FIELD(crt_filter), true, 3},
        {"[video]\ncrt_filter = \"CRT\"", FIELD(crt_filter), false, 0},
        {"[video]\nfullscreen = true", FIELD(fullscreen), true, 1},
        {"[video]\nfullscreen = 2", FIELD(fullscreen), true, 2},
        {"[video]\nfullscreen = 3", FIELD(fullscreen), true, 0},
        {"[video]\nfullscreen = -1", FIELD(fullscreen), true, 0},
        {"[video]\nfullscreen = \"2\"", FIELD(fullscreen), false, 0},
        {"[video]\nvsync = \"vsync\"", FIELD(vsync), true, 1},
        {"[video]\nvsync = \"immediate\"", FIELD(vsync), true, 0},
        {"[video]\nvsync = \"off\"", FIELD(vsync), true, 0},
        {"[video]\nvsync = \"adaptive\"", FIELD(vsync), true, -1},
        {"[video]\nvsync = \"Adaptive\"", FIELD(vsync), false, 1},
        {"[video]\nframe_interpolation_fps = 60", FIELD(frame_interpolation_fps), false, 0},
        {"[video]\nframe_interpolation_fps = -1", FIELD(frame_interpolation_fps), false, 0},
        {"[video]\nframe_interpolation_fps = 0", FIELD(frame_interpolation_fps), true, 0},
        {"[video]\nframe_interpolation_fps = 144", FIELD(frame_interpolation_fps), true, 144},
        {"[video]\nrewind_depth = 75", FIELD(rewind_depth), true, 50},
        {"[video]\nrewind_depth = 76", FIELD(rewind_depth), true, 100},
        {"[video]\nrewind_depth = 1000", FIELD(rewind_depth), true, 200},
        {"[video]\nrewind_depth = -5", FIELD(rewind_depth), true, 50},
        {"[video]\nrewind_interval = 6", FIELD(rewind_interval), true, 4},
        {"[video]\nrewind_interval = 10", FIELD(rewind_interval), true, 8},
        {"[video]\nrewind_interval = 14", FIELD(rewind_interval), true, 15},
        {"[video]\nrewind_interval = 0", FIELD(rewind_interval), true, 1},
        {"[audio]\nfrequency = 48000", FIELD(frequency), true, 48000},
        {"[audio]\nfrequency = 22050", FIELD(frequency), false, 44100},
        {"[audio]\nfrequency = 4295015296", FIELD(frequency), true, 48000},  // 2^32 + 48000
        {"[hotkeys]\nrewind_pad = 2098151", FIELD(rewind_pad), true, 2098151},
        {"[hotkeys]\nrewind_pad = -1", FIELD(rewind_pad), false, 1272},
        {"[hotkeys]\nsave_state_menu_pad = 2098152", FIELD(save_state_menu_pad), false, 2040},
        {"[disc]\nselected = 0", FIELD(selected), true, 1},
        {"[disc]\nselected = 3", FIELD(selected), true, 3},
        {"[brevant_timing]\nextra_early = 61", FIELD(extra_early), false, 0},
        {"[brevant_timing]\nextra_late = 60", FIELD(extra_late), true, 60},
        {"[brevant_timing]\nextra_late = -1", FIELD(extra_late), false, 0},
    };
    for (const ValueCase& c : cases) {
        const UserSettings s = read(std::string(c.text) + "\n");
        EXPECT_EQ(c.flag(s), c.set) << c.text;
        EXPECT_EQ(c.value(s), c.expected) << c.text;
        // With one key in the text, one flag at most may be set; a second one would mean that a
        // key leaked into another field.
        EXPECT_EQ(count_present(s), c.set ? 1 : 0) << c.text;
    }
}

#undef FIELD

TEST_F(UserSettingsReader, ScanlineStrengthIsClampedAndMustBeAFloat)
{
    EXPECT_DOUBLE_EQ(read("[video]\nscanline_strength = 1.5\n").scanline_strength, 1.0);
    EXPECT_DOUBLE_EQ(read("[video]\nscanline_strength = -0.25\n").scanline_strength, 0.0);
    EXPECT_DOUBLE_EQ(read("[video]\nscanline_strength = 0.3\n").scanline_strength, 0.3);
    // An integer is not converted to a float here, so 1 is refused although 1.0 would lie in the
    // range.
    EXPECT_FALSE(read("[video]\nscanline_strength = 1\n").has_scanline_strength);
    // NaN has no place in an ordering and cannot be clamped, so it is treated as absent and the
    // default 0.5 stays.
    const UserSettings nan = read("[video]\nscanline_strength = nan\n");
    EXPECT_FALSE(nan.has_scanline_strength);
    EXPECT_DOUBLE_EQ(nan.scanline_strength, 0.5);
}

TEST_F(UserSettingsReader, TextsPathsAndAspectRatio)
{
    const UserSettings s = read(
        "[video]\naspect_ratio = \"16:9\"\n"
        "[netplay]\nplayer_name = \"\"\nlobby_url = \"wss://lobby\"\n"
        "[bios]\npath = \"bios/scph1001.bin\"\n"
        "[disc]\npath = \"\"\n"
        "[memcard]\ndir = \"cards\"\ncard1 = \"a.mcd\"\nenable2 = false\n"
        "[localization]\nlanguage = \"\"\n"
        "[brevant_timing]\nmode = \"PERMISSIVE\"\n");
    EXPECT_TRUE(s.has_aspect_ratio);
    EXPECT_EQ(s.aspect_w, 16);
    EXPECT_EQ(s.aspect_h, 9);
    // An empty text counts as absent for the player name, and likewise for the disc path and the
    // language below.
    EXPECT_FALSE(s.has_player_name);
    EXPECT_TRUE(s.has_lobby_url);
    EXPECT_EQ(s.lobby_url, "wss://lobby");
    EXPECT_EQ(s.bios_path, fs::path("bios/scph1001.bin"));
    EXPECT_FALSE(s.has_disc_path);
    EXPECT_EQ(s.memcard_dir, fs::path("cards"));
    EXPECT_EQ(s.card1, fs::path("a.mcd"));
    EXPECT_FALSE(s.has_card2);
    // The flag records that the key was given, not that it is true: enable2 = false sets
    // has_enable2.
    EXPECT_TRUE(s.has_enable2);
    EXPECT_FALSE(s.enable2);
    EXPECT_FALSE(s.has_language);
    // Unlike the video words, the timing mode ignores case and is stored in lower case.
    EXPECT_EQ(s.timing_mode, "permissive");

    // 3:4 is narrower than the lowest ratio allowed, 4:3. The doubled backslash leaves the escape
    // for the TOML parser, which puts a NUL character inside the path; such a path is refused.
    const UserSettings bad = read("[video]\naspect_ratio = \"3:4\"\n[brevant_timing]\nmode = \"hard\"\n"
                                  "[bios]\npath = \"a\\u0000b.bin\"\n");
    EXPECT_FALSE(bad.has_aspect_ratio);
    EXPECT_EQ(bad.aspect_w, 4);
    EXPECT_FALSE(bad.has_timing_mode);
    EXPECT_FALSE(bad.has_bios_path);
}

TEST_F(UserSettingsReader, ControllerModesDevicesAndDeadzones)
{
    const UserSettings s = read(
        "[controller]\n"
        "deadzone = 5000\n"
        "p1_deadzone = 1000\n"
        "p1_device = \"gamepad\"\n"
        "p2_device = \"\"\n"
        "p2_mode = \"hybrid\"\n"
        "p2_analog = false\n"
        "p3_mode = \"joystick\"\n"
        "p4_analog = false\n"
        "p5_deadzone = 40000\n"
        "multitap = false\n");
    EXPECT_EQ(s.device[0], "gamepad");
    EXPECT_TRUE(s.has_device[0]);
    EXPECT_FALSE(s.has_device[1]);
    EXPECT_EQ(s.pad_mode[1], PAD_MODE_ANALOG);  // the mode key wins over the analog key
    EXPECT_TRUE(s.has_pad_mode[1]);
    // The unknown word "joystick" still counts as a given mode and falls back to analog.
    EXPECT_EQ(s.pad_mode[2], PAD_MODE_ANALOG);
    EXPECT_TRUE(s.has_pad_mode[2]);
    // Player 4 has no mode key, so p4_analog = false decides and gives digital.
    EXPECT_EQ(s.pad_mode[3], PAD_MODE_DIGITAL);
    EXPECT_FALSE(s.has_pad_mode[4]);
    EXPECT_EQ(s.player_deadzone[0], 1000);
    // The shared deadzone of 5000 fills in for players 2 to 5 and sets their flags too. Player 1
    // keeps its own 1000.
    for (int p = 1; p < SETTINGS_PLAYERS; ++p) {
        EXPECT_EQ(s.player_deadzone[p], 5000) << p;  // player 5's own value was out of range
        EXPECT_TRUE(s.has_player_deadzone[p]) << p;
    }
    EXPECT_TRUE(s.has_deadzone);
    EXPECT_EQ(s.deadzone, 5000);
    EXPECT_TRUE(s.has_multitap);
    EXPECT_FALSE(s.multitap);
    EXPECT_FALSE(s.has_multitap_analog);
}

}  // namespace
