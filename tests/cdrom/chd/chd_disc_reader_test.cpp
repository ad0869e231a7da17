// CHD images through the disc image reader and its handle interface: chdman
// files made from cue/bin and .iso images read like their sources, cooked
// tracks give user data by track type and no raw sectors, and disc identity
// inspects CHDs.
#include "chd_fixture.h"

#include "cdrom/cdrom.h"
#include "cdrom/chd/chd_internal.h"
#include "cdrom/disc_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using chdtest::Bytes;

constexpr uint32_t kUser = 2048;
constexpr uint32_t kAudioFrames = 300;
// 150 frames are two seconds at 75 frames a second, which is the INDEX 01 00:02:00 that
// write_game_cue puts in the cue sheet. Changing one means changing the other.
constexpr uint32_t kAudioPregap = 150;

// Owns the handle from iso_open for one scope, so a failed ASSERT, which returns early from the
// test body, still closes it.
struct Handle {
    explicit Handle(const std::string& path) : h(iso_open(path.c_str())) {}
    ~Handle() { iso_close(h); }
    PS1::ISOReader* h;
};

class ChdThroughReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps gtest from running the test body, so a machine without
        // chdman reports a failure and not a skipped or passing test.
        if (!chdtest::have_chdman())
            GTEST_FAIL() << "chdman (Debian package mame-tools) is needed for these tests";
    }

    std::string make_chd(const std::string& input, const std::string& name)
    {
        const std::string out = path(name + ".chd");
        const std::string log = path("chdman.log");
        // EXPECT is used because the ASSERT macros need a function returning void. A failed run
        // therefore still returns the path, and the caller's check of the opened handle stops the
        // test.
        EXPECT_EQ(chdtest::run_program({"chdman", "createcd", "-i", input, "-o", out}, log), 0);
        EXPECT_EQ(chdtest::run_program({"chdman", "verify", "-i", out}, log), 0);
        return out;
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // The game tree as a raw Mode 2 data track, then an audio track whose
    // stored pregap is the first 150 frames of its file.
    std::string write_game_cue()
    {
        iso_ = fixtures::build_iso(dir_, fixtures::game_tree(), "GAME");
        // Counted before any test pads iso_, so it stays the length of the data track in game.bin
        // even after iso_ grows.
        data_sectors_ = uint32_t(iso_.size() / kUser);
        bin_ = fixtures::wrap_mode2(iso_);
        fixtures::write_file(dir_ / "game.bin", bin_);
        Bytes audio;
        // The index starts at the first stored frame, so the 150 pregap frames hold the wave too,
        // not silence. A reader that gave zeros for the pregap would fail the raw comparison.
        for (uint32_t i = 0; i < kAudioFrames; ++i) {
            const Bytes a = chdtest::audio_sector(i, 7);
            audio.insert(audio.end(), a.begin(), a.end());
        }
        fixtures::write_file(dir_ / "audio.bin", audio);
        // bin_ ends up as both files joined in disc order, so the raw sector of any LBA is at LBA
        // x 2352, across the track boundary as well.
        bin_.insert(bin_.end(), audio.begin(), audio.end());
        fixtures::write_text(dir_ / "game.cue",
                             "FILE \"game.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n"
                             "FILE \"audio.bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 00 00:00:00\n"
                             "    INDEX 01 00:02:00\n");
        return path("game.cue");
    }

    fixtures::TempDir dir_;
    // iso_ holds 2,048 bytes a sector and bin_ holds 2,352. Both are empty until write_game_cue
    // runs, so each test calls it first.
    Bytes iso_, bin_;
    uint32_t data_sectors_ = 0;
};

TEST_F(ChdThroughReader, CueBinChdReadsLikeItsSource)
{
    const std::string cue = write_game_cue();
    const std::string chd = make_chd(cue, "game");
    Handle from_chd(chd), from_cue(cue);
    ASSERT_NE(from_chd.h, nullptr);
    ASSERT_NE(from_cue.h, nullptr);

    // All 300 audio frames count, pregap included, because the pregap is stored in audio.bin and
    // so takes up LBAs of its own.
    const uint32_t total = data_sectors_ + kAudioFrames;
    EXPECT_EQ(iso_sector_count(from_chd.h), total);
    ASSERT_EQ(iso_track_count(from_chd.h), 2);
    for (int t = 1; t <= 2; ++t) {
        EXPECT_EQ(iso_track_start_lba(from_chd.h, t), iso_track_start_lba(from_cue.h, t)) << t;
        EXPECT_EQ(iso_track_pregap_lba(from_chd.h, t), iso_track_pregap_lba(from_cue.h, t)) << t;
        EXPECT_EQ(iso_track_is_audio(from_chd.h, t), iso_track_is_audio(from_cue.h, t)) << t;
    }
    // Checks the position against the layout itself: the loop above would also pass if both
    // readers were wrong in the same way.
    EXPECT_EQ(iso_track_start_lba(from_chd.h, 2), data_sectors_ + kAudioPregap);

    unsigned char a[2352], b[2352];
    for (uint32_t lba = 0; lba < total; ++lba) {
        // Raw data is compared with the bytes that were written, while user data is compared with
        // what the cue reader returns, so audio LBAs are covered by both checks.
        ASSERT_EQ(iso_read_raw_sector(from_chd.h, int(lba), a, 2352), 1) << lba;
        ASSERT_EQ(0, std::memcmp(a, bin_.data() + size_t(lba) * 2352, 2352)) << "raw LBA " << lba;
        ASSERT_EQ(iso_read_sector(from_chd.h, int(lba), a), 1) << lba;
        ASSERT_EQ(iso_read_sector(from_cue.h, int(lba), b), 1) << lba;
        ASSERT_EQ(0, std::memcmp(a, b, 2048)) << "user LBA " << lba;
    }
    // LBAs run from 0 to total - 1, so total is the first one that must be refused. The -1 below
    // covers the other end.
    EXPECT_EQ(iso_read_sector(from_chd.h, int(total), a), 0);
    EXPECT_EQ(iso_read_raw_sector(from_chd.h, int(total), a, 2352), 0);
    EXPECT_EQ(iso_read_sector(from_chd.h, -1, a), 0);

    // The ISO9660 services run on top of the CHD form.
    EXPECT_EQ(from_chd.h->GetVolumeID(), "GAME");
    EXPECT_EQ(from_chd.h->GetBinPath(), chd);
    const Bytes want = fixtures::file_txt_content();
    // Ten bytes more than the file holds, so a read that returned the buffer size and not the file
    // size would show up in the count.
    Bytes got(want.size() + 10);
    EXPECT_EQ(from_chd.h->ReadFile("DATA/FILE.TXT", got.data(), got.size()), want.size());
    got.resize(want.size());
    EXPECT_EQ(got, want);
}

TEST_F(ChdThroughReader, IsoChdGivesUserDataAndNoRawSectors)
{
    // Called for iso_ and data_sectors_; the cue sheet it writes is not used in this test.
    write_game_cue();
    // Padded to a size Debian's chdman writes and reads back correctly.
    iso_.resize(size_t(std::max<uint32_t>(data_sectors_, 301)) * kUser, 0);
    fixtures::write_file(dir_ / "plain.iso", iso_);
    const std::string chd = make_chd(path("plain.iso"), "plain");
    Handle h(chd);
    ASSERT_NE(h.h, nullptr);
    // Taken from the padded image, since data_sectors_ still has the length before padding. A
    // 40-sector tree, for example, would become 301 sectors, or 616,448 bytes.
    const uint32_t sectors = uint32_t(iso_.size() / kUser);
    EXPECT_EQ(iso_sector_count(h.h), sectors);
    EXPECT_EQ(iso_track_count(h.h), 1);
    EXPECT_EQ(iso_track_is_audio(h.h, 1), 0);
    unsigned char user[2048], raw[2352];
    for (uint32_t lba = 0; lba < sectors; ++lba) {
        ASSERT_EQ(iso_read_sector(h.h, int(lba), user), 1) << lba;
        ASSERT_EQ(0, std::memcmp(user, iso_.data() + size_t(lba) * 2048, 2048)) << lba;
        // A cooked track holds no raw sector: the controller falls back to
        // the 2,048-byte read, as with a plain .iso.
        ASSERT_EQ(iso_read_raw_sector(h.h, int(lba), raw, 2352), 0) << lba;
    }
    EXPECT_EQ(h.h->GetVolumeID(), "GAME");
    PS1::ISOFileEntry e;
    EXPECT_TRUE(h.h->FindFile("SYSTEM.CNF", e));
}

TEST(ChdReaderForms, CookedTrackTypesTakeUserDataByType)
{
    // offset is where the user data begins within a frame: 16 skips sync and header, 24 skips the
    // subheader too, and 8 skips a subheader in a frame stored without sync and header. raw tells
    // whether a raw read must succeed.
    struct Row {
        const char* type;
        uint32_t offset;
        bool raw;
    } rows[] = {
        {"MODE1", 0, false},       {"MODE1_RAW", 16, true},   {"MODE2", 8, false},
        {"MODE2_FORM1", 0, false}, {"MODE2_FORM2", 0, false}, {"MODE2_FORM_MIX", 8, false},
        {"MODE2_RAW", 24, true},
    };
    const uint32_t frames = 4;
    chdtest::ChdSpec spec;
    spec.compressors[0] = CHD_CODEC_ZSTD; // a compressed map; every hunk is stored
    // One hunk holds one whole four-frame track, so track t, counted from 0, starts at LBA 4t and
    // its bytes are all in hunks[t].
    spec.hunkbytes = frames * CD_FRAME_BYTES;
    std::vector<Bytes> hunks;
    for (size_t t = 0; t < std::size(rows); ++t) {
        Bytes h(spec.hunkbytes);
        // The i * 13 term alone repeats every 256 bytes; i / 241 breaks that repeat, so data taken
        // from a wrong offset differs. The t * 29 term tells the tracks apart.
        for (size_t i = 0; i < h.size(); ++i)
            h[i] = uint8_t(i * 13 + i / 241 + t * 29);
        chdtest::HunkSpec hunk;
        hunk.data = h;
        hunk.crc = chd_crc16(h.data(), h.size());
        spec.hunks.push_back(hunk);
        hunks.push_back(h);
        spec.cht2.push_back("TRACK:" + std::to_string(t + 1) + " TYPE:" + rows[t].type +
                            " SUBTYPE:NONE FRAMES:4 PREGAP:0 PGTYPE:MODE1 PGSUB:NONE POSTGAP:0");
    }
    fixtures::TempDir dir;
    const std::string file = (dir / "types.chd").string();
    chdtest::write_file(file, chdtest::build_chd(spec));
    PS1::ISOReader r;
    ASSERT_TRUE(r.Open(file));
    ASSERT_EQ(r.TrackCount(), std::size(rows));
    unsigned char user[2048], raw[2352];
    for (size_t t = 0; t < std::size(rows); ++t) {
        SCOPED_TRACE(rows[t].type);
        // The third frame of each track, so both the choice of hunk and the offset inside it
        // matter. For t = 3 this is LBA 14, at byte 4,896 of hunk 3.
        const uint32_t lba = uint32_t(t * frames + 2);
        const unsigned char* frame = hunks[t].data() + 2 * CD_FRAME_BYTES;
        ASSERT_TRUE(r.ReadSector(lba, user));
        EXPECT_EQ(0, std::memcmp(user, frame + rows[t].offset, 2048));
        EXPECT_EQ(r.ReadRawSector(lba, raw), rows[t].raw);
    }
}

TEST_F(ChdThroughReader, DiscIdentityOfChdImages)
{
    using CorvantisV4::identify_disc;
    const std::string cue = write_game_cue();
    const std::string chd = make_chd(cue, "game");

    const auto good = identify_disc(chd, "SLUS-12345", 0, false, true, nullptr);
    EXPECT_EQ(good.message, "");
    EXPECT_TRUE(good.opened);
    EXPECT_TRUE(good.iso9660);
    EXPECT_EQ(good.volume_id, "GAME");
    EXPECT_EQ(good.serial, "SLUS-12345");
    EXPECT_TRUE(good.serial_matched);
    EXPECT_EQ(good.region, "NTSC-U");
    EXPECT_TRUE(good.toc_ok);
    EXPECT_EQ(good.track_count, 2);
    // The fingerprint must depend on the track layout and not on the container, so the cue sheet
    // and the CHD made from it have to agree.
    EXPECT_EQ(good.toc_fingerprint, identify_disc(cue, "", 0, false, false, nullptr).toc_fingerprint);
    EXPECT_TRUE(good.crc_computed);
    // The checksum covers the raw sectors of the whole disc, data then audio, which is the order
    // write_game_cue joined them in.
    EXPECT_EQ(good.disc_crc32, crc32_compute(bin_.data(), bin_.size()));

    // A CHD of a .iso has no raw sectors to checksum.
    iso_.resize(size_t(std::max<uint32_t>(data_sectors_, 301)) * kUser, 0);
    fixtures::write_file(dir_ / "plain.iso", iso_);
    const auto cooked = identify_disc(make_chd(path("plain.iso"), "plain"), "", 0, false, true, nullptr);
    // No serial was passed in, so this one has to come from the files on the disc.
    EXPECT_EQ(cooked.serial, "SLUS-12345");
    EXPECT_FALSE(cooked.crc_computed);
    EXPECT_EQ(cooked.message, "The CHD opened, but a raw sector could not be decoded.");

    // Audio only: no volume descriptor.
    fixtures::write_text(dir_ / "cdda.cue", "FILE \"audio.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    // The cue sheet reuses the audio.bin from write_game_cue as a single track. With no file
    // system to read, PAL can only follow from the SCES serial passed in.
    const auto cdda = identify_disc(make_chd(path("cdda.cue"), "cdda"), "SCES-00001", 0, false, false, nullptr);
    EXPECT_TRUE(cdda.opened);
    EXPECT_FALSE(cdda.iso9660);
    EXPECT_EQ(cdda.message, "No ISO9660 CD001 header was found in the CHD data track.");
    EXPECT_EQ(cdda.region, "PAL");
}

TEST(ChdReaderForms, IdentityReportsAnUnreadableDataTrack)
{
    // Hunk 2 holds the volume descriptor (sector 16); hunk 3's check fails.
    fixtures::TempDir dir;
    const Bytes iso = fixtures::build_iso(dir, fixtures::game_tree(), "GAME");
    chdtest::ChdSpec spec;
    spec.compressors[0] = CHD_CODEC_ZSTD;
    // The default hunk holds 8 frames, so sectors 16 to 23 are in hunk 2 and sectors 24 to 31 in
    // hunk 3.
    const uint32_t frames_per_hunk = spec.hunkbytes / CD_FRAME_BYTES;
    for (uint32_t h = 0; h < 4; ++h) {
        Bytes hunk(spec.hunkbytes, 0);
        for (uint32_t f = 0; f < frames_per_hunk; ++f) {
            const size_t lba = size_t(h) * frames_per_hunk + f;
            // Sectors past the end of the image stay zero, and an image longer than 32 sectors is
            // cut there.
            if ((lba + 1) * 2048 <= iso.size())
                std::memcpy(hunk.data() + f * CD_FRAME_BYTES, iso.data() + lba * 2048, 2048);
        }
        chdtest::HunkSpec spec_hunk;
        spec_hunk.data = hunk;
        // Flipping one bit of the stored CRC makes hunk 3 fail its check while its data stays
        // intact.
        spec_hunk.crc = uint16_t(chd_crc16(hunk.data(), hunk.size()) ^ (h == 3 ? 1 : 0));
        spec.hunks.push_back(spec_hunk);
    }
    spec.cht2 = {"TRACK:1 TYPE:MODE1 SUBTYPE:NONE FRAMES:32 PREGAP:0 PGTYPE:MODE1 PGSUB:NONE POSTGAP:0"};
    const std::string file = (dir / "damaged.chd").string();
    chdtest::write_file(file, chdtest::build_chd(spec));
    const auto id = CorvantisV4::identify_disc(file, "SLUS-12345", 0, false, false, nullptr);
    EXPECT_TRUE(id.opened);
    EXPECT_TRUE(id.iso9660);
    EXPECT_EQ(id.volume_id, "GAME");
    // The volume ID was read before the scan reached the bad hunk and is kept, while no serial is
    // reported. The region then follows from the serial passed in.
    EXPECT_EQ(id.serial, "");
    EXPECT_EQ(id.region, "NTSC-U");
    EXPECT_EQ(id.message, "The CHD header is present, but its data track could not be scanned.");
}

} // namespace
