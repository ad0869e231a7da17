/*
 * Gives each application test its own temporary folder with the engine in headless mode, and
 * builds disc images for the tests that need one. Derived fixtures call the base SetUp first,
 * because their paths hang off root, and the base TearDown last, because it deletes the folder.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/app.h"

namespace fs = std::filesystem;

// A fresh folder per test that stands in for the executable folder and holds
// fixtures; the working folder is restored afterwards.
class AppFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string templ = (fs::temp_directory_path() / "corv_app_XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, so templ must be a mutable string
        // and is read only afterwards.
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        root = templ;
        old_cwd = fs::current_path();
        g_headless = 1;
    }
    void TearDown() override
    {
        corv_app::set_exe_dir_for_tests({});
        // The test may have moved into root, so the process leaves it before the tree is deleted.
        fs::current_path(old_cwd);
        std::error_code ec;
        fs::remove_all(root, ec);
        g_headless = 0;
    }
    static void write_file(const fs::path& path, const std::string& bytes)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    fs::path root;
    fs::path old_cwd;
};

#include <map>
#include <sys/wait.h>
#include <vector>

// Builds an ISO9660 image of the given files with xorriso; true on success.
inline bool make_iso(const fs::path& tree_dir, const std::map<std::string, std::string>& files,
                     const fs::path& out)
{
    fs::create_directories(tree_dir);
    for (const auto& [name, bytes] : files)
        std::ofstream(tree_dir / name, std::ios::binary) << bytes;
    std::vector<std::string> args = {"xorriso", "-as", "mkisofs", "-quiet", "-V", "TESTDISC",
                                     "-o", out.string(), tree_dir.string()};
    // These pointers refer to the strings in args, which must stay unchanged until execvp.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv.data());
        // _exit ends the child without running the exit handlers it inherited from the test
        // process.
        _exit(127);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
