// Translation tables: a TOML file of the translations folder loaded, then applied the
// way the runtime applies it (strings passed to routines, VRAM uploads, debug queries).
#include "core/core.h"
#include "core/cpu_state.h"
#include "fuzz_support.h"
#include "gpu/gpu.h"
#include "xlate/xlate.h"
#include "xlate/xlate_state.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        gpu_init();
        return true;
    }();
    (void)ready;
    static const std::string root = fuzz::scratch_dir().string();
    fuzz::write_file("translations/table.toml", data, size);
    xlate::reset_for_tests();
    uint8_t* ram = memory_get_ram_ptr();
    std::memset(ram + 0x10000, 0, 0x100);
    const uint8_t text[] = {0x83, 0x41, 0x83, 0x42, 0x00};
    std::memcpy(ram + 0x10000, text, sizeof text);
    text_xlate_init(root.c_str(), "en");

    CPUState cpu{};
    cpu.gpr[4] = 0x80010000;  // a0: a guest string
    cpu.gpr[5] = 0x80010002;
    for (uint32_t pc : {0x80010000u, 0x80020000u, 0x80010000u}) text_xlate_on_dispatch(cpu, pc);
    text_xlate_vram_upload(0, 0, 1024, 512);
    static char json[1 << 16];
    for (const char* query : {"stats", "vpatch", "glyph", "todo", "inventory"})
        text_xlate_debug_json(query, json, sizeof json);
    return 0;
}
