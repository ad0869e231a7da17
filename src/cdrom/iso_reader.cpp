// Disc image reader: the plain, cue-sheet and CHD forms, sector reads, tracks
// and the primary volume descriptor.
#include "cdrom/cdrom.h"
#include "cdrom/iso_reader_chd.h"
#include "cdrom/sector_layout.h"

#include <cstring>
#include <system_error>

namespace PS1 {

namespace {

namespace fs = std::filesystem;

// Sector totals stay below 2^31 so that every negative LBA of the handle
// interface, passed on unsigned, addresses no sector.
constexpr uint64_t kMaxDiscSectors = 0x7FFFFFFFu;

std::string path_to_utf8(const fs::path& p)
{
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// One seek and one read of exactly n bytes; the stream's error state is left clear.
bool read_exact(std::ifstream& stream, uint64_t pos, unsigned char* dst, size_t n)
{
    // An earlier failure would make seekg fail at once, so leftover state is cleared first.
    stream.clear();
    stream.seekg(static_cast<std::streamoff>(pos), std::ios::beg);
    if (!stream) {
        stream.clear();
        return false;
    }
    stream.read(reinterpret_cast<char*>(dst), static_cast<std::streamsize>(n));
    // A short read at the end of the file counts as failure, though dst may already hold part of
    // the data.
    const bool ok = stream.gcount() == static_cast<std::streamsize>(n);
    stream.clear();
    return ok;
}

// Where a raw frame's 2,048 user bytes start: a synced Mode 1 frame has no
// subheader; Mode 2 frames and frames without sync (audio) use byte 24.
size_t raw_user_data_offset(const unsigned char* frame)
{
    if (has_sync_pattern(frame) && frame[kHeaderModeOffset] == 1)
        return kMode1UserDataOffset;
    return kMode2UserDataOffset;
}

// A file whose size fits both sector sizes is raw only when it starts with sync.
bool starts_with_sync(std::ifstream& stream)
{
    unsigned char head[kSyncSize];
    return read_exact(stream, 0, head, kSyncSize) && has_sync_pattern(head);
}

// The pointer refers into the vector and is valid only until the tracks change.
const CDTrack* find_track(const std::vector<CDTrack>& tracks, int n)
{
    for (const CDTrack& t : tracks)
        if (t.number == n)
            return &t;
    return nullptr;
}

} // namespace

ISOReader::~ISOReader()
{
    Close();
}

// Closes the current image first, so a failed open leaves no disc rather than the previous one. A
// CHD fills chd and tracks; the other forms fill segments, with tracks from the cue sheet or a
// default.
bool ISOReader::Open(const std::string& path)
{
    Close();
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || st.type() == fs::file_type::none || st.type() == fs::file_type::not_found)
        return false;

    if (CorvantisV4::path_has_extension_ci(path, ".chd")) {
        if (!open_chd_image(path, chd, tracks)) {
            Close();
            return false;
        }
        bin_path = path;
    } else if (CorvantisV4::path_has_extension_ci(path, ".cue")) {
        const CorvantisV4::CueSheet sheet = CorvantisV4::parse_cue_sheet(path);
        if (!sheet.ok || sheet.files.empty() || sheet.has_non_binary_file())
            return false;
        std::vector<std::string> files;
        // Sheet order is kept so that a track's file_index also selects its segment.
        for (const auto& f : sheet.files)
            files.push_back(path_to_utf8(f.resolved));
        if (!open_segments(files, false))
            return false;
        for (const auto& t : sheet.tracks) {
            if (t.file_index >= segments.size())
                continue;
            const uint32_t first = segments[t.file_index].first_lba;
            CDTrack track;
            track.number = t.number;
            track.audio = t.audio;
            // Cue indexes count from the start of their own file. For a file whose first_lba is
            // 1000, with index 00 at 0 and index 01 at 150, the pregap starts at 1000 and the
            // track at 1150.
            track.start_lba = first + static_cast<uint32_t>(t.index01);
            track.pregap_lba = t.has_index00 ? first + static_cast<uint32_t>(t.index00) : track.start_lba;
            tracks.push_back(track);
        }
    } else if (!open_segments({path}, true)) {
        return false;
    }

    if (!chd) {
        // A plain image has no track list and gets a single data track starting at sector 0.
        if (tracks.empty())
            tracks.push_back(CDTrack{1, false, 0, 0});
        // front() is valid here because open_segments fails when it has opened no file.
        bin_path = segments.front().path;
    }
    // Must be set before the descriptor is parsed, as ReadSector refuses to work on a closed
    // reader.
    is_open = true;
    // A disc without a readable descriptor, such as an audio disc, still opens. The zero root LBA
    // then makes directory listings come back empty.
    if (!ParseVolumeDescriptor()) {
        volume_id.clear();
        root_dir_lba = 0;
        root_dir_size = 0;
    }
    return true;
}

// Lays the files end to end in one sector range: files of 1,000 and 500 sectors get first_lba 0
// and 1000. A failure on one file closes the whole image. plain marks a file without a cue sheet,
// whose sector size must be worked out from the file alone.
bool ISOReader::open_segments(const std::vector<std::string>& files, bool plain)
{
    uint64_t total = 0;
    for (const std::string& name : files) {
        std::error_code ec;
        if (fs::is_directory(name, ec)) {
            Close();
            return false;
        }
        BinSegment seg;
        seg.path = name;
        // Every read is one seek and one read of a whole sector: no stream buffer.
        seg.stream.rdbuf()->pubsetbuf(nullptr, 0);
        // The request for no buffer has to come before open, because some standard libraries
        // ignore it afterwards.
        seg.stream.open(name, std::ios::binary);
        if (!seg.stream) {
            Close();
            return false;
        }
        seg.stream.seekg(0, std::ios::end);
        const std::streamoff size = seg.stream.tellg();
        if (!seg.stream || size <= 0) {
            Close();
            return false;
        }
        const uint64_t bytes = static_cast<uint64_t>(size);
        seg.raw = bytes % kRawSectorSize == 0;
        // A size can fit both layouts: 301,056 bytes are 128 sectors of 2,352 or 147 of 2,048.
        // Files from a cue sheet skip this test, since an audio track has no sync pattern and
        // would be misjudged.
        if (plain && seg.raw && bytes % kUserSectorSize == 0)
            seg.raw = starts_with_sync(seg.stream);
        const uint64_t count = bytes / (seg.raw ? kRawSectorSize : kUserSectorSize);
        // total never exceeds the limit, so subtracting it cannot wrap, and the casts to 32 bits
        // below lose nothing.
        if (count > kMaxDiscSectors - total) {
            Close();
            return false;
        }
        seg.first_lba = static_cast<uint32_t>(total);
        seg.sector_count = static_cast<uint32_t>(count);
        total += count;
        segments.push_back(std::move(seg));
    }
    return !segments.empty();
}

// Also the clean-up for opens that fail halfway, so it must cope with a partly filled reader and
// can be called repeatedly.
void ISOReader::Close()
{
    chd.reset();
    for (BinSegment& seg : segments)
        seg.stream.close();
    segments.clear();
    tracks.clear();
    volume_id.clear();
    bin_path.clear();
    root_dir_lba = 0;
    root_dir_size = 0;
    is_open = false;
}

BinSegment* ISOReader::SegmentForLBA(unsigned lba)
{
    // The first comparison keeps the subtraction from wrapping, and testing the difference avoids
    // computing an end sector.
    for (BinSegment& seg : segments)
        if (lba >= seg.first_lba && lba - seg.first_lba < seg.sector_count)
            return &seg;
    return nullptr;
}

// out must have room for a full raw sector when raw_wanted is set, otherwise for the user data
// alone. A segment stored without raw frames cannot supply raw sectors, so such a request fails.
bool ISOReader::read_segment(unsigned lba, unsigned char* out, bool raw_wanted)
{
    BinSegment* seg = SegmentForLBA(lba);
    if (!seg)
        return false;
    const uint64_t index = lba - seg->first_lba;
    if (!seg->raw)
        return !raw_wanted && read_exact(seg->stream, index * kUserSectorSize, out, kUserSectorSize);
    if (raw_wanted)
        return read_exact(seg->stream, index * kRawSectorSize, out, kRawSectorSize);
    // The whole frame is read because its own header decides where the user data starts.
    unsigned char frame[kRawSectorSize];
    if (!read_exact(seg->stream, index * kRawSectorSize, frame, kRawSectorSize))
        return false;
    std::memcpy(out, frame + raw_user_data_offset(frame), kUserSectorSize);
    return true;
}

bool ISOReader::ReadSector(unsigned lba, unsigned char* out)
{
    if (!is_open || !out)
        return false;
    if (chd)
        return read_chd_user(*chd, lba, out);
    return read_segment(lba, out, false);
}

bool ISOReader::ReadRawSector(unsigned lba, unsigned char* out)
{
    if (!is_open || !out)
        return false;
    if (chd)
        return read_chd_raw(*chd, lba, out, nullptr);
    return read_segment(lba, out, true);
}

uint32_t ISOReader::GetSectorCount() const
{
    if (!is_open)
        return 0;
    if (chd)
        return chd_total_sectors(*chd);
    if (segments.empty())
        return 0;
    // Segments are contiguous from sector 0, so the end of the last one is the total.
    return segments.back().first_lba + segments.back().sector_count;
}

// An unknown track number gives 0, which is also a possible start, so the result does not show
// whether the track exists.
uint32_t ISOReader::TrackStartLBA(int n) const
{
    const CDTrack* t = find_track(tracks, n);
    return t ? t->start_lba : 0;
}

uint32_t ISOReader::TrackPregapLBA(int n) const
{
    const CDTrack* t = find_track(tracks, n);
    return t ? t->pregap_lba : 0;
}

bool ISOReader::TrackIsAudio(int n) const
{
    const CDTrack* t = find_track(tracks, n);
    return t && t->audio;
}

// Assembles the value byte by byte, independent of the host's byte order and of alignment: 10 08
// 00 00 in hex gives 0x0810. The casts come before the shifts because a top byte of 0x80 or more
// would not fit a signed int.
uint32_t ISOReader::Read733(const unsigned char* p) const
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Needs is_open to be set already, as it goes through ReadSector. The members are changed only
// after the descriptor's type and identifier match.
bool ISOReader::ParseVolumeDescriptor()
{
    unsigned char pvd[kUserSectorSize];
    if (!ReadSector(kVolumeDescriptorLBA, pvd))
        return false;
    if (pvd[0] != kVolumeDescriptorPrimary ||
        std::memcmp(pvd + 1, kStandardIdentifier, kStandardIdentifierSize) != 0)
        return false;
    volume_id.clear();
    // Spaces and zero bytes are dropped wherever they stand, not just as padding at the end: "MY
    // DISC" becomes "MYDISC".
    for (size_t i = kVolumeIdOffset; i < kVolumeIdOffset + kVolumeIdSize; ++i)
        if (pvd[i] != ' ' && pvd[i] != '\0')
            volume_id.push_back(static_cast<char>(pvd[i]));
    root_dir_lba = Read733(pvd + kRootExtentOffset);
    root_dir_size = Read733(pvd + kRootDataLengthOffset);
    return true;
}

} // namespace PS1
