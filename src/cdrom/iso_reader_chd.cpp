// CHD form of the disc image reader: a ChdDisc behind the reader's seam.
#include "cdrom/iso_reader_chd.h"

#include "cdrom/chd/chd.h"

namespace PS1 {

// Defined in this source file and not in the header, so code that only holds the pointer relies on
// CHDStateDeleter, whose delete is compiled here where the type is complete.
struct CHDState {
    ChdDisc disc;
};

// Both enumerations follow the order of the metadata TYPE words.
static_assert(int(CHDTrackMode::Mode1) == int(ChdTrackType::Mode1));
static_assert(int(CHDTrackMode::Mode2Raw) == int(ChdTrackType::Mode2Raw));
static_assert(int(CHDTrackMode::Audio) == int(ChdTrackType::Audio));

void CHDStateDeleter::operator()(CHDState* chd) const
{
    delete chd;
}

bool open_chd_image(const std::string& path, std::unique_ptr<CHDState, CHDStateDeleter>& chd,
                    std::vector<CDTrack>& tracks)
{
    // Both outputs are emptied before the open, and the new state moves into chd only after it
    // succeeds, so a failed open leaves no disc and no tracks.
    chd.reset();
    tracks.clear();
    std::unique_ptr<CHDState, CHDStateDeleter> state(new CHDState);
    if (!state->disc.open(path))
        return false;
    for (const ChdDisc::Track& t : state->disc.tracks())
        tracks.push_back(CDTrack{t.meta.track, t.meta.type == ChdTrackType::Audio, t.start_lba, t.pregap_lba});
    chd = std::move(state);
    return true;
}

uint32_t chd_total_sectors(const CHDState& chd)
{
    return chd.disc.sector_count();
}

bool read_chd_raw(CHDState& chd, unsigned lba, unsigned char* out, CHDTrackMode* mode)
{
    if (!chd.disc.read_raw_sector(lba, out))
        return false;
    if (!mode)
        return true;
    for (const ChdDisc::Span& s : chd.disc.spans()) {
        // The first test keeps the unsigned subtraction from wrapping, and comparing the
        // difference avoids a first_lba + sector_count sum that could overflow. A span at 100 with
        // 50 sectors takes 149 (49 < 50) but not 150.
        if (lba >= s.first_lba && lba - s.first_lba < s.sector_count) {
            *mode = CHDTrackMode(int(s.type));
            break;
        }
    }
    return true;
}

bool read_chd_user(CHDState& chd, unsigned lba, unsigned char* out)
{
    return chd.disc.read_sector(lba, out);
}

} // namespace PS1
