/*
 * Builds temporary project and executable folders, sets environment variables, and checks where
 * the overlay capture store ends up, which game ids may become part of a path, and what pipeline
 * setup prints and creates. The environment belongs to the whole process, so each test that uses
 * it sets or clears the variables it depends on before the call. The temporary trees sit under one
 * folder named after the process id, which those tests delete when they finish.
 */
#include "overlays/overlays.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// One case's folders under the temporary directory. The executable sits three levels down, in
// a/b/bin, so that a settings file can also be placed in its grandparent, a.
struct Tree {
    fs::path base, root, exe;
    explicit Tree(const std::string& name)
    {
        base = fs::temp_directory_path() / ("corv_setup_" + std::to_string(getpid())) / name;
        root = base / "proj";
        exe = base / "a" / "b" / "bin";
        fs::create_directories(root);
        fs::create_directories(exe);
    }
    void file(const fs::path& p, const std::string& text) const
    {
        fs::create_directories(p.parent_path());
        // Binary mode keeps "\r\n" as written, and the temporary stream closes at the end of the
        // statement, so the text is on disk before the resolver reads it.
        std::ofstream(p, std::ios::binary) << text;
    }
};

struct EnvCase {
    const char* name;
    const char* captures;  // environment values, null: unset
    const char* root;
    std::vector<std::pair<std::string, std::string>> files;  // relative to base: contents
    const char* game;
    std::string expected;  // relative to base
};

TEST(PipelineSetup, CaptureStorePathMatrix)
{
    // Lies beside the case trees, hence the "../absroot" in the expected paths. The string must
    // outlive the table, which keeps pointers into it.
    const std::string absolute_root =
        (fs::temp_directory_path() / ("corv_setup_" + std::to_string(getpid())) / "absroot").string();
    // The rows fix the precedence: PSX_OVERLAY_CAPTURES from the environment, then
    // PSX_OVERLAY_CAPTURE_ROOT plus the game id, then the first settings file found, then the
    // executable's folder. A relative path from the environment starts at the project root, one
    // from a file at that file's folder: "caps/x.json" in a/.corvantis.env gives a/caps/x.json. In
    // first_file_wins the project file supplies only a root, yet a captures path in a later file
    // is not used. A lone quote character stays part of the value, while a matching pair is
    // removed.
    const EnvCase cases[] = {
        {"env_relative", "rel/x.json", "ignored", {{"proj/.corvantis.env", "PSX_OVERLAY_CAPTURES=no.json\n"}}, "G",
         "proj/rel/x.json"},
        {"env_root", nullptr, absolute_root.c_str(), {}, "G", "../absroot/G/overlay_captures.json"},
        {"env_root_no_id", nullptr, absolute_root.c_str(), {}, "", "../absroot/overlay_captures.json"},
        {"grandparent", nullptr, nullptr,
         {{"a/.corvantis.env", "PSX_OVERLAY_CAPTURES=\"caps/x.json\"\n"}, {"a/b/bin/.env", "PSX_OVERLAY_CAPTURES=e\n"}},
         "G", "a/caps/x.json"},
        {"blanks_quotes_export", nullptr, nullptr,
         {{"proj/.env", "export PSX_OVERLAY_CAPTURES=zz\n  PSX_OVERLAY_CAPTURES = 'q.json'  \n"}}, "G", "proj/q.json"},
        {"single_quote_char", nullptr, nullptr, {{"proj/.env", "PSX_OVERLAY_CAPTURES=\"\n"}}, "G", "proj/\""},
        {"first_file_wins", nullptr, nullptr,
         {{"proj/.corvantis.env", "PSX_OVERLAY_CAPTURE_ROOT=r\n"}, {"a/b/bin/.corvantis.env", "PSX_OVERLAY_CAPTURES=c\n"}},
         "G", "proj/r/G/overlay_captures.json"},
        {"crlf_and_comment", nullptr, nullptr,
         {{"a/b/bin/.corvantis.env", "# PSX_OVERLAY_CAPTURES=no\r\nPSX_OVERLAY_CAPTURES=c.json\r\n"}}, "G",
         "a/b/bin/c.json"},
        {"uncreatable", "blocker/x/y.json", nullptr, {{"proj/blocker", "a regular file"}}, "G",
         "a/b/bin/overlay_captures.json"},
        {"default", nullptr, nullptr, {}, "G", "a/b/bin/overlay_captures.json"},
    };
    for (const EnvCase& c : cases) {
        Tree t(c.name);
        for (const auto& [rel, text] : c.files) t.file(t.base / rel, text);
        // A null must unset the variable, since the previous case may have left a value in it.
        c.captures ? setenv("PSX_OVERLAY_CAPTURES", c.captures, 1) : unsetenv("PSX_OVERLAY_CAPTURES");
        c.root ? setenv("PSX_OVERLAY_CAPTURE_ROOT", c.root, 1) : unsetenv("PSX_OVERLAY_CAPTURE_ROOT");
        testing::internal::CaptureStderr();
        fs::path store = resolve_overlay_capture_path(t.root, t.exe, c.game);
        std::string err = testing::internal::GetCapturedStderr();
        // Normalising turns base/../absroot into the sibling folder, so the comparison is between
        // plain paths.
        EXPECT_EQ(store, (t.base / c.expected).lexically_normal()) << c.name;
        // The warning must appear for the blocked path and for no other row. There, a regular file
        // stands where a folder is needed, so the store falls back to the executable's folder.
        EXPECT_EQ(err.find("cannot create overlay capture store") != std::string::npos,
                  std::string(c.name) == "uncreatable")
            << c.name << ": " << err;
    }
    unsetenv("PSX_OVERLAY_CAPTURES");
    unsetenv("PSX_OVERLAY_CAPTURE_ROOT");
    fs::remove_all(fs::temp_directory_path() / ("corv_setup_" + std::to_string(getpid())));
}

TEST(PipelineSetup, GameIdsThatAreNotPlainNames)
{
    struct Case {
        const char* id;
        int safe;
    } cases[] = {{"", 1}, {"SLUS_123.45", 1}, {"a/b", 0}, {"..", 0}, {".", 0}, {"a\\b", 0}, {"..x", 1}};
    for (const Case& c : cases) EXPECT_EQ(overlay_game_id_path_safe(c.id), c.safe) << c.id;
}

TEST(PipelineSetup, GameIdWithFolderPartIsKeptOutOfPaths)
{
    Tree t("full");
    const fs::path root = t.base / "caps";
    setenv("PSX_OVERLAY_CAPTURE_ROOT", root.c_str(), 1);
    unsetenv("PSX_OVERLAY_CAPTURES");
    unsetenv("PSX_OVERLAY_AUTOCOMPILE_CMD");
    // Spelt with a zero. EnvironmentCommandAndSwitchOff shows that this value leaves autocompile
    // on, so the missing "enabled" message below is due to the absent command and toolchain, not
    // to this switch.
    setenv("PSX_OVERLAY_AUTOCOMPILE_OFF", "0ff", 1);
    setenv("PSX_OVERLAY_IMAGE_WARM", "n", 1);
    OverlaySetupInputs in;
    in.exe_dir = t.exe;
    in.project_root = t.root;
    // Joined to the capture root base/caps, this id would lead to base/escape, the folder that
    // must not exist at the end.
    in.game_id = "../escape";
    in.history = true;
    in.persist_dir = "hist";
    in.native_block = {0x80123450};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    overlay_pipeline_setup(in);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("game id '../escape' is not a plain file name"), std::string::npos) << err;
    // With the id rejected, the store sits directly in the capture root, as it would for an empty
    // id.
    const std::string store = (root / "overlay_captures.json").string();
    EXPECT_NE(out.find("corvantis: additive overlay capture store = " + store + " (+ .d history)\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("corvantis: durable overlay capture history enabled (" + root.string() +
                       "/overlay_captures.addendum.jsonl; immutable dir=" + (t.root / "hist").string() + ")"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("corvantis: overlay native blocklist seeded with 1 entry\n"), std::string::npos) << out;
    EXPECT_NE(out.find("tcc tier active but no bundled toolchain"), std::string::npos) << out;
    EXPECT_EQ(out.find("overlay autocompile enabled"), std::string::npos) << out;
    // The relative persist_dir is resolved against the project root, and setup creates it.
    EXPECT_TRUE(fs::is_directory(t.root / "hist"));
    EXPECT_TRUE(fs::is_directory(t.exe / "cache" / "datashards"));  // no game id folder
    EXPECT_FALSE(fs::exists(t.base / "escape"));
    // A null buffer of size 0 just asks for the number of entries, here the single address seeded
    // through native_block.
    EXPECT_EQ(overlay_loader_native_block_list(nullptr, 0), 1);

    unsetenv("PSX_OVERLAY_CAPTURE_ROOT");
    unsetenv("PSX_OVERLAY_AUTOCOMPILE_OFF");
    // Pending capture work has to finish before the folder it may write to is deleted.
    overlay_capture_wait_pending();
    fs::remove_all(fs::temp_directory_path() / ("corv_setup_" + std::to_string(getpid())));
}

TEST(PipelineSetup, EnvironmentCommandAndSwitchOff)
{
    struct Case {
        const char* off;  // null: unset
        bool enabled;
    } cases[] = {{nullptr, true}, {"0", true}, {"0ff", true}, {"", true}, {"false", false}, {"1", false}};
    for (const Case& c : cases) {
        Tree t(std::string("cmd_") + (c.off ? c.off : "unset"));
        unsetenv("PSX_OVERLAY_CAPTURE_ROOT");
        unsetenv("PSX_OVERLAY_CAPTURES");
        setenv("PSX_OVERLAY_IMAGE_WARM", "n", 1);
        setenv("PSX_OVERLAY_AUTOCOMPILE_CMD", "make overlays", 1);
        c.off ? setenv("PSX_OVERLAY_AUTOCOMPILE_OFF", c.off, 1) : unsetenv("PSX_OVERLAY_AUTOCOMPILE_OFF");
        OverlaySetupInputs in;
        in.exe_dir = t.exe;
        in.project_root = t.root;
        testing::internal::CaptureStdout();
        overlay_pipeline_setup(in);
        std::string out = testing::internal::GetCapturedStdout();
        // The override is announced even when autocompile is then switched off.
        EXPECT_NE(out.find("corvantis: overlay autocompile command overridden by environment\n"), std::string::npos);
        // Finding the message must agree with c.enabled. The paths have no game folder because
        // game_id keeps its default, and the captures path is the executable-folder default
        // because both capture variables are unset.
        EXPECT_EQ(out.find("corvantis: overlay autocompile enabled (tcc); cache=" + (t.exe / "cache").string() +
                           "; captures=" + (t.exe / "overlay_captures.json").string()) != std::string::npos,
                  c.enabled)
            << (c.off ? c.off : "unset") << ": " << out;
        EXPECT_EQ(out.find("disabled by environment") != std::string::npos, !c.enabled) << out;
    }
    unsetenv("PSX_OVERLAY_AUTOCOMPILE_CMD");
    unsetenv("PSX_OVERLAY_AUTOCOMPILE_OFF");
    fs::remove_all(fs::temp_directory_path() / ("corv_setup_" + std::to_string(getpid())));
}

}  // namespace
