// CD-ROM controller: state and helpers shared by the controller's units
// (registers, commands, read pipeline, audio, speed, snapshot, diagnostics).
#pragma once

#include "cdrom/cdrom.h"

#include <cstdint>

namespace cdrom {

// ---- ports ----
constexpr uint32_t kPortIndex = 0x1F801800;    // index / status
constexpr uint32_t kPortCommand = 0x1F801801;  // command / response
constexpr uint32_t kPortParam = 0x1F801802;    // parameter / data
constexpr uint32_t kPortInterrupt = 0x1F801803; // request, enable, flag
constexpr uint32_t kIrqLine = 2;

// ---- status byte ----
constexpr uint8_t STAT_ERROR = 0x01;
constexpr uint8_t STAT_MOTOR = 0x02;
constexpr uint8_t STAT_SEEK_ERROR = 0x04;
constexpr uint8_t STAT_ID_ERROR = 0x08;
constexpr uint8_t STAT_SHELL_OPEN = 0x10;
constexpr uint8_t STAT_READING = 0x20;
constexpr uint8_t STAT_SEEKING = 0x40;
constexpr uint8_t STAT_PLAYING = 0x80;

// ---- status register (index port) read bits ----
constexpr uint8_t HSTS_PARAM_EMPTY = 0x08;
constexpr uint8_t HSTS_PARAM_NOT_FULL = 0x10;
constexpr uint8_t HSTS_RESPONSE_READY = 0x20;
constexpr uint8_t HSTS_DATA_READY = 0x40;
constexpr uint8_t HSTS_BUSY = 0x80;

// ---- mode byte ----
constexpr uint8_t MODE_DOUBLE_SPEED = 0x80;
constexpr uint8_t MODE_XA_ADPCM = 0x40;
constexpr uint8_t MODE_WHOLE_SECTOR = 0x20;
constexpr uint8_t MODE_XA_FILTER = 0x08;
constexpr uint8_t MODE_CDDA_REPORT = 0x04;
constexpr uint8_t MODE_AUTO_PAUSE = 0x02;
// Modes that keep data reads at stock pace.
constexpr uint8_t MODE_STREAMING = MODE_XA_ADPCM | MODE_XA_FILTER;

// ---- request, enable and flag registers ----
constexpr uint8_t REQ_WANT_DATA = 0x80;
constexpr uint8_t IRQ_BITS = 0x1F;
constexpr uint8_t IRQ_RAISE_BITS = 0x07;
constexpr uint8_t ACK_CLEAR_PARAMS = 0x40;
constexpr uint8_t FLAG_READ_BITS = 0xE0;
constexpr uint8_t VOLUME_APPLY = 0x20;

// ---- interrupt numbers ----
constexpr uint8_t INT1_DATA_READY = 1;
constexpr uint8_t INT2_COMPLETE = 2;
constexpr uint8_t INT3_ACKNOWLEDGE = 3;
constexpr uint8_t INT4_DATA_END = 4;
constexpr uint8_t INT5_ERROR = 5;

// ---- opcodes ----
constexpr uint8_t CMD_GETSTAT = 0x01;
constexpr uint8_t CMD_SETLOC = 0x02;
constexpr uint8_t CMD_PLAY = 0x03;
constexpr uint8_t CMD_READN = 0x06;
constexpr uint8_t CMD_STANDBY = 0x07;
constexpr uint8_t CMD_STOP = 0x08;
constexpr uint8_t CMD_PAUSE = 0x09;
constexpr uint8_t CMD_INIT = 0x0A;
constexpr uint8_t CMD_SETMODE = 0x0E;
constexpr uint8_t CMD_GETTN = 0x13;
constexpr uint8_t CMD_GETTD = 0x14;
constexpr uint8_t CMD_SEEKL = 0x15;
constexpr uint8_t CMD_SEEKP = 0x16;
constexpr uint8_t CMD_GETID = 0x1A;
constexpr uint8_t CMD_READS = 0x1B;
constexpr uint8_t CMD_READTOC = 0x1E;

// ---- sector submode and header ----
constexpr uint8_t SUBMODE_AUDIO = 0x04;
constexpr uint8_t SUBMODE_REALTIME = 0x40;
constexpr uint8_t SUBMODE_RT_AUDIO = SUBMODE_AUDIO | SUBMODE_REALTIME;
constexpr uint8_t HEADER_MODE2 = 2;

// ---- timing, in CPU cycles (33,868,800 per second) ----
constexpr uint64_t kCyclesPerSecond = 33868800;
constexpr uint32_t kPresentDelay = 5000;         // response posted -> line 2
constexpr uint32_t kParkPresentDelay = 500;      // acknowledge -> parked INT1
constexpr uint32_t kSingleSpeedPeriod = 451584;  // 75 sectors a second
constexpr uint32_t kDoubleSpeedPeriod = 225792;  // 150 sectors a second
constexpr uint32_t kFrameCycles = 564480;        // one NTSC frame
constexpr uint32_t kMinDelay = 500;
constexpr uint32_t kMotorDelay = 30000;
constexpr uint32_t kSeekFarDelay = 1806336;
constexpr uint32_t kSeekNearDelay = 2048;
constexpr uint32_t kSeekFarSectors = 16;
constexpr uint32_t kPauseBaseDelay = 1124584;
constexpr uint32_t kPausePerSectorNum = 42596;
constexpr uint32_t kPausePerSectorDen = 4500;
constexpr uint32_t kIdleDelay = 5000;
constexpr uint32_t kInitDelay = 131072;
constexpr uint32_t kGetIdDelay = 33868;
constexpr uint32_t kReadTocDelay = 30000000;
constexpr uint32_t kLidOpenCycles = 67737600;    // two seconds
constexpr uint32_t kMaxDistance = 0x7FFFFFFF;
constexpr uint32_t kNoEvent = 0xFFFFFFFFu;

// ---- disc addressing ----
constexpr int kLeadInSectors = 150;
constexpr int kFramesPerSecond = 75;
constexpr int kSecondsPerMinute = 60;

// ---- sizes ----
constexpr int kFifoSize = 16;
constexpr int kRingSlots = 8;
constexpr int kSlotBytes = 2340;
constexpr int kUserBytes = 2048;
constexpr int kRawBytes = 2352;
constexpr int kRawSkipSync = 12;       // whole-sector reads start after sync
constexpr int kRawUserOffset = 24;     // Mode 2 Form 1 user data
constexpr int kRawModeOffset = 15;
constexpr int kRawSubheaderOffset = 16;
constexpr int kCookedWholeSize = 2060; // whole-sector read of a 2,048-byte image
constexpr int kCookedHeaderBytes = 12;
constexpr int kMaxWarmRoutes = 16;
constexpr int kMaxWarmEntries = 64;
constexpr int kBurstRing = 128;

// ---- state ----

struct SectorSlot {
    uint8_t data[kSlotBytes];
    int32_t size;
    int32_t read_pos;
};

struct PendingResponse {
    uint8_t cmd;
    int32_t armed;
    int32_t stage;
    uint64_t due;
};

struct QueuedCommand {
    uint8_t opcode;
    uint8_t params[kFifoSize];
    int32_t count;
    int32_t queued;
};

struct Lid {
    uint64_t close_due;
    uint8_t open;
    uint8_t shell_latch;
};

// Everything cdrom_init resets (and a snapshot describes); one drive.
struct Controller {
    uint8_t index_reg, stat_reg, request_reg, irq_enable, irq_flag;
    uint8_t param_fifo[kFifoSize];
    int32_t param_count;
    uint8_t response_fifo[kFifoSize];
    int32_t response_count, response_read;
    uint8_t mode_reg, filter_file, filter_channel, cd_muted;
    uint8_t seek_min, seek_sec, seek_sect;
    int32_t setloc_lba, setloc_pending, setloc_seek_far;
    uint64_t irq_present_due;
    int32_t intc_latched;
    uint32_t irq_generation, intc_latched_generation;
    PendingResponse pending;
    QueuedCommand queued_cmd;
    Lid lid;
    int32_t lid_irq_pending;

    // read stream
    int32_t reading;
    uint8_t read_cmd;
    int32_t read_min, read_sec, read_sect;
    int32_t read_delay;
    uint64_t timing_next_due;

    // sector ring
    SectorSlot ring[kRingSlots];
    int32_t ring_write, ring_read;

    // parked data-ready interrupt
    uint8_t pending_dataready, pending_dataready_stat;
    int32_t pending_dataready_slot;
    uint64_t pending_present_due;

    // last sector read
    int32_t last_sector_lba, last_sector_size;
    uint32_t last_sector_frame;
    uint8_t last_sector_mode, last_sector_have_raw, last_sector_raw_mode;
    uint8_t last_sector_xa_file, last_sector_xa_channel, last_sector_xa_submode, last_sector_xa_coding;
    uint8_t last_sector_buffer[kSlotBytes];

    // XA stream
    int32_t xa_stream_active;
    uint8_t xa_stream_file, xa_stream_channel, xa_stream_coding;
    int32_t xa_hist_l[2], xa_hist_r[2]; // newest, previous

    // CD-DA
    int32_t cdda_playing, cdda_track;
    uint32_t cdda_lba;
    int32_t cdda_delay, cdda_data_end_pending;
    uint64_t cdda_sectors_played;
};

// Counters that cdrom_init leaves alone.
struct Counters {
    uint64_t ring_dropped, ring_starved;
    uint64_t int1_pended, int1_lost, dataready_fires;
    uint64_t accel_consumer_waits, accel_consumer_wait_cycles;
};

struct WarmRoute {
    int32_t arm_lba;
    int32_t entries[kMaxWarmEntries];
    int32_t entry_count;
    int32_t sectors_per_frame;
};

struct Speed {
    int32_t disc_speed_divisor = 1;
    int32_t game_divisor = 1;
    int32_t instant_max_per_frame = 32;
    uint32_t accel_block_accum = 0;
    uint32_t boost_vblanks = 0;

    WarmRoute routes[kMaxWarmRoutes] = {};
    int32_t route_count = 0;
    int32_t route_configured = 0, route_enabled = 0;
    int32_t route_armed = 0, route_armed_lba = -1;
    int32_t route_active = 0, route_active_index = -1;
    int32_t route_next = 0, route_last_lba = -1;
    uint64_t route_matches = 0, route_mismatches = 0, route_sectors = 0;
    uint64_t route_consumer_waits = 0, route_consumer_wait_cycles = 0;

    CdromBurst bursts[kBurstRing] = {};
    uint64_t burst_count = 0;
};

extern Controller g_cd;
extern Counters g_counters;
extern Speed g_speed;
extern PS1::ISOReader* g_disc;
// Pending and applied volume matrices: left->left, left->right, right->left, right->right.
extern uint8_t g_pending_vol[4];
extern uint8_t g_decode_vol[4];

// ---- small helpers ----

uint64_t now();
inline uint8_t to_bcd(int v) { return uint8_t((v / 10) << 4 | (v % 10)); }
inline int from_bcd(uint8_t b) { return (b >> 4) * 10 + (b & 0x0F); }
inline int32_t msf_to_lba(int m, int s, int f)
{
    return (m * kSecondsPerMinute + s) * kFramesPerSecond + f - kLeadInSectors;
}
// Cycles until a deadline: 0 when none or passed, at most 0x7FFFFFFF.
uint32_t cycles_until(uint64_t due);
int32_t read_position_lba();
bool lid_closed_with_disc();
SectorSlot& current_slot();
bool slot_has_unread(const SectorSlot& slot);

// ---- cdrom_io.cpp ----

void post_response(const uint8_t* bytes, int count, uint8_t irq);
void post_status(uint8_t irq);
void post_error(uint8_t stat_bits);
void fire_cdrom_irq();
void present_cdrom_irq();
void process_lid_state();
void post_lid_error();
void run_queued_command();

// ---- cdrom_commands.cpp ----

void exec_command(uint8_t opcode);
void process_pending();
void arm_second_response(uint8_t cmd, uint32_t delay);

// ---- cdrom_read.cpp ----

int start_read_stream(uint8_t opcode);
int read_continues_current_stream();
int read_sector_at(int m, int s, int f);
void advance_read_position();
void stop_data_read();
void empty_ring();

// ---- cdrom_xa.cpp ----

int maybe_deliver_xa_audio(const uint8_t* raw, int32_t lba, const uint8_t header[8]);
void xa_reset_stream();
// Applies the volume matrix in place (nothing at unity).
void apply_volume(int16_t* frames, int count);

// ---- cdrom_cdda.cpp ----

void process_cdda_stream(uint32_t elapsed);
void cdda_start(int track, uint32_t lba);
void cdda_stop();

// ---- cdrom_speed.cpp ----

// Stock delay divided by the disc speed, or the instant budget's share of a frame.
uint32_t scaled_delay(uint32_t stock);
uint32_t motor_delay();
uint32_t first_read_delay();
uint32_t sector_period();
bool warm_route_active();
// The warm route's sector period: 17,640 when the active index is out of range.
uint32_t warm_route_period();
void warm_route_match(int32_t target);
void warm_routes_forget();
void record_burst();

// ---- cdrom_diagnostics.cpp ----

enum TraceKind : uint8_t {
    TRACE_AUDIO_DECODED = 0x41,
    TRACE_COMMAND = 0x43,
    TRACE_DMA_WORD = 0x44,
    TRACE_RAISED = 0x46,
    TRACE_POSTED = 0x49,
    TRACE_INIT = 0x4E,
    TRACE_UNREAD_LOST = 0x4F,
    TRACE_PARK_REPLACED = 0x50,
    TRACE_QUEUED = 0x51,
    TRACE_REG_READ = 0x52,
    TRACE_SECTOR = 0x53,
    TRACE_REG_WRITE = 0x57,
    TRACE_CANCELLED = 0x58,
    TRACE_FILTER_OR_CDDA = 0x61,
    TRACE_MASKED = 0x66,
    TRACE_NOT_DELIVERED = 0x73,
    TRACE_LID_CLOSED = 0x77,
};

enum TimingFlag : uint8_t {
    TIMING_IN_RING = 0x01,
    TIMING_DMA_REFILL = 0x02,
    TIMING_PARKED = 0x04,
    TIMING_LOST = 0x08,
    TIMING_POSTED = 0x10,
    TIMING_RAISED = 0x20,
};

enum Probe { PROBE_READ_START, PROBE_PAUSE, PROBE_SEEK, PROBE_MOTOR, PROBE_STOP, PROBE_COUNT };

void trace(uint8_t kind, uint32_t address, uint32_t value, uint8_t width);
void history_command(uint8_t kind, uint8_t opcode, const uint8_t* params, int count);
struct SectorInfo {
    int32_t lba;
    int32_t delivered_bytes;
    uint8_t have_raw, raw_mode, file, channel, submode, coding;
    uint8_t into_ring, taken_by_xa, not_delivered;
    const uint8_t* data; // the first 128 bytes are kept
};
void history_sector(const SectorInfo& info);
void probe_add(Probe probe, uint32_t cycles);
void count_stream_start();
// Timing records of data sectors.
void timing_open(uint64_t due, int32_t lba);
void timing_mark(uint8_t flags);
void timing_mark_posted();
void timing_mark_parked();
void timing_mark_parked_replaced();
void timing_mark_pending_posted();
void timing_mark_exposed();
void diagnostics_clear_on_init();
// The command-bisect log line ("ISSUE", "QUEUE", "DONE").
void bisect_log(const char* tag, uint8_t opcode, const uint8_t* params, int count);
int dma_trace_enabled();
int read_bisect_enabled();

} // namespace cdrom
