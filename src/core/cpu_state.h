// The guest CPU context shared by generated routines, the runtime, save states
// and native overlay libraries. Its layout is a binary contract: every offset is pinned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

using PsxReadFn = uint32_t (*)(uint32_t address);
using PsxWriteFn = void (*)(uint32_t address, uint32_t value);

// Coprocessor-0 register indices.
enum : unsigned {
    COP0_BADVADDR = 8,
    COP0_SR = 12,
    COP0_CAUSE = 13,
    COP0_EPC = 14,
};

// A load-delay scoreboard byte. Unlike uint8_t it is no character type, so a store to it
// does not make generated code reload every other object around it.
using LdByte = char8_t;

// Scoreboard slot that stands for "no register".
constexpr uint8_t LD_NO_REG = 32;

struct CPUState {
    // Architectural part: the first 131 words, stored by save states.
    uint32_t gpr[32];
    uint32_t pc;
    uint32_t hi;
    uint32_t lo;
    uint32_t cop0[32];
    uint32_t gte_data[32];
    uint32_t gte_ctrl[32];

    // Runtime bookkeeping, rebuilt after a restore.
    PsxReadFn read_word;
    PsxWriteFn write_word;
    PsxReadFn read_half;
    PsxWriteFn write_half;
    PsxReadFn read_byte;
    PsxWriteFn write_byte;
    uint64_t muldiv_ready_cycle;
    uint64_t gte_ready_cycle;
    LdByte ld_credit[33];
    LdByte ld_wait_reg;
    LdByte ld_last_reg;
    LdByte ld_pending_reg;
    uint32_t ld_pending_latency;
};

constexpr size_t CPU_STATE_ARCH_WORDS = 131;
constexpr size_t CPU_STATE_ARCH_BYTES = CPU_STATE_ARCH_WORDS * 4;

static_assert(offsetof(CPUState, gpr) == 0);
static_assert(offsetof(CPUState, pc) == 128);
static_assert(offsetof(CPUState, hi) == 132);
static_assert(offsetof(CPUState, lo) == 136);
static_assert(offsetof(CPUState, cop0) == 140);
static_assert(offsetof(CPUState, gte_data) == 268);
static_assert(offsetof(CPUState, gte_ctrl) == 396);
static_assert(offsetof(CPUState, gte_ctrl) + 32 * 4 == CPU_STATE_ARCH_BYTES);
static_assert(offsetof(CPUState, read_word) == 528);
static_assert(offsetof(CPUState, write_word) == 536);
static_assert(offsetof(CPUState, read_half) == 544);
static_assert(offsetof(CPUState, write_half) == 552);
static_assert(offsetof(CPUState, read_byte) == 560);
static_assert(offsetof(CPUState, write_byte) == 568);
static_assert(offsetof(CPUState, muldiv_ready_cycle) == 576);
static_assert(offsetof(CPUState, gte_ready_cycle) == 584);
static_assert(offsetof(CPUState, ld_credit) == 592);
static_assert(offsetof(CPUState, ld_wait_reg) == 625);
static_assert(offsetof(CPUState, ld_last_reg) == 626);
static_assert(offsetof(CPUState, ld_pending_reg) == 627);
static_assert(offsetof(CPUState, ld_pending_latency) == 628);
static_assert(sizeof(CPUState) == 632);

// Every generated routine has this type.
using GuestRoutine = void (*)(CPUState* ctx);

namespace rk {
// The routine block being executed: start address, stated instruction count and instructions
// charged so far. Its fields have types of their own, which no store of a guest register or of
// guest memory aliases, so the compiler keeps the record known through a block and folds the
// position tests. Guest code that runs nested inside a block (a system call's handler) saves
// and restores it.
struct Block {
    char32_t pc;
    char16_t count;
    char16_t charged;
};
inline Block g_block{};

// Runs statement, a call that leaves the block record as it was (no guest code runs in it),
// and writes the record back after it, so that the compiler still knows it.
#define PSX_KEEPING_BLOCK(statement)                                                               \
    do {                                                                                           \
        const rk::Block psx_kept_ = rk::g_block;                                                   \
        statement;                                                                                 \
        rk::g_block = psx_kept_;                                                                   \
    } while (0)
} // namespace rk

// A call on a rare path of inlined code, kept out of the hot text.
template <auto F, typename... A>
[[gnu::cold, gnu::noinline]] inline decltype(auto) psx_cold_call(A... args)
{
    return F(args...);
}
// A call of inlined code that runs no guest code, the block record kept across it; psx_cold for
// one on a rare path, kept out of the hot text.
template <auto F, typename... A>
__attribute__((always_inline)) inline decltype(auto) psx_kept(A... args)
{
    const rk::Block kept = rk::g_block;
    if constexpr (std::is_void_v<decltype(F(args...))>) {
        F(args...);
        rk::g_block = kept;
    } else {
        const auto r = F(args...);
        rk::g_block = kept;
        return r;
    }
}
template <auto F, typename... A>
__attribute__((always_inline)) inline decltype(auto) psx_cold(A... args)
{
    return psx_kept<psx_cold_call<F, A...>>(args...);
}
