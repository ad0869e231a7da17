// GL presenter: puts the VRAM picture, a CPU frame, black or the held frame into the window with the
// letterbox fit, the present program's sampling and scanlines, the bezel, the on-screen images and
// the screenshot hand-over.
#include "gpu/gl/gl_internal.h"
#include "core/host_hooks.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

// PATH_NONE matches neither skip test, so the first VRAM or wide present draws. The 4:3 default
// also keeps the divisors in fit_viewport nonzero before an aspect is set.
GlPresenter g_pr = [] {
    GlPresenter p{};
    p.aspect_num = 4;
    p.aspect_den = 3;
    p.scanline_strength = 0.5f;
    p.last_path = PATH_NONE;
    p.wide_fast = 1;
    return p;
}();

namespace {

constexpr int OSD_BASE_LINES = 480;
constexpr int OSD_MAX_SCALE = 8;
constexpr int OSD_MARGIN = 8;
// A CPU frame of 1 to 191 lines is shown as part of a 240-line screen instead of being stretched
// over the full viewport height; see gl_renderer_present.
constexpr int SHORT_FRAME_MAX = 191;
constexpr int SHORT_FRAME_SCREEN = 240;
constexpr int VRAM_DISPLAY_LINES = 512;
constexpr int SHOT_PATH_BYTES = 512;
// This is 480 * 8: below it, scaling the rewind image by H / 480 would give fewer than 8 lines,
// and its own height is used instead.
constexpr int REWIND_MIN_LINES = 3840;

bool have_context() { return g_gl.ctx != nullptr && g_pr.prog != 0; }

// Acts on the texture bound to the active unit, so the caller binds first.
void set_filter(GLenum filter)
{
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filter));
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(filter));
}

void set_clamp()
{
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Writes u_sharp on each use, because a uniform keeps its value in the program and a sharp CPU
// frame would otherwise affect the next draw. Locations are negative when the program lacks the
// uniform.
void use_present_program(int sharp)
{
    gl.UseProgram(g_pr.prog);
    if (g_pr.u_tex >= 0)
        gl.Uniform1i(g_pr.u_tex, 0);
    if (g_pr.u_sharp >= 0)
        gl.Uniform1i(g_pr.u_sharp, sharp);
}

void set_uv_rect(float a, float b, float c, float d)
{
    if (g_pr.u_uv_rect >= 0)
        gl.Uniform4f(g_pr.u_uv_rect, a, b, c, d);
}

void present_scanlines(int lines, int src_h, int dst_h)
{
    set_scanline_uniforms(g_pr.scan, lines, src_h, dst_h);
}

// Draws three vertices with the presenter's vertex array, then unbinds it and the program.
// Uniforms therefore have to be set before this call, and each new draw has to select the program
// again.
void draw_triangle()
{
    gl.BindVertexArray(g_pr.vao);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    gl.BindVertexArray(0);
    gl.UseProgram(0);
}

// Selects the window and turns off the scissor, blend and stencil state that earlier drawing may
// have left on. The viewport is in GL coordinates, with y counted from the bottom.
void begin_default_target(const GlViewport& vp)
{
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_STENCIL_TEST);
    gl.Viewport(vp.x, vp.y, vp.w, vp.h);
}

void clear_drawable(int W, int H)
{
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Disable(GL_SCISSOR_TEST);
    gl.Viewport(0, 0, W, H);
    gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
}

// The draw shared by the VRAM, wide and hold paths. Top-down sources keep their top row in texture
// row 0; a capture of the back buffer holds the bottom row first.
void target_quad(GLuint tex, int tex_w, int tex_h, int x, int y, int w, int h, int smooth, const GlViewport& vp,
                 int top_down)
{
    begin_default_target(vp);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, tex);
    set_filter(smooth ? GL_LINEAR : GL_NEAREST);
    use_present_program(0);
    // A back buffer capture already has its scanlines in the pixels, so drawing them again would
    // darken the picture twice.
    if (top_down)
        present_scanlines(VRAM_DISPLAY_LINES, h, vp.h);
    else
        present_scanlines(0, 0, 0);
    const float tw = static_cast<float>(tex_w), th = static_cast<float>(tex_h);
    // Coordinates are pulled in by half a texel so that linear filtering does not mix in
    // neighbours outside the rectangle. For x 0, w 320 and a 1024-wide texture they run from
    // 0.5/1024 to 319.5/1024. Being normalized, they also fit a texture stored at a higher
    // internal scale.
    const float left = (x + 0.5f) / tw, right = (x + w - 0.5f) / tw;
    const float top = (y + 0.5f) / th, bottom = (y + h - 0.5f) / th;
    if (top_down)
        set_uv_rect(left, top, right, bottom);
    else
        set_uv_rect(left, bottom, right, top);
    draw_triangle();
}

// One texture serves both kinds of hold, so changing its size discards the held picture. Names are
// created on first use, and storage is remade when the requested size differs from hold_tw by
// hold_th.
void ensure_hold_texture(int w, int h)
{
    if (!g_pr.hold_tex)
        gl.GenTextures(1, &g_pr.hold_tex);
    if (!g_pr.hold_fbo)
        gl.GenFramebuffers(1, &g_pr.hold_fbo);
    if (w == g_pr.hold_tw && h == g_pr.hold_th)
        return;
    gl.BindTexture(GL_TEXTURE_2D, g_pr.hold_tex);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    set_filter(GL_NEAREST);
    set_clamp();
    gl.BindFramebuffer(GL_FRAMEBUFFER, g_pr.hold_fbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g_pr.hold_tex, 0);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    g_pr.hold_tw = w;
    g_pr.hold_th = h;
}

// The window's back buffer as it stands, borders, bezel and scanlines included, OSD images not.
void capture_drawable()
{
    // Has to run before the swap, after which the back buffer's contents are undefined, and before
    // swap_with_osd draws over the picture. It sets hold_kind 1, a copy at window size;
    // capture_native_hold sets 2, a copy of the source rectangle.
    int W = 0, H = 0;
    drawable_size(&W, &H);
    if (!g_gl.ctx || !g_gl.win || W <= 0 || H <= 0)
        return;
    ensure_hold_texture(W, H);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, g_pr.hold_tex);
    gl.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, W, H);
    g_pr.hold_kind = 1;
    g_pr.hold_force_4_3 = 0;
    g_pr.hold_linear = 0;
}

// Marks 2 and 3 enclose the on-screen images, the screenshot and the swap, so time spent on any of
// these falls between them.
void swap_counted()
{
    g_presenter_hooks.latency_mark(2);
    swap_with_osd();
    g_presenter_hooks.latency_mark(3);
    g_pr.probe_swap++;
}

// Each completed present uses up one forced present; while any remain, the VRAM and wide paths do
// not skip unchanged frames. Skipped and held frames do not count.
void count_forced()
{
    if (g_pr.force_remaining > 0)
        g_pr.force_remaining--;
}

// ---- on-screen images ----

void draw_osd_image(const void* pixels, int w, int h, int dw, int dh, int x, int y, int W, int H)
{
    if (!pixels || w <= 0 || h <= 0 || dw <= 0 || dh <= 0 || !g_pr.prog || W <= 0 || H <= 0)
        return;
    if (!g_pr.osd_tex)
        gl.GenTextures(1, &g_pr.osd_tex);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, g_pr.osd_tex);
    set_filter(GL_NEAREST);
    set_clamp();
    // The on-screen images share one texture. An image of the same size as the last upload reuses
    // the storage; another size reallocates it. The pixels are sent on each draw, since the
    // texture may hold a different image.
    if (w == g_pr.osd_tw && h == g_pr.osd_th) {
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    } else {
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
        g_pr.osd_tw = w;
        g_pr.osd_th = h;
    }
    // The rectangle is cut at the right and bottom edges of the window. An image that starts at or
    // beyond an edge ends up with no size and is not drawn.
    if (x + dw > W)
        dw = W - x;
    if (y + dh > H)
        dh = H - y;
    if (dw <= 0 || dh <= 0)
        return;
    // x and y count from the top left, while GL counts from the bottom: with H 1080, y 16 and dh
    // 100 the viewport starts at 964.
    begin_default_target({x, H - y - dh, dw, dh});
    gl.Disable(GL_DEPTH_TEST);
    gl.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    use_present_program(0);
    present_scanlines(0, 0, 0);
    set_uv_rect(0.0f, 0.0f, 1.0f, 1.0f);
    draw_triangle();
}

void draw_osd_images(int W, int H)
{
    // Whole-number scaling keeps the image pixels even: H 1080 gives 2, H 2160 gives 4. Windows
    // under 480 lines use 1, and those of 4320 lines or more stay at 8.
    const int k = H < OSD_BASE_LINES ? 1 : (H > OSD_BASE_LINES * 9 - 1 ? OSD_MAX_SCALE : H / OSD_BASE_LINES);
    const int m = OSD_MARGIN * k;
    void* px = nullptr;
    int w = 0, h = 0;
    if (g_presenter_hooks.osd_image(&px, &w, &h) && px)
        draw_osd_image(px, w, h, k * w, k * h, m, m, W, H);
    // The pointer is cleared before each hook, so a hook that reports an image without setting it
    // cannot cause the previous image to be drawn again.
    px = nullptr;
    if (g_presenter_hooks.osd_volume_image(&px, &w, &h) && px) {
        // Placed at the right edge and centred vertically; when the scaled image does not fit in a
        // direction, the margin is used as its position there.
        const int x = k * w + m < W ? W - k * w - m : m;
        const int y = k * h < H ? (H - k * h) / 2 : m;
        draw_osd_image(px, w, h, k * w, k * h, x, y, W, H);
    }
    px = nullptr;
    if (g_presenter_hooks.rewind_overlay_image(&px, &w, &h) && px) {
        // The height follows the window: a 40-line image at H 1080 becomes 43200 / 480 = 90 lines.
        // The 64-bit product avoids overflow.
        const int hh = static_cast<int64_t>(H) * h < REWIND_MIN_LINES ? h : static_cast<int>(static_cast<int64_t>(H) * h / OSD_BASE_LINES);
        // The slide moves the image up from below the window. At 0 its top is at H and nothing is
        // drawn; at 0.5 with 90 lines its top is at H - 45; at 1 it is fully in view.
        const double slide = std::clamp(g_presenter_hooks.rewind_slide(), 0.0, 1.0);
        const int y = H - static_cast<int>(hh * slide + 0.5);
        draw_osd_image(px, w, h, W, hh, 0, y, W, H);
    }
    px = nullptr;
    // Drawn last and stretched to the full window, so it lies over the other images.
    if (g_presenter_hooks.savestate_menu_overlay_image(&px, &w, &h) && px)
        draw_osd_image(px, w, h, W, H, 0, 0, W, H);
}

// The drawable as an RGB PNG, top row first.
int write_screenshot(const char* path, int W, int H)
{
    // Reads the window's back buffer, so it has to run before the swap. GL returns the bottom row
    // first, and the second buffer puts the rows in the order the PNG writer is given. An empty
    // window returns 0.
    if (W <= 0 || H <= 0)
        return 0;
    const size_t row = static_cast<size_t>(W) * 3;
    std::vector<uint8_t> pixels(row * static_cast<size_t>(H));
    std::vector<uint8_t> flipped(pixels.size());
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The rows are packed without padding. At W 1366 a row is 4098 bytes; with an alignment of 4,
    // GL would pad it to 4100 and write past the end of the vector. The default of 4 is put back
    // afterwards.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    for (int y = 0; y < H; ++y)
        std::memcpy(&flipped[row * static_cast<size_t>(y)], &pixels[row * static_cast<size_t>(H - 1 - y)], row);
    return png_write_rgb_file(path, flipped.data(), W, H);
}

} // namespace

// ---- shared steps ----

void drawable_size(int* W, int* H)
{
    *W = *H = 0;
    // Without a window both sizes stay 0, which callers use as the sign that there is nothing to
    // draw into.
    if (g_gl.win)
        SDL_GL_GetDrawableSize(g_gl.win, W, H);
}

// Finds the largest centred rectangle of shape num:den. Full width is tried first: 4:3 in 1920 by
// 1080 would need 1440 lines, so the height decides and the result is 1440 by 1080 at x 240. Both
// num and den must be positive, because each is used as a divisor.
GlViewport fit_viewport(int num, int den, int W, int H)
{
    const int h_full = static_cast<int>(static_cast<int64_t>(den) * W / num);
    if (h_full > H) {
        const int vp_w = static_cast<int>(static_cast<int64_t>(num) * H / den);
        return {(W - vp_w) / 2, 0, vp_w, H};
    }
    return {0, (H - h_full) / 2, W, h_full};
}

GlScanlineUniforms lookup_scanline_uniforms(GLuint prog)
{
    return {gl.GetUniformLocation(prog, "u_scanline"), gl.GetUniformLocation(prog, "u_scanline_strength"),
            gl.GetUniformLocation(prog, "u_scanline_lines"), gl.GetUniformLocation(prog, "u_scanline_scale")};
}

// The program that owns these locations must be in use. Off is written explicitly, since the
// uniform would otherwise keep the value from the previous draw. Any count or height of zero also
// means off, which is how present_scanlines(0, 0, 0) works.
void set_scanline_uniforms(const GlScanlineUniforms& u, int lines, int src_h, int dst_h)
{
    if (u.on < 0)
        return;
    if (g_pr.scanline_on && lines > 0 && src_h > 0 && dst_h > 0) {
        gl.Uniform1i(u.on, 1);
        if (u.strength >= 0)
            gl.Uniform1f(u.strength, g_pr.scanline_strength);
        if (u.lines >= 0)
            gl.Uniform1f(u.lines, static_cast<float>(lines));
        // Output lines per source line: 240 source lines in a 960-line viewport give 4.
        if (u.scale >= 0)
            gl.Uniform1f(u.scale, static_cast<float>(dst_h) / static_cast<float>(src_h));
    } else {
        gl.Uniform1i(u.on, 0);
    }
}

// Covers the whole window, so it has to run after clear_around and before the picture, which then
// covers the middle. When the picture fills the window there is no border to show and the pass is
// left out.
void bezel_pass(const GlViewport& vp, int W, int H)
{
    if (!g_pr.bezel_tex || W <= 0 || H <= 0)
        return;
    if (!(vp.x > 0 || vp.y != 0 || vp.w < W || vp.h < H))
        return;
    begin_default_target({0, 0, W, H});
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, g_pr.bezel_tex);
    use_present_program(0);
    present_scanlines(0, 0, 0);
    set_uv_rect(0.0f, 0.0f, 1.0f, 1.0f);
    draw_triangle();
}

// The border has to be cleared for each new frame, because a swap leaves the back buffer
// undefined. With no border the clear is skipped, as the picture covers the whole window.
void clear_around(const GlViewport& vp, int W, int H)
{
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.Disable(GL_SCISSOR_TEST);
    gl.Viewport(0, 0, W, H);
    if (vp.x != 0 || vp.y != 0 || vp.w != W || vp.h != H) {
        gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT);
    }
}

// Holds the source rectangle instead of the window, for the blended path, which makes no window
// capture of its own here. Since the shape and filter are stored with it,
// gl_renderer_present_hold_last can fit it again to the current window.
void capture_native_hold(GLuint fbo, int x, int y, int w, int h, int force_4_3, int linear)
{
    if (!g_gl.ctx || !fbo || w <= 0 || h <= 0)
        return;
    // The rectangle is in native units while the framebuffer is scaled: w 320 at scale 4 copies
    // 1280 columns. The sizes match on both sides and the rows are not flipped, so row 0 stays the
    // top.
    const int S = std::max(1, g_gl.scale);
    ensure_hold_texture(w * S, h * S);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, g_pr.hold_fbo);
    gl.BlitFramebuffer(x * S, y * S, (x + w) * S, (y + h) * S, 0, 0, w * S, h * S, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    g_pr.hold_kind = 2;
    g_pr.hold_force_4_3 = force_4_3;
    g_pr.hold_linear = linear;
}

// The order matters: images are drawn first so that a screenshot includes them, and the screenshot
// is read before the swap, while the back buffer is still defined. shot_done gets the writer's
// result, including 0 for an empty window.
void swap_with_osd()
{
    int W = 0, H = 0;
    drawable_size(&W, &H);
    if (g_pr.prog && g_gl.ctx && W > 0 && H > 0)
        draw_osd_images(W, H);
    g_presenter_hooks.osd_present_done();
    char path[SHOT_PATH_BYTES];
    if (g_presenter_hooks.shot_take(path, sizeof path))
        g_presenter_hooks.shot_done(write_screenshot(path, W, H));
    SDL_GL_SwapWindow(g_gl.win);
}

// Needs a current context. have_context tests prog, so a failed build keeps the presents from
// drawing. Setting tex_w and tex_h to 0 makes the first CPU frame allocate its storage, and
// marking the tiles makes the VRAM picture count as changed.
bool presenter_init_objects()
{
    g_pr.prog = build_program_ex(PRESENT_VS, PRESENT_FS, 0);
    if (!g_pr.prog)
        return false;
    const GLuint p = g_pr.prog;
    g_pr.u_tex = gl.GetUniformLocation(p, "u_tex");
    g_pr.u_uv_rect = gl.GetUniformLocation(p, "u_uv_rect");
    g_pr.u_tex_size = gl.GetUniformLocation(p, "u_tex_size");
    g_pr.u_sharp_scale = gl.GetUniformLocation(p, "u_sharp_scale");
    g_pr.u_sharp = gl.GetUniformLocation(p, "u_sharp");
    g_pr.scan = lookup_scanline_uniforms(p);
    gl.GenVertexArrays(1, &g_pr.vao);
    gl.GenTextures(1, &g_pr.tex);
    g_pr.tex_w = g_pr.tex_h = 0;
    g_pr.last_path = PATH_NONE;
    g_pr.hold_kind = 0;
    g_pr.bezel_tex = 0;
    mark_all_present_tiles();
    return blend_init_objects();
}

// Forgets the names without deleting them, for use when the context that owns them is going away.
// Sizes have to be cleared together with names: a new hold or image texture with an old matching
// size would be taken to have storage already.
void presenter_forget_objects()
{
    g_pr.prog = 0;
    g_pr.vao = 0;
    g_pr.tex = 0;
    g_pr.tex_w = g_pr.tex_h = 0;
    g_pr.bezel_tex = 0;
    g_pr.osd_tex = 0;
    g_pr.osd_tw = g_pr.osd_th = 0;
    g_pr.hold_kind = 0;
    g_pr.hold_tex = g_pr.hold_fbo = 0;
    g_pr.hold_tw = g_pr.hold_th = 0;
    g_pr.last_path = PATH_NONE;
    blend_forget_objects();
}

// ---- presents ----

void gl_renderer_present(const uint32_t* argb, int w, int h, int smooth, int force_4_3, int content_w)
{
    if (!have_context())
        return;
    // A CPU frame breaks the sequence of VRAM or wide frames, so earlier frames must not be
    // blended with later ones.
    blend_drop_history();
    int W = 0, H = 0;
    drawable_size(&W, &H);
    clear_drawable(W, H);
    GlViewport vp = force_4_3 ? fit_viewport(4, 3, W, H) : fit_viewport(g_pr.aspect_num, g_pr.aspect_den, W, H);
    // A short frame keeps its share of a 240-line screen: 160 lines in a 960-line viewport take
    // 160 * 960 / 240 = 640 lines, moved by 160 to stay centred. The result is at least one line.
    if (h >= 1 && h <= SHORT_FRAME_MAX) {
        const int t = h * vp.h;
        const int new_h = t >= SHORT_FRAME_SCREEN ? t / SHORT_FRAME_SCREEN : 1;
        vp.y += (vp.h - new_h) / 2;
        vp.h = new_h;
    }
    float u_max = 1.0f;
    // Shows the first content_w columns only. With 300 of 320 columns in a 1280-wide viewport, the
    // width becomes 1200 and sampling stops at 300/320 = 0.9375.
    if (content_w > 0 && content_w < w) {
        vp.w = std::max(1, static_cast<int>(static_cast<int64_t>(content_w) * vp.w / w));
        u_max = static_cast<float>(content_w) / static_cast<float>(w);
    }
    // Without smooth the filter is nearest. Otherwise mode 0 is nearest, 1 is linear, and 2 and 3
    // are linear with u_sharp set to 1 and 2.
    const int m = smooth ? g_pr.fmv_filter : 0;
    const int sharp = m >= 2 ? m - 1 : 0;
    begin_default_target(vp);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, g_pr.tex);
    set_filter(m >= 1 ? GL_LINEAR : GL_NEAREST);
    set_clamp();
    // With no pixels the texture keeps its earlier contents, and those are drawn again.
    if (argb && w > 0 && h > 0) {
        if (w == g_pr.tex_w && h == g_pr.tex_h) {
            gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, argb);
        } else {
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, argb);
            g_pr.tex_w = w;
            g_pr.tex_h = h;
        }
    }
    // Sharp sampling and the half-texel inset divide by w and h, so an empty frame uses neither.
    const bool sized = w > 0 && h > 0;
    use_present_program(sharp > 0 && sized ? sharp : 0);
    if (sharp > 0 && sized) {
        if (g_pr.u_tex_size >= 0)
            gl.Uniform2f(g_pr.u_tex_size, static_cast<float>(w), static_cast<float>(h));
        if (g_pr.u_sharp_scale >= 0)
            gl.Uniform2f(g_pr.u_sharp_scale, static_cast<float>(vp.w) / w, static_cast<float>(vp.h) / h);
    }
    present_scanlines(h, h, vp.h);
    if (sized)
        set_uv_rect(0.5f / w, 0.5f / h, u_max - 0.5f / w, 1.0f - 0.5f / h);
    else
        set_uv_rect(0.0f, 0.0f, 1.0f, 1.0f);
    draw_triangle();
    pres_ring_write(PRESENT_KIND_CPU, 0, 0, w, h, vp);
    // The capture comes before swap_counted so that a held frame does not contain the on-screen
    // images.
    capture_drawable();
    swap_counted();
    count_forced();
    g_pr.last_path = PATH_CPU;
}

namespace {

// Corners are inclusive and must be clamped and in order. Each tile row is a 64-bit word with one
// bit per column: columns 2 to 4 give (1 << 3) - 1 = 7, shifted by 2 to binary 11100. A span of 64
// is handled apart, because shifting a 64-bit value by 64 is undefined.
bool any_tile_dirty(int x0, int y0, int x1, int y1)
{
    const int c0 = x0 / GL_TILE, c1 = x1 / GL_TILE;
    const uint64_t cols = (c1 - c0 + 1 >= 64 ? ~0ull : ((1ull << (c1 - c0 + 1)) - 1)) << c0;
    for (int r = y0 / GL_TILE; r <= y1 / GL_TILE; ++r)
        if (g_gl.present_dirty[r] & cols)
            return true;
    return false;
}

// Clears whole tiles, even where the rectangle covers just part of one. A later present of a
// different VRAM rectangle does not depend on these bits, since the skip test also requires the
// same rectangle.
void clear_tiles(int x0, int y0, int x1, int y1)
{
    const int c0 = x0 / GL_TILE, c1 = x1 / GL_TILE;
    const uint64_t cols = (c1 - c0 + 1 >= 64 ? ~0ull : ((1ull << (c1 - c0 + 1)) - 1)) << c0;
    for (int r = y0 / GL_TILE; r <= y1 / GL_TILE; ++r)
        g_gl.present_dirty[r] &= ~cols;
}

// Presents that must happen even when no tile changed.
bool must_present_anyway()
{
    return g_presenter_hooks.osd_needs_present() || g_presenter_hooks.vsync_owns_cadence() || blend_active();
}

void publish_present_stats() { wide_publish_stats(); }

// The wide path looks at full rows and ignores columns, so a change anywhere in these rows causes
// a redraw. clear_tile_rows clears the same full rows.
bool any_tile_row_dirty(int y0, int y1)
{
    for (int r = y0 / GL_TILE; r <= y1 / GL_TILE; ++r)
        if (g_gl.present_dirty[r])
            return true;
    return false;
}

void clear_tile_rows(int y0, int y1)
{
    for (int r = y0 / GL_TILE; r <= y1 / GL_TILE; ++r)
        g_gl.present_dirty[r] = 0;
}

// Stores the wide surface's width too, so a change of g_glw.w makes the next skip test fail.
void remember_wide(int base, int y, int h)
{
    g_pr.last_dx = base;
    g_pr.last_dy = y;
    g_pr.last_dw = g_glw.w;
    g_pr.last_dh = h;
    g_pr.last_path = PATH_WIDE;
}

void remember_vram(int x, int y, int w, int h)
{
    g_pr.last_dx = x;
    g_pr.last_dy = y;
    g_pr.last_dw = w;
    g_pr.last_dh = h;
    g_pr.last_path = PATH_VRAM;
}

} // namespace

// Shows a VRAM rectangle, or leaves the window alone when the same rectangle was the last one
// shown and none of its tiles changed. The last_path test matters because a CPU, wide or blank
// frame may have replaced it in the meantime.
void gl_renderer_present_vram(int x, int y, int w, int h, int smooth, int force_4_3)
{
    if (!have_context() || !g_gl.raster_ok)
        return;
    // Queued draws and uploads go out first, so that both the dirty test and the picture come
    // after them.
    flush_batches();
    flush_pending_uploads();
    // The clamped corners serve the tile masks; drawing and the remembered position use the
    // rectangle as passed in. A rectangle wholly outside VRAM has no tiles to test or clear.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w - 1, GL_VRAM_W - 1), y1 = std::min(y + h - 1, GL_VRAM_H - 1);
    const bool empty = x0 > x1 || y0 > y1;
    if (g_pr.force_remaining <= 0 && g_pr.last_path == PATH_VRAM && x == g_pr.last_dx && y == g_pr.last_dy &&
        w == g_pr.last_dw && h == g_pr.last_dh) {
        const bool changed = !empty && any_tile_dirty(x0, y0, x1, y1);
        if (!changed && !must_present_anyway()) {
            g_pr.probe_skip++;
            publish_present_stats();
            return;
        }
    }
    publish_present_stats();
    int W = 0, H = 0;
    drawable_size(&W, &H);
    const GlViewport vp =
        force_4_3 ? fit_viewport(4, 3, W, H) : fit_viewport(g_pr.aspect_num, g_pr.aspect_den, W, H);
    clear_around(vp, W, H);
    if (blend_active() && g_gl.hr_fbo && w > 0 && h > 0) {
        // The source is captured for blending and for a later hold, then blend_run_interval takes
        // over the output. The direct draw, window capture and swap_counted below are not used for
        // this frame.
        blend_capture(g_gl.hr_fbo, x, y, w, h, smooth, force_4_3, PATH_VRAM);
        capture_native_hold(g_gl.hr_fbo, x, y, w, h, force_4_3, smooth);
        blend_run_interval();
        if (!empty)
            clear_tiles(x0, y0, x1, y1);
        count_forced();
        remember_vram(x, y, w, h);
        return;
    }
    bezel_pass(vp, W, H);
    target_quad(g_gl.hr_tex, GL_VRAM_W, GL_VRAM_H, x, y, w, h, smooth, vp, 1);
    pres_ring_write(PRESENT_KIND_VRAM, x, y, w, h, vp);
    capture_drawable();
    swap_counted();
    // Tiles are cleared after the present, so a skipped frame leaves the marks as they were.
    if (!empty)
        clear_tiles(x0, y0, x1, y1);
    count_forced();
    remember_vram(x, y, w, h);
    coh_record(COH_PRESENT, x, y, x + w - 1, y + h - 1);
}

// Returns 0 when the wide surface cannot be shown, such as when base has no slot, and 1 when it
// was shown or was unchanged and skipped.
int gl_renderer_present_wide_fbo(int base, int y, int h, int smooth)
{
    if (!have_context() || !g_gl.raster_ok || g_glw.w <= 0)
        return 0;
    const int slot = wide_slot_of(base);
    if (slot < 0)
        return 0;
    flush_batches();
    flush_pending_uploads();
    const int y0 = std::max(y, 0), y1 = std::min(y + h - 1, GL_VRAM_H - 1);
    const bool rows = y0 <= y1;
    if (g_pr.force_remaining <= 0 && g_pr.last_path == PATH_WIDE && base == g_pr.last_dx && y == g_pr.last_dy &&
        g_glw.w == g_pr.last_dw && h == g_pr.last_dh) {
        const bool changed = rows && any_tile_row_dirty(y0, y1);
        if (!changed && !must_present_anyway()) {
            g_pr.probe_skip++;
            publish_present_stats();
            return 1;
        }
    }
    publish_present_stats();
    int W = 0, H = 0;
    drawable_size(&W, &H);
    const GlViewport vp = fit_viewport(g_pr.aspect_num, g_pr.aspect_den, W, H);
    const GLuint fbo = g_glw.fbo[slot];
    // The centre of the wide surface is filled in before either branch below reads it.
    wide_blit_center(fbo, base);
    clear_around(vp, W, H);
    const bool blended = blend_active() && h > 0;
    if (blended) {
        // x is 0 because the slot's surface starts at its own left edge; base selects the slot and
        // identifies the frame for the skip test.
        blend_capture(fbo, 0, y, g_glw.w, h, smooth, 0, PATH_WIDE);
        capture_native_hold(fbo, 0, y, g_glw.w, h, 0, smooth);
        blend_run_interval();
    } else {
        target_quad(g_glw.tex[slot], g_glw.w, GL_VRAM_H, 0, y, g_glw.w, h, smooth, vp, 1);
        pres_ring_write(PRESENT_KIND_WIDE, base, y, g_glw.w, h, vp);
        capture_drawable();
        swap_counted();
    }
    if (rows)
        clear_tile_rows(y0, y1);
    count_forced();
    remember_wide(base, y, h);
    if (!blended)
        coh_record(COH_PRESENT, 0, y, g_glw.w - 1, y + h - 1);
    return 1;
}

// Black is captured like any other frame, so a later hold shows black and not the picture from
// before it.
void gl_renderer_present_blank()
{
    if (!have_context())
        return;
    blend_drop_history();
    int W = 0, H = 0;
    drawable_size(&W, &H);
    clear_drawable(W, H);
    pres_ring_write(PRESENT_KIND_BLANK, 0, 0, 0, 0, {0, 0, W, H});
    capture_drawable();
    swap_counted();
    count_forced();
    g_pr.last_path = PATH_BLANK;
}

// Shows the held picture again and returns 0 when there is none. It leaves last_path and the
// forced count alone, so the skip tests still compare against the last regular present.
int gl_renderer_present_hold_last()
{
    int W = 0, H = 0;
    drawable_size(&W, &H);
    if (!have_context() || !g_gl.win || !g_pr.hold_kind || !g_pr.hold_tex || W <= 0 || H <= 0)
        return 0;
    clear_drawable(W, H);
    const int tw = g_pr.hold_tw, th = g_pr.hold_th;
    if (g_pr.hold_kind == 1) {
        GlViewport vp{0, 0, W, H};
        // Compares the shapes without division. A 1280 by 720 capture in a 1920 by 1200 window
        // gives a = 1536000 and b = 1382400, so the height becomes b / 1280 = 1080, with 60 lines
        // above and below.
        const int64_t a = static_cast<int64_t>(H) * tw, b = static_cast<int64_t>(W) * th;
        if (tw > 0 && th > 0 && a != b) {
            if (a < b) {
                vp.w = static_cast<int>(std::max<int64_t>(1, a / th));
                vp.x = (W - vp.w) / 2;
            } else {
                vp.h = static_cast<int>(std::max<int64_t>(1, b / tw));
                vp.y = (H - vp.h) / 2;
            }
        }
        // No new capture is made here, so the held texture keeps its original size and repeated
        // holds in a resized window do not scale it again and again.
        target_quad(g_pr.hold_tex, tw, th, 0, 0, tw, th, 0, vp, 0);
    } else {
        const GlViewport vp = g_pr.hold_force_4_3 ? fit_viewport(4, 3, W, H)
                                                  : fit_viewport(g_pr.aspect_num, g_pr.aspect_den, W, H);
        target_quad(g_pr.hold_tex, tw, th, 0, 0, tw, th, g_pr.hold_linear, vp, 1);
        // Runs after the draw, since it may reallocate the texture just sampled. From here on the
        // hold is a window copy of kind 1.
        capture_drawable();
    }
    swap_counted();
    return 1;
}

// ---- setters and queries ----

void gl_renderer_set_display_aspect(int num, int den)
{
    // Zero or negative values fall back to 4:3, because fit_viewport divides by both numbers.
    if (num <= 0 || den <= 0) {
        num = 4;
        den = 3;
    }
    g_pr.aspect_num = num;
    g_pr.aspect_den = den;
}

void gl_renderer_set_scanlines(int on, float strength)
{
    g_pr.scanline_on = on != 0;
    g_pr.scanline_strength = std::clamp(strength, 0.0f, 1.0f);
}

int gl_renderer_get_scanlines(float* strength_out)
{
    if (strength_out)
        *strength_out = g_pr.scanline_strength;
    return g_pr.scanline_on;
}

// Modes above 3 are ignored and the current one stays.
void gl_renderer_set_fmv_filter(unsigned mode)
{
    if (mode <= 3)
        g_pr.fmv_filter = static_cast<int>(mode);
}

void gl_renderer_set_swap_interval(int interval)
{
    g_gl.swap_interval = interval;
    if (!g_gl.ctx)
        return;
    // A negative interval asks SDL for adaptive sync, which a driver may refuse; plain sync with
    // interval 1 then takes its place and is what gets stored.
    if (SDL_GL_SetSwapInterval(interval) != 0 && interval < 0) {
        SDL_GL_SetSwapInterval(1);
        g_gl.swap_interval = 1;
    }
}

// No image or an empty size removes the bezel and counts as success. Returning 0 means an image
// was given but could not be made into a texture.
int gl_renderer_set_bezel(const uint8_t* rgba, int w, int h)
{
    g_pr.bezel_tex = 0;  // the name is released with the context
    if (!rgba || w <= 0 || h <= 0)
        return 1;
    if (!g_gl.ctx || !g_gl.raster_ok)
        return 0;
    GLuint tex = 0;
    gl.GenTextures(1, &tex);
    if (!tex)
        return 0;
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, tex);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The bezel is stretched to the window size, so it is filtered linearly.
    set_filter(GL_LINEAR);
    set_clamp();
    g_pr.bezel_tex = tex;
    return 1;
}

int gl_renderer_has_bezel() { return g_pr.bezel_tex != 0; }

void gl_renderer_set_wide_fast(int on) { g_pr.wide_fast = on != 0; }
int gl_renderer_get_wide_fast() { return g_pr.wide_fast; }

// Makes the next presents draw whatever the skip tests would say: the remembered path, the tile
// marks and the forced count all rule out a skip. The held frame is dropped too, so
// gl_renderer_present_hold_last returns 0 until a new capture.
void gl_renderer_invalidate_present()
{
    g_pr.last_path = PATH_NONE;
    g_pr.force_remaining = GL_FORCED_PRESENTS;
    g_pr.hold_kind = 0;
    blend_drop_history();
    mark_all_present_tiles();
}

// Asks without clearing the marks, so the next present still sees them. Parts outside VRAM are cut
// off, and a rectangle with nothing left counts as unchanged.
int gl_renderer_present_rect_dirty(int x, int y, int w, int h)
{
    if (!g_gl.raster_ok || w <= 0 || h <= 0)
        return 0;
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w - 1, GL_VRAM_W - 1), y1 = std::min(y + h - 1, GL_VRAM_H - 1);
    if (x0 > x1 || y0 > y1)
        return 0;
    return any_tile_dirty(x0, y0, x1, y1) ? 1 : 0;
}

void gl_renderer_present_probe_reset()
{
    g_pr.probe_skip = g_pr.probe_swap = 0;
    g_gl.probe_dirty_marks = 0;
}

// Reads and resets the counters in one call, so each take covers the time since the previous take
// or reset. The forced count is reported but not changed. Any pointer may be null.
void gl_renderer_present_probe_take(uint64_t* skips, uint64_t* swaps, uint64_t* marks, int* force_remaining)
{
    if (skips)
        *skips = g_pr.probe_skip;
    if (swaps)
        *swaps = g_pr.probe_swap;
    if (marks)
        *marks = g_gl.probe_dirty_marks;
    if (force_remaining)
        *force_remaining = g_pr.force_remaining;
    g_pr.probe_skip = g_pr.probe_swap = 0;
    g_gl.probe_dirty_marks = 0;
}

// ---- coherence entry points ----

void gl_renderer_sync_cpu() { make_cpu_current(); }

void gl_renderer_flush_cpu_uploads()
{
    if (!g_gl.raster_ok)
        return;
    flush_batches();
    flush_pending_uploads();
}

// After a save state the CPU copy is the authority: the whole of it goes to the GPU again.
void gl_renderer_restage_vram_after_savestate()
{
    if (!g_gl.raster_ok || !g_gl.vram)
        return;
    // Waiting rectangles can be dropped because the full upload covers them. The 24-bit skip state
    // is cleared before that upload is queued and set again after the flush, so it is not in force
    // while all of VRAM is sent.
    g_gl.up_nrects = 0;
    g_gl.depth24_skip_up = 0;
    g_gl.d24_skip_fb.valid = 0;
    up_add(0, 0, GL_VRAM_W - 1, GL_VRAM_H - 1);
    flush_cpu_upload();
    if (gpu_display_is_depth24()) {
        g_gl.depth24_skip_up = 1;
        depth24_mark_scanout_band();
    }
    if (g_gl.cpu_auth_dual)
        g_gl.gpu_dirty = 0;
}

// ---- the Vulkan presenter: stubs, this system has no Vulkan renderer ----

const RenderBackend* vk_backend_get() { return nullptr; }
// The zero results tell callers that no context was made and nothing was presented.
int vk_renderer_init_context(SDL_Window*) { return 0; }
int vk_renderer_present_vram(int, int, int, int, int, int) { return 0; }
int vk_renderer_present_wide(int, int, int, int) { return 0; }
void vk_renderer_present_cpu(const uint32_t*, int, int, int, int, int) {}
void vk_renderer_present_blank() {}
void vk_renderer_sync_cpu() {}
void vk_renderer_restage_vram_after_savestate() {}
void vk_renderer_set_present_mode(int) {}
void vk_renderer_shutdown() {}

// Writes an empty JSON array. It needs room for two characters and the terminator, so cap must be
// at least 3; the returned length of 2 leaves the terminator out.
int vk_perf_json(char* buf, int cap)
{
    if (!buf || cap <= 2)
        return 0;
    std::memcpy(buf, "[]", 3);
    return 2;
}
