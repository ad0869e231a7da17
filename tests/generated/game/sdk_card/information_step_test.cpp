/*
 * Tests the step that runs a card-information request, first one state at a time and then as a
 * whole operation. The step looks its state up in a table of code addresses, so the fixture plants
 * that table before any call. State 0 pushes a status check, state 10 acts on its result, a new
 * card goes through state 21 and a known one through state 30, and both meet in state 31, which
 * reads the answer. BIOS answers arrive as event flags: the first four words are group A, the next
 * four group B.
 */
#include "sdk_card_test.h"

namespace {

using namespace card_test;

constexpr uint32_t RECORD = WORK_RECORDS + 16;  // entry 1: the status check goes on top as entry 2
constexpr uint32_t TABLE = 0x8001294C;
constexpr uint32_t PATH_0 = 0x8006CC60, PATH_10 = 0x8006CC90, PATH_21 = 0x8006CCF4, PATH_30 = 0x8006CD14,
                   PATH_31 = 0x8006CD40, PATH_IDLE = 0x8006CE24;
constexpr uint32_t GROUP_B_FLAGS = EVENT_FLAGS + 0x10;

// Fills all 32 table entries with the idle path and then sets the five states in use. The list
// index is 1 to match RECORD, so a push becomes entry 2.
class InformationStepTest : public CardTest {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        for (uint32_t k = 0; k < 32; ++k)
            poke(TABLE + 4 * k, PATH_IDLE);
        poke(TABLE + 4 * 0, PATH_0);
        poke(TABLE + 4 * 10, PATH_10);
        poke(TABLE + 4 * 21, PATH_21);
        poke(TABLE + 4 * 30, PATH_30);
        poke(TABLE + 4 * 31, PATH_31);
        fake_bios(0xA0, 0xAC, {{}, {1}, {}, false});
        fake_bios(0xB0, 0x50, {{}, {1}, {}, false});
        fake_bios(0xB0, 0x4E, {{}, {1}, {}, false});
        poke(LIST_INDEX, 1);
        poke(CHANNEL, 0x01);
        poke(PORT_BITS, 0x10000);
    }
    // Stores the state and calls the step on that record; v0 is 0 while it wants another call and
    // 1 at the end.
    uint32_t step(uint32_t state)
    {
        poke(RECORD, state);
        ctx.gpr[psx::A0] = RECORD;
        EXPECT_EQ(call(INFO_STEP), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        return ctx.gpr[psx::V0];
    }
    // Picks out the calls to one function of either BIOS table, given by its vector (0xA0 or 0xB0)
    // and the number in t1.
    std::vector<Call> bios(uint32_t vector, uint32_t number) const
    {
        std::vector<Call> out;
        for (const Call& c : calls)
            if ((c.address & 0x1FFFFFFF) == vector && c.t1 == number)
                out.push_back(c);
        return out;
    }
};

TEST_F(InformationStepTest, StateZeroClearsItsWordsAndPushesTheStatusCheck)
{
    // Leftover values in all three words prove that state 0 clears them.
    poke_words(INFO_RETRIES, {7, 7, 7});
    EXPECT_EQ(step(0), 0u);
    EXPECT_EQ(peek(INFO_RETRIES), 0u);
    EXPECT_EQ(peek(INFO_LAST_CODE), 0u);
    EXPECT_EQ(peek(INFO_NEW_CARD), 0u);
    EXPECT_EQ(peek(LIST_INDEX), 2u);
    EXPECT_EQ(peek(STEP_ROUTINES + 8), STATUS_STEP);
    EXPECT_EQ(peek(RECORD), 10u);
}

TEST_F(InformationStepTest, StateTenActsOnTheNestedCheck)
{
    // Only a check result of 0 goes on to the request in state 30. The others here end the step
    // with v0 1 and leave RESULT as it was; 3, a new card, has its own test.
    const struct {
        uint32_t check, v0, state;
    } cases[] = {{0, 0, 30}, {2, 1, 10}, {1, 1, 10}, {0x8003, 1, 10}, {4, 1, 10}};
    for (const auto& c : cases) {
        calls.clear();
        poke(RESULT, c.check);
        snapshot_ram();
        EXPECT_EQ(step(10), c.v0) << c.check;
        EXPECT_EQ(peek(RECORD), c.state) << c.check;
        EXPECT_EQ(peek(RESULT), c.check);
        EXPECT_TRUE(calls.empty());
        expect_only_changed({{STACK - 0x20, 0x20}, {RECORD, 4}});
    }
}

TEST_F(InformationStepTest, StateTenWithANewCardMarksItAndMakesTheCallPair)
{
    // The new card adds bit 1 for channel 1 to the port bits, and the bit 0x10000 already there
    // must survive.
    poke(RESULT, 3);
    set_flags({1, 1, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(step(10), 0u);
    EXPECT_EQ(peek(INFO_NEW_CARD), 1u);
    EXPECT_EQ(peek(PORT_BITS), 0x10002u);
    EXPECT_EQ(flags(), std::vector<uint32_t>(8, 0));  // the events cleared first
    ASSERT_EQ(bios(0xB0, 0x50).size(), 1u);
    EXPECT_EQ(bios(0xB0, 0x50)[0].a[0], 1u);
    ASSERT_EQ(bios(0xB0, 0x4E).size(), 1u);
    EXPECT_EQ(bios(0xB0, 0x4E)[0].a[0], 1u);
    EXPECT_EQ(bios(0xB0, 0x4E)[0].a[1], 0x3Fu);
    EXPECT_EQ(peek(RECORD), 21u);
    EXPECT_EQ(peek(RESULT), 3u);
}

TEST_F(InformationStepTest, StateTwentyOneWaitsForGroupBThenSendsTheSecondRequest)
{
    EXPECT_EQ(step(21), 0u);
    EXPECT_EQ(peek(RECORD), 21u);
    EXPECT_TRUE(calls.empty());

    // One flag of the group is enough, here its third. The changed channel shows that the request
    // takes its argument from CHANNEL.
    poke(GROUP_B_FLAGS + 8, 1);
    poke(CHANNEL, 0x10);
    EXPECT_EQ(step(21), 0u);
    EXPECT_EQ(peek(RECORD), 31u);
    ASSERT_EQ(bios(0xA0, 0xAC).size(), 1u);
    EXPECT_EQ(bios(0xA0, 0xAC)[0].a[0], 0x10u);
    // The flags are cleared with the request, so state 31 cannot mistake the old event for the new
    // answer.
    EXPECT_EQ(flags(), std::vector<uint32_t>(8, 0));
}

TEST_F(InformationStepTest, StateThirtyAlwaysGoesToThirtyOne)
{
    EXPECT_EQ(step(30), 0u);
    EXPECT_EQ(peek(RECORD), 31u);
    EXPECT_EQ(bios(0xA0, 0xAC).size(), 1u);
}

TEST_F(InformationStepTest, StateThirtyOneResults)
{
    // The answer code adds 1, 2 and 4 for the second, third and fourth flag; the first adds
    // nothing but still counts as an answer. So {0, 1, 1, 0} gives 3. A single error is retried
    // until the count reaches 5, then 1 becomes result 2, 2 becomes 1 and 4 stays. Combined errors
    // end at once with 0x8000 added: 3 gives 0x8003.
    const struct {
        std::initializer_list<uint32_t> group_a;
        uint32_t new_card, retries_before;
        uint32_t v0, state, result, retries_after, last_code;
    } cases[] = {
        {{0, 0, 0, 0}, 0, 0, 0, 31, 0x55, 0, 0x66},     // nothing yet
        {{1, 0, 0, 0}, 0, 0, 1, 31, 0, 0, 0},           // r 0, no new card
        {{1, 0, 0, 0}, 1, 0, 1, 31, 3, 0, 0},           // r 0 after a new card
        {{0, 1, 0, 0}, 0, 0, 0, 30, 0x55, 1, 1},        // r 1: again
        {{0, 0, 0, 1}, 0, 3, 0, 30, 0x55, 4, 4},        // r 4: again
        {{0, 1, 0, 0}, 0, 4, 1, 31, 2, 5, 1},           // fifth request: mapped
        {{0, 0, 1, 0}, 0, 4, 1, 31, 1, 5, 2},
        {{0, 0, 0, 1}, 0, 4, 1, 31, 4, 5, 4},           // 4 kept as it is
        {{0, 1, 1, 0}, 0, 0, 1, 31, 0x8003, 0, 3},      // r 3: no retry
        {{1, 1, 1, 1}, 0, 0, 1, 31, 0x8007, 0, 7},
    };
    for (const auto& c : cases) {
        set_flags(c.group_a);
        poke(INFO_NEW_CARD, c.new_card);
        poke(INFO_RETRIES, c.retries_before);
        // The 0x66 and the 0x55 below are markers: where they are still there afterwards, the step
        // did not write the word.
        poke(INFO_LAST_CODE, 0x66);
        poke(RESULT, 0x55);
        EXPECT_EQ(step(31), c.v0);
        EXPECT_EQ(peek(RECORD), c.state);
        EXPECT_EQ(peek(RESULT), c.result);
        EXPECT_EQ(peek(INFO_RETRIES), c.retries_after);
        EXPECT_EQ(peek(INFO_LAST_CODE), c.last_code);
    }
}

TEST_F(InformationStepTest, StatesOutsideTheTableReturnZero)
{
    // 32 is the first state past the table. The two large values are negative when read as signed,
    // so they show that the range check is unsigned.
    for (uint32_t state : {32u, 40u, 0xFFFFFFFFu, 0x80000000u}) {
        snapshot_ram();
        EXPECT_EQ(step(state), 0u);
        EXPECT_TRUE(calls.empty());
        expect_only_changed({{STACK - 0x20, 0x20}, {RECORD, 4}});
    }
}

TEST_F(InformationStepTest, TheTableDecidesThePath)
{
    // The path adds one to the state it finds: 5 becomes 6 here, as 30 becomes 31 in normal use.
    poke(TABLE + 4 * 5, PATH_30);  // state 5 sent to the second request
    EXPECT_EQ(step(5), 0u);
    EXPECT_EQ(peek(RECORD), 6u);
    EXPECT_EQ(bios(0xA0, 0xAC).size(), 1u);
    snapshot_ram();
    EXPECT_EQ(step(7), 0u);  // the path that does nothing
    expect_only_changed({{STACK - 0x20, 0x20}, {RECORD, 4}});
}

TEST_F(InformationStepTest, ThePathsBodyIgnoresAForeignEntry)
{
    const CPUState before = ctx;
    snapshot_ram();
    ctx.pc = 0;
    // Four bytes into a path is not an entry address, and neither is the step's own start. For
    // both, the body must return with registers, memory and pc as they were.
    information_paths(&ctx, 0x8006CC64);
    information_paths(&ctx, INFO_STEP);
    expect_only_changed({});
    for (uint32_t r = 0; r < 32; ++r)
        EXPECT_EQ(ctx.gpr[r], before.gpr[r]);
    EXPECT_EQ(ctx.pc, 0u);
}

// Operation 2 from its starter through slot-7 handler calls, the BIOS answering by events.
TEST_F(InformationStepTest, ANewCardRunsTheWholeOperation)
{
    // Undoes the fixture's half-finished state, so the starter finds an empty list, no operation
    // and no port bits, which makes the card new.
    poke(LIST_INDEX, 0xFFFFFFFF);
    poke_words(OPERATION, {0, 0, 0});
    poke(PORT_BITS, 0);
    constexpr uint32_t HOOK_ROUTINE = 0x80050200;
    poke(HOOK, HOOK_ROUTINE);
    stub_result(HOOK_ROUTINE, 0);
    fake_bios(0xA0, 0xAB, {[](CPUState&) { poke(EVENT_FLAGS, 1); }, {1}, {}, false});
    fake_bios(0xB0, 0x4E, {[](CPUState&) { poke(GROUP_B_FLAGS, 1); }, {1}, {}, false});
    // Sets group A's second flag, code 1, so the first answer asks for a retry.
    fake_bios(0xA0, 0xAC, {[](CPUState&) { poke(EVENT_FLAGS + 4, 1); }, {1}, {}, false});

    ctx.gpr[psx::A0] = 0x01;
    ASSERT_EQ(call(START_INFO), Outcome::RETURNED);
    ASSERT_EQ(ctx.gpr[psx::V0], 1u);
    int handler_calls = 0;
    // The limit of 40 ends the loop if the operation never sets DONE; the expected count is 8.
    while (peek(DONE) == 0 && handler_calls < 40) {
        ASSERT_EQ(call(SLOT7_HANDLER), Outcome::RETURNED);
        ++handler_calls;
        // Call 6 has just read code 1 and gone back to state 30. Call 7 sends the request again,
        // now answered by the first flag, and call 8 finishes.
        if (handler_calls == 6)  // the second request answered once with code 1, then code 0
            fake_bios(0xA0, 0xAC, {[](CPUState&) { poke(EVENT_FLAGS, 1); }, {1}, {}, false});
    }
    // information step; status check (request), (answer: a new card); information step (call
    // pair), (group B, second request), (code 1: again), (request), (code 0: finished)
    EXPECT_EQ(handler_calls, 8);
    EXPECT_EQ(bios(0xA0, 0xAC).size(), 2u);
    EXPECT_EQ(peek(LAST_OPERATION), 2u);
    EXPECT_EQ(peek(LAST_RESULT), 3u);  // a new card
    EXPECT_EQ(peek(PORT_BITS), 2u);
    EXPECT_EQ(peek(OPERATION), 0u);
    // The hook runs once, at completion, with the operation in a0 and its result in a1.
    ASSERT_EQ(count(HOOK_ROUTINE), 1u);
    EXPECT_EQ(calls_to(HOOK_ROUTINE)[0].a[0], 2u);
    EXPECT_EQ(calls_to(HOOK_ROUTINE)[0].a[1], 3u);
}

} // namespace
