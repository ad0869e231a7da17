// Calls from interpreted code into native code: intact game routines entered on the host stack
// under a checked call contract, native overlay callees, and nested guest calls through the
// dispatcher for everything else (BIOS and kernel routines above all).
#include "core/interpreter_internal.h"
#include "core/extension_hooks.h"

#include "core/records.h"
#include "platform/platform.h"

#include <algorithm>

// Carries out a call made by interpreted code by trying, in order, an intact game routine, an
// overlay callee, interpretation of the callee and a dispatched guest call. interp_mixed_call runs
// that sequence and returns 0 with *next set to the link when the caller's straight line goes on,
// or 1 when it ends, with ctx->pc or the bail flag saying how. Before each native attempt ctx->pc
// is cleared, so a nonzero value afterwards means the callee left an address to continue at. A
// bail is the shared flag g_psx_call_bail, which unwinds nested calls until psx_call_contract
// finds the frame it belongs to.
int g_mixed_depth = 0;
uint32_t g_nl_exit_code = 0;
// Half-open range of call addresses to watch: a low bound not below the high one, such as both
// being 0, turns the watch off.
uint32_t g_callret_lo = 0;
uint32_t g_callret_hi = 0;
uint64_t g_callret_seq = 0;
CallRetRecord g_callret_ring[CALLRET_RING_SIZE] = {};

namespace {

using namespace interp;

constexpr uint32_t HOT_LOOP_PC = 0x8001A954;
// No bit of this mask is set for an address in the lowest 64 KB of a segment: 0x80001234 gives 0,
// 0x80010000 gives 0x10000.
constexpr uint32_t LOW_64K_BITS = 0x1FFF0000;
constexpr uint32_t ERASED_WORD = 0xFFFFFFFF;
constexpr uint32_t ERASED_WORD_ALT = 0xFFFFFFFD;
constexpr long DEFAULT_STACK_KB = 700;
constexpr long MIN_STACK_KB = 64;
constexpr int PUMP_SITE_MIXED_CALL = 5;

// Outcome codes of a mixed-mode call.
enum : uint32_t {
    OUT_FOLLOWED = 1,
    OUT_INTERPRET_CALLEE = 14,
    // A flag ORed onto a return code when the interrupt check moved execution away from the link:
    // 5 becomes 0x105, 13 becomes 0x10D.
    OUT_REDIRECTED = 0x100,
    NL_BAIL = 11,
    NL_LEFT_PC = 12,
    NL_RETURNED = 13,
};

// The outcomes of a native callee: bail, next PC, contract breach, proper return.
struct NativeOutcomes {
    uint32_t bail, next_pc, breach, returned;
};
constexpr NativeOutcomes ROUTINE_OUTCOMES = {2, 3, 4, 5};
constexpr NativeOutcomes OVERLAY_OUTCOMES = {7, 8, 9, 10};

int s_mixed_owner = -1;
platform::EnvNumber s_mixed_stack_kb;

// The host stack base of the running thread or fiber, looked up once per fiber.
struct StackBaseCache {
    const platform::Fiber* fiber = nullptr;
    uintptr_t high = 0;
    bool known = false;
};
thread_local StackBaseCache t_stack_base;

bool host_stack_base(uintptr_t& high)
{
    const platform::Fiber* f = platform::fiber_current();
    // The cache holds one fiber at a time, so running on another fiber forces a new lookup. The
    // known flag separates a cached null fiber from an empty cache.
    if (!t_stack_base.known || t_stack_base.fiber != f) {
        platform::StackRange r;
        if (!platform::current_stack(r))
            return false;
        t_stack_base = {f, r.high, true};
    }
    high = t_stack_base.high;
    return true;
}

// Whether the host stack in use exceeds the limit for a native entry from interpreted code.
bool host_stack_too_deep()
{
    if (!platform::env_switch(s_mixed_owner, "PSX_MIXED_OWNER", platform::SwitchRule::DefaultOn))
        return false;
    // The lower bound also keeps zero or negative settings out of the unsigned conversion below.
    // The default of 700 allows 716800 bytes.
    long kb = std::max(platform::env_long(s_mixed_stack_kb, "PSX_MIXED_STACK_KB", DEFAULT_STACK_KB), MIN_STACK_KB);
    uintptr_t high = 0;
    if (!host_stack_base(high))
        return false;
    uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    // The stack grows down from high, so the difference is the depth in use. Testing here < high
    // first keeps the subtraction from wrapping.
    return here < high && high - here > uintptr_t(kb) * 1024;
}

// Raises a bail towards the address now in RA, which is where the guest's own return went; link
// and sp0 are recorded as what the call expected.
void start_bail(CPUState* ctx, uint32_t link, uint32_t sp0)
{
    ++g_psx_bail_first;
    g_psx_call_bail = 1;
    psx_bail_record(link, sp0, ctx->gpr[REG_RA], ctx->gpr[REG_SP]);
    ctx->pc = ctx->gpr[REG_RA];
}

bool contract_holds(const CPUState* ctx, uint32_t link, uint32_t sp0)
{
    return ctx->gpr[REG_SP] == sp0 && low_match(ctx->gpr[REG_RA], link);
}

// The call/return watch record of one JALR, open from the call to its end.
struct Watch {
    CallRetRecord* rec = nullptr;

    void open(const CPUState* ctx, uint32_t call_pc, uint32_t target)
    {
        // Masking the sequence number picks the slot, which needs a power-of-two ring size; the
        // oldest record is overwritten once the ring is full.
        rec = &g_callret_ring[g_callret_seq++ & (CALLRET_RING_SIZE - 1)];
        *rec = {};
        rec->cycle = psx_get_cycle_count();
        rec->frame = uint32_t(s_frame_count);
        rec->call_pc = call_pc;
        rec->target = target;
        rec->sp = ctx->gpr[REG_SP];
        rec->ra = ctx->gpr[REG_RA];
        rec->s0 = ctx->gpr[REG_S0];
        rec->s3 = ctx->gpr[REG_S3];
        // This counter and the next two hold their starting values until close turns them into
        // differences: 40 at the call and 43 at the end leaves 3.
        rec->static_hits = uint32_t(g_dispatch_static_hits);
        rec->blocks_run = uint32_t(g_dirty_ram_blocks_run);
        rec->exception_entries = exception_entries();
    }

    static uint32_t exception_entries()
    {
        uint64_t entries = 0;
        psx_get_freeze_diag(nullptr, nullptr, nullptr, nullptr, &entries, nullptr);
        return uint32_t(entries);
    }

    // Hands result back unchanged so that an exit path can close the record and return in one
    // statement. Without an opened record it does nothing else.
    int close(const CPUState* ctx, uint32_t outcome, int result)
    {
        if (!rec)
            return result;
        rec->outcome = outcome;
        rec->pc = ctx->pc;
        rec->ra_after = ctx->gpr[REG_RA];
        rec->sp_after = ctx->gpr[REG_SP];
        rec->s0_after = ctx->gpr[REG_S0];
        rec->s3_after = ctx->gpr[REG_S3];
        rec->v0 = ctx->gpr[REG_V0];
        rec->bail = uint32_t(g_psx_call_bail);
        rec->rfe_pending = g_rfe_escape_pending;
        rec->escape_reason = g_exc_escape_reason;
        rec->in_exception = psx_get_in_exception();
        rec->static_hits = uint32_t(g_dispatch_static_hits) - rec->static_hits;
        rec->blocks_run = uint32_t(g_dirty_ram_blocks_run) - rec->blocks_run;
        rec->exception_entries = exception_entries() - rec->exception_entries;
        rec->func_addr = g_debug_current_func_addr;
        return result;
    }
};

// After a native callee ran: a bail or a PC it left ends the straight line; otherwise the
// contract and the interrupt check at the return address decide.
int after_native(CPUState* ctx, const NativeOutcomes& codes, bool check_contract, uint32_t link, uint32_t sp0,
                 uint32_t* next, Watch& watch)
{
    // The bail test comes first because a bail also leaves a nonzero ctx->pc, which would
    // otherwise be reported as an ordinary next PC.
    if (g_psx_call_bail)
        return watch.close(ctx, codes.bail, 1);
    if (ctx->pc != 0)
        return watch.close(ctx, codes.next_pc, 1);
    if (check_contract && !contract_holds(ctx, link, sp0)) {
        start_bail(ctx, link, sp0);
        return watch.close(ctx, codes.breach, 1);
    }
    if (dirty_ram_pump_boundary(ctx, link, PUMP_SITE_MIXED_CALL))
        return watch.close(ctx, codes.returned | OUT_REDIRECTED, 1);
    ctx->pc = 0;
    *next = link;
    return watch.close(ctx, codes.returned, 0);
}

bool callee_interpretable(uint32_t target, bool jalr)
{
    if ((target & LOW_64K_BITS) == 0 || !dirty_ram_is_dirty(target & PHYS_MASK))
        return false;
    // A register call is accepted on the dirty mark alone, while a direct call must also find a
    // plausible instruction at the target.
    if (jalr)
        return true;
    uint32_t w = fetch_word(target & PHYS_MASK);
    return w != ERASED_WORD && w != ERASED_WORD_ALT && dirty_ram_word_looks_decodable(w);
}

} // namespace

int interp_enter_native(CPUState* ctx, uint32_t target)
{
    ++g_mixed_depth;
    if (PSX_UNLIKELY(g_lsf_hooked))
        ls_func_enter(target, ctx);
    // Saved and put back, not set to a fixed value, so that a nested entry returns to the phase of
    // the code around it.
    int saved_phase = g_exec_phase;
    g_exec_phase = 3;
    int r = psx_dispatch_game_intact(ctx, target);
    g_exec_phase = saved_phase;
    if (PSX_UNLIKELY(g_lsf_hooked))
        ls_func_exit(target, ctx, r);
    --g_mixed_depth;
    return r;
}

int interp_enter_compiled(CPUState* ctx, uint32_t target)
{
    if (target == HOT_LOOP_PC)
        site_count(g_site_interp);
    if (!psx_game_text_native_ok(target))
        return 0;
    if (host_stack_too_deep()) {
        // The dispatcher unwinds the guest call nest and runs target from a shallow host stack.
        ctx->pc = target;
        g_psx_call_bail = 1;
        // Reports an entry although nothing ran: after_native then sees the bail flag, and no
        // other way of making the call is tried.
        return 1;
    }
    // The routine's exit PC comes back to the interpreter.
    const PsxResumeOwner owner = g_psx_resume_owner;
    g_psx_resume_owner = {0, 0};
    const int entered = interp_enter_native(ctx, target);
    g_psx_resume_owner = owner;
    return entered;
}

// Decides after a call whether the caller goes on (0) or unwinds (1). A bail already under way
// ends here only if it aims at this link with this stack pointer; otherwise it passes to the next
// caller out. With no bail, a broken contract starts one.
int psx_call_contract(CPUState* ctx, uint32_t link, uint32_t sp0)
{
    if (g_psx_call_bail) {
        if (low_match(ctx->pc, link) && ctx->gpr[REG_SP] == sp0) {
            ctx->pc = 0;
            g_psx_call_bail = 0;
            ++g_psx_bail_resolved;
            return 0;
        }
        return 1;
    }
    if (contract_holds(ctx, link, sp0))
        return 0;
    start_bail(ctx, link, sp0);
    return 1;
}

int dispatch_nonlocal_call(CPUState* ctx, uint32_t target, uint32_t link, uint32_t* out)
{
    int saved_phase = g_exec_phase;
    g_exec_phase = 3;
    ctx->pc = 0;
    psx_dispatch_call(ctx, target, link);
    g_exec_phase = saved_phase;
    if (g_psx_call_bail) {
        g_nl_exit_code = NL_BAIL;
        return 1;
    }
    if (ctx->pc != 0) {
        g_nl_exit_code = NL_LEFT_PC;
        return 1;
    }
    // Set before the interrupt check, so a result of 1 together with this code tells
    // interp_mixed_call that the callee returned but the check redirected execution.
    g_nl_exit_code = NL_RETURNED;
    ctx->pc = link;
    dirty_ram_boundary_check(ctx, link, PUMP_SITE_MIXED_CALL);
    if (g_psx_call_bail)
        return 1;
    // A PC of 0 after the check is counted and treated as going on at the link; another address
    // that does not match the link ends the line.
    if (ctx->pc == 0 && link != 0)
        ++g_async_rfe_fire_count;
    else if (!low_match(ctx->pc, link))
        return 1;
    ctx->pc = 0;
    *out = link;
    return 0;
}

int callret_armed() { return g_callret_lo < g_callret_hi ? 1 : 0; }

int interp_mixed_call(CPUState* ctx, uint32_t call_pc, uint32_t target, uint32_t link_reg, bool jalr,
                      uint32_t* next)
{
    // Execution resumes past the call and its delay slot: a call at 0x80010000 links to
    // 0x80010008.
    uint32_t link = call_pc + 8;
    uint32_t sp0 = ctx->gpr[REG_SP];
    Watch watch;
    if (jalr && callret_armed() && call_pc >= g_callret_lo && call_pc < g_callret_hi)
        watch.open(ctx, call_pc, target);
    if (g_precise_mode || g_ls_replay_active) {
        ctx->pc = target;
        return watch.close(ctx, OUT_FOLLOWED, 1);
    }
    // A JALR that links through another register leaves RA unrelated to this call, so comparing RA
    // with the link would report a false breach.
    bool check_contract = !jalr || link_reg == REG_RA;
    ctx->pc = 0;
    if (interp_enter_compiled(ctx, target))
        return after_native(ctx, ROUTINE_OUTCOMES, check_contract, link, sp0, next, watch);
    // Cleared again so that nothing left by the declined attempt is taken for the overlay callee's
    // exit address.
    ctx->pc = 0;
    if (g_overlay_hooks.call_native(ctx, target))
        return after_native(ctx, OVERLAY_OUTCOMES, check_contract, link, sp0, next, watch);
    if (callee_interpretable(target, jalr)) {
        ctx->pc = target;
        return watch.close(ctx, OUT_INTERPRET_CALLEE, 1);
    }
    int r = dispatch_nonlocal_call(ctx, target, link, next);
    uint32_t code = g_nl_exit_code;
    if (code == NL_RETURNED && r)
        code |= OUT_REDIRECTED;
    return watch.close(ctx, code, r);
}
