/*
 * Checks how ISOReader opens an image, picks its sector size and maps sector numbers to bytes,
 * tracks and volume data. The helpers fill each sector with its own byte, so buf[0] tells which
 * sector came back. File size and the sync pattern decide between 2,048-byte and 2,352-byte
 * sectors; a cue sheet adds tracks and further files, numbered as one run of sectors. Other tests
 * cover failed opens, Close and the reuse of one reader.
 */
#include "cdrom/cdrom.h"
#include "cdrom/disc_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using fixtures::Bytes;
using fixtures::TempDir;
using PS1::ISOReader;

// A 2,048-byte image whose sector i is filled with the byte i + 1.
Bytes numbered_sectors(size_t count, size_t sector_size = 2048)
{
    // memset keeps the low byte of i + 1, so the fill tells sectors apart in images of up to 256
    // sectors.
    Bytes b(count * sector_size);
    for (size_t i = 0; i < count; ++i)
        std::memset(b.data() + i * sector_size, int(i + 1), sector_size);
    return b;
}

// Raw Mode 2 sectors whose user data is filled with a per-sector byte.
Bytes raw_numbered(size_t count, unsigned char base)
{
    Bytes raw;
    for (size_t i = 0; i < count; ++i) {
        // The fill wraps at 256: base 100 at sector 499 gives 599 mod 256 = 87, the value
        // CueSheetWithTwoFiles gets from the same cast.
        Bytes user(2048, static_cast<unsigned char>(base + i));
        Bytes s = fixtures::raw_sector(static_cast<uint32_t>(i), 2, user.data());
        raw.insert(raw.end(), s.begin(), s.end());
    }
    return raw;
}

TEST(ISOReader, Plain2048Image)
{
    TempDir dir;
    fixtures::write_file(dir / "t.iso", numbered_sectors(10));
    ISOReader r;
    ASSERT_TRUE(r.Open((dir / "t.iso").string()));
    EXPECT_EQ(r.GetSectorCount(), 10u);
    unsigned char buf[2352];
    ASSERT_TRUE(r.ReadSector(9, buf));
    EXPECT_EQ(buf[0], 10);
    EXPECT_EQ(buf[2047], 10);
    EXPECT_FALSE(r.ReadSector(10, buf));
    // A 2,048-byte image stores user data alone, without sync or header bytes, so raw reads fail
    // even for sectors that exist.
    for (unsigned lba : {0u, 5u, 9u})
        EXPECT_FALSE(r.ReadRawSector(lba, buf));
    ASSERT_EQ(r.TrackCount(), 1u);
    EXPECT_EQ(r.TrackStartLBA(1), 0u);
    EXPECT_FALSE(r.TrackIsAudio(1));
    EXPECT_EQ(r.GetBinPath(), (dir / "t.iso").string());
    // Ten sectors do not reach sector 16, where the volume descriptor lies. The image still opens,
    // with an empty ID and a zero root.
    EXPECT_EQ(r.GetVolumeID(), "");
    EXPECT_EQ(r.GetRootDirectory().lba, 0u);
    EXPECT_EQ(r.GetRootDirectory().size, 0u);
    EXPECT_FALSE(r.ReadSector(0, nullptr));
}

TEST(ISOReader, PartialLastSectorIsNotAddressable)
{
    TempDir dir;
    Bytes b = numbered_sectors(12);
    b.resize(23620); // 11 whole sectors and 1,092 bytes
    fixtures::write_file(dir / "t.img", b);
    ISOReader r;
    ASSERT_TRUE(r.Open((dir / "t.img").string()));
    EXPECT_EQ(r.GetSectorCount(), 11u);
    unsigned char buf[2048];
    EXPECT_TRUE(r.ReadSector(10, buf));
    EXPECT_FALSE(r.ReadSector(11, buf));
    // The largest sector number guards the bounds check against wrapping: lba + 1 would become 0.
    EXPECT_FALSE(r.ReadSector(0xFFFFFFFFu, buf));

    // A raw image with a trailing partial frame.
    Bytes raw = raw_numbered(3, 1);
    raw.resize(raw.size() + 100);
    fixtures::write_file(dir / "r.bin", raw);
    // The cue claims 2,352-byte sectors, but the size of the file decides.
    fixtures::write_text(dir / "r.cue", "FILE \"r.bin\" BINARY\n TRACK 01 MODE2/2352\n  INDEX 01 00:00:00\n");
    // 7,156 bytes is not a multiple of 2,352: read as three 2,048-byte sectors.
    ASSERT_TRUE(r.Open((dir / "r.cue").string()));
    EXPECT_EQ(r.GetSectorCount(), 3u);
    EXPECT_FALSE(r.ReadRawSector(0, buf));
}

TEST(ISOReader, SizeFittingBothSectorSizesNeedsSyncToBeRaw)
{
    TempDir dir;
    // 147 sectors of 2,048 bytes = 128 x 2,352 bytes.
    fixtures::write_file(dir / "plain.iso", numbered_sectors(147));
    ISOReader r;
    // 301,056 bytes is the smallest size that both sector sizes divide. Sector 0 is filled with 1
    // and so has no sync pattern, which settles this image as 2,048-byte sectors.
    ASSERT_TRUE(r.Open((dir / "plain.iso").string()));
    EXPECT_EQ(r.GetSectorCount(), 147u);
    unsigned char buf[2352];
    ASSERT_TRUE(r.ReadSector(146, buf));
    EXPECT_EQ(buf[0], 147);

    fixtures::write_file(dir / "raw.bin", raw_numbered(128, 1));
    ASSERT_TRUE(r.Open((dir / "raw.bin").string()));
    EXPECT_EQ(r.GetSectorCount(), 128u);
    ASSERT_TRUE(r.ReadSector(127, buf));
    EXPECT_EQ(buf[0], 128);
    EXPECT_TRUE(r.ReadRawSector(127, buf));

    // A size that is a multiple of 2,352 only is raw without looking.
    Bytes odd(2352 * 3, 0x5A);
    // 7,056 bytes is no multiple of 2,048, so the missing sync pattern does not matter.
    fixtures::write_file(dir / "odd.bin", odd);
    ASSERT_TRUE(r.Open((dir / "odd.bin").string()));
    EXPECT_EQ(r.GetSectorCount(), 3u);
}

TEST(ISOReader, UserDataOffsetFollowsTheModeByteOfSyncedFrames)
{
    TempDir dir;
    // Mode 1 frames hold user data from byte 16, Mode 2 Form 1 frames from byte 24. The third
    // frame, which has no sync, is read from byte 24 as well.
    Bytes user1(2048, 0x11), user2(2048, 0x22);
    Bytes img = fixtures::raw_sector(0, 1, user1.data());
    Bytes m2 = fixtures::raw_sector(1, 2, user2.data());
    img.insert(img.end(), m2.begin(), m2.end());
    Bytes audio = fixtures::pattern(2352, 3); // no sync pattern
    // A sync pattern starts with 0x00, so this byte rules out one arising from the generated data.
    audio[0] = 0x42;
    img.insert(img.end(), audio.begin(), audio.end());
    fixtures::write_file(dir / "m.bin", img);

    ISOReader r;
    ASSERT_TRUE(r.Open((dir / "m.bin").string()));
    unsigned char buf[2048];
    ASSERT_TRUE(r.ReadSector(0, buf));
    EXPECT_EQ(Bytes(buf, buf + 2048), user1);
    ASSERT_TRUE(r.ReadSector(1, buf));
    EXPECT_EQ(Bytes(buf, buf + 2048), user2);
    ASSERT_TRUE(r.ReadSector(2, buf));
    EXPECT_EQ(Bytes(buf, buf + 2048), Bytes(audio.begin() + 24, audio.begin() + 24 + 2048));
    unsigned char raw[2352];
    ASSERT_TRUE(r.ReadRawSector(2, raw));
    EXPECT_EQ(Bytes(raw, raw + 2352), audio);
}

TEST(ISOReader, CueSheetWithTwoFiles)
{
    TempDir dir;
    fixtures::write_file(dir / "a.bin", raw_numbered(1000, 0));
    fixtures::write_file(dir / "b.bin", raw_numbered(500, 100));
    fixtures::write_text(dir / "g.cue",
                         "FILE \"a.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n"
                         "FILE \"b.bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 00 00:00:00\n    INDEX 01 00:02:00\n");
    ISOReader r;
    ASSERT_TRUE(r.Open((dir / "g.cue").string()));
    EXPECT_EQ(r.GetSectorCount(), 1500u);
    ASSERT_EQ(r.segments.size(), 2u);
    EXPECT_EQ(r.segments[1].first_lba, 1000u);
    ASSERT_EQ(r.TrackCount(), 2u);
    EXPECT_TRUE(r.TrackIsAudio(2));
    // INDEX 01 at two seconds is 150 frames into b.bin, whose first sector is 1,000. Cue times
    // count from the start of their own file, so INDEX 00 at zero puts the pregap at 1,000.
    EXPECT_EQ(r.TrackStartLBA(2), 1150u);
    EXPECT_EQ(r.TrackPregapLBA(2), 1000u);
    EXPECT_EQ(r.TrackPregapLBA(1), 0u);
    EXPECT_EQ(r.GetBinPath(), (dir / "a.bin").string());
    unsigned char buf[2048];
    // Sector 1,000 is the first of b.bin. The AUDIO track type does not stop ReadSector from
    // returning user data.
    ASSERT_TRUE(r.ReadSector(1000, buf));
    EXPECT_EQ(buf[0], 100);
    ASSERT_TRUE(r.ReadSector(1499, buf));
    EXPECT_EQ(buf[0], static_cast<unsigned char>(100 + 499));
    EXPECT_FALSE(r.ReadSector(1500, buf));
    // Track numbers not in the table.
    EXPECT_EQ(r.TrackStartLBA(3), 0u);
    EXPECT_EQ(r.TrackPregapLBA(0), 0u);
    EXPECT_FALSE(r.TrackIsAudio(-1));
}

TEST(ISOReader, FailedOpensLeaveTheReaderClosed)
{
    TempDir dir;
    fixtures::write_file(dir / "a.bin", raw_numbered(4, 0));
    // The first file of this sheet exists and only the second does not, so nothing of the first
    // may remain after the failure.
    fixtures::write_text(dir / "missing2.cue", "FILE a.bin BINARY\nTRACK 1 MODE2/2352\nINDEX 1 0:0:0\n"
                                               "FILE gone.bin BINARY\nTRACK 2 AUDIO\nINDEX 1 0:0:0\n");
    fixtures::write_text(dir / "nofile.cue", "REM nothing\n");
    fixtures::write_file(dir / "empty.iso", {});
    fixtures::write_file(dir / "broken.chd", fixtures::pattern(4096, 9));
    std::filesystem::create_directories(dir / "folder.iso");
    ISOReader r;
    const char* bad[] = {"missing2.cue", "nofile.cue", "empty.iso", "nothere.iso", "broken.chd", "folder.iso", ""};
    for (const char* name : bad) {
        // Opening a good image first proves that a failed Open clears the old state, and that the
        // reader can be used again after a failure.
        ASSERT_TRUE(r.Open((dir / "a.bin").string()));
        // The empty name is passed as it is, since joining it to dir would name the folder.
        EXPECT_FALSE(r.Open(*name ? (dir / name).string() : std::string())) << name;
        EXPECT_FALSE(r.IsOpen()) << name;
        EXPECT_EQ(r.TrackCount(), 0u) << name;
        EXPECT_TRUE(r.segments.empty()) << name;
        EXPECT_EQ(r.GetSectorCount(), 0u) << name;
    }
}

TEST(ISOReader, GarbageWithAChdExtensionIsRefused)
{
    TempDir dir;
    // 8,192 bytes would fit four plain sectors, so the refusal has to come from the extension,
    // matched in any case.
    fixtures::write_file(dir / "g.CHD", fixtures::pattern(8192, 2));
    ISOReader r;
    EXPECT_FALSE(r.Open((dir / "g.CHD").string()));
    EXPECT_FALSE(r.IsOpen());
}

TEST(ISOReader, AudioOnlyImageHasNoVolume)
{
    TempDir dir;
    // Twenty frames include a sector 16, so the missing volume is not due to a short image.
    fixtures::write_file(dir / "cdda.bin", fixtures::pattern(2352 * 20, 4));
    fixtures::write_text(dir / "cdda.cue", "FILE cdda.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n");
    ISOReader r;
    ASSERT_TRUE(r.Open((dir / "cdda.cue").string()));
    EXPECT_EQ(r.GetVolumeID(), "");
    EXPECT_EQ(r.GetRootDirectory().lba, 0u);
    EXPECT_EQ(r.GetRootDirectory().size, 0u);
    EXPECT_TRUE(r.TrackIsAudio(1));
    PS1::ISOFileEntry e;
    EXPECT_FALSE(r.FindFile("SYSTEM.CNF", e));
    EXPECT_TRUE(r.ListFiles("").empty());
}

TEST(ISOReader, VolumeDescriptorOfARawXorrisoImage)
{
    TempDir dir;
    const Bytes iso = fixtures::build_iso(dir, fixtures::game_tree(), "MY VOLUME");
    fixtures::write_file(dir / "game.bin", fixtures::wrap_mode2(iso));
    ISOReader r;
    ASSERT_TRUE(r.Open((dir / "game.bin").string()));
    EXPECT_EQ(r.GetSectorCount(), iso.size() / 2048);
    EXPECT_EQ(r.GetVolumeID(), "MYVOLUME"); // every blank is dropped
    EXPECT_NE(r.GetRootDirectory().lba, 0u);
    EXPECT_EQ(r.GetRootDirectory().size % 2048, 0u);
    unsigned char buf[2048];
    // Sector 0, the volume descriptor at 16 and the last sector must come out of the raw frames
    // unchanged.
    for (uint32_t lba : {0u, 16u, static_cast<uint32_t>(iso.size() / 2048 - 1)}) {
        ASSERT_TRUE(r.ReadSector(lba, buf));
        EXPECT_EQ(0, std::memcmp(buf, iso.data() + size_t(lba) * 2048, 2048)) << lba;
    }
    r.Close();
    EXPECT_FALSE(r.IsOpen());
    EXPECT_EQ(r.GetVolumeID(), "");
    EXPECT_FALSE(r.ReadSector(0, buf));
    r.Close(); // safe twice
}

} // namespace
