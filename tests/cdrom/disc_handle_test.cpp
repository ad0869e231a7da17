/*
 * Exercises the iso_ functions that work on a reader handle: opening, track queries, cooked and
 * raw sector reads, and closing. Failure is reported by return value, with a null handle from
 * iso_open and 0 from the read calls, so callers have to test each result. A handle that was
 * opened is released with iso_close.
 */
#include "cdrom/cdrom.h"
#include "cdrom/disc_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using fixtures::Bytes;
using fixtures::TempDir;

TEST(DiscHandle, NullHandle)
{
    unsigned char buf[4096];
    EXPECT_EQ(iso_sector_count(nullptr), 0u);
    // Without a disc the track count is still 1, while the other queries and both reads give 0.
    EXPECT_EQ(iso_track_count(nullptr), 1);
    EXPECT_EQ(iso_track_start_lba(nullptr, 1), 0u);
    EXPECT_EQ(iso_track_pregap_lba(nullptr, 1), 0u);
    EXPECT_EQ(iso_track_is_audio(nullptr, 1), 0);
    EXPECT_EQ(iso_read_sector(nullptr, 0, buf), 0);
    EXPECT_EQ(iso_read_raw_sector(nullptr, 0, buf, sizeof buf), 0);
    iso_close(nullptr);
}

TEST(DiscHandle, OpenFailures)
{
    TempDir dir;
    fixtures::write_text(dir / "bad.cue", "FILE \"gone.bin\" BINARY\nTRACK 01 MODE2/2352\nINDEX 01 00:00:00\n");
    // Filler bytes give a file that exists but cannot be decoded as a CHD, which is a different
    // failure from the missing file.
    fixtures::write_file(dir / "bad.chd", fixtures::pattern(1000, 5));
    for (const char* name : {"missing.bin", "bad.cue", "bad.chd"})
        EXPECT_EQ(iso_open((dir / name).string().c_str()), nullptr) << name;
}

TEST(DiscHandle, RawReadsAndBufferLengths)
{
    TempDir dir;
    Bytes raw;
    for (uint32_t i = 0; i < 4; ++i) {
        // Each sector is seeded with its own number, so a read that lands on the wrong sector
        // shows up as different data.
        const Bytes user = fixtures::pattern(2048, i);
        const Bytes s = fixtures::raw_sector(i, 2, user.data());
        raw.insert(raw.end(), s.begin(), s.end());
    }
    fixtures::write_file(dir / "g.bin", raw);
    fixtures::write_text(dir / "g.cue", "FILE g.bin BINARY\n TRACK 01 MODE2/2352\n  INDEX 01 00:00:00\n");
    PS1::ISOReader* h = iso_open((dir / "g.cue").string().c_str());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(iso_sector_count(h), 4u);
    EXPECT_EQ(iso_track_count(h), 1);
    EXPECT_EQ(iso_track_start_lba(h, 1), 0u);
    EXPECT_EQ(iso_track_is_audio(h, 1), 0);
    // Track 2 does not exist, and the answer 0 equals the start of track 1. Check the number
    // against iso_track_count first.
    EXPECT_EQ(iso_track_start_lba(h, 2), 0u);

    Bytes buf(4096, 0xCC);
    // One byte short of a full raw sector must be refused before anything is written; the 0xCC
    // fill reveals any stray write.
    EXPECT_EQ(iso_read_raw_sector(h, 1, buf.data(), 2351), 0);
    EXPECT_EQ(buf[0], 0xCC);
    ASSERT_EQ(iso_read_raw_sector(h, 1, buf.data(), 4096), 1);
    EXPECT_EQ(0, std::memcmp(buf.data(), raw.data() + 2352, 2352)); // no mod plan: unchanged
    // Even with 4096 bytes offered, the copy ends after 2352.
    EXPECT_EQ(buf[2352], 0xCC);

    unsigned char user[2048];
    ASSERT_EQ(iso_read_sector(h, 3, user), 1);
    EXPECT_EQ(Bytes(user, user + 2048), fixtures::pattern(2048, 3));
    EXPECT_EQ(iso_read_sector(h, -1, user), 0);
    // Valid sectors are 0 to 3, so the count itself, 4, is the first one past the end.
    EXPECT_EQ(iso_read_sector(h, static_cast<int>(iso_sector_count(h)), user), 0);
    EXPECT_EQ(iso_read_raw_sector(h, -5, buf.data(), 4096), 0);
    iso_close(h);
}

TEST(DiscHandle, PlainIsoHasNoRawSectors)
{
    TempDir dir;
    fixtures::write_file(dir / "p.iso", fixtures::pattern(2048 * 5, 1));
    PS1::ISOReader* h = iso_open((dir / "p.iso").string().c_str());
    ASSERT_NE(h, nullptr);
    // The buffer is large enough for a raw sector, so the refusal below comes from the image,
    // which stores 2,048 bytes per sector.
    unsigned char buf[2352];
    for (int lba = 0; lba < 5; ++lba) {
        EXPECT_EQ(iso_read_raw_sector(h, lba, buf, sizeof buf), 0);
        EXPECT_EQ(iso_read_sector(h, lba, buf), 1);
    }
    iso_close(h);
}

} // namespace
