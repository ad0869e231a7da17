// Guest threads and system calls: the critical-section calls and ChangeThread served by
// the runtime, every other system call delivered to the BIOS's exception vector, the TCB
// context save and restore, and the two thread schedulers (HLE: save the context and long
// jump to the scheduler; fibers: one host fiber per guest thread on the emulation thread).
//
// Escape rule (see escape_points.h): ChangeThread leaves by longjmp under the HLE scheduler;
// nothing on these frames may need cleanup.
#include "core/env_switches.h"
#include "core/extension_hooks.h"
#include "core/escape_points.h"

#include "core/records.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

using namespace psx_esc;
using platform::Fiber;
using platform::fiber_current;
using platform::fiber_switch;
using platform::fiber_convert_thread;
using platform::fiber_create;
using platform::fiber_destroy;

// Serves guest system calls by the function number in a0: two change the interrupt enable in
// place, one switches guest threads, and the rest enter the BIOS's handler. A thread's registers
// live in its TCB in guest memory, so a switch saves the running ones there, then points the
// kernel at the target. The HLE path then escapes to the scheduler, while the fiber path loads the
// target's registers and switches host stacks. Requests made inside an exception, or naming an
// unusable TCB, take the kernel's path instead.
uint32_t g_pc0_reason = 0;
ThreadCtxRecord g_thread_ctx_ring[THREAD_CTX_RING_SIZE];
// Counts every record written; modulo the ring size it gives the next slot, so a full ring loses
// its oldest record first.
uint64_t g_thread_ctx_ring_seq = 0;

namespace {

// The kernel's system table: the process block pointer (its first word is the current
// TCB), the TCB array's address and size in bytes.
constexpr uint32_t SYS_PROCESS_PTR = 0x108;
constexpr uint32_t SYS_TCB_ARRAY = 0x110;
constexpr uint32_t SYS_TCB_ARRAY_BYTES = 0x114;

// TCB layout.
constexpr uint32_t TCB_BYTES = 192;
constexpr uint32_t TCB_STATUS = 0;
// Register r is at 8 + 4 * r: r1 at 12 and r31 at 132, just below the resume PC at 136.
constexpr uint32_t TCB_REGS = 8;
constexpr uint32_t TCB_RESUME_PC = 136;
constexpr uint32_t TCB_HI = 140;
constexpr uint32_t TCB_LO = 144;
constexpr uint32_t TCB_SR = 148;
constexpr uint32_t TCB_CAUSE = 152;
constexpr uint32_t TCB_IN_USE = 0x4000;
constexpr uint32_t TCB_FREE = 0x1000;

enum SyscallFunction : uint32_t { SYS_ENTER_CRITICAL = 1, SYS_EXIT_CRITICAL = 2, SYS_CHANGE_THREAD = 3 };

// Stored in g_pc0_reason where this code sets ctx->pc to 0, and before a new fiber dispatches its
// thread, to tell those cases apart.
enum Pc0Reason : uint32_t { PC0_THREAD_START = 0, PC0_SAME_THREAD = 1, PC0_FIBER_RESUMED = 2, PC0_CRITICAL = 3 };

constexpr int HOST_THREAD_SLOTS = 32;
constexpr int FIBER_STACK_KB_DEFAULT = 1024;
constexpr int FIBER_STACK_KB_MIN = 256;
constexpr size_t MESSAGE_BYTES = 160;

// Ties a TCB to the host fiber that runs it. prev_fiber and prev_tcb name who switched here last,
// which is where control goes when the thread's code returns. owns_fiber is 0 for the main fiber,
// which must not be destroyed.
struct HostThread {
    uint32_t tcb;
    Fiber* fiber;
    Fiber* prev_fiber;
    uint32_t prev_tcb;
    CPUState* ctx;
    uint32_t in_use;
    uint32_t owns_fiber;
    uint32_t finished;
};

HostThread s_host_threads[HOST_THREAD_SLOTS];
Fiber* s_main_fiber = nullptr;
int s_hle_sched_default = 1;
// Negative means not decided yet; the first query settles it.
int s_hle_sched_decision = -1;
int s_fiber_stack_kb = -1;
char s_message[MESSAGE_BYTES];

uint32_t rd(CPUState* ctx, uint32_t address) { return ctx->read_word(address); }
void wr(CPUState* ctx, uint32_t address, uint32_t value) { ctx->write_word(address, value); }

[[noreturn]] void sentinel_persisted(uint32_t tcb, const char* where)
{
    std::snprintf(s_message, sizeof s_message, "fatal: exception sentinel 0x%08X persisted in TCB 0x%08X resume PC (%s)",
                  SENTINEL, tcb, where);
    trap_crash(s_message);
}

void ring_note(CPUState* ctx, uint32_t tcb, uint32_t resume_pc, uint32_t is_restore)
{
    ThreadCtxRecord& r = g_thread_ctx_ring[g_thread_ctx_ring_seq % THREAD_CTX_RING_SIZE];
    r.seq = g_thread_ctx_ring_seq++;
    r.frame = uint32_t(s_frame_count);
    r.tcb = tcb;
    r.resume_pc = resume_pc;
    r.sp = ctx->gpr[REG_SP];
    r.ra = ctx->gpr[REG_RA];
    r.sr = ctx->cop0[COP0_SR];
    r.epc = ctx->cop0[COP0_EPC];
    r.is_restore = is_restore;
}

// Undoes psx_save_context_to_tcb: SR was pushed on saving, so it is popped here. k0 is skipped and
// left to the caller. The IP2 refresh must follow the load of Cause, which would otherwise
// overwrite its result with the bits of the time of saving.
uint32_t restore_registers(CPUState* ctx, uint32_t tcb)
{
    for (uint32_t r = 1; r < 32; ++r)
        if (r != REG_K0)
            ctx->gpr[r] = rd(ctx, tcb + TCB_REGS + 4 * r);
    ctx->hi = rd(ctx, tcb + TCB_HI);
    ctx->lo = rd(ctx, tcb + TCB_LO);
    ctx->cop0[COP0_SR] = sr_pop(rd(ctx, tcb + TCB_SR));
    ctx->cop0[COP0_CAUSE] = rd(ctx, tcb + TCB_CAUSE);
    psx_irq_refresh_cause_ip2();
    return rd(ctx, tcb + TCB_RESUME_PC);
}

int fiber_stack_kb()
{
    if (s_fiber_stack_kb < 0) {
        const char* v = std::getenv("PSX_FIBER_STACK_KB");
        // Text that is not a number becomes 0 and is raised to the minimum, as is 64; 2048 is
        // kept.
        int kb = v ? std::atoi(v) : FIBER_STACK_KB_DEFAULT;
        s_fiber_stack_kb = kb < FIBER_STACK_KB_MIN ? FIBER_STACK_KB_MIN : kb;
    }
    return s_fiber_stack_kb;
}

// ---- ChangeThread ----

// The kernel's own path: load the current TCB (k0 included) and leave for its resume PC;
// inside an exception this ends the handler.
int change_thread_kernel(CPUState* ctx)
{
    uint32_t cur = psx_sched_current_tcb(ctx);
    // Without a current TCB there is nothing to load, so execution goes on at EPC.
    if (cur == 0) {
        ctx->pc = ctx->cop0[COP0_EPC];
        uint32_t sr = ctx->cop0[COP0_SR];
        // Pops the interrupt-enable stack as RFE does, leaving the old pair in place: SR 0x14
        // becomes 0x15.
        ctx->cop0[COP0_SR] = (sr & ~0xFu) | ((sr >> 2) & 0xF);
        return 1;
    }
    for (uint32_t r = 1; r < 32; ++r)
        ctx->gpr[r] = rd(ctx, cur + TCB_REGS + 4 * r);
    ctx->hi = rd(ctx, cur + TCB_HI);
    ctx->lo = rd(ctx, cur + TCB_LO);
    ctx->pc = rd(ctx, cur + TCB_RESUME_PC);
    ctx->cop0[COP0_SR] = sr_pop(rd(ctx, cur + TCB_SR));
    if (in_exception) {
        // The longjmp does not come back, so both flags have to be set before it.
        g_exc_escape_reason = EXC_REASON_SYSCALL_SWITCH;
        g_rfe_escape_pending = 0;
        psx_exception_longjmp();
    }
    return 1;
}

uint32_t tcb_status(CPUState* ctx, uint32_t tcb) { return rd(ctx, tcb + TCB_STATUS); }

// Saves the current thread, makes the target current and hands it to the scheduler; the target's
// registers are not loaded here. A target equal to the current thread returns 0 with nothing
// changed.
int change_thread_hle(CPUState* ctx, uint32_t cur, uint32_t target)
{
    if (!psx_sched_tcb_valid(ctx, cur) || !psx_sched_tcb_valid(ctx, target))
        return change_thread_kernel(ctx);
    if (target == cur)
        return 0;
    if (tcb_status(ctx, target) != TCB_IN_USE)
        return change_thread_kernel(ctx);
    // Asked before anything is saved or made current, so a bail leaves both TCBs and the kernel's
    // pointer as they were.
    if (g_overlay_hooks.shadow_native_thread_switch_bail())
        return 1;
    // Only a thread still in use is saved, with ra as its resume PC, so it continues as if the
    // call had returned.
    if (tcb_status(ctx, cur) == TCB_IN_USE)
        psx_save_context_to_tcb(ctx, cur, ctx->gpr[REG_RA]);
    psx_sched_set_current_tcb(ctx, target);
    g_sched_return_tcb = cur;
    psx_sched_escape_ring_note(ctx, SCHED_THREAD_SWITCH);
    if (parity_trace_is_armed())
        parity_trace_record(PARITY_CHANGETHREAD, ctx->pc, ctx->gpr[REG_RA], ctx->gpr[REG_SP], target,
                            traps_parity_rw, ctx);
    debug_server_log_thread_event(PARITY_CHANGETHREAD, cur, target, ctx->gpr[REG_RA]);
    // Leaves by longjmp, so all bookkeeping has to come before it.
    psx_scheduler_escape(SCHED_THREAD_SWITCH, target, 0);
}

HostThread* find_slot(uint32_t tcb)
{
    for (HostThread& t : s_host_threads)
        if (t.in_use && t.tcb == tcb)
            return &t;
    return nullptr;
}

// Claims the first free entry and clears it, so no fiber or flag of an earlier use remains. The
// run ends if all 32 are taken.
HostThread* take_slot(uint32_t tcb)
{
    for (HostThread& t : s_host_threads)
        if (!t.in_use) {
            t = HostThread{};
            t.tcb = tcb;
            t.in_use = 1;
            return &t;
        }
    trap_crash("BIOS thread fiber table full");
}

// The target's slot with a fiber that can be switched to.
HostThread* target_slot(CPUState* ctx, uint32_t target)
{
    HostThread* t = find_slot(target);
    // A finished slot's fiber belongs to a thread that ended or was freed, so a thread reusing the
    // TCB needs a new one that starts at its resume PC. The fiber now running cannot be destroyed
    // from its own stack, and one the slot does not own is left alone.
    if (t && t->finished) {
        if (t->fiber && t->fiber != fiber_current() && t->owns_fiber)
            fiber_destroy(t->fiber);
        t->fiber = nullptr;
        t->finished = 0;
    }
    if (!t)
        t = take_slot(target);
    if (!t->fiber) {
        // Set before the fiber can run, because its entry takes the CPU state from the slot.
        t->ctx = ctx;
        size_t index = size_t(t - s_host_threads);
        t->fiber = fiber_create(size_t(fiber_stack_kb()) * 1024, psx_thread_fiber_entry, reinterpret_cast<void*>(index));
        if (!t->fiber)
            trap_crash("psx_fiber_create failed for BIOS thread");
        t->owns_fiber = 1;
    }
    return t;
}

// Switches host stacks, so this call stays suspended in fiber_switch and returns 0 only once
// something switches back to its fiber.
int change_thread_fibers(CPUState* ctx, uint32_t cur, uint32_t target)
{
    ds_note_thread_switch();
    if (!psx_sched_tcb_valid(ctx, cur) || !psx_sched_tcb_valid(ctx, target))
        return change_thread_kernel(ctx);
    if (target == cur) {
        g_pc0_reason = PC0_SAME_THREAD;
        ctx->pc = 0;
        return 0;
    }
    if (tcb_status(ctx, target) != TCB_IN_USE)
        return change_thread_kernel(ctx);
    if (g_overlay_hooks.shadow_native_thread_switch_bail())
        return 1;
    // The first switch turns the emulation thread into the main fiber; this has to happen before
    // fiber_current is recorded below.
    if (!s_main_fiber && !(s_main_fiber = fiber_convert_thread()))
        trap_crash("psx_fiber_convert_thread failed");
    HostThread* me = find_slot(cur);
    if (!me)
        me = take_slot(cur);
    me->fiber = fiber_current();
    me->ctx = ctx;
    me->owns_fiber = me->fiber != s_main_fiber;
    // Remembers whether the TCB holds this thread's registers. If it was not written, the code
    // after the switch must not reload from it.
    bool saved = false;
    uint32_t status = tcb_status(ctx, cur);
    if (status == TCB_IN_USE) {
        psx_save_context_to_tcb(ctx, cur, ctx->gpr[REG_RA]);
        saved = true;
    } else if (status == TCB_FREE) {
        // A thread that freed its own TCB will not be continued; the next switch to that TCB gets
        // a new fiber.
        me->finished = 1;
    }
    HostThread* t = target_slot(ctx, target);
    // Rewritten at each switch, so a thread that ends returns to whoever switched to it last.
    t->prev_fiber = fiber_current();
    t->prev_tcb = cur;
    psx_sched_set_current_tcb(ctx, target);
    // The target's registers must be in place before its host stack runs.
    psx_restore_context_from_tcb(ctx, target);
    debug_server_log_thread_event(PARITY_CHANGETHREAD, cur, target, ctx->gpr[REG_RA]);
    // Who takes the PC of this fiber's routines is this fiber's own.
    const PsxResumeOwner owner = g_psx_resume_owner;
    fiber_switch(t->fiber);
    g_psx_resume_owner = owner;
    // Back on this fiber: another thread switched to it or ended.
    if (saved && psx_sched_tcb_valid(ctx, cur)) {
        // Other threads have used the CPU state meanwhile, so this thread's registers come back
        // from its TCB.
        psx_sched_set_current_tcb(ctx, cur);
        psx_restore_context_from_tcb(ctx, cur);
    }
    psx_exception_complete_pending_escape();
    g_pc0_reason = PC0_FIBER_RESUMED;
    ctx->pc = 0;
    return 0;
}

// The exception test comes first, so a switch requested inside a handler takes the kernel's path
// under either scheduler. a1 holds the target TCB.
int change_thread(CPUState* ctx)
{
    uint32_t cur = psx_sched_current_tcb(ctx);
    uint32_t target = ctx->gpr[REG_A1];
    if (in_exception)
        return change_thread_kernel(ctx);
    if (psx_hle_scheduler_enabled())
        return change_thread_hle(ctx, cur, target);
    return change_thread_fibers(ctx, cur, target);
}

// Every other function: a real Syscall exception into the BIOS's handler.
int syscall_exception(CPUState* ctx, uint32_t function)
{
    // A zero first word at the RAM vector means no handler is installed, so the run ends with a
    // message.
    if (rd(ctx, RAM_VECTOR) == 0) {
        std::snprintf(s_message, sizeof s_message, "SYSCALL %u with no handler @ PC=0x%08X", function, ctx->pc);
        trap_crash(s_message);
    }
    ctx->cop0[COP0_EPC] = ctx->pc;
    // Only the exception code is replaced; the other Cause bits, such as pending interrupts,
    // survive for the handler.
    ctx->cop0[COP0_CAUSE] = (ctx->cop0[COP0_CAUSE] & ~CAUSE_EXCCODE) | EXCCODE_SYSCALL;
    ctx->cop0[COP0_SR] = sr_push(ctx->cop0[COP0_SR]);
    psx_dispatch(ctx, (ctx->cop0[COP0_SR] & SR_BEV) ? ROM_HANDLER : RAM_VECTOR);
    return 1;
}

} // namespace

// The critical-section calls return 0 with pc set to 0; a call delivered as an exception returns 1
// after its dispatch. The second argument is ignored.
int psx_syscall(CPUState* ctx, uint32_t)
{
    uint32_t function = ctx->gpr[REG_A0];
    uint32_t& sr = ctx->cop0[COP0_SR];
    switch (function) {
    case SYS_ENTER_CRITICAL:
        // Read before the bit is cleared, so the guest learns whether interrupts were on: a second
        // call in a row gets 0.
        ctx->gpr[REG_V0] = sr & SR_IEC;
        sr &= ~SR_IEC;
        g_pc0_reason = PC0_CRITICAL;
        ctx->pc = 0;
        return 0;
    case SYS_EXIT_CRITICAL:
        ctx->gpr[REG_V0] = 0;
        // IEc alone lets no hardware interrupt through while IM2 is masked, so both are set.
        sr |= SR_IEC | SR_IM2;
        g_pc0_reason = PC0_CRITICAL;
        ctx->pc = 0;
        return 0;
    case SYS_CHANGE_THREAD:
        return change_thread(ctx);
    default:
        return syscall_exception(ctx, function);
    }
}

// The sentinel is rejected before the first write, so it never reaches the TCB from here. k0's
// word in the TCB keeps its old value. SR is stored pushed, as exception entry would leave it,
// which is why both ways of loading a TCB pop it.
void psx_save_context_to_tcb(CPUState* ctx, uint32_t tcb, uint32_t resume_pc)
{
    if (resume_pc == SENTINEL)
        sentinel_persisted(tcb, "save_context_to_tcb");
    for (uint32_t r = 1; r < 32; ++r)
        if (r != REG_K0)
            wr(ctx, tcb + TCB_REGS + 4 * r, ctx->gpr[r]);
    wr(ctx, tcb + TCB_RESUME_PC, resume_pc);
    wr(ctx, tcb + TCB_HI, ctx->hi);
    wr(ctx, tcb + TCB_LO, ctx->lo);
    wr(ctx, tcb + TCB_SR, sr_push(ctx->cop0[COP0_SR]));
    wr(ctx, tcb + TCB_CAUSE, ctx->cop0[COP0_CAUSE]);
    ring_note(ctx, tcb, resume_pc, 0);
}

// Loads the registers and returns the resume PC, also leaving it in k0; ctx->pc is untouched, so a
// caller that wants to run the thread must dispatch it.
uint32_t psx_restore_context_from_tcb(CPUState* ctx, uint32_t tcb)
{
    if (rd(ctx, tcb + TCB_RESUME_PC) == SENTINEL)
        sentinel_persisted(tcb, "restore_context_from_tcb");
    uint32_t resume_pc = restore_registers(ctx, tcb);
    ctx->gpr[REG_K0] = resume_pc;
    ring_note(ctx, tcb, resume_pc, 1);
    return resume_pc;
}

void psx_sched_save_context(CPUState* ctx, uint32_t tcb, uint32_t resume_pc)
{
    psx_save_context_to_tcb(ctx, tcb, resume_pc);
}

// Gives 0 when there is no process block, which the kernel's path treats as no current thread.
uint32_t psx_sched_current_tcb(CPUState* ctx)
{
    uint32_t process = rd(ctx, SYS_PROCESS_PTR);
    return process ? rd(ctx, process) : 0;
}

void psx_sched_set_current_tcb(CPUState* ctx, uint32_t tcb)
{
    uint32_t process = rd(ctx, SYS_PROCESS_PTR);
    if (process)
        wr(ctx, process, tcb);
}

int psx_sched_tcb_valid(CPUState* ctx, uint32_t tcb)
{
    uint32_t base = rd(ctx, SYS_TCB_ARRAY);
    uint32_t bytes = rd(ctx, SYS_TCB_ARRAY_BYTES);
    if (base == 0 || bytes == 0)
        return 0;
    // An address below the array wraps to a huge offset and fails the range test. With base 0x1000
    // and 768 bytes, 0x10C0 is offset 192 and valid, while 0x1004 is offset 4 and is not the start
    // of a TCB.
    uint32_t offset = tcb - base;
    return offset < bytes && offset % TCB_BYTES == 0 ? 1 : 0;
}

int psx_is_dispatchable(uint32_t pc) { return pc != 0 && pc != SENTINEL ? 1 : 0; }

int psx_hle_scheduler_enabled()
{
    if (s_hle_sched_decision < 0) {
        const char* v = std::getenv("PSX_HLE_SCHEDULER");
        // An unset or empty variable takes the default; otherwise only the first character counts,
        // so 0 and 01 both turn it off.
        s_hle_sched_decision = (v && *v) ? (v[0] != '0') : s_hle_sched_default;
    }
    return s_hle_sched_decision;
}

// Has no effect once the choice is made, until psx_thread_switches_reset, and none while the
// environment decides.
void psx_hle_scheduler_set_default(int v) { s_hle_sched_default = v != 0; }

// Before the first fiber switch there is no main fiber and only the original stack, so the answer
// is true.
bool psx_threads_on_run_fiber() { return s_main_fiber == nullptr || fiber_current() == s_main_fiber; }

// First code on a new thread's stack; param is the slot's index, not a pointer. It loads the
// thread from its TCB and dispatches it, and the return of that dispatch means the thread has
// ended.
void psx_thread_fiber_entry(void* param)
{
    HostThread* t = &s_host_threads[reinterpret_cast<size_t>(param)];
    CPUState* ctx = t->ctx;
    psx_sched_set_current_tcb(ctx, t->tcb);
    if (rd(ctx, t->tcb + TCB_RESUME_PC) == SENTINEL)
        sentinel_persisted(t->tcb, "thread_fiber_entry dispatch");
    uint32_t resume_pc = psx_restore_context_from_tcb(ctx, t->tcb);
    g_pc0_reason = PC0_THREAD_START;
    // A resume PC of 0 gives nothing to run, so the thread counts as ended at once.
    if (resume_pc != 0)
        psx_dispatch(ctx, resume_pc);
    t->finished = 1;
    if (t->prev_fiber) {
        if (psx_sched_tcb_valid(ctx, t->prev_tcb)) {
            psx_sched_set_current_tcb(ctx, t->prev_tcb);
            // The previous thread's registers are loaded before the switch, since its fiber may
            // skip its own reload.
            psx_restore_context_from_tcb(ctx, t->prev_tcb);
        }
        fiber_switch(t->prev_fiber);
    }
    trap_crash("BIOS thread fiber returned with no scheduler target");
}

uint32_t traps_parity_rw(CPUState* ctx, uint32_t address) { return ctx->read_word(address); }

// Makes the next use read both environment variables again; host thread slots and fibers stay as
// they are.
void psx_thread_switches_reset()
{
    s_hle_sched_decision = -1;
    s_fiber_stack_kb = -1;
}
