/*
 * Drives the runtime's dead ends: dispatch to an address without a routine, conditions that end
 * the process, and the ledger of bails. The dispatch tests write small MIPS stubs into RAM and
 * watch whether the LEAF routine of the synthetic BIOS unit gets hit. The crash test runs each
 * condition in a forked child and then reads, in the parent, the psx_crash.txt the child left
 * behind. Both sides find that file because the fixture makes a temporary folder the working
 * directory before a test body starts.
 */
#include "guest_fixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using namespace test_bios;
namespace fs = std::filesystem;

constexpr uint32_t KSEG0 = 0x80000000;
constexpr uint32_t STUB = 0x8000; // RAM offset of the stub under test
constexpr uint32_t REG_T0 = 8, REG_T1 = 9;

// Gives each process its own folder, named by pid, so test processes running side by side do not
// overwrite each other's crash file.
class TrapTest : public GuestTest {
protected:
    fs::path dir;
    fs::path old_dir;

    void SetUp() override
    {
        GuestTest::SetUp();
        dir = fs::temp_directory_path() / ("corv_traps_" + std::to_string(getpid()));
        fs::create_directories(dir);
        // The old directory has to be read before the switch, as TearDown returns to it.
        old_dir = fs::current_path();
        fs::current_path(dir);
    }

    void TearDown() override
    {
        // Leave the folder before deleting it; otherwise the process would be left with a working
        // directory that no longer exists.
        fs::current_path(old_dir);
        fs::remove_all(dir);
        GuestTest::TearDown();
    }

    // Returns an empty string when the file is missing, which the crash test reports as a failure.
    std::string crash_file() const
    {
        std::ifstream in(dir / "psx_crash.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(TrapTest, UnknownDispatchResolvesJumpStubs)
{
    setenv("PSX_FAIL_FAST_UNKNOWN_DISPATCH", "0", 1);
    psx_trap_switches_reset();
    struct Case {
        const char* name;
        uint32_t pc;
        std::vector<uint32_t> words;
        uint32_t leaf_hits;
    };
    // The stubs that resolve all lead to LEAF at 0x6000. The j word holds 0x1800, and 0x1800 * 4 =
    // 0x6000. The jump-table stub computes 0x80007F00 + 2 * 4 and loads from offset 4, so it reads
    // 0x7F0C. The empty kernel slot hits nothing, yet is not counted as unknown either.
    const Case cases[] = {
        {"j", KSEG0 | STUB, {0x08001800}, 1},
        {"jr t1", KSEG0 | STUB, {0x01200008}, 1},
        {"addiu t0 from zero; jr t0", KSEG0 | STUB, {0x24086000, 0x01000008, 0x2409FFFF}, 1},
        {"lui/addiu; jr", KSEG0 | STUB, {0x3C088000, 0x25086000, 0x01000008}, 1},
        {"lui/ori; jr", KSEG0 | STUB, {0x3C088000, 0x35086000, 0x01000008}, 1},
        {"jump table", KSEG0 | STUB, {0x3C088000, 0x25087F00, 0x00044880, 0x01094021, 0x8D080004, 0, 0x01000008}, 1},
        {"nothing to resolve", KSEG0 | STUB, {0, 0, 0}, 0},
        {"kernel's empty slot", 0x80000E10, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_hits();
        // Wipes the previous case's stub; the longest one is 7 words, well within 64 bytes.
        std::memset(g_psx_ram + STUB, 0, 64);
        uint32_t at = STUB;
        for (uint32_t w : c.words) {
            put_ram_word(at, w);
            at += 4;
        }
        put_ram_word(0x7F0C, KSEG0 | LEAF); // jump-table entry 2 (+4)
        ctx.gpr[REG_A0] = 2;
        ctx.gpr[REG_T1] = KSEG0 | LEAF;
        // LEAF returns to ra, so ra = 0 ends the run with pc 0.
        ctx.gpr[REG_RA] = 0;
        uint64_t unknown = crash_trace_unknown_seq_get();
        psx_dispatch(&ctx, c.pc);
        EXPECT_EQ(hits[H_LEAF], c.leaf_hits);
        EXPECT_EQ(ctx.pc, 0u);
        // Only "nothing to resolve" starts with an n, so it is the one case that must advance the
        // unknown counter.
        EXPECT_EQ(crash_trace_unknown_seq_get(), unknown + (c.name[0] == 'n' ? 1 : 0));
    }
    // T1 is loaded afresh for each case, so this sees only what the last one left.
    EXPECT_EQ(ctx.gpr[REG_T1], KSEG0 | LEAF);
    EXPECT_EQ(g_pc0_reason, 4u);
}

// The word after jr t0 is its delay slot and still has to take effect: T1 becomes -1 although
// control goes on to LEAF.
TEST_F(TrapTest, AddiuStubSetsTheDelaySlotRegister)
{
    setenv("PSX_FAIL_FAST_UNKNOWN_DISPATCH", "0", 1);
    psx_trap_switches_reset();
    put_words(STUB, {0x24086000, 0x01000008, 0x2409FFFF});
    psx_dispatch(&ctx, KSEG0 | STUB);
    EXPECT_EQ(hits[H_LEAF], 1u);
    EXPECT_EQ(ctx.gpr[REG_T1], 0xFFFFFFFFu);
}

TEST_F(TrapTest, CrashFileForEachFatalCondition)
{
    // The default death-test style forks, so the child writes into this test's folder.
    struct Case {
        const char* name;
        std::function<void(CPUState&)> run;
        const char* text; // the file's first line(s)
    };
    // Each run changes only the child's copy of the CPU state, so registers set by one case do not
    // show up in the next case's text.
    const Case cases[] = {
        {"break", [](CPUState& c) { psx_break(&c, 0x1C00, 0x80012344); }, "BREAK @ PC=0x80012344, code=0x01C00\n"},
        {"overflow",
         [](CPUState& c) {
             c.pc = 0x80010008;
             psx_arith_overflow(&c);
         },
         "OVERFLOW @ PC=0x80010008\n"},
        {"misaligned access",
         [](CPUState& c) {
             c.gpr[REG_RA] = 0x80011111;
             psx_unaligned_access(&c, 0x80100001, 0x80010010);
         },
         "ADEL: addr=0x80100001 PC=0x80010010 ra=0x80011111 v0=0x00000000 a0=0x00000000 t9=0x00000000 (hit #1)\n"
         "  Callback table at 0x800DFEE0: [0]=0x00000000"},
        {"misaligned target", [](CPUState& c) { psx_dispatch(&c, 0x80009002); },
         "DISPATCH FATAL: misaligned target 0x80009002\n  aligned form: 0x80009000\n  physical:     0x00009002\n"},
        {"unknown target",
         [](CPUState& c) {
             c.gpr[REG_RA] = 0x80001111;
             psx_dispatch(&c, 0x80009000);
         },
         "FAIL-FAST unknown dispatch: addr=0x80009000 phys=0x00009000 ra=0x80001111 a0=0x00000000 a1=0x00000000\n"
         "The address has no routine. Report: psx_last_run_report.json in the working directory; "
         "PSX_FAIL_FAST_UNKNOWN_DISPATCH=0 logs and goes on.\n"},
        {"system call without handler",
         [](CPUState& c) {
             c.gpr[REG_A0] = 16;
             c.pc = 0x80001230;
             psx_syscall(&c, 0);
         },
         "SYSCALL 16 with no handler @ PC=0x80001230\n"},
        {"state-load resume at 0", [](CPUState&) { psx_scheduler_resume_at(0); },
         "savestate restore: non-dispatchable resume PC 0x00000000\n"},
        {"sentinel saved into a TCB", [](CPUState& c) { psx_save_context_to_tcb(&c, 0x80002000, 0x80000048); },
         "fatal: exception sentinel 0x80000048 persisted in TCB 0x80002000 resume PC (save_context_to_tcb)\n"},
        {"thread without resume PC",
         [](CPUState& c) {
             // Builds the kernel tables by hand: 0x108 leads through 0x80001000 to the current
             // TCB, 0x110 and 0x114 give the TCB table's base and byte size, and offset 136 in the
             // TCB is the resume PC, here 0.
             c.write_word(0x108, 0x80001000);
             c.write_word(0x80001000, 0x80009000);
             c.write_word(0x110, 0x80009000);
             c.write_word(0x114, 192);
             c.write_word(0x80009000 + 136, 0);
             psx_scheduler_run(&c);
         },
         "scheduler: TCB 0x80009000 has non-dispatchable resume PC 0x00000000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a child that wrote nothing could pass on the previous case's file.
        fs::remove(dir / "psx_crash.txt");
        EXPECT_EXIT(c.run(ctx), testing::ExitedWithCode(1), "");
        std::string text = crash_file();
        ASSERT_FALSE(text.empty());
        // Compares a prefix only, since the file may go on after the expected text.
        EXPECT_EQ(text.substr(0, std::strlen(c.text)), c.text);
        EXPECT_EQ(text.back(), '\n');
    }
}

TEST_F(TrapTest, BailLedgerCountsByCallSiteAndWildPc)
{
    // The ledger and the latch last for the process: other tests run in it may have bailed before.
    uint64_t top_before = 0;
    uint32_t unique_before = 0;
    psx_bail_ledger_top(nullptr, nullptr, nullptr, nullptr, &top_before, &unique_before);
    const uint32_t first_before = g_bail_first_wild_pc;
    const uint32_t expected_first = unique_before == 0 ? 4u : first_before;

    uint32_t ra = 1, pc = 1, site_sp = 1, guest_sp = 1, unique = 0;
    uint64_t count = 0;
    psx_bail_record(0x80010000, 0x801FFE00, 0x00000004, 0x801FFD00);
    EXPECT_EQ(g_bail_first_wild_pc, expected_first); // the first bail is latched
    // Three more than the highest earlier count, so this call site comes out on top whatever ran
    // before: after a top count of 5 it is recorded 8 times.
    const uint64_t repeats = top_before + 3;
    for (uint64_t i = 0; i < repeats; ++i)
        psx_bail_record(0x80020000, 0x801FFE00, 0xDEADBEEC, 0x801FFD00);
    // Same wild PC from another call site: it must form its own entry and not add to the count
    // above.
    psx_bail_record(0x80030000, 0x801FFE00, 0xDEADBEEC, 0x801FFD00);
    psx_bail_ledger_top(&ra, &pc, &site_sp, &guest_sp, &count, &unique);
    EXPECT_EQ(ra, 0x80020000u);
    EXPECT_EQ(pc, 0xDEADBEECu);
    EXPECT_GE(count, repeats);
    EXPECT_GE(unique, unique_before);
    // Exact numbers hold only for a ledger that was empty at the start: 0 + 3 repeats, and three
    // distinct pairs of call site and PC.
    if (unique_before == 0) {
        EXPECT_EQ(count, 3u);
        EXPECT_EQ(unique, 3u);
    }
    EXPECT_EQ(g_bail_first_wild_pc, expected_first);
    psx_bail_ledger_top(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); // null outputs are skipped
}

} // namespace
