// The synthetic game's computer-kind matches (make_game_disc.py --screens cpuK-held,
// tools/game_cpu.py) in the real program: side 1 played by the computer with a character of kind
// 1, 5 or 7, whose attack variants bring the kind's own routines in, against side 0 on port 1's
// pad; the rounds end by time-out or knock-down with their panels and the win script, and the
// match ends. Side 1's update holds at the moments the tests read (SEQ_HOLD below).
#include "system/game_support.h"

namespace {

using namespace system_test;

constexpr uint32_t kRecord = 0x80096298;
constexpr uint32_t kSide1Selection = kRecord + 0x50;
constexpr uint32_t kSideRecords[2] = {0x8007C8B8, 0x8007CB88};
constexpr uint32_t kKindFiveSeen = 0x8014C800 + 0x8000;  // the kind-5 character's latch (tools/game_cpu.py)
constexpr uint32_t kSelector = 0x8007BBC8, kStep = 0x8007BBC9;  // in-play sequence and its step
constexpr uint32_t kRoundNumber = 0x80091FCC, kRoundWinner = 0x80091FD1, kMatchWinner = 0x80091FD2;
constexpr uint32_t kTimeoutState = 0x80091FD5, kTimeoutCounted = 0x80091FDB;
constexpr uint32_t kReplayFrame = 0x8007BDB8;
constexpr uint32_t kFullLife = 188;
constexpr uint32_t kRoundEnd = 50, kFlowScreens = 60;
constexpr uint32_t kCountdownFrames = 11, kCurtain = 40, kCurtainStep = 41;
constexpr uint32_t kCountdownDigit = 0x8007BFD8, kCountdownState = 0x8007BFDB;
constexpr uint32_t kClosingPhase = 0x8007BCA5, kClosingPhaseValue = 2, kClosingCounter = 0x8007C088;
constexpr uint32_t kClosingFramesRun = 181, kGreyLevel = 0x8007BCA4, kRedLevel = 0x8007BCA6;
constexpr uint32_t kBars = 0x80096810, kCaption = 0x800966B0;
constexpr int kSeconds = 300;
// Port 1's pad words of the input route (a clear bit is a held button): cross, none; and the
// route's presses, each two frames pressed and two released.
constexpr uint32_t kCrossPad = 0xBFFF, kReleasedPad = 0xFFFF;
constexpr int kRoutePresses = 512;
// Side 1's latch of the states that pass within frames (tools/game_character.S, SEQ_SEEN): what
// its update found in some frame, so that a poll that lands frames later still sees it.
constexpr uint32_t kSeqSeen = 0x801FFFE0;
// Side 1's holds (tools/game_character.S, SEQ_HOLD): at point k of the kind the half there reads
// kind << 8 | 2k - 1 while the guest waits, and writing 2k to its low byte lets it go on.
constexpr uint32_t kSeqHold = 0x801FFFDC;
constexpr uint32_t kSawNamePanelWait = 0x1, kSawNamePanelDone = 0x2, kSawBonusWait = 0x4, kSawClosingFade = 0x10,
                   kSawClosingPhase = 0x20, kSawSide1Win = 0x40, kSawSide0Win = 0x80, kSawKindFirst = 0x100,
                   kSawKindSecond = 0x200, kSawSide1Fallen = 0x1000;
// What the checks after a match read, from the sequence's selector to the match bytes and the
// closing screen's bars, in one request.
constexpr uint32_t kMatchSpanEnd = kBars + 64;
const std::vector<std::pair<uint32_t, uint32_t>> kRuntimeCode = {{0x800A4400, 0x800B9400}};

class SystemCpuKinds : public SystemTest {
protected:
    void start(int kind)
    {
        kind_ = static_cast<uint32_t>(kind);
        std::string log;
        ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--screens",
                              "cpu" + std::to_string(kind) + "-held"},
                             &log))
            << log;
        ASSERT_TRUE(program.start(dir, disc_args(dir / "game.iso"))) << program.output();
        ASSERT_TRUE(wait_until([&] { return byte(kSide1Selection) == static_cast<uint32_t>(kind); }));
        ASSERT_TRUE(wait_until([&] { return byte(kSideRecords[1] + 0x2C0) == 1 && program.word(kReplayFrame) >= 1; }));
    }

    // Waits until side 1's update holds at its point k (the guest waits there until let go).
    bool held_at(uint32_t k)
    {
        return wait_until([&] { return (program.word(kSeqHold) & 0xFFFF) == (kind_ << 8 | (2 * k - 1)); },
                          "side 1's hold " + std::to_string(k));
    }
    // Lets the guest go on from point k.
    bool let_go(uint32_t k) { return program.write_byte(kSeqHold, static_cast<uint8_t>(2 * k)); }

    uint32_t byte(uint32_t address) { return program.word(address & ~3u) >> (8 * (address & 3)) & 0xFF; }
    static int16_t life(const RamSnapshot& m, int side) { return static_cast<int16_t>(m.u16(kSideRecords[side])); }
    // The match at one moment: the sequence, the sides' records, the match bytes, the screens'.
    RamSnapshot match() { return program.snapshot(kSelector, kMatchSpanEnd); }
    static std::pair<uint32_t, uint32_t> sequence(const RamSnapshot& m) { return {m.u8(kSelector), m.u8(kStep)}; }
    // Polls with the small read near() until it holds, then reads the match whole and waits on
    // until holds(match) is true of that one moment (the whole read is large, so it is not
    // taken at every poll).
    template <typename Near, typename Holds>
    bool wait_match(Near near, Holds holds, RamSnapshot& m)
    {
        return wait_until([&] {
            if (!near()) return false;
            m = match();
            return holds(m);
        });
    }
    // Polls until done() holds, the run ends or seconds pass; false with the run's tail noted.
    template <typename Done>
    bool wait_until(Done done, const std::string& what = "", int seconds = kSeconds)
    {
        return poll_until(program, done, seconds, what);
    }

    void finish()
    {
        for (const std::string& pc : interpreted_in_text(program, kRuntimeCode))
            ADD_FAILURE() << "interpreted in the game's text at " << pc;
        EXPECT_EQ(program.quit(), 0) << program.output();
    }

    Program program;
    uint32_t kind_ = 0;
};

// Kind 1: its attacks in variant 1030 take the record over for the random walk, in variant 1150
// for watching the object its code returns (the other side's); its light hits leave both rounds
// to the time-out, which the computer side wins on vitality: the name panel, the win script, two
// wins and the match to side 1, the countdown screen that follows the match and, when it runs
// out, the closing screen to its end.
TEST_F(SystemCpuKinds, KindOneWinsTwoTimedOutRounds)
{
    start(1);
    // The countdown screen lasts about two seconds of host time at the guest's pace: side 1's
    // update holds at its first frame, so the match is read there.
    ASSERT_TRUE(held_at(1));
    RamSnapshot m = match();
    const uint32_t seen = program.word(kSeqSeen);
    ASSERT_TRUE(let_go(1));
    const std::pair<uint32_t, uint32_t> countdown{kFlowScreens, kCountdownFrames};
    EXPECT_EQ(sequence(m), countdown);
    EXPECT_TRUE(seen & kSawKindFirst) << "no random walk in variant 1030";
    EXPECT_TRUE(seen & kSawKindSecond) << "no watched frames in variant 1150";
    EXPECT_TRUE(seen & kSawSide1Win) << "no win script on side 1";
    // The round-end sequence leaves its wait only when the name panel's step has finished.
    EXPECT_TRUE((seen & kSawNamePanelWait) && (seen & kSawNamePanelDone)) << "the time-out's name panel did not finish";
    // Two rounds, each ended by the time-out verdict, both won by side 1 ahead on vitality.
    EXPECT_EQ(m.u8(kRoundNumber), 2u);
    EXPECT_EQ(m.u8(kTimeoutState), 7u);
    EXPECT_EQ(m.u8(kTimeoutCounted), 1u);
    EXPECT_EQ(m.u8(kSideRecords[1] + 0x27A), 2u);
    EXPECT_EQ(m.u8(kRoundWinner), 1u);
    EXPECT_EQ(m.u8(kMatchWinner), 1u);
    EXPECT_GT(life(m, 0), 0);
    EXPECT_LT(life(m, 0), static_cast<int16_t>(kFullLife));
    // The countdown screen runs: its state 1, its digit counting down from 9.
    EXPECT_EQ(m.u8(kCountdownState), 1u);
    EXPECT_LE(m.u16(kCountdownDigit), 9u);
    // The countdown runs out: the closing screen fades (its objects of key 0x43 appear), closes
    // its bars and ends, and the game goes on to its next match.
    auto closed_down = [&](const RamSnapshot& s) {
        return s.u16(kClosingCounter) == kClosingFramesRun && sequence(s).first != kFlowScreens;
    };
    ASSERT_TRUE(
        wait_match([&] { return closed_down(program.snapshot(kSelector, kClosingCounter + 2)); }, closed_down, m));
    const uint32_t closed = program.word(kSeqSeen);
    EXPECT_TRUE(closed & kSawClosingFade) << "no fade phase with a red level";
    EXPECT_TRUE(closed & kSawClosingPhase) << "no closing phase";
    EXPECT_EQ(m.u8(kClosingPhase), kClosingPhaseValue);
    EXPECT_EQ(m.u8(kGreyLevel), 130u);
    EXPECT_EQ(m.u8(kRedLevel), 0u);
    for (uint32_t copy = 0; copy < 2; ++copy) {
        EXPECT_EQ(m.u16(kBars + 16 * copy + 0xE), 80u) << "top bar of copy " << copy;
        EXPECT_EQ(m.u16(kBars + 32 + 16 * copy + 0xA), 144u) << "bottom bar of copy " << copy;
        EXPECT_EQ(m.u16(kCaption + 160 * copy + 20 * 4 + 8), 164u) << "fifth letter of copy " << copy;
        EXPECT_EQ(m.u8(kCaption + 160 * copy + 7), 0x65u);
        // The glyphs of the caption's first letters ('G', 'O' of the fifth) in the font row at v 0xE0.
        EXPECT_EQ(m.u16(kCaption + 160 * copy + 0xC), 48u | 0xE0u << 8);
        EXPECT_EQ(m.u16(kCaption + 160 * copy + 20 * 4 + 0xC), 112u | 0xE0u << 8);
    }
    finish();
}

// Kind 5: the variants 1120 (the once-per-episode decision), 1130 (the budget), 1190 (whose
// object word +0x50, cleared by every script start, keeps it on its lower path of chance) and
// the aimed press of 1220 (the other side straight ahead at the same height: octant 0, whose
// entry gives no vertical bit and the horizontal one toward the facing, and the press 0x0010).
// Its hits knock side 0 down twice; side 1 wins the match.
TEST_F(SystemCpuKinds, KindFiveDecidesSpendsAndAims)
{
    start(5);
    // The variants last a frame or two: side 1's update latches what each frame finds in the
    // record (tools/game_character.S, SEEN), read once the match is over, while side 1's update
    // holds at the countdown screen (the next match's loading replaces the code file that
    // keeps the latch).
    ASSERT_TRUE(held_at(1));
    const RamSnapshot m = match();
    const uint32_t seen = program.word(kKindFiveSeen);
    ASSERT_TRUE(let_go(1));
    EXPECT_EQ(sequence(m), std::make_pair(kFlowScreens, kCountdownFrames));
    EXPECT_TRUE(seen & 1) << "variant 1120: no decision held by the kind";
    EXPECT_TRUE(seen & 2) << "variant 1130: no spending held by the kind";
    EXPECT_TRUE(seen & 4) << "variant 1220: no aimed press";
    EXPECT_TRUE(seen & 8) << "no attack in variant 1190";
    EXPECT_EQ(m.u32(0x8007C168), 0u) << "the octant of the latest aim";
    EXPECT_EQ(life(m, 0), 0);
    EXPECT_EQ(m.u8(kSideRecords[1] + 0x27A), 2u);
    EXPECT_EQ(m.u8(kMatchWinner), 1u);
    finish();
}

// Kind 7: while its code reports the own object active and in state 11, the record is steered
// (command 248, the press 0x0010 every frame, the direction of octant 0 toward side 0); back at
// rest it is handed back (command 1). Side 0 presses cross on port 1 and knocks side 1 down
// first: side 1 lies fallen, side 0 gets the win script, and as the round goes to the side on
// the pad its results and bonus panel are built and stepped (the win script opens the panel's
// gate) until the round-end sequence moves on to the curtain.
TEST_F(SystemCpuKinds, KindSevenSteersAndLosesTheFirstRoundToThePad)
{
    start(7);
    // Side 1's update holds in play once the steering and the hand-back are latched (the rest
    // between two steered attacks lasts a few frames, which the latch keeps). The presses come
    // by the input route, which the program plays on by itself from its start, a step's frames
    // at a time: cross pressed and released in turn, to attack and to hurry the bonus panel on.
    // Its first press ends the hold, so the whole route falls after it; the first round (three
    // seconds) and its end are over long before the route.
    ASSERT_TRUE(held_at(1));
    program.request("{\"cmd\":\"input_route_clear\",\"id\":9}");
    for (int n = 0; n < kRoutePresses; ++n)
        for (const uint32_t buttons : {kCrossPad, kReleasedPad}) {
            const Json step = program.request("{\"cmd\":\"input_route_append\",\"id\":10,\"frames\":2,\"buttons\":" +
                                              std::to_string(buttons) + "}");
            ASSERT_TRUE(step["ok"].boolean) << step.text;
        }
    const Json route = program.request("{\"cmd\":\"input_route_start\",\"id\":11}");
    ASSERT_TRUE(route["ok"].boolean) << route.text;
    // The round end's curtain lasts a few frames: side 1's update holds at its first.
    ASSERT_TRUE(held_at(2));
    const RamSnapshot m = match();
    const uint32_t seen = program.word(kSeqSeen);
    ASSERT_TRUE(let_go(2));
    EXPECT_EQ(sequence(m).first, kRoundEnd);
    EXPECT_TRUE(sequence(m).second == kCurtain || sequence(m).second == kCurtainStep) << sequence(m).second;
    EXPECT_TRUE(seen & kSawKindFirst) << "not steered";
    EXPECT_TRUE(seen & kSawKindSecond) << "not handed back";
    EXPECT_TRUE(seen & kSawSide1Fallen);
    EXPECT_TRUE(seen & kSawSide0Win);
    EXPECT_TRUE(seen & kSawBonusWait) << "the bonus panel's step was not reached with its gate open";
    EXPECT_EQ(life(m, 1), 0);
    EXPECT_GT(life(m, 0), 0);
    EXPECT_EQ(m.u8(kRoundWinner), 0u);
    EXPECT_EQ(m.u8(kSideRecords[0] + 0x27A), 1u);
    EXPECT_EQ(m.u8(kMatchWinner), 2u) << "one round is not the match";
    finish();
}

}  // namespace
