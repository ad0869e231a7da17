// Host front end, vblank tick, runtime hooks, host events, fibers and the on-screen overlay: declarations used inside the front end and its tests.
#pragma once

#include "frontend/frontend.h"

// ---- vblank frame tick (vblank_tick.cpp) ----

struct VblankResult {
    int netplay_active;
    int skip_pacing;
    int barrier_arg;
};
extern int s_fps_telemetry_enabled;
extern uint64_t s_fps_last_time;
extern uint64_t s_fps_last_frame;
void sdl_vblank_present_body(VblankResult* result);
// Tests only: back to the start state of the tick (counters, turbo, movie skip, switches).
void vblank_tick_reset_for_tests();
// Tests only: a fabricated keyboard state and modifier state for the Turbo key (null: SDL's).
void vblank_tick_set_keyboard_for_tests(const uint8_t* keys, unsigned modifiers);

// ---- host events, hotkey actions and the save-state menu loop (host_events.cpp) ----

extern int savestate_menu_open;
extern int savestate_menu_slot;

// Step 7 of the tick: events, hotkeys, pad chords, the menu loop while it is open.
void host_events_tick();
// The window-close exit: records the origin, runs the teardown set below and ends the process
// with status 0.
[[noreturn]] void host_window_close_exit();
// Tests only: closes the menu and forgets the chord and key states (and the pacing below).
void host_events_reset_for_tests();
// Tests only: what the menu loop does between passes instead of waiting (null: wait again).
void host_events_set_menu_pacing_for_tests(void (*between_passes)());

// ---- host fibers (host_fibers.cpp) ----

void* psx_fiber_current();
void psx_fiber_switch(void* fiber);
void psx_fiber_destroy(void* fiber);

// ---- on-screen overlay and volume (host_overlay.cpp) ----

void host_osd_push(const char* text, int duration_ms);
void host_osd_set_status(const char* text);
void host_osd_show_volume();
int host_volume_get();
int host_volume_set(int v);
void host_volume_adjust(int delta);
void host_osd_draw_sdl(SDL_Renderer* renderer);
