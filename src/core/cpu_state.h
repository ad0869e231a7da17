// The guest CPU context shared by generated routines, the runtime, save states
// and native overlay libraries. Its layout is a binary contract: every offset is pinned.
#pragma once

#include <cstddef>
#include <cstdint>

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
