// Shared helpers of the boot shell's routines. The shell runs from its RAM copy at 0x80030000;
// its routines keep their ROM names and their resume labels use the ROM form of the address
// (RAM - 0x80030000 + 0xBFC0A500), while blocks, stores and return addresses use the RAM
// addresses the code runs at.
//
// No description lists the shell's instructions, so every block charges an estimate of its
// instruction count: the count given to PSX_BLOCK, split into the timed loads and stores the
// block makes and plain steps for the rest.
#pragma once

#include "core/routine_kit.h"

#include <cstdint>

namespace shell {

using namespace rk;

// RAM address of shell code or data from its ROM form, and back.
constexpr uint32_t ram(uint32_t rom_form) { return rom_form - 0xBFC0A500 + 0x80030000; }
constexpr uint32_t rom_form(uint32_t ram_address) { return ram_address - 0x80030000 + 0xBFC0A500; }

// Console registers.
constexpr uint32_t IO_PAGE = 0x1F800000, IO_PAGE_UNCACHED = 0xBF800000;
constexpr int16_t GP0 = 0x1810, GP1 = 0x1814, I_STAT = 0x1070, I_MASK = 0x1074;
constexpr int16_t EXP2_DELAY = 0x101C, DEBUG_PORT = 0x2080;
constexpr uint32_t GPU_READY = 0x04000000;

// The page of the shell's global variables, and their offsets in it.
constexpr uint32_t VAR_PAGE = 0x80040000;
constexpr int16_t COS_TABLE = 0x4598, FIELD_PHASE = 0x4D98;
constexpr uint32_t GLOBALS_START = 0x80043D44, GLOBALS_END = 0x80045088;

// Routines reached by address.
constexpr uint32_t SHELL_MAIN = 0x80030064, SHELL_DATA = 0x80033B5C;
constexpr uint32_t READY_WAIT = 0x80031428;

// lui base, %hi(address): leaves the upper half in base and gives the low half as the offset.
inline int16_t hi_base(CPUState* ctx, uint32_t base, uint32_t address)
{
    set(ctx, base, (address + 0x8000) & 0xFFFF0000);
    return static_cast<int16_t>(address & 0xFFFF);
}


// CD-ROM controller ports (byte registers) and the driver's variables.
constexpr int16_t CD_INDEX = 0x1800, CD_REG1 = 0x1801, CD_REG2 = 0x1802, CD_REG3 = 0x1803;
constexpr int16_t CD_STATE = 0x3D8C, CD_ERROR_COUNT = 0x4590, CD_RETRY_DELAY = 0x4594;

// The block's remaining instructions that are neither loads nor stores.
inline void rest(CPUState* ctx) { steps(ctx, g_block.count - g_block.charged); }

} // namespace shell
