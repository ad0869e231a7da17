// What a guest call costs three ways: a chain of 32 game functions, each calling the next,
// made with PSX_CALL_NATIVE (the callee runs on the host stack), with PSX_CALL (every call and
// return goes through the dispatcher) and by the interpreter running the same code from RAM.
// Each function but the last:
//   addiu sp, sp, -8; sw ra, 0(sp); jal next; addiu s1, s1, 1
//   lw ra, 0(sp); addiu sp, sp, 8; jr ra; nop
// and the last: jr ra; addiu s1, s1, 1. All three must leave the same registers, stack and clock.
#include "core/routine_kit.h"
#include "best_of.h"
#include "dispatch_chain.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace native_calls {

constexpr uint32_t FUNCTIONS = 32;
constexpr uint32_t BASE = 0x80020000;
constexpr uint32_t SPACING = 0x40;
constexpr uint32_t AFTER_CALL = 0x10;
constexpr uint32_t STOP = 0x8000FFF0;
constexpr uint32_t TEXT_LO = 0x00010000;
constexpr uint32_t TEXT_BYTES = 0x00020000;
constexpr uint32_t INSTRUCTIONS = 8 * (FUNCTIONS - 1) + 2;

constexpr uint32_t address_of(uint32_t i) { return BASE + i * SPACING; }

enum class Mode { Native, Dispatched, Interpreted };

// The last function: jr ra; addiu s1, s1, 1.
void leaf(CPUState* ctx)
{
    constexpr uint32_t A = address_of(FUNCTIONS - 1);
    PSX_ROUTINE(ctx, A)
    PSX_BLOCK(ctx, A, 2) {
        rk::step(ctx, rk::mask(rk::RA));
        rk::step(ctx, rk::mask(rk::S1));
        rk::set(ctx, rk::S1, ctx->gpr[rk::S1] + 1);
        PSX_RETURN(ctx, rk::RA);
    }
    PSX_ROUTINE_END(ctx)
}

template <uint32_t I, bool NATIVE>
void caller(CPUState* ctx);

template <uint32_t I, bool NATIVE>
constexpr GuestRoutine routine_of()
{
    if constexpr (I + 1 == FUNCTIONS)
        return leaf;
    else
        return caller<I, NATIVE>;
}

template <uint32_t I, bool NATIVE>
void caller(CPUState* ctx)
{
    constexpr uint32_t A = address_of(I);
    constexpr GuestRoutine callee = routine_of<I + 1, NATIVE>();
    PSX_ROUTINE(ctx, A)
    PSX_BLOCK(ctx, A, 4) {
        rk::step(ctx, rk::mask(rk::SP));
        rk::set(ctx, rk::SP, ctx->gpr[rk::SP] - 8);
        if (!rk::sw(ctx, A + 4, rk::RA, rk::SP, 0))
            PSX_LEAVE();
        rk::step(ctx, rk::mask(rk::RA));
        rk::step(ctx, rk::mask(rk::S1));
        rk::set(ctx, rk::S1, ctx->gpr[rk::S1] + 1);
        if (NATIVE)
            PSX_CALL_NATIVE(ctx, address_of(I + 1), A + AFTER_CALL, callee);
        else
            PSX_CALL(ctx, address_of(I + 1), A + AFTER_CALL);
    }
    case A + AFTER_CALL:
    PSX_BLOCK(ctx, A + AFTER_CALL, 4) {
        if (!rk::lw(ctx, A + AFTER_CALL, rk::RA, rk::SP, 0))
            PSX_LEAVE();
        rk::step(ctx, rk::mask(rk::SP));
        rk::set(ctx, rk::SP, ctx->gpr[rk::SP] + 8);
        rk::step(ctx, rk::mask(rk::RA));
        rk::step(ctx, 0);
        PSX_RETURN(ctx, rk::RA);
    }
    PSX_ROUTINE_END(ctx)
}

std::vector<uint32_t> code_of(uint32_t i)
{
    if (i + 1 == FUNCTIONS)
        return {0x03E00008, 0x26310001};
    return {0x27BDFFF8, 0xAFBF0000, 0x0C000000 | ((address_of(i + 1) >> 2) & 0x03FFFFFF), 0x26310001,
            0x8FBF0000, 0x27BD0008, 0x03E00008, 0x00000000};
}

struct Tables {
    std::vector<GameDispatchEntry> rows;
    std::vector<GameCodeRange> ranges;
};

template <bool NATIVE, uint32_t... I>
Tables make_tables(std::integer_sequence<uint32_t, I...>)
{
    constexpr std::array<GuestRoutine, FUNCTIONS> routines = {routine_of<I, NATIVE>()...};
    Tables t;
    for (uint32_t i = 0; i < FUNCTIONS; ++i) {
        t.ranges.push_back({address_of(i), uint32_t(4 * code_of(i).size())});
        t.rows.push_back({address_of(i), 0, i, 1, routines[i]});
        if (i + 1 != FUNCTIONS)
            t.rows.push_back({address_of(i) + AFTER_CALL, address_of(i) + AFTER_CALL, i, 1, routines[i]});
    }
    t.rows.push_back({0, 0, 0, 0, nullptr});
    t.ranges.push_back({0, 0});
    return t;
}

Tables& tables(bool native)
{
    static Tables with_native = make_tables<true>(std::make_integer_sequence<uint32_t, FUNCTIONS>());
    static Tables with_dispatch = make_tables<false>(std::make_integer_sequence<uint32_t, FUNCTIONS>());
    return native ? with_native : with_dispatch;
}

std::vector<uint8_t> s_text;

void load_guest(CPUState& ctx, Mode mode)
{
    dispatch_chain::reset_runtime(ctx);
    static const BiosDispatchEntry no_bios[] = {{0, 0, nullptr}};
    psx_bios_table_install(no_bios);
    if (mode == Mode::Interpreted) {
        psx_game_tables_install(nullptr, nullptr);
    } else {
        Tables& t = tables(mode == Mode::Native);
        psx_game_tables_install(t.rows.data(), t.ranges.data());
    }
    for (uint32_t i = 0; i < FUNCTIONS; ++i) {
        std::vector<uint32_t> code = code_of(i);
        for (uint32_t w = 0; w < code.size(); ++w)
            psx_write_word(address_of(i) + 4 * w, code[w]);
    }
    s_text.assign(g_psx_ram + TEXT_LO, g_psx_ram + TEXT_LO + TEXT_BYTES);
    dirty_ram_register_text_image(TEXT_LO, s_text.data(), TEXT_BYTES);
    fntrace_set_game_range(address_of(0), 0);
    fntrace_mark_game_started(&ctx);
    if (mode == Mode::Interpreted)
        dirty_ram_mark_executable_range(address_of(0) & psx::RAM_FOLD, FUNCTIONS * SPACING);
}

void run_chain(CPUState& ctx)
{
    ctx.gpr[rk::SP] = dispatch_chain::STACK;
    ctx.gpr[rk::RA] = STOP;
    ctx.gpr[rk::S1] = 0;
    psx_dispatch_call(&ctx, address_of(0), STOP);
}

struct Outcome {
    uint32_t s1, sp, ra;
    uint64_t cycles;
    std::vector<uint8_t> stack;
};

Outcome chain_once(Mode mode)
{
    CPUState ctx;
    load_guest(ctx, mode);
    uint64_t c0 = psx_get_cycle_count();
    run_chain(ctx);
    const uint32_t stack = (dispatch_chain::STACK & psx::RAM_FOLD) - 8 * FUNCTIONS;
    return {ctx.gpr[rk::S1], ctx.gpr[rk::SP], ctx.gpr[rk::RA], psx_get_cycle_count() - c0,
            std::vector<uint8_t>(g_psx_ram + stack, g_psx_ram + stack + 8 * FUNCTIONS)};
}

bool paths_agree()
{
    Outcome n = chain_once(Mode::Native), d = chain_once(Mode::Dispatched), i = chain_once(Mode::Interpreted);
    auto same = [](const Outcome& a, const Outcome& b) {
        return a.s1 == b.s1 && a.sp == b.sp && a.ra == b.ra && a.cycles == b.cycles && a.stack == b.stack;
    };
    return n.s1 == FUNCTIONS && same(n, d) && same(n, i);
}

void run(benchmark::State& state, Mode mode)
{
    const bool agree = paths_agree();
    CPUState ctx;
    load_guest(ctx, mode);
    const uint64_t interpreted = g_dirty_ram_insns_run;
    for (auto _ : state)
        run_chain(ctx);
    state.SetItemsProcessed(int64_t(state.iterations()) * FUNCTIONS);
    state.counters["paths_agree"] = agree ? 1 : 0;
    state.counters["guest_insns_per_call"] = double(INSTRUCTIONS) / FUNCTIONS;
    state.counters["interpreted_per_call"] =
        double(g_dirty_ram_insns_run - interpreted) / double(std::max<int64_t>(state.iterations(), 1) * FUNCTIONS);
}

// Items: guest calls (functions run).
void BM_NativeCalls(benchmark::State& state) { run(state, Mode::Native); }
void BM_DispatchedCalls(benchmark::State& state) { run(state, Mode::Dispatched); }
void BM_InterpretedCalls(benchmark::State& state) { run(state, Mode::Interpreted); }

} // namespace native_calls

BENCHMARK(native_calls::BM_NativeCalls)->Apply(best_of::steady);
BENCHMARK(native_calls::BM_DispatchedCalls)->Apply(best_of::steady);
BENCHMARK(native_calls::BM_InterpretedCalls)->Apply(best_of::steady);
BEST_OF_MAIN()
