// Pad input through the debug server in a headless run of the synthetic game
// (tools/make_game_disc.py): "press", "set_input" and the input route drive port 1's pad as a
// key press in the window does; the demonstration's replay ends on the press.
#include "system/game_support.h"

namespace {

using namespace system_test;

constexpr uint32_t kRecord = 0x80096298;      // GameStateRecord; +4 the game mode
constexpr uint32_t kReplayMode = 5;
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
    Replay replay() { return read_replay(program); }

    uint32_t byte(uint32_t address) { return program.word(address & ~3u) >> (8 * (address & 3)) & 0xFF; }

    template <typename Done>
    bool wait_until(Done done, const char* what)
    {
        return poll_until(program, done, kSeconds, what);
    }

    // Waits for demonstration n's replay to run; its state in the read that found it.
    Replay replaying(uint32_t n)
    {
        Replay found;
        wait_until(
            [&] {
                found = replay();
                return found.ok && found.demo == n && found.frame >= 30 && byte(kRecord + 4) == kReplayMode;
            },
            "the demonstration's replay");
        return found;
    }

    // Whether input given before this call reaches demonstration n's replay: a read made now
    // finds the replay still running short of its recording's end, or already stopped on a
    // live word; at, the replay frame of that read. On a busy machine the guest can run a whole
    // recording between two requests.
    bool lands_in(uint32_t n, uint32_t& at)
    {
        const Replay r = replay();
        if (!r.ok || r.demo != n) return false;
        at = r.frame;
        return r.stop != 0 ? r.stop != kEndOfRecording : r.frame + kPressFrames < kRecordingEnd;
    }

    // Waits for demonstration n's end; what the replay latch kept of it: the first live word its
    // replay saw and its last replay frame. The next demonstration can start, and clear the
    // stop word, between two requests.
    std::pair<uint32_t, uint32_t> follow_to_end(uint32_t n)
    {
        wait_until(
            [&] {
                const Replay r = replay();
                return r.ok && r.demo > n;
            },
            "the next demonstration");
        const ReplayLatch kept = read_replay_latch(program, n);
        EXPECT_TRUE(kept.ok) << "the replay latch holds no record of demonstration " << n;
        return {kept.stop, kept.last_frame};
    }

    Json pad_status() { return program.request("{\"cmd\":\"pad_status\",\"id\":7}"); }

    Program program;
};

// With nothing pressed the replay runs and port 1 is released. A held word shows in
// "pad_status" until "clear_input". "press" of cross for a few frames ends the first
// demonstration's replay (or, when a busy host let that replay run out first, the next one's)
// within 60 frames with the live cross in the stop word, as the window's key does; the input
// route's up ends the next one the same way.
TEST_F(SystemPadInput, PressEndsTheReplayHeadless)
{
    std::string log;
    ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--screens", "demo",
                          "--replay-latch"},
                         &log))
        << log;
    ASSERT_TRUE(program.start(dir, disc_args(dir / "game.iso"))) << program.output();

    // The press, in the first demonstration whose replay it reaches.
    uint32_t n = 1, pressed_at = 0;
    for (;; ++n) {
        ASSERT_LT(n, 1 + kTries) << "no replay ran long enough for the press";
        const Replay first = replaying(n);
        ASSERT_TRUE(first.ok);
        EXPECT_EQ(first.stop, 0u) << "the replay saw a live press before any";
        if (n == 1) {
            Json idle = pad_status();
            EXPECT_EQ(idle["slot0"]["buttons"].text, "0xFFFF");
            EXPECT_EQ(idle["override"].text, "-1");
        }
        const Json press = program.request("{\"cmd\":\"press\",\"id\":8,\"buttons\":\"0xBFFF\",\"frames\":" +
                                           std::to_string(kPressFrames) + "}");
        ASSERT_TRUE(press["ok"].boolean) << press.text;
        if (lands_in(n, pressed_at)) break;
    }
    const auto [stop, last] = follow_to_end(n);
    EXPECT_EQ(stop, kLiveCross) << "the replay did not end on the press";
    EXPECT_LE(last, pressed_at + kStopFrames) << "the replay ran on after the press";
    // The press has run out: port 1 released again.
    Json after = pad_status();
    EXPECT_EQ(after["override"].text, "-1");
    EXPECT_EQ(after["slot0"]["buttons"].text, "0xFFFF");

    // The input route's step ends the next demonstration.
    uint32_t routed_at = 0;
    for (const uint32_t pressed = n++;; ++n) {
        ASSERT_LT(n, pressed + 1 + kTries) << "no replay ran long enough for the route";
        const Replay second = replaying(n);
        EXPECT_EQ(second.stop, 0u);
        program.request("{\"cmd\":\"input_route_clear\",\"id\":9}");
        program.request("{\"cmd\":\"input_route_append\",\"id\":10,\"frames\":" + std::to_string(kPressFrames) +
                        ",\"buttons\":" + std::to_string(kUpPad) + "}");
        Json route = program.request("{\"cmd\":\"input_route_start\",\"id\":11}");
        ASSERT_TRUE(route["ok"].boolean) << route.text;
        if (lands_in(n, routed_at)) break;
    }
    const auto [route_stop, route_last] = follow_to_end(n);
    EXPECT_EQ(route_stop, kLiveUp) << "the replay did not end on the route's step";
    EXPECT_LE(route_last, routed_at + kStopFrames);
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
