#include "gpu/gpu.h"

// Stand-in for the GPU's per-frame step.
void gpu_vblank_tick() {}
// Stand-in for clearing the deferred present.
void gpu_vblank_clear_deferred_present() {}
// Stand-in for the GPUSTAT read.
uint32_t gpu_read_gpustat() { return 0; }
// Stand-in for the GPUREAD read.
uint32_t gpu_read_gpuread() { return 0; }
// Stand-in for the GP0 port.
void gpu_write_gp0(uint32_t) {}
// Stand-in for the GP1 port.
void gpu_write_gp1(uint32_t) {}
// Stand-in for the GP0 source note.
void gpu_set_gp0_source(uint32_t) {}
