/*
 * Tests the step that moves the data bytes of a pad exchange, with transfers, waits and parsers
 * replaced by stubs that log their calls. For a given DATA_COUNT the step sends one byte fewer,
 * then waits for the last byte, reads it from the data register and finishes the port with 0.
 * Between sends it works off parses that the other port still owes. A failed send or acknowledge
 * wait ends it early with a negative code.
 */
#include "pad_test.h"

namespace {

using namespace pad_test;

constexpr uint32_t ENABLES_STUB = 0x80090490;
constexpr uint32_t BYTE_STUB = 0x80090460;
constexpr uint32_t PARSE_STUB = 0x80090430;
constexpr uint32_t POST_PARSE_STUB = 0x80090440;
constexpr uint32_t RECEIVE = 0x80090500;
constexpr uint32_t SUB_RECORDS = 0x80090800;
constexpr uint32_t OTHER_SUBS = 0x80090C00;
constexpr uint32_t FINAL_REG = 0x80090600;  // stands in for the SIO0 data register

class DataStepTest : public PadTest {
protected:
    void SetUp() override
    {
        PadTest::SetUp();
        poke(SLOT_SEND_ENABLES, ENABLES_STUB);
        poke(SLOT_BYTE_TO_SEND, BYTE_STUB);
        poke(SLOT_PARSE_REPLY, PARSE_STUB);
        poke(SLOT_POST_PARSE, POST_PARSE_STUB);
        poke(FINAL_BYTE_REG, FINAL_REG);
        poke_byte(FINAL_REG, 0xEE);
        for (uint32_t a : {ENABLES_STUB, PARSE_STUB, POST_PARSE_STUB, TIMEOUT_START})
            stub_result(a, 0);
        // The bit above 0xFF shows that only the low byte, 0xAB, is passed on to the send.
        stub_result(BYTE_STUB, 0x1AB);
        stub_result(SEND_BYTE, 0x33);
        stub_result(EXCHANGE_BYTE, 0x44);
        stub_result(WAIT_ACK_RELEASE, 1);
        stub_result(WAIT_RECEIVED, 2);
        poke(PORT_1 + REC_RX_BUFFER, RECEIVE);
        poke(PORT_1 + REC_SUB_RECORDS, SUB_RECORDS);
        poke(PORT_2 + REC_SUB_RECORDS, OTHER_SUBS);
        poke(CURRENT_PORT, 0);
        // 0xFFFFFFFF means that no parse is owed. A count of 0 still stands for one, that of the
        // port's own record.
        poke_words(PARSE_COUNTS, {0xFFFFFFFF, 0xFFFFFFFF});
        poke_byte(RECEIVE, 0x41);
        poke_byte(PORT_1 + REC_RX_INDEX, 3);
    }
    uint32_t run()
    {
        calls.clear();
        ctx.gpr[psx::A0] = PORT_1;
        EXPECT_EQ(call(STEP_DATA), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        return ctx.gpr[psx::V0];
    }
    std::vector<uint32_t> arg(uint32_t address, int n) const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls_to(address))
            out.push_back(c.a[n]);
        return out;
    }
};

TEST_F(DataStepTest, ADigitalPadSendsOneMoreByteReadsTheLastAndFinishes)
{
    poke(DATA_COUNT, 2);
    EXPECT_EQ(run(), 0u);
    EXPECT_EQ(arg(ENABLES_STUB, 0), (std::vector<uint32_t>{PORT_1}));
    EXPECT_EQ(arg(SEND_BYTE, 1), (std::vector<uint32_t>{0xAB}));
    EXPECT_EQ(arg(BYTE_STUB, 1), (std::vector<uint32_t>{0}));
    EXPECT_EQ(arg(TIMEOUT_START, 0), (std::vector<uint32_t>{60}));
    EXPECT_EQ(count(WAIT_RECEIVED), 1u);
    EXPECT_EQ(peek_byte(RECEIVE + 3), 0xEEu);
    EXPECT_EQ(peek_byte(PORT_1 + REC_RX_INDEX), 4u);
    EXPECT_EQ(arg(FINISH_STUB, 0), (std::vector<uint32_t>{0}));
    EXPECT_EQ(count(PARSE_STUB), 0u);
    EXPECT_EQ(count(EXCHANGE_BYTE), 0u);
}

struct OwedCase {
    uint32_t owed, data_count;
    std::vector<uint32_t> parses;
    size_t post_parses;
    uint32_t owed_after;
};

TEST_F(DataStepTest, TheOtherPortsOwedParsesAreSpreadOverTheBytes)
{
    // In the row with 4 owed, three sends carry five parses: sub-records 3, 2, 1 and 0, which lie
    // 0xF0 apart, and then PORT_2 with its post-parse. In the last row a single send carries two
    // parses, taking the count from 3 to 1.
    const OwedCase cases[] = {
        {0, 2, {PORT_2}, 1, 0xFFFFFFFF},
        {0xFFFFFFFF, 4, {}, 0, 0xFFFFFFFF},
        {4, 4, {OTHER_SUBS + 0x2D0, OTHER_SUBS + 0x1E0, OTHER_SUBS + 0xF0, OTHER_SUBS, PORT_2}, 1, 0xFFFFFFFF},
        // a count of 2 re-parses sub-record 1 on every interleaved byte
        {2, 4, {OTHER_SUBS + 0xF0, OTHER_SUBS + 0xF0, OTHER_SUBS + 0xF0}, 0, 2},
        {3, 2, {OTHER_SUBS + 0x1E0, OTHER_SUBS + 0xF0}, 0, 1},
    };
    for (const OwedCase& c : cases) {
        SCOPED_TRACE(c.owed);
        poke(PARSE_COUNTS + 4, c.owed);
        // A completed run leaves the count at 0 and the receive index moved on, so both are set
        // again for each row.
        poke(DATA_COUNT, c.data_count);
        poke_byte(PORT_1 + REC_RX_INDEX, 3);
        EXPECT_EQ(run(), 0u);
        EXPECT_EQ(arg(PARSE_STUB, 0), c.parses);
        EXPECT_EQ(count(POST_PARSE_STUB), c.post_parses);
        EXPECT_EQ(peek(PARSE_COUNTS + 4), c.owed_after);
        EXPECT_EQ(count(SEND_BYTE), c.data_count - 1);
        EXPECT_EQ(peek(DATA_COUNT), 0u);
    }
}

TEST_F(DataStepTest, AMultitapPolledPlainlyFansOutOverFiveBytes)
{
    struct Case {
        uint32_t request, pending;
        bool fan;
    };
    // With 0x80 as the first reply byte, the fan-out takes a set request and no pending command.
    // If either condition fails, the transfer is an ordinary one.
    for (const Case& c : {Case{1, 0, true}, Case{0, 0, false}, Case{1, 0x45, false}}) {
        SCOPED_TRACE(testing::Message() << c.request << " " << c.pending);
        poke(MULTITAP_REQUEST, c.request);
        poke_byte(PORT_1 + REC_PENDING, c.pending);
        poke_byte(RECEIVE, 0x80);
        poke(DATA_COUNT, 32);
        EXPECT_EQ(run(), 0u);
        if (c.fan) {
            EXPECT_EQ(arg(ENABLES_STUB, 0), (std::vector<uint32_t>{PORT_1, SUB_RECORDS, SUB_RECORDS + 0xF0,
                                                                   SUB_RECORDS + 0x1E0, SUB_RECORDS + 0x2D0}));
            // Of the 31 bytes sent for a count of 32, five go through EXCHANGE_BYTE, one for each
            // record, and the other 26 through SEND_BYTE.
            EXPECT_EQ(count(EXCHANGE_BYTE), 5u);
            EXPECT_EQ(count(SEND_BYTE), 26u);
            EXPECT_EQ(arg(BYTE_STUB, 1), std::vector<uint32_t>(31, 1));
        } else {
            EXPECT_EQ(count(ENABLES_STUB), 1u);
            EXPECT_EQ(count(EXCHANGE_BYTE), 0u);
            EXPECT_EQ(count(SEND_BYTE), 31u);
            EXPECT_EQ(arg(BYTE_STUB, 1), std::vector<uint32_t>(31, 0));
        }
    }
}

TEST_F(DataStepTest, FailuresReturnTheirCodeWithoutFinishing)
{
    struct Case {
        uint32_t owed, send, released, result;
    };
    // The send's own 0xFFFFFFEC (-20) comes back unchanged, while a good send without an
    // acknowledge release gives 0xFFFFFFFD (-3). The rows with 0 owed repeat both while a parse is
    // due. Finishing is left to the caller: EXCHANGE_STEP hands a negative result to the finish
    // routine.
    for (const Case& c : {Case{0xFFFFFFFF, 0xFFFFFFEC, 1, 0xFFFFFFEC}, Case{0xFFFFFFFF, 0x10, 0, 0xFFFFFFFD},
                          Case{0, 0xFFFFFFEC, 1, 0xFFFFFFEC}, Case{0, 0x10, 0, 0xFFFFFFFD}}) {
        SCOPED_TRACE(testing::Message() << c.owed << " " << c.send << " " << c.released);
        poke(PARSE_COUNTS + 4, c.owed);
        poke(DATA_COUNT, 6);
        stub_result(SEND_BYTE, c.send);
        stub_result(WAIT_ACK_RELEASE, c.released);
        EXPECT_EQ(run(), c.result);
        EXPECT_EQ(count(SEND_BYTE), 1u);
        EXPECT_EQ(count(FINISH_STUB), 0u);
        EXPECT_EQ(count(WAIT_RECEIVED), 0u);
    }
}

} // namespace
