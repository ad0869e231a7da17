/*
 * Resolves the installed packages and stored selections into one plan for a given game, executable
 * and disc. The active packages are picked and checked against each other, put in dependency
 * order, asked for their contributions, and the finished plan is checked as a whole before it is
 * fingerprinted. The stages report by appending to plan.errors instead of stopping at the first
 * problem, so one run can show several. A plan with errors comes back without contents and without
 * ok being set.
 */
#include "mods/resolution_stages.h"

#include <cstdio>

namespace CorvantisV4 {

namespace {

const char* const BUILTIN_PREFIX = "builtin:";

// An id missing from the map has not been visited; in_progress means it is on the current path of
// the recursion.
enum class VisitState { in_progress, done };

// The three parts must all match, but "*" accepts any game and an empty hash accepts any file.
bool target_matches(const ModTarget& target, const std::string& game_id, const std::string& exe_sha256,
                    const std::string& disc_sha256) {
    return (target.game_id == "*" || target.game_id == game_id) &&
           (target.exe_sha256.empty() || target.exe_sha256 == exe_sha256) &&
           (target.disc_sha256.empty() || target.disc_sha256 == disc_sha256);
}

ModActiveSet active_set(const ModPackageMap& packages, const ModSelectionMap& selections,
                        const std::string& game_id, const std::string& exe_sha256, const std::string& disc_sha256,
                        std::vector<std::string>& errors) {
    ModActiveSet active;
    for (const auto& [id, versions] : packages) {
        const bool stored = selections.count(id) != 0;
        const ModSelection& selection = selection_for(selections, id);
        const ModPackage* package = find_selected(packages, id, selection);
        if (!package) {
            // Only a stored selection makes a missing version an error; an installed package that
            // nobody selected is passed over.
            if (stored) errors.push_back("selected package/version is not installed: " + id);
            continue;
        }
        // Tested before the targets, so a switched-off package for another game causes no error.
        if (!has_enabled_feature(*package, selection)) continue;
        // One matching target is enough, and a package that lists none never matches.
        bool matched = false;
        for (const ModTarget& target : package->targets)
            matched = matched || target_matches(target, game_id, exe_sha256, disc_sha256);
        if (!matched) {
            errors.push_back("package does not target this game/image: " + id);
            continue;
        }
        active[id] = package;
    }
    return active;
}

// A selection left without a version because the scan skipped its manifests is
// named; the scan reported each manifest by path.
void report_skipped_selections(const ModPackageMap& packages, const ModSelectionMap& selections,
                               const ModSkippedMap& skipped) {
    for (const auto& [id, selection] : selections) {
        auto versions = skipped.find(id);
        if (versions == skipped.end() || find_selected(packages, id, selection)) continue;
        // An empty version accepts any, so any skipped manifest explains the gap. A named one must
        // itself have been skipped: a selection of 1.2 prints nothing when only 1.1 was. This is a
        // message on stderr and does not fail the plan.
        if (selection.version.empty() || versions->second.count(selection.version))
            std::fprintf(stderr, "[mods] selection names a skipped package: %s\n", id.c_str());
    }
}

// Looks in the active set, so a dependency that is installed but switched off still counts as
// missing. A conflict needs to be declared by one side only; if both declare it, two errors
// appear.
void check_dependencies(const std::string& id, const ModPackage& package, const ModActiveSet& active,
                        std::vector<std::string>& errors) {
    for (const ModRequirement& dependency : package.dependencies) {
        auto it = active.find(dependency.id);
        if (it == active.end())
            errors.push_back(id + " requires enabled package " + dependency.id);
        else if (!version_satisfies(it->second->version, dependency.version))
            errors.push_back(id + " requires " + dependency.id + " " + dependency.version);
    }
    for (const std::string& other : package.conflicts)
        if (active.count(other)) errors.push_back(id + " conflicts with " + other);
}

void check_stored_values(const std::string& id, const ModPackage& package, const ModSelection& selection,
                         std::vector<std::string>& errors) {
    for (const ModOption& option : package.options) {
        const ModFeature* feature = find_feature(package, option.feature);
        // Values kept for a disabled feature are not checked, so a stale one cannot block the
        // plan.
        if (!feature || !is_feature_enabled(package, selection, *feature)) continue;
        // An implicit feature keeps its values directly in the selection, other features in their
        // own entry. Where nothing is stored there is nothing to check.
        const std::map<std::string, std::string>* values = &selection.values;
        if (!feature->implicit) {
            auto entry = selection.features.find(feature->id);
            if (entry == selection.features.end()) continue;
            values = &entry->second.values;
        }
        auto value = values->find(option.id);
        if (value != values->end() && !valid_option_value(option, value->second))
            errors.push_back(id + "/" + feature->id + ": invalid value for " + option.id);
    }
}

void check_active_set(const ModActiveSet& active, const ModSelectionMap& selections,
                      std::vector<std::string>& errors) {
    for (const auto& [id, package] : active) {
        const ModSelection& selection = selection_for(selections, id);
        check_dependencies(id, *package, active, errors);
        std::string feature;
        std::string message;
        if (!package_constraints_satisfied(*package, selection, feature, message))
            errors.push_back(id + "/" + feature + ": " + message);
        check_stored_values(id, *package, selection, errors);
        // rfind with position 0 is a starts-with test. "builtin:abc" yields the name "abc", and
        // its absence has to be reported here because add_builtin_writes returns silently when it
        // finds no resolver.
        if (package->resolver.rfind(BUILTIN_PREFIX, 0) == 0) {
            const std::string name = package->resolver.substr(std::char_traits<char>::length(BUILTIN_PREFIX));
            if (!builtin_resolvers().count(name))
                errors.push_back(id + ": built-in resolver is unavailable: " + name);
        }
    }
}

// Depth-first: every package after the active packages it depends on.
void visit(const std::string& id, const ModActiveSet& active, std::map<std::string, VisitState>& states,
           ModResolution& plan) {
    // If A needs B and B needs C, starting at A appends C, B, A. If B needs A instead, the second
    // arrival at A finds it in_progress, records the cycle and returns, which ends the recursion.
    auto state = states.find(id);
    if (state != states.end()) {
        if (state->second == VisitState::in_progress) plan.errors.push_back("dependency cycle includes " + id);
        return;
    }
    states[id] = VisitState::in_progress;
    const ModPackage* package = active.at(id);
    // The set removes repeats and makes the order independent of how the manifest lists them.
    // Inactive dependencies are left out because active.at would throw; check_dependencies has
    // reported them.
    std::set<std::string> dependencies;
    for (const ModRequirement& dependency : package->dependencies)
        if (active.count(dependency.id)) dependencies.insert(dependency.id);
    for (const std::string& dependency : dependencies) visit(dependency, active, states, plan);
    states[id] = VisitState::done;
    plan.packages.push_back(package);
}

// Leaves errors and diagnostics in place, so the caller can still show why the plan failed.
void empty_contents(ModResolution& plan) {
    plan.packages.clear();
    plan.writes.clear();
    plan.overlays.clear();
    plan.derived_discs.clear();
    plan.plugins.clear();
    plan.resources.clear();
}

}  // namespace

// The result refers either into the given map or to a shared default, so it must not outlive the
// map's entry.
const ModSelection& selection_for(const ModSelectionMap& selections, const std::string& package_id) {
    static const ModSelection no_selection;
    auto it = selections.find(package_id);
    return it == selections.end() ? no_selection : it->second;
}

ModResolution ModPackageManager::resolve(const std::string& game_id, const std::string& exe_sha256,
                                         const std::string& disc_sha256) const {
    ModResolution plan;
    report_skipped_selections(packages, selections, skipped);
    const ModActiveSet active = active_set(packages, selections, game_id, exe_sha256, disc_sha256, plan.errors);
    check_active_set(active, selections, plan.errors);
    // Shared by all starting points, so a package already reached as a dependency is not appended
    // twice.
    std::map<std::string, VisitState> states;
    for (const auto& entry : active) visit(entry.first, active, states, plan);
    // Stops before payloads are read or built-in resolvers run, so those see only a consistent
    // set. Only packages has been filled by now.
    if (!plan.errors.empty()) {
        plan.packages.clear();
        return plan;
    }
    add_contributions(selections, active, plan);
    check_whole_plan(plan);
    if (!plan.errors.empty()) {
        empty_contents(plan);
        return plan;
    }
    const std::string text = canonical_resolution(plan.packages, selections, plan.writes, plan.overlays,
                                                  plan.derived_discs, plan.plugins, plan.resources, disc_sha256);
    // Reached only without errors, so a failed plan is given no fingerprint.
    plan.fingerprint = fingerprint_text(text.data(), text.size());
    plan.ok = true;
    return plan;
}

// Delegates to the assignment, which keeps the member lists in one place. A new member has to be
// added there, to the moves and, if it is a container, to the clears.
ModResolution::ModResolution(ModResolution&& other) noexcept { *this = std::move(other); }

ModResolution& ModResolution::operator=(ModResolution&& other) noexcept {
    // Without this test a self-move would reach the clears below and empty the object.
    if (this == &other) return *this;
    ok = other.ok;
    fingerprint = std::move(other.fingerprint);
    packages = std::move(other.packages);
    writes = std::move(other.writes);
    overlays = std::move(other.overlays);
    derived_discs = std::move(other.derived_discs);
    plugins = std::move(other.plugins);
    resources = std::move(other.resources);
    diagnostics = std::move(other.diagnostics);
    errors = std::move(other.errors);
    // Moved-from standard containers are only "valid but unspecified".
    other.fingerprint.clear();
    other.packages.clear();
    other.writes.clear();
    other.overlays.clear();
    other.derived_discs.clear();
    other.plugins.clear();
    other.resources.clear();
    other.diagnostics.clear();
    other.errors.clear();
    return *this;
}

}  // namespace CorvantisV4
