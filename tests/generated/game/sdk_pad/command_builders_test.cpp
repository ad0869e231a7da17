/*
 * Runs the command setters and the step dispatcher on a port record in emulated RAM, with both
 * builders replaced by stubs. A test fills the record, passes its address in A0, calls the routine
 * and reads back the pending command, the parameter byte and the call log. The dispatcher writes
 * command 0x43 itself, hands over to a builder, or leaves the pending command alone.
 */
#include "pad_test.h"

namespace {

using namespace pad_test;

constexpr uint32_t RX = 0x80090500;
constexpr uint32_t BUILDER_STUB = 0x800904B0;

class CommandBuildersTest : public PadTest {
protected:
    void SetUp() override
    {
        PadTest::SetUp();
        poke(PORT_1 + REC_RX_BUFFER, RX);
        stub_result(DEFAULT_BUILDER, 0);
        stub_result(BUILDER_STUB, 0);
    }
};

struct SetterCase {
    uint32_t entry, command;
    bool parameter;
};

TEST_F(CommandBuildersTest, SettersStoreTheCommandAndItsParameters)
{
    const SetterCase cases[] = {
        {SET_CONFIG_MODE, 0x43, true}, {SET_QUERY_45, 0x45, false}, {SET_QUERY_4C, 0x4C, true},
        {SET_QUERY_46, 0x46, true},    {SET_QUERY_47, 0x47, true},  {SET_QUERY_4B, 0x4B, false},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.command);
        // The old values differ from what a setter writes, so an untouched field shows: 0x99 must
        // survive when the command takes no parameter.
        poke(PORT_1 + REC_PARAMS, 0x12345678);
        poke_byte(PORT_1 + REC_PARAM_BYTE, 0x99);
        poke_byte(PORT_1 + REC_PARAM_COUNT, 7);
        ctx.gpr[psx::A0] = PORT_1;
        // Only the low byte is kept: 0x102 is stored as 0x02.
        ctx.gpr[psx::A1] = 0x102;
        ASSERT_EQ(call(c.entry), Outcome::RETURNED);
        EXPECT_EQ(peek_byte(PORT_1 + REC_PENDING), c.command);
        EXPECT_EQ(peek(PORT_1 + REC_PARAMS), c.parameter ? PORT_1 + 0x24 : 0u);
        EXPECT_EQ(peek_byte(PORT_1 + REC_PARAM_BYTE), c.parameter ? 0x02u : 0x99u);
        EXPECT_EQ(peek_byte(PORT_1 + REC_PARAM_COUNT), c.parameter ? 1u : 0u);
    }
}

struct DispatchCase {
    uint32_t rx0, kind, step, builder;
    uint32_t pending_after;   // 0x43 00 / 0x43 01 as command << 8 | parameter, or the old one
    size_t default_calls, builder_calls;
};

TEST_F(CommandBuildersTest, TheDispatcherChoosesTheCommandForTheStep)
{
    // Steps 2 and 0x80 go to a builder, the default one when the record's pointer is 0. Step 0xFF
    // changes nothing after a first byte of 0, but gives 0x43 with parameter 0 in the row with
    // 0xF3 and kind 0.
    const DispatchCase cases[] = {
        {0, 7, 0, 0, 0x4C00, 0, 0},       {0, 7, 0xFF, 0, 0x4C00, 0, 0},
        {0, 7, 1, 0, 0x4301, 0, 0},       {0, 7, 0xFE, 0, 0x4300, 0, 0},
        {0, 7, 2, 0, 0x4C00, 1, 0},       {0, 7, 0x80, BUILDER_STUB, 0x4C00, 0, 1},
        {0xF3, 0, 0xFF, 0, 0x4300, 0, 0}, {0xF3, 7, 1, 0, 0x4301, 0, 0},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.rx0 << " kind " << c.kind << " step " << c.step);
        calls.clear();
        poke_byte(RX, c.rx0);
        poke_byte(PORT_1 + REC_KIND, c.kind);
        poke_byte(PORT_1 + REC_CONFIG_STEP, c.step);
        poke(PORT_1 + REC_BUILDER, c.builder);
        poke_byte(PORT_1 + REC_PENDING, 0x4C);
        poke_byte(PORT_1 + REC_PARAM_BYTE, 0);
        ctx.gpr[psx::A0] = PORT_1;
        ASSERT_EQ(call(BUILDER_DISPATCH), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], 0u);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        EXPECT_EQ(peek_byte(PORT_1 + REC_PENDING) << 8 | peek_byte(PORT_1 + REC_PARAM_BYTE), c.pending_after);
        EXPECT_EQ(count(DEFAULT_BUILDER), c.default_calls);
        EXPECT_EQ(count(BUILDER_STUB), c.builder_calls);
    }
}

} // namespace
