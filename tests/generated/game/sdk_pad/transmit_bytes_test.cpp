/*
 * Checks which byte the transmit routine returns for a position in the outgoing message. Command 0
 * draws on the actuator values and their enables, while other commands draw on the parameter
 * bytes.
 */
#include "pad_test.h"

namespace {

using namespace pad_test;

constexpr uint32_t VALUES = 0x80090700, PARAMS = 0x80090740;

class TransmitBytesTest : public PadTest {
protected:
    void SetUp() override
    {
        PadTest::SetUp();
        poke(PORT_1 + REC_ACT_VALUES, VALUES);
        poke(PORT_1 + REC_PARAMS, PARAMS);
        // Values start at 0x10 and parameters at 0x20, so a result shows both its source and its
        // index.
        for (uint32_t i = 0; i < 8; ++i) {
            poke_byte(VALUES + i, 0x10 + i);
            poke_byte(PARAMS + i, 0x20 + i);
        }
    }
};

struct ByteCase {
    uint32_t command, position, value_count, param_count;
    std::vector<uint32_t> enables;  // positions 0 to 5
    uint32_t expected;
};

TEST_F(TransmitBytesTest, TheByteDependsOnTheCommandTheEnablesAndTheCounts)
{
    const std::vector<uint32_t> none(6, 0), all(6, 1);
    // Data starts at position 3, so position 4 uses value 1 and enable 1. Position 9 reads value
    // 6, beyond the six enables, and is sent although they are all 0. Past the parameter count,
    // 0x4D sends 0xFF but 0x43 sends 0.
    const ByteCase cases[] = {
        {0, 3, 2, 0, all, 0x10},          {0, 4, 2, 0, all, 0x11},        {0, 5, 2, 0, all, 0},
        {0, 3, 2, 0, none, 0},            {0, 4, 2, 0, {1, 0, 1, 1, 1, 1}, 0},
        {0, 9, 8, 0, none, 0x16},         {0, 10, 7, 0, none, 0},
        {0x4D, 3, 0, 6, none, 0x20},      {0x4D, 8, 0, 6, none, 0x25},    {0x4D, 9, 0, 6, none, 0xFF},
        {0x45, 3, 2, 0, all, 0},          {0x43, 3, 0, 1, none, 0x20},    {0x43, 4, 0, 1, none, 0},
    };
    for (const ByteCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.command << " position " << c.position);
        poke_byte(PORT_1 + REC_PENDING, c.command);
        poke_byte(PORT_1 + REC_TX_POS, c.position);
        poke_byte(PORT_1 + REC_ACT_VALUE_COUNT, c.value_count);
        poke_byte(PORT_1 + REC_PARAM_COUNT, c.param_count);
        for (uint32_t i = 0; i < 6; ++i)
            poke_byte(PORT_1 + REC_SEND_ENABLES + i, c.enables[i]);
        ctx.gpr[psx::A0] = PORT_1;
        ctx.gpr[psx::A1] = 1;
        snapshot_ram();
        ASSERT_EQ(call(BYTE_TO_SEND), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], c.expected);
        // Choosing a byte must leave memory unchanged, including the position.
        expect_only_changed({});
    }
}

} // namespace
