// Test fixtures for the CHD reader: synthetic CD sectors and cue/bin images,
// chdman runs in a temporary directory, and a small writer for hand-made CHDs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace chdtest {

using Bytes = std::vector<unsigned char>;

// A temporary directory, removed with its contents on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

private:
    std::filesystem::path dir_;
};

// Runs a program by argument vector (no shell); its output goes to `log`.
// Returns the exit status, or -1 when it could not run.
int run_program(const std::vector<std::string>& argv, const std::string& log);
bool have_chdman();

Bytes read_file(const std::string& path);
void write_file(const std::string& path, const Bytes& data);

// ---- sectors ----
uint32_t cd_edc(const unsigned char* data, size_t len);
// Raw sectors with sync, BCD address of lba + 150, EDC and (Form 1) ECC; the
// user data is a compressible pattern depending on `seed`.
Bytes mode1_sector(uint32_t lba, uint32_t seed);
Bytes mode2_sector(uint32_t lba, uint32_t seed, bool form2);
// 588 little-endian stereo pairs of a slow wave.
Bytes audio_sector(uint32_t index, uint32_t seed);

// ---- a mixed-mode disc as cue/bin ----
struct CueTrackSpec {
    const char* type;     // cue type: "MODE1/2352", "MODE2/2352", "AUDIO"
    uint32_t index00;     // stored pregap frames (INDEX 00), 0 for none
    uint32_t pregap;      // unstored pregap (PREGAP command)
    uint32_t frames;      // frames after INDEX 01
    uint32_t postgap;     // POSTGAP command
};
// The disc the chdman tests use: Mode 2 data, two audio tracks (one with a
// stored and one with an unstored pregap) and a Mode 1 track with a postgap.
const std::vector<CueTrackSpec>& mixed_disc();
// Writes name.bin and name.cue; returns the cue path.
std::string write_cue_bin(const TempDir& dir, const std::string& name,
                          const std::vector<CueTrackSpec>& tracks);

// ---- hand-made CHDs ----
struct HunkSpec {
    uint8_t type = 4;      // map symbol: 0-3 codec slot, 4 stored, 5 self, 6 parent, ...
    Bytes data;            // stored bytes for types 0-4
    uint64_t field = 0;    // self hunk number / parent unit for types 5, 6
    uint16_t crc = 0;      // CRC of the decompressed hunk (types 0-4)
};
struct ChdSpec {
    uint32_t compressors[4] = {};
    uint32_t hunkbytes = 2448 * 8;
    uint32_t unitbytes = 2448;
    uint64_t logicalbytes = 0; // 0: hunks x hunkbytes
    std::vector<HunkSpec> hunks;
    std::vector<std::string> cht2; // CD track metadata texts, in order
};
// A version 5 file with a compressed map (fixed 4-bit codes, no run lengths).
Bytes build_chd(const ChdSpec& spec);
// A version 5 file with an uncompressed map whose hunks are all unstored.
Bytes build_zero_chd(uint64_t frames, uint32_t hunkbytes, const std::vector<std::string>& cht2,
                     uint32_t tag = 0x43485432 /* CHT2 */);
// Offset of the first metadata entry of a build_zero_chd file.
uint64_t zero_chd_metadata_offset(uint64_t frames, uint32_t hunkbytes);

} // namespace chdtest
