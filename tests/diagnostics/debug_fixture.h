// The debug-server test fixture: a server on a free loopback port polled by a harness
// thread, and helpers that send one request and read its reply. Each test file derives
// its own fixture class from DebugServer (a suite name belongs to one fixture class).
// The server can be started only once in a process, so every suite of the test program
// shares one, started by the first suite that needs it and stopped when the program ends.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/core.h"
#include "diagnostics/debug_server_internal.h"
#include "json_reader.h"
#include "platform/platform.h"

namespace debug_fixture {

inline int free_port()
{
    int error = 0;
    bool bind_failed = false;
    const platform::Socket s = platform::tcp_listen_loopback(0, 1, &error, &bind_failed);
    const int port = platform::tcp_local_port(s);
    platform::tcp_close(s);
    return port;
}

class SharedServer {
public:
    // Polls requests while set; a test clears it to play a stalled emulation thread.
    std::atomic<bool> polling{true};

    // The port, starting the server on first use; 0 when it could not start.
    int port()
    {
        if (port_ || failed_) return port_;
        const int p = free_port();
        if (debug_server_start(p) != 1) {
            failed_ = true;
            return 0;
        }
        port_ = p;
        running_ = true;
        harness_ = std::thread([this] {
            while (running_) {
                if (polling) debug_server_poll();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        return port_;
    }

    ~SharedServer()
    {
        running_ = false;
        if (harness_.joinable()) harness_.join();
        if (port_) debug_server_shutdown();
    }

private:
    std::atomic<bool> running_{false};
    std::thread harness_;
    int port_ = 0;
    bool failed_ = false;
};

// Built on first use, so it ends before the server's own statics at exit.
inline SharedServer& shared_server()
{
    static SharedServer server;
    return server;
}

} // namespace debug_fixture

namespace {

// The registered CPU of this file's server tests.
CPUState g_cpu;

using debug_fixture::free_port;

inline std::string ask(int port, const std::string& text)
{
    const platform::Socket s = platform::tcp_connect_loopback(port);
    if (s == platform::kNoSocket) return "<no connection>";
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

// The shared server's port (0 when it could not start).
inline int server_port()
{
    return debug_fixture::shared_server().port();
}

inline std::string ask_line(const std::string& line)
{
    return ask(server_port(), line + "\n");
}

inline Json parse_reply(const std::string& reply)
{
    Json j;
    EXPECT_TRUE(JsonReader(reply).parse(&j)) << reply;
    return j;
}

// Runs python3 with the arguments; its output, and the exit code in *code.
inline std::string run_python(const std::vector<std::string>& args, int* code)
{
    platform::ProcessSpec spec;
    spec.argv = {"python3"};
    spec.argv.insert(spec.argv.end(), args.begin(), args.end());
    platform::Process proc;
    *code = -1;
    if (!platform::process_start(spec, proc)) return "<python3 not started>";
    std::string output;
    platform::process_read_output(proc, output);
    const bool ended = platform::process_wait(proc, 120000) == 1;
    platform::process_close(proc);
    if (ended) *code = proc.exit_code;
    return output;
}

// Sends the requests, one per line, through the debug client in a child process (via
// the file named, made unique to this process), which checks every reply; the client
// must end cleanly having checked them all.
inline void expect_client_checks(const std::vector<std::string>& requests, const std::string& name)
{
    const std::string file = name + "." + std::to_string(getpid());
    {
        std::ofstream out(file);
        for (const std::string& r : requests) out << r << "\n";
    }
    int code = -1;
    const std::string output = run_python({CORV_DEBUG_CLIENT_PY, std::to_string(server_port()), file}, &code);
    std::filesystem::remove(file);
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("checked " + std::to_string(requests.size())), std::string::npos) << output;
}

class DebugServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_NE(server_port(), 0) << "the debug server did not start"; }
    void SetUp() override
    {
        debug_fixture::shared_server().polling = true;
        debug_server_set_limits_for_tests(0, 0);
        debug_server_set_cpu(&g_cpu);
        // The rings the server reserves at start, should a test before this one have released them.
        for (int id = 0; id < DEBUG_RING_COUNT; ++id) debug_ring_reserve(static_cast<DebugRingId>(id));
    }
};

} // namespace
