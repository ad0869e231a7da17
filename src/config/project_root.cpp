/*
 * Finds the project directory that encloses a configuration file and derives an output stem from a
 * file name.
 */
#include "config/config.h"
#include "config/text_utils.h"

namespace CorvantisV4 {

namespace {

// The configuration file's directory and up to seven ancestors are examined.
constexpr int ROOT_SEARCH_LEVELS = 8;
constexpr const char* ROOT_MARKERS[] = {".gitignore", ".git", "CMakeLists.txt"};

bool entry_exists(const std::filesystem::path& p)
{
    // With the error_code overload a failed lookup counts as absent instead of throwing.
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

}  // namespace

std::filesystem::path find_project_root(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) absolute = path;
    const std::filesystem::path start = absolute.parent_path();
    std::filesystem::path dir = start;
    for (int level = 0; level < ROOT_SEARCH_LEVELS; ++level) {
        // The nearest directory holding a marker wins.
        for (const char* marker : ROOT_MARKERS)
            if (entry_exists(dir / marker)) return dir;
        std::filesystem::path parent = dir.parent_path();
        // A filesystem root is its own parent, so the climb ends there.
        if (parent == dir) break;
        dir = std::move(parent);
    }
    // Without a marker, the file's own directory serves.
    return start;
}

std::string derive_out_stem(const std::string& name)
{
    constexpr size_t EXT_LEN = 4;
    if (name.size() < EXT_LEN) return name;
    const std::string ext = lower_ascii(name.substr(name.size() - EXT_LEN));
    // Case is ignored for the test only: "Game.BIN" gives "Game", while "game.iso" stays whole.
    if (ext == ".bin" || ext == ".exe") return name.substr(0, name.size() - EXT_LEN);
    return name;
}

}  // namespace CorvantisV4
