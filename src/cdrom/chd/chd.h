// CHD ("compressed hunks of data") version 5 reader for CD images.
// Internal to the CD-ROM subsystem: the disc image reader opens CHD images
// through these calls. Nothing here prints; failures come back as results and
// messages that name the file, and the callers report them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum ChdError : int {
    CHDERR_NONE = 0,
    CHDERR_FILE_NOT_FOUND = 1,
    CHDERR_READ_ERROR = 2,
    CHDERR_INVALID_FILE = 3,
    CHDERR_UNSUPPORTED_VERSION = 4,
    CHDERR_REQUIRES_PARENT = 5,
    CHDERR_UNSUPPORTED_CODEC = 6,
    CHDERR_INVALID_PARAMETER = 7,
    CHDERR_HUNK_OUT_OF_RANGE = 8,
    CHDERR_DECOMPRESSION_ERROR = 9,
    CHDERR_METADATA_NOT_FOUND = 19,
};

// Codec four-character codes as stored in the header (first character in the
// top byte).
constexpr uint32_t chd_fourcc(char a, char b, char c, char d)
{
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) |
           (uint32_t(uint8_t(c)) << 8) | uint32_t(uint8_t(d));
}

constexpr uint32_t CHD_CODEC_NONE = 0;
constexpr uint32_t CHD_CODEC_ZLIB = chd_fourcc('z', 'l', 'i', 'b');
constexpr uint32_t CHD_CODEC_LZMA = chd_fourcc('l', 'z', 'm', 'a');
constexpr uint32_t CHD_CODEC_HUFF = chd_fourcc('h', 'u', 'f', 'f');
constexpr uint32_t CHD_CODEC_FLAC = chd_fourcc('f', 'l', 'a', 'c');
constexpr uint32_t CHD_CODEC_ZSTD = chd_fourcc('z', 's', 't', 'd');
constexpr uint32_t CHD_CODEC_CD_ZLIB = chd_fourcc('c', 'd', 'z', 'l');
constexpr uint32_t CHD_CODEC_CD_LZMA = chd_fourcc('c', 'd', 'l', 'z');
constexpr uint32_t CHD_CODEC_CD_FLAC = chd_fourcc('c', 'd', 'f', 'l');
constexpr uint32_t CHD_CODEC_CD_ZSTD = chd_fourcc('c', 'd', 'z', 's');

constexpr uint32_t CHD_META_CD_TRACK = chd_fourcc('C', 'H', 'T', 'R');
constexpr uint32_t CHD_META_CD_TRACK2 = chd_fourcc('C', 'H', 'T', '2');

// A CD frame inside a hunk: the 2,352-byte sector, then 96 bytes of subcode.
constexpr uint32_t CD_SECTOR_BYTES = 2352;
constexpr uint32_t CD_SUBCODE_BYTES = 96;
constexpr uint32_t CD_FRAME_BYTES = CD_SECTOR_BYTES + CD_SUBCODE_BYTES;
constexpr uint32_t CD_USER_BYTES = 2048;

struct ChdHeader {
    uint32_t length = 0;
    uint32_t version = 0;
    uint32_t compression[4] = {};
    uint64_t logicalbytes = 0;
    uint64_t mapoffset = 0;
    uint64_t metaoffset = 0;
    uint32_t hunkbytes = 0;
    uint32_t unitbytes = 0;
    uint32_t hunkcount = 0;
    unsigned char rawsha1[20] = {};
    unsigned char sha1[20] = {};
    unsigned char parentsha1[20] = {};
};

struct ChdFile;

// ---- chd_file.cpp ----

// Opens a version 5 CHD read-only, without a parent. On failure *out is null
// and *message (when given) names the file and the problem.
ChdError chd_open(const char* path, ChdFile** out, std::string* message = nullptr);
// Safe on null.
void chd_close(ChdFile* chd);
const ChdHeader* chd_get_header(const ChdFile* chd);
// Decompresses hunk `hunk` into `buffer` (header hunkbytes long) and checks it.
ChdError chd_read(ChdFile* chd, uint32_t hunk, void* buffer);
// The message of the last failed chd_read or chd_get_metadata, naming the file.
const std::string& chd_last_error(const ChdFile* chd);
const char* chd_error_string(ChdError err);

// ---- metadata.cpp ----

// Copies at most `outlen` bytes of the index-th (from 0) metadata entry tagged
// `tag`; the optional results get its full length, tag and flags.
ChdError chd_get_metadata(ChdFile* chd, uint32_t tag, uint32_t index, void* out,
                          uint32_t outlen, uint32_t* resultlen = nullptr,
                          uint32_t* resulttag = nullptr, uint8_t* resultflags = nullptr);

// ---- track_metadata.cpp ----

// Track types, numbered as the metadata TYPE words.
enum class ChdTrackType : int {
    Mode1 = 0,
    Mode1Raw = 1,
    Mode2 = 2,
    Mode2Form1 = 3,
    Mode2Form2 = 4,
    Mode2FormMix = 5,
    Mode2Raw = 6,
    Audio = 7,
};

// One CHT2 (or CHTR, without the gap fields) track entry.
struct ChdTrackMetadata {
    int track = 0;
    ChdTrackType type = ChdTrackType::Mode1;
    std::string subtype;
    uint32_t frames = 0;
    uint32_t pregap = 0;
    std::string pgtype;
    std::string pgsub;
    uint32_t postgap = 0;
};

// Parses CHT2 text (with_gaps) or CHTR text; false when a field is missing,
// out of range or the type word is unknown.
bool chd_parse_track_metadata(const char* text, bool with_gaps, ChdTrackMetadata* out);
// The type word of a track type ("MODE1_RAW", ...).
const char* chd_track_type_name(ChdTrackType type);
// Offset of the 2,048 user-data bytes inside a frame of this type (audio
// frames in little-endian byte order).
uint32_t chd_track_user_offset(ChdTrackType type);
// The frame holds a whole 2,352-byte sector (raw data or audio).
bool chd_track_is_raw(ChdTrackType type);

// ---- disc.cpp ----

// A disc held in a CHD: the track list from its metadata and sector reads by
// disc LBA (0 = the first frame of the CHD). Caches one hunk.
class ChdDisc {
public:
    struct Track {
        ChdTrackMetadata meta;
        uint32_t start_lba = 0;  // INDEX 01
        uint32_t pregap_lba = 0; // INDEX 00, or the start when there is no pregap
    };
    struct Span {
        uint32_t first_lba = 0;
        uint32_t sector_count = 0;
        uint64_t frame_offset = 0; // position among the CHD's frames
        ChdTrackType type = ChdTrackType::Mode1;
        bool has_data = false; // false: an unstored pregap, read as zeros
    };

    ChdDisc() = default;
    ~ChdDisc();
    ChdDisc(const ChdDisc&) = delete;
    ChdDisc& operator=(const ChdDisc&) = delete;

    // Opens the CHD and reads its track metadata; on failure the disc stays
    // closed and error() names the file and the problem.
    bool open(const std::string& path);
    void close();
    bool is_open() const { return chd_ != nullptr; }

    const std::vector<Track>& tracks() const { return tracks_; }
    const std::vector<Span>& spans() const { return spans_; }
    uint32_t sector_count() const { return total_sectors_; }
    const ChdHeader* header() const { return chd_get_header(chd_); }

    // The frame of `lba` as stored (audio swapped to little-endian) and, when
    // `subcode` is given, its 96 subcode bytes. Unstored pregap sectors read
    // as zeros. `type` (optional) receives the track type.
    bool read_frame(uint32_t lba, unsigned char* sector, unsigned char* subcode,
                    ChdTrackType* type);
    // The 2,352-byte raw sector; fails on cooked tracks, which hold no raw
    // sector (as a plain 2,048-byte image does).
    bool read_raw_sector(uint32_t lba, unsigned char* out);
    // The 2,048 user-data bytes, taken at the offset the track type gives.
    bool read_sector(uint32_t lba, unsigned char* out);

    const std::string& error() const { return error_; }

private:
    bool read_tracks();
    const Span* find_span(uint32_t lba) const;
    bool fail(const std::string& what);

    ChdFile* chd_ = nullptr;
    std::string path_;
    std::string error_;
    std::vector<Track> tracks_;
    std::vector<Span> spans_;
    std::vector<unsigned char> hunk_;
    int64_t cached_hunk_ = -1;
    uint32_t frames_per_hunk_ = 0;
    uint32_t total_sectors_ = 0;
};
