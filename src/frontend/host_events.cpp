// Host events and hotkey actions of the vblank tick, the pad chords, and the save-state
// menu's own input loop (the guest stays paused inside it).
#include "frontend/frontend.h"
#include "frontend/host_internal.h"
#include "frontend/input_internal.h"
#include "frontend/netplay_internal.h"
#include "frontend/savestate_internal.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "cdrom/cdrom.h"
#include "core/records.h"
#include "gpu/gl/gl.h"
#include "platform/platform.h"

// The open and close helpers change this flag, and run_menu_loop tests it before each pass, so
// clearing it ends the loop once the current pass is done.
int savestate_menu_open = 0;
int savestate_menu_slot = 0;
// Only the value 2 matters here: toggle_fullscreen then asks for exclusive fullscreen, and any
// other value gives the desktop kind. The toggle itself leaves this value as it is.
int g_fullscreen = 0;

namespace {

constexpr int kSlots = SAVESTATE_SLOT_COUNT;
constexpr int kVolumeStep = 5;
constexpr int kNoticeMs = 1500;
constexpr int kScanlineNoticeMs = 1200;
constexpr int kMenuClosedNoticeMs = 800;
constexpr int kExclusiveFullscreen = 2;
constexpr int kStickThreshold = 16000;
constexpr uint32_t kMenuPassMs = 8;
constexpr uint32_t kSlotRepeatMs = 159;
constexpr uint32_t kGuardMinMs = 90;
constexpr uint32_t kGuardMaxMs = 700;

// Keycode of the key that opened the menu, or 0 when a pad chord did or that key has since been
// released. While it is nonzero, menu_events drops presses of that key.
int savestate_menu_open_key = 0;
// Set on opening, so that the chord which opened the menu, still held on the first passes, is not
// taken as a request to close it. menu_pad_step clears it once the chord is up.
int savestate_menu_ignore_toggle_release = 0;
// Chord levels of the previous tick. A chord acts only when its level goes from up to down.
int s_menu_chord_was_down = 0;
int s_rewind_chord_was_down = 0;
// Pad levels of the previous menu pass. They outlive the menu, so a button still held since the
// last closing does not count as a new press.
int prev_toggle = 0, prev_load = 0, prev_save = 0, prev_cancel = 0;
int held_dir = 0;
uint32_t last_step_ms = 0;

// Number keys select slots 0..9, then "-" and "=" slots 10 and 11.
struct SlotKey {
    SDL_Keycode key;
    int slot;
};
constexpr SlotKey kSlotKeys[] = {
    {SDLK_1, 0}, {SDLK_2, 1}, {SDLK_3, 2}, {SDLK_4, 3}, {SDLK_5, 4},     {SDLK_6, 5},
    {SDLK_7, 6}, {SDLK_8, 7}, {SDLK_9, 8}, {SDLK_0, 9}, {SDLK_MINUS, 10}, {SDLK_EQUALS, 11},
};

bool matches(unsigned action, const SDL_KeyboardEvent& k)
{
    return host_keymap_match_event(action, k.keysym.sym, k.keysym.scancode, k.keysym.mod) != 0;
}

bool is_ctrl_c(const SDL_KeyboardEvent& k) { return k.keysym.sym == SDLK_c && (k.keysym.mod & KMOD_CTRL); }

// A C++ remainder takes the sign of the dividend, so kSlots is added before the second remainder.
// With 12 slots, -1 gives (-1 + 12) % 12 = 11, and 12 gives 0.
int wrap_slot(int slot) { return (slot % kSlots + kSlots) % kSlots; }

void set_menu_state() { psx_savestate_menu_set_state(savestate_menu_open, savestate_menu_slot); }

// Pass the keycode that opened the menu, or 0 for a pad chord, which leaves no key to ignore in
// menu_events.
void open_menu(int key)
{
    savestate_menu_open_key = key;
    savestate_menu_open = 1;
    savestate_menu_ignore_toggle_release = 1;
    psx_savestate_menu_set_state(1, savestate_menu_slot);
}

// Closes without a notice; menu_pad_step uses it when a save request was accepted.
void close_menu_quietly()
{
    savestate_menu_open = 0;
    psx_savestate_menu_set_state(0, savestate_menu_slot);
}

void close_menu()
{
    close_menu_quietly();
    host_osd_push("Save states closed", kMenuClosedNoticeMs);
}

void close_both_players()
{
    close_player(g_players[0]);
    close_player(g_players[1]);
    refresh_player_devices();
}

void on_controller_removed(int instance)
{
    // In SDL's removal event the field "which" is an instance id, unlike the device index of the
    // added event, so it is compared with instance_id. The return stops the walk because
    // close_both_players has just changed the players being walked.
    for (const PlayerInput& p : g_players)
        if (p.controller && p.instance_id == instance) {
            close_both_players();
            return;
        }
}

void reinsert_disc()
{
    // The two hex escapes are the UTF-8 bytes of one accented letter. The letter after them must
    // not be a hex digit, or it would become part of the second escape.
    std::printf("[DEBUG] Forzando reinserci\xC3\xB3n de CD...\n");
    std::fflush(stdout);
    debug_force_cd_reinsert();
    host_osd_push("CD reinsert", kNoticeMs);
}

void toggle_fps_readout()
{
    // A negative flag means nothing has been chosen yet, so the environment variable gives the
    // current state. If it is on, the first toggle therefore turns the readout off instead of
    // setting what already applies.
    const int current = s_fps_telemetry_enabled >= 0
                            ? s_fps_telemetry_enabled
                            : platform::env_rule_on(std::getenv("PSX_FPS_TELEMETRY"), platform::SwitchRule::NotZero);
    s_fps_telemetry_enabled = current ? 0 : 1;
    s_fps_last_time = 0;
    s_fps_last_frame = 0;
    if (current) {
        // The saved title has to be put back before it is cleared below, since it is the only copy
        // used here.
        if (sdl_window && !s_fps_base_title.empty())
            SDL_SetWindowTitle(sdl_window, s_fps_base_title.c_str());
        host_osd_set_status(nullptr);
        s_fps_base_title.clear();
        host_osd_push("FPS readout off", kNoticeMs);
    } else {
        s_fps_base_title.clear();
        host_osd_push("FPS readout on", kNoticeMs);
    }
}

void toggle_scanlines()
{
    g_video_scanlines = g_video_scanlines ? 0 : 1;
    gl_renderer_set_scanlines(g_video_scanlines, g_video_scanline_strength);
    char text[32];
    std::snprintf(text, sizeof text, "Scanlines %s", g_video_scanlines ? "on" : "off");
    host_osd_push(text, kScanlineNoticeMs);
}

void toggle_fullscreen()
{
    // The window's own flags decide, not a remembered state. The desktop kind of fullscreen
    // contains the SDL_WINDOW_FULLSCREEN bit, so this one test catches both kinds.
    if (sdl_window && (SDL_GetWindowFlags(sdl_window) & SDL_WINDOW_FULLSCREEN)) {
        SDL_SetWindowFullscreen(sdl_window, 0);
        host_osd_push("Windowed", kNoticeMs);
        return;
    }
    if (sdl_window)
        SDL_SetWindowFullscreen(sdl_window, g_fullscreen == kExclusiveFullscreen ? SDL_WINDOW_FULLSCREEN
                                                                                 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    host_osd_push("Fullscreen", kNoticeMs);
}

// A held key repeats only the disc reinsert and the volume steps. The toggles are left out,
// otherwise holding their key would flip them back and forth.
void on_key_repeat(const SDL_KeyboardEvent& k)
{
    if (is_ctrl_c(k))
        reinsert_disc();
    else if (matches(HOST_ACTION_VOLUME_UP, k))
        host_volume_adjust(kVolumeStep);
    else if (matches(HOST_ACTION_VOLUME_DOWN, k))
        host_volume_adjust(-kVolumeStep);
}

void on_key_press(const SDL_KeyboardEvent& k)
{
    // The first matching test wins, so when two actions share a key the one tested earlier takes
    // it.
    if (matches(HOST_ACTION_REWIND, k)) {
        psx_rewind_toggle();
    } else if (matches(HOST_ACTION_SAVE_STATE_MENU, k)) {
        // While rewind is open the menu key is swallowed, and no later action gets to see it.
        if (psx_rewind_is_open())
            return;
        // The menu can already be open here when two presses were queued for one drain, as the
        // menu loop starts only after the drain ends.
        if (savestate_menu_open)
            close_menu();
        else
            open_menu(k.keysym.sym);
    } else if (is_ctrl_c(k)) {
        reinsert_disc();
    } else if (matches(HOST_ACTION_DISPLAY_PERF, k)) {
        toggle_fps_readout();
    } else if (matches(HOST_ACTION_SCANLINES, k)) {
        toggle_scanlines();
    } else if (matches(HOST_ACTION_VOLUME_UP, k)) {
        host_volume_adjust(kVolumeStep);
    } else if (matches(HOST_ACTION_VOLUME_DOWN, k)) {
        host_volume_adjust(-kVolumeStep);
    } else if (matches(HOST_ACTION_FULLSCREEN, k)) {
        toggle_fullscreen();
    }
}

void drain_events()
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        // No break is needed, because host_window_close_exit does not return.
        case SDL_QUIT: host_window_close_exit();
        case SDL_CONTROLLERDEVICEADDED: refresh_player_devices(); break;
        case SDL_CONTROLLERDEVICEREMOVED: on_controller_removed(e.cdevice.which); break;
        case SDL_KEYDOWN:
            if (e.key.repeat)
                on_key_repeat(e.key);
            else
                on_key_press(e.key);
            break;
        default: break;
        }
    }
}

void poll_pad_chords()
{
    const int d = hotkey_pad_binding_down(g_hotkey_pad_save_state_menu);
    // Acts only on the tick where the chord goes down; holding it does nothing more.
    if (d && !s_menu_chord_was_down && !psx_rewind_is_open()) {
        if (savestate_menu_open)
            close_menu();
        else
            open_menu(0);
    }
    // Stored even when rewind blocked the action, so a chord held through rewind does not open the
    // menu the moment rewind closes.
    s_menu_chord_was_down = d;
    const int r = hotkey_pad_binding_down(g_hotkey_pad_rewind);
    // The chord can only open rewind, whereas the keyboard action calls the toggle in either
    // state.
    if (r && !s_rewind_chord_was_down && !psx_rewind_is_open())
        psx_rewind_toggle();
    s_rewind_chord_was_down = r;
    psx_rewind_note_frame();
    psx_rewind_present_tick(SDL_GetTicks());
}

void menu_key(const SDL_KeyboardEvent& k)
{
    const SDL_Keycode sym = k.keysym.sym;
    // Slot keys are tried first and ignore modifiers, so they win over a menu binding on the same
    // key.
    for (const SlotKey& s : kSlotKeys)
        if (sym == s.key) {
            savestate_menu_slot = s.slot;
            set_menu_state();
            return;
        }
    if (matches(HOST_ACTION_SAVE_STATE_MENU, k) || sym == SDLK_ESCAPE || sym == SDLK_BACKSPACE) {
        close_menu();
    } else if (sym == SDLK_LEFT || sym == SDLK_UP) {
        savestate_menu_slot = wrap_slot(savestate_menu_slot - 1);
        set_menu_state();
    } else if (sym == SDLK_RIGHT || sym == SDLK_DOWN) {
        savestate_menu_slot = wrap_slot(savestate_menu_slot + 1);
        set_menu_state();
    } else if (sym == SDLK_s) {
        savestate_menu_submit(1);
    } else if (sym == SDLK_l) {
        savestate_menu_submit(0);
    } else if (sym == SDLK_RETURN || sym == SDLK_SPACE) {
        // Return and Space pass 0 like L, and with Shift they pass 1 like S.
        savestate_menu_submit((k.keysym.mod & KMOD_SHIFT) ? 1 : 0);
    }
}

void menu_events()
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: host_window_close_exit();
        case SDL_CONTROLLERDEVICEADDED: refresh_player_devices(); break;
        // Unlike on_controller_removed, this does not check the instance: losing any controller
        // closes both players and refreshes the devices.
        case SDL_CONTROLLERDEVICEREMOVED: close_both_players(); break;
        case SDL_KEYUP:
            // After this release the same key is accepted again, and its next press closes the
            // menu.
            if (savestate_menu_open_key != 0 && e.key.keysym.sym == savestate_menu_open_key)
                savestate_menu_open_key = 0;
            break;
        case SDL_KEYDOWN:
            // Key repeats are dropped, so a held arrow key moves one slot per press, while a held
            // pad direction repeats by the timer in menu_pad_step.
            if (!e.key.repeat && !(savestate_menu_open_key != 0 && e.key.keysym.sym == savestate_menu_open_key))
                menu_key(e.key);
            break;
        default: break;
        }
    }
}

struct MenuPad {
    bool minus, plus, load, save, cancel;
};

// Reads the first player's controller only; without one, all fields are false. Up and left on the
// pad both mean minus, down and right plus, and of the stick only the horizontal axis counts.
MenuPad read_menu_pad()
{
    SDL_GameController* c = g_players[0].controller;
    if (!c)
        return {};
    auto button = [c](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b) != 0; };
    const int x = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    MenuPad p;
    p.minus = button(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || button(SDL_CONTROLLER_BUTTON_DPAD_UP) || x < -kStickThreshold;
    p.plus = button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || button(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || x > kStickThreshold;
    p.load = button(SDL_CONTROLLER_BUTTON_A);
    p.save = button(SDL_CONTROLLER_BUTTON_X);
    p.cancel = button(SDL_CONTROLLER_BUTTON_B);
    return p;
}

// Turns pad levels into single actions by comparing them with the previous pass. Load, save and
// cancel act on the press, in that order, and slot movement follows only if the menu is still
// open.
void menu_pad_step()
{
    MenuPad p = read_menu_pad();
    const int toggle = hotkey_pad_binding_down(g_hotkey_pad_save_state_menu);
    if (savestate_menu_ignore_toggle_release) {
        if (!toggle)
            savestate_menu_ignore_toggle_release = 0;
    } else if (toggle && !prev_toggle) {
        // A fresh press of the menu chord is treated as the cancel button and so goes through the
        // same edge test below.
        p.cancel = true;
    }
    prev_toggle = toggle;
    if (p.load && !prev_load)
        savestate_menu_submit(0);
    // The request is made only on a new press, and the menu closes only if it returns nonzero. The
    // open flag is tested again because the load just above may have closed the menu.
    if (p.save && !prev_save && savestate_request_save(savestate_menu_slot) && savestate_menu_open)
        close_menu_quietly();
    if (p.cancel && !prev_cancel && savestate_menu_open)
        close_menu();
    // Stored before the early return below; otherwise a button that closed the menu and is still
    // held would fire again at the next opening.
    prev_load = p.load;
    prev_save = p.save;
    prev_cancel = p.cancel;
    if (!savestate_menu_open)
        return;
    const int dir = p.plus ? 1 : (p.minus ? -1 : 0);
    // Returning to neutral forgets the direction, so the next tap steps at once even within the
    // repeat time.
    if (dir == 0) {
        held_dir = 0;
        return;
    }
    const uint32_t now = SDL_GetTicks();
    // A new direction steps at once, a held one after more than 159 ms: after a step at 1000, a
    // pass at 1159 does nothing and one at 1160 steps. The unsigned subtraction stays right when
    // the tick counter wraps.
    if (dir != held_dir || now - last_step_ms > kSlotRepeatMs) {
        savestate_menu_slot = wrap_slot(savestate_menu_slot + dir);
        set_menu_state();
        held_dir = dir;
        last_step_ms = now;
    }
}

void menu_pass_wait()
{
    SDL_Delay(kMenuPassMs);
}

// What the menu loop does between passes: the pass period, or what a test puts in its place.
void (*s_between_menu_passes)() = menu_pass_wait;

// Keeps the calling tick from returning until the menu closes, so each pass does its own event
// polling, presenting and watchdog heartbeat.
void run_menu_loop()
{
    while (savestate_menu_open) {
        menu_events();
        menu_pad_step();
        rewind_pause_present();
        starvation_watchdog_heartbeat();
        s_between_menu_passes();
    }
    const uint32_t now = SDL_GetTicks();
    // Both limits count from the moment of closing: at tick 10000 they become 10090 and 10700.
    g_savestate_input_guard_min_until = now + kGuardMinMs;
    g_savestate_input_guard_max_until = now + kGuardMaxMs;
}

void (*s_window_close_teardown)() = nullptr;

}  // namespace

void host_set_window_close_teardown(void (*teardown)())
{
    s_window_close_teardown = teardown;
}

void host_window_close_exit()
{
    // Set before the teardown runs, so the origin is already recorded if the process ends in
    // there.
    psx_crash_trace_set_exit_origin("sdl_window_close");
    if (s_window_close_teardown) s_window_close_teardown();
    std::exit(0);
}

// Menu opening is handled before the test of the flag, so the loop starts in the same tick that
// opened the menu.
void host_events_tick()
{
    drain_events();
    poll_pad_chords();
    if (savestate_menu_open)
        run_menu_loop();
}

void host_events_set_menu_pacing_for_tests(void (*between_passes)())
{
    s_between_menu_passes = between_passes ? between_passes : menu_pass_wait;
}

// Writes the variables directly, with no notice and no psx_savestate_menu_set_state call. The
// teardown pointer and g_fullscreen keep their values.
void host_events_reset_for_tests()
{
    s_between_menu_passes = menu_pass_wait;
    savestate_menu_open = 0;
    savestate_menu_slot = 0;
    savestate_menu_open_key = 0;
    savestate_menu_ignore_toggle_release = 0;
    s_menu_chord_was_down = s_rewind_chord_was_down = 0;
    prev_toggle = prev_load = prev_save = prev_cancel = 0;
    held_dir = 0;
    last_step_ms = 0;
}
