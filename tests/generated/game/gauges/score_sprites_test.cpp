/*
 * Runs the builder of the score sprites once and checks the memory it leaves. The region is first
 * filled with 0x5A5A5A5A, so fields the builder skips can be told from fields it sets. Counter
 * digits must come out complete, whereas message sprites get just their colour, code and palette,
 * as text and position are known only when a message is drawn.
 */
#include "gauges_rig.h"

namespace {

using namespace gauges_rig;

constexpr uint32_t CLUT_COUNTERS = 0x7F40;

class ScoreSpritesTest : public GaugeTest {
protected:
    void SetUp() override
    {
        GaugeTest::SetUp();
        stub_graphics();
        // The upper half of the returned register is all ones, yet the packets must hold 0x7F40,
        // so just the low 16 bits may be used.
        stub(KEYED_VALUE, {[](CPUState& c) {
                               EXPECT_EQ(c.gpr[psx::A0], 0x72u);
                               c.gpr[psx::V0] = 0xFFFF0000 | CLUT_COUNTERS;
                           },
                           {},
                           {},
                           false});
        stub_initialiser(INIT_SPRITE_8, 3, 0x74);
        for (uint32_t a = 0x80095598; a < 0x80095B90; a += 4)
            poke(a, 0x5A5A5A5A);
    }
};

TEST_F(ScoreSpritesTest, BuildsTheCountersMessageSpritesAndDrawModes)
{
    snapshot_ram();
    run(SCORE_SPRITES_BUILD);
    EXPECT_EQ(peek_byte(GLYPH_BASE_U), 0u);
    EXPECT_EQ(peek_byte(GLYPH_BASE_V), 0xEEu);
    for (uint32_t c = 0; c < 2; ++c)
        for (uint32_t k = 0; k < 7; ++k)
            for (uint32_t b = 0; b < 2; ++b) {
                const uint32_t p = COUNTER_DIGITS + 0xE0 * c + 0x20 * k + 0x10 * b;
                EXPECT_EQ(peek(p + 4), 0x74808080u) << std::hex << p;
                EXPECT_EQ(peek_byte(p + 3), 3u);
                // Digits stand 8 pixels apart, so counter 0 covers x 40 to 88 and counter 1 covers
                // 228 to 276.
                EXPECT_EQ(peek_half(p + 8), (c ? 228 : 40) + 8 * k) << std::hex << p;
                EXPECT_EQ(peek_half(p + 0xA), 24u);
                EXPECT_EQ(peek_byte(p + 0xC), 0u);
                EXPECT_EQ(peek_byte(p + 0xD), 0xEEu);
                EXPECT_EQ(peek_half(p + 0xE), CLUT_COUNTERS);
            }
    // Pins the layout to a fixed address: the last digit of counter 0 in buffer 1 lies 0xD0 past
    // the start of the region.
    EXPECT_EQ(COUNTER_DIGITS + 6 * 0x20 + 0x10, 0x80095668u);
    for (uint32_t area : {MESSAGE_AREA_A, MESSAGE_AREA_B})
        for (uint32_t b = 0; b < 2; ++b)
            for (uint32_t i = 0; i < 16; ++i) {
                const uint32_t p = area + 0x100 * b + 0x10 * i;
                EXPECT_EQ(peek(p + 4), 0x74808080u) << std::hex << p;
                EXPECT_EQ(peek_half(p + 0xE), CLUT_COUNTERS);
                EXPECT_EQ(peek(p + 8), 0x5A5A5A5Au) << "position not written";
                EXPECT_EQ(peek_half(p + 0xC), 0x5A5Au) << "glyph not written";
            }
    for (uint32_t b = 0; b < 2; ++b) {
        EXPECT_EQ(peek(COUNTER_MODES + 12 * b + 4), 0xE100000Bu);
        EXPECT_EQ(peek(SPARE_MODES + 12 * b + 4), 0xE100000Bu);
    }
    // Besides the sprite region, the builder may touch the two glyph base bytes and 0x60 bytes of
    // stack.
    expect_only_changed({{0x80095598, 0x5F8}, {GLYPH_BASE_U, 2}, {STACK - 0x60, 0x60}});
}

} // namespace
