// GTE command throughput: RTPT, NCDT and MVMVA through the full execution frame.
#include "gte/gte.h"

#include <benchmark/benchmark.h>

namespace {

CPUState make_scene()
{
    CPUState cpu{};
    cpu.gte_ctrl[0] = 0x00000FA0;  // rotation with small off-diagonal terms
    cpu.gte_ctrl[1] = 0x00200010;
    cpu.gte_ctrl[2] = 0x00100F80;
    cpu.gte_ctrl[3] = 0xFFF00020;
    cpu.gte_ctrl[4] = 0x0F90;
    cpu.gte_ctrl[7] = 0x800;        // TRZ
    cpu.gte_ctrl[8] = 0x08000800;   // light matrix
    cpu.gte_ctrl[9] = 0x04000400;
    cpu.gte_ctrl[12] = 0x1000;
    cpu.gte_ctrl[13] = 0x100;
    cpu.gte_ctrl[16] = 0x1000;      // light colour matrix
    cpu.gte_ctrl[18] = 0x1000;
    cpu.gte_ctrl[20] = 0x1000;
    cpu.gte_ctrl[21] = 0x800;
    cpu.gte_ctrl[24] = 160 << 16;
    cpu.gte_ctrl[25] = 120 << 16;
    cpu.gte_ctrl[26] = 0x140;
    cpu.gte_ctrl[27] = 0xFFFFFF00;
    cpu.gte_ctrl[28] = 0x1400000;
    cpu.gte_data[0] = 0x00400030;
    cpu.gte_data[1] = 0x0100;
    cpu.gte_data[2] = 0xFFC00050;
    cpu.gte_data[3] = 0x0120;
    cpu.gte_data[4] = 0x0020FFB0;
    cpu.gte_data[5] = 0x0140;
    cpu.gte_data[6] = 0x30806040;
    cpu.gte_data[8] = 0x0800;
    return cpu;
}

void run_command(benchmark::State& state, uint32_t command)
{
    // The vertex registers are inputs only, so every iteration does the same work.
    CPUState cpu = make_scene();
    for (auto _ : state) {
        gte_execute(&cpu, command);
        benchmark::DoNotOptimize(cpu.gte_data[14]);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Rtpt(benchmark::State& state) { run_command(state, 0x00080030); }
void BM_Ncdt(benchmark::State& state) { run_command(state, 0x00080416); }
void BM_Mvmva(benchmark::State& state) { run_command(state, 0x00080000 | 0x12); }  // RT * V0 + TR, sf

} // namespace

BENCHMARK(BM_Rtpt);
BENCHMARK(BM_Ncdt);
BENCHMARK(BM_Mvmva);
BENCHMARK_MAIN();
