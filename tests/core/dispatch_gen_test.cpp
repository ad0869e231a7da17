// The dispatch-table generator, run as a child process on small marker sources.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct GenRun {
    int status;
    std::string err;
    std::string out;
};

std::string temp_path(const char* name)
{
    return testing::TempDir() + "corv_gen_" + std::to_string(getpid()) + "_" + name;
}

std::string slurp(const std::string& path)
{
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

GenRun generate(const std::string& source)
{
    std::string src = temp_path("routines.cpp"), out = temp_path("table.cpp"), err = temp_path("err.txt");
    std::ofstream(src) << source;
    std::remove(out.c_str());
    std::string tool = std::string(CORV_TEST_SOURCE_DIR) + "/tools/gen_dispatch.py";
    std::vector<std::string> args = {CORV_PYTHON3, tool, "--out", out, src};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    int status = -1;
    if (rc == 0)
        waitpid(pid, &status, 0);
    return {status, slurp(err), slurp(out)};
}

const char* const ROUTINES =
    "//@psx routine g::a 0x80010000:0x40\n"
    "    PSX_RESUME(0x80010010)\n"
    "//@psx routine g::b 0x80010100:0x10 0x80010030:0x8\n"
    "    PSX_RESUME(0x80010104)\n";

TEST(DispatchGenerator, EmitsSortedGameTablesWithRanges)
{
    GenRun r = generate(std::string(ROUTINES) +
                     "//@psx game 0x00010000 g::a\n"
                     "//@psx game-resume 0x80010010 g::a\n"
                     "//@psx game 0x80010030 g::b\n"
                     "//@psx game-resume 0x80010104 g::b\n"
                     "//@psx bios 0x00006000 g::a\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("{0x80010000u, 0x40u},\n    {0x80010100u, 0x10u},\n    {0x80010030u, 0x8u},\n    {0, 0},"),
              std::string::npos) << r.out;
    EXPECT_NE(r.out.find("{0x00010000u, 0x00000000u, 0, 1, g::a},\n"
                         "    {0x80010010u, 0x80010010u, 0, 1, g::a},\n"
                         "    {0x80010030u, 0x00000000u, 1, 2, g::b},\n"
                         "    {0x80010104u, 0x80010104u, 1, 2, g::b},\n"
                         "    {0, 0, 0, 0, nullptr},"),
              std::string::npos) << r.out;
    EXPECT_NE(r.out.find("{0x00006000u, 0, g::a},\n    {0, 0, nullptr},"), std::string::npos) << r.out;
}

TEST(DispatchGenerator, RefusesBadTables)
{
    struct Case {
        const char* markers;
        const char* message;
    };
    const Case cases[] = {
        {"//@psx bios 0x6000 g::a\n//@psx bios 0x80006000 g::a\n", "duplicate bios row 0x00006000"},
        {"//@psx game 0x80010000 g::a\n//@psx game 0x00010000 g::a\n", "duplicate game row"},
        {"//@psx bios 0x6100 g::a\n//@psx bios 0x6000 g::a\n", "out of order"},
        {"//@psx game 0x80010030 g::b\n//@psx game 0x80010000 g::a\n", "out of order"},
        {"//@psx game-resume 0x80010104 g::a\n", "outside the code ranges of g::a"},
        {"//@psx game-resume 0x80010020 g::a\n", "0x80010020 has no label in g::a"},
        {"//@psx cont g::a 0x80010000 0x80010020\n", "has no label"},
        {"//@psx bios 0x6000 g::missing\n", "no routine marker for g::missing"},
        {"//@psx routine g::c\n//@psx game 0x80020000 g::c\n", "has no code ranges"},
        {"//@psx routine g::d 0x80020000:0\n", "empty or wrapping code range"},
        {"//@psx bios 0x6000\n", "bad marker"},
        {"//@psx bios zz g::a\n", "not a number"},
        // A continuation's parent must be the routine's own row (ROUTINES has four lines).
        {"//@psx bios 0x80010000 g::a\n//@psx cont g::b 0x80010000 0x80010104\n",
         "routines.cpp:6: continuation parent 0x80010000 is not a bios row of g::b"},
        {"//@psx cont g::a 0x80010004 0x80010010\n", "routines.cpp:5: continuation parent 0x80010004 is not a bios row of g::a"},
        // Kernel continuations are labelled in their ROM-image form.
        {"//@psx routine k::r 0x00000540:0x40\n    PSX_RESUME(0x548)\n//@psx bios 0x540 k::r\n"
         "//@psx cont k::r 0x540 0x548\n",
         "resume point 0xBFC1E51C has no label in k::r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markers);
        GenRun r = generate(std::string(ROUTINES) + c.markers);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("routines.cpp:"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(DispatchGenerator, KernelContinuationsCarryTheRomImageForm)
{
    // Written in RAM or in ROM-image form: keyed by RAM address, named and entered in ROM form.
    for (const char* resume : {"0x00000548", "0xBFC1E51C"}) {
        SCOPED_TRACE(resume);
        GenRun r = generate(std::string("//@psx routine k::r 0x00000540:0x40\n"
                                        "    PSX_RESUME(0xBFC1E51C)\n"
                                        "//@psx bios 0x00000540 k::r\n"
                                        "//@psx cont k::r 0x00000540 ") +
                            resume + "\n");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("static void ZozoDIRA_func_00000540_cont_BFC1E51C(CPUState* ctx) "
                             "{ PSX_CONT_STUB(ctx, k::r, 0x00000540u, 0xBFC1E51Cu); }"),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("{0x00000540u, 0, k::r},\n    {0x00000548u, 0, ZozoDIRA_func_00000540_cont_BFC1E51C},"),
                  std::string::npos)
            << r.out;
    }
}

TEST(DispatchGenerator, OverlappingExtentsAndForeignRowsAreAccepted)
{
    // b's extent overlaps a's, and a row at an address inside a's body names b.
    GenRun r = generate(std::string(ROUTINES) +
                     "//@psx game 0x80010030 g::b\n"
                     "//@psx game 0x80010038 g::b\n");
    EXPECT_EQ(r.status, 0) << r.err;
}

} // namespace
