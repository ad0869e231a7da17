/*
 * Runs the per-frame HUD draw and checks which packets it links, and in what order, into entry 10
 * of the current buffer's ordering table. LINK_PACKET is replaced by a working insertion at the
 * head, so chain() can walk the list as the GPU would, in the reverse of the order of the calls.
 * Further tests follow the fields the draw updates before linking: the timer digit, the round
 * marks, the clock hand and the lag bars. The HUD is not built first, so the fields a test needs
 * are poked beforehand.
 */
#include "gauges_rig.h"

namespace {

using namespace gauges_rig;

constexpr uint32_t P0_DM = 0x80095398, P1_DM = 0x800953E8;
// A list link has 24 bits, and all ones in them marks the end of the list.
constexpr uint32_t END = 0x00FFFFFF;

// Entries are 4 bytes each, and buffer 1's table lies DISPLAY_BUFFER_SIZE after buffer 0's.
uint32_t entry_of(uint32_t b) { return ORDERING_TABLES + DISPLAY_BUFFER_SIZE * b + 4 * 10; }
uint32_t tile(uint32_t group, uint32_t s, uint32_t b) { return group + 0x20 * s + 0x10 * b; }
// Ordered by side, mark and buffer, 0x10 bytes each: mark(1, 0, 0) is 6 packets, or 0x60 bytes,
// from the start.
uint32_t mark(uint32_t s, uint32_t m, uint32_t b) { return ROUND_MARKS + 0x10 * ((3 * s + m) * 2 + b); }

class HudDrawTest : public GaugeTest {
protected:
    void SetUp() override
    {
        GaugeTest::SetUp();
        stub(LINK_PACKET, {[](CPUState& c) {
                               const uint32_t entry = c.gpr[psx::A0], packet = c.gpr[psx::A1];
                               poke(packet, (peek(packet) & 0xFF000000) | (peek(entry) & 0xFFFFFF));
                               poke(entry, (peek(entry) & 0xFF000000) | (packet & 0xFFFFFF));
                           },
                           {},
                           {},
                           false});
        stub(DIGIT_GLYPH, {[](CPUState& c) {
                               poke_byte(c.gpr[psx::A1], (c.gpr[psx::A0] & 0xFF) * 8);
                               poke_byte(c.gpr[psx::A2], 0xF0);
                           },
                           {},
                           {},
                           false});
        stub(SET_CLUT_COLOUR, {});
        // Does nothing by default, so the corners stay where the draw put them before rotating;
        // one test swaps in a version that moves them.
        stub(ROTATE_QUAD, {});
        stub(MODE_PANEL_STEP, {});
        for (uint32_t b = 0; b < 2; ++b)
            poke(entry_of(b), END);
        poke_byte(GAME_MODE, 1);
        poke(TIMER_SECONDS, 30);
        poke_byte(TIMER_MODE, 0);
        for (uint32_t s = 0; s < 2; ++s) {
            // Shown value and vitality agree, so the lag updates inside the draw change nothing
            // unless a test sets them apart.
            poke_half(record_of(s), 188);
            poke_half(SHOWN_VALUES + 2 * s, 188);
        }
        // The CLUT differs between the buffers, so the argument passed to SET_CLUT_COLOUR reveals
        // whose clock hand it was read from.
        for (uint32_t b = 0; b < 2; ++b)
            poke_half(CLOCK_HAND + 40 * b + 0xE, 0x7E40 + b);
    }

    // The chain of entry 10 of buffer b in the GPU's order.
    static std::vector<uint32_t> chain(uint32_t b)
    {
        std::vector<uint32_t> order;
        // Links lack the top address byte, so 0x80000000 is put back to read the next tag. The
        // limit of 100 ends the walk if packets ever link in a circle.
        for (uint32_t a = peek(entry_of(b)) & 0xFFFFFF; a != END && order.size() < 100; a = peek(0x80000000 | a) & 0xFFFFFF)
            order.push_back(0x80000000 | a);
        return order;
    }

    static void draw_in(uint32_t b) { poke(BUFFER_INDEX, b); }
};

TEST_F(HudDrawTest, LinksTheWholeHudInTheGpusOrder)
{
    draw_in(1);
    // Seven seconds brings in the digit and timer mode 3 the glyph, so the list holds all 27
    // packets this draw can link in game mode 1.
    poke(TIMER_SECONDS, 7);
    poke_byte(TIMER_MODE, 3);
    run(HUD_DRAW);
    const uint32_t b = 1;
    // Listed from first drawn to last. Each mode packet has to come before the rectangles that
    // rely on its page, such as PANEL_MODE before TIMER_PANEL, and each lag tile before its layer
    // so that the layer covers it.
    const std::vector<uint32_t> want = {
        SIDE_LABELS + 40 * (2 + b), SIDE_LABELS + 40 * b, CLOCK_HAND + 40 * b, FRAME_MODE + 12 * b,
        GAUGE_FRAMES + 20 * (2 + b), GAUGE_FRAMES + 20 * b, PANEL_MODE + 12 * b, TIMER_PANEL + 20 * b,
        mark(1, 1, b), mark(0, 1, b), mark(1, 0, b), mark(0, 0, b),
        tile(TILES_LAG0, 1, b), tile(TILES_LAYER0, 1, b), tile(TILES_LAG1, 1, b), tile(TILES_LAYER1, 1, b),
        tile(TILES_LAG0, 0, b), tile(TILES_LAYER0, 0, b), tile(TILES_LAG1, 0, b), tile(TILES_LAYER1, 0, b),
        P1_DM + 12 * b, PORTRAIT_1 + 20 * b, P0_DM + 12 * b, PORTRAIT_0 + 20 * b,
        GLYPH_MODE + 12 * b, UNTIMED_GLYPH + 20 * b, TIMER_DIGIT + 40 * b};
    EXPECT_EQ(chain(1), want);
    EXPECT_TRUE(chain(0).empty()) << "only the current buffer";
    const uint32_t digit = TIMER_DIGIT + 40 * b;
    // Digit 7 starts at u = 7 * 8 = 56 and ends at 63, with rows 240 to 255.
    const uint32_t uv[] = {56, 240, 63, 240, 56, 255, 63, 255};
    for (uint32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(peek_byte(digit + 0xC + 8 * k), uv[2 * k]);
        EXPECT_EQ(peek_byte(digit + 0xD + 8 * k), uv[2 * k + 1]);
    }
    EXPECT_EQ(count(MODE_PANEL_STEP), 0u);
}

TEST_F(HudDrawTest, TenSecondsOrMoreShowNoDigitAndOnlyModeThreeTheGlyph)
{
    // The digit appears below ten seconds, whatever the mode. 0xFFFFFFFF shows none, so the
    // seconds are compared as unsigned and not taken for -1.
    const struct {
        uint32_t seconds, mode;
        bool digit, glyph;
    } cases[] = {{10, 0, false, false}, {0xFFFFFFFF, 0, false, false}, {9, 0, true, false}, {0, 3, true, true},
                 {30, 3, false, true}};
    for (const auto& c : cases) {
        // Empties the list, since packets linked for the previous row would otherwise still hang
        // from the entry.
        poke(entry_of(0), END);
        draw_in(0);
        poke(TIMER_SECONDS, c.seconds);
        poke_byte(TIMER_MODE, c.mode);
        // A marker that must survive when no digit is shown; for 9 seconds it becomes 9 * 8 = 72.
        poke_byte(TIMER_DIGIT + 0xC, 0x99);
        run(HUD_DRAW);
        const auto order = chain(0);
        // The digit is linked first, so when present it is the last packet in the list.
        EXPECT_EQ(order.back() == TIMER_DIGIT, c.digit) << c.seconds;
        EXPECT_EQ(std::count(order.begin(), order.end(), UNTIMED_GLYPH), c.glyph ? 1 : 0) << c.mode;
        EXPECT_EQ(std::count(order.begin(), order.end(), GLYPH_MODE), c.glyph ? 1 : 0) << c.mode;
        EXPECT_EQ(peek_byte(TIMER_DIGIT + 0xC), c.digit ? 8 * (c.seconds & 0xFF) : 0x99u) << c.seconds;
    }
}

TEST_F(HudDrawTest, MarksZeroAndOneFollowTheRoundsWon)
{
    // Mark m gets texel 48 once more than m rounds are won and 64 before that. One win changes
    // mark 0 alone, and 7 wins look the same as 2.
    const struct {
        uint32_t won, u0, u1;
    } cases[] = {{0, 64, 64}, {1, 48, 64}, {2, 48, 48}, {7, 48, 48}};
    for (const auto& c : cases) {
        draw_in(0);
        poke_byte(SIDE1 + 0x27A, c.won);
        poke_byte(SIDE0 + 0x27A, 0);
        poke_byte(mark(1, 2, 0) + 0xC, 0x11);
        run(HUD_DRAW);
        EXPECT_EQ(peek_byte(mark(1, 0, 0) + 0xC), c.u0) << c.won;
        EXPECT_EQ(peek_byte(mark(1, 1, 0) + 0xC), c.u1) << c.won;
        EXPECT_EQ(peek_byte(mark(1, 1, 0) + 0xD), 109u);
        EXPECT_EQ(peek_byte(mark(0, 0, 0) + 0xC), 64u);
        EXPECT_EQ(peek_byte(mark(1, 2, 0) + 0xC), 0x11u) << "mark 2 untouched";
        EXPECT_EQ(peek_byte(mark(1, 0, 1) + 0xC), 0u) << "the other buffer waits";
    }
}

TEST_F(HudDrawTest, TheClockHandColourCornersAndAngle)
{
    // The angle is the top 12 bits of the accumulator, with 4096 to a turn: 0x40000000 >> 20 =
    // 1024, a quarter turn, and 0xFFFFFFFF >> 20 = 4095.
    const struct {
        uint32_t frame, colour, accumulator, angle;
    } cases[] = {{0, 0x0080, 0, 0}, {1, 0x08B4, 0x40000000, 1024}, {0x1FF, 0x786C, 0xFFFFFFFF, 4095}};
    for (const auto& c : cases) {
        calls.clear();
        draw_in(1);
        poke(FRAME_COUNTER, c.frame);
        poke(TIMER_ACCUMULATOR, c.accumulator);
        // The draw must overwrite this with the upright square before it rotates; otherwise each
        // frame would turn corners already turned.
        poke_half(CLOCK_HAND + 40 + 0x8, 999);
        run(HUD_DRAW);
        ASSERT_EQ(count(SET_CLUT_COLOUR), 1u);
        const Call colour = calls_to(SET_CLUT_COLOUR)[0];
        EXPECT_EQ(colour.a[0], 0x7E41u);
        EXPECT_EQ(colour.a[1], 14u);
        EXPECT_EQ(colour.a[2], c.colour) << c.frame;
        ASSERT_EQ(count(ROTATE_QUAD), 1u);
        EXPECT_EQ(calls_to(ROTATE_QUAD)[0].a[0], CLOCK_HAND + 40);
        EXPECT_EQ(calls_to(ROTATE_QUAD)[0].a[1], c.angle);
        // unrotated: the reset square pulled one pixel toward corner 0
        const int32_t xy[] = {136, 16, 183, 16, 136, 63, 183, 63};
        // The square is reset to 136..184 by 16..64, and the pull then brings the far edges to 183
        // and 63.
        for (uint32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(shalf(CLOCK_HAND + 40 + 8 + 8 * k), xy[2 * k]) << k;
            EXPECT_EQ(shalf(CLOCK_HAND + 40 + 0xA + 8 * k), xy[2 * k + 1]) << k;
        }
    }
}

TEST_F(HudDrawTest, TheRotatedCornersArePulledTowardCornerZero)
{
    // Leaves corners on different sides of corner 0, and some level with it, to exercise both
    // directions of the pull.
    stub(ROTATE_QUAD, {[](CPUState& c) {
                           const uint32_t p = c.gpr[psx::A0];
                           const int32_t xy[] = {150, 30, 150, 10, 140, -5, -20, 30};
                           for (uint32_t k = 0; k < 4; ++k) {
                               poke_half(p + 8 + 8 * k, static_cast<uint32_t>(xy[2 * k]));
                               poke_half(p + 0xA + 8 * k, static_cast<uint32_t>(xy[2 * k + 1]));
                           }
                       },
                       {},
                       {},
                       false});
    draw_in(0);
    run(HUD_DRAW);
    // Each coordinate moves by one toward corner 0's and stays if equal. Corner 1 keeps x = 150
    // while y goes from 10 to 11; corner 2 goes from (140, -5) to (141, -4), which needs signed
    // comparison.
    const int32_t want[] = {150, 30, 150, 11, 141, -4, -19, 30};
    for (uint32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(shalf(CLOCK_HAND + 8 + 8 * k), want[2 * k]) << k;
        EXPECT_EQ(shalf(CLOCK_HAND + 0xA + 8 * k), want[2 * k + 1]) << k;
    }
}

TEST_F(HudDrawTest, GameModeThreeLinksSideOneOnly)
{
    poke_byte(GAME_MODE, 3);
    draw_in(1);
    // Side 0 is set 10 above its vitality so that its lag update shows, while side 1's solo half
    // matches its shown value and stands still.
    poke_half(SHOWN_VALUES, 100);
    poke_half(SIDE0, 90);
    poke_half(SIDE1_SOLO_GAUGE, 188);
    // Neither reset nor pulled in this mode, so the odd value must come through the draw
    // unchanged.
    poke_half(CLOCK_HAND + 40 + 8, 777);
    run(HUD_DRAW);
    const uint32_t b = 1;
    const std::vector<uint32_t> want = {FRAME_MODE + 12 * b,         GAUGE_FRAMES + 20 * (2 + b), tile(TILES_LAG0, 1, b),
                                        tile(TILES_LAYER0, 1, b),    tile(TILES_LAG1, 1, b),      tile(TILES_LAYER1, 1, b),
                                        P1_DM + 12 * b,              PORTRAIT_1 + 20 * b};
    EXPECT_EQ(chain(1), want);
    EXPECT_EQ(shalf(SHOWN_VALUES), 99) << "both lag updates still run";
    EXPECT_EQ(peek_half(CLOCK_HAND + 40 + 8), 777u);
    EXPECT_EQ(count(SET_CLUT_COLOUR), 0u);
}

TEST_F(HudDrawTest, GameModeTwoStepsItsPanel)
{
    poke_byte(GAME_MODE, 2);
    draw_in(0);
    run(HUD_DRAW);
    EXPECT_EQ(count(MODE_PANEL_STEP), 1u);
    // The 27 packets of the full HUD less the digit, the glyph and the glyph's mode packet,
    // because SetUp leaves 30 seconds and timer mode 0.
    EXPECT_EQ(chain(0).size(), 24u);
}

} // namespace
