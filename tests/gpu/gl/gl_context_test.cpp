// Context and pipeline initialisation in child processes (each needs a process without a context):
// a missing required entry point fails the pipeline and leaves no context, missing timer queries do
// not, and drawing before the context exists goes to the software rasteriser and reaches the GPU
// copy through the initial whole-VRAM upload.
#include "gl_fixture.h"

#include <cstdlib>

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
