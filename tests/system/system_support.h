// Running the real program against the synthetic BIOS image and test discs that the tools in
// tools/ build: a work folder per test, the program started headless with a debug port, the
// debug server's replies, and the program's end (its status, output and exit trace).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "diagnostics/json_reader.h"
#include "platform/platform.h"

namespace system_test {

namespace fs = std::filesystem;

inline const fs::path kSourceDir = CORV_TEST_SOURCE_DIR;
inline const fs::path kPrograms = kSourceDir / "tests" / "system" / "programs";

// Where the result block of the test programs (programs/guest.h) lies, and its done marker.
constexpr uint32_t kResult = 0x80180000;
constexpr uint32_t kResultDone = 0x600DF00D;

// Runs a tool to its end; its output in *log; true when it exited with 0.
inline bool run_tool(const std::vector<std::string>& argv, std::string* log)
{
    platform::ProcessSpec spec;
    spec.argv = argv;
    platform::Process proc;
    std::string error;
    if (!platform::process_start(spec, proc, &error)) {
        *log = error;
        return false;
    }
    platform::process_read_output(proc, *log);
    platform::process_wait(proc, -1);
    platform::process_close(proc);
    return proc.exit_code == 0;
}

inline std::string tool(const char* name) { return (kSourceDir / "tools" / name).string(); }

inline int free_port()
{
    int error = 0;
    bool bind_failed = false;
    const platform::Socket s = platform::tcp_listen_loopback(0, 1, &error, &bind_failed);
    const int port = platform::tcp_local_port(s);
    platform::tcp_close(s);
    return port;
}

// Sends one request line and reads the reply up to the server's close; "" without a server.
inline std::string ask(int port, const std::string& line)
{
    const platform::Socket s = platform::tcp_connect_loopback(port);
    if (s == platform::kNoSocket) return "";
    const std::string text = line + "\n";
    size_t sent = 0;
    while (sent < text.size()) {
        const long n = platform::tcp_send_some(s, text.data() + sent, text.size() - sent, 5000);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    std::string reply;
    char buf[65536];
    for (;;) {
        const long n = platform::tcp_recv(s, buf, sizeof(buf));
        if (n <= 0) break;
        reply.append(buf, static_cast<size_t>(n));
    }
    platform::tcp_close(s);
    return reply;
}

inline uint32_t hex_value(const Json& j) { return static_cast<uint32_t>(std::strtoul(j.text.c_str(), nullptr, 16)); }

// One run of the program in a work folder.
class Program {
public:
    ~Program() { stop(); }

    // Starts `corvantis --headless --debug-port P` plus args in folder; true once the debug
    // server answers. A port taken meanwhile by someone else is retried with another one.
    // Windowed, --headless and the offscreen video driver are left out: env then names the
    // display and the driver.
    bool start(const fs::path& folder, std::vector<std::string> args, const std::vector<std::string>& env = {},
               bool windowed = false)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            port_ = free_port();
            platform::ProcessSpec spec;
            spec.argv = {program_};
            if (!windowed) spec.argv.push_back("--headless");
            spec.argv.insert(spec.argv.end(), {"--debug-port", std::to_string(port_)});
            spec.argv.insert(spec.argv.end(), args.begin(), args.end());
            spec.env = {"LSAN_OPTIONS=print_suppressions=0:suppressions=" +
                        (kSourceDir / "tests" / "system" / "lsan_program.supp").string()};
            // Silent unless env names an audio driver.
            if (!names_variable(env, "SDL_AUDIODRIVER")) spec.env.push_back("SDL_AUDIODRIVER=dummy");
            if (!windowed) spec.env.push_back("SDL_VIDEODRIVER=offscreen");
            spec.env.insert(spec.env.end(), env.begin(), env.end());
            spec.cwd = folder.string();
            if (!platform::process_start(spec, proc_)) return false;
            started_ = true;
            reader_ = std::thread([this] {
                for (;;) {
                    std::string piece;
                    if (!platform::process_read_output(proc_, piece, 4096) || piece.empty()) break;
                    std::lock_guard<std::mutex> lock(mutex_);
                    output_ += piece;
                }
            });
            if (wait_for_server()) return true;
            if (output().find("debug server") == std::string::npos || !ended()) return false;
            finish(10);
        }
        return false;
    }

    // The reply to a request, parsed; an empty object without a reply.
    Json request(const std::string& line)
    {
        Json j;
        JsonReader(ask(port_, line)).parse(&j);
        return j;
    }

    // Frames (vertical blanks) so far.
    uint64_t frame() { return request("{\"cmd\":\"get_registers\",\"id\":1}")["frame"].u64(); }

    std::vector<uint32_t> words(uint32_t address, int count)
    {
        Json j = request("{\"cmd\":\"mem_words\",\"id\":1,\"addr\":\"0x" + hex(address) + "\",\"count\":" +
                         std::to_string(count) + "}");
        std::vector<uint32_t> out;
        for (const Json& w : j["words"].items) out.push_back(hex_value(w));
        return out;
    }

    // count bytes from address in one request (the server answers about one a frame, so what
    // lasts a few frames is best read at once); empty on a bad reply.
    std::vector<uint8_t> bytes(uint32_t address, uint32_t count)
    {
        const Json j = request("{\"cmd\":\"read_ram\",\"id\":1,\"addr\":\"0x" + hex(address) + "\",\"len\":" +
                               std::to_string(count) + "}");
        const std::string& text = j["hex"].text;
        std::vector<uint8_t> out;
        if (text.size() != 2 * static_cast<size_t>(count)) return out;
        out.reserve(count);
        for (size_t i = 0; i < text.size(); i += 2)
            out.push_back(static_cast<uint8_t>(std::strtoul(text.substr(i, 2).c_str(), nullptr, 16)));
        return out;
    }

    uint32_t word(uint32_t address)
    {
        std::vector<uint32_t> w = words(address, 1);
        return w.empty() ? 0xDEADDEAD : w[0];
    }

    // Waits until the word at address holds value, or the run ends, or seconds pass.
    bool wait_word(uint32_t address, uint32_t value, int seconds)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (word(address) == value) return true;
            if (ended()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    // Sends quit and waits for the end; the exit status, or -1 when it did not end.
    int quit(int seconds = 60)
    {
        ask(port_, "{\"cmd\":\"quit\",\"id\":99}");
        return finish(seconds);
    }

    // Waits for the end (killing the program after seconds); the exit status.
    int finish(int seconds)
    {
        if (!started_) return -1;
        if (platform::process_wait(proc_, seconds * 1000) != 1) {
            platform::process_kill_group(proc_);
            platform::process_wait(proc_, -1);
            status_ = -1;
        } else {
            status_ = proc_.exit_code;
        }
        if (reader_.joinable()) reader_.join();
        platform::process_close(proc_);
        started_ = false;
        return status_;
    }

    bool ended() { return started_ && platform::process_exited(proc_) == 1; }

    std::string output()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return output_;
    }

    int port() const { return port_; }

    // Runs this file instead of the build's program (a link to it elsewhere: the program keeps
    // its remembered paths beside itself).
    void set_program(const fs::path& path) { program_ = path.string(); }
    pid_t pid() const { return proc_.pid; }

private:
    static bool names_variable(const std::vector<std::string>& env, const std::string& name)
    {
        for (const std::string& e : env)
            if (e.compare(0, name.size() + 1, name + "=") == 0) return true;
        return false;
    }

    static std::string hex(uint32_t v)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%08X", v);
        return text;
    }

    bool wait_for_server()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < until) {
            if (!ask(port_, "{\"cmd\":\"ping\",\"id\":0}").empty()) return true;
            if (ended()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    void stop()
    {
        if (started_) {
            platform::process_kill_group(proc_);
            finish(10);
        }
    }

    platform::Process proc_;
    std::thread reader_;
    std::mutex mutex_;
    std::string output_;
    std::string program_ = CORV_PROGRAM;
    int port_ = 0;
    int status_ = -1;
    bool started_ = false;
};

// A work folder holding the synthetic BIOS image where the program looks for its shipped
// image (bios/zozodira.bin below the working folder).
class SystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string templ = (fs::temp_directory_path() / "corv_system_XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = templ;
        fs::create_directories(dir / "bios");
        fs::create_directories(dir / "cards");
        std::string log;
        ASSERT_TRUE(run_tool({"python3", tool("make_bios_image.py"), "--out", (dir / "bios" / "zozodira.bin").string()},
                             &log))
            << log;
    }

    void TearDown() override
    {
        std::error_code ec;
        if (!HasFailure()) fs::remove_all(dir, ec);
        else std::fprintf(stderr, "work folder kept: %s\n", dir.c_str());
    }

    // Builds a test program from programs/<source> into the work folder; its path.
    fs::path build_program(const std::string& source)
    {
        const fs::path out = dir / (fs::path(source).stem().string() + ".exe");
        std::string log;
        EXPECT_TRUE(run_tool({"python3", tool("make_test_exe.py"), "--source", (kPrograms / source).string(), "--out",
                              out.string()},
                             &log))
            << log;
        return out;
    }

    // Builds a disc named name from files (disc path -> host file) and an optional SYSTEM.CNF
    // text; the image paths by format ("iso", "cue", "chd").
    std::map<std::string, fs::path> build_disc(const std::string& name, const std::map<std::string, fs::path>& files,
                                               const std::string* system_cnf, const std::string& formats = "iso")
    {
        std::vector<std::string> argv = {"python3", tool("make_test_disc.py"), "--out-dir", (dir / "discs").string(),
                                         "--name", name, "--formats", formats};
        for (const auto& [disc_path, host] : files) argv.push_back("--file=" + disc_path + "=" + host.string());
        if (system_cnf) argv.push_back("--system-cnf=" + *system_cnf);
        std::string log;
        EXPECT_TRUE(run_tool(argv, &log)) << log;
        std::map<std::string, fs::path> out;
        for (const char* form : {"iso", "cue", "chd"})
            if (fs::exists(dir / "discs" / (name + "." + form))) out[form] = dir / "discs" / (name + "." + form);
        return out;
    }

    // A game description for the test executable; with the fast boot on, the shell is skipped,
    // with it off the shell runs (the BIOS-call tier's own skip is turned off with it).
    void write_game_description(const fs::path& exe, uint32_t stack, bool fast_boot = true, uint32_t text_size = 0x800)
    {
        char stack_text[16], size_text[16];
        std::snprintf(stack_text, sizeof stack_text, "0x%08X", stack);
        std::snprintf(size_text, sizeof size_text, "0x%X", text_size);
        std::ofstream(dir / ".gitignore") << "";
        std::ofstream(dir / "game.toml") << "[game]\nname = \"System test\"\nid = \"GAME.EXE\"\nexe = \""
                                         << exe.string() << "\"\nload_address = \"0x80010000\"\n"
                                         << "entry_pc = \"80010000\"\ntext_size = \"" << size_text
                                         << "\"\nstack_base = \"" << stack_text << "\"\n[runtime]\nfast_boot = "
                                         << (fast_boot ? "true" : "false")
                                         << (fast_boot ? "" : "\nbios_hle_keep_intro = true")
                                         << "\n[recompiler]\nseeds = \"seeds.toml\"\n";
    }

    std::vector<std::string> disc_args(const fs::path& disc) const
    {
        return {"--disc", disc.string(), "--memcard-dir", (dir / "cards").string()};
    }

    fs::path dir;
};

}  // namespace system_test
