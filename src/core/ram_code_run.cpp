// RAM-code dispatch: PCs the dispatcher cannot hand to a trusted generated routine run here,
// natively after all when an intact routine or native overlay holds them, else instruction by
// instruction, with interrupt checks at control transfers and at least every 4,096
// instructions, and a hand-back to generated code at the first intact routine entry.
//
// Escapes may long-jump over this file's frames: nothing here owns a resource that needs cleanup.
#include "core/interpreter_internal.h"
#include "core/extension_hooks.h"
#include "core/game_rows.h"

#include "core/records.h"
#include "platform/json_text.h"
#include "platform/platform.h"

#include <algorithm>

// dirty_ram_dispatch is the way in: it saves the mode flags, hands an intact game row to its own
// runner, and otherwise builds a Run that dispatch_to_interpreter offers to the overlays before
// run_loop interprets it. The result is 0 when the PC was not accepted or its first instruction is
// unsupported, else 1, with ctx->pc telling where the guest goes on. After an interrupt check, a
// zero PC means that the guest resumes where it was, and a nonzero PC elsewhere means that it was
// redirected; the exits and the loop both rest on this.
int g_exec_phase = 0;
int g_dirty_interp_active = 0;
uint32_t g_dirty_interp_chain_target = 0;

uint64_t g_dirty_ram_insns_run = 0;
uint64_t g_dirty_ram_last_pump_insns = 0;
uint64_t g_dirty_ram_blocks_run = 0;
uint64_t g_dirty_window_dispatches = 0;
uint64_t g_dirty_ram_native_handoffs = 0;
uint64_t g_dirty_ram_guard_yields = 0;
uint64_t g_dirty_ram_unsupported_midblock = 0;
uint64_t g_dirty_pump_count = 0;
uint64_t g_async_rfe_fire_count = 0;
uint64_t g_pczero_count = 0;
uint64_t g_sentinel_reach_dirty = 0;
uint64_t g_dirty_pump_max_gap_insns = 0;

uint32_t g_dirty_safe_resume_pc = 0;
int g_cosim_dirty_pump_site = 0;

const char* g_dirty_ram_last_unsupported_reason = nullptr;
uint32_t g_dirty_ram_last_unsupported_pc = 0;
uint32_t g_dirty_ram_last_unsupported_insn = 0;
uint32_t g_dirty_ram_last_unsupported_entry = 0;
uint32_t g_dirty_ram_last_unsupported_entry_ra = 0;
uint32_t g_dirty_ram_last_unsupported_entry_sp = 0;
uint32_t g_dirty_ram_last_unsupported_insns = 0;

int g_pczero_latched = 0;
uint32_t g_pczero_addr = 0;
uint32_t g_pczero_ra = 0;
uint32_t g_pczero_in_exc = 0;
uint32_t g_pczero_dirty_safe = 0;

// One bit per instruction address: 16,384 words of 32 bits, each bit standing for 4 bytes, cover 2
// MB.
uint32_t g_dirty_ram_dispatch_pc_bitmap[16384] = {};

// A cur_frame of 0xFFFFFFFF means that no hit has been counted yet, which keeps site_count from
// filing an empty frame in the history.
SiteRecord g_site_interp = {{}, 0, 0, 0xFFFFFFFF, 0};
SiteRecord g_site_dd954 = {{}, 0, 0, 0xFFFFFFFF, 0};
SiteRecord g_site_dd264 = {{}, 0, 0, 0xFFFFFFFF, 0};
int g_dirty_recursion_limit = 0;

namespace {

using namespace interp;

platform::LazyRing<DirtyPcSlot, DIRTY_PC_TABLE_SIZE> s_pc_table{"dirty-RAM PC statistics"};

constexpr uint32_t RAM_SELECT_2MB = 0x1FE00000;
constexpr uint32_t TEXT_FLOOR = 0x10000;
constexpr uint32_t LOW_64K_BITS = 0x1FFF0000;
constexpr uint32_t ERASED_WORD = 0xFFFFFFFF;
constexpr uint32_t ERASED_WORD_ALT = 0xFFFFFFFD;
constexpr uint32_t INSTRUCTION_GUARD = 1000000;
constexpr uint64_t PUMP_GAP = DIRTY_PUMP_GAP;
constexpr uint32_t DEBUG_POLL_PERIOD = 4096;
constexpr uint32_t ENTRY_POLL_PERIOD_MASK = 63;
constexpr uint32_t SR_IEC = 1u << 0;
constexpr uint32_t SR_IM2 = 1u << 10;
constexpr uint32_t PC_HASH = 0x9E3779B1;
constexpr uint32_t PC_TABLE_MASK = DIRTY_PC_TABLE_SIZE - 1;
constexpr uint32_t PC_TABLE_PROBES = 128;
constexpr int DEFAULT_RECURSION_LIMIT = 256;
constexpr int MIN_RECURSION_LIMIT = 32;
constexpr uint32_t HOT_LOOP_PC = DIRTY_HOT_LOOP_PC;
constexpr uint32_t HOT_CALL_PC = DIRTY_HOT_CALL_PC;
constexpr int JSON_HISTORY_RESERVE = 96;

// MTC0 (rs 4) to SR or Cause.
constexpr uint32_t MTC0_SELECT = 0xFFE00000;
constexpr uint32_t MTC0_MATCH = 0x40800000;
constexpr uint32_t CAUSE_SW_BITS = 0x300;

enum PumpSite { SITE_TRANSFER = DIRTY_SITE_TRANSFER, SITE_STOP = 2, SITE_LEAVE = 3, SITE_GUARD = 4, SITE_EXIT = 6 };

platform::EnvNumber s_recursion_limit;
int s_entry_poll_switch = -1;
bool s_guard_tripped = false;
uint32_t s_interp_entry_poll = 0;

const char* const GUARD_REASON = "instruction guard";
const char* const RECURSION_MESSAGE =
    "dispatch recursion guard tripped \xE2\x80\x94 runaway self-call (see dispatch_depth + dirty_block "
    "cycle for the recursing PC)";

bool is_dirty(uint32_t pc) { return dirty_ram_is_dirty(pc & PHYS_MASK) != 0; }

// The limit is read on the first call.
void recursion_guard()
{
    // Zero stands for "not read yet". The floor of 32 means the stored limit can't be zero again,
    // so the environment is consulted once.
    if (PSX_UNLIKELY(g_dirty_recursion_limit == 0))
        g_dirty_recursion_limit =
            std::max(platform::env_int(s_recursion_limit, "PSX_RECURSION_LIMIT", DEFAULT_RECURSION_LIMIT),
                     MIN_RECURSION_LIMIT);
    // The flag is set before the halt, so a dispatch made while halting does not trip the guard a
    // second time.
    if (!s_guard_tripped && g_psx_dispatch_depth > g_dirty_recursion_limit) {
        s_guard_tripped = true;
        psx_fatal_halt(RECURSION_MESSAGE);
    }
}

// Open addressing with linear probing, where a pc of 0 marks a free slot that the first new
// address claims. The result is null when the table can't be reserved or when 128 neighbouring
// slots all belong to other addresses, so callers must test it. The mask wraps the probe around
// the end and needs a power-of-two table size.
DirtyPcSlot* pc_table_slot(uint32_t phys)
{
    DirtyPcSlot* table = s_pc_table.reserve();
    if (!table) return nullptr;
    uint32_t home = (phys * PC_HASH) & PC_TABLE_MASK;
    for (uint32_t i = 0; i < PC_TABLE_PROBES; ++i) {
        DirtyPcSlot& s = table[(home + i) & PC_TABLE_MASK];
        if (s.pc == phys)
            return &s;
        if (s.pc == 0) {
            s.pc = phys;
            return &s;
        }
    }
    return nullptr;
}

// What one interpreter run carries from entry to exit.
struct Run {
    CPUState* ctx;
    uint32_t entry;
    uint32_t stop;
    // Instructions completed in this run. An unsupported instruction is not counted, so 0 at
    // exit_unsupported means that the very first one failed.
    uint32_t n;
    bool in_text;
    DirtyPcSlot* slot;
    int saved_active;
    int saved_phase;
    // Registers before an interpreted run of an overlay candidate (fingerprint log on), else null.
    const uint32_t* fp_before = nullptr;
};

// Every exit passes here: an interpreted candidate's fingerprint is logged first.
void restore_flags(Run& r)
{
    if (r.fp_before) {
        g_overlay_hooks.fp_log(r.entry, r.fp_before, r.ctx, 0);
        // Cleared so that the run is logged once. The pointer refers to a buffer in
        // dispatch_to_interpreter's frame and must not outlive that call.
        r.fp_before = nullptr;
    }
    g_dirty_interp_active = r.saved_active;
    g_exec_phase = r.saved_phase;
}

void flush_load_delay(CPUState* ctx) { dirty_ram_ld_delay_flush(ctx->gpr); }

// Counting common to the exits.
void exit_common(Run& r, bool chain)
{
    ++g_dirty_ram_blocks_run;
    if (r.slot)
        r.slot->insns += r.n;
    // The next dispatch compares its entry with this value to tell a continued run from a fresh
    // call. ctx->pc must therefore already hold the exit address when this is called.
    if (chain)
        g_dirty_interp_chain_target = r.ctx->pc;
    flush_load_delay(r.ctx);
}

// E2: the gap check, then the flags put back.
inline int exit_e2(Run& r)
{
    // The check comes before the flags go back, so any interrupt work it does still sees the
    // interpreter marked active.
    dirty_ram_exit_gap_check(r.ctx);
    restore_flags(r);
    return 1;
}

inline int exit_e1(Run& r)
{
    if (PSX_UNLIKELY(r.ctx->pc == 0))
        dirty_ram_latch_pc_zero(r.ctx, r.entry);
    return exit_e2(r);
}

int exit_done(Run& r)
{
    // During a bail the PC is not taken as the start of a continuation, so the next dispatch
    // counts as unchained unless it matches an older target.
    exit_common(r, !g_psx_call_bail);
    return exit_e1(r);
}

int exit_handoff(Run& r)
{
    ++g_dirty_ram_native_handoffs;
    exit_common(r, true);
    return exit_e1(r);
}

// Stop and leave exits: a boundary check at the PC the run ends at.
int exit_at(Run& r, uint32_t at, int site)
{
    CPUState* ctx = r.ctx;
    // The boundary check expects the PC to be in place already: if it finds that this cycle was
    // checked before, it returns without touching ctx->pc, and the comparison below must then see
    // the run's own address.
    ctx->pc = at;
    dirty_ram_boundary_check(ctx, at, site);
    if (g_psx_call_bail || (ctx->pc != 0 && !low_match(ctx->pc, at)))
        return exit_done(r);
    if (ctx->pc == 0)
        ++g_async_rfe_fire_count;
    // Reached when the check left the guest at this address or returned a zero PC. Writing it
    // again covers both cases before exit_common copies it.
    ctx->pc = at;
    exit_common(r, true);
    return exit_e1(r);
}

int exit_guard(Run& r, uint32_t at)
{
    CPUState* ctx = r.ctx;
    ctx->pc = at;
    g_dirty_ram_last_unsupported_reason = GUARD_REASON;
    g_dirty_ram_last_unsupported_pc = at;
    g_dirty_ram_last_unsupported_insn = fetch_word(at & PHYS_MASK);
    ++g_dirty_ram_guard_yields;
    exit_common(r, true);
    // Makes the check only when the gap is exceeded. The counter is brought up to date first, so
    // the gap check in exit_e1 does not ask for a second one straight away.
    if (g_dirty_ram_insns_run - g_dirty_ram_last_pump_insns > PUMP_GAP) {
        g_dirty_ram_last_pump_insns = g_dirty_ram_insns_run;
        uint32_t saved_safe = g_dirty_safe_resume_pc;
        int saved_site = g_cosim_dirty_pump_site;
        g_dirty_safe_resume_pc = at;
        g_cosim_dirty_pump_site = SITE_GUARD;
        psx_check_interrupts(ctx);
        g_dirty_safe_resume_pc = saved_safe;
        g_cosim_dirty_pump_site = saved_site;
        // Zero means resume, so the guard address is put back; left at zero, exit_e1 would latch
        // it as a lost PC. A nonzero PC set by the check is kept.
        if (ctx->pc == 0) {
            ctx->pc = at;
            ++g_async_rfe_fire_count;
        }
    }
    return exit_e1(r);
}

int exit_unsupported(Run& r)
{
    CPUState* ctx = r.ctx;
    // Nothing has run, so the guest state is still that of the entry and the caller can be told
    // that the PC was not handled. After at least one instruction that is no longer possible, and
    // the run ends with a PC of 0 instead.
    if (r.n == 0) {
        restore_flags(r);
        return 0;
    }
    g_dirty_ram_last_unsupported_reason = g_unsupported_reason;
    g_dirty_ram_last_unsupported_pc = g_unsupported_pc;
    g_dirty_ram_last_unsupported_insn = g_unsupported_insn;
    g_dirty_ram_last_unsupported_entry = r.entry;
    g_dirty_ram_last_unsupported_entry_ra = ctx->gpr[REG_RA];
    g_dirty_ram_last_unsupported_entry_sp = ctx->gpr[REG_SP];
    g_dirty_ram_last_unsupported_insns = r.n;
    ++g_dirty_ram_unsupported_midblock;
    // exit_e1 sees this zero and records the entry through dirty_ram_latch_pc_zero. The registers
    // were copied above, before the pending load is flushed.
    ctx->pc = 0;
    if (r.slot)
        r.slot->insns += r.n;
    g_dirty_interp_chain_target = 0;
    flush_load_delay(ctx);
    return exit_e1(r);
}

// Whether a PC that is neither dirty nor game text may start a run: RAM below 2 MB in the
// run-time code window, holding a decodable word.
bool entry_acceptable(uint32_t pc)
{
    uint32_t phys = pc & PHYS_MASK;
    if (pc & RAM_SELECT_2MB)
        return false;
    // Below the overlay floor only the gap from 0x10000 up to the start of the text image is
    // accepted. An address such as 0x8000 is refused unless the floor lies at or under it.
    if (phys < g_overlay_region_floor && (phys < TEXT_FLOOR || phys >= g_text_image_lo))
        return false;
    uint32_t w = fetch_word(phys);
    if (w == ERASED_WORD || w == ERASED_WORD_ALT || !dirty_ram_word_looks_decodable(w))
        return false;
    // Marking happens only after all the tests have passed, so a refused address leaves no trace.
    dirty_ram_mark_executable_range(phys, 4);
    return true;
}

void record_dispatch(Run& r)
{
    uint32_t phys = r.entry & PHYS_MASK;
    r.slot = pc_table_slot(phys);
    if (r.slot) {
        ++r.slot->dispatches;
        if (r.entry != g_dirty_interp_chain_target)
            ++r.slot->unchained;
    }
    // Each bitmap word covers 128 bytes. For phys 0x10084 the word index is 0x10084 >> 7 = 513 and
    // the bit is (0x10084 >> 2) & 31 = 1. The bound keeps addresses beyond RAM from indexing past
    // the array.
    if (phys <= RAM_FOLD)
        g_dirty_ram_dispatch_pc_bitmap[phys >> 7] |= 1u << ((phys >> 2) & 31);
    // The target serves one comparison. Clearing it keeps a later, unrelated dispatch to the same
    // address from passing as a continuation.
    g_dirty_interp_chain_target = 0;
}

// The entry poll; true when the check delivered an exception and the run must not start.
bool entry_poll_redirects(Run& r)
{
    if (!platform::env_switch(s_entry_poll_switch, "PSX_DIRTY_ENTRY_POLL", platform::SwitchRule::DefaultOn))
        return false;
    CPUState* ctx = r.ctx;
    uint32_t sr = ctx->cop0[COP0_SR];
    bool urgent = (i_stat & i_mask) != 0 && !psx_get_in_exception() && (sr & (SR_IEC | SR_IM2)) == (SR_IEC | SR_IM2);
    // A deliverable hardware interrupt is checked at once. Other entries advance the counter and
    // 63 of 64 go straight on, which bounds the delay for short runs that never reach the gap
    // limit.
    if (!urgent && ((++s_interp_entry_poll) & ENTRY_POLL_PERIOD_MASK) != 0)
        return false;
    ctx->pc = r.entry;
    g_dirty_ram_last_pump_insns = g_dirty_ram_insns_run;
    psx_check_interrupts_at(ctx, r.entry);
    if (ctx->pc == 0)
        ctx->pc = r.entry;
    if (low_match(ctx->pc, r.entry))
        return false;
    ++g_dirty_ram_blocks_run;
    // The redirected PC becomes the chain target. This must follow record_dispatch, which has just
    // cleared that field.
    g_dirty_interp_chain_target = ctx->pc;
    flush_load_delay(ctx);
    return true;
}

// The interrupt check a write to SR or Cause may call for.
void software_interrupt_check(CPUState* ctx, uint32_t w, uint32_t next)
{
    // Bits 11 to 15 name the coprocessor register. For 0x40806000 the masked word is 0x40800000
    // and rd is 12, the status register; 0x40806800 gives 13, Cause.
    uint32_t rd = (w >> 11) & 31;
    if ((w & MTC0_SELECT) != MTC0_MATCH || (rd != COP0_SR && rd != COP0_CAUSE))
        return;
    uint32_t sr = ctx->cop0[COP0_SR];
    // Only software interrupts matter here: the write itself can raise or unmask one, with no
    // device event to bring about a check later. Both IEc and a bit set in SR and Cause alike are
    // needed.
    if (!(sr & SR_IEC) || !(sr & ctx->cop0[COP0_CAUSE] & CAUSE_SW_BITS))
        return;
    uint32_t resume = next;
    uint32_t saved = g_dirty_safe_resume_pc;
    ctx->pc = resume;
    g_dirty_safe_resume_pc = resume;
    flush_load_delay(ctx);
    psx_check_interrupts(ctx);
    g_dirty_safe_resume_pc = saved;
}

// What the block runner needs to go on across control transfers.
BlockChain chain_of(const Run& r)
{
    return BlockChain{r.stop, r.n, INSTRUCTION_GUARD, HOT_LOOP_PC, r.in_text};
}

// The instruction loop. The kernel area (below 64 KB) ends its run at the first control
// transfer. On pages known dirty, decoded blocks run the straight stretches between the
// loop's tests.
int run_loop(Run& r)
{
    CPUState* ctx = r.ctx;
    const bool kernel = (r.entry & PHYS_MASK) < TEXT_FLOOR;
    uint32_t c = r.entry;
    // page and page_dirty remember the last dirtiness answer, so the lookup is repeated only when
    // the run moves to another page or when the current one was not known dirty.
    uint32_t page = (c & PHYS_MASK) >> PAGE_SHIFT;
    bool page_dirty = is_dirty(c);
    for (;;) {
        uint32_t next;
        int transfer;
        BlockRun b{};
        b.may_enter = true;
        // Decoded blocks are used only while c is on the remembered dirty page. When the runner
        // declines, the same PC is interpreted singly below.
        if (!kernel && page_dirty && ((c & PHYS_MASK) >> PAGE_SHIFT) == page &&
            interp_run_block(ctx, c, chain_of(r), &b)) {
            r.n += b.ran;
            next = b.next;
            transfer = b.transfer;
        } else {
            uint32_t w = fetch_word(c & PHYS_MASK);
            next = c + 4;
            transfer = exec_one_fetched(ctx, c, w, &next);
            if (PSX_UNLIKELY(g_unsupported_seen))
                return exit_unsupported(r);
            // Counted after the unsupported test, which is what lets exit_unsupported recognise a
            // failure on the first instruction.
            ++g_dirty_ram_insns_run;
            ++r.n;
            if (PSX_UNLIKELY(g_interp_step_observer != nullptr))
                g_interp_step_observer(ctx, c);
            if (!transfer && PSX_UNLIKELY((w & MTC0_SELECT) == MTC0_MATCH))
                software_interrupt_check(ctx, w, next);
        }
        if (!transfer) {
            // Tried before the stop and page tests, so an intact routine reached by falling
            // through takes over at once. may_enter lets the block runner veto this; for single
            // instructions it stays true.
            if (r.in_text && b.may_enter && psx_game_text_native_ok_full(next) && interp_enter_compiled(ctx, next))
                return exit_handoff(r);
            if (r.stop != 0 && next == r.stop)
                return exit_at(r, r.stop, SITE_STOP);
            uint32_t next_page = (next & PHYS_MASK) >> PAGE_SHIFT;
            // Falling onto a clean page ends the run with a boundary check at next. A run that
            // began on a clean page also ends here after its first plain instruction, unless next
            // is dirty.
            if (!(page_dirty && next_page == page)) {
                if (!is_dirty(next))
                    return exit_at(r, next, SITE_LEAVE);
                if (next_page != page) {
                    page = next_page;
                    page_dirty = true;
                }
            }
            if (r.n >= INSTRUCTION_GUARD)
                return exit_guard(r, next);
            c = next;
            continue;
        }
        if (b.checked) {
            // The block runner made the interrupt check at next.
            c = next;
        } else {
            // The transfer already wrote its target to ctx->pc. A bail is honoured first, since
            // that PC then belongs to the unwinding and not to this run. A target of 0 leaves
            // nothing to interpret.
            if (g_psx_call_bail)
                return exit_done(r);
            if (g_rfe_escape_pending)
                psx_rfe_escape_check(ctx);
            c = ctx->pc;
            if (c == 0)
                return exit_done(r);
            dirty_ram_transfer_check(ctx, c);
        }
        // From here c is the intended target and ctx->pc is what the interrupt check left. If the
        // two differ and the PC is nonzero, the guest was sent elsewhere and the dispatcher must
        // follow it.
        if (g_psx_call_bail || (ctx->pc != 0 && !low_match(ctx->pc, c)))
            return exit_done(r);
        if (ctx->pc == 0)
            ++g_async_rfe_fire_count;
        ctx->pc = c;
        const uint32_t target_page = (c & PHYS_MASK) >> PAGE_SHIFT;
        // The run goes on only to a dirty target outside the low 64 KB. For 0x800000A0 the masked
        // value is 0, so a call into the kernel area goes back to the dispatcher even when that
        // page is dirty.
        if (kernel || c == r.stop || (c & LOW_64K_BITS) == 0 || (!(page_dirty && target_page == page) && !is_dirty(c)))
            return exit_done(r);
        // The compiled routine is tried only if no overlay took the target. By the time either
        // succeeds the native code has run, so the exit uses whatever PC it left behind.
        if ((g_overlay_hooks.is_candidate(c & PHYS_MASK) && g_overlay_hooks.dispatch(ctx, c)) ||
            (r.in_text && (c == HOT_LOOP_PC || interp_block_may_be_entry(c)) && interp_enter_compiled(ctx, c)))
            return exit_handoff(r);
        if (r.n % DEBUG_POLL_PERIOD == 0) {
            g_diagnostics_hooks.debug_poll();
            debug_server_wait_if_paused();
        }
        page = target_page;
        page_dirty = true;
        // Without this limit a guest loop that stays on dirty pages would never return to the
        // dispatcher. The yield keeps c as the PC, so the next dispatch continues there.
        if (r.n >= INSTRUCTION_GUARD)
            return exit_guard(r, c);
    }
}

// The exception-return sentinel: the kernel returned to the EPC used when no resume PC existed.
int run_sentinel(Run& r)
{
    ++g_sentinel_reach_dirty;
    bool in_exc = psx_get_in_exception() != 0;
    if (!in_exc)
        ++g_sentinel_reach_traps;
    // With an exception in progress, the long jump leaves for the frame that is waiting for it.
    // Otherwise the visit is counted as a trap and exit_e1 latches the zero PC.
    r.ctx->pc = 0;
    if (in_exc)
        psx_exception_longjmp();
    return exit_e1(r);
}

} // namespace

void dirty_ram_latch_pc_zero(const CPUState* ctx, uint32_t entry)
{
    // Every zero PC is counted, but the details are those of the first one; later ones don't
    // overwrite them until the latch is reset.
    ++g_pczero_count;
    if (g_pczero_latched)
        return;
    g_pczero_latched = 1;
    g_pczero_addr = entry;
    g_pczero_ra = ctx->gpr[REG_RA];
    g_pczero_in_exc = psx_get_in_exception();
    g_pczero_dirty_safe = g_dirty_safe_resume_pc;
}

// The interrupt check of E2, due when the interpreter has run more than 4,096 instructions
// since the last one.
void dirty_ram_exit_pump(CPUState* ctx)
{
    g_dirty_ram_last_pump_insns = g_dirty_ram_insns_run;
    ++g_dirty_pump_count;
    // The site is put back after the check as at every other site: left at the exit
    // site, it would mark every later check (outside the interpreter too) as one made on
    // the interpreter's behalf, which holds back save states and deferred thread switches.
    const int saved_site = g_cosim_dirty_pump_site;
    g_cosim_dirty_pump_site = SITE_EXIT;
    uint32_t pc = ctx->pc;
    g_dirty_safe_resume_pc = pc;
    flush_load_delay(ctx);
    psx_check_interrupts(ctx);
    // If the PC was already zero on entry it stays zero, so a run without a resume address is not
    // counted as a resumed one.
    if (ctx->pc == 0 && pc != 0) {
        ++g_async_rfe_fire_count;
        ctx->pc = pc;
    }
    g_dirty_safe_resume_pc = 0;
    g_cosim_dirty_pump_site = saved_site;
}

void dirty_ram_boundary_check(CPUState* ctx, uint32_t x, int site)
{
    // The gap restarts even when the check is skipped below, because a check at this same cycle
    // has already served the purpose.
    g_dirty_ram_last_pump_insns = g_dirty_ram_insns_run;
    if (psx_interrupts_checked_at_current_cycle(x))
        return;
    // Both values are restored afterwards because this check can be made while an outer one still
    // relies on its own resume PC and site.
    uint32_t saved_safe = g_dirty_safe_resume_pc;
    int saved_site = g_cosim_dirty_pump_site;
    g_dirty_safe_resume_pc = x;
    g_cosim_dirty_pump_site = site;
    if (interp_load_delay_armed())
        dirty_ram_ld_delay_flush(ctx->gpr);
    psx_check_interrupts(ctx);
    g_dirty_safe_resume_pc = saved_safe;
    g_cosim_dirty_pump_site = saved_site;
}

// Returns 1 when the caller must stop, on a bail or a redirect, and 0 with ctx->pc equal to x when
// it may go on. ctx->pc has to be x or 0 on entry, since a skipped check leaves it unchanged and a
// stale value would be taken for a redirect.
int dirty_ram_pump_boundary(CPUState* ctx, uint32_t x, int site)
{
    dirty_ram_boundary_check(ctx, x, site);
    if (g_psx_call_bail)
        return 1;
    if (ctx->pc != 0 && !low_match(ctx->pc, x))
        return 1;
    if (ctx->pc == 0 && x != 0)
        ++g_async_rfe_fire_count;
    ctx->pc = x;
    return 0;
}

namespace {

// The PCs no intact routine took: a native overlay, or the interpreter.
[[gnu::noinline]] int dispatch_to_interpreter(Run& r)
{
    CPUState* ctx = r.ctx;
    const uint32_t pc = r.entry;
    uint32_t phys = pc & PHYS_MASK;
    bool dirty = is_dirty(pc);
    uint32_t fp_before[OVERLAY_FP_SNAPSHOT_WORDS];
    // Without fingerprint logging every PC is offered to the overlays. With it, only clean
    // addresses from 0x10000 up to the overlay floor are, and a candidate's registers are copied
    // first, as the native code changes them.
    if (!g_overlay_hooks.fp_enabled()) {
        if (g_overlay_hooks.dispatch(ctx, pc))
            return exit_e1(r);
    } else if (phys >= TEXT_FLOOR && phys < g_overlay_region_floor && !dirty) {
        const bool candidate = g_overlay_hooks.is_candidate(phys) != 0;
        if (candidate) {
            g_overlay_hooks.regs_snap(fp_before, ctx);
            if (phys == g_insn_freeze_addr && ++g_insn_freeze_count == g_insn_freeze_nth)
                g_insn_log_frozen = 1;
        }
        if (g_overlay_hooks.dispatch(ctx, pc)) {
            if (candidate)
                g_overlay_hooks.fp_log(pc, fp_before, ctx, 1);
            return exit_e1(r);
        }
        // No overlay took the candidate, so the snapshot travels with the run and restore_flags
        // logs it at the exit.
        if (candidate)
            r.fp_before = fp_before;
    }
    // The refusal restores the flags here because no exit function runs on this path.
    if (!dirty && !r.in_text && !entry_acceptable(pc)) {
        restore_flags(r);
        return 0;
    }
    if (!(phys >= TEXT_FLOOR && phys < g_overlay_region_floor && !dirty))
        ++g_dirty_window_dispatches;
    // The flag is shared by all runs and run_loop tests it after each instruction, so one left
    // over from an earlier run would end this one before it got anywhere.
    g_unsupported_seen = 0;
    g_mod_hooks.function_entry(ctx, pc);
    record_dispatch(r);
    if (entry_poll_redirects(r))
        return exit_e2(r);
    return run_loop(r);
}

bool in_game_text(uint32_t pc)
{
    const uint32_t phys = pc & PHYS_MASK;
    return phys >= psx::GAME_TEXT_LO && phys < psx::GAME_TEXT_END;
}

} // namespace

int g_dirty_dispatch_from_loop = 0;

int dirty_ram_dispatch(CPUState* ctx, uint32_t pc, uint32_t stop)
{
    // Read and cleared at once: the mark applies to this dispatch alone, and dispatches nested
    // inside it must not inherit it.
    const int from_loop = g_dirty_dispatch_from_loop;
    g_dirty_dispatch_from_loop = 0;
    recursion_guard();
    game_start_test(ctx, pc);
    const int saved_active = g_dirty_interp_active, saved_phase = g_exec_phase;
    if (PSX_UNLIKELY(pc == HOT_LOOP_PC))
        site_count(g_site_dd954);
    else if (PSX_UNLIKELY(pc == HOT_CALL_PC))
        site_count(g_site_dd264);
    g_dirty_interp_active = 1;
    g_exec_phase = 1;
    // The owner is set to zero while the sentinel or the interpreter runs and is put back on
    // return. The intact-row path below leaves it in place for the routine.
    const PsxResumeOwner owner = g_psx_resume_owner;
    if (PSX_UNLIKELY(pc == EXCEPTION_SENTINEL)) {
        Run r{ctx, pc, stop, 0, in_game_text(pc), nullptr, saved_active, saved_phase};
        g_psx_resume_owner = {0, 0};
        const int ran = run_sentinel(r);
        g_psx_resume_owner = owner;
        return ran;
    }
    const int32_t row = game_row_of(pc);
    if (row >= 0 && game_row_native_ok(uint32_t(row))) {
        // The flags as they were before this dispatch go along as arguments, because no Run exists
        // on this path to carry them to an exit function.
        dirty_ram_run_intact_row(ctx, pc, stop, from_loop, uint32_t(row), saved_active, saved_phase);
        return 1;
    }
    Run r{ctx, pc, stop, 0, in_game_text(pc), nullptr, saved_active, saved_phase};
    g_psx_resume_owner = {0, 0};
    const int ran = dispatch_to_interpreter(r);
    g_psx_resume_owner = owner;
    return ran;
}

bool dirty_ram_interp_is_active() { return g_dirty_interp_active != 0; }

int psx_exec_phase() { return g_exec_phase; }

// Restarts the entry-poll period and the instruction gap from the present, so that spacing counted
// before the restore does not decide when the next check falls.
void dirty_ram_irq_ambient_resync_after_restore()
{
    s_interp_entry_poll = 0;
    g_dirty_ram_last_pump_insns = g_dirty_ram_insns_run;
}

DirtyPcSlot* dirty_ram_pc_table() { return s_pc_table.get(); }

DirtyPcSlot* dirty_ram_pc_table_reserve() { return s_pc_table.reserve(); }

// Clears the latches, the poll counter, the chain target and the PC table. The recursion limit
// already read and the running totals are kept, so tests must compare totals by difference.
void dirty_ram_run_reset_for_tests()
{
    s_guard_tripped = false;
    s_interp_entry_poll = 0;
    g_dirty_ram_last_pump_insns = g_dirty_ram_insns_run;
    g_pczero_latched = 0;
    g_dirty_interp_chain_target = 0;
    s_pc_table.clear();
}

void site_count(SiteRecord& site)
{
    uint32_t f = uint32_t(s_frame_count);
    if (site.cur_frame == f) {
        ++site.cur_count;
        return;
    }
    // The first hit in a new frame files the finished one. Three hits in frame 10 followed by one
    // in frame 12 store frame 10 with count 3 and start frame 12 at 1. The stored cycle is that of
    // the new hit, and max_per_frame covers finished frames only.
    if (site.cur_frame != 0xFFFFFFFF) {
        site.history[site.entries & 31] = {site.cur_frame, site.cur_count, psx_get_cycle_count()};
        ++site.entries;
        site.max_per_frame = std::max(site.max_per_frame, site.cur_count);
    }
    site.cur_frame = f;
    site.cur_count = 1;
}

namespace {

// One site as a member of the report, on its own line after the comma when one is due.
void site_json(JsonBuffer& text, int size, const char* name, const SiteRecord& s)
{
    JsonBufferWriter w(text, JSON_SPACED);
    w.gap("\n  ").key(name).begin_object().num("max_per_frame", s.max_per_frame).gap(" ").num("cur_frame", s.cur_frame)
        .gap(" ").num("cur_count", s.cur_count).gap(" ").key("history").begin_array();
    // Entries come out oldest first. After 40 of them 32 are held, starting at slot (40 - 32) & 31
    // = 8 and ending at slot 39 & 31 = 7.
    uint64_t held = std::min<uint64_t>(s.entries, 32);
    for (uint64_t i = 0; i < held; ++i) {
        // Stops the history early when fewer than 96 characters remain, leaving room for the
        // closing brackets.
        if (size - static_cast<int>(text.kept()) < JSON_HISTORY_RESERVE)
            break;
        const SiteHistoryEntry& e = s.history[(s.entries - held + i) & 31];
        w.gap(i ? " " : "").begin_object().num("f", e.frame).gap(" ").num("n", e.count).gap(" ").num("cyc", e.cycle)
            .end_object();
    }
    w.end_array().end_object();
}

} // namespace

// Writes the three sites as bare members with no enclosing braces and returns the number of
// characters kept. A null buffer or a size of zero or less gives 0 and writes nothing.
int dirty_ram_re954_json(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    JsonBuffer text(buffer, static_cast<size_t>(size));
    site_json(text, size, "reentry_interp_8001A954", g_site_interp);
    site_json(text, size, "dispatch_8001A954", g_site_dd954);
    site_json(text, size, "dispatch_80046264", g_site_dd264);
    return static_cast<int>(text.kept());
}
