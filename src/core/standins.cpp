#include "core/core.h"
#include "core/exception_state.h"
#include "core/idle_skip.h"

#include "diagnostics/diagnostics.h"

#include <cstdio>
#include <initializer_list>

// Stand-in for the lockstep mode.
int32_t g_ls_mode = 0;
// Stand-in for the lockstep record-suppression counter.
int32_t g_ls_suppress_record = 0;
// Stand-in for the data-shard recording flag.
int32_t g_ds_recording = 0;

// Stand-in for the lockstep read hook: the value read passes unchanged.
uint32_t ls_read_hook(uint32_t, int, uint32_t value) { return value; }
// Stand-in for the lockstep write hook.
void ls_write_hook(uint32_t, int, uint32_t) {}
// Stand-in for the data-shard read note.
void ds_note_read(uint32_t, int) {}
// Stand-in for the data-shard write note.
void ds_note_write(uint32_t, int) {}
// Stand-in for the data-shard DMA poison.
void ds_note_dma_write() {}
// Stand-in for the exception-side state reset of the interrupt check and delivery.
void psx_exception_state_reset() { in_exception = 0; }
// Stand-in for the idle-loop detector's reset.
void psx_idle_detector_reset(uint64_t) {}
// Stand-in for the recursion record.
uint32_t g_psx_recursion_func = 0;
// Stand-in for the recent-function ring.
uint32_t g_psx_recent_fn[64] = {};
// Stand-in for the recent-function count.
uint32_t g_psx_recent_fn_i = 0;
// Stand-in for the dirty-block log count.
uint64_t g_dirty_ram_block_log_seq = 0;
// Stand-in for the dirty-block log record.
DirtyBlockLogRecord g_dirty_ram_block_log = {};
// Stand-in for the compiled interrupt-resume PC.
uint32_t psx_compiled_irq_resume_pc() { return 0; }
// Stand-in for the last interrupt-check PC.
uint32_t psx_last_irq_check_pc() { return 0; }
// Stand-in for the dispatchability test: every PC but 0 and 0x80000048.
int psx_is_dispatchable(uint32_t pc) { return pc != 0 && pc != 0x80000048u ? 1 : 0; }
// Stand-in for the HLE scheduler switch: on.
int psx_hle_scheduler_enabled() { return 1; }
// Stand-in for the resume-context site: none active.
int psx_irq_resume_context_snapshot_site() { return 0; }
// Stand-in for the resume-context safe PC: none.
uint32_t psx_irq_resume_context_snapshot_pc() { return 0; }
// Stand-in for the safe-at test: with no site active every PC is safe.
int psx_irq_resume_context_snapshot_safe_at(uint32_t) { return 1; }
// Stand-in for the scheduler's resume: returns (the real one long-jumps and never returns).
void psx_scheduler_resume_at(uint32_t) {}
// Stand-in for the vsync-query accelerator: always declines.
int psx_vsync_query_hle_try(CPUState*, uint32_t) { return 0; }
// Stand-in for the unknown-dispatch handler: ends the dispatch loop (pc stays 0).
void psx_unknown_dispatch(CPUState* ctx, uint32_t, uint32_t) { ctx->pc = 0; }
// Stand-in for the rfe escape check: no escape is ever pending.
void psx_rfe_escape_check(CPUState*) {}
// Stand-in for the dispatcher-end interrupt check.
void psx_check_interrupts(CPUState*) {}
// Stand-in for the block-end interrupt check.
void psx_check_interrupts_at(CPUState*, uint32_t) {}
// Stand-in for the game-routine-entry interrupt check.
void psx_check_interrupts_dispatch_entry(CPUState*, uint32_t) {}
// Stand-in for the BIOS-call emulation hook: none installed.
int32_t (*g_psx_bios_hle_hook)(CPUState*, uint32_t) = nullptr;
// Stand-in for the BIOS-call emulation configuration: both off removes the hook.
void psx_bios_hle_configure(int hle, int boot_skip)
{
    if (!hle && !boot_skip)
        g_psx_bios_hle_hook = nullptr;
}

namespace {
constexpr uint32_t REG_V0 = 2, REG_A0 = 4;
constexpr uint32_t SYS_ENTER_CRITICAL = 1, SYS_EXIT_CRITICAL = 2;
constexpr uint32_t SR_IEC = 1, SR_IEC_IM2 = 0x401;
} // namespace

// Stand-in for the system call: EnterCriticalSection and ExitCriticalSection; others do nothing.
int psx_syscall(CPUState* ctx, uint32_t)
{
    uint32_t& sr = ctx->cop0[COP0_SR];
    if (ctx->gpr[REG_A0] == SYS_ENTER_CRITICAL) {
        ctx->gpr[REG_V0] = sr & SR_IEC;
        sr &= ~SR_IEC;
    } else if (ctx->gpr[REG_A0] == SYS_EXIT_CRITICAL) {
        ctx->gpr[REG_V0] = 0;
        sr |= SR_IEC_IM2;
    }
    ctx->pc = 0;
    return 0;
}
// Stand-in for BREAK: the fatal path with its message.
void psx_break(CPUState*, uint32_t code, uint32_t pc)
{
    char message[64];
    std::snprintf(message, sizeof message, "BREAK @ PC=0x%08X, code=0x%05X", pc, code);
    psx_fatal_halt(message);
}
// Stand-in for the call-bail ledger: records nothing.
void psx_bail_record(uint32_t, uint32_t, uint32_t, uint32_t) {}
// Stand-in for the exception escape: returns (the real one long-jumps).
void psx_exception_longjmp() {}
// Stand-in for the pending return-from-exception escape.
uint32_t g_rfe_escape_pending = 0;
// Stand-in for the exception escape reason.
uint32_t g_exc_escape_reason = 0;
// Stand-in for the kernel's return-from-exception mark: none pending outside an exception.
int psx_rfe_mark_escape() { return 0; }
// Stand-in for the same-cycle check test: never checked yet.
int psx_interrupts_checked_at_current_cycle(uint32_t) { return 0; }
// Stand-in for the interrupt-check diagnostics: all zero.
void psx_get_freeze_diag(uint64_t* checks, uint32_t* dispatch_count_out, uint32_t* in_exception_out,
                         uint32_t* cooldown_left, uint64_t* exception_entries, uint64_t* reentry_blocks)
{
    for (uint64_t* p : {checks, exception_entries, reentry_blocks})
        if (p)
            *p = 0;
    for (uint32_t* p : {dispatch_count_out, in_exception_out, cooldown_left})
        if (p)
            *p = 0;
}
// Stand-in for the sentinel counter of the traps.
uint64_t g_sentinel_reach_traps = 0;
// Stand-in for the precise-slice flag: no slice runs.
int32_t g_precise_mode = 0;
// Stand-in for the lockstep function-entry note.
void ls_func_enter(uint32_t, CPUState*) {}
// Stand-in for the lockstep function-exit note.
void ls_func_exit(uint32_t, CPUState*, int) {}
