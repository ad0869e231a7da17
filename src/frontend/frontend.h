// Host front end: public interface.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// ---- vblank frame tick ----

// Vblank counter, incremented first thing in every tick (defined with the debug globals).
extern uint64_t s_frame_count;

// ---- input_config.cpp ----

// Source kinds of a controller map row.
enum : uint32_t { PSX_SRC_BUTTON = 1, PSX_SRC_AXIS_POS = 2, PSX_SRC_AXIS_NEG = 3 };

// One controller input that presses a map row: kind and SDL button or axis index.
struct PsxSource {
    uint32_t kind;
    uint32_t index;
    bool operator==(const PsxSource&) const = default;
};

// One row of a controller map: the pad-word bit it presses (active low; 0 for stick
// directions), its name in input.ini, its sources and the bit it also presses while
// the pad is digital.
struct PsxButtonMap {
    uint16_t bit;
    const char* name;
    std::vector<PsxSource> sources;
    uint16_t digital_alias;
};

constexpr int PSX_MAP_ROWS = 24;
using PsxControllerMap = std::array<PsxButtonMap, PSX_MAP_ROWS>;

// Row indices of the stick directions.
enum : int {
    PSX_ROW_LS_UP = 16, PSX_ROW_LS_DOWN, PSX_ROW_LS_LEFT, PSX_ROW_LS_RIGHT,
    PSX_ROW_RS_UP, PSX_ROW_RS_DOWN, PSX_ROW_RS_LEFT, PSX_ROW_RS_RIGHT,
};

extern PsxButtonMap controller_map[PSX_MAP_ROWS];
// Per-device maps keyed by the lower-case SDL GUID text.
extern std::unordered_map<std::string, PsxControllerMap> controller_maps_by_guid;
extern int controller_deadzone;

// Reads input.ini beside the program (writing the default file when missing), then
// loads the keyboard bindings.
void load_input_config(const char* program_path);
std::vector<PsxSource> parse_source_list(const std::string& text);
void apply_sources_to_map(const char* name, const std::string& text);
std::string trim_copy(const std::string& text);

// ---- keybinds.cpp ----

constexpr int PSX_KEYBIND_INPUTS = 24;

// Binding codes: 1..511 SDL scancodes, 513..517 mouse buttons (left, middle, right, X1, X2).
void psx_keybinds_init(const char* program_path);
// Active-low pad word of a keyboard player (1..5); 0xFFFF for no state or another player.
int psx_keybinds_pad_word(const uint8_t* keyboard_state, unsigned player);
void psx_keybinds_sticks(const uint8_t* keyboard_state, unsigned player, uint8_t sticks[4]);
int psx_keybinds_dpad_active(const uint8_t* keyboard_state, unsigned player);
int (*psx_keybinds_get())[PSX_KEYBIND_INPUTS];
int psx_keybinds_button_count();
const char* psx_keybinds_button_name(unsigned index);
const char* psx_keybinds_button_label(unsigned index);
int psx_keybinds_get_button(unsigned player, unsigned index);
void psx_keybinds_set_button(unsigned player, unsigned index, int code);
int psx_keybinds_get_button_alt(unsigned player, unsigned index);
void psx_keybinds_set_button_alt(unsigned player, unsigned index, int code);
void psx_keybinds_reset_player(unsigned player);
void psx_keybinds_save();
// Tests only: replaces the mouse-button reader (SDL_GetMouseState's mask); null restores it.
void psx_keybinds_set_mouse_source_for_tests(uint32_t (*source)());
// Tests only: back to the default rows, no alternates, no path.
void psx_keybinds_reset_for_tests();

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

struct PadSources {
    bool own_device;
    bool keyboard;
    bool any_controller;
};

extern PlayerInput g_players[2];
extern int controller_anti_deadzone;
extern ModControllerPolicy g_mod_controller_policy[2];

void refresh_player_devices();
void close_player(PlayerInput& player);
const PsxButtonMap* controller_map_for(const PlayerInput& player);
// The per-device map stored under guid, else the default map.
const PsxButtonMap* controller_map_for_guid(const char* guid);
uint16_t controller_pad_buttons(const PsxButtonMap* map, SDL_GameController* controller, bool analog,
                                int deadzone);
void pad_sticks_for(const PlayerInput& player, uint8_t out[4]);
void psx_stick_to_dualshock(int x, int y, int deadzone, int anti_deadzone, uint8_t* out_x, uint8_t* out_y);
int controller_policy_resolve_mode(int index, int player_number, int mode, const PadSources& sources,
                                   const PlayerInput& player, uint16_t pad_word, const uint8_t sticks[4]);
// A policy answer of 1 or 2, else the message and fallback.
int policy_answer(int answer, int player_number, int fallback);
// The game controller at a joystick index: the open one for its instance, else newly opened.
SDL_GameController* attached_controller(int device_index);

// ---- pad_sampling.cpp ----

extern int g_offline_pad_count;
// SDL tick times (ms) bounding the hold after the save-state menu or rewind closes; 0 none.
extern uint32_t g_savestate_input_guard_min_until;
extern uint32_t g_savestate_input_guard_max_until;
extern int g_hotkey_pad_save_state_menu;
extern int g_hotkey_pad_rewind;

void sample_pad_into_sio();
void apply_input_override_to_sio(uint16_t pad_word);
bool dev_any_input_enabled();
void update_controller_rumble();
// One player's step of the rumble forwarding with the emulated pad's motor values.
void forward_rumble_values(int slot, PlayerInput& player, uint8_t small, uint8_t large);
int hotkey_pad_binding_down(int code);
// Tests only: a fabricated keyboard state (null: SDL's), a tick source (null: SDL_GetTicks),
// and forgetting the cached switches.
void pad_sampling_set_keyboard_for_tests(const uint8_t* keys);
// SDL's keyboard state, or the array a test set.
const uint8_t* pad_sampling_keyboard_state();
void pad_sampling_set_ticks_for_tests(uint32_t (*ticks)());
void pad_sampling_reset_for_tests();

// ---- host_keymap.cpp ----

enum : unsigned {
    HOST_ACTION_FULLSCREEN, HOST_ACTION_TURBO, HOST_ACTION_VOLUME_UP, HOST_ACTION_VOLUME_DOWN,
    HOST_ACTION_DISPLAY_PERF, HOST_ACTION_REWIND, HOST_ACTION_SAVE_STATE_MENU, HOST_ACTION_SCANLINES,
    HOST_ACTION_COUNT,
};

// Reads the KeyMap section of config.ini (null: defaults only).
void host_keymap_load(const char* path);
int host_keymap_match_event(unsigned action, int keycode, int scancode, unsigned modifiers);
int host_keymap_match(unsigned action, int keycode, unsigned modifiers);
int host_keymap_down(unsigned action, const uint8_t* keyboard_state, unsigned modifiers);
// Display text of the action's first binding, cut to size.
const char* host_keymap_label(unsigned action, char* buffer, size_t size);

// ==== snapshot stream (snapshot_stream.cpp) ====

#include <cstddef>

// One pass over a device snapshot. A null cur only counts bytes (sizing pass).
struct SnapshotCursor {
    uint8_t* cur;
    uint8_t* end;
    uint64_t size;
};

// Each returns 1 on success, 0 on failure with the cursor unchanged.
int pst_w_u32(SnapshotCursor* c, uint32_t value);
int pst_w_u8(SnapshotCursor* c, uint8_t value);
int pst_w_bytes(SnapshotCursor* c, const void* src, size_t n);
int pst_r_u32(SnapshotCursor* c, uint32_t* out);
int pst_r_u16(SnapshotCursor* c, uint16_t* out);
int pst_r_u8(SnapshotCursor* c, uint8_t* out);
// A null destination skips n bytes.
int pst_r_bytes(SnapshotCursor* c, void* dst, size_t n);

// ==== save-state container (savestate_container.cpp) ====

#include "core/cpu_state.h"

#include <cstdio>

constexpr uint32_t SAVESTATE_MAGIC = 0x50535842;  // "BXSP"
constexpr uint32_t SAVESTATE_VERSION = 5;
constexpr uint32_t SAVESTATE_CODEGEN_HASH = 0xA4319B6F;
constexpr int32_t SAVESTATE_ABI_TAG = 21;
constexpr uint32_t SAVESTATE_CODEGEN_VERSION = 10;
constexpr uint32_t SAVESTATE_SECTION_COUNT = 16;
constexpr size_t SAVESTATE_HEADER_BYTES = 36;
constexpr size_t SAVESTATE_SECTION_HEADER_BYTES = 16;
constexpr size_t SAVESTATE_MAX_BYTES = 64u << 20;

// The sink of one save: an open file, else a growable memory buffer.
struct StateWriter {
    FILE* file;
    uint8_t* data;
    size_t used;
    size_t capacity;
    int raw;  // no compression
};

int boot_state_save_to(StateWriter* w, const CPUState* ctx, uint32_t bios_checksum, uint32_t entry_pc);
// Replaces the file atomically: a failed save leaves the old file intact.
int boot_state_save(const CPUState* ctx, uint32_t bios_checksum, uint32_t entry_pc, const char* path);
// The caller frees *out with free().
int boot_state_save_buffer(const CPUState* ctx, uint32_t bios_checksum, uint32_t entry_pc,
                           uint8_t** out, size_t* out_size);
int boot_state_save_buffer_raw(const CPUState* ctx, uint32_t bios_checksum, uint32_t entry_pc,
                               uint8_t** out, size_t* out_size);
int boot_state_check_buffer(const uint8_t* buffer, size_t length, uint32_t want_bios,
                            uint32_t want_entry, char* reason, size_t reason_capacity);
// Every section is read, inflated and validated before anything is applied: a refused
// state leaves the machine untouched.
int boot_state_load_buffer(const uint8_t* buffer, size_t length, uint32_t want_bios,
                           uint32_t want_entry, CPUState* ctx);
int boot_state_load(const char* path, uint32_t want_bios, uint32_t want_entry, CPUState* ctx);
// Arms a one-shot save to path (at most 511 characters kept) for the next trigger.
void boot_state_set_capture(const char* path, uint32_t bios_checksum, uint32_t entry_pc);
// Saves to the armed path, if any, and disarms.
void boot_state_trigger_capture(const CPUState* ctx);
// Rows the last save copied into the VRAM mirror (512: all), and whether it went row by row.
uint32_t boot_state_last_vram_dirty_rows();
int boot_state_last_vram_incremental();
void boot_state_vram_mirror_reset();

// ==== save-state slots and requests (savestate_slots.cpp) ====

constexpr int SAVESTATE_SLOT_COUNT = 12;

void savestate_configure(const char* root, uint32_t bios_checksum, uint32_t entry_pc,
                         const char* bios_token, uint32_t zozodira_wordsum);
void savestate_set_disc_scope(int disc);
int savestate_request_save(int slot);
int savestate_request_save_protocol(int slot);
int savestate_pending();
int savestate_take_load_completed();
int savestate_take_load_failed();
int savestate_take_save_failed();
uint32_t savestate_last_save_pc();
int savestate_status_json(char* buffer, int capacity);
int savestate_slot_path(int slot, char* buffer, int capacity);
int savestate_slot_exists(int slot);
void savestate_get_integrity(uint32_t* bios_checksum, uint32_t* entry_pc);
const char* savestate_dir();
const char* savestate_root_dir();
const char* savestate_bios_token();
uint32_t savestate_zozodira_wordsum();
int savestate_request_load(int slot);
int savestate_request_load_protocol(int slot);
// Queues a copy of a container (1..64 MiB) for the next poll to load.
int savestate_request_load_blob_protocol(const uint8_t* bytes, size_t length);
int savestate_slot_mtime(int slot, int64_t* out_time);
// Reads a slot file of 1 byte to 8 MiB into a new buffer the caller frees with free().
int savestate_read_slot(int slot, uint8_t** out, size_t* out_size);
// Replaces the slot file atomically: a failed write keeps the previous state.
int savestate_write_slot(int slot, const uint8_t* bytes, size_t length);
// Checks the slot's header; reasons "not_configured", "missing" or the container's own.
int savestate_slot_compatible(int slot, char* reason, size_t reason_capacity);
// Performs a pending save or load at a point where the guest can resume at a known PC.
void savestate_poll(CPUState* ctx, uint32_t hint_pc);
// Tests only: back to the unconfigured start state.
void savestate_reset_for_tests();


// ==== state digests (state_digests.cpp) ====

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
uint32_t netplay_core_digest(const CPUState* ctx);
uint32_t netplay_av_digest();
uint32_t netplay_cdrom_digest();
uint32_t netplay_dma_digest();
uint32_t netplay_mdec_digest();
uint32_t netplay_spu_regs_digest();
uint32_t netplay_spu_digest();
uint32_t netplay_aux_digest();
uint32_t netplay_spad_digest();
// CRC of each of the serial-port snapshot's five parts; the last part's CRC, or the
// snapshot's size when out is null.
uint32_t netplay_sio_digest_parts(uint32_t out[5]);
uint32_t netplay_sio_digest();
uint32_t netplay_baseline_ext_digest();
uint32_t netplay_master_digest(const CPUState* ctx);
// Tests only: reads PSX_RB_SPU_DIG_REGS_ONLY again on next use.
void netplay_digest_reset_for_tests();

// ==== save-state thumbnails (thumbnail_file.cpp) ====

constexpr uint32_t THUMB_MAGIC = 0x48545350;  // "PSTH"
constexpr int THUMB_WIDTH = 128;
constexpr int THUMB_HEIGHT = 96;
constexpr size_t THUMB_FILE_BYTES = 12 + THUMB_WIDTH * THUMB_HEIGHT * 4;

int savestate_thumb_path(int slot, char* buffer, int capacity);
// Writes the slot's thumbnail from the current display (atomic replace); 1/0.
int savestate_capture_thumb(int slot);
int savestate_read_thumb(int slot, uint32_t* pixels, int width, int height);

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

enum RabError {
    RAB_ERR_NULL = 1,
    RAB_ERR_CHANNELS = 2,
    RAB_ERR_TAPS = 3,
    RAB_ERR_PHASES = 4,
    RAB_ERR_RATE = 5,
    RAB_ERR_KERNEL_ALLOC = 6,
    RAB_ERR_RING_ALLOC = 7,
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

struct RabStats {
    uint64_t frames_pushed;
    uint64_t frames_pulled;
    uint64_t underrun_frames;
    uint64_t overrun_frames;
    double last_fill_ms;
    double adjustment;
};

void rab_config_defaults(RabConfig* config);
// 0, or a RabError.
int rab_init(RabState* state, const RabConfig* config);
void rab_free(RabState* state);
// The caller excludes push against pull (the audio device lock).
void rab_push(RabState* state, const int16_t* frames, int count);
int rab_pull(RabState* state, int16_t* out, int count);
double rab_fill_ms(const RabState* state);
void rab_get_stats(const RabState* state, RabStats* out);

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
uint32_t psx_sdl_audio_queued_size(uint32_t id);
int psx_sdl_audio_queue(uint32_t id, const void* data, uint32_t bytes);
// The one lock of the audio path; the device callback already runs under it.
void psx_sdl_audio_lock(uint32_t id);
void psx_sdl_audio_unlock(uint32_t id);

// ---- audio_pump.cpp ----

struct SpuStereoFrame;

constexpr int AUDIO_PUMP_MAX_FRAMES = 2048;
constexpr int AUDIO_FADE_FRAMES = 1764;  // 40 ms at 44,100 Hz

extern uint32_t sdl_audio_device;
extern RabState s_drc;
extern int s_drc_ready;
extern bool g_audio_cycle_resync;
extern bool g_audio_unmute_resync;
extern int sdl_audio_fadein_left;
extern int s_audio_gate;  // 0 normal, 1 muted, 2 turbo sink
extern bool g_turbo_audio_sink_active;
extern uint64_t g_turbo_audio_sink_frames;
extern uint64_t g_legacy_underruns;
extern int g_audio_freq;
extern int g_audio_host_rate;

void sdl_audio_pump(bool sink);
void sdl_audio_pump_midframe();
void sdl_drc_callback(void* user_data, uint8_t* stream, int bytes);
void sdl_audio_update(bool mute, bool sink);
bool audio_legacy_mode();
int psx_audio_out_stats(double* fill_ms, double* target_ms, uint64_t* underruns,
                        uint64_t* overruns, double* adjustment, int* queue_mode, int* host_rate);
// Start-up: opens the device (callback or queue mode), registers the mid-frame pump
// and starts the pump clock. Without a device the pump still keeps the SPU in time.
void sdl_audio_startup();
// Teardown: closes the device first (waiting for a running callback), then frees the buffer.
void sdl_audio_shutdown();
// Tests only: forgets the pump clock, gate state and the cached legacy switch.
void sdl_audio_reset_for_tests();

// ==== host window and presenter objects (software_presenter.cpp) ====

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

// Creates on demand the SDL renderer, its texture and the staging buffer; 0 or -1.
int ensure_sw_sdl_present();
// Presents one CPU frame of w x h pixels through the SDL renderer.
void sw_present_frame(uint32_t* pixels, int w, int h, int lines, bool letterbox_43, bool depth24,
                      bool wide_frame);
// Clears to opaque black, draws the overlay and presents (the blank path).
void sw_present_black();
// Tests only: the present time source used by the slow-present guard (null: the host clock).
void sw_presenter_set_present_timer_for_tests(uint64_t (*elapsed_ticks)(uint64_t start));
// Tests only: drops the renderer, texture, staging buffer and presenter state.
void sw_presenter_reset_for_tests();

// ==== present paths (present_paths.cpp) ====

enum : int { PRESENT_BLANK = 0, PRESENT_NATIVE43 = 1, PRESENT_WIDE = 2, PRESENT_CANONICAL = 3 };

extern int g_ws_engaged;
extern int g_ws_projection_mode;
extern int g_ws_projection_num;
extern int g_ws_projection_den;
extern int g_ws_native_wide;
extern int g_video_aspect_num;
extern int g_video_aspect_den;
extern int g_ws_adaptive_view;
extern int g_ws_adaptive_max_num;
extern int g_ws_adaptive_max_den;
extern uint32_t g_ws_anchor_addr;
extern int g_ws_hud_sprt;
extern int s_force_present_after_load;

void refresh_widescreen_projection();
void adaptive_display_aspect_tick();
void widescreen_engagement_tick();
struct GpuDisplayInfo;
void depth24_stage_scanout(const GpuDisplayInfo* info, uint32_t* buffer, int width);
// After a load: the blank display is presented again and the next present is forced.
void present_force_after_load();
// Drops a pending 24-bit cut-over blank.
void present_cutover_clear();
// Forgets the gap seen before a movie and sets whether a movie was showing.
void present_cutover_restart(int previous_movie);
// Chooses and runs one present for the current display.
void present_display_frame();
// Tests only: back to the start state of the present step.
void present_paths_reset_for_tests();

// ==== present cadence and pacing (frame_pacing.cpp) ====

// The pacer: one deadline in host clock ticks (0 = not started).
struct FramePacer {
    uint64_t deadline;
};

// The host's monotonic counter, its frequency and a millisecond sleep.
struct HostClock {
    uint64_t (*counter)();
    uint64_t (*frequency)();
    void (*sleep_ms)(uint32_t ms);
};

extern double g_guest_frame_period_ms;
extern double g_frame_period_ms;
extern double g_host_refresh_hz;
extern int g_host_refresh_display_idx;
extern uint64_t g_host_refresh_last_probe_ms;
extern int g_video_vsync;
extern int g_present_vsync_disabled;
extern int g_frame_interpolation;
extern int g_netplay_vsync_forced_off;
extern FramePacer s_frame_pacer;

int present_vsync_owns_cadence();
int psx_present_vsync_owns_cadence();
int present_effective_swap_interval();
void apply_present_cadence();
void refresh_host_display_cadence(int force, int immediate);
void frame_pacer_wait(FramePacer* pacer, double period_ms);
unsigned frame_pacing_sleep_ms(uint64_t now, uint64_t deadline, uint64_t frequency, uint64_t period_ticks);
uint64_t psx_host_mono_ms();
void psx_host_sleep_ms(uint32_t ms);
void psx_host_sleep_micros(uint32_t us);
// The clock that serves the pacer and the latency marks.
uint64_t host_clock_counter();
uint64_t host_clock_frequency();
// Tests only: replaces the host clock (null restores it).
void frame_pacing_set_clock_for_tests(const HostClock* clock);
// Tests only: replaces the panel probe and its millisecond ticks (null restores SDL's).
void frame_pacing_set_display_probe_for_tests(bool (*probe)(int* display, double* hz), uint64_t (*ticks)());

// ==== 30-to-60 smoothing (frame_smoothing.cpp) ====

extern int g_smooth_60fps;

void smooth_60_present(uint32_t* frame, uint32_t width, uint32_t height, bool eligible);
// Tests only: empties the smoother and forgets the announcement.
// Empties the smoothing history (the announcement stays).
void smooth_60_clear();
void smooth_60_reset_for_tests();

// ==== interpolation schedule (interpolation_schedule.cpp) ====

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

// ==== runtime settings interface (runtime_settings.cpp) ====

extern int g_mod_load_wall_multiplier;
extern int g_mod_load_release_frames;
extern int g_mod_disc_speed_divisor;
extern int g_mod_disc_instant_rate;
extern int g_mod_controller_mode_override[2];
extern std::string g_bezel_path;
extern int g_video_renderer;
extern int g_frame_interpolation_fps;
extern int g_frame_interpolation_blend;
extern int g_auto_skip_fmv;
extern int g_video_scanlines;
extern float g_video_scanline_strength;

int psx_mod_set_fixed_display_aspect(unsigned num, unsigned den);
int psx_mod_set_adaptive_display_aspect(unsigned max_num, unsigned max_den);
int psx_mod_set_native_vblank_rate(unsigned rate);
int psx_mod_set_frame_interpolation(unsigned presents_per_second);
int psx_mod_set_frame_interpolation_blend(unsigned mode);
int psx_mod_set_auto_skip_fmv(int on);
int psx_mod_set_bezel_artwork(const char* path);
int psx_mod_set_load_acceleration(unsigned multiplier, unsigned release_frames);
int psx_mod_set_disc_speed(unsigned divisor, unsigned instant_budget);
int psx_mod_set_controller_mode_override(unsigned player, unsigned mode);
int psx_mod_set_controller_presentation_policy(unsigned player, ControllerPolicyCallback policy,
                                               unsigned initial_mode, int flag);
void mod_register_frame_hook(void (*hook)());
int psx_smooth_60fps_set(int on);
int psx_video_set_scanlines(int on, float strength);
int psx_video_get_scanlines(float* strength_out);
void psx_ws_set_native_wide(int on);
int psx_ws_get_native_wide();
void debug_get_fmv_config(int* enabled, uint32_t* total_table, uint32_t* movie_id, int* no_xa_hold,
                          const char** game_path);
// Calls every registered mod frame hook in registration order.
void run_mod_frame_hooks();
// The path of the active game description (null: none); set by start-up.
extern const char* g_game_description_path;

// ==== front-end diagnostics: rings and stack profile (frontend_rings.cpp) ====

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
constexpr int STACK_PROFILE_SIZE = 512;
constexpr uint32_t STACK_PROFILE_STRIDE = 128;

extern uint32_t g_stack_frame_now;
extern uint32_t g_stack_used_now_kb;
extern uint32_t g_stack_used_max_kb;
extern uint32_t g_stack_prof_seq;

PresentRingEntry* present_ring_commit(int kind, uint16_t width, uint16_t lines, uint16_t presented_width);
uint64_t present_ring_total();
int present_ring_get(uint64_t seq, PresentRingEntry* out);
void load_transition_record(uint32_t frame, uint32_t host_ms, int load_run, int read, int load, int turbo);
uint64_t load_transition_total();
int load_transition_get(uint64_t seq, LoadTransitionEntry* out);
// One stack-use sample at the given frame address.
void stack_profile_sample(uintptr_t frame_address);
// The front end's stack-use profile as one JSON object; returns its length.
int stack_profile_json(char* buffer, int size);
// Tests only: empties the rings and the stack profile.
void frontend_rings_reset_for_tests();

// ==== screenshot request (screenshot_request.cpp) ====

int present_shot_request(const char* path);
int present_shot_take(char* buffer, size_t size);
void present_shot_done(int ok);
uint32_t present_shot_seq();
uint32_t present_shot_ok();

// ==== PNG writer (png_writer.cpp) ====

// A complete 8-bit RGB PNG (rows stored uncompressed); 1 on success, 0 when memory ran
// out or any write failed.
int png_write_rgb(FILE* file, const uint8_t* pixels, int width, int height);
// Writes the PNG to path; on any failure (open, write or close) removes the partial file. 1/0.
int png_write_rgb_file(const char* path, const uint8_t* pixels, int width, int height);

// ==== runtime performance diagnostics (runtime_perf.cpp) ====

struct RuntimePerfSnapshot {
    uint64_t counter;
    uint64_t frame;
    uint64_t guest_work_ticks;
    uint64_t pacer_ticks;
    uint64_t autocapture_ticks;
    uint64_t provider_poll_ticks;
    uint64_t dirty_insns;
    uint64_t dirty_dispatches;
    uint32_t overlay_loads;
    uint32_t overlay_invalidations;
    uint32_t overlay_unregistered;
    uint64_t overlay_native;
    uint64_t overlay_interpreted;
    uint64_t overlay_stale;
    uint32_t overlay_revalidations;
    uint32_t hot_native_address;
    uint64_t hot_native_calls;
    uint64_t shadow_runs;
    uint64_t shadow_divergences;
    uint32_t first_divergent;
    uint32_t capture_triggers;
    uint64_t capture_dispatch_delta;
    uint32_t captured_overlays;
};

// True once the switches are read and performance diagnostics are on.
bool runtime_perf_enabled();
// Tick step 2: reads the switches on the first call, adds the guest work since the last tick.
void runtime_perf_begin_tick();
void runtime_perf_end_tick();
void runtime_perf_add_pacer(uint64_t ticks);
void runtime_perf_add_autocapture(uint64_t ticks);
void runtime_perf_add_provider_poll(uint64_t ticks);
void runtime_perf_snapshot(RuntimePerfSnapshot* out, uint64_t now);
void runtime_perf_diag_tick();
// ==== post-load probe (post_load_probe.cpp) ====

// One probe step at the end of a tick; 1 while the probe runs.
int post_load_probe_on_vblank(int turbo, int presented);
// Arms the post-load probe for a number of vblanks (0 disarms).
void post_load_probe_arm(unsigned vblanks);
int post_load_probe_active();
// Tests only: forgets the switches and totals.
void runtime_perf_reset_for_tests();

// ==== vblank frame tick (vblank_tick.cpp) ====

struct VblankResult {
    int netplay_active;
    int skip_pacing;
    int barrier_arg;
};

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
extern int s_fps_telemetry_enabled;
extern uint64_t s_fps_last_time;
extern uint64_t s_fps_last_frame;
extern std::string s_fps_base_title;

void sdl_vblank_present();
void sdl_vblank_present_body(VblankResult* result);
// Tests only: back to the start state of the tick (counters, turbo, movie skip, switches).
void vblank_tick_reset_for_tests();
// Tests only: a fabricated keyboard state and modifier state for the Turbo key (null: SDL's).
void vblank_tick_set_keyboard_for_tests(const uint8_t* keys, unsigned modifiers);

// ==== runtime hooks (runtime_hooks.cpp) ====

// Registers the front end's save-state, netplay, rewind, boot-state and starvation services
// with the runtime; called once at start-up.
void frontend_register_runtime_hooks();

// ==== host events, hotkey actions and the save-state menu loop (host_events.cpp) ====

extern int savestate_menu_open;
extern int savestate_menu_slot;
extern int g_fullscreen;

// Step 7 of the tick: events, hotkeys, pad chords, the menu loop while it is open.
void host_events_tick();
// The window-close exit: records the origin, runs the teardown set below and ends the process
// with status 0.
[[noreturn]] void host_window_close_exit();
// The program's teardown for the window-close exit (the app sets it at start-up).
void host_set_window_close_teardown(void (*teardown)());
// Tests only: closes the menu and forgets the chord and key states (and the pacing below).
void host_events_reset_for_tests();
// Tests only: what the menu loop does between passes instead of waiting (null: wait again).
void host_events_set_menu_pacing_for_tests(void (*between_passes)());

// ==== host fibers (host_fibers.cpp) ====

void* psx_fiber_convert_thread();
void* psx_fiber_current();
void* psx_fiber_create(uint64_t stack_bytes, void (*entry)(void*), void* param);
void psx_fiber_switch(void* fiber);
void psx_fiber_destroy(void* fiber);

// ==== on-screen overlay and volume (host_overlay.cpp) ====

void host_osd_push(const char* text, int duration_ms);
void host_osd_set_status(const char* text);
void host_osd_show_volume();
void host_osd_present_done();
int host_osd_image(void** pixels, int* w, int* h);
int host_osd_volume_image(void** pixels, int* w, int* h);
int host_osd_needs_present();
int host_volume_get();
int host_volume_set(int v);
void host_volume_adjust(int delta);
void host_osd_draw_sdl(SDL_Renderer* renderer);

// ==== save-state menu and load glue (savestate_menu.cpp) ====

constexpr int SAVESTATE_MENU_WIDTH = 640;
constexpr int SAVESTATE_MENU_HEIGHT = 480;

// The steps of the post-load resets, in the order they run.
enum : int {
    LOAD_STEP_MODS, LOAD_STEP_PRESENT, LOAD_STEP_TIMING, LOAD_STEP_AUDIO,
    LOAD_STEP_DEPTH24, LOAD_STEP_RENDERER, LOAD_STEP_PROBE, LOAD_STEP_COUNT,
};

// The menu font's 8 row bytes for a character code (lower case as upper, unknown as '?').
const uint8_t* savestate_menu_glyph(unsigned code);
void psx_savestate_menu_set_state(int open, int slot);
void psx_savestate_menu_note_slots_changed();
int psx_savestate_menu_needs_present();
// The 640 x 480 ARGB menu image while the menu is open (drawn again when dirty); 1/0.
int psx_savestate_menu_overlay_image(void** pixels, int* w, int* h);
// Records a save (1) or load (0) of savestate_menu_slot and closes the menu when recorded.
void savestate_menu_submit(int save);
// On-screen message after a save or load attempt.
void psx_frontend_on_savestate_notify(int is_load, int slot, int ok);
// Front-end resets after a successful load.
void psx_frontend_on_savestate_loaded();
// Resets after the self-check reloads a snapshot.
void psx_frontend_on_rb_snap_loaded();
// Tests only: replaces the message sink (null: host_osd_push) and observes each load step.
void savestate_menu_set_hooks_for_tests(void (*osd_sink)(const char*, int), void (*load_step)(int));
// Tests only: closed, slot 0, dirty, hooks and switch forgotten.
void savestate_menu_reset_for_tests();

// ==== netplay, lobby and rewind entry points (netplay_entry_points.cpp) ====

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

struct PsxNetPad {
    uint16_t buttons;
    uint8_t axes[4];
    uint8_t analog;
    uint8_t valid;
};

// The game's netplay local viewport: 1 for the vertical split; its aspect 1 16:9, 2 21:9,
// 3 adaptive, 0 none.
extern int g_netplay_local_viewport;
extern int g_netplay_local_viewport_aspect;
// Start-up, after the mod plugins: enables the local viewport and its aspect for a netplay
// run, else tells the widescreen engine there is none.
void apply_netplay_local_viewport_aspect(bool netplay_requested);

void psx_netplay_config_defaults(PsxNetConfig* cfg);
void psx_netplay_apply_env(PsxNetConfig* cfg);
const char* psx_lobby_default_url();

int psx_netplay_active();
int psx_netplay_is_running();
int psx_netplay_ice_failed();
int psx_netplay_input_player();
uint32_t psx_netplay_sim_tick();
int psx_netplay_cd_bisect_active();
int psx_netplay_needs_local_sample();
int psx_netplay_input_desync();
int psx_netplay_peer_disconnected();
int psx_netplay_is_host();
int psx_netplay_request_save(int slot);
int psx_netplay_request_load(int slot);
int psx_netplay_in_load_barrier();
int psx_netplay_consume_load_apply_failed();
int psx_netplay_remote_lead();
int psx_netplay_catchup_budget();
uint32_t psx_netplay_resolved_through();
uint32_t psx_netplay_hash_confirm_through();
int psx_netplay_rollback_mode();
int psx_netplay_is_resimulating();
int psx_netplay_local_slot();
int psx_netplay_start(const PsxNetConfig* cfg);
int psx_netplay_poll_admit();
int psx_netplay_input_delay();
int psx_netplay_running_liveness_timeout_ms();
const char* psx_netplay_transport_name();
void psx_netplay_diag_tick();
void psx_netplay_shutdown();
void psx_netplay_cold_reset();
void psx_netplay_pump();
void psx_netplay_finish_frame();
void psx_netplay_bind_cpu(CPUState* cpu);
void psx_netplay_bind_guest_saves();
void psx_netplay_poll_snap(CPUState* cpu, uint32_t pc);
int psx_netplay_live_pad_buttons(uint16_t* out);
void psx_netplay_admit_wait_info(char* buf, size_t size, int* a, int* b);
int psx_netplay_diag_snapshot(char* buf, size_t size, int* a, int* b);
void psx_netplay_normalize_pad(PsxNetPad* pad);
void psx_netplay_release_pads();
void psx_netplay_rb_cpu_for_present_digest(CPUState* dst, const CPUState* src);
int psx_netplay_rb_recover_null_pc(CPUState* cpu, uint32_t* pc_out);
uint32_t psx_netplay_rb_sticky_bb_pc();
int psx_netplay_rb_active();
int psx_netplay_rb_is_resimulating();

int psx_lobby_connected();
int psx_lobby_connecting();
int psx_lobby_connect(const char* url);
void psx_lobby_disconnect();
void psx_lobby_pump();
void psx_lobby_request_list();
int psx_lobby_list_count();
int psx_lobby_in_lobby();
int psx_lobby_is_host();
int psx_lobby_member_count();
int psx_lobby_local_ready();
int psx_lobby_all_ready();
int psx_lobby_launch_pending();
void psx_lobby_clear_launch_pending();
void psx_lobby_clear_signals();
const char* psx_lobby_display_name();
const char* psx_lobby_player_id();
const char* psx_lobby_disc_fp();
const char* psx_lobby_host_player_id();
const char* psx_lobby_game_version();
int psx_lobby_settle_session_bios(char* buf, size_t size);
void psx_lobby_set_disc_fp(const char* fingerprint);

int psx_rewind_enabled();
int psx_rewind_is_open();
int psx_rewind_needs_present();
int psx_rewind_toggle();
int psx_rewind_cancel();
int psx_rewind_accept();
int psx_rewind_overlay_image(void** pixels, int* w, int* h);
double psx_rewind_slide();
void psx_rewind_set_depth(int n);
void psx_rewind_set_interval(int n);
void psx_rewind_set_enabled(int on);
void psx_rewind_configure(uint32_t bios_checksum, uint32_t entry_pc);
void psx_rewind_shutdown();
void psx_rewind_note_frame();
void psx_rewind_poll(CPUState* cpu, uint32_t pc);
void psx_rewind_move(int delta);
void psx_rewind_nav_held(int left, int right, int up, int down);
void psx_rewind_present_tick(uint32_t now_ms);

int psx_start_bisect_enabled();
int psx_start_consumer_enabled();
void psx_start_bisect_log(const char* path, int sim, int sdl, int cap, int deb, int sio, int latch,
                          int tip_hold, int resim);
uint32_t psx_start_consumer_offline_frame();
void psx_start_consumer_note(unsigned slot, int sim, unsigned buttons);
int netplay_sdl_start_held(int player);
// Re-presents the held last frame with the overlay (the save-state menu's paused present).
void rewind_pause_present();
void netplay_note_present();

// ==== latency and starvation rings (latency_ring.cpp) ====

struct LatencyRingEntry {
    uint64_t input;
    uint64_t paced;
    uint64_t swap_begin;
    uint64_t swap_end;
    uint64_t frame;
};

uint64_t latency_ring_frame_begin();
void latency_ring_mark(int stage);
void latency_ring_restamp_input();
void latency_ring_set_backend(const char* name);
void latency_ring_set_present_mode(int mode);
int latency_ring_summary_json(char* buf, int size, int window);
int latency_ring_dump_json(char* buf, int size, int count);
// Tests only: empties the ring.
void latency_ring_reset_for_tests();

void starvation_ring_record(int device, int kind, uint32_t a, uint32_t b);
void starvation_watchdog_heartbeat();
void starvation_watchdog_check();
void starvation_ring_dump();
void starvation_ring_reset();
void starvation_ring_pc_sample();
uint64_t starvation_ring_total();
int starvation_ring_get(uint64_t seq, void* out);

// ---- netplay local viewport ----

// Netplay's vertical-split local viewport and aspect; without it the widescreen engine is told
// there is no local viewport.
void apply_netplay_local_viewport_aspect(bool netplay_requested);
