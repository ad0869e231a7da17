// Save and load of a full machine state (2 MB RAM, 1 MB VRAM, 512 KB sound RAM), in
// milliseconds: compressed to a file, and raw into memory as the self-check does.
#include "core/core.h"
#include "devices/devices.h"
#include "frontend/frontend.h"
#include "gpu/gpu.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Fills the global RAM, VRAM and sound RAM once, then times state saves and loads over that shared
// content. The save benchmark rewrites one file per iteration; the load benchmark first writes its
// own file outside the timed loop, so it can run alone. The raw benchmark does one save and one
// load per iteration. Save and load are given the same BIOS and ENTRY.
constexpr uint32_t BIOS = 0x12345678;
constexpr uint32_t ENTRY = 0x80010000;

// Memory with some structure, so compression does real work.
void fill_machine()
{
    // The library may call a benchmark function several times, and three functions share this
    // machine, so the fill runs once per process.
    static bool done = false;
    if (done)
        return;
    done = true;
    gpu_init();
    spu_init();
    uint32_t x = 1;
    auto next = [&x] { return x = x * 1664525u + 1013904223u; };
    uint8_t* ram = memory_get_ram_ptr();
    // Runs of 256 bytes alternate: offsets 0-255 count up from 0 to 255, offsets 256-511 take the
    // generator's top byte.
    for (uint32_t i = 0; i < (2u << 20); ++i) ram[i] = (i & 256) ? uint8_t(next() >> 24) : uint8_t(i);
    for (int y = 0; y < 512; ++y)
        for (int xx = 0; xx < 1024; ++xx) gr_vram_write(xx, y, uint16_t((y < 240 ? next() : xx) & 0x7FFF));
    uint8_t* spu = spu_get_ram_ptr();
    for (uint32_t i = 0; i < spu_get_ram_bytes(); ++i) spu[i] = (i & 1024) ? uint8_t(next() >> 24) : 0;
}

std::string state_path() { return "/tmp/corv_bench_state_" + std::to_string(getpid()) + ".pst"; }

}  // namespace

static void BM_SaveFile(benchmark::State& state)
{
    fill_machine();
    CPUState ctx{};
    ctx.pc = ENTRY;
    const std::string path = state_path();
    for (auto _ : state) benchmark::DoNotOptimize(boot_state_save(&ctx, BIOS, ENTRY, path.c_str()));
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveFile)->Unit(benchmark::kMillisecond);

static void BM_LoadFile(benchmark::State& state)
{
    fill_machine();
    CPUState ctx{};
    ctx.pc = ENTRY;
    const std::string path = state_path();
    boot_state_save(&ctx, BIOS, ENTRY, path.c_str());
    std::FILE* quiet = std::freopen("/dev/null", "w", stderr);
    for (auto _ : state) benchmark::DoNotOptimize(boot_state_load(path.c_str(), BIOS, ENTRY, &ctx));
    (void)quiet;
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond);

static void BM_SaveLoadRawBuffer(benchmark::State& state)
{
    fill_machine();
    CPUState ctx{};
    ctx.pc = ENTRY;
    for (auto _ : state) {
        uint8_t* buf = nullptr;
        size_t n = 0;
        boot_state_save_buffer_raw(&ctx, BIOS, ENTRY, &buf, &n);
        benchmark::DoNotOptimize(boot_state_load_buffer(buf, n, BIOS, ENTRY, &ctx));
        // The buffer from the save is released inside the timed loop, so the free counts towards
        // the figure.
        std::free(buf);
    }
}
BENCHMARK(BM_SaveLoadRawBuffer)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
