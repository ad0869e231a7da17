// The synthetic BIOS image's two console descriptors under the device removal that every
// console reset makes first: each names a remove function the removal can call.
#include "fio_test.h"
#include "generated/bios/kernel/planted_image.h"

using namespace fiot;

namespace {

constexpr uint32_t REMOVE_DEVICE = 0xBFC04270;
constexpr uint32_t CONSOLE_DESCRIPTORS[] = {0xBFC0A3D0, 0xBFC0A380};
constexpr uint32_t PATH = DATA + 0x200;

class PlantedConsoles : public FileLayerTest {};

TEST_F(PlantedConsoles, RemovalOfEitherConsoleCallsItsRemoveFunction)
{
    const std::vector<uint8_t> image = planted_image::build();
    ASSERT_EQ(image.size(), 0x80000u);
    for (uint32_t descriptor : CONSOLE_DESCRIPTORS) {
        calls.clear();
        for (uint32_t w = 0; w < 20; ++w)
            poke(slot(0) + 4 * w, planted_image::word(image, descriptor + 4 * w));
        poke_string(NAMES, "tty");
        poke(slot(0), NAMES);
        const uint32_t remove = planted_image::word(image, descriptor + 72);
        ASSERT_NE(remove, 0u) << std::hex << descriptor;
        stub(remove, [](CPUState* c) { c->gpr[2] = 0; });
        poke_string(PATH, "tty");
        ctx.gpr[4] = PATH;
        ASSERT_EQ(call(REMOVE_DEVICE), Outcome::RETURNED) << std::hex << descriptor;
        EXPECT_EQ(ctx.gpr[2], 1u);
        EXPECT_EQ(calls_to(remove).size(), 1u);
        EXPECT_EQ(peek(slot(0)), 0u);
        unstub(remove);
    }
}

} // namespace
