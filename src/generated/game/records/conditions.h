// The condition routines' shared forms: the published words and the deciding branch.
#pragma once

#include "records.h"

namespace game_records {

// lw rt, ConditionInput / ConditionSide (gp-relative).
inline bool load_input(CPUState* ctx, uint32_t rt) { return lw_at(ctx, rt, rk::GP, INPUT_GP); }
inline bool load_side(CPUState* ctx, uint32_t rt) { return lw_at(ctx, rt, rk::GP, SIDE_GP); }
// sw v0, ConditionVerdict.
inline bool store_verdict(CPUState* ctx) { return sw_at(ctx, rk::V0, rk::GP, VERDICT_GP); }
// The deciding branch and its delay slot, v0 := 1 on both paths.
inline void decide(CPUState* ctx)
{
    rk::steps(ctx, 1);
    li(ctx, rk::V0, 1);
}

} // namespace game_records
