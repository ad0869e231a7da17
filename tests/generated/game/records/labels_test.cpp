/*
 * Checks the routines that build six text labels as sprite primitives and those that hang them on
 * an ordering table for drawing. Each label, draw mode and tile exists twice, once per display
 * buffer, and the initialisers fill both copies. The link routines touch the copy of the buffer
 * selected by set_buffer(), so the tests follow the chain from the chosen entry and check that the
 * other buffer's entry stays empty.
 */
#include "text_rig.h"

namespace text_rig {
namespace {

constexpr uint32_t SETUP_LABELS = 0x8002A9EC, SETUP_LABEL_6 = 0x8002AE28, LINK_MENU = 0x8002ACA8, LINK_LABEL_2 = 0x8002AD7C,
                   LINK_LABEL_6 = 0x8002AF50, LINK_OPTION = 0x8002B01C, LINK_SELECTION = 0x8002B0E0;
// Slot 0 is a filler so that labels are indexed from 1. A label takes two 20-byte sprites, one per
// buffer.
constexpr uint32_t LABEL[7] = {0, 0x80090E80, 0x80090EB0, 0x80090EE0, 0x80090F10, 0x80090F40, 0x80090F70};
constexpr uint32_t LABEL_MODE = 0x80090E60, LABEL_6_MODE = 0x80090FC0, TILE = 0x80090FA0;

uint32_t label(uint32_t n, uint32_t b) { return LABEL[n] + 20 * b; }
// Address of ordering-table entry n in display buffer b.
uint32_t entry(uint32_t b, uint32_t n) { return ORDERING_TABLES + DISPLAY_BUFFER_SIZE * b + 4 * n; }

class LabelsTest : public TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        stub_sdk_graphics();
        for (uint32_t b : {0u, 1u})
            for (uint32_t n : {20u, 29u, 31u})
                poke(entry(b, n), END);
    }
    void run(uint32_t routine, uint32_t a0 = 0)
    {
        ctx.gpr[psx::A0] = a0;
        // A marker in s0 shows that the routine restores it, as the calling convention demands.
        ctx.gpr[psx::S0] = 0x5050;
        ASSERT_EQ(call(routine), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        EXPECT_EQ(ctx.gpr[psx::S0], 0x5050u);
    }
};

TEST_F(LabelsTest, TheInitialisersBuildEveryLabelForBothBuffers)
{
    run(SETUP_LABELS);
    run(SETUP_LABEL_6);
    struct Label {
        uint32_t n, v, width;
        int16_t x, y;
        uint32_t code;
    };
    for (uint32_t b : {0u, 1u}) {
        for (const Label& l : std::vector<Label>{{1, 0xF8, 56, 16, 16, 0x65}, {2, 0xE8, 64, 80, 16, 0x65},
                                                 {3, 0xF0, 72, 144, 16, 0x65}, {4, 0xE0, 72, 16, 16, 0x65},
                                                 {5, 0xC8, 96, 80, 15, 0x65}, {6, 0xD0, 104, 20, 24, 0x64}}) {
            const uint32_t p = label(l.n, b);
            EXPECT_EQ(peek(p) >> 24, 4u) << l.n;
            // The colour fills the low three bytes and the code the top one, so label 1 reads
            // 0x65808080. Code 0x65 is the textured rectangle 0x64 with the raw-texture bit set;
            // label 6 keeps 0x64, so its texture is blended with the colour.
            EXPECT_EQ(peek(p + 4), (0x808080u | (l.code << 24))) << l.n;
            EXPECT_EQ(glyph(p), (Glyph{l.x, l.y, 0, static_cast<uint8_t>(l.v)})) << l.n;
            EXPECT_EQ((std::vector<uint32_t>{peek_half(p + 0xE), peek_half(p + 0x10), peek_half(p + 0x12)}),
                      (std::vector<uint32_t>{0x7FCA, l.width, 8}))
                << l.n;
        }
        EXPECT_EQ(peek(LABEL_MODE + 12 * b + 4), 0xE1000032u);
        EXPECT_EQ(peek(LABEL_6_MODE + 12 * b + 4), 0xE1000032u);
        const uint32_t t = TILE + 16 * b;
        EXPECT_EQ(peek(t + 4), 0x60FFFFFFu);
        EXPECT_EQ((std::vector<uint32_t>{peek(t + 8), peek_half(t + 0xC), peek_half(t + 0xE)}),
                  (std::vector<uint32_t>{0, 320, 240}));
    }
}

TEST_F(LabelsTest, LinkRoutinesChainTheirPrimitivesDrawModeFirst)
{
    // The expected chain is a plain function pointer, which works because the lambdas capture
    // nothing; it is evaluated per buffer.
    struct Case {
        uint32_t routine, a0, n;
        std::vector<uint32_t> (*expected)(uint32_t b);
    };
    const std::vector<Case> cases = {
        {LINK_MENU, 0, 20, [](uint32_t b) { return std::vector<uint32_t>{LABEL_MODE + 12 * b, label(3, b), label(2, b)}; }},
        {LINK_LABEL_2, 0, 20, [](uint32_t b) { return std::vector<uint32_t>{LABEL_MODE + 12 * b, label(2, b)}; }},
        {LINK_OPTION, 0, 29, [](uint32_t b) { return std::vector<uint32_t>{LABEL_MODE + 12 * b, label(3, b), label(4, b)}; }},
        {LINK_SELECTION, 0, 29, [](uint32_t b) { return std::vector<uint32_t>{LABEL_MODE + 12 * b, label(5, b), label(1, b)}; }},
        {LINK_LABEL_6, 0, 31, [](uint32_t b) { return std::vector<uint32_t>{LABEL_6_MODE + 12 * b, label(6, b)}; }},
        {LINK_LABEL_6, 7, 31,
         [](uint32_t b) { return std::vector<uint32_t>{TILE + 16 * b, LABEL_6_MODE + 12 * b, label(6, b)}; }},
    };
    for (const Case& c : cases)
        for (uint32_t b : {0u, 1u}) {
            // Both entries are emptied before each run, since linking adds to the front of
            // whatever the entry already holds.
            poke(entry(0, c.n), END);
            poke(entry(1, c.n), END);
            set_buffer(b);
            run(c.routine, c.a0);
            EXPECT_EQ(chain(entry(b, c.n)), c.expected(b)) << std::hex << c.routine << " " << b;
            EXPECT_EQ(chain(entry(1 - b, c.n)), std::vector<uint32_t>{});
        }
}

TEST_F(LabelsTest, LabelTwoKeepsItsLastPositionPerBuffer)
{
    set_buffer(1);
    run(LINK_LABEL_2);
    // The link routine itself writes the position: 124 here, while LINK_MENU places the same label
    // at 80. Linking for buffer 0 leaves buffer 1's copy at 124.
    EXPECT_EQ(glyph(label(2, 1)).x, 124);
    EXPECT_EQ(glyph(label(2, 1)).y, 16);
    poke(entry(1, 20), END);
    set_buffer(0);
    run(LINK_MENU);
    EXPECT_EQ(glyph(label(2, 0)).x, 80);
    EXPECT_EQ(glyph(label(2, 1)).x, 124);
}

} // namespace
} // namespace text_rig
