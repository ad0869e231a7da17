/*
 * Checks the card write as ten separate steps, driven with scripted replies. Step 3 keeps the
 * card's flag byte for step 10, step 5 seeds the checksum, step 6 extends it and starts the data
 * phase, and step 7 sends the result. Since each test enters a step directly, it must first set
 * the flag, checksum or status that earlier steps would have left.
 */
#include "sio_fixture.h"

namespace sio_test {
namespace {

constexpr uint32_t BUFFER = 0x9000;

class CardWriteTest : public SioTest {
protected:
    void SetUp() override
    {
        SioTest::SetUp();
        card_request(0, 0x00, 0x123, BUFFER, WRITE_ENTRY);
    }
    uint32_t step(uint32_t s)
    {
        const uint32_t v = run_step(WRITE_ENTRY, s);
        EXPECT_EQ(ctx.gpr[SP], STACK);  // the frame is released on every path
        return v;
    }
};

TEST_F(CardWriteTest, CounterOutsideOneToTenFailsWithoutFrameOrSio)
{
    for (uint32_t s : {0u, 11u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(s);
        // Written ahead of the snapshot, so the counter does not show up as a change.
        poke(W_STEP, s);
        snapshot_ram();
        EXPECT_EQ(step(s), 0xFFFFFFFFu);
        EXPECT_FALSE(touched_sio());
        expect_only_changed({});  // no frame: the stack is not written
    }
}

// Sector 0x123 makes step 5 send 0x01. Steps 4, 5 and 9 check for 0x5A, 0x5D and 0x5C, and a wrong
// reply still lets the byte go out and the interrupt be acknowledged. Steps 1, 6, 7 and 10 have
// tests of their own.
TEST_F(CardWriteTest, StepsSendTheCommandBytesAndCheckTheReplies)
{
    struct Case {
        uint32_t s, reply;
        std::vector<uint32_t> sent;
        uint32_t result;
    };
    const Case cases[] = {
        {2, 0x00, {0x57}, 0},          {3, 0x00, {0x00}, 0}, {4, 0x5A, {0x00}, 0},
        {4, 0x5B, {0x00}, 0xFFFFFFFF}, {5, 0x5D, {0x01}, 0}, {5, 0x5A, {0x01}, 0xFFFFFFFF},
        {8, 0x00, {0x00}, 0},          {9, 0x5C, {0x00}, 0}, {9, 0x5D, {0x00}, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << c.s << " reply 0x" << std::hex << c.reply);
        poke(W_BYPASS, 0);
        replies = {c.reply};
        EXPECT_EQ(step(c.s), c.result);
        EXPECT_EQ(writes_to(DATA), c.sent);
        EXPECT_EQ(writes_to(I_STAT), (std::vector<uint32_t>{0xFFFFFF7F}));
    }
}

// For sector 0x3FF, step 5 stores the high byte 0x03 and step 6 makes it 0x03 ^ 0xFF = 0xFC. Step
// 6 also sets W_DATA_PHASE, handing the following interrupts to the data-phase service, which
// sends the 128 data bytes before step 7 runs.
TEST_F(CardWriteTest, ChecksumCoversTheSectorBytes)
{
    poke(T_CHECKSUM, 0xDEAD);
    replies = {0x5A};
    EXPECT_EQ(step(5), 0xFFFFFFFFu);
    EXPECT_EQ(peek(T_CHECKSUM), 0xDEADu);  // seeded only on a match
    card_request(0, 0, 0x3FF, BUFFER, WRITE_ENTRY);
    replies = {0x5D};
    EXPECT_EQ(step(5), 0u);
    EXPECT_EQ(peek(T_CHECKSUM), 0x03u);
    poke(W_DATA_PHASE, 0);
    EXPECT_EQ(step(6), 0u);
    EXPECT_EQ(writes_to(DATA), (std::vector<uint32_t>{0xFF}));
    EXPECT_EQ(peek(T_CHECKSUM), 0xFCu);
    EXPECT_EQ(peek(W_DATA_PHASE), 1u);
    // step 7 reads twice and sends the checksum's low byte
    poke(T_CHECKSUM, 0x1A5);
    EXPECT_EQ(step(7), 0u);
    EXPECT_EQ(reads_of(DATA), 2u);
    EXPECT_EQ(writes_to(DATA), (std::vector<uint32_t>{0xA5}));
    EXPECT_EQ(writes_to(I_STAT), (std::vector<uint32_t>{0xFFFFFF7F}));
}

// The address byte is 0x81 + 2 = 0x83 for port value 0x12, and port 1 turns the control value
// 0x1003 into 0x3003.
TEST_F(CardWriteTest, StepOneSelectsThePort)
{
    card_request(1, 0x12, 0, BUFFER, WRITE_ENTRY);
    EXPECT_EQ(step(1), 0u);
    EXPECT_EQ(writes_to(CTRL).front(), 0x3003u);
    EXPECT_EQ(writes_to(DATA), (std::vector<uint32_t>{0x83}));
    EXPECT_EQ(peek(W_SELECT), 0x2000u);
    EXPECT_EQ(peek(W_ACTIVE), 1u);
}

// Bit 3 stops the write unless bypassed. Bit 2 does not: with 0x04 the step returns 0 and the byte
// stays in WRITE_FLAG, where step 10 finds it. The byte is stored even when the step fails.
TEST_F(CardWriteTest, FlagByteIsKeptAndANewCardStopsTheWrite)
{
    struct Case {
        uint32_t flag, bypass, result;
        bool reported;
    };
    for (const Case& c : {Case{0x08, 0, 0xFFFFFFFF, true}, Case{0x08, 1, 0, false}, Case{0x04, 0, 0, false}}) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.flag << " bypass " << c.bypass);
        calls.clear();
        poke_byte(B_STATUS, 4);
        poke(W_DELIVERED, 0);
        poke(W_BYPASS, c.bypass);
        replies = {c.flag};
        EXPECT_EQ(step(3), c.result);
        EXPECT_EQ(writes_to(DATA), (std::vector<uint32_t>{0x00}));  // sent before the check
        EXPECT_EQ(peek_byte(WRITE_FLAG), c.flag);
        EXPECT_EQ(peek_byte(B_STATUS), c.reported ? 1u : 4u);
        EXPECT_EQ(peek(W_DELIVERED), c.reported ? 1u : 0u);
        EXPECT_EQ(delivered(), c.reported ? std::vector<uint32_t>{0x2000} : std::vector<uint32_t>{});
        EXPECT_EQ(count(a0_function(0xAA)), c.reported ? 1u : 0u);
    }
}

// Step 10 checks the reply first, then the kept flag, then the end byte. So 0x04 is reported even
// when the end byte 0x4E fails the write, but not when the reply is 0x5C instead of 0x5D. A
// reported error does not change the result: with end byte 0x47 the step still returns 1, and
// W_DELIVERED then keeps the handler from announcing success.
TEST_F(CardWriteTest, EndOfTheWrite)
{
    // flag byte kept by step 3, bypass, reply to step 10, end byte
    struct Case {
        uint32_t flag, bypass, reply, end, result;
        bool error_reported;
    };
    const Case cases[] = {
        {0x00, 0, 0x5D, 0x47, 1, false},          {0x04, 0, 0x5D, 0x47, 1, true},
        {0x04, 1, 0x5D, 0x47, 1, false},          {0x04, 0, 0x5D, 0x4E, 0xFFFFFFFF, true},
        {0x00, 0, 0x5D, 0xFF, 0xFFFFFFFF, false}, {0x04, 0, 0x5C, 0x47, 0xFFFFFFFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.flag << " " << c.bypass << " " << c.reply << " "
                                          << c.end);
        calls.clear();
        card_request(1, 0x10, 0, BUFFER, WRITE_ENTRY);
        poke_byte(WRITE_FLAG + 1, c.flag);
        poke_byte(B_STATUS + 1, 4);
        poke(W_DELIVERED, 0);
        poke(W_LAST_PORT, 0);
        poke(W_BYPASS, c.bypass);
        // The first entry answers the step's opening read and the second is the end byte, which is
        // not reached when the first is wrong.
        replies = {c.reply, c.end};
        EXPECT_EQ(step(10), c.result);
        EXPECT_EQ(writes_to(DATA), (std::vector<uint32_t>{0x00}));   // the end byte is not answered
        EXPECT_EQ(writes_to(I_STAT).size(), 1u);
        EXPECT_EQ(delivered(), c.error_reported ? std::vector<uint32_t>{0x8001} : std::vector<uint32_t>{});
        EXPECT_EQ(peek(W_DELIVERED), c.error_reported ? 1u : 0u);
        EXPECT_EQ(peek_byte(B_STATUS + 1), c.error_reported ? 1u : 4u);
        if (c.error_reported) {
            ASSERT_EQ(count(a0_function(0xAA)), 1u);
            // The notice gets the address of port 1's kept flag byte, not its value.
            EXPECT_EQ(calls_to(a0_function(0xAA))[0].a[0], WRITE_FLAG + 1);
            EXPECT_EQ(peek(W_LAST_PORT), 1u);
        }
    }
}

} // namespace
} // namespace sio_test
