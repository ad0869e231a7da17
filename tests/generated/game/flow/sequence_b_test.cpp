/*
 * Drives SEQUENCE_B one frame per case against stubbed neighbours. A case scripts the stubs
 * through answer(), which also empties the call log, pokes the records it needs, calls frame() and
 * then reads the log and memory back. One large table covers where a step leads and whom it calls.
 * The other tests cover what the table leaves open: arguments, bytes in the side records, and how
 * the winner, the match result and the win target steer the outcome.
 */
#include "flow_rig.h"

#include <map>

namespace {

using namespace flow_rig;

// The addresses answer() stubs for each case. One that a case doesn't script answers 0, so a row
// names just the answers that matter to it.
const std::vector<uint32_t> B_NEIGHBOURS = {
    TINT, SLOW_DOWN, TIMER_RUN, ENABLE_CONTROLS, SIDE_AT_BC, BUILD_OVERLAY_C, OVERLAY_C_STEP, BUILD_OVERLAY_D,
    OVERLAY_D_STEP, BUILD_OVERLAY_E, OVERLAY_E_STEP, BUILD_CURTAIN_HALVES, RESET_CURTAIN, CURTAIN_OPENING,
    BUILD_BONUS, BONUS_STEP, BUILD_RESULT_RECTS, BUILD_RESULTS, SHOW_BONUS_1, SHOW_BONUS_2, BUILD_PANEL,
    BUILD_NAME_PANEL, NAME_PANEL_STEP, BUILD_SECOND_PANEL, SECOND_PANEL_STEP, BUILD_THIRD_PANEL, THIRD_PANEL_STEP,
    SET_WINNER, GET_WINNER, MATCH_RESULT, GET_FCE, SET_FCE, IS_FCF, IS_FD0, SET_FD0, WIN_TARGET, GET_FDA, GET_FDB,
    ROUNDS_DONE};

using Answers = std::map<uint32_t, std::vector<uint32_t>>;

class SequenceBTest : public FlowTest {
protected:
    // The list for an address holds the results of successive calls, and its last entry repeats.
    // For SIDE_AT_BC, {0, 1} gives 0 and then 1, while the default {0} gives 0 both times. An
    // entry in a whose address is not in B_NEIGHBOURS has no effect, because the loop walks that
    // list.
    void answer(const Answers& a)
    {
        calls.clear();
        for (uint32_t n : B_NEIGHBOURS) {
            const auto it = a.find(n);
            stub(n, {{}, it == a.end() ? std::vector<uint32_t>{0} : it->second, {}, false});
        }
    }
    // Runs one frame at step; v0.
    uint32_t frame(uint8_t step)
    {
        poke_byte(SELECTOR, SELECT_B);
        poke_byte(STEP, step);
        return run(SEQUENCE_B, {GAME_RECORD, step});
    }
    // Returns a reference into calls, so use it before the next answer() clears the log.
    const Call& first(uint32_t address) const
    {
        for (const Call& c : calls)
            if (c.address == address)
                return c;
        ADD_FAILURE() << std::hex << address << " not called";
        return calls.front();
    }
};

struct StepCase {
    uint8_t step;
    Answers answers;
    std::vector<uint32_t> order;
    uint8_t step_after, selector_after;
    uint32_t v0;
};

TEST_F(SequenceBTest, EveryStepAndWhereItLeads)
{
    const uint8_t B = SELECT_B, C = SELECT_C;
    // In steps 1 and 21 SIDE_AT_BC is asked about the second side just when the first answers 0: a
    // nonzero answer leads to 30, two zeros to 10. Step 11 gets past GET_FDA on 1, while 0 and 2
    // both stop there. Step 41 with answer 1 is the single row with v0 = 1: it leaves SELECTOR 0
    // and STEP 30, a step that sequence A handles.
    for (const StepCase& c : {
             StepCase{1, {{OVERLAY_C_STEP, {2}}}, {OVERLAY_C_STEP}, 1, B, 0},
             StepCase{1, {{OVERLAY_C_STEP, {1}}, {SIDE_AT_BC, {1}}}, {OVERLAY_C_STEP, SIDE_AT_BC}, 30, B, 0},
             StepCase{1, {{OVERLAY_C_STEP, {1}}, {SIDE_AT_BC, {0, 1}}}, {OVERLAY_C_STEP, SIDE_AT_BC, SIDE_AT_BC}, 30, B, 0},
             StepCase{1, {{OVERLAY_C_STEP, {1}}}, {OVERLAY_C_STEP, SIDE_AT_BC, SIDE_AT_BC}, 10, B, 0},
             StepCase{20, {}, {TINT, SLOW_DOWN, TIMER_RUN, ENABLE_CONTROLS, BUILD_OVERLAY_D}, 21, B, 0},
             StepCase{21, {{OVERLAY_D_STEP, {0}}}, {OVERLAY_D_STEP}, 21, B, 0},
             StepCase{21, {{OVERLAY_D_STEP, {1}}, {SIDE_AT_BC, {7}}}, {OVERLAY_D_STEP, SIDE_AT_BC}, 30, B, 0},
             StepCase{21, {{OVERLAY_D_STEP, {1}}}, {OVERLAY_D_STEP, SIDE_AT_BC, SIDE_AT_BC}, 10, B, 0},
             StepCase{30, {}, {BUILD_OVERLAY_D, BUILD_OVERLAY_E, TINT, SET_FD0}, 31, B, 0},
             StepCase{31, {{OVERLAY_E_STEP, {2}}}, {OVERLAY_E_STEP}, 31, B, 0},
             StepCase{31, {{OVERLAY_E_STEP, {1}}}, {OVERLAY_E_STEP}, 10, B, 0},
             StepCase{11, {{GET_FDA, {0}}}, {GET_FDA}, 11, B, 0},
             StepCase{11, {{GET_FDA, {2}}}, {GET_FDA}, 11, B, 0},
             StepCase{11, {{GET_FDA, {1}}, {BONUS_STEP, {0}}}, {GET_FDA, BONUS_STEP}, 11, B, 0},
             StepCase{11, {{GET_FDA, {1}}, {BONUS_STEP, {1}}, {MATCH_RESULT, {2}}}, {GET_FDA, BONUS_STEP, MATCH_RESULT}, 40, B, 0},
             StepCase{11, {{GET_FDA, {1}}, {BONUS_STEP, {1}}, {MATCH_RESULT, {0}}}, {GET_FDA, BONUS_STEP, MATCH_RESULT}, 0, C, 0},
             StepCase{40, {}, {BUILD_CURTAIN_HALVES, RESET_CURTAIN}, 41, B, 0},
             StepCase{41, {{CURTAIN_OPENING, {2}}}, {CURTAIN_OPENING}, 41, B, 0},
             StepCase{41, {{CURTAIN_OPENING, {1}}}, {CURTAIN_OPENING}, 30, 0, 1},
             StepCase{60, {}, {ENABLE_CONTROLS, BUILD_PANEL, BUILD_RESULT_RECTS, BUILD_RESULTS, BUILD_SECOND_PANEL, BUILD_NAME_PANEL}, 61, B, 0},
             StepCase{61, {{NAME_PANEL_STEP, {0}}}, {NAME_PANEL_STEP}, 61, B, 0},
             StepCase{61, {{NAME_PANEL_STEP, {1}}, {GET_FDB, {0}}}, {NAME_PANEL_STEP, GET_FDB}, 61, B, 0},
             StepCase{61, {{NAME_PANEL_STEP, {1}}, {GET_FDB, {1}}, {GET_WINNER, {2}}}, {NAME_PANEL_STEP, GET_FDB, GET_WINNER}, 50, B, 0},
             StepCase{61, {{NAME_PANEL_STEP, {1}}, {GET_FDB, {1}}, {GET_WINNER, {1}}}, {NAME_PANEL_STEP, GET_FDB, GET_WINNER}, 10, B, 0},
             StepCase{51, {{SECOND_PANEL_STEP, {0}}}, {SECOND_PANEL_STEP}, 51, B, 0},
             StepCase{51, {{SECOND_PANEL_STEP, {1}}, {ROUNDS_DONE, {1}}}, {SECOND_PANEL_STEP, ROUNDS_DONE}, 70, B, 0},
             StepCase{51, {{SECOND_PANEL_STEP, {1}}, {ROUNDS_DONE, {0}}}, {SECOND_PANEL_STEP, ROUNDS_DONE}, 40, B, 0},
             StepCase{70, {}, {BUILD_PANEL, BUILD_RESULT_RECTS, BUILD_RESULTS, BUILD_NAME_PANEL, BUILD_SECOND_PANEL, BUILD_THIRD_PANEL}, 71, B, 0},
             StepCase{71, {{THIRD_PANEL_STEP, {2}}}, {THIRD_PANEL_STEP}, 71, B, 0},
             StepCase{71, {{THIRD_PANEL_STEP, {1}}}, {THIRD_PANEL_STEP}, 10, C, 0},
         }) {
        answer(c.answers);
        poke(RESULT, 0x99);
        EXPECT_EQ(frame(c.step), c.v0) << int(c.step);
        EXPECT_EQ(order(), c.order) << int(c.step);
        EXPECT_EQ(peek_byte(STEP), c.step_after) << int(c.step);
        EXPECT_EQ(peek_byte(SELECTOR), c.selector_after) << int(c.step);
        EXPECT_EQ(peek(RESULT), 0x99u) << "the selector stores the answer, not the sequence";
        for (const Call& call : calls) {
            if (call.address == BONUS_STEP || call.address == CURTAIN_OPENING) {
                EXPECT_EQ(call.a[0], INPUT_RECORD_SIDE0);
                EXPECT_EQ(call.a[1], INPUT_RECORD_SIDE1);
            }
            if (call.address == ENABLE_CONTROLS || call.address == TIMER_RUN) {
                EXPECT_EQ(call.a[0], 0u);
            }
        }
        // Call order fixes the argument: the first question is about SIDE_RECORD0, a second one
        // about SIDE_RECORD1.
        const std::vector<Call> tests = calls_to(SIDE_AT_BC);
        for (size_t i = 0; i < tests.size(); ++i)
            EXPECT_EQ(tests[i].a[0], i == 0 ? SIDE_RECORD0 : SIDE_RECORD1);
    }
}

TEST_F(SequenceBTest, TintsSlowDownAndTheRoundWinner)
{
    struct Case {
        uint8_t step;
        int16_t a, b;
        int winner; // -1: not set
    };
    // The halfwords at the start of the two records are compared as signed numbers and the larger
    // wins: -1 against 1 gives winner 1, where an unsigned compare would see 0xFFFF and give 0. A
    // tie, 4 against 4, sets no winner, and step 20 sets none even with 5 against 3.
    for (const Case& c : {Case{0, 5, 3, 0}, Case{0, 3, 5, 1}, Case{0, -1, 1, 1}, Case{0, 1, -1, 0}, Case{0, 4, 4, -1},
                          Case{20, 5, 3, -1}}) {
        answer({});
        poke_half(SIDE_RECORD0, static_cast<uint16_t>(c.a));
        poke_half(SIDE_RECORD1, static_cast<uint16_t>(c.b));
        // Nonzero start values, so the clearing expected from both step 0 and step 20 can be seen.
        poke_byte(SIDE_RECORD0 + SR_2BD, 7);
        poke_byte(SIDE_RECORD1 + SR_2BD, 7);
        EXPECT_EQ(frame(c.step), 0u);
        const std::vector<uint32_t> common = {TINT, SLOW_DOWN, TIMER_RUN, ENABLE_CONTROLS,
                                              c.step == 0 ? BUILD_OVERLAY_C : BUILD_OVERLAY_D};
        std::vector<uint32_t> want = common;
        if (c.winner >= 0)
            want.push_back(SET_WINNER);
        EXPECT_EQ(order(), want) << c.a << " " << c.b;
        if (c.winner >= 0) {
            EXPECT_EQ(first(SET_WINNER).a[0], uint32_t(c.winner));
        }
        EXPECT_EQ(peek_byte(STEP), c.step + 1u);
        // The fifth argument is passed on the stack, hence stack[0] after a0 to a3.
        const Call& tint = first(TINT);
        EXPECT_EQ((std::vector<uint32_t>{tint.a[0], tint.a[1], tint.a[2], tint.a[3], tint.stack[0]}),
                  (std::vector<uint32_t>{10, 4, 255, 255, 255}));
        EXPECT_EQ(first(SLOW_DOWN).a[0], 30u);
        EXPECT_EQ(first(SLOW_DOWN).a[1], 3u);
        EXPECT_EQ(peek_byte(SIDE_RECORD0 + SR_2BD), 0u);
        EXPECT_EQ(peek_byte(SIDE_RECORD1 + SR_2BD), 0u);
    }
    // step 30: the short yellow tint after the step byte is written
    answer({});
    uint8_t step_at_tint = 0;
    // Must come after answer({}), which would put the plain stub back.
    stub(TINT, {[&step_at_tint](CPUState&) { step_at_tint = peek_byte(STEP); }, {0}, {}, false});
    frame(30);
    const Call& tint = first(TINT);
    EXPECT_EQ((std::vector<uint32_t>{tint.a[0], tint.a[1], tint.a[2], tint.a[3], tint.stack[0]}),
              (std::vector<uint32_t>{2, 2, 255, 255, 0}));
    EXPECT_EQ(step_at_tint, 31u);
    EXPECT_EQ(first(SET_FD0).a[0], 1u);
}

TEST_F(SequenceBTest, RoundResultByWinnerKind)
{
    struct Case {
        uint32_t winner;
        uint8_t computer, wins;
        uint32_t keep_side, fd0, fcf;
        bool words_cleared;
        uint8_t step_after, selector_after;
        uint32_t bonus1, bonus2; // human winner only
    };
    // With SR_COMPUTER at 1, two separate decisions are made. MATCH_RESULT equal to the winner
    // leads to step 10 of SELECT_C, and a different side to step 40. The winner's win byte decides
    // whether both SR_WORD24 words are cleared: 0 and 1 leave them, while 2, 3 and 5 clear them.
    // With SR_COMPUTER at 0 or 2 the bonus is built instead and the words stay, even at 3 wins.
    for (const Case& c : {
             Case{0, 1, 2, 1, 0, 0, true, 40, SELECT_B, 0, 0},
             Case{1, 1, 5, 0, 0, 0, true, 40, SELECT_B, 0, 0},
             Case{1, 1, 1, 0, 0, 0, false, 40, SELECT_B, 0, 0},
             Case{1, 1, 0, 1, 0, 0, false, 10, SELECT_C, 0, 0},
             Case{0, 1, 3, 0, 0, 0, true, 10, SELECT_C, 0, 0},
             Case{0, 0, 3, 0, 1, 1, false, 11, SELECT_B, BONUS_1, BONUS_2},
             Case{1, 2, 3, 0, 1, 2, false, 11, SELECT_B, BONUS_1, 0},
             Case{1, 0, 3, 0, 3, 1, false, 11, SELECT_B, 0, BONUS_2},
         }) {
        answer({{GET_WINNER, {c.winner}}, {MATCH_RESULT, {c.keep_side}}, {IS_FD0, {c.fd0}}, {IS_FCF, {c.fcf}}});
        // The computer and win bytes are poked in the winner's record alone; the other record
        // keeps what an earlier case left, and the result must not depend on it.
        const uint32_t r = SIDE_RECORD0 + SIDE_RECORD_BYTES * c.winner;
        poke_byte(r + SR_COMPUTER, c.computer);
        poke_byte(r + SR_WINS, c.wins);
        poke(SIDE_RECORD0 + SR_WORD24, 0x1111);
        poke(SIDE_RECORD1 + SR_WORD24, 0x2222);
        EXPECT_EQ(frame(10), 0u);
        EXPECT_EQ(peek_byte(STEP), c.step_after) << c.winner << " " << int(c.computer);
        EXPECT_EQ(peek_byte(SELECTOR), c.selector_after);
        EXPECT_EQ(peek(SIDE_RECORD0 + SR_WORD24), c.words_cleared ? 0u : 0x1111u);
        EXPECT_EQ(peek(SIDE_RECORD1 + SR_WORD24), c.words_cleared ? 0u : 0x2222u);
        if (c.computer == 1) {
            EXPECT_EQ(order(), (std::vector<uint32_t>{GET_WINNER, MATCH_RESULT}));
        } else {
            EXPECT_EQ(order(), (std::vector<uint32_t>{GET_WINNER, BUILD_BONUS, BUILD_RESULT_RECTS, BUILD_RESULTS, IS_FD0,
                                                      SHOW_BONUS_1, IS_FCF, SHOW_BONUS_2}));
            // A bonus needs an answer of exactly 1: IS_FD0 answering 3 or IS_FCF answering 2
            // passes 0 instead, yet both show calls are still made.
            EXPECT_EQ(first(SHOW_BONUS_1).a[0], c.bonus1);
            EXPECT_EQ(first(SHOW_BONUS_2).a[0], c.bonus2);
        }
    }
}

TEST_F(SequenceBTest, BonusPanelClearsTheWordOfTheSideNotKept)
{
    struct Case {
        uint32_t keep_side;
        bool side0_cleared, side1_cleared;
    };
    // MATCH_RESULT names the side that keeps its word: 0 clears side 1, and 1 clears side 0. An
    // answer that is neither, 5, is treated like 1.
    for (const Case& c : {Case{0, false, true}, Case{1, true, false}, Case{5, true, false}}) {
        answer({{GET_FDA, {1}}, {BONUS_STEP, {1}}, {MATCH_RESULT, {c.keep_side}}});
        poke(SIDE_RECORD0 + SR_WORD24, 0x1111);
        poke(SIDE_RECORD1 + SR_WORD24, 0x2222);
        frame(11);
        EXPECT_EQ(peek(SIDE_RECORD0 + SR_WORD24), c.side0_cleared ? 0u : 0x1111u) << c.keep_side;
        EXPECT_EQ(peek(SIDE_RECORD1 + SR_WORD24), c.side1_cleared ? 0u : 0x2222u) << c.keep_side;
        EXPECT_EQ(peek_byte(SELECTOR), SELECT_C);
        EXPECT_EQ(peek_byte(STEP), 0u);
    }
}

TEST_F(SequenceBTest, CounterAgainstTheRoundWinTarget)
{
    struct Case {
        uint32_t counter, target;
        uint32_t stored;
        bool reached;
    };
    // Reaching the target means equality, so 3 + 1 = 4 against 3 doesn't count. The sum is
    // compared before it is cut to a byte: 255 + 1 stores 0, yet doesn't match target 0.
    for (const Case& c : {Case{2, 3, 3, true}, Case{0, 3, 1, false}, Case{3, 3, 4, false}, Case{255, 0, 0, false},
                          Case{255, 255, 0, false}}) {
        answer({{GET_FCE, {c.counter}}, {WIN_TARGET, {c.target}}});
        poke_byte(SIDE_RECORD0 + SR_WINS, 9);
        poke_byte(SIDE_RECORD1 + SR_WINS, 9);
        frame(50);
        std::vector<uint32_t> want = {BUILD_PANEL, BUILD_RESULT_RECTS, BUILD_RESULTS, BUILD_NAME_PANEL,
                                      BUILD_SECOND_PANEL, GET_FCE, SET_FCE, WIN_TARGET};
        if (c.reached)
            want.insert(want.end(), {WIN_TARGET, WIN_TARGET});
        EXPECT_EQ(order(), want) << c.counter;
        EXPECT_EQ(first(SET_FCE).a[0], c.stored);
        // On a match both sides' win bytes become target - 1, so target 3 gives 2. Otherwise both
        // keep the 9 poked above.
        const uint32_t wins = c.reached ? (c.target - 1) & 0xFF : 9;
        EXPECT_EQ(peek_byte(SIDE_RECORD0 + SR_WINS), wins);
        EXPECT_EQ(peek_byte(SIDE_RECORD1 + SR_WINS), wins);
        EXPECT_EQ(peek_byte(STEP), 51u);
    }
}

TEST_F(SequenceBTest, OtherStepValuesDoNothing)
{
    answer({{OVERLAY_C_STEP, {1}}});
    // Neighbours of the handled pairs, such as 2 and 9 between 1 and 10, show that a step is
    // matched exactly and not by range.
    for (uint32_t step : {2u, 9u, 12u, 19u, 22u, 29u, 32u, 39u, 42u, 49u, 52u, 59u, 62u, 69u, 72u, 255u}) {
        calls.clear();
        poke_byte(STEP, step);
        poke_byte(SELECTOR, SELECT_B);
        // STEP and SELECTOR are already poked here, so a change to either by the sequence would be
        // caught. The 48 bytes below STACK are exempt as stack space.
        snapshot_ram();
        EXPECT_EQ(run(SEQUENCE_B, {0, step}), 0u);
        EXPECT_TRUE(calls.empty()) << step;
        expect_only_changed({{STACK - 48, 48}});
    }
}

} // namespace
