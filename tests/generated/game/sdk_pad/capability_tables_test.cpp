/*
 * Checks how a pad's capability data is requested and stored in three tables: identifiers,
 * actuators and data blocks. The layout routine places the tables in a caller's buffer from the
 * counts in the port record and installs a builder and a parser. The builder turns the current
 * step and item into a command, and the parser stores the reply and moves to the next item. Steps
 * 2, 3 and 4 fill the three tables in turn, and the item index and the bytes left of a block carry
 * over between replies.
 */
#include "pad_test.h"

namespace {

using namespace pad_test;

constexpr uint32_t RECEIVE = 0x80090600;
constexpr uint32_t AREA = PORT_1 + REC_CAP_AREA;
constexpr uint32_t TA = PORT_1 + 0x64;   // the first word boundary in the area

class CapabilityTablesTest : public PadTest {
protected:
    void SetUp() override
    {
        PadTest::SetUp();
        poke(SLOT_READY, READY_CHECK);
        poke(PORT_1 + REC_RX_BUFFER, RECEIVE);
    }
    void counts(uint32_t ids, uint32_t actuators, uint32_t blocks)
    {
        poke_byte(PORT_1 + REC_ID_COUNT, ids);
        poke_byte(PORT_1 + REC_ACT_COUNT, actuators);
        poke_byte(PORT_1 + REC_BLOCK_COUNT, blocks);
    }
    // The layout as the default parser asks for it.
    uint32_t lay_out(uint32_t buffer)
    {
        // The layout is accepted only with a nonzero identifier and step 0xFF, so both are set
        // here for the tests that expect success.
        poke_half(PORT_1 + REC_ID_CURRENT, 0x1234);
        poke_byte(PORT_1 + REC_CONFIG_STEP, 0xFF);
        ctx.gpr[psx::A0] = PORT_1;
        ctx.gpr[psx::A1] = buffer;
        EXPECT_EQ(call(LAY_OUT_TABLES), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        return ctx.gpr[psx::V0];
    }
    // Overwrites only as many bytes as are given; the rest of the buffer keeps the previous reply.
    void reply(std::initializer_list<uint8_t> bytes)
    {
        uint32_t i = 0;
        for (uint8_t b : bytes)
            poke_byte(RECEIVE + i++, b);
    }
    uint32_t parse(uint32_t step)
    {
        // The step selects the table that the parser fills, so it is set before each call.
        poke_byte(PORT_1 + REC_CONFIG_STEP, step);
        ctx.gpr[psx::A0] = PORT_1;
        EXPECT_EQ(call(TABLE_PARSER), Outcome::RETURNED);
        return ctx.gpr[psx::V0];
    }
};

TEST_F(CapabilityTablesTest, TheLayoutPlacesThreeTablesAndInstallsItsRoutines)
{
    counts(3, 2, 2);
    ASSERT_EQ(lay_out(AREA), 1u);
    EXPECT_EQ(peek(PORT_1 + REC_ID_TABLE), TA);
    // Three identifiers of two bytes take 6 bytes, rounded up to 8; two actuator entries of five
    // bytes take 10, rounded up to 12.
    EXPECT_EQ(peek(PORT_1 + REC_ACT_TABLE), TA + 8);
    EXPECT_EQ(peek(PORT_1 + REC_BLOCK_TABLE), TA + 8 + 12);
    EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_STATUS), 4u);
    EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_STEP), 1u);
    EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_ITEM), 0u);
    EXPECT_EQ(peek(PORT_1 + REC_BUILDER), TABLE_BUILDER);
    EXPECT_EQ(peek(PORT_1 + REC_PARSER), TABLE_PARSER);
}

TEST_F(CapabilityTablesTest, TableStartsFollowTheCounts)
{
    struct Case {
        uint32_t buffer, ids, actuators, ta, tb, tc;
    };
    // The buffer start and each table end are rounded up to a word. With 0x80090803, four
    // identifiers and three actuators, the tables start at 804, 804 + 8 = 80C and 80C + 16 = 81C.
    for (const Case& c : {Case{0x80090800, 0, 0, 0x80090800, 0x80090800, 0x80090800},
                          Case{0x80090801, 1, 1, 0x80090804, 0x80090808, 0x80090810},
                          Case{0x80090803, 4, 3, 0x80090804, 0x8009080C, 0x8009081C},
                          Case{0x80090804, 5, 4, 0x80090804, 0x80090810, 0x80090824}}) {
        SCOPED_TRACE(c.buffer);
        // A nonzero actuator table pointer means the tables are already laid out, which would
        // refuse every case after the first.
        poke(PORT_1 + REC_ACT_TABLE, 0);
        counts(c.ids, c.actuators, 1);
        ASSERT_EQ(lay_out(c.buffer), 1u);
        EXPECT_EQ(peek(PORT_1 + REC_ID_TABLE), c.ta);
        EXPECT_EQ(peek(PORT_1 + REC_ACT_TABLE), c.tb);
        EXPECT_EQ(peek(PORT_1 + REC_BLOCK_TABLE), c.tc);
    }
}

TEST_F(CapabilityTablesTest, TheLayoutIsRefusedWithoutChangingAnything)
{
    struct Case {
        const char* what;
        uint32_t buffer, laid_out, identifier, step;
    };
    // Each case breaks one condition and keeps the others valid.
    for (const Case& c : {Case{"no buffer", 0, 0, 0x1234, 0xFF}, Case{"laid out", AREA, 0x80090900, 0x1234, 0xFF},
                          Case{"no identifier", AREA, 0, 0, 0xFF}, Case{"still querying", AREA, 0, 0x1234, 4}}) {
        SCOPED_TRACE(c.what);
        counts(3, 2, 2);
        poke(PORT_1 + REC_ACT_TABLE, c.laid_out);
        poke_half(PORT_1 + REC_ID_CURRENT, c.identifier);
        poke_byte(PORT_1 + REC_CONFIG_STEP, c.step);
        snapshot_ram();
        ctx.gpr[psx::A0] = PORT_1;
        ctx.gpr[psx::A1] = c.buffer;
        ASSERT_EQ(call(LAY_OUT_TABLES), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], 0u);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        expect_only_changed({{STACK - 32, 32}});
    }
}

TEST_F(CapabilityTablesTest, TheBuilderAsksForTheCurrentEntry)
{
    struct Case {
        uint32_t step, left, command, param_count;
    };
    // At step 4 the bytes left decide between opening a block with 0x47 and continuing it with
    // 0x4B, which takes no parameter. Steps outside 2 to 4 prepare nothing.
    for (const Case& c : {Case{2, 0, 0x4C, 1}, Case{3, 0, 0x46, 1}, Case{4, 0, 0x47, 1}, Case{4, 3, 0x4B, 0},
                          Case{1, 0, 0, 9}, Case{5, 0, 0, 9}, Case{0xFE, 0, 0, 9}}) {
        SCOPED_TRACE(testing::Message() << c.step << " " << c.left);
        poke_byte(PORT_1 + REC_PENDING, 0);
        // The value 9 is not a count the builder sets, so it shows when the field was left alone.
        poke_byte(PORT_1 + REC_PARAM_COUNT, 9);
        poke_byte(PORT_1 + REC_PARAM_BYTE, 0);
        poke_byte(PORT_1 + REC_CONFIG_ITEM, 6);
        poke_byte(PORT_1 + REC_BLOCK_LEFT, c.left);
        poke_byte(PORT_1 + REC_CONFIG_STEP, c.step);
        ctx.gpr[psx::A0] = PORT_1;
        ASSERT_EQ(call(TABLE_BUILDER), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        EXPECT_EQ(peek_byte(PORT_1 + REC_PENDING), c.command);
        EXPECT_EQ(peek_byte(PORT_1 + REC_PARAM_COUNT), c.param_count);
        EXPECT_EQ(peek_byte(PORT_1 + REC_PARAM_BYTE), c.param_count == 1 ? 6u : 0u);
    }
}

TEST_F(CapabilityTablesTest, IdentifiersFillTheirTableUntilTheCount)
{
    counts(3, 0, 0);
    ASSERT_EQ(lay_out(AREA), 1u);
    const uint16_t ids[3] = {0x1234, 0xBEEF, 0x0001};
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Identifiers arrive high byte first in reply bytes 4 and 5.
        reply({0x41, 0x5A, 0, 0, static_cast<uint8_t>(ids[i] >> 8), static_cast<uint8_t>(ids[i])});
        // The parser returns 1 when the table is full and sets the item back to 0 for the next
        // one.
        EXPECT_EQ(parse(2), i == 2 ? 1u : 0u);
        EXPECT_EQ(peek_half(TA + 2 * i), ids[i]);
        EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_ITEM), i == 2 ? 0u : i + 1);
    }
}

TEST_F(CapabilityTablesTest, ActuatorEntriesSplitTheirSecondByte)
{
    counts(1, 2, 0);
    ASSERT_EQ(lay_out(AREA), 1u);
    const uint32_t tb = TA + 4;
    // A stale count would make the first block request a continuation, so the parser has to clear
    // it after the last actuator.
    poke_byte(PORT_1 + REC_BLOCK_LEFT, 9);
    reply({0x41, 0x5A, 0, 0, 0x01, 0x81, 0x02, 0x64});
    EXPECT_EQ(parse(3), 0u);
    reply({0x41, 0x5A, 0, 0, 0x02, 0x7F, 0x01, 0x0A});
    EXPECT_EQ(parse(3), 1u);
    // The top bit of the second byte moves to a fifth byte: 0x81 is stored as 0x01 and 1, 0x7F as
    // 0x7F and 0.
    const uint32_t expected[10] = {0x01, 0x01, 0x02, 0x64, 1, 0x02, 0x7F, 0x01, 0x0A, 0};
    for (uint32_t b = 0; b < 10; ++b)
        EXPECT_EQ(peek_byte(tb + b), expected[b]) << b;
    EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_ITEM), 0u);
    EXPECT_EQ(peek_byte(PORT_1 + REC_BLOCK_LEFT), 0u);
}

// Data blocks: the first reply (0x47) brings three bytes, each continuation (0x4B) six.
TEST_F(CapabilityTablesTest, DataBlocksArriveInThreeAndSixByteReplies)
{
    counts(1, 0, 3);
    ASSERT_EQ(lay_out(AREA), 1u);
    // Each block entry takes eight bytes, a length and a pointer, and the data follows the three
    // entries.
    const uint32_t tc = TA + 4, data0 = tc + 3 * 8;
    poke_byte(PORT_1 + REC_BLOCK_LEFT, 0);
    poke_byte(PORT_1 + REC_CONFIG_ITEM, 0);
    struct Reply {
        std::vector<uint8_t> bytes;   // receive[0..7]
        uint32_t left, item;
    };
    // The item advances once no bytes are left. Block 0 has length 5, so the first reply leaves 5
    // - 3 = 2 for the second, while a block of length 0 is complete at once. The 0xEE bytes lie
    // past the end of a block and must not be stored.
    const Reply replies[] = {
        {{0x41, 0x5A, 0xAA, 0xAA, 5, 0x10, 0x11, 0x12}, 2, 0},      // block 0, length 5
        {{0x41, 0x5A, 0x13, 0x14, 0xEE, 0xEE, 0xEE, 0xEE}, 0, 1},   // its last two bytes
        {{0x41, 0x5A, 0xAA, 0xAA, 0, 0xEE, 0xEE, 0xEE}, 0, 2},      // block 1, length 0
        {{0x41, 0x5A, 0xAA, 0xAA, 3, 0x30, 0x31, 0x32}, 0, 3},      // block 2, length 3
    };
    for (uint32_t r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        for (uint32_t i = 0; i < 8; ++i)
            poke_byte(RECEIVE + i, replies[r].bytes[i]);
        EXPECT_EQ(parse(4), 0u);
        EXPECT_EQ(peek_byte(PORT_1 + REC_BLOCK_LEFT), replies[r].left);
        EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_ITEM), replies[r].item);
        // The end shows in the step and status, not in the result, which stays 0 even for the last
        // block.
        EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_STEP), r == 3 ? 0xFEu : 4u);
        EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_STATUS), r == 3 ? 6u : 4u);
    }
    EXPECT_EQ(peek_byte(tc), 5u);
    EXPECT_EQ(peek(tc + 4), data0);
    EXPECT_EQ(peek_byte(tc + 8), 0u);
    // Block 0 fills five bytes, so the next data starts at the following word, 8 bytes in. The
    // empty block takes no room, so block 2 has the same address.
    EXPECT_EQ(peek(tc + 12), data0 + 8);
    EXPECT_EQ(peek_byte(tc + 16), 3u);
    EXPECT_EQ(peek(tc + 20), data0 + 8);
    const uint32_t data[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0, 0, 0, 0x30, 0x31, 0x32, 0};
    for (uint32_t b = 0; b < 12; ++b)
        EXPECT_EQ(peek_byte(data0 + b), data[b]) << b;
    // The position ends right after the last byte; rounding up happens only when another block
    // starts.
    EXPECT_EQ(peek(BLOCK_WRITE_POS), data0 + 8 + 3);
}

TEST_F(CapabilityTablesTest, ALongBlockTakesSixBytesFromEachContinuation)
{
    counts(1, 0, 1);
    ASSERT_EQ(lay_out(AREA), 1u);
    const uint32_t data0 = TA + 4 + 8;
    poke_byte(PORT_1 + REC_BLOCK_LEFT, 0);
    reply({0x41, 0x5A, 0xAA, 0xAA, 10, 1, 2, 3});
    EXPECT_EQ(parse(4), 0u);
    EXPECT_EQ(peek_byte(PORT_1 + REC_BLOCK_LEFT), 7u);
    // A continuation holds data from byte 2 on, whereas the first reply has the length in byte 4
    // and data from byte 5. Length 10 thus arrives as 3, 6 and 1 bytes.
    reply({0x41, 0x5A, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(parse(4), 0u);
    EXPECT_EQ(peek_byte(PORT_1 + REC_BLOCK_LEFT), 1u);
    EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_STEP), 4u);
    reply({0x41, 0x5A, 10, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE});
    EXPECT_EQ(parse(4), 0u);
    EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_STEP), 0xFEu);
    EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_STATUS), 6u);
    for (uint32_t b = 0; b < 11; ++b)
        EXPECT_EQ(peek_byte(data0 + b), b < 10 ? b + 1 : 0u) << b;
}

TEST_F(CapabilityTablesTest, OtherStepsAreDoneAtOnceAndTouchNothing)
{
    for (uint32_t step : {0u, 1u, 5u, 0xFEu, 0xFFu}) {
        SCOPED_TRACE(step);
        // The step is stored before the snapshot, so the same write inside parse does not count as
        // a change.
        poke_byte(PORT_1 + REC_CONFIG_STEP, step);
        snapshot_ram();
        EXPECT_EQ(parse(step), 1u);
        // The empty list leaves no room even for a stack frame.
        expect_only_changed({});
    }
}

} // namespace
