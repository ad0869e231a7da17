// The synthetic BIOS image's command table under the acknowledge handler: the set-mode call's
// acknowledge ends the operation, so the driver takes the next call.
#include "cd_driver_rig.h"
#include "generated/bios/kernel/planted_image.h"

namespace cd_driver_test {
namespace {

constexpr uint32_t ACK_T = 3;

class PlantedTable : public CdDriverTest {};

TEST_F(PlantedTable, SetModeAcknowledgeLeavesTheDriverIdle)
{
    const std::vector<uint8_t> image = planted_image::build();
    ASSERT_EQ(image.size(), 0x80000u);
    for (uint32_t i = 0; i < 25; ++i)
        rom.word(COMMAND_TABLE + 4 * i, planted_image::word(image, COMMAND_TABLE + 4 * i));

    answer({}, 0x18);
    ctx.gpr[A0] = 0x80;
    ASSERT_EQ(call(SET_MODE), Outcome::RETURNED);
    ASSERT_EQ(ctx.gpr[V0], 1u);
    ASSERT_EQ(peek(CURRENT), 0x0Eu);

    calls.clear();
    answer({0x02});
    ASSERT_EQ(run_type(ACK_T), Outcome::RETURNED);
    EXPECT_EQ(peek(CURRENT), IDLE);
    EXPECT_EQ(delivered(), (std::vector<uint32_t>{0x20}));

    answer({}, 0x18);
    ctx.gpr[A0] = 0x80100000;
    ctx.gpr[SP] = STACK;
    ASSERT_EQ(call(GET_STATUS), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[V0], 1u) << "the next call is taken";
}

} // namespace
} // namespace cd_driver_test
