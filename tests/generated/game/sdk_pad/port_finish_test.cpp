/*
 * Runs the port-finish and failed-exchange routines on records in emulated memory, then checks the
 * stored words and recorded calls. The fixture stubs the start, failure and post-parse routines,
 * so the finish tests see which record each one received. The last test removes the failure stub
 * and calls that routine directly. Call history and memory persist between table rows, so each row
 * clears the calls and writes its own inputs first.
 */
#include "pad_test.h"

namespace {

using namespace pad_test;

constexpr uint32_t FINISH_REGS = 0x80090300;
constexpr uint32_t RX_1 = 0x80090500, CALLER_1 = 0x80090540;

class PortFinishTest : public PadTest {
protected:
    void SetUp() override
    {
        PadTest::SetUp();
        poke(FINISH_REGS_PTR, FINISH_REGS);
        poke_half(FINISH_REGS + 0xA, 0x1003);
        // Starting at 0xFFFFFFFF makes a completed exchange visible as a wrap to 0.
        poke_words(PARSE_COUNTS, {0xFFFFFFFF, 0xFFFFFFFF});
        stub_result(EXCHANGE_START, 1);
        stub_result(FAILED_EXCHANGE, 0);
        stub_result(POST_PARSE, 0);
        poke(PORT_1 + REC_RX_BUFFER, RX_1);
        poke(PORT_1 + REC_RECEIVE, CALLER_1);
    }
    // A failed ASSERT leaves just this helper, so the caller's checks still run afterwards.
    void finish(uint32_t code)
    {
        calls.clear();
        ctx.gpr[psx::A0] = code;
        ASSERT_EQ(call(FINISH_PORT), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
    // Keeps call order and gives an empty vector for no calls, so one comparison checks both the
    // number of calls and their records.
    std::vector<uint32_t> a0_of(uint32_t address) const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls_to(address))
            out.push_back(c.a[0]);
        return out;
    }
};

// The failed list is compared with both the failure and the post-parse calls, since the two must
// receive the same records.
struct FinishCase {
    uint32_t code, current, last;
    uint32_t count_1;
    std::vector<uint32_t> failed, started;
    uint32_t current_after;
};

TEST_F(PortFinishTest, FinishMovesToTheNextPolledPort)
{
    // With current 0 and last 1, code 0 starts PORT_2; with last 0 nothing starts, yet current
    // still becomes 1. Code 0xFFFFFFF7 neither counts nor fails the port, while 0xFFFFFFFE and
    // 0xFFFF report a failure.
    const FinishCase cases[] = {
        {0, 0, 1, 0, {}, {PORT_2}, 1},
        {0, 0, 0, 0, {}, {}, 1},
        {0xFFFFFFF7, 0, 1, 0xFFFFFFFF, {}, {PORT_2}, 1},
        {0xFFFFFFFE, 0, 1, 0xFFFFFFFF, {PORT_1}, {PORT_2}, 1},
        {0xFFFF, 1, 1, 0xFFFFFFFF, {PORT_2}, {}, 2},
    };
    for (const FinishCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code << " " << c.current);
        poke(PARSE_COUNTS, 0xFFFFFFFF);
        poke(CURRENT_PORT, c.current);
        poke(LAST_PORT, c.last);
        poke(EXCHANGE_STEP_WORD, 4);
        finish(c.code);
        EXPECT_EQ(peek(PARSE_COUNTS), c.count_1);
        EXPECT_EQ(a0_of(FAILED_EXCHANGE), c.failed);
        EXPECT_EQ(a0_of(POST_PARSE), c.failed);
        EXPECT_EQ(a0_of(EXCHANGE_START), c.started);
        EXPECT_EQ(peek(CURRENT_PORT), c.current_after);
        EXPECT_EQ(peek(EXCHANGE_STEP_WORD), 0u);
        EXPECT_EQ(peek_half(FINISH_REGS + 0xA), 0u);
    }
}

TEST_F(PortFinishTest, ARefusedNextStartIsFinishedWithFFFFAtOnce)
{
    poke(CURRENT_PORT, 0);
    poke(LAST_PORT, 1);
    // A start result of 0 means refusal. Port 1 completes normally, port 2 is then failed without
    // waiting, and current goes from 0 to 2 in one call.
    stub_result(EXCHANGE_START, 0);
    finish(0);
    EXPECT_EQ(a0_of(EXCHANGE_START), (std::vector<uint32_t>{PORT_2}));
    EXPECT_EQ(a0_of(FAILED_EXCHANGE), (std::vector<uint32_t>{PORT_2}));
    EXPECT_EQ(peek(PARSE_COUNTS), 0u);
    EXPECT_EQ(peek(CURRENT_PORT), 2u);
}

struct FailureCase {
    uint32_t step, retries, status, rx0;
    uint32_t retries_after, status_after, step_after;
    bool reset, marked;
};

TEST_F(PortFinishTest, AFailedExchangeRetriesGivesUpOrMarksTheBuffer)
{
    // At step 1, retries 0 becomes 1 and the step stays; retries 2 instead ends with status 2 and
    // step 0xFF. Steps 0xFE and 0xFF leave retries alone and call the reset when the status is
    // nonzero. A first received byte of 0xF3 prevents marking.
    const FailureCase cases[] = {
        {0, 0, 0, 0x41, 0, 0, 0, false, true},
        {0, 0, 0, 0xF3, 0, 0, 0, false, false},
        {1, 0, 1, 0x41, 1, 1, 1, false, false},
        {1, 2, 1, 0x41, 2, 2, 0xFF, false, false},
        {5, 3, 4, 0x41, 4, 4, 5, false, false},
        {0xFF, 4, 6, 0x41, 4, 6, 0xFF, true, true},
        {0xFF, 4, 0, 0x41, 4, 0, 0xFF, false, true},
        {0xFE, 9, 6, 0xF3, 9, 6, 0xFE, true, false},
    };
    unstub(FAILED_EXCHANGE);
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.step << " " << c.retries << " " << c.status);
        calls.clear();
        poke_byte(PORT_1 + REC_CONFIG_STEP, c.step);
        poke_byte(PORT_1 + REC_RETRIES, c.retries);
        poke_byte(PORT_1 + REC_CONFIG_STATUS, c.status);
        poke(PORT_1 + REC_FAILURES, 7);
        poke_byte(PORT_1 + REC_KIND, 4);
        poke_byte(RX_1, c.rx0);
        poke_words(CALLER_1, {0x11223344});
        ctx.gpr[psx::A0] = PORT_1;
        ASSERT_EQ(call(FAILED_EXCHANGE), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        EXPECT_EQ(peek(PORT_1 + REC_FAILURES), 8u);
        EXPECT_EQ(peek_byte(PORT_1 + REC_RETRIES), c.retries_after);
        EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_STATUS), c.status_after);
        EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_STEP), c.step_after);
        EXPECT_EQ(a0_of(RESET_STUB), c.reset ? std::vector<uint32_t>{PORT_1} : std::vector<uint32_t>{});
        // Marking writes 0xFF and 0 to the first two bytes and keeps the other two, so 0x11223344
        // becomes 0x112200FF.
        EXPECT_EQ(peek(CALLER_1), c.marked ? 0x112200FFu : 0x11223344u);
        EXPECT_EQ(peek_byte(PORT_1 + REC_KIND), c.marked ? 0u : 4u);
    }
}

} // namespace
