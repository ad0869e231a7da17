// What a guest routine reaches of the runtime: the CPU context, the guest facts and the
// runtime entry points of the routine contract, with the clock routines routines inline.
// Routine sources include this (through routine_kit.h) instead of the whole core.h.
#pragma once

#include "core/cpu_state.h"
#include "core/guest.h"

#include <cstdint>

// ---- cycles.cpp ----

// Guest CPU cycles since boot, without the pending batch.
extern uint64_t psx_cycle_count;
// Cycles charged but not yet added to psx_cycle_count.
extern uint32_t g_psx_cyc_batch;
// Flush threshold chosen when a batch starts (distance to the service point, at most 64).
extern uint32_t g_psx_cyc_batch_limit;
// Nesting depth of generated routines; while positive, charges only accumulate.
extern int32_t g_psx_cyc_bb_defer;
// Cycle at which the devices need service next.
extern uint64_t psx_next_service_cycle;
// Set while the devices are being advanced.
extern int32_t psx_in_device_service;
// Exact stepping: every charge advances the devices cycle by cycle.
extern int32_t g_event_step_conservative;
// Lockstep replay in progress: charges take the slow path.
extern int32_t g_ls_replay_active;
// Guest address of the last routine entered at its start.
extern uint32_t g_psx_last_fn_entry;
// Guest PC of the store being executed (read by diagnostics).
extern uint32_t g_debug_last_store_pc;

// Takes the batch and adds batch + n to the clock, servicing devices when due.
void psx_advance_cycles(uint32_t n);
// The unbatched path of the exact modes (conservative stepping, lockstep replay).
void psx_advance_cycles_slow(uint32_t n);
// Brings every device up to psx_cycle_count and plans the next service point.
void psx_devices_service_to_now();
// Out-of-line part of psx_cyc_charge for the exact modes and device service.
void psx_cyc_charge_unbatched(uint32_t n);

// ---- muldiv_gte_timing.cpp ----

uint32_t psx_mult_latency_s(int32_t rs);
uint32_t psx_mult_latency_u(uint32_t rs);
void psx_muldiv_set(CPUState* ctx, uint32_t latency);
void psx_muldiv_stall(CPUState* ctx);
void psx_gte_stall(CPUState* ctx);
void psx_gte_read(CPUState* ctx, uint32_t rt);

// ---- load_timing.cpp ----

// Read-once PSX_LOAD_DELAY switch: -1 until read, then 0 or 1.
extern int g_psx_load_delay_switch;

int psx_load_delay_enabled();
uint32_t psx_cyc_load_word_slow(CPUState* ctx, uint32_t address, uint32_t rt, uint32_t src_mask);
uint32_t psx_cyc_load_half_slow(CPUState* ctx, uint32_t address, uint32_t rt, uint32_t src_mask);
uint32_t psx_cyc_load_byte(CPUState* ctx, uint32_t address, uint32_t rt, uint32_t src_mask);
uint32_t psx_cyc_lwc2_read(CPUState* ctx, uint32_t address);
// lwl/lwr: timed load of the aligned word, merged into the old register value.
uint32_t psx_lwl(CPUState* ctx, uint32_t address, uint32_t old_value, uint32_t rt,
                 uint32_t src_mask);
uint32_t psx_lwr(CPUState* ctx, uint32_t address, uint32_t old_value, uint32_t rt,
                 uint32_t src_mask);

// ---- icache.cpp ----

void psx_icache_fetch(CPUState* ctx, uint32_t pc);
// Line tags (1,024 words) and the cache switch (-1 until read, then 0 or 1).
extern uint32_t g_psx_icache_tv[1024];
extern int g_psx_icache_active;

// The fetch of a line entry of generated code: a hit is one tag compare, everything else the
// full fetch. A tag equal to pc leaves the full fetch nothing to do: the cache on, it is a hit;
// off, the fetch returns at once (lines fill only while it is on); in a lockstep replay that
// does not replay the cache it returns at once too. (Only a switch reset leaves the switch
// unread; the next miss or reset reads it.)
__attribute__((always_inline)) inline bool psx_icache_hit(uint32_t pc)
{
    return __builtin_expect_with_probability(g_psx_icache_tv[(pc >> 2) & 0x3FF] == pc, 1, 0.999);
}
__attribute__((always_inline)) inline void psx_icache_line(CPUState* ctx, uint32_t pc)
{
    if (psx_icache_hit(pc))
        return;
    psx_kept<psx_icache_fetch>(ctx, pc);
}

// ---- memory.cpp ----

// Guest RAM (2 MB) as generated code reads it.
extern uint8_t* g_psx_ram;

// ---- bus.cpp ----

// A byte of the address map read without the access hooks (lockstep, data shards) and without
// clock: for checks of this system's own that no guest instruction makes.
uint32_t psx_read_byte_raw(uint32_t address);

// ---- store_merge.cpp ----

// swl/swr: the aligned word read through ctx->read_word, the register merged in, written back.
void psx_swl(CPUState* ctx, uint32_t address, uint32_t reg_value);
void psx_swr(CPUState* ctx, uint32_t address, uint32_t reg_value);

// ---- dispatch.cpp ----

// 1 when a has a game-table row whose code ranges still match RAM.
int psx_game_text_native_ok(uint32_t a);

// A call site's remembered row of its callee: valid while the stamp is the installed table's.
struct PsxCalleeRow {
    uint32_t stamp;
    uint32_t key;
    int32_t row;
};
// psx_game_text_native_ok for a call site: the row looked up once per installed table.
int psx_game_text_native_ok_at(PsxCalleeRow* site, uint32_t a);
// The same for a guest call (jal/jalr) run natively, which the dispatcher would have entered: 0
// also while a listener or the function trace hears dispatches, so the call goes through it.
int psx_game_call_native_ok_at(PsxCalleeRow* site, uint32_t a);

// Who takes the PC the routines on top of the host stack leave: local is 1 while they were
// entered by the dispatch loop's game-row path (through native calls that pass the PC on), and
// stop is that loop's stop address. Saved and set by every path that enters routines.
struct PsxResumeOwner {
    int32_t local;
    uint32_t stop;
};
extern PsxResumeOwner g_psx_resume_owner;

// A native call site's remembered row of its return address: valid while the stamp is the
// installed table's; row is -1 when the dispatcher would do more there than resume the row,
// routine is the row's.
struct PsxReturnSite {
    uint32_t stamp;
    int32_t row;
    GuestRoutine routine;
};
// At a native callee's return: when it returned to the caller's return address a (pc == a),
// the routines were entered by the dispatch loop's game-row path (g_psx_resume_owner.local) and
// that loop would only resume the caller (the routine self) there, its steps between the
// caller's exit and the resume (the dispatch record, the routine entry's interrupt check) made
// in place and 1, pc 0; else 0 with nothing done, and the caller leaves for the dispatcher.
int psx_native_resume(CPUState* ctx, PsxReturnSite* site, uint32_t a, GuestRoutine self);
// The routine the next routine entry is made as, set by the callers that name it (the
// dispatcher's row, a native call) and taken at the entry.
extern GuestRoutine g_psx_entered_routine;

// ---- precise_slice.cpp ----

// Precise-slice switch; generated blocks test it before asking for a slice.
extern int32_t g_psx_precise_slice;
// 1 when the slice executed the block and pc holds where the dispatcher continues; else 0.
int psx_slice_block_impl(CPUState* ctx, uint32_t block_pc, uint32_t instruction_count, uint32_t force);

// ---- poll_compress.cpp ----

// A polling loop's pass: its block ends, the one word it stores (stepped by +1 or -1 each
// pass; the pass that stores exit_value leaves the loop) and the one word it reads and
// compares (unchanged while the loop polls). Step 0: a pass with no such word, which leaves
// only when something outside it (an interrupt, a device) changes what it reads; its calls
// may go through the dispatcher. Either may also read device registers (io_reads of them,
// status_reads the GPU status and the rest the count of root counter `counter`, which the pass
// keeps in its state) and then store again, with the values they hold, same_stores words
// within same_bytes from same_address (else a step-0 pass stores nothing); its calls may then
// go through the dispatcher. With counter_reg, the counter may move between passes: the pass
// reads it in pairs, each pair again until its two readings agree, and leaves the last
// reading in register counter_reg and in the first word at same_address.
struct PsxPollShape {
    uint32_t checks;  // 0: as the last pass counted them (step 0, or with device reads)
    uint32_t step_address;
    int32_t step;
    uint32_t exit_value;
    uint32_t read_address;
    uint32_t io_reads = 0;
    uint32_t status_reads = 0;
    uint32_t counter = 0;
    uint32_t same_address = 0;
    uint32_t same_bytes = 0;
    uint32_t same_stores = 0;
    uint32_t counter_reg = 0;
};
constexpr uint32_t PSX_POLL_SAME_BYTES = 32;
// What a loop's back edge remembers of its last pass end.
struct PsxPollSite {
    CPUState regs;
    uint64_t cycle, entries, quiet, refills, stores, next_service, io, quiet_until;
    uint32_t maintenance, value, read, listeners;
    uint32_t same[PSX_POLL_SAME_BYTES / 4];
    int start_pending;
    bool valid;
};
// The pass of a step-0 loop, its block ends as the last pass counted them.
constexpr PsxPollShape psx_idle_pass() { return {0, 0, 0, 0, 0}; }
// At the loop's back edge after the block end: runs at once the further passes that nothing
// can observe or change (none when the last pass was not a plain one); returns how many.
uint32_t psx_poll_compress(CPUState* ctx, PsxPollSite* site, const PsxPollShape& shape);

// ---- lockstep.cpp ----

// Lockstep mode: 0 off, 1 record, 2 replay.
extern int32_t g_ls_mode;

// ---- data_shards.cpp ----

// 1 while a data-shard capture runs.
extern int32_t g_ds_recording;

// ---- threads.cpp ----

// The system call chosen by a0; pc holds the syscall's own address (0 from the game's
// critical-section stubs). 0: continue after the instruction; 1: return to the dispatcher.
int psx_syscall(CPUState* ctx, uint32_t code);

// ---- traps.cpp ----

[[noreturn]] void psx_break(CPUState* ctx, uint32_t code, uint32_t pc);
[[noreturn]] void psx_arith_overflow(CPUState* ctx);
// Misaligned access in BIOS code: reports and ends the run; after three reports it returns.
void psx_unaligned_access(CPUState* ctx, uint32_t address, uint32_t pc);
// A PC no table accepts: resolves it or ends the run.
void psx_unknown_dispatch(CPUState* ctx, uint32_t pc, uint32_t key);

// ---- interrupt_check.cpp ----

void psx_check_interrupts_at(CPUState* ctx, uint32_t successor_pc);

// What the check's quiet case reads and counts (interrupts.cpp, exception_delivery.cpp,
// interrupt_check.cpp, runtime_hooks.cpp).
extern uint32_t i_stat;
extern uint32_t i_mask;
extern uint32_t in_exception;
extern uint32_t s_defer_switch_pending;
extern int g_irq_idle_skip;
extern uint32_t g_irq_fast_maintenance;
extern uint64_t g_irq_path_entry;
extern uint64_t g_irq_path_fast_none;
// The registered netplay-status hook, and 1 once one is registered (until then the status is
// "inactive" without a call).
extern int (*g_psx_netplay_active_hook)();
extern int g_psx_netplay_hooked;

namespace psx_irq_quiet {
// Host polls run once per this many fast passes.
constexpr uint32_t POLL_PERIOD_MASK = 0x3FFF;
constexpr uint32_t CAUSE_SW = 0x300;
} // namespace psx_irq_quiet


// ---- exception_delivery.cpp ----

// The kernel's return-from-exception point: 0 outside an exception, else marks the escape.
int psx_rfe_mark_escape();
// The BIOS's restore-state point: 0 outside an exception, else restarts the handler at pc.
int psx_restore_state_escape();

// The per-instruction routines that generated code inlines.
#include "core/cycles_inline.h"

// Block end of generated code: the batch flush, then the interrupt check for the successor,
// its quiet case in place (outside an exception, nothing pending, no switch deferred, no idle
// skip, no host poll due, no netplay) with the counters the full check moves for it. One shared
// copy (interrupt_check.cpp): routines call it at every block end, so its code stays cached
// while theirs is fetched once per pass.
__attribute__((noinline)) void psx_block_end(CPUState* ctx, uint32_t successor);
