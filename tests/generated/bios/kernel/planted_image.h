// The synthetic BIOS image of tools/make_bios_image.py, for the tests that run the kernel code it
// plants as instructions.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace planted_image {

constexpr uint32_t ROM_BASE = 0xBFC00000, KERNEL_TO_ROM = 0xBFC1DFD4;

// The image's bytes; empty when the tool failed.
inline std::vector<uint8_t> build()
{
    namespace fs = std::filesystem;
    const fs::path out = fs::temp_directory_path() / ("corv_planted_image_" + std::to_string(getpid()) + ".bin");
    platform::ProcessSpec spec;
    spec.argv = {"python3", (fs::path(CORV_TEST_SOURCE_DIR) / "tools" / "make_bios_image.py").string(), "--out",
                 out.string()};
    platform::Process proc;
    std::string log;
    if (!platform::process_start(spec, proc, &log))
        return {};
    platform::process_read_output(proc, log);
    platform::process_wait(proc, -1);
    platform::process_close(proc);
    std::ifstream in(out, std::ios::binary);
    std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::error_code ec;
    fs::remove(out, ec);
    return image;
}

inline uint32_t word(const std::vector<uint8_t>& image, uint32_t rom_address)
{
    const uint32_t o = rom_address - ROM_BASE;
    return image[o] | image[o + 1] << 8 | image[o + 2] << 16 | uint32_t(image[o + 3]) << 24;
}

// The word of the kernel image's RAM copy at a kernel RAM address.
inline uint32_t kernel_word(const std::vector<uint8_t>& image, uint32_t ram_address)
{
    return word(image, ram_address + KERNEL_TO_ROM);
}

} // namespace planted_image
