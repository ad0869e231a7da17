// Wide render targets: slots, clears, read-out, replay into the margins, the full-width rectangle and
// the wide present; and GP0 fixtures drawn at 16:9 through the software wide surfaces and the GL wide
// targets, whose dumps must agree.
#include "gl_fixture.h"
#include "core/core.h"
#include "frontend/frontend.h"
#include "gpu/widescreen.h"

#include <functional>
#include <vector>

namespace {

// Checks the wide render targets, which widen a 320-pixel framebuffer by a margin on each side.
// The GlWide tests set up a width and a margin, make a base's target current, draw or clear, then
// read the whole target back and probe single pixels around the edges. The parameterised suite
// plays the same GP0 drawing through the software backend and then the GL one, and compares the
// two dumps pixel by pixel. Width, margin, fast mode and ablation are global renderer state, so
// the fixtures put them back around each test.
constexpr uint16_t RED = 0x001F, GREEN = 0x03E0, BLUE = 0x7C00, GREY = 0x4210;
// A framebuffer column x lands at target column x + 53, and 53 + 320 + 53 = 426. The centre is
// therefore columns 53 to 372 and the right margin starts at 373.
constexpr int WIDE_W = 426, MARGIN = 53;

// RGBA bytes of a target pixel straight from the framebuffer, alpha included.
void read_target(GLuint fbo, int x, int y, uint8_t rgba[4])
{
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    gl.ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

// Packs a dump pixel, red in bits 16-23, into the VRAM layout with red in the low five bits:
// 0xFFFF0000 gives 0x001F. Alpha and the low three bits of each channel are dropped, so bit 15
// never shows in a comparison.
uint32_t to555(uint32_t argb)
{
    return ((argb >> 3) & 31) << 10 | ((argb >> 11) & 31) << 5 | ((argb >> 19) & 31);
}

class GlWide : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        // A skip inside the base set-up only returns from that function, so it has to be tested
        // again before any renderer call.
        if (IsSkipped())
            return;
        gl_renderer_set_wide_fast(1);
        gl_renderer_set_ws_ablate(0);
        glb_wide_configure(0, 0);
    }
    void TearDown() override
    {
        if (g_gl.raster_ok)
            glb_wide_configure(0, 0);
        gl_renderer_set_wide_fast(1);
        GlTest::TearDown();
    }
    // Reads back the whole target of a base, shortened to the number of pixels the dump reports.
    // The buffer is fixed at 426 x 512, so capacity may be lowered to test truncation but must not
    // be raised above that.
    std::vector<uint32_t> dump(int base, int* w, int* h, int capacity = WIDE_W * 512)
    {
        std::vector<uint32_t> px(static_cast<size_t>(WIDE_W) * 512);
        const int n = glb_wide_dump_full(px.data(), capacity, w, h, base);
        px.resize(static_cast<size_t>(n));
        return px;
    }
};

TEST_F(GlWide, TargetsPerBaseUpToFour)
{
    glb_wide_configure(WIDE_W, MARGIN);
    glb_wide_set_target(0);
    const GLuint a = g_glw.cur;
    glb_wide_set_target(320);
    const GLuint b = g_glw.cur;
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(wide_fbo_for(0), a);
    // Looking a base up is enough to give it a target: 640 and 100 were never made current, yet
    // they take the third and fourth slots.
    EXPECT_NE(wide_fbo_for(640), 0u);
    EXPECT_NE(wide_fbo_for(100), 0u);
    glb_wide_set_target(200);  // a fifth base: no target, drawing reaches VRAM only
    EXPECT_EQ(g_glw.cur, 0u);
    // A margin change keeps the targets; a width change releases them.
    glb_wide_configure(WIDE_W, 60);
    EXPECT_EQ(wide_fbo_for(0), a);
    glb_wide_configure(430, MARGIN);
    EXPECT_EQ(wide_slot_of(0), -1);
    // Width 0 switches the wide targets off, and the offset becomes 0 even though a margin was
    // passed.
    glb_wide_configure(0, MARGIN);
    EXPECT_EQ(g_glw.w, 0);
    EXPECT_EQ(g_glw.off, 0);
    EXPECT_EQ(wide_fbo_for(0), 0u);
}

TEST_F(GlWide, ClearsMarginsAndReadOut)
{
    glb_wide_configure(WIDE_W, MARGIN);
    glb_wide_clear(0, 0, 512, BLUE | 0x8000);
    uint8_t px[4];
    read_target(wide_fbo_for(0), 100, 3, px);
    EXPECT_EQ(px[2], 255);
    EXPECT_EQ(px[3], 255);  // bit 15 kept as alpha, unlike a VRAM fill
    // The last argument selects the sides: 1 is left, 2 is right, 3 is both. Only rows 0 to 3 are
    // painted.
    glb_wide_clear_margins(0, 0, 4, RED, 1);
    glb_wide_clear_margins(0, 0, 4, GREEN, 2);
    gl_renderer_set_wide_fast(0);  // keep the centre as cleared
    int w = 0, h = 0;
    std::vector<uint32_t> full = dump(0, &w, &h);
    ASSERT_EQ(full.size(), static_cast<size_t>(WIDE_W) * 512);
    EXPECT_EQ(w, WIDE_W);
    EXPECT_EQ(h, 512);
    EXPECT_EQ(to555(full[0]), RED);
    // Columns 52 and 53 straddle the left margin's edge and 372 and 373 the right one's, so a
    // margin that is off by one column fails here.
    EXPECT_EQ(to555(full[52]), RED);
    EXPECT_EQ(to555(full[53]), BLUE);
    EXPECT_EQ(to555(full[372]), BLUE);
    EXPECT_EQ(to555(full[373]), GREEN);
    // Row 4 is the first below the painted margins, so its left edge still has the blue of the
    // clear.
    EXPECT_EQ(to555(full[WIDE_W * 4]), BLUE);
    // The dump is opaque even where the colour, here RED, has bit 15 clear.
    EXPECT_EQ(full[0] >> 24, 0xFFu);

    // Capacity for 100 rows: 100 rows.
    full = dump(0, &w, &h, WIDE_W * 100);
    EXPECT_EQ(full.size(), static_cast<size_t>(WIDE_W) * 100);
    EXPECT_EQ(h, 100);
    // A capacity one pixel short of a single row yields nothing rather than part of a row.
    EXPECT_EQ(dump(0, &w, &h, WIDE_W - 1).size(), 0u);
    EXPECT_EQ(dump(999, &w, &h).size(), 0u);

    // Rows above the target start at row 0.
    std::vector<uint32_t> rows(WIDE_W * 3);
    // The pitch is in bytes (426 * 4) but the result counts pixels: three rows give 1278.
    EXPECT_EQ(glb_render_wide_display(reinterpret_cast<uint8_t*>(rows.data()), WIDE_W * 4, 0, -2, 3), WIDE_W * 3);
    EXPECT_EQ(to555(rows[0]), RED);
    EXPECT_EQ(to555(rows[WIDE_W * 2]), RED);
    EXPECT_EQ(glb_render_wide_display(reinterpret_cast<uint8_t*>(rows.data()), WIDE_W * 4, 999, 0, 1), 0);

    // No margin, or margins covering half the target: nothing.
    glb_wide_configure(WIDE_W, 0);
    glb_wide_clear_margins(0, 0, 4, BLUE, 3);
    // 2 * 213 = 426 leaves no centre. Only the margin changes, so the target and its red survive
    // for the check below.
    glb_wide_configure(WIDE_W, 213);
    glb_wide_clear_margins(0, 0, 4, BLUE, 3);
    full = dump(0, &w, &h);
    EXPECT_EQ(to555(full[0]), RED);
}

TEST_F(GlWide, PrimitivesBeyondTheFramebufferLandInTheMargins)
{
    glb_wide_configure(WIDE_W, MARGIN);
    glb_wide_set_target(0);
    glb_wide_clear(0, 0, 512, 0);
    gl_flat_triangle(-20, 0, 10, 0, -20, 30, RED);
    // A raw 15-bit sprite from x = -20 lands at target column 33.
    std::vector<uint16_t> texels(32 * 16, GREEN);
    gl_transfer(512, 256, 32, 16, texels.data());
    gl_draw_mode(gl_texpage(8, 1, 0, 2));
    gl_sprite(-20, 100, 32, 16, 0, 0);
    int w = 0, h = 0;
    const std::vector<uint32_t> full = dump(0, &w, &h);
    ASSERT_EQ(w, WIDE_W);
    // The triangle's left edge at x = -20 becomes column 53 - 20 = 33, and column 32 beside it
    // must stay black.
    EXPECT_EQ(to555(full[WIDE_W * 1 + 33]), RED);
    EXPECT_EQ(to555(full[WIDE_W * 1 + 32]), 0u);
    EXPECT_EQ(to555(full[WIDE_W * 100 + 33]), GREEN);
    EXPECT_EQ(to555(full[WIDE_W * 100 + 32]), 0u);
    // The sprite is 32 x 16, so it ends at column 33 + 31 = 64 and row 100 + 15 = 115. Column 64
    // is already in the centre, so the sprite has to join up across the margin's edge.
    EXPECT_EQ(to555(full[WIDE_W * 115 + 64]), GREEN);
    EXPECT_EQ(to555(full[WIDE_W * 115 + 65]), 0u);
    EXPECT_EQ(gl_test_vram()[1024 * 1], RED);  // VRAM clips at column 0
    EXPECT_EQ(gl_test_vram()[1024 * 100], GREEN);

    // Without a current target nothing more reaches it.
    glb_wide_disable_target();
    gl_flat_triangle(-20, 200, 10, 200, -20, 230, BLUE);
    EXPECT_EQ(to555(dump(0, &w, &h)[WIDE_W * 201 + 33]), 0u);
}

TEST_F(GlWide, AblationOneStopsReplaysAndClears)
{
    glb_wide_configure(WIDE_W, MARGIN);
    glb_wide_set_target(0);
    glb_wide_clear(0, 0, 512, 0);
    gl_renderer_set_ws_ablate(1);
    glb_wide_clear(0, 0, 512, GREY);
    gl_flat_triangle(-20, 0, 10, 0, -20, 30, RED);
    // Drawing is batched, so the triangle has to be flushed while ablation is still on; otherwise
    // its replay could run after the switch is back at 0.
    flush_batches();
    gl_renderer_set_ws_ablate(0);
    int w = 0, h = 0;
    const std::vector<uint32_t> full = dump(0, &w, &h);
    EXPECT_EQ(to555(full[WIDE_W * 1 + 33]), 0u);
    // Row 300 is far from the triangle, so a zero there shows that the grey clear was stopped too.
    EXPECT_EQ(to555(full[WIDE_W * 300 + 5]), 0u);
}

TEST_F(GlWide, FullWidthRectangleCoversTheMarginsOnce)
{
    glb_wide_configure(WIDE_W, MARGIN);
    glb_wide_set_target(0);
    glb_wide_clear(0, 0, 512, 0);
    gl_flat_triangle(-40, 10, 0, 10, -40, 20, RED);
    gl_flat_rect(0, 12, 320, 4, GREY, true);  // semi-transparent, mode 0: (B + F) / 2 once
    int w = 0, h = 0;
    const std::vector<uint32_t> full = dump(0, &w, &h);
    // Half of grey (16) over red (31) and over black, blended once.
    EXPECT_EQ(to555(full[WIDE_W * 12 + 20]), 8u << 10 | 8u << 5 | 23u);
    for (const int x : {0, 400, 425})
        EXPECT_EQ(to555(full[WIDE_W * 12 + x]), 0x2108u) << x;
    EXPECT_EQ(to555(full[WIDE_W * 16 + 0]), 0u);
}

TEST_F(GlWide, PresentShowsAnExistingTargetOnly)
{
    EXPECT_EQ(gl_renderer_present_wide_fbo(0, 0, 240, 0), 0);
    glb_wide_configure(WIDE_W, MARGIN);
    glb_wide_set_target(0);
    EXPECT_EQ(gl_renderer_present_wide_fbo(320, 0, 240, 0), 0);
    gl_renderer_invalidate_present();
    EXPECT_EQ(gl_renderer_present_wide_fbo(0, 0, 240, 0), 1);
    GlPresentRingEntry e{};
    ASSERT_EQ(gl_renderer_pres_get(gl_renderer_pres_total() - 1, &e), 1);
    EXPECT_EQ(e.kind, PRESENT_KIND_WIDE);
    EXPECT_EQ(e.src_w, WIDE_W);
    EXPECT_EQ(e.src_h, 240);
    EXPECT_EQ(g_bdg_w, static_cast<uint32_t>(WIDE_W));
    EXPECT_EQ(g_bdg_off, static_cast<uint32_t>(MARGIN));
}

// ---- software and GL wide dumps of the same GP0 fixtures ----

struct WideDump {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
};

// Sets a 320 x 240 display at base 0 with 16:9 native wide output. The horizontal range runs from
// 0x260 to 0xC60, which is 2560 dots or 320 pixels of 8. The drawing area comes last, once the
// display it belongs to is known.
void native_wide_16_9_display()
{
    gpu_ws_set_full_2d(1);
    gpu_ws_configure(16, 9, 0, 0, WS_MODE_NATIVE_WIDE);
    gpu_write_gp1(0x08000001);  // 320 mode
    gpu_write_gp1(0x06C60260);  // horizontal range
    gpu_write_gp1(0x07040010);  // lines 16-256
    gpu_write_gp1(0x05000000);  // display at (0, 0)
    gpu_write_gp1(0x03000000);  // display on
    gl_gp0({0xE3000000, 0xE4000000 | (239u << 10) | 319u});  // drawing area of the framebuffer
}

void ws_back_to_4_3()
{
    gpu_ws_configure(4, 3, 0, 0, WS_MODE_OFF);
    gpu_ws_set_full_2d(0);
}

// Runs one drawing on a freshly reset GPU with the chosen backend and returns the dump of base 0.
// The widescreen mode is set before the clears because the target has to exist by then.
WideDump run_wide(bool use_gl, const std::function<void()>& draw)
{
    if (use_gl) {
        gl_test_reset_gpu();
    } else {
        gr_set_backend_table(&SW_BACKEND);
        gpu_init();
        gr_set_scale(1);
    }
    native_wide_16_9_display();
    // The same grey in VRAM and across the whole target: the fast mode takes the centre from VRAM.
    gl_fill(0, 0, 320, 256, GREY);
    gl_fill(0, 256, 320, 256, GREY);
    gr_wide_clear(0, 0, 512, GREY);
    draw();
    WideDump d;
    d.px.resize(static_cast<size_t>(WIDE_W) * 512);
    const int n = gr_wide_dump_full(d.px.data(), static_cast<int>(d.px.size()), &d.w, &d.h, 0);
    // A dump that fails leaves an empty vector, which the size checks in compare then report.
    d.px.resize(static_cast<size_t>(n > 0 ? n : 0));
    // Width 0 releases the targets, so the next run starts without pixels from this one.
    gr_wide_configure(0, 0);
    ws_back_to_4_3();
    return d;
}

struct WideCase {
    const char* name;
    std::function<void()> draw;
};

const WideCase WIDE_CASES[] = {
    {"left_triangle", [] { gl_flat_triangle(-20, 0, 10, 0, -20, 30, RED); }},
    {"right_rect", [] { gl_flat_rect(300, 40, 60, 10, BLUE); }},
    {"both_sides", [] {
         // Covers x = -50 to 369, columns 3 to 422, so three columns of grey remain at each end of
         // the target.
         gl_flat_rect(-50, 60, 420, 6, GREEN);
         // The vertices at x = 372 map to column 425, the last one of the target.
         gl_flat_triangle(300, 80, 372, 80, 372, 152, RED);
     }},
    {"semi_over_margin", [] {
         gl_flat_rect(-30, 100, 40, 20, RED);
         // Overlaps the red rectangle for x = -20 to 9, so the blend runs on both sides of the
         // margin's edge at x = 0.
         gl_flat_rect(-20, 110, 40, 20, BLUE, true);
     }},
    {"full_width_rect", [] {
         // Puts red in the left margin first, so the full-width rectangle that follows has
         // something to cover there.
         gl_flat_triangle(-40, 150, 0, 150, -40, 170, RED);
         gl_flat_rect(0, 160, 320, 4, GREEN);
     }},
};

class GlWideAgainstSoftware : public GlWide, public ::testing::WithParamInterface<WideCase> {
protected:
    void compare(const WideCase& c, int fast);
    void TearDown() override
    {
        // run_wide already does this at its end; repeating it here keeps 16:9 from reaching later
        // tests when a run is left early.
        ws_back_to_4_3();
        GlWide::TearDown();
    }
};

TEST_P(GlWideAgainstSoftware, DumpsAgree)
{
    const WideCase& c = GetParam();
    // A fatal assertion in compare only leaves compare, so the other mode is still tried.
    for (const int fast : {1, 0})
        compare(c, fast);
}

void GlWideAgainstSoftware::compare(const WideCase& c, int fast)
{
    SCOPED_TRACE(fast ? "fast mode: centre from VRAM" : "every draw replayed");
    gl_renderer_set_wide_fast(fast);
    const WideDump sw = run_wide(false, c.draw);
    const WideDump gpu = run_wide(true, c.draw);
    ASSERT_EQ(sw.w, WIDE_W);
    ASSERT_EQ(sw.h, 512);
    ASSERT_EQ(gpu.w, sw.w);
    ASSERT_EQ(gpu.h, sw.h);
    ASSERT_EQ(gpu.px.size(), sw.px.size());
    // Both start from the grey clear; the primitives must have reached the margins.
    size_t margin_hits = 0, diffs = 0;
    std::string first;
    for (int y = 0; y < sw.h; ++y)
        for (int x = 0; x < sw.w; ++x) {
            const size_t i = static_cast<size_t>(y) * sw.w + x;
            const uint32_t a = to555(sw.px[i]), b = to555(gpu.px[i]);
            // Counts margin pixels of the software dump that are no longer grey. Without this
            // count, two dumps in which nothing was drawn would agree and pass.
            margin_hits += (x < MARGIN || x >= WIDE_W - MARGIN) && a != GREY;
            if (a != b && diffs++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): software " + std::to_string(a) +
                        ", GL " + std::to_string(b);
        }
    EXPECT_GT(margin_hits, 0u);
    EXPECT_EQ(diffs, 0u) << c.name << ", first at " << first;
}

// The case names become part of the test names, so they may contain only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, GlWideAgainstSoftware, ::testing::ValuesIn(WIDE_CASES),
                         [](const ::testing::TestParamInfo<WideCase>& i) { return std::string(i.param.name); });

} // namespace
