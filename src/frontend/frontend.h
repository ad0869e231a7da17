// Host front end: public interface.
#pragma once

// ---- not built yet (standins.cpp) ----

// Starvation hooks called by the device catch-up (empty in this system).
void starvation_watchdog_check();
void starvation_ring_pc_sample();

// ---- stack-use profile ----

// The front end's stack-use profile as one JSON object; returns its length.
int stack_profile_json(char* buffer, int size);

// ---- netplay entry points (inactive in this system) ----

int psx_netplay_is_resimulating();
