/*
 * Runs small hand-written guest routines through the shared BIOS fixture and checks what they
 * leave in registers, RAM and the runtime's globals. A typical test puts operands in guest RAM and
 * ctx, enters by call() or resume(), and compares the result; a RAM snapshot taken first lets it
 * prove that nothing else was written. Some tests call a routine function directly and so have to
 * set ra or pc themselves. The arithmetic test needs no fixture, only a CPUState of its own.
 */
#include "kit_routines.h"
#include "routine_fixture.h"

#include "core/routine_kit.h"

namespace {

using namespace routine_test;

constexpr uint32_t REG_V0 = 2, REG_V1 = 3, REG_A0 = 4, REG_S0 = 16, REG_S1 = 17, REG_SP = 29, REG_RA = 31;
constexpr uint32_t DATA = 0x80050000;

class RoutineKitTest : public BiosRoutineTest {
protected:
    // Holds for a finished run only: both nesting counters are back at zero, pc is cleared and sp
    // is where the call began, so an unpopped frame fails even when the results are right.
    void expect_returned(Outcome outcome)
    {
        EXPECT_EQ(outcome, Outcome::RETURNED);
        EXPECT_EQ(g_psx_cyc_bb_defer, 0);
        EXPECT_EQ(g_psx_dispatch_depth, 0);
        EXPECT_EQ(ctx.pc, 0u);
        EXPECT_EQ(ctx.gpr[REG_SP], STACK);
    }
};

TEST_F(RoutineKitTest, LeafLoadsStoresAndReturns)
{
    poke(DATA, 41);
    ctx.gpr[REG_A0] = DATA;
    snapshot_ram();
    uint64_t before = psx_get_cycle_count();
    expect_returned(call(kit::LEAF));
    EXPECT_EQ(ctx.gpr[REG_V0], 42u);
    EXPECT_EQ(peek(DATA + 4), 42u);
    EXPECT_EQ(g_psx_last_fn_entry, kit::LEAF);
    // The store is the third instruction, 0x8000B000 + 8.
    EXPECT_EQ(g_debug_last_store_pc, 0x8000B008u);
    EXPECT_GT(psx_get_cycle_count(), before);
    expect_only_changed({{DATA + 4, 4}});
    EXPECT_TRUE(calls.empty());
}

int s_netplay_asks = 0;
int netplay_inactive()
{
    ++s_netplay_asks;
    return 0;
}

// Until a netplay status is registered block ends answer "inactive" themselves; once one is,
// every block end asks it.
TEST_F(RoutineKitTest, BlockEndsAskARegisteredNetplayStatus)
{
    RuntimeHooks hooks{};
    hooks.netplay_active = netplay_inactive;
    runtime_register_hooks(hooks);
    poke(DATA, 41);
    ctx.gpr[REG_A0] = DATA;
    // The counter is never reset, so the test compares against its value before the call.
    const int asks = s_netplay_asks;
    expect_returned(call(kit::LEAF));
    EXPECT_EQ(ctx.gpr[REG_V0], 42u);
    EXPECT_GT(s_netplay_asks, asks);
}

// A misaligned address reaches the trap with the instruction's own address (which ends the run).
TEST_F(RoutineKitTest, MisalignedLoadReachesTheTrap)
{
    // DATA is word aligned, so DATA + 2 fails the lw that opens the routine. The death test runs
    // in a child process, which keeps the trap from ending the whole run.
    ctx.gpr[REG_A0] = DATA + 2;
    EXPECT_DEATH(call(kit::LEAF), "ADEL: addr=0x80050002 PC=0x8000B000");
}

TEST_F(RoutineKitTest, CallerResumesThroughItsContinuationStub)
{
    stub_result(kit::STUBBED, 0x1234);
    ctx.gpr[REG_A0] = DATA;
    // The routine reuses s0 for its argument, so this value survives only if it is reloaded from
    // the frame.
    ctx.gpr[REG_S0] = 0x5050;
    snapshot_ram();
    expect_returned(call(kit::CALLER));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].address, kit::STUBBED);
    EXPECT_EQ(calls[0].a[0], DATA + 0x10);
    // The jal is at 0x8000B110; its return address skips the delay slot, giving 0x8000B118.
    EXPECT_EQ(calls[0].ra, kit::CALLER_RESUME);
    EXPECT_EQ(calls[0].sp, STACK - 8);
    EXPECT_EQ(peek(DATA + 8), 0x1234u);
    EXPECT_EQ(ctx.gpr[REG_S0], 0x5050u);
    EXPECT_EQ(ctx.gpr[REG_RA], STOP);
    // The plain continuation entry notes its parent's entry.
    EXPECT_EQ(g_psx_last_fn_entry, kit::CALLER);
    // The 8-byte frame holds s0 at STACK - 8 and ra at STACK - 4.
    expect_only_changed({{DATA + 8, 4}, {STACK - 8, 8}});
}

TEST_F(RoutineKitTest, OwnCopyContinuationAfterANativeCallee)
{
    poke(DATA, 9);
    ctx.gpr[REG_A0] = DATA;
    expect_returned(call(kit::COPIER));
    EXPECT_EQ(ctx.gpr[REG_V0], 10u);
    // LEAF stores 9 + 1 = 10 at DATA + 4; the continuation loads that word and shifts it left
    // once, giving 20.
    EXPECT_EQ(ctx.gpr[REG_V1], 20u);
    EXPECT_EQ(ctx.gpr[REG_S1], STOP);
    // LEAF ran in between, so the continuation must have noted COPIER again.
    EXPECT_EQ(g_psx_last_fn_entry, kit::COPIER);
}

TEST_F(RoutineKitTest, AliasEntriesShareOneBody)
{
    struct Case {
        uint32_t entry, v0;
    };
    // ALIAS_B joins the body after the instruction that sets v0 to 1, so its 2 survives.
    for (const Case& c : {Case{kit::ALIAS_A, 1}, Case{kit::ALIAS_B, 2}}) {
        SCOPED_TRACE(c.entry);
        ctx.gpr[REG_V0] = 0;
        expect_returned(call(c.entry));
        EXPECT_EQ(ctx.gpr[REG_V0], c.v0);
        EXPECT_EQ(g_psx_last_fn_entry, c.entry);
    }
    // Called directly, the body neither raises nor lowers the nesting count and ignores an
    // address that is none of its entries.
    g_psx_cyc_bb_defer = 3;
    ctx.gpr[REG_RA] = STOP;
    kit::psx_alias_body_8000B300(&ctx, kit::ALIAS_B);
    EXPECT_EQ(g_psx_cyc_bb_defer, 3);
    EXPECT_EQ(ctx.pc, STOP);
    // Clears what the direct call left, so that the next one can be seen to change nothing.
    ctx.pc = 0;
    ctx.gpr[REG_V0] = 0;
    kit::psx_alias_body_8000B300(&ctx, 0x8000B304);
    EXPECT_EQ(ctx.gpr[REG_V0], 0u);
    EXPECT_EQ(ctx.pc, 0u);
    g_psx_cyc_bb_defer = 0;
}

TEST_F(RoutineKitTest, UnmatchedResumeAddressStartsTheRoutine)
{
    poke(DATA, 1);
    ctx.gpr[REG_A0] = DATA;
    ctx.gpr[REG_RA] = STOP;
    // This is the routine's second instruction, not a resume point. Starting there would skip the
    // load of DATA.
    ctx.pc = 0x8000B004;
    g_psx_last_fn_entry = 0;
    kit::leaf(&ctx);
    EXPECT_EQ(ctx.pc, STOP);
    EXPECT_EQ(ctx.gpr[REG_V0], 2u);
    EXPECT_EQ(g_psx_last_fn_entry, kit::LEAF);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

// The call leaves by an escape at the callee (as a state load does); the saved registers and
// memory alone carry the routine on from its continuation entry.
TEST_F(RoutineKitTest, ResumesAfterAnEscapeFromGuestStateAlone)
{
    stub(kit::STUBBED, {{}, {}, {}, true});
    ctx.gpr[REG_A0] = DATA;
    ctx.gpr[REG_S0] = 0x5050;
    snapshot_ram();
    ASSERT_EQ(call(kit::CALLER), Outcome::ESCAPED);
    Prefix saved = save_prefix();
    // Overwrites the live registers, so anything the resumed run needs must come from the saved
    // prefix or guest RAM.
    std::memset(static_cast<void*>(&ctx), 0xAA, sizeof saved.words);
    load_prefix(saved);
    EXPECT_EQ(ctx.gpr[REG_RA], kit::CALLER_RESUME);
    // Plays the callee's result, which the continuation stores at s0 + 8.
    ctx.gpr[REG_V0] = 0x77;
    ctx.pc = 0;
    expect_returned(resume(ctx.gpr[REG_RA]));
    EXPECT_EQ(peek(DATA + 8), 0x77u);
    EXPECT_EQ(ctx.gpr[REG_S0], 0x5050u);
    EXPECT_EQ(ctx.gpr[REG_RA], STOP);
    expect_only_changed({{DATA + 8, 4}, {STACK - 8, 8}});
}

TEST_F(RoutineKitTest, CycleGuardStopsARoutineThatNeverReturns)
{
    cycle_budget = 10000;
    EXPECT_EQ(call(kit::SPIN), Outcome::RUNAWAY);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

TEST_F(RoutineKitTest, TimedLoadsOfIoRegistersAreRecorded)
{
    constexpr uint32_t I_STAT = 0x1F801070, I_MASK = 0x1F801074;
    psx_write_word(I_MASK, 0x45);
    // Drops earlier entries so that indexes 0 and 1 are the routine's own loads, I_MASK first.
    io.clear();
    EXPECT_EQ(call(kit::IO_POLL), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[REG_V0], 0x45u);
    ASSERT_EQ(io.size(), 2u);
    EXPECT_FALSE(io[0].write);
    EXPECT_EQ(io[0].size, 4u);
    EXPECT_EQ(io[0].address, I_MASK);
    EXPECT_EQ(io[0].value, 0x45u);
    EXPECT_FALSE(io[1].write);
    EXPECT_EQ(io[1].size, 2u);
    EXPECT_EQ(io[1].address, I_STAT);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

// A block that charges two instructions where its PSX_BLOCK states three.
void miscounted(CPUState* ctx)
{
    PSX_ROUTINE(ctx, 0x8000B600)
    PSX_BLOCK(ctx, 0x8000B600, 3) {
        rk::steps(ctx, 2);
        PSX_RETURN(ctx, rk::RA);
    }
    PSX_ROUTINE_END(ctx)
}

TEST_F(RoutineKitTest, ABlockChargingOtherThanItsCountStopsADebugBuild)
{
#ifdef NDEBUG
    // The skip returns from the test, so the death check below is not reached in a release build.
    GTEST_SKIP() << "the check is compiled into debug builds only";
#endif
    EXPECT_DEATH(miscounted(&ctx), "routine block 0x8000B600 charged 2 instructions; its PSX_BLOCK says 3");
}

TEST_F(RoutineKitTest, Cop0MovesAndGpRelativeAddresses)
{
    ctx.cop0[COP0_SR] = 0x401;
    ctx.gpr[28] = 0x8007B9AC;
    rk::mfc0(&ctx, rk::T0, COP0_SR);
    EXPECT_EQ(ctx.gpr[8], 0x401u);
    ctx.gpr[8] = 0x10000;
    rk::mtc0(&ctx, rk::T0, COP0_SR);
    EXPECT_EQ(ctx.cop0[COP0_SR], 0x10000u);
    // 0x8007B9AC - 0x7FF0 = 0x800739BC: the offset is signed.
    EXPECT_EQ(rk::addr(&ctx, rk::GP, -0x7FF0), 0x800739BCu);
}

TEST(RoutineKitMath, DivideAndMultiplyEdgeResults)
{
    CPUState c{};
    c.ld_pending_reg = LD_NO_REG;
    struct Case {
        bool is_signed;
        uint32_t n, d, lo, hi;
    };
    // Division by zero does not trap: hi keeps the dividend and lo is all ones, or 1 for a
    // negative signed dividend. The overflowing 0x80000000 / -1 gives back 0x80000000 with
    // remainder 0. Signed division truncates toward zero, so -7 / 2 is -3 remainder -1.
    const Case cases[] = {
        {true, 7, 0, 0xFFFFFFFF, 7},
        {true, 0xFFFFFFF9, 0, 1, 0xFFFFFFF9},
        {true, 0x80000000, 0xFFFFFFFF, 0x80000000, 0},
        {true, 0xFFFFFFF9, 2, 0xFFFFFFFD, 0xFFFFFFFF},
        {false, 7, 0, 0xFFFFFFFF, 7},
        {false, 0xFFFFFFF9, 2, 0x7FFFFFFC, 1},
    };
    for (const Case& k : cases) {
        c.gpr[8] = k.n;
        c.gpr[9] = k.d;
        if (k.is_signed)
            rk::div(&c, 8, 9);
        else
            rk::divu(&c, 8, 9);
        EXPECT_EQ(c.lo, k.lo) << k.n << "/" << k.d;
        EXPECT_EQ(c.hi, k.hi) << k.n << "/" << k.d;
    }
    // Signed, this is -2 * 3 = -6, so hi is all ones; unsigned, the product is 0x2FFFFFFFA, so hi
    // is 2.
    c.gpr[8] = 0xFFFFFFFE;
    c.gpr[9] = 3;
    rk::mult(&c, 8, 9);
    EXPECT_EQ(c.lo, 0xFFFFFFFAu);
    EXPECT_EQ(c.hi, 0xFFFFFFFFu);
    rk::multu(&c, 8, 9);
    EXPECT_EQ(c.hi, 2u);
    rk::mfhi(&c, 10);
    EXPECT_EQ(c.gpr[10], 2u);
    // lo is nonzero here, so a zero afterwards shows that the write to register 0 was dropped.
    rk::mflo(&c, 0);
    EXPECT_EQ(c.gpr[0], 0u);
}

} // namespace
