/*
 * Checks the two routines behind the power meter display. The build prepares, for each side and
 * buffer, a flat bar and a textured frame, plus one draw mode per buffer. The draw then sizes and
 * colours the current buffer's bars from the sides' meters and the frame counter, and links the
 * packets into ordering-table entry 22. The build has to run before the draw, which relies on the
 * fields the build left in the packets.
 */
#include "gauges_rig.h"

namespace {

using namespace gauges_rig;

constexpr uint32_t END = 0x00FFFFFF, CLUT_METER = 0x7F00;
uint32_t entry_of(uint32_t b) { return ORDERING_TABLES + DISPLAY_BUFFER_SIZE * b + 4 * 22; }
// Packets are grouped by side and then by buffer: a bar takes 0x10 bytes and a frame 0x14, so a
// side's pair takes 0x20 or 0x28.
uint32_t tile_of(uint32_t s, uint32_t b) { return METER_TILES + 0x20 * s + 0x10 * b; }
uint32_t frame_of(uint32_t s, uint32_t b) { return METER_FRAMES + 0x28 * s + 0x14 * b; }

class PowerMeterDisplayTest : public GaugeTest {
protected:
    void SetUp() override
    {
        GaugeTest::SetUp();
        stub_graphics();
        stub(KEYED_VALUE, {[](CPUState& c) {
                               // The build must ask for record 0x7B and no other; the check sits
                               // in the stub, so it runs on each call.
                               EXPECT_EQ(c.gpr[psx::A0], 0x7Bu);
                               c.gpr[psx::V0] = CLUT_METER;
                           },
                           {},
                           {},
                           false});
        poke_byte(GAME_MODE, 1);
        for (uint32_t b = 0; b < 2; ++b)
            poke(entry_of(b), END);
    }

    static std::vector<uint32_t> chain(uint32_t b)
    {
        std::vector<uint32_t> order;
        for (uint32_t a = peek(entry_of(b)) & 0xFFFFFF; a != END && order.size() < 20; a = peek(0x80000000 | a) & 0xFFFFFF)
            order.push_back(0x80000000 | a);
        return order;
    }
};

TEST_F(PowerMeterDisplayTest, TheBuildMakesBothSidesInBothBuffers)
{
    snapshot_ram();
    run(METER_BUILD);
    for (uint32_t s = 0; s < 2; ++s)
        for (uint32_t b = 0; b < 2; ++b) {
            const uint32_t t = tile_of(s, b), f = frame_of(s, b);
            EXPECT_EQ(peek(t + 4), 0x60FF4000u) << s << b;
            EXPECT_EQ(peek_byte(t + 3), 3u);
            // A bar starts with width 0. Side 0's x of 98 is its right end, 10 pixels inside the
            // frame's right edge at 24 + 84 = 108; side 1's x of 224 is its left end, 10 pixels
            // inside its frame at 214.
            EXPECT_EQ(peek_half(t + 8), s ? 224u : 98u);
            EXPECT_EQ(peek_half(t + 0xA), 220u);
            EXPECT_EQ(peek_half(t + 0xC), 0u);
            EXPECT_EQ(peek_half(t + 0xE), 4u);
            EXPECT_EQ(peek(f + 4), 0x64808080u);
            EXPECT_EQ(peek_half(f + 8), s ? 214u : 24u);
            EXPECT_EQ(peek_half(f + 0xA), 214u);
            EXPECT_EQ(peek_byte(f + 0xC), 0x8Cu);
            EXPECT_EQ(peek_byte(f + 0xD), 0x29u);
            EXPECT_EQ(peek_half(f + 0xE), CLUT_METER);
            EXPECT_EQ(peek_half(f + 0x10), 84u);
            EXPECT_EQ(peek_half(f + 0x12), 16u);
        }
    for (uint32_t i = 0; i < 2; ++i)
        EXPECT_EQ(peek(METER_MODES + 0xC * i + 4), 0xE100000Bu);
    // The 0xA8 bytes are four bars (0x40), four frames (0x50) and two draw modes (0x18), which lie
    // in one block.
    expect_only_changed({{METER_TILES, 0xA8}, {STACK - 0x38, 0x38}});
}

// The draw-mode calls' fifth argument (0 at sp+0x10) lies below the saved registers.
TEST_F(PowerMeterDisplayTest, TheBuildReturnsTheCallersSavedRegisters)
{
    uint32_t kept[10];
    // Gives each saved register its own value, so that a lost or swapped one shows. GP keeps the
    // value it already has.
    for (uint32_t i = 0; i < 8; ++i)
        ctx.gpr[psx::S0 + i] = kept[i] = 0x7E000010 + i;
    ctx.gpr[psx::FP] = kept[8] = 0x7E0000F0;
    kept[9] = ctx.gpr[psx::GP];
    run(METER_BUILD);
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(ctx.gpr[psx::S0 + i], kept[i]) << "s" << i;
    EXPECT_EQ(ctx.gpr[psx::FP], kept[8]);
    EXPECT_EQ(ctx.gpr[psx::GP], kept[9]);
    const auto modes = calls_to(SET_DRAW_MODE);
    ASSERT_EQ(modes.size(), 2u);
    for (const auto& c : modes)
        EXPECT_EQ(c.stack[0], 0u);
}

TEST_F(PowerMeterDisplayTest, TheDrawSizesColoursAndLinksTheCurrentBuffer)
{
    // Below 64 a bar is plain blue. A full bar flickers: green is the counter's remainder by 128,
    // and red is 0xFF on the even counters here and 0 on the odd ones. Counter 200 gives green 72
    // (0x48) with red, and 201 gives 0x49 without.
    const struct {
        uint32_t meter0, meter1, counter;
        uint32_t colour0, colour1;  // r | g << 8 | b << 16
    } cases[] = {
        {0, 63, 5, 0xFF0000, 0xFF0000},
        {64, 64, 200, 0xFF48FF, 0xFF48FF},
        {64, 10, 201, 0xFF4900, 0xFF0000},
        {64, 0, 0xFFFFFFFF, 0xFFFF00, 0xFF0000},  // -1: remainder -1, stored as a byte
    };
    run(METER_BUILD);
    for (const auto& c : cases) {
        poke(BUFFER_INDEX, 1);
        // Emptied for each case, because the same packets are linked again and would otherwise
        // form a loop.
        poke(entry_of(1), END);
        poke(FRAME_COUNTER, c.counter);
        poke_half(SIDE0 + 0x20, c.meter0);
        poke_half(SIDE1 + 0x20, c.meter1);
        run(METER_DRAW);
        // In the GPU's order the bars come first, then the draw mode, then the frames, which are
        // therefore drawn over the bars.
        EXPECT_EQ(chain(1), (std::vector<uint32_t>{tile_of(1, 1), tile_of(0, 1), METER_MODES + 0xC, frame_of(1, 1),
                                                   frame_of(0, 1)}));
        // Side 0's bar grows to the left: with a full meter it starts at 98 - 64 = 34 and still
        // ends at 98. Side 1 keeps its x and only widens.
        EXPECT_EQ(peek_half(tile_of(0, 1) + 8), 98 - c.meter0);
        EXPECT_EQ(peek_half(tile_of(0, 1) + 0xC), c.meter0);
        EXPECT_EQ(peek_half(tile_of(1, 1) + 8), 224u);
        EXPECT_EQ(peek_half(tile_of(1, 1) + 0xC), c.meter1);
        EXPECT_EQ(peek(tile_of(0, 1) + 4) & 0xFFFFFF, c.colour0) << c.counter;
        EXPECT_EQ(peek(tile_of(1, 1) + 4) & 0xFFFFFF, c.colour1) << c.counter;
        EXPECT_EQ(peek_half(tile_of(0, 0) + 0xC), 0u) << "the other buffer waits";
    }
}

TEST_F(PowerMeterDisplayTest, GameModeThreeShowsSideZeroOnly)
{
    run(METER_BUILD);
    poke_byte(GAME_MODE, 3);
    poke(BUFFER_INDEX, 0);
    poke(FRAME_COUNTER, 2);
    poke_half(SIDE0 + 0x20, 64);
    // Side 1 has a meter to show, so its absence from the chain comes from the game mode and not
    // from an empty bar.
    poke_half(SIDE1 + 0x20, 30);
    snapshot_ram();
    run(METER_DRAW);
    EXPECT_EQ(chain(0), (std::vector<uint32_t>{tile_of(0, 0), METER_MODES, frame_of(0, 0)}));
    EXPECT_EQ(peek_half(tile_of(0, 0) + 8), 34u);
    EXPECT_EQ(peek(tile_of(0, 0) + 4) & 0xFFFFFF, 0xFF02FFu);
    // The draw mode and the frame change only in their link word; the bar may change throughout
    // its 16 bytes.
    expect_only_changed({{entry_of(0), 4}, {tile_of(0, 0), 16}, {METER_MODES, 4}, {frame_of(0, 0), 4},
                         {STACK - 0x28, 0x28}});
}

} // namespace
