/*
 * Turns on geometry and texture correction when the plugin is activated, then sets CPU mode from
 * the cpu_mode option; a constructor function registers the activation at load time.
 */
#include "mods/builtin_plugins.h"
#include "mods/mods.h"

#include <cstring>

namespace CorvantisV4 {

namespace {

constexpr unsigned FLAG_BUFFER = 16;

}  // namespace

void builtin_pgxp_activate() {
    BuiltinPluginHost& host = builtin_plugin_host();
    host.geometry_correction_set(1);
    host.texture_correction_set(1);
    char buffer[FLAG_BUFFER] = {};
    // A failed lookup, or a value other than exactly "true", turns CPU mode off.
    const bool cpu_mode = host.option_value("psx.enhancement.pgxp", "pgxp", "cpu_mode", buffer, FLAG_BUFFER) &&
                          std::strcmp(buffer, "true") == 0;
    host.set_pgxp_cpu_mode(cpu_mode ? 1 : 0);
}

}  // namespace CorvantisV4

namespace {

[[gnu::constructor]] void psx_register_builtin_pgxp_plugin() {
    psx_mod_register_activation_plugin("psx.pgxp", CorvantisV4::builtin_pgxp_activate);
}

}  // namespace
