/*
 * Checks the card read as thirteen separate steps, each reading a reply, usually sending a byte,
 * and returning 0, 1 or 0xFFFFFFFF. The steps share RAM state: step 10 seeds the checksum from the
 * sector number, the data-phase interrupt service extends it over 127 bytes, step 12 adds the last
 * byte and step 13 compares it. Tests enter a step directly, so they first set the words that
 * earlier steps would have left.
 */
#include "sio_fixture.h"

namespace sio_test {
namespace {

constexpr uint32_t BUFFER = 0x9000;

class CardReadTest : public SioTest {
protected:
    void SetUp() override
    {
        SioTest::SetUp();
        card_request(0, 0x00, 0x123, BUFFER, READ_ENTRY);
    }
    uint32_t step(uint32_t s) { return run_step(READ_ENTRY, s); }
};

TEST_F(CardReadTest, CounterOutsideOneToThirteenFailsWithoutTouchingSio)
{
    for (uint32_t s : {0u, 14u, 0x80000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(s);
        // Stored before the snapshot so that the counter itself does not count as a change.
        poke(W_STEP, s);
        snapshot_ram();
        EXPECT_EQ(step(s), 0xFFFFFFFFu);
        EXPECT_FALSE(touched_sio());
        expect_only_changed({});
    }
}

// The request from SetUp() is for sector 0x123, so steps 5 and 6 send 0x01 and 0x23, and steps 10
// and 11 expect the card to echo those same bytes. Steps 6 and 7 get 0x77 to show that their
// replies are not checked. A wrong reply fails the step, yet its byte still goes out.
TEST_F(CardReadTest, StepsSendTheCommandBytesAndCheckTheReplies)
{
    // step, reply read by the step, byte expected on the wire, result
    struct Case {
        uint32_t s, reply, sent, result;
    };
    const Case cases[] = {
        {2, 0x00, 0x52, 0},          {3, 0x00, 0x00, 0},          {4, 0x5A, 0x00, 0},
        {4, 0x5B, 0x00, 0xFFFFFFFF}, {5, 0x5D, 0x01, 0},          {5, 0x5C, 0x01, 0xFFFFFFFF},
        {6, 0x77, 0x23, 0},          {7, 0x77, 0x00, 0},          {8, 0x5C, 0x00, 0},
        {8, 0x5D, 0x00, 0xFFFFFFFF}, {9, 0x5D, 0x00, 0},          {9, 0x5A, 0x00, 0xFFFFFFFF},
        {10, 0x01, 0x00, 0},         {10, 0x02, 0x00, 0xFFFFFFFF}, {11, 0x23, 0x00, 0},
        {11, 0x24, 0x00, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << c.s << " reply 0x" << std::hex << c.reply);
        // Cleared so that a data phase started in one case cannot carry over into the next.
        poke(W_DATA_PHASE, 0);
        replies = {c.reply};
        EXPECT_EQ(step(c.s), c.result);
        EXPECT_EQ(writes_to(DATA), (std::vector<uint32_t>{c.sent}));
        // every step acknowledges after sending, failing or not
        EXPECT_EQ(writes_to(I_STAT), (std::vector<uint32_t>{0xFFFFFF7F}));
        ASSERT_EQ(writes_to(CTRL).size(), 1u);
        EXPECT_TRUE(writes_to(CTRL)[0] & 0x10);
    }
}

// The low digit of the port value is added to 0x81, so 0x13 and 0x03 both give 0x84. Port 1 adds
// 0x2000 to the control value, 0x1003 becoming 0x3003, and the same bit is kept in W_SELECT for
// the later steps.
TEST_F(CardReadTest, StepOneSelectsThePortAndSendsTheAddressByte)
{
    struct Case {
        uint32_t p, port_value, ctrl, select, address;
    };
    for (const Case& c : {Case{0, 0x00, 0x1003, 0, 0x81}, Case{1, 0x10, 0x3003, 0x2000, 0x81},
                          Case{1, 0x13, 0x3003, 0x2000, 0x84}, Case{0, 0x03, 0x1003, 0, 0x84}}) {
        SCOPED_TRACE(c.port_value);
        card_request(c.p, c.port_value, 7, BUFFER, READ_ENTRY);
        poke(W_ACTIVE, 0);
        EXPECT_EQ(step(1), 0u);
        EXPECT_EQ(peek(W_SELECT), c.select);
        EXPECT_EQ(peek(W_ACTIVE), 1u);
        EXPECT_EQ(writes_to(DATA), (std::vector<uint32_t>{c.address}));
        EXPECT_EQ(reads_of(DATA), 1u);  // the receiver is drained first
        // control first, then the drain, then the address byte
        ASSERT_GE(io.size(), 3u);
        EXPECT_TRUE(io[0].write && io[0].address == CTRL && io[0].value == c.ctrl);
        EXPECT_TRUE(!io[1].write && io[1].address == DATA);
        EXPECT_TRUE(io[2].write && io[2].address == DATA);
    }
}

// Only bit 3 matters to the read: 0x04 passes here although the probe reports it, and 0xF7 has the
// other seven bits set. A report fails the step and records itself in W_DELIVERED so that the
// handler adds no event of its own. The stack pointer must be restored on both paths.
TEST_F(CardReadTest, FlagByteNewCardIsReportedUnlessBypassed)
{
    struct Case {
        uint32_t flag, bypass, result;
        bool reported;
    };
    for (const Case& c : {Case{0x08, 0, 0xFFFFFFFF, true}, Case{0x08, 1, 0, false}, Case{0x04, 0, 0, false},
                          Case{0xF7, 0, 0, false}}) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.flag << " bypass " << c.bypass);
        calls.clear();
        card_request(1, 0x10, 7, BUFFER, READ_ENTRY);
        poke_byte(B_STATUS + 1, 2);
        poke(W_DELIVERED, 0);
        poke(W_LAST_PORT, 0);
        poke(W_BYPASS, c.bypass);
        replies = {c.flag};
        const uint32_t sp = ctx.gpr[SP] = STACK;
        EXPECT_EQ(step(3), c.result);
        EXPECT_EQ(ctx.gpr[SP], sp);
        EXPECT_EQ(writes_to(DATA), (std::vector<uint32_t>{0x00}));
        EXPECT_EQ(peek_byte(B_STATUS + 1), c.reported ? 1u : 2u);
        EXPECT_EQ(peek(W_DELIVERED), c.reported ? 1u : 0u);
        EXPECT_EQ(peek(W_LAST_PORT), c.reported ? 1u : 0u);
        EXPECT_EQ(count(a0_function(0xAA)), c.reported ? 1u : 0u);
        EXPECT_EQ(delivered(), c.reported ? std::vector<uint32_t>{0x2000} : std::vector<uint32_t>{});
        if (c.reported) {
            EXPECT_EQ(calls_to(a0_function(0xAA))[0].a[0], 1u);
        }
    }
}

// Sector 0x3FF splits into 0x03 and 0xFF and seeds the checksum with 0x03 ^ 0xFF = 0xFC. Sector
// 0x400 gives 0x04, 0x00 and 0x04, so the number is sent as given, not clamped. The seed replaces
// the old word, here 0xDEAD, and step 10 also zeroes the port's READ_SEND byte.
TEST_F(CardReadTest, SectorBytesAndChecksumSeed)
{
    for (uint32_t sector : {0x3FFu, 0x400u}) {
        SCOPED_TRACE(sector);
        card_request(0, 0, sector, BUFFER, READ_ENTRY);
        replies = {0x5D};
        EXPECT_EQ(step(5), 0u);
        EXPECT_EQ(writes_to(DATA), (std::vector<uint32_t>{sector >> 8}));
        replies = {0};
        EXPECT_EQ(step(6), 0u);
        EXPECT_EQ(writes_to(DATA), (std::vector<uint32_t>{sector & 0xFF}));
        poke_byte(READ_SEND, 0x55);
        poke(T_CHECKSUM, 0xDEAD);
        replies = {sector >> 8};
        EXPECT_EQ(step(10), 0u);
        EXPECT_EQ(peek(T_CHECKSUM), (sector >> 8) ^ (sector & 0xFF));
        EXPECT_EQ(peek_byte(READ_SEND), 0u);
    }
}

// The expected echoes are 0x01 and 0x23, so 0x02 and 0x24 are each off by one. The seed and the
// data phase depend on a match; otherwise bytes would be collected for a sector the card did not
// confirm.
TEST_F(CardReadTest, MismatchedConfirmationLeavesChecksumAndDataPhaseAlone)
{
    poke(T_CHECKSUM, 0xDEAD);
    poke_byte(READ_SEND, 0x55);
    replies = {0x02};
    EXPECT_EQ(step(10), 0xFFFFFFFFu);
    EXPECT_EQ(peek(T_CHECKSUM), 0xDEADu);
    EXPECT_EQ(peek_byte(READ_SEND), 0x55u);
    poke(W_DATA_PHASE, 0);
    replies = {0x24};
    EXPECT_EQ(step(11), 0xFFFFFFFFu);
    EXPECT_EQ(peek(W_DATA_PHASE), 0u);
    EXPECT_EQ(writes_to(DATA), (std::vector<uint32_t>{0x55}));  // the byte at 0xAE98 + p went out
}

// Completes the 127 bytes stored by the interrupt service. The checksum becomes 0x0F ^ 0xA5 =
// 0xAA.
TEST_F(CardReadTest, StepTwelveStoresTheLastDataByte)
{
    poke(T_CHECKSUM, 0x0F);
    replies = {0xA5};
    EXPECT_EQ(step(12), 0u);
    EXPECT_EQ(peek_byte(BUFFER + 127), 0xA5u);
    EXPECT_EQ(peek(T_CHECKSUM), 0x0Fu ^ 0xA5u);
}

// On a checksum match the step polls STAT until bit 1 is set, here on the third poll, then reads
// the end byte, and 0x47 alone gives success among those tried. On a mismatch it returns at once,
// with no poll and a single data read.
TEST_F(CardReadTest, StepThirteenComparesTheChecksumThenWaitsForTheEndByte)
{
    struct Case {
        uint32_t checksum_reply, end, result;
        bool end_read;
    };
    for (const Case& c : {Case{0x3C, 0x47, 1, true}, Case{0x3C, 0x4E, 0xFFFFFFFF, true},
                          Case{0x3C, 0xFF, 0xFFFFFFFF, true}, Case{0x3D, 0x47, 0xFFFFFFFF, false}}) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.checksum_reply << " " << c.end);
        poke(T_CHECKSUM, 0x3C);
        replies = {c.checksum_reply, c.end};
        std::vector<uint32_t> statuses = {0, 0, 2};
        size_t polls = 0;
        // The index is clamped to the last entry, so further polls would keep seeing 2 and the
        // wait could not run on.
        seam(STAT, [&](unsigned) { return statuses[std::min(polls++, statuses.size() - 1)]; });
        EXPECT_EQ(step(13), c.result);
        EXPECT_EQ(reads_of(DATA), c.end_read ? 2u : 1u);
        EXPECT_EQ(polls, c.end_read ? 3u : 0u);
    }
}

// A byte compare would find 0x3C equal to 0x3C and go on to accept the end byte 0x47.
TEST_F(CardReadTest, WholeWordChecksumCompare)
{
    poke(T_CHECKSUM, 0x13C);  // a checksum word beyond a byte never matches
    replies = {0x3C, 0x47};
    EXPECT_EQ(step(13), 0xFFFFFFFFu);
}

} // namespace
} // namespace sio_test
