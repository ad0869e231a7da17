#include "mods/mods.h"

// Stand-in for the mods' per-vblank callbacks: no plugins.
void mod_runtime_on_vblank() {}
