#include "frontend/frontend.h"

// Stand-in for the front end's vblank counter.
uint64_t s_frame_count = 0;
// Stand-in for the netplay state: never active.
int psx_netplay_active() { return 0; }
// Stand-in for the rollback's sticky block PC: none.
uint32_t psx_netplay_rb_sticky_bb_pc() { return 0; }
