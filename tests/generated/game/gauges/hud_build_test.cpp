/*
 * Runs the HUD builder over a block of guest memory filled with a pattern and compares the packets
 * it leaves with their expected positions, texels, colours and pages. Every element exists once
 * per display buffer, so the main test repeats its checks for both. What still reads as the
 * pattern afterwards shows which bytes the builder leaves alone. A second test spoils a few
 * fields, builds again and expects the same block, so a build must not depend on what an earlier
 * frame left.
 */
#include "gauges_rig.h"

namespace {

using namespace gauges_rig;

// Two 12-byte mode packets start at each address, one per buffer; the 8-byte gaps checked later
// begin 24 bytes on, at 0x800953B0 and 0x80095400.
constexpr uint32_t PORTRAIT_0_DM = 0x80095398, PORTRAIT_1_DM = 0x800953E8;

// Stand-ins for the SDK's packet initialisers and page/draw-mode routines, the keyed records
// and the glyph routines, as their contracts give them.
class HudBuildTest : public GaugeTest {
protected:
    void SetUp() override
    {
        GaugeTest::SetUp();
        stub_graphics();
        // old contents: tags, gaps and the portraits' CLUT halves must survive
        for (uint32_t a = 0x80095048; a < 0x800954F0; a += 4)
            poke(a, 0xA5A5A5A5);
    }

    // The 4-point polygon at p: corners, texels.
    static void expect_poly(uint32_t p, std::vector<int32_t> xy, std::vector<uint32_t> uv, uint32_t clut,
                            uint32_t page, uint32_t colour)
    {
        // Corners are 8 bytes apart, x and y as halves and then u and v as bytes, in the order top
        // left, top right, bottom left, bottom right for an upright square.
        for (uint32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(shalf(p + 8 + 8 * k), xy[2 * k]) << std::hex << p << " corner " << k;
            EXPECT_EQ(shalf(p + 0xA + 8 * k), xy[2 * k + 1]) << std::hex << p << " corner " << k;
            EXPECT_EQ(peek_byte(p + 0xC + 8 * k), uv[2 * k]) << std::hex << p << " corner " << k;
            EXPECT_EQ(peek_byte(p + 0xD + 8 * k), uv[2 * k + 1]) << std::hex << p << " corner " << k;
        }
        // 0x2D is the initialiser's 0x2C with the raw-texture bit added by SET_RAW_TEXTURE.
        EXPECT_EQ(peek(p + 4), colour | colour << 8 | colour << 16 | 0x2Du << 24) << std::hex << p;
        EXPECT_EQ(peek_byte(p + 3), 9u);
        // The CLUT sits beside corner 0's texel and the page beside corner 1's, so they appear
        // once per polygon.
        EXPECT_EQ(peek_half(p + 0xE), clut);
        EXPECT_EQ(peek_half(p + 0x16), page);
    }

    // The rectangle (code 0x64) at p.
    static void expect_rect(uint32_t p, int32_t x, int32_t y, uint32_t w, uint32_t h, uint32_t u, uint32_t v,
                            uint32_t colour)
    {
        // Code 0x64 has the blending and raw-texture bits clear, so a rectangle that was switched
        // to either fails here.
        EXPECT_EQ(peek(p + 4), colour | colour << 8 | colour << 16 | 0x64u << 24) << std::hex << p;
        EXPECT_EQ(peek_byte(p + 3), 4u);
        EXPECT_EQ(shalf(p + 8), x) << std::hex << p;
        EXPECT_EQ(shalf(p + 0xA), y) << std::hex << p;
        EXPECT_EQ(peek_byte(p + 0xC), u) << std::hex << p;
        EXPECT_EQ(peek_byte(p + 0xD), v) << std::hex << p;
        EXPECT_EQ(peek_half(p + 0x10), w) << std::hex << p;
        EXPECT_EQ(peek_half(p + 0x12), h) << std::hex << p;
    }

    static void expect_mode(uint32_t p, uint32_t page)
    {
        // A rectangle carries no page of its own, which is why a mode packet has to set it
        // beforehand.
        EXPECT_EQ(peek(p + 4), 0xE1000000 | page) << std::hex << p;
        EXPECT_EQ(peek(p + 8), 0u);
        EXPECT_EQ(peek_byte(p + 3), 2u);
    }
};

TEST_F(HudBuildTest, BuildsEveryPacketInBothBuffers)
{
    // None of these is 188, so the checks at the end prove that the build refills both sides and
    // both shown values.
    poke_half(SIDE0, 3);
    poke_half(SIDE1, 4);
    poke_half(SHOWN_VALUES, 5);
    poke_half(SHOWN_VALUES + 2, 6);
    snapshot_ram();
    EXPECT_EQ(run(HUD_BUILD), 0u);
    for (uint32_t b = 0; b < 2; ++b) {
        SCOPED_TRACE(b);
        expect_mode(PANEL_MODE + 12 * b, 0x000B);
        expect_mode(FRAME_MODE + 12 * b, 0x002E);
        expect_mode(GLYPH_MODE + 12 * b, 0x0033);
        expect_mode(PORTRAIT_0_DM + 12 * b, 0x001B);
        expect_mode(PORTRAIT_1_DM + 12 * b, 0x001F);
        expect_rect(TIMER_PANEL + 20 * b, 136, 24, 48, 40, 0, 109, 128);
        EXPECT_EQ(peek_half(TIMER_PANEL + 20 * b + 0xE), CLUT_HUD);
        // The square is 47 pixels from corner to corner on screen and 47 texels in the texture, so
        // it is drawn unscaled.
        expect_poly(CLOCK_HAND + 40 * b, {136, 16, 183, 16, 136, 63, 183, 63},
                    {80, 93, 127, 93, 80, 140, 127, 140}, CLUT_HUD, 0x000B, 128);
        // The digit built in is 3: 3 * 8 = 24 for the left texel and 24 + 7 = 31 for the right.
        expect_poly(TIMER_DIGIT + 40 * b, {156, 48, 164, 48, 156, 64, 164, 64},
                    {24, 240, 31, 240, 24, 255, 31, 255}, CLUT_DIGITS, 0x0013, 127);
        expect_rect(UNTIMED_GLYPH + 20 * b, 156, 48, 8, 16, 200, 224, 127);
        EXPECT_EQ(peek_half(UNTIMED_GLYPH + 20 * b + 0xE), CLUT_GLYPHS);
        for (uint32_t p : {PORTRAIT_0 + 20 * b, PORTRAIT_1 + 20 * b}) {
            // Both portraits share this check, and the address decides which x applies: 288 for
            // side 1, 2 for side 0.
            expect_rect(p, p >= PORTRAIT_1 ? 288 : 2, 24, 32, 32, 220, 223, 127);
            EXPECT_EQ(peek_half(p + 0xE), 0xA5A5u) << "the portrait's CLUT is not written";
        }
        for (uint32_t s = 0; s < 2; ++s) {
            // Packets are ordered by side, then buffer: side 1 in buffer 1 is number 2 * 1 + 1 =
            // 3.
            const uint32_t frame = GAUGE_FRAMES + 20 * (2 * s + b);
            expect_rect(frame, s ? 182 : 36, 32, 104, 15, 96, 120, 128);
            EXPECT_EQ(peek_half(frame + 0xE), CLUT_HUD);
            const int32_t l = s ? 100 : 192, r = s ? 132 : 224;
            // Side 1's label uses the texels from right to left, 252 down to 220, so it shows the
            // same picture mirrored.
            expect_poly(SIDE_LABELS + 40 * (2 * s + b), {l, 24, r, 24, l, 32, r, 32},
                        s ? std::vector<uint32_t>{252, 54, 220, 54, 252, 62, 220, 62}
                          : std::vector<uint32_t>{220, 54, 252, 54, 220, 62, 252, 62},
                        CLUT_HUD, 0x000D, 128);
            // Colour words hold red in the low byte: 0x6000FFFF is yellow, 0x6000FF00 green and
            // 0x600000FF red, each below the tile code 0x60.
            const struct {
                uint32_t group, colour;
            } tiles[] = {{TILES_LAYER0, 0x6000FFFF}, {TILES_LAYER1, 0x6000FF00}, {TILES_LAG1, 0x600000FF},
                         {TILES_LAG0, 0x600000FF}};
            for (const auto& t : tiles) {
                const uint32_t p = t.group + 16 * (2 * s + b);
                EXPECT_EQ(peek(p + 4), t.colour) << std::hex << p;
                // All bars start full, 94 wide, so the two layers and the two lag tiles of a side
                // lie exactly on top of each other.
                EXPECT_EQ(peek_half(p + 8), s ? 187u : 41u);
                EXPECT_EQ(peek_half(p + 0xA), 35u);
                EXPECT_EQ(peek_half(p + 0xC), 94u);
                EXPECT_EQ(peek_half(p + 0xE), 8u);
                EXPECT_EQ(peek_byte(p + 3), 3u);
            }
            for (uint32_t m = 0; m < 3; ++m) {
                // Three marks per side and two buffers per mark: side 1, mark 2, buffer 1 is
                // number (3 + 2) * 2 + 1 = 11, the last of twelve.
                const uint32_t p = ROUND_MARKS + 16 * ((3 * s + m) * 2 + b);
                EXPECT_EQ(peek(p + 4), 0x7C808080u) << std::hex << p;
                // Side 0's marks run right from 96 to 128 and side 1's run left from 208 to 176,
                // so mark 0 is the outermost on both sides.
                EXPECT_EQ(peek_half(p + 8), s ? 208 - 16 * m : 96 + 16 * m) << std::hex << p;
                EXPECT_EQ(peek_half(p + 0xA), 48u);
                EXPECT_EQ(peek_byte(p + 0xC), 64u);
                EXPECT_EQ(peek_byte(p + 0xD), 109u);
                EXPECT_EQ(peek_half(p + 0xE), CLUT_HUD);
            }
        }
    }
    EXPECT_EQ(shalf(SIDE0), 188);
    EXPECT_EQ(shalf(SIDE1), 188);
    EXPECT_EQ(shalf(SHOWN_VALUES), 188);
    EXPECT_EQ(shalf(SHOWN_VALUES + 2), 188);
    // tags and the 8-byte gaps are not written
    for (uint32_t gap : {0x80095060u, 0x80095090u, 0x800953B0u, 0x800953E0u, 0x80095400u, 0x80095430u, 0x80095450u,
                         0x800954D0u}) {
        EXPECT_EQ(peek(gap), 0xA5A5A5A5u) << std::hex << gap;
        EXPECT_EQ(peek(gap + 4), 0xA5A5A5A5u) << std::hex << gap;
    }
    // Only the low 24 bits are compared, because the initialisers write the packet length into the
    // tag's top byte.
    for (uint32_t tag : {PANEL_MODE, TIMER_PANEL, CLOCK_HAND + 40, ROUND_MARKS, TILES_LAG0 + 0x30, TIMER_DIGIT})
        EXPECT_EQ(peek(tag) & 0xFFFFFF, 0xA5A5A5u) << std::hex << tag;
    // 0x4A8 bytes from 0x80095048 reach exactly to 0x800954F0, the block filled in SetUp.
    expect_only_changed({{0x80095048, 0x4A8}, {SIDE0, 2}, {SIDE1, 2}, {SHOWN_VALUES, 4}, {STACK - 0x80, 0x80}});
}

TEST_F(HudBuildTest, ASecondBuildGivesTheSameHud)
{
    run(HUD_BUILD);
    std::vector<uint32_t> first;
    for (uint32_t a = 0x80095048; a < 0x800954F0; a += 4)
        first.push_back(peek(a));
    // Spoils a round mark's texel, a corner of the clock hand and a vitality, which the second
    // build has to restore.
    poke_byte(ROUND_MARKS + 0xC, 48);
    poke_half(CLOCK_HAND + 8, 150);
    poke_half(SIDE0, 20);
    run(HUD_BUILD);
    std::vector<uint32_t> second;
    for (uint32_t a = 0x80095048; a < 0x800954F0; a += 4)
        second.push_back(peek(a));
    EXPECT_EQ(first, second);
    EXPECT_EQ(shalf(SIDE0), 188);
    // record 0x7A once per build, 0x6F and 0x71 once per buffer
    EXPECT_EQ(count(KEYED_VALUE), 10u);
}

} // namespace
