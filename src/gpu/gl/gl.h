// OpenGL renderer: public interface.
#pragma once

#include "gpu/gpu.h"

struct SDL_Window;

// ---- backend tables (gl_backend.cpp) ----

// The OpenGL instance of the renderer backend table; usable before a context exists (it then
// draws through the software rasteriser).
const RenderBackend* gl_backend_get();
// The Vulkan table; this system has none.
const RenderBackend* vk_backend_get();

// ---- context and pipeline (context.cpp) ----

// Creates the GL context on the window and the whole pipeline; 1 on success, 0 on failure (no
// context is left and the caller falls back to software rendering).
int gl_renderer_init_context(SDL_Window* window);
// Brings the CPU copy of VRAM up to date when the GPU copy is newer, deletes the context and frees
// the staging buffer.
void gl_renderer_shutdown();

// ---- coherence (coherence.cpp) ----

// CPU-authoritative dual mode: the software rasteriser also draws and stays the authority.
void gl_renderer_set_cpu_auth_dual(int on);
int gl_renderer_cpu_auth_dual();
// ---- presenter (presenter.cpp) ----

// Presents; every one returns at once without a context (the VRAM path also without a pipeline).
void gl_renderer_present_vram(int x, int y, int w, int h, int smooth, int force_4_3);
void gl_renderer_present(const uint32_t* argb, int w, int h, int smooth, int force_4_3, int content_w);
void gl_renderer_present_blank();
// 1 when a held frame was presented again.
int gl_renderer_present_hold_last();
// 1 when a wide target with that base exists (presented, blended or skipped as unchanged).
int gl_renderer_present_wide_fbo(int base, int y, int h, int smooth);

void gl_renderer_set_display_aspect(int num, int den);
void gl_renderer_set_scanlines(int on, float strength);
int gl_renderer_get_scanlines(float* strength_out);
void gl_renderer_set_fmv_filter(unsigned mode);
void gl_renderer_set_swap_interval(int interval);
// RGBA rows, top row first; a null image or non-positive size removes the bezel.
int gl_renderer_set_bezel(const uint8_t* rgba, int w, int h);
int gl_renderer_has_bezel();
void gl_renderer_set_wide_fast(int on);
int gl_renderer_get_wide_fast();
void gl_renderer_invalidate_present();
int gl_renderer_present_rect_dirty(int x, int y, int w, int h);
void gl_renderer_present_probe_reset();
void gl_renderer_present_probe_take(uint64_t* skips, uint64_t* swaps, uint64_t* marks, int* force_remaining);

// Coherence entry points for presents and save states.
void gl_renderer_sync_cpu();
void gl_renderer_flush_cpu_uploads();
void gl_renderer_restage_vram_after_savestate();

// Vulkan presenter: stubs only, never active in this system.
int vk_renderer_init_context(SDL_Window* window);
int vk_renderer_present_vram(int x, int y, int w, int h, int smooth, int force_4_3);
int vk_renderer_present_wide(int base, int y, int h, int smooth);
void vk_renderer_present_cpu(const uint32_t* argb, int w, int h, int smooth, int force_4_3, int content_w);
void vk_renderer_present_blank();
void vk_renderer_sync_cpu();
void vk_renderer_restage_vram_after_savestate();
void vk_renderer_set_present_mode(int mode);
void vk_renderer_shutdown();
int vk_perf_json(char* buf, int cap);

// ---- temporal frame blending (frame_blending.cpp) ----

void gl_renderer_set_interpolation(int enabled, double host_hz, double target_fps, double guest_hz, int blend);
void gl_renderer_set_interpolation_suspended(int suspended);
int gl_renderer_interpolation_owns_cadence();
void gl_renderer_interpolation_diag(uint32_t* enabled, uint32_t* suspended, int* valid, double* host_hz,
                                    double* target_hz, uint64_t* swaps);

// ---- wide render targets (wide_targets.cpp) ----

// Backdrop tuning beside g_ws_bd_stretch_on and g_ws_bd_stretch_pct: the widescreen engine's backdrop
// answer decides the gate (1), else the framebuffer span widened by the threshold does.
extern int32_t g_ws_bd_phase_mode, g_ws_bd_phase_thresh;
// The last present's backdrop snapshot: stretched draws, gated primitives, wide target current, its
// base, the wide width and margin.
extern uint32_t g_bdg_applied, g_bdg_prims, g_bdg_cur, g_bdg_base, g_bdg_w, g_bdg_off;

// ---- diagnostics (gl_diagnostics.cpp) ----

struct GlPresentRingEntry {
    uint32_t frame;
    uint32_t ticks;
    uint8_t kind;  // 0 VRAM, 1 wide, 2 CPU frame, 3 blank, 4 blended
    uint8_t centre_r, centre_g, centre_b;
    uint16_t gl_error;
    int16_t src_x, src_y, src_w, src_h;
    int16_t vp_x, vp_y, vp_w, vp_h;
    uint8_t src_r, src_g, src_b;
    uint8_t src_probed;
};
// One coherence event: the frame, its kind and the inclusive VRAM rectangle.
struct GlCoherenceRingEntry {
    uint32_t frame;
    uint8_t kind;
    int16_t x1, y1, x2, y2;
};

uint64_t gl_renderer_pres_total();
int gl_renderer_pres_get(uint64_t seq, GlPresentRingEntry* out);
uint64_t gl_renderer_coh_total();
int gl_renderer_coh_get(uint64_t seq, GlCoherenceRingEntry* out);
// Total batch flushes, then the seven per-reason counts.
void gl_renderer_batch_diag(uint64_t out[8]);
// Each when non-null: GPU copy newer; {count, x1, y1, x2, y2} of queued uploads; {dirty, x1, y1, x2, y2}.
void gl_renderer_diag(int* gpu_dirty, int rects[5], int pack[5]);
uint64_t gl_renderer_perf_prim_split(double* textured_fraction);
int gl_renderer_set_ws_ablate(unsigned mode);
// The aggregate GPU-timing record of a frame class; GPU timing is not collected, so it stays zero.
struct GlPerfAggregate {
    uint64_t samples;
    double values[17];
};
static_assert(sizeof(GlPerfAggregate) == 144);
// Ignores the class, zeroes *out (when not null) and returns 0 samples.
int gl_renderer_perf_aggregate(int frame_class, GlPerfAggregate* out);
unsigned gl_renderer_get_ws_ablate();
// Reads a VRAM rectangle from the GPU copy; 0 when rejected.
int gl_renderer_fbo_peek(int x, int y, int w, int h, uint16_t* out);
// Compares the GPU and CPU copies: the mismatch count, the box {min x, min y, max x, max y}, up to eight
// sampled positions (x, y pairs) and values ((CPU << 16) | GPU); returns the sample count + 1, 0 when
// it cannot run.
int gl_renderer_vram_diff(uint32_t* mismatches, int bbox[4], int positions[16], uint32_t values[8]);

// ---- upload diagnostics (coherence.cpp), kept only while PSX_RUNTIME_PERF_DIAG is on ----

struct GlUploadDiag {
    uint64_t flush_calls;
    uint64_t rects;
    uint64_t pixels;
    uint64_t conv_ticks;    // performance-counter ticks converting CPU pixels
    uint64_t upload_ticks;  // ticks in the texture updates and draws
    uint64_t total_ticks;
};
// Copies the counters; a null pointer does nothing.
void gl_renderer_runtime_diag(GlUploadDiag* out);

// ---- interpolation schedule (interpolation_schedule.cpp) ----

struct FrameInterpolationSchedule {
    double next_boundary;
    double next_output;
    double interval_start;
    double interval_end;
    double output_period;
};

void frame_interpolation_schedule_reset(FrameInterpolationSchedule* schedule);
int frame_interpolation_schedule_begin(FrameInterpolationSchedule* schedule, uint64_t now, uint64_t frequency,
                                       double source_hz, double output_hz);
int frame_interpolation_schedule_next(FrameInterpolationSchedule* schedule, uint64_t now, uint64_t* when_out,
                                      float* weight_out);
uint64_t frame_interpolation_schedule_end(const FrameInterpolationSchedule* schedule);

// ---- the front end's services to the presenter (hooks.cpp) ----

struct PresenterHooks {
    // Marks a stage of the input-to-photon latency ring.
    void (*latency_mark)(int stage);
    void (*sleep_ms)(uint32_t ms);
    // Non-zero when the host's vertical sync sets the present cadence.
    int (*vsync_owns_cadence)();
    // The pending screenshot's path (1) or none (0); then its result.
    int (*shot_take)(char* buffer, size_t size);
    void (*shot_done)(int ok);
    // The images drawn over the frame: 1 and the image, or 0.
    int (*osd_image)(void** pixels, int* w, int* h);
    int (*osd_volume_image)(void** pixels, int* w, int* h);
    int (*rewind_overlay_image)(void** pixels, int* w, int* h);
    int (*savestate_menu_overlay_image)(void** pixels, int* w, int* h);
    // The rewind overlay's slide (0..1).
    double (*rewind_slide)();
    int (*osd_needs_present)();
    void (*osd_present_done)();
};

// Filled by the front end at start-up; until then: no overlays, no screenshot, no pacing.
extern PresenterHooks g_presenter_hooks;
// Registers the renderer's tables with the GPU (start-up).
void gl_register_hooks();
