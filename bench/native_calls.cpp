// What a guest call costs three ways: a chain of 32 game functions, each calling the next,
// made with PSX_CALL_NATIVE (the callee runs on the host stack), with PSX_CALL (every call and
// return goes through the dispatcher) and by the interpreter running the same code from RAM.
// All three must leave the same registers, stack and clock.
#include "best_of.h"
#include "core/call_chain.h"
#include "core/routine_kit.h"
#include "dispatch_chain.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace native_calls {

// Runs one chain of guest functions by three routes and reports the cost per call. load_guest
// writes the same machine code to RAM in each mode and picks the route by the tables it installs
// or by marking the code executable for the interpreter. run_chain then enters function 0 and
// comes back once the chain has returned to STOP. The emulated machine is global, so each load
// replaces the previous one, and a mode must be loaded again before it is timed.
constexpr uint32_t FUNCTIONS = 32;
constexpr uint32_t BASE = 0x80020000;
constexpr uint32_t SPACING = 0x40;
constexpr uint32_t STOP = 0x8000FFF0;
constexpr uint32_t TEXT_LO = 0x00010000;
constexpr uint32_t TEXT_BYTES = 0x00020000;
// Eight instructions for each function that calls on and two for the last: 8 * 31 + 2 = 250, or
// about 7.8 per call.
constexpr uint32_t INSTRUCTIONS = 8 * (FUNCTIONS - 1) + 2;

using Chain = call_chain::Chain<BASE, SPACING, FUNCTIONS>;
using Tables = Chain::Tables;
constexpr uint32_t address_of(uint32_t i) { return Chain::address_of(i); }

enum class Mode { Native, Dispatched, Interpreted };

// Static because the runtime is handed pointers into the tables, which must stay valid after
// load_guest returns.
Tables& tables(bool native)
{
    static Tables with_native = Chain::make_tables<true>();
    static Tables with_dispatch = Chain::make_tables<false>();
    return native ? with_native : with_dispatch;
}

std::vector<uint8_t> s_text;

void load_guest(CPUState& ctx, Mode mode)
{
    dispatch_chain::reset_runtime(ctx);
    static const BiosDispatchEntry no_bios[] = {{0, 0, nullptr}};
    psx_bios_table_install(no_bios);
    if (mode == Mode::Interpreted) {
        // Without game tables the dispatcher has no compiled function for these addresses.
        psx_game_tables_install(nullptr, nullptr);
    } else {
        Tables& t = tables(mode == Mode::Native);
        psx_game_tables_install(t.rows.data(), t.ranges.data());
    }
    for (uint32_t i = 0; i < FUNCTIONS; ++i) {
        std::vector<uint32_t> code = Chain::code_of(i);
        for (uint32_t w = 0; w < code.size(); ++w)
            psx_write_word(address_of(i) + 4 * w, code[w]);
    }
    // The snapshot is taken after the code is written, so the registered image matches RAM. It
    // lives at namespace scope because its address is handed over.
    s_text.assign(g_psx_ram + TEXT_LO, g_psx_ram + TEXT_LO + TEXT_BYTES);
    dirty_ram_register_text_image(TEXT_LO, s_text.data(), TEXT_BYTES);
    fntrace_set_game_range(address_of(0), 0);
    fntrace_mark_game_started(&ctx);
    if (mode == Mode::Interpreted)
        dirty_ram_mark_executable_range(address_of(0) & psx::RAM_FOLD, FUNCTIONS * SPACING);
}

// Sets the registers the chain depends on again, so each iteration repeats the same work.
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
    // The 256 bytes below the initial stack pointer, 8 per function, so saved values are compared
    // as well as registers.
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
    // The check on s1 rules out three routes that agree because none ran the whole chain.
    // Comparing both others with the native result also proves them equal to each other.
    return n.s1 == FUNCTIONS && same(n, d) && same(n, i);
}

void run(benchmark::State& state, Mode mode)
{
    // Done before load_guest, as the comparison ends with the interpreted setup installed.
    const bool agree = paths_agree();
    CPUState ctx;
    load_guest(ctx, mode);
    const uint64_t interpreted = g_dirty_ram_insns_run;
    for (auto _ : state)
        run_chain(ctx);
    state.SetItemsProcessed(int64_t(state.iterations()) * FUNCTIONS);
    state.counters["paths_agree"] = agree ? 1 : 0;
    state.counters["guest_insns_per_call"] = double(INSTRUCTIONS) / FUNCTIONS;
    // Shows which route really ran: calls that fall through to the interpreter raise this figure.
    // The max avoids dividing by zero when there were no iterations.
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
