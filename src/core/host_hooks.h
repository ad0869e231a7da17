// What the devices and the renderer ask of the front end above them, carried by the core: the
// netplay session's state. The front end fills the table at start-up (its register_hooks,
// called by the program's wiring); until then no session runs.
#pragma once

#include <cstdint>

struct NetplayHooks {
    // Non-zero while a netplay session runs.
    int (*active)();
    // The session's simulation tick.
    uint32_t (*sim_tick)();
    // Non-zero while the CD bisect trace is on.
    int (*cd_bisect_active)();
    // Non-zero while a rollback re-simulates frames.
    int (*is_resimulating)();
    // The PC a rollback keeps for the present's safe-point test (0 none).
    uint32_t (*rb_sticky_bb_pc)();
};

extern NetplayHooks g_netplay_hooks;
