// Shadow diff, native-call fingerprints and the candidate access they use: internal interface.
#pragma once

#include "overlays/native_dispatch.h"
#include "overlays/overlays.h"

#include <cstdint>

struct CPUState;

// A shadow-diff candidate that matched this often runs natively without further shadowing.
constexpr uint32_t SHADOW_PASS_LIMIT = 32;
// r0-r31, HI, LO.
constexpr int OVERLAY_FP_REGS = OVERLAY_FP_SNAPSHOT_WORDS;

// A registered candidate as the shadow diff and the diagnostics read it.
struct CandidateView {
    uint32_t addr;
    NativeFn fn;
    const uint32_t* start;
    const uint32_t* len;
    int nranges;
    uint32_t crc;
    uint32_t val_gen;
    int state;
    int dll;
    uint32_t diff_passes;
    int device_touch;
};

// ---- native_dispatch.cpp ----

int overlay_candidate_count();
// 1 and the candidate's values when the index is registered.
int overlay_candidate_view(int ci, CandidateView* out);
// A matching shadow run (diff_passes grows up to its limit).
void overlay_candidate_diff_passed(int ci);
// A divergence: never run natively again; with blacklist also state 2. 1 when newly blacklisted.
int overlay_candidate_diff_failed(int ci, int blacklist);
// Calls the candidate's native function the way a native dispatch does.
void overlay_run_candidate(CPUState* cpu, int ci);
// Dispatches interpreted because the shadow diff held them back.
uint64_t overlay_loader_diff_gated();

// ---- shadow_diff.cpp ----

// 1 when the exact dispatch of this candidate at address goes to the shadow diff.
int overlay_shadow_gate(int ci, uint32_t diff_passes, uint32_t address);
// Runs the guest call interpreted, replays the candidate on a copy and compares.
void run_shadow_diff(CPUState* cpu, int ci, uint32_t address);
int cand_selected_for_diff(int ci);
// Diff address (bits 0-28; 0 = every candidate).
void overlay_loader_set_diff_address(uint32_t address);
// 1 while a shadow run is in progress.
int overlay_loader_in_shadow();
// 1 while the shadow diff replays exactly this candidate (its range calls then run at once).
int overlay_shadow_replaying(int ci);

// ---- tests only ----

// Replaces the interpreted run of a guest call (null restores the RAM-code dispatcher).
void shadow_set_interpreter_for_tests(int (*run)(CPUState*, uint32_t, uint32_t));
void shadow_reset_for_tests();
void overlay_fp_reset_for_tests(int enabled);
