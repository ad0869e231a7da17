/*
 * Judges whether an archive entry name is a plain relative path and loads whole files into memory,
 * with a size limit checked before any buffer is allocated.
 */
#include "mods/mods.h"

#include <fstream>

namespace CorvantisV4 {

namespace {

constexpr size_t MAX_NAME_LENGTH = 512;
constexpr uint64_t MAX_FILE_SIZE = 268435456;  // 256 MiB

bool ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool safe_archive_name(const std::string& name) {
    if (name.empty() || name.size() > MAX_NAME_LENGTH) return false;
    if (name[0] == '/' || name[0] == '\\') return false;
    if (name.size() >= 2 && ascii_letter(name[0]) && name[1] == ':') return false;
    // Backslashes become slashes first, so both separators split the name on any platform.
    std::string portable = name;
    for (char& c : portable)
        if (c == '\\') c = '/';
    // Parts are judged after normalizing: "a/../b" becomes "b" and passes, "a/../../b" becomes
    // "../b" and fails, and "a/" fails on its empty last part.
    const std::filesystem::path normal = std::filesystem::path(portable).lexically_normal();
    for (const std::filesystem::path& part : normal) {
        const std::string text = part.string();
        if (text.empty() || text == "." || text == "..") return false;
    }
    return true;
}

bool read_file(const std::filesystem::path& path, std::vector<unsigned char>& out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path.string();
        return false;
    }
    in.seekg(0, std::ios::end);
    // A failed tellg gives -1, which the cast turns into a huge unsigned value, so the limit below
    // also stops it before the resize.
    const uint64_t size = static_cast<uint64_t>(static_cast<std::streamoff>(in.tellg()));
    if (size > MAX_FILE_SIZE) {
        if (error) *error = "archive is too large";
        return false;
    }
    in.seekg(0, std::ios::beg);
    out.resize(size);
    if (size == 0) return true;
    if (!in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size))) {
        if (error) *error = "cannot read " + path.string();
        return false;
    }
    return true;
}

}  // namespace CorvantisV4
