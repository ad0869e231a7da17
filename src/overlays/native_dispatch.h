// Registered native candidates and their validated dispatch: internal interface.
#pragma once

#include "overlays/overlay_manifest.h"

struct CPUState;
using NativeFn = void (*)(CPUState*);

// ---- native_dispatch.cpp ----

// Registers one native function of a loaded library; the candidate index, or -1 when the table
// is full or the function fails the structural check.
int overlay_register_candidate(const ManifestFunction& f, NativeFn fn, int dll, int tier);
// Makes the loader's entry points live (the end of start-up).
void overlay_loader_mark_active();
// 1 once start-up has ended.
int overlay_loader_active();
// Page-generation validations and self-modification blacklists so far.
uint64_t overlay_loader_fast_path_count();
uint32_t overlay_loader_selfmod_count();

// Keeps the hot-native table (the performance diagnostics switch at start-up).
void overlay_loader_keep_hot_native(int on);

// One native-call ring record.
struct NativeRingView {
    uint32_t addr;
    uint32_t crc;
    uint32_t frame;
    uint64_t seq;
    int returned;
};
struct NativeRingTotals {
    uint64_t calls;
    uint64_t would_run;
};
NativeRingTotals overlay_native_ring_totals();
// The k-th newest ring record; 0 past the ring or at a record never written.
int overlay_native_ring_newest(int k, NativeRingView* out);
