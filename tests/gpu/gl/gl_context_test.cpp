// Context and pipeline initialisation in child processes (each needs a process without a context):
// a missing required entry point fails the pipeline and leaves no context, missing timer queries do
// not, and drawing before the context exists goes to the software rasteriser and reaches the GPU
// copy through the initial whole-VRAM upload.
#include "gl_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

class GlContext : public ::testing::Test {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        std::string why;
        if (!gl_test_window(&why))
            GTEST_SKIP() << "GL 3.3 unavailable: " << why;
    }
};

void init_without(const char* name)
{
    std::string why;
    SDL_Window* w = gl_test_window(&why);
    gl_test_hide_entry_point(name);
    const int ok = gl_renderer_init_context(w);
    std::exit(ok ? 1 : (g_gl.ctx == nullptr && g_gl.raster_ok == 0 ? 0 : 2));
}

TEST_F(GlContext, MissingRequiredEntryPointFailsThePipeline)
{
    EXPECT_EXIT(init_without("glFramebufferRenderbuffer"), ::testing::ExitedWithCode(0), "");
}

TEST_F(GlContext, MissingTimerQueriesStillInitialise)
{
    EXPECT_EXIT(init_without("glQueryCounter"), ::testing::ExitedWithCode(1), "");
}

void draw_before_context()
{
    gr_set_backend_table(gl_backend_get());
    gpu_init();
    gl_gp0({0xE3000000, 0xE4000000 | (511u << 10) | 1023u});
    gl_flat_rect(0, 0, 4, 4, 0x001F);
    if (gpu_get_vram()[0] != 0x001F)
        std::exit(3);
    std::string why;
    if (!gl_renderer_init_context(gl_test_window(&why)))
        std::exit(4);
    gl_flat_rect(100, 0, 4, 4, 0x03E0);
    const uint16_t* v = gl_test_vram();
    std::exit(v[0] == 0x001F && v[100] == 0x03E0 && g_gl.scale == 1 ? 0 : 5);
}

TEST_F(GlContext, DrawsBeforeTheContextReachTheGpuCopy)
{
    EXPECT_EXIT(draw_before_context(), ::testing::ExitedWithCode(0), "");
}

} // namespace

namespace {

// Fills, copies, sprites, flat rectangles and the mask flags at internal scale 2 pack back to the native
// image the software rasteriser draws.
void scaled_sequence()
{
    std::vector<uint16_t> p(32 * 16);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<uint16_t>(((i * 53 + 7) & 0x7FFF) | 1);  // bit 15 clear: the renderers differ there
    gl_gp0({0xE3000000, 0xE4000000 | (511u << 10) | 1023u});
    gl_transfer(512, 0, 32, 16, p.data());
    gl_fill(1008, 500, 32, 16, 0x1234);
    gl_draw_mode(gl_texpage(8, 0, 0, 2));
    gl_sprite(10, 10, 32, 16, 0, 0);
    gl_flat_rect(20, 12, 8, 8, 0x03E0, true);
    gl_gp0({0x80000000, gl_xy(10, 10), gl_xy(12, 11), gl_xy(30, 14)});
    gl_mask_bits(1, 1);
    gl_flat_rect(0, 0, 64, 40, 0x001F);
    gl_gp0({0x80000000, gl_xy(1000, 500), gl_xy(100, 100), gl_xy(32, 20)});
}

void compare_at_scale_two()
{
    gr_set_backend_table(nullptr);
    gpu_init();
    scaled_sequence();
    std::vector<uint16_t> want(gpu_get_vram(), gpu_get_vram() + 1024 * 512);
    std::string why;
    glb_set_scale(2);
    if (!gl_renderer_init_context(gl_test_window(&why)) || glb_scale() != 2)
        std::exit(4);
    gr_set_backend_table(gl_backend_get());
    gpu_init();
    g_gl.up_nrects = 0;
    up_add(0, 0, 1023, 511);
    scaled_sequence();
    const uint16_t* got = gl_test_vram();
    for (size_t i = 0; i < want.size(); ++i)
        if (want[i] != got[i]) {
            std::fprintf(stderr, "first difference at (%zu, %zu): got %04X, expected %04X\n", i % 1024, i / 1024,
                         got[i], want[i]);
            std::exit(5);
        }
    std::exit(0);
}

TEST_F(GlContext, ScaleTwoPacksToTheNativeImage)
{
    EXPECT_EXIT(compare_at_scale_two(), ::testing::ExitedWithCode(0), "");
}

} // namespace
