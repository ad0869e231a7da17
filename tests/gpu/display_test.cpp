/*
 * Checks what the display side derives from GP1 words and VRAM: picture size and placement, pixel
 * colours in 15-bit and 24-bit modes, and the work done at vblank. The picture tests take a
 * GpuDisplayInfo snapshot, again after register writes, and the colour tests pass it to the pixel
 * functions. The vblank tests step gpu_vblank_tick and read status bits, globals or a callback
 * count.
 */
#include "gpu/env_switches.h"
#include "gpu/gpu_state.h"
#include "gpu_fixture.h"

#include <cstdlib>

namespace {

class Display : public GpuTest {
protected:
    // The screen kind and PSX_SCREEN outlast a test, so both are put back before the next one
    // runs.
    void TearDown() override
    {
        unsetenv("PSX_SCREEN");
        gpu_screen_env_reset_for_tests();
        gpu_set_screen_kind(0);
        GpuTest::TearDown();
    }
};

// Builds a GP1 08h word, for example mode(1, 0, 0, 1) = 0x08000011. hres2 sits in bit 6, apart
// from the hres1 bits.
uint32_t mode(uint32_t hres1, bool vres, bool pal, bool depth24, bool hres2 = false)
{
    return 0x08000000 | hres1 | (vres ? 4 : 0) | (pal ? 8 : 0) | (depth24 ? 0x10 : 0) | (hres2 ? 0x40 : 0);
}
// The end goes in from bit 12: hrange(0x260, 0xC60) = 0x06C60260, a span of 2560 clocks, or 320
// pixels at 8 clocks each.
uint32_t hrange(uint32_t x1, uint32_t x2) { return 0x06000000 | x1 | x2 << 12; }
uint32_t vrange(uint32_t y1, uint32_t y2) { return 0x07000000 | y1 | y2 << 10; }

TEST_F(Display, InfoFromTheDisplayRegisters)
{
    struct Case {
        const char* name;
        uint32_t mode, h, v;
        int width, height, frame_height, top_pad, skip_rows, offset_y;
    };
    const Case cases[] = {
        {"320 mode", mode(1, 0, 0, 0), hrange(0x260, 0xC60), vrange(16, 256), 320, 240, 240, 0, 0, 0},
        {"range of 3 in 640 mode gives 4", mode(3, 0, 0, 0), hrange(0x100, 0x103), vrange(16, 256), 4, 240, 240, 0, 0, 0},
        {"660 capped to 640", mode(3, 0, 0, 0), hrange(256, 2888), vrange(16, 256), 640, 240, 240, 0, 0, 0},
        {"empty horizontal range: 368 mode nominal", mode(0, 0, 0, 0, true), hrange(5, 5), vrange(16, 256), 368, 240, 240, 0, 0, 0},
        {"NTSC end clamped", mode(1, 0, 0, 0), hrange(0x260, 0xC60), vrange(20, 260), 320, 236, 236, 0, 0, 2},
        {"PAL full field", mode(1, 0, 1, 0), hrange(0x260, 0xC60), vrange(20, 308), 320, 288, 288, 0, 0, 1},
        {"480 lines", mode(1, 1, 0, 0), hrange(0x260, 0xC60), vrange(16, 256), 320, 480, 480, 0, 0, 0},
        {"24-bit starting above the window", mode(1, 0, 0, 1), hrange(0x260, 0xC60), vrange(10, 250), 320, 234, 240, 0, 6, -3},
        {"24-bit starting below the window", mode(1, 0, 0, 1), hrange(0x260, 0xC60), vrange(40, 280), 320, 216, 240, 24, 0, 12},
        {"24-bit 480 lines", mode(1, 1, 0, 1), hrange(0x260, 0xC60), vrange(40, 280), 320, 432, 480, 48, 0, 24},
        {"no vertical range", mode(1, 0, 1, 0), hrange(0x260, 0xC60), vrange(100, 100), 320, 240, 240, 0, 0, 0},
        {"no vertical range, 480 lines", mode(1, 1, 1, 0), hrange(0x260, 0xC60), vrange(100, 50), 320, 480, 480, 0, 0, 0},
        {"range above the window, 15-bit", mode(1, 0, 0, 0), hrange(0x260, 0xC60), vrange(2, 10), 320, 0, 0, 0, 0, 0},
        {"range above the window, 24-bit", mode(1, 0, 0, 1), hrange(0x260, 0xC60), vrange(2, 10), 320, 0, 240, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from reset registers; no case turns the display on, so disabled stays
        // 1.
        gpu_init();
        gp1({c.mode, c.h, c.v});
        GpuDisplayInfo info;
        gpu_get_display_info(&info);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        EXPECT_EQ(info.frame_height, c.frame_height);
        EXPECT_EQ(info.top_pad, c.top_pad);
        EXPECT_EQ(info.skip_rows, c.skip_rows);
        EXPECT_EQ(info.screen_offset_y, c.offset_y);
        EXPECT_EQ(info.depth24, (c.mode >> 4) & 1);
        EXPECT_EQ(info.disabled, 1);
    }
}

TEST_F(Display, PixelsIn15And24BitModes)
{
    uint16_t* v = gpu_get_vram();
    v[3 * 1024 + 12] = 0x7FFF;
    v[3 * 1024 + 13] = 0x0421;
    // Moves the origin to (10, 3), so pixels 2 and 3 read columns 12 and 13. Each 5-bit channel is
    // scaled by 8: 31 gives F8h and 1 gives 08h.
    gp1({0x05000000 | 10 | (3 << 10)});
    GpuDisplayInfo info;
    gpu_get_display_info(&info);
    EXPECT_EQ(gpu_display_pixel_argb(&info, 2, 0), 0xFFF8F8F8u);
    EXPECT_EQ(gpu_display_pixel_argb(&info, 3, 0), 0xFF080808u);

    gp1({0x05000000, mode(1, 0, 0, 1)});
    // The low byte comes first: 11h and 22h from this word and 33h from the next make the first
    // pixel.
    v[0] = 0x2211;
    v[1] = 0x5533;
    // Nonzero, so black for pixel 682 shows that a pixel cut by the row end is dropped whole.
    v[1023] = 0xABCD;
    gpu_get_display_info(&info);
    EXPECT_EQ(gpu_display_pixel_argb(&info, 0, 0), 0xFF112233u);
    uint8_t r, g, b;
    gpu_display_pixel_rgb(&info, 0, 0, &r, &g, &b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{0x11, 0x22, 0x33}));
    EXPECT_EQ(gpu_display_pixel_argb(&info, 681, 0) & 0xFF000000u, 0xFF000000u);
    EXPECT_EQ(gpu_display_pixel_argb(&info, 682, 0), 0xFF000000u) << "bytes 2046-2048 run past the row";

    gp1({0x05000000 | 1020});
    gpu_get_display_info(&info);
    uint32_t row[4];
    // Runs before the words change, so the second call has to decode VRAM again and not reuse this
    // row.
    gpu_depth24_present_row(&info, 0, row, 4);
    v[1021] = 0x2200;
    v[1022] = 0x4433;
    v[1023] = 0xFFFF;
    gpu_depth24_present_row(&info, 0, row, 4);
    EXPECT_EQ(row[1], 0xFF223344u) << "second pixel: bytes 2043-2045";
    EXPECT_EQ(row[2], 0xFF000000u) << "only two pixels fit from x = 1020";
    EXPECT_EQ(row[3], 0xFF000000u);
}

TEST_F(Display, ScreenKindSelectsTheColourTable)
{
    gpu_get_vram()[0] = 0x7FFF;
    GpuDisplayInfo info;
    gpu_get_display_info(&info);
    // Kind 7 must come out like kind 0. One snapshot serves all kinds because the colour table is
    // applied at conversion.
    const std::pair<uint32_t, uint32_t> cases[] = {{0, 0xFFF8F8F8}, {1, 0xFFF6F6F6}, {7, 0xFFF8F8F8}, {3, 0xFFF9F9F9}};
    for (auto [kind, argb] : cases) {
        gpu_set_screen_kind(kind);
        EXPECT_EQ(gpu_display_pixel_argb(&info, 0, 0), argb) << "kind " << kind;
    }
    gpu_set_screen_kind(0);
    setenv("PSX_SCREEN", "crt", 1);
    gpu_screen_env_reset_for_tests();
    EXPECT_EQ(gpu_display_pixel_argb(&info, 0, 0), 0xFFF6F6F6u) << "PSX_SCREEN wins over the configured kind";
    setenv("PSX_SCREEN", "CRT", 1);
    gpu_screen_env_reset_for_tests();
    EXPECT_EQ(gpu_display_pixel_argb(&info, 0, 0), 0xFFF8F8F8u) << "not a kind name";
}

TEST_F(Display, VblankTogglesTheFieldBits)
{
    for (int i = 0; i < 4; ++i) {
        gpu_vblank_tick();
        EXPECT_EQ(gpu_read_gpustat() >> 31, static_cast<uint32_t>((i + 1) & 1));
        EXPECT_EQ((gpu_read_gpustat() >> 13) & 1, 0u) << "no interlace: field stays 0";
    }
    // Four ticks leave bit 31 at 0, where the trace below starts. Bit 5 of the mode turns
    // interlace on.
    gp1({0x08000020});
    gpu_vblank_tick();  // lcf 0 -> 1, field takes 0
    EXPECT_EQ((gpu_read_gpustat() >> 13) & 1, 0u);
    gpu_vblank_tick();  // lcf 1 -> 0, field takes 1
    EXPECT_EQ((gpu_read_gpustat() >> 13) & 1, 1u);
}

TEST_F(Display, DrawOffsetStatisticsRollOverOnlyAfterFramesWithOffsets)
{
    // The Y offset is an 11-bit signed field from bit 11: 7FDh is 2045 - 2048 = -3.
    gp0({0xE5000000 | (5 << 11), 0xE5000000 | (0x7FDu << 11)});
    gpu_vblank_tick();
    EXPECT_EQ(g_doff_min_last, -3);
    EXPECT_EQ(g_doff_max_last, 5);
    EXPECT_EQ(g_doff_cnt_last, 2);
    gpu_vblank_tick();
    EXPECT_EQ(g_doff_cnt_last, 2) << "a frame without E5h keeps the previous values";
    EXPECT_EQ(g_doff_min_this, 0x7FFFFFFF);
}

TEST_F(Display, SplitTraceAges)
{
    // The vblank clears this trace, so it is filled before each tick. A half just seen has age 0;
    // 255 means not seen and does not count up.
    split_trace_this = SplitTrace{1, 0, 320, 240};
    gpu_vblank_tick();
    EXPECT_EQ(split_recent_left_age, 0);
    EXPECT_EQ(split_recent_right_age, 255);
    for (int i = 0; i < 3; ++i) {
        split_trace_this = SplitTrace{0, 0, 320, 240};
        gpu_vblank_tick();
    }
    EXPECT_EQ(split_recent_left_age, 3);
    EXPECT_EQ(split_recent_right_age, 255);
    split_trace_this = SplitTrace{0, 1, 256, 240};
    gpu_vblank_tick();
    EXPECT_EQ(split_recent_left_age, 255) << "a new display size forgets the old halves";
    EXPECT_EQ(split_recent_right_age, 0);
    EXPECT_EQ(split_trace_last.right_seen, 1);
    EXPECT_EQ(split_trace_this.display_w, 0);
}

int s_presents = 0;
void count_present() { ++s_presents; }

TEST_F(Display, VblankCallsTheRegisteredCallbackAndDeferredPresentsFlush)
{
    gpu_vblank_tick();  // no callback: nothing to call
    gpu_set_vblank_callback(count_present);
    gpu_vblank_tick();
    EXPECT_EQ(s_presents, 1);
    EXPECT_EQ(gpu_vblank_arm_deferred_present(), 0);
    EXPECT_EQ(gpu_vblank_present_pending(), 1);
    // A flush calls the callback once and ends the pending state; after a clear it does nothing.
    gpu_vblank_flush_present();
    EXPECT_EQ(s_presents, 2);
    EXPECT_EQ(gpu_vblank_present_pending(), 0);
    gpu_vblank_arm_deferred_present();
    gpu_vblank_clear_deferred_present();
    gpu_vblank_flush_present();
    EXPECT_EQ(s_presents, 2);
    gpu_set_vblank_callback(nullptr);
}

} // namespace
