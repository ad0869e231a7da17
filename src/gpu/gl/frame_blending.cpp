// Temporal frame blending: fills the host refreshes of one guest frame interval with mixtures of the
// last two guest pictures, pacing the emulation thread while it owns the cadence.
#include "gpu/gl/gl_internal.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Shows mixtures of the two newest captured pictures at the times an interpolation schedule hands
// out. blend_capture copies a picture from a framebuffer and shifts the previous one back;
// blend_run_interval then waits for each output time, draws, swaps and waits for the interval's
// end, blocking its caller throughout. Everything shares s_b, and the GL work needs a current
// context and the objects from blend_init_objects. A change of rate, suspension, picture size or
// source path discards the history, so unrelated pictures are not mixed.
constexpr double MAX_RATE_HZ = 1000.0;
constexpr uint64_t CADENCE_REPORT_SECONDS = 5;

struct Blend {
    int enabled, suspended;
    // valid counts the usable pictures, 0 to 2; cur and prev index tex and mean nothing beyond
    // that count.
    int valid, cur, prev;
    GLuint tex[3];
    int w, h;
    int source_path;
    int force_4_3, linear;
    int mode;
    // The first two drive the schedule and are zero while blending is off; host_hz is only kept
    // for the diagnostics getter.
    double source_hz, target_hz, host_hz;
    FrameInterpolationSchedule schedule;
    uint64_t captures, swaps;
    int diag;
    GLuint prog;
    GLint u_prev, u_curr, u_alpha, u_mode, u_uv_rect;
    GlScanlineUniforms scan;
    bool report_started;
    uint64_t report_time, report_swaps, report_captures;
};

// Zero would read as PATH_VRAM, so the source path needs its own starting value.
Blend s_b = [] {
    Blend b{};
    b.source_path = PATH_NONE;
    return b;
}();

// Unset, empty or starting with 0 means off, so "01" is off as well.
bool diag_env_on()
{
    const char* v = std::getenv("PSX_GL_INTERP_DIAG");
    return v && v[0] && v[0] != '0';
}

// Sleeps in whole milliseconds and spins the last one on the performance counter.
void wait_until(uint64_t t, uint64_t freq)
{
    // A zero time means no wait, and a zero frequency would divide by zero below.
    if (!t || !freq)
        return;
    for (;;) {
        const uint64_t now = SDL_GetPerformanceCounter();
        if (now >= t)
            return;
        // With 5.3 ms left this gives 5 and sleeps 4, leaving slack for a late wake-up; below 2 ms
        // the loop only spins.
        const uint64_t remaining = (t - now) * 1000 / freq;
        if (remaining > 1)
            g_presenter_hooks.sleep_ms(static_cast<uint32_t>(remaining - 1));
    }
}

// The filter belongs to the texture, so each bind sets it again to follow the latest capture. The
// chosen unit stays active.
void bind_unit(GLenum unit, GLuint tex)
{
    gl.ActiveTexture(unit);
    gl.BindTexture(GL_TEXTURE_2D, tex);
    const GLint f = s_b.linear ? GL_LINEAR : GL_NEAREST;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
}

void draw_blended(float alpha)
{
    int W = 0, H = 0;
    drawable_size(&W, &H);
    const GlViewport vp = s_b.force_4_3 ? fit_viewport(4, 3, W, H) : fit_viewport(g_pr.aspect_num, g_pr.aspect_den, W, H);
    clear_around(vp, W, H);
    bezel_pass(vp, W, H);
    // Set after the clear and bezel passes, so this draw does not depend on the state they leave.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_STENCIL_TEST);
    gl.Viewport(vp.x, vp.y, vp.w, vp.h);
    // With a single picture both units get cur, because prev does not hold one yet.
    bind_unit(GL_TEXTURE0, s_b.tex[s_b.valid == 2 ? s_b.prev : s_b.cur]);
    bind_unit(GL_TEXTURE1, s_b.tex[s_b.cur]);
    gl.UseProgram(s_b.prog);
    gl.Uniform1i(s_b.u_prev, 0);
    gl.Uniform1i(s_b.u_curr, 1);
    gl.Uniform1f(s_b.u_alpha, alpha);
    gl.Uniform1i(s_b.u_mode, s_b.mode);
    gl.Uniform4f(s_b.u_uv_rect, 0.0f, 0.0f, 1.0f, 1.0f);
    set_scanline_uniforms(s_b.scan, s_b.h, s_b.h, vp.h);
    gl.BindVertexArray(g_pr.vao);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    gl.BindVertexArray(0);
    gl.UseProgram(0);
    // Unit 1 is still active from the second bind, so this empties that unit before unit 0 is
    // selected again.
    gl.BindTexture(GL_TEXTURE_2D, 0);
    gl.ActiveTexture(GL_TEXTURE0);
    // Recorded before the swap because the ring's probe reads the back buffer, whose content is
    // undefined afterwards.
    pres_ring_write(PRESENT_KIND_BLENDED, 0, 0, s_b.w, s_b.h, vp);
    swap_with_osd();
    s_b.swaps++;
}

// The first call only stores baselines. Each report moves them, so 150 captures and 600 swaps in 5
// s print 30.00 and 120.00. While diagnostics are off they stay put, and the first report after
// switching on averages over all that time.
void cadence_report(uint64_t freq)
{
    const uint64_t now = SDL_GetPerformanceCounter();
    if (!s_b.report_started) {
        s_b.report_started = true;
    } else if (!s_b.diag || !freq || now - s_b.report_time < CADENCE_REPORT_SECONDS * freq) {
        return;
    } else {
        const double secs = static_cast<double>(now - s_b.report_time) / static_cast<double>(freq);
        std::printf("corvantis: GL temporal-blend cadence: %.2f captures/s, %.2f presents/s (single context)\n",
                    static_cast<double>(s_b.captures - s_b.report_captures) / secs,
                    static_cast<double>(s_b.swaps - s_b.report_swaps) / secs);
        std::fflush(stdout);
    }
    s_b.report_time = now;
    s_b.report_swaps = s_b.swaps;
    s_b.report_captures = s_b.captures;
}

} // namespace

// On failure prog stays 0, which keeps blend_active at 0. The textures get no storage here; the
// first capture allocates it.
bool blend_init_objects()
{
    s_b.prog = build_program_ex(PRESENT_VS, BLEND_FS, 0);
    if (!s_b.prog)
        return false;
    const GLuint p = s_b.prog;
    s_b.u_prev = gl.GetUniformLocation(p, "u_prev");
    s_b.u_curr = gl.GetUniformLocation(p, "u_curr");
    s_b.u_alpha = gl.GetUniformLocation(p, "u_alpha");
    s_b.u_mode = gl.GetUniformLocation(p, "u_blend_mode");
    s_b.u_uv_rect = gl.GetUniformLocation(p, "u_uv_rect");
    s_b.scan = lookup_scanline_uniforms(p);
    gl.GenTextures(3, s_b.tex);
    for (GLuint t : s_b.tex) {
        gl.BindTexture(GL_TEXTURE_2D, t);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    gl.BindTexture(GL_TEXTURE_2D, 0);
    blend_drop_history();
    return true;
}

// Clears the names without deleting the objects, for use once the context that owned them is gone.
void blend_forget_objects()
{
    s_b.prog = 0;
    s_b.tex[0] = s_b.tex[1] = s_b.tex[2] = 0;
    blend_drop_history();
}

// The zero size makes the next capture see a change, allocate storage again and start counting
// from one picture.
void blend_drop_history()
{
    s_b.valid = 0;
    s_b.w = s_b.h = 0;
    s_b.source_path = PATH_NONE;
    frame_interpolation_schedule_reset(&s_b.schedule);
}

int blend_active() { return g_gl.ctx && s_b.prog && s_b.enabled && !s_b.suspended ? 1 : 0; }

void blend_capture(GLuint fbo, int x, int y, int w, int h, int linear, int force_4_3, int source_path)
{
    const int S = std::max(1, g_gl.scale);
    const int W = w * S, H = h * S;
    // The filter is not compared, since it is applied at bind time and does not affect the stored
    // pixels.
    if (W != s_b.w || H != s_b.h || source_path != s_b.source_path || force_4_3 != s_b.force_4_3) {
        s_b.w = W;
        s_b.h = H;
        s_b.valid = s_b.cur = s_b.prev = 0;
        for (GLuint t : s_b.tex) {
            gl.BindTexture(GL_TEXTURE_2D, t);
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, W, H, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        }
    }
    // Captures land in textures 0, 1, 0, 1 and so on: the older picture is overwritten and cur
    // survives to become prev.
    const int target = s_b.valid == 0 ? 0 : (s_b.valid == 1 ? 1 - s_b.cur : s_b.prev);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, s_b.tex[target]);
    // The rectangle arrives in native pixels: 320x240 at scale 2 copies 640x480 starting at (2x,
    // 2y).
    gl.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x * S, y * S, W, H);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // cur has to move to prev before it takes the new target below.
    if (s_b.valid) {
        s_b.prev = s_b.cur;
        s_b.valid = 2;
    } else {
        s_b.valid = 1;
    }
    s_b.cur = target;
    s_b.captures++;
    s_b.linear = linear;
    s_b.force_4_3 = force_4_3;
    s_b.source_path = source_path;
}

void blend_run_interval()
{
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const uint64_t now = SDL_GetPerformanceCounter();
    if (!frame_interpolation_schedule_begin(&s_b.schedule, now, freq, s_b.source_hz, s_b.target_hz))
        return;
    uint64_t t = 0;
    float a = 0.0f;
    while (frame_interpolation_schedule_next(&s_b.schedule, SDL_GetPerformanceCounter(), &t, &a)) {
        wait_until(t, freq);
        g_presenter_hooks.latency_mark(2);
        // Tested for each output, so waits and latency marks continue even when nothing can be
        // drawn.
        if (blend_active() && s_b.valid)
            draw_blended(a);
        g_presenter_hooks.latency_mark(3);
    }
    // Holds the caller until the interval is over, even if the last output came earlier.
    wait_until(frame_interpolation_schedule_end(&s_b.schedule), freq);
    cadence_report(freq);
}

// ---- interface ----

void gl_renderer_set_interpolation(int enabled, double host_hz, double target_fps, double guest_hz, int blend)
{
    // Without a requested rate the host's is used, and the result never falls below the guest's:
    // guest 60 with target 30 gives 60.
    double target = target_fps > 0.0 ? target_fps : host_hz;
    if (guest_hz > target)
        target = guest_hz;
    const int on = enabled && guest_hz >= 1.0 && guest_hz <= MAX_RATE_HZ && target <= MAX_RATE_HZ ? 1 : 0;
    s_b.diag = diag_env_on() ? 1 : 0;
    // Must run before the fields are overwritten, since it compares the new settings with the old.
    if (on != s_b.enabled || guest_hz != s_b.source_hz || target != s_b.target_hz)
        blend_drop_history();
    s_b.enabled = on;
    s_b.host_hz = host_hz;
    s_b.mode = blend == 1 ? 1 : 0;
    if (on) {
        s_b.target_hz = target;
        s_b.source_hz = guest_hz;
        std::printf("corvantis: GL temporal frame blending enabled: %.1f presents/s from %.3f guest frames/s on the "
                    "render thread (%s blend; no motion vectors)\n",
                    target, guest_hz, s_b.mode ? "change-adaptive" : "linear");
    } else {
        s_b.target_hz = s_b.source_hz = 0.0;
        std::printf("corvantis: GL temporal frame blending disabled (host %.1f Hz)\n", host_hz);
    }
    std::fflush(stdout);
}

void gl_renderer_set_interpolation_suspended(int suspended)
{
    const int v = suspended ? 1 : 0;
    // Keeps pictures from before a pause from being mixed with those after it.
    if (v != s_b.suspended)
        blend_drop_history();
    s_b.suspended = v;
}

int gl_renderer_interpolation_owns_cadence() { return blend_active(); }

void gl_renderer_interpolation_diag(uint32_t* enabled, uint32_t* suspended, int* valid, double* host_hz,
                                    double* target_hz, uint64_t* swaps)
{
    if (enabled)
        *enabled = static_cast<uint32_t>(s_b.enabled);
    if (suspended)
        *suspended = static_cast<uint32_t>(s_b.suspended);
    if (valid)
        *valid = s_b.valid;
    if (host_hz)
        *host_hz = s_b.host_hz;
    if (target_hz)
        *target_hz = s_b.target_hz;
    if (swaps)
        *swaps = s_b.swaps;
}
