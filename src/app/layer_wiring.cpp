// The program's wiring: each layer registers its hooks into the layers below it, lowest
// first, before main runs. Every program built from the libraries (the game, its tests and
// tools) links this unit, so all run with the same services in place.
#include "cdrom/cdrom.h"
#include "devices/devices.h"
#include "diagnostics/diagnostics.h"
#include "frontend/frontend.h"
#include "gpu/gl/gl.h"
#include "gpu/gpu.h"
#include "gte/gte.h"
#include "mods/mods.h"
#include "overlays/overlays.h"
#include "xlate/xlate.h"

namespace {

void register_layers()
{
    gte_register_hooks();
    gpu_register_hooks();
    devices_register_hooks();
    cdrom_register_hooks();
    gl_register_hooks();
    frontend_register_hooks();
    overlays_register_hooks();
    mods_register_hooks();
    xlate_register_hooks();
    diagnostics_register_hooks();
}

struct Wiring {
    Wiring() { register_layers(); }
};

const Wiring s_wiring;

} // namespace
