// Conversion of the dialog's filter list.
#include "platform/file_filter.h"

#include <cctype>
#include <cstring>

namespace platform {
namespace {

// A letter becomes a bracket of both cases; a byte that a shell pattern would read
// as a bracket's own syntax stays as written.
std::string any_case_pattern(const std::string& pattern)
{
    if (pattern == "*.*") return "*";
    std::string out;
    for (char c : pattern) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x80 && std::isalpha(u)) {
            out += '[';
            out += static_cast<char>(std::tolower(u));
            out += static_cast<char>(std::toupper(u));
            out += ']';
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<std::string> split_patterns(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::string one = text.substr(start, end - start);
        while (!one.empty() && one.front() == ' ') one.erase(one.begin());
        while (!one.empty() && one.back() == ' ') one.pop_back();
        if (!one.empty()) out.push_back(any_case_pattern(one));
        start = end + 1;
    }
    return out;
}

}  // namespace

std::vector<FileFilter> parse_file_filter(const char* list, size_t limit)
{
    std::vector<FileFilter> out;
    if (list == nullptr) return out;
    size_t at = 0;
    // One NUL-terminated string at at; false when the limit cuts it off.
    auto next = [&](std::string& text) {
        const void* nul = std::memchr(list + at, '\0', limit - at);
        if (nul == nullptr) return false;
        const size_t length = static_cast<const char*>(nul) - (list + at);
        text.assign(list + at, length);
        at += length + 1;
        return true;
    };
    while (at < limit) {
        std::string name, patterns;
        if (!next(name) || name.empty()) break;
        if (at >= limit || !next(patterns)) break;
        FileFilter filter{name, split_patterns(patterns)};
        if (!filter.patterns.empty()) out.push_back(std::move(filter));
    }
    return out;
}

}  // namespace platform
