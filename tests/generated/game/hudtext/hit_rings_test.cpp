/*
 * Checks a queue of hit values for each of two sides and the animated label that shows them one at
 * a time. An append stores a byte in the side's 16-slot ring and raises its pending count; a draw
 * with an idle timer takes the next value, and later draws advance the timer and the label until
 * it goes idle again. The fixture resets both sides first, and its draw helper clears entry 22,
 * sets buffer and frame counter and returns the linked chain. The sides share the packet layout at
 * a fixed distance and keep separate ring bytes.
 */
#include "hud_rig.h"

namespace {

using namespace hud_rig;

constexpr uint32_t RING = 0x800939C8;
// Read index, write index, pending count and timer are four adjacent bytes, repeated 4 bytes
// further on for side 1.
constexpr uint32_t READ = 0x8007BF65, WRITE = 0x8007BF66, PENDING = 0x8007BF67, TIMER = 0x8007BF68;

constexpr uint32_t RESETS[] = {RING_RESET_0, RING_RESET_1};
constexpr uint32_t DRAWS[] = {RING_DRAW_0, RING_DRAW_1};
constexpr uint32_t shift(uint32_t side) { return side ? 0x1F0 : 0; }
constexpr uint32_t quad(uint32_t side, uint32_t b, uint32_t k) { return LABEL_QUADS + shift(side) + 104 * b + 52 * k; }
constexpr uint32_t glyph(uint32_t side, uint32_t b, uint32_t k)
{
    return LABEL_GLYPHS + shift(side) + 100 * b + 20 * k;
}
constexpr uint32_t line(uint32_t side, uint32_t b) { return LABEL_LINE + shift(side) + 20 * b; }
constexpr uint32_t mode(uint32_t side, uint32_t b) { return LABEL_MODE + shift(side) + 12 * b; }

class HitRingTest : public HudTest {
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        // Appending relies on the reset, which puts the write index one ahead of the read index.
        for (uint32_t side : {0u, 1u})
            run(RESETS[side]);
    }

    void append(uint32_t value, uint32_t side) { run(RING_APPEND, value, side); }

    // One frame's draw of a side in buffer b (the frame counter counts the draws); the chain
    // linked into entry 22.
    std::vector<uint32_t> draw(uint32_t side, uint32_t b)
    {
        poke(ot_entry(b, 22), END);
        set_buffer(b);
        poke(FRAME_COUNTER, frame);
        run(DRAWS[side]);
        ++frame;
        return chain(ot_entry(b, 22));
    }

    // The nine packets of a shown label in chain order: line, mode, five glyphs from last to
    // first, then the units quad before the tens quad.
    static std::vector<uint32_t> bar(uint32_t side, uint32_t b)
    {
        return {line(side, b),       mode(side, b),       glyph(side, b, 4), glyph(side, b, 3), glyph(side, b, 2),
                glyph(side, b, 1),   glyph(side, b, 0),   quad(side, b, 1),  quad(side, b, 0)};
    }

    static uint32_t byte(uint32_t base, uint32_t side) { return peek_byte(base + 4 * side); }
    // Read as signed, because the idle value 0xFF stands for -1.
    static int8_t timer(uint32_t side) { return static_cast<int8_t>(byte(TIMER, side)); }

    uint32_t frame = 0;
};

TEST_F(HitRingTest, ResetLeavesWriteOneReadZeroAndTheTimerIdle)
{
    for (uint32_t side : {0u, 1u}) {
        // Filling the ring and the four state bytes with other values first shows that the reset
        // writes each of them.
        for (uint32_t i = 0; i < 16; ++i)
            poke_byte(RING + 16 * side + i, 0xAA);
        poke(READ + 4 * side, 0x55555555);
        snapshot_ram();
        run(RESETS[side]);
        EXPECT_EQ(byte(WRITE, side), 1u);
        EXPECT_EQ(byte(READ, side), 0u);
        EXPECT_EQ(byte(PENDING, side), 0u);
        EXPECT_EQ(byte(TIMER, side), 0xFFu);
        for (uint32_t i = 0; i < 16; ++i)
            EXPECT_EQ(peek_byte(RING + 16 * side + i), 0u);
        expect_only_changed({{READ + 4 * side, 4}, {RING + 16 * side, 16}});
    }
}

TEST_F(HitRingTest, AppendGoesToSideOneForAnyNonZeroSide)
{
    struct Case {
        uint32_t value, side, ring;
    };
    // Just the low byte of the value is stored, so 0x107 becomes 7. Sides 2 and 0x80000000 land in
    // ring 1, so the side is tested for non-zero and not used as an index.
    for (const Case c : {Case{0x107, 0, 0}, {9, 1, 1}, {10, 2, 1}, {11, 0x80000000u, 1}}) {
        SCOPED_TRACE(c.side);
        const uint32_t write = byte(WRITE, c.ring), pending = byte(PENDING, c.ring);
        snapshot_ram();
        append(c.value, c.side);
        EXPECT_EQ(peek_byte(RING + 16 * c.ring + write), c.value & 0xFF);
        EXPECT_EQ(byte(WRITE, c.ring), write + 1);
        EXPECT_EQ(byte(PENDING, c.ring), pending + 1);
        expect_only_changed({{RING + 16 * c.ring + write, 1}, {WRITE + 4 * c.ring, 2}});
    }
    EXPECT_EQ(peek_byte(RING + 1), 7u);  // the first append after a reset fills slot 1
}

TEST_F(HitRingTest, IndexesWrapAt16AndThePendingCountAt256)
{
    // The index goes from 15 to 0, while the pending byte goes from 255 to 0, after which the
    // queue counts as empty.
    poke_byte(WRITE, 15);
    poke_byte(PENDING, 255);
    append(42, 0);
    EXPECT_EQ(peek_byte(RING + 15), 42u);
    EXPECT_EQ(byte(WRITE, 0), 0u);
    EXPECT_EQ(byte(PENDING, 0), 0u);
}

TEST_F(HitRingTest, IdleDrawWritesAndLinksNothing)
{
    snapshot_ram();
    EXPECT_TRUE(draw(0, 0).empty());
    EXPECT_EQ(count(LINK_PACKET), 0u);
    expect_only_changed({{FRAME_COUNTER, 8}, {ot_entry(0, 22), 4}, {STACK - 0x38, 0x38}});
}

TEST_F(HitRingTest, OneValueIsDrawnFor25FramesWithTheTabledGeometry)
{
    // Here t is the timer after the draw, d the growth of the digit quads and g that of the bar.
    // The fifth glyph is at 24 + 2 * g and the line's end at 16 + 4 * g, so g = 16 gives 56 and
    // 80.
    struct Row {
        int t, d, g, glyph4, line_x1;
    };
    constexpr Row ROWS[] = {{2, 2, 2, 28, 24},    {4, 4, 4, 32, 32},    {6, 6, 6, 36, 40},
                            {8, 8, 8, 40, 48},    {10, 10, 10, 44, 56}, {12, 12, 12, 48, 64},
                            {14, 14, 14, 52, 72}, {16, 16, 16, 56, 80}, {18, 14, 16, 56, 80}};
    for (uint32_t side : {0u, 1u}) {
        SCOPED_TRACE(side);
        append(7, side);
        const int x = side ? 192 : 0;
        for (int f = 1; f <= 26; ++f) {
            const uint32_t b = f & 1;
            const auto linked = draw(side, b);
            if (f == 26) {
                EXPECT_TRUE(linked.empty());
                break;
            }
            ASSERT_EQ(linked, bar(side, b)) << f;
            // From the ninth frame the geometry stays at the last row, where d has dropped from 16
            // to 14, while the timer keeps rising by 2.
            const Row r = ROWS[std::min(f, 9) - 1];
            const int t = f <= 9 ? r.t : 2 * f;
            // In frame 25 the timer would be 50 but is set back to idle. The label is still linked
            // in that frame, and the next draw links nothing.
            EXPECT_EQ(timer(side), f == 25 ? -1 : t) << f;
            EXPECT_EQ(half(glyph(side, b, 4) + 8), r.glyph4 + x) << f;
            EXPECT_EQ(half(glyph(side, b, 1) + 8), std::min(32, 24 + 2 * r.g) + x) << f;
            EXPECT_EQ(half(line(side, b) + 16), r.line_x1 + x) << f;
            EXPECT_EQ(half(quad(side, b, 0) + 8), 72 + x);
            // Each digit is d + 8 wide and they touch: with d = 14 the tens run from 72 to 94 and
            // the units from 94 to 116.
            EXPECT_EQ(half(quad(side, b, 0) + 20), 72 + r.d + 8 + x) << f;
            EXPECT_EQ(half(quad(side, b, 1) + 8), 72 + r.d + 8 + x) << f;
            EXPECT_EQ(half(quad(side, b, 1) + 44), 72 + 2 * (r.d + 8) + x) << f;
            EXPECT_EQ(half(quad(side, b, 1) + 46), r.d + 80) << f;
            EXPECT_EQ(half(quad(side, b, 1) + 10), 64);
            // tens 0, units 7
            EXPECT_EQ(peek_byte(quad(side, b, 0) + 12), 0u);
            EXPECT_EQ(peek_byte(quad(side, b, 1) + 12), 56u);
            EXPECT_EQ(peek_byte(quad(side, b, 1) + 24), 63u);
            EXPECT_EQ(peek_byte(quad(side, b, 1) + 49), 0xFFu);
        }
    }
}

TEST_F(HitRingTest, ValuesBelowTwoAreTakenButNotShown)
{
    for (uint32_t v : {0u, 1u})
        append(v, 0);
    append(12, 0);
    // Each unshown value uses up one draw, so 12 appears in the third. The read index moves before
    // the value is fetched, which is why it ends at 3 after slots 1, 2 and 3.
    EXPECT_TRUE(draw(0, 0).empty());
    EXPECT_EQ(timer(0), -1);
    EXPECT_EQ(byte(PENDING, 0), 2u);
    EXPECT_TRUE(draw(0, 1).empty());
    EXPECT_EQ(byte(PENDING, 0), 1u);
    EXPECT_EQ(draw(0, 0), bar(0, 0));
    EXPECT_EQ(byte(READ, 0), 3u);
    EXPECT_EQ(peek_byte(quad(0, 0, 0) + 12), 8u);
    EXPECT_EQ(peek_byte(quad(0, 0, 1) + 12), 16u);
}

TEST_F(HitRingTest, HundredOrMoreIsStoredBackAs99)
{
    append(150, 0);
    draw(0, 0);
    // The limit is written to the ring slot itself, so later frames read 99 too; both digits then
    // sit at u = 9 * 8 = 72.
    EXPECT_EQ(peek_byte(RING + 1), 99u);
    EXPECT_EQ(peek_byte(quad(0, 0, 0) + 12), 72u);
    EXPECT_EQ(peek_byte(quad(0, 0, 1) + 12), 72u);
}

TEST_F(HitRingTest, ASecondPendingValueEndsTheFirstAfterItsEighthFrame)
{
    append(5, 0);
    append(6, 0);
    for (int f = 1; f <= 8; ++f) {
        draw(0, f & 1);
        EXPECT_EQ(peek_byte(quad(0, f & 1, 1) + 12), 40u) << f;
    }
    // The timer has reached 16 with another value waiting, so it goes idle early instead of
    // running to frame 25.
    EXPECT_EQ(timer(0), -1);
    int shown = 0;
    while (!draw(0, frame & 1).empty()) {
        ++shown;
        EXPECT_EQ(peek_byte(quad(0, (frame - 1) & 1, 1) + 12), 48u);
    }
    // With nothing else pending, the second value gets its full 25 frames.
    EXPECT_EQ(shown, 25);
}

TEST_F(HitRingTest, AValueAppendedAtT28EndsTheCurrentOneAfterTheNextDraw)
{
    append(5, 0);
    for (int f = 1; f <= 14; ++f)
        draw(0, f & 1);
    EXPECT_EQ(timer(0), 28);
    append(6, 0);
    // This draw takes the timer to 30, past 16 with a value waiting, so it still shows 5 and then
    // goes idle; the next one starts 6 at timer 2.
    EXPECT_FALSE(draw(0, 1).empty());
    EXPECT_EQ(peek_byte(quad(0, 1, 1) + 12), 40u);
    EXPECT_EQ(timer(0), -1);
    EXPECT_FALSE(draw(0, 0).empty());
    EXPECT_EQ(peek_byte(quad(0, 0, 1) + 12), 48u);
    EXPECT_EQ(timer(0), 2);
}

TEST_F(HitRingTest, ColoursPulseWithTheFrameCounter)
{
    struct Case {
        uint32_t c, red, green, blue;
    };
    // The expected colours match signed remainders around 128. Counter 200 leaves 72 by 128 and 8
    // by 64, giving red 128 - 72, green 128 + 72 and blue 128 + 8. 0xFFFFFF38 is -200, so the same
    // offsets change sign.
    for (const Case k : {Case{200, 72, 200, 136}, {0, 128, 128, 128}, {0xFFFFFF38, 184, 56, 120}}) {
        SCOPED_TRACE(k.c);
        run(RESETS[0]);
        append(7, 0);
        frame = k.c;
        draw(0, 0);
        for (uint32_t q = 0; q < 2; ++q) {
            const uint32_t p = quad(0, 0, q);
            EXPECT_EQ(peek(p + 4) & 0xFFFFFF, (128u << 16) | (128u << 8) | k.red);
            EXPECT_EQ(peek(p + 16) & 0xFFFFFF, (128u << 16) | (k.green << 8) | 64u);
            EXPECT_EQ(peek(p + 28) & 0xFFFFFF, 128u << 16);
            EXPECT_EQ(peek(p + 40) & 0xFFFFFF, k.blue << 16);
        }
    }
}

TEST_F(HitRingTest, MoreThan16PendingOverwriteUnreadSlots)
{
    // Eighteen values go into 16 slots: 10 to 24 fill slots 1 to 15, 25 goes to slot 0, and 26 and
    // 27 replace 10 and 11. The pending count does not stop at 16, and the first draw shows 26.
    for (uint32_t v = 10; v < 28; ++v)
        append(v, 0);
    EXPECT_EQ(byte(PENDING, 0), 18u);
    EXPECT_EQ(peek_byte(RING + 1), 26u);  // 10 in slot 1 overwritten by the 17th value
    draw(0, 0);
    EXPECT_EQ(peek_byte(quad(0, 0, 0) + 12), 16u);
    EXPECT_EQ(peek_byte(quad(0, 0, 1) + 12), 48u);
}

} // namespace
