/*
 * Checks the routine that turns the message text into sprite packets for both display buffers,
 * together with the box behind it, the side marks, three letter sprites and two draw modes. The
 * set-up replaces the graphics, CLUT and string-length calls with stubs and fills the packet area
 * with a marker word. A test then pokes a text, runs the build once and reads the packets back,
 * and a surviving marker shows where the build stopped writing.
 */
#include "gauges_rig.h"

namespace {

using namespace gauges_rig;

constexpr uint32_t CLUT_FONT = 0x7C00, CLUT_MARKS = 0x7C40;

class MessageBuildTest : public GaugeTest {
protected:
    void SetUp() override
    {
        GaugeTest::SetUp();
        stub_graphics();
        // Key 0x6E gives the glyph CLUT and other keys the marks' CLUT, so a packet built with the
        // wrong key shows up in its CLUT field.
        stub(KEYED_VALUE, {[](CPUState& c) { c.gpr[psx::V0] = c.gpr[psx::A0] == 0x6E ? CLUT_FONT : CLUT_MARKS; },
                           {},
                           {},
                           false});
        stub_initialiser(INIT_SPRITE_8, 3, 0x74);
        // The extra 0x100 shows that the length is stored as a byte: "ABC" returns 0x103 and
        // MESSAGE_LENGTH must read 3.
        stub(STRING_LENGTH, {[](CPUState& c) {
                                 c.gpr[psx::V0] = 0x100 + static_cast<uint32_t>(peek_string(c.gpr[psx::A0]).size());
                             },
                             {},
                             {},
                             false});
        poke_string(MESSAGE_LETTERS, "CAB");
        for (uint32_t a = 0x80094808; a < 0x80095048; a += 4)
            poke(a, 0x3C3C3C3C);
    }

    // A buffer's glyphs take 0x3C0 bytes, room for 60 packets of 16 bytes.
    static uint32_t glyph(uint32_t b, uint32_t n) { return MESSAGE_GLYPHS + 0x3C0 * b + 16 * n; }
};

TEST_F(MessageBuildTest, GlyphsWrapAtCharacterNineteen)
{
    // Unwrapped, character i stands at x = 88 + 8 * i, so the C of "ABC" is at 104. A space uses
    // up a column but no packet: 23 characters give 22 glyphs and V, at index 22, lands on 264. If
    // character 19 is not a space, it starts a second line at x 20, y 220, which puts V, at index
    // 21, on 20 + 8 * 2 = 36, and the box moves from x 236 to 16.
    const struct {
        const char* text;
        uint32_t glyphs;
        int32_t box_x;
        std::vector<int32_t> x, y;  // of the last two glyphs
    } cases[] = {
        {"ABC", 3, 236, {96, 104}, {208, 208}},
        {"ABCDEFGHIJKLMNOPQRS TUV", 22, 236, {256, 264}, {208, 208}},  // a space at 19: no wrap
        {"ABCDEFGHIJKLMNOPQRSTUV", 22, 16, {28, 36}, {220, 220}},
        {"", 0, 236, {}, {}},
    };
    for (const auto& c : cases) {
        poke_string(MESSAGE_TEXT, c.text);
        // A letter just past the terminator would become an extra glyph if the build read on
        // beyond the end of the text.
        poke_byte(MESSAGE_TEXT + std::string(c.text).size() + 1, 'Z');
        run(MESSAGE_BUILD);
        const std::string text = c.text;
        EXPECT_EQ(peek_byte(MESSAGE_LENGTH), text.size()) << c.text;
        for (uint32_t b = 0; b < 2; ++b) {
            for (uint32_t n = 0; n < c.glyphs; ++n) {
                const uint32_t p = glyph(b, n);
                EXPECT_EQ(peek(p + 4), 0x75FFFFFFu) << c.text << " " << n;
                EXPECT_EQ(peek_byte(p + 0xD), 0xF6u);
                EXPECT_EQ(peek_half(p + 0xE), CLUT_FONT);
            }
            // The packet after the last glyph must still hold the marker word.
            EXPECT_EQ(peek(glyph(b, c.glyphs) + 4), 0x3C3C3C3Cu) << "no more packets";
            if (c.glyphs >= 2)
                for (uint32_t j = 0; j < 2; ++j) {
                    const uint32_t p = glyph(b, c.glyphs - 2 + j);
                    EXPECT_EQ(shalf(p + 8), c.x[j]) << c.text;
                    EXPECT_EQ(shalf(p + 0xA), c.y[j]) << c.text;
                }
            EXPECT_EQ(shalf(MESSAGE_BOX + 16 * b + 8), c.box_x) << c.text;
            EXPECT_EQ(peek_half(MESSAGE_BOX + 16 * b + 0xA), 204u);
            EXPECT_EQ(peek_half(MESSAGE_BOX + 16 * b + 0xC), 296u);
            EXPECT_EQ(peek_half(MESSAGE_BOX + 16 * b + 0xE), 28u);
            EXPECT_EQ(peek(MESSAGE_MODE_B + 12 * b + 4), 0xE100006Bu);
        }
        if (c.glyphs) {
            EXPECT_EQ(peek_byte(glyph(0, 1) + 0xC), 8u) << "B";
        }
        // Restores the marker over both buffers' glyphs (0x780 bytes), or the 22 glyphs of one
        // case would break the end check of the empty text that follows.
        for (uint32_t a = 0x80094828; a < 0x80094FA8; a += 4)
            poke(a, 0x3C3C3C3C);
    }
}

TEST_F(MessageBuildTest, MarksLettersAndDrawModeA)
{
    poke_string(MESSAGE_TEXT, "");
    run(MESSAGE_BUILD);
    for (uint32_t b = 0; b < 2; ++b) {
        EXPECT_EQ(peek(MESSAGE_MODE_A + 12 * b + 4), 0xE100000Bu);
        for (uint32_t s = 0; s < 2; ++s) {
            const uint32_t p = (s ? SIDE1_MARK : SIDE0_MARK) + 16 * b;
            EXPECT_EQ(peek(p + 4), 0x74808080u);
            EXPECT_EQ(peek_half(p + 8), 296u);
            EXPECT_EQ(peek_half(p + 0xA), 220u);
            EXPECT_EQ(peek_byte(p + 0xC), s ? 16u : 8u);
            EXPECT_EQ(peek_byte(p + 0xD), 238u);
            EXPECT_EQ(peek_half(p + 0xE), CLUT_MARKS);
        }
        // The letters "CAB" from the set-up, at 8 texels a letter counted from A: C is 2 * 8 = 16,
        // A is 0, B is 8.
        const uint32_t u[] = {16, 0, 8};
        for (uint32_t i = 0; i < 3; ++i) {
            const uint32_t p = MESSAGE_LETTER_SPRITES + 0x30 * b + 16 * i;
            EXPECT_EQ(peek(p + 4), 0x75FFFFFFu);
            EXPECT_EQ(peek_half(p + 8), 140 + 8 * i);
            EXPECT_EQ(peek_half(p + 0xA), 128u);
            EXPECT_EQ(peek_byte(p + 0xC), u[i]);
            EXPECT_EQ(peek_byte(p + 0xD), 0xF6u);
            EXPECT_EQ(peek_half(p + 0xE), CLUT_MARKS);
        }
    }
}

} // namespace
