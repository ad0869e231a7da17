// Host front end: public interface.
#pragma once

// ---- not built yet (standins.cpp) ----

// Starvation hooks called by the device catch-up (empty in this system).
void starvation_watchdog_check();
void starvation_ring_pc_sample();
