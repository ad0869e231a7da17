// Look-ups in the generated BIOS unit's backend registry.
#include "core/core.h"

#include <cstring>

const BiosBackend* psx_bios_find(const char* image_id)
{
    if (!image_id)
        return nullptr;
    for (uint32_t i = 0; i < psx_bios_registry_count; ++i) {
        const BiosBackend* b = psx_bios_registry[i];
        if (b && b->image && b->image->image_id && std::strcmp(b->image->image_id, image_id) == 0)
            return b;
    }
    return nullptr;
}

const BiosBackend* psx_bios_bundled()
{
    for (uint32_t i = 0; i < psx_bios_registry_count; ++i) {
        const BiosBackend* b = psx_bios_registry[i];
        if (b && b->image && b->image->bundled != 0)
            return b;
    }
    return nullptr;
}

int psx_bios_has_selectable()
{
    for (uint32_t i = 0; i < psx_bios_registry_count; ++i) {
        const BiosBackend* b = psx_bios_registry[i];
        if (b && b->image && b->image->bundled == 0)
            return 1;
    }
    return 0;
}
