/*
 * Gathers the option conditions of one manifest entry into a single map. They come from the
 * when_option and when_value pair and from the when table, and are merged before each is checked
 * against the options of the entry's feature.
 */
#include "mods/manifest_reading.h"

namespace CorvantisV4 {

namespace {

const ModOption* option_of(const std::vector<ModOption>& options, const std::string& feature, const std::string& id) {
    for (const ModOption& option : options)
        if (option.feature == feature && option.id == id) return &option;
    return nullptr;
}

}  // namespace

void read_conditions(const toml::value& entry, const std::vector<ModOption>& options, const std::string& feature,
                     std::map<std::string, std::string>& conditions, const std::string& name) {
    const std::string when_option = optional_key<std::string>(entry, "when_option", "");
    const std::string when_value = optional_key<std::string>(entry, "when_value", "");
    // Both keys absent means no condition from this pair; one without the other is an error.
    if (when_option.empty() != when_value.empty())
        manifest_fail(name + " condition requires both when_option and when_value");
    if (!when_option.empty()) conditions[when_option] = when_value;
    if (has_key(entry, "when")) {
        const auto when = toml::find<std::map<std::string, std::string>>(entry, "when");
        for (const auto& [id, value] : when) {
            auto found = conditions.find(id);
            // Naming an option in both forms is accepted if the values agree: mode = "fast" twice
            // passes, "fast" and "slow" fails.
            if (found != conditions.end() && found->second != value)
                manifest_fail(name + " has conflicting conditions for " + id);
            conditions[id] = value;
        }
    }
    for (const auto& [id, value] : conditions) {
        const ModOption* option = option_of(options, feature, id);
        // The next line dereferences option, so manifest_fail must not return.
        if (!option) manifest_fail(name + " references unknown option");
        if (!valid_option_value(*option, value)) manifest_fail(name + " condition has invalid option value");
    }
}

}  // namespace CorvantisV4
