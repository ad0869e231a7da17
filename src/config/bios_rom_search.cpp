#include "config/config.h"
#include "config/text_utils.h"

#include <cctype>

namespace CorvantisV4 {

namespace fs = std::filesystem;

namespace {

constexpr const char* ROM_EXTENSIONS[] = {".bin", ".rom"};
constexpr const char* BIOS_SUBFOLDER = "bios";

bool has_rom_extension(const fs::path& file)
{
    const std::string ext = lower_ascii(file.extension().string());
    for (const char* wanted : ROM_EXTENSIONS)
        if (ext == wanted) return true;
    return false;
}

// The first regular .bin or .rom file of dir (listing order, not recursive)
// whose model token is token; empty when there is none.
fs::path find_by_token(const fs::path& dir, const std::string& token)
{
    std::error_code ec;
    if (token.empty() || dir.empty() || !fs::is_directory(dir, ec)) return {};
    fs::directory_iterator it(dir, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code type_ec;
        // The cached type, or a status query for links and unknown types.
        if (!it->is_regular_file(type_ec)) continue;
        const fs::path& candidate = it->path();
        if (has_rom_extension(candidate) && bios_model_token(candidate) == token) return candidate;
    }
    return {};
}

}  // namespace

std::string bios_model_token(const fs::path& path)
{
    std::string stem = path.stem().string();
    const size_t dash = stem.rfind('-');
    if (dash != std::string::npos) stem.erase(0, dash + 1);
    for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return stem;
}

fs::path resolve_bios_rom(const fs::path& path)
{
    if (path.empty()) return path;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_directory(status)) return path;
    const std::string token = bios_model_token(path);
    const fs::path folder = path.parent_path();
    if (fs::path hit = find_by_token(folder, token); !hit.empty()) return hit;
    if (fs::path hit = find_by_token(folder / BIOS_SUBFOLDER, token); !hit.empty()) return hit;
    return path;
}

}  // namespace CorvantisV4
