/*
 * Drives the audio pump from a hand-set psx_cycle_count with no device open, and checks how
 * emulated cycles become rendered frames. A frame costs 768 cycles and the remainder is carried to
 * the next pump. Results are read back from the audio trace: the event total is noted, the pump
 * runs, and the events added since are searched. Later tests go through sdl_audio_update, which
 * sets s_audio_gate to 0 when open, 1 when muted and 2 for the turbo sink. This state is global,
 * so SetUp has to restart it for each test.
 */
#include "frontend/frontend.h"
#include "frontend/audio_internal.h"

#include "core/core.h"
#include "devices/devices.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class AudioPump : public ::testing::Test {
protected:
    void SetUp() override {
        sdl_audio_reset_for_tests();
        sdl_audio_device = 0;  // no device: the pump still renders to keep the SPU in time
        audio_trace_init();
        spu_init();
        psx_cycle_count = 0;
    }
    void TearDown() override { psx_cycle_count = 0; }

    // Frames rendered by the last pump event, or -1 when no new pump event.
    int64_t pump_at(uint64_t cycles, bool sink = false) {
        const uint64_t before = audio_trace_events_total();
        psx_cycle_count = cycles;
        sdl_audio_pump(sink);
        return last_pump_frames(before);
    }
    static int64_t last_pump_frames(uint64_t before) {
        const uint64_t added = audio_trace_events_total() - before;
        // The spare slot keeps the vector non-empty when no event was added, so data() can still
        // be passed on.
        std::vector<AudioTraceEvent> ev(added + 1);
        const uint32_t n = audio_trace_events_get(ev.data(), static_cast<uint32_t>(added));
        // Testing the index before decrementing it lets n = 0 end at once and keeps the unsigned
        // index from wrapping inside the body.
        for (uint32_t i = n; i-- > 0;)
            if (ev[i].type == AUDIO_EV_PUMP) return ev[i].value;
        return -1;
    }
    static uint64_t count_events(uint16_t type) {
        std::vector<AudioTraceEvent> ev(4096);
        const uint32_t n = audio_trace_events_get(ev.data(), 4096);
        uint64_t c = 0;
        for (uint32_t i = 0; i < n; ++i) c += ev[i].type == type;
        return c;
    }
};

TEST_F(AudioPump, ClockTurnsCyclesIntoFramesWithCarry) {
    EXPECT_EQ(pump_at(10000), -1);  // first pump only starts the clock
    EXPECT_EQ(pump_at(11000), 1);   // 1,000 cycles: 1 frame, 232 carried
    EXPECT_EQ(pump_at(11536), 1);   // 536 + 232 = 768
    // 767 cycles are one short of a frame but stay in the carry, so the next pump, 7,680 cycles
    // after 11536, gets exactly 10 frames.
    EXPECT_EQ(pump_at(11536 + 767), -1);
    EXPECT_EQ(pump_at(11536 + 768 * 10), 10);
}

TEST_F(AudioPump, LongGapRendersOneCappedBurst) {
    pump_at(10000);
    // 2,000,000 cycles are 2,604 frames with 128 cycles over. Had those 128 been kept, the 767
    // below would make 895 and render a frame.
    EXPECT_EQ(pump_at(10000 + 2000000), AUDIO_PUMP_MAX_FRAMES);
    // The remainder was dropped with the carry: 767 more cycles render nothing.
    EXPECT_EQ(pump_at(10000 + 2000000 + 767), -1);
}

TEST_F(AudioPump, ResyncRestartsTheClock) {
    pump_at(1000);
    g_audio_cycle_resync = true;
    // The 50 frames that went by are not rendered, because this pump only sets a new start. The
    // next one counts from here: 52 - 50 = 2.
    EXPECT_EQ(pump_at(1000 + 768 * 50), -1);
    EXPECT_FALSE(g_audio_cycle_resync);
    EXPECT_TRUE(g_audio_unmute_resync);
    EXPECT_EQ(pump_at(1000 + 768 * 52), 2);
}

TEST_F(AudioPump, SinkCountsDiscardedFrames) {
    s_frame_count = 0;
    psx_cycle_count = 5000;
    sdl_audio_update(false, true);  // starts the clock in the sink
    EXPECT_EQ(s_audio_gate, 2);
    EXPECT_TRUE(g_turbo_audio_sink_active);
    psx_cycle_count += 768 * 100;
    sdl_audio_pump_midframe();
    EXPECT_EQ(g_turbo_audio_sink_frames, 100u);
    // These 7 frames fall due as the sink closes, so they must not be added to the 100 already
    // discarded.
    psx_cycle_count += 768 * 7;
    sdl_audio_update(false, false);  // leaving turbo starts a fade-in
    EXPECT_EQ(g_turbo_audio_sink_frames, 100u);
    EXPECT_FALSE(g_turbo_audio_sink_active);
    EXPECT_EQ(sdl_audio_fadein_left, AUDIO_FADE_FRAMES);
    EXPECT_EQ(s_audio_gate, 0);
    EXPECT_EQ(count_events(AUDIO_EV_MUTE), 1u);
    EXPECT_EQ(count_events(AUDIO_EV_UNMUTE), 1u);
}

TEST_F(AudioPump, MovieSkipMutesThenHoldsEightVblanks) {
    psx_cycle_count = 1000;
    sdl_audio_update(false, false);
    for (int i = 0; i < 3; ++i) {
        psx_cycle_count += 768 * 735;
        sdl_audio_update(true, false);
        EXPECT_EQ(s_audio_gate, 1);
        sdl_audio_pump_midframe();  // muted: does nothing
    }
    EXPECT_EQ(count_events(AUDIO_EV_MUTE), 1u);
    const uint64_t pumps = audio_trace_events_total();
    for (int i = 0; i < 8; ++i) {
        psx_cycle_count += 768 * 735;
        sdl_audio_update(false, false);
        EXPECT_EQ(s_audio_gate, 1) << i;
    }
    EXPECT_EQ(last_pump_frames(pumps), -1);
    psx_cycle_count += 768 * 735;
    const uint64_t before = audio_trace_events_total();
    // Twelve steps of 735 frames, 8,820 in all, have passed since the clock started: 3 muted, 8
    // held and this one.
    sdl_audio_update(false, false);
    EXPECT_EQ(s_audio_gate, 0);
    EXPECT_EQ(count_events(AUDIO_EV_UNMUTE), 1u);
    // The clock stood still while muted: one capped burst, the rest dropped.
    EXPECT_EQ(last_pump_frames(before), AUDIO_PUMP_MAX_FRAMES);
    EXPECT_EQ(sdl_audio_fadein_left, AUDIO_FADE_FRAMES);  // no device: the fade waits
}

TEST_F(AudioPump, StatsWithoutDevice) {
    // The outputs start at values the call would not report, so the checks prove that they were
    // overwritten.
    double fill = -1, target = -1, adj = -1;
    uint64_t under = 9, over = 9;
    int queue = -1, rate = -1;
    g_audio_host_rate = 0;
    EXPECT_EQ(psx_audio_out_stats(&fill, &target, &under, &over, &adj, &queue, &rate), 0);
    EXPECT_EQ(fill, 0.0);
    EXPECT_EQ(target, 0.0);
    EXPECT_EQ(under, 0u);
    EXPECT_EQ(over, 0u);
    EXPECT_EQ(queue, 0);
    EXPECT_EQ(rate, 0);
}

}  // namespace
