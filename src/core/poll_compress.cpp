// Polling loops run many passes at once. A loop whose last pass changed nothing but the clock,
// its stepped word and the interrupt check's counters, with nothing able to observe or change
// it before the next device service, host poll or its own exit, runs the passes up to there in
// one step: the clock, the counters, the stepped word and the store count as the passes would
// leave them. The instruction cache, the scoreboard and the registers are what the last pass
// left, as every further pass would leave them again.
#include "core/core.h"
#include "core/interrupt_quiet.h"
#include "core/memory_internal.h"

#include "core/records.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

extern uint64_t g_psx_icache_misses;

int g_psx_poll_compress = -1;
uint64_t g_psx_poll_passes_compressed = 0;
uint64_t g_psx_poll_compressions = 0;

namespace {

constexpr uint32_t RAM_SELECT_BITS = 0x1F800000;

bool is_ram(uint32_t address) { return (address & RAM_SELECT_BITS) == 0; }

uint32_t ram_word(uint32_t address)
{
    uint32_t v;
    std::memcpy(&v, g_psx_ram + (address & psx_mem::RAM_MASK), 4);
    return v;
}

// Nothing watches, records, steps exactly or may step in between.
bool unobserved(const CPUState* ctx)
{
    return (g_ls_mode | g_ds_recording | g_ls_replay_active | g_event_step_conservative | psx_in_device_service |
            g_psx_precise_slice | g_precise_mode | g_ram_read_watch_active) == 0 &&
           g_overlay_flush_pending_cycles == nullptr && ctx->write_word == psx_write_word &&
           !(ctx->cop0[COP0_SR] & psx_mem::SR_ISOLATE_CACHE) && g_psx_cyc_batch == 0 && g_psx_cyc_bb_defer > 0 &&
           psx_interrupt_quiet(ctx) && !g_psx_netplay_active_hook();
}

// Passes from now until the first one that would meet a device service, a host poll or the
// loop's exit value.
uint64_t passes_free(const PsxPollShape& shape, uint32_t value, uint64_t cycles_per_pass)
{
    const uint64_t now = psx_cycle_count;
    if (psx_next_service_cycle <= now)
        return 0;
    const uint64_t by_service = (psx_next_service_cycle - now - 1) / cycles_per_pass;
    const uint64_t by_poll = (PSX_IRQ_POLL_PERIOD_MASK - (g_irq_fast_maintenance & PSX_IRQ_POLL_PERIOD_MASK)) / shape.checks;
    const uint32_t to_exit = shape.step < 0 ? value - shape.exit_value : shape.exit_value - value;
    const uint64_t by_exit = to_exit == 0 ? 0 : uint64_t(to_exit - 1);
    return std::min({by_service, by_poll, by_exit});
}

} // namespace

int psx_poll_compress_enabled()
{
    if (g_psx_poll_compress < 0) {
        const char* v = std::getenv("PSX_POLL_COMPRESS");
        g_psx_poll_compress = (v && v[0] == '0') ? 0 : 1;
    }
    return g_psx_poll_compress;
}

void psx_poll_compress_set_enabled(int on) { g_psx_poll_compress = on ? 1 : 0; }

void psx_poll_compress_switch_reset() { g_psx_poll_compress = -1; }

uint32_t psx_poll_compress(CPUState* ctx, PsxPollSite* site, const PsxPollShape& shape)
{
    const bool plain = psx_poll_compress_enabled() && unobserved(ctx) && (shape.step == 1 || shape.step == -1) &&
                       shape.checks > 0 && is_ram(shape.step_address) && is_ram(shape.read_address) &&
                       psx_mem::ram_store_plain(shape.step_address & psx_mem::RAM_MASK);
    if (!plain) {
        site->valid = false;
        return 0;
    }
    const uint64_t now = psx_cycle_count;
    const uint32_t value = ram_word(shape.step_address), read = ram_word(shape.read_address);
    // The last pass was one whole pass with only quiet checks, no host poll, no refill and
    // no clock-dependent stall, and it left everything but the stepped word as it found it.
    const uint32_t m0 = site->maintenance;
    const bool periodic =
        site->valid && now > site->cycle && value == site->value + uint32_t(shape.step) && read == site->read &&
        g_irq_path_entry - site->entries == shape.checks && g_irq_path_fast_none - site->quiet == shape.checks &&
        g_irq_fast_maintenance - m0 == shape.checks && (m0 & PSX_IRQ_POLL_PERIOD_MASK) + shape.checks <= PSX_IRQ_POLL_PERIOD_MASK &&
        g_psx_icache_misses == site->misses && g_guest_store_count - site->stores == 1 &&
        ctx->muldiv_ready_cycle <= site->cycle && ctx->gte_ready_cycle <= site->cycle &&
        std::memcmp(ctx, &site->regs, sizeof *ctx) == 0;
    uint32_t k = 0;
    if (periodic) {
        const uint64_t cycles_per_pass = now - site->cycle;
        k = uint32_t(std::min<uint64_t>(passes_free(shape, value, cycles_per_pass), UINT32_MAX));
        if (k > 0) {
            const uint64_t checks = uint64_t(k) * shape.checks;
            psx_cycle_count = now + k * cycles_per_pass;
            g_irq_path_entry += checks;
            g_irq_path_fast_none += checks;
            g_irq_fast_maintenance += uint32_t(checks);
            g_guest_store_count += k;
            const uint32_t last = value + k * uint32_t(shape.step);
            std::memcpy(g_psx_ram + (shape.step_address & psx_mem::RAM_MASK), &last, 4);
            g_psx_poll_passes_compressed += k;
            ++g_psx_poll_compressions;
        }
    }
    site->regs = *ctx;
    site->cycle = psx_cycle_count;
    site->entries = g_irq_path_entry;
    site->quiet = g_irq_path_fast_none;
    site->misses = g_psx_icache_misses;
    site->stores = g_guest_store_count;
    site->maintenance = g_irq_fast_maintenance;
    site->value = ram_word(shape.step_address);
    site->read = read;
    site->valid = true;
    return k;
}
