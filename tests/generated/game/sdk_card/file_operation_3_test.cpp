/*
 * Checks file operation 3 in three parts: the starter that records a request, the step routine
 * that carries it out, and the close. The step keeps its state in the first word of its work
 * record and goes from 0 to 10 to 20, pushing a nested step before it returns 0 and returning 1
 * when it is finished. Nested steps hand their outcome back in RESULT, and LIST_INDEX names the
 * top of the list, so the tests set both by hand where a nested step would have run. The last test
 * takes operation 4 through the same path with its own transfer step.
 */
#include "sdk_card_test.h"

#include <string>

namespace {

using namespace card_test;

constexpr uint32_t RECORD = WORK_RECORDS;

// Puts operation 3 in progress with no file held, the fifth word of the operation's record being
// the handle. The BIOS open answers with handle 2 unless a test replaces the fake.
class FileOperation3Test : public CardTest {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        fake_bios(0xB0, 0x32, {{}, {2}, {}, false});
        fake_bios(0xB0, 0x36, {{}, {1}, {}, false});
        poke_words(OPERATION, {3, 0, 0, 0, 0xFFFFFFFF});
    }
    // Writes the state before the call, so a test can enter the routine at any point without
    // running the earlier states. The return value is v0: 0 to be called again, 1 when finished.
    uint32_t step(uint32_t state)
    {
        poke(RECORD, state);
        ctx.gpr[psx::A0] = RECORD;
        EXPECT_EQ(call(FILE_OP3_STEP), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        return ctx.gpr[psx::V0];
    }
    // Collects the calls to one B0 function in the order made, so their arguments can be checked
    // as well as their number.
    std::vector<Call> b0(uint32_t number) const
    {
        std::vector<Call> out;
        for (const Call& c : calls)
            if ((c.address & 0x1FFFFFFF) == 0xB0 && c.t1 == number)
                out.push_back(c);
        return out;
    }
};

TEST_F(FileOperation3Test, CloseFileClosesOnlyAnOpenFile)
{
    poke(FILE_HANDLE, 2);
    ASSERT_EQ(call(CLOSE_FILE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0xFFFFFFFFu);
    ASSERT_EQ(b0(0x36).size(), 1u);
    EXPECT_EQ(b0(0x36)[0].a[0], 2u);
    EXPECT_EQ(peek(FILE_HANDLE), 0xFFFFFFFFu);
    calls.clear();
    // The handle is free again by now, so this second close must make no BIOS call and write
    // nothing beyond its own 0x18 bytes of stack.
    snapshot_ram();
    ASSERT_EQ(call(CLOSE_FILE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0x800A0000u);
    EXPECT_TRUE(calls.empty());
    expect_only_changed({{STACK - 0x18, 0x18}});
}

TEST_F(FileOperation3Test, StateZeroPushesTheStatusStep)
{
    // With the record as entry 0, the push raises the index to 1 and stores the routine in the
    // second word of STEP_ROUTINES.
    poke(LIST_INDEX, 0);
    // A nonzero mark shows that state 0 really clears it.
    poke(FILE_OP3_MARK, 9);
    EXPECT_EQ(step(0), 0u);
    EXPECT_EQ(peek(RECORD), 10u);
    EXPECT_EQ(peek(FILE_OP3_MARK), 0u);
    EXPECT_EQ(peek(LIST_INDEX), 1u);
    EXPECT_EQ(peek(STEP_ROUTINES + 4), STATUS_STEP);
}

TEST_F(FileOperation3Test, AFailedStatusCheckEndsWithoutAnOpen)
{
    // Any nonzero result from the status check would do for a failure; here 3 must come through
    // unchanged, with v0 1 to end the operation.
    poke(RESULT, 3);
    EXPECT_EQ(step(10), 1u);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(peek(RESULT), 3u);
}

TEST_F(FileOperation3Test, AFailedOpenGivesFive)
{
    fake_bios(0xB0, 0x32, {{}, {0xFFFFFFFF}, {}, false});
    poke(LIST_INDEX, 0);
    EXPECT_EQ(step(10), 1u);
    EXPECT_EQ(peek(RESULT), 5u);
    EXPECT_EQ(peek(FILE_HANDLE), 0xFFFFFFFFu);
    // An index still at 0 means no transfer step was pushed for a file that did not open.
    EXPECT_EQ(peek(LIST_INDEX), 0u);
    ASSERT_EQ(b0(0x32).size(), 1u);
    EXPECT_EQ(b0(0x32)[0].a[0], PATH);
    EXPECT_EQ(b0(0x32)[0].a[1], 0x8001u);
}

TEST_F(FileOperation3Test, AnOpenFilePushesTheTransferStepThenCloses)
{
    poke(LIST_INDEX, 0);
    // RESULT is 0 from the setup, which state 10 reads as a good status check, so it goes on to
    // open the file.
    EXPECT_EQ(step(10), 0u);
    EXPECT_EQ(peek(FILE_HANDLE), 2u);
    EXPECT_EQ(peek(RECORD), 20u);
    EXPECT_EQ(peek(LIST_INDEX), 1u);
    EXPECT_EQ(peek(STEP_ROUTINES + 4), WRITE_STEP);
    // state 11 goes straight to the push
    calls.clear();
    // The push above left the index at 1; back at 0, the next push lands in the same place. The
    // handle stays 2, and state 11 uses it without a second open.
    poke(LIST_INDEX, 0);
    EXPECT_EQ(step(11), 0u);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(peek(RECORD), 20u);
    EXPECT_EQ(peek(LIST_INDEX), 1u);
    // state 20: close, the transfer's result kept
    poke(RESULT, 2);
    // The file is closed although the transfer failed with 2, and the close must not replace that
    // result.
    EXPECT_EQ(step(20), 1u);
    ASSERT_EQ(b0(0x36).size(), 1u);
    EXPECT_EQ(b0(0x36)[0].a[0], 2u);
    EXPECT_EQ(peek(FILE_HANDLE), 0xFFFFFFFFu);
    EXPECT_EQ(peek(RESULT), 2u);
}

TEST_F(FileOperation3Test, OtherStatesDoNothing)
{
    // These lie just past the handled states 0, 11 and 20, with 0xFFFFFFFF as the far end.
    for (uint32_t state : {1u, 12u, 21u, 0xFFFFFFFFu}) {
        // Stored before the snapshot, so the same write inside step() does not show up as a
        // change.
        poke(RECORD, state);
        snapshot_ram();
        EXPECT_EQ(step(state), 0u);
        EXPECT_TRUE(calls.empty());
        expect_only_changed({{STACK - 0x20, 0x20}});
    }
}

// Starts from an idle library: operation 0 and a free handle. The 9, 1 and 0x33 between them are
// leftovers that a successful start has to overwrite.
class StartFileOp3Test : public CardTest {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        poke_string(NAME_TEMPLATE, "bu##:");
        poke_string(NAME, "SAVE01");
        // A0 0x15 as the BIOS has it: appends a1's text with its zero to a0's
        stub(CALL_TEXT_APPEND, {[](CPUState& c) {
                                    const uint32_t dest = c.gpr[psx::A0];
                                    const std::string tail = peek_string(c.gpr[psx::A1]);
                                    poke_string(dest + uint32_t(peek_string(dest).size()), tail);
                                },
                                {},
                                {},
                                false});
        poke_words(OPERATION, {0, 9, 1, 0x33, 0xFFFFFFFF});
    }
    static constexpr uint32_t NAME = 0x80062000;
    Outcome start(uint32_t channel, uint32_t offset, uint32_t count)
    {
        ctx.gpr[psx::A0] = channel;
        ctx.gpr[psx::A1] = NAME;
        ctx.gpr[psx::A2] = 0x80040000;
        ctx.gpr[psx::A3] = offset;
        // The fifth argument goes on the stack, above the 16 bytes the MIPS calling convention
        // reserves for a0 to a3.
        poke(STACK + 0x10, count);
        return call(START_FILE_OP3);
    }
};

TEST_F(StartFileOp3Test, RefusalsPrintInOrderAndWriteNothing)
{
    // The rows fix the order of the checks: busy, file held, count, offset. Row one also holds a
    // file and has a bad count and offset, yet prints the busy text; row three fails on both count
    // and offset and prints the count's. Operation 0xFFFFFFFF does not count as busy. Count and
    // offset must be multiples of 0x80, so 0x40 fails.
    const struct {
        uint32_t operation, handle, offset, count, message;
    } cases[] = {
        {5, 2, 0x40, 0x40, MSG_BUSY_2},         {0, 0, 0x40, 0x40, MSG_FILE_OPEN},
        {0xFFFFFFFF, 0xFFFFFFFF, 0x40, 0x40, MSG_COUNT}, {0, 0xFFFFFFFF, 0x40, 0x80, MSG_OFFSET},
    };
    for (const auto& c : cases) {
        calls.clear();
        poke(OPERATION, c.operation);
        poke(FILE_HANDLE, c.handle);
        // start() writes this word again; having it in place before the snapshot keeps it out of
        // the changes.
        poke(STACK + 0x10, c.count);
        snapshot_ram();
        ASSERT_EQ(start(0, c.offset, c.count), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], 0u);
        ASSERT_EQ(addresses(), std::vector<uint32_t>{CALL_PRINT});
        EXPECT_EQ(calls[0].a[0], c.message);
        expect_only_changed({{STACK - 0x60, 0x60}});
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
}

TEST_F(StartFileOp3Test, RecordsTheRequestComposesThePathAndPushesTheStep)
{
    ASSERT_EQ(start(0, 0x80, 0x100), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    EXPECT_EQ(peek(OPERATION), 3u);
    EXPECT_EQ(peek(RESULT), 0u);
    EXPECT_EQ(peek(DONE), 0u);
    EXPECT_EQ(peek(CHANNEL), 0u);
    EXPECT_EQ(peek(FILE_OFFSET), 0x80u);
    EXPECT_EQ(peek(BYTE_COUNT), 0x100u);
    EXPECT_EQ(peek(BUFFER), 0x80040000u);
    EXPECT_EQ(peek_string(PATH), "bu00:SAVE01");
    // The fixture's empty list has index 0xFFFFFFFF, so the first push wraps it to 0 and fills
    // entry 0.
    EXPECT_EQ(peek(LIST_INDEX), 0u);
    EXPECT_EQ(peek(STEP_ROUTINES), FILE_OP3_STEP);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

TEST_F(StartFileOp3Test, ALongNameRunsOverTheHookWord)
{
    poke_string(NAME, std::string(27, 'N'));
    poke(HOOK, 0x80050201);
    ASSERT_EQ(start(0x11, 0, 0x80), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    EXPECT_EQ(peek_string(PATH).size(), 32u);
    EXPECT_EQ(peek(HOOK), 0x80050200u);  // the name's terminating zero
}

TEST_F(StartFileOp3Test, Operation4IsTheTwinWithThe35Step)
{
    poke(STACK + 0x10, 0x81);
    snapshot_ram();
    ctx.gpr[psx::A0] = 1;
    ctx.gpr[psx::A1] = NAME;
    ctx.gpr[psx::A3] = 0x40;
    ASSERT_EQ(call(START_FILE_OP4), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    EXPECT_EQ(calls.back().a[0], MSG_COUNT);  // both bad: the count's text
    expect_only_changed({{STACK - 0x60, 0x60}});

    calls.clear();
    ASSERT_EQ(start(1, 0, 0x80), Outcome::RETURNED);  // a started op 3 is refused by op 4 next
    // Clears the operation just started, which would otherwise have operation 4 refused as busy.
    poke_words(OPERATION, {0, 9, 1, 0x33, 0xFFFFFFFF});
    // Empties the list as well, so that the step lands in entry 0 and not on top of operation 3's.
    poke(LIST_INDEX, 0xFFFFFFFF);
    ctx.gpr[psx::A0] = 1;
    ctx.gpr[psx::A1] = NAME;
    ctx.gpr[psx::A3] = 0;
    poke(STACK + 0x10, 0x80);
    ASSERT_EQ(call(START_FILE_OP4), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    EXPECT_EQ(peek(OPERATION), 4u);
    EXPECT_EQ(peek(CHANNEL), 1u);
    EXPECT_EQ(peek_string(PATH), "bu01:SAVE01");
    EXPECT_EQ(peek(STEP_ROUTINES), FILE_OP4_STEP);

    // its step: status check pushed, then open and the 0x35 step, then close
    fake_bios(0xB0, 0x32, {{}, {2}, {}, false});
    fake_bios(0xB0, 0x36, {{}, {1}, {}, false});
    const uint32_t record = WORK_RECORDS;
    poke(record, 0);
    poke(FILE_OP4_MARK, 9);
    ctx.gpr[psx::A0] = record;
    ASSERT_EQ(call(FILE_OP4_STEP), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    EXPECT_EQ(peek(record), 10u);
    EXPECT_EQ(peek(FILE_OP4_MARK), 0u);
    EXPECT_EQ(peek(STEP_ROUTINES + 4), STATUS_STEP);
    // Stands for the status check finishing and leaving the list. RESULT is still 0 from the
    // starter, so state 10 takes the check as passed.
    poke(LIST_INDEX, 0);
    ctx.gpr[psx::A0] = record;
    ASSERT_EQ(call(FILE_OP4_STEP), Outcome::RETURNED);
    EXPECT_EQ(peek(record), 20u);
    EXPECT_EQ(peek(FILE_HANDLE), 2u);
    EXPECT_EQ(peek(STEP_ROUTINES + 4), READ_STEP);
    // State 20 pushes nothing, so the index can stay at 1 for this call.
    ctx.gpr[psx::A0] = record;
    ASSERT_EQ(call(FILE_OP4_STEP), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    EXPECT_EQ(peek(FILE_HANDLE), 0xFFFFFFFFu);
    for (uint32_t state : {5u, 30u}) {
        poke(record, state);
        ctx.gpr[psx::A0] = record;
        ASSERT_EQ(call(FILE_OP4_STEP), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    }
}

} // namespace
