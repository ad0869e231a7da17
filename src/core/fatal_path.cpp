// The one fatal path, the exit-origin note and the hooks to the diagnostics above.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "core/records.h"
#include "platform/thread_id.h"

std::atomic<const char*> g_psx_fatal_reason{nullptr};

namespace {

void no_debug_poll() {}
void no_read_watch(uint32_t, uint32_t) {}
int not_enabled() { return 0; }
void no_selfcheck_poll(CPUState*, uint32_t) {}
bool no_soft_exit() { return false; }
void no_report(const char*) {}
int32_t not_listening() { return 0; }
int no_input_override() { return -1; }
int no_axis_override(uint8_t*) { return 0; }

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
    g_diagnostics_hooks.crash_report(s_fatal_text);
    g_diagnostics_hooks.fatal_dump(s_fatal_text);
}

// A later fatal call: from the exit handlers of the first one, end at once (exit may not
// run twice); from another thread, leave the ending to the first caller.
[[noreturn]] void later_fatal()
{
    if (s_halting_thread.load() == platform::thread_id()) _exit(1);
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
        g_diagnostics_hooks.debug_poll();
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
    s_halting_thread = platform::thread_id();
    record_first_fatal(reason);
    const int32_t port = g_diagnostics_hooks.post_mortem_port();
    if (port != 0) serve_post_mortem(port);
    // The report holds the details; the user still sees why the run ended.
    std::fprintf(stderr, "corvantis: FATAL: %s\n", s_fatal_text);
    std::fflush(stderr);
    std::exit(1);
}

DiagnosticsHooks g_diagnostics_hooks = {no_debug_poll,     no_read_watch,    not_enabled, no_selfcheck_poll,
                                        no_soft_exit,      no_report,        no_report,   not_listening,
                                        no_input_override, no_axis_override, not_enabled};

void diagnostics_register_hooks(const DiagnosticsHooks& hooks)
{
    DiagnosticsHooks& h = g_diagnostics_hooks;
    if (hooks.debug_poll) h.debug_poll = hooks.debug_poll;
    if (hooks.ram_read_watch) h.ram_read_watch = hooks.ram_read_watch;
    if (hooks.selfcheck_enabled) h.selfcheck_enabled = hooks.selfcheck_enabled;
    if (hooks.selfcheck_poll) h.selfcheck_poll = hooks.selfcheck_poll;
    if (hooks.soft_exit_requested) h.soft_exit_requested = hooks.soft_exit_requested;
    if (hooks.crash_report) h.crash_report = hooks.crash_report;
    if (hooks.fatal_dump) h.fatal_dump = hooks.fatal_dump;
    if (hooks.post_mortem_port) h.post_mortem_port = hooks.post_mortem_port;
    if (hooks.input_override) h.input_override = hooks.input_override;
    if (hooks.axis_override) h.axis_override = hooks.axis_override;
    if (hooks.turbo_enabled) h.turbo_enabled = hooks.turbo_enabled;
}
