/*
 * Runs the routine that builds the pause-style menu's primitives for both display buffers: four
 * texts of 8-pixel glyphs, a highlight quad, a sprite and the draw modes. The glyph palette comes
 * from the keyed table, so add_font() has to register the key and store its value before the
 * build. The tests compare each built primitive field by field, check that page and selection are
 * reset, and show where the build stops when the key is absent.
 */
#include "text_rig.h"

namespace text_rig {
namespace {

constexpr uint32_t BUILD = 0x8002A0AC;
constexpr uint32_t MENU_MODE = 0x80090BA0, PAGE_1_SPRITE = 0x80090DE0, PAGE_1_MODE = 0x80090E10, HIGHLIGHT = 0x80090E30;
constexpr uint32_t SELECTION = GameRoutineTest::GP + 0xC0;
constexpr uint32_t CLUT = 0x7E05;

struct Text {
    // The stride is the distance between the two buffers' copies: 16 bytes per glyph, so 8 glyphs
    // give 128 and 3 give 48.
    uint32_t source, base, stride;
    int16_t x, y;
    uint32_t glyphs;
    std::string bytes;
};
const std::vector<Text> TEXTS = {
    {0x800107C4, 0x80090BC0, 128, 128, 144, 8, std::string("CONT\0NUE", 8)},
    {0x8007BA70, 0x80090CC0, 64, 144, 160, 4, "QUIT"},
    {0x8007BA78, 0x80090D40, 48, 148, 144, 3, "YES"},
    {0x8007BA7C, 0x80090DA0, 32, 152, 160, 2, "NO"},
};

class MenuBuilderTest : public TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        stub_sdk_graphics();
        stub(FATAL_SCREEN, {{}, {}, {}, true});
        for (const Text& t : TEXTS)
            poke_string(t.source, t.bytes);
        ASSERT_EQ(call(KEYED_RESET), Outcome::RETURNED);
        // Page and selection start at 1 so that the build's reset to 0 can be seen.
        poke(GP + MENU_PAGE_GP, 1);
        poke(SELECTION, 1);
    }
    void add_font()
    {
        // Registration comes first because setting a value needs an existing entry with the same
        // key and group.
        ctx.gpr[psx::A0] = 0x6E;
        ctx.gpr[psx::A1] = 3;
        ASSERT_EQ(call(KEYED_REGISTER), Outcome::RETURNED);
        ctx.gpr[psx::A0] = 0x6E;
        ctx.gpr[psx::A1] = CLUT;
        ctx.gpr[psx::A2] = 3;
        ASSERT_EQ(call(KEYED_SET_VALUE), Outcome::RETURNED);
    }
};

TEST_F(MenuBuilderTest, BuildsBothBuffersAndResetsTheMenu)
{
    add_font();
    ctx.gpr[psx::S1] = 0x11;
    ctx.gpr[psx::FP] = 0xFF;
    ASSERT_EQ(call(BUILD), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    EXPECT_EQ(ctx.gpr[psx::S1], 0x11u);
    EXPECT_EQ(ctx.gpr[psx::FP], 0xFFu);
    EXPECT_EQ(peek(GP + MENU_PAGE_GP), 0u);
    EXPECT_EQ(peek(SELECTION), 0u);
    for (uint32_t b : {0u, 1u}) {
        EXPECT_EQ(peek(MENU_MODE + 12 * b + 4), 0xE100002Bu);
        EXPECT_EQ(peek(PAGE_1_MODE + 12 * b + 4), 0xE1000032u);
        const uint32_t q = HIGHLIGHT + 24 * b;
        // The quad code 0x28 with the semi-transparency bit 2 and the raw bit 1 gives 0x2B. The
        // colour bytes run red, green, blue from the low end, so 0xFF0000 is blue.
        EXPECT_EQ(peek(q + 4), 0x2BFF0000u);
        EXPECT_EQ(peek(q) >> 24, 5u);
        EXPECT_EQ((std::vector<uint32_t>{peek(q + 8), peek(q + 0xC), peek(q + 0x10), peek(q + 0x14)}),
                  (std::vector<uint32_t>{(140u << 16) | 120, (140u << 16) | 200, (156u << 16) | 120, (156u << 16) | 200}));
        const uint32_t s = PAGE_1_SPRITE + 20 * b;
        EXPECT_EQ(peek_byte(s + 7), 0x65u);
        EXPECT_EQ(glyph(s), (Glyph{108, 116, 0, 0xD8}));
        EXPECT_EQ((std::vector<uint32_t>{peek_half(s + 0xE), peek_half(s + 0x10), peek_half(s + 0x12)}),
                  (std::vector<uint32_t>{0x7FCA, 104, 8}));
        for (const Text& t : TEXTS)
            for (uint32_t k = 0; k < t.glyphs; ++k) {
                // For the third glyph of YES in buffer 1 this is 0x80090D40 + 48 + 32 =
                // 0x80090D90, with x at 148 + 16 = 164.
                const uint32_t g = t.base + t.stride * b + 16 * k;
                EXPECT_EQ(glyph(g), (Glyph{static_cast<int16_t>(t.x + 8 * k), t.y,
                                           static_cast<uint8_t>(glyph_u(static_cast<uint8_t>(t.bytes[k]))), 0xF6}))
                    << std::hex << g;
                EXPECT_EQ(peek_byte(g + 7), 0x75u);
                EXPECT_EQ(peek_half(g + 0xE), CLUT);
            }
    }
    EXPECT_EQ(peek_byte(0x80090BC0 + 16 * 4 + 0xC), 248u) << "a zero byte shows cell 31";
    EXPECT_EQ(count(KEYED_VALUE), 0u) << "the look-up runs natively";
    // The fifth argument travels on the stack and is zero for each draw mode built.
    for (const auto& c : calls_to(BUILD_DRAW_MODE))
        EXPECT_EQ(c.stack[0], 0u);
}

TEST_F(MenuBuilderTest, AMissingFontKeyStopsAtTheFirstGlyph)
{
    EXPECT_EQ(call(BUILD), Outcome::ESCAPED);
    ASSERT_EQ(count(FATAL_SCREEN), 1u);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[0], MSG_KEY_MISSING);
    // One of each initialiser has run by the time the palette look-up fails, and the page still
    // holds 1, so the menu reset comes after the first glyph.
    EXPECT_EQ(count(INIT_RECT_8), 1u);
    EXPECT_EQ(count(INIT_FLAT_QUAD), 1u);
    EXPECT_EQ(count(INIT_RECT), 1u);
    EXPECT_EQ(peek(GP + MENU_PAGE_GP), 1u);
}

} // namespace
} // namespace text_rig
