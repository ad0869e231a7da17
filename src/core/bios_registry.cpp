// Look-ups in the generated BIOS unit's backend registry.
#include "core/core.h"

#include <cstring>

namespace {
// Tests swap in a registry of their own; null means the linked one.
const BiosBackend* const* s_override = nullptr;
uint32_t s_override_count = 0;
}  // namespace

void psx_bios_registry_override(const BiosBackend* const* entries, uint32_t count)
{
    s_override = entries;
    s_override_count = entries ? count : 0;
}

uint32_t psx_bios_registry_size()
{
    return s_override ? s_override_count : psx_bios_registry_count;
}

const BiosBackend* psx_bios_registry_entry(uint32_t index)
{
    if (index >= psx_bios_registry_size())
        return nullptr;
    return s_override ? s_override[index] : psx_bios_registry[index];
}

const BiosBackend* psx_bios_find(const char* image_id)
{
    if (!image_id)
        return nullptr;
    for (uint32_t i = 0; i < psx_bios_registry_size(); ++i) {
        const BiosBackend* b = psx_bios_registry_entry(i);
        if (b && b->image && b->image->image_id && std::strcmp(b->image->image_id, image_id) == 0)
            return b;
    }
    return nullptr;
}

const BiosBackend* psx_bios_bundled()
{
    for (uint32_t i = 0; i < psx_bios_registry_size(); ++i) {
        const BiosBackend* b = psx_bios_registry_entry(i);
        if (b && b->image && b->image->bundled != 0)
            return b;
    }
    return nullptr;
}

int psx_bios_has_selectable()
{
    for (uint32_t i = 0; i < psx_bios_registry_size(); ++i) {
        const BiosBackend* b = psx_bios_registry_entry(i);
        if (b && b->image && b->image->bundled == 0)
            return 1;
    }
    return 0;
}
