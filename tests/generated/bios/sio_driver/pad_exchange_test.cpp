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

// The exchange's routines from 0x3C00 on and their resume points are rows of the table.
TEST_F(PadExchangeTest, EveryEntryAndResumePointIsARow)
{
    const uint32_t rows[] = {
        // routine entries
        0x3A4C, 0x3C00, 0x3C08, 0x3C10, 0x3C18, 0x3C28, 0x3C30, 0x3C38, 0x3C40, 0x3C48, 0x3C4C, 0x3C60, 0x3C70,
        0x3D9C, 0x3DD8, 0x3DE8, 0x3E4C,
        // resume points
        0x3AC4, 0x3AD4, 0x3AE8, 0x3AF0, 0x3B04, 0x3B1C, 0x3B38, 0x3B4C, 0x3B5C, 0x3B60, 0x3B74, 0x3B8C, 0x3BA4,
        0x3BB8, 0x3BD0, 0x3BD4, 0x3BD8, 0x3BEC, 0x3C2C, 0x3C3C, 0x3C5C, 0x3C74, 0x3C80, 0x3C94, 0x3CB4, 0x3CC8,
        0x3CD8, 0x3CEC, 0x3D00, 0x3D10, 0x3D1C, 0x3D34, 0x3D48, 0x3D58, 0x3DA4, 0x3DE0, 0x3DF0, 0x3DF8, 0x3E00,
        0x3E08, 0x3E14, 0x3E28, 0x3E2C, 0x3E40, 0x3E48, 0x3E50, 0x3E58, 0x3E60};
    for (uint32_t a : rows) {
        bool found = false;
        for (const BiosDispatchEntry* r = k_test_routine_tables.bios; r && (r->address || r->routine); ++r)
            found |= r->address == a;
        EXPECT_TRUE(found) << std::hex << "0x" << a;
    }
}

// An exchange taken up again at its rows, as a saved state resumes it: the frame and registers
// as the exchange leaves them (port 0, id 0x41: two data bytes), entered at a row.
TEST_F(PadExchangeTest, ResumedAtItsRowsItFinishesTheExchange)
{
    constexpr uint32_t FRAME = STACK - 64;
    struct Case {
        uint32_t at, k, t9;
        std::vector<uint32_t> replies;
        uint32_t status;
        std::vector<uint32_t> stored;  // buf[2], buf[3]
    };
    const Case cases[] = {
        {0x3C00, 0, 0, {0x5A, 0xAA, 0xBB}, 0x00, {0xAA, 0xBB}},  // the third byte's return from the delay
        {0x3C28, 0, 0, {0x5A, 0xAA, 0xBB}, 0x00, {0xAA, 0xBB}},
        {0x3C4C, 5, 0, {0xAA, 0xBB}, 0x00, {0xAA, 0xBB}},        // the data start sets k = 0
        {0x3C5C, 1, 0, {0xBB}, 0x00, {0xEE, 0xBB}},              // the head of the odd byte
        {0x3D1C, 1, 0, {0xBB}, 0x00, {0xEE, 0xBB}},              // the odd byte's return from the delay
        {0x3DA4, 1, 0x80003C5C, {0xBB}, 0x00, {0xEE, 0xBB}},     // the wait before the odd byte
        {0x3C40, 0, 0, {0xAA, 0xBB}, 0x00, {0xAA, 0xBB}},
        {0x3C30, 0, 0, {0xAA, 0xBB}, 0xFF, {0xEE, 0xEE}},        // t5 is not 0x5A: failure
        {0x3DE8, 0, 0, {}, 0xFF, {0xEE, 0xEE}},
        {0x3E48, 0, 0, {}, 0xFF, {0xEE, 0xEE}},                 // s0 the last register restored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "0x" << c.at);
        for (uint32_t i = 0; i < 4; ++i)
            poke_byte(BUF0 + i, 0xEE);
        for (uint32_t i = 0; i < 10; ++i)
            poke(FRAME + 24 + 4 * i, 0x5000 + i);
        poke(FRAME + 60, STOP);
        ctx.gpr[SP] = FRAME;
        const uint32_t regs[] = {S0, S1, S2, S3, S4, S5, S6, S7, FP, T9, T5, A0};
        const uint32_t values[] = {0, BUF0, 0, 0, 0, 2, c.k, 0x1F800000, 0xBF800000, c.t9, 0, 0};
        for (uint32_t i = 0; i < 12; ++i)
            ctx.gpr[regs[i]] = values[i];
        replies.assign(c.replies.begin(), c.replies.end());
        ASSERT_EQ(resume(c.at), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[SP], STACK);
        EXPECT_EQ(peek_byte(BUF0), c.status);
        EXPECT_EQ(peek_byte(BUF0 + 2), c.stored[0]);
        EXPECT_EQ(peek_byte(BUF0 + 3), c.stored[1]);
        EXPECT_EQ(ctx.gpr[S0], 0x5000u);  // the caller's registers back
    }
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
