/*
 * Tests the routines that carry a pad exchange over SIO0: the start, the single step, two waits
 * and the time-out. Start works off the parses its port still owes, deals with a stuck interrupt
 * flag, programs the serial port and selects the pad. Step then runs the table routine picked by
 * the step word and passes failures to the finish routine. Register reads are fed from lists of
 * values, and accesses are logged in io, so a test can check both the polling and the order of
 * writes.
 */
#include "pad_test.h"

namespace {

using namespace pad_test;

constexpr uint32_t SIO_REGS = 0x1F801040;
constexpr uint32_t SIO_DATA_REG = SIO_REGS, SIO_STAT_REG = SIO_REGS + 4, SIO_CTRL_REG = SIO_REGS + 0xA;
constexpr uint32_t PARSE_STUB = 0x80090430;
constexpr uint32_t POST_PARSE_STUB = 0x80090440;
constexpr uint32_t SUB_RECORDS = 0x80090800;
constexpr uint32_t RECEIVE_1 = 0x80090500;
constexpr uint32_t STEP_STUBS = 0x80090900;  // step routine k at + 0x10 k

class ExchangeDriverTest : public PadTest {
protected:
    void SetUp() override
    {
        PadTest::SetUp();
        poke(SIO_PTR, SIO_REGS);
        poke(SLOT_PARSE_REPLY, PARSE_STUB);
        poke(SLOT_POST_PARSE, POST_PARSE_STUB);
        stub_result(PARSE_STUB, 0);
        stub_result(POST_PARSE_STUB, 0);
        stub_result(TIMEOUT_START, 0);
        poke(PORT_1 + REC_SUB_RECORDS, SUB_RECORDS);
        poke(PORT_1 + REC_RX_BUFFER, RECEIVE_1);
        poke(PORT_2 + REC_RX_BUFFER, RECEIVE_1 + 0x40);
        for (uint32_t k = 0; k < 5; ++k)
            poke(STEP_TABLE + 4 * k, STEP_STUBS + 0x10 * k);
        seam_values(SIO_STAT_REG, {0});
        // No parse is owed at the outset, so start calls no parser unless a test sets a count.
        poke_words(PARSE_COUNTS, {0xFFFFFFFF, 0xFFFFFFFF});
    }

    // 16-bit writes to one SIO0 register, in order.
    std::vector<uint32_t> writes_to(uint32_t address) const
    {
        std::vector<uint32_t> out;
        for (const IoAccess& a : io)
            if (a.write && a.address == address)
                out.push_back(a.value);
        return out;
    }
    uint32_t start(uint32_t record)
    {
        ctx.gpr[psx::A0] = record;
        EXPECT_EQ(call(EXCHANGE_START), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        return ctx.gpr[psx::V0];
    }
};

// ---- start ----

TEST_F(ExchangeDriverTest, StartProgramsSio0AndSelectsThePort)
{
    struct Case {
        uint32_t n, record, kind, settle, select;
    };
    // Kind 8 is started with SETTLE_MULTITAP, while kinds 4 and 7 use SETTLE. The select value
    // follows the port.
    for (const Case& c : {Case{0, PORT_1, 4, SETTLE, SIO_CTRL_PORT_1}, Case{1, PORT_2, 7, SETTLE, SIO_CTRL_PORT_2},
                          Case{0, PORT_1, 8, SETTLE_MULTITAP, SIO_CTRL_PORT_1}}) {
        SCOPED_TRACE(testing::Message() << c.n << " kind " << c.kind);
        io.clear();
        calls.clear();
        // The port number and the record passed in A0 must stand for the same port.
        poke(CURRENT_PORT, c.n);
        poke_byte(c.record + REC_KIND, c.kind);
        poke_byte((c.n ? RECEIVE_1 + 0x40 : RECEIVE_1), 0x41);
        EXPECT_EQ(start(c.record), 1u);
        // The order counts: a reset drops the port's settings, so the select value has to be the
        // last write.
        EXPECT_EQ(writes_to(SIO_CTRL_REG), (std::vector<uint32_t>{SIO_CTRL_RESET, 0, c.select}));
        EXPECT_EQ(writes_to(SIO_REGS + 8), (std::vector<uint32_t>{SIO_MODE_PAD}));
        EXPECT_EQ(writes_to(SIO_REGS + 0xE), (std::vector<uint32_t>{SIO_BAUD_IDLE}));
        ASSERT_EQ(count(TIMEOUT_START), 1u);
        EXPECT_EQ(calls_to(TIMEOUT_START)[0].a[0], c.settle);
        // The old first reply byte is cleared, so a value found there later belongs to this
        // exchange.
        EXPECT_EQ(peek_byte(c.n ? RECEIVE_1 + 0x40 : RECEIVE_1), 0u);
        EXPECT_EQ(count(PARSE_STUB), 0u);
    }
}

TEST_F(ExchangeDriverTest, PendingParsesRunSubRecordsFirstThenTheRecord)
{
    struct Case {
        uint32_t count;
        std::vector<uint32_t> parsed;       // a0 of each parse, in order
        std::vector<uint32_t> count_seen;   // the count word at each parse
        size_t post_parses;
        uint32_t count_after;
    };
    // The count is lowered before the parser is called. Starting from 2, the parser sees 1 for
    // sub-record 1, 0 for sub-record 0 and 0xFFFFFFFF for the record itself.
    const Case cases[] = {
        {0xFFFFFFFF, {}, {}, 0, 0xFFFFFFFF},
        {0, {PORT_1}, {0xFFFFFFFF}, 1, 0xFFFFFFFF},
        {2, {SUB_RECORDS + 0xF0, SUB_RECORDS, PORT_1}, {1, 0, 0xFFFFFFFF}, 1, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        calls.clear();
        poke(CURRENT_PORT, 0);
        poke(PARSE_COUNTS, c.count);
        std::vector<uint32_t> seen;
        // The count is sampled inside the stub because only its final value is left after the
        // call. The lambda holds seen by reference, so a new stub must be set in each pass before
        // start runs.
        stub(PARSE_STUB, effect([&](CPUState&) { seen.push_back(peek(PARSE_COUNTS)); }, {0}));
        EXPECT_EQ(start(PORT_1), 1u);
        std::vector<uint32_t> parsed;
        for (const Call& p : calls_to(PARSE_STUB))
            parsed.push_back(p.a[0]);
        EXPECT_EQ(parsed, c.parsed);
        EXPECT_EQ(seen, c.count_seen);
        EXPECT_EQ(count(POST_PARSE_STUB), c.post_parses);
        if (c.post_parses) {
            EXPECT_EQ(calls_to(POST_PARSE_STUB)[0].a[0], PORT_1);
        }
        EXPECT_EQ(peek(PARSE_COUNTS), c.count_after);
    }
}

TEST_F(ExchangeDriverTest, ACountRaisedByAParserRunsTheSubRecordLoopAgain)
{
    // A parser that sets the count back to 2 makes the loop run sub-record 1 again.
    poke(PARSE_COUNTS + 4, 2);
    poke(CURRENT_PORT, 1);
    int parses = 0;
    // The first parse runs with the count lowered from 2 to 1, and the stub then puts 2 back.
    // Sub-record 1 is therefore parsed a second time before sub-record 0 and the record, which
    // works only if the loop rereads the count from memory.
    stub(PARSE_STUB, effect([&](CPUState&) {
             if (++parses == 1)
                 poke(PARSE_COUNTS + 4, 2);
         }, {0}));
    // The SetUp above gives sub-records to PORT_1 alone, so PORT_2 needs its own pointer here.
    poke(PORT_2 + REC_SUB_RECORDS, SUB_RECORDS);
    EXPECT_EQ(start(PORT_2), 1u);
    std::vector<uint32_t> parsed;
    for (const Call& p : calls_to(PARSE_STUB))
        parsed.push_back(p.a[0]);
    EXPECT_EQ(parsed, (std::vector<uint32_t>{SUB_RECORDS + 0xF0, SUB_RECORDS + 0xF0, SUB_RECORDS, PORT_2}));
}

TEST_F(ExchangeDriverTest, AStuckInterruptFlagIsAcknowledgedOrTheStartGivesUp)
{
    poke(CURRENT_PORT, 0);
    // Cleared by the acknowledge: line 7 acknowledged, the start goes on.
    poke(IRQ_STANDIN, 0x12345678);
    // The first status read shows the flag and the next one, after the acknowledge, shows it gone.
    seam_values(SIO_STAT_REG, {SIO_STAT_IRQ, 0});
    EXPECT_EQ(start(PORT_1), 1u);
    EXPECT_EQ(peek(IRQ_STANDIN), I_STAT_ACK_LINE7);
    EXPECT_EQ(writes_to(SIO_CTRL_REG).back() & SIO_CTRL_ACK, SIO_CTRL_ACK);
    EXPECT_TRUE(writes_to(SIO_DATA_REG).empty());

    // Still set: 0x01 sent, one byte read back and dropped, result 0.
    io.clear();
    poke(IRQ_STANDIN, 0x12345678);
    poke_byte(RECEIVE_1, 0x41);
    // Here the flag is still up at the second read. Two empty readings follow before a received
    // byte is reported, so the start has to poll for it.
    seam_values(SIO_STAT_REG, {SIO_STAT_IRQ, SIO_STAT_IRQ, 0, 0, SIO_STAT_RX});
    EXPECT_EQ(start(PORT_1), 0u);
    EXPECT_EQ(writes_to(SIO_DATA_REG), (std::vector<uint32_t>{1}));
    size_t data_reads = 0;
    for (const IoAccess& a : io)
        data_reads += !a.write && a.address == SIO_DATA_REG;
    EXPECT_EQ(data_reads, 1u);
    // Giving up leaves the interrupt register and the first reply byte as they were.
    EXPECT_EQ(peek(IRQ_STANDIN), 0x12345678u);
    EXPECT_EQ(peek_byte(RECEIVE_1), 0x41u);
}

TEST_F(ExchangeDriverTest, APendingCommandIsRefusedOnlyWhenTheRecordSaysSo)
{
    struct Case {
        uint32_t refuse, pending, result;
    };
    // A refusal takes both a nonzero refuse byte, 0xFF as well as 1, and a nonzero pending
    // command. A refused start returns 0 and keeps the old first reply byte.
    for (const Case& c : {Case{0, 0x43, 1}, Case{1, 0, 1}, Case{1, 0x43, 0}, Case{0xFF, 0x4D, 0}}) {
        SCOPED_TRACE(testing::Message() << c.refuse << " " << c.pending);
        poke(CURRENT_PORT, 0);
        poke_byte(PORT_1 + REC_REFUSE_COMMANDS, c.refuse);
        poke_byte(PORT_1 + REC_PENDING, c.pending);
        poke_byte(RECEIVE_1, 0x41);
        EXPECT_EQ(start(PORT_1), c.result);
        EXPECT_EQ(peek_byte(RECEIVE_1), c.result ? 0u : 0x41u);
    }
}

// ---- step ----

struct StepCase {
    uint32_t step;
    int32_t result;
    uint32_t step_after_routine;  // what the step routine leaves (0 = finished the port)
    uint32_t released;            // the /ACK wait's answer
    std::vector<uint32_t> finishes;
    size_t ack_waits;
    uint32_t step_after;
};

TEST_F(ExchangeDriverTest, OneStepRunsTheTableRoutineAndHandlesItsResult)
{
    // A negative result goes to the finish routine with no acknowledge wait. Otherwise the wait
    // follows, unless the routine left 0 in the step word, and a wait that fails finishes with -3.
    // A 5 in the step word goes back to 4, so step 4 repeats on the next call. A 7 becomes 6,
    // which shows that the word is lowered by one, not clamped to 4.
    const StepCase cases[] = {
        {0, 0x01, 1, 1, {}, 1, 1},
        {1, 0x41, 2, 0, {0xFFFFFFFD}, 1, 2},
        {2, -2, 3, 1, {0xFFFFFFFE}, 0, 3},
        {3, -20, 4, 1, {0xFFFFFFEC}, 0, 4},
        {4, 0x10, 5, 1, {}, 1, 4},
        {4, 0x10, 0, 1, {}, 0, 0},
        {4, 0x10, 7, 1, {}, 1, 6},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " " << c.result);
        calls.clear();
        poke(EXCHANGE_STEP_WORD, c.step);
        const uint32_t routine = STEP_STUBS + 0x10 * c.step;
        // No row expects 99, so the value gives away a routine that never ran.
        uint32_t step_seen = 99;
        stub(routine, effect([&](CPUState&) {
                 step_seen = peek(EXCHANGE_STEP_WORD);
                 poke(EXCHANGE_STEP_WORD, c.step_after_routine);
             }, {static_cast<uint32_t>(c.result)}));
        stub_result(WAIT_ACK_RELEASE, c.released);
        ctx.gpr[psx::A0] = PORT_2;
        ASSERT_EQ(call(EXCHANGE_STEP), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        ASSERT_EQ(count(routine), 1u);
        EXPECT_EQ(calls_to(routine)[0].a[0], PORT_2);
        // The step word moves on before the routine runs, so the routine can still overwrite it,
        // for instance with 0 when the port is finished.
        EXPECT_EQ(step_seen, c.step + 1);
        std::vector<uint32_t> finishes;
        for (const Call& f : calls_to(FINISH_STUB))
            finishes.push_back(f.a[0]);
        EXPECT_EQ(finishes, c.finishes);
        EXPECT_EQ(count(WAIT_ACK_RELEASE), c.ack_waits);
        EXPECT_EQ(count(TIMEOUT_START), c.ack_waits);
        if (c.ack_waits) {
            EXPECT_EQ(calls_to(TIMEOUT_START)[0].a[0], ACK_RELEASE_WAIT);
        }
        EXPECT_EQ(peek(EXCHANGE_STEP_WORD), c.step_after);
        // The stub refers to locals of this pass, so it is removed before they go out of scope.
        unstub(routine);
    }
}

TEST_F(ExchangeDriverTest, TheStepTableIsReadAtEachCall)
{
    constexpr uint32_t OTHER = 0x80090A00;
    poke(STEP_TABLE + 4, OTHER);
    // The result is -2, which skips the acknowledge wait, so this test needs no answer for it.
    stub_result(OTHER, 0xFFFFFFFE);
    poke(EXCHANGE_STEP_WORD, 1);
    ctx.gpr[psx::A0] = PORT_1;
    ASSERT_EQ(call(EXCHANGE_STEP), Outcome::RETURNED);
    EXPECT_EQ(count(OTHER), 1u);
}

// ---- waits ----

TEST_F(ExchangeDriverTest, AckReleaseWaitPollsUntilReleaseOrExpiry)
{
    // Released after two polls.
    poke(IRQ_STANDIN, 0);
    // Each low reading costs one expiry check. The third reading shows the release and ends the
    // wait before another check is made, hence the two calls.
    seam_values(SIO_STAT_REG, {SIO_STAT_ACK_LOW, SIO_STAT_ACK_LOW, 0});
    stub_result(TIMEOUT_EXPIRED, 0);
    ASSERT_EQ(call(WAIT_ACK_RELEASE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 1u);
    EXPECT_EQ(peek(IRQ_STANDIN), I_STAT_ACK_LINE7);
    EXPECT_EQ(count(TIMEOUT_EXPIRED), 2u);
    EXPECT_EQ(writes_to(SIO_CTRL_REG).size(), 1u);
    EXPECT_EQ(writes_to(SIO_CTRL_REG)[0] & SIO_CTRL_ACK, SIO_CTRL_ACK);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);

    // Held: the third expiry check ends the wait with 0 and no acknowledge.
    io.clear();
    calls.clear();
    seam_values(SIO_STAT_REG, {SIO_STAT_ACK_LOW});
    // The expiry check answers 0, 0 and then 1, while the single status value above serves for the
    // repeated polls. The resulting 0 is the answer that makes the exchange step finish with -3.
    stub(TIMEOUT_EXPIRED, {{}, {0, 0, 1}, {}, false});
    ASSERT_EQ(call(WAIT_ACK_RELEASE), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    EXPECT_EQ(count(TIMEOUT_EXPIRED), 3u);
    EXPECT_TRUE(writes_to(SIO_CTRL_REG).empty());
}

TEST_F(ExchangeDriverTest, ReceiveWaitReturnsTwoOnceAByteIsPresent)
{
    // 0x5 has bits 0 and 2 set but not bit 1, so polling goes on. With 0x7, bit 1 is set, and 0x7
    // & 2 is the returned 2.
    seam_values(SIO_STAT_REG, {0, 0x5, 0x7});
    ASSERT_EQ(call(WAIT_RECEIVED), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 2u);
    size_t reads = 0;
    for (const IoAccess& a : io)
        reads += !a.write && a.address == SIO_STAT_REG;
    EXPECT_EQ(reads, 3u);
}

// ---- time-out ----

struct TimeoutCase {
    uint32_t start, length, now, target, mode, expired;
};

TEST_F(ExchangeDriverTest, TimeOutExpiresByUnitsOfEightCyclesAllowingOneWrap)
{
    // In mode 0 the difference is divided by 8: 479 cycles make 59 units and 480 make 60. With
    // RC_MODE_DIV8 the counter already runs in units. If now is below the start, the wrap point is
    // added, which is 0x10000 for a target of 0: from 0xFFF0 to 0x10 is 32 cycles, or 4 units.
    // With target 0x1000, from 0xFF0 to 0x10 is 0x20 units. Length 0xFFFFFFFF needs an unsigned
    // comparison, since as -1 it would expire at once.
    const TimeoutCase cases[] = {
        {100, 60, 100 + 479, 0, 0, 0},
        {100, 60, 100 + 480, 0, 0, 1},
        {100, 60, 100 + 59, 0, RC_MODE_DIV8, 0},
        {100, 60, 100 + 60, 0, RC_MODE_DIV8, 1},
        {0xFFF0, 4, 0x10, 0, 0, 1},
        {0xFFF0, 5, 0x10, 0, 0, 0},
        {0xFF0, 0x20, 0x10, 0x1000, RC_MODE_DIV8, 1},
        {0xFF0, 0x21, 0x10, 0x1000, RC_MODE_DIV8, 0},
        {0x500, 0, 0x500, 0, 0, 1},
        {0x500, 0xFFFFFFFF, 0xFFFF, 0, RC_MODE_DIV8, 0},
    };
    for (const TimeoutCase& t : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << t.start << " " << t.length << " " << t.now << " "
                                        << t.target << " " << t.mode);
        poke(TIMEOUT_START_COUNT, t.start);
        poke(TIMEOUT_LENGTH, t.length);
        seam_values(RC2_COUNT, {t.now});
        seam_values(RC2_TARGET, {t.target});
        seam_values(RC2_MODE, {t.mode});
        // Without a stub at this address the call reaches the time-out routine itself.
        unstub(TIMEOUT_EXPIRED);
        snapshot_ram();
        ASSERT_EQ(call(TIMEOUT_EXPIRED), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], t.expired);
        // The waits call this check on poll after poll, so it must leave RAM alone, the stack
        // included.
        expect_only_changed({});
    }
}

TEST_F(ExchangeDriverTest, TimeOutStartStoresTheLengthAndTheCount)
{
    unstub(TIMEOUT_START);
    seam_values(RC2_COUNT, {0xBEEF});
    ctx.gpr[psx::A0] = 430;
    ASSERT_EQ(call(TIMEOUT_START), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::V0], 0xBEEFu);
    EXPECT_EQ(peek(TIMEOUT_LENGTH), 430u);
    EXPECT_EQ(peek(TIMEOUT_START_COUNT), 0xBEEFu);
    // Stops the test before io[0] could index an empty log. The counter has to be the first
    // register touched.
    ASSERT_FALSE(io.empty());
    EXPECT_EQ(io[0].address, RC2_COUNT);
}

} // namespace
