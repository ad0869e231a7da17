// The inline store of generated code and the interpreter: a store to RAM that nothing but its
// bytes and the store count would see is made in place; every other store goes through the
// context's write accessor as before. Included by routine_kit.h and the interpreter.
#pragma once

#include "core/cpu_state.h"

#include <array>
#include <cstdint>
#include <cstring>

void psx_write_word(uint32_t address, uint32_t value);
void psx_write_half(uint32_t address, uint32_t value);
void psx_write_byte(uint32_t address, uint32_t value);
extern uint64_t g_guest_store_count;

namespace psx_mem {
extern uint8_t ram[2 * 1024 * 1024];
}

namespace psx_store {

constexpr uint32_t PAGE_SHIFT = 12;
constexpr uint32_t PAGE_COUNT = 512;
constexpr uint32_t RAM_MASK = 0x1FFFFF;
// Address bits that are all clear for RAM reached through KUSEG's low half, KSEG0 or KSEG1: bits
// 23-28 select RAM and its mirrors, bit 30 is set in KSEG2 (and in KUSEG's upper half, which
// keeps the accessor).
constexpr uint32_t NOT_DIRECT_BITS = 0x5F800000;
// SR bit 16: stores go to the isolated data cache.
constexpr uint32_t SR_ISOLATE_CACHE = 1u << 16;
// The kernel store the card event guard may drop.
constexpr uint32_t CARD_GUARD_STORE_PC = 0xBFC117E4;

} // namespace psx_store

// Per RAM page, non-zero while a store there takes the accessor: a store hook or write watch is
// on, the page holds the kernel's area or the watched word, text a store may mark modified (or
// whose kept range-check passes a store would drop), code the interpreter has run or decoded, or
// an overlay's code. Kept by the setters of those records (ram_store.cpp).
extern std::array<uint8_t, psx_store::PAGE_COUNT> g_store_full_path;
// The same from the records alone; the table above is all ones while a hook or watch is on.
extern std::array<uint8_t, psx_store::PAGE_COUNT> g_store_page_records;
// The SR word the bus tests for the isolated cache; a zero word while the bus has none.
extern const uint32_t* g_store_sr;

namespace psx_mem {
// A record a store consults now covers the page: its stores take the accessor.
inline void store_path_mark_page(uint32_t page)
{
    page &= psx_store::PAGE_COUNT - 1;
    g_store_page_records[page] = 1;
    g_store_full_path[page] = 1;
}
} // namespace psx_mem

// Debug builds: ends the run when a store made in place would have left more than its bytes
// and the count through the accessor.
void psx_store_direct_verify(uint32_t address, uint32_t width);

// True when a store at address may be made in place: the context's accessor `fn` is the bus's
// `bus`, and the address is RAM whose page the accessor would only store to.
__attribute__((always_inline)) inline bool psx_store_direct(uint32_t address, PsxWriteFn fn, PsxWriteFn bus)
{
    using namespace psx_store;
    const uint32_t blocked = (address & NOT_DIRECT_BITS) | g_store_full_path[(address >> PAGE_SHIFT) & (PAGE_COUNT - 1)] |
                             (*g_store_sr & SR_ISOLATE_CACHE);
    return __builtin_expect(blocked == 0 && fn == bus, 1);
}

template <uint32_t Width>
__attribute__((always_inline)) inline void psx_store_in_place(uint32_t address, uint32_t value)
{
#ifndef NDEBUG
    psx_store_direct_verify(address, Width);
#endif
    ++g_guest_store_count;
    uint8_t* p = psx_mem::ram + (address & psx_store::RAM_MASK & ~(Width - 1));
    if constexpr (Width == 4) {
        std::memcpy(p, &value, 4);
    } else if constexpr (Width == 2) {
        const uint16_t h = uint16_t(value);
        std::memcpy(p, &h, 2);
    } else {
        *p = uint8_t(value);
    }
}

// The accessor's store; Keep: of a routine, whose block record the accessor leaves as it was
// (kept around the call only, so that the store in place leaves nothing to restore).
template <bool Keep>
__attribute__((always_inline)) inline void psx_store_accessor(PsxWriteFn fn, uint32_t address, uint32_t value)
{
    if constexpr (Keep)
        PSX_KEEPING_BLOCK(fn(address, value));
    else
        fn(address, value);
}

// The stores, after g_debug_last_store_pc is set; the accessor gets value as given, the store
// in place writes its low bytes. A word store's pc is the store's guest address: the card event
// guard looks at stores from one kernel address.
template <bool Keep = false>
__attribute__((always_inline)) inline void psx_store_word(CPUState* ctx, uint32_t pc, uint32_t address, uint32_t value)
{
    if (pc != psx_store::CARD_GUARD_STORE_PC && psx_store_direct(address, ctx->write_word, psx_write_word))
        psx_store_in_place<4>(address, value);
    else
        psx_store_accessor<Keep>(ctx->write_word, address, value);
}

template <bool Keep = false>
__attribute__((always_inline)) inline void psx_store_half(CPUState* ctx, uint32_t address, uint32_t value)
{
    if (psx_store_direct(address, ctx->write_half, psx_write_half))
        psx_store_in_place<2>(address, value);
    else
        psx_store_accessor<Keep>(ctx->write_half, address, value);
}

template <bool Keep = false>
__attribute__((always_inline)) inline void psx_store_byte(CPUState* ctx, uint32_t address, uint32_t value)
{
    if (psx_store_direct(address, ctx->write_byte, psx_write_byte))
        psx_store_in_place<1>(address, value);
    else
        psx_store_accessor<Keep>(ctx->write_byte, address, value);
}
