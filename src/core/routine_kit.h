// Helper layer for hand-written guest routines (the BIOS and the game).
//
// A routine reads as its guest description:
//
//   //@psx routine kit::r_leaf 0x80006000:0x10
//   //@psx bios 0x00006000 kit::r_leaf
//   void r_leaf(CPUState* ctx)
//   {
//       PSX_ROUTINE(ctx, 0x00006000)
//       PSX_BLOCK(ctx, 0x80006000, 4) {        // 4 instructions, delay slot included
//           if (!rk::lw(ctx, 0x80006000, rk::V0, rk::A0, 0))
//               PSX_LEAVE();
//           rk::steps(ctx, 3);                 // the block's other instructions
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
//
// Clock: every instruction of a block is charged once, by a timed load or store, a per-
// instruction rk::step, or rk::steps for the block's plain instructions. The kit fetches each
// further 16-byte line of the block as the charges reach it, and a debug build checks at the
// block end that the block charged the count its PSX_BLOCK states.
#pragma once

#include "core/routine_contract.h"
#include "core/store_inline.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <type_traits>

namespace rk {

using enum psx::Reg;
using psx::KSEG0;
using psx::PHYS_MASK;

constexpr uint32_t LINE_MASK = 0xF;
// Divide-by-zero check of compiled guest code: break 7 (code field 0x1C00).
constexpr uint32_t BREAK_DIV_ZERO = 0x1C00;
// div/divu result latency in cycles.
constexpr uint32_t DIV_LATENCY = 37;

// The register mask of a step: bit r for every register the instruction names.
template <typename... R>
constexpr uint32_t mask(R... regs)
{
    return ((1u << static_cast<uint32_t>(regs)) | ... | 0u);
}

inline uint32_t reg(const CPUState* ctx, uint32_t r) { return ctx->gpr[r]; }
// The register as a signed word.
inline int32_t sreg(const CPUState* ctx, uint32_t r) { return static_cast<int32_t>(ctx->gpr[r]); }
// r0 is never written.
__attribute__((always_inline)) inline void set(CPUState* ctx, uint32_t r, uint32_t value)
{
    if (r != ZERO)
        ctx->gpr[r] = value;
}

// The address base + offset of a load or store (gp-relative access: base GP).
__attribute__((always_inline)) inline uint32_t addr(const CPUState* ctx, uint32_t base, int16_t offset)
{
    return ctx->gpr[base] + static_cast<uint32_t>(static_cast<int32_t>(offset));
}

// ---- the block being executed ----

// rk::Block and rk::g_block (cpu_state.h).

// The address of the block's next instruction (the pc of the load or store about to be charged).
inline uint32_t here() { return g_block.pc + 4u * g_block.charged; }

// Charges the next instruction's position: fetches its cache line when it starts one.
__attribute__((always_inline)) inline void advance(CPUState* ctx)
{
    const uint32_t at = g_block.pc + 4u * g_block.charged++;
    if ((at & LINE_MASK) == 0 && at != g_block.pc)
        psx_icache_line(ctx, at);
}

[[noreturn]] inline void block_count_mismatch(const Block& b)
{
    std::fprintf(stderr, "routine block 0x%08X charged %u instructions; its PSX_BLOCK says %u\n", uint32_t(b.pc),
                 uint32_t(b.charged), uint32_t(b.count));
    std::abort();
}

// Block end, debug builds: the block charged what its PSX_BLOCK states.
__attribute__((always_inline)) inline void check_block()
{
#ifndef NDEBUG
    if (g_block.charged != g_block.count)
        block_count_mismatch(g_block);
#endif
}

// ---- entry and blocks ----

// The calm state of the steps anew, at a body's entry (another context may have run, or this one
// been restored); out of line, so that each routine's entry keeps only the call.
__attribute__((always_inline)) inline void refresh_calm(const CPUState* ctx) { psx_step_calm_refresh(ctx); }

// Set by a routine body that calls another by name (call_routine) on its context right after its
// block end: its step state holds at the callee's entry, which takes it instead of working it out.
inline constinit char8_t g_calm_handed = 0;

// A body's entry: the state handed over by its caller, else worked out anew.
__attribute__((always_inline)) inline void enter_calm(const CPUState* ctx)
{
    if (__builtin_expect(g_calm_handed != 0, 1))
        g_calm_handed = 0;
    else
        refresh_calm(ctx);
}

// Routine entry: counts the nesting and takes the resume address (0 = start).
__attribute__((always_inline)) inline uint32_t enter(CPUState* ctx)
{
    ++g_psx_cyc_bb_defer;
    enter_calm(ctx);
    uint32_t resume = ctx->pc;
    ctx->pc = 0;
    return resume;
}

// The physical address, with the kernel's ROM-image form taken to its RAM copy.
constexpr uint32_t canonical(uint32_t address)
{
    const uint32_t p = address & PHYS_MASK, rom_form = psx::KERNEL_ROM_FORM & PHYS_MASK;
    return p - psx::KERNEL_RAM_LO - rom_form < psx::KERNEL_RAM_END - psx::KERNEL_RAM_LO ? p - rom_form : p;
}

// Offset of the copy that address lies in, for a body shared by two identical routines
// starting at first and second (second above first; any address form).
constexpr uint32_t copy_offset(uint32_t address, uint32_t first, uint32_t second)
{
    return canonical(address) >= canonical(second) ? second - first : 0;
}

// Block start: true when the precise slice executed the block (pc is then set).
__attribute__((always_inline)) inline bool block_start(CPUState* ctx, uint32_t block_pc, uint32_t instruction_count)
{
    if (PSX_UNLIKELY(g_psx_precise_slice) && psx_cold_call<psx_slice_block_impl>(ctx, block_pc, instruction_count, 0u))
        return true;
    g_block = {block_pc, char16_t(instruction_count), 0};
    psx_icache_line(ctx, block_pc);
    return false;
}

// Block end: flush the batch, then the interrupt check for the successor.
__attribute__((always_inline)) inline void block_end(CPUState* ctx, uint32_t successor)
{
    check_block();
    psx_block_end(ctx, successor);
}

// ---- clock ----

// One instruction with the mask of the registers it names; in the calm state (STEP_CALM) only
// an increment of the batch. The general step's state is stored as it returns it, so that the
// steps after it test a register, and a run of calm steps tests the state once.
__attribute__((always_inline)) inline void step(CPUState* ctx, uint32_t register_mask)
{
    advance(ctx);
    if (__builtin_expect(g_psx_step_calm == STEP_CALM, 1))
        ++g_psx_cyc_batch;
    else
        g_psx_step_calm = psx_kept<psx_step_general>(ctx, register_mask);
}

// n instructions of the block that are neither loads nor stores (exact counts where the
// description gives them, else an estimate stated once as a named constant).
__attribute__((always_inline)) inline void steps(CPUState* ctx, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
        step(ctx, 0);
}

// ---- loads and stores (false: misaligned, reported; the routine leaves) ----

__attribute__((always_inline)) inline bool aligned(CPUState* ctx, uint32_t address, uint32_t size, uint32_t pc)
{
    if ((address & (size - 1)) == 0)
        return true;
    psx_cold<psx_unaligned_access>(ctx, address, pc);
    return false;
}

__attribute__((always_inline)) inline bool lw(CPUState* ctx, uint32_t pc, uint32_t rt, uint32_t base, int16_t offset)
{
    uint32_t address = addr(ctx, base, offset);
    advance(ctx);
    if (!aligned(ctx, address, 4, pc))
        return false;
    set(ctx, rt, psx_cyc_load_word<true>(ctx, address, rt, mask(base)));
    return true;
}

inline bool lh(CPUState* ctx, uint32_t pc, uint32_t rt, uint32_t base, int16_t offset, bool is_signed)
{
    uint32_t address = addr(ctx, base, offset);
    advance(ctx);
    if (!aligned(ctx, address, 2, pc))
        return false;
    uint32_t v = psx_cyc_load_half<true>(ctx, address, rt, mask(base));
    set(ctx, rt, is_signed ? static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v))) : v);
    return true;
}

inline void lb(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset, bool is_signed)
{
    uint32_t address = addr(ctx, base, offset);
    advance(ctx);
    uint64_t r;
    PSX_KEEPING_BLOCK(r = psx_ld_body_byte(ctx, address, rt, mask(base)));
    const uint32_t v = psx_ld_take_state(r) & 0xFF;
    set(ctx, rt, is_signed ? static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(v))) : v);
}

__attribute__((always_inline)) inline bool sw(CPUState* ctx, uint32_t pc, uint32_t rt, uint32_t base, int16_t offset)
{
    step(ctx, mask(rt, base));
    uint32_t address = addr(ctx, base, offset);
    if (!aligned(ctx, address, 4, pc))
        return false;
    g_debug_last_store_pc = pc;
    psx_store_word<true>(ctx, pc, address, ctx->gpr[rt]);
    return true;
}

inline bool sh(CPUState* ctx, uint32_t pc, uint32_t rt, uint32_t base, int16_t offset)
{
    step(ctx, mask(rt, base));
    uint32_t address = addr(ctx, base, offset);
    if (!aligned(ctx, address, 2, pc))
        return false;
    g_debug_last_store_pc = pc;
    psx_store_half<true>(ctx, address, ctx->gpr[rt] & 0xFFFF);
    return true;
}

inline void sb(CPUState* ctx, uint32_t pc, uint32_t rt, uint32_t base, int16_t offset)
{
    step(ctx, mask(rt, base));
    g_debug_last_store_pc = pc;
    psx_store_byte<true>(ctx, addr(ctx, base, offset), ctx->gpr[rt] & 0xFF);
}

// Stores, or loads, the registers as consecutive words from sp + offset (one access each, at
// consecutive instruction addresses from pc); false after a failed access.
inline bool save_regs(CPUState* ctx, uint32_t pc, int16_t offset, std::initializer_list<uint32_t> regs)
{
    for (uint32_t r : regs) {
        if (!sw(ctx, pc, r, SP, offset))
            return false;
        pc += 4;
        offset += 4;
    }
    return true;
}
inline bool load_regs(CPUState* ctx, uint32_t pc, int16_t offset, std::initializer_list<uint32_t> regs)
{
    for (uint32_t r : regs) {
        if (!lw(ctx, pc, r, SP, offset))
            return false;
        pc += 4;
        offset += 4;
    }
    return true;
}

// ---- coprocessor 0 ----

inline void mfc0(CPUState* ctx, uint32_t rt, uint32_t cop0_reg)
{
    step(ctx, mask(rt));
    set(ctx, rt, ctx->cop0[cop0_reg]);
}

inline void mtc0(CPUState* ctx, uint32_t rt, uint32_t cop0_reg)
{
    step(ctx, mask(rt));
    ctx->cop0[cop0_reg] = ctx->gpr[rt];
}

// ---- multiply and divide ----

inline void mult(CPUState* ctx, uint32_t rs, uint32_t rt)
{
    step(ctx, mask(rs, rt));
    int64_t p = int64_t(static_cast<int32_t>(ctx->gpr[rs])) * static_cast<int32_t>(ctx->gpr[rt]);
    ctx->lo = static_cast<uint32_t>(p);
    ctx->hi = static_cast<uint32_t>(static_cast<uint64_t>(p) >> 32);
    PSX_KEEPING_BLOCK(psx_muldiv_set(ctx, psx_mult_latency_s(static_cast<int32_t>(ctx->gpr[rs]))));
}

inline void multu(CPUState* ctx, uint32_t rs, uint32_t rt)
{
    step(ctx, mask(rs, rt));
    uint64_t p = uint64_t(ctx->gpr[rs]) * ctx->gpr[rt];
    ctx->lo = static_cast<uint32_t>(p);
    ctx->hi = static_cast<uint32_t>(p >> 32);
    PSX_KEEPING_BLOCK(psx_muldiv_set(ctx, psx_mult_latency_u(ctx->gpr[rs])));
}

// The R3000's results for a zero divisor and for INT_MIN / -1, which do not trap.
inline void div(CPUState* ctx, uint32_t rs, uint32_t rt)
{
    step(ctx, mask(rs, rt));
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
    PSX_KEEPING_BLOCK(psx_muldiv_set(ctx, DIV_LATENCY));
}

inline void divu(CPUState* ctx, uint32_t rs, uint32_t rt)
{
    step(ctx, mask(rs, rt));
    uint32_t n = ctx->gpr[rs], d = ctx->gpr[rt];
    ctx->lo = d == 0 ? 0xFFFFFFFFu : n / d;
    ctx->hi = d == 0 ? n : n % d;
    PSX_KEEPING_BLOCK(psx_muldiv_set(ctx, DIV_LATENCY));
}

inline void mfhi(CPUState* ctx, uint32_t rd)
{
    PSX_KEEPING_BLOCK(psx_muldiv_stall(ctx));
    step(ctx, mask(rd));
    set(ctx, rd, ctx->hi);
}

inline void mflo(CPUState* ctx, uint32_t rd)
{
    PSX_KEEPING_BLOCK(psx_muldiv_stall(ctx));
    step(ctx, mask(rd));
    set(ctx, rd, ctx->lo);
}

// ---- traps ----

// add/addi/sub with the overflow trap (pc = the instruction, for the report). Charged
// with the block's other instructions.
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

// BIOS syscall at syscall_pc (its own address, stored in pc): true when the routine must
// leave (pc then holds where to continue). The handler may run nested here.
inline bool bios_syscall(CPUState* ctx, uint32_t syscall_pc)
{
    step(ctx, 0);
    ctx->pc = syscall_pc;
    Block saved = g_block;
    bool leave = psx_syscall(ctx, ctx->gpr[V0]) != 0;
    refresh_calm(ctx);
    g_block = saved;
    return leave;
}

// A routine called by name: noted for its entry (take_entered), the step state handed to it,
// then run (a callee that takes no note leaves nothing behind).
__attribute__((always_inline)) inline void call_routine(CPUState* ctx, GuestRoutine routine)
{
    g_psx_entered_routine = routine;
    g_calm_handed = 1;
    routine(ctx);
    g_calm_handed = 0;
}

// The routine the caller named for this entry, or null; the note is used up.
__attribute__((always_inline)) inline GuestRoutine take_entered()
{
    const GuestRoutine r = g_psx_entered_routine;
    g_psx_entered_routine = nullptr;
    return r;
}

// The game's critical-section stubs: pc stays 0 and execution always continues.
inline void game_syscall(CPUState* ctx)
{
    step(ctx, 0);
    Block saved = g_block;
    psx_syscall(ctx, ctx->gpr[V0]);
    refresh_calm(ctx);
    g_block = saved;
}

} // namespace rk

// ---- routine structure (each routine has one PSX_ROUTINE ... PSX_ROUTINE_END) ----
//
// psx_offset_ is 0 except in a body shared by two identical routines (PSX_SHARED_ROUTINE),
// where it is the distance of the running copy from the first; labels are the first copy's
// addresses, and PSX_AT gives an address of the running copy.

// Every body form declares what a native call's local resume uses: whether the body resumes
// there itself (psx_resumes_here_), the routine it was entered as (psx_self_, null when not
// known), the switch value (psx_case_) and the switch's label (psx_reswitch_).
#define PSX_BODY_STATE_(resumes_here, first_case)                                                  \
    [[maybe_unused]] constexpr bool psx_resumes_here_ = (resumes_here);                            \
    [[maybe_unused]] const GuestRoutine psx_self_ = rk::take_entered();                            \
    [[maybe_unused]] uint32_t psx_case_ = (first_case);                                            \
    psx_reswitch_:                                                                                 \
    __attribute__((unused));

// Entry of an ordinary routine: nesting count, resume switch; the start notes entry_note in
// g_psx_last_fn_entry (BIOS: the physical address of its row; game: its guest address). An
// unmatched resume address starts the routine.
#define PSX_ROUTINE(ctx, entry_note)                                                              \
    PSX_BODY_STATE_(true, rk::enter(ctx))                                                          \
    switch ([[maybe_unused]] const uint32_t psx_offset_ = 0; psx_case_) {                         \
    default:                                                                                       \
        g_psx_last_fn_entry = (entry_note);

// One body for two identical routines starting at first and second, taking (ctx, entry):
// an ordinary routine (nesting count, entry note = entry) whose labels are first's addresses.
#define PSX_SHARED_ROUTINE(ctx, entry, first, second)                                              \
    static_assert((second) > (first), "the second copy lies above the first");                    \
    PSX_BODY_STATE_(false, 0)                                                                      \
    switch (const uint32_t psx_resume_ = rk::enter(ctx),                                           \
            psx_offset_ = rk::copy_offset(psx_resume_ ? psx_resume_ : (entry), first, second);     \
            psx_resume_ ? psx_resume_ - psx_offset_ : 0) {                                         \
    default:                                                                                       \
        g_psx_last_fn_entry = (entry);

// An address of the copy running (the first copy's address in a shared body).
#define PSX_AT(address) ((address) + psx_offset_)

// Entry of an alias body taking (ctx, entry): no nesting count; resumes at pc when set,
// otherwise starts at the PSX_ALIAS_ENTRY label equal to entry, and returns at once for any
// other entry value.
#define PSX_ALIAS_BODY(ctx, entry)                                                                 \
    PSX_BODY_STATE_(false, 0)                                                                      \
    switch ([[maybe_unused]] const uint32_t psx_offset_ = 0, psx_resume_ = (ctx)->pc;             \
            (ctx)->pc = 0, rk::enter_calm(ctx), psx_resume_ ? psx_resume_ : (entry)) {             \
    default:                                                                                       \
        goto psx_exit_;

#define PSX_ALIAS_ENTRY(address) PSX_RESUME(address)

// A resume point: an interior address the routine can be entered at, and a local jump target.
#define PSX_RESUME(address)                                                                        \
    case (address):                                                                                \
    psx_L_##address : __attribute__((unused));

// A block with its instruction count (delay slot included); its braces hold its locals.
#define PSX_BLOCK(ctx, address, count)                                                             \
    if (rk::block_start(ctx, address, count))                                                      \
        goto psx_exit_;                                                                            \
    else

// Leave for the dispatcher (also after a failed aligned access or a leaving syscall).
#define PSX_LEAVE() goto psx_exit_

// Block ends. The delay slot has been executed already.

// Leaves for target: a jump, or running on past the routine's end into the next routine
// (ra kept).
#define PSX_JUMP(ctx, target)                                                                      \
    do {                                                                                           \
        const uint32_t psx_target_ = (target);                                                     \
        rk::block_end(ctx, psx_target_);                                                           \
        (ctx)->pc = psx_target_;                                                                   \
        goto psx_exit_;                                                                            \
    } while (0)

#define PSX_RUN_ON(ctx, next) PSX_JUMP(ctx, next)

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

// Game call run natively on the host stack while its text is intact and no listener hears
// dispatches (otherwise the dispatcher enters the callee, with its trace). When the callee returns
// to return_address and the dispatcher would only resume this routine there, an ordinary
// routine goes on at its label itself; otherwise it leaves.
#define PSX_CALL_NATIVE(ctx, target, return_address, routine)                                      \
    PSX_CALL_NATIVE_WITH(ctx, target, return_address, rk::call_routine(ctx, routine))

// The same for a callee that is an entry of an alias body.
#define PSX_CALL_NATIVE_ENTRY(ctx, target, return_address, body)                                   \
    PSX_CALL_NATIVE_WITH(ctx, target, return_address, PSX_ENTRY_STUB(ctx, body, target))

#define PSX_CALL_NATIVE_WITH(ctx, target, return_address, call)                                    \
    do {                                                                                           \
        (ctx)->gpr[rk::RA] = (return_address);                                                     \
        rk::block_end(ctx, target);                                                                \
        static constinit PsxCalleeRow psx_callee_{0, 0, -1};                                       \
        if (psx_game_call_native_ok_at(&psx_callee_, target)) {                                    \
            (ctx)->pc = 0;                                                                         \
            call;                                                                                  \
            static constinit PsxReturnSite psx_return_{0, -1, nullptr};                          \
            if (psx_resumes_here_ && psx_native_resume(ctx, &psx_return_, return_address, psx_self_)) { \
                psx_case_ = (return_address);                                                      \
                goto psx_reswitch_;                                                                \
            }                                                                                      \
        } else {                                                                                   \
            (ctx)->pc = (target);                                                                  \
        }                                                                                          \
        goto psx_exit_;                                                                            \
    } while (0)

// Runs on past the routine's end into the routine at next (ra kept): a direct call while next's
// text is intact, else next is left for the dispatcher.
#define PSX_RUN_ON_NATIVE(ctx, next, routine) PSX_RUN_ON_NATIVE_WITH(ctx, next, rk::call_routine(ctx, routine))

#define PSX_RUN_ON_NATIVE_WITH(ctx, next, call)                                                    \
    do {                                                                                           \
        rk::block_end(ctx, next);                                                                  \
        static constinit PsxCalleeRow psx_callee_{0, 0, -1};                                       \
        if (psx_game_text_native_ok_at(&psx_callee_, next)) {                                      \
            (ctx)->pc = 0;                                                                         \
            call;                                                                                  \
        } else {                                                                                   \
            (ctx)->pc = (next);                                                                    \
        }                                                                                          \
        goto psx_exit_;                                                                            \
    } while (0)

// A block end whose successor is a resume point of this routine (first copy's address).
#define PSX_GOTO(ctx, address)                                                                     \
    do {                                                                                           \
        rk::block_end(ctx, (address) + psx_offset_);                                               \
        goto psx_L_##address;                                                                      \
    } while (0)

// A polling loop's back edge to a resume point of this routine: the block end, then the passes
// that can run at once (site: a static PsxPollSite, shape: the loop's PsxPollShape).
#define PSX_GOTO_POLL(ctx, address, site, shape)                                                   \
    do {                                                                                           \
        rk::block_end(ctx, (address) + psx_offset_);                                               \
        psx_poll_compress(ctx, &(site), shape);                                                    \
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

// A conditional branch that leaves the routine when taken (ra kept); else a resume point.
#define PSX_BRANCH_OUT(ctx, condition, target, fallthrough)                                        \
    do {                                                                                           \
        if (condition) {                                                                           \
            PSX_JUMP(ctx, target);                                                                 \
        }                                                                                          \
        PSX_GOTO(ctx, fallthrough);                                                                \
    } while (0)

// A conditional branch to a resume point whose fall-through runs on into the next routine.
#define PSX_BRANCH_RUN_ON(ctx, condition, taken, next)                                             \
    do {                                                                                           \
        if (condition) {                                                                           \
            PSX_GOTO(ctx, taken);                                                                  \
        }                                                                                          \
        PSX_JUMP(ctx, next);                                                                       \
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
