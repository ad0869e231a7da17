#include "mods/mods.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

using namespace CorvantisV4;
namespace fs = std::filesystem;

namespace {

class ManifestReader : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("mods_manifest_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Top-level keys of a minimal accepted manifest, replaced or removed per case.
    static std::map<std::string, std::string> base_keys() {
        return {{"format_version", "1"}, {"id", "'demo'"}, {"version", "'1.0.0'"}, {"name", "'Demo'"}};
    }

    fs::path write(const std::map<std::string, std::string>& keys, const std::string& tables) {
        fs::path path = dir_ / "manifest.toml";
        std::ofstream out(path);
        for (const auto& [key, value] : keys)
            if (!value.empty()) out << key << " = " << value << "\n";
        out << tables;
        return path;
    }

    fs::path dir_;
};

const char* const TARGET = "[[target]]\ngame_id = 'SLUS-00001'\n";

}  // namespace

TEST_F(ManifestReader, MinimalManifestAccepted) {
    fs::path path = write(base_keys(), TARGET);
    ModPackage p;
    std::string error = "untouched";
    ASSERT_TRUE(ModPackageManager::read_manifest(path, p, &error));
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(p.format_version, 1);
    EXPECT_EQ(p.id, "demo");
    EXPECT_EQ(p.resolver, "declarative");
    EXPECT_EQ(p.save_compatibility, "shared");
    EXPECT_EQ(p.directory, dir_);
    ASSERT_EQ(p.targets.size(), 1u);
    EXPECT_EQ(p.targets[0].game_id, "SLUS-00001");
    ASSERT_EQ(p.features.size(), 1u);
    EXPECT_EQ(p.features[0].id, "legacy");
    EXPECT_EQ(p.features[0].name, "Demo");
    EXPECT_TRUE(p.features[0].implicit);
    EXPECT_EQ(p.features[0].group, "General");
}

TEST_F(ManifestReader, HeaderDetailsStored) {
    auto keys = base_keys();
    keys["source_url"] = "'https://example.org'";
    keys["resolver"] = "'builtin:'";
    keys["conflicts"] = "[]";
    fs::path path = write(keys, std::string(TARGET) +
                                    "[[dependency]]\nid = 'base'\n"
                                    "[[author_link]]\nname = 'Site'\nurl = 'http://a'\n"
                                    "[[feature]]\nid = 'f'\nname = 'F'\ndefault_enabled = 'yes'\nhidden = true\n");
    ModPackage p;
    std::string error;
    ASSERT_TRUE(ModPackageManager::read_manifest(path, p, &error)) << error;
    EXPECT_EQ(p.source_name, "Project page");
    ASSERT_EQ(p.dependencies.size(), 1u);
    EXPECT_EQ(p.dependencies[0].version, "*");
    ASSERT_EQ(p.author_links.size(), 1u);
    ASSERT_EQ(p.features.size(), 1u);
    EXPECT_FALSE(p.features[0].implicit);
    EXPECT_FALSE(p.features[0].default_enabled);  // a wrong type reads as the default
    EXPECT_TRUE(p.features[0].hidden);
}

TEST_F(ManifestReader, EveryCheckAndItsOrder) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> changes;  // empty value removes the key
        std::string tables;
        const char* message;  // expected tail of the error; null = a library message
    };
    const std::string link_dup = "[[author_link]]\nname = 'a'\nurl = 'https://x'\n"
                                 "[[author_link]]\nname = 'a'\nurl = 'https://y'\n";
    const Case cases[] = {
        {"empty link name", {}, std::string(TARGET) + "[[author_link]]\nname = ''\nurl = 'https://x'\n",
         "empty or duplicate author link name"},
        {"duplicate link name", {}, TARGET + link_dup, "empty or duplicate author link name"},
        {"link scheme", {}, std::string(TARGET) + "[[author_link]]\nname = 'a'\nurl = 'HTTPS://x'\n",
         "author link URL must use http or https"},
        {"link beats version", {{"format_version", "0"}}, TARGET + link_dup,
         "empty or duplicate author link name"},
        {"source url", {{"source_url", "'ftp://x'"}}, TARGET, "source URL must use http or https"},
        {"source url beats version", {{"source_url", "'x'"}, {"format_version", "6"}}, TARGET,
         "source URL must use http or https"},
        {"version 0", {{"format_version", "0"}}, TARGET, "unsupported format_version"},
        {"version 6", {{"format_version", "6"}}, TARGET, "unsupported format_version"},
        {"version wraps 32 bits", {{"format_version", "4294967297"}}, TARGET, "unsupported format_version"},
        {"version beats id", {{"format_version", "9"}, {"id", "'Bad'"}}, TARGET, "unsupported format_version"},
        {"id", {{"id", "'Bad'"}}, TARGET, "invalid package id"},
        {"id beats semver", {{"id", "''"}, {"version", "'1.0'"}}, TARGET, "invalid package id"},
        {"semver", {{"version", "'1.0'"}}, TARGET, "invalid semantic version"},
        {"semver beats name", {{"version", "'x'"}, {"name", "''"}}, TARGET, "invalid semantic version"},
        {"name", {{"name", "''"}}, TARGET, "package name is empty"},
        {"name beats resolver", {{"name", "''"}, {"resolver", "'x'"}}, TARGET, "package name is empty"},
        {"resolver", {{"resolver", "'Builtin:x'"}}, TARGET, "resolver must be declarative or builtin:<id>"},
        {"resolver no colon", {{"resolver", "'builtin'"}}, TARGET, "resolver must be declarative or builtin:<id>"},
        {"resolver beats save", {{"resolver", "''"}, {"save_compatibility", "'x'"}}, TARGET,
         "resolver must be declarative or builtin:<id>"},
        {"save compat", {{"save_compatibility", "'Shared'"}}, TARGET, "save_compatibility must be shared or isolated"},
        {"save beats target", {{"save_compatibility", "'x'"}}, "", "save_compatibility must be shared or isolated"},
        {"empty game id", {}, "[[target]]\ngame_id = ''\n", "target game_id is empty"},
        {"no targets", {}, "", "package has no [[target]] entries"},
        {"empty target array", {{"target", "[]"}}, "", "package has no [[target]] entries"},
        {"target beats dependency", {}, "[[dependency]]\nid = 'Bad'\n", "package has no [[target]] entries"},
        {"dependency id", {}, std::string(TARGET) + "[[dependency]]\nid = 'Bad'\n", "invalid dependency id"},
        {"dependency beats conflict", {{"conflicts", "['Bad']"}}, std::string(TARGET) + "[[dependency]]\nid = ''\n",
         "invalid dependency id"},
        {"conflict id", {{"conflicts", "['ok', 'Bad']"}}, TARGET, "invalid conflict id"},
        {"conflict beats feature", {{"conflicts", "['Bad']"}, {"feature", "[]"}}, TARGET, "invalid conflict id"},
        {"no features", {{"feature", "[]"}}, TARGET, "package has no [[feature]] entries"},
        {"feature id", {}, std::string(TARGET) + "[[feature]]\nid = 'F'\nname = 'n'\n", "invalid or duplicate feature id"},
        {"duplicate feature", {}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'n'\n[[feature]]\nid = 'f'\nname = 'm'\n",
         "invalid or duplicate feature id"},
        {"feature name", {}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = ''\n", "feature name is empty"},
        {"author wrong type", {{"author", "3"}}, TARGET, nullptr},
        {"missing name", {{"name", ""}}, TARGET, nullptr},
        {"format_version as text", {{"format_version", "'1'"}}, TARGET, nullptr},
        {"link without url", {}, std::string(TARGET) + "[[author_link]]\nname = 'a'\n", nullptr},
    };
    for (const Case& c : cases) {
        auto keys = base_keys();
        for (const auto& [key, value] : c.changes) keys[key] = value;
        fs::path path = write(keys, c.tables);
        ModPackage p;
        std::string error;
        ASSERT_FALSE(ModPackageManager::read_manifest(path, p, &error)) << c.what;
        const std::string prefix = path.string() + ": ";
        ASSERT_EQ(error.rfind(prefix, 0), 0u) << c.what << ": " << error;
        if (c.message)
            EXPECT_EQ(error.substr(prefix.size()), c.message) << c.what;
        else
            EXPECT_GT(error.size(), prefix.size()) << c.what;
    }
}

TEST_F(ManifestReader, MissingFileAndSyntaxErrorsNameThePath) {
    ModPackage p;
    std::string error;
    EXPECT_FALSE(ModPackageManager::read_manifest(dir_ / "absent.toml", p, &error));
    EXPECT_EQ(error.rfind((dir_ / "absent.toml").string() + ": ", 0), 0u);
    std::ofstream(dir_ / "bad.toml") << "id = \n";
    EXPECT_FALSE(ModPackageManager::read_manifest(dir_ / "bad.toml", p, nullptr));
}
