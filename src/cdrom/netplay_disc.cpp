// Netplay disc expectations: whether the identified disc is the dump the
// session requires; the first failing check gives the note.
#include "cdrom/cdrom.h"
#include "config/config.h"

#include <cstdio>

namespace CorvantisV4 {

namespace {

constexpr size_t kNoteSize = 160;

void refuse(DiscIdentity& identity, const std::string& note)
{
    identity.netplay_ok = false;
    identity.netplay_note = note;
}

} // namespace

void apply_netplay_disc_expect(DiscIdentity& identity, const NetplayDiscExpect& expect)
{
    // Starts from acceptance with an empty note, so the verdict of an earlier call cannot survive;
    // a failed check below overwrites both fields and returns.
    identity.netplay_ok = true;
    identity.netplay_note.clear();
    char note[kNoteSize];
    if (!identity.toc_ok)
        return refuse(identity, "Disc TOC could not be opened for netplay.");
    // A mounted .cue alone is not enough: when fell_back_to_image is set as well, the disc is
    // still refused.
    if (expect.require_cue && !(identity.mounted_cue && !identity.fell_back_to_image))
        return refuse(identity, "Netplay requires the full .cue (with all track files), not a bare .bin / "
                                "incomplete dump.");
    // Zero or a negative requirement switches this check off. Otherwise the match is exact: with 3
    // required, discs of 2 and of 4 tracks are both refused.
    if (expect.required_tracks >= 1 && expect.required_tracks != identity.track_count) {
        std::snprintf(note, sizeof note,
                      "Disc has %d track(s); netplay requires %d (use the supported multi-track .cue dump).",
                      identity.track_count, static_cast<int>(expect.required_tracks));
        return refuse(identity, note);
    }
    if (expect.check_leadout && identity.leadout_lba != expect.required_leadout_lba) {
        std::snprintf(note, sizeof note, "Disc lead-out LBA %u != required %u.",
                      static_cast<unsigned>(identity.leadout_lba), static_cast<unsigned>(expect.required_leadout_lba));
        return refuse(identity, note);
    }
    // Compared as plain text, so letter case counts; an empty requirement skips the check and
    // leaves netplay_ok true.
    if (!expect.required_disc_fp.empty() && expect.required_disc_fp != identity.toc_fingerprint)
        return refuse(identity, "Disc TOC fingerprint does not match this build's required dump.");
}

} // namespace CorvantisV4
