// I/O devices (DMA, MDEC, SIO, SPU): public interface.
#pragma once

#include <cstddef>
#include <cstdint>

// ======== DMA controller ========

// ---- dma_io.cpp ----

// Reset: channels, engine state, DPCR 0x07654321, DICR 0, trace ring and CD-ROM history.
void dma_init();
// Bus entry points for 0x1F801080-0x1F8010FF (physical, word-aligned).
uint32_t dma_read(uint32_t address);
void dma_write(uint32_t address, uint32_t value);
// 8- and 16-bit writes: address of the containing word, value in its lanes, lane mask.
void dma_write_masked(uint32_t address, uint32_t value, uint32_t mask);
// DICR as the guest reads it (bit 31 computed) and DPCR, for diagnostics.
uint32_t dma_get_dicr();
uint32_t dma_get_dpcr();

// ---- dma_transfer.cpp ----

// The transfer the engine is moving, read by the bus to attribute RAM traffic.
extern int g_dma_exec_depth;
extern int32_t g_dma_cur_ch; // -1 when idle
extern uint32_t g_dma_cur_madr;
extern uint32_t g_dma_cur_bcr;
extern uint32_t g_dma_initiator_pc;

// The scheduler's catch-up by elapsed cycles.
void dma_advance(uint32_t cycles);
// 1 while a CD-ROM DMA into RAM is armed on an enabled channel.
int dma_cdrom_transfer_active();
// The log of CD-ROM transfers with their disc position.
uint32_t cd_dma_log_get_total();
void cd_dma_log_get_entry(uint32_t index, int32_t* lba, uint32_t* address, uint32_t* length);

// ---- dma_timing.cpp ----

// Cycles until the engine next needs dma_advance (0xFFFFFFFF: never).
uint32_t dma_cycles_to_internal_event();
// Cycles until a transfer could next finish; 0xFFFFFFFF when i_mask lacks line 3.
uint32_t dma_cycles_to_irq(uint32_t i_mask);
// The same, counting only channels whose completion would set a DICR flag.
uint32_t dma_cycles_to_deliverable_irq(uint32_t i_mask);

// ---- dma_snapshot.cpp ----

constexpr uint32_t DMA_SNAPSHOT_BYTES = 249;
uint32_t dma_snapshot_bytes();
// Writes the 249 bytes; a null buffer writes nothing.
void dma_snapshot_write(void* buffer);
// 1 on success; 0 (nothing changed) for a null buffer or a size other than 249.
int dma_snapshot_read(const void* buffer, size_t size);

// ---- dma_diagnostics.cpp ----

constexpr uint32_t DMA_TRACE_RING_SIZE = 16384;
constexpr uint32_t CDROM_DMA_HISTORY_SIZE = 8192;
constexpr uint32_t CDROM_DMA_CAPTURE_WORDS = 16;

struct DmaTraceRecord {
    uint64_t seq;
    uint32_t frame;
    uint32_t kind; // 'S' start, 'C' completion, 'W' DICR write
    uint32_t ch;   // 0xFFFFFFFF for DICR writes
    uint32_t words;
    uint32_t reg_address;
    uint32_t value;
    uint32_t mask;
    uint32_t madr;
    uint32_t bcr;
    uint32_t chcr;
    uint32_t dpcr;
    uint32_t dicr_before;
    uint32_t dicr_after;
    uint32_t i_stat_before;
    uint32_t i_stat_after;
    uint32_t func;
    uint32_t pc;
};

struct CdromDmaHistoryEntry {
    uint64_t seq;
    uint32_t frame_start;
    uint32_t frame_end;
    uint32_t start_addr;
    uint32_t final_addr;
    uint32_t requested_words;
    uint32_t moved_words;
    uint32_t bcr;
    uint32_t chcr;
    uint32_t dpcr;
    uint32_t dicr_start;
    uint32_t dicr_end;
    uint32_t i_stat_start;
    uint32_t i_stat_end;
    uint32_t func;
    uint32_t pc;
    int32_t lba;
    uint32_t sector_size;
    uint32_t sector_read_pos_start;
    uint32_t sector_read_pos_end;
    uint8_t mode;
    uint8_t sector_available_start;
    uint8_t sector_available_end;
    uint8_t completed;
    uint8_t first_count;
    uint8_t last_count;
    uint32_t first_words[CDROM_DMA_CAPTURE_WORDS];
    uint32_t last_words[CDROM_DMA_CAPTURE_WORDS];
};

struct DmaChannelDebug {
    uint32_t madr;
    uint32_t bcr;
    uint32_t chcr;
    uint32_t active;
    uint32_t remaining_words;
    uint32_t cycles_accum;
};

struct DmaDebugState {
    uint32_t dpcr;
    uint32_t dicr;
    DmaChannelDebug channels[7];
};

// Records ever appended; stores the ring's address when ring is not null.
uint64_t dma_debug_get_trace(const DmaTraceRecord** ring);
void dma_debug_clear_trace();
uint64_t dma_debug_get_cdrom_history(const CdromDmaHistoryEntry** ring);
void dma_debug_clear_cdrom_history();
// Fills record; returns it (null for null).
DmaDebugState* dma_debug_get_state(DmaDebugState* record);

// ======== MDEC ========

// ---- mdec_decode.cpp ----

// Reset and transform self-check; ends the run through the fatal path on a mismatch.
void mdec_init();
// Decode commands executed since the program started.
int mdec_get_decode_count();

// ---- mdec_io.cpp ----

// Bus entry points for 0x1F801820 (data) and 0x1F801824 (control/status).
uint32_t mdec_read(uint32_t address);
void mdec_write(uint32_t address, uint32_t value);
// Byte and halfword guest writes: address of the containing word, value in its lanes,
// lane mask. The port receives the written lanes with zeros in the others; nothing is
// read to merge them (a read of the data port would consume an output word).
void mdec_write_narrow(uint32_t address, uint32_t value, uint32_t mask);

// DMA word paths and readiness (channels 0 and 1).
void mdec_dma_write_word(uint32_t word);
// Bulk input from n little-endian words in host memory; returns the words taken.
uint32_t mdec_dma_write_words(const uint8_t* source, uint32_t n);
uint32_t mdec_dma_read_word();
// Up to n output words; stops early (counting no underflow) when none is pending.
uint32_t mdec_dma_read_words(uint32_t* destination, uint32_t n);
int mdec_dma_write_ready();
int mdec_dma_read_ready();
// Adds the words of a finished MDEC-input transfer.
void mdec_debug_dma_in_end(uint32_t address, uint32_t words);

// 1 when the last colour decode ended at most n x 10 ms + 5 ms ago (and not in the future).
int mdec_recently_active(unsigned n);
// Cycles since the last colour decode; all ones when never or in the future.
uint64_t mdec_color_age_cycles();

struct MdecDebugState {
    uint32_t command;
    uint32_t expected_halfwords;
    uint32_t input_count;
    uint32_t output_size;
    uint32_t output_pos;
    uint32_t output_depth;
    uint32_t output_signed;
    uint32_t output_bit15;
    uint32_t busy;
    uint32_t input_full;
    uint32_t enable_dma_in;
    uint32_t enable_dma_out;
    uint32_t last_status;
    uint32_t decode_macroblocks;
    uint32_t decode_blocks;
    uint32_t decode_stop_reason;
    uint32_t decode_input_pos;
    uint32_t decode_input_end;
    uint32_t dma_in_words;
    uint32_t dma_out_words;
    uint32_t dma_read_underflows;
};

// Debug event record (nothing fills the ring in this system).
struct MdecTraceRecord {
    uint64_t seq;
    uint64_t cycle;
    uint32_t kind;
    uint32_t command;
    uint32_t input_count;
    uint32_t expected_halfwords;
    uint32_t output_size;
    uint32_t output_pos;
    uint32_t status;
    uint32_t words;
    uint32_t address;
    uint32_t reserved;
};
constexpr uint32_t MDEC_TRACE_RING_SIZE = 4096;

void mdec_debug_get_state(MdecDebugState* record);
uint64_t mdec_debug_get_event_total();
uint32_t mdec_debug_copy_events(uint64_t from, uint64_t to, MdecTraceRecord* records,
                                uint32_t capacity);
void mdec_debug_clear();

// ---- mdec_snapshot.cpp ----

// 340 + 2 x queued parameter halfwords + output bytes; 0 when over 32 bits.
uint32_t mdec_snapshot_bytes();
void mdec_snapshot_write(void* buffer);
// 1 on success; 0 for a null, short or malformed buffer.
int mdec_snapshot_read(const void* buffer, size_t size);

// ======== SIO and SPU (not built yet: standins.cpp) ========

// Counter that changes with every byte exchanged on the serial port.
uint32_t sio_get_seq();
// 1 while a memory-card transaction is in progress.
int sio_card_protocol_active();
void sio_advance(uint32_t cycles);
// Cycles to the serial port's next event when the mask has bit 7; all ones for none.
uint32_t sio_cycles_to_irq(uint32_t mask);
// Per-vblank pump of the per-title memory-card recovery.
void sio_zub_card_unstick_pump();
// Non-zero while a deferred present should wait for a memory-card transaction.
int sio_hold_present_for_card();

// The current SPUCNT value.
uint32_t spu_ctrl_read();
// DMA port of channel 4.
void spu_dma_write(uint32_t word);
uint32_t spu_dma_read();
// Appends an event to the audio trace ring.
void audio_trace_event(uint32_t kind, uint32_t value, uint32_t extra);
