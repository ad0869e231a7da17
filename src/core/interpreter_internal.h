// Internal: what the instruction executor, the RAM-code run loop and the mixed-mode calls
// share inside the runtime.
#pragma once

#include "core/core.h"
#include "core/guest.h"
#include "core/interrupt_quiet.h"
#include "core/store_inline.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace interp {

using psx::PHYS_MASK;
using psx::RAM_FOLD;
constexpr uint32_t REG_V0 = 2;
constexpr uint32_t REG_A0 = 4;
constexpr uint32_t REG_S0 = 16;
constexpr uint32_t REG_S3 = 19;
constexpr uint32_t REG_SP = 29;
constexpr uint32_t REG_RA = 31;
// EPC of an exception delivered with no valid resume PC.
constexpr uint32_t EXCEPTION_SENTINEL = 0x80000048;

inline bool low_match(uint32_t a, uint32_t b) { return ((a ^ b) & PHYS_MASK) == 0; }

constexpr uint32_t PAGE_SHIFT = 12;

// One cycle straight to the clock: the interpreter never defers its own cycles.
inline void charge_one()
{
    if (PSX_UNLIKELY(g_event_step_conservative)) {
        psx_advance_cycles(1);
        return;
    }
    uint32_t batch = g_psx_cyc_batch;
    if (PSX_UNLIKELY(batch != 0)) {
        g_psx_cyc_batch = 0;
        g_psx_cyc_batch_limit = 0;
    }
    psx_cycle_count += uint64_t(batch) + 1;
    if (PSX_UNLIKELY(psx_cycle_count >= psx_next_service_cycle) && !psx_in_device_service)
        psx_devices_service_to_now();
}

// The credit half of an instruction step: the named registers lose their credit and the
// pending load is armed.
inline void step_credits(CPUState* ctx, uint32_t mask)
{
    psx_ld_clear_credits(ctx, mask);
    uint8_t c = ctx->ld_pending_reg;
    ctx->ld_credit[c] = uint8_t(ctx->ld_pending_latency);
    ctx->ld_wait_reg |= uint8_t(c & 31);
    ctx->ld_last_reg = c;
    ctx->ld_pending_reg = LD_NO_REG;
}

// Sets the executed bits of an aligned PC in the first 2 MB.
inline void note_executed(uint32_t pc)
{
    const uint32_t offset = pc & RAM_FOLD;
    uint32_t& word = g_dirty_ram_exec_pc_bitmap[offset >> 7];
    if (PSX_UNLIKELY(((word >> ((pc >> 2) & 31)) & 1) == 0)) {
        word |= 1u << ((pc >> 2) & 31);
        const uint32_t page = offset >> PAGE_SHIFT;
        g_dirty_ram_exec_page_bitmap[page >> 5] |= 1u << (page & 31);
        psx_mem::store_path_mark_page(page);
    }
}

} // namespace interp

// ---- interpreter.cpp ----

// The last instruction the executor refused.
extern int g_unsupported_seen;
extern uint32_t g_unsupported_pc;
extern uint32_t g_unsupported_insn;
extern const char* g_unsupported_reason;
extern uint64_t g_dirty_ram_aborts;

// Step masks by role: 1 rs, 2 rt, 4 rd, 8 r31.
extern const std::array<uint8_t, 64> special_roles;
extern const std::array<uint8_t, 64> op_roles;

// The general-register mask an instruction's clock step names.
uint32_t interp_step_mask(uint32_t word);
// One instruction without / with the architectural load delay of ROM and kernel code.
// 0: go on at *next; 1: the pc field holds the next PC (0 for none).
int exec_one_fetched_inner(CPUState* ctx, uint32_t pc, uint32_t word, uint32_t* next);
int exec_one_fetched(CPUState* ctx, uint32_t pc, uint32_t word, uint32_t* next);
// Runs the delay slot at a; 1 when an address error there redirected the guest, so the
// branch must not take effect.
int exec_delay_slot(CPUState* ctx, uint32_t a);
// The delayed-load slot of ROM and kernel code: a loaded value the next instruction must not see.
struct InterpDelayedLoad {
    int armed;
    int age;
    uint32_t rt;
    uint32_t value;
};
extern InterpDelayedLoad g_interp_delayed_load;
inline bool interp_load_delay_armed() { return g_interp_delayed_load.armed != 0; }
// The extra cycles each RAM load charges under PSX_POLL_PROOF (0 when unset).
uint32_t psx_load_poll_proof_cycles();
// MULT, MULTU, DIV or DIVU after its clock step.
void interp_exec_muldiv(CPUState* ctx, uint32_t word);

// ---- decoded_blocks.cpp ----

// What a block run did: instructions run (a branch counts once, its delay slot not), the last
// one's result (0 go on at next, 1 the pc field holds the next PC) and the next PC. checked (with
// transfer): the interrupt check of the transfer to next was made, and the run loop goes on with
// the tests that follow it. may_enter (without transfer): next may start a game routine.
struct BlockRun {
    uint32_t ran;
    int transfer;
    uint32_t next;
    bool checked;
    bool may_enter;
};

// What the run loop tells the block runner so that it can go on across control transfers that
// need nothing of the loop: the run's stop PC (0 none), the instructions run before the call, the
// guard, whether the run started in game text, and the PC the loop always offers to generated code.
struct BlockChain {
    uint32_t stop;
    uint32_t n;
    uint32_t guard;
    uint32_t hot_pc;
    bool in_text;
};

// At most this many instructions from c before the run loop's own tests must see one: the guard
// and the stop address.
inline uint32_t interp_straight_limit(const BlockChain& chain, uint32_t c)
{
    uint32_t limit = chain.guard - chain.n;
    const uint32_t to_stop = chain.stop - c;
    if (chain.stop != 0 && (to_stop & 3) == 0 && to_stop != 0 && to_stop / 4 < limit)
        limit = to_stop / 4;
    return limit;
}

// Runs decoded instructions from c, a RAM PC on a page the run loop knows dirty, block after
// block while the control transfers between them (each with its interrupt check) stay in the
// page and need nothing more of the loop; it stops at a fall-through, at a transfer the loop
// must see, within the straight limit, or where RAM no longer holds a decoded word.
// False when nothing could run at c; the caller then executes one instruction.
bool interp_run_block(CPUState* ctx, uint32_t c, const BlockChain& chain, BlockRun* out);
// The plain path only (false) or decoded blocks where they apply (true, the default).
void interp_blocks_enable(bool on);
// Called after every instruction the run loop executes (a branch with its delay slot counts
// once) when set; tests compare the decoded and the plain path with it.
using InterpStepObserver = void (*)(const CPUState* ctx, uint32_t pc);
extern InterpStepObserver g_interp_step_observer;
// False when the decoded block at c (a RAM PC) shows that c starts no game routine.
bool interp_block_may_be_entry(uint32_t c);
// The little-endian word at a RAM offset (folded to 2 MB).
inline uint32_t fetch_word(uint32_t offset)
{
    uint32_t v;
    std::memcpy(&v, g_psx_ram + (offset & interp::RAM_FOLD & ~3u), 4);
    return v;
}

// ---- ram_code_run.cpp ----

extern uint64_t g_dirty_ram_insns_run;
extern uint64_t g_dirty_ram_blocks_run;
extern uint64_t g_async_rfe_fire_count;

// One re-entry site's per-frame event counts.
struct SiteHistoryEntry {
    uint32_t frame;
    uint32_t count;
    uint64_t cycle;
};
struct SiteRecord {
    SiteHistoryEntry history[32];
    uint64_t entries;
    uint32_t cur_count;
    uint32_t cur_frame;
    uint32_t max_per_frame;
};
extern SiteRecord g_site_interp;
extern SiteRecord g_site_dd954;
extern SiteRecord g_site_dd264;
void site_count(SiteRecord& site);

// Interrupt check at x on the interpreter's behalf (skipped when already checked at this
// cycle and PC), with the safe resume PC and site set around it.
void dirty_ram_boundary_check(CPUState* ctx, uint32_t x, int site);
// The instruction count at the last interrupt check made on the interpreter's behalf.
extern uint64_t g_dirty_ram_last_pump_insns;
// Marks an interrupt check made now on the interpreter's behalf (restarts the pump gap).
inline void dirty_ram_note_irq_pump() { g_dirty_ram_last_pump_insns = g_dirty_ram_insns_run; }
// Interrupt checks on the interpreter's behalf are at most this many instructions apart.
constexpr uint64_t DIRTY_PUMP_GAP = 4095;
// PCs whose RAM-code dispatches are counted per frame.
constexpr uint32_t DIRTY_HOT_LOOP_PC = 0x8001A954;
constexpr uint32_t DIRTY_HOT_CALL_PC = 0x80046264;
// The RAM-code dispatcher's recursion limit: 0 until its first dispatch reads it.
extern int g_dirty_recursion_limit;
// Notes the first dispatch that left pc 0.
void dirty_ram_latch_pc_zero(const CPUState* ctx, uint32_t entry);
// The interrupt check of an exit when the interpreter ran more than DIRTY_PUMP_GAP
// instructions since the last one.
void dirty_ram_exit_pump(CPUState* ctx);
// Whether the RAM-code dispatcher's exit from a native routine and its entry at pc do only
// what a native resume makes in place: no pump due and no widest gap to note, and pc neither
// a PC whose dispatches it counts nor the exception sentinel.
inline bool dirty_ram_native_reentry_gap_quiet()
{
    const uint64_t gap = g_dirty_ram_insns_run - g_dirty_ram_last_pump_insns;
    return gap <= g_dirty_pump_max_gap_insns && gap <= DIRTY_PUMP_GAP;
}
// The part of it fixed by pc alone.
constexpr bool dirty_ram_native_reentry_pc_quiet(uint32_t pc)
{
    return pc != DIRTY_HOT_LOOP_PC && pc != DIRTY_HOT_CALL_PC && pc != interp::EXCEPTION_SENTINEL;
}
inline bool dirty_ram_native_reentry_quiet(uint32_t pc)
{
    return dirty_ram_native_reentry_gap_quiet() && dirty_ram_native_reentry_pc_quiet(pc);
}
// The exit check that keeps those checks no more than DIRTY_PUMP_GAP instructions apart.
inline void dirty_ram_exit_gap_check(CPUState* ctx)
{
    const uint64_t gap = g_dirty_ram_insns_run - g_dirty_ram_last_pump_insns;
    if (PSX_UNLIKELY(gap > g_dirty_pump_max_gap_insns))
        g_dirty_pump_max_gap_insns = gap;
    if (PSX_UNLIKELY(gap > DIRTY_PUMP_GAP))
        dirty_ram_exit_pump(ctx);
}
// Set by the dispatch loop right before it calls dirty_ram_dispatch, which takes it: a routine
// that call runs natively leaves its PC to the loop.
extern int g_dirty_dispatch_from_loop;
// 1 when the installed BIOS-call emulation hook is this runtime's own and passes phys by (no
// call vector, not the shell's entry) without doing anything.
inline int psx_bios_hle_passes(uint32_t phys)
{
    constexpr uint32_t VECTOR_A0 = 0xA0, VECTOR_B0 = 0xB0, VECTOR_C0 = 0xC0;
    return g_psx_bios_hle_hook == bios_hle_dispatch && phys != VECTOR_A0 && phys != VECTOR_B0 && phys != VECTOR_C0 &&
           phys != psx_bios_image.shell_entry_phys;
}
// Interrupt-pump site of a control transfer.
constexpr int DIRTY_SITE_TRANSFER = 1;
// The interrupt check at an interpreted control transfer to c, its quiet case taken in place;
// true for the quiet case, which changes nothing of the CPU state.
inline bool dirty_ram_transfer_check(CPUState* ctx, uint32_t c)
{
    if (!interp_load_delay_armed() && psx_interrupt_check_quiet(ctx, c)) {
        dirty_ram_note_irq_pump();
        return true;
    }
    dirty_ram_boundary_check(ctx, c, DIRTY_SITE_TRANSFER);
    return false;
}

// ---- mixed_calls.cpp ----

// JAL/JALR after the link write and the delay slot: runs or arranges the call.
int interp_mixed_call(CPUState* ctx, uint32_t call_pc, uint32_t target, uint32_t link_reg, bool jalr,
                      uint32_t* next);
// An intact game routine entered natively, without the site count and host-stack limit; its
// callers have just found target's text intact.
int interp_enter_native(CPUState* ctx, uint32_t target);

// ---- dispatch.cpp ----

// psx_dispatch_game_compiled for a routine whose text the caller has just found intact (nothing
// between could change RAM): the same effects without looking at the text again.
int psx_dispatch_game_intact(CPUState* ctx, uint32_t a);

// ---- game_start.cpp ----

// 1 while game start is armed (an entry address is set) and has not happened.
extern int g_game_start_pending;
// Game-start test for a dispatched PC.
void game_start_check(CPUState* ctx, uint32_t pc);
inline void game_start_test(CPUState* ctx, uint32_t pc)
{
    if (PSX_UNLIKELY(g_game_start_pending))
        game_start_check(ctx, pc);
}
