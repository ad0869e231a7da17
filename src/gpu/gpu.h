// GPU emulation: public interface.
#pragma once

// ---- not built yet (standins.cpp) ----

// The GPU's per-frame step, called once per raised vblank.
void gpu_vblank_tick();
// Forgets any deferred present (after a state load).
void gpu_vblank_clear_deferred_present();
