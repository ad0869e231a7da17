/*
 * Builds a small tile map in guest RAM and checks that the widescreen engine widens the
 * background's column range and refills the tile ring to match. The fixture writes the layer
 * record, map and tile blocks, then the tests call the per-value hooks, which also trigger the
 * refill, and read ring cells back. A refill depends on the frame counter, so a second one through
 * the hooks needs a new frame.
 */
#include "widescreen_fixture.h"

namespace {

constexpr uint32_t LAYERS = 0x80100000, RING = 0x80110000, MAP_SIZE = 0x80120000, LAYER_STRIDE = 0x80120010;
constexpr uint32_t MAP = 0x80130000, TILES = 0x80140000;
constexpr uint32_t RING_COLS = 64;

class WsRefill : public WsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it zeroes guest RAM and would wipe the map written
        // below.
        WsTest::SetUp();
        // Each test starts at frame 1000, so a marker left by the previous test would make this
        // frame look already refilled.
        g_vorn_refill_frame = -1;
        g_vorn_refill_cols = 0;
        shown_display_320x240();
        native_wide_16_9();
        gpu_ws_bg2d_configure(LAYERS, RING, MAP_SIZE, LAYER_STRIDE, RING_COLS, 1, 84, 1000);
        ram_byte(MAP_SIZE, 4);
        ram_half(LAYER_STRIDE, 0);
        scratch_word(4, MAP);
        scratch_word(8, TILES);
        scroll(0, 16);
        ram_byte(LAYERS + 77, 0);
        ram_byte(LAYERS + 78, 3);
        ram_byte(LAYERS + 82, 0x80);
        for (uint32_t r = 0; r < 2; ++r)
            for (uint32_t b = 0; b < 4; ++b)
                ram_byte(MAP + 4 * r + b, static_cast<uint8_t>(1 + b + 4 * r));
        // Blocks count from 1, so a tile copied from the map is at least 0x100 and can't be
        // mistaken for an emptied cell.
        for (uint32_t block = 1; block <= 8; ++block)
            for (uint32_t row = 0; row < 16; ++row)
                for (uint32_t col = 0; col < 16; ++col)
                    ram_half(TILES + block * 512 + row * 32 + col * 2, tile(block, row, col));
    }
    static uint16_t tile(uint32_t block, uint32_t row, uint32_t col)
    {
        return static_cast<uint16_t>(block << 8 | row << 4 | col);
    }
    void scroll(int16_t x, int16_t y)
    {
        ram_half(LAYERS + 10, static_cast<uint16_t>(x));
        ram_half(LAYERS + 14, static_cast<uint16_t>(y));
    }
    uint16_t ring(uint32_t row, uint32_t col)
    {
        uint16_t v;
        std::memcpy(&v, memory_get_ram_ptr() + ((RING + (row * RING_COLS + col) * 2) & 0x1FFFFF), 2);
        return v;
    }
    void next_frame() { s_frame_count += 1; }
};

TEST_F(WsRefill, WideLayoutAddsFourColumnsPerSide)
{
    EXPECT_EQ(psx_ws_bg2d_cols(21), 29);
    EXPECT_EQ(psx_ws_vorn_bg_startcol(10), 6);
    // The start column wraps in the ring: (2 - 4) & 0x3F = 0x3E. Pixel positions move by 4 * 16 =
    // 64 instead.
    EXPECT_EQ(psx_ws_bg2d_startcol(2, 0x3F), 0x3E);
    EXPECT_EQ(psx_ws_bg2d_startx(100), 36);
    EXPECT_EQ(psx_ws_vorn_bg_stream_left(100), 36);
    EXPECT_EQ(psx_ws_bg2d_stream_right(100), 164);
    EXPECT_EQ(psx_ws_vorn_bg_undercap(999), 1);
    EXPECT_EQ(psx_ws_bg2d_undercap(999, 5), 1);
    EXPECT_EQ(psx_ws_vorn_bg_bufbase(0x1234), 0x1234u);
    // The refill ran once this frame: columns 0-24 hold the map (the four left of 0 are empty).
    EXPECT_EQ(gpu_ws_vorn_refill_cols(), 25);
    EXPECT_EQ(ring(0, 1), tile(1, 0, 1));
    EXPECT_EQ(ring(17, 20), tile(6, 1, 4));  // x 320 is block 1; ring row 17 is tile row 1 of block row 1
    int mismatches = -1;
    EXPECT_EQ(gpu_ws_vorn_validate(&mismatches), 21 * 18);
    EXPECT_EQ(mismatches, 0);
}

TEST_F(WsRefill, PlainOrWideDisplaysAreTheIdentity)
{
    gpu_ws_configure(16, 9, 0, 0, WS_MODE_SQUEEZE);
    EXPECT_EQ(psx_ws_bg2d_cols(21), 21);
    EXPECT_EQ(psx_ws_bg2d_startcol(2, 0x3F), 2);
    EXPECT_EQ(psx_ws_bg2d_undercap(999, 5), 0);
    EXPECT_EQ(gpu_ws_vorn_refill_cols(), 0);
    native_wide_16_9();
    gp1({0x08000002});  // 512 wide
    next_frame();
    EXPECT_EQ(psx_ws_vorn_bg_cols(21), 21);
    EXPECT_EQ(ring(0, 1), 0);
}

TEST_F(WsRefill, ColumnsLeftOfTheMapAreEmptied)
{
    // A scroll of -32 is two 16-pixel columns left of the map, and column -2 lands in ring column
    // -2 & 63 = 62. The stale 0xFFFF shows that the cell is really written.
    ram_half(RING + 62 * 2, 0xFFFF);
    scroll(-32, 16);
    psx_ws_vorn_bg_refill_all();
    EXPECT_EQ(ring(0, 62), 0);
}

TEST_F(WsRefill, OversizedCountsAreBounded)
{
    gpu_ws_bg2d_configure(LAYERS, RING, MAP_SIZE, LAYER_STRIDE, 1u << 30, 0x7FFFFFFF, 84, 1000);
    psx_ws_bg2d_cols(0x7FFFFFF0);  // returns after a bounded walk
    int mismatches = 0;
    EXPECT_GE(gpu_ws_vorn_validate(&mismatches), 0);
    // The fixture's defaults don't cover this configuration, so it is put back by hand.
    gpu_ws_bg2d_configure(LAYERS, RING, MAP_SIZE, LAYER_STRIDE, RING_COLS, 1, 84, 1000);
}

TEST_F(WsRefill, MissingTileMapLeavesTheRingAlone)
{
    scratch_word(4, 0);
    psx_ws_bg2d_cols(21);
    EXPECT_EQ(gpu_ws_vorn_refill_cols(), 0);
    EXPECT_EQ(ring(0, 1), 0);
    EXPECT_EQ(gpu_ws_vorn_set_freshfix(0), 0);
    EXPECT_EQ(gpu_ws_vorn_freshfix_get(), 0);
    // Restored by hand, since the fixture doesn't reset this switch.
    gpu_ws_vorn_set_freshfix(1);
}

} // namespace
