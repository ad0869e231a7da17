// Guest programs run through the dispatcher and the RAM-code run loop: results, exact cycle
// totals, exceptions, calls into native routines and game start.
#include "guest_program.h"
#include "interpreter_fixture.h"
#include "test_bios_unit.h"

#include "overlays/native_dispatch.h"
#include "overlays/overlay_manifest.h"
#include "overlays/overlays.h"
#include "overlays/shadow_diff.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace mips;
using namespace test_bios;

// Runs short MIPS programs from guest RAM and checks the registers, memory, cycle totals and
// run-loop counters they leave behind. Programs are either built from assembly or C by
// run_program, or written as encoded words with put_words. They then enter through psx_dispatch,
// or through dirty_ram_dispatch where the test needs its return value or a stop address. Both
// fixtures need the test BIOS activated first. The second one adds a native translation of a small
// RAM routine, so that the same address can run natively or interpreted and the fingerprint log of
// both can be compared.
constexpr uint32_t LOAD = 0x80100000;
constexpr uint32_t LOAD_OFF = 0x100000;
// Programs reach this area as 0x80110000, while the host reads it by RAM offset. It starts 0x10000
// bytes above LOAD_OFF, so a longer image would overlap its own results.
constexpr uint32_t OUT_OFF = 0x110000;
constexpr uint32_t STACK = 0x801FFF00;

class RamCodeRunTest : public InterpreterTest {
protected:
    // Kept as a fixture member so that the pointer handed to dirty_ram_register_text_image stays
    // valid for the whole test.
    std::vector<uint8_t> text_image = std::vector<uint8_t>(0x400, 0);

    void SetUp() override
    {
        InterpreterTest::SetUp();
        ASSERT_EQ(psx_bios_activate(&BACKEND), 1);
        reset_hits();
        ctx.gpr[SP] = STACK;
        // A zero return address makes a final jr $31 end at pc 0, which run_program expects.
        ctx.gpr[RA] = 0;
    }

    // Builds the program, loads it at LOAD and runs it through the dispatcher until jr $zero.
    void run_program(const char* name, const std::string& source)
    {
        std::string log;
        std::vector<uint8_t> image = guest_program::build(name, source, LOAD, &log);
        // A failed assertion returns from run_program only, so the calling test still goes on to
        // its own checks.
        ASSERT_FALSE(image.empty()) << log;
        std::memcpy(g_psx_ram + LOAD_OFF, image.data(), image.size());
        psx_dispatch(&ctx, LOAD);
        EXPECT_EQ(ctx.pc, 0u);
        EXPECT_EQ(g_psx_dispatch_depth, 0);
    }

    // Index counts words, not bytes: out(3) reads RAM offset 0x11000C.
    uint32_t out(int i) const { return ram_word(OUT_OFF + 4 * i); }

    // Game text 0x10000-0x103FF registered with RAM equal to it: the native test routines are intact.
    void register_text()
    {
        // The copy has to come before the registration, because the routines count as intact only
        // while RAM equals the image.
        std::memcpy(text_image.data(), g_psx_ram + 0x10000, text_image.size());
        dirty_ram_register_text_image(0x10000, text_image.data(), uint32_t(text_image.size()));
    }
};

TEST_F(RamCodeRunTest, CountdownLoopExactCycles)
{
    // The clock and the instruction counter are compared as differences, so their values before
    // the run do not matter.
    uint64_t start = clock();
    uint64_t insns = g_dirty_ram_insns_run;
    run_program("countdown.S", R"(
        .set noreorder
        .globl _start
_start: addiu $8, $0, 5
loop:   addiu $8, $8, -1
        bne $8, $0, loop
        nop
        jr $31
        nop
)");
    EXPECT_EQ(ctx.gpr[T0], 0u);
    // One cycle per instruction: 1 + 5 * 3 + 2.
    EXPECT_EQ(clock() - start, 18u);
    EXPECT_EQ(g_dirty_ram_insns_run - insns, 18u);
}

TEST_F(RamCodeRunTest, LoadTimingInALoopExactCycles)
{
    // The loaded value is 7 and the program adds 1, so out(1) is 8 only if the addu sees the
    // finished load.
    put_ram_word(OUT_OFF, 7);
    uint64_t start = clock();
    run_program("loads.S", R"(
        .set noreorder
        .globl _start
_start: lui $9, 0x8011
        lw $8, 0($9)
        addiu $10, $0, 1
        addiu $11, $0, 2
        addu $12, $8, $10
        sw $12, 4($9)
        jr $31
        nop
)");
    EXPECT_EQ(out(1), 8u);
    // lui 1, lw 8, addiu 1 (arms 5 credits of r8), addiu 0 (a credit), addu 0 (a credit, then
    // names r8), sw 1, jr 1, nop 1.
    EXPECT_EQ(clock() - start, 13u);
}

TEST_F(RamCodeRunTest, WorkloadProgramInC)
{
    // The volatile operands keep the divisions and the 64-bit product from being folded at compile
    // time, so the guest instructions produce the results.
    run_program("workload.c", R"(
typedef unsigned int u32;
static int data[8] = {5, -3, 7, 1, 8, -2, 6, 4};
struct __attribute__((packed)) P { char c; u32 w; };
static struct P packed = {1, 0x11223344};
static u32 syscall1(u32 a0) {
    register u32 r4 __asm__("$4") = a0; register u32 r2 __asm__("$2");
    __asm__ volatile("syscall" : "=r"(r2) : "r"(r4) : "memory"); return r2;
}
void _start(void) {
    volatile u32* out = (u32*)0x80110000;
    for (int i = 0; i < 8; i++)
        for (int j = i + 1; j < 8; j++)
            if (data[j] < data[i]) { int t = data[i]; data[i] = data[j]; data[j] = t; }
    u32 sum = 0;
    for (int i = 0; i < 8; i++) sum = sum * 31 + (u32)data[i];
    out[0] = sum;
    out[1] = (u32)data[0] | ((u32)data[7] << 16);
    out[2] = packed.w;
    volatile int a = 5, z = 0, m = (int)0x80000000, n1 = -1, neg = -5;
    out[3] = (u32)(a / z); out[4] = (u32)(a % z);
    out[5] = (u32)(neg / z);
    out[6] = (u32)(m / n1); out[7] = (u32)(m % n1);
    volatile u32 ua = 5, uz = 0;
    out[8] = ua / uz;
    volatile int x = 0x12345678, y = -3;
    long long p = (long long)x * y;
    out[9] = (u32)p; out[10] = (u32)(p >> 32);
    out[11] = syscall1(1);
    out[12] = syscall1(2);
    out[13] = (u32)(-7 >> 1) ^ ((u32)0x80000000 >> 31);
}
)");
    // The expected hash folds the values in ascending order. Each step multiplies by 31, so an
    // array left in another order would normally give a different sum.
    uint32_t sum = 0;
    for (int v : {-3, -2, 1, 4, 5, 6, 7, 8})
        sum = sum * 31 + uint32_t(v);
    EXPECT_EQ(out(0), sum);
    // data[0] is -3, and its sign extension already fills the upper half: 0xFFFFFFFD | 0x00080000
    // is still 0xFFFFFFFD. The 8 from data[7] therefore leaves no trace in this word.
    EXPECT_EQ(out(1), (uint32_t(-3) & 0xFFFF) | (8u << 16) | 0xFFFF0000u);
    EXPECT_EQ(out(2), 0x11223344u);
    // Division by zero does not trap on this CPU: 5 / 0 gives quotient -1 and remainder 5, and the
    // negative dividend -5 gives quotient 1.
    EXPECT_EQ(out(3), 0xFFFFFFFFu);
    EXPECT_EQ(out(4), 5u);
    EXPECT_EQ(out(5), 1u);
    // 0x80000000 / -1 does not fit in 32 bits; the quotient stays 0x80000000 with remainder 0.
    EXPECT_EQ(out(6), 0x80000000u);
    EXPECT_EQ(out(7), 0u);
    EXPECT_EQ(out(8), 0xFFFFFFFFu);
    // The product is -0x369D0368, so the low word is 0xC962FC98 and the high word is the sign,
    // 0xFFFFFFFF.
    int64_t p = int64_t(0x12345678) * -3;
    EXPECT_EQ(out(9), uint32_t(p));
    EXPECT_EQ(out(10), uint32_t(uint64_t(p) >> 32));
    EXPECT_EQ(out(11), 0u); // SR.IEc was clear
    EXPECT_EQ(out(12), 0u);
    // The syscall with argument 2 runs last and must leave IEc (bit 0) and interrupt mask bit 10
    // set.
    EXPECT_EQ(ctx.cop0[COP0_SR] & 0x401, 0x401u);
    // The signed shift keeps the sign, -7 >> 1 = -4, and the unsigned one brings in zeros, giving
    // 1.
    EXPECT_EQ(out(13), uint32_t(-4) ^ 1u);
}

// A kernel handler at 0x80 in changed kernel RAM: stores Cause, EPC and BadVaddr, resumes at
// the address the program left at 0x108.
constexpr uint32_t HANDLER[] = {
    0x401A6800, // mfc0 k0, Cause
    0xAC1A0100, // sw k0, 0x100(zero)
    0x401A7000, // mfc0 k0, EPC
    0xAC1A0104, // sw k0, 0x104(zero)
    0x401A4000, // mfc0 k0, BadVaddr
    0xAC1A010C, // sw k0, 0x10C(zero)
    0x8C1A0108, // lw k0, 0x108(zero)
    0x00000000, // nop
    0x03400008, // jr k0
    0x42000010, // rfe
};

TEST_F(RamCodeRunTest, AddressErrorsReachTheVector)
{
    // The handler's ten words fill 0x80-0xA7 and so stay clear of the slots it uses from 0x100 on.
    for (uint32_t i = 0; i < std::size(HANDLER); ++i)
        put_ram_word(0x80 + 4 * i, HANDLER[i]);
    // Without this mark the handler would not run: an intact kernel address is declined, as
    // EntriesDeclinedOrEnded checks.
    dirty_ram_mark_executable_range(0, 0x1000);
    // BEV is clear in this value, which selects the exception vector in RAM at 0x80000080 rather
    // than the one in ROM.
    ctx.cop0[COP0_SR] = 1;
    run_program("adel.S", R"(
        .set noreorder
        .globl _start
_start: la $8, resume1
        sw $8, 0x108($0)
        lui $9, 0x8011
        lw $10, 2($9)          # address error: resumes at resume1
        addiu $11, $0, 99      # skipped
resume1:
        lw $12, 0x100($0)
        lw $13, 0x104($0)
        lui $9, 0x8011
        sw $12, 0($9)
        sw $13, 4($9)
        la $8, resume2
        sw $8, 0x108($0)
        beq $0, $0, skip       # its delay slot faults: the branch does not happen
        sw $0, 1($9)
        addiu $11, $0, 77      # skipped by the handler, not by the branch
skip:   addiu $14, $0, 55
resume2:
        lw $12, 0x100($0)
        lw $13, 0x104($0)
        sw $12, 8($9)
        sw $13, 12($9)
        jr $31
        nop
)");
    // Cause holds the exception code from bit 2 up: 4 is an address error on a load, 5 on a store.
    // Bit 31 in the second value says the fault was in a delay slot.
    EXPECT_EQ(out(0), 4u << 2);
    EXPECT_EQ(out(1), LOAD + 4 * 4); // the lw (la is two instructions)
    EXPECT_EQ(out(2), 0x80000000u | (5u << 2));
    // Register 11 would hold 99 or 77 if either skipped addiu had run, and register 14 would hold
    // 55 if the branch had been taken.
    EXPECT_EQ(ctx.gpr[11], 0u);
    EXPECT_EQ(ctx.gpr[14], 0u);
    EXPECT_EQ(out(3), LOAD + 4 * 14); // EPC is the branch
    // The handler overwrites this slot on each exception, so it shows the second fault, the store
    // to 0x80110000 + 1.
    EXPECT_EQ(ram_word(0x10C), 0x80110001u);
}

TEST_F(RamCodeRunTest, JalIntoNativeRoutinesAndContractBreach)
{
    // The native routines are called only while the game text matches its registered image, so
    // this must precede the run. The program keeps its return address in $16 because each jal
    // overwrites $31.
    register_text();
    uint64_t first = g_psx_bail_first, flattened = g_psx_bail_flattened;
    run_program("native_call.S", R"(
        .set noreorder
        .globl _start
_start: move $16, $31
        addiu $4, $0, 2
        jal 0x80010200
        addiu $5, $0, 3        # delay slot
        lui $9, 0x8011
        sw $2, 0($9)
        jal 0x80010300         # returns with sp moved: the call bails, execution goes on at ra
        nop
        lui $9, 0x8011
        sw $29, 4($9)
        jr $16
        nop
)");
    EXPECT_EQ(hits[H_NATIVE_ADD], 1u);
    EXPECT_EQ(hits[H_NATIVE_BREACH], 1u);
    // 2 + 3: the second argument is set in the delay slot, so it must have run before the native
    // routine read it.
    EXPECT_EQ(out(0), 5u);
    // The moved stack pointer is kept, not put back: the program goes on with the value the
    // routine left.
    EXPECT_EQ(out(1), STACK - 16);
    EXPECT_EQ(g_psx_bail_first, first + 1);
    EXPECT_EQ(g_psx_bail_flattened, flattened + 1);
    EXPECT_EQ(g_psx_call_bail, 0);
    EXPECT_EQ(g_mixed_depth, 0);
}

TEST_F(RamCodeRunTest, JalToBiosRoutineRunsAsNestedCall)
{
    // jal 0x80006000, then addiu t0, 42 and jr $zero. T0 can become 42 only if the routine returns
    // to LOAD + 8, past the delay slot.
    put_words(LOAD_OFF, {j_type(0x03, 0x80006000), NOP, i_type(0x09, 0, T0, 42), r_type(0x08, 0, 0, 0), NOP});
    psx_dispatch(&ctx, LOAD);
    EXPECT_EQ(hits[H_LEAF], 1u);
    EXPECT_EQ(g_nl_exit_code, 13u);
    EXPECT_EQ(ctx.gpr[T0], 42u);
}

TEST_F(RamCodeRunTest, InstructionGuardYields)
{
    // beq $0, $0 with offset -1 targets LOAD + 4 - 4, its own address, so only the guard can end
    // the run.
    put_words(LOAD_OFF, {i_type(0x04, 0, 0, 0xFFFF), NOP});
    uint64_t yields = g_dirty_ram_guard_yields;
    EXPECT_EQ(dirty_ram_dispatch(&ctx, LOAD, 0), 1);
    // A yield leaves a usable pc, unlike the unsupported case below, which ends with pc 0.
    EXPECT_EQ(ctx.pc, LOAD);
    EXPECT_STREQ(g_dirty_ram_last_unsupported_reason, "instruction guard");
    EXPECT_EQ(g_dirty_ram_last_unsupported_pc, LOAD);
    EXPECT_EQ(g_dirty_ram_guard_yields, yields + 1);
    EXPECT_EQ(g_dirty_interp_active, 0);
}

TEST_F(RamCodeRunTest, UnsupportedFirstDeclinesAndLaterEndsTheRun)
{
    // Nothing has run yet when the first word is unsupported, so the dispatcher can still decline
    // with 0.
    put_words(LOAD_OFF, {0xFC000000});
    EXPECT_EQ(dirty_ram_dispatch(&ctx, LOAD, 0), 0);
    uint64_t midblock = g_dirty_ram_unsupported_midblock;
    put_words(LOAD_OFF, {NOP, NOP, 0xFC000000});
    // A nonzero pc set beforehand shows that the run itself wrote the 0 checked below.
    ctx.pc = 0x1234;
    EXPECT_EQ(dirty_ram_dispatch(&ctx, LOAD, 0), 1);
    EXPECT_EQ(ctx.pc, 0u);
    EXPECT_EQ(g_dirty_ram_last_unsupported_insns, 2u);
    EXPECT_EQ(g_dirty_ram_last_unsupported_pc, LOAD + 8);
    EXPECT_EQ(g_dirty_ram_last_unsupported_entry, LOAD);
    EXPECT_EQ(g_dirty_ram_unsupported_midblock, midblock + 1);
    EXPECT_EQ(g_pczero_latched, 1);
    // The latch records the run's entry, not the address of the failing word, LOAD + 8.
    EXPECT_EQ(g_pczero_addr, LOAD);
}

TEST_F(RamCodeRunTest, EntriesDeclinedOrEnded)
{
    // Outside the first 2 MB (the ROM included): declined without side effects.
    EXPECT_EQ(dirty_ram_dispatch(&ctx, 0xBFC00000, 0), 0);
    EXPECT_EQ(dirty_ram_dispatch(&ctx, 0x80200000, 0), 0);
    // Intact kernel area: declined.
    EXPECT_EQ(dirty_ram_dispatch(&ctx, 0x80000100, 0), 0);
    // The exception sentinel outside an exception ends with pc 0.
    uint64_t dirty = g_sentinel_reach_dirty, traps = g_sentinel_reach_traps, zero = g_pczero_count;
    EXPECT_EQ(dirty_ram_dispatch(&ctx, 0x80000048, 0), 1);
    EXPECT_EQ(ctx.pc, 0u);
    EXPECT_EQ(g_sentinel_reach_dirty, dirty + 1);
    EXPECT_EQ(g_sentinel_reach_traps, traps + 1);
    EXPECT_EQ(g_pczero_count, zero + 1);
    EXPECT_EQ(g_dirty_interp_active, 0);
    EXPECT_EQ(g_exec_phase, 0);
}

TEST_F(RamCodeRunTest, KernelAreaRunEndsAtItsFirstBranch)
{
    dirty_ram_mark_executable_range(0x1000, 0x100);
    // The bne sits at 0x80001004, so its target is 0x80001008 + 0x10 * 4 = 0x80001048. The delay
    // slot still runs and takes T0 from 1 to 2, and then the run returns the target in pc without
    // executing there.
    put_words(0x1000, {i_type(0x09, 0, T0, 1), i_type(0x05, T0, 0, 0x10), i_type(0x09, T0, T0, 1), NOP});
    EXPECT_EQ(dirty_ram_dispatch(&ctx, 0x80001000, 0), 1);
    EXPECT_EQ(ctx.pc, 0x80001000u + 8 + 0x40);
    EXPECT_EQ(ctx.gpr[T0], 2u);
}

TEST_F(RamCodeRunTest, StopAddressEndsTheRun)
{
    // Two of the four words run; the other two lie past the stop address.
    put_words(LOAD_OFF, {NOP, NOP, NOP, NOP});
    EXPECT_EQ(dirty_ram_dispatch(&ctx, LOAD, LOAD + 8), 1);
    EXPECT_EQ(ctx.pc, LOAD + 8);
}

TEST_F(RamCodeRunTest, GameStartLatchAndActions)
{
    fntrace_set_game_range(LOAD, 0);
    EXPECT_EQ(fntrace_is_game_started(), 0);
    // Nonzero words make the clearing of the first 16 bytes at game start visible.
    put_words(0, {0x11111111, 0x22222222, 0x33333333, 0x44444444});
    put_words(LOAD_OFF, {r_type(0x08, RA, 0, 0), NOP});
    // The range was set with 0x80100000 but the dispatch uses 0x00100000, so the entry must be
    // recognised whatever its segment bits.
    psx_dispatch(&ctx, LOAD & 0x1FFFFFFF);
    EXPECT_EQ(fntrace_is_game_started(), 1);
    for (uint32_t i = 0; i < 16; i += 4)
        EXPECT_EQ(ram_word(i), 0u);
    // Later dispatches start nothing again.
    put_words(0, {0x11111111});
    psx_dispatch(&ctx, LOAD);
    EXPECT_EQ(ram_word(0), 0x11111111u);
}

TEST_F(RamCodeRunTest, GameStartsWhenIntactTextRuns)
{
    fntrace_set_game_range(LOAD, 0);
    put_words(NATIVE_ADD & 0x1FFFFF, {r_type(0x08, 0, 0, 0), NOP});
    psx_dispatch(&ctx, NATIVE_ADD);
    EXPECT_EQ(fntrace_is_game_started(), 0); // no text image registered yet
    // The image is copied from RAM as it now stands, including the jr just written, so the text
    // counts as intact.
    register_text();
    psx_dispatch(&ctx, NATIVE_ADD);
    EXPECT_EQ(fntrace_is_game_started(), 1);
}

TEST_F(RamCodeRunTest, BreakIsFatal)
{
    // In this style the child process runs the test again from its start, so SetUp and the lines
    // before the death check execute there too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The code field starts at bit 6: 0x0007000D >> 6 = 0x1C00. The leading NOP puts the break at
    // LOAD + 4.
    put_words(LOAD_OFF, {NOP, 0x0007000D}); // break 0x1C00
    EXPECT_EXIT(dirty_ram_dispatch(&ctx, LOAD, 0), testing::ExitedWithCode(1), "BREAK @ PC=0x80100004, code=0x01C00");
}

TEST_F(RamCodeRunTest, RecursionLimitHasAFloorOf32)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("PSX_RECURSION_LIMIT", "5", 1);
    // Has to follow the setenv, so that the limit is read again with the new value.
    platform::env_reset_for_tests();
    put_words(LOAD_OFF, {r_type(0x08, 0, 0, 0), NOP});
    // Depth 32 still passes although the variable asks for 5, and 33 trips the guard: the limit in
    // force is 32.
    g_psx_dispatch_depth = 32;
    EXPECT_EQ(dirty_ram_dispatch(&ctx, LOAD, 0), 1);
    g_psx_dispatch_depth = 33;
    EXPECT_EXIT(dirty_ram_dispatch(&ctx, LOAD, 0), testing::ExitedWithCode(1), "dispatch recursion guard tripped");
    // The depth is global, and run_program in other tests expects it to be 0.
    g_psx_dispatch_depth = 0;
}

} // namespace

// ---- overlay fingerprint log around dispatches of overlay candidates ----

namespace {

constexpr uint32_t CAND = 0x80050000;
constexpr uint32_t CAND_OFF = 0x50000;

// The native translation of the candidate below: v0 += 1, return.
void candidate_native(CPUState* cpu)
{
    // Must have the same effect as the guest words at CAND, since the tests expect +1 from either
    // path.
    cpu->gpr[V0] += 1;
    cpu->pc = cpu->gpr[RA];
}

// Registers three guest words as an overlay candidate with a matching native function. The order
// in SetUp matters: the code must be in RAM before its CRC is taken, and the candidate registered
// before any dispatch.
class OverlayFingerprintDispatch : public RamCodeRunTest {
protected:
    void SetUp() override
    {
        RamCodeRunTest::SetUp();
        put_words(CAND_OFF, {i_type(0x09, V0, V0, 1), r_type(0x08, RA, 0, 0), NOP});
        ManifestFunction f;
        f.valid = 1;
        f.entry = CAND;
        f.nranges = 1;
        f.start[0] = CAND;
        // Three instructions of 4 bytes, the delay slot of the jr included.
        f.len[0] = 12;
        f.crc = ranges_crc(g_psx_ram, f.start, f.len, 1);
        ASSERT_GE(overlay_register_candidate(f, candidate_native, 0, OVERLAY_TIER_GCC), 0);
        overlay_loader_mark_active();
        overlay_fp_reset_for_tests(1);
        g_insn_log_frozen = 0;
    }
    void TearDown() override { overlay_fp_reset_for_tests(-1); }

    // The fingerprint records written so far, as the file shows them.
    static std::string fingerprints()
    {
        // The process id keeps test processes running at the same time from sharing the file.
        std::string path = testing::TempDir() + "corv_fp_dispatch_" + std::to_string(getpid()) + ".json";
        EXPECT_GE(overlay_loader_write_fp_file(path.c_str()), 0);
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        unlink(path.c_str());
        return text;
    }
    static size_t count(const std::string& text, const std::string& what)
    {
        size_t n = 0;
        // The search moves on by one character after each match, so overlapping matches count too.
        for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; ++at) ++n;
        return n;
    }
};

TEST_F(OverlayFingerprintDispatch, NativeAndInterpretedRunsAreLoggedOncePerDispatch)
{
    ctx.gpr[V0] = 5;
    overlay_loader_set_native_exec(1);
    EXPECT_EQ(dirty_ram_dispatch(&ctx, CAND, 0), 1);
    EXPECT_EQ(ctx.gpr[V0], 6u);
    overlay_loader_set_native_exec(0);  // held back: the interpreter runs it
    EXPECT_EQ(dirty_ram_dispatch(&ctx, CAND, 0), 1);
    EXPECT_EQ(ctx.gpr[V0], 7u);
    const std::string text = fingerprints();
    EXPECT_EQ(count(text, "{\"seq\":"), 2u);
    // Sequence numbers start at 0, so this is the second record. Its position splits the text: the
    // native run must appear before it and the interpreted run after it.
    const size_t second = text.find("{\"seq\":1,");
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(text.find("\"native\":1", 0), std::string::npos);
    EXPECT_LT(text.find("\"native\":1"), second);
    EXPECT_NE(text.find("\"native\":0", second), std::string::npos);
    char out_crc[32];
    // The registers have not changed since the second dispatch, so their CRC now must equal the
    // output CRC in that record.
    std::snprintf(out_crc, sizeof out_crc, "\"out\":\"0x%08X\"", overlay_regs_crc(&ctx));
    EXPECT_NE(text.find(out_crc, second), std::string::npos);
}

TEST_F(OverlayFingerprintDispatch, InstructionLogFreezesAtTheNthDispatch)
{
    overlay_loader_set_native_exec(1);
    // The freeze address is a RAM offset, while the dispatches below use the 0x80050000 form.
    g_insn_freeze_addr = CAND_OFF;
    g_insn_freeze_nth = 2;
    g_insn_freeze_count = 0;
    dirty_ram_dispatch(&ctx, CAND, 0);
    EXPECT_EQ(g_insn_log_frozen, 0);
    dirty_ram_dispatch(&ctx, CAND, 0);
    EXPECT_EQ(g_insn_log_frozen, 1);
    // Disarms the global trigger, so that later tests dispatching this address do not freeze the
    // log.
    g_insn_freeze_addr = 0;
}

TEST_F(OverlayFingerprintDispatch, NothingIsLoggedAboveTheRegionFloorOrWithTheLogOff)
{
    overlay_loader_set_native_exec(1);
    overlay_fp_reset_for_tests(0);
    EXPECT_EQ(dirty_ram_dispatch(&ctx, CAND, 0), 1);  // still offered to the loader
    overlay_fp_reset_for_tests(1);
    const uint32_t floor = g_overlay_region_floor;
    // The floor equals the candidate's own offset, so an address exactly on the floor already
    // counts as above it. The old value is put back right after the dispatch because the floor is
    // global.
    g_overlay_region_floor = CAND_OFF;  // the candidate now lies above the floor: interpreted, not logged
    ctx.gpr[V0] = 0;
    EXPECT_EQ(dirty_ram_dispatch(&ctx, CAND, 0), 1);
    g_overlay_region_floor = floor;
    EXPECT_EQ(ctx.gpr[V0], 1u);
    EXPECT_EQ(count(fingerprints(), "{\"seq\":"), 0u);
}

}  // namespace
