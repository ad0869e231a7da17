// The synthetic game's demonstration match in a real X window (tools/make_game_disc.py): its
// replay runs untouched until a player presses a key bound to a pad button in the window; the
// press ends the replay and the state machine goes on to the next demonstration.
#include "system/game_support.h"
#include "system/x_display.h"

#include <cstring>

namespace {

using namespace system_test;

constexpr uint32_t kReplayMode = 5;  // the game mode of a demonstration
constexpr uint32_t kSide0X = 0x80089030 + 0x10;
constexpr uint32_t kSide0StartX = 0xF000;
constexpr uint32_t kEndOfRecording = 0xFFFFFFFF;
constexpr uint32_t kPadLibraryIrqStatus = 0x8007A9D4;  // the controller library's I_STAT address
constexpr uint32_t kPort1State = 0x8007BC00;           // port 1's state as the game's pad read saw it
// "x" is cross by the default keybinds: the live pad word with cross held on port 1.
constexpr const char* kKey = "x";
constexpr uint32_t kLiveCross = 0x00000040;
// Frames between the live word showing in the replay's stop word and the loop's stop (the replay
// step stops on the sample it finds it in); generous, and far fewer than the replay has left.
constexpr uint32_t kStopFrames = 60;
// Frames the next demonstration's replay must run for.
constexpr uint32_t kNextReplayFrames = 60;
// Demonstrations the key is tried in before giving up.
constexpr uint32_t kTries = 3;
constexpr int kSeconds = 240;

class SystemDemoWindow : public WindowSystemTest {
protected:
    ReplayView view() { return read_replay_view(program); }

    // Polls until done() holds, the run ends or the seconds pass; false with the run's tail noted.
    template <typename Done>
    bool wait_until(Done done, const char* what, int seconds = kSeconds)
    {
        return poll_until(program, done, seconds, what);
    }

    // The first view the replay latch gives of a tick after this call.
    ReplayView next_tick()
    {
        const ReplayView now = view();
        ReplayView next;
        wait_until([&] { return now.ok && (next = view()).ok && next.ticks > now.ticks; }, "a tick of the replay latch");
        return next;
    }

    // Once the key is up: the first demonstration whose replay starts with port 1 released as the
    // program sampled it ("pad_status"): the one that a latch tick after that finds setting up
    // (replay frame 0), else the one after it.
    uint32_t first_with_key_up()
    {
        wait_until(
            [&] { return program.request("{\"cmd\":\"pad_status\",\"id\":7}")["slot0"]["buttons"].text == "0xFFFF"; },
            "port 1 released");
        const ReplayView v = next_tick();
        return v.frame == 0 ? v.demo : v.demo + 1;
    }

    // The replay frame of the recording's end: the index of its first -1 word.
    uint32_t recording_end(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (size_t i = 1; 4 * i + 4 <= bytes.size(); ++i) {
            uint32_t w = 0;
            std::memcpy(&w, &bytes[4 * i], 4);
            if (w == kEndOfRecording) return static_cast<uint32_t>(i);
        }
        return 0;
    }

    Program program;
};

// Untouched, the replay drives side 0 (it walks as recorded) and the live pad word stays 0, with
// the window showing the play scene. Cross held in the window ends the replay within a few
// frames, long before the recording's end, with the live word (not the end mark) in the stop
// word; the state machine goes on to the screen runner, which starts the next demonstration,
// whose replay runs on once the key is up. No fatal end.
TEST_F(SystemDemoWindow, LiveKeyPressEndsTheReplay)
{
    std::string log;
    ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--screens", "demo",
                          "--replay-latch"},
                         &log))
        << log;
    const uint32_t end = recording_end(dir / "files" / "DEMO0.REC");
    ASSERT_GT(end, 0u) << "no end mark in the recording";

    std::vector<std::string> args = disc_args(dir / "game.iso");
    args.insert(args.end(), {"--renderer", "software"});
    ASSERT_TRUE(start_windowed(program, args)) << program.output() << display.log();
    const std::string window = display.find_window(program.pid(), kSeconds);
    ASSERT_FALSE(window.empty()) << "no window\n" << program.output();
    ASSERT_TRUE(display.focus(window));

    // The first demonstration's in-play loop replays the recording: the replay latch counts its
    // replay frames (and keeps them for eight demonstrations, however late the host looks).
    ASSERT_TRUE(wait_until(
        [&] {
            const ReplayView v = view();
            return v.ok && v.kept(1).last_frame >= 1 && v.mode == kReplayMode;
        },
        "the first demonstration's in-play loop"));
    // The game's controller library exchanges with the pads only through the register addresses
    // of its initialised data; a disc without them gives the game no controller at all.
    ASSERT_NE(program.word(kPadLibraryIrqStatus), 0u)
        << "the game disc's controller library has no register addresses: no pad reaches the game";
    EXPECT_NE(program.word(kPort1State), 0u) << "the game sees no controller in port 1";
    ASSERT_TRUE(wait_until([&] { return program.word(kSide0X) != kSide0StartX; }, "side 0 walking as recorded"));
    const XDisplay::Image image = display.capture(window);
    std::vector<uint8_t> rgb;
    for (uint32_t p : image.pixels) rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
    EXPECT_TRUE(shows_a_picture(rgb)) << "the window does not show the play scene";

    // The press: held until the replay has seen it, as a player's press lasts frames. When the
    // key reaches the guest is the host's business: on a loaded host the first demonstration can
    // be over by then, or the key can come after the replay has run out, and then it goes down
    // again in a demonstration whose replay starts with the key up. What a replay saw (the first
    // live word, the replay frame it was seen in, its last replay frame) is read from the replay
    // latch with the count that shows it ended, in one request.
    uint32_t clean = 1;
    ReplayView before;
    ReplayLatch kept;
    for (uint32_t k = 0;; ++k) {
        ASSERT_LT(k, kTries) << "the key reached no replay before its recording's end";
        ASSERT_TRUE(wait_until(
            [&] {
                before = view();
                return before.ok && before.demo >= clean && before.mode == kReplayMode && before.frame >= 1 &&
                       before.frame + kStopFrames < end;
            },
            "a demonstration's replay with enough of its recording left to tell a stop from its end"));
        EXPECT_EQ(before.stop, 0u) << "the replay saw a live press before any";
        const uint32_t n = before.demo;
        ASSERT_TRUE(display.key_down(kKey));
        bool released = false;
        ReplayView ended;
        ASSERT_TRUE(wait_until(
            [&] {
                ended = view();
                if (!ended.ok) return false;
                if (!released && ended.kept(n).stop != 0) released = display.key_up(kKey);
                return ended.demo > n;
            },
            "the next demonstration after the press"));
        if (!released) {
            ASSERT_TRUE(display.key_up(kKey));
        }
        clean = first_with_key_up();
        kept = ended.kept(n);
        ASSERT_TRUE(kept.ok) << "the replay latch holds no record of demonstration " << n;
        if (kept.stop != kEndOfRecording) break;
    }
    EXPECT_EQ(kept.stop, kLiveCross) << "the replay did not end on the live press";
    EXPECT_GE(kept.stop_frame, before.frame);
    EXPECT_LE(kept.last_frame, kept.stop_frame + kStopFrames) << "the replay ran on after the press";
    EXPECT_LT(kept.last_frame, end - 1);

    // The next demonstration whose replay starts with the key up replays its recording.
    ReplayView next;
    ASSERT_TRUE(wait_until(
        [&] {
            next = view();
            return next.ok && (next.demo > clean || next.kept(clean).last_frame >= kNextReplayFrames);
        },
        "the next demonstration's replay"));
    const ReplayLatch ran = next.kept(clean);
    ASSERT_TRUE(ran.ok) << "the replay latch holds no record of demonstration " << clean;
    EXPECT_GE(ran.last_frame, kNextReplayFrames) << "the next demonstration's replay ended early";
    EXPECT_TRUE(ran.stop == 0 || ran.stop == kEndOfRecording) << "the replay with the key up saw the live word " << ran.stop;
    if (next.demo == clean) {
        EXPECT_EQ(next.mode, kReplayMode);
    }
    EXPECT_FALSE(program.ended());
    EXPECT_EQ(program.quit(), 0) << program.output();
}

}  // namespace
