// Guest writes to I_STAT (acknowledge) and I_MASK (with the memory-card hold of line 7
// and its trace ring).
#include "core/bus_devices.h"
#include "core/core.h"
#include "core/memory_internal.h"

uint64_t g_vblank_ack_count = 0;

namespace {

constexpr uint32_t IRQ_LINES = 0x7FF;
constexpr uint32_t LINE_VBLANK_BIT = 1u << 0;
// Line 7: pads and memory cards.
constexpr uint32_t LINE_SIO_BIT = 1u << 7;

ImaskTraceRecord imask_trace[IMASK_TRACE_SIZE];
uint32_t imask_trace_idx = 0;
uint64_t imask_trace_count = 0;
uint32_t imask_bit7_set_count = 0;
uint32_t imask_bit7_clear_count = 0;

struct MaskDecision {
    uint32_t mask;
    uint8_t bit7_set;
    uint8_t bit7_cleared;
};

MaskDecision decide_mask(uint32_t old_mask, uint32_t new_lines)
{
    bool old7 = old_mask & LINE_SIO_BIT;
    bool new7 = new_lines & LINE_SIO_BIT;
    if (!old7)
        return {new_lines, uint8_t(new7), 0};
    if (new7)
        return {new_lines, 0, 0};
    if (!g_bus_devices->sio_card_should_hold_imask_bit7())
        return {new_lines, 0, 1};
    // The memory-card recovery keeps line 7 enabled and pending so the card handler runs.
    i_stat |= LINE_SIO_BIT;
    return {new_lines | LINE_SIO_BIT, 0, 0};
}

void trace_mask_write(uint32_t old_mask, const MaskDecision& d, uint8_t width_bits)
{
    // Reads i_mask for the after value, so the new mask must be stored before this call.
    ImaskTraceRecord& rec = imask_trace[imask_trace_idx];
    rec.mask_before = old_mask;
    rec.mask_after = i_mask;
    rec.routine = g_debug_current_func_addr;
    rec.store_pc = g_debug_last_store_pc;
    rec.width_bits = width_bits;
    rec.bit7_set = d.bit7_set;
    rec.bit7_cleared = d.bit7_cleared;
    rec.in_exception = uint8_t(psx_get_in_exception() != 0);
    imask_bit7_set_count += d.bit7_set;
    imask_bit7_clear_count += d.bit7_cleared;
    ++imask_trace_count;
    imask_trace_idx = (imask_trace_idx + 1) % IMASK_TRACE_SIZE;
}

} // namespace

namespace psx_mem {

void interrupt_write_stat_ack(uint32_t lane_value, uint32_t lane_mask)
{
    uint32_t old = i_stat;
    // A 0 bit acknowledges its line, a 1 bit keeps it, and bits outside the lane are untouched:
    // 0x81 with value 0xFE and lane 0xFF becomes 0x80.
    i_stat = old & ~(~lane_value & lane_mask & IRQ_LINES);
    if ((old & LINE_VBLANK_BIT) && !(i_stat & LINE_VBLANK_BIT))
        ++g_vblank_ack_count;
    psx_irq_refresh_cause_ip2();
}

} // namespace psx_mem

void interrupt_write_mask_masked(uint32_t value, uint32_t lane_mask, uint8_t width_bits)
{
    uint32_t old = i_mask;
    // Takes the lane's bits from value and the rest from old: 0x481 with value 0x05 and lane 0xFF
    // gives 0x405.
    uint32_t merged = ((old ^ value) & lane_mask) ^ old;
    MaskDecision d = decide_mask(old, merged & IRQ_LINES);
    i_mask = d.mask;
    trace_mask_write(old, d, width_bits);
    g_bus_devices->sio_card_handoff_on_imask(old, i_mask);
    psx_irq_refresh_cause_ip2();
}

const ImaskTraceRecord* memory_get_imask_trace(int* next_index, int* count)
{
    // Once the ring has wrapped, the next index is also the oldest record. The count is the total
    // ever written, so it can exceed the ring size.
    if (next_index)
        *next_index = int(imask_trace_idx);
    if (count)
        *count = int(imask_trace_count > uint64_t(INT32_MAX) ? INT32_MAX : imask_trace_count);
    return imask_trace;
}

uint32_t memory_get_imask_bit7_set_count() { return imask_bit7_set_count; }
uint32_t memory_get_imask_bit7_clear_count() { return imask_bit7_clear_count; }
