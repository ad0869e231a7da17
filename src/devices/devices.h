// I/O devices (DMA, MDEC, SIO, SPU): public interface.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/records.h"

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

// The transfer the engine is moving, read by the bus to attribute RAM traffic, is kept in the
// core (core/records.h: g_dma_exec_depth, g_dma_cur_ch, ...).

// The CD-ROM's current sector as the CD DMA history records it.
struct DmaCdromSector {
    int32_t lba;
    uint32_t size;
    uint32_t read_pos;
    uint8_t mode;
    uint8_t has_unread;
};

// The CD-ROM's data port on channel 3.
struct DmaCdromPort {
    int (*ready)();
    uint32_t (*read)();
    uint32_t (*sector_words)();
    // The Setloc target as LBA (-1 before the first Setloc).
    int32_t (*setloc_lba)();
    void (*sector)(DmaCdromSector* out);
};

// The CD-ROM registers its port at start-up; until then channel 3 never has data.
void dma_register_cdrom_port(const DmaCdromPort& port);
// The overlay capture of code moved by DMA, registered at start-up; until then none.
void dma_register_capture(void (*before)(uint32_t address, uint32_t length),
                          void (*on)(uint32_t address, uint32_t length, const uint8_t* bytes));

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

// Counters of the current decode and of the DMA traffic, kept by the MDEC and reported as they are.
struct MdecDecodeStats {
    uint32_t decode_macroblocks;
    uint32_t decode_blocks;
    uint32_t decode_stop_reason;
    uint32_t decode_input_pos;
    uint32_t decode_input_end;
    uint32_t dma_in_words;
    uint32_t dma_out_words;
    uint32_t dma_read_underflows;
};

struct MdecDebugState : MdecDecodeStats {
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
};

// Debug event record (nothing fills the ring in this system), 56 bytes.
struct MdecTraceRecord {
    uint64_t seq;
    uint32_t frame;
    uint32_t kind; // 1 reset .. 11 read underflow
    uint32_t value;
    uint32_t command;
    uint32_t input_count;
    uint32_t expected_halfwords;
    uint32_t output_size;
    uint32_t output_pos;
    uint32_t macroblocks;
    uint32_t blocks;
    uint32_t stop_reason;
    uint32_t underruns;
};
static_assert(sizeof(MdecTraceRecord) == 56);
constexpr uint32_t MDEC_TRACE_RING_SIZE = 4096;

void mdec_debug_get_state(MdecDebugState* record);
uint64_t mdec_debug_get_event_total();
uint32_t mdec_debug_copy_events(uint64_t from, uint64_t to, MdecTraceRecord* records,
                                uint32_t capacity);
void mdec_debug_clear();
// Tests only: appends the record as the next event (its sequence is set).
void mdec_debug_append_for_tests(MdecTraceRecord record);

// ---- mdec_snapshot.cpp ----

// 340 + 2 x queued parameter halfwords + output bytes; 0 when over 32 bits.
uint32_t mdec_snapshot_bytes();
void mdec_snapshot_write(void* buffer);
// 1 on success; 0 for a null, short or malformed buffer.
int mdec_snapshot_read(const void* buffer, size_t size);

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
// Replaces the card file atomically when dirty, after any image still with the card
// writer; 0 on success or nothing to do. A failed write is reported on stderr, keeps the
// old file and leaves the slot dirty.
int memcard_flush(int slot);
// Hands the dirty image to the card writer thread and returns at once; the slot stays
// dirty until the file holds it. A failed background write is reported on stderr and
// keeps the old file; the next flush retries. The writer is drained and joined at exit.
int memcard_flush_later(int slot);
// Both slots, each after the card writer has drained: the shutdown path's flush.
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

// ---- spu_io.cpp ----

// Sound RAM size in bytes.
constexpr uint32_t SPU_RAM_BYTES = 524288;

// Clears sound RAM, registers, voices, reverb, capture, the event ring and the
// CD-audio ring, turns the shadow taps off and resets the shadow mix.
void spu_init();
// Register window 0x1F801C00-0x1F801FFF; 16-bit value zero-extended.
uint32_t spu_read(uint32_t address);
// Register write (low 16 bits used); writes above 0x1F801DFF are ignored.
void spu_write(uint32_t address, uint32_t value);
// The current SPUCNT value.
uint32_t spu_ctrl_read();
uint8_t* spu_get_ram();
uint8_t* spu_get_ram_ptr();
uint32_t spu_get_ram_bytes();

// ---- spu_transfer.cpp ----

// DMA channel 4 port: one little-endian word at the transfer address.
void spu_dma_write(uint32_t word);
uint32_t spu_dma_read();
// The SPU takes or gives words at any time.
int spu_dma_ready();

// ---- spu_mixer.cpp ----

struct SpuStereoFrame {
    int16_t left;
    int16_t right;
};

// Renders count frames at 44,100 Hz (nothing for a null array or count <= 0).
void spu_render(SpuStereoFrame* frames, int count);
// Appends count interleaved stereo frames to the CD-audio ring.
void spu_cd_audio_push(const int16_t* frames, int count);
// Empties the CD-audio ring and zeroes its counters.
void spu_cd_audio_reset();

// ---- spu_snapshot.cpp ----

// Size of the SPU snapshot (sound RAM travels separately).
constexpr uint32_t SPU_SNAPSHOT_BYTES = 3120;

uint32_t spu_snapshot_bytes();
// Fills SPU_SNAPSHOT_BYTES bytes; a null buffer writes nothing.
void spu_snapshot_write(uint8_t* buffer);
// Restores from exactly SPU_SNAPSHOT_BYTES bytes; 0 (SPU unchanged) otherwise.
int spu_snapshot_read(const uint8_t* buffer, uint32_t size);
// CRC-32 of the registers, the voice records and the remaining fields of a fresh snapshot.
void spu_snapshot_part_digests(uint32_t out[3]);

// ---- spu_diagnostics.cpp ----

enum SpuEventKind : uint8_t {
    SPU_EVENT_KEY_ON = 1,
    SPU_EVENT_KEY_OFF = 2,
    SPU_EVENT_VOICE_END = 3,
    SPU_EVENT_LOOP = 4,
    SPU_EVENT_IRQ = 5,
};

// Voice number of an interrupt event.
constexpr uint8_t SPU_EVENT_NO_VOICE = 0xFF;
constexpr uint32_t SPU_EVENT_RING_SIZE = 1048576;

struct SpuEvent {
    uint64_t seq;
    uint32_t frame;
    uint8_t kind;
    uint8_t voice;
    // Start, current or repeat address of the voice, or the interrupt's byte address.
    uint32_t addr;
    uint16_t pitch;
    uint16_t adsr1;
    uint16_t adsr2;
    uint16_t vol_l;
    uint16_t vol_r;
};

struct SpuDebugInfo {
    uint32_t ctrl;
    uint32_t active_mask;
    int32_t main_l;
    int32_t main_r;
    int32_t cd_l;
    int32_t cd_r;
    uint32_t key_on_count;
    uint64_t render_frames;
    uint64_t nonzero_frames;
    int32_t last_peak;
    int32_t peak;
    uint32_t cd_frames;
    uint64_t cd_push_frames;
    uint64_t cd_overflow_frames;
    uint64_t cd_underflow_frames;
};

struct SpuVoiceState {
    int32_t active;
    uint16_t vol_l;
    uint16_t vol_r;
    uint16_t pitch;
    uint16_t adsr1;
    uint16_t adsr2;
    uint32_t start_addr;   // start register as a byte address
    uint32_t loop_addr;    // repeat register as a byte address
    uint32_t cur_addr;
    uint32_t repeat_addr;
    uint8_t flags;
    int32_t sample_index;
    uint32_t pitch_counter;
    int32_t adsr_level;
    int32_t adsr_phase;
    int32_t vol_cur_l;
    int32_t vol_cur_r;
};

struct SpuGlobalState {
    uint32_t ctrl;
    uint16_t main_vol_l;
    uint16_t main_vol_r;
    uint32_t kon;
    uint32_t koff;
    uint32_t pmon;
    uint32_t non;
    uint32_t eon;
    uint32_t endx;
    uint32_t active_mask;
    uint32_t irq_flag;
    uint32_t irq_addr;       // bytes
    uint32_t reverb_on;
    uint32_t reverb_mbase;   // bytes
    uint32_t reverb_cur;
    uint32_t capture_pos;
    uint16_t noise_lfsr;
    uint32_t sweep_l_mask;
    uint32_t sweep_r_mask;
    uint32_t sweep_main;     // bit 0 left, bit 1 right
};

uint64_t spu_event_total();
// Copies the newest min(count, total, ring size) events, oldest first.
uint32_t spu_event_get(SpuEvent* out, uint32_t count);
void spu_event_reset();
void spu_debug_info(SpuDebugInfo* out);
// Zeroed for voices above 23.
void spu_get_voice_state(int voice, SpuVoiceState* out);
void spu_get_global_state(SpuGlobalState* out);
// Copies up to length bytes of sound RAM from position; returns the count.
uint32_t spu_ram_peek(uint32_t position, uint8_t* dst, uint32_t length);

// ---- spu_shadow.cpp ----

constexpr int SPU_SHADOW_MAX_FRAMES = 2048;
constexpr int SPU_SHADOW_HISTORY = 1024;

struct SpuShadowVoiceTap {
    int16_t samples[4];  // decoded samples at index-1, index, index+1, index+2 (within the block)
    float frac;          // pitch counter / 4096
    int16_t level;       // ADSR level before the frame's envelope step
    int16_t half_vol_l;
    int16_t half_vol_r;
    uint8_t active;
};

struct SpuShadowFrameTap {
    SpuShadowVoiceTap voices[24];
    int16_t half_main_l;
    int16_t half_main_r;
    uint8_t enabled;
};

struct ShadowVerifier {
    float level_canon_l, level_canon_r, level_shadow_l, level_shadow_r;
    int decimation;
    float hist_canon[SPU_SHADOW_HISTORY][2];
    float hist_shadow[SPU_SHADOW_HISTORY][2];
    int hist_fill;
    int fail_counter;
    float gain;
    int calibrated;
    float cal_ratios[3];
    int cal_count;
    int accepted;
    int passes_required;
    int pass_counter;
    uint64_t degradations;
    char reason[160];
    float last_corr;
    float last_ratio;
    int low_corr_hint;
};

struct SpuShadowInfo {
    int enabled;
    int accepted;
    uint64_t degradations;
    float last_corr;
    float last_ratio;
    float gain;
    char reason[160];
};

enum ShadowVerdict { SHADOW_UNDECIDED = 0, SHADOW_PASS = 1, SHADOW_FAIL = 2 };

// The configured choice (spu_hq); clears the cached decision.
void spu_shadow_set_enabled(int on);
// PSX_AUDIO_SHADOW when set (on for a first character among 1 o O t T y Y), else the configured choice.
int spu_shadow_enabled();
void spu_shadow_reset();
// Judges the rendered frames against the recorded taps; may replace the frames.
void spu_shadow_process(SpuStereoFrame* frames, int count);
void spu_shadow_get_info(SpuShadowInfo* out);
const SpuShadowFrameTap* spu_shadow_tap_buffer();
int spu_shadow_tap_count();
void shadow_verifier_init(ShadowVerifier* v);
int shadow_verifier_judge(ShadowVerifier* v, float canon_l, float canon_r, float shadow_l,
                          float shadow_r);

// ---- audio_trace.cpp ----

enum AudioTraceTap { AUDIO_TAP_SPU_OUT = 0, AUDIO_TAP_CD_IN = 1, AUDIO_TAP_HOST = 2, AUDIO_TAP_DRY = 3 };

enum AudioTraceEventType : uint16_t {
    AUDIO_EV_REG = 1,
    AUDIO_EV_PUMP = 2,
    AUDIO_EV_SKIP = 3,
    AUDIO_EV_UNDERRUN = 4,
    AUDIO_EV_MUTE = 5,
    AUDIO_EV_UNMUTE = 6,
    AUDIO_EV_CD_PUSH = 7,
    AUDIO_EV_DMA_WRITE = 8,
    AUDIO_EV_XA_ZERO = 9,
    AUDIO_EV_SINK_RENDER = 10,
    AUDIO_EV_DMA_READ = 11,
};

constexpr int AUDIO_TRACE_TAPS = 4;
constexpr uint32_t AUDIO_TRACE_TAP_FRAMES = 4194304;
constexpr uint32_t AUDIO_TRACE_EVENT_RING = 524288;

struct AudioTraceEvent {
    uint64_t seq;
    uint64_t sample;  // tap-0 frames written when recorded
    uint32_t frame;
    uint16_t type;
    int32_t value;
    uint32_t extra;
};

struct AudioTraceTapStats {
    uint64_t total;
    uint64_t nonzero;
    uint64_t loud;
    int32_t peak;
};

struct AudioTraceStats {
    AudioTraceTapStats taps[AUDIO_TRACE_TAPS];
    uint64_t pump_calls;
    uint64_t pump_skips;
    uint64_t underruns;
    uint32_t queue_high_water;
    uint32_t queue_low_water;  // 0 when none yet
    uint64_t mutes;
    uint64_t unmutes;
    uint64_t events_total;
};

void audio_trace_init();
void audio_trace_set_tap_rate(int tap, uint32_t rate);
uint32_t audio_trace_tap_rate(int tap);
void audio_trace_note_frame(uint64_t frame);
// Appends count interleaved stereo int16 frames (left, right) to a tap.
void audio_trace_pcm(int tap, const void* frames, int count);
// Emulation thread only.
void audio_trace_event(int type, int32_t value, uint32_t extra);
void audio_trace_get_stats(AudioTraceStats* out);
uint64_t audio_trace_tap_total(int tap);
uint64_t audio_trace_events_total();
uint32_t audio_trace_events_get(AudioTraceEvent* out, uint32_t count);
// Frames written to a 16-bit stereo WAV file, or -1.
int64_t audio_trace_dump_wav(int tap, const char* path, int64_t start, uint64_t max_frames);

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
    int32_t bus_owner;  // 0 none, 1 card, 2 pad, 3 other
    int32_t bus_byte_index;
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

// ---- the core's hooks (hooks.cpp) ----

// Fills the core's entries for DMA, MDEC, SIO and the SPU (start-up).
void devices_register_hooks();
