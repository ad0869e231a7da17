#include "core/core.h"

// Stand-in for the cycle clock's counter.
uint64_t psx_cycle_count = 0;
// Stand-in for the cycle clock's current-cycle read.
uint64_t psx_get_cycle_count() { return psx_cycle_count; }
// Stand-in for the interrupt controller's line raise.
void psx_irq_raise(uint32_t, uint32_t) {}

namespace {

constexpr uint32_t STANDIN_RAM_BYTES = 2 * 1024 * 1024;
constexpr uint32_t STANDIN_RAM_WINDOW = 0x800000; // RAM and its three mirrors
uint8_t s_standin_ram[STANDIN_RAM_BYTES];

uint8_t* standin_ram_word(uint32_t address)
{
    uint32_t phys = address & 0x1FFFFFFFu;
    if (phys >= STANDIN_RAM_WINDOW)
        return nullptr;
    return s_standin_ram + (phys & (STANDIN_RAM_BYTES - 4));
}

} // namespace

// Stand-in for the interrupt controller's I_STAT.
uint32_t i_stat = 0;
// Stand-in for the dispatcher's current-routine global.
uint32_t g_debug_current_func_addr = 0;
// Stand-in for the current-store PC.
uint32_t g_debug_last_store_pc = 0;
// Stand-in for the bus's open-bus read counter.
uint64_t g_io_openbus_reads = 0;
// Stand-in for the bus's open-bus write counter.
uint64_t g_io_openbus_writes = 0;

// Stand-in for the bus word read (RAM and its mirrors only, others read 0).
uint32_t psx_read_word(uint32_t address)
{
    const uint8_t* p = standin_ram_word(address);
    return p ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24 : 0;
}
// Stand-in for the bus word write (RAM and its mirrors only, others ignored).
void psx_write_word(uint32_t address, uint32_t value)
{
    uint8_t* p = standin_ram_word(address);
    if (!p)
        return;
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(value >> (8 * i));
}
// Stand-in for the RAM pointer.
uint8_t* memory_get_ram_ptr() { return s_standin_ram; }
// Stand-in for the code-validity marking.
void dirty_ram_mark_executable_range(uint32_t, uint32_t) {}
// Stand-in for the mods' GPU-DMA window (no window is in use).
uint32_t psx_mod_gpu_dma_resolve_address(uint32_t address) { return address & 0x1FFFFCu; }
