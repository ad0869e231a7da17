// Per-instruction clock routines compiled into every generated unit. Included at the end
// of core.h, after the declarations they use.
#pragma once

#include "core/cpu_state.h"

#include <cstdint>
#include <cstring>

#define PSX_UNLIKELY(x) __builtin_expect(!!(x), 0)

namespace psx_cycles_detail {

// Largest batch outside generated routines before the clock is touched.
constexpr uint32_t BATCH_MAX = 64;
// Physical address bits that are all clear for RAM and its mirrors.
constexpr uint32_t RAM_SELECT_BITS = 0x1F800000;
constexpr uint32_t RAM_MASK = 0x1FFFFF;
constexpr uint32_t RAM_LOAD_LATENCY = 5;
// Extra cycles of a load that does not directly follow another load.
constexpr uint32_t LOAD_ISSUE_EXTRA = 2;

} // namespace psx_cycles_detail

// The batch's general path: the exact modes, device service, overflow and charges outside
// generated routines (cycles.cpp).
void psx_cyc_charge_general(uint32_t n);

// Charges n cycles. Inside a generated routine the common case only adds to the batch.
__attribute__((always_inline)) inline void psx_cyc_charge(uint32_t n)
{
    const uint32_t batch = g_psx_cyc_batch, sum = batch + n;
    if (__builtin_expect((g_ls_replay_active | g_event_step_conservative | psx_in_device_service) == 0, 1) &&
        __builtin_expect(g_psx_cyc_bb_defer > 0, 1) && __builtin_expect(sum >= batch, 1)) {
        g_psx_cyc_batch = sum;
        return;
    }
    psx_cold<psx_cyc_charge_general>(n);
}

// Drops the load-overlap credit of every register named in mask (bit 0 ignored). Masks are
// constants in generated code, so the loop folds into plain stores.
__attribute__((always_inline)) inline void psx_ld_clear_credits(CPUState* ctx, uint32_t mask)
{
    for (mask &= ~1u; mask != 0; mask &= mask - 1)
        ctx->ld_credit[__builtin_ctz(mask)] = 0;
}

// One instruction's cycle: spent from the waited register's credit when it has one.
__attribute__((always_inline)) inline void psx_cyc_spend_or_charge(CPUState* ctx)
{
    LdByte& credit = ctx->ld_credit[ctx->ld_wait_reg];
    if (credit != 0)
        --credit;
    else
        psx_cyc_charge(1);
}

// One instruction step; returns the armed register number & 31.
__attribute__((always_inline)) inline uint32_t psx_cyc_step(CPUState* ctx, uint32_t register_mask)
{
    psx_cyc_spend_or_charge(ctx);
    psx_ld_clear_credits(ctx, register_mask);
    const uint8_t c = ctx->ld_pending_reg;
    ctx->ld_credit[c] = uint8_t(ctx->ld_pending_latency);
    ctx->ld_last_reg = c;
    // With no load pending the wait register and the pending slot already hold what this writes.
    if (c != LD_NO_REG) {
        ctx->ld_wait_reg |= uint8_t(c & 31);
        ctx->ld_pending_reg = LD_NO_REG;
    }
    return c & 31u;
}

// The credits of registers 8i to 8i+7 as one word.
__attribute__((always_inline)) inline uint64_t psx_ld_credit_word(const CPUState* ctx, uint32_t i)
{
    uint64_t w;
    std::memcpy(&w, ctx->ld_credit + 8 * i, 8);
    return w;
}

// Every register's load credit spent.
__attribute__((always_inline)) inline bool psx_ld_credits_spent(const CPUState* ctx)
{
    return (psx_ld_credit_word(ctx, 0) | psx_ld_credit_word(ctx, 1) | psx_ld_credit_word(ctx, 2) |
            psx_ld_credit_word(ctx, 3)) == 0;
}

// No load in flight and every load credit spent: a clock step then only charges its cycle (the
// credit stores it makes write what is already there).
__attribute__((always_inline)) inline bool psx_ld_calm(const CPUState* ctx)
{
    if (ctx->ld_pending_reg != LD_NO_REG || ctx->ld_last_reg != LD_NO_REG)
        return false;
    return psx_ld_credits_spent(ctx) & (ctx->ld_credit[LD_NO_REG] == uint8_t(ctx->ld_pending_latency));
}

// What a routine's clock step knows of the load state (g_psx_step_calm). In every state but
// UNKNOWN the charge takes the batch (inside a routine, no exact mode).
enum : char16_t {
    STEP_UNKNOWN = 0,
    // psx_ld_calm: a step only adds its cycle to the batch.
    STEP_CALM = 1,
    // A load issued in the calm state is pending: the wait register is 0, every credit spent.
    STEP_LOADED = 2,
    // Nothing pending and every credit spent but the wait register's.
    STEP_SHADOW = 3,
};

// Set at each routine body's entry and by its steps; whatever arms a load, sets its latency or
// turns an exact mode on makes it STEP_UNKNOWN. Its type is its own, so stores of guest
// registers and memory leave it known to the compiler.
inline constinit char16_t g_psx_step_calm = STEP_UNKNOWN;

// A charge takes the batch: inside a routine, no exact mode.
__attribute__((always_inline)) inline bool psx_step_batched()
{
    return (g_ls_replay_active | g_event_step_conservative | psx_in_device_service) == 0 && g_psx_cyc_bb_defer > 0;
}

__attribute__((always_inline)) inline char16_t psx_step_calm_now(const CPUState* ctx)
{
    return psx_ld_calm(ctx) && psx_step_batched() ? STEP_CALM : STEP_UNKNOWN;
}

// g_psx_step_calm = psx_step_calm_now(ctx), out of line (cycles.cpp).
void psx_step_calm_refresh(const CPUState* ctx);

// A routine's step outside the calm state (cycles.cpp): psx_cyc_step, and what it leaves
// (returned as well, so that the caller's code has it without reading it back).
char16_t psx_step_general(CPUState* ctx, uint32_t register_mask);

// The batch flush's steps, each way out given: exact(batch) when an exact mode takes the
// batch, service() when the service point is reached, else done(). Each is called last, so
// that a caller can make them tail calls.
template <typename Exact, typename Service, typename Done>
__attribute__((always_inline)) inline void psx_cyc_batch_flush_then(Exact exact, Service service, Done done)
{
    const uint32_t batch = g_psx_cyc_batch;
    if (batch != 0) {
        g_psx_cyc_batch = 0;
        g_psx_cyc_batch_limit = 0;
        if (PSX_UNLIKELY(g_ls_replay_active | g_event_step_conservative))
            return exact(batch);
        psx_cycle_count += batch;
        if (psx_cycle_count >= psx_next_service_cycle && !psx_in_device_service)
            return service();
    }
    return done();
}

// Adds the batch to the clock, servicing the devices when the service point is reached.
__attribute__((always_inline)) inline void psx_cyc_batch_flush()
{
    psx_cyc_batch_flush_then([](uint32_t batch) { psx_cold<psx_advance_cycles_slow>(batch); },
                             [] { psx_kept<psx_devices_service_to_now>(); }, [] {});
}

// psx_cyc_batch_flush out of line.
void psx_cyc_batch_flush_out();

// Routine exit: leaves one nesting level and flushes the batch at the outermost (a block end
// has flushed it already on the common way out, so the flush is out of the hot text).
__attribute__((always_inline)) inline void psx_cyc_bb_defer_end()
{
    if (g_psx_cyc_bb_defer > 0 && --g_psx_cyc_bb_defer == 0 && PSX_UNLIKELY(g_psx_cyc_batch != 0))
        psx_cold<psx_cyc_batch_flush_out>();
}

// The load's own step and the retirement of the previous pending load (load rule
// steps 1-3); returns the retired register q (32 when none).
__attribute__((always_inline)) inline uint32_t psx_ld_issue(CPUState* ctx, uint32_t rt, uint32_t src_mask)
{
    psx_cyc_spend_or_charge(ctx);
    psx_ld_clear_credits(ctx, src_mask);
    uint8_t p = ctx->ld_pending_reg;
    uint8_t q = p == rt ? 0 : p;
    ctx->ld_credit[q] = uint8_t(ctx->ld_pending_latency);
    ctx->ld_wait_reg |= uint8_t(q & 31);
    ctx->ld_last_reg = q;
    ctx->ld_pending_reg = LD_NO_REG;
    ctx->ld_credit[ctx->ld_wait_reg] = 0;
    ctx->ld_wait_reg = 0;
    return q;
}

// Timing of a RAM load through the batch (the inline fast path).
__attribute__((always_inline)) inline void psx_ld_ram_timing(CPUState* ctx, uint32_t rt, uint32_t src_mask)
{
    using namespace psx_cycles_detail;
    uint32_t q = psx_ld_issue(ctx, rt, src_mask);
    ctx->ld_pending_latency = RAM_LOAD_LATENCY;
    psx_cyc_charge(q < LD_NO_REG ? RAM_LOAD_LATENCY : RAM_LOAD_LATENCY + LOAD_ISSUE_EXTRA);
    ctx->ld_pending_reg = uint8_t(rt);
    g_psx_step_calm = STEP_UNKNOWN;
}

// psx_ld_ram_timing out of line (cycles.cpp); returns the state it leaves.
char16_t psx_ld_ram_timing_general(CPUState* ctx, uint32_t rt, uint32_t src_mask);

// True when a load must take the out-of-line path (hooks active or not RAM).
__attribute__((always_inline)) inline bool psx_ld_needs_slow(uint32_t address)
{
    return (g_ls_mode | g_ds_recording | int32_t(address & psx_cycles_detail::RAM_SELECT_BITS)) != 0;
}

__attribute__((always_inline)) inline bool psx_ld_delay_on()
{
    int s = g_psx_load_delay_switch;
    return s < 0 ? psx_cold<psx_load_delay_enabled>() != 0 : s != 0;
}

// A routine body's RAM load in its common case (the load delay on, the calm state): the issue
// step and the latency are one charge, and of the load state only the wait register and the
// pending load change. False with nothing done in every other case.
__attribute__((always_inline)) inline bool psx_ld_body_calm(CPUState* ctx, uint32_t address, uint32_t rt)
{
    using namespace psx_cycles_detail;
    if (!__builtin_expect(!psx_ld_needs_slow(address) & (g_psx_load_delay_switch > 0) & (g_psx_step_calm == STEP_CALM), 1))
        return false;
    g_psx_cyc_batch += 1 + RAM_LOAD_LATENCY + LOAD_ISSUE_EXTRA;
    ctx->ld_wait_reg = 0;
    ctx->ld_pending_latency = RAM_LOAD_LATENCY;
    ctx->ld_pending_reg = uint8_t(rt);
    g_psx_step_calm = STEP_LOADED;
    return true;
}

// A routine body's word or half load in every other case (cycles.cpp): the value in the low
// word, the state it leaves in the high one. One call with no path joining the common one
// before the load ends, so that the code after it knows the state it left from either path.
uint64_t psx_ld_body_word_other(CPUState* ctx, uint32_t address, uint32_t rt, uint32_t src_mask);
uint64_t psx_ld_body_half_other(CPUState* ctx, uint32_t address, uint32_t rt, uint32_t src_mask);
// A routine body's byte load (psx_cyc_load_byte), returned the same way.
uint64_t psx_ld_body_byte(CPUState* ctx, uint32_t address, uint32_t rt, uint32_t src_mask);

// The value of one of those loads; the state it left stored.
__attribute__((always_inline)) inline uint32_t psx_ld_take_state(uint64_t r)
{
    g_psx_step_calm = char16_t(r >> 32);
    return uint32_t(r);
}

// A routine body's load of Width bytes: the common case in place, else Other, whose state is
// stored as it returns it.
template <uint32_t Width, uint64_t (*Other)(CPUState*, uint32_t, uint32_t, uint32_t)>
__attribute__((always_inline)) inline uint32_t psx_ld_body(CPUState* ctx, uint32_t address, uint32_t rt, uint32_t src_mask)
{
    if (!psx_ld_body_calm(ctx, address, rt))
        return psx_ld_take_state(psx_kept<Other>(ctx, address, rt, src_mask));
    uint32_t v = 0;
    std::memcpy(&v, g_psx_ram + (address & psx_cycles_detail::RAM_MASK), Width);
    return v;
}

// Timed word load of generated code: RAM straight from g_psx_ram, the rest out of line. Body:
// the load is a routine body's (psx_ld_body_calm, else psx_ld_body_word_other).
template <bool Body = false>
__attribute__((always_inline)) inline uint32_t psx_cyc_load_word(CPUState* ctx, uint32_t address, uint32_t rt, uint32_t src_mask)
{
    using namespace psx_cycles_detail;
    if constexpr (Body)
        return psx_ld_body<4, psx_ld_body_word_other>(ctx, address, rt, src_mask);
    if (PSX_UNLIKELY(psx_ld_needs_slow(address)))
        return psx_kept<psx_cyc_load_word_slow>(ctx, address, rt, src_mask);
    if (psx_ld_delay_on())
        psx_ld_ram_timing(ctx, rt, src_mask);
    uint32_t v;
    std::memcpy(&v, g_psx_ram + (address & RAM_MASK), 4);
    return v;
}

// Timed half load of generated code; the caller extends the sign for lh.
template <bool Body = false>
__attribute__((always_inline)) inline uint32_t psx_cyc_load_half(CPUState* ctx, uint32_t address, uint32_t rt, uint32_t src_mask)
{
    using namespace psx_cycles_detail;
    if constexpr (Body)
        return psx_ld_body<2, psx_ld_body_half_other>(ctx, address, rt, src_mask);
    if (PSX_UNLIKELY(psx_ld_needs_slow(address)))
        return psx_kept<psx_cyc_load_half_slow>(ctx, address, rt, src_mask);
    if (psx_ld_delay_on())
        psx_ld_ram_timing(ctx, rt, src_mask);
    uint16_t v;
    std::memcpy(&v, g_psx_ram + (address & RAM_MASK), 2);
    return v;
}
