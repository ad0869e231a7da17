#include "gpu/gl/gl_internal.h"

// Stand-in for the Vulkan backend table: none in this system.
const RenderBackend* vk_backend_get() { return nullptr; }

// Stand-in for the wide render targets' configuration: no wide target exists.
void glb_wide_configure(int, int) {}
// Stand-in for choosing the current wide target: none is made current.
void glb_wide_set_target(int) {}
// Stand-in for releasing the current wide target: there is none.
void glb_wide_disable_target() {}
// Stand-in for clearing rows of a wide target: there is none.
void glb_wide_clear(int, int, int, uint16_t) {}
// Stand-in for clearing a wide target's margins: there is none.
void glb_wide_clear_margins(int, int, int, uint16_t, int) {}
// Stand-in for reading a wide target's rows: no target, so nothing is read.
int glb_render_wide_display(uint8_t*, int, int, int, int) { return 0; }
// Stand-in for dumping a whole wide target: no target, so nothing is read.
int glb_wide_dump_full(uint32_t*, int, int*, int*, int) { return 0; }
// Stand-in for the GL swap interval: no context.
void gl_renderer_set_swap_interval(int) {}
// Stand-in for the blending cadence query: no blending.
int gl_renderer_interpolation_owns_cadence() { return 0; }
// Stand-in for suspending blending.
void gl_renderer_set_interpolation_suspended(int) {}
// Stand-in for the scanline setting.
void gl_renderer_set_scanlines(int, float) {}
// Stand-in for the display aspect of the GL presenter.
void gl_renderer_set_display_aspect(int, int) {}
// Stand-in for the movie filter mode.
void gl_renderer_set_fmv_filter(unsigned) {}
// Stand-in for the wide frame-buffer present: no wide target.
int gl_renderer_present_wide_fbo(int, int, int, int) { return 0; }
// Stand-in for the VRAM present.
void gl_renderer_present_vram(int, int, int, int, int, int) {}
// Stand-in for the CPU-frame present.
void gl_renderer_present(const uint32_t*, int, int, int, int, int) {}
// Stand-in for the black present.
void gl_renderer_present_blank() {}
// Stand-in for the held-frame present: nothing held.
int gl_renderer_present_hold_last() { return 0; }
// Stand-in for the VRAM read-back.
void gl_renderer_sync_cpu() {}
// Stand-in for the upload flush.
void gl_renderer_flush_cpu_uploads() {}
// Stand-in for re-uploading VRAM after a state load: no GL image exists.
void gl_renderer_restage_vram_after_savestate() {}
// Stand-in for forgetting what was presented: nothing presented.
void gl_renderer_invalidate_present() {}
// Stand-in for the Vulkan restage after a state load: no Vulkan presenter.
void vk_renderer_restage_vram_after_savestate() {}
