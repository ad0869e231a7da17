/*
 * Checks the loaders that read TIM images, raw pixels and palettes from disc and pass them to the
 * image and palette uploads. The fixture builds a small disc of synthetic files, the disc reads
 * run against it, and the uploads, heap and drawing calls are stubbed so their arguments can be
 * compared. Loaders differ in where the file lands: a fixed address, a heap block or a palette
 * buffer. Reads deliver whole 2048-byte sectors, which decides block sizes and how much memory a
 * read touches.
 */
#include "disc_rig.h"

namespace {

using namespace disc_rig;

constexpr uint32_t LOAD_AREA_TIM = 0x8001930C, LOAD_PIXELS = 0x8001A9D4, LOAD_PALETTE_256 = 0x8001AAB0,
                   LOAD_PALETTE_16 = 0x8001AB0C, LOAD_SLOT_TIM = 0x8001AC8C;
constexpr uint32_t UPLOAD_IMAGE = 0x8006800C, UPLOAD_CLUT_16 = 0x80068158, UPLOAD_CLUT_256 = 0x800680F4,
                   HEAP_ALLOC = 0x8006C11C, HEAP_FREE = 0x8006C12C;
constexpr uint32_t NAME = 0x80100000, OUT = 0x80100100, QUAD = 0x80100200, HEAP = 0x80120000;
// The upload results carry junk in their high halves, so a loader that keeps or returns more than
// the low 16 bits fails.
constexpr uint32_t PAGE = 0xABCD1234, CLUT = 0x55557814;
constexpr uint32_t UPLOAD_RECORD = GP + 0x398;

// Writes low byte first, the byte order of the console and of TIM files.
void put16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void put32(Bytes& b, size_t at, uint32_t v)
{
    put16(b, at, v);
    put16(b, at + 2, v >> 16);
}

// A TIM of mode (0 4-bit, 1 8-bit, 2 16-bit) with the palette flag as given, its pixel block
// at (x, y) with width units and height rows, pixels of pattern bytes.
Bytes tim(uint32_t mode, bool flag, uint32_t clut_x, uint32_t clut_y, uint32_t x, uint32_t y, uint32_t w,
          uint32_t h)
{
    const uint32_t colours = mode == 0 ? 16 : mode == 1 ? 256 : 0;
    const size_t pixel_block = colours ? 0x14 + 2 * colours : 8;
    Bytes b(pixel_block + 12 + 2 * w * h, 0);
    put32(b, 0, 0x10);
    put32(b, 4, mode | (flag ? 8 : 0));
    if (colours) {
        put32(b, 8, 12 + 2 * colours);
        put16(b, 0xC, clut_x);
        put16(b, 0xE, clut_y);
        put16(b, 0x10, colours);
        put16(b, 0x12, 1);
        for (uint32_t i = 0; i < colours; ++i)
            put16(b, 0x14 + 2 * i, 0x1000 + i);
    }
    put32(b, pixel_block, 12 + 2 * w * h);
    put16(b, pixel_block + 4, x);
    put16(b, pixel_block + 6, y);
    put16(b, pixel_block + 8, w);
    put16(b, pixel_block + 10, h);
    const Bytes px = pattern_bytes(2 * w * h, mode + 7);
    std::copy(px.begin(), px.end(), b.begin() + long(pixel_block + 12));
    return b;
}

Bytes palette(uint32_t colours)
{
    // Starts at 0x2000, where the TIM palettes start at 0x1000, so colours from the two sources
    // cannot be confused.
    Bytes b(2 * colours);
    for (uint32_t i = 0; i < colours; ++i)
        put16(b, 2 * i, 0x2000 + i);
    return b;
}

class ImageFilesTest : public DiscTest {
protected:
    std::vector<std::pair<std::string, Bytes>> disc_files() const override
    {
        return {{"AREA1.TIM", tim(0, true, 0, 480, 640, 0, 16, 32)},
                {"AREA2.TIM", tim(0, true, 16, 481, 700, 256, 8, 8)},
                {"T4.TIM", tim(0, true, 32, 490, 768, 0, 8, 16)},
                {"T4NOFLAG.TIM", tim(0, false, 32, 490, 768, 0, 8, 16)},
                {"T8.TIM", tim(1, true, 0, 500, 512, 256, 16, 20)},
                {"T16.TIM", tim(2, false, 0, 0, 320, 0, 256, 4)},
                {"PIXELS.BIN", pattern_bytes(3000, 9)},
                {"PAL256.BIN", palette(256)},
                {"PAL16.BIN", palette(16)}};
    }

    // Sizes requested from the heap, in order. Tests that load more than once clear it between
    // runs.
    std::vector<uint32_t> heap_sizes;

    void SetUp() override
    {
        DiscTest::SetUp();
        stub_result(UPLOAD_IMAGE, PAGE);
        stub_result(UPLOAD_CLUT_16, CLUT);
        stub_result(UPLOAD_CLUT_256, CLUT);
        stub(HEAP_ALLOC, {[this](CPUState& c) { heap_sizes.push_back(c.gpr[psx::A0]); }, {HEAP}, {}, false});
        stub_all({HEAP_FREE, DRAW_SYNC, SET_RAW_TEXTURE});
        // Only the code byte is faked, so the rest of the quad shows what the loader itself
        // stores.
        stub(INIT_TEXTURED_QUAD, {[](CPUState& c) { poke_byte(c.gpr[psx::A0] + 7, 0x2C); }, {}, {}, false});
        cycle_budget = 20000000;
    }

    // Arguments go to consecutive registers from a0, so at most four fit. Returns v0 after
    // checking that the stack pointer came back.
    uint32_t run(uint32_t entry, std::initializer_list<uint32_t> args)
    {
        uint32_t r = psx::A0;
        for (uint32_t a : args)
            ctx.gpr[r++] = a;
        EXPECT_EQ(call(entry), Outcome::RETURNED) << std::hex << entry;
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        return ctx.gpr[psx::V0];
    }

    // The image upload's seven arguments: pixels, mode, blend rate, x, y, width, height.
    std::vector<uint32_t> image_upload(size_t n = 0) const
    {
        const Call c = calls_to(UPLOAD_IMAGE).at(n);
        return {c.a[0], c.a[1], c.a[2], c.a[3], c.stack[0], c.stack[1], c.stack[2]};
    }
};

TEST_F(ImageFilesTest, ImageAreaTimAndItsReuploadRecord)
{
    poke_string(NAME, "\\AREA1.TIM;1");
    // All ones beforehand, so the whole-word checks below prove that the halves are stored
    // zero-extended.
    poke_words(OUT, {0xFFFFFFFF, 0xFFFFFFFF});
    EXPECT_EQ(run(LOAD_AREA_TIM, {NAME, OUT, OUT + 4}), 0x1234u);
    EXPECT_EQ(peek(OUT), 0x1234u);
    EXPECT_EQ(peek(OUT + 4), 0x7814u);
    const Call clut = calls_to(UPLOAD_CLUT_16).at(0);
    EXPECT_EQ(clut.a[0], 0x80160014u);
    EXPECT_EQ(clut.a[1], 0u);
    EXPECT_EQ(clut.a[2], 480u);
    // The file's width of 16 units becomes 64 pixels, as one 16-bit unit holds four 4-bit pixels.
    EXPECT_EQ(image_upload(), (std::vector<uint32_t>{0x80160040, 0, 2, 640, 0, 64, 32}));
    // After the leading 0 come the palette and pixel addresses, the height, the palette x and y,
    // then the width in pixels and the image x and y. The addresses point into the file at
    // 0x80160000, so they hold good just until the next image is loaded there.
    const std::vector<uint32_t> record = {0, 0x80160014, 0x80160040, 32, 0, 480, 64, 640, 0};
    for (uint32_t i = 0; i < 9; ++i)
        EXPECT_EQ(peek(UPLOAD_RECORD + 4 * i), record[i]) << i;
    EXPECT_EQ(ram(0x80160000, 0x40 + 32 * 32), disc_bytes("AREA1.TIM;1", 0, 0x40 + 32 * 32));
    EXPECT_EQ(count(DRAW_SYNC), 0u);
    // A second image replaces every word.
    poke_string(NAME, "\\AREA2.TIM;1");
    run(LOAD_AREA_TIM, {NAME, OUT, OUT + 4});
    const std::vector<uint32_t> second = {0, 0x80160014, 0x80160040, 8, 16, 481, 32, 700, 256};
    for (uint32_t i = 0; i < 9; ++i)
        EXPECT_EQ(peek(UPLOAD_RECORD + 4 * i), second[i]) << i;
}

TEST_F(ImageFilesTest, PixelsThroughAHeapBlock)
{
    constexpr uint32_t RECT = 0x80100300;
    poke_string(NAME, "\\PIXELS.BIN;1");
    // The corner halves are signed: 0xFF80 must reach the upload as 0xFFFFFF80. Width and height
    // pass through without scaling, since the caller gives them directly.
    poke_words(RECT, {0x0000FF80, 0x00100030});  // x 0xFF80 (-128), y 0, w 0x30, h 0x10
    EXPECT_EQ(run(LOAD_PIXELS, {NAME, 2, RECT}), 0x1234u);
    // The block holds the whole sectors the read delivers.
    EXPECT_EQ(heap_sizes, (std::vector<uint32_t>{4096}));
    EXPECT_EQ(image_upload(), (std::vector<uint32_t>{HEAP, 2, 2, 0xFFFFFF80, 0, 0x30, 0x10}));
    // Whole sectors arrive in the block of the file's exact size.
    EXPECT_EQ(ram(HEAP, 4096), disc_bytes("PIXELS.BIN;1", 0, 4096));
    // Keeps the three calls whose order matters. The upload may still be reading the block when it
    // returns, so the block may be freed only after the drawing sync.
    std::vector<uint32_t> tail;
    for (const Call& c : calls)
        if (c.address == UPLOAD_IMAGE || c.address == DRAW_SYNC || c.address == HEAP_FREE)
            tail.push_back(c.address);
    EXPECT_EQ(tail, (std::vector<uint32_t>{UPLOAD_IMAGE, DRAW_SYNC, HEAP_FREE}));
    EXPECT_EQ(calls_to(HEAP_FREE).at(0).a[0], HEAP);
    EXPECT_EQ(count(CD_SEARCH), 2u);  // its own search, then the whole-file read's
    EXPECT_EQ(count(FATAL_SCREEN), 0u);
}

TEST_F(ImageFilesTest, PixelsFailures)
{
    constexpr uint32_t RECT = 0x80100300;
    // No heap block: the fatal-error screen (stubbed to return) with the name.
    stub(HEAP_ALLOC, {{}, {0}, {}, false});
    poke_string(NAME, "\\PIXELS.BIN;1");
    run(LOAD_PIXELS, {NAME, 0, RECT});
    // The screen receives the address of its text and the name pointer the caller passed.
    ASSERT_EQ(count(FATAL_SCREEN), 1u);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[0], 0x8001030Cu);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[1], NAME);
}

TEST_F(ImageFilesTest, PalettesOf256And16Colours)
{
    constexpr uint32_t POS = 0x80100300;
    // Frame of 0x818 bytes with the buffer at +16: one 2048-byte sector fits and leaves 8 bytes
    // above it for saved registers.
    constexpr uint32_t FRAME = 0x818, BUFFER = STACK - FRAME + 16;
    poke_words(POS, {0x01E00100});  // x 256, y 480
    poke_string(NAME, "\\PAL256.BIN;1");
    EXPECT_EQ(run(LOAD_PALETTE_256, {NAME, POS}), 0x7814u);
    // The 256-colour loader also keeps the palette word in a global, besides returning it.
    EXPECT_EQ(peek_half(GP + 0x3C4), 0x7814u);
    const Call up = calls_to(UPLOAD_CLUT_256).at(0);
    EXPECT_EQ(up.a[0], 0x8007C670u);
    EXPECT_EQ(up.a[1], 256u);
    EXPECT_EQ(up.a[2], 480u);
    EXPECT_EQ(ram(0x8007C670, 512), disc_bytes("PAL256.BIN;1", 0, 512));
    EXPECT_EQ(count(DRAW_SYNC), 1u);
    // The 16-colour file: its first 32 bytes from the stack buffer, no wait.
    calls.clear();
    // Cleared above so that the DRAW_SYNC made for the 256-colour file does not count against this
    // one.
    poke_string(NAME, "\\PAL16.BIN;1");
    EXPECT_EQ(run(LOAD_PALETTE_16, {NAME, POS}), 0x7814u);
    const Call up16 = calls_to(UPLOAD_CLUT_16).at(0);
    EXPECT_EQ(up16.a[0], BUFFER);
    EXPECT_EQ(up16.a[1], 256u);
    EXPECT_EQ(up16.a[2], 480u);
    // Read after the return: the bytes still lie below the restored stack pointer, where nothing
    // has overwritten them.
    EXPECT_EQ(ram(BUFFER, 32), palette(16));
    EXPECT_EQ(count(DRAW_SYNC), 0u);
}

// The whole-file read delivers whole sectors: the palette loaders' buffers hold one, so neither
// the CD file slot table behind the palette buffer nor the 16-colour loader's saved registers
// and return address are overwritten.
TEST_F(ImageFilesTest, PaletteReadsOfWholeSectorsStayInTheirBuffers)
{
    // SLOTS is 0x200 past the palette at 0x8007C670, exactly where 256 two-byte colours end. A
    // full sector written there would run 1536 bytes into the table.
    constexpr uint32_t POS = 0x80100300, SLOTS = 0x8007C870;
    poke_words(POS, {0x01E00100});
    poke_words(SLOTS, {0x11111111, 0x22222222, 0x33333333});
    poke_string(NAME, "\\PAL256.BIN;1");
    run(LOAD_PALETTE_256, {NAME, POS});
    EXPECT_EQ(peek(SLOTS), 0x11111111u);
    EXPECT_EQ(peek(SLOTS + 8), 0x33333333u);
    // The run's convention checks hold the loader to returning with s0-s7, sp and ra intact.
    poke_string(NAME, "\\PAL16.BIN;1");
    EXPECT_EQ(run(LOAD_PALETTE_16, {NAME, POS}), 0x7814u);
}

// The loader goes by the mode and ignores the palette flag, so T4NOFLAG must give the same result
// as T4. Widths become pixels: 8 units are 32 at 4-bit, 16 units are 32 at 8-bit, and 16-bit
// widths stay as they are.
TEST_F(ImageFilesTest, SlotTimKindsAndTheirQuads)
{
    struct Case {
        const char* name;
        uint32_t mode, clut_call, clut_x, clut_y, pixels, x, y, w, h;
    } cases[] = {
        {"T4.TIM;1", 0, UPLOAD_CLUT_16, 32, 490, 0x40, 768, 0, 32, 16},
        {"T4NOFLAG.TIM;1", 0, UPLOAD_CLUT_16, 32, 490, 0x40, 768, 0, 32, 16},
        {"T8.TIM;1", 1, UPLOAD_CLUT_256, 0, 500, 0x220, 512, 256, 32, 20},
        // 16-bit: 256 colours from +0x14 (its own pixels) to the halves +0xC and +0xE.
        {"T16.TIM;1", 2, UPLOAD_CLUT_256, 320, 0, 0x14, 320, 0, 256, 4},
    };
    for (const Case& c : cases) {
        calls.clear();
        heap_sizes.clear();
        // Fills the quad with a pattern, so that fields the loader leaves alone can be told from
        // those it writes.
        for (uint32_t a = QUAD; a < QUAD + 0x28; a += 4)
            poke(a, 0x99999999);
        poke_string(NAME, std::string("\\") + c.name);
        EXPECT_EQ(run(LOAD_SLOT_TIM, {NAME, QUAD}), 0u) << c.name;
        // The request is rounded up to whole sectors: T16.TIM has 0x14 + 2048 = 2068 bytes and
        // needs 4096.
        EXPECT_EQ(heap_sizes, (std::vector<uint32_t>{(files.at(c.name).size + 2047) / 2048 * 2048})) << c.name;
        ASSERT_EQ(count(c.clut_call), 1u) << c.name;
        const Call clut = calls_to(c.clut_call)[0];
        EXPECT_EQ(clut.a[0], HEAP + 0x14) << c.name;
        EXPECT_EQ(clut.a[1], c.clut_x) << c.name;
        EXPECT_EQ(clut.a[2], c.clut_y) << c.name;
        EXPECT_EQ(image_upload(), (std::vector<uint32_t>{HEAP + c.pixels, c.mode, 2, c.x, c.y, c.w, c.h})) << c.name;
        // The palette word goes beside the first corner's texture coordinates and the page word
        // beside the second's.
        EXPECT_EQ(peek_half(QUAD + 0xE), 0x7814u);
        EXPECT_EQ(peek_half(QUAD + 0x16), 0x1234u);
        EXPECT_EQ(peek_byte(QUAD + 7), 0x2Cu);
        EXPECT_EQ(peek(QUAD + 4) & 0xFFFFFF, 0x999999u);  // colour untouched
        EXPECT_EQ(peek(QUAD + 0x08), 0u);
        // Corners run top left, top right, bottom left, bottom right from (0, 0), each with x in
        // the low half and y in the high half.
        EXPECT_EQ(peek(QUAD + 0x10), c.w);
        EXPECT_EQ(peek(QUAD + 0x18), c.h << 16);
        EXPECT_EQ(peek(QUAD + 0x20), (c.h << 16) | c.w);
        EXPECT_EQ(peek_half(QUAD + 0x0C), 0u);
        // Texture coordinates are single bytes, u low and v high, so T16's width of 256 wraps to 0
        // while its corner x stays 256.
        EXPECT_EQ(peek_half(QUAD + 0x14), c.w & 0xFF) << c.name;  // 256 -> 0
        EXPECT_EQ(peek_half(QUAD + 0x1C), (c.h & 0xFF) << 8);
        EXPECT_EQ(peek_half(QUAD + 0x24), ((c.h & 0xFF) << 8) | (c.w & 0xFF));
        EXPECT_EQ(peek_byte(IN_USE), 0u) << c.name;  // the slot is free again
        EXPECT_EQ(calls_to(HEAP_FREE).at(0).a[0], HEAP);
        EXPECT_EQ(count(DRAW_SYNC), 1u);
    }
}

TEST_F(ImageFilesTest, SlotTimFailuresExitWithCodeOne)
{
    poke_string(NAME, "\\T4.TIM;1");
    // No free slot: the text with the name and the BIOS exit (stubbed to return).
    for (uint32_t i = 0; i < 3; ++i)
        poke_byte(IN_USE + i, 1);
    stub(0x8001A6A4, {{}, {0xFFFFFFFF}, {}, false});
    stub(0x8001A714, {{}, {0}, {}, false});
    run(LOAD_SLOT_TIM, {NAME, QUAD});
    // A lower bound, because the stubbed exit returns and the loader may go on to make further
    // calls.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[1].address, FORMATTED_PRINT);
    EXPECT_EQ(calls[1].a[0], 0x80010318u);
    EXPECT_EQ(calls[1].a[1], NAME);
    EXPECT_EQ(calls[2].address, BIOS_EXIT);
    EXPECT_EQ(calls[2].a[0], 1u);
    // No heap block: the text with 0, exit 1.
    calls.clear();
    for (uint32_t i = 0; i < 3; ++i)
        poke_byte(IN_USE + i, 0);
    // The real slot search runs again over the freed slots, so the load gets past it and fails at
    // the heap instead.
    unstub(0x8001A6A4);
    stub(HEAP_ALLOC, {{}, {0}, {}, false});
    run(LOAD_SLOT_TIM, {NAME, QUAD});
    const auto prints = calls_to(FORMATTED_PRINT);
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(prints[0].a[0], 0x80010330u);
    EXPECT_EQ(prints[0].a[1], 0u);
    EXPECT_EQ(calls_to(BIOS_EXIT).at(0).a[0], 1u);
}

} // namespace
