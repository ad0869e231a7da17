/*
 * Checks the GPU's control side: GP1 commands, the GPUSTAT bits, the values latched for GPUREAD,
 * the hold on 24-bit presents and the faked vblank for programs that poll. The tests write command
 * words and read the result back through the status register or the debug getters. The PollHack
 * tests also depend on an environment variable and a running vblank counter, so they compare
 * counts before and after and clean up when done.
 */
#include "gpu/env_switches.h"
#include "gpu/gpu_state.h"
#include "gpu_fixture.h"

#include <cstdlib>

namespace {

class Gp1 : public GpuTest {};

TEST_F(Gp1, GpustatBitsFollowTheirRegisters)
{
    struct Case {
        const char* name;
        bool gp1;
        uint32_t word;
        uint32_t set;
        uint32_t cleared;
    };
    const Case cases[] = {
        {"draw mode (texture disable is bit 15)", false, 0xE1000FFF, 0x87FF, 0},
        {"mask bits", false, 0xE6000003, 0x1800, 0},
        {"display mode", true, 0x080000FF, 0x7F4000, 0},
        {"display enabled", true, 0x03000000, 0, 1u << 23},
        {"dma direction 2", true, 0x04000002, (1u << 25) | (2u << 29), 0},
        {"dma direction 0", true, 0x04000000, 0, 0},
        {"vram-to-cpu ready", false, 0xC0000000, 0, 0},
    };
    const uint32_t base = gpu_read_gpustat();
    EXPECT_EQ(base, (1u << 23) | (1u << 26) | (1u << 28)) << "after reset: display off, ready";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gpu_init();
        if (c.gp1)
            gpu_write_gp1(c.word);
        else
            gpu_write_gp0(c.word);
        EXPECT_EQ(gpu_read_gpustat(), (base | c.set) & ~c.cleared);
    }
    gp0({0xC0000000, 0, (1u << 16) | 2});
    EXPECT_EQ(gpu_read_gpustat(), base | (1u << 27));
    gpu_vblank_tick();
    EXPECT_EQ(gpu_read_gpustat(), base | (1u << 27) | (1u << 31)) << "lcf follows the vblank";
}

TEST_F(Gp1, ResetKeepsVramAndRestoresDisplayDefaults)
{
    gp0({0xA0000000, vtx(0, 0), (1u << 16) | 2, 0x12345678});
    gp1({0x03000000, 0x06000000 | (100 << 12) | 50, 0x07000000 | (30 << 10) | 20, 0x00000000});
    // The low half of an upload word is the first pixel, so 0x12345678 leaves 0x5678 at address 0.
    EXPECT_EQ(gpu_get_vram()[0], 0x5678);
    int x1, x2, y1, y2;
    gpu_get_crtc_debug(&x1, &x2, &y1, &y2, nullptr, nullptr);
    EXPECT_EQ(x1, 512);
    EXPECT_EQ(x2, 3072);
    EXPECT_EQ(y1, 16);
    EXPECT_EQ(y2, 256);
    EXPECT_TRUE(gpu_read_gpustat() & (1u << 23));
    // The one init call is from the set-up; a GP1 reset must not initialise the backend again,
    // which could lose VRAM.
    EXPECT_EQ(g_rec.named("init").size(), 1u);
}

TEST_F(Gp1, InformationCommandsLatchGpuread)
{
    gp0({0xE2F54321, 0xE3000000 | (3 << 10) | 4, 0xE4000000 | (7 << 10) | 8,
         0xE5000000 | (0x7FEu << 11) | 5});
    // The order matters: 7 latches 2, and parameters 0 and 6 still read that 2. 0x17 acts as 7
    // because only the low four bits count. The offset comes back as raw bits, without sign
    // extension.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {7, 2}, {0, 2}, {6, 2}, {2, 0x54321}, {3, (3 << 10) | 4}, {4, (7 << 10) | 8},
        {5, (0x7FEu << 11) | 5}, {8, 0}, {0x17, 2},
    };
    for (auto [param, expected] : cases) {
        gpu_write_gp1(0x10000000 | param);
        EXPECT_EQ(gpu_read_gpuread(), expected) << "parameter " << param;
    }
}

TEST_F(Gp1, DisplayAreaKeepsTheLastFourDistinctBases)
{
    // The fifth distinct base, 200, pushes out the oldest, 0. Sending 0 a second time does not
    // make it newer, otherwise 320 would have gone instead.
    for (uint32_t x : {0u, 320u, 0u, 640u, 100u, 200u})
        gpu_write_gp1(0x05000000 | x | (5 << 10));
    ASSERT_EQ(ws_fb_n, 4);
    EXPECT_EQ(std::vector<uint32_t>(ws_fb_base, ws_fb_base + 4), (std::vector<uint32_t>{320, 640, 100, 200}));
    GpuDisplayInfo info;
    gpu_get_display_info(&info);
    EXPECT_EQ(info.display_x, 200);
    EXPECT_EQ(info.display_y, 5);
}

TEST_F(Gp1, ResetCommandBufferAbandonsAPartialCommand)
{
    full_draw_area();
    gp0({0x20000000, vtx(0, 0)});
    gp1({0x01000000});
    g_rec.clear();
    // If the two triangle words were still pending, this would be taken as the next vertex and no
    // rectangle would be drawn.
    gp0({0x68000000, vtx(3, 3)});
    EXPECT_EQ(g_rec.draws(), (std::vector<std::string>{call("draw_flat_rect", 3, 3, 1, 1, 0)}));
}

TEST_F(Gp1, VerticalRangeChangeIn24BitArmsThePresentHold)
{
    gp1({0x08000010, 0x07000000 | (250 << 10) | 10});
    EXPECT_EQ(gpu_depth24_present_hold_tick(), 0) << "first range only records the height";
    gp0({0xA0000000, vtx(0, 0), (1u << 16) | 300});
    // 300 halfwords are 150 words, which completes the upload. At three bytes per pixel, 300 * 2 /
    // 3 = 200.
    for (int i = 0; i < 150; ++i)
        gpu_write_gp0(0);
    EXPECT_EQ(gpu_depth24_rgb_limit(0, 500), 200u) << "upload edge 300 halfwords = 200 pixels";
    // The height goes from 250 - 10 = 240 to 230, which arms a hold of three ticks.
    gp1({0x07000000 | (240 << 10) | 10});
    EXPECT_EQ(gpu_depth24_rgb_limit(0, 500), 0u) << "height change resets the upload edge";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(gpu_depth24_present_hold_tick(), 1);
    EXPECT_EQ(gpu_depth24_present_hold_tick(), 0);
}

class PollHack : public GpuTest {
protected:
    void TearDown() override
    {
        unsetenv("PSX_POLLHACK_VBLANK");
        gpu_pollhack_reset_for_tests();
        GpuTest::TearDown();
    }
    // Reads GPUSTAT and returns how many vblanks were faked meanwhile.
    static int fakes_after(int reads)
    {
        uint64_t before = g_pollhack_vblank_count;
        for (int i = 0; i < reads; ++i)
            gpu_read_gpustat();
        return static_cast<int>(g_pollhack_vblank_count - before);
    }
};

TEST_F(PollHack, FakesOneVblankPerThousandReadsOnlyWhenSwitchedOn)
{
    const std::pair<const char*, int> cases[] = {{nullptr, 0}, {"0", 0}, {"yes", 0}, {"1", 1}, {"1x", 1}};
    for (auto [value, fakes] : cases) {
        SCOPED_TRACE(value ? value : "(unset)");
        if (value)
            setenv("PSX_POLLHACK_VBLANK", value, 1);
        else
            unsetenv("PSX_POLLHACK_VBLANK");
        gpu_pollhack_reset_for_tests();
        gpu_init();
        // This read counts as a poll too: with the 999 below it makes exactly 1000, and a faked
        // vblank flips bit 31.
        uint32_t lcf_before = gpu_read_gpustat() >> 31;
        EXPECT_EQ(fakes_after(999), fakes);
        EXPECT_EQ(gpu_read_gpustat() >> 31, lcf_before ^ static_cast<uint32_t>(fakes));
    }
}

TEST_F(PollHack, VblankClearsThePollCount)
{
    setenv("PSX_POLLHACK_VBLANK", "1", 1);
    gpu_pollhack_reset_for_tests();
    // 900 reads stay under the threshold, but 1800 would pass it, so the second zero shows that
    // the tick cleared the count.
    EXPECT_EQ(fakes_after(900), 0);
    gpu_vblank_tick();
    EXPECT_EQ(fakes_after(900), 0);
}

} // namespace
