// Diagnostics and debug server: public interface.
#pragma once

#include <cstdint>

// ---- fatal path ----

// The one fatal path: records the reason ("(fatal)" when null) and ends the run.
[[noreturn]] void psx_fatal_halt(const char* reason);

// ---- registered CPU context and event ring ----

struct CPUState;
// The registered CPU context (null when none).
extern CPUState* debug_cpu_ptr;
// Guest r31 and r29 of the registered context (0 when none).
uint32_t debug_guest_ra();
uint32_t debug_guest_sp();
// Appends an event to the diagnostics event ring.
void event_ring_record_aux(int kind, int detail, int aux);
