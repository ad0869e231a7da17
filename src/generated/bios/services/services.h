// The ROM's kernel services (events, threads, the game-code patch engine, system information,
// glyph lookup) and GPU command routines: shared addresses and small helpers of the routines in
// this folder.
//
// Block charges: no description gives these routines' instructions, so every block's count is
// an estimate of the code it stands for (one instruction per register operation, load or
// store, two per branch, jump or call with its delay slot, a nop after a load whose value the
// next instruction uses).
#pragma once

#include "core/routine_kit.h"

#include <cstdint>

namespace svc {

using namespace rk;

// ---- KernelSystemTable words ----
constexpr int16_t SYS_PROCESS = 0x108, SYS_TCB = 0x110, SYS_TCB_SIZE = 0x114, SYS_EVCB = 0x120,
                  SYS_EVCB_SIZE = 0x124;

// ---- records ----
constexpr uint32_t EVCB_BYTES = 28, TCB_BYTES = 192;
constexpr int16_t EV_CLASS = 0, EV_STATUS = 4, EV_SPEC = 8, EV_MODE = 12, EV_HANDLER = 16;
constexpr uint32_t EV_FREE = 0, EV_DISABLED = 0x1000, EV_ENABLED = 0x2000, EV_DELIVERED = 0x4000;
constexpr uint32_t EVENT_TAG = 0xF1000000, THREAD_TAG = 0xFF000000;
constexpr int16_t TCB_STATUS = 0, TCB_WORD4 = 4, TCB_GP = 120, TCB_SP = 124, TCB_FP = 128, TCB_RESUME = 136;
constexpr uint32_t TCB_FREE = 0x1000, TCB_IN_USE = 0x4000;

// ---- neighbours ----
constexpr uint32_t A0_VECTOR = 0xA0;
constexpr uint32_t PRINT_STUB = 0xBFC06990;  // A0 function 0x3F: formatted print
constexpr uint32_t PRINT = 0xBFC04F64;       // the print front end


} // namespace svc

// A run of loads and stores; a misaligned one leaves the routine.
#define SVC_MEM(expr)                                                                               \
    if (!(expr))                                                                                    \
    PSX_LEAVE()
