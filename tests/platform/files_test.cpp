/*
 * Checks that a file is replaced as a whole or not at all, and that the program can find its own
 * path. Each replacement test works in a temporary folder of its own and then looks at both the
 * content of the target and the listing of the folder. The listing matters because a temporary
 * file left behind would not show in the target itself.
 */
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Owns a uniquely named folder and deletes it with everything inside when the test leaves its
// scope, also after a failed ASSERT.
class TempDir {
public:
    TempDir()
    {
        // A writable array, because mkdtemp replaces the six X characters in place.
        char tmpl[] = "/tmp/corv_platform_XXXXXX";
        char* p = mkdtemp(tmpl);
        path_ = p ? p : "";
    }
    ~TempDir()
    {
        // The error_code form does not report failures by throwing, which a destructor must not
        // do. An empty path means that the folder was never made.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A missing file also reads as an empty string, so compare with text that is not empty.
std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Includes hidden names, so that a leftover temporary cannot escape. The order is whatever readdir
// gives, which is no matter while one name is expected.
std::vector<std::string> entries(const std::string& dir)
{
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (!d) return names;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
    return names;
}

TEST(AtomicReplace, WritesNewAndReplacesOldLeavingNoTemporary)
{
    TempDir dir;
    const std::string target = dir.path() + "/state.toml";
    std::string error;
    ASSERT_TRUE(platform::atomic_replace_bytes(target, "first", 5, &error)) << error;
    EXPECT_EQ(read_file(target), "first");
    // The callback reports through its return value whether writing worked; fputs returns a
    // negative number on failure.
    ASSERT_TRUE(platform::atomic_replace(target, [](FILE* f) { return std::fputs("second\n", f) >= 0; }, &error))
        << error;
    EXPECT_EQ(read_file(target), "second\n");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"state.toml"});
}

TEST(AtomicReplace, KeepsPermissionsOfTheOldFile)
{
    TempDir dir;
    const std::string target = dir.path() + "/report.json";
    ASSERT_TRUE(platform::atomic_replace_bytes(target, "a", 1));
    // 0640 differs from the 0644 a new file gets under the common umask 022, so the mode must come
    // from the old file.
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(platform::atomic_replace_bytes(target, "b", 1));
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(AtomicReplace, FailedWriterKeepsOldFileAndRemovesTemporary)
{
    TempDir dir;
    const std::string target = dir.path() + "/card1.mcd";
    ASSERT_TRUE(platform::atomic_replace_bytes(target, "old", 3));
    std::string error;
    bool ok = platform::atomic_replace(
        target,
        [](FILE* f) {
            // Some bytes do reach the temporary file, so this covers a writer that gives up
            // halfway, not one that never starts.
            std::fputs("partial", f);
            return false;
        },
        &error);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(target), std::string::npos) << error;
    EXPECT_EQ(read_file(target), "old");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"card1.mcd"});
}

TEST(AtomicReplace, FailuresAroundTheRenameAreReported)
{
    TempDir dir;
    // A target that is a folder: the rename fails, the folder stays as it was.
    const std::string folder = dir.path() + "/taken";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    std::string error;
    EXPECT_FALSE(platform::atomic_replace_bytes(folder, "x", 1, &error));
    EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
    struct stat st;
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The temporary must also be gone when the failure comes as late as the rename.
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"taken"});
    // A folder that does not exist: no temporary file can be made.
    EXPECT_FALSE(platform::atomic_replace_bytes(dir.path() + "/missing/file", "x", 1, &error));
    EXPECT_NE(error.find("temporary"), std::string::npos) << error;
}

TEST(AtomicReplace, RelativePathUsesTheWorkingFolder)
{
    TempDir dir;
    char old_cwd[4096];
    ASSERT_NE(getcwd(old_cwd, sizeof old_cwd), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    // The result is only checked after the old working folder is back. That folder is shared by
    // the whole process, and TempDir is about to delete this one.
    bool ok = platform::atomic_replace_bytes("plain.txt", "p", 1);
    ASSERT_EQ(chdir(old_cwd), 0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(read_file(dir.path() + "/plain.txt"), "p");
}

TEST(ProgramPath, NamesThisTestProgram)
{
    const std::string exe = platform::program_path();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe.substr(exe.find_last_of('/') + 1), "test_platform");
    // The folder comes without a trailing slash: "/a/b/test_platform" gives "/a/b".
    EXPECT_EQ(platform::program_dir(), exe.substr(0, exe.find_last_of('/')));
    EXPECT_EQ(access(exe.c_str(), X_OK), 0);
}

}  // namespace
