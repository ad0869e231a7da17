/*
 * Runs SEQUENCE_C with stubbed neighbours and checks its calls, its v0 and the bytes it leaves in
 * STEP, SELECTOR and the game record. A v0 of 0 means stay, and a nonzero one is the game state to
 * go to next. A table covers the steps with simple outcomes; steps 1, 3 and 10 have tests of their
 * own because they also depend on record contents. The fade test instead lets the real fade
 * routines run, and counts frames until the sequence answers.
 */
#include "flow_rig.h"

#include <map>

namespace {

using namespace flow_rig;

const std::vector<uint32_t> C_NEIGHBOURS = {SET_FD8,        BUILD_CURTAIN_HALVES, CURTAIN_MOVE,   SHUFFLE_ROW,
                                            COUNTDOWN_BUILD, COUNTDOWN_FRAME,     LOADER_DRAIN,   LOADER_CANCEL,
                                            QUEUE_STREAM,   SET_CD_LEVELS,        FADE_SETUP,     FADE_STEP_ENTRY,
                                            SCREEN_37_BUILD, SCREEN_37_FRAME,     TITLE_BUILD,    TITLE_FRAME,
                                            MATCH_RESULT};

using Answers = std::map<uint32_t, std::vector<uint32_t>>;
constexpr uint32_t G = GAME_RECORD;

class SequenceCTest : public FlowTest {
protected:
    // Empties the call log and stubs the neighbours again, so nothing scripted for the previous
    // case carries over. An address without an entry answers 0, which the waiting steps take as
    // not finished.
    void answer(const Answers& a)
    {
        calls.clear();
        for (uint32_t n : C_NEIGHBOURS) {
            const auto it = a.find(n);
            stub(n, {{}, it == a.end() ? std::vector<uint32_t>{0} : it->second, {}, false});
        }
    }
    uint32_t frame(uint8_t step)
    {
        poke_byte(SELECTOR, SELECT_C);
        poke_byte(STEP, step);
        return run(SEQUENCE_C, {G, step});
    }
};

TEST_F(SequenceCTest, EveryStepAndItsGameState)
{
    struct Case {
        uint8_t step;
        Answers answers;
        uint8_t skip; // record +0x07
        std::vector<uint32_t> order;
        uint8_t step_after, selector_after;
        uint32_t v0;
    };
    const uint8_t C = SELECT_C;
    // Step 0 passes through 32 and 33, two frames without calls, before it reaches 1. The skip
    // byte is read differently in two places: once the curtain is done, step 3 answers 11 for skip
    // 1 alone, so skip 2 gives 10, while step 11 answers 11 for both 1 and 2. In step 11 an answer
    // of 2 leads to 20 and 3 to 12, while 4 and 0xFFFFFFFF change nothing.
    for (const Case& c : {
             Case{0, {}, 0, {SET_FD8, BUILD_CURTAIN_HALVES}, 32, C, 0},
             Case{32, {}, 0, {}, 33, C, 0},
             Case{33, {}, 0, {}, 1, C, 0},
             Case{2, {}, 0, {SET_FD8, BUILD_CURTAIN_HALVES}, 3, C, 0},
             Case{3, {{CURTAIN_MOVE, {0}}}, 1, {CURTAIN_MOVE}, 3, C, 0},
             Case{3, {{CURTAIN_MOVE, {1}}}, 1, {CURTAIN_MOVE}, 3, C, 11},
             Case{3, {{CURTAIN_MOVE, {2}}}, 0, {CURTAIN_MOVE}, 3, C, 10},
             Case{3, {{CURTAIN_MOVE, {1}}}, 2, {CURTAIN_MOVE}, 3, C, 10},
             Case{10, {}, 0, {COUNTDOWN_BUILD, LOADER_DRAIN, LOADER_CANCEL, QUEUE_STREAM, SET_CD_LEVELS}, 11, C, 0},
             Case{11, {{COUNTDOWN_FRAME, {0}}}, 0, {COUNTDOWN_FRAME}, 11, C, 0},
             Case{11, {{COUNTDOWN_FRAME, {1}}}, 0, {COUNTDOWN_FRAME}, 11, C, 10},
             Case{11, {{COUNTDOWN_FRAME, {1}}}, 1, {COUNTDOWN_FRAME}, 11, C, 11},
             Case{11, {{COUNTDOWN_FRAME, {1}}}, 2, {COUNTDOWN_FRAME}, 11, C, 11},
             Case{11, {{COUNTDOWN_FRAME, {2}}}, 0, {COUNTDOWN_FRAME}, 20, C, 0},
             Case{11, {{COUNTDOWN_FRAME, {3}}}, 0, {COUNTDOWN_FRAME}, 12, C, 0},
             Case{11, {{COUNTDOWN_FRAME, {4}}}, 0, {COUNTDOWN_FRAME}, 11, C, 0},
             Case{11, {{COUNTDOWN_FRAME, {0xFFFFFFFF}}}, 0, {COUNTDOWN_FRAME}, 11, C, 0},
             Case{12, {}, 0, {FADE_SETUP, FADE_STEP_ENTRY}, 13, C, 0},
             Case{12, {{FADE_STEP_ENTRY, {1}}}, 0, {FADE_SETUP, FADE_STEP_ENTRY}, 0, 0, 24},
             Case{13, {}, 0, {FADE_STEP_ENTRY}, 13, C, 0},
             Case{13, {{FADE_STEP_ENTRY, {7}}}, 0, {FADE_STEP_ENTRY}, 0, 0, 24},
             Case{20, {}, 0, {SET_FD8, SCREEN_37_BUILD}, 21, C, 0},
             Case{21, {}, 0, {SCREEN_37_FRAME}, 21, C, 0},
             Case{21, {{SCREEN_37_FRAME, {3}}}, 0, {SCREEN_37_FRAME}, 21, C, 14},
             Case{30, {}, 0, {SET_FD8, TITLE_BUILD}, 31, C, 0},
             Case{31, {}, 0, {TITLE_FRAME}, 31, C, 0},
             Case{31, {{TITLE_FRAME, {1}}}, 0, {TITLE_FRAME}, 31, C, 19},
         }) {
        answer(c.answers);
        poke_byte(G + REC_SKIP, c.skip);
        // 0xFF means no side is named, which keeps step 3 from changing the position here. The 5
        // and 9 below are markers that show which steps write those bytes.
        poke_byte(G + REC_LIST_SIDE, 0xFF);
        poke_byte(G + REC_POSITION, 5);
        poke_byte(G + REC_STOP, 9);
        EXPECT_EQ(frame(c.step), c.v0) << int(c.step) << " skip " << int(c.skip);
        EXPECT_EQ(order(), c.order) << int(c.step);
        EXPECT_EQ(peek_byte(STEP), c.step_after) << int(c.step);
        EXPECT_EQ(peek_byte(SELECTOR), c.selector_after) << int(c.step);
        for (const Call& call : calls_to(SET_FD8))
            EXPECT_EQ(call.a[0], 0u);
        EXPECT_EQ(peek_byte(G + REC_POSITION), c.step == 20 ? 0u : 5u);
        // Step 11 sets the stop byte to 1 in each of its rows, also when it stays or moves on.
        // Step 20 puts both the stop byte and the position back to 0.
        EXPECT_EQ(peek_byte(G + REC_STOP), c.step == 20 ? 0u : c.step == 11 ? 1u : 9u);
        for (const Call& call : calls_to(COUNTDOWN_FRAME)) {
            EXPECT_EQ(call.a[0], INPUT_RECORD_SIDE0);
            EXPECT_EQ(call.a[1], INPUT_RECORD_SIDE1);
        }
    }
}

TEST_F(SequenceCTest, StepThreeNamesTheListPositionWhileASideIsNamed)
{
    // 0x7F counts as a named side just like 0 and 1; the mark for none is 0xFF. CURTAIN_MOVE
    // answers 0 here, so the position is set while the curtain is still moving, and the name is
    // used up in the same frame.
    for (uint8_t side : {0, 1, 0x7F}) {
        answer({});
        poke_byte(G + REC_LIST_SIDE, side);
        poke_byte(G + REC_POSITION, 5);
        EXPECT_EQ(frame(3), 0u);
        EXPECT_EQ(peek_byte(G + REC_POSITION), 1u);
        EXPECT_EQ(peek_byte(G + REC_LIST_SIDE), 0xFFu);
    }
}

TEST_F(SequenceCTest, StepTenQueuesTheStreamAndSetsTheCdLevels)
{
    answer({});
    uint8_t step_at_drain = 0;
    // Reads STEP from inside the call: 11 must be stored before the loader is drained.
    stub(LOADER_DRAIN, {[&step_at_drain](CPUState&) { step_at_drain = peek_byte(STEP); }, {0}, {}, false});
    poke_words(STREAM_PARAMS, {0x1234, 0x56, 3});
    const uint32_t sound_record = 0x800F0000;
    // The volume is reached through a pointer: the word at GP + GP_RECORD_WORD holds the record's
    // address, and the byte in that record goes to both level arguments.
    poke(GP + GP_RECORD_WORD, sound_record);
    poke_byte(sound_record + REC_CD_VOLUME, 0x5A);
    EXPECT_EQ(frame(10), 0u);
    EXPECT_EQ(step_at_drain, 11u);
    const Call q = calls_to(QUEUE_STREAM).at(0);
    EXPECT_EQ((std::vector<uint32_t>{q.a[0], q.a[1], q.a[2], q.a[3], q.stack[0]}),
              (std::vector<uint32_t>{GP + GP_STREAM_NAME, 0x1234, 0x56, 3, 0}));
    const Call levels = calls_to(SET_CD_LEVELS).at(0);
    EXPECT_EQ(levels.a[0], 0x5Au);
    EXPECT_EQ(levels.a[1], 0x5Au);
}

TEST_F(SequenceCTest, StepOneFlagsAndSelectionList)
{
    constexpr uint32_t NONE = 0xFF;
    struct Case {
        uint8_t mode, list_side, keep_side; // keep_side: match byte 0x80091FD2
        uint8_t computer0, computer1, last0, last1;
        int computer_after; // side made computer-driven; -1: flags untouched
        uint32_t list_for;  // selection passed to the shuffle; NONE: no shuffle
        uint8_t position_after, step_after;
        uint32_t v0;
    };
    // selections: side 0 = 4, side 1 = 7
    for (const Case& c : {
             Case{1, 0, 0, 1, 1, 4, 7, -1, NONE, 5, 10, 0},
             Case{2, NONE, 0, 1, 0, 0, 0, -1, NONE, 6, 1, 2},
             Case{2, NONE, 0, 0, 1, 0, 0, -1, NONE, 6, 1, 2},
             Case{2, NONE, 0, 0, 0, 0, 0, -1, NONE, 5, 1, 2},
             Case{3, NONE, 0, 1, 1, 0, 0, -1, NONE, 5, 1, 2},
             Case{3, 0, 0, 0, 0, 0, 0, 1, 4, 1, 1, 2},
             Case{3, 1, 1, 0, 0, 0, 0, 0, 7, 1, 1, 2},
             Case{3, 1, 0, 0, 0, 3, 0, 1, 4, 1, 1, 2},
             Case{3, 1, 0, 0, 0, 4, 0, 1, NONE, 5, 1, 2},
             Case{3, 0, 1, 0, 0, 0, 9, 0, 7, 1, 1, 2},
             Case{3, 0, 1, 0, 0, 0, 7, 0, NONE, 5, 1, 2},
             Case{3, 2, 2, 0, 0, 0, 0, -1, 0x33, 1, 1, 2},
             Case{3, 1, 2, 0, 0, 0, 0, -1, NONE, 5, 1, 2},
         }) {
        answer({{MATCH_RESULT, {c.keep_side}}});
        poke_byte(G + REC_MODE, c.mode);
        poke_byte(G + REC_LIST_SIDE, c.list_side);
        poke_byte(G + REC_POSITION, 5);
        poke_byte(G + REC_SIDE0, 4);
        poke_byte(G + REC_SIDE1, 7);
        // Selection blocks lie 0x34 bytes apart, so index 2 reads at 0x1C + 0x68 = 0x84. The row
        // with both sides at 2 expects this 0x33 in the shuffle, with the flags left alone.
        poke_byte(G + 0x1C + 0x34 * 2, 0x33);
        poke_byte(G + REC_VARIANT0, 9);
        poke_byte(G + REC_VARIANT1, 9);
        poke_byte(G + REC_COMPUTER0, c.computer0);
        poke_byte(G + REC_COMPUTER1, c.computer1);
        poke_byte(G + REC_LAST_SELECTION0, c.last0);
        poke_byte(G + REC_LAST_SELECTION1, c.last1);
        const uint32_t inputs[2] = {INPUT_RECORD_SIDE0, INPUT_RECORD_SIDE1};
        const uint32_t records[2] = {SIDE_RECORD0, SIDE_RECORD1};
        // 0x55, like the 9 in the variant bytes, is neither 0 nor 1, so a field left alone can be
        // told from one written with either flag.
        for (uint32_t s = 0; s < 2; ++s) {
            poke_half(inputs[s] + IR_COMPUTER, 0x55);
            poke_byte(records[s] + SR_COMPUTER, 0x55);
            poke_byte(records[s] + SR_2BE, 0x55);
        }
        const std::string at = "mode " + std::to_string(c.mode) + " side " + std::to_string(c.list_side) + " keep " +
                               std::to_string(c.keep_side);
        EXPECT_EQ(frame(1), c.v0) << at;
        EXPECT_EQ(peek_byte(STEP), c.step_after) << at;
        EXPECT_EQ(peek_byte(G + REC_POSITION), c.position_after) << at;
        // Modes 2 and 3 use up the named side, while mode 1 must leave it in place.
        EXPECT_EQ(peek_byte(G + REC_LIST_SIDE), c.mode == 1 ? c.list_side : 0xFFu) << at;
        const std::vector<Call> lists = calls_to(SHUFFLE_ROW);
        if (c.list_for == NONE) {
            EXPECT_TRUE(lists.empty()) << at;
        } else {
            ASSERT_EQ(lists.size(), 1u) << at;
            EXPECT_EQ(lists[0].a[0], G);
            EXPECT_EQ(lists[0].a[1], c.list_for) << at;
        }
        const uint8_t blocks[2] = {REC_COMPUTER0, REC_COMPUTER1};
        const uint8_t variants[2] = {REC_VARIANT0, REC_VARIANT1};
        const uint8_t before[2] = {c.computer0, c.computer1};
        for (uint32_t s = 0; s < 2; ++s) {
            if (c.computer_after < 0) {
                EXPECT_EQ(peek_byte(G + blocks[s]), before[s]) << at;
                EXPECT_EQ(peek_half(inputs[s] + IR_COMPUTER), 0x55u) << at;
                EXPECT_EQ(peek_byte(records[s] + SR_COMPUTER), 0x55u) << at;
                EXPECT_EQ(peek_byte(records[s] + SR_2BE), 0x55u) << at;
                EXPECT_EQ(peek_byte(G + variants[s]), 9u) << at;
            } else {
                // The flag is written for both sides, 1 for the new computer side and 0 for the
                // other. SR_2BE and the variant are cleared for the computer side alone, so the
                // other keeps 0x55 and 9.
                const uint32_t flag = int(s) == c.computer_after ? 1 : 0;
                EXPECT_EQ(peek_byte(G + blocks[s]), flag) << at << " side " << s;
                EXPECT_EQ(peek_half(inputs[s] + IR_COMPUTER), flag) << at;
                EXPECT_EQ(peek_byte(records[s] + SR_COMPUTER), flag) << at;
                EXPECT_EQ(peek_byte(records[s] + SR_2BE), flag ? 0u : 0x55u) << at;
                EXPECT_EQ(peek_byte(G + variants[s]), flag ? 0u : 9u) << at;
            }
        }
    }
}

TEST_F(SequenceCTest, FadeStepsAnswerGameState24InTheFifteenthFrameOfStep13)
{
    answer({});
    // Puts the real routines back in place of the stubs from answer(), so the calls they make for
    // drawing need stubs here.
    unstub(FADE_SETUP);
    unstub(FADE_STEP_ENTRY);
    stub(LINK_PRIMITIVE, {});
    stub_result(TEXTURE_PAGE, 0x40);
    for (uint32_t a : {SET_DRAW_MODE, SET_FLAT_QUAD, SET_SEMI_TRANSPARENT, SET_RAW_TEXTURE})
        stub(a, {});
    poke_byte(SELECTOR, SELECT_C);
    poke_byte(STEP, 12);
    EXPECT_EQ(run(SEQUENCE_C, {G}), 0u);
    EXPECT_EQ(peek_byte(STEP), 13u);
    uint32_t frames = 0, v0 = 0;
    // STEP isn't poked between frames, so the loop goes on from the 13 that step 12 left. The cap
    // of 20 ends the test if the fade never finishes. Step 12 already ran one fade step, so the
    // fifteenth frame here is the sixteenth in all.
    while (v0 == 0 && frames < 20) {
        v0 = run(SEQUENCE_C, {G});
        ++frames;
    }
    EXPECT_EQ(frames, 15u);
    EXPECT_EQ(v0, 24u);
    EXPECT_EQ(peek_byte(SELECTOR), 0u);
    EXPECT_EQ(peek_byte(STEP), 0u);
    EXPECT_EQ(peek_half(FADE_LEVEL), 255u);
}

TEST_F(SequenceCTest, OtherStepValuesDoNothing)
{
    // A finished curtain would give a nonzero v0 in step 3, so a value wrongly taken as that step
    // would show.
    answer({{CURTAIN_MOVE, {1}}});
    for (uint32_t step : {4u, 9u, 14u, 19u, 22u, 29u, 34u, 60u, 255u}) {
        calls.clear();
        poke_byte(STEP, step);
        snapshot_ram();
        EXPECT_EQ(run(SEQUENCE_C, {G, step}), 0u);
        EXPECT_TRUE(calls.empty()) << step;
        expect_only_changed({{STACK - 56, 56}});
    }
}

} // namespace
