#include "frontend/frontend.h"
#include "frontend/input_internal.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "devices/devices.h"
#include "platform/platform.h"
#include "virtual_pad.h"

namespace {

uint32_t g_now = 1000;
uint32_t fake_ticks() { return g_now; }

class PadSampling : public ::testing::Test {
protected:
    void SetUp() override {
        virtual_pads_init();
        unsetenv("PSX_DEV_INPUT");
        unsetenv("PSX_RUMBLE_TRACE");
        platform::env_reset_for_tests();
        pad_sampling_reset_for_tests();
        psx_keybinds_reset_for_tests();
        pad_sampling_set_keyboard_for_tests(keys_);
        pad_sampling_set_ticks_for_tests(fake_ticks);
        std::fill(std::begin(keys_), std::end(keys_), 0);
        for (auto& p : g_players) p = PlayerInput{};
        g_offline_pad_count = 2;
        g_savestate_input_guard_min_until = g_savestate_input_guard_max_until = 0;
        sio_init();
        for (int s = 0; s < 2; ++s) {
            sio_set_pad_connected(s, 1);
            sio_set_pad_state_slot(s, 0x1234);
        }
    }
    void TearDown() override {
        for (auto& p : g_players) close_player(p);
        pad_sampling_reset_for_tests();
        psx_keybinds_reset_for_tests();
    }
    std::array<uint8_t, 4> sticks(int slot) {
        std::array<uint8_t, 4> s{};
        sio_get_pad_sticks(slot, s.data());
        return s;
    }
    uint8_t keys_[SDL_NUM_SCANCODES];
};

TEST_F(PadSampling, OnlyConfiguredPortsAreWritten) {
    g_players[0].kind = PSX_DEVICE_KEYBOARD;
    g_players[1].kind = PSX_DEVICE_KEYBOARD;
    g_offline_pad_count = 1;
    keys_[SDL_SCANCODE_X] = 1;
    sample_pad_into_sio();
    EXPECT_EQ(sio_get_pad_buttons_slot(0), 0xBFFF);
    EXPECT_EQ(sio_get_pad_buttons_slot(1), 0x1234);
    // A player without a device leaves its port untouched.
    g_offline_pad_count = 2;
    g_players[1].kind = PSX_DEVICE_NONE;
    sample_pad_into_sio();
    EXPECT_EQ(sio_get_pad_buttons_slot(1), 0x1234);
}

TEST_F(PadSampling, GamepadDigitalAndAnalog) {
    VirtualPad pad(10);
    PlayerInput& p = g_players[0];
    p.kind = PSX_DEVICE_GAMEPAD;
    p.pad_mode = PSX_PAD_DIGITAL;
    p.controller = SDL_GameControllerOpen(pad.device_index());
    ASSERT_NE(p.controller, nullptr);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -20000);
    sample_pad_into_sio();
    EXPECT_EQ(sio_get_pad_buttons_slot(0), 0xFF7F);  // left via the d-pad alias
    EXPECT_EQ(sticks(0), (std::array<uint8_t, 4>{128, 128, 128, 128}));

    p.pad_mode = PSX_PAD_ANALOG;
    keys_[SDL_SCANCODE_UP] = keys_[SDL_SCANCODE_DOWN] = 1;  // keyboard keys add to the pad
    sample_pad_into_sio();
    EXPECT_EQ(sio_get_pad_buttons_slot(0), 0xFFAF);  // up and down keys; stick presses nothing
    const auto s = sticks(0);
    EXPECT_EQ(s[0], 55);   // radial conversion of -20,000
    EXPECT_EQ(s[1], 255);  // down key wins over up
}

TEST_F(PadSampling, DevInputListensToEveryController) {
    setenv("PSX_DEV_INPUT", " Yes ", 1);
    VirtualPad a(14);
    VirtualPad b(15);
    a.button(SDL_CONTROLLER_BUTTON_A, true);
    b.button(SDL_CONTROLLER_BUTTON_B, true);
    b.axis(SDL_CONTROLLER_AXIS_RIGHTY, 32767);
    sample_pad_into_sio();  // player 1 has no device, yet port 1 hears both controllers
    unsetenv("PSX_DEV_INPUT");
    EXPECT_EQ(sio_get_pad_buttons_slot(0), 0x9FFF);
    EXPECT_EQ(sticks(0), (std::array<uint8_t, 4>{128, 128, 128, 255}));
    EXPECT_EQ(sio_get_pad_buttons_slot(1), 0x1234);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_GameController* c = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i)))
            SDL_GameControllerClose(c);
}

TEST_F(PadSampling, KeyboardPlayerIsDigital) {
    g_players[0].kind = PSX_DEVICE_KEYBOARD;
    keys_[SDL_SCANCODE_LEFT] = keys_[SDL_SCANCODE_RIGHT] = 1;
    sample_pad_into_sio();
    EXPECT_EQ(sio_get_pad_buttons_slot(0), 0xFF5F);
    EXPECT_EQ(sticks(0), (std::array<uint8_t, 4>{128, 128, 128, 128}));
}

TEST_F(PadSampling, GuardAfterTheMenuCloses) {
    g_players[0].kind = PSX_DEVICE_KEYBOARD;
    g_players[1].kind = PSX_DEVICE_KEYBOARD;
    keys_[SDL_SCANCODE_X] = 1;
    g_savestate_input_guard_min_until = g_now + 90;
    g_savestate_input_guard_max_until = g_now + 700;
    sample_pad_into_sio();  // within the minimum: held released
    EXPECT_EQ(sio_get_pad_buttons_slot(0), 0xFFFF);
    EXPECT_EQ(sio_get_pad_buttons_slot(1), 0xFFFF);
    g_now += 100;
    sample_pad_into_sio();  // X is bound for player 1: still held released
    EXPECT_EQ(sio_get_pad_buttons_slot(0), 0xFFFF);
    keys_[SDL_SCANCODE_X] = 0;
    keys_[SDL_SCANCODE_P] = 1;
    sample_pad_into_sio();  // nothing that confirms is held: the guard ends
    EXPECT_EQ(g_savestate_input_guard_max_until, 0u);
    keys_[SDL_SCANCODE_X] = 1;
    g_savestate_input_guard_min_until = g_now;
    g_savestate_input_guard_max_until = g_now + 600;
    g_now += 600;
    sample_pad_into_sio();  // the maximum passed: sampling goes on
    EXPECT_EQ(sio_get_pad_buttons_slot(0), 0xBFFF);
}

TEST_F(PadSampling, ForcedWord) {
    struct Case {
        int kind;
        uint16_t word;
        std::array<uint8_t, 4> want;
        int analog;
    };
    const Case cases[] = {
        {PSX_DEVICE_GAMEPAD, 0xFF5F, {255, 128, 128, 128}, 1},  // right and left: right wins
        {PSX_DEVICE_GAMEPAD, 0xFFAF, {128, 255, 128, 128}, 1},
        {PSX_DEVICE_GAMEPAD, 0xFF7F, {0, 128, 128, 128}, 1},
        {PSX_DEVICE_KEYBOARD, 0xFF5F, {128, 128, 128, 128}, 0},
    };
    for (const auto& c : cases) {
        g_players[0].kind = c.kind;
        apply_input_override_to_sio(c.word);
        EXPECT_EQ(sio_get_pad_buttons_slot(0), c.word);
        EXPECT_EQ(sticks(0), c.want) << std::hex << c.word;
    }
}

TEST_F(PadSampling, RumbleTable) {
    VirtualPad pad(11);
    PlayerInput& p = g_players[0];
    p.kind = PSX_DEVICE_GAMEPAD;
    p.controller = SDL_GameControllerOpen(pad.device_index());
    ASSERT_NE(p.controller, nullptr);
    struct Step {
        uint8_t small, large;
        std::vector<RumbleCall> calls;  // what reaches the device in this step
    };
    // SDL passes a request on only when it differs from the running one.
    const Step steps[] = {
        {0, 0, {}},
        {0, 2, {{514, 0}}},
        {0, 2, {}},                      // renewed with the same values
        {1, 2, {{514, 65535}}},
        {0, 0, {{0, 0}}},                // exactly one stop
        {0, 0, {}},
        {5, 0, {{0, 65535}}},
    };
    update_controller_rumble();  // an idle pad reads 0, 0
    EXPECT_TRUE(pad.rumbles.empty());
    p.rumble_values_valid = 0;
    for (const auto& st : steps) {
        pad.rumbles.clear();
        forward_rumble_values(0, p, st.small, st.large);
        ASSERT_EQ(pad.rumbles.size(), st.calls.size()) << int(st.small) << "," << int(st.large);
        for (size_t i = 0; i < st.calls.size(); ++i) {
            EXPECT_EQ(pad.rumbles[i].low, st.calls[i].low);
            EXPECT_EQ(pad.rumbles[i].high, st.calls[i].high);
        }
        EXPECT_EQ(p.last_small_motor, st.small);
        EXPECT_EQ(p.rumble_values_valid, 1);
    }
}

TEST_F(PadSampling, RumbleRejectedOnceAndTraced) {
    setenv("PSX_RUMBLE_TRACE", "1", 1);
    VirtualPad pad(12);
    PlayerInput& p = g_players[1];
    p.kind = PSX_DEVICE_GAMEPAD;
    p.controller = SDL_GameControllerOpen(pad.device_index());
    pad.rumble_result = -1;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    forward_rumble_values(1, p, 0, 9);
    forward_rumble_values(1, p, 0, 10);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    unsetenv("PSX_RUMBLE_TRACE");
    EXPECT_EQ(err.rfind("corvantis runtime: controller for slot 2 rejected rumble: ", 0), 0u) << err;
    EXPECT_EQ(err.find("rejected", err.find("rejected") + 1), std::string::npos);
    EXPECT_EQ(out, "corvantis rumble: slot=2 small=0 large=9\ncorvantis rumble: slot=2 small=0 large=10\n");
}

struct HotkeyCase {
    int code;
    std::vector<int> buttons;
    int axis, value;
    int want;
};

TEST_F(PadSampling, PadHotkeyCodes) {
    EXPECT_EQ(hotkey_pad_binding_down(1272), 0);  // no controller
    VirtualPad pad(13);
    g_players[0].kind = PSX_DEVICE_GAMEPAD;
    g_players[0].controller = SDL_GameControllerOpen(pad.device_index());
    ASSERT_NE(g_players[0].controller, nullptr);
    const HotkeyCase cases[] = {
        {1272, {4}, -1, 0, 0},
        {1272, {4, 8}, -1, 0, 1},
        {2040, {4, 10}, -1, 0, 1},
        {2040, {10}, -1, 0, 0},
        {11, {4, 10}, -1, 0, 1},
        {11, {10}, -1, 0, 0},
        {0, {4}, -1, 0, 0},
        {1000, {}, -1, 0, 0},
        {50, {4, 0, 1}, -1, 0, 0},
        {101, {4}, 0, 17000, 1},
        {100, {4}, 0, 17000, 0},
        {100, {4}, 0, -17000, 1},
        {111, {}, 5, 17000, 0},
        {111, {4}, 5, 17000, 1},
    };
    for (const auto& c : cases) {
        for (int b : c.buttons) pad.button(b, true);
        if (c.axis >= 0) pad.axis(c.axis, c.value);
        EXPECT_EQ(hotkey_pad_binding_down(c.code), c.want) << c.code;
        for (int b : c.buttons) pad.button(b, false);
        if (c.axis >= 0) pad.axis(c.axis, 0);
    }
}

}  // namespace

namespace {

// Two keyboard players, both with Start on Return: held for one pass, then released.
void start_diagnostics_passes(uint8_t* keys) {
    setenv("PSX_START_CONSUMER", "1", 1);
    setenv("PSX_START_BISECT", "1", 1);
    g_players[0].kind = PSX_DEVICE_KEYBOARD;
    g_players[1].kind = PSX_DEVICE_KEYBOARD;
    keys[SDL_SCANCODE_RETURN] = 1;
    sample_pad_into_sio();
    keys[SDL_SCANCODE_RETURN] = 0;
    sample_pad_into_sio();
    std::exit(0);
}

TEST_F(PadSampling, StartDiagnosticsSeeEverySampledWord) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(start_diagnostics_passes(keys_), ::testing::ExitedWithCode(0),
                "start-consumer ON[^\n]*\n"
                "[^\n]*start-consumer n=1 mode=offline sim=1 slot=0 start=1 edge=- buttons=fff7 [^\n]*\n"
                "[^\n]*start-bisect ON[^\n]*\n"
                "[^\n]*start-bisect n=1 mode=offline path=offline wall_ms=[0-9]+ sim=1 sdl=[01] cap=1 deb=1 sio=1 "
                "latch=1 tip_hold=0 resim=0\n"
                "[^\n]*start-consumer n=2 mode=offline sim=1 slot=1 start=1 edge=- buttons=fff7 [^\n]*\n"
                "[^\n]*start-consumer n=3 mode=offline sim=2 slot=0 start=0 edge=\xE2\x86\x91 buttons=ffff [^\n]*\n"
                "[^\n]*start-bisect n=2 mode=offline path=offline wall_ms=[0-9]+ sim=2 sdl=[01] cap=0 deb=0 sio=0 "
                "latch=1 tip_hold=0 resim=0\n"
                "[^\n]*start-consumer n=4 mode=offline sim=2 slot=1 start=0 edge=\xE2\x86\x91 buttons=ffff [^\n]*\n$");
}

}  // namespace
