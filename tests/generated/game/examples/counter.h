#pragma once

#include "core/routine_kit.h"

namespace example {

constexpr uint32_t BUMP = 0x80010000;          // calls COUNT_NEXT, then adds 0x100
constexpr uint32_t BUMP_RETURN = 0x80010010;   // the call's return: an interior row
constexpr uint32_t COUNT_NEXT = 0x80010200;    // counter + 1, stored (alias entry)
constexpr uint32_t COUNT_RESET = 0x8001020C;   // counter = 0x10, stored (alias entry)
// The counter: a gp-relative word (gp - 0x7FF0).
constexpr int16_t COUNTER_GP_OFFSET = -0x7FF0;

void bump_and_offset(CPUState* ctx);
void counter_body(CPUState* ctx, uint32_t entry);

} // namespace example
