/*
 * Runs upsert_game_toml_controller_bool on small TOML files in a temporary folder and compares the
 * result byte for byte with an expected text. The fixture supplies one path, file(), in a folder
 * that goes away with the test object. A test writes a starting text if it needs one, calls the
 * function and reads the file back with read_all, so the return value and the content on disk are
 * both checked. Refused calls and a failed write must leave the old content in place.
 */
#include "config/config.h"
#include "config_test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace CorvantisV4;

namespace {

std::string read_all(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ControllerUpsert : public ::testing::Test {
protected:
    fs::path file() const { return dir_.path() / "game.toml"; }
    config_test::TempDir dir_;
};

struct UpsertCase {
    const char* name;
    const char* before;
    const char* after;
};

TEST_F(ControllerUpsert, RewritesOnlyTheKeyLine)
{
    // The expected texts pin the layout rules. A new key goes after the section's last line that
    // is not blank, comments included, and before the blank lines that follow. A section that has
    // to be added comes last, after one blank line, so the empty file gains a leading newline.
    // Rewriting a line drops its indent and its trailing comment, and CR LF becomes LF.
    const UpsertCase cases[] = {
        {"no section, no final newline", "[game]\nname = \"x\"",
         "[game]\nname = \"x\"\n\n[controller]\nlock_mode = true\n"},
        {"empty file", "", "\n[controller]\nlock_mode = true\n"},
        {"indented key with comment", "[controller]\n    lock_mode = false # old\n",
         "[controller]\nlock_mode = true\n"},
        {"aligned equals sign", "[controller]\nlock_mode\t  = false\n", "[controller]\nlock_mode = true\n"},
        {"commented key, blank lines before next section",
         "[controller]\n# lock_mode = false\np1 = 1\n\n\n[video]\nx = 1\n",
         "[controller]\n# lock_mode = false\np1 = 1\nlock_mode = true\n\n\n[video]\nx = 1\n"},
        {"trailing comment is the last content", "[controller]\np1 = 1\n  # note\n\n",
         "[controller]\np1 = 1\n  # note\nlock_mode = true\n\n"},
        {"empty section", "[controller]\n\n[video]\n", "[controller]\nlock_mode = true\n\n[video]\n"},
        {"CR LF line ends", "[controller]\r\nlock_mode = false\r\n[video]\r\n",
         "[controller]\nlock_mode = true\n[video]\n"},
        {"no final newline kept", "[controller]\nlock_mode = false", "[controller]\nlock_mode = true"},
        {"header with comment", "  [controller] # pads\nx = 1\n", "  [controller] # pads\nx = 1\nlock_mode = true\n"},
        {"longer key left alone", "[controller]\nlock_mode_x = false\n",
         "[controller]\nlock_mode_x = false\nlock_mode = true\n"},
        {"same key in another section", "[controller]\n[video]\nlock_mode = false\n",
         "[controller]\nlock_mode = true\n[video]\nlock_mode = false\n"},
        {"spaced and double-bracket headers", "[ controller ]\n[[controller]]\n",
         "[ controller ]\n[[controller]]\n\n[controller]\nlock_mode = true\n"},
    };
    for (const UpsertCase& c : cases) {
        // The path is shared by the cases, so this write must replace what the previous case left
        // there.
        config_test::write_file(file(), c.before);
        EXPECT_TRUE(upsert_game_toml_controller_bool(file(), "lock_mode", true)) << c.name;
        EXPECT_EQ(read_all(file()), c.after) << c.name;
    }
}

TEST_F(ControllerUpsert, WritesFalseAndCreatesAMissingFile)
{
    EXPECT_TRUE(upsert_game_toml_controller_bool(file(), "lock_device", false));
    EXPECT_EQ(read_all(file()), "\n[controller]\nlock_device = false\n");
    // The second call finds the section made by the first and must change its line, not add
    // another.
    EXPECT_TRUE(upsert_game_toml_controller_bool(file(), "lock_device", true));
    EXPECT_EQ(read_all(file()), "\n[controller]\nlock_device = true\n");
}

TEST_F(ControllerUpsert, RefusalsLeaveTheFileAlone)
{
    const std::string text = "[controller]\nlock_mode = false\n";
    config_test::write_file(file(), text);
    EXPECT_FALSE(upsert_game_toml_controller_bool(file(), nullptr, true));
    EXPECT_FALSE(upsert_game_toml_controller_bool(file(), "", true));
    EXPECT_EQ(read_all(file()), text);
    // Something that cannot be read is not replaced by a stub.
    fs::create_directories(dir_.path() / "folder.toml");
    EXPECT_FALSE(upsert_game_toml_controller_bool(dir_.path() / "folder.toml", "lock_mode", true));
    EXPECT_TRUE(fs::is_directory(dir_.path() / "folder.toml"));
}

TEST_F(ControllerUpsert, FailedWriteKeepsTheOldFile)
{
    // This makes 13 + 201 + 18 = 232 bytes, well past the 64 bytes the child below may write.
    const std::string text = "[controller]\n" + std::string(200, '#') + "\nlock_mode = false\n";
    config_test::write_file(file(), text);
    const fs::path target = file();
    // The limit and the ignored signal apply only to a child process. Without SIG_IGN, SIGXFSZ
    // would end the child at the limit; with it the write fails, the function can return false,
    // and that becomes exit code 0.
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = 64;
            setrlimit(RLIMIT_FSIZE, &limit);
            _exit(upsert_game_toml_controller_bool(target, "lock_mode", true) ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(read_all(file()), text);
}

}  // namespace
