/*
 * Checks how a caller's six-byte actuator map is installed on a pad port. The start routine
 * accepts the map only when the port is ready and installs a builder and a parser in the port
 * record; the builder then prepares the command, and the parser checks the map against the
 * actuator table once the reply is in. The configuration step in the record ties the three
 * together.
 */
#include "pad_test.h"

namespace {

using namespace pad_test;

constexpr uint32_t CALLER_MAP = 0x80090700, ACTUATORS = 0x80090740;

class ActuatorMapTest : public PadTest {
protected:
    void SetUp() override
    {
        PadTest::SetUp();
        poke(SLOT_READY, READY_CHECK);
        poke(PORT_1 + REC_ACT_TABLE, ACTUATORS);
        poke(PORT_1 + REC_CALLER_MAP, CALLER_MAP);
    }
};

TEST_F(ActuatorMapTest, StartingNeedsAReadyPort)
{
    for (const auto& [step, result] : {std::pair<uint32_t, uint32_t>{0xFF, 1}, {0, 0}, {2, 0}}) {
        SCOPED_TRACE(step);
        poke_half(PORT_1 + REC_ID_CURRENT, 0x1234);
        poke_byte(PORT_1 + REC_CONFIG_STEP, step);
        poke(PORT_1 + REC_BUILDER, 0);
        ctx.gpr[psx::A0] = PORT_1;
        ctx.gpr[psx::A1] = 0x8007BBF8;
        ASSERT_EQ(call(SET_ACTUATOR_MAP), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], result);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        // A refused start leaves the builder at the 0 stored above; an accepted one also sets the
        // step to 1.
        EXPECT_EQ(peek(PORT_1 + REC_BUILDER), result ? MAP_BUILDER : 0u);
        if (result) {
            EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_STEP), 1u);
            EXPECT_EQ(peek(PORT_1 + REC_PARSER), MAP_PARSER);
            EXPECT_EQ(peek(PORT_1 + REC_CALLER_MAP), 0x8007BBF8u);
        }
    }
}

TEST_F(ActuatorMapTest, TheBuilderSendsTheCallersMap)
{
    ctx.gpr[psx::A0] = PORT_1;
    ASSERT_EQ(call(MAP_BUILDER), Outcome::RETURNED);
    EXPECT_EQ(peek_byte(PORT_1 + REC_PENDING), 0x4Du);
    EXPECT_EQ(peek_byte(PORT_1 + REC_PARAM_COUNT), 6u);
    // The record points at the caller's bytes and keeps no copy, so they must stay in place until
    // the command has been sent.
    EXPECT_EQ(peek(PORT_1 + REC_PARAMS), CALLER_MAP);
}

// An actuator is accepted when at least as many map bytes name it as its entry needs. With needs
// {3, 1} and map {1, 0, 0, FF, 1, FF}, actuator 0 has two of three and its places become 0xFF,
// while actuator 1 keeps both of its places.
struct MapCase {
    std::vector<uint8_t> needs;  // byte 2 of each actuator entry
    std::vector<uint8_t> map;
    std::vector<uint32_t> validated;
};

TEST_F(ActuatorMapTest, TheParserValidatesTheMapAgainstTheTable)
{
    const MapCase cases[] = {
        {{1, 1}, {0, 1, 0xFF, 0xFF, 0xFF, 0xFF}, {0, 1, 0xAA, 0xAA, 0xAA, 0xAA}},
        {{2, 0}, {0, 1, 0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 1, 0xAA, 0xAA, 0xAA, 0xAA}},
        {{2}, {0, 0, 0, 5, 0xFF, 0xFF}, {0, 0, 0, 0xAA, 0xAA, 0xAA}},
        {{3, 1}, {1, 0, 0, 0xFF, 1, 0xFF}, {1, 0xFF, 0xFF, 0xAA, 1, 0xAA}},
        {{}, {0, 1, 2, 3, 4, 5}, {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.needs.size());
        // Table entries are five bytes apart.
        for (uint32_t t = 0; t < c.needs.size(); ++t)
            poke_byte(ACTUATORS + 5 * t + 2, c.needs[t]);
        poke_byte(PORT_1 + REC_ACT_COUNT, c.needs.size());
        for (uint32_t j = 0; j < 6; ++j) {
            poke_byte(CALLER_MAP + j, c.map[j]);
            // The 0xAA filler shows which places the parser leaves unwritten: those whose map byte
            // names no actuator in the table.
            poke_byte(PORT_1 + REC_ACT_MAP + j, 0xAA);
        }
        poke_byte(PORT_1 + REC_CONFIG_STEP, 3);
        ctx.gpr[psx::A0] = PORT_1;
        ASSERT_EQ(call(MAP_PARSER), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], 0u);
        std::vector<uint32_t> got;
        for (uint32_t j = 0; j < 6; ++j)
            got.push_back(peek_byte(PORT_1 + REC_ACT_MAP + j));
        EXPECT_EQ(got, c.validated);
        EXPECT_EQ(peek_byte(PORT_1 + REC_CONFIG_STEP), 0xFEu);
    }
}

} // namespace
