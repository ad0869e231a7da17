// Until the generated BIOS unit exists: empty tables (weak, so a unit that defines them wins).
#include "core/core.h"

// Stand-in for the BIOS routine table: no rows.
__attribute__((weak)) extern const BiosDispatchEntry dispatch_table[] = {{0, 0, nullptr}};
// Stand-in for the BIOS backend registry count: none registered.
__attribute__((weak)) extern const uint32_t psx_bios_registry_count = 0;
// Stand-in for the BIOS backend registry.
__attribute__((weak)) extern const BiosBackend* const psx_bios_registry[] = {nullptr};
