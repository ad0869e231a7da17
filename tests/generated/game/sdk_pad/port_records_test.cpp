/*
 * Exercises the small routines that work on a single port record: finding it, naming its port
 * code, resetting it, taking its pending command and telling whether it is ready. Each is called
 * directly with one argument in a0, and the tests check v0 or the record's bytes. The reset test
 * also compares memory with a snapshot, so a stray write fails it.
 */
#include "pad_test.h"

namespace {

using namespace pad_test;

class PortRecordsTest : public PadTest {
protected:
    uint32_t run(uint32_t entry, uint32_t a0)
    {
        ctx.gpr[psx::A0] = a0;
        EXPECT_EQ(call(entry), Outcome::RETURNED);
        return ctx.gpr[psx::V0];
    }
};

TEST_F(PortRecordsTest, LookupUsesBitsFourToSevenOfThePortNumber)
{
    // Bits above 7 are ignored, so 0x100 selects PORT_1 again, and any nonzero value in bits 4 to
    // 7 selects PORT_2.
    for (const auto& [port, record] : {std::pair<uint32_t, uint32_t>{0x00, PORT_1}, {0x0F, PORT_1}, {0x10, PORT_2},
                                       {0x20, PORT_2}, {0xF0, PORT_2}, {0x100, PORT_1}}) {
        SCOPED_TRACE(port);
        EXPECT_EQ(run(LOOKUP_RECORD, port), record);
    }
}

TEST_F(PortRecordsTest, PortCodeIs10Or20ElseFF)
{
    // The code depends on the exact record address: four bytes into PORT_1 already gives 0xFF.
    for (const auto& [record, code] : {std::pair<uint32_t, uint32_t>{PORT_1, 0x10}, {PORT_2, 0x20},
                                       {PORT_1 + 4, 0xFF}, {PORT_2 + PORT_RECORD_SIZE, 0xFF}, {0, 0xFF}}) {
        SCOPED_TRACE(record);
        EXPECT_EQ(run(PORT_CODE, record), code);
    }
}

TEST_F(PortRecordsTest, ResetForgetsTheConfigurationOnlyWhileAStatusIsSet)
{
    for (uint32_t status : {0u, 6u}) {
        SCOPED_TRACE(status);
        // The pattern makes cleared bytes stand out from untouched ones. The status is written
        // after it, and the snapshot comes last.
        for (uint32_t i = 0; i < PORT_RECORD_SIZE; i += 4)
            poke(PORT_1 + i, 0xA5A5A5A5);
        poke_byte(PORT_1 + REC_CONFIG_STATUS, status);
        snapshot_ram();
        run(RESET_PORT, PORT_1);
        if (status == 0) {
            expect_only_changed({});
            continue;
        }
        for (int16_t word : {REC_ID_TABLE, REC_ACT_TABLE, REC_BLOCK_TABLE, REC_BUILDER, REC_PARSER})
            EXPECT_EQ(peek(PORT_1 + word), 0u) << word;
        for (int16_t byte : {REC_CONFIG_STATUS, REC_CONFIG_STEP, REC_ID_COUNT, REC_ID_INDEX, REC_ACT_COUNT,
                             REC_BLOCK_COUNT})
            EXPECT_EQ(peek_byte(PORT_1 + byte), 0u) << byte;
        EXPECT_EQ(peek_half(PORT_1 + REC_ID_CURRENT), 0u);
        // The map is emptied with 0xFF, not 0, because 0 is a valid actuator index. The bytes on
        // either side must keep the pattern.
        for (uint32_t i = 0; i < 6; ++i)
            EXPECT_EQ(peek_byte(PORT_1 + REC_ACT_MAP + i), 0xFFu);
        EXPECT_EQ(peek_byte(PORT_1 + REC_ACT_MAP + 6), 0xA5u);
        EXPECT_EQ(peek_byte(PORT_1 + REC_ACT_MAP - 1), 0xA5u);
        // Some ranges join neighbouring fields: the first 12 bytes are the three table pointers,
        // and the next 8 the builder and parser.
        expect_only_changed({{PORT_1, 12}, {PORT_1 + REC_BUILDER, 8}, {PORT_1 + REC_CONFIG_STEP, 1},
                             {PORT_1 + REC_CONFIG_STATUS, 1}, {PORT_1 + REC_ACT_MAP, 6}, {PORT_1 + REC_ID_COUNT, 2},
                             {PORT_1 + REC_ID_CURRENT, 2}, {PORT_1 + REC_ACT_COUNT, 2}});
    }
}

TEST_F(PortRecordsTest, PostParseMovesThePendingCommandToTaken)
{
    for (uint32_t pending : {0u, 0x45u}) {
        poke_byte(PORT_1 + REC_PENDING, pending);
        // The old value 0x99 shows that taken is overwritten even when nothing is pending.
        poke_byte(PORT_1 + REC_TAKEN, 0x99);
        EXPECT_EQ(run(POST_PARSE, PORT_1), pending);
        EXPECT_EQ(peek_byte(PORT_1 + REC_PENDING), 0u);
        EXPECT_EQ(peek_byte(PORT_1 + REC_TAKEN), pending);
    }
}

TEST_F(PortRecordsTest, AReadyPortHasAnIdentifierAndAFinishedSequence)
{
    struct Case {
        uint32_t identifier, step, result;
    };
    // The result is inverted: 0 means ready, which needs both a nonzero identifier and step 0xFF.
    // Step 0xFE is not enough.
    for (const Case& c : {Case{0, 0xFF, 1}, Case{0, 0, 1}, Case{0x1234, 0xFF, 0}, Case{0x1234, 0xFE, 1},
                          Case{0x8000, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.identifier << " " << c.step);
        poke_half(PORT_1 + REC_ID_CURRENT, c.identifier);
        poke_byte(PORT_1 + REC_CONFIG_STEP, c.step);
        EXPECT_EQ(run(READY_CHECK, PORT_1), c.result);
    }
}

} // namespace
