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
