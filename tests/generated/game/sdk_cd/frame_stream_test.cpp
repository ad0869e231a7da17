/*
 * Checks three small stream helpers: clearing a range of slots, storing the configuration words
 * and copying words.
 */
#include "cd_rig.h"

namespace {

using namespace cd_rig;

constexpr uint32_t RING = 0x80170000;

class FrameStreamTest : public CdLibraryTest {};

TEST_F(FrameStreamTest, ClearSlotsZeroesTheFirstWordOfEachSlot)
{
    poke(STREAM_BUFFER, RING);
    for (uint32_t i = 0; i < 8; ++i)
        poke_words(RING + 32 * i, {0x01600002, 0x11});
    // A count of 0 must leave V0 alone, so the old value comes back as the result.
    ctx.gpr[psx::V0] = 0x77;
    EXPECT_EQ(run(CLEAR_STREAM_SLOTS, {2, 0}), 0x77u);
    EXPECT_EQ(peek(RING + 64), 0x01600002u);
    EXPECT_EQ(run(CLEAR_STREAM_SLOTS, {2, 3}), 0u);
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(peek(RING + 32 * i), i >= 2 && i < 5 ? 0u : 0x01600002u) << i;
    // Only the first word of a slot is cleared; the second keeps its value.
    EXPECT_EQ(peek(RING + 64 + 4), 0x11u);
}

TEST_F(FrameStreamTest, ConfigWordsAndWordCopy)
{
    run(STREAM_CONFIG_WORDS, {1, 20, 90});
    EXPECT_EQ(peek(STREAM_SEEKING), 1u);
    EXPECT_EQ(peek(STREAM_START_FRAME), 20u);
    EXPECT_EQ(peek(STREAM_END_FRAME), 90u);
    poke_words(0x80100000, {1, 2, 3, 4});
    // The fifth word lies past the four copied and shows an overrun.
    poke_words(0x80100100, {9, 9, 9, 9, 9});
    EXPECT_EQ(run(COPY_WORDS, {0x80100100, 0x80100000, 4}), 0u);
    EXPECT_EQ(peek(0x80100100 + 12), 4u);
    EXPECT_EQ(peek(0x80100100 + 16), 9u);
}

} // namespace
