// Host front end, presentation: presenter, present paths, pacing, smoothing, interpolation, screenshots, PNG: declarations used inside the front end and its tests.
#pragma once

#include "frontend/frontend.h"

// ---- host window and presenter objects (software_presenter.cpp) ----

// Creates on demand the SDL renderer, its texture and the staging buffer; 0 or -1.
int ensure_sw_sdl_present();
// Presents one CPU frame of w x h pixels through the SDL renderer.
void sw_present_frame(uint32_t* pixels, int w, int h, int lines, bool letterbox_43, bool depth24,
                      bool wide_frame);
// Clears to opaque black, draws the overlay and presents (the blank path).
void sw_present_black();
// Tests only: the present time source used by the slow-present guard (null: the host clock).
void sw_presenter_set_present_timer_for_tests(uint64_t (*elapsed_ticks)(uint64_t start));
// Tests only: drops the renderer, texture, staging buffer and presenter state.
void sw_presenter_reset_for_tests();

// ---- present paths (present_paths.cpp) ----

enum : int { PRESENT_BLANK = 0, PRESENT_NATIVE43 = 1, PRESENT_WIDE = 2, PRESENT_CANONICAL = 3 };
extern int g_ws_projection_mode;
extern int g_ws_projection_num;
extern int g_ws_projection_den;
extern int g_ws_adaptive_view;
extern int g_ws_adaptive_max_num;
extern int g_ws_adaptive_max_den;
extern int s_force_present_after_load;

void refresh_widescreen_projection();
void adaptive_display_aspect_tick();
void widescreen_engagement_tick();
void depth24_stage_scanout(const GpuDisplayInfo* info, uint32_t* buffer, int width);
// After a load: the blank display is presented again and the next present is forced.
void present_force_after_load();
// Forgets the gap seen before a movie and sets whether a movie was showing.
void present_cutover_restart(int previous_movie);
// Chooses and runs one present for the current display.
void present_display_frame();
// Tests only: back to the start state of the present step.
void present_paths_reset_for_tests();

// ---- present cadence and pacing (frame_pacing.cpp) ----

// The host's monotonic counter, its frequency and a millisecond sleep.
struct HostClock {
    uint64_t (*counter)();
    uint64_t (*frequency)();
    void (*sleep_ms)(uint32_t ms);
};
extern int g_host_refresh_display_idx;
extern uint64_t g_host_refresh_last_probe_ms;
void apply_present_cadence();
void frame_pacer_wait(FramePacer* pacer, double period_ms);
unsigned frame_pacing_sleep_ms(uint64_t now, uint64_t deadline, uint64_t frequency, uint64_t period_ticks);
uint64_t psx_host_mono_ms();
void psx_host_sleep_micros(uint32_t us);
// The clock that serves the pacer and the latency marks.
uint64_t host_clock_counter();
uint64_t host_clock_frequency();
// Tests only: replaces the host clock (null restores it).
void frame_pacing_set_clock_for_tests(const HostClock* clock);
// Tests only: replaces the panel probe and its millisecond ticks (null restores SDL's).
void frame_pacing_set_display_probe_for_tests(bool (*probe)(int* display, double* hz), uint64_t (*ticks)());

// ---- 30-to-60 smoothing (frame_smoothing.cpp) ----

void smooth_60_present(uint32_t* frame, uint32_t width, uint32_t height, bool eligible);
// Tests only: empties the smoother and forgets the announcement.
void smooth_60_reset_for_tests();
