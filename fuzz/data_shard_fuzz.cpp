// Data-shard files: the shard loader for one routine key, then a replay attempt with
// the arguments the file names.
#include "core/core.h"
#include "core/cpu_state.h"  // gpr 4-7 are a0-a3, gpr 31 is ra
#include "fuzz_support.h"

#include <cstring>

namespace {

constexpr uint32_t KEY = 0x80012340;
constexpr size_t ARGS_AT = 32;  // after the fixed header

uint32_t get_u32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (4u << 20)) return 0;
    static const std::string cache = (fuzz::scratch_dir() / "cache").string();
    fuzz::write_file("cache/game/datashards/80012340_00000000.dss", data, size);
    ds_reset_for_tests();
    ds_init(cache.c_str(), "game");
    ds_set_enabled(1);
    CPUState cpu{};
    for (int i = 0; i < 4 && ARGS_AT + 4 * i + 4 <= size; ++i) cpu.gpr[4 + i] = get_u32(data + ARGS_AT + 4 * i);
    cpu.gpr[31] = 0x80010000;
    if (psx_datashard_enter(&cpu, KEY) == 0 && g_ds_recording) {
        // A capture was armed instead: end it at once, as the routine's return would.
        cpu.pc = cpu.gpr[31];
        psx_datashard_ret(&cpu);
    }
    char stats[1024];
    ds_stats_json(stats, sizeof stats);
    ds_set_enabled(0);
    return 0;
}
