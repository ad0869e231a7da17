// The synthetic game's sound effects in the real program (tools/make_game_disc.py,
// tools/game_sound.py): the demonstration match's effects key on voices of the sound banks with
// a pitch and volumes, and the SPU output tap carries them at the frequency that the planted
// sample's period and the key-on's pitch give.
#include "system/audio_support.h"
#include "system/game_support.h"

namespace {

using namespace system_test;

constexpr uint32_t kRecord = 0x80096298;  // GameStateRecord; +4 the game mode
constexpr uint32_t kReplayMode = 5;
constexpr uint32_t kReplayFrame = 0x8007BDB8;
// The banks' one sample: a sine of 112 samples a period (tools/game_sound.py); the SPU plays
// a sample at its own 44,100 Hz for the pitch word 0x1000.
constexpr double kSamplePeriod = 112, kSpuRate = 44100, kPitchUnity = 0x1000;
// The stretch of the output looked at: past the envelope's attack, a power of two long and
// shorter than the sample.
constexpr size_t kSkip = 512, kWindow = 4096;
constexpr int kAudiblePeak = 2048;
constexpr int kSeconds = 300;

class SystemSoundEffects : public SystemTest {
protected:
    uint32_t byte(uint32_t address) { return program.word(address & ~3u) >> (8 * (address & 3)) & 0xFF; }

    Program program;
};

// In the demonstration match the first effect keys a voice on with a pitch word and volumes
// that are not 0; the SPU output tap, dumped from that key-on's register write on, is audible and
// its main frequency is 44,100 x pitch / 0x1000 / the sample's period.
TEST_F(SystemSoundEffects, MatchEffectsSoundAtTheSamplesPitch)
{
    std::string log;
    ASSERT_TRUE(run_tool({"python3", tool("make_game_disc.py"), "--out-dir", dir.string(), "--screens", "demo"}, &log))
        << log;
    ASSERT_TRUE(program.start(dir, disc_args(dir / "game.iso"))) << program.output();

    ASSERT_TRUE(poll_until(
        program, [&] { return byte(kRecord + 4) == kReplayMode && program.word(kReplayFrame) >= 1; }, kSeconds,
        "the demonstration's in-play loop"));
    const uint32_t match_frame = static_cast<uint32_t>(program.frame());
    KeyOn key_on;
    ASSERT_TRUE(poll_until(
        program, [&] { return (key_on = first_key_on(program, match_frame)).found; }, kSeconds,
        "a key-on in the match"));
    EXPECT_NE(key_on.pitch, 0u) << "voice " << key_on.voice;
    EXPECT_NE(key_on.vol_l, 0u) << "voice " << key_on.voice;
    EXPECT_NE(key_on.vol_r, 0u) << "voice " << key_on.voice;

    const uint64_t end = key_on.tap_frame + kSkip + kWindow;
    ASSERT_TRUE(poll_until(
        program, [&] { return tap_stats(program, 0).frames >= end; }, kSeconds, "the SPU output past the effect"));
    // The debug server writes dumps into its working folder only.
    const std::string request = std::string("{\"cmd\":\"audio_wav\",\"id\":9,\"tap\":0,\"path\":\"effect.wav\",") +
                                "\"start\":" + std::to_string(key_on.tap_frame) +
                                ",\"count\":" + std::to_string(kSkip + kWindow) + "}";
    const Json dump = program.request(request);
    ASSERT_TRUE(dump["ok"].boolean) << request;
    const Pcm pcm = wav_pcm(dir / "effect.wav");
    ASSERT_EQ(pcm.rate, kSpuRate);
    ASSERT_EQ(pcm.frames(), kSkip + kWindow);

    EXPECT_GE(peak_of(pcm, kSkip), kAudiblePeak) << "the effect is not heard";
    const TapStats stats = tap_stats(program, 0);
    EXPECT_GT(stats.audible, 0u);
    EXPECT_GE(stats.peak, kAudiblePeak);
    const double expected = kSpuRate * key_on.pitch / kPitchUnity / kSamplePeriod;
    EXPECT_NEAR(main_frequency(pcm, kSkip, kWindow), expected, expected * 0.01)
        << "pitch word 0x" << std::hex << key_on.pitch;
    EXPECT_EQ(program.quit(), 0) << program.output();
}

}  // namespace
