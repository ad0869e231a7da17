/*
 * Registers a bezel plugin with the mod system before main runs; on activation it asks the host
 * for the selected artwork path and passes it back as the bezel, or reports on stderr that none is
 * selected.
 */
#include "mods/builtin_plugins.h"
#include "mods/mods.h"

#include <cstdio>

namespace CorvantisV4 {

namespace {

constexpr unsigned PATH_BUFFER = 1024;

}  // namespace

void builtin_bezel_activate() {
    BuiltinPluginHost& host = builtin_plugin_host();
    char buffer[PATH_BUFFER] = {};
    if (host.current_resource_path("artwork", buffer, PATH_BUFFER))
        host.set_bezel_artwork(buffer);
    else
        std::fprintf(stderr, "corvantis: bezel artwork enabled with no image selected\n");
}

}  // namespace CorvantisV4

namespace {

[[gnu::constructor]] void psx_register_builtin_bezel_plugin() {
    psx_mod_register_activation_plugin("psx.bezel", CorvantisV4::builtin_bezel_activate);
}

}  // namespace
