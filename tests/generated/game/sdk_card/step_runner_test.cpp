/*
 * Checks the small stack of pending steps behind the card operations, from the starters that fill
 * it to the interrupt handler that runs its top entry. A starter records an operation code, clears
 * the result and done words and pushes a step routine with a zeroed 16-byte record. Each handler
 * call runs the top step once: 0 keeps it, non-zero pops it. When entry 0 is popped, the operation
 * and result move to their "last" words, done becomes 1 and the hook, if set, is called. Most
 * tests plant the index and routine words directly, and the last one runs the whole path.
 */
#include "sdk_card_test.h"

namespace {

using namespace card_test;

constexpr uint32_t STEP_A = 0x80050000, STEP_B = 0x80050100, HOOK_ROUTINE = 0x80050200;

class StepRunnerTest : public CardTest {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        // Four words in a row: operation 2, result 0x77, done 0 and channel 1. The completion
        // tests look for the 2 and the 0x77 again in the "last" words and in the hook's arguments.
        poke_words(OPERATION, {2, 0x77, 0, 1});
        poke(HOOK, 0);
    }
};

TEST_F(StepRunnerTest, AnEmptyListReturnsOneAndTouchesNothing)
{
    snapshot_ram();
    ASSERT_EQ(call(SLOT7_HANDLER), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    EXPECT_TRUE(calls.empty());
    expect_only_changed({{STACK - 0x18, 0x18}});
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

TEST_F(StepRunnerTest, AStepReturningZeroStaysOnTheList)
{
    // The index names the top entry, so 0 means one pending step and a negative value means none.
    poke(LIST_INDEX, 0);
    poke(STEP_ROUTINES, STEP_A);
    stub_result(STEP_A, 0);
    snapshot_ram();
    ASSERT_EQ(call(SLOT7_HANDLER), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    ASSERT_EQ(count(STEP_A), 1u);
    EXPECT_EQ(calls[0].a[0], WORK_RECORDS);
    EXPECT_EQ(peek(LIST_INDEX), 0u);
    expect_only_changed({{STACK - 0x30, 0x30}});
}

TEST_F(StepRunnerTest, EntryOneFinishingPopsOnlyItself)
{
    poke(LIST_INDEX, 1);
    poke_words(STEP_ROUTINES, {STEP_A, STEP_B});
    stub_result(STEP_B, 1);
    ASSERT_EQ(call(SLOT7_HANDLER), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    ASSERT_EQ(addresses(), std::vector<uint32_t>{STEP_B});
    // Records are 16 bytes apart, so entry 1 gets the first record's address plus 16 in a0.
    EXPECT_EQ(calls[0].a[0], WORK_RECORDS + 16);
    EXPECT_EQ(peek(LIST_INDEX), 0u);
    // Entry 0 is still pending, so the operation is not complete: done stays 0 and the operation
    // word keeps its 2.
    EXPECT_EQ(peek(DONE), 0u);
    EXPECT_EQ(peek(OPERATION), 2u);
}

TEST_F(StepRunnerTest, EntryZeroFinishingCompletesAndCallsTheHook)
{
    poke(LIST_INDEX, 0);
    poke(STEP_ROUTINES, STEP_A);
    stub_result(STEP_A, 1);
    poke(HOOK, HOOK_ROUTINE);
    // 99 is a value the hook could not read from either word, so a hook that never ran cannot pass
    // for one that saw zeros.
    uint32_t op_in_hook = 99, result_in_hook = 99;
    // The words are sampled inside the hook because the order matters: operation and result are
    // already cleared when it runs, and it learns them from a0 and a1. A starter called from the
    // hook would therefore find the operation word idle. The hook's own return value, 0xABC,
    // becomes the handler's v0.
    stub(HOOK_ROUTINE, {[&](CPUState&) {
                            op_in_hook = peek(OPERATION);
                            result_in_hook = peek(RESULT);
                        },
                        {0xABC},
                        {},
                        false});
    ASSERT_EQ(call(SLOT7_HANDLER), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0xABCu);
    EXPECT_EQ(peek(LIST_INDEX), 0xFFFFFFFFu);
    EXPECT_EQ(peek(DONE), 1u);
    EXPECT_EQ(peek(LAST_OPERATION), 2u);
    EXPECT_EQ(peek(LAST_RESULT), 0x77u);
    EXPECT_EQ(peek(OPERATION), 0u);
    EXPECT_EQ(peek(RESULT), 0u);
    ASSERT_EQ(count(HOOK_ROUTINE), 1u);
    EXPECT_EQ(calls[1].a[0], 2u);
    EXPECT_EQ(calls[1].a[1], 0x77u);
    EXPECT_EQ(op_in_hook, 0u);
    EXPECT_EQ(result_in_hook, 0u);
    // the next interrupt finds the list empty: no second completion
    calls.clear();
    poke(DONE, 0);
    ASSERT_EQ(call(SLOT7_HANDLER), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    EXPECT_EQ(peek(DONE), 0u);
    EXPECT_TRUE(calls.empty());
}

TEST_F(StepRunnerTest, WithoutAHookTheResultIsReturned)
{
    poke(LIST_INDEX, 0);
    poke(STEP_ROUTINES, STEP_A);
    // 5 instead of 1 shows that any non-zero answer finishes a step. The 5 itself is dropped: with
    // no hook, v0 is the operation's result, 0x77.
    stub_result(STEP_A, 5);
    ASSERT_EQ(call(SLOT7_HANDLER), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x77u);
    EXPECT_EQ(peek(DONE), 1u);
    EXPECT_EQ(addresses(), std::vector<uint32_t>{STEP_A});
}

TEST_F(StepRunnerTest, RunTopReadsTheIndexAgainAfterAFinishedStep)
{
    // the step pushes an entry and reports itself finished: the pushed entry is what is popped
    poke(LIST_INDEX, 0);
    poke(STEP_ROUTINES, STEP_A);
    // The index goes 0, then 1 inside the step, and popping takes it back to 0, so nothing
    // completes and v0 is 0. An index remembered from before the call would have given -1 and a
    // completion.
    stub(STEP_A, {[](CPUState&) { poke(LIST_INDEX, 1); }, {1}, {}, false});
    ASSERT_EQ(call(RUN_TOP), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    EXPECT_EQ(peek(LIST_INDEX), 0u);

    // a negative index: nothing called, v0 as it was
    poke(LIST_INDEX, 0x80000000);
    calls.clear();
    snapshot_ram();
    ctx.gpr[psx::V0] = 0x1234;
    ASSERT_EQ(call(RUN_TOP), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x1234u);
    EXPECT_TRUE(calls.empty());
    expect_only_changed({{STACK - 0x18, 0x18}});
}

TEST_F(StepRunnerTest, ListEmptyIsTheIndexSignBit)
{
    // Bit 31 alone decides: 0x80000000 counts as empty just as -1 does, while 3, the index of a
    // full list, does not.
    for (auto [index, empty] : {std::pair{0xFFFFFFFFu, 1u}, {0x80000000u, 1u}, {0u, 0u}, {3u, 0u}}) {
        poke(LIST_INDEX, index);
        ASSERT_EQ(call(LIST_EMPTY), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], empty) << index;
    }
}

TEST_F(StepRunnerTest, SetHookReturnsThePreviousHook)
{
    poke(HOOK, 0);
    // The old hook comes back in v0, so a caller can keep it and restore it later. Passing 0
    // removes the hook.
    ctx.gpr[psx::A0] = HOOK_ROUTINE;
    ASSERT_EQ(call(SET_HOOK), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    ctx.gpr[psx::A0] = 0;
    ASSERT_EQ(call(SET_HOOK), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], HOOK_ROUTINE);
    EXPECT_EQ(peek(HOOK), 0u);
}

// ---- pending list and starters ----

TEST_F(StepRunnerTest, PushFromEmptyWritesIndexRoutineAndAZeroedRecord)
{
    poke(LIST_INDEX, 0xFFFFFFFF);
    // Five words are planted though a record has four: the fifth belongs to entry 1 and must still
    // be 5 after entry 0's record is zeroed.
    poke_words(WORK_RECORDS, {1, 2, 3, 4, 5});
    snapshot_ram();
    ctx.gpr[psx::A0] = STEP_A;
    ASSERT_EQ(call(PUSH_STEP), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], STEP_ROUTINES);
    EXPECT_EQ(peek(LIST_INDEX), 0u);
    EXPECT_EQ(peek(STEP_ROUTINES), STEP_A);
    for (uint32_t k = 0; k < 4; ++k)
        EXPECT_EQ(peek(WORK_RECORDS + 4 * k), 0u);
    EXPECT_EQ(peek(WORK_RECORDS + 16), 5u);
    expect_only_changed({{LIST_INDEX, 4}, {STEP_ROUTINES, 4}, {WORK_RECORDS, 16}, {STACK - 0x18, 0x18}});

    // The index is now 0, so the second push takes slot 1, four bytes further on, and v0 is again
    // the address of the slot written.
    ctx.gpr[psx::A0] = STEP_B;
    ASSERT_EQ(call(PUSH_STEP), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], STEP_ROUTINES + 4);
    EXPECT_EQ(peek(STEP_ROUTINES + 4), STEP_B);
}

TEST_F(StepRunnerTest, AFullListRefusesThePushWithAMessage)
{
    // 3 is the last index of a four-entry list. The refused push leaves index, routines and
    // records alone and writes nothing outside its stack frame.
    poke(LIST_INDEX, 3);
    snapshot_ram();
    ctx.gpr[psx::A0] = STEP_A;
    ASSERT_EQ(call(PUSH_STEP), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x3F3Fu);
    ASSERT_EQ(addresses(), std::vector<uint32_t>{CALL_PRINT});
    EXPECT_EQ(calls[0].a[0], MSG_LIST_FULL);
    expect_only_changed({{STACK - 0x30, 0x30}});
}

TEST_F(StepRunnerTest, ChannelStartersRecordTheOperationAndPushTheirStep)
{
    for (auto [starter, code, step] : {std::tuple{START_STATUS, 1u, STATUS_STEP}, {START_INFO, 2u, INFO_STEP}}) {
        // Both 0 and -1 count as idle for the starters. The blocking file and whole-card calls are
        // stricter and refuse on -1 as well.
        for (uint32_t op_before : {0u, 0xFFFFFFFFu}) {
            calls.clear();
            // The result 9 and done 1 stand for an earlier operation that was never collected. A
            // start must reset both, or a waiter would take the old completion for the new one.
            poke_words(OPERATION, {op_before, 9, 1, 0x10});
            poke(LIST_INDEX, 0xFFFFFFFF);
            ctx.gpr[psx::A0] = 0x11;
            ASSERT_EQ(call(starter), Outcome::RETURNED);
            EXPECT_EQ(ctx.gpr[psx::V0], 1u);
            EXPECT_EQ(peek(OPERATION), code);
            EXPECT_EQ(peek(RESULT), 0u);
            EXPECT_EQ(peek(DONE), 0u);
            EXPECT_EQ(peek(CHANNEL), 0x11u);
            EXPECT_EQ(peek(LIST_INDEX), 0u);
            EXPECT_EQ(peek(STEP_ROUTINES), step);
            EXPECT_TRUE(calls.empty());
        }
        // busy: message, a1 = the operation word's address, a2 = the channel; nothing written
        calls.clear();
        // Operation 1 blocks both starters, not just the one with the same code.
        poke_words(OPERATION, {1, 9, 1, 0x10});
        snapshot_ram();
        ctx.gpr[psx::A0] = 0x22;
        ASSERT_EQ(call(starter), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], 0u);
        ASSERT_EQ(addresses(), std::vector<uint32_t>{CALL_PRINT});
        EXPECT_EQ(calls[0].a[0], MSG_BUSY);
        EXPECT_EQ(calls[0].a[1], OPERATION);
        EXPECT_EQ(calls[0].a[2], 0x22u);
        expect_only_changed({{STACK - 0x30, 0x30}});
    }
}

TEST_F(StepRunnerTest, ARefusedPushStillStartsTheOperation)
{
    poke(OPERATION, 0);
    // The starter's answer does not depend on the push: with the index at 3 the message is printed
    // and no step is added, yet the operation word becomes 1 and v0 is 1.
    poke(LIST_INDEX, 3);
    ctx.gpr[psx::A0] = 0x11;
    ASSERT_EQ(call(START_STATUS), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    EXPECT_EQ(peek(OPERATION), 1u);
    EXPECT_EQ(peek(LIST_INDEX), 3u);
    EXPECT_EQ(count(CALL_PRINT), 1u);
}

struct OpenFileCase {
    uint32_t handle, operation, count, offset, message;  // message 0 = started
};

TEST_F(StepRunnerTest, OpenFileStartersCheckFileBusyCountOffsetInThisOrder)
{
    // Each of the first four rows mends what stopped the row before and leaves the later values
    // bad, so the message shows which check came first. Row one fails on handle, operation, count
    // and offset together and reports the missing file. A count or offset of 0x40 is refused while
    // 0, 0x80 and 0x100 pass. The last row shows that handle 0 is a real file and that a count of
    // 0 still starts.
    const OpenFileCase cases[] = {
        {0xFFFFFFFF, 1, 0x40, 0x40, MSG_NO_FILE}, {3, 1, 0x40, 0x40, MSG_BUSY},
        {3, 0, 0x40, 0x40, MSG_COUNT},            {3, 0, 0x80, 0x40, MSG_OFFSET},
        {3, 0, 0x80, 0x100, 0},                   {0, 0xFFFFFFFF, 0, 0, 0},
    };
    for (auto [starter, code, step] :
         {std::tuple{START_WRITE_OPEN, 5u, WRITE_STEP}, {START_READ_OPEN, 6u, READ_STEP}}) {
        for (const OpenFileCase& c : cases) {
            calls.clear();
            // The eight words run from the operation through result, done, channel and file handle
            // to offset, count and buffer. The last three start at 0, so the values checked after
            // a start must come from the arguments.
            poke_words(OPERATION, {c.operation, 9, 1, 0x10, c.handle, 0, 0, 0});
            poke(LIST_INDEX, 0xFFFFFFFF);
            snapshot_ram();
            ctx.gpr[psx::A0] = 0x80040000;
            ctx.gpr[psx::A1] = c.offset;
            ctx.gpr[psx::A2] = c.count;
            ctx.gpr[psx::A3] = 0xA3A3;
            ASSERT_EQ(call(starter), Outcome::RETURNED);
            if (c.message) {
                EXPECT_EQ(ctx.gpr[psx::V0], 0u);
                ASSERT_EQ(addresses(), std::vector<uint32_t>{CALL_PRINT});
                EXPECT_EQ(calls[0].a[0], c.message);
                // a1 and a3 reach the print call exactly as the starter received them.
                EXPECT_EQ(calls[0].a[1], c.offset);
                EXPECT_EQ(calls[0].a[3], 0xA3A3u);
                expect_only_changed({{STACK - 0x30, 0x30}});
            } else {
                EXPECT_EQ(ctx.gpr[psx::V0], 1u);
                EXPECT_TRUE(calls.empty());
                EXPECT_EQ(peek(OPERATION), code);
                EXPECT_EQ(peek(CHANNEL), 0x10u);
                EXPECT_EQ(peek(FILE_OFFSET), c.offset);
                EXPECT_EQ(peek(BYTE_COUNT), c.count);
                EXPECT_EQ(peek(BUFFER), 0x80040000u);
                EXPECT_EQ(peek(STEP_ROUTINES), step);
            }
        }
    }
}

TEST_F(StepRunnerTest, AnOperationFromItsStarterThroughInterruptsToTheHook)
{
    poke(OPERATION, 0);
    poke(HOOK, HOOK_ROUTINE);
    stub_result(HOOK_ROUTINE, 0);
    // the status step: waits one interrupt, then stores its result and finishes
    stub(STATUS_STEP, {[](CPUState&) { poke(RESULT, 0x42); }, {0, 1}, {}, false});
    ctx.gpr[psx::A0] = 0x10;
    ASSERT_EQ(call(START_STATUS), Outcome::RETURNED);
    // The first interrupt gets 0 from the step and keeps it, the second gets 1 and completes, and
    // the third finds the list empty. That gives two step calls and one hook call.
    for (int interrupt = 0; interrupt < 3; ++interrupt)
        ASSERT_EQ(call(SLOT7_HANDLER), Outcome::RETURNED);
    EXPECT_EQ(count(STATUS_STEP), 2u);
    ASSERT_EQ(count(HOOK_ROUTINE), 1u);
    EXPECT_EQ(calls_to(HOOK_ROUTINE)[0].a[0], 1u);
    EXPECT_EQ(calls_to(HOOK_ROUTINE)[0].a[1], 0x42u);
    EXPECT_EQ(peek(DONE), 1u);
    EXPECT_EQ(peek(OPERATION), 0u);
}

} // namespace
