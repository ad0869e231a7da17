// Child process for the debug-server tests: "serve PORT" polls until "quit";
// "fatal PORT" enters the fatal path with the server listening; "shutdown PORT MS"
// never polls and shuts the server down after MS milliseconds. Prints "ready" once
// the server listens, and "teardown" when the quit teardown runs.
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

// Stops the server as the program's teardown does.
void teardown()
{
    debug_server_shutdown();
    std::printf("teardown\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    const char* mode = argv[1];
    debug_server_set_cpu(&g_cpu);
    debug_server_set_quit_teardown(teardown);
    if (!debug_server_start(debug_port_from_text(argv[2]))) return 3;
    announce_ready();
    if (!std::strcmp(mode, "serve")) {
        for (;;) {
            ++s_frame_count;
            debug_server_poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    if (!std::strcmp(mode, "fatal")) psx_fatal_halt("probe fatal");
    if (!std::strcmp(mode, "shutdown") && argc > 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[3])));
        debug_server_shutdown();
        std::printf("down\n");
        std::fflush(stdout);
        return 0;
    }
    return 2;
}
