// Precise slices: a generated block during which an interrupt is due runs instead through the
// interpreter, one instruction at a time with an interrupt check before each, until a place
// where generated code can take over again.
#include "core/env_switches.h"
#include "core/interpreter_internal.h"

#include "platform/platform.h"

#include <cstdlib>

// psx_slice_block_impl decides at the start of a block whether to take it over: it returns 0 when
// the block may run as generated and 1 once run_slice has run in its place. run_slice keeps the
// guest PC in Slice::c, calls deliver at most once, and from then on looks for a stopping place
// after each instruction. Each return from it goes through finish, which stores the PC in ctx and
// puts back the three mode flags saved at entry.
int32_t g_psx_precise_slice = 0;
int32_t g_precise_mode = 0;

uint64_t g_slice_fired = 0;
uint64_t g_slice_irq_taken = 0;
uint32_t g_slice_entry_deliverable = 0;
uint32_t g_slice_last_block = 0;
uint32_t g_slice_last_first_pc = 0;
uint32_t g_slice_last_first_insn = 0;
uint32_t g_slice_last_committed = 0;
uint32_t g_slice_last_istat = 0;
uint32_t g_slice_last_imask = 0;
uint32_t g_slice_last_sr = 0;
uint32_t g_slice_exit_pc = 0;
uint32_t g_slice_exit_reason = 0;
uint32_t g_slice_exit_iter = 0;
uint32_t g_slice_exit_want = 0;
uint32_t g_slice_exit_dispatchable = 0;
uint32_t g_slice_exit_dirty = 0;
uint32_t g_slice_exit_in_text = 0;

namespace {

using namespace interp;

constexpr uint32_t SLICE_LIMIT = 200000;
constexpr uint32_t SR_IEC = 1u << 0;
constexpr uint32_t SR_IM2 = 1u << 10;
constexpr uint32_t CAUSE_SW_BITS = 0x300;
constexpr int SITE_SLICE = 7;

enum ExitReason : uint32_t { EXIT_STOP = 1, EXIT_UNSUPPORTED = 2, EXIT_BAIL = 3, EXIT_LIMIT = 4 };

int s_always = -1;
platform::EnvNumber s_margin_env;

uint32_t margin()
{
    long m = platform::env_long(s_margin_env, "PSX_PRECISE_MARGIN", 0);
    if (m < 0)
        return 0;
    return m > long(UINT32_MAX) ? UINT32_MAX : uint32_t(m);
}

// Hardware interrupts need IEc and IM2, software ones IEc and their own mask bit. With SR 0x101
// and Cause 0x100, sw is 0x100 and the answer is yes although IM2 is clear; with SR 0x001 a
// pending i_stat bit alone is not enough.
bool deliverable(const CPUState* ctx)
{
    uint32_t sr = ctx->cop0[COP0_SR];
    uint32_t sw = sr & ctx->cop0[COP0_CAUSE] & CAUSE_SW_BITS;
    bool pending = (i_stat & i_mask) != 0 || sw != 0;
    return pending && psx_get_in_exception() == 0 && (sr & SR_IEC) && ((sr & SR_IM2) || sw != 0);
}

bool is_dirty(uint32_t pc) { return dirty_ram_is_dirty(pc & PHYS_MASK) != 0; }
bool in_text(uint32_t pc) { return psx_game_address_in_text(pc) != 0; }

uint32_t word_at(CPUState* ctx, uint32_t pc)
{
    return (pc & psx_cycles_detail::RAM_SELECT_BITS) == 0 ? fetch_word(pc & PHYS_MASK) : ctx->read_word(pc);
}

struct Slice {
    CPUState* ctx;
    uint32_t c;
    // Counts loop passes that went on, so a pass that only delivers an interrupt adds one without
    // running an instruction.
    uint32_t i;
    bool delivered;
    int saved_precise, saved_interp, saved_phase;
};

// Delivers the deliverable interrupt with c as the resume PC; c becomes where the guest goes on.
void deliver(Slice& s, bool count_async)
{
    CPUState* ctx = s.ctx;
    g_slice_last_committed = s.c;
    g_slice_last_istat = i_stat;
    g_slice_last_imask = i_mask;
    g_slice_last_sr = ctx->cop0[COP0_SR];
    ctx->pc = s.c;
    g_dirty_safe_resume_pc = s.c;
    int saved_site = g_cosim_dirty_pump_site;
    g_cosim_dirty_pump_site = SITE_SLICE;
    dirty_ram_note_irq_pump();
    psx_check_interrupts(ctx);
    // A nonzero PC after the check is where the guest goes on. Zero means it resumes at s.c, which
    // therefore stays as it was.
    if (ctx->pc != 0)
        s.c = ctx->pc;
    else if (count_async)
        ++g_async_rfe_fire_count;
    g_dirty_safe_resume_pc = 0;
    g_cosim_dirty_pump_site = saved_site;
    ++g_slice_irq_taken;
    ctx->pc = s.c;
}

int finish(Slice& s, uint32_t reason, uint32_t want)
{
    uint32_t c = s.c;
    s.ctx->pc = c;
    g_slice_exit_pc = c;
    g_slice_exit_reason = reason;
    g_slice_exit_iter = s.i;
    g_slice_exit_want = want;
    bool dirty = is_dirty(c), text = in_text(c);
    // Outside the game text, or on a dirty page, the dispatcher can take any PC; in clean text
    // only a function entry will do. This is the same condition as stop_point.
    g_slice_exit_dispatchable = (!text || dirty) ? 1 : uint32_t(psx_game_is_function_entry(c) != 0);
    g_slice_exit_dirty = dirty;
    g_slice_exit_in_text = text;
    g_precise_mode = s.saved_precise;
    g_dirty_interp_active = s.saved_interp;
    g_exec_phase = s.saved_phase;
    return 1;
}

// Stop test and instruction count: >0 when the slice ends (its result is finish's).
bool stop_point(uint32_t c) { return !in_text(c) || is_dirty(c) || psx_game_is_function_entry(c) != 0; }

// Step 6 of the loop: 1 when the slice must end (already finished), 0 to go on.
int stop_or_count(Slice& s)
{
    if (stop_point(s.c))
        return finish(s, EXIT_STOP, 1);
    if (++s.i >= SLICE_LIMIT)
        return finish(s, EXIT_LIMIT, 0);
    return 0;
}

int run_slice(Slice& s)
{
    CPUState* ctx = s.ctx;
    for (;;) {
        if (!s.delivered && deliverable(ctx)) {
            deliver(s, true);
            if (stop_or_count(s))
                return 1;
            s.delivered = true;
            continue;
        }
        g_unsupported_seen = 0;
        uint32_t next = 0;
        int r = exec_one_fetched(ctx, s.c, word_at(ctx, s.c), &next);
        ++g_dirty_ram_insns_run;
        // s.c has not been advanced yet, so the slice ends with the PC on the unsupported
        // instruction itself.
        if (g_unsupported_seen)
            return finish(s, EXIT_UNSUPPORTED, 0);
        s.c = r == 0 ? next : ctx->pc;
        ctx->pc = s.c;
        // After the delivery every instruction is followed by the stop test. Before it,
        // straight-line code runs past function entries and only a control transfer is tested,
        // since leaving early would hand back to generated code with the interrupt still to come.
        if (s.delivered) {
            if (g_psx_call_bail)
                return finish(s, EXIT_BAIL, 0);
            if (stop_or_count(s))
                return 1;
            continue;
        }
        if (deliverable(ctx)) {
            deliver(s, false);
            if (g_psx_call_bail)
                return finish(s, EXIT_BAIL, ctx->cop0[COP0_SR] & SR_IEC);
            s.delivered = true;
            if (stop_or_count(s))
                return 1;
            continue;
        }
        if (g_psx_call_bail)
            return finish(s, EXIT_BAIL, 0);
        if (r != 0) {
            if (stop_or_count(s))
                return 1;
            continue;
        }
        if (++s.i >= SLICE_LIMIT)
            return finish(s, EXIT_LIMIT, 0);
    }
}

} // namespace

int psx_precise_slice_init_from_env()
{
    g_psx_precise_slice = platform::env_rule_on(std::getenv("PSX_PRECISE_SLICE"), platform::SwitchRule::StartsWithOne);
    return g_psx_precise_slice;
}

// Puts both cached settings back to unread, so the next block considered reads the environment
// again. g_psx_precise_slice keeps its value until the init function runs.
void psx_precise_slice_switches_reset()
{
    s_always = -1;
    s_margin_env = {};
}

int psx_slice_block_impl(CPUState* ctx, uint32_t block_pc, uint32_t instruction_count, uint32_t force)
{
    // Only blocks of the game's generated text are sliced: BIOS and kernel blocks have no
    // reference text to run instead (their ROM-image form reads as zeros).
    if (!g_psx_precise_slice || g_precise_mode || psx_get_in_exception() || !in_text(block_pc))
        return 0;
    int always = platform::env_switch(s_always, "PSX_PRECISE_ALWAYS", platform::SwitchRule::StartsWithOne);
    uint32_t m = margin();
    // The sum saturates, because a wrapped small window would look as if the block ended before
    // the event. With 20 instructions and no margin, an event 21 cycles away leaves the block
    // alone, while one 20 cycles away starts a slice.
    uint32_t window = instruction_count + m < instruction_count ? UINT32_MAX : instruction_count + m;
    uint32_t e = cycles_to_next_event();
    bool now = deliverable(ctx);
    if (!now && !always && window < e && !force)
        return 0;

    g_slice_entry_deliverable = now ? 1 : 0;
    ++g_slice_fired;
    // The flags must be captured here, before the next lines overwrite them, as finish restores
    // them from this copy.
    Slice s{ctx, block_pc, 0, false, g_precise_mode, g_dirty_interp_active, g_exec_phase};
    g_precise_mode = 1;
    g_dirty_interp_active = 1;
    g_exec_phase = 1;
    ctx->pc = block_pc;
    g_slice_last_block = block_pc;
    g_slice_last_first_pc = block_pc;
    g_slice_last_first_insn = word_at(ctx, block_pc);
    // ExitReason starts at 1, so a reason of 0 shows a slice that has not passed through finish.
    g_slice_exit_pc = g_slice_exit_reason = g_slice_exit_iter = g_slice_exit_want = 0;
    g_slice_exit_dispatchable = 0;
    g_slice_exit_dirty = is_dirty(block_pc);
    g_slice_exit_in_text = in_text(block_pc);
    return run_slice(s);
}
