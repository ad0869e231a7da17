// CD-ROM drive and disc images: public interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"  // crc32_update, crc32_compute

// ---- sha256.cpp ----

struct Sha256Context {
    uint32_t state[8];
    uint64_t total;
    unsigned char buffer[64];
    uint64_t buffered;
};

void psx_sha256_init(Sha256Context* ctx);
void psx_sha256_update(Sha256Context* ctx, const void* data, size_t len);
// Writes the 32-byte digest; the context is not reset.
void psx_sha256_final(Sha256Context* ctx, unsigned char out[32]);
void psx_sha256_compute(const void* data, size_t len, unsigned char out[32]);

// ---- disc image reader: iso_reader.cpp (forms, sectors, tracks), iso9660.cpp (directories) ----

namespace PS1 {

// One track of the mounted disc; LBAs count from the image's first sector.
struct CDTrack {
    int number = 0;
    bool audio = false;
    uint32_t start_lba = 0;  // INDEX 01
    uint32_t pregap_lba = 0; // INDEX 00, or start_lba without a pregap
};

// One image file of a plain or cue-sheet image, in disc order.
struct BinSegment {
    std::string path;
    std::ifstream stream;
    uint32_t first_lba = 0;
    uint32_t sector_count = 0; // whole sectors only; a trailing partial one is not addressable
    bool raw = false;          // 2,352-byte sectors
};

// The CHD container form's state; defined by the CHD form.
struct CHDState;
struct CHDStateDeleter {
    void operator()(CHDState* chd) const;
};

// One listed directory record.
struct ISOFileEntry {
    std::string name; // identifier up to the first ';'
    uint32_t extent_lba = 0;
    uint32_t data_length = 0;
    bool directory = false;
};

struct ISORootDirectory {
    uint32_t lba = 0;
    uint32_t size = 0;
};

// Mounts one disc image (.cue sheet, .chd, or a plain 2,048/2,352-byte image)
// and serves its sectors by LBA. Prints nothing; one thread at a time.
class ISOReader {
public:
    ISOReader() = default;
    ~ISOReader();
    ISOReader(const ISOReader&) = delete;
    ISOReader& operator=(const ISOReader&) = delete;

    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return is_open; }

    bool ReadSector(unsigned lba, unsigned char* out);    // 2,048 user-data bytes
    bool ReadRawSector(unsigned lba, unsigned char* out); // 2,352 bytes
    uint32_t GetSectorCount() const;

    size_t TrackCount() const { return tracks.size(); }
    uint32_t TrackStartLBA(int n) const;
    uint32_t TrackPregapLBA(int n) const;
    bool TrackIsAudio(int n) const;

    std::string GetVolumeID() const { return volume_id; }
    std::string GetBinPath() const { return bin_path; }
    ISORootDirectory GetRootDirectory() const { return {root_dir_lba, root_dir_size}; }
    bool ParseVolumeDescriptor();
    BinSegment* SegmentForLBA(unsigned lba);
    uint32_t Read733(const unsigned char* p) const;

    // iso9660.cpp: the root directory and one level below; names without ";1".
    bool ParseDirectoryRecord(const unsigned char* record, ISOFileEntry& out) const;
    std::vector<ISOFileEntry> ListFilesByLBA(unsigned lba, unsigned size);
    std::vector<ISOFileEntry> ListFiles(const std::string& path);
    bool FindFile(const std::string& path, ISOFileEntry& out);
    unsigned long long ReadFile(const std::string& path, unsigned char* buffer, unsigned long long max);
    unsigned long long GetFileSize(const std::string& path);

    bool is_open = false;
    std::string volume_id;
    std::string bin_path; // the .chd, or the first image file
    uint32_t root_dir_lba = 0;
    uint32_t root_dir_size = 0;
    std::vector<CDTrack> tracks;
    std::vector<BinSegment> segments; // empty for a CHD image
    std::unique_ptr<CHDState, CHDStateDeleter> chd;

private:
    bool open_segments(const std::vector<std::string>& files, bool plain);
    bool read_segment(unsigned lba, unsigned char* out, bool raw_wanted);
};

} // namespace PS1

// ---- cue sheets: cue_sheet.cpp ----

namespace CorvantisV4 {

struct CueFileRef {
    std::string name;                // as written in the sheet
    std::filesystem::path resolved;  // against the sheet's folder
    bool is_binary = false;
    bool exists = false;
};

struct CueTrack {
    int number = 0;
    bool audio = false;
    size_t file_index = 0;
    int index01 = 0; // frames from the start of the track's file
    int index00 = 0;
    bool has_index00 = false;
};

struct CueSheet {
    bool ok = false; // the sheet could be opened
    std::vector<CueFileRef> files;
    std::vector<CueTrack> tracks;

    bool usable() const;
    bool has_non_binary_file() const;
    size_t data_file_index() const;
};

CueSheet parse_cue_sheet(const std::filesystem::path& cue);
std::filesystem::path resolve_cue_relative_file(const std::filesystem::path& base, const std::string& name);
bool path_has_extension_ci(const std::filesystem::path& p, const char* ext);

// ---- disc path resolution: disc_path.cpp ----

struct DiscPathResolution {
    std::filesystem::path requested_path;
    std::filesystem::path mount_path;
    std::filesystem::path data_path;
    bool mounted_cue = false;
    bool replaced_bare_image = false;
    bool fell_back_to_image = false;
    std::string note; // user-facing; empty when nothing needs explaining
};

// Decides what to mount for the chosen file without mounting anything.
DiscPathResolution resolve_disc_path(const std::filesystem::path& chosen);

// ---- disc identity: disc_identity.cpp, netplay_disc.cpp ----

struct NetplayDiscExpect; // config/config.h

struct DiscIdentity {
    bool opened = false;
    bool iso9660 = false;
    std::string volume_id;
    std::string serial;
    std::string region;
    bool serial_expected = false;
    bool serial_matched = false;
    bool crc_computed = false;
    uint32_t disc_crc32 = 0;
    bool crc_check_requested = false;
    bool crc_matched = false;
    bool mounted_cue = false;
    bool fell_back_to_image = false;
    bool replaced_bare_image = false;
    bool toc_ok = false;
    int track_count = 0;
    uint32_t leadout_lba = 0;
    std::string toc_fingerprint; // 64 lower-case hex digits
    bool netplay_ok = true;
    std::string netplay_note;
    std::string message;
};

DiscIdentity identify_disc(const std::filesystem::path& disc, const std::string& expected_serial,
                           uint32_t expected_crc32, bool check_crc, bool compute_crc,
                           const NetplayDiscExpect* netplay_expect);
void apply_netplay_disc_expect(DiscIdentity& identity, const NetplayDiscExpect& expect);

} // namespace CorvantisV4

// ---- disc image handle interface: disc_handle.cpp ----

// Plain entry points of the CD-ROM controller; every sector read here passes
// through the mods' disc-sector patch hook. LBAs below 0 address no sector.
extern "C" {
PS1::ISOReader* iso_open(const char* path);
void iso_close(PS1::ISOReader* h);
int iso_read_sector(PS1::ISOReader* h, int lba, unsigned char* out);
int iso_read_raw_sector(PS1::ISOReader* h, int lba, unsigned char* out, int length);
uint32_t iso_sector_count(PS1::ISOReader* h);
int iso_track_count(PS1::ISOReader* h);
uint32_t iso_track_start_lba(PS1::ISOReader* h, int track);
uint32_t iso_track_pregap_lba(PS1::ISOReader* h, int track);
int iso_track_is_audio(PS1::ISOReader* h, int track);
}

// ---- CD-ROM controller: cdrom_io.cpp (ports, interrupts, lid) ----

// Byte read of 0x1F801800-0x1F801803 (zero-extended); other addresses read 0.
uint32_t cdrom_read(uint32_t address);
// Byte write (low 8 bits) of 0x1F801800-0x1F801803; other addresses are ignored.
void cdrom_write(uint32_t address, uint32_t value);
// 1 when a disc is mounted and the lid is closed.
int cdrom_has_disc();
// Opens the lid for two seconds and closes it again (host hotkey).
void debug_force_cd_reinsert();

// ---- cdrom_read.cpp (initialisation, time step, read pipeline, DMA port) ----

// Resets the controller; with a path, mounts that image (a failure leaves no disc).
void cdrom_init(const char* path);
// Advances the controller by elapsed cycles; the cycle counter already holds now.
void cdrom_advance(uint32_t cycles);
// Cycles to the controller's next event when the mask has bit 2; all ones for none.
uint32_t cdrom_cycles_to_irq(uint32_t mask);
void cdrom_tick();
// DMA channel 3: the next little-endian word of the current sector slot (0 with
// nothing to read), whether a word can be read, and the words a block should move.
uint32_t cdrom_dma_read();
int cdrom_dma_ready();
uint32_t cdrom_dma_sector_word_count();
// The Setloc target as LBA (-1 before the first Setloc).
int32_t cdrom_get_setloc_lba();
// The LBA of the last sector read (-1 none).
int32_t cdrom_get_delivered_lba();

// ---- cdrom_xa.cpp ----

// 1 while an XA-ADPCM stream is being decoded.
int cdrom_xa_stream_active();

// ---- cdrom_speed.cpp (speed controls, warm routes, bursts, post-load boost) ----

// One read burst: sectors delivered with no gap of more than 30 host frames.
struct CdromBurst {
    uint32_t first_frame;
    uint32_t last_frame;
    uint64_t first_ms;
    uint64_t last_ms;
    uint32_t sectors;
    uint32_t rate;    // warm route's sectors per frame, else the instant budget
    uint32_t divisor; // disc speed divisor, 0 while a warm route is active
};

void cdrom_set_game_speed(int divisor);
int cdrom_notify_game_started();
void cdrom_set_speed(int divisor);
void cdrom_set_instant_rate(int n);
int cdrom_get_instant_rate();
void cdrom_register_warm_route(int32_t arm_lba, const uint32_t* lbas, unsigned count,
                               int32_t sectors_per_frame);
int cdrom_warm_route_set_enabled(int enabled);
int cdrom_warm_route_stats_json(char* buf, int size);
int cdrom_get_bursts(CdromBurst* out, int max);
uint64_t cdrom_get_burst_total();
int cdrom_load_in_progress();
int cdrom_data_read_active();
int cdrom_fmv_stream_pending();
void cdrom_accelerate_after_savestate();
void cdrom_savestate_boost_vblank();
int cdrom_savestate_cd_wait_active();
int cdrom_savestate_boost_vblanks_remaining();
int cdrom_resync_deadlines_after_restore();

// ---- cdrom_snapshot.cpp ----

uint32_t cdrom_snapshot_bytes();
void cdrom_snapshot_write(uint8_t* buf);
// 1 on success; 0, changing nothing, for a null buffer or a size other than
// cdrom_snapshot_bytes().
int cdrom_snapshot_read(const uint8_t* buf, uint32_t size);

// ---- cdrom_diagnostics.cpp (trace ring, histories, timing records) ----

constexpr uint32_t CDROM_TRACE_RECORDS = 65536;
constexpr uint32_t CDROM_COMMAND_RECORDS = 8192;
constexpr uint32_t CDROM_SECTOR_RECORDS = 8192;
constexpr uint32_t CDROM_TIMING_RECORDS = 4096;
constexpr uint32_t CDROM_SECTOR_KEEP_BYTES = 128;

struct CdromTraceRecord {
    uint64_t seq;
    uint32_t address;
    uint32_t value;
    uint32_t func;
    uint32_t store_pc;
    uint32_t frame;
    uint32_t i_stat;
    uint8_t kind;
    uint8_t width;
    uint8_t index_reg, stat_reg, irq_enable, irq_flag;
    uint8_t param_count, response_read, response_count;
    uint8_t slot_has_unread;
    uint8_t request_reg, mode_reg;
    uint8_t pending_cmd, pending_armed, reading, read_cmd;
    int32_t slot_read_pos, slot_size;
    uint32_t pending_cycles;
    int32_t read_delay;
};

struct CdromCommandRecord {
    uint64_t seq;
    uint64_t cycle;
    uint32_t frame, func, store_pc, i_stat;
    uint8_t kind, opcode, param_count;
    uint8_t params[16];
    uint8_t stat_reg, request_reg, irq_enable, irq_flag, mode_reg;
    uint8_t seek_min, seek_sec, seek_sect;
    uint8_t read_min, read_sec, read_sect;
    uint8_t read_cmd, reading, pending_cmd, pending_armed, queued_opcode, queued;
    uint8_t reserved[4];
};

struct CdromSectorRecord {
    uint64_t seq;
    int32_t lba;
    int32_t bytes;
    uint32_t frame;
    uint8_t mode_reg, have_raw, raw_mode, file, channel, submode, coding;
    uint8_t into_ring, taken_by_xa, not_delivered;
    uint16_t kept;
    uint8_t data[CDROM_SECTOR_KEEP_BYTES];
};

struct CdromTimingRecord {
    uint64_t seq;
    uint64_t due_cycle;
    uint64_t read_cycle;
    uint64_t posted_cycle;
    uint64_t raised_cycle;
    uint32_t frame;
    int32_t lba;
    uint8_t flags; // 0x01 ring, 0x02 DMA refill, 0x04 parked, 0x08 replaced, 0x10 posted, 0x20 raised
};

struct CdromDebugSnapshot {
    uint64_t trace_seq;
    uint8_t index_reg, stat_reg, request_reg, irq_enable, irq_flag, mode_reg;
    uint8_t seek_min, seek_sec, seek_sect;
    uint8_t pending_cmd, queued_opcode, queued_flag, queued_param_count;
    uint32_t disc_present, param_count, response_read, response_count;
    uint32_t slot_read_pos, slot_has_unread, slot_size;
    uint32_t reading, read_min, read_sec, read_sect;
    uint8_t read_cmd, filter_file, filter_channel, cd_muted;
    int32_t read_delay;
    uint32_t present_cycles, pending_armed, pending_cycles, pending_stage;
    int32_t disc_speed_divisor;
    uint32_t i_stat;
    int32_t last_sector_lba;
    uint32_t last_sector_size, last_sector_frame;
    uint8_t last_sector_mode, last_sector_have_raw;
    uint64_t int1_pended, int1_lost, ring_starved, ring_dropped;
    uint64_t accel_consumer_waits, accel_consumer_wait_cycles;
    uint8_t pending_dataready;
};

struct CdromLastSectorInfo {
    uint32_t slot_has_unread, slot_read_pos, slot_size;
    int32_t last_sector_lba;
    uint32_t last_sector_size, last_sector_frame;
    uint8_t last_sector_mode, last_sector_have_raw;
};

uint64_t cdrom_debug_get_trace(const CdromTraceRecord** out);
void cdrom_debug_clear_trace();
uint64_t cdrom_debug_get_command_history(const CdromCommandRecord** out);
void cdrom_debug_clear_command_history();
uint64_t cdrom_debug_get_sector_history(const CdromSectorRecord** out);
void cdrom_debug_clear_sector_history();
// Fills the debug record (zeroed first); returns out (null for null).
CdromDebugSnapshot* cdrom_debug_snapshot(CdromDebugSnapshot* out);
uint32_t cdrom_debug_copy_last_sector(uint32_t offset, uint32_t length, uint8_t* dst,
                                      CdromLastSectorInfo* info);
uint64_t cdrom_timing_total();
int cdrom_timing_record(uint64_t seq, CdromTimingRecord* out);
uint64_t cdrom_timing_reset();
int cdrom_timing_stats_json(char* buf, int size);
uint64_t cdrom_get_dataready_fires();
// Interrupts overwritten before acknowledgement: count, the first and the last
// (interrupt numbers before and after, frame). Nothing records them yet.
extern uint32_t g_cd_overwrite_count;
extern uint8_t g_cd_overwrite_first_prev, g_cd_overwrite_first_new;
extern uint8_t g_cd_overwrite_last_prev, g_cd_overwrite_last_new;
extern uint32_t g_cd_overwrite_first_frame, g_cd_overwrite_last_frame;

// ---- the core's hooks (hooks.cpp) ----

// Fills the core's entries for the CD-ROM controller (start-up).
void cdrom_register_hooks();
