// Shared fixture for the translation tests: a temporary game root with a
// translations folder, clean switches and a zeroed guest RAM.
#pragma once

#include "core/core.h"
#include "core/cpu_state.h"
#include "xlate/xlate.h"
#include "xlate/xlate_state.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace xlate_test {

namespace fs = std::filesystem;

constexpr uint32_t GUEST_RAM_BYTES = 2 * 1024 * 1024;

// The mask keeps the low 21 bits, so 0x80020001 becomes offset 0x20001 and a write past the end
// wraps to the start.
inline void put_ram(uint32_t addr, const std::vector<uint8_t>& bytes)
{
    uint8_t* ram = memory_get_ram_ptr();
    for (size_t i = 0; i < bytes.size(); ++i) ram[(addr + i) & 0x1FFFFF] = bytes[i];
}

inline std::vector<uint8_t> get_ram(uint32_t addr, size_t n)
{
    const uint8_t* ram = memory_get_ram_ptr();
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = ram[(addr + i) & 0x1FFFFF];
    return out;
}

class XlateTest : public ::testing::Test {
protected:
    fs::path root;

    void SetUp() override
    {
        // Environment variables last as long as the process, so switches set by an earlier test
        // are removed first.
        for (const char* v : {"PSX_LANG", "PSX_XLATE_CAPTURE", "PSX_XLATE_LE", "PSX_XLATE_ALLOW_NUL"}) unsetenv(v);
        xlate::reset_for_tests();
        std::memset(memory_get_ram_ptr(), 0, GUEST_RAM_BYTES);
        // The process id and test name keep concurrently running test processes out of each
        // other's folders.
        root = fs::temp_directory_path() / ("xlate_test_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "translations");
    }

    void TearDown() override
    {
        xlate::reset_for_tests();
        std::error_code ec;
        // The error_code overload reports a failed cleanup through ec instead of throwing.
        fs::remove_all(root, ec);
    }

    void write_file(const std::string& name, const std::string& text)
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // init reads it.
        std::ofstream(root / "translations" / name, std::ios::binary) << text;
    }

    // Loads the tables and returns what the load printed.
    std::string init(const char* lang = "en")
    {
        ::testing::internal::CaptureStderr();
        text_xlate_init(root.c_str(), lang);
        return ::testing::internal::GetCapturedStderr();
    }

    std::string dir() const { return (root / "translations").string(); }
};

// Follows the MIPS convention: arguments from register 4 up, stack pointer in 29, return address
// in 31. Four arguments fill the argument registers; the rest stay zero.
inline CPUState make_cpu(uint32_t sp, std::initializer_list<uint32_t> args)
{
    CPUState cpu{};
    int r = 4;
    for (uint32_t a : args) cpu.gpr[r++] = a;
    cpu.gpr[29] = sp;
    cpu.gpr[31] = 0x80012345;
    return cpu;
}

// The size must be positive. The buffer starts zeroed and the string is read up to its first NUL;
// a result that reaches the size fails the test.
inline std::string query(const char* q, int32_t size = 65536)
{
    std::vector<char> buf(static_cast<size_t>(size));
    const int32_t n = text_xlate_debug_json(q, buf.data(), size);
    EXPECT_LT(n, size);
    return std::string(buf.data());
}

}  // namespace xlate_test
