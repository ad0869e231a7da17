// Small in-memory packages and a temporary folder for the mod tests.
#pragma once

#include "mods/mods.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace mod_fixtures {

using namespace CorvantisV4;
namespace fs = std::filesystem;

// An empty name falls back to the id, so a feature built from one argument still has a name.
inline ModFeature feature(const std::string& id, bool default_enabled = false, const std::string& name = "") {
    ModFeature f;
    f.id = id;
    f.name = name.empty() ? id : name;
    f.default_enabled = default_enabled;
    return f;
}

// A package for every game, with the given features (none: a legacy package).
inline ModPackage package(const std::string& id, const std::string& version = "1.0.0",
                          std::vector<ModFeature> features = {}) {
    ModPackage p;
    p.format_version = 5;
    p.id = id;
    p.version = version;
    p.name = id;
    p.targets.push_back({"*", "", ""});
    // An empty list is replaced by one implicit feature, so a package never leaves here without
    // features.
    if (features.empty()) {
        ModFeature legacy = feature("legacy");
        legacy.implicit = true;
        features.push_back(legacy);
    }
    p.features = std::move(features);
    return p;
}

// The default is text and is not compared with min and max here, so an out-of-range default passes
// through unchanged.
inline ModOption integer_option(const std::string& feature, const std::string& id, int64_t min, int64_t max,
                                const std::string& default_value, const std::string& label = "") {
    ModOption o;
    o.feature = feature;
    o.id = id;
    o.label = label;
    o.type = ModOptionType::integer;
    o.min = min;
    o.max = max;
    o.default_value = default_value;
    return o;
}

// With option and value left empty, the constraint names only the required feature.
inline ModConstraint requires_feature(const std::string& feature, const std::string& required,
                                      const std::string& option = "", const std::string& value = "") {
    ModConstraint c;
    c.feature = feature;
    c.kind = ModConstraintKind::requires_feature;
    c.requires_feature = required;
    c.requires_option = option;
    c.requires_value = value;
    return c;
}

// The lengths of expected and replace are not compared here; the caller has to keep them
// consistent.
inline ModPatch patch(const std::string& feature, ModPatchTarget target, uint64_t address,
                      std::vector<unsigned char> expected, std::vector<unsigned char> replace) {
    ModPatch p;
    p.feature = feature;
    p.target = target;
    p.address = address;
    p.expected = std::move(expected);
    p.replace = std::move(replace);
    return p;
}

// Writes straight into the store's map, so no package folder is read, and a second package with
// the same id and version replaces the first. It does not select the package: tests also set
// selections[id].enabled before they commit.
inline void install(ModPackageManager& store, const ModPackage& p) { store.packages[p.id][p.version] = p; }

// Binary mode keeps the bytes exact. A file that cannot be opened gives an empty string, not an
// error.
inline std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates the parent folders first because ofstream does not. An existing file is overwritten.
inline void spit(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A fresh folder per test, removed afterwards.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test processes running in parallel out of each other's folders.
        std::string name = std::string("mods2_") + info->test_suite_name() + "_" + info->name() + "_" +
                           std::to_string(::getpid());
        // Parameterized tests have slashes in their names, which would otherwise become nested
        // folders.
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = fs::temp_directory_path() / name;
        // Clears leftovers in case an earlier run with the same process id never reached TearDown.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // A test may have taken permissions away from the folder, which would block its removal.
        // The error_code overloads keep a failed cleanup from throwing.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

}  // namespace mod_fixtures
