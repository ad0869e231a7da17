// OpenGL renderer: public interface.
#pragma once

#include "gpu/gpu.h"

// ---- backend tables (presenter) ----

// The OpenGL instance of the renderer backend table.
const RenderBackend* gl_backend_get();
// The Vulkan table; this system has none.
const RenderBackend* vk_backend_get();

// ---- presenter entry points used by the front end (not built yet: standins.cpp) ----

void gl_renderer_set_swap_interval(int interval);
int gl_renderer_interpolation_owns_cadence();
void gl_renderer_set_interpolation_suspended(int suspended);
void gl_renderer_set_scanlines(int on, float strength);
void gl_renderer_set_display_aspect(int num, int den);
void gl_renderer_set_fmv_filter(unsigned mode);
int gl_renderer_present_wide_fbo(int base, int y, int h, int smooth);
void gl_renderer_present_vram(int x, int y, int w, int h, int smooth, int force_4_3);
void gl_renderer_present(const uint32_t* argb, int w, int h, int smooth, int force_4_3, int content_w);
void gl_renderer_present_blank();
int gl_renderer_present_hold_last();
void gl_renderer_sync_cpu();
void gl_renderer_flush_cpu_uploads();

// The upload diagnostics: flush calls, rectangles, pixels, conversion, upload and total ticks.
struct GlUploadDiag {
    uint64_t flush_calls;
    uint64_t rects;
    uint64_t pixels;
    uint64_t convert_ticks;
    uint64_t upload_ticks;
    uint64_t total_ticks;
};
void gl_renderer_runtime_diag(GlUploadDiag* out);
