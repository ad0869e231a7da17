// Diagnostics and debug server: public interface.
#pragma once

#include <cstdint>

// ---- fatal path ----

// The one fatal path: records the reason ("(fatal)" when null) and ends the run.
[[noreturn]] void psx_fatal_halt(const char* reason);

// ---- not built yet (standins.cpp) ----

// Appends a record (kind, detail, aux word) to the event ring; returns the execution mode.
int32_t event_ring_record_aux(int32_t kind, int32_t detail, uint32_t aux);
