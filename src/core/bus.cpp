// The guest bus: the public accessors with the lockstep and data-shard hooks, KSEG2 and
// the isolated cache, and the decode of the physical address map.
#include "core/core.h"
#include "core/memory_internal.h"

#include "core/records.h"

// Counts public stores that reach write_plain, including those then dropped by KSEG2 or the
// isolated cache. Raw and replayed stores are not counted.
uint64_t g_guest_store_count = 0;
uint64_t g_kseg2_ignored_reads = 0;
uint64_t g_kseg2_ignored_writes = 0;

namespace {

using namespace psx_mem;

constexpr uint32_t GPU_DMA_WINDOW_LOW = 0xF00000;
constexpr uint32_t LOW_24_BITS = 0xFFFFFF;
constexpr uint32_t HOLE_END = 0x1F000000;
constexpr uint32_t MOD_MEMORY_BASE = 0x1F000000;
constexpr uint32_t EXPANSION1_END = 0x1F800000;
constexpr uint32_t SCRATCHPAD_BASE = 0x1F800000;
constexpr uint32_t SCRATCHPAD_END = SCRATCHPAD_BASE + SCRATCHPAD_BYTES;
constexpr uint32_t IO_BASE = 0x1F801000;
constexpr uint32_t IO_END = 0x1F804000;
constexpr uint32_t ROM_BASE = 0x1FC00000;
constexpr uint32_t ROM_END = ROM_BASE + BIOS_ROM_BYTES;
constexpr uint32_t EXPANSION1_READ = 0xFFFFFFFF;

enum LsMode { LS_OFF = 0, LS_RECORD = 1, LS_REPLAY = 2 };

// Set while a recorded access is being carried out, so public accesses made from inside it, for
// instance by a device, are not recorded as separate ones.
int s_ls_op_active = 0;

// Callers guarantee alignment; clearing the low bits only keeps a broken caller inside
// the buffers.
uint32_t align_down(uint32_t offset, unsigned width) { return offset & ~(width - 1); }

bool is_ram(uint32_t phys) { return (phys & RAM_SELECT_BITS) == 0; }

// The GPU-DMA window answers any address whose low 24 bits reach 0xF00000, for accesses
// wholly inside its allocated part.
uint8_t* gpu_dma_window(uint32_t phys, unsigned width)
{
    uint32_t low = phys & LOW_24_BITS;
    if (low < GPU_DMA_WINDOW_LOW)
        return nullptr;
    // For example, 0x01F00010 has the low bits 0xF00010 and so offset 0x10; a word there needs at
    // least 0x14 bytes in use.
    uint32_t offset = low - GPU_DMA_WINDOW_LOW;
    if (uint64_t(offset) + width > mod_gpu_dma_memory_used)
        return nullptr;
    return mod_gpu_dma_memory + offset;
}

uint8_t* mod_memory_window(uint32_t phys, unsigned width)
{
    // The callers pass only addresses from MOD_MEMORY_BASE up to EXPANSION1_END, so the
    // subtraction cannot wrap.
    uint32_t offset = phys - MOD_MEMORY_BASE;
    if (uint64_t(offset) + width > mod_memory_used)
        return nullptr;
    return mod_memory + offset;
}

uint32_t read_ram(uint32_t phys, unsigned width)
{
    uint32_t offset = align_down(phys & RAM_MASK, width);
    uint32_t v = load_le(ram + offset, width);
    // Only word reads are reported to the watch, with the aligned RAM offset and the value already
    // loaded.
    if (width == 4 && g_ram_read_watch_active)
        g_diagnostics_hooks.ram_read_watch(offset, v);
    return v;
}

// Everything but RAM, in the order of the address map.
uint32_t read_beyond_ram(uint32_t phys, unsigned width)
{
    // Must precede the hole test, because window addresses such as 0x01F00000 lie below HOLE_END
    // and would otherwise read 0.
    if (const uint8_t* p = gpu_dma_window(phys, width))
        return load_le(p, width);
    if (phys < HOLE_END)
        return 0;
    if (phys < EXPANSION1_END) {
        const uint8_t* p = mod_memory_window(phys, width);
        // Where no mod memory answers, all 32 bits come back set, whatever the width.
        return p ? load_le(p, width) : EXPANSION1_READ;
    }
    if (phys < SCRATCHPAD_END)
        return load_le(scratchpad + align_down(phys - SCRATCHPAD_BASE, width), width);
    if (phys < IO_BASE)
        return 0;
    if (phys < IO_END)
        return io_read(phys, width);
    if (phys >= ROM_BASE && phys < ROM_END)
        return load_le(bios_rom + align_down(phys - ROM_BASE, width), width);
    return 0;
}

// Masking first makes addresses that differ only in their segment bits reach the same place.
// Neither the cache-control word nor KSEG2 gets special treatment here.
uint32_t read_raw(uint32_t address, unsigned width)
{
    uint32_t phys = address & PHYS_MASK;
    if (is_ram(phys))
        return read_ram(phys, width);
    return read_beyond_ram(phys, width);
}

void write_beyond_ram(uint32_t phys, uint32_t value, unsigned width)
{
    if (uint8_t* p = gpu_dma_window(phys, width)) {
        store_le(p, value, width);
        return;
    }
    if (phys < HOLE_END)
        return;
    if (phys < EXPANSION1_END) {
        if (uint8_t* p = mod_memory_window(phys, width))
            store_le(p, value, width);
        return;
    }
    if (phys < SCRATCHPAD_END) {
        uint8_t* p = scratchpad + align_down(phys - SCRATCHPAD_BASE, width);
        // Has to run before the store, since it is given the old contents along with the new
        // value.
        debug_server_trace_write_check(phys, load_le(p, width), value, width);
        store_le(p, value, width);
        return;
    }
    if (phys >= IO_BASE && phys < IO_END)
        io_write(phys, value, width);
    // The ROM, the scratchpad's tail and the rest drop writes silently.
}

void write_raw(uint32_t address, uint32_t value, unsigned width)
{
    uint32_t phys = address & PHYS_MASK;
    // Trims the value to the access width, so a byte store of 0x1234 passes on 0x34. Words are
    // left out because shifting a 32-bit value by 32 is undefined.
    if (width < 4)
        value &= (1u << (8 * width)) - 1;
    if (is_ram(phys)) {
        ram_store(align_down(phys & RAM_MASK, width), value, width);
        return;
    }
    write_beyond_ram(phys, value, width);
}

// Public read without hooks: the cache-control word, the rest of KSEG2, then the map.
uint32_t read_plain(uint32_t address, unsigned width)
{
    // Tested first because the cache-control word itself lies in KSEG2. Narrower reads of it fall
    // through and count as ignored.
    if (width == 4 && address == CACHE_CTRL_ADDRESS)
        return cache_ctrl;
    if (address >= KSEG2_START) {
        ++g_kseg2_ignored_reads;
        return 0;
    }
    return read_raw(address, width);
}

bool nested_exception() { return psx_get_in_exception() != 0; }

uint32_t read_hooked(uint32_t address, unsigned width)
{
    // In replay the hook alone supplies the value; the bus is not read, so device reads have no
    // side effects here.
    if (g_ls_mode == LS_REPLAY)
        return ls_read_hook(address, int(width), 0);
    // Only the program's own reads are noted: those made by DMA or inside an exception are left
    // out.
    if (g_ds_recording && g_dma_exec_depth == 0 && !nested_exception())
        ds_note_read(address, int(width));
    if (g_ls_mode == LS_RECORD && !s_ls_op_active && !g_ls_suppress_record &&
        g_dma_exec_depth <= 0) {
        s_ls_op_active = 1;
        // The real read comes first because the hook needs its value, and the hook's result is
        // what the caller gets. Inside an exception the bus value is returned unrecorded.
        uint32_t v = read_plain(address, width);
        s_ls_op_active = 0;
        if (!nested_exception())
            v = ls_read_hook(address, int(width), v);
        return v;
    }
    return read_plain(address, width);
}

inline uint32_t read_public(uint32_t address, unsigned width)
{
    // Joining both modes into one test keeps the ordinary read down to a single, rarely taken
    // branch.
    if (__builtin_expect((g_ls_mode | g_ds_recording) != 0, 0))
        return read_hooked(address, width);
    return read_plain(address, width);
}

// Until a status register has been attached through sr_ptr, the cache counts as not isolated.
bool cache_isolated() { return sr_ptr && (*sr_ptr & SR_ISOLATE_CACHE); }

// Public store without hooks.
void write_plain(uint32_t address, uint32_t value, unsigned width)
{
    ++g_guest_store_count;
    if (width == 4 && address == CACHE_CTRL_ADDRESS) {
        cache_ctrl = value; // also while the cache is isolated
        return;
    }
    // Words test KSEG2 before the isolated cache, halves and bytes after it.
    bool kseg2 = address >= KSEG2_START;
    // The order shows only in the counter: with the cache isolated, a word store to KSEG2 is
    // counted as ignored, while a half or byte store is dropped uncounted.
    if (width == 4 && kseg2) {
        ++g_kseg2_ignored_writes;
        return;
    }
    if (cache_isolated())
        return;
    if (kseg2) {
        ++g_kseg2_ignored_writes;
        return;
    }
    write_raw(address, value, width);
}

void write_hooked(uint32_t address, uint32_t value, unsigned width)
{
    // Comes before the mode checks, so it is called for replayed stores too and ahead of any
    // effect of the store.
    if (g_overlay_flush_pending_cycles)
        g_overlay_flush_pending_cycles(address, value);
    // A replayed store goes to the hook only and changes neither memory nor devices.
    if (g_ls_mode == LS_REPLAY) {
        ls_write_hook(address, int(width), value);
        return;
    }
    // DMA stores are noted without their address, ordinary ones with address and width, and those
    // inside an exception not at all.
    if (g_ds_recording) {
        if (g_dma_exec_depth > 0)
            ds_note_dma_write();
        else if (!nested_exception())
            ds_note_write(address, int(width));
    }
    if (g_ls_mode == LS_RECORD && !s_ls_op_active && !g_ls_suppress_record &&
        g_dma_exec_depth < 1) {
        // Unlike a read, a store is reported before it is carried out, as its value is already
        // known.
        if (!nested_exception())
            ls_write_hook(address, int(width), value);
        s_ls_op_active = 1;
        write_plain(address, value, width);
        s_ls_op_active = 0;
        return;
    }
    write_plain(address, value, width);
}

inline void write_public(uint32_t address, uint32_t value, unsigned width)
{
    // The flush hook is part of the test because it must run even when both recording modes are
    // off.
    if (__builtin_expect(g_overlay_flush_pending_cycles != nullptr ||
                             (g_ls_mode | g_ds_recording) != 0,
                         0)) {
        write_hooked(address, value, width);
        return;
    }
    write_plain(address, value, width);
}

} // namespace

uint32_t psx_read_word(uint32_t address) { return read_public(address, 4); }
uint32_t psx_read_half(uint32_t address) { return read_public(address, 2); }
uint32_t psx_read_byte(uint32_t address) { return read_public(address, 1); }
void psx_write_word(uint32_t address, uint32_t value) { write_public(address, value, 4); }
void psx_write_half(uint32_t address, uint32_t value) { write_public(address, value, 2); }
void psx_write_byte(uint32_t address, uint32_t value) { write_public(address, value, 1); }

// These take the same hooked path as the psx_read accessors.
uint32_t psx_guest_read_word(uint32_t address) { return read_public(address, 4); }
uint32_t psx_guest_read_half(uint32_t address) { return read_public(address, 2); }
uint32_t psx_guest_read_byte(uint32_t address) { return read_public(address, 1); }

// The raw accessors bypass the hooks, the store counter, the KSEG2 checks and cache isolation, and
// go straight to the physical map.
uint32_t psx_read_word_raw(uint32_t address) { return read_raw(address, 4); }
uint32_t psx_read_half_raw(uint32_t address) { return read_raw(address, 2); }
uint32_t psx_read_byte_raw(uint32_t address) { return read_raw(address, 1); }
void psx_write_word_raw(uint32_t address, uint32_t value) { write_raw(address, value, 4); }
void psx_write_half_raw(uint32_t address, uint32_t value) { write_raw(address, value, 2); }
void psx_write_byte_raw(uint32_t address, uint32_t value) { write_raw(address, value, 1); }
