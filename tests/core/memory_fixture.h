// Common set-up for the memory tests: a synthetic BIOS file, a fresh boot of the memory
// unit, no hooks, no text image, no active BIOS backend and the real devices.
#pragma once

#include "runtime_fixture.h"

#include "core/bus_devices.h"
#include "core/memory_internal.h"
#include "diagnostics/diagnostics.h"
#include "platform/platform.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

// The byte at offset i of the synthetic BIOS image.
inline uint8_t bios_pattern(uint32_t i) { return uint8_t(i * 7 + (i >> 8) + 1); }

// Writes a file of n pattern bytes and returns its path.
inline std::string write_bios_file(const char* name, size_t n)
{
    std::string path = testing::TempDir() + "corv_" + std::to_string(getpid()) + "_" + name;
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = bios_pattern(uint32_t(i));
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        if (n > 0)
            std::fwrite(bytes.data(), 1, n, f);
        std::fclose(f);
    }
    return path;
}

class MemoryTest : public RuntimeTest {
protected:
    static constexpr const char* MEMORY_SWITCHES[] = {
        "PSX_FORCE_INTERP", "PSX_SHELLWIN_INTERP", "PSX_KERNEL_BLESS", "PSX_QUEL_CARD_EVCB_PROTECT",
    };
    static constexpr uint32_t ROM_BYTES = 512 * 1024;

    // The image file lives as long as the test process; a forked death-test child that exits
    // normally leaves it to its parent.
    struct BiosFile {
        std::string path = write_bios_file("bios.bin", ROM_BYTES);
        pid_t owner = getpid();
        ~BiosFile()
        {
            if (getpid() == owner) std::remove(path.c_str());
        }
    };

    static std::string& bios_path()
    {
        static BiosFile file;
        return file.path;
    }

    uint32_t sr = 0;

    void SetUp() override
    {
        RuntimeTest::SetUp();
        for (const char* name : MEMORY_SWITCHES)
            unsetenv(name);
        platform::env_reset_for_tests();
        g_bus_devices = &BUS_DEVICES;
        psx_bios_image = {};
        psx_bios_kernel_bodies = nullptr;
        psx_bios_kernel_body_count = 0;
        g_text_image_lo = 0x10000;
        g_overlay_region_floor = 0x98000;
        g_debug_last_store_pc = 0;
        g_debug_current_func_addr = 0;
        debug_cpu_ptr = nullptr;
        memory_set_sr_ptr(nullptr);
        fntrace_set_game_range(0, 0);
        psx_mem::psx_mod_windows_reset_for_tests();
        psx_mem::psx_text_image_reset_for_tests();
        memory_init(bios_path().c_str());
    }

    void TearDown() override
    {
        g_bus_devices = &BUS_DEVICES;
        memory_set_sr_ptr(nullptr);
        debug_cpu_ptr = nullptr;
        psx_bios_kernel_bodies = nullptr;
        psx_bios_kernel_body_count = 0;
        psx_mem::psx_text_image_reset_for_tests();
        for (const char* name : MEMORY_SWITCHES)
            unsetenv(name);
        platform::env_reset_for_tests();
        RuntimeTest::TearDown();
    }

    static uint32_t ram_word(uint32_t offset)
    {
        uint32_t v;
        std::memcpy(&v, g_psx_ram + offset, 4);
        return v;
    }

    void use_sr() { memory_set_sr_ptr(&sr); }
};
