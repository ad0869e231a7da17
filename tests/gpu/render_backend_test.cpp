/*
 * Checks how the gr_ layer chooses a renderer table and forwards calls through it: the fallback to
 * software, the clamped scale, and tables with empty slots. These tests don't use the GpuTest
 * fixture, so they select tables themselves, and the last one puts the default back.
 */
#include "gpu_fixture.h"

#include <string>

namespace {

std::string select_and_capture(int kind)
{
    ::testing::internal::CaptureStdout();
    // Only this call runs under capture, so an empty result means the selection was silent.
    gr_set_backend(kind);
    return ::testing::internal::GetCapturedStdout();
}

TEST(RendererSelection, UnavailableBackendsFallBackToSoftware)
{
    EXPECT_EQ(select_and_capture(2),
              "corvantis: renderer = vulkan requested but unavailable \xE2\x80\x94 falling back to software\n");
    EXPECT_EQ(gr_backend(), 0);
    EXPECT_EQ(select_and_capture(0), "");
    EXPECT_EQ(select_and_capture(5), "");
    EXPECT_EQ(gr_backend(), 0);
    EXPECT_EQ(gr_scale(), 1);
    gr_set_scale(9);
    EXPECT_EQ(gr_scale(), 4) << "the software table clamps the scale";
}

TEST(RendererSelection, SoftwareTableReadsTheGpuVram)
{
    gr_set_backend(0);
    gpu_init();
    // A 2 x 1 upload to (2, 3): the low half 0xAA goes to x 2 and the high half 0xBB to x 3.
    gp0({0xA0000000, vtx(2, 3), (1u << 16) | 2, 0x00BB00AA});
    EXPECT_EQ(gpu_vram_peek(3, 3), 0xBB);
    EXPECT_EQ(gpu_vram_peek(1024, 0), 0);
    EXPECT_EQ(gpu_vram_peek(0, 512), 0);
}

TEST(RendererSelection, OptionalSlotsMayBeEmpty)
{
    gr_set_backend_table(recording_backend_without_optional());
    g_rec.clear();
    EXPECT_EQ(gr_wide_supported(), 0);
    EXPECT_EQ(gr_render_wide_display(nullptr, 0, 0, 0, 1), 0);
    int w = 0, h = 0;
    EXPECT_EQ(gr_wide_dump_full(nullptr, 0, &w, &h, 0), 0);
    EXPECT_EQ(gr_wide_width(), 0);
    gr_wide_configure(400, 40);
    gr_wide_set_target(0);
    gr_wide_disable_target();
    gr_wide_clear(0, 0, 1, 0);
    gr_wide_clear_margins(0, 0, 1, 0, 3);
    gr_set_precise_triangle(1, 0, 0, 0, 0, 0, 0);
    gr_set_perspective_triangle(1, 1.0f, 1.0f, 1.0f);
    EXPECT_TRUE(g_rec.calls.empty());
    gr_set_backend_table(recording_backend());
    EXPECT_EQ(gr_wide_supported(), 1);
    gr_wide_clear(0, 0, 1, 0);
    // The same call now reaches the recorder, which shows that the silence above came from the
    // empty slot.
    EXPECT_EQ(g_rec.calls, (std::vector<std::string>{call("wide_clear", 0, 0, 1, 0)}));
    gr_set_backend_table(nullptr);
}

} // namespace
