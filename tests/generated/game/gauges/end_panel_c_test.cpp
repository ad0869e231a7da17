/*
 * Tests an end panel that shows a seven-letter word and, beside it, the four-letter word of
 * another panel. The build routine fills its own letters and shadows but only moves the other
 * word's packets, so the fixture lays those out first. It does not write the quad, which the step
 * links as it finds it. The step is driven by the counter alone: it adds one a call, links from
 * the third call on and returns 1 from the 241st.
 */
#include "panels_rig.h"

namespace {

using namespace panels_rig;

// The panel's own word takes seven slots of 20 bytes, 140 a buffer; the moved word takes four, 80
// a buffer.
constexpr uint32_t LETTERS = 0x80094230, SHADOWS = 0x80094410, MOVED_LETTERS = 0x800939E8,
                   MOVED_SHADOWS = 0x80093A88;

uint32_t letter(uint32_t b, uint32_t j) { return LETTERS + 140 * b + 20 * j; }
uint32_t shadow(uint32_t b, uint32_t j) { return SHADOWS + 140 * b + 20 * j; }
uint32_t moved_letter(uint32_t b, uint32_t j) { return MOVED_LETTERS + 80 * b + 20 * j; }
uint32_t moved_shadow(uint32_t b, uint32_t j) { return MOVED_SHADOWS + 80 * b + 20 * j; }

class PanelCTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        poke_string(PANEL_C_WORD, "VICTORY");
        // The four-letter word as the game's own panel leaves it: x 96 + 8j, y 100.
        for (uint32_t b = 0; b < 2; ++b)
            for (uint32_t j = 0; j < 4; ++j) {
                for (uint32_t p : {moved_letter(b, j), moved_shadow(b, j)}) {
                    poke(p, 0x04FFFFFF);
                    poke(p + 4, 0x65808080);
                    poke_half(p + 8, 96 + 8 * j);
                    poke_half(p + 0xA, 100);
                    // The low half holds u 8 and v 0xE0, the high half the palette, which differs
                    // between letters and shadows. The build must keep both halves as they are.
                    poke(p + 0xC, p == moved_letter(b, j) ? 0x6F00E008 : 0x7D00E008);
                    poke(p + 0x10, 0x00100008);
                }
            }
        // 0x66 has the semi-transparency bit 0x02 set and must read 0x64 after the build, which
        // shows that the command byte is masked and not written whole.
        poke_byte(shadow(1, 6) + 7, 0x66);  // a shadow without the raw-texture bit
    }

    static std::vector<uint32_t> links(uint32_t b)
    {
        std::vector<uint32_t> order;
        for (uint32_t j = 0; j < 7; ++j)
            order.push_back(letter(b, j));
        for (uint32_t j = 0; j < 7; ++j)
            order.push_back(shadow(b, j));
        for (uint32_t j = 0; j < 4; ++j)
            order.push_back(moved_letter(b, j));
        for (uint32_t j = 0; j < 4; ++j)
            order.push_back(moved_shadow(b, j));
        order.push_back(PANEL_QUAD + 36 * b);
        order.push_back(PANEL_DRAW_MODE + 12 * b);
        // Reversed because the last packet linked is drawn first, which puts the quad behind both
        // words.
        return {order.rbegin(), order.rend()};
    }
};

TEST_F(PanelCTest, BuildFillsTheWordAndMovesTheOtherPanelsWord)
{
    // Taken after the fixture has written its packets, so the comparison further down covers the
    // build alone.
    snapshot_ram();
    run(PANEL_C_BUILD);
    EXPECT_EQ(peek_byte(MATCH_BYTE), 0u);
    EXPECT_EQ(peek_byte(PANEL_LATCH), 0u);
    EXPECT_EQ(peek_byte(PANEL_STATE), 0u);
    EXPECT_EQ(peek_half(PANEL_COUNTER), 0u);
    const char* word = "VICTORY";
    for (uint32_t b = 0; b < 2; ++b) {
        EXPECT_EQ(peek(PANEL_DRAW_MODE + 12 * b + 4), 0xE1000033u);
        for (uint32_t j = 0; j < 7; ++j) {
            const uint32_t u = static_cast<uint32_t>(word[j] - 0x41) * 8;
            const int32_t x = 8 * static_cast<int32_t>(j);
            // Seven letters from x 112 end at 168, and the moved word runs from 176 to 208. That
            // leaves a gap of 8 between the words and 112 pixels on either side of a 320 wide
            // screen.
            EXPECT_EQ(rect(letter(b, j)), (Rect{112 + x, 100, u, 0xE0, CLUT_LETTERS, 8, 16})) << j;
            EXPECT_EQ(peek(letter(b, j) + 4), 0x65808080u);
            EXPECT_EQ(rect(shadow(b, j)), (Rect{116 + x, 104, u, 0xE0, CLUT_SHADOWS, 8, 16})) << j;
            EXPECT_EQ(peek(shadow(b, j) + 4), b == 1 && j == 6 ? 0x64313131u : 0x65313131u)
                << "colour untouched, only the semi-transparency bit cleared";
        }
        for (uint32_t j = 0; j < 4; ++j) {
            const int32_t x = 8 * static_cast<int32_t>(j);
            EXPECT_EQ(rect(moved_letter(b, j)), (Rect{176 + x, 100, 8, 0xE0, 0x6F00, 8, 16})) << j;
            // The build sets x outright but adds 4 to the shadow's y, so 100 becomes 104 and the
            // result depends on what was there before.
            EXPECT_EQ(rect(moved_shadow(b, j)), (Rect{180 + x, 104, 8, 0xE0, 0x7D00, 8, 16})) << j;
        }
    }
    // The routine may use up to 0x40 bytes of guest stack. PANEL_QUAD is absent from the list, so
    // a change to it would fail here.
    expect_only_changed({{STACK - 0x40, 0x40},
                         {MATCH_BYTE, 1},
                         {PANEL_LATCH, 1},
                         {PANEL_STATE, 1},
                         {PANEL_COUNTER, 2},
                         {PANEL_DRAW_MODE, 24},
                         {LETTERS, 280},
                         {SHADOWS, 280},
                         {MOVED_LETTERS, 160},
                         {MOVED_SHADOWS, 160}});
    run(PANEL_C_BUILD);
    for (uint32_t b = 0; b < 2; ++b)
        for (uint32_t j = 0; j < 4; ++j) {
            EXPECT_EQ(shalf(moved_shadow(b, j) + 0xA), 108) << "a second build moves the shadows again";
            EXPECT_EQ(shalf(moved_shadow(b, j) + 8), 180 + 8 * static_cast<int32_t>(j));
            EXPECT_EQ(shalf(moved_letter(b, j) + 0xA), 100);
        }
}

TEST_F(PanelCTest, StepLinksFromTheThirdCallAndEndsOnThe241st)
{
    run(PANEL_C_BUILD);
    for (uint32_t n = 1; n <= 243; ++n) {
        const uint32_t b = n & 1;
        // Written again before each call, so a change made by any single step shows up in the
        // checks below.
        poke_byte(PANEL_STATE, 5);
        poke_byte(PANEL_LATCH, 9);
        const uint32_t result = step(PANEL_C_STEP, b);
        // The count is not held at 241, and the result stays 1 on the calls after it.
        EXPECT_EQ(result, n >= 241 ? 1u : 0u) << n;
        EXPECT_EQ(peek_half(PANEL_COUNTER), n) << n;
        if (n <= 2) {
            EXPECT_TRUE(chain(b).empty()) << n;
        } else {
            EXPECT_EQ(chain(b), links(b)) << n;
        }
        EXPECT_EQ(peek_byte(PANEL_STATE), 5u) << "neither read nor written";
        EXPECT_EQ(peek_byte(PANEL_LATCH), 9u);
    }
}

TEST_F(PanelCTest, StepTakesTheCounterAsItFindsIt)
{
    const struct {
        uint16_t counter;
        uint32_t result;
        // The 24 links are 7 + 7 for the panel's own word, 4 + 4 for the moved one, the quad and
        // the draw mode.
        size_t links;
    } cases[] = {{0xFFFF, 0, 0}, {1, 0, 0}, {2, 0, 24}, {239, 0, 24}, {240, 1, 24}, {0x7FFE, 1, 24}, {0x7FFF, 0, 24}};
    // The result is taken from the new count as a signed half. 0x7FFE becomes 0x7FFF and gives 1,
    // while 0x7FFF becomes 0x8000, which is -32768, and gives 0 although the packets are still
    // linked. 0xFFFF wraps to 0 and links nothing, like the first calls after a build.
    for (const auto& c : cases) {
        poke_half(PANEL_COUNTER, c.counter);
        EXPECT_EQ(step(PANEL_C_STEP, 0), c.result) << c.counter;
        EXPECT_EQ(chain(0).size(), c.links) << c.counter;
        EXPECT_EQ(peek_half(PANEL_COUNTER), static_cast<uint16_t>(c.counter + 1)) << c.counter;
    }
}

} // namespace
