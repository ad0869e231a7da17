// Serial port 0 (pads and memory cards): state and helpers shared by the sio_*.cpp files.
#pragma once

#include <cstdint>

namespace sio {

// ---- registers ----

constexpr uint32_t REG_DATA = 0x0;
constexpr uint32_t REG_STAT = 0x4;
constexpr uint32_t REG_MODE = 0x8;
constexpr uint32_t REG_CTRL = 0xA;
constexpr uint32_t REG_BAUD = 0xE;
// The bus sends 0x1F801040-0x1F80105F here; the offset within that window.
constexpr uint32_t WINDOW_MASK = 0x1F;

constexpr uint16_t STAT_TX_READY = 1u << 0;
constexpr uint16_t STAT_RX_AVAILABLE = 1u << 1;
constexpr uint16_t STAT_TX_IDLE = 1u << 2;
constexpr uint16_t STAT_ACK = 1u << 7;
constexpr uint16_t STAT_IRQ = 1u << 9;
constexpr uint16_t STAT_RESET = STAT_TX_READY | STAT_TX_IDLE;
// What a device answer leaves set: TX ready, RX available, TX idle.
constexpr uint16_t STAT_BYTE_DONE = STAT_TX_READY | STAT_RX_AVAILABLE | STAT_TX_IDLE;
// The acknowledge write clears /ACK and the interrupt request.
constexpr uint16_t STAT_ACK_CLEAR_MASK = 0xFD7F;
// The legacy countdown sets TX ready, TX idle, /ACK and the interrupt request at once.
constexpr uint16_t STAT_LEGACY_IRQ = STAT_RESET | STAT_ACK | STAT_IRQ;

constexpr uint16_t CTRL_TX_ENABLE = 1u << 0;
constexpr uint16_t CTRL_SELECT = 1u << 1;
constexpr uint16_t CTRL_ACKNOWLEDGE = 1u << 4;
constexpr uint16_t CTRL_RESET = 1u << 6;
constexpr uint16_t CTRL_ACK_IRQ_ENABLE = 1u << 12;
constexpr uint16_t CTRL_SLOT = 1u << 13;

constexpr uint32_t SIO_IRQ_LINE = 7;
constexpr uint32_t SIO_IRQ_BIT = 1u << SIO_IRQ_LINE;
constexpr uint32_t IRQ_TAG_ACK = 0;
constexpr uint32_t IRQ_TAG_LEGACY = 1;

// ---- timing (CPU cycles) ----

constexpr int32_t SHIFT_CYCLES = 1088;
constexpr int32_t ACK_DELAY = 170;
constexpr int32_t ACK_RETRY = 16;
constexpr int32_t PAD_SYNC_ACK_DELAY = 1258;
// Two frames: how long a card acknowledge or probe abort defers thread switches.
constexpr uint64_t CARD_THREAD_DEFER = 1128960;

// ---- bytes and ids ----

constexpr uint8_t PAD_SELECT = 0x01;
constexpr uint8_t CARD_SELECT = 0x81;
constexpr uint8_t NO_ANSWER = 0xFF;

enum Device : int32_t { DEVICE_NONE = 0, DEVICE_PAD = 1, DEVICE_CARD = 2 };
enum BusOwner : int32_t { OWNER_NONE = 0, OWNER_CARD = 1, OWNER_PAD = 2, OWNER_OTHER = 3 };
enum AckSource : uint8_t { SOURCE_CARD = 1, SOURCE_PAD = 2 };

// ---- port state (sio_io.cpp) ----

struct PortState {
    uint8_t tx_data;
    uint8_t rx_data;
    uint16_t stat;
    uint16_t mode;
    uint16_t ctrl;
    uint16_t baud;
    int32_t active_device;
    int32_t selected_slot;
    int32_t bus_owner;
    int32_t bus_byte_index;
    int32_t timing_active;
    int32_t shift_active;
    uint8_t shift_byte;
    int32_t shift_remaining;
    int32_t shift_ack_irq_en;
    int32_t tx_buffered;
    uint8_t tx_buffer;
    int32_t tx_buffer_ack_irq_en;
    int32_t pending_ack;
    int32_t ack_remaining;
    int32_t pending_ack_irq_en;
    int32_t ack_visible_reads;
    // Legacy acknowledge countdown (only an older save state arms it).
    int32_t irq_pending;
    int32_t irq_countdown;
    // The acknowledge in flight.
    uint8_t irq_pending_source;
    uint8_t irq_pending_slot;
    uint8_t irq_pending_delay;
    uint8_t irq_pending_mc_state;
    uint32_t irq_pending_byte_seq;
};

extern PortState g_port;

// Routes one byte to the pad or the card (or nobody), and logs it.
void process_byte(uint8_t b);

// ---- timers (sio_timing.cpp) ----

// Clears shift, buffer and acknowledge and makes timing inactive.
void clear_timers();
// Puts a byte into the shifter with its captured acknowledge-interrupt enable.
void start_shift(uint8_t b, int32_t ack_irq_en);
// Handles at most one timed event within n cycles.
void pace_walk(int32_t n);
// Fires the pending acknowledge; returns 1 when a card acknowledge was held back.
int fire_ack_irq();
void complete_shift();
// One step of the legacy countdown.
void legacy_countdown_step();
bool work_outstanding();

// ---- pad protocol (sio_pad.cpp) ----

constexpr int PAD_REPLY_MAX = 8;

struct PadState {
    uint8_t connected;  // bit per slot
    uint16_t buttons[2];
    uint8_t stick[2][4];  // LX, LY, RX, RY
    uint8_t analog[2];
    int8_t type_req[2];
    uint8_t supports_config[2];
    uint8_t in_config[2];
    uint8_t mode_locked[2];
    uint8_t rumble_map[2][6];
    uint8_t rumble_small[2];
    uint8_t rumble_large[2];
    int32_t state;
    int32_t active_logical;
    uint8_t current_cmd;
    uint8_t response[PAD_REPLY_MAX];
    uint8_t response_len;
    uint8_t response_idx;
};

extern PadState g_pad;

void pad_reset_all();
void pad_protocol_reset();
void pad_process_byte(uint8_t b);

// ---- card protocol (sio_memcard.cpp) ----

constexpr int CARD_SECTOR_BYTES = 128;
constexpr uint8_t CARD_FLAG_FRESH = 0x08;
enum CardState : int32_t { MC_IDLE = 0 };

struct McSlotProtocol {
    int32_t state;
    uint8_t cmd;
    uint16_t sector;
    uint8_t sector_msb;
    uint8_t sector_lsb;
    uint8_t data[CARD_SECTOR_BYTES];
    int32_t data_idx;
    uint8_t checksum;
    uint8_t flag;
};

extern McSlotProtocol g_mc;         // the live transfer
extern int32_t g_mc_slot;           // the slot being served
extern McSlotProtocol g_mc_slots[2]; // parked transfers

void mc_process_byte(uint8_t b);
void mc_park();
void mc_load_slot(int slot);
// Clears the transfer fields of the live state and both parked records (flags kept).
void mc_clear_transfers();
// sio_init: everything idle, parked flags fresh; the live flag is left alone.
void mc_reset_all();

// ---- diagnostics (sio_diagnostics.cpp) ----

enum TxnEnd : uint8_t {
    TXN_OPEN = 0,
    TXN_SUCCESS = 1,
    TXN_ABORT_RESELECT = 2,
    TXN_ABORT_RESET = 3,
    TXN_ABORT_SLOT = 4,
    TXN_ABORT_BAD_CMD = 5,
    TXN_ABORT_OTHER = 6,
};

extern uint32_t g_trace_seq;

struct Counters {
    uint32_t mc_probe_count;
    uint32_t mc_ack_count;
    uint32_t mc_cmd_count;
    uint32_t mc_read_count;
    uint32_t mc_read_done;
    uint32_t mc_last_caller;
    uint32_t mc_abort_count;
    uint32_t mc_abort_state;
    uint32_t mc_abort_ctrl;
    uint32_t mc_max_state;
    uint32_t tx_writes;
    uint32_t tx_gated;
    uint32_t last_ctrl_on_tx;
    uint64_t advance_called;
    uint64_t advance_with_work;
    uint64_t acks_fired;
    uint64_t shifts_completed;
    uint64_t pad_bytes_during_card;
    uint64_t promoted;
    uint64_t promoted_during_card;
    uint64_t dropped_full;
    uint64_t buffered;
};

extern Counters g_counters;

bool txn_open();
// sio_init: forgets an open transaction without logging it.
void txn_discard();
void txn_begin(int slot);
// Records one card byte pair; acked = the card pulled /ACK.
void txn_note_byte(uint8_t tx, uint8_t rx, int acked);
// Closes the open transaction (if any) and runs the card workaround hook.
void txn_close(TxnEnd reason);
// A parked or live transfer given up: counts it with its state and CTRL.
void note_card_abort(int32_t state);
// One routed byte.
void trace_byte(uint8_t tx, uint8_t mc_before, uint8_t dev_before, int abort_flag);
// One raised acknowledge interrupt.
void irq_ring_record(uint32_t istat_before);
// Pad synchronous mode: one arming audit (by device), with STAT around it.
void arm_audit_record(int32_t device, uint16_t stat_before, int acked, int armed);
void card_read_summary_record(int slot, uint8_t cmd, uint16_t sector, uint8_t checksum,
                              int32_t data_idx, const uint8_t* data);

// ---- card workarounds (sio_handoff.cpp) ----

enum HandoffKind : uint8_t {
    HANDOFF_PROBE_ABORT = 1,
    HANDOFF_B7_SET = 2,
    HANDOFF_B7_CLEAR = 3,
    HANDOFF_TX = 4,
    HANDOFF_CARD_ACK = 5,
    HANDOFF_UNSTICK = 6,
    HANDOFF_SELECT_FLUSH_ACK = 7,
    HANDOFF_ACK_DEFERRED_ISTAT7 = 8,
    HANDOFF_NEST_IRQ_PULSE = 9,
    HANDOFF_B7_HOLD = 10,
};

void handoff_note_tx(uint8_t b, uint16_t ctrl);
// Recorded only while the recorder is armed.
void handoff_record(HandoffKind kind, uint8_t byte);
void defer_thread_switch_from_now();
// Runs one unstick attempt when pending, switched on and no transaction is open.
void unstick_if_due();
// Hook run at the close of every card transaction.
void handoff_on_txn_close(TxnEnd reason, uint16_t byte_count, const uint8_t* tx);
// sio_init: recovery and hold state back to idle (the recorder is kept).
void handoff_reset();
// Tests only: empties and disarms the recorder.
void handoff_recorder_reset();

}  // namespace sio
