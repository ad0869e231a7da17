// The front end's entries in the core, as they answer while no netplay session exists.
#include "core/host_hooks.h"

namespace {

int off() { return 0; }
uint32_t none() { return 0; }

} // namespace

NetplayHooks g_netplay_hooks = {
    .active = off,
    .sim_tick = none,
    .cd_bisect_active = off,
    .is_resimulating = off,
    .rb_sticky_bb_pc = none,
};
