// The first use in a real window: started with a game description and no disc, the program
// asks for the disc in its box and its file-open dialog (GTK's, driven here with xdotool),
// boots the disc chosen there and remembers it in disc.cfg beside itself. Each dialog's window is
// off the screen by the time the program goes on past it.
#include "system/x_display.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

namespace {

using namespace system_test;

constexpr int kBootSeconds = 240;
// Host limits, stretched by the machine's load (HostLimit): from the start of the sanitizer
// build to its first box; from a path entered in the file chooser to its closing.
constexpr int kWindowSeconds = 120;
constexpr int kChooserSeconds = 30;

const char kDiscBox[] = "game disc image needed";
const char kDiscDialog[] = "Step 2 of 2: select";
const char kNotFoundBox[] = "Disc Image Not Found";
const char kGameWindow[] = "Tolvarine Recompiled";
const char kBiosBox[] = "PlayStation BIOS needed";
const char kBiosDialog[] = "Step 1 of 2: select PlayStation BIOS";

std::string file_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DialogSystemTest : public WindowSystemTest {
protected:
    void SetUp() override
    {
        WindowSystemTest::SetUp();
        if (HasFatalFailure()) return;
        // A link to the program in the work folder: the program keeps disc.cfg beside itself.
        program_file = dir / "corvantis";
        std::error_code ec;
        fs::create_hard_link(CORV_PROGRAM, program_file, ec);
        if (ec) fs::copy_file(CORV_PROGRAM, program_file, ec);
        ASSERT_FALSE(ec) << ec.message();
        write_gtk_settings();
        const fs::path exe = build_program("vblank_count.c");
        write_game_description(exe, 0x801FFF00);
        const std::string cnf = "BOOT = cdrom:\\GAME.EXE;1\\nTCB = 4\\nEVENT = 16\\nSTACK = 801FFF00\\n";
        discs = build_disc("dialog", {{"GAME.EXE", exe}}, &cnf, "cue");
        ASSERT_EQ(discs.count("cue"), 1u);
    }

    // GTK's settings (a key file), recent files and caches stay in the work folder, and it
    // looks for no session bus (settings store, accessibility).
    std::vector<std::string> program_env() const
    {
        const std::string home = dir.string();
        return {"HOME=" + home,
                "XDG_DATA_HOME=" + home + "/xdg/data",
                "XDG_CONFIG_HOME=" + home + "/xdg/config",
                "XDG_CACHE_HOME=" + home + "/xdg/cache",
                "GSETTINGS_BACKEND=keyfile",
                "NO_AT_BRIDGE=1"};
    }

    // The file chooser opens on the program's folder. Opened on its recent files (GTK's
    // default), it passes over the Return of a typed path until it has gone to that path's
    // folder, which it does in its own time.
    void write_gtk_settings() const
    {
        const fs::path folder = dir / "xdg" / "config" / "glib-2.0" / "settings";
        fs::create_directories(folder);
        std::ofstream(folder / "keyfile") << "[org/gtk/settings/file-chooser]\nstartup-mode='cwd'\n";
    }

    std::vector<std::string> args() const { return {"--memcard-dir", (dir / "cards").string()}; }
    std::vector<std::string> args_more;

    // Starts the linked program in a window on a thread of its own: it shows its dialogs
    // before its debug server listens, and start() returns once that answers (or the
    // program ended).
    std::jthread launch(Program& program, bool& started)
    {
        program.set_program(program_file);
        return std::jthread([this, &program, &started] {
            std::vector<std::string> env = display.env();
            const std::vector<std::string> more = program_env();
            env.insert(env.end(), more.begin(), more.end());
            std::vector<std::string> all = args();
            all.insert(all.end(), args_more.begin(), args_more.end());
            started = program.start(dir, all, env, true);
        });
    }

    // Whether the window is mapped on the display now; nullopt when the window list could not
    // be read.
    std::optional<bool> on_screen(const std::string& window) const
    {
        const std::optional<std::vector<std::string>> ids = display.visible_windows();
        if (!ids) return std::nullopt;
        return std::find(ids->begin(), ids->end(), window) != ids->end();
    }

    // The names of the windows on the screen now, for a failure's report.
    std::string windows_shown() const
    {
        std::string out = "windows on the screen:";
        for (const std::string& id : display.visible_windows().value_or(std::vector<std::string>()))
            out += "\n  " + id + " " + display.xdotool({"getwindowname", id}).output;
        return out + "\n";
    }

    // The program goes on past a dialog only once the dialog's window is off the screen, so
    // when it has gone on (shows its next window, writes its file), every window answered
    // before is gone.
    void expect_answered_gone(const std::string& next) const
    {
        const std::optional<std::vector<std::string>> ids = display.visible_windows();
        ASSERT_TRUE(ids) << "the display's windows could not be listed at " << next;
        for (const std::string& id : answered)
            EXPECT_EQ(std::find(ids->begin(), ids->end(), id), ids->end())
                << "window " << id << " answered before is still on the screen at " << next;
    }

    // The id of a visible window whose title holds part, waited for up to seconds (stretched
    // by the load); "" when none came. A window already answered is passed over.
    std::string wait_window(const std::string& part, int seconds) const
    {
        const HostLimit limit(seconds);
        do {
            for (const std::string& id : display.visible_windows(0).value_or(std::vector<std::string>())) {
                if (answered.count(id)) continue;
                const ToolRun name = display.xdotool({"getwindowname", id});
                if (name.status == 0 && name.output.find(part) != std::string::npos) return id;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } while (!limit.passed());
        return "";
    }

    // Gives window the keyboard and press()es keys there until the window takes them: it goes
    // off the screen, or taken() (what the program does next) holds, and then it must be gone.
    // Whether the keys reach it is host time (keys that come before a box or an entry takes
    // input are lost), so they are pressed again, and each try is limited in host seconds
    // stretched by the load. False after the last try.
    template <typename Press, typename Taken>
    bool press_until_taken(const std::string& window, const std::string& what, Press press, Taken taken)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            EXPECT_TRUE(display.focus(window)) << what;
            if (!press()) return false;
            const HostLimit limit(kChooserSeconds);
            while (!limit.passed()) {
                if (taken()) {
                    const std::optional<bool> shown = on_screen(window);
                    EXPECT_TRUE(shown) << "the display's windows could not be listed";
                    EXPECT_FALSE(shown.value_or(true)) << what << " is still on the screen after the run went on";
                    return true;
                }
                // Gone only by a whole list: a partial one can miss a window still shown.
                if (on_screen(window) == false) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        return false;
    }

    // Waits for the window titled with part and presses keys there, which close it.
    void answer(const std::string& part, const std::vector<std::string>& keys, Program& program)
    {
        const std::string window = wait_window(part, kWindowSeconds);
        ASSERT_FALSE(window.empty()) << "no window '" << part << "'\n" << program.output();
        expect_answered_gone(part);
        answered.insert(window);
        const auto press = [&] {
            for (const std::string& k : keys)
                if (!display.key(k)) return false;
            return true;
        };
        ASSERT_TRUE(press_until_taken(window, part, press, [] { return false; }))
            << "the window '" << part << "' did not take " << keys.front() << "\n" << program.output();
    }

    // Opens the location entry of the file chooser titled with dialog and enters path there,
    // until the chooser takes it (its window goes, or taken() holds).
    template <typename Taken>
    void choose(const fs::path& path, Program& program, const char* dialog, Taken taken)
    {
        const std::string window = wait_window(dialog, kWindowSeconds);
        ASSERT_FALSE(window.empty()) << "no window '" << dialog << "'\n" << program.output();
        expect_answered_gone(dialog);
        answered.insert(window);
        const auto press = [&] {
            for (const char* k : {"ctrl+l", "ctrl+a"})
                if (!display.key(k)) return false;
            return display.type(path.string()) && display.key("Return");
        };
        ASSERT_TRUE(press_until_taken(window, "the file chooser", press, taken))
            << "the file chooser did not take " << path;
    }

    // Ids of the windows answered so far.
    std::set<std::string> answered;
    fs::path program_file;
    std::map<std::string, fs::path> discs;
};

// One suite per case: each suite is a process of its own, so they run side by side.
class SystemDiscDialog : public DialogSystemTest {};
class SystemDiscDialogCancel : public DialogSystemTest {};
class SystemBiosDialog : public DialogSystemTest {};

// The .cue chosen in the dialog boots, and disc.cfg holds its .bin (the path as validated);
// the next run takes the disc from disc.cfg without asking: headless, where any prompt would
// end the run.
TEST_F(SystemDiscDialog, ChosenDiscBootsAndIsRememberedForTheNextRun)
{
    const fs::path cue = discs.at("cue");
    const fs::path bin = fs::path(cue).replace_extension(".bin");
    ASSERT_TRUE(fs::exists(bin));
    {
        Program program;
        bool started = false;
        {
            std::jthread starter = launch(program, started);
            ASSERT_NO_FATAL_FAILURE(answer(kDiscBox, {"Return"}, program));
            ASSERT_NO_FATAL_FAILURE(
                choose(cue, program, kDiscDialog, [&] { return fs::exists(dir / "disc.cfg"); }));
        }
        ASSERT_TRUE(started) << windows_shown() << program.output();
        ASSERT_TRUE(program.wait_word(kResult, kResultDone, kBootSeconds)) << program.output();
        expect_answered_gone("the game's run");
        EXPECT_FALSE(wait_window(kGameWindow, kWindowSeconds).empty()) << "the game's window after the dialog";
        EXPECT_EQ(file_text(dir / "disc.cfg"), bin.string() + "\n");
        EXPECT_EQ(program.quit(), 0) << program.output();
    }
    Program again;
    again.set_program(program_file);
    ASSERT_TRUE(again.start(dir, args(), program_env())) << again.output();
    ASSERT_TRUE(again.wait_word(kResult, kResultDone, kBootSeconds)) << again.output();
    EXPECT_EQ(again.output().find("cannot prompt"), std::string::npos) << again.output();
    EXPECT_EQ(again.quit(), 0) << again.output();
    EXPECT_EQ(file_text(dir / "disc.cfg"), bin.string() + "\n");
}

// A chosen file that is no disc image is refused in its box and the dialog comes again;
// cancelling it ends the run, with nothing remembered.
TEST_F(SystemDiscDialogCancel, RefusedChoiceAsksAgainAndCancelEndsTheRun)
{
    const fs::path broken = dir / "discs" / "broken.chd";
    std::ofstream(broken, std::ios::binary) << "not a disc image";
    Program program;
    bool started = false;
    {
        std::jthread starter = launch(program, started);
        ASSERT_NO_FATAL_FAILURE(answer(kDiscBox, {"Return"}, program));
        ASSERT_NO_FATAL_FAILURE(
            choose(broken, program, kDiscDialog, [&] { return !wait_window(kNotFoundBox, 0).empty(); }));
        ASSERT_NO_FATAL_FAILURE(answer(kNotFoundBox, {"Return"}, program));
        ASSERT_NO_FATAL_FAILURE(answer(kDiscDialog, {"Escape"}, program));
    }
    EXPECT_FALSE(started);
    EXPECT_EQ(program.finish(60), 1) << program.output();
    const std::string output = program.output();
    EXPECT_NE(output.find("Disc Image Not Found: "), std::string::npos) << output;
    EXPECT_NE(output.find("corvantis: no disc image selected; exiting.\n"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(dir / "disc.cfg"));
}

// With the shipped image turned off in the game description, the BIOS comes from the dialog:
// the file chosen there boots and is remembered in bios.cfg.
TEST_F(SystemBiosDialog, ChosenWhenTheShippedImageIsOff)
{
    std::string description = file_text(dir / "game.toml");
    const size_t runtime = description.find("[runtime]\n");
    ASSERT_NE(runtime, std::string::npos);
    description.insert(runtime + 10, "zozodira = false\n");
    std::ofstream(dir / "game.toml") << description;
    const fs::path bios = dir / "bios" / "zozodira.bin";
    args_more = {"--disc", discs.at("cue").string()};
    Program program;
    bool started = false;
    {
        std::jthread starter = launch(program, started);
        ASSERT_NO_FATAL_FAILURE(answer(kBiosBox, {"Return"}, program));
        ASSERT_NO_FATAL_FAILURE(choose(bios, program, kBiosDialog, [&] { return fs::exists(dir / "bios.cfg"); }));
    }
    ASSERT_TRUE(started) << windows_shown() << program.output();
    ASSERT_TRUE(program.wait_word(kResult, kResultDone, kBootSeconds)) << program.output();
    expect_answered_gone("the game's run");
    EXPECT_EQ(file_text(dir / "bios.cfg"), bios.string() + "\n");
    EXPECT_FALSE(fs::exists(dir / "disc.cfg")) << "a disc from the command line is not remembered";
    EXPECT_EQ(program.quit(), 0) << program.output();
}

}  // namespace
