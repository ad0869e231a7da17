// Events pushed into SDL's queue drive the hotkey actions and the save-state menu loop.
#include "frontend/frontend.h"
#include "frontend/host_internal.h"
#include "frontend/input_internal.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Queues a key event for the next host_events_tick. SDL_PushEvent copies the event, so the local
// may go out of scope. Both keycode and scancode are filled in, because a binding can match on
// either.
void push_key(SDL_Keycode sym, SDL_Scancode scan, bool down = true, uint16_t mod = 0, bool repeat = false)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scan;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

void push_quit()
{
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

// Gives each test an SDL session of its own with a hidden window, the default key map and volume
// 50. The test bodies queue events and then call host_events_tick, which handles all that are
// waiting.
class HostEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to be set before SDL_Init, which chooses the video driver. The tests then need no
        // screen.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        sdl_window = SDL_CreateWindow("corvantis", 0, 0, 320, 240, SDL_WINDOW_HIDDEN);
        ASSERT_NE(sdl_window, nullptr);
        // Creating the window can queue events of its own. They are collected and thrown away so
        // that a test sees just what it pushed.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        host_keymap_load(nullptr);
        host_events_reset_for_tests();
        vblank_tick_reset_for_tests();
        host_volume_set(50);
    }
    void TearDown() override
    {
        host_events_reset_for_tests();
        // The window goes before SDL_Quit, and the global is cleared so that no dangling pointer
        // is left behind.
        SDL_DestroyWindow(sdl_window);
        sdl_window = nullptr;
        SDL_Quit();
        g_video_scanlines = 0;
    }
};

TEST_F(HostEventsTest, VolumeKeysAndTheirAutoRepeat)
{
    push_key(SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS);
    push_key(SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, true, 0, true);
    // Auto-repeat counts for volume: 50 - 5 + 5 + 5 = 55. Ignoring repeats would leave 45.
    push_key(SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, true, 0, true);
    host_events_tick();
    EXPECT_EQ(host_volume_get(), 55);
    host_volume_set(98);
    host_volume_adjust(5);
    EXPECT_EQ(host_volume_get(), 100);
    host_volume_set(3);
    host_volume_adjust(-5);
    EXPECT_EQ(host_volume_get(), 0);
    // The return value is not the new volume: 250 is stored as 100 while the call returns 0.
    EXPECT_EQ(host_volume_set(250), 0);
    EXPECT_EQ(host_volume_get(), 100);
}

TEST_F(HostEventsTest, ScanlinesFpsReadoutAndFullscreen)
{
    push_key(SDLK_F6, SDL_SCANCODE_F6);
    push_key(SDLK_f, SDL_SCANCODE_F);  // DisplayPerf
    host_events_tick();
    EXPECT_EQ(g_video_scanlines, 1);
    EXPECT_EQ(s_fps_telemetry_enabled, 1);
    // A second press turns the readout off. The repeated F6 must leave scanlines at 1, since a
    // held key would otherwise flip them on and off.
    push_key(SDLK_f, SDL_SCANCODE_F);
    push_key(SDLK_F6, SDL_SCANCODE_F6, true, 0, true);  // auto-repeat of a toggle does nothing
    host_events_tick();
    EXPECT_EQ(s_fps_telemetry_enabled, 0);
    EXPECT_EQ(g_video_scanlines, 1);

    push_key(SDLK_f, SDL_SCANCODE_F, true, KMOD_LCTRL, true);  // repeated Fullscreen: nothing
    host_events_tick();
    EXPECT_FALSE(SDL_GetWindowFlags(sdl_window) & SDL_WINDOW_FULLSCREEN);
    push_key(SDLK_f, SDL_SCANCODE_F, true, KMOD_LCTRL);
    host_events_tick();
    EXPECT_TRUE(SDL_GetWindowFlags(sdl_window) & SDL_WINDOW_FULLSCREEN);
    push_key(SDLK_f, SDL_SCANCODE_F, true, KMOD_LCTRL);
    host_events_tick();
    EXPECT_FALSE(SDL_GetWindowFlags(sdl_window) & SDL_WINDOW_FULLSCREEN);
}

TEST_F(HostEventsTest, CtrlCReinsertsTheDisc)
{
    testing::internal::CaptureStdout();
    // Either Ctrl key works and, unlike the toggles, a repeat acts too, so two lines are expected
    // from three presses.
    push_key(SDLK_c, SDL_SCANCODE_C, true, KMOD_LCTRL);
    push_key(SDLK_c, SDL_SCANCODE_C, true, KMOD_RCTRL, true);
    push_key(SDLK_c, SDL_SCANCODE_C);  // no Ctrl: nothing
    host_events_tick();
    const std::string out = testing::internal::GetCapturedStdout();
    // The two escapes are the UTF-8 bytes of an accented o. The second ends at the n, which is not
    // a hex digit.
    const std::string line = "[DEBUG] Forzando reinserci\xC3\xB3n de CD...\n";
    EXPECT_EQ(out, line + line);
}

// The events the menu loop is fed, one at the end of each of its passes.
std::vector<SDL_Event> g_menu_feed;
// Index of the next event to feed. It equals the size of the list once every event was used.
size_t g_menu_fed = 0;

// Runs as the menu loop's pacing hook, so it stands where the loop would otherwise wait. When the
// list runs out with the menu still open, it records a failure and closes the menu by force,
// because the tick would never return.
void feed_one_event()
{
    if (g_menu_fed < g_menu_feed.size()) {
        SDL_PushEvent(&g_menu_feed[g_menu_fed++]);
    } else if (savestate_menu_open) {
        ADD_FAILURE() << "the menu stayed open after its last event";
        savestate_menu_open = 0;
    }
}

void feed_menu(std::vector<SDL_Event> events)
{
    g_menu_feed = std::move(events);
    g_menu_fed = 0;
    host_events_set_menu_pacing_for_tests(feed_one_event);
}

// Builds an event without queueing it, for use in the feed. The state field stays zero, so only
// the type tells a press from a release.
SDL_Event key_event(SDL_Keycode sym, SDL_Scancode scan, bool down, uint16_t mod = 0)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scan;
    e.key.keysym.mod = mod;
    return e;
}

TEST_F(HostEventsTest, SaveStateMenuLoopSelectsSlotsAndCloses)
{
    // Opens the menu. The tick below runs the whole menu loop and returns only after it closes, so
    // the feed must be installed first.
    push_key(SDLK_F7, SDL_SCANCODE_F7);
    feed_menu(std::vector<SDL_Event>{
                                      key_event(SDLK_F7, SDL_SCANCODE_F7, true),   // opening key still held: ignored
                                      key_event(SDLK_0, SDL_SCANCODE_0, true),     // slot 9
                                      key_event(SDLK_EQUALS, SDL_SCANCODE_EQUALS, true),  // slot 11
                                      key_event(SDLK_RIGHT, SDL_SCANCODE_RIGHT, true),    // wraps to 0
                                      key_event(SDLK_LEFT, SDL_SCANCODE_LEFT, true),      // wraps to 11
                                      key_event(SDLK_F7, SDL_SCANCODE_F7, false),  // released
                                      key_event(SDLK_F7, SDL_SCANCODE_F7, true),   // now it closes
                                  });
    const uint32_t before = SDL_GetTicks();
    host_events_tick();
    EXPECT_EQ(g_menu_fed, g_menu_feed.size());
    EXPECT_EQ(savestate_menu_open, 0);
    // Shows that there are twelve slots, 0 to 11: right from 11 gives 0, and left from 0 gives 11.
    // The choice outlives the menu.
    EXPECT_EQ(savestate_menu_slot, 11);
    // Closing the menu starts an input guard measured on SDL_GetTicks. Its two limits lie 610 ms
    // apart, whatever moment the menu closed.
    EXPECT_GE(g_savestate_input_guard_min_until, before);
    EXPECT_EQ(g_savestate_input_guard_max_until - g_savestate_input_guard_min_until, 610u);
}

TEST_F(HostEventsTest, EscapeAndBackspaceCloseTheMenu)
{
    // Both keys go through the same steps. The second pass also shows that F7 opens the menu again
    // after another key closed it.
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_BACKSPACE}) {
        push_key(SDLK_F7, SDL_SCANCODE_F7);
        feed_menu(std::vector<SDL_Event>{key_event(SDLK_3, SDL_SCANCODE_3, true),
                                         key_event(key, SDL_GetScancodeFromKey(key), true)});
        host_events_tick();
        EXPECT_EQ(savestate_menu_open, 0);
        // Digit keys count from 1 and slots from 0, so key 3 selects slot 2.
        EXPECT_EQ(savestate_menu_slot, 2);
    }
}

TEST_F(HostEventsTest, WindowCloseEndsTheRun)
{
    // The threadsafe style starts the test program afresh for the child, instead of going on in a
    // fork of a process where SDL may have threads. The exit then ends only that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            push_quit();
            host_events_tick();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(HostEventsTest, WindowCloseInsideTheMenuEndsTheRun)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The hook queues a quit on each pass, so the loop has to handle it itself. If the tick
    // returned instead, code 3 would fail the check for code 0.
    EXPECT_EXIT(
        {
            push_key(SDLK_F7, SDL_SCANCODE_F7);
            host_events_set_menu_pacing_for_tests(push_quit);
            host_events_tick();
            std::_Exit(3);  // the menu never closed
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(HostOverlay, ImagesAreEmptyAndNothingNeedsAPresent)
{
    EXPECT_EQ(host_osd_image(nullptr, nullptr, nullptr), 0);
    // A marker that is never dereferenced. It and the sevens show that the call clears its outputs
    // when there is no image, while the call above accepts null outputs.
    void* px = reinterpret_cast<void*>(1);
    int w = 7, h = 7;
    EXPECT_EQ(host_osd_volume_image(&px, &w, &h), 0);
    EXPECT_EQ(px, nullptr);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(host_osd_needs_present(), 0);
}

}  // namespace
