/*
 * Checks routines that turn a character or digit code into texture coordinates, storing u and v
 * through two pointers. The table runs each routine with ordinary and out-of-range codes,
 * comparing memory, the returned v and the registers left behind.
 */
#include "hud_rig.h"

namespace {

using namespace hud_rig;

constexpr uint32_t U = 0x80090000, V = 0x80090001;

// The a0 field is u before it is cut to a byte. Letters give (low byte of code - 'A') * 8: a space
// is 32 - 65 = -33, times 8 is -264 or 0xFFFFFEF8, stored as 0xF8. Digits skip the subtraction, so
// 32 gives 0x100 and stores 0.
struct GlyphCase {
    uint32_t routine, code, u, v, a0;
};

class FontGlyphTest : public HudTest, public ::testing::WithParamInterface<GlyphCase> {};

TEST_P(FontGlyphTest, StoresUThenVAndLeavesTheFullUInA0)
{
    const GlyphCase c = GetParam();
    poke(U, 0xAAAAAAAA);
    snapshot_ram();
    EXPECT_EQ(run(c.routine, c.code, U, V), c.v);
    EXPECT_EQ(peek_byte(U), c.u);
    EXPECT_EQ(peek_byte(V), c.v);
    EXPECT_EQ(ctx.gpr[psx::A0], c.a0);
    EXPECT_EQ(ctx.gpr[psx::A1], U);
    EXPECT_EQ(ctx.gpr[psx::A2], V);
    expect_only_changed({{U, 2}});
}

INSTANTIATE_TEST_SUITE_P(
    Codes, FontGlyphTest,
    ::testing::Values(GlyphCase{LARGE_LETTER_GLYPH, 'A', 0x00, 0xE0, 0},
                      GlyphCase{LARGE_LETTER_GLYPH, 'Z', 0xC8, 0xE0, 0xC8},
                      GlyphCase{LARGE_LETTER_GLYPH, 0x141, 0x00, 0xE0, 0},
                      GlyphCase{LARGE_LETTER_GLYPH, ' ', 0xF8, 0xE0, 0xFFFFFEF8},
                      GlyphCase{LARGE_LETTER_GLYPH, '0', 0x78, 0xE0, 0xFFFFFF78},
                      GlyphCase{DIGIT_GLYPH, 0, 0x00, 0xF0, 0}, GlyphCase{DIGIT_GLYPH, 9, 0x48, 0xF0, 0x48},
                      GlyphCase{DIGIT_GLYPH, 31, 0xF8, 0xF0, 0xF8}, GlyphCase{DIGIT_GLYPH, 32, 0x00, 0xF0, 0x100},
                      GlyphCase{SMALL_LETTER_GLYPH, 'A', 0x00, 0xF6, 0},
                      GlyphCase{SMALL_LETTER_GLYPH, 'Z', 0xC8, 0xF6, 0xC8},
                      GlyphCase{SMALL_LETTER_GLYPH, ' ', 0xF8, 0xF6, 0xFFFFFEF8},
                      GlyphCase{ROW_EE_GLYPH, 3, 0x18, 0xEE, 0x18}, GlyphCase{ROW_EE_GLYPH, 0x120, 0x00, 0xEE, 0x100}));

TEST_F(HudTest, SameAddressForUAndVEndsHoldingV)
{
    // With one address for both, the second store wins, which fixes the order as u before v.
    EXPECT_EQ(run(LARGE_LETTER_GLYPH, 'C', U, U), 0xE0u);
    EXPECT_EQ(peek_byte(U), 0xE0u);
}

} // namespace
