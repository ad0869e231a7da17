/*
 * Checks a fill routine that writes four corner colours and resets the overlay bytes, and a draw
 * routine that passes those colours to a full-screen quad.
 */
#include "hud_rig.h"

namespace {

using namespace hud_rig;

constexpr uint32_t COLOURS = 0x80092E10, OVERLAY_STATE = 0x8007BF09, OVERLAY_LEVEL = 0x8007BF10;

TEST_F(HudTest, FlashFillWritesTheCornersAndClearsTheOverlayState)
{
    poke_byte(OVERLAY_STATE, 3);
    poke_half(OVERLAY_LEVEL, 200);
    snapshot_ram();
    run(FLASH_FILL);
    // Green stays 255 while red and blue rise by 10 a corner; red starts at -10, which is 0xF6 as
    // a byte.
    EXPECT_EQ(peek(COLOURS), 0x0000FFF6u);
    EXPECT_EQ(peek(COLOURS + 4), 0x000AFF00u);
    EXPECT_EQ(peek(COLOURS + 8), 0x0014FF0Au);
    EXPECT_EQ(peek(COLOURS + 12), 0x001EFF14u);
    EXPECT_EQ(peek_byte(OVERLAY_STATE), 0u);
    EXPECT_EQ(peek_half(OVERLAY_LEVEL), 0u);
    expect_only_changed({{COLOURS, 15}, {OVERLAY_STATE, 1}, {OVERLAY_LEVEL, 2}});
}

TEST_F(HudTest, FlashDrawHandsTheRecordToTheFullScreenQuad)
{
    // The stub's result is non-zero, so the 0 expected below cannot be the callee's value passed
    // through.
    stub(FULL_SCREEN_GOURAUD, {{}, {0x1234}, {}, false});
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(run(FLASH_DRAW), 0u);
        ASSERT_EQ(count(FULL_SCREEN_GOURAUD), static_cast<size_t>(i + 1));
        const auto c = calls_to(FULL_SCREEN_GOURAUD)[i];
        EXPECT_EQ(c.a[0], COLOURS);
        EXPECT_EQ(c.a[1], 1u);
        EXPECT_EQ(c.a[2], 1u);
    }
}

} // namespace
