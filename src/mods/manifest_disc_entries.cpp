/*
 * Reads the overlay, plugin and derived_disc arrays of a manifest into the package, rejecting bad
 * entries through manifest_fail. Features, options, targets, format_version and directory must
 * already be filled in, because entries are checked against them. Overlays and plugins need a
 * package with explicit features, while derived discs are accepted only in a legacy one. A missing
 * array is simply skipped.
 */
#include "mods/manifest_reading.h"

#include <set>

namespace CorvantisV4 {

namespace {

constexpr size_t SHA256_TEXT_LENGTH = 64;

const std::set<std::string> WHEN_FEATURE_KEYS = {"package", "feature", "enabled"};

// Accepts exactly 64 lowercase hex digits; uppercase is refused, so digests can be compared as
// plain text.
bool sha256_text(const std::string& text) {
    if (text.size() != SHA256_TEXT_LENGTH) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Needs overlay.file and overlay.sha256 set beforehand. The payload is loaded whole to check it,
// but only its size is kept in the overlay.
void read_payload(ModOverlay& overlay) {
    std::vector<unsigned char> payload;
    std::string error;
    if (!read_file(overlay.file, payload, &error)) manifest_fail(error);
    if (payload.empty()) manifest_fail("overlay payload is empty");
    if (fingerprint_text(payload) != overlay.sha256) manifest_fail("overlay payload checksum failed");
    overlay.payload_size = payload.size();
}

void read_when_feature(const toml::value& entry, const ModPackage& package, ModOverlay& overlay) {
    if (package.format_version < 4) manifest_fail("overlay when_feature requires format_version 4");
    const toml::value& table = toml::find(entry, "when_feature");
    if (!table.is_table()) toml::find<toml::table>(entry, "when_feature");  // library type error
    // An unknown key is an error, so a misspelt one is reported instead of being ignored.
    for (const auto& [key, value] : table.as_table())
        if (!WHEN_FEATURE_KEYS.count(key)) manifest_fail("overlay when_feature has unknown field: " + key);
    overlay.has_when_feature = true;
    overlay.when_feature_package = toml::find<std::string>(table, "package");
    overlay.when_feature_feature = toml::find<std::string>(table, "feature");
    overlay.when_feature_enabled = toml::find<bool>(table, "enabled");
    // The ids are checked with valid_id alone and not looked up in this package, so the named
    // feature need not belong to it.
    if (!valid_id(overlay.when_feature_package) || !valid_id(overlay.when_feature_feature))
        manifest_fail("overlay when_feature references an invalid id");
}

// position is the entry's index in the array and serves as its order when none is given.
ModOverlay read_overlay(const toml::value& entry, const ModPackage& package, int64_t position) {
    ModOverlay overlay;
    overlay.feature = toml::find<std::string>(entry, "feature");
    if (!find_feature(package, overlay.feature)) manifest_fail("overlay references unknown feature");
    const std::string target = toml::find<std::string>(entry, "target");
    if (target == "disc_raw")
        overlay.target = ModPatchTarget::disc_raw;
    else if (target == "disc_user")
        overlay.target = ModPatchTarget::disc_user;
    else
        manifest_fail("overlay target must be disc_raw or disc_user");
    const int64_t offset = toml::find<toml::integer>(entry, "offset");
    // TOML integers are signed, so the sign is tested before the cast, which would turn -1 into a
    // huge offset.
    if (offset < 0) manifest_fail("overlay offset is negative");
    overlay.offset = static_cast<uint64_t>(offset);
    const std::string file = toml::find<std::string>(entry, "file");
    // Checked before the join below, where an absolute name would replace package.directory
    // altogether.
    if (!safe_archive_name(file)) manifest_fail("overlay file path is unsafe");
    overlay.file = package.directory / file;
    overlay.sha256 = toml::find<std::string>(entry, "sha256");
    overlay.expected_sha256 = toml::find_or<std::string>(entry, "expected_sha256", "");
    // sha256 is required, while expected_sha256 may be left out and then stays empty.
    if (!sha256_text(overlay.sha256) || !(overlay.expected_sha256.empty() || sha256_text(overlay.expected_sha256)))
        manifest_fail("overlay hashes must be lowercase SHA-256");
    read_payload(overlay);
    overlay.order = toml::find_or<toml::integer>(entry, "order", position);
    read_conditions(entry, package.options, overlay.feature, overlay.conditions, "overlay");
    if (has_key(entry, "when_feature")) read_when_feature(entry, package, overlay);
    return overlay;
}

// Checks that each entry is a table before the caller reads the first one. The result refers into
// doc, which must outlive it.
const toml::array& entry_tables(const toml::value& doc, const char* key) {
    const toml::array& entries = toml::find<toml::array>(doc, key);
    for (const toml::value& entry : entries)
        if (!entry.is_table()) toml::get<toml::table>(entry);  // library type error
    return entries;
}

}  // namespace

void read_overlays(const toml::value& doc, ModPackage& package) {
    if (!has_key(doc, "overlay")) return;
    if (legacy_package(package)) manifest_fail("disc overlays require explicit [[feature]] ownership");
    int64_t position = 0;
    for (const toml::value& entry : entry_tables(doc, "overlay")) package.overlays.push_back(read_overlay(entry, package, position++));
    bool inexact_target = false;
    // A single target without a full digest is enough to refuse the overlays. An empty overlay
    // array passes whatever the targets say.
    for (const ModTarget& target : package.targets) inexact_target |= !sha256_text(target.disc_sha256);
    if (inexact_target && !package.overlays.empty())
        manifest_fail("feature disc overlays require an exact disc_sha256 on every [[target]]");
}

void read_plugins(const toml::value& doc, ModPackage& package) {
    if (!has_key(doc, "plugin")) return;
    if (legacy_package(package)) manifest_fail("plugins require explicit [[feature]] ownership");
    if (package.format_version < 5) manifest_fail("plugins require format_version 5");
    int64_t position = 0;
    for (const toml::value& entry : entry_tables(doc, "plugin")) {
        ModPlugin plugin;
        plugin.feature = toml::find<std::string>(entry, "feature");
        if (!find_feature(package, plugin.feature)) manifest_fail("plugin references unknown feature");
        plugin.id = toml::find<std::string>(entry, "id");
        if (!valid_id(plugin.id)) manifest_fail("invalid plugin id");
        // position advances even for a plugin that sets its own order, so the default is always
        // the array index: the third plugin without an order gets 2.
        plugin.order = toml::find_or<toml::integer>(entry, "order", position++);
        read_conditions(entry, package.options, plugin.feature, plugin.conditions, "plugin");
        package.plugins.push_back(std::move(plugin));
    }
}

void read_derived_discs(const toml::value& doc, ModPackage& package) {
    if (!has_key(doc, "derived_disc")) return;
    if (!legacy_package(package))
        manifest_fail("derived_disc is a legacy conversion artifact and may not be used by feature-style packages");
    for (const toml::value& entry : entry_tables(doc, "derived_disc")) {
        ModDerivedDisc disc;
        disc.kind = toml::find_or<std::string>(entry, "kind", "vcdiff");
        const std::string patch = toml::find<std::string>(entry, "patch");
        disc.patch_sha256 = toml::find<std::string>(entry, "patch_sha256");
        const int64_t output_size = toml::find<toml::integer>(entry, "output_size");
        disc.output_sha256 = toml::find<std::string>(entry, "output_sha256");
        if (disc.kind != "vcdiff") manifest_fail("derived_disc kind must be vcdiff");
        if (!safe_archive_name(patch)) manifest_fail("derived_disc patch path is unsafe");
        if (!sha256_text(disc.patch_sha256) || !sha256_text(disc.output_sha256))
            manifest_fail("derived_disc hashes must be lowercase SHA-256");
        if (output_size < 1) manifest_fail("derived_disc output_size must be positive");
        disc.output_size = static_cast<uint64_t>(output_size);
        // Conditions are looked up among the options stored under the feature id "legacy", the
        // only ones a derived disc can refer to.
        read_conditions(entry, package.options, "legacy", disc.conditions, "derived_disc");
        if (!disc.conditions.empty()) {
            // Copies the first condition in key order, as the map is sorted: with region and mode
            // both set, mode lands here. The full set stays in conditions.
            disc.when_option = disc.conditions.begin()->first;
            disc.when_value = disc.conditions.begin()->second;
        }
        disc.patch = package.directory / patch;
        // Only the presence of the patch is checked at this point; unlike an overlay payload, its
        // bytes are not read here.
        if (!std::filesystem::is_regular_file(disc.patch))  // throws on errors other than a missing file
            manifest_fail("derived_disc patch asset is missing: " + patch);
        package.derived_discs.push_back(std::move(disc));
    }
}

}  // namespace CorvantisV4
