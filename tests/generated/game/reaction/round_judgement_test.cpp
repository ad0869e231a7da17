/*
 * Drives the round judgement routine frame by frame, with the routines it calls replaced by stubs,
 * and checks win counts, winners, script starts and state bytes. Two roads are covered: a
 * knock-down while the timer runs, and a time-out once it reads 0, where both objects must come to
 * rest before the verdict. The state lives in emulated RAM and carries over from one judge() to
 * the next, so tests reset the latches to replay a road. In the winner bytes 0 and 1 name a side
 * and 2 means nobody.
 */
#include "reaction_rig.h"

namespace {

using namespace reaction_rig;

constexpr uint32_t TIMER_WORD = 0x8007BF9C;
constexpr uint32_t A = 0x8007C8B8, B = 0x8007CB88, OA = 0x80089030, OB = 0x8008912C;

class RoundJudgementTest : public ReactionTest {
protected:
    void SetUp() override
    {
        ReactionTest::SetUp();
        // Signed compare, so -5 counts as down just like 0. The judgement's own win count differs
        // on that point, which the negative vitality test relies on.
        stub(SIDE_DOWN, {[](CPUState& c) { c.gpr[psx::V0] = static_cast<int16_t>(peek_half(c.gpr[psx::A0])) <= 0 ? 1 : 0; }, {}, {}, false});
        stub(TIMER_LEFT, {[](CPUState& c) { c.gpr[psx::V0] = peek(TIMER_WORD); }, {}, {}, false});
        // Writes the variant into the object, as seen by the next judge() call. Without this a
        // started down script would leave no trace and the checks against a second start would
        // have nothing to read.
        stub(SCRIPT_START, {[](CPUState& c) { poke_half(c.gpr[psx::A0] + 0x46, c.gpr[psx::A1]); }, {}, {}, false});
        for (uint32_t address : {TIMER_RUN, MARK_RECORD, DOWN_RESET, SELECT_SEQUENCE, SET_SEQUENCE_STEP})
            stub(address, {{}, {}, {}, false});
        poke_byte(match_byte(WINS_NEEDED), 2);
        // 2 is the "nobody" value; a zero here would already name side 0 as the winner.
        poke_byte(match_byte(ROUND_WINNER), 2);
        poke_byte(match_byte(MATCH_WINNER), 2);
        poke(TIMER_WORD, 50);
        // The baseline is a running timer and two standing sides, so a test changes just what
        // should trigger a road.
        vitality(100, 100);
    }
    static void vitality(int16_t a, int16_t b)
    {
        poke_half(A, static_cast<uint16_t>(a));
        poke_half(B, static_cast<uint16_t>(b));
    }
    static void wins(uint32_t a, uint32_t b)
    {
        poke_byte(A + 0x27A, a);
        poke_byte(B + 0x27A, b);
    }
    static void variants(uint32_t a, uint32_t b)
    {
        poke_half(OA + 0x46, a);
        poke_half(OB + 0x46, b);
    }
    // Forgets the recorded calls first, so counts and arguments afterwards belong to this one
    // frame, while RAM keeps what earlier frames wrote.
    void judge()
    {
        calls.clear();
        run(ROUND_JUDGEMENT, {A, B, OA, OB});
    }
    // The script starts of this call: (object, variant, script).
    std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> scripts() const
    {
        std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> out;
        for (const Call& c : calls_to(SCRIPT_START))
            out.emplace_back(c.a[0], c.a[1], c.a[2]);
        return out;
    }
    std::vector<uint32_t> args_of(uint32_t address) const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls_to(address))
            out.push_back(c.a[0]);
        return out;
    }
    static uint32_t byte(int16_t offset) { return peek_byte(match_byte(offset)); }
    using Scripts = std::vector<std::tuple<uint32_t, uint32_t, uint32_t>>;
};

TEST_F(RoundJudgementTest, NothingHappensWhileBothStandAndTimeRuns)
{
    snapshot_ram();
    judge();
    EXPECT_EQ(args_of(SIDE_DOWN), (std::vector<uint32_t>{A, B}));
    EXPECT_EQ(count(TIMER_LEFT), 2u);  // read twice on this road
    EXPECT_TRUE(scripts().empty());
    // The 0x38 bytes below the stack pointer are the routine's own frame; game state must not
    // change at all.
    expect_only_changed({{STACK - 0x38, 0x38}});
}

TEST_F(RoundJudgementTest, SingleKnockDownCountsTheWinAndDecidesTheMatch)
{
    // A is at 0 and B stands with one win, so B goes from 1 to 2, which decides the match for side
    // 1.
    vitality(0, 40);
    wins(0, 1);
    judge();
    EXPECT_EQ(args_of(SIDE_DOWN), (std::vector<uint32_t>{A, A, B, A, B}));  // flag, effects, outcome
    EXPECT_EQ(args_of(TIMER_RUN), (std::vector<uint32_t>{0}));
    EXPECT_EQ(peek(0x80088EFC), 3u);
    EXPECT_EQ(peek(0x80089024), 3u);
    EXPECT_EQ(args_of(MARK_RECORD), (std::vector<uint32_t>{A, B}));
    // Just the fallen side gets a script here; the winner's script waits until the fall is over.
    EXPECT_EQ(scripts(), (Scripts{{OA, 0x1CC, 0x32}}));
    EXPECT_EQ(args_of(DOWN_RESET), (std::vector<uint32_t>{A}));
    EXPECT_EQ(peek(A + 0x7C), 0x233u);
    EXPECT_EQ(peek(A + 0x80), 0x600u);
    EXPECT_EQ(peek(A + 0x84), 0x5Cu);
    EXPECT_EQ(peek_byte(A + 0x28D), 2u);
    EXPECT_EQ(byte(ROUND_DECIDED), 1u);
    EXPECT_EQ(peek_byte(B + 0x27A), 2u);
    EXPECT_EQ(byte(KO_HANDLED), 1u);
    EXPECT_EQ(args_of(SELECT_SEQUENCE), (std::vector<uint32_t>{0x32}));
    EXPECT_EQ(args_of(SET_SEQUENCE_STEP), (std::vector<uint32_t>{0}));
    EXPECT_EQ(byte(ROUND_WINNER), 1u);
    EXPECT_EQ(byte(MATCH_WINNER), 1u);

    // Later frames: no second down script (variant 0x1CC), no recount, no new outcome; the win
    // script starts once the fallen side shows 0x28A and the other 0.
    poke_half(OB + 0x46, 0);
    judge();
    EXPECT_TRUE(scripts().empty());
    EXPECT_EQ(peek_byte(B + 0x27A), 2u);
    EXPECT_EQ(count(SELECT_SEQUENCE), 0u);
    variants(0x28A, 0);
    judge();
    EXPECT_EQ(scripts(), (Scripts{{OB, 0x244, 0x42}}));
}

TEST_F(RoundJudgementTest, KnockDownOutcomeComparesWinsWithTwo)
{
    // Inputs are vitality, win counts before the call and wins needed; the rest are the values
    // expected after it. In the first row B is at 0, so A goes from 1 to 2 and takes both round
    // and match.
    struct Road {
        int16_t va, vb;
        uint32_t wa, wb, needed;
        uint32_t round_winner, match_winner, wa_after, wb_after;
    } roads[] = {
        {50, 0, 1, 0, 2, 0, 0, 2, 0},
        {50, 0, 1, 0, 3, 0, 0, 2, 0},   // against 2, not wins_needed
        {50, 0, 0, 0, 2, 2, 2, 1, 0},   // below 2: nothing
        {50, 0, 1, 2, 2, 2, 2, 2, 2},   // both reach 2: match_winner 2, round_winner kept
        {0, 50, 5, 1, 2, 2, 2, 5, 2},   // A has 5 already: both at 2 or more
        {50, 0, 255, 0, 2, 2, 2, 0, 0}, // the win count byte wraps to 0: below 2
    };
    for (const Road& r : roads) {
        // Both latches must be cleared for each row. With them still set from the row before, the
        // win would not be counted again and no new outcome would be chosen.
        poke_byte(match_byte(ROUND_DECIDED), 0);
        poke_byte(match_byte(KO_HANDLED), 0);
        poke_byte(match_byte(ROUND_WINNER), 2);
        poke_byte(match_byte(MATCH_WINNER), 2);
        poke_byte(match_byte(WINS_NEEDED), r.needed);
        variants(0, 0);
        vitality(r.va, r.vb);
        wins(r.wa, r.wb);
        judge();
        EXPECT_EQ(byte(ROUND_WINNER), r.round_winner) << r.wa << " " << r.wb;
        EXPECT_EQ(byte(MATCH_WINNER), r.match_winner) << r.wa << " " << r.wb;
        EXPECT_EQ(peek_byte(A + 0x27A), r.wa_after);
        EXPECT_EQ(peek_byte(B + 0x27A), r.wb_after);
    }
}

TEST_F(RoundJudgementTest, DoubleKnockDownCountsNothing)
{
    // With both sides at 0 the round is marked decided, yet neither count moves from 1 and the
    // winner stays 2. The sequence step is 0x32 here, against 0 for a single knock-down.
    vitality(0, 0);
    wins(1, 1);
    variants(0, 0x28A);  // B already fallen: no second down script on B
    judge();
    EXPECT_EQ(scripts(), (Scripts{{OA, 0x1CC, 0x32}}));
    EXPECT_EQ(byte(ROUND_DECIDED), 1u);
    EXPECT_EQ(peek_byte(A + 0x27A), 1u);
    EXPECT_EQ(peek_byte(B + 0x27A), 1u);
    EXPECT_EQ(args_of(SET_SEQUENCE_STEP), (std::vector<uint32_t>{0x32}));
    EXPECT_EQ(byte(ROUND_WINNER), 2u);
}

TEST_F(RoundJudgementTest, SpecialFinishGivesTheRoundWinnerTheMatch)
{
    // The round winner is preset to side 1 here, and the special finish hands that side the match
    // even though B has no wins yet and three are needed.
    poke_byte(match_byte(SPECIAL_FINISH), 1);
    poke_byte(match_byte(ROUND_WINNER), 1);
    poke_byte(match_byte(WINS_NEEDED), 3);
    vitality(0, 80);
    wins(0, 0);
    judge();
    EXPECT_EQ(args_of(SET_SEQUENCE_STEP), (std::vector<uint32_t>{0x14}));
    EXPECT_EQ(byte(MATCH_WINNER), 1u);
    EXPECT_EQ(peek_byte(B + 0x27A), 3u);  // the count set to wins_needed (after the +1)
    EXPECT_EQ(peek_byte(A + 0x27A), 0u);
}

TEST_F(RoundJudgementTest, NegativeVitalityIsDownButNotCounted)
{
    // The stub reports -5 as down, so the knock-down outcome runs, but the win is not counted and
    // the round stays undecided; a vitality of exactly 0 is counted in the tests above.
    vitality(-5, 60);
    judge();
    EXPECT_EQ(byte(ROUND_DECIDED), 0u);
    EXPECT_EQ(peek_byte(B + 0x27A), 0u);
    EXPECT_EQ(byte(KO_HANDLED), 1u);  // the timer runs: the knock-down outcome
    EXPECT_EQ(count(SELECT_SEQUENCE), 1u);

    // With the timer at 0 the time-out road is taken instead.
    poke_byte(match_byte(KO_HANDLED), 0);
    // A zero timer takes precedence over the downed side: the knock-down latch stays 0 and the
    // step is the time-out's 0x3C.
    poke(TIMER_WORD, 0);
    variants(0x1CC, 0);
    judge();
    EXPECT_EQ(byte(KO_HANDLED), 0u);
    // Bit 0 says the time-out has begun, bit 1 that A is at rest and bit 2 that B is. A still
    // shows 0x1CC, so bit 1 is missing.
    EXPECT_EQ(byte(TIMEOUT_STATE), 1u | 4u);
    EXPECT_EQ(args_of(SET_SEQUENCE_STEP), (std::vector<uint32_t>{0x3C}));
}

TEST_F(RoundJudgementTest, TimeOutWinAndVerdictCountedOnce)
{
    // Rows differ in who has more vitality and in the wins needed. A going from 1 to 2 takes the
    // match when two are needed but not when three are, so this road compares with wins_needed
    // while the knock-down road compares with 2.
    struct Case {
        int16_t va, vb;
        uint32_t wa, wb, needed;
        uint32_t wa_after, wb_after, round_winner, match_winner;
        Scripts scripts;
    } cases[] = {
        {60, 50, 1, 0, 2, 2, 0, 0, 0, {{OA, 0x244, 0x42}, {OB, 0x1CC, 0x32}}},
        {60, 50, 1, 0, 3, 2, 0, 0, 2, {{OA, 0x244, 0x42}, {OB, 0x1CC, 0x32}}},
        {7, 60, 0, 1, 2, 0, 2, 1, 1, {{OA, 0x1CC, 0x32}, {OB, 0x244, 0x42}}},
    };
    for (const Case& c : cases) {
        poke(TIMER_WORD, 0);
        poke_byte(match_byte(TIMEOUT_STATE), 0);
        // Starts at 1, yet the win below is still counted: the frame that begins a time-out does
        // not heed an old mark. On the second judge() the mark does hold the count back.
        poke_byte(match_byte(TIMEOUT_COUNTED), 1);
        poke_byte(match_byte(ROUND_DECIDED), 0);
        poke_byte(match_byte(ROUND_WINNER), 2);
        poke_byte(match_byte(MATCH_WINNER), 2);
        poke_byte(match_byte(WINS_NEEDED), c.needed);
        vitality(c.va, c.vb);
        wins(c.wa, c.wb);
        // Variant 0 is rest, so a single call begins the time-out, sets both rest bits and reaches
        // the verdict, giving state 7.
        variants(0, 0);
        poke(OA + 0x6C, 0xFF);
        poke(OB + 0x6C, 0xFF);
        // Picks the losing record, whose fields are seeded with 1 so that the reset values checked
        // below cannot be leftovers.
        const uint32_t loser = c.round_winner == 0 ? B : A;
        poke(loser + 0x84, 1);
        poke(loser + 0x08, 1);
        poke_half(loser + 0x2B4, 1);
        judge();
        EXPECT_EQ(args_of(SELECT_SEQUENCE), (std::vector<uint32_t>{0x32}));
        EXPECT_EQ(args_of(SET_SEQUENCE_STEP), (std::vector<uint32_t>{0x3C}));
        EXPECT_EQ(byte(TIMEOUT_STATE), 7u);
        EXPECT_EQ(byte(TIMEOUT_COUNTED), 1u);
        EXPECT_EQ(peek_byte(A + 0x27A), c.wa_after);
        EXPECT_EQ(peek_byte(B + 0x27A), c.wb_after);
        EXPECT_EQ(byte(ROUND_WINNER), c.round_winner);
        EXPECT_EQ(byte(MATCH_WINNER), c.match_winner);
        EXPECT_EQ(scripts(), c.scripts);
        // The winner's object loses bit 2 of this word (0xFF to 0xFB); the loser's keeps it.
        EXPECT_EQ(peek((c.round_winner == 0 ? OA : OB) + 0x6C), 0xFBu);
        EXPECT_EQ(peek((c.round_winner == 0 ? OB : OA) + 0x6C), 0xFFu);
        EXPECT_EQ(peek(loser + 0x84), 0x51u);
        EXPECT_EQ(peek(loser + 0x08), 0u);
        EXPECT_EQ(peek_half(loser + 0x2B4), 0xFFFFu);
        // Both at rest again: the verdict again, the count not again.
        variants(0, 0);
        judge();
        EXPECT_EQ(peek_byte(A + 0x27A), c.wa_after);
        EXPECT_EQ(peek_byte(B + 0x27A), c.wb_after);
        // Bit 0 of the state is already set, so the time-out sequence is not selected again.
        EXPECT_EQ(count(SELECT_SEQUENCE), 0u);
    }
}

TEST_F(RoundJudgementTest, TimeOutDraws)
{
    // Vitality is level in all rows, so the scripts follow the win counts: at 2-1 or 1-2 the side
    // ahead gets 0x244 and the other 0x1CC, while 1-1 and 3-3 give both 0x1CC.
    struct Case {
        uint32_t wa, wb;
        Scripts scripts;
        bool entry_cleared;
    } cases[] = {
        {1, 1, {{OA, 0x1CC, 0x32}, {OB, 0x1CC, 0x32}}, false},
        {2, 1, {{OA, 0x244, 0x42}, {OB, 0x1CC, 0x32}}, true},
        {1, 2, {{OA, 0x1CC, 0x32}, {OB, 0x244, 0x42}}, false},
        {3, 3, {{OA, 0x1CC, 0x32}, {OB, 0x1CC, 0x32}}, false},
    };
    for (const Case& c : cases) {
        poke(TIMER_WORD, 0);
        // Begins with the time-out already started, so the frame goes straight to the settling and
        // the verdict.
        poke_byte(match_byte(TIMEOUT_STATE), 1);
        poke_byte(match_byte(TIMEOUT_COUNTED), 0);
        poke_byte(match_byte(ROUND_WINNER), 2);
        poke_half(0x800912AA, 0x15);
        vitality(50, 50);
        wins(c.wa, c.wb);
        variants(0, 0);
        judge();
        EXPECT_EQ(scripts(), c.scripts) << c.wa << " " << c.wb;
        EXPECT_EQ(byte(TIMEOUT_COUNTED), 1u);
        EXPECT_EQ(byte(TIMEOUT_STATE), 7u);
        EXPECT_EQ(peek_byte(A + 0x27A), c.wa);
        EXPECT_EQ(peek_byte(B + 0x27A), c.wb);
        EXPECT_EQ(byte(ROUND_WINNER), 2u);
        // This halfword is at +0x3A of side 0's entry. It is cleared just for 2-1, where A is
        // ahead; the mirrored 1-2 leaves 0x15 in place.
        EXPECT_EQ(peek_half(0x800912AA), c.entry_cleared ? 0u : 0x15u);
        EXPECT_EQ(count(SELECT_SEQUENCE), 0u);  // the time-out had started
    }
}

TEST_F(RoundJudgementTest, SettleStepByVariant)
{
    // Each row gives A's variant and the word at +0x14, then the script and rest bit expected. For
    // variant 0x1CC the limit is 0xCE00: one below it nothing happens, while at it script 0xF0
    // starts and the word ends 0x400 higher, at 0xD200.
    struct Case {
        uint32_t variant;
        int32_t y;
        bool rest;
        Scripts scripts;  // object A's
        uint32_t y_after;
    } cases[] = {
        {0xF5, 0, true, {{OA, 0xF0, 0x17}}, 0},
        {0x1F4, 0, true, {{OA, 0, 0}}, 0},
        {0x1CC, 0xCDFF, false, {}, 0xCDFF},
        {0x1CC, 0xCE00, false, {{OA, 0xF0, 0x17}}, 0xD200},
        {0x1EA, 0, false, {{OA, 0x1CC, 0x32}}, 0},
        {0x1CD, 0, false, {}, 0},
        {0x100, 0, false, {}, 0},
    };
    for (const Case& c : cases) {
        poke(TIMER_WORD, 0);
        poke_byte(match_byte(TIMEOUT_STATE), 1);
        // B's variant matches no case, so its rest bit stays clear and the verdict cannot
        // interfere with what A does.
        variants(c.variant, 0x123);  // B: no case
        poke(OA + 0x14, static_cast<uint32_t>(c.y));
        poke_half(A + 0x2A, 9);
        poke_byte(A + 0x22, 9);
        poke_half(A + 0x28, 9);
        poke_half(A + 0x110, 9);
        poke(A + 0x0C, 0x1000);
        judge();
        EXPECT_EQ(scripts(), c.scripts) << std::hex << c.variant;
        // State 3 is begun plus A at rest; 0xF5 and 0x1F4 set that bit in the same frame that
        // starts their script.
        EXPECT_EQ(byte(TIMEOUT_STATE), c.rest ? 3u : 1u) << std::hex << c.variant;
        EXPECT_EQ(peek(OA + 0x14), c.y_after);
        // The four seeded 9s tell the cases apart: 0x1F4 zeroes three of the fields, 0x1EA the one
        // at +0x110.
        const bool reset = c.variant == 0x1F4;
        EXPECT_EQ(peek_half(A + 0x2A), reset ? 0u : 9u);
        EXPECT_EQ(peek_byte(A + 0x22), reset ? 0u : 9u);
        EXPECT_EQ(peek_half(A + 0x28), reset ? 0u : 9u);
        EXPECT_EQ(peek_half(A + 0x110), c.variant == 0x1EA ? 0u : 9u);
        EXPECT_EQ(peek(A + 0x0C), c.variant == 0x1EA ? 0x1100u : 0x1000u);
    }
    // A side already at rest is skipped; B at 0 sets its own bit; both at rest: the verdict.
    poke_byte(match_byte(TIMEOUT_STATE), 3);
    variants(0xF5, 0);
    judge();
    EXPECT_TRUE(scripts().empty());
    EXPECT_EQ(byte(TIMEOUT_STATE), 7u);
    // State 7 by itself started no verdict script while A showed 0xF5. With both variants at 0 the
    // next frame gives the verdict and sets the counted mark.
    variants(0, 0);
    vitality(10, 10);
    judge();
    EXPECT_EQ(byte(TIMEOUT_STATE), 7u);
    EXPECT_EQ(byte(TIMEOUT_COUNTED), 1u);
}

} // namespace
