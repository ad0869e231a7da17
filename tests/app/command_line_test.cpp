/*
 * Feeds argument lists to the command-line parser and checks the resulting launch options, netplay
 * settings, headless switch and warnings. Each test builds a Parsed and passes it to parse(),
 * which supplies the program name, sets the defaults and captures stderr. Options come back as
 * plain C strings, so the fixture keeps the argument text alive while they are checked.
 */
#include <cstdlib>
#include <vector>

#include "app_test_support.h"

namespace {

struct Parsed {
    corv_app::LaunchOptions options;
    PsxNetConfig netplay{};
    std::vector<std::string> owned;
    std::string err;
};

class CommandLineTest : public AppFolderTest {
protected:
    void parse(std::vector<std::string> args, Parsed& out)
    {
        args.insert(args.begin(), "corvantis");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        // Moving the vector hands over its buffer, so the strings keep their addresses and the
        // argv pointers stay valid. The next parse() replaces storage, so results that point into
        // argv must be checked before parsing again.
        storage = std::move(args);
        psx_netplay_config_defaults(&out.netplay);
        // With this capacity, up to argc strings can be appended without a reallocation that would
        // move them and break pointers to their text.
        out.owned.reserve(argv.size());
        // The base fixture turns headless mode on; it is cleared here so that a test sees only
        // what the parser sets.
        g_headless = 0;
        ::testing::internal::CaptureStderr();
        corv_app::parse_command_line(static_cast<int>(argv.size()), argv.data(), out.options,
                                     out.netplay, out.owned);
        out.err = ::testing::internal::GetCapturedStderr();
    }
    std::vector<std::string> storage;
};

TEST_F(CommandLineTest, NoArgumentsGivesDefaults)
{
    // A value inherited from the shell would switch headless mode on without any argument.
    unsetenv("PSX_HEADLESS");
    Parsed p;
    parse({}, p);
    EXPECT_STREQ(p.options.bios_argument, "bios/SCPH1001.BIN");
    EXPECT_FALSE(p.options.bios_chosen);
    EXPECT_EQ(p.options.game_path, nullptr);
    EXPECT_EQ(p.options.renderer, -1);
    EXPECT_EQ(g_headless, 0);
    EXPECT_EQ(p.netplay.enabled, 0);
}

// An empty string means the option is expected to be unset, and renderer -1 means that no valid
// renderer was named.
struct OptionCase {
    std::vector<std::string> args;
    std::string bios;
    std::string game;
    std::string disc;
    std::string memcard;
    int renderer;
    std::string title;
    int headless;
    int netplay;
};

TEST_F(CommandLineTest, OptionsAsTable)
{
    unsetenv("PSX_HEADLESS");
    // Some rows show what an option consumes. An unknown renderer name is still taken as the
    // value, so x.bin after metal becomes the BIOS. The debug port number is consumed too, or 4370
    // would end up as the BIOS argument.
    const std::vector<OptionCase> cases = {
        {{"--bios", "a.bin"}, "a.bin", "", "", "", -1, "", 0, 0},
        {{"first.bin", "second.bin"}, "first.bin", "", "", "", -1, "", 0, 0},
        {{"--game", "g.toml", "--disc", "d.cue"}, "bios/SCPH1001.BIN", "g.toml", "d.cue", "", -1, "", 0, 0},
        {{"--memcard-dir", "cards"}, "bios/SCPH1001.BIN", "", "", "cards", -1, "", 0, 0},
        {{"--renderer", "software"}, "bios/SCPH1001.BIN", "", "", "", 0, "", 0, 0},
        {{"--renderer", "opengl"}, "bios/SCPH1001.BIN", "", "", "", 1, "", 0, 0},
        {{"--renderer", "vulkan"}, "bios/SCPH1001.BIN", "", "", "", 2, "", 0, 0},
        {{"--renderer", "metal", "x.bin"}, "x.bin", "", "", "", -1, "", 0, 0},
        {{"--renderer"}, "bios/SCPH1001.BIN", "", "", "", -1, "", 0, 0},
        {{"--window-title", "My Game"}, "bios/SCPH1001.BIN", "", "", "", -1, "My Game", 0, 0},
        {{"--debug-port", "4370", "--launcher", "--no-launcher", "--unknown"},
         "bios/SCPH1001.BIN", "", "", "", -1, "", 0, 0},
        {{"--headless"}, "bios/SCPH1001.BIN", "", "", "", -1, "", 1, 0},
        {{"--netplay"}, "bios/SCPH1001.BIN", "", "", "", -1, "", 0, 1},
        {{"--bios"}, "bios/SCPH1001.BIN", "", "", "", -1, "", 0, 0},
    };
    for (const OptionCase& c : cases) {
        Parsed p;
        parse(c.args, p);
        SCOPED_TRACE(c.args.empty() ? std::string() : c.args[0]);
        EXPECT_STREQ(p.options.bios_argument, c.bios.c_str());
        // No row passes the default path explicitly, so any other path means that the user chose
        // it.
        EXPECT_EQ(p.options.bios_chosen, c.bios != "bios/SCPH1001.BIN");
        // Null pointers are turned into empty strings first, since comparing a std::string with a
        // null pointer is not allowed.
        EXPECT_EQ(p.options.game_path ? p.options.game_path : "", c.game);
        EXPECT_EQ(p.options.disc_path ? p.options.disc_path : "", c.disc);
        EXPECT_EQ(p.options.memcard_dir ? p.options.memcard_dir : "", c.memcard);
        EXPECT_EQ(p.options.renderer, c.renderer);
        EXPECT_EQ(p.options.window_title ? p.options.window_title : "", c.title);
        EXPECT_EQ(g_headless, c.headless);
        EXPECT_EQ(p.netplay.enabled, c.netplay);
    }
}

TEST_F(CommandLineTest, SecondPositionalIsReported)
{
    Parsed p;
    parse({"one.bin", "two.bin"}, p);
    EXPECT_EQ(p.err, "corvantis: ignoring unexpected positional argument after BIOS selection: two.bin\n");
    Parsed q;
    // The named option already fills the BIOS choice, so the first positional after it counts as
    // surplus.
    parse({"--bios", "a.bin", "b.bin"}, q);
    EXPECT_STREQ(q.options.bios_argument, "a.bin");
    EXPECT_NE(q.err.find("b.bin"), std::string::npos);
}

TEST_F(CommandLineTest, UnknownOptionIsNamedAndSkipped)
{
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--headles", "a.bin"}, "corvantis: ignoring unknown option: --headles\n"},
        {{"-x"}, "corvantis: ignoring unknown option: -x\n"},
        {{"--bios"}, "corvantis: ignoring unknown option: --bios\n"},  // a value option without its value
        {{"--headless", "a.bin"}, ""},
    };
    // The whole of stderr is compared, so an extra warning fails as well as a missing one.
    for (const auto& [args, err] : cases) {
        SCOPED_TRACE(args[0]);
        Parsed p;
        parse(args, p);
        EXPECT_EQ(p.err, err);
    }
    // The misspelt option must not swallow the word after it, which still becomes the BIOS.
    Parsed p;
    parse({"--headles", "a.bin"}, p);
    EXPECT_STREQ(p.options.bios_argument, "a.bin");
}

TEST_F(CommandLineTest, NetplayValues)
{
    Parsed p;
    const std::string long_addr(80, 'a');
    // The session id is above 2147483647, so it survives only if read as unsigned. The 80-letter
    // address is cut to 63 characters.
    parse({"--net-slot", "1", "--net-input-player", "2", "--net-delay", "5", "--net-session-id",
           "4000000000", "--net-bind", long_addr, "--net-peer", "10.0.0.2:7777"},
          p);
    // The --netplay switch was not given; the --net- options alone turn netplay on.
    EXPECT_EQ(p.netplay.enabled, 1);
    EXPECT_EQ(p.netplay.slot, 1);
    EXPECT_EQ(p.netplay.input_player, 2);
    EXPECT_EQ(p.netplay.delay, 5);
    EXPECT_EQ(p.netplay.session_id, 4000000000u);
    EXPECT_EQ(std::string(p.netplay.bind), std::string(63, 'a'));
    EXPECT_STREQ(p.netplay.peer, "10.0.0.2:7777");
    Parsed q;
    // Text that is not a number leaves the slot at 0.
    parse({"--net-slot", "abc"}, q);
    EXPECT_EQ(q.netplay.slot, 0);
}

TEST_F(CommandLineTest, PathsWithSpacesAreJoined)
{
    fs::current_path(root);
    write_file(root / "my  bios file.bin", "x");
    Parsed p;
    // The words are joined with single spaces, and the empty one between them yields the double
    // space of the file name. Joining must stop at the existing file, so that --headless is still
    // read as an option.
    parse({"--bios", "my", "", "bios", "file.bin", "--headless"}, p);
    EXPECT_STREQ(p.options.bios_argument, "my  bios file.bin");
    EXPECT_EQ(p.err, "");
    EXPECT_EQ(g_headless, 1);

    // No file called "no such" exists, so the words are not joined and the disc keeps just the
    // first.
    Parsed q;
    parse({"--disc", "no", "such"}, q);
    EXPECT_STREQ(q.options.disc_path, "no");
    EXPECT_STREQ(q.options.bios_argument, "such");  // parsed again as a positional
}

TEST_F(CommandLineTest, HeadlessFromEnvironment)
{
    // Both 0 and an empty value leave headless mode off, so it is not enough for the variable to
    // exist.
    const std::vector<std::pair<const char*, int>> cases = {{"1", 1}, {"yes", 1}, {"0", 0}, {"", 0}};
    for (const auto& [value, expected] : cases) {
        setenv("PSX_HEADLESS", value, 1);
        Parsed p;
        parse({}, p);
        EXPECT_EQ(g_headless, expected) << value;
    }
    unsetenv("PSX_HEADLESS");
}

}  // namespace
