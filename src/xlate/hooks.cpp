// Translation's entry in the core: the per-dispatch string hook.
#include "core/extension_hooks.h"
#include "xlate/xlate.h"

void xlate_register_hooks()
{
    g_xlate_hooks = {.on_dispatch = text_xlate_on_dispatch};
}
