// OpenGL renderer: public interface.
#pragma once

#include "gpu/gpu.h"

// ---- backend tables (presenter) ----

// The OpenGL instance of the renderer backend table.
const RenderBackend* gl_backend_get();
// The Vulkan table; this system has none.
const RenderBackend* vk_backend_get();
