// Idle-loop skip: earliest firing, the horizon rounding, the cycle cap, count-down loops
// and loops that store.
#include "runtime_fixture.h"

#include "core/idle_skip.h"

namespace {

constexpr uint32_t LOOP_PC = 0x80010000;

class IdleSkipTest : public RuntimeTest {
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        setenv("PSX_IDLE_SKIP", "1", 1);
        psx_idle_skip_switch_reset();
        psx_idle_detector_reset(0);
        i_mask = 0;
        g_idle_skip_count = 0;
        g_idle_skip_cycles = 0;
        g_idle_note_suppress = 0;
        g_psx_call_bail = 0;
    }
    void TearDown() override
    {
        unsetenv("PSX_IDLE_SKIP");
        psx_idle_skip_switch_reset();
        psx_idle_detector_reset(0);
        RuntimeTest::TearDown();
    }

    // One loop iteration of q cycles closed by a check; returns whether it skipped.
    bool iterate(uint32_t q, bool store = false, int countdown_reg = 0)
    {
        psx_advance_cycles(q);
        if (store)
            ++g_guest_store_count;
        if (countdown_reg)
            --ctx.gpr[countdown_reg];
        uint64_t before = g_idle_skip_count;
        psx_idle_note_check(&ctx, LOOP_PC);
        return g_idle_skip_count != before;
    }

    // Iterations until the first skip (0 when none within the limit).
    int first_skip(uint32_t q, int limit, bool store = false, int countdown_reg = 0)
    {
        for (int i = 1; i <= limit; ++i)
            if (iterate(q, store, countdown_reg))
                return i;
        return 0;
    }
};

TEST_F(IdleSkipTest, SwitchDefaultsOff)
{
    unsetenv("PSX_IDLE_SKIP");
    psx_idle_skip_switch_reset();
    EXPECT_EQ(psx_idle_skip_is_enabled(), 0);
    setenv("PSX_IDLE_SKIP", "10", 1);
    psx_idle_skip_switch_reset();
    EXPECT_EQ(psx_idle_skip_is_enabled(), 1);
    unsetenv("PSX_IDLE_SKIP");
    psx_idle_skip_switch_reset();
    EXPECT_EQ(first_skip(100, 20), 0);
}

TEST_F(IdleSkipTest, EarliestSkipAtSixthCheckAndRoundsToWholeIterations)
{
    struct Case {
        uint32_t quantum;
        uint32_t vblank_cycles;
    };
    for (Case c : {Case{100, 10000}, Case{64, 5000}, Case{0x8000, 1000000}}) {
        SCOPED_TRACE(c.quantum);
        SetUp();
        vblank_cycles = c.vblank_cycles;
        interrupts_set_cycles_since_vblank(0);
        ASSERT_EQ(first_skip(c.quantum, 20), 6);
        uint64_t h_before = c.vblank_cycles - 6ull * c.quantum;
        EXPECT_GE(g_idle_skip_cycles, h_before);
        EXPECT_LT(g_idle_skip_cycles, h_before + c.quantum);
        EXPECT_EQ(g_idle_skip_cycles % c.quantum, 0u);
        EXPECT_EQ(g_idle_skip_last_pc, LOOP_PC);
        EXPECT_EQ(g_idle_skip_last_quantum, c.quantum);
    }
}

TEST_F(IdleSkipTest, NoSkipBeyondCapOrWithinOneQuantumOrOutsideQuantumRange)
{
    struct Case {
        uint32_t quantum;
        uint32_t vblank_cycles;
    };
    // Horizon 2,000,000 cycles away: more than the cap. Horizon within one quantum.
    // Quantum above 0x8000 never forms a pattern.
    for (Case c : {Case{100, 2000000}, Case{3000, 3000 * 7}, Case{0x8001, 3000000}}) {
        SCOPED_TRACE(c.quantum);
        SetUp();
        vblank_cycles = c.vblank_cycles;
        interrupts_set_cycles_since_vblank(0);
        EXPECT_EQ(first_skip(c.quantum, 6), 0);
    }
}

TEST_F(IdleSkipTest, CountDownRegisterLimitsTheSkipAndStaysPositive)
{
    vblank_cycles = 100000;
    interrupts_set_cycles_since_vblank(0);
    ctx.gpr[5] = 10;
    ASSERT_EQ(first_skip(100, 20, false, 5), 6);
    // Ten minus five count-downs leaves K = 4 at the skip: three iterations skipped.
    EXPECT_EQ(g_idle_skip_cycles, 300u);
    EXPECT_EQ(ctx.gpr[5], 1u);
}

TEST_F(IdleSkipTest, LoopsThatStoreOrChangeRegistersAreNeverSkipped)
{
    vblank_cycles = 100000;
    interrupts_set_cycles_since_vblank(0);
    EXPECT_EQ(first_skip(100, 30, true), 0);
    SetUp();
    vblank_cycles = 100000;
    interrupts_set_cycles_since_vblank(0);
    for (int i = 0; i < 30; ++i) {
        ctx.gpr[7] += 1; // counts up: not a count-down
        EXPECT_FALSE(iterate(100));
    }
}

TEST_F(IdleSkipTest, ForgetsInsideABailOrWhenSuppressed)
{
    vblank_cycles = 100000;
    interrupts_set_cycles_since_vblank(0);
    g_psx_call_bail = 1;
    EXPECT_EQ(first_skip(100, 10), 0);
    g_psx_call_bail = 0;
    g_idle_note_suppress = 1;
    EXPECT_EQ(first_skip(100, 10), 0);
    g_idle_note_suppress = 0;
    EXPECT_EQ(first_skip(100, 10), 6);
}

} // namespace
