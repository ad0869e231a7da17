#include "diagnostics/diagnostics.h"

#include <cstdio>
#include <cstdlib>

// Stand-in for the fatal path: prints the reason and exits with status 1.
void psx_fatal_halt(const char* reason)
{
    std::fprintf(stderr, "corvantis: FATAL: %s\n", reason ? reason : "(fatal)");
    std::exit(1);
}

// Stand-in for the registered CPU context: none.
CPUState* debug_cpu_ptr = nullptr;
// Stand-in for the registered context's r31.
uint32_t debug_guest_ra() { return 0; }
// Stand-in for the registered context's r29.
uint32_t debug_guest_sp() { return 0; }
// Stand-in for the event ring: records nothing.
void event_ring_record_aux(int, int, int) {}
