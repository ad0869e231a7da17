// The runtime's hooks into the layers above it.
#include "core/core.h"

namespace {

// Holds the callbacks through which the runtime reaches the layers above it. They start as
// functions that do nothing or return 0, so a caller can use a hook without testing for null, and
// registration replaces them one by one.
void no_poll(CPUState*, uint32_t) {}
int not_active() { return 0; }
int no_recovery(CPUState*, uint32_t*) { return 0; }
void no_capture(const CPUState*) {}
void nothing() {}

} // namespace

RuntimeHooks g_runtime_hooks = {no_poll, no_poll, no_poll, not_active, no_recovery, no_capture, nothing, nothing};
int (*g_psx_netplay_active_hook)() = not_active;
int g_psx_netplay_hooked = 0;

void runtime_register_hooks(const RuntimeHooks& hooks)
{
    RuntimeHooks& h = g_runtime_hooks;
    // A null member leaves the current hook in place, so layers can register their own hooks in
    // separate calls.
    if (hooks.savestate_poll) h.savestate_poll = hooks.savestate_poll;
    if (hooks.netplay_poll) h.netplay_poll = hooks.netplay_poll;
    if (hooks.rewind_poll) h.rewind_poll = hooks.rewind_poll;
    if (hooks.netplay_active) {
        // Both copies of this hook must change together; the flag then stays 1 through later
        // registrations.
        h.netplay_active = g_psx_netplay_active_hook = hooks.netplay_active;
        g_psx_netplay_hooked = 1;
    }
    if (hooks.netplay_recover_null_pc) h.netplay_recover_null_pc = hooks.netplay_recover_null_pc;
    if (hooks.game_started) h.game_started = hooks.game_started;
    if (hooks.starvation_check) h.starvation_check = hooks.starvation_check;
    if (hooks.starvation_pc_sample) h.starvation_pc_sample = hooks.starvation_pc_sample;
}
