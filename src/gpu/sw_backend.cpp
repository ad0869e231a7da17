// The software rasteriser's backend table.
#include "gpu/gpu.h"

// Wide surfaces come with the widescreen renderer; until then the software table leaves their
// optional slots empty, so the forwarders do nothing and gr_wide_supported() reports 0.
const RenderBackend SW_BACKEND = {
    "software",
    sw_renderer_init,
    sw_renderer_set_scale,
    sw_renderer_scale,
    sw_set_texture_filter,
    sw_texture_filter,
    sw_set_semi_transparency,
    sw_set_mask_bits,
    sw_set_texture_window,
    sw_set_color_modulation,
    sw_set_precise_triangle,
    sw_set_perspective_triangle,
    sw_fill_rect,
    sw_copy_rect,
    sw_draw_flat_triangle,
    sw_draw_gouraud_triangle,
    sw_draw_textured_triangle,
    sw_draw_shaded_textured_triangle,
    sw_draw_flat_rect,
    sw_draw_textured_rect,
    sw_draw_textured_rect_scaled,
    sw_draw_line,
    sw_draw_shaded_line,
    sw_render_display,
    sw_render_display_hires,
    sw_vram_write,
    sw_vram_read,
    sw_vram_transfer_in,
    sw_vram_transfer_out,
    sw_set_draw_area,
    sw_get_draw_area,
    sw_set_draw_offset,
    nullptr,  // wide_configure
    nullptr,  // wide_set_target
    nullptr,  // wide_disable_target
    nullptr,  // wide_clear
    nullptr,  // wide_clear_margins
    nullptr,  // render_wide_display
    nullptr,  // wide_dump_full
};
