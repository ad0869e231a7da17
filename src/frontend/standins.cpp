#include "frontend/frontend.h"

// Stand-in for the starvation watchdog check.
void starvation_watchdog_check() {}
// Stand-in for the starvation PC sample.
void starvation_ring_pc_sample() {}
