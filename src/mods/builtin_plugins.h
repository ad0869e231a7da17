// The built-in plugins and the services they call.
#pragma once

namespace CorvantisV4 {

// The plugin interface and the setters the built-in plugins reach. It points
// at the real services; tests swap entries for recording ones.
struct BuiltinPluginHost {
    int (*option_value)(const char* package_id, const char* feature_id, const char* option_id, char* buffer,
                        unsigned size);
    int (*current_resource_path)(const char* resource_id, char* buffer, unsigned size);
    int (*set_disc_speed)(unsigned divisor, unsigned instant_budget);
    int (*set_load_acceleration)(unsigned multiplier, unsigned release_frames);
    int (*set_bezel_artwork)(const char* path);
    void (*geometry_correction_set)(int on);
    void (*texture_correction_set)(int on);
    int (*set_pgxp_cpu_mode)(int on);
};

BuiltinPluginHost& builtin_plugin_host();
void reset_builtin_plugin_host();

// Whole text is a base-10 integer above 0 (leading white space and a sign
// allowed, saturating at the 32-bit range); the number goes to `out`.
bool positive_option_number(const char* text, int& out);

// ---- builtin_speed_plugins.cpp ----
void builtin_cd_speed_activate();
void builtin_fast_loading_activate();

// ---- builtin_pgxp_plugin.cpp ----
void builtin_pgxp_activate();

// ---- builtin_bezel_plugin.cpp ----
void builtin_bezel_activate();

}  // namespace CorvantisV4
