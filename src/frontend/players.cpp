/*
 * Keeps the controllers of two players open and converts their state into active-low pad words and
 * stick bytes. refresh_player_devices matches attached devices to players and, outside netplay,
 * sets up each SIO port; the sampling code then calls the conversion functions, which choose a
 * button map by controller GUID. When a mod has installed a policy callback, it is told which
 * sources are active and picks digital or analog. The handles in g_players are owned there until
 * close_player, and the instance ids beside them keep both players from opening the same device.
 */
#include "frontend/frontend.h"
#include "frontend/input_internal.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "devices/devices.h"

PlayerInput g_players[2];
int controller_anti_deadzone = 0;
// Without a callback the other two fields have no effect, and the player's own pad mode applies.
ModControllerPolicy g_mod_controller_policy[2] = {{nullptr, PSX_PAD_ANALOG, 0}, {nullptr, PSX_PAD_ANALOG, 0}};

namespace {

constexpr int kAxisMax = 32767;
constexpr int kAxisMin = -32768;
constexpr int kAxisBias = 32768;
constexpr uint8_t kStickCentre = 128;
constexpr uint8_t kStickLow = 0;
constexpr uint8_t kStickHigh = 255;
constexpr uint16_t kNothingPressed = 0xFFFF;
constexpr uint16_t kDpadBits = 0x00F0;  // up, right, down, left
constexpr int kStickAxes = 4;           // axes 0..3 are the sticks; 4 and 5 the triggers
constexpr int kGuidText = 40;

// Zero or a negative value means the player has no dead zone of their own and the shared one
// applies.
int effective_deadzone(int dz) { return dz > 0 ? dz : controller_deadzone; }

int axis_value(SDL_GameController* c, uint32_t axis) {
    return SDL_GameControllerGetAxis(c, static_cast<SDL_GameControllerAxis>(axis));
}

// The limit itself does not count: with dz 8000, 8000 is idle and 8001 is active.
bool axis_source_active(SDL_GameController* c, const PsxSource& s, int dz) {
    const int v = axis_value(c, s.index);
    return s.kind == PSX_SRC_AXIS_POS ? v > dz : v < -dz;
}

// analog: stick axes do not press rows (they drive the sticks instead).
bool source_active(SDL_GameController* c, const PsxSource& s, bool analog, int dz) {
    if (s.kind == PSX_SRC_BUTTON)
        return SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(s.index)) != 0;
    if (s.kind != PSX_SRC_AXIS_POS && s.kind != PSX_SRC_AXIS_NEG) return false;
    // Triggers, axes 4 and 5, get past this check and can still press buttons in analog mode.
    if (analog && s.index < kStickAxes) return false;
    return axis_source_active(c, s, dz);
}

bool row_active(SDL_GameController* c, const PsxButtonMap& row, bool analog, int dz) {
    for (const auto& s : row.sources)
        if (source_active(c, s, analog, dz)) return true;
    return false;
}

bool row_is_exactly(const PsxButtonMap& row, uint32_t kind, uint32_t axis) {
    return row.sources.size() == 1 && row.sources[0].kind == kind && row.sources[0].index == axis;
}

// One stick: the radial conversion when the four rows are the stick's own axes,
// else 0/128/255 from whichever rows are active.
void stick_bytes(SDL_GameController* c, const PsxButtonMap* map, int first_row, uint32_t x_axis,
                 int dz, uint8_t* out) {
    const PsxButtonMap& up = map[first_row];
    const PsxButtonMap& down = map[first_row + 1];
    const PsxButtonMap& left = map[first_row + 2];
    const PsxButtonMap& right = map[first_row + 3];
    const uint32_t y_axis = x_axis + 1;
    // All four directions must be bound to the stick's own axes and nothing else. One extra or
    // remapped source on a single direction turns the whole stick into the three-step form, where
    // the dead zone applies to each axis by itself and not to the distance from the centre.
    if (row_is_exactly(up, PSX_SRC_AXIS_NEG, y_axis) && row_is_exactly(down, PSX_SRC_AXIS_POS, y_axis) &&
        row_is_exactly(left, PSX_SRC_AXIS_NEG, x_axis) && row_is_exactly(right, PSX_SRC_AXIS_POS, x_axis)) {
        psx_stick_to_dualshock(axis_value(c, x_axis), axis_value(c, y_axis), dz, controller_anti_deadzone,
                               &out[0], &out[1]);
        return;
    }
    out[0] = out[1] = kStickCentre;
    // analog is passed as false because stick axes have to count as sources here. Right and down
    // are written last, so they win over left and up when both are active.
    if (row_active(c, left, false, dz)) out[0] = kStickLow;
    if (row_active(c, right, false, dz)) out[0] = kStickHigh;
    if (row_active(c, up, false, dz)) out[1] = kStickLow;
    if (row_active(c, down, false, dz)) out[1] = kStickHigh;
}

// Marking the values as not valid makes the next rumble update count as a change, and a later
// failure can be reported again.
void clear_rumble(PlayerInput& p) {
    p.last_small_motor = p.last_large_motor = 0;
    p.rumble_values_valid = 0;
    p.rumble_error_reported = 0;
}

void guid_text(SDL_JoystickGUID guid, char* out) {
    SDL_JoystickGetGUIDString(guid, out, kGuidText);
}

// The joystick index to open for p, avoiding the other player's instance; -1 when none.
int choose_device(const PlayerInput& p, int avoid_instance) {
    const int count = SDL_NumJoysticks();
    int first = -1;
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (avoid_instance >= 0 && SDL_JoystickGetDeviceInstanceID(i) == avoid_instance) continue;
        if (first < 0) first = i;
        if (p.guid[0] == '\0') break;
        char text[kGuidText];
        guid_text(SDL_JoystickGetDeviceGUID(i), text);
        if (std::strcmp(text, p.guid) == 0) return i;
    }
    return first;
}

void open_for(PlayerInput& p, int avoid_instance) {
    if (p.kind != PSX_DEVICE_GAMEPAD) {
        close_player(p);
        return;
    }
    // A controller that is already open is kept, so repeated refreshes do not reopen it or switch
    // devices.
    if (p.controller || SDL_NumJoysticks() < 1) return;
    const int index = choose_device(p, avoid_instance);
    if (index < 0) return;
    SDL_GameController* c = SDL_GameControllerOpen(index);
    if (!c) return;
    p.controller = c;
    SDL_Joystick* j = SDL_GameControllerGetJoystick(c);
    p.instance_id = j ? SDL_JoystickInstanceID(j) : -1;
    // Stores the GUID of the device really opened, which may be a fallback and not the one asked
    // for. Button map lookups and later searches use this value.
    guid_text(SDL_JoystickGetDeviceGUID(index), p.guid);
    const char* name = SDL_GameControllerName(c);
    std::printf("corvantis runtime: opened controller for slot: %s\n", name ? name : "(unnamed)");
    std::fflush(stdout);
    p.rumble_values_valid = 0;
}

void configure_port(int slot, const PlayerInput& p) {
    const bool digital = (sio_pad_on_multitap(slot) && !sio_get_multitap_analog()) ||
                         p.kind == PSX_DEVICE_KEYBOARD;
    const int base = digital ? PSX_PAD_DIGITAL : p.pad_mode;
    const ModControllerPolicy& policy = g_mod_controller_policy[slot];
    // A policy's initial mode replaces the base mode even for a keyboard or a multitap port, for
    // which the base is digital.
    const int start = policy.callback ? policy.initial_mode : base;
    sio_set_pad_connected(slot, p.kind != PSX_DEVICE_NONE);
    sio_set_pad_analog(slot, start == PSX_PAD_ANALOG, kStickCentre, kStickCentre, kStickCentre, kStickCentre);
    sio_set_pad_config_capable(slot, policy.callback ? policy.config_capable : base != PSX_PAD_DIGITAL);
}

// Measures the distance from the centre: 6000 on both axes gives about 8485, beyond a dead zone of
// 8000 that neither axis passes alone.
bool left_stick_beyond(SDL_GameController* c, int dz) {
    const double x = axis_value(c, 0);
    const double y = axis_value(c, 1);
    return std::sqrt(x * x + y * y) > dz;
}

// Calls fn for every attached game controller (open ones reused, others opened); stops
// when fn answers true.
template <typename Fn>
bool any_attached(Fn fn) {
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = attached_controller(i);
        if (!c) continue;
        char text[kGuidText];
        guid_text(SDL_JoystickGetDeviceGUID(i), text);
        if (fn(c, text)) return true;
    }
    return false;
}

bool stick_active(const PadSources& src, const PlayerInput& p) {
    if (src.own_device && p.kind == PSX_DEVICE_GAMEPAD && p.controller &&
        left_stick_beyond(p.controller, effective_deadzone(p.deadzone)))
        return true;
    return src.any_controller &&
           any_attached([](SDL_GameController* c, const char*) { return left_stick_beyond(c, controller_deadzone); });
}

// Words are read as analog, so a stick bound to the D-pad rows counts as stick and not as D-pad
// activity. The keyboard is checked last and whatever kind of device the player has.
bool dpad_active(const PadSources& src, unsigned player_number, const PlayerInput& p) {
    if (src.own_device && p.kind == PSX_DEVICE_GAMEPAD && p.controller &&
        (~controller_pad_buttons(controller_map_for(p), p.controller, true, p.deadzone) & kDpadBits))
        return true;
    if (src.any_controller && any_attached([](SDL_GameController* c, const char* guid) {
            return (~controller_pad_buttons(controller_map_for_guid(guid), c, true, controller_deadzone) &
                    kDpadBits) != 0;
        }))
        return true;
    return src.keyboard && psx_keybinds_dpad_active(pad_sampling_keyboard_state(), player_number);
}

}  // namespace

// A controller that is already open is found by its instance id, which avoids another open and the
// extra reference SDL would count for it. The result is null if opening fails, so callers must
// check.
SDL_GameController* attached_controller(int device_index) {
    SDL_GameController* c = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(device_index));
    return c ? c : SDL_GameControllerOpen(device_index);
}

// Scales the stick by its distance from the centre, so the direction is kept. With dead zone 8000,
// no anti dead zone and x = 20000, y = 0: t = 12000 / 24767, about 0.4845, the length becomes
// 15876, and (15876 + 32768) >> 8 gives 190 for x, while y stays 128.
void psx_stick_to_dualshock(int x, int y, int deadzone, int anti_deadzone, uint8_t* out_x, uint8_t* out_y) {
    *out_x = *out_y = kStickCentre;
    // At 32767 the divisor below would be zero, so a dead zone this large leaves the stick
    // centred.
    if (deadzone > kAxisMax - 1) return;
    const double sx = static_cast<int16_t>(x);
    const double sy = static_cast<int16_t>(y);
    const double dz = deadzone > 0 ? deadzone : 0;
    const double m = std::sqrt(sx * sx + sy * sy);
    // Also catches a stick at exact rest with no dead zone, where dividing by m would fail.
    if (m <= dz) return;
    // A corner can reach a length of about 46340, so it is capped first; a full diagonal ends up
    // as 218 on both axes, not 255.
    double t = (std::fmin(m, kAxisMax) - dz) / (kAxisMax - dz);
    t = std::fmin(std::fmax(t, 0.0), 1.0);
    const double ad = anti_deadzone < 0 ? 0 : (anti_deadzone > kAxisMax ? kAxisMax : anti_deadzone);
    // Just past the dead zone the output length starts at the anti dead zone instead of 0, and it
    // still reaches 32767 at full deflection.
    const double scale = (ad + (kAxisMax - ad) * t) / m;
    auto to_byte = [](double v) {
        long r = std::lround(v);  // halves away from zero
        r = r < kAxisMin ? kAxisMin : (r > kAxisMax ? kAxisMax : r);
        // Moves the signed range up before dropping the low byte: -32768 gives 0, 0 gives 128 and
        // 32767 gives 255.
        return static_cast<uint8_t>((r + kAxisBias) >> 8);
    };
    *out_x = to_byte(sx * scale);
    *out_y = to_byte(sy * scale);
}

// The result points into the stored map, so it must not be used after that entry is removed. An
// empty or unknown GUID falls back to the shared map.
const PsxButtonMap* controller_map_for_guid(const char* guid) {
    if (guid && *guid) {
        auto it = controller_maps_by_guid.find(guid);
        if (it != controller_maps_by_guid.end()) return it->second.data();
    }
    return controller_map;
}

const PsxButtonMap* controller_map_for(const PlayerInput& p) { return controller_map_for_guid(p.guid); }

uint16_t controller_pad_buttons(const PsxButtonMap* map, SDL_GameController* c, bool analog, int deadzone) {
    if (!c) return kNothingPressed;
    const int dz = effective_deadzone(deadzone);
    uint16_t word = kNothingPressed;
    for (int i = 0; i < PSX_MAP_ROWS; ++i) {
        if (!row_active(c, map[i], analog, dz)) continue;
        word &= static_cast<uint16_t>(~map[i].bit);
        // In digital mode a row also presses its alias; in analog mode the alias is left out, as
        // the sticks carry that movement.
        if (!analog) word &= static_cast<uint16_t>(~map[i].digital_alias);
    }
    return word;
}

void pad_sticks_for(const PlayerInput& p, uint8_t out[4]) {
    out[0] = out[1] = out[2] = out[3] = kStickCentre;
    if (!p.controller) return;
    const PsxButtonMap* map = controller_map_for(p);
    const int dz = p.deadzone >= 1 ? p.deadzone : controller_deadzone;
    // Each call reads four consecutive rows in the order up, down, left, right, so the row
    // numbering must keep that order. Axis 0 starts the left stick and axis 2 the right.
    stick_bytes(p.controller, map, PSX_ROW_LS_UP, 0, dz, &out[0]);
    stick_bytes(p.controller, map, PSX_ROW_RS_UP, 2, dz, &out[2]);
}

void close_player(PlayerInput& p) {
    if (p.controller) {
        // The motors are stopped while the handle is still open; the GUID is kept, so the same
        // device is preferred at the next open.
        if (p.last_small_motor || p.last_large_motor) SDL_GameControllerRumble(p.controller, 0, 0, 0);
        SDL_GameControllerClose(p.controller);
        p.controller = nullptr;
        p.instance_id = -1;
    }
    clear_rumble(p);
}

// Player 1 chooses first, skipping a device player 2 already holds, and then player 2 skips player
// 1's. During netplay the devices are opened but the SIO ports are left as they are.
void refresh_player_devices() {
    open_for(g_players[0], g_players[1].controller ? g_players[1].instance_id : -1);
    if (psx_netplay_active()) {
        open_for(g_players[1], g_players[0].controller ? g_players[0].instance_id : -1);
        return;
    }
    configure_port(0, g_players[0]);
    open_for(g_players[1], g_players[0].controller ? g_players[0].instance_id : -1);
    configure_port(1, g_players[1]);
}

int controller_policy_resolve_mode(int index, int player_number, int mode, const PadSources& sources,
                                   const PlayerInput& p, uint16_t pad_word, const uint8_t sticks[4]) {
    if (index < 0 || index > 1 || !g_mod_controller_policy[index].callback) return mode;
    // The callback sees just the two known modes, while an invalid answer returns the caller's
    // original mode unchanged.
    const uint32_t m = mode == PSX_PAD_DIGITAL ? PSX_PAD_DIGITAL : PSX_PAD_ANALOG;
    ControllerPolicyQuery q{};
    q.size = sizeof(ControllerPolicyQuery);
    q.player_number = static_cast<uint32_t>(player_number);
    q.player_index = static_cast<uint32_t>(index);
    q.mode = q.mode_again = m;
    q.stick_active = stick_active(sources, p);
    q.dpad_active = dpad_active(sources, static_cast<unsigned>(player_number), p);
    q.pad_word = pad_word;
    q.left_x = sticks[0];
    q.left_y = sticks[1];
    q.right_x = sticks[2];
    q.right_y = sticks[3];
    return policy_answer(g_mod_controller_policy[index].callback(&q), player_number, mode);
}

int policy_answer(int answer, int player_number, int fallback) {
    if (answer == PSX_PAD_ANALOG || answer == PSX_PAD_DIGITAL) return answer;
    std::fprintf(stderr, "corvantis: mod controller policy returned invalid mode %u (player %u)\n",
                 static_cast<unsigned>(answer), static_cast<unsigned>(player_number));
    std::fflush(stderr);
    return fallback;
}
