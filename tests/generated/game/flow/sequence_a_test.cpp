/*
 * Runs SEQUENCE_A for a single frame with its neighbours stubbed, then checks which of them were
 * called, in what order and with which arguments. State travels in the STEP, SELECTOR and LOCK
 * bytes: a case pokes them, runs once and reads them back. The first test follows the steps that
 * do something, the second feeds values that must leave memory and the call log alone.
 */
#include "flow_rig.h"

namespace {

using namespace flow_rig;

class SequenceATest : public FlowTest {
protected:
    void answer(uint32_t v)
    {
        for (uint32_t a : {TIMER_RUN, MATCH_SCREEN_RESET, OPENING_STEP, CLEAR_READY, ENABLE_CONTROLS, READY_TEST,
                           BUILD_OVERLAY_A, SET_MATCH_FCF, OVERLAY_A_STEP, SET_MATCH_FDA, BUILD_PANEL, COUNT_ROUND,
                           SET_MATCH_FD3, BUILD_PANEL_RECTS, PANEL_STEP, BUILD_OVERLAY_B, OVERLAY_B_STEP, SET_IN_PLAY,
                           BUILD_CURTAIN, CURTAIN_STEP})
            stub(a, {{}, {v}, {}, false});
    }
    std::vector<uint32_t> a0s() const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls)
            out.push_back(c.a[0]);
        return out;
    }
};

TEST_F(SequenceATest, EveryStep)
{
    // Put in a0 before the run and used in the a0 lists as a wildcard: the comparison further down
    // skips entries equal to X.
    const uint32_t X = 0xDEAD; // a0 not set for this call
    struct Case {
        uint8_t step;
        uint32_t answer;
        std::vector<uint32_t> order, a0;
        uint8_t step_after, selector_after;
    };
    // Cases chain through step_after: 40, 41, 50, 51, 0, 1, 10, 11, 20, 21, then 255 in both
    // bytes. What ends a wait differs: 41 leaves on 2 and 51 on 5, while 1 and 21 stay on 2 and
    // leave on 1.
    for (const Case& c : {
             Case{40, 0, {TIMER_RUN, MATCH_SCREEN_RESET}, {0, X}, 41, 0},
             Case{41, 0, {OPENING_STEP}, {INPUT_RECORD_SIDE0}, 41, 0},
             Case{41, 2, {OPENING_STEP}, {INPUT_RECORD_SIDE0}, 50, 0},
             Case{50, 0, {CLEAR_READY}, {X}, 51, 0},
             Case{51, 0, {ENABLE_CONTROLS, READY_TEST}, {0, X}, 51, 0},
             Case{51, 5, {ENABLE_CONTROLS, READY_TEST}, {0, X}, 0, 0},
             Case{0, 0, {ENABLE_CONTROLS, BUILD_OVERLAY_A, SET_MATCH_FCF}, {0, X, 0}, 1, 0},
             Case{1, 2, {OVERLAY_A_STEP}, {X}, 1, 0},
             Case{1, 1, {OVERLAY_A_STEP}, {X}, 10, 0},
             Case{10, 0, {TIMER_RUN, ENABLE_CONTROLS, SET_MATCH_FDA, BUILD_PANEL, COUNT_ROUND, SET_MATCH_FD3, BUILD_PANEL_RECTS},
                  {0, 0, 0, X, X, 0, X}, 11, 0},
             Case{11, 0, {PANEL_STEP}, {X}, 11, 0},
             Case{11, 1, {PANEL_STEP}, {X}, 20, 0},
             Case{20, 0, {BUILD_OVERLAY_A, BUILD_OVERLAY_B}, {X, X}, 21, 0},
             Case{21, 2, {OVERLAY_B_STEP}, {X}, 21, 0},
             Case{21, 1, {OVERLAY_B_STEP, ENABLE_CONTROLS, TIMER_RUN, SET_IN_PLAY}, {X, 1, 1, 1}, 255, 255},
             Case{30, 0, {ENABLE_CONTROLS, BUILD_CURTAIN}, {0, X}, 31, 0},
             Case{31, 3, {CURTAIN_STEP}, {INPUT_RECORD_SIDE0}, 31, 0},
             Case{31, 1, {CURTAIN_STEP}, {INPUT_RECORD_SIDE0}, 10, 0},
         }) {
        calls.clear();
        answer(c.answer);
        poke_byte(SELECTOR, 0);
        poke_byte(STEP, c.step);
        poke_byte(LOCK, 1);
        uint8_t step_at_panel = 0;
        // Has to follow answer(), whose plain stub it replaces. The hook reads STEP during the
        // call: for step 10 it must already be 11, so the byte is written before the panel is
        // built.
        stub(BUILD_PANEL, {[&step_at_panel](CPUState&) { step_at_panel = peek_byte(STEP); }, {c.answer}, {}, false});
        ctx.gpr[psx::A0] = X;
        EXPECT_EQ(run(SEQUENCE_A, {X, c.step}), 0u) << int(c.step);
        EXPECT_EQ(order(), c.order) << int(c.step);
        const std::vector<uint32_t> got = a0s();
        ASSERT_EQ(got.size(), c.a0.size());
        for (size_t i = 0; i < got.size(); ++i) {
            if (c.a0[i] != X) {
                EXPECT_EQ(got[i], c.a0[i]) << int(c.step) << " call " << i;
            }
        }
        EXPECT_EQ(peek_byte(STEP), c.step_after) << int(c.step);
        EXPECT_EQ(peek_byte(SELECTOR), c.selector_after);
        // LOCK is poked to 1 above, and step 40 is the one step that must clear it.
        EXPECT_EQ(peek_byte(LOCK), c.step == 40 ? 0u : 1u);
        if (c.step == 10) {
            EXPECT_EQ(step_at_panel, 11u);
        }
        for (const Call& call : calls) {
            if (call.address == OPENING_STEP || call.address == CURTAIN_STEP) {
                EXPECT_EQ(call.a[1], INPUT_RECORD_SIDE1);
            }
        }
    }
}

TEST_F(SequenceATest, OtherStepValuesDoNothing)
{
    answer(1);
    for (uint32_t step : {2u, 9u, 12u, 19u, 22u, 29u, 32u, 39u, 42u, 49u, 52u, 200u, 255u}) {
        calls.clear();
        poke_byte(STEP, step);
        // Taken after STEP is poked, so the poke itself doesn't count as a change.
        snapshot_ram();
        EXPECT_EQ(run(SEQUENCE_A, {0, step}), 0u);
        EXPECT_TRUE(calls.empty()) << step;
        expect_only_changed({{STACK - 32, 32}});
    }
}

} // namespace
