// The quiet case of the interrupt check, which the check itself and the interpreter's control
// transfers (taking it in place) share.
#pragma once

#include "core/escape_points.h"

// Host polls run once per this many fast passes or recorded checks.
constexpr uint32_t PSX_IRQ_POLL_PERIOD_MASK = psx_irq_quiet::POLL_PERIOD_MASK;

// Fast passes since the last host poll.
extern uint32_t g_irq_fast_maintenance;
// The idle-skip setting: -1 until read, then 0 or 1.
extern int g_irq_idle_skip;
// Checks entered, and those the quiet case passed.
extern uint64_t g_irq_path_entry;
extern uint64_t g_irq_path_fast_none;

extern uint32_t s_last_interrupt_check_pc;
extern uint64_t s_last_interrupt_check_cycle;

// Outside an exception, nothing pending, no switch deferred, no idle skip.
inline bool psx_interrupt_quiet(const CPUState* ctx)
{
    const uint32_t software = ctx->cop0[COP0_SR] & ctx->cop0[COP0_CAUSE] & psx_esc::CAUSE_SW;
    return !in_exception && !s_defer_switch_pending && ((i_stat & i_mask) | software) == 0 && g_irq_idle_skip == 0;
}

// The check was already made at this cycle and PC.
inline bool psx_interrupt_checked_now(uint32_t pc)
{
    // The clock read in place: this runs at every interpreted control transfer.
    const uint64_t now = psx_cycle_count + g_psx_cyc_batch;
    return now == s_last_interrupt_check_cycle && ((pc ^ s_last_interrupt_check_pc) & psx::PHYS_MASK) == 0;
}

// The quiet pass after the flush (netplay off): nothing pending and no host poll due, its
// counters moved as the general check's would; false with nothing moved.
inline bool psx_interrupt_quiet_pass(const CPUState* ctx)
{
    if (!psx_interrupt_quiet(ctx) || ((g_irq_fast_maintenance + 1) & PSX_IRQ_POLL_PERIOD_MASK) == 0)
        return false;
    ++g_irq_path_entry;
    ++g_irq_path_fast_none;
    ++g_irq_fast_maintenance;
    return true;
}

// The check at an interpreted control transfer to pc when it is quiet: already made at this
// cycle and PC, or (after the batch flush, netplay off) outside an exception with nothing
// pending, no switch deferred, no idle skip and no host poll due; its counters move as the
// general check's would. False leaves the general check to the caller.
inline bool psx_interrupt_check_quiet(CPUState* ctx, uint32_t pc)
{
    if (psx_interrupt_checked_now(pc))
        return true;
    // The netplay status is asked only once a hook is registered (until then it is inactive).
    if (g_psx_netplay_hooked != 0 && g_psx_netplay_active_hook())
        return false;
    psx_cyc_batch_flush();
    return psx_interrupt_quiet_pass(ctx);
}
