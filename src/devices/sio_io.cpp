// Serial port 0: register access, the TX and CTRL writes and the routing of bytes to devices.
#include "devices/devices.h"
#include "devices/sio_internal.h"

#include "core/records.h"
#include "platform/platform.h"

namespace sio {

// Turns register accesses on serial port 0 into byte exchanges with a pad or a memory card. A data
// write goes through tx_write, which either exchanges a pad byte on the spot or queues the byte
// for the shifter. process_byte routes a byte by the active device, and the first byte of a
// selection chooses that device. The protocol code leaves its reply and /ACK in g_port, which the
// timers share. CTRL writes start, reset and end selections; ending one has to let finished card
// work out before the timers and transfers are cleared.
PortState g_port;

namespace {

constexpr uint8_t RX_RESET = 0xFF;
constexpr uint32_t EVENT_AUX_PAD_SYNC = PAD_SYNC_ACK_DELAY;
constexpr int32_t EVENT_DETAIL_SIO = 28;

int s_pad_sync_env = -1;

bool pad_sync_mode()
{
    return platform::env_switch(s_pad_sync_env, "PSX_SIO_PAD_SYNC_RX",
                                platform::SwitchRule::StartsWithOne) != 0;
}

int32_t ctrl_slot(uint16_t ctrl) { return (ctrl & CTRL_SLOT) ? 1 : 0; }

bool ack_enabled(uint16_t ctrl) { return (ctrl & CTRL_ACK_IRQ_ENABLE) != 0; }

void no_answer()
{
    g_port.rx_data = NO_ANSWER;
    g_port.stat |= STAT_RESET;
}

// Close reason of a card transfer that just returned to idle from `from`.
TxnEnd end_reason_from(int32_t from)
{
    // Keyed by the state before the byte that idled the card. 12, 18 and 22 are the last steps of
    // a read, a write and an identify; 1 is the command step, left for idle only on an unknown
    // command. Anything else is an abort: selecting an absent card goes from 0 to 0 and closes
    // with TXN_ABORT_OTHER.
    static constexpr struct {
        int32_t state;
        TxnEnd reason;
    } kEnds[] = {{12, TXN_SUCCESS}, {18, TXN_SUCCESS}, {22, TXN_SUCCESS}, {1, TXN_ABORT_BAD_CMD}};
    for (const auto& e : kEnds) {
        if (e.state == from)
            return e.reason;
    }
    return TXN_ABORT_OTHER;
}

// One byte through the card protocol, logged in the open transaction.
void card_exchange(uint8_t b)
{
    // Saved first because mc_process_byte overwrites the state, and the close reason depends on
    // the step that was left.
    int32_t from = g_mc.state;
    mc_process_byte(b);
    if (!txn_open())
        return;
    // Noted before the close below, so the final byte still belongs to its transaction.
    txn_note_byte(b, g_port.rx_data, (g_port.stat & STAT_ACK) != 0);
    if (g_mc.state == MC_IDLE)
        txn_close(end_reason_from(from));
}

void card_select(uint8_t b)
{
    g_port.active_device = DEVICE_CARD;
    ++g_counters.mc_probe_count;
    g_counters.mc_last_caller = g_debug_current_func_addr;
    if (!txn_open())
        txn_begin(g_port.selected_slot);
    card_exchange(b);
}

void pad_exchange(uint8_t b)
{
    if (g_mc_slots[0].state != MC_IDLE || g_mc_slots[1].state != MC_IDLE)
        ++g_counters.pad_bytes_during_card;
    pad_process_byte(b);
}

// First byte of a selection: it decides who answers. Returns 1 when it counted an abort.
int route_first_byte(uint8_t b)
{
    g_port.selected_slot = ctrl_slot(g_port.ctrl);
    if (b == PAD_SELECT) {
        // A pad takes the bus in the middle of a card transfer: the transfer is saved under the
        // slot it was serving, and the live state goes idle.
        if (g_mc.state != MC_IDLE) {
            mc_park();
            g_mc.state = MC_IDLE;
        }
        g_port.active_device = DEVICE_PAD;
        pad_exchange(b);
        return 0;
    }
    // mc_load_slot replaces g_mc but leaves g_mc_slot alone. The comparison below lets a transfer
    // go on only in the slot that was served last.
    int32_t served_before = g_mc_slot;
    mc_load_slot(g_port.selected_slot);
    if (b == CARD_SELECT) {
        int aborted = 0;
        // A select byte restarts an unfinished transfer. The old transaction must be closed before
        // card_select runs, since that begins a new one only when none is open.
        if (g_mc.state != MC_IDLE) {
            note_card_abort(g_mc.state);
            if (txn_open())
                txn_close(TXN_ABORT_RESELECT);
            g_mc.state = MC_IDLE;
            aborted = 1;
        }
        card_select(b);
        return aborted;
    }
    if (g_mc.state != MC_IDLE) {
        if (served_before == g_port.selected_slot) {
            g_port.active_device = DEVICE_CARD;
            card_exchange(b);
            return 0;
        }
        if (txn_open())
            txn_close(TXN_ABORT_SLOT);
    }
    no_answer();
    g_mc.state = MC_IDLE;
    return 0;
}

void route_card_byte(uint8_t b)
{
    // In the middle of a transfer the card gets the byte whatever its value, because 0x01 and 0x81
    // can be sector data.
    if (g_mc.state != MC_IDLE) {
        card_exchange(b);
        return;
    }
    if (b == CARD_SELECT) {
        card_select(b);
        return;
    }
    // An idle card lets go of the bus.
    g_port.active_device = DEVICE_NONE;
    g_port.selected_slot = ctrl_slot(g_port.ctrl);
    if (b == PAD_SELECT) {
        g_port.active_device = DEVICE_PAD;
        pad_exchange(b);
    } else {
        no_answer();
    }
}

// ---- TX write ----

void tx_write_pad_sync(uint8_t b)
{
    // Both are taken before the exchange, which can change them, because the audit wants the state
    // from before the byte.
    int32_t device = g_port.active_device;
    uint16_t stat_before = g_port.stat;
    clear_timers();
    g_port.bus_owner = OWNER_PAD;
    ++g_port.bus_byte_index;
    process_byte(b);
    bool acked = (g_port.stat & STAT_ACK) != 0;
    bool armed = acked && ack_enabled(g_port.ctrl);
    if (armed) {
        // The port looks busy until the delayed acknowledge fires. STAT_RX_AVAILABLE is left out
        // of the mask, so the reply can already be read.
        g_port.stat &= static_cast<uint16_t>(~(STAT_TX_READY | STAT_TX_IDLE | STAT_ACK));
        g_port.pending_ack = 1;
        g_port.ack_remaining = PAD_SYNC_ACK_DELAY;
        g_port.pending_ack_irq_en = 1;
        g_port.irq_pending_source = SOURCE_PAD;
        g_port.timing_active = 1;
        event_ring_record_aux(EV_ENQ, EVENT_DETAIL_SIO, EVENT_AUX_PAD_SYNC);
    } else {
        g_port.stat |= STAT_RESET;
    }
    arm_audit_record(device, stat_before, acked, armed);
}

// Holds two bytes at most, one shifting and one buffered. Of three quick writes the first starts
// shifting, the second is buffered and the third is counted in dropped_full and lost, though
// bus_byte_index counts it too.
void tx_write_shifted(uint8_t b)
{
    if (g_port.bus_byte_index == 0)
        g_port.bus_owner = b == CARD_SELECT ? OWNER_CARD : b == PAD_SELECT ? OWNER_PAD : OWNER_OTHER;
    ++g_port.bus_byte_index;
    // Captured per byte at the time of the write, so a later CTRL write doesn't change whether
    // this byte's acknowledge may interrupt.
    int32_t irq_en = ack_enabled(g_port.ctrl) ? 1 : 0;
    if (g_port.shift_active) {
        if (g_port.tx_buffered) {
            ++g_counters.dropped_full;
            return;
        }
        g_port.tx_buffer = b;
        g_port.tx_buffer_ack_irq_en = irq_en;
        g_port.tx_buffered = 1;
        g_port.stat &= static_cast<uint16_t>(~STAT_TX_IDLE);
        ++g_counters.buffered;
        return;
    }
    g_port.stat &= static_cast<uint16_t>(~(STAT_TX_READY | STAT_TX_IDLE));
    start_shift(b, irq_en);
}

void tx_write(uint8_t b)
{
    ++g_counters.tx_writes;
    g_port.tx_data = b;
    g_counters.last_ctrl_on_tx = g_port.ctrl;
    // Comes before the TX enable test, so the recorder also sees bytes that are then gated.
    handoff_note_tx(b, g_port.ctrl);
    if (!(g_port.ctrl & CTRL_TX_ENABLE)) {
        ++g_counters.tx_gated;
        return;
    }
    if (pad_sync_mode() && g_port.active_device != DEVICE_CARD &&
        (g_port.active_device == DEVICE_PAD || b == PAD_SELECT || g_port.bus_owner == OWNER_PAD)) {
        tx_write_pad_sync(b);
        return;
    }
    tx_write_shifted(b);
}

// ---- CTRL write ----

void ctrl_reset()
{
    // The abort is counted and the transaction closed while the card state still shows the
    // interrupted step; mc_clear_transfers below makes it idle.
    if (g_mc.state != MC_IDLE)
        note_card_abort(g_mc.state);
    if (txn_open())
        txn_close(TXN_ABORT_RESET);
    g_port.stat = STAT_RESET;
    g_port.mode = 0;
    g_port.ctrl = 0;
    g_port.baud = 0;
    pad_protocol_reset();
    mc_clear_transfers();
    g_port.active_device = DEVICE_NONE;
    g_port.irq_pending = 0;
    g_port.irq_countdown = 0;
    clear_timers();
    g_port.bus_owner = OWNER_NONE;
    g_port.bus_byte_index = 0;
}

void stop_outstanding_work()
{
    clear_timers();
    g_port.stat |= STAT_RESET;
}

// Ends a selection; with the card active, finished work completes first.
void end_selection()
{
    // clear_timers below would drop an acknowledge that couldn't fire yet, so it is remembered
    // here and armed again at the end.
    int held_back = 0;
    int32_t held_remaining = 0;
    if (g_port.active_device == DEVICE_CARD) {
        // Only a shift whose cycles have run out is completed; one still running is dropped with
        // the timers.
        if (g_port.shift_active && g_port.shift_remaining <= 0)
            complete_shift();
        if (g_port.pending_ack) {
            handoff_record(HANDOFF_SELECT_FLUSH_ACK, g_port.tx_data);
            if (fire_ack_irq()) {
                held_back = 1;
                held_remaining = g_port.ack_remaining;
            }
        }
        // A transfer cut off by deselection ends here. Bytes 0x81, 0x52 and one more take the
        // state from 0 through 1 and 2 to 3, so deselecting then gives the three-byte close that
        // handoff_on_txn_close looks for.
        if (g_mc.state != MC_IDLE && txn_open())
            txn_close(TXN_ABORT_OTHER);
        // The next selection reloads g_mc from the parked record, so the flag has to be copied
        // there or a change to it would be lost.
        if (g_mc_slot == 0 || g_mc_slot == 1)
            g_mc_slots[g_mc_slot].flag = g_mc.flag;
    }
    mc_clear_transfers();
    pad_protocol_reset();
    g_port.active_device = DEVICE_NONE;
    clear_timers();
    g_port.bus_owner = OWNER_NONE;
    g_port.bus_byte_index = 0;
    if (held_back) {
        g_port.pending_ack = 1;
        // Keeps the remaining delay if there is one, else tries again after ACK_RETRY cycles.
        g_port.ack_remaining = held_remaining > 0 ? held_remaining : ACK_RETRY;
        g_port.pending_ack_irq_en = 1;
        g_port.irq_pending_source = SOURCE_CARD;
        g_port.timing_active = 1;
    }
    g_port.stat |= STAT_RESET;
    // Last, because the recovery refuses to run while a transaction is open.
    unstick_if_due();
}

void ctrl_write(uint16_t v)
{
    uint16_t old = g_port.ctrl;
    g_port.ctrl = v;
    if (v & CTRL_ACKNOWLEDGE) {
        g_port.stat &= STAT_ACK_CLEAR_MASK;
        g_port.ack_visible_reads = 0;
    }
    if (v & CTRL_RESET)
        ctrl_reset();
    // Worked out from the old and new values rather than g_port.ctrl, which ctrl_reset has just
    // zeroed if the reset bit was set.
    bool was_selected = (old & CTRL_SELECT) != 0;
    bool selected = (v & CTRL_SELECT) != 0;
    bool tx_dropped = (old & CTRL_TX_ENABLE) && !(v & CTRL_TX_ENABLE);
    if (was_selected) {
        // Runs before end_selection, so one write that drops both TX enable and select discards a
        // pending acknowledge, while dropping select alone lets end_selection fire it.
        if (tx_dropped && work_outstanding())
            stop_outstanding_work();
        if (!selected)
            end_selection();
        return;
    }
    if (selected) {
        g_port.bus_owner = OWNER_NONE;
        // Index 0 makes the next shifted byte decide the bus owner.
        g_port.bus_byte_index = 0;
        if (tx_dropped && work_outstanding())
            stop_outstanding_work();
        return;
    }
    if (tx_dropped && work_outstanding()) {
        stop_outstanding_work();
        g_port.bus_owner = OWNER_NONE;
        g_port.bus_byte_index = 0;
    }
}

}  // namespace

void process_byte(uint8_t b)
{
    uint8_t mc_before = static_cast<uint8_t>(g_mc.state);
    uint8_t dev_before = static_cast<uint8_t>(g_port.active_device);
    int abort_flag = 0;
    // /ACK is the answering device's output for this byte.
    g_port.stat &= static_cast<uint16_t>(~STAT_ACK);
    switch (g_port.active_device) {
    case DEVICE_NONE:
        abort_flag = route_first_byte(b);
        break;
    case DEVICE_PAD:
        pad_exchange(b);
        break;
    default:
        route_card_byte(b);
        break;
    }
    trace_byte(b, mc_before, dev_before, abort_flag);
}

}  // namespace sio

using namespace sio;

void sio_init()
{
    g_port = PortState{};
    g_port.rx_data = RX_RESET;
    g_port.stat = STAT_RESET;
    g_trace_seq = 0;
    txn_discard();
    pad_reset_all();
    mc_reset_all();
    handoff_reset();
}

uint32_t sio_read(uint32_t address)
{
    // A read of any register moves the legacy countdown and gives the recovery a chance, so a game
    // that merely polls STAT keeps both going.
    legacy_countdown_step();
    unstick_if_due();
    switch (address & WINDOW_MASK) {
    case REG_DATA: {
        uint8_t v = g_port.rx_data;
        g_port.stat &= static_cast<uint16_t>(~STAT_RX_AVAILABLE);
        // The state already names the step for the next byte. When replies are read in step, 10 to
        // 12 covers the low sector byte sent before the data, the 128 data bytes and the checksum.
        if (g_port.active_device == DEVICE_CARD && g_mc.state >= 10 && g_mc.state <= 12)
            card_data_writes_arm(v, g_mc.state, g_mc.data_idx, g_mc_slot);
        return v;
    }
    case REG_STAT: {
        uint16_t v = g_port.stat;
        // The value was copied first, so the read that uses up the count still shows /ACK and the
        // next one doesn't. A count of 0 leaves the bit alone.
        if (g_port.ack_visible_reads > 0 && --g_port.ack_visible_reads == 0)
            g_port.stat &= static_cast<uint16_t>(~STAT_ACK);
        return v;
    }
    case REG_MODE:
        return g_port.mode;
    case REG_CTRL:
        return g_port.ctrl;
    case REG_BAUD:
        return g_port.baud;
    default:
        return 0;
    }
}

void sio_write(uint32_t address, uint32_t value)
{
    switch (address & WINDOW_MASK) {
    case REG_DATA:
        tx_write(static_cast<uint8_t>(value));
        break;
    case REG_MODE:
        g_port.mode = static_cast<uint16_t>(value);
        break;
    case REG_CTRL:
        ctrl_write(static_cast<uint16_t>(value));
        break;
    case REG_BAUD:
        g_port.baud = static_cast<uint16_t>(value);
        break;
    default:
        break;
    }
    sio_tick(0);
}

uint32_t sio_get_seq() { return g_trace_seq; }

int sio_card_protocol_active()
{
    // Parked transfers count as well, so the card stays active while a pad is being served in
    // between.
    return g_mc.state != MC_IDLE || g_mc_slots[0].state != MC_IDLE ||
           g_mc_slots[1].state != MC_IDLE;
}
