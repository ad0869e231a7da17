// Shared helpers of the start-up routines: absolute-address accesses in the ROM's lui/offset
// form, stack frames, and the calls the start-up code makes by address or by number.
//
// No description lists the ROM's instructions, so every block charges an estimate of its
// instruction count: the count given to PSX_BLOCK, split into the timed loads and stores the
// block makes and plain steps for the rest (SU_STEPS).
#pragma once

#include "core/routine_kit.h"

#include <cstdint>

namespace startup {

using namespace rk;

// Uncached and cached windows as the ROM code writes its addresses.
constexpr uint32_t KSEG1 = 0xA0000000;

// Routines and services the start-up code reaches by address.
constexpr uint32_t A0_VECTOR = 0xA0, B0_VECTOR = 0xB0, C0_VECTOR = 0xC0;
constexpr uint32_t PRINT = 0xBFC04F64;          // formatted print front end
constexpr uint32_t PATCH_ENGINE = 0xBFC07E84;   // game-code patch engine
constexpr uint32_t ICACHE_FLUSH = 0xBFC057F0;
constexpr uint32_t MEM_COPY = 0xBFC085D8;
constexpr uint32_t MEM_FILL = 0xBFC086C4;
constexpr uint32_t MEM_COMPARE = 0xBFC08674;
constexpr uint32_t GUARDED_CLEAR = 0xBFC06084;
constexpr uint32_t KERNEL_FILL = 0x540;         // the kernel's own byte fill

// Kernel RAM words and buffers the start-up code names.
constexpr uint32_t EXIT_JMPBUF_PTR = 0x4BF8;
constexpr uint32_t DEFAULT_EXIT_JMPBUF = 0x4B4C;
constexpr uint32_t A0_TABLE = 0x200, B0_TABLE = 0x49CC, C0_TABLE = 0x494C;
constexpr uint32_t BOOT_CONFIG = 0xAE88;         // thread count, event count, stack top
constexpr uint32_t BOOT_JMPBUF = 0xAE58;
constexpr uint32_t BOOT_NAME = 0xADD8;           // 128-byte boot file name buffer
constexpr uint32_t BOOT_ARGS = 0x180;            // 128-byte boot argument text
constexpr uint32_t TEXT_BUFFER = 0x8598;         // configuration text / executable header
constexpr uint32_t TEXT_BUFFER_SIZE = 0x800;
constexpr uint32_t BOOT_RECORD = 0x8D98;         // the boot executable's record
constexpr uint32_t POST_PORT = 0xBF802041;       // POST display, uncached
constexpr uint32_t DEBUG_PORT = 0x1F802080;

// B0 numbers of the file layer.
constexpr uint32_t B0_ALLOC = 0x00, B0_OPEN = 0x32, B0_READ = 0x34, B0_CLOSE = 0x36;

// lui base, %hi(address): leaves the upper half in base and gives the low half as the offset.
inline int16_t hi_base(CPUState* ctx, uint32_t base, uint32_t address)
{
    set(ctx, base, (address + 0x8000) & 0xFFFF0000);
    return static_cast<int16_t>(address & 0xFFFF);
}


} // namespace startup

// Block bodies: plain steps beside the timed loads and stores.
#define SU_STEPS(n) rk::steps(ctx, (n))

// Loads and stores; a misaligned address is reported and the routine leaves.
#define SU_LW(pc, rt, base, offset)                                                                \
    do {                                                                                           \
        if (!rk::lw(ctx, pc, rt, base, offset))                                                    \
            PSX_LEAVE();                                                                           \
    } while (0)
#define SU_SW(pc, rt, base, offset)                                                                \
    do {                                                                                           \
        if (!rk::sw(ctx, pc, rt, base, offset))                                                    \
            PSX_LEAVE();                                                                           \
    } while (0)
#define SU_SH(pc, rt, base, offset)                                                                \
    do {                                                                                           \
        if (!rk::sh(ctx, pc, rt, base, offset))                                                    \
            PSX_LEAVE();                                                                           \
    } while (0)
