// OpenGL renderer: public interface.
#pragma once

#include "gpu/gpu.h"

struct SDL_Window;

// ---- backend tables (gl_backend.cpp) ----

// The OpenGL instance of the renderer backend table; usable before a context exists (it then
// draws through the software rasteriser).
const RenderBackend* gl_backend_get();
// The Vulkan table; this system has none.
const RenderBackend* vk_backend_get();

// ---- context and pipeline (context.cpp) ----

// Creates the GL context on the window and the whole pipeline; 1 on success, 0 on failure (no
// context is left and the caller falls back to software rendering).
int gl_renderer_init_context(SDL_Window* window);
// Brings the CPU copy of VRAM up to date when the GPU copy is newer, deletes the context and frees
// the staging buffer.
void gl_renderer_shutdown();

// ---- coherence (coherence.cpp) ----

// CPU-authoritative dual mode: the software rasteriser also draws and stays the authority.
void gl_renderer_set_cpu_auth_dual(int on);
int gl_renderer_cpu_auth_dual();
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
void gl_renderer_restage_vram_after_savestate();
void gl_renderer_invalidate_present();
// The Vulkan presenter's counterpart; this system has none, so it does nothing.
void vk_renderer_restage_vram_after_savestate();

// ---- upload diagnostics (coherence.cpp), kept only while PSX_RUNTIME_PERF_DIAG is on ----

struct GlUploadDiag {
    uint64_t flush_calls;
    uint64_t rects;
    uint64_t pixels;
    uint64_t conv_ticks;    // performance-counter ticks converting CPU pixels
    uint64_t upload_ticks;  // ticks in the texture updates and draws
    uint64_t total_ticks;
};
// Copies the counters; a null pointer does nothing.
void gl_renderer_runtime_diag(GlUploadDiag* out);
