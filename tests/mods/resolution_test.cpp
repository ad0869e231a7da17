/*
 * Checks how a package store and its stored selections turn into one plan of writes, overlays,
 * plugins, resources and derived discs, with a fingerprint over the plan's text. A typical test
 * builds packages in memory, installs them in a local store, resolves them for a fixed game, and
 * compares the plan or the exact list of errors. The order of errors and writes is part of what is
 * checked. Payload tests use real files in a temporary folder, and one test goes through manifests
 * and saved state on disk.
 */
#include "mods/mods.h"
#include "mod_fixtures.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

using namespace mod_fixtures;

namespace {

using Bytes = std::vector<unsigned char>;

const char* const GAME = "SLUS-00001";

void noop_plugin() {}

// Fixes the game and the second argument so that tests vary only the disc. The disc text enters
// the fingerprint, so two plans can be compared only when they were resolved for the same disc.
ModResolution resolve(const ModPackageManager& store, const std::string& disc = "d1sc") {
    return store.resolve(GAME, "e3e", disc);
}

// The digest the system's sha256sum tool gives for the file.
std::string sha256sum(const fs::path& file) {
    platform::ProcessSpec spec;
    spec.argv = {"sha256sum", file.string()};
    platform::Process proc;
    std::string error;
    EXPECT_TRUE(platform::process_start(spec, proc, &error)) << error;
    std::string out;
    // The output is drained before the wait, because a child stuck writing to a full pipe would
    // not exit.
    platform::process_read_output(proc, out);
    platform::process_wait(proc, -1);
    platform::process_close(proc);
    // The tool prints 64 hex digits and then the file name, so only the digits are kept.
    return out.substr(0, 64);
}

std::vector<std::string> errors_of(const ModResolution& plan) { return plan.errors; }

// The single feature is on by default, which makes the package active without a stored selection.
// Tests can therefore install it and resolve at once.
ModPackage feature_package(const std::string& id, std::vector<ModDerivedDisc> discs = {}) {
    ModPackage p = package(id, "1.0.0", {feature("f", true)});
    p.derived_discs = std::move(discs);
    return p;
}

class Resolution : public TempDirTest {
protected:
    // A second call with the same name replaces the contents, which is how a test alters a payload
    // after installation.
    fs::path payload(const std::string& name, const std::string& bytes) {
        spit(dir_ / name, bytes);
        return dir_ / name;
    }
};

}  // namespace

TEST_F(Resolution, EmptyPlanFingerprintIsFirstLine) {
    ModPackageManager store;
    const ModResolution plan = resolve(store, "abc");
    EXPECT_TRUE(plan.ok);
    EXPECT_TRUE(plan.errors.empty());
    // With nothing installed the plan's text is this one line, newline included. Hashing it with a
    // separate tool checks the fingerprint against an independent result.
    spit(dir_ / "text", "source_disc=abc\n");
    EXPECT_EQ(plan.fingerprint, sha256sum(dir_ / "text"));
    EXPECT_EQ(fingerprint_text("", 0), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST_F(Resolution, PlanTextLinesAndFingerprint) {
    // Registration returns false when the id is taken, for instance when the test is repeated in
    // one process, so an existing entry is accepted too.
    ASSERT_TRUE(mod_register_activation_plugin("test.plugin", noop_plugin) || mod_plugin_registered("test.plugin"));
    ModPackageManager store;
    ModPackage demo = package("demo");
    demo.options.push_back(integer_option("legacy", "n", 0, 9, "1"));
    demo.patches.push_back(patch("legacy", ModPatchTarget::main_exe, 0x1F0, {0, 0}, {1, 2}));
    ModDerivedDisc disc;
    disc.patch_sha256 = std::string(64, 'a');
    disc.output_size = 700000000;
    disc.output_sha256 = std::string(64, 'b');
    demo.derived_discs.push_back(disc);
    install(store, demo);
    // A legacy package stays off until a selection enables it. The stored 2 replaces the default
    // of 1 and must show up in the plan's text.
    store.selections["demo"] = {true, "", {{"n", "2"}}, {}};

    ModPackage fx = package("fx", "2.0.0", {feature("f", true), feature("g")});
    fx.options.push_back(integer_option("f", "lvl", 0, 9, "0"));
    // A sparse patch has no replacement of its own: the 16 zero bytes guard the whole range and
    // only its fields are written. The field at offset 10 appears in the text as "a=ab", since
    // offsets are printed in hex.
    ModPatch sparse = patch("f", ModPatchTarget::disc_user, 0, Bytes(16, 0), {});
    sparse.fields.push_back({10, {0xAB}, "", ModValueEncoding::u8, 0});
    fx.patches.push_back(sparse);
    ModOverlay overlay;
    overlay.feature = "f";
    overlay.target = ModPatchTarget::disc_raw;
    overlay.offset = 0x930;
    // The file has to be written before its digest is taken two lines down.
    overlay.file = payload("p.bin", "PAYLOAD");
    overlay.payload_size = 7;
    overlay.sha256 = sha256sum(overlay.file);
    fx.overlays.push_back(overlay);
    fx.plugins.push_back({"f", "test.plugin", {}, 0});
    fx.resources.push_back({"f", "art", "Art", "", "", "", "file", false});
    install(store, fx);
    // Only a resource path is stored for this feature, and the expected text still shows it as
    // enabled, so its default holds.
    store.selections["fx"].features["f"].resources["art"] = "/some/art.png";

    const ModResolution plan = resolve(store);
    ASSERT_TRUE(plan.ok) << (plan.errors.empty() ? "" : plan.errors[0]);
    // Builds the text again from the plan's own lists. The comparison below then pins the wording,
    // and hashing the expected text ties it to the fingerprint.
    const std::string text = canonical_resolution(plan.packages, store.selections, plan.writes, plan.overlays,
                                                  plan.derived_discs, plan.plugins, plan.resources, "d1sc");
    // Every byte counts towards the digest, so the order of the sections, the separators and the
    // number formats are all fixed. Addresses are in hex without a prefix, as in 1f0 for 0x1F0,
    // while the derived disc's size is decimal. A feature that is off still gets a line.
    const std::string expected =
        "source_disc=d1sc\n"
        "demo@1.0.0\nfeature:legacy=enabled\nfeature:legacy:n=2\n"
        "fx@2.0.0\nfeature:f=enabled\nfeature:f:lvl=0\nfeature:g=disabled\n"
        "main_exe@1f0:0000>0102:demo:legacy\n"
        "sparse_disc_user@0:guard=00000000000000000000000000000000:owned=a=ab,:fx:f\n"
        "disc_raw_overlay@930:" + overlay.sha256 + "::fx:f\n"
        "derived_disc:vcdiff:" + disc.patch_sha256 + ":700000000:" + disc.output_sha256 + ":demo\n"
        "plugin:test.plugin:fx:f\n"
        "resource:fx:f:art=/some/art.png\n";
    EXPECT_EQ(text, expected);
    spit(dir_ / "plan", expected);
    EXPECT_EQ(plan.fingerprint, sha256sum(dir_ / "plan"));
    ASSERT_EQ(plan.overlays.size(), 1u);
    EXPECT_EQ(plan.overlays[0].payload, Bytes({'P', 'A', 'Y', 'L', 'O', 'A', 'D'}));

    // Changing the payload after installation fails the plan.
    payload("p.bin", "PAYLOAd");
    // The altered payload is still 7 bytes long, so its digest, not its size, gives the change
    // away.
    const ModResolution changed = resolve(store);
    EXPECT_FALSE(changed.ok);
    EXPECT_EQ(errors_of(changed), std::vector<std::string>{"fx/f: overlay payload changed after installation"});
    EXPECT_TRUE(changed.packages.empty());
}

// Changes one input at a time. The last check compares with the fingerprint taken after the option
// edit, so the feature switch alone must account for the difference.
TEST(ResolutionFingerprint, ChangesWithOptionsFeaturesAndDisc) {
    ModPackageManager store;
    ModPackage p = package("p", "1.0.0", {feature("f", true), feature("g")});
    p.options.push_back(integer_option("f", "n", 0, 9, "0"));
    install(store, p);
    const std::string base = resolve(store).fingerprint;
    ASSERT_FALSE(base.empty());
    EXPECT_NE(resolve(store, "other").fingerprint, base);
    std::string error;
    ASSERT_TRUE(store.set_feature_option("p", "f", "n", "1", &error));
    const std::string with_option = resolve(store).fingerprint;
    EXPECT_NE(with_option, base);
    ASSERT_TRUE(store.set_feature_enabled("p", "g", true, &error));
    EXPECT_NE(resolve(store).fingerprint, with_option);
}

TEST(ResolutionOrder, DependenciesFirstAndDefaultActivation) {
    ModPackageManager store;
    ModPackage a = feature_package("a");
    // Package a needs c and b, and b needs c, so the only valid order is c, b, a. That is the
    // reverse of the alphabet, and c is installed after both, so neither sorting by id nor
    // installation order would pass.
    a.dependencies = {{"c", "*"}, {"b", ">=1.0.0"}};
    ModPackage b = feature_package("b");
    b.dependencies = {{"c", "*"}};
    install(store, a);
    install(store, b);
    install(store, feature_package("c"));
    install(store, package("legacy-off"));  // legacy without a stored selection: not active
    const ModResolution plan = resolve(store);
    ASSERT_TRUE(plan.ok);
    std::vector<std::string> order;
    for (const ModPackage* p : plan.packages) order.push_back(p->id);
    EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a"}));
}

// Puts many faults into one resolve to show that checking goes on after the first error and
// reports in a fixed order: targets and versions, then dependencies, conflicts, option values,
// resolvers and cycles.
TEST(ResolutionChecks, ActiveSetMessages) {
    ModPackageManager store;
    ModPackage a = feature_package("a");
    // Three outcomes in one list: b is present but closes a cycle, "missing" is not installed, and
    // "old" is active at 1.5.0, which is below 2.0.0.
    a.dependencies = {{"b", "*"}, {"missing", "*"}, {"old", ">=2.0.0"}};
    a.conflicts = {"b"};
    ModPackage b = feature_package("b");
    b.dependencies = {{"a", "*"}};
    b.conflicts = {"a"};
    ModPackage old = package("old", "1.5.0", {feature("f", true)});
    ModPackage values = package("values", "1.0.0", {feature("f", true), feature("g")});
    values.options.push_back(integer_option("f", "n", 0, 5, "0"));
    values.options.push_back(integer_option("g", "m", 0, 5, "0"));
    ModPackage builtin = feature_package("zbuiltin");
    builtin.resolver = "builtin:nothing";
    ModPackage elsewhere = feature_package("elsewhere");
    // The first target names another game and the second the right game with a different
    // executable, so neither entry matches as a whole.
    elsewhere.targets = {{"OTHER", "", ""}, {GAME, "not-this-exe", ""}};
    for (const ModPackage* p : {&a, &b, &old, &values, &builtin, &elsewhere}) install(store, *p);
    install(store, feature_package("gone"));
    // Version 1.0.0 is installed, but a selection that names another version is an error and does
    // not fall back to it.
    store.selections["gone"].version = "9.9.9";
    store.selections["values"].features["f"].values["n"] = "7";
    store.selections["values"].features["g"].values["m"] = "7";  // switched off: not checked

    const ModResolution plan = resolve(store);
    EXPECT_FALSE(plan.ok);
    EXPECT_TRUE(plan.packages.empty());
    EXPECT_TRUE(plan.fingerprint.empty());
    EXPECT_EQ(errors_of(plan), (std::vector<std::string>{
                                   "package does not target this game/image: elsewhere",
                                   "selected package/version is not installed: gone",
                                   "a requires enabled package missing",
                                   "a requires old >=2.0.0",
                                   "a conflicts with b",
                                   "b conflicts with a",
                                   "values/f: invalid value for n",
                                   "zbuiltin: built-in resolver is unavailable: nothing",
                                   "dependency cycle includes a",
                               }));
}

TEST(ResolutionContributions, PatchesBecomeWrites) {
    ModPackageManager store;
    ModPackage p = package("p", "1.0.0", {feature("f", true)});
    // 65538 is 0x10002, so its upper half is 1 and its lower half 2. The instruction pair below
    // already holds 2 in its second half, which leaves only the bytes 01 00 at offset 0 to write.
    p.options.push_back(integer_option("f", "n", 0, 100000, "65538"));
    p.options.push_back(integer_option("f", "small", 0, 255, "250"));
    ModPatch late = patch("f", ModPatchTarget::main_exe, 0x100, {1}, {2});
    // Added first but ordered last. The writes must follow this number, giving 0x200, 0x300,
    // 0x400, 0x100, and not the address or the order of insertion.
    late.order = 5;
    ModPatch early = patch("f", ModPatchTarget::main_exe, 0x200, {1}, {3});
    early.order = 1;
    // lui/ori pair with ORI immediate already 2: only the LUI half is written.
    ModPatch mips = patch("f", ModPatchTarget::main_exe, 0x300, {0, 0, 0x01, 0x3C, 0x02, 0, 0x21, 0x34}, {});
    mips.fields.push_back({0, {}, "n", ModValueEncoding::mips_lui_ori_u32, 0});
    mips.order = 2;
    // 0xFA is 250, the default of "small", so at first the encoded value equals the guard.
    ModPatch same = patch("f", ModPatchTarget::main_exe, 0x400, {0xFA}, {});
    same.fields.push_back({0, {}, "small", ModValueEncoding::u8, 0});  // encodes to the guard: no write
    same.order = 3;
    ModPatch overflow = patch("f", ModPatchTarget::main_exe, 0x500, {0}, {});
    // 250 plus 10 is 260, which does not fit in one byte, so the whole plan fails with an encoding
    // error.
    overflow.fields.push_back({0, {}, "small", ModValueEncoding::u8, 10});
    overflow.order = 4;
    ModPatch skipped = patch("f", ModPatchTarget::main_exe, 0x600, {0}, {1});
    skipped.has_when_integer = true;
    skipped.when_integer_option = "missing";  // no value: left out silently
    for (const ModPatch& x : {late, early, mips, same, overflow, skipped}) p.patches.push_back(x);
    install(store, p);

    ModResolution plan = resolve(store);
    EXPECT_EQ(errors_of(plan), std::vector<std::string>{"p/f: could not encode sparse field option small"});
    ASSERT_TRUE(store.set_feature_option("p", "f", "small", "0", nullptr));
    // With "small" at 0, the old addend would give 10, which fits. An addend of -1 gives -1 and
    // tests the lower limit. Index 4 is the overflow patch, counted in the order of the loop
    // above.
    store.packages["p"]["1.0.0"].patches[4].fields[0].addend = -1;
    plan = resolve(store);
    EXPECT_EQ(errors_of(plan), std::vector<std::string>{"p/f: could not encode sparse field option small"});

    // Removes the failing patch but keeps the conditional one after it, which must add neither a
    // write nor an error.
    store.packages["p"]["1.0.0"].patches.erase(store.packages["p"]["1.0.0"].patches.begin() + 4);
    plan = resolve(store);
    ASSERT_TRUE(plan.ok) << plan.errors[0];
    ASSERT_EQ(plan.writes.size(), 4u);  // early, mips, same (now 0 != FA), late
    EXPECT_EQ(plan.writes[0].address, 0x200u);
    EXPECT_EQ(plan.writes[1].address, 0x300u);
    ASSERT_EQ(plan.writes[1].fields.size(), 1u);
    EXPECT_EQ(plan.writes[1].fields[0].offset, 0u);
    EXPECT_EQ(plan.writes[1].fields[0].bytes, Bytes({0x01, 0x00}));
    EXPECT_EQ(plan.writes[3].address, 0x100u);
}

// The default of 5 encodes to the guard bytes 05 00, so it yields no write with or without the
// omit flag. The value 7 becomes 07 00, low byte first, and 70000 is above the 65535 that two
// bytes can hold.
TEST(ResolutionContributions, ReplaceFromOption) {
    struct Case {
        bool omit_when_default;
        const char* value;
        Bytes replace;  // empty: no write
    };
    const Case cases[] = {
        {true, "5", {}},             // default value omitted
        {false, "5", {}},            // encodes to the guard bytes
        {true, "7", {0x07, 0x00}},   // non-default
        {true, "70000", {}},         // beyond u16: an error
    };
    for (const Case& c : cases) {
        ModPackageManager store;
        ModPackage p = package("p");
        p.options.push_back(integer_option("legacy", "n", 0, 100000, "5"));
        ModPatch rf = patch("legacy", ModPatchTarget::main_exe, 0x10, {0x05, 0x00}, {});
        rf.replace_from_option = "n";
        rf.replace_from_encoding = ModValueEncoding::u16le;
        rf.omit_when_default = c.omit_when_default;
        p.patches.push_back(rf);
        install(store, p);
        store.selections["p"] = {true, "", {{"n", c.value}}, {}};
        const ModResolution plan = resolve(store);
        // Wrapping the value in std::string compares the text; comparing two character pointers
        // would compare addresses.
        if (std::string(c.value) == "70000") {
            EXPECT_EQ(errors_of(plan), std::vector<std::string>{"p/legacy: could not encode replace_from option n"});
            continue;
        }
        ASSERT_TRUE(plan.ok) << c.value;
        if (c.replace.empty()) {
            EXPECT_TRUE(plan.writes.empty()) << c.value;
        } else {
            ASSERT_EQ(plan.writes.size(), 1u);
            EXPECT_EQ(plan.writes[0].replace, c.replace);
        }
    }
}

// The first half expects an unknown plugin and unselected required resources to be reported
// together, for feature-style and legacy packages alike. The second half follows a built-in
// resolver through failure and success.
TEST(ResolutionContributions, PluginsResourcesAndBuiltinResolvers) {
    ModPackageManager store;
    ModPackage p = package("p", "1.0.0", {feature("f", true)});
    p.plugins.push_back({"f", "not.registered", {}, 0});
    p.resources.push_back({"f", "art", "Art", "", "", "", "file", true});
    install(store, p);
    ModPackage legacy = package("q");
    legacy.resources.push_back({"legacy", "r", "R", "", "", "", "file", true});
    install(store, legacy);
    store.selections["q"].enabled = true;
    EXPECT_EQ(errors_of(resolve(store)), (std::vector<std::string>{"p/f: trusted plugin is unavailable: not.registered",
                                                                    "p/f: required resource not selected: art",
                                                                    "q/legacy: required resource not selected: r"}));

    // The resolver table belongs to the whole process, so earlier registrations are dropped to
    // make sure the name below is free.
    mod_clear_builtin_resolvers_for_tests();
    ModPackageManager builtin;
    ModPackage b = feature_package("b");
    b.resolver = "builtin:test-resolver";
    b.patches.push_back(patch("f", ModPatchTarget::main_exe, 0, {1}, {2}));  // ignored for built-ins
    install(builtin, b);
    EXPECT_FALSE(mod_register_builtin_resolver("test-resolver", nullptr));
    EXPECT_FALSE(mod_register_builtin_resolver("Bad", [](auto&&...) { return true; }));
    bool fail = true;
    ASSERT_TRUE(mod_register_builtin_resolver(
        "test-resolver", [&](const ModPackage& package, const ModSelection&, const ModBuiltinResolverContext& context,
                             std::vector<ModResolution::Write>& writes, std::vector<std::string>&) {
            EXPECT_EQ(context.active_packages->count("b"), 1u);
            ModResolution::Write w;
            w.address = 8;
            w.expected = {1, 2};
            // While the flag is set, one replacement byte faces two expected bytes and the
            // resolver also returns false. Both errors are expected, so emitted writes are checked
            // even when the resolver reports failure.
            w.replace = fail ? Bytes{3} : Bytes{3, 4};
            w.package = package.id;
            w.feature = "f";
            writes.push_back(w);
            return !fail;
        }));
    // The name is taken, so this resolver is refused. The errors below can only come from the
    // first one, which shows that it was not replaced.
    EXPECT_FALSE(mod_register_builtin_resolver("test-resolver", [](auto&&...) { return true; }));
    EXPECT_EQ(errors_of(resolve(builtin)),
              (std::vector<std::string>{"b: built-in resolver failed", "b/f: resolver emitted invalid write"}));
    fail = false;
    const ModResolution plan = resolve(builtin);
    ASSERT_TRUE(plan.ok);
    ASSERT_EQ(plan.writes.size(), 1u);
    EXPECT_EQ(plan.writes[0].address, 8u);
    // The registered lambda holds references to locals of this test, so it must be gone before the
    // function returns.
    mod_clear_builtin_resolvers_for_tests();
}

// Package a claims several ranges and b then overlaps them in compatible and incompatible ways.
// Each error names the later claimant first and the earlier one after "with".
TEST(ResolutionCollisions, WritesAndPlugins) {
    ASSERT_TRUE(mod_register_activation_plugin("test.collide", noop_plugin) || mod_plugin_registered("test.collide"));
    ModPackageManager store;
    ModPackage a = package("a", "1.0.0", {feature("f", true), feature("g", true)});
    a.patches.push_back(patch("f", ModPatchTarget::main_exe, 0x100, {0, 0, 0, 0}, {1, 1, 1, 1}));
    ModPatch sparse = patch("f", ModPatchTarget::main_exe, 0x200, Bytes(8, 0), {});
    // Both packages guard the same eight bytes at 0x200, but a writes bytes 0 and 1 and b writes
    // bytes 4 and 5. The written bytes do not meet and the guards agree, so both stand.
    sparse.fields.push_back({0, {9, 9}, "", ModValueEncoding::u8, 0});
    a.patches.push_back(sparse);
    a.patches.push_back(patch("f", ModPatchTarget::disc_raw, 0x1F0, {0, 0, 0, 0}, {5, 5, 5, 5}));
    // The same feature may name a plugin twice, and the two entries become one. Feature g asking
    // for the same plugin is a collision.
    a.plugins = {{"f", "test.collide", {}, 0}, {"f", "test.collide", {}, 1}, {"g", "test.collide", {}, 2}};
    ModPackage b = package("b", "1.0.0", {feature("f", true)});
    b.patches.push_back(patch("f", ModPatchTarget::main_exe, 0x100, {0, 0, 0, 0}, {1, 1, 1, 1}));  // identical
    ModPatch other_half = patch("f", ModPatchTarget::main_exe, 0x200, Bytes(8, 0), {});
    other_half.fields.push_back({4, {8, 8}, "", ModValueEncoding::u8, 0});  // disjoint fields
    b.patches.push_back(other_half);
    // Only the third byte differs, at 0x100 + 2, so the reported range is 0x102-0x103. The end of
    // a range is not part of it.
    b.patches.push_back(patch("f", ModPatchTarget::main_exe, 0x100, {0, 0, 0, 0}, {1, 1, 2, 1}));
    // At 0x103 package a expects 0 and this patch expects 7. The replacement bytes differ there
    // too, but only the guard error is reported.
    b.patches.push_back(patch("f", ModPatchTarget::main_exe, 0x103, {7, 0}, {7, 0}));  // guard differs at 0x103
    // Package a covers 0x1F0 to 0x1F3 and this patch 0x1F2 to 0x1F4. The two shared bytes are 5 in
    // both, so they agree, and the last byte lies outside a's range.
    b.patches.push_back(patch("f", ModPatchTarget::disc_raw, 0x1F2, {0, 0, 0}, {5, 5, 0}));  // same bytes, longer
    b.patches.push_back(patch("f", ModPatchTarget::disc_user, 0x1F0, {1}, {2}));  // other address space
    install(store, a);
    install(store, b);

    const ModResolution plan = resolve(store);
    EXPECT_FALSE(plan.ok);
    // A failed plan hands out no contributions at all, not even the entries that did not collide.
    EXPECT_TRUE(plan.writes.empty());
    EXPECT_TRUE(plan.plugins.empty());
    EXPECT_TRUE(plan.packages.empty());
    const std::vector<std::string> expected = {
        "a/g collides at plugin:test.collide with a/f",
        "b/f collides at main_exe:0x102-0x103 with a/f",
        "b/f has an incompatible guard at main_exe:0x103-0x104 with a/f",
    };
    EXPECT_EQ(errors_of(plan), expected);
    ASSERT_EQ(plan.diagnostics.size(), 3u);
    // Diagnostics run parallel to the errors: the same index holds the same message, with the
    // range and both owners as separate fields.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(plan.diagnostics[i].message, expected[i]);
    EXPECT_EQ(plan.diagnostics[1].resource, "main_exe:0x102-0x103");
    EXPECT_EQ(plan.diagnostics[1].package, "b");
    EXPECT_EQ(plan.diagnostics[1].other_package, "a");
    EXPECT_EQ(plan.diagnostics[0].resource, "plugin:test.collide");
    EXPECT_EQ(plan.diagnostics[0].feature, "g");
    EXPECT_EQ(plan.diagnostics[0].other_feature, "f");

    // Without the three colliding entries the plan stands: merged and compatible writes stay.
    store.packages["a"]["1.0.0"].plugins.pop_back();
    auto& bp = store.packages["b"]["1.0.0"].patches;
    // Takes out indexes 2 and 3, the patches with the differing byte and the differing guard. The
    // end position is not erased.
    bp.erase(bp.begin() + 2, bp.begin() + 4);
    const ModResolution ok = resolve(store);
    ASSERT_TRUE(ok.ok) << ok.errors[0];
    EXPECT_EQ(ok.plugins.size(), 1u);
    // Package a gives three writes and b three more: the sparse one, the longer disc_raw one and
    // the disc_user one. The identical write at 0x100 is merged into a's and keeps a as its owner.
    ASSERT_EQ(ok.writes.size(), 6u);
    EXPECT_EQ(ok.writes[0].package, "a");
    EXPECT_EQ(ok.writes[3].address, 0x200u);  // b's disjoint sparse write
    EXPECT_EQ(ok.writes[3].package, "b");
}

TEST_F(Resolution, OverlaysAndDerivedDiscs) {
    ModPackageManager store;
    ModPackage a = package("a", "1.0.0", {feature("f", true)});
    a.patches.push_back(patch("f", ModPatchTarget::disc_raw, 0x10, {0, 0}, {'A', 'B'}));
    // Size and digest are taken from the same bytes that go into the file, so every overlay made
    // here passes the payload check.
    auto overlay = [&](const std::string& name, const std::string& bytes, ModPatchTarget target, uint64_t offset) {
        ModOverlay o;
        o.feature = "f";
        o.target = target;
        o.offset = offset;
        o.file = payload(name, bytes);
        o.payload_size = bytes.size();
        o.sha256 = fingerprint_text(bytes.data(), bytes.size());
        return o;
    };
    ModPackage b = package("b", "1.0.0", {feature("f", true)});
    b.overlays.push_back(overlay("same.bin", "AB", ModPatchTarget::disc_raw, 0x10));
    b.overlays.push_back(overlay("user.bin", "ZZ", ModPatchTarget::disc_user, 0x10));  // never compared with disc_raw
    b.overlays.push_back(overlay("same2.bin", "AB", ModPatchTarget::disc_raw, 0x10));  // identical: merged
    // Starting at 0x0F, the x lands just before the patched range and A and B fall on 0x10 and
    // 0x11, where the patch writes the same bytes.
    b.overlays.push_back(overlay("wide.bin", "xAB", ModPatchTarget::disc_raw, 0x0F));  // agrees where it meets
    ModOverlay when = overlay("when.bin", "Q", ModPatchTarget::disc_user, 0x100);
    when.has_when_feature = true;
    // The overlay applies only while feature f of package c is off. That feature is off by
    // default, so the overlay is expected in the plan.
    when.when_feature_package = "c";  // installed but not active
    when.when_feature_feature = "f";
    when.when_feature_enabled = false;
    b.overlays.push_back(when);
    // A agrees at 0x10, but X meets B at 0x11, hence the range 0x11-0x12 in the error. It is added
    // last so that pop_back can remove it.
    b.overlays.push_back(overlay("hit.bin", "AX", ModPatchTarget::disc_raw, 0x10));
    install(store, a);
    install(store, b);
    install(store, package("c", "1.0.0", {feature("f")}));

    ModResolution plan = resolve(store);
    EXPECT_EQ(errors_of(plan), std::vector<std::string>{"b/f collides at disc_raw:0x11-0x12 with a/f"});
    store.packages["b"]["1.0.0"].overlays.pop_back();
    plan = resolve(store);
    ASSERT_TRUE(plan.ok) << plan.errors[0];
    // The four are same.bin, user.bin, wide.bin and when.bin, in that order; same2.bin was merged.
    // An overlay that agrees with a patch is still kept as an overlay.
    ASSERT_EQ(plan.overlays.size(), 4u);
    EXPECT_EQ(plan.overlays[1].target, ModPatchTarget::disc_user);
    EXPECT_EQ(plan.overlays[3].payload, Bytes({'Q'}));

    ModDerivedDisc disc;
    ModPackageManager two;
    install(two, feature_package("x", {disc}));  // feature-style: contributes no derived disc
    ModPackage l1 = package("l1");
    l1.derived_discs.push_back(disc);
    ModPackage l2 = package("l2");
    l2.derived_discs.push_back(disc);
    install(two, l1);
    install(two, l2);
    two.selections["l1"].enabled = true;
    two.selections["l2"].enabled = true;
    EXPECT_EQ(errors_of(resolve(two)),
              std::vector<std::string>{"more than one derived-disc provider is active: l1, l2"});
    // Leaves l1 as the one provider. The feature-style package x is still active and has a disc
    // entry, so a count of 1 also shows that its entry is ignored.
    two.selections["l2"].enabled = false;
    EXPECT_EQ(resolve(two).derived_discs.size(), 1u);
}

TEST(ResolutionRecord, MoveLeavesSourceEmpty) {
    ModResolution plan;
    plan.ok = true;
    plan.fingerprint = "f";
    plan.errors = {"e"};
    plan.writes.resize(2);
    ModResolution target;
    // The standard leaves the contents of a moved-from string unspecified, so an empty source is
    // something the record itself has to ensure. The flag and the contents must both arrive in the
    // target.
    target = std::move(plan);
    EXPECT_TRUE(target.ok);
    EXPECT_EQ(target.writes.size(), 2u);
    EXPECT_EQ(target.fingerprint, "f");
    EXPECT_TRUE(plan.fingerprint.empty());
    EXPECT_TRUE(plan.writes.empty());
    EXPECT_TRUE(plan.errors.empty());
}

// Runs the full path from manifests on disk through scan, edits and resolve to saved state, then
// repeats it with a new store and expects the same fingerprint.
TEST_F(Resolution, PackageTreeRoundTrip) {
    // The folders are laid out as packages, then id, then version. This manifest declares no
    // features and is enabled as a whole, while the next one has features that are switched one by
    // one.
    spit(dir_ / "packages" / "demo" / "1.0.0" / "manifest.toml",
         "format_version = 1\nid = 'demo'\nversion = '1.0.0'\nname = 'Demo'\n"
         "[[target]]\ngame_id = 'SLUS-00001'\n"
         "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 9\ndefault = 1\n"
         "[[patch]]\ntarget = 'main_exe'\naddress = 0x80010000\nexpected = '00000000'\nreplace = '01020304'\n");
    spit(dir_ / "packages" / "fx" / "1.0.0" / "manifest.toml",
         "format_version = 1\nid = 'fx'\nversion = '1.0.0'\nname = 'Effects'\n"
         "[[target]]\ngame_id = '*'\n"
         "[[feature]]\nid = 'a'\nname = 'A'\ndefault_enabled = true\n"
         "[[feature]]\nid = 'b'\nname = 'B'\n"
         "[[patch]]\nfeature = 'b'\ntarget = 'disc_user'\noffset = 16\nexpected = 'ff'\nreplace = '00'\n");
    ModPackageManager first(dir_);
    std::string error;
    ASSERT_TRUE(first.scan(&error)) << error;
    ASSERT_TRUE(first.set_enabled("demo", true, &error)) << error;
    ASSERT_TRUE(first.set_option("demo", "n", "3", &error)) << error;
    ASSERT_TRUE(first.set_feature_enabled("fx", "b", true, &error)) << error;
    const ModResolution plan = resolve(first);
    ASSERT_TRUE(plan.ok) << plan.errors[0];
    ASSERT_EQ(plan.writes.size(), 2u);
    EXPECT_EQ(plan.writes[0].package, "demo");
    EXPECT_EQ(plan.writes[1].target, ModPatchTarget::disc_user);
    ASSERT_TRUE(first.save_state(&error)) << error;

    ModPackageManager second;
    // The root is set after construction here, while the first store got it from its constructor;
    // both ways must lead to the same packages.
    second.set_root(dir_);
    ASSERT_TRUE(second.scan(&error)) << error;
    ASSERT_TRUE(second.load_state(&error)) << error;
    // Option values and feature states are part of the fingerprint, so a match shows that the
    // enabled package, the value 3 and feature b all survived saving and loading.
    EXPECT_EQ(resolve(second).fingerprint, plan.fingerprint);
    EXPECT_NE(resolve(second, "other-disc").fingerprint, plan.fingerprint);
}

TEST(ResolutionChecks, StoredSelectionBreakingAConstraint) {
    ModPackageManager store;
    ModPackage p = package("p", "1.0.0", {feature("a", true), feature("b", false, "Bee")});
    // Feature a is on by default and b is off, so the defaults alone break the rule. Resolving
    // reports this and does not switch b on, unlike an edit through the store.
    p.constraints.push_back(requires_feature("a", "b"));
    install(store, p);
    EXPECT_EQ(errors_of(resolve(store)), std::vector<std::string>{"p/a: requires Bee to be enabled"});
    // Once a stored selection turns b on, the requirement holds and the same package resolves.
    store.selections["p"].features["b"] = {true, true, {}, {}};
    EXPECT_TRUE(resolve(store).ok);
}
