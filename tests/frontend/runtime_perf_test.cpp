// Runtime performance switches, interval clamping and the benchmark window.
#include "frontend/frontend.h"
#include "frontend/diagnostics_internal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class RuntimePerfTest : public ::testing::Test {
protected:
    // The reset comes before the switch is set because the switches are read on the first tick
    // after a reset. The frame counter is a global that one test moves, so its value is kept and
    // put back in TearDown.
    void SetUp() override
    {
        runtime_perf_reset_for_tests();
        saved_frame = s_frame_count;
        setenv("PSX_RUNTIME_PERF_DIAG", "1", 1);
    }
    void TearDown() override
    {
        unsetenv("PSX_RUNTIME_PERF_DIAG");
        unsetenv("PSX_RUNTIME_PERF_DIAG_MS");
        unsetenv("PSX_BENCH_WINDOW");
        runtime_perf_reset_for_tests();
        s_frame_count = saved_frame;
    }
    // The first tick reads the switches; returns what it printed on both streams.
    std::string first_tick()
    {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        runtime_perf_begin_tick();
        // Stderr is placed first, so the joined text has a fixed order whichever stream was
        // written to first.
        const std::string err = testing::internal::GetCapturedStderr();
        return err + testing::internal::GetCapturedStdout();
    }
    uint64_t saved_frame = 0;
};

struct IntervalCase {
    const char* value;
    const char* expected;
};

TEST_F(RuntimePerfTest, IntervalIsClampedOrReportedInvalid)
{
    // 100 is raised to the floor of 250 and 10000000 is cut to the ceiling of 600000. "5s" is
    // refused as a whole rather than read as 5, so the default of 5000 applies.
    const IntervalCase cases[] = {
        {"100", "corvantis: runtime perf diagnostics enabled: interval=250 ms\n"},
        {"10000000", "corvantis: runtime perf diagnostics enabled: interval=600000 ms\n"},
        {"5s", "corvantis: ignoring invalid PSX_RUNTIME_PERF_DIAG_MS='5s'\n"
               "corvantis: runtime perf diagnostics enabled: interval=5000 ms\n"},
    };
    for (const IntervalCase& c : cases) {
        runtime_perf_reset_for_tests();
        setenv("PSX_RUNTIME_PERF_DIAG_MS", c.value, 1);
        EXPECT_EQ(first_tick(), c.expected) << c.value;
        EXPECT_TRUE(runtime_perf_enabled());
    }
}

TEST_F(RuntimePerfTest, BenchWindowValidation)
{
    // In turn: a start below 1, an end equal to the start, a start that is no number, and a value
    // without a colon. Diagnostics still come on, without a bench part in the banner.
    for (const char* bad : {"0:100", "100:100", "x:5", "7"}) {
        runtime_perf_reset_for_tests();
        setenv("PSX_BENCH_WINDOW", bad, 1);
        EXPECT_EQ(first_tick(), std::string("corvantis: ignoring invalid PSX_BENCH_WINDOW='") + bad +
                                    "' (expected start:end, start >= 1, end > start)\n"
                                    "corvantis: runtime perf diagnostics enabled: interval=5000 ms\n");
    }
}

TEST_F(RuntimePerfTest, BenchWindowPrintsOnceAtItsEnd)
{
    setenv("PSX_BENCH_WINDOW", "100:200", 1);
    // Frame 99 lies just before the window, so this tick prints the banner alone.
    s_frame_count = 99;
    EXPECT_EQ(first_tick(), "corvantis: runtime perf diagnostics enabled: interval=5000 ms, bench=100:200\n");
    testing::internal::CaptureStdout();
    // The loop runs 100 frames past the end of the window, so a second report would be caught.
    for (s_frame_count = 100; s_frame_count <= 300; ++s_frame_count) {
        runtime_perf_begin_tick();
        runtime_perf_end_tick();
    }
    const std::string out = testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 makes this a prefix test, which leaves the varying wall
    // time out. The frame count is 200 - 100.
    EXPECT_EQ(out.rfind("[BENCH] window=100:200 frames=100 wall_ms=", 0), 0u) << out;
    EXPECT_EQ(out.find("[BENCH]", 1), std::string::npos);
}

TEST_F(RuntimePerfTest, OffUnlessSwitchedOn)
{
    // Replaces the "1" that SetUp stored.
    setenv("PSX_RUNTIME_PERF_DIAG", "0", 1);
    EXPECT_EQ(first_tick(), "");
    EXPECT_FALSE(runtime_perf_enabled());
}

}  // namespace
