/*
 * Checks the small accessors around the sequence bytes and words, and the selector that dispatches
 * to the three sequences. LOCK guards the requests for SELECTOR and STEP, while RESULT holds the
 * last sequence's answer. The selector passes STEP on as the second argument, stores what the
 * sequence answers, and gives back the stored word when SELECTOR matches no sequence.
 */
#include "flow_rig.h"

namespace {

using namespace flow_rig;

class SequenceVariablesTest : public FlowTest {};

TEST_F(SequenceVariablesTest, RequestsStoreTheLowByteOnlyWhileUnlocked)
{
    struct Case {
        uint8_t lock;
        uint32_t selector_arg, step_arg;
        uint8_t selector_after, step_after;
    };
    // Requests answer the lock value whether or not they store. Unlocked, 0x13C is cut to 0x3C;
    // with lock 1 or 2 both bytes keep 7 and 9.
    for (const Case& c : {Case{0, 0x13C, 40, 0x3C, 40}, Case{1, 0, 40, 7, 9}, Case{2, 50, 61, 7, 9}}) {
        poke_byte(LOCK, c.lock);
        poke_byte(SELECTOR, 7);
        poke_byte(STEP, 9);
        snapshot_ram();
        EXPECT_EQ(run(REQUEST_SELECTOR, {c.selector_arg}), c.lock);
        EXPECT_EQ(run(REQUEST_STEP, {c.step_arg}), c.lock);
        EXPECT_EQ(peek_byte(SELECTOR), c.selector_after);
        EXPECT_EQ(peek_byte(STEP), c.step_after);
        if (c.lock != 0)
            expect_only_changed({});
    }
}

TEST_F(SequenceVariablesTest, GettersAndSettersReachTheirWords)
{
    // An unlocked state is needed for REQUEST_STEP to store; SET_LOCK comes later for that reason.
    poke_byte(LOCK, 0);
    run(REQUEST_STEP, {61});
    EXPECT_EQ(run(GET_STEP), 61u);
    poke_byte(SELECTOR, 50);
    EXPECT_EQ(run(GET_SELECTOR), 50u);
    run(SET_LOCK, {0x102});
    EXPECT_EQ(peek_byte(LOCK), 2u);
    struct Pair {
        uint32_t set, get, word;
    };
    uint32_t value = 0x11223344;
    for (const Pair& p : {Pair{SET_RESULT, GET_RESULT, RESULT}, Pair{SET_SPARE1, GET_SPARE1, SPARE1},
                          Pair{SET_SPARE2, GET_SPARE2, SPARE2}}) {
        snapshot_ram();
        run(p.set, {value});
        expect_only_changed({{p.word, 4}});
        EXPECT_EQ(peek(p.word), value);
        EXPECT_EQ(run(p.get), value);
        // A new value per pair, so a getter that reads another pair's word would fail.
        value += 0x01010101;
    }
}

TEST_F(SequenceVariablesTest, SelectorRunsOnlyTheSelectedSequenceAndStoresItsAnswer)
{
    struct Case {
        uint8_t selector;
        uint32_t sequence; // 0: none
        uint32_t answer;
    };
    // Values beside 50 and 60 must select nothing, so the match is exact.
    for (const Case& c : {Case{0, SEQUENCE_A, 0}, Case{50, SEQUENCE_B, 7}, Case{60, SEQUENCE_C, 13}, Case{1, 0, 0},
                          Case{49, 0, 0}, Case{51, 0, 0}, Case{59, 0, 0}, Case{61, 0, 0}, Case{255, 0, 0}}) {
        calls.clear();
        stub(SEQUENCE_A, {{}, {0}, {}, false});
        stub(SEQUENCE_B, {{}, {7}, {}, false});
        stub(SEQUENCE_C, {{}, {13}, {}, false});
        poke_byte(SELECTOR, c.selector);
        poke_byte(STEP, 41);
        // A marker: a sequence's answer must replace it, even an answer of 0, and without a
        // sequence it must come back in v0.
        poke(RESULT, 0x99);
        snapshot_ram();
        const uint32_t v0 = run(SEQUENCE_SELECTOR, {GAME_RECORD, 0x5555});
        if (c.sequence == 0) {
            EXPECT_TRUE(calls.empty()) << int(c.selector);
            EXPECT_EQ(v0, 0x99u);
            expect_only_changed({{STACK - 24, 24}});
        } else {
            ASSERT_EQ(order(), std::vector<uint32_t>{c.sequence});
            EXPECT_EQ(calls[0].a[0], GAME_RECORD);
            EXPECT_EQ(calls[0].a[1], 41u);
            EXPECT_EQ(v0, c.answer);
            EXPECT_EQ(peek(RESULT), c.answer);
        }
    }
    // a later frame with nothing selected answers the stored value again
    poke_byte(SELECTOR, 50);
    // The stubs from the loop still stand, so this run stores 7 for the next one to return.
    run(SEQUENCE_SELECTOR, {GAME_RECORD});
    poke_byte(SELECTOR, 255);
    EXPECT_EQ(run(SEQUENCE_SELECTOR, {GAME_RECORD}), 7u);
}

} // namespace
