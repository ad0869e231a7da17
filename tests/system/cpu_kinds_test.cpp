// The synthetic game's computer-kind matches (make_game_disc.py --screens cpuK, tools/game_cpu.py)
// in the real program: side 1 played by the computer with a character of kind 1, 5 or 7, whose
// attack variants bring the kind's own routines in, against side 0 on port 1's pad; the rounds
// end by time-out or knock-down with their panels and the win script, and the match ends.
#include "system/game_support.h"

#include <cstring>

namespace {

using namespace system_test;

constexpr uint32_t kRecord = 0x80096298;
constexpr uint32_t kSide1Selection = kRecord + 0x50;
constexpr uint32_t kSideRecords[2] = {0x8007C8B8, 0x8007CB88};
constexpr uint32_t kObject1 = 0x8008912C, kObject0 = 0x80089030;
constexpr uint32_t kObjectWords = (kObject1 - kObject0) / 4 + 1;  // object 0's word +0x44 to object 1's
constexpr uint32_t kCpuRecord = 0x80095DD0;
constexpr uint32_t kKindFiveSeen = 0x8014C800 + 0x8000;  // the kind-5 character's latch (tools/game_cpu.py)
constexpr uint32_t kSelector = 0x8007BBC8, kStep = 0x8007BBC9;  // in-play sequence and its step
constexpr uint32_t kRoundNumber = 0x80091FCC, kRoundWinner = 0x80091FD1, kMatchWinner = 0x80091FD2;
constexpr uint32_t kTimeoutState = 0x80091FD5, kTimeoutCounted = 0x80091FDB;
constexpr uint32_t kReplayFrame = 0x8007BDB8;
constexpr uint32_t kFullLife = 188;
constexpr uint32_t kHeld = 6, kPressed = 8, kCommand = 0xA, kMark = 0xC;
constexpr uint32_t kHeldByKind = 248;  // the command of a record a per-kind routine drives
constexpr uint32_t kWinVariant = 0x244, kWinScript = 0x42, kFallen = 0x28A;
constexpr uint32_t kRoundEnd = 50, kFlowScreens = 60, kFighting = 255;
constexpr uint32_t kCountdownFrames = 11, kNamePanelWait = 61, kBonusPanelWait = 11, kCurtain = 40, kCurtainStep = 41;
constexpr uint32_t kBonusGate = 0x80091FDA;
constexpr uint32_t kCountdownDigit = 0x8007BFD8, kCountdownState = 0x8007BFDB;
constexpr uint32_t kClosingFrames = 21, kClosingPhase = 0x8007BCA5, kClosingPhaseValue = 2, kClosingCounter = 0x8007C088;
constexpr uint32_t kClosingFramesRun = 181, kGreyLevel = 0x8007BCA4, kRedLevel = 0x8007BCA6;
constexpr uint32_t kBars = 0x80096810, kCaption = 0x800966B0;
constexpr int kSeconds = 300;
const std::vector<std::pair<uint32_t, uint32_t>> kRuntimeCode = {{0x800A4400, 0x800B9400}};

// One look at the computer side: its control record, its object's variant and script.
struct Look {
    std::vector<uint32_t> record;
    uint32_t variant = 0, script = 0;
    uint32_t half(uint32_t offset) const { return record[offset / 4] >> (8 * (offset & 2)) & 0xFFFF; }
    uint32_t byte(uint32_t offset) const { return record[offset / 4] >> (8 * (offset & 3)) & 0xFF; }
    uint32_t word(uint32_t offset) const { return record[offset / 4]; }
    bool held_by_kind() const { return half(kCommand) == kHeldByKind && half(kMark) == kHeldByKind; }
    bool active() const { return byte(1) == 1; }
};

class SystemCpuKinds : public SystemTest {
protected:
    void start(int kind)
    {
        std::string log;
        ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--screens",
                              "cpu" + std::to_string(kind)},
                             &log))
            << log;
        ASSERT_TRUE(program.start(dir, disc_args(dir / "game.iso"))) << program.output();
        ASSERT_TRUE(wait_until([&] { return byte(kSide1Selection) == static_cast<uint32_t>(kind); }));
        ASSERT_TRUE(wait_until([&] { return byte(kSideRecords[1] + 0x2C0) == 1 && program.word(kReplayFrame) >= 1; }));
    }

    uint32_t byte(uint32_t address) { return program.word(address & ~3u) >> (8 * (address & 3)) & 0xFF; }
    uint32_t half(uint32_t address) { return program.word(address & ~3u) >> (8 * (address & 2)) & 0xFFFF; }
    int16_t life(int side) { return static_cast<int16_t>(half(kSideRecords[side])); }
    // The in-play sequence's selector and step, in one read.
    std::pair<uint32_t, uint32_t> sequence()
    {
        const uint32_t w = program.word(kSelector);
        return {w & 0xFF, w >> 8 * (kStep - kSelector) & 0xFF};
    }

    Look look()
    {
        Look l;
        l.record = program.words(kCpuRecord, 0x12);
        l.record.resize(0x12);
        const std::vector<uint32_t> object = program.words(kObject1 + 0x44, 1);
        l.script = object.empty() ? 0 : object[0] & 0xFFFF;
        l.variant = object.empty() ? 0 : object[0] >> 16;
        return l;
    }

    // Polls until done() holds, the run ends or seconds pass; false with the run's tail noted.
    template <typename Done>
    bool wait_until(Done done, int seconds = kSeconds)
    {
        return poll_until(program, done, seconds);
    }

    void finish()
    {
        for (const std::string& pc : interpreted_in_text(program, kRuntimeCode))
            ADD_FAILURE() << "interpreted in the game's text at " << pc;
        EXPECT_EQ(program.quit(), 0) << program.output();
    }

    Program program;
};

// Kind 1: its attacks in variant 1030 take the record over for the random walk, in variant 1150
// for watching the object its code returns (the other side's); its light hits leave both rounds
// to the time-out, which the computer side wins on vitality: the name panel, the win script, two
// wins and the match to side 1, the countdown screen that follows the match and, when it runs
// out, the closing screen to its end.
TEST_F(SystemCpuKinds, KindOneWinsTwoTimedOutRounds)
{
    start(1);
    bool walked = false, watched = false, won = false, name_panel_wait = false, name_panel_done = false;
    ASSERT_TRUE(wait_until([&] {
        const Look l = look();
        walked = walked || (l.variant == 1030 && l.held_by_kind() && l.active() && l.byte(0x2E) != 0);
        watched = watched || (l.variant == 1150 && l.held_by_kind() && l.active() && l.word(0x34) != 0);
        won = won || (l.variant == kWinVariant && l.script == kWinScript);
        const auto [selector, step] = sequence();
        // The round-end sequence leaves its wait only when the name panel's step has finished.
        name_panel_done = name_panel_done || (name_panel_wait && selector == kRoundEnd && step != kNamePanelWait);
        name_panel_wait = name_panel_wait || (selector == kRoundEnd && step == kNamePanelWait);
        return selector == kFlowScreens && step == kCountdownFrames;
    }));
    EXPECT_TRUE(walked) << "no random walk in variant 1030";
    EXPECT_TRUE(watched) << "no watched frames in variant 1150";
    EXPECT_TRUE(won) << "no win script on side 1";
    EXPECT_TRUE(name_panel_done) << "the time-out's name panel did not finish";
    // Two rounds, each ended by the time-out verdict, both won by side 1 ahead on vitality.
    EXPECT_EQ(byte(kRoundNumber), 2u);
    EXPECT_EQ(byte(kTimeoutState), 7u);
    EXPECT_EQ(byte(kTimeoutCounted), 1u);
    EXPECT_EQ(byte(kSideRecords[1] + 0x27A), 2u);
    EXPECT_EQ(byte(kRoundWinner), 1u);
    EXPECT_EQ(byte(kMatchWinner), 1u);
    EXPECT_GT(life(0), 0);
    EXPECT_LT(life(0), static_cast<int16_t>(kFullLife));
    // The countdown screen runs: its state 1, its digit counting down from 9.
    EXPECT_EQ(byte(kCountdownState), 1u);
    EXPECT_LE(half(kCountdownDigit), 9u);
    // The countdown runs out: the closing screen fades (its objects of key 0x43 appear), closes
    // its bars and ends, and the game goes on to its next match.
    bool faded = false, closing = false;
    ASSERT_TRUE(wait_until([&] {
        const auto [selector, step] = sequence();
        if (selector == kFlowScreens && step == kClosingFrames) {
            faded = faded || (byte(kClosingPhase) == 0 && byte(kRedLevel) != 0);
            closing = closing || byte(kClosingPhase) == kClosingPhaseValue;
        }
        return half(kClosingCounter) == kClosingFramesRun && selector != kFlowScreens;
    }));
    EXPECT_TRUE(faded) << "no fade phase with a red level";
    EXPECT_TRUE(closing) << "no closing phase";
    EXPECT_EQ(byte(kClosingPhase), kClosingPhaseValue);
    EXPECT_EQ(byte(kGreyLevel), 130u);
    EXPECT_EQ(byte(kRedLevel), 0u);
    for (uint32_t copy = 0; copy < 2; ++copy) {
        EXPECT_EQ(half(kBars + 16 * copy + 0xE), 80u) << "top bar of copy " << copy;
        EXPECT_EQ(half(kBars + 32 + 16 * copy + 0xA), 144u) << "bottom bar of copy " << copy;
        EXPECT_EQ(half(kCaption + 160 * copy + 20 * 4 + 8), 164u) << "fifth letter of copy " << copy;
        EXPECT_EQ(byte(kCaption + 160 * copy + 7), 0x65u);
        // The glyphs of the caption's first letters ('G', 'O' of the fifth) in the font row at v 0xE0.
        EXPECT_EQ(half(kCaption + 160 * copy + 0xC), 48u | 0xE0u << 8);
        EXPECT_EQ(half(kCaption + 160 * copy + 20 * 4 + 0xC), 112u | 0xE0u << 8);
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
    // record (tools/game_character.S, SEEN), read once the match is over.
    ASSERT_TRUE(wait_until([&] { return byte(kSelector) == kFlowScreens; }));
    const uint32_t seen = program.word(kKindFiveSeen);
    EXPECT_TRUE(seen & 1) << "variant 1120: no decision held by the kind";
    EXPECT_TRUE(seen & 2) << "variant 1130: no spending held by the kind";
    EXPECT_TRUE(seen & 4) << "variant 1220: no aimed press";
    EXPECT_TRUE(seen & 8) << "no attack in variant 1190";
    EXPECT_EQ(program.word(0x8007C168), 0u) << "the octant of the latest aim";
    EXPECT_EQ(life(0), 0);
    EXPECT_EQ(byte(kSideRecords[1] + 0x27A), 2u);
    EXPECT_EQ(byte(kMatchWinner), 1u);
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
    bool steered = false, handed_back = false, won = false, fallen = false, bonus_wait = false;
    bool held = false;
    uint32_t polls = 0;
    ASSERT_TRUE(wait_until([&] {
        // Three requests a poll (the server answers about one a frame): the record, both
        // objects' script words in one read, the sequence's selector and step in one word.
        Look l;
        l.record = program.words(kCpuRecord, 0x12);
        l.record.resize(0x12);
        std::vector<uint32_t> objects = program.words(kObject0 + 0x44, kObjectWords);
        objects.resize(kObjectWords);
        l.script = objects[kObjectWords - 1] & 0xFFFF;
        l.variant = objects[kObjectWords - 1] >> 16;
        steered = steered || (l.variant == 0x10 && l.held_by_kind() && l.half(kPressed) == 0x0010 &&
                              l.half(kHeld) == 0x2000);
        // Polls see the record now and then, so the hand-back is any later poll that finds it
        // no longer held by the kind, back at rest.
        handed_back = handed_back || (held && l.half(kCommand) != kHeldByKind && l.variant == 0);
        held = held || l.half(kCommand) == kHeldByKind;
        const auto [selector, step] = sequence();
        // Once the steering and the hand-back are seen (the rest between two steered attacks
        // lasts a few frames, so side 0 waits for a poll to land on one), side 0 presses cross
        // now and then: to attack, and to hurry the bonus panel on.
        const bool bonus_panel = selector == kRoundEnd && step == kBonusPanelWait;
        if (steered && handed_back && (selector == kFighting || bonus_panel) && ++polls % 2 == 0)
            program.request("{\"cmd\":\"press\",\"id\":9,\"buttons\":\"0xBFFF\",\"frames\":2}");
        fallen = fallen || l.variant == kFallen;
        won = won || (objects[0] >> 16 == kWinVariant && (objects[0] & 0xFFFF) == kWinScript);
        bonus_wait = bonus_wait || (bonus_panel && byte(kBonusGate) == 1);
        return selector == kRoundEnd && (step == kCurtain || step == kCurtainStep);
    }));
    EXPECT_TRUE(steered);
    EXPECT_TRUE(handed_back);
    EXPECT_TRUE(fallen);
    EXPECT_TRUE(won);
    EXPECT_TRUE(bonus_wait) << "the bonus panel's step was not reached with its gate open";
    EXPECT_EQ(life(1), 0);
    EXPECT_GT(life(0), 0);
    EXPECT_EQ(byte(kRoundWinner), 0u);
    EXPECT_EQ(byte(kSideRecords[0] + 0x27A), 1u);
    EXPECT_EQ(byte(kMatchWinner), 2u) << "one round is not the match";
    finish();
}

}  // namespace
