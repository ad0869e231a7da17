/*
 * Runs the routines that carry one controller frame, from the address byte to the first data byte,
 * one at a time against stubbed byte exchanges. SetUp plants stub addresses in the library's slots
 * and hook words, run() calls one step for port 1, and the tests then read the call log, the
 * step's result and the library words. The steps share the builder flag: step zero stores it, and
 * the command and identification steps read it to decide whether the sub-record builders run.
 * Because each step is called alone, a test plants whatever an earlier step would have left
 * behind.
 */
#include "pad_test.h"

namespace {

using namespace pad_test;

constexpr uint32_t BUILDER_STUB = 0x80090450;
constexpr uint32_t BYTE_STUB = 0x80090460;
constexpr uint32_t HOOK_FIRST = 0x80090470, HOOK_SECOND = 0x80090480;
constexpr uint32_t RECEIVE = 0x80090500;
constexpr uint32_t SUB_RECORDS = 0x80090800;

class FrameStepsTest : public PadTest {
protected:
    void SetUp() override
    {
        PadTest::SetUp();
        poke(SLOT_BUILDER, BUILDER_STUB);
        poke(SLOT_BYTE_TO_SEND, BYTE_STUB);
        poke(STEP1_HOOK_FIRST, HOOK_FIRST);
        poke(STEP1_HOOK_SECOND, HOOK_SECOND);
        stub_result(BUILDER_STUB, 0);
        stub_result(HOOK_FIRST, 0);
        stub_result(HOOK_SECOND, 0);
        // Default answers for steps whose test sets none; 0x41 passes the identification check, so
        // that step runs through with it.
        stub_result(SEND_BYTE, 0x12);
        stub_result(EXCHANGE_BYTE, 0x41);
        // The steps reach the receive buffer and the sub-records through pointers in the port
        // record, so both are planted there.
        poke(PORT_1 + REC_RX_BUFFER, RECEIVE);
        poke(PORT_1 + REC_SUB_RECORDS, SUB_RECORDS);
    }
    uint32_t run(uint32_t entry)
    {
        // Emptying the log first lets a loop expect exactly one call per run and look at index 0.
        calls.clear();
        ctx.gpr[psx::A0] = PORT_1;
        EXPECT_EQ(call(entry), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        return ctx.gpr[psx::V0];
    }
    std::vector<uint32_t> a0_of(uint32_t address) const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls_to(address))
            out.push_back(c.a[0]);
        return out;
    }
};

TEST_F(FrameStepsTest, StepZeroStoresTheBuilderResultAndSendsTheAddressByte)
{
    for (uint32_t built : {0u, 1u}) {
        stub_result(BUILDER_STUB, built);
        EXPECT_EQ(run(STEP_ADDRESS), 0x12u);
        EXPECT_EQ(peek(BUILDER_FLAG), built);
        EXPECT_EQ(a0_of(BUILDER_STUB), (std::vector<uint32_t>{PORT_1}));
        ASSERT_EQ(count(SEND_BYTE), 1u);
        EXPECT_EQ(calls_to(SEND_BYTE)[0].a[0], PORT_1);
        // The second argument is ~1; over the device, the frame's first byte is 0x01.
        EXPECT_EQ(calls_to(SEND_BYTE)[0].a[1], 0xFFFFFFFEu);
    }
}

TEST_F(FrameStepsTest, StepOneSendsThePendingCommandOr42)
{
    // A pending byte of 0 means no command is waiting, and the plain poll 0x42 goes out instead.
    // The negative answer must come back from the step unchanged.
    for (const auto& [pending, sent] : {std::pair<uint32_t, uint32_t>{0, 0x42}, {0x45, 0x45}, {0x4D, 0x4D}}) {
        poke_byte(PORT_1 + REC_PENDING, pending);
        stub_result(EXCHANGE_BYTE, 0xFFFFFFFE);
        EXPECT_EQ(run(STEP_COMMAND), 0xFFFFFFFEu);
        ASSERT_EQ(count(EXCHANGE_BYTE), 1u);
        EXPECT_EQ(calls_to(EXCHANGE_BYTE)[0].a[1], sent);
        EXPECT_EQ(calls_to(EXCHANGE_BYTE)[0].a[0], PORT_1);
    }
}

TEST_F(FrameStepsTest, StepOneRunsTheHooksOnlyForTheFirstPolledPort)
{
    struct Case {
        uint32_t current, first, hook_switch;
        bool hooks;
    };
    // The hooks follow the first polled port, not port index 0: current 1 with first 1 runs them,
    // while current 1 with first 0 does not. A switch of 0 turns them off even on the first port.
    for (const Case& c : {Case{0, 0, 1, true}, Case{1, 0, 1, false}, Case{1, 1, 1, true}, Case{0, 0, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.current << c.first << c.hook_switch);
        poke(CURRENT_PORT, c.current);
        poke(FIRST_PORT, c.first);
        poke(STEP1_HOOK_SWITCH, c.hook_switch);
        run(STEP_COMMAND);
        if (c.hooks) {
            EXPECT_EQ(call_order(), (std::vector<uint32_t>{HOOK_FIRST, HOOK_SECOND, EXCHANGE_BYTE}));
            EXPECT_EQ(calls_to(HOOK_FIRST)[0].a[0], PORT_1);
        } else {
            EXPECT_EQ(call_order(), (std::vector<uint32_t>{EXCHANGE_BYTE}));
        }
    }
}

TEST_F(FrameStepsTest, TheBuilderFlagRunsTheSubRecordBuilders)
{
    // The flag makes two steps share four sub-records of 0xF0 bytes: the command step builds
    // numbers 0 and 1, the identification step numbers 2 and 3 (2 * 0xF0 = 0x1E0, 3 * 0xF0 =
    // 0x2D0).
    poke(BUILDER_FLAG, 1);
    poke(CURRENT_PORT, 1);
    run(STEP_COMMAND);
    EXPECT_EQ(a0_of(BUILDER_STUB), (std::vector<uint32_t>{SUB_RECORDS, SUB_RECORDS + 0xF0}));
    run(STEP_IDENTIFY);
    EXPECT_EQ(a0_of(BUILDER_STUB), (std::vector<uint32_t>{SUB_RECORDS + 0x1E0, SUB_RECORDS + 0x2D0}));
}

struct IdentifyCase {
    uint32_t answer, result, count;
};

TEST_F(FrameStepsTest, StepTwoChecksTheIdentificationAndSetsTheDataCount)
{
    // The count is twice the answer's low nibble, with nibble 0 taken as 16: 0x73 gives 3 * 2 = 6
    // and 0x80 gives 16 * 2 = 32. A zero high nibble is refused with 0xFFFFFFF7, and negative
    // answers are returned as they are. The preset 77 shows that neither kind of failure touches
    // the count.
    const IdentifyCase cases[] = {
        {0x41, 0, 2},  {0x73, 0, 6},           {0x80, 0, 32},          {0xF3, 0, 6},
        {0x0F, 0xFFFFFFF7, 77}, {0x00, 0xFFFFFFF7, 77}, {0xFFFFFFFE, 0xFFFFFFFE, 77}, {0xFFFFFFEC, 0xFFFFFFEC, 77},
    };
    for (const IdentifyCase& c : cases) {
        SCOPED_TRACE(c.answer);
        poke(DATA_COUNT, 77);
        stub_result(EXCHANGE_BYTE, c.answer);
        EXPECT_EQ(run(STEP_IDENTIFY), c.result);
        EXPECT_EQ(peek(DATA_COUNT), c.count);
    }
}

TEST_F(FrameStepsTest, StepTwoSendsZeroWithACommandElseTheMultitapWord)
{
    poke(MULTITAP_REQUEST, 0x1234);
    for (const auto& [pending, sent] : {std::pair<uint32_t, uint32_t>{0, 0x1234}, {0x45, 0}}) {
        poke_byte(PORT_1 + REC_PENDING, pending);
        run(STEP_IDENTIFY);
        EXPECT_EQ(calls_to(EXCHANGE_BYTE)[0].a[1], sent);
    }
}

struct FirstDataCase {
    // receive0 is the identification byte already in the receive buffer, and fan is the second
    // argument expected at the byte-to-send routine.
    uint32_t receive0, pending, answer;
    uint32_t fan, result;
};

TEST_F(FrameStepsTest, StepThreeSendsTheFirstDataByteAndChecksTheAnswer)
{
    // Answers 0x5A and 0x00 are accepted, other bytes such as 0xFF and 0x5B become 0xFFFFFFF7, and
    // a negative result passes through. fan is 1 just for identification 0x80 with no command
    // pending; 0x45 pending brings it back to 0.
    const FirstDataCase cases[] = {
        {0x41, 0, 0x5A, 0, 0x5A}, {0x73, 0, 0x00, 0, 0},           {0x41, 0, 0xFF, 0, 0xFFFFFFF7},
        {0x80, 0, 0x5A, 1, 0x5A}, {0x80, 0x45, 0x5A, 0, 0x5A},      {0x41, 0, 0xFFFFFFFE, 0, 0xFFFFFFFE},
        {0x41, 0, 0x5B, 0, 0xFFFFFFF7},
    };
    for (const FirstDataCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.receive0 << " " << c.answer);
        poke_byte(RECEIVE, c.receive0);
        poke_byte(PORT_1 + REC_PENDING, c.pending);
        // A result wider than a byte shows the cut to eight bits: 0x1FF must be exchanged as 0xFF.
        stub_result(BYTE_STUB, 0x1FF);
        stub_result(EXCHANGE_BYTE, c.answer);
        EXPECT_EQ(run(STEP_FIRST_DATA), c.result);
        ASSERT_EQ(count(BYTE_STUB), 1u);
        EXPECT_EQ(calls_to(BYTE_STUB)[0].a[0], PORT_1);
        EXPECT_EQ(calls_to(BYTE_STUB)[0].a[1], c.fan);
        EXPECT_EQ(calls_to(EXCHANGE_BYTE)[0].a[1], 0xFFu);
    }
}

} // namespace
