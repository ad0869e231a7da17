#include "sound_rig.h"

namespace {

using namespace sound_rig;

TEST_F(SoundTest, FixedDelayReturnsZeroAndLeavesItsWordsBelowTheStack)
{
    EXPECT_EQ(run(FIXED_DELAY, {}), 0u);
    EXPECT_EQ(peek(STACK - 8), 60u);
    uint32_t x = 13;
    for (int i = 0; i < 60; ++i)
        x *= 13;
    EXPECT_EQ(peek(STACK - 4), x);
}

} // namespace
