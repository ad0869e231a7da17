#include "gpu/gl/gl.h"

// Stand-in for the OpenGL backend table: not available until the GL renderer is built.
const RenderBackend* gl_backend_get() { return nullptr; }
// Stand-in for the Vulkan backend table: none in this system.
const RenderBackend* vk_backend_get() { return nullptr; }
