// The game's entries for code loaded at run time, called by the synthetic game's run-time module
// in the real program (make_game_disc.py --tour entries, tools/game_misc_tour.py): the option
// setter and the option-gated pair creator, the random selection order, the side hand-over, the
// stream player's reset, track switch and music start, the match reset, the side facings and
// pending moves, the module-entry states, the pitch interpolation core and a sequence track read
// over a note-on and its end. Every row's results and the words the calls left, as tour.txt
// gives them.
#include "system/tour_support.h"

namespace {

using namespace system_test;

constexpr uint32_t kTourResults = 0x800AC000;
constexpr uint32_t kTourAt = 0x801FFFF8, kTourDone = 0x801FFFFC;
constexpr int kSeconds = 300;
// The module's pass count; the sector read engine's sectors still to read and transfer mode.
constexpr uint32_t kPasses = 0x801FFFF0;
constexpr uint32_t kReadLeft = 0x80074918, kTransferMode = 0x80074934;

class SystemEntryTour : public SystemTest {};

TEST_F(SystemEntryTour, EveryEntryGivesWhatItsInterfaceSays)
{
    std::string log;
    ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--tour", "entries"}, &log))
        << log;
    const Tour tour = read_tour(dir / "tour.txt");
    ASSERT_GT(tour.count, 0u);
    ASSERT_NE(tour.hold, 0u) << "no hold in tour.txt";
    Program program;
    ASSERT_TRUE(program.start(dir, disc_args(dir / "game.iso"))) << program.output();

    ASSERT_TRUE(poll_until(program, [&] { return program.word(kTourDone) != 0; }, kSeconds, "the tour's end"))
        << "at row " << program.word(kTourAt);
    ASSERT_EQ(program.word(kTourDone), tour.count);

    const std::vector<uint32_t> results = read_words(program, kTourResults, 2 * tour.count);
    ASSERT_EQ(results.size(), 2 * tour.count);
    expect_rows(tour, results);
    expect_words(program, tour);
    ASSERT_TRUE(release_hold(program, tour));

    // The tour's last row left the read engine in its DMA-completion mode: the intro screen reads
    // its image that way and returns to the screen runner, whose second pass then comes. The
    // engine's words are read while the program runs on, so a later read may be under way at one
    // look: the settled state is waited for.
    EXPECT_TRUE(poll_until(program, [&] { return program.word(kPasses) >= 2; }, kSeconds, "the intro's end"));
    EXPECT_TRUE(poll_until(program, [&] { return program.word(kTransferMode) == 1 && program.word(kReadLeft) == 0; },
                           kSeconds, "the read engine in its DMA-completion mode with nothing left to read"))
        << "mode " << program.word(kTransferMode) << ", sectors left " << program.word(kReadLeft);
    EXPECT_FALSE(program.ended());
    EXPECT_EQ(program.quit(), 0) << program.output();
}

// The countdown choice screen after a computer-played match (make_game_disc.py --screens cpu1):
// cross held on port 1 chooses the first row, and the in-play sequence fades the screen out with
// the fade overlay's set-up and steps, up to full level, before it hands over to state 24, the
// hold of the full fade.
TEST_F(SystemEntryTour, CountdownFirstRowFadesOut)
{
    constexpr uint32_t kSelector = 0x8007BBC8;  // the in-play sequence's selector, then its step
    constexpr uint32_t kFlowScreens = 60, kCountdownFrames = 11;
    constexpr uint32_t kSeqSeen = 0x801FFFE0, kSawFade = 0x8;  // the sequence at the fade's steps (60, 13)
    constexpr uint32_t kExitCounter = 0x8007BFE0, kFadeLevel = 0x8007BBF2, kFadeHoldCount = 0x8007BBF4;
    std::string log;
    ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--screens", "cpu1"}, &log))
        << log;
    Program program;
    ASSERT_TRUE(program.start(dir, disc_args(dir / "game.iso"))) << program.output();
    auto byte = [&](uint32_t address) { return program.word(address & ~3u) >> (8 * (address & 3)) & 0xFF; };
    auto half = [&](uint32_t address) { return program.word(address & ~3u) >> (8 * (address & 2)) & 0xFFFF; };
    // The selector and the step in one read.
    ASSERT_TRUE(poll_until(
        program, [&] { return (program.word(kSelector) & 0xFFFF) == (kCountdownFrames << 8 | kFlowScreens); },
        kSeconds, "the countdown choice screen"));
    // Cross is pressed again now and then until the choice is seen: a busy machine can let one
    // short press fall where the screen does not take it yet. The fade follows the choice at
    // once and its steps last 16 frames: side 1's latch (tools/game_character.S, SEQ_SEEN) keeps
    // that a frame found the sequence at them, and the level stays at full once there.
    uint32_t polls = 0;
    ASSERT_TRUE(poll_until(program, [&] {
        if (polls++ % 25 == 0)
            program.request("{\"cmd\":\"press\",\"id\":9,\"buttons\":\"0xBFFF\",\"frames\":4}");
        return (byte(kExitCounter) & 0x80) != 0;
    }, kSeconds, "the first row chosen", 0));
    ASSERT_TRUE(poll_until(
        program, [&] { return (program.word(kSeqSeen) & kSawFade) != 0 && half(kFadeLevel) == 0xFF; }, kSeconds,
        "the fade to full level"));
    // The sequence hands over to state 24, which holds the full fade for three frames (its call
    // counter) and goes on to the match start set-up.
    EXPECT_TRUE(poll_until(program, [&] { return static_cast<int16_t>(half(kFadeHoldCount)) >= 3; }, kSeconds,
                           "the hold of the full fade"));
    EXPECT_EQ(half(kFadeLevel), 0xFFu);
    EXPECT_FALSE(program.ended());
    EXPECT_EQ(program.quit(), 0) << program.output();
}

} // namespace
