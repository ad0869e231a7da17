// Save-state thumbnails: the .thumb file beside a slot's state.
#include "frontend/frontend.h"
#include "frontend/savestate_internal.h"
#include "fuzz_support.h"

#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The slot folder is configured on the first input only; later inputs overwrite the same slot
    // 2 file.
    static bool configured = false;
    if (!configured) {
        configured = true;
        const std::string root = (fuzz::scratch_dir() / "states").string();
        savestate_configure(root.c_str(), 0x12345678, 0x80010000, nullptr, 0);
    }
    char path[640];
    if (!savestate_thumb_path(2, path, sizeof path)) return 0;
    FILE* f = std::fopen(path, "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    // Closing flushes the bytes, so the reads below see the whole input.
    std::fclose(f);
    static std::vector<uint32_t> pixels(THUMB_WIDTH * THUMB_HEIGHT);
    savestate_read_thumb(2, pixels.data(), THUMB_WIDTH, THUMB_HEIGHT);
    // A second read asks for one column fewer; the buffer, sized for the full width, holds either
    // request.
    savestate_read_thumb(2, pixels.data(), THUMB_WIDTH - 1, THUMB_HEIGHT);
    return 0;
}
