// Test cache trees: fixture libraries under grammar names with generated .ranges manifests.
#pragma once

#include "core/core.h"
#include "overlays/overlay_manifest.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace overlay_test {

namespace fs = std::filesystem;

constexpr uint32_t TREE_HASH = 0x1234abcd;
constexpr const char* TREE_GAME = "GAME";

// Puts addiu, jr ra, nop at phys in guest RAM; the code every fixture function translates.
inline void place_code(uint32_t phys)
{
    const uint32_t code[3] = {0x24420001, 0x03E00008, 0};
    memcpy(memory_get_ram_ptr() + phys, code, sizeof code);
}

// The manifest lines of one function over [phys, phys + len), its CRC taken over fixture RAM.
inline std::string function_lines(uint32_t phys, uint32_t len = 12)
{
    place_code(phys);
    uint32_t start = 0x80000000u | phys;
    char text[96];
    snprintf(text, sizeof text, "F %08X %08X\nR %08X %X\n", start, ranges_crc(memory_get_ram_ptr(), &start, &len, 1),
             start, len);
    return text;
}

struct CacheTree {
    fs::path base;
    fs::path root;
    CacheTree()
    {
        base = fs::temp_directory_path() / ("corv_cache_" + std::to_string(getpid()));
        root = base / "cache";
        fs::create_directories(root);
    }
    ~CacheTree()
    {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    fs::path tier(const char* name) const { return overlay_tier_dir(root.string(), TREE_GAME, name, TREE_HASH); }

    // Copies a fixture library to dir/name and writes its manifest.
    std::string install(const fs::path& dir, const char* fixture, const char* name, const std::string& manifest) const
    {
        fs::create_directories(dir);
        fs::path lib = dir / name;
        fs::copy_file(fs::path(OVERLAY_FIXTURE_DIR) / (std::string("overlays_fixture_") + fixture + ".so"), lib,
                      fs::copy_options::overwrite_existing);
        std::ofstream(overlay_sidecar_path(lib.string(), ".ranges")) << manifest;
        return lib.string();
    }
};

}  // namespace overlay_test
