/*
 * Holds two registries keyed by id: plugin callbacks, with one slot for activation and one for
 * vblank, and built-in resolvers. Registration validates the id and refuses a null callback or a
 * slot already taken, while invoking an id with nothing in the slot does nothing. Planning
 * therefore asks mod_plugin_registered beforehand.
 */
#include "mods/builtin_plugins.h"
#include "mods/mods.h"

namespace CorvantisV4 {

namespace {

// The member pointer picks the slot, so one id can fill both through two calls. Arguments are
// checked before operator[] because that call creates the entry.
bool register_slot(const std::string& id, ModPluginCallback callback, ModPluginCallback RegisteredPlugin::*slot) {
    if (!callback || !valid_id(id)) return false;
    RegisteredPlugin& entry = registered_plugins()[id];
    if (entry.*slot) return false;
    entry.*slot = callback;
    return true;
}

// Uses find, as operator[] would add an empty entry for an unknown id.
void invoke_slot(const std::string& id, ModPluginCallback RegisteredPlugin::*slot) {
    auto& registry = registered_plugins();
    auto it = registry.find(id);
    if (it != registry.end() && it->second.*slot) (it->second.*slot)();
}

// The built-in plugins register from start-up constructors in their own
// units; a static library links only the units something refers to.
[[gnu::used]] const ModPluginCallback BUILTIN_PLUGIN_UNITS[] = {
    builtin_cd_speed_activate, builtin_fast_loading_activate, builtin_pgxp_activate, builtin_bezel_activate};

}  // namespace

// Built on first use, so start-up constructors in other units can register whatever their order.
std::map<std::string, RegisteredPlugin>& registered_plugins() {
    static std::map<std::string, RegisteredPlugin> registry;
    return registry;
}

std::map<std::string, ModBuiltinResolver>& builtin_resolvers() {
    static std::map<std::string, ModBuiltinResolver> registry;
    return registry;
}

bool mod_register_activation_plugin(const std::string& id, ModPluginCallback callback) {
    return register_slot(id, callback, &RegisteredPlugin::activation);
}

bool mod_register_vblank_plugin(const std::string& id, ModPluginCallback callback) {
    return register_slot(id, callback, &RegisteredPlugin::vblank);
}

bool mod_plugin_registered(const std::string& id) {
    const auto& registry = registered_plugins();
    auto it = registry.find(id);
    return it != registry.end() && (it->second.activation || it->second.vblank);
}

void mod_invoke_activation_plugin(const std::string& id) { invoke_slot(id, &RegisteredPlugin::activation); }

void mod_invoke_vblank_plugin(const std::string& id) { invoke_slot(id, &RegisteredPlugin::vblank); }

// Drops the built-in plugins too; their start-up constructors do not run again.
void mod_clear_plugins_for_tests() { registered_plugins().clear(); }

bool mod_register_builtin_resolver(const std::string& id, ModBuiltinResolver resolver) {
    if (!valid_id(id) || !resolver) return false;
    // emplace keeps an existing resolver and reports false for the second one.
    return builtin_resolvers().emplace(id, std::move(resolver)).second;
}

void mod_clear_builtin_resolvers_for_tests() { builtin_resolvers().clear(); }

}  // namespace CorvantisV4

// The null test must come first, since building a std::string from a null pointer is undefined.
extern "C" int psx_mod_register_activation_plugin(const char* id, void (*callback)()) {
    return id && CorvantisV4::mod_register_activation_plugin(id, callback) ? 1 : 0;
}

extern "C" int psx_mod_register_vblank_plugin(const char* id, void (*callback)()) {
    return id && CorvantisV4::mod_register_vblank_plugin(id, callback) ? 1 : 0;
}
