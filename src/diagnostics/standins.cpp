#include "diagnostics/diagnostics.h"

#include <cstdio>
#include <cstdlib>

// Stand-in for the fatal path: prints the reason and exits with status 1.
void psx_fatal_halt(const char* reason)
{
    std::fprintf(stderr, "corvantis: FATAL: %s\n", reason ? reason : "(fatal)");
    std::exit(1);
}
