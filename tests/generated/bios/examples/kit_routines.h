// Routines written with the routine kit for its own tests.
#pragma once

#include "core/core.h"

namespace kit {

constexpr uint32_t LEAF = 0x8000B000;          // *(a0 + 4) = v0 = *a0 + 1
constexpr uint32_t CALLER = 0x8000B100;        // frame, calls STUBBED(s0 + 0x10), *(a0 + 8) = v0
constexpr uint32_t CALLER_RESUME = 0x8000B118; // its plain continuation entry
constexpr uint32_t COPIER = 0x8000B200;        // calls LEAF, then v1 = *(a0 + 4) * 2, returns
constexpr uint32_t COPIER_RESUME = 0x8000B208; // its own-copy continuation entry
constexpr uint32_t ALIAS_A = 0x8000B310;       // v0 = 1
constexpr uint32_t ALIAS_B = 0x8000B320;       // v0 = 2 (joins ALIAS_A's tail)
constexpr uint32_t SPIN = 0x8000B400;          // jumps to itself
constexpr uint32_t IO_POLL = 0x8000B500;       // v0 = I_MASK (word), v1 = I_STAT low half, signed
constexpr uint32_t STUBBED = 0x8000B800;       // no routine: the rig stubs it

void leaf(CPUState* ctx);
void caller(CPUState* ctx);
void copier(CPUState* ctx);
void copier_cont_8000B208(CPUState* ctx);
void psx_alias_body_8000B300(CPUState* ctx, uint32_t entry);
void spin(CPUState* ctx);
void io_poll(CPUState* ctx);

} // namespace kit
