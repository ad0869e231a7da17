/*
 * Reads a mod manifest from a TOML file into a ModPackage, checking values as they arrive and
 * stopping at the first error. The sections run in a fixed order over one shared package, because
 * later ones look up the format version, features and options stored by earlier ones. Patches,
 * overlays, plugins and derived discs are handed on to readers declared in the shared header.
 * Errors travel as exceptions up to read_manifest, which turns them into a false result and a
 * message that starts with the file path.
 */
#include "config/toml_document.h"
#include "mods/manifest_reading.h"

namespace CorvantisV4 {

namespace {

// Newer keys are gated by version within these limits: replace_from from 2, constraints from 3,
// sparse patch fields, when_integer and requires_feature from 4, resources from 5.
constexpr int64_t MIN_FORMAT_VERSION = 1;
constexpr int64_t MAX_FORMAT_VERSION = 5;

[[noreturn]] void fail(const std::string& message) { manifest_fail(message); }

// The fallback applies to an absent key; a present key that is not a string raises an error.
std::string optional_text(const toml::value& table, const char* key, const char* fallback = "") {
    return optional_key<std::string>(table, key, fallback);
}

// Searching backwards from position 0 can match just at the start, so the rest of the text is not
// scanned.
bool starts_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool web_url(const std::string& url) { return starts_with(url, "https://") || starts_with(url, "http://"); }

void read_author_links(const toml::value& doc, ModPackage& package) {
    if (!has_key(doc, "author_link")) return;
    for (const toml::value& table : toml::find<toml::array>(doc, "author_link")) {
        ModAuthorLink link;
        link.name = toml::find<std::string>(table, "name");
        link.url = toml::find<std::string>(table, "url");
        bool duplicate = false;
        // Compares with the links accepted so far; the new link is appended after the checks, so
        // it does not match itself.
        for (const ModAuthorLink& earlier : package.author_links) duplicate |= earlier.name == link.name;
        if (link.name.empty() || duplicate) fail("empty or duplicate author link name");
        if (!web_url(link.url)) fail("author link URL must use http or https");
        package.author_links.push_back(std::move(link));
    }
}

// Header keys; returns the format version as read, range-checked later.
int64_t read_header(const toml::value& doc, ModPackage& package) {
    // Kept at 64 bits and out of the package until check_header has tested its range.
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
        // The default name is filled in just when a URL was given; a source_name without a URL is
        // kept as written.
        if (package.source_name.empty()) package.source_name = "Project page";
    }
    package.resolver = optional_text(doc, "resolver", "declarative");
    package.save_compatibility = optional_text(doc, "save_compatibility", "shared");
    return format_version;
}

// Has to run before the section readers, which test package.format_version to decide which keys
// are permitted.
void check_header(int64_t format_version, ModPackage& package) {
    // The range test comes before the narrowing cast: 4294967297 would otherwise become 1 in 32
    // bits and pass as a supported version.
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
            // Both hashes are optional and stay empty when absent; game_id is the one required
            // key.
            target.exe_sha256 = optional_text(table, "exe_sha256");
            target.disc_sha256 = optional_text(table, "disc_sha256");
            if (target.game_id.empty()) fail("target game_id is empty");
            package.targets.push_back(std::move(target));
        }
    }
    // Reached for a missing key as well as for an empty array, so a package needs at least one
    // target either way.
    if (package.targets.empty()) fail("package has no [[target]] entries");
}

// A dependency without a version gets "*". Dependencies and conflicts are both optional, and ids
// are checked for form here, not for whether such a package exists.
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

// A manifest without a feature key gets one implicit feature that copies the package's name,
// author and description. That flag on the first feature is what legacy_package tests, and it lets
// options, resources and patches leave out their own feature key.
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
        // The lookup sees the features stored so far, so the second use of an id is the one that
        // fails.
        if (!valid_id(feature.id) || find_feature(package, feature.id)) fail("invalid or duplicate feature id");
        if (feature.name.empty()) fail("feature name is empty");
        package.features.push_back(std::move(feature));
    }
    // An empty feature array ends here instead of getting the implicit feature, which is reserved
    // for an absent key.
    if (package.features.empty()) fail("package has no [[feature]] entries");
}

// Owning feature of an option or resource: legacy packages do not read the key.
std::string owner_feature(const toml::value& table, const ModPackage& package) {
    return legacy_package(package) ? std::string("legacy") : toml::find<std::string>(table, "feature");
}

void read_boolean_option(const toml::value& table, ModOption& option) {
    option.type = ModOptionType::boolean;
    // A TOML boolean is taken as written; any other type but a string reads as "false".
    if (has_key(table, "default") && table.at("default").is_boolean())
        option.default_value = table.at("default").as_boolean() ? "true" : "false";
    else
        option.default_value = toml::find_or<std::string>(table, "default", "false");
    // Values are stored as text for the three option types, so a boolean must be exactly "true" or
    // "false" in lower case.
    if (option.default_value != "true" && option.default_value != "false")
        fail("boolean default must be true or false");
}

void read_choice_option(const toml::value& table, ModOption& option) {
    option.type = ModOptionType::choice;
    option.default_value = toml::find<std::string>(table, "default");
    for (const toml::value& entry : toml::find<toml::array>(table, "choice"))
        option.choices.push_back({toml::find<std::string>(entry, "value"), toml::find<std::string>(entry, "label")});
    // Must follow the loop, since the default is checked against the choices just collected.
    if (!valid_option_value(option, option.default_value)) fail("choice default is not declared");
}

void read_integer_option(const toml::value& table, ModOption& option) {
    option.type = ModOptionType::integer;
    option.min = toml::find<toml::integer>(table, "min");
    option.max = toml::find<toml::integer>(table, "max");
    option.step = toml::find_or<toml::integer>(table, "step", 1);
    const int64_t fallback = toml::find<toml::integer>(table, "default");
    // The step test comes first so the modulo cannot divide by zero. Unsigned subtraction avoids
    // signed overflow for extreme bounds; if the default lies below min the difference wraps, but
    // the bounds test below refuses that case anyway. With min 0 and step 25, a default of 50 is
    // on the grid and 60 leaves 10.
    const bool off_grid = option.step >= 1 &&
        (static_cast<uint64_t>(fallback) - static_cast<uint64_t>(option.min)) % static_cast<uint64_t>(option.step) != 0;
    if (option.min > option.max || option.step < 1 || fallback < option.min || fallback > option.max || off_grid)
        fail("invalid integer bounds/default");
    // Writing the parsed number back as text gives one plain decimal form, whatever notation the
    // manifest used.
    option.default_value = std::to_string(fallback);
}

// Runs once the whole option list is loaded, so an option may name a switch declared after it.
void check_disabled_by(const ModPackage& package) {
    for (const ModOption& option : package.options) {
        if (option.disabled_by.empty()) continue;
        if (option.disabled_by == option.id) fail("option disabled_by references itself");
        // The lookup uses the option's own feature, so a boolean of the same id in another feature
        // does not count.
        const ModOption* switch_option = find_option(package, option.feature, option.disabled_by);
        if (!switch_option || switch_option->type != ModOptionType::boolean)
            fail("option disabled_by must name a boolean option in the same feature");
    }
}

void read_options(const toml::value& doc, ModPackage& package) {
    if (!has_key(doc, "option")) return;
    for (const toml::value& table : toml::find<toml::array>(doc, "option")) {
        ModOption option;
        option.feature = owner_feature(table, package);
        option.id = toml::find<std::string>(table, "id");
        option.label = toml::find<std::string>(table, "label");
        option.description = optional_text(table, "description");
        option.group = optional_text(table, "group", "General");
        option.disabled_by = optional_text(table, "disabled_by");
        const std::string type = toml::find<std::string>(table, "type");
        // Features must already be loaded. In a legacy package the implicit feature satisfies this
        // test.
        if (!find_feature(package, option.feature)) fail("option references unknown feature");
        // Ids have to be unique within a feature, not across the package, so two features may both
        // have an option with the same id.
        if (!valid_id(option.id) || find_option(package, option.feature, option.id))
            fail("invalid or duplicate option id");
        // The common fields are set by now; the helper chosen here fills in the type, the default
        // and the limits or choices.
        if (type == "boolean")
            read_boolean_option(table, option);
        else if (type == "choice")
            read_choice_option(table, option);
        else if (type == "integer")
            read_integer_option(table, option);
        else
            fail("unknown option type");
        package.options.push_back(std::move(option));
    }
    check_disabled_by(package);
}

// Linear search on feature and id together, null when there is no match. The pointer refers into
// package.resources and does not survive a later push_back that reallocates.
const ModResource* find_resource(const ModPackage& package, const std::string& feature, const std::string& id) {
    for (const ModResource& resource : package.resources)
        if (resource.feature == feature && resource.id == id) return &resource;
    return nullptr;
}

void read_resources(const toml::value& doc, ModPackage& package) {
    if (!has_key(doc, "resource")) return;
    // A resource key in an older manifest is an error, not ignored, so authors must raise the
    // version to use it.
    if (package.format_version < 5) fail("resources require format_version 5");
    for (const toml::value& table : toml::find<toml::array>(doc, "resource")) {
        ModResource resource;
        resource.feature = owner_feature(table, package);
        resource.id = toml::find<std::string>(table, "id");
        resource.label = toml::find<std::string>(table, "label");
        resource.description = toml::find_or<std::string>(table, "description", "");
        resource.file_patterns = toml::find_or<std::string>(table, "file_patterns", "");
        resource.file_description = toml::find_or<std::string>(table, "file_description", "");
        resource.format = toml::find_or<std::string>(table, "format", "file");
        resource.required = toml::find_or<bool>(table, "required", false);
        if (!find_feature(package, resource.feature)) fail("resource references unknown feature");
        // Checked before the push, so the search covers earlier resources and not the new one.
        if (!valid_id(resource.id) || find_resource(package, resource.feature, resource.id))
            fail("invalid or duplicate resource id");
        if (resource.label.empty()) fail("resource label is empty");
        if (resource.format != "file" && resource.format != "directory" && resource.format != "folder")
            fail("resource format must be file or directory");
        package.resources.push_back(std::move(resource));
    }
}

// Expects constraint.feature to be set by read_constraints, since the listed options are looked up
// in that feature.
void read_ordered_integer(const toml::value& table, const ModPackage& package, ModConstraint& constraint) {
    constraint.kind = ModConstraintKind::ordered_integer;
    const std::string direction = toml::find<std::string>(table, "direction");
    constraint.options = toml::find<std::vector<std::string>>(table, "options");
    if (direction == "nondecreasing")
        constraint.direction = ModConstraintDirection::nondecreasing;
    else if (direction == "nonincreasing")
        constraint.direction = ModConstraintDirection::nonincreasing;
    else
        fail("ordered_integer direction must be nondecreasing or nonincreasing");
    // A single option has nothing to be ordered against.
    if (constraint.options.size() < 2) fail("ordered_integer requires at least two options");
    for (size_t i = 0; i < constraint.options.size(); ++i) {
        const ModOption* option = find_option(package, constraint.feature, constraint.options[i]);
        if (!option || option->type != ModOptionType::integer)
            fail("ordered_integer must reference same-feature integer options");
        // Comparing with the earlier entries alone covers each pair once: the third id is checked
        // against the first two.
        for (size_t j = 0; j < i; ++j)
            if (constraint.options[j] == constraint.options[i]) fail("ordered_integer contains a duplicate option");
    }
    // Stands in for a user's settings by answering each option id with its default text, so the
    // normal constraint check can be run on the defaults.
    auto defaults = [&](const std::string& id) {
        const ModOption* option = find_option(package, constraint.feature, id);
        return option ? option->default_value : std::string();
    };
    std::string reason;
    // A manifest whose own defaults break its constraint is refused at load, with the reason from
    // the check added to the message.
    if (!constraint_satisfied(package, constraint, defaults, &reason))
        fail("constraint defaults are invalid: " + reason);
}

void read_requires_feature(const toml::value& table, const ModPackage& package, ModConstraint& constraint) {
    constraint.kind = ModConstraintKind::requires_feature;
    if (package.format_version < 4) fail("requires_feature constraints require format_version 4");
    constraint.requires_feature = toml::find<std::string>(table, "requires_feature");
    // The feature named here may differ from constraint.feature, which is the one that owns the
    // constraint.
    if (!find_feature(package, constraint.requires_feature)) fail("requires_feature references unknown feature");
    constraint.requires_option = toml::find_or<std::string>(table, "requires_option", "");
    constraint.requires_value = toml::find_or<std::string>(table, "requires_value", "");
    // The two keys go together: giving one alone fails, and an empty string counts the same as an
    // absent key.
    if (constraint.requires_option.empty() != constraint.requires_value.empty())
        fail("requires_feature option constraint requires both requires_option and requires_value");
    // With neither key given, the constraint names the feature alone and there is no option value
    // to check.
    if (constraint.requires_option.empty()) return;
    const ModOption* option = find_option(package, constraint.requires_feature, constraint.requires_option);
    if (!option) fail("requires_feature references unknown option");
    // The value is tested against the option's declaration, so a constraint cannot demand a
    // setting the option does not accept.
    if (!valid_option_value(*option, constraint.requires_value))
        fail("requires_feature references invalid option value");
}

void read_constraints(const toml::value& doc, ModPackage& package) {
    if (!has_key(doc, "constraint")) return;
    if (package.format_version < 3) fail("constraints require format_version 3");
    for (const toml::value& table : toml::find<toml::array>(doc, "constraint")) {
        ModConstraint constraint;
        // Read directly, not through owner_feature, so a constraint in a legacy package has to
        // spell out "legacy".
        constraint.feature = toml::find<std::string>(table, "feature");
        const std::string kind = toml::find<std::string>(table, "kind");
        // Checked before the kind is dispatched, because both helpers rely on the constraint's
        // feature being set.
        if (!find_feature(package, constraint.feature)) fail("constraint references unknown feature");
        if (kind == "ordered_integer")
            read_ordered_integer(table, package, constraint);
        else if (kind == "requires_feature")
            read_requires_feature(table, package, constraint);
        else
            fail("unknown constraint kind");
        package.constraints.push_back(std::move(constraint));
    }
}

void read_document(const std::filesystem::path& path, ModPackage& package) {
    // Parsed before the package is reset, so a file that fails to parse leaves the caller's
    // package as it was.
    const toml::value doc = parse_toml_file(path);
    package = ModPackage();
    int64_t format_version = read_header(doc, package);
    package.directory = path.parent_path();
    // From here on package.format_version is valid; until then it holds the default of the fresh
    // package.
    check_header(format_version, package);
    read_targets(doc, package);
    read_dependencies(doc, package);
    // Features come before options, and both before resources, constraints and patches, whose
    // entries are checked against them. Moving a later section up would make valid references fail
    // as unknown.
    read_features(doc, package);
    read_options(doc, package);
    read_resources(doc, package);
    read_constraints(doc, package);
    read_patches(doc, package);
    read_overlays(doc, package);
    read_plugins(doc, package);
    read_derived_discs(doc, package);
}

}  // namespace

// On false the package may be partly filled, since the sections write straight into it, so callers
// should not use its content then.
bool ModPackageManager::read_manifest(const std::filesystem::path& path, ModPackage& package,
                                      std::string* error) {
    try {
        read_document(path, package);
        return true;
    } catch (const std::exception& e) {
        // The error pointer may be null when the caller needs just the result. The path goes first
        // so that messages from several manifests can be told apart.
        if (error) *error = path.string() + ": " + e.what();
        return false;
    }
}

}  // namespace CorvantisV4
