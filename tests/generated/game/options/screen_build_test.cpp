/*
 * Runs BUILD_SCREEN once against known tables and texts, then reads back the packets it wrote. The
 * fixture supplies item positions, run texts and stubbed library calls, while start_x and row work
 * out separately where each text should stand. The main test walks one address p from SCREEN_PRIMS
 * through lines, text runs, markers and boxes in build order, so a wrong size early on shifts the
 * expected address of everything after it. Each element is expected twice, once per display
 * buffer. The second test repeats the key start positions as plain numbers.
 */
#include "options_rig.h"

#include <string>
#include <vector>

namespace {

using namespace options_rig;

constexpr uint32_t CLUT = 0x7F40;
const uint32_t X[6] = {20, 150, 20, 150, 30, 160};
const uint32_t Y[6] = {50, 50, 120, 120, 190, 205};

// the run texts (run 1 and run 17 have room for long texts)
// run 14 (index 13) shows run 11's text
const char* const TEXTS[20] = {"ABCDEFGHIJKLM", "XY", "AB", "ABC", "A", "Z", "ABCDEFG", "", "B", "CD",
                         "AB", "E", "ABCD", "AB", "F", "G", "ABCDEFGHIJKLMN", "AB", "ABCDEF", "ABC"};

class ScreenBuildTest : public OptionsTest {
protected:
    void SetUp() override
    {
        OptionsTest::SetUp();
        for (uint32_t i = 0; i < 6; ++i) {
            poke_half(BOX_X_TABLE + 2 * i, X[i]);
            poke_half(BOX_Y_TABLE + 2 * i, Y[i]);
        }
        // Runs are numbered from zero here, so the skipped index 13 is run 14. TEXTS[13] must
        // still equal TEXTS[10], because the checks take the expected length and glyphs of that
        // run from it.
        for (uint32_t r = 0; r < 20; ++r)
            if (!(r == 13))  // run 14 shows run 11's text
                poke_string(link(r).text, TEXTS[r]);
        // The upper half is filler: the glyph checks expect only the low half, CLUT, in the
        // packet.
        stub_result(KEYED_VALUE, 0xABCD0000 | CLUT);
        // The results are handed out in turn, so 0x33 and 0x2B show which page reached which draw
        // mode in each buffer.
        stub(TEXTURE_PAGE, {{}, {0x33, 0x2B, 0x33, 0x2B}, {}, false});
        // These stubs write nothing, so the packet fields checked below come from the build
        // itself. That is also why colour words are masked to 24 bits: the top byte is the packet
        // code.
        for (uint32_t a : {SET_CLEAR_COLOUR, SET_DRAW_MODE, INIT_LINE, INIT_SPRITE, INIT_SPRITE_8, INIT_TILE,
                           INIT_GOURAUD_QUAD, SET_SEMI_TRANSPARENT})
            stub(a, {});
        for (uint32_t a : {LARGE_GLYPH, SMALL_GLYPH}) {
            const uint32_t v = a == LARGE_GLYPH ? 0xE0 : 0xF6;
            // Writes the texture u through a1, eight per letter from 'A' (so 'C' gives 16), and a
            // v that tells the large font from the small one.
            stub(a, {[v](CPUState& c) {
                         poke_byte(c.gpr[psx::A1], ((c.gpr[psx::A0] - 0x41) * 8) & 0xFF);
                         poke_byte(c.gpr[psx::A2], v);
                     },
                     {},
                     {},
                     false});
        }
        stub(TEXT_LENGTH, {[](CPUState& c) { c.gpr[psx::V0] = static_cast<uint32_t>(peek_string(c.gpr[psx::A0]).size()); },
                           {},
                           {},
                           false});
        // Four different values, so a marker that reads the wrong option lands on the wrong row.
        set_options(2, 1, 0, 3);
    }
    // Steps over entry 2 of MENU_LINKS: run 2 reads entry 3 and run 19 reads entry 20.
    static const MenuLink& link(uint32_t r) { return MENU_LINKS[r < 2 ? r : r + 1]; }

    // expected start x of run r
    static uint32_t start_x(uint32_t r)
    {
        // Centres 8-pixel glyphs on the column's x + 52: 2 characters start at +44, 13 at 0 and 14
        // at -4.
        auto c = [](uint32_t run) { return 52 - 4 * static_cast<int32_t>(std::string(TEXTS[run]).size()); };
        const int32_t n18 = static_cast<int32_t>(std::string(TEXTS[17]).size());
        switch (r) {
        case 0: return 100;
        case 1: return 172;
        // Run 17 is centred on X[0] + 31. Run 18 starts 52 to the right of run 17's start,
        // whatever its own length, and run 19 is centred on X[1] + 56 with its length of 3 written
        // out.
        case 17: return X[0] + 31 - 4 * n18;
        case 18: return X[0] + 31 - 4 * n18 + 52;
        case 19: return X[1] + 56 - 4 * 3;
        // Run 13 takes its start from the length of run 12, not from its own text.
        case 13: return X[1] + c(12);
        default: break;
        }
        const bool col1 = (r >= 6 && r <= 8) || (r >= 12 && r <= 16);
        return (col1 ? X[1] : X[0]) + c(r);
    }
    static uint32_t row(uint32_t r)
    {
        static const int32_t offs[20] = {0, 0, 4, 20, 32, 44, 4, 20, 32, 4, 20, 32, 4, 20, 32, 44, 56, 0, 0, 0};
        if (r < 2)
            return 26;
        if (r >= 17)
            return 200;
        return (r <= 8 ? Y[0] : Y[2]) + offs[r];
    }
};

TEST_F(ScreenBuildTest, LaysOutEveryElementInTheArea)
{
    run(BUILD_SCREEN);
    EXPECT_EQ(calls_to(KEYED_VALUE)[0].a[0], 0x6Fu);
    const Call clear = calls_to(SET_CLEAR_COLOUR)[0];
    EXPECT_EQ(clear.a[0], 0u);
    EXPECT_EQ(clear.a[1], 8u);
    EXPECT_EQ(clear.a[2], 32u);
    // draw modes
    const auto pages = calls_to(TEXTURE_PAGE);
    ASSERT_EQ(pages.size(), 4u);
    const auto modes = calls_to(SET_DRAW_MODE);
    ASSERT_EQ(modes.size(), 4u);
    for (uint32_t b = 0; b < 2; ++b) {
        EXPECT_EQ(pages[2 * b].a[2], 192u);
        EXPECT_EQ(pages[2 * b].a[3], 480u);
        EXPECT_EQ(pages[2 * b + 1].a[2], 704u);
        EXPECT_EQ(pages[2 * b + 1].a[3], 246u);
        EXPECT_EQ(modes[2 * b].a[0], MODE_A + 12 * b);
        EXPECT_EQ(modes[2 * b].a[3], 0x33u);
        EXPECT_EQ(modes[2 * b + 1].a[0], MODE_B + 12 * b);
        EXPECT_EQ(modes[2 * b + 1].a[3], 0x2Bu);
        EXPECT_EQ(modes[2 * b].stack[0], 0u);
    }
    uint32_t p = SCREEN_PRIMS;
    for (uint32_t b = 0; b < 2; ++b)
        for (uint32_t i = 0; i < 6; ++i, p += 64) {
            EXPECT_EQ(peek(ITEM_LINES + 24 * b + 4 * i), p);
            const uint32_t y = Y[i] + (i < 4 ? 8 : 4);
            EXPECT_EQ(peek_half(p + 8), X[i] + 4);
            EXPECT_EQ(peek_half(p + 0xA), y);
            EXPECT_EQ(peek_half(p + 0xC), X[i] + 108);
            EXPECT_EQ(peek_half(p + 0xE), y);
            EXPECT_EQ(peek(p + 4) & 0xFFFFFF, 0xFF0F0Fu);
        }
    for (uint32_t r = 0; r < 20; ++r) {
        const std::string text = TEXTS[r];
        const uint32_t stride = r < 2 ? 20 : 16;
        for (uint32_t b = 0; b < 2; ++b) {
            // Run 7 is empty but still gets its pointers. As p does not advance, both equal the
            // first pointer of run 8.
            EXPECT_EQ(peek(link(r).pair + 4 * b), p) << r;
            for (uint32_t j = 0; j < text.size(); ++j) {
                const uint32_t g = p + stride * j;
                EXPECT_EQ(static_cast<int16_t>(peek_half(g + 8)), static_cast<int16_t>(start_x(r) + 8 * j)) << r << " " << j;
                EXPECT_EQ(peek_half(g + 0xA), row(r)) << r;
                EXPECT_EQ(peek_byte(g + 0xC), ((text[j] - 0x41) * 8) & 0xFFu);
                EXPECT_EQ(peek_byte(g + 0xD), r < 2 ? 0xE0u : 0xF6u);
                EXPECT_EQ(peek_half(g + 0xE), CLUT);
                EXPECT_EQ(peek(g + 4) & 0xFFFFFF, 0x7F7F7Fu);
                if (r < 2) {
                    EXPECT_EQ(peek_half(g + 0x10), 8u);
                    EXPECT_EQ(peek_half(g + 0x12), 16u);
                }
            }
            // The space set aside per character is larger than one glyph: run 0 fills 13 * 20 =
            // 260 bytes but moves p on by 1040 per buffer.
            p += (r < 17 ? 80 : 64) * static_cast<uint32_t>(text.size());
        }
    }
    // marker rows and markers
    const uint32_t bases[4] = {Y[0] + 20, Y[0] + 20, Y[2] + 20, Y[2] + 20};
    const int options[4] = {2, 1, 0, 3};
    for (uint32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(peek_half(MARKER_BASE_Y + 2 * k), bases[k]);
        for (uint32_t b = 0; b < 2; ++b, p += 64) {
            EXPECT_EQ(peek(MARKER_PAIRS + 8 * k + 4 * b), p) << k;
            EXPECT_EQ(peek_half(p + 8), X[k & 1] + 26);
            // Rows are 12 apart, so option 1 at value 2 gives 70 + 24 = 94, the row of run 5.
            EXPECT_EQ(peek_half(p + 0xA), bases[k] + 12 * options[k]);
            EXPECT_EQ(peek_half(p + 0xC), 52u);
            EXPECT_EQ(peek_half(p + 0xE), 8u);
            EXPECT_EQ(peek(p + 4) & 0xFFFFFF, 0x00FF00u);
        }
    }
    for (uint32_t b = 0; b < 2; ++b, p += 144) {
        EXPECT_EQ(peek(BOX_PAIR + 4 * b), p);
        const uint32_t v[8] = {X[0], Y[0], X[0] + 112, Y[0], X[0], Y[0] + 60, X[0] + 112, Y[0] + 60};
        const uint32_t off[8] = {8, 0xA, 0x10, 0x12, 0x18, 0x1A, 0x20, 0x22};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(peek_half(p + off[i]), v[i]);
        // Top left and bottom right carry the colour, the other two corners are black.
        EXPECT_EQ(peek(p + 4) & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(peek(p + 0xC) & 0xFFFFFF, 0u);
        EXPECT_EQ(peek(p + 0x14) & 0xFFFFFF, 0u);
        EXPECT_EQ(peek(p + 0x1C) & 0xFFFFFF, 0xFF0000u);
    }
    EXPECT_EQ(calls_to(SET_SEMI_TRANSPARENT).size(), 2u);
    EXPECT_EQ(calls_to(SET_SEMI_TRANSPARENT)[0].a[1], 1u);
}

TEST_F(ScreenBuildTest, CentresFromTheTextLengths)
{
    run(BUILD_SCREEN);
    // 4-character option 4 heading, 2-character shared value text; bottom texts of 2, 6, 3
    EXPECT_EQ(peek_half(peek(link(10).pair) + 8), X[0] + 44);
    EXPECT_EQ(peek_half(peek(link(13).pair) + 8), X[1] + 36);
    EXPECT_EQ(peek_half(peek(link(17).pair) + 8), X[0] + 23);
    EXPECT_EQ(peek_half(peek(link(18).pair) + 8), X[0] + 75);
    EXPECT_EQ(peek_half(peek(link(19).pair) + 8), X[1] + 44);
    // 13 and 14 characters start at the column and 4 left of it
    EXPECT_EQ(peek_half(peek(link(16).pair) + 8), (X[1] - 4) & 0xFFFFu);
}

} // namespace
