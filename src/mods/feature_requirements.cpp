/*
 * Checks a package's constraints against a user's selection and adjusts the selection so that
 * feature requirements hold. runtime_constraint_satisfied judges a single constraint, and both
 * package_constraints_satisfied and the cascade build on it. The two adjusting functions work in
 * opposite directions: apply_feature_requirements switches on what a feature needs, while
 * cascade_unsatisfied_feature_requirements switches off features whose needs are not met. Both
 * record their choice as explicit in the selection.
 */
#include "mods/mods.h"

namespace CorvantisV4 {

namespace {

void set_message(std::string* message, const std::string& text) {
    if (message) *message = text;
}

// The required feature must exist and be enabled; if the constraint also names an option, its
// effective value must equal requires_value as text. The message prefers display names and falls
// back to ids, for example "requires HD Textures Scale = 2".
bool requires_feature_satisfied(const ModPackage& package, const ModSelection& selection,
                                const ModConstraint& constraint, std::string* message) {
    const ModFeature* required = find_feature(package, constraint.requires_feature);
    const std::string name = required && !required->name.empty() ? required->name : constraint.requires_feature;
    if (!required || !is_feature_enabled(package, selection, *required)) {
        set_message(message, "requires " + name + " to be enabled");
        return false;
    }
    if (constraint.requires_option.empty()) return true;
    if (effective_option_value(package, selection, constraint.requires_feature, constraint.requires_option) ==
        constraint.requires_value)
        return true;
    const ModOption* option = find_option(package, constraint.requires_feature, constraint.requires_option);
    const std::string label = option && !option->label.empty() ? option->label : constraint.requires_option;
    set_message(message, "requires " + name + " " + label + " = " + constraint.requires_value);
    return false;
}

// An explicit switch-off, creating the feature's entry when absent.
void switch_off(ModSelection& selection, const std::string& feature_id) {
    ModFeatureSelection& entry = selection.features[feature_id];
    entry.enabled = false;
    entry.explicit_enabled = true;
}

}  // namespace

// A constraint binds only while its own feature is enabled, so one on an unknown or disabled
// feature counts as satisfied.
bool runtime_constraint_satisfied(const ModPackage& package, const ModSelection& selection,
                                  const ModConstraint& constraint, std::string* message) {
    const ModFeature* feature = find_feature(package, constraint.feature);
    if (!feature || !is_feature_enabled(package, selection, *feature)) return true;
    switch (constraint.kind) {
    case ModConstraintKind::ordered_integer:
        return constraint_satisfied(
            package, constraint,
            [&](const std::string& option_id) {
                return effective_option_value(package, selection, constraint.feature, option_id);
            },
            message);
    case ModConstraintKind::requires_feature:
        return requires_feature_satisfied(package, selection, constraint, message);
    }
    // Reached only when kind holds neither enumerator handled above; such a constraint counts as
    // failed rather than ignored.
    set_message(message, "unsupported constraint kind");
    return false;
}

// Stops at the first failure in package order. The two output strings are written only then, so on
// success they keep their old contents.
bool package_constraints_satisfied(const ModPackage& package, const ModSelection& selection,
                                   std::string& failing_feature, std::string& message) {
    for (const ModConstraint& constraint : package.constraints) {
        std::string text;
        if (!runtime_constraint_satisfied(package, selection, constraint, &text)) {
            failing_feature = constraint.feature;
            message = text;
            return false;
        }
    }
    return true;
}

// Walks the requirements of feature_id depth first, switching on each required feature and setting
// the option value it needs. feature_id itself is left for the caller to enable. On failure, the
// changes made so far stay in selection.
bool apply_feature_requirements(const ModPackage& package, ModSelection& selection, const std::string& feature_id,
                                std::set<std::string>& in_progress, std::string* error) {
    // A feature already being applied closes a requirement cycle.
    if (!in_progress.insert(feature_id).second) return true;
    // The set holds only the features on the current path, as each exit past the insert erases its
    // own id. With A needing B and B needing A, the inner call for A returns at once and the walk
    // ends. A feature needed by two others is walked twice.
    for (const ModConstraint& constraint : package.constraints) {
        if (constraint.kind != ModConstraintKind::requires_feature || constraint.feature != feature_id) continue;
        const ModFeature* required = find_feature(package, constraint.requires_feature);
        if (!required || required->implicit) {
            set_message(error, feature_id + ": has an invalid feature requirement");
            in_progress.erase(feature_id);
            return false;
        }
        ModFeatureSelection& entry = selection.features[required->id];
        entry.enabled = true;
        entry.explicit_enabled = true;
        if (!constraint.requires_option.empty()) entry.values[constraint.requires_option] = constraint.requires_value;
        if (!apply_feature_requirements(package, selection, required->id, in_progress, error)) {
            in_progress.erase(feature_id);
            return false;
        }
    }
    in_progress.erase(feature_id);
    return true;
}

// Repeats until a full pass changes nothing, because switching one feature off can break another
// checked earlier. If C needs B, B needs A, A is off and C's constraint comes first, the first
// pass drops B and the second drops C.
void cascade_unsatisfied_feature_requirements(const ModPackage& package, ModSelection& selection) {
    for (bool changed = true; changed;) {
        changed = false;
        for (const ModConstraint& constraint : package.constraints) {
            if (constraint.kind != ModConstraintKind::requires_feature) continue;
            const ModFeature* feature = find_feature(package, constraint.feature);
            // Implicit features are never switched off here, even when their requirement fails.
            if (!feature || feature->implicit) continue;
            if (!is_feature_enabled(package, selection, *feature)) continue;
            if (runtime_constraint_satisfied(package, selection, constraint, nullptr)) continue;
            // Ending the loop relies on is_feature_enabled reporting false after this explicit
            // switch-off; otherwise the same feature would count as a change on each pass.
            switch_off(selection, feature->id);
            changed = true;
        }
    }
}

}  // namespace CorvantisV4
