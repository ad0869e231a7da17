/*
 * Sends the renderer-neutral gr_ calls through one active function table, g_b, so callers need not
 * know which renderer is drawing. gr_register_accelerated stores the functions that supply the
 * OpenGL and Vulkan tables, and gr_set_backend calls the matching one and points g_b at the
 * result, or at the software table when there is none. Registration therefore has to come before
 * an accelerated renderer is selected. The forwarders hold no drawing state of their own. Optional
 * slots are tested for null before use, the remaining ones are called directly.
 */
#include "gpu/gpu.h"
#include "gpu/gpu_state.h"
#include "gpu/render_backend_internal.h"

#include <cstdio>

namespace {

// Starts at the software table and is never set to null in this file, so the forwarders can
// dereference it without a check even before gr_set_backend runs.
const RenderBackend* g_b = &SW_BACKEND;
// The kind in use, not the kind asked for: after a failed OpenGL request it holds
// RENDERER_SOFTWARE.
int g_effective = RENDERER_SOFTWARE;

// Default provider: it lets gr_set_backend call s_gl_table or s_vk_table before registration and
// get a null table, which leads to the software fallback.
const RenderBackend* no_table() { return nullptr; }

// The accelerated renderers' tables, as the renderer registered them.
const RenderBackend* (*s_gl_table)() = no_table;
const RenderBackend* (*s_vk_table)() = no_table;

// Sets pointer and kind together, so gr_backend() cannot keep reporting an accelerated renderer
// after a fallback.
void use_software()
{
    g_b = &SW_BACKEND;
    g_effective = RENDERER_SOFTWARE;
}

// Selects an accelerated table when its provider has one, else falls back to software.
void use_accelerated(const RenderBackend* table, int kind, const char* label)
{
    // The kind is recorded only when a table exists; a null table means the renderer is
    // unavailable.
    if (table) {
        g_b = table;
        g_effective = kind;
        std::printf("corvantis: renderer = %s (%s)\n", label, table->name);
    } else {
        use_software();
        std::printf("corvantis: renderer = %s requested but unavailable \xE2\x80\x94 falling back to software\n",
                    label);
    }
    // Pushes the line out at once, since stdout may be buffered when it is not a terminal.
    std::fflush(stdout);
}

} // namespace

// Only swaps the table. It neither calls init on the new one nor replays scale, drawing area or
// mask settings, so those have to be sent again through the forwarders.
void gr_set_backend(int kind)
{
    switch (kind) {
    case RENDERER_OPENGL:
        use_accelerated(s_gl_table(), RENDERER_OPENGL, "opengl");
        break;
    case RENDERER_VULKAN:
        use_accelerated(s_vk_table(), RENDERER_VULKAN, "vulkan");
        break;
    // Any kind other than OpenGL or Vulkan, unknown values included, selects software and prints
    // nothing.
    default:
        use_software();
        break;
    }
}

// Null restores the software table. The table must outlive its use, because only the pointer is
// kept.
void gr_set_backend_table(const RenderBackend* table)
{
    g_b = table ? table : &SW_BACKEND;
    // A table installed this way has no kind of its own, so gr_backend() reports software
    // whichever table is active.
    g_effective = RENDERER_SOFTWARE;
}

int gr_backend() { return g_effective; }
// One slot stands for the whole wide feature here, yet each wide forwarder still tests its own
// slot, so a partly filled table works too.
int gr_wide_supported() { return g_b->render_wide_display != nullptr; }

// From here on, a forwarder without a null test marks a slot that each table must fill.
void gr_init(uint16_t* v) { g_b->init(v); }
void gr_set_scale(int factor) { g_b->set_scale(factor); }
int gr_scale() { return g_b->scale(); }
void gr_set_texture_filter(int on) { g_b->set_texture_filter(on); }
int gr_texture_filter() { return g_b->texture_filter(); }
void gr_set_semi_transparency(int enabled, int mode) { g_b->set_semi_transparency(enabled, mode); }
void gr_set_mask_bits(int set_bit, int check_bit) { g_b->set_mask_bits(set_bit, check_bit); }
void gr_set_texture_window(uint32_t value) { g_b->set_texture_window(value); }
void gr_set_color_modulation(int r, int g, int b, int raw) { g_b->set_color_modulation(r, g, b, raw); }

// The precise and perspective hints are optional: with an empty slot the hint is dropped and the
// integer coordinates of the draw call are all the backend gets.
void gr_set_precise_triangle(int valid, int x0, int y0, int x1, int y1, int x2, int y2)
{
    if (g_b->set_precise_triangle)
        g_b->set_precise_triangle(valid, x0, y0, x1, y1, x2, y2);
}

void gr_set_perspective_triangle(int valid, float w0, float w1, float w2)
{
    if (g_b->set_perspective_triangle)
        g_b->set_perspective_triangle(valid, w0, w1, w2);
}

void gr_fill_rect(int x, int y, int w, int h, uint16_t colour) { g_b->fill_rect(x, y, w, h, colour); }
void gr_copy_rect(int sx, int sy, int dx, int dy, int w, int h) { g_b->copy_rect(sx, sy, dx, dy, w, h); }

void gr_draw_flat_triangle(int x0, int y0, int x1, int y1, int x2, int y2, uint16_t colour)
{
    g_b->draw_flat_triangle(x0, y0, x1, y1, x2, y2, colour);
}

void gr_draw_gouraud_triangle(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1, int x2, int y2, uint16_t c2)
{
    g_b->draw_gouraud_triangle(x0, y0, c0, x1, y1, c1, x2, y2, c2);
}

void gr_draw_textured_triangle(int x0, int y0, int u0, int v0, int x1, int y1, int u1, int v1, int x2, int y2,
                               int u2, int v2, uint16_t clut_x, uint16_t clut_y, uint16_t texpage)
{
    g_b->draw_textured_triangle(x0, y0, u0, v0, x1, y1, u1, v1, x2, y2, u2, v2, clut_x, clut_y, texpage);
}

void gr_draw_shaded_textured_triangle(int x0, int y0, int u0, int v0, uint32_t c0, int x1, int y1, int u1, int v1,
                                      uint32_t c1, int x2, int y2, int u2, int v2, uint32_t c2, uint16_t clut_x,
                                      uint16_t clut_y, uint16_t texpage, int raw)
{
    g_b->draw_shaded_textured_triangle(x0, y0, u0, v0, c0, x1, y1, u1, v1, c1, x2, y2, u2, v2, c2, clut_x, clut_y,
                                       texpage, raw);
}

void gr_draw_flat_rect(int x, int y, int w, int h, uint16_t colour) { g_b->draw_flat_rect(x, y, w, h, colour); }

void gr_draw_textured_rect(int x, int y, int w, int h, int u, int v, uint16_t clut_x, uint16_t clut_y,
                           uint16_t texpage)
{
    g_b->draw_textured_rect(x, y, w, h, u, v, clut_x, clut_y, texpage);
}

void gr_draw_textured_rect_scaled(int x, int y, int w, int h, int u0, int v0, int u1, int v1, uint16_t clut_x,
                                  uint16_t clut_y, uint16_t texpage)
{
    g_b->draw_textured_rect_scaled(x, y, w, h, u0, v0, u1, v1, clut_x, clut_y, texpage);
}

void gr_draw_line(int x0, int y0, int x1, int y1, uint16_t colour) { g_b->draw_line(x0, y0, x1, y1, colour); }

void gr_draw_shaded_line(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1)
{
    g_b->draw_shaded_line(x0, y0, c0, x1, y1, c1);
}

int gr_render_display(uint8_t* out, int pitch, int x, int y, int w, int h)
{
    return g_b->render_display(out, pitch, x, y, w, h);
}

int gr_render_display_hires(uint8_t* out, int pitch, int x, int y, int w, int h)
{
    return g_b->render_display_hires(out, pitch, x, y, w, h);
}

void gr_vram_write(int x, int y, uint16_t pixel) { g_b->vram_write(x, y, pixel); }

uint16_t gr_vram_read(int x, int y)
{
    // Must come before the read, so that a transfer still in progress is brought up to date in the
    // backend first.
    gpu_sync_open_transfer();
    return g_b->vram_read(x, y);
}

// Skips the synchronisation that gr_vram_read does, so it returns what the backend holds at this
// moment.
uint16_t gr_vram_read_raw(int x, int y) { return g_b->vram_read(x, y); }

void gr_vram_transfer_in(int x, int y, int w, int h, const uint16_t* pixels)
{
    g_b->vram_transfer_in(x, y, w, h, pixels);
}

void gr_vram_transfer_out(int x, int y, int w, int h, uint16_t* pixels)
{
    // Same order as in gr_vram_read: synchronise first, then copy the block out.
    gpu_sync_open_transfer();
    g_b->vram_transfer_out(x, y, w, h, pixels);
}

void gr_set_draw_area(int l, int t, int r, int b) { g_b->set_draw_area(l, t, r, b); }
void gr_get_draw_area(int* l, int* t, int* r, int* b) { g_b->get_draw_area(l, t, r, b); }
void gr_set_draw_offset(int x, int y) { g_b->set_draw_offset(x, y); }

// Does nothing when the slot is empty, as with the software table, so callers may send wide calls
// without asking gr_wide_supported() first.
void gr_wide_configure(int total_width, int margin)
{
    if (g_b->wide_configure)
        g_b->wide_configure(total_width, margin);
}

void gr_wide_set_target(int base_x)
{
    if (g_b->wide_set_target)
        g_b->wide_set_target(base_x);
}

void gr_wide_disable_target()
{
    if (g_b->wide_disable_target)
        g_b->wide_disable_target();
}

void gr_wide_clear(int base_x, int y, int h, uint16_t colour)
{
    if (g_b->wide_clear)
        g_b->wide_clear(base_x, y, h, colour);
}

void gr_wide_clear_margins(int base_x, int y, int h, uint16_t colour, int sides)
{
    if (g_b->wide_clear_margins)
        g_b->wide_clear_margins(base_x, y, h, colour, sides);
}

int gr_render_wide_display(uint8_t* out, int pitch, int base_x, int y, int h)
{
    // Without a wide renderer the result is 0 and out is left untouched.
    return g_b->render_wide_display ? g_b->render_wide_display(out, pitch, base_x, y, h) : 0;
}

int gr_wide_dump_full(uint32_t* out, int capacity, int* w, int* h, int base_x)
{
    // On the 0 result w and h are not written either, so callers must check the return value
    // before using them.
    return g_b->wide_dump_full ? g_b->wide_dump_full(out, capacity, w, h, base_x) : 0;
}

int gr_wide_width() { return g_b->wide_width ? g_b->wide_width() : 0; }

// Both arguments must be callable, because gr_set_backend calls them without a null test; a
// renderer that is absent is expressed by a function returning null. The active table does not
// change until the next gr_set_backend.
void gr_register_accelerated(const RenderBackend* (*gl_table)(), const RenderBackend* (*vk_table)())
{
    s_gl_table = gl_table;
    s_vk_table = vk_table;
}
