// Helper layer for hand-written guest routines (the BIOS and the game).
//
// A routine reads as its guest description:
//
//   //@psx routine kit::r_leaf
//   //@psx bios 0x00006000 kit::r_leaf
//   void r_leaf(CPUState* ctx)
//   {
//       PSX_ROUTINE(ctx, 0x80006000)
//       PSX_BLOCK(ctx, 0x80006000, 2) {
//           rk::step(ctx, rk::mask(rk::RA));
//           rk::step(ctx, 0);
//           PSX_RETURN(ctx, rk::RA);
//       }
//       PSX_ROUTINE_END(ctx)
//   }
//
// Resume points are case labels of the entry switch (PSX_RESUME), so a C++ local initialised
// before one is a compile error ("jump to case label crosses initialization"); locals declared
// inside a PSX_BLOCK's braces end with the block. Values that cross a block end therefore live
// in guest registers or memory, as save states, thread switches and interrupt returns re-enter
// at resume points.
#pragma once

#include "core/core.h"

#include <cstdint>

namespace rk {

constexpr uint32_t KSEG0 = 0x80000000;
constexpr uint32_t PHYS_MASK = 0x1FFFFFFF;
constexpr uint32_t LINE_MASK = 0xF;
// Divide-by-zero check of compiled guest code: break 7 (code field 0x1C00).
constexpr uint32_t BREAK_DIV_ZERO = 0x1C00;
// div/divu result latency in cycles.
constexpr uint32_t DIV_LATENCY = 37;

enum Reg : uint32_t {
    ZERO, AT, V0, V1, A0, A1, A2, A3, T0, T1, T2, T3, T4, T5, T6, T7,
    S0, S1, S2, S3, S4, S5, S6, S7, T8, T9, K0, K1, GP, SP, FP, RA,
};

// The register mask of a step: bit r for every register the instruction names.
template <typename... R>
constexpr uint32_t mask(R... regs)
{
    return ((1u << static_cast<uint32_t>(regs)) | ... | 0u);
}

inline uint32_t reg(const CPUState* ctx, uint32_t r) { return ctx->gpr[r]; }
// r0 is never written.
inline void set(CPUState* ctx, uint32_t r, uint32_t value)
{
    if (r != ZERO)
        ctx->gpr[r] = value;
}

// ---- entry and blocks ----

// Routine entry: counts the nesting and takes the resume address (0 = start).
inline uint32_t enter(CPUState* ctx)
{
    ++g_psx_cyc_bb_defer;
    uint32_t resume = ctx->pc;
    ctx->pc = 0;
    return resume;
}

// Block start: true when the precise slice executed the block (pc is then set).
inline bool block_start(CPUState* ctx, uint32_t block_pc, uint32_t instruction_count)
{
    if (g_psx_precise_slice && psx_slice_block_impl(ctx, block_pc, instruction_count, 0))
        return true;
    psx_icache_fetch(ctx, block_pc);
    return false;
}

// The instruction at pc starts a new 16-byte cache line.
inline void line(CPUState* ctx, uint32_t pc) { psx_icache_fetch(ctx, pc); }

// Block end: flush the batch, then the interrupt check for the successor.
inline void block_end(CPUState* ctx, uint32_t successor)
{
    psx_cyc_batch_flush();
    psx_check_interrupts_at(ctx, successor);
}

// ---- clock ----

inline void step(CPUState* ctx, uint32_t register_mask) { psx_cyc_step(ctx, register_mask); }

// A stated estimate for code whose exact count no description gives: n plain steps.
inline void estimate(CPUState* ctx, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
        psx_cyc_step(ctx, 0);
}

// ---- loads and stores (false: misaligned, reported; the routine leaves) ----

inline bool aligned(CPUState* ctx, uint32_t address, uint32_t size, uint32_t pc)
{
    if ((address & (size - 1)) == 0)
        return true;
    psx_unaligned_access(ctx, address, pc);
    return false;
}

inline bool lw(CPUState* ctx, uint32_t pc, uint32_t rt, uint32_t base, int16_t offset)
{
    uint32_t address = ctx->gpr[base] + static_cast<uint32_t>(static_cast<int32_t>(offset));
    if (!aligned(ctx, address, 4, pc))
        return false;
    set(ctx, rt, psx_cyc_load_word(ctx, address, rt, mask(base)));
    return true;
}

inline bool lh(CPUState* ctx, uint32_t pc, uint32_t rt, uint32_t base, int16_t offset, bool is_signed)
{
    uint32_t address = ctx->gpr[base] + static_cast<uint32_t>(static_cast<int32_t>(offset));
    if (!aligned(ctx, address, 2, pc))
        return false;
    uint32_t v = psx_cyc_load_half(ctx, address, rt, mask(base));
    set(ctx, rt, is_signed ? static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v))) : v);
    return true;
}

inline void lb(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset, bool is_signed)
{
    uint32_t address = ctx->gpr[base] + static_cast<uint32_t>(static_cast<int32_t>(offset));
    uint32_t v = psx_cyc_load_byte(ctx, address, rt, mask(base)) & 0xFF;
    set(ctx, rt, is_signed ? static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(v))) : v);
}

inline bool sw(CPUState* ctx, uint32_t pc, uint32_t rt, uint32_t base, int16_t offset)
{
    psx_cyc_step(ctx, mask(rt, base));
    uint32_t address = ctx->gpr[base] + static_cast<uint32_t>(static_cast<int32_t>(offset));
    if (!aligned(ctx, address, 4, pc))
        return false;
    g_debug_last_store_pc = pc;
    ctx->write_word(address, ctx->gpr[rt]);
    return true;
}

inline bool sh(CPUState* ctx, uint32_t pc, uint32_t rt, uint32_t base, int16_t offset)
{
    psx_cyc_step(ctx, mask(rt, base));
    uint32_t address = ctx->gpr[base] + static_cast<uint32_t>(static_cast<int32_t>(offset));
    if (!aligned(ctx, address, 2, pc))
        return false;
    g_debug_last_store_pc = pc;
    ctx->write_half(address, ctx->gpr[rt] & 0xFFFF);
    return true;
}

inline void sb(CPUState* ctx, uint32_t pc, uint32_t rt, uint32_t base, int16_t offset)
{
    psx_cyc_step(ctx, mask(rt, base));
    g_debug_last_store_pc = pc;
    ctx->write_byte(ctx->gpr[base] + static_cast<uint32_t>(static_cast<int32_t>(offset)), ctx->gpr[rt] & 0xFF);
}

// ---- multiply and divide ----

inline void mult(CPUState* ctx, uint32_t rs, uint32_t rt)
{
    psx_cyc_step(ctx, mask(rs, rt));
    int64_t p = int64_t(static_cast<int32_t>(ctx->gpr[rs])) * static_cast<int32_t>(ctx->gpr[rt]);
    ctx->lo = static_cast<uint32_t>(p);
    ctx->hi = static_cast<uint32_t>(static_cast<uint64_t>(p) >> 32);
    psx_muldiv_set(ctx, psx_mult_latency_s(static_cast<int32_t>(ctx->gpr[rs])));
}

inline void multu(CPUState* ctx, uint32_t rs, uint32_t rt)
{
    psx_cyc_step(ctx, mask(rs, rt));
    uint64_t p = uint64_t(ctx->gpr[rs]) * ctx->gpr[rt];
    ctx->lo = static_cast<uint32_t>(p);
    ctx->hi = static_cast<uint32_t>(p >> 32);
    psx_muldiv_set(ctx, psx_mult_latency_u(ctx->gpr[rs]));
}

// The R3000's results for a zero divisor and for INT_MIN / -1, which do not trap.
inline void div(CPUState* ctx, uint32_t rs, uint32_t rt)
{
    psx_cyc_step(ctx, mask(rs, rt));
    int32_t n = static_cast<int32_t>(ctx->gpr[rs]), d = static_cast<int32_t>(ctx->gpr[rt]);
    if (d == 0) {
        ctx->lo = n < 0 ? 1u : 0xFFFFFFFFu;
        ctx->hi = static_cast<uint32_t>(n);
    } else if (n == INT32_MIN && d == -1) {
        ctx->lo = static_cast<uint32_t>(n);
        ctx->hi = 0;
    } else {
        ctx->lo = static_cast<uint32_t>(n / d);
        ctx->hi = static_cast<uint32_t>(n % d);
    }
    psx_muldiv_set(ctx, DIV_LATENCY);
}

inline void divu(CPUState* ctx, uint32_t rs, uint32_t rt)
{
    psx_cyc_step(ctx, mask(rs, rt));
    uint32_t n = ctx->gpr[rs], d = ctx->gpr[rt];
    ctx->lo = d == 0 ? 0xFFFFFFFFu : n / d;
    ctx->hi = d == 0 ? n : n % d;
    psx_muldiv_set(ctx, DIV_LATENCY);
}

inline void mfhi(CPUState* ctx, uint32_t rd)
{
    psx_muldiv_stall(ctx);
    psx_cyc_step(ctx, mask(rd));
    set(ctx, rd, ctx->hi);
}

inline void mflo(CPUState* ctx, uint32_t rd)
{
    psx_muldiv_stall(ctx);
    psx_cyc_step(ctx, mask(rd));
    set(ctx, rd, ctx->lo);
}

// ---- traps ----

// add/addi/sub with the overflow trap (pc = the instruction, for the report).
inline void add_trap(CPUState* ctx, uint32_t pc, uint32_t rd, uint32_t a, uint32_t b)
{
    int32_t r;
    if (__builtin_add_overflow(static_cast<int32_t>(a), static_cast<int32_t>(b), &r)) {
        ctx->pc = pc;
        psx_arith_overflow(ctx);
    }
    set(ctx, rd, static_cast<uint32_t>(r));
}

inline void sub_trap(CPUState* ctx, uint32_t pc, uint32_t rd, uint32_t a, uint32_t b)
{
    int32_t r;
    if (__builtin_sub_overflow(static_cast<int32_t>(a), static_cast<int32_t>(b), &r)) {
        ctx->pc = pc;
        psx_arith_overflow(ctx);
    }
    set(ctx, rd, static_cast<uint32_t>(r));
}

// BIOS syscall: true when the routine must leave (pc then holds where to continue).
inline bool bios_syscall(CPUState* ctx, uint32_t pc)
{
    psx_cyc_step(ctx, 0);
    ctx->pc = pc;
    return psx_syscall(ctx, ctx->gpr[V0]) != 0;
}

// The game's critical-section stubs: pc stays 0 and execution always continues.
inline void game_syscall(CPUState* ctx)
{
    psx_cyc_step(ctx, 0);
    psx_syscall(ctx, ctx->gpr[V0]);
}

} // namespace rk

// ---- routine structure (each routine has one PSX_ROUTINE ... PSX_ROUTINE_END) ----

// Entry of an ordinary routine: nesting count, resume switch; the start notes its address
// in g_psx_last_fn_entry (the ROM physical address for BIOS routines, the guest address for
// game routines). An unmatched resume address starts the routine.
#define PSX_ROUTINE(ctx, entry_note)                                                              \
    switch (rk::enter(ctx)) {                                                                      \
    default:                                                                                       \
        g_psx_last_fn_entry = (entry_note);

// Entry of an alias body taking (ctx, entry): no nesting count; resumes at pc when set,
// otherwise starts at the PSX_ALIAS_ENTRY label equal to entry, and returns at once for any
// other entry value.
#define PSX_ALIAS_BODY(ctx, entry)                                                                 \
    switch (uint32_t psx_resume_ = (ctx)->pc; (ctx)->pc = 0, psx_resume_ ? psx_resume_ : (entry)) { \
    default:                                                                                       \
        goto psx_exit_;

#define PSX_ALIAS_ENTRY(address) PSX_RESUME(address)

// A resume point: an interior address the routine can be entered at, and a local jump target.
#define PSX_RESUME(address)                                                                        \
    case (address):                                                                                \
    psx_L_##address : __attribute__((unused));

// A block with its instruction count; its braces hold the block's locals.
#define PSX_BLOCK(ctx, address, count)                                                             \
    if (rk::block_start(ctx, address, count))                                                      \
        goto psx_exit_;                                                                            \
    else

// Leave for the dispatcher (also after a failed aligned access or a leaving syscall).
#define PSX_LEAVE() goto psx_exit_

// Block ends. The delay slot has been executed already.
#define PSX_JUMP(ctx, target)                                                                      \
    do {                                                                                           \
        rk::block_end(ctx, target);                                                                \
        (ctx)->pc = (target);                                                                      \
        goto psx_exit_;                                                                            \
    } while (0)

#define PSX_RETURN(ctx, r)                                                                         \
    do {                                                                                           \
        rk::block_end(ctx, (ctx)->gpr[r]);                                                         \
        (ctx)->pc = (ctx)->gpr[r];                                                                 \
        goto psx_exit_;                                                                            \
    } while (0)

// jal/jalr: ra = the return address, then leave for the callee.
#define PSX_CALL(ctx, target, return_address)                                                      \
    do {                                                                                           \
        (ctx)->gpr[rk::RA] = (return_address);                                                     \
        PSX_JUMP(ctx, target);                                                                     \
    } while (0)

// Game call run natively on the host stack while its text is intact; then this routine leaves.
#define PSX_CALL_NATIVE(ctx, target, return_address, routine)                                      \
    do {                                                                                           \
        (ctx)->gpr[rk::RA] = (return_address);                                                     \
        rk::block_end(ctx, target);                                                                \
        if (psx_game_text_native_ok(target)) {                                                     \
            (ctx)->pc = 0;                                                                         \
            routine(ctx);                                                                          \
        } else {                                                                                   \
            (ctx)->pc = (target);                                                                  \
        }                                                                                          \
        goto psx_exit_;                                                                            \
    } while (0)

// A block end whose successor is a resume point of this routine.
#define PSX_GOTO(ctx, address)                                                                     \
    do {                                                                                           \
        rk::block_end(ctx, address);                                                               \
        goto psx_L_##address;                                                                      \
    } while (0)

// A conditional branch between two resume points of this routine.
#define PSX_BRANCH(ctx, condition, taken, fallthrough)                                             \
    do {                                                                                           \
        if (condition) {                                                                           \
            PSX_GOTO(ctx, taken);                                                                  \
        }                                                                                          \
        PSX_GOTO(ctx, fallthrough);                                                                \
    } while (0)

#define PSX_ROUTINE_END(ctx)                                                                       \
    }                                                                                              \
    psx_exit_:                                                                                     \
    psx_cyc_bb_defer_end();

#define PSX_ALIAS_BODY_END(ctx)                                                                    \
    }                                                                                              \
    psx_exit_:;

// A continuation stub: note the parent's entry address, enter the parent at an interior address.
#define PSX_CONT_STUB(ctx, parent, parent_note, resume)                                            \
    do {                                                                                           \
        g_psx_last_fn_entry = (parent_note);                                                       \
        (ctx)->pc = (resume);                                                                      \
        parent(ctx);                                                                               \
    } while (0)

// An entry stub of an alias body: note its own address, pass control to the shared body.
#define PSX_ENTRY_STUB(ctx, body, address)                                                         \
    do {                                                                                           \
        g_psx_last_fn_entry = (address);                                                           \
        body(ctx, address);                                                                        \
    } while (0)
