// Internal: the idle-loop detector's reset used by the clock resync.
#pragma once

#include <cstdint>

// Forgets the watched loop: PC 0, streak 0, no snapshot, no progress register,
// last cycle = the given cycle.
void psx_idle_detector_reset(uint64_t cycle);
