#include "config/config.h"
#include "config/text_utils.h"

#include <fmt/format.h>

#include <cctype>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace CorvantisV4 {

namespace {

constexpr uint64_t HEX_LIMIT = 0xFFFFFFFFu;  // unsigned long of the 32-bit platforms

bool is_space(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// strtoul in base 16 where unsigned long has 32 bits: white space, a sign and
// a 0x prefix are accepted, conversion stops at the first non-digit, a
// negative value wraps modulo 2^32. Empty result: no digit or out of range.
// Written out by hand so that errno is never touched.
std::optional<uint32_t> strtoul32_hex(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && is_space(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // "0x" only counts as a prefix when a hex digit follows; otherwise the 0
    // is the number.
    if (i + 2 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X') && hex_digit(s[i + 2]) >= 0) i += 2;
    uint64_t value = 0;
    bool any = false;
    bool overflow = false;
    for (; i < s.size() && hex_digit(s[i]) >= 0; ++i) {
        any = true;
        value = value * 16 + static_cast<uint64_t>(hex_digit(s[i]));
        if (value > HEX_LIMIT) {
            overflow = true;
            value = HEX_LIMIT;
        }
    }
    if (!any || overflow) return std::nullopt;
    uint32_t v = static_cast<uint32_t>(value);
    return negative ? static_cast<uint32_t>(0u - v) : v;
}

// std::stoi's reading of a whole text: white space, a sign and decimal digits,
// nothing after them. Values beyond int fail.
std::optional<int> whole_decimal(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && is_space(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const size_t first_digit = i;
    int64_t value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = value * 10 + (s[i] - '0');
        if (value > int64_t{1} << 31) return std::nullopt;
    }
    if (i == first_digit || i != s.size()) return std::nullopt;
    value = negative ? -value : value;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return static_cast<int>(value);
}

constexpr int ASPECT_PART_MAX = 99;

}  // namespace

uint32_t parse_hex(const std::string& text, const std::string& name)
{
    if (auto v = strtoul32_hex(text)) return *v;
    throw std::runtime_error(fmt::format("config field '{}': expected hex string, got '{}' ({})", name, text, "stoul"));
}

bool parse_aspect_ratio(const std::string& text, int& width, int& height)
{
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
    auto w = whole_decimal(std::string_view(text).substr(0, colon));
    auto h = whole_decimal(std::string_view(text).substr(colon + 1));
    if (!w || !h) return false;
    if (*w < 1 || *w > ASPECT_PART_MAX || *h < 1 || *h > ASPECT_PART_MAX) return false;
    // 4:3 is the narrowest and 32:9 the widest picture.
    if (3 * *w < 4 * *h || 32 * *h < 9 * *w) return false;
    width = *w;
    height = *h;
    return true;
}

int pad_mode_from_string(const std::string& text, int fallback)
{
    const std::string word = lower_ascii(text);
    if (word == "hybrid")
        throw std::runtime_error(
            "[controller] pad mode \"hybrid\" is not selectable. Hybrid is a game-owned mod policy, "
            "not a game.toml value. Use \"analog\" or \"digital\" here.");
    if (word == "analog") return PAD_MODE_ANALOG;
    if (word == "digital") return PAD_MODE_DIGITAL;
    return fallback;
}

int pad_mode_from_settings_string(const std::string& text, int fallback)
{
    const std::string word = lower_ascii(text);
    if (word == "hybrid" || word == "analog") return PAD_MODE_ANALOG;
    if (word == "digital") return PAD_MODE_DIGITAL;
    return fallback;
}

const char* pad_mode_to_string(int mode)
{
    return mode == PAD_MODE_DIGITAL ? "digital" : "analog";
}

}  // namespace CorvantisV4
