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

// ---- guest memory ----

// Base of the 2 MiB guest RAM array; null before memory exists.
uint8_t* memory_get_ram_ptr();

// ---- execution state read by diagnostics ----

// What the emulation thread runs: 0 generated code, 1 interpreter, 3 native from a nested call, 4 GP0 commands.
extern int g_exec_phase;
// Guest PC of the store being executed.
extern uint32_t g_debug_last_store_pc;
// Last BIOS-table key dispatched.
extern uint32_t g_debug_current_func_addr;

// ---- interrupt check ----

// Non-zero while a guest exception handler runs nested.
int psx_get_in_exception();
// Compiled-code resume PC noted by the current or last interrupt check (0 when none).
uint32_t psx_compiled_irq_resume_pc();
// Guest PC at the last interrupt check (0 when none).
uint32_t psx_last_irq_check_pc();
