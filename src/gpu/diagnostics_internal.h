// GPU diagnostics: what tests use beyond the public readers.
#pragma once

#include <cstddef>

// Drops the GP0 ring and its failure mark; the next record allocates through alloc (calloc when null).
void gp0_ring_reset_for_tests(void* (*alloc)(size_t count, size_t size));
// Zeroes the GP0 write and opcode counters.
void gpu_counters_reset_for_tests();
// Kept data word k (0-3) of CPU-to-VRAM history record i; 0 outside the record.
int gpu_a0_kept_word(int i, int k);
