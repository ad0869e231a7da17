/*
 * Checks a complete plan for entries that cannot coexist and removes the ones that lose. Derived
 * discs, plugins, writes and overlays are checked in that order, and overlays must come last
 * because they are compared with the writes that survived. Within a list the earlier entry stays
 * and the later one is dropped: silently if it is a duplicate, with an error if it conflicts. Byte
 * ranges may overlap as long as both sides agree on every shared byte.
 */
#include "mods/resolution_stages.h"

#include <fmt/format.h>

#include <optional>

namespace CorvantisV4 {

namespace {

using Write = ModResolution::Write;
using Overlay = ModResolution::Overlay;

// A byte range [start, end) and the bytes one entry puts there (null: guard only).
struct Span {
    uint64_t start = 0;
    uint64_t end = 0;
    const unsigned char* bytes = nullptr;
};

const char* target_text(ModPatchTarget target) {
    switch (target) {
    case ModPatchTarget::main_exe: return "main_exe";
    case ModPatchTarget::disc_raw: return "disc_raw";
    case ModPatchTarget::disc_user: return "disc_user";
    }
    // Reached only by a value outside the enumerators, which the switch lets through.
    return "main_exe";
}

// Names a single byte as a half-open range: address 0x80010000 of the executable becomes
// "main_exe:0x80010000-0x80010001".
std::string byte_range_text(ModPatchTarget target, uint64_t x) {
    return fmt::format("{}:0x{:x}-0x{:x}", target_text(target), x, x + 1);
}

// Records a conflict both as a structured diagnostic and as plain error text. The first package
// and feature are the later entry, the one being rejected; the other pair is the entry already
// kept.
void collide(ModResolution& plan, const std::string& resource, const std::string& verb, const std::string& package,
             const std::string& feature, const std::string& other_package, const std::string& other_feature) {
    const std::string message =
        package + "/" + feature + " " + verb + " " + resource + " with " + other_package + "/" + other_feature;
    plan.diagnostics.push_back({message, resource, package, feature, other_package, other_feature});
    plan.errors.push_back(message);
}

Span guard_span(const Write& w) { return {w.address, w.address + w.expected.size(), w.expected.data()}; }

// A write with fields owns only the bytes of those fields. The gaps between them are guarded but
// not owned, so another write may change them.
std::vector<Span> owned_spans(const Write& w) {
    if (w.fields.empty()) return {{w.address, w.address + w.replace.size(), w.replace.data()}};
    std::vector<Span> spans;
    for (const Write::Field& f : w.fields)
        spans.push_back({w.address + f.offset, w.address + f.offset + f.bytes.size(), f.bytes.data()});
    return spans;
}

// No bounds check: x must lie within the span.
unsigned char byte_at(const Span& span, uint64_t x) { return span.bytes[x - span.start]; }

// Ends are exclusive, so ranges that merely touch, such as 0 to 4 and 4 to 8, do not intersect.
bool intersect(const Span& a, const Span& b) { return a.start < b.end && b.start < a.end; }

// First address of the intersection where the two spans' bytes differ, or
// where `also` (both guards) differs.
std::optional<uint64_t> first_difference(const Span& a, const Span& b, const Span* guard_a = nullptr,
                                         const Span* guard_b = nullptr) {
    if (!intersect(a, b)) return std::nullopt;
    // With 1 2 3 4 at 100 and 3 9 at 102, address 102 agrees and 103 is returned because 4 differs
    // from 9. Guards, when given, must cover the whole intersection; valid_write ensures that by
    // keeping owned bytes inside the expected ones.
    for (uint64_t x = std::max(a.start, b.start); x < std::min(a.end, b.end); ++x) {
        if (byte_at(a, x) != byte_at(b, x)) return x;
        if (guard_a && guard_b && byte_at(*guard_a, x) != byte_at(*guard_b, x)) return x;
    }
    return std::nullopt;
}

// A write either replaces its whole guarded range or lists fields, not both. Fields must be
// non-empty, ascending, free of overlap and inside the guard.
bool valid_write(const Write& w) {
    if (w.expected.empty()) return false;
    if (w.fields.empty()) return w.replace.size() == w.expected.size();
    if (!w.replace.empty()) return false;
    uint64_t previous_end = 0;
    for (const Write::Field& f : w.fields) {
        if (f.bytes.empty() || f.offset < previous_end) return false;
        // The offset is tested first so the subtraction cannot wrap. With 8 expected bytes, a
        // field of 4 bytes at offset 6 fails because only 2 remain.
        if (f.offset > w.expected.size() || f.bytes.size() > w.expected.size() - f.offset) return false;
        previous_end = f.offset + f.bytes.size();
    }
    return true;
}

bool same_fields(const Write& a, const Write& b) {
    if (a.fields.size() != b.fields.size()) return false;
    for (size_t i = 0; i < a.fields.size(); ++i)
        if (a.fields[i].offset != b.fields[i].offset || a.fields[i].bytes != b.fields[i].bytes) return false;
    return true;
}

enum class Outcome { compatible, identical, collided };

Outcome compare_writes(ModResolution& plan, const Write& k, const Write& w) {
    if (k.address == w.address && k.expected == w.expected && k.replace == w.replace && same_fields(k, w))
        return Outcome::identical;
    const Span kg = guard_span(k);
    const Span wg = guard_span(w);
    // Two guards that expect different values for one byte can never both hold, so this is a
    // conflict even if neither write changes that byte.
    if (auto x = first_difference(wg, kg)) {
        collide(plan, byte_range_text(w.target, *x), "has an incompatible guard at", w.package, w.feature, k.package,
                k.feature);
        return Outcome::collided;
    }
    // A byte that one write changes and the other merely guards is no conflict, since guards are
    // checked before writes are applied.
    for (const Span& ks : owned_spans(k))
        for (const Span& ws : owned_spans(w))
            if (auto x = first_difference(ks, ws, &kg, &wg)) {
                collide(plan, byte_range_text(w.target, *x), "collides at", w.package, w.feature, k.package,
                        k.feature);
                return Outcome::collided;
            }
    return Outcome::compatible;
}

// Counts entries, not packages, so two from the same package are reported as well. Nothing is
// removed from the list.
void check_derived_discs(ModResolution& plan) {
    if (plan.derived_discs.size() <= 1) return;
    std::string providers;
    for (const ModResolution::DerivedDisc& d : plan.derived_discs)
        providers += (providers.empty() ? "" : ", ") + d.package;
    plan.errors.push_back("more than one derived-disc provider is active: " + providers);
}

void check_plugins(ModResolution& plan) {
    std::vector<ModResolution::Plugin> kept;
    for (ModResolution::Plugin& p : plan.plugins) {
        const ModResolution::Plugin* first = nullptr;
        for (const ModResolution::Plugin& k : kept)
            if (k.id == p.id) {
                first = &k;
                break;
            }
        // The pointer into kept stays valid because the vector grows only when no match was found.
        // A repeat from the same package and feature is dropped without a message.
        if (!first) {
            kept.push_back(std::move(p));
        } else if (first->package != p.package || first->feature != p.feature) {
            collide(plan, "plugin:" + p.id, "collides at", p.package, p.feature, first->package, first->feature);
        }
    }
    plan.plugins = std::move(kept);
}

void check_writes(ModResolution& plan) {
    std::vector<Write> kept;
    for (Write& w : plan.writes) {
        if (!valid_write(w)) {
            plan.errors.push_back(w.package + "/" + w.feature + ": resolver emitted invalid write");
            continue;
        }
        Outcome outcome = Outcome::compatible;
        for (const Write& k : kept) {
            // Addresses are comparable only within one target, as each target has its own address
            // space.
            if (k.target != w.target) continue;
            outcome = compare_writes(plan, k, w);
            // The first identical or conflicting entry decides the outcome, so a rejected write
            // produces at most one collision report.
            if (outcome != Outcome::compatible) break;
        }
        if (outcome == Outcome::compatible) kept.push_back(std::move(w));
    }
    plan.writes = std::move(kept);
}

Span overlay_span(const Overlay& o) { return {o.offset, o.offset + o.payload.size(), o.payload.data()}; }

// Whether the overlay collides with a kept write; reports the collision.
bool overlay_hits_write(ModResolution& plan, const Overlay& o, const std::vector<Write>& writes) {
    const Span os = overlay_span(o);
    for (const Write& w : writes) {
        if (w.target != o.target) continue;
        for (const Span& ws : owned_spans(w))
            if (auto x = first_difference(ws, os)) {
                collide(plan, byte_range_text(o.target, *x), "collides at", o.package, o.feature, w.package,
                        w.feature);
                return true;
            }
    }
    return false;
}

// Whether the overlay is dropped against the kept overlays (silently when identical).
bool overlay_hits_overlay(ModResolution& plan, const Overlay& o, const std::vector<Overlay>& kept) {
    const Span os = overlay_span(o);
    for (const Overlay& k : kept) {
        if (k.target != o.target || !intersect(overlay_span(k), os)) continue;
        // A duplicate needs the same offset, payload and expected hash; it counts as a hit but
        // leaves no error. Overlays that overlap with equal bytes and differ otherwise are both
        // kept.
        if (k.offset == o.offset && k.payload == o.payload && k.expected_sha256 == o.expected_sha256) return true;
        if (auto x = first_difference(overlay_span(k), os)) {
            collide(plan, byte_range_text(o.target, *x), "collides at", o.package, o.feature, k.package, k.feature);
            return true;
        }
    }
    return false;
}

void check_overlays(ModResolution& plan) {
    std::vector<Overlay> kept;
    for (Overlay& o : plan.overlays) {
        if (overlay_hits_write(plan, o, plan.writes) || overlay_hits_overlay(plan, o, kept)) continue;
        kept.push_back(std::move(o));
    }
    plan.overlays = std::move(kept);
}

}  // namespace

void check_whole_plan(ModResolution& plan) {
    check_derived_discs(plan);
    check_plugins(plan);
    check_writes(plan);
    check_overlays(plan);
}

}  // namespace CorvantisV4
