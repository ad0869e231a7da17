// GPU emulation: public interface.
#pragma once

#include <cstdint>

// ---- not built yet (standins.cpp) ----

// The GPUSTAT and GPUREAD words.
uint32_t gpu_read_gpustat();
uint32_t gpu_read_gpuread();
// A word for the GP0 (commands and data) and GP1 (control) ports.
void gpu_write_gp0(uint32_t word);
void gpu_write_gp1(uint32_t word);
// Where the next GP0 word comes from.
void gpu_set_gp0_source(uint32_t guest_addr);

// The GPU's per-frame step, called once per raised vblank.
void gpu_vblank_tick();
// Forgets any deferred present (after a state load).
void gpu_vblank_clear_deferred_present();
