#include "sio_fixture.h"

namespace sio_test {
namespace {

constexpr uint32_t PAD_EXCHANGE = 0x3A4C, SIO_RESET = 0x37C0, DELAY = 0x2B20;
constexpr uint32_t BUF0 = 0x9000, BUF1 = 0x9100, OUT0 = 0x9200, OUT1 = 0x9300;

class PadExchangeTest : public SioTest {
protected:
    bool acknowledging = true;
    size_t i_stat_reads = 0;
    std::deque<uint32_t> statuses;  // scripted SIO0 status values (then 0x0003)

    void SetUp() override
    {
        SioTest::SetUp();
        poke(PAD_RECEIVE, BUF0);
        poke(PAD_RECEIVE + 4, BUF1);
        seam(I_STAT, [this](unsigned) {
            ++i_stat_reads;
            return acknowledging ? 0x80u : 0u;
        });
        seam(STAT, [this](unsigned) {
            if (statuses.empty())
                return 0x0003u;
            uint32_t v = statuses.front();
            statuses.pop_front();
            return v;
        });
        for (uint32_t i = 0; i < 40; ++i) {
            poke_byte(BUF0 + i, 0xEE);
            poke_byte(BUF1 + i, 0xEE);
        }
    }
    // A controller answering with id and data (drain and the reply to 0x01 come first).
    void controller(uint32_t id, uint32_t third, std::vector<uint32_t> data)
    {
        replies = {0x11, 0x22, id, third};
        for (uint32_t d : data)
            replies.push_back(d);
    }
    void exchange(uint32_t p)
    {
        io.clear();
        i_stat_reads = 0;
        ctx.gpr[A0] = p;
        ASSERT_EQ(call(PAD_EXCHANGE), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[SP], STACK);
    }
};

TEST_F(PadExchangeTest, NoControllerFailsAfter82Reads)
{
    acknowledging = false;
    exchange(0);
    EXPECT_EQ(i_stat_reads, 82u);
    EXPECT_EQ(writes_to(DATA), (std::vector<uint32_t>{0x01}));
    EXPECT_EQ(peek_byte(BUF0), 0xFFu);
    EXPECT_EQ(peek_byte(BUF0 + 1), 0xEEu);
    EXPECT_EQ(writes_to(CTRL).back(), 0u);
}

TEST_F(PadExchangeTest, IdentificationGivesTheDataLength)
{
    struct Case {
        uint32_t id, bytes;
    };
    for (const Case& c : {Case{0x41, 2}, Case{0x73, 6}, Case{0x80, 32}}) {
        SCOPED_TRACE(c.id);
        std::vector<uint32_t> data;
        for (uint32_t i = 0; i < c.bytes + 2; ++i)
            data.push_back(0x30 + i);
        controller(c.id, 0x5A, data);
        exchange(0);
        EXPECT_EQ(peek_byte(BUF0), 0u);
        EXPECT_EQ(peek_byte(BUF0 + 1), c.id);
        for (uint32_t i = 0; i < c.bytes; ++i)
            EXPECT_EQ(peek_byte(BUF0 + 2 + i), 0x30 + i);
        if (c.bytes < 32) {
            EXPECT_EQ(peek_byte(BUF0 + 2 + c.bytes), 0xEEu);  // nothing past the data
        }
        // acknowledge waits: after the three command bytes and every data byte but the last
        EXPECT_EQ(i_stat_reads, 3 + c.bytes - 1);
        EXPECT_EQ(writes_to(DATA).size(), 3 + c.bytes);
        EXPECT_EQ(writes_to(CTRL).back(), 0u);
        EXPECT_EQ(writes_to(I_STAT).size(), 3 + c.bytes);
    }
}

TEST_F(PadExchangeTest, ThirdReplyOtherThan5AFails)
{
    controller(0x41, 0xFF, {1, 2});
    exchange(0);
    EXPECT_EQ(peek_byte(BUF0), 0xFFu);
    EXPECT_EQ(peek_byte(BUF0 + 1), 0x41u);
    EXPECT_EQ(peek_byte(BUF0 + 2), 0xEEu);
    EXPECT_EQ(i_stat_reads, 2u);  // no wait after the third byte
}

TEST_F(PadExchangeTest, OutputBytes)
{
    struct Case {
        uint32_t address, enable, mode;
        std::vector<uint32_t> sent;
    };
    const Case cases[] = {
        {0, 1, 1, {0x00, 0x00}},       {OUT0, 0, 1, {0x00, 0x00}}, {OUT0, 1, 0, {0x01, 0x00}},
        {OUT0, 1, 1, {0x40, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.address << " " << c.enable << " " << c.mode);
        poke(PAD_OUTPUT, c.address);
        poke_byte(OUT0, c.enable);
        poke_byte(OUT0 + 1, 0x40);
        poke_byte(OUT0 + 2, 0x00);
        poke(PAD_OUTPUT_MODE, c.mode);
        controller(0x41, 0x5A, {0xAA, 0xBB});
        exchange(0);
        const auto sent = writes_to(DATA);
        ASSERT_EQ(sent.size(), 5u);
        EXPECT_EQ(std::vector<uint32_t>(sent.begin() + 3, sent.end()), c.sent);
    }
}

TEST_F(PadExchangeTest, PortOneCarriesTheSelectBitAndPulsesOnFailure)
{
    poke(FAILURE_PULSE, 1);
    acknowledging = false;
    exchange(1);
    const auto ctrl = writes_to(CTRL);
    ASSERT_GE(ctrl.size(), 4u);
    EXPECT_EQ(ctrl[0], 0x2002u);
    EXPECT_EQ(ctrl[1], 0x3003u);
    EXPECT_EQ(ctrl[ctrl.size() - 2], 0x2002u);
    EXPECT_EQ(ctrl.back(), 0u);
    EXPECT_EQ(peek(W_SELECT), 0x2000u);
    EXPECT_EQ(peek_byte(BUF1), 0xFFu);
    poke(FAILURE_PULSE, 0);
    exchange(1);
    EXPECT_NE(writes_to(CTRL)[writes_to(CTRL).size() - 2], 0x2002u);
}

TEST_F(PadExchangeTest, EarlyAcknowledgeOnAnEvenByteFails)
{
    controller(0x41, 0x5A, {0xAA, 0xBB});
    // polls before the first data byte: TX ready, three command replies; then no byte yet
    statuses = {0x0001, 0x0002, 0x0002, 0x0002, 0x0001, 0x0001, 0x0003};
    exchange(0);
    EXPECT_EQ(peek_byte(BUF0), 0xFFu);
    EXPECT_EQ(peek_byte(BUF0 + 2), 0xEEu);
}

TEST_F(PadExchangeTest, SioReset)
{
    poke(W_BYPASS, 1);
    io.clear();
    ASSERT_EQ(call(SIO_RESET), Outcome::RETURNED);
    EXPECT_EQ(writes_to(CTRL), (std::vector<uint32_t>{0x40, 0x00, 0x02, 0x2002, 0x00}));
    EXPECT_EQ(writes_to(BAUD), (std::vector<uint32_t>{0x88}));
    EXPECT_EQ(writes_to(MODE), (std::vector<uint32_t>{0x0D}));
    EXPECT_EQ(peek(W_BYPASS), 0u);
    EXPECT_EQ(ctx.gpr[SP], STACK);
}

TEST_F(PadExchangeTest, DelayLoopCountsDownThroughMemory)
{
    for (uint32_t n : {0u, 10u}) {
        ctx.gpr[A0] = n;
        ASSERT_EQ(call(DELAY), Outcome::RETURNED);
        EXPECT_EQ(peek(STACK), 0xFFFFFFFFu);
        EXPECT_EQ(ctx.gpr[V0], 0u);
        EXPECT_EQ(ctx.gpr[V1], 0xFFFFFFFFu);
    }
}

} // namespace
} // namespace sio_test
