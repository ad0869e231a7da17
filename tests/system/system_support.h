// Running the real program against the synthetic BIOS image and test discs that the tools in
// tools/ build: a work folder per test, the program started headless with a debug port, the
// debug server's replies, and the program's end (its status, output and exit trace).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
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

// A link to the program (a copy where no link can be made) in folder, for runs that read what the
// program keeps beside itself (its remembered paths, the mods folder); its path, empty when
// neither could be made.
inline fs::path link_program(const fs::path& folder)
{
    const fs::path linked = folder / "corvantis";
    std::error_code ec;
    fs::create_hard_link(CORV_PROGRAM, linked, ec);
    if (ec) fs::copy_file(CORV_PROGRAM, linked, ec);
    return ec ? fs::path() : linked;
}

// ---- Limits on a loaded machine ----
// A wait in a system test ends on what it waits for; its limit only stops a run that no longer
// gets anywhere. What the host does (a program starting, a window or a dialog appearing, a key
// or a tool arriving) is limited in host time stretched by the machine's load; what the guest
// does is limited in the guest's own frames.

// The 1-minute load average per core, at least 1 (read at most once a second).
inline double host_load_factor()
{
    static std::mutex mutex;
    static auto read_at = std::chrono::steady_clock::time_point{};
    static double factor = 1.0;
    std::lock_guard<std::mutex> lock(mutex);
    const auto now = std::chrono::steady_clock::now();
    if (now - read_at >= std::chrono::seconds(1)) {
        read_at = now;
        double load = 0.0;
        if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
            if (std::fscanf(f, "%lf", &load) != 1) load = 0.0;
            std::fclose(f);
        }
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        factor = std::max(1.0, load / cores);
    }
    return factor;
}

// Host seconds that stretch with the load: passed once the time spent exceeds seconds times
// the load factor seen at that check.
class HostLimit {
public:
    explicit HostLimit(double seconds) : seconds_(seconds) {}
    double spent() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    bool passed() const { return spent() > seconds_ * host_load_factor(); }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    double seconds_;
};

inline uint32_t hex_value(const Json& j) { return static_cast<uint32_t>(std::strtoul(j.text.c_str(), nullptr, 16)); }

// Guest RAM from one request: the debug server answers between guest instructions, so what it
// holds belongs to one moment of the guest. Reads outside it give 0xDEADDEAD (or its part).
struct RamSnapshot {
    uint32_t base = 0;
    std::vector<uint8_t> bytes;

    bool holds(uint32_t address, uint32_t size) const
    {
        return address >= base && address - base + size <= bytes.size();
    }
    uint32_t u8(uint32_t address) const { return holds(address, 1) ? bytes[address - base] : 0xAD; }
    uint32_t u16(uint32_t address) const { return holds(address, 2) ? u8(address) | u8(address + 1) << 8 : 0xDEAD; }
    uint32_t u32(uint32_t address) const
    {
        return holds(address, 4) ? u16(address) | u16(address + 2) << 16 : 0xDEADDEAD;
    }
};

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
            // intercept_tls_get_addr=0 as for the test programs (tests/support/sanitizer_defaults.cpp).
            spec.env = {"LSAN_OPTIONS=print_suppressions=0:intercept_tls_get_addr=0:suppressions=" +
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
            const Server server = wait_for_server();
            if (server == Server::kListening) return true;
            if (server == Server::kPortTaken) {
                // Another program took the port between its choice and the bind: this run goes
                // on without a server, so it is stopped and started again on another port.
                platform::process_kill_group(proc_);
                finish(10);
                continue;
            }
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

    // Frames (vertical blanks) so far; 0 without a reply.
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
        auto nibble = [](char c) {
            return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        };
        out.resize(count);
        for (size_t i = 0; i < count; ++i)
            out[i] = static_cast<uint8_t>(nibble(text[2 * i]) << 4 | nibble(text[2 * i + 1]));
        return out;
    }

    // The RAM from lo up to hi, in one request; empty on a bad reply.
    RamSnapshot snapshot(uint32_t lo, uint32_t hi)
    {
        RamSnapshot s;
        s.base = lo;
        if (hi > lo) s.bytes = bytes(lo, hi - lo);
        return s;
    }

    uint32_t word(uint32_t address)
    {
        std::vector<uint32_t> w = words(address, 1);
        return w.empty() ? 0xDEADDEAD : w[0];
    }

    // Writes one byte (a module's hold, a marker); true once the server answers that it wrote
    // it. Not read back: a released hold lets the guest go on at once, and what it does next
    // (a file read over the module, the hold set again) may change the byte before a read.
    bool write_byte(uint32_t address, uint8_t value)
    {
        char line[128];
        std::snprintf(line, sizeof line, "{\"cmd\":\"write_ram\",\"id\":1,\"addr\":\"0x%08X\",\"val\":\"0x%02X\"}",
                      address, value);
        return request(line)["ok"].boolean;
    }

    // Waits until the word at address holds value, or the run ends, or the guest has run
    // seconds of its own time (see GuestLimit).
    bool wait_word(uint32_t address, uint32_t value, int seconds);

    // Waits until the guest has run n more frames; false when the run ended or stopped first.
    bool wait_frames(uint64_t n);

    // Sends quit and waits for the end; the exit status, or -1 when it did not end.
    int quit(int seconds = 60)
    {
        ask(port_, "{\"cmd\":\"quit\",\"id\":99}");
        return finish(seconds);
    }

    // Waits for the end (killing the program after seconds, stretched by the machine's load);
    // the exit status.
    int finish(int seconds)
    {
        if (!started_) return -1;
        if (platform::process_wait(proc_, static_cast<int>(seconds * 1000 * host_load_factor())) != 1) {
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

    enum class Server { kListening, kPortTaken, kNone };

    // True when this run's program holds the listening socket of its port (Linux's /proc: the
    // socket's inode among the program's open files).
    bool listening() const
    {
        std::ifstream tcp("/proc/net/tcp");
        std::string line;
        std::getline(tcp, line);
        std::set<std::string> sockets;
        while (std::getline(tcp, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            const size_t colon = local.find(':');
            if (state != "0A" || colon == std::string::npos) continue;
            if (std::strtol(local.c_str() + colon + 1, nullptr, 16) == port_) sockets.insert("socket:[" + inode + "]");
        }
        std::error_code ec;
        for (const fs::directory_entry& fd : fs::directory_iterator("/proc/" + std::to_string(proc_.pid) + "/fd", ec)) {
            std::error_code link_ec;
            if (sockets.count(fs::read_symlink(fd.path(), link_ec).string()) && !link_ec) return true;
        }
        return false;
    }

    // Waits until this run's server answers; a server that answers on the port without being
    // this run's is a program of someone else's that took the port meanwhile. The program may
    // first show its boxes and dialogs, so the limit is a long one.
    Server wait_for_server()
    {
        const std::string taken = "debug server bind(" + std::to_string(port_) + ") FAILED";
        const HostLimit limit(300);
        while (!limit.passed()) {
            const bool own = listening();
            const bool answers = !ask(port_, "{\"cmd\":\"ping\",\"id\":0}").empty();
            if (answers) return own || listening() ? Server::kListening : Server::kPortTaken;
            if (output().find(taken) != std::string::npos) return Server::kPortTaken;
            if (ended()) return Server::kNone;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return Server::kNone;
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

// The guest's own time, 60 frames a second: passed once the guest has run seconds of it and as
// many host seconds (stretched by the load) have gone by, so that it never ends a wait sooner
// than a host-time limit did; or once the guest has run no frame (or the server gave no frame
// count) for a minute, stretched by the load: a stopped or hung run. The frame count is read at
// most four times a second.
class GuestLimit {
public:
    static constexpr uint64_t kFramesPerSecond = 60;
    // Host seconds (stretched by the load) without a frame that end a wait on a stopped run.
    static constexpr double kStalledSeconds = 60;

    GuestLimit(Program& program, double seconds) : program_(program), seconds_(seconds), host_(seconds) {}

    bool passed()
    {
        const auto now = std::chrono::steady_clock::now();
        if (read_ && now - read_at_ < std::chrono::milliseconds(250)) return false;
        read_at_ = now;
        const uint64_t f = program_.frame();
        if (!read_ || f > last_) {
            if (!read_) first_ = f;
            read_ = true;
            last_ = f;
            advanced_at_ = now;
        }
        const double frames = seconds_ * kFramesPerSecond;
        if (static_cast<double>(last_ - first_) >= frames && host_.passed()) return true;
        const double idle = std::chrono::duration<double>(now - advanced_at_).count();
        return idle > kStalledSeconds * host_load_factor();
    }

private:
    Program& program_;
    double seconds_;
    HostLimit host_;
    bool read_ = false;
    uint64_t first_ = 0, last_ = 0;
    std::chrono::steady_clock::time_point read_at_, advanced_at_;
};

// Polls done() pause_ms apart until it holds; false once the run ended or the guest has run
// seconds of its own time without it (GuestLimit).
template <typename Done>
bool wait_for_guest(Program& program, Done done, int seconds, int pause_ms = 100)
{
    GuestLimit limit(program, seconds);
    for (;;) {
        if (done()) return true;
        if (program.ended() || limit.passed()) return false;
        if (pause_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
    }
}

inline bool Program::wait_word(uint32_t address, uint32_t value, int seconds)
{
    GuestLimit limit(*this, seconds);
    for (;;) {
        if (word(address) == value) return true;
        if (ended() || limit.passed()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

inline bool Program::wait_frames(uint64_t n)
{
    const uint64_t until = frame() + n;
    auto advanced_at = std::chrono::steady_clock::now();
    uint64_t last = 0;
    for (;;) {
        const uint64_t f = frame();
        if (f >= until) return true;
        if (ended()) return false;
        const auto now = std::chrono::steady_clock::now();
        if (f > last) {
            last = f;
            advanced_at = now;
        } else if (std::chrono::duration<double>(now - advanced_at).count() >
                   GuestLimit::kStalledSeconds * host_load_factor()) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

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
