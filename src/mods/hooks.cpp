// The mod runtime's entries in the core: the dispatch note, the function-entry callbacks, the
// per-frame hook and the disc patches.
#include "core/extension_hooks.h"
#include "mods/mods.h"

void mods_register_hooks()
{
    g_mod_hooks = {
        .on_dispatch = mod_runtime_on_dispatch,
        .function_entry = psx_mod_function_entry,
        .on_vblank = mod_runtime_on_vblank,
        .patch_disc_sector = mod_runtime_patch_disc_sector,
        .on_savestate_loaded = mod_runtime_on_savestate_loaded,
    };
}
