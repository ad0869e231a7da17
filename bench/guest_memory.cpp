// Throughput of guest RAM access: word loads through the inline fast path and through
// the bus accessor, and word stores through the RAM store path.
#include "core/core.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int ACCESSES_PER_BLOCK = 8;
constexpr uint32_t WINDOW_MASK = 0xFFFC; // 64 KB of words per region

void reset_runtime(CPUState& ctx)
{
    psx_cycles_reset_for_boot();
    interrupts_init();
    timers_init();
    dirty_ram_reset_for_boot();
    std::memset(&ctx, 0, sizeof ctx);
    ctx.ld_pending_reg = LD_NO_REG;
    ctx.ld_last_reg = LD_NO_REG;
    ctx.read_word = psx_read_word;
    ctx.write_word = psx_write_word;
}

void BM_RamWordLoadFastPath(benchmark::State& state)
{
    CPUState ctx;
    reset_runtime(ctx);
    ++g_psx_cyc_bb_defer;
    uint32_t offset = 0;
    uint32_t sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < ACCESSES_PER_BLOCK; ++i) {
            sum += psx_cyc_load_word(&ctx, 0x80100000 + offset, 8 + (i & 3), 1u << 29);
            offset = (offset + 4) & WINDOW_MASK;
        }
        psx_cyc_batch_flush();
    }
    benchmark::DoNotOptimize(sum);
    --g_psx_cyc_bb_defer;
    state.SetItemsProcessed(int64_t(state.iterations()) * ACCESSES_PER_BLOCK);
}

void BM_RamWordReadThroughBus(benchmark::State& state)
{
    CPUState ctx;
    reset_runtime(ctx);
    uint32_t offset = 0;
    uint32_t sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < ACCESSES_PER_BLOCK; ++i) {
            sum += ctx.read_word(0x80100000 + offset);
            offset = (offset + 4) & WINDOW_MASK;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(int64_t(state.iterations()) * ACCESSES_PER_BLOCK);
}

// Word stores from base on, the way generated code makes them (PC noted, then the accessor).
void word_stores(benchmark::State& state, uint32_t base)
{
    CPUState ctx;
    reset_runtime(ctx);
    uint32_t offset = 0;
    uint32_t value = 0;
    for (auto _ : state) {
        for (int i = 0; i < ACCESSES_PER_BLOCK; ++i) {
            g_debug_last_store_pc = 0x80020000 + 4 * uint32_t(i);
            ctx.write_word(base + offset, value++);
            offset = (offset + 4) & WINDOW_MASK;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * ACCESSES_PER_BLOCK);
}

// Game data: no kernel page, no image, no interpreter or overlay records.
void BM_RamWordStore(benchmark::State& state) { word_stores(state, 0x80100000); }

// The kernel area: dirty-page bit and kernel-body check on each store.
void BM_RamWordStoreKernelArea(benchmark::State& state) { word_stores(state, 0x80000000); }

// Inside a registered text image: each store compares with the image.
void BM_RamWordStoreTextImage(benchmark::State& state)
{
    static std::vector<uint8_t> image(0x10000);
    dirty_ram_register_text_image(0x10000, image.data(), uint32_t(image.size()));
    word_stores(state, 0x80010000);
}

} // namespace

BENCHMARK(BM_RamWordLoadFastPath);
BENCHMARK(BM_RamWordReadThroughBus);
BENCHMARK(BM_RamWordStore);
BENCHMARK(BM_RamWordStoreKernelArea);
BENCHMARK(BM_RamWordStoreTextImage);
BENCHMARK_MAIN();
