/*
 * Turns the disc-speed and fast-loading options into calls on the plugin host. Each activation
 * reads a flag option first: when it is on, the host gets a divisor or multiplier of 0, otherwise
 * the number from the multiplier option or its default. A constructor function registers both
 * activations at load time.
 */
#include "mods/builtin_plugins.h"
#include "mods/mods.h"

#include <cstring>

namespace CorvantisV4 {

namespace {

const char* const CD_SPEED_PACKAGE = "psx.enhancement.cd-speed";
const char* const CD_SPEED_FEATURE = "cd-speed";
const char* const FAST_LOADING_PACKAGE = "psx.enhancement.fast-loading";
const char* const FAST_LOADING_FEATURE = "fast-loading";
constexpr unsigned FLAG_BUFFER = 16;
constexpr unsigned NUMBER_BUFFER = 32;
constexpr unsigned DEFAULT_DIVISOR = 4;
constexpr unsigned DEFAULT_INSTANT_BUDGET = 32;
constexpr unsigned DEFAULT_MULTIPLIER = 4;

// A failed lookup counts as false, and the match is exact: "True" and "1" are false too.
bool option_is_true(const char* package, const char* feature, const char* option) {
    char buffer[FLAG_BUFFER] = {};
    return builtin_plugin_host().option_value(package, feature, option, buffer, FLAG_BUFFER) &&
           std::strcmp(buffer, "true") == 0;
}

// The option's positive number, or `fallback`.
unsigned option_number(const char* package, const char* feature, const char* option, unsigned fallback) {
    char buffer[NUMBER_BUFFER] = {};
    int n = 0;
    // An empty value, "0", "-3" and "8x" all end in the fallback.
    if (builtin_plugin_host().option_value(package, feature, option, buffer, NUMBER_BUFFER) && buffer[0] &&
        positive_option_number(buffer, n))
        return static_cast<unsigned>(n);
    return fallback;
}

}  // namespace

void builtin_cd_speed_activate() {
    BuiltinPluginHost& host = builtin_plugin_host();
    // option_number gives at least 1 with these defaults, so divisor 0 reaches the host only when
    // instant is on.
    if (option_is_true(CD_SPEED_PACKAGE, CD_SPEED_FEATURE, "instant"))
        host.set_disc_speed(0, option_number(CD_SPEED_PACKAGE, CD_SPEED_FEATURE, "instant_budget",
                                             DEFAULT_INSTANT_BUDGET));
    else
        host.set_disc_speed(option_number(CD_SPEED_PACKAGE, CD_SPEED_FEATURE, "multiplier", DEFAULT_DIVISOR), 0);
}

void builtin_fast_loading_activate() {
    BuiltinPluginHost& host = builtin_plugin_host();
    // As with the disc speed, multiplier 0 is sent only for this flag.
    if (option_is_true(FAST_LOADING_PACKAGE, FAST_LOADING_FEATURE, "uncapped"))
        host.set_load_acceleration(0, 0);
    else
        host.set_load_acceleration(
            option_number(FAST_LOADING_PACKAGE, FAST_LOADING_FEATURE, "multiplier", DEFAULT_MULTIPLIER), 0);
}

}  // namespace CorvantisV4

namespace {

[[gnu::constructor]] void psx_register_builtin_speed_plugins() {
    psx_mod_register_activation_plugin("psx.fast-loading", CorvantisV4::builtin_fast_loading_activate);
    psx_mod_register_activation_plugin("psx.cd-speed", CorvantisV4::builtin_cd_speed_activate);
}

}  // namespace
