/*
 * Calls the routines that work on single sequence steps directly, on records laid out by hand. An
 * evaluator compares the input record with the operand in the entry record, then updates timer and
 * state in the progress record. The loader and the restart routine fill the entry from raw step
 * data, and the look-ahead tries the following step. In the states used here 0x17 is waiting, 0x16
 * a hold whose time is up, 0x14 met and 0x15 failed. The last test covers two small queries apart
 * from this.
 */
#include "layers_rig.h"

namespace {

using namespace layers_rig;

constexpr uint32_t R = 0x80088DE0, PR = 0x80100000, EN = 0x80100010, STEP = 0x80100040, SIDE = 0x8007C8B8;

class SequenceStepsTest : public LayersTest {
protected:
    // Writes the three halves of a progress record: step number, timer, state.
    void progress(uint32_t number, uint32_t timer, uint32_t state)
    {
        poke_half(PR, number);
        poke_half(PR + 2, timer);
        poke_half(PR + 4, state);
    }
    void input(uint32_t held, uint32_t direction, uint32_t new_high, uint32_t new_low, uint32_t released)
    {
        poke_half(R + 6, held);
        poke_half(R + 8, direction);
        poke_half(R + 0x10, new_high);
        poke_half(R + 0x12, new_low);
        poke_half(R + 0x1A, released);
    }
};

TEST_F(SequenceStepsTest, EvaluatorsApplyTheirRuleToTheProgressRecord)
{
    // A hit leaves the timer alone and a miss takes one off, failing when it reaches 0. Hold steps
    // count down on hits too: timer 1 with the button down gives 0 and state 0x16, and the release
    // after that wraps the timer to 0xFFFF and gives 0x14. In the "any held miss" row the match
    // sits in the half at offset 6, which this evaluator does not use.
    struct Case {
        const char* name;
        uint32_t entry, operand, timer, state;
        uint32_t held, direction, new_high, new_low, released;
        uint32_t timer_after, state_after;
    } cases[] = {
        {"exact miss at timer 1", EVAL_EXACT, 0x40, 1, 0x17, 0, 0, 0, 0x60, 0, 0, 0x15},
        {"exact hit", EVAL_EXACT, 0x40, 5, 0x17, 0, 0, 0, 0x40, 0, 5, 0x14},
        {"exact timer 0 wraps", EVAL_EXACT, 0x40, 0, 0x17, 0, 0, 0, 0, 0, 0xFFFF, 0x17},
        {"any held", EVAL_ANY_HELD, 0x2000, 5, 0x17, 0, 0x3000, 0, 0, 0, 5, 0x14},
        {"any held miss", EVAL_ANY_HELD, 0x2000, 5, 0x17, 0x2000, 0x1000, 0, 0, 0, 4, 0x17},
        {"any new diagonal", EVAL_ANY_NEW, 0xC000, 5, 0x17, 0, 0xC000, 0, 0, 0, 5, 0x14},
        {"any new plain held", EVAL_ANY_NEW, 0x4000, 5, 0x17, 0, 0x4000, 0, 0, 0, 4, 0x17},
        {"any new high bit", EVAL_ANY_NEW, 0xC000, 5, 0x17, 0, 0, 0x8000, 0, 0, 5, 0x14},
        {"hold held to 0", EVAL_HOLD, 0x20, 1, 0x17, 0x20, 0, 0, 0, 0, 0, 0x16},
        {"hold released", EVAL_HOLD, 0x20, 0, 0x16, 0, 0, 0, 0, 0, 0xFFFF, 0x14},
        {"hold released early", EVAL_HOLD, 0x20, 2, 0x17, 0, 0, 0, 0, 0, 1, 0x15},
        {"hold held, time left", EVAL_HOLD, 0x20, 3, 0x17, 0x30, 0, 0, 0, 0, 2, 0x17},
    };
    for (const Case& c : cases) {
        progress(3, c.timer, c.state);
        poke_half(EN + 0xC, c.operand);
        // The 11 and the step number 3 are markers: an evaluator may change timer and state but
        // must not move to another step.
        poke_half(EN + 8, 11);
        input(c.held, c.direction, c.new_high, c.new_low, c.released);
        run(c.entry, R, PR, EN);
        EXPECT_EQ(peek_half(PR + 2), c.timer_after) << c.name;
        EXPECT_EQ(peek_half(PR + 4), c.state_after) << c.name;
        EXPECT_EQ(peek_half(PR), 3u) << c.name;
        EXPECT_EQ(peek_half(EN + 8), 11u) << c.name;
    }
}

TEST_F(SequenceStepsTest, LoadStepAndRestart)
{
    // Little-endian words, so the halves in memory are kind 2, operand 0x40, time 9 and end mark
    // 0x8000.
    poke_words(STEP, {0x00400002, 0x80000009});
    progress(4, 1, 0x14);
    ctx.gpr[psx::A2] = STEP;
    run(LOAD_STEP, PR, EN, STEP);
    EXPECT_EQ(peek_half(EN + 0xA), 2u);
    EXPECT_EQ(peek_half(EN + 0xC), 0x40u);
    EXPECT_EQ(peek_half(EN + 0xE), 9u);
    EXPECT_EQ(peek_half(EN + 0x10), 0x8000u);
    // The step's time is copied into the timer and the state set to waiting; moving the step
    // number on is left to the caller.
    EXPECT_EQ(peek_half(PR + 2), 9u);
    EXPECT_EQ(peek_half(PR + 4), 0x17u);
    EXPECT_EQ(peek_half(PR), 4u);
    // A2 is left in the middle of the 8-byte step.
    EXPECT_EQ(ctx.gpr[psx::A2], STEP + 4);

    // Side 1's table: the first step at raw index 3.
    const uint32_t t1 = 0x8008FA5A;
    // Plants a step of four distinct halves, 0x70 to 0x73, after the count half and three header
    // halves.
    for (uint32_t k = 0; k < 4; ++k)
        poke_half(t1 + 2 + 2 * (3 + k), 0x70 + k);
    poke_half(EN, 3);
    // The current step is off at 15 and must return to the first-step index 3 held at the start of
    // the entry.
    poke_half(EN + 8, 15);
    progress(3, 0, 0x16);
    run(RESTART_ENTRY, 1, EN, PR);
    EXPECT_EQ(peek_half(EN + 8), 3u);
    EXPECT_EQ(peek_half(EN + 0xA), 0x70u);
    EXPECT_EQ(peek_half(EN + 0x10), 0x73u);
    EXPECT_EQ(peek_half(PR), 1u);
    // 0x72 is the third half of the planted step, its time.
    EXPECT_EQ(peek_half(PR + 2), 0x72u);
    EXPECT_EQ(peek_half(PR + 4), 0x17u);
}

TEST_F(SequenceStepsTest, LookAheadTakesAnExactNextStep)
{
    struct Case {
        uint32_t kind, operand, new_low;
        bool passed;
    } cases[] = {{2, 0x40, 0x40, true}, {2, 0x40, 0x60, false}, {7, 0x40, 0x40, false}};
    // Only the first case passes: the second has an extra button, the third shares the bit but is
    // not an exact step.
    for (const Case& c : cases) {
        poke_words(STEP, {c.operand << 16 | c.kind, 0x80000007});
        progress(2, 5, 0x14);
        poke_half(EN + 0x10, 0);
        input(0, 0, 0, c.new_low, 0);
        snapshot_ram();
        run(LOOK_AHEAD, R, PR, EN, STEP);
        // The step number stays 2 even on a pass; the met state and the new end mark are what the
        // look-ahead hands back.
        EXPECT_EQ(peek_half(PR), 2u);
        if (c.passed) {
            EXPECT_EQ(peek_half(PR + 2), 7u);
            EXPECT_EQ(peek_half(PR + 4), 0x14u);
            EXPECT_EQ(peek_half(EN + 0x10), 0x8000u);
        } else {
            // On a failed look-ahead the entry and progress records must stay untouched, as the
            // sequence has to wait on this step in later frames.
            expect_only_changed({{STACK - 0x20, 0x20}});
        }
    }
}

TEST_F(SequenceStepsTest, HeldWordAndSideFlagQuery)
{
    poke_half(R + 6, 0xF00F);
    EXPECT_EQ(run(HELD_WORD, R), 0xF00Fu);
    // Mask bit 0 asks the first routine and bit 1 the second. With mask 3 a nonzero first answer
    // ends the query after one call; a zero one leads to the second. Mask 0 calls neither and
    // gives 0.
    struct Case {
        uint32_t mask, first, second, result, calls;
    } cases[] = {{0, 1, 1, 0, 0}, {3, 1, 1, 1, 1}, {3, 0, 1, 1, 2}, {2, 1, 0, 0, 1}, {1, 0, 1, 0, 1}};
    for (const Case& c : cases) {
        stub_result(0x80019778, c.first);
        stub_result(0x80019750, c.second);
        calls.clear();
        EXPECT_EQ(run(SIDE_FLAG_QUERY, SIDE, c.mask), c.result) << c.mask;
        EXPECT_EQ(calls.size(), c.calls) << c.mask;
        for (const auto& call : calls)
            EXPECT_EQ(call.a[0], SIDE);
    }
}

} // namespace
