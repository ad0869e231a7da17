/*
 * Drives the status step one call at a time, with no runner around it. The helper plants the state
 * in the first work record, passes that record's address in a0 and gives back v0, where 0 means
 * call again and 1 means finished. State 0 issues the BIOS request and moves to 11, which waits
 * for group-A flags, and a failed answer goes back through state 10 until the retry count runs
 * out.
 */
#include "sdk_card_test.h"

namespace {

using namespace card_test;

constexpr uint32_t RECORD = WORK_RECORDS;

class StatusStepTest : public CardTest {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        poke(CHANNEL, 0x10);
        fake_bios(0xA0, 0xAB, {{}, {1}, {}, false});
        // A non-zero flag sum lets state 11 go on to read the flags themselves; the no-flag test
        // replaces it with 0.
        stub_result(FLAG_SUM_A, 1);
    }
    uint32_t step(uint32_t state)
    {
        poke(RECORD, state);
        ctx.gpr[psx::A0] = RECORD;
        EXPECT_EQ(call(STATUS_STEP), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        return ctx.gpr[psx::V0];
    }
};

TEST_F(StatusStepTest, StateZeroClearsTheCountersAndIssuesTheRequest)
{
    poke_words(STATUS_RETRIES, {3, 2});
    EXPECT_EQ(step(0), 0u);
    EXPECT_EQ(peek(RECORD), 11u);
    EXPECT_EQ(peek(STATUS_RETRIES), 0u);
    EXPECT_EQ(peek(STATUS_LAST_CODE), 0u);
    EXPECT_EQ(count(CALL_TEST_EVENT), 8u);
    std::vector<Call> requests;
    for (const Call& c : calls)
        if (c.t1 == 0xAB)
            requests.push_back(c);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].a[0], 0x10u);
}

TEST_F(StatusStepTest, WaitingWithNoFlagCallsOnlyTheFlagSum)
{
    stub_result(FLAG_SUM_A, 0);
    // The record must hold 11 before the snapshot, or the same write inside step() would show up
    // as a change.
    poke(RECORD, 11);
    snapshot_ram();
    EXPECT_EQ(step(11), 0u);
    EXPECT_EQ(addresses(), std::vector<uint32_t>{FLAG_SUM_A});
    expect_only_changed({{STACK - 0x40, 0x40}});
}

struct AnswerCase {
    std::vector<uint32_t> flags;  // group A
    uint32_t bits_before, retries_before;
    uint32_t v0, state, result, bits_after, last_code, retries_after;
};

TEST_F(StatusStepTest, AnswersBecomeResultCodes)
{
    constexpr uint32_t BIT = 1u << 16;
    // With retries at 3, a code 2 raises the count to 4 and asks again, leaving the result at
    // 0xAAAA. With 4 it becomes 5, so the step finishes and clears the port bit. The bit number is
    // the channel value: 0x10 gives bit 16.
    const AnswerCase cases[] = {
        {{1, 0, 0, 0}, BIT | 1, 0, 1, 11, 0, BIT | 1, 0, 0},       // present
        {{1, 0, 0, 0}, 1, 0, 1, 11, 3, 1, 4, 0},                   // new card
        {{0, 0, 0, 1}, BIT, 0, 1, 11, 3, BIT, 4, 0},               // code 4, bit unchanged
        {{0, 1, 1, 0}, BIT | 2, 0, 1, 11, 0x8003, 2, 3, 0},        // code 3: failure
        {{0, 1, 0, 0}, BIT, 0, 0, 10, 0xAAAA, BIT, 1, 1},          // code 1: repeat
        {{0, 0, 1, 0}, BIT, 3, 0, 10, 0xAAAA, BIT, 2, 4},          // code 2: fourth repeat
        {{0, 1, 0, 0}, BIT, 4, 1, 11, 2, 0, 1, 5},                 // fifth request failed
        {{0, 0, 1, 0}, BIT, 4, 1, 11, 1, 0, 2, 5},
    };
    for (const AnswerCase& c : cases) {
        set_flags({c.flags[0], c.flags[1], c.flags[2], c.flags[3]});
        poke(PORT_BITS, c.bits_before);
        poke(STATUS_RETRIES, c.retries_before);
        poke(RESULT, 0xAAAA);
        EXPECT_EQ(step(11), c.v0);
        EXPECT_EQ(peek(RECORD), c.state);
        EXPECT_EQ(peek(RESULT), c.result);
        EXPECT_EQ(peek(PORT_BITS), c.bits_after);
        EXPECT_EQ(peek(STATUS_LAST_CODE), c.last_code);
        EXPECT_EQ(peek(STATUS_RETRIES), c.retries_after);
        EXPECT_EQ(flags(), std::vector<uint32_t>(8, 0));
    }
}

TEST_F(StatusStepTest, OtherStatesDoNothing)
{
    for (uint32_t state : {12u, 0xFFFFFFFFu, 1u, 9u}) {
        calls.clear();
        poke(RECORD, state);
        snapshot_ram();
        EXPECT_EQ(step(state), 0u);
        EXPECT_TRUE(calls.empty());
        expect_only_changed({{STACK - 0x20, 0x20}});
    }
}

} // namespace
