/*
 * Checks the table that binds host actions to keys: its defaults, the parsing of a [KeyMap]
 * section and the text shown for a binding. Each load replaces the global table that the match,
 * down and label calls read. A test therefore loads first, either with nullptr for the defaults or
 * from a small ini file written for it, and then queries.
 */
#include "frontend/frontend.h"
#include "frontend/input_internal.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class HostKeymap : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time from using one another's
        // file.
        path_ = fs::temp_directory_path() / ("corv_keymap_" + std::to_string(::getpid()) + ".ini");
    }
    void TearDown() override {
        // Removing a file that was never written is not an error, which covers the test that only
        // uses defaults. The defaults are loaded again because the table outlives the fixture.
        fs::remove(path_);
        host_keymap_load(nullptr);
    }
    void load(const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, so the text is flushed
        // and closed before the loader opens the file.
        std::ofstream(path_, std::ios::binary) << text;
        host_keymap_load(path_.string().c_str());
    }
    static int ev(unsigned a, SDL_Keycode k, SDL_Scancode s, unsigned mods) {
        return host_keymap_match_event(a, k, s, mods);
    }
    fs::path path_;
};

TEST_F(HostKeymap, DefaultsAndModifierGroups) {
    host_keymap_load(nullptr);
    // Modifiers match by group and exactly. Left or right Alt will do, but adding Ctrl or leaving
    // Alt out fails. Num Lock, Caps Lock and the GUI keys are ignored, as the F7 check shows.
    EXPECT_EQ(ev(HOST_ACTION_FULLSCREEN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT), 1);
    EXPECT_EQ(ev(HOST_ACTION_FULLSCREEN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_RALT), 1);
    EXPECT_EQ(ev(HOST_ACTION_FULLSCREEN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT | KMOD_LCTRL), 0);
    EXPECT_EQ(ev(HOST_ACTION_FULLSCREEN, SDLK_RETURN, SDL_SCANCODE_RETURN, 0), 0);
    EXPECT_EQ(ev(HOST_ACTION_FULLSCREEN, SDLK_f, SDL_SCANCODE_F, KMOD_RCTRL), 1);
    EXPECT_EQ(ev(HOST_ACTION_SAVE_STATE_MENU, SDLK_F7, SDL_SCANCODE_F7, KMOD_NUM | KMOD_CAPS | KMOD_GUI), 1);
    EXPECT_EQ(ev(HOST_ACTION_DISPLAY_PERF, SDLK_f, SDL_SCANCODE_F, 0), 1);
    EXPECT_EQ(ev(HOST_ACTION_REWIND, SDLK_r, SDL_SCANCODE_R, 0), 0);
    // Action number 8 matches nothing, even with a key that is bound elsewhere.
    EXPECT_EQ(ev(8, SDLK_F7, SDL_SCANCODE_F7, 0), 0);
    // Scancode match covers a remapped layout; without a scancode keycodes decide.
    EXPECT_EQ(ev(HOST_ACTION_SCANLINES, SDLK_a, SDL_SCANCODE_F6, 0), 1);
    EXPECT_EQ(host_keymap_match(HOST_ACTION_SCANLINES, SDLK_F6, 0), 1);
    EXPECT_EQ(host_keymap_match(HOST_ACTION_SCANLINES, SDLK_a, 0), 0);

    // Indexed by scancode, like SDL's keyboard state. This is the polled form of the match, for
    // keys that act while held, and the modifier rule applies here as well.
    uint8_t keys[SDL_NUM_SCANCODES] = {};
    keys[SDL_SCANCODE_TAB] = 1;
    EXPECT_EQ(host_keymap_down(HOST_ACTION_TURBO, keys, 0), 1);
    EXPECT_EQ(host_keymap_down(HOST_ACTION_TURBO, keys, KMOD_LSHIFT), 0);
    EXPECT_EQ(host_keymap_down(HOST_ACTION_TURBO, nullptr, 0), 0);
}

TEST_F(HostKeymap, FileParsing) {
    testing::internal::CaptureStderr();
    // Names and modifiers ignore case, and a section header may be indented. Lines in other
    // sections and lines starting with a semicolon are skipped, so both Turbo entries have no
    // effect.
    load("[Other]\n"
         "Turbo = P\n"
         "  [KEYMAP]\n"
         "fullscreen = F11\n"
         "Rewind = (unbound)\n"
         "VolumeUp = U\n"
         "VolumeUp = I\n"
         "VolumeDown = A, B, C, D, E\n"
         "Scanlines = Shift+Bogus, none, ctrl+ALT+shift+G\n"
         "; Turbo = Q\n"
         "[next]\n"
         "DisplayPerf = Z\n");
    // The whole output is compared, so neither the word none nor the surplus fifth key may print a
    // message.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "host_keymap: unknown key 'Bogus'\n");
    EXPECT_EQ(ev(HOST_ACTION_FULLSCREEN, SDLK_F11, SDL_SCANCODE_F11, 0), 1);
    // A list in the file replaces all the default bindings of its action, so Alt+Return no longer
    // works.
    EXPECT_EQ(ev(HOST_ACTION_FULLSCREEN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT), 0);
    EXPECT_EQ(ev(HOST_ACTION_REWIND, SDLK_r, SDL_SCANCODE_R, 0), 0);
    EXPECT_EQ(ev(HOST_ACTION_VOLUME_UP, SDLK_u, SDL_SCANCODE_U, 0), 0);
    EXPECT_EQ(ev(HOST_ACTION_VOLUME_UP, SDLK_i, SDL_SCANCODE_I, 0), 1);
    EXPECT_EQ(ev(HOST_ACTION_VOLUME_DOWN, SDLK_d, SDL_SCANCODE_D, 0), 1);
    // An action holds four keys. Of A to E the fourth, D, still works and the fifth is dropped.
    EXPECT_EQ(ev(HOST_ACTION_VOLUME_DOWN, SDLK_e, SDL_SCANCODE_E, 0), 0);
    EXPECT_EQ(ev(HOST_ACTION_SCANLINES, SDLK_g, SDL_SCANCODE_G, KMOD_LCTRL | KMOD_RALT | KMOD_LSHIFT), 1);
    EXPECT_EQ(ev(HOST_ACTION_SCANLINES, SDLK_F6, SDL_SCANCODE_F6, 0), 0);
    EXPECT_EQ(ev(HOST_ACTION_TURBO, SDLK_TAB, SDL_SCANCODE_TAB, 0), 1);         // default kept
    EXPECT_EQ(ev(HOST_ACTION_DISPLAY_PERF, SDLK_f, SDL_SCANCODE_F, 0), 1);      // outside the section
    char buf[32];
    // The two entries before it gave no key, so the third is now the first binding, and the label
    // shows it with its modifiers in uniform case.
    EXPECT_STREQ(host_keymap_label(HOST_ACTION_SCANLINES, buf, sizeof buf), "Ctrl+Alt+Shift+G");
}

TEST_F(HostKeymap, Labels) {
    host_keymap_load(nullptr);
    char buf[32];
    // The expected text is built from SDL's own key name in capitals, so it does not depend on how
    // SDL spells it. The cast to unsigned char matters because toupper is undefined for negative
    // values.
    const std::string ret = SDL_GetKeyName(SDLK_RETURN);
    std::string want = "Alt+";
    for (char c : ret) want += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(std::string(host_keymap_label(HOST_ACTION_FULLSCREEN, buf, sizeof buf)), want);
    std::string kp;
    for (char c : std::string(SDL_GetKeyName(SDLK_KP_PLUS)))
        kp += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(std::string(host_keymap_label(HOST_ACTION_VOLUME_UP, buf, sizeof buf)), kp);
    EXPECT_STREQ(host_keymap_label(HOST_ACTION_REWIND, buf, sizeof buf), "");
    EXPECT_STREQ(host_keymap_label(9, buf, sizeof buf), "");
    // Without a buffer the result is still an empty string and not null, so a caller can print it.
    // A short buffer cuts the text: size 3 holds two letters and the terminator.
    EXPECT_STREQ(host_keymap_label(HOST_ACTION_TURBO, nullptr, 4), "");
    EXPECT_STREQ(host_keymap_label(HOST_ACTION_FULLSCREEN, buf, 3), "Al");

    load("[KeyMap]\nSaveStateMenu = None\nTurbo = ;\n");
    // None as the only entry binds nothing and does not clear the action either, so the default F7
    // stays.
    EXPECT_STREQ(host_keymap_label(HOST_ACTION_SAVE_STATE_MENU, buf, sizeof buf), "F7");

    struct Punct {
        const char* key;
        const char* label;
    };
    // Punctuation is shown as a short word. The semicolon case also proves that this character
    // starts a comment only at the head of a line, not after the equals sign.
    const Punct cases[] = {{"'", "APOS"}, {"-", "MINUS"}, {".", "DOT"}, {"/", "SLASH"},
                           {";", "SEMI"}, {"=", "EQUAL"}, {"[", "LBRK"},  {"\\", "BSLH"}, {"]", "RBRK"},
                           {"`", "GRAVE"}, {"a", "A"}};
    for (const auto& c : cases) {
        load(std::string("[KeyMap]\nTurbo = ") + c.key + "\n");
        EXPECT_STREQ(host_keymap_label(HOST_ACTION_TURBO, buf, sizeof buf), c.label) << c.key;
    }
}

}  // namespace
