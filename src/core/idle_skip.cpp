// Idle-loop skip: a loop that only polls RAM between interrupt checks is recognised
// and the clock jumps to just past the next event that could end it.
#include "core/core.h"
#include "core/device_hooks.h"
#include "core/env_switches.h"
#include "core/idle_skip.h"

#include "core/records.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

int32_t g_idle_skip_enabled = -1;
int32_t g_idle_note_suppress = 0;
uint64_t g_idle_skip_cycles = 0;
uint64_t g_idle_skip_count = 0;
uint32_t g_idle_skip_last_pc = 0;
uint32_t g_idle_skip_last_quantum = 0;

namespace {

constexpr int PROGRESS_NONE = -2;
constexpr int32_t COUNT_DOWN = -1;
constexpr uint64_t MAX_QUANTUM = 0x8000;
constexpr uint32_t MAX_STREAK = 1000000;
constexpr uint32_t STREAK_TO_SKIP = 3;
constexpr uint64_t MAX_SKIP = 1200000;
constexpr uint32_t LINE_SPU_BIT = 9;

uint32_t s_idle_pc = 0;
uint32_t s_idle_streak = 0;
uint32_t s_idle_quantum = 0;
int s_idle_progress_reg = PROGRESS_NONE;
int32_t s_idle_progress_delta = 0;
bool s_idle_have_snap = false;
uint64_t s_idle_last_cycle = 0;
uint64_t s_idle_last_stores = 0;
uint64_t s_idle_last_mmio = 0;
uint32_t s_idle_gpr[32] = {};
uint32_t s_idle_hi = 0;
uint32_t s_idle_lo = 0;

void reset_pattern()
{
    s_idle_streak = 0;
    s_idle_quantum = 0;
    s_idle_progress_reg = PROGRESS_NONE;
    s_idle_progress_delta = 0;
}

void remember_clock_and_counts()
{
    s_idle_last_cycle = psx_get_cycle_count();
    s_idle_last_stores = g_guest_store_count;
    s_idle_last_mmio = g_mmio_access_count;
}

void snapshot(const CPUState* ctx)
{
    std::memcpy(s_idle_gpr + 1, ctx->gpr + 1, 31 * sizeof(uint32_t));
    s_idle_hi = ctx->hi;
    s_idle_lo = ctx->lo;
    s_idle_have_snap = true;
    remember_clock_and_counts();
}

bool quiet_since_last() { return g_guest_store_count == s_idle_last_stores && g_mmio_access_count == s_idle_last_mmio; }

bool must_forget(uint32_t pc)
{
    return pc == 0 || psx_get_in_exception() != 0 || g_psx_call_bail != 0 || g_precise_mode != 0 || g_ls_mode != 0;
}

// The progress register of this iteration: PROGRESS_NONE, a register number, or -1 for
// a change this detector does not accept.
int classify_registers(const CPUState* ctx)
{
    if (ctx->hi != s_idle_hi || ctx->lo != s_idle_lo)
        return -1;
    int changed = PROGRESS_NONE;
    for (int r = 1; r < 32; ++r) {
        if (ctx->gpr[r] == s_idle_gpr[r])
            continue;
        if (changed != PROGRESS_NONE || ctx->gpr[r] != s_idle_gpr[r] - 1)
            return -1;
        changed = r;
    }
    return changed;
}

// Step of the pattern: the quantum and the progress must repeat for the streak to grow.
void note_iteration(uint64_t diff, int progress_reg)
{
    int32_t delta = progress_reg == PROGRESS_NONE ? 0 : COUNT_DOWN;
    if (diff == 0 || diff > MAX_QUANTUM) {
        reset_pattern();
        return;
    }
    if (diff == s_idle_quantum && progress_reg == s_idle_progress_reg && delta == s_idle_progress_delta) {
        s_idle_streak = std::min(s_idle_streak + 1, MAX_STREAK);
        return;
    }
    s_idle_quantum = uint32_t(diff);
    s_idle_progress_reg = progress_reg;
    s_idle_progress_delta = delta;
    s_idle_streak = 1;
}

void try_skip(CPUState* ctx, uint32_t pc)
{
    // Devices are caught up lazily: bring them to now so the horizon is measured from now.
    psx_devices_mmio_sync();
    uint64_t h = psx_idle_cycles_to_next_observable_event();
    uint64_t quantum = s_idle_quantum;
    if (quantum >= h)
        return;
    uint64_t iterations = (quantum + h - 1) / quantum;
    if (s_idle_progress_reg != PROGRESS_NONE) {
        uint32_t k = ctx->gpr[s_idle_progress_reg];
        if (k < 2)
            return;
        iterations = std::min<uint64_t>(iterations, k - 1);
    }
    uint64_t skip = quantum * iterations;
    if (skip > MAX_SKIP)
        return;
    if (s_idle_progress_reg != PROGRESS_NONE)
        ctx->gpr[s_idle_progress_reg] -= uint32_t(iterations);
    g_idle_skip_cycles += skip;
    ++g_idle_skip_count;
    g_idle_skip_last_pc = pc;
    g_idle_skip_last_quantum = uint32_t(quantum);
    psx_advance_cycles(uint32_t(skip));
    s_idle_streak = 0;
    snapshot(ctx);
}

} // namespace

int psx_idle_skip_is_enabled()
{
    if (g_runtime_hooks.netplay_active() || g_diagnostics_hooks.selfcheck_enabled())
        return 0;
    if (g_idle_skip_enabled < 0) {
        const char* v = std::getenv("PSX_IDLE_SKIP");
        g_idle_skip_enabled = (v && v[0] == '1') ? 1 : 0;
    }
    return g_idle_skip_enabled;
}

void psx_idle_skip_switch_reset() { g_idle_skip_enabled = -1; }

uint32_t psx_idle_cycles_to_next_observable_event()
{
    uint32_t ev = interrupts_cycles_to_vblank();
    ev = std::min(ev, timers_cycles_to_irq(int(i_mask)));
    ev = std::min(ev, g_device_hooks.cdrom_cycles_to_irq(i_mask));
    ev = std::min(ev, g_device_hooks.dma_cycles_to_irq(i_mask));
    ev = std::min(ev, g_device_hooks.sio_cycles_to_irq(i_mask));
    if (i_mask & (1u << LINE_SPU_BIT))
        ev = std::min(ev, psx_spu_sample_event_cycles_to_next());
    return std::max(ev, 1u);
}

void psx_idle_detector_reset(uint64_t cycle)
{
    s_idle_pc = 0;
    reset_pattern();
    s_idle_have_snap = false;
    s_idle_last_cycle = cycle;
}

void psx_idle_note_check(CPUState* ctx, uint32_t pc)
{
    if (!psx_idle_skip_is_enabled() || g_ls_replay_active || g_idle_note_suppress)
        return;
    if (must_forget(pc)) {
        s_idle_pc = 0;
        return;
    }
    if (pc != s_idle_pc) {
        s_idle_pc = pc;
        reset_pattern();
        s_idle_have_snap = false;
        remember_clock_and_counts();
        return;
    }
    if (!s_idle_have_snap) {
        reset_pattern();
        if (quiet_since_last())
            snapshot(ctx);
        else
            remember_clock_and_counts();
        return;
    }
    int progress = quiet_since_last() ? classify_registers(ctx) : -1;
    if (progress == -1) {
        reset_pattern();
        snapshot(ctx);
        return;
    }
    note_iteration(psx_get_cycle_count() - s_idle_last_cycle, progress);
    snapshot(ctx);
    if (s_idle_streak > STREAK_TO_SKIP)
        try_skip(ctx, pc);
}
