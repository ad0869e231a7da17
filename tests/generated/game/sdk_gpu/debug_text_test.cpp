/*
 * Exercises the guest's debug text streams from font upload through open and select to drawing,
 * and checks the records, sprites and GPU packets left in RAM. Opening a stream hands out the next
 * id and cuts its text and sprites from shared pools, so the order of opens decides the addresses.
 * Tests put characters straight into a stream's text, draw it, then follow the linked list that
 * drawing built. Driver calls are recorded at their slots, not sent to a GPU.
 */
#include "library_rig.h"

#include <string>

namespace {

using namespace library_rig;

class DebugTextTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // The stub really clears a2 bytes at a0, so guest code that goes on to read the memory
        // finds zeros.
        stub(BIOS_BZERO, {[](CPUState& c) {
                              for (uint32_t i = 0; i < c.gpr[psx::A2]; ++i)
                                  poke_byte(c.gpr[psx::A0] + i, 0);
                          },
                          {}, {}, false});
        // Recognisable values that open copies into its packets: 0x1F returns in the draw mode
        // word 0xE100001F, and 0x7FFC in the last half word of the sprites.
        poke_half(FONT_PAGE, 0x001F);
        poke_half(FONT_CLUT, 0x7FFC);
    }
    static uint32_t record(uint32_t id) { return STREAM_TABLE + STREAM_BYTES * id; }
    // Passes x, y, w and h in registers, and background and capacity as fifth and sixth arguments
    // on the stack. Returns the new id, or 0xFFFFFFFF when no stream can be opened.
    uint32_t open(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t background, int32_t capacity)
    {
        ctx.gpr[psx::SP] = STACK;
        poke_words(STACK + 16, {background, uint32_t(capacity)});
        return run(OPEN_STREAM, {uint32_t(x), uint32_t(y), uint32_t(w), uint32_t(h)});
    }
    // Bypasses the print routine. The stream must be open already, because its record supplies the
    // text address.
    void text(uint32_t id, const std::string& s)
    {
        poke_string(peek(record(id) + STREAM_TEXT), s);
        poke(record(id) + STREAM_LENGTH, uint32_t(s.size()));
    }
    // The sprites of a drawn list in chain order after the head: (x, y, u, v, r, g, b).
    std::vector<std::array<uint32_t, 7>> sprites(uint32_t id) const
    {
        std::vector<std::array<uint32_t, 7>> out;
        const uint32_t bg = record(id);
        // Links hold 24 address bits, so 0x80000000 is added back before each read, and 0xFFFFFF
        // ends the chain. The background tile sits at the start of the record itself, hence the
        // skip when the address equals the record.
        for (uint32_t p = peek(record(id) + STREAM_HEAD) & 0xFFFFFF; p != 0xFFFFFF; p = peek(0x80000000 | p) & 0xFFFFFF) {
            const uint32_t a = 0x80000000 | p;
            if (a == bg)
                continue;
            out.push_back({peek_half(a + 8), peek_half(a + 10), peek_byte(a + 12), peek_byte(a + 13), peek_byte(a + 4),
                           peek_byte(a + 5), peek_byte(a + 6)});
        }
        return out;
    }
};

TEST_F(DebugTextTest, FontUploadQueuesBothAndForgetsStreams)
{
    // Non-zero values beforehand make the clearing visible; the current id is the one that must
    // survive.
    poke(STREAM_COUNT, 3);
    poke(CURRENT_STREAM, 2);
    poke(STREAM_TABLE + 0x100, 0xDEADBEEF);
    run(LOAD_FONT, {960, 256});
    const auto e = calls_to(slot(SLOT_ENQUEUE));
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].a[3], FONT_CLUT_DATA);
    EXPECT_EQ(e[1].a[3], FONT_IMAGE_DATA);
    // A CLUT id holds y in the bits from 6 up and x / 16 below: x 960 gives 60, and y 384 is 128
    // rows below the requested 256.
    EXPECT_EQ(peek_half(FONT_CLUT), (384u << 6 | 60u));
    EXPECT_EQ(peek_half(FONT_PAGE), 0x1Fu);  // x 960 -> 15, y bit 8 -> 0x10
    EXPECT_EQ(peek(STREAM_COUNT), 0u);
    EXPECT_EQ(peek(STREAM_TABLE + 0x100), 0u);
    EXPECT_EQ(peek(CURRENT_STREAM), 2u);
}

TEST_F(DebugTextTest, OpenBuildsTheStreamOnPoolSlices)
{
    EXPECT_EQ(open(16, 20, 290, 200, 0, 512), 0u);
    const uint32_t r = record(0);
    // Two half words share each word, the first in the low half: 0x14 is y 20 and 0x10 is x 16;
    // below, 0xC8 is height 200 and 0x122 is width 290.
    EXPECT_EQ(peek(r + STREAM_X), 0x00140010u);
    EXPECT_EQ(peek(r + STREAM_W), 0x00C80122u);
    EXPECT_EQ(peek(r + STREAM_HEAD) >> 24, 2u);
    EXPECT_EQ(peek(r + STREAM_HEAD + 4), 0xE100001Fu);  // the font page, both flags clear
    EXPECT_EQ(peek(r + STREAM_HEAD + 8), 0xE2000000u);  // window (0, 0, 256, 256)
    EXPECT_EQ(peek(r + STREAM_CAPACITY), 512u);
    EXPECT_EQ(peek(r + STREAM_SPRITES), SPRITE_POOL);
    EXPECT_EQ(peek(r + STREAM_TEXT), TEXT_POOL);
    EXPECT_EQ(peek(r + STREAM_LENGTH), 0u);
    EXPECT_EQ(peek(r + STREAM_AUTO), 0u);
    EXPECT_EQ(peek_byte(r + STREAM_BG_CODE), 0u);
    // Checks the first and last sprite of the slice: three words each, command 0x74 for a textured
    // 8x8 sprite. Sprite 512 belongs to the next stream and must still be blank.
    for (uint32_t i : {0u, 511u}) {
        EXPECT_EQ(peek_byte(SPRITE_POOL + 16 * i + 3), 3u);
        EXPECT_EQ(peek_byte(SPRITE_POOL + 16 * i + 7), 0x74u);
        EXPECT_EQ(peek_half(SPRITE_POOL + 16 * i + 14), 0x7FFCu);
    }
    EXPECT_EQ(peek_byte(SPRITE_POOL + 16 * 512 + 7), 0u);
    EXPECT_EQ(peek(STREAM_COUNT), 1u);
    EXPECT_EQ(peek(POOL_USE), 512u);

    // The pool runs out: 600 is cut to 512, then nothing is left.
    EXPECT_EQ(open(0, 0, 0, 8, 2, 600), 1u);
    EXPECT_EQ(peek(record(1) + STREAM_CAPACITY), 512u);
    // A width of 0 turns on automatic sizing.
    EXPECT_EQ(peek(record(1) + STREAM_AUTO), 1u);
    EXPECT_EQ(peek(record(1) + 4), 0x62000000u);  // black, semi-transparent
    // A non-zero byte makes the next write visible: even a stream with capacity 0 gets a
    // terminator at its text address, which is now one past the text pool.
    poke_byte(SPRITE_POOL, 0x55);
    EXPECT_EQ(open(0, 0, 8, 8, 1, 10), 2u);
    EXPECT_EQ(peek(record(2) + STREAM_CAPACITY), 0u);
    EXPECT_EQ(peek(record(2) + STREAM_TEXT), SPRITE_POOL);  // the text slice is the sprite pool's first byte
    EXPECT_EQ(peek_byte(SPRITE_POOL), 0u);
    EXPECT_EQ(peek_byte(record(2) + STREAM_BG_CODE), 0x60u);
    EXPECT_EQ(peek(POOL_USE), 1024u);
}

TEST_F(DebugTextTest, NinthOpenFailsAndTheFirstReusesThePools)
{
    poke(STREAM_COUNT, 0);
    // A first open ignores the old pool use of 900 and starts again at the beginning of the pool.
    poke(POOL_USE, 900);
    EXPECT_EQ(open(0, 0, 8, 8, 0, 4), 0u);
    EXPECT_EQ(peek(record(0) + STREAM_TEXT), TEXT_POOL);
    poke(STREAM_COUNT, 8);
    snapshot_ram();
    EXPECT_EQ(open(0, 0, 8, 8, 0, 4), 0xFFFFFFFFu);
    // The refused open touches only its own 72-byte stack frame; the other eight bytes are the two
    // stack arguments written by the helper after the snapshot.
    expect_only_changed({{STACK - 72, 72}, {STACK + 16, 8}});
}

TEST_F(DebugTextTest, SelectAcceptsUpToTheCount)
{
    poke(STREAM_COUNT, 2);
    poke(CURRENT_STREAM, 0);
    poke(PRINT_HOOK_WORD, HOOK);
    // With a count of 2, ids -1 and 3 are refused and leave both the current id and the print hook
    // alone. Id 2, equal to the count, is accepted.
    for (uint32_t id : {0xFFFFFFFFu, 3u}) {
        run(SELECT_STREAM, {id});
        EXPECT_EQ(peek(CURRENT_STREAM), 0u);
        EXPECT_EQ(peek(PRINT_HOOK_WORD), HOOK);
    }
    run(SELECT_STREAM, {2});
    EXPECT_EQ(peek(CURRENT_STREAM), 2u);
    EXPECT_EQ(peek(PRINT_HOOK_WORD), PRINT_FRONT);
}

TEST_F(DebugTextTest, DrawColoursAndLinksGlyphsLastFirst)
{
    // This first stream takes 64 pool entries, so stream 1 is drawn from slices that do not start
    // at the pool base.
    open(16, 20, 290, 200, 0, 64);
    open(0, 0, 64, 64, 3, 16);
    // "~c800" sets the colour for what follows and takes no space: digit 8 becomes 128 and each 0
    // stays 0. Lower case is drawn with the upper case glyphs.
    text(1, "ab~c800CD");
    EXPECT_EQ(run(DRAW_STREAM, {1}), record(1) + STREAM_HEAD);
    using S = std::array<uint32_t, 7>;
    const auto s = sprites(1);
    // Reads D, C, b, a. Glyphs are 8 pixels apart, 16 to a row from the space character: 'D' is
    // number 36, so u is 4 * 8 = 32 and v is 2 * 8 = 16.
    EXPECT_EQ(s, (std::vector<S>{{24, 0, 32, 16, 128, 0, 0},
                                 {16, 0, 24, 16, 128, 0, 0},
                                 {8, 0, 16, 16, 128, 128, 128},
                                 {0, 0, 8, 16, 128, 128, 128}}));
    // Background linked first after the head, then the glyphs.
    EXPECT_EQ(peek(record(1) + STREAM_HEAD) & 0xFFFFFF, record(1) & 0xFFFFFF);
    const Call e = calls_to(slot(SLOT_ENQUEUE)).back();
    EXPECT_EQ(e.a[0], slot(SLOT_LIST));
    EXPECT_EQ(e.a[1], record(1) + STREAM_HEAD);
    // Drawing empties the stream, so the next print starts at the first byte.
    EXPECT_EQ(peek(record(1) + STREAM_LENGTH), 0u);
    EXPECT_EQ(peek_byte(peek(record(1) + STREAM_TEXT)), 0u);
}

TEST_F(DebugTextTest, DrawLayout)
{
    open(100, 50, 16, 16, 0, 32);
    // Width 16: the second glyph ends on the right edge and breaks the line; the bottom stops.
    text(0, "ABCDE");
    run(DRAW_STREAM, {0});
    auto s = sprites(0);
    // A and B fill the row at y 50, C and D the row at y 58, and E falls below the box. Last
    // first, s[0] is D and s[1] is C.
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[1][0], 100u);
    EXPECT_EQ(s[1][1], 58u);
    EXPECT_EQ(s[0][0], 108u);
    // A space moves the cursor 8 pixels.
    text(0, " A");
    run(DRAW_STREAM, {0});
    EXPECT_EQ(sprites(0).at(0)[0], 108u);
}

TEST_F(DebugTextTest, AutoSize)
{
    open(16, 20, 0, 100, 0, 32);
    text(0, "ABCDE");
    run(DRAW_STREAM, {0});
    // With no line break no line width has been taken, and the stored half word is -16, the
    // negated x. After "\n" it is five glyphs, 40, and the height grows to two rows.
    EXPECT_EQ(peek_half(record(0) + STREAM_W), uint32_t(-16) & 0xFFFF);
    EXPECT_EQ(peek_half(record(0) + STREAM_H), 8u);
    text(0, "ABCDE\n");
    run(DRAW_STREAM, {0});
    EXPECT_EQ(peek_half(record(0) + STREAM_W), 40u);
    EXPECT_EQ(peek_half(record(0) + STREAM_H), 16u);
    // A tab moves the cursor 32 pixels, four glyph cells.
    text(0, "\tA");
    run(DRAW_STREAM, {0});
    EXPECT_EQ(sprites(0).at(0)[0], 16u + 32);
}

TEST_F(DebugTextTest, AFinalTildeConsumesTheTerminator)
{
    open(0, 0, 256, 64, 0, 16);
    // The record's length is still 0 from the open, so the sprites drawn show that drawing follows
    // the bytes, not the length.
    poke_string(TEXT_POOL, "A~");
    poke_string(TEXT_POOL + 3, "B");  // past the terminator: drawn all the same
    run(DRAW_STREAM, {0});
    const auto s = sprites(0);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0][0], 8u);  // B after A; the '~' and the zero moved nothing
    EXPECT_EQ(s[0][2], 16u);
}

TEST_F(DebugTextTest, SelectingIdEightReadsTheWordsAfterTheTable)
{
    // With eight streams open, id 8 passes the select; its "record" is the stream count, the
    // current id and the font colour table that follow the table.
    poke(STREAM_COUNT, 8);
    run(SELECT_STREAM, {8});
    EXPECT_EQ(peek(CURRENT_STREAM), 8u);
    const uint32_t r = record(8);
    EXPECT_EQ(r, STREAM_COUNT);
    poke(r + STREAM_CAPACITY, 4);
    poke(r + STREAM_SPRITES, SPRITE_POOL);
    poke(r + STREAM_TEXT, TEXT_POOL);
    poke(r + STREAM_AUTO, 1);
    poke_string(TEXT_POOL, "A");
    // An id of -1 selects the current stream, here 8.
    EXPECT_EQ(run(DRAW_STREAM, {0xFFFFFFFF}), r + STREAM_HEAD);
    EXPECT_EQ(calls_to(slot(SLOT_ENQUEUE)).at(0).a[1], r + STREAM_HEAD);
}

TEST_F(DebugTextTest, DrawOfACurrentStreamNeverOpened)
{
    poke(STREAM_COUNT, 1);
    poke(CURRENT_STREAM, 3);
    // Id 5 is above the count of 1, so the current id 3 is used; its record was never filled in,
    // and the draw returns 0 without queuing.
    EXPECT_EQ(run(DRAW_STREAM, {5}), 0u);
    EXPECT_EQ(count(slot(SLOT_ENQUEUE)), 0u);
}

} // namespace
