// The run: the scheduler's escape point, the pass that dispatches the guest from the
// current thread's context or PC, and the return to a thread that switched away.
//
// Escape rule (see escape_points.h): everything dispatched from here may be abandoned by a
// longjmp back to g_scheduler_jmpbuf, so nothing on those frames may need cleanup.
#include "core/escape_points.h"
#include "core/extension_hooks.h"

#include "core/records.h"

#include <cstdio>

using namespace psx_esc;

jmp_buf g_scheduler_jmpbuf;
SchedEscape g_sched_escape = {};
int32_t g_in_scheduler_run = 0;
int32_t g_sched_top_level_resume = 0;
uint32_t g_sched_return_tcb = 0;
int32_t g_return_to_lobby_req = 0;
SchedEscapeRecord g_sched_escape_ring[SCHED_ESCAPE_RING_SIZE];
uint64_t g_sched_escape_seq = 0;

namespace {

constexpr size_t SCHED_MESSAGE_BYTES = 112;
char s_resume_message[SCHED_MESSAGE_BYTES];
char s_tcb_message[SCHED_MESSAGE_BYTES];
// The context of the run, read again after each long jump.
CPUState* s_run_ctx = nullptr;

// The host stack above the escape point was abandoned: nothing of it is running any more.
void clean_up_after_escape()
{
    g_overlay_hooks.shadow_scheduler_escape_fixup();
    g_psx_call_bail = 0;
    g_psx_dispatch_depth = 0;
    psx_in_device_service = 0;
    g_call_unit_depth = 0;
    g_psx_cyc_bb_defer = 0;
    g_psx_cyc_batch = 0;
    g_psx_resume_owner = {0, 0};
    // An interrupt check made on the interpreter's behalf puts its resume PC and site back
    // only when it returns: one abandoned by the escape (a thread switch or a state load
    // made inside it) would leave them naming the abandoned PC for every later check.
    g_dirty_safe_resume_pc = 0;
    g_cosim_dirty_pump_site = 0;
    g_dirty_interp_active = 0;
}

// The PC this pass dispatches, from the escape kind and the current thread.
uint32_t pass_pc(CPUState* ctx)
{
    if (g_sched_escape.kind == SCHED_RESUME_AT && g_sched_escape.pc != 0) {
        uint32_t pc = g_sched_escape.pc;
        g_sched_escape.kind = SCHED_NONE;
        ctx->pc = pc;
        psx_irq_arm_compiled_resume_pc(pc);
        return pc;
    }
    g_sched_escape.kind = SCHED_NONE;
    uint32_t tcb = psx_sched_current_tcb(ctx);
    if (!psx_sched_tcb_valid(ctx, tcb))
        return ctx->pc;
    uint32_t pc = psx_restore_context_from_tcb(ctx, tcb);
    if (!psx_is_dispatchable(pc)) {
        std::snprintf(s_tcb_message, sizeof s_tcb_message,
                      "scheduler: TCB 0x%08X has non-dispatchable resume PC 0x%08X", tcb, pc);
        trap_crash(s_tcb_message);
    }
    ctx->pc = pc;
    return pc;
}

// A thread the HLE scheduler switched to has run out: its switcher becomes current again.
bool return_to_switcher(CPUState* ctx)
{
    uint32_t rt = g_sched_return_tcb;
    if (!psx_sched_tcb_valid(ctx, rt) || rt == psx_sched_current_tcb(ctx))
        return false;
    g_sched_return_tcb = 0;
    psx_sched_set_current_tcb(ctx, rt);
    g_sched_escape = {SCHED_THREAD_SWITCH, rt, 0};
    psx_sched_escape_ring_note(ctx, SCHED_THREAD_SWITCH);
    return true;
}

} // namespace

void psx_sched_escape_ring_note(CPUState* ctx, uint32_t kind)
{
    SchedEscapeRecord& r = g_sched_escape_ring[g_sched_escape_seq % SCHED_ESCAPE_RING_SIZE];
    r.seq = g_sched_escape_seq++;
    r.frame = uint32_t(s_frame_count);
    r.kind = kind;
    r.cur_tcb = psx_sched_current_tcb(ctx);
    r.return_tcb = g_sched_return_tcb;
    r.sp = ctx->gpr[REG_SP];
    r.ra = ctx->gpr[REG_RA];
    r.pc = ctx->pc;
}

void psx_scheduler_escape(uint32_t kind, uint32_t tcb, uint32_t pc)
{
    if (!g_in_scheduler_run)
        trap_crash("scheduler escape requested outside the scheduler run");
    if (!psx_threads_on_run_fiber())
        trap_crash("scheduler escape requested on a guest thread's fiber");
    g_sched_escape = {kind, tcb, pc};
    longjmp(g_scheduler_jmpbuf, 1);
}

uint32_t psx_scheduler_run(CPUState* ctx)
{
    s_run_ctx = ctx;
    g_in_scheduler_run = 1;
    g_sched_escape = {SCHED_NONE, 0, 0};
    if (setjmp(g_scheduler_jmpbuf) != 0)
        clean_up_after_escape();
    CPUState* run = s_run_ctx;
    for (;;) {
        uint32_t kind = g_sched_escape.kind;
        if (kind == SCHED_RUN_ENDED || kind == SCHED_LOBBY) {
            g_in_scheduler_run = 0;
            return kind;
        }
        psx_dispatch(run, pass_pc(run));
        if (return_to_switcher(run))
            continue;
        uint32_t recover = 0;
        if (g_runtime_hooks.netplay_recover_null_pc(run, &recover) && recover != 0) {
            g_sched_escape = {SCHED_RESUME_AT, 0, recover};
            continue;
        }
        g_sched_escape = {SCHED_RUN_ENDED, 0, 0};
    }
}

void psx_scheduler_resume_at(uint32_t pc)
{
    if (!psx_is_dispatchable(pc)) {
        std::snprintf(s_resume_message, sizeof s_resume_message,
                      "savestate restore: non-dispatchable resume PC 0x%08X", pc);
        trap_crash(s_resume_message);
    }
    g_sched_top_level_resume = 1;
    psx_irq_arm_compiled_resume_pc(pc);
    // Outside the run there is no escape point to jump to; the next run starts from pc.
    if (!g_in_scheduler_run)
        return;
    psx_scheduler_escape(SCHED_RESUME_AT, 0, pc);
}

int psx_scheduler_top_level_resume_active() { return g_sched_top_level_resume; }
void psx_scheduler_top_level_resume_clear() { g_sched_top_level_resume = 0; }

void psx_request_return_to_lobby()
{
    g_return_to_lobby_req = 1;
    if (g_in_scheduler_run)
        psx_scheduler_escape(SCHED_LOBBY, 0, 0);
}

int psx_return_to_lobby_requested() { return g_return_to_lobby_req; }
void psx_clear_return_to_lobby() { g_return_to_lobby_req = 0; }
