/*
 * Checks the packets that set GPU drawing state: draw mode, texture window, drawing area, offset
 * and mask bits. Each test runs a builder on the same packet and compares the tag and both command
 * words. The length is 2 throughout, so a builder with one command fills the second word with 0,
 * which GP0 takes as a no-op.
 */
#include "library_rig.h"

namespace {

using namespace library_rig;

constexpr uint32_t PACKET = 0x80100000, RECT = 0x80100100;

class StatePacketTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // The length byte starts at 0, so the 0x02 expected later must come from the builder.
        poke(PACKET, 0x00ABCDEF);
        poke_words(PACKET + 4, {0x11111111, 0x22222222});
    }
    void rect(int16_t x, int16_t y, int16_t w, int16_t h)
    {
        poke_half(RECT, uint16_t(x));
        poke_half(RECT + 2, uint16_t(y));
        poke_half(RECT + 4, uint16_t(w));
        poke_half(RECT + 6, uint16_t(h));
    }
    // The packet: tag, then the two command words; only the length byte of the tag is written.
    void expect_packet(uint32_t first, uint32_t second)
    {
        EXPECT_EQ(peek(PACKET), 0x02ABCDEFu);
        EXPECT_EQ(peek(PACKET + 4), first);
        EXPECT_EQ(peek(PACKET + 8), second);
    }
};

TEST_F(StatePacketTest, DrawModePacket)
{
    struct Case {
        uint32_t on_display, dither, page;
        bool window;
        uint32_t e1, e2;
    } cases[] = {
        {0, 1, 0x0105, false, 0xE1000305, 0},
        {0, 0, 0xFFFF, false, 0xE10009FF, 0},
        {1, 0, 0x1000A, true, 0xE100040A, 0xE2008B9C},
    };
    rect(16, 8, 32, 32);
    for (const Case& c : cases) {
        poke(PACKET, 0x00ABCDEF);
        ctx.gpr[psx::SP] = STACK;
        // The window pointer is the fifth argument, passed at SP + 16; a null pointer yields 0 as
        // the second word.
        poke(STACK + 16, c.window ? RECT : 0);
        snapshot_ram();
        EXPECT_EQ(run(INIT_DRAW_MODE_PACKET, {PACKET, c.on_display, c.dither, c.page}), c.e2);
        expect_packet(c.e1, c.e2);
        expect_only_changed({{PACKET + 3, 9}, {STACK - 48, 48}});  // frame and the E2 builder's scratch
    }
}

// Units are 8 pixels: x 16 gives 2 << 10, y 8 gives 1 << 15, and size 32 gives the mask (-32 &
// 0xFF) >> 3 = 0x1C for both axes, together 0x8B9C. Size 0 gives mask 0.
TEST_F(StatePacketTest, TextureWindowPacket)
{
    rect(16, 8, 32, 32);
    EXPECT_EQ(run(INIT_TEXTURE_WINDOW, {PACKET, RECT}), 0xE2008B9Cu);
    expect_packet(0xE2008B9C, 0);
    rect(16, 8, 0, 0);
    EXPECT_EQ(run(INIT_TEXTURE_WINDOW, {PACKET, RECT}), 0xE2008800u);
    EXPECT_EQ(run(INIT_TEXTURE_WINDOW, {PACKET, 0}), 0u);
    expect_packet(0, 0);
}

TEST_F(StatePacketTest, DrawAreaPacket)
{
    rect(0, 0, 320, 240);
    EXPECT_EQ(run(INIT_DRAW_AREA, {PACKET, RECT}), 0xE403BD3Fu);
    expect_packet(0xE3000000, 0xE403BD3F);
    // The end corner 1099, 599 is clamped to 1023, 511, giving 0x7FFFF; the start corner already
    // fits.
    rect(1000, 500, 100, 100);  // past the 1024 x 512 limits
    EXPECT_EQ(run(INIT_DRAW_AREA, {PACKET, RECT}), 0xE407FFFFu);
    expect_packet(0xE307D3E8, 0xE407FFFF);
    rect(0x7FFF, 0, 2, 1);  // x + w - 1 cut to 16 bits: -32768, raised to 0
    EXPECT_EQ(run(INIT_DRAW_AREA, {PACKET, RECT}), 0xE4000000u);
}

TEST_F(StatePacketTest, DrawOffsetAndMaskPackets)
{
    poke_half(RECT, uint16_t(-8));
    poke_half(RECT + 2, 216);
    // Each offset is cut to 11 bits: -8 becomes 0x7F8 and 216 << 11 is 0x6C000.
    EXPECT_EQ(run(INIT_DRAW_OFFSET, {PACKET, RECT}), 0xE506C7F8u);
    expect_packet(0xE506C7F8, 0);
    struct Case {
        uint32_t entry, a1, a2, word;
    } cases[] = {
        {INIT_MASK_BITS, 1, 1, 0xE6000003}, {INIT_MASK_BITS, 2, 0, 0xE6000002},
        {INIT_MASK_BITS, 0, 7, 0xE6000001}, {INIT_MASK_BITS, 0, 0, 0xE6000000},
        {INIT_SET_MASK, 5, 0, 0xE6000001},  {INIT_SET_MASK, 0, 1, 0xE6000000},
    };
    for (const Case& c : cases) {
        // Refilled so that the zero second word has to be written anew.
        poke(PACKET + 8, 0x22222222);
        EXPECT_EQ(run(c.entry, {PACKET, c.a1, c.a2}), c.word) << std::hex << c.entry << " " << c.a1;
        expect_packet(c.word, 0);
    }
}

} // namespace
