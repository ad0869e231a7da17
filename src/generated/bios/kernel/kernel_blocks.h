// Block helpers for the kernel routines of the interrupt, counter, chain and fill code.
//
// The kernel runs from its RAM copy at 0x500-0x4B9F. Instruction-cache lines, store PCs, resume
// labels and the successor of a body that runs off its end use the ROM-image form of an address
// (RAM + 0xBFC1DFD4); branch, jump and call targets and return addresses are RAM addresses.
#pragma once

#include "core/routine_kit.h"

#include <cstdint>

namespace kernel {

constexpr uint32_t ROM_FORM_OFFSET = 0xBFC1DFD4;
constexpr uint32_t rom(uint32_t ram) { return ram + ROM_FORM_OFFSET; }

// The dispatcher's key of a code address: RAM mirrors folded, the ROM kernel image mapped to RAM.
constexpr uint32_t code_key(uint32_t address)
{
    uint32_t phys = address & rk::PHYS_MASK;
    if ((phys & 0x1F800000) == 0)
        return phys & 0x1FFFFF;
    if (phys >= (rom(0x500) & rk::PHYS_MASK) && phys < (rom(0x4BA0) & rk::PHYS_MASK))
        return phys - (ROM_FORM_OFFSET & rk::PHYS_MASK);
    return phys;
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

// Plain (non-memory) instructions of a block, and the further cache lines a block
// [ram_start, ram_end) crosses after its first (the kit with per-block charges fetches them
// as the charges reach them).
#if __has_include("core/routine_contract.h")
inline void steps(CPUState* ctx, uint32_t n) { rk::steps(ctx, n); }
inline void lines(CPUState*, uint32_t, uint32_t) {}
#else
inline void steps(CPUState* ctx, uint32_t n) { rk::estimate(ctx, n); }
inline void lines(CPUState* ctx, uint32_t ram_start, uint32_t ram_end)
{
    for (uint32_t pc = (rom(ram_start) | rk::LINE_MASK) + 1; pc < rom(ram_end); pc += 16)
        rk::line(ctx, pc);
}
#endif

} // namespace kernel

// A block of kernel code [ram_start, ram_end) (a final delay slot included).
#define K_BLOCK(ctx, ram_start, ram_end)                                                           \
    PSX_BLOCK(ctx, (kernel::lines(ctx, ram_start, ram_end), kernel::rom(ram_start)),              \
              ((ram_end) - (ram_start)) / 4)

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
