// The section readers of game.toml, shared by the loader's files.
#pragma once

#include "config/config.h"

#include <toml.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace CorvantisV4 {

// ---- config_loader.cpp ----

// A path value of the game description: joined to the project root (an
// absolute value stays itself) and made absolute.
std::filesystem::path resolve_project_path(const std::filesystem::path& project_root, const std::string& value);

// ---- runtime_sections.cpp ----

// [localization], [runtime], [brevant_timing], [video], [audio], [controller].
// Messages name the section, not the file.
RuntimeConfig parse_runtime_block(const toml::value& root, const std::filesystem::path& project_root);

// ---- section_values.cpp ----

// KUSEG, KSEG0 and KSEG1 differ only in the top three address bits.
constexpr uint32_t PHYSICAL_ADDRESS_MASK = 0x1FFFFFFF;
constexpr uint32_t physical_address(uint32_t address) { return address & PHYSICAL_ADDRESS_MASK; }

[[noreturn]] void config_error(std::string text);
// The table's key when present; a value of another TOML type is an error.
std::optional<int64_t> integer_if_present(const toml::value& table, const std::string& key);
std::optional<bool> bool_if_present(const toml::value& table, const std::string& key);
std::optional<std::string> string_if_present(const toml::value& table, const std::string& key);
// parse_hex of the key's string when present.
std::optional<uint32_t> hex_if_present(const toml::value& table, const std::string& key, const std::string& name);
// When present: the key's array of strings through parse_hex, appended in order.
void append_hex_list(const toml::value& table, const std::string& key, const std::string& name,
                     std::vector<uint32_t>& list);
// Keys whose value of another TOML type reads as absent.
int64_t integer_or(const toml::value& table, const std::string& key, int64_t fallback);
bool bool_or(const toml::value& table, const std::string& key, bool fallback);
// The named sub-table when present (a value that is not a table is an error).
const toml::value* table_if_present(const toml::value& parent, const std::string& key);

// ---- recompiler_settings.cpp ----

// [recompiler] keys and [[recompiler.patch]]; exe_text is the exe (or rom)
// text of [game] as written.
void read_recompiler_settings(const toml::value& doc, const toml::value& recompiler,
                              const std::filesystem::path& project_root, const std::string& context,
                              const std::string& exe_text, GameConfig& config);

// ---- execution_tuning.cpp ----

// offer_vulkan of [video], [data_shards], the function lists of
// [recompiler], [load_accel].
void read_execution_tuning(const toml::value& doc, const toml::value& recompiler,
                           const std::filesystem::path& project_root, const std::string& context, GameConfig& config);

// ---- widescreen_settings.cpp ----

// Top-level keys of [widescreen] and [[widescreen.signed_x_bound]].
void read_widescreen_settings(const toml::value& doc, const std::filesystem::path& project_root,
                              const std::string& context, GameConfig& config);

// ---- widescreen_cull.cpp ----

// [widescreen.cull] and its sub-tables.
void read_widescreen_cull(const toml::value& doc, const std::filesystem::path& project_root, const std::string& context,
                          GameConfig& config);

// ---- widescreen_layers.cpp ----

// [widescreen.bg2d], [widescreen.backdrop], [widescreen.dome].
void read_widescreen_layers(const toml::value& doc, const std::filesystem::path& project_root,
                            const std::string& context, GameConfig& config);

}  // namespace CorvantisV4
