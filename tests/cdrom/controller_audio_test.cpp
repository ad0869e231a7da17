// CD audio: XA-ADPCM sectors met during a read and CD-DA tracks played from a
// cue sheet reach the SPU's CD-audio input with the stated frame counts.
#include "controller_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

using namespace harness;

// CPU cycles per sector at single speed: 33,868,800 cycles per second over 75 sectors.
constexpr uint64_t kSingle = 451584;
constexpr uint8_t kSubmodeXaAudio = 0x64; // real-time, Form 2, audio
constexpr uint8_t kMono37800 = 0x00;
// Bit 0 selects stereo and bit 2 the halved sample rate; with both clear the sector is mono at
// 37,800 Hz.
constexpr uint8_t kStereo18900 = 0x05;
// A 128-byte sound group starts with 16 header bytes, followed by 28 words of 4 bytes holding the
// samples.
constexpr size_t kGroupData = 16;

// One raw Mode 2 sector with an XA subheader; the 18 sound groups are zero
// (silence) unless `edit` changes them (pointer at the first group).
Bytes xa_sector(uint32_t lba, uint8_t file, uint8_t channel, uint8_t coding,
                const std::function<void(uint8_t*)>& edit = {})
{
    Bytes user(2048, 0);
    Bytes s = fixtures::raw_sector(lba, 2, user.data());
    // Wipes what the fixture put after the 16-byte sync and header, so that the subheader and
    // sound data below start from zero.
    std::fill(s.begin() + 16, s.end(), 0);
    // The 4-byte subheader is stored twice in a row, at 16 and at 20, and the sound data follows
    // at 24.
    for (int copy = 0; copy < 2; ++copy) {
        s[16 + 4 * copy] = file;
        s[17 + 4 * copy] = channel;
        s[18 + 4 * copy] = kSubmodeXaAudio;
        s[19 + 4 * copy] = coding;
    }
    if (edit)
        edit(s.data() + 24);
    return s;
}

std::string write_bin_cue(const fixtures::TempDir& dir, const std::string& name, const std::vector<Bytes>& sectors)
{
    Bytes bin;
    for (const Bytes& s : sectors)
        bin.insert(bin.end(), s.begin(), s.end());
    fixtures::write_file(dir / (name + ".bin"), bin);
    // The cue sheet names the image without a directory, so the two files have to lie side by
    // side. Index 00:00:00 makes the first sector LBA 0.
    fixtures::write_text(dir / (name + ".cue"),
                         "FILE \"" + name + ".bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n");
    return (dir / (name + ".cue")).string();
}

class XaAudio : public ::testing::Test {
protected:
    // Runs before `dir_` is destroyed, so the controller is off the image before its directory
    // goes.
    void TearDown() override { cdrom_init(""); }

    // Reads `count` sectors from LBA 0 in the given mode.
    void read_sectors(const std::vector<Bytes>& sectors, uint8_t mode, int count, std::vector<uint8_t> filter = {})
    {
        // A fresh boot per call lets a test read several images in turn without one read carrying
        // over into the next.
        boot(write_bin_cue(dir_, "xa", sectors));
        // Each command is acknowledged before the next, as a command written earlier would be
        // queued.
        if (!filter.empty()) {
            command(0x0D, filter);
            ack();
        }
        setmode(mode);
        setloc(0);
        reset_audio();
        command(0x06);
        ack();
        // The first sector needs two sector times and each later one a single time, so three
        // sectors take 4 * 451,584 cycles. The extra 10 cycles are far too few for another sector.
        run_to(now() + 2 * kSingle + uint64_t(count - 1) * kSingle + 10);
    }
    fixtures::TempDir dir_;
};

TEST_F(XaAudio, SilentSectorsPushTheStatedFrameCounts)
{
    read_sectors({xa_sector(0, 1, 1, kMono37800), xa_sector(1, 1, 1, kMono37800), xa_sector(2, 1, 1, kStereo18900)},
                 0x40, 3);
    // Mono gives 18 groups * 8 units * 28 samples = 4,032 samples, and 4,032 * 44,100 / 37,800 =
    // 4,704. Stereo at 18,900 Hz has 2,016 per channel, and 2,016 * 44,100 / 18,900 is 4,704
    // again.
    EXPECT_EQ(audio().pushes, (std::vector<int>{4704, 4704, 4704}));
    EXPECT_TRUE(std::all_of(audio().frames.begin(), audio().frames.end(), [](int16_t v) { return v == 0; }));
    EXPECT_EQ(irq_flag(), 0) << "audio sectors do not reach the ring";
    EXPECT_EQ(cdrom_xa_stream_active(), 1);
    EXPECT_EQ(cdrom_load_in_progress(), 0);
    EXPECT_EQ(cdrom_fmv_stream_pending(), 1);
}

TEST_F(XaAudio, FilterMismatchReachesNeitherTheSpuNorTheRing)
{
    // Mode 0x48 is XA playback (0x40) plus the filter (0x08). The filter asks for file 1, channel
    // 2, while the sectors carry channel 1.
    read_sectors({xa_sector(0, 1, 1, kMono37800), xa_sector(1, 1, 1, kMono37800)}, 0x48, 2, {1, 2});
    EXPECT_TRUE(audio().pushes.empty());
    EXPECT_EQ(irq_flag(), 0);
    EXPECT_EQ(cdrom_xa_stream_active(), 0);
}

TEST_F(XaAudio, WithoutXaModeTheSectorIsData)
{
    read_sectors({xa_sector(0, 1, 1, kMono37800)}, 0x00, 1);
    EXPECT_TRUE(audio().pushes.empty());
    // The same kind of sector raises INT1 once the XA bit is clear, which shows that the mode and
    // not the subheader alone decides its route.
    EXPECT_EQ(irq_flag(), 1);
}

TEST_F(XaAudio, UnitHeadersSetShiftAndSign)
{
    // The header's low nibble is a right shift applied to the signed nibble times 4,096: 7 becomes
    // 28,672, and 28,672 >> 12 is 7. Shifts 13 and 15 are expected to act like 12, so 0x0F with
    // nibble 8 gives -32,768 >> 12 = -8.
    struct Case {
        uint8_t header, nibble;
        int16_t first;
    } cases[] = {{0x00, 0x7, 28672}, {0x0C, 0x7, 7}, {0x0D, 0x7, 7}, {0x0F, 0x8, -8}, {0x00, 0x8, -32768}};
    for (const Case& c : cases) {
        read_sectors({xa_sector(0, 1, 1, kMono37800, [&](uint8_t* g) {
                         g[4] = c.header;  // unit 0 of group 0
                         g[kGroupData] = c.nibble; // its first sample
                     })},
                     0x40, 1);
        ASSERT_FALSE(audio().frames.empty());
        EXPECT_EQ(audio().frames[0], c.first) << int(c.header);
        EXPECT_EQ(audio().frames[1], c.first) << "mono goes to both channels";
    }
}

TEST_F(XaAudio, ResamplingAFullSwingStaysExact)
{
    // Samples -32768 and 28672, then zeros: the step between the first two spans 61,440.
    read_sectors({xa_sector(0, 1, 1, kMono37800, [](uint8_t* g) {
                     g[4] = 0x00;
                     g[kGroupData] = 0x08;
                     // Samples of one unit lie 4 bytes apart, because a 4-byte word holds one
                     // nibble for each of the eight units.
                     g[kGroupData + 4] = 0x07;
                 })},
                 0x40, 1);
    ASSERT_GE(audio().frames.size(), 6u);
    EXPECT_EQ(audio().frames[0], -32768);
    // Frames are left/right pairs, so index 2 is the second output frame: -32,768 + 52,662 =
    // 19,894. The product 61,440 * 37,800 does not fit in 32-bit int, hence the LL; a resampler
    // that multiplies in int would fail here.
    EXPECT_EQ(audio().frames[2], -32768 + 61440 * 37800LL / 44100) << "phase 37,800 of the first step";
    // The phase is now 75,600 - 44,100 = 31,500, within the step from 28,672 down to 0, which
    // gives 8,192.
    EXPECT_EQ(audio().frames[4], 28672 - 28672 * 31500 / 44100);
}

TEST_F(XaAudio, StreamHistoryContinuesAcrossSectorsOfOneStream)
{
    // The last sample of the first sector is 7 << 12; the next sector's first
    // unit uses filter 1 with zero nibbles, so it starts from that history.
    auto tail = [](uint8_t* g) {
        // The last of the 18 groups. Its unit 7 has its header at byte 11 and its final sample in
        // the high nibble of the last data byte, which makes it the last sample decoded.
        uint8_t* last = g + 17 * 128;
        last[4 + 7] = 0x00;
        last[kGroupData + 27 * 4 + 3] = 0x70;
    };
    // High nibble 1 selects the filter and low nibble 12 the shift, so with zero nibbles the
    // output is nothing but prediction from earlier samples.
    auto filtered = [](uint8_t* g) { g[4] = 0x1C; };
    // Filter 1 weighs the previous sample by 60/64 with rounding: 28,672 * 60 / 64 = 26,880.
    const int16_t continued = int16_t((28672 * 60 + 32) >> 6);
    read_sectors({xa_sector(0, 1, 1, kMono37800, tail), xa_sector(1, 1, 1, kMono37800, filtered)}, 0x40, 2);
    ASSERT_EQ(audio().pushes.size(), 2u);
    EXPECT_EQ(audio().frames[2 * 4704], continued);

    read_sectors({xa_sector(0, 1, 1, kMono37800, tail), xa_sector(1, 1, 2, kMono37800),
                  xa_sector(2, 1, 1, kMono37800, filtered)},
                 0x40, 3);
    ASSERT_EQ(audio().pushes.size(), 3u);
    // Two sectors of 4,704 stereo frames come first. Mode 0x40 applies no filter, so the channel 2
    // sector is played as well and its history replaces the earlier one.
    EXPECT_EQ(audio().frames[2 * 2 * 4704], 0) << "another channel in between starts a new stream";
}

// A seek during the stream ends it: nothing is decoded while the drive moves, and the next ReadS
// plays from the Setloc target, a new stream.
TEST_F(XaAudio, SeekEndsTheStreamAndTheNextReadSPlaysTheTarget)
{
    std::vector<Bytes> sectors;
    for (uint32_t lba = 0; lba < 8; ++lba)
        sectors.push_back(xa_sector(lba, 1, 1, kMono37800, [&](uint8_t* g) {
            // The bytes depend on the sector number, so playing a sector other than the target
            // after the seek would show in the comparison.
            for (int group = 0; group < 18; ++group)
                for (int i = 0; i < 112; ++i)
                    g[128 * group + kGroupData + i] = uint8_t(lba * 0x35 + i);
        }));
    read_sectors(sectors, 0x48, 3, {1, 1});
    ASSERT_EQ(audio().pushes.size(), 3u);
    // Copied before the reset below empties the recorded frames; a push of n frames takes 2n
    // values.
    const std::vector<int16_t> first(audio().frames.begin(), audio().frames.begin() + 2 * audio().pushes[0]);
    setloc(0);
    command(0x15);
    ack();
    reset_audio();
    ASSERT_NE(run_to_raise(), 0u);
    EXPECT_EQ(irq_flag(), 2);
    ack();
    // Four sector times are enough for several sectors to arrive if the read were still running.
    run_to(now() + 4 * kSingle);
    EXPECT_TRUE(audio().pushes.empty()) << "no sector is read after the seek";
    EXPECT_EQ(cdrom_xa_stream_active(), 0);

    command(0x1B);
    ack();
    run_to(now() + 2 * kSingle + 10);
    ASSERT_EQ(audio().pushes.size(), 1u);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), audio().frames.begin())) << "sector 0 again, from no history";
}

// The disc tools' encoder (tools/xa_audio.py): its sectors, read through the
// controller, give the waveform it encoded, resampled as the drive does: per
// sector, linear steps from the sector's first sample.
std::vector<double> resampled_source(const Bytes& wav, int channels, int rate, int sectors)
{
    // A sector holds 4,032 samples shared among its channels, so stereo has 2,016 frames.
    const int per_sector = 4032 / channels;
    std::vector<double> out;
    for (int sector = 0; sector < sectors; ++sector) {
        auto at = [&](int frame, int c) {
            // Skips the 44-byte WAV header. For mono both output channels read the same sample.
            const size_t i = 44 + 2 * (size_t(sector * per_sector + frame) * channels + (channels == 2 ? c : 0));
            return double(int16_t(wav[i] | wav[i + 1] << 8));
        };
        // The phase starts at 0 for each sector and grows by the source rate; passing 44,100 moves
        // one sample on. At 18,900 Hz it runs 0, 18,900, 37,800, then 12,600 on the next sample.
        // One move per output is enough as both rates are below 44,100.
        for (int j = 0, phase = 0; j < per_sector;) {
            // The last sample has no successor within its sector, so it is held and not blended
            // into the next one.
            const int k = std::min(j + 1, per_sector - 1);
            for (int c = 0; c < 2; ++c)
                out.push_back(at(j, c) + (at(k, c) - at(j, c)) * phase / 44100);
            phase += rate;
            if (phase >= 44100)
                ++j, phase -= 44100;
        }
    }
    return out;
}

TEST_F(XaAudio, EncodedSectorsOfTheDiscToolsDecodeToTheirWaveform)
{
    struct Case {
        int channels, rate;
    } cases[] = {{1, 37800}, {1, 18900}, {2, 37800}, {2, 18900}};
    constexpr int kSectors = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels at " + std::to_string(c.rate));
        const std::string bin = (dir_ / "enc.bin").string(), wav = (dir_ / "enc.wav").string();
        ASSERT_EQ(fixtures::run_program({"python3", std::string(CORV_TEST_SOURCE_DIR) + "/tools/xa_audio.py", "--bin",
                                         bin, "--wav", wav, "--channels", std::to_string(c.channels), "--rate",
                                         std::to_string(c.rate), "--sectors", std::to_string(kSectors)}),
                  0);
        const Bytes image = fixtures::read_file(bin);
        // Must hold before the slicing below, which would otherwise read past the end of a short
        // image.
        ASSERT_EQ(image.size(), size_t(kSectors) * 2352);
        std::vector<Bytes> sectors;
        for (int i = 0; i < kSectors; ++i)
            sectors.emplace_back(image.begin() + i * 2352, image.begin() + (i + 1) * 2352);
        read_sectors(sectors, 0x48, kSectors, {1, 1});
        const std::vector<double> want = resampled_source(fixtures::read_file(wav), c.channels, c.rate, kSectors);
        const std::vector<int16_t>& got = audio().frames;
        ASSERT_EQ(got.size(), want.size());
        // Per channel: the waveform's shape (correlation) and its level (the
        // error's energy against the signal's).
        for (int ch = 0; ch < 2; ++ch) {
            double sw = 0, sg = 0, sww = 0, sgg = 0, swg = 0, err = 0;
            const double n = double(want.size() / 2);
            for (size_t i = ch; i < want.size(); i += 2) {
                sw += want[i], sg += got[i], sww += want[i] * want[i], sgg += double(got[i]) * got[i];
                swg += want[i] * got[i], err += (want[i] - got[i]) * (want[i] - got[i]);
            }
            // These are sums, not averages; the missing division by n cancels out in the
            // correlation.
            const double cov = swg - sw * sg / n, vw = sww - sw * sw / n, vg = sgg - sg * sg / n;
            // A silent source would make the correlation divide by zero, so the tool has to
            // deliver a real signal.
            ASSERT_GT(vw, 0);
            // Correlation does not see a wrong gain or a constant offset, so the error energy is
            // checked as well, at no more than a thousandth of the signal's.
            EXPECT_GE(cov / std::sqrt(vw * vg), 0.999) << "channel " << ch;
            EXPECT_LE(err / sww, 1e-3) << "channel " << ch;
        }
    }
}

// ---- CD-DA ----

class CdDa : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A 0.2-second stereo tone, 440 Hz left and 660 Hz right: 15 sectors.
        const std::string tone = (dir_ / "tone.raw").string();
        ASSERT_EQ(fixtures::run_program({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", "-e", "signed-integer",
                                         "-L", tone, "synth", "0.2", "sine", "440", "sine", "660", "gain", "-3"}),
                  0)
            << "sox is needed for these tests";
        tone_ = fixtures::read_file(tone);
        // 0.2 s * 44,100 frames * 4 bytes is 35,280 bytes, exactly 15 sectors, so no track ends in
        // a partial one.
        ASSERT_EQ(tone_.size(), 15u * 2352);
        Bytes data;
        for (uint32_t lba = 0; lba < kDataSectors; ++lba) {
            const Bytes s = data_sector(lba);
            data.insert(data.end(), s.begin(), s.end());
        }
        fixtures::write_file(dir_ / "data.bin", data);
        // Three files in a row give track 1 LBA 0 to 29, track 2 30 to 44 and track 3 45 to 59.
        // Both audio tracks play the same tone file.
        fixtures::write_text(dir_ / "disc.cue",
                             "FILE \"data.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n"
                             "FILE \"tone.raw\" BINARY\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n"
                             "FILE \"tone.raw\" BINARY\n  TRACK 03 AUDIO\n    INDEX 01 00:00:00\n");
        boot((dir_ / "disc.cue").string());
    }
    // Puts back the straight-through matrix, where 0x80 is full level, after a test that changed
    // it.
    void TearDown() override { set_volume(0x80, 0x00, 0x00, 0x80); }

    void set_volume(uint8_t ll, uint8_t lr, uint8_t rl, uint8_t rr)
    {
        // The port at 0x1F801800 selects which registers the other addresses reach: bank 2 takes
        // the two left-input levels, bank 3 the two right-input ones.
        write(0x1F801800, 2);
        write(0x1F801802, ll);
        write(0x1F801803, lr);
        write(0x1F801800, 3);
        write(0x1F801802, rl);
        write(0x1F801801, rr);
        // The four levels take effect with this write. The bank then goes back to 0, where
        // commands are written.
        write(0x1F801803, 0x20);
        write(0x1F801800, 0);
    }
    std::vector<int16_t> tone_samples() const
    {
        std::vector<int16_t> s(tone_.size() / 2);
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = int16_t(tone_[2 * i] | tone_[2 * i + 1] << 8);
        return s;
    }
    // Plays a track and runs until the data-end interrupt; returns its cycle.
    uint64_t play_to_end(uint8_t track)
    {
        command(0x03, {track});
        ack();
        reset_audio();
        const uint64_t t0 = now();
        const uint64_t end = run_to_raise();
        EXPECT_EQ(irq_flag(), 4);
        ack();
        return end - t0;
    }

    static constexpr uint32_t kDataSectors = 30;
    fixtures::TempDir dir_;
    Bytes tone_;
};

TEST_F(CdDa, AutoPauseEndsAtTheTrackEnd)
{
    setmode(0x02);
    const uint64_t took = play_to_end(0x02);
    // A 2,352-byte sector holds 588 frames of 4 bytes, and track 2 has 15 sectors. Playing on into
    // track 3 would add more pushes.
    EXPECT_EQ(audio().pushes, std::vector<int>(15, 588));
    EXPECT_EQ(audio().frames, tone_samples());
    // The last sector plays at the first service point after it is due.
    EXPECT_GE(took, 15 * kSingle + 5000);
    EXPECT_LT(took, 15 * kSingle + 5000 + 16384);
    command(0x01);
    EXPECT_EQ(response()[0] & 0x80, 0) << "no longer playing";
}

TEST_F(CdDa, WithoutAutoPausePlayingGoesOnToTheDiscEnd)
{
    play_to_end(0x02);
    // The 15 sectors of track 2 and the 15 of track 3.
    EXPECT_EQ(audio().pushes.size(), 30u);
}

TEST_F(CdDa, PlayWithoutATrackStartsAtTheSetlocTarget)
{
    // LBA 55; track 3 ends at 59.
    setloc(int(kDataSectors + 15 + 10));
    setmode(0x02);
    play_to_end(0x00);
    EXPECT_EQ(audio().pushes.size(), 5u) << "the last five sectors of track 3";
}

TEST_F(CdDa, VolumeMatrixSwapsAndHalves)
{
    setmode(0x02);
    // Arguments run left to left, left to right, right to left, right to right, so this sends each
    // input to the opposite output only.
    set_volume(0x00, 0x80, 0x80, 0x00);
    play_to_end(0x02);
    const std::vector<int16_t> want = tone_samples();
    ASSERT_EQ(audio().frames.size(), want.size());
    for (size_t i = 0; i < want.size(); i += 2) {
        ASSERT_EQ(audio().frames[i], want[i + 1]);
        ASSERT_EQ(audio().frames[i + 1], want[i]);
    }
    // 0x40 is half of 0x80. The expected shift rounds toward minus infinity, so -3 becomes -2 and
    // not -1.
    set_volume(0x40, 0x00, 0x00, 0x40);
    play_to_end(0x02);
    for (size_t i = 0; i < want.size(); ++i)
        ASSERT_EQ(audio().frames[i], want[i] >> 1);
}

TEST_F(CdDa, ReportsAlternateAbsoluteAndRelativePositions)
{
    // 0x02 is auto-pause, which ends the loop below with INT4, and 0x04 turns on the position
    // reports.
    setmode(0x06);
    command(0x03, {0x02});
    ack();
    std::vector<std::vector<uint8_t>> reports;
    for (;;) {
        run_to_raise();
        const uint8_t f = irq_flag();
        if (f == 4)
            break;
        // Stops the loop if nothing is raised or another interrupt comes, as it would otherwise
        // not end.
        ASSERT_EQ(f, 1);
        reports.push_back(response());
        ack();
    }
    // Track 2 spans absolute frames 02:30-02:44: reports at 30 (relative) and 40.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0][1], 0x02);
    EXPECT_EQ(reports[0][2], 0x01);
    // The relative position 00:00:00 carries 0x80 in its seconds byte to mark it as relative; the
    // next report has the plain absolute time 00:02:40 in BCD.
    EXPECT_EQ((std::vector<uint8_t>(reports[0].begin() + 3, reports[0].begin() + 6)),
              (std::vector<uint8_t>{0x00, 0x80, 0x00}));
    EXPECT_EQ((std::vector<uint8_t>(reports[1].begin() + 3, reports[1].begin() + 6)),
              (std::vector<uint8_t>{0x00, 0x02, 0x40}));
    EXPECT_GT(reports[1][6] | reports[1][7] << 8, 0) << "the peak of the left samples";
}

TEST_F(CdDa, SeekStopsPlaying)
{
    command(0x03, {0x02});
    ack();
    run_to(now() + 4 * kSingle);
    ASSERT_FALSE(audio().pushes.empty());
    setloc(5);
    // Clears the counters first, so the one reset expected below is the seek's own.
    reset_audio();
    command(0x15);
    EXPECT_EQ(response(), std::vector<uint8_t>{0x42}) << "no longer playing, seeking";
    EXPECT_EQ(audio().resets, 1) << "the CD-audio ring is emptied";
    ack();
    run_to_raise();
    EXPECT_EQ(irq_flag(), 2);
    ack();
    run_to(now() + 4 * kSingle);
    EXPECT_TRUE(audio().pushes.empty());
}

TEST_F(CdDa, ALateStepCatchesUpSixteenSectorsAtMost)
{
    command(0x03, {0x02});
    ack();
    reset_audio();
    // The clock jumps without stepping the controller, then one call covers the whole gap.
    // 10,000,000 cycles are 22 sector times, and 30 sectors remain on the disc, so the limit of 16
    // is what stops it.
    set_now(now() + 10000000);
    cdrom_advance(10000000);
    EXPECT_EQ(audio().pushes.size(), 16u);
}

} // namespace
