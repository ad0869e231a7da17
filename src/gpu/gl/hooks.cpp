// The renderer's tables registered with the GPU, and the front end's services to the
// presenter as they answer before the front end registers.
#include "gpu/gl/gl.h"

namespace {

void no_mark(int) {}
void no_sleep(uint32_t) {}
int off() { return 0; }
int no_shot(char*, size_t) { return 0; }
void no_result(int) {}
int no_image(void**, int*, int*) { return 0; }
double no_slide() { return 0.0; }
void nothing() {}

} // namespace

PresenterHooks g_presenter_hooks = {
    .latency_mark = no_mark,
    .sleep_ms = no_sleep,
    .vsync_owns_cadence = off,
    .shot_take = no_shot,
    .shot_done = no_result,
    .osd_image = no_image,
    .osd_volume_image = no_image,
    .rewind_overlay_image = no_image,
    .savestate_menu_overlay_image = no_image,
    .rewind_slide = no_slide,
    .osd_needs_present = off,
    .osd_present_done = nothing,
};

void gl_register_hooks() { gr_register_accelerated(gl_backend_get, vk_backend_get); }
