// OpenGL renderer: the context, programs, textures, framebuffers and vertex layouts.
#include "gpu/gl/gl_internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>



namespace {

// Brings the GL renderer up on an SDL window and takes it down again, keeping every object name
// and flag in the shared g_gl state. gl_renderer_init_context creates the context and runs
// build_pipeline, which loads the entry points, then builds programs, textures, framebuffers,
// uniforms and vertex layouts in that order, because later steps use the names and the scale set
// by earlier ones. If the pipeline or the presenter's objects fail, the context is dropped and 0
// is returned. raster_ok is raised only at the very end, so it tells the drawing code whether the
// GPU side can be used.
constexpr int INFO_LOG_BYTES = 1024;
constexpr float SHIFT_BIAS = 0.015625f;  // keeps edges at exact native coordinates inside the covered column

void say(const char* fmt, const char* text)
{
    std::printf(fmt, text);
    std::fflush(stdout);
}

// Acts on whichever texture is bound. Only mip level 0 is ever allocated here, and GL's default
// minifying filter expects mipmaps, so without these settings the textures would be incomplete
// when sampled.
void texture_params(GLint filter)
{
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GLuint make_texture(GLint internal, int w, int h, GLenum format, GLenum type)
{
    GLuint t = 0;
    gl.GenTextures(1, &t);
    gl.BindTexture(GL_TEXTURE_2D, t);
    texture_params(GL_NEAREST);
    // The null pointer allocates storage with undefined contents; the VRAM texture gets its first
    // defined pixels in clear_vram_target.
    gl.TexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, type, nullptr);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    return t;
}

void geo_uniforms(GLuint prog, GLint* shift, GLint* xoff, GLint* xhalf, GLint* xscale, GLint* xcenter)
{
    *shift = gl.GetUniformLocation(prog, "u_shift");
    *xoff = gl.GetUniformLocation(prog, "u_xoff");
    *xhalf = gl.GetUniformLocation(prog, "u_xhalf");
    *xscale = gl.GetUniformLocation(prog, "u_xscale");
    *xcenter = gl.GetUniformLocation(prog, "u_xcenter");
    // glUniform calls write to the program in use, so it has to be bound before the defaults are
    // stored. It stays bound on return; lookup_uniforms unbinds at the end.
    gl.UseProgram(prog);
    gl.Uniform1f(*xscale, 1.0f);
    gl.Uniform1f(*xcenter, 0.0f);
    gl.Uniform1f(*shift, gl_shift_for_scale(g_gl.scale));
    gl.Uniform1f(*xoff, 0.0f);
    gl.Uniform1f(*xhalf, GL_VRAM_W / 2.0f);
}

bool build_programs()
{
    // All five builds run even after one fails, so a single start logs each broken shader. Only
    // the texture program asks for two blend outputs.
    g_gl.geo.prog = build_program_ex(GEO_VS, GEO_FS, 0);
    g_gl.tex.prog = build_program_ex(TEX_VS, TEX_FS, 1);
    g_gl.blit.prog = build_program_ex(BLIT_VS, BLIT_FS, 0);
    g_gl.pack_prog = build_program_ex(FULLSCREEN_VS, PACK_FS, 0);
    g_gl.stencil_prog = build_program_ex(FULLSCREEN_VS, STENCIL_FS, 0);
    return g_gl.geo.prog && g_gl.tex.prog && g_gl.blit.prog && g_gl.pack_prog && g_gl.stencil_prog;
}

// The one-texel uploads and glFinish pay the drivers' first-use costs here, not in the first frame.
bool create_textures()
{
    const int S = g_gl.scale;
    // One 32-bit word per native VRAM pixel, whatever the scale. This is heap memory, so deleting
    // the context does not release it; gl_renderer_shutdown does.
    g_gl.conv = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * GL_VRAM_W * GL_VRAM_H));
    if (!g_gl.conv)
        return false;
    // The VRAM and scratch textures must match in size, because copies snapshot a region into the
    // scratch at the same scaled coordinates. At scale 4, native column 10 covers texels 40 to 43
    // in both.
    g_gl.hr_tex = make_texture(GL_RGBA8, GL_VRAM_W * S, GL_VRAM_H * S, GL_RGBA, GL_UNSIGNED_BYTE);
    g_gl.scratch_tex = make_texture(GL_RGBA8, GL_VRAM_W * S, GL_VRAM_H * S, GL_RGBA, GL_UNSIGNED_BYTE);
    g_gl.up_tex = make_texture(GL_RGBA8, GL_VRAM_W, GL_VRAM_H, GL_RGBA, GL_UNSIGNED_BYTE);
    g_gl.raw_tex = make_texture(GL_R16UI, GL_VRAM_W, GL_VRAM_H, GL_RED_INTEGER, GL_UNSIGNED_SHORT);
    const uint32_t zero = 0;
    // Rows are read tightly packed from here on; the setting belongs to the context, not to the
    // texture.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.BindTexture(GL_TEXTURE_2D, g_gl.up_tex);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &zero);
    gl.BindTexture(GL_TEXTURE_2D, g_gl.raw_tex);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RED_INTEGER, GL_UNSIGNED_SHORT, &zero);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    gl.Finish();
    return true;
}

bool create_framebuffers()
{
    const int S = g_gl.scale;
    gl.GenRenderbuffers(1, &g_gl.hr_rb);
    gl.BindRenderbuffer(GL_RENDERBUFFER, g_gl.hr_rb);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GL_VRAM_W * S, GL_VRAM_H * S);
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    // The VRAM target alone carries a stencil; the other two are colour only. The textures must
    // already exist, and the chain stops at the first incomplete framebuffer.
    return make_fbo(&g_gl.hr_fbo, g_gl.hr_tex, g_gl.hr_rb) && make_fbo(&g_gl.raw_fbo, g_gl.raw_tex, 0) &&
           make_fbo(&g_gl.scratch_fbo, g_gl.scratch_tex, 0);
}

void lookup_uniforms()
{
    GlProgramGeo& g = g_gl.geo;
    geo_uniforms(g.prog, &g.u_shift, &g.u_xoff, &g.u_xhalf, &g.u_xscale, &g.u_xcenter);
    GlProgramTex& t = g_gl.tex;
    geo_uniforms(t.prog, &t.u_shift, &t.u_xoff, &t.u_xhalf, &t.u_xscale, &t.u_xcenter);
    t.u_vram = gl.GetUniformLocation(t.prog, "u_vram");
    t.u_semipass = gl.GetUniformLocation(t.prog, "u_semipass");
    t.u_semimode = gl.GetUniformLocation(t.prog, "u_semimode");
    t.u_twin = gl.GetUniformLocation(t.prog, "u_twin");
    t.u_maskset = gl.GetUniformLocation(t.prog, "u_maskset");
    t.u_filter = gl.GetUniformLocation(t.prog, "u_filter");
    GlProgramBlit& b = g_gl.blit;
    b.u_shift = gl.GetUniformLocation(b.prog, "u_shift");
    b.u_src = gl.GetUniformLocation(b.prog, "u_src");
    b.u_stp_pass = gl.GetUniformLocation(b.prog, "u_stp_pass");
    b.u_maskset = gl.GetUniformLocation(b.prog, "u_maskset");
    b.u_src_div = gl.GetUniformLocation(b.prog, "u_src_div");
    b.u_src_off = gl.GetUniformLocation(b.prog, "u_src_off");
    // The blit program does not go through geo_uniforms, so its shift is set here by hand and must
    // follow the same scale.
    gl.UseProgram(b.prog);
    gl.Uniform1f(b.u_shift, gl_shift_for_scale(g_gl.scale));
    g_gl.pack_u_hr = gl.GetUniformLocation(g_gl.pack_prog, "u_hr");
    g_gl.pack_u_scale = gl.GetUniformLocation(g_gl.pack_prog, "u_scale");
    g_gl.stencil_u_src = gl.GetUniformLocation(g_gl.stencil_prog, "u_src");
    gl.UseProgram(0);
}

// One float attribute of a vertex struct, with its offset in bytes. The tables below must change
// together with the structs and the shader locations they describe.
struct AttribLayout {
    GLuint location;
    GLint components;
    int offset;
};

constexpr AttribLayout GEO_ATTRIBS[] = {{0, 2, 0}, {1, 4, 8}};
// The offsets are running sums of 4-byte floats: location 2 starts at 16 and holds four floats, so
// location 3 starts at 32. The last one starts at 76 and ends at byte 80.
constexpr AttribLayout TEX_ATTRIBS[] = {{0, 2, 0},  {1, 2, 8},  {2, 4, 16}, {3, 2, 32}, {4, 2, 40},
                                        {5, 1, 48}, {6, 1, 52}, {7, 4, 56}, {8, 1, 72}, {9, 1, 76}};
constexpr AttribLayout BLIT_ATTRIBS[] = {{0, 2, 0}};

template <size_t N>
void make_layout(GLuint* vao, GLuint* vbo, int stride, const AttribLayout (&attribs)[N])
{
    gl.GenVertexArrays(1, vao);
    gl.GenBuffers(1, vbo);
    gl.BindVertexArray(*vao);
    // glVertexAttribPointer records the buffer bound at the time of the call, so the buffer must
    // be bound before the loop, and the vertex array before both.
    gl.BindBuffer(GL_ARRAY_BUFFER, *vbo);
    for (const AttribLayout& a : attribs) {
        gl.VertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(static_cast<uintptr_t>(a.offset)));
        gl.EnableVertexAttribArray(a.location);
    }
    gl.BindVertexArray(0);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
}

void make_layouts()
{
    make_layout(&g_gl.geo_vao, &g_gl.geo_vbo, sizeof(GeoVertex), GEO_ATTRIBS);
    make_layout(&g_gl.tex_vao, &g_gl.tex_vbo, sizeof(TexVertex), TEX_ATTRIBS);
    make_layout(&g_gl.blit_vao, &g_gl.blit_vbo, sizeof(BlitVertex), BLIT_ATTRIBS);
    // A core profile rejects draws with no vertex array bound, even when the vertex shader reads
    // no attributes.
    gl.GenVertexArrays(1, &g_gl.empty_vao);
}

void clear_vram_target()
{
    gl.BindFramebuffer(GL_FRAMEBUFFER, g_gl.hr_fbo);
    // glClear obeys the scissor box and the stencil write mask, so both are opened up to reach the
    // whole target. Zero alpha with zero stencil is the same state a black glb_fill_rect leaves.
    gl.Disable(GL_SCISSOR_TEST);
    gl.StencilMask(0xFF);
    gl.ClearColor(0, 0, 0, 0);
    gl.ClearStencil(0);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool build_pipeline()
{
    const char* missing = nullptr;
    if (!gl_load_entry_points(&missing))
        return false;
    // The requested scale is latched here, before anything is sized by it. Textures, the
    // renderbuffer and the shift uniforms all depend on this value, so a new scale needs a
    // rebuild.
    g_gl.scale = g_gl.req_scale;
    if (!build_programs() || !create_textures() || !create_framebuffers())
        return false;
    lookup_uniforms();
    make_layouts();
    clear_vram_target();
    gl_coherence_reset();
    // Colour and stencil were just cleared together, so the stencil agrees with the mask bits in
    // the texture.
    g_gl.stencil_valid = 1;
    return true;
}

void drop_context()
{
    SDL_GL_DeleteContext(g_gl.ctx);
    g_gl.ctx = nullptr;
    g_gl.raster_ok = 0;
}

void apply_swap_interval()
{
    // A negative interval asks SDL for adaptive sync, which some drivers refuse. Plain vsync then
    // replaces it and is stored, so g_gl holds the fallback. A refused 0 or 1 is left as it is.
    if (SDL_GL_SetSwapInterval(g_gl.swap_interval) != 0 && g_gl.swap_interval < 0) {
        SDL_GL_SetSwapInterval(1);
        g_gl.swap_interval = 1;
    }
}

} // namespace

// Half a scaled pixel, in native units, less the bias: scale 1 gives 0.5 - 0.015625 = 0.484375 and
// scale 4 gives 0.109375. The result reaches zero at scale 32 and is negative above it.
float gl_shift_for_scale(int scale) { return 0.5f / static_cast<float>(scale) - SHIFT_BIAS; }

// Returns 0 on failure, which is never a valid shader name; otherwise the caller owns the shader
// and must delete it.
GLuint compile_shader(GLenum type, const char* source)
{
    GLuint sh = gl.CreateShader(type);
    gl.ShaderSource(sh, 1, &source, nullptr);
    gl.CompileShader(sh);
    GLint ok = 0;
    gl.GetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (ok)
        return sh;
    char log[INFO_LOG_BYTES] = {};
    gl.GetShaderInfoLog(sh, sizeof log, nullptr, log);
    say("corvantis: GL shader compile failed: %s\n", log);
    gl.DeleteShader(sh);
    return 0;
}

GLuint build_program_ex(const char* vertex_source, const char* fragment_source, int dual_source)
{
    GLuint vs = compile_shader(GL_VERTEX_SHADER, vertex_source);
    GLuint fs = vs ? compile_shader(GL_FRAGMENT_SHADER, fragment_source) : 0;
    if (!vs || !fs) {
        if (vs)
            gl.DeleteShader(vs);
        return 0;
    }
    GLuint prog = gl.CreateProgram();
    gl.AttachShader(prog, vs);
    gl.AttachShader(prog, fs);
    // Both outputs go to colour number 0, as index 0 and index 1, so blending can use the second
    // as a factor. The bindings take effect only at link time, so they must precede glLinkProgram.
    if (dual_source) {
        gl.BindFragDataLocationIndexed(prog, 0, 0, "frag");
        gl.BindFragDataLocationIndexed(prog, 0, 1, "blend_factor");
    }
    gl.LinkProgram(prog);
    // Attached shaders are only marked for deletion and go away with the program, so this is right
    // whether or not the link succeeded.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (ok)
        return prog;
    char log[INFO_LOG_BYTES] = {};
    gl.GetProgramInfoLog(prog, sizeof log, nullptr, log);
    say("corvantis: GL program link failed: %s\n", log);
    return 0;
}

// Returns 1 only for a complete framebuffer. A renderbuffer of 0 means no depth or stencil, and
// the default framebuffer is bound again on either outcome.
int make_fbo(GLuint* fbo, GLuint colour_texture, GLuint renderbuffer)
{
    gl.GenFramebuffers(1, fbo);
    gl.BindFramebuffer(GL_FRAMEBUFFER, *fbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_texture, 0);
    if (renderbuffer)
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
    GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status == GL_FRAMEBUFFER_COMPLETE)
        return 1;
    std::printf("corvantis: GL FBO incomplete (0x%X)\n", status);
    std::fflush(stdout);
    return 0;
}

int gl_renderer_init_context(SDL_Window* window)
{
    g_gl.win = window;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    g_gl.ctx = SDL_GL_CreateContext(window);
    if (!g_gl.ctx) {
        say("corvantis: GL context creation failed (%s)\n", SDL_GetError());
        return 0;
    }
    if (SDL_GL_MakeCurrent(window, g_gl.ctx) != 0) {
        say("corvantis: MakeCurrent failed (%s)\n", SDL_GetError());
        drop_context();
        return 0;
    }
    apply_swap_interval();
    // Depth testing and culling are never used; the version text is needed before the other lookups.
    auto disable = reinterpret_cast<decltype(&::glDisable)>(SDL_GL_GetProcAddress("glDisable"));
    auto get_string = reinterpret_cast<decltype(&::glGetString)>(SDL_GL_GetProcAddress("glGetString"));
    if (disable) {
        disable(GL_DEPTH_TEST);
        disable(GL_CULL_FACE);
    }
    const GLubyte* version = get_string ? get_string(GL_VERSION) : nullptr;
    say("corvantis: OpenGL context created (%s)\n", version ? reinterpret_cast<const char*>(version) : "?");
    // The presenter's objects are created only once the pipeline stands, since both need the
    // loaded entry points.
    if (!build_pipeline() || !presenter_init_objects()) {
        say("%s", "corvantis: GL pipeline init failed \xE2\x80\x94 falling back to software renderer\n");
        drop_context();
        return 0;
    }
    g_gl.raster_ok = 1;
    if (g_gl.cpu_auth_dual)
        std::printf("corvantis: GL GPU pipeline ready (dual-raster, internal scale %dx, SW@1x authority, no FBO "
                    "readback)\n",
                    g_gl.scale);
    else
        std::printf("corvantis: GL GPU pipeline ready (internal scale %dx, mask-bit stencil, texture window, GPU "
                    "copy/upload)\n",
                    g_gl.scale);
    std::fflush(stdout);
    return 1;
}

void gl_renderer_shutdown()
{
    // The read-back needs a live context, so it must come before drop_context. gpu_dirty marks GPU
    // drawing that the CPU copy of VRAM does not have yet.
    if (g_gl.raster_ok && g_gl.gpu_dirty)
        make_cpu_current();
    if (g_gl.ctx)
        drop_context();
    // free accepts null, so this also works when start-up failed before the buffer was allocated.
    std::free(g_gl.conv);
    g_gl.conv = nullptr;
    g_gl.raster_ok = 0;
    g_gl.depth24_skip_up = 0;
    presenter_forget_objects();
    // The context's deletion released the wide targets' objects.
    for (int i = 0; i < GL_WIDE_SLOTS; ++i) {
        g_glw.fbo[i] = g_glw.tex[i] = g_glw.rb[i] = 0;
        g_glw.base[i] = -1;
    }
    g_glw.cur = 0;
}
