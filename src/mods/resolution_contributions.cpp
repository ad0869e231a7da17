/*
 * Collects what each package adds to the plan: byte writes, overlays, derived discs, plugins and
 * resources. Packages are handled in plan order, dependencies first, and patches, overlays and
 * plugins are sorted by their order value within a package only. A patch becomes a write in one of
 * three ways: fixed bytes, bytes encoded from an option, or a sparse set of fields that owns only
 * the bytes it changes. Failures go to plan.errors while the rest is still collected; resolve then
 * discards the contents.
 */
#include "mods/resolution_stages.h"

#include <algorithm>

namespace CorvantisV4 {

namespace {

using Write = ModResolution::Write;
using Bytes = std::vector<unsigned char>;

const char* const DECLARATIVE = "declarative";
const char* const BUILTIN_PREFIX = "builtin:";
const char* const LEGACY_FEATURE = "legacy";
// Exclusive bound: 0xFFFFFFFF is the largest value that a pair can load.
constexpr uint64_t MIPS_PAIR_LIMIT = 1ull << 32;
// Distance between the two immediates when the ori directly follows the lui.
constexpr uint32_t MIPS_ORI_OFFSET = 4;

// What the resolution of one package works with.
struct PackageScope {
    // These are references, so a scope must not outlive one pass of add_contributions. They also
    // let the const error() append to the plan.
    const ModPackage& package;
    const ModSelection& selection;
    const ModSelectionMap& selections;
    const ModActiveSet& active;
    ModResolution& plan;

    void error(const std::string& feature, const std::string& message) const {
        plan.errors.push_back(package.id + "/" + feature + ": " + message);
    }
};

bool entry_enabled(const PackageScope& s, const std::string& feature_id) {
    const ModFeature* feature = find_feature(s.package, feature_id);
    // A feature id that the package does not declare counts as disabled.
    return feature && is_feature_enabled(s.package, s.selection, *feature);
}

// Compares text, so "1" does not match "01". An empty map always matches.
bool conditions_match(const PackageScope& s, const std::string& feature_id,
                      const std::map<std::string, std::string>& conditions) {
    for (const auto& [option, value] : conditions)
        if (effective_option_value(s.package, s.selection, feature_id, option) != value) return false;
    return true;
}

// Equal order values keep their manifest order: 5, 0, 5 becomes the second entry, the first, the
// third.
template <typename Entry>
std::vector<const Entry*> sorted_by_order(std::vector<const Entry*> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry* a, const Entry* b) { return a->order < b->order; });
    return entries;
}

// The option's value read as a canonical integer plus `addend`, without overflow.
bool option_plus_addend(const PackageScope& s, const std::string& feature, const std::string& option,
                        int64_t addend, int64_t& out) {
    int64_t value = 0;
    if (!parse_canonical_int64(effective_option_value(s.package, s.selection, feature, option), value)) return false;
    // On overflow out holds the wrapped sum, so it may be used only after a true result. INT64_MAX
    // with an addend of 1 returns false.
    return !__builtin_add_overflow(value, addend, &out);
}

bool fits_encoding(ModValueEncoding encoding, int64_t u) {
    // Negative values are refused first, so the casts to unsigned below keep the value.
    if (u < 0) return false;
    if (encoding == ModValueEncoding::mips_lui_ori_u32) return static_cast<uint64_t>(u) < MIPS_PAIR_LIMIT;
    return static_cast<uint64_t>(u) <= value_encoding_maximum(encoding);
}

// 0x1234 with width 2 gives 34 12. The width may be 8 at most, as a shift by 64 bits is undefined.
Bytes little_endian(uint64_t u, uint32_t width) {
    Bytes bytes(width);
    for (uint32_t i = 0; i < width; ++i) bytes[i] = static_cast<unsigned char>(u >> (8 * i));
    return bytes;
}

// Candidate (offset, bytes) pieces of one option-valued field.
std::vector<Write::Field> encoded_field(ModValueEncoding encoding, uint64_t offset, uint64_t u) {
    // 0x80123456 at offset 0 puts 12 80 at offset 0 and 56 34 at offset 4, the immediates of the
    // two instructions. The upper half needs no carry correction because ori zero-extends its
    // immediate.
    if (encoding == ModValueEncoding::mips_lui_ori_u32)
        return {{offset, little_endian(u >> 16, 2)}, {offset + MIPS_ORI_OFFSET, little_endian(u, 2)}};
    return {{offset, little_endian(u, value_encoding_width(encoding))}};
}

// True only if the field lies inside the guard and already holds the same bytes; one that reaches
// past the end counts as different.
bool matches_guard(const Write& w, const Write::Field& field) {
    if (field.offset + field.bytes.size() > w.expected.size()) return false;
    return std::equal(field.bytes.begin(), field.bytes.end(), w.expected.begin() + static_cast<ptrdiff_t>(field.offset));
}

void add_sparse_write(const PackageScope& s, const ModPatch& p, Write w) {
    for (const ModPatchField& f : p.fields) {
        std::vector<Write::Field> candidates;
        if (!f.replace.empty()) {
            candidates.push_back({f.offset, f.replace});
        } else {
            int64_t u = 0;
            if (!option_plus_addend(s, p.feature, f.option, f.addend, u) || !fits_encoding(f.encoding, u)) {
                s.error(p.feature, "could not encode sparse field option " + f.option);
                // One field that cannot be encoded drops the whole patch, so no partly filled
                // write enters the plan.
                return;
            }
            candidates = encoded_field(f.encoding, f.offset, static_cast<uint64_t>(u));
        }
        // Pieces equal to the guard are not claimed. With guard 01 02 03 04, a field setting
        // offset 1 to 02 is dropped and one setting offset 3 to 09 is kept.
        for (Write::Field& candidate : candidates)
            if (!matches_guard(w, candidate)) w.fields.push_back(std::move(candidate));
    }
    if (w.fields.empty()) return;
    // Offset order makes the line from write_line independent of the field order in the manifest.
    std::stable_sort(w.fields.begin(), w.fields.end(),
                     [](const Write::Field& a, const Write::Field& b) { return a.offset < b.offset; });
    s.plan.writes.push_back(std::move(w));
}

void add_replace_from_write(const PackageScope& s, const ModPatch& p, Write w) {
    const std::string value = effective_option_value(s.package, s.selection, p.feature, p.replace_from_option);
    const ModOption* option = find_option(s.package, p.feature, p.replace_from_option);
    // Leaves before encoding, so a default that is not an integer causes no error here.
    if (p.omit_when_default && option && value == option->default_value) return;
    int64_t u = 0;
    if (!option_plus_addend(s, p.feature, p.replace_from_option, p.replace_from_addend, u) ||
        !fits_encoding(p.replace_from_encoding, u)) {
        s.error(p.feature, "could not encode replace_from option " + p.replace_from_option);
        return;
    }
    // Starts from the guard, so the bytes around the encoded value are written back unchanged and
    // the length stays the same.
    w.replace = w.expected;
    // An instruction pair always starts at 0; replace_from_offset applies to the other encodings.
    const size_t at = p.replace_from_encoding == ModValueEncoding::mips_lui_ori_u32 ? 0 : p.replace_from_offset;
    for (const Write::Field& piece : encoded_field(p.replace_from_encoding, at, static_cast<uint64_t>(u)))
        for (size_t i = 0; i < piece.bytes.size() && piece.offset + i < w.replace.size(); ++i)
            w.replace[piece.offset + i] = piece.bytes[i];
    // Guard 05 00 with option value 5 as two bytes changes nothing, so no write is added. With
    // omit_when_default the default has already left above, and another value that encodes to the
    // guard bytes is kept as a write.
    if (w.replace == w.expected && !p.omit_when_default) return;
    s.plan.writes.push_back(std::move(w));
}

bool integer_test_holds(const PackageScope& s, const ModPatch& p) {
    if (!p.has_when_integer) return true;
    int64_t v = 0;
    // A value that is not a canonical integer fails the test and leaves the patch out without an
    // error.
    if (!parse_canonical_int64(effective_option_value(s.package, s.selection, p.feature, p.when_integer_option), v))
        return false;
    const int64_t w = p.when_integer_value;
    switch (p.when_integer_op) {
    case ModIntegerPredicateOp::eq: return v == w;
    case ModIntegerPredicateOp::ne: return v != w;
    case ModIntegerPredicateOp::lt: return v < w;
    case ModIntegerPredicateOp::le: return v <= w;
    case ModIntegerPredicateOp::gt: return v > w;
    case ModIntegerPredicateOp::ge: return v >= w;
    }
    return false;
}

void add_patches(const PackageScope& s) {
    std::vector<const ModPatch*> taken;
    for (const ModPatch& p : s.package.patches)
        if (entry_enabled(s, p.feature) && conditions_match(s, p.feature, p.conditions) && integer_test_holds(s, p))
            taken.push_back(&p);
    for (const ModPatch* p : sorted_by_order(std::move(taken))) {
        Write w;
        w.target = p->target;
        w.address = p->address;
        w.expected = p->expected;
        w.package = s.package.id;
        w.feature = p->feature;
        // Fields win over an option replacement, and that wins over fixed bytes. For a sparse
        // patch, replace stays empty and write_line chooses its form by the fields.
        if (!p->fields.empty()) {
            add_sparse_write(s, *p, std::move(w));
        } else if (!p->replace_from_option.empty()) {
            add_replace_from_write(s, *p, std::move(w));
        } else {
            w.replace = p->replace;
            s.plan.writes.push_back(std::move(w));
        }
    }
}

void add_derived_discs(const PackageScope& s) {
    // Derived discs belong to legacy packages alone, so their conditions are read under the legacy
    // feature and the switch is the selection's own enabled flag.
    if (!is_legacy_package(s.package) || !s.selection.enabled) return;
    for (const ModDerivedDisc& d : s.package.derived_discs)
        if (conditions_match(s, LEGACY_FEATURE, d.conditions))
            s.plan.derived_discs.push_back({d.kind, d.patch, d.patch_sha256, d.output_size, d.output_sha256, s.package.id});
}

// A package that is not active, or lacks the feature, counts as switched off.
bool when_feature_holds(const PackageScope& s, const ModOverlay& o) {
    if (!o.has_when_feature) return true;
    bool on = false;
    auto it = s.active.find(o.when_feature_package);
    if (it != s.active.end()) {
        const ModFeature* feature = find_feature(*it->second, o.when_feature_feature);
        // Uses the other package's selection, not the one in this scope.
        on = feature && is_feature_enabled(*it->second, selection_for(s.selections, it->first), *feature);
    }
    // With when_feature_enabled false, the overlay applies exactly when the other feature is off.
    return on == o.when_feature_enabled;
}

void add_overlays(const PackageScope& s) {
    std::vector<const ModOverlay*> taken;
    for (const ModOverlay& o : s.package.overlays)
        if (entry_enabled(s, o.feature) && conditions_match(s, o.feature, o.conditions) && when_feature_holds(s, o))
            taken.push_back(&o);
    for (const ModOverlay* o : sorted_by_order(std::move(taken))) {
        Bytes payload;
        std::string read_error;
        if (!read_file(o->file, payload, &read_error)) {
            s.error(o->feature, read_error);
            continue;
        }
        // The size is compared first, which spares hashing a file of the wrong length.
        if (payload.size() != o->payload_size || fingerprint_text(payload) != o->sha256) {
            s.error(o->feature, "overlay payload changed after installation");
            continue;
        }
        // The bytes just hashed are moved into the plan, so the file is not read again between the
        // check and its use here.
        s.plan.overlays.push_back(
            {o->target, o->offset, std::move(payload), o->sha256, o->expected_sha256, s.package.id, o->feature});
    }
}

void add_plugins(const PackageScope& s) {
    std::vector<const ModPlugin*> taken;
    for (const ModPlugin& p : s.package.plugins)
        if (entry_enabled(s, p.feature) && conditions_match(s, p.feature, p.conditions)) taken.push_back(&p);
    for (const ModPlugin* p : sorted_by_order(std::move(taken))) {
        // Checked while planning because invoke_slot silently skips an id without a callback.
        if (mod_plugin_registered(p->id))
            s.plan.plugins.push_back({p->id, s.package.id, p->feature});
        else
            s.error(p->feature, "trusted plugin is unavailable: " + p->id);
    }
}

// Resources have no conditions or order value and keep manifest order. An empty path is an error
// only for a required one.
void add_resources(const PackageScope& s) {
    for (const ModResource& r : s.package.resources) {
        if (!entry_enabled(s, r.feature)) continue;
        std::filesystem::path path = effective_resource_path(s.package, s.selection, r.feature, r.id);
        if (!path.empty())
            s.plan.resources.push_back({s.package.id, r.feature, r.id, std::move(path)});
        else if (r.required)
            s.error(r.feature, "required resource not selected: " + r.id);
    }
}

void add_builtin_writes(const PackageScope& s) {
    if (s.package.resolver.rfind(BUILTIN_PREFIX, 0) != 0) return;
    const std::string name = s.package.resolver.substr(std::char_traits<char>::length(BUILTIN_PREFIX));
    auto it = builtin_resolvers().find(name);
    // check_active_set has already reported a missing resolver, and resolve stops before this
    // stage in that case.
    if (it == builtin_resolvers().end()) return;
    const ModBuiltinResolverContext context{&s.active, &s.selections};
    // The general message is added only when no error is recorded yet, so a resolver that returns
    // false without a message still fails the plan.
    if (!it->second(s.package, s.selection, context, s.plan.writes, s.plan.errors) && s.plan.errors.empty())
        s.plan.errors.push_back(s.package.id + ": built-in resolver failed");
}

}  // namespace

void add_contributions(const ModSelectionMap& selections, const ModActiveSet& active, ModResolution& plan) {
    for (const ModPackage* package : plan.packages) {
        const PackageScope scope{*package, selection_for(selections, package->id), selections, active, plan};
        // Only patches and derived discs depend on the resolver kind; the three calls after the
        // branch run for each package.
        if (package->resolver == DECLARATIVE) {
            add_derived_discs(scope);
            add_patches(scope);
        } else {
            add_builtin_writes(scope);
        }
        add_overlays(scope);
        add_plugins(scope);
        add_resources(scope);
    }
}

}  // namespace CorvantisV4
