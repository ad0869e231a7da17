#include "diagnostics/diagnostics.h"

#include <cstdio>
#include <cstdlib>

// Stand-in for the fatal path: prints the reason and exits with status 1.
void psx_fatal_halt(const char* reason)
{
    std::fprintf(stderr, "corvantis: FATAL: %s\n", reason ? reason : "(fatal)");
    std::exit(1);
}

// Stand-in for the event ring.
void event_ring_record_aux(uint32_t, uint32_t, uint32_t) {}
// Stand-in for the device trace.
void device_trace_note(uint32_t, uint32_t) {}
// Stand-in for the debug read-watch flag.
int g_ram_read_watch_active = 0;
