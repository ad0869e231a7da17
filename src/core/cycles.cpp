// The guest cycle clock: batching, the exact modes, and the lazy device catch-up.
#include "core/core.h"
#include "core/device_hooks.h"
#include "core/idle_skip.h"


#include <algorithm>
#include <cstdlib>

uint64_t psx_cycle_count = 0;
uint32_t g_psx_cyc_batch = 0;
uint32_t g_psx_cyc_batch_limit = 0;
int32_t g_psx_cyc_bb_defer = 0;
uint64_t psx_next_service_cycle = 0;
int32_t psx_in_device_service = 0;
int32_t g_plp_cycle_diag = 0;
uint64_t g_plp_adv_calls = 0;
uint64_t g_plp_adv_sum = 0;
uint32_t g_plp_adv_max_chunk = 0;
uint64_t g_plp_svc_calls = 0;
int32_t g_event_step_conservative = 0;
int32_t g_ls_replay_active = 0;
uint32_t g_psx_last_fn_entry = 0;
uint32_t g_debug_last_store_pc = 0;

namespace {

constexpr uint32_t NO_EVENT = 0xFFFFFFFFu;
constexpr uint32_t ALL_LINES = 0xFFFFFFFFu;
constexpr int TIMER_ALL_LINES = 0xFF;
// The service point is never planned further ahead than this.
constexpr uint32_t MAX_SERVICE_DISTANCE = 0x4000;
constexpr uint64_t WATCHDOG_PERIOD = 0x10000;
constexpr uint64_t PC_SAMPLE_PERIOD = 0x100000;

uint64_t s_devices_synced_cycle = 0;
// The cycle of the next device event as last planned (not bounded by the service distance).
uint64_t s_next_device_event_cycle = 0;
int s_cycle_replay_active = 0;
uint64_t s_cycle_replay_live = 0;
uint64_t s_next_watchdog = 0;
uint64_t s_next_pc_sample = 0;

// The earliest of the six device deadlines, all lines considered.
uint32_t next_device_event()
{
    uint32_t ev = interrupts_cycles_to_vblank();
    ev = std::min(ev, timers_cycles_to_irq(TIMER_ALL_LINES));
    ev = std::min(ev, g_device_hooks.cdrom_cycles_to_irq(ALL_LINES));
    ev = std::min(ev, g_device_hooks.dma_cycles_to_internal_event());
    ev = std::min(ev, g_device_hooks.sio_cycles_to_irq(ALL_LINES));
    ev = std::min(ev, psx_spu_sample_event_cycles_to_next());
    return ev;
}

// Advances the clock and then every device by k cycles, in the fixed device order.
void advance_all(uint32_t k)
{
    psx_cycle_count += k;
    g_device_hooks.sio_advance(k);
    g_device_hooks.cdrom_advance(k);
    g_device_hooks.dma_advance(k);
    timers_advance(k);
    interrupts_advance_cycles(k);
    psx_spu_sample_event_service();
}

void plan_service_point()
{
    const uint32_t next = next_device_event();
    s_next_device_event_cycle = psx_cycle_count + next;
    psx_next_service_cycle = psx_cycle_count + std::clamp(next, 1u, MAX_SERVICE_DISTANCE);
}

// Steps the devices from the synced cycle to now, giving each event its own cycle.
void catch_up_to(uint64_t now)
{
    psx_cycle_count = s_devices_synced_cycle;
    interrupts_service_scheduled_events();
    while (psx_cycle_count < now) {
        uint32_t ev = std::max(next_device_event(), 1u);
        uint32_t left = uint32_t(std::min<uint64_t>(now - psx_cycle_count, NO_EVENT));
        uint32_t step = std::min(ev, left);
        if (step == 1 || left < ev) {
            advance_all(step);
        } else {
            advance_all(step - 1);
            advance_all(1);
        }
        interrupts_service_scheduled_events();
    }
    s_devices_synced_cycle = now;
}

void run_starvation_hooks(uint64_t now)
{
    if (now >= s_next_watchdog) {
        s_next_watchdog = now + WATCHDOG_PERIOD;
        g_runtime_hooks.starvation_check();
    }
    if (now >= s_next_pc_sample) {
        s_next_pc_sample = now + PC_SAMPLE_PERIOD;
        g_runtime_hooks.starvation_pc_sample();
    }
}

void service_if_due()
{
    if (psx_cycle_count >= psx_next_service_cycle && !psx_in_device_service)
        psx_devices_service_to_now();
}

// Conservative stepping: every device sees every cycle.
void advance_conservative(uint32_t n)
{
    interrupts_service_scheduled_events();
    while (n-- > 0) {
        advance_all(1);
        // Kept in step so that a device touching I/O meanwhile is not caught up twice.
        s_devices_synced_cycle = psx_cycle_count;
        interrupts_service_scheduled_events();
    }
    psx_next_service_cycle = 0;
    s_devices_synced_cycle = psx_cycle_count;
}

} // namespace

uint64_t psx_get_cycle_count() { return psx_cycle_count + g_psx_cyc_batch; }

uint64_t psx_devices_synced_cycle() { return s_devices_synced_cycle; }

uint64_t psx_devices_quiet_until()
{
    return std::min({s_next_device_event_cycle, s_next_watchdog, s_next_pc_sample});
}

void psx_cyc_charge_unbatched(uint32_t n)
{
    if (g_ls_replay_active || g_event_step_conservative)
        psx_advance_cycles_slow(n);
    else
        psx_cycle_count += n;
}

void psx_cyc_charge_general(uint32_t n)
{
    constexpr uint32_t BATCH_MAX = psx_cycles_detail::BATCH_MAX;
    if (g_ls_replay_active | g_event_step_conservative | psx_in_device_service) {
        psx_cyc_charge_unbatched(n);
        return;
    }
    uint32_t batch = g_psx_cyc_batch;
    uint32_t sum = batch + n;
    if (sum < batch) {
        psx_advance_cycles(n);
        return;
    }
    if (g_psx_cyc_bb_defer > 0) {
        g_psx_cyc_batch = sum;
        return;
    }
    if (batch == 0) {
        uint64_t now = psx_cycle_count;
        uint64_t dist = psx_next_service_cycle > now ? psx_next_service_cycle - now : 1;
        g_psx_cyc_batch_limit = dist < BATCH_MAX ? uint32_t(dist) : BATCH_MAX;
    }
    if (sum >= g_psx_cyc_batch_limit)
        psx_advance_cycles(n);
    else
        g_psx_cyc_batch = sum;
}

namespace {

// After a full step nothing is pending and the no-register slot holds the latency: the state is
// calm when no load was retired and every credit is spent, a shadow when only the waited credit
// can be left.
__attribute__((noinline)) char16_t step_full(CPUState* ctx, uint32_t register_mask)
{
    psx_cyc_step(ctx, register_mask);
    if (!psx_step_batched())
        return g_psx_step_calm = STEP_UNKNOWN;
    uint64_t w0 = psx_ld_credit_word(ctx, 0), w1 = psx_ld_credit_word(ctx, 1), w2 = psx_ld_credit_word(ctx, 2),
             w3 = psx_ld_credit_word(ctx, 3);
    if ((w0 | w1 | w2 | w3) == 0 && ctx->ld_last_reg == LD_NO_REG)
        return g_psx_step_calm = STEP_CALM;
    const uint32_t w = ctx->ld_wait_reg;
    const uint64_t keep = ~(uint64_t(0xFF) << (8 * (w % 8)));
    w0 &= w / 8 == 0 ? keep : ~uint64_t(0);
    w1 &= w / 8 == 1 ? keep : ~uint64_t(0);
    w2 &= w / 8 == 2 ? keep : ~uint64_t(0);
    w3 &= w / 8 == 3 ? keep : ~uint64_t(0);
    return g_psx_step_calm = (w0 | w1 | w2 | w3) == 0 ? STEP_SHADOW : STEP_UNKNOWN;
}

// After a timed load, which leaves the state unknown: its issue left the wait register 0, so
// with every credit spent its load is pending as in the loaded state, whatever its latency.
void note_load_state(const CPUState* ctx)
{
    if (g_psx_step_calm == STEP_UNKNOWN && g_psx_load_delay_switch > 0 && ctx->ld_wait_reg == 0 &&
        ctx->ld_pending_reg != LD_NO_REG && psx_ld_credits_spent(ctx) && psx_step_batched())
        g_psx_step_calm = STEP_LOADED;
}

// A load's value with the state it leaves in the high word.
uint64_t with_state(uint32_t value) { return value | uint64_t(g_psx_step_calm) << 32; }

__attribute__((noinline)) char16_t ld_ram_timing_full(CPUState* ctx, uint32_t rt, uint32_t src_mask)
{
    psx_ld_ram_timing(ctx, rt, src_mask);
    note_load_state(ctx);
    return g_psx_step_calm;
}

} // namespace

void psx_step_calm_refresh(const CPUState* ctx) { g_psx_step_calm = psx_step_calm_now(ctx); }

// The short forms need no frame; the full ones are tail calls.
char16_t psx_step_general(CPUState* ctx, uint32_t register_mask)
{
    LdByte* credit = ctx->ld_credit;
    if (g_psx_step_calm == STEP_SHADOW) {
        // Only the waited credit can be left, and register 0's is never cleared.
        const uint32_t w = ctx->ld_wait_reg;
        if (credit[w] != 0)
            --credit[w];
        else
            ++g_psx_cyc_batch;
        if (w != 0 && (register_mask >> w & 1) != 0)
            credit[w] = 0;
        credit[LD_NO_REG] = uint8_t(ctx->ld_pending_latency);
        ctx->ld_last_reg = LD_NO_REG;
        return g_psx_step_calm = credit[w] == 0 ? STEP_CALM : STEP_SHADOW;
    }
    if (g_psx_step_calm == STEP_LOADED) {
        // The waited credit (register 0's) is spent, so the cycle is charged; the clears find
        // nothing; the load retires into the wait register.
        ++g_psx_cyc_batch;
        const uint8_t c = ctx->ld_pending_reg;
        credit[c] = uint8_t(ctx->ld_pending_latency);
        ctx->ld_last_reg = c;
        ctx->ld_wait_reg = uint8_t(c & 31);
        ctx->ld_pending_reg = LD_NO_REG;
        return g_psx_step_calm = STEP_SHADOW;
    }
    return step_full(ctx, register_mask);
}

char16_t psx_ld_ram_timing_general(CPUState* ctx, uint32_t rt, uint32_t src_mask)
{
    using namespace psx_cycles_detail;
    LdByte* credit = ctx->ld_credit;
    if (g_psx_step_calm == STEP_LOADED) {
        // The issue step charges its cycle (register 0's credit is spent) and retires the pending
        // load into the wait register, whose credit it then drops: every credit stays spent.
        const uint8_t p = ctx->ld_pending_reg;
        g_psx_cyc_batch += 1 + RAM_LOAD_LATENCY;
        ctx->ld_last_reg = p == rt ? 0 : p;
        ctx->ld_pending_latency = RAM_LOAD_LATENCY;
        ctx->ld_pending_reg = uint8_t(rt);
        return STEP_LOADED;
    }
    if (g_psx_step_calm == STEP_SHADOW) {
        // Nothing to retire; the waited credit pays the issue step when it can, then is dropped.
        const uint32_t w = ctx->ld_wait_reg;
        const uint32_t issue = credit[w] != 0 ? 0 : 1;
        credit[w] = 0;
        credit[LD_NO_REG] = uint8_t(ctx->ld_pending_latency);
        ctx->ld_wait_reg = 0;
        ctx->ld_last_reg = LD_NO_REG;
        g_psx_cyc_batch += issue + RAM_LOAD_LATENCY + LOAD_ISSUE_EXTRA;
        ctx->ld_pending_latency = RAM_LOAD_LATENCY;
        ctx->ld_pending_reg = uint8_t(rt);
        return g_psx_step_calm = STEP_LOADED;
    }
    return ld_ram_timing_full(ctx, rt, src_mask);
}

namespace {

// A body load's timing outside the common case: none with the load delay off, the calm form
// when the switch was only now read, else the general one.
void body_load_timing(CPUState* ctx, uint32_t address, uint32_t rt, uint32_t src_mask)
{
    if (psx_ld_delay_on() && !psx_ld_body_calm(ctx, address, rt))
        psx_ld_ram_timing_general(ctx, rt, src_mask);
}

// The load itself: the out-of-line load off RAM, else the timing and the RAM read.
template <uint32_t Width, uint32_t (*Slow)(CPUState*, uint32_t, uint32_t, uint32_t)>
uint64_t body_load_other(CPUState* ctx, uint32_t address, uint32_t rt, uint32_t src_mask)
{
    uint32_t v = 0;
    if (psx_ld_needs_slow(address)) {
        v = Slow(ctx, address, rt, src_mask);
        note_load_state(ctx);
    } else {
        body_load_timing(ctx, address, rt, src_mask);
        std::memcpy(&v, g_psx_ram + (address & psx_cycles_detail::RAM_MASK), Width);
    }
    return with_state(v);
}

} // namespace

uint64_t psx_ld_body_word_other(CPUState* ctx, uint32_t address, uint32_t rt, uint32_t src_mask)
{
    return body_load_other<4, psx_cyc_load_word_slow>(ctx, address, rt, src_mask);
}

uint64_t psx_ld_body_half_other(CPUState* ctx, uint32_t address, uint32_t rt, uint32_t src_mask)
{
    return body_load_other<2, psx_cyc_load_half_slow>(ctx, address, rt, src_mask);
}

uint64_t psx_ld_body_byte(CPUState* ctx, uint32_t address, uint32_t rt, uint32_t src_mask)
{
    const uint32_t v = psx_cyc_load_byte(ctx, address, rt, src_mask);
    note_load_state(ctx);
    return with_state(v);
}

void psx_advance_cycles(uint32_t n)
{
    uint32_t batch = g_psx_cyc_batch;
    g_psx_cyc_batch = 0;
    g_psx_cyc_batch_limit = 0;
    if (g_ls_replay_active || g_event_step_conservative) {
        psx_advance_cycles_slow(batch);
        psx_advance_cycles_slow(n);
        return;
    }
    psx_cycle_count += uint64_t(batch) + n;
    service_if_due();
}

void psx_advance_cycles_slow(uint32_t n)
{
    if (g_ls_replay_active) {
        if (s_cycle_replay_active)
            psx_cycle_count += n;
        return;
    }
    if (n == 0)
        return;
    if (!g_event_step_conservative) {
        psx_cycle_count += n;
        service_if_due();
        return;
    }
    advance_conservative(n);
}

void psx_devices_service_to_now()
{
    if (psx_in_device_service)
        return;
    if (g_plp_cycle_diag)
        ++g_plp_svc_calls;
    uint64_t now = psx_cycle_count;
    psx_in_device_service = 1;
    g_psx_step_calm = STEP_UNKNOWN;
    if (s_devices_synced_cycle < now)
        catch_up_to(now);
    psx_in_device_service = 0;
    plan_service_point();
    run_starvation_hooks(now);
}

void psx_cyc_batch_flush_out() { psx_cyc_batch_flush(); }

void psx_devices_mmio_sync()
{
    psx_cyc_batch_flush();
    if (psx_cycle_count != s_devices_synced_cycle) {
        if (!psx_in_device_service)
            psx_devices_service_to_now();
    } else {
        plan_service_point();
    }
}

int psx_cycle_replay_begin(uint64_t cycle)
{
    if (!g_ls_replay_active || s_cycle_replay_active)
        return 0;
    s_cycle_replay_live = psx_cycle_count;
    s_cycle_replay_active = 1;
    psx_cycle_count = cycle;
    return 1;
}

uint64_t psx_cycle_replay_end()
{
    uint64_t clock = psx_cycle_count;
    if (s_cycle_replay_active) {
        psx_cycle_count = s_cycle_replay_live;
        s_cycle_replay_active = 0;
    }
    return clock;
}

void psx_event_step_conservative_env_init()
{
    const char* v = std::getenv("PSX_EVENT_STEP_CONSERVATIVE");
    g_event_step_conservative = (v && v[0] == '1') ? 1 : 0;
    g_psx_step_calm = STEP_UNKNOWN;
}

void psx_cycles_reset_for_boot()
{
    psx_cycle_count = 0;
    g_psx_cyc_batch = 0;
    g_psx_cyc_batch_limit = 0;
    g_psx_cyc_bb_defer = 0;
    s_devices_synced_cycle = 0;
    s_next_device_event_cycle = 0;
    psx_next_service_cycle = 0;
    psx_in_device_service = 0;
    s_next_watchdog = 0;
    s_next_pc_sample = 0;
}

void psx_cycles_resync_after_restore(CPUState* ctx)
{
    g_psx_cyc_batch = 0;
    g_psx_cyc_batch_limit = 0;
    g_psx_cyc_bb_defer = 0;
    psx_next_service_cycle = 0;
    s_next_device_event_cycle = 0;
    psx_in_device_service = 0;
    psx_idle_detector_reset(psx_cycle_count);
    s_devices_synced_cycle = psx_cycle_count;
    if (ctx) {
        for (LdByte& credit : ctx->ld_credit)
            credit = 0;
        ctx->ld_wait_reg = 0;
        ctx->ld_last_reg = LD_NO_REG;
        ctx->ld_pending_reg = LD_NO_REG;
        ctx->ld_pending_latency = 0;
        ctx->muldiv_ready_cycle = psx_cycle_count;
        ctx->gte_ready_cycle = psx_cycle_count;
    }
    dirty_ram_ld_delay_discard();
    dirty_ram_irq_ambient_resync_after_restore();
}

void psx_cycles_watchdog_fire() { g_runtime_hooks.starvation_check(); }

void psx_cycles_pc_sample_fire() { g_runtime_hooks.starvation_pc_sample(); }
