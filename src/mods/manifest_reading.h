// Helpers shared by the sections of the manifest reader.
#pragma once

#include "mods/mods.h"

#include <toml.hpp>

#include <stdexcept>

namespace CorvantisV4 {

[[noreturn]] inline void manifest_fail(const std::string& message) { throw std::runtime_error(message); }

inline bool has_key(const toml::value& table, const char* key) {
    return table.is_table() && table.as_table().count(key) != 0;
}

// Optional key: absent gives the default, a present key must have the type.
template <typename T>
T optional_key(const toml::value& table, const char* key, const T& fallback) {
    return has_key(table, key) ? toml::find<T>(table, key) : fallback;
}

inline bool legacy_package(const ModPackage& package) {
    return !package.features.empty() && package.features[0].implicit;
}

// ---- manifest_conditions.cpp ----

// Reads when_option / when_value / when of an entry into `conditions`; every
// message begins with `name`.
void read_conditions(const toml::value& entry, const std::vector<ModOption>& options, const std::string& feature,
                     std::map<std::string, std::string>& conditions, const std::string& name);

// ---- manifest_patches.cpp ----

void read_patches(const toml::value& doc, ModPackage& package);

// ---- manifest_disc_entries.cpp ----

void read_overlays(const toml::value& doc, ModPackage& package);
void read_plugins(const toml::value& doc, ModPackage& package);
void read_derived_discs(const toml::value& doc, ModPackage& package);

}  // namespace CorvantisV4
