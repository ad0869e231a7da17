#include "mods/mods.h"

// Stand-in for the disc-sector patch hook: no mod plan is active, nothing changes.
void mod_runtime_patch_disc_sector(uint32_t, int, unsigned char*, uint32_t) {}
// Stand-in for the mods' per-vblank callbacks: no plugins.
void mod_runtime_on_vblank() {}
// Stand-in for the dispatch hook: no mod plan is active.
void mod_runtime_on_dispatch(uint32_t) {}
// Stand-in for the function-entry plugin callbacks: none registered.
void psx_mod_function_entry(uint32_t*, uint32_t) {}
