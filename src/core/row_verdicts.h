// Remembered passes of the game rows' range checks. A row whose code ranges passed keeps its
// pass until something that could change the answer happens to one of its pages: a store that
// marks the page modified, a range marked executable (DMA, mods, data shards), a state load, a
// new image or a blessing. Only passes are kept: a failing check counts and records each time.
// The answer with a kept pass is the one the check would give.
#pragma once

#include "core/memory_internal.h"

#include <cstdint>

struct GameDispatchEntry;
struct GameCodeRange;

struct RowVerdicts {
    uint8_t* passed = nullptr; // per row: 1 while its pass holds
    uint32_t rows = 0;
    // The dirty rule's inputs the passes were made under.
    DirtyRuleInputs inputs = {0, 0, -1, -1};
    // Translation writes RAM directly while it listens: no pass is kept meanwhile.
    bool suspended = false;
};

extern RowVerdicts g_row_verdicts;

// The rows of a newly installed game table; every pass dropped.
void row_verdicts_build(const GameDispatchEntry* rows, uint32_t row_count, const GameCodeRange* ranges);
// Keeps the pass of a row whose ranges just passed.
void row_verdicts_note_pass(uint32_t row, const GameCodeRange* ranges, uint32_t count);
// No pass kept while on; every pass dropped at each change.
void row_verdicts_suspend(bool on);

inline bool row_verdict_holds(uint32_t row)
{
    const RowVerdicts& v = g_row_verdicts;
    // The rule's inputs compared together: one branch for the common case.
    const uint64_t changed = dirty_rule_inputs_differ(v.inputs, g_dirty_rule_inputs) | uint64_t(v.suspended);
    return v.passed[row] != 0 && changed == 0;
}
