// Host front end: public interface.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// ---- not built yet (standins.cpp) ----

// Starvation hooks called by the device catch-up (empty in this system).
void starvation_watchdog_check();
void starvation_ring_pc_sample();
// At game start: writes the armed boot-capture state once; nothing when none is armed.
struct CPUState;
void boot_state_trigger_capture(CPUState* ctx);

// ---- stack-use profile ----

// The front end's stack-use profile as one JSON object; returns its length.
int stack_profile_json(char* buffer, int size);

// ---- netplay entry points (inactive in this system) ----

int psx_netplay_is_resimulating();
// The CD command-bisect log switch; always 0.
int psx_netplay_cd_bisect_active();
// The netplay simulation tick; always 0.
uint32_t psx_netplay_sim_tick();

// ---- vblank frame tick ----

// Vblank counter, incremented first thing in every tick (defined with the debug globals).
extern uint64_t s_frame_count;

// ---- netplay entry points ----

// 1 while netplay runs; never in this system.
int psx_netplay_active();
// The rollback's sticky block PC (0 when none).
uint32_t psx_netplay_rb_sticky_bb_pc();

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
// Performs a pending save or load at a point where the guest can resume at a known PC.
void savestate_poll(CPUState* ctx, uint32_t hint_pc);
// Tests only: back to the unconfigured start state.
void savestate_reset_for_tests();

// Save-state menu hooks (not built yet, standins.cpp).
void psx_frontend_on_savestate_notify(int is_load, int slot, int ok);
void psx_frontend_on_savestate_loaded();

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

// ---- host volume (standins.cpp until the overlay lands) ----

// Host volume 0..100.
int host_volume_get();
