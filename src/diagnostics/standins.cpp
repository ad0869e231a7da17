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
// Stand-in for the debug server's CPU pointer.
CPUState* debug_cpu_ptr = nullptr;
// Stand-in for the store trace hook.
void debug_server_trace_write_check(uint32_t, uint32_t, uint32_t, uint32_t) {}
// Stand-in for the I/O read trace hook.
void debug_server_trace_mmio_read(uint32_t, uint32_t, uint32_t) {}
// Stand-in for the I/O write trace hook.
void debug_server_trace_mmio_write(uint32_t, uint32_t, uint32_t) {}
// Stand-in for the RAM read watch.
void debug_server_trace_ram_read_watch(uint32_t, uint32_t) {}
// Stand-in for the parity trace's write note.
void parity_trace_note_write(uint32_t, uint32_t, uint32_t) {}
