// The interrupt check run at every block end: fast passes for the common cases, the light
// and full paths with their host polls (save state, netplay, self-check, rewind, debug
// server, soft exit), the delivery gates, and the resume latches the save-state poll reads.
//
// Escape rule (see escape_points.h): a delivery, a deferred thread switch, a state load and
// a soft exit leave this check by longjmp; nothing on its frames may need cleanup.
#include "core/escape_points.h"
#include "core/device_hooks.h"
#include "core/exception_state.h"
#include "core/interrupt_quiet.h"

#include "core/records.h"

using namespace psx_esc;

uint32_t s_compiled_interrupt_resume_pc = 0;
uint32_t s_last_interrupt_check_pc = 0;
uint64_t s_last_interrupt_check_cycle = UINT64_MAX;
uint64_t g_irq_deliver_count = 0;
uint64_t g_vblank_deliver_count = 0;
uint64_t g_cdrom_deliver_count = 0;
uint64_t g_nestgate_depth = 0;
uint64_t g_nestgate_rfepend = 0;
uint64_t g_nestgate_escreason = 0;
uint64_t g_nestgate_iec = 0;
uint64_t g_psx_bail_anomaly = 0;
uint32_t g_irq_fast_maintenance = 0;
int g_irq_idle_skip = -1;
uint64_t g_irq_path_entry = 0;
uint64_t g_irq_path_fast_none = 0;

namespace {

// The memory-card unstick pump runs once per this many recorded checks.
constexpr uint32_t UNSTICK_PERIOD_MASK = 0xFF;
constexpr uint32_t SR_IRQ_ALLOWED = SR_IEC | SR_IM2;
constexpr int32_t MAX_NEST_DEPTH = 2;
constexpr uint32_t LINE_VBLANK_BIT = 1u << 0;
// Guest PCs where the game polls for vblank; netplay skips a vblank-only check there.
constexpr uint32_t NETPLAY_VBLANK_POLL_A = 0x8006CD54;
constexpr uint32_t NETPLAY_VBLANK_POLL_B = 0x800768C8;
// Interrupt-pump sites at which a state may be saved.
constexpr uint32_t SAFE_SITES_MASK = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 6);

enum Path { PATH_LIGHT, PATH_FULL };

uint64_t total_checks = 0;
uint32_t s_last_gate = GATE_NONE;
uint32_t s_last_istat_noted = 0;

uint64_t s_irq_path_fast_sr = 0, s_irq_path_eval = 0;
uint64_t s_need_defer = 0, s_need_irq = 0, s_skip_none = 0, s_skip_sr = 0, s_skip_cooldown = 0, s_skip_nesting = 0;

bool idle_skip_on()
{
    if (g_irq_idle_skip < 0)
        g_irq_idle_skip = psx_idle_skip_is_enabled() ? 1 : 0;
    return g_irq_idle_skip != 0;
}

uint32_t resume_pc_now() { return g_dirty_safe_resume_pc ? g_dirty_safe_resume_pc : s_compiled_interrupt_resume_pc; }
uint32_t pending() { return i_stat & i_mask; }
uint32_t software_pending(const CPUState* ctx) { return ctx->cop0[COP0_SR] & ctx->cop0[COP0_CAUSE] & CAUSE_SW; }
bool sr_allows(uint32_t sr) { return (sr & SR_IRQ_ALLOWED) == SR_IRQ_ALLOWED; }
bool cooling_down() { return post_exception_cooldown_until != 0 && psx_get_cycle_count() < post_exception_cooldown_until; }
bool site_safe(uint32_t site) { return site < 32 && (SAFE_SITES_MASK >> site) & 1; }

// A signal asked for an orderly exit: end the run as if the guest had. A guest thread on its
// own fiber cannot reach the scheduler's escape point; the poll waits for the run's fiber.
void soft_exit_poll()
{
    if (g_in_scheduler_run && psx_threads_on_run_fiber() && g_diagnostics_hooks.soft_exit_requested()) {
        psx_crash_trace_set_exit_origin("signal");
        psx_scheduler_escape(SCHED_RUN_ENDED, 0, 0);
    }
}

void safe_point_polls(CPUState* ctx, uint32_t pc)
{
    soft_exit_poll();
    g_runtime_hooks.savestate_poll(ctx, pc);
    g_runtime_hooks.netplay_poll(ctx, pc);
    g_diagnostics_hooks.selfcheck_poll(ctx, pc);
    g_runtime_hooks.rewind_poll(ctx, pc);
}

void host_polls(CPUState* ctx, uint32_t pc)
{
    safe_point_polls(ctx, pc);
    g_diagnostics_hooks.debug_poll();
}

void fast_pass(CPUState* ctx)
{
    if ((++g_irq_fast_maintenance & PSX_IRQ_POLL_PERIOD_MASK) == 0)
        host_polls(ctx, s_compiled_interrupt_resume_pc);
}

void record(uint32_t resume)
{
    s_last_interrupt_check_pc = resume;
    s_last_interrupt_check_cycle = psx_get_cycle_count();
}

// Nested deliveries are refused past two levels and while the handler is returning.
bool nesting_refused(const CPUState* ctx)
{
    if (exception_nest_depth >= MAX_NEST_DEPTH)
        ++g_nestgate_depth;
    else if (g_rfe_escape_pending)
        ++g_nestgate_rfepend;
    else if (g_exc_escape_reason != EXC_REASON_NONE)
        ++g_nestgate_escreason;
    else if (!(ctx->cop0[COP0_SR] & SR_IEC))
        ++g_nestgate_iec;
    else
        return false;
    return true;
}

void evaluate(CPUState* ctx, uint32_t resume)
{
    if (i_stat != s_last_istat_noted) {
        s_last_istat_noted = i_stat;
        event_ring_record_aux(EV_ISTAT_CHANGE, 0, i_stat);
    }
    ++s_irq_path_eval;
    uint32_t q = pending(), sw = software_pending(ctx);
    if ((q | sw) == 0) {
        psx_irq_note_gate(GATE_NONE);
        return;
    }
    if (in_exception && nesting_refused(ctx)) {
        ++exception_reentry_blocks;
        psx_irq_note_gate(GATE_NESTED);
        return;
    }
    if (post_exception_cooldown_until != 0) {
        if (cooling_down()) {
            psx_irq_note_gate(GATE_COOLDOWN);
            return;
        }
        post_exception_cooldown_until = 0;
    }
    uint32_t sr = ctx->cop0[COP0_SR];
    if (!(sr & SR_IEC)) {
        psx_irq_note_gate(GATE_IEC);
        return;
    }
    if ((q != 0 && (sr & SR_IM2)) || sw != 0)
        psx_exception_deliver(ctx, q, resume);
    else
        psx_irq_note_gate(GATE_UNDELIVERABLE);
}

// Whether evaluate() would deliver now, outside an exception.
bool delivery_due(const CPUState* ctx)
{
    uint32_t q = pending(), sw = software_pending(ctx), sr = ctx->cop0[COP0_SR];
    return (q | sw) != 0 && !cooling_down() && (sr & SR_IEC) && ((q != 0 && (sr & SR_IM2)) || sw != 0);
}

// The recorded part of a light or full check.
void recorded_check(CPUState* ctx, Path path, uint32_t resume)
{
    ++total_checks;
    if (path == PATH_LIGHT) {
        if ((total_checks & PSX_IRQ_POLL_PERIOD_MASK) == 0)
            host_polls(ctx, resume);
    } else {
        if ((total_checks & PSX_IRQ_POLL_PERIOD_MASK) == 0)
            g_diagnostics_hooks.debug_poll();
        if ((total_checks & UNSTICK_PERIOD_MASK) == 0)
            g_device_hooks.sio_zub_card_unstick_pump();
    }
    interrupts_note_sio_progress();
    if (path == PATH_FULL) {
        if (!in_exception)
            interrupts_service_scheduled_events();
        if (pending() == 0 && idle_skip_on())
            psx_idle_note_check(ctx, resume);
        if (!in_exception) {
            safe_point_polls(ctx, s_last_interrupt_check_pc);
            if (psx_exception_run_deferred_switch(ctx, s_last_interrupt_check_pc))
                return;
            ++dispatch_count;
        }
    }
    if (!in_exception && s_defer_switch_pending && delivery_due(ctx) &&
        psx_exception_run_deferred_switch_before_delivery(ctx, resume))
        return;
    evaluate(ctx, resume);
}

// The check after the clock flush, for every case but the quiet one.
__attribute__((noinline)) void check_after_flush(CPUState* ctx)
{
    uint32_t resume = resume_pc_now();
    uint32_t q = pending(), sw = software_pending(ctx), sr = ctx->cop0[COP0_SR];
    ++g_irq_path_entry;
    bool idle = idle_skip_on();
    Path path = PATH_FULL;
    if (in_exception) {
        if (!(sr & SR_IEC))
            return;
    } else if (q != 0 && sr_allows(sr)) {
        path = PATH_LIGHT;
    } else if (!s_defer_switch_pending) {
        if (q != 0) {
            ++s_irq_path_fast_sr;
            fast_pass(ctx);
            return;
        }
        if (sw == 0) {
            if (idle) {
                record(resume);
                psx_idle_note_check(ctx, resume);
            }
            if (!idle || pending() == 0) {
                ++g_irq_path_fast_none;
                fast_pass(ctx);
                return;
            }
            path = PATH_LIGHT;
        }
    }
    record(resume);
    ++g_ls_suppress_record;
    recorded_check(ctx, path, resume);
    if (g_ls_suppress_record > 0)
        --g_ls_suppress_record;
}

// The quiet case takes the fast pass here without the general path's frame.
void check(CPUState* ctx)
{
    psx_cyc_batch_flush();
    if (psx_interrupt_quiet(ctx)) {
        ++g_irq_path_entry;
        ++g_irq_path_fast_none;
        fast_pass(ctx);
        return;
    }
    check_after_flush(ctx);
}

// Netplay keeps presents in step with deliveries and skips the vblank-only polls.
void netplay_check(CPUState* ctx)
{
    uint32_t resume = resume_pc_now();
    s_last_interrupt_check_pc = resume;
    g_device_hooks.gpu_vblank_flush_present();
    psx_interrupt_delivery_needed(ctx);
    if (pending() == LINE_VBLANK_BIT && (resume == NETPLAY_VBLANK_POLL_A || resume == NETPLAY_VBLANK_POLL_B))
        return;
    check(ctx);
    if (!s_defer_switch_pending)
        g_device_hooks.gpu_vblank_flush_present();
}

} // namespace

void psx_irq_note_gate(uint32_t code)
{
    if (code == s_last_gate)
        return;
    s_last_gate = code;
    event_ring_record_aux(EV_IRQ_GATE, 0, code);
}

void psx_check_interrupts(CPUState* ctx)
{
    if (PSX_UNLIKELY(g_runtime_hooks.netplay_active()))
        netplay_check(ctx);
    else
        check(ctx);
}

void psx_check_interrupts_at(CPUState* ctx, uint32_t pc)
{
    uint32_t previous = s_compiled_interrupt_resume_pc;
    s_compiled_interrupt_resume_pc = pc;
    psx_check_interrupts(ctx);
    s_compiled_interrupt_resume_pc = previous;
    // Guest code may have run (a handler, another thread): the routine's steps look again.
    psx_step_calm_refresh(ctx);
}

namespace {

// The general check's two other passes that record nothing and run nothing, after the flush
// with netplay off: inside a handler with SR.IEc clear (an entry counted), and an interrupt
// pending but masked by SR outside one with no switch deferred (the fast SR-masked pass). True
// with the general check's counters moved; false with nothing moved when neither holds, the
// idle skip is unread or a host poll is due.
bool masked_pass(const CPUState* ctx)
{
    const uint32_t sr = ctx->cop0[COP0_SR];
    if (g_irq_idle_skip < 0)
        return false;
    if (in_exception) {
        if (sr & SR_IEC)
            return false;
        ++g_irq_path_entry;
        return true;
    }
    if (pending() == 0 || sr_allows(sr) || s_defer_switch_pending ||
        ((g_irq_fast_maintenance + 1) & PSX_IRQ_POLL_PERIOD_MASK) == 0)
        return false;
    ++g_irq_path_entry;
    ++s_irq_path_fast_sr;
    ++g_irq_fast_maintenance;
    return true;
}

// The block end's check after its flush. With a netplay status registered the general check
// asks it; its quiet case then moves the same counters.
void block_end_check(CPUState* ctx, uint32_t successor)
{
    if (__builtin_expect(g_psx_netplay_hooked == 0, 1) && psx_interrupt_quiet_pass(ctx))
        return;
    psx_check_interrupts_unquiet_at(ctx, successor);
}

__attribute__((noinline)) void block_end_exact_flush(CPUState* ctx, uint32_t successor, uint32_t batch)
{
    psx_advance_cycles_slow(batch);
    block_end_check(ctx, successor);
}

__attribute__((noinline)) void block_end_service(CPUState* ctx, uint32_t successor)
{
    psx_devices_service_to_now();
    block_end_check(ctx, successor);
}

} // namespace

// psx_cyc_batch_flush, then the check; the common case calls nothing, so that it needs no
// frame: the rarer steps are tail calls.
void psx_block_end(CPUState* ctx, uint32_t successor)
{
    psx_cyc_batch_flush_then([&](uint32_t batch) { return block_end_exact_flush(ctx, successor, batch); },
                             [&] { return block_end_service(ctx, successor); },
                             [&] { return block_end_check(ctx, successor); });
}

int psx_interrupts_checked_at_current_cycle(uint32_t pc) { return psx_interrupt_checked_now(pc) ? 1 : 0; }

// Out of line, so that the block end's quiet case stays as short as it was.
__attribute__((noinline)) void psx_check_interrupts_unquiet_at(CPUState* ctx, uint32_t pc)
{
    if (g_psx_netplay_hooked == 0 && masked_pass(ctx))
        return;
    psx_check_interrupts_at(ctx, pc);
}

void psx_check_interrupts_dispatch_entry(CPUState* ctx, uint32_t pc)
{
    if (!psx_interrupts_checked_at_current_cycle(pc))
        psx_check_interrupts_at(ctx, pc);
}

int psx_interrupt_delivery_needed(CPUState* ctx)
{
    if (s_defer_switch_pending) {
        ++s_need_defer;
        return 1;
    }
    if (pending() == 0) {
        ++s_skip_none;
        return 0;
    }
    if (!sr_allows(ctx->cop0[COP0_SR])) {
        ++s_skip_sr;
        return 0;
    }
    if (cooling_down()) {
        ++s_skip_cooldown;
        return 0;
    }
    if (in_exception && (exception_nest_depth >= MAX_NEST_DEPTH || g_rfe_escape_pending || g_exc_escape_reason)) {
        ++s_skip_nesting;
        return 0;
    }
    ++s_need_irq;
    return 1;
}

void psx_irq_arm_compiled_resume_pc(uint32_t pc)
{
    if (pc == 0 || (pc & 3))
        return;
    s_compiled_interrupt_resume_pc = pc;
    s_last_interrupt_check_pc = pc;
}

void psx_irq_clear_resume_latches()
{
    s_compiled_interrupt_resume_pc = 0;
    s_last_interrupt_check_pc = 0;
    s_last_interrupt_check_cycle = UINT64_MAX;
}

int psx_irq_resume_context_snapshot_safe()
{
    if (g_cosim_dirty_pump_site == 0)
        return 1;
    return g_psx_dispatch_depth <= 1 && g_dirty_safe_resume_pc != 0 && (g_dirty_safe_resume_pc & 3) == 0 &&
                   !in_exception && g_call_unit_depth == 0 && site_safe(g_cosim_dirty_pump_site)
               ? 1
               : 0;
}

int psx_irq_resume_context_snapshot_site() { return g_cosim_dirty_pump_site; }
uint32_t psx_irq_resume_context_snapshot_pc() { return g_dirty_safe_resume_pc; }

int psx_irq_resume_context_snapshot_safe_at(uint32_t pc)
{
    if (g_cosim_dirty_pump_site == 0)
        return 1;
    if (g_psx_dispatch_depth > 1 || pc == 0 || in_exception || g_call_unit_depth > 0 || (pc & 3))
        return 0;
    return low_match(pc, g_dirty_safe_resume_pc) && site_safe(g_cosim_dirty_pump_site) ? 1 : 0;
}

uint32_t psx_compiled_irq_resume_pc() { return s_compiled_interrupt_resume_pc; }
uint32_t psx_last_irq_check_pc() { return s_last_interrupt_check_pc; }
uint64_t psx_last_irq_check_cycle() { return s_last_interrupt_check_cycle; }
uint64_t psx_interrupt_total_checks() { return total_checks; }
uint32_t psx_interrupt_fast_maintenance() { return g_irq_fast_maintenance; }

namespace {
template <class T> void put(T* out, T value)
{
    if (out)
        *out = value;
}
} // namespace

void psx_get_freeze_diag(uint64_t* checks, uint32_t* dispatch_count_out, uint32_t* in_exception_out,
                         uint32_t* cooldown_left, uint64_t* exception_entries, uint64_t* reentry_blocks)
{
    uint64_t now = psx_get_cycle_count();
    put(checks, total_checks);
    put(dispatch_count_out, uint32_t(dispatch_count));
    put(in_exception_out, in_exception);
    put(cooldown_left, uint32_t(post_exception_cooldown_until > now ? post_exception_cooldown_until - now : 0));
    put(exception_entries, exception_entries_total);
    put(reentry_blocks, exception_reentry_blocks);
}

void psx_interrupt_delivery_diag(uint64_t* need_defer, uint64_t* need_irq, uint64_t* skip_none, uint64_t* skip_sr,
                                 uint64_t* skip_cooldown, uint64_t* skip_nesting)
{
    put(need_defer, s_need_defer);
    put(need_irq, s_need_irq);
    put(skip_none, s_skip_none);
    put(skip_sr, s_skip_sr);
    put(skip_cooldown, s_skip_cooldown);
    put(skip_nesting, s_skip_nesting);
}

void psx_interrupt_check_path_diag(uint64_t* entries, uint64_t* fast_sr, uint64_t* fast_none, uint64_t* checks,
                                   uint64_t* evaluations, uint64_t* deliveries)
{
    put(entries, g_irq_path_entry);
    put(fast_sr, s_irq_path_fast_sr);
    put(fast_none, g_irq_path_fast_none);
    put(checks, total_checks);
    put(evaluations, s_irq_path_eval);
    put(deliveries, g_irq_deliver_count);
}

void psx_interrupt_check_state_reset()
{
    psx_irq_clear_resume_latches();
    g_dirty_safe_resume_pc = 0;
    g_irq_fast_maintenance = 0;
    total_checks = 0;
    g_irq_idle_skip = -1;
}
