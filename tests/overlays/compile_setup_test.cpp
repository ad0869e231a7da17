#include "core/core.h"
#include "overlays/compile.h"
#include "overlays/compile_job.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one scope (null unsets it).
struct ScopedEnv {
    std::string name;
    std::string old;
    bool had;
    ScopedEnv(const char* n, const char* value) : name(n)
    {
        const char* o = getenv(n);
        had = o != nullptr;
        if (had) old = o;
        if (value) setenv(n, value, 1);
        else unsetenv(n);
    }
    ~ScopedEnv()
    {
        if (had) setenv(name.c_str(), old.c_str(), 1);
        else unsetenv(name.c_str());
    }
};

struct TempDir {
    fs::path path;
    TempDir()
    {
        path = fs::temp_directory_path() /
               ("corv_compile_setup_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

void make_executable(const fs::path& p)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "#!/bin/false\n";
    chmod(p.c_str(), 0755);
}

TEST(CompileTier, Resolution)
{
    const struct {
        const char* want;
        const char* env;
        int flag;
        int tier;
    } cases[] = {
        {nullptr, nullptr, 1, 1},       {nullptr, nullptr, 0, 3},      {"", nullptr, 1, 1},
        {"gcc", nullptr, 0, 1},         {"tcc", nullptr, 1, 3},        {"auto-no-gcc", nullptr, 1, 3},
        {"GCC", nullptr, 0, 3},         {"clang", nullptr, 1, 1},      {"tcc", "auto", 1, 1},
        {"tcc", "auto", 0, 3},          {"gcc", "tcc", 1, 3},          {"tcc", "gcc", 0, 1},
        {"gcc", "auto-no-gcc", 1, 3},   {"tcc", "clang", 1, 3},        {"gcc", "", 0, 1},
    };
    for (const auto& c : cases) {
        ScopedEnv env("PSX_OVERLAY_BACKEND", c.env);
        EXPECT_EQ(overlay_backend_resolve(c.want, c.flag), c.tier)
            << (c.want ? c.want : "null") << " env " << (c.env ? c.env : "unset") << " flag " << c.flag;
        EXPECT_EQ(overlay_backend_active(), c.tier);
    }
    code_provider_init("gcc", 0);
    EXPECT_EQ(overlay_backend_active(), 1);
    EXPECT_STREQ(code_provider_active()->name, "gcc");
}

TEST(CompileTier, Names)
{
    const struct {
        int code;
        const char* name;
    } cases[] = {{0, "auto"}, {1, "gcc"}, {2, "auto"}, {3, "tcc"}, {4, "auto-no-gcc"}, {-1, "auto"}};
    for (const auto& c : cases) EXPECT_STREQ(overlay_backend_name(c.code), c.name) << c.code;
}

TEST(CompileTier, ToolchainProbeWalksPathOnce)
{
    TempDir t;
    const fs::path a = t.path / "a", b = t.path / "b", folder = t.path / "folder";
    make_executable(b / "clang");
    fs::create_directories(folder / "gcc");  // a folder of that name does not count
    fs::create_directories(a);
    // A folder path of exactly n characters, holding cc.
    auto exact = [&](size_t n) {
        std::string p = (t.path / "x").string();
        while (p.size() < n) p += (p.size() - t.path.string().size()) % 200 == 0 ? "/" : "y";
        p.resize(n);
        if (p.back() == '/') p.back() = 'z';
        make_executable(fs::path(p) / "cc");
        return p;
    };
    const std::string len479 = exact(479), len480 = exact(480);
    const struct {
        std::string path;
        int found;
    } cases[] = {
        {a.string() + "::" + b.string(), 1},
        {a.string() + ":" + b.string() + ":", 1},
        {a.string() + ":", 0},
        {folder.string(), 0},
        {"", 0},
        {len479, 1},
        {len480 + ":" + a.string(), 0},
        {len480 + ":" + b.string(), 1},
        {a.string() + ":" + len480, 0},
    };
    for (const auto& c : cases) {
        autocompile::reset_toolchain_probe_for_tests();
        ScopedEnv env("PATH", c.path.c_str());
        EXPECT_EQ(autocompile_toolchain_available(), c.found) << c.path;
    }
    autocompile::reset_toolchain_probe_for_tests();
    {
        ScopedEnv env("PATH", b.string().c_str());
        EXPECT_EQ(autocompile_toolchain_available(), 1);
    }
    ScopedEnv env("PATH", a.string().c_str());
    EXPECT_EQ(autocompile_toolchain_available(), 1);  // the first answer stays
    autocompile::reset_toolchain_probe_for_tests();
}

DefaultCompileInputs inputs(const std::string& exe_dir, const char* game)
{
    DefaultCompileInputs in;
    in.exe_dir = exe_dir;
    in.toolchain = overlay_toolchain_dir(exe_dir);
    in.interpreter = overlay_toolchain_interpreter(in.toolchain);
    in.captures = exe_dir + "/cache/overlay_captures.json";
    in.game_toml = game;
    return in;
}

TEST(DefaultCompileCommand, TextAndArguments)
{
    int saved = g_psx_cps_mode;
    g_psx_cps_mode = 1;
    const std::string e = "/opt/My Game";
    std::string gcc = build_default_compile_command(inputs(e, "/g/game.toml"), "gcc");
    EXPECT_EQ(gcc, "\"/opt/My Game/overlay_toolchain/python/python\" \"/opt/My Game/overlay_toolchain/"
                   "compile_overlays.py\" --captures \"/opt/My Game/cache/overlay_captures.json\" --game-toml "
                   "\"/g/game.toml\" --recompiler \"/opt/My Game/overlay_toolchain/corvantis-game\" "
                   "--runtime-include \"/opt/My Game/overlay_toolchain/include\" --out-dir \"/opt/My Game/cache\" "
                   "--cps --compiler gcc");
    std::vector<std::string> argv = compile_command_argv(gcc.c_str());
    ASSERT_EQ(argv.size(), 15u);
    EXPECT_EQ(argv[0], "/opt/My Game/overlay_toolchain/python/python");
    EXPECT_EQ(argv[3], "/opt/My Game/cache/overlay_captures.json");
    EXPECT_EQ(argv[14], "gcc");

    std::string tcc = build_default_compile_command(inputs(e, nullptr), "tcc");
    EXPECT_NE(tcc.find("--game-toml \"game.toml\""), std::string::npos) << tcc;
    EXPECT_TRUE(tcc.ends_with(" --compiler tcc --tcc \"/opt/My Game/overlay_toolchain/tcc/tcc\"")) << tcc;
    EXPECT_EQ(build_default_compile_command(inputs(e, nullptr), "TCC").find("--tcc"), std::string::npos);

    g_psx_cps_mode = 0;
    std::string plain = build_default_compile_command(inputs("/e", nullptr), "gcc");
    EXPECT_NE(plain.find("--out-dir \"/e/cache\" --compiler gcc"), std::string::npos) << plain;
    EXPECT_EQ(build_default_compile_command(inputs("/e\"x", nullptr), "gcc"), "");
    g_psx_cps_mode = saved;
}

TEST(DefaultCompileCommand, ChoiceByTier)
{
    TempDir t;
    DefaultCompileInputs in = inputs(t.path.string(), nullptr);
    testing::internal::CaptureStdout();
    EXPECT_EQ(overlay_choose_compile_command(1, "my gcc cmd", "my tcc cmd", in), "my gcc cmd");
    EXPECT_EQ(overlay_choose_compile_command(3, "my gcc cmd", "my tcc cmd", in), "my tcc cmd");
    EXPECT_EQ(overlay_choose_compile_command(1, "", nullptr, in), "");
    EXPECT_EQ(overlay_choose_compile_command(3, nullptr, "", in), "");
    fs::create_directories(in.interpreter);  // a folder there counts as present
    EXPECT_EQ(overlay_choose_compile_command(1, "", "x", in), build_default_compile_command(in, "gcc"));
    EXPECT_EQ(overlay_choose_compile_command(3, "x", "", in), build_default_compile_command(in, "tcc"));
    std::string out = testing::internal::GetCapturedStdout();
    const std::string tc = in.toolchain;
    EXPECT_EQ(out, "corvantis: tcc tier active but no bundled toolchain at " + tc +
                       " (overlay gaps -> interpreter)\ncorvantis: gcc tier using bundled toolchain (" + tc +
                       ") with gcc from PATH\ncorvantis: tcc tier using bundled toolchain (" + tc + ")\n");
}

TEST(DefaultCompileCommand, TokenRules)
{
    const struct {
        const char* cmd;
        std::vector<std::string> argv;
    } cases[] = {
        {"py -3 x.py", {"py", "-3", "x.py"}},
        {"  a   b  ", {"a", "b"}},
        {"\"a b\" c", {"a b", "c"}},
        {"a\tb c", {"a\tb", "c"}},
        {"\"unclosed arg", {"unclosed arg"}},
        {"\"\" x", {"", "x"}},
        {"a;rm -rf $HOME", {"a;rm", "-rf", "$HOME"}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(compile_command_argv(c.cmd), c.argv) << c.cmd;
    std::string token;
    std::string long_arg(300, 'q');
    compile_command_token(long_arg.c_str(), &token);
    EXPECT_EQ(token.size(), 259u);
    EXPECT_EQ(compile_command_argv(long_arg.c_str())[0].size(), 300u);
}

struct DiagnosticsTest : ::testing::Test {
    void SetUp() override { autocompile::reset_for_tests(); }
    void TearDown() override { autocompile::reset_for_tests(); }
};

TEST_F(DiagnosticsTest, InterpreterNotOnPath)
{
    ScopedEnv env("PATH", "/nonexistent");
    testing::internal::CaptureStdout();
    autocompile_configure("corv-no-such-python x.py", "");
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(autocompile_degraded_reason(), nullptr);
    EXPECT_NE(strstr(autocompile_degraded_reason(), "\"corv-no-such-python\" does not resolve on PATH"), nullptr);
    EXPECT_NE(out.find("'corv-no-such-python' does not resolve on PATH"), std::string::npos) << out;
}

TEST_F(DiagnosticsTest, InterpreterFoundAndCommandStartingWithASpace)
{
    TempDir t;
    make_executable(t.path / "bin dir" / "python9");
    std::string path = (t.path / "bin dir").string();
    ScopedEnv env("PATH", path.c_str());
    testing::internal::CaptureStdout();
    autocompile_configure(("\"" + path + "/python9\" x.py").c_str(), "");
    autocompile::reset_for_tests();
    autocompile_configure("python9 x.py", "");
    autocompile::reset_for_tests();
    autocompile_configure(" corv-missing x.py", "");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(autocompile_degraded_reason(), nullptr);
    EXPECT_NE(out.find("interpreter: " + path + "/python9\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("corv-missing"), std::string::npos) << out;
}

TEST_F(DiagnosticsTest, PathArguments)
{
    TempDir t;
    fs::create_directories(t.path / "include");
    const std::string dir = t.path.string();
    const struct {
        std::string cmd;
        std::string cwd;
        const char* first_missing;  // null: nothing reported
    } cases[] = {
        {" x --recompiler=\"" + dir + "/include\" --runtime-include   include", dir, nullptr},
        {" x --recompiler missing_rc --runtime-include include", dir, "--recompiler \"missing_rc\""},
        {" x --recompiler " + dir + "/rc --runtime-include nothere", dir, "--recompiler"},
        {" x --runtime-include include", "", "--runtime-include \"include\""},
        {" x --recompiler", dir, nullptr},
    };
    for (const auto& c : cases) {
        autocompile::reset_for_tests();
        testing::internal::CaptureStdout();
        autocompile_configure(c.cmd.c_str(), c.cwd.c_str());
        std::string out = testing::internal::GetCapturedStdout();
        const char* reason = autocompile_degraded_reason();
        if (!c.first_missing) {
            EXPECT_EQ(reason, nullptr) << c.cmd << ": " << reason;
            continue;
        }
        ASSERT_NE(reason, nullptr) << c.cmd;
        EXPECT_NE(strstr(reason, c.first_missing), nullptr) << reason;
    }
    // Both missing: two warnings, the first reason kept.
    autocompile::reset_for_tests();
    testing::internal::CaptureStdout();
    autocompile_configure(" x --recompiler rc --runtime-include inc", dir.c_str());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("--recompiler \"rc\" does not exist (resolved to \"" + dir + "/rc\")"), std::string::npos);
    EXPECT_NE(out.find("--runtime-include \"inc\" does not exist"), std::string::npos) << out;
    EXPECT_NE(strstr(autocompile_degraded_reason(), "--recompiler"), nullptr);
    EXPECT_EQ(strstr(autocompile_degraded_reason(), "--runtime-include"), nullptr);
}

TEST_F(DiagnosticsTest, BrokenReportOnceOnTheThirdFailure)
{
    autocompile_configure(" x", "");
    testing::internal::CaptureStdout();
    for (int i = 0; i < 2; ++i) autocompile::count_failure();
    std::string early = testing::internal::GetCapturedStdout();
    EXPECT_EQ(early, "");
    testing::internal::CaptureStdout();
    autocompile::count_failure();
    autocompile::s_job.consecutive_fails = 0;  // a clean run in between
    for (int i = 0; i < 4; ++i) autocompile::count_failure();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("has failed 3 consecutive runs (last exit -1)"), std::string::npos) << out;
    EXPECT_NE(out.find("Last compiler output:\n    (no output captured)\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("WARNING", out.find("WARNING") + 1), std::string::npos);
}

}  // namespace
