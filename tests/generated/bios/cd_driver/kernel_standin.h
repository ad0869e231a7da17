// Test stand-ins for the kernel's exception entry, chain-0 walk and return from exception.
#pragma once

#include "core/routine_kit.h"

#include <cstdint>

namespace cd_standin {

constexpr uint32_t EXCEPTION_WALK = 0x7A00, RETURN_FROM_EXCEPTION = 0x7A40, WAIT_FOR_EVENT = 0x7A80;
constexpr uint32_t SAVE = 0x7C00;   // the interrupted registers
constexpr uint32_t CURSOR = 0x7B00; // the chain record in hand
constexpr uint32_t SEEN = 0x7B04;   // specs delivered (OR), kept by the B0:07 fake

void exception_walk(CPUState* ctx);
void return_from_exception(CPUState* ctx);
void wait_for_event(CPUState* ctx);

} // namespace cd_standin
