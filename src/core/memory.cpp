// The guest memory's backing stores, the boot reset with the BIOS load, and the unit's
// small accessors.
#include "core/core.h"
#include "core/memory_internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace psx_mem {

alignas(64) uint8_t ram[RAM_BYTES];
alignas(64) uint8_t scratchpad[SCRATCHPAD_BYTES];
alignas(64) uint8_t bios_rom[BIOS_ROM_BYTES];
alignas(64) uint8_t mod_memory[MOD_WINDOW_BYTES];
uint32_t mod_memory_used = 0;
alignas(64) uint8_t mod_gpu_dma_memory[MOD_WINDOW_BYTES];
uint32_t mod_gpu_dma_memory_used = 0;
uint32_t mem_ctrl[16];
uint32_t ram_size_reg = 0;
uint32_t cache_ctrl = 0;
uint32_t* sr_ptr = nullptr;

} // namespace psx_mem

using namespace psx_mem;

// Lets code outside this namespace read RAM directly, as the load path does.
uint8_t* g_psx_ram = ram;

namespace {

uint32_t s_bios_checksum = 0;

// Adds little-endian words modulo 2^32; one to three trailing bytes would be ignored.
uint32_t word_sum(const uint8_t* data, uint32_t bytes)
{
    uint32_t sum = 0;
    for (uint32_t i = 0; i + 4 <= bytes; i += 4)
        sum += load_le(data + i, 4);
    return sum;
}

} // namespace

bool memory_init_image(const uint8_t* rom, size_t size)
{
    // Checked before anything is cleared, so a refused image leaves memory as it was. Bytes beyond
    // the ROM size are ignored.
    if (!rom || size < BIOS_ROM_BYTES)
        return false;
    std::memset(ram, 0, sizeof ram);
    std::memset(scratchpad, 0, sizeof scratchpad);
    std::memset(mem_ctrl, 0, sizeof mem_ctrl);
    ram_size_reg = 0;
    i_stat = 0;
    i_mask = 0;
    // Records kept about the old RAM contents must go along with the RAM itself.
    dirty_ram_reset_for_boot();
    kbless_reset_for_boot();
    std::memcpy(bios_rom, rom, BIOS_ROM_BYTES);
    // Summed from the stored copy, so it covers exactly the bytes the guest sees.
    s_bios_checksum = word_sum(bios_rom, BIOS_ROM_BYTES);
    return true;
}

// Reads at most the ROM's size; a longer file is accepted, a short one refused.
bool memory_init(const char* path)
{
    // A null path must not reach the %s in the messages.
    const char* shown = path ? path : "(null)";
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) {
        std::fprintf(stderr, "FATAL: cannot open BIOS file: %s\n", shown);
        return false;
    }
    std::vector<uint8_t> rom(BIOS_ROM_BYTES);
    const size_t got = std::fread(rom.data(), 1, rom.size(), f);
    std::fclose(f);
    if (got < BIOS_ROM_BYTES) {
        std::fprintf(stderr, "FATAL: BIOS file %s is %zu bytes (expected %d)\n", shown, got, int(BIOS_ROM_BYTES));
        return false;
    }
    return memory_init_image(rom.data(), rom.size());
}

void memory_clear_low_boot_scratch() { std::memset(ram, 0, 16); }

// Keeps a pointer, not a copy, so the register must outlive its use here. The store path gets the
// same pointer, and both have to change together.
void memory_set_sr_ptr(uint32_t* sr)
{
    sr_ptr = sr;
    psx_store_set_sr(sr);
}

// Reads as 0 until a register has been attached.
uint32_t memory_get_sr() { return sr_ptr ? *sr_ptr : 0; }

uint8_t* memory_get_ram_ptr() { return ram; }

uint8_t* memory_get_scratchpad_ptr() { return scratchpad; }

uint32_t memory_get_bios_checksum() { return s_bios_checksum; }
