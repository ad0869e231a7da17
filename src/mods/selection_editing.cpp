/*
 * Edits the user's selections for installed mod packages: each setter checks its arguments against
 * the selected package and stores the change only once they pass. Legacy packages are switched and
 * configured as a whole, other packages feature by feature. Feature switches and feature options
 * go through edit_feature_candidate, which works on a copy so that a refused edit does not alter
 * the stored settings. Removing a version also deletes its folder from disk. The selections change
 * in memory only and reach the state file through save_state.
 */
#include "mods/mods.h"

#include <system_error>

namespace CorvantisV4 {

namespace fs = std::filesystem;

namespace {

// Feature id under which set_option looks up the options of a legacy package; the chosen value is
// stored in the package's own values, not under a feature.
const char* const LEGACY_FEATURE = "legacy";

// Returns false so that a caller can report and leave in one statement; a null error pointer drops
// the message.
bool refuse(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// Two spellings of one format. With any other format set_feature_resource_path expects a regular
// file.
bool directory_format(const std::string& format) { return format == "directory" || format == "folder"; }

// Matches the feature together with the id, so two features may use the same resource id. The
// result points into the package and must not outlive it.
const ModResource* find_resource(const ModPackage& package, const std::string& feature_id,
                                 const std::string& resource_id) {
    for (const ModResource& resource : package.resources)
        if (resource.feature == feature_id && resource.id == resource_id) return &resource;
    return nullptr;
}

// Whether the user-facing feature exists (implicit features are edited as a package).
const ModFeature* explicit_feature(const ModPackage* package, const std::string& feature_id) {
    // A null package is accepted so that callers can pass the result of selected_package straight
    // in.
    if (!package) return nullptr;
    const ModFeature* feature = find_feature(*package, feature_id);
    return feature && !feature->implicit ? feature : nullptr;
}

}  // namespace

bool ModPackageManager::set_enabled(const std::string& package_id, bool enabled, std::string* error) {
    // Tells a package that is not installed at all from one whose selected version cannot be
    // found, so that the two get different messages.
    if (packages.find(package_id) == packages.end()) return refuse(error, "package is not installed");
    const ModPackage* package = selected_package(package_id);
    if (!package) return refuse(error, "package/version is not installed");
    if (!is_legacy_package(*package)) return refuse(error, "feature-style packages must be enabled per feature");
    selections[package_id].enabled = enabled;
    return true;
}

// Changes the version field only; the option values, switches and resource paths already in the
// selection are kept.
bool ModPackageManager::select_version(const std::string& package_id, const std::string& version,
                                       std::string* error) {
    auto it = packages.find(package_id);
    if (it == packages.end() || it->second.find(version) == it->second.end())
        return refuse(error, "package version is not installed");
    selections[package_id].version = version;
    return true;
}

bool ModPackageManager::set_option(const std::string& package_id, const std::string& option_id,
                                   const std::string& value, std::string* error) {
    const ModPackage* package = selected_package(package_id);
    if (!package) return refuse(error, "package/version is not installed");
    // Options are looked up by feature and id, so a feature-style package has to go through
    // set_feature_option.
    if (!is_legacy_package(*package)) return refuse(error, "feature-style package options must name a feature");
    const ModOption* option = find_option(*package, LEGACY_FEATURE, option_id);
    if (!option) return refuse(error, "unknown package option");
    if (!valid_option_value(*option, value)) return refuse(error, "invalid option value");
    selections[package_id].values[option_id] = value;
    return true;
}

// Writes straight into the stored selection instead of using edit_feature_candidate, because all
// checks come first and no cascade or constraint check is run for a path.
bool ModPackageManager::set_feature_resource_path(const std::string& package_id, const std::string& feature_id,
                                                  const std::string& resource_id, const fs::path& path,
                                                  std::string* error) {
    const ModPackage* package = selected_package(package_id);
    const ModResource* resource = package ? find_resource(*package, feature_id, resource_id) : nullptr;
    if (!resource || !explicit_feature(package, feature_id)) return refuse(error, "unknown feature resource");
    if (path.empty()) return refuse(error, "resource path is empty");
    const bool want_directory = directory_format(resource->format);
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A failed lookup counts as not found, so it is refused with the same message as a path of the
    // wrong type. fs::status follows links, so a link to a fitting target passes.
    const fs::file_type type = ec ? fs::file_type::not_found : status.type();
    if (type != (want_directory ? fs::file_type::directory : fs::file_type::regular))
        return refuse(error, want_directory ? "selected resource path is not a directory"
                                            : "selected resource path is not a file");
    // The path is stored as given; a relative one stays relative.
    selections[package_id].features[feature_id].resources[resource_id] = path.string();
    return true;
}

// Runs `change` on a copy of the package's selection, cascades and checks the
// constraints, and stores the copy only when all of them hold.
bool ModPackageManager::edit_feature_candidate(
    const std::string& package_id, const std::string& feature_id,
    const std::function<bool(const ModPackage&, ModSelection&, std::string*)>& change, std::string* error) {
    // The selected package must exist here, as the pointer is not tested. set_feature_option and
    // set_feature_enabled make sure of it through explicit_feature.
    const ModPackage& package = *selected_package(package_id);
    ModSelection& stored = selections[package_id];
    // The whole selection is copied, not just one feature, because applying requirements or
    // cascading may change other features too.
    ModSelection candidate = stored;
    // The change writes its own reason to error, so no message is added here.
    if (!change(package, candidate, error)) return false;
    std::string failing_feature;
    std::string message;
    // The message names the feature that failed, or the edited one if the check names none:
    // package "hd" with failing feature "ui" gives "hd/ui: " and the reason.
    if (!package_constraints_satisfied(package, candidate, failing_feature, message))
        return refuse(error, package_id + "/" + (failing_feature.empty() ? feature_id : failing_feature) + ": " +
                                 message);
    stored = std::move(candidate);
    return true;
}

bool ModPackageManager::set_feature_option(const std::string& package_id, const std::string& feature_id,
                                           const std::string& option_id, const std::string& value,
                                           std::string* error) {
    const ModPackage* package = selected_package(package_id);
    const ModOption* option = package ? find_option(*package, feature_id, option_id) : nullptr;
    // An option found under an implicit feature is refused as well.
    if (!option || !explicit_feature(package, feature_id)) return refuse(error, "unknown feature option");
    if (!valid_option_value(*option, value)) return refuse(error, "invalid feature option value");
    return edit_feature_candidate(
        package_id, feature_id,
        [&](const ModPackage& p, ModSelection& candidate, std::string*) {
            // The value goes in before the cascade, which takes the candidate as it stands and so
            // has to see the new value.
            candidate.features[feature_id].values[option_id] = value;
            cascade_unsatisfied_feature_requirements(p, candidate);
            return true;
        },
        error);
}

bool ModPackageManager::set_feature_enabled(const std::string& package_id, const std::string& feature_id,
                                            bool enabled, std::string* error) {
    if (!explicit_feature(selected_package(package_id), feature_id)) return refuse(error, "unknown package feature");
    return edit_feature_candidate(
        package_id, feature_id,
        [&](const ModPackage& p, ModSelection& candidate, std::string* change_error) {
            // Enabling applies the feature's requirements before the switch is set and gives up if
            // that fails; disabling sets the switch first and cascades afterwards.
            if (enabled) {
                std::set<std::string> in_progress;
                if (!apply_feature_requirements(p, candidate, feature_id, in_progress, change_error)) return false;
            }
            ModFeatureSelection& entry = candidate.features[feature_id];
            entry.enabled = enabled;
            // Marks the switch as chosen, so that write_feature saves this value and not the
            // feature's default.
            entry.explicit_enabled = true;
            if (!enabled) cascade_unsatisfied_feature_requirements(p, candidate);
            return true;
        },
        error);
}

// Runs every check before touching the disk, then deletes the folder before the map entry, so that
// a failed deletion leaves the version listed and the call can be repeated.
bool ModPackageManager::remove_version(const std::string& package_id, const std::string& version,
                                       std::string* error) {
    // Static because selection_of returns a reference to it. Using find and this fallback instead
    // of operator[] keeps the lookups from adding empty selections.
    static const ModSelection no_selection;
    auto selection_of = [&](const std::string& id) -> const ModSelection& {
        auto it = selections.find(id);
        return it == selections.end() ? no_selection : it->second;
    };
    const ModPackage* in_use = selected_package(package_id);
    if (in_use && in_use->version == version && has_enabled_feature(*in_use, selection_of(package_id)))
        return refuse(error, "cannot remove an active package version");
    for (const auto& [other_id, versions] : packages) {
        if (other_id == package_id) continue;
        const ModPackage* other = find_selected(packages, other_id, selection_of(other_id));
        if (!other || !has_enabled_feature(*other, selection_of(other_id))) continue;
        // Other installed versions that would also do are not considered: a dependency on
        // ">=1.2.0" blocks the removal of 1.3.0 even while 1.4.0 is installed.
        for (const ModRequirement& dependency : other->dependencies)
            if (dependency.id == package_id && version_satisfies(version, dependency.version))
                return refuse(error, "cannot remove a version required by " + other_id);
    }
    auto package_it = packages.find(package_id);
    if (package_it == packages.end()) return refuse(error, "package version is not installed");
    auto version_it = package_it->second.find(version);
    if (version_it == package_it->second.end()) return refuse(error, "package version is not installed");
    std::error_code ec;
    // A folder that is already gone is no error for remove_all, so such a version can still be
    // taken off the list.
    fs::remove_all(version_it->second.directory, ec);
    if (ec) return refuse(error, "cannot remove package version: " + ec.message());
    package_it->second.erase(version_it);
    // An empty version map is dropped so that set_enabled reports the package as not installed.
    // The entry in selections stays, and a later install finds its settings again.
    if (package_it->second.empty()) packages.erase(package_it);
    return true;
}

}  // namespace CorvantisV4
