// Coherence between the CPU mirror and the GPU copies: read-back on demand, the upload list with a
// pipeline, freshness of sampled pages and CLUTs (also where they wrap past column 1023), the coherence
// ring and present tiles, and the 24-bit display policy.
#include "gl_fixture.h"

#include <vector>

namespace {

constexpr uint16_t RED = 0x001F;

TEST_F(GlTest, ReadAfterDrawReadsBackOnce)
{
    gl_flat_rect(0, 0, 4, 4, RED);
    const uint64_t seq = g_gl.coh_seq;
    EXPECT_EQ(gr_vram_read(1, 1), RED);
    EXPECT_EQ(gr_vram_read(2, 2), RED);
    EXPECT_EQ(gl_test_events_since(seq, COH_READBACK), 1);
    EXPECT_EQ(g_gl.gpu_dirty, 0);
}

TEST_F(GlTest, DualModeNeverReadsBack)
{
    gl_renderer_set_cpu_auth_dual(1);
    gl_flat_rect(0, 0, 4, 4, RED);
    const uint64_t seq = g_gl.coh_seq;
    EXPECT_EQ(gr_vram_read(1, 1), RED);  // drawn by the software rasteriser too
    EXPECT_EQ(gl_test_events_since(seq, COH_READBACK), 0);
    gl_renderer_set_cpu_auth_dual(0);
}

TEST_F(GlTest, PrimitiveOutsideDrawingAreaMarksNoTileButDirties)
{
    gl_gp0({0xE3000000 | 100, 0xE4000000 | (20u << 10) | 200u});
    for (uint64_t& row : g_gl.present_dirty)
        row = 0;
    const uint64_t seq = g_gl.coh_seq;
    gr_draw_flat_triangle(0, 0, 10, 0, 0, 10, RED);
    ASSERT_EQ(gl_test_events_since(seq, COH_PRIM), 1);
    const GlCoherenceRingEntry& e = g_gl_coh_ring[seq % GL_COH_RING];
    EXPECT_LT(e.x2, e.x1);
    for (uint64_t row : g_gl.present_dirty)
        EXPECT_EQ(row, 0u);
    EXPECT_EQ(g_gl.gpu_dirty, 1);
}

TEST_F(GlTest, EventKindsThatMarkTiles)
{
    const int kinds[] = {COH_UPLOAD, COH_FILL, COH_COPY_SRC, COH_COPY_DST, COH_PRIM, COH_PACK,
                         COH_READBACK, COH_PRESENT, COH_TRANSFER_IN, COH_DIAG_READ, COH_DIAG_COMPARE};
    for (int kind : kinds) {
        for (uint64_t& row : g_gl.present_dirty)
            row = 0;
        coh_record(kind, 20, 40, 40, 40);
        const bool marks = kind == COH_UPLOAD || kind == COH_FILL || kind == COH_COPY_DST || kind == COH_PRIM;
        EXPECT_EQ(g_gl.present_dirty[2], marks ? 0x3ull << 1 : 0u) << "kind " << kind;
    }
}

TEST_F(GlTest, SeventeenthRectangleFlushesTheList)
{
    for (int i = 0; i < 16; ++i)
        gr_vram_write(i * 4, 100, 0x1111);
    EXPECT_EQ(g_gl.up_nrects, 16);
    const uint64_t seq = g_gl.coh_seq;
    gr_vram_write(200, 100, 0x2222);
    EXPECT_EQ(gl_test_events_since(seq, COH_UPLOAD), 16);
    EXPECT_EQ(g_gl.up_nrects, 1);
}

// CPU writes reach the texture a primitive samples; GPU drawing into a sampled page is packed first,
// drawing into another page is not.
TEST_F(GlTest, SampledPageIsFreshAndPackedOnlyWhenDrawnInto)
{
    std::vector<uint16_t> t(16, 0x0123);
    gl_transfer(512, 0, 4, 4, t.data());
    gl_draw_mode(gl_texpage(8, 0, 0, 2));
    gl_sprite(0, 0, 4, 4, 0, 0);
    gl_flat_rect(513, 1, 1, 1, RED);  // into the page
    uint64_t seq = g_gl.coh_seq;
    gl_sprite(8, 0, 4, 4, 0, 0);
    EXPECT_EQ(gl_test_events_since(seq, COH_PACK), 1);
    gl_flat_rect(20, 300, 1, 1, RED);  // elsewhere (the pack-dirty bounds stay left of the page)
    seq = g_gl.coh_seq;
    gl_sprite(16, 0, 4, 4, 0, 0);
    EXPECT_EQ(gl_test_events_since(seq, COH_PACK), 0);
    const uint16_t* v = gl_test_vram();
    EXPECT_EQ(v[0 * 1024 + 1], 0x0123);
    EXPECT_EQ(v[1 * 1024 + 9], RED);
    EXPECT_EQ(v[1 * 1024 + 8], 0x0123);
}

// A 15-bit page at x 960 reads columns 0-191 for u 64-255; a CLUT at x 1020 wraps to column 0.
TEST_F(GlTest, WrappedPageAndClutColumnsAreFresh)
{
    gl_draw_mode(gl_texpage(15, 0, 0, 2));
    gl_fill(0, 0, 16, 16, 0);
    gl_flat_rect(0, 0, 8, 8, RED);  // GPU-drawn texels in the wrapped columns
    gl_sprite(100, 100, 8, 8, 64, 0);
    EXPECT_EQ(gl_test_vram()[100 * 1024 + 100], RED);

    // 8-bit page at x 512 with every index 0x20; a CLUT at x 1008 holds entry 0x20 at column 16.
    std::vector<uint16_t> idx(16, 0x2020);
    gl_transfer(512, 0, 4, 4, idx.data());
    gl_flat_rect(16, 300, 1, 1, 0x03E0);  // that entry, drawn by the GPU past the edge
    gl_draw_mode(gl_texpage(8, 0, 0, 1));
    gl_sprite(200, 100, 4, 4, 0, 0, false, 1008, 300);
    EXPECT_EQ(gl_test_vram()[100 * 1024 + 200], 0x03E0);
}

// CPU pixels queued just before 24-bit display starts still reach the GPU copy.
TEST_F(GlTest, UploadsQueuedBeforeDepth24AreKept)
{
    gr_vram_write(5, 5, 0x1234);
    EXPECT_EQ(g_gl.up_nrects, 1);
    gpu_write_gp1(0x08000010);  // 24-bit display
    gr_vram_write(300, 5, 0x0042);
    gl_flat_rect(600, 300, 2, 2, RED);  // GPU copy newer: the next read reads back
    const uint16_t* v = gl_test_vram();
    EXPECT_EQ(v[5 * 1024 + 5], 0x1234);
    EXPECT_EQ(v[5 * 1024 + 300], 0x0042);
    gpu_write_gp1(0x08000000);
    gr_vram_write(0, 0, 0);
    EXPECT_EQ(g_gl.depth24_skip_up, 0);
}

// A movie-sized transfer into the scanned-out band is not uploaded while the display is 24-bit; a
// small one is. Leaving 24-bit mode clears the band in the GPU copies.
TEST_F(GlTest, Depth24MovieFramesSkipUploadAndBandClearsOnLeave)
{
    gpu_write_gp1(0x08000011);  // 320 wide, 24-bit
    gpu_write_gp1(0x05000000);  // display origin (0, 0)
    gpu_write_gp1(0x06C60260);
    gpu_write_gp1(0x07040010);
    gr_vram_write(1000, 500, 1);  // enters the policy
    GpuDisplayInfo d{};
    gpu_get_display_info(&d);
    ASSERT_EQ(d.depth24, 1);
    std::vector<uint16_t> frame(480 * 240, 0x7FFF);
    const int before = g_gl.up_nrects;
    gr_vram_transfer_in(0, 0, 480, 240, frame.data());
    EXPECT_EQ(g_gl.up_nrects, before);
    EXPECT_TRUE(g_gl.d24_skip_fb.valid);
    EXPECT_EQ(g_gl.d24_skip_fb.x2, 479);
    std::vector<uint16_t> small(16 * 16, 0x0101);
    gr_vram_transfer_in(16, 16, 16, 16, small.data());
    EXPECT_GT(g_gl.up_nrects, before);
    gpu_write_gp1(0x08000001);  // back to 15-bit
    gr_vram_write(1000, 500, 2);
    EXPECT_FALSE(g_gl.d24_skip_fb.valid);
    gl_flat_rect(600, 300, 1, 1, RED);
    const uint16_t* v = gl_test_vram();
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[100 * 1024 + 400], 0);
    EXPECT_EQ(v[16 * 1024 + 16], 0x0101);  // CPU pixels still queued land after the clear
}

} // namespace

namespace {

TEST_F(GlTest, UploadDiagnosticsOnlyWithTheSwitch)
{
    struct Case {
        const char* value;
        bool on;
    } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"01", false}, {"1", true}, {"yes", true}};
    for (const Case& c : cases) {
        if (c.value)
            setenv("PSX_RUNTIME_PERF_DIAG", c.value, 1);
        else
            unsetenv("PSX_RUNTIME_PERF_DIAG");
        gl_perf_diag_reset_for_tests();
        gr_vram_write(3, 3, 1);
        gr_vram_write(4, 3, 1);
        flush_pending_uploads();
        EXPECT_EQ(g_gl_up_diag.flush_calls, c.on ? 1u : 0u) << (c.value ? c.value : "unset");
        EXPECT_EQ(g_gl_up_diag.rects, c.on ? 1u : 0u);
        EXPECT_EQ(g_gl_up_diag.pixels, c.on ? 2u : 0u);
    }
    unsetenv("PSX_RUNTIME_PERF_DIAG");
    gl_perf_diag_reset_for_tests();
}

} // namespace
