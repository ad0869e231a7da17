// Dispatches per second through a routine table made by the routine generator from 2,400
// synthetic rows (bench/CMakeLists.txt writes their markers), beside the interpreter running the
// same guest code (jr ra; nop at every row's address) with no table at all.
#include "core/routine_kit.h"
#include "dispatch_chain.h"

#include <algorithm>
#include <cstring>

extern const RoutineTables k_test_routine_tables;

namespace bench_rows {

constexpr uint32_t BASE = 0x80050000;
constexpr uint32_t ROWS = 2400;
constexpr uint32_t ROUTINE_BYTES = 16;
constexpr uint32_t STOP = 0x8000FFF0;
constexpr uint32_t STRIDE = 997;
constexpr uint32_t JR_RA = 0x03E00008;

// jr ra; nop - one routine behind every row.
//@psx routine bench_rows::leaf
void leaf(CPUState* ctx)
{
    PSX_ROUTINE(ctx, g_debug_current_func_addr)
    PSX_BLOCK(ctx, rk::KSEG0 | g_debug_current_func_addr, 2) {
        rk::steps(ctx, 2);
        PSX_RETURN(ctx, rk::RA);
    }
    PSX_ROUTINE_END(ctx)
}

void use_table(bool table)
{
    psx_bios_table_install(table ? k_test_routine_tables.bios : nullptr);
    if (table)
        return;
    for (uint32_t i = 0; i < ROWS; ++i) {
        psx_write_word(BASE + i * ROUTINE_BYTES, JR_RA);
        psx_write_word(BASE + i * ROUTINE_BYTES + 4, 0);
    }
    dirty_ram_mark_executable_range(BASE & psx::RAM_FOLD, ROWS * ROUTINE_BYTES);
}

// One call to every row, in the benchmark's order: the clock it takes and where it leaves.
uint64_t pass(CPUState& ctx, bool table)
{
    dispatch_chain::reset_runtime(ctx);
    use_table(table);
    ctx.gpr[rk::SP] = dispatch_chain::STACK;
    const uint64_t c0 = psx_get_cycle_count();
    for (uint32_t i = 0, row = 0; i < ROWS; ++i, row = (row + STRIDE) % ROWS) {
        ctx.gpr[rk::RA] = STOP;
        psx_dispatch_call(&ctx, BASE + row * ROUTINE_BYTES, STOP);
    }
    return psx_get_cycle_count() - c0;
}

bool paths_agree()
{
    CPUState a, b;
    const uint64_t ca = pass(a, true), cb = pass(b, false);
    return ca == cb && a.pc == b.pc && std::memcmp(a.gpr, b.gpr, sizeof a.gpr) == 0;
}

void run(benchmark::State& state, bool table)
{
    const bool agree = paths_agree();
    CPUState ctx;
    dispatch_chain::reset_runtime(ctx);
    use_table(table);
    ctx.gpr[rk::SP] = dispatch_chain::STACK;
    uint32_t row = 0;
    const uint64_t interpreted = g_dirty_ram_insns_run;
    for (auto _ : state) {
        ctx.gpr[rk::RA] = STOP;
        psx_dispatch_call(&ctx, BASE + row * ROUTINE_BYTES, STOP);
        row = (row + STRIDE) % ROWS;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["paths_agree"] = agree ? 1 : 0;
    state.counters["table_rows"] = double(ROWS);
    state.counters["interpreted_per_call"] =
        double(g_dirty_ram_insns_run - interpreted) / double(std::max<int64_t>(state.iterations(), 1));
}

// Items: guest calls dispatched to a generated routine.
void BM_GeneratedTable(benchmark::State& state) { run(state, true); }

// Items: the same calls run by the interpreter from RAM.
void BM_InterpreterSameWork(benchmark::State& state) { run(state, false); }

} // namespace bench_rows

BENCHMARK(bench_rows::BM_GeneratedTable);
BENCHMARK(bench_rows::BM_InterpreterSameWork);
BENCHMARK_MAIN();
