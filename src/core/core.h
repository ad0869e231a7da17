// Guest CPU runtime: public interface.
#pragma once

#include "core/cpu_state.h"

// ---- cycle clock ----

// Guest CPU cycles since boot, without the pending batch.
extern uint64_t psx_cycle_count;
// The current cycle as devices and diagnostics see it (includes the pending batch).
uint64_t psx_get_cycle_count();

// ---- interrupt controller ----

// Sets the I_STAT bit of the line (0 vblank .. 9 SPU) and refreshes Cause.IP2.
void psx_irq_raise(uint32_t line, uint32_t tag);
