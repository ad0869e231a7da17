/*
 * Parses versions of the form major.minor.patch with an optional prerelease after a dash, orders
 * them, and tests them against requirement texts. version_satisfies strips the operator and leaves
 * the ordering to compare_semver, which falls back to byte order when either text does not parse.
 * Malformed versions raise no error and only show as valid being false.
 */
#include "mods/mods.h"

#include <limits>

namespace CorvantisV4 {

namespace {

constexpr size_t CORE_FIELDS = 3;

bool parse_field(const std::string& field, int64_t& out) {
    if (field.empty()) return false;
    int64_t value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return false;
        int digit = c - '0';
        // Tested before multiplying, so the next line cannot overflow. At 922337203685477580 a
        // digit 7 still fits int64_t and an 8 is refused.
        if (value > (std::numeric_limits<int64_t>::max() - digit) / 10) return false;
        value = value * 10 + digit;
    }
    out = value;
    return true;
}

int bytewise(const std::string& a, const std::string& b) {
    int c = a.compare(b);  // char_traits<char>::compare orders as unsigned bytes
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int order(int64_t a, int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

bool starts_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

SemanticVersion parse_semver(const std::string& text) {
    SemanticVersion result;
    std::string core = text;
    size_t dash = text.find('-');
    if (dash != std::string::npos) {
        result.prerelease = text.substr(dash + 1);
        core = text.substr(0, dash);
    }
    int64_t numbers[CORE_FIELDS] = {};
    size_t start = 0;
    for (size_t i = 0; i < CORE_FIELDS; ++i) {
        size_t dot = core.find('.', start);
        bool last = i + 1 == CORE_FIELDS;
        if (last ? dot != std::string::npos : dot == std::string::npos) return result;
        std::string field = core.substr(start, last ? std::string::npos : dot - start);
        if (!parse_field(field, numbers[i])) return result;
        start = dot + 1;
    }
    result.major = numbers[0];
    result.minor = numbers[1];
    result.patch = numbers[2];
    result.valid = true;
    return result;
}

int compare_semver(const std::string& a, const std::string& b) {
    SemanticVersion va = parse_semver(a);
    SemanticVersion vb = parse_semver(b);
    if (!va.valid || !vb.valid) return bytewise(a, b);
    if (int c = order(va.major, vb.major)) return c;
    if (int c = order(va.minor, vb.minor)) return c;
    if (int c = order(va.patch, vb.patch)) return c;
    // Reached only with equal numbers. Two releases compare two empty texts and give 0.
    if (va.prerelease.empty() == vb.prerelease.empty()) return bytewise(va.prerelease, vb.prerelease);
    // A release ranks above its own prereleases: 1.0.0 is greater than 1.0.0-rc.
    return va.prerelease.empty() ? 1 : -1;
}

bool version_satisfies(const std::string& version, const std::string& requirement) {
    if (requirement.empty() || requirement == "*") return true;
    // The two-character operators come first; otherwise ">" would match ">=1.0.0" and leave
    // "=1.0.0" to compare.
    if (starts_with(requirement, ">=")) return compare_semver(version, requirement.substr(2)) >= 0;
    if (starts_with(requirement, "<=")) return compare_semver(version, requirement.substr(2)) <= 0;
    if (starts_with(requirement, ">")) return compare_semver(version, requirement.substr(1)) > 0;
    if (starts_with(requirement, "<")) return compare_semver(version, requirement.substr(1)) < 0;
    if (starts_with(requirement, "^")) {
        std::string rest = requirement.substr(1);
        SemanticVersion v = parse_semver(version);
        SemanticVersion r = parse_semver(rest);
        // ^1.2.0 accepts 1.9.0 but neither 1.1.0 nor 2.0.0.
        return v.valid && r.valid && v.major == r.major && compare_semver(version, rest) >= 0;
    }
    return version == requirement;
}

}  // namespace CorvantisV4
