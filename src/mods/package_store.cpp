/*
 * Reads the installed packages from disk and answers questions about them in the light of the
 * user's selections. A scan fills the package map from packages/<id>/<version>/manifest.toml, and
 * the lookups then pick one version per package and combine its defaults with the stored choices.
 * The free functions work on a package and selection passed in, while the manager's methods find
 * both in its own maps and delegate to them. Pointers handed out refer to the package map, so a
 * new scan or a change of root invalidates them.
 */
#include "mods/mods.h"

#include "config/toml_document.h"

#include <cstdio>
#include <system_error>

namespace CorvantisV4 {

namespace fs = std::filesystem;

namespace {

const char* const PACKAGES_DIR = "packages";
const char* const MANIFEST_NAME = "manifest.toml";

const ModSelection& selection_or_default(const ModSelectionMap& selections, const std::string& package_id) {
    // Static because the function returns a reference; the shared empty selection must outlive the
    // call.
    static const ModSelection empty;
    auto it = selections.find(package_id);
    return it == selections.end() ? empty : it->second;
}

// The entry's type from the listing; unknown types and links are queried
// following the link.
bool entry_is_directory(const fs::directory_entry& entry) {
    // The link itself is examined first, so an ordinary file or directory is settled without
    // following anything.
    const fs::file_status status = entry.symlink_status();
    if (status.type() == fs::file_type::directory) return true;
    if (status.type() != fs::file_type::symlink && status.type() != fs::file_type::unknown &&
        status.type() != fs::file_type::none)
        return false;
    return fs::is_directory(entry.status());
}

// A version left out of the store is named with the reader's reason, so the
// author learns why the mod does not apply.
void report_skipped(const fs::path& manifest, const std::string& error) {
    // The report receives the manifest path separately, so a reason that already starts with it is
    // trimmed to avoid printing the path twice.
    const std::string prefix = manifest.string() + ": ";
    const std::string reason = error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
    std::fprintf(stderr, "%s\n", skipped_file_report("mods", manifest, reason).c_str());
}

}  // namespace

// A legacy package has exactly one feature and that feature is implicit; its on/off state and
// values sit directly in the selection instead of under a feature entry.
bool is_legacy_package(const ModPackage& package) {
    return package.features.size() == 1 && package.features[0].implicit;
}

ModPackageManager::ModPackageManager(fs::path root_path) : root(std::move(root_path)) {}

// Selections are dropped together with the packages, unlike in scan, which keeps them. The new
// root is not read until scan is called.
void ModPackageManager::set_root(fs::path root_path) {
    root = std::move(root_path);
    packages.clear();
    selections.clear();
    skipped.clear();
}

const ModPackage* find_selected(const ModPackageMap& packages, const std::string& package_id,
                                const ModSelection& selection) {
    auto it = packages.find(package_id);
    if (it == packages.end() || it->second.empty()) return nullptr;
    const ModPackageVersions& versions = it->second;
    // A pinned version that is not installed yields null rather than falling back to another
    // version.
    if (!selection.version.empty()) {
        auto chosen = versions.find(selection.version);
        return chosen == versions.end() ? nullptr : &chosen->second;
    }
    const ModPackage* best = nullptr;
    // Versions are compared as semver instead of relying on the map's order: as text "1.10.0"
    // sorts before "1.9.0", yet it is the newer one.
    for (const auto& [version, package] : versions)
        if (!best || compare_semver(version, best->version) > 0) best = &package;
    return best;
}

bool is_feature_enabled(const ModPackage&, const ModSelection& selection, const ModFeature& feature) {
    if (feature.implicit) return selection.enabled;
    auto it = selection.features.find(feature.id);
    // An entry may exist only to hold option values or resource paths, so its enabled flag counts
    // only when explicit_enabled is set. Otherwise the manifest's default applies.
    if (it != selection.features.end() && it->second.explicit_enabled) return it->second.enabled;
    return feature.default_enabled;
}

bool has_enabled_feature(const ModPackage& package, const ModSelection& selection) {
    for (const ModFeature& feature : package.features)
        if (is_feature_enabled(package, selection, feature)) return true;
    return false;
}

// The user's stored value wins over the option's default and is returned as stored, without
// passing through valid_option_value here. Where it is stored depends on the feature: directly in
// the selection for an implicit one, under the feature's entry for others. An unknown option
// without a stored value gives an empty string.
std::string effective_option_value(const ModPackage& package, const ModSelection& selection,
                                   const std::string& feature_id, const std::string& option_id) {
    if (const ModFeature* feature = find_feature(package, feature_id)) {
        if (feature->implicit) {
            auto value = selection.values.find(option_id);
            if (value != selection.values.end()) return value->second;
        } else {
            auto entry = selection.features.find(feature_id);
            if (entry != selection.features.end()) {
                auto value = entry->second.values.find(option_id);
                if (value != entry->second.values.end()) return value->second;
            }
        }
    }
    const ModOption* option = find_option(package, feature_id, option_id);
    return option ? option->default_value : std::string();
}

// An empty path means that no file was chosen. Implicit features always get an empty path, since
// resource choices are stored only under feature entries.
fs::path effective_resource_path(const ModPackage& package, const ModSelection& selection,
                                 const std::string& feature_id, const std::string& resource_id) {
    const ModFeature* feature = find_feature(package, feature_id);
    if (!feature || feature->implicit) return {};
    auto entry = selection.features.find(feature_id);
    if (entry == selection.features.end()) return {};
    auto path = entry->second.resources.find(resource_id);
    if (path == entry->second.resources.end()) return {};
    return fs::path(path->second);
}

// A package without a stored selection is treated as one with an empty selection, so its newest
// version is chosen.
const ModPackage* ModPackageManager::selected_package(const std::string& package_id) const {
    return find_selected(packages, package_id, selection_or_default(selections, package_id));
}

const ModFeature* ModPackageManager::selected_feature(const std::string& package_id,
                                                      const std::string& feature_id) const {
    const ModPackage* package = selected_package(package_id);
    return package ? find_feature(*package, feature_id) : nullptr;
}

// False covers an unknown package, a pinned version that is missing and an unknown feature, as
// well as one that is switched off.
bool ModPackageManager::feature_enabled(const std::string& package_id, const std::string& feature_id) const {
    const ModPackage* package = selected_package(package_id);
    if (!package) return false;
    const ModFeature* feature = find_feature(*package, feature_id);
    return feature && is_feature_enabled(*package, selection_or_default(selections, package_id), *feature);
}

std::string ModPackageManager::feature_option_value(const std::string& package_id, const std::string& feature_id,
                                                    const std::string& option_id) const {
    const ModPackage* package = selected_package(package_id);
    if (!package) return {};
    return effective_option_value(*package, selection_or_default(selections, package_id), feature_id, option_id);
}

fs::path ModPackageManager::feature_resource_path(const std::string& package_id, const std::string& feature_id,
                                                  const std::string& resource_id) const {
    const ModPackage* package = selected_package(package_id);
    if (!package) return {};
    return effective_resource_path(*package, selection_or_default(selections, package_id), feature_id,
                                   resource_id);
}

// A manifest that cannot be read costs only that version, but a folder name that disagrees with
// its manifest or a failed listing ends the scan with false. Packages read before such a failure
// stay in the map.
bool ModPackageManager::scan(std::string* error) {
    packages.clear();
    skipped.clear();
    const fs::path top = root / PACKAGES_DIR;
    std::error_code ec;
    const fs::file_status top_status = fs::status(top, ec);
    // A packages directory that is missing or cannot be examined counts as an empty store, not as
    // an error.
    if (ec || !fs::exists(top_status)) return true;

    std::error_code list_error;
    fs::directory_iterator package_dirs(top, list_error);
    if (!list_error) {
        for (const fs::directory_entry& package_dir : package_dirs) {
            if (!entry_is_directory(package_dir)) continue;
            fs::directory_iterator version_dirs(package_dir.path(), list_error);
            // Leaves the outer loop with list_error set, so the check after the loops reports
            // failures from both directory levels.
            if (list_error) break;
            for (const fs::directory_entry& version_dir : version_dirs) {
                if (!entry_is_directory(version_dir)) continue;
                const fs::path manifest = version_dir.path() / MANIFEST_NAME;
                std::error_code exists_error;
                if (!fs::exists(manifest, exists_error)) continue;
                ModPackage package;
                std::string reason;
                if (!read_manifest(manifest, package, &reason)) {
                    report_skipped(manifest, reason);
                    // Recorded under the folder names, because a manifest that failed to read
                    // cannot supply a reliable id or version.
                    skipped[package_dir.path().filename().string()].insert(version_dir.path().filename().string());
                    continue;
                }
                // Tying folder names to the manifest keeps each id and version pair to a single
                // folder, so no entry in the map is overwritten by another.
                if (package_dir.path().filename().string() != package.id ||
                    version_dir.path().filename().string() != package.version) {
                    if (error) *error = "package path does not match manifest id/version: " + manifest.string();
                    return false;
                }
                const std::string id = package.id;
                const std::string version = package.version;
                packages[id][version] = std::move(package);
            }
        }
    }
    if (list_error) {
        if (error) *error = "cannot scan packages: " + list_error.message();
        return false;
    }
    return true;
}

}  // namespace CorvantisV4
