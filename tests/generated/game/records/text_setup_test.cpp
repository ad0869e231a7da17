/*
 * Runs the routine at SETUP and checks the text primitives it leaves in RAM: glyphs for pop-up and
 * typed texts, two fixed words, and the draw-mode packets that go ahead of them. The fixture stubs
 * the SDK graphics calls and the fatal screen and pokes the strings of the two words. SETUP takes
 * its colour tables from a key registry, so register_fonts has to run before setup unless the
 * lookup itself is stubbed. The last test carries on from setup into the link and draw routines
 * and walks the chain they build for one frame.
 */
#include "text_rig.h"

namespace text_rig {
namespace {

constexpr uint32_t SETUP = 0x800298AC;
constexpr uint32_t SMALL_CLUT = 0x7E01, LARGE_CLUT = 0x7F02;

class TextSetupTest : public TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        stub_sdk_graphics();
        // With the last flag true, a call to the fatal screen ends the run as ESCAPED instead of
        // going back to its caller; the missing-key test relies on that.
        stub(FATAL_SCREEN, {{}, {}, {}, true});
        // An octal escape ends after three digits, so the bytes are A, Z, space, NUL, '0' and the
        // literal's own terminator. The explicit length 6 keeps what follows the first NUL, which
        // a plain C string would drop.
        poke_string(0x8007BA58, std::string("AZ \0000", 6));
        poke_string(0x8007BA64, "P[`X");
    }

    // The fonts' keys as the scene loader registers them, under group 2.
    void register_fonts()
    {
        // The registry is emptied first because the index check below expects 0 for key 0x6E and 1
        // for 0x6F, counted from the start of the group.
        ASSERT_EQ(call(KEYED_RESET), Outcome::RETURNED);
        for (const auto& [key, clut] : std::vector<std::pair<uint32_t, uint32_t>>{{0x6E, SMALL_CLUT}, {0x6F, LARGE_CLUT}}) {
            ctx.gpr[psx::A0] = key;
            ctx.gpr[psx::A1] = 2;
            ASSERT_EQ(call(KEYED_REGISTER), Outcome::RETURNED);
            // Arguments are loaded again before each call, since a MIPS callee may overwrite the
            // argument registers.
            ctx.gpr[psx::A0] = key;
            ctx.gpr[psx::A1] = 2;
            ASSERT_EQ(call(KEYED_GROUP_INDEX), Outcome::RETURNED);
            EXPECT_EQ(ctx.gpr[psx::V0], key - 0x6E);
            ctx.gpr[psx::A0] = key;
            ctx.gpr[psx::A1] = clut;
            ctx.gpr[psx::A2] = 2;
            ASSERT_EQ(call(KEYED_SET_VALUE), Outcome::RETURNED);
        }
    }

    // A failed ASSERT_EQ leaves only this helper; the test that called it runs on.
    void setup()
    {
        ASSERT_EQ(call(SETUP), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    }
};

TEST_F(TextSetupTest, BuildsEveryFixedPrimitiveOfTheTextBlock)
{
    register_fonts();
    for (uint32_t s : {0u, 1u})
        for (uint32_t i = 0; i < 8; ++i)
            for (uint32_t b : {0u, 1u}) {
                // Markers in the position word and the half-word at +0xC must survive, while the
                // colour table at +0xE starts as 0 and must be filled in.
                poke_words(popup_glyph(s, i, b) + 8, {0x00550066, 0x7777});
                poke_words(typed_glyph(s, i, b) + 8, {0x00110022, 0x3333});
            }
    // S5 and FP are callee-saved, so the routine has to hand these values back.
    ctx.gpr[psx::S5] = 0x55;
    ctx.gpr[psx::FP] = 0x66;
    setup();
    EXPECT_EQ(ctx.gpr[psx::S5], 0x55u);
    EXPECT_EQ(ctx.gpr[psx::FP], 0x66u);
    for (uint32_t s : {0u, 1u})
        for (uint32_t b : {0u, 1u}) {
            for (uint32_t i = 0; i < 8; ++i) {
                const uint32_t p = popup_glyph(s, i, b), t = typed_glyph(s, i, b);
                // The top byte of the tag is the packet's length in words after the tag: 3 here,
                // and 4 for a typed glyph because its size word at +0x10 follows.
                EXPECT_EQ(peek(p) >> 24, 3u);
                EXPECT_EQ(peek_byte(p + 7), 0x75u);
                EXPECT_EQ(peek_half(p + 0xE), SMALL_CLUT);
                EXPECT_EQ(peek(p + 8), 0x00550066u) << "position left for the draw routine";
                EXPECT_EQ(peek_half(p + 0xC), 0x7777u);
                EXPECT_EQ(peek(t) >> 24, 4u);
                EXPECT_EQ(peek_byte(t + 7), 0x65u);
                EXPECT_EQ(peek_half(t + 0xE), LARGE_CLUT);
                EXPECT_EQ((std::vector<uint32_t>{peek_half(t + 0x10), peek_half(t + 0x12)}), (std::vector<uint32_t>{8, 16}));
                EXPECT_EQ(peek(t + 8), 0x00110022u);
            }
            EXPECT_EQ(peek(typed_mode(s, b) + 4), 0xE1000073u);
            EXPECT_EQ(peek(popup_mode(s, b) + 4), 0xE100006Bu);
            EXPECT_EQ(peek(popup_mode(s, b) + 8), 0u);
        }
    // Texture columns follow 8 * (c - 'A') modulo 256. Z gives 25 * 8 = 200, space gives -264,
    // which wraps to 248, and '[' gives 26 * 8 = 208.
    const std::vector<uint8_t> five_u = {0, 200, 248, 248, 120}, four_u = {120, 208, 248, 184};
    for (uint32_t b : {0u, 1u}) {
        EXPECT_EQ(peek(five_word_mode(b) + 4), 0xE100006Bu);
        EXPECT_EQ(peek(four_word_mode(b) + 4), 0xE100006Bu);
        for (uint32_t i = 0; i < 5; ++i) {
            EXPECT_EQ(glyph(five_word_glyph(b, i)), (Glyph{static_cast<int16_t>(140 + 8 * i), 116, five_u[i], 0xF6})) << i;
            EXPECT_EQ(peek_byte(five_word_glyph(b, i) + 7), 0x75u);
            EXPECT_EQ(peek_half(five_word_glyph(b, i) + 0xE), SMALL_CLUT);
        }
        for (uint32_t i = 0; i < 4; ++i)
            EXPECT_EQ(glyph(four_word_glyph(b, i)), (Glyph{static_cast<int16_t>(144 + 8 * i), 116, four_u[i], 0xF6})) << i;
    }
    // Two absolute addresses pin the rig's address helpers, which would otherwise be checked only
    // through themselves.
    EXPECT_EQ(five_word_glyph(1, 0), 0x80090B40u);
    EXPECT_EQ(popup_glyph(0, 0, 1), 0x800908B0u);
    for (const auto& mode : calls_to(BUILD_DRAW_MODE))
        EXPECT_EQ(mode.stack[0], 0u);
    // Two slots by two buffers give 4 modes each for typed and pop-up texts; one per buffer gives
    // 2 for each fixed word, 12 in all.
    EXPECT_EQ(count(BUILD_DRAW_MODE), 4u + 2 + 4 + 2);
}

TEST_F(TextSetupTest, LooksTheColourTablesUpInTheGivenOrder)
{
    // The scripted results replace the registry, so register_fonts isn't needed here.
    stub(KEYED_VALUE, {{}, {SMALL_CLUT, LARGE_CLUT, SMALL_CLUT}, {}, false});
    setup();
    std::vector<uint32_t> keys;
    for (const auto& c : calls_to(KEYED_VALUE))
        keys.push_back(c.a[0]);
    EXPECT_EQ(keys, (std::vector<uint32_t>{0x6E, 0x6F, 0x6E}));
}

TEST_F(TextSetupTest, AMissingFontKeyEndsInTheFatalScreenBeforeAnyGlyph)
{
    ASSERT_EQ(call(KEYED_RESET), Outcome::RETURNED);
    EXPECT_EQ(call(SETUP), Outcome::ESCAPED);
    ASSERT_EQ(count(FATAL_SCREEN), 1u);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[0], MSG_KEY_MISSING);
    EXPECT_EQ(count(INIT_RECT_8), 0u);
}

TEST_F(TextSetupTest, OneFrameOfTextsThroughTheTextEntry)
{
    register_fonts();
    setup();
    set_buffer(1);
    poke_words(VIEW_X, {0, 0});
    poke_string(POPUP_SLOTS, "HI");
    poke_byte(GP + POPUP_TIMER_GP, 3);
    // The logical shift is enough because the coordinates here are not negative: 0x6400 >> 8 =
    // 100.
    stub(FIXED_TO_INT, {[](CPUState& c) { c.gpr[psx::V0] = c.gpr[psx::A0] >> 8; }, {}, {}, false});
    poke(GP + MENU_PAGE_GP, 0);
    ASSERT_EQ(call(0x80029F8C), Outcome::RETURNED);  // four-letter word
    ctx.gpr[psx::A0] = 0;
    ctx.gpr[psx::A1] = 0x6400;
    ctx.gpr[psx::A2] = 0x6400;
    ASSERT_EQ(call(0x80029ADC), Outcome::RETURNED);  // pop-up of side 0
    // Each routine links at the head of the entry, so the pop-up drawn last comes first: its mode
    // and two glyphs, then the word's mode and four letters.
    const std::vector<uint32_t> entry = chain(text_entry(1));
    ASSERT_EQ(entry.size(), 3u + 5);
    EXPECT_EQ(entry[0], popup_mode(0, 1));
    EXPECT_EQ(peek(entry[0] + 4), 0xE100006Bu);
    EXPECT_EQ(glyph(entry[1]), (Glyph{100 - 20 + 8, 100 - 48, 64, 0xF6}));  // 'I'
    EXPECT_EQ(glyph(entry[2]), (Glyph{100 - 20, 100 - 48, 56, 0xF6}));      // 'H'
    EXPECT_EQ(entry[3], four_word_mode(1));
    for (uint32_t k = 4; k < 8; ++k) {
        EXPECT_EQ(entry[k], four_word_glyph(1, 7 - k));
        EXPECT_EQ(peek_half(entry[k] + 0xE), SMALL_CLUT);
    }
    EXPECT_EQ(chain(text_entry(0)), std::vector<uint32_t>{});
}

} // namespace
} // namespace text_rig
