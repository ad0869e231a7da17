// The game's XA streams in the real program: the synthetic game's .cue/.bin disc holds the
// stream file as XA audio (tools/make_game_disc.py --stream, tools/xa_audio.py). The intro
// queues its track, the drive decodes the sectors of the track's channel and the CD-audio input
// tap carries them, the waveform the encoder was given. A looping track (--screens music-loop,
// tools/game_music.py) started with the game's music start plays from its start again each
// time it has passed its length, until the module stops it.
#include "system/game_support.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace system_test;

constexpr int kOutputRate = 44100;
constexpr int kSectorSamples = 4032;
// The intro's track (tools/make_game_disc.py): 640 sectors of the stream file, one of the
// track's channel in every interleave step.
constexpr int kTrackSectors = 640;
// The first sectors may pass while the stream player still mutes the drive.
constexpr int kMutedSectorsAtMost = 4;
// The intro queues its track at about frame 640 and has played it by frame 920; the match
// start follows at about frame 1430.
constexpr uint64_t kIntroPlayedFrame = 1400;
constexpr int kSeconds = 600;

struct Coding {
    const char* name;
    int channels, rate;
};

// What the drive makes of one sector: 44,100 Hz frames, linear steps from the sector's first
// sample (the phase restarts with each sector).
std::vector<double> resampled(const std::vector<int16_t>& samples, const Coding& c, int first_sector, int sectors)
{
    const int per_sector = kSectorSamples / c.channels;
    std::vector<double> out;
    for (int sector = first_sector; sector < first_sector + sectors; ++sector) {
        auto at = [&](int frame, int ch) {
            const size_t i = (size_t(sector) * per_sector + frame) * c.channels + (c.channels == 2 ? ch : 0);
            return i < samples.size() ? double(samples[i]) : 0.0;
        };
        for (int j = 0, phase = 0; j < per_sector;) {
            const int k = std::min(j + 1, per_sector - 1);
            for (int ch = 0; ch < 2; ++ch) out.push_back(at(j, ch) + (at(k, ch) - at(j, ch)) * phase / kOutputRate);
            phase += c.rate;
            if (phase >= kOutputRate) ++j, phase -= kOutputRate;
        }
    }
    return out;
}

// The samples of a 16-bit PCM WAV file written by the tools or the debug server (44-byte header).
std::vector<int16_t> wav_samples(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> out;
    for (size_t i = 44; i + 1 < f.size(); i += 2)
        out.push_back(static_cast<int16_t>(static_cast<uint8_t>(f[i]) | static_cast<uint8_t>(f[i + 1]) << 8));
    return out;
}

// Pearson correlation of one channel of two interleaved stereo blocks of equal length.
double correlation(const std::vector<double>& a, const std::vector<int16_t>& b, int channel)
{
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    const double n = double(a.size() / 2);
    for (size_t i = channel; i < a.size() && i < b.size(); i += 2) {
        sa += a[i], sb += b[i], saa += a[i] * a[i], sbb += double(b[i]) * b[i], sab += a[i] * b[i];
    }
    const double va = saa - sa * sa / n, vb = sbb - sb * sb / n;
    return va > 0 && vb > 0 ? (sab - sa * sb / n) / std::sqrt(va * vb) : 0.0;
}

class SystemXaStream : public SystemTest, public ::testing::WithParamInterface<Coding> {};

TEST_P(SystemXaStream, CdAudioInputCarriesTheIntroStream)
{
    const Coding c = GetParam();
    std::string log;
    ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--formats", "cue",
                          "--stream", c.name},
                         &log))
        << log;
    const std::vector<int16_t> source = wav_samples(dir / "stream.wav");
    ASSERT_FALSE(source.empty());

    // The sectors of the track's channel that the stream surely plays, past the muted start.
    const int step = 150 * (kSectorSamples / c.channels) / c.rate;
    const int sectors = kTrackSectors / step - kMutedSectorsAtMost;
    const uint64_t frames_per_sector = uint64_t(kSectorSamples / c.channels) * kOutputRate / c.rate;
    const uint64_t wanted = uint64_t(sectors) * frames_per_sector;

    Program program;
    ASSERT_TRUE(program.start(dir, disc_args(dir / "game.cue"))) << program.output();
    // Waits until the tap holds the track's frames, or the guest is past the frame by which the
    // intro has played its track (the frame is read before the tap).
    uint64_t frame = 0, held = 0;
    ASSERT_TRUE(poll_until(
        program,
        [&] {
            frame = program.frame();
            const Json stats = program.request("{\"cmd\":\"audio_stats\",\"id\":2}");
            held = stats["taps"].items.size() == 3 ? stats["taps"].items[1]["frames"].u64() : 0;
            return held >= wanted || frame > kIntroPlayedFrame;
        },
        kSeconds, "the intro's stream in the CD-audio input", 200));
    ASSERT_GE(held, wanted) << "CD-audio input frames by guest frame " << frame << "\n" << program.output();
    // The SPU mixes its CD-audio input into what it plays.
    const Json spu = program.request("{\"cmd\":\"spu_status\",\"id\":4}");
    EXPECT_EQ(hex_value(spu["ctrl"]) & 0x8001u, 0x8001u) << "SPU and CD audio enabled";
    EXPECT_GT(spu["cd_l"].i64(), 0);
    EXPECT_GT(spu["cd_r"].i64(), 0);
    // The dump goes to the program's working folder.
    const Json r = program.request("{\"cmd\":\"audio_wav\",\"id\":3,\"path\":\"cd_in.wav\",\"tap\":1,\"start\":0,"
                                   "\"count\":" +
                                   std::to_string(wanted) + "}");
    ASSERT_TRUE(r["ok"].boolean) << r["err"].text;
    EXPECT_EQ(r["rate"].u64(), uint64_t(kOutputRate));
    EXPECT_EQ(program.quit(), 0) << program.output();

    const std::vector<int16_t> heard = wav_samples(dir / "cd_in.wav");
    ASSERT_EQ(heard.size(), 2 * wanted);
    // The first sector heard is one of the first few of the track's channel.
    int best_first = 0;
    double best = -2;
    for (int first = 0; first <= kMutedSectorsAtMost; ++first) {
        const double k = correlation(resampled(source, c, first, sectors), heard, 0);
        if (k > best) best = k, best_first = first;
    }
    const std::vector<double> want = resampled(source, c, best_first, sectors);
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_GE(correlation(want, heard, channel), 0.99) << "channel " << channel << ", from sector " << best_first;
}

INSTANTIATE_TEST_SUITE_P(Codings, SystemXaStream,
                         ::testing::Values(Coding{"mono", 1, 18900}, Coding{"stereo", 2, 37800}),
                         [](const ::testing::TestParamInfo<Coding>& info) { return std::string(info.param.name); });

// The looping track (tools/game_music.py): the first 240 sectors of the stream file. The player
// tests the drive's position every ten steps (frames; some 25 sectors at double speed), then
// mutes the drive, and its seek back comes eight steps later: the drive reads some 40 sectors
// past the track, at most this many.
constexpr int kLoopSectors = 240;
constexpr int kPastTheTrackAtMost = 80;
constexpr uint32_t kLoopSteps = 0x801FFFE4;    // the module's stream player steps
constexpr uint32_t kStreamStart = 0x8007C3A4;  // the player's start sector of the stream
// Three passes take some 450 steps. After 900 the module stops the player (its mute, then the
// drive's pause) and sets bit 8 of this word, with the stop's result (28: the player went idle)
// below it; the drive reads no more, so the tap and the sector history end there.
constexpr uint32_t kLoopStopped = 0x801FFFDC;
constexpr uint32_t kStopped = 0x100, kStoppedIdle = kStopped | 28;

// A sector the drive read: its LBA and whether the XA decoder took it.
struct ReadSector {
    int32_t lba;
    bool decoded;
};

// Every sector the drive has read that its history still holds, oldest first.
std::vector<ReadSector> sectors_read(Program& program)
{
    const Json h = program.request("{\"cmd\":\"cdrom_sector_history\",\"id\":6,\"count\":8192}");
    std::vector<ReadSector> out;
    for (auto e = h["entries"].items.rbegin(); e != h["entries"].items.rend(); ++e)
        out.push_back({int32_t((*e)["lba"].i64()), (*e)["xa_audio_delivered"].u64() == 1});
    return out;
}

class SystemXaLoop : public SystemTest, public ::testing::WithParamInterface<Coding> {};

// The module starts the track with the game's music start and steps the stream player every
// frame, then stops it some six passes on. Each time the track has passed its length the drive
// seeks back to its start and reads it again: the CD-audio input, sector by sector the sectors
// the drive decoded, holds the track's first seconds again after each loop point, and the drive
// never leaves the track.
TEST_P(SystemXaLoop, TrackReturnsToItsStartAfterEachPass)
{
    const Coding c = GetParam();
    std::string log;
    ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--formats", "cue",
                          "--screens", "music-loop", "--stream", c.name},
                         &log))
        << log;
    const std::vector<int16_t> source = wav_samples(dir / "stream.wav");
    ASSERT_FALSE(source.empty());
    const int step = 150 * (kSectorSamples / c.channels) / c.rate;  // the interleave
    const size_t frames_per_sector = size_t(kSectorSamples / c.channels) * kOutputRate / c.rate;
    // The track's sectors of the stream's channel; the tap of two whole passes at their longest
    // and the track once more.
    const int track = (kLoopSectors + step - 1) / step;
    const int pass_at_most = (kLoopSectors + kPastTheTrackAtMost) / step + 1;
    const uint64_t wanted = uint64_t(2 * pass_at_most + track) * frames_per_sector;

    Program program;
    ASSERT_TRUE(program.start(dir, disc_args(dir / "game.cue"))) << program.output();
    uint32_t stopped = 0;
    ASSERT_TRUE(poll_until(
        program, [&] { return (stopped = program.word(kLoopStopped)) & kStopped; }, kSeconds,
        "the module's stop of the looping track", 50));
    ASSERT_EQ(stopped, kStoppedIdle) << "the stream player did not go idle";
    const uint32_t steps = program.word(kLoopSteps);
    const Json stats = program.request("{\"cmd\":\"audio_stats\",\"id\":2}");
    const uint64_t held = stats["taps"].items.size() == 3 ? stats["taps"].items[1]["frames"].u64() : 0;
    EXPECT_GE(held, wanted) << "CD-audio input frames after " << steps << " stream player steps";
    const size_t count = held / frames_per_sector;
    const Json r = program.request("{\"cmd\":\"audio_wav\",\"id\":3,\"path\":\"cd_in.wav\",\"tap\":1,\"start\":0,"
                                   "\"count\":" + std::to_string(count * frames_per_sector) + "}");
    ASSERT_TRUE(r["ok"].boolean) << r["err"].text;
    EXPECT_EQ(r["tap_total"].u64(), held) << "CD-audio input after the drive's pause";
    // The drive has stopped: the history ends where the tap does.
    const std::vector<ReadSector> read = sectors_read(program);
    const int32_t start = int32_t(program.word(kStreamStart));
    EXPECT_EQ(program.quit(), 0) << program.output();

    // From the track's first sector on, the drive reads only the track and a little past it.
    const auto first = std::find_if(read.begin(), read.end(), [&](const ReadSector& s) { return s.lba == start; });
    ASSERT_NE(first, read.end()) << "the track's first sector (" << start << ") was never read";
    ASSERT_TRUE(std::none_of(read.begin(), first, [](const ReadSector& s) { return s.decoded; }))
        << "audio decoded before the track";
    std::vector<int> at;  // the source sector of each tap sector
    for (auto s = first; s != read.end(); ++s) {
        ASSERT_GE(s->lba, start) << "sector " << (s - read.begin()) << " of the history";
        ASSERT_LE(s->lba, start + kLoopSectors + kPastTheTrackAtMost) << "sector " << (s - read.begin());
        if (!s->decoded) continue;
        ASSERT_EQ((s->lba - start) % step, 0) << "a sector of the track's channel";
        at.push_back((s->lba - start) / step);
    }
    ASSERT_GE(at.size(), count);
    at.resize(count);

    const std::vector<int16_t> heard = wav_samples(dir / "cd_in.wav");
    ASSERT_EQ(heard.size(), 2 * count * frames_per_sector);
    // The passes: each begins where the drive decoded a sector other than the next one.
    std::vector<size_t> begins = {0};
    for (size_t i = 1; i < at.size(); ++i)
        if (at[i] != at[i - 1] + 1) begins.push_back(i);
    begins.push_back(at.size());
    ASSERT_GE(begins.size(), 4u) << "the track did not start again twice";
    const int first_second = c.rate / (kSectorSamples / c.channels) + 1;
    for (size_t p = 0; p + 1 < begins.size(); ++p) {
        SCOPED_TRACE("pass " + std::to_string(p) + " from tap sector " + std::to_string(begins[p]));
        const size_t b = begins[p], e = begins[p + 1];
        EXPECT_LE(at[b], kMutedSectorsAtMost) << "a pass begins at the track's start";
        if (e < at.size()) {
            EXPECT_GE(at[e - 1], track - 1) << "a pass plays the whole track before it starts again";
        }
        // Its first seconds (the whole track for a finished pass) are the encoder's source again.
        const int n = std::min(int(e - b), track - at[b]);
        if (p == 1 || p == 2) {
            EXPECT_GE(n, first_second - at[b]) << "the pass after a loop point holds a second";
        }
        if (n <= 0) continue;
        const std::vector<double> want = resampled(source, c, at[b], n);
        const std::vector<int16_t> got(heard.begin() + 2 * b * frames_per_sector,
                                       heard.begin() + 2 * (b + n) * frames_per_sector);
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_GE(correlation(want, got, channel), 0.99) << "channel " << channel << ", from source sector " << at[b];
    }
}

INSTANTIATE_TEST_SUITE_P(Codings, SystemXaLoop,
                         ::testing::Values(Coding{"mono", 1, 18900}, Coding{"stereo", 2, 37800}),
                         [](const ::testing::TestParamInfo<Coding>& info) { return std::string(info.param.name); });

}  // namespace
