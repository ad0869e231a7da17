// Kernel RAM words and record offsets the kernel-core routines read and write, and the two
// address forms of kernel code.
#pragma once

#include "core/routine_kit.h"

#include <cstdint>

namespace kern {

// Kernel code runs from its RAM copy (KSEG0); names, resume labels and fall-throughs past a
// body's end use the ROM-image form RAM + ROM_FORM.
constexpr uint32_t ROM_FORM = 0xBFC1DFD4;
constexpr uint32_t rom(uint32_t ram) { return ram + ROM_FORM; }
// Return addresses and call targets as the guest sees them.
constexpr uint32_t k0seg(uint32_t ram) { return 0x80000000u | ram; }

// System table words.
constexpr int16_t W_CHAIN_TABLE = 0x100;
constexpr int16_t W_PROCESS = 0x108;
constexpr int16_t W_EVCB = 0x120;
constexpr int16_t W_EVCB_SIZE = 0x124;
// Kernel exception stack word and the word naming the exit JumpBuffer.
constexpr int16_t W_KERNEL_STACK = 0x4B84;
constexpr int16_t W_EXIT_BUFFER = 0x4BF8;

// TCB register area, from base = TCB + 8: register i at 4 * i.
constexpr int16_t TCB_BASE = 8;
constexpr int16_t B_EPC = 0x80, B_HI = 0x84, B_LO = 0x88, B_SR = 0x8C, B_CAUSE = 0x90;
// The same words from the TCB itself.
constexpr int16_t TCB_V0 = 0x10, TCB_A0 = 0x18, TCB_A1 = 0x1C, TCB_EPC = 0x88, TCB_LO = 0x90,
                  TCB_SR = 0x94, TCB_CAUSE = 0x98;
constexpr uint32_t CAUSE_CODE_MASK = 0x3C; // exception code * 4
constexpr uint32_t CODE_SYSCALL = 0x20;    // 8 * 4
// SR interrupt enable (previous) and the interrupt-controller input mask bit.
constexpr uint32_t SR_CRITICAL_BITS = 0x404;

// EventControlBlock.
constexpr uint32_t EVCB_BYTES = 28;
constexpr int16_t EV_CLASS = 0, EV_STATUS = 4, EV_SPEC = 8, EV_MODE = 12, EV_HANDLER = 16;
constexpr uint32_t EV_ARMED = 0x2000, EV_DELIVERED = 0x4000;
constexpr uint32_t EV_MODE_CALL = 0x1000, EV_MODE_MARK = 0x2000;
constexpr uint32_t EVCLASS_SYSCALL = 0xF0000010;
constexpr uint32_t EVSPEC_SYSCALL_FN = 0x4000, EVSPEC_EXCEPTION = 0x1000;

// HandlerRecord.
constexpr int16_t HR_NEXT = 0, HR_HANDLER = 4, HR_VERIFIER = 8;

// JumpBuffer.
constexpr int16_t JB_RA = 0x00, JB_SP = 0x04, JB_FP = 0x08, JB_S0 = 0x0C, JB_GP = 0x2C;

// Heap: heads and the end marker (an address only), block header words.
constexpr uint32_t HEAP_END = 0x6538;
constexpr int16_t W_HEAP1_HEAD = 0x6540;
constexpr int16_t W_HEAP0_HEAD = 0x6544;
constexpr int16_t BLK_NEXT = 0, BLK_SIZE = 4;
constexpr uint32_t BLK_HEADER = 8;
// Heap argument: 0 selects heap 0, anything else heap 1.
constexpr int16_t head_word(uint32_t heap) { return heap ? W_HEAP1_HEAD : W_HEAP0_HEAD; }

// Call vectors and the A0 functions the kernel calls by number.
constexpr uint32_t VECTOR_A0 = 0xA0;
constexpr uint32_t A0_FILL = 0x2B;
constexpr uint32_t A0_EXCEPTION = 0x40;

// Plain instruction steps of a block (its loads and stores step themselves).
inline void steps(CPUState* ctx, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
        rk::step(ctx, 0);
}

// Coprocessor-0 and hi/lo moves.
inline void mfc0(CPUState* ctx, uint32_t rt, uint32_t cop0_reg)
{
    rk::step(ctx, rk::mask(rt));
    rk::set(ctx, rt, ctx->cop0[cop0_reg]);
}
inline void mtc0(CPUState* ctx, uint32_t rt, uint32_t cop0_reg)
{
    rk::step(ctx, rk::mask(rt));
    ctx->cop0[cop0_reg] = rk::reg(ctx, rt);
}

} // namespace kern
