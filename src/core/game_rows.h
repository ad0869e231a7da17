// The game routine table as the dispatcher installed it (dispatch.cpp), and the look-ups the
// dispatch path makes in place: a PC's row and whether its text still passes the range check.
#pragma once

#include "core/core.h"
#include "core/interpreter_internal.h"
#include "core/interrupt_quiet.h"
#include "core/row_index.h"
#include "core/row_verdicts.h"

struct GameRows {
    const GameDispatchEntry* table;
    const GameCodeRange* ranges;
    uint32_t rows; // up to the terminating zero row
    // The last key looked up and its row (or NONE): a dispatch checks a row's text, then runs it.
    uint32_t last_key;
    int32_t last_row;
};

extern GameRows g_game_rows;
extern LastingRowIndex g_game_row_index;

// The row of a key the index does not suit, by search (dispatch.cpp).
int32_t game_row_searched(uint32_t key);
// The range check of a row with no kept pass; keeps the pass (dispatch.cpp).
int game_row_check_text(uint32_t row);

// The row of address a (compared in its low 29 bits), or RowIndex::NONE.
inline int32_t game_row_of(uint32_t a)
{
    GameRows& g = g_game_rows;
    const uint32_t key = a & psx::PHYS_MASK;
    if (key == g.last_key)
        return g.last_row;
    const RowIndex& index = g_game_row_index.get();
    const int32_t row = __builtin_expect(index.searched(), false) ? game_row_searched(key) : index.find(key);
    g.last_key = key;
    g.last_row = row;
    return row;
}

// game_row_of without the last-key note, for a path that looks a key up once.
inline int32_t game_row_find_once(uint32_t a)
{
    const uint32_t key = a & psx::PHYS_MASK;
    const RowIndex& index = g_game_row_index.get();
    return __builtin_expect(index.searched(), false) ? game_row_searched(key) : index.find(key);
}

// psx_game_text_native_ok of a row: its kept pass while that holds, else the range check.
inline int game_row_native_ok(uint32_t row)
{
    const GameDispatchEntry* r = &g_game_rows.table[row];
    // The row is read when it runs, next after this check.
    __builtin_prefetch(&r->resume_pc);
    __builtin_prefetch(&r->routine);
    if (row_verdict_holds(row))
        return 1;
    return game_row_check_text(row);
}

inline int game_text_native_ok(uint32_t a)
{
    const int32_t row = game_row_of(a);
    return row < 0 ? 0 : game_row_native_ok(uint32_t(row));
}

// psx_dispatch_game_intact for a's row: the entry's interrupt check (its quiet case in place),
// the row's resume PC, the vsync-query accelerator's offer, then the routine.
inline void game_row_run(CPUState* ctx, uint32_t a, uint32_t row)
{
    const GameDispatchEntry& r = g_game_rows.table[row];
    if (!psx_interrupt_check_quiet(ctx, a))
        psx_check_interrupts_unquiet_at(ctx, a);
    ctx->pc = r.resume_pc;
    if (__builtin_expect(g_vsync_query_func != a, 1) || !psx_vsync_query_hle_try(ctx, a)) {
        g_psx_entered_routine = r.routine;
        r.routine(ctx);
    }
}

// interp_enter_native for a's row, in place on the dispatch path.
inline void game_row_enter_native(CPUState* ctx, uint32_t a, uint32_t row)
{
    ++g_mixed_depth;
    if (PSX_UNLIKELY(g_lsf_hooked))
        ls_func_enter(a, ctx);
    const int saved_phase = g_exec_phase;
    g_exec_phase = 3;
    game_row_run(ctx, a, row);
    g_exec_phase = saved_phase;
    if (PSX_UNLIKELY(g_lsf_hooked))
        ls_func_exit(a, ctx, 1);
    --g_mixed_depth;
}

// The RAM-code dispatcher's steps for pc once its row was found intact (its active and phase
// flags set, their earlier values given): the routine entered natively with the exit PC left to
// the dispatch loop when from_loop, the exit's checks, the flags put back.
inline void dirty_ram_run_intact_row(CPUState* ctx, uint32_t pc, uint32_t stop, int from_loop, uint32_t row,
                                     int saved_active, int saved_phase)
{
    const PsxResumeOwner owner = g_psx_resume_owner;
    g_psx_resume_owner = {from_loop, stop};
    game_row_enter_native(ctx, pc, row);
    g_psx_resume_owner = owner;
    // E1 of a routine run natively: nothing interpreted, no fingerprint to log.
    if (PSX_UNLIKELY(ctx->pc == 0))
        dirty_ram_latch_pc_zero(ctx, pc);
    dirty_ram_exit_gap_check(ctx);
    g_dirty_interp_active = saved_active;
    g_exec_phase = saved_phase;
}
