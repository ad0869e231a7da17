// Presenter: fit, short frames, scanlines, bezel, hold, present skipping, screenshots read back
// through the presenter's PNG writer, blending configuration and diagnostics.
#include "gpu/gl/gl_fixture.h"
#include "frontend/frontend.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Pixels are packed three bytes each with no row padding, and row 0 is the top row of the picture.
// at() checks no bounds: in a 200-wide image (5, 50) starts at byte (50 * 200 + 5) * 3 = 30015.
struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
};

// Asking stb for 3 channels gives RGB whatever the file stores, so the factor 3 in Image::at
// holds. A file that is absent or unreadable leaves rgb empty, which is why tests assert the size
// before they look at pixels.
Image decode_png(const fs::path& p)
{
    Image img;
    int n = 0;
    unsigned char* d = stbi_load(p.c_str(), &img.w, &img.h, &n, 3);
    if (d) {
        img.rgb.assign(d, d + static_cast<size_t>(img.w) * img.h * 3);
        stbi_image_free(d);
    }
    return img;
}

// Adds to GlTest a scratch directory, known presenter settings, windows of an exact drawable size
// and screenshots as decoded images. Presenter settings and g_gl are process-wide, so SetUp puts
// them back for each test rather than relying on the test before.
class GlPresenterTest : public GlTest {
protected:
    void SetUp() override
    {
        // GTEST_SKIP in the base SetUp returns from that function only. Without the IsSkipped()
        // check the setters below would run with no GL context.
        GlTest::SetUp();
        if (IsSkipped())
            return;
        // The process id keeps test processes that run at the same time out of each other's files.
        dir_ = fs::temp_directory_path() / ("corv_gl_present_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        gl_renderer_set_display_aspect(4, 3);
        gl_renderer_set_scanlines(0, 0.5f);
        gl_renderer_set_bezel(nullptr, 0, 0);
        gl_renderer_set_interpolation(0, 60.0, 0.0, 59.94, 0);
        gl_renderer_set_interpolation_suspended(0);
        // Forgets the frame of the previous test, which could otherwise count as unchanged and be
        // skipped, or be shown again by a hold.
        gl_renderer_invalidate_present();
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp. Then sized_ is false and dir_ is empty, so
        // this call and the removal below have nothing to do.
        drop_sized_window();
        // The error_code overload keeps a failed deletion from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
        GlTest::TearDown();
    }
    // Presents into a window of w x h made for that size, with the same context: resizing the offscreen
    // window does not resize its surface. The windows live as long as the process (destroying one leaks
    // inside the driver). False when the drawable does not have that size (the test then skips).
    bool window(int w, int h)
    {
        static std::map<std::pair<int, int>, SDL_Window*> windows;
        // The reference stores a new window straight into the map under its size, so later tests
        // that want the same size share it. A failed creation leaves null there and is tried again
        // on the next call.
        SDL_Window*& win = windows[{w, h}];
        if (!win)
            win = SDL_CreateWindow("corvantis-gl-test", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!win || SDL_GL_MakeCurrent(win, g_gl.ctx) != 0) {
            drop_sized_window();
            return false;
        }
        g_gl.win = win;
        // Set before the size is compared, so that TearDown goes back to the shared window even
        // when the drawable has another size and the test skips.
        sized_ = true;
        int W = 0, H = 0;
        drawable_size(&W, &H);
        return W == w && H == h;
    }
    // Makes the shared window current again and points g_gl.win at it, so the next test does not
    // start on a leftover size. gl_test_window() hands back its cached window here, and the sized
    // window stays in the map for reuse.
    void drop_sized_window()
    {
        if (!sized_)
            return;
        std::string why;
        SDL_Window* shared = gl_test_window(&why);
        SDL_GL_MakeCurrent(shared, g_gl.ctx);
        g_gl.win = shared;
        sized_ = false;
    }
    bool sized_ = false;
    // Asks for a screenshot, runs the present and decodes the file.
    template <class F> Image shot(F&& present)
    {
        // Each shot gets a new file name, so a present that writes nothing cannot pass by decoding
        // an earlier picture.
        const fs::path p = dir_ / ("shot" + std::to_string(n_++) + ".png");
        // The request has to come before the present, because the present is what writes the file.
        // The file is read as soon as present() returns.
        EXPECT_EQ(present_shot_request(p.c_str()), 1);
        present();
        return decode_png(p);
    }
    GlPresentRingEntry last_entry()
    {
        GlPresentRingEntry e{};
        // Ring entries are numbered from 0 over the whole process, so the newest one is the total
        // minus one.
        gl_renderer_pres_get(gl_renderer_pres_total() - 1, &e);
        return e;
    }
    fs::path dir_;
    int n_ = 0;
};

// This has to be a macro: GTEST_SKIP returns from the function it stands in, and inside a helper
// it would leave only the helper. A test may use it several times to change window size midway.
#define NEED_WINDOW(w, h)                                                                                     \
    if (!window(w, h))                                                                                        \
    GTEST_SKIP() << "the drawable does not follow window resizes here"

// Words are 0xAARRGGBB, so 0xFFFF0000 is opaque red. Rows follow each other without padding.
std::vector<uint32_t> solid_frame(int w, int h, uint32_t argb) { return std::vector<uint32_t>(static_cast<size_t>(w) * h, argb); }

// Compares exactly, with no tolerance. It prints the pixel on a mismatch because EXPECT_TRUE would
// report only "false".
bool is_rgb(const uint8_t* p, int r, int g, int b)
{
    if (p[0] == r && p[1] == g && p[2] == b)
        return true;
    std::printf("pixel %d %d %d\n", p[0], p[1], p[2]);
    return false;
}

} // namespace

// The smaller of the two scales decides and the remainder is halved. For 4:3 in 1920 x 1080 the
// width is 1080 * 4 / 3 = 1440 and x is (1920 - 1440) / 2 = 240. The 201 x 100 row pins the
// rounding: 133.3 becomes 133, and 68 spare columns give x = 34.
TEST(GlPresenterFit, LetterboxAndPillarboxTable)
{
    struct Case {
        int num, den, W, H;
        GlViewport want;
    } cases[] = {
        {4, 3, 1920, 1080, {240, 0, 1440, 1080}},
        {16, 9, 1920, 1080, {0, 0, 1920, 1080}},
        {4, 3, 1000, 1000, {0, 125, 1000, 750}},
        {4, 3, 201, 100, {34, 0, 133, 100}},
    };
    for (const Case& c : cases) {
        const GlViewport vp = fit_viewport(c.num, c.den, c.W, c.H);
        EXPECT_EQ(vp.x, c.want.x) << c.W << "x" << c.H;
        EXPECT_EQ(vp.y, c.want.y) << c.W << "x" << c.H;
        EXPECT_EQ(vp.w, c.want.w) << c.W << "x" << c.H;
        EXPECT_EQ(vp.h, c.want.h) << c.W << "x" << c.H;
    }
}

TEST(GlPresenterSetters, InvalidValuesFallBackOrAreIgnored)
{
    gl_renderer_set_display_aspect(0, 9);
    EXPECT_EQ(g_pr.aspect_num, 4);
    EXPECT_EQ(g_pr.aspect_den, 3);
    // 2 is accepted and 4 is ignored, so the filter keeps its last valid value instead of
    // returning to a default.
    gl_renderer_set_fmv_filter(2);
    gl_renderer_set_fmv_filter(4);
    EXPECT_EQ(g_pr.fmv_filter, 2);
    // A strength above the range is clamped to 1, not refused.
    gl_renderer_set_scanlines(1, 3.0f);
    float s = 0.0f;
    EXPECT_EQ(gl_renderer_get_scanlines(&s), 1);
    EXPECT_FLOAT_EQ(s, 1.0f);
    gl_renderer_set_scanlines(0, 0.5f);
    gl_renderer_set_fmv_filter(0);
    EXPECT_EQ(gl_renderer_set_ws_ablate(7), 0);
    EXPECT_EQ(gl_renderer_get_ws_ablate(), 0u);
    char buf[4];
    // The text "[]" needs three bytes with its terminator. A size of 2 therefore yields 0, while
    // the full buffer yields the length without the terminator.
    EXPECT_EQ(vk_perf_json(buf, 2), 0);
    EXPECT_EQ(vk_perf_json(buf, sizeof buf), 2);
    EXPECT_STREQ(buf, "[]");
}

// The blending configuration: target rate, validation and the state it reports.
TEST(GlBlendingConfig, ScheduleRatesTable)
{
    struct Case {
        double host, target_fps, guest;
        uint32_t enabled;
        double target;
    } cases[] = {
        {144.0, 0.0, 59.94, 1, 144.0},  {60.0, 120.0, 59.94, 1, 120.0}, {120.0, 0.0, 59.94, 1, 120.0},
        {50.0, 0.0, 59.94, 1, 59.94},   {60.0, 0.0, 0.5, 0, 0.0},       {60.0, 1200.0, 59.94, 0, 0.0},
    };
    for (const Case& c : cases) {
        gl_renderer_set_interpolation(1, c.host, c.target_fps, c.guest, 0);
        // Start values that no row expects, so an output left unwritten fails the comparison.
        uint32_t enabled = 9;
        double target = -1.0, host = -1.0;
        gl_renderer_interpolation_diag(&enabled, nullptr, nullptr, &host, &target, nullptr);
        EXPECT_EQ(enabled, c.enabled) << c.host << " " << c.target_fps << " " << c.guest;
        EXPECT_DOUBLE_EQ(target, c.target);
        EXPECT_DOUBLE_EQ(host, c.host);
    }
    gl_renderer_set_interpolation(0, 60.0, 0.0, 59.94, 0);
}

// The columns on both sides of each edge are checked, so a shift of one pixel fails. The frame is
// only 32 pixels wide yet fills 133 columns: the display aspect sets the shape, not the pixel
// count of the frame.
TEST_F(GlPresenterTest, CpuFramePillarboxAndLetterbox)
{
    NEED_WINDOW(200, 100);
    const auto white = solid_frame(32, 240, 0xFFFFFFFFu);
    Image img = shot([&] { gl_renderer_present(white.data(), 32, 240, 0, 0, 0); });
    ASSERT_EQ(img.w, 200);
    ASSERT_EQ(img.h, 100);
    // 4:3 in 200 x 100: 133 columns from x = 33.
    EXPECT_TRUE(is_rgb(img.at(32, 50), 0, 0, 0));
    EXPECT_TRUE(is_rgb(img.at(33, 50), 255, 255, 255));
    EXPECT_TRUE(is_rgb(img.at(165, 50), 255, 255, 255));
    EXPECT_TRUE(is_rgb(img.at(166, 50), 0, 0, 0));
    GlPresentRingEntry e = last_entry();
    EXPECT_EQ(e.kind, PRESENT_KIND_CPU);
    EXPECT_EQ(e.vp_x, 33);
    EXPECT_EQ(e.vp_w, 133);
    EXPECT_EQ(e.src_h, 240);

    NEED_WINDOW(100, 100);
    img = shot([&] { gl_renderer_present(white.data(), 32, 240, 0, 0, 0); });
    // 75 rows from GL y = 12, i.e. image rows 13..87.
    EXPECT_TRUE(is_rgb(img.at(50, 12), 0, 0, 0));
    EXPECT_TRUE(is_rgb(img.at(50, 13), 255, 255, 255));
    EXPECT_TRUE(is_rgb(img.at(50, 87), 255, 255, 255));
    EXPECT_TRUE(is_rgb(img.at(50, 88), 0, 0, 0));
}

// The window is exactly 4:3, so the borders come only from the short frame. 120 of 240 lines take
// 120 * 120 / 240 = 60 rows, starting at (120 - 60) / 2 = 30.
TEST_F(GlPresenterTest, ShortFrameIsCentredInA240LineScreen)
{
    NEED_WINDOW(160, 120);
    const auto red = solid_frame(16, 120, 0xFFFF0000u);
    const Image img = shot([&] { gl_renderer_present(red.data(), 16, 120, 0, 0, 0); });
    const GlPresentRingEntry e = last_entry();
    EXPECT_EQ(e.vp_h, 60);
    EXPECT_EQ(e.vp_y, 30);
    EXPECT_TRUE(is_rgb(img.at(80, 29), 0, 0, 0));
    EXPECT_TRUE(is_rgb(img.at(80, 30), 255, 0, 0));
    EXPECT_TRUE(is_rgb(img.at(80, 89), 255, 0, 0));
    EXPECT_TRUE(is_rgb(img.at(80, 90), 0, 0, 0));
    // 224 lines fill the fitted height.
    const auto tall = solid_frame(16, 224, 0xFFFF0000u);
    gl_renderer_present(tall.data(), 16, 224, 0, 0, 0);
    // Scaled like the short frame, 224 lines would take 112 rows. The full 120 shows that this
    // height counts as a whole screen.
    EXPECT_EQ(last_entry().vp_h, 120);
}

TEST_F(GlPresenterTest, ScanlinesNeedMagnification)
{
    const auto white = solid_frame(8, 200, 0xFFFFFFFFu);
    gl_renderer_set_scanlines(1, 1.0f);
    NEED_WINDOW(600, 450);  // 2.25 times: gate 1
    Image img = shot([&] { gl_renderer_present(white.data(), 8, 200, 0, 0, 0); });
    // Counts rows down one column by their red value. Rows between 60 and 180 belong to neither
    // group, so the test does not depend on the exact beam profile.
    int dark = 0, bright = 0;
    for (int y = 0; y < img.h; ++y) {
        dark += img.at(300, y)[0] < 60;
        bright += img.at(300, y)[0] > 180;
    }
    EXPECT_GT(dark, 20);
    EXPECT_GT(bright, 20);  // beam peaks reach about 0.87 at 2.25x

    NEED_WINDOW(266, 200);  // fitted 199 lines high: no magnification, no scanlines
    img = shot([&] { gl_renderer_present(white.data(), 8, 200, 0, 0, 0); });
    // The 199-line fit leaves one row of the window uncovered, so the loop stays off the outermost
    // rows.
    for (int y = 1; y < 199; ++y)
        ASSERT_TRUE(is_rgb(img.at(133, y), 255, 255, 255)) << y;
    gl_renderer_set_scanlines(0, 0.5f);
}

TEST_F(GlPresenterTest, VramPathDrawsBezelInBorders)
{
    NEED_WINDOW(200, 100);
    gl_fill(0, 0, 320, 240, 0x001F);  // red in 5-5-5
    // Four opaque blue pixels in R, G, B, A byte order.
    const uint8_t bezel[4 * 4] = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    ASSERT_EQ(gl_renderer_set_bezel(bezel, 2, 2), 1);
    EXPECT_EQ(gl_renderer_has_bezel(), 1);
    Image img = shot([&] { gl_renderer_present_vram(0, 0, 320, 240, 0, 0); });
    EXPECT_TRUE(is_rgb(img.at(5, 50), 0, 0, 255));
    // The 5-bit red of 31 comes out as 31 << 3 = 248, not 255. Other tests that present from VRAM
    // expect 248 for the same reason.
    EXPECT_TRUE(is_rgb(img.at(100, 50), 248, 0, 0));
    EXPECT_TRUE(is_rgb(img.at(195, 50), 0, 0, 255));
    EXPECT_EQ(last_entry().kind, PRESENT_KIND_VRAM);
    // The CPU path draws no bezel.
    const auto white = solid_frame(8, 240, 0xFFFFFFFFu);
    img = shot([&] { gl_renderer_present(white.data(), 8, 240, 0, 0, 0); });
    EXPECT_TRUE(is_rgb(img.at(5, 50), 0, 0, 0));
    EXPECT_EQ(gl_renderer_set_bezel(nullptr, 0, 0), 1);
    EXPECT_EQ(gl_renderer_has_bezel(), 0);
}

// Relies on present_probe_take() clearing its counters: each take below sees only the presents
// since the one before.
TEST_F(GlPresenterTest, SkipsUnchangedVramUntilInvalidated)
{
    NEED_WINDOW(64, 48);
    gl_renderer_present_vram(0, 0, 320, 240, 0, 0);  // last path becomes VRAM
    for (int i = 0; i < GL_FORCED_PRESENTS; ++i)
        gl_renderer_present_vram(0, 0, 320, 240, 0, 0);
    // Comes after the loop has used up the forced presents, so that only the following present is
    // counted.
    gl_renderer_present_probe_reset();
    gl_renderer_present_vram(0, 0, 320, 240, 0, 0);
    uint64_t skips = 0, swaps = 0;
    int force = -1;
    gl_renderer_present_probe_take(&skips, &swaps, nullptr, &force);
    EXPECT_EQ(skips, 1u);
    EXPECT_EQ(swaps, 0u);
    EXPECT_EQ(force, 0);

    // A drawing inside the rectangle makes the next present happen.
    gl_fill(16, 16, 16, 16, 0x7FFF);
    EXPECT_EQ(gl_renderer_present_rect_dirty(0, 0, 320, 240), 1);
    gl_renderer_present_vram(0, 0, 320, 240, 0, 0);
    // The present itself clears the dirty state. The query above does not, or the present between
    // them would have been skipped.
    EXPECT_EQ(gl_renderer_present_rect_dirty(0, 0, 320, 240), 0);
    // A drawing outside it does not.
    gl_fill(512, 256, 16, 16, 0x7FFF);
    gl_renderer_present_vram(0, 0, 320, 240, 0, 0);
    gl_renderer_present_probe_take(&skips, &swaps, nullptr, nullptr);
    EXPECT_EQ(skips, 1u);
    EXPECT_EQ(swaps, 1u);

    gl_renderer_invalidate_present();
    // One present more than the forced number: the forced ones all swap, and the extra one is
    // skipped because nothing was drawn.
    for (int i = 0; i < GL_FORCED_PRESENTS + 1; ++i)
        gl_renderer_present_vram(0, 0, 320, 240, 0, 0);
    gl_renderer_present_probe_take(&skips, &swaps, nullptr, &force);
    EXPECT_EQ(swaps, static_cast<uint64_t>(GL_FORCED_PRESENTS));
    EXPECT_EQ(skips, 1u);
    EXPECT_EQ(force, 0);
}

TEST_F(GlPresenterTest, HoldRepresentsAndKeepsCaptureShape)
{
    NEED_WINDOW(128, 96);
    EXPECT_EQ(gl_renderer_present_hold_last(), 0);  // invalidated: nothing held
    gl_fill(0, 0, 320, 240, 0x03E0);
    const Image first = shot([&] { gl_renderer_present_vram(0, 0, 320, 240, 0, 0); });
    const uint64_t entries = gl_renderer_pres_total();
    const Image again = shot([&] { EXPECT_EQ(gl_renderer_present_hold_last(), 1); });
    EXPECT_EQ(again.rgb, first.rgb);
    EXPECT_EQ(gl_renderer_pres_total(), entries);  // the hold writes no ring entry

    // Captured at 4:3, shown in a wider window: pillarboxed to the capture's shape.
    NEED_WINDOW(192, 108);
    // 4:3 in 192 x 108 is 144 columns from (192 - 144) / 2 = 24, so the picture covers columns 24
    // to 167.
    const Image wide = shot([&] { EXPECT_EQ(gl_renderer_present_hold_last(), 1); });
    EXPECT_TRUE(is_rgb(wide.at(23, 54), 0, 0, 0));
    EXPECT_TRUE(is_rgb(wide.at(24, 54), 0, 248, 0));
    EXPECT_TRUE(is_rgb(wide.at(167, 54), 0, 248, 0));
    EXPECT_TRUE(is_rgb(wide.at(168, 54), 0, 0, 0));
}

TEST_F(GlPresenterTest, BlankPresentAndScreenshotFailure)
{
    NEED_WINDOW(64, 48);
    const Image img = shot([&] { gl_renderer_present_blank(); });
    ASSERT_EQ(img.w, 64);
    EXPECT_TRUE(is_rgb(img.at(32, 24), 0, 0, 0));
    EXPECT_EQ(last_entry().kind, PRESENT_KIND_BLANK);
    EXPECT_EQ(last_entry().vp_w, 64);
    const uint32_t seq = present_shot_seq();
    // The directory does not exist, so the PNG cannot be written. The request is still accepted,
    // and the failure shows only after the present: the sequence number moves on and the ok flag
    // is 0.
    ASSERT_EQ(present_shot_request((dir_ / "missing" / "x.png").c_str()), 1);
    gl_renderer_present_blank();
    EXPECT_NE(present_shot_seq(), seq);
    EXPECT_EQ(present_shot_ok(), 0u);
}

TEST_F(GlPresenterTest, BlendedPresentsShowTheCapture)
{
    NEED_WINDOW(64, 48);
    gl_fill(0, 0, 320, 240, 0x7C00);  // blue
    gl_renderer_set_interpolation(1, 120.0, 120.0, 60.0, 0);
    ASSERT_EQ(gl_renderer_interpolation_owns_cadence(), 1);
    uint64_t swaps0 = 0, swaps1 = 0;
    // The swap counter runs on across tests, so only the difference between two readings means
    // anything.
    gl_renderer_interpolation_diag(nullptr, nullptr, nullptr, nullptr, nullptr, &swaps0);
    const Image img = shot([&] { gl_renderer_present_vram(0, 0, 320, 240, 0, 0); });
    int valid = 0;
    gl_renderer_interpolation_diag(nullptr, nullptr, &valid, nullptr, nullptr, &swaps1);
    EXPECT_EQ(valid, 1);
    EXPECT_GE(swaps1 - swaps0, 1u);
    EXPECT_EQ(last_entry().kind, PRESENT_KIND_BLENDED);
    ASSERT_EQ(img.w, 64);
    EXPECT_TRUE(is_rgb(img.at(32, 24), 0, 0, 248));
    // Suspending drops the captured frame as well as the cadence, so valid goes back to 0.
    gl_renderer_set_interpolation_suspended(1);
    EXPECT_EQ(gl_renderer_interpolation_owns_cadence(), 0);
    gl_renderer_interpolation_diag(nullptr, nullptr, &valid, nullptr, nullptr, nullptr);
    EXPECT_EQ(valid, 0);
    gl_renderer_set_interpolation_suspended(0);
    gl_renderer_set_interpolation(0, 60.0, 0.0, 59.94, 0);
}

// After 5000 writes the oldest entry kept is 5000 - 4096 = 904. Index 900 has been overwritten and
// 5000 is not written yet. src_x carries the loop index, which shows that the right entry comes
// back.
TEST_F(GlPresenterTest, PresentRingKeepsTheLast4096)
{
    const uint64_t base = gl_renderer_pres_total();
    for (int i = 0; i < 5000; ++i)
        pres_ring_write(PRESENT_KIND_BLANK, i, 0, 0, 0, {0, 0, 1, 1});
    GlPresentRingEntry e{};
    EXPECT_EQ(gl_renderer_pres_get(base + 900, &e), 0);
    ASSERT_EQ(gl_renderer_pres_get(base + 904, &e), 1);
    EXPECT_EQ(e.src_x, 904);
    EXPECT_EQ(e.src_probed, 0);
    EXPECT_EQ(e.gl_error, 0);
    EXPECT_EQ(gl_renderer_pres_get(base + 5000, &e), 0);
}

TEST_F(GlPresenterTest, FboPeekAndVramDiff)
{
    uint16_t px[8] = {};
    // 1020 + 8 passes the 1024-pixel width, and such a read is refused rather than wrapped.
    EXPECT_EQ(gl_renderer_fbo_peek(1020, 0, 8, 1, px), 0);
    gl_fill(16, 0, 16, 1, 0x1234 & 0x7FFF);
    ASSERT_EQ(gl_renderer_fbo_peek(16, 0, 8, 1, px), 1);
    EXPECT_EQ(px[0], 0x1234 & 0x7FFF);

    make_cpu_current();
    uint32_t count = 99;
    int box[4] = {};
    int pos[16] = {};
    uint32_t vals[8] = {};
    EXPECT_EQ(gl_renderer_vram_diff(&count, box, pos, vals), 1);
    EXPECT_EQ(count, 0u);
    // With no difference the box stays inverted, its minimum at 1024, 512 and its maximum at -1,
    // so callers must look at the count first.
    EXPECT_EQ(box[0], 1024);
    EXPECT_EQ(box[1], 512);
    EXPECT_EQ(box[2], -1);
    EXPECT_EQ(box[3], -1);

    // 2,000 words changed in the CPU copy only.
    for (int i = 0; i < 2000; ++i)
        g_gl.vram[1024 * 100 + i] ^= 0x0001;
    // The 2000 words fill row 100 and 976 pixels of row 101. Positions are x, y pairs: the third
    // sample is difference 1954, which lies at x = 1954 - 1024 = 930 in row 101. In vals the CPU
    // word is the high half and the GPU word the low half, hence 0x00010000.
    EXPECT_EQ(gl_renderer_vram_diff(&count, box, pos, vals), 4);
    EXPECT_EQ(count, 2000u);
    EXPECT_EQ(pos[0], 0);
    EXPECT_EQ(pos[1], 100);
    EXPECT_EQ(pos[2], 977);
    EXPECT_EQ(pos[4], 1954 - 1024);
    EXPECT_EQ(pos[5], 101);
    EXPECT_EQ(vals[0], 0x00010000u);
    // The same XOR again restores the CPU copy, so both copies agree when the test ends.
    for (int i = 0; i < 2000; ++i)
        g_gl.vram[1024 * 100 + i] ^= 0x0001;
}
