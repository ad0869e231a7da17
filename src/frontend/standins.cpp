#include "frontend/frontend.h"

// Stand-in for the starvation watchdog check.
void starvation_watchdog_check() {}
// Stand-in for the starvation PC sample.
void starvation_ring_pc_sample() {}
// Stand-in for the boot-state capture: none armed.
void boot_state_trigger_capture(CPUState*) {}

// Stand-in for the stack-use profile: writes nothing.
int stack_profile_json(char*, int) { return 0; }
// Stand-in for the netplay re-simulation query.
int psx_netplay_is_resimulating() { return 0; }
// Stand-in for the CD command-bisect switch: off.
int psx_netplay_cd_bisect_active() { return 0; }
// Stand-in for the netplay simulation tick.
uint32_t psx_netplay_sim_tick() { return 0; }

// Stand-in for the netplay state: never active.
int psx_netplay_active() { return 0; }
// Stand-in for the rollback's sticky block PC: none.
uint32_t psx_netplay_rb_sticky_bb_pc() { return 0; }

// Stand-in for the save-state menu's notification: no message.
void psx_frontend_on_savestate_notify(int, int, int) {}
// Stand-in for the front-end resets after a load: nothing to reset.
void psx_frontend_on_savestate_loaded() {}

// Stand-in for the host volume of the on-screen overlay: full volume.
int host_volume_get() { return 100; }
