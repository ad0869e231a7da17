#include "overlays/overlays.h"
#include "overlays/compile.h"

#include "frontend/frontend.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {
constexpr int ENV_SEARCH_DIRS = 8;
constexpr const char* STORE_NAME = "overlay_captures.json";
constexpr const char* KEY_CAPTURES = "PSX_OVERLAY_CAPTURES";
constexpr const char* KEY_ROOT = "PSX_OVERLAY_CAPTURE_ROOT";
constexpr int TIER_GCC = 1;

std::string env_text(const char* name)
{
    const char* v = getenv(name);
    return v ? v : "";
}

struct CaptureLocation {
    std::string captures;
    std::string root;
    fs::path base;
};

std::string unquote(const std::string& v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Reads the two capture keys of one environment file; false when it cannot be opened.
bool read_env_file(const fs::path& file, CaptureLocation& loc)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string raw;
    while (std::getline(in, raw)) {
        const std::string line = trim_copy(raw);
        if (line.empty() || line[0] == '#') continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = trim_copy(line.substr(0, eq));
        const std::string value = unquote(trim_copy(line.substr(eq + 1)));
        if (key == KEY_CAPTURES) {
            loc.captures = value;
            loc.base = file.parent_path();
        } else if (key == KEY_ROOT) {
            loc.root = value;
            loc.base = file.parent_path();
        }
    }
    return true;
}

// R/.corvantis.env, R/.env, then .corvantis.env in E and up to seven of its ancestors.
void search_env_files(const fs::path& project_root, const fs::path& exe_dir, CaptureLocation& loc)
{
    std::vector<fs::path> files = {project_root / ".corvantis.env", project_root / ".env"};
    fs::path dir = exe_dir;
    for (int i = 0; i < ENV_SEARCH_DIRS; ++i) {
        files.push_back(dir / ".corvantis.env");
        if (dir.parent_path() == dir) break;
        dir = dir.parent_path();
    }
    for (const fs::path& f : files) {
        if (!read_env_file(f, loc)) continue;
        if (!loc.captures.empty() || !loc.root.empty()) return;
    }
}

fs::path against(const fs::path& base, const std::string& p)
{
    fs::path path(p);
    return path.is_absolute() ? path : base / path;
}

// The command for the resolved tier: the configured one, else the default one when the tool
// chain's interpreter exists, else none.
std::string choose_command(const OverlaySetupInputs& in, int tier, const fs::path& interpreter,
                           const fs::path& toolchain, const fs::path& store)
{
    const bool gcc = tier == TIER_GCC;
    if (gcc ? in.has_gcc_cmd : in.has_tcc_cmd) return gcc ? in.gcc_cmd : in.tcc_cmd;
    const DefaultCompileInputs inputs{interpreter.string(), toolchain.string(), store.string(), in.game_toml,
                                      in.exe_dir.string()};
    return overlay_choose_compile_command(tier, nullptr, nullptr, inputs);
}
}  // namespace

int overlay_game_id_path_safe(const std::string& id)
{
    if (id.empty()) return 1;
    if (id == "." || id == "..") return 0;
    return id.find_first_of(std::string("/\\\0", 3)) == std::string::npos ? 1 : 0;
}

fs::path resolve_overlay_capture_path(const fs::path& project_root, const fs::path& exe_dir,
                                      const std::string& game_id)
{
    CaptureLocation loc{env_text(KEY_CAPTURES), env_text(KEY_ROOT), project_root};
    if (loc.captures.empty() && loc.root.empty()) search_env_files(project_root, exe_dir, loc);
    const fs::path fallback = exe_dir / STORE_NAME;
    fs::path store;
    if (!loc.captures.empty())
        store = against(loc.base, loc.captures);
    else if (!loc.root.empty())
        store = against(loc.base, loc.root) / game_id / STORE_NAME;
    else
        store = fallback;
    std::error_code ec;
    fs::create_directories(store.parent_path(), ec);
    if (ec) {
        fprintf(stderr, "corvantis: cannot create overlay capture store %s: %s\n", store.parent_path().c_str(),
                ec.message().c_str());
        return fallback;
    }
    return store.lexically_normal();
}

void overlay_pipeline_setup(const OverlaySetupInputs& in)
{
    const fs::path& exe = in.exe_dir;
    const std::string cache_dir = (exe / "cache").string();
    // A game id that is not a plain file name is kept out of every path.
    std::string path_id = in.game_id;
    if (!overlay_game_id_path_safe(path_id)) {
        fprintf(stderr, "corvantis: WARNING: game id '%s' is not a plain file name; overlay paths do not use it\n",
                in.game_id.c_str());
        path_id.clear();
    }
    fs::path store = resolve_overlay_capture_path(in.project_root, exe, path_id);
    if (!overlay_capture_set_path(store.string().c_str())) {
        store = exe / STORE_NAME;
        if (!overlay_capture_set_path(store.string().c_str()))
            throw std::runtime_error("overlay capture path exceeds runtime limit");
    }
    overlay_capture_set_enabled(1);
    printf("corvantis: additive overlay capture store = %s (+ .d history)\n", store.c_str());

    fs::path history;
    if (in.history && !in.persist_dir.empty()) {
        history = in.project_root / in.persist_dir;
        std::error_code ec;
        fs::create_directories(history, ec);
        if (ec) {
            fprintf(stderr, "corvantis: cannot create overlay capture history %s: %s\n", history.c_str(),
                    ec.message().c_str());
            history.clear();
        }
    }
    overlay_capture_configure_history(in.history, history.empty() ? nullptr : history.c_str(), in.game_id.c_str());

    overlay_loader_init(cache_dir.c_str(), path_id.c_str(), in.config_hash);
    for (uint32_t a : in.native_block) overlay_loader_native_block_add(a);
    if (!in.native_block.empty())
        printf("corvantis: overlay native blocklist seeded with %zu entr%s\n", in.native_block.size(),
               in.native_block.size() == 1 ? "y" : "ies");
    overlay_autocapture_set_enabled(0);

    const char* want = in.backend.empty() ? nullptr : in.backend.c_str();
    const fs::path toolchain = exe / "overlay_toolchain";
    const fs::path interpreter = toolchain / "python" / "python";
    std::error_code ec;
    const bool have_interpreter = fs::exists(interpreter, ec);
    const int gcc_toolchain = (in.has_gcc_cmd || have_interpreter) ? autocompile_toolchain_available() : 0;
    const int tier = overlay_backend_resolve(want, gcc_toolchain);
    std::string command = choose_command(in, tier, interpreter, toolchain, store);
    const std::string env_cmd = env_text("PSX_OVERLAY_AUTOCOMPILE_CMD");
    if (!env_cmd.empty()) {
        command = env_cmd;
        printf("corvantis: overlay autocompile command overridden by environment\n");
    }
    const char* off = getenv("PSX_OVERLAY_AUTOCOMPILE_OFF");
    if (off && off[0] && off[0] != '0') {
        printf("corvantis: overlay autocompile disabled by environment\n");
    } else if (!command.empty()) {
        autocompile_set_cache_paths(cache_dir.c_str(), store.c_str());
        std::string cwd = in.project_root.string();
        if (const std::string c = env_text("PSX_OVERLAY_AUTOCOMPILE_CWD"); !c.empty()) cwd = c;
        autocompile_configure(command.c_str(), cwd.c_str());
        overlay_autocapture_set_enabled(1);
        printf("corvantis: overlay autocompile enabled (%s); cache=%s; captures=%s\n", overlay_backend_name(tier),
               cache_dir.c_str(), store.c_str());
    }
    code_provider_init(want, gcc_toolchain);
}
