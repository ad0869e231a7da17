/*
 * Turns host keyboard and controller state into emulated pad state, pass by pass, and sends the
 * motor values back to the controllers. For one or two ports, a preview word and sticks are read
 * first, the controller policy then settles digital or analog, and the final word is built for
 * that mode and handed to the SIO. Pad words are active low, so sources are merged with AND and
 * 0xFFFF means nothing is pressed. After a menu closes, two shared deadlines can hold the sampled
 * pads released for a while. The override functions write slot 0 directly and do not consult those
 * deadlines.
 */
#include "frontend/frontend.h"
#include "frontend/input_internal.h"
#include "frontend/netplay_internal.h"

#include <SDL.h>

#include <cstdio>

#include "devices/devices.h"
#include "platform/platform.h"

// Clamped to 1..2 where it is used, so 0 still samples player 1 and 5 samples two players.
int g_offline_pad_count = 2;
// Both deadlines are millisecond ticks on the s_ticks clock. Until the minimum, input is held
// released; from there to the maximum it stays so while a confirm key or button is still down. A
// maximum of 0 switches the guard off whatever the minimum says, so set both.
uint32_t g_savestate_input_guard_min_until = 0;
uint32_t g_savestate_input_guard_max_until = 0;
// Codes above 1000 are 1000 plus a mask of SDL button numbers: 2040 leaves 1040 = 1024 + 16,
// buttons 10 and 4, which are right shoulder and Back. In the same way 1272 leaves 272 = 256 + 16,
// the right stick click and Back.
int g_hotkey_pad_save_state_menu = 2040;
int g_hotkey_pad_rewind = 1272;

namespace {

constexpr uint16_t kNothingPressed = 0xFFFF;
constexpr uint8_t kCentre = 128;
constexpr uint8_t kLow = 0;
constexpr uint8_t kHigh = 255;
constexpr uint16_t kBitStart = 0x0008;
constexpr uint16_t kBitUp = 0x0010;
constexpr uint16_t kBitRight = 0x0020;
constexpr uint16_t kBitDown = 0x0040;
constexpr uint16_t kBitLeft = 0x0080;
constexpr uint16_t kDpadBits = kBitUp | kBitRight | kBitDown | kBitLeft;
constexpr int kControllerButtons = 21;  // SDL controller buttons 0..20
constexpr int kBackButton = SDL_CONTROLLER_BUTTON_BACK;
constexpr int kHotkeyButtonLast = 21;
constexpr int kHotkeyAxisFirst = 100;
constexpr int kHotkeyAxisLast = 111;
constexpr int kHotkeyChordBase = 1000;
constexpr int kHotkeyAxisThreshold = 16000;
constexpr uint16_t kRumbleHigh = 65535;
// Each rumble request expires by itself after this time, so the motors stop if updates cease, and
// a steady rumble has to be sent again before it runs out.
constexpr uint32_t kRumbleLifetimeMs = 100;
// 255 * 257 is exactly 65535, so the full motor range fits in 16 bits.
constexpr uint16_t kMotorScale = 257;  // 0..255 to 0..65535

// Keys that could confirm a menu choice: Return, keypad Enter, Space, L.
constexpr SDL_Scancode kConfirmKeys[] = {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_SPACE,
                                         SDL_SCANCODE_L};

int s_dev_input = -1;
int s_rumble_trace = -1;
const uint8_t* s_test_keys = nullptr;
bool s_test_keys_set = false;
uint32_t (*s_ticks)() = SDL_GetTicks;

const uint8_t* keyboard() { return pad_sampling_keyboard_state(); }

bool rumble_trace() { return platform::env_switch(s_rumble_trace, "PSX_RUMBLE_TRACE", platform::SwitchRule::NotZero); }

// Looks at every attached controller, not just those assigned to a player, since any of them may
// have confirmed the menu. Sticks and triggers do not count.
bool any_controller_button_held() {
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = attached_controller(i);
        if (!c) continue;
        for (int b = 0; b < kControllerButtons; ++b)
            if (SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(b))) return true;
    }
    return false;
}

// Beyond the fixed keys, whatever player 1 has bound on the keyboard also counts, so a rebound
// confirm key cannot leak into the game.
bool confirm_held() {
    const uint8_t* keys = keyboard();
    if (keys)
        for (SDL_Scancode sc : kConfirmKeys)
            if (keys[sc]) return true;
    if (psx_keybinds_pad_word(keys, 1) != kNothingPressed) return true;
    return any_controller_button_held();
}

void end_guard() { g_savestate_input_guard_min_until = g_savestate_input_guard_max_until = 0; }

// Whether the pads are held released after the save-state menu or rewind closed.
bool input_guarded() {
    if (g_savestate_input_guard_max_until == 0) return false;
    const uint32_t now = s_ticks();
    // The signed difference keeps the comparison right when the tick counter wraps: with a
    // deadline of 0xFFFFFFF0 and now at 5 the result is 21, so it has passed. The maximum is
    // tested first, so a button that stays down cannot block input for longer than that.
    if (static_cast<int32_t>(now - g_savestate_input_guard_max_until) >= 0) {
        end_guard();
        return false;
    }
    if (static_cast<int32_t>(now - g_savestate_input_guard_min_until) < 0) return true;
    if (confirm_held()) return true;
    end_guard();
    return false;
}

int initial_mode(int slot, const PlayerInput& p) {
    if ((sio_pad_on_multitap(slot) && !sio_get_multitap_analog()) || p.kind == PSX_DEVICE_KEYBOARD)
        return PSX_PAD_DIGITAL;
    return p.pad_mode;
}

// The sticks and word the policy callback sees before the mode is known.
uint16_t preview(int slot, int player, int mode, const PlayerInput& p, uint8_t sticks[4]) {
    const bool has_policy = g_mod_controller_policy[slot].callback != nullptr;
    if (p.kind == PSX_DEVICE_KEYBOARD) {
        if (has_policy) psx_keybinds_sticks(keyboard(), player, sticks);
        return static_cast<uint16_t>(psx_keybinds_pad_word(keyboard(), player));
    }
    if (p.kind != PSX_DEVICE_GAMEPAD) return kNothingPressed;
    if ((mode == PSX_PAD_ANALOG || has_policy) && p.controller) pad_sticks_for(p, sticks);
    return controller_pad_buttons(controller_map_for(p), p.controller, true, p.deadzone);
}

uint16_t own_word(const PlayerInput& p, int player, bool analog) {
    if (p.kind == PSX_DEVICE_KEYBOARD) return static_cast<uint16_t>(psx_keybinds_pad_word(keyboard(), player));
    if (p.kind == PSX_DEVICE_GAMEPAD)
        return controller_pad_buttons(controller_map_for(p), p.controller, analog, p.deadzone);
    return kNothingPressed;
}

// Joins all controllers, each through the map for its own GUID: 0xFFF7 from one and 0xFFEF from
// another give 0xFFE7, so both buttons are down.
uint16_t any_controller_word(bool analog) {
    uint16_t word = kNothingPressed;
    char guid[40];
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = attached_controller(i);
        if (!c) continue;
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(i), guid, sizeof guid);
        word &= controller_pad_buttons(controller_map_for_guid(guid), c, analog, controller_deadzone);
    }
    return word;
}

// A centred stick leaves the earlier value alone, so an idle controller does not cancel one in
// use. If several are deflected, the last in device order wins, and x and y are taken together
// from the same controller.
void any_controller_sticks(uint8_t sticks[4]) {
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = attached_controller(i);
        if (!c) continue;
        for (int pair = 0; pair < 2; ++pair) {
            const auto ax = static_cast<SDL_GameControllerAxis>(pair * 2);
            const auto ay = static_cast<SDL_GameControllerAxis>(pair * 2 + 1);
            uint8_t x, y;
            psx_stick_to_dualshock(SDL_GameControllerGetAxis(c, ax), SDL_GameControllerGetAxis(c, ay),
                                   controller_deadzone, controller_anti_deadzone, &x, &y);
            if (x == kCentre && y == kCentre) continue;
            sticks[pair * 2] = x;
            sticks[pair * 2 + 1] = y;
        }
    }
}

// The start diagnostics see every sampled word; frame is the pass's offline frame number.
void note_start_diagnostics(int slot, uint16_t word, int frame) {
    if (psx_start_consumer_enabled()) psx_start_consumer_note(static_cast<unsigned>(slot), frame, word);
    if (slot != 0 || !psx_start_bisect_enabled()) return;
    const int start = (word & kBitStart) == 0;
    // hand_off has already stored this pass's word, so this shows what the SIO holds now; calling
    // the diagnostics earlier would report the previous state.
    const int sio_start = (sio_get_pad_buttons_slot(0) & kBitStart) == 0;
    psx_start_bisect_log("offline", frame, netplay_sdl_start_held(0), start, start, sio_start, 1, 0, 0);
}

void hand_off(int slot, uint16_t word, const uint8_t s[4], bool analog, int frame) {
    sio_set_pad_state_slot(slot, word);
    sio_set_pad_sticks(slot, s[0], s[1], s[2], s[3]);
    sio_request_pad_type(slot, analog);
    g_selfcheck_hooks.note_pad(slot, word, s[0], s[1], s[2], s[3], analog);
    note_start_diagnostics(slot, word, frame);
}

void sample_port(int player, int frame) {
    const int slot = player - 1;
    const PlayerInput& p = g_players[slot];
    const bool any = player == 1 && dev_any_input_enabled();
    // With no device the slot is left untouched, and the SIO keeps whatever it held. Player 1 goes
    // on if the development switch lets any controller act for it.
    if (p.kind == PSX_DEVICE_NONE && !any) return;
    const PadSources sources{p.kind != PSX_DEVICE_NONE, true, any};
    uint8_t sticks[4] = {kCentre, kCentre, kCentre, kCentre};
    const int start_mode = initial_mode(slot, p);
    const uint16_t preview_word = preview(slot, player, start_mode, p, sticks);
    // The policy is asked even while the guard is active, so the pad type keeps following it and
    // just the word and sticks are neutralised.
    const bool analog =
        controller_policy_resolve_mode(slot, player, start_mode, sources, p, preview_word, sticks) == PSX_PAD_ANALOG;

    uint16_t word = kNothingPressed;
    if (input_guarded()) {
        sticks[0] = sticks[1] = sticks[2] = sticks[3] = kCentre;
    } else {
        // The keyboard bindings work for a gamepad player too. For a keyboard player both operands
        // are the same word, which the AND leaves unchanged.
        word = static_cast<uint16_t>(psx_keybinds_pad_word(keyboard(), player)) & own_word(p, player, analog);
        if (any) word &= any_controller_word(analog);
        if (analog) {
            psx_keybinds_sticks(keyboard(), player, sticks);
            // Runs last so that any deflected controller overrides the player's own device and the
            // keyboard.
            if (any) any_controller_sticks(sticks);
        } else {
            // Drops stick values that the preview may have read for the policy.
            sticks[0] = sticks[1] = sticks[2] = sticks[3] = kCentre;
        }
    }
    if (sio_pad_on_multitap(slot) && !sio_get_multitap_analog()) sio_set_pad_config_capable(slot, 0);
    hand_off(slot, word, sticks, analog, frame);
}

bool button_held(SDL_GameController* c, int button) {
    return SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(button)) != 0;
}

}  // namespace

// Nonzero motors are sent on each call because a request lasts 100 ms; zero is sent just once, on
// the change from known values. The small motor is on or off, the large one is scaled: 128 becomes
// 128 * 257 = 32896. A rejection is reported once until close_player clears the flag.
void forward_rumble_values(int slot, PlayerInput& p, uint8_t small, uint8_t large) {
    const bool changed = !p.rumble_values_valid || small != p.last_small_motor || large != p.last_large_motor;
    const bool on = small || large;
    if (p.controller) {
        int rc = 0;
        if (on)
            rc = SDL_GameControllerRumble(p.controller, static_cast<uint16_t>(large * kMotorScale),
                                          small ? kRumbleHigh : 0, kRumbleLifetimeMs);
        else if (p.rumble_values_valid && changed)
            rc = SDL_GameControllerRumble(p.controller, 0, 0, 0);
        if (rc != 0 && !p.rumble_error_reported) {
            std::fprintf(stderr, "corvantis runtime: controller for slot %d rejected rumble: %s\n", slot + 1,
                         SDL_GetError());
            std::fflush(stderr);
            p.rumble_error_reported = 1;
        }
        if (rumble_trace() && (changed || !p.rumble_values_valid)) {
            std::printf("corvantis rumble: slot=%d small=%u large=%u\n", slot + 1, small, large);
            std::fflush(stdout);
        }
    }
    p.last_small_motor = small;
    p.last_large_motor = large;
    p.rumble_values_valid = 1;
}

bool dev_any_input_enabled() {
    return platform::env_switch(s_dev_input, "PSX_DEV_INPUT", platform::SwitchRule::YesWord);
}

const uint8_t* pad_sampling_keyboard_state() {
    return s_test_keys_set ? s_test_keys : SDL_GetKeyboardState(nullptr);
}

void sample_pad_into_sio() {
    const int count = g_offline_pad_count < 1 ? 1 : (g_offline_pad_count > 2 ? 2 : g_offline_pad_count);
    const int frame = psx_start_consumer_enabled() ? static_cast<int>(psx_start_consumer_offline_frame()) : 0;
    for (int player = 1; player <= count; ++player) sample_port(player, frame);
}

// Forces slot 0 to the given word. In analog mode the D-pad bits also push the left stick to its
// limits: 0xFFDF, right held, gives x = 255 and y = 128. If opposite directions are both held,
// right and down win.
void apply_input_override_to_sio(uint16_t word) {
    sio_set_pad_state_slot(0, word);
    const PlayerInput& p = g_players[0];
    int mode = p.pad_mode;
    if (p.kind == PSX_DEVICE_KEYBOARD) mode = PSX_PAD_DIGITAL;
    else if (p.kind == PSX_DEVICE_NONE && dev_any_input_enabled()) mode = PSX_PAD_ANALOG;
    // The query is filled here instead of through controller_policy_resolve_mode, so D-pad
    // activity comes from the forced word and not from the real devices.
    if (ControllerPolicyCallback cb = g_mod_controller_policy[0].callback) {
        ControllerPolicyQuery q{};
        q.size = sizeof q;
        q.player_number = 1;
        q.player_index = 0;
        q.mode = q.mode_again = mode == PSX_PAD_DIGITAL ? PSX_PAD_DIGITAL : PSX_PAD_ANALOG;
        q.dpad_active = (~word & kDpadBits) != 0;
        q.pad_word = word;
        q.left_x = q.left_y = q.right_x = q.right_y = kCentre;
        mode = policy_answer(cb(&q), 1, mode);
    }
    const bool analog = mode != PSX_PAD_DIGITAL;
    uint8_t s[4] = {kCentre, kCentre, kCentre, kCentre};
    if (analog) {
        if (!(word & kBitRight)) s[0] = kHigh;
        else if (!(word & kBitLeft)) s[0] = kLow;
        if (!(word & kBitDown)) s[1] = kHigh;
        else if (!(word & kBitUp)) s[1] = kLow;
    }
    sio_set_pad_sticks(0, s[0], s[1], s[2], s[3]);
    sio_request_pad_type(0, analog);
    g_selfcheck_hooks.note_pad(0, word, s[0], s[1], s[2], s[3], analog);
}

// Keeps the current buttons and pad type, reading them back for the self-check hook. Sampling and
// apply_input_override_to_sio write the sticks too, so call this after them for the values to
// last.
void apply_stick_override_to_sio(const uint8_t sticks[4]) {
    sio_set_pad_sticks(0, sticks[0], sticks[1], sticks[2], sticks[3]);
    g_selfcheck_hooks.note_pad(0, static_cast<uint16_t>(sio_get_pad_buttons_slot(0)), sticks[0], sticks[1], sticks[2],
                               sticks[3], sio_get_pad_analog(0));
}

// Covers both slots whatever the offline pad count is; a slot without a controller just has its
// values recorded.
void update_controller_rumble() {
    for (int slot = 0; slot < 2; ++slot) {
        uint8_t small = 0, large = 0;
        sio_get_pad_rumble(slot, &small, &large);
        forward_rumble_values(slot, g_players[slot], small, large);
    }
}

// Codes 1..21 mean Back plus button code - 1, codes 100..111 Back plus an axis direction, and
// codes above 1000 a chord that does not imply Back. Zero, negative and in-between codes report
// not held.
int hotkey_pad_binding_down(int code) {
    SDL_GameController* c = g_players[0].controller;
    if (!c || code <= 0) return 0;
    if (code <= kHotkeyButtonLast) return button_held(c, kBackButton) && button_held(c, code - 1);
    if (code >= kHotkeyAxisFirst && code <= kHotkeyAxisLast) {
        if (!button_held(c, kBackButton)) return 0;
        // Two codes per axis, even for negative and odd for positive: 103 / 2 - 50 = 1 is the left
        // stick's y axis, and being odd it needs a value above 16000, which is stick down.
        const int v = SDL_GameControllerGetAxis(c, static_cast<SDL_GameControllerAxis>(code / 2 - 50));
        return (code & 1) ? v > kHotkeyAxisThreshold : v < -kHotkeyAxisThreshold;
    }
    if (code <= kHotkeyChordBase) return 0;
    const int mask = code - kHotkeyChordBase;
    // Every button in the mask has to be down; extra buttons held besides them do not break the
    // chord.
    for (int b = 0; b < kControllerButtons; ++b)
        if ((mask >> b & 1) && !button_held(c, b)) return 0;
    return 1;
}

// The pointer is kept and not copied, so the array must outlive its use and be indexable by SDL
// scancode. Null goes back to the real keyboard.
void pad_sampling_set_keyboard_for_tests(const uint8_t* keys) {
    s_test_keys = keys;
    s_test_keys_set = keys != nullptr;
}

void pad_sampling_set_ticks_for_tests(uint32_t (*ticks)()) { s_ticks = ticks ? ticks : SDL_GetTicks; }

// The guard deadlines, pad count and hotkey codes keep their values, so a test that changes those
// has to restore them itself.
void pad_sampling_reset_for_tests() {
    s_dev_input = -1;
    s_rumble_trace = -1;
    pad_sampling_set_keyboard_for_tests(nullptr);
    s_ticks = SDL_GetTicks;
}
