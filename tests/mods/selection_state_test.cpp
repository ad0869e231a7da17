#include "mods/mods.h"
#include "mod_fixtures.h"

#include <gtest/gtest.h>

using namespace mod_fixtures;

namespace {

class SelectionState : public TempDirTest {
protected:
    ModPackageManager store_{};
    void SetUp() override {
        TempDirTest::SetUp();
        store_.set_root(dir_);
    }
    bool load(const std::string& text, std::string* error) {
        spit(dir_ / "state.toml", text);
        return store_.load_state(error);
    }
};

const char* const EXPECTED_STATE =
    "format_version = 2\n"
    "\n[[package]]\nid = \"fs\"\n"
    "\n[[package]]\nid = \"gone\"\nversion = \"1.0.0\"\n"
    "\n[[package]]\nid = \"leg\"\nenabled = true\n[package.values]\n"
    "\"a.b\" = \"line\\nfeed\\r\"\nn = \"back\\\\slash \\\"q\\\"\"\n"
    "\n[[feature]]\npackage_id = \"fs\"\nid = \"f\"\nenabled = true\n[feature.values]\nmode = \"2\"\n"
    "\n[[feature]]\npackage_id = \"fs\"\nid = \"g\"\nenabled = false\n[feature.resources]\n"
    "art = \"/p/a \\\"q\\\".png\"\n";

}  // namespace

TEST_F(SelectionState, WritesByteExactAndReadsBack) {
    install(store_, package("leg"));
    install(store_, package("fs", "1.0.0", {feature("f", true), feature("g")}));
    store_.selections["fs"].features["f"].values["mode"] = "2";  // not explicit: default_enabled is written
    store_.selections["fs"].features["g"] = {false, true, {}, {{"art", "/p/a \"q\".png"}}};
    store_.selections["gone"] = {true, "1.0.0", {{"x", "1"}}, {}};
    store_.selections["leg"] = {true, "", {{"a.b", "line\nfeed\r"}, {"n", "back\\slash \"q\""}}, {}};
    std::string error;
    ASSERT_TRUE(store_.save_state(&error)) << error;
    EXPECT_EQ(slurp(dir_ / "state.toml"), EXPECTED_STATE);

    const ModSelectionMap saved = store_.selections;
    ASSERT_TRUE(store_.load_state(&error)) << error;
    EXPECT_EQ(store_.selections["leg"].values, saved.at("leg").values);
    EXPECT_TRUE(store_.selections["leg"].enabled);
    EXPECT_FALSE(store_.selections["gone"].enabled);  // not installed: enabled and values not stored
    EXPECT_TRUE(store_.selections["gone"].values.empty());
    EXPECT_EQ(store_.selections["gone"].version, "1.0.0");
    const ModFeatureSelection& f = store_.selections["fs"].features["f"];
    EXPECT_TRUE(f.enabled);
    EXPECT_TRUE(f.explicit_enabled);
    EXPECT_EQ(f.values.at("mode"), "2");
    EXPECT_EQ(store_.selections["fs"].features["g"].resources.at("art"), "/p/a \"q\".png");
}

TEST_F(SelectionState, EmptySelectionsAndMissingFile) {
    std::string error;
    ASSERT_TRUE(store_.load_state(&error));
    EXPECT_TRUE(store_.selections.empty());
    ASSERT_TRUE(store_.save_state(&error));
    EXPECT_EQ(slurp(dir_ / "state.toml"), "format_version = 2\n");
}

TEST_F(SelectionState, ControlCharactersAreEscapedAndReadBack) {
    const std::string value = std::string("a\x01") + "b\tc\x1f\x7f" + std::string(1, '\0') + "z";
    install(store_, package("p"));
    store_.selections["p"].values["v"] = value;
    std::string error;
    ASSERT_TRUE(store_.save_state(&error)) << error;
    EXPECT_NE(slurp(dir_ / "state.toml").find("\\u0001"), std::string::npos);
    ASSERT_TRUE(store_.load_state(&error)) << error;
    EXPECT_EQ(store_.selections["p"].values["v"], value);
}

TEST_F(SelectionState, InvalidUtf8IsRefusedAndOldFileKept) {
    spit(dir_ / "state.toml", "format_version = 2\n");
    store_.selections["p"].features["f"].values["v"] = "caf\xe9";
    std::string error;
    EXPECT_FALSE(store_.save_state(&error));
    EXPECT_NE(error.find("not valid UTF-8"), std::string::npos) << error;
    EXPECT_EQ(slurp(dir_ / "state.toml"), "format_version = 2\n");
}

TEST_F(SelectionState, WriteFailuresKeepOldState) {
    // A folder where the file should go cannot be replaced.
    fs::create_directories(dir_ / "state.toml" / "keep");
    std::string error;
    EXPECT_FALSE(store_.save_state(&error));
    EXPECT_EQ(error.rfind("cannot publish state: ", 0), 0u) << error;
    EXPECT_TRUE(fs::is_directory(dir_ / "state.toml" / "keep"));

    spit(dir_ / "file", "x");
    store_.root = dir_ / "file" / "mods";
    EXPECT_FALSE(store_.save_state(&error));
    EXPECT_EQ(error.rfind("cannot create mods directory: ", 0), 0u) << error;
}

TEST_F(SelectionState, ReadsBothVersionsAndScalars) {
    const std::string features = "[[feature]]\npackage_id = 'p'\nid = 'f'\nenabled = true\n";
    std::string error;
    ASSERT_TRUE(load("format_version = 1\n" + features, &error)) << error;
    EXPECT_TRUE(store_.selections.empty());
    ASSERT_TRUE(load("format_version = 2\n" + features, &error)) << error;
    EXPECT_TRUE(store_.selections.at("p").features.at("f").explicit_enabled);  // created with defaults
    EXPECT_FALSE(store_.selections.at("p").enabled);

    ASSERT_TRUE(load("format_version = 2\n"
                     "[[feature]]\npackage_id = 'p'\nid = 'f'\nenabled = false\n"
                     "[[package]]\nid = 'p'\nenabled = 'yes'\nversion = 3\nvalues = {n = -5, b = true, s = 'x'}\n"
                     "[[package]]\nid = 'q'\nenabled = true\nvalues = {z = '1'}\n"
                     "[[package]]\nid = 'q'\n",
                     &error))
        << error;
    const ModSelection& p = store_.selections.at("p");
    EXPECT_FALSE(p.enabled);
    EXPECT_EQ(p.version, "");
    EXPECT_EQ(p.values, (std::map<std::string, std::string>{{"b", "true"}, {"n", "-5"}, {"s", "x"}}));
    EXPECT_FALSE(p.features.at("f").enabled);  // packages are read before features
    EXPECT_FALSE(store_.selections.at("q").enabled);  // the later table wins whole
    EXPECT_TRUE(store_.selections.at("q").values.empty());
}

TEST_F(SelectionState, ReadErrors) {
    struct Case {
        const char* text;
        const char* message;  // null: only the path prefix is checked
    };
    const Case cases[] = {
        {"format_version = 3\n", "unsupported state format_version"},
        {"[[package]]\nid = 'p'\n", nullptr},
        {"format_version = 2\n[[package]]\nid = 'P'\n", "invalid state package id"},
        {"format_version = 2\n[[package]]\nid = 'p'\nvalues = {x = 1.5}\n", "state option values must be scalar"},
        {"format_version = 2\n[[feature]]\npackage_id = 'p'\nid = 'f'\n", nullptr},
        {"format_version = 2\n[[feature]]\npackage_id = 'p'\nid = 'f'\nenabled = 'true'\n", nullptr},
        {"format_version = 2\n[[feature]]\npackage_id = 'p'\nid = '.f'\nenabled = true\n", "invalid state feature identity"},
        {"format_version = 2\n[[feature]]\npackage_id = 'p'\nid = 'f'\nenabled = true\nvalues = {x = []}\n",
         "state feature option values must be scalar"},
        {"format_version = 2\n[[feature]]\npackage_id = 'p'\nid = 'f'\nenabled = true\nresources = {X = 'a'}\n",
         "invalid state feature resource id"},
        {"format_version = 2\n[[feature]]\npackage_id = 'p'\nid = 'f'\nenabled = true\nresources = {x = 1}\n",
         "state feature resource paths must be strings"},
    };
    const std::string prefix = (dir_ / "state.toml").string() + ": ";
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(load(c.text, &error)) << c.text;
        if (c.message)
            EXPECT_EQ(error, prefix + c.message);
        else
            EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
    }
}

TEST(QuoteToml, Escapes) {
    EXPECT_EQ(quote_toml(""), "\"\"");
    EXPECT_EQ(quote_toml("a\"b\\c\nd\re\tf"), "\"a\\\"b\\\\c\\nd\\re\tf\"");
    EXPECT_EQ(quote_toml("\x7f\x1b"), "\"\\u007F\\u001B\"");
}
