// A private X display for the tests that run the program in a real window: an Xvfb of its own
// (no TCP, a cookie only this test knows), xdotool for finding the program's window and
// pressing keys in it, and xwd for reading what the window shows. Every tool runs from an
// argument vector, with a time limit.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <csignal>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "system/system_support.h"

namespace system_test {

// A tool run to its end or killed after seconds (stretched by the machine's load): its status
// (-1 when killed) and output.
struct ToolRun {
    int status = -1;
    std::string output;
};

inline ToolRun run_timed(const std::vector<std::string>& argv, const std::vector<std::string>& env, int seconds)
{
    seconds = static_cast<int>(seconds * host_load_factor());
    ToolRun run;
    platform::ProcessSpec spec;
    spec.argv = argv;
    spec.env = env;
    platform::Process proc;
    if (!platform::process_start(spec, proc, &run.output)) return run;
    std::thread reader([&] { platform::process_read_output(proc, run.output); });
    if (platform::process_wait(proc, seconds * 1000) == 1) {
        run.status = proc.exit_code;
    } else {
        platform::process_kill_group(proc);
        platform::process_wait(proc, -1);
    }
    // The group is gone, so the pipe's writers are closed and the reader ends.
    reader.join();
    platform::process_close(proc);
    return run;
}

class XDisplay {
public:
    XDisplay() = default;
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;
    ~XDisplay() { stop(); }

    // Starts the server; true once it accepts connections. The server picks a free display
    // number itself (its lock file makes the choice safe against other servers starting now).
    bool start(std::string* error)
    {
        std::string templ = (std::filesystem::temp_directory_path() / "corv_xvfb_XXXXXX").string();
        if (!mkdtemp(templ.data())) return fail(error, "cannot make a folder for the display");
        folder_ = templ;
        auth_ = (folder_ / "Xauthority").string();
        if (!write_cookie()) return fail(error, "cannot write " + auth_);

        platform::ProcessSpec spec;
        spec.argv = {"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-auth", auth_, "-screen", "0", "1024x768x24",
                     "-noreset"};
        if (!platform::process_start(spec, proc_, error)) return false;
        started_ = true;
        // Byte by byte: a longer read waits until that many bytes came.
        reader_ = std::thread([this] {
            for (;;) {
                std::string piece;
                if (!platform::process_read_output(proc_, piece, 1) || piece.empty()) break;
                std::lock_guard<std::mutex> lock(mutex_);
                output_ += piece;
                changed_.notify_all();
            }
            std::lock_guard<std::mutex> lock(mutex_);
            closed_ = true;
            changed_.notify_all();
        });
        // With -displayfd the server writes its display number once it listens.
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, std::chrono::duration<double>(30 * host_load_factor()),
                          [this] { return closed_ || display_number() >= 0; });
        const int number = display_number();
        lock.unlock();
        if (number < 0) {
            const std::string text = log();
            stop();
            return fail(error, "Xvfb did not start: " + text);
        }
        name_ = ":" + std::to_string(number);
        return true;
    }

    void stop()
    {
        if (started_) {
            // Asked to end, the server removes its lock file and socket; killed, it leaves them.
            kill(proc_.pid, SIGTERM);
            if (platform::process_wait(proc_, kStopMs) != 1) platform::process_kill_group(proc_);
            platform::process_wait(proc_, -1);
            if (reader_.joinable()) reader_.join();
            platform::process_close(proc_);
            started_ = false;
        }
        if (!folder_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(folder_, ec);
            folder_.clear();
        }
    }

    // ":N"
    const std::string& name() const { return name_; }

    // What a client of this display needs in its environment; SDL on its X11 driver.
    std::vector<std::string> env() const
    {
        return {"DISPLAY=" + name_, "XAUTHORITY=" + auth_, "SDL_VIDEODRIVER=x11"};
    }

    std::string log()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return output_;
    }

    // xdotool with args on this display, killed after seconds.
    ToolRun xdotool(const std::vector<std::string>& args, int seconds = 30) const
    {
        std::vector<std::string> argv = {"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        return run_timed(argv, env(), seconds);
    }

    // The ids of the mapped windows. xdotool's listing ends with an X error when a window
    // goes away while it is read (the pop-ups of a file chooser's location entry come and go
    // as it is typed in), and what it printed is then only part of the list: such a read is
    // made again, for up to seconds (stretched by the load); nullopt when none completed.
    std::optional<std::vector<std::string>> visible_windows(int seconds = 30) const
    {
        const HostLimit limit(seconds);
        do {
            const ToolRun run = xdotool({"search", "--onlyvisible", "--class", "."});
            // Status 1 with nothing printed: no window matched.
            if (run.status == 0 || (run.status == 1 && run.output.empty())) {
                std::vector<std::string> ids;
                std::istringstream lines(run.output);
                for (std::string id; std::getline(lines, id);)
                    if (!id.empty() && std::isdigit(static_cast<unsigned char>(id[0]))) ids.push_back(id);
                return ids;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (!limit.passed());
        return std::nullopt;
    }

    // The first mapped window of process pid, waited for up to seconds (stretched by the load);
    // "" when none came.
    std::string find_window(pid_t pid, int seconds) const
    {
        const HostLimit limit(seconds);
        while (!limit.passed()) {
            const ToolRun run = xdotool({"search", "--onlyvisible", "--pid", std::to_string(pid)});
            if (run.status == 0) {
                const std::string id = run.output.substr(0, run.output.find('\n'));
                if (!id.empty() && std::isdigit(static_cast<unsigned char>(id[0]))) return id;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return "";
    }

    // Gives window the keyboard focus (there is no window manager) and waits until it has it.
    bool focus(const std::string& window) const
    {
        return xdotool({"windowfocus", "--sync", window}, 20).status == 0;
    }

    // Key events through the server's test extension, to the focused window, as a keyboard
    // makes them. Keys are X key names ("x", "Return", "F7").
    bool key_down(const std::string& key) const { return xdotool({"keydown", key}).status == 0; }
    bool key_up(const std::string& key) const { return xdotool({"keyup", key}).status == 0; }
    bool key(const std::string& key) const { return xdotool({"key", key}).status == 0; }
    bool type(const std::string& text) const { return xdotool({"type", "--delay", "20", text}).status == 0; }

    // The window's pixels as 0xRRGGBB, read with xwd; empty when the capture failed.
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
    };
    Image capture(const std::string& window) const
    {
        const ToolRun run = run_timed({"xwd", "-silent", "-id", window}, env(), 30);
        return run.status == 0 ? parse_xwd(run.output) : Image{};
    }

    // An XWD dump: a header of big-endian words, the window name, the colour map, then the
    // rows in the image's own byte order. Only 32-bit true-colour pixels are read.
    static Image parse_xwd(const std::string& data)
    {
        enum { kHeaderSize, kVersion, kFormat, kDepth, kWidth, kHeight, kXOffset, kByteOrder, kBitmapUnit,
               kBitOrder, kBitmapPad, kBitsPerPixel, kBytesPerLine, kVisualClass, kRedMask, kGreenMask, kBlueMask,
               kBitsPerRgb, kMapEntries, kColours, kHeaderWords = 25 };
        constexpr size_t kColourBytes = 12;
        Image image;
        if (data.size() < kHeaderWords * 4) return image;
        auto word = [&](size_t at) {
            const auto* b = reinterpret_cast<const unsigned char*>(data.data()) + at;
            return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
        };
        uint32_t h[kHeaderWords];
        for (size_t i = 0; i < kHeaderWords; ++i) h[i] = word(i * 4);
        const uint64_t start = uint64_t{h[kHeaderSize]} + uint64_t{h[kColours]} * kColourBytes;
        const uint64_t size = uint64_t{h[kBytesPerLine]} * h[kHeight];
        if (h[kBitsPerPixel] != 32 || h[kWidth] == 0 || h[kWidth] > 8192 || h[kHeight] > 8192 ||
            uint64_t{h[kBytesPerLine]} < uint64_t{h[kWidth]} * 4 || start + size > data.size())
            return image;
        image.width = static_cast<int>(h[kWidth]);
        image.height = static_cast<int>(h[kHeight]);
        image.pixels.reserve(size_t{h[kWidth]} * h[kHeight]);
        const bool msb_first = h[kByteOrder] == 1;
        for (uint32_t y = 0; y < h[kHeight]; ++y)
            for (uint32_t x = 0; x < h[kWidth]; ++x) {
                const auto* p =
                    reinterpret_cast<const unsigned char*>(data.data()) + start + uint64_t{y} * h[kBytesPerLine] + x * 4;
                const uint32_t v = msb_first ? (uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3])
                                             : (uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]);
                const uint32_t masked = v & (h[kRedMask] | h[kGreenMask] | h[kBlueMask]);
                image.pixels.push_back(masked & 0xFFFFFF);
            }
        return image;
    }

private:
    static constexpr int kStopMs = 5000;

    static bool fail(std::string* error, const std::string& what)
    {
        if (error) *error = what;
        return false;
    }

    // One entry for any display (family "wild", no number), so the cookie serves whichever
    // number the server picks: 16 random bytes under MIT-MAGIC-COOKIE-1.
    bool write_cookie() const
    {
        std::random_device random;
        std::string cookie;
        for (int i = 0; i < 16; ++i) cookie.push_back(static_cast<char>(random() & 0xFF));
        auto field = [](std::string& out, const std::string& text) {
            out.push_back(static_cast<char>(text.size() >> 8));
            out.push_back(static_cast<char>(text.size() & 0xFF));
            out += text;
        };
        std::string entry = {'\xFF', '\xFF'};
        field(entry, "");
        field(entry, "");
        field(entry, "MIT-MAGIC-COOKIE-1");
        field(entry, cookie);
        std::ofstream file(auth_, std::ios::binary);
        file.write(entry.data(), static_cast<std::streamsize>(entry.size()));
        file.close();
        std::error_code ec;
        std::filesystem::permissions(auth_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     ec);
        return file.good() && !ec;
    }

    // The number on a line of its own in the server's output, -1 before it came.
    int display_number() const
    {
        size_t start = 0;
        while (start < output_.size()) {
            const size_t end = output_.find('\n', start);
            if (end == std::string::npos) break;
            const std::string line = output_.substr(start, end - start);
            if (!line.empty() && line.size() < 6 &&
                line.find_first_not_of("0123456789") == std::string::npos)
                return std::atoi(line.c_str());
            start = end + 1;
        }
        return -1;
    }

    platform::Process proc_;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string output_;
    bool closed_ = false;
    bool started_ = false;
    std::filesystem::path folder_;
    std::string auth_;
    std::string name_;
};

// A system test with a display of its own beside its work folder (scripts/setup installs Xvfb
// and xdotool). Programs started in the test body end before the display does.
class WindowSystemTest : public SystemTest {
protected:
    void SetUp() override
    {
        SystemTest::SetUp();
        if (HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(display.start(&error)) << error;
    }

    void TearDown() override
    {
        display.stop();
        SystemTest::TearDown();
    }

    // Starts the program in a window on the display; true once its debug server answers.
    bool start_windowed(Program& program, std::vector<std::string> args, std::vector<std::string> env = {})
    {
        std::vector<std::string> all = display.env();
        all.insert(all.end(), env.begin(), env.end());
        return program.start(dir, std::move(args), all, true);
    }

    XDisplay display;
};

}  // namespace system_test
