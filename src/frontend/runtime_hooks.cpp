// The front end's services that the runtime calls, registered as its hooks.
#include "core/core.h"
#include "frontend/frontend.h"
#include "frontend/diagnostics_internal.h"
#include "frontend/netplay_internal.h"
#include "frontend/savestate_internal.h"

void frontend_register_runtime_hooks()
{
    RuntimeHooks hooks{};
    hooks.savestate_poll = savestate_poll;
    hooks.netplay_poll = psx_netplay_poll_snap;
    hooks.rewind_poll = psx_rewind_poll;
    hooks.netplay_active = psx_netplay_active;
    hooks.netplay_recover_null_pc = psx_netplay_rb_recover_null_pc;
    hooks.game_started = boot_state_trigger_capture;
    hooks.starvation_check = starvation_watchdog_check;
    hooks.starvation_pc_sample = starvation_ring_pc_sample;
    runtime_register_hooks(hooks);
}
