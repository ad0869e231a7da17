// Fixture: one GL 3.3 context per test process on SDL's offscreen video driver (EGL with Mesa), or on
// an X server when offscreen rendering is unavailable and DISPLAY is set. Tests skip, naming the
// reason, when no context can be created.
#pragma once

#include "gpu/gl/gl_internal.h"
#include "gpu/gpu.h"
#include "gpu/render_backend_internal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

inline SDL_Window* gl_test_make_window(std::string* why)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* w = SDL_CreateWindow("corvantis-gl-test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w)
        *why = std::string("no GL window: ") + SDL_GetError();
    return w;
}

// The shared window; null (with the reason) when no video driver offers GL windows.
inline SDL_Window* gl_test_window(std::string* why)
{
    static SDL_Window* window = nullptr;
    static std::string reason;
    static bool tried = false;
    if (!tried) {
        tried = true;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            window = gl_test_make_window(&reason);
        else
            reason = std::string("SDL video: ") + SDL_GetError();
        if (!window && std::getenv("DISPLAY")) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
                window = gl_test_make_window(&reason);
        }
    }
    *why = reason;
    return window;
}

// True once the shared context and pipeline exist; the reason otherwise.
inline bool gl_test_pipeline(std::string* why)
{
    static int state = -1;
    static std::string reason;
    if (state < 0) {
        SDL_Window* w = gl_test_window(&reason);
        state = w && gl_renderer_init_context(w) ? 1 : 0;
        if (w && !state)
            reason = "no GL 3.3 core context with the renderer's pipeline on this machine";
    }
    *why = reason;
    return state == 1;
}

// A GPU reset onto the GL backend with both GPU copies matching the cleared CPU mirror and the
// drawing state at its power-on values.
inline void gl_test_reset_gpu()
{
    gr_set_backend_table(gl_backend_get());
    gpu_init();
    gr_set_semi_transparency(0, 0);
    gr_set_mask_bits(0, 0);
    gr_set_texture_window(0);
    gr_set_color_modulation(128, 128, 128, 0);
    gr_set_texture_filter(0);
    gpu_write_gp0(0xE3000000);                         // drawing area from (0, 0)
    gpu_write_gp0(0xE4000000 | (511u << 10) | 1023u);  // to (1023, 511)
    gpu_write_gp0(0xE5000000);                         // no drawing offset
    flush_batches();
    g_gl.up_nrects = 0;
    up_add(0, 0, 1023, 511);
    flush_cpu_upload();
    g_gl.pack_dirty.valid = 0;
    g_gl.gpu_dirty = 0;
    g_gl.stencil_valid = 1;
    g_gl.depth24_skip_up = 0;
    g_gl.d24_skip_fb.valid = 0;
    for (uint64_t& c : g_gl.batch_reason)
        c = 0;
    g_gl.batch_total = 0;
}

class GlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        if (!gl_test_pipeline(&why))
            GTEST_SKIP() << "GL 3.3 unavailable: " << why;
        gl_test_reset_gpu();
    }
    void TearDown() override { gr_set_backend_table(nullptr); }
};

// The CPU mirror made current through the pack path and read back.
inline const uint16_t* gl_test_vram()
{
    make_cpu_current();
    return gpu_get_vram();
}

// Counts coherence events of a kind recorded since seq.
inline int gl_test_events_since(uint64_t seq, int kind)
{
    int n = 0;
    for (uint64_t i = seq; i < g_gl.coh_seq; ++i)
        n += g_gl_coh_ring[i % GL_COH_RING].kind == kind;
    return n;
}

// ---- GP0 words ----

inline void gl_gp0(std::initializer_list<uint32_t> words)
{
    for (uint32_t w : words)
        gpu_write_gp0(w);
}

inline uint32_t gl_xy(int x, int y) { return (static_cast<uint32_t>(y) & 0xFFFF) << 16 | (static_cast<uint32_t>(x) & 0xFFFF); }

// 24-bit command colour of a 5-5-5 value.
inline uint32_t gl_rgb(uint16_t c)
{
    return static_cast<uint32_t>(c & 31) << 3 | static_cast<uint32_t>((c >> 5) & 31) << 11 |
           static_cast<uint32_t>((c >> 10) & 31) << 19;
}

inline void gl_fill(int x, int y, int w, int h, uint16_t c) { gl_gp0({0x02000000 | gl_rgb(c), gl_xy(x, y), gl_xy(w, h)}); }
inline void gl_flat_rect(int x, int y, int w, int h, uint16_t c, bool semi = false)
{
    gl_gp0({(semi ? 0x62000000u : 0x60000000u) | gl_rgb(c), gl_xy(x, y), gl_xy(w, h)});
}
inline void gl_flat_triangle(int x0, int y0, int x1, int y1, int x2, int y2, uint16_t c, bool semi = false)
{
    gl_gp0({(semi ? 0x22000000u : 0x20000000u) | gl_rgb(c), gl_xy(x0, y0), gl_xy(x1, y1), gl_xy(x2, y2)});
}
// Texture page attribute: page x in 64-pixel units, page y bit, semi mode, depth 0 4-bit, 1 8-bit, 2 15-bit.
inline uint16_t gl_texpage(int page_x, int page_y, int mode, int depth)
{
    return static_cast<uint16_t>((page_x & 15) | (page_y & 1) << 4 | (mode & 3) << 5 | (depth & 3) << 7);
}
inline void gl_draw_mode(uint16_t texpage) { gl_gp0({0xE1000000u | texpage}); }
// Raw (unmodulated) textured sprite, opaque or semi-transparent.
inline void gl_sprite(int x, int y, int w, int h, int u, int v, bool semi = false, int clut_x = 0, int clut_y = 0)
{
    const uint32_t clut = static_cast<uint32_t>((clut_y << 6) | (clut_x >> 4));
    gl_gp0({(semi ? 0x67000000u : 0x65000000u), gl_xy(x, y), clut << 16 | static_cast<uint32_t>(v << 8 | u),
            gl_xy(w, h)});
}
inline void gl_mask_bits(int set, int check) { gl_gp0({0xE6000000u | static_cast<uint32_t>(set | check << 1)}); }
// CPU-to-VRAM block of w x h pixels (w * h even).
inline void gl_transfer(int x, int y, int w, int h, const uint16_t* pixels)
{
    gl_gp0({0xA0000000, gl_xy(x, y), gl_xy(w, h)});
    for (int i = 0; i < w * h; i += 2)
        gpu_write_gp0(static_cast<uint32_t>(pixels[i]) | static_cast<uint32_t>(pixels[i + 1]) << 16);
}
