/*
 * Drives the configuration query by hand: a reply goes into the receive buffer, the step into the
 * record, and the default parser is called. Step 2 takes the counts, step 3 an identifier, and
 * step 4 one block after another while the bytes needed are added up. After the last block that
 * size decides whether tables are laid out in the record or configuration is left. The parser
 * answers 1 when a step is done, and 0 in step 4, where it keeps or changes the step itself.
 */
#include "pad_test.h"

namespace {

using namespace pad_test;

constexpr uint32_t RECEIVE = 0x80090600;

class ConfigQueryTest : public PadTest {
protected:
    void SetUp() override
    {
        PadTest::SetUp();
        poke(SLOT_READY, READY_CHECK);
        poke(PORT_1 + REC_RX_BUFFER, RECEIVE);
    }
    void reply(std::initializer_list<uint8_t> bytes)
    {
        uint32_t i = 0;
        for (uint8_t b : bytes)
            poke_byte(RECEIVE + i++, b);
    }
    uint32_t run(uint32_t routine, uint32_t step)
    {
        // The step is stored anew for each call because the parser can change it, as it does after
        // the last block.
        poke_byte(PORT_1 + REC_CONFIG_STEP, step);
        ctx.gpr[psx::A0] = PORT_1;
        EXPECT_EQ(call(routine), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        return ctx.gpr[psx::V0];
    }
};

TEST_F(ConfigQueryTest, TheSettersOnlyStore)
{
    ctx.gpr[psx::A0] = PORT_1;
    ctx.gpr[psx::A1] = 0x80090700;
    ctx.gpr[psx::A2] = 0x1234;
    // The arguments are wider than the fields: 0x1234 is kept as count 0x34, and further down
    // 0x147 as command 0x47 and 0x203 as count 3.
    snapshot_ram();
    ASSERT_EQ(call(SET_ACTUATOR_VALUES), Outcome::RETURNED);
    EXPECT_EQ(peek(PORT_1 + REC_ACT_VALUES), 0x80090700u);
    EXPECT_EQ(peek_byte(PORT_1 + REC_ACT_VALUE_COUNT), 0x34u);
    expect_only_changed({{PORT_1 + REC_ACT_VALUES, 4}, {PORT_1 + REC_ACT_VALUE_COUNT, 1}});

    ctx.gpr[psx::A0] = PORT_1;
    ctx.gpr[psx::A1] = 0x147;
    ctx.gpr[psx::A2] = 0x80090710;
    ctx.gpr[psx::A3] = 0x203;
    snapshot_ram();
    ASSERT_EQ(call(SET_PENDING_COMMAND), Outcome::RETURNED);
    EXPECT_EQ(peek_byte(PORT_1 + REC_PENDING), 0x47u);
    EXPECT_EQ(peek(PORT_1 + REC_PARAMS), 0x80090710u);
    EXPECT_EQ(peek_byte(PORT_1 + REC_PARAM_COUNT), 3u);
    expect_only_changed({{PORT_1 + REC_PARAMS, 4}, {PORT_1 + REC_PARAM_COUNT, 2}});
}

TEST_F(ConfigQueryTest, TheDefaultBuilderPutsTheStepsCommandInPlace)
{
    struct Case {
        uint32_t step, command, param_count, param;
    };
    // Step 3 sends the identifier index (0x21) and step 4 the item number (0x07) as the one
    // parameter. In the rows with command 0, the expected count of 9 is the value poked
    // beforehand, so it proves that the builder wrote nothing.
    for (const Case& c : {Case{2, 0x45, 0, 0}, Case{3, 0x4C, 1, 0x21}, Case{4, 0x47, 1, 0x07}, Case{0, 0, 9, 0},
                          Case{1, 0, 9, 0}, Case{5, 0, 9, 0}, Case{0xFE, 0, 9, 0}, Case{0xFF, 0, 9, 0}}) {
        SCOPED_TRACE(c.step);
        poke_byte(PORT_1 + REC_PENDING, 0);
        poke_byte(PORT_1 + REC_PARAM_COUNT, 9);
        poke(PORT_1 + REC_PARAMS, 0xAAAAAAAA);
        poke_byte(PORT_1 + REC_ID_INDEX, 0x21);
        poke_byte(PORT_1 + REC_CONFIG_ITEM, 0x07);
        run(DEFAULT_BUILDER, c.step);
        EXPECT_EQ(peek_byte(PORT_1 + REC_PENDING), c.command);
        EXPECT_EQ(peek_byte(PORT_1 + REC_PARAM_COUNT), c.param_count);
        if (c.param_count == 1) {
            // The pointer leads to the parameter byte inside the same record, so a later write to
            // that byte changes the parameter too.
            EXPECT_EQ(peek(PORT_1 + REC_PARAMS), PORT_1 + REC_PARAM_BYTE);
            EXPECT_EQ(peek_byte(PORT_1 + REC_PARAM_BYTE), c.param);
        } else {
            EXPECT_EQ(peek(PORT_1 + REC_PARAMS), c.command ? 0u : 0xAAAAAAAAu);
        }
    }
}

TEST_F(ConfigQueryTest, TheCountsReplyIsTakenAsItComes)
{
    // Both leftovers must be cleared: step 4 adds to the byte total, so an old 77 would inflate
    // the table size.
    poke_byte(PORT_1 + REC_ID_CURRENT, 0x55);
    poke(PORT_1 + REC_BLOCK_BYTES, 77);
    // Bytes 3 to 6 carry the identifier count, the identifier index, the actuator count and the
    // block count.
    reply({0x41, 0x5A, 0, 3, 1, 2, 1});
    // The helper pokes the same step again, so storing it before the snapshot keeps that write out
    // of the comparison.
    poke_byte(PORT_1 + REC_CONFIG_STEP, 2);
    snapshot_ram();
    EXPECT_EQ(run(DEFAULT_PARSER, 2), 1u);
    EXPECT_EQ(peek_byte(PORT_1 + REC_ID_COUNT), 3u);
    EXPECT_EQ(peek_byte(PORT_1 + REC_ID_INDEX), 1u);
    EXPECT_EQ(peek_half(PORT_1 + REC_ID_CURRENT), 0u);
    EXPECT_EQ(peek_byte(PORT_1 + REC_ACT_COUNT), 2u);
    EXPECT_EQ(peek_byte(PORT_1 + REC_BLOCK_COUNT), 1u);
    EXPECT_EQ(peek(PORT_1 + REC_BLOCK_BYTES), 0u);
    // The 24 bytes below the starting stack pointer are the parser's own frame and may change.
    expect_only_changed({{PORT_1 + REC_ID_COUNT, 5}, {PORT_1 + REC_ACT_COUNT, 2}, {PORT_1 + REC_BLOCK_BYTES, 4},
                         {STACK - 24, 24}});
}

TEST_F(ConfigQueryTest, TheIdentifierReplyGivesTheCurrentIdentifier)
{
    poke_byte(PORT_1 + REC_CONFIG_ITEM, 4);
    // The identifier sits in bytes 4 and 5, high byte first. The item number drops from 4 to 0 so
    // that step 4 begins with block 0.
    reply({0x41, 0x5A, 0, 0, 0x12, 0x34});
    EXPECT_EQ(run(DEFAULT_PARSER, 3), 1u);
    EXPECT_EQ(peek_half(PORT_1 + REC_ID_CURRENT), 0x1234u);
    EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_ITEM), 0u);
}

TEST_F(ConfigQueryTest, EachBlockReplyAddsItsRoundedLength)
{
    struct Case {
        uint32_t length, added;
    };
    // Eight for the entry, the data rounded up to words (at most nine bits of it).
    for (const Case& c : {Case{0, 8}, Case{3, 12}, Case{5, 16}, Case{255, 264}}) {
        SCOPED_TRACE(c.length);
        poke(PORT_1 + REC_BLOCK_BYTES, 100);
        poke_byte(PORT_1 + REC_CONFIG_ITEM, 0);
        // With two blocks and item 0, one block is still to come after this reply, so the step
        // stays at 4. For length 5 the data takes 8 bytes and the total goes from 100 to 116.
        poke_byte(PORT_1 + REC_BLOCK_COUNT, 2);
        poke_byte(PORT_1 + REC_CONFIG_STATUS, 0);
        reply({0x41, 0x5A, 0, 0, static_cast<uint8_t>(c.length)});
        EXPECT_EQ(run(DEFAULT_PARSER, 4), 0u);
        EXPECT_EQ(peek(PORT_1 + REC_BLOCK_BYTES), 100 + c.added);
        EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_ITEM), 1u);
        EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_STEP), 4u);
    }
}

TEST_F(ConfigQueryTest, TheTableSizeCountsIdentifiersActuatorsAndBlocks)
{
    struct Case {
        uint32_t ids, actuators, block_bytes, size;
    };
    // An identifier takes 2 bytes and an actuator 5, each group rounded up to words, plus 4 fixed
    // bytes and the block bytes. With 255 of both, 510 becomes 512 and 1275 becomes 1276, far
    // beyond what a byte-wide sum could hold.
    for (const Case& c : {Case{3, 2, 16, 40}, Case{0, 0, 0, 4}, Case{1, 1, 8, 4 + 8 + 4 + 8}, Case{4, 3, 0, 8 + 16 + 4},
                          Case{255, 255, 0, 512 + 1276 + 4}}) {
        SCOPED_TRACE(c.ids);
        poke_byte(PORT_1 + REC_ID_COUNT, c.ids);
        poke_byte(PORT_1 + REC_ACT_COUNT, c.actuators);
        poke(PORT_1 + REC_BLOCK_BYTES, c.block_bytes);
        ctx.gpr[psx::A0] = PORT_1;
        ASSERT_EQ(call(TABLE_SIZE), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], c.size);
    }
}

// The last block: the tables' size decides between the layout and leaving configuration.
TEST_F(ConfigQueryTest, AfterTheLastBlockTheTablesAreLaidOutWhenTheyFit)
{
    struct Case {
        uint32_t blocks, length, identifier, counted;   // counted before this block
        uint32_t step, status, act_table;
    };
    constexpr uint32_t AREA = PORT_1 + REC_CAP_AREA;
    // The identifier table starts at the first word boundary in the area. Three identifiers take 6
    // bytes, rounded up to 8, which puts the actuator table at ta + 8.
    const uint32_t ta = (AREA + 3) & ~3u, tb = ta + 8;
    // When the tables fit, the query goes back to step 2 with status 4, now with the table builder
    // and parser installed. One byte over 128 gives status 2 and step 0xFE, for which the
    // dispatcher issues 0x43 with parameter 0.
    for (const Case& c : {
             Case{1, 5, 0x1234, 0, 2, 4, tb},        // 8 + 12 + 4 + 16 = 40
             Case{0, 5, 0x1234, 0, 2, 4, tb},        // count 0: block 0 is asked for all the same
             Case{2, 0, 0x1234, 96, 2, 4, tb},       // 24 + 96 + 8 = 128 fits
             Case{2, 0, 0x1234, 97, 0xFE, 2, 0},     // 129 does not
             Case{1, 5, 0, 0, 2, 0, 0},              // no current identifier: the query starts again
         }) {
        SCOPED_TRACE(testing::Message() << c.blocks << " " << c.length << " " << c.counted);
        // A row that lays out the tables leaves these fields set, so without clearing them the
        // rows that expect 0 would fail.
        poke(PORT_1 + REC_ID_TABLE, 0);
        poke(PORT_1 + REC_ACT_TABLE, 0);
        poke(PORT_1 + REC_BUILDER, 0);
        poke(PORT_1 + REC_PARSER, 0);
        poke_byte(PORT_1 + REC_CONFIG_STATUS, 0);
        poke_byte(PORT_1 + REC_ID_COUNT, 3);
        poke_byte(PORT_1 + REC_ACT_COUNT, 2);
        poke_byte(PORT_1 + REC_BLOCK_COUNT, c.blocks);
        // This is the index of the last block, so the reply completes the block step. A smaller
        // item would just ask for the next block.
        poke_byte(PORT_1 + REC_CONFIG_ITEM, c.blocks ? c.blocks - 1 : 0);
        poke_half(PORT_1 + REC_ID_CURRENT, c.identifier);
        poke(PORT_1 + REC_BLOCK_BYTES, c.counted);
        reply({0x41, 0x5A, 0, 0, static_cast<uint8_t>(c.length)});
        EXPECT_EQ(run(DEFAULT_PARSER, 4), 0u);
        EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_STEP), c.step);
        EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_STATUS), c.status);
        EXPECT_EQ(peek(PORT_1 + REC_ACT_TABLE), c.act_table);
        const bool laid_out = c.act_table != 0;
        EXPECT_EQ(peek(PORT_1 + REC_ID_TABLE), laid_out ? ta : 0u);
        EXPECT_EQ(peek(PORT_1 + REC_BUILDER), laid_out ? TABLE_BUILDER : 0u);
        EXPECT_EQ(peek(PORT_1 + REC_PARSER), laid_out ? TABLE_PARSER : 0u);
    }
}

TEST_F(ConfigQueryTest, OtherStepsAreDoneAtOnceAndTouchNothing)
{
    for (uint32_t step : {0u, 1u, 5u, 0xFEu, 0xFFu}) {
        SCOPED_TRACE(step);
        poke_byte(PORT_1 + REC_CONFIG_STEP, step);
        snapshot_ram();
        EXPECT_EQ(run(DEFAULT_PARSER, step), 1u);
        expect_only_changed({{STACK - 24, 24}});
    }
}

} // namespace
