/*
 * Drives the automatic overlay capture one tick at a time and checks, after each, which gate it
 * reports, whether a writer started and how often the code provider was asked. Clock and provider
 * are replaced through seams: the tests set g_ms, g_busy, g_accept and the global frame and
 * dispatch counters, then call the tick. A capture spans two ticks, one that starts the writer and
 * a later one that collects its result, so the tests wait for the writer in between.
 */
#include "core/core.h"
#include "frontend/frontend.h"
#include "overlays/capture_internal.h"
#include "overlays/overlays.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

uint64_t g_ms = 0;
uint64_t fake_clock() { return g_ms; }
// g_requests is never reset, so the counts in the table are running totals that start from zero.
int g_busy = 0, g_accept = 1, g_requests = 0;
int provider_busy() { return g_busy; }
int provider_request()
{
    ++g_requests;
    return g_accept;
}
int provider_configured() { return 1; }
const CodeProvider g_provider{"fake", provider_configured, provider_request, provider_busy, nullptr};

// Polls while the state is 1, for at most 2000 sleeps of 5 ms, about ten seconds. A timeout
// returns silently and is left to the caller's later checks.
void wait_for_writer()
{
    int state = 0;
    for (int i = 0; i < 2000; ++i) {
        overlay_autocapture_get_gates(nullptr, &state, nullptr, nullptr, nullptr, nullptr);
        if (state != 1) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

struct Step {
    uint64_t frame, ms;
    uint64_t dispatches;  // added to the dispatch counter before the tick
    int busy, accept;
    const char* gate;
    int requests;  // provider requests so far
    bool wait;     // a capture starts: wait for its writer
};

TEST(Autocapture, GateTable)
{
    fs::path dir = fs::temp_directory_path() / ("corv_autocap_" + std::to_string(getpid()));
    fs::create_directories(dir);
    ASSERT_EQ(overlay_capture_set_path((dir / "overlay_captures.json").c_str()), 1);
    overlay_capture_configure_history(0, nullptr, "");
    overlay_autocapture_set_seams_for_tests(fake_clock, &g_provider);
    EXPECT_STREQ(overlay_autocapture_gate_name(), "none");
    // The frame and time limits of the back-off are alternatives: at frame 1700 only 190 ms have
    // passed since frame 1001, but 699 frames exceed the 600, so a capture starts.
    const Step steps[] = {
        {1, 1000, 0, 0, 1, "disabled", 0, false},
        {2, 1000, 0, 0, 1, "interval", 0, false},   // enabled from here on
        {200, 1100, 50, 0, 1, "none", 0, false},    // sampled, too little new code
        {201, 1200, 0, 0, 1, "interval", 0, false},
        {400, 1300, 200, 1, 1, "none", 0, false},   // the provider is busy: no capture
        {600, 1400, 200, 0, 1, "none", 0, true},    // captured
        {601, 1410, 0, 0, 1, "write-join", 1, false},  // handed over and accepted
        {700, 1500, 200, 0, 1, "interval", 1, false},
        {1000, 1600, 200, 0, 1, "none", 1, true},   // the same content again
        {1001, 1610, 0, 0, 1, "write-join", 1, false},  // futile: not asked, back-off 2
        {1200, 1700, 200, 0, 1, "none", 1, false},  // before 1001 + 600 frames and 10 s: no capture
        {1700, 1800, 200, 0, 0, "none", 1, true},   // captured, new content below
        {1701, 1810, 0, 0, 0, "write-join", 2, false},  // refused: retry after 6 frames
        {1702, 1820, 0, 0, 0, "provider-pending", 2, false},
        {1707, 1830, 0, 0, 1, "provider-pending", 3, false},  // asked again and accepted
    };
    int index = 0;
    for (const Step& s : steps) {
        if (index == 1) {
            overlay_autocapture_set_enabled(1);
            overlay_capture_set_active_for_tests(1);
        }
        // Without a new bit the capture at frame 1700 would repeat the earlier content, count as
        // futile like the one at frame 1000, and not reach the provider.
        if (index == 11) g_dirty_ram_exec_pc_bitmap[0x100000 >> 7] |= 1;  // the next capture differs
        s_frame_count = s.frame;
        g_ms = s.ms;
        g_busy = s.busy;
        g_accept = s.accept;
        g_dirty_window_dispatches += s.dispatches;
        overlay_autocapture_tick();
        EXPECT_STREQ(overlay_autocapture_gate_name(), s.gate) << "step " << index;
        EXPECT_EQ(g_requests, s.requests) << "step " << index;
        if (s.wait) {
            int state = 0;
            overlay_autocapture_get_gates(nullptr, &state, nullptr, nullptr, nullptr, nullptr);
            EXPECT_NE(state, 0) << "step " << index << ": no capture started";
            wait_for_writer();
        }
        if (index == 9) {
            int backoff = 0, futile = 0;
            overlay_autocapture_get_futility(&backoff, &futile);
            EXPECT_EQ(backoff, 2);
            EXPECT_EQ(futile, 1);
        }
        ++index;
    }
    uint32_t triggers = 0;
    overlay_autocapture_get_status(nullptr, &triggers, nullptr);
    // Three requests were made, but the one at frame 1701 was refused; frames 601 and 1707 make
    // the two.
    EXPECT_EQ(triggers, 2u);
    EXPECT_EQ(g_dirty_ram_exec_page_bitmap[0], 0u);
    // Shut down and wait before the fake clock and provider are detached and the folder is
    // deleted, as a writer may still need them.
    overlay_autocapture_shutdown();
    overlay_capture_wait_pending();
    overlay_autocapture_set_seams_for_tests(nullptr, nullptr);
    fs::remove_all(dir);
}

TEST(Autocapture, InstructionThreshold)
{
    // Either limit is enough alone: 100000 instructions or 128 dispatches. The middle case stays
    // one below both and must not capture.
    struct Case {
        uint64_t insns, dispatches;
        bool captures;
    } cases[] = {{100000, 0, true}, {99999, 127, false}, {0, 128, true}};
    fs::path dir = fs::temp_directory_path() / ("corv_autocap_" + std::to_string(getpid()));
    fs::create_directories(dir);
    ASSERT_EQ(overlay_capture_set_path((dir / "overlay_captures.json").c_str()), 1);
    overlay_autocapture_set_seams_for_tests(fake_clock, &g_provider);
    overlay_autocapture_set_enabled(1);
    overlay_capture_set_active_for_tests(1);
    uint64_t frame = 10000;
    for (const Case& c : cases) {
        frame += 1000;  // past the sampling interval and the capture interval
        s_frame_count = frame;
        g_ms += 100000;
        // The counters only grow, so the tick has to measure from a baseline: after the first case
        // the instruction total is already at least 100000, yet the second case must not capture.
        g_dirty_ram_insns_run += c.insns;
        g_dirty_window_dispatches += c.dispatches;
        overlay_autocapture_tick();
        int state = 0;
        overlay_autocapture_get_gates(nullptr, &state, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(state != 0, c.captures) << c.insns << " " << c.dispatches;
        wait_for_writer();
        s_frame_count = ++frame;
        overlay_autocapture_tick();  // collect
    }
    overlay_autocapture_shutdown();
    overlay_capture_wait_pending();
    overlay_autocapture_set_seams_for_tests(nullptr, nullptr);
    fs::remove_all(dir);
}

}  // namespace
