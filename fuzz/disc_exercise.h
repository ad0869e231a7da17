// Drives a mounted disc image the way the drive and the start-up code do: tracks,
// sectors near every boundary, the volume descriptor, directories and file reads.
#pragma once

#include "cdrom/cdrom.h"

#include <string>
#include <vector>

namespace fuzz {

// Reads a disc at and beyond its edges, then walks its file system. exercise_disc takes a reader
// that has already been opened, probes fixed sector numbers and each track, and hands the reader
// to exercise_files, which stops early when the volume descriptor does not parse. Results of the
// reads are ignored, since the calls themselves are what is exercised.
inline void exercise_files(PS1::ISOReader& reader)
{
    if (!reader.ParseVolumeDescriptor()) return;
    (void)reader.GetVolumeID();
    const PS1::ISORootDirectory root = reader.GetRootDirectory();
    std::vector<PS1::ISOFileEntry> entries = reader.ListFilesByLBA(root.lba, root.size);
    std::vector<unsigned char> buffer(64 * 1024);
    int budget = 8;
    for (const PS1::ISOFileEntry& entry : entries) {
        // The test uses the value before the decrement, so eight entries are handled and the ninth
        // ends the loop.
        if (budget-- == 0) break;
        if (entry.directory) {
            std::vector<PS1::ISOFileEntry> below = reader.ListFiles(entry.name);
            for (size_t i = 0; i < below.size() && i < 4; ++i)
                if (!below[i].directory)
                    reader.ReadFile(entry.name + "/" + below[i].name, buffer.data(), buffer.size());
        } else {
            PS1::ISOFileEntry found;
            reader.FindFile(entry.name, found);
            reader.ReadFile(entry.name, buffer.data(), buffer.size());
        }
    }
    PS1::ISOFileEntry found;
    reader.FindFile("SYSTEM.CNF", found);
    reader.ReadFile("SYSTEM.CNF", buffer.data(), buffer.size());
    reader.ListFiles("/");
}

inline void exercise_disc(PS1::ISOReader& reader)
{
    unsigned char raw[2352];
    unsigned char user[2048];
    const unsigned count = reader.GetSectorCount();
    // With a count of 0 or 1, count - 2 wraps to a huge unsigned number, which gives one more
    // out-of-range read.
    for (unsigned lba : {0u, 1u, 15u, 16u, 17u, 150u, count - 2, count - 1, count, count + 1, 0xFFFFFFFFu}) {
        reader.ReadRawSector(lba, raw);
        reader.ReadSector(lba, user);
    }
    const int tracks = static_cast<int>(reader.TrackCount());
    // A disc with two tracks is asked for -1, 0, 1, 2 and 3, so numbers on both sides of the range
    // are covered.
    for (int n = -1; n <= tracks + 1; ++n) {
        (void)reader.TrackStartLBA(n);
        (void)reader.TrackPregapLBA(n);
        (void)reader.TrackIsAudio(n);
        const unsigned start = reader.TrackStartLBA(n);
        reader.ReadRawSector(start, raw);
        reader.ReadSector(start, user);
    }
    exercise_files(reader);
}

}  // namespace fuzz
