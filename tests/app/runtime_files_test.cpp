#include "app_test_support.h"

namespace {

using corv_app::find_upward;
using corv_app::read_cached_path;
using corv_app::resolve_existing_runtime_path;
using corv_app::write_cached_path;

class RuntimeFilesTest : public AppFolderTest {};

TEST_F(RuntimeFilesTest, LookupFromAnotherWorkingFolder)
{
    const fs::path exe_dir = root / "a" / "b" / "bin";
    fs::create_directories(exe_dir);
    fs::create_directories(root / "elsewhere");
    corv_app::set_exe_dir_for_tests(exe_dir);
    fs::current_path(root / "elsewhere");

    write_file(root / "a" / "game.toml", "x");
    EXPECT_EQ(resolve_existing_runtime_path("game.toml", nullptr), root / "a" / "game.toml");
    write_file(exe_dir / "game.toml", "x");
    EXPECT_EQ(resolve_existing_runtime_path("game.toml", nullptr), exe_dir / "game.toml");
    write_file(root / "elsewhere" / "game.toml", "x");
    EXPECT_EQ(resolve_existing_runtime_path("game.toml", nullptr), root / "elsewhere" / "game.toml");

    // An absolute path that does not exist is not looked for elsewhere.
    EXPECT_TRUE(resolve_existing_runtime_path((root / "zz" / "game.toml").c_str(), nullptr).empty());
    EXPECT_TRUE(resolve_existing_runtime_path("", nullptr).empty());
    EXPECT_TRUE(resolve_existing_runtime_path(nullptr, nullptr).empty());
}

TEST_F(RuntimeFilesTest, FindUpwardReturnsTheContainingFolder)
{
    write_file(root / "bios" / "x.bin", "x");
    write_file(root / "d1" / "d2" / "f.txt", "x");
    EXPECT_EQ(find_upward(root / "d1" / "d2" / "f.txt", "bios/x.bin"), root);
    EXPECT_EQ(find_upward(root / "d1", "bios/x.bin"), root);
    EXPECT_TRUE(find_upward(root, "no/such/file.corv").empty());
}

TEST_F(RuntimeFilesTest, RememberedPaths)
{
    corv_app::set_exe_dir_for_tests(root);
    EXPECT_TRUE(read_cached_path(nullptr, "bios.cfg").empty());
    write_file(root / "bios.cfg", "/x/my bios.bin \r\n");
    EXPECT_EQ(read_cached_path(nullptr, "bios.cfg"), fs::path("/x/my bios.bin "));
    write_file(root / "disc.cfg", "\n/x/later.cue\n");
    EXPECT_TRUE(read_cached_path(nullptr, "disc.cfg").empty());

    write_cached_path(nullptr, "disc.cfg", "/games/disc one.bin");
    EXPECT_EQ(read_cached_path(nullptr, "disc.cfg"), fs::path("/games/disc one.bin"));
    std::ifstream in(root / "disc.cfg");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "/games/disc one.bin\n");
}

TEST_F(RuntimeFilesTest, HeadlessPickerNamesTheOption)
{
    g_headless = 1;
    fs::path out = "unchanged";
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(corv_app::pick_runtime_file("Pick", "", out, "--disc"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "corvantis: headless — cannot prompt for 'Pick'.\n"
                   "  Supply it on the command line:  --disc <path>   (or set it in game.toml).\n");
    EXPECT_EQ(out, fs::path("unchanged"));
    g_headless = 0;
    EXPECT_FALSE(corv_app::pick_runtime_file("Pick", "", out, "--bios"));
    EXPECT_EQ(out, fs::path("unchanged"));
}

}  // namespace
