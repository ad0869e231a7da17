#pragma once

#include "core/routine_kit.h"

namespace example {

constexpr uint32_t RECORD = 0x80003000;         // A0 function 0x40
constexpr uint32_t RECORD_RETURN = 0x80003014;  // the call's return: a continuation entry
constexpr uint32_t RECORD_RESUME_ROM = 0xBFC20FE8;
constexpr uint32_t NEIGHBOUR = 0x80003100;      // another issue's routine: stubbed
constexpr uint32_t A0_NUMBER = 0x40;

void record_result(CPUState* ctx);

} // namespace example
