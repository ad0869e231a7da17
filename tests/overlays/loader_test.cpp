/*
 * Exercises the overlay loader from startup scan to native execution, using cache trees of fixture
 * libraries or functions registered straight into the candidate table. Startup tests follow a
 * library through preflight and indexing, and the dispatch tests through loading on demand, exact
 * or range lookup, and the choice between competing candidates. Further tests cover the host table
 * handed to libraries, image warming, and publishing a library after startup. Most of them look at
 * process-wide state such as s_cache_idx, the last message and the counters, so the order of
 * install, init_loader and dispatch matters.
 */
#include "cache_tree.h"

#include "core/core.h"
#include "core/cpu_state.h"
#include "gte/gte.h"
#include "overlays/library_loading.h"
#include "overlays/loader_internal.h"
#include "overlays/overlays.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csetjmp>
#include <dlfcn.h>

void psx_native_bad_entry(CPUState*, uint32_t owner, uint32_t address);

namespace {

using namespace overlay_test;

bool message_has(const std::string& text) { return std::string(overlay_loader_last_message()).find(text) != std::string::npos; }

// Libraries installed before this call are the ones the startup scan can index. The environment
// variable is set first because overlay_loader_init is what runs with it; "n" keeps image warming
// from queuing work.
void init_loader(const CacheTree& t)
{
    setenv("PSX_OVERLAY_IMAGE_WARM", "n", 1);
    g_psx_cps_mode = 1;
    overlay_loader_init(t.root.c_str(), TREE_GAME, TREE_HASH);
}

uint32_t shard_last_pc(const std::string& path)
{
    // RTLD_NOLOAD gives a handle only when the library is already in the process, so asking for
    // the value never loads it. A result of 0 can mean not loaded, no such symbol or a recorded pc
    // of 0, so callers that expect 0 first have to establish that the library is loaded. dlclose
    // gives back the reference dlopen added.
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!h) return 0;
    auto fn = reinterpret_cast<uint32_t (*)()>(dlsym(h, "shard_last_pc"));
    uint32_t pc = fn ? fn() : 0;
    dlclose(h);
    return pc;
}

TEST(LoaderStartup, PreflightRejectsAbi20WithoutMarker)
{
    CacheTree t;
    fs::path dir = t.tier("gcc");
    t.install(dir, "abi20", "00160000_00000001.so", function_lines(0x160000));
    init_loader(t);
    EXPECT_TRUE(message_has("abi preflight: rejected 1 stale DLL(s), kept 0 in " + dir.string()))
        << overlay_loader_last_message();
    // The marker is absent because the folder's preflight rejected a library.
    // IndexesLoadsOnDemandAndRunsExactPath shows the opposite case, where an accepted folder gets
    // one.
    EXPECT_FALSE(fs::exists(overlay_abi_marker_path(dir.string())));
    EXPECT_EQ(s_cache_idx_count, 0);
    // Replaces the last message, so the check after the rescan cannot be met by the text left from
    // init_loader.
    overlay_loader_log("-");
    overlay_loader_rescan();  // the next scan repeats the preflight
    EXPECT_TRUE(message_has("abi preflight: rejected 1 stale DLL(s)")) << overlay_loader_last_message();
    EXPECT_FALSE(fs::exists(overlay_abi_marker_path(dir.string())));
}

TEST(LoaderStartup, PreflightChecksExportsBeforeAnyLibraryRuns)
{
    CacheTree t;
    fs::path dir = t.tier("tcc");
    std::string mark = (t.base / "loaded.mark").string();
    setenv("CORV_SHARD_LOADED_MARK", mark.c_str(), 1);
    // The two libraries fail for different reasons, one for a missing export and one for a
    // manifest without functions. Both count towards "rejected 2", and neither may create the mark
    // file, since refusal has to come before any library code runs.
    t.install(dir, "nofunc", "00160000_00000001.so", function_lines(0x160000));
    t.install(dir, "good", "00160000_00000002.so", "# no functions\n");  // manifest refused: not loaded either
    init_loader(t);
    unsetenv("CORV_SHARD_LOADED_MARK");
    EXPECT_FALSE(fs::exists(mark));
    EXPECT_TRUE(message_has("abi preflight: rejected 2 stale DLL(s), kept 0")) << overlay_loader_last_message();
    EXPECT_EQ(s_cache_idx_count, 0);
}

TEST(LoaderStartup, IndexesLoadsOnDemandAndRunsExactPath)
{
    CacheTree t;
    fs::path dir = t.tier("gcc");
    std::string lib = t.install(dir, "good", "00160000_00000001.so", function_lines(0x160000));
    // The G in the first field is not a hex digit, so the file is left out of the index and the
    // count below stays at 1.
    t.install(dir, "good", "0016000G_00000001.so", function_lines(0x160000));  // not a library name
    init_loader(t);
    EXPECT_TRUE(fs::exists(overlay_abi_marker_path(dir.string())));
    ASSERT_EQ(s_cache_idx_count, 1);
    EXPECT_EQ(s_cache_idx[0].tier, OVERLAY_TIER_GCC);
    EXPECT_EQ(s_cache_idx[0].region, 0x160000u);
    EXPECT_EQ(s_cache_idx[0].indexed, 1);
    // The manifest alone makes the address a candidate; the library itself is loaded by the first
    // dispatch, as the two overlay_loader_path_loaded checks around it show.
    EXPECT_EQ(overlay_loader_is_candidate(0x160000), 1);  // known before the library is loaded
    EXPECT_EQ(overlay_loader_path_loaded(lib.c_str()), 0);
    CPUState cpu{};
    EXPECT_EQ(overlay_loader_dispatch(&cpu, 0x80160000), 1) << overlay_loader_last_message();
    EXPECT_EQ(overlay_loader_path_loaded(lib.c_str()), 1);
    EXPECT_EQ(cpu.pc, 0x80001234u);
    EXPECT_EQ(shard_last_pc(lib), 0u);  // the exact path leaves pc as the caller had it
}

TEST(LoaderStartup, TagMismatchWarning)
{
    CacheTree t;
    // TREE_HASH + 1 puts the library in a sibling folder ending in gc1234abce_f0, while this build
    // reads gc1234abcd_f0. Nothing is indexed from there, and the warning names both folders.
    fs::path other = fs::path(overlay_tier_dir(t.root.string(), TREE_GAME, "tcc", TREE_HASH + 1));
    t.install(other, "good", "00160000_00000001.so", function_lines(0x160000));
    init_loader(t);
    EXPECT_EQ(s_cache_idx_count, 0);
    EXPECT_TRUE(message_has("*** OVERLAY CACHE HASH MISMATCH: this build reads tcc/cg10_a4319b6f_gc1234abcd_f0 but "
                            "shards exist under tcc/cg10_a4319b6f_gc1234abce_f0."))
        << overlay_loader_last_message();
}

TEST(RangeDispatch, InteriorAddressRunsThroughRangePath)
{
    CacheTree t;
    fs::path dir = t.tier("gcc");
    // The fixture exports several functions, but this manifest describes just the one at 0x170000.
    // The three others are what overlay_loader_no_manifest_count reports below.
    std::string lib = t.install(dir, "multi", "00170000_00000001.so", function_lines(0x170000));
    init_loader(t);
    CPUState cpu{};
    // 0x80170004 is no function's entry but lies inside a described range. The range path sets
    // cpu.pc to that address before entering, so the library can start in the middle of the
    // function.
    EXPECT_EQ(overlay_loader_dispatch(&cpu, 0x80170004), 1) << overlay_loader_last_message();
    EXPECT_EQ(shard_last_pc(lib), 0x80170004u);  // entered at the interior address
    EXPECT_EQ(cpu.pc, 0x80001234u);
    EXPECT_EQ(overlay_loader_no_manifest_count(), 3u);  // func_80160000, 80180000, 80190000
    EXPECT_EQ(overlay_loader_dispatch(&cpu, 0x80170000), 1);
    // The first run left 0x80001234 in cpu.pc. Seeing that same value on entry shows that the
    // exact path passes pc through unchanged, even though 0x80170000 was dispatched.
    EXPECT_EQ(shard_last_pc(lib), 0x80001234u);  // exact path: pc untouched by the dispatcher
}

// Counts across the whole process; the checks for 0 and 1 below rely on nothing having run
// counting_body before them.
int g_runs = 0;
void counting_body(CPUState* cpu)
{
    ++g_runs;
    cpu->pc = 0x80005678;
}

TEST(RangeDispatch, OnlyFunctionsStartingAtTheirLowestRangeServeInteriorAddresses)
{
    overlay_loader_mark_active();
    g_psx_cps_mode = 1;
    place_code(0x1A0000);
    place_code(0x1A1000);
    ManifestFunction f{};
    f.valid = 1;
    // The function covers 0x801A0000 and 0x801A1000, but its entry is at the start of the second
    // range. An interior address such as 0x801A0004 therefore finds no candidate, while the entry
    // itself still dispatches.
    f.entry = 0x801A1000;  // entry in the second, higher range
    f.nranges = 2;
    f.start[0] = 0x801A0000;
    f.len[0] = 12;
    f.start[1] = 0x801A1000;
    f.len[1] = 12;
    // The CRC covers both ranges in the order given, so both pieces of code have to be placed
    // before it is taken.
    f.crc = ranges_crc(memory_get_ram_ptr(), f.start, f.len, 2);
    ASSERT_GE(overlay_register_candidate(f, counting_body, 0, OVERLAY_TIER_GCC), 0);
    EXPECT_EQ(overlay_find_by_range(0x1A0004), -1);
    CPUState cpu{};
    EXPECT_EQ(overlay_loader_dispatch(&cpu, 0x801A0004), 0);
    EXPECT_EQ(g_runs, 0);
    EXPECT_EQ(overlay_loader_dispatch(&cpu, 0x801A1000), 1);
    EXPECT_EQ(g_runs, 1);
}

TEST(RangeDispatch, HigherTierThenLaterRegisteredWins)
{
    overlay_loader_mark_active();
    place_code(0x1B0000);
    ManifestFunction f{};
    f.valid = 1;
    f.entry = 0x801B0000;
    f.nranges = 1;
    f.start[0] = 0x801B0000;
    f.len[0] = 12;
    f.crc = ranges_crc(memory_get_ram_ptr(), f.start, f.len, 1);
    int tcc = overlay_register_candidate(f, counting_body, 0, OVERLAY_TIER_TCC);
    int gcc1 = overlay_register_candidate(f, counting_body, 0, OVERLAY_TIER_GCC);
    // The GCC candidate is chosen over the TCC one for the same range. This lookup also fills the
    // cache for 0x1B0008, so the next one shows whether a new registration is noticed.
    EXPECT_EQ(overlay_find_by_range(0x1B0008), gcc1);
    // Same function and same tier as gcc1, so the order of registration alone decides.
    int gcc2 = overlay_register_candidate(f, counting_body, 0, OVERLAY_TIER_GCC);
    EXPECT_EQ(overlay_find_by_range(0x1B0008), gcc2);  // a new registration ages the lookup cache
    EXPECT_NE(tcc, gcc2);
}

TEST(HostServices, BadEntryMakesDispatchDecline)
{
    CacheTree t;
    std::string lib = t.install(t.tier("gcc"), "badentry", "00160000_00000001.so", function_lines(0x160000));
    init_loader(t);
    CPUState cpu{};
    // The interpreted count is compared with a value taken before the dispatch, so calls counted
    // earlier do not matter. The native count is expected to be exactly 0.
    uint64_t interpreted_before = 0, interpreted_after = 0, native = 0;
    overlay_loader_get_counters(nullptr, nullptr, nullptr, nullptr, &interpreted_before, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr);
    // The library is entered but reports a bad entry through the host, with owner 7. Dispatch then
    // returns 0, and the call is counted as interpreted instead of native.
    EXPECT_EQ(overlay_loader_dispatch(&cpu, 0x80160000), 0);
    uint64_t count = 0;
    uint32_t owner = 0, address = 0;
    overlay_loader_get_bad_entry(&count, &owner, &address);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(owner, 7u);
    overlay_loader_get_counters(nullptr, nullptr, nullptr, &native, &interpreted_after, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr);
    EXPECT_EQ(native, 0u);
    EXPECT_EQ(interpreted_after, interpreted_before + 1);
}

// Fixes which host function or variable sits at which slot number. The slots are untyped pointers
// read by position, so a reordered table would still compile but hand out the wrong address. Slot
// 7 has to stay null and all the others have to be filled; slot 9 holds the address of a variable
// and slot 42 points to a nested table of functions.
TEST(HostServices, TableLayout)
{
    overlay_host_table_fill();
    void* const* slot = overlay_host_table()->slot;
    EXPECT_EQ(slot[7], nullptr);
    EXPECT_EQ(slot[16], reinterpret_cast<void*>(&psx_native_bad_entry));
    EXPECT_EQ(slot[3], reinterpret_cast<void*>(&psx_advance_cycles));
    EXPECT_EQ(slot[9], static_cast<void*>(&g_psx_call_bail));
    EXPECT_EQ(slot[29], reinterpret_cast<void*>(&gte_read_data));
    auto pgxp = static_cast<void* const*>(slot[42]);
    EXPECT_EQ(pgxp[0], reinterpret_cast<void*>(&psx_pgxp_load));
    EXPECT_EQ(pgxp[4], reinterpret_cast<void*>(&psx_pgxp_cop2));
    for (int i = 0; i < OVERLAY_HOST_SLOTS; ++i) {
        if (i != 7) {
            EXPECT_NE(slot[i], nullptr) << i;
        }
    }
}

TEST(HostServices, RateLimitAndUnitDeferThinChecks)
{
    using CheckFn = void (*)(CPUState*);
    overlay_host_table_fill();
    auto check = reinterpret_cast<CheckFn>(overlay_host_table()->slot[1]);
    CPUState cpu{};
    i_stat = 0;
    // With a limit of 3, nine checks give six suppressed ones and three that go on. Since i_stat
    // is 0, those three find nothing pending and are counted in "none".
    overlay_loader_set_irq_suppress(1, 3);
    for (int i = 0; i < 9; ++i) check(&cpu);
    uint64_t unit = 0, suppressed = 0, none = 0;
    overlay_loader_get_ci_skip_diag(&unit, &suppressed, &none, nullptr, nullptr, nullptr);
    EXPECT_EQ(suppressed, 6u);
    EXPECT_EQ(none, 3u);  // the third, sixth and ninth pass on to the pending test
    // While the call unit depth is above zero, a check is put off and counted as "unit". The depth
    // is a shared global and has to go back to 0 afterwards.
    g_call_unit_depth = 1;
    check(&cpu);
    g_call_unit_depth = 0;
    overlay_loader_get_ci_skip_diag(&unit, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(unit, 1u);
}

// Sets a file's write time to base + seconds.
void set_mtime(const std::string& path, int seconds)
{
    // The base is static, so all files in a test are timed from one instant and their seconds can
    // be compared. Each manifest gets the base time itself, which leaves the library's own write
    // time as the difference between two competitors.
    static const auto base = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(path, base + std::chrono::seconds(seconds));
    fs::last_write_time(overlay_sidecar_path(path, ".ranges"), base);
}

TEST(OnDemandLoading, PreferenceOrderTierThenTimeThenPath)
{
    CacheTree t;
    fs::path gcc = t.tier("gcc"), tcc = t.tier("tcc");
    struct Case {
        uint32_t phys;
        fs::path dir_a;
        const char* name_a;
        int time_a;
        fs::path dir_b;
        const char* name_b;
        int time_b;
        bool a_wins;
    } cases[] = {
        {0x170000, gcc, "00170000_00000001.so", 0, tcc, "00170000_00000002.so", 100, true},    // tier first
        {0x180000, gcc, "00180000_00000001.so", 0, gcc, "00180000_00000002.so", 100, false},   // later time
        {0x190000, gcc, "00190000_00000002.so", 50, gcc, "00190000_00000001.so", 50, true},    // greater path
    };
    // Keeps both installed paths of each case, in the order a then b, for the load checks after
    // init_loader.
    std::vector<std::pair<std::string, std::string>> paths;
    for (const Case& c : cases) {
        std::string a = t.install(c.dir_a, "multi", c.name_a, function_lines(c.phys));
        std::string b = t.install(c.dir_b, "multi", c.name_b, function_lines(c.phys));
        set_mtime(a, c.time_a);
        set_mtime(b, c.time_b);
        paths.emplace_back(a, b);
    }
    // All six libraries have their final write times before the scan starts.
    init_loader(t);
    ASSERT_EQ(s_cache_idx_count, 6);
    for (size_t i = 0; i < std::size(cases); ++i) {
        CPUState cpu{};
        // One dispatch per address must load the preferred library and leave its competitor
        // unloaded. For 0x190000 both files share a tier and the time 50, so the name ending in
        // 00000002 wins as the greater path.
        EXPECT_EQ(overlay_loader_dispatch(&cpu, 0x80000000u | cases[i].phys), 1) << i;
        EXPECT_EQ(overlay_loader_path_loaded(paths[i].first.c_str()), cases[i].a_wins ? 1 : 0) << i;
        EXPECT_EQ(overlay_loader_path_loaded(paths[i].second.c_str()), cases[i].a_wins ? 0 : 1) << i;
    }
}

TEST(OnDemandLoading, RepeatedMissAnswersFromCache)
{
    CacheTree t;
    init_loader(t);
    CPUState cpu{};
    // A baseline rather than an absolute count, since init_loader may already have examined
    // regions.
    int examined = overlay_loader_examined_regions(nullptr, 0, nullptr);
    EXPECT_EQ(overlay_loader_dispatch(&cpu, 0x801C0000), 0);
    EXPECT_EQ(overlay_loader_examined_regions(nullptr, 0, nullptr), examined + 1);
    // Clearing the list makes a second examination visible: the count would rise to 1 again. It
    // stays at 0, so the repeated miss was answered without looking at the region.
    overlay_examined_regions_clear();
    EXPECT_EQ(overlay_loader_dispatch(&cpu, 0x801C0000), 0);  // no second look
    EXPECT_EQ(overlay_loader_examined_regions(nullptr, 0, nullptr), 0);
}

TEST(OnDemandLoading, RegionStartFollowsDirtyPagesDown)
{
    CacheTree t;
    // The file name gives region 0x17E000, although its function starts at 0x180000. The library
    // is found only if the loader works out the lower region start from the dirty pages.
    std::string lib = t.install(t.tier("gcc"), "multi", "0017E000_00000001.so", function_lines(0x180000));
    init_loader(t);
    // 0x3000 bytes are three pages of 0x1000. Starting from page 0x180 of the dispatched address,
    // the dirty run continues down to 0x17E, which becomes the examined region.
    dirty_ram_mark_executable_range(0x17E000, 0x3000);  // pages 0x17E-0x180
    CPUState cpu{};
    EXPECT_EQ(overlay_loader_dispatch(&cpu, 0x80180000), 1) << overlay_loader_last_message();
    uint32_t regions[4] = {};
    ASSERT_EQ(overlay_loader_examined_regions(regions, 4, nullptr), 1);
    EXPECT_EQ(regions[0], 0x17E000u);
    EXPECT_EQ(overlay_loader_path_loaded(lib.c_str()), 1);
}

// An entry is wanted when its region is 0x10000, it has 1 to 8 functions and it is not suppressed.
// The refused cases each break one of these conditions.
TEST(ImageWarm, SelectsSmallBootTextLibraries)
{
    struct Case {
        uint32_t region;
        int funcs;
        uint8_t suppressed;
        int wanted;
    } cases[] = {
        {0x10000, 1, 0, 1}, {0x10000, 8, 0, 1}, {0x10000, 0, 0, 0},
        {0x10000, 9, 0, 0}, {0x11000, 1, 0, 0}, {0x10000, 1, 1, 0},
    };
    for (const Case& c : cases) {
        CacheIndexEntry e{};
        e.region = c.region;
        e.funcs = c.funcs;
        e.suppressed = c.suppressed;
        EXPECT_EQ(image_warm_wanted(e), c.wanted) << std::hex << c.region << " " << c.funcs;
    }
}

TEST(ImageWarm, SwitchedOffQueuesNothing)
{
    CacheTree t;
    // Region 0x10000 with one function is what image_warm_wanted accepts, so the empty queue comes
    // from the environment setting and not from the selection.
    t.install(t.tier("gcc"), "good", "00010000_00000001.so", function_lines(0x160000));
    init_loader(t);  // PSX_OVERLAY_IMAGE_WARM=n
    ASSERT_EQ(s_cache_idx_count, 1);
    EXPECT_EQ(overlay_image_warm_state(0), 0);
}

TEST(PublishedLibraries, OnlyLibraryNamesUnderTheCacheRoot)
{
    CacheTree t;
    // The game folder must exist for the ".." path below to resolve. Otherwise that case would be
    // refused for a missing path and not for leaving the cache root.
    fs::create_directories(t.root / TREE_GAME);
    init_loader(t);
    std::string outside = t.install(t.base / "elsewhere", "good", "00160000_00000001.so", function_lines(0x160000));
    EXPECT_EQ(overlay_loader_prepare_published(outside.c_str()), nullptr);
    std::string sneaky = (t.root / TREE_GAME / ".." / ".." / "elsewhere" / "00160000_00000001.so").string();
    EXPECT_EQ(overlay_loader_prepare_published(sneaky.c_str()), nullptr);
    // The link lies under the root but its target does not, so a comparison of path text alone
    // would accept it.
    fs::create_symlink(t.base / "elsewhere", t.root / "link");
    EXPECT_EQ(overlay_loader_prepare_published((t.root / "link" / "00160000_00000001.so").c_str()), nullptr);
    std::string badname = t.install(t.tier("gcc"), "good", "shard.so", function_lines(0x160000));
    EXPECT_EQ(overlay_loader_prepare_published(badname.c_str()), nullptr);

    std::string inside = t.install(t.tier("gcc"), "good", "00160000_00000009.so", function_lines(0x160000));
    PreparedPublication* p = overlay_loader_prepare_published(inside.c_str());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(overlay_loader_commit_published(p), 1) << overlay_loader_last_message();
    // Loaded paths are compared in canonical form here, because the temporary folder may itself be
    // reached through a symbolic link.
    EXPECT_EQ(overlay_loader_path_loaded(fs::canonical(inside).c_str()), 1);
    // Preparing a library that is already loaded still gives an object; the duplicate is noticed
    // at commit, which returns 0.
    PreparedPublication* again = overlay_loader_prepare_published(inside.c_str());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(overlay_loader_commit_published(again), 0);  // already loaded
    overlay_loader_discard_prepared(nullptr);
}

}  // namespace

namespace {

jmp_buf g_escape;
uint32_t g_status = 0;
uint32_t g_seen_istat = 0;
int g_seen_idle = 0;

// A delivery whose handler leaves by an escape past the check (or returns when g_status is 0).
void escaping_delivery(CPUState*, uint32_t)
{
    // Snapshots are needed because both values are changed just for the time of the delivery and
    // are back to normal by the time the test can look.
    g_seen_istat = i_stat;
    g_seen_idle = g_idle_note_suppress;
    if (!g_status) return;
    // longjmp skips whatever the interrupted check would do after the delivery returns, so the
    // fixup has to undo its temporary changes before the jump.
    overlay_loader_shadow_escape_fixup(psx_exception_setjmp_epoch(), g_status);
    longjmp(g_escape, 1);
}

TEST(HostServices, CdromDeferralIsUndoneByEscapeFixups)
{
    using CheckAtFn = void (*)(CPUState*, uint32_t);
    overlay_host_table_fill();
    auto check_at = reinterpret_cast<CheckAtFn>(overlay_host_table()->slot[2]);
    // Installs escaping_delivery as the handler the check calls. The hook is shared state, so the
    // last line of the test removes it again.
    overlay_irq_set_for_tests(1, 0, escaping_delivery);
    CPUState cpu{};
    cpu.cop0[12] = 0x401;  // IEc and IM2
    cpu.gpr[31] = 0x80010000;
    i_mask = 0x5;
    struct Case {
        uint32_t status;  // 0: the delivery returns
        // I_STAT starts as 0x5 and bit 0x4 is held back, so the delivery sees 0x1. A normal return
        // or an escape with status 1 puts the bit back, giving 0x5; status 2 leaves the 0x1.
        uint32_t istat_after;
    } cases[] = {{0, 0x5}, {1, 0x5}, {2, 0x1}};  // a loaded state keeps its own I_STAT
    for (const Case& c : cases) {
        i_stat = 0x5;
        int idle = g_idle_note_suppress;
        g_status = c.status;
        // The first setjmp returns 0 and runs the check; after an escape it returns 1 and control
        // falls through to the same expectations. idle is set before setjmp and not changed later,
        // so its value is still defined after the jump.
        if (setjmp(g_escape) == 0) check_at(&cpu, 0x80010000);  // successor = ra: idle notes off during the call
        EXPECT_EQ(g_seen_istat & 0x4, 0u) << c.status;
        EXPECT_EQ(g_seen_idle, idle + 1) << c.status;
        EXPECT_EQ(i_stat, c.istat_after) << c.status;
        EXPECT_EQ(g_idle_note_suppress, idle) << c.status;
    }
    overlay_irq_set_for_tests(0, 0, nullptr);
}

}  // namespace
