// Diagnostics and debug server: public interface.
#pragma once

#include <cstdint>

#include "core/cpu_state.h"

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
// The one CPU record, handed over at start-up; null before.
extern CPUState* debug_cpu_ptr;
// Hooks with no effect in this system: a RAM store (offset, old, new, width) and an I/O
// read or write (physical address, value, width).
void debug_server_trace_write_check(uint32_t offset, uint32_t old_value, uint32_t new_value,
                                    uint32_t width);
void debug_server_trace_mmio_read(uint32_t phys, uint32_t value, uint32_t width);
void debug_server_trace_mmio_write(uint32_t phys, uint32_t value, uint32_t width);
// Records a watched RAM read (RAM offset, value); called only while the watch is armed.
void debug_server_trace_ram_read_watch(uint32_t offset, uint32_t value);
// While the parity trace is armed, notes a write over watched words (RAM offset, width, PC).
void parity_trace_note_write(uint32_t offset, uint32_t width, uint32_t pc);
