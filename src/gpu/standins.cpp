#include "gpu/gpu.h"

#include "gte/gte.h"

// Stand-in for the widescreen engine's projection tally.
void psx_ws_note_gte_project(unsigned) {}
// Stand-in for the widescreen presentation query: always plain 4:3.
int gpu_ws_present_native_43() { return 1; }
// Stand-in for the precise-NCLIP query: never configured.
int gpu_ws_precise_nclip_enabled() { return 0; }
// Stand-in for the GPU's shadow re-derivation: only geometry correction exists yet.
void gpu_pgxp_rederive_enable() { pgxp_set_enabled(gte_geometry_correction_enabled()); }
