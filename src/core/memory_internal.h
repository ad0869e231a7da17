// Internal: the guest memory's backing stores, address-map constants and the pieces of the
// store path shared by the bus, the code-validity records and the kernel-copy verification.
#pragma once

#include <cstdint>
#include <cstring>
#include "core/dirty_rule_inputs.h"
#include "core/guest.h"
#include "core/store_inline.h"

namespace psx_mem {

constexpr uint32_t RAM_BYTES = 2 * 1024 * 1024;
constexpr uint32_t RAM_MASK = RAM_BYTES - 1;
constexpr uint32_t SCRATCHPAD_BYTES = 1024;
constexpr uint32_t BIOS_ROM_BYTES = 512 * 1024;
constexpr uint32_t MOD_WINDOW_BYTES = 1024 * 1024;

// Top three address bits select the segment; everything below KSEG2 drops them.
using psx::PHYS_MASK;
constexpr uint32_t KSEG2_START = 0xC0000000;
constexpr uint32_t CACHE_CTRL_ADDRESS = 0xFFFE0130;
// Physical address bits 23-28: all clear for RAM and its three mirrors.
constexpr uint32_t RAM_SELECT_BITS = 0x1F800000;

constexpr uint32_t PAGE_SHIFT = 12;
constexpr uint32_t PAGE_COUNT = RAM_BYTES >> PAGE_SHIFT;
constexpr uint32_t PAGE_BITMAP_WORDS = PAGE_COUNT / 32;
// The BIOS kernel lives in the first 64 KB of RAM.
constexpr uint32_t KERNEL_AREA_LAST = 0xFFFF;
// The RAM word whose stores fill the watched-word ring.
constexpr uint32_t WATCHED_WORD = 0x79D44;

// SR bit 16: stores go to the isolated data cache, not to memory.
constexpr uint32_t SR_ISOLATE_CACHE = 1u << 16;

extern uint8_t ram[RAM_BYTES];
extern uint8_t scratchpad[SCRATCHPAD_BYTES];
extern uint8_t bios_rom[BIOS_ROM_BYTES];
extern uint8_t mod_memory[MOD_WINDOW_BYTES];
extern uint32_t mod_memory_used;
extern uint8_t mod_gpu_dma_memory[MOD_WINDOW_BYTES];
extern uint32_t mod_gpu_dma_memory_used;
extern uint32_t mem_ctrl[16];
extern uint32_t ram_size_reg;
extern uint32_t cache_ctrl;
extern uint32_t* sr_ptr;

// Widths are 1, 2 or 4; each gets a fixed-size copy rather than a library call.
inline uint32_t load_le(const uint8_t* p, unsigned width)
{
    if (width == 4) {
        uint32_t v;
        std::memcpy(&v, p, 4); // the host is little-endian like the guest
        return v;
    }
    if (width == 2) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    return *p;
}

inline void store_le(uint8_t* p, uint32_t v, unsigned width)
{
    if (width == 4) {
        std::memcpy(p, &v, 4);
    } else if (width == 2) {
        const uint16_t h = uint16_t(v);
        std::memcpy(p, &h, 2);
    } else {
        *p = uint8_t(v);
    }
}

inline bool page_bit(const uint32_t* bitmap, uint32_t page)
{
    return (bitmap[page >> 5] >> (page & 31)) & 1u;
}

// ---- decoded_blocks.cpp (the interpreter's decoded RAM code) ----

} // namespace psx_mem

// Pages holding decoded blocks: a store there may hit decoded code.
extern uint32_t g_interp_block_pages[psx_mem::PAGE_BITMAP_WORDS];
// A store to the RAM word at offset (on a page with blocks).
void interp_blocks_note_store(uint32_t offset);
// Drops the blocks decoded from RAM bytes [offset, offset + length).
void interp_blocks_invalidate_range(uint32_t offset, uint32_t length);
// Drops every block (RAM replaced or reset).
void interp_blocks_flush();

namespace psx_mem {

// ---- ram_store.cpp ----

// The store path of every RAM write (guards, marks, traces, then the bytes); r is the RAM
// offset, width 1, 2 or 4.
void ram_store(uint32_t r, uint32_t value, unsigned width);
// A word store at RAM offset r (aligned) changes nothing but its four bytes: no guard, watch,
// trace, code-validity mark, decoded block or overlay watch meets it.
bool ram_store_plain(uint32_t r);
// Stores of a run of values to the aligned word r leave what stores of the last two leave.
bool ram_store_repeatable(uint32_t r);

// ---- store_full_path.cpp (which pages an inline store may write in place; the marking of a
// page is store_path_mark_page in store_inline.h) ----

// A record of the page, of the pages first..last, or of any page was dropped or changed.
void store_path_refresh_page(uint32_t page);
void store_path_refresh_pages(uint32_t first, uint32_t last);
void store_path_refresh_all();

// ---- io_routing.cpp ----

// An I/O register access at a physical address in 0x1F801000-0x1F803FFF.
uint32_t io_read(uint32_t phys, unsigned width);
void io_write(uint32_t phys, uint32_t value, unsigned width);
// Test rigs only: sees every I/O register read, with the value it gave. Null when unused.
extern void (*g_io_read_observer)(uint32_t phys, uint32_t value, unsigned width);
// Test rigs only: answers a read in place of the device when it returns true. Null when unused.
extern bool (*g_io_read_seam)(uint32_t phys, unsigned width, uint32_t* value);

// ---- interrupt_registers.cpp ----

// I_STAT acknowledge: a 0 bit inside the lane mask clears that line.
void interrupt_write_stat_ack(uint32_t lane_value, uint32_t lane_mask);

// ---- code_validity.cpp ----

extern uint32_t dirty_ram_bitmap[PAGE_BITMAP_WORDS];
extern uint32_t text_modified_bitmap[PAGE_BITMAP_WORDS];
extern uint32_t overlay_watch_bitmap[PAGE_BITMAP_WORDS];
extern uint32_t overlay_page_gen[PAGE_COUNT];
extern uint8_t* text_ref_image;
extern uint32_t text_ref_lo;
extern uint32_t text_ref_hi;
// The dirty rule's read-once switches force_interp_switch and shellwin_interp_switch:
// dirty_rule_inputs.h.

// ---- row_verdicts.cpp ----

// Pages that some kept range-check pass of a game row reads.
extern uint32_t row_verdict_pages[PAGE_BITMAP_WORDS];
// Drops the passes that read the page, the pages of [a, a + n), or all.
void row_verdicts_drop_page(uint32_t page);
void row_verdicts_drop_range(uint32_t a, uint32_t n);
void row_verdicts_drop_all();

// A store path event on a page: drops its passes when any are kept.
inline void row_verdicts_note_page(uint32_t page)
{
    if (page_bit(row_verdict_pages, page))
        row_verdicts_drop_page(page);
}

// ---- kernel_bless.cpp ----

// Above 0 while verification is on and some body holds a verdict.
extern int kbless_drop_armed;
void kbless_drop_at(uint32_t r);
// Drops every verdict when [a, a + n) meets the kernel window.
void kbless_note_range_overlap(uint32_t a, uint32_t n);
// Every row unchecked, without counting.
void kbless_forget_all();
// memory_init's reset: switch unread, window 0, rows 0; counters kept.
void kbless_reset_for_boot();

// ---- tests only ----

// The mod windows only grow in a run; tests start them empty.
void psx_mod_windows_reset_for_tests();
// Forgets the registered text image.
void psx_text_image_reset_for_tests();

} // namespace psx_mem
