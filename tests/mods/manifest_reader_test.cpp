/*
 * Tests the mod manifest reader from the outside: a TOML file is written to a temporary folder,
 * read into a ModPackage, and the result or the error text is compared. The fixture supplies the
 * folder and a minimal set of accepted top-level keys, which a test changes and joins with table
 * text before writing the file. Accepted manifests are checked field by field, including defaults
 * the reader fills in. Rejections are mostly table-driven, and there the error is the manifest
 * path, a colon and a space, then the message. Overlay and derived-disc tests also need real asset
 * files beside the manifest.
 */
#include "cdrom/cdrom.h"
#include "mods/mods.h"

#include <fmt/format.h>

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
        // The test name separates the tests of this fixture, since the seed alone is the same for
        // all tests in one pass. With a folder of its own, each test can let write() use one fixed
        // file name.
        dir_ = fs::temp_directory_path() /
               ("mods_manifest_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    // GoogleTest runs this even after a failed ASSERT has left the test body, so the folder
    // doesn't outlive a failed test. remove_all also takes the payload files and the subfolder
    // that some tests add.
    void TearDown() override { fs::remove_all(dir_); }

    // Top-level keys of a minimal accepted manifest, replaced or removed per case.
    static std::map<std::string, std::string> base_keys() {
        // Values are raw TOML text, so strings carry their own single quotes. That gives two
        // different cases for name: '' is a present but empty string, while an empty C++ string
        // makes write() leave the key out. Callers get their own copy, so they can change it
        // freely.
        return {{"format_version", "1"}, {"id", "'demo'"}, {"version", "'1.0.0'"}, {"name", "'Demo'"}};
    }

    // Puts the top-level keys first and the tables after them. The order matters in TOML: a key
    // written after a [[target]] header would belong to that target instead of the document.
    // Because keys is a map, the lines come out sorted by key, which has no effect on the parsed
    // result.
    fs::path write(const std::map<std::string, std::string>& keys, const std::string& tables) {
        fs::path path = dir_ / "manifest.toml";
        // Opening truncates the file, so a second write() in the same test fully replaces the
        // first manifest. The stream is closed when the function returns, so the text is in the
        // file before the caller passes the path to the reader.
        std::ofstream out(path);
        for (const auto& [key, value] : keys)
            if (!value.empty()) out << key << " = " << value << "\n";
        out << tables;
        return path;
    }

    fs::path dir_;
};

// A minimal target that is accepted. This is a plain C string, so it must be wrapped in
// std::string before a literal can be appended; TARGET + link_dup works as it stands because its
// right side is already a std::string. It ends in a newline so that a further table can follow
// directly.
const char* const TARGET = "[[target]]\ngame_id = 'SLUS-00001'\n";

}  // namespace

// The file holds four header keys and one target, so the other values checked here are defaults
// made by the reader. With no [[feature]] in the file, the reader adds one implicit feature with
// id legacy, named after the package and placed in group General.
TEST_F(ManifestReader, MinimalManifestAccepted) {
    fs::path path = write(base_keys(), TARGET);
    ModPackage p;
    // A marker value shows that a successful read leaves the error string alone rather than
    // clearing it.
    std::string error = "untouched";
    ASSERT_TRUE(ModPackageManager::read_manifest(path, p, &error));
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(p.format_version, 1);
    EXPECT_EQ(p.id, "demo");
    EXPECT_EQ(p.resolver, "declarative");
    EXPECT_EQ(p.save_compatibility, "shared");
    // The package directory is the folder that holds the manifest, and relative overlay files are
    // resolved against it.
    EXPECT_EQ(p.directory, dir_);
    // ASSERT rather than EXPECT guards the index below: with an empty vector the test stops here
    // instead of reading past the end.
    ASSERT_EQ(p.targets.size(), 1u);
    EXPECT_EQ(p.targets[0].game_id, "SLUS-00001");
    ASSERT_EQ(p.features.size(), 1u);
    EXPECT_EQ(p.features[0].id, "legacy");
    EXPECT_EQ(p.features[0].name, "Demo");
    EXPECT_TRUE(p.features[0].implicit);
    EXPECT_EQ(p.features[0].group, "General");
}

// Covers values that are filled in or tolerated rather than copied: a source URL without a name
// gets Project page, a dependency without a version gets the wildcard, and a mistyped
// default_enabled doesn't reject the package.
TEST_F(ManifestReader, HeaderDetailsStored) {
    auto keys = base_keys();
    keys["source_url"] = "'https://example.org'";
    // Nothing follows the colon here and the value still passes; the forms refused in the check
    // table have a capital letter, no colon or another word.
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
    // One explicit [[feature]] is enough to stop the implicit legacy feature from being added, so
    // the package has exactly the one it declares.
    EXPECT_FALSE(p.features[0].implicit);
    EXPECT_FALSE(p.features[0].default_enabled);  // a wrong type reads as the default
    EXPECT_TRUE(p.features[0].hidden);
}

// Each case makes one manifest that must be rejected and compares the message. Cases named with
// "beats" contain two errors and pin which one is reported, which fixes the order of the header
// checks: author links and source URL come before format_version, then id, version, name,
// resolver, save_compatibility, targets, dependencies, conflicts and features. Moving one of these
// checks in the reader changes the message for such a manifest, and the matching case then fails.
TEST_F(ManifestReader, EveryCheckAndItsOrder) {
    struct Case {
        const char* what;
        // Applied on top of base_keys(): an existing key is replaced and a new one such as
        // resource is added. A value of [] given here lets a case declare an empty table array,
        // which the [[...]] form can't express.
        std::map<std::string, std::string> changes;  // empty value removes the key
        // Appended after the keys. Where a table needs a newer format, the case also raises
        // format_version to a level that allows it. The cases that test such a gate sit one below
        // it: resources at 4, constraints at 2, requires_feature at 3, replace_from at 1. The
        // resource and constraint gates are tested with empty arrays, so the presence of the key
        // is enough to trigger them.
        std::string tables;
        const char* message;  // expected tail of the error; null = a library message
    };
    // The two links differ in URL and share a name, so the name alone decides what counts as a
    // duplicate. Both URLs use an accepted scheme, which keeps the scheme check out of the result.
    const std::string link_dup = "[[author_link]]\nname = 'a'\nurl = 'https://x'\n"
                                 "[[author_link]]\nname = 'a'\nurl = 'https://y'\n";
    // Many values sit just past a limit. 4294967297 is 2^32 + 1 and would become 1 if cut to 32
    // bits, so the range check must see the full number. A u8 field for 0 to 255 with addend 1
    // reaches 256. A u16le at offset 3 needs bytes 3 and 4 of a 4-byte guard. Five bytes at
    // 0xFFFFFFFC pass 2^32 by one. Three bytes at disc offset 2350 end at 2353, past a 2352-byte
    // raw sector, and at 2046 they end at 2049, past 2048 user bytes.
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
        {"option unknown feature", {}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[option]]\nfeature = 'h'\nid = 'a'\nlabel = ''\ntype = 'boolean'\n", "option references unknown feature"},
        {"option id", {}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[option]]\nfeature = 'f'\nid = 'A'\nlabel = ''\ntype = 'boolean'\n", "invalid or duplicate option id"},
        {"duplicate option", {}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[option]]\nfeature = 'f'\nid = 'on'\nlabel = 'On'\ntype = 'boolean'\n"+"[[option]]\nfeature = 'f'\nid = 'on'\nlabel = 'On'\ntype = 'boolean'\n", "invalid or duplicate option id"},
        {"boolean default", {}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[option]]\nfeature = 'f'\nid = 'on'\nlabel = 'On'\ntype = 'boolean'\ndefault = 'yes'\n", "boolean default must be true or false"},
        {"choice default", {}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[option]]\nfeature = 'f'\nid = 'c'\nlabel = ''\ntype = 'choice'\ndefault = 'y'\nchoice = [{value = 'x', label = 'X'}]\n", "choice default is not declared"},
        {"choice no choices", {}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[option]]\nfeature = 'f'\nid = 'c'\nlabel = ''\ntype = 'choice'\ndefault = ''\nchoice = []\n", "choice default is not declared"},
        {"integer bounds", {}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[option]]\nfeature = 'f'\nid = 'n'\nlabel = ''\ntype = 'integer'\nmin = 5\nmax = 4\ndefault = 5\n", "invalid integer bounds/default"},
        {"integer step", {}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[option]]\nfeature = 'f'\nid = 'n'\nlabel = ''\ntype = 'integer'\nmin = 0\nmax = 4\nstep = 0\ndefault = 0\n", "invalid integer bounds/default"},
        {"integer grid", {}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[option]]\nfeature = 'f'\nid = 'n'\nlabel = ''\ntype = 'integer'\nmin = 0\nmax = 9\nstep = 2\ndefault = 3\n", "invalid integer bounds/default"},
        {"option type", {}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[option]]\nfeature = 'f'\nid = 'n'\nlabel = ''\ntype = 'text'\n", "unknown option type"},
        {"disabled_by self", {}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[option]]\nfeature = 'f'\nid = 'on'\nlabel = 'On'\ntype = 'boolean'\ndisabled_by = 'on'\n", "option disabled_by references itself"},
        {"disabled_by non-boolean", {}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[option]]\nfeature = 'f'\nid = 'a'\nlabel = 'A'\ntype = 'integer'\nmin = 0\nmax = 9\ndefault = 5\ndisabled_by = 'c'\n"+"[[option]]\nfeature = 'f'\nid = 'c'\nlabel = 'C'\ntype = 'choice'\ndefault = 'x'\nchoice = [{value = 'x', label = 'X'}]\n", "option disabled_by must name a boolean option in the same feature"},
        {"disabled_by other feature", {}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[option]]\nfeature = 'f'\nid = 'a'\nlabel = 'A'\ntype = 'integer'\nmin = 0\nmax = 9\ndefault = 5\ndisabled_by = 'on'\n"+"[[option]]\nfeature = 'g'\nid = 'on'\nlabel = ''\ntype = 'boolean'\n", "option disabled_by must name a boolean option in the same feature"},
        {"resource version", {{"format_version", "4"}, {"resource", "[]"}}, TARGET, "resources require format_version 5"},
        {"resource feature", {{"format_version", "5"}}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[resource]]\nfeature = 'h'\nid = 'r'\nlabel = 'R'\n", "resource references unknown feature"},
        {"resource id", {{"format_version", "5"}}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[resource]]\nfeature = 'f'\nid = 'R'\nlabel = 'R'\n", "invalid or duplicate resource id"},
        {"resource label", {{"format_version", "5"}}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[resource]]\nfeature = 'f'\nid = 'r'\nlabel = ''\n", "resource label is empty"},
        {"resource format", {{"format_version", "5"}}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[resource]]\nfeature = 'f'\nid = 'r'\nlabel = 'R'\nformat = 'File'\n", "resource format must be file or directory"},
        {"constraint version", {{"format_version", "2"}, {"constraint", "[]"}}, TARGET, "constraints require format_version 3"},
        {"constraint feature", {{"format_version", "3"}}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[constraint]]\nfeature = 'h'\nkind = 'x'\n", "constraint references unknown feature"},
        {"constraint kind", {{"format_version", "3"}}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[constraint]]\nfeature = 'f'\nkind = 'x'\n", "unknown constraint kind"},
        {"direction", {{"format_version", "3"}}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[constraint]]\nfeature = 'f'\nkind = 'ordered_integer'\ndirection = 'up'\noptions = []\n", "ordered_integer direction must be nondecreasing or nonincreasing"},
        {"two options", {{"format_version", "3"}}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[option]]\nfeature = 'f'\nid = 'a'\nlabel = 'A'\ntype = 'integer'\nmin = 0\nmax = 9\ndefault = 5\n"+"[[constraint]]\nfeature = 'f'\nkind = 'ordered_integer'\ndirection = 'nonincreasing'\noptions = ['a']\n", "ordered_integer requires at least two options"},
        {"integer options", {{"format_version", "3"}}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[option]]\nfeature = 'f'\nid = 'a'\nlabel = 'A'\ntype = 'integer'\nmin = 0\nmax = 9\ndefault = 5\n"+"[[option]]\nfeature = 'f'\nid = 'on'\nlabel = 'On'\ntype = 'boolean'\n"+"[[constraint]]\nfeature = 'f'\nkind = 'ordered_integer'\ndirection = 'nonincreasing'\noptions = ['a', 'on']\n", "ordered_integer must reference same-feature integer options"},
        {"duplicate in list", {{"format_version", "3"}}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[option]]\nfeature = 'f'\nid = 'a'\nlabel = 'A'\ntype = 'integer'\nmin = 0\nmax = 9\ndefault = 5\n"+"[[constraint]]\nfeature = 'f'\nkind = 'ordered_integer'\ndirection = 'nonincreasing'\noptions = ['a', 'a']\n", "ordered_integer contains a duplicate option"},
        {"defaults", {{"format_version", "3"}}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[option]]\nfeature = 'f'\nid = 'a'\nlabel = 'A'\ntype = 'integer'\nmin = 0\nmax = 9\ndefault = 5\n"+"[[option]]\nfeature = 'f'\nid = 'b'\nlabel = 'B'\ntype = 'integer'\nmin = 0\nmax = 9\ndefault = 3\n"+"[[constraint]]\nfeature = 'f'\nkind = 'ordered_integer'\ndirection = 'nondecreasing'\noptions = ['a', 'b']\n", "constraint defaults are invalid: A must be less than or equal to B"},
        {"requires version", {{"format_version", "3"}}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[constraint]]\nfeature = 'f'\nkind = 'requires_feature'\nrequires_feature = 'h'\n", "requires_feature constraints require format_version 4"},
        {"requires feature", {{"format_version", "4"}}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[constraint]]\nfeature = 'f'\nkind = 'requires_feature'\nrequires_feature = 'h'\n", "requires_feature references unknown feature"},
        {"requires both", {{"format_version", "4"}}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[constraint]]\nfeature = 'f'\nkind = 'requires_feature'\nrequires_feature = 'g'\nrequires_option = 'x'\n", "requires_feature option constraint requires both requires_option and requires_value"},
        {"requires option", {{"format_version", "4"}}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[constraint]]\nfeature = 'f'\nkind = 'requires_feature'\nrequires_feature = 'g'\nrequires_option = 'x'\nrequires_value = 'y'\n", "requires_feature references unknown option"},
        {"requires value", {{"format_version", "4"}}, std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n[[feature]]\nid = 'g'\nname = 'G'\n"+"[[option]]\nfeature = 'f'\nid = 'on'\nlabel = 'On'\ntype = 'boolean'\n"+"[[constraint]]\nfeature = 'f'\nkind = 'requires_feature'\nrequires_feature = 'f'\nrequires_option = 'on'\nrequires_value = 'y'\n", "requires_feature references invalid option value"},
        {"patch target", {}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'exe'\nexpected = '00'\nreplace = '01'\n", "patch target must be main_exe, disc_raw, or disc_user"},
        {"patch address negative", {}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = -1\nexpected = '00'\nreplace = '01'\n", "patch address is negative"},
        {"patch offset negative", {}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'disc'\noffset = -1\nexpected = '00'\nreplace = '01'\n", "patch offset is negative"},
        {"patch hex odd", {}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = 'abc'\nreplace = '01'\n", "patch expected must be non-empty hex"},
        {"patch hex 0x", {}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '0x12'\nreplace = '01'\n", "patch expected must be non-empty hex"},
        {"patch hex empty", {}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '__'\nreplace = ''\n", "patch expected must be non-empty hex"},
        {"patch no mode", {}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\n", "patch requires exactly one of replace, replace_from, or fields"},
        {"patch two modes", {}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nreplace = '01'\nfields = []\n", "patch requires exactly one of replace, replace_from, or fields"},
        {"patch replace length", {}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '0000'\nreplace = '01'\n", "patch expected/replace must be equal-length non-empty hex"},
        {"replace_from version", {}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nreplace_from = {option = 'n', encoding = 'u8'}\n", "replace_from requires format_version 2"},
        {"replace_from key", {{"format_version", "2"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nreplace_from = {option = 'n', encoding = 'u8', scale = 2}\n", "replace_from has unknown field: scale"},
        {"replace_from offset", {{"format_version", "2"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nreplace_from = {option = 'n', encoding = 'u8', offset = -1}\n", "replace_from offset must not be negative"},
        {"replace_from encoding", {{"format_version", "2"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nreplace_from = {option = 'n', encoding = 'U8'}\n", "replace_from encoding is unsupported"},
        {"omit version", {{"format_version", "2"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nreplace_from = {option = 'n', encoding = 'u8', omit_when_default = true}\n", "typed MIPS encodings and omit_when_default require format_version 3"},
        {"replace_from option", {{"format_version", "2"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nreplace_from = {option = 'm', encoding = 'u8'}\n", "replace_from must reference a same-feature integer option"},
        {"replace_from range", {{"format_version", "2"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00000000'\nreplace_from = {option = 'n', encoding = 'u16le', offset = 3}\n", "replace_from value exceeds expected byte range"},
        {"replace_from fit", {{"format_version", "2"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nreplace_from = {option = 'n', encoding = 'u8', addend = 1}\n", "replace_from option range/addend does not fit encoding"},
        {"mips shape", {{"format_version", "3"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '1F80053C3412A53400000000'\nreplace_from = {option = 'n', encoding = 'mips_lui_ori_u32'}\n", "typed MIPS LUI/ORI encoding requires one aligned complete main_exe instruction pair at offset zero without an addend"},
        {"mips pair", {{"format_version", "3"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '1F80053C3412A634'\nreplace_from = {option = 'n', encoding = 'mips_lui_ori_u32'}\n", "typed MIPS encoding guard is not a linked LUI/ORI register pair"},
        {"fields version", {{"format_version", "3"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nfields = [{replace = '01'}]\n", "sparse patch fields require format_version 4"},
        {"fields empty", {{"format_version", "4"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nfields = []\n", "sparse patch fields must not be empty"},
        {"field key", {{"format_version", "4"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nfields = [{replace = '01', size = 1}]\n", "sparse patch field has unknown field: size"},
        {"field offset", {{"format_version", "4"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nfields = [{replace = '01', offset = -1}]\n", "sparse patch field offset must not be negative"},
        {"field both", {{"format_version", "4"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nfields = [{replace = '01', addend = 1}]\n", "sparse patch field requires exactly one of literal replace or option encoding"},
        {"field literal hex", {{"format_version", "4"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nfields = [{replace = ''}]\n", "sparse patch literal field must be non-empty hex"},
        {"field literal outside", {{"format_version", "4"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nfields = [{replace = '01', offset = 1}]\n", "sparse patch field exceeds expected guard"},
        {"field dynamic keys", {{"format_version", "4"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nfields = [{option = 'n'}]\n", "sparse dynamic field requires option and encoding"},
        {"field dynamic encoding", {{"format_version", "4"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nfields = [{option = 'n', encoding = 'u7'}]\n", "sparse dynamic field encoding is unsupported"},
        {"field dynamic option", {{"format_version", "4"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nfields = [{option = 'm', encoding = 'u8'}]\n", "sparse dynamic field must reference a same-feature integer option"},
        {"field dynamic fit", {{"format_version", "4"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nfields = [{option = 'n', encoding = 'u8', addend = 1}]\n", "sparse dynamic field option range/addend does not fit encoding"},
        {"field mips", {{"format_version", "4"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '001F80053C3412A534'\nfields = [{option = 'n', encoding = 'mips_lui_ori_u32', offset = 1}]\n", "sparse typed MIPS field requires an aligned linked main_exe LUI/ORI guard without an addend"},
        {"field dynamic outside", {{"format_version", "4"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nfields = [{option = 'n', encoding = 'u16le'}]\n", "sparse patch field exceeds expected guard"},
        {"fields overlap", {{"format_version", "4"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '1F80053C3412A534'\nfields = [{option = 'n', encoding = 'mips_lui_ori_u32'}, {replace = '0000', offset = 2}, {replace = '0000', offset = 4}]\n", "sparse patch fields overlap"},
        {"main_exe end", {}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 0xFFFFFFFC\nexpected = '0000000000'\nreplace = '0000000000'\n", "main_exe patch exceeds 32-bit guest address space"},
        {"disc sector", {}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'disc_raw'\noffset = 2350\nexpected = '000000'\nreplace = '000000'\n", "disc patch may not cross a sector boundary"},
        {"disc user sector", {}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'disc_user'\noffset = 2046\nexpected = '000000'\nreplace = '000000'\n", "disc patch may not cross a sector boundary"},
        {"disc lba", {}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'disc_user'\noffset = 0x10000000000000\nexpected = '00'\nreplace = '00'\n", "disc patch LBA exceeds runtime index range"},
        {"condition both", {}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nreplace = '01'\nwhen_option = 'n'\n", "patch condition requires both when_option and when_value"},
        {"condition conflict", {}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nreplace = '01'\nwhen_option = 'n'\nwhen_value = '2'\nwhen = {n = '3'}\n", "patch has conflicting conditions for n"},
        {"condition unknown", {}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nreplace = '01'\nwhen = {b = 'x', a = 'y'}\n", "patch references unknown option"},
        {"condition value", {}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nreplace = '01'\nwhen = {n = '02'}\n", "patch condition has invalid option value"},
        {"when_integer version", {{"format_version", "3"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nreplace = '01'\nwhen_integer = {option = 'n', op = 'eq', value = 1}\n", "when_integer requires format_version 4"},
        {"when_integer key", {{"format_version", "4"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nreplace = '01'\nwhen_integer = {option = 'n', op = 'eq', value = 1, x = 1}\n", "when_integer has unknown field: x"},
        {"when_integer op", {{"format_version", "4"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nreplace = '01'\nwhen_integer = {option = 'n', op = '==', value = 1}\n", "when_integer op must be eq, ne, lt, le, gt, or ge"},
        {"when_integer option", {{"format_version", "4"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nreplace = '01'\nwhen_integer = {option = 'm', op = 'eq', value = 1}\n", "when_integer must reference a same-feature integer option"},
        {"when_integer bounds", {{"format_version", "4"}}, std::string(TARGET) + "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 255\ndefault = 0\n[[patch]]\ntarget = 'main_exe'\naddress = 4096\nexpected = '00'\nreplace = '01'\nwhen_integer = {option = 'n', op = 'lt', value = 256}\n", "when_integer value is outside option bounds"},
        {"author wrong type", {{"author", "3"}}, TARGET, nullptr},
        {"missing name", {{"name", ""}}, TARGET, nullptr},
        {"format_version as text", {{"format_version", "'1'"}}, TARGET, nullptr},
        {"link without url", {}, std::string(TARGET) + "[[author_link]]\nname = 'a'\n", nullptr},
    };
    for (const Case& c : cases) {
        // A fresh copy per case. Without it the changes of one case would carry over, for example
        // format_version 0 into cases that expect a later check to fail.
        auto keys = base_keys();
        for (const auto& [key, value] : c.changes) keys[key] = value;
        fs::path path = write(keys, c.tables);
        ModPackage p;
        std::string error;
        // A wrongly accepted manifest ends the whole test here, so the cases after it don't run.
        ASSERT_FALSE(ModPackageManager::read_manifest(path, p, &error)) << c.what;
        const std::string prefix = path.string() + ": ";
        // With a start position of 0, rfind can match at index 0 alone, which makes this a
        // starts-with test. It must hold before the substr below, which would throw if the error
        // were shorter than the prefix.
        ASSERT_EQ(error.rfind(prefix, 0), 0u) << c.what << ": " << error;
        // For a library message the wording isn't pinned, so the test asks just that some text
        // follows the prefix.
        if (c.message)
            EXPECT_EQ(error.substr(prefix.size()), c.message) << c.what;
        else
            EXPECT_GT(error.size(), prefix.size()) << c.what;
    }
}

// Failures that come before the manifest checks still start with the path, so a caller can show
// which file was meant. The rest of the text isn't compared, because the wording of a read or
// syntax failure isn't fixed here.
TEST_F(ManifestReader, MissingFileAndSyntaxErrorsNameThePath) {
    ModPackage p;
    std::string error;
    EXPECT_FALSE(ModPackageManager::read_manifest(dir_ / "absent.toml", p, &error));
    EXPECT_EQ(error.rfind((dir_ / "absent.toml").string() + ": ", 0), 0u);
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the next line reads it. A key with no value isn't valid TOML.
    std::ofstream(dir_ / "bad.toml") << "id = \n";
    // Passing null for the error is allowed: the read still fails and the message is dropped.
    EXPECT_FALSE(ModPackageManager::read_manifest(dir_ / "bad.toml", p, nullptr));
}

// One accepted manifest of a package without [[feature]] tables, so the implicit legacy feature is
// the one its options and constraints refer to. The constraints name legacy outright, while the
// options leave the key out or have it ignored.
TEST_F(ManifestReader, OptionsResourcesAndConstraintsStored) {
    auto keys = base_keys();
    // Resources need format 5, the highest version accepted here. It also covers the two
    // constraint kinds, which need 3 and 4.
    keys["format_version"] = "5";
    // The option lo allows -10, -5, 0, 5 and 10, counted from min in steps of 5, so its negative
    // default -5 is on the grid. That default is also not above the 0 of hi, which the
    // nondecreasing constraint requires. The resource reuses the id lo, so option and resource ids
    // are checked for duplicates separately. The requires_feature constraint points back at its
    // own feature and is accepted.
    fs::path path = write(keys, std::string(TARGET) +
        "[[option]]\nfeature = 'ignored'\nid = 'lo'\nlabel = 'Lo'\ntype = 'integer'\nmin = -10\nmax = 10\nstep = 5\ndefault = -5\n"
        "[[option]]\nid = 'hi'\nlabel = 'Hi'\ntype = 'integer'\nmin = 0\nmax = 9\ndefault = 0\n"
        "[[option]]\nid = 'on'\nlabel = 'On'\ntype = 'boolean'\ndefault = 1\n"
        "[[option]]\nid = 'pick'\nlabel = 'Pick'\ntype = 'choice'\ndefault = 'b'\ndisabled_by = 'on'\n"
        "choice = [{value = 'a', label = 'A'}, {value = 'b', label = 'B'}]\n"
        "[[resource]]\nid = 'lo'\nlabel = 'Folder'\nformat = 'folder'\nrequired = 'yes'\n"
        "[[constraint]]\nfeature = 'legacy'\nkind = 'ordered_integer'\ndirection = 'nondecreasing'\noptions = ['lo', 'hi']\n"
        "[[constraint]]\nfeature = 'legacy'\nkind = 'requires_feature'\nrequires_feature = 'legacy'\n");
    ModPackage p;
    std::string error;
    ASSERT_TRUE(ModPackageManager::read_manifest(path, p, &error)) << error;
    ASSERT_EQ(p.options.size(), 4u);
    EXPECT_EQ(p.options[0].feature, "legacy");  // a legacy package ignores the key
    // Defaults are kept as text whatever the option type, so the integer -5 comes back as a
    // string.
    EXPECT_EQ(p.options[0].default_value, "-5");
    EXPECT_EQ(p.options[0].step, 5);
    EXPECT_EQ(p.options[2].default_value, "false");  // lenient: a wrong type reads as the default
    EXPECT_EQ(p.options[3].choices.size(), 2u);
    EXPECT_EQ(p.options[3].disabled_by, "on");
    ASSERT_EQ(p.resources.size(), 1u);
    EXPECT_EQ(p.resources[0].format, "folder");
    // The file gives required as the string 'yes'. As with the other mistyped flags, that reads as
    // false instead of failing the package.
    EXPECT_FALSE(p.resources[0].required);
    ASSERT_EQ(p.constraints.size(), 2u);
    EXPECT_EQ(p.constraints[1].kind, ModConstraintKind::requires_feature);
}

// A boolean option's default: a TOML boolean as its value, a string by its own rules, absent
// or of another type "false".
TEST_F(ManifestReader, BooleanDefaultForms) {
    // The line is raw TOML for the option table, and value is the text that should be stored. An
    // empty line leaves the key out. Leniency ends with other strings: default = 'yes' is
    // rejected, as the boolean default case in the check table shows.
    const struct {
        const char* line;
        const char* value;
    } cases[] = {
        {"default = true\n", "true"},   {"default = false\n", "false"}, {"default = 'true'\n", "true"},
        {"default = 'false'\n", "false"}, {"", "false"},                  {"default = 1\n", "false"},
    };
    for (const auto& c : cases) {
        // The default line goes last, so it lands inside the [[option]] table that was opened just
        // before it.
        const fs::path path =
            write(base_keys(), std::string(TARGET) + "[[option]]\nid = 'on'\nlabel = 'On'\ntype = 'boolean'\n" + c.line);
        ModPackage p;
        std::string error;
        ASSERT_TRUE(ModPackageManager::read_manifest(path, p, &error)) << c.line << error;
        ASSERT_EQ(p.options.size(), 1u);
        EXPECT_EQ(p.options[0].default_value, c.value) << c.line;
    }
}

// Stores three patches that each touch a limit or a lenient form, then checks what the reader made
// of them. The package has no [[feature]], so the feature key of the first patch is ignored in
// favour of legacy.
TEST_F(ManifestReader, PatchesStored) {
    auto keys = base_keys();
    keys["format_version"] = "4";
    // The first patch covers disc bytes 2350 and 2351, ending exactly at the 2352-byte sector
    // boundary. The second ends exactly at 2^32, as 0xFFFFFFFC + 4. Both are allowed, where one
    // byte more is rejected in the check table. In the third, the LUI/ORI encoding fills the two
    // immediate halves, bytes 0-1 and 4-5, so the literal at offset 2 doesn't overlap it. Its
    // condition on n is given twice with the same value, and lt 3 is accepted although steps of 2
    // never select 3.
    fs::path path = write(keys, std::string(TARGET) +
        "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 10\nstep = 2\ndefault = 0\n"
        "[[patch]]\nfeature = 'ignored'\ntarget = 'disc'\noffset = 2350\nexpected = 'de ad'\nreplace = '0000'\n"
        "[[patch]]\ntarget = 'main_exe'\naddress = 0xFFFFFFFC\nexpected = 'de ad_BE ef'\nreplace = '00000000'\norder = '5'\n"
        "[[patch]]\ntarget = 'main_exe'\naddress = 0x80010000\nexpected = '1F80053C3412A534'\n"
        "fields = [{option = 'n', encoding = 'mips_lui_ori_u32'}, {replace = 'ffff', offset = 2}]\n"
        "when_option = 'n'\nwhen_value = '2'\nwhen = {n = '2'}\nwhen_integer = {option = 'n', op = 'lt', value = 3}\n");
    ModPackage p;
    std::string error;
    ASSERT_TRUE(ModPackageManager::read_manifest(path, p, &error)) << error;
    ASSERT_EQ(p.patches.size(), 3u);
    EXPECT_EQ(p.patches[0].feature, "legacy");
    // The word disc is accepted for a patch and means raw sectors; overlays reject that same word.
    EXPECT_EQ(p.patches[0].target, ModPatchTarget::disc_raw);
    // Spaces, an underscore and mixed case are all accepted in hex text, and just the digits are
    // converted.
    EXPECT_EQ(p.patches[1].expected, (std::vector<unsigned char>{0xDE, 0xAD, 0xBE, 0xEF}));
    EXPECT_EQ(p.patches[1].order, 1);  // a mistyped order takes the default
    // Without an order key the patch takes its position in the file as the default, here index 2.
    EXPECT_EQ(p.patches[2].order, 2);
    EXPECT_EQ(p.patches[2].fields.size(), 2u);
    EXPECT_EQ(p.patches[2].when_option, "n");
    // The when_option and when_value pair and the when table are merged into one set of conditions
    // keyed by option, so the repeated n = 2 counts once. Two different values for n would be an
    // error.
    EXPECT_EQ(p.patches[2].conditions.size(), 1u);
    EXPECT_TRUE(p.patches[2].has_when_integer);
    EXPECT_EQ(p.patches[2].when_integer_op, ModIntegerPredicateOp::lt);
}

// An overlay names a payload file whose hash is checked against its bytes, so this test writes
// real assets and can't rely on manifest text alone. It also pins which tables a package style may
// use: overlays and plugins need explicit features, while derived_disc is refused to packages that
// have them.
TEST_F(ManifestReader, OverlaysPluginsAndDerivedDiscs) {
    std::ofstream(dir_ / "payload.bin", std::ios::binary) << "PAYLOAD";
    std::ofstream(dir_ / "delta.vcdiff", std::ios::binary) << "D";
    // A directory where a patch file is expected: the path exists, but the reader must still
    // report the asset as missing.
    fs::create_directories(dir_ / "folder");
    // A well-formed hash that is not the payload's.
    const std::string altered = "'d9e7ab21c8e4b6c6e3f1d6c25f4bdf0c2bf6d44e1d1a0b5bb2ad1e0c0c0f0e0f'";
    // The expected hash is computed instead of written out, so it follows from the 7 payload
    // bytes. The length leaves out the terminating zero of the literal, which isn't written to the
    // file either.
    unsigned char digest[32];
    psx_sha256_compute("PAYLOAD", 7, digest);
    std::string payload_sha = "'";
    // Two lowercase digits per byte, with a leading zero where needed, give the 64 characters the
    // hash check expects. The quotes added around them are part of the string because overlay()
    // pastes it into the TOML as it is.
    for (unsigned char b : digest) payload_sha += fmt::format("{:02x}", b);
    payload_sha += "'";
    // Has the form of a hash, 64 lowercase hex digits, without being computed from a file. The
    // form is enough for disc_sha256 and for the derived_disc hashes, since the accepted cases
    // pass with it.
    const std::string disc = std::string(64, 'a');
    // Meets two conditions for overlays in advance: an explicit feature, and a disc hash on the
    // target. The cases that test one of these conditions start from TARGET instead.
    const std::string feature_target = "[[target]]\ngame_id = 'G'\ndisc_sha256 = '" + disc + "'\n"
                                       "[[feature]]\nid = 'f'\nname = 'F'\n";
    // Builds an overlay table around a quoted hash. The extra text comes last and starts on its
    // own line, so further keys such as when_feature join the overlay table, and text that opens a
    // new table can follow as well.
    auto overlay = [&](const std::string& extra, const std::string& sha) {
        return "[[overlay]]\nfeature = 'f'\ntarget = 'disc_user'\noffset = 99999999\nfile = 'payload.bin'\nsha256 = " +
               sha + "\n" + extra;
    };
    // Unlike in the table of rejected manifests above, a null message here means the manifest must
    // be accepted. The version is a field of its own because the loop writes it into the keys for
    // each case.
    struct Case { const char* what; std::string version; std::string tables; const char* message; };
    // Several cases carry a second problem, which pins the order of checks. The legacy overlay
    // also lacks a disc hash, but ownership is reported. The unsafe file also has an empty hash,
    // so the path is judged first. A bad derived hash is reported ahead of size 0, and a feature
    // package is refused its derived_disc even though that table is empty. The accepted case uses
    // the id unknown-plugin, so the reader judges the form of a plugin id.
    const Case cases[] = {
        {"accepted", "5", feature_target + overlay("", payload_sha) + "[[plugin]]\nfeature = 'f'\nid = 'unknown-plugin'\n", nullptr},
        {"legacy overlay", "5", std::string(TARGET) + overlay("", payload_sha), "disc overlays require explicit [[feature]] ownership"},
        {"disc target", "5", feature_target + "[[overlay]]\nfeature = 'f'\ntarget = 'disc'\n", "overlay target must be disc_raw or disc_user"},
        {"unsafe file", "5", feature_target + "[[overlay]]\nfeature = 'f'\ntarget = 'disc_raw'\noffset = 0\nfile = '../x'\nsha256 = ''\n", "overlay file path is unsafe"},
        {"upper hash", "5", feature_target + overlay("", "'" + std::string(64, 'A') + "'"), "overlay hashes must be lowercase SHA-256"},
        {"altered payload", "5", feature_target + overlay("", altered), "overlay payload checksum failed"},
        {"inexact target", "5", std::string(TARGET) + "[[feature]]\nid = 'f'\nname = 'F'\n" + overlay("", payload_sha),
         "feature disc overlays require an exact disc_sha256 on every [[target]]"},
        {"when_feature version", "3", feature_target + overlay("when_feature = {package = 'p', feature = 'f', enabled = true}\n", payload_sha),
         "overlay when_feature requires format_version 4"},
        {"when_feature id", "4", feature_target + overlay("when_feature = {package = 'P', feature = 'f', enabled = true}\n", payload_sha),
         "overlay when_feature references an invalid id"},
        {"legacy plugin", "5", std::string(TARGET) + "[[plugin]]\nfeature = 'legacy'\nid = 'x'\n", "plugins require explicit [[feature]] ownership"},
        {"plugin version", "4", feature_target + "[[plugin]]\nfeature = 'f'\nid = 'x'\n", "plugins require format_version 5"},
        {"plugin id", "5", feature_target + "[[plugin]]\nfeature = 'f'\nid = 'X'\n", "invalid plugin id"},
        {"derived in feature package", "5", feature_target + "[[derived_disc]]\n", "derived_disc is a legacy conversion artifact and may not be used by feature-style packages"},
        {"derived kind", "1", std::string(TARGET) + "[[derived_disc]]\nkind = 'VCDIFF'\npatch = 'delta.vcdiff'\npatch_sha256 = '" + disc + "'\noutput_size = 1\noutput_sha256 = '" + disc + "'\n", "derived_disc kind must be vcdiff"},
        {"derived hash before size", "1", std::string(TARGET) + "[[derived_disc]]\npatch = 'delta.vcdiff'\npatch_sha256 = 'x'\noutput_size = 0\noutput_sha256 = '" + disc + "'\n", "derived_disc hashes must be lowercase SHA-256"},
        {"derived size", "1", std::string(TARGET) + "[[derived_disc]]\npatch = 'delta.vcdiff'\npatch_sha256 = '" + disc + "'\noutput_size = 0\noutput_sha256 = '" + disc + "'\n", "derived_disc output_size must be positive"},
        {"derived folder", "1", std::string(TARGET) + "[[derived_disc]]\npatch = 'folder'\npatch_sha256 = '" + disc + "'\noutput_size = 1\noutput_sha256 = '" + disc + "'\n", "derived_disc patch asset is missing: folder"},
        {"derived accepted", "1", std::string(TARGET) + "[[derived_disc]]\npatch = 'delta.vcdiff'\npatch_sha256 = '" + disc + "'\noutput_size = 1\noutput_sha256 = '" + disc + "'\n", nullptr},
    };
    for (const Case& c : cases) {
        auto keys = base_keys();
        keys["format_version"] = c.version;
        fs::path path = write(keys, c.tables);
        ModPackage p;
        std::string error;
        const bool ok = ModPackageManager::read_manifest(path, p, &error);
        if (!c.message) {
            EXPECT_TRUE(ok) << c.what << ": " << error;
            continue;
        }
        ASSERT_FALSE(ok) << c.what;
        // Compares the whole text, so the path prefix and the message are checked in one step.
        // This works because no case here expects library wording.
        EXPECT_EQ(error, path.string() + ": " + c.message) << c.what;
    }
}

// Checks what is stored for an accepted overlay, then empties its payload and reads the same
// manifest again. The manifest text doesn't change between the reads, so the second result comes
// from the payload file on disk.
TEST_F(ManifestReader, OverlayPayloadRecorded) {
    std::ofstream(dir_ / "payload.bin", std::ios::binary) << "PAYLOAD";
    unsigned char digest[32];
    psx_sha256_compute("PAYLOAD", 7, digest);
    std::string sha;
    for (unsigned char b : digest) sha += fmt::format("{:02x}", b);
    auto keys = base_keys();
    keys["format_version"] = "4";
    // The payload hash also serves as disc_sha256. The two aren't related; the target just needs
    // some well-formed hash before a feature overlay is allowed. Unlike payload_sha in the
    // previous test, sha holds no quotes, so they are written here.
    fs::path path = write(keys, "[[target]]\ngame_id = 'G'\ndisc_sha256 = '" + sha + "'\n[[feature]]\nid = 'f'\nname = 'F'\n"
                                "[[overlay]]\nfeature = 'f'\ntarget = 'disc_raw'\noffset = 7\nfile = 'payload.bin'\nsha256 = '" + sha + "'\n"
                                "when_feature = {package = 'p', feature = 'f', enabled = false}\n");
    ModPackage p;
    std::string error;
    ASSERT_TRUE(ModPackageManager::read_manifest(path, p, &error)) << error;
    ASSERT_EQ(p.overlays.size(), 1u);
    // The size isn't in the manifest; it comes from the file, 7 bytes for PAYLOAD.
    EXPECT_EQ(p.overlays[0].payload_size, 7u);
    EXPECT_EQ(p.overlays[0].file, dir_ / "payload.bin");
    EXPECT_TRUE(p.overlays[0].has_when_feature);
    // A condition with enabled = false has to be told apart from no condition at all, hence the
    // separate presence flag checked above.
    EXPECT_FALSE(p.overlays[0].when_feature_enabled);
    // Opening without append cuts the file to zero bytes, and the temporary closes at once. The
    // recorded hash no longer matches either, so the message below shows that the empty check
    // comes before the checksum.
    std::ofstream(dir_ / "payload.bin", std::ios::binary) << "";
    EXPECT_FALSE(ModPackageManager::read_manifest(path, p, &error));
    EXPECT_EQ(error, path.string() + ": overlay payload is empty");
}

// An equality condition must name a value the option can really take, while lt is satisfied with a
// value inside the option's bounds.
TEST_F(ManifestReader, WhenIntegerEqualityNeedsASelectableValue) {
    auto keys = base_keys();
    keys["format_version"] = "4";
    // The option n can be 0, 2, 4, 6, 8 or 10. The value 3 lies within the bounds but between two
    // steps, so eq 3 could never hold, whereas lt 3 still separates 0 and 2 from the rest. The
    // text ends inside the [[patch]] table, which is where the appended when_integer line belongs.
    const std::string head = std::string(TARGET) +
        "[[option]]\nid = 'n'\nlabel = 'N'\ntype = 'integer'\nmin = 0\nmax = 10\nstep = 2\ndefault = 0\n"
        "[[patch]]\ntarget = 'main_exe'\naddress = 0\nexpected = '00'\nreplace = '01'\n";
    ModPackage p;
    std::string error;
    fs::path path = write(keys, head + "when_integer = {option = 'n', op = 'eq', value = 3}\n");
    EXPECT_FALSE(ModPackageManager::read_manifest(path, p, &error));
    EXPECT_EQ(error, path.string() + ": when_integer equality value is not selectable");
    // Rewrites the same file with one word changed, so the operator alone explains the different
    // result.
    path = write(keys, head + "when_integer = {option = 'n', op = 'lt', value = 3}\n");
    EXPECT_TRUE(ModPackageManager::read_manifest(path, p, &error)) << error;
}
