/*
 * Runs the routine that builds the selection screen's packets and checks the resulting guest
 * memory. The fixture replaces the library calls with small stubs that leave a recognisable value
 * in the packet, so a wrong argument shows up as a wrong byte. Names are planted first, then the
 * build lays four copies of the name list in one area and the other groups behind them, storing
 * the start of each group in a word. The tests find packets through those words, so they can read
 * them only after a build.
 */
#include "sound_rig.h"

#include <string>

namespace {

using namespace sound_rig;

constexpr uint32_t GET_NAME = 0x80046880, NAMES = 0x80072AE4;
constexpr uint32_t GLYPH_8X8 = 0x8003D0A4, DIGIT_GLYPH = 0x80045C34;
constexpr uint32_t INIT_SPRITE_8 = 0x8006BF3C, INIT_LINE = 0x8006BFDC, INIT_FLAT_QUAD = 0x8006BEBC,
                   INIT_TEXTURED_QUAD = 0x8006BEDC, INIT_GOURAUD_QUAD = 0x8006BEFC,
                   TEXTURE_WINDOW_PACKET = 0x80069E34;
constexpr uint32_t AREA = 0x801F4800, WORDS = 0x8007BFE8, NAME_LENGTHS = 0x80096570;
// These are the results of the FIND_KEY stub, 0x4000 + key, for the first two keys the build looks
// up, 0x6E and 0x6F.
constexpr uint32_t CLUT8 = 0x406E, CLUT16 = 0x406F;

// Packet bytes of each group, in memory order, with its word.
struct Chain {
    uint32_t word, bytes;
};
// The sizes add up to 0xF18, the distance from the first group to the end of the written area. The
// order is that of memory, not of the words: 0x8007C068 comes before 0x8007C064. The word at
// 0x8007C024 is left out because it holds a value, not the start of a group.
constexpr Chain CHAIN[] = {
    {0x8007BFEC, 0x60},  {0x8007BFF0, 0x50}, {0x8007BFF4, 0x120}, {0x8007BFF8, 0xA0}, {0x8007BFFC, 0x40},
    {0x8007C000, 0x100}, {0x8007C004, 0x50}, {0x8007C008, 0x18},  {0x8007C00C, 0x18}, {0x8007C010, 0x20},
    {0x8007C014, 0x48},  {0x8007C018, 0x28}, {0x8007C01C, 0x18},  {0x8007C020, 0x30}, {0x8007C028, 0x90},
    {0x8007C02C, 0x80},  {0x8007C030, 0xC0}, {0x8007C034, 0x40},  {0x8007C038, 0x100}, {0x8007C03C, 0x40},
    {0x8007C040, 0x20},  {0x8007C044, 0x40}, {0x8007C048, 0x100}, {0x8007C04C, 0x40}, {0x8007C050, 0x20},
    {0x8007C054, 0xA0},  {0x8007C058, 0x80}, {0x8007C05C, 0x100}, {0x8007C060, 0x60}, {0x8007C068, 0x20},
    {0x8007C064, 0x20},  {0x8007C06C, 0x80}, {0x8007C070, 0x40},  {0x8007C074, 0x60}, {0x8007C078, 0x40},
    {0x8007C07C, 0x40},  {0x8007C080, 0x80}, {0x8007C084, 0x20},
};

class SelectionBuildTest : public SoundTest {
protected:
    // The lengths differ, and one is empty, so a mistake in centring or in the running letter
    // count moves later sprites. They add up to 42 letters, which puts the first group behind the
    // lists at AREA + 16 x 42 + 0xCF0 = AREA + 0xF90.
    std::vector<std::string> names = {"ABE", "BO", "", "CARLA", "DAN", "EVELYN", "FIN", "GUS",
                                      "HAL", "IDA", "JO", "KIRSTEN", "LU"};

    void SetUp() override
    {
        SoundTest::SetUp();
        // Byte 3 of a packet is its length in words after the first one, and byte 7 its command
        // code. Length 3 thus means a packet of 16 bytes and length 4 one of 20, which are the
        // strides the tests use.
        auto init = [](uint32_t length, uint32_t code) {
            return Stub{[=](CPUState& c) {
                            poke_byte(c.gpr[psx::A0] + 3, length);
                            poke_byte(c.gpr[psx::A0] + 7, code);
                        },
                        {}, {}, false};
        };
        stub(INIT_SPRITE_8, init(3, 0x74));
        stub(INIT_FREE_SPRITE, init(4, 0x64));
        stub(INIT_FLAT_RECT, init(3, 0x60));
        stub(INIT_LINE, init(3, 0x40));
        stub(INIT_FLAT_QUAD, init(5, 0x28));
        stub(INIT_TEXTURED_QUAD, init(9, 0x2C));
        stub(INIT_GOURAUD_QUAD, init(8, 0x38));
        // Sets or clears one bit of the command code, depending on a1. The initialiser has to run
        // before it, since that overwrites the whole byte: 0x74 with bit 1 set becomes 0x75, and
        // 0x28 with bit 2 set becomes 0x2A.
        auto flag = [](uint32_t bit) {
            return Stub{[=](CPUState& c) {
                            const uint32_t p = c.gpr[psx::A0] + 7;
                            poke_byte(p, c.gpr[psx::A1] ? (peek_byte(p) | bit) : (peek_byte(p) & ~bit));
                        },
                        {}, {}, false};
        };
        stub(SET_SEMI_TRANSPARENT, flag(2));
        stub(SET_RAW_TEXTURE, flag(1));
        // Stands for both letter fonts. The column comes from the letter, such as 'H' giving 7 x 8
        // = 56, and the fixed row tells which font was asked for.
        auto glyph = [](uint32_t v) {
            return Stub{[=](CPUState& c) {
                            poke_byte(c.gpr[psx::A1], (c.gpr[psx::A0] - 0x41) * 8);
                            poke_byte(c.gpr[psx::A2], v);
                        },
                        {}, {}, false};
        };
        stub(GLYPH_8X8, glyph(0xF6));
        stub(GLYPH_8X16, glyph(0xE0));
        // The digit goes straight into the texture column, so a test reads 0xA0 + digit back from
        // the packet.
        stub(DIGIT_GLYPH, {[](CPUState& c) {
                               poke_byte(c.gpr[psx::A0] + 0xC, 0xA0 + c.gpr[psx::A1]);
                               poke_byte(c.gpr[psx::A0] + 0xD, 0xF0);
                           },
                           {}, {}, false});
        stub(FIND_KEY, {[](CPUState& c) { c.gpr[psx::V0] = 0x4000 + c.gpr[psx::A0]; }, {}, {}, false});
        // Packs the page as the GPU expects it: colour mode from bit 7, blending from bit 5, y 256
        // in bit 4 and x / 64 in the low four bits. The background's 0x6D therefore means blending
        // 3, y 0 and x 13 x 64 = 832.
        stub(TEXTURE_PAGE, {[](CPUState& c) {
                                const uint32_t x = c.gpr[psx::A2], y = c.gpr[psx::A3];
                                c.gpr[psx::V0] = (c.gpr[psx::A0] << 7) | (c.gpr[psx::A1] << 5) |
                                                 ((y & 0x100) >> 4) | ((x & 0x3FF) >> 6) | ((y & 0x200) << 2);
                            },
                            {}, {}, false});
        stub(DRAW_MODE_PACKET, {[](CPUState& c) {
                                    poke_byte(c.gpr[psx::A0] + 3, 2);
                                    poke(c.gpr[psx::A0] + 4, 0xE1000000 | c.gpr[psx::A3]);
                                    poke(c.gpr[psx::A0] + 8, 0);
                                },
                                {}, {}, false});
        // Keeps only the first halfword of the rectangle behind a1. The fixture plants 0x1234 and
        // 0x5678 in two rectangles, which is enough to tell which one a packet was built from.
        stub(TEXTURE_WINDOW_PACKET, {[](CPUState& c) {
                                         poke_byte(c.gpr[psx::A0] + 3, 2);
                                         poke(c.gpr[psx::A0] + 4, 0xE2000000 | peek_half(c.gpr[psx::A1]));
                                         poke(c.gpr[psx::A0] + 8, 0);
                                     },
                                     {}, {}, false});
        stub(GET_NAME, {[](CPUState& c) { c.gpr[psx::V0] = NAMES + 10 * c.gpr[psx::A0]; }, {}, {}, false});
        stub(STRING_LENGTH, {[](CPUState& c) { c.gpr[psx::V0] = uint32_t(peek_string(c.gpr[psx::A0]).size()); },
                             {}, {}, false});
        poke_string(0x8007BC44, "PLAYER");
        poke_string(0x8007BC4C, "SELECT");
        poke_string(0x8007BC54, "CH");
        poke_string(0x8007BC58, "MODE");
        poke_string(0x80011D70, "COMPUTER");
        poke_string(0x8007BC60, "LV");
        poke_string(0x8007BC64, "ROUND");
        poke_string(0x8007BC6C, "TIME");
        poke_string(0x80011D7C, "UNLIMITE");
        poke_string(0x8007BC74, "SEC");
        poke_string(0x8007BC78, "SIDE");
        poke_string(0x8007BC80, "VS");
        poke_string(0x8007BC84, "OR");
        poke_string(0x8007BC88, "NEXT");
        poke_half(0x8007BC08, 0x1234);
        poke_half(0x8007BC10, 0x5678);
        for (uint32_t m = 0; m < 3; ++m) {
            poke_half(0x8007BC24 + 2 * m, 100 + m);
            poke_half(0x8007BC2C + 2 * m, 50 + 12 * m);
            poke_half(0x8007BC34 + 2 * m, 60 + m);
        }
        for (uint32_t o = 0; o < 2; ++o) {
            poke_half(0x8007BC3C + 2 * o, 200 + 40 * o);
            poke_half(0x8007BC40 + 2 * o, 30 + o);
        }
        poke(0x8007BC20, 2); // the build sets the row index to 0
        poke_half(0x8007BD8E, 0);
        poke_half(0x8007CB84, 0);
        poke_half(0x8007CE54, 7);
        // Preset to a value other than 0, so that the zero expected later has to come from the
        // build.
        poke_half(0x8007C024, 0xFFFF);
        poke_half(GAME_RECORD + REC_COUNT, 13);
    }

    void plant_names()
    {
        // Each name has 10 bytes, which allows 9 letters and the terminator. All ten are cleared
        // before the string is written, so nothing of an earlier name stays behind a shorter one.
        for (uint32_t i = 0; i < 13; ++i) {
            for (uint32_t b = 0; b < 10; ++b)
                poke_byte(NAMES + 10 * i + b, 0);
            poke_string(NAMES + 10 * i, names[i]);
        }
    }
    uint32_t total() const
    {
        uint32_t t = 0;
        for (const std::string& n : names)
            t += uint32_t(n.size());
        return t;
    }
    void build()
    {
        plant_names();
        // Cleared so that the record address found here afterwards must have been stored by the
        // routine itself.
        poke(STACK, 0);
        run(BUILD_SELECTION_SCREEN, {GAME_RECORD});
    }
    // Each list copy has room for 69 sprites of 16 bytes: side 0 has copies at slots 0 and 69,
    // side 1 at 138 and 207. Since 16 x 207 = 0xCF0, the last copy begins at AREA + 0xCF0 and the
    // next group follows its last letter.
    static uint32_t slot(uint32_t side, uint32_t buf, uint32_t c) { return AREA + 16 * (138 * side + 69 * buf + c); }
    static uint32_t group(uint32_t word) { return peek(word); }
    static int16_t sx(uint32_t a) { return int16_t(peek_half(a)); }
};

TEST_F(SelectionBuildTest, NameListsHoldEveryNameInBothCopiesOfBothSides)
{
    build();
    EXPECT_EQ(peek(STACK), GAME_RECORD); // a0's home slot
    for (uint32_t i = 0; i < 13; ++i)
        EXPECT_EQ(peek_byte(NAME_LENGTHS + i), names[i].size()) << i;
    EXPECT_EQ(peek(WORDS), AREA);
    uint32_t c = 0;
    // The variable c counts the letters of the names before this one. An empty name takes no
    // sprite but keeps its row, so CARLA, the fourth name, stands at y 50 + 12 x 3 = 86.
    for (uint32_t i = 0; i < 13; ++i) {
        const int32_t len = int32_t(names[i].size());
        for (uint32_t side = 0; side < 2; ++side)
            for (uint32_t buf = 0; buf < 2; ++buf)
                for (int32_t k = 0; k < len; ++k) {
                    const uint32_t p = slot(side, buf, c + uint32_t(k));
                    SCOPED_TRACE(names[i] + " side " + std::to_string(side) + " buf " + std::to_string(buf));
                    EXPECT_EQ(peek_byte(p + 7), 0x75u); // opaque, no colour modulation
                    EXPECT_EQ(peek_byte(p + 4), 0x7Fu);
                    EXPECT_EQ(peek_byte(p + 6), 0x7Fu);
                    // Each side is 160 wide and the name is centred in it. ABE takes 24, so its
                    // letters start at 68, 76 and 84 on side 0 and at 228 on side 1.
                    EXPECT_EQ(sx(p + 8), int32_t(160 * side) + ((160 - 8 * len) >> 1) + 8 * k);
                    EXPECT_EQ(sx(p + 0xA), int32_t(50 + 12 * i));
                    EXPECT_EQ(peek_byte(p + 0xC), uint32_t(names[i][k] - 0x41) * 8);
                    EXPECT_EQ(peek_byte(p + 0xD), 0xF6u);
                    EXPECT_EQ(peek_half(p + 0xE), CLUT8);
                }
        c += uint32_t(len);
    }
    // 13 look-ups are made once, and 13 more for each of the four list copies, 65 in all.
    EXPECT_EQ(count(GET_NAME), 13u + 4 * 13u); // also for the empty name
    EXPECT_EQ(peek(0x8007BFEC), AREA + 16 * total() + 0xCF0);
}

TEST_F(SelectionBuildTest, RowsStartBySelectionCount)
{
    // Only the start row depends on the count: 50 from 13 up, 60 for 12 and 70 for 11 or less,
    // negative values included. All 13 names are still built, so the last letter lies 12 rows of
    // 12, or 144, below the first.
    const struct {
        int16_t count;
        int16_t first_y;
    } cases[] = {{13, 50}, {14, 50}, {12, 60}, {11, 70}, {10, 70}, {0, 70}, {-1, 70}};
    for (const auto& cs : cases) {
        poke_half(GAME_RECORD + REC_COUNT, uint16_t(cs.count));
        build();
        EXPECT_EQ(sx(slot(0, 0, 0) + 0xA), cs.first_y) << cs.count;
        EXPECT_EQ(sx(slot(1, 1, total() - 1) + 0xA), cs.first_y + 144) << cs.count;
    }
}

TEST_F(SelectionBuildTest, GroupWordsChainInMemoryOrder)
{
    build();
    // Each group must begin exactly where the one before it ends, so a single wrong size shifts
    // every later comparison.
    uint32_t start = AREA + 16 * total() + 0xCF0;
    for (const Chain& g : CHAIN) {
        EXPECT_EQ(peek(g.word), start) << std::hex << g.word;
        start += g.bytes;
    }
    EXPECT_EQ(peek_half(0x8007C024), 0u);
    EXPECT_EQ(peek(0x8007BC20), 0u);
}

TEST_F(SelectionBuildTest, FixedHeaderAndDrawModes)
{
    build();
    for (uint32_t buf = 0; buf < 2; ++buf) {
        EXPECT_EQ(peek(0x80096350 + 12 * buf + 4), 0xE1000033u);
        EXPECT_EQ(peek(0x80096550 + 12 * buf + 4), 0xE100002Bu);
        for (uint32_t k = 0; k < 6; ++k) {
            // These sprites carry their own width and height and take 0x14 bytes, so six letters
            // make 0x78 a copy. Both copies of the first word come before both copies of the
            // second.
            const uint32_t p1 = 0x80096370 + 0x78 * buf + 0x14 * k, p2 = 0x80096460 + 0x78 * buf + 0x14 * k;
            EXPECT_EQ(sx(p1 + 8), int32_t(96 + 8 * k));
            EXPECT_EQ(sx(p2 + 8), int32_t(176 + 8 * k));
            EXPECT_EQ(sx(p1 + 0xA), 26);
            EXPECT_EQ(peek_half(p1 + 0x10), 8u);
            EXPECT_EQ(peek_half(p1 + 0x12), 16u);
            EXPECT_EQ(peek_half(p1 + 0xE), CLUT16);
            EXPECT_EQ(peek_byte(p1 + 0xC), uint32_t("PLAYER"[k] - 0x41) * 8);
            EXPECT_EQ(peek_byte(p2 + 0xC), uint32_t("SELECT"[k] - 0x41) * 8);
            EXPECT_EQ(peek_byte(p2 + 0xD), 0xE0u);
        }
    }
    // The two draw modes end at 0x80096368 and the first word starts at 0x80096370; the 8 bytes
    // between must stay as they were.
    EXPECT_EQ(peek(0x80096368), 0u); // untouched
}

TEST_F(SelectionBuildTest, MainScreenGroups)
{
    build();
    // Cursor bars side-major: element 2 x side + buf.
    const uint32_t bars = group(0x8007BFEC);
    EXPECT_EQ(sx(bars + 24 * 2 + 8), 42 + 160);
    EXPECT_EQ(sx(bars + 24 * 3 + 0xC), 118 + 160);
    EXPECT_EQ(sx(bars + 24 * 3 + 0x12), 59);
    EXPECT_EQ(peek_byte(bars + 5), 0x80u);
    EXPECT_EQ(peek_byte(bars + 7), 0x28u);
    // Bottom caption 1: element 2k + buf.
    const uint32_t cap = group(0x8007BFF0);
    EXPECT_EQ(sx(cap + 20 * 2 + 8), 40);                     // k 1, buf 0
    EXPECT_EQ(peek_byte(cap + 20 * 3 + 0xC), ('H' - 0x41) * 8u); // k 1, buf 1
    // Bottom number: first letter unwritten, second the digit 0.
    const uint32_t num = group(0x8007BFFC);
    for (uint32_t buf = 0; buf < 2; ++buf) {
        // Each copy has two sprites. The first keeps texture column 0 because no glyph is written
        // to it.
        EXPECT_EQ(peek_byte(num + 32 * buf + 0xC), 0u);
        EXPECT_EQ(peek_byte(num + 32 * buf + 16 + 0xC), 0xA0u);
    }
    // Background: opaque, texture page and CLUT from the look-ups.
    const uint32_t bg = group(0x8007C004);
    EXPECT_EQ(peek_byte(bg + 7), 0x2Cu);
    EXPECT_EQ(peek_half(bg + 0x16), 0x6Du);
    EXPECT_EQ(peek_half(bg + 0xE), 0x407Fu);
    // Offsets 0x20 and 0x24 are the fourth corner's position and texture coordinates.
    EXPECT_EQ(peek_byte(bg + 0x24), 168u);
    EXPECT_EQ(peek_byte(bg + 0x25), 160u);
    EXPECT_EQ(sx(bg + 0x20), 320);
    EXPECT_EQ(peek(group(0x8007C008) + 12 + 4), 0xE2001234u);
    EXPECT_EQ(peek(group(0x8007C00C) + 4), 0xE2005678u);
    EXPECT_EQ(peek_half(group(0x8007C018) + 0xE), 0x407Au);
    EXPECT_EQ(peek(group(0x8007C01C) + 12 + 4), 0xE100002Bu);
    EXPECT_EQ(peek_byte(group(0x8007C020) + 7), 0x2Au); // fade quad semi-transparent
    // Offset 0x1E is the blue byte of the fourth corner's colour in the shaded quad.
    EXPECT_EQ(peek_byte(group(0x8007C014) + 0x1E), 0xFFu);
    // Side strips copy-major; side labels P1 and P2.
    const uint32_t strips = group(0x8007C028);
    // Element 1 is side 1 of copy 0 here, whereas in the bars above element 1 is copy 1 of side 0.
    EXPECT_EQ(sx(strips + 36 + 8), 256);
    const uint32_t labels = group(0x8007C02C);
    for (uint32_t buf = 0; buf < 2; ++buf)
        for (uint32_t side = 0; side < 2; ++side) {
            const uint32_t p = labels + 16 * (4 * buf + 2 * side);
            EXPECT_EQ(peek_byte(p + 0xC), ('P' - 0x41) * 8u);
            EXPECT_EQ(peek_byte(p + 16 + 0xC), 0xA0u + side + 1);
            EXPECT_EQ(sx(p + 16 + 8), int32_t(24 + 240 * side));
        }
}

TEST_F(SelectionBuildTest, OptionPanelGroups)
{
    // Option 1 makes the build use the second table entries, x 240 and width 31; with the
    // fixture's 0 it would be 200 and 30.
    poke_half(0x8007BD8E, 1);
    build();
    for (uint32_t buf = 0; buf < 2; ++buf) {
        EXPECT_EQ(peek_byte(group(0x8007C040) + 16 * buf + 0xC), 0xA1u); // level 0 shows 1
        EXPECT_EQ(peek_byte(group(0x8007C050) + 16 * buf + 0xC), 0xA8u); // level 7 shows 8
        const uint32_t row = group(0x8007C068) + 16 * buf, opt = group(0x8007C064) + 16 * buf;
        EXPECT_EQ((std::vector<int>{sx(row + 8), sx(row + 0xA), sx(row + 0xC), sx(row + 0xE)}),
                  (std::vector<int>{100, 48, 60, 12}));
        EXPECT_EQ((std::vector<int>{sx(opt + 8), sx(opt + 0xA), sx(opt + 0xC), sx(opt + 0xE)}),
                  (std::vector<int>{240, 119, 31, 10}));
        EXPECT_EQ(peek_byte(opt + 6), 0xFFu);
        EXPECT_EQ(peek_byte(group(0x8007C034) + 32 * buf + 0xC), 0xA1u);
        EXPECT_EQ(peek_byte(group(0x8007C034) + 32 * buf + 16 + 0xC), ('P' - 0x41) * 8u);
        EXPECT_EQ(peek_byte(group(0x8007C070) + 32 * buf + 0xC), ('L' - 0x41) * 8u);
        EXPECT_EQ(peek_byte(group(0x8007C078) + 32 * buf + 16 + 0xC), 0xA2u);
        EXPECT_EQ(peek_byte(group(0x8007C05C) + 128 * buf + 16 * 7 + 0xC), ('E' - 0x41) * 8u);
        EXPECT_EQ(sx(group(0x8007C05C) + 128 * buf + 16 * 7 + 8), 160 + 56);
        EXPECT_EQ(sx(group(0x8007C084) + 16 * buf + 0xC), 248);
    }
    // Both copies of the panel's texts are identical apart from their addresses.
    const uint32_t t = group(0x8007C038);
    for (uint32_t k = 0; k < 8; ++k)
        for (uint32_t b = 4; b < 16; ++b)
            EXPECT_EQ(peek_byte(t + 16 * k + b), peek_byte(t + 128 + 16 * k + b));
}

TEST_F(SelectionBuildTest, LooksUpPerCopyAndWritesOnlyItsAreas)
{
    plant_names();
    poke(STACK, 0);
    // The names and the stack word are written before the snapshot, otherwise they would count as
    // changes made by the build. That is why the steps of the build helper are repeated here.
    snapshot_ram();
    run(BUILD_SELECTION_SCREEN, {GAME_RECORD});
    std::vector<uint32_t> keys;
    for (const Call& c : calls_to(FIND_KEY))
        keys.push_back(c.a[0]);
    EXPECT_EQ(keys, (std::vector<uint32_t>{0x6E, 0x6F, 0x7F, 0x7F, 0x7A, 0x7A}));
    EXPECT_EQ(count(TEXTURE_PAGE), 8u);
    EXPECT_EQ(count(DIGIT_GLYPH), 18u);
    // With 42 letters this is 168 for the lists, 4, 2 x 53 = 106 for words present in two copies,
    // and 8 more: 286 in all.
    EXPECT_EQ(count(GLYPH_8X8), 4 * total() + 4 + 2 * (8 + 2 + 8 + 2 + 5 + 4 + 8 + 3 + 4 + 3 + 2 + 4) + 4 + 4);
    EXPECT_EQ(calls[0].address, FIND_KEY);
    EXPECT_EQ(calls[2].address, TEXTURE_PAGE);
    EXPECT_EQ(calls[3].a[0], 0x80096350u);
    const uint32_t end = AREA + 16 * total() + 0xCF0 + 0xF18; // 0x2058 bytes with 69 letters
    EXPECT_EQ(peek(0x8007C084) + 0x20, end);
    // The stack range ends with the caller's slot for a0. The 0x2D bytes at 0x80096550 span two
    // draw modes, a gap of 8 and the 13 name lengths from 0x80096570.
    expect_only_changed({{STACK - 0x108, 0x10C},
                         {0x80096350, 0x18},
                         {0x80096370, 0x1E0},
                         {0x80096550, 0x2D},
                         {0x8007BC20, 4},
                         {0x8007BFE8, 0xA0},
                         {AREA, end - AREA}});
}

// Guest fault reproduced: more than 69 name letters overlap the list copies.
TEST_F(SelectionBuildTest, MoreThan69LettersOverlapTheListCopies)
{
    names = {"AAAAAAAAA", "BBBBBBBBB", "CCCCCCCCC", "DDDDDDDDD", "EEEEEEEEE", "FFFFFFFFF", "GGGGGGGGG",
             "HHHHHH", "", "", "", "", "I"}; // 70 letters
    ASSERT_EQ(total(), 70u);
    // Slot 69 of a copy is also slot 0 of the next. The next copy's first A wins there, which
    // shows that the lists are written one whole copy after another, not name by name.
    build();
    // Copy 1 of side 0 starts on the last letter of copy 0: the I is gone there.
    EXPECT_EQ(peek_byte(slot(0, 0, 69) + 0xC), 0u);        // 'A'
    EXPECT_EQ(sx(slot(0, 0, 69) + 8), 44); // not the I's 76
    EXPECT_EQ(sx(slot(0, 0, 69) + 0xA), 50);
    // Side 1's copy 0 likewise takes the last letter of side 0's copy 1.
    EXPECT_EQ(peek_byte(slot(0, 1, 69) + 0xC), 0u);
    EXPECT_EQ(sx(slot(0, 1, 69) + 8), 160 + 44);
    // No list follows the last copy, so its 70th letter survives and the next group starts behind
    // it.
    EXPECT_EQ(peek_byte(slot(1, 1, 69) + 0xC), ('I' - 0x41) * 8u);
    EXPECT_EQ(peek(0x8007BFEC), AREA + 16 * 70 + 0xCF0);
}

} // namespace
