// Timing model of the 4 KB direct-mapped instruction cache (tags only, no contents).
#include "core/core.h"
#include "core/env_switches.h"

#include <cstdlib>
#include <cstring>

uint32_t g_psx_icache_tv[1024];
int g_psx_icache_active = -1;
uint64_t g_psx_icache_misses = 0;
uint64_t g_psx_icache_refills = 0;

namespace {

constexpr uint32_t TAG_COUNT = 1024;
constexpr uint32_t TAG_INDEX_MASK = 0x3FF;
constexpr uint32_t WORDS_PER_LINE = 4;
constexpr uint32_t LINE_INDEX_MASK = 0xFF;
constexpr uint32_t LINE_OFFSET_MASK = 0xF;
// No word-aligned address equals a tag with this bit set.
constexpr uint32_t TAG_INVALID_BIT = 0x2;
constexpr uint32_t TAG_RESET = 1;
// KSEG1 and above fetch uncached.
constexpr uint32_t UNCACHED_START = 0xA0000000;
constexpr uint32_t UNCACHED_FETCH_CYCLES = 4;
// A refill reads from the fetched word to the end of the line: 7 - word cycles.
constexpr uint32_t REFILL_FIRST_WORD_CYCLES = 7;

enum ShadowState { SHADOW_IDLE, SHADOW_RECORDED, SHADOW_REPLAYING };

int s_icache_switch = -1;
int s_icache_shadow_state = SHADOW_IDLE;
uint32_t s_icache_shadow_entry[TAG_COUNT];
uint32_t s_icache_shadow_live[TAG_COUNT];

int read_switch()
{
    if (s_icache_switch < 0) {
        const char* v = std::getenv("PSX_ICACHE");
        s_icache_switch = (v && v[0] == '0') ? 0 : 1;
    }
    return s_icache_switch;
}

void refill_line(uint32_t pc)
{
    uint32_t line = (pc >> 4) & LINE_INDEX_MASK;
    uint32_t word = (pc >> 2) & (WORDS_PER_LINE - 1);
    uint32_t base = pc & ~LINE_OFFSET_MASK;
    uint32_t* tags = g_psx_icache_tv + line * WORDS_PER_LINE;
    for (uint32_t k = 0; k < WORDS_PER_LINE; ++k) {
        uint32_t tag = base + 4 * k;
        tags[k] = k < word ? (tag | TAG_INVALID_BIT) : tag;
    }
    ++g_psx_icache_refills;
    psx_advance_cycles(REFILL_FIRST_WORD_CYCLES - word);
}

} // namespace

void psx_icache_reset()
{
    g_psx_icache_active = read_switch();
    for (uint32_t& tag : g_psx_icache_tv)
        tag = TAG_RESET;
}

int psx_icache_enabled() { return read_switch(); }

void psx_icache_fetch(CPUState* ctx, uint32_t pc)
{
    if (g_ls_replay_active && s_icache_shadow_state != SHADOW_REPLAYING)
        return;
    if (g_psx_icache_active < 0)
        g_psx_icache_active = read_switch();
    if (!g_psx_icache_active)
        return;
    if (g_psx_icache_tv[(pc >> 2) & TAG_INDEX_MASK] == pc)
        return;
    ++g_psx_icache_misses;
    // A refill ends the window in which instructions overlap a pending load.
    ctx->ld_credit[ctx->ld_wait_reg] = 0;
    ctx->ld_wait_reg = 0;
    if (pc >= UNCACHED_START) {
        psx_advance_cycles(UNCACHED_FETCH_CYCLES);
        return;
    }
    refill_line(pc);
}

void psx_icache_fetch_miss(CPUState* ctx, uint32_t pc) { psx_icache_fetch(ctx, pc); }

void psx_icache_fetch_fn(CPUState* ctx, uint32_t pc) { psx_icache_fetch(ctx, pc); }

int psx_icache_shadow_record_begin()
{
    if (s_icache_shadow_state != SHADOW_IDLE)
        return 0;
    std::memcpy(s_icache_shadow_entry, g_psx_icache_tv, sizeof g_psx_icache_tv);
    s_icache_shadow_state = SHADOW_RECORDED;
    return 1;
}

int psx_icache_shadow_replay_begin()
{
    if (s_icache_shadow_state != SHADOW_RECORDED)
        return 0;
    std::memcpy(s_icache_shadow_live, g_psx_icache_tv, sizeof g_psx_icache_tv);
    std::memcpy(g_psx_icache_tv, s_icache_shadow_entry, sizeof g_psx_icache_tv);
    s_icache_shadow_state = SHADOW_REPLAYING;
    return 1;
}

void psx_icache_shadow_replay_end()
{
    if (s_icache_shadow_state != SHADOW_REPLAYING)
        return;
    std::memcpy(g_psx_icache_tv, s_icache_shadow_live, sizeof g_psx_icache_tv);
    s_icache_shadow_state = SHADOW_IDLE;
}

void psx_icache_shadow_abort()
{
    if (s_icache_shadow_state == SHADOW_REPLAYING)
        std::memcpy(g_psx_icache_tv, s_icache_shadow_live, sizeof g_psx_icache_tv);
    s_icache_shadow_state = SHADOW_IDLE;
}

void psx_icache_switch_reset()
{
    s_icache_switch = -1;
    g_psx_icache_active = -1;
}
