/*
 * Tests the two transfer steps, twins that differ in the BIOS transfer function they call, in
 * their retry counter and in how they leave state 0. State 10 seeks to the file offset, clears old
 * events and starts the transfer, and state 30 waits for an event flag. A failure goes back to 10
 * until the fourth, which ends the step with a result code. The helper calls a step directly with
 * a chosen state, so no runner or starter takes part.
 */
#include "sdk_card_test.h"

namespace {

using namespace card_test;

constexpr uint32_t RECORD = WORK_RECORDS;
// Each step counts its failures in a word of its own, so the tests must plant and check the one
// that belongs to the routine under test.
constexpr uint32_t RETRIES_34 = 0x8007A948, RETRIES_35 = 0x8007A94C;

class TransferStepTest : public CardTest {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        // Handle, offset, byte count and buffer, in the order they lie in memory. The faked seek
        // answers with the same 0x100 as the offset, which is what makes the first seek succeed.
        poke_words(FILE_HANDLE, {3, 0x100, 0x80, 0x80040000});
        fake_bios(0xB0, 0x33, {{}, {0x100}, {}, false});
        fake_bios(0xB0, 0x34, {{}, {0}, {}, false});
        fake_bios(0xB0, 0x35, {{}, {0}, {}, false});
    }
    uint32_t step(uint32_t routine, uint32_t state)
    {
        poke(RECORD, state);
        ctx.gpr[psx::A0] = RECORD;
        EXPECT_EQ(call(routine), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        return ctx.gpr[psx::V0];
    }
    static bool is_b0(const Call& c) { return (c.address & 0x1FFFFFFF) == 0xB0; }
    // BIOS function numbers in call order, event tests left out
    std::vector<uint32_t> bios() const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls)
            if (is_b0(c))
                out.push_back(c.t1);
        return out;
    }
};

TEST_F(TransferStepTest, The34StepSeeksAndTransfersInItsFirstCall)
{
    // State 0 clears the stale 7 and runs straight on into state 10's work, so a single call ends
    // in state 30. The other step needs a second call for that.
    poke(RETRIES_34, 7);
    EXPECT_EQ(step(WRITE_STEP, 0), 0u);
    EXPECT_EQ(peek(RECORD), 30u);
    EXPECT_EQ(peek(RETRIES_34), 0u);
    EXPECT_EQ(bios(), (std::vector<uint32_t>{0x33, 0x34}));
    EXPECT_EQ(count(CALL_TEST_EVENT), 8u);
    for (const Call& c : calls) {
        if (is_b0(c) && c.t1 == 0x33) {
            EXPECT_EQ(c.a[0], 3u);
            EXPECT_EQ(c.a[1], 0x100u);
            EXPECT_EQ(c.a[2], 0u);
        }
        if (is_b0(c) && c.t1 == 0x34) {
            EXPECT_EQ(c.a[0], 3u);
            EXPECT_EQ(c.a[1], 0x80040000u);
            EXPECT_EQ(c.a[2], 0x80u);
        }
    }
}

TEST_F(TransferStepTest, The35StepReturnsAfterStateZero)
{
    poke(RETRIES_35, 7);
    EXPECT_EQ(step(READ_STEP, 0), 0u);
    EXPECT_EQ(peek(RECORD), 10u);
    EXPECT_EQ(peek(RETRIES_35), 0u);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(step(READ_STEP, 10), 0u);
    EXPECT_EQ(peek(RECORD), 30u);
    EXPECT_EQ(bios(), (std::vector<uint32_t>{0x33, 0x35}));
}

TEST_F(TransferStepTest, SeekAndTransferRepeatUntilTheyAnswerAsWanted)
{
    // A seek is repeated until its answer equals the offset 0x100, so 0 and 0x80 are both
    // rejected. A transfer is repeated until it answers 0. Three answers each give three calls
    // each, all within one step call.
    fake_bios(0xB0, 0x33, {{}, {0, 0x80, 0x100}, {}, false});
    fake_bios(0xB0, 0x34, {{}, {0xFFFFFFFF, 1, 0}, {}, false});
    EXPECT_EQ(step(WRITE_STEP, 10), 0u);
    EXPECT_EQ(bios(), (std::vector<uint32_t>{0x33, 0x33, 0x33, 0x34, 0x34, 0x34}));
    // the events are re-armed after the seek, before the first transfer
    size_t first_test = 0, last_seek = 0, first_transfer = 0;
    // Index 0 can stand for "not found yet" because call 0 is a seek, never an event test or a
    // transfer.
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].address == CALL_TEST_EVENT && !first_test)
            first_test = i;
        if (is_b0(calls[i]) && calls[i].t1 == 0x33)
            last_seek = i;
        if (is_b0(calls[i]) && calls[i].t1 == 0x34 && !first_transfer)
            first_transfer = i;
    }
    EXPECT_LT(last_seek, first_test);
    EXPECT_LT(first_test, first_transfer);
}

TEST_F(TransferStepTest, AnswersAndTheFourTransferLimit)
{
    for (auto [routine, retries] : {std::pair{WRITE_STEP, RETRIES_34}, {READ_STEP, RETRIES_35}}) {
        // event code 0: result 0
        set_flags({1, 0, 0, 0});
        poke(RESULT, 0xAAAA);
        EXPECT_EQ(step(routine, 30), 1u);
        EXPECT_EQ(peek(RESULT), 0u);
        EXPECT_EQ(peek(RECORD), 30u);
        // event code 1 on four successive transfers
        poke(retries, 0);
        // Failures one to three return 0, go back to state 10 and leave the result at 0xAAAA. The
        // fourth returns 1 with result 2, the mapped form of event code 1.
        for (int transfer = 1; transfer <= 4; ++transfer) {
            set_flags({0, 1, 0, 0});
            poke(RESULT, 0xAAAA);
            const uint32_t v0 = step(routine, 30);
            EXPECT_EQ(peek(retries), uint32_t(transfer));
            if (transfer < 4) {
                EXPECT_EQ(v0, 0u);
                EXPECT_EQ(peek(RECORD), 10u);
                EXPECT_EQ(peek(RESULT), 0xAAAAu);
            } else {
                EXPECT_EQ(v0, 1u);
                EXPECT_EQ(peek(RESULT), 2u);
            }
        }
        // code 4 counts as a failure too
        poke(retries, 3);
        set_flags({0, 0, 0, 1});
        EXPECT_EQ(step(routine, 30), 1u);
        EXPECT_EQ(peek(RESULT), 3u);
        // no flag yet
        calls.clear();
        set_flags({0, 0, 0, 0});
        EXPECT_EQ(step(routine, 30), 0u);
        EXPECT_TRUE(calls.empty());
    }
}

TEST_F(TransferStepTest, OtherStatesDoNothing)
{
    for (uint32_t routine : {WRITE_STEP, READ_STEP}) {
        // 11 is the status step's waiting state and means nothing here: each routine knows its own
        // state numbers.
        for (uint32_t state : {20u, 0xFFFFFFFFu, 11u}) {
            calls.clear();
            poke(RECORD, state);
            snapshot_ram();
            EXPECT_EQ(step(routine, state), 0u);
            EXPECT_TRUE(calls.empty());
            expect_only_changed({{STACK - 0x20, 0x20}});
        }
    }
}

} // namespace
