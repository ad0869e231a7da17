#include "config/game_sections.h"

#include <fmt/format.h>

#include <set>

namespace CorvantisV4 {

namespace {

namespace fs = std::filesystem;

constexpr const char* DEFAULT_OUT_DIR = "generated";
constexpr const char* DISCOVERY_WHOLE_IMAGE = "whole-image";
constexpr const char* DISCOVERY_REACHABLE = "reachable";
constexpr uint32_t INSTRUCTION_ALIGN = 4;

std::optional<fs::path> path_if_present(const toml::value& table, const char* key, const fs::path& root)
{
    if (auto text = string_if_present(table, key)) return resolve_project_path(root, *text);
    return std::nullopt;
}

RecompilerPatch read_patch_entry(const toml::value& entry)
{
    RecompilerPatch patch;
    patch.id = toml::find<std::string>(entry, "id");
    patch.address = parse_hex(toml::find<std::string>(entry, "address"), "recompiler.patch.address");
    patch.expected = parse_hex(toml::find<std::string>(entry, "expected"), "recompiler.patch.expected");
    patch.replacement = parse_hex(toml::find<std::string>(entry, "replacement"), "recompiler.patch.replacement");
    if (auto note = string_if_present(entry, "note")) patch.note = *note;
    return patch;
}

// Ids and physical addresses are unique within one file.
void read_patches(const toml::value& recompiler, const std::string& context, GameConfig& config)
{
    if (!recompiler.contains("patch")) return;
    std::set<std::string> ids;
    std::set<uint32_t> sites;
    for (const toml::value& entry : toml::find(recompiler, "patch").as_array()) {
        RecompilerPatch patch = read_patch_entry(entry);
        if (patch.id.empty()) config_error("recompiler.patch.id must not be empty");
        if (patch.address % INSTRUCTION_ALIGN != 0)
            config_error(fmt::format("{}: recompiler patch '{}' address 0x{:08X} is not instruction-aligned", context,
                                     patch.id, patch.address));
        if (!ids.insert(patch.id).second)
            config_error(fmt::format("{}: duplicate [[recompiler.patch]] id '{}'", context, patch.id));
        const uint32_t physical = physical_address(patch.address);
        if (!sites.insert(physical).second)
            config_error(fmt::format(
                "{}: duplicate [[recompiler.patch]] physical address 0x{:08X} (KUSEG/KSEG aliases are one site)",
                context, physical));
        config.patches.push_back(std::move(patch));
    }
}

}  // namespace

void read_recompiler_settings(const toml::value&, const toml::value& recompiler, const fs::path& project_root,
                              const std::string& context, const std::string& exe_text, GameConfig& config)
{
    config.seeds = resolve_project_path(project_root, toml::find<std::string>(recompiler, "seeds"));
    if (auto p = path_if_present(recompiler, "bios_thunks", project_root)) config.bios_thunks = *p;
    if (auto p = path_if_present(recompiler, "bios_config", project_root)) config.bios_config = *p;
    config.out_dir =
        resolve_project_path(project_root, string_if_present(recompiler, "out_dir").value_or(DEFAULT_OUT_DIR));
    if (auto strict = bool_if_present(recompiler, "strict")) config.strict = *strict;
    if (auto discovery = string_if_present(recompiler, "discovery")) {
        if (*discovery != DISCOVERY_WHOLE_IMAGE && *discovery != DISCOVERY_REACHABLE)
            config_error(fmt::format("{}: [recompiler].discovery must be 'whole-image' or 'reachable'", context));
        config.discovery = *discovery;
    }
    // The stem follows the executable's file name as written, not the resolved path.
    config.out_stem =
        string_if_present(recompiler, "out_stem").value_or(derive_out_stem(fs::path(exe_text).filename().string()));
    read_patches(recompiler, context, config);
}

}  // namespace CorvantisV4
