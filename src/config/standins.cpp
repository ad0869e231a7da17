#include "config/game_sections.h"

namespace CorvantisV4 {

namespace fs = std::filesystem;

// Stand-in for the [recompiler] and [[recompiler.patch]] reader (seeds and the path/stem defaults only).
void read_recompiler_settings(const toml::value&, const toml::value& recompiler, const fs::path& project_root,
                              const std::string&, const std::string& exe_text, GameConfig& config)
{
    config.seeds = resolve_project_path(project_root, toml::find<std::string>(recompiler, "seeds"));
    config.out_dir = resolve_project_path(project_root, "generated");
    config.out_stem = derive_out_stem(fs::path(exe_text).filename().string());
}

// Stand-in for the reader of offer_vulkan, [data_shards], the function lists and [load_accel].
void read_execution_tuning(const toml::value&, const toml::value&, const fs::path&, const std::string&, GameConfig&) {}

// Stand-in for the reader of the top-level [widescreen] keys and [[widescreen.signed_x_bound]].
void read_widescreen_settings(const toml::value&, const fs::path&, const std::string&, GameConfig&) {}

// Stand-in for the reader of [widescreen.cull] and its sub-tables.
void read_widescreen_cull(const toml::value&, const fs::path&, const std::string&, GameConfig&) {}

// Stand-in for the reader of [widescreen.bg2d], [widescreen.backdrop] and [widescreen.dome].
void read_widescreen_layers(const toml::value&, const fs::path&, const std::string&, GameConfig&) {}

}  // namespace CorvantisV4
