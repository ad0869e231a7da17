/*
 * Checks the small helpers that build and chain GPU packets in RAM. A packet starts with a tag,
 * length in the top byte and next address in the low 24 bits, followed by a word whose top byte is
 * the GP0 code. Linking and ending edit the tag, the initialisers and flag setters edit single
 * bytes, and the remaining helpers compute page, colour-table and draw-mode words. Memory
 * snapshots prove that neighbouring bytes survive.
 */
#include "gpu_driver_rig.h"

namespace {

using namespace sdk_gpu;
using namespace gpu_rig;

class PrimitivePacketsTest : public GpuDriverTest {};

// Linking copies the entry's address into the packet and then points the entry at the packet.
// After A and B the chain runs entry, B, A, 0x056780, so the packet linked last is drawn first.
TEST_F(PrimitivePacketsTest, LinkingAThenBPutsBAtTheHeadOfTheEntry)
{
    constexpr uint32_t ENTRY = 0x80100000, A = 0x80100100, B = 0x80123450;
    poke(ENTRY, 0x00056780);
    poke(A, 0x07AAAAAA);
    poke(B, 0x09BBBBBB);
    snapshot_ram();
    EXPECT_EQ(run(LINK_PACKET, {ENTRY, A}), 0x00100100u);
    EXPECT_EQ(run(LINK_PACKET, {ENTRY, B}), 0x00123450u);
    EXPECT_EQ(peek(ENTRY), 0x00123450u);
    EXPECT_EQ(peek(B), 0x09100100u);
    EXPECT_EQ(peek(A), 0x07056780u);
    expect_only_changed({{ENTRY, 4}, {A, 4}, {B, 4}});
}

// The packet takes over the entry's end marker 0xFFFFFF, while both length bytes, 0x03 and 0x04,
// stay where they were.
TEST_F(PrimitivePacketsTest, LinkingKeepsTheEntrysTopByte)
{
    constexpr uint32_t ENTRY = 0x80100000, P = 0x80100200;
    poke(ENTRY, 0x03FFFFFF);
    poke(P, 0x04000000);
    EXPECT_EQ(run(LINK_PACKET, {ENTRY, P}), 0x03100200u);
    EXPECT_EQ(peek(P), 0x04FFFFFFu);
}

TEST_F(PrimitivePacketsTest, EndMarkerKeepsTheLength)
{
    constexpr uint32_t P = 0x80100000;
    poke(P, 0x09012340);
    EXPECT_EQ(run(END_PACKET, {P}), 0x09FFFFFFu);
    EXPECT_EQ(peek(P), 0x09FFFFFFu);
}

// The flag is tested as a whole word: 0x100 sets the bit although its low byte is 0, and 7 sets
// just bit 0, turning 0xFE into 0xFF.
TEST_F(PrimitivePacketsTest, FlagSettersChangeOneBitOfTheCode)
{
    struct Case {
        uint32_t entry, code, flag, expected;
    } cases[] = {
        {SET_SEMI_TRANSPARENT, 0x2C, 2, 0x2E}, {SET_SEMI_TRANSPARENT, 0x2C, 0x100, 0x2E},
        {SET_SEMI_TRANSPARENT, 0xFF, 0, 0xFD}, {SET_RAW_TEXTURE, 0x2C, 1, 0x2D},
        {SET_RAW_TEXTURE, 0x2D, 0, 0x2C},      {SET_RAW_TEXTURE, 0xFE, 7, 0xFF},
    };
    constexpr uint32_t P = 0x80100000;
    for (const Case& c : cases) {
        poke(P, 0x11223344);
        poke(P + 4, 0x00665544 | c.code << 24);
        snapshot_ram();
        EXPECT_EQ(run(c.entry, {P, c.flag}), c.expected) << std::hex << c.entry << " " << c.flag;
        EXPECT_EQ(peek(P + 4), 0x00665544 | c.expected << 24);
        expect_only_changed({{P + 7, 1}});
    }
}

TEST_F(PrimitivePacketsTest, InitialisersStoreOnlyLengthAndCode)
{
    // Each row is length and code, in the address order of the routines, which sit 0x20 bytes
    // apart. The length counts the words after the tag: a flat triangle has one colour word and
    // three vertices, so 4.
    const uint32_t kinds[14][2] = {{4, 0x20}, {7, 0x24}, {6, 0x30}, {5, 0x28}, {9, 0x2C}, {8, 0x38}, {12, 0x3C},
                                   {3, 0x74}, {3, 0x7C}, {4, 0x64}, {2, 0x70}, {3, 0x60}, {3, 0x40}, {4, 0x50}};
    constexpr uint32_t P = 0x80100000;
    for (uint32_t i = 0; i < 14; ++i) {
        poke_words(P, {0xAB123456, 0xCD998877, 0x11111111});
        snapshot_ram();
        EXPECT_EQ(run(INIT_FLAT_TRIANGLE + 0x20 * i, {P}), kinds[i][1]);
        EXPECT_EQ(peek(P), 0x00123456 | kinds[i][0] << 24);
        EXPECT_EQ(peek(P + 4), 0x00998877 | kinds[i][1] << 24);
        expect_only_changed({{P + 3, 1}, {P + 7, 1}});
    }
}

// The word is y bit 9 at bit 11, mode at 7, rate at 5, y bit 8 at 4 and x >> 6: (2, 1, 640, 256)
// gives 0x100 | 0x20 | 0x10 | 0xA = 0x013A. Mode and rate are cut to two bits, so 7 and 6 act as 3
// and 2.
TEST_F(PrimitivePacketsTest, TexturePageWords)
{
    struct Case {
        uint32_t mode, rate, x, y, expected;
    } cases[] = {
        {2, 1, 640, 256, 0x013A},
        {0, 0, 1023, 0, 0x000F},
        {0, 0, 0, 768, 0x0810},
        {0, 0, 700, 0, 0x000A},
        {7, 6, 0, 0, 0x01C0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(TEXTURE_PAGE, {c.mode, c.rate, c.x, c.y}), c.expected) << c.x << "," << c.y;
}

TEST_F(PrimitivePacketsTest, ClutIds)
{
    EXPECT_EQ(run(CLUT_ID, {0x100, 0x1E0}), 0x7810u);
    EXPECT_EQ(run(CLUT_ID, {0x10F, 0x1E0}), 0x7810u);
    // The shift of x is arithmetic: -16 gives x field 0x3F.
    EXPECT_EQ(run(CLUT_ID, {0xFFFFFFF0, 0}), 0x003Fu);
    // 0x400 << 6 is 0x10000, which the cut to 16 bits turns into 0.
    EXPECT_EQ(run(CLUT_ID, {0, 0x400}), 0x0000u);
}

TEST_F(PrimitivePacketsTest, DrawModePacket)
{
    constexpr uint32_t P = 0x80100000;
    struct Case {
        uint32_t on_display, dither, page, expected;
    } cases[] = {
        // 0x1234 & 0x9FF is 0x034: bit 9 of the word comes from the dither flag alone.
        {1, 0, 0x1234, 0xE1000434},
        {1, 1, 0x1234, 0xE1000634},
        {0, 1, 0x1A, 0xE100021A},
        {0, 0, 0xFFFF, 0xE10009FF},
        {5, 9, 0, 0xE1000600},
    };
    for (const Case& c : cases) {
        poke_words(P, {0x00ABCDEF, 0});
        EXPECT_EQ(run(INIT_DRAW_MODE, {P, c.on_display, c.dither, c.page}), c.expected);
        EXPECT_EQ(peek(P), 0x01ABCDEFu);
        EXPECT_EQ(peek(P + 4), c.expected);
    }
}

} // namespace
