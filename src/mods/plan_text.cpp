/*
 * Writes a resolved plan as one line-based text and turns bytes or digests into lowercase hex.
 * canonical_resolution puts the source disc first, then the packages with their feature states,
 * then each list of contributions, with the line helpers above it shaping the entries. Nothing is
 * sorted here, so the caller's vector order is part of the result. ModPackageManager::resolve
 * hashes this text into the plan's fingerprint, which means that a changed label, separator or
 * line order changes the fingerprint.
 */
#include "cdrom/cdrom.h"
#include "mods/mods.h"

#include <fmt/format.h>

namespace CorvantisV4 {

namespace {

constexpr size_t SHA256_BYTES = 32;

const char* target_text(ModPatchTarget target) {
    switch (target) {
    case ModPatchTarget::main_exe: return "main_exe";
    case ModPatchTarget::disc_raw: return "disc_raw";
    case ModPatchTarget::disc_user: return "disc_user";
    }
    // Reached only by a value outside the three enumerators, which is then labelled main_exe.
    return "main_exe";
}

// No prefix and no padding: 0x80010000 gives "80010000" and 0 gives "0".
std::string hex_number(uint64_t value) { return fmt::format("{:x}", value); }

void add_line(std::string& text, const std::string& line) {
    text += line;
    text += '\n';
}

void add_package_lines(std::string& text, const ModPackage& package, const ModSelectionMap& selections) {
    // Static so that the reference below can bind to it; a package with no stored selection is
    // described with a default-constructed one.
    static const ModSelection no_selection;
    auto it = selections.find(package.id);
    const ModSelection& selection = it == selections.end() ? no_selection : it->second;
    add_line(text, package.id + "@" + package.version);
    for (const ModFeature& feature : package.features) {
        const bool on = is_feature_enabled(package, selection, feature);
        add_line(text, "feature:" + feature.id + "=" + (on ? "enabled" : "disabled"));
        // Option lines follow their feature's line, also when that feature is disabled.
        for (const ModOption& option : package.options)
            if (option.feature == feature.id)
                add_line(text, "feature:" + feature.id + ":" + option.id + "=" +
                                   effective_option_value(package, selection, feature.id, option.id));
    }
}

// Whole writes and sparse writes have separate forms. With guard 01 02 at 0x1f0 of disc_user,
// package p and feature f, replacing both bytes with 01 03 gives "disc_user@1f0:0102>0103:p:f",
// while owning only the second byte gives "sparse_disc_user@1f0:guard=0102:owned=1=03,:p:f".
std::string write_line(const ModResolution::Write& w) {
    const std::string source = ":" + w.package + ":" + w.feature;
    if (w.fields.empty())
        return std::string(target_text(w.target)) + "@" + hex_number(w.address) + ":" + hex_bytes(w.expected) + ">" +
               hex_bytes(w.replace) + source;
    std::string line = std::string("sparse_") + target_text(w.target) + "@" + hex_number(w.address) +
                       ":guard=" + hex_bytes(w.expected) + ":owned=";
    for (const ModResolution::Write::Field& field : w.fields) line += hex_number(field.offset) + "=" + hex_bytes(field.bytes) + ",";
    return line + source;
}

}  // namespace

std::string hex_bytes(const std::vector<unsigned char>& bytes) {
    static const char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out += DIGITS[b >> 4];
        out += DIGITS[b & 0x0F];
    }
    return out;
}

// Gives 64 lowercase digits. add_overlays compares this text with a manifest's hash by plain
// string equality, so the letter case matters.
std::string fingerprint_text(const void* bytes, size_t length) {
    unsigned char digest[SHA256_BYTES];
    psx_sha256_compute(bytes, length, digest);
    return hex_bytes(std::vector<unsigned char>(digest, digest + SHA256_BYTES));
}

std::string fingerprint_text(const std::vector<unsigned char>& bytes) {
    return fingerprint_text(bytes.data(), bytes.size());
}

std::string canonical_resolution(const std::vector<const ModPackage*>& packages, const ModSelectionMap& selections,
                                 const std::vector<ModResolution::Write>& writes,
                                 const std::vector<ModResolution::Overlay>& overlays,
                                 const std::vector<ModResolution::DerivedDisc>& derived_discs,
                                 const std::vector<ModResolution::Plugin>& plugins,
                                 const std::vector<ModResolution::Resource>& resources,
                                 const std::string& disc_sha256) {
    std::string text;
    add_line(text, "source_disc=" + disc_sha256);
    for (const ModPackage* package : packages) add_package_lines(text, *package, selections);
    for (const ModResolution::Write& w : writes) add_line(text, write_line(w));
    // The payload itself is left out; its hash stands for it, and add_overlays has already matched
    // the two.
    for (const ModResolution::Overlay& o : overlays)
        add_line(text, std::string(o.target == ModPatchTarget::disc_raw ? "disc_raw_overlay" : "disc_user_overlay") +
                           "@" + hex_number(o.offset) + ":" + o.sha256 + ":" + o.expected_sha256 + ":" + o.package +
                           ":" + o.feature);
    for (const ModResolution::DerivedDisc& d : derived_discs)
        add_line(text, "derived_disc:" + d.kind + ":" + d.patch_sha256 + ":" + std::to_string(d.output_size) + ":" +
                           d.output_sha256 + ":" + d.package);
    for (const ModResolution::Plugin& p : plugins) add_line(text, "plugin:" + p.id + ":" + p.package + ":" + p.feature);
    // Names the file by path and not by content, so the same file under another path gives another
    // fingerprint.
    for (const ModResolution::Resource& r : resources)
        add_line(text, "resource:" + r.package + ":" + r.feature + ":" + r.id + "=" + r.path.string());
    return text;
}

}  // namespace CorvantisV4
