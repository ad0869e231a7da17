/*
 * Tests the guest routines that decode single parts of a scene file: the script walker, the CLUT
 * block loader and the frame image upload, plus two small copy helpers. The walker and the CLUT
 * loader take the address of a cursor word, read the section it points to and leave it behind the
 * bytes consumed. The upload routine works from a table of section sizes, which it also updates
 * when it drops the pixels. The tests lay out bytes in RAM, call a routine directly and compare
 * memory and recorded calls, so cursors and sizes must be restored before a routine is called
 * again.
 */
#include "scene_rig.h"

#include "generated/game/guest_code_check.h"

namespace {

using namespace scene_rig;

// CURSOR is the address of a word that holds the section pointer, not the section itself. LIST
// receives the record pointers.
constexpr uint32_t CURSOR = 0x80100000, LIST = 0x80100100, SECTION = 0x80101000;

class SectionDecodersTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // Opcode lengths: 0x10-0x1F take 8 bytes, everything else 4.
        stub(SCRIPT_LENGTH, {[](CPUState& c) {
                                 const uint32_t op = c.gpr[psx::A0] & 0xFF;
                                 c.gpr[psx::V0] = (op & 0xF0) == 0x10 ? 8 : 4;
                             },
                             {},
                             {},
                             false});
        // The faults do not return from here, so the tests that reach it expect Outcome::ESCAPED.
        stub(FATAL_SCREEN, {{}, {}, {}, true});
        poke(CURSOR, SECTION);
        poke(TABLE_PTR, LIST);
    }
    // A record: 8-byte header, instructions (opcode bytes, 4 or 8 long), the end instruction.
    uint32_t record(uint32_t at, std::initializer_list<uint32_t> opcodes)
    {
        poke_words(at, {0x11111111, 0x22222222});
        at += 8;
        for (uint32_t op : opcodes) {
            // The opcode is the low byte. For an 8-byte instruction the second word is left as it
            // was, so a walker has to skip it by length and not interpret it.
            poke(at, 0xAAAAAA00 | op);
            at += (op & 0xF0) == 0x10 ? 8 : 4;
        }
        poke(at, 0x000000FF);
        // The returned address is where the next record goes, or the 0xFD that closes the section.
        return at + 4;
    }
};

TEST_F(SectionDecodersTest, ScriptSectionOfOneAndOfThreeRecords)
{
    // The record takes 8 + 4 + 8 + 4 + 4 = 28 bytes. The 0xFD word follows it, so the cursor must
    // end at SECTION + 32.
    uint32_t end = record(SECTION, {0x00, 0x12, 0x05});
    poke(end, 0xFD);
    // The result is the first free list slot, the same value the routine stores in TABLE_PTR.
    EXPECT_EQ(run(WALK_SCRIPT_SECTION, CURSOR, LIST), LIST + 4);
    EXPECT_EQ(peek(LIST), SECTION);
    EXPECT_EQ(peek(CURSOR), end + 4);
    EXPECT_EQ(peek(TABLE_PTR), LIST + 4);

    poke(CURSOR, SECTION);
    poke(TABLE_PTR, LIST);
    const uint32_t r2 = record(SECTION, {0x00});
    // r2 is SECTION + 16. The second record holds a 4-byte and an 8-byte instruction and takes 24
    // bytes, so r3 is SECTION + 40.
    const uint32_t r3 = record(r2, {0x00, 0x10});
    end = record(r3, {0x00});
    poke(end, 0xFD);
    EXPECT_EQ(run(WALK_SCRIPT_SECTION, CURSOR, LIST), LIST + 12);
    EXPECT_EQ(peek(LIST + 4), r2);
    EXPECT_EQ(peek(LIST + 8), r3);
    EXPECT_EQ(peek(CURSOR), end + 4);
}

TEST_F(SectionDecodersTest, ScriptSectionFaults)
{
    // A first opcode other than 0.
    const uint32_t end = record(SECTION, {0x05});
    poke(end, 0xFD);
    // run() expects a normal return, so a call that should escape sets its registers by hand.
    ctx.gpr[psx::A0] = CURSOR;
    ctx.gpr[psx::A1] = LIST;
    EXPECT_EQ(call(WALK_SCRIPT_SECTION), Outcome::ESCAPED);
    ASSERT_EQ(count(FATAL_SCREEN), 1u);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[0], 0x800103CCu);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].ra, 0x8001F920u);

    // 257 records are taken; the 258th is fatal.
    for (uint32_t records : {257u, 258u}) {
        // Clearing the log keeps the previous fault out of the count of exactly one fatal call.
        calls.clear();
        poke(CURSOR, SECTION);
        poke(TABLE_PTR, LIST);
        uint32_t at = SECTION;
        for (uint32_t r = 0; r < records; ++r)
            at = record(at, {0x00});
        poke(at, 0xFD);
        ctx.gpr[psx::A0] = CURSOR;
        ctx.gpr[psx::A1] = LIST;
        const Outcome o = call(WALK_SCRIPT_SECTION);
        if (records == 257) {
            EXPECT_EQ(o, Outcome::RETURNED);
            // The pointer of record 257 is still stored, so the list holds 257 words when the walk
            // ends.
            EXPECT_EQ(peek(TABLE_PTR), LIST + 4 * 257);
        } else {
            EXPECT_EQ(o, Outcome::ESCAPED);
            ASSERT_EQ(count(FATAL_SCREEN), 1u);
            EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[0], 0x800103B0u);
            EXPECT_EQ(calls_to(FATAL_SCREEN)[0].ra, 0x8001F8E4u);
        }
    }
}

TEST_F(SectionDecodersTest, ClutBlocksAreUploadedRegisteredAndStoredForTheSides)
{
    stub(UPLOAD_CLUT, {});
    stub(REGISTER_CLUT, {});
    stub(SIDE_CLUT_STORE, {});
    // Packs a CLUT position as y * 64 + x / 16: x = 32, y = 480 gives 480 * 64 + 2.
    stub(CLUT_ID, {[](CPUState& c) { c.gpr[psx::V0] = (c.gpr[psx::A1] << 6) | ((c.gpr[psx::A0] >> 4) & 0x3F); },
                   {},
                   {},
                   false});
    // A group's cursor word has y in the upper half and x in the lower. Blocks of one group stack
    // downwards: the second goes to y = 481 with x still 32.
    poke(0x8007BDE8, (480u << 16) | 32);  // group 0's cursor
    poke(0x8007BDF0, (500u << 16) | 64);  // group 3's cursor
    for (uint32_t i = 0; i < 64; i += 4)
        poke(SECTION + i, 0x12341234);
    // The fifth argument lies at STACK + 16 under the MIPS o32 convention. The set upper half
    // shows that it is cut off before the key is registered.
    poke(STACK + 16, 0xFFFF0042);  // the key: its low half
    run(LOAD_CLUT_BLOCKS, 0, 2, 0, CURSOR);
    EXPECT_EQ(peek(CURSOR), SECTION + 64);
    EXPECT_EQ(peek_half(SECTION), 0u);             // entry 0 zeroed
    EXPECT_EQ(peek_half(SECTION + 2), 0x9234u);    // bit 15 set
    EXPECT_EQ(peek_half(SECTION + 32), 0u);
    ASSERT_EQ(count(UPLOAD_CLUT), 2u);
    EXPECT_EQ(calls_to(UPLOAD_CLUT)[1].a[0], SECTION + 32);
    EXPECT_EQ(calls_to(UPLOAD_CLUT)[1].a[1], 32u);
    EXPECT_EQ(calls_to(UPLOAD_CLUT)[1].a[2], 481u);
    EXPECT_EQ(calls_to(REGISTER_CLUT)[0].a[0], 0x42u);
    EXPECT_EQ(calls_to(REGISTER_CLUT)[0].a[1], 480u * 64 + 2);
    ASSERT_EQ(count(SIDE_CLUT_STORE), 2u);
    EXPECT_EQ(calls_to(SIDE_CLUT_STORE)[1].a[1], 1u);
    EXPECT_EQ(calls_to(SIDE_CLUT_STORE)[1].a[2], 481u * 64 + 2);
    EXPECT_EQ(calls_to(SIDE_CLUT_STORE)[1].ra, 0x8001FA70u);

    // Group 3: no side table; a count of 0 or less does nothing.
    calls.clear();
    poke(CURSOR, SECTION);
    run(LOAD_CLUT_BLOCKS, 3, 1, 0, CURSOR);
    EXPECT_EQ(count(SIDE_CLUT_STORE), 0u);
    EXPECT_EQ(calls_to(UPLOAD_CLUT)[0].a[1], 64u);
    EXPECT_EQ(calls_to(UPLOAD_CLUT)[0].a[2], 500u);
    EXPECT_EQ(calls_to(REGISTER_CLUT)[0].a[2], 3u);
    // The count is a signed halfword: 0xFFFF is -1, and 0x10000 has a low half of 0.
    for (uint32_t n : {0u, 0xFFFFu, 0x10000u}) {
        calls.clear();
        snapshot_ram();
        run(LOAD_CLUT_BLOCKS, 0, n, 0, CURSOR);
        EXPECT_TRUE(calls.empty()) << n;
        // Nothing but the routine's own 48-byte stack frame may change, so the cursor stays where
        // it was.
        expect_only_changed({{STACK - 48, 48}});
    }
}

// Sets up one frame without 8-byte entries, so its image header follows the frame's first word
// directly. The 28-byte section is 20 bytes of headers and 8 bytes of pixels: two units by two
// rows of halfwords.
class FrameUploadTest : public SectionDecodersTest {
protected:
    static constexpr uint32_t FRAME = 0x80102000, IMAGE = FRAME + 4, SIZES = 0x80103000;
    void SetUp() override
    {
        SectionDecodersTest::SetUp();
        stub(LOAD_IMAGE, {});
        stub(DRAW_SYNC, {});
        stub(LZSS_DECODE, {});
        stub(RUN_LENGTH_DECODE, {});
        // The last frame of a file with K = 1: i = 0, E + j = 0, n = 0, so k = s = 3 = N - 1.
        poke_words(SIZES, {100, 200, 300, 28});
        poke_half(IMAGE + 4, 8);  // 8 pixels: 2 VRAM units
        poke_half(IMAGE + 6, 2);
        poke_half(IMAGE + 12, 0x200);
        poke_half(IMAGE + 14, 0x100);
        // Two pixel words, then numbered words that stand for the data behind the frame, so a move
        // shows which word went where.
        poke_words(IMAGE + 16, {0xAAAAAAAA, 0xBBBBBBBB, 1, 2, 3, 4, 5});
    }
    Outcome upload(uint32_t shift, uint32_t flags)
    {
        // The first four arguments travel in a0 to a3 and the other six on the stack from offset
        // 16. The second of those is the flag word and the third the size table.
        poke_words(STACK + 16, {0, flags, SIZES, 0, 0, 1});
        ctx.gpr[psx::A0] = shift;
        ctx.gpr[psx::A1] = 4;
        ctx.gpr[psx::A2] = IMAGE;
        ctx.gpr[psx::A3] = FRAME;
        return call(UPLOAD_FRAME_IMAGE);
    }
};

TEST_F(FrameUploadTest, UploadsWaitsAndMovesTheLaterBytesDown)
{
    ASSERT_EQ(upload(0, 0x40000000), Outcome::RETURNED);
    ASSERT_EQ(count(LOAD_IMAGE), 1u);
    const auto load = calls_to(LOAD_IMAGE)[0];
    EXPECT_EQ(load.a[1], IMAGE + 16);
    // The rectangle is four halfwords: x and y come from the image header, then width in units and
    // height.
    EXPECT_EQ(peek(load.a[0]), 0x01000200u);
    EXPECT_EQ(peek(load.a[0] + 4), 0x00020002u);
    // LoadImage transfers in the background on the PlayStation, so the pixels may be overwritten
    // only after the wait.
    EXPECT_EQ(count(DRAW_SYNC), 1u);
    EXPECT_EQ(peek(SIZES + 12), 20u);  // 8n + 20
    // B = 20 - 4 = 16: four words from behind the pixels move down.
    for (uint32_t w = 0; w < 4; ++w)
        EXPECT_EQ(peek(IMAGE + 16 + 4 * w), w + 1) << w;
    EXPECT_EQ(peek(IMAGE + 32), 3u);  // beyond the move: as it was
    EXPECT_EQ(count(LZSS_DECODE) + count(RUN_LENGTH_DECODE), 0u);
}

TEST_F(FrameUploadTest, ShiftFlagMovesTheImageHeaderBy256)
{
    ASSERT_EQ(upload(1, 0), Outcome::RETURNED);
    // The shifted x is written back to the header as well, so RAM and the upload agree on 0x300.
    EXPECT_EQ(peek_half(IMAGE + 12), 0x300u);
    EXPECT_EQ(peek_half(calls_to(LOAD_IMAGE)[0].a[0]), 0x300u);
}

TEST_F(FrameUploadTest, CompressedImagesPickTheDecoderByUnits)
{
    struct Case {
        uint32_t height;
        bool lzss;
    } cases[] = {{128, true}, {129, false}};  // 120 units wide: 15,360 and 15,480 units
    for (const Case& c : cases) {
        calls.clear();
        // The previous upload cut the last size to 20, which would leave no pixel bytes for this
        // one.
        poke_words(SIZES, {100, 200, 300, 28});
        poke_half(IMAGE + 4, 480);
        poke_half(IMAGE + 6, c.height);
        ASSERT_EQ(upload(0, 0x80000123), Outcome::RETURNED);
        EXPECT_EQ(count(LZSS_DECODE), c.lzss ? 1u : 0u);
        EXPECT_EQ(count(RUN_LENGTH_DECODE), c.lzss ? 0u : 1u);
        const auto d = calls_to(c.lzss ? LZSS_DECODE : RUN_LENGTH_DECODE)[0];
        EXPECT_EQ(d.a[c.lzss ? 0 : 1], IMAGE + 16);
        EXPECT_EQ(d.a[c.lzss ? 1 : 0], 0x801F4800u);
        // The third argument is the flag word without its upper bits: 0x80000123 gives 0x123.
        EXPECT_EQ(d.a[2], 0x123u);
        EXPECT_EQ(calls_to(LOAD_IMAGE)[0].a[1], 0x801F4800u);
    }
}

// The rectangle's width is the signed image width divided by 4, truncated toward zero.
TEST_F(FrameUploadTest, RectangleWidthIsTheSignedWidthDividedBy4TowardZero)
{
    // Rounding toward zero shows at the small negative widths: -7 / 4 is -1 and -1 / 4 is 0, where
    // an arithmetic shift would give -2 and -1.
    for (int16_t w : {-54, -51, -50, -46, -8, -7, -6, -5, -4, -3, -2, -1, 0, 3, 4, 7, 480}) {
        calls.clear();
        poke_words(SIZES, {100, 200, 300, 28});
        poke_half(IMAGE + 4, static_cast<uint16_t>(w));
        ASSERT_EQ(upload(0, 0x80000123), Outcome::RETURNED) << w;
        ASSERT_EQ(count(LOAD_IMAGE), 1u) << w;
        EXPECT_EQ(peek_half(calls_to(LOAD_IMAGE)[0].a[0] + 4), static_cast<uint16_t>(w / 4)) << w;
    }
}

TEST_F(FrameUploadTest, SizesThatAreNotWholeWordsAreFatal)
{
    // Taking off the 20 header bytes leaves 10, which is not a multiple of 4.
    poke(SIZES + 12, 30);  // 10 pixel bytes
    EXPECT_EQ(upload(0, 0), Outcome::ESCAPED);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[0], 0x800103FCu);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].ra, 0x8001FC34u);

}

TEST_F(FrameUploadTest, MoveCountsThatAreNotWholeWordsAreFatal)
{
    // Five sections, the last of 2 bytes: the move count 18 is not whole words.
    poke_words(SIZES, {100, 200, 300, 28, 2});
    poke_words(STACK + 16, {0, 0, SIZES, 0, 0, 1});
    ctx.gpr[psx::A0] = 0;
    ctx.gpr[psx::A1] = 5;
    ctx.gpr[psx::A2] = IMAGE;
    ctx.gpr[psx::A3] = FRAME;
    EXPECT_EQ(call(UPLOAD_FRAME_IMAGE), Outcome::ESCAPED);
    ASSERT_EQ(count(FATAL_SCREEN), 1u);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[0], 0x80010414u);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].ra, 0x8001FCA4u);
}

TEST_F(SectionDecodersTest, BufferEntryAndUnalignedCopy)
{
    poke_words(0x80010454, {0x00020001, 0x00040003, 0x00060005, 0x00080007});
    // The two calls reach the ends of the four-word table: index 1 with buffer 1 gives the last
    // word, index 0 with buffer 0 the first. The upper half of 0x10001 is ignored.
    poke(BUFFER_INDEX, 1);
    run(COPY_BUFFER_ENTRY, 0x10001, 0x80100200);
    EXPECT_EQ(peek(0x80100200), 0x00080007u);
    poke(BUFFER_INDEX, 0);
    run(COPY_BUFFER_ENTRY, 0, 0x80100200);
    EXPECT_EQ(peek(0x80100200), 0x00020001u);

    const uint32_t src = 0x80100301;
    for (uint32_t i = 0; i < 9; ++i)
        poke_byte(src + i, 0x10 + i);
    // Destination and source overlap by seven bytes. All eight bytes must be loaded before the
    // first store, as an ascending byte copy would spread 0x10 over the whole range. The result is
    // the source advanced by 8.
    EXPECT_EQ(run(COPY_8_BYTES, src + 1, src), src + 8);
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(peek_byte(src + 1 + i), 0x10 + i) << i;
}

TEST_F(SectionDecodersTest, UnalignedCopyAccessesMemoryAsItsGuestCode)
{
    // The addiu after jr sits in the branch delay slot, so it still runs and sets the result.
    static constexpr uint32_t CODE[] = {
        0x88A80003, 0x98A80000, 0x88A90007, 0x98A90004,  // lwl/lwr t0; lwl/lwr t1
        0xA8880003, 0xB8880000, 0xA8890007, 0xB8890004,  // swl/swr t0; swl/swr t1
        0x03E00008, 0x24A20008,                          // jr ra; addiu v0, a1, 8
    };
    for (uint32_t i = 0; i < 12; ++i)
        poke_byte(0x80100301 + i, 0x10 + i);
    // The first pair overlaps with both addresses unaligned; the second has an aligned destination
    // apart from its source. The twelve bytes filled above cover both sources.
    const std::pair<uint32_t, uint32_t> cases[] = {{0x80100302, 0x80100301}, {0x80100400, 0x80100303}};
    for (auto [dest, src] : cases) {
        SCOPED_TRACE(dest);
        ctx.gpr[psx::A0] = dest;
        ctx.gpr[psx::A1] = src;
        const auto r = guest_code::expect_same_as_guest_code(
            ctx, [this] { return call(COPY_8_BYTES) == Outcome::RETURNED; },
            [this] {
                // Puts the machine code at the routine's own address, so it runs with the same
                // arguments as the routine it is compared with.
                for (uint32_t i = 0; i < std::size(CODE); ++i)
                    change_text_word(COPY_8_BYTES + 4 * i, CODE[i]);
            });
        EXPECT_EQ(r.accesses, 12);  // four loads; each of the four stores reads and writes its word
        for (uint32_t i = 0; i < std::size(CODE); ++i)
            text_word(COPY_8_BYTES + 4 * i, 0);
    }
}

} // namespace
