// Debug server request lines: one line as the I/O thread hands it over (cut at the
// first newline or the request buffer, a trailing CR dropped), run on the emulation side.
#include "core/cpu_state.h"
#include "diagnostics/debug_server_internal.h"
#include "diagnostics/diagnostics.h"
#include "fuzz_support.h"

#include <cstring>
#include <unistd.h>

namespace {

constexpr size_t REQUEST_BYTES = 8192;
CPUState cpu;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        // Commands that write files write them into the working folder.
        if (chdir(fuzz::scratch_dir().c_str()) != 0) std::abort();
        debug_server_set_cpu(&cpu);
        return true;
    }();
    (void)ready;
    static char line[REQUEST_BYTES];
    size_t n = size < REQUEST_BYTES - 1 ? size : REQUEST_BYTES - 1;
    std::memcpy(line, data, n);
    line[n] = '\0';
    if (char* nl = static_cast<char*>(std::memchr(line, '\n', n))) {
        *nl = '\0';
        if (nl > line && nl[-1] == '\r') nl[-1] = '\0';
    }
    // The readers alone, on keys of every kind, then the line as the server runs it.
    char text[64];
    uint32_t hex = 0;
    (void)json_get_int(line, "id", 0);
    (void)json_get_str(line, "cmd", text, sizeof text);
    (void)json_get_hex32(line, "addr", &hex);
    (void)json_get_u64(line, "seq_lo", 32, 0);
    debug_server_run_line_for_tests(line);
    return 0;
}
