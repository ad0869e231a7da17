// A CD image held in a CHD: the track list from the CD track metadata and
// sector reads by disc LBA.
#include "cdrom/chd/chd.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Reads ask for one byte less than this, so the zero-filled buffer stays terminated even when the
// metadata text is cut off.
constexpr size_t k_metadata_text = 256;
constexpr int k_max_tracks = 99;
// Each track's frames are padded to a multiple of four inside the CHD.
constexpr uint64_t k_track_alignment = 4;

// Stored pregap frames are marked by a PGTYPE starting with V.
bool pregap_is_stored(const std::string& pgtype)
{
    return !pgtype.empty() && (pgtype[0] == 'V' || pgtype[0] == 'v');
}

} // namespace

ChdDisc::~ChdDisc()
{
    close();
}

void ChdDisc::close()
{
    chd_close(chd_);
    chd_ = nullptr;
    tracks_.clear();
    spans_.clear();
    hunk_.clear();
    // Without this reset, a disc opened next could take the old buffer for its own hunk of the
    // same number.
    cached_hunk_ = -1;
    frames_per_hunk_ = 0;
    total_sectors_ = 0;
}

bool ChdDisc::fail(const std::string& what)
{
    // The message is stored before closing and survives it, since close() leaves error_ and path_
    // alone.
    error_ = path_ + ": " + what;
    close();
    return false;
}

bool ChdDisc::open(const std::string& path)
{
    close();
    path_ = path;
    error_.clear();
    std::string message;
    if (chd_open(path.c_str(), &chd_, &message) != CHDERR_NONE) {
        error_ = message;
        return false;
    }
    const ChdHeader* h = chd_get_header(chd_);
    // Whole frames per hunk mean that no frame straddles two hunks, which read_frame relies on
    // when it copies from a single buffer.
    if (h->hunkbytes % CD_FRAME_BYTES != 0)
        return fail("hunk size " + std::to_string(h->hunkbytes) +
                    " is not a whole number of CD frames; not a CD image");
    frames_per_hunk_ = h->hunkbytes / CD_FRAME_BYTES;
    hunk_.assign(h->hunkbytes, 0);
    return read_tracks();
}

bool ChdDisc::read_tracks()
{
    const uint64_t stored_frames = uint64_t(chd_get_header(chd_)->hunkcount) * frames_per_hunk_;
    // lba counts sectors on the disc and frame counts frames stored in the CHD. They drift apart:
    // pregaps that are not stored advance only lba, and alignment padding advances only frame.
    uint64_t lba = 0, frame = 0;
    for (int i = 0; i < k_max_tracks; ++i) {
        char text[k_metadata_text] = {};
        bool with_gaps = true;
        // The newer tag, which carries gap fields, is tried first, and any failure falls back to
        // the older one. When the older tag has no entry at this index either, the track list is
        // complete.
        ChdError err = chd_get_metadata(chd_, CHD_META_CD_TRACK2, uint32_t(i), text,
                                        k_metadata_text - 1);
        if (err != CHDERR_NONE) {
            with_gaps = false;
            err = chd_get_metadata(chd_, CHD_META_CD_TRACK, uint32_t(i), text,
                                   k_metadata_text - 1);
            if (err == CHDERR_METADATA_NOT_FOUND)
                break;
            if (err != CHDERR_NONE)
                return fail(chd_error_string(err));
        }
        std::string n = std::to_string(i + 1);
        Track t;
        if (!chd_parse_track_metadata(text, with_gaps, &t.meta))
            return fail("the metadata of track " + n + " does not parse: \"" + text + "\"");
        if (t.meta.track != i + 1)
            return fail("track " + std::to_string(t.meta.track) + " is out of sequence (expected " +
                        n + ")");
        uint32_t start_offset = 0;
        t.pregap_lba = uint32_t(lba);
        if (t.meta.pregap > 0 && !pregap_is_stored(t.meta.pgtype)) {
            // This pregap takes up disc sectors but no stored frames, so it gets a span without
            // data that reads as zeros.
            spans_.push_back({uint32_t(lba), t.meta.pregap, 0, t.meta.type, false});
            lba += t.meta.pregap;
        } else if (t.meta.pregap > 0) {
            // A stored pregap is already counted in the track's frames, so only the start moves
            // forward; the minimum keeps it from passing the track's end.
            start_offset = std::min(t.meta.pregap, t.meta.frames);
        }
        // The sums are 64-bit so that this test sees the true end; the 32-bit casts of lba depend
        // on it having passed for the track before.
        if (lba + t.meta.frames > UINT32_MAX)
            return fail("track " + n + " ends past the largest sector number");
        if (frame + t.meta.frames > stored_frames)
            return fail("track " + n + " runs past the end of the CHD's data");
        spans_.push_back({uint32_t(lba), t.meta.frames, frame, t.meta.type, true});
        t.start_lba = uint32_t(lba) + start_offset;
        // Copied out because t is moved from on the next line.
        const uint64_t frames = t.meta.frames;
        tracks_.push_back(std::move(t));
        lba += frames;
        // Rounds up to the next multiple of four. If track 1 has 1001 frames and no pregap, track
        // 2 is stored from frame 1004; with an unstored pregap of 150 its pregap begins at LBA
        // 1001 and its data at LBA 1151.
        frame = (frame + frames + k_track_alignment - 1) / k_track_alignment * k_track_alignment;
    }
    if (tracks_.empty())
        return fail("the CHD has no CD track metadata; not a CD image");
    total_sectors_ = uint32_t(lba);
    return true;
}

const ChdDisc::Span* ChdDisc::find_span(uint32_t lba) const
{
    // The subtraction follows the lower-bound test, so it cannot wrap, and no sum of start and
    // count can overflow. Spans of zero sectors never match.
    for (const Span& s : spans_)
        if (lba >= s.first_lba && lba - s.first_lba < s.sector_count)
            return &s;
    return nullptr;
}

bool ChdDisc::read_frame(uint32_t lba, unsigned char* sector, unsigned char* subcode,
                         ChdTrackType* type)
{
    const Span* s = find_span(lba);
    if (!chd_ || !sector || !s) {
        error_ = path_ + ": sector " + std::to_string(lba) + " is outside the disc";
        return false;
    }
    if (type)
        *type = s->type;
    if (!s->has_data) {
        std::memset(sector, 0, CD_SECTOR_BYTES);
        if (subcode)
            std::memset(subcode, 0, CD_SUBCODE_BYTES);
        return true;
    }
    // With 8 frames per hunk, stored frame 1004 is in hunk 125 at index 4.
    uint64_t frame = s->frame_offset + (lba - s->first_lba);
    int64_t hunk = int64_t(frame / frames_per_hunk_);
    size_t at = size_t(frame % frames_per_hunk_) * CD_FRAME_BYTES;
    // Keeps the last hunk decoded, so reading neighbouring sectors in sequence does not decode the
    // same hunk again.
    if (hunk != cached_hunk_) {
        if (chd_read(chd_, uint32_t(hunk), hunk_.data()) != CHDERR_NONE) {
            // The failed read may have overwritten part of the buffer, so the hunk it held before
            // can no longer be served from it.
            cached_hunk_ = -1;
            error_ = chd_last_error(chd_);
            return false;
        }
        cached_hunk_ = hunk;
    }
    const unsigned char* src = hunk_.data() + at;
    if (s->type == ChdTrackType::Audio) {
        // Stored big-endian; raw .bin images hold little-endian samples.
        for (size_t i = 0; i < CD_SECTOR_BYTES; i += 2) {
            sector[i] = src[i + 1];
            sector[i + 1] = src[i];
        }
    } else {
        std::memcpy(sector, src, CD_SECTOR_BYTES);
    }
    if (subcode)
        std::memcpy(subcode, src + CD_SECTOR_BYTES, CD_SUBCODE_BYTES);
    return true;
}

bool ChdDisc::read_raw_sector(uint32_t lba, unsigned char* out)
{
    // Only stored data of a non-raw type is refused here. Unstored pregaps pass whatever their
    // type and give zeros, and an LBA outside the disc goes on to read_frame, which reports it.
    const Span* s = find_span(lba);
    if (s && s->has_data && !chd_track_is_raw(s->type)) {
        error_ = path_ + ": sector " + std::to_string(lba) + " is in a " +
                 chd_track_type_name(s->type) + " track, which holds no raw sectors";
        return false;
    }
    return read_frame(lba, out, nullptr, nullptr);
}

bool ChdDisc::read_sector(uint32_t lba, unsigned char* out)
{
    // Goes through a full-size local sector because out receives only the user bytes, whose
    // position depends on the track type that read_frame returns.
    unsigned char frame[CD_SECTOR_BYTES];
    ChdTrackType type = ChdTrackType::Mode1;
    if (!out || !read_frame(lba, frame, nullptr, &type))
        return false;
    std::memcpy(out, frame + chd_track_user_offset(type), CD_USER_BYTES);
    return true;
}
