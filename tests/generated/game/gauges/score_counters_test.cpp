/*
 * Runs the score counter routines on planted guest memory and reads back the sprite packets and
 * the ordering table chain they leave. Two counters of seven digits are kept once per display
 * buffer. The digit tests look at the glyph bytes, while the draw tests follow the links from
 * entry 10. The message routines are stubbed, so their calls are recorded but add nothing to the
 * chain. Entry 10 has to hold the end marker before a draw, or the walk would not stop where the
 * expected list does.
 */
#include "gauges_rig.h"

namespace {

using namespace gauges_rig;

constexpr uint32_t END = 0x00FFFFFF;
uint32_t entry_of(uint32_t b) { return ORDERING_TABLES + DISPLAY_BUFFER_SIZE * b + 4 * 10; }
// A packet takes 0x10 bytes, the two buffers of one digit lie side by side, and seven digits of
// 0x20 make the 0xE0 between counters.
uint32_t digit_of(uint32_t c, uint32_t k, uint32_t b) { return COUNTER_DIGITS + 0xE0 * c + 0x20 * k + 0x10 * b; }

class ScoreCountersTest : public GaugeTest {
protected:
    void SetUp() override
    {
        GaugeTest::SetUp();
        stub_graphics();
        stub(MESSAGE_FIRST, {});
        stub(MESSAGE_SECOND, {});
        poke_byte(GLYPH_BASE_U, 0);
        poke_byte(GLYPH_BASE_V, 0xEE);
        poke_byte(GAME_MODE, 1);
        for (uint32_t b = 0; b < 2; ++b)
            poke(entry_of(b), END);
    }

    static std::vector<uint32_t> chain(uint32_t b)
    {
        std::vector<uint32_t> order;
        // Tags carry 24 address bits, so the 0x80000000 segment is put back to read the next
        // packet. The cap of 40 ends the walk if a chain loops or misses its end marker; the
        // longest one expected here has 15 links.
        for (uint32_t a = peek(entry_of(b)) & 0xFFFFFF; a != END && order.size() < 40; a = peek(0x80000000 | a) & 0xFFFFFF)
            order.push_back(0x80000000 | a);
        return order;
    }

    static std::vector<uint32_t> u_of(uint32_t c, uint32_t b)
    {
        std::vector<uint32_t> u;
        for (uint32_t k = 0; k < 7; ++k)
            u.push_back(peek_byte(digit_of(c, k, b) + 0xC));
        return u;
    }
};

TEST_F(ScoreCountersTest, SevenDigitsFromTheMillions)
{
    // Each u is 8 times the digit, with leading zeros drawn. For -5 the higher digits divide to 0
    // and the last gives -40, which is 0xD8 as a byte.
    const struct {
        uint32_t value;
        std::vector<uint32_t> u;
    } cases[] = {
        {1234567, {8, 16, 24, 32, 40, 48, 56}},
        {42, {0, 0, 0, 0, 0, 32, 16}},
        {0, {0, 0, 0, 0, 0, 0, 0}},
        {static_cast<uint32_t>(-5), {0, 0, 0, 0, 0, 0, 0xD8}},
        {12345678, {96, 24, 32, 40, 48, 56, 64}},  // guest fault: two digits in the first sprite
    };
    for (uint32_t c = 0; c < 2; ++c)
        for (const auto& cs : cases) {
            poke(BUFFER_INDEX, 1);
            // The marker 0x77 is no multiple of 8, so a digit written to buffer 0 by mistake would
            // show.
            for (uint32_t k = 0; k < 7; ++k)
                poke_byte(digit_of(c, k, 0) + 0xC, 0x77);
            run(SET_COUNTER_DIGITS, {c, cs.value});
            EXPECT_EQ(u_of(c, 1), cs.u) << cs.value;
            for (uint32_t k = 0; k < 7; ++k) {
                EXPECT_EQ(peek_byte(digit_of(c, k, 1) + 0xD), 0xEEu);
                EXPECT_EQ(peek_byte(digit_of(c, k, 0) + 0xC), 0x77u) << "the other buffer waits";
            }
        }
}

TEST_F(ScoreCountersTest, OneDigitGlyph)
{
    constexpr uint32_t PACKET = 0x800A0000;
    poke_byte(GLYPH_BASE_U, 0x10);
    // The digit counts as 16 bits and the sum is cut to a byte: 0x10003 gives 0x10 + 3 * 8 = 0x28,
    // and 0xFFFF acts as -1, giving 0x10 - 8 = 0x08.
    const struct {
        uint32_t digit, u;
    } cases[] = {{0, 0x10}, {9, 0x58}, {0x10003, 0x28}, {0xFFFF, 0x08}};
    for (const auto& c : cases) {
        snapshot_ram();
        run(SET_DIGIT_GLYPH, {PACKET, c.digit});
        EXPECT_EQ(peek_byte(PACKET + 0xC), c.u) << c.digit;
        EXPECT_EQ(peek_byte(PACKET + 0xD), 0xEEu);
        EXPECT_EQ(ctx.gpr[psx::V0], 0xEEu);
        expect_only_changed({{PACKET + 0xC, 2}});
    }
}

TEST_F(ScoreCountersTest, TheFrameDrawLinksBothCountersAndTheDrawMode)
{
    poke(BUFFER_INDEX, 0);
    poke(SIDE0 + 0x24, 1234567);
    poke(SIDE1 + 0x24, 42);
    run(SCORE_DRAW);
    // New links go in at the head, so the list runs from the last link to the first. The draw mode
    // is linked last and is therefore processed before the sprites that depend on it.
    std::vector<uint32_t> want = {COUNTER_MODES};
    for (uint32_t k = 7; k-- > 0;)
        want.push_back(digit_of(1, k, 0));
    for (uint32_t k = 7; k-- > 0;)
        want.push_back(digit_of(0, k, 0));
    EXPECT_EQ(chain(0), want);
    EXPECT_EQ(u_of(0, 0), (std::vector<uint32_t>{8, 16, 24, 32, 40, 48, 56}));
    EXPECT_EQ(u_of(1, 0), (std::vector<uint32_t>{0, 0, 0, 0, 0, 32, 16}));
    EXPECT_EQ(count(MESSAGE_FIRST) + count(MESSAGE_SECOND), 0u);
}

TEST_F(ScoreCountersTest, MessagesAndGameModeThree)
{
    // A set flag replaces that side's counter with its message, leaving 7 digits and the draw
    // mode, 8 links. Mode 3 draws no counter, and side 1 gets the second message unless its own
    // flag is set.
    const struct {
        uint32_t mode, flag0, flag1;
        std::vector<uint32_t> first, second;  // a0 of the message calls
        size_t links;
    } cases[] = {
        {1, 1, 0, {0}, {}, 8},      {1, 1, 1, {0, 1}, {}, 1},  {3, 0, 0, {}, {1}, 1},
        {3, 1, 0, {0}, {1}, 1},     {3, 0, 1, {1}, {}, 1},     {1, 0, 1, {1}, {}, 8},
    };
    for (const auto& c : cases) {
        calls.clear();
        poke(entry_of(1), END);
        poke(BUFFER_INDEX, 1);
        poke_byte(GAME_MODE, c.mode);
        poke_byte(SIDE0 + 0x2C0, c.flag0);
        poke_byte(SIDE1 + 0x2C0, c.flag1);
        run(SCORE_DRAW);
        std::vector<uint32_t> first, second;
        for (const Call& call : calls_to(MESSAGE_FIRST))
            first.push_back(call.a[0]);
        for (const Call& call : calls_to(MESSAGE_SECOND))
            second.push_back(call.a[0]);
        EXPECT_EQ(first, c.first) << c.mode << c.flag0 << c.flag1;
        EXPECT_EQ(second, c.second) << c.mode << c.flag0 << c.flag1;
        EXPECT_EQ(chain(1).size(), c.links) << c.mode << c.flag0 << c.flag1;
        EXPECT_EQ(chain(1).front(), COUNTER_MODES + 12);
    }
}

} // namespace
