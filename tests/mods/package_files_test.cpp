/*
 * Tests which archive entry names are accepted and how a whole file is read into memory under a
 * size limit. The name check runs from a table of strings and verdicts. The read check takes files
 * in a temporary folder through several sizes with one shared buffer, so its steps rely on their
 * order.
 */
#include "mods/mods.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace CorvantisV4;
namespace fs = std::filesystem;

TEST(PackageFiles, SafeArchiveNames) {
    // a/../b passes because it still ends below its starting folder, while a/../../b climbs out.
    // Names ending on no file, such as a/ or a/.., fail too.
    const std::pair<std::string, bool> cases[] = {
        {"", false}, {std::string(513, 'a'), false}, {std::string(512, 'a'), true},
        {"/a", false}, {"\\a", false}, {"C:", false}, {"c:x", false}, {"1:x", true}, {"ab:c", true},
        {"a", true}, {".", false}, {"./", false}, {"./a", true}, {"a\\..\\..\\b", false},
        {"../a", false}, {"a/../../b", false}, {"a/..", false}, {"a/", false}, {"a\\", false},
        {"a/./b", true}, {"a//b", true}, {"a/../b", true}, {"a\\b", true}, {"..", false}, {"a/b/..", false},
    };
    for (const auto& [name, ok] : cases) EXPECT_EQ(safe_archive_name(name), ok) << name;
}

TEST(PackageFiles, BoundedReads) {
    const fs::path dir = fs::temp_directory_path() /
                         ("mods_files_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(dir);
    // Starts non-empty, so the empty file shows that a read replaces old contents.
    std::vector<unsigned char> bytes{1};
    std::string error;

    std::ofstream(dir / "empty").close();
    EXPECT_TRUE(read_file(dir / "empty", bytes, &error));
    EXPECT_TRUE(bytes.empty());

    std::ofstream(dir / "small", std::ios::binary) << "abc";
    ASSERT_TRUE(read_file(dir / "small", bytes, &error));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abc");

    // Sparse files: the limit itself is read, one byte more is refused unread.
    fs::resize_file(dir / "small", 268435456);
    ASSERT_TRUE(read_file(dir / "small", bytes, &error));
    EXPECT_EQ(bytes.size(), 268435456u);
    EXPECT_EQ(bytes[0], 'a');
    // clear keeps the capacity, so shrink_to_fit asks for the 256 MiB back.
    bytes.clear();
    bytes.shrink_to_fit();
    fs::resize_file(dir / "small", 268435457);
    EXPECT_FALSE(read_file(dir / "small", bytes, &error));
    EXPECT_EQ(error, "archive is too large");

    EXPECT_FALSE(read_file(dir / "absent", bytes, &error));
    EXPECT_EQ(error, "cannot open " + (dir / "absent").string());
    EXPECT_FALSE(read_file(dir / "absent", bytes, nullptr));
    fs::remove_all(dir);
}
