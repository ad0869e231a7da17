#include "config/toml_document.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace CorvantisV4 {

namespace {

// The parser descends once per nested array or inline table; real files nest
// a few levels.
constexpr int MAX_NESTING = 64;

// The end of a string that starts at i (just past its opening delimiter).
size_t string_end(std::string_view s, size_t i, std::string_view delim, bool escapes)
{
    const bool multiline = delim.size() == 3;
    while (i < s.size()) {
        if (escapes && s[i] == '\\') {
            i += 2;
            continue;
        }
        if (!multiline && s[i] == '\n') return i;
        if (s.compare(i, delim.size(), delim) == 0) return i + delim.size();
        ++i;
    }
    return s.size();
}

// The deepest nesting of brackets and braces outside strings and comments.
int nesting_depth(std::string_view s)
{
    int depth = 0, deepest = 0;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '#') {
            while (i < s.size() && s[i] != '\n') ++i;
        } else if (c == '"' || c == '\'') {
            const bool triple = s.compare(i, 3, std::string(3, c)) == 0;
            const std::string delim(triple ? 3 : 1, c);
            i = string_end(s, i + delim.size(), delim, c == '"');
        } else {
            if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
            if ((c == ']' || c == '}') && depth > 0) --depth;
            ++i;
        }
    }
    return deepest;
}

// Offset of the first byte that does not start a well-formed UTF-8 sequence
// (no overlong forms, surrogates or code points past U+10FFFF); npos when the
// text is valid. The TOML library walks past the end of its buffer when it
// reports a bad sequence, so such text never reaches it.
size_t invalid_utf8_at(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return i;
        }
        if (s.size() - i < len) return i;
        const auto second = static_cast<unsigned char>(s[i + 1]);
        if (second < lo || second > hi) return i;
        for (size_t k = 2; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return i;
        i += len;
    }
    return std::string_view::npos;
}

}  // namespace

toml::value parse_toml_file(const std::filesystem::path& path)
{
    const std::string name = path.string();
    std::error_code ec;
    // The library sizes its buffer from a seek to the end, which means
    // nothing for a folder or a device.
    if (!std::filesystem::is_regular_file(path, ec))
        throw std::runtime_error(fmt::format("toml::parse: file open error -> {}", name));
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("toml::parse: file open error -> {}", name));
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (const size_t bad = invalid_utf8_at(text); bad != std::string_view::npos)
        throw std::runtime_error(fmt::format("TOML syntax error in {}: not valid UTF-8 at byte {}", name, bad));
    if (nesting_depth(text) > MAX_NESTING)
        throw std::runtime_error(fmt::format(
            "TOML syntax error in {}: arrays and inline tables nest deeper than {} levels", name, MAX_NESTING));
    std::istringstream stream(std::move(text));
    try {
        return toml::parse(stream, name);
    } catch (const toml::syntax_error& e) {
        throw std::runtime_error(fmt::format("TOML syntax error in {}: {}", name, e.what()));
    }
}

std::string skipped_file_report(std::string_view tag, const std::filesystem::path& path, std::string_view reason)
{
    const std::string name = path.string();
    reason = reason.substr(0, reason.find('\n'));
    if (reason.find(name) != std::string_view::npos) return fmt::format("[{}] skipped: {}", tag, reason);
    return fmt::format("[{}] skipped {}: {}", tag, name, reason);
}

}  // namespace CorvantisV4
