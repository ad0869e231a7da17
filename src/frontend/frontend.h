// Host front end: public interface.
#pragma once

#include <cstdint>

// ---- not built yet (standins.cpp) ----

// Starvation hooks called by the device catch-up (empty in this system).
void starvation_watchdog_check();
void starvation_ring_pc_sample();

// ---- stack-use profile ----

// The front end's stack-use profile as one JSON object; returns its length.
int stack_profile_json(char* buffer, int size);

// ---- netplay entry points (inactive in this system) ----

int psx_netplay_is_resimulating();
// The CD command-bisect log switch; always 0.
int psx_netplay_cd_bisect_active();
// The netplay simulation tick; always 0.
uint32_t psx_netplay_sim_tick();

// ---- vblank frame tick ----

// Vblank counter, incremented first thing in every tick (defined with the debug globals).
extern uint64_t s_frame_count;

// ---- netplay entry points ----

// 1 while netplay runs; never in this system.
int psx_netplay_active();
// The rollback's sticky block PC (0 when none).
uint32_t psx_netplay_rb_sticky_bb_pc();
