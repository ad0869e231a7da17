// I/O devices (DMA, MDEC, SIO, SPU): public interface.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- not built yet (standins.cpp) ----

void dma_advance(uint32_t cycles);
// Cycles to the DMA controller's next progress step; 0 = now; all ones for none.
uint32_t dma_cycles_to_internal_event();
uint32_t dma_cycles_to_irq(uint32_t mask);
uint32_t dma_cycles_to_deliverable_irq(uint32_t mask);
// The current SPUCNT value.
uint32_t spu_ctrl_read();
// Above 0 while a DMA transfer is executing.
extern int g_dma_exec_depth;

// ======== Serial port 0: pads and memory cards ========

// ---- sio_io.cpp ----

// Resets the port, the pads' protocol and host state and the card protocol (the live
// card flag byte is left as it is).
void sio_init();
// Bus entry points for 0x1F801040-0x1F80105F; any width, the value in the low bits.
uint32_t sio_read(uint32_t address);
void sio_write(uint32_t address, uint32_t value);
// Running count of bytes exchanged; other subsystems use it as a progress marker.
uint32_t sio_get_seq();
// 1 while the live or a parked card transfer is not idle.
int sio_card_protocol_active();

// ---- sio_timing.cpp ----

// Cycles to the port's next event, 0xFFFFFFFF for none or when mask lacks bit 7.
uint32_t sio_cycles_to_irq(uint32_t mask);
// The scheduler's catch-up by elapsed cycles.
void sio_advance(uint32_t cycles);
// Walks the timers by cycles (when positive), steps the legacy countdown and the
// unstick pump; the bus calls sio_tick(0) before returning I_STAT.
void sio_tick(int cycles);
void sio_tick_quantum();

// ---- sio_pad.cpp ----

// Legacy pad configuration replies (set at start-up from the configuration).
extern int g_pad_legacy_cfg;

void sio_connect_pad(int slot);
void sio_set_pad_connected(int slot, int on);
void sio_set_pad_config_capable(int slot, int on);
void sio_set_pad_state(uint16_t word);
void sio_set_pad_state_slot(int slot, uint16_t word);
void sio_set_pad_analog(int slot, int analog, uint8_t lx, uint8_t ly, uint8_t rx, uint8_t ry);
void sio_set_pad_sticks(int slot, uint8_t lx, uint8_t ly, uint8_t rx, uint8_t ry);
// Asks for a digital (0) or analog (1) pad; applied at the guest's next 0x01 when allowed.
void sio_request_pad_type(int slot, int analog);
// Returns the large motor; both motors through the pointers (0 for a disconnected pad).
int sio_get_pad_rumble(int slot, uint8_t* small, uint8_t* large);
int sio_get_pad_buttons();
int sio_get_pad_buttons_slot(int slot);
int sio_get_pad_connected(int slot);
int sio_get_pad_analog(int slot);
void sio_get_pad_sticks(int slot, uint8_t out[4]);
void sio_set_legacy_cfg(int on);
int sio_get_legacy_cfg();
// Both pads connected, digital, centred, configuration-capable, no rumble; protocol idle.
void sio_netplay_canonicalize_session_pads(int count);
void sio_set_multitap(int on);
void sio_set_multitap_port(int port);
int sio_get_multitap();
int sio_get_multitap_port();
int sio_pad_on_multitap(int slot);
void sio_set_multitap_analog(int on);
int sio_get_multitap_analog();

// ---- memcard_files.cpp ----

constexpr int MEMCARD_SLOTS = 2;
constexpr uint32_t MEMCARD_IMAGE_BYTES = 131072;
constexpr uint32_t MEMCARD_DIR_ENTRIES = 15;

struct MemcardSlot {
    uint8_t image[MEMCARD_IMAGE_BYTES];
    char path[512];  // empty: no file
    int present;
    int dirty;
};

struct MemcardSlotConfig {
    const char* path;  // null or empty: the default name in the folder
    int enabled;
};

struct MemcardSummary {
    int exists;
    int formatted;
    int used_count;
    int entry_count;
    uint8_t in_use[MEMCARD_DIR_ENTRIES];
    uint8_t spare;
    int64_t mtime;
    int64_t bytes_read;
};

// Binds both slots: creates dir, loads each card file or creates it formatted. A path
// that does not fit its buffer is refused with a message and the slot has no card.
void memcard_init_slots(const char* dir, const MemcardSlotConfig* configs);
void memcard_init(const char* dir);
int memcard_read_sector(int slot, uint32_t sector, uint8_t* out128);
int memcard_write_sector(int slot, uint32_t sector, const uint8_t* in128);
// Replaces the card file atomically when dirty; 0 on success or nothing to do. A failed
// write is reported on stderr, keeps the old file and leaves the slot dirty.
int memcard_flush(int slot);
int memcard_flush_all();
int memcard_is_present(int slot);
int memcard_debug_info(int slot, const char** path, uint8_t* two_bytes, int* present, int* dirty);
int memcard_debug_read_buffer(int slot, uint32_t offset, uint32_t len, uint8_t* dst);
// Fills 131,072 bytes with a freshly formatted card.
void memcard_format(uint8_t* image);
int memcard_format_file(const char* path);
int memcard_summary_path(const char* path, MemcardSummary* out);
int memcard_export_raw(int slot, uint8_t* dst);
int memcard_import_raw(int slot, const uint8_t* src);
int memcard_rebind_dir(const char* dir);
int memcard_rebind_paths(const char* path1, const char* path2);
void memcard_reload_bound();

// ---- sio_handoff.cpp ----

constexpr uint32_t CARD_HANDOFF_CAP = 256;

struct CardHandoffRecord {
    uint8_t kind;
    uint8_t byte;
    uint16_t imask;
    uint32_t last_store_pc;
    uint32_t func;
    uint32_t w1;
    uint32_t w2;
    uint32_t w3;
    uint64_t cycle;
};

void card_handoff_push(int kind, int byte);
// Called by the interrupt controller after every I_MASK write.
void sio_card_handoff_on_imask(uint32_t old_mask, uint32_t new_mask);
// 1: a guest write clearing I_MASK bit 7 must keep it set.
int sio_card_should_hold_imask_bit7();
// One unstick attempt when due (vblank tick and interrupt checks).
void sio_zub_card_unstick_pump();
// 1 while a deferred present should wait for a memory-card transfer.
int sio_hold_present_for_card();
int sio_should_defer_thread_switch();
const CardHandoffRecord* sio_get_card_handoff(uint32_t* index, uint64_t* count);
uint32_t sio_card_handoff_cap();
int sio_card_handoff_armed();
// "probe_abort", "b7_set", ... for kinds 1-10; "?" otherwise.
const char* sio_card_handoff_kind_name(int kind);

// ---- sio_snapshot.cpp ----

constexpr uint32_t SIO_SNAPSHOT_BYTES = 557;
// The older layout without the rumble maps and motors.
constexpr uint32_t SIO_SNAPSHOT_BYTES_OLD = 541;
uint32_t sio_snapshot_bytes();
// Writes the 557-byte layout; nonzero on success, 0 for a null buffer.
int sio_snapshot_write(void* buffer);
// Accepts 557 or 541 bytes; 1 when restored, 0 (state unchanged) otherwise.
int sio_snapshot_read(const void* buffer, size_t size);
// Ends of the five sections, for per-section digests.
void sio_snapshot_section_ends(uint32_t out[5]);

// ---- sio_diagnostics.cpp ----

constexpr uint32_t SIO_TRACE_RING_SIZE = 1048576;
constexpr uint32_t SIO_IRQ_RING_SIZE = 1048576;
constexpr uint32_t SIO_TXN_RING_SIZE = 65536;
constexpr uint32_t SIO_TXN_BYTES = 256;
constexpr uint32_t CARD_READ_SUMMARY_CAP = 32;
constexpr uint32_t CARD_DATA_WRITES_CAP = 4096;

struct SioTraceRecord {
    uint32_t seq;
    uint8_t tx;
    uint8_t rx;
    uint8_t mc_state_before;
    uint8_t mc_state_after;
    uint8_t device_before;
    uint8_t device_after;
    uint16_t ctrl;
    uint32_t func;
    uint8_t abort;
    uint8_t countdown;
    uint8_t in_exception;
    uint8_t guest_7514;
    uint32_t sr;
    uint8_t parked_state[2];
};

struct SioIrqRecord {
    uint32_t seq;
    uint32_t byte_seq;
    uint32_t istat_before;
    uint32_t istat_after;
    uint32_t mc_state;
    uint32_t active_device;
    uint32_t ctrl;
    uint32_t func;
    uint32_t guest_7514;
    uint8_t source;
    uint8_t slot;
    uint8_t delay;
};

struct SioCardTxn {
    uint32_t number;
    uint32_t start_seq;
    uint32_t end_seq;
    uint32_t start_func;
    uint32_t end_func;
    uint8_t slot;
    uint8_t cmd;
    int16_t sector;
    uint16_t acks;
    uint8_t terminal_state;
    uint8_t end_reason;
    uint16_t byte_count;
    uint8_t tx[SIO_TXN_BYTES];
    uint8_t rx[SIO_TXN_BYTES];
};

struct CardReadSummary {
    uint64_t seq;
    uint64_t cycle;
    uint32_t func;
    uint32_t last_store_pc;
    uint16_t sector;
    uint8_t slot;
    uint8_t cmd;
    uint8_t checksum;
    uint8_t data_idx;
    uint32_t dest;
    uint8_t data[16];
};

struct CardDataWrite {
    uint64_t seq;
    uint64_t cycle;
    uint32_t address;
    uint32_t last_store_pc;
    uint32_t func;
    uint32_t value;
    uint16_t mc_state;
    uint8_t data_idx;
    uint8_t width;
    uint8_t slot;
};

struct SioArmAudit {
    uint32_t arms;
    uint32_t acked_irq;
    uint32_t not_acked;
    uint32_t acked_irq_disabled;
    uint16_t last_ctrl;
    uint16_t stat_before;
    uint16_t stat_after;
    int32_t countdown;
};

struct SioPaceState {
    uint32_t model;  // 1: "cycle_paced"
    uint32_t quantum;
    int32_t timing_active;
    int32_t shift_active;
    int32_t shift_remaining;
    int32_t tx_buffered;
    int32_t pending_ack;
    int32_t ack_remaining;
    int32_t pending_ack_irq_en;
    uint64_t acks_fired;
    uint64_t shifts_completed;
    uint64_t pad_bytes_during_card;
    uint64_t promoted;
    uint64_t promoted_during_card;
    uint64_t dropped_full;
    uint64_t buffered;
    uint64_t unused[2];
};

// "open", "success", "abort_reselect", "abort_reset", "abort_slot", "abort_bad_cmd",
// "abort_other" for end reasons 0-6; "?" otherwise.
const char* sio_card_txn_end_name(int reason);

uint32_t card_read_summary_get(const CardReadSummary** ring);
void card_read_summary_reset();
void card_read_summary_set_dest(uint32_t address);
void card_data_writes_arm(uint8_t byte, int32_t state, int32_t index, int32_t slot);
// Called by the bus on every guest RAM store; 1 when it logged the watched byte.
int card_data_writes_check(uint32_t address, uint32_t value, uint32_t width);
uint32_t card_data_writes_get(const CardDataWrite** ring, uint64_t* total, uint32_t* head);
void card_data_writes_reset();

uint32_t sio_get_trace(const SioTraceRecord** ring, uint32_t* index);
uint32_t sio_get_irq_ring(const SioIrqRecord** ring, uint32_t* index);
uint32_t sio_get_card_txns(const SioCardTxn** ring, uint32_t* closed_index, int* open);
const SioCardTxn* sio_get_card_txn_live();
// Copies the three audits: card active, pad active, no device.
void sio_get_card_arm_audit(SioArmAudit out[3]);
int32_t sio_get_card_arm_countdown_after();
uint32_t sio_get_mc_probe_count();
uint32_t sio_get_mc_ack_count();
uint32_t sio_get_mc_cmd_count();
uint32_t sio_get_mc_read_count();
uint32_t sio_get_mc_read_done();
uint32_t sio_get_mc_last_caller();
uint32_t sio_get_mc_abort_count();
uint32_t sio_get_mc_abort_state();
uint32_t sio_get_mc_abort_ctrl();
uint32_t sio_get_mc_max_state();
uint32_t sio_get_tx_writes();
uint32_t sio_get_tx_gated();
uint32_t sio_get_last_ctrl_on_tx();
uint16_t sio_peek_stat();
uint16_t sio_peek_ctrl();
uint8_t sio_peek_rx_data();
// Read by the freeze heartbeat without locks; any pointer may be null.
void sio_get_freeze_diag(int* pending, int* countdown, uint16_t* stat, uint16_t* ctrl,
                         int* card_busy);
// Zero-fills an 80-byte record: no burst statistics are kept.
void sio_get_burst_stats(void* out80);
uint64_t sio_get_advance_called();
uint64_t sio_get_advance_with_work();
void sio_get_pace_state(SioPaceState* out);
// Tests only: empties every ring, log, audit and counter of the port and disarms the
// hand-off recorder.
void sio_diagnostics_reset_for_tests();
