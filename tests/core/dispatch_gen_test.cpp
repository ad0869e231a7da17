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

// Writes short marker sources to a temporary file, runs the Python generator on them as a child
// process, and compares the exit status, error text and generated C++ with what is expected. Every
// test goes through one helper, which passes this environment to the child and returns the results
// as strings, so no files outlive a run. Accepted inputs are checked by searching for exact
// fragments of the output, refused ones by their message and an empty output.
extern char** environ;

namespace {

// status is the raw wait status, not the exit code; it stays -1 when the child could not be
// started. Zero therefore means a normal exit with code 0, which is the one value the tests treat
// as success.
struct GenRun {
    int status;
    std::string err;
    std::string out;
};

std::string temp_path(const char* name)
{
    // The process id keeps test processes running side by side apart. Within one process the names
    // repeat, so calls to generate must not overlap.
    return testing::TempDir() + "corv_gen_" + std::to_string(getpid()) + "_" + name;
}

std::string slurp(const std::string& path)
{
    // A file that cannot be opened reads as an empty string rather than failing, which is how a
    // run that wrote no table shows up as empty output.
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

GenRun generate(const std::string& source, const char* unit = "test")
{
    std::string src = temp_path("routines.cpp"), out = temp_path("table.cpp"), err = temp_path("err.txt");
    // The unnamed stream is destroyed at the end of this statement, so the source is flushed and
    // closed before the child opens it.
    std::ofstream(src) << source;
    // A leftover table from an earlier run would otherwise be read back as the output of a run
    // that was refused.
    std::remove(out.c_str());
    std::string tool = std::string(CORV_TEST_SOURCE_DIR) + "/tools/gen_dispatch.py";
    std::vector<std::string> args = {CORV_PYTHON3, tool, "--unit", unit, "--out", out, src};
    std::vector<char*> argv;
    // argv points into the strings held by args, so args must stay alive and unchanged until the
    // spawn call returns.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Only the child's standard error goes to the file; its standard output is still that of the
    // test.
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so the interpreter must be given as a path. It reports
    // failure through its return value, in which case there is no child to wait for.
    int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    int status = -1;
    if (rc == 0)
        waitpid(pid, &status, 0);
    GenRun run{status, slurp(err), slurp(out)};
    for (const std::string& f : {src, out, err})
        std::remove(f.c_str());
    return run;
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
    // Ranges are flattened in the order of the routine markers, not sorted by address: g::a takes
    // index 0, g::b takes 1 and 2, and a zero row ends the table.
    EXPECT_NE(r.out.find("{0x80010000u, 0x40u},\n    {0x80010100u, 0x10u},\n    {0x80010030u, 0x8u},\n    {0, 0},"),
              std::string::npos) << r.out;
    // The third and fourth columns are the first range index and the range count, so g::b's rows
    // read 1, 2. The second column is zero for an entry row and repeats the address for a resume
    // row.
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
    // Addresses that differ only in their segment bits count as the same row, so 0x6000 collides
    // with 0x80006000. A resume point must pass two checks: 0x80010104 fails g::a's range, while
    // 0x80010020 is in range but has no label. For a shared body the second copy is mapped back
    // first: 0x8002010C less 0x100 is 0x8002000C, and only 0x80020008 is labelled.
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
        // Kernel rows need a kernel body that holds them; ROM rows have none.
        {"//@psx routine k::n\n//@psx bios 0x600 k::n\n", "kernel row 0x00000600 has no body"},
        {"//@psx routine k::n\n//@psx bios 0x600 k::n body 0x700-0x710\n", "lies outside its body 0x700-0x710"},
        {"//@psx routine k::n\n//@psx bios 0x600 k::n body 0x600-0x5000\n", "outside the kernel's RAM copy"},
        {"//@psx routine k::n\n//@psx bios 0x1FC095F8 k::n body 0x600-0x604\n", "it has no kernel body"},
        {"//@psx routine k::n\n//@psx bios 0x600 k::n body\n", "bad marker tail"},
        // Shared bodies: the second copy above the first; its resume points map to first's labels.
        {"//@psx shared k::s 0x700 0x600\n", "SECOND must lie above FIRST"},
        {"//@psx shared k::s 0x80020000 0x80020100 0x80020000:0x200\n    PSX_RESUME(0x80020008)\n"
         "//@psx game 0x80020000 k::s\n//@psx game-resume 0x8002010C k::s\n",
         "0x8002010C has no label in k::s"},
        {"//@psx bios 0x6000 g::a\n", "BIOS row in the game unit"},
        // Kernel continuations are labelled in their ROM-image form.
        {"//@psx routine k::r 0x00000540:0x40\n    PSX_RESUME(0x548)\n//@psx bios 0x540 k::r\n"
         "//@psx cont k::r 0x540 0x548\n",
         "resume point 0xBFC1E51C has no label in k::r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markers);
        // The expected message selects the unit: only the case about a BIOS row in the game unit
        // runs as "game". The "test" unit takes both kinds of row, so it would not refuse that
        // one.
        const bool bios_row = std::string(c.message).find("game unit") != std::string::npos;
        GenRun r = generate(std::string(ROUTINES) + c.markers, bios_row ? "game" : "test");
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The temporary source's name ends in routines.cpp, so this checks that each refusal also
        // names the place in the source.
        EXPECT_NE(r.err.find("routines.cpp:"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(DispatchGenerator, KernelContinuationsCarryTheRomImageForm)
{
    // Written in RAM or in ROM-image form: keyed by RAM address, named and entered in ROM form.
    for (const char* resume : {"0x00000548", "0xBFC1E51C"}) {
        // Both spellings must give identical output. The two forms differ by a constant
        // 0xBFC1DFD4, and 0x548 plus that is 0xBFC1E51C.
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

TEST(DispatchGenerator, KernelRowsGetTheirBodies)
{
    GenRun r = generate("//@psx routine k::r 0x00000540:0x40\n"
                        "    PSX_RESUME(0xBFC1E51C)\n"
                        "//@psx bios 0x00000540 k::r\n"
                        "//@psx cont k::r 0x00000540 0x00000548\n"
                        "//@psx bios 0x000046A0 k::r body 0x46A0-0x46A4\n"
                        "//@psx bios 0xBFC095F8 k::r\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The first row takes its body from the routine's range, 0x540 + 0x40 = 0x580, and the
    // continuation at 0x548 shares it. 0x46A0 is outside that range, so its marker spells the body
    // out.
    EXPECT_NE(r.out.find("{0x00000540u, 0x540u, 0x580u},\n    {0x00000548u, 0x540u, 0x580u},\n"
                         "    {0x000046A0u, 0x46A0u, 0x46A4u},\n    {0, 0, 0},"),
              std::string::npos)
        << r.out;
    // Four rows went in, but the ROM row gets no body and the closing zero row is not counted.
    EXPECT_NE(r.out.find("kernel_bodies, 3,"), std::string::npos) << r.out;
}

TEST(DispatchGenerator, AliasAndSharedBodiesGetGeneratedEntryStubs)
{
    // One body serves several entry addresses, so generated stubs pass it the address that was
    // entered. The twin's copies lie 0x100 apart: its label 0xBFC1E5DC is RAM 0x608 in the first
    // copy, which becomes 0x708 in the second, or 0xBFC1E6DC in ROM form.
    GenRun r = generate("//@psx alias g::body 0x80020000:0x20\n"
                        "    PSX_ALIAS_ENTRY(0x80020000) PSX_ALIAS_ENTRY(0x80020010)\n"
                        "//@psx game 0x80020000 g::body\n"
                        "//@psx game 0x80020010 g::body\n"
                        "//@psx shared k::twin 0x00000600 0x00000700 0x600:0x20 0x700:0x20\n"
                        "    PSX_RESUME(0xBFC1E5DC)\n"
                        "//@psx bios 0x00000600 k::twin\n"
                        "//@psx bios 0x00000700 k::twin\n"
                        "//@psx cont k::twin 0x00000700 0x00000708\n");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* line : {
             "namespace g { void body(CPUState* ctx, uint32_t entry); }",
             "static void ZozoDIRA_func_00020010(CPUState* ctx) { PSX_ENTRY_STUB(ctx, g::body, 0x80020010u); }",
             "static void ZozoDIRA_func_00000700(CPUState* ctx) { k::twin(ctx, 0x00000700u); }",
             "static void ZozoDIRA_func_00000700_cont_BFC1E6DC(CPUState* ctx) { g_psx_last_fn_entry = 0x00000700u; "
             "ctx->pc = 0xBFC1E6DCu; k::twin(ctx, 0x00000700u); }",
             "{0x80020010u, 0x00000000u, 0, 1, ZozoDIRA_func_00020010},",
             "{0x00000708u, 0, ZozoDIRA_func_00000700_cont_BFC1E6DC},",
         })
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

TEST(DispatchGenerator, TheProgramUnitsCarryTheImageRecordAndInstallThemselves)
{
    // The source is empty, so everything checked here comes from the unit name alone.
    GenRun bios = generate("", "bios");
    ASSERT_EQ(bios.status, 0) << bios.err;
    for (const char* line : {
             "0x500u,\n    0x4BA0u,\n    0x1E4D4u,\n    0x30000u,\n    0x0u,\n    0x80000u,\n    0x37157331u,\n"
             "    0x0u,\n    \"71af94d1e47a68c11e8fdb9f8368040601514a42a5a399cda48c7d3bff1e99d3\",\n"
             "    \"ZOZODIRA\",\n    0x1u\n};",
             "const BiosDispatchEntry dispatch_table[] = {",
             "const BiosBackend* const psx_bios_registry[] = {&ZozoDIRA_psx_bios_backend};",
             "psx_cps_mark_bios_ctor();",
             "psx_bios_registry_install(psx_bios_registry, psx_bios_registry_count);",
         })
        EXPECT_NE(bios.out.find(line), std::string::npos) << line << "\n" << bios.out;
    GenRun game = generate("", "game");
    ASSERT_EQ(game.status, 0) << game.err;
    EXPECT_NE(game.out.find("psx_game_tables_install(k_psx_game_dispatch, k_psx_game_code_ranges);"),
              std::string::npos)
        << game.out;
}

// Entry rows are looser than resume rows, which must fall within their routine's ranges.
// 0x80010038 is already one past the end of g::b's second range, yet it is accepted as an entry.
TEST(DispatchGenerator, OverlappingExtentsAndForeignRowsAreAccepted)
{
    // b's extent overlaps a's, and a row at an address inside a's body names b.
    GenRun r = generate(std::string(ROUTINES) +
                     "//@psx game 0x80010030 g::b\n"
                     "//@psx game 0x80010038 g::b\n");
    EXPECT_EQ(r.status, 0) << r.err;
}

} // namespace
