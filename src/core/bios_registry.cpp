// Look-ups in the BIOS backend registry.
#include "core/core.h"

#include <cstring>

namespace {
// The registry in use: the program's generated BIOS unit installs its own, tests theirs.
const BiosBackend* const* s_registry = nullptr;
uint32_t s_registry_count = 0;
}  // namespace

// Keeps the caller's table by pointer, so the table must outlive its use here. A null table forces
// the count to 0, and since the look-ups are bounded by the count, the null pointer is never
// indexed.
void psx_bios_registry_install(const BiosBackend* const* entries, uint32_t count)
{
    s_registry = entries;
    s_registry_count = entries ? count : 0;
}

uint32_t psx_bios_registry_size() { return s_registry_count; }

const BiosBackend* psx_bios_registry_entry(uint32_t index)
{
    if (index >= s_registry_count)
        return nullptr;
    return s_registry[index];
}

// Table order decides: the first entry whose id matches exactly, case included, wins. Null entries
// and entries without an image or id are skipped.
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

// An entry counts as selectable when its image has bundled equal to 0, the opposite of the test in
// psx_bios_bundled.
int psx_bios_has_selectable()
{
    for (uint32_t i = 0; i < psx_bios_registry_size(); ++i) {
        const BiosBackend* b = psx_bios_registry_entry(i);
        if (b && b->image && b->image->bundled == 0)
            return 1;
    }
    return 0;
}
