/*
 * Follows a request to change a pad's mode through its three routines. MODE_REQUEST takes it if
 * the port is ready and installs a builder and a parser in the port record; the builder then picks
 * the command for the current configuration step, and the parser decides what follows the reply.
 * The tests plant the record's fields and call each routine alone.
 */
#include "pad_test.h"

namespace {

using namespace pad_test;

class ModeRequestTest : public PadTest {
protected:
    void SetUp() override
    {
        PadTest::SetUp();
        // The real ready check sits in the slot, so the record's own fields decide whether a
        // request is taken.
        poke(SLOT_READY, READY_CHECK);
    }
};

TEST_F(ModeRequestTest, ARequestIsTakenOnlyOnAReadyPort)
{
    struct Case {
        uint32_t identifier, step, a1, result, same;
    };
    // A port is ready with a nonzero identifier and step 0xFF; the last two rows each break one
    // condition. The mode is cut to its low byte, so 0x101 is stored as 1 and matches the current
    // index 1, giving same = 1.
    for (const Case& c : {Case{0x1234, 0xFF, 0x101, 1, 1}, Case{0x1234, 0xFF, 0, 1, 0}, Case{0x1234, 0, 1, 0, 0},
                          Case{0, 0xFF, 1, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.identifier << " " << c.step << " " << c.a1);
        poke_half(PORT_1 + REC_ID_CURRENT, c.identifier);
        poke_byte(PORT_1 + REC_CONFIG_STEP, c.step);
        poke_byte(PORT_1 + REC_ID_INDEX, 1);
        poke(PORT_1 + REC_BUILDER, 0);
        poke(PORT_1 + REC_PARSER, 0);
        // The preset 9 makes a written 0 distinguishable from a field left alone.
        poke_byte(PORT_1 + REC_SAME_MODE, 9);
        ctx.gpr[psx::A0] = PORT_1;
        ctx.gpr[psx::A1] = c.a1;
        ctx.gpr[psx::A2] = 3;
        ASSERT_EQ(call(MODE_REQUEST), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], c.result);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        if (c.result) {
            EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_STEP), 1u);
            EXPECT_EQ(peek(PORT_1 + REC_BUILDER), MODE_BUILDER);
            EXPECT_EQ(peek(PORT_1 + REC_PARSER), MODE_PARSER);
            EXPECT_EQ(peek_byte(PORT_1 + REC_MODE), c.a1 & 0xFF);
            EXPECT_EQ(peek_byte(PORT_1 + REC_LOCK), 3u);
            EXPECT_EQ(peek_byte(PORT_1 + REC_SAME_MODE), c.same);
        } else {
            EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_STEP), c.step);
            EXPECT_EQ(peek(PORT_1 + REC_BUILDER), 0u);
        }
    }
}

TEST_F(ModeRequestTest, TheBuilderSendsModeThenMap)
{
    struct Case {
        uint32_t step, command, params, count;
    };
    // Step 2 sends two parameter bytes and step 3 six. Step 4 belongs to neither, so the planted
    // 0x99, 7 and 9 must survive.
    for (const Case& c : {Case{2, 0x44, PORT_1 + 0x51, 2}, Case{3, 0x4D, PORT_1 + 0x5D, 6}, Case{4, 0x99, 7, 9}}) {
        SCOPED_TRACE(c.step);
        poke_byte(PORT_1 + REC_CONFIG_STEP, c.step);
        poke_byte(PORT_1 + REC_PENDING, 0x99);
        poke(PORT_1 + REC_PARAMS, 7);
        poke_byte(PORT_1 + REC_PARAM_COUNT, 9);
        ctx.gpr[psx::A0] = PORT_1;
        ASSERT_EQ(call(MODE_BUILDER), Outcome::RETURNED);
        EXPECT_EQ(peek_byte(PORT_1 + REC_PENDING), c.command);
        EXPECT_EQ(peek(PORT_1 + REC_PARAMS), c.params);
        EXPECT_EQ(peek_byte(PORT_1 + REC_PARAM_COUNT), c.count);
    }
}

TEST_F(ModeRequestTest, TheParserMovesOnOrResets)
{
    struct Case {
        uint32_t same, step, result, step_after;
        size_t resets;
    };
    // When the mode is already current, step 2 returns 1 to carry on, and step 3 returns 0 and
    // closes with 0xFE. When it differs, the parser resets the port at step 2 and returns 0.
    for (const Case& c : {Case{1, 2, 1, 2, 0}, Case{1, 3, 0, 0xFE, 0}, Case{0, 2, 0, 2, 1}}) {
        SCOPED_TRACE(testing::Message() << c.same << " " << c.step);
        calls.clear();
        poke_byte(PORT_1 + REC_SAME_MODE, c.same);
        poke_byte(PORT_1 + REC_CONFIG_STEP, c.step);
        ctx.gpr[psx::A0] = PORT_1;
        ASSERT_EQ(call(MODE_PARSER), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], c.result);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_STEP), c.step_after);
        EXPECT_EQ(count(RESET_STUB), c.resets);
    }
}

} // namespace
