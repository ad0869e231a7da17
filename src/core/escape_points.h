// Internal: the two kinds of host escape point (the scheduler's, one per delivered
// exception) and the guest constants the scheduler, threads, traps and exception delivery
// share.
//
// Escape rule: escapes leave host frames by longjmp. Every frame between an escape point
// and a longjmp to it (the dispatcher, generated routines, the interrupt check, system
// calls, BIOS-call emulation, the traps) must hold nothing that needs cleanup: no C++
// object with a destructor, no lock, no heap allocation owned by a local. Locals of the
// function that calls setjmp are not modified after the setjmp returns a second time.
#pragma once

#include "core/core.h"

#include <csetjmp>
#include <cstdint>

namespace psx_esc {

// The EPC used when no valid resume PC exists.
constexpr uint32_t SENTINEL = 0x80000048;
using psx::PHYS_MASK;

constexpr uint32_t REG_K0 = psx::K0;
constexpr uint32_t REG_SP = psx::SP;
constexpr uint32_t REG_RA = psx::RA;
constexpr uint32_t REG_V0 = psx::V0;
constexpr uint32_t REG_V1 = psx::V1;
constexpr uint32_t REG_A0 = psx::A0;
constexpr uint32_t REG_A1 = psx::A1;


// SR: interrupt enable (current), IM0/IM1 (software), IM2 (the interrupt controller), BEV.
constexpr uint32_t SR_IEC = 1u << 0;
constexpr uint32_t SR_KU_IE_STACK = 0x3F;
constexpr uint32_t SR_IM2 = 1u << 10;
constexpr uint32_t SR_BEV = 1u << 22;
// Cause: exception code field, software interrupt bits.
constexpr uint32_t CAUSE_EXCCODE = 0x7C;
constexpr uint32_t CAUSE_SW = 0x300;
constexpr uint32_t EXCCODE_SYSCALL = 8u << 2;

constexpr uint32_t ROM_HANDLER = 0xBFC00180;
constexpr uint32_t RAM_VECTOR = 0x80000080;

// The MIPS exception entry pushes the KU/IE stack; rfe pops it.
inline uint32_t sr_push(uint32_t sr) { return (sr & ~SR_KU_IE_STACK) | ((sr << 2) & 0x3C); }
inline uint32_t sr_pop(uint32_t sr) { return (sr & ~SR_KU_IE_STACK) | ((sr >> 2) & 0xF); }
inline bool low_match(uint32_t a, uint32_t b) { return ((a ^ b) & PHYS_MASK) == 0; }

} // namespace psx_esc

// ---- scheduler.cpp ----

enum SchedEscapeKind : uint32_t {
    SCHED_NONE = 0,
    SCHED_THREAD_SWITCH = 1,
    SCHED_RESUME_AT = 2,
    SCHED_RUN_ENDED = 3,
    SCHED_LOBBY = 4,
};

struct SchedEscape {
    uint32_t kind;
    uint32_t tcb;
    uint32_t pc;
};

extern jmp_buf g_scheduler_jmpbuf;
extern SchedEscape g_sched_escape;

// Sets the escape and long-jumps to the scheduler; outside the run this is fatal.
[[noreturn]] void psx_scheduler_escape(uint32_t kind, uint32_t tcb, uint32_t pc);
// True on the host stack that called psx_scheduler_run (no guest thread runs on its own fiber).
bool psx_threads_on_run_fiber();
// One entry of the thread-switch ring.
void psx_sched_escape_ring_note(CPUState* ctx, uint32_t kind);

// ---- exception_delivery.cpp ----

extern int32_t exception_nest_depth;
extern uint64_t post_exception_cooldown_until;
extern uint32_t s_defer_switch_pending;
extern uint32_t s_defer_switch_from;
extern uint32_t s_defer_switch_target;
extern uint32_t g_exc_escape_reason;
extern uint32_t g_rfe_escape_pending;
extern uint32_t g_pending_exception_longjmp;

// Escape reasons.
constexpr uint32_t EXC_REASON_NONE = 0;
constexpr uint32_t EXC_REASON_RFE = 1;
constexpr uint32_t EXC_REASON_SYSCALL_SWITCH = 2;
constexpr uint32_t EXC_REASON_SENTINEL = 3;
// Escape statuses.
constexpr int EXC_ESCAPE_RETURN = 1;
constexpr int EXC_ESCAPE_RESTART = 2;

// Delivers the interrupt (Q = I_STAT & I_MASK at the decision) with the check's resume PC.
void psx_exception_deliver(CPUState* ctx, uint32_t q, uint32_t resume_pc);
// Carries out a deferred thread switch at a full check (leaving by long jump when it does);
// true when the check must leave at once.
bool psx_exception_run_deferred_switch(CPUState* ctx, uint32_t check_pc);
// The same for a check about to deliver an interrupt while the switch waits: the thread the
// handler switched to must take it, as it would once the handler's return had run it. Carried
// out also at a check made on the interpreter's behalf whose context can be taken whole.
bool psx_exception_run_deferred_switch_before_delivery(CPUState* ctx, uint32_t check_pc);
// Completes an escape status left for this fiber by another fiber.
void psx_exception_complete_pending_escape();

// ---- interrupt_check.cpp ----

extern uint32_t s_compiled_interrupt_resume_pc;
extern uint32_t s_last_interrupt_check_pc;
extern uint64_t s_last_interrupt_check_cycle;
// Refusals of nested deliveries by cause.
extern uint64_t g_nestgate_depth;
extern uint64_t g_nestgate_rfepend;
extern uint64_t g_nestgate_escreason;
extern uint64_t g_nestgate_iec;
extern uint64_t g_psx_bail_anomaly;
// Gate codes noted in the event ring.
constexpr uint32_t GATE_NONE = 0;
constexpr uint32_t GATE_DELIVERED = 0x100;
constexpr uint32_t GATE_NESTED = 0x201;
constexpr uint32_t GATE_COOLDOWN = 0x202;
constexpr uint32_t GATE_IEC = 0x203;
constexpr uint32_t GATE_UNDELIVERABLE = 0x204;
void psx_irq_note_gate(uint32_t code);
// Resets the check's latches and counters (part of the exception-side reset).
void psx_interrupt_check_state_reset();
