// Host front end: public interface.
#pragma once

#include <cstdint>

// ---- not built yet (standins.cpp) ----

// Presented guest frames since boot.
extern uint64_t s_frame_count;

// Starvation hooks called by the device catch-up (empty in this system).
void starvation_watchdog_check();
void starvation_ring_pc_sample();
