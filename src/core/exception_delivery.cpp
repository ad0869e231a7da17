// Exception delivery: the MIPS interrupt entry on CPUState, the BIOS handler run nested on
// the host stack under its own escape point, the return with its register-restore modes and
// cool-down, the guest-thread switch a handler makes, and the escapes (rfe, restore state,
// sentinel) that bring control back to the delivering check.
//
// Escape rule (see escape_points.h): the handler's frames are abandoned by longjmp to
// exception_jmpbuf; nothing on them may need cleanup. Nested deliveries save and restore
// the escape point, so they unwind in order.
#include "core/env_switches.h"
#include "core/extension_hooks.h"
#include "core/device_hooks.h"
#include "core/escape_points.h"
#include "core/exception_state.h"

#include "core/records.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace psx_esc;
using platform::Fiber;
using platform::fiber_current;
using platform::fiber_switch;

// One delivery runs enter, handler_address, replace_escape_context, run_handler,
// restore_escape_context and leave, keeping its saved state in a Delivery on the host stack so
// that deliveries can nest. The handler ends by returning from psx_dispatch or by a longjmp. After
// that, leave uses the escape reason, the EPC and the current TCB to settle registers, cool-down
// and thread switch. A switch that can wait is parked in the s_defer_switch globals for a later
// check to carry out. An escape requested on another fiber is parked too, because only the owner
// fiber may jump to its own escape point.
int32_t exception_nest_depth = 0;
uint64_t exception_entries_total = 0;
uint64_t exception_reentry_blocks = 0;
// Guest cycle count at which the cool-down ends; 0 means there is none.
uint64_t post_exception_cooldown_until = 0;
// These three belong together: from and target mean something only while pending is set.
uint32_t s_defer_switch_pending = 0;
uint32_t s_defer_switch_from = 0;
uint32_t s_defer_switch_target = 0;
uint64_t g_exc_setjmp_epoch = 0;
// Escape status waiting for the owner fiber, or 0 for none.
uint32_t g_pending_exception_longjmp = 0;
uint32_t g_exception_real_epc = 0;
uint32_t g_exc_escape_reason = 0;
uint32_t g_rfe_escape_pending = 0;
IrqCtxRecord g_irqctx_ring[IRQCTX_RING_SIZE];
uint64_t g_irqctx_seq = 0;

namespace {

jmp_buf exception_jmpbuf;
// The fiber whose stack holds the current setjmp. A longjmp from another fiber's stack would be
// undefined, so escape compares against this first.
Fiber* g_exception_owner_fiber = nullptr;

// The game word the delivery ring samples (a scheduler flag of the game).
constexpr uint32_t WATCHED_GUEST_WORD = 0x80079D44;
constexpr uint32_t LINE_VBLANK_BIT = 1u << 0;
constexpr uint32_t LINE_CDROM_BIT = 1u << 2;
constexpr uint32_t LINE_SIO_BIT = 1u << 7;
constexpr uint64_t COOLDOWN_UNACKED = 0x2000;
constexpr uint64_t COOLDOWN_DEFAULT = 0x80;
// Physical BIOS ROM window.
constexpr uint32_t ROM_LO = 0x1FC00000;
constexpr uint32_t ROM_HI = 0x1FC7FFFF;
// Bits 21-28: clear in the first 2 MB of every segment.
constexpr uint32_t OUTSIDE_FIRST_2MB = 0x1FE00000;
// EPC bits 16-28 all clear: the kernel's low RAM, where a switch is never deferred.
constexpr uint32_t ABOVE_LOW_64K = 0x1FFF0000;
constexpr uint32_t TCB_IN_USE = 0x4000;
constexpr uint32_t VECTOR_RT_SHIFT = 16;
constexpr uint32_t REG_FIELD = 0x1F;
// Execution phase of native code run from a nested call.
constexpr int EXEC_PHASE_NESTED = 3;

enum RestoreAction { ACT_NOTHING, ACT_RESTORE, ACT_RESUME };

// In these three caches -1 means the environment has not been read yet.
int s_clear_resume_latch = -1;
int s_same_thread_mode = -1;
int s_defer_switch = -1;

int clear_resume_latch_on()
{
    if (s_clear_resume_latch < 0) {
        const char* v = std::getenv("PSX_EXC_CLEAR_RESUME_LATCH");
        // Unset or empty means on. Text that atoi cannot read, such as "yes", gives 0 and so means
        // off.
        s_clear_resume_latch = (v && *v) ? (std::atoi(v) != 0) : 1;
    }
    return s_clear_resume_latch;
}

// 0..3 when set to one of them, -1 for automatic.
int same_thread_mode_setting()
{
    if (s_same_thread_mode == -1) {
        const char* v = std::getenv("PSX_SAME_THREAD_RESTORE");
        // Automatic is cached as -2, because -1 would make every call read the environment again.
        // A value of 7 is out of range and also ends up as -2.
        int m = (v && *v) ? std::atoi(v) : -2;
        s_same_thread_mode = (m >= 0 && m <= 3) ? m : -2;
    }
    return s_same_thread_mode;
}

int same_thread_mode()
{
    int m = same_thread_mode_setting();
    if (m >= 0)
        return m;
    return (g_runtime_hooks.netplay_active() || g_diagnostics_hooks.selfcheck_enabled()) ? 3 : 1;
}

int defer_switch_on()
{
    if (s_defer_switch < 0) {
        const char* v = std::getenv("PSX_DEFER_SWITCH");
        // Only a value starting with 0 turns deferral off; unset or empty leaves it on.
        s_defer_switch = !(v && v[0] == '0');
    }
    return s_defer_switch;
}

// Everything one delivery keeps on the host stack.
struct Delivery {
    IrqCtxRecord* ring;
    uint32_t gpr[32];
    uint32_t hi, lo;
    // SR before the entry push, needed to undo the whole exception when a switch is deferred.
    uint32_t sr_entry;
    // Compared with i_stat after the handler to see whether it acknowledged anything.
    uint32_t istat_entry;
    uint32_t prev_in_exception;
    uint32_t tcb_before;
    // The escape context replaced for the handler.
    jmp_buf prev_jmpbuf;
    Fiber* prev_owner;
    uint32_t prev_pending;
    int prev_interp_active;
    uint32_t prev_safe_resume;
    // Remembers the choice made on entry, so that the restore matches it.
    bool cleared_safe_resume;
    int prev_exec_phase;
    int32_t prev_dispatch_depth;
    PsxResumeOwner prev_resume_owner;
};

// Accepts word-aligned addresses in the first 2 MB of a segment, and ROM addresses only if they
// can be dispatched. For example, 0x80010000 passes, 0x80010002 is misaligned, and 0x80200000
// fails because bit 21 is set.
bool valid_epc(uint32_t pc)
{
    if (pc & 3)
        return false;
    uint32_t phys = pc & PHYS_MASK;
    if (phys >= ROM_LO && phys <= ROM_HI)
        return psx_is_dispatchable(pc) != 0;
    return (pc & OUTSIDE_FIRST_2MB) == 0;
}

uint32_t choose_epc(CPUState* ctx, uint32_t resume_pc)
{
    if (resume_pc != 0 && valid_epc(resume_pc))
        return resume_pc;
    // The context's PC is used only when the check gave no PC at all. A nonzero PC that fails
    // valid_epc goes straight to the sentinel.
    if (resume_pc == 0 && g_sched_top_level_resume && ctx->pc != 0 && valid_epc(ctx->pc))
        return ctx->pc;
    // The zero word is a MIPS nop, so the sentinel address holds a harmless instruction. The
    // reason set here makes restore_action put the registers back unless a later escape replaces
    // it.
    ctx->write_word(SENTINEL, 0);
    g_exc_escape_reason = EXC_REASON_SENTINEL;
    return SENTINEL;
}

IrqCtxRecord* ring_entry_open(CPUState* ctx, uint32_t q, uint32_t resume_pc)
{
    IrqCtxRecord* e = &g_irqctx_ring[g_irqctx_seq % IRQCTX_RING_SIZE];
    // Clears what the slot's previous record left, which matters for restore_escapes since it is
    // only ever incremented.
    std::memset(e, 0, sizeof *e);
    e->seq = g_irqctx_seq++;
    e->cycle = psx_get_cycle_count();
    e->frame = uint32_t(s_frame_count);
    e->istat = i_stat;
    e->imask = i_mask;
    e->sr = ctx->cop0[COP0_SR];
    e->watched_word = ctx->read_word(WATCHED_GUEST_WORD);
    e->cdrom_dma_active = uint32_t(g_device_hooks.dma_cdrom_transfer_active());
    e->vblank_pending = (q & LINE_VBLANK_BIT) ? 1 : 0;
    e->dma_depth = uint32_t(g_dma_exec_depth);
    e->resume_candidate = resume_pc;
    e->v0_entry = ctx->gpr[REG_V0];
    e->v1_entry = ctx->gpr[REG_V1];
    e->ra_entry = ctx->gpr[REG_RA];
    e->sp_entry = ctx->gpr[REG_SP];
    e->pump_site = g_cosim_dirty_pump_site;
    return e;
}

// The handler address: the ROM handler while BEV is set, else the RAM vector's lui/addiu
// pair, executed here (its register gets the address).
uint32_t handler_address(CPUState* ctx)
{
    if (ctx->cop0[COP0_SR] & SR_BEV)
        return ROM_HANDLER;
    uint32_t lui = ctx->read_word(RAM_VECTOR);
    uint32_t addiu = ctx->read_word(RAM_VECTOR + 4);
    // The shift drops the lui opcode and the addiu half is sign-extended. With the words
    // 0x3C1A8001 and 0x275AFF00 this gives 0x80010000 - 0x100 = 0x8000FF00, and rt is 26 (k0).
    uint32_t handler = (lui << 16) + uint32_t(int32_t(int16_t(addiu & 0xFFFF)));
    uint32_t rt = (addiu >> VECTOR_RT_SHIFT) & REG_FIELD;
    // Register 0 must stay zero on MIPS.
    if (rt != 0)
        ctx->gpr[rt] = handler;
    return handler;
}

void enter(CPUState* ctx, Delivery& d, uint32_t q, uint32_t resume_pc)
{
    psx_irq_note_gate(GATE_DELIVERED);
    ++g_irq_deliver_count;
    if (q & LINE_VBLANK_BIT)
        ++g_vblank_deliver_count;
    if (q & LINE_CDROM_BIT)
        ++g_cdrom_deliver_count;
    d.ring = ring_entry_open(ctx, q, resume_pc);
    ls_note_exception_entry();
    d.prev_in_exception = in_exception;
    d.istat_entry = i_stat;
    in_exception = 1;
    ++exception_nest_depth;
    ++exception_entries_total;
    // Exception code 0 stands for an interrupt; the other Cause bits are kept.
    ctx->cop0[COP0_CAUSE] &= ~CAUSE_EXCCODE;
    psx_irq_refresh_cause_ip2();
    g_rfe_escape_pending = 0;
    d.sr_entry = ctx->cop0[COP0_SR];
    // With SR 0x401 the push gives 0x404: interrupts are now off, and the old enable bit sits one
    // level up the stack.
    ctx->cop0[COP0_SR] = sr_push(ctx->cop0[COP0_SR]);
    // Must come before choose_epc, which may set the sentinel reason.
    g_exc_escape_reason = EXC_REASON_NONE;
    uint32_t epc = choose_epc(ctx, resume_pc);
    ctx->cop0[COP0_EPC] = epc;
    g_exception_real_epc = epc;
    d.ring->epc = epc;
    // Taken before handler_address writes the vector's register, so restoring the snapshot undoes
    // that write as well.
    std::memcpy(d.gpr, ctx->gpr, sizeof d.gpr);
    d.hi = ctx->hi;
    d.lo = ctx->lo;
    d.tcb_before = psx_sched_current_tcb(ctx);
}

// Gives the handler a fresh set of escape and dispatch state. Whatever is replaced here must be
// put back by restore_escape_context, or the interrupted code would go on with the handler's
// values.
void replace_escape_context(Delivery& d)
{
    d.prev_owner = g_exception_owner_fiber;
    d.prev_pending = g_pending_exception_longjmp;
    g_exception_owner_fiber = fiber_current();
    g_pending_exception_longjmp = 0;
    if (g_psx_call_bail) {
        g_psx_call_bail = 0;
        ++g_psx_bail_anomaly;
    }
    d.prev_interp_active = g_dirty_interp_active;
    g_dirty_interp_active = 0;
    d.cleared_safe_resume = clear_resume_latch_on() != 0;
    d.prev_safe_resume = g_dirty_safe_resume_pc;
    if (d.cleared_safe_resume)
        g_dirty_safe_resume_pc = 0;
    // There is a single static jmp_buf, so the outer delivery's escape point is kept here while
    // the nested one uses it.
    std::memcpy(d.prev_jmpbuf, exception_jmpbuf, sizeof(jmp_buf));
    d.prev_exec_phase = g_exec_phase;
    g_exec_phase = EXEC_PHASE_NESTED;
    d.prev_dispatch_depth = g_psx_dispatch_depth;
    // The handler's dispatches count from zero. The interrupted depth is back before leave runs,
    // because may_defer reads it.
    g_psx_dispatch_depth = 0;
    d.prev_resume_owner = g_psx_resume_owner;
    g_psx_resume_owner = {0, 0};
    ++g_exc_setjmp_epoch;
}

void restore_escape_context(const Delivery& d)
{
    std::memcpy(exception_jmpbuf, d.prev_jmpbuf, sizeof(jmp_buf));
    g_exception_owner_fiber = d.prev_owner;
    g_pending_exception_longjmp = d.prev_pending;
    g_dirty_interp_active = d.prev_interp_active;
    if (d.cleared_safe_resume)
        g_dirty_safe_resume_pc = d.prev_safe_resume;
    g_exec_phase = d.prev_exec_phase;
    g_psx_dispatch_depth = d.prev_dispatch_depth;
    g_psx_resume_owner = d.prev_resume_owner;
}

// Runs the handler under the escape point. A restore-state escape dispatches again at pc
// under the same point; a return escape ends the run.
void run_handler(CPUState* ctx, uint32_t handler, IrqCtxRecord* ring)
{
    // Returns 0 on the first pass, then the status passed to longjmp. The point is valid only
    // while this function is active, so the caller restores the outer one right afterwards.
    int status = setjmp(exception_jmpbuf);
    if (status == EXC_ESCAPE_RETURN) {
        // The jump skipped the frames that would have counted the depth back down.
        g_psx_dispatch_depth = 0;
        return;
    }
    uint32_t pc = handler;
    if (status == EXC_ESCAPE_RESTART) {
        ++ring->restore_escapes;
        g_psx_dispatch_depth = 0;
        pc = ctx->pc;
    }
    psx_dispatch(ctx, pc);
}

// Decides whether the interrupted registers come back. A sentinel reason restores them in every
// mode. Otherwise mode 0 restores nothing but the resume case; mode 1, the default branch,
// restores when the PC is back at the EPC; mode 2 also requires the same thread; mode 3 requires
// the same thread and an rfe or syscall escape, wherever the PC is. ACT_RESUME covers a sentinel
// EPC left by such an escape on the same thread, where no real resume address exists.
RestoreAction restore_action(CPUState* ctx, const Delivery& d, uint32_t tcb_after)
{
    uint32_t reason = g_exc_escape_reason;
    uint32_t epc = g_exception_real_epc;
    // A zero TCB means no known thread, and never counts as the same one.
    bool same = d.tcb_before != 0 && d.tcb_before == tcb_after;
    bool at_epc = low_match(ctx->pc, epc);
    bool rfe = reason == EXC_REASON_RFE || reason == EXC_REASON_SYSCALL_SWITCH;
    bool r3 = reason == EXC_REASON_SENTINEL;
    bool sentinel = epc == SENTINEL;
    RestoreAction restore_if_r3 = r3 ? ACT_RESTORE : ACT_NOTHING;
    switch (same_thread_mode()) {
    case 0:
        if (sentinel && same && rfe)
            return ACT_RESUME;
        return restore_if_r3;
    case 2:
        if (r3)
            return ACT_RESTORE;
        if (epc == 0)
            return ACT_NOTHING;
        if (sentinel && same && rfe)
            return ACT_RESUME;
        return (at_epc && same) ? ACT_RESTORE : ACT_NOTHING;
    case 3:
        if (!rfe)
            return restore_if_r3;
        if (sentinel && same)
            return ACT_RESUME;
        return same ? ACT_RESTORE : ACT_NOTHING;
    default:
        if (r3)
            return ACT_RESTORE;
        if (epc == 0)
            return ACT_NOTHING;
        if (sentinel && same && rfe)
            return ACT_RESUME;
        return at_epc ? ACT_RESTORE : ACT_NOTHING;
    }
}

// Covers only the general registers, hi and lo. PC and SR are left to the caller.
void put_snapshot_back(CPUState* ctx, const Delivery& d)
{
    std::memcpy(ctx->gpr, d.gpr, sizeof d.gpr);
    ctx->hi = d.hi;
    ctx->lo = d.lo;
}

void apply_restore(CPUState* ctx, const Delivery& d, RestoreAction action)
{
    if (action == ACT_NOTHING)
        return;
    put_snapshot_back(ctx, d);
    if (action != ACT_RESUME)
        return;
    // The EPC was the sentinel, so the PC has to come from elsewhere: at top level from the
    // check's resume latch or, failing that, the last check's PC. If both are zero the PC stays as
    // the handler left it.
    if (!g_sched_top_level_resume) {
        ctx->pc = 0;
        return;
    }
    uint32_t pc = s_compiled_interrupt_resume_pc ? s_compiled_interrupt_resume_pc : s_last_interrupt_check_pc;
    if (pc != 0)
        ctx->pc = pc;
}

// With the clock at 1000, a request still pending with I_STAT unchanged since entry waits until
// 9192, so an unacknowledged line does not fire again at once. Otherwise the wait ends at 1128,
// except that a serial line just acknowledged or still pending gets no wait.
void set_cooldown(const Delivery& d)
{
    uint32_t q = i_stat & i_mask;
    uint64_t now = psx_get_cycle_count();
    if (q != 0 && i_stat == d.istat_entry) {
        post_exception_cooldown_until = now + COOLDOWN_UNACKED;
        return;
    }
    bool sio_acked = (d.istat_entry & LINE_SIO_BIT) && !(i_stat & LINE_SIO_BIT);
    bool sio_pending = (q & LINE_SIO_BIT) != 0;
    post_exception_cooldown_until = (sio_acked || sio_pending) ? 0 : now + COOLDOWN_DEFAULT;
}

// Never returns, and saves nothing of the outgoing thread. The latch and the interpreter flag are
// cleared here because the long jump abandons the frames that would have done it.
[[noreturn]] void switch_threads_now(CPUState* ctx, uint32_t target)
{
    s_compiled_interrupt_resume_pc = 0;
    g_dirty_interp_active = 0;
    psx_sched_escape_ring_note(ctx, SCHED_THREAD_SWITCH);
    debug_server_log_thread_event(PARITY_CHANGETHREAD, 0, target, ctx->pc);
    psx_scheduler_escape(SCHED_THREAD_SWITCH, target, 0);
}

// A switch may wait only if the interrupted code is inside a dispatch or call unit and can be
// resumed at a dispatchable EPC above the low 64 KB. For example, 0x80010000 passes the address
// test and 0x8000C000 does not.
bool may_defer(uint32_t epc)
{
    return defer_switch_on() && (epc & ABOVE_LOW_64K) != 0 && (g_psx_dispatch_depth > 0 || g_call_unit_depth > 0) &&
           epc != 0 && (epc & 3) == 0 && epc != SENTINEL && psx_is_dispatchable(epc);
}

// The outermost handler switched guest threads: defer the switch or carry it out now.
void handle_thread_switch(CPUState* ctx, const Delivery& d, uint32_t tcb_after)
{
    // Only the outermost delivery switches threads; a nested one still has a handler to return to.
    if (d.prev_in_exception != 0 || !psx_hle_scheduler_enabled())
        return;
    if (d.tcb_before == 0 || tcb_after == 0 || d.tcb_before == tcb_after)
        return;
    // The first word of the target TCB must mark it as in use, or the switch is ignored.
    if (ctx->read_word(tcb_after) != TCB_IN_USE)
        return;
    if (g_overlay_hooks.shadow_native_thread_switch_bail())
        return;
    uint32_t epc = g_exception_real_epc;
    // Does not come back when it switches, so the rest is the deferred case only.
    if (!may_defer(epc))
        switch_threads_now(ctx, tcb_after);
    // Makes the interrupt look as if it had not switched: registers, SR, PC and current TCB go
    // back to the interrupted thread, which runs on until a check carries out the switch.
    put_snapshot_back(ctx, d);
    ctx->cop0[COP0_SR] = d.sr_entry;
    ctx->pc = epc;
    psx_sched_set_current_tcb(ctx, d.tcb_before);
    s_defer_switch_pending = 1;
    s_defer_switch_from = d.tcb_before;
    s_defer_switch_target = tcb_after;
    s_compiled_interrupt_resume_pc = 0;
}

// The order matters. The action is chosen before the escape reason is cleared, and the ring gets
// the handler's exit registers before the snapshot overwrites them. The thread switch comes last
// because it may leave by long jump, and by then the nesting state must already be settled.
void leave(CPUState* ctx, const Delivery& d)
{
    uint32_t tcb_after = psx_sched_current_tcb(ctx);
    RestoreAction action = restore_action(ctx, d, tcb_after);
    IrqCtxRecord* e = d.ring;
    e->exit_pc = ctx->pc;
    e->escape_reason = g_exc_escape_reason;
    e->same_thread = d.tcb_before != 0 && d.tcb_before == tcb_after;
    e->restored = action != ACT_NOTHING;
    e->v0_exit = ctx->gpr[REG_V0];
    e->v1_exit = ctx->gpr[REG_V1];
    e->ra_exit = ctx->gpr[REG_RA];
    apply_restore(ctx, d, action);
    g_rfe_escape_pending = 0;
    g_exc_escape_reason = EXC_REASON_NONE;
    // If interrupts are still off, the handler's rfe has not popped SR, so it is done here: 0x404
    // becomes 0x401. With the bit already set, a second pop would lose a level.
    if (!(ctx->cop0[COP0_SR] & SR_IEC))
        ctx->cop0[COP0_SR] = sr_pop(ctx->cop0[COP0_SR]);
    in_exception = d.prev_in_exception;
    if (exception_nest_depth > 0)
        --exception_nest_depth;
    set_cooldown(d);
    handle_thread_switch(ctx, d, tcb_after);
}

// Escape with status s to the innermost exception's escape point, on its owner fiber.
[[noreturn]] void escape(uint32_t status)
{
    if (!in_exception)
        trap_crash("exception escape requested outside an exception");
    g_overlay_hooks.shadow_escape_fixup(g_exc_setjmp_epoch, status);
    Fiber* current = fiber_current();
    // The status is left for the owner fiber, which finishes the jump in
    // psx_exception_complete_pending_escape. This fiber's frames are abandoned, so being resumed
    // here is fatal.
    if (g_exception_owner_fiber && g_exception_owner_fiber != current) {
        g_pending_exception_longjmp = status;
        fiber_switch(g_exception_owner_fiber);
        trap_crash("exception escape: a fiber abandoned by an escape was resumed");
    }
    longjmp(exception_jmpbuf, int(status));
}

} // namespace

// The Delivery lives in this frame, below the setjmp in run_handler, so an escape leaves it
// intact. Nested deliveries each have their own.
void psx_exception_deliver(CPUState* ctx, uint32_t q, uint32_t resume_pc)
{
    Delivery d;
    enter(ctx, d, q, resume_pc);
    uint32_t handler = handler_address(ctx);
    replace_escape_context(d);
    run_handler(ctx, handler, d.ring);
    restore_escape_context(d);
    leave(ctx, d);
}

namespace {

// A pending switch carried out at check_pc, from a check made on the interpreter's behalf too
// when interpreter_ok and the check's context can be taken whole there (as for a save state).
bool run_deferred_switch(CPUState* ctx, uint32_t check_pc, bool interpreter_ok)
{
    if (!s_defer_switch_pending || !psx_hle_scheduler_enabled())
        return false;
    uint32_t from = s_defer_switch_from, target = s_defer_switch_target;
    // The request is stale once another thread has become current, so it is dropped.
    if (from == 0 || target == 0 || psx_sched_current_tcb(ctx) != from) {
        s_defer_switch_pending = 0;
        return false;
    }
    const bool site_ok =
        g_cosim_dirty_pump_site == 0 || (interpreter_ok && psx_irq_resume_context_snapshot_safe_at(check_pc));
    // An unsuitable check leaves the request pending, and a later check tries again.
    if (check_pc == 0 || (check_pc & 3) || !site_ok || !psx_is_dispatchable(check_pc))
        return false;
    // Returning true makes the check leave at once with the switch still pending.
    if (g_overlay_hooks.shadow_native_thread_switch_bail())
        return true;
    // Cleared first, since the switch below does not return. The outgoing thread is saved to
    // resume at check_pc.
    s_defer_switch_pending = 0;
    psx_sched_save_context(ctx, from, check_pc);
    psx_sched_set_current_tcb(ctx, target);
    switch_threads_now(ctx, target);
}

} // namespace

bool psx_exception_run_deferred_switch(CPUState* ctx, uint32_t check_pc)
{
    return run_deferred_switch(ctx, check_pc, false);
}

bool psx_exception_run_deferred_switch_before_delivery(CPUState* ctx, uint32_t check_pc)
{
    return run_deferred_switch(ctx, check_pc, true);
}

void psx_exception_complete_pending_escape()
{
    uint32_t status = g_pending_exception_longjmp;
    if (status == 0 || g_exception_owner_fiber != fiber_current())
        return;
    // Cleared before the jump so that the same escape is not completed twice.
    g_pending_exception_longjmp = 0;
    g_overlay_hooks.shadow_escape_fixup(g_exc_setjmp_epoch, status);
    longjmp(exception_jmpbuf, int(status));
}

// Only marks the escape; the jump is made later by psx_rfe_escape_check. A sentinel reason is kept
// for now. Returns 0 outside an exception.
int psx_rfe_mark_escape()
{
    if (!in_exception)
        return 0;
    g_rfe_escape_pending = 1;
    if (g_exc_escape_reason != EXC_REASON_SENTINEL)
        g_exc_escape_reason = EXC_REASON_RFE;
    return 1;
}

void psx_rfe_escape_check(CPUState* ctx)
{
    if (!g_rfe_escape_pending || !in_exception || ctx->pc == SENTINEL)
        return;
    // The mark stays set on a foreign fiber, so a check on the owner can still act on it.
    if (g_exception_owner_fiber != fiber_current())
        return;
    g_rfe_escape_pending = 0;
    // With the reason changed to rfe, restore_action can pick ACT_RESUME for a sentinel EPC on the
    // same thread.
    if (g_exc_escape_reason == EXC_REASON_SENTINEL)
        g_exc_escape_reason = EXC_REASON_RFE;
    escape(EXC_ESCAPE_RETURN);
}

void psx_exception_longjmp() { escape(EXC_ESCAPE_RETURN); }

// Returns only outside an exception, with 0. Inside one, run_handler dispatches again at ctx->pc.
int psx_restore_state_escape()
{
    if (!in_exception)
        return 0;
    debug_server_log_restore_event(0, 0, 0);
    escape(EXC_ESCAPE_RESTART);
}

uint64_t psx_exception_setjmp_epoch() { return g_exc_setjmp_epoch; }

void interrupts_log_last_vblank_irqctx(const char* tag)
{
    uint64_t held = g_irqctx_seq < IRQCTX_RING_SIZE ? g_irqctx_seq : IRQCTX_RING_SIZE;
    // Walks back from the newest record and prints the first one with a vertical blank; prints
    // nothing if none is held.
    for (uint64_t i = 1; i <= held; ++i) {
        const IrqCtxRecord& e = g_irqctx_ring[(g_irqctx_seq - i) % IRQCTX_RING_SIZE];
        if (!e.vblank_pending)
            continue;
        std::fprintf(stderr,
                     "corvantis: rb irqctx %s vb seq=%llu cyc=%llu restored=%u same_thr=%u reason=%u exit_pc=%08x "
                     "epc=%08x v0_exit=%08x v0_saved=%08x v1_exit=%08x v1_saved=%08x\n",
                     tag ? tag : "?", (unsigned long long)e.seq, (unsigned long long)e.cycle, e.restored,
                     e.same_thread, e.escape_reason, e.exit_pc, e.epc, e.v0_exit, e.v0_entry, e.v1_exit, e.v1_entry);
        return;
    }
}

// Meant for when no delivery is on the host stack: one still there would write its saved
// in_exception and escape state back over these values as it finishes.
void psx_exception_state_reset()
{
    in_exception = 0;
    exception_nest_depth = 0;
    exception_entries_total = 0;
    exception_reentry_blocks = 0;
    post_exception_cooldown_until = 0;
    s_defer_switch_pending = 0;
    s_defer_switch_from = 0;
    s_defer_switch_target = 0;
    g_exception_real_epc = 0;
    g_exc_escape_reason = EXC_REASON_NONE;
    g_rfe_escape_pending = 0;
    g_pending_exception_longjmp = 0;
    g_exception_owner_fiber = nullptr;
    psx_interrupt_check_state_reset();
}

void psx_exception_switches_reset()
{
    s_clear_resume_latch = -1;
    s_same_thread_mode = -1;
    s_defer_switch = -1;
}
