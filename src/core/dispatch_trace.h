// The dispatcher's trace hook in place (function_trace.cpp keeps its state). With no optional
// listener it does only the always-on part, in its order: the recent-dispatch ring, the
// stack-switch ring, the bail note, the game-start test and the log freeze; with one, every
// step out of line.
#pragma once

#include "core/interpreter_internal.h"

#include <atomic>

// A stack pointer change beyond these bits is a stack switch.
constexpr uint32_t FNTRACE_STACK_DOMAIN_BITS = 0xFFFF;
// Dispatches of physical addresses below 0x40 freeze the instruction log.
constexpr uint32_t FNTRACE_LOW_VECTOR_BITS = 0x1FFFFFC0;

struct DispatchTrace {
    uint32_t listeners;           // DispatchListener bits and the trace's own
    int fntrace_all;              // PSX_FNTRACE_ALL: -1 until read at a dispatch, then 0 or 1
    uint32_t spdom_prev_sp;       // the last stack pointer seen
    uint64_t seen_bail_flattened; // g_psx_bail_flattened at the last bail note
};

extern DispatchTrace g_dispatch_trace;

// Every step of the hook, for a dispatch some listener hears.
void fntrace_record_listened(CPUState* ctx, uint32_t pc);
// A stack switch: the ring record (when a stack was seen before) and the new stack pointer.
void fntrace_note_stack_switch(const CPUState* ctx, uint32_t pc, uint32_t sp);
// The note of a flattened call bail.
void fntrace_note_bail(const CPUState* ctx, uint32_t pc);

// Whether some listener or the function trace hears dispatches (PSX_FNTRACE_ALL not yet read
// counts as heard: the full hook reads it).
inline bool fntrace_dispatch_heard()
{
    const DispatchTrace& t = g_dispatch_trace;
    return (t.listeners | uint32_t(std::atomic_ref<const int>(t.fntrace_all).load(std::memory_order_relaxed))) != 0;
}

// The always-on part's ring entry.
inline void fntrace_dispatch_ring_entry(const CPUState* ctx, uint32_t pc)
{
    // The clock read in place (psx_get_cycle_count).
    g_disp_tail[g_disp_tail_seq++ & (DISPATCH_TAIL_SIZE - 1)] = {psx_cycle_count + g_psx_cyc_batch, pc,
                                                                 ctx->gpr[interp::REG_RA], ctx->gpr[interp::REG_SP]};
}

// Whether the stack-switch or the bail note is due for a dispatch with stack pointer sp.
inline bool fntrace_dispatch_notes_due(uint32_t sp)
{
    const DispatchTrace& t = g_dispatch_trace;
    return ((sp ^ t.spdom_prev_sp) > FNTRACE_STACK_DOMAIN_BITS) | (g_psx_bail_flattened != t.seen_bail_flattened);
}

// The always-on part's steps after its ring entry.
inline void fntrace_note_dispatch_rest(CPUState* ctx, uint32_t pc)
{
    DispatchTrace& t = g_dispatch_trace;
    const uint32_t sp = ctx->gpr[interp::REG_SP];
    if (__builtin_expect((sp ^ t.spdom_prev_sp) > FNTRACE_STACK_DOMAIN_BITS, false))
        fntrace_note_stack_switch(ctx, pc, sp);
    if (__builtin_expect(g_psx_bail_flattened != t.seen_bail_flattened, false))
        fntrace_note_bail(ctx, pc);
    game_start_test(ctx, pc);
    if ((pc & FNTRACE_LOW_VECTOR_BITS) == 0)
        g_insn_log_frozen = 1;
}

// The hook's always-on part, for a dispatch nobody hears.
inline void fntrace_note_dispatch_unheard(CPUState* ctx, uint32_t pc)
{
    fntrace_dispatch_ring_entry(ctx, pc);
    fntrace_note_dispatch_rest(ctx, pc);
}

inline void fntrace_note_dispatch(CPUState* ctx, uint32_t pc)
{
    if (__builtin_expect(fntrace_dispatch_heard(), false)) {
        fntrace_record_listened(ctx, pc);
        return;
    }
    fntrace_note_dispatch_unheard(ctx, pc);
}
