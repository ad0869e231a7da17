// Host front end, host input: controller maps, keyboard bindings, players, pad sampling, host key map: declarations used inside the front end and its tests.
#pragma once

#include "frontend/frontend.h"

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
std::vector<PsxSource> parse_source_list(const std::string& text);
void apply_sources_to_map(const char* name, const std::string& text);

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

struct PadSources {
    bool own_device;
    bool keyboard;
    bool any_controller;
};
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

// SDL tick times (ms) bounding the hold after the save-state menu or rewind closes; 0 none.
extern uint32_t g_savestate_input_guard_min_until;
extern uint32_t g_savestate_input_guard_max_until;

void sample_pad_into_sio();
void apply_input_override_to_sio(uint16_t pad_word);
// Port 1's sticks forced to lx, ly, rx, ry over what the sample gave.
void apply_stick_override_to_sio(const uint8_t sticks[4]);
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
int host_keymap_match_event(unsigned action, int keycode, int scancode, unsigned modifiers);
int host_keymap_match(unsigned action, int keycode, unsigned modifiers);
int host_keymap_down(unsigned action, const uint8_t* keyboard_state, unsigned modifiers);
// Display text of the action's first binding, cut to size.
const char* host_keymap_label(unsigned action, char* buffer, size_t size);
