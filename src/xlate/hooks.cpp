// Translation's entries in the core: the per-dispatch string hook and the VRAM uploads.
#include "core/extension_hooks.h"
#include "xlate/xlate.h"

void xlate_register_hooks()
{
    g_xlate_hooks = {.on_dispatch = text_xlate_on_dispatch, .vram_upload = text_xlate_vram_upload};
}
