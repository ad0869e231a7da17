/*
 * Tests an end panel that shows a four-letter and a two-letter word with shadows over a shaded
 * quad. The build routine fills one set of packets for each of the two draw buffers and clears the
 * shared state, latch and counter. The step routine then animates the quad, links the packets into
 * the chain of the buffer it is given and returns 1 once the panel is over. A step changes the
 * quad of its own buffer only, so the two copies are one call apart.
 */
#include "panels_rig.h"

namespace {

using namespace panels_rig;

// Each packet takes 20 bytes. Letters have 80 bytes a buffer, or four slots, and shadows 100
// bytes, or five, so some slots stay unused.
constexpr uint32_t WORD_LETTERS = 0x80094000, WORD_SHADOWS = 0x800940A0, SHORT_LETTERS = 0x80093E98,
                   SHORT_SHADOWS = 0x80093F38;

class PanelATest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // The fifth character here and the third of the short word must not reach a packet. '@' is
        // one below 'A', so its texture column is -8, which is 0xF8 in a byte.
        poke_bytes(PANEL_A_WORD, {'W', 'I', 'N', '@', 'Q'});
        poke_bytes(PANEL_A_SHORT_WORD, {'K', 'O', 'Z'});
    }

    static void poke_bytes(uint32_t address, std::initializer_list<uint8_t> bytes)
    {
        for (uint8_t b : bytes)
            poke_byte(address++, b);
    }

    // The packets the step links, in the order of the links.
    static std::vector<uint32_t> links(uint32_t b)
    {
        std::vector<uint32_t> order;
        for (uint32_t j = 0; j < 4; ++j)
            order.push_back(WORD_LETTERS + 80 * b + 20 * j);
        for (uint32_t j = 0; j < 4; ++j)
            order.push_back(WORD_SHADOWS + 100 * b + 20 * j);
        for (uint32_t j = 0; j < 2; ++j)
            order.push_back(SHORT_LETTERS + 80 * b + 20 * j);
        for (uint32_t j = 0; j < 2; ++j)
            order.push_back(SHORT_SHADOWS + 100 * b + 20 * j);
        order.push_back(PANEL_QUAD + 36 * b);
        order.push_back(PANEL_DRAW_MODE + 12 * b);
        // A packet is linked at the front of the chain, so the last one linked is drawn first: the
        // draw mode, then the quad, with the long word's letters at the end and on top.
        return {order.rbegin(), order.rend()};  // the GPU's order
    }
};

TEST_F(PanelATest, BuildFillsBothBuffersAndResetsTheSharedState)
{
    run(PANEL_A_BUILD);
    EXPECT_EQ(peek_byte(MATCH_BYTE), 0u);
    EXPECT_EQ(peek_byte(PANEL_LATCH), 0u);
    EXPECT_EQ(peek_byte(PANEL_STATE), 0u);
    EXPECT_EQ(peek_half(PANEL_COUNTER), 0u);
    // Letters are 8 texels wide and start at 'A', so 'I', eight letters on, has u 64.
    const uint32_t u_word[] = {(('W' - 0x41) * 8) & 0xFF, ('I' - 0x41) * 8, ('N' - 0x41) * 8, 0xF8};
    const uint32_t u_short[] = {('K' - 0x41) * 8, ('O' - 0x41) * 8};
    for (uint32_t b = 0; b < 2; ++b) {
        const uint32_t q = PANEL_QUAD + 36 * b;
        EXPECT_EQ(peek(q + 4), 0x3A000000u);  // length byte 8 apart; command 0x38 + semi-transparent
        EXPECT_EQ(peek_byte(q + 3), 8u);
        const int32_t xy[] = {0, 0, 320, 0, 0, 240, 320, 240};
        for (uint32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(shalf(q + 8 + 8 * k), xy[2 * k]) << k;
            EXPECT_EQ(shalf(q + 0xA + 8 * k), xy[2 * k + 1]) << k;
            EXPECT_EQ(peek(q + 4 + 8 * k) & 0xFFFFFF, 0u) << k;
        }
        EXPECT_EQ(peek(PANEL_DRAW_MODE + 12 * b + 4), 0xE1000033u);
        // The shadow offset differs between the words: 4 right and 4 down for the long one, 4
        // right and 8 down for the short one.
        const struct {
            uint32_t base, stride, count;
            int32_t x, y;
            uint32_t clut;
            const uint32_t* u;
        } areas[] = {
            {WORD_LETTERS, 80, 4, 100, 100, CLUT_LETTERS, u_word},
            {WORD_SHADOWS, 100, 4, 104, 104, CLUT_SHADOWS, u_word},
            {SHORT_LETTERS, 80, 2, 192, 100, CLUT_LETTERS, u_short},
            {SHORT_SHADOWS, 100, 2, 196, 108, CLUT_SHADOWS, u_short},
        };
        for (const auto& a : areas)
            for (uint32_t j = 0; j < a.count; ++j) {
                const uint32_t p = a.base + a.stride * b + 20 * j;
                EXPECT_EQ(rect(p), (Rect{a.x + 8 * static_cast<int32_t>(j), a.y, a.u[j], 0xE0, a.clut, 8, 16}))
                    << std::hex << p;
                EXPECT_EQ(peek(p + 4), 0x65313131u) << "colour untouched, opaque raw texture";
                EXPECT_EQ(peek(p), 0x04FFFFFFu);
            }
        for (uint32_t p : {SHORT_LETTERS + 80 * b + 40, SHORT_SHADOWS + 100 * b + 40, WORD_SHADOWS + 100 * b + 80})
            EXPECT_EQ(peek(p + 8), 0x3C3C3C3Cu) << std::hex << p << " unused slot";
    }
}

TEST_F(PanelATest, StepRunsFadeInSweepFadeOutThenFinishes)
{
    run(PANEL_A_BUILD);
    uint32_t sounds = 0;
    for (uint32_t n = 1; n <= 135; ++n) {
        // Odd calls use buffer 0 and even calls buffer 1.
        const uint32_t b = (n - 1) & 1, q = PANEL_QUAD + 36 * b;
        const uint32_t result = step(PANEL_A_STEP, b);
        sounds += static_cast<uint32_t>(calls_to(PLAY_SOUND).size());
        // Call 129 ends the last animated state; from 130 on the step returns 1 and links nothing,
        // so the checks below do not apply.
        if (n >= 130) {
            EXPECT_EQ(result, 1u) << n;
            EXPECT_TRUE(chain(b).empty()) << n;
            continue;
        }
        EXPECT_EQ(result, 0u) << n;
        EXPECT_EQ(chain(b), links(b)) << n;
        if (n <= 43) {
            // Blue grows by 6 a call. Call 42 gives 252; call 43 would give 258, so it is held at
            // 255, and the same call enters state 1 and clears the counter.
            const uint32_t blue = n == 43 ? 255 : 6 * n;
            EXPECT_EQ(peek_byte(q + 6), blue) << n;
            // Blue is in corners 0 and 3, at offsets 6 and 0x1E; corner 1, at 0x0E, stays black.
            EXPECT_EQ(peek_byte(q + 0x1E), blue) << n;
            EXPECT_EQ(peek_byte(q + 0x0E), 0u);
            EXPECT_EQ(peek_byte(PANEL_STATE), n == 43 ? 1u : 0u) << n;
            EXPECT_EQ(peek_half(PANEL_COUNTER), n == 43 ? 0u : blue) << n;
        } else if (n <= 97) {
            // Corner 0 moves right and down by 6 a call while corner 3 moves left and up by as
            // much, so they cross. On call 97 c is 324, the first value past the 320 width; that
            // ends the sweep and loads 255 for the fade.
            const int32_t c = 6 * static_cast<int32_t>(n - 43);
            EXPECT_EQ(shalf(q + 8), c) << n;
            EXPECT_EQ(shalf(q + 0xA), c) << n;
            EXPECT_EQ(shalf(q + 0x20), 320 - c) << n;
            EXPECT_EQ(shalf(q + 0x22), 240 - c) << n;
            EXPECT_EQ(shalf(q + 0x10), 320) << "corner 1 stays";
            EXPECT_EQ(peek_byte(PANEL_STATE), n == 97 ? 2u : 1u) << n;
            EXPECT_EQ(peek_half(PANEL_COUNTER), n == 97 ? 255u : static_cast<uint32_t>(c)) << n;
        } else {
            // Blue drops by 8 a call. Call 128 leaves 7, and call 129 would give -1, so it is held
            // at 0 and state 3 begins.
            const uint32_t blue = n == 129 ? 0 : 255 - 8 * (n - 97);
            EXPECT_EQ(peek_byte(q + 6), blue) << n;
            EXPECT_EQ(peek_byte(q + 0x1E), blue) << n;
            EXPECT_EQ(peek_byte(PANEL_STATE), n == 129 ? 3u : 2u) << n;
        }
        if (n == 43) {
            EXPECT_EQ(peek_byte(PANEL_QUAD + 36 + 6), 252u) << "the other copy";
        }
        if (n == 97) {
            EXPECT_EQ(shalf(q + 8), 324);
            EXPECT_EQ(shalf(q + 0x22), -84);
        }
        // The sound belongs to the first call of state 2. The total checked after the loop shows
        // that later calls in that state do not repeat it.
        if (n == 98) {
            const auto played = calls_to(PLAY_SOUND);
            ASSERT_EQ(played.size(), 1u);
            const Call& c = played[0];
            EXPECT_EQ(c.a[0], 2u);
            EXPECT_EQ(c.a[1], 2u);
            EXPECT_EQ(c.a[2], 0x2Du);
        }
    }
    EXPECT_EQ(sounds, 1u);
    EXPECT_EQ(peek_byte(PANEL_QUAD + 6), 0u);
    // Call 128 was the last fade step on buffer 1, and call 129 cleared buffer 0 alone.
    EXPECT_EQ(peek_byte(PANEL_QUAD + 36 + 6), 7u) << "the other copy keeps blue 7";
}

TEST_F(PanelATest, OtherStatesOnlyLink)
{
    run(PANEL_A_BUILD);
    const struct {
        uint8_t state;
        uint32_t result;
        // State 3 is the finished one. Higher values animate nothing, yet still link all 14
        // packets (4 + 4 + 2 + 2, the quad and the draw mode) and return 0, so the panel would not
        // end from there.
        size_t links;
    } cases[] = {{3, 1, 0}, {4, 0, 14}, {255, 0, 14}};
    for (const auto& c : cases) {
        poke_byte(PANEL_STATE, c.state);
        poke_half(PANEL_COUNTER, 77);
        snapshot_ram();
        EXPECT_EQ(step(PANEL_A_STEP, 1), c.result) << int(c.state);
        EXPECT_EQ(chain(1).size(), c.links) << int(c.state);
        EXPECT_EQ(peek_half(PANEL_COUNTER), 77u);
        EXPECT_EQ(peek_byte(PANEL_STATE), c.state);
        EXPECT_TRUE(calls_to(PLAY_SOUND).empty());
    }
}

} // namespace
