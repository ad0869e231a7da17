#include "gpu/gl/gl_internal.h"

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
// Stand-in for the wide frame-buffer present: no wide target.
int gl_renderer_present_wide_fbo(int, int, int, int) { return 0; }
