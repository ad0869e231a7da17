/*
 * Runs the guest routines that start, stop, set up, wait on and shut down the card's events, and
 * checks their BIOS calls, register results and writes to guest RAM. A test pokes the guest words
 * and stubs it needs, takes a snapshot where stray writes matter, enters a routine through call()
 * and then reads back what changed. Stubbed calls are logged in order in calls, so loops that look
 * at the log clear it before each round. The eight event flags form two groups of four words,
 * group A at EVENT_FLAGS and group B 16 bytes after it.
 */
#include "sdk_card_test.h"

namespace {

using namespace card_test;

class CardEventsTest : public CardTest {};

TEST_F(CardEventsTest, StartUpClearsPortBitsAndHookThenMakesTheStartCalls)
{
    poke(PORT_BITS, 3);
    poke(HOOK, 0x80123456);
    // Non-zero values make a stray clear visible: start-up may zero PORT_BITS and HOOK, but the
    // words from OPERATION on are missing from the list of allowed changes below.
    poke_words(OPERATION, {2, 7, 1, 5, 9});
    // Three different results show whose V0 survives. The expected 0x33 belongs to the last call,
    // so the results of the two BIOS starts are dropped.
    stub_result(BIOS_CARD_START, 0x11);
    stub_result(BIOS_CARD_START_2, 0x22);
    stub_result(CALL_A0_70, 0x33);
    ctx.gpr[psx::A0] = 0x1234;
    snapshot_ram();
    ASSERT_EQ(call(CARD_START), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x33u);
    EXPECT_EQ(peek(PORT_BITS), 0u);
    EXPECT_EQ(peek(HOOK), 0u);
    EXPECT_EQ(addresses(), (std::vector<uint32_t>{BIOS_CARD_START, BIOS_CARD_START_2, CALL_A0_70}));
    EXPECT_EQ(calls[0].a[0], 0x1234u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    // The 0x30 bytes below STACK are room for the routine's own frame and its callees' frames;
    // their content is free to change as long as SP comes back to STACK.
    expect_only_changed({{PORT_BITS, 4}, {HOOK, 4}, {STACK - 0x30, 0x30}});
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

TEST_F(CardEventsTest, StopCallsReturnTheBiosStopResult)
{
    stub_result(BIOS_CARD_STOP, 0x44);
    snapshot_ram();
    ASSERT_EQ(call(CARD_STOP), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x44u);
    EXPECT_EQ(addresses(), (std::vector<uint32_t>{BIOS_CARD_STOP}));
    expect_only_changed({{STACK - 0x30, 0x30}});
}

TEST_F(CardEventsTest, EventSetUpOpensEnablesClearsThenInstallsTheHandler)
{
    std::vector<uint32_t> handles_at_open;
    // Open number n, counted from 0, finds n values recorded and so reads handle n - 1. The third
    // open, for example, reads handle 1 and must find 0xF1000021. The first open has no
    // predecessor and reads the old handle 0, which is why the check further down starts at n = 1.
    stub(CALL_OPEN_EVENT,
         {[&](CPUState&) {
              // the handle of the previous event is already stored (or still the old one)
              handles_at_open.push_back(peek(EVENT_HANDLES + 4 * (handles_at_open.empty() ? 0 : handles_at_open.size() - 1)));
          },
          {0xF1000020, 0xF1000021, 0xF1000022, 0xF1000023, 0xF1000024, 0xF1000025, 0xF1000026, 0xF1000027},
          {},
          false});
    uint32_t handle7_at_first_enable = 0;
    // Zero doubles as "not read yet", so only the first enable records handle 7, at offset 28.
    // Later enables must not overwrite it, or the order of store and enable would no longer be
    // proved.
    stub(CALL_ENABLE_EVENT, {[&](CPUState&) {
                                 if (!handle7_at_first_enable)
                                     handle7_at_first_enable = peek(EVENT_HANDLES + 28);
                             },
                             {1},
                             {},
                             false});
    // Stale flags, an old operation and a used list index stand in the way, so the zeros and minus
    // ones expected below must be written by the set-up itself. The channel word 0x55 is the
    // exception and has to survive.
    set_flags({1, 1, 0, 1, 1, 0, 0, 1});
    poke_words(OPERATION, {3, 9, 1, 0x55, 2});
    poke(LIST_INDEX, 2);
    ASSERT_EQ(call(EVENT_SETUP), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x5107u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    EXPECT_EQ(peek(LIST_INDEX), 0xFFFFFFFFu);
    EXPECT_EQ(peek(OPERATION), 0u);
    EXPECT_EQ(peek(RESULT), 0u);
    EXPECT_EQ(peek(DONE), 0u);
    EXPECT_EQ(peek(CHANNEL), 0x55u);
    EXPECT_EQ(peek(FILE_HANDLE), 0xFFFFFFFFu);
    EXPECT_EQ(flags(), std::vector<uint32_t>(8, 0));

    // The order matters to the indexes used below: calls[0] enters the critical section, 1 to 8
    // open, 9 to 16 enable and 17 to 24 test. The handler is installed only after the section has
    // been left.
    std::vector<uint32_t> expected{ENTER_CRITICAL};
    for (int i = 0; i < 8; ++i)
        expected.push_back(CALL_OPEN_EVENT);
    for (int i = 0; i < 8; ++i)
        expected.push_back(CALL_ENABLE_EVENT);
    for (int i = 0; i < 8; ++i)
        expected.push_back(CALL_TEST_EVENT);
    expected.push_back(LEAVE_CRITICAL);
    expected.push_back(FORWARD_SET_SLOT);
    ASSERT_EQ(addresses(), expected);
    // Both groups use the same four specs and differ in the event class. Event 5, for example, has
    // class 0xF0000011, spec 0x8000 and the handler at EVENT_HANDLER_0 + 0x64.
    static const uint32_t specs[4] = {0x0004, 0x8000, 0x0100, 0x2000};
    for (uint32_t n = 0; n < 8; ++n) {
        const Call& open = calls[1 + n];
        EXPECT_EQ(open.a[0], n < 4 ? 0xF4000001u : 0xF0000011u) << n;
        EXPECT_EQ(open.a[1], specs[n % 4]) << n;
        EXPECT_EQ(open.a[2], 0x1000u) << n;
        EXPECT_EQ(open.a[3], EVENT_HANDLER_0 + 0x14 * n) << n;
        EXPECT_EQ(peek(EVENT_HANDLES + 4 * n), 0xF1000020 + n) << n;
        EXPECT_EQ(calls[9 + n].a[0], 0xF1000020 + n) << n;   // enable
        EXPECT_EQ(calls[17 + n].a[0], 0xF1000020 + n) << n;  // test
    }
    // event n's handle is stored before event n + 1 is opened; event 7's before the first enable
    for (uint32_t n = 1; n < 8; ++n)
        EXPECT_EQ(handles_at_open[n], 0xF1000020 + n - 1) << n;
    EXPECT_EQ(handle7_at_first_enable, 0xF1000027u);
    EXPECT_EQ(calls.back().a[0], SLOT_CARD);
    EXPECT_EQ(calls.back().a[1], SLOT7_HANDLER);
    EXPECT_EQ(g_psx_cyc_bb_defer, 0);
}

TEST_F(CardEventsTest, TheCriticalSectionIsLeftOnlyWhenTheKeptStateIsOne)
{
    // The value 2 separates a comparison with 1 from a plain non-zero test: it must not lead to a
    // leave call.
    for (uint32_t state : {0u, 1u, 2u}) {
        calls.clear();
        stub_result(ENTER_CRITICAL, state);
        ASSERT_EQ(call(OPEN_EVENTS), Outcome::RETURNED);
        EXPECT_EQ(count(LEAVE_CRITICAL), state == 1 ? 1u : 0u) << state;
        if (state != 1) {
            EXPECT_EQ(ctx.gpr[psx::V0], 1u);
        }
        // Without this the leave call logged by OPEN_EVENTS would be counted again for
        // CLOSE_EVENTS.
        calls.clear();
        ASSERT_EQ(call(CLOSE_EVENTS), Outcome::RETURNED);
        EXPECT_EQ(count(LEAVE_CRITICAL), state == 1 ? 1u : 0u) << state;
        EXPECT_EQ(count(CALL_CLOSE_EVENT), 8u);
    }
}

TEST_F(CardEventsTest, EachHandlerSetsOnlyItsFlagAndReturnsZero)
{
    for (uint32_t n = 0; n < 8; ++n) {
        set_flags({0, 0, 0, 0, 0, 0, 0, 0});
        snapshot_ram();
        // A handler that never wrote V0 would leave 0x99 here and fail the check for zero.
        ctx.gpr[psx::V0] = 0x99;
        ASSERT_EQ(call(EVENT_HANDLER_0 + EVENT_HANDLER_STRIDE * n), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], 0u);
        EXPECT_EQ(peek(EVENT_FLAGS + 4 * n), 1u);
        // Just one flag word may differ, which rules out a write to a neighbouring flag and also
        // any use of the stack.
        expect_only_changed({{EVENT_FLAGS + 4 * n, 4}});
    }
}

TEST_F(CardEventsTest, ShutDownWithNothingInProgressRemovesTheHandlerAndClosesTheEvents)
{
    poke(OPERATION, 0);
    snapshot_ram();
    ASSERT_EQ(call(SHUTDOWN), Outcome::RETURNED);
    // The slot's handler is replaced by 0 before any event is closed, and the closing runs inside
    // the critical section. The handles therefore start at calls[2].
    std::vector<uint32_t> expected{FORWARD_SET_SLOT, ENTER_CRITICAL};
    for (int i = 0; i < 8; ++i)
        expected.push_back(CALL_CLOSE_EVENT);
    expected.push_back(LEAVE_CRITICAL);
    ASSERT_EQ(addresses(), expected);
    EXPECT_EQ(calls[0].a[0], SLOT_CARD);
    EXPECT_EQ(calls[0].a[1], 0u);
    for (uint32_t n = 0; n < 8; ++n)
        EXPECT_EQ(calls[2 + n].a[0], HANDLE_BASE + n);
    expect_only_changed({{STACK - 0x40, 0x40}});
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

TEST_F(CardEventsTest, ShutDownWaitsWhileAnOperationIsInProgress)
{
    poke(OPERATION, 0xFFFFFFFF);  // any non-zero code
    // Nothing in this test clears OPERATION, so the wait cannot end. The budget turns the endless
    // loop into RUNAWAY, and the absent slot call shows that the wait comes before any part of the
    // shutdown.
    cycle_budget = 20000;
    EXPECT_EQ(call(SHUTDOWN), Outcome::RUNAWAY);
    EXPECT_EQ(count(FORWARD_SET_SLOT), 0u);
}

TEST_F(CardEventsTest, EmptyListLeavesMinusOneInTheIndexAndV0)
{
    poke(LIST_INDEX, 2);
    ASSERT_EQ(call(EMPTY_LIST), Outcome::RETURNED);
    EXPECT_EQ(peek(LIST_INDEX), 0xFFFFFFFFu);
    EXPECT_EQ(ctx.gpr[psx::V0], 0xFFFFFFFFu);
}

// ---- flag waits ----

TEST_F(CardEventsTest, ClearEventsTestsAllEightAndClearsBothGroups)
{
    for (bool any : {false, true}) {
        calls.clear();
        // The 2 and the 5 show that a flag is cleared whatever its non-zero value.
        set_flags(any ? std::initializer_list<uint32_t>{1, 2, 0, 1, 1, 1, 5, 1}
                      : std::initializer_list<uint32_t>{0, 0, 0, 0, 0, 0, 0, 0});
        snapshot_ram();
        ASSERT_EQ(call(CLEAR_EVENTS), Outcome::RETURNED);
        // V0 is the same with flags set and with none, so callers cannot learn from it whether an
        // event had arrived.
        EXPECT_EQ(ctx.gpr[psx::V0], 0x800A0000u);
        EXPECT_EQ(flags(), std::vector<uint32_t>(8, 0));
        ASSERT_EQ(count(CALL_TEST_EVENT), 8u);
        for (uint32_t n = 0; n < 8; ++n)
            EXPECT_EQ(calls[n].a[0], HANDLE_BASE + n);
        expect_only_changed({{EVENT_FLAGS, 32}, {STACK - 0x18, 0x18}});
    }
}

// One round of the group A wait: the four flag words before the call and the event code expected
// in V0.
struct WaitCase {
    std::vector<uint32_t> group_a;
    uint32_t result;
};

TEST_F(CardEventsTest, WaitGroupATurnsFlagsIntoEventCodes)
{
    // The expected codes equal the flags weighted 1, 2, 4 and 8, summed and halved with the
    // remainder dropped. {0, 1, 1, 0} gives 6 and so 3; {1, 1, 1, 1} gives 15 and so 7. The first
    // flag alone gives 0, and a flag word of 2 counts twice, giving 1.
    const WaitCase cases[] = {
        {{1, 0, 0, 0}, 0}, {{0, 1, 0, 0}, 1}, {{0, 0, 1, 0}, 2}, {{0, 0, 0, 1}, 4},
        {{1, 1, 0, 0}, 1}, {{0, 1, 1, 0}, 3}, {{2, 0, 0, 0}, 1}, {{1, 1, 1, 1}, 7},
    };
    for (const WaitCase& c : cases) {
        calls.clear();
        for (uint32_t n = 0; n < 4; ++n)
            poke(EVENT_FLAGS + 4 * n, c.group_a[n]);
        // Group B is partly set so that a wait clearing all eight flags instead of its own four
        // would be noticed.
        set_flags({1, 0, 1, 1}, EVENT_FLAGS + 16);
        snapshot_ram();
        ASSERT_EQ(call(WAIT_GROUP_A), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], c.result) << c.group_a[0] << c.group_a[1] << c.group_a[2] << c.group_a[3];
        EXPECT_EQ(flags(), (std::vector<uint32_t>{0, 0, 0, 0, 1, 0, 1, 1}));
        ASSERT_EQ(addresses(), std::vector<uint32_t>(4, CALL_TEST_EVENT));
        // The wait on flags 0 to 3 tests the events of the other group, handles 4 to 7. The group
        // B wait is the mirror image and tests 0 to 3.
        for (uint32_t n = 0; n < 4; ++n)
            EXPECT_EQ(calls[n].a[0], HANDLE_BASE + 4 + n);
        expect_only_changed({{EVENT_FLAGS, 16}, {STACK - 0x18, 0x18}});
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
}

TEST_F(CardEventsTest, AGroupBFlagDoesNotEndTheGroupAWait)
{
    set_flags({0, 0, 0, 0, 1, 1, 1, 1});
    // No call to the event test is logged either, so the loop polls its own four flags first and
    // goes on to the events only after one of them is set.
    cycle_budget = 20000;
    EXPECT_EQ(call(WAIT_GROUP_A), Outcome::RUNAWAY);
    EXPECT_EQ(count(CALL_TEST_EVENT), 0u);
}

TEST_F(CardEventsTest, FlagSumsReadWithoutClearing)
{
    // Same weights as in the waits, but without the halving: {1, 0, 1, 0} is 1 + 4 = 5, and a flag
    // word of 2 in the first place adds 2.
    const std::pair<std::vector<uint32_t>, uint32_t> cases[] = {
        {{0, 0, 0, 0}, 0}, {{0, 0, 0, 1}, 8}, {{1, 0, 1, 0}, 5}, {{1, 1, 1, 1}, 15}, {{2, 0, 0, 0}, 2},
    };
    for (const auto& [group, sum] : cases) {
        for (uint32_t routine : {FLAG_SUM_A, FLAG_SUM_B}) {
            const uint32_t first = routine == FLAG_SUM_A ? EVENT_FLAGS : EVENT_FLAGS + 16;
            set_flags({0, 0, 0, 0, 0, 0, 0, 0});
            set_flags({group[0], group[1], group[2], group[3]}, first);
            snapshot_ram();
            ASSERT_EQ(call(routine), Outcome::RETURNED);
            EXPECT_EQ(ctx.gpr[psx::V0], sum);
            // An empty list allows no change at all, so these routines neither clear flags nor
            // touch the stack.
            expect_only_changed({});
        }
    }
}

TEST_F(CardEventsTest, WaitGroupBTestsEventsZeroToThreeAndClearsGroupB)
{
    const std::pair<std::vector<uint32_t>, uint32_t> cases[] = {
        {{1, 0, 0, 0}, 0}, {{0, 1, 0, 1}, 5}, {{0, 0, 1, 0}, 2}, {{1, 1, 0, 0}, 1},
    };
    for (const auto& [group, outcome] : cases) {
        calls.clear();
        // Group A holds 1, 0, 1, 0 in each round and must come through unchanged while group B is
        // cleared.
        set_flags({1, 0, 1, 0, group[0], group[1], group[2], group[3]});
        ASSERT_EQ(call(WAIT_GROUP_B), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], outcome);
        EXPECT_EQ(flags(), (std::vector<uint32_t>{1, 0, 1, 0, 0, 0, 0, 0}));
        ASSERT_EQ(addresses(), std::vector<uint32_t>(4, CALL_TEST_EVENT));
        for (uint32_t n = 0; n < 4; ++n)
            EXPECT_EQ(calls[n].a[0], HANDLE_BASE + n);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
    // a flag set during the event tests is cleared without being counted
    calls.clear();
    set_flags({0, 0, 0, 0, 1, 0, 0, 0});
    // The stub raises flag 7, of weight 8. Had it been counted, the sum 1 + 8 = 9 would give 4;
    // the expected 0 comes from flag 4 alone. The sum is thus taken before the event tests and the
    // clearing is done after them.
    stub(CALL_TEST_EVENT, {[](CPUState&) { poke(EVENT_FLAGS + 28, 1); }, {0}, {}, false});
    ASSERT_EQ(call(WAIT_GROUP_B), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    EXPECT_EQ(flags(), std::vector<uint32_t>(8, 0));
}

TEST_F(CardEventsTest, AGroupAFlagDoesNotEndTheGroupBWait)
{
    set_flags({1, 1, 1, 1, 0, 0, 0, 0});
    cycle_budget = 20000;
    EXPECT_EQ(call(WAIT_GROUP_B), Outcome::RUNAWAY);
    EXPECT_EQ(count(CALL_TEST_EVENT), 0u);
}

} // namespace
