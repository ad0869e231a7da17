/*
 * Finds, remembers and asks for the files a run needs, with the program's folder as the anchor. A
 * relative path is tried as given, then beside the program, then in the folders above it; an empty
 * result means nothing was found. Remembered choices are one-line files in that same folder, so
 * reading and writing them go through the same folder lookup. The file dialog is the interactive
 * way to get a path and is refused in headless runs.
 */
#include "app/app.h"
#include "app/path_utils.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/platform.h"

namespace fs = std::filesystem;

namespace corv_app {

namespace {

// Empty on failure, unlike absolute_or_self, so exe_dir_from_argv can move on to its next
// candidate.
fs::path absolute_or_empty(const fs::path& path)
{
    std::error_code ec;
    fs::path result = fs::absolute(path, ec);
    return ec ? fs::path() : result;
}

fs::path& exe_dir_override()
{
    static fs::path dir;
    return dir;
}

}  // namespace

void set_exe_dir_for_tests(const fs::path& dir) { exe_dir_override() = dir; }

// Folders count as existing too. A status error reads as absent instead of throwing.
bool path_exists(const fs::path& path)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec) return false;
    return status.type() != fs::file_type::none && status.type() != fs::file_type::not_found;
}

fs::path exe_dir_from_argv(const char* argv0)
{
    if (!exe_dir_override().empty()) return exe_dir_override();
    const std::string dir = platform::program_dir();
    if (!dir.empty()) return fs::path(dir);
    const char* appimage = std::getenv("APPIMAGE");
    if (appimage != nullptr && appimage[0] != '\0') {
        const fs::path abs = absolute_or_empty(appimage);
        if (!abs.empty()) return abs.parent_path();
    }
    if (argv0 != nullptr && argv0[0] != '\0') {
        const fs::path abs = absolute_or_empty(argv0);
        if (!abs.empty()) return abs.parent_path();
    }
    return fs::path(".");
}

// Returns the folder that holds relative, not the joined path. From /opt/app/bin it tests that
// folder, /opt/app, /opt and /, then stops because the parent of a root is the root itself.
fs::path find_upward(const fs::path& start, const fs::path& relative)
{
    std::error_code ec;
    fs::path dir = fs::absolute(start, ec);
    if (ec) dir = fs::current_path(ec);
    if (!fs::is_directory(dir, ec)) dir = dir.parent_path();
    for (;;) {
        if (path_exists(dir / relative)) return dir;
        const fs::path parent = dir.parent_path();
        if (parent.empty() || parent == dir) return fs::path();
        dir = parent;
    }
}

fs::path resolve_existing_runtime_path(const char* value, const char* argv0)
{
    if (value == nullptr || value[0] == '\0') return fs::path();
    const fs::path path(value);
    if (path_exists(path)) return absolute_or_self(path);
    // Joining a rooted path to exe_dir would only give the same path again, and that was just
    // found missing.
    if (is_rooted(path)) return fs::path();
    const fs::path exe_dir = exe_dir_from_argv(argv0);
    if (path_exists(exe_dir / path)) return absolute_or_self(exe_dir / path);
    const fs::path found = find_upward(exe_dir, path);
    if (!found.empty()) return absolute_or_self(found / path);
    return fs::path();
}

// A missing file and an empty first line both give an empty path.
fs::path read_cached_path(const char* argv0, const char* file_name)
{
    std::ifstream in(exe_dir_from_argv(argv0) / file_name);
    if (!in) return fs::path();
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return fs::path(line);
}

// Written through a temporary file and a rename so a crash never leaves half a line.
void write_cached_path(const char* argv0, const char* file_name, const fs::path& path)
{
    const std::string text = path.string() + "\n";
    const fs::path target = exe_dir_from_argv(argv0) / file_name;
    (void)platform::atomic_replace_bytes(target.string(), text.data(), text.size());
}

// out is written only on success, so a cancelled dialog leaves the caller's value alone.
bool pick_runtime_file(const char* title, const char* filter, fs::path& out, const char* option)
{
    if (g_headless) {
        std::fprintf(stderr,
                     "corvantis: headless — cannot prompt for '%s'.\n"
                     "  Supply it on the command line:  %s <path>   (or set it in game.toml).\n",
                     title, option);
        return false;
    }
    std::string chosen;
    const char* remembered = std::string(option) == "--bios" ? "bios.cfg" : "disc.cfg";
    if (!platform::open_file_dialog(title, filter, option, remembered, chosen)) return false;
    out = fs::path(chosen);
    return true;
}

}  // namespace corv_app
