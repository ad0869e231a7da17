/*
 * Tests how packages get from a folder tree into the store and how a selection then decides the
 * version, features and values in use. The PackageStore tests mostly write manifests under
 * packages/id/version, scan them and look at the store, at stderr or at the error string. The
 * PackageSelection tests skip the scan and use hand-built packages. Queries combine packages and
 * selections when called, so a changed selection shows in the next query.
 */
#include "mods/mods.h"
#include "mod_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace mod_fixtures;

namespace {

// Both values go in unescaped between single quotes, so they must not contain a quote or a line
// break.
std::string manifest_text(const std::string& id, const std::string& version) {
    return "format_version = 1\nid = '" + id + "'\nversion = '" + version + "'\nname = 'N'\n"
           "[[target]]\ngame_id = 'G'\n";
}

class PackageStore : public TempDirTest {
protected:
    // The folder names are given apart from the text so that a test can make the two disagree.
    void add_manifest(const std::string& dir_id, const std::string& dir_version, const std::string& text) {
        spit(dir_ / "packages" / dir_id / dir_version / "manifest.toml", text);
    }
};

}  // namespace

TEST_F(PackageStore, ScanReadsTreeAndSkipsStrays) {
    add_manifest("demo", "1.0.0", manifest_text("demo", "1.0.0"));
    add_manifest("demo", "1.2.0", manifest_text("demo", "1.2.0"));
    add_manifest("demo", "2.0.0", "format_version = [\n");  // syntax error: left out
    fs::create_directories(dir_ / "packages" / "demo" / "3.0.0");  // no manifest
    spit(dir_ / "packages" / "stray.txt", "x");
    ModPackageManager store(dir_);
    std::string error = "untouched";
    ASSERT_TRUE(store.scan(&error));
    EXPECT_EQ(error, "untouched");
    ASSERT_EQ(store.packages.size(), 1u);
    ASSERT_EQ(store.packages["demo"].size(), 2u);
    EXPECT_EQ(store.packages["demo"]["1.2.0"].directory, dir_ / "packages" / "demo" / "1.2.0");
    // Without a selection the highest version read is used; 2.0.0 and 3.0.0 never entered the
    // store.
    EXPECT_EQ(store.selected_package("demo")->version, "1.2.0");
}

// A manifest that does not read leaves its version out of the store and is named on stderr
// with the reader's reason; the scan goes on.
TEST_F(PackageStore, UnreadableManifestsAreSkippedAndReported) {
    struct Case {
        const char* name;
        std::string text;  // empty: manifest.toml is a folder
        std::string line;  // the report, or its start where the TOML library's own text follows
        bool whole;
    };
    const std::string path = (dir_ / "packages" / "demo" / "2.0.0" / "manifest.toml").string();
    // Each case puts a broken 2.0.0 beside a good 1.0.0. In the rule case the TOML itself parses,
    // and format_version 9 is what gets refused.
    const Case cases[] = {
        {"syntax", "format_version = [\n", "[mods] skipped: TOML syntax error in " + path + ": [error] ", false},
        {"rule", "format_version = 9\nid = 'demo'\nversion = '2.0.0'\nname = 'N'\n",
         "[mods] skipped " + path + ": unsupported format_version", true},
        {"missing key", "format_version = 1\nversion = '2.0.0'\nname = 'N'\n",
         "[mods] skipped " + path + ": [error] key \"id\" ", false},
        {"unreadable", "", "[mods] skipped: toml::parse: file open error -> " + path, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case needs a folder at the path where earlier cases wrote a file, so the tree
        // is rebuilt for each case.
        fs::remove_all(dir_ / "packages");
        add_manifest("demo", "1.0.0", manifest_text("demo", "1.0.0"));
        if (c.text.empty())
            fs::create_directories(path);
        else
            add_manifest("demo", "2.0.0", c.text);
        ModPackageManager store(dir_);
        std::string error = "untouched";
        testing::internal::CaptureStderr();
        const bool scanned = store.scan(&error);
        // Capture ends before the first ASSERT, which returns on failure and would otherwise leave
        // stderr redirected.
        const std::string out = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(scanned) << error;
        EXPECT_EQ(error, "untouched");
        ASSERT_EQ(store.packages["demo"].size(), 1u);
        EXPECT_EQ(store.packages["demo"].count("1.0.0"), 1u);
        // The syntax, missing key and unreadable cases yield no id from the manifest, so demo has
        // to come from the folder name.
        EXPECT_EQ(store.skipped, (ModSkippedMap{{"demo", {"2.0.0"}}}));
        ASSERT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << "one line: " << out;
        // Removes the newline; the count above ensures that out is not empty, so size() - 1 cannot
        // wrap.
        const std::string line = out.substr(0, out.size() - 1);
        if (c.whole)
            EXPECT_EQ(line, c.line);
        else
            EXPECT_TRUE(line.rfind(c.line, 0) == 0 && line.size() > c.line.size()) << line;
    }
}

// A selection that finds no version because the scan skipped its manifests is named by
// package id when the plan is resolved; one that still finds a version, or that the skip
// does not concern, is not.
TEST_F(PackageStore, SelectionOfASkippedPackageIsReported) {
    add_manifest("gone", "1.0.0", "id = \n");
    add_manifest("half", "1.0.0", manifest_text("half", "1.0.0"));
    add_manifest("half", "2.0.0", "id = \n");
    ModPackageManager store(dir_);
    std::string error;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(store.scan(&error)) << error;
    // Discards the scan's own skip reports, so later captures hold what resolve writes.
    testing::internal::GetCapturedStderr();
    struct Case {
        const char* package;
        const char* version;  // of the selection
        bool reported;
    };
    // half with 2.0.0 is reported although 1.0.0 reads, since a chosen version has no fallback.
    // gone with 3.0.0 stays silent because that version is not among the skipped ones.
    const Case cases[] = {
        {"gone", "", true},      // no version reads
        {"gone", "1.0.0", true},  // the version chosen does not read
        {"gone", "3.0.0", false},  // a version that was never there
        {"half", "2.0.0", true},
        {"half", "", false},  // 1.0.0 is in use
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.package) + " " + c.version);
        store.selections.clear();
        store.selections[c.package].enabled = true;
        store.selections[c.package].version = c.version;
        testing::internal::CaptureStderr();
        store.resolve("G", "", "");
        const std::string out = testing::internal::GetCapturedStderr();
        EXPECT_EQ(out, c.reported ? "[mods] selection names a skipped package: " + std::string(c.package) + "\n" : "");
    }
    store.selections.clear();
    testing::internal::CaptureStderr();
    store.resolve("G", "", "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no selection, nothing to report";
}

TEST_F(PackageStore, ScanMismatchAndMissingFolder) {
    ModPackageManager store(dir_);
    std::string error;
    EXPECT_TRUE(store.scan(&error));  // no packages folder at all
    EXPECT_TRUE(store.packages.empty());

    // Unlike a manifest that does not read, one that reads but disagrees with its folder fails the
    // whole scan.
    add_manifest("demo", "1.0.1", manifest_text("demo", "1.0.0"));
    EXPECT_FALSE(store.scan(&error));
    EXPECT_EQ(error, "package path does not match manifest id/version: " +
                         (dir_ / "packages" / "demo" / "1.0.1" / "manifest.toml").string());

    fs::remove_all(dir_ / "packages");
    // A missing packages folder counts as an empty store, but a plain file in its place is an
    // error.
    spit(dir_ / "packages", "not a folder");
    EXPECT_FALSE(store.scan(&error));
    EXPECT_EQ(error.rfind("cannot scan packages: ", 0), 0u) << error;
}

TEST_F(PackageStore, SetRootForgetsEverything) {
    ModPackageManager store(dir_);
    install(store, package("a"));
    store.selections["a"].enabled = true;
    // No scan follows, so set_root alone has to drop the old packages and selections.
    store.set_root(dir_ / "other");
    EXPECT_EQ(store.root, dir_ / "other");
    EXPECT_TRUE(store.packages.empty());
    EXPECT_TRUE(store.selections.empty());
}

TEST(PackageSelection, VersionInUse) {
    struct Case {
        std::vector<std::string> installed;
        std::string chosen;
        const char* expected;  // null: none in use
    };
    // Versions compare by number, so 1.10.0 beats 1.9.0, and a release beats its beta. The third
    // case fixes which of two spellings of the same numbers wins. A chosen version that is not
    // installed gives none at all.
    const Case cases[] = {
        {{"1.10.0", "1.9.0"}, "", "1.10.0"},
        {{"1.0.0", "1.0.0-beta"}, "", "1.0.0"},
        {{"01.0.0", "1.0.0"}, "", "01.0.0"},
        {{"1.0.0", "2.0.0"}, "1.0.0", "1.0.0"},
        {{"1.0.0"}, "9.9.9", nullptr},
    };
    for (const Case& c : cases) {
        ModPackageManager store;
        for (const std::string& v : c.installed) install(store, package("p", v));
        // An empty choice leaves the selections without an entry for p, so those cases cover the
        // default.
        if (!c.chosen.empty()) store.selections["p"].version = c.chosen;
        const ModPackage* in_use = store.selected_package("p");
        if (!c.expected) {
            EXPECT_EQ(in_use, nullptr) << c.chosen;
        } else {
            ASSERT_NE(in_use, nullptr) << c.expected;
            EXPECT_EQ(in_use->version, c.expected);
        }
    }
}

TEST(PackageSelection, FeatureQueries) {
    ModPackageManager store;
    ModPackage p = package("p", "1.0.0", {feature("on", true), feature("off")});
    // The 3 is the declared value, returned as long as no selection overrides it.
    p.options.push_back(integer_option("off", "n", 0, 9, "3"));
    p.resources.push_back({"off", "art", "Art", "", "", "", "file", false});
    install(store, p);

    EXPECT_TRUE(store.feature_enabled("p", "on"));
    EXPECT_FALSE(store.feature_enabled("p", "off"));
    EXPECT_EQ(store.feature_option_value("p", "off", "n"), "3");
    EXPECT_FALSE(store.selections.count("p"));  // queries never insert

    // `enabled` without `explicit_enabled` does not count.
    store.selections["p"].features["off"].enabled = true;
    EXPECT_FALSE(store.feature_enabled("p", "off"));
    // An explicit choice of off overrides the feature's own default of on.
    store.selections["p"].features["on"] = {false, true, {}, {}};
    EXPECT_FALSE(store.feature_enabled("p", "on"));

    // A chosen value counts in a switched-off feature.
    store.selections["p"].features["off"].values["n"] = "7";
    store.selections["p"].features["off"].resources["art"] = "/tmp/a.png";
    EXPECT_EQ(store.feature_option_value("p", "off", "n"), "7");
    EXPECT_EQ(store.feature_resource_path("p", "off", "art"), fs::path("/tmp/a.png"));
    EXPECT_EQ(store.selected_feature("p", "off")->id, "off");
    EXPECT_EQ(store.selected_feature("p", "none"), nullptr);

    // With no installed version in use these queries come back false or empty, although the 7 and
    // the path are still stored in the selection.
    store.selections["p"].version = "9.9.9";
    EXPECT_FALSE(store.feature_enabled("p", "on"));
    EXPECT_EQ(store.feature_option_value("p", "off", "n"), "");
    EXPECT_TRUE(store.feature_resource_path("p", "off", "art").empty());
}

TEST(PackageSelection, LegacyPackageUsesPackageSwitchAndValues) {
    ModPackage p = package("p");
    p.options.push_back(integer_option("legacy", "n", 0, 9, "1"));
    ModSelection s;
    EXPECT_FALSE(has_enabled_feature(p, s));
    // For the feature id legacy, the switch and the values are read from the selection itself, not
    // from its features map.
    s.enabled = true;
    s.values["n"] = "4";
    EXPECT_TRUE(has_enabled_feature(p, s));
    EXPECT_EQ(effective_option_value(p, s, "legacy", "n"), "4");
    // This entry goes into the features map, and its path does not come back.
    s.features["legacy"].resources["r"] = "/x";
    EXPECT_TRUE(effective_resource_path(p, s, "legacy", "r").empty());
}
