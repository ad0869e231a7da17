/*
 * Tests the vertical blank handler and the two routines that turn pad buffers into the state word.
 * The pad exchange is stubbed, so the tests write the buffers by hand and the I/O log holds no pad
 * traffic. Each run of the handler begins with empty logs, while the driver's words in RAM carry
 * over; the port alternation and the card hand-over are checked across successive runs in this
 * way. The card tests set up a port's status and request words, then check which port is chosen
 * and whether its transfer is left idle, started or aborted.
 */
#include "sio_fixture.h"

namespace sio_test {
namespace {

constexpr uint32_t VBLANK_HANDLER = 0x3E6C, CONVERT = 0x4428, BUILD = 0x45A4, PAD_EXCHANGE = 0x3A4C;
constexpr uint32_t STATE_WORD = 0x9F00;
constexpr uint32_t STEP_STUB = 0x7800;

class VblankTest : public SioTest {
protected:
    uint32_t i_mask = 0x85;

    void SetUp() override
    {
        SioTest::SetUp();
        stub(PAD_EXCHANGE, {});
        seam(I_MASK, [this](unsigned) { return i_mask; });
    }
    // Writes all 34 bytes, with zeros after the given ones, so nothing from an earlier case is
    // left over.
    void pad_buffer(uint32_t at, std::vector<uint8_t> bytes)
    {
        for (uint32_t i = 0; i < 34; ++i)
            poke_byte(at + i, i < bytes.size() ? bytes[i] : 0);
    }
    Outcome pass()
    {
        calls.clear();
        io.clear();
        return call(VBLANK_HANDLER);
    }
};

TEST_F(VblankTest, Conversion)
{
    struct Case {
        std::vector<uint8_t> buffer;
        uint32_t half;
    };
    // Byte 0 is the exchange status, byte 1 the id, and bytes 2 and 3 the high and low half of the
    // result. For id 0x23 the value is ORed with 0x07C7, then byte 5 above 16 clears bit 6 and
    // byte 6 above 16 clears bit 7; 16 itself clears nothing. The last case gives 0xF008 | 0x07C7
    // = 0xF7CF, then 0xF70F.
    const Case cases[] = {
        {{0x00, 0x41, 0xFE, 0xFF}, 0xFEFF},
        {{0x00, 0x41, 0x12, 0x34, 0, 0x99, 0x99}, 0x1234},
        {{0xFF, 0x41, 0xFE, 0xFF}, 0xAAAA},          // unchanged: the exchange failed
        {{0x00, 0x73, 0xFE, 0xFF}, 0xAAAA},          // other ids: unchanged
        {{0x00, 0x23, 0x00, 0x00, 0, 16, 16}, 0x07C7},
        {{0x00, 0x23, 0x00, 0x00, 0, 16, 17}, 0x07C7 & 0xFF7F},
        {{0x00, 0x23, 0x00, 0x00, 0, 17, 0}, 0x07C7 & 0xFFBF},
        {{0x00, 0x23, 0xF0, 0x08, 0, 200, 200}, (0xF008 | 0x07C7) & 0xFF3F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << uint32_t(c.buffer[1]) << " " << c.half);
        pad_buffer(0x9000, c.buffer);
        // A marker that the failed exchange and the unsupported id must leave in place.
        poke_half(STATE_WORD, 0xAAAA);
        ctx.gpr[A0] = STATE_WORD;
        ctx.gpr[A1] = 0x9000;
        // The conversion must preserve A3 as well as its two arguments.
        ctx.gpr[A3] = 0x3333;
        ASSERT_EQ(call(CONVERT), Outcome::RETURNED);
        EXPECT_EQ(peek_half(STATE_WORD), c.half);
        EXPECT_EQ(ctx.gpr[A3], 0x3333u);
        EXPECT_EQ(ctx.gpr[A0], STATE_WORD);
        EXPECT_EQ(ctx.gpr[A1], 0x9000u);
    }
}

TEST_F(VblankTest, PadStateWord)
{
    pad_buffer(PAD_BUFFER_0, {0x00, 0x41, 0xFE, 0xFF});
    pad_buffer(PAD_BUFFER_1, {0xFF, 0x41, 0x00, 0x00});
    poke(W_PAD_STATE, STATE_WORD);
    // All bits set beforehand, so the zero upper half in the result shows that a failed port does
    // not keep its old buttons.
    poke(STATE_WORD, 0xFFFFFFFF);
    ASSERT_EQ(call(BUILD), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 0x0000FEFFu);
    EXPECT_EQ(peek(STATE_WORD), 0x0000FEFFu);
    EXPECT_EQ(ctx.gpr[SP], STACK);
    pad_buffer(PAD_BUFFER_1, {0x00, 0x23, 0x12, 0x34, 0, 17, 17});
    ASSERT_EQ(call(BUILD), Outcome::RETURNED);
    // Port 1 fills the upper half: 0x1234 | 0x07C7 = 0x17F7, masked to 0x1737, so the word is
    // 0x1737FEFF.
    EXPECT_EQ(ctx.gpr[V0], (((0x1234u | 0x07C7) & 0xFF3F) << 16) | 0xFEFF);
}

TEST_F(VblankTest, PadPollAndLineZero)
{
    struct Case {
        uint32_t enabled, state, veto, ack;
        bool exchanged, built, acknowledged;
    };
    const Case cases[] = {
        {1, 0, 0, 1, true, false, true},  {1, STATE_WORD, 0, 1, true, true, true},
        {0, STATE_WORD, 0, 1, false, false, true}, {1, 0, 1, 1, true, false, false},
        {1, 0, 0, 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.enabled << c.state << c.veto << c.ack);
        poke(PAD_ENABLED, c.enabled);
        poke(W_PAD_STATE, c.state);
        poke(VBLANK_ACK_VETO, c.veto);
        poke(VBLANK_ACK, c.ack);
        poke(CARD_SERVICE, 0);
        // A marker that shows whether the handler rewrote the state word.
        poke(STATE_WORD, 0x12345678);
        ASSERT_EQ(pass(), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[SP], STACK);
        const auto exchanges = calls_to(PAD_EXCHANGE);
        ASSERT_EQ(exchanges.size(), c.exchanged ? 2u : 0u);
        if (c.exchanged) {
            EXPECT_EQ(exchanges[0].a[0], 0u);
            EXPECT_EQ(exchanges[1].a[0], 1u);
        }
        EXPECT_EQ(peek(STATE_WORD) != 0x12345678u, c.built);
        EXPECT_EQ(writes_to(I_STAT), c.acknowledged ? std::vector<uint32_t>{0xFFFFFFFE} : std::vector<uint32_t>{});
        EXPECT_TRUE(calls_to(UNDELIVER_EVENT).empty());
    }
}

TEST_F(VblankTest, CardServiceReArmsAndAlternatesPorts)
{
    poke(CARD_SERVICE, 1);
    // Both ports have status 1, with no request waiting.
    poke_half(B_STATUS, 0x0101);
    poke(W_PORT, 0);
    // The port is flipped before it is served, so a start at 0 gives 1, 0, 1.
    for (uint32_t expected : {1u, 0u, 1u}) {
        ASSERT_EQ(pass(), Outcome::RETURNED);
        EXPECT_EQ(peek(W_PORT), expected);
        std::vector<uint32_t> specs;
        for (const Call& c : calls_to(UNDELIVER_EVENT)) {
            EXPECT_EQ(c.a[0], CARD_CLASS);
            specs.push_back(c.a[1]);
        }
        // All five card events are re-armed on each pass, even with nothing queued.
        EXPECT_EQ(specs, (std::vector<uint32_t>{0x0004, 0x8000, 0x0100, 0x0200, 0x2000}));
        EXPECT_TRUE(calls_to(CHAIN_LINK).empty());
        EXPECT_EQ(ctx.gpr[SP], STACK);
    }
}

TEST_F(VblankTest, StuckTransferIsAborted)
{
    poke(CARD_SERVICE, 1);
    poke(W_PORT, 1);
    poke(VBLANK_ACK, 1);
    // W_ACTIVE still set at a vertical blank marks a transfer that did not finish in time.
    poke(W_ACTIVE, 1);
    poke(W_STEP, 7);
    poke(W_BYPASS, 1);
    poke(W_DATA_PHASE, 1);
    poke_byte(B_STATUS + 1, 4);
    ASSERT_EQ(pass(), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[SP], STACK);
    EXPECT_EQ(peek(W_PORT), 1u);  // not flipped
    EXPECT_EQ(peek(W_ACTIVE), 0u);
    EXPECT_EQ(peek(W_STEP), 0u);
    EXPECT_EQ(peek(W_BYPASS), 0u);
    EXPECT_EQ(peek(W_DATA_PHASE), 1u);  // kept until the next hand-off
    EXPECT_EQ(peek_byte(B_STATUS + 1), 0x11u);
    EXPECT_EQ(peek(W_LAST_PORT), 1u);
    ASSERT_EQ(count(a0_function(0xA9)), 1u);
    // The notice gets the same code that is stored in the port's status byte.
    EXPECT_EQ(calls_to(a0_function(0xA9))[0].a[0], 0x11u);
    EXPECT_EQ(delivered(), (std::vector<uint32_t>{0x0100}));
    ASSERT_EQ(count(CHAIN_UNLINK), 1u);
    EXPECT_EQ(calls_to(CHAIN_UNLINK)[0].a[1], CARD_RECORD);
    EXPECT_EQ(writes_to(I_STAT), (std::vector<uint32_t>{0xFFFFFFFE, 0xFFFFFF7F}));
    EXPECT_EQ(writes_to(I_MASK), (std::vector<uint32_t>{0x05}));
    EXPECT_EQ(writes_to(CTRL), (std::vector<uint32_t>{0x0000, 0x0040, 0x0000}));
    EXPECT_EQ(writes_to(BAUD), (std::vector<uint32_t>{0x0088}));
    EXPECT_EQ(writes_to(MODE), (std::vector<uint32_t>{0x000D}));
    // the delivery comes after A0:A9 and before the unlink
    const auto order = called();
    const auto notice = std::find(order.begin(), order.end(), a0_function(0xA9));
    const auto event = std::find(order.begin(), order.end(), DELIVER_EVENT);
    const auto unlink = std::find(order.begin(), order.end(), CHAIN_UNLINK);
    // A missing notice or event would leave its iterator at the end and fail the comparison. A
    // missing unlink would not, but the count asserted above covers that.
    EXPECT_TRUE(notice < event && event < unlink);
}

TEST_F(VblankTest, QueuedRequestIsHandedOverOnItsPortsTurn)
{
    poke(CARD_SERVICE, 1);
    poke(W_PORT, 1);
    // The low byte belongs to port 0, which is idle with 1.
    poke_half(B_STATUS, 0x0201);  // port 1: a read queued
    card_request(1, 0x10, 5, 0x9000, STEP_STUB);
    poke(W_PORT, 1);
    poke(W_STEP, 0);
    // Leftovers of an earlier transfer, which the hand-over must clear before the first step runs.
    poke(W_DELIVERED, 1);
    poke(W_DATA_COUNT, 9);
    poke(W_DATA_PHASE, 1);
    uint32_t steps_run = 0;
    stub(STEP_STUB, Stub{[&](CPUState&) { ++steps_run; }, {0}, {}, false});
    ASSERT_EQ(pass(), Outcome::RETURNED);  // flips to port 0, idle
    EXPECT_EQ(peek(W_PORT), 0u);
    EXPECT_EQ(steps_run, 0u);
    ASSERT_EQ(pass(), Outcome::RETURNED);  // flips to port 1 and hands over
    EXPECT_EQ(ctx.gpr[SP], STACK);
    EXPECT_EQ(peek(W_PORT), 1u);
    EXPECT_EQ(steps_run, 1u);
    // The counter moves on after the step, so the next acknowledge continues with step 1.
    EXPECT_EQ(peek(W_STEP), 1u);
    EXPECT_EQ(peek(W_DELIVERED), 0u);
    EXPECT_EQ(peek(W_DATA_COUNT), 0u);
    EXPECT_EQ(peek(W_DATA_PHASE), 0u);
    EXPECT_EQ(peek(W_DATA_CURSOR), 0x9000u);
    // These words hold addresses for the chosen port: its status byte here, and its entry in the
    // checksum table, 4 bytes in for port 1, below.
    EXPECT_EQ(peek(W_DATA_DIRECTION), B_STATUS + 1);
    EXPECT_EQ(peek(W_DATA_CHECKSUM), T_CHECKSUM + 4);
    ASSERT_EQ(count(CHAIN_UNLINK), 1u);
    ASSERT_EQ(count(CHAIN_LINK), 1u);
    EXPECT_EQ(calls_to(CHAIN_LINK)[0].a[0], 1u);
    EXPECT_EQ(calls_to(CHAIN_LINK)[0].a[1], CARD_RECORD);
    // the step's 0: line 7 enabled for the next acknowledge
    EXPECT_EQ(writes_to(I_MASK), (std::vector<uint32_t>{0x85}));
}

} // namespace
} // namespace sio_test
