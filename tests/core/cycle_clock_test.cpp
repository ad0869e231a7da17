/*
 * Checks the guest clock, which gathers single cycles in a batch and moves the devices only when
 * the batch is flushed. psx_cycle_count holds the flushed time, and psx_get_cycle_count adds the
 * open batch to it. A flush comes at 64 steps, at the next service point, at a device sync or when
 * the outermost routine ends; servicing then raises interrupts in i_stat and sets a new service
 * point. Further tests cover the one-cycle mode, lockstep replay, the load credits in ctx and the
 * resync after a restore.
 */
#include "runtime_fixture.h"

#include <vector>

namespace {

constexpr uint32_t TIMER0_COUNT = 0x1F801100;
constexpr uint32_t TIMER0_MODE = 0x1F801104;
constexpr uint32_t TIMER0_TARGET = 0x1F801108;
constexpr uint32_t TIMER1_MODE = 0x1F801114;
constexpr uint32_t TIMER1_TARGET = 0x1F801118;
constexpr uint32_t MODE_IRQ_ON_TARGET = 0x10;
// Bit numbers in i_stat, not masks.
constexpr uint32_t LINE_TIMER0 = 4;
constexpr uint32_t LINE_TIMER1 = 5;

// Global because the audio pump hook is a plain function and cannot carry a fixture pointer; SetUp
// empties it for each test.
std::vector<uint64_t> g_pump_cycles;
void record_pump() { g_pump_cycles.push_back(psx_get_cycle_count()); }

class CycleClockTest : public RuntimeTest {
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        g_pump_cycles.clear();
        settle();
    }

    // Arms counter 0 on the system clock to interrupt after `ticks` cycles, as the bus would.
    void arm_timer0(uint32_t ticks)
    {
        // The mode is written after the target because that write restarts the counter at 0. The
        // sync then brings the next service point forward to the event, exactly `ticks` cycles
        // from now.
        timers_write(TIMER0_TARGET, ticks);
        timers_write(TIMER0_MODE, MODE_IRQ_ON_TARGET);
        psx_devices_mmio_sync();
    }

    void steps(int n)
    {
        // Each step is one cycle, and the zero mask names no register whose load credit should be
        // cleared.
        for (int i = 0; i < n; ++i)
            psx_cyc_step(&ctx, 0);
    }
};

struct BatchCase {
    const char* name;
    uint32_t event_distance; // 0: no device event near
    int steps;
    uint64_t clock_delta;
    uint32_t batch;
    bool timer_raised;
};

TEST_F(CycleClockTest, BatchFlushesAtLimitOrServicePoint)
{
    const BatchCase cases[] = {
        {"far service point: 63 steps stay batched", 0, 63, 0, 63, false},
        {"far service point: the 64th step flushes", 0, 64, 64, 0, false},
        {"near event: one step short stays batched", 10, 9, 0, 9, false},
        {"near event: reaching it flushes and services", 10, 10, 10, 0, true},
        {"event one cycle away: single step", 1, 1, 1, 0, true},
    };
    for (const BatchCase& c : cases) {
        // The cases share one test body, so the fixture is set up again for each. Otherwise the 63
        // cycles left over from the first case would make the second flush on its first step.
        SetUp();
        if (c.event_distance)
            arm_timer0(c.event_distance);
        uint64_t start = psx_cycle_count;
        steps(c.steps);
        EXPECT_EQ(psx_cycle_count - start, c.clock_delta) << c.name;
        EXPECT_EQ(g_psx_cyc_batch, c.batch) << c.name;
        EXPECT_EQ(psx_get_cycle_count(), start + uint64_t(c.steps)) << c.name;
        EXPECT_EQ((i_stat >> LINE_TIMER0) & 1, c.timer_raised ? 1u : 0u) << c.name;
    }
}

TEST_F(CycleClockTest, ChargingExactlyToServicePointServicesInSameCall)
{
    arm_timer0(40);
    // Reaching the service point counts as being due: the charge lands on the target, not past it,
    // and the interrupt is already raised when the call returns.
    uint64_t target = psx_next_service_cycle;
    ASSERT_EQ(target, psx_cycle_count + 40);
    psx_cyc_charge(40);
    EXPECT_EQ(psx_cycle_count, target);
    EXPECT_EQ(i_stat & (1u << LINE_TIMER0), 1u << LINE_TIMER0);
    EXPECT_GT(psx_next_service_cycle, target);
}

TEST_F(CycleClockTest, StepPastServicePointServicesAtOnce)
{
    // The resync leaves the service point at 0, which any clock value has passed, so the next step
    // cannot stay in the batch. With no event nearer, the new point is 0x4000 cycles after the
    // clock.
    psx_cycles_resync_after_restore(&ctx);
    ASSERT_EQ(psx_next_service_cycle, 0u);
    uint64_t start = psx_cycle_count;
    psx_cyc_step(&ctx, 0);
    EXPECT_EQ(psx_cycle_count, start + 1);
    EXPECT_EQ(g_psx_cyc_batch, 0u);
    EXPECT_EQ(psx_next_service_cycle, start + 1 + 0x4000);
}

TEST_F(CycleClockTest, InsideRoutineChargesOnlyBatchUntilExit)
{
    arm_timer0(10);
    uint64_t start = psx_cycle_count;
    ++g_psx_cyc_bb_defer; // outer routine
    ++g_psx_cyc_bb_defer; // nested routine
    // While the defer count is above zero, neither the limit of 64 nor the event at cycle 10
    // flushes the batch. The timer interrupt therefore shows up only at the outermost exit, after
    // all 100 cycles.
    steps(100);
    EXPECT_EQ(psx_cycle_count, start);
    EXPECT_EQ(g_psx_cyc_batch, 100u);
    psx_cyc_bb_defer_end();
    EXPECT_EQ(psx_cycle_count, start) << "inner exit keeps the batch";
    psx_cyc_bb_defer_end();
    EXPECT_EQ(psx_cycle_count, start + 100);
    EXPECT_EQ(g_psx_cyc_batch, 0u);
    EXPECT_NE(i_stat & (1u << LINE_TIMER0), 0u);
    psx_cyc_bb_defer_end();
    EXPECT_EQ(g_psx_cyc_bb_defer, 0) << "never below zero";
}

TEST_F(CycleClockTest, IoSyncBringsDevicesToTheAccessCycle)
{
    timers_write(TIMER0_MODE, 0);
    psx_devices_mmio_sync();
    ++g_psx_cyc_bb_defer;
    steps(100);
    // The sync flushes even inside a routine; without that, the counter would still read 0 instead
    // of 100.
    psx_devices_mmio_sync();
    EXPECT_EQ(timers_read(TIMER0_COUNT), 100u);
    EXPECT_EQ(g_psx_cyc_batch, 0u);
    --g_psx_cyc_bb_defer;
}

TEST_F(CycleClockTest, TwoEventsInOneChargeEachGetTheirOwnCycle)
{
    vblank_cycles = 1000;
    interrupts_set_cycles_since_vblank(0);
    psx_set_midframe_audio_pump(record_pump);
    uint64_t fired_before = 0;
    timers_get_debug(1, nullptr, nullptr, nullptr, &fired_before);
    timers_write(TIMER1_TARGET, 300);
    timers_write(TIMER1_MODE, MODE_IRQ_ON_TARGET);
    psx_devices_mmio_sync();
    uint64_t start = psx_cycle_count;
    // The advance stops at each event on the way, so the pump sees the clock at 1000 and 2000
    // rather than at the final 2500. Timer 1 reaches 300 once and, with no repeat bit in its mode,
    // fires a single time.
    psx_advance_cycles(2500);
    EXPECT_EQ(psx_cycle_count, start + 2500);
    ASSERT_EQ(g_pump_cycles.size(), 2u) << "two frames give two vblanks";
    EXPECT_EQ(g_pump_cycles[0], start + 1000);
    EXPECT_EQ(g_pump_cycles[1], start + 2000);
    EXPECT_EQ(g_vblank_raise_count, 2u);
    uint64_t fired = 0;
    timers_get_debug(1, nullptr, nullptr, nullptr, &fired);
    EXPECT_EQ(fired - fired_before, 1u);
    // Bit 0 is the vblank interrupt, pending next to the timer's.
    EXPECT_EQ(i_stat & ((1u << LINE_TIMER1) | 1u), (1u << LINE_TIMER1) | 1u);
}

TEST_F(CycleClockTest, ConservativeModeStepsEveryCycle)
{
    struct Case {
        int conservative;
        uint64_t device_steps;
        bool service_point_zero;
    } cases[] = {{0, 1, false}, {1, 5, true}};
    for (const Case& c : cases) {
        SetUp();
        g_event_step_conservative = c.conservative;
        // Makes the charge of 5 due for service in both modes. The normal mode then services the
        // devices once for all five cycles, the conservative one once per cycle.
        psx_next_service_cycle = psx_cycle_count; // due now
        uint64_t checks = g_spu_sample_service_checks;
        uint64_t start = psx_cycle_count;
        psx_cyc_charge(5);
        EXPECT_EQ(psx_cycle_count, start + 5);
        EXPECT_EQ(g_spu_sample_service_checks - checks, c.device_steps) << c.conservative;
        // The conservative mode holds the service point at 0, so each later cycle is due as well.
        EXPECT_EQ(psx_next_service_cycle == 0, c.service_point_zero) << c.conservative;
        psx_cyc_step(&ctx, 0);
        EXPECT_EQ(psx_get_cycle_count(), start + 6);
        if (c.conservative) {
            EXPECT_EQ(g_psx_cyc_batch, 0u) << "exact mode never batches";
            EXPECT_EQ(psx_next_service_cycle, 0u);
        }
    }
}

TEST_F(CycleClockTest, ConservativeEnvSwitchNeedsLeadingOne)
{
    const struct {
        const char* value;
        int on;
    } cases[] = {{"1", 1}, {"10", 1}, {"0", 0}, {"yes", 0}, {"", 0}};
    // Only the first character decides, so "10" switches the mode on and "yes" does not.
    for (const auto& c : cases) {
        setenv("PSX_EVENT_STEP_CONSERVATIVE", c.value, 1);
        psx_event_step_conservative_env_init();
        EXPECT_EQ(g_event_step_conservative, c.on) << c.value;
    }
}

TEST_F(CycleClockTest, LockstepReplayChargesOnlyDuringCycleReplay)
{
    uint64_t live = psx_cycle_count;
    EXPECT_EQ(psx_cycle_replay_begin(500), 0) << "needs an active lockstep replay";
    g_ls_replay_active = 1;
    // A charge inside lockstep replay but outside a cycle replay is dropped. Between begin and end
    // it goes to the replay's own count, 500 + 7 = 507, and the live clock stays put. A second
    // begin is refused while one is open.
    psx_cyc_charge(7);
    EXPECT_EQ(psx_cycle_count, live) << "replay supplies the timing";
    ASSERT_EQ(psx_cycle_replay_begin(500), 1);
    EXPECT_EQ(psx_cycle_replay_begin(600), 0);
    psx_cyc_charge(7);
    EXPECT_EQ(psx_cycle_replay_end(), 507u);
    EXPECT_EQ(psx_cycle_count, live);
    g_ls_replay_active = 0;
}

TEST_F(CycleClockTest, StepArmsPendingLoadAndClearsNamedCredits)
{
    ctx.ld_credit[9] = 4;
    ctx.ld_credit[0] = 2;
    ctx.ld_pending_reg = 7;
    ctx.ld_pending_latency = 5;
    uint64_t start = psx_get_cycle_count();
    // The step is paid from the credit of the register waited on before the call, here 0, and only
    // then does the pending load take over: credit[0] drops from 2 to 1 while credit[7] starts at
    // its full 5.
    uint32_t armed = psx_cyc_step(&ctx, (1u << 9) | 1u);
    EXPECT_EQ(armed, 7u);
    EXPECT_EQ(psx_get_cycle_count(), start) << "spent the credit of register 0";
    EXPECT_EQ(ctx.ld_credit[0], 1) << "bit 0 of the mask is ignored";
    EXPECT_EQ(ctx.ld_credit[9], 0);
    EXPECT_EQ(ctx.ld_credit[7], 5);
    EXPECT_EQ(ctx.ld_wait_reg, 7);
    EXPECT_EQ(ctx.ld_last_reg, 7);
    EXPECT_EQ(ctx.ld_pending_reg, LD_NO_REG);
    // Nothing pending: slot 32 absorbs the arm, register 32 & 31 = 0 is reported.
    EXPECT_EQ(psx_cyc_step(&ctx, 0), 0u);
    EXPECT_EQ(ctx.ld_last_reg, LD_NO_REG);
    EXPECT_EQ(ctx.ld_wait_reg, 7);
}

TEST_F(CycleClockTest, ResyncAfterRestoreResetsScoreboardAndUnits)
{
    psx_advance_cycles(1234);
    ctx.ld_credit[3] = 2;
    ctx.ld_wait_reg = 3;
    ctx.ld_pending_reg = 4;
    ctx.ld_pending_latency = 5;
    // Stands for a restore that arrives inside nested routines. A count left above zero would keep
    // later cycles in the batch.
    g_psx_cyc_bb_defer = 2;
    psx_cycles_resync_after_restore(&ctx);
    for (LdByte credit : ctx.ld_credit)
        EXPECT_EQ(credit, 0);
    EXPECT_EQ(ctx.ld_wait_reg, 0);
    EXPECT_EQ(ctx.ld_last_reg, LD_NO_REG);
    EXPECT_EQ(ctx.ld_pending_reg, LD_NO_REG);
    EXPECT_EQ(ctx.ld_pending_latency, 0u);
    // Both units are ready at the current cycle, so no wait from before the restore carries over.
    EXPECT_EQ(ctx.muldiv_ready_cycle, psx_cycle_count);
    EXPECT_EQ(ctx.gte_ready_cycle, psx_cycle_count);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
    EXPECT_EQ(psx_next_service_cycle, 0u);
}

} // namespace
