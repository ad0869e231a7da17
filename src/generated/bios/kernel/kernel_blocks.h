// Block helpers for the kernel routines of the interrupt, counter, chain and fill code.
//
// The kernel runs from its RAM copy at 0x500-0x4B9F. Instruction-cache lines, store PCs, resume
// labels and the successor of a body that runs off its end use the ROM-image form of an address
// (RAM + 0xBFC1DFD4); branch, jump and call targets and return addresses are RAM addresses.
#pragma once

#include "core/routine_kit.h"

#include <cstdint>

namespace kernel {

constexpr uint32_t rom(uint32_t ram) { return ram + psx::KERNEL_ROM_FORM; }

// The dispatcher's key of a code address: RAM mirrors folded, the ROM kernel image mapped to RAM.
constexpr uint32_t code_key(uint32_t address)
{
    return psx::is_ram(address) ? psx::ram_offset(address) : rk::canonical(address);
}

// Interrupt controller and root counters, reached through the uncached mirror.
constexpr uint32_t IO_BASE = 0xBF800000;
constexpr int16_t I_STAT = 0x1070;
constexpr int16_t I_MASK = 0x1074;
constexpr int16_t COUNTER_COUNT = 0x1100;
constexpr int16_t COUNTER_MODE = 0x1104;
constexpr int16_t COUNTER_TARGET = 0x1108;
constexpr uint32_t COUNTER_STRIDE = 16;

// Kernel routines the code of this area calls.
constexpr uint32_t DELIVER_EVENT = 0x2610;
constexpr uint32_t RETURN_FROM_EXCEPTION = 0x29CC;
constexpr uint32_t CHAIN_INSERT = 0x1EB8;

// Event classes and specs delivered here.
constexpr uint32_t IRQ_CLASS_BASE = 0xF0000000;
constexpr uint32_t IRQ_SPEC = 0x1000;
constexpr uint32_t COUNTER_CLASS_BASE = 0xF2000000;
constexpr uint32_t COUNTER_SPEC = 2;

// Plain (non-memory) instructions of a block.
inline void steps(CPUState* ctx, uint32_t n) { rk::steps(ctx, n); }

} // namespace kernel

// A block of kernel code [ram_start, ram_end) (a final delay slot included).
#define K_BLOCK(ctx, ram_start, ram_end) PSX_BLOCK(ctx, kernel::rom(ram_start), ((ram_end) - (ram_start)) / 4)

// Block end whose successor (RAM address) is a resume label (ROM-image form) of this routine.
#define K_GOTO(ctx, ram, label)                                                                    \
    do {                                                                                           \
        static_assert(kernel::rom(ram) == (label), "label is not the ROM-image form");            \
        rk::block_end(ctx, ram);                                                                   \
        goto psx_L_##label;                                                                        \
    } while (0)

#define K_BRANCH(ctx, condition, ram_taken, label_taken, ram_next, label_next)                     \
    do {                                                                                           \
        if (condition)                                                                             \
            K_GOTO(ctx, ram_taken, label_taken);                                                   \
        K_GOTO(ctx, ram_next, label_next);                                                         \
    } while (0)
