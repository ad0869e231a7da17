/*
 * Runs one frame of the option panel step on planted tables and checks the packets it links, the
 * digits it writes and how the pressed buttons change the row, the two levels and the option. The
 * fixture points 21 group words at areas 0x400 bytes apart, so a linked address tells its group
 * and its element. The frame helper feeds one pad reading and checks the call counts; the tests
 * then read the call log and guest memory.
 */
#include "sound_rig.h"

namespace {

using namespace sound_rig;

constexpr uint32_t ROW = 0x8007BC20, OPTION = 0x8007BD8E, LEVEL0 = 0x8007CB84, LEVEL1 = 0x8007CE54;
constexpr uint32_t BUFFER_INDEX = GP + GP_BUFFER_INDEX;
constexpr uint32_t GROUP_WORDS = 0x8007C034;
constexpr uint32_t DIGIT_GLYPH = 0x80045C34;
constexpr uint32_t PANEL_AREA = 0x800B0000;
constexpr uint32_t group_start(uint32_t j) { return PANEL_AREA + 0x400 * j; }
// Index 3 is the word 0x8007C034 + 4 x 3 = 0x8007C040; 12 and 13 are 0x8007C064 and 0x8007C068.
constexpr uint32_t ROW1_DIGIT = 3, ROW2_DIGIT = 7, OPTION_CURSOR = 12, ROW_CURSOR = 13; // word indices

class OptionPanelTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        for (uint32_t j = 0; j < 21; ++j)
            poke(GROUP_WORDS + 4 * j, group_start(j));
        for (uint32_t m = 0; m < 3; ++m) {
            poke_half(0x8007BC24 + 2 * m, 100 + m);
            poke_half(0x8007BC2C + 2 * m, 50 + 12 * m);
            poke_half(0x8007BC34 + 2 * m, 60 + m);
        }
        for (uint32_t o = 0; o < 2; ++o) {
            poke_half(0x8007BC3C + 2 * o, 200 + 40 * o);
            poke_half(0x8007BC40 + 2 * o, 30 + o);
        }
        stub(LINK_PACKET, {});
        stub(DIGIT_GLYPH, {});
        poke(BUFFER_INDEX, 0);
        poke(ROW, 0);
        poke_half(OPTION, 0);
        poke_half(LEVEL0, 3);
        poke_half(LEVEL1, 5);
    }
    void frame(uint32_t pressed)
    {
        // Counts and call indices must cover one frame only, as a case list runs many frames in
        // one test.
        calls.clear();
        poke_half(INPUT_PORT1 + 0xE, pressed);
        run(OPTION_PANEL_STEP, {INPUT_PORT1});
        EXPECT_EQ(count(LINK_PACKET), 67u);
        EXPECT_EQ(count(DIGIT_GLYPH), 4u);
    }
};

TEST_F(OptionPanelTest, LinksTheSame67PacketsOfTheCurrentCopy)
{
    poke(BUFFER_INDEX, 1);
    frame(0);
    const auto links = calls_to(LINK_PACKET);
    for (const Call& c : links)
        EXPECT_EQ(c.a[0], 0x80084F90u);
    // First group: 2 sprites a copy, copy 1's at + 16 x (2 + k).
    EXPECT_EQ(links[0].a[1], group_start(0) + 32);
    EXPECT_EQ(links[1].a[1], group_start(0) + 48);
    // The second group has 8 sprites a copy, so its copy 1 starts at 16 x 8. Links 0 to 61 precede
    // the digits and cursors, which take 62 to 65, and the draw mode packet comes last.
    EXPECT_EQ(links[2].a[1], group_start(1) + 16 * 8);
    EXPECT_EQ(links[61].a[1], group_start(20) + 16);                    // the panel line
    EXPECT_EQ(links[62].a[1], group_start(ROW1_DIGIT) + 16);
    EXPECT_EQ(links[63].a[1], group_start(ROW2_DIGIT) + 16);
    EXPECT_EQ(links[64].a[1], group_start(OPTION_CURSOR) + 16);
    EXPECT_EQ(links[65].a[1], group_start(ROW_CURSOR) + 16);
    EXPECT_EQ(links[66].a[1], 0x80096550u + 12);
    const auto digits = calls_to(DIGIT_GLYPH);
    // The digits are rewritten in both copies whatever the buffer index, copy 0 first. Each shows
    // its level + 1, so 3 and 5 give 4 and 6.
    EXPECT_EQ((std::vector<uint32_t>{digits[0].a[0], digits[1].a[0], digits[2].a[0], digits[3].a[0]}),
              (std::vector<uint32_t>{group_start(ROW1_DIGIT), group_start(ROW2_DIGIT), group_start(ROW1_DIGIT) + 16,
                                     group_start(ROW2_DIGIT) + 16}));
    EXPECT_EQ((std::vector<uint32_t>{digits[0].a[1], digits[1].a[1]}), (std::vector<uint32_t>{4, 6}));
}

struct PanelCase {
    uint32_t row, level0, level1, option, pressed;
    uint32_t row_after, level0_after, level1_after, option_after;
};

TEST_F(OptionPanelTest, RowsLevelsAndOption)
{
    // 0x1000 and 0x4000 step the row up and down, wrapping within 0 to 2. 0x8000 and 0x2000 lower
    // and raise the level of row 0 or 1, stopping at 0 and 7; on row 2 either flips the option.
    // 0x9000 joins two directions and changes nothing. The last three cases press nothing: 9 is
    // pulled back to 7, 0xFFFF, taken as -1, to 0, and row 5 to 2.
    const std::vector<PanelCase> cases = {
        {0, 3, 5, 0, 0x1000, 2, 3, 5, 0}, {1, 3, 5, 0, 0x1000, 0, 3, 5, 0}, {2, 3, 5, 0, 0x4000, 0, 3, 5, 0},
        {0, 3, 5, 0, 0x4000, 1, 3, 5, 0}, {0, 0, 5, 0, 0x8000, 0, 0, 5, 0}, {0, 7, 5, 0, 0x2000, 0, 7, 5, 0},
        {0, 3, 5, 0, 0x8000, 0, 2, 5, 0}, {1, 3, 5, 1, 0x2000, 1, 3, 6, 1}, {2, 3, 5, 0, 0x8000, 2, 3, 5, 1},
        {2, 3, 5, 1, 0x2000, 2, 3, 5, 0}, {2, 3, 5, 1, 0x9000, 2, 3, 5, 1}, {0, 9, 5, 0, 0, 0, 7, 5, 0},
        {1, 3, 0xFFFF, 0, 0, 1, 3, 0, 0}, {5, 3, 5, 0, 0, 2, 3, 5, 0},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.row * 0x100000 + c.pressed);
        poke(ROW, c.row);
        poke_half(LEVEL0, c.level0);
        poke_half(LEVEL1, c.level1);
        poke_half(OPTION, c.option);
        frame(c.pressed);
        EXPECT_EQ(peek(ROW), c.row_after);
        EXPECT_EQ(peek_half(LEVEL0), c.level0_after);
        EXPECT_EQ(peek_half(LEVEL1), c.level1_after);
        EXPECT_EQ(peek_half(OPTION), c.option_after);
        const auto digits = calls_to(DIGIT_GLYPH);
        EXPECT_EQ(digits[2].a[1], c.level0_after + 1);
        EXPECT_EQ(digits[3].a[1], (c.level1_after + 1) & 0xFFFF);
        for (uint32_t k = 0; k < 2; ++k) {
            const uint32_t rc = group_start(ROW_CURSOR) + 16 * k, oc = group_start(OPTION_CURSOR) + 16 * k;
            const uint32_t m = c.row_after, o = c.option_after;
            // The row cursor lies 2 above the table's y: row 1 has 62 there and 60 here.
            EXPECT_EQ((std::vector<uint32_t>{peek_half(rc + 8), peek_half(rc + 0xA), peek_half(rc + 0xC),
                                             peek_half(rc + 0xE)}),
                      (std::vector<uint32_t>{100 + m, 48 + 12 * m, 60 + m, 12}));
            EXPECT_EQ((std::vector<uint32_t>{peek_half(oc + 8), peek_half(oc + 0xA), peek_half(oc + 0xC),
                                             peek_half(oc + 0xE)}),
                      (std::vector<uint32_t>{200 + 40 * o, 119, 30 + o, 10}));
        }
    }
}

} // namespace
