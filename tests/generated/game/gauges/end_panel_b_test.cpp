/*
 * Tests an end panel whose step routine works through eight states: a band opens, a word fades in,
 * a ghost copy slides out of it, holds and slides back, then the word and the band fade out. The
 * fixture places the state table and the word in guest memory before the build fills the packets
 * of both draw buffers. A step animates the buffer it is given, and several of the calls that end
 * a state also write the other buffer to bring the two into line. A finished panel goes on linking
 * its packets.
 */
#include "panels_rig.h"

namespace {

using namespace panels_rig;

constexpr uint32_t LETTERS = 0x80093E98, GHOSTS = 0x80093F38;
// Code addresses of the states in order, 0 to 7; the fixture writes them to PANEL_B_STATES, which
// must be done before a step runs.
constexpr uint32_t STATE_ENTRIES[] = {0x80041774, 0x800417EC, 0x800418E8, 0x800419D4,
                                      0x80041A04, 0x80041B44, 0x80041C30, 0x80041D64};

// Four letters of 20 bytes fill a buffer's 80 bytes without a gap, so LETTERS + 20 * k with k from
// 0 to 7 reaches the letters of both buffers.
uint32_t letter(uint32_t b, uint32_t j) { return LETTERS + 80 * b + 20 * j; }
// The ghosts have 100 bytes a buffer, one slot more than the four letters need.
uint32_t ghost(uint32_t b, uint32_t j) { return GHOSTS + 100 * b + 20 * j; }

class PanelBTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        text_words(PANEL_B_STATES, {STATE_ENTRIES[0], STATE_ENTRIES[1], STATE_ENTRIES[2], STATE_ENTRIES[3],
                                    STATE_ENTRIES[4], STATE_ENTRIES[5], STATE_ENTRIES[6], STATE_ENTRIES[7]});
        // Four letters are used; the '!' must not reach a packet.
        const uint8_t word[] = {'G', 'A', 'M', 'Z', '!'};
        for (uint32_t i = 0; i < 5; ++i)
            poke_byte(PANEL_B_WORD + i, word[i]);
    }

    static std::vector<uint32_t> links(uint32_t b)
    {
        // Already in drawing order: the draw mode first and the first letter last, so the word
        // covers both the ghost and the band.
        std::vector<uint32_t> order = {PANEL_DRAW_MODE + 12 * b, PANEL_QUAD + 36 * b};
        // The comparison sees j before the decrement, so the body runs with 3, 2, 1 and 0, and the
        // wrapped value is not used as an index.
        for (uint32_t j = 4; j-- > 0;)
            order.push_back(ghost(b, j));
        for (uint32_t j = 4; j-- > 0;)
            order.push_back(letter(b, j));
        return order;
    }

    static uint32_t colour(uint32_t p) { return peek(p + 4) & 0xFFFFFF; }
    // Repeats the level in the three colour bytes, so 127 becomes 0x7F7F7F. The level must not
    // exceed 255, or it carries into the next byte.
    static uint32_t grey(uint32_t level) { return level * 0x010101; }
};

TEST_F(PanelBTest, BuildFillsTheBandAndTheLettersOfBothBuffers)
{
    run(PANEL_B_BUILD);
    EXPECT_EQ(peek_byte(MATCH_BYTE), 0u);
    EXPECT_EQ(peek_byte(PANEL_LATCH), 0u);
    EXPECT_EQ(peek_byte(PANEL_STATE), 0u);
    EXPECT_EQ(peek_half(PANEL_COUNTER), 0u);
    const uint32_t u[] = {('G' - 0x41) * 8, 0, ('M' - 0x41) * 8, ('Z' - 0x41) * 8};
    for (uint32_t b = 0; b < 2; ++b) {
        const uint32_t q = PANEL_QUAD + 36 * b;
        EXPECT_EQ(peek(q + 4), 0x3BFF0000u) << "blue, semi-transparent raw";
        // All four corners have x 0, so the band starts 36 lines high but with no width.
        const int32_t xy[] = {0, 92, 0, 92, 0, 128, 0, 128};
        const uint32_t colours[] = {0xFF0000, 0, 0, 0xFF0000};
        for (uint32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(shalf(q + 8 + 8 * k), xy[2 * k]);
            EXPECT_EQ(shalf(q + 0xA + 8 * k), xy[2 * k + 1]);
            EXPECT_EQ(peek(q + 4 + 8 * k) & 0xFFFFFF, colours[k]) << k;
        }
        EXPECT_EQ(peek(PANEL_DRAW_MODE + 12 * b + 4), 0xE1000033u);
        for (uint32_t j = 0; j < 4; ++j) {
            EXPECT_EQ(rect(letter(b, j)), (Rect{144 + 8 * static_cast<int32_t>(j), 100, u[j], 0xE0, CLUT_LETTERS, 8, 16}));
            EXPECT_EQ(peek(letter(b, j) + 4), 0x66000000u) << "black, semi-transparent, modulated";
            // At y -16 a sprite 16 pixels high lies wholly above the screen, which hides the ghost
            // until it slides.
            EXPECT_EQ(rect(ghost(b, j)), (Rect{0, -16, u[j], 0xE0, CLUT_LETTERS, 8, 16}));
            EXPECT_EQ(peek(ghost(b, j) + 4), 0x67313131u) << "colour untouched, raw bit kept";
        }
        EXPECT_EQ(peek(ghost(b, 4) + 8), 0x3C3C3C3Cu) << "fifth slot unused";
    }
}

TEST_F(PanelBTest, StepRunsItsEightStatesThenStaysFinished)
{
    run(PANEL_B_BUILD);
    uint32_t sounds = 0;
    for (uint32_t n = 1; n <= 130; ++n) {
        const uint32_t b = (n - 1) & 1, o = b ^ 1, q = PANEL_QUAD + 36 * b;
        // Empties the other buffer's entry, so the check on chain(o) shows that this step linked
        // nothing there.
        poke(entry31(o), END);
        const uint32_t result = step(PANEL_B_STEP, b);
        EXPECT_EQ(result, n >= 127 ? 1u : 0u) << n;
        EXPECT_EQ(chain(b), links(b)) << n;
        EXPECT_TRUE(chain(o).empty());
        const auto played = calls_to(PLAY_SOUND);
        sounds += static_cast<uint32_t>(played.size());
        if (n == 21) {
            ASSERT_EQ(played.size(), 1u);
            EXPECT_EQ(played[0].a[0], 3u);
            EXPECT_EQ(played[0].a[1], 2u);
            EXPECT_EQ(played[0].a[2], 0x2Cu);
        }
        const uint32_t state = peek_byte(PANEL_STATE), counter = peek_half(PANEL_COUNTER);
        if (n <= 20) {  // the band opens
            // The two right corners, at 0x10 and 0x20, move 16 pixels a call and reach 320 on call
            // 20.
            EXPECT_EQ(shalf(q + 0x10), static_cast<int32_t>(16 * n)) << n;
            EXPECT_EQ(shalf(q + 0x20), static_cast<int32_t>(16 * n)) << n;
            EXPECT_EQ(shalf(q + 8), 0);
            EXPECT_EQ(state, n == 20 ? 1u : 0u) << n;
            // The other copy was left at 304 by call 19. Without this second write the band would
            // change width from frame to frame.
            if (n == 20) {
                EXPECT_EQ(shalf(PANEL_QUAD + 36 * o + 0x10), 320);
                EXPECT_EQ(shalf(PANEL_QUAD + 36 * o + 0x20), 320);
            }
        } else if (n <= 36) {  // the word fades in
            // Grey grows by 8 a call and reaches 128 on call 36. That call also turns the letters
            // of both buffers into opaque raw texture, for which the colour no longer matters.
            EXPECT_EQ(colour(letter(b, 2)), grey(8 * (n - 20))) << n;
            if (n == 36) {
                EXPECT_EQ(state, 2u);
                EXPECT_EQ(counter, 0u);
                for (uint32_t k = 0; k < 8; ++k)
                    EXPECT_EQ(command(LETTERS + 20 * k), 0x65u) << k;
            } else {
                EXPECT_EQ(command(letter(b, 0)), 0x66u);
            }
        } else if (n <= 41) {  // the ghost slides out
            // Distance of the ghost from the word, 1 to 5 pixels both ways. The fourth letter ends
            // at x 144 + 24 + 5 = 173, in both buffers.
            const int32_t c = static_cast<int32_t>(n - 36);
            for (uint32_t j = 0; j < 4; ++j) {
                EXPECT_EQ(shalf(ghost(b, j) + 8), 144 + 8 * static_cast<int32_t>(j) + c) << n;
                EXPECT_EQ(shalf(ghost(b, j) + 0xA), 100 + c) << n;
            }
            if (n == 41) {
                EXPECT_EQ(state, 3u);
                EXPECT_EQ(shalf(ghost(o, 3) + 8), 173);
                EXPECT_EQ(shalf(ghost(o, 3) + 0xA), 105);
            }
        } else if (n <= 74) {  // hold
            EXPECT_EQ(state, n == 74 ? 4u : 3u) << n;
            // The hold takes 33 calls, 42 to 74. It leaves 4 in the counter, and the next call
            // counts down before it places the ghost, so the slide back starts at distance 3.
            EXPECT_EQ(counter, n == 74 ? 4u : n - 41) << n;
        } else if (n <= 78) {  // the ghost slides back
            const int32_t c = static_cast<int32_t>(78 - n);
            if (n < 78) {
                EXPECT_EQ(shalf(ghost(b, 0) + 8), 144 + c) << n;
                EXPECT_EQ(shalf(ghost(b, 0) + 0xA), 100 + c) << n;
            } else {
                EXPECT_EQ(state, 5u);
                EXPECT_EQ(counter, 127u);
                // At distance 0 the ghosts return above the screen, and the letters become
                // semi-transparent again at grey 127, where their fade out begins. Both buffers
                // are written.
                for (uint32_t bb = 0; bb < 2; ++bb)
                    for (uint32_t j = 0; j < 4; ++j) {
                        EXPECT_EQ(shalf(ghost(bb, j) + 8), 0);
                        EXPECT_EQ(shalf(ghost(bb, j) + 0xA), -16);
                        EXPECT_EQ(peek(letter(bb, j) + 4), 0x667F7F7Fu);
                    }
            }
        } else if (n <= 94) {  // the word fades out
            // Call 93 gives 7; call 94 would give -1 and is held at 0, in the other buffer too.
            EXPECT_EQ(colour(letter(b, 1)), grey(n == 94 ? 0 : 127 - 8 * (n - 78))) << n;
            if (n == 94) {
                EXPECT_EQ(state, 6u);
                EXPECT_EQ(counter, 255u);
                EXPECT_EQ(colour(letter(o, 1)), 0u);
            }
        } else if (n <= 126) {  // the band fades out
            // The same step of 8, now from 255: call 125 leaves 7 and call 126 is held at 0.
            const uint32_t blue = n == 126 ? 0 : 255 - 8 * (n - 94);
            EXPECT_EQ(peek_byte(q + 6), blue) << n;
            EXPECT_EQ(peek_byte(q + 0x1E), blue) << n;
            if (n == 126) {
                EXPECT_EQ(state, 7u);
                for (uint32_t a : {PANEL_QUAD, PANEL_QUAD + 36})
                    for (uint32_t k = 0; k < 4; ++k)
                        EXPECT_EQ(peek(a + 4 + 8 * k) & 0xFFFFFF, 0u) << k;
            }
        } else {
            EXPECT_EQ(state, 7u);
        }
    }
    EXPECT_EQ(sounds, 1u);
}

// A run left at the sound call (as a saved state would be) goes on from its return address
// with the frame, s7 and fp kept in the guest registers.
TEST_F(PanelBTest, ResumesAtTheSoundCallsReturn)
{
    run(PANEL_B_BUILD);
    poke_byte(PANEL_STATE, 1);
    // The fade adds 8 a call, so the resumed part reaches 128, the value that ends state 1. One
    // call is therefore enough to see state 2.
    poke_half(PANEL_COUNTER, 120);
    poke(BUFFER_INDEX, 1);
    poke(entry31(1), END);
    stub(PLAY_SOUND, {{}, {3}, {}, true});
    ASSERT_EQ(call(PANEL_B_STEP), Outcome::ESCAPED);
    // The latch is set before the sound call and the linking comes after it, so at this point the
    // first is done and the second is not.
    EXPECT_EQ(peek_byte(PANEL_LATCH), 1u);
    EXPECT_TRUE(chain(1).empty());
    // This address lies inside the code of state 1, between the table entries 0x800417EC and
    // 0x800418E8.
    ASSERT_EQ(resume(0x80041814), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    EXPECT_EQ(peek_byte(PANEL_STATE), 2u);
    EXPECT_EQ(chain(1), links(1));
    for (uint32_t k = 0; k < 8; ++k)
        EXPECT_EQ(command(LETTERS + 20 * k), 0x65u) << k;
}

TEST_F(PanelBTest, AStateOfEightOrMoreOnlyLinks)
{
    run(PANEL_B_BUILD);
    // 8 is the first value past the table, so no entry may be fetched for it.
    for (uint8_t state : {8, 200}) {
        poke_byte(PANEL_STATE, state);
        poke_half(PANEL_COUNTER, 9);
        EXPECT_EQ(step(PANEL_B_STEP, 1), 0u);
        EXPECT_EQ(chain(1), links(1));
        EXPECT_EQ(peek_half(PANEL_COUNTER), 9u);
        EXPECT_EQ(peek_byte(PANEL_STATE), state);
        // State 0 would have widened the band; it must still have no width.
        EXPECT_EQ(shalf(PANEL_QUAD + 36 + 0x10), 0);
    }
}

} // namespace
