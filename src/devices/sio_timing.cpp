// Serial port 0: byte shift and acknowledge timers, the scheduler hooks and the interrupt.
#include "devices/devices.h"
#include "devices/sio_internal.h"

#include "core/core.h"
#include "core/records.h"

#include <algorithm>

namespace sio {
namespace {

// Times port 0 with two countdowns in g_port: one for the byte being shifted, one for the
// acknowledge that follows it. start_shift arms the first; when it runs out, complete_shift gives
// the byte to the device and, if that answered with STAT_ACK, arms the second. fire_ack_irq then
// shows the acknowledge and raises the interrupt if enabled. A buffered byte starts shifting as
// soon as the previous one completes, so both countdowns can run together. sio_advance and the
// tick functions drive them through pace_walk, and sio_cycles_to_irq reports the nearest event.
constexpr uint32_t NO_EVENT = 0xFFFFFFFFu;
constexpr int32_t QUANTUM_CYCLES = 64;
constexpr int32_t EVENT_DETAIL_SIO = 28;

void update_timing_active()
{
    if (!work_outstanding())
        g_port.timing_active = 0;
}

// The caller reads i_stat before calling, because the ring records the value from before the
// interrupt is raised.
void raise_ack_interrupt(uint32_t istat_before)
{
    g_port.stat |= STAT_IRQ;
    g_port.pending_ack_irq_en = 0;
    psx_irq_raise(SIO_IRQ_LINE, IRQ_TAG_ACK);
    event_ring_record(EV_DEQ, EVENT_DETAIL_SIO);
    irq_ring_record(istat_before);
}

// The source was noted when the byte completed. It is tested along with the active device because
// the latter may have changed while the acknowledge was waiting.
bool card_side()
{
    return g_port.irq_pending_source == SOURCE_CARD || g_port.active_device == DEVICE_CARD;
}

// Fires the acknowledge when both timers are running (n > 0); see pace_walk.
void walk_both(int32_t n)
{
    int32_t s = g_port.shift_remaining;
    int32_t a = g_port.ack_remaining;
    // An acknowledge left at 0 by an earlier tie goes first, unless the shift is due as well.
    if (a <= 0) {
        if (s > 0)
            fire_ack_irq();
        else
            complete_shift();
        return;
    }
    if (s <= 0) {
        complete_shift();
        return;
    }
    // The walk goes no further than the end of the shift and handles one event. With n = 100,
    // shift 300 and acknowledge 60, the acknowledge fires and the shift keeps 240. With shift 40
    // and acknowledge 70, the shift completes, and 30 is left on the acknowledge unless the
    // device's answer arms a new one.
    int32_t step = std::min(n, s);
    if (a < step || (a == step && step == n && n < s)) {
        g_port.shift_remaining -= a;
        g_port.ack_remaining = 0;
        fire_ack_irq();
    } else if (a == step && step == s) {
        // Both due together: the shift goes first, the acknowledge waits with 0 left.
        g_port.shift_remaining = 0;
        g_port.ack_remaining = 0;
        complete_shift();
    } else {
        g_port.shift_remaining -= step;
        g_port.ack_remaining -= step;
        if (step == s)
            complete_shift();
    }
}

void walk_shift_only(int32_t n)
{
    if (g_port.shift_remaining <= n) {
        g_port.shift_remaining = 0;
        complete_shift();
    } else {
        g_port.shift_remaining -= n;
    }
}

void walk_ack_only(int32_t n)
{
    if (g_port.ack_remaining <= n) {
        g_port.ack_remaining = 0;
        fire_ack_irq();
    } else {
        g_port.ack_remaining -= n;
    }
}

}  // namespace

bool work_outstanding()
{
    return g_port.shift_active || g_port.tx_buffered || g_port.pending_ack;
}

// Stops both countdowns and drops the buffered byte. The separate irq_pending countdown is not
// touched.
void clear_timers()
{
    g_port.shift_active = 0;
    g_port.shift_remaining = 0;
    g_port.shift_ack_irq_en = 0;
    g_port.tx_buffered = 0;
    g_port.tx_buffer_ack_irq_en = 0;
    g_port.pending_ack = 0;
    g_port.ack_remaining = 0;
    g_port.pending_ack_irq_en = 0;
    g_port.timing_active = 0;
}

void start_shift(uint8_t b, int32_t ack_irq_en)
{
    g_port.shift_active = 1;
    g_port.shift_byte = b;
    g_port.shift_remaining = SHIFT_CYCLES;
    g_port.shift_ack_irq_en = ack_irq_en;
    g_port.timing_active = 1;
}

void complete_shift()
{
    // Must run first: the acknowledge test below relies on the STAT_ACK that the device sets while
    // handling this byte.
    process_byte(g_port.shift_byte);
    g_port.shift_active = 0;
    ++g_counters.shifts_completed;

    bool card = g_port.active_device == DEVICE_CARD;
    g_port.irq_pending_delay = ACK_DELAY;
    g_port.irq_pending_source = card ? SOURCE_CARD : SOURCE_PAD;
    // Notes what the acknowledge belongs to now, since the selection and card state may move on
    // before it fires.
    g_port.irq_pending_slot = static_cast<uint8_t>(g_port.selected_slot);
    g_port.irq_pending_mc_state = static_cast<uint8_t>(g_mc.state);
    g_port.irq_pending_byte_seq = g_trace_seq;

    // Turns the device's immediate answer into a delayed one. The interrupt enable is the one
    // stored when this byte began to shift, so it follows the byte, not later control writes.
    if (g_port.stat & STAT_ACK) {
        g_port.pending_ack = 1;
        g_port.ack_remaining = ACK_DELAY;
        g_port.pending_ack_irq_en = g_port.shift_ack_irq_en;
    }
    // /ACK reappears when the acknowledge fires.
    g_port.stat &= static_cast<uint16_t>(~STAT_ACK);

    // The next byte starts at once, while the acknowledge just armed may still be pending; this is
    // how walk_both comes to have two timers.
    if (g_port.tx_buffered) {
        g_port.tx_buffered = 0;
        start_shift(g_port.tx_buffer, g_port.tx_buffer_ack_irq_en);
        ++g_port.bus_byte_index;
        g_port.stat |= STAT_RX_AVAILABLE | STAT_TX_IDLE;
        ++g_counters.promoted;
        if (card)
            ++g_counters.promoted_during_card;
    } else {
        g_port.stat |= STAT_BYTE_DONE;
        update_timing_active();
    }
}

// Returns 1 only when a card acknowledge had to be put off, and 0 in the other cases, including
// when no interrupt is enabled.
int fire_ack_irq()
{
    g_port.pending_ack = 0;
    g_port.ack_visible_reads = 2;
    g_port.stat |= STAT_ACK;
    ++g_counters.acks_fired;
    // Either the enable stored with the byte or the current control bit is enough. With neither,
    // the acknowledge is visible in the status but raises nothing.
    if (!g_port.pending_ack_irq_en && !(g_port.ctrl & CTRL_ACK_IRQ_ENABLE)) {
        g_port.pending_ack_irq_en = 0;
        update_timing_active();
        return 0;
    }
    uint32_t istat_before = i_stat;
    if (card_side()) {
        // Raising a line that is already pending would merge two card interrupts into one, and the
        // guest would miss a byte. Pad acknowledges do not wait like this.
        if (i_stat & SIO_IRQ_BIT) {
            // The guest has not acknowledged the previous interrupt yet: retry shortly.
            g_port.pending_ack = 1;
            g_port.ack_remaining = ACK_RETRY;
            g_port.pending_ack_irq_en = 1;
            g_port.timing_active = 1;
            handoff_record(HANDOFF_ACK_DEFERRED_ISTAT7, g_port.shift_byte);
            return 1;
        }
        raise_ack_interrupt(istat_before);
        handoff_record(HANDOFF_CARD_ACK, g_port.shift_byte);
        defer_thread_switch_from_now();
    } else {
        raise_ack_interrupt(istat_before);
    }
    update_timing_active();
    return 0;
}

// Moves the countdowns on by n cycles. With n of 0 or less no time passes, but one event already
// due is still delivered, the shift before the acknowledge.
void pace_walk(int32_t n)
{
    if (n <= 0) {
        if (!g_port.shift_active) {
            if (g_port.pending_ack && g_port.ack_remaining <= 0)
                fire_ack_irq();
        } else if (g_port.shift_remaining <= 0) {
            complete_shift();
        } else if (g_port.pending_ack && g_port.ack_remaining <= 0) {
            fire_ack_irq();
        }
        return;
    }
    if (!g_port.shift_active) {
        if (g_port.pending_ack)
            walk_ack_only(n);
    } else if (!g_port.pending_ack) {
        walk_shift_only(n);
    } else {
        walk_both(n);
    }
}

void legacy_countdown_step()
{
    if (!g_port.irq_pending)
        return;
    // Counts calls, not cycles, and fires on the step from 1 to 0: a countdown of 3 raises the
    // interrupt on the third call.
    int32_t before = g_port.irq_countdown--;
    if (before != 1)
        return;
    uint32_t istat_before = i_stat;
    g_port.stat |= STAT_LEGACY_IRQ;
    g_port.irq_pending = 0;
    g_port.ack_visible_reads = 2;
    psx_irq_raise(SIO_IRQ_LINE, IRQ_TAG_LEGACY);
    irq_ring_record(istat_before);
}

}  // namespace sio

using namespace sio;

uint32_t sio_cycles_to_irq(uint32_t mask)
{
    // With the serial interrupt masked out, nothing here counts as an event for the caller.
    if (!(mask & SIO_IRQ_BIT))
        return NO_EVENT;
    uint32_t best = NO_EVENT;
    if (g_port.irq_pending && g_port.irq_countdown > 0)
        best = std::min(best, uint32_t(g_port.irq_countdown));
    if (g_port.timing_active) {
        if (g_port.pending_ack && g_port.ack_remaining > 0)
            best = std::min(best, uint32_t(g_port.ack_remaining));
        // A shift raises no interrupt by itself, but its end may arm the acknowledge, so it counts
        // as a stop too. With 500 left on the shift and 100 on the acknowledge, the result is 100.
        if (g_port.shift_active && g_port.shift_remaining > 0)
            best = std::min(best, uint32_t(g_port.shift_remaining));
    }
    return best;
}

void sio_advance(uint32_t cycles)
{
    if (cycles == 0)
        return;
    ++g_counters.advance_called;
    if (!g_port.timing_active)
        return;
    ++g_counters.advance_with_work;
    // Clamped before the conversion, because a count above INT32_MAX would turn negative and pass
    // no time.
    pace_walk(int32_t(std::min<uint32_t>(cycles, INT32_MAX)));
}

// Unlike sio_advance, this also steps the legacy countdown, once per call whatever the cycle
// count, even for 0.
void sio_tick(int cycles)
{
    if (cycles > 0)
        pace_walk(cycles);
    legacy_countdown_step();
    unstick_if_due();
}

// The same as sio_tick with a fixed 64 cycles.
void sio_tick_quantum()
{
    pace_walk(QUANTUM_CYCLES);
    legacy_countdown_step();
    unstick_if_due();
}
