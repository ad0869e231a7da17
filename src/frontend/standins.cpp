#include "frontend/frontend.h"

// Stand-in for the starvation watchdog check.
void starvation_watchdog_check() {}
// Stand-in for the starvation PC sample.
void starvation_ring_pc_sample() {}
// Stand-in for the front end's frame counter.
uint64_t s_frame_count = 0;
