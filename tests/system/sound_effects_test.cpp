// The synthetic game's sound effects in the real program (tools/make_game_disc.py,
// tools/game_sound.py): the demonstration match's effects key on voices of the sound banks with
// a pitch and volumes, and the SPU output tap carries them at the frequency that the planted
// sample's period and the key-on's pitch give.
#include "system/audio_support.h"

namespace {

using namespace system_test;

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

    Effect effect;
    ASSERT_TRUE(match_effect(program, dir, kSkip + kWindow, kSeconds, &effect));
    const KeyOn& key_on = effect.key_on;
    EXPECT_NE(key_on.pitch, 0u) << "voice " << key_on.voice;
    EXPECT_NE(key_on.vol_l, 0u) << "voice " << key_on.voice;
    EXPECT_NE(key_on.vol_r, 0u) << "voice " << key_on.voice;
    ASSERT_EQ(effect.spu.rate, kSpuRate);

    EXPECT_GE(peak_of(effect.spu, kSkip), kAudiblePeak) << "the effect is not heard";
    const TapStats stats = tap_stats(program, 0);
    EXPECT_GT(stats.audible, 0u);
    EXPECT_GE(stats.peak, kAudiblePeak);
    const double expected = kSpuRate * key_on.pitch / kPitchUnity / kSamplePeriod;
    EXPECT_NEAR(main_frequency(effect.spu, kSkip, kWindow), expected, expected * 0.01)
        << "pitch word 0x" << std::hex << key_on.pitch;
    EXPECT_EQ(program.quit(), 0) << program.output();
}

}  // namespace
