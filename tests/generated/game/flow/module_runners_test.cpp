/*
 * Checks two runners that enter modules through fixed addresses and return the number of the next
 * state. The record carries the state between them: a selector that is set before a module is
 * entered, and a resident byte that is cleared when the module area is about to be used. Module
 * entries are stubs that look at the record during the call, since later steps overwrite it. The
 * pair runner also decides, from the selections left after its first module, whether a second one
 * follows.
 */
#include "flow_rig.h"

namespace {

using namespace flow_rig;

constexpr uint32_t REC = GAME_RECORD;
// Name buffer 16 bytes into a 96-byte frame below STACK.
constexpr uint32_t NAME = GameRoutineTest::STACK - 96 + 16;

class ModuleRunnersTest : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        prepare();
    }
    void prepare()
    {
        calls.clear();
        for (uint32_t a : {STREAM_STEP, FRAME_SYNC, COMPOSE_NAME, MODULE_8_ENTRY, MODULE_9_ENTRY, MODULE_12_ENTRY})
            stub(a, {});
        stub(READ_FILE, {{}, {0x1234}, {}, false});
        // With this value the pair runner makes no wait calls; a test that wants the wait pokes
        // another one.
        poke(LOADER_STATE, 0xFFFFFFFF);
        // Nonzero, so that the 0 seen inside the module stubs proves a write by the runner.
        poke_byte(REC + REC_MODULE_RESIDENT, 2);
        poke_byte(REC + REC_SELECTOR, 0x33);
    }
};

TEST_F(ModuleRunnersTest, RunnerReadsKind14AndReturns22)
{
    poke(LOADER_STATE, 3);
    // Ends the wait after one round, which is why one STREAM_STEP and one FRAME_SYNC are expected;
    // no other stub here changes the word.
    stub(STREAM_STEP, {[](CPUState&) { poke(LOADER_STATE, 0xFFFFFFFF); }, {}, {}, false});
    stub(MODULE_8_ENTRY, {[](CPUState& c) {
                              EXPECT_EQ(peek_byte(REC + REC_SELECTOR), 8u);
                              EXPECT_EQ(peek_byte(REC + REC_MODULE_RESIDENT), 0u);
                              EXPECT_EQ(c.gpr[psx::A0], REC);
                          },
                          {}, {}, false});
    EXPECT_EQ(run(SCREEN_RUNNER_22, {REC}), 22u);
    EXPECT_EQ(order(), (std::vector<uint32_t>{STREAM_STEP, FRAME_SYNC, COMPOSE_NAME, READ_FILE, MODULE_8_ENTRY}));
    EXPECT_EQ((std::vector<uint32_t>{calls[2].a[0], calls[2].a[1], calls[2].a[2], calls[2].a[3]}),
              (std::vector<uint32_t>{0, 0, 14, NAME}));
    EXPECT_EQ(calls[3].a[0], NAME);
    EXPECT_EQ(calls[3].a[1], MODULE_ADDRESS);
}

TEST_F(ModuleRunnersTest, PairRunnerByTestedSideAndStop)
{
    struct Case {
        uint8_t computer0, stop, side0, side1;
        uint32_t state;
        uint8_t side0_after, side1_after;
    };
    // Computer flag 0 picks the tested side: 0 tests side 0, 1 tests side 1. A tested 2 or 3 leads
    // to module 12 and state 16, while 1, 4 and 0xFF end in 14. In the case 1, 0, 2, 0xFF the 2 of
    // side 0 has no effect, as side 1 is the tested one.
    for (const Case& c : {
             Case{0, 0, 2, 7, 16, 2, 12},   // side 0 tested (2): side 1 gets 12
             Case{0, 0, 3, 7, 16, 3, 12},
             Case{1, 0, 5, 3, 16, 12, 3},   // side 1 tested (3): side 0 gets 12
             Case{0, 0, 4, 7, 14, 4, 7},
             Case{0, 0, 1, 7, 14, 1, 7},
             Case{1, 0, 2, 0xFF, 14, 2, 0xFF},
             Case{0, 1, 2, 7, 14, 2, 7},    // +0x8F set: the first module only
         }) {
        prepare();
        poke_byte(REC + REC_COMPUTER0, c.computer0);
        poke_byte(REC + REC_STOP, c.stop);
        poke_byte(REC + REC_SIDE0, c.side0);
        poke_byte(REC + REC_SIDE1, c.side1);
        poke_byte(REC + REC_SCENE, 0x44);
        stub(MODULE_9_ENTRY, {[](CPUState&) {
                                  EXPECT_EQ(peek_byte(REC + REC_SELECTOR), 9u);
                                  EXPECT_EQ(peek_byte(REC + REC_MODULE_RESIDENT), 0u);
                                  // A marker: it survives on the short path and must be back to 0
                                  // once the long path has read another file to MODULE_ADDRESS.
                                  poke_byte(REC + REC_MODULE_RESIDENT, 5);
                              },
                              {}, {}, false});
        stub(MODULE_12_ENTRY, {[](CPUState&) { EXPECT_EQ(peek_byte(REC + REC_SELECTOR), 12u); }, {}, {}, false});
        EXPECT_EQ(run(SCREEN_RUNNER_PAIR, {REC}), c.state);
        EXPECT_EQ(peek_byte(REC + REC_SIDE0), c.side0_after);
        EXPECT_EQ(peek_byte(REC + REC_SIDE1), c.side1_after);
        if (c.state == 16) {
            EXPECT_EQ(order(), (std::vector<uint32_t>{MODULE_9_ENTRY, MODULE_12_ENTRY, COMPOSE_NAME, READ_FILE}));
            EXPECT_EQ(calls[2].a[2], 10u);
            EXPECT_EQ(calls[3].a[1], MODULE_ADDRESS);
            EXPECT_EQ(peek_byte(REC + REC_SCENE), 12u);
            // The selector moves 9, 12, 4 on this path, the last value being set after module 12
            // was entered.
            EXPECT_EQ(peek_byte(REC + REC_SELECTOR), 4u);
            EXPECT_EQ(peek_byte(REC + REC_MODULE_RESIDENT), 0u);
        } else {
            EXPECT_EQ(order(), std::vector<uint32_t>{MODULE_9_ENTRY});
            EXPECT_EQ(peek_byte(REC + REC_SCENE), 0x44u);
            EXPECT_EQ(peek_byte(REC + REC_SELECTOR), 9u);
            EXPECT_EQ(peek_byte(REC + REC_MODULE_RESIDENT), 5u);
        }
    }
}

} // namespace
