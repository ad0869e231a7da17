// The synthetic game's practice match (tools/make_game_disc.py --screens practice,
// tools/game_options.py) in a headless run, driven by presses through the debug server: the
// option menu opened with Select, moved through and changed, its option bytes driving side 1;
// the pause screen opened with Start, left by Start, by its menu's resume and by its menu's quit;
// and the soft reset held in the pause.
#include "system/game_support.h"

#include <algorithm>

namespace {

using namespace system_test;

constexpr uint32_t kRecord = 0x80096298;        // GameStateRecord
constexpr uint32_t kPracticeMode = 3;
constexpr uint32_t kFighting = 0x80091FD9;       // match byte: 1 in the fighting phase
constexpr uint32_t kReplayFrame = 0x8007BDB8;    // counted by every frame of the in-play loop
constexpr uint32_t kModulePasses = 0x801FFFF0;   // the screen module's pass count (tools/game_module.S)
constexpr uint32_t kModuleResets = 0x801FFFEC;   // its passes that found the record's reset byte set
constexpr uint32_t kModuleHold = 0x801FFFE8;     // while not 0, its pass waits once counted
// The practice latch (make_game_disc.py --practice-latch, tools/game_practice_latch.S), kept by
// every tick: the ticks that found the in-play frames counted on, the module pass it last saw,
// the last pass whose match's in-play frames it found counted again from below the value they
// had at that pass, and side 1's life at the first tick that found its gauge emptied.
constexpr uint32_t kLatch = 0x801FFF80;
constexpr uint32_t kCursor = 0x8007BCB0;         // cursor byte, then option bytes 1 to 4
constexpr uint32_t kSide1Input = 0x80088F08;     // side 1's InputRecord: +0 pad word, +0x120 CPU flag
constexpr uint32_t kSideRecord0 = 0x8007C8B8, kSideRecord1 = 0x8007CB88;  // +0 life
constexpr uint32_t kSide1Gauge = 0x8007BD8C;     // side 1's gauge word of game mode 3
constexpr uint32_t kFull = 188;
constexpr uint32_t kSide0X = 0x80089030 + 0x10, kSide0StartX = 0xF000;
constexpr uint32_t kPauseMenuOpen = 0x8007B9C4, kPauseMenuPage = 0x8007BA60, kPauseMenuChoice = 0x8007BA6C;
// Item lines of the option menu, blue (15, 15, 255) as the screenshot's 5-bit colours give them.
constexpr uint32_t kItemLineColour = 0x0808F8;
// Port 1 pad words (active low).
constexpr const char* kSelect = "0xFFFE";
constexpr const char* kStart = "0xFFF7";
constexpr const char* kStartSelect = "0xFFF6";
constexpr const char* kUp = "0xFFEF";
constexpr const char* kRight = "0xFFDF";
constexpr const char* kDown = "0xFFBF";
constexpr const char* kLeft = "0xFF7F";
constexpr const char* kTriangle = "0xEFFF";
constexpr const char* kCross = "0xBFFF";

struct MenuState {
    uint32_t cursor = 0;
    uint32_t options[4] = {};
    bool operator==(const MenuState& o) const
    {
        return cursor == o.cursor && std::equal(options, options + 4, o.options);
    }
};

struct Latch {
    uint32_t played = 0;
    uint32_t pass = 0;
    uint32_t restarted = 0;
    uint32_t emptied = 0;
    uint32_t emptied_life = 0;
};

class SystemPractice : public PressedGameTest {
protected:
    Latch latch()
    {
        const std::vector<uint32_t> w = program.words(kLatch, 7);
        Latch l;
        if (w.size() != 7) return l;
        l.played = w[0];
        l.pass = w[2];
        l.restarted = w[4];
        l.emptied = w[5];
        l.emptied_life = w[6];
        return l;
    }

    // Whether the match advances: its in-play frames go on while the game's frames do. They are
    // counted by the latch, as the replay frame stops at 2700.
    bool playing()
    {
        const uint32_t played = latch().played;
        frames(kActFrames);
        return latch().played != played;
    }

    MenuState menu()
    {
        const std::vector<uint32_t> w = program.words(kCursor, 2);
        MenuState m;
        if (w.size() != 2) return m;
        m.cursor = w[0] & 0xFF;
        for (int k = 0; k < 4; ++k) m.options[k] = (k < 3 ? w[0] >> (8 * (k + 1)) : w[1]) & 0xFF;
        return m;
    }

    // Sets or clears the module's hold: its next pass waits, once counted, until it is cleared.
    void hold_passes(bool on)
    {
        char line[96];
        std::snprintf(line, sizeof line, "{\"cmd\":\"write_ram\",\"id\":16,\"addr\":\"0x%08X\",\"val\":\"%d\"}",
                      kModuleHold, on ? 1 : 0);
        program.request(line);
    }

    // A press that leaves the match: the frames it takes are not waited out, as the module's hold
    // stops the game's frames.
    void leave_with(const char* buttons)
    {
        const Json r = program.request(std::string("{\"cmd\":\"press\",\"id\":8,\"buttons\":\"") + buttons +
                                       "\",\"frames\":" + std::to_string(kHeldFrames) + "}");
        ASSERT_TRUE(r["ok"].boolean) << r.text;
    }

    // Waits for the next match's fighting phase. With pass 0, any pass's. Otherwise the module
    // holds its pass (hold_passes(true) came before the match was left) until the latch has seen
    // it with the in-play frames the last match left; once released, the latch finds them
    // counted again from below that value in this pass, which it keeps.
    void fighting(uint32_t pass)
    {
        const std::string what = "the practice match's fighting phase (module pass " + std::to_string(pass) + ")";
        if (pass != 0) {
            ASSERT_TRUE(wait_until([&] { return latch().pass == pass; }, what + ": the pass held"));
            hold_passes(false);
            ASSERT_TRUE(wait_until([&] { return latch().restarted == pass; },
                                   what + ": the in-play frames counted again"));
        }
        ASSERT_TRUE(wait_until([&] { return byte(kFighting) == 1 && program.word(kReplayFrame) >= 1; }, what));
    }

};

// The practice match: game mode 3 with no computer side, so side 1's input record is flagged and
// the option bytes (all 0) drive it: nothing held. Side 0's hits empty side 1's gauge and the
// play restarts. Select opens the option menu over the paused
// match: right and left move the cursor over the six items (wrapping), up and down change the
// option byte of items 0 to 3 (wrapping), cross on them does nothing, and the screen shows the
// item lines. Cross on item 5 leaves the menu and, through the continuation the game's table
// names for it, the match; in the next match the option bytes act: side 1 holds up, side 0's
// gauge value is held at its top, its level byte follows option 4. The next opening starts on item 5; cross on item 4 ends that match
// too; triangle closes the menu with the cursor back on item 0 and the match playing on.
// Start pauses the match; Start again resumes it. In the pause, Select opens its menu: cross
// resumes; down, cross, up, cross quits the match, and the screen runner starts the next. In
// that one's pause, Start and Select held together for more than 120 frames soft-reset it.
TEST_F(SystemPractice, OptionMenuAndPauseScreen)
{
    std::string log;
    ASSERT_TRUE(
        run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--screens", "practice",
                  "--practice-latch"},
                 &log))
        << log;
    ASSERT_TRUE(program.start(dir, disc_args(dir / "game.iso"))) << program.output();
    fighting(0);
    uint32_t pass = program.word(kModulePasses);
    ASSERT_EQ(byte(kRecord + 4), kPracticeMode);
    EXPECT_EQ(half(kSide1Input + 0x120), 1u) << "side 1 not handed to the option bytes";
    EXPECT_EQ(menu(), MenuState{});
    EXPECT_EQ(half(kSide1Input), 0u);
    ASSERT_TRUE(playing());

    // Side 0 walks in and hits, twice, by the input route: in game mode 3 the hits lower side 1's
    // gauge word, not its life; once the gauge is empty the play restarts: the gauge is full
    // again and side 0 back at its start.
    ASSERT_EQ(latch().emptied, 0u);
    program.request("{\"cmd\":\"input_route_clear\",\"id\":12}");
    for (int n = 0; n < 2; ++n)
        for (const auto& [step_frames, buttons] : {std::pair{30, 0xFFDF}, {1, 0xBFFF}, {29, 0xFFFF}})
            program.request("{\"cmd\":\"input_route_append\",\"id\":13,\"frames\":" + std::to_string(step_frames) +
                            ",\"buttons\":" + std::to_string(buttons) + "}");
    ASSERT_TRUE(program.request("{\"cmd\":\"input_route_start\",\"id\":14}")["ok"].boolean);
    // The empty gauge lasts 120 frames: the latch keeps it with side 1's life.
    ASSERT_TRUE(wait_until([&] { return latch().emptied == 1; }, "side 1's gauge emptied by the hits"));
    EXPECT_EQ(latch().emptied_life, kFull);
    ASSERT_TRUE(wait_until([&] { return half(kSide1Gauge) == kFull; }, "the restart of play"));
    EXPECT_EQ(program.word(kSide0X), kSide0StartX);
    EXPECT_FALSE(program.request("{\"cmd\":\"input_route_status\",\"id\":15}")["active"].boolean);

    // The option menu.
    press(kSelect);
    EXPECT_FALSE(playing()) << "the option menu did not open";
    // A shot can land between the frame's draw environment, which clears the buffer still shown,
    // and its display environment: one flat colour. Then another shot is taken.
    std::set<uint32_t> shown;
    for (int n = 0; n < 3 && shown.size() <= 1; ++n) {
        Json shot = program.request("{\"cmd\":\"screenshot\",\"id\":9,\"path\":\"menu.png\"}");
        ASSERT_TRUE(shot["ok"].boolean) << shot.text;
        shown = colours_of(screenshot_pixels(dir / "menu.png"));
    }
    EXPECT_TRUE(shown.count(kItemLineColour)) << "no item line shown";
    struct Step {
        const char* buttons;
        MenuState want;
    };
    const Step steps[] = {
        {kUp, {0, {2, 0, 0, 0}}},    {kRight, {1, {2, 0, 0, 0}}}, {kDown, {1, {2, 1, 0, 0}}},
        {kRight, {2, {2, 1, 0, 0}}}, {kDown, {2, {2, 1, 1, 0}}},  {kRight, {3, {2, 1, 1, 0}}},
        {kUp, {3, {2, 1, 1, 3}}},    {kCross, {3, {2, 1, 1, 3}}}, {kRight, {4, {2, 1, 1, 3}}},
        {kUp, {4, {2, 1, 1, 3}}},    {kRight, {5, {2, 1, 1, 3}}}, {kRight, {0, {2, 1, 1, 3}}},
        {kLeft, {5, {2, 1, 1, 3}}},
    };
    for (const Step& s : steps) {
        press(s.buttons);
        EXPECT_EQ(menu(), s.want) << "after " << s.buttons << ": cursor " << menu().cursor;
    }
    hold_passes(true);
    leave_with(kCross);
    fighting(++pass);
    EXPECT_EQ(half(kSide1Input), 0x1000u) << "option 1 does not hold side 1's up";
    EXPECT_EQ(half(kSideRecord0 + 0x20), 0x40u) << "option 3 does not hold side 0's value at its top";
    EXPECT_EQ(byte(kSideRecord0 + 0x2C1), 2u) << "option 4 not copied";
    press(kSelect);
    EXPECT_FALSE(playing());
    EXPECT_EQ(menu().cursor, 5u);
    press(kLeft);
    hold_passes(true);
    leave_with(kCross);
    fighting(++pass);
    press(kSelect);
    EXPECT_EQ(menu().cursor, 4u);
    press(kTriangle);
    EXPECT_TRUE(playing()) << "triangle did not close the menu";
    EXPECT_EQ(menu().cursor, 0u);
    EXPECT_EQ(program.word(kModulePasses), pass);

    // The pause screen: Start, then Start.
    press(kStart);
    EXPECT_FALSE(playing()) << "Start did not pause";
    EXPECT_EQ(byte(kFighting), 1u);
    press(kStart);
    EXPECT_TRUE(playing()) << "Start did not resume";
    // Its menu: resume.
    press(kStart);
    press(kSelect);
    EXPECT_EQ(program.word(kPauseMenuOpen), 1u) << "Select did not open the pause menu";
    EXPECT_FALSE(playing());
    press(kCross);
    EXPECT_EQ(program.word(kPauseMenuOpen), 0u);
    EXPECT_TRUE(playing()) << "the menu's resume did not resume";
    // Its menu: quit, through the second page.
    press(kStart);
    press(kSelect);
    press(kDown);
    EXPECT_EQ(program.word(kPauseMenuChoice), 1u);
    press(kCross);
    EXPECT_EQ(program.word(kPauseMenuPage), 1u);
    press(kUp);
    hold_passes(true);
    leave_with(kCross);
    fighting(++pass);
    EXPECT_EQ(byte(kRecord + 0x9B), 0u);

    // The soft reset: Start and Select held in the pause; the next match follows. The reset byte
    // lasts from the reset to the screen runner's next module call, which counts it and holds
    // the pass until the input is cleared (held on, it would end the next match too).
    press(kStart);
    EXPECT_FALSE(playing());
    ASSERT_EQ(program.word(kModuleResets), 0u);
    hold_passes(true);
    program.request(std::string("{\"cmd\":\"set_input\",\"id\":10,\"buttons\":\"") + kStartSelect + "\"}");
    const bool reset = wait_until([&] { return program.word(kModuleResets) == 1; }, "the soft reset");
    program.request("{\"cmd\":\"clear_input\",\"id\":11}");
    EXPECT_TRUE(reset);
    fighting(++pass);
    EXPECT_EQ(program.word(kModuleResets), 1u);

    EXPECT_FALSE(program.ended());
    EXPECT_EQ(program.quit(), 0) << program.output();
}

}  // namespace
