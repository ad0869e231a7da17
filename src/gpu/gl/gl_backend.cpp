// OpenGL renderer: the backend table, its module state and the scale and filter settings.
#include "gpu/gl/gl_internal.h"

namespace {

constexpr int NEUTRAL_MODULATION = 128;

GlState initial_state()
{
    GlState s{};
    s.req_scale = 1;
    s.scale = 1;
    s.swap_interval = 1;
    s.area_x2 = GL_VRAM_W - 1;
    s.area_y2 = GL_VRAM_H - 1;
    s.mod_r = s.mod_g = s.mod_b = NEUTRAL_MODULATION;
    s.stencil_valid = 1;
    s.fb_semi = SEMI_NO_BATCH;
    s.fb_mask = -1;
    s.tb_semi = SEMI_NO_BATCH;
    return s;
}

// Every slot is filled.
const RenderBackend GL_BACKEND = {
    "opengl",
    glb_init,
    glb_set_scale,
    glb_scale,
    glb_set_texture_filter,
    glb_texture_filter,
    glb_set_semi_transparency,
    glb_set_mask_bits,
    glb_set_texture_window,
    glb_set_color_modulation,
    glb_set_precise_triangle,
    glb_set_perspective_triangle,
    glb_fill_rect,
    glb_copy_rect,
    glb_draw_flat_triangle,
    glb_draw_gouraud_triangle,
    glb_draw_textured_triangle,
    glb_draw_shaded_textured_triangle,
    glb_draw_flat_rect,
    glb_draw_textured_rect,
    glb_draw_textured_rect_scaled,
    glb_draw_line,
    glb_draw_shaded_line,
    glb_render_display,
    glb_render_display_hires,
    glb_vram_write,
    glb_vram_read,
    glb_vram_transfer_in,
    glb_vram_transfer_out,
    glb_set_draw_area,
    glb_get_draw_area,
    glb_set_draw_offset,
    glb_wide_configure,
    glb_wide_set_target,
    glb_wide_disable_target,
    glb_wide_clear,
    glb_wide_clear_margins,
    glb_render_wide_display,
    glb_wide_dump_full,
    glb_wide_width,
};

} // namespace

GlState g_gl = initial_state();

const RenderBackend* gl_backend_get() { return &GL_BACKEND; }

// The GL copies of the drawing state keep their values.
void glb_init(uint16_t* vram)
{
    g_gl.vram = vram;
    sw_renderer_init(vram);
}

// Only the software rasteriser's native VRAM is used beside the GL renderer, so it stays at scale 1;
// the request takes effect when the context is initialised.
void glb_set_scale(int scale)
{
    g_gl.req_scale = scale <= 0 ? 1 : (scale > GL_MAX_SCALE ? GL_MAX_SCALE : scale);
    sw_renderer_set_scale(1);
}

int glb_scale() { return g_gl.scale; }

void glb_set_texture_filter(int on)
{
    g_gl.tex_filter = on ? 1 : 0;
    sw_set_texture_filter(on);
}

int glb_texture_filter() { return g_gl.tex_filter; }
