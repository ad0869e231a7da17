// The one fatal path and the exit-origin note.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "diagnostics/crash_internal.h"

std::atomic<const char*> g_psx_fatal_reason{nullptr};

namespace {

constexpr size_t kFatalTextBytes = 512;
constexpr auto kServePollInterval = std::chrono::milliseconds(1);

std::atomic<const char*> s_exit_origin{"unknown"};
std::atomic<int> s_halted{0};
std::atomic<uint64_t> s_halting_thread{0};
char s_fatal_text[kFatalTextBytes];

// The first fatal condition: keep its text and leave the report and the fatal dump.
void record_first_fatal(const char* reason)
{
    std::strncpy(s_fatal_text, reason ? reason : "(fatal)", kFatalTextBytes - 1);
    g_psx_fatal_reason = s_fatal_text;
    psx_crash_trace_dump(s_fatal_text, nullptr);
    freeze_heartbeat_fatal_dump(s_fatal_text);
}

// A later fatal call: from the exit handlers of the first one, end at once (exit may not
// run twice); from another thread, leave the ending to the first caller.
[[noreturn]] void later_fatal()
{
    if (s_halting_thread.load() == crash_thread_id()) _exit(1);
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

[[noreturn]] void serve_post_mortem(int32_t port)
{
    std::fprintf(stderr,
                 "FATAL: %s \xE2\x80\x94 emulation halted; TCP debug server stays live on port %d for post-mortem ring "
                 "queries.\n",
                 g_psx_fatal_reason.load(), port);
    std::fflush(stderr);
    for (;;) {
        debug_server_poll();
        std::this_thread::sleep_for(kServePollInterval);
    }
}

} // namespace

void psx_crash_trace_set_exit_origin(const char* origin)
{
    if (origin) s_exit_origin = origin;
}

const char* crash_exit_origin()
{
    return s_exit_origin.load();
}

void psx_fatal_halt(const char* reason)
{
    if (s_halted.exchange(1) != 0) later_fatal();
    s_halting_thread = crash_thread_id();
    record_first_fatal(reason);
    int32_t listening = 0;
    int32_t port = 0;
    int32_t error = 0;
    debug_server_get_status(&listening, &port, &error);
    if (listening) serve_post_mortem(port);
    // The report holds the details; the user still sees why the run ended.
    std::fprintf(stderr, "corvantis: FATAL: %s\n", s_fatal_text);
    std::fflush(stderr);
    std::exit(1);
}
