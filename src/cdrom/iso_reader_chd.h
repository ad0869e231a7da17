// The CHD form of the disc image reader: the seam between ISOReader and the
// CHD container reader (src/cdrom/chd/).
#pragma once

#include "cdrom/cdrom.h"

namespace PS1 {

// Track types as the CHD metadata TYPE words are tried, in this order.
enum class CHDTrackMode {
    Mode1 = 0,     // "MODE1"
    Mode1Raw,      // "MODE1_RAW"
    Mode2,         // "MODE2"
    Mode2Form1,    // "MODE2_FORM1"
    Mode2Form2,    // "MODE2_FORM2"
    Mode2FormMix,  // "MODE2_FORM_MIX"
    Mode2Raw,      // "MODE2_RAW"
    Audio,         // "AUDIO"
};

// Opens a .chd image: fills the reader's CHD state and track table, or
// returns false with nothing kept.
bool open_chd_image(const std::string& path, std::unique_ptr<CHDState, CHDStateDeleter>& chd,
                    std::vector<CDTrack>& tracks);
// Disc length in sectors, pregaps included.
uint32_t chd_total_sectors(const CHDState& chd);
// One 2,352-byte raw sector (audio in .bin byte order); the track type into
// mode when given. A cooked track holds no raw sector, so the read fails
// there, as it does for a plain 2,048-byte image.
bool read_chd_raw(CHDState& chd, unsigned lba, unsigned char* out, CHDTrackMode* mode);
// The 2,048 user-data bytes, at the offset the track type gives.
bool read_chd_user(CHDState& chd, unsigned lba, unsigned char* out);

} // namespace PS1
