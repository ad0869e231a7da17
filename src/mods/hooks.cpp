// The mod runtime's entries in the core: the dispatch note and the function-entry callbacks.
#include "core/extension_hooks.h"
#include "mods/mods.h"

void mods_register_hooks()
{
    g_mod_hooks = {.on_dispatch = mod_runtime_on_dispatch, .function_entry = psx_mod_function_entry};
}
