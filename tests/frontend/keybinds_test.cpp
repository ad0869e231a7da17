#include "frontend/frontend.h"
#include "frontend/input_internal.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

uint32_t g_mouse = 0;
uint32_t fake_mouse() { return g_mouse; }

class Keybinds : public ::testing::Test {
protected:
    void SetUp() override {
        psx_keybinds_reset_for_tests();
        psx_keybinds_set_mouse_source_for_tests(fake_mouse);
        g_mouse = 0;
        dir_ = fs::temp_directory_path() /
               ("corv_keys_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::fill(std::begin(keys_), std::end(keys_), 0);
    }
    void TearDown() override {
        psx_keybinds_reset_for_tests();
        fs::remove_all(dir_);
    }
    std::string exe() const { return (dir_ / "corvantis.exe").string(); }
    std::string path() const { return (dir_ / "keybinds.ini").string(); }
    void write(const std::string& text) { std::ofstream(path(), std::ios::binary) << text; }
    std::string read() {
        std::ifstream in(path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path dir_;
    uint8_t keys_[SDL_NUM_SCANCODES];
};

TEST_F(Keybinds, DefaultFileExactBytes) {
    psx_keybinds_init(exe().c_str());
    const std::string text = read();
    const std::string header_end = "route a port to \"Keyboard\").\n\n[player1]\n";
    const size_t at = text.find(header_end);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(at + header_end.size() - std::string("[player1]\n").size(), 934u);
    EXPECT_NE(text.find("[player1]\nup        = Up\ndown      = Down\n"), std::string::npos);
    EXPECT_NE(text.find("select    = Right Shift\n"), std::string::npos);
    EXPECT_NE(text.find("rs_right  = None\n\n[player2]\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 18), "rs_right  = None\n\n");
}

TEST_F(Keybinds, ExistingFileIsKeptWhenUnreadable) {
    write("[player1]\ncross = Z\n");
    fs::permissions(path(), fs::perms::none);
    if (std::ifstream(path())) GTEST_SKIP() << "running with permission to read anything";
    psx_keybinds_init(exe().c_str());
    fs::permissions(path(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(read(), "[player1]\ncross = Z\n");
}

TEST_F(Keybinds, ExistingPathIsNeverReplaced) {
    fs::create_directories(path());  // exists, reads as nothing
    psx_keybinds_init(exe().c_str());
    EXPECT_TRUE(fs::is_directory(path()));
    EXPECT_EQ(psx_keybinds_get_button(1, 4), SDL_SCANCODE_X);
}

TEST_F(Keybinds, FileGrammar) {
    write("# comment\n"
          "cross = Q\n"  // no player yet
          "[player1]\n"
          "CROSS = X, Mouse1\n"
          "circle = None, Space\n"
          "square = enter\n"
          "triangle = rmb\n"
          "bogus = A\n"
          "[Player3]\n"
          "cross = P\n"
          "[player 2]\n"
          "cross = nonsense\n"
          "[player5]\n"
          "l1 = mouse x2\n");
    psx_keybinds_init(exe().c_str());
    EXPECT_EQ(psx_keybinds_get_button(1, 4), SDL_SCANCODE_X);
    EXPECT_EQ(psx_keybinds_get_button_alt(1, 4), 513);
    EXPECT_EQ(psx_keybinds_get_button(1, 5), 0);
    EXPECT_EQ(psx_keybinds_get_button_alt(1, 5), SDL_SCANCODE_SPACE);
    EXPECT_EQ(psx_keybinds_get_button(1, 6), SDL_SCANCODE_RETURN);
    EXPECT_EQ(psx_keybinds_get_button(1, 7), 515);
    // "[Player3]" is not a player header; "[player 2]" is (blanks before the number).
    EXPECT_EQ(psx_keybinds_get_button(3, 4), SDL_SCANCODE_X);
    EXPECT_EQ(psx_keybinds_get_button(2, 4), 0);
    EXPECT_EQ(psx_keybinds_get_button(5, 8), 517);
    EXPECT_EQ(psx_keybinds_get_button(5, 4), SDL_SCANCODE_X);  // rows not named keep their codes

    psx_keybinds_save();
    const std::string text = read();
    EXPECT_NE(text.find("cross     = X, Mouse1\n"), std::string::npos);
    EXPECT_NE(text.find("circle    = None, Space\n"), std::string::npos);
}

TEST_F(Keybinds, AllUnboundRowFallsBackToDefaults) {
    std::string text = "[player2]\n";
    for (int i = 0; i < psx_keybinds_button_count(); ++i)
        text += std::string(psx_keybinds_button_name(i)) + " = None, Space\n";
    text += "[player3]\n";
    for (int i = 1; i < 24; ++i) text += std::string(psx_keybinds_button_name(i)) + " = None\n";
    write(text);
    psx_keybinds_init(exe().c_str());
    EXPECT_EQ(psx_keybinds_get_button(2, 4), SDL_SCANCODE_X);
    EXPECT_EQ(psx_keybinds_get_button_alt(2, 4), SDL_SCANCODE_SPACE);  // alternates untouched
    EXPECT_EQ(psx_keybinds_get_button(3, 4), 0);
    EXPECT_EQ(psx_keybinds_get_button(3, 0), SDL_SCANCODE_UP);  // one code left: no fallback
}

TEST_F(Keybinds, PadWordSticksAndMouse) {
    psx_keybinds_set_button_alt(1, 4, 513);
    keys_[SDL_SCANCODE_RETURN] = 1;
    EXPECT_EQ(psx_keybinds_pad_word(keys_, 1), 0xFFF7);
    g_mouse = 1;  // left button
    EXPECT_EQ(psx_keybinds_pad_word(keys_, 1), 0xBFF7);
    EXPECT_EQ(psx_keybinds_pad_word(keys_, 6), 0xFFFF);
    EXPECT_EQ(psx_keybinds_pad_word(nullptr, 1), 0xFFFF);

    keys_[SDL_SCANCODE_LEFT] = keys_[SDL_SCANCODE_RIGHT] = 1;
    keys_[SDL_SCANCODE_UP] = keys_[SDL_SCANCODE_DOWN] = 1;
    uint8_t sticks[4] = {128, 128, 7, 9};
    psx_keybinds_sticks(keys_, 2, sticks);
    EXPECT_EQ(sticks[0], 255);
    EXPECT_EQ(sticks[1], 255);
    EXPECT_EQ(sticks[2], 7);
    EXPECT_EQ(sticks[3], 9);
    EXPECT_EQ(psx_keybinds_dpad_active(keys_, 2), 1);
    EXPECT_EQ(psx_keybinds_dpad_active(keys_, 0), 0);
}

TEST_F(Keybinds, EditingOperationsRefuseOtherPlayers) {
    psx_keybinds_set_button(6, 4, 99);
    psx_keybinds_set_button_alt(6, 4, 99);
    psx_keybinds_set_button_alt(0, 4, 99);
    EXPECT_EQ(psx_keybinds_get_button(1, 4), SDL_SCANCODE_X);
    EXPECT_EQ(psx_keybinds_get_button_alt(1, 4), 0);
    EXPECT_EQ(psx_keybinds_get_button_alt(6, 4), 0);
    EXPECT_EQ(psx_keybinds_get_button(1, 24), 0);
    EXPECT_STREQ(psx_keybinds_button_name(24), "?");
    EXPECT_STREQ(psx_keybinds_button_label(4), "Cross (X)");
    psx_keybinds_set_button(2, 4, 5);
    psx_keybinds_set_button_alt(2, 4, 6);
    psx_keybinds_reset_player(2);
    EXPECT_EQ(psx_keybinds_get_button(2, 4), SDL_SCANCODE_X);
    EXPECT_EQ(psx_keybinds_get_button_alt(2, 4), 0);
}

struct PathCase {
    const char* program;
    const char* want;
};

TEST_F(Keybinds, PathDerivation) {
    const PathCase cases[] = {
        {"corvantis.exe", "keybinds.ini"},
    };
    for (const auto& c : cases) {
        const fs::path old = fs::current_path();
        fs::current_path(dir_);
        psx_keybinds_init(c.program);
        EXPECT_TRUE(fs::exists(dir_ / c.want));
        fs::current_path(old);
    }
    const fs::path sub = dir_ / "bin";
    fs::create_directories(sub);
    psx_keybinds_init(sub.string().c_str());  // no dot: a directory
    EXPECT_TRUE(fs::exists(sub / "keybinds.ini"));
    psx_keybinds_init((sub.string() + "/").c_str());
    psx_keybinds_init((dir_ / "x.y" / "run.exe").string().c_str());  // missing folder: no crash
}

}  // namespace
