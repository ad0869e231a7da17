// A side object and an effect object run synthetic scripts for 300 frames through the per-frame
// step, the real interpreter, handlers, wait setter and side test: frame and wait, yield, a jump
// back through the side's frame history, and an end instruction that restarts the script.
#include "../scripts/scripts_rig.h"

namespace {

using namespace scripts_rig;

constexpr uint32_t KI = 4, LIST = 0x80103000, FRAMES = 0x80103400;
constexpr uint32_t RECORD_A = 0x80104000, RECORD_B = 0x80104100;
constexpr uint32_t SIDE = OBJ_0, EFFECT = object(6);
constexpr uint32_t FRAMES_RUN = 300;

class ScriptsIntegrationTest : public ScriptsTest {
protected:
    void SetUp() override
    {
        ScriptsTest::SetUp();
        stub_result(BUILD_BOXES, 0);
        text_words(END_MODE_TABLE, {0x8002E8D8, 0x8002E9A0, 0x8002E9B4, 0x8002E9BC, 0x8002E9BC, 0x8002E9BC});
        plant_list(KI, LIST);
        plant_record(LIST, 0, RECORD_A);
        plant_record(LIST, 1, RECORD_B);
        poke(FRAME_IMAGE_LISTS + 4 * KI, FRAMES);
        for (uint32_t f = 0; f < 8; ++f)
            poke(FRAMES + 4 * f, 0x80110000 + 0x100 * f);
        // Side: frame 1 (wait 2), yield; frames 2 and 3 (wait 1), yield; frame 4 (wait 2) and
        // back 3 through the history (to the frame-3 instruction).
        write_script(RECORD_A + 8, {{OP_FRAME, 2, 1}, {OP_YIELD}, {OP_FRAME, 1, 2}, {OP_FRAME, 1, 3}, {OP_YIELD},
                                    {OP_FRAME, 2, 4}, {OP_GO_BACK, 3}});
        // Effect: frame 1 (wait 4), yield; frame 2 (wait 2), yield; end: restart.
        write_script(RECORD_B + 8, {{OP_FRAME, 4, 1}, {OP_YIELD}, {OP_FRAME, 2, 2}, {OP_YIELD}, {OP_END, 0}});
        for (uint32_t o : {SIDE, EFFECT}) {
            for (uint32_t i = 0; i < OBJECT_SIZE; i += 4)
                poke(o + i, 0);
            poke(o + OBJ_ATTACH_MODE, 0x51);  // not attached
            poke_byte(o + OBJ_POOL_INDEX, (o - OBJECT_POOL) / OBJECT_SIZE);
            poke(o + OBJ_KEYED_INDEX, KI);
        }
    }

    struct State {
        uint32_t frame, wait, count;
    };
    static State state(uint32_t o)
    {
        return {peek_half(o + OBJ_FRAME_NO), peek_byte(o + OBJ_WAIT), peek_byte(SIDE_0 + SIDE_HISTORY_COUNT)};
    }
};

TEST_F(ScriptsIntegrationTest, ThreeHundredFramesOfTwoScripts)
{
    run(START_BY_NUMBER, {SIDE, 0});
    run(START_BY_NUMBER, {EFFECT, 1});
    EXPECT_EQ(peek(SIDE + OBJ_SCRIPT_PTR), RECORD_A + 16);
    EXPECT_EQ(peek(EFFECT + OBJ_SCRIPT_PTR), RECORD_B + 16);
    const uint32_t a12 = RECORD_A + 8 + 12, a20 = RECORD_A + 8 + 20;
    for (uint32_t f = 1; f <= FRAMES_RUN; ++f) {
        run(STEP_SCRIPT, {SIDE});
        run(STEP_SCRIPT, {EFFECT});

        // Side: F1 (1, 1, 1), F2 (3, 1, 3), then a period of three from F3: after the jump
        // back (4, 2, 2), waiting (4, 1, 2), frame 3 run again (3, 1, 3).
        State s = state(SIDE), expected;
        if (f == 1)
            expected = {1, 1, 1};
        else if (f == 2)
            expected = {3, 1, 3};
        else
            expected = f % 3 == 0 ? State{4, 2, 2} : f % 3 == 1 ? State{4, 1, 2} : State{3, 1, 3};
        ASSERT_EQ(s.frame, expected.frame) << "frame " << f;
        ASSERT_EQ(s.wait, expected.wait) << "frame " << f;
        ASSERT_EQ(s.count, expected.count) << "frame " << f;
        ASSERT_EQ(peek(SIDE + OBJ_FRAME_IMAGE), 0x80110000 + 0x100 * expected.frame);
        if (f >= 3) {
            ASSERT_EQ(peek(SIDE_0 + SIDE_HISTORY + 8), a12) << "frame " << f;
            ASSERT_EQ(peek(SIDE_0 + SIDE_HISTORY + 12), a20) << "frame " << f;
            ASSERT_EQ(peek(SIDE + OBJ_SCRIPT_PTR), f % 3 == 2 ? a20 : a12) << "frame " << f;
        }

        // Effect: a period of six: waits 3, 2, 1 on frame 1; frame 2 with waits 2, 1; the end
        // restarts it on frame 1 with wait 4 and script_state 2.
        static const State effect[6] = {{1, 3, 0}, {1, 2, 0}, {1, 1, 0}, {2, 2, 0}, {2, 1, 0}, {1, 4, 0}};
        const State e = state(EFFECT), want = effect[(f - 1) % 6];
        ASSERT_EQ(e.frame, want.frame) << "frame " << f;
        ASSERT_EQ(e.wait, want.wait) << "frame " << f;
        if (f >= 6) {
            ASSERT_EQ(peek_byte(EFFECT + OBJ_SCRIPT_STATE), 2u) << "frame " << f;
        }
    }
    EXPECT_EQ(count(BUILD_BOXES), 2 * FRAMES_RUN);
    EXPECT_EQ(peek_byte(SIDE_1 + SIDE_HISTORY_COUNT), 0u);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

} // namespace
