/*
 * Checks load_game_config from TOML text to result: a test composes a file from shared blocks,
 * loads it through the fixture, and compares fields of the GameConfig or the text of the
 * exception. Much of this is driven by case tables, which pair a text with a lambda that checks
 * fields or with an exact message. Expected paths are built from root(). The error tests also pin
 * the order of the checks, because a text with two faults must report a particular one. In
 * expected messages {ctx} stands where the loader names the file.
 */
#include "config/config.h"
#include "game_toml_fixture.h"

#include <gtest/gtest.h>
#include <toml.hpp>

#include <functional>
#include <string>

namespace fs = std::filesystem;
using namespace CorvantisV4;
using config_test::ExeImage;
using config_test::GAME_BLOCK;
using config_test::RECOMPILER_BLOCK;

namespace {

class GameConfigLoad : public config_test::GameTomlTest {};

TEST_F(GameConfigLoad, SmallestFileHoldsEveryDefault)
{
    // The executable does not exist: with all four layout keys it is never opened.
    const GameConfig c = load(GAME_BLOCK + RECOMPILER_BLOCK);
    EXPECT_EQ(c.config_path, toml_path());
    EXPECT_EQ(c.project_root, root());
    EXPECT_EQ(c.name, "Tolvarine");
    EXPECT_EQ(c.id, "");
    EXPECT_EQ(c.region, "");
    EXPECT_EQ(c.players, 1);
    EXPECT_EQ(c.exe, root() / "TQRX_418.26");
    EXPECT_EQ(c.load_address, 0x80010000u);
    EXPECT_EQ(c.entry_pc, 0x80010800u);
    EXPECT_EQ(c.text_size, 0x2000u);
    EXPECT_EQ(c.stack_base, 0x801FFF00u);
    EXPECT_TRUE(c.discs.empty());
    EXPECT_TRUE(c.disc_serials.empty());
    // A CRC of 0 is a legal value, so presence has its own flag; disc_crc alone could not tell
    // "absent" from "0".
    EXPECT_FALSE(c.has_disc_crc);
    EXPECT_EQ(c.disc_crc, 0u);
    EXPECT_EQ(c.disc_sha1, "");
    EXPECT_FALSE(c.netplay_expect.require_cue);
    EXPECT_EQ(c.netplay_expect.required_tracks, 0);
    EXPECT_FALSE(c.netplay_expect.check_leadout);
    EXPECT_EQ(c.netplay_expect.required_leadout_lba, 0u);
    EXPECT_EQ(c.netplay_expect.required_disc_fp, "");
    EXPECT_TRUE(c.required_disc_fps.empty());
    EXPECT_EQ(c.local_viewport, "");
    EXPECT_EQ(c.local_viewport_aspect, "");
    EXPECT_EQ(c.seeds, root() / "seeds.toml");
    EXPECT_EQ(c.out_dir, root() / "generated");
    // The ".26" stays in the stem, while the cases further down drop ".exe" and ".BIN" ("r.BIN"
    // gives "r"). The stem is therefore not simply the file name without its last extension.
    EXPECT_EQ(c.out_stem, "TQRX_418.26");
    EXPECT_TRUE(c.strict);
    EXPECT_EQ(c.discovery, "whole-image");
    EXPECT_TRUE(c.patches.empty());
    EXPECT_TRUE(c.native_wide);
    EXPECT_TRUE(c.offer_widescreen);
    EXPECT_FALSE(c.offer_vulkan);
    EXPECT_EQ(c.screen_w_imms, (std::vector<uint32_t>{0x140, 0x141}));
    EXPECT_EQ(c.screen_h_imms, (std::vector<uint32_t>{0xE0, 0xF1}));
    EXPECT_EQ(c.bg2d_layer_base, 0x800971F8u);
    EXPECT_EQ(c.bg2d_ring_base, 0x800A21B8u);
    EXPECT_EQ(c.bg2d_map_size_addr, 0x800CD338u);
    EXPECT_EQ(c.bg2d_layer_stride_addr, 0x8008EC10u);
    EXPECT_EQ(c.bg2d_ring_cols, 64u);
    EXPECT_EQ(c.bg2d_layer_count, 3u);
    EXPECT_EQ(c.bg2d_layer_struct_stride, 84u);
    EXPECT_EQ(c.bg2d_packet_cap, 1000u);
}

// One text with the check for its result. The lambdas capture nothing, so root is handed in for
// building the expected paths.
struct FieldCase {
    const char* what;
    std::string text;
    std::function<void(const GameConfig&, const fs::path& root)> check;
};

TEST_F(GameConfigLoad, GameSectionKeys)
{
    // Hex strings work without a 0x prefix, so "1000" means 0x1000. These two keys are the ones
    // that have no fallback besides the executable's header; with both present the executables
    // named below need not exist.
    const std::string layout = "load_address = \"80010000\"\ntext_size = \"1000\"\n";
    // Keys appended straight after GAME_BLOCK must still land in [game], so that block has to end
    // inside the [game] table and with a newline.
    const FieldCase cases[] = {
        {"[program] when there is no [game]", "[program]\nname = \"P\"\nexe = \"p.exe\"\n" + layout + RECOMPILER_BLOCK,
         [](const GameConfig& c, const fs::path& r) {
             EXPECT_EQ(c.name, "P");
             EXPECT_EQ(c.exe, r / "p.exe");
             EXPECT_EQ(c.out_stem, "p");
         }},
        {"[program] ignored beside [game]", GAME_BLOCK + "[program]\nname = \"P\"\n" + RECOMPILER_BLOCK,
         [](const GameConfig& c, const fs::path&) {
             // A [program] table is read only in place of a missing [game]; the two are not
             // merged, so its name has no effect here.
             EXPECT_EQ(c.name, "Tolvarine");
         }},
        {"exe wins over rom",
         "[game]\nname = \"N\"\nrom = \"r.bin\"\nexe = \"bin/e.exe\"\n" + layout + RECOMPILER_BLOCK,
         [](const GameConfig& c, const fs::path& r) {
             EXPECT_EQ(c.exe, r / "bin/e.exe");
             // The folder part does not enter the stem: "bin/e.exe" gives "e", not "bin/e".
             EXPECT_EQ(c.out_stem, "e");
         }},
        {"rom without exe", "[game]\nname = \"N\"\nrom = \"r.BIN\"\n" + layout + RECOMPILER_BLOCK,
         [](const GameConfig& c, const fs::path& r) {
             EXPECT_EQ(c.exe, r / "r.BIN");
             EXPECT_EQ(c.out_stem, "r");
         }},
        {"identity and disc checks",
         GAME_BLOCK +
             "id = \"TQRX-41826\"\nregion = \"NTSC-J\"\nplayers = 5\ndisc_serials = [\"TQRX-418.26\", \"x\"]\n"
             "disc_crc = \"0xDEADbeef\"\ndisc_sha1 = \"ABCdef01\"\n" +
             RECOMPILER_BLOCK,
         [](const GameConfig& c, const fs::path&) {
             EXPECT_EQ(c.id, "TQRX-41826");
             EXPECT_EQ(c.region, "NTSC-J");
             EXPECT_EQ(c.players, 5);  // clamped only by the start-up
             EXPECT_EQ(c.disc_serials, (std::vector<std::string>{"TQRX-418.26", "x"}));
             EXPECT_TRUE(c.has_disc_crc);
             EXPECT_EQ(c.disc_crc, 0xDEADBEEFu);
             // The hash is folded to lower case, while the id, region and serials keep the case
             // they were written in.
             EXPECT_EQ(c.disc_sha1, "abcdef01");
         }},
        {"disc_crc of zero still present", GAME_BLOCK + "disc_crc = \"0\"\n" + RECOMPILER_BLOCK,
         [](const GameConfig& c, const fs::path&) {
             EXPECT_TRUE(c.has_disc_crc);
         }},
        {"disc alone", GAME_BLOCK + "disc = \"discs/game.cue\"\n" + RECOMPILER_BLOCK,
         [](const GameConfig& c, const fs::path& r) {
             EXPECT_EQ(c.discs, (std::vector<fs::path>{r / "discs/game.cue"}));
         }},
        {"empty discs beats disc", GAME_BLOCK + "discs = []\ndisc = \"game.cue\"\n" + RECOMPILER_BLOCK,
         [](const GameConfig& c, const fs::path&) {
             // The presence of the discs key decides, not its content: an empty list still hides
             // the single disc key.
             EXPECT_TRUE(c.discs.empty());
         }},
        {"absolute and relative discs in order",
         GAME_BLOCK + "discs = [\"/media/cd/one.cue\", \"two.chd\"]\n" + RECOMPILER_BLOCK,
         [](const GameConfig& c, const fs::path& r) {
             // An absolute entry is kept as it is and only the relative one is joined to the root.
             // The order of the list is preserved.
             EXPECT_EQ(c.discs, (std::vector<fs::path>{"/media/cd/one.cue", r / "two.chd"}));
         }},
    };
    for (const FieldCase& fc : cases) {
        SCOPED_TRACE(fc.what);
        fc.check(load(fc.text), root());
    }
}

TEST_F(GameConfigLoad, RelativePathsFollowTheProjectRootNotTheFileFolder)
{
    const fs::path nested = root() / "config" / "game.toml";
    // The file lies one folder below root(). If paths were joined to the file's own folder, the
    // disc would come out as config/game.cue under the root and the comparisons below would fail.
    config_test::write_file(nested, GAME_BLOCK + "discs = [\"game.cue\"]\n" + RECOMPILER_BLOCK);
    const GameConfig c = load_game_config(nested);
    EXPECT_EQ(c.project_root, root());
    EXPECT_EQ(c.discs, (std::vector<fs::path>{root() / "game.cue"}));
    EXPECT_EQ(c.seeds, root() / "seeds.toml");
}

// One combination of [game] keys and executable. When error is set, the four numbers are not
// compared and the table holds zeros for them.
struct LayoutCase {
    const char* what;
    std::string keys;  // layout keys in [game]
    bool write_exe;
    std::function<void(ExeImage&)> edit;
    uint32_t load_address, entry_pc, text_size, stack_base;
    std::string error;  // when not empty: the expected message
};

TEST_F(GameConfigLoad, ExecutableHeaderFillsMissingLayoutKeys)
{
    const std::string load_msg =
        "game.toml: missing 'load_address' in [game] and could not auto-detect from EXE header";
    const std::string text_msg = "game.toml: missing 'text_size' in [game] and could not auto-detect from EXE header";
    auto none = [](ExeImage&) {
    };
    // Each of the four values is resolved on its own: the key first, then the header of a valid
    // executable, then a default if there is one. entry_pc falls back to load_address and
    // stack_base to 0x801FFFF0, while load_address and text_size have no default and end in an
    // error. In the last case one changed letter in the magic makes the file count as no
    // executable at all.
    const LayoutCase cases[] = {
        {"all from the header, size rounded up to a page", "", true,
         [](ExeImage& e) {
             // The header size is rounded up to a multiple of 0x1000, so 0x1004 becomes 0x2000. A
             // text_size key is taken exactly, as the later case with "4" shows.
             e.text_size = 0x1004;
             e.initial_pc = 0x80010100;
             e.stack_base = 0x801FFF00;
         },
         0x80010000, 0x80010100, 0x2000, 0x801FFF00, ""},
        {"a page multiple stays", "", true, [](ExeImage& e) { e.text_size = 0x1000; }, 0x80010000, 0x80010000, 0x1000,
         0x801FFF00, ""},
        {"physical header addresses read as KSEG0", "", true,
         [](ExeImage& e) {
             // Physical 0x00010000 and KSEG0 0x80010000 name the same RAM. The loader reports the
             // KSEG0 form for both the load address and the entry point.
             e.text_addr = 0x00010000;
             e.initial_pc = 0x00010000;
         },
         0x80010000, 0x80010000, 0x1000, 0x801FFF00, ""},
        {"zero header stack base gives the default", "", true,
         [](ExeImage& e) {
             // A zero base means the header has no stack, so the default 0x801FFFF0 applies. The
             // offset of 0x100 is not added to it, otherwise the result would differ.
             e.stack_base = 0;
             e.stack_offset = 0x100;
         },
         0x80010000, 0x80010000, 0x1000, 0x801FFFF0, ""},
        {"keys win over the header", "load_address = \"80020000\"\ntext_size = \"4\"\n", true, none, 0x80020000,
         0x80010000, 4, 0x801FFF00, ""},
        {"only stack_base missing, no executable",
         "load_address = \"80010000\"\nentry_pc = \"80010008\"\ntext_size = \"1000\"\n", false, none, 0x80010000,
         0x80010008, 0x1000, 0x801FFFF0, ""},
        {"entry_pc falls back to load_address", "load_address = \"80030000\"\ntext_size = \"1000\"\n", false, none,
         0x80030000, 0x80030000, 0x1000, 0x801FFFF0, ""},
        {"no text_size and no executable", "load_address = \"80030000\"\n", false, none, 0, 0, 0, 0, text_msg},
        {"no load_address and no executable", "text_size = \"1000\"\n", false, none, 0, 0, 0, 0, load_msg},
        {"invalid executable gives no defaults", "text_size = \"1000\"\n", true,
         [](ExeImage& e) { e.magic = "PS-X EXF"; }, 0, 0, 0, 0, load_msg},
    };
    for (const LayoutCase& lc : cases) {
        SCOPED_TRACE(lc.what);
        ExeImage img;
        // The common size has to be set before edit runs, so that a case can still override it.
        img.text_size = 0x1000;
        lc.edit(img);
        std::error_code ec;
        // All cases share one root. An executable left by an earlier case would supply header
        // values to a case that expects none. The error code overload keeps the first pass, with
        // nothing to remove, from throwing.
        fs::remove(root() / "game.exe", ec);
        if (lc.write_exe) config_test::write_bytes(root() / "game.exe", img.bytes());
        const std::string text = "[game]\nname = \"N\"\nexe = \"game.exe\"\n" + lc.keys + RECOMPILER_BLOCK;
        // An error case ends here, because load() below would throw for the same text.
        if (!lc.error.empty()) {
            EXPECT_EQ(error_of(text), lc.error);
            continue;
        }
        const GameConfig c = load(text);
        EXPECT_EQ(c.load_address, lc.load_address);
        EXPECT_EQ(c.entry_pc, lc.entry_pc);
        EXPECT_EQ(c.text_size, lc.text_size);
        EXPECT_EQ(c.stack_base, lc.stack_base);
    }
}

TEST_F(GameConfigLoad, NetplaySection)
{
    const FieldCase cases[] = {
        {"expectations",
         "[netplay]\nrequire_cue = true\nrequired_tracks = 3\nrequired_leadout_lba = 0\n"
         "required_disc_fp = \"ABC\"\nrequired_disc_fps = [\"DEF\", \"gh\"]\n",
         [](const GameConfig& c, const fs::path&) {
             EXPECT_TRUE(c.netplay_expect.require_cue);
             EXPECT_EQ(c.netplay_expect.required_tracks, 3);
             EXPECT_TRUE(c.netplay_expect.check_leadout);  // also for 0
             EXPECT_EQ(c.netplay_expect.required_leadout_lba, 0u);
             // Fingerprints are folded to lower case, in the single key and in the list alike.
             EXPECT_EQ(c.netplay_expect.required_disc_fp, "abc");
             EXPECT_EQ(c.required_disc_fps, (std::vector<std::string>{"def", "gh"}));
         }},
        {"viewport in capitals",
         "[netplay]\nlocal_viewport = \"Vertical_Split\"\nlocal_viewport_aspect = \"ADAPTIVE\"\n",
         [](const GameConfig& c, const fs::path&) {
             // The words are matched without regard to case and stored in lower case, so later
             // comparisons need only one spelling.
             EXPECT_EQ(c.local_viewport, "vertical_split");
             EXPECT_EQ(c.local_viewport_aspect, "adaptive");
         }},
        {"empty texts are not set", "[netplay]\nlocal_viewport = \"\"\nlocal_viewport_aspect = \"\"\n",
         [](const GameConfig& c, const fs::path&) {
             // An empty aspect counts as absent as well. If it counted as set, it would be refused
             // as a bad word or for lacking a viewport, and this text would not load.
             EXPECT_EQ(c.local_viewport, "");
         }},
    };
    for (const FieldCase& fc : cases) {
        SCOPED_TRACE(fc.what);
        fc.check(load_with(fc.text), root());
    }
}

// A text that must be refused, with the whole message it has to produce.
struct ErrorCase {
    const char* what;
    std::string text;
    std::string message;
};

TEST_F(GameConfigLoad, RejectionsCarryTheirMessages)
{
    // The two layout keys hold valid hex, so no header is needed and the cases that add [netplay]
    // get as far as its checks.
    const std::string name_exe = "[game]\nname = \"N\"\nexe = \"e\"\nload_address = \"0\"\ntext_size = \"4\"\n";
    // Where a text has two faults, the message shows which check runs first: [runtime] stands at
    // the top of the file, yet its bad port is reported only once [recompiler] is present. The
    // viewport word is lowered before it is tested, so "Horizontal" is quoted as 'horizontal'. The
    // nine digits of "123456789" exceed 32 bits but fit a 64-bit unsigned long, where std::stoul
    // accepts them; the loader needs its own range check to refuse them.
    const ErrorCase cases[] = {
        {"no game block", RECOMPILER_BLOCK, "{ctx}: missing [game] (or [program]) block"},
        {"neither exe nor rom", "[game]\nname = \"N\"\n" + RECOMPILER_BLOCK,
         "{ctx}: [game] missing 'exe' or 'rom' field"},
        {"no recompiler block", GAME_BLOCK, "{ctx}: missing [recompiler] block"},
        {"no seeds", GAME_BLOCK + "[recompiler]\nout_dir = \"x\"\n", "{ctx}: [recompiler] missing 'seeds' field"},
        {"bad hex", "[game]\nname = \"N\"\nexe = \"e\"\nload_address = \"Z0\"\n" + RECOMPILER_BLOCK,
         "config field 'game.load_address': expected hex string, got 'Z0' (stoul)"},
        {"over-wide hex", GAME_BLOCK + "disc_crc = \"123456789\"\n" + RECOMPILER_BLOCK,
         "config field 'game.disc_crc': expected hex string, got '123456789' (stoul)"},
        {"bad viewport", name_exe + "[netplay]\nlocal_viewport = \"Horizontal\"\n" + RECOMPILER_BLOCK,
         "[netplay] local_viewport must be \"vertical_split\", got 'horizontal'"},
        {"aspect word checked before the viewport",
         name_exe + "[netplay]\nlocal_viewport_aspect = \"4:3\"\n" + RECOMPILER_BLOCK,
         "[netplay] local_viewport_aspect must be \"16:9\", \"21:9\", or \"adaptive\", got '4:3'"},
        {"aspect without viewport", name_exe + "[netplay]\nlocal_viewport_aspect = \"16:9\"\n" + RECOMPILER_BLOCK,
         "[netplay] local_viewport_aspect requires local_viewport"},
        {"runtime errors only after the earlier sections", "[runtime]\ndebug_port = 70000\n" + GAME_BLOCK,
         "{ctx}: missing [recompiler] block"},
        {"runtime error once all else is valid", "[runtime]\ndebug_port = 70000\n" + GAME_BLOCK + RECOMPILER_BLOCK,
         "[runtime] debug_port out of range (0..65535): 70000"},
        {"game.toml named in the layout message whatever the file",
         "[game]\nname = \"N\"\nexe = \"e\"\ntext_size = \"4\"\n" + RECOMPILER_BLOCK,
         "game.toml: missing 'load_address' in [game] and could not auto-detect from EXE header"},
    };
    for (const ErrorCase& ec : cases) EXPECT_EQ(error_of(ec.text), ec.message) << ec.what;
}

TEST_F(GameConfigLoad, LibraryErrorsPassThrough)
{
    // A hex value must be a TOML string.
    EXPECT_THROW(load("[game]\nname = \"N\"\nexe = \"e\"\nload_address = 0x80010000\n" + RECOMPILER_BLOCK),
                 toml::type_error);
    // Everything but the name is given, so the missing key is what throws. It surfaces as
    // std::out_of_range, not as one of the loader's own messages.
    EXPECT_THROW(load("[game]\nexe = \"e\"\nload_address = \"0\"\ntext_size = \"4\"\n" + RECOMPILER_BLOCK),
                 std::out_of_range);
    EXPECT_THROW(load("game = 5\n" + RECOMPILER_BLOCK), toml::type_error);
    // The bare key has to come before GAME_BLOCK. After a table header it would become a key of
    // that table, and the top-level recompiler value would simply be missing.
    EXPECT_THROW(load("recompiler = \"x\"\n" + GAME_BLOCK), toml::type_error);
    EXPECT_THROW(load(GAME_BLOCK + "players = \"two\"\n" + RECOMPILER_BLOCK), toml::type_error);
    EXPECT_THROW(load(GAME_BLOCK + "discs = \"one.cue\"\n" + RECOMPILER_BLOCK), toml::type_error);
}

TEST_F(GameConfigLoad, SyntaxErrorNamesTheFile)
{
    const std::string message = error_of(GAME_BLOCK + "name = \n");
    // Only the prefix is fixed, since the rest is the parser's own wording. The size check below
    // makes sure that some detail follows it.
    EXPECT_EQ(message.rfind("TOML syntax error in {ctx}: ", 0), 0u) << message;
    EXPECT_GT(message.size(), std::string("TOML syntax error in {ctx}: ").size());
}

TEST_F(GameConfigLoad, MissingFileIsReportedByItsAbsolutePath)
{
    fs::create_directories(root() / "sub");
    // The working folder belongs to the whole process, so it is saved here and put back before the
    // comparison; later tests would otherwise run inside a folder that is due to be removed.
    const fs::path saved = fs::current_path();
    fs::current_path(root() / "sub");
    std::string message;
    try {
        load_game_config("../absent.toml");
    } catch (const std::runtime_error& e) {
        message = e.what();
    }
    fs::current_path(saved);
    // The relative path is made absolute against the working folder but not normalized, so
    // "sub/../" remains in the message.
    EXPECT_EQ(message, "game config not found: " + (root() / "sub" / "../absent.toml").string());
}

TEST_F(GameConfigLoad, FolderInsteadOfFileIsRefused)
{
    // This creates a folder under the name of the config file, so the path exists but cannot be
    // read as a file.
    fs::create_directories(toml_path());
    try {
        load_game_config(toml_path());
        // Without this line the test would pass if the load did not throw at all.
        ADD_FAILURE() << "a folder loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "toml::parse: file open error -> " + context());
    }
}

TEST_F(GameConfigLoad, NestingDeepEnoughToExhaustTheParserIsRefused)
{
    // The brackets are balanced, so the text is valid TOML and only its depth is at fault. A
    // parser that recurses once per level could run out of stack on 20000 of them, which is why
    // the limit has to apply before parsing.
    const std::string deep = "x = " + std::string(20000, '[') + std::string(20000, ']') + "\n";
    EXPECT_EQ(error_of(deep + GAME_BLOCK + RECOMPILER_BLOCK),
              "TOML syntax error in {ctx}: arrays and inline tables nest deeper than 64 levels");
    // Brackets inside strings and comments do not nest.
    const std::string quoted = "x = \"" + std::string(100, '[') + "\"\ny = '" + std::string(100, '{') + "'\nz = '''\n" +
                               std::string(100, '[') + "'''\n# " + std::string(100, '[') + "\nw = [[[1]]]\n";
    // Each quoted or commented run is 100 brackets long, above the limit of 64, so a check that
    // merely counted brackets would refuse this text. The real nesting is the 3 levels of w. An
    // empty result means the load succeeded.
    EXPECT_EQ(error_of(quoted + GAME_BLOCK + RECOMPILER_BLOCK), "");
}

// Every TOML reader shares this check: the TOML library reads past its buffer while
// reporting a bad UTF-8 sequence in a string (found by fuzzing).
TEST_F(GameConfigLoad, InvalidUtf8IsRefusedBeforeParsing)
{
    // The field at is the zero-based offset of the first byte of the bad sequence, not of the byte
    // where the fault shows. In the overlong case the characters before it fill bytes 0 to 4, so
    // the lead byte 0xC0 is at 5.
    const struct {
        std::string text;
        size_t at;
    } cases[] = {
        {std::string("'\xE4\xE4'\xE4\x01", 6), 1},            // literal-string key, fuzz input
        {"'[i" + std::string(62, '\xD1') + "'\n", 3},           // lead bytes without continuation, fuzz input
        {"x = \"\xC0\xAF\"\n", 5},                          // overlong '/'
        {"x = \"\xED\xA0\x80\"\n", 5},                      // surrogate
        {"x = \"\xF4\x90\x80\x80\"\n", 5},                  // past U+10FFFF
        {"# note \xE3\x81\n", 7},                             // cut short, in a comment
        {"x = 'a\xE3'", 6},                                   // cut short at the end
    };
    // The case text has to come first in the file, or the expected offsets would shift by the
    // length of the blocks.
    for (const auto& c : cases)
        EXPECT_EQ(error_of(c.text + "\n" + GAME_BLOCK + RECOMPILER_BLOCK),
                  "TOML syntax error in {ctx}: not valid UTF-8 at byte " + std::to_string(c.at))
            << c.text;
    // Well-formed text of every sequence length still loads.
    EXPECT_EQ(error_of("x = \"\xC3\xA9 \xE3\x81\x82 \xF0\x9F\x8E\xAE\"\n# \xEF\xBF\xBD\n" + GAME_BLOCK +
                       RECOMPILER_BLOCK),
              "");
}

}  // namespace
