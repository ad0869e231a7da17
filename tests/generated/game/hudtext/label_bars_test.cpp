/*
 * Checks the routines that build and link a short text label with two shaded bars and a line, once
 * for each side of the screen. The build routine fills the packets of both buffers, and the link
 * routine then puts the packets of the current buffer into ordering-table entry 22, so a test has
 * to build before it links. The two sides run the same checks through the SIDES table, which gives
 * the routine addresses, the distance between the packet blocks and the shift in x.
 */
#include "hud_rig.h"

namespace {

using namespace hud_rig;

constexpr uint32_t LABEL_TEXT = 0x8007BAE0, CLEARED = 0x8007BF60;

// shift is added to the packet addresses of side 0 to reach this side's block, and x to its screen
// positions.
struct Side {
    uint32_t build, link, shift, x;
};
constexpr Side SIDES[] = {{LABEL_BUILD_0, LABEL_LINK_0, 0, 0}, {LABEL_BUILD_1, LABEL_LINK_1, 0x1F0, 192}};

// Five sprites of 20 bytes make 100 bytes a buffer. The quads below follow the same pattern, with
// two of 52 bytes making 104.
constexpr uint32_t glyph(const Side& s, uint32_t b, uint32_t k) { return LABEL_GLYPHS + s.shift + 100 * b + 20 * k; }
constexpr uint32_t quad(const Side& s, uint32_t b, uint32_t k) { return LABEL_QUADS + s.shift + 104 * b + 52 * k; }
constexpr uint32_t mode(const Side& s, uint32_t b) { return LABEL_MODE + s.shift + 12 * b; }
constexpr uint32_t line(const Side& s, uint32_t b) { return LABEL_LINE + s.shift + 20 * b; }

class LabelBarTest : public HudTest {
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        // The label is five bytes with its terminator, and a sprite is expected for each of them.
        // The space and the zero both select the blank cell at u 0xF8.
        poke_byte(LABEL_TEXT, 'H');
        poke_byte(LABEL_TEXT + 1, 'I');
        poke_byte(LABEL_TEXT + 2, 'T');
        poke_byte(LABEL_TEXT + 3, ' ');
        poke_byte(LABEL_TEXT + 4, 0);
        // Starts non-zero so that the clearing of each side's half can be seen.
        poke(CLEARED, 0x12345678);
    }
};

TEST_F(LabelBarTest, BuildsBothBuffersOfEachSide)
{
    for (uint32_t side : {0u, 1u}) {
        SCOPED_TRACE(side);
        const Side& s = SIDES[side];
        snapshot_ram();
        // The argument is wider than 16 bits on purpose: the CLUT fields are expected to keep just
        // its low half, 0x2345.
        run(s.build, 0x12345);
        const int x = static_cast<int>(s.x);
        for (uint32_t b : {0u, 1u}) {
            SCOPED_TRACE(b);
            EXPECT_EQ(peek(mode(s, b) + 4), 0xE1000013u);
            EXPECT_EQ(peek(mode(s, b) + 8), 0u);
            const uint32_t l = line(s, b);
            // Colours have red in the lowest byte, so the line runs from red to blue.
            EXPECT_EQ(peek(l + 4), 0x500000FFu);
            EXPECT_EQ(peek(l + 12) & 0xFFFFFF, 0xFF0000u);
            EXPECT_EQ(half(l + 8), 16 + x);
            EXPECT_EQ(half(l + 10), 80);
            EXPECT_EQ(half(l + 16), 80 + x);
            EXPECT_EQ(half(l + 18), 80);
            // Letters are 8 texels apart from 'A', so 'H' gives 7 * 8 = 56.
            const uint8_t us[] = {('H' - 0x41) * 8, ('I' - 0x41) * 8, ('T' - 0x41) * 8, 0xF8, 0xF8};
            for (uint32_t k = 0; k < 5; ++k) {
                const uint32_t g = glyph(s, b, k);
                EXPECT_EQ(peek_byte(g + 3), 4u);
                // This is the sprite command 0x64 with the raw-texture bit set.
                EXPECT_EQ(peek_byte(g + 7), 0x65u);
                EXPECT_EQ(half(g + 8), 24 + 8 * static_cast<int>(k) + x);
                EXPECT_EQ(half(g + 10), 64);
                EXPECT_EQ(peek_byte(g + 12), us[k]);
                EXPECT_EQ(peek_byte(g + 13), 0xE0u);
                EXPECT_EQ(peek_half(g + 14), 0x2345u);
                EXPECT_EQ(peek_half(g + 16), 8u);
                EXPECT_EQ(peek_half(g + 18), 16u);
            }
            for (uint32_t k = 0; k < 2; ++k) {
                const uint32_t q = quad(s, b, k);
                const int x0 = 72 + 16 * static_cast<int>(k) + x;
                EXPECT_EQ(peek_byte(q + 3), 12u);
                EXPECT_EQ(peek(q + 4), 0x3C0000FFu);
                EXPECT_EQ(peek(q + 16) & 0xFFFFFF, 0x00FF00u);
                EXPECT_EQ(peek(q + 28) & 0xFFFFFF, 0u);
                EXPECT_EQ(peek(q + 40) & 0xFFFFFF, 0xFF0000u);
                const int pos[] = {x0, 64, x0 + 15, 64, x0, 96, x0 + 15, 96};
                const uint32_t uv[] = {0, 240, 8, 240, 0, 255, 8, 255};
                // Each vertex takes 12 bytes: colour, position and texture coordinates. The upper
                // half of the texture word holds the CLUT at the first vertex and the page at the
                // second.
                for (uint32_t v = 0; v < 4; ++v) {
                    EXPECT_EQ(half(q + 8 + 12 * v), pos[2 * v]);
                    EXPECT_EQ(half(q + 10 + 12 * v), pos[2 * v + 1]);
                    EXPECT_EQ(peek_byte(q + 12 + 12 * v), uv[2 * v]);
                    EXPECT_EQ(peek_byte(q + 13 + 12 * v), uv[2 * v + 1]);
                }
                EXPECT_EQ(peek_half(q + 14), 0x2345u);
                EXPECT_EQ(peek_half(q + 26), 0x13u);
            }
        }
        EXPECT_EQ(peek_half(CLEARED + 2 * side), 0u);
        // Besides this side's packet block and its half-word, just 0x38 bytes of stack may change,
        // so a build that touched the other side would fail here.
        expect_only_changed({{glyph(s, 0, 0), 0x1F0}, {CLEARED + 2 * side, 2}, {STACK - 0x38, 0x38}});
    }
    EXPECT_EQ(peek(CLEARED), 0u);
}

TEST_F(LabelBarTest, LinkPutsTheNinePacketsOfTheCurrentBufferIntoEntry22)
{
    for (uint32_t side : {0u, 1u}) {
        SCOPED_TRACE(side);
        const Side& s = SIDES[side];
        run(s.build, 0x7F00);
        // Empties the entry again, since it still holds side 0's packets when side 1 is tested.
        poke(ot_entry(1, 22), END);
        set_buffer(1);
        snapshot_ram();
        run(s.link);
        // Linking inserts at the head, so this order is the reverse of the calls: quad 0 is linked
        // first and the line last.
        EXPECT_EQ(chain(ot_entry(1, 22)),
                  (std::vector<uint32_t>{line(s, 1), mode(s, 1), glyph(s, 1, 4), glyph(s, 1, 3), glyph(s, 1, 2),
                                         glyph(s, 1, 1), glyph(s, 1, 0), quad(s, 1, 1), quad(s, 1, 0)}));
        EXPECT_EQ(chain(ot_entry(0, 22)), std::vector<uint32_t>{});
        EXPECT_EQ(half(glyph(s, 1, 4) + 8), 56 + static_cast<int>(s.x));
    }
    // Fixed addresses check the address helpers themselves, which the tests above use for both
    // writing and expecting.
    EXPECT_EQ(quad(SIDES[0], 1, 0), 0x80093720u);
    EXPECT_EQ(glyph(SIDES[0], 1, 0), 0x8009364Cu);
    EXPECT_EQ(line(SIDES[0], 1), 0x800937BCu);
    EXPECT_EQ(line(SIDES[1], 1), 0x800939ACu);
}

} // namespace
