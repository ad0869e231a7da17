// The match routines that only code loaded at run time calls, called by side 0's character code
// in the demonstration match (make_game_disc.py --tour match, tools/game_match_tour.py) once its
// round is decided; side 0's attacks in the freeze-starting variant start the freeze, whose
// countdown and end steps run in the real program, and meet attribute conditions 5 and 9, so that
// each hit hands side 0's offered set over to side 1 and side 1's reaction comes from its height;
// the two objects the tour creates for the two sides touch, and the contact step pairs them.
#include "system/tour_support.h"

namespace {

using namespace system_test;

constexpr uint32_t kTourBase = 0x800A4800 + 0xC600;
constexpr uint32_t kTourAt = kTourBase + 0x1F0, kTourDone = kTourBase + 0x1F4;
// Side 0's latch of the freeze's frames (tools/game_character.S, FREEZE_SEEN): 1 a frame of the
// freeze, 2 such a frame after a hit on side 1.
constexpr uint32_t kFreezeSeen = kTourBase + 0x1F8, kSawFreeze = 1, kSawHitInFreeze = 2;
// 1 while the runner waits at the tour's hold, from the freeze's end after the tour on.
constexpr uint32_t kTourHeld = kTourBase + 0x1FC;
constexpr uint32_t kTourResults = kTourBase + 0x2400;
constexpr uint32_t kRunnerFirstWord = 0x3C08800B;  // lui t0, 0x800B
constexpr uint32_t kReplayFrame = 0x8007BDB8;
constexpr uint32_t kRoundDecided = 0x80091FD3;
constexpr uint32_t kRecord = 0x80096298;           // GameStateRecord: +4 game mode, +0x52 side 1's
                                                   // computer byte, +0x59 port 2's pad type
constexpr uint32_t kPlayMode = 2;
constexpr uint32_t kControllerMissing = 0x8007BD40;  // word: 1 once a pause pass found one missing
constexpr uint32_t kSide0MissingPasses = 0x8007B9C0, kSide1MissingPasses = 0x8007B9C2;
constexpr uint32_t kFreezeHalf = 0x8007BB5C;       // signed half: frames of the freeze left
constexpr uint32_t kFreezingSide = 0x8007BFB1, kFirstFrameMark = 0x8007BFB2;
constexpr uint32_t kFreezeOutcome = 0x8007BEDE;    // byte per side: 1 with code 16, 2 without
constexpr uint32_t kContactSlots = 0x800914C8;     // side 0's table's slot 0; side 1's 0x600 on
constexpr uint32_t kSideRecord1 = 0x8007CB88;
constexpr int kSeconds = 300;
const std::vector<std::pair<uint32_t, uint32_t>> kRuntimeCode = {{0x800A4400, 0x800B9400}};

class SystemMatchTour : public SystemTest {
protected:
    Tour tour;
    std::pair<uint32_t, uint32_t> contact{0, 0};  // the rows that create the two touching objects
    Program program;

    void read_expectations()
    {
        tour = read_tour(dir / "tour.txt", [&](const std::string& kind, std::istringstream& s) {
            if (kind == "contact")
                s >> contact.first >> contact.second;
        });
        ASSERT_GT(tour.count, 0u);
    }

    uint32_t byte(uint32_t address) { return program.word(address & ~3u) >> (8 * (address & 3)) & 0xFF; }
    int16_t half(uint32_t address)
    {
        return static_cast<int16_t>(program.word(address & ~3u) >> (8 * (address & 2)) & 0xFFFF);
    }
};

// One demonstration: the freeze of side 0's first hit runs its 50 frames (side 0 the freezing
// side, the end steps' first-frame mark set, and with no input sequence on either side the
// outcome 2 for side 0 and reaction code 0x1F); side 1's life still runs out, and then every
// row of the tour gives what its routine's interface says.
TEST_F(SystemMatchTour, EveryRowRunsAndTheFreezeEnds)
{
    std::string log;
    ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--screens", "demo",
                          "--tour", "match"},
                         &log))
        << log;
    read_expectations();
    ASSERT_TRUE(program.start(dir, disc_args(dir / "game.iso"))) << program.output();

    // The demonstration's sides loaded: side 0's code, with the runner in it, in place.
    ASSERT_TRUE(poll_until(program, [&] {
        return program.word(kReplayFrame) >= 1 && program.word(kTourBase) == kRunnerFirstWord;
    }, kSeconds));
    // The round's last hit started a freeze too; its outcome comes in its last frame, and there,
    // after the tour, the runner waits at its hold: everything below is read while it waits (the
    // next demonstration loads side 0's code again, with the results and the latch cleared).
    ASSERT_NE(tour.hold, 0u) << "no hold in tour.txt";
    ASSERT_TRUE(poll_until(program, [&] { return program.word(kTourHeld) == 1; }, kSeconds, "the freeze's end"))
        << "the tour stopped at row " << program.word(kTourAt) << " (done " << program.word(kTourDone)
        << "); side 1's life " << half(kSideRecord1) << ", replay frame " << program.word(kReplayFrame)
        << ", round decided " << byte(kRoundDecided) << ", freeze " << half(kFreezeHalf);
    ASSERT_EQ(program.word(kTourDone), tour.count) << "the tour stopped at row " << program.word(kTourAt);

    const std::vector<uint32_t> results = read_words(program, kTourResults, 2 * tour.count);
    ASSERT_EQ(results.size(), 2 * tour.count);
    expect_rows(tour, results);
    expect_words(program, tour);

    // The two objects the tour created touch: the contact step pairs them in both sides' tables.
    ASSERT_NE(contact.first, contact.second);
    const uint32_t a = results[2 * contact.first], b = results[2 * contact.second];
    const auto slot_of = [&](uint32_t side, uint32_t object) {
        return kContactSlots + 0x600 * side + 20 * static_cast<uint32_t>(half(object + 0x4C));
    };
    EXPECT_EQ(program.word(slot_of(0, a) + 0x10), b) << "the contact step did not pair the tour's objects";
    EXPECT_EQ(program.word(slot_of(1, b) + 0x10), a) << "the contact step did not pair the tour's objects";

    const RamSnapshot m = program.snapshot(kFreezeHalf, kSideRecord1 + 2);
    EXPECT_LE(static_cast<int16_t>(m.u16(kFreezeHalf)), 0) << "the freeze has not ended";
    const uint32_t seen = program.word(kFreezeSeen);
    EXPECT_TRUE(seen & kSawFreeze) << "no freeze frame seen";
    EXPECT_TRUE(seen & kSawHitInFreeze) << "the freeze did not follow a hit on side 1";
    EXPECT_EQ(m.u8(kFreezingSide), 0u);
    EXPECT_EQ(m.u8(kFirstFrameMark), 1u) << "the freezing side's step never ran";
    EXPECT_EQ(m.u8(kFreezeOutcome), 2u) << "no outcome for the freezing side";
    EXPECT_EQ(m.u8(kFreezeOutcome + 1), 0u);
    EXPECT_EQ(static_cast<int16_t>(m.u16(kSideRecord1)), 0);
    EXPECT_TRUE(release_hold(program, tour));

    EXPECT_FALSE(program.ended());
    for (const std::string& pc : interpreted_in_text(program, kRuntimeCode))
        ADD_FAILURE() << "interpreted in the game's text at " << pc;
    EXPECT_EQ(program.quit(), 0) << program.output();
}

// The prepared match with side 1 played by a person whose controller (port 2) is missing: before
// the fight the pause check draws the message text each frame; once the fight is live it opens
// the pause screen for the missing controller, with no owner, and the screen keeps counting the
// passes that find port 2 empty.
TEST_F(SystemMatchTour, MissingSecondControllerPausesTheVersusMatch)
{
    std::string log;
    ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--screens", "versus"},
                         &log))
        << log;
    ASSERT_TRUE(program.start(dir, disc_args(dir / "game.iso"))) << program.output();
    ASSERT_TRUE(poll_until(program, [&] { return program.word(kReplayFrame) >= 1; }, kSeconds));
    EXPECT_EQ(byte(kRecord + 4), kPlayMode);
    EXPECT_EQ(byte(kRecord + 0x52), 0u) << "side 1 is played by the computer";
    EXPECT_EQ(byte(kRecord + 0x59) & 0xF, 0u) << "a controller on port 2";
    EXPECT_EQ(byte(kSideRecord1 + 0x2C0), 0u);
    ASSERT_TRUE(poll_until(program, [&] {
        return program.word(kControllerMissing) == 1 && half(kSide1MissingPasses) > 1;
    }, kSeconds));
    EXPECT_EQ(half(kSide0MissingPasses), 0);
    const uint32_t frame = program.word(kReplayFrame);
    ASSERT_TRUE(poll_until(program, [&] { return half(kSide1MissingPasses) > 30; }, kSeconds));
    EXPECT_EQ(program.word(kReplayFrame), frame) << "the match went on under the pause screen";
    EXPECT_FALSE(program.ended());
    EXPECT_EQ(program.quit(), 0) << program.output();
}

}  // namespace
