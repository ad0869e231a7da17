// Serial port diagnostics: byte trace, acknowledge ring, card transaction log, card read
// summary, card data-write watch, arming audits, counters and read-only getters.
#include "devices/devices.h"
#include "devices/sio_internal.h"

#include "core/core.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstring>

namespace sio {

// Copies the state of the port and card into fixed-size records as bytes, acknowledges and
// transactions happen, and lets readers fetch them. The recorders read g_port and g_mc without
// changing them. g_trace_seq is the common clock: traced bytes are numbered by it, and
// acknowledges and transactions store its value so that the logs can be lined up. A transaction
// goes through txn_begin, txn_note_byte and txn_close, and enters its ring only on closing.
// Getters mostly hand out pointers to the live storage with a position or count, so what they
// point to changes as recording goes on.
uint32_t g_trace_seq = 0;
Counters g_counters;

namespace {

// A guest byte the traces sample (RAM offset).
constexpr uint32_t GUEST_MARK_OFFSET = 0x7514;
constexpr int32_t SECTOR_KNOWN_STATE = 6;
constexpr uint8_t COUNTDOWN_CLAMP = 255;

platform::LazyRing<SioTraceRecord, SIO_TRACE_RING_SIZE> s_trace{"SIO byte trace"};
uint32_t s_trace_index = 0;
platform::LazyRing<SioIrqRecord, SIO_IRQ_RING_SIZE> s_irq{"SIO acknowledge"};
uint32_t s_irq_index = 0;
uint32_t s_irq_count = 0;

// The transaction being built; its contents mean something to readers only while s_txn_open is
// set.
SioCardTxn s_txn_cur;
int s_txn_open = 0;
platform::LazyRing<SioCardTxn, SIO_TXN_RING_SIZE> s_txn_ring{"card transaction"};
uint32_t s_txn_seq = 0;
uint32_t s_txn_index = 0;

CardReadSummary s_reads[CARD_READ_SUMMARY_CAP];
uint32_t s_read_count = 0;
uint64_t s_read_seq = 0;

CardDataWrite s_writes[CARD_DATA_WRITES_CAP];
uint64_t s_writes_total = 0;
uint32_t s_writes_head = 0;
// A watch for one store: byte is compared with the stored value, while state, index and slot are
// just carried into the record made on a match.
struct WriteWatch {
    int armed;
    uint8_t byte;
    int32_t state;
    int32_t index;
    int32_t slot;
};
WriteWatch s_watch;

// Card active, pad active, no device.
SioArmAudit s_audit[3];

// Yields 0 when there is no RAM pointer, so a 0 in a trace does not prove that the guest byte was
// 0.
uint8_t guest_mark()
{
    const uint8_t* ram = memory_get_ram_ptr();
    return ram ? ram[GUEST_MARK_OFFSET] : 0;
}

// Any value other than card or pad falls into the last bucket, which keeps the index within the
// three audits.
int audit_index(int32_t device)
{
    if (device == DEVICE_CARD)
        return 0;
    return device == DEVICE_PAD ? 1 : 2;
}

}  // namespace

bool txn_open() { return s_txn_open != 0; }

// Drops the open transaction without a ring entry or a call to handoff_on_txn_close; the next one
// reuses its number.
void txn_discard() { s_txn_open = 0; }

// The number is taken from s_txn_seq, which moves on only when a closed transaction is stored.
// Beginning while another is open overwrites that one unrecorded.
void txn_begin(int slot)
{
    std::memset(&s_txn_cur, 0, sizeof s_txn_cur);
    s_txn_cur.number = s_txn_seq;
    s_txn_cur.start_seq = g_trace_seq;
    s_txn_cur.end_seq = g_trace_seq;
    s_txn_cur.start_func = g_debug_current_func_addr;
    s_txn_cur.slot = static_cast<uint8_t>(slot);
    // Marks the sector as not yet known; the 0 left by memset would be a real sector.
    s_txn_cur.sector = -1;
    s_txn_open = 1;
}

// Adds to the current record without checking that a transaction is open.
void txn_note_byte(uint8_t tx, uint8_t rx, int acked)
{
    SioCardTxn& t = s_txn_cur;
    // Only the first SIO_TXN_BYTES bytes are kept, but counting goes on, so byte_count can exceed
    // what tx and rx hold.
    if (t.byte_count < SIO_TXN_BYTES) {
        t.tx[t.byte_count] = tx;
        t.rx[t.byte_count] = rx;
    }
    // Stops at 65,535; wrapping to 0 would let later bytes overwrite the first ones.
    if (t.byte_count < UINT16_MAX)
        ++t.byte_count;
    t.end_seq = g_trace_seq;
    if (acked)
        ++t.acks;
    // Keeps the first non-zero command seen, so a later change of g_mc.cmd does not alter the
    // record.
    if (t.cmd == 0 && g_mc.cmd != 0)
        t.cmd = g_mc.cmd;
    // Taken once, at the first noted byte that finds the card in this state; a transaction that
    // ends earlier keeps -1.
    if (t.sector < 0 && g_mc.state == SECTOR_KNOWN_STATE)
        t.sector = static_cast<int16_t>(g_mc.sector);
}

// Does nothing when no transaction is open, so a second close is harmless. Without ring storage
// the transaction still ends and is still handed off, but its number is not used up.
void txn_close(TxnEnd reason)
{
    if (!s_txn_open)
        return;
    SioCardTxn& t = s_txn_cur;
    t.end_reason = reason;
    t.terminal_state = static_cast<uint8_t>(g_mc.state);
    t.end_func = g_debug_current_func_addr;
    if (SioCardTxn* ring = s_txn_ring.reserve()) {
        ring[s_txn_index] = t;
        s_txn_index = (s_txn_index + 1) % SIO_TXN_RING_SIZE;
        ++s_txn_seq;
    }
    // Cleared before the hand-off, so txn_open() is already false inside it. The data passed on
    // stays valid because it lives in s_txn_cur.
    s_txn_open = 0;
    handoff_on_txn_close(reason, t.byte_count, t.tx);
}

// Counts every abort but keeps the state and control value of the latest one only.
void note_card_abort(int32_t state)
{
    ++g_counters.mc_abort_count;
    g_counters.mc_abort_state = uint32_t(state);
    g_counters.mc_abort_ctrl = g_port.ctrl;
}

// Meant to run after the byte was handled: the earlier states come in as arguments, the later ones
// are read from the globals here.
void trace_byte(uint8_t tx, uint8_t mc_before, uint8_t dev_before, int abort_flag)
{
    SioTraceRecord* ring = s_trace.reserve();
    if (!ring) {
        // The number advances even without storage, so that the other logs can still tell bytes
        // apart.
        ++g_trace_seq;
        return;
    }
    SioTraceRecord& r = ring[s_trace_index];
    r.seq = g_trace_seq;
    r.tx = tx;
    r.rx = g_port.rx_data;
    r.mc_state_before = mc_before;
    r.mc_state_after = static_cast<uint8_t>(g_mc.state);
    r.device_before = dev_before;
    r.device_after = static_cast<uint8_t>(g_port.active_device);
    r.ctrl = g_port.ctrl;
    r.func = g_debug_current_func_addr;
    r.abort = static_cast<uint8_t>(abort_flag);
    // Clamped before narrowing: -1 becomes 0 and 300 becomes 255, where a bare cast would turn 300
    // into 44.
    r.countdown = static_cast<uint8_t>(std::clamp<int32_t>(g_port.irq_countdown, 0, COUNTDOWN_CLAMP));
    r.in_exception = psx_get_in_exception() ? 1 : 0;
    r.guest_7514 = guest_mark();
    r.sr = memory_get_sr();
    r.parked_state[0] = static_cast<uint8_t>(g_mc_slots[0].state);
    r.parked_state[1] = static_cast<uint8_t>(g_mc_slots[1].state);
    s_trace_index = (s_trace_index + 1) % SIO_TRACE_RING_SIZE;
    ++g_trace_seq;
}

// The caller passes i_stat as it was before the interrupt, since the value afterwards is read
// here. Unlike the byte trace, nothing is counted when the ring has no storage.
void irq_ring_record(uint32_t istat_before)
{
    SioIrqRecord* ring = s_irq.reserve();
    if (!ring) return;
    SioIrqRecord& r = ring[s_irq_index];
    r.seq = s_irq_count;
    r.byte_seq = g_trace_seq;
    r.istat_before = istat_before;
    r.istat_after = i_stat;
    r.mc_state = uint32_t(g_mc.state);
    r.active_device = uint32_t(g_port.active_device);
    r.ctrl = g_port.ctrl;
    r.func = g_debug_current_func_addr;
    r.guest_7514 = guest_mark();
    r.source = g_port.irq_pending_source;
    r.slot = g_port.irq_pending_slot;
    r.delay = g_port.irq_pending_delay;
    s_irq_index = (s_irq_index + 1) % SIO_IRQ_RING_SIZE;
    ++s_irq_count;
}

// Each call raises arms and exactly one of the three outcome counts; the fields below them hold
// the latest call's values.
void arm_audit_record(int32_t device, uint16_t stat_before, int acked, int /*armed*/)
{
    SioArmAudit& a = s_audit[audit_index(device)];
    // Every audited TX byte; the armed ones are those acknowledged with the interrupt enabled.
    ++a.arms;
    if (!acked)
        ++a.not_acked;
    else if (g_port.ctrl & CTRL_ACK_IRQ_ENABLE)
        ++a.acked_irq;
    else
        ++a.acked_irq_disabled;
    a.last_ctrl = g_port.ctrl;
    a.stat_before = stat_before;
    a.stat_after = g_port.stat;
    a.countdown = g_port.irq_countdown;
}

void card_read_summary_record(int slot, uint8_t cmd, uint16_t sector, uint8_t checksum,
                              int32_t data_idx, const uint8_t* data)
{
    // Not a ring: the first CARD_READ_SUMMARY_CAP reads are kept and later ones ignored until a
    // reset.
    if (s_read_count >= CARD_READ_SUMMARY_CAP)
        return;
    CardReadSummary& r = s_reads[s_read_count++];
    r.seq = s_read_seq++;
    r.cycle = psx_get_cycle_count();
    r.func = g_debug_current_func_addr;
    r.last_store_pc = g_debug_last_store_pc;
    r.sector = sector;
    r.slot = static_cast<uint8_t>(slot);
    r.cmd = cmd;
    r.checksum = checksum;
    r.data_idx = static_cast<uint8_t>(data_idx);
    // Not known yet; card_read_summary_set_dest fills it in on the newest record.
    r.dest = 0;
    std::memcpy(r.data, data, sizeof r.data);
}

}  // namespace sio

using namespace sio;

const char* sio_card_txn_end_name(int reason)
{
    // Indexed by the reason's number, so the order must follow those values. The zeroed record of
    // a running transaction reads as "open"; numbers outside 0 to 6 give "?".
    static const char* const kNames[] = {"open",       "success",       "abort_reselect",
                                         "abort_reset", "abort_slot",   "abort_bad_cmd",
                                         "abort_other"};
    if (reason < 0 || reason >= int(sizeof kNames / sizeof kNames[0]))
        return "?";
    return kNames[reason];
}

uint32_t card_read_summary_get(const CardReadSummary** ring)
{
    if (ring)
        *ring = s_reads;
    return s_read_count;
}

void card_read_summary_reset()
{
    // Only the counts are cleared; old records stay in the array but lie beyond the returned
    // count.
    s_read_count = 0;
    s_read_seq = 0;
}

void card_read_summary_set_dest(uint32_t address)
{
    if (s_read_count > 0)
        s_reads[s_read_count - 1].dest = address;
}

// Replaces any earlier watch. The flag is set before psx_store_hooks_changed is called, so the new
// state is in place when the change is announced.
void card_data_writes_arm(uint8_t byte, int32_t state, int32_t index, int32_t slot)
{
    s_watch = {1, byte, state, index, slot};
    g_card_write_watch_armed = 1;
    psx_store_hooks_changed();
}

int card_data_writes_check(uint32_t address, uint32_t value, uint32_t width)
{
    // Only the low byte is compared, whatever the width: a store of 0x1234 matches a watch for
    // 0x34, not one for 0x12.
    if (!s_watch.armed || static_cast<uint8_t>(value) != s_watch.byte)
        return 0;
    CardDataWrite& r = s_writes[s_writes_head];
    r.seq = s_writes_total;
    r.cycle = psx_get_cycle_count();
    r.address = address;
    r.last_store_pc = g_debug_last_store_pc;
    r.func = g_debug_current_func_addr;
    r.value = value;
    r.mc_state = static_cast<uint16_t>(s_watch.state);
    r.data_idx = static_cast<uint8_t>(s_watch.index);
    r.width = static_cast<uint8_t>(width);
    r.slot = static_cast<uint8_t>(s_watch.slot);
    s_writes_head = (s_writes_head + 1) % CARD_DATA_WRITES_CAP;
    ++s_writes_total;
    // The watch fires once; left armed, each later store of the same byte value would add a
    // record.
    s_watch.armed = 0;
    g_card_write_watch_armed = 0;
    psx_store_hooks_changed();
    return 1;
}

// The result is the number of valid records, while total keeps counting past the capacity. Once
// the ring is full, head is both the next place to write and the oldest record.
uint32_t card_data_writes_get(const CardDataWrite** ring, uint64_t* total, uint32_t* head)
{
    if (ring)
        *ring = s_writes;
    if (total)
        *total = s_writes_total;
    if (head)
        *head = s_writes_head;
    return uint32_t(std::min<uint64_t>(s_writes_total, CARD_DATA_WRITES_CAP));
}

// Also disarms a pending watch, so a new arm call is needed before anything more is recorded.
void card_data_writes_reset()
{
    s_writes_total = 0;
    s_writes_head = 0;
    s_watch = {};
    g_card_write_watch_armed = 0;
    psx_store_hooks_changed();
}

// Returns the running sequence number, not how many records the ring holds. The index is the next
// place to write, so the newest record is the one before it, wrapping at 0.
uint32_t sio_get_trace(const SioTraceRecord** ring, uint32_t* index)
{
    if (ring)
        *ring = s_trace.get();
    if (index)
        *index = s_trace_index;
    return g_trace_seq;
}

uint32_t sio_get_irq_ring(const SioIrqRecord** ring, uint32_t* index)
{
    if (ring)
        *ring = s_irq.get();
    if (index)
        *index = s_irq_index;
    return s_irq_count;
}

uint32_t sio_get_card_txns(const SioCardTxn** ring, uint32_t* closed_index, int* open)
{
    if (ring)
        *ring = s_txn_ring.get();
    if (closed_index)
        *closed_index = s_txn_index;
    if (open)
        *open = s_txn_open;
    return s_txn_seq;
}

// Points at the live record, which the next txn_begin overwrites; null when none is open.
const SioCardTxn* sio_get_card_txn_live() { return s_txn_open ? &s_txn_cur : nullptr; }

void sio_get_card_arm_audit(SioArmAudit out[3])
{
    if (out)
        std::memcpy(out, s_audit, sizeof s_audit);
}

// Entry 0 is the card's bucket, so this is the countdown seen at the last audited card byte.
int32_t sio_get_card_arm_countdown_after() { return s_audit[0].countdown; }

uint32_t sio_get_mc_probe_count() { return g_counters.mc_probe_count; }
uint32_t sio_get_mc_ack_count() { return g_counters.mc_ack_count; }
uint32_t sio_get_mc_cmd_count() { return g_counters.mc_cmd_count; }
uint32_t sio_get_mc_read_count() { return g_counters.mc_read_count; }
uint32_t sio_get_mc_read_done() { return g_counters.mc_read_done; }
uint32_t sio_get_mc_last_caller() { return g_counters.mc_last_caller; }
uint32_t sio_get_mc_abort_count() { return g_counters.mc_abort_count; }
uint32_t sio_get_mc_abort_state() { return g_counters.mc_abort_state; }
uint32_t sio_get_mc_abort_ctrl() { return g_counters.mc_abort_ctrl; }
uint32_t sio_get_mc_max_state() { return g_counters.mc_max_state; }
uint32_t sio_get_tx_writes() { return g_counters.tx_writes; }
uint32_t sio_get_tx_gated() { return g_counters.tx_gated; }
uint32_t sio_get_last_ctrl_on_tx() { return g_counters.last_ctrl_on_tx; }

uint16_t sio_peek_stat() { return g_port.stat; }
uint16_t sio_peek_ctrl() { return g_port.ctrl; }
uint8_t sio_peek_rx_data() { return g_port.rx_data; }

void sio_get_freeze_diag(int* pending, int* countdown, uint16_t* stat, uint16_t* ctrl,
                         int* card_busy)
{
    if (pending)
        *pending = g_port.irq_pending;
    if (countdown)
        *countdown = g_port.irq_countdown;
    if (stat)
        *stat = g_port.stat;
    if (ctrl)
        *ctrl = g_port.ctrl;
    if (card_busy)
        *card_busy = sio_card_protocol_active();
}

// No burst figures are gathered here; the caller's buffer, at least 80 bytes long, is just zeroed.
void sio_get_burst_stats(void* out80)
{
    if (out80)
        std::memset(out80, 0, 80);
}

uint64_t sio_get_advance_called() { return g_counters.advance_called; }
uint64_t sio_get_advance_with_work() { return g_counters.advance_with_work; }

void sio_get_pace_state(SioPaceState* out)
{
    if (!out)
        return;
    *out = SioPaceState{};
    // The model and quantum are fixed values. The fields after them mix the port's present state
    // with counters that have been adding up since their last reset.
    out->model = 1;
    out->quantum = 64;
    out->timing_active = g_port.timing_active;
    out->shift_active = g_port.shift_active;
    out->shift_remaining = g_port.shift_remaining;
    out->tx_buffered = g_port.tx_buffered;
    out->pending_ack = g_port.pending_ack;
    out->ack_remaining = g_port.ack_remaining;
    out->pending_ack_irq_en = g_port.pending_ack_irq_en;
    out->bus_owner = g_port.bus_owner;
    out->bus_byte_index = g_port.bus_byte_index;
    out->acks_fired = g_counters.acks_fired;
    out->shifts_completed = g_counters.shifts_completed;
    out->pad_bytes_during_card = g_counters.pad_bytes_during_card;
    out->promoted = g_counters.promoted;
    out->promoted_during_card = g_counters.promoted_during_card;
    out->dropped_full = g_counters.dropped_full;
    out->buffered = g_counters.buffered;
}

// Ring contents stay in memory while their positions go back to 0. An open transaction is dropped
// without being closed, and g_trace_seq is left running.
void sio_diagnostics_reset_for_tests()
{
    g_counters = Counters{};
    s_trace_index = 0;
    s_irq_index = 0;
    s_irq_count = 0;
    s_txn_open = 0;
    s_txn_seq = 0;
    s_txn_index = 0;
    std::memset(s_audit, 0, sizeof s_audit);
    card_read_summary_reset();
    card_data_writes_reset();
    handoff_recorder_reset();
}
