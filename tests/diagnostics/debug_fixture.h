// The debug-server test fixture: a server on a free loopback port polled by a harness
// thread, and helpers that send one request and read its reply. Each test file derives
// its own fixture class from DebugServer (a suite name belongs to one fixture class).
#pragma once

#include <gtest/gtest.h>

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

namespace {

std::atomic<bool> g_polling{true};
std::atomic<bool> g_harness_running{false};
std::thread g_harness;
int g_port = 0;
CPUState g_cpu;

inline int free_port()
{
    int error = 0;
    bool bind_failed = false;
    const platform::Socket s = platform::tcp_listen_loopback(0, 1, &error, &bind_failed);
    const int port = platform::tcp_local_port(s);
    platform::tcp_close(s);
    return port;
}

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

inline std::string ask_line(const std::string& line)
{
    return ask(g_port, line + "\n");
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
// the file named), which checks every reply; the client must end cleanly having
// checked them all.
inline void expect_client_checks(const std::vector<std::string>& requests, const std::string& file)
{
    {
        std::ofstream out(file);
        for (const std::string& r : requests) out << r << "\n";
    }
    int code = -1;
    const std::string output = run_python({CORV_DEBUG_CLIENT_PY, std::to_string(g_port), file}, &code);
    std::filesystem::remove(file);
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("checked " + std::to_string(requests.size())), std::string::npos) << output;
}

class DebugServer : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (g_port) return;
        g_port = free_port();
        debug_server_set_cpu(&g_cpu);
        ASSERT_EQ(debug_server_start(g_port), 1);
        g_harness_running = true;
        g_harness = std::thread([] {
            while (g_harness_running) {
                if (g_polling) debug_server_poll();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    static void TearDownTestSuite()
    {
        g_harness_running = false;
        if (g_harness.joinable()) g_harness.join();
        debug_server_shutdown();
    }
    void SetUp() override
    {
        g_polling = true;
        debug_server_set_limits_for_tests(0, 0);
    }
};

} // namespace
