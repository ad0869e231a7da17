// Polling loops run many passes at once. A loop whose last pass changed nothing but the clock,
// its stepped word and the interrupt check's counters, with nothing able to observe or change
// it before the next device service, host poll or its own exit, runs the passes up to there in
// one step: the clock, the counters, the stepped word and the store count as the passes would
// leave them. The instruction cache, the scoreboard and the registers are what the last pass
// left, as every further pass would leave them again. A loop whose pass stores nothing (step
// 0) is the same with no stepped word: it leaves only when an interrupt or a device changes
// what it reads, and neither can act before the next device service or host poll. A loop
// whose pass also reads device registers (the GPU status, a root counter) and stores again
// words with the values they hold runs at once the passes that end before the next device
// event and before the counter it reads next moves: each of their reads would bring the
// devices to its cycle with nothing due, which the next read after them does in one step, and
// the GPU status reads are counted as they would count.
#include "core/bus_devices.h"
#include "core/core.h"
#include "core/dispatch_listeners.h"
#include "core/dispatch_trace.h"
#include "core/interrupt_quiet.h"
#include "core/memory_internal.h"

#include "core/records.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

// Line refills: the only fetches that change the cache's tags (uncached fetches count as
// misses but leave them).
extern uint64_t g_psx_icache_refills;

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

bool ram_words_plain(uint32_t address, uint32_t bytes)
{
    for (uint32_t a = address; a < address + bytes; a += 4)
        if (!is_ram(a) || !psx_mem::ram_store_plain(a & psx_mem::RAM_MASK))
            return false;
    return true;
}

// The pass's device reads are the program's own registers with no one watching them, and
// the words it stores again are plain RAM.
bool reads_plain(const PsxPollShape& shape)
{
    const BusDevices& d = *g_bus_devices;
    return psx_mem::g_io_read_observer == nullptr && psx_mem::g_io_read_seam == nullptr && g_shadow_mmio_watch == 0 &&
           g_plp_cycle_diag == 0 && d.timers_read == timers_read && d.gpu_status_reads_quiet != nullptr &&
           d.gpu_status_reads_skip != nullptr && shape.status_reads <= shape.io_reads &&
           shape.same_bytes <= PSX_POLL_SAME_BYTES && shape.same_bytes % 4 == 0 &&
           ram_words_plain(shape.same_address, shape.same_bytes);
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

// The dispatcher's hook does nothing a pass could see: no listener but the mod runtime's
// watch for the game's entry (which a pass that did not reach it never reaches), no trace.
bool dispatch_unheard()
{
    return (g_dispatch_trace.listeners & ~uint32_t(DISPATCH_LISTEN_MODS)) == 0 && g_dispatch_trace.fntrace_all == 0;
}

// The CPU state is the same but for the cycles at which the multiplier's and the GTE's
// results are ready (absolute cycles, which move with the clock when a pass starts one).
// Register `free` (0: none) may differ too.
bool same_but_ready_cycles(const CPUState* ctx, const CPUState& was, uint32_t free)
{
    constexpr size_t ready_from = offsetof(CPUState, muldiv_ready_cycle), ready_to = offsetof(CPUState, ld_credit);
    const auto* a = reinterpret_cast<const uint8_t*>(ctx);
    const auto* b = reinterpret_cast<const uint8_t*>(&was);
    const size_t gap = free == 0 ? 0 : offsetof(CPUState, gpr) + free * sizeof ctx->gpr[0];
    const size_t gap_end = free == 0 ? 0 : gap + sizeof ctx->gpr[0];
    static_assert(offsetof(CPUState, gpr) + 32 * sizeof(uint32_t) <= offsetof(CPUState, muldiv_ready_cycle));
    return std::memcmp(a, b, gap) == 0 && std::memcmp(a + gap_end, b + gap_end, ready_from - gap_end) == 0 &&
           std::memcmp(a + ready_to, b + ready_to, sizeof *ctx - ready_to) == 0;
}

// A result-ready cycle that stalls no pass: ready before the last pass began and before its
// end, and either untouched by the pass or moved by exactly one pass's cycles (the same
// operation at the same point of every pass).
bool ready_periodic(uint64_t ready, uint64_t was, uint64_t pass_start, uint64_t now)
{
    return was <= pass_start && ready <= now && (ready == was || ready - was == now - pass_start);
}

// As k more passes leave a result-ready cycle.
uint64_t ready_after(uint64_t ready, uint64_t was, uint64_t k, uint64_t cycles_per_pass)
{
    return ready == was ? ready : ready + k * cycles_per_pass;
}

// Passes from now until the first one that would meet a device service (when asked), a host
// poll or the loop's exit value.
uint64_t passes_free(const PsxPollShape& shape, uint32_t value, uint64_t cycles_per_pass, uint32_t checks,
                     bool by_next_service)
{
    const uint64_t now = psx_cycle_count;
    if (by_next_service && psx_next_service_cycle <= now)
        return 0;
    const uint64_t by_service = by_next_service ? (psx_next_service_cycle - now - 1) / cycles_per_pass : UINT64_MAX;
    const uint64_t by_poll = (PSX_IRQ_POLL_PERIOD_MASK - (g_irq_fast_maintenance & PSX_IRQ_POLL_PERIOD_MASK)) / checks;
    if (shape.step == 0)
        return std::min(by_service, by_poll);
    const uint32_t to_exit = shape.step < 0 ? value - shape.exit_value : shape.exit_value - value;
    const uint64_t by_exit = to_exit == 0 ? 0 : uint64_t(to_exit - 1);
    return std::min({by_service, by_poll, by_exit});
}

// Counter reads of a pass whose reading may move: the clock at each, oldest first, in pairs.
struct CounterReads {
    uint64_t at[4];
    uint32_t n = 0;
};

// The ticks looked at when finding the first pass whose reading pair a tick splits.
constexpr uint32_t TICKS_SCANNED = 256;

// Passes from now before the first one (at most limit) in which a tick of the counter falls
// between the two readings of a pair: that pass would read its pair again.
uint64_t passes_before_split(const PsxPollShape& shape, const CounterReads& reads, uint64_t cycles_per_pass,
                             uint64_t limit)
{
    const uint64_t period = timers_cycles_per_tick(shape.counter);
    const uint64_t last_read = reads.at[reads.n - 1] + limit * cycles_per_pass;
    uint64_t tick = psx_devices_synced_cycle() + timers_cycles_to_change(shape.counter);
    for (uint32_t n = 0; n < TICKS_SCANNED; ++n, tick += period) {
        if (tick > last_read)
            return limit;
        // A read at cycle t sees the tick at `tick` when t >= tick.
        for (uint32_t p = 0; p + 1 < reads.n; p += 2) {
            const uint64_t a = reads.at[p], b = reads.at[p + 1];
            if (tick <= a)
                continue;
            const uint64_t j = (tick - a - 1) / cycles_per_pass;
            if (j >= 1 && b + j * cycles_per_pass >= tick)
                return std::min(limit, j - 1);
        }
    }
    // Not looked further: the passes whose reads all come before the first tick not looked at.
    const uint64_t latest = reads.at[reads.n - 1];
    return tick <= latest ? 0 : std::min(limit, (tick - latest - 1) / cycles_per_pass);
}

// Passes from now that end before the next device event and before the counter the pass reads
// next moves (with a moving reading: before a tick splits a pair), and whose status reads the
// GPU counts with no other effect.
uint64_t passes_free_reading(const PsxPollShape& shape, uint64_t quiet_until, uint64_t cycles_per_pass,
                             const CounterReads& reads, uint64_t limit)
{
    const uint64_t now = psx_cycle_count;
    const uint64_t moves =
        reads.n > 0 ? UINT64_MAX : psx_devices_synced_cycle() + timers_cycles_to_change(shape.counter);
    const uint64_t until = std::min(quiet_until, moves);
    if (until <= now)
        return 0;
    uint64_t free = std::min(limit, (until - now - 1) / cycles_per_pass);
    if (shape.status_reads != 0)
        free = std::min(free, g_bus_devices->gpu_status_reads_quiet() / shape.status_reads);
    return reads.n > 0 && free > 0 ? passes_before_split(shape, reads, cycles_per_pass, free) : free;
}

// The pass's counter reads when its reading may move: all in the pass just run, in pairs, the
// last one the reading that the register and the word hold and the counter still shows.
bool moving_reading(const CPUState* ctx, const PsxPollShape& shape, const PsxPollSite* site, CounterReads* reads)
{
    const uint32_t n = shape.io_reads - shape.status_reads;
    if (n == 0 || n % 2 != 0 || n > 4 || timers_count_read_cycles(shape.counter, reads->at, n) != n ||
        reads->at[0] <= site->cycle)
        return false;
    reads->n = n;
    const uint32_t reading = ram_word(shape.same_address);
    return ctx->gpr[shape.counter_reg] == reading && reading == timers_count_in(shape.counter, 0) &&
           reads->at[n - 1] == psx_devices_synced_cycle();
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
    const bool idle = shape.step == 0;
    const bool reading = shape.io_reads > 0;
    const uint32_t step_offset = shape.step_address & psx_mem::RAM_MASK;
    const bool step_plain = !idle && psx_mem::ram_store_plain(step_offset);
    const bool stepped = (shape.step == 1 || shape.step == -1) && is_ram(shape.step_address) &&
                         is_ram(shape.read_address) && (step_plain || psx_mem::ram_store_repeatable(step_offset));
    // A pass that calls through the dispatcher (step 0, or one with device reads) only where
    // the dispatcher's hook does nothing a pass could see.
    const bool plain = psx_poll_compress_enabled() && unobserved(ctx) && (idle || reading || shape.checks > 0) &&
                       (idle || stepped) && (!(idle || reading) || dispatch_unheard()) &&
                       (!reading || reads_plain(shape));
    if (!plain) {
        site->valid = false;
        return 0;
    }
    const uint64_t now = psx_cycle_count;
    const uint32_t value = idle ? 0 : ram_word(shape.step_address), read = idle ? 0 : ram_word(shape.read_address);
    const uint64_t quiet_until = reading ? psx_devices_quiet_until() : 0;
    const uint8_t* same = g_psx_ram + (shape.same_address & psx_mem::RAM_MASK);
    // The devices: for a pass with device reads, the same reads with no event met (the next
    // one as planned is where it was); else no service at all.
    // With a moving reading, the word that holds it may differ from the last pass's.
    const bool moving = reading && shape.counter_reg != 0 && shape.counter_reg < 32 && shape.same_bytes >= 4;
    const uint32_t same_from = moving ? 4 : 0;
    const bool devices_still =
        reading ? quiet_until == site->quiet_until && quiet_until > now && g_mmio_access_count - site->io == shape.io_reads &&
                      std::memcmp(reinterpret_cast<const uint8_t*>(site->same) + same_from, same + same_from,
                                  shape.same_bytes - same_from) == 0
                : psx_next_service_cycle == site->next_service && psx_next_service_cycle > now;
    const uint64_t stores_per_pass = (idle ? 0 : 1) + (reading ? shape.same_stores : 0);
    // The last pass was one whole pass with only quiet checks, no host poll, no refill and
    // no clock-dependent stall, and it left everything but the stepped word as it found it.
    const uint32_t m0 = site->maintenance;
    const uint64_t seen = g_irq_path_entry - site->entries;
    const uint32_t checks =
        shape.checks != 0 ? shape.checks : uint32_t(std::min<uint64_t>(seen, PSX_IRQ_POLL_PERIOD_MASK));
    const bool periodic =
        site->valid && now > site->cycle && value == site->value + uint32_t(shape.step) && read == site->read &&
        g_dispatch_trace.listeners == site->listeners && g_game_start_pending == site->start_pending && devices_still &&
        checks > 0 && seen == checks && g_irq_path_fast_none - site->quiet == checks &&
        g_irq_fast_maintenance - m0 == checks && (m0 & PSX_IRQ_POLL_PERIOD_MASK) + checks <= PSX_IRQ_POLL_PERIOD_MASK &&
        g_psx_icache_refills == site->refills && g_guest_store_count - site->stores == stores_per_pass &&
        same_but_ready_cycles(ctx, site->regs, moving ? shape.counter_reg : 0) &&
        ready_periodic(ctx->muldiv_ready_cycle, site->regs.muldiv_ready_cycle, site->cycle, now) &&
        ready_periodic(ctx->gte_ready_cycle, site->regs.gte_ready_cycle, site->cycle, now);
    uint32_t k = 0;
    CounterReads reads;
    if (periodic && (!moving || moving_reading(ctx, shape, site, &reads))) {
        const uint64_t cycles_per_pass = now - site->cycle;
        uint64_t free = passes_free(shape, value, cycles_per_pass, checks, !reading);
        if (reading)
            free = passes_free_reading(shape, quiet_until, cycles_per_pass, reads, free);
        k = uint32_t(std::min<uint64_t>(free, UINT32_MAX));
        if (k > 0) {
            const uint64_t all_checks = uint64_t(k) * checks;
            psx_cycle_count = now + k * cycles_per_pass;
            ctx->muldiv_ready_cycle =
                ready_after(ctx->muldiv_ready_cycle, site->regs.muldiv_ready_cycle, k, cycles_per_pass);
            ctx->gte_ready_cycle = ready_after(ctx->gte_ready_cycle, site->regs.gte_ready_cycle, k, cycles_per_pass);
            g_irq_path_entry += all_checks;
            g_irq_path_fast_none += all_checks;
            g_irq_fast_maintenance += uint32_t(all_checks);
            if (reading) {
                g_mmio_access_count += uint64_t(k) * shape.io_reads;
                g_bus_devices->gpu_status_reads_skip(uint64_t(k) * shape.status_reads);
            }
            if (reads.n > 0) {
                // The reading of the last pass's last read.
                const uint64_t last = reads.at[reads.n - 1] + k * cycles_per_pass;
                const uint32_t reading = timers_count_in(shape.counter, last - psx_devices_synced_cycle());
                ctx->gpr[shape.counter_reg] = reading;
                std::memcpy(g_psx_ram + (shape.same_address & psx_mem::RAM_MASK), &reading, 4);
            }
            g_guest_store_count += k * stores_per_pass;
            if (!idle) {
                const uint32_t last = value + k * uint32_t(shape.step);
                if (step_plain) {
                    std::memcpy(g_psx_ram + step_offset, &last, 4);
                } else {
                    // The marks of the values stored between (some unlike the image's when
                    // two are stored) come with the last two.
                    if (k > 1)
                        psx_mem::ram_store(step_offset, last - uint32_t(shape.step), 4);
                    psx_mem::ram_store(step_offset, last, 4);
                }
            }
            g_psx_poll_passes_compressed += k;
            ++g_psx_poll_compressions;
        }
    }
    site->regs = *ctx;
    site->cycle = psx_cycle_count;
    site->entries = g_irq_path_entry;
    site->quiet = g_irq_path_fast_none;
    site->refills = g_psx_icache_refills;
    site->stores = g_guest_store_count;
    site->maintenance = g_irq_fast_maintenance;
    site->value = idle ? 0 : ram_word(shape.step_address);
    site->next_service = psx_next_service_cycle;
    site->listeners = g_dispatch_trace.listeners;
    site->start_pending = g_game_start_pending;
    site->read = read;
    site->io = g_mmio_access_count;
    site->quiet_until = quiet_until;
    if (reading)
        std::memcpy(site->same, same, shape.same_bytes);
    site->valid = true;
    return k;
}
