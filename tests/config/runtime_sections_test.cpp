/*
 * Checks how the optional sections of a game.toml become a RuntimeConfig: defaults, precedence
 * between keys, accepted words, range limits and exact error texts. A test passes TOML text to the
 * fixture, which loads it together with the required blocks and hands back either the parsed
 * record or the error message. Most checks are table driven: one table pairs text with a lambda
 * that inspects the record, another pairs text with the message it must produce. Values sitting on
 * a limit are in the first table and values just past it are in the second, so a changed limit
 * usually touches both. Wrong TOML types are tested apart, because they surface as
 * toml::type_error.
 */
#include "config/config.h"
#include "game_toml_fixture.h"

#include <gtest/gtest.h>
#include <toml.hpp>

#include <functional>
#include <string>

namespace fs = std::filesystem;
using namespace CorvantisV4;

namespace {

// Offers the two views of a load that the tests need: runtime() for text that must be accepted and
// error() for text that must be refused.
class RuntimeSections : public config_test::GameTomlTest {
protected:
    RuntimeConfig runtime(const std::string& sections) { return load_with(sections).runtime; }
    std::string error(const std::string& sections)
    {
        // The required blocks come first and the sections under test follow, so a message can only
        // be about the sections as long as the blocks themselves stay valid.
        return error_of(config_test::GAME_BLOCK + config_test::RECOMPILER_BLOCK + sections);
    }
};

TEST_F(RuntimeSections, DefaultsWithoutSections)
{
    const RuntimeConfig r = runtime("");
    EXPECT_EQ(r.language, "en");
    EXPECT_TRUE(r.languages.empty());
    EXPECT_EQ(r.renderer, 1);
    EXPECT_EQ(r.vsync, 1);
    EXPECT_EQ(r.aspect_w, 4);
    EXPECT_EQ(r.aspect_h, 3);
    EXPECT_EQ(r.buffer_ms, 180);
    EXPECT_EQ(r.pad1_mode, PAD_MODE_ANALOG);
    EXPECT_EQ(r.pad2_mode, PAD_MODE_ANALOG);
    EXPECT_EQ(r.multitap_port, 1);
    EXPECT_TRUE(r.multitap_analog);
    // Equals the lower end of the 4..3600 range accepted for this key, so the default could also
    // be written out in a file.
    EXPECT_EQ(r.fmv_skip_no_xa_hold, 4);
    EXPECT_EQ(r.supersampling, 1);
    // Zero lies outside the 640..7680 range named in the key's error message, so it can stand for
    // a width that was not configured.
    EXPECT_EQ(r.window_width, 0);
    EXPECT_TRUE(r.antialiasing);
    EXPECT_TRUE(r.low_latency_input);
    EXPECT_TRUE(r.offer_frame_interpolation);
    EXPECT_TRUE(r.offer_skip_fmv);
    EXPECT_DOUBLE_EQ(r.pgxp_tolerance, 0.5);
    EXPECT_DOUBLE_EQ(r.scanline_strength, 0.5);
    EXPECT_TRUE(r.zozodira);
    EXPECT_TRUE(r.bios_hle);
    EXPECT_TRUE(r.hle_scheduler);
    EXPECT_FALSE(r.fast_boot);
    EXPECT_FALSE(r.overlay_cache);
    EXPECT_EQ(r.timing_mode, "stock");
    EXPECT_TRUE(r.warm_cd_routes.empty());
    // These flags tell a key that is absent from one that is set to its default value, which the
    // values alone cannot show. The list is kept by hand, so a new flag is covered only once it is
    // added here.
    const bool flags[] = {r.has_debug_port,
                          r.has_window_title,
                          r.has_controller,
                          r.has_memcard_dir,
                          r.has_disc_speed,
                          r.has_instant_max_per_frame,
                          r.has_turbo_loads,
                          r.has_offer_turbo_loads,
                          r.has_overlay_autocompile_cmd,
                          r.has_overlay_autocompile_cmd_tcc,
                          r.has_overlay_region_floor,
                          r.has_brevant_timing,
                          r.has_pad_mode,
                          r.has_p1_device,
                          r.has_p2_device,
                          r.has_deadzone,
                          r.has_multitap_port,
                          r.has_multitap_analog,
                          r.has_anti_deadzone};
    for (bool f : flags) EXPECT_FALSE(f);
}

// One accepted input. The label goes into the failure trace, the text is loaded as sections, and
// the check receives the project root as well because relative paths are resolved against it.
// std::function lets lambdas of different types share one array.
struct FieldCase {
    const char* what;
    std::string text;
    std::function<void(const RuntimeConfig&, const fs::path& root)> check;
};

TEST_F(RuntimeSections, ValuesAndPrecedence)
{
    // Each entry is loaded on its own, so keys from one case cannot influence another.
    const FieldCase cases[] = {
        {"[runtime] language wins, default beats [localization] language",
         "[localization]\nlanguage = \"fr\"\ndefault = \"de\"\n[runtime]\nlanguage = \"ja\"\n",
         [](const RuntimeConfig& r, const fs::path&) {
             // All three sources are present here: "ja" from [runtime] is taken before "de" from
             // default, and "de" would be taken before "fr".
             EXPECT_EQ(r.language, "ja");
         }},
        {"default of [localization]", "[localization]\nlanguage = \"fr\"\ndefault = \"de\"\n",
         [](const RuntimeConfig& r, const fs::path&) {
             EXPECT_EQ(r.language, "de");
         }},
        {"language options",
         "[localization]\nlanguages = [{code = \"en\", label = \"English\"}, {code = \"ja\"}, {code = \"\"}, "
         "{label = \"none\"}]\n",
         [](const RuntimeConfig& r, const fs::path&) {
             // Of four entries two survive: the one with an empty code and the one with no code
             // are dropped without an error. ASSERT is needed because the next lines index the
             // list.
             ASSERT_EQ(r.languages.size(), 2u);
             EXPECT_EQ(r.languages[0].label, "English");
             EXPECT_EQ(r.languages[1].code, "ja");
             // An entry without a label uses its code as the label.
             EXPECT_EQ(r.languages[1].label, "ja");
         }},
        {"languages not an array is ignored", "[localization]\nlanguages = \"en\"\n",
         [](const RuntimeConfig& r, const fs::path&) {
             // A plain string in place of the array is tolerated, while an array holding something
             // other than tables throws, as WrongTomlTypesFail shows.
             EXPECT_TRUE(r.languages.empty());
         }},
        {"[runtime] values and flags",
         "[runtime]\ndebug_port = 65535\nwindow_title = \"T\"\ncontroller = \"DualShock\"\n"
         "memcard_dir = \"cards\"\ndisc_speed = \"instant\"\ninstant_max_per_frame = 4096\nfast_boot = true\n"
         "zozodira = false\nturbo_loads = false\noverlay_autocompile_cmd = \"\"\n"
         "overlay_autocompile_cmd_tcc = \"tcc\"\noverlay_native_block = [\"80010000\", \"0x1F\"]\n"
         "overlay_capture_persist_dir = \"captures//today/./x..y\"\n",
         [](const RuntimeConfig& r, const fs::path& root) {
             EXPECT_TRUE(r.has_debug_port);
             // The highest port allowed; the error table covers -1 and 70000.
             EXPECT_EQ(r.debug_port, 65535);
             EXPECT_TRUE(r.has_window_title);
             // The word is lowercased before it is compared and stored, which is also why the
             // error for "Keyboard" quotes 'keyboard'.
             EXPECT_EQ(r.controller, "dualshock");
             EXPECT_TRUE(r.has_controller);
             // A relative folder is joined to the project root, not to the working directory.
             EXPECT_EQ(r.memcard_dir, root / "cards");
             EXPECT_EQ(r.disc_speed, "instant");
             EXPECT_EQ(r.instant_max_per_frame, 4096);
             EXPECT_TRUE(r.fast_boot);
             EXPECT_FALSE(r.zozodira);
             // The file sets this key to false, so the flag records presence and not the value.
             EXPECT_TRUE(r.has_turbo_loads);
             EXPECT_FALSE(r.has_overlay_autocompile_cmd);  // empty text
             EXPECT_TRUE(r.has_overlay_autocompile_cmd_tcc);
             // Entries are read as base 16 with or without the 0x prefix, so "80010000" is
             // 0x80010000 and not a decimal number.
             EXPECT_EQ(r.overlay_native_block, (std::vector<uint32_t>{0x80010000, 0x1F}));
             // The text is kept as written: the double slash and the "." part are not normalised.
             // "x..y" is accepted because only a whole path component equal to ".." is refused.
             EXPECT_EQ(r.overlay_capture_persist_dir, "captures//today/./x..y");
         }},
        {"absolute memcard_dir stays", "[runtime]\nmemcard_dir = \"/var/cards\"\n",
         [](const RuntimeConfig& r, const fs::path&) {
             // An absolute folder is taken as it is and the root is not put in front.
             EXPECT_EQ(r.memcard_dir, fs::path("/var/cards"));
         }},
        {"region floor forms", "[runtime]\noverlay_region_floor = \"0xA0010000\"\n",
         [](const RuntimeConfig& r, const fs::path&) {
             EXPECT_TRUE(r.has_overlay_region_floor);
             // The range test looks at the physical part: 0xA0010000 without its KSEG1 prefix is
             // 0x10000, the lowest floor allowed. The prefix still has to be present in the stored
             // value.
             EXPECT_EQ(r.overlay_region_floor, 0xA0010000u);  // stored unmasked
         }},
        {"region floor integer", "[runtime]\noverlay_region_floor = 65536\n",
         [](const RuntimeConfig& r, const fs::path&) {
             // The key also takes a TOML integer, and an address without a segment prefix is
             // valid: 65536 is 0x10000.
             EXPECT_EQ(r.overlay_region_floor, 0x10000u);
         }},
        {"empty timing section still counts", "[brevant_timing]\n",
         [](const RuntimeConfig& r, const fs::path&) {
             // The bare header is enough to raise the flag, while the mode keeps its default.
             EXPECT_TRUE(r.has_brevant_timing);
             EXPECT_EQ(r.timing_mode, "stock");
         }},
        {"timing keys", "[brevant_timing]\nmode = \"Late\"\nextra_early = 0\nextra_late = 60\n",
         [](const RuntimeConfig& r, const fs::path&) {
             // Mode words are lowercased like the controller word, so "Late" is stored as "late".
             EXPECT_EQ(r.timing_mode, "late");
             EXPECT_EQ(r.extra_late, 60);
         }},
        {"[video] words and clamps",
         "[video]\nsupersampling = 4\nwindow_width = 640\ntexture_filtering = \"bilinear\"\nfmv_filter = \"bicubic\"\n"
         "renderer = \"software\"\noffer_vulkan = true\ncrt_filter = \"trinitron\"\nscanline_strength = 2.5\n"
         "vsync = \"vsync\"\nframe_interpolation_fps = 120\naspect_ratio = \"21:9\"\npgxp_tolerance = -3.0\n"
         "fmv_skip_total_table = 0x180012345\nfmv_skip_no_xa_hold = 3600\n",
         [](const RuntimeConfig& r, const fs::path&) {
             EXPECT_EQ(r.supersampling, 4);
             EXPECT_EQ(r.window_width, 640);
             EXPECT_EQ(r.texture_filtering, 1);
             // Filter words are stored as their position in the list that the error message
             // prints: nearest 0, bilinear 1, sharp 2, bicubic 3.
             EXPECT_EQ(r.fmv_filter, 3);
             // Software is 0, which differs from the default of 1, so this also proves that the
             // key was read.
             EXPECT_EQ(r.renderer, 0);
             EXPECT_TRUE(r.offer_vulkan);
             EXPECT_EQ(r.crt_filter, 3);
             // Out-of-range strength is clamped to 0.0..1.0 instead of refused: 2.5 becomes 1.0
             // here and -0.5 becomes 0.0 in the next case. An integer key such as supersampling
             // fails with an error instead.
             EXPECT_DOUBLE_EQ(r.scanline_strength, 1.0);
             // The word "vsync" is accepted as another spelling of 1, although the error message
             // for this key does not list it.
             EXPECT_EQ(r.vsync, 1);
             EXPECT_EQ(r.frame_interpolation_fps, 120);
             EXPECT_EQ(r.aspect_w, 21);
             EXPECT_EQ(r.aspect_h, 9);
             // Unlike the strength above, the tolerance is not clamped, so a negative number comes
             // through unchanged.
             EXPECT_DOUBLE_EQ(r.pgxp_tolerance, -3.0);
             // Bit 32 of 0x180012345 is dropped without an error. overlay_region_floor behaves
             // differently and refuses 4294967296.
             EXPECT_EQ(r.fmv_skip_total_table, 0x80012345u);  // low 32 bits
             EXPECT_EQ(r.fmv_skip_no_xa_hold, 3600);
         }},
        {"aspect at both ends and adaptive vsync",
         "[video]\naspect_ratio = \"32:9\"\nvsync = \"adaptive\"\nscanline_strength = -0.5\nframe_interpolation_fps = "
         "0\n",
         [](const RuntimeConfig& r, const fs::path&) {
             // The widest ratio allowed; 33:9 is in the error table.
             EXPECT_EQ(r.aspect_w, 32);
             // Adaptive is stored as -1, so code that reads vsync has to expect a negative value
             // and not just 0 and 1.
             EXPECT_EQ(r.vsync, -1);
             EXPECT_DOUBLE_EQ(r.scanline_strength, 0.0);
         }},
        {"p1_mode beats default_mode beats p1_analog beats default_analog",
         "[controller]\ndefault_analog = false\np1_analog = true\np2_analog = true\ndefault_mode = \"digital\"\n"
         "p1_mode = \"Analog\"\n",
         [](const RuntimeConfig& r, const fs::path&) {
             EXPECT_TRUE(r.has_pad_mode);
             // Player 1 has a mode key of its own, which beats the digital default. Player 2 has
             // none, so default_mode decides and p2_analog = true has no effect.
             EXPECT_EQ(r.pad1_mode, PAD_MODE_ANALOG);
             EXPECT_EQ(r.pad2_mode, PAD_MODE_DIGITAL);
         }},
        {"default_analog false alone", "[controller]\ndefault_analog = false\n",
         [](const RuntimeConfig& r, const fs::path&) {
             EXPECT_EQ(r.pad1_mode, PAD_MODE_DIGITAL);
             EXPECT_EQ(r.pad2_mode, PAD_MODE_DIGITAL);
         }},
        {"unknown pad word gives analog", "[controller]\ndefault_analog = false\np2_mode = \"joystick\"\n",
         [](const RuntimeConfig& r, const fs::path&) {
             // An unknown word does not fall back to default_analog, which would give digital
             // here; it resolves to analog. "hybrid" is the exception and is refused with a
             // message of its own.
             EXPECT_EQ(r.pad2_mode, PAD_MODE_ANALOG);
         }},
        {"devices and stick values",
         "[controller]\np1_device = \"\"\np2_device = \"keyboard\"\ndeadzone = 32767\nmultitap_port = 2\n"
         "multitap_analog = false\nanti_deadzone = 0\n[audio]\nbuffer_ms = 30\nspu_hq = true\n",
         [](const RuntimeConfig& r, const fs::path&) {
             // An empty device name counts as not set, even though the key is in the file.
             EXPECT_FALSE(r.has_p1_device);
             EXPECT_TRUE(r.has_p2_device);
             EXPECT_EQ(r.p2_device, "keyboard");
             EXPECT_EQ(r.deadzone, 32767);
             EXPECT_EQ(r.multitap_port, 2);
             EXPECT_TRUE(r.has_multitap_analog);
             EXPECT_FALSE(r.multitap_analog);
             // Zero is a real setting here, so the flag must follow the presence of the key and
             // not whether the value is nonzero.
             EXPECT_TRUE(r.has_anti_deadzone);
             EXPECT_EQ(r.buffer_ms, 30);
             EXPECT_TRUE(r.spu_hq);
         }},
    };
    // The trace names the failing case. An ASSERT inside a check only leaves that lambda, so the
    // remaining cases still run.
    for (const FieldCase& fc : cases) {
        SCOPED_TRACE(fc.what);
        fc.check(runtime(fc.text), root());
    }
}

// n routes, each with its own arm LBA.
std::string routes(int n)
{
    // Every route has the same first LBA, and the duplicate test uses the pair of arm and first
    // LBA. The arms therefore have to differ, or a list longer than one would fail as a duplicate
    // before its length could be tested.
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "[[runtime.warm_cd_routes]]\narm_lba = " + std::to_string(100 + i) + "\nlbas = [1]\n";
    return text;
}

TEST_F(RuntimeSections, WarmCdRoutes)
{
    // Both routes use arm 16 but start at LBA 20 and 30, so they are not duplicates.
    const RuntimeConfig r = runtime(
        "[[runtime.warm_cd_routes]]\narm_lba = 16\nlbas = [20, 21]\n"
        "[[runtime.warm_cd_routes]]\narm_lba = 16\nlbas = [30]\ninstant_max_per_frame = 4096\n");
    ASSERT_EQ(r.warm_cd_routes.size(), 2u);
    EXPECT_EQ(r.warm_cd_routes[0].arm_lba, 16u);
    EXPECT_EQ(r.warm_cd_routes[0].lbas, (std::vector<uint32_t>{20, 21}));
    // A route that leaves the key out gets 32 per frame.
    EXPECT_EQ(r.warm_cd_routes[0].instant_max_per_frame, 32);
    EXPECT_EQ(r.warm_cd_routes[1].instant_max_per_frame, 4096);

    // Sixteen routes is the upper limit; routes(17) is refused in the error table.
    EXPECT_EQ(runtime(routes(16)).warm_cd_routes.size(), 16u);
    // Uses the largest number allowed for both fields, 2147483647, which is 2^31 - 1. One more is
    // refused.
    std::string lbas64 = "[[runtime.warm_cd_routes]]\narm_lba = 2147483647\nlbas = [0";
    // Starts at 1 because the text already holds the entry 0, which gives exactly the 64 entries
    // allowed. Repeated LBAs within one route are accepted.
    for (int i = 1; i < 64; ++i) lbas64 += ", 2147483647";
    EXPECT_EQ(runtime(lbas64 + "]\n").warm_cd_routes[0].lbas.size(), 64u);
}

TEST_F(RuntimeSections, DeprecatedSingleRouteWarnsAndJoinsTheDuplicateTest)
{
    testing::internal::CaptureStderr();
    const RuntimeConfig r = runtime("[runtime.warm_cd_route]\narm_lba = 5\nlbas = [6]\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "corvantis: warning: [runtime.warm_cd_route] is deprecated; use [[runtime.warm_cd_routes]]\n");
    // The old single table ends up in the same list as the new array, so readers of the record
    // need not know which form was used.
    ASSERT_EQ(r.warm_cd_routes.size(), 1u);

    testing::internal::CaptureStderr();
    // Only the arm and the first LBA are compared, so 5 with [6] clashes with 5 with [6, 7]. The
    // reported index counts within the array, hence entry 0, although the deprecated route is
    // already registered.
    EXPECT_EQ(error("[runtime.warm_cd_route]\narm_lba = 5\nlbas = [6]\n"
                    "[[runtime.warm_cd_routes]]\narm_lba = 5\nlbas = [6, 7]\n"),
              "[[runtime.warm_cd_routes]] entry 0 duplicates route arm 5 / first LBA 6");
    // Ends the capture and drops the warning. GoogleTest allows one stderr capture at a time, so
    // leaving it open would break the next one.
    testing::internal::GetCapturedStderr();
}

// One refused input with the complete message expected, so rewording a message means editing the
// table too.
struct ErrorCase {
    std::string text;
    std::string message;
};

TEST_F(RuntimeSections, RangeAndWordMessages)
{
    // Ends just before the value, so that each case picks its own quoting. Single quotes are TOML
    // literal strings and keep a backslash, which shows that backslashes count as separators:
    // 'a\..' is refused like its forward-slash form.
    const std::string persist = "[runtime]\noverlay_capture_persist_dir = ";
    // The offending value is appended as the file gave it, so strings keep their hex spelling and
    // integers appear in decimal. 0x8000FFFF is physical 0xFFFF, one below the range, and
    // 0x80200000 is physical 0x200000, one above it.
    const std::string floor_msg =
        "[runtime] overlay_region_floor out of range (0x10000..0x1FFFFF physical, KSEG0/KSEG1 prefix allowed): ";
    const std::string route = "[[runtime.warm_cd_routes]]\n";
    // Word lists differ in case handling: "Bilinear", "Vulkan" and "On" are refused and quoted
    // unchanged, whereas controller and pad mode words are lowercased first. Apart from the last
    // case, each text holds a single fault, so the order in which keys are read does not matter.
    const ErrorCase cases[] = {
        {"[runtime]\ndebug_port = -1\n", "[runtime] debug_port out of range (0..65535): -1"},
        {"[runtime]\ncontroller = \"Keyboard\"\n",
         "[runtime] controller must be 'digital' or 'dualshock', got 'keyboard'"},
        {"[runtime]\ninstant_max_per_frame = 0\n", "[runtime] instant_max_per_frame out of range (1..4096): 0"},
        {persist + "\"C:/captures\"\n", "runtime.overlay_capture_persist_dir must be project-relative"},
        {persist + "\"/captures\"\n", "runtime.overlay_capture_persist_dir must be project-relative"},
        {persist + "'\\captures'\n", "runtime.overlay_capture_persist_dir must be project-relative"},
        {persist + "\"a/../../b\"\n", "runtime.overlay_capture_persist_dir must stay inside the project"},
        {persist + "'a\\..'\n", "runtime.overlay_capture_persist_dir must stay inside the project"},
        {persist + "\"a\\u0000b\"\n", "runtime.overlay_capture_persist_dir must not contain a NUL byte"},
        {"[runtime]\noverlay_region_floor = \"0x8000FFFF\"\n", floor_msg + "0x8000FFFF"},
        {"[runtime]\noverlay_region_floor = \"0x80200000\"\n", floor_msg + "0x80200000"},
        {"[runtime]\noverlay_region_floor = -5\n", floor_msg + "-5"},
        {"[runtime]\noverlay_region_floor = 4294967296\n", floor_msg + "4294967296"},
        {"[runtime]\noverlay_region_floor = \"x\"\n",
         "config field 'runtime.overlay_region_floor': expected hex string, got 'x' (stoul)"},
        {"[runtime]\noverlay_native_block = [\"10\", \"-\"]\n",
         "config field 'runtime.overlay_native_block': expected hex string, got '-' (stoul)"},
        {routes(17), "[[runtime.warm_cd_routes]] must contain 1..16 routes"},
        {"[runtime]\nwarm_cd_routes = []\n", "[[runtime.warm_cd_routes]] must contain 1..16 routes"},
        {"[runtime]\nwarm_cd_routes = 5\n", "[[runtime.warm_cd_routes]] must contain 1..16 routes"},
        {"[runtime]\nwarm_cd_routes = [1]\n", "[[runtime.warm_cd_routes]] entries must be tables"},
        {route + "arm_lba = 1\n", "[[runtime.warm_cd_routes]] entry 0 arm_lba and lbas are required"},
        {route + "arm_lba = 2147483648\nlbas = [1]\n",
         "[[runtime.warm_cd_routes]] entry 0 arm_lba out of range: 2147483648"},
        {route + "arm_lba = 1\nlbas = []\n", "[[runtime.warm_cd_routes]] entry 0 lbas must contain 1..64 entries"},
        {route + "arm_lba = 1\nlbas = [1, -1]\n", "[[runtime.warm_cd_routes]] entry 0 LBA out of range: -1"},
        {route + "arm_lba = 1\nlbas = [1]\ninstant_max_per_frame = 4097\n",
         "[[runtime.warm_cd_routes]] entry 0 instant_max_per_frame out of range (1..4096): 4097"},
        {route + "arm_lba = 16\nlbas = [20]\n" + route + "arm_lba = 16\nlbas = [20, 1]\n",
         "[[runtime.warm_cd_routes]] entry 1 duplicates route arm 16 / first LBA 20"},
        {"[brevant_timing]\nextra_late = 61\n", "[brevant_timing] extra_late out of range (0..60): 61"},
        {"[brevant_timing]\nextra_early = -1\n", "[brevant_timing] extra_early out of range (0..60): -1"},
        {"[video]\nsupersampling = 5\n", "[video] supersampling out of range (1..4): 5"},
        {"[video]\nwindow_width = 7681\n", "[video] window_width out of range (640..7680): 7681"},
        {"[video]\ntexture_filtering = \"Bilinear\"\n",
         "[video] texture_filtering must be \"nearest\" or \"bilinear\": Bilinear"},
        {"[video]\nfmv_filter = \"x\"\n",
         "[video] fmv_filter must be \"nearest\", \"bilinear\", \"sharp\" or \"bicubic\": x"},
        {"[video]\nrenderer = \"Vulkan\"\n", "[video] renderer must be \"software\", \"opengl\" or \"vulkan\": Vulkan"},
        {"[video]\ncrt_filter = \"lcd\"\n",
         "[video] crt_filter must be \"raw\"|\"crt\"|\"composite\"|\"trinitron\": lcd"},
        {"[video]\nfmv_skip_no_xa_hold = 3\n", "[video] fmv_skip_no_xa_hold must be between 4 and 3600 vblanks"},
        {"[video]\nvsync = \"On\"\n", "[video] vsync must be \"on\"|\"off\"|\"immediate\"|\"adaptive\": On"},
        {"[video]\nframe_interpolation_fps = 60\n", "[video] frame_interpolation_fps must be 0 (display) or >= 90"},
        {"[video]\nframe_interpolation_fps = -1\n", "[video] frame_interpolation_fps must be 0 (display) or >= 90"},
        {"[video]\naspect_ratio = \"5:4\"\n",
         "[video] aspect_ratio must be \"W:H\", no narrower than 4:3 and no wider than 32:9 (e.g. \"4:3\", \"16:9\"): "
         "5:4"},
        {"[video]\naspect_ratio = \"33:9\"\n",
         "[video] aspect_ratio must be \"W:H\", no narrower than 4:3 and no wider than 32:9 (e.g. \"4:3\", \"16:9\"): "
         "33:9"},
        {"[audio]\nbuffer_ms = 501\n", "[audio] buffer_ms out of range (30..500): 501"},
        {"[controller]\ndefault_mode = \"HYBRID\"\n",
         "[controller] pad mode \"hybrid\" is not selectable. Hybrid is a game-owned mod policy, not a game.toml "
         "value. Use \"analog\" or \"digital\" here."},
        {"[controller]\ndeadzone = 32768\n", "[controller] deadzone out of range (0..32767): 32768"},
        {"[controller]\nmultitap_port = 3\n", "[controller] multitap_port must be 1 or 2, got 3"},
        {"[controller]\nanti_deadzone = -2\n", "[controller] anti_deadzone out of range (0..32767): -2"},
        // The first failing key in reading order is the one reported.
        {"[video]\nvsync = \"x\"\n[runtime]\ndebug_port = 70000\n",
         "[runtime] debug_port out of range (0..65535): 70000"},
    };
    // EXPECT keeps going after a mismatch, and the input text is printed because the messages
    // alone do not always identify the case.
    for (const ErrorCase& ec : cases) EXPECT_EQ(error(ec.text), ec.message) << ec.text;
}

// A value of the wrong TOML type leaves the loader as the library's own exception. Integers and
// floats are not converted into each other, so scanline_strength = 1 fails where 1.0 would pass.
// The last check puts video = 3 ahead of the blocks, because a bare key after a table header would
// belong to that table.
TEST_F(RuntimeSections, WrongTomlTypesFail)
{
    const char* cases[] = {
        "[video]\nscanline_strength = 1\n",  // an integer where a float is expected
        "[video]\npgxp_tolerance = \"0.5\"\n",
        "[video]\nsupersampling = 2.0\n",  // a float where an integer is expected
        "[runtime]\nfast_boot = 1\n",          "[runtime]\noverlay_region_floor = 1.5\n",
        "[runtime]\nwarm_cd_route = 3\n",      "[localization]\nlanguages = [\"en\"]\n",
        "[controller]\np1_device = 2\n",
    };
    for (const char* text : cases) EXPECT_THROW(load_with(text), toml::type_error) << text;
    // A section that is not a table.
    EXPECT_THROW(load("video = 3\n" + config_test::GAME_BLOCK + config_test::RECOMPILER_BLOCK), toml::type_error);
}

}  // namespace
