/*
 * Checks, in temporary folder trees, how find_project_root climbs to a marker, and how
 * derive_out_stem shortens a file name. The search begins in the folder that holds the given file,
 * stops at the closest marker and falls back to the starting folder when none is in reach.
 */
#include "config/config.h"
#include "config_test_support.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace CorvantisV4;
using config_test::TempDir;
using config_test::write_file;

namespace {

// Eight nested folders keep every examined ancestor inside the temporary folder.
fs::path deep_dir(const TempDir& tmp)
{
    return tmp.path() / "a" / "b" / "c" / "d" / "e" / "f" / "g" / "h";
}

TEST(FindProjectRoot, MarkerInOwnFolder)
{
    TempDir tmp;
    const fs::path dir = deep_dir(tmp);
    write_file(dir / ".gitignore", "");
    write_file(dir / "game.toml", "");
    EXPECT_EQ(find_project_root(dir / "game.toml"), dir);
}

TEST(FindProjectRoot, EachMarkerKindCountsUpToSevenAncestors)
{
    const char* markers[] = {".gitignore", ".git", "CMakeLists.txt"};
    for (const char* marker : markers) {
        for (bool as_folder : {false, true}) {
            TempDir tmp;
            const fs::path dir = deep_dir(tmp);
            fs::create_directories(dir);
            const fs::path seventh = tmp.path() / "a";  // seven levels above "h"
            // Each marker is made once as a file and once as a folder, because .git may be either
            // and existence alone must count.
            if (as_folder)
                fs::create_directories(seventh / marker);
            else
                write_file(seventh / marker, "");
            EXPECT_EQ(find_project_root(dir / "game.toml"), seventh) << marker;
        }
    }
}

TEST(FindProjectRoot, MarkerEightLevelsUpIsNotFound)
{
    TempDir tmp;
    const fs::path dir = deep_dir(tmp);
    fs::create_directories(dir);
    write_file(tmp.path() / ".gitignore", "");  // eight levels above "h"
    EXPECT_EQ(find_project_root(dir / "game.toml"), dir);
}

TEST(FindProjectRoot, NearestMarkerWinsAndRelativePathsAreMadeAbsolute)
{
    TempDir tmp;
    const fs::path dir = deep_dir(tmp);
    write_file(tmp.path() / "a" / "b" / "CMakeLists.txt", "");
    write_file(tmp.path() / "a" / "b" / "c" / "d" / ".git", "gitdir: elsewhere");
    // The current folder belongs to the whole process, so it is saved here and put back before the
    // result is checked.
    const fs::path saved = fs::current_path();
    fs::create_directories(dir);
    fs::current_path(dir);
    const fs::path root = find_project_root("game.toml");
    fs::current_path(saved);
    EXPECT_EQ(root, tmp.path() / "a" / "b" / "c" / "d");
}

TEST(DeriveOutStem, DropsBinOrExeInAnyCase)
{
    // Only one suffix goes: "a.bin.exe" gives "a.bin". The dot is needed, so "bin" stays whole,
    // while ".exe" leaves an empty stem.
    const std::pair<const char*, const char*> cases[] = {
        {"GAME.BIN", "GAME"}, {"game.Exe", "game"},           {"game.iso", "game.iso"}, {".exe", ""},
        {"bin", "bin"},       {"TQRX_418.26", "TQRX_418.26"}, {"a.bin.exe", "a.bin"},   {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(derive_out_stem(in), out) << in;
}

}  // namespace
