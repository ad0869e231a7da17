// The program in a real X window, driven as a player drives it: keys pressed in the window and
// the buttons of a (virtual) controller reach the guest's pad through the BIOS pad driver, and
// the save-state menu opens on its hotkey or pad chord, is drawn in the window, saves a slot
// with its thumbnail and loads it back.
#include "system/x_display.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace {

using namespace system_test;

constexpr int kBootSeconds = 240;
constexpr int kWaitSeconds = 60;
constexpr uint32_t kReleased = 0xFFFF;

// Share of the pixels that have colour rgb.
double share_of(const XDisplay::Image& image, uint32_t rgb)
{
    if (image.pixels.empty()) return 0.0;
    return static_cast<double>(std::count(image.pixels.begin(), image.pixels.end(), rgb)) / image.pixels.size();
}

// Share of the pixels in the colours of the menu's panel, its header and footer bands and the
// cards of the slots not selected: most of the menu's image.
double menu_share(const XDisplay::Image& image)
{
    return share_of(image, 0x0F1118) + share_of(image, 0x171B25) + share_of(image, 0x191D27);
}

class SystemWindow : public WindowSystemTest {
protected:
    // Boots programs/<source> as GAME.EXE in a window with the software renderer, and gives
    // the window the keyboard focus.
    void boot(Program& program, const std::string& source, const std::vector<std::string>& env = {},
              const std::string& more_description = "")
    {
        const fs::path exe = build_program(source);
        write_game_description(exe, 0x801FFF00);
        std::ofstream(dir / "game.toml", std::ios::app) << more_description;
        const std::string cnf = "BOOT = cdrom:\\GAME.EXE;1\\nTCB = 4\\nEVENT = 16\\nSTACK = 801FFF00\\n";
        const auto discs = build_disc("window", {{"GAME.EXE", exe}}, &cnf);
        ASSERT_EQ(discs.count("iso"), 1u);
        std::vector<std::string> args = disc_args(discs.at("iso"));
        args.insert(args.end(), {"--renderer", "software"});
        ASSERT_TRUE(start_windowed(program, args, env)) << program.output() << display.log();
        ASSERT_TRUE(program.wait_word(kResult, kResultDone, kBootSeconds)) << program.output();
        window = display.find_window(program.pid(), kWaitSeconds);
        ASSERT_FALSE(window.empty()) << "no window\n" << program.output();
        ASSERT_TRUE(display.focus(window));
    }

    // Polls until pred holds or seconds pass (stretched by the machine's load: what is waited
    // for here comes from the host, a key, a button or the menu); the last value read.
    template <typename Read, typename Pred>
    static uint32_t wait_for(Read read, Pred pred, int seconds = kWaitSeconds)
    {
        const HostLimit limit(seconds);
        uint32_t v = read();
        while (!pred(v) && !limit.passed()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            v = read();
        }
        return v;
    }

    // Waits until the menu is drawn in the window (shown), or is gone from it.
    bool menu_drawn(bool shown)
    {
        const HostLimit limit(kWaitSeconds);
        while (!limit.passed()) {
            const double share = menu_share(display.capture(window));
            if (shown ? share > 0.4 : share < 0.05) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << (shown ? "the menu is not drawn in the window" : "the menu stays in the window");
        return false;
    }

    // Presses the menu hotkey and waits until the menu is drawn in the window.
    bool open_menu() { return display.key("F7") && menu_drawn(true); }

    // The save-state status once no request is pending: its generation, 0 while one is (or
    // while the server is busy, as it is with the menu open).
    uint32_t finished_generation(Program& program)
    {
        Json status = program.request("{\"cmd\":\"savestate_status\",\"id\":1}");
        return status["pending"].text == "0" ? static_cast<uint32_t>(status["generation"].u64()) : 0u;
    }

    std::string window;
};

// The first pad's buttons as the test program copies them from the driver's buffer, once the
// pad has answered (status 0).
uint32_t pad_buttons(Program& program)
{
    const uint32_t pad = program.word(kResult + 8);
    return (pad & 0xFF) == 0 ? pad >> 16 : 0xDEAD0000 | (pad & 0xFF);
}

using SystemWindowPad = SystemWindow;

// Default keyboard binds: the key held shows as its bit cleared in the active-low button word
// the guest reads; releasing it sets the bit again.
TEST_F(SystemWindowPad, DefaultKeysReachTheGuestPadAndReleaseClearsThem)
{
    struct Case {
        const char* key;
        uint16_t bit;
    };
    const Case cases[] = {{"x", 0x4000}, {"Return", 0x0008}, {"Left", 0x0080}, {"a", 0x1000}, {"q", 0x0400}};
    Program program;
    boot(program, "pad_read.c");
    auto read = [&] { return pad_buttons(program); };
    ASSERT_EQ(wait_for(read, [](uint32_t v) { return v == kReleased; }), kReleased) << program.output();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const uint32_t held = kReleased & ~uint32_t{c.bit};
        ASSERT_TRUE(display.key_down(c.key));
        EXPECT_EQ(wait_for(read, [&](uint32_t v) { return v == held; }), held);
        ASSERT_TRUE(display.key_up(c.key));
        EXPECT_EQ(wait_for(read, [](uint32_t v) { return v == kReleased; }), kReleased);
    }
    EXPECT_EQ(program.quit(), 0) << program.output();
}

using SystemWindowController = SystemWindow;

// The controller loaded into the program (tests/system/preload): its pipe, open once the
// program has attached it.
class TestController {
public:
    explicit TestController(const fs::path& pipe) : pipe_(pipe) {}
    ~TestController()
    {
        if (fd_ >= 0) close(fd_);
    }

    bool wait_attached(int seconds)
    {
        const HostLimit limit(seconds);
        while (fd_ < 0 && !limit.passed()) {
            fd_ = open(pipe_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);  // fails until a reader has it
            if (fd_ < 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return fd_ >= 0;
    }

    bool button(int index, bool down)
    {
        const std::string line = "b " + std::to_string(index) + (down ? " 1\n" : " 0\n");
        return write(fd_, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    }

private:
    fs::path pipe_;
    int fd_ = -1;
};

std::vector<std::string> controller_env(const fs::path& pipe)
{
    std::string preload = CORV_VIRTUAL_CONTROLLER;
#ifdef CORV_SANITIZER_RUNTIME
    preload = std::string(CORV_SANITIZER_RUNTIME) + ":" + preload;
#endif
    return {"LD_PRELOAD=" + preload, "CORV_TEST_CONTROLLER_PIPE=" + pipe.string()};
}

// With no controller in the machine, SDL's virtual one stands in: the program opens it as player
// 1's device (a game controller, as the game description asks), and its buttons reach the guest
// through the default controller map.
TEST_F(SystemWindowController, ButtonsReachTheGuestPadAndReleaseClearsThem)
{
    struct Case {
        int button;  // SDL game-controller numbering
        uint16_t bit;
    };
    const Case cases[] = {{0, 0x4000}, {1, 0x2000}, {6, 0x0008}, {11, 0x0010}, {9, 0x0400}};
    const fs::path pipe = dir / "controller.pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    Program program;
    boot(program, "pad_read.c", controller_env(pipe), "[controller]\np1_device = \"gamepad\"\n");
    TestController controller(pipe);
    ASSERT_TRUE(controller.wait_attached(kWaitSeconds)) << program.output();
    auto read = [&] { return pad_buttons(program); };
    ASSERT_EQ(wait_for(read, [](uint32_t v) { return v == kReleased; }), kReleased) << program.output();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const uint32_t held = kReleased & ~uint32_t{c.bit};
        ASSERT_TRUE(controller.button(c.button, true));
        EXPECT_EQ(wait_for(read, [&](uint32_t v) { return v == held; }), held);
        ASSERT_TRUE(controller.button(c.button, false));
        EXPECT_EQ(wait_for(read, [](uint32_t v) { return v == kReleased; }), kReleased);
    }
    EXPECT_EQ(program.quit(), 0) << program.output();
}

// The pad's own way into the save-state menu: the chord Back with the right shoulder opens it,
// X saves the selected slot (closing the menu), A loads it.
TEST_F(SystemWindowController, ChordOpensTheMenuWhereXSavesAndALoads)
{
    constexpr int kA = 0, kX = 2, kBack = 4, kRightShoulder = 10;
    const fs::path pipe = dir / "controller.pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    Program program;
    boot(program, "pad_read.c", controller_env(pipe), "[controller]\np1_device = \"gamepad\"\n");
    TestController controller(pipe);
    ASSERT_TRUE(controller.wait_attached(kWaitSeconds)) << program.output();
    auto generation = [&] { return finished_generation(program); };
    struct Step {
        int button;
        const char* op;
    };
    for (const Step& step : {Step{kX, "save"}, Step{kA, "load"}}) {
        SCOPED_TRACE(step.op);
        const uint32_t before = generation();
        ASSERT_TRUE(controller.button(kBack, true));
        ASSERT_TRUE(controller.button(kRightShoulder, true));
        ASSERT_TRUE(menu_drawn(true));
        ASSERT_TRUE(controller.button(kRightShoulder, false));
        ASSERT_TRUE(controller.button(kBack, false));
        ASSERT_TRUE(controller.button(step.button, true));
        ASSERT_TRUE(menu_drawn(false));
        ASSERT_TRUE(controller.button(step.button, false));
        ASSERT_EQ(wait_for(generation, [&](uint32_t g) { return g > before; }), before + 1) << program.output();
        Json status = program.request("{\"cmd\":\"savestate_status\",\"id\":1}");
        EXPECT_EQ(status["last_op"].text, step.op);
        EXPECT_EQ(status["last_ok"].u64(), 1u) << program.output();
    }
    EXPECT_EQ(program.quit(), 0) << program.output();
}

using SystemWindowSaveState = SystemWindow;

constexpr uint32_t kMarker = kResult + 16;  // a byte of RAM the test program leaves alone

void set_marker(Program& program, uint32_t value)
{
    char line[128];
    std::snprintf(line, sizeof line, "{\"cmd\":\"write_ram\",\"id\":1,\"addr\":\"0x%08X\",\"val\":\"0x%02X\"}",
                  kMarker, value);
    program.request(line);
    ASSERT_EQ(program.word(kMarker) & 0xFF, value);
}

// F7 opens the menu over the held frame; "s" saves slot 1 with its thumbnail and closes the menu;
// after the guest ran on and its RAM changed, F7 and "l" bring back the RAM as saved.
TEST_F(SystemWindowSaveState, MenuHotkeySavesASlotAndLoadsItBack)
{
    Program program;
    boot(program, "vblank_count.c");
    auto count = [&] { return program.word(kResult + 4); };
    ASSERT_GE(wait_for(count, [](uint32_t v) { return v >= 1 && v != 0xDEADDEAD; }), 1u) << program.output();
    EXPECT_LT(menu_share(display.capture(window)), 0.05) << "the menu is not open yet";

    set_marker(program, 0x5A);

    ASSERT_TRUE(open_menu());
    ASSERT_TRUE(display.key("s"));
    auto generation = [&] { return finished_generation(program); };
    ASSERT_EQ(wait_for(generation, [](uint32_t g) { return g >= 1; }), 1u) << program.output();
    Json saved = program.request("{\"cmd\":\"savestate_status\",\"id\":1}");
    EXPECT_EQ(saved["last_op"].text, "save");
    EXPECT_EQ(saved["last_ok"].u64(), 1u) << program.output();
    EXPECT_EQ(saved["last_slot"].u64(), 0u);

    const fs::path slot = dir / "cards" / "zozodira" / "state_80010000_slot00.pst";
    const fs::path thumb = dir / "cards" / "zozodira" / "state_80010000_slot00.thumb";
    ASSERT_TRUE(fs::exists(slot)) << program.output();
    ASSERT_TRUE(fs::exists(thumb));
    EXPECT_EQ(fs::file_size(thumb), 49164u);
    std::ifstream thumb_in(thumb, std::ios::binary);
    char magic[4] = {};
    thumb_in.read(magic, 4);
    EXPECT_EQ(std::string(magic, 4), "PSTH");

    // The guest runs on and its RAM changes.
    const uint32_t at_save = count();
    set_marker(program, 0xA5);
    ASSERT_GT(wait_for(count, [&](uint32_t v) { return v > at_save && v != 0xDEADDEAD; }), at_save);

    // Keys queued behind the menu key in the same frame go to the game, so the next key waits
    // for the menu to show.
    ASSERT_TRUE(open_menu());
    ASSERT_TRUE(display.key("l"));
    ASSERT_EQ(wait_for(generation, [](uint32_t g) { return g >= 2; }), 2u) << program.output();
    Json loaded = program.request("{\"cmd\":\"savestate_status\",\"id\":1}");
    EXPECT_EQ(loaded["last_op"].text, "load");
    EXPECT_EQ(loaded["last_ok"].u64(), 1u) << program.output();
    EXPECT_EQ(program.word(kMarker) & 0xFF, 0x5Au) << "guest RAM as saved";
    EXPECT_EQ(program.quit(), 0) << program.output();
}

}  // namespace
