// Coprocessor stores for guest routines: swc2 writes a coprocessor register's value, not a
// general register's, through the same store path as rk::sw.
#pragma once

#include "core/routine_kit.h"

namespace rk {

// The store of a charged swc2 at pc (its step already taken, so a GTE stall can come between).
inline void store_coprocessor_word(CPUState* ctx, uint32_t pc, uint32_t address, uint32_t value)
{
    g_debug_last_store_pc = pc;
    ctx->write_word(address, value);
}

} // namespace rk
