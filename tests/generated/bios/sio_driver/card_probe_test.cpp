/*
 * Drives the four-step card probe one step at a time with scripted card replies. Each step returns
 * 0 to go on, 1 when finished or 0xFFFFFFFF on failure, the results the interrupt handler acts on.
 * SetUp() files a request for port 0, and tests that need port 1 file their own before stepping.
 */
#include "sio_fixture.h"

namespace sio_test {
namespace {

class CardProbeTest : public SioTest {
protected:
    void SetUp() override
    {
        SioTest::SetUp();
        card_request(0, 0x00, 0, 0, PROBE_ENTRY);
    }
    uint32_t step(uint32_t s)
    {
        const uint32_t v = run_step(PROBE_ENTRY, s);
        EXPECT_EQ(ctx.gpr[SP], STACK);
        return v;
    }
};

// Valid counters are 1 to 4. The values with the top bit set would be negative in a signed
// compare, so they check the lower bound as well as 0 does.
TEST_F(CardProbeTest, CounterBounds)
{
    for (uint32_t s : {0u, 5u, 0xFFFFFFFFu, 0x80000000u}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(step(s), 0xFFFFFFFFu);
        EXPECT_FALSE(touched_sio());
    }
}

// The address byte is 0x81 plus the low digit of the port value: 0x13 gives 0x84. CTRL is 0x1003
// with the port bit 0x2000 added. Step 4 finishes on 0x5A and fails on another reply. No event is
// delivered here, because reporting success is left to the handler.
TEST_F(CardProbeTest, AClearCardAnswersTheProbe)
{
    card_request(1, 0x13, 0, 0, PROBE_ENTRY);
    replies = {0x00};
    EXPECT_EQ(step(1), 0u);
    EXPECT_EQ(writes_to(CTRL).front(), 0x3003u);
    EXPECT_EQ(writes_to(DATA), (std::vector<uint32_t>{0x84}));
    EXPECT_EQ(peek(W_SELECT), 0x2000u);
    EXPECT_EQ(peek(W_ACTIVE), 1u);
    EXPECT_EQ(step(2), 0u);
    EXPECT_EQ(writes_to(DATA), (std::vector<uint32_t>{0x52}));
    replies = {0x00};
    EXPECT_EQ(step(3), 0u);
    EXPECT_EQ(writes_to(DATA), (std::vector<uint32_t>{0x00}));
    for (uint32_t reply : {0x5Au, 0x5Bu}) {
        replies = {reply};
        EXPECT_EQ(step(4), reply == 0x5A ? 1u : 0xFFFFFFFFu);
        EXPECT_EQ(writes_to(DATA), (std::vector<uint32_t>{0x00}));
        EXPECT_EQ(writes_to(I_STAT), (std::vector<uint32_t>{0xFFFFFF7F}));
    }
    EXPECT_TRUE(delivered().empty());
}

// With W_PROBE_SHORT set, the last step must still acknowledge the interrupt although it sends
// nothing.
TEST_F(CardProbeTest, ShortEndSendsNoFourthByteButAcknowledges)
{
    poke(W_PROBE_SHORT, 1);
    replies = {0x5A};
    EXPECT_EQ(step(4), 1u);
    EXPECT_TRUE(writes_to(DATA).empty());
    EXPECT_EQ(writes_to(CTRL).size(), 1u);
    EXPECT_EQ(writes_to(I_STAT), (std::vector<uint32_t>{0xFFFFFF7F}));
}

// With 0x0C both bits are set and the outcome is the one for 0x04. Bypass suppresses both reports,
// and 0xF3 shows that the other six bits are ignored. A reported case also sets W_DELIVERED, which
// keeps the handler from sending a second event for the same failure.
TEST_F(CardProbeTest, FlagReportBitTwoWinsOverBitThree)
{
    struct Case {
        uint32_t flag, bypass, result, notice, spec, a0, a1;
    };
    const Case cases[] = {
        {0x0C, 0, 0xFFFFFFFF, 0xA8, 0x8000, 4, 0x0C}, {0x04, 0, 0xFFFFFFFF, 0xA8, 0x8000, 4, 0x04},
        {0x08, 0, 0xFFFFFFFF, 0xAA, 0x2000, 0, 0x08}, {0x0C, 1, 0, 0, 0, 0, 0},
        {0xF3, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.flag << " bypass " << c.bypass);
        calls.clear();
        card_request(1, 0x10, 0, 0, PROBE_ENTRY);
        poke_byte(B_STATUS + 1, 0);
        poke(W_DELIVERED, 0);
        poke(W_LAST_PORT, 0);
        poke(W_BYPASS, c.bypass);
        replies = {c.flag};
        EXPECT_EQ(step(3), c.result);
        const bool reported = c.notice != 0;
        EXPECT_EQ(peek_byte(B_STATUS + 1), reported ? 1u : 0u);
        EXPECT_EQ(peek(W_DELIVERED), reported ? 1u : 0u);
        EXPECT_EQ(peek(W_LAST_PORT), reported ? 1u : 0u);
        EXPECT_EQ(delivered(), reported ? std::vector<uint32_t>{c.spec} : std::vector<uint32_t>{});
        EXPECT_EQ(count(a0_function(0xA8)) + count(a0_function(0xAA)), reported ? 1u : 0u);
        if (reported) {
            ASSERT_EQ(count(a0_function(c.notice)), 1u);
            EXPECT_EQ(calls_to(a0_function(c.notice))[0].a[0], c.a0);
            EXPECT_EQ(calls_to(a0_function(c.notice))[0].a[1], c.a1);
        }
    }
}

// The two calls read the status byte of the port in A0. The first is also tried with 0x02, the
// status of a running receive; the second is tried with 0x01, 0x11 and 0x21.
TEST_F(CardProbeTest, StatusCalls)
{
    for (uint32_t status : {0x01u, 0x11u, 0x21u, 0x02u}) {
        poke_byte(B_STATUS + 1, status);
        ctx.gpr[A0] = 1;
        EXPECT_EQ(call(0x350C), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[V0], status);
    }
    for (uint32_t status : {0x01u, 0x11u, 0x21u}) {
        poke_byte(B_STATUS, status);
        ctx.gpr[A0] = 0;
        EXPECT_EQ(call(0x3524), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[V0], status);
    }
}

} // namespace
} // namespace sio_test
