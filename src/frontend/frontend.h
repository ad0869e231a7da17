// Host front end: what other subsystems call. The front end's own declarations are in the
// internal headers of this folder.
#pragma once

#include "core/cpu_state.h"
#include "core/snapshot_stream.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

// ---- vblank frame tick ----

// Vblank counter, incremented first thing in every tick (defined with the debug globals).
extern uint64_t s_frame_count;

// ---- input_config.cpp ----

extern int controller_deadzone;

// Reads input.ini beside the program (writing the default file when missing), then
// loads the keyboard bindings.
void load_input_config(const char* program_path);
std::string trim_copy(const std::string& text);

// ---- players.cpp ----

struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;

enum : int { PSX_DEVICE_NONE = 0, PSX_DEVICE_KEYBOARD = 1, PSX_DEVICE_GAMEPAD = 2 };
enum : int { PSX_PAD_ANALOG = 1, PSX_PAD_DIGITAL = 2 };

struct PlayerInput {
    int kind = PSX_DEVICE_NONE;
    char guid[40] = {};  // preferred controller GUID text; empty = any
    int pad_mode = PSX_PAD_ANALOG;
    int deadzone = 0;    // below 1: the global controller_deadzone
    SDL_GameController* controller = nullptr;
    int instance_id = -1;
    uint8_t last_small_motor = 0;
    uint8_t last_large_motor = 0;
    uint8_t rumble_values_valid = 0;
    uint8_t rumble_error_reported = 0;
};

// The record a mod's controller policy callback receives; it answers 1 analog or 2 digital.
struct ControllerPolicyQuery {
    uint32_t size;
    uint32_t player_number;
    uint32_t player_index;
    uint32_t mode;
    uint32_t mode_again;
    uint32_t stick_active;
    uint32_t dpad_active;
    uint32_t pad_word;
    uint32_t left_x, left_y, right_x, right_y;
};
using ControllerPolicyCallback = int (*)(ControllerPolicyQuery*);

struct ModControllerPolicy {
    ControllerPolicyCallback callback;
    int initial_mode;
    int config_capable;
};

extern PlayerInput g_players[2];
extern int controller_anti_deadzone;
extern ModControllerPolicy g_mod_controller_policy[2];

void refresh_player_devices();

// ---- pad_sampling.cpp ----

extern int g_offline_pad_count;
extern int g_hotkey_pad_save_state_menu;
extern int g_hotkey_pad_rewind;
bool dev_any_input_enabled();

// ---- host_keymap.cpp ----

// Reads the KeyMap section of config.ini (null: defaults only).
void host_keymap_load(const char* path);

// ---- save-state container (savestate_container.cpp) ----

// The sink of one save: an open file, else a growable memory buffer.
struct StateWriter {
    FILE* file;
    uint8_t* data;
    size_t used;
    size_t capacity;
    int raw;  // no compression
};
// Replaces the file atomically: a failed save leaves the old file intact.
int boot_state_save(const CPUState* ctx, uint32_t bios_checksum, uint32_t entry_pc, const char* path);
int boot_state_save_buffer_raw(const CPUState* ctx, uint32_t bios_checksum, uint32_t entry_pc,
                               uint8_t** out, size_t* out_size);
// Every section is read, inflated and validated before anything is applied: a refused
// state leaves the machine untouched.
int boot_state_load_buffer(const uint8_t* buffer, size_t length, uint32_t want_bios,
                           uint32_t want_entry, CPUState* ctx);
int boot_state_load(const char* path, uint32_t want_bios, uint32_t want_entry, CPUState* ctx);

// ---- save-state slots and requests (savestate_slots.cpp) ----

void savestate_configure(const char* root, uint32_t bios_checksum, uint32_t entry_pc,
                         const char* bios_token, uint32_t zozodira_wordsum);
void savestate_set_disc_scope(int disc);
int savestate_request_save(int slot);
int savestate_pending();
int savestate_status_json(char* buffer, int capacity);
int savestate_request_load(int slot);
// Performs a pending save or load at a point where the guest can resume at a known PC.
void savestate_poll(CPUState* ctx, uint32_t hint_pc);

// ---- state digests (state_digests.cpp) ----

// CRC-32 fingerprints of the core machine parts.
struct CoreDigestParts {
    uint32_t cpu_crc;
    uint32_t clock_crc;
    uint32_t timers_crc;
    uint32_t ram_crc;
    uint32_t dirty_crc;
    uint32_t combined_crc;
};

// Zeroes the record; with a context fills every member.
void netplay_core_digest_parts(const CPUState* ctx, CoreDigestParts* out);
uint32_t netplay_av_digest();
uint32_t netplay_cdrom_digest();
uint32_t netplay_dma_digest();
uint32_t netplay_aux_digest();
uint32_t netplay_spad_digest();
// CRC of each of the serial-port snapshot's five parts; the last part's CRC, or the
// snapshot's size when out is null.
uint32_t netplay_sio_digest_parts(uint32_t out[5]);

// ---- resampler.cpp ----

struct RabConfig {
    int channels;
    double input_rate;          // Hz
    double output_rate;         // Hz
    int taps;
    int phases;
    double target_fill_ms;
    double max_fill_ms;
    double kp;                  // proportional gain
    double ki;                  // integral gain, per second
    double max_adjust;          // fraction of the nominal ratio
    double smoothing_ms;        // error smoothing time
    double slew_percent_per_s;  // adjustment slew limit
    double deadband_ms;
};

struct RabState {
    RabConfig config;
    int half;
    float* kernel;        // phases rows of taps coefficients
    float* ring;          // ring_frames interleaved frames
    uint64_t ring_frames;
    uint64_t write_pos;   // frames ever pushed
    double read_pos;      // absolute, in input frames
    double ratio;         // input frames per output frame
    double filtered_error;
    double integrator;
    double adjustment;
    double gain;          // output gain 0..1
    int primed;
    float last_frame[2];
    uint64_t frames_pushed;
    uint64_t frames_pulled;
    uint64_t underrun_frames;
    uint64_t overrun_frames;
    double last_fill_ms;
    double last_adjustment;
};

void rab_config_defaults(RabConfig* config);
// 0, or a RabError.
int rab_init(RabState* state, const RabConfig* config);
void rab_free(RabState* state);
// The caller excludes push against pull (the audio device lock).
void rab_push(RabState* state, const int16_t* frames, int count);
int rab_pull(RabState* state, int16_t* out, int count);
double rab_fill_ms(const RabState* state);

// ---- audio_device.cpp ----

struct PsxAudioRequest {
    int frequency;
    uint16_t format;   // SDL audio format
    uint8_t channels;
    uint16_t samples;
    int allow_frequency_change;
    void (*callback)(void* user_data, uint8_t* stream, int bytes);
    void* user_data;
};

struct PsxAudioObtained {
    int frequency;
    uint16_t format;
    uint8_t channels;
    uint16_t samples;
};

// The SDL device id, 0 on failure.
uint32_t psx_sdl_audio_open(const PsxAudioRequest* request, PsxAudioObtained* obtained);
int psx_sdl_audio_resume(uint32_t id);
void psx_sdl_audio_close(uint32_t id);
void psx_sdl_audio_clear(uint32_t id);

// ---- audio_pump.cpp ----

struct SpuStereoFrame;

extern uint32_t sdl_audio_device;
extern RabState s_drc;
extern int s_drc_ready;
extern int sdl_audio_fadein_left;
extern int s_audio_gate;  // 0 normal, 1 muted, 2 turbo sink
extern bool g_turbo_audio_sink_active;
extern uint64_t g_turbo_audio_sink_frames;
extern int g_audio_freq;
extern int g_audio_host_rate;

void sdl_audio_pump(bool sink);
void sdl_audio_pump_midframe();
void sdl_drc_callback(void* user_data, uint8_t* stream, int bytes);
bool audio_legacy_mode();
int psx_audio_out_stats(double* fill_ms, double* target_ms, uint64_t* underruns,
                        uint64_t* overruns, double* adjustment, int* queue_mode, int* host_rate);

// ---- host window and presenter objects (software_presenter.cpp) ----

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

extern SDL_Window* sdl_window;
extern SDL_Renderer* sdl_renderer;
extern SDL_Texture* sdl_texture;
// Staging buffer of 1706 x 576 x scale^2 ARGB pixels (the widest frame); also the CPU frame for the GL presenter.
extern uint32_t* sdl_pixel_buf;
extern int g_video_scale;
extern int g_logical_w;
extern int g_headless;
extern int g_gl_active;
extern int g_vk_active;
extern int g_gl_fbo_present;
extern int g_video_aa;
extern int g_video_fmv_filter;
extern int g_present_slow_count;

// ---- present paths (present_paths.cpp) ----

extern int g_ws_engaged;
extern int g_ws_native_wide;
extern int g_video_aspect_num;
extern int g_video_aspect_den;
extern uint32_t g_ws_anchor_addr;
extern int g_ws_hud_sprt;
struct GpuDisplayInfo;
// Drops a pending 24-bit cut-over blank.
void present_cutover_clear();

// ---- present cadence and pacing (frame_pacing.cpp) ----

// The pacer: one deadline in host clock ticks (0 = not started).
struct FramePacer {
    uint64_t deadline;
};

extern double g_guest_frame_period_ms;
extern double g_frame_period_ms;
extern double g_host_refresh_hz;
extern int g_video_vsync;
extern int g_present_vsync_disabled;
extern int g_frame_interpolation;
extern int g_netplay_vsync_forced_off;
extern FramePacer s_frame_pacer;

int present_vsync_owns_cadence();
int psx_present_vsync_owns_cadence();
int present_effective_swap_interval();
void refresh_host_display_cadence(int force, int immediate);
void psx_host_sleep_ms(uint32_t ms);

// ---- 30-to-60 smoothing (frame_smoothing.cpp) ----

extern int g_smooth_60fps;

// Empties the smoothing history (the announcement stays).
void smooth_60_clear();

// ---- runtime settings interface (runtime_settings.cpp) ----

extern int g_mod_load_wall_multiplier;
extern int g_mod_load_release_frames;
extern int g_mod_disc_speed_divisor;
extern int g_mod_disc_instant_rate;
// What a plan's PGXP plugin switched at activation (-1: nothing); the renderer set-up keeps it.
extern int g_mod_geometry_correction;
extern int g_mod_texture_correction;
extern int g_mod_pgxp_cpu_mode;
extern int g_mod_controller_mode_override[2];
extern std::string g_bezel_path;
extern int g_video_renderer;
extern int g_frame_interpolation_fps;
extern int g_frame_interpolation_blend;
extern int g_auto_skip_fmv;
extern int g_video_scanlines;
extern float g_video_scanline_strength;
int psx_mod_set_bezel_artwork(const char* path);
int psx_mod_set_load_acceleration(unsigned multiplier, unsigned release_frames);
int psx_mod_set_disc_speed(unsigned divisor, unsigned instant_budget);
int psx_video_set_scanlines(int on, float strength);
int psx_video_get_scanlines(float* strength_out);
void psx_ws_set_native_wide(int on);
int psx_ws_get_native_wide();
void debug_get_fmv_config(int* enabled, uint32_t* total_table, uint32_t* movie_id, int* no_xa_hold,
                          const char** game_path);
// The path of the active game description (null: none); set by start-up.
extern const char* g_game_description_path;

// ---- front-end diagnostics: rings and stack profile (frontend_rings.cpp) ----

struct PresentRingEntry {
    uint32_t frame;
    uint16_t width;
    uint16_t lines;
    uint16_t presented_width;
    uint16_t wide_extension;
    uint8_t kind;
    uint8_t fallback;
    uint8_t game_mode;
    uint8_t present_43;
    int32_t frames_since_tag;
    uint16_t gte_vertices;
    uint16_t overhang_primitives;
};

struct LoadTransitionEntry {
    uint32_t frame;
    uint32_t host_ms;
    uint16_t load_run;
    uint8_t read;
    uint8_t load;
    uint8_t turbo;
};

constexpr int PRESENT_RING_SIZE = 4096;
constexpr int LOAD_TRANSITION_RING_SIZE = 512;
uint64_t present_ring_total();
int present_ring_get(uint64_t seq, PresentRingEntry* out);
uint64_t load_transition_total();
int load_transition_get(uint64_t seq, LoadTransitionEntry* out);
// The front end's stack-use profile as one JSON object; returns its length.
int stack_profile_json(char* buffer, int size);

// ---- screenshot request (screenshot_request.cpp) ----

int present_shot_request(const char* path);
int present_shot_take(char* buffer, size_t size);
void present_shot_done(int ok);
uint32_t present_shot_seq();
uint32_t present_shot_ok();

// ---- vblank frame tick (vblank_tick.cpp) ----

extern int g_low_latency_input;
extern int g_turbo_loads_enabled;
extern int g_turbo_load_wall_multiplier;
extern int g_turbo_load_release_frames;
extern int g_turbo_audio_sink_enabled;
extern uint32_t g_fmv_skip_total_table;
extern uint32_t g_fmv_skip_movie_id;
extern int g_fmv_skip_end_total;
extern int g_fmv_skip_no_xa;
extern int g_fmv_skip_no_xa_hold;
extern uint64_t g_turbo_loads_frames;
extern std::string s_fps_base_title;

void sdl_vblank_present();

// ---- runtime hooks (runtime_hooks.cpp) ----

// Registers the front end's save-state, netplay, rewind, boot-state and starvation services
// with the runtime; called once at start-up.
void frontend_register_runtime_hooks();
// Fills the netplay queries the devices read and the presenter's services (start-up wiring).
void frontend_register_hooks();

// ---- services of the layers above the front end (runtime_hooks.cpp) ----

// The rollback self-check as the frame tick and the pad sampling use it.
struct SelfCheckHooks {
    // 1 and the pad word when the self-check mashes the pad this frame.
    int (*mash_override)(uint16_t* word);
    // Non-zero when it replays recorded input this frame.
    int (*replay_input)();
    void (*finish_frame)(int flag);
    void (*flush_load)();
    int (*input_locked)();
    int (*resim_active)();
    void (*note_pad)(int slot, uint16_t word, uint8_t lx, uint8_t ly, uint8_t rx, uint8_t ry, int analog);
};

// The native overlays and the code provider as the frame tick and the reports use them. Each
// out-pointer may be null.
struct OverlayStatusHooks {
    void (*autocapture_tick)();
    // The active code provider's per-vblank poll (null: none).
    void (*(*provider_poll)())();
    void (*get_counters)(uint32_t* libraries, uint32_t* invalidations, uint32_t* no_manifest, uint64_t* native,
                         uint64_t* interpreted, uint64_t* stale, uint32_t* write_pc, uint32_t* write_addr,
                         uint32_t* write_size, uint32_t* libraries2, uint32_t* revalidations);
    void (*take_hot_native)(uint32_t* address, uint64_t* count);
    void (*get_shadow_summary)(uint64_t* runs, uint64_t* divergences, uint32_t* first_divergent);
    void (*autocapture_get_status)(uint32_t* enabled, uint32_t* triggers, uint64_t* last_dispatch_delta);
    unsigned (*capture_count)();
    void (*get_load_timing)(uint64_t* total, uint64_t* maximum, uint64_t* last);
    void (*get_ci_skip_diag)(uint64_t* unit, uint64_t* suppressed, uint64_t* none, uint64_t* sr,
                             uint64_t* delivered, uint64_t* entered);
};

// Filled by the self-check and the overlay loader at start-up; until then: no self-check, no
// overlays (counters untouched).
extern SelfCheckHooks g_selfcheck_hooks;
extern OverlayStatusHooks g_overlay_status_hooks;

// ---- host events, hotkey actions and the save-state menu loop (host_events.cpp) ----

extern int g_fullscreen;
// The program's teardown for the window-close exit (the app sets it at start-up).
void host_set_window_close_teardown(void (*teardown)());

// ---- host fibers (host_fibers.cpp) ----

void* psx_fiber_convert_thread();
void* psx_fiber_create(uint64_t stack_bytes, void (*entry)(void*), void* param);

// ---- on-screen overlay and volume (host_overlay.cpp) ----

void host_osd_present_done();
int host_osd_image(void** pixels, int* w, int* h);
int host_osd_volume_image(void** pixels, int* w, int* h);
int host_osd_needs_present();

// ---- save-state menu and load glue (savestate_menu.cpp) ----

// The 640 x 480 ARGB menu image while the menu is open (drawn again when dirty); 1/0.
int psx_savestate_menu_overlay_image(void** pixels, int* w, int* h);
// Resets after the self-check reloads a snapshot.
void psx_frontend_on_rb_snap_loaded();

// ---- netplay, lobby and rewind entry points (netplay_entry_points.cpp) ----

struct PsxNetConfig {
    int enabled;
    int slot;
    int slots;
    int input_player;
    int delay;
    int prediction;
    int force_turn;
    int transport;
    int mode;
    uint32_t session_id;
    char bind[64];
    char peer[64];
};
// Start-up, after the mod plugins: enables the local viewport and its aspect for a netplay
// run, else tells the widescreen engine there is none.
void apply_netplay_local_viewport_aspect(bool netplay_requested);

void psx_netplay_config_defaults(PsxNetConfig* cfg);
void psx_netplay_apply_env(PsxNetConfig* cfg);

int psx_netplay_active();
uint32_t psx_netplay_sim_tick();
int psx_netplay_cd_bisect_active();
int psx_netplay_is_host();
int psx_netplay_request_save(int slot);
int psx_netplay_request_load(int slot);
int psx_netplay_is_resimulating();
int psx_netplay_start(const PsxNetConfig* cfg);
void psx_netplay_shutdown();
void psx_netplay_cold_reset();
void psx_netplay_bind_cpu(CPUState* cpu);
void psx_netplay_bind_guest_saves();
uint32_t psx_netplay_rb_sticky_bb_pc();
void psx_lobby_set_disc_fp(const char* fingerprint);
int psx_rewind_overlay_image(void** pixels, int* w, int* h);
double psx_rewind_slide();
void psx_rewind_set_depth(int n);
void psx_rewind_set_interval(int n);
void psx_rewind_set_enabled(int on);
void psx_rewind_configure(uint32_t bios_checksum, uint32_t entry_pc);
void psx_rewind_shutdown();

// ---- latency and starvation rings (latency_ring.cpp) ----

void latency_ring_mark(int stage);
void latency_ring_set_backend(const char* name);
void latency_ring_set_present_mode(int mode);
int latency_ring_summary_json(char* buf, int size, int window);
int latency_ring_dump_json(char* buf, int size, int count);
void starvation_watchdog_heartbeat();
void starvation_ring_reset();
uint64_t starvation_ring_total();
