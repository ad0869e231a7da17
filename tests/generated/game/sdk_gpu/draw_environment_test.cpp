/*
 * Checks how a drawing environment record is turned into GPU command words, first one encoder at a
 * time and then as a whole packet. The fixture writes the record field by field into guest RAM,
 * with the packet directly behind it. Two packet builders are compared: they produce the same six
 * settings words and differ only in how they clear the background. Expected words are complete
 * values, so a shifted or unmasked field shows up.
 */
#include "gpu_driver_rig.h"

namespace {

using namespace gpu_rig;

constexpr uint32_t RECORD = 0x80100000;
constexpr uint32_t PACKET = RECORD + 0x1C;

class DrawEnvironmentTest : public GpuDriverTest {
protected:
    // Sets the bounds for clamping; the largest coordinate allowed is one less than each limit.
    void limits(uint32_t w, uint32_t h)
    {
        poke_half(LIMIT_W, w);
        poke_half(LIMIT_H, h);
    }
    void area(int16_t x, int16_t y, int16_t w, int16_t h)
    {
        poke_half(RECORD + 0, uint16_t(x));
        poke_half(RECORD + 2, uint16_t(y));
        poke_half(RECORD + 4, uint16_t(w));
        poke_half(RECORD + 6, uint16_t(h));
    }
    // Offset (-16, 8), texture window (64, 32, 32, 16), page 0x1A, dither on, display off.
    void record(bool fill)
    {
        poke_half(RECORD + 0x08, uint16_t(-16));
        poke_half(RECORD + 0x0A, 8);
        // Two half words per word, the first in the low half: x 64 and y 32, then width 32 and
        // height 16.
        poke_words(RECORD + 0x0C, {0x00200040, 0x00100020});
        poke(RECORD + 0x14, 0x0001001A);
        poke_byte(RECORD + 0x18, fill ? 1 : 0);
        poke_byte(RECORD + 0x19, 0x11);
        poke_byte(RECORD + 0x1A, 0x22);
        poke_byte(RECORD + 0x1B, 0x33);
        // The low 24 bits are the link to the next packet and must survive; the builder writes
        // only the top byte, the word count.
        poke(PACKET, 0x00ABCDEF);
    }
};

TEST_F(DrawEnvironmentTest, AreaCornerWords)
{
    // x takes bits 0-9 and y starts at bit 10: (319, 239) gives 239 * 1024 + 319 = 0x3BD3F. Inputs
    // count as signed 16-bit values, so 0x10005 is 5 and 0x8000 is negative and becomes 0. Limits
    // of 0 clamp to -1, which fills all 20 bits.
    struct Case {
        uint32_t entry, w, h, x, y, expected;
    } cases[] = {
        {AREA_TOP_LEFT_WORD, 1024, 512, uint32_t(-5), 10, 0xE3002800},
        {AREA_TOP_LEFT_WORD, 1024, 512, 1024, 600, 0xE307FFFF},
        {AREA_BOTTOM_RIGHT_WORD, 1024, 512, 319, 239, 0xE403BD3F},
        {AREA_TOP_LEFT_WORD, 0, 0, 0, 0, 0xE30FFFFF},
        {AREA_TOP_LEFT_WORD, 1024, 512, 0x10005, 0x20007, 0xE3001C05},
        {AREA_BOTTOM_RIGHT_WORD, 1024, 512, 0x8000, 3, 0xE4000C00},
        {AREA_BOTTOM_RIGHT_WORD, 1024, 512, 5, uint32_t(-1), 0xE4000005},
    };
    for (const Case& c : cases) {
        limits(c.w, c.h);
        EXPECT_EQ(run(c.entry, {c.x, c.y}), c.expected) << std::hex << c.entry << " " << c.x << "," << c.y;
        EXPECT_EQ(g_psx_last_fn_entry, c.entry);
    }
}

TEST_F(DrawEnvironmentTest, OffsetDrawModeAndTextureWindowWords)
{
    // Each coordinate keeps 11 bits, with y from bit 11: -8 becomes 0x7F8 and -1 fills the upper
    // field.
    EXPECT_EQ(run(OFFSET_WORD, {uint32_t(-8), uint32_t(-1)}), 0xE53FFFF8u);
    EXPECT_EQ(run(OFFSET_WORD, {160, 120}), 0xE503C0A0u);
    // The first argument sets 0x400, the second 0x200, and the page is masked with 0x9FF.
    EXPECT_EQ(run(DRAW_MODE_WORD, {1, 1, 0x1A}), 0xE100061Au);
    EXPECT_EQ(run(DRAW_MODE_WORD, {0, 0, 0xFFFF}), 0xE10009FFu);
    EXPECT_EQ(run(DRAW_MODE_WORD, {1, 0, 0}), 0xE1000400u);
    constexpr uint32_t WINDOW = 0x80100100;
    // Fields count in units of 8 pixels, and sizes are stored negated. For (64, 32, 32, 16): x 8
    // << 10, y 4 << 15, width 0x1C, height 0x1E << 5, together 0x223DC. A size of 256 wraps to 0,
    // as does 0 itself.
    struct Case {
        int16_t x, y, w, h;
        uint32_t expected;
    } cases[] = {
        {64, 32, 32, 16, 0xE20223DC},
        {0, 0, 0, 0, 0xE2000000},
        {0, 0, 256, 256, 0xE2000000},
        {0x1F0, 0, 16, 0, 0xE200781E},
    };
    for (const Case& c : cases) {
        poke_half(WINDOW, uint16_t(c.x));
        poke_half(WINDOW + 2, uint16_t(c.y));
        poke_half(WINDOW + 4, uint16_t(c.w));
        poke_half(WINDOW + 6, uint16_t(c.h));
        EXPECT_EQ(run(TEXTURE_WINDOW_WORD, {WINDOW}), c.expected) << c.x << "," << c.w;
    }
    // A null window gives 0 instead of a command word.
    EXPECT_EQ(run(TEXTURE_WINDOW_WORD, {0}), 0u);
}

TEST_F(DrawEnvironmentTest, APacketWithoutFillHasSixWords)
{
    for (uint32_t entry : {ENV_PACKET, ENV_PACKET_RECT_FILL}) {
        area(0, 0, 320, 240);
        record(false);
        snapshot_ram();
        EXPECT_EQ(run(entry, {PACKET, RECORD}), 6u);
        EXPECT_EQ(peek(PACKET), 0x06ABCDEFu);
        // In order: top left corner, bottom right corner, offset, draw mode, texture window and
        // mask setting.
        const uint32_t words[] = {0xE3000000, 0xE403BD3F, 0xE50047F0, 0xE100021A, 0xE20223DC, 0xE6000000};
        for (uint32_t i = 0; i < 6; ++i)
            EXPECT_EQ(peek(PACKET + 4 + 4 * i), words[i]) << i;
        // 25 bytes are the count byte plus six words; the three link bytes before them stay.
        expect_only_changed({{PACKET + 3, 25}, {STACK - 64, 64}});
    }
}

TEST_F(DrawEnvironmentTest, FillChoices)
{
    // The fast fill, command 0x02, needs x and width to be multiples of 64 after clamping; y and
    // height are free, as 5 and 7 show. Otherwise command 0x60 draws a rectangle, and the offset
    // (-16, 8) is subtracted: (0, 0) becomes (16, -8), or 0xFFF80010. Negative sizes become 0,
    // which counts as a multiple.
    struct Case {
        uint32_t entry;
        int16_t x, y, w, h;
        uint32_t command, position, size;
    } cases[] = {
        // The VRAM fill works at absolute coordinates; the rectangle is moved by the offset.
        {ENV_PACKET, 0, 0, 320, 240, 0x02332211, 0x00000000, 0x00F00140},
        {ENV_PACKET_RECT_FILL, 0, 0, 320, 240, 0x60332211, 0xFFF80010, 0x00F00140},
        {ENV_PACKET, 64, 5, 128, 7, 0x02332211, 0x00050040, 0x00070080},
        // 1024 x 512 clamps to 1023 x 511: not a multiple of 64.
        {ENV_PACKET, 0, 0, 1024, 512, 0x60332211, 0xFFF80010, 0x01FF03FF},
        {ENV_PACKET, 8, 0, 64, 64, 0x60332211, 0xFFF80018, 0x00400040},
        {ENV_PACKET, 0, 0, -4, -1, 0x02332211, 0x00000000, 0x00000000},
    };
    for (const Case& c : cases) {
        area(c.x, c.y, c.w, c.h);
        record(true);
        EXPECT_EQ(run(c.entry, {PACKET, RECORD}), 9u);
        EXPECT_EQ(peek_byte(PACKET + 3), 9u);
        // The fill follows the header and six settings words, 4 + 24 = 28 bytes in, and its three
        // words raise the count to nine.
        EXPECT_EQ(peek(PACKET + 28), c.command) << std::hex << c.entry << " " << c.x << "," << c.w;
        EXPECT_EQ(peek(PACKET + 32), c.position) << std::hex << c.entry << " " << c.x << "," << c.w;
        EXPECT_EQ(peek(PACKET + 36), c.size) << std::hex << c.entry << " " << c.x << "," << c.w;
    }
}

} // namespace
