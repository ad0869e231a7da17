// Multiply/divide and GTE latencies: results are computed at once, readers wait.
// Ready cycles are compared with psx_cycle_count, the clock without the batch.
#include "core/core.h"

#include <array>

namespace {

// Multiply latency by the leading-zero count of the operand (with bit 10 forced on).
constexpr std::array<uint8_t, 24> PSX_MULT_TAB24 = {
    14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, // 0-11: operand needs more than 20 bits
    10, 10, 10, 10, 10, 10, 10, 10, 10,             // 12-20: more than 11 bits
    7,  7,  7,                                      // 21-23: at most 11 bits
};
constexpr uint32_t MULT_FLOOR_BIT = 0x400;

// GTE command timings minus one (the command's own step pays the last cycle),
// by the 6-bit opcode; 0 for opcodes without a command.
constexpr std::array<uint8_t, 64> make_gte_latencies()
{
    std::array<uint8_t, 64> t{};
    struct Entry {
        uint8_t opcode, latency;
    };
    constexpr Entry entries[] = {
        {0x00, 14}, {0x01, 14}, {0x06, 7},  {0x0C, 5},  {0x10, 7},  {0x11, 7},
        {0x12, 7},  {0x13, 18}, {0x14, 12}, {0x16, 43}, {0x1A, 7},  {0x1B, 16},
        {0x1C, 10}, {0x1E, 13}, {0x20, 29}, {0x28, 4},  {0x29, 7},  {0x2A, 16},
        {0x2D, 4},  {0x2E, 4},  {0x30, 22}, {0x3D, 4},  {0x3E, 4},  {0x3F, 38},
    };
    for (const Entry& e : entries)
        t[e.opcode] = e.latency;
    return t;
}
constexpr std::array<uint8_t, 64> PSX_GTE_LAT_M1 = make_gte_latencies();
constexpr uint32_t GTE_OPCODE_MASK = 0x3F;

// Waiting: the batch and n cycles go to the clock in one step.
void wait_cycles(uint64_t n) { psx_advance_cycles(uint32_t(n)); }

// Waits until the ready cycle when the clock is below it.
void wait_until(uint64_t ready)
{
    if (psx_cycle_count < ready)
        wait_cycles(ready - psx_cycle_count);
}

} // namespace

uint32_t psx_mult_latency_u(uint32_t rs)
{
    return PSX_MULT_TAB24[__builtin_clz(rs | MULT_FLOOR_BIT)];
}

uint32_t psx_mult_latency_s(int32_t rs)
{
    uint32_t m = uint32_t(rs ^ (rs >> 31));
    return psx_mult_latency_u(m);
}

void psx_muldiv_set(CPUState* ctx, uint32_t latency)
{
    ctx->muldiv_ready_cycle = psx_cycle_count + latency;
}

void psx_muldiv_stall(CPUState* ctx)
{
    uint64_t now = psx_cycle_count;
    uint64_t ready = ctx->muldiv_ready_cycle;
    if (now >= ready)
        return;
    if (ready == now + 1) {
        // A single remaining cycle is absorbed.
        ctx->muldiv_ready_cycle = now;
        return;
    }
    uint64_t n = ready - now;
    // A load in flight overlaps the wait.
    LdByte& credit = ctx->ld_credit[ctx->ld_wait_reg];
    credit = credit > n ? uint8_t(credit - n) : 0;
    wait_cycles(n);
}

uint32_t psx_gte_cmd_latency(uint32_t command) { return PSX_GTE_LAT_M1[command & GTE_OPCODE_MASK]; }

void psx_gte_set(CPUState* ctx, uint32_t latency)
{
    wait_until(ctx->gte_ready_cycle);
    ctx->gte_ready_cycle = psx_cycle_count + latency;
}

void psx_gte_stall(CPUState* ctx) { wait_until(ctx->gte_ready_cycle); }

void psx_gte_read(CPUState* ctx, uint32_t rt)
{
    if (psx_cycle_count < ctx->gte_ready_cycle) {
        uint64_t d = ctx->gte_ready_cycle - psx_cycle_count;
        ctx->ld_pending_latency = uint32_t(d);
        wait_cycles(d);
    } else {
        ctx->ld_pending_latency = 0;
    }
    ctx->ld_pending_reg = uint8_t(rt);
    g_psx_step_calm = STEP_UNKNOWN;
}
