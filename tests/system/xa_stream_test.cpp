// The intro's XA stream in the real program: the synthetic game's .cue/.bin disc holds the
// stream file as XA audio (tools/make_game_disc.py --stream, tools/xa_audio.py); the intro
// queues its track, the drive decodes the sectors of the track's channel and the CD-audio input
// tap carries them, the waveform the encoder was given.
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

}  // namespace
