// Timed guest loads: region latencies, the load side of the load-delay scoreboard,
// and the lwl/lwr merges.
#include "core/core.h"
#include "core/env_switches.h"
#include "core/interpreter_internal.h"

#include "core/records.h"

#include <array>
#include <cstdlib>

// Charges guest loads their cycles and keeps the load-delay state in CPUState. A timed load goes
// through psx_ld_issue, takes a latency from the address region and width, and advances the cycle
// count. The value is read only after that, so devices due by then have been serviced before the
// bus is sampled. lwl and lwr load the aligned word and merge it with the old register value.
// Three environment switches are cached on first use, with -1 meaning not read yet.
int g_psx_load_delay_switch = -1;

namespace {

constexpr uint32_t RAM_SELECT_BITS = 0x1F800000;
constexpr uint32_t RAM_MASK = 0x1FFFFF;
// Highest RAM offset from which a whole word can be assembled.
constexpr uint32_t RAM_LAST_WORD = 0x1FFFFC;
constexpr uint32_t KSEG2_START = 0xC0000000;
constexpr uint32_t SCRATCHPAD_START = 0x1F800000;
constexpr uint32_t SCRATCHPAD_END = 0x1F8003FF;
constexpr uint32_t IO_START = 0x1F801000;
constexpr uint32_t IO_END = 0x1F802FFF;
constexpr uint32_t LOAD_ISSUE_EXTRA = 2;

// The order is the column order of every Latencies table; WIDTHS is the count.
enum Width { WORD, HALF, BYTE, LWC2, WIDTHS };
using Latencies = std::array<uint8_t, WIDTHS>;

constexpr Latencies RAM_LATENCY = {5, 5, 5, 4};
constexpr Latencies PLAIN_LATENCY = {2, 2, 2, 1};

// Both bounds are inclusive physical addresses.
struct IoRegion {
    uint32_t first, last;
    Latencies latency;
};

// I/O latencies by register range; I/O addresses outside these take PLAIN_LATENCY.
constexpr IoRegion IO_REGIONS[] = {
    {0x1F801C00, 0x1F801FFF, {38, 18, 18, 37}}, // SPU
    {0x1F801800, 0x1F80180F, {26, 14, 8, 25}},  // CD-ROM
    {0x1F801000, 0x1F801023, {3, 3, 3, 2}},     // memory control
    {0x1F801040, 0x1F80105F, {3, 3, 3, 2}},     // serial ports
    {0x1F801070, 0x1F801077, {3, 3, 3, 2}},     // interrupt controller
    {0x1F801080, 0x1F80113F, {3, 3, 3, 2}},     // DMA and root counters
    {0x1F801810, 0x1F801817, {3, 3, 3, 2}},     // GPU
    {0x1F801820, 0x1F801827, {3, 3, 3, 2}},     // MDEC
};

int s_mmio_wait = -1;
int s_poll_proof = -1;

// Switches that are on unless their value starts with '0'.
int read_default_on(const char* name)
{
    const char* v = std::getenv(name);
    // Unset or empty counts as on; "0" and any other text starting with 0 count as off.
    return (v && v[0] == '0') ? 0 : 1;
}

bool mmio_wait_on()
{
    if (s_mmio_wait < 0)
        s_mmio_wait = read_default_on("PSX_MMIO_WAIT");
    return s_mmio_wait != 0;
}

uint32_t poll_proof_cycles()
{
    if (s_poll_proof < 0) {
        const char* v = std::getenv("PSX_POLL_PROOF");
        int n = v ? std::atoi(v) : 0;
        // Clamping to 0 keeps a negative setting from being taken for the unread marker -1.
        s_poll_proof = n > 0 ? n : 0;
    }
    return uint32_t(s_poll_proof);
}

// Tests only bits 23-28, so 0x80012340 counts as RAM and 0xBF801070 does not. KSEG2 addresses can
// pass too, so direct reads must rule them out separately.
bool is_ram(uint32_t address) { return (address & RAM_SELECT_BITS) == 0; }

bool is_scratchpad(uint32_t address)
{
    uint32_t phys = address & psx::PHYS_MASK;
    return phys >= SCRATCHPAD_START && phys <= SCRATCHPAD_END;
}

uint32_t region_latency(uint32_t address, Width width)
{
    if (is_ram(address))
        return RAM_LATENCY[width];
    uint32_t phys = address & psx::PHYS_MASK;
    if (phys < IO_START || phys > IO_END || !mmio_wait_on())
        return PLAIN_LATENCY[width];
    // The first matching range wins: a word read at 0x1F801C00 takes 38, a half 18.
    for (const IoRegion& r : IO_REGIONS)
        if (phys >= r.first && phys <= r.last)
            return r.latency[width];
    return PLAIN_LATENCY[width];
}

// The bulk advance: batch folded in, devices serviced when due.
void charge_bulk(uint32_t n) { psx_advance_cycles(n); }

void charge_poll_proof(uint32_t address)
{
    uint32_t n = poll_proof_cycles();
    // Extra cycles go to RAM loads alone, and not while a lockstep replay runs.
    if (n > 0 && is_ram(address) && !g_ls_replay_active)
        charge_bulk(n);
}

// Load rule steps 1-7 for the word, half, byte and timing-only loads.
void timed_load(CPUState* ctx, uint32_t address, uint32_t rt, uint32_t src_mask, Width width)
{
    uint32_t q = psx_ld_issue(ctx, rt, src_mask);
    g_psx_step_calm = STEP_UNKNOWN;
    // A scratchpad load charges no cycles here, but still records its destination with latency 0.
    if (is_scratchpad(address)) {
        ctx->ld_pending_latency = 0;
        ctx->ld_pending_reg = uint8_t(rt);
        return;
    }
    uint32_t latency = region_latency(address, width);
    ctx->ld_pending_latency = latency;
    // The two extra issue cycles are dropped when psx_ld_issue returns a register number: a RAM
    // word costs 5 cycles then, otherwise 7.
    charge_bulk(q < LD_NO_REG ? latency : latency + LOAD_ISSUE_EXTRA);
    // Set after the charge, so work done inside the advance still sees what psx_ld_issue left
    // here.
    ctx->ld_pending_reg = uint8_t(rt);
    charge_poll_proof(address);
}

// True when RAM must be read through the bus rather than straight from g_psx_ram.
bool ram_read_needs_bus(uint32_t address)
{
    // A direct array read would go unseen by the lockstep record, the read watch and the other
    // observers tested here.
    return g_ls_mode || g_ls_replay_active || g_dma_exec_depth > 0 || address >= KSEG2_START ||
           g_ds_recording || g_ram_read_watch_active || !is_ram(address);
}

uint32_t read_byte(uint32_t address)
{
    if (ram_read_needs_bus(address))
        return psx_read_byte(address);
    return g_psx_ram[address & RAM_MASK];
}

uint32_t read_lwc2_word(uint32_t address)
{
    uint32_t offset = address & RAM_MASK;
    // A word starting at offset 0x1FFFFD or later would run past the end of the RAM array.
    if (ram_read_needs_bus(address) || offset > RAM_LAST_WORD)
        return psx_read_word(address);
    const uint8_t* p = g_psx_ram + offset;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// lwl/lwr merges by address & 3: kept bits of the old value and the shift of the loaded word.
struct Merge {
    uint32_t keep;
    int shift; // positive: left, negative: right
};
// With address & 3 == 1, old 0x11223344 and loaded 0xAABBCCDD, lwl gives 0xCCDD3344 and lwr gives
// 0x11AABBCC.
constexpr Merge LWL_MERGE[4] = {{0x00FFFFFF, 24}, {0x0000FFFF, 16}, {0x000000FF, 8}, {0, 0}};
constexpr Merge LWR_MERGE[4] = {{0, 0}, {0xFF000000, -8}, {0xFFFF0000, -16}, {0xFFFFFF00, -24}};

uint32_t merge(const Merge& m, uint32_t old_value, uint32_t loaded)
{
    uint32_t moved = m.shift >= 0 ? loaded << m.shift : loaded >> -m.shift;
    return (old_value & m.keep) | moved;
}

} // namespace

int psx_load_delay_enabled()
{
    if (g_psx_load_delay_switch < 0)
        g_psx_load_delay_switch = read_default_on("PSX_LOAD_DELAY");
    return g_psx_load_delay_switch;
}

uint32_t psx_load_poll_proof_cycles() { return poll_proof_cycles(); }

uint32_t psx_cyc_load_word_slow(CPUState* ctx, uint32_t address, uint32_t rt, uint32_t src_mask)
{
    if (psx_load_delay_enabled())
        timed_load(ctx, address, rt, src_mask, WORD);
    return psx_read_word(address);
}

uint32_t psx_cyc_load_half_slow(CPUState* ctx, uint32_t address, uint32_t rt, uint32_t src_mask)
{
    if (psx_load_delay_enabled())
        timed_load(ctx, address, rt, src_mask, HALF);
    return psx_read_half(address);
}

uint32_t psx_cyc_load_byte(CPUState* ctx, uint32_t address, uint32_t rt, uint32_t src_mask)
{
    if (psx_load_delay_enabled())
        timed_load(ctx, address, rt, src_mask, BYTE);
    return read_byte(address);
}

// Does the accounting of a word load without touching memory; the returned 0 is not the loaded
// value.
uint32_t psx_cyc_load_word_timing_only(CPUState* ctx, uint32_t address, uint32_t rt,
                                       uint32_t src_mask)
{
    if (psx_load_delay_enabled())
        timed_load(ctx, address, rt, src_mask, WORD);
    return 0;
}

uint32_t psx_cyc_lwc2_read(CPUState* ctx, uint32_t address)
{
    // Clears the credit of the register being waited on before the new load is accounted.
    ctx->ld_credit[ctx->ld_wait_reg] = 0;
    ctx->ld_wait_reg = 0;
    g_psx_step_calm = STEP_UNKNOWN;
    if (is_scratchpad(address)) {
        ctx->ld_pending_reg = LD_NO_REG;
        ctx->ld_pending_latency = 0;
    } else {
        uint32_t latency = region_latency(address, LWC2);
        ctx->ld_pending_latency = latency;
        // A RAM word costs 6 cycles when ld_last_reg is LD_NO_REG, otherwise 4.
        charge_bulk(ctx->ld_last_reg == LD_NO_REG ? latency + LOAD_ISSUE_EXTRA : latency);
        // A GTE register is not a general register.
        ctx->ld_pending_reg = LD_NO_REG;
        charge_poll_proof(address);
    }
    return read_lwc2_word(address);
}

uint32_t psx_lwl(CPUState* ctx, uint32_t address, uint32_t old_value, uint32_t rt,
                 uint32_t src_mask)
{
    // The access is always to the aligned word; the low two address bits only choose the merge
    // row.
    uint32_t m = psx_cyc_load_word(ctx, address & ~3u, rt, src_mask);
    return merge(LWL_MERGE[address & 3], old_value, m);
}

uint32_t psx_lwr(CPUState* ctx, uint32_t address, uint32_t old_value, uint32_t rt,
                 uint32_t src_mask)
{
    uint32_t m = psx_cyc_load_word(ctx, address & ~3u, rt, src_mask);
    return merge(LWR_MERGE[address & 3], old_value, m);
}

// Makes the next use of each switch read the environment again.
void psx_load_timing_switches_reset()
{
    g_psx_load_delay_switch = -1;
    s_mmio_wait = -1;
    s_poll_proof = -1;
}
