// OpenGL renderer: wide render targets, one per guest framebuffer, wider than the displayed area by a
// margin on each side. Draws made while a target is current are replayed into it, shifted so that the
// framebuffer's left edge lands at the margin; the fast mode copies the centre from the VRAM target.
#include "gpu/gl/gl_internal.h"
#include "gpu/widescreen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// When nonzero, wide_prim_gate returns psx_ws_prim_in_backdrop() as its answer; when zero, it
// compares the primitive's horizontal extent with the framebuffer instead.
int32_t g_ws_bd_phase_mode = 1;
// Slack in guest pixels on each side for the extent test. With base 320 and an inner width of 320,
// a primitive from 296 to 664 still passes and one from 295 does not.
int32_t g_ws_bd_phase_thresh = 24;
// Copies for readers outside the renderer, refreshed together by wide_publish_stats; the live
// counters stay in g_glw.
uint32_t g_bdg_applied = 0, g_bdg_prims = 0, g_bdg_cur = 0, g_bdg_base = 0, g_bdg_w = 0, g_bdg_off = 0;

// Bases start at -1 because 0 is a valid framebuffer column and could not mark a free slot.
GlWide g_glw = [] {
    GlWide w{};
    for (int& b : w.base)
        b = -1;
    return w;
}();

namespace {

// Values of the ablation switch. 1 drops the replay and the wide clears, 2 sets up the replay but
// tells the caller not to draw, and 3 draws into whatever framebuffer is already bound.
constexpr int ABLATE_NO_REPLAY = 1;
constexpr int ABLATE_NO_DRAW = 2;
constexpr int ABLATE_NO_BIND = 3;
constexpr float PERCENT = 100.0f;
constexpr float CHANNEL_MAX_5 = 31.0f;
constexpr float CHANNEL_MAX_8 = 255.0f;
constexpr uint16_t MASK_BIT = 0x8000;
constexpr GLuint STENCIL_ALL = 0xFF;

int ablate() { return static_cast<int>(gl_renderer_get_ws_ablate()); }

int target_w() { return g_glw.w * g_gl.scale; }
int target_h() { return GL_VRAM_H * g_gl.scale; }

// A zero name means the object was never made, so this also works on a slot that create_slot only
// half built.
void release_slot(int i)
{
    if (g_glw.fbo[i])
        gl.DeleteFramebuffers(1, &g_glw.fbo[i]);
    if (g_glw.tex[i])
        gl.DeleteTextures(1, &g_glw.tex[i]);
    if (g_glw.rb[i])
        gl.DeleteRenderbuffers(1, &g_glw.rb[i]);
    g_glw.fbo[i] = g_glw.tex[i] = g_glw.rb[i] = 0;
    g_glw.base[i] = -1;
}

// Fills a free slot and clears it to transparent black with the mask bit off. It changes the
// texture, renderbuffer and framebuffer bindings and turns the scissor test off, so callers must
// set up their own state afterwards. On failure the slot is free again.
bool create_slot(int i, int base)
{
    const int W = target_w(), H = target_h();
    gl.GenTextures(1, &g_glw.tex[i]);
    gl.BindTexture(GL_TEXTURE_2D, g_glw.tex[i]);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, W, H, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    gl.GenRenderbuffers(1, &g_glw.rb[i]);
    gl.BindRenderbuffer(GL_RENDERBUFFER, g_glw.rb[i]);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, W, H);
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!make_fbo(&g_glw.fbo[i], g_glw.tex[i], g_glw.rb[i])) {
        release_slot(i);
        return false;
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, g_glw.fbo[i]);
    // glClear obeys both the scissor box and the stencil write mask, so state left by an earlier
    // draw would leave parts of the new target undefined.
    gl.Disable(GL_SCISSOR_TEST);
    gl.StencilMask(STENCIL_ALL);
    gl.ClearColor(0, 0, 0, 0);
    gl.ClearStencil(0);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    g_glw.base[i] = base;
    ++g_glw.creations;
    return true;
}

// Rows [y, y + h) of a target in scaled rows, clipped; false when empty.
bool scaled_rows(int y, int h, int* y0, int* y1)
{
    // With scale 2, y = -10 and h = 20 the result is rows 0 to 20; y1 is exclusive.
    const int S = g_gl.scale;
    *y0 = std::max(0, y * S);
    *y1 = std::min(target_h(), (y + h) * S);
    return *y0 < *y1;
}

// Fills scaled columns [x0, x1) and rows [y0, y1) with a 15-bit colour. The mask bit goes to both
// alpha and stencil, which must agree: 0x801F gives red 1.0, alpha 1.0 and stencil 1. Framebuffer
// 0 is bound and the scissor test is off on return.
void clear_columns(GLuint fbo, int x0, int x1, int y0, int y1, uint16_t colour)
{
    gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(x0, y0, x1 - x0, y1 - y0);
    gl.StencilMask(STENCIL_ALL);
    gl.ClearColor(static_cast<float>(colour & 31) / CHANNEL_MAX_5, static_cast<float>((colour >> 5) & 31) / CHANNEL_MAX_5,
                  static_cast<float>((colour >> 10) & 31) / CHANNEL_MAX_5, colour & MASK_BIT ? 1.0f : 0.0f);
    gl.ClearStencil(colour & MASK_BIT ? 1 : 0);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    gl.Disable(GL_SCISSOR_TEST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    ++g_glw.clears;
}

// Everything pending reaches the target, and the centre is refreshed, before a target is read.
void prepare_read(GLuint fbo, int base)
{
    // The centre blit copies from the VRAM target, so queued draws and uploads have to land there
    // before it runs.
    flush_batches();
    flush_pending_uploads();
    wide_blit_center(fbo, base);
    gl.Finish();
}

// Reads one row per call so that the caller's pitch can differ from the row size. Each row writes
// target_w() * 4 bytes, so a smaller pitch would make rows overlap.
void read_rows(GLuint fbo, int y0, int count, uint8_t* out, ptrdiff_t pitch)
{
    const int W = target_w();
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    for (int i = 0; i < count; ++i) {
        uint8_t* row = out + pitch * i;
        gl.ReadPixels(0, y0 + i, W, 1, GL_BGRA, GL_UNSIGNED_BYTE, row);
        // Alpha in the target carries the mask bit, not opacity, so it is overwritten to make the
        // image opaque.
        for (int x = 0; x < W; ++x)
            row[4 * x + 3] = 0xFF;
    }
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

// Loads the horizontal stretch for the primitive described by bd_gate. The neutral pair is scale 1
// and centre 0, used when the gate or the feature is off or the sizes are unusable.
void set_stretch(const GlXMap& m)
{
    const int inner = wide_inner();
    if (g_glw.bd_gate == 0 || !g_ws_bd_stretch_on || g_glw.w <= 0 || inner <= 0) {
        gl.Uniform1f(m.xscale, 1.0f);
        gl.Uniform1f(m.xcenter, 0.0f);
        return;
    }
    // Without a set percentage the framebuffer is stretched to fill the target: a width of 432
    // over an inner width of 320 gives 1.35.
    float k = g_ws_bd_stretch_pct > 0 ? static_cast<float>(g_ws_bd_stretch_pct) / PERCENT
                                      : static_cast<float>(g_glw.w) / static_cast<float>(inner);
    // The centre is in VRAM columns, before the shift by xoff: base 320 with an inner width of 320
    // gives 480.
    const float centre = static_cast<float>(g_glw.cur_base) + static_cast<float>(inner) * 0.5f;
    float scale = k;
    if (g_glw.bd_gate == 2) {
        if (g_ws_tex_edge_pct > 0)
            k = static_cast<float>(g_ws_tex_edge_pct) / PERCENT;
        scale = -k;  // edge stretch: the centre stays, the parts beyond are widened
    }
    // Gate 2 is counted even at a factor of 1, while the plain stretch counts only when it changes
    // something.
    if (g_glw.bd_gate == 2 || k != 1.0f) {
        ++g_glw.stretched;
        ++g_glw.frame_applied;
    }
    gl.Uniform1f(m.xscale, scale);
    gl.Uniform1f(m.xcenter, centre);
}

} // namespace

// Width of the framebuffer part, in guest pixels: 432 with a margin of 56 gives 320. The result is
// zero or negative when the margins use up the width, so callers test it before use.
int wide_inner() { return g_glw.w - 2 * g_glw.off; }

// Finds the slot that already holds this base, or -1; it never creates one, so the read paths
// cannot allocate targets.
int wide_slot_of(int base)
{
    for (int i = 0; i < GL_WIDE_SLOTS; ++i)
        if (g_glw.fbo[i] && g_glw.base[i] == base)
            return i;
    return -1;
}

// The current target is dropped too, since its name has just been deleted. Replay stays off until
// a target is set again.
void wide_free_all()
{
    for (int i = 0; i < GL_WIDE_SLOTS; ++i)
        release_slot(i);
    g_glw.cur = 0;
}

// Returns the framebuffer for a base, creating it on first use. The result is 0 when wide output
// is off, creation fails or other bases hold all the slots; no slot is evicted to make room.
// Callers take 0 as no target.
GLuint wide_fbo_for(int base)
{
    if (g_glw.w <= 0)
        return 0;
    const int found = wide_slot_of(base);
    if (found >= 0)
        return g_glw.fbo[found];
    for (int i = 0; i < GL_WIDE_SLOTS; ++i)
        if (!g_glw.fbo[i])
            return create_slot(i, base) ? g_glw.fbo[i] : 0;
    return 0;
}

// In fast mode, copies the framebuffer's columns from the VRAM target between the margins. It
// copies colour only, so the target's stencil keeps its own values, and it leaves framebuffer 0
// bound.
void wide_blit_center(GLuint fbo, int base)
{
    const int inner = wide_inner();
    if (!g_pr.wide_fast || g_glw.w <= 0 || inner <= 0 || !fbo)
        return;
    const int S = g_gl.scale;
    // A blit is clipped by the scissor box of the draw framebuffer, so the test has to be off.
    gl.Disable(GL_SCISSOR_TEST);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, g_gl.hr_fbo);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    // With base 320, inner width 320, margin 56 and scale 2, columns 640 to 1280 go to 112 to 752.
    // Both rectangles have the same size, so pixels are copied without scaling.
    gl.BlitFramebuffer(base * S, 0, (base + inner) * S, target_h(), g_glw.off * S, 0, (g_glw.off + inner) * S,
                       target_h(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Decides whether a primitive counts as backdrop for the stretch; 0 means no. The order matters:
// flat backdrop lines are accepted first, then the phase answer is final if that mode is on, and
// only then is the extent tested.
int wide_prim_gate(int min_x, int max_x, int is_line)
{
    if (g_glw.w < 1 || g_ws_bd_stretch_on != 1)
        return 0;
    ++g_glw.frame_prims;
    if (is_line && gpu_ws_nw_flat_backdrop_enabled())
        return 1;
    if (g_ws_bd_phase_mode)
        return psx_ws_prim_in_backdrop();
    const int inner = wide_inner();
    if (inner <= 0 || psx_ws_prim_is_tagged())
        return 0;
    // Only primitives lying wholly inside the widened framebuffer range qualify; one that reaches
    // further into the margins is left unstretched.
    return min_x >= g_glw.cur_base - g_ws_bd_phase_thresh &&
           max_x <= g_glw.cur_base + inner + g_ws_bd_phase_thresh;
}

// Points the GL state at the wide target so the caller can issue the same draw again. On -1
// nothing has been touched. On 0 or 1 wide_replay_end must follow, even though 0 means the draw
// itself is skipped. The program that m belongs to must be in use, because glUniform acts on the
// current program.
int wide_replay_begin(const GlXMap& m, float lo, float hi, int gate, int skip_gate)
{
    if (!g_glw.cur || ablate() == ABLATE_NO_REPLAY)
        return -1;
    const int inner = wide_inner();
    if (g_pr.wide_fast && skip_gate == 0 && inner > 0) {
        // Rounds outwards so a partly covered column counts as touched. With base 0 and inner
        // width 320, hi = 318.2 becomes 319 and is skipped, while 319.5 becomes 320 and is
        // replayed.
        const float l = std::floor(lo), h = std::ceil(hi);
        if (l >= static_cast<float>(g_glw.cur_base) && h < static_cast<float>(g_glw.cur_base + inner))
            return -1;  // within the framebuffer: the centre blit brings it
    }
    g_glw.bd_gate = gate;
    const int S = g_gl.scale;
    if (ablate() != ABLATE_NO_BIND)
        gl.BindFramebuffer(GL_FRAMEBUFFER, g_glw.cur);
    gl.Viewport(0, 0, target_w(), target_h());
    gl.Enable(GL_SCISSOR_TEST);
    // area_y2 is inclusive, hence the + 1: 0 to 239 gives 240 rows. An inverted area gives 0 rows,
    // since GL rejects a negative scissor height. Columns are not limited by the drawing area, or
    // nothing would reach the margins.
    const int y1 = std::max(g_gl.area_y1, 0);
    const int rows = std::max(0, std::min(g_gl.area_y2, GL_VRAM_H - 1) - y1 + 1);
    gl.Scissor(0, y1 * S, target_w(), rows * S);
    // With base 320 and margin 56 the shift is -264, which puts the framebuffer's left edge,
    // column 320, at target column 56.
    gl.Uniform1f(m.xoff, static_cast<float>(g_glw.off - g_glw.cur_base));
    gl.Uniform1f(m.xhalf, static_cast<float>(g_glw.w) / 2.0f);
    set_stretch(m);
    return ablate() == ABLATE_NO_DRAW ? 0 : 1;
}

// Puts the uniforms back to their VRAM values and rebinds the VRAM target. The viewport and
// scissor box keep their wide values.
void wide_replay_end(const GlXMap& m)
{
    gl.Uniform1f(m.xscale, 1.0f);
    gl.Uniform1f(m.xcenter, 0.0f);
    gl.Uniform1f(m.xoff, 0.0f);
    gl.Uniform1f(m.xhalf, GL_VRAM_W / 2.0f);
    if (ablate() != ABLATE_NO_BIND)
        gl.BindFramebuffer(GL_FRAMEBUFFER, g_gl.hr_fbo);
}

// True when the rectangle spans the whole current framebuffer: x = 0 and w = 320 do so for base 0
// and an inner width of 320.
bool wide_full_width_rect(int x, int w)
{
    const int inner = wide_inner();
    return g_glw.cur && inner > 0 && x <= g_glw.cur_base && x + w >= g_glw.cur_base + inner;
}

// Draws a fill across the whole target, margins included. Its vertices are already in target
// columns, 0 to the wide width, so no shift is applied; y and h are guest rows.
void wide_draw_full_width_rect(int y, int h, uint16_t colour, int semi)
{
    if (ablate() == ABLATE_NO_REPLAY || g_glw.w <= 0 || !g_glw.cur)
        return;
    // Each five-bit channel is moved up to eight bits before division, so 31 becomes 248 / 255.
    const float r = static_cast<float>((colour & 31) << 3) / CHANNEL_MAX_8;
    const float g = static_cast<float>(((colour >> 5) & 31) << 3) / CHANNEL_MAX_8;
    const float b = static_cast<float>(((colour >> 10) & 31) << 3) / CHANNEL_MAX_8;
    const float a = g_gl.mask_set ? 1.0f : 0.0f;
    const float x1 = static_cast<float>(g_glw.w), y0 = static_cast<float>(y), y1 = static_cast<float>(y + h);
    const GeoVertex v[6] = {{0, y0, r, g, b, a}, {x1, y0, r, g, b, a}, {0, y1, r, g, b, a},
                            {x1, y0, r, g, b, a}, {0, y1, r, g, b, a}, {x1, y1, r, g, b, a}};
    gl.BindFramebuffer(GL_FRAMEBUFFER, g_glw.cur);
    gl.Viewport(0, 0, target_w(), target_h());
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(0, 0, target_w(), target_h());
    if (semi == SEMI_OPAQUE)
        gl.Disable(GL_BLEND);
    else
        apply_psx_blend(semi);
    stencil_setup(g_gl.mask_set);
    const GlProgramGeo& p = g_gl.geo;
    gl.UseProgram(p.prog);
    gl.Uniform1f(p.u_xoff, 0.0f);
    gl.Uniform1f(p.u_xhalf, static_cast<float>(g_glw.w) / 2.0f);
    gl.BindVertexArray(g_gl.geo_vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, g_gl.geo_vbo);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
    gl.DrawArrays(GL_TRIANGLES, 0, 6);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    // Uniforms stay with the program, so later draws into the VRAM target would use the wide
    // mapping if these were not restored.
    gl.Uniform1f(p.u_xoff, 0.0f);
    gl.Uniform1f(p.u_xhalf, GL_VRAM_W / 2.0f);
    hr_end();
}

// Zeroing the two frame counters makes each publication cover only the primitives since the
// previous one.
void wide_publish_stats()
{
    g_bdg_applied = g_glw.frame_applied;
    g_bdg_prims = g_glw.frame_prims;
    g_glw.frame_applied = g_glw.frame_prims = 0;
    g_bdg_cur = g_glw.cur != 0;
    g_bdg_base = static_cast<uint32_t>(g_glw.cur_base);
    g_bdg_w = static_cast<uint32_t>(g_glw.w);
    g_bdg_off = static_cast<uint32_t>(g_glw.off);
    psx_ws_dbg_gate_frame_snapshot();
}

// ---- backend operations ----

void glb_wide_configure(int width, int margin)
{
    if (!g_gl.raster_ok)
        return;
    // Queued draws may still be replayed into the current target, so they are flushed before any
    // target is deleted.
    flush_batches();
    ++g_glw.configs;
    if (width <= 0) {
        wide_free_all();
        g_glw.w = g_glw.off = 0;
        return;
    }
    // Textures are sized from the width, so a new width discards them, and with them the current
    // target. A new margin alone keeps them.
    if (width != g_glw.w)
        wide_free_all();
    g_glw.w = width;
    g_glw.off = margin;
}

void glb_wide_set_target(int base)
{
    if (!g_gl.raster_ok) {
        g_glw.cur = 0;
        return;
    }
    // Queued draws belong to the old target and are flushed while cur and cur_base still describe
    // it.
    flush_batches();
    const GLuint fbo = wide_fbo_for(base);
    if (fbo != g_glw.cur || base != g_glw.cur_base)
        ++g_glw.target_changes;
    g_glw.cur = fbo;
    g_glw.cur_base = base;
}

// Stops the replay but keeps the slots, so the pictures survive until a target is set again.
void glb_wide_disable_target()
{
    if (!g_gl.raster_ok)
        return;
    flush_batches();
    g_glw.cur = 0;
}

void glb_wide_clear(int base, int y, int h, uint16_t colour)
{
    if (!g_gl.raster_ok || ablate() == ABLATE_NO_REPLAY)
        return;
    flush_batches();
    // A clear may come before the first draw to this base, so the target is created here if
    // needed.
    const GLuint fbo = wide_fbo_for(base);
    int y0 = 0, y1 = 0;
    if (fbo && scaled_rows(y, h, &y0, &y1))
        clear_columns(fbo, 0, target_w(), y0, y1, colour);
}

// Bit 0 of sides selects the left margin and bit 1 the right. With width 432, margin 56 and scale
// 2, these are columns 0 to 112 and 752 to 864.
void glb_wide_clear_margins(int base, int y, int h, uint16_t colour, int sides)
{
    if (!g_gl.raster_ok || ablate() == ABLATE_NO_REPLAY || g_glw.off <= 0)
        return;
    flush_batches();
    const GLuint fbo = wide_fbo_for(base);
    int y0 = 0, y1 = 0;
    const int m = g_glw.off * g_gl.scale, W = target_w();
    if (!fbo || !scaled_rows(y, h, &y0, &y1) || 2 * m >= W)
        return;
    if (sides & 1)
        clear_columns(fbo, 0, m, y0, y1, colour);
    if (sides & 2)
        clear_columns(fbo, W - m, W, y0, y1, colour);
}

// Copies rows of a target to out as opaque BGRA and returns the number of pixels, or 0 if there is
// nothing to read. The rows are at render scale, so out needs h * scale rows of pitch_bytes.
int glb_render_wide_display(uint8_t* out, int pitch_bytes, int base, int y, int h)
{
    const int slot = wide_slot_of(base);
    if (!g_gl.ctx || !g_gl.raster_ok || g_glw.w <= 0 || slot < 0 || !out)
        return 0;
    const GLuint fbo = g_glw.fbo[slot];
    prepare_read(fbo, base);
    const int y0 = std::max(0, y * g_gl.scale);
    const int count = std::min(h * g_gl.scale, target_h() - y0);
    if (count <= 0)
        return 0;
    read_rows(fbo, y0, count, out, pitch_bytes);
    return target_w() * count;
}

int glb_wide_width() { return target_w(); }

// A capacity of 0 or less reads nothing: the caller's buffer size is then unknown.
int glb_wide_dump_full(uint32_t* out, int capacity, int* w, int* h, int base)
{
    const int slot = wide_slot_of(base);
    if (!g_gl.ctx || !g_gl.raster_ok || g_glw.w <= 0 || slot < 0 || !out || capacity <= 0)
        return 0;
    const GLuint fbo = g_glw.fbo[slot];
    prepare_read(fbo, base);
    const int W = target_w();
    // Capacity counts pixels, and only whole rows are written: 2000 pixels at a row width of 864
    // gives 2 rows.
    const int rows = std::min(target_h(), capacity / W);
    if (rows <= 0)
        return 0;
    read_rows(fbo, 0, rows, reinterpret_cast<uint8_t*>(out), static_cast<ptrdiff_t>(W) * 4);
    if (w)
        *w = W;
    if (h)
        *h = rows;
    return W * rows;
}
