// The front end's services that the runtime calls, registered as its hooks, and those the
// devices and the presenter ask for.
#include "core/core.h"
#include "core/host_hooks.h"
#include "gpu/gl/gl.h"
#include "platform/platform.h"
#include "frontend/frontend.h"
#include "frontend/diagnostics_internal.h"
#include "frontend/netplay_internal.h"
#include "frontend/savestate_internal.h"

namespace {

// Connects front-end functions to the hook tables through which other subsystems call them. Two
// tables start out filled with stand-alone defaults that do nothing or return zero or null, so a
// caller can invoke those entries without testing for null. The two registration functions install
// the real services: one hands a RuntimeHooks set to runtime_register_hooks, the other assigns the
// netplay and presenter tables directly.
int no_override(uint16_t*) { return 0; }
int off() { return 0; }
void no_frame(int) {}
void nothing() {}
void no_pad(int, uint16_t, uint8_t, uint8_t, uint8_t, uint8_t, int) {}

// Returns a pointer to a function taking and returning nothing; the default has none to give.
void (*no_provider())() { return nullptr; }
// Like the other defaults with output pointers, it writes nothing, so a caller must set its
// variables beforehand; runtime_perf_snapshot clears its struct for this reason.
void no_counters(uint32_t*, uint32_t*, uint32_t*, uint64_t*, uint64_t*, uint64_t*, uint32_t*, uint32_t*,
                 uint32_t*, uint32_t*, uint32_t*) {}
void no_hot(uint32_t*, uint64_t*) {}
void no_shadow(uint64_t*, uint64_t*, uint32_t*) {}
void no_capture_status(uint32_t*, uint32_t*, uint64_t*) {}
unsigned none() { return 0; }
void no_timing(uint64_t*, uint64_t*, uint64_t*) {}
void no_skips(uint64_t*, uint64_t*, uint64_t*, uint64_t*, uint64_t*, uint64_t*) {}

} // namespace

// A replacement for any entry must keep the exact signature, and an entry set to null would break
// callers that do not test it.
SelfCheckHooks g_selfcheck_hooks = {
    .mash_override = no_override,
    .replay_input = off,
    .finish_frame = no_frame,
    .flush_load = nothing,
    .input_locked = off,
    .resim_active = off,
    .note_pad = no_pad,
};

OverlayStatusHooks g_overlay_status_hooks = {
    .autocapture_tick = nothing,
    .provider_poll = no_provider,
    .get_counters = no_counters,
    .take_hot_native = no_hot,
    .get_shadow_summary = no_shadow,
    .autocapture_get_status = no_capture_status,
    .capture_count = none,
    .get_load_timing = no_timing,
    .get_ci_skip_diag = no_skips,
};

void frontend_register_runtime_hooks()
{
    // Value-initialised so that hooks not assigned below hold their default instead of an
    // indeterminate pointer.
    RuntimeHooks hooks{};
    hooks.savestate_poll = savestate_poll;
    hooks.netplay_poll = psx_netplay_poll_snap;
    hooks.rewind_poll = psx_rewind_poll;
    // No netplay status is registered: every session service of this build answers "inactive",
    // which the core answers itself without a call at each block end and interrupt check.
    hooks.netplay_recover_null_pc = psx_netplay_rb_recover_null_pc;
    hooks.game_started = boot_state_trigger_capture;
    hooks.starvation_check = starvation_watchdog_check;
    hooks.starvation_pc_sample = starvation_ring_pc_sample;
    runtime_register_hooks(hooks);
}

void frontend_register_hooks()
{
    // Assigning the whole table also resets any member not named here, so a new hook has to be
    // added to this list to take effect.
    g_netplay_hooks = {
        .active = psx_netplay_active,
        .sim_tick = psx_netplay_sim_tick,
        .cd_bisect_active = psx_netplay_cd_bisect_active,
        .is_resimulating = psx_netplay_is_resimulating,
        .rb_sticky_bb_pc = psx_netplay_rb_sticky_bb_pc,
    };
    // The presenter reaches latency marks, screenshots, on-screen images and rewind state through
    // this table, without calling the front end by name.
    g_presenter_hooks = {
        .latency_mark = latency_ring_mark,
        .sleep_ms = psx_host_sleep_ms,
        .vsync_owns_cadence = psx_present_vsync_owns_cadence,
        .shot_take = present_shot_take,
        .shot_done = present_shot_done,
        .osd_image = host_osd_image,
        .osd_volume_image = host_osd_volume_image,
        .rewind_overlay_image = psx_rewind_overlay_image,
        .savestate_menu_overlay_image = psx_savestate_menu_overlay_image,
        .rewind_slide = psx_rewind_slide,
        .osd_needs_present = host_osd_needs_present,
        .osd_present_done = host_osd_present_done,
    };
}
