/*
 * Runs the routines that build and link the caption and indicator packets on emulated memory, then
 * compares the packet bytes with values worked out by hand. The base set-up replaces packet
 * linking, the state getter and the digit cells; a test that builds packets must also call
 * stub_builders first. Building writes packets for two buffers, while linking picks those of the
 * buffer in INDEX. Because the link stub only records its calls, the link tests read their result
 * from the call log, which has to be cleared between runs.
 */
#include "layers_rig.h"

namespace {

using namespace layers_rig;

// INDEX is the number of the buffer whose packets are linked, 0 or 1. LENGTHS holds one byte per
// caption, written when the captions are built and read when they are linked.
constexpr uint32_t INDEX = 0x8007B9F8, STATE_RECORD = 0x80096298, LENGTHS = 0x8007BE74, SIDES = 0x8007C8B8;

class CaptionsIndicatorsTest : public LayersTest {
protected:
    void SetUp() override
    {
        LayersTest::SetUp();
        stub(LINK_PACKET, {});
        stub(GAME_STATE, {{}, {STATE_RECORD}, {}, false});
        // Digits sit side by side in 8-pixel cells: digit 3 gives u 24, v 0xF0. The results go out
        // through the two pointers in a1 and a2.
        stub(DIGIT_CELL, {[](CPUState& c) {
                              poke_byte(c.gpr[psx::A1], 8 * c.gpr[psx::A0]);
                              poke_byte(c.gpr[psx::A2], 0xF0);
                          },
                          {},
                          {},
                          false});
    }
    // The SDK packet routines, the look-up and the glyph cells as their contracts give them.
    void stub_builders()
    {
        stub(TEXTURE_PAGE, {[](CPUState& c) {
                                const uint32_t a0 = c.gpr[psx::A0], a1 = c.gpr[psx::A1], a2 = c.gpr[psx::A2],
                                               a3 = c.gpr[psx::A3];
                                // Packs the arguments into a texture page word: colour mode in
                                // bits 7-8, blend mode in 5-6, x / 64 in 0-3, y bit 8 in bit 4 and
                                // y bit 9 in bit 11. Blend 3 at x 192, y 256 gives 0x60 + 0x03 +
                                // 0x10 = 0x73, the value the indicator test expects.
                                c.gpr[psx::V0] = ((a0 & 3) << 7) | ((a1 & 3) << 5) | ((a2 & 0x3FF) >> 6) |
                                                 ((a3 & 0x100) >> 4) | ((a3 & 0x200) << 2);
                            },
                            {},
                            {},
                            false});
        // A different value per key lets a packet show which key was looked up: 0x6E gives 0x7C00,
        // 0x6F gives 0x7C40 and 0x71 gives 0x7CC0.
        stub(KEYED_VALUE, {[](CPUState& c) { c.gpr[psx::V0] = 0x7C00 + 0x40 * (c.gpr[psx::A0] - 0x6E); }, {}, {}, false});
        stub(SET_DRAW_MODE, {[](CPUState& c) {
                                 // The fifth argument. The MIPS calling convention passes four in
                                 // registers and reserves 16 bytes of stack for them, so the next
                                 // one lies at sp + 16.
                                 EXPECT_EQ(peek(c.gpr[psx::SP] + 16), 0u) << "no texture window";
                                 poke_byte(c.gpr[psx::A0] + 3, 2);
                                 poke(c.gpr[psx::A0] + 4, 0xE1000000 | (c.gpr[psx::A3] & 0x9FF));
                                 poke(c.gpr[psx::A0] + 8, 0);
                             },
                             {},
                             {},
                             false});
        // Length counts the words after the packet's link word and goes to byte 3; the drawing
        // command goes to byte 7, the top of the colour word.
        const struct {
            uint32_t address, length, code;
        } inits[] = {{INIT_SPRITE_8, 3, 0x74}, {INIT_SPRITE, 4, 0x64}, {INIT_TILE, 3, 0x60}, {INIT_TEXTURED_QUAD, 9, 0x2C}};
        for (const auto& i : inits)
            stub(i.address, {[i](CPUState& c) {
                                 poke_byte(c.gpr[psx::A0] + 3, i.length);
                                 poke_byte(c.gpr[psx::A0] + 7, i.code);
                             },
                             {},
                             {},
                             false});
        for (uint32_t bit : {2u, 1u})
            stub(bit == 2 ? SET_SEMI_TRANSPARENT : SET_RAW_TEXTURE, {[bit](CPUState& c) {
                                                                          // The flags are the two low bits of the command
                                                                          // byte, set or cleared by a1. An 8-pixel sprite made
                                                                          // raw goes from 0x74 to 0x75, a quad from 0x2C to
                                                                          // 0x2D.
                                                                          const uint32_t p = c.gpr[psx::A0] + 7;
                                                                          poke_byte(p, c.gpr[psx::A1] ? peek_byte(p) | bit
                                                                                                      : peek_byte(p) & ~bit);
                                                                      },
                                                                      {},
                                                                      {},
                                                                      false});
        // The cell is counted from 'A' and cut to a byte, so a space gives (0x20 - 0x41) * 8 =
        // -264, stored as 248.
        stub(LETTER_CELL, {[](CPUState& c) {
                               poke_byte(c.gpr[psx::A1], ((c.gpr[psx::A0] & 0xFF) - 0x41) * 8);
                               poke_byte(c.gpr[psx::A2], 0xE0);
                           },
                           {},
                           {},
                           false});
    }
    static int32_t shalf(uint32_t address) { return static_cast<int16_t>(peek_half(address)); }

    // Packet addresses in the order they were linked; comparing the whole list checks the order as
    // well as the choice of packets.
    std::vector<uint32_t> linked() const
    {
        std::vector<uint32_t> out;
        for (const auto& c : calls_to(LINK_PACKET))
            out.push_back(c.a[1]);
        return out;
    }
};

TEST_F(CaptionsIndicatorsTest, CaptionSetUpBuildsEachCharacterInBothBuffers)
{
    stub_builders();
    constexpr uint32_t TEXT0 = 0x8007CB37, TEXT1 = 0x8007CE07, GLYPHS = 0x80090080;
    // Caption 1 is right-aligned to x 288, so its start is 288 - 8 * length: 264 for three
    // characters, 208 for ten, 288 for none. Caption 0 starts at 40 whatever its length.
    const struct {
        const char *text0, *text1;
        int32_t start1;
    } cases[] = {{"A Z", "ABC", 264}, {"", "ABCDEFGHIJ", 208}, {"Q", "", 288}};  // a space shows u 248
    for (const auto& c : cases) {
        // A known fill makes bytes that the builder leaves alone recognisable in the checks below.
        for (uint32_t a = 0x80090060; a < 0x80090300; a += 4)
            poke(a, 0x3C3C3C3C);
        poke_string(TEXT0, c.text0);
        poke_string(TEXT1, c.text1);
        snapshot_ram();
        run(BUILD_CAPTIONS, TEXT0, TEXT1);
        const std::string texts[] = {c.text0, c.text1};
        for (uint32_t k = 0; k < 2; ++k) {
            EXPECT_EQ(peek_byte(LENGTHS + k), texts[k].size()) << c.text1;
            // Here k is the buffer, not the caption: both captions share one 12-byte draw mode per
            // buffer.
            EXPECT_EQ(peek(0x80090060 + 12 * k + 4), 0xE100006Bu);
            // Goes one slot past the text to prove it untouched, but stops at ten, where the
            // caption's own 320 bytes end.
            for (uint32_t i = 0; i <= texts[k].size() && i < 10; ++i)
                for (uint32_t b = 0; b < 2; ++b) {
                    // A glyph packet takes 16 bytes and its two buffers lie next to each other, so
                    // a character takes 32 and a caption of ten takes 320.
                    const uint32_t g = GLYPHS + 320 * k + 32 * i + 16 * b;
                    if (i == texts[k].size()) {
                        EXPECT_EQ(peek(g + 4), 0x3C3C3C3Cu) << "no glyph past the text";
                        continue;
                    }
                    const int32_t start = k ? c.start1 : 40;
                    // Only the length byte is set. The low 24 bits, the link to the next packet,
                    // keep the fill until the packet is linked.
                    EXPECT_EQ(peek(g), 0x033C3C3Cu);
                    EXPECT_EQ(peek(g + 4), 0x753C3C3Cu) << "colour never written, opaque raw";
                    EXPECT_EQ(shalf(g + 8), start + 8 * static_cast<int32_t>(i)) << c.text1 << " " << i;
                    EXPECT_EQ(shalf(g + 0xA), 48);
                    EXPECT_EQ(peek_byte(g + 0xC), ((static_cast<uint8_t>(texts[k][i]) - 0x41) * 8) & 0xFF);
                    // Not the 0xE0 the letter stub returns, so captions do not store that v
                    // unchanged.
                    EXPECT_EQ(peek_byte(g + 0xD), 0xF6u);
                    EXPECT_EQ(peek_half(g + 0xE), 0x7C00u);
                }
        }
        expect_only_changed({{STACK - 112, 112}, {LENGTHS, 2}, {0x80090060, 0x2A0}});
    }
}

// Nothing bounds a caption at 10 characters: caption 1's eleventh glyph lands on the first
// indicator draw mode.
TEST_F(CaptionsIndicatorsTest, ACaptionOverTenCharactersRunsOn)
{
    stub_builders();
    poke_string(0x8007CB37, "");
    poke_string(0x8007CE07, "ABCDEFGHIJK");
    run(BUILD_CAPTIONS, 0x8007CB37, 0x8007CE07);
    EXPECT_EQ(peek_byte(LENGTHS + 1), 11u);
    EXPECT_EQ(peek_byte(0x80090300 + 7), 0x75u);
    // Eleven characters start at 288 - 88 = 200, and the eleventh stands 80 further on, at 280.
    EXPECT_EQ(shalf(0x80090300 + 8), 288 - 88 + 80);
    EXPECT_EQ(peek_byte(0x80090300 + 0xC), 80u) << "K";
}

TEST_F(CaptionsIndicatorsTest, IndicatorSetUpBuildsBarsLettersAndCountQuads)
{
    stub_builders();
    poke_string(0x8007BA50, "POWER!");
    // The x positions of the two indicators are read from memory, so the test supplies them
    // together with the word.
    poke_half(0x8007BA4C, 24);
    poke_half(0x8007BA4E, 232);
    snapshot_ram();
    run(BUILD_INDICATORS);
    // The 0x2A0 bytes are filled without gaps: draw modes at 0x300, letters at 0x330, count quads
    // at 0x4C0 and bars at 0x560, up to 0x5A0.
    expect_only_changed({{STACK - 120, 120}, {0x80090300, 0x2A0}});
    EXPECT_EQ(calls_to(KEYED_VALUE).size(), 5u) << "0x6F once, 0x71 per quad";
    const char* word = "POWER";
    for (uint32_t k = 0; k < 2; ++k)
        for (uint32_t b = 0; b < 2; ++b) {
            const int32_t x = k ? 232 : 24;
            EXPECT_EQ(peek(0x80090300 + 24 * k + 12 * b + 4), 0xE1000073u);
            const uint32_t bar = 0x80090560 + 32 * k + 16 * b;
            EXPECT_EQ(peek(bar + 4), b ? 0x61000000u : 0x6100FFFFu) << "yellow in buffer 0, black in 1";
            EXPECT_EQ(peek_byte(bar + 3), 3u);
            // The bar runs from x - 4 to x + 60, four pixels beyond the word on the left and
            // beyond the digit, which ends at x + 56, on the right.
            EXPECT_EQ(shalf(bar + 8), x - 4);
            EXPECT_EQ(shalf(bar + 0xA), 206);
            EXPECT_EQ(shalf(bar + 0xC), 64);
            EXPECT_EQ(shalf(bar + 0xE), 4);
            for (uint32_t i = 0; i < 5; ++i) {
                const uint32_t g = 0x80090330 + 200 * k + 40 * i + 20 * b;
                EXPECT_EQ(peek_byte(g + 3), 4u);
                EXPECT_EQ(peek_byte(g + 7), 0x65u);
                EXPECT_EQ(shalf(g + 8), x + 8 * static_cast<int32_t>(i));
                EXPECT_EQ(shalf(g + 0xA), 200);
                EXPECT_EQ(peek_byte(g + 0xC), static_cast<uint32_t>(word[i] - 0x41) * 8) << i;
                EXPECT_EQ(peek_byte(g + 0xD), 0xE0u);
                EXPECT_EQ(peek_half(g + 0xE), 0x7C40u);
                EXPECT_EQ(peek_half(g + 0x10), 8u);
                EXPECT_EQ(peek_half(g + 0x12), 16u);
            }
            const uint32_t q = 0x800904C0 + 80 * k + 40 * b;
            EXPECT_EQ(peek(q + 4), 0x2D7F7F7Fu);
            EXPECT_EQ(peek_byte(q + 3), 9u);
            EXPECT_EQ(peek_half(q + 0xE), 0x7CC0u);
            // The same page as the draw mode's 0x73, but with blend mode 0.
            EXPECT_EQ(peek_half(q + 0x16), 0x13u);
            // Corners go top-left, top-right, bottom-left, bottom-right. The far texture edges are
            // 15 and 0xFF, the last texel of the cell, as 0x100 would not fit in a byte.
            const int32_t corners[] = {x + 48, 200, x + 56, 200, x + 48, 216, x + 56, 216};
            const uint32_t cells[] = {8, 0xF0, 15, 0xF0, 8, 0xFF, 15, 0xFF};
            for (uint32_t c = 0; c < 4; ++c) {
                EXPECT_EQ(shalf(q + 8 + 8 * c), corners[2 * c]) << c;
                EXPECT_EQ(shalf(q + 0xA + 8 * c), corners[2 * c + 1]) << c;
                EXPECT_EQ(peek_byte(q + 0xC + 8 * c), cells[2 * c]) << c;
                EXPECT_EQ(peek_byte(q + 0xD + 8 * c), cells[2 * c + 1]) << c;
            }
        }
    for (const auto& c : calls_to(DIGIT_CELL))
        EXPECT_EQ(c.a[0], 1u);
}

TEST_F(CaptionsIndicatorsTest, CaptionLinksFollowTheLengthsAndTheMode)
{
    poke_byte(LENGTHS, 2);
    poke_byte(LENGTHS + 1, 1);
    poke(INDEX, 1);
    poke_byte(STATE_RECORD + 4, 0);
    run(LINK_CAPTIONS);
    // Buffer 1's draw mode, two glyphs of caption 0, then one of caption 1; buffer 1 lies 12 bytes
    // on for the mode and 16 for a glyph.
    EXPECT_EQ(linked(), (std::vector<uint32_t>{0x8009006C, 0x80090090, 0x800900B0, 0x800901D0}));
    // Each buffer has its own list heads, 0x3DE8 bytes apart, so packets of buffer 1 must go to
    // the second set.
    for (const auto& c : calls_to(LINK_PACKET))
        EXPECT_EQ(c.a[0], 0x80081130u + 0x3DE8 + 0x28);
    calls.clear();
    poke(INDEX, 0);
    poke_byte(STATE_RECORD + 4, 3);  // caption 0 hidden
    poke_byte(LENGTHS + 1, 0);
    run(LINK_CAPTIONS);
    // The draw mode is linked even when no glyph follows.
    EXPECT_EQ(linked(), (std::vector<uint32_t>{0x80090060}));
}

TEST_F(CaptionsIndicatorsTest, IndicatorDigitAndBarWidth)
{
    // Counts -1, 0 and 1 show the count plus one; 2 and -2 both show 3 with a full bar, even for
    // amount 0. The widths fit a reciprocal of the scale rounded down before multiplying: 3 of 3
    // gives 63 and 100 of 200 gives 31. An amount above the scale stops at 64, but with scale 0
    // the amount itself becomes the width.
    struct Case {
        uint32_t count;
        uint8_t amount, scale;
        uint32_t digit, width;
    } cases[] = {{0xFFFFFFFF, 1, 1, 0, 64}, {0, 1, 3, 1, 21}, {1, 3, 3, 2, 63}, {0, 100, 200, 1, 31},
                 {0, 200, 2, 1, 64},        {0, 200, 0, 1, 200}, {2, 0, 0, 3, 64}, {0xFFFFFFFE, 0, 0, 3, 64}};
    for (const Case& c : cases) {
        // Side 1's record lies 0x2D0 bytes after side 0's and matches the first argument of the
        // step below.
        poke_byte(SIDES + 0x2D0 + 0x2C2, c.amount);
        poke_byte(SIDES + 0x2D0 + 0x27C, c.scale);
        poke(INDEX, 1);
        calls.clear();
        run(INDICATOR_STEP, 1, c.count);
        EXPECT_EQ(calls_to(DIGIT_CELL)[0].a[0], c.digit) << c.count;
        EXPECT_EQ(peek_half(0x80090590 + 0xC), c.width) << int(c.amount) << "/" << int(c.scale);
        // Indicator 1, buffer 1: 0x800904C0 + 80 + 40. The step has to change this copy, as it is
        // the one linked in the same call.
        const uint32_t quad = 0x80090538;
        EXPECT_EQ(peek_bytes(quad + 0xC, 2), (std::vector<uint8_t>{static_cast<uint8_t>(8 * c.digit), 0xF0}));
        EXPECT_EQ(peek_bytes(quad + 0x24, 2),
                  (std::vector<uint8_t>{static_cast<uint8_t>(8 * c.digit + 7), 0xFF}));
        EXPECT_EQ(linked(), (std::vector<uint32_t>{quad, 0x8009040C, 0x80090434, 0x8009045C, 0x80090484, 0x800904AC,
                                                   0x80090324, 0x80090590}));
        for (const auto& l : calls_to(LINK_PACKET))
            EXPECT_EQ(l.a[0], 0x80081130u + 0x3DE8 + 0x58);
    }
}

} // namespace
