#include "core/core.h"

// Stand-in for the cycle clock's counter.
uint64_t psx_cycle_count = 0;
// Stand-in for the cycle clock's current-cycle read.
uint64_t psx_get_cycle_count() { return psx_cycle_count; }
// Stand-in for the interrupt controller's line raise.
void psx_irq_raise(uint32_t, uint32_t) {}

namespace {
// Latencies by opcode (published timings minus the command's own step).
constexpr uint8_t k_gte_latency[64] = {
    14, 14, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 5, 0, 0, 0,
    7, 7, 7, 18, 12, 0, 43, 0, 0, 0, 7, 16, 10, 0, 13, 0,
    29, 0, 0, 0, 0, 0, 0, 0, 4, 7, 16, 0, 0, 4, 4, 0,
    22, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 38,
};
} // namespace

// Stand-in for the GTE latency table lookup.
uint32_t psx_gte_cmd_latency(uint32_t command) { return k_gte_latency[command & 0x3F]; }
// Stand-in for the GTE command timing: waits by jumping the clock, then arms the ready cycle.
uint64_t psx_gte_set(CPUState* ctx, uint32_t latency)
{
    if (psx_cycle_count < ctx->gte_ready_cycle)
        psx_cycle_count = ctx->gte_ready_cycle;
    ctx->gte_ready_cycle = psx_cycle_count + latency;
    return ctx->gte_ready_cycle;
}
// Stand-in for the last-routine-entered diagnostic global.
uint32_t g_psx_last_fn_entry = 0;
// Stand-in for the interpreter's active flag.
int g_dirty_interp_active = 0;
