// The compile job's output: the line assembler over arbitrary read chunks, result and
// published lines, and the fallback result search of the output tail.
#include "overlays/compile.h"
#include "overlays/compile_job.h"

#include <mutex>

using namespace autocompile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 64 * 1024) return 0;
    {
        std::lock_guard<std::mutex> hold(s_job.lock);
        reset_run_output_locked();
    }
    // The first byte sets the read size, as the pipe splits the output anywhere.
    const size_t chunk = size_t(data[0]) * 4 + 1;
    const char* text = reinterpret_cast<const char*>(data + 1);
    for (size_t at = 0; at < size - 1; at += chunk) {
        const size_t n = size - 1 - at < chunk ? size - 1 - at : chunk;
        consume_output_for_tests(text + at, static_cast<int>(n));
    }
    parse_shard_result();
    publish_discard_all();
    return 0;
}
