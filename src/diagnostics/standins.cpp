#include "diagnostics/diagnostics.h"

#include <cstdio>
#include <cstdlib>

// Stand-in for the fatal path: prints the reason and exits with status 1.
void psx_fatal_halt(const char* reason)
{
    std::fprintf(stderr, "corvantis: FATAL: %s\n", reason ? reason : "(fatal)");
    std::exit(1);
}

// Stand-in for the event ring (records nothing; generated code mode).
int32_t event_ring_record_aux(int32_t, int32_t, uint32_t) { return 1; }
