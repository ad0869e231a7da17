/*
 * Checks how edits to stored selections are accepted, spread to other features or refused.
 * Switching a feature on brings in what it requires, and switching off a required feature or
 * changing a required value turns off the features that relied on it. A refused edit returns false
 * with an exact message, and a rejected requirement must leave the selection as it was. The later
 * tests use a temporary folder, since resource paths and version removal depend on real files.
 */
#include "mods/mods.h"
#include "mod_fixtures.h"

#include <gtest/gtest.h>

using namespace mod_fixtures;

namespace {

bool on(const ModPackageManager& store, const char* feature) { return store.feature_enabled("p", feature); }

// Features a, b, d; options a.n and b.mode (0..5).
ModPackage requirement_package() {
    // All three features start switched off, so a feature that is on got there through the test's
    // own edits. The names "Bee" and "Mode" differ from their ids, which lets the messages show
    // whether a name or an id was used.
    ModPackage p = package("p", "1.0.0", {feature("a"), feature("b", false, "Bee"), feature("d")});
    p.options.push_back(integer_option("b", "mode", 0, 5, "0", "Mode"));
    p.options.push_back(integer_option("a", "n", 0, 5, "0"));
    return p;
}

}  // namespace

TEST(SelectionEditing, SwitchingOnAppliesRequirements) {
    ModPackageManager store;
    ModPackage p = requirement_package();
    p.constraints.push_back(requires_feature("a", "b", "mode", "2"));
    install(store, p);
    std::string error;
    // This one edit has to switch b on as well and move its mode from the default 0 to the
    // required 2.
    ASSERT_TRUE(store.set_feature_enabled("p", "a", true, &error)) << error;
    EXPECT_TRUE(on(store, "a"));
    EXPECT_TRUE(on(store, "b"));
    // A feature switched on as a requirement is stored as an explicit choice, just as if it had
    // been edited directly.
    EXPECT_TRUE(store.selections["p"].features["b"].explicit_enabled);
    EXPECT_EQ(store.feature_option_value("p", "b", "mode"), "2");

    // Changing the required value switches the requiring feature off for good.
    ASSERT_TRUE(store.set_feature_option("p", "b", "mode", "3", &error)) << error;
    EXPECT_FALSE(on(store, "a"));
    ASSERT_TRUE(store.set_feature_option("p", "b", "mode", "2", &error)) << error;
    EXPECT_FALSE(on(store, "a"));
}

TEST(SelectionEditing, RequirementBreakingConstraintChangesNothing) {
    ModPackageManager store;
    ModPackage p = requirement_package();
    p.constraints.push_back(requires_feature("a", "b", "mode", "2"));
    ModConstraint ordered;
    ordered.feature = "b";
    ordered.kind = ModConstraintKind::ordered_integer;
    // For the pair mode, cap this direction means that mode may not be lower than cap.
    ordered.direction = ModConstraintDirection::nonincreasing;
    ordered.options = {"mode", "cap"};
    p.options.push_back(integer_option("b", "cap", 0, 5, "5", "Cap"));
    p.constraints.push_back(ordered);
    install(store, p);
    std::string error;
    ASSERT_TRUE(store.set_feature_option("p", "b", "cap", "3", &error)) << error;  // b off: not binding
    // This is a copy, so the later comparison is against the values from before the refused edit.
    const ModSelection before = store.selections["p"];
    // Switching a on would bring in b with mode 2, but cap is 3 and 2 is lower than 3. The
    // requirement cannot be met without breaking b's own rule, so the edit is refused as a whole.
    EXPECT_FALSE(store.set_feature_enabled("p", "a", true, &error));
    EXPECT_EQ(error, "p/b: Mode must be greater than or equal to Cap");
    EXPECT_FALSE(on(store, "a"));
    EXPECT_FALSE(on(store, "b"));
    // The required mode must not linger in b's stored values. The entry for b exists because cap
    // was stored in it earlier.
    EXPECT_EQ(store.selections["p"].features.at("b").values, before.features.at("b").values);
}

TEST(SelectionEditing, CyclesAndInvalidRequirements) {
    ModPackageManager store;
    ModPackage p = requirement_package();
    p.constraints.push_back(requires_feature("a", "b"));
    // Features a and b now require each other, so applying requirements has to stop at a feature
    // already handled instead of going round forever.
    p.constraints.push_back(requires_feature("b", "a"));
    p.constraints.push_back(requires_feature("d", "missing"));
    install(store, p);
    std::string error;
    ASSERT_TRUE(store.set_feature_enabled("p", "a", true, &error)) << error;
    EXPECT_TRUE(on(store, "a"));
    EXPECT_TRUE(on(store, "b"));
    // The required feature does not exist in the package, so d cannot be switched on and must stay
    // off.
    EXPECT_FALSE(store.set_feature_enabled("p", "d", true, &error));
    EXPECT_EQ(error, "d: has an invalid feature requirement");
    EXPECT_FALSE(on(store, "d"));
}

// Builds the chain d needs a, a needs b. Switching b off hits a directly, and d only through a.
TEST(SelectionEditing, SwitchingOffCascadesWhateverTheOrder) {
    for (bool reversed : {false, true}) {
        ModPackageManager store;
        ModPackage p = requirement_package();
        p.constraints.push_back(requires_feature("a", "b"));
        p.constraints.push_back(requires_feature("d", "a"));
        // With the order swapped, the rule for d comes before the rule that turns a off. A single
        // pass over the constraints would miss d, so the cascade has to continue until nothing
        // changes.
        if (reversed) std::swap(p.constraints[0], p.constraints[1]);
        install(store, p);
        std::string error;
        ASSERT_TRUE(store.set_feature_enabled("p", "d", true, &error)) << error;
        ASSERT_TRUE(on(store, "a") && on(store, "b") && on(store, "d"));
        ASSERT_TRUE(store.set_feature_enabled("p", "b", false, &error)) << error;
        EXPECT_FALSE(on(store, "a"));
        EXPECT_FALSE(on(store, "d"));
    }
}

// Calls the constraint check directly on a hand-built selection, with no store involved, to pin
// the wording for a missing feature and for a wrong option value.
TEST(SelectionEditing, ConstraintMessages) {
    ModPackage p = requirement_package();
    ModSelection s;
    s.features["a"] = {true, true, {}, {}};
    std::string message;
    const ModConstraint plain = requires_feature("a", "b");
    EXPECT_FALSE(runtime_constraint_satisfied(p, s, plain, &message));
    EXPECT_EQ(message, "requires Bee to be enabled");
    s.features["b"] = {true, true, {{"mode", "1"}}, {}};
    EXPECT_FALSE(runtime_constraint_satisfied(p, s, requires_feature("a", "b", "mode", "2"), &message));
    EXPECT_EQ(message, "requires Bee Mode = 2");
    // No option has the id "other", so there is no label to print and the message falls back to
    // the id.
    EXPECT_FALSE(runtime_constraint_satisfied(p, s, requires_feature("a", "b", "other", "2"), &message));
    EXPECT_EQ(message, "requires Bee other = 2");
    s.features["a"].enabled = false;  // a constraint binds only while its feature is on
    EXPECT_TRUE(runtime_constraint_satisfied(p, s, requires_feature("a", "b", "mode", "2"), nullptr));
}

// Runs refused edits from a table, each with its exact message, then shows that the same store
// still takes valid ones. Whether a package is legacy or feature-style decides which edits it
// accepts.
TEST(SelectionEditing, ArgumentChecksAndMessages) {
    ModPackageManager store;
    ModPackage legacy = package("leg");
    legacy.options.push_back(integer_option("legacy", "n", 0, 5, "0"));
    install(store, legacy);
    install(store, requirement_package());
    struct Case {
        // Each edit is stored as a function so that the loop can run it with a fresh error string;
        // nothing is edited while the table is being built.
        std::function<bool(std::string*)> edit;
        const char* message;
    };
    const Case cases[] = {
        {[&](std::string* e) { return store.set_enabled("none", true, e); }, "package is not installed"},
        {[&](std::string* e) { return store.set_enabled("p", true, e); }, "feature-style packages must be enabled per feature"},
        {[&](std::string* e) { return store.set_feature_enabled("leg", "legacy", true, e); }, "unknown package feature"},
        {[&](std::string* e) { return store.set_feature_enabled("p", "zz", true, e); }, "unknown package feature"},
        {[&](std::string* e) { return store.set_option("p", "n", "1", e); }, "feature-style package options must name a feature"},
        {[&](std::string* e) { return store.set_option("leg", "m", "1", e); }, "unknown package option"},
        {[&](std::string* e) { return store.set_option("leg", "n", "9", e); }, "invalid option value"},
        {[&](std::string* e) { return store.set_option("none", "n", "1", e); }, "package/version is not installed"},
        {[&](std::string* e) { return store.set_feature_option("p", "b", "zz", "1", e); }, "unknown feature option"},
        {[&](std::string* e) { return store.set_feature_option("p", "b", "mode", "6", e); }, "invalid feature option value"},
        {[&](std::string* e) { return store.select_version("p", "", e); }, "package version is not installed"},
        {[&](std::string* e) { return store.select_version("p", "2.0.0", e); }, "package version is not installed"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(c.edit(&error));
        EXPECT_EQ(error, c.message);
    }
    std::string error;
    ASSERT_TRUE(store.set_enabled("leg", true, &error));
    ASSERT_TRUE(store.set_option("leg", "n", "4", &error));
    // The options of a legacy package are read back under the feature name "legacy", even though
    // they were set without naming a feature.
    EXPECT_EQ(store.feature_option_value("leg", "legacy", "n"), "4");
    ASSERT_TRUE(store.select_version("p", "1.0.0", &error));
    EXPECT_EQ(store.selections["p"].version, "1.0.0");
}

class ResourcePaths : public TempDirTest {};

TEST_F(ResourcePaths, KindMustMatch) {
    ModPackageManager store;
    ModPackage p = package("p", "1.0.0", {feature("f")});
    p.resources.push_back({"f", "file", "File", "", "", "", "file", false});
    p.resources.push_back({"f", "dir", "Dir", "", "", "", "folder", false});
    install(store, p);
    spit(dir_ / "a.png", "x");
    struct Case {
        const char* resource;
        fs::path path;
        const char* message;  // null: stored
    };
    const Case cases[] = {
        {"file", dir_, "selected resource path is not a file"},
        {"file", dir_ / "missing", "selected resource path is not a file"},
        {"dir", dir_ / "missing", "selected resource path is not a directory"},
        {"dir", dir_ / "a.png", "selected resource path is not a directory"},
        {"file", fs::path(), "resource path is empty"},
        {"other", dir_, "unknown feature resource"},
        {"file", dir_ / "a.png", nullptr},
        {"dir", dir_, nullptr},
    };
    // The cases run in order on one store and the two valid paths come last, so the path read back
    // after the loop was stored by one of them.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(store.set_feature_resource_path("p", "f", c.resource, c.path, &error), c.message == nullptr);
        if (c.message) {
            EXPECT_EQ(error, c.message) << c.resource;
        }
    }
    EXPECT_EQ(store.feature_resource_path("p", "f", "file"), dir_ / "a.png");
    // Choosing a path must not count as an explicit decision to switch the feature on or off.
    EXPECT_FALSE(store.selections["p"].features["f"].explicit_enabled);
}

class RemoveVersion : public TempDirTest {
protected:
    // Installs `p` into a folder of its own under the temporary folder.
    void install_on_disk(ModPackageManager& store, ModPackage p) {
        // The folder is set before installation so that the installed record carries it, which
        // lets the test see the folder disappear on removal.
        p.directory = dir_ / "packages" / p.id / p.version;
        spit(p.directory / "manifest.toml", "x");
        install(store, p);
    }
};

TEST_F(RemoveVersion, ActiveAndRequiredVersionsStay) {
    ModPackageManager store(dir_);
    install_on_disk(store, package("lib", "1.0.0", {feature("f", true)}));
    install_on_disk(store, package("lib", "0.9.0", {feature("f", true)}));
    install_on_disk(store, package("lib", "1.2.0", {feature("f", true)}));
    // Pins 1.0.0 although 1.2.0 is newer, so the refusal below follows the selected version and
    // not the highest one.
    store.selections["lib"].version = "1.0.0";
    std::string error;
    EXPECT_FALSE(store.remove_version("lib", "1.0.0", &error));
    EXPECT_EQ(error, "cannot remove an active package version");

    // Version 0.9.0 is neither selected nor required, so it can go, and its folder goes with it.
    // The other two versions stay.
    ASSERT_TRUE(store.remove_version("lib", "0.9.0", &error)) << error;
    EXPECT_FALSE(fs::exists(dir_ / "packages" / "lib" / "0.9.0"));
    EXPECT_EQ(store.packages["lib"].size(), 2u);

    ModPackage user = package("user", "1.0.0", {feature("f", true)});
    user.dependencies.push_back({"lib", "^1.0.0"});
    install_on_disk(store, user);
    // With 1.2.0 selected, 1.0.0 is no longer active, and only the dependency stands in the way.
    // 1.2.0 would satisfy ^1.0.0 as well, but removing a matching version is still refused.
    store.selections["lib"].version = "1.2.0";
    EXPECT_FALSE(store.remove_version("lib", "1.0.0", &error));
    EXPECT_EQ(error, "cannot remove a version required by user");

    user.dependencies[0].version = "*";
    store.packages["user"]["1.0.0"] = user;
    // Version 7.0.0 is not installed, yet the reply is about the requirement, so that check comes
    // before the one for installation.
    EXPECT_FALSE(store.remove_version("lib", "7.0.0", &error));
    EXPECT_EQ(error, "cannot remove a version required by user");
}

TEST_F(RemoveVersion, LastVersionRemovesIdButKeepsSelection) {
    ModPackageManager store(dir_);
    install_on_disk(store, package("solo", "1.0.0"));
    store.selections["solo"].values["n"] = "1";
    std::string error;
    EXPECT_FALSE(store.remove_version("solo", "2.0.0", &error));
    EXPECT_EQ(error, "package version is not installed");
    // Removing the last version drops the id from the package map but keeps the stored selection,
    // so its values are still there if the package is installed again. Only the version folder is
    // deleted; the folder named after the id stays.
    ASSERT_TRUE(store.remove_version("solo", "1.0.0", &error)) << error;
    EXPECT_FALSE(store.packages.count("solo"));
    EXPECT_TRUE(store.selections.count("solo"));
    EXPECT_TRUE(fs::exists(dir_ / "packages" / "solo"));
}
