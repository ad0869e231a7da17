// The section readers of game.toml, shared by the loader's files.
#pragma once

#include "config/config.h"

#include <toml.hpp>

#include <filesystem>
#include <string>

namespace CorvantisV4 {

// ---- config_loader.cpp ----

// A path value of the game description: joined to the project root (an
// absolute value stays itself) and made absolute.
std::filesystem::path resolve_project_path(const std::filesystem::path& project_root, const std::string& value);

// ---- runtime_sections.cpp ----

// [localization], [runtime], [brevant_timing], [video], [audio], [controller].
// Messages name the section, not the file.
RuntimeConfig parse_runtime_block(const toml::value& root, const std::filesystem::path& project_root);

// ---- standins.cpp ----

// [recompiler] keys and [[recompiler.patch]]; exe_text is the exe (or rom)
// text of [game] as written.
void read_recompiler_settings(const toml::value& doc, const toml::value& recompiler,
                              const std::filesystem::path& project_root, const std::string& context,
                              const std::string& exe_text, GameConfig& config);
// offer_vulkan of [video], [data_shards], the function lists of
// [recompiler], [load_accel].
void read_execution_tuning(const toml::value& doc, const toml::value& recompiler,
                           const std::filesystem::path& project_root, const std::string& context, GameConfig& config);
// Top-level keys of [widescreen] and [[widescreen.signed_x_bound]].
void read_widescreen_settings(const toml::value& doc, const std::filesystem::path& project_root,
                              const std::string& context, GameConfig& config);
// [widescreen.cull] and its sub-tables.
void read_widescreen_cull(const toml::value& doc, const std::filesystem::path& project_root, const std::string& context,
                          GameConfig& config);
// [widescreen.bg2d], [widescreen.backdrop], [widescreen.dome].
void read_widescreen_layers(const toml::value& doc, const std::filesystem::path& project_root,
                            const std::string& context, GameConfig& config);

}  // namespace CorvantisV4
