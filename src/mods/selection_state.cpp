/*
 * Loads the mod selections from state.toml in the mods root and saves them back. Loading parses
 * the file and fills the selections from the package tables first, then from the feature tables,
 * since a package table replaces a whole selection and a feature table adds to it. The reading
 * helpers throw on bad content, and load_state turns that into false and a message. Saving builds
 * the whole text in memory with StateWriter, which remembers the first text that is not valid
 * UTF-8, and publishes it only if there was none.
 */
#include "config/toml_document.h"
#include "mods/mods.h"
#include "platform/platform.h"

#include <fmt/format.h>

#include <stdexcept>
#include <system_error>

namespace CorvantisV4 {

namespace fs = std::filesystem;

namespace {

const char* const STATE_NAME = "state.toml";
constexpr int64_t MIN_STATE_VERSION = 1;
// Also the one version whose feature tables are read. Raising it without changing read_state would
// make version 2 files load without their features.
constexpr int64_t WRITTEN_STATE_VERSION = 2;
// The one control character above the range that FIRST_PRINTABLE cuts off; quote_toml escapes both
// groups.
constexpr unsigned char DELETE_CHAR = 0x7F;
constexpr unsigned char FIRST_PRINTABLE = 0x20;

// Throwing spares the reading helpers an error path, as load_state catches it. The noreturn mark
// lets scalar_text end without a return.
[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

// Also false when the value is not a table, so optional keys can be tested without a type check
// first.
bool has(const toml::value& table, const char* key) {
    return table.is_table() && table.as_table().count(key) != 0;
}

// A string, boolean or integer option value as its text.
std::string scalar_text(const toml::value& value, const char* complaint) {
    // An integer 5 and a string "5" both give the text 5. Floats, dates, arrays and tables end in
    // the complaint.
    if (value.is_string()) return value.as_string().str;
    if (value.is_boolean()) return value.as_boolean() ? "true" : "false";
    if (value.is_integer()) return std::to_string(value.as_integer());
    fail(complaint);
}

// A missing values table gives an empty map; one of the wrong type makes toml::find throw.
std::map<std::string, std::string> read_values(const toml::value& table, const char* complaint) {
    std::map<std::string, std::string> values;
    if (!has(table, "values")) return values;
    for (const auto& [key, value] : toml::find<toml::table>(table, "values")) values[key] = scalar_text(value, complaint);
    return values;
}

void read_package_tables(const toml::value& doc, ModSelectionMap& selections) {
    if (!has(doc, "package")) return;
    for (const toml::value& table : toml::find<toml::array>(doc, "package")) {
        const std::string id = toml::find<std::string>(table, "id");
        if (!valid_id(id)) fail("invalid state package id");
        ModSelection selection;
        // These two keys are optional, and a value of the wrong type is skipped, which leaves the
        // default of ModSelection.
        if (has(table, "enabled") && table.at("enabled").is_boolean()) selection.enabled = table.at("enabled").as_boolean();
        if (has(table, "version") && table.at("version").is_string()) selection.version = table.at("version").as_string().str;
        selection.values = read_values(table, "state option values must be scalar");
        // Replaces the whole entry, features included, so this has to run before
        // read_feature_tables. Of two tables with the same id the later one wins.
        selections[id] = std::move(selection);
    }
}

std::map<std::string, std::string> read_resources(const toml::value& table) {
    std::map<std::string, std::string> resources;
    if (!has(table, "resources")) return resources;
    for (const auto& [key, value] : toml::find<toml::table>(table, "resources")) {
        // Resource ids must pass valid_id, and paths must be strings: unlike option values, a
        // number or boolean is not turned into text.
        if (!valid_id(key)) fail("invalid state feature resource id");
        if (!value.is_string()) fail("state feature resource paths must be strings");
        resources[key] = value.as_string().str;
    }
    return resources;
}

void read_feature_tables(const toml::value& doc, ModSelectionMap& selections) {
    if (!has(doc, "feature")) return;
    for (const toml::value& table : toml::find<toml::array>(doc, "feature")) {
        const std::string package_id = toml::find<std::string>(table, "package_id");
        const std::string id = toml::find<std::string>(table, "id");
        if (!valid_id(package_id) || !valid_id(id)) fail("invalid state feature identity");
        ModFeatureSelection feature;
        // Required here, unlike in a package table: a missing or non-boolean value makes
        // toml::find throw.
        feature.enabled = toml::find<bool>(table, "enabled");
        // Every feature listed in the file counts as chosen, so the next save keeps its switch and
        // does not go back to the default.
        feature.explicit_enabled = true;
        feature.values = read_values(table, "state feature option values must be scalar");
        feature.resources = read_resources(table);
        // Creates the selection if no package table had this id, so a feature table can stand
        // alone.
        selections[package_id].features[id] = std::move(feature);
    }
}

void read_state(const fs::path& path, ModSelectionMap& selections) {
    const toml::value doc = parse_toml_file(path);
    const toml::integer format_version = toml::find<toml::integer>(doc, "format_version");
    if (format_version < MIN_STATE_VERSION || format_version > WRITTEN_STATE_VERSION)
        fail("unsupported state format_version");
    read_package_tables(doc, selections);
    if (format_version == WRITTEN_STATE_VERSION) read_feature_tables(doc, selections);
}

// Strict UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool valid_utf8(const std::string& text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        // extra is the number of continuation bytes, code collects the payload bits, and minimum
        // is the smallest code point that needs this length.
        size_t extra = 0;
        uint32_t code = 0;
        uint32_t minimum = 0;
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xE0) == 0xC0) { extra = 1; code = c & 0x1F; minimum = 0x80; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; code = c & 0x0F; minimum = 0x800; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; code = c & 0x07; minimum = 0x10000; }
        else return false;
        // The lead byte and its continuation bytes must fit in the rest. A text ending in a lone
        // 0xC3 has n - i = 1 and extra = 1 and is refused before s[i + 1] is read.
        if (n - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            code = (code << 6) | (s[i + k] & 0x3F);
        }
        // The bytes C0 AF decode to 0x2F, below the minimum 0x80, and are refused as an overlong
        // form. E2 82 AC gives 0x20AC, above 0x800, and passes.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// Keys that TOML takes without quotes. The key a.b has to be quoted, as a bare dot would make it a
// nested key; an empty key needs quotes too.
bool bare_key(const std::string& key) {
    if (key.empty()) return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

// Collects the state text; every text is checked to be storable in TOML.
class StateWriter {
public:
    void line(const std::string& text) { out_ += text + "\n"; }
    void header(const char* name) { out_ += std::string("\n") + name + "\n"; }
    void text_line(const char* key, const std::string& value, const std::string& owner) {
        line(std::string(key) + " = " + quoted(value, owner));
    }
    void bool_line(const char* key, bool value) { line(std::string(key) + " = " + (value ? "true" : "false")); }
    // In TOML a header such as [package.values] belongs to the latest [[package]] element, so call
    // this right after that element's own lines. Nothing is written for an empty map, which the
    // readers load as an empty map again.
    void table(const char* name, const std::map<std::string, std::string>& entries, const std::string& owner) {
        if (entries.empty()) return;
        line(name);
        for (const auto& [key, value] : entries)
            line((bare_key(key) ? key : quoted(key, owner)) + " = " + quoted(value, owner));
    }
    const std::string& text() const { return out_; }
    const std::string& problem() const { return problem_; }

private:
    // Keeps only the first problem and goes on writing, so the caller must look at problem()
    // before using text(). Bare keys skip this check because they are plain ASCII.
    std::string quoted(const std::string& text, const std::string& owner) {
        if (problem_.empty() && !valid_utf8(text)) problem_ = "cannot save state: text is not valid UTF-8 in " + owner;
        return quote_toml(text);
    }

    std::string out_;
    std::string problem_;
};

void write_package(StateWriter& w, const ModPackageMap& packages, const std::string& id,
                   const ModSelection& selection) {
    w.header("[[package]]");
    w.text_line("id", id, id);
    // Without the key, loading leaves the version at its default.
    if (!selection.version.empty()) w.text_line("version", selection.version, id);
    const ModPackage* package = find_selected(packages, id, selection);
    // The switch and the values belong to the package as a whole, so they are written only for a
    // legacy package that can be found; otherwise the table holds just the id and version.
    if (!package || !is_legacy_package(*package)) return;
    w.bool_line("enabled", selection.enabled);
    // Must come last: any key written after this header would land in the values table.
    w.table("[package.values]", selection.values, id);
}

void write_feature(StateWriter& w, const ModPackageMap& packages, const std::string& id,
                   const ModSelection& selection, const std::string& feature_id, const ModFeatureSelection& entry) {
    bool enabled = entry.enabled;
    // A switch nobody chose is saved as the feature's default, or as it stands if the feature
    // cannot be found. set_feature_option, for one, stores a value without marking the switch as
    // chosen.
    if (!entry.explicit_enabled) {
        const ModPackage* package = find_selected(packages, id, selection);
        const ModFeature* feature = package ? find_feature(*package, feature_id) : nullptr;
        if (feature) enabled = feature->default_enabled;
    }
    const std::string owner = id + "/" + feature_id;
    w.header("[[feature]]");
    w.text_line("package_id", id, owner);
    w.text_line("id", feature_id, owner);
    w.bool_line("enabled", enabled);
    w.table("[feature.values]", entry.values, owner);
    w.table("[feature.resources]", entry.resources, owner);
}

}  // namespace

std::string quote_toml(const std::string& text) {
    std::string out = "\"";
    for (char ch : text) {
        // Where char is signed, the bytes of non-ASCII UTF-8 are negative and would pass for
        // control characters below 0x20.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        // A tab is the one control character that TOML allows raw in a basic string.
        case '\t': out += ch; break;
        default:
            // Other control characters may not stand raw in a basic string.
            if (c < FIRST_PRINTABLE || c == DELETE_CHAR) out += fmt::format("\\u{:04X}", c);
            else out += ch;
        }
    }
    return out + "\"";
}

bool ModPackageManager::load_state(std::string* error) {
    // Cleared before the file is looked for, so a missing file means an empty state and counts as
    // success.
    selections.clear();
    const fs::path path = root / STATE_NAME;
    if (!fs::exists(fs::status(path))) return true;
    try {
        read_state(path, selections);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = path.string() + ": " + e.what();
        return false;
    }
}

bool ModPackageManager::save_state(std::string* error) const {
    StateWriter w;
    w.line(fmt::format("format_version = {}", WRITTEN_STATE_VERSION));
    for (const auto& [id, selection] : selections) write_package(w, packages, id, selection);
    // Features are written even if their package is not installed, so their settings survive until
    // it is back.
    for (const auto& [id, selection] : selections)
        for (const auto& [feature_id, entry] : selection.features)
            write_feature(w, packages, id, selection, feature_id, entry);
    // Checked before the disk is touched, so unsuitable text leaves the existing file as it was.
    if (!w.problem().empty()) {
        if (error) *error = w.problem();
        return false;
    }
    std::error_code ec;
    // Needed for the first save; a root that already exists as a directory is no error.
    fs::create_directories(root, ec);
    if (ec) {
        if (error) *error = "cannot create mods directory: " + ec.message();
        return false;
    }
    std::string message;
    const std::string path = (root / STATE_NAME).string();
    if (!platform::atomic_replace_bytes(path, w.text().data(), w.text().size(), &message)) {
        if (error) *error = "cannot publish state: " + message;
        return false;
    }
    return true;
}

}  // namespace CorvantisV4
