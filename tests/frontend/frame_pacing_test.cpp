// Present cadence rule, panel probe and the deadline pacer on an injected clock.
#include "frontend/frontend.h"
#include "frontend/present_internal.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint64_t kFreq = 1000000;  // microsecond ticks
// Shared by the fake counters and the fake sleep, so a test can read how much time a wait used up.
uint64_t s_now = 0;
std::vector<uint32_t> s_sleeps;

// Stands still between sleeps. It suits calls that should return without spinning, since a spin on
// it would never end.
uint64_t fake_counter() { return s_now; }
uint64_t fake_frequency() { return kFreq; }
// A sleep advances the fake clock; a spin advances it by one tick per read.
void fake_sleep(uint32_t ms)
{
    s_sleeps.push_back(ms);
    s_now += static_cast<uint64_t>(ms) * 1000;
}
// Returns the old value and then steps on, which lets the pacer's final spin reach its deadline.
uint64_t spinning_counter() { return s_now++; }

class PacerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts well above zero so that deadlines in the past, such as s_now - 13 * 10000 =
        // 870,000, do not wrap around as unsigned values.
        s_now = 1000000;
        s_sleeps.clear();
        HostClock clock{fake_counter, fake_frequency, fake_sleep};
        frame_pacing_set_clock_for_tests(&clock);
    }
    void TearDown() override { frame_pacing_set_clock_for_tests(nullptr); }
};

TEST_F(PacerTest, FirstCallStartsWithoutWaiting)
{
    // A zero deadline marks a pacer that has not started. The first call only sets the deadline
    // one period ahead, 10 ms being 10,000 ticks.
    FramePacer p{};
    frame_pacer_wait(&p, 10.0);
    EXPECT_TRUE(s_sleeps.empty());
    EXPECT_EQ(p.deadline, s_now + 10000);
}

TEST_F(PacerTest, WaitsToTheDeadlineAndAdvancesByOnePeriod)
{
    HostClock clock{spinning_counter, fake_frequency, fake_sleep};
    frame_pacing_set_clock_for_tests(&clock);
    FramePacer p{s_now + 10000};
    const uint64_t deadline = p.deadline;
    frame_pacer_wait(&p, 10.0);
    EXPECT_GE(s_now, deadline);
    ASSERT_FALSE(s_sleeps.empty());
    EXPECT_EQ(s_sleeps.front(), 8u);  // 9.998 ms left: whole milliseconds less one, the rest is spun
    // The next deadline is counted from the old one, not from the moment the wait ended: 1,010,000
    // becomes 1,020,000 although the spin has run past it. Small overshoots therefore don't add
    // up.
    EXPECT_EQ(p.deadline, deadline + 10000);
}

TEST_F(PacerTest, LateCallsCatchUpOrResynchronise)
{
    // Five periods behind is still caught up: 950,000 moves on to 960,000, without a sleep, so the
    // next calls also return early until the pacer is level. At thirteen periods behind the
    // backlog is given up and the deadline restarts at now plus one period.
    FramePacer p{s_now - 5 * 10000};
    frame_pacer_wait(&p, 10.0);
    EXPECT_TRUE(s_sleeps.empty());
    EXPECT_EQ(p.deadline, s_now - 4 * 10000);  // one period on, still behind

    p.deadline = s_now - 13 * 10000;
    frame_pacer_wait(&p, 10.0);
    EXPECT_EQ(p.deadline, s_now + 10000);
}

TEST_F(PacerTest, SleepRuleAndHostSleeps)
{
    // Arguments are now, deadline, frequency and the cap. 10,000 ticks are 10 ms, less one gives
    // 9. With 50 ms left the cap of 16 ms applies first, giving 15. 1.5 ms rounds down to 1, less
    // one is 0.
    EXPECT_EQ(frame_pacing_sleep_ms(0, 10000, kFreq, 16000), 9u);
    EXPECT_EQ(frame_pacing_sleep_ms(0, 50000, kFreq, 16000), 15u);  // capped at one period
    EXPECT_EQ(frame_pacing_sleep_ms(0, 1500, kFreq, 16000), 0u);
    // A deadline already past must give 0 and not a huge unsigned difference. The zero frequency
    // below must not be divided by.
    EXPECT_EQ(frame_pacing_sleep_ms(20, 10, kFreq, 16000), 0u);
    EXPECT_EQ(frame_pacing_sleep_ms(0, 10000, 0, 16000), 0u);

    psx_host_sleep_ms(0);
    EXPECT_TRUE(s_sleeps.empty());
    // One request is clamped to 1,000,000 ms and passed on as a single sleep. A zero request never
    // reaches the clock's sleep at all.
    psx_host_sleep_ms(2000000);
    ASSERT_EQ(s_sleeps.size(), 1u);
    EXPECT_EQ(s_sleeps[0], 1000000u);
    EXPECT_EQ(psx_host_mono_ms(), s_now / 1000);
}

// ---- cadence rule on injected panels ----

double s_panel_hz = 0;
int s_panel_display = 0;
bool fake_probe(int* display, double* hz)
{
    *display = s_panel_display;
    *hz = s_panel_hz;
    // A rate of 0 makes the probe report failure, which is how the tests express a panel of
    // unknown refresh.
    return s_panel_hz > 0;
}
// Millisecond time for the probe's rate limit. SetUp does not restore it, so the test that depends
// on it sets its own starting value.
uint64_t s_ticks = 5000;
uint64_t fake_ticks() { return s_ticks; }

class CadenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame_pacing_set_display_probe_for_tests(fake_probe, fake_ticks);
        g_video_vsync = 1;
        g_present_vsync_disabled = 0;
        g_frame_interpolation = 0;
        g_host_refresh_hz = 0;
        // Matches neither display 0 nor display 1 that the fake probe reports, so no display
        // counts as already known.
        g_host_refresh_display_idx = -2;
        g_host_refresh_last_probe_ms = 0;
        s_panel_display = 0;
    }
    void TearDown() override
    {
        frame_pacing_set_display_probe_for_tests(nullptr, nullptr);
        // Puts both periods back together, since a test may have left them at 20 ms or at a
        // panel's period.
        g_guest_frame_period_ms = g_frame_period_ms = 1000.0 / 59.94;
        g_host_refresh_hz = 0;
        g_host_refresh_display_idx = -2;
    }
    void probe(double panel, double guest_period)
    {
        s_panel_hz = panel;
        g_guest_frame_period_ms = g_frame_period_ms = guest_period;
        // With (1, 1) the panel is read again even at an unchanged tick and display, which the
        // case loop relies on. The (0, 0) calls further down are held to the rate limit.
        refresh_host_display_cadence(1, 1);
    }
};

struct CadenceCase {
    double panel_hz;
    double guest_period_ms;
    bool vsync;
    double pacer_period_ms;
};

TEST_F(CadenceTest, PanelsWithinTwoPercentOwnTheCadence)
{
    // The distance is relative to the guest rate. 59.0 Hz against 59.94 is 1.6% off, so vsync
    // paces and the period becomes the panel's. 61.2 Hz is 2.1% off, so the pacer keeps the guest
    // period.
    const CadenceCase cases[] = {
        {59.0, 1000.0 / 59.94, true, 1000.0 / 59.0},
        {60.0, 1000.0 / 59.94, true, 1000.0 / 60.0},
        {61.2, 1000.0 / 59.94, false, 1000.0 / 59.94},
        {144.0, 1000.0 / 59.94, false, 1000.0 / 59.94},
        {50.0, 20.0, true, 20.0},
        {60.0, 20.0, false, 20.0},
    };
    for (const CadenceCase& c : cases) {
        probe(c.panel_hz, c.guest_period_ms);
        EXPECT_EQ(present_vsync_owns_cadence(), c.vsync ? 1 : 0) << c.panel_hz << " Hz";
        EXPECT_EQ(present_effective_swap_interval(), c.vsync ? 1 : 0) << c.panel_hz << " Hz";
        EXPECT_NEAR(g_frame_period_ms, c.pacer_period_ms, 1e-9) << c.panel_hz << " Hz";
    }
}

TEST_F(CadenceTest, SwitchesThatTakeVsyncAway)
{
    probe(60.0, 1000.0 / 59.94);
    ASSERT_EQ(present_vsync_owns_cadence(), 1);
    // Each switch is put back before the next is tried, so each is shown to be enough alone. No
    // new probe is made: the answer follows the globals at the time of the call.
    g_present_vsync_disabled = 1;
    EXPECT_EQ(present_vsync_owns_cadence(), 0);
    g_present_vsync_disabled = 0;
    g_frame_interpolation = 1;
    EXPECT_EQ(present_vsync_owns_cadence(), 0);
    g_frame_interpolation = 0;
    g_video_vsync = -1;  // adaptive vsync is handed on as the swap interval
    EXPECT_EQ(present_effective_swap_interval(), -1);
    g_video_vsync = 0;
    EXPECT_EQ(present_vsync_owns_cadence(), 0);
}

TEST_F(CadenceTest, UnknownRefreshKeepsGuestPacing)
{
    probe(0.0, 1000.0 / 59.94);
    EXPECT_EQ(g_host_refresh_hz, 0.0);
    EXPECT_NEAR(g_frame_period_ms, 1000.0 / 59.94, 1e-9);
    EXPECT_EQ(present_vsync_owns_cadence(), 0);
}

TEST_F(CadenceTest, ProbeIsRateLimitedUnlessTheDisplayChanges)
{
    probe(60.0, 1000.0 / 59.94);
    s_ticks = 10000;
    refresh_host_display_cadence(0, 0);  // display 0 again, but first timed probe: records the time
    s_panel_hz = 144.0;
    s_ticks += 500;
    refresh_host_display_cadence(0, 0);
    EXPECT_EQ(g_host_refresh_hz, 60.0);  // within a second: not re-probed
    s_panel_display = 1;
    // The tick is still 10,500, inside the limit, so only the change of index can bring in the 144
    // Hz.
    refresh_host_display_cadence(0, 0);
    EXPECT_EQ(g_host_refresh_hz, 144.0);  // another display: at once
    EXPECT_EQ(g_host_refresh_display_idx, 1);
}

}  // namespace
