#include "config/toml_document.h"
#include "mods/mods.h"

#include <toml.hpp>

#include <stdexcept>

namespace CorvantisV4 {

namespace {

constexpr int64_t MIN_FORMAT_VERSION = 1;
constexpr int64_t MAX_FORMAT_VERSION = 5;

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

bool has_key(const toml::value& table, const char* key) {
    return table.is_table() && table.as_table().count(key) != 0;
}

// Optional key: absent gives the default, a present key must have the type.
template <typename T>
T optional_key(const toml::value& table, const char* key, const T& fallback) {
    return has_key(table, key) ? toml::find<T>(table, key) : fallback;
}

std::string optional_text(const toml::value& table, const char* key, const char* fallback = "") {
    return optional_key<std::string>(table, key, fallback);
}

bool starts_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool web_url(const std::string& url) { return starts_with(url, "https://") || starts_with(url, "http://"); }

void read_author_links(const toml::value& doc, ModPackage& package) {
    if (!has_key(doc, "author_link")) return;
    for (const toml::value& table : toml::find<toml::array>(doc, "author_link")) {
        ModAuthorLink link;
        link.name = toml::find<std::string>(table, "name");
        link.url = toml::find<std::string>(table, "url");
        bool duplicate = false;
        for (const ModAuthorLink& earlier : package.author_links) duplicate |= earlier.name == link.name;
        if (link.name.empty() || duplicate) fail("empty or duplicate author link name");
        if (!web_url(link.url)) fail("author link URL must use http or https");
        package.author_links.push_back(std::move(link));
    }
}

// Header keys; returns the format version as read, range-checked later.
int64_t read_header(const toml::value& doc, ModPackage& package) {
    int64_t format_version = toml::find<toml::integer>(doc, "format_version");
    package.id = toml::find<std::string>(doc, "id");
    package.version = toml::find<std::string>(doc, "version");
    package.name = toml::find<std::string>(doc, "name");
    package.author = optional_text(doc, "author");
    read_author_links(doc, package);
    package.description = optional_text(doc, "description");
    package.license = optional_text(doc, "license");
    package.source_name = optional_text(doc, "source_name");
    package.source_url = optional_text(doc, "source_url");
    if (!package.source_url.empty()) {
        if (!web_url(package.source_url)) fail("source URL must use http or https");
        if (package.source_name.empty()) package.source_name = "Project page";
    }
    package.resolver = optional_text(doc, "resolver", "declarative");
    package.save_compatibility = optional_text(doc, "save_compatibility", "shared");
    return format_version;
}

void check_header(int64_t format_version, ModPackage& package) {
    if (format_version < MIN_FORMAT_VERSION || format_version > MAX_FORMAT_VERSION)
        fail("unsupported format_version");
    package.format_version = static_cast<int32_t>(format_version);
    if (!valid_id(package.id)) fail("invalid package id");
    if (!parse_semver(package.version).valid) fail("invalid semantic version");
    if (package.name.empty()) fail("package name is empty");
    if (package.resolver != "declarative" && !starts_with(package.resolver, "builtin:"))
        fail("resolver must be declarative or builtin:<id>");
    if (package.save_compatibility != "shared" && package.save_compatibility != "isolated")
        fail("save_compatibility must be shared or isolated");
}

void read_targets(const toml::value& doc, ModPackage& package) {
    if (has_key(doc, "target")) {
        for (const toml::value& table : toml::find<toml::array>(doc, "target")) {
            ModTarget target;
            target.game_id = toml::find<std::string>(table, "game_id");
            target.exe_sha256 = optional_text(table, "exe_sha256");
            target.disc_sha256 = optional_text(table, "disc_sha256");
            if (target.game_id.empty()) fail("target game_id is empty");
            package.targets.push_back(std::move(target));
        }
    }
    if (package.targets.empty()) fail("package has no [[target]] entries");
}

void read_dependencies(const toml::value& doc, ModPackage& package) {
    if (has_key(doc, "dependency")) {
        for (const toml::value& table : toml::find<toml::array>(doc, "dependency")) {
            ModRequirement requirement;
            requirement.id = toml::find<std::string>(table, "id");
            requirement.version = optional_text(table, "version", "*");
            if (!valid_id(requirement.id)) fail("invalid dependency id");
            package.dependencies.push_back(std::move(requirement));
        }
    }
    if (has_key(doc, "conflicts")) {
        package.conflicts = toml::find<std::vector<std::string>>(doc, "conflicts");
        for (const std::string& id : package.conflicts)
            if (!valid_id(id)) fail("invalid conflict id");
    }
}

void read_features(const toml::value& doc, ModPackage& package) {
    if (!has_key(doc, "feature")) {
        ModFeature legacy;
        legacy.id = "legacy";
        legacy.name = package.name;
        legacy.author = package.author;
        legacy.description = package.description;
        legacy.implicit = true;
        package.features.push_back(std::move(legacy));
        return;
    }
    for (const toml::value& table : toml::find<toml::array>(doc, "feature")) {
        ModFeature feature;
        feature.id = toml::find<std::string>(table, "id");
        feature.name = toml::find<std::string>(table, "name");
        feature.author = optional_text(table, "author");
        feature.description = optional_text(table, "description");
        feature.group = optional_text(table, "group", "General");
        feature.default_enabled = toml::find_or<bool>(table, "default_enabled", false);
        feature.hidden = toml::find_or<bool>(table, "hidden", false);
        if (!valid_id(feature.id) || find_feature(package, feature.id)) fail("invalid or duplicate feature id");
        if (feature.name.empty()) fail("feature name is empty");
        package.features.push_back(std::move(feature));
    }
    if (package.features.empty()) fail("package has no [[feature]] entries");
}

void read_document(const std::filesystem::path& path, ModPackage& package) {
    const toml::value doc = parse_toml_file(path);
    package = ModPackage();
    int64_t format_version = read_header(doc, package);
    package.directory = path.parent_path();
    check_header(format_version, package);
    read_targets(doc, package);
    read_dependencies(doc, package);
    read_features(doc, package);
}

}  // namespace

bool ModPackageManager::read_manifest(const std::filesystem::path& path, ModPackage& package,
                                      std::string* error) {
    try {
        read_document(path, package);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = path.string() + ": " + e.what();
        return false;
    }
}

}  // namespace CorvantisV4
