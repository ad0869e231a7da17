// Disc image handle interface of the CD-ROM controller: plain functions around
// an ISOReader, and the one place where the mods' disc-sector patches apply.
#include "cdrom/cdrom.h"
#include "cdrom/sector_layout.h"
#include "core/extension_hooks.h"

#include <new>

namespace {

constexpr int kPatchUserData = 0;
constexpr int kPatchRawSector = 1;

} // namespace

extern "C" {

// The caller owns the returned handle and gives it back through iso_close. A null path is opened
// as an empty name, and both a failed allocation and a failed Open give null.
PS1::ISOReader* iso_open(const char* path)
{
    auto* reader = new (std::nothrow) PS1::ISOReader();
    if (!reader)
        return nullptr;
    if (!reader->Open(path ? std::string(path) : std::string())) {
        delete reader;
        return nullptr;
    }
    return reader;
}

void iso_close(PS1::ISOReader* h)
{
    if (!h)
        return;
    h->Close();
    delete h;
}

int iso_read_sector(PS1::ISOReader* h, int lba, unsigned char* out)
{
    if (!h || !h->ReadSector(static_cast<unsigned>(lba), out))
        return 0;
    // Runs only after a successful read and hands the hook the caller's own buffer, along with a
    // tag saying that these are user bytes and not a raw sector.
    g_mod_hooks.patch_disc_sector(static_cast<uint32_t>(lba), kPatchUserData, out, PS1::kUserSectorSize);
    return 1;
}

int iso_read_raw_sector(PS1::ISOReader* h, int lba, unsigned char* out, int length)
{
    // ReadRawSector is not told the buffer size, so a length below one raw sector has to be
    // refused first.
    if (!h || length < static_cast<int>(PS1::kRawSectorSize))
        return 0;
    if (!h->ReadRawSector(static_cast<unsigned>(lba), out))
        return 0;
    g_mod_hooks.patch_disc_sector(static_cast<uint32_t>(lba), kPatchRawSector, out, PS1::kRawSectorSize);
    return 1;
}

uint32_t iso_sector_count(PS1::ISOReader* h)
{
    return h ? h->GetSectorCount() : 0;
}

int iso_track_count(PS1::ISOReader* h)
{
    // Without a handle the answer is one track, unlike the other queries, which return 0.
    return h ? static_cast<int>(h->TrackCount()) : 1;
}

uint32_t iso_track_start_lba(PS1::ISOReader* h, int track)
{
    return h ? h->TrackStartLBA(track) : 0;
}

uint32_t iso_track_pregap_lba(PS1::ISOReader* h, int track)
{
    return h ? h->TrackPregapLBA(track) : 0;
}

int iso_track_is_audio(PS1::ISOReader* h, int track)
{
    return (h && h->TrackIsAudio(track)) ? 1 : 0;
}

} // extern "C"
