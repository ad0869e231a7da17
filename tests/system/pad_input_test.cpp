// Pad input through the debug server in a headless run of the synthetic game
// (tools/make_game_disc.py): "press", "set_input" and the input route drive port 1's pad as a
// key press in the window does; the demonstration's replay ends on the press.
#include "system/game_support.h"

namespace {

using namespace system_test;

constexpr uint32_t kReplayMode = 5;  // the game mode of a demonstration
// Port 1's pad word with cross held (active low), and the live word the game makes of it.
constexpr uint32_t kCrossPad = 0xBFFF;
constexpr uint32_t kLiveCross = 0x00000040;
constexpr uint32_t kUpPad = 0xFFEF;
constexpr uint32_t kLiveUp = 0x00001000;
// A press's frames: the pad is read once per frame.
constexpr int kPressFrames = 4;
constexpr uint32_t kStopFrames = 60;
// The recordings' end mark in the stop word, and the replay frame of their end (900 frames).
constexpr uint32_t kEndOfRecording = 0xFFFFFFFF, kRecordingEnd = 900;
// Demonstrations tried for one input before giving up.
constexpr uint32_t kTries = 4;
constexpr int kSeconds = 240;

class SystemPadInput : public SystemTest {
protected:
    ReplayView view() { return read_replay_view(program); }

    template <typename Done>
    bool wait_until(Done done, const char* what)
    {
        return poll_until(program, done, kSeconds, what);
    }

    // Waits for the replay of a demonstration after demonstration `after` (the replay latch's
    // count) to have run 30 frames of its recording; what the latch saw then.
    ReplayView replaying(uint32_t after)
    {
        ReplayView found;
        wait_until(
            [&] {
                found = view();
                return found.ok && found.demo > after && found.mode == kReplayMode && found.frame >= 30 &&
                       found.frame < kRecordingEnd;
            },
            "the demonstration's replay");
        return found;
    }

    // What the replay latch saw at a tick after this call: input given before the call reaches
    // demonstration n's replay (which ran when the input was given) when that tick finds the
    // replay still running short of its recording's end, or already stopped on a live word.
    ReplayView after_input()
    {
        const ReplayView before = view();
        ReplayView next;
        wait_until([&] { return before.ok && (next = view()).ok && next.ticks > before.ticks; }, "a latch tick");
        return next;
    }

    static bool lands_in(uint32_t n, const ReplayView& v)
    {
        return v.ok && v.demo == n && (v.stop != 0 ? v.stop != kEndOfRecording : v.frame + kPressFrames < kRecordingEnd);
    }

    // Waits for demonstration n's end; what the replay latch kept of it: the first live word its
    // replay saw and its last replay frame, read with the latch's count that shows it ended.
    ReplayLatch follow_to_end(uint32_t n)
    {
        ReplayView v;
        wait_until([&] { return (v = view()).ok && v.demo > n; }, "the next demonstration");
        const ReplayLatch kept = v.kept(n);
        EXPECT_TRUE(kept.ok) << "the replay latch holds no record of demonstration " << n;
        return kept;
    }

    Json pad_status() { return program.request("{\"cmd\":\"pad_status\",\"id\":7}"); }

    Program program;
};

// With nothing pressed the replay runs and port 1 is released. A held word shows in
// "pad_status" until "clear_input". "press" of cross for a few frames ends the first
// demonstration's replay that it reaches within 60 frames with the live cross in the stop word,
// as the window's key does; the input route's up ends a later one the same way. A press given
// while the test was starved can miss the replay it was meant for (the guest may run a whole
// recording between two requests); it is given again in the next one.
TEST_F(SystemPadInput, PressEndsTheReplayHeadless)
{
    std::string log;
    ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--screens", "demo",
                          "--replay-latch"},
                         &log))
        << log;
    ASSERT_TRUE(program.start(dir, disc_args(dir / "game.iso"))) << program.output();

    // The press, in the first demonstration whose replay it reaches.
    uint32_t n = 0, tried = 0;
    ReplayView pressed;
    for (uint32_t k = 0;; ++k) {
        ASSERT_LT(k, kTries) << "no replay ran long enough for the press";
        const ReplayView first = replaying(tried);
        ASSERT_TRUE(first.ok);
        EXPECT_EQ(first.stop, 0u) << "the replay saw a live press before any";
        if (k == 0) {
            Json idle = pad_status();
            EXPECT_EQ(idle["slot0"]["buttons"].text, "0xFFFF");
            EXPECT_EQ(idle["override"].text, "-1");
        }
        const Json press = program.request("{\"cmd\":\"press\",\"id\":8,\"buttons\":\"0xBFFF\",\"frames\":" +
                                           std::to_string(kPressFrames) + "}");
        ASSERT_TRUE(press["ok"].boolean) << press.text;
        pressed = after_input();
        n = first.demo;
        if (lands_in(n, pressed)) break;
        tried = std::max(n, pressed.demo);
    }
    const ReplayLatch kept = follow_to_end(n);
    EXPECT_EQ(kept.stop, kLiveCross) << "the replay did not end on the press";
    EXPECT_LE(kept.last_frame, pressed.frame + kStopFrames) << "the replay ran on after the press";
    // The press has run out: port 1 released again.
    Json after = pad_status();
    EXPECT_EQ(after["override"].text, "-1");
    EXPECT_EQ(after["slot0"]["buttons"].text, "0xFFFF");

    // The input route's step ends a later demonstration.
    ReplayView routed;
    tried = n;
    for (uint32_t k = 0;; ++k) {
        ASSERT_LT(k, kTries) << "no replay ran long enough for the route";
        const ReplayView second = replaying(tried);
        ASSERT_TRUE(second.ok);
        EXPECT_EQ(second.stop, 0u);
        program.request("{\"cmd\":\"input_route_clear\",\"id\":9}");
        program.request("{\"cmd\":\"input_route_append\",\"id\":10,\"frames\":" + std::to_string(kPressFrames) +
                        ",\"buttons\":" + std::to_string(kUpPad) + "}");
        Json route = program.request("{\"cmd\":\"input_route_start\",\"id\":11}");
        ASSERT_TRUE(route["ok"].boolean) << route.text;
        routed = after_input();
        n = second.demo;
        if (lands_in(n, routed)) break;
        tried = std::max(n, routed.demo);
    }
    const ReplayLatch route_kept = follow_to_end(n);
    EXPECT_EQ(route_kept.stop, kLiveUp) << "the replay did not end on the route's step";
    EXPECT_LE(route_kept.last_frame, routed.frame + kStopFrames);
    EXPECT_FALSE(program.request("{\"cmd\":\"input_route_status\",\"id\":12}")["active"].boolean);

    // A word held by "set_input" reaches port 1 and stays until "clear_input".
    program.request("{\"cmd\":\"set_input\",\"id\":13,\"buttons\":\"0xBFFF\"}");
    const uint64_t held_from = program.frame();
    ASSERT_TRUE(wait_until([&] { return program.frame() >= held_from + 10; }, "ten frames with the word held"));
    Json held = pad_status();
    EXPECT_EQ(held["slot0"]["buttons"].text, "0xBFFF");
    EXPECT_EQ(held["override"].text, std::to_string(kCrossPad));
    program.request("{\"cmd\":\"clear_input\",\"id\":14}");
    const uint64_t cleared_at = program.frame();
    ASSERT_TRUE(wait_until([&] { return program.frame() >= cleared_at + 2; }, "the word cleared"));
    EXPECT_EQ(pad_status()["slot0"]["buttons"].text, "0xFFFF");

    EXPECT_FALSE(program.ended());
    EXPECT_EQ(program.quit(), 0) << program.output();
}

}  // namespace
