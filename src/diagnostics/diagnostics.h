// Diagnostics and debug server: public interface.
#pragma once

#include <cstdint>

// ---- fatal path ----

// The one fatal path: records the reason ("(fatal)" when null) and ends the run.
[[noreturn]] void psx_fatal_halt(const char* reason);

// ---- not built yet (standins.cpp) ----

// Appends one entry to the diagnostics event ring.
void event_ring_record_aux(uint32_t kind, uint32_t detail, uint32_t aux);
// Notes an interrupt-source event when the device trace is armed.
void device_trace_note(uint32_t source, uint32_t value);
// Set while the debug read watch is armed.
extern int g_ram_read_watch_active;
