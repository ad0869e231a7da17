// Host front end, front-end diagnostics: rings, stack profile, performance, post-load probe, latency: declarations used inside the front end and its tests.
#pragma once

#include "frontend/frontend.h"

// ---- front-end diagnostics: rings and stack profile (frontend_rings.cpp) ----

constexpr int STACK_PROFILE_SIZE = 512;
constexpr uint32_t STACK_PROFILE_STRIDE = 128;

extern uint32_t g_stack_frame_now;
extern uint32_t g_stack_used_now_kb;
extern uint32_t g_stack_used_max_kb;
extern uint32_t g_stack_prof_seq;

PresentRingEntry* present_ring_commit(int kind, uint16_t width, uint16_t lines, uint16_t presented_width);
void load_transition_record(uint32_t frame, uint32_t host_ms, int load_run, int read, int load, int turbo);
// One stack-use sample at the given frame address.
void stack_profile_sample(uintptr_t frame_address);
// Tests only: empties the rings and the stack profile.
void frontend_rings_reset_for_tests();

// ---- runtime performance diagnostics (runtime_perf.cpp) ----

struct RuntimePerfSnapshot {
    uint64_t counter;
    uint64_t frame;
    uint64_t guest_work_ticks;
    uint64_t pacer_ticks;
    uint64_t autocapture_ticks;
    uint64_t provider_poll_ticks;
    uint64_t dirty_insns;
    uint64_t dirty_dispatches;
    uint32_t overlay_loads;
    uint32_t overlay_invalidations;
    uint32_t overlay_unregistered;
    uint64_t overlay_native;
    uint64_t overlay_interpreted;
    uint64_t overlay_stale;
    uint32_t overlay_revalidations;
    uint32_t hot_native_address;
    uint64_t hot_native_calls;
    uint64_t shadow_runs;
    uint64_t shadow_divergences;
    uint32_t first_divergent;
    uint32_t capture_triggers;
    uint64_t capture_dispatch_delta;
    uint32_t captured_overlays;
};

// True once the switches are read and performance diagnostics are on.
bool runtime_perf_enabled();
// Tick step 2: reads the switches on the first call, adds the guest work since the last tick.
void runtime_perf_begin_tick();
void runtime_perf_end_tick();
void runtime_perf_add_pacer(uint64_t ticks);
void runtime_perf_add_autocapture(uint64_t ticks);
void runtime_perf_add_provider_poll(uint64_t ticks);
void runtime_perf_snapshot(RuntimePerfSnapshot* out, uint64_t now);
void runtime_perf_diag_tick();

// ---- post-load probe (post_load_probe.cpp) ----

// One probe step at the end of a tick; 1 while the probe runs.
int post_load_probe_on_vblank(int turbo, int presented);
// Arms the post-load probe for a number of vblanks (0 disarms).
void post_load_probe_arm(unsigned vblanks);
int post_load_probe_active();
// Tests only: forgets the switches and totals.
void runtime_perf_reset_for_tests();

// ---- latency and starvation rings (latency_ring.cpp) ----

struct LatencyRingEntry {
    uint64_t input;
    uint64_t paced;
    uint64_t swap_begin;
    uint64_t swap_end;
    uint64_t frame;
};

uint64_t latency_ring_frame_begin();
void latency_ring_restamp_input();
// Tests only: empties the ring.
void latency_ring_reset_for_tests();

void starvation_ring_record(int device, int kind, uint32_t a, uint32_t b);
void starvation_watchdog_check();
void starvation_ring_dump();
void starvation_ring_pc_sample();
int starvation_ring_get(uint64_t seq, void* out);
