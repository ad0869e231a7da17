/*
 * Checks how controller and keyboard input becomes what an emulated pad reports: the button word,
 * the four stick bytes, the port settings and the pad mode. The code under test keeps the map, the
 * deadzones and the player slots in globals, so the Players fixture puts them into a known state
 * before each of its tests and closes the players afterwards. Input comes from VirtualPad devices
 * read through SDL: a test sets an axis or button, and the value passes through the map to the
 * result being compared. The policy tests install a callback that saves the query it receives in
 * g_seen and answers with g_answer.
 */
#include "frontend/frontend.h"
#include "frontend/input_internal.h"

#include <gtest/gtest.h>

#include <cstring>

#include "devices/devices.h"
#include "virtual_pad.h"

namespace {

// One conversion: stick position, deadzone and anti-deadzone in SDL axis units, then the expected
// bytes, where 128 is the centre.
struct StickCase {
    int x, y, dz, ad;
    uint8_t want_x, want_y;
};

// The distance from the centre is rescaled, not each axis alone. For 20000 with deadzone 3277,
// (20000 - 3277) / (32767 - 3277) is about 0.567, and 0.567 x 127 + 128 gives 200. A full diagonal
// is held to the unit circle, so each axis gets 0.707 x 127, about 90, which makes 218.
TEST(StickConversion, RadialValues) {
    const StickCase cases[] = {
        {20000, 0, 3277, 0, 200, 128},
        {32767, 32767, 3277, 0, 218, 218},
        {0, 0, 3277, 0, 128, 128},
        {3000, 1000, 3277, 0, 128, 128},   // inside the deadzone
        {20000, 0, 32767, 0, 128, 128},    // deadzone above 32,766
        {-32768, 0, 0, 0, 0, 128},
        {0, 32767, 0, 0, 128, 255},
        {3300, 0, 3277, 8000, 159, 128},   // just outside: starts at the anti-deadzone
        {20000, 0, -50, 0, 206, 128},      // negative deadzone reads as 0
        {0x18000, 0, 0, 0, 0, 128},        // taken as a 16-bit value (-32768)
    };
    for (const auto& c : cases) {
        // No case expects 1, so an output that was never written fails the comparison.
        uint8_t x = 1, y = 1;
        psx_stick_to_dualshock(c.x, c.y, c.dz, c.ad, &x, &y);
        EXPECT_EQ(x, c.want_x) << c.x << "," << c.y << " dz " << c.dz << " ad " << c.ad;
        EXPECT_EQ(y, c.want_y) << c.x << "," << c.y << " dz " << c.dz << " ad " << c.ad;
    }
}

// Rebuilds the shared map through the same parser that user settings take, and drops the per-guid
// maps. The defaults are matched to rows by position, so kDefaults must stay in the order of
// controller_map.
void reset_default_map() {
    static const char* kDefaults[PSX_MAP_ROWS] = {
        "dpup", "dpdown", "dpleft", "dpright", "a", "b", "x", "y", "leftshoulder", "rightshoulder",
        "lefttrigger", "righttrigger", "leftstick", "rightstick", "start", "back", "lefty-", "lefty+",
        "leftx-", "leftx+", "righty-", "righty+", "rightx-", "rightx+"};
    for (int i = 0; i < PSX_MAP_ROWS; ++i) apply_sources_to_map(controller_map[i].name, kDefaults[i]);
    controller_maps_by_guid.clear();
    // The button and stick numbers expected below depend on this value: 3000 lies inside it, 4000
    // and 8000 outside.
    controller_deadzone = 3277;
    controller_anti_deadzone = 0;
}

class Players : public ::testing::Test {
protected:
    void SetUp() override {
        virtual_pads_init();
        reset_default_map();
        for (auto& p : g_players) p = PlayerInput{};
    }
    void TearDown() override {
        // Closing has to happen here, because the next SetUp overwrites the slots, and with them
        // the controller pointers.
        for (auto& p : g_players) close_player(p);
        reset_default_map();
    }
};

// The button word is active low: 0xFFFF means nothing is held, and a press clears its bit. A
// clears 0x4000, d-pad down 0x0040 and the left trigger 0x0100. The third argument selects analog
// mode and the last one gives a trigger deadzone.
TEST_F(Players, ButtonsThroughTheMap) {
    VirtualPad pad(1);
    SDL_GameController* c = SDL_GameControllerOpen(pad.device_index());
    ASSERT_NE(c, nullptr);
    // A player without an open controller reads as nothing pressed.
    EXPECT_EQ(controller_pad_buttons(controller_map, nullptr, true, 0), 0xFFFF);
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(controller_pad_buttons(controller_map, c, true, 0), 0xBFFF);
    pad.button(SDL_CONTROLLER_BUTTON_A, false);

    // Digital: the left stick presses the d-pad; analog: sticks press nothing.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 20000);
    EXPECT_EQ(controller_pad_buttons(controller_map, c, false, 0), 0xFFBF);
    EXPECT_EQ(controller_pad_buttons(controller_map, c, true, 0), 0xFFFF);
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 30000);  // rs_* rows press nothing
    EXPECT_EQ(controller_pad_buttons(controller_map, c, false, 0), 0xFFBF);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);

    // Triggers press only past the deadzone, in both modes.
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 3000);
    // A last argument of 0 does not mean "no deadzone": 3000 stays unpressed here, while an
    // explicit 2000 lets the same value press.
    EXPECT_EQ(controller_pad_buttons(controller_map, c, true, 0), 0xFFFF);
    EXPECT_EQ(controller_pad_buttons(controller_map, c, true, 2000), 0xFEFF);
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 4000);
    EXPECT_EQ(controller_pad_buttons(controller_map, c, true, 0), 0xFEFF);
    SDL_GameControllerClose(c);
}

// With the default rows the stick position is converted proportionally, so 20000 gives 200. Once a
// stick row names a button, the whole left stick turns into on/off directions: the same 20000 on X
// now gives 255.
TEST_F(Players, SticksDirectOrEmulated) {
    VirtualPad pad(2);
    PlayerInput& p = g_players[0];
    p.kind = PSX_DEVICE_GAMEPAD;
    p.controller = SDL_GameControllerOpen(pad.device_index());
    ASSERT_NE(p.controller, nullptr);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
    uint8_t s[4];
    pad_sticks_for(p, s);
    EXPECT_EQ(s[0], 200);
    EXPECT_EQ(s[1], 128);

    // ls_up on a button: the left stick becomes 0/128/255 from the rows.
    apply_sources_to_map("ls_up", "a");
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    pad_sticks_for(p, s);
    EXPECT_EQ(s[0], 255);
    EXPECT_EQ(s[1], 0);
    EXPECT_EQ(s[2], 128);
    EXPECT_EQ(s[3], 128);
}

// The comparisons are on pointers, so they prove which table is chosen, not just that the contents
// match. A guid without an entry falls back to the shared map, and the match is case-sensitive.
TEST_F(Players, MapLookupByGuid) {
    PsxControllerMap m;
    for (int i = 0; i < PSX_MAP_ROWS; ++i) m[i] = controller_map[i];
    controller_maps_by_guid.emplace("abcd", m);
    PlayerInput p;
    EXPECT_EQ(controller_map_for(p), controller_map);
    std::strcpy(p.guid, "abcd");
    EXPECT_EQ(controller_map_for(p), controller_maps_by_guid.at("abcd").data());
    std::strcpy(p.guid, "ABCD");
    EXPECT_EQ(controller_map_for(p), controller_map);
}

// With no guid chosen, the first player takes the only controller and its guid is stored in the
// slot. A stored guid then decides the choice, and the other player gets what is left.
TEST_F(Players, OpeningPrefersTheChosenGuid) {
    g_players[0].kind = g_players[1].kind = PSX_DEVICE_GAMEPAD;
    VirtualPad first(3);
    refresh_player_devices();
    EXPECT_NE(g_players[0].controller, nullptr);
    EXPECT_EQ(g_players[1].controller, nullptr);  // one controller, two players
    EXPECT_EQ(g_players[0].instance_id, first.instance());
    EXPECT_EQ(std::string(g_players[0].guid), first.guid());
    EXPECT_EQ(sio_get_pad_connected(1), 1);       // still configured as connected

    // Both slots are released so that the next refresh has to choose again with two controllers
    // present.
    for (auto& p : g_players) close_player(p);
    g_players[0].guid[0] = '\0';
    VirtualPad second(4);
    std::strcpy(g_players[0].guid, second.guid().c_str());
    refresh_player_devices();
    EXPECT_EQ(g_players[0].instance_id, second.instance());
    EXPECT_EQ(g_players[1].instance_id, first.instance());
}

// The player's kind decides the port state: a keyboard counts as a connected digital pad, and
// PSX_DEVICE_NONE leaves the port empty.
TEST_F(Players, PortConfiguration) {
    g_players[0].kind = PSX_DEVICE_KEYBOARD;
    g_players[1].kind = PSX_DEVICE_NONE;
    refresh_player_devices();
    EXPECT_EQ(sio_get_pad_connected(0), 1);
    EXPECT_EQ(sio_get_pad_analog(0), 0);
    EXPECT_EQ(sio_get_pad_connected(1), 0);
}

int g_answer = 0;
ControllerPolicyQuery g_seen{};
// Copies the whole query, so the tests can inspect it after the call has returned without relying
// on the pointer.
int policy(ControllerPolicyQuery* q) {
    g_seen = *q;
    return g_answer;
}

// Modes come back as numbers, 1 for analog and 2 for digital. Without a callback the configured
// mode stands; a valid answer replaces it, and an invalid one is reported on stderr and ignored.
TEST_F(Players, PolicyResolution) {
    const uint8_t sticks[4] = {1, 2, 3, 4};
    const PadSources src{false, true, false};
    EXPECT_EQ(controller_policy_resolve_mode(0, 1, PSX_PAD_DIGITAL, src, g_players[0], 0xFFFF, sticks), 2);
    g_mod_controller_policy[1].callback = policy;
    g_answer = 1;
    EXPECT_EQ(controller_policy_resolve_mode(1, 2, PSX_PAD_DIGITAL, src, g_players[1], 0xFFEF, sticks), 1);
    EXPECT_EQ(g_seen.size, 48u);
    // The query carries the player twice, counted from 1 here and from 0 in player_index.
    EXPECT_EQ(g_seen.player_number, 2u);
    EXPECT_EQ(g_seen.player_index, 1u);
    EXPECT_EQ(g_seen.mode, 2u);
    EXPECT_EQ(g_seen.mode_again, 2u);
    EXPECT_EQ(g_seen.pad_word, 0xFFEFu);
    EXPECT_EQ(g_seen.right_y, 4u);
    g_answer = 7;
    testing::internal::CaptureStderr();
    // The configured mode is analog this time, so the result 1 is the fallback after the rejected
    // 7.
    EXPECT_EQ(controller_policy_resolve_mode(1, 2, PSX_PAD_ANALOG, src, g_players[1], 0xFFFF, sticks), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "corvantis: mod controller policy returned invalid mode 7 (player 2)\n");
    // The fixture does not reset the policy table, so a callback left here would also run in later
    // tests.
    g_mod_controller_policy[1].callback = nullptr;
}

struct QueryCase {
    const char* name;
    // In order: the player's own controller, the keyboard, any controller.
    PadSources sources;
    bool own_pad;      // player 1 is a gamepad on the virtual pad
    int stick_x;       // left stick X of the virtual pad
    bool dpad_button;  // d-pad up held on the virtual pad
    bool up_key;       // player 1's Up key held
    uint32_t stick_active, dpad_active;
};

// An activity flag is raised only by a source that is switched on, and a stick must also leave the
// deadzone: 8000 counts, 3000 does not.
TEST_F(Players, PolicyQueryActivityFlags) {
    const QueryCase cases[] = {
        {"own stick past the deadzone", {true, false, false}, true, 8000, false, false, 1, 0},
        {"own stick inside the deadzone", {true, false, false}, true, 3000, false, false, 0, 0},
        {"own stick, own source off", {false, false, false}, true, 8000, false, false, 0, 0},
        {"any controller's stick", {false, false, true}, false, 8000, false, false, 1, 0},
        {"own d-pad", {true, false, false}, true, 0, true, false, 0, 1},
        {"any controller's d-pad", {false, false, true}, false, 0, true, false, 0, 1},
        {"keyboard d-pad", {false, true, false}, false, 0, false, true, 0, 1},
        {"keyboard source off", {true, false, false}, false, 0, false, true, 0, 0},
    };
    uint8_t keys[SDL_NUM_SCANCODES] = {};
    pad_sampling_set_keyboard_for_tests(keys);
    psx_keybinds_reset_for_tests();
    g_mod_controller_policy[0].callback = policy;
    // The configured mode below is analog (1), so a result of 2 shows that the callback's answer
    // was used.
    g_answer = 2;
    const uint8_t sticks[4] = {128, 128, 128, 128};
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new pad for each case keeps axes and buttons from carrying over.
        VirtualPad pad(7);
        PlayerInput& p = g_players[0];
        p = PlayerInput{};
        if (c.own_pad) {
            p.kind = PSX_DEVICE_GAMEPAD;
            p.controller = SDL_GameControllerOpen(pad.device_index());
            ASSERT_NE(p.controller, nullptr);
        }
        pad.axis(SDL_CONTROLLER_AXIS_LEFTX, c.stick_x);
        pad.button(SDL_CONTROLLER_BUTTON_DPAD_UP, c.dpad_button);
        SDL_GameControllerUpdate();
        keys[SDL_SCANCODE_UP] = c.up_key ? 1 : 0;
        // Cleared so that flags from the previous case cannot satisfy this one.
        g_seen = ControllerPolicyQuery{};
        EXPECT_EQ(controller_policy_resolve_mode(0, 1, PSX_PAD_ANALOG, c.sources, p, 0xFFFF, sticks), 2);
        EXPECT_EQ(g_seen.stick_active, c.stick_active);
        EXPECT_EQ(g_seen.dpad_active, c.dpad_active);
        EXPECT_EQ(g_seen.mode, 1u);
        close_player(p);
        // Controllers the any-controller scan opened.
        if (SDL_GameController* other = SDL_GameControllerFromInstanceID(pad.instance()))
            SDL_GameControllerClose(other);
    }
    g_mod_controller_policy[0].callback = nullptr;
    // The sampler was given a pointer to the local keys array, so it must be detached before the
    // array goes out of scope.
    pad_sampling_set_keyboard_for_tests(nullptr);
}

}  // namespace
