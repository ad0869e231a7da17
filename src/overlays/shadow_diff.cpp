// Shadow diff: a guest call runs interpreted for real, then the native function is replayed on a
// copy of the start state, fed the loads the interpreter saw, and the two end states are compared.
#include "overlays/shadow_diff.h"

#include "core/core.h"
#include "gte/gte.h"
#include "overlays/loader_diagnostics.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t DIFF_MIN_ADDRESS = 0xFFFF;
constexpr int CONTINUATION_LIMIT = 8192;
constexpr int NESTED_CALL_PHASE = 3;
constexpr int CAND_BLACKLISTED = 2;

// Host values a shadow run changes, restored on every way out.
struct SavedHost {
    int irq_on;
    uint32_t irq_rate;
    int native_exec;
    int mmio_watch;
    int exec_phase;
    int32_t call_bail;
    uint32_t current_func;
};

int s_diff_mode = 0;
uint32_t s_diff_addr = 0;
int s_in_shadow = 0;
// Candidate being replayed, or -1. A value of 0 or more marks the native half of a run, which
// decides what an escape has to undo.
int s_shadow_cand = -1;
// Kept apart from g_psx_call_bail because restore_host puts that one back before the verdict is
// reached.
int s_sched_bail = 0;
uint64_t s_epoch = 0;
// One copy is enough, as the gate refuses a new run while s_in_shadow is set.
SavedHost s_saved;
int (*s_interpret)(CPUState*, uint32_t, uint32_t) = nullptr;

int interpret_call(CPUState* cpu, uint32_t address, uint32_t stop)
{
    return s_interpret ? s_interpret(cpu, address, stop) : dirty_ram_dispatch(cpu, address, stop);
}

void save_host()
{
    overlay_loader_get_irq_suppress(&s_saved.irq_on, &s_saved.irq_rate, nullptr);
    s_saved.native_exec = overlay_loader_get_native_exec();
    s_saved.mmio_watch = g_shadow_mmio_watch;
    s_saved.exec_phase = g_exec_phase;
    s_saved.call_bail = g_psx_call_bail;
    s_saved.current_func = g_debug_current_func_addr;
}

void restore_host()
{
    overlay_loader_set_irq_suppress(s_saved.irq_on, s_saved.irq_rate);
    overlay_loader_set_native_exec(s_saved.native_exec);
    g_shadow_mmio_watch = s_saved.mmio_watch;
    g_exec_phase = s_saved.exec_phase;
    g_psx_call_bail = s_saved.call_bail;
    g_debug_current_func_addr = s_saved.current_func;
}

// Last step of a run, after restore_host. The flag falls here, so the gate stays shut through the
// comparison and the bookkeeping after it.
void leave()
{
    overlay_loader_set_native_exec(s_saved.native_exec);
    overlay_loader_set_irq_suppress(s_saved.irq_on, s_saved.irq_rate);
    s_in_shadow = 0;
}

bool ranges_overlap(const CandidateView& a, const CandidateView& b)
{
    for (int i = 0; i < a.nranges; ++i)
        for (int j = 0; j < b.nranges; ++j)
            if (a.start[i] < uint64_t(b.start[j]) + b.len[j] && b.start[j] < uint64_t(a.start[i]) + a.len[i])
                return true;
    return false;
}

bool covers(const CandidateView& c, uint32_t address)
{
    for (int r = 0; r < c.nranges; ++r)
        if (address >= c.start[r] && address < uint64_t(c.start[r]) + c.len[r]) return true;
    return false;
}

// The first difference between the replayed and the interpreted end state, in kind order.
struct Compare {
    const CPUState& n;
    const CPUState& i;
    ShadowDivergence& d;

    bool words(int kind, const uint32_t* a, const uint32_t* b, int count)
    {
        for (int k = 0; k < count; ++k) {
            if (a[k] == b[k]) continue;
            d.kind = uint32_t(kind);
            d.index = k;
            return true;
        }
        return false;
    }
    bool one(int kind, bool differs)
    {
        if (differs) d.kind = uint32_t(kind);
        return differs;
    }
    bool run(uint64_t elapsed_native, uint64_t elapsed_interp)
    {
        // Set before the early returns, so the record shows HI and LO differences even when an
        // earlier kind is reported.
        d.hi = n.hi != i.hi;
        d.lo = n.lo != i.lo;
        if (one(SHADOW_KIND_PC, n.pc != i.pc)) return true;
        // With register 4 at 1 against 2 and HI differing as well, the record gets kind GPR,
        // register 4, the values 1 and 2, and the hi flag.
        if (words(SHADOW_KIND_GPR, n.gpr, i.gpr, 32)) {
            d.reg = d.index;
            d.reg_native = n.gpr[d.reg];
            d.reg_interp = i.gpr[d.reg];
            return true;
        }
        if (one(SHADOW_KIND_HI, d.hi) || one(SHADOW_KIND_LO, d.lo)) return true;
        if (words(SHADOW_KIND_COP0, n.cop0, i.cop0, 32) || words(SHADOW_KIND_GTE_DATA, n.gte_data, i.gte_data, 32) ||
            words(SHADOW_KIND_GTE_CTRL, n.gte_ctrl, i.gte_ctrl, 32))
            return true;
        if (one(SHADOW_KIND_MULDIV_READY, n.muldiv_ready_cycle != i.muldiv_ready_cycle) ||
            one(SHADOW_KIND_GTE_READY, n.gte_ready_cycle != i.gte_ready_cycle))
            return true;
        for (int k = 0; k < 33; ++k) {
            if (n.ld_credit[k] == i.ld_credit[k]) continue;
            d.kind = SHADOW_KIND_LD_CREDIT;
            d.index = k;
            return true;
        }
        if (one(SHADOW_KIND_LD_WAIT, n.ld_wait_reg != i.ld_wait_reg) ||
            one(SHADOW_KIND_LD_LAST, n.ld_last_reg != i.ld_last_reg) ||
            one(SHADOW_KIND_LD_PENDING_REG, n.ld_pending_reg != i.ld_pending_reg) ||
            one(SHADOW_KIND_LD_PENDING_LATENCY, n.ld_pending_latency != i.ld_pending_latency))
            return true;
        if (elapsed_native != elapsed_interp) {
            d.kind = SHADOW_KIND_CYCLES;
            // The register fields carry the cycle counts for this kind, cut to 32 bits; the full
            // counts are in cycle_native and cycle_interp.
            d.reg_native = uint32_t(elapsed_native);
            d.reg_interp = uint32_t(elapsed_interp);
            return true;
        }
        return false;
    }
};

ShadowDivergence blank_record(uint32_t addr)
{
    ShadowDivergence d{};
    d.seq = g_shadow.calls;
    d.addr = addr;
    // -1 stands for none, because 0 is a valid index and register number.
    d.index = -1;
    d.reg = -1;
    d.ram_off = -1;
    return d;
}

// Adds to the divergence count, keeps the full register files of the first one, and stores a short
// record while there is room. The failure is also charged to the candidate through
// overlay_candidate_diff_failed; a non-zero answer there is logged as a blacklisting.
void note_divergence(int ci, const CandidateView& c, ShadowDivergence d, const CPUState& native,
                     const CPUState& interp)
{
    ++g_shadow.divergences;
    if (overlay_candidate_diff_failed(ci, s_sched_bail)) {
        char line[96];
        snprintf(line, sizeof line, "blacklist shadow scheduler divergence 0x%08X", c.addr);
        overlay_loader_log_message(line);
    }
    if (!g_shadow.detail.captured) {
        ShadowDetail& det = g_shadow.detail;
        det.captured = 1;
        det.addr = c.addr;
        memcpy(det.native_gpr, native.gpr, sizeof det.native_gpr);
        memcpy(det.interp_gpr, interp.gpr, sizeof det.interp_gpr);
        det.native_hi = native.hi;
        det.native_lo = native.lo;
        det.interp_hi = interp.hi;
        det.interp_lo = interp.lo;
    }
    if (g_shadow.nrecords >= SHADOW_RECORD_CAP) return;
    int same = 0;
    for (int k = 0; k < g_shadow.nrecords; ++k) same += g_shadow.records[k].addr == c.addr;
    // Limits one address's share, so a function that keeps diverging cannot fill the table and
    // crowd out others.
    if (same >= SHADOW_RECORDS_PER_ADDR) return;
    d.addr = c.addr;
    g_shadow.records[g_shadow.nrecords++] = d;
}

// Replays the candidate on replay (a copy of the start state); false when the replay could not
// start. The trace values land in d.
bool replay_native(CPUState& replay, int ci, uint32_t ra, uint64_t start_cycle, uint64_t* end_cycle,
                   ShadowDivergence& d, bool* trace_matched)
{
    // Each begin is tried only if the one before succeeded, so after a failure the flags tell
    // which replays are open and must be closed.
    bool ls = ls_shadow_replay_begin() != 0;
    bool ic = ls && psx_icache_shadow_replay_begin() != 0;
    bool cyc = ic && psx_cycle_replay_begin(start_cycle) != 0;
    bool gte = cyc && gte_replay_side_effects_begin() != 0;
    if (!gte) {
        if (cyc) psx_cycle_replay_end();
        if (ic) psx_icache_shadow_replay_end();
        if (ls) ls_shadow_abort();
        psx_icache_shadow_abort();
        return false;
    }
    // Set after the last begin: an escape that finds it set closes the replays, so they must be
    // open by then.
    s_shadow_cand = ci;
    overlay_run_candidate(&replay, ci);
    // A non-zero pc means the native code left with somewhere still to go. Such targets are
    // dispatched until pc is 0 or reaches the return address, a bail is raised or the limit is
    // hit. Addresses are compared physically, so a return through another segment mirror still
    // ends the loop.
    for (int cont = 0; replay.pc && !g_psx_call_bail && cont < CONTINUATION_LIMIT &&
                       (replay.pc & psx::PHYS_MASK) != (ra & psx::PHYS_MASK);
         ++cont) {
        uint32_t from = replay.pc;
        replay.pc = 0;
        int phase = g_exec_phase;
        g_exec_phase = NESTED_CALL_PHASE;
        psx_dispatch_call(&replay, from, ra);
        g_exec_phase = phase;
    }
    s_shadow_cand = -1;
    gte_replay_side_effects_end();
    *end_cycle = psx_cycle_replay_end();
    psx_icache_shadow_replay_end();
    int ops = 0, kind = 0, pc = 0, addr = 0, expected = 0, actual = 0;
    *trace_matched = ls_shadow_replay_end(&ops, &kind, &pc, &addr, &expected, &actual) != 0;
    d.replay_ops = static_cast<uint32_t>(ops);
    d.trace_kind = static_cast<uint32_t>(kind);
    d.trace_pc = static_cast<uint32_t>(pc);
    d.trace_addr = static_cast<uint32_t>(addr);
    d.trace_expected = static_cast<uint32_t>(expected);
    d.trace_actual = static_cast<uint32_t>(actual);
    psx_icache_shadow_abort();
    return true;
}

}  // namespace

ShadowState g_shadow;

void overlay_loader_set_diff_mode(int on) { s_diff_mode = on != 0; }
void overlay_loader_set_diff_address(uint32_t address) { s_diff_addr = address & psx::PHYS_MASK; }
int overlay_loader_get_diff_mode() { return s_diff_mode; }
int overlay_loader_in_shadow() { return s_in_shadow; }
int overlay_shadow_replaying(int ci) { return ci >= 0 && s_shadow_cand == ci ? 1 : 0; }

int cand_selected_for_diff(int ci)
{
    CandidateView c;
    if (!overlay_candidate_view(ci, &c)) return 0;
    // With no address set, each valid candidate is selected. Otherwise it must start at the
    // address, cover it, or share bytes with a candidate that starts there: for 0x10000, one
    // holding 0x10100 to 0x101FF is chosen if the candidate at 0x10000 runs to 0x1017F.
    if (s_diff_addr == 0 || c.addr == s_diff_addr || covers(c, s_diff_addr)) return 1;
    for (int k = 0, n = overlay_candidate_count(); k < n; ++k) {
        CandidateView o;
        if (overlay_candidate_view(k, &o) && o.addr == s_diff_addr && ranges_overlap(c, o)) return 1;
    }
    return 0;
}

int overlay_shadow_gate(int ci, uint32_t diff_passes, uint32_t address)
{
    if (!s_diff_mode || s_in_shadow || (address & psx::PHYS_MASK) <= DIFF_MIN_ADDRESS) return 0;
    // The pass limit applies only while no address is chosen; with one set, comparing goes on past
    // it.
    if (s_diff_addr == 0 && diff_passes >= SHADOW_PASS_LIMIT) return 0;
    return cand_selected_for_diff(ci);
}

// Runs the guest call once for real and judges the candidate against it. The interpreter works on
// *cpu, so its result is what the guest keeps whatever the verdict; the replay gets its own copy.
// Order matters: the start state and cycle are taken before interpretation, recording ends before
// the replay begins, and host values go back before the flag is dropped.
void run_shadow_diff(CPUState* cpu, int ci, uint32_t address)
{
    CandidateView c{};
    overlay_candidate_view(ci, &c);
    s_in_shadow = 1;
    s_epoch = psx_exception_setjmp_epoch();
    save_host();
    overlay_loader_set_irq_suppress(1, 0);
    overlay_loader_set_native_exec(0);
    s_sched_bail = 0;
    const CPUState start = *cpu;
    const uint32_t ra = cpu->gpr[31];
    const uint64_t start_cycle = psx_get_cycle_count();

    int icache = psx_icache_shadow_record_begin();
    // Without both recordings there is nothing to compare, but the guest still needs the call, so
    // it runs here interpreted and is counted as skipped.
    if (!icache || !ls_shadow_record_begin()) {
        interpret_call(cpu, address, ra);
        ++g_shadow.calls;
        ++g_shadow.skipped;
        psx_icache_shadow_abort();
        restore_host();
        leave();
        return;
    }
    interpret_call(cpu, address, ra);
    ShadowDivergence d = blank_record(c.addr);
    int exception_seen = 0, trace_ops = 0;
    bool recorded = ls_shadow_record_end(&trace_ops, &exception_seen) != 0;
    d.trace_ops = static_cast<uint32_t>(trace_ops);
    ++g_shadow.calls;
    d.seq = g_shadow.calls;
    const CPUState interp = *cpu;
    const uint64_t interp_end = psx_get_cycle_count();
    // An exception during the recording makes the run count as skipped: neither a pass nor a
    // failure for the candidate.
    if (!recorded || exception_seen) {
        ++g_shadow.skipped;
        psx_icache_shadow_abort();
        restore_host();
        leave();
        return;
    }

    CPUState replay = start;
    uint64_t native_end = start_cycle;
    bool trace_matched = false;
    bool started = replay_native(replay, ci, ra, start_cycle, &native_end, d, &trace_matched);
    restore_host();
    bool diverged;
    if (!started || !trace_matched) {
        d.kind = SHADOW_KIND_REPLAY;
        diverged = true;
    } else {
        // Both are lengths from the same start: from 1000, ends of 1050 and 1052 give 50 against
        // 52, a divergence of kind CYCLES if nothing earlier differs.
        d.cycle_native = native_end - start_cycle;
        d.cycle_interp = interp_end - start_cycle;
        diverged = Compare{replay, interp, d}.run(d.cycle_native, d.cycle_interp);
        // Equal states do not pass if a thread switch cut the replay short; a state difference
        // found first keeps its own kind.
        if (!diverged && s_sched_bail) {
            d.kind = SHADOW_KIND_SCHED_BAIL;
            diverged = true;
        }
    }
    if (diverged) note_divergence(ci, c, d, replay, interp);
    else overlay_candidate_diff_passed(ci);
    leave();
}

// Ends a shadow run that an escape leaves by a long jump.
static void shadow_escape_cleanup()
{
    // A jump out of the native half skips the closing calls in replay_native, so the GTE and cycle
    // replays are ended here and the candidate is charged with a failed diff.
    if (s_shadow_cand >= 0) {
        overlay_candidate_diff_failed(s_shadow_cand, 0);
        gte_replay_side_effects_end();
        psx_cycle_replay_end();
        ++g_shadow.escapes_native;
        gte_precision_speculative_end();
    }
    psx_icache_shadow_abort();
    ls_shadow_abort();
    ++g_shadow.escapes;
    restore_host();
    s_shadow_cand = -1;
    s_in_shadow = 0;
}

void overlay_loader_shadow_escape_fixup(uint64_t epoch, uint32_t status)
{
    // A jump with epoch 5 ends a run started at epoch 5 or later; one started at 4 carries on. The
    // deferred-interrupt fixup is made in both cases.
    if (s_in_shadow && s_epoch >= epoch) shadow_escape_cleanup();
    overlay_irq_defer_escape_fixup(epoch, status);
}

void overlay_loader_shadow_scheduler_escape_fixup()
{
    if (s_in_shadow) shadow_escape_cleanup();
    overlay_irq_defer_escape_fixup(0, 0);
}

// Answers 0 outside a replay. Inside one it sets two flags: g_psx_call_bail stops the continuation
// loop, and s_sched_bail reaches the verdict.
int overlay_loader_shadow_native_thread_switch_bail()
{
    if (s_shadow_cand < 0) return 0;
    s_sched_bail = 1;
    g_psx_call_bail = 1;
    return 1;
}

void overlay_loader_get_shadow_summary(uint64_t* runs, uint64_t* divergences, uint32_t* first_divergent)
{
    if (runs) *runs = g_shadow.calls;
    if (divergences) *divergences = g_shadow.divergences;
    if (first_divergent) *first_divergent = g_shadow.detail.captured ? g_shadow.detail.addr : 0;
}

void shadow_set_interpreter_for_tests(int (*run)(CPUState*, uint32_t, uint32_t)) { s_interpret = run; }

// s_saved and s_epoch need no reset, since a run writes both before they are read.
void shadow_reset_for_tests()
{
    g_shadow = ShadowState{};
    s_diff_mode = 0;
    s_diff_addr = 0;
    s_in_shadow = 0;
    s_shadow_cand = -1;
    s_sched_bail = 0;
    s_interpret = nullptr;
}
