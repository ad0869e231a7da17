// DMA controller: state and functions shared by the dma_*.cpp files.
#pragma once

#include <cstdint>

#include "devices/devices.h"

namespace dma {

// ---- register layout ----

constexpr int CHANNEL_COUNT = 7;
constexpr uint32_t CH_MDEC_IN = 0;
constexpr uint32_t CH_MDEC_OUT = 1;
constexpr uint32_t CH_GPU = 2;
constexpr uint32_t CH_CDROM = 3;
constexpr uint32_t CH_SPU = 4;
constexpr uint32_t CH_PIO = 5;
constexpr uint32_t CH_OTC = 6;

constexpr uint32_t REG_BASE = 0x1F801080;
constexpr uint32_t REG_CHANNELS_END = 0x1F8010F0; // channel triples below this
constexpr uint32_t REG_END = 0x1F801100;
constexpr uint32_t REG_DPCR = 0x1F8010F0;
constexpr uint32_t REG_DICR = 0x1F8010F4;
constexpr uint32_t CHANNEL_STRIDE = 16;
constexpr uint32_t OFF_MADR = 0;
constexpr uint32_t OFF_BCR = 4;
constexpr uint32_t OFF_CHCR = 8;

constexpr uint32_t CHCR_FROM_RAM = 1u << 0;
constexpr uint32_t CHCR_STEP_BACK = 1u << 1;
constexpr uint32_t CHCR_SYNC_SHIFT = 9;
constexpr uint32_t CHCR_SYNC_MASK = 3;
constexpr uint32_t CHCR_START = 1u << 24;
constexpr uint32_t CHCR_TRIGGER = 1u << 28;
constexpr uint32_t CHCR_DONE_MASK = ~(CHCR_START | CHCR_TRIGGER); // 0xEEFFFFFF

constexpr uint32_t SYNC_BURST = 0;
constexpr uint32_t SYNC_BLOCKS = 1;
constexpr uint32_t SYNC_LINKED_LIST = 2;

constexpr uint32_t DPCR_RESET = 0x07654321;

constexpr uint32_t DICR_LOW_BITS = 0x0000007F;
constexpr uint32_t DICR_FORCE = 1u << 15;
constexpr uint32_t DICR_ENABLE_SHIFT = 16;
constexpr uint32_t DICR_MASTER_ENABLE = 1u << 23;
constexpr uint32_t DICR_FLAG_SHIFT = 24;
constexpr uint32_t DICR_FLAGS = 0x7F000000;
constexpr uint32_t DICR_MASTER_FLAG = 1u << 31;
constexpr uint32_t DICR_WRITABLE = 0x00FF807F;

constexpr uint32_t RAM_ADDR_MASK = 0x1FFFFC;
constexpr uint32_t RAM_BYTES = 0x200000;
// Highest RAM address whose CD-ROM transfers feed the overlay capture and log.
constexpr uint32_t CD_CAPTURE_LIMIT = 0x1BFFFF;
// Longest block or sector transfer the engine accepts, in words.
constexpr uint32_t MAX_TRANSFER_WORDS = 0x80000;
constexpr uint32_t BS_ZERO_WORDS = 0x10000;
constexpr uint32_t LL_NODE_CAP = 0x40000;
constexpr uint32_t LL_END_MARKER = 0xFFFFFF;

constexpr uint32_t IRQ_LINE_DMA = 3;
constexpr uint32_t NEVER = 0xFFFFFFFF;

// Cycle costs: a word of MDEC input or CD-ROM data 1, of MDEC output 14, of SPU 48.
constexpr uint32_t MDEC_IN_WORD_CYCLES = 1;
constexpr uint32_t MDEC_OUT_WORD_CYCLES = 14;
constexpr uint32_t SPU_WORD_CYCLES = 48;

// Trace record kinds.
constexpr uint32_t TRACE_START = 'S';
constexpr uint32_t TRACE_COMPLETE = 'C';
constexpr uint32_t TRACE_DICR_WRITE = 'W';

inline uint32_t dpcr_enable_bit(uint32_t ch) { return 1u << (4 * ch + 3); }
inline uint32_t dicr_enable_bit(uint32_t ch) { return 1u << (DICR_ENABLE_SHIFT + ch); }
inline uint32_t dicr_flag_bit(uint32_t ch) { return 1u << (DICR_FLAG_SHIFT + ch); }
inline uint32_t chcr_sync(uint32_t chcr) { return (chcr >> CHCR_SYNC_SHIFT) & CHCR_SYNC_MASK; }
inline uint32_t bcr_bs(uint32_t bcr) { return bcr & 0xFFFF; }
inline uint32_t bcr_ba(uint32_t bcr) { return bcr >> 16; }

// ---- state ----

struct DmaChannel {
    uint32_t madr;
    uint32_t bcr;
    uint32_t chcr;
};

struct AsyncTransfer {
    uint8_t active;
    uint8_t started;
    uint32_t total;
    uint32_t remaining_words;
    uint32_t cycles_accum;
    uint32_t start_address;
};

struct DelayedCompletion {
    uint8_t active;
    uint32_t words;
    uint32_t cycles;
};

// A GPU command chain walked node by node (the ordering-table walker).
struct GpuLinkedListWalker {
    uint8_t active;
    uint8_t phase; // 1 fetch header, 2 send packet, 3 last packet sent
    uint8_t accepted;
    uint8_t cut;
    uint32_t start;
    uint32_t current;
    uint32_t next;
    uint32_t count;
    uint32_t countdown;
    uint32_t nodes;
    uint32_t cap;
    uint32_t total_words;
    int32_t rank;
};

// What the walker does to memory, the GPU and completion. read_word is required.
struct GpuLinkedListOps {
    uint32_t (*resolve)(void* context, uint32_t address);
    uint32_t (*read_word)(void* context, uint32_t address);
    int (*begin_node)(void* context, uint32_t node, uint32_t count);
    void (*emit_word)(void* context, uint32_t address, uint32_t word);
    void (*complete)(void* context, int cut);
};

struct DmaState {
    DmaChannel channels[CHANNEL_COUNT];
    uint32_t dpcr;
    uint32_t dicr; // bit 31 never stored
    AsyncTransfer mdec_async[2];
    AsyncTransfer cdrom_async;
    DelayedCompletion delayed_complete[CHANNEL_COUNT];
    GpuLinkedListWalker gpu_linked_list;
};

extern DmaState g_dma;
extern uint32_t s_dma_ch_initiator_pc[CHANNEL_COUNT];

// The devices the engine moves words to and from. They default to the real
// neighbours; tests swap in their own.
struct DmaPorts {
    void (*irq_raise)(uint32_t line, uint32_t tag);
    void (*gpu_set_source)(uint32_t address);
    void (*gpu_write)(uint32_t word);
    uint32_t (*gpu_read)();
    void (*gpu_ll_node)(uint32_t address, uint32_t count);
    int (*cdrom_ready)();
    uint32_t (*cdrom_read)();
    uint32_t (*cdrom_sector_words)();
    int32_t (*cdrom_setloc_lba)();
    void (*spu_write)(uint32_t word);
    uint32_t (*spu_read)();
    void (*capture_before)(uint32_t address, uint32_t length);
    void (*capture_on)(uint32_t address, uint32_t length, const uint8_t* bytes);
    void (*cdrom_sector)(DmaCdromSector* out);
};
extern DmaPorts g_dma_ports;
// The program's ports: the devices below DMA, and the CD-ROM and the overlay capture as they
// registered (dma_register_cdrom_port, dma_register_capture).
DmaPorts default_ports();

// ---- dma_io.cpp ----

// DICR with bit 31 computed from the force bit, the master enable and the flags.
uint32_t dicr_as_read(uint32_t dicr);
// Words a channel moves where the engine does not say otherwise.
uint32_t transfer_length(const DmaChannel& c);
// The completion rule: clears busy, sets the flag when enabled, raises line 3 on
// the rising edge of the master flag, traces.
void complete_transfer(uint32_t channel);

// ---- dma_transfer.cpp ----

void try_execute(uint32_t channel);
void cancel_async_transfer(uint32_t channel);
void clear_async(AsyncTransfer& t);

// ---- dma_linked_list.cpp ----

void dma_gpu_ll_start(GpuLinkedListWalker* w, uint32_t address, uint32_t cap);
void dma_gpu_ll_cancel(GpuLinkedListWalker* w);
uint32_t dma_gpu_ll_cycles_to_event(const GpuLinkedListWalker* w);
void dma_gpu_ll_advance(GpuLinkedListWalker* w, uint32_t cycles, const GpuLinkedListOps* ops,
                        void* context);

// ---- dma_gpu_linked_list.cpp ----

// The operations the DMA unit hands the walker for channel 2.
extern const GpuLinkedListOps gpu_ll_ops;
// Tests only: forgets the node-filter decision so the next node reads the switch again.
void gpu_ll_filter_reset_for_tests();

// ---- dma_diagnostics.cpp ----

// Appends a trace record for a channel start (words) or completion.
void trace_dma(uint32_t kind, uint32_t channel, uint32_t words, uint32_t dicr_before,
               uint32_t i_stat_before);
// Appends the trace record of a DICR write.
void trace_dicr_write(uint32_t value, uint32_t mask, uint32_t dicr_before, uint32_t dicr_after,
                      uint32_t i_stat_before);
void clear_trace();
void clear_cdrom_history();
void open_cdrom_history(uint32_t requested_words);
void record_cdrom_history_word(uint32_t word);
void finish_cdrom_dma_capture(uint32_t final_address, int completed);

} // namespace dma
