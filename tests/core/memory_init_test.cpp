/*
 * Loads BIOS images of several sizes through memory_init and checks which it accepts, then fills
 * the memory unit and checks what a later memory_init puts back to zero. Each load of the first
 * test runs in a death-test child, which compares the ROM with the fixture's byte pattern and
 * answers by exit status: 0 for a match, 1 for a refused file, 3 for wrong contents.
 */
#include "memory_fixture.h"

#include <cstdio>
#include <cstdlib>

namespace {

using MemoryInitTest = MemoryTest;

uint32_t pattern_sum(uint32_t bytes)
{
    uint32_t sum = 0;
    // Takes four bytes at a time as a little-endian word, so bytes must be a multiple of 4; the
    // sum wraps at 32 bits.
    for (uint32_t i = 0; i < bytes; i += 4)
        sum += bios_pattern(i) | bios_pattern(i + 1) << 8 | bios_pattern(i + 2) << 16 |
               uint32_t(bios_pattern(i + 3)) << 24;
    return sum;
}

// Loads the file in this (child) process and exits 0 when the ROM holds the first 512 KB
// of the pattern and the checksum is theirs. The child ran the test's body again up to here
// and wrote a file of its own, which is removed once read.
[[noreturn]] void load_and_check(const std::string& path)
{
    const bool loaded = memory_init(path.c_str());
    // Comes before the result is looked at, because both outcomes below leave through std::exit.
    std::remove(path.c_str());
    if (!loaded) std::exit(1);
    bool ok = memory_get_bios_checksum() == pattern_sum(512 * 1024) &&
              psx_read_byte(0xBFC7FFFF) == bios_pattern(0x7FFFF) &&
              psx_read_byte(0xBFC00000) == bios_pattern(0);
    std::exit(ok ? 0 : 3);
}

TEST_F(MemoryInitTest, BiosFileSizes)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* name;
        size_t size;
        int status;
        const char* message;
    } cases[] = {
        {"exact.bin", 524288, 0, ""},
        {"longer.bin", 524288 + 4096 + 3, 0, ""},
        {"short.bin", 524287, 1, "FATAL: BIOS file .*short.bin is 524287 bytes \\(expected 524288\\)"},
        {"empty.bin", 0, 1, "FATAL: BIOS file .*empty.bin is 0 bytes \\(expected 524288\\)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = write_bios_file(c.name, c.size);
        EXPECT_EXIT(load_and_check(path), testing::ExitedWithCode(c.status), c.message);
        std::remove(path.c_str());
    }
    std::string missing = testing::TempDir() + "corv_no_such_bios.bin";
    EXPECT_EXIT(load_and_check(missing), testing::ExitedWithCode(1),
                "FATAL: cannot open BIOS file: .*corv_no_such_bios.bin");
}

TEST_F(MemoryInitTest, ResetsTheUnitButTheCacheControlWord)
{
    psx_write_word(0x80001000, 1);
    psx_write_word(0x1F800010, 2);
    psx_write_word(0x1F801004, 3);
    psx_write_word(0x1F801060, 4);
    psx_write_word(0xFFFE0130, 5);
    i_stat = 0x7FF;
    psx_write_word(0x1F801074, 0x7F);
    dirty_ram_mark_executable_range(0x20000, 4);
    // Read after the marking above, so that the difference checked below is memory_init's alone.
    uint32_t gen = g_dirty_ram_code_gen;

    memory_init(bios_path().c_str());
    EXPECT_EQ(psx_read_word(0x80001000), 0u);
    EXPECT_EQ(psx_read_word(0x1F800010), 0u);
    EXPECT_EQ(psx_read_word(0x1F801004), 0u);
    EXPECT_EQ(psx_read_word(0x1F801060), 0u);
    EXPECT_EQ(psx_read_word(0xFFFE0130), 5u);
    EXPECT_EQ(i_stat, 0u);
    EXPECT_EQ(i_mask, 0u);
    EXPECT_EQ(dirty_ram_get_bitmap_word(0), 0u);
    EXPECT_EQ(g_dirty_ram_code_gen, gen + 1);
    EXPECT_EQ(memory_get_bios_checksum(), pattern_sum(512 * 1024));
    EXPECT_EQ(memory_get_ram_ptr(), g_psx_ram);

    // Words 0 and 12 must be cleared and word 16 must keep its ones, so the clear may not run past
    // byte 15.
    psx_write_word(0x80000000, 0xFFFFFFFF);
    psx_write_word(0x8000000C, 0xFFFFFFFF);
    psx_write_word(0x80000010, 0xFFFFFFFF);
    memory_clear_low_boot_scratch();
    EXPECT_EQ(ram_word(0), 0u);
    EXPECT_EQ(ram_word(12), 0u);
    EXPECT_EQ(ram_word(16), 0xFFFFFFFFu);
}

} // namespace
