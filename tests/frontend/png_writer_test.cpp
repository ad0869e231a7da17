// The screenshot PNG writer: decodable output, stored-block layout, failed writes.
#include "frontend/frontend.h"
#include "platform/platform.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path temp_dir()
{
    fs::path dir = fs::temp_directory_path() / ("corv_png_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

std::vector<uint8_t> read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> pattern(int w, int h)
{
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<uint8_t>(i * 7 + i / 3);
    return px;
}

TEST(PngWriter, DecodesWithAStandardReader)
{
    const fs::path dir = temp_dir();
    for (auto [w, h] : {std::pair{1, 1}, std::pair{37, 5}, std::pair{200, 170}}) {
        const fs::path path = dir / "shot.png";
        const std::vector<uint8_t> px = pattern(w, h);
        ASSERT_EQ(png_write_rgb_file(path.c_str(), px.data(), w, h), 1);
        const std::vector<uint8_t> bytes = read_file(path);
        int dw = 0, dh = 0, n = 0;
        stbi_uc* decoded = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &dw, &dh, &n, 3);
        ASSERT_NE(decoded, nullptr) << w << "x" << h << ": " << stbi_failure_reason();
        EXPECT_EQ(dw, w);
        EXPECT_EQ(dh, h);
        EXPECT_TRUE(std::equal(px.begin(), px.end(), decoded));
        stbi_image_free(decoded);
    }
    fs::remove_all(dir);
}

// 100,000 bytes of filtered rows need two stored blocks: the first of 65,535 bytes, then the last.
TEST(PngWriter, LargeImageSplitsIntoStoredBlocks)
{
    const int w = 333, h = 100;  // (1 + 999) x 100 = 100,000 bytes
    const fs::path dir = temp_dir();
    const fs::path path = dir / "big.png";
    const std::vector<uint8_t> px = pattern(w, h);
    ASSERT_EQ(png_write_rgb_file(path.c_str(), px.data(), w, h), 1);
    const std::vector<uint8_t> b = read_file(path);
    // Signature 8, IHDR 25, IDAT length and type 8, zlib header 2: the first block header.
    const size_t first = 8 + 25 + 8;
    ASSERT_GT(b.size(), first + 7);
    EXPECT_EQ(b[first], 0x78);
    EXPECT_EQ(b[first + 1], 0x01);
    EXPECT_EQ(b[first + 2], 0);  // not the last block
    EXPECT_EQ(b[first + 3] | b[first + 4] << 8, 65535);
    const size_t second = first + 2 + 5 + 65535;
    EXPECT_EQ(b[second], 1);
    EXPECT_EQ(b[second + 1] | b[second + 2] << 8, 100000 - 65535);
    EXPECT_EQ((b[second + 3] | b[second + 4] << 8), 0xFFFF & ~(100000 - 65535));
    fs::remove_all(dir);
}

TEST(PngWriter, RejectsBadArguments)
{
    const std::vector<uint8_t> px = pattern(2, 2);
    EXPECT_EQ(png_write_rgb(nullptr, px.data(), 2, 2), 0);
    EXPECT_EQ(png_write_rgb_file("", px.data(), 2, 2), 0);
    const fs::path dir = temp_dir();
    const fs::path path = dir / "zero.png";
    EXPECT_EQ(png_write_rgb_file(path.c_str(), px.data(), 0, 2), 0);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(png_write_rgb_file((dir / "missing" / "x.png").c_str(), px.data(), 2, 2), 0);
    fs::remove_all(dir);
}

// Writes under a 4 KiB file-size limit; exits 0 when the write failed and left no file. The
// child ran the test's body again up to here and made a folder of its own, removed at the end.
[[noreturn]] void write_past_size_limit(const std::string& path)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::vector<uint8_t> px = pattern(100, 100);
    const int ok = png_write_rgb_file(path.c_str(), px.data(), 100, 100);
    const bool passed = ok == 0 && !fs::exists(path);
    std::error_code ec;
    fs::remove_all(fs::path(path).parent_path(), ec);
    std::_Exit(passed ? 0 : 1);
}

// A write cut short by the file-size limit reports failure and leaves no partial file.
TEST(PngWriterDeathTest, FailedWriteLeavesNoFile)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path dir = temp_dir();
    const std::string path = (dir / "cut.png").string();
    EXPECT_EXIT(write_past_size_limit(path), ::testing::ExitedWithCode(0), "write failed");
    fs::remove_all(dir);
}

}  // namespace
