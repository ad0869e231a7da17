// The ROM's string, number, sort, search and random-number routines: shared addresses and
// small helpers of the routines in this folder.
//
// Block charges: no description gives these routines' instructions, so every block's count is
// an estimate of the code it stands for (one instruction per register operation, load or
// store, two per branch, jump or call with its delay slot, a nop after a load whose value the
// next instruction uses). Block addresses follow from those counts.
#pragma once

#include "core/routine_kit.h"

#include <cstdint>

namespace lib {

using namespace rk;

// ---- kernel RAM of the library ----
constexpr uint32_t TOKEN_POSITION = 0x854C;  // the tokenizer's saved position
constexpr uint32_t SEED = 0x8548;            // the random generator's state
constexpr uint32_t CONVERSION_ERROR = 0x4C74;  // code of the last conversion failure
constexpr uint32_t ERROR_POINTER = 0x4B88;     // address of a second word for the same code
constexpr uint32_t ERR_INVALID = 22, ERR_RANGE = 34;

// ---- routines of this folder, by their ROM entry ----
constexpr uint32_t LENGTH = 0xBFC059CC, BOUNDED_COMPARE = 0xBFC05A68, FIND_ANY = 0xBFC05F08,
                   TEXT_TO_NUMBER = 0xBFC086E8, DECIMAL_TO_NUMBER = 0xBFC05C00;

inline bool sbx(CPUState* ctx, uint32_t pc, uint32_t rt, uint32_t base, int16_t offset)
{
    sb(ctx, pc, rt, base, offset);
    return true;
}
inline bool lbx(CPUState* ctx, uint32_t rt, uint32_t base, int16_t offset)
{
    lb(ctx, rt, base, offset, true);
    return true;
}


} // namespace lib

// A run of loads and stores; a misaligned one leaves the routine.
#define LIB_MEM(expr)                                                                               \
    if (!(expr))                                                                                    \
    PSX_LEAVE()
