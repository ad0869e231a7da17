// Throughput of the per-instruction clock step and of timed RAM loads, in the shape
// generated code uses them: steps inside a routine, a batch flush at each block end.
#include "core/core.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr int STEPS_PER_BLOCK = 8;

void reset_runtime(CPUState& ctx)
{
    psx_cycles_reset_for_boot();
    interrupts_init();
    timers_init();
    std::memset(&ctx, 0, sizeof ctx);
    ctx.ld_pending_reg = LD_NO_REG;
    ctx.ld_last_reg = LD_NO_REG;
}

// One block of eight instructions with the register masks a generated block embeds.
inline void block_of_steps(CPUState* ctx)
{
    psx_cyc_step(ctx, (1u << 8) | (1u << 9));
    psx_cyc_step(ctx, (1u << 2) | (1u << 4));
    psx_cyc_step(ctx, 1u << 29);
    psx_cyc_step(ctx, (1u << 3) | (1u << 8) | (1u << 10));
    psx_cyc_step(ctx, 1u << 31);
    psx_cyc_step(ctx, (1u << 16) | (1u << 17));
    psx_cyc_step(ctx, 1u << 2);
    psx_cyc_step(ctx, (1u << 4) | (1u << 5));
}

void BM_StepNoPendingLoads(benchmark::State& state)
{
    CPUState ctx;
    reset_runtime(ctx);
    ++g_psx_cyc_bb_defer;
    for (auto _ : state) {
        block_of_steps(&ctx);
        psx_cyc_batch_flush();
        benchmark::ClobberMemory();
    }
    --g_psx_cyc_bb_defer;
    state.SetItemsProcessed(int64_t(state.iterations()) * STEPS_PER_BLOCK);
}

void BM_StepWithPendingLoads(benchmark::State& state)
{
    CPUState ctx;
    reset_runtime(ctx);
    ++g_psx_cyc_bb_defer;
    for (auto _ : state) {
        // A load into r12 issued before the block: its credits are spent by the steps.
        ctx.ld_pending_reg = 12;
        ctx.ld_pending_latency = 5;
        block_of_steps(&ctx);
        psx_cyc_batch_flush();
        benchmark::ClobberMemory();
    }
    --g_psx_cyc_bb_defer;
    state.SetItemsProcessed(int64_t(state.iterations()) * STEPS_PER_BLOCK);
}

void BM_StepOutsideRoutines(benchmark::State& state)
{
    CPUState ctx;
    reset_runtime(ctx);
    for (auto _ : state) {
        block_of_steps(&ctx);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * STEPS_PER_BLOCK);
}

void BM_TimedRamLoads(benchmark::State& state)
{
    CPUState ctx;
    reset_runtime(ctx);
    ++g_psx_cyc_bb_defer;
    uint32_t address = 0x80010000;
    uint32_t sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < STEPS_PER_BLOCK; ++i) {
            sum += psx_cyc_load_word(&ctx, address, 8 + (i & 3), 1u << 29);
            address = 0x80010000 + ((address + 4) & 0xFFFC);
        }
        psx_cyc_batch_flush();
    }
    benchmark::DoNotOptimize(sum);
    --g_psx_cyc_bb_defer;
    state.SetItemsProcessed(int64_t(state.iterations()) * STEPS_PER_BLOCK);
}

} // namespace

BENCHMARK(BM_StepNoPendingLoads);
BENCHMARK(BM_StepWithPendingLoads);
BENCHMARK(BM_StepOutsideRoutines);
BENCHMARK(BM_TimedRamLoads);
BENCHMARK_MAIN();
