// Dispatches per CPU-second on the game's own dispatch path: a PC in the game text misses the
// BIOS table, then the RAM-code dispatcher finds its game row, checks that its text is intact
// and runs the routine. The tables have the program's sizes (3,736 BIOS rows, 13,239 game
// rows); the guest walks a list of every game row in random order, each routine reading the
// next target from the list (lw t0, 0(s0); addiu s0, s0, 4; jr t0; nop). The same walk is run
// by the interpreter with no game table, and both must leave the same registers and clock.
#include "core/routine_kit.h"
#include "best_of.h"
#include "dispatch_chain.h"

#include <algorithm>
#include <random>
#include <vector>

namespace game_path {

constexpr uint32_t BIOS_ROWS = 3736;
constexpr uint32_t KERNEL_ROWS = 907;
constexpr uint32_t GAME_ROWS = 13239;
constexpr uint32_t TEXT_LO = 0x00010000;
constexpr uint32_t TEXT_BYTES = 0x0013C800;
constexpr uint32_t ROW_SPACING = 96;
constexpr uint32_t ROUTINE_BYTES = 16;
constexpr uint32_t LIST = 0x80160000;
constexpr uint32_t SEED = 105;
// lw t0, 0(s0); addiu s0, s0, 4; jr t0; nop
constexpr uint32_t WALK_CODE[] = {0x8E080000, 0x26100004, 0x01000008, 0x00000000};

uint32_t row_address(uint32_t i) { return rk::KSEG0 | (TEXT_LO + i * ROW_SPACING); }

// Entered through jr t0, so t0 holds the routine's own address.
void walk(CPUState* ctx)
{
    PSX_ROUTINE(ctx, ctx->gpr[rk::T0])
    PSX_BLOCK(ctx, ctx->gpr[rk::T0], 4) {
        if (!rk::lw(ctx, ctx->gpr[rk::T0], rk::T0, rk::S0, 0))
            PSX_LEAVE();
        rk::step(ctx, rk::mask(rk::S0));
        rk::set(ctx, rk::S0, ctx->gpr[rk::S0] + 4);
        rk::step(ctx, rk::mask(rk::T0));
        rk::step(ctx, 0);
        PSX_JUMP(ctx, ctx->gpr[rk::T0]);
    }
    PSX_ROUTINE_END(ctx)
}

[[noreturn]] void never(CPUState*) { std::abort(); }

struct Tables {
    std::vector<BiosDispatchEntry> bios;
    std::vector<GameDispatchEntry> game;
    std::vector<GameCodeRange> ranges;
    std::vector<uint8_t> text;
    std::vector<uint32_t> order;
};

// BIOS rows where the program has them: the kernel's RAM copy, then the ROM.
Tables& tables()
{
    static Tables t = [] {
        Tables t;
        for (uint32_t i = 0; i < KERNEL_ROWS; ++i)
            t.bios.push_back({0x500 + i * 20, 0, never});
        for (uint32_t i = 0; i < BIOS_ROWS - KERNEL_ROWS; ++i)
            t.bios.push_back({0x1FC00000 + i * 64, 0, never});
        t.bios.push_back({0, 0, nullptr});
        for (uint32_t i = 0; i < GAME_ROWS; ++i) {
            t.game.push_back({row_address(i), 0, i, 1, walk});
            t.ranges.push_back({row_address(i), ROUTINE_BYTES});
        }
        t.game.push_back({0, 0, 0, 0, nullptr});
        t.ranges.push_back({0, 0});
        t.order.resize(GAME_ROWS);
        for (uint32_t i = 0; i < GAME_ROWS; ++i)
            t.order[i] = row_address(i);
        std::shuffle(t.order.begin(), t.order.end(), std::mt19937(SEED));
        return t;
    }();
    return t;
}

// Guest RAM with the walk's code at every row and the list; the registered text image.
void load_guest(CPUState& ctx, bool native)
{
    Tables& t = tables();
    dispatch_chain::reset_runtime(ctx);
    psx_bios_table_install(t.bios.data());
    psx_game_tables_install(native ? t.game.data() : nullptr, native ? t.ranges.data() : nullptr);
    for (uint32_t i = 0; i < GAME_ROWS; ++i)
        for (uint32_t w = 0; w < 4; ++w)
            psx_write_word(row_address(i) + 4 * w, WALK_CODE[w]);
    for (uint32_t i = 0; i < GAME_ROWS; ++i)
        psx_write_word(LIST + 4 * i, t.order[i]);
    psx_write_word(LIST + 4 * GAME_ROWS, 0);
    t.text.assign(g_psx_ram + TEXT_LO, g_psx_ram + TEXT_LO + TEXT_BYTES);
    dirty_ram_register_text_image(TEXT_LO, t.text.data(), TEXT_BYTES);
    fntrace_set_game_range(row_address(0), 0);
    fntrace_mark_game_started(&ctx);
    // Without the game table the walk's code is run-time code for the interpreter.
    if (!native)
        dirty_ram_mark_executable_range(TEXT_LO, GAME_ROWS * ROW_SPACING);
}

void run_walk(CPUState& ctx)
{
    ctx.gpr[rk::S0] = LIST + 4;
    ctx.gpr[rk::T0] = tables().order[0];
    ctx.gpr[rk::SP] = dispatch_chain::STACK;
    psx_dispatch(&ctx, ctx.gpr[rk::T0]);
}

struct Outcome {
    uint32_t s0, t0;
    uint64_t cycles;
};

Outcome walk_once(bool native)
{
    CPUState ctx;
    load_guest(ctx, native);
    uint64_t c0 = psx_get_cycle_count();
    run_walk(ctx);
    return {ctx.gpr[rk::S0], ctx.gpr[rk::T0], psx_get_cycle_count() - c0};
}

bool paths_agree()
{
    Outcome a = walk_once(true), b = walk_once(false);
    return a.s0 == b.s0 && a.t0 == b.t0 && a.cycles == b.cycles && a.s0 == LIST + 4 * (GAME_ROWS + 1);
}

void run(benchmark::State& state, bool native)
{
    const bool agree = paths_agree();
    CPUState ctx;
    load_guest(ctx, native);
    const uint64_t bios_hits = g_dispatch_static_hits, interpreted = g_dirty_ram_insns_run;
    for (auto _ : state)
        run_walk(ctx);
    state.SetItemsProcessed(int64_t(state.iterations()) * GAME_ROWS);
    state.counters["paths_agree"] = agree ? 1 : 0;
    state.counters["bios_hits"] = double(g_dispatch_static_hits - bios_hits);
    state.counters["interpreted_per_dispatch"] =
        double(g_dirty_ram_insns_run - interpreted) / double(std::max<int64_t>(state.iterations(), 1) * GAME_ROWS);
}

// Items: game routines dispatched.
void BM_GameDispatchPath(benchmark::State& state) { run(state, true); }

// Items: the same routines run by the interpreter.
void BM_GameWalkInterpreted(benchmark::State& state) { run(state, false); }

} // namespace game_path

BENCHMARK(game_path::BM_GameDispatchPath)->Unit(benchmark::kMillisecond)->Apply(best_of::steady);
BENCHMARK(game_path::BM_GameWalkInterpreted)->Unit(benchmark::kMillisecond)->Apply(best_of::steady);
BEST_OF_MAIN()
