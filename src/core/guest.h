// Facts of the guest machine that the runtime and the guest routines share: register numbers,
// address masks and the address windows of the memory map and of the BIOS image.
#pragma once

#include "core/cpu_state.h"

#include <cstdint>

namespace psx {

// General register numbers (r29 sp, r31 ra).
enum Reg : uint32_t {
    ZERO, AT, V0, V1, A0, A1, A2, A3, T0, T1, T2, T3, T4, T5, T6, T7,
    S0, S1, S2, S3, S4, S5, S6, S7, T8, T9, K0, K1, GP, SP, FP, RA,
};

// Segments and the physical address.
constexpr uint32_t KSEG0 = 0x80000000;
constexpr uint32_t KSEG1 = 0xA0000000;
constexpr uint32_t PHYS_MASK = 0x1FFFFFFF;
constexpr uint32_t phys(uint32_t address) { return address & PHYS_MASK; }

// Main RAM: 2 MB, mirrored up to 8 MB; RAM and its mirrors have none of NON_RAM_BITS set.
constexpr uint32_t RAM_SIZE = 0x200000;
constexpr uint32_t RAM_FOLD = RAM_SIZE - 1;
constexpr uint32_t NON_RAM_BITS = 0x1F800000;
constexpr bool is_ram(uint32_t address) { return (address & NON_RAM_BITS) == 0; }
constexpr uint32_t ram_offset(uint32_t address) { return address & RAM_FOLD; }

// Physical windows (end exclusive).
constexpr uint32_t SCRATCH_LO = 0x1F800000, SCRATCH_END = 0x1F800400;
constexpr uint32_t IO_LO = 0x1F801000, IO_END = 0x1F803000;
constexpr uint32_t EXP2_LO = 0x1F802000, EXP2_END = 0x1F803000;
constexpr uint32_t ROM_LO = 0x1FC00000, ROM_SIZE = 0x80000, ROM_END = ROM_LO + ROM_SIZE;

// The BIOS call vectors in low RAM.
constexpr uint32_t VECTOR_A0 = 0xA0, VECTOR_B0 = 0xB0, VECTOR_C0 = 0xC0;

// The kernel image: copied from ROM offset KERNEL_ROM_OFFSET to RAM [KERNEL_RAM_LO,
// KERNEL_RAM_END) and run there. Its ROM-image form of a RAM address is RAM + KERNEL_ROM_FORM.
constexpr uint32_t KERNEL_RAM_LO = 0x500, KERNEL_RAM_END = 0x4BA0;
constexpr uint32_t KERNEL_ROM_OFFSET = 0x1E4D4;
constexpr uint32_t KERNEL_ROM_FORM = 0xBFC1DFD4;

// The boot shell's RAM copy, and the ROM address its routines are listed under.
constexpr uint32_t SHELL_RAM_LO = 0x30000, SHELL_RAM_END = 0x43D44;
constexpr uint32_t SHELL_ROM_LO = 0x1FC0A500;

// The game executable's text image (physical), and its gp.
constexpr uint32_t GAME_TEXT_LO = 0x00010000, GAME_TEXT_END = 0x0014C800;
constexpr uint32_t GAME_GP = 0x8007B9AC;

} // namespace psx
