// The in-play sequences run through the dispatch table frame by frame, as the in-play frame loop
// calls the selector: sequence A from a new match's opening to play, sequence B from the end of
// a round to the curtain, and sequence A again from the curtain. The match bytes and the round
// timer flag are the real accessors; the drawn graphics are stubs that finish after n calls.
#include "generated/game/flow/flow_rig.h"

#include <memory>
#include <ostream>

namespace {

using namespace flow_rig;

constexpr uint32_t G = GAME_RECORD;
constexpr uint32_t ROUND_COUNTER = 0x80091FCC, ROUND_WINNER = 0x80091FD1, MATCH_WINNER = 0x80091FD2,
                   BONUS_GATE = 0x80091FDA, IN_PLAY = 0x80091FD9, TIMER_RUN_FLAG = 0x8007BFA0;
constexpr int16_t IR_CONTROLS = 0x123;

constexpr uint32_t OPENING_FRAMES = 3, READY_FRAMES = 2, OVERLAY_A_FRAMES = 60, PANEL_FRAMES = 4,
                   OVERLAY_B_FRAMES = 5, OVERLAY_C_FRAMES = 6, GATE_FRAMES = 3, BONUS_FRAMES = 4,
                   OPENING_CURTAIN_FRAMES = 7, CURTAIN_FRAMES = 5;

struct StepRun {
    uint8_t selector, step;
    uint32_t frames;
    bool operator==(const StepRun&) const = default;
};

std::ostream& operator<<(std::ostream& os, const StepRun& r)
{
    return os << "{" << int(r.selector) << "," << int(r.step) << " x" << r.frames << "}";
}

class SelectorRunTest : public FlowTest {
protected:
    std::vector<StepRun> runs;
    std::vector<uint32_t> answers;

    void SetUp() override
    {
        FlowTest::SetUp();
        // step routines that finish on their n-th call after their reset
        finishing(MATCH_SCREEN_RESET, OPENING_STEP, OPENING_FRAMES);
        finishing(CLEAR_READY, READY_TEST, READY_FRAMES);
        finishing(BUILD_OVERLAY_A, OVERLAY_A_STEP, OVERLAY_A_FRAMES);
        finishing(BUILD_PANEL, PANEL_STEP, PANEL_FRAMES);
        finishing(BUILD_OVERLAY_B, OVERLAY_B_STEP, OVERLAY_B_FRAMES);
        finishing(BUILD_OVERLAY_C, OVERLAY_C_STEP, OVERLAY_C_FRAMES);
        finishing(BUILD_BONUS, BONUS_STEP, BONUS_FRAMES);
        finishing(BUILD_CURTAIN_HALVES, CURTAIN_OPENING, OPENING_CURTAIN_FRAMES);
        finishing(BUILD_CURTAIN, CURTAIN_STEP, CURTAIN_FRAMES);
        for (uint32_t a : {BUILD_PANEL_RECTS, TINT, SLOW_DOWN, BUILD_RESULT_RECTS, BUILD_RESULTS, SHOW_BONUS_1,
                           SHOW_BONUS_2, RESET_CURTAIN})
            stub(a, {});
        stub(ENABLE_CONTROLS, {[](CPUState& c) {
                                   poke_byte(INPUT_RECORD_SIDE0 + IR_CONTROLS, c.gpr[psx::A0]);
                                   poke_byte(INPUT_RECORD_SIDE1 + IR_CONTROLS, c.gpr[psx::A0]);
                               },
                               {},
                               {},
                               false});
        stub(SIDE_AT_BC, {[](CPUState& c) { c.gpr[psx::V0] = peek_half(c.gpr[psx::A0]) == SIDE_VALUE_BC ? 1 : 0; },
                          {},
                          {},
                          false});
        poke_half(SIDE_RECORD0 + SR_VALUE, 100);
        poke_half(SIDE_RECORD1 + SR_VALUE, 50);
        poke_byte(SIDE_RECORD0 + SR_COMPUTER, 0);
        poke_byte(MATCH_WINNER, 2); // the match goes on
        poke_byte(ROUND_COUNTER, 0);
        poke_byte(ROUND_WINNER, 7);
        poke_byte(LOCK, 1);
        poke(RESULT, 0x99);
    }

    void finishing(uint32_t reset, uint32_t step, uint32_t n)
    {
        auto count = std::make_shared<uint32_t>(0);
        stub(reset, {[count](CPUState&) { *count = 0; }, {}, {}, false});
        stub(step, {[count, n](CPUState& c) { c.gpr[psx::V0] = ++*count >= n ? 1 : 0; }, {}, {}, false});
    }

    // One frame of the in-play frame loop's selector call; the run of (selector, step) grows.
    uint32_t frame()
    {
        const uint8_t selector = peek_byte(SELECTOR), step = peek_byte(STEP);
        if (!runs.empty() && runs.back().selector == selector && runs.back().step == step)
            ++runs.back().frames;
        else
            runs.push_back({selector, step, 1});
        const uint32_t v0 = run(SEQUENCE_SELECTOR, {G});
        answers.push_back(v0);
        return v0;
    }

    void until_play(uint32_t limit)
    {
        for (uint32_t f = 0; f < limit && peek_byte(SELECTOR) != 255; ++f)
            frame();
        ASSERT_EQ(peek_byte(SELECTOR), 255u);
    }
};

TEST_F(SelectorRunTest, OpeningToPlayThenEndOfRoundThenCurtainToPlay)
{
    // a new match: sequence A at step 40
    poke_byte(SELECTOR, SELECT_A);
    poke_byte(STEP, 40);
    until_play(200);
    EXPECT_EQ(runs, (std::vector<StepRun>{{0, 40, 1}, {0, 41, OPENING_FRAMES}, {0, 50, 1}, {0, 51, READY_FRAMES},
                                      {0, 0, 1}, {0, 1, OVERLAY_A_FRAMES}, {0, 10, 1}, {0, 11, PANEL_FRAMES},
                                      {0, 20, 1}, {0, 21, OVERLAY_B_FRAMES}}));
    EXPECT_EQ(answers, std::vector<uint32_t>(answers.size(), 0));
    EXPECT_EQ(peek_byte(STEP), 255u);
    EXPECT_EQ(peek_byte(LOCK), 0u);
    EXPECT_EQ(peek_byte(ROUND_COUNTER), 1u);
    EXPECT_EQ(peek_byte(IN_PLAY), 1u);
    EXPECT_EQ(peek_byte(TIMER_RUN_FLAG), 1u);
    EXPECT_EQ(peek_byte(INPUT_RECORD_SIDE0 + IR_CONTROLS), 1u);
    EXPECT_EQ(peek_byte(BONUS_GATE), 0u);
    // the round is fought: nothing runs, the stored answer comes back
    for (uint32_t f = 0; f < 3; ++f)
        EXPECT_EQ(run(SEQUENCE_SELECTOR, {G}), 0u);
    EXPECT_EQ(count(OPENING_STEP), OPENING_FRAMES);

    // the round judgement asks for sequence B at step 0 through the request accessors
    ASSERT_EQ(run(REQUEST_SELECTOR, {SELECT_B}), 0u);
    ASSERT_EQ(run(REQUEST_STEP, {0}), 0u);
    runs.clear();
    answers.clear();
    uint32_t v0 = 0;
    for (uint32_t f = 0; f < 200 && v0 == 0; ++f) {
        const StepRun* last = runs.empty() ? nullptr : &runs.back();
        if (last && last->selector == SELECT_B && last->step == 11 && last->frames == GATE_FRAMES &&
            peek_byte(STEP) == 11)
            poke_byte(BONUS_GATE, 1); // the gate opens after three frames of waiting
        v0 = frame();
    }
    EXPECT_EQ(v0, 1u);
    EXPECT_EQ(runs, (std::vector<StepRun>{{50, 0, 1}, {50, 1, OVERLAY_C_FRAMES}, {50, 10, 1},
                                      {50, 11, GATE_FRAMES + BONUS_FRAMES}, {50, 40, 1},
                                      {50, 41, OPENING_CURTAIN_FRAMES}}));
    std::vector<uint32_t> want(answers.size(), 0);
    want.back() = 1;
    EXPECT_EQ(answers, want);
    EXPECT_EQ(count(BONUS_STEP), BONUS_FRAMES);
    EXPECT_EQ(peek_byte(ROUND_WINNER), 0u);
    EXPECT_EQ(peek_byte(TIMER_RUN_FLAG), 0u);
    EXPECT_EQ(peek(RESULT), 1u);
    EXPECT_EQ(peek_byte(SELECTOR), SELECT_A);
    EXPECT_EQ(peek_byte(STEP), 30u);

    // sequence A again from the curtain
    runs.clear();
    answers.clear();
    until_play(200);
    EXPECT_EQ(runs, (std::vector<StepRun>{{0, 30, 1}, {0, 31, CURTAIN_FRAMES}, {0, 10, 1}, {0, 11, PANEL_FRAMES},
                                      {0, 20, 1}, {0, 21, OVERLAY_B_FRAMES}}));
    EXPECT_EQ(answers, std::vector<uint32_t>(answers.size(), 0));
    EXPECT_EQ(peek(RESULT), 0u);
    EXPECT_EQ(peek_byte(ROUND_COUNTER), 2u);
    EXPECT_EQ(peek_byte(IN_PLAY), 1u);
    EXPECT_EQ(peek_byte(TIMER_RUN_FLAG), 1u);
    EXPECT_EQ(peek_byte(INPUT_RECORD_SIDE1 + IR_CONTROLS), 1u);
}

} // namespace
