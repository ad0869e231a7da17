// CD-ROM drive and disc images: public interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// ---- crc32.cpp ----

// Advances a reflected CRC-32 register (polynomial 0xEDB88320) over len bytes,
// without inversion on entry or exit.
uint32_t crc32_update(uint32_t crc, const unsigned char* data, size_t len);
// The standard CRC-32 of the buffer (same value as zlib's crc32).
uint32_t crc32_compute(const unsigned char* data, size_t len);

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

// ---- not built yet (standins.cpp) ----

// Advances the CD-ROM controller by elapsed cycles.
void cdrom_advance(uint32_t cycles);
// Cycles to the controller's next event when the mask has bit 2; all ones for none.
uint32_t cdrom_cycles_to_irq(uint32_t mask);

// ---- not built yet (standins.cpp) ----

// DMA port of channel 3: the next little-endian word of the current sector slot
// (0 with nothing to read), whether a word can be read, and the words a CD DMA
// block should move.
uint32_t cdrom_dma_read();
int cdrom_dma_ready();
uint32_t cdrom_dma_sector_word_count();
// The sector of the last Setloc (logged with each CD transfer).
int32_t cdrom_get_setloc_lba();

// The controller's debug record; the fields the DMA history reads.
struct CdromDebugSnapshot {
    uint32_t mode_reg;
    uint32_t slot_read_pos;
    uint32_t slot_has_unread;
    uint32_t slot_size;
    int32_t last_sector_lba;
    uint32_t last_sector_size;
    uint8_t last_sector_mode;
};
// Fills the debug record (zeroed first); returns out (null for null).
CdromDebugSnapshot* cdrom_debug_snapshot(CdromDebugSnapshot* out);

// The 8-bit register at 0x1F801800-0x1F801803 selected with the index register.
uint32_t cdrom_read(uint32_t address);
// Register write at 0x1F801800-0x1F801803 (low 8 bits used).
void cdrom_write(uint32_t address, uint32_t value);
