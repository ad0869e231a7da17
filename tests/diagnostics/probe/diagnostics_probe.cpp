// Child process for the exit-report tests: installs the handlers, then ends the way its
// first argument names. Prints "ready" once its main loop runs.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "core/cpu_state.h"
#include "diagnostics/diagnostics.h"

namespace {

CPUState g_cpu;

void announce_ready()
{
    std::printf("ready\n");
    std::fflush(stdout);
}

// The loop of an emulation thread that acts on soft exits.
int polling_loop()
{
    announce_ready();
    while (!psx_soft_exit_requested()) {
        ++s_frame_count;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}

// A loop that never looks at the soft-exit flag (a hung emulation thread).
[[noreturn]] void blind_loop()
{
    announce_ready();
    for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void segfault()
{
    // A real fault at an unmapped, non-null address.
    *reinterpret_cast<volatile int*>(uintptr_t{0x10}) = 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    psx_crash_trace_install_handlers();
    g_cpu.pc = 0x80012340;
    g_cpu.gpr[31] = 0x80010010;
    debug_server_set_cpu(&g_cpu);
    s_frame_count = 42;

    const char* mode = argv[1];
    if (!std::strcmp(mode, "segv")) segfault();
    if (!std::strcmp(mode, "ill")) __builtin_trap();
    if (!std::strcmp(mode, "fpe")) raise(SIGFPE);
    if (!std::strcmp(mode, "abort")) std::abort();
    if (!std::strcmp(mode, "fatal")) psx_fatal_halt(argc > 2 ? argv[2] : nullptr);
    if (!std::strcmp(mode, "poll")) return polling_loop();
    if (!std::strcmp(mode, "blind")) blind_loop();
    if (!std::strcmp(mode, "exit")) {
        psx_crash_trace_set_exit_origin("sdl_window_close");
        return 0;
    }
    return 2;
}
