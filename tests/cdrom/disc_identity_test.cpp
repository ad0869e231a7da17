/*
 * Tests how a disc image is identified: its volume name, serial and region, its table of contents
 * with a fingerprint, an optional CRC, and whether it suits netplay. Most tests build an image,
 * call identify_disc and inspect the result. Mounting the track layout and reading the data file
 * can succeed or fail separately, so the tests check both sides. The netplay rules are also tested
 * alone, by applying them to a hand-filled result.
 */
#include "cdrom/cdrom.h"
#include "cdrom/disc_fixtures.h"
#include "config/config.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace CorvantisV4;
using fixtures::Bytes;
using fixtures::TempDir;

// Gives the digest as 64 lower-case hex digits, the form in which toc_fingerprint is compared.
std::string sha_hex(const std::string& text)
{
    unsigned char d[32];
    psx_sha256_compute(text.data(), text.size(), d);
    char hex[65];
    for (int i = 0; i < 32; ++i)
        std::snprintf(hex + 2 * i, 3, "%02x", d[i]);
    return hex;
}

// A raw Mode 2 data file of the game tree and a 300-sector audio file, with a cue.
struct GameDisc {
    // Owned here so that the files last as long as the disc object; they are deleted together with
    // it.
    TempDir dir;
    uint32_t data_sectors = 0;

    GameDisc()
    {
        const Bytes iso = fixtures::build_iso(dir, fixtures::game_tree(), "GAME");
        // Wrapping turns each 2,048-byte sector into one raw sector, so this count also holds for
        // game.bin.
        data_sectors = static_cast<uint32_t>(iso.size() / 2048);
        fixtures::write_file(dir / "game.bin", fixtures::wrap_mode2(iso));
        fixtures::write_file(dir / "audio.bin", fixtures::pattern(300 * 2352, 8));
        fixtures::write_text(dir / "game.cue",
                             "FILE \"game.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n"
                             "FILE \"audio.bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 00 00:00:00\n"
                             "    INDEX 01 00:02:00\n");
    }
};

// The audio file follows the n data sectors. Its INDEX 00 puts the pregap of track 2 at n, INDEX
// 01 at 00:02:00 puts its start at n + 150, and its 300 sectors put the lead-out at n + 300.
TEST(DiscIdentity, CueWithDataAndAudioTracks)
{
    GameDisc disc;
    const DiscIdentity id = identify_disc(disc.dir / "game.cue", "", 0, false, false, nullptr);
    EXPECT_EQ(id.message, "");
    EXPECT_TRUE(id.opened);
    EXPECT_TRUE(id.iso9660);
    EXPECT_EQ(id.volume_id, "GAME");
    // SYSTEM.CNF boots SLUS_123.45; the serial turns the underscore into a hyphen and drops the
    // dot.
    EXPECT_EQ(id.serial, "SLUS-12345");
    EXPECT_EQ(id.region, "NTSC-U");
    EXPECT_FALSE(id.serial_expected);
    EXPECT_TRUE(id.mounted_cue);
    EXPECT_TRUE(id.toc_ok);
    EXPECT_EQ(id.track_count, 2);
    const uint32_t n = disc.data_sectors;
    EXPECT_EQ(id.leadout_lba, n + 300);
    // The fingerprint hashes exactly this text, including the line feed after the last track.
    // Changing a field, the order or the version tag changes the fingerprint of every disc, and
    // stored netplay requirements would no longer match.
    const std::string toc = "corvantis-toc-v1\ntracks=2\nleadout=" + std::to_string(n + 300) +
                            "\nt=1,a=0,start=0,pregap=0\nt=2,a=1,start=" + std::to_string(n + 150) +
                            ",pregap=" + std::to_string(n) + "\n";
    EXPECT_EQ(id.toc_fingerprint, sha_hex(toc));
    EXPECT_TRUE(id.netplay_ok);

    // The bare data file is replaced by its cue and identifies the same way.
    const DiscIdentity bare = identify_disc(disc.dir / "game.bin", "SLUS-12345", 0, false, false, nullptr);
    EXPECT_TRUE(bare.replaced_bare_image);
    EXPECT_EQ(bare.toc_fingerprint, id.toc_fingerprint);
    EXPECT_TRUE(bare.serial_expected);
    EXPECT_TRUE(bare.serial_matched);
}

// An image of zeros has no file system, yet its size alone gives a valid layout: 1000 * 2048 bytes
// make one data track with the lead-out at 1000.
TEST(DiscIdentity, FingerprintOfAOneTrackImage)
{
    TempDir dir;
    fixtures::write_file(dir / "d.iso", Bytes(1000 * 2048, 0));
    const DiscIdentity id = identify_disc(dir / "d.iso", "", 0, false, false, nullptr);
    EXPECT_TRUE(id.toc_ok);
    EXPECT_EQ(id.track_count, 1);
    EXPECT_EQ(id.toc_fingerprint, sha_hex("corvantis-toc-v1\ntracks=1\nleadout=1000\nt=1,a=0,start=0,pregap=0\n"));
    EXPECT_EQ(id.toc_fingerprint.size(), 64u);
    EXPECT_FALSE(id.iso9660);
    EXPECT_EQ(id.message, "No ISO9660 CD001 header was found at the standard PS1 disc locations.");
}

TEST(DiscIdentity, PlainIsoThroughTheSecondProbe)
{
    TempDir dir;
    fixtures::write_file(dir / "g.iso", fixtures::build_iso(dir, fixtures::game_tree(), "PLAIN"));
    // The expected serial is deliberately a different one. The serial and region must come from
    // the disc, and the expectation only affects serial_matched.
    const DiscIdentity id = identify_disc(dir / "g.iso", "scus-99999", 0, false, false, nullptr);
    EXPECT_TRUE(id.iso9660);
    EXPECT_EQ(id.volume_id, "PLAIN");
    EXPECT_EQ(id.serial, "SLUS-12345");
    EXPECT_EQ(id.region, "NTSC-U");
    EXPECT_FALSE(id.serial_matched);
    EXPECT_EQ(id.message, "");
}

TEST(DiscIdentity, ShortFileIsNeverProbed)
{
    TempDir dir;
    // Sector 16 of a plain image covers bytes 32768 to 34815, so a file of 34815 bytes lacks its
    // last byte. The type, CD001 and version bytes are all in place, which leaves the length as
    // the reason for the rejection.
    Bytes small(34815, 0);
    small[32768] = 1;
    std::memcpy(small.data() + 32769, "CD001", 5);
    small[32774] = 1;
    fixtures::write_file(dir / "s.iso", small);
    const DiscIdentity id = identify_disc(dir / "s.iso", "sces-00001", 0, false, false, nullptr);
    EXPECT_TRUE(id.opened);
    EXPECT_FALSE(id.iso9660);
    EXPECT_EQ(id.message, "No ISO9660 CD001 header was found at the standard PS1 disc locations.");
    EXPECT_EQ(id.region, "PAL"); // from the expected serial
}

// The cue still names two existing files, but the layout cannot be mounted. The layout fields must
// then stay at zero while the serial and region are still read from the intact data file.
TEST(DiscIdentity, UnmountableTocButReadableDataFile)
{
    GameDisc disc;
    fixtures::write_file(disc.dir / "audio.bin", {}); // an empty track file cannot be mounted
    const DiscIdentity id = identify_disc(disc.dir / "game.cue", "", 0, false, false, nullptr);
    EXPECT_FALSE(id.toc_ok);
    EXPECT_EQ(id.track_count, 0);
    EXPECT_EQ(id.leadout_lba, 0u);
    EXPECT_EQ(id.toc_fingerprint, "");
    EXPECT_EQ(id.message,
              "Could not mount the disc image for TOC inspection (missing track FILE or unreadable cue).");
    EXPECT_TRUE(id.opened);
    EXPECT_TRUE(id.iso9660);
    EXPECT_EQ(id.serial, "SLUS-12345");
    EXPECT_EQ(id.region, "NTSC-U");
    EXPECT_FALSE(id.netplay_ok);
    EXPECT_EQ(id.netplay_note, "");

    // A default expectation asks for nothing in particular, yet a disc whose layout could not be
    // read must still fail it.
    NetplayDiscExpect expect;
    const DiscIdentity np = identify_disc(disc.dir / "game.cue", "", 0, false, false, &expect);
    EXPECT_FALSE(np.netplay_ok);
    EXPECT_EQ(np.netplay_note, "Disc TOC could not be opened for netplay.");
}

TEST(DiscIdentity, Crc32OfTheWholeFile)
{
    TempDir dir;
    Bytes img = fixtures::build_iso(dir, fixtures::game_tree(), "CRC");
    fixtures::write_file(dir / "c.iso", img);
    const uint32_t crc = crc32_compute(img.data(), img.size());

    const DiscIdentity ok = identify_disc(dir / "c.iso", "", crc, true, true, nullptr);
    EXPECT_TRUE(ok.crc_computed);
    EXPECT_EQ(ok.disc_crc32, crc);
    EXPECT_TRUE(ok.crc_check_requested);
    EXPECT_TRUE(ok.crc_matched);

    // Flipping one bit of the expected value must fail the match while the CRC is still computed.
    const DiscIdentity wrong = identify_disc(dir / "c.iso", "", crc ^ 1, true, true, nullptr);
    EXPECT_TRUE(wrong.crc_computed);
    EXPECT_FALSE(wrong.crc_matched);

    // With the last flag off the file is not hashed, so even the correct expected value must not
    // be reported as a match.
    const DiscIdentity off = identify_disc(dir / "c.iso", "", crc, true, false, nullptr);
    EXPECT_FALSE(off.crc_computed);
    EXPECT_EQ(off.disc_crc32, 0u);
    EXPECT_FALSE(off.crc_matched);
}

TEST(DiscIdentity, SerialScanStopsAt16MiB)
{
    TempDir dir;
    const uint64_t mib16 = 16u << 20;
    // One boot line starts 100 bytes past the 16 MiB limit and must be missed. The other starts
    // 100 bytes before it and, being 29 bytes long, ends well inside.
    for (const auto& [offset, serial] : {std::pair<uint64_t, const char*>{mib16 + 100, ""},
                                         std::pair<uint64_t, const char*>{mib16 - 100, "SLES-00001"}}) {
        // The extra 4096 bytes leave room for the boot line placed past the limit. No directory is
        // written, so the serial can only come from scanning the raw bytes.
        Bytes img(mib16 + 4096, 0);
        img[32768] = 1;
        std::memcpy(img.data() + 32769, "CD001", 5);
        img[32774] = 1;
        const char boot[] = "BOOT = cdrom:\\SLES_000.01;1\r\n";
        // Leaves out the string's terminating null.
        std::memcpy(img.data() + offset, boot, sizeof boot - 1);
        fixtures::write_file(dir / "big.iso", img);
        const DiscIdentity id = identify_disc(dir / "big.iso", "", 0, false, false, nullptr);
        EXPECT_TRUE(id.iso9660);
        EXPECT_EQ(id.serial, serial) << offset;
    }
}

TEST(DiscIdentity, MissingAndDamagedImages)
{
    TempDir dir;
    const DiscIdentity missing = identify_disc(dir / "none.bin", "", 0, false, false, nullptr);
    EXPECT_FALSE(missing.opened);
    EXPECT_FALSE(missing.toc_ok);
    EXPECT_EQ(missing.message, "Could not open the disc image or its CUE-referenced BIN file.");

    // A dangling link gives a cue path that is present in the folder but cannot be opened.
    std::filesystem::create_symlink(dir / "nowhere.cue", dir / "dangling.cue");
    const DiscIdentity unread = identify_disc(dir / "dangling.cue", "", 0, false, false, nullptr);
    EXPECT_EQ(unread.message, "The cue sheet \"dangling.cue\" could not be read.");

    fixtures::write_file(dir / "bad.chd", fixtures::pattern(4096, 3));
    const DiscIdentity chd = identify_disc(dir / "bad.chd", "SLUS-00001", 0, false, false, nullptr);
    EXPECT_FALSE(chd.opened);
    EXPECT_EQ(chd.message, "Could not open or decode the CHD disc image.");
    EXPECT_EQ(chd.region, "");
    EXPECT_FALSE(chd.netplay_ok);
}

// A requirement, the state of the disc it is applied to, and the expected verdict with its note.
struct NetplayCase {
    const char* what;
    NetplayDiscExpect expect;
    bool mounted_cue;
    bool fell_back;
    int tracks;
    bool ok;
    const char* note;
};

// When several requirements fail, the note must name the first in checking order. The case with
// "0000" misses both the track count and the fingerprint, and the track count has to be reported.
// A required track count of 0 accepts any count, and the lead-out is compared only when its flag
// is set.
TEST(NetplayDisc, FirstFailingCheckDecides)
{
    // As long as a real SHA-256 in hex. The case with 64 capital letters must fail, so the
    // comparison is exact and stored fingerprints have to be lower case.
    const std::string fp(64, 'a');
    const NetplayCase cases[] = {
        {"no requirements", {}, false, false, 1, true, ""},
        {"cue required, bare image",
         {true, 0, false, 0, ""},
         false,
         false,
         1,
         false,
         "Netplay requires the full .cue (with all track files), not a bare .bin / incomplete dump."},
        {"cue required, fell back",
         {true, 0, false, 0, ""},
         true,
         true,
         1,
         false,
         "Netplay requires the full .cue (with all track files), not a bare .bin / incomplete dump."},
        {"cue required, cue mounted", {true, 0, false, 0, ""}, true, false, 2, true, ""},
        {"track count before fingerprint",
         {false, 1, false, 0, "0000"},
         true,
         false,
         2,
         false,
         "Disc has 2 track(s); netplay requires 1 (use the supported multi-track .cue dump)."},
        {"lead-out", {false, 2, true, 999, ""}, true, false, 2, false, "Disc lead-out LBA 1000 != required 999."},
        {"lead-out matches", {false, 0, true, 1000, ""}, true, false, 2, true, ""},
        {"fingerprint letter case",
         {false, 0, false, 0, std::string(64, 'A')},
         true,
         false,
         2,
         false,
         "Disc TOC fingerprint does not match this build's required dump."},
        {"fingerprint matches", {false, 0, false, 0, fp}, true, false, 2, true, ""},
    };
    for (const auto& c : cases) {
        DiscIdentity id;
        id.toc_ok = true;
        id.mounted_cue = c.mounted_cue;
        // A result that fell back to an image does not meet the cue requirement, even with
        // mounted_cue set.
        id.fell_back_to_image = c.fell_back;
        id.track_count = c.tracks;
        id.leadout_lba = 1000;
        id.toc_fingerprint = fp;
        // Old values are planted so that the test notices if the function leaves either field as
        // it found it.
        id.netplay_ok = false;
        id.netplay_note = "stale";
        apply_netplay_disc_expect(id, c.expect);
        EXPECT_EQ(id.netplay_ok, c.ok) << c.what;
        EXPECT_EQ(id.netplay_note, c.note) << c.what;
    }
}

} // namespace
