// Host front end: public interface.
#pragma once

#include <cstdint>

// ---- vblank frame tick ----

// Vblank counter, incremented first thing in every tick.
extern uint64_t s_frame_count;

// ---- netplay entry points ----

// 1 while netplay runs; never in this system.
int psx_netplay_active();
// The rollback's sticky block PC (0 when none).
uint32_t psx_netplay_rb_sticky_bb_pc();
