#include "gpu/gpu.h"

// Stand-in for the GPU's per-frame step.
void gpu_vblank_tick() {}
// Stand-in for clearing the deferred present.
void gpu_vblank_clear_deferred_present() {}
