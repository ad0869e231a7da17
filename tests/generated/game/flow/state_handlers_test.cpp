/*
 * Runs the flow state handlers with stubbed callees and checks the returned state number, the
 * recorded calls and the memory left behind. The module screens drain the loader, store their
 * selector and enter their module, so those tests control the loader word and look at the selector
 * from inside the module stub. The selector tests plant a jump table in guest memory and run one
 * handler over in-range and out-of-range selector bytes.
 */
#include "flow_rig.h"

namespace {

using namespace flow_rig;

class StateHandlersTest : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        stub(STREAM_STEP, {});
        stub(FRAME_SYNC, {});
        stub(MODULE_6_ENTRY, {[](CPUState&) { poke_byte(GAME_RECORD + REC_SELECTOR, 3); }, {}, {}, false});
        stub(MODULE_7_ENTRY, {[](CPUState&) { poke_byte(GAME_RECORD + REC_SELECTOR, 9); }, {}, {}, false});
    }
};

TEST_F(StateHandlersTest, DrainThenSelectorAndModule)
{
    struct Case {
        uint32_t entry, module, selector;
    };
    for (const Case& c : {Case{MODULE_SCREEN_6, MODULE_6_ENTRY, 6}, Case{MODULE_SCREEN_7, MODULE_7_ENTRY, 7}}) {
        calls.clear();
        poke(LOADER_STATE, 0xFFFFFFFF);
        // The selector is checked inside the stub because the handler has to store it before it
        // enters the module. The 99 must then survive the return, which shows that the handler
        // does not store its own number again.
        stub(c.module, {[c](CPUState&) {
                            EXPECT_EQ(peek_byte(GAME_RECORD + REC_SELECTOR), c.selector);
                            poke_byte(GAME_RECORD + REC_SELECTOR, 99);
                        },
                        {}, {}, false});
        EXPECT_EQ(run(c.entry, {GAME_RECORD}), 16u);
        ASSERT_EQ(order(), std::vector<uint32_t>{c.module}); // idle loader: no pass, no frame
        EXPECT_EQ(calls[0].a[0], GAME_RECORD);
        EXPECT_EQ(peek_byte(GAME_RECORD + REC_SELECTOR), 99u);
    }
}

TEST_F(StateHandlersTest, LoaderDrainPasses)
{
    struct Case {
        uint32_t state;       // loader state before
        int settles_after;    // passes after which the loader reports idle (-1: never)
        uint32_t passes;      // loader steps expected
        uint32_t state_seen;  // the word as the first step sees it
    };
    // States 5 and 27 are raised to 28 before the first step, while 30 stays. 0x80000000 is raised
    // too, so the comparison is signed. With -1 the loader never settles and the drain gives up
    // after 240 passes.
    for (const Case& c : {Case{5, 3, 3, 28}, Case{30, 1, 1, 30}, Case{27, -1, 240, 28}, Case{0x80000000, 2, 2, 28}}) {
        calls.clear();
        poke(LOADER_STATE, c.state);
        std::vector<uint32_t> seen;
        int n = 0;
        stub(STREAM_STEP, {[&](CPUState&) {
                               seen.push_back(peek(LOADER_STATE));
                               if (++n == c.settles_after)
                                   poke(LOADER_STATE, 0xFFFFFFFF);
                           },
                           {}, {}, false});
        EXPECT_EQ(run(MODULE_SCREEN_6, {GAME_RECORD}), 16u);
        EXPECT_EQ(count(STREAM_STEP), c.passes);
        EXPECT_EQ(count(FRAME_SYNC), c.passes);
        for (const Call& call : calls_to(FRAME_SYNC))
            EXPECT_EQ(call.a[0], 0u);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen[0], c.state_seen);
        // In the -1 case no stub writes the idle value, so the handler itself has to store it
        // after the last pass.
        EXPECT_EQ(peek(LOADER_STATE), 0xFFFFFFFFu);
        EXPECT_EQ(order().back(), MODULE_6_ENTRY);
    }
}

TEST_F(StateHandlersTest, EffectStateAndPlainState)
{
    // The step's result of 77 must not leak out: the handler answers 14 whatever the step returns.
    stub(EFFECT_STEP, {{}, {77}, {}, false});
    EXPECT_EQ(run(EFFECT_STATE), 14u);
    EXPECT_EQ(order(), std::vector<uint32_t>{EFFECT_STEP});
    snapshot_ram();
    EXPECT_EQ(run(STATE_16), 16u);
    expect_only_changed({});
}

class SelectorTest : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        const uint32_t cases[12] = {SELECTOR_CASE_14, SELECTOR_CASE_20, SELECTOR_CASE_10, SELECTOR_CASE_16,
                                    SELECTOR_CASE_2,  SELECTOR_CASE_6,  SELECTOR_CASE_5,  SELECTOR_CASE_23,
                                    SELECTOR_RETURN,  SELECTOR_CASE_23, SELECTOR_CASE_14, SELECTOR_CASE_5};
        for (uint32_t i = 0; i < 12; ++i)
            poke(SELECTOR_TABLE + 4 * i, cases[i]);
    }
};

TEST_F(SelectorTest, TableEntriesGiveTheirStates)
{
    struct Case {
        uint8_t selector;
        uint32_t state;
    };
    // Selector 8 lies inside the table, but its entry is the plain return, so it answers like 12
    // and above. 0x80 and 0xFF would pass a signed "less than 12" check and index in front of the
    // table.
    for (const Case& c : {Case{0, 14}, Case{1, 20}, Case{2, 10}, Case{3, 16}, Case{4, 2}, Case{5, 6}, Case{6, 5},
                          Case{7, 23}, Case{8, NO_STATE}, Case{9, 23}, Case{10, 14}, Case{11, 5}, Case{12, NO_STATE},
                          Case{0x7F, NO_STATE}, Case{0x80, NO_STATE}, Case{0xFF, NO_STATE}}) {
        poke_byte(GAME_RECORD + REC_SELECTOR, c.selector);
        snapshot_ram();
        EXPECT_EQ(run(NEXT_STATE_SELECTOR, {GAME_RECORD}), c.state) << int(c.selector);
        expect_only_changed({});
    }
}

} // namespace
