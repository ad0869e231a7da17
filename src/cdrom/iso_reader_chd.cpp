// CHD form of the disc image reader.
//
// The CHD container reader (src/cdrom/chd/) is not built yet: until it is
// hooked in here, every .chd image fails to open, so the reader never holds
// CHD state and the two functions below are never reached.
#include "cdrom/iso_reader_chd.h"

namespace PS1 {

struct CHDState {
    uint32_t total_sectors = 0;
};

void CHDStateDeleter::operator()(CHDState* chd) const
{
    delete chd;
}

bool open_chd_image(const std::string&, std::unique_ptr<CHDState, CHDStateDeleter>& chd,
                    std::vector<CDTrack>& tracks)
{
    // CHD not built yet: the container reader is missing, so the open fails.
    chd.reset();
    tracks.clear();
    return false;
}

uint32_t chd_total_sectors(const CHDState& chd)
{
    return chd.total_sectors;
}

bool read_chd_raw(CHDState&, unsigned, unsigned char*, CHDTrackMode*)
{
    return false;
}

} // namespace PS1
