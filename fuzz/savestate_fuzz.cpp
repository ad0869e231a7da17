// Save-state files: the container check and the full load (every section read,
// inflated and validated before anything is applied), from a buffer and from a slot.
#include "core/core.h"
#include "frontend/frontend.h"
#include "frontend/savestate_internal.h"
#include "fuzz_support.h"
#include "gpu/gpu.h"

#include <cstdlib>

namespace {

constexpr uint32_t BIOS = 0x12345678;
constexpr uint32_t ENTRY = 0x80010000;

void setup()
{
    static bool done = false;
    if (done) return;
    done = true;
    gpu_init();
    const std::string root = (fuzz::scratch_dir() / "states").string();
    savestate_configure(root.c_str(), BIOS, ENTRY, nullptr, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > SAVESTATE_MAX_BYTES) return 0;
    setup();
    char reason[256];
    boot_state_check_buffer(data, size, BIOS, ENTRY, reason, sizeof reason);
    CPUState ctx{};
    boot_state_load_buffer(data, size, BIOS, ENTRY, &ctx);

    savestate_write_slot(1, data, size);
    savestate_slot_compatible(1, reason, sizeof reason);
    uint8_t* bytes = nullptr;
    size_t length = 0;
    if (savestate_read_slot(1, &bytes, &length)) std::free(bytes);
    return 0;
}
