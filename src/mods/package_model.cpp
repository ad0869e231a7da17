/*
 * Holds the rules for one package in memory: how it is moved, how its features and options are
 * looked up, and which option values are acceptable. Integer values travel as text, and both the
 * option check and the ordering constraint read them through the same strict parser, so a number
 * has exactly one accepted spelling. The lookups return pointers into the package, which stay
 * valid only while its lists are unchanged.
 */
#include "mods/mods.h"

#include <cerrno>
#include <cstdlib>

namespace CorvantisV4 {

namespace {

constexpr size_t MAX_ID_LENGTH = 96;

bool id_byte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
}

// Text for messages shown to the user: the option's label, or the raw id when the package has no
// such option.
std::string option_caption(const ModPackage& package, const std::string& feature, const std::string& id) {
    const ModOption* option = find_option(package, feature, id);
    return option ? option->label : id;
}

}  // namespace

ModPackage::ModPackage(ModPackage&& other) noexcept : ModPackage() { *this = std::move(other); }

// Fields are moved one by one, so a new field in the type must also be added here or a move will
// lose it. The source ends up equal to a default-constructed package, which makes it reusable.
ModPackage& ModPackage::operator=(ModPackage&& other) noexcept {
    if (this == &other) return *this;
    format_version = other.format_version;
    id = std::move(other.id);
    version = std::move(other.version);
    name = std::move(other.name);
    author = std::move(other.author);
    author_links = std::move(other.author_links);
    description = std::move(other.description);
    license = std::move(other.license);
    source_name = std::move(other.source_name);
    source_url = std::move(other.source_url);
    resolver = std::move(other.resolver);
    save_compatibility = std::move(other.save_compatibility);
    directory = std::move(other.directory);
    targets = std::move(other.targets);
    dependencies = std::move(other.dependencies);
    conflicts = std::move(other.conflicts);
    features = std::move(other.features);
    options = std::move(other.options);
    constraints = std::move(other.constraints);
    resources = std::move(other.resources);
    patches = std::move(other.patches);
    overlays = std::move(other.overlays);
    plugins = std::move(other.plugins);
    derived_discs = std::move(other.derived_discs);
    // Moved-from standard containers are only "valid but unspecified".
    const ModPackage empty;
    other = empty;
    return *this;
}

// Accepts 1 to 96 characters from the small set in id_byte. Dots may stand inside but not at
// either end, so "a.b" passes while "." and ".." fail.
bool valid_id(const std::string& text) {
    if (text.empty() || text.size() > MAX_ID_LENGTH) return false;
    if (text.front() == '.' || text.back() == '.') return false;
    for (char c : text)
        if (!id_byte(c)) return false;
    return true;
}

const ModFeature* find_feature(const ModPackage& package, const std::string& feature_id) {
    for (const ModFeature& feature : package.features)
        if (feature.id == feature_id) return &feature;
    return nullptr;
}

const ModOption* find_option(const ModPackage& package, const std::string& feature_id,
                             const std::string& option_id) {
    // An option id alone is not enough for a match, because two features may use the same id; the
    // first match wins.
    for (const ModOption& option : package.options)
        if (option.feature == feature_id && option.id == option_id) return &option;
    return nullptr;
}

// Succeeds only for the spelling that std::to_string would print. Note that out may already be
// overwritten when the result is false.
bool parse_canonical_int64(const std::string& text, int64_t& out) {
    if (text.empty()) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtoll sets errno only on failure, so an old ERANGE must be cleared before the call.
    errno = 0;
    long long value = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE) return false;
    if (static_cast<size_t>(end - begin) != text.size()) return false;
    out = static_cast<int64_t>(value);
    // strtoll also takes leading spaces, a plus sign and leading zeros. Printing the value back
    // rejects them: "007" prints as "7" and "-0" as "0", so neither matches.
    return std::to_string(value) == text;
}

bool valid_option_value(const ModOption& option, const std::string& value) {
    switch (option.type) {
    case ModOptionType::boolean:
        return value == "true" || value == "false";
    case ModOptionType::choice:
        for (const ModChoice& c : option.choices)
            if (c.value == value) return true;
        return false;
    default: {
        int64_t v = 0;
        if (!parse_canonical_int64(value, v)) return false;
        // The step test must come before the modulo below, which would otherwise divide by zero.
        if (v < option.min || v > option.max || option.step <= 0) return false;
        // Unsigned subtraction gives the right distance even where v - min would overflow int64_t.
        // With min -10 and step 5, the value 5 has distance 15 and passes, while 3 has distance
        // 13, remainder 3, and fails.
        uint64_t distance = static_cast<uint64_t>(v) - static_cast<uint64_t>(option.min);
        return distance % static_cast<uint64_t>(option.step) == 0;
    }
    }
}

// Compares neighbours only, which is enough to order the whole list. For nondecreasing values 10,
// 20, 15 the first pair passes and the second fails, so the reason names the last two options.
// Fewer than two options satisfy the constraint; an unknown kind fails without a reason.
bool constraint_satisfied(const ModPackage& package, const ModConstraint& constraint,
                          const std::function<std::string(const std::string&)>& value_of,
                          std::string* reason) {
    if (constraint.kind != ModConstraintKind::ordered_integer) return false;
    const bool nondecreasing = constraint.direction == ModConstraintDirection::nondecreasing;
    for (size_t i = 1; i < constraint.options.size(); ++i) {
        const std::string& a = constraint.options[i - 1];
        const std::string& b = constraint.options[i];
        int64_t va = 0, vb = 0;
        if (!parse_canonical_int64(value_of(a), va) || !parse_canonical_int64(value_of(b), vb)) {
            if (reason) *reason = "constraint references a non-integer value";
            return false;
        }
        if (nondecreasing ? va <= vb : va >= vb) continue;
        if (reason)
            *reason = option_caption(package, constraint.feature, a) +
                      (nondecreasing ? " must be less than or equal to " : " must be greater than or equal to ") +
                      option_caption(package, constraint.feature, b);
        return false;
    }
    return true;
}

}  // namespace CorvantisV4
