// The game routine table as the dispatcher installed it (dispatch.cpp), and the look-ups the
// dispatch path makes in place: a PC's row and whether its text still passes the range check.
#pragma once

#include "core/core.h"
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
