#include "voice_rig.h"

namespace {

using namespace voice_rig;

constexpr uint32_t NOISE_LO_REG = SPU + 0x194, NOISE_HI_REG = SPU + 0x196;
constexpr uint32_t KEY_ON_LO_REG = SPU + 0x188, KEY_ON_HI_REG = SPU + 0x18A;
constexpr uint32_t KEY_OFF_LO_REG = SPU + 0x18C, KEY_OFF_HI_REG = SPU + 0x18E;

TEST_F(VoiceTest, NoiseWriterSetsThePairExactly)
{
    EXPECT_EQ(run(NOISE_MASK_WRITER, {8, 1}), 1u);
    EXPECT_EQ(writes_to(NOISE_LO_REG), (std::vector<uint32_t>{1}));
    EXPECT_EQ(writes_to(NOISE_HI_REG), (std::vector<uint32_t>{0}));
}

} // namespace
