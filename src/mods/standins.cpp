#include "mods/mods.h"

// Stand-in for the disc-sector patch hook: no mod plan is active, nothing changes.
void mod_runtime_patch_disc_sector(uint32_t, int, unsigned char*, uint32_t) {}
// Stand-in for the mods' per-vblank callbacks: no plugins.
void mod_runtime_on_vblank() {}
// Stand-in for the mod plan's check after a state load: no plan is active.
void mod_runtime_on_savestate_loaded() {}
// Stand-in for the mod runtime's option query: no accepted plan, so no value.
extern "C" int psx_mod_option_value(const char*, const char*, const char*, char* buffer, unsigned size) {
    if (buffer && size) buffer[0] = '\0';
    return 0;
}
// Stand-in for the mod runtime's resource query: no plugin is being called.
extern "C" int psx_mod_current_resource_path(const char*, char* buffer, unsigned size) {
    if (buffer && size) buffer[0] = '\0';
    return 0;
}
// Stand-in for the dispatch hook: no mod plan is active.
void mod_runtime_on_dispatch(uint32_t) {}
// Stand-in for the function-entry plugin callbacks: none registered.
void psx_mod_function_entry(uint32_t*, uint32_t) {}
