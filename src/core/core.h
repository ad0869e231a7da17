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

// ---- GTE timing ----

// Latency in cycles of a GTE command, by the low 6 bits of the command word.
uint32_t psx_gte_cmd_latency(uint32_t command);
// Waits for the previous GTE command, then arms gte_ready_cycle = clock + latency; returns it.
uint64_t psx_gte_set(CPUState* ctx, uint32_t latency);

// ---- diagnostic globals ----

// Guest address of the routine last entered at its start.
extern uint32_t g_psx_last_fn_entry;
// 1 while the interpreter runs.
extern int g_dirty_interp_active;
