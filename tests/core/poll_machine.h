// What the polling-loop tests share: a bare machine (clock, interrupts, timers, cache and RAM
// reset, the processor's bus routines set) and, once a BIOS backend and its rows are in, no
// dispatch or thread state left and the compression switched as the run asks; and the hash
// their frames compare guest memory and cache tags by.
#pragma once

#include "core/core.h"
#include "core/escape_points.h"
#include "core/memory_internal.h"

#include <cstdint>
#include <cstring>

namespace poll_machine {

inline void reset(CPUState& ctx)
{
    psx_cycles_reset_for_boot();
    interrupts_init();
    timers_init();
    psx_icache_reset();
    dirty_ram_reset_for_boot();
    std::memset(g_psx_ram, 0, 2 * 1024 * 1024);
    std::memset(&ctx, 0, sizeof ctx);
    ctx.ld_pending_reg = LD_NO_REG;
    ctx.ld_last_reg = LD_NO_REG;
    ctx.read_word = psx_read_word;
    ctx.write_word = psx_write_word;
    ctx.read_half = psx_read_half;
    ctx.write_half = psx_write_half;
    ctx.read_byte = psx_read_byte;
    ctx.write_byte = psx_write_byte;
}

inline void arm(CPUState& ctx, bool compressed)
{
    g_psx_dispatch_depth = 0;
    g_psx_call_bail = 0;
    g_sched_top_level_resume = 0;
    g_sched_return_tcb = 0;
    psx_irq_set_cause_ptr(&ctx.cop0[COP0_CAUSE]);
    memory_set_sr_ptr(&ctx.cop0[COP0_SR]);
    psx_poll_compress_set_enabled(compressed ? 1 : 0);
}

inline uint64_t hash(const void* data, size_t bytes)
{
    const auto* p = static_cast<const uint8_t*>(data);
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < bytes; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 1099511628211ull;
    }
    return h;
}

} // namespace poll_machine
