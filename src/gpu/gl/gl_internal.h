// OpenGL renderer: entry points, module state and the operations its files share.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

#include "gpu/gl/gl.h"

#include <cstdint>

// ---- entry points (gl_functions.cpp) ----

// Required entry points, in lookup order; a missing one fails the pipeline.
#define CORV_GL_REQUIRED(X)                                                                                     \
    X(CreateShader) X(ShaderSource) X(CompileShader) X(GetShaderiv) X(GetShaderInfoLog) X(DeleteShader)        \
    X(CreateProgram) X(AttachShader) X(LinkProgram) X(GetProgramiv) X(GetProgramInfoLog) X(UseProgram)         \
    X(GetUniformLocation) X(Uniform1i) X(Uniform1f) X(Uniform2i) X(Uniform4i) X(Uniform2f) X(Uniform4f)        \
    X(BlendColor) X(BlendFuncSeparate) X(BlendEquationSeparate) X(GenVertexArrays) X(BindVertexArray)          \
    X(ActiveTexture) X(GenBuffers) X(BindBuffer) X(BufferData) X(VertexAttribPointer)                          \
    X(EnableVertexAttribArray) X(BindFragDataLocationIndexed) X(GenFramebuffers) X(BindFramebuffer)            \
    X(DeleteFramebuffers) X(FramebufferTexture2D) X(CheckFramebufferStatus) X(BlitFramebuffer)                 \
    X(GenRenderbuffers) X(DeleteRenderbuffers) X(BindRenderbuffer) X(RenderbufferStorage)                      \
    X(FramebufferRenderbuffer)

// Timer queries for the presenter's timing probe; their absence does not fail the pipeline.
#define CORV_GL_OPTIONAL(X)                                                                                     \
    X(GenQueries) X(DeleteQueries) X(BeginQuery) X(EndQuery) X(GetQueryObjectui64v) X(GetQueryObjectiv)         \
    X(QueryCounter)

// OpenGL 1.x functions. They are fetched through SDL like the others, so the program needs no
// link-time GL library: SDL loads the driver the video back end uses (EGL or GLX).
#define CORV_GL_BASIC(X)                                                                                        \
    X(GetString) X(Enable) X(Disable) X(Viewport) X(Scissor) X(Clear) X(ClearColor) X(ClearStencil)            \
    X(StencilFunc) X(StencilOp) X(StencilMask) X(ColorMask) X(ReadPixels) X(PixelStorei) X(GenTextures)        \
    X(BindTexture) X(TexImage2D) X(TexSubImage2D) X(TexParameteri) X(DrawArrays) X(LineWidth) X(Finish)      \
    X(CopyTexSubImage2D) X(GetError) X(DeleteTextures)

struct GlApi {
#define CORV_GL_MEMBER(name) decltype(&::gl##name) name;
    CORV_GL_REQUIRED(CORV_GL_MEMBER)
    CORV_GL_OPTIONAL(CORV_GL_MEMBER)
    CORV_GL_BASIC(CORV_GL_MEMBER)
#undef CORV_GL_MEMBER
};

extern GlApi gl;

// Looks up every entry point; false (with the first missing name) when a required one is absent.
bool gl_load_entry_points(const char** missing);
// Tests only: make the lookup of one name fail (null restores normal lookup).
void gl_test_hide_entry_point(const char* name);

// ---- module state ----

constexpr int GL_VRAM_W = 1024;
constexpr int GL_VRAM_H = 512;
constexpr int GL_MAX_SCALE = 4;
constexpr int GL_BATCH_VERTICES = 8190;
constexpr int GL_BATCH_LAST_FIT = GL_BATCH_VERTICES - 3;  // more vertices than this end a batch
constexpr int GL_UPLOAD_RECTS = 16;
constexpr int GL_COH_RING = 65536;
constexpr int GL_TILE = 16;
constexpr int GL_TILE_ROWS = GL_VRAM_H / GL_TILE;
constexpr uint16_t GL_MASK_BIT = 0x8000;

struct GlRect {
    int x1, y1, x2, y2;  // inclusive
};

struct GlValidRect {
    int x1, y1, x2, y2;
    int valid;
};

struct GeoVertex {
    float x, y;
    float r, g, b, a;
};
static_assert(sizeof(GeoVertex) == 24);

struct TexVertex {
    float x, y;
    float u, v;
    float r, g, b, a;
    float tpage_x, tpage_y;
    float clut_x, clut_y;
    float depth;
    float raw;
    float limits[4];
    float semi;
    float q;
};
static_assert(sizeof(TexVertex) == 80);

struct BlitVertex {
    float x, y;
};
static_assert(sizeof(BlitVertex) == 8);

enum GlCoherenceKind : int {
    COH_UPLOAD = 1,
    COH_FILL = 2,
    COH_COPY_SRC = 3,
    COH_COPY_DST = 4,
    COH_PRIM = 5,
    COH_PACK = 6,
    COH_READBACK = 7,
    COH_PRESENT = 8,
    COH_TRANSFER_IN = 9,
    COH_DIAG_READ = 10,
    COH_DIAG_COMPARE = 11,
};

// Why a textured batch ended (index into batch_reason).
enum GlBatchReason : int {
    BATCH_SEMI_ARRIVED = 0,
    BATCH_OPAQUE_AFTER_SEMI = 1,
    BATCH_MASK_SET = 2,
    BATCH_FILTER = 3,
    BATCH_GATE = 4,
    BATCH_WINDOW = 5,
    BATCH_FULL = 6,
    BATCH_REASONS = 7,
};

// Semi keys of a batch beside the blend modes 0-3.
constexpr int SEMI_OPAQUE = -1;
constexpr int SEMI_NO_BATCH = -2;
constexpr int SEMI_DUAL_SOURCE = 4;

struct GlProgramGeo {
    GLuint prog;
    GLint u_shift, u_xoff, u_xhalf, u_xscale, u_xcenter;
};

struct GlProgramTex {
    GLuint prog;
    GLint u_shift, u_xoff, u_xhalf, u_xscale, u_xcenter;
    GLint u_vram, u_semipass, u_semimode, u_twin, u_maskset, u_filter;
};

struct GlProgramBlit {
    GLuint prog;
    GLint u_shift, u_src, u_stp_pass, u_maskset, u_src_div, u_src_off;
};

struct GlState {
    // context and objects
    SDL_Window* win;
    SDL_GLContext ctx;
    int raster_ok;
    uint16_t* vram;
    int req_scale;
    int scale;
    int swap_interval;
    int tex_filter;
    uint32_t* conv;
    GLuint hr_tex, hr_rb, hr_fbo;
    GLuint scratch_tex, scratch_fbo;
    GLuint up_tex;
    GLuint raw_tex, raw_fbo;
    GlProgramGeo geo;
    GlProgramTex tex;
    GlProgramBlit blit;
    GLuint pack_prog, stencil_prog;
    GLint pack_u_hr, pack_u_scale, stencil_u_src;
    GLuint geo_vao, geo_vbo, tex_vao, tex_vbo, blit_vao, blit_vbo, empty_vao;

    // drawing state
    int area_x1, area_y1, area_x2, area_y2;
    int semi_en, semi_mode;
    int mask_set, mask_check;
    int tw_mask_x, tw_mask_y, tw_off_x, tw_off_y;
    int mod_r, mod_g, mod_b, mod_raw;
    int pc_valid;
    float pc_x[3], pc_y[3];
    int pq_valid;
    float pq[3];
    int stencil_valid;

    // batches
    int fb_n, fb_semi, fb_mask;
    int tb_n, tb_semi, tb_mask, tb_filter, tb_gate;
    int tb_twin[4];
    uint64_t batch_total;
    uint64_t batch_reason[BATCH_REASONS];
    uint64_t scene_prims, scene_prims_tex;

    // coherence
    int gpu_dirty;
    int cpu_auth_dual;
    GlRect up_rects[GL_UPLOAD_RECTS];
    int up_nrects;
    GlValidRect pack_dirty;
    int depth24_skip_up;
    GlValidRect d24_skip_fb;
    uint64_t coh_seq;
    uint64_t present_dirty[GL_TILE_ROWS];
    uint64_t probe_dirty_marks;
};

extern GlState g_gl;
extern GlUploadDiag g_gl_up_diag;
extern GeoVertex g_gl_fb[GL_BATCH_VERTICES];
extern TexVertex g_gl_tb[GL_BATCH_VERTICES];
extern GlCoherenceRingEntry g_gl_coh_ring[GL_COH_RING];


// ---- programs (shaders.cpp) ----

extern const char* const GEO_VS;
extern const char* const GEO_FS;
extern const char* const TEX_VS;
extern const char* const TEX_FS;
extern const char* const BLIT_VS;
extern const char* const BLIT_FS;
extern const char* const FULLSCREEN_VS;
extern const char* const PACK_FS;
extern const char* const STENCIL_FS;
extern const char* const PRESENT_VS;
extern const char* const PRESENT_FS;
extern const char* const BLEND_FS;

// ---- context and objects (context.cpp) ----

GLuint compile_shader(GLenum type, const char* source);
GLuint build_program_ex(const char* vertex_source, const char* fragment_source, int dual_source);
int make_fbo(GLuint* fbo, GLuint colour_texture, GLuint renderbuffer);
// u_shift for a scale: a primitive edge at native x covers scaled columns from x * S on.
float gl_shift_for_scale(int scale);

// ---- batching, blending and stencil (batching.cpp) ----

void flush_flat_batch();
void flush_tex_batch();
void flush_batches();
void hr_begin(int use_scissor);
void hr_end();
// Blit program drawing from source (texture unit 0) into the scaled VRAM target, scissor on, blending
// off, blit vertex array bound; src_div divides target pixels into source texels.
void blit_begin(GLuint source, int mask_set, int src_div);
void blit_end();
void apply_psx_blend(int mode);
void stencil_setup(int mask_set);
void stencil_setup_stp();
void tex_batch_draw_passes(int vertex_count, int semi);
void rebuild_target_stencil(GLuint fbo, int width, int height);
// Dispatch rule of every draw: true when the software rasteriser draws it (dual mode or no pipeline);
// without a pipeline GL then does nothing more.
bool gl_software_draws();
// semi-transparency value of the next primitive: the mode, or -1 when opaque.
int gl_current_semi();

// ---- coherence (coherence.cpp) ----

void coh_record(int kind, int x1, int y1, int x2, int y2);
void mark_prim_dirty(const int xs[3], const int ys[3]);
// Bounding box of n points, clipped to the drawing area, marked as a drawn primitive.
void mark_points_dirty(const int* xs, const int* ys, int n);
void merge_pack_dirty(int x1, int y1, int x2, int y2);
void up_add(int x1, int y1, int x2, int y2);
void up_add_transfer(int x, int y, int w, int h);
void flush_cpu_upload();
// Flushes the upload list when the pipeline is ready and it is not empty.
void flush_pending_uploads();
void pack_flush();
void ensure_cpu();
// Read-back rule applied before every CPU-side read.
void make_cpu_current();
void depth24_upload_policy();
void depth24_mark_scanout_band();
void mark_all_present_tiles();
void gl_coherence_reset();
// Tests only: forget the PSX_RUNTIME_PERF_DIAG reading and zero the upload diagnostics.
void gl_perf_diag_reset_for_tests();

// ---- textured primitives (textured.cpp) ----

void gpu_textured_triangle(int xs[3], int ys[3], int us[3], int vs[3], const float colours[9], uint16_t texpage,
                           uint16_t clut_x, uint16_t clut_y, int raw, int semi, const int* limits);
void gpu_textured_rect(int x, int y, int w, int h, int u0, int v0, int u1, int v1, uint16_t clut_x,
                       uint16_t clut_y, uint16_t texpage, int semi);
// Limits (u_min, v_min, u_max, v_max) of a triangle and the one-texel shift of decreasing axes.
void tex_triangle_limits(const int xs[3], const int ys[3], int us[3], int vs[3], int limits[4]);
// Limits of a rectangle's span on one axis: the (lo, hi) pair.
void tex_rect_axis_limits(int a0, int a1, int* lo, int* hi);

// ---- backend operations (gl_backend.cpp, batching.cpp, textured.cpp, fill_copy.cpp, coherence.cpp) ----

void glb_init(uint16_t* vram);
void glb_set_scale(int scale);
int glb_scale();
void glb_set_texture_filter(int on);
int glb_texture_filter();
void glb_set_semi_transparency(int enabled, int mode);
void glb_set_mask_bits(int set_bit, int check_bit);
void glb_set_texture_window(uint32_t word);
void glb_set_color_modulation(int r, int g, int b, int raw);
void glb_set_precise_triangle(int valid, int x0, int y0, int x1, int y1, int x2, int y2);
void glb_set_perspective_triangle(int valid, float q0, float q1, float q2);
void glb_fill_rect(int x, int y, int w, int h, uint16_t colour);
void glb_copy_rect(int src_x, int src_y, int dst_x, int dst_y, int w, int h);
void glb_draw_flat_triangle(int x0, int y0, int x1, int y1, int x2, int y2, uint16_t colour);
void glb_draw_gouraud_triangle(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1, int x2, int y2,
                               uint16_t c2);
void glb_draw_textured_triangle(int x0, int y0, int u0, int v0, int x1, int y1, int u1, int v1, int x2, int y2,
                                int u2, int v2, uint16_t clut_x, uint16_t clut_y, uint16_t texpage);
void glb_draw_shaded_textured_triangle(int x0, int y0, int u0, int v0, uint32_t c0, int x1, int y1, int u1, int v1,
                                       uint32_t c1, int x2, int y2, int u2, int v2, uint32_t c2, uint16_t clut_x,
                                       uint16_t clut_y, uint16_t texpage, int raw);
void glb_draw_flat_rect(int x, int y, int w, int h, uint16_t colour);
void glb_draw_textured_rect(int x, int y, int w, int h, int u, int v, uint16_t clut_x, uint16_t clut_y,
                            uint16_t texpage);
void glb_draw_textured_rect_scaled(int x, int y, int w, int h, int u0, int v0, int u1, int v1, uint16_t clut_x,
                                   uint16_t clut_y, uint16_t texpage);
void glb_draw_line(int x0, int y0, int x1, int y1, uint16_t colour);
void glb_draw_shaded_line(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1);
int glb_render_display(uint8_t* out, int pitch, int x, int y, int w, int h);
int glb_render_display_hires(uint8_t* out, int pitch, int x, int y, int w, int h);
void glb_vram_write(int x, int y, uint16_t value);
uint16_t glb_vram_read(int x, int y);
void glb_vram_transfer_in(int x, int y, int w, int h, const uint16_t* pixels);
void glb_vram_transfer_out(int x, int y, int w, int h, uint16_t* pixels);
void glb_set_draw_area(int x1, int y1, int x2, int y2);
void glb_get_draw_area(int* x1, int* y1, int* x2, int* y2);
void glb_set_draw_offset(int x, int y);

// ---- wide render targets (wide_targets.cpp) ----

constexpr int GL_WIDE_SLOTS = 4;

struct GlWide {
    int w;    // target width in native pixels; 0 when off
    int off;  // margin on each side in native pixels
    GLuint fbo[GL_WIDE_SLOTS], tex[GL_WIDE_SLOTS], rb[GL_WIDE_SLOTS];
    int base[GL_WIDE_SLOTS];  // -1 free
    GLuint cur;               // framebuffer of the current target, 0 for none
    int cur_base;
    int suppress;  // set while a full-width flat rectangle is drawn
    int bd_gate;   // backdrop gate of the draw being replayed
    uint64_t creations, configs, target_changes, clears, stretched;
    uint32_t frame_applied, frame_prims;  // since the last present
};

extern GlWide g_glw;

// Uniform locations of the x mapping a replay changes.
struct GlXMap {
    GLint xoff, xhalf, xscale, xcenter;
};

void glb_wide_configure(int width, int margin);
void glb_wide_set_target(int base);
void glb_wide_disable_target();
void glb_wide_clear(int base, int y, int h, uint16_t colour);
void glb_wide_clear_margins(int base, int y, int h, uint16_t colour, int sides);
int glb_render_wide_display(uint8_t* out, int pitch_bytes, int base, int y, int h);
int glb_wide_dump_full(uint32_t* out, int capacity, int* w, int* h, int base);
int glb_wide_width();

GLuint wide_fbo_for(int base);
void wide_free_all();
// Slot of an existing target of base, -1 when there is none.
int wide_slot_of(int base);
int wide_inner();
void wide_blit_center(GLuint fbo, int base);
// Backdrop gate of a textured primitive or a line spanning native columns [min_x, max_x].
int wide_prim_gate(int min_x, int max_x, int is_line);
// Sets up the replay of the draw just made into the VRAM target: -1 no replay, 0 set up but not to
// be drawn, 1 draw; wide_replay_end restores the mapping after 0 and 1. skip_gate is the gate the
// fast-mode skip tests.
int wide_replay_begin(const GlXMap& m, float lo, float hi, int gate, int skip_gate);
void wide_replay_end(const GlXMap& m);
// A flat rectangle across the current target's whole framebuffer width: drawn once across the target.
bool wide_full_width_rect(int x, int w);
void wide_draw_full_width_rect(int y, int h, uint16_t colour, int semi);
// Per-present hand-off of the wide-drawing statistics.
void wide_publish_stats();

// ---- presenter (presenter.cpp) ----

enum GlPresentPath : int {
    PATH_NONE = -1,
    PATH_VRAM = 0,
    PATH_WIDE = 1,
    PATH_CPU = 2,
    PATH_BLANK = 3,
};

enum GlPresentKind : uint8_t {
    PRESENT_KIND_VRAM = 0,
    PRESENT_KIND_WIDE = 1,
    PRESENT_KIND_CPU = 2,
    PRESENT_KIND_BLANK = 3,
    PRESENT_KIND_BLENDED = 4,
};

struct GlViewport {
    int x, y, w, h;
};

// Scanline uniforms of the present and blend programs.
struct GlScanlineUniforms {
    GLint on, strength, lines, scale;
};

struct GlPresenter {
    GLuint prog, vao;
    GLint u_tex, u_uv_rect, u_tex_size, u_sharp_scale, u_sharp;
    GlScanlineUniforms scan;
    GLuint tex;
    int tex_w, tex_h;
    int aspect_num, aspect_den;
    int scanline_on;
    float scanline_strength;
    int fmv_filter;
    GLuint bezel_tex;
    GLuint osd_tex;
    int osd_tw, osd_th;
    int hold_kind;
    GLuint hold_tex, hold_fbo;
    int hold_tw, hold_th;
    int hold_force_4_3, hold_linear;
    int last_path;
    int last_dx, last_dy, last_dw, last_dh;
    int force_remaining;
    uint64_t probe_skip, probe_swap;
    int wide_fast;
};

extern GlPresenter g_pr;

// Builds the present program and its vertex array; false when the program does not link.
bool presenter_init_objects();
// Forgets every presenter object after the context is gone.
void presenter_forget_objects();
// Number of presents that may not be skipped after an invalidation.
constexpr int GL_FORCED_PRESENTS = 8;
GlViewport fit_viewport(int num, int den, int W, int H);
void drawable_size(int* W, int* H);
GlScanlineUniforms lookup_scanline_uniforms(GLuint prog);
void set_scanline_uniforms(const GlScanlineUniforms& u, int lines, int src_h, int dst_h);
// Draws the bezel over the whole drawable when the picture leaves a border.
void bezel_pass(const GlViewport& vp, int W, int H);
// Clears the drawable black when the picture does not cover it.
void clear_around(const GlViewport& vp, int W, int H);
void capture_native_hold(GLuint fbo, int x, int y, int w, int h, int force_4_3, int linear);
void swap_with_osd();

// ---- temporal frame blending (frame_blending.cpp) ----

bool blend_init_objects();
void blend_forget_objects();
void blend_drop_history();
// Enabled, not suspended and a context exists.
int blend_active();
void blend_capture(GLuint fbo, int x, int y, int w, int h, int linear, int force_4_3, int source_path);
void blend_run_interval();

// ---- diagnostics (gl_diagnostics.cpp) ----

void pres_ring_write(uint8_t kind, int sx, int sy, int sw, int sh, const GlViewport& vp);
void gl_diag_reset_for_tests();
