// Unaligned word accesses for guest routines: the lwl/lwr and swl/swr pairs.
#pragma once

#include "core/routine_kit.h"

namespace rk {

// lwl/lwr of a word at any alignment: 2 instructions.
inline void load_unaligned(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    const uint32_t address = addr(ctx, base, offset);
    advance(ctx);
    set(ctx, rt, psx_lwl(ctx, address + 3, reg(ctx, rt), rt, mask(base)));
    advance(ctx);
    set(ctx, rt, psx_lwr(ctx, address, reg(ctx, rt), rt, mask(base)));
}

// swl/swr of a word at any alignment: 2 instructions.
inline void store_unaligned(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    const uint32_t address = addr(ctx, base, offset);
    step(ctx, mask(rt, base));
    g_debug_last_store_pc = here() - 4;
    psx_swl(ctx, address + 3, reg(ctx, rt));
    step(ctx, mask(rt, base));
    g_debug_last_store_pc = here() - 4;
    psx_swr(ctx, address, reg(ctx, rt));
}

} // namespace rk
