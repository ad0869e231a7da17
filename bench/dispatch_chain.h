// A chain of tiny guest routines that call and return, dispatched through psx_dispatch over a
// BIOS table of DISPATCH_ROUTINES entry rows and as many interior (return) rows. The including
// program defines DISPATCH_ROUTINES and then DISPATCH_TABLE_ROWS, the table's initialiser.
#pragma once

#include "core/core.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace dispatch_chain {

constexpr uint32_t KSEG0 = 0x80000000;
// Routines live above the boot shell's RAM copy, outside the game's text image.
constexpr uint32_t BASE = 0x00050000;
constexpr uint32_t ROUTINE_BYTES = 16;
constexpr uint32_t RETURN_OFFSET = 8;
constexpr uint32_t CALL_DEPTH = 8;
constexpr uint32_t REG_S0 = 16, REG_SP = 29, REG_RA = 31;
constexpr uint32_t STACK = 0x801FFF00;
// Successive chains start this many routines apart, so the lookups spread over the table.
constexpr uint32_t START_STRIDE = 997;

extern const uint32_t ROUTINES;

inline void leave(CPUState* ctx, uint32_t successor)
{
    psx_cyc_batch_flush();
    psx_check_interrupts_at(ctx, successor);
    ctx->pc = successor;
    psx_cyc_bb_defer_end();
}

inline uint32_t next_routine(uint32_t self)
{
    uint32_t next = self + ROUTINE_BYTES;
    return next < BASE + ROUTINES * ROUTINE_BYTES ? next : BASE;
}

// addiu s0, s0, 1; beq s0, DEPTH, leaf; sw ra, -4(sp); jal next  /  leaf: jr ra
inline void r_entry(CPUState* ctx)
{
    ++g_psx_cyc_bb_defer;
    ctx->pc = 0;
    uint32_t self = g_debug_current_func_addr; // this row's key: the routine's own address
    g_psx_last_fn_entry = KSEG0 | self;
    psx_icache_fetch(ctx, KSEG0 | self);
    psx_cyc_step(ctx, 1u << REG_S0);
    if (++ctx->gpr[REG_S0] >= CALL_DEPTH) {
        psx_cyc_step(ctx, 1u << REG_RA);
        leave(ctx, ctx->gpr[REG_RA]);
        return;
    }
    psx_cyc_step(ctx, (1u << REG_RA) | (1u << REG_SP));
    ctx->gpr[REG_SP] -= 4;
    ctx->write_word(ctx->gpr[REG_SP], ctx->gpr[REG_RA]);
    psx_cyc_step(ctx, 1u << REG_RA);
    ctx->gpr[REG_RA] = KSEG0 | (self + RETURN_OFFSET);
    leave(ctx, KSEG0 | next_routine(self));
}

// lw ra, 0(sp); addiu sp, sp, 4; jr ra
inline void r_return(CPUState* ctx)
{
    ++g_psx_cyc_bb_defer;
    ctx->pc = 0;
    ctx->gpr[REG_RA] = psx_cyc_load_word(ctx, ctx->gpr[REG_SP], REG_RA, 1u << REG_SP);
    psx_cyc_step(ctx, 1u << REG_SP);
    ctx->gpr[REG_SP] += 4;
    psx_cyc_step(ctx, 1u << REG_RA);
    leave(ctx, ctx->gpr[REG_RA]);
}

inline void test_dispatch(CPUState* ctx, uint32_t pc) { psx_dispatch_impl(ctx, pc, 0); }
inline void test_dispatch_call(CPUState* ctx, uint32_t pc, uint32_t stop) { psx_dispatch_impl(ctx, pc, stop); }

inline const BiosImage IMAGE = {0x500, 0x4BA0, 0x1E4D4, 0x30000, 0, 0x80000, 0, 0, "", "BENCH", 1};
inline const BiosBackend BACKEND = {&IMAGE, test_dispatch, test_dispatch_call, nullptr, 0};

inline void reset_runtime(CPUState& ctx)
{
    psx_cycles_reset_for_boot();
    // Every run starts with an empty instruction cache, so that runs compared start alike.
    psx_icache_reset();
    interrupts_init();
    timers_init();
    dirty_ram_reset_for_boot();
    std::memset(&ctx, 0, sizeof ctx);
    ctx.ld_pending_reg = LD_NO_REG;
    ctx.ld_last_reg = LD_NO_REG;
    ctx.read_word = psx_read_word;
    ctx.write_word = psx_write_word;
    psx_bios_activate(&BACKEND);
}

// Items: routine dispatches (each chain is CALL_DEPTH calls and CALL_DEPTH - 1 returns).
inline void BM_DispatchCallChain(benchmark::State& state)
{
    CPUState ctx;
    reset_runtime(ctx);
    uint64_t hits_before = g_dispatch_static_hits;
    uint32_t start = 0;
    for (auto _ : state) {
        ctx.gpr[REG_S0] = 0;
        ctx.gpr[REG_SP] = STACK;
        ctx.gpr[REG_RA] = 0;
        psx_dispatch(&ctx, KSEG0 | (BASE + start * ROUTINE_BYTES));
        start = (start + START_STRIDE) % ROUTINES;
    }
    state.SetItemsProcessed(int64_t(g_dispatch_static_hits - hits_before));
    state.counters["table_rows"] = double(2 * ROUTINES);
}

} // namespace dispatch_chain

// Rows for routines n, n+1, ...: the entry and its return continuation.
#define CHAIN_ROWS_1(n)                                                                                            \
    {dispatch_chain::BASE + dispatch_chain::ROUTINE_BYTES * (n), 0, dispatch_chain::r_entry},                      \
        {dispatch_chain::BASE + dispatch_chain::ROUTINE_BYTES * (n) + dispatch_chain::RETURN_OFFSET, 0,            \
         dispatch_chain::r_return},
#define CHAIN_ROWS_4(n) CHAIN_ROWS_1(n) CHAIN_ROWS_1((n) + 1) CHAIN_ROWS_1((n) + 2) CHAIN_ROWS_1((n) + 3)
#define CHAIN_ROWS_16(n) CHAIN_ROWS_4(n) CHAIN_ROWS_4((n) + 4) CHAIN_ROWS_4((n) + 8) CHAIN_ROWS_4((n) + 12)
#define CHAIN_ROWS_64(n) CHAIN_ROWS_16(n) CHAIN_ROWS_16((n) + 16) CHAIN_ROWS_16((n) + 32) CHAIN_ROWS_16((n) + 48)
#define CHAIN_ROWS_256(n) CHAIN_ROWS_64(n) CHAIN_ROWS_64((n) + 64) CHAIN_ROWS_64((n) + 128) CHAIN_ROWS_64((n) + 192)
#define CHAIN_ROWS_1024(n)                                                                                         \
    CHAIN_ROWS_256(n) CHAIN_ROWS_256((n) + 256) CHAIN_ROWS_256((n) + 512) CHAIN_ROWS_256((n) + 768)

// The chain's table, installed before main as a generated unit installs its own.
#define DISPATCH_CHAIN_UNIT(ROWS)                                                                                  \
    const BiosDispatchEntry chain_table[] = {ROWS{0, 0, nullptr}};                                                 \
    [[maybe_unused]] const int chain_installed = [] {                                                              \
        psx_bios_table_install(chain_table);                                                                       \
        return 0;                                                                                                  \
    }();                                                                                                           \
    BENCHMARK(dispatch_chain::BM_DispatchCallChain);                                                               \
    BENCHMARK_MAIN();
