/*
 * Supplies the table of function pointers through which the built-in plugins reach the emulator's
 * services, and parses their numeric options. The table is one shared, mutable object, so a
 * swapped entry stays in force until reset_builtin_plugin_host restores the real ones.
 */
#include "frontend/frontend.h"
#include "gpu/gpu.h"
#include "gte/gte.h"
#include "mods/builtin_plugins.h"
#include "mods/mods.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace CorvantisV4 {

namespace {

// The start-up applies the settings' corrections after the plugins ran: it keeps what these
// recorded instead.
void mod_geometry_correction_set(int on) {
    gte_geometry_correction_set(on);
    g_mod_geometry_correction = on ? 1 : 0;
}

void mod_texture_correction_set(int on) {
    gpu_texture_correction_set(on);
    g_mod_texture_correction = on ? 1 : 0;
}

int mod_pgxp_set_cpu_mode(int on) {
    g_mod_pgxp_cpu_mode = on ? 1 : 0;
    return pgxp_set_cpu_mode(on);
}

BuiltinPluginHost real_host() {
    return {psx_mod_option_value,          psx_mod_current_resource_path, psx_mod_set_disc_speed,
            psx_mod_set_load_acceleration, psx_mod_set_bezel_artwork,     mod_geometry_correction_set,
            mod_texture_correction_set,    mod_pgxp_set_cpu_mode};
}

}  // namespace

BuiltinPluginHost& builtin_plugin_host() {
    // Built on the first call, so it does not depend on the order of static initialisation across
    // files.
    static BuiltinPluginHost host = real_host();
    return host;
}

void reset_builtin_plugin_host() { builtin_plugin_host() = real_host(); }

bool positive_option_number(const char* text, int& out) {
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    // Refuses text without digits and text with a tail: "4x" fails, "+4" passes.
    if (end == text || *end != '\0') return false;
    const long long clamped = value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : value);
    if (clamped <= 0) return false;
    out = static_cast<int>(clamped);
    return true;
}

}  // namespace CorvantisV4
