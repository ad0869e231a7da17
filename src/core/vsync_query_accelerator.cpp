// Vsync-query accelerator: a native transcription of the SDK routine's path for the
// query argument -1, with the generated routine's per-instruction timing, loads, stack
// stores and interrupt checks; optionally the clock first jumps to the next device event
// when the call comes from a polling site during a CD-ROM load.
#include "core/core.h"
#include "core/device_hooks.h"
#include "core/vsync_query_internal.h"

#include "core/records.h"
#include "platform/json_text.h"


namespace {

// Answers a query by replaying the routine's effects on registers, stack, clock and interrupts
// without running its generated code. enter either declines with 0, before it has changed guest
// registers or the clock, so that the caller can run the routine itself, or returns 1 with ctx->pc
// at the return address. An accepted call may first jump the clock in event_horizon, then passes
// through the prologue and the epilogue in instruction order. That order must stay, since each
// step moves the clock that later loads and interrupt checks see.
constexpr uint32_t QUERY_CURRENT = 0xFFFFFFFFu;
constexpr uint32_t GPUSTAT_ADDR = 0x1F801814;
constexpr uint32_t TIMER1_VALUE_ADDR = 0x1F801110;
constexpr uint32_t SDK_DATA_HI = 0x80090000;
constexpr uint32_t HORIZON_MIN = 65;
constexpr uint32_t HORIZON_MAX = 1200000;
constexpr uint32_t CDROM_ALL_IRQS = 255;
constexpr int MAX_SITES = 48;
constexpr uint32_t FRAME_SIZE = 32;
// Offsets from the lowered stack pointer: with sp at 0x801FFF00 on entry, the frame starts at
// 0x801FFEE0 and RA goes to 0x801FFEF8.
constexpr uint32_t SLOT_RA = 24, SLOT_S1 = 20, SLOT_S0 = 16;

enum : uint32_t { R0 = 0, V0 = 2, V1 = 3, A0 = 4, S0 = 16, S1 = 17, SP = 29, RA = 31 };

// The bit number is the register number, so bit(SP) | bit(RA) is 0xA0000000.
constexpr uint32_t bit(uint32_t r) { return 1u << r; }

// The first count entries of sites are distinct and nonzero. hits and cycles add up the clock
// jumps credited to this list.
struct SiteList {
    uint32_t sites[MAX_SITES];
    int count;
    uint64_t hits;
    uint64_t cycles;
};

// Guest addresses of the routine and of the data words it reads. A func of 0 means not configured,
// which psx_vsync_query_hle_try tests.
struct Config {
    uint32_t func, counter, gpustat_ptr, timer1_ptr, timer1_cache;
};

Config s_cfg{};
int s_enabled = 1;
int s_horizon_enabled = 1;
int s_extra_horizon_enabled = 1;
int s_horizon_any = 0;
SiteList s_horizon{};
SiteList s_extra{};
uint64_t s_calls = 0, s_handled = 0, s_fallback_mode = 0, s_fallback_diagnostic = 0, s_fallback_layout = 0;

bool listed(const SiteList& list, uint32_t address)
{
    for (int i = 0; i < list.count; ++i)
        if (list.sites[i] == address)
            return true;
    return false;
}

void add_site(SiteList& list, uint32_t address)
{
    // Zero, a repeated address and anything beyond MAX_SITES are dropped without a signal to the
    // caller.
    if (address == 0 || listed(list, address) || list.count >= MAX_SITES)
        return;
    list.sites[list.count++] = address;
}

int set_switch(int& sw, int on)
{
    sw = on ? 1 : 0;
    return sw;
}

// Caller kind: 1 on the site list, 2 on the extra list, 0 otherwise.
int caller_kind(uint32_t ra)
{
    // An address on both lists counts as kind 1, so the switch for the extra list does not affect
    // it.
    if (listed(s_horizon, ra))
        return 1;
    return listed(s_extra, ra) ? 2 : 0;
}

void event_horizon(int kind)
{
    if (!s_horizon_enabled || !g_device_hooks.cdrom_load_in_progress())
        return;
    // s_horizon_any admits every caller, even one of kind 2 while the extra list is switched off.
    bool wanted = s_horizon_any || kind == 1 || (kind == 2 && s_extra_horizon_enabled);
    if (!wanted)
        return;
    // Devices are caught up lazily: bring them to now so the distance is measured from now.
    psx_devices_mmio_sync();
    uint32_t e = cycles_to_next_event();
    // An event closer than 65 cycles is not worth a jump, so the distance to the next CD-ROM
    // interrupt is tried instead. If the first answer is 40 and the second 20000, the clock moves
    // by 20000; if both are too small, it stays.
    if (e < HORIZON_MIN)
        e = g_device_hooks.cdrom_cycles_to_irq(CDROM_ALL_IRQS);
    if (e < HORIZON_MIN || e > HORIZON_MAX)
        return;
    psx_advance_cycles(e);
    // Callers of kind 0, let in by s_horizon_any, are credited to the main list.
    SiteList& list = kind == 2 ? s_extra : s_horizon;
    ++list.hits;
    list.cycles += e;
}

void step(CPUState* ctx, uint32_t mask) { psx_cyc_step(ctx, mask); }

void load(CPUState* ctx, uint32_t rt, uint32_t address, uint32_t sources)
{
    ctx->gpr[rt] = psx_cyc_load_word(ctx, address, rt, sources);
}

void store(CPUState* ctx, uint32_t pc, uint32_t address, uint32_t value)
{
    // Set before the write, so that it already names this store while write_word runs.
    g_debug_last_store_pc = pc;
    ctx->write_word(address, value);
}

// The routine's prologue and the read of the two register pointers (F+0 .. F+60).
void run_prologue(CPUState* ctx, const Config& c)
{
    uint32_t* r = ctx->gpr;
    const uint32_t f = c.func;
    // Each fetch covers the next four instructions, one 16-byte cache line, and must precede their
    // steps.
    psx_icache_fetch(ctx, f);
    step(ctx, bit(V0));
    r[V0] = SDK_DATA_HI;
    load(ctx, V0, c.gpustat_ptr, bit(V0));
    step(ctx, bit(V1));
    r[V1] = SDK_DATA_HI;
    load(ctx, V1, c.timer1_ptr, bit(V1));

    psx_icache_fetch(ctx, f + 16);
    step(ctx, bit(SP));
    r[SP] -= FRAME_SIZE;
    step(ctx, bit(SP) | bit(RA));
    // RA, S1 and S0 are saved before S0 and S1 are overwritten below; the epilogue reloads them
    // from these slots.
    store(ctx, f + 20, r[SP] + SLOT_RA, r[RA]);
    step(ctx, bit(SP) | bit(S1));
    store(ctx, f + 24, r[SP] + SLOT_S1, r[S1]);
    step(ctx, bit(SP) | bit(S0));
    store(ctx, f + 28, r[SP] + SLOT_S0, r[S0]);

    psx_icache_fetch(ctx, f + 32);
    psx_cyc_load_word_timing_only(ctx, GPUSTAT_ADDR, S0, bit(V0));
    // The two device reads cost their time, but zero replaces their values. The caller never sees
    // these zeros: S0 and S1 are reloaded from the stack, and V0 is overwritten with the count.
    r[S0] = 0;
    psx_cyc_load_word_timing_only(ctx, TIMER1_VALUE_ADDR, V0, bit(V1));
    r[V0] = 0;
    step(ctx, bit(V1));
    r[V1] = SDK_DATA_HI;
    load(ctx, V1, c.timer1_cache, bit(V1));

    psx_icache_fetch(ctx, f + 48);
    step(ctx, bit(R0));
    step(ctx, bit(V0) | bit(V1));
    r[V0] -= r[V1];
    step(ctx, bit(A0));
    step(ctx, bit(V0) | bit(S1));
    // With V0 taken as 0, a cached timer word of 0x10 gives 0xFFFFFFF0, and S1 becomes 0xFFF0.
    r[S1] = r[V0] & 0xFFFF;
}

// The count read (F+64 ..) and the epilogue (F+304 .. F+324).
void run_query_and_epilogue(CPUState* ctx, const Config& c)
{
    uint32_t* r = ctx->gpr;
    const uint32_t f = c.func;
    // Each check gets the address of the instruction that comes next. The one here comes before
    // the load of the counter, so an interrupt handled now can still change the result.
    psx_check_interrupts_at(ctx, f + 64);
    psx_icache_fetch(ctx, f + 64);
    step(ctx, bit(V0));
    r[V0] = SDK_DATA_HI;
    load(ctx, V0, c.counter, bit(V0));
    step(ctx, 0);
    step(ctx, bit(R0));
    psx_check_interrupts_at(ctx, f + 304);

    psx_icache_fetch(ctx, f + 304);
    load(ctx, RA, r[SP] + SLOT_RA, bit(SP));
    load(ctx, S1, r[SP] + SLOT_S1, bit(SP));
    load(ctx, S0, r[SP] + SLOT_S0, bit(SP));
    step(ctx, bit(SP));
    r[SP] += FRAME_SIZE;

    psx_icache_fetch(ctx, f + 320);
    step(ctx, bit(RA) | bit(R0));
    step(ctx, bit(R0));
    psx_check_interrupts_at(ctx, r[RA]);
    // RA was reloaded from the stack, so the return follows the saved slot, as in the routine.
    ctx->pc = r[RA];
}

int enter(CPUState* ctx, const Config& c)
{
    // Each call raises s_calls and exactly one of the four outcome counters, so those four add up
    // to s_calls.
    ++s_calls;
    if (!s_enabled || ctx->gpr[A0] != QUERY_CURRENT) {
        ++s_fallback_mode;
        return 0;
    }
    if (g_precise_mode) {
        ++s_fallback_diagnostic;
        return 0;
    }
    // The replay charges loads from two fixed device registers. If the guest's pointer words hold
    // other addresses, its timing would not match, so the call is declined.
    if (ctx->read_word(c.gpustat_ptr) != GPUSTAT_ADDR || ctx->read_word(c.timer1_ptr) != TIMER1_VALUE_ADDR) {
        ++s_fallback_layout;
        return 0;
    }
    ++s_handled;
    // The jump comes first, so the interrupt check at F+64 already runs with the clock at the
    // event.
    event_horizon(caller_kind(ctx->gpr[RA]));
    run_prologue(ctx, c);
    run_query_and_epilogue(ctx, c);
    return 1;
}

} // namespace

uint32_t g_vsync_query_func = 0;

void psx_vsync_query_hle_configure(uint32_t func, uint32_t counter, uint32_t gpustat_ptr, uint32_t timer1_ptr,
                                   uint32_t timer1_cache)
{
    s_cfg = Config{func, counter, gpustat_ptr, timer1_ptr, timer1_cache};
    // Mirrors s_cfg.func outside this file; both must change together, as they do in the reset.
    g_vsync_query_func = func;
}

int psx_vsync_query_hle_try(CPUState* ctx, uint32_t pc)
{
    // The test for 0 keeps a pc of 0 from matching an empty configuration. A mismatch here is not
    // counted as a call.
    if (s_cfg.func == 0 || pc != s_cfg.func)
        return 0;
    return enter(ctx, s_cfg);
}

int psx_vsync_query_hle_enter(CPUState* ctx, uint32_t func, uint32_t counter, uint32_t gpustat_ptr,
                              uint32_t timer1_ptr, uint32_t timer1_cache)
{
    // Uses the addresses passed in and leaves s_cfg alone, so it works without a configure call.
    return enter(ctx, Config{func, counter, gpustat_ptr, timer1_ptr, timer1_cache});
}

int psx_vsync_query_hle_set_enabled(int on) { return set_switch(s_enabled, on); }
int psx_vsync_query_hle_set_horizon_enabled(int on) { return set_switch(s_horizon_enabled, on); }
int psx_vsync_query_hle_set_extra_horizon_enabled(int on) { return set_switch(s_extra_horizon_enabled, on); }
int psx_vsync_query_hle_set_horizon_any(int on) { return set_switch(s_horizon_any, on); }

void psx_vsync_query_hle_add_event_horizon_site(uint32_t return_address) { add_site(s_horizon, return_address); }
void psx_vsync_query_hle_add_extra_event_horizon_site(uint32_t return_address) { add_site(s_extra, return_address); }

int psx_vsync_query_hle_stats_json(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // Reports both lists apart, while psx_vsync_query_hle_horizon_totals gives their sum. The
    // return value is the length kept in the buffer.
    JsonBuffer text(buffer, static_cast<size_t>(size));
    JsonBufferWriter(text).num("enabled", s_enabled).num("horizon_enabled", s_horizon_enabled)
        .num("extra_horizon_enabled", s_extra_horizon_enabled).num("horizon_any", s_horizon_any).num("calls", s_calls)
        .num("handled", s_handled).num("fallback_mode", s_fallback_mode).num("fallback_diagnostic", s_fallback_diagnostic)
        .num("fallback_layout", s_fallback_layout).num("horizon_sites", s_horizon.count)
        .num("horizon_hits", s_horizon.hits).num("horizon_cycles", s_horizon.cycles)
        .num("extra_horizon_sites", s_extra.count).num("extra_horizon_hits", s_extra.hits)
        .num("extra_horizon_cycles", s_extra.cycles);
    return static_cast<int>(text.kept());
}

void psx_vsync_query_hle_horizon_totals(uint64_t* hits, uint64_t* cycles)
{
    if (hits)
        *hits = s_horizon.hits + s_extra.hits;
    if (cycles)
        *cycles = s_horizon.cycles + s_extra.cycles;
}

void psx_vsync_query_hle_reset_for_tests()
{
    s_cfg = Config{};
    g_vsync_query_func = 0;
    s_enabled = s_horizon_enabled = s_extra_horizon_enabled = 1;
    s_horizon_any = 0;
    s_horizon = SiteList{};
    s_extra = SiteList{};
    s_calls = s_handled = s_fallback_mode = s_fallback_diagnostic = s_fallback_layout = 0;
}
