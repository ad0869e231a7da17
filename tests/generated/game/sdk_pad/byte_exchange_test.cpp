/*
 * Drives the two routines that exchange one byte with a pad over the serial port, using scripted
 * status, data and timer registers. Each waits for the acknowledge, reads the answer to the
 * previous byte, stores it in the receive buffer, picks the baud rate and sends the next byte. The
 * port record carries the receive index and send position between calls, and a negative result
 * reports a missing acknowledge.
 */
#include "pad_test.h"

namespace {

using namespace pad_test;

constexpr uint32_t SIO_REGS = 0x1F801040;
constexpr uint32_t SIO_DATA_REG = SIO_REGS, SIO_STAT_REG = SIO_REGS + 4, SIO_BAUD_REG = SIO_REGS + 0xE;
constexpr uint32_t RECEIVE = 0x80090500;
constexpr uint32_t TX_RECORD = 0x80090540;

class ByteExchangeTest : public PadTest {
protected:
    void SetUp() override
    {
        PadTest::SetUp();
        poke(SIO_PTR, SIO_REGS);
        poke(PORT_1 + REC_RX_BUFFER, RECEIVE);
        poke(PORT_1 + REC_TX_RECORD, TX_RECORD);
        // By default the transmitter is ready, an answer is waiting and the acknowledge is already
        // pending, so a test overrides only the condition it is about. Step 3 keeps the extra
        // command gap out of the way.
        seam_values(SIO_STAT_REG, {SIO_STAT_TX_READY | SIO_STAT_RX});
        seam_values(SIO_DATA_REG, {0x5A});
        stub_result(TIMEOUT_START, 0);
        stub_result(TIMEOUT_EXPIRED, 1);
        poke(IRQ_STANDIN, I_STAT_LINE7);
        poke(EXCHANGE_STEP_WORD, 3);
    }

    std::vector<uint32_t> writes_to(uint32_t address) const
    {
        std::vector<uint32_t> out;
        for (const IoAccess& a : io)
            if (a.write && a.address == address)
                out.push_back(a.value);
        return out;
    }
    uint32_t send(uint32_t entry, uint32_t a1)
    {
        // Both records are emptied so that the checks after a call see that call alone.
        io.clear();
        calls.clear();
        ctx.gpr[psx::A0] = PORT_1;
        ctx.gpr[psx::A1] = a1;
        EXPECT_EQ(call(entry), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        return ctx.gpr[psx::V0];
    }
    // A receive index of 0xFF means the next answer belongs to the address byte; adding one wraps
    // it to 0, the first stored place.
    void position(uint32_t rx_index, uint32_t tx_pos)
    {
        poke_byte(PORT_1 + REC_RX_INDEX, rx_index);
        poke_byte(PORT_1 + REC_TX_POS, tx_pos);
    }
};

// ---- address byte ----

TEST_F(ByteExchangeTest, TheAddressByteWaitsForTheSettleTimeOutAndDropsTheLeftOverByte)
{
    // A negative argument marks an address byte, and its complement is what is sent: 0xFFFFFFFE
    // gives 0x01 and 0xFFFFFFFF gives 0x00.
    for (const auto& [a1, sent] : {std::pair<uint32_t, uint32_t>{0xFFFFFFFE, 0x01}, {0xFFFFFFFF, 0x00}}) {
        SCOPED_TRACE(sent);
        position(7, 9);
        seam_values(SIO_STAT_REG, {0, 0, SIO_STAT_TX_READY});
        // The settle time expires at the third poll, and the send has to wait for it although the
        // transmitter becomes ready on its own.
        stub(TIMEOUT_EXPIRED, {{}, {0, 0, 1}, {}, false});
        poke_byte(RECEIVE, 0x33);
        EXPECT_EQ(send(SEND_BYTE, a1), 0x5Au);
        EXPECT_EQ(writes_to(SIO_DATA_REG), (std::vector<uint32_t>{sent}));
        EXPECT_EQ(peek_byte(TX_RECORD), sent);
        EXPECT_EQ(peek_byte(PORT_1 + REC_RX_INDEX), 0xFFu);
        EXPECT_EQ(peek_byte(PORT_1 + REC_TX_POS), 1u);
        // The left-over byte is read from the port and returned but must not reach the buffer.
        EXPECT_EQ(peek_byte(RECEIVE), 0x33u);
        EXPECT_EQ(count(TIMEOUT_EXPIRED), 3u);
        EXPECT_TRUE(writes_to(SIO_BAUD_REG).empty());
    }
}

// ---- plain data byte ----

struct RateCase {
    uint32_t receive0, index, baud;
};

TEST_F(ByteExchangeTest, ThePlainDataByteStoresTheAnswerAndPicksTheRate)
{
    // The fast rate needs a first received byte of 0x8n and an index of at least 9; index 8 still
    // gets the idle rate.
    const RateCase cases[] = {
        {0x73, 9, SIO_BAUD_IDLE}, {0x80, 8, SIO_BAUD_IDLE}, {0x80, 9, SIO_BAUD_FAST},
        {0x8F, 20, SIO_BAUD_FAST}, {0x41, 2, SIO_BAUD_IDLE},
    };
    for (const RateCase& r : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << r.receive0 << " " << r.index);
        poke_byte(RECEIVE, r.receive0);
        position(r.index, 4);
        seam_values(RC2_COUNT, {0x1234});
        // Only the low byte goes out, so 0x142 is sent as 0x42.
        EXPECT_EQ(send(SEND_BYTE, 0x142), 0x5Au);
        EXPECT_EQ(writes_to(SIO_BAUD_REG), (std::vector<uint32_t>{r.baud}));
        EXPECT_EQ(writes_to(SIO_DATA_REG), (std::vector<uint32_t>{0x42}));
        EXPECT_EQ(peek_byte(RECEIVE + r.index), 0x5Au);
        EXPECT_EQ(peek_byte(PORT_1 + REC_RX_INDEX), r.index + 1);
        EXPECT_EQ(peek_byte(PORT_1 + REC_TX_POS), 5u);
        // The start routine is stubbed, so these two timer words were stored by the send routine
        // itself.
        EXPECT_EQ(peek(TIMEOUT_LENGTH), 430u);
        EXPECT_EQ(peek(TIMEOUT_START_COUNT), 0x1234u);
        EXPECT_EQ(count(TIMEOUT_EXPIRED), 0u);
    }
}

TEST_F(ByteExchangeTest, ThePlainDataByteGivesMinus20WithoutAnAcknowledge)
{
    poke(IRQ_STANDIN, 0);
    position(3, 4);
    stub(TIMEOUT_EXPIRED, {{}, {0, 1}, {}, false});
    snapshot_ram();
    // The result is -20, reached at the second expiry poll.
    EXPECT_EQ(send(SEND_BYTE, 0), 0xFFFFFFECu);
    EXPECT_EQ(count(TIMEOUT_EXPIRED), 2u);
    EXPECT_TRUE(writes_to(SIO_DATA_REG).empty());
    // Apart from the two timer words only the stack changes, so the index and position still
    // describe the byte that failed.
    expect_only_changed({{TIMEOUT_START_COUNT, 8}, {STACK - 40, 40}});
}

// ---- data byte with the acknowledge wait ----

struct ExchangeRateCase {
    uint32_t receive0, index, answer, baud;
};

TEST_F(ByteExchangeTest, TheIdentificationByte8nSwitchesToTheFastRateAtOnce)
{
    // At index 0 the rate follows the answer that has just arrived, not the old buffer content:
    // answer 0x80 selects the fast rate, while answer 0x12 over a stored 0x80 does not. Later
    // bytes follow the stored first byte, and again only from index 9.
    const ExchangeRateCase cases[] = {
        {0, 0, 0x73, SIO_BAUD_IDLE},    {0, 0, 0x80, SIO_BAUD_FAST},    {0x80, 1, 0x5A, SIO_BAUD_IDLE},
        {0x80, 8, 0x5A, SIO_BAUD_IDLE}, {0x80, 9, 0x5A, SIO_BAUD_FAST}, {0x41, 9, 0x5A, SIO_BAUD_IDLE},
        {0x80, 0, 0x12, SIO_BAUD_IDLE},
    };
    for (const ExchangeRateCase& r : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << r.receive0 << " " << r.index << " " << r.answer);
        poke_byte(RECEIVE, r.receive0);
        position(r.index, 2);
        seam_values(SIO_DATA_REG, {r.answer});
        EXPECT_EQ(send(EXCHANGE_BYTE, 0x42), r.answer);
        EXPECT_EQ(writes_to(SIO_BAUD_REG), (std::vector<uint32_t>{r.baud}));
        EXPECT_EQ(writes_to(SIO_DATA_REG), (std::vector<uint32_t>{0x42}));
        EXPECT_EQ(peek_byte(RECEIVE + r.index), r.answer);
        EXPECT_EQ(peek_byte(PORT_1 + REC_RX_INDEX), r.index + 1);
        EXPECT_EQ(peek_byte(PORT_1 + REC_TX_POS), 3u);
        ASSERT_EQ(count(TIMEOUT_START), 1u);
        // The wait for the next acknowledge is armed with 400 units.
        EXPECT_EQ(calls_to(TIMEOUT_START)[0].a[0], 400u);
    }
}

TEST_F(ByteExchangeTest, TheAnswerToTheAddressByteIsDropped)
{
    poke_byte(RECEIVE, 0);
    position(0xFF, 1);
    seam_values(SIO_DATA_REG, {0xFF});
    EXPECT_EQ(send(EXCHANGE_BYTE, 0x42), 0xFFu);
    EXPECT_EQ(peek_byte(PORT_1 + REC_RX_INDEX), 0u);
    // The answer was 0xFF, so a 0 left here proves it was not stored.
    EXPECT_EQ(peek_byte(RECEIVE), 0u);
    EXPECT_EQ(peek_byte(PORT_1 + REC_TX_POS), 2u);
}

TEST_F(ByteExchangeTest, TheCommandByteGapAppliesAtStep2ForKindsOtherThan8)
{
    struct Case {
        uint32_t step, kind;
        bool gap;
    };
    for (const Case& c : {Case{2, 4, true}, Case{2, 7, true}, Case{2, 8, false}, Case{3, 4, false}, Case{1, 4, false}}) {
        SCOPED_TRACE(testing::Message() << c.step << " kind " << c.kind);
        poke(EXCHANGE_STEP_WORD, c.step);
        poke_byte(PORT_1 + REC_KIND, c.kind);
        position(0xFF, 1);
        // Stubbed again for each case so that the sequence starts afresh; the gap takes three
        // polls.
        stub(TIMEOUT_EXPIRED, {{}, {0, 0, 1}, {}, false});
        send(EXCHANGE_BYTE, 0x42);
        std::vector<uint32_t> lengths;
        for (const Call& t : calls_to(TIMEOUT_START))
            lengths.push_back(t.a[0]);
        // At step 2 a second timer of 60 units runs before the byte is sent, except for kind 8.
        EXPECT_EQ(lengths, c.gap ? (std::vector<uint32_t>{400, 60}) : (std::vector<uint32_t>{400}));
        EXPECT_EQ(count(TIMEOUT_EXPIRED), c.gap ? 3u : 0u);
        EXPECT_EQ(writes_to(SIO_DATA_REG), (std::vector<uint32_t>{0x42}));
    }
}

struct AckTimeoutCase {
    uint32_t start;
    std::vector<uint32_t> counts;  // root counter 2 at each poll
    uint32_t target, mode;
    size_t polls;                  // counter reads until -2
};

TEST_F(ByteExchangeTest, AMissingAcknowledgeGivesMinus2AfterFourHundredUnits)
{
    // A unit is eight counts, or one count when the timer already divides by eight. So 400 units
    // from 0x100 end at 0xD80 undivided and at 0x290 divided. A count below the start has wrapped,
    // at 0x10000 or at a nonzero target: from 0xF00 with target 0x1000, 0x9F means 0x19F counts.
    const AckTimeoutCase cases[] = {
        {0x100, {0x100, 0x500, 0xD7F, 0xD80}, 0, 0, 4},
        {0x100, {0x100, 0x28F, 0x290}, 0, RC_MODE_DIV8, 3},
        {0xFC00, {0xFC00, 0x087F, 0x0880}, 0, 0, 3},
        {0xF00, {0xF00, 0x10, 0x9F}, 0x1000, RC_MODE_DIV8, 3},
    };
    for (const AckTimeoutCase& t : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << t.start << " target " << t.target);
        poke(IRQ_STANDIN, 0);
        // The start routine is stubbed, so the start count and length are put in place by hand.
        poke(TIMEOUT_START_COUNT, t.start);
        poke(TIMEOUT_LENGTH, 400);
        std::vector<uint32_t> counts = t.counts;
        seam_values(RC2_COUNT, counts);
        seam_values(RC2_TARGET, {t.target});
        seam_values(RC2_MODE, {t.mode});
        position(4, 5);
        snapshot_ram();
        EXPECT_EQ(send(EXCHANGE_BYTE, 0x42), 0xFFFFFFFEu);
        size_t reads = 0;
        for (const IoAccess& a : io)
            reads += !a.write && a.address == RC2_COUNT;
        EXPECT_EQ(reads, t.polls);
        EXPECT_TRUE(writes_to(SIO_DATA_REG).empty());
        // Not even the receive index moves when the acknowledge is missing.
        expect_only_changed({{STACK - 40, 40}});
    }
}

} // namespace
