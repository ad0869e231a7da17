// Fixtures for the configuration tests: temporary folders outside the
// repository, files written into them, and synthetic PS-X EXE images.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace config_test {

// A fresh folder under the system's temporary directory, removed on exit.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "corv_config_XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void write_file(const std::filesystem::path& path, const std::string& content)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
}

inline void write_bytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Builds a PS-X EXE file image: header words at their offsets, then the image.
struct ExeImage {
    std::string magic = "PS-X EXE";
    uint32_t initial_pc = 0x80010000;
    uint32_t initial_gp = 0;
    uint32_t text_addr = 0x80010000;
    uint32_t text_size = 0x800;
    uint32_t bss_addr = 0;
    uint32_t bss_size = 0;
    uint32_t stack_base = 0x801FFF00;
    uint32_t stack_offset = 0;
    // Image length; by default text_size.
    int64_t payload_size = -1;
    uint8_t fill = 0x11;

    std::vector<uint8_t> bytes() const
    {
        const size_t payload = payload_size < 0 ? text_size : static_cast<size_t>(payload_size);
        std::vector<uint8_t> out(0x800 + payload, 0);
        std::memcpy(out.data(), magic.data(), std::min<size_t>(magic.size(), 8));
        put(out, 0x10, initial_pc);
        put(out, 0x14, initial_gp);
        put(out, 0x18, text_addr);
        put(out, 0x1C, text_size);
        put(out, 0x28, bss_addr);
        put(out, 0x2C, bss_size);
        put(out, 0x30, stack_base);
        put(out, 0x34, stack_offset);
        std::fill(out.begin() + 0x800, out.end(), fill);
        return out;
    }

    static void put(std::vector<uint8_t>& out, size_t offset, uint32_t word)
    {
        for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<uint8_t>(word >> (8 * i));
    }
};

}  // namespace config_test
