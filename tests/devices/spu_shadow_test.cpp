// Shadow mix: the switch, the taps, the verifier's decisions and the replacement of the output.
#include "spu_fixture.h"

#include <cmath>

using namespace spu_test;

namespace {

// Drives the shadow mix at two levels. The first tests push synthetic frame pairs straight into a
// ShadowVerifier and read its verdicts, its gain and its pass and fail bookkeeping. The
// SpuShadowMix tests then program voice 0 through SPU registers, render in chunks and look at the
// switch, the per-frame taps and the rendered frames. The switch decision is cached and
// process-wide, so a change of environment has to go through use_env, and spu_init starts each new
// run.
constexpr int WINDOW = 65536;  // 1,024 history points of 64 frames

// Feeds one verifier window of a slowly pulsing signal; the shadow is the canonical
// signal scaled by ratio. Returns the last verdict of the window.
int feed_window(ShadowVerifier* v, float ratio, float amplitude = 0.3f)
{
    int verdict = SHADOW_UNDECIDED;
    for (int i = 0; i < WINDOW; ++i) {
        // The envelope swings between 0.2 and 1.0 times amplitude, 0.06 to 0.3 by default, with a
        // period of about 15,700 frames, so a window holds roughly four pulses. The phase restarts
        // with each window.
        const float env = amplitude * (0.6f + 0.4f * std::sin(i * 0.0004f));
        // The sign flips on each frame, so the magnitude of every sample is the envelope itself.
        const float x = env * ((i & 1) ? 1.0f : -1.0f);
        const int r = shadow_verifier_judge(v, x, x, x * ratio, x * ratio);
        if (r != SHADOW_UNDECIDED) verdict = r;
    }
    return verdict;
}

TEST(SpuShadowVerifier, FirstPassingWindowAccepts)
{
    ShadowVerifier v;
    shadow_verifier_init(&v);
    EXPECT_EQ(v.gain, 1.0f);
    EXPECT_EQ(v.passes_required, 1);
    EXPECT_EQ(feed_window(&v, 1.0f), SHADOW_PASS);
    EXPECT_EQ(v.accepted, 1);
    EXPECT_GT(v.last_corr, 0.99f);
    EXPECT_NEAR(v.last_ratio, 1.0f, 1e-3);
}

TEST(SpuShadowVerifier, DegradesAfterThreeFailsAndThenNeedsMorePasses)
{
    ShadowVerifier v;
    shadow_verifier_init(&v);
    ASSERT_EQ(feed_window(&v, 1.0f), SHADOW_PASS);
    // The requirement doubles with each degradation and stops at 16, which is why the fifth round
    // repeats the fourth.
    const int expected_required[] = {2, 4, 8, 16, 16};
    for (int round = 0; round < 5; ++round) {
        // Three failing windows (level ratio far out of range) degrade.
        for (int f = 0; f < 3; ++f) ASSERT_EQ(feed_window(&v, 0.1f), SHADOW_FAIL);
        ASSERT_EQ(v.accepted, 0) << round;
        EXPECT_EQ(v.degradations, static_cast<uint64_t>(round + 1));
        EXPECT_EQ(v.passes_required, expected_required[round]);
        EXPECT_NE(std::string(v.reason).find("level ratio 0.10"), std::string::npos) << v.reason;
        // Stops one pass short of the requirement. In round 0 that is one passing window that must
        // not accept yet; the second one, after the loop, must.
        for (int p = 1; p < v.passes_required; ++p) {
            ASSERT_EQ(feed_window(&v, 1.0f), SHADOW_PASS);
            ASSERT_EQ(v.accepted, 0) << "round " << round << " pass " << p;
        }
        ASSERT_EQ(feed_window(&v, 1.0f), SHADOW_PASS);
        ASSERT_EQ(v.accepted, 1) << round;
    }
}

TEST(SpuShadowVerifier, SilenceNeverDecides)
{
    ShadowVerifier v;
    shadow_verifier_init(&v);
    // The peak is only 0.001 here. Quiet windows count neither as passes nor as fails, so nothing
    // is accepted and nothing degrades.
    for (int w = 0; w < 3; ++w) EXPECT_EQ(feed_window(&v, 1.0f, 0.001f), SHADOW_UNDECIDED);
    EXPECT_EQ(v.accepted, 0);
    EXPECT_EQ(v.degradations, 0u);
}

TEST(SpuShadowVerifier, ConsistentLevelOffsetCalibratesTheGain)
{
    ShadowVerifier v;
    shadow_verifier_init(&v);
    // The shadow is at half level in three windows running, and instead of failing the verifier
    // sets a gain of 1 / 0.5 = 2. Calibration alone does not accept the shadow.
    for (int w = 0; w < 3; ++w) EXPECT_EQ(feed_window(&v, 0.5f), SHADOW_UNDECIDED);
    EXPECT_EQ(v.calibrated, 1);
    EXPECT_NEAR(v.gain, 2.0f, 0.01f);
    EXPECT_EQ(v.accepted, 0);
}

TEST(SpuShadowVerifier, UncorrelatedShadowFailsWithTheHint)
{
    ShadowVerifier v;
    shadow_verifier_init(&v);
    int verdict = SHADOW_UNDECIDED;
    for (int i = 0; i < WINDOW; ++i) {
        // The two envelopes add up to a constant 0.36 and cover the same range, so what differs is
        // their shape: when a peaks at 0.3, b is at 0.06.
        const float a = 0.3f * (0.6f + 0.4f * std::sin(i * 0.0004f));
        const float b = 0.3f * (0.6f - 0.4f * std::sin(i * 0.0004f));  // inverted envelope
        const int r = shadow_verifier_judge(&v, a, a, b, b);
        if (r) verdict = r;
    }
    EXPECT_EQ(verdict, SHADOW_FAIL);
    EXPECT_EQ(v.low_corr_hint, 1);
}

class SpuShadowMix : public SpuTest {
protected:
    // Sets up voice 0 without keying it on; render_pulses does that. It must be called again after
    // spu_init.
    void pulse_voice()
    {
        int16_t s1 = 0, s2 = 0;
        int16_t target[28];
        // One whole sine period fills the 28 samples, so the block can loop on itself without a
        // jump.
        for (int i = 0; i < 28; ++i) target[i] = static_cast<int16_t>(9000 * std::sin(i * 2 * M_PI / 28));
        put_block(0x1000, encode_block(target, 0, 2, 0x07, s1, s2));
        wv(0, V_START, 0x1000 / 8);
        wv(0, V_PITCH, 0x0C00);
        wv(0, V_ADSR1, 0x3F8F);  // moderate linear attack
        wv(0, V_ADSR2, 0x1FCD);  // hold, then a moderate release
        wv(0, V_VOL_L, 0x3FFF);
        wv(0, V_VOL_R, 0x2000);
        wr(MAIN_VOL_L, 0x3FFF);
        wr(MAIN_VOL_R, 0x3FFF);
        wr(SPUCNT, CNT_ENABLE);
    }
    // Key on and off in a slow rhythm so the level envelope has a shape to correlate.
    void render_pulses(int chunks, std::vector<SpuStereoFrame>& last)
    {
        // Four chunks on and four off make a rhythm of 16,384 frames, four pulses per verifier
        // window. The count restarts with each call, so each call begins with a key-on, and last
        // keeps just the final 2,048 frames.
        for (int c = 0; c < chunks; ++c) {
            if (c % 8 == 0) wr(KON_LO, 1);
            if (c % 8 == 4) wr(KOFF_LO, 1);
            last = render(2048);
        }
    }
    // The order matters: change the variable, drop the platform's cached copy, then drop the
    // switch's decision. The configured value is left at 0, so a test that wants it on sets it
    // afterwards.
    void use_env(const char* value)
    {
        if (value)
            setenv("PSX_AUDIO_SHADOW", value, 1);
        else
            unsetenv("PSX_AUDIO_SHADOW");
        platform::env_reset_for_tests();
        spu_shadow_set_enabled(0);  // forgets the cached decision
    }
    // Keeps the variable from leaking into later tests of the same process.
    void TearDown() override { use_env(nullptr); }
};

TEST_F(SpuShadowMix, SwitchRule)
{
    // An unset variable leaves the choice to cfg; a set one overrides cfg in both directions.
    const struct {
        const char* env;
        int cfg;
        int want;
    } cases[] = {
        {nullptr, 0, 0}, {nullptr, 1, 1}, {"1", 0, 1}, {"on", 0, 1}, {"True", 0, 1}, {"Y", 0, 1},
        {"0", 1, 0},     {"false", 1, 0}, {"", 1, 0},  {"2", 1, 0},  {"no", 1, 0},
    };
    for (const auto& c : cases) {
        use_env(c.env);
        spu_shadow_set_enabled(c.cfg);
        EXPECT_EQ(spu_shadow_enabled(), c.want) << (c.env ? c.env : "(unset)") << " cfg " << c.cfg;
    }
}

TEST_F(SpuShadowMix, SwitchedOffByEnvironmentLeavesTheCanonicalMix)
{
    pulse_voice();
    std::vector<SpuStereoFrame> canon;
    render_pulses(40, canon);

    for (const char* off : {"0", "false"}) {
        use_env(off);
        // The configuration asks for the shadow, and the environment must still win.
        spu_shadow_set_enabled(1);
        spu_init();
        pulse_voice();
        std::vector<SpuStereoFrame> got;
        render_pulses(40, got);
        // With the switch off no frames are tapped at all.
        EXPECT_EQ(spu_shadow_tap_count(), 0);
        ASSERT_EQ(got.size(), canon.size());
        for (size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].left, canon[i].left) << off << " " << i;
            ASSERT_EQ(got[i].right, canon[i].right) << off << " " << i;
        }
    }
}

TEST_F(SpuShadowMix, AgreeingShadowIsAcceptedAndReplacesTheOutput)
{
    use_env("1");
    spu_init();
    pulse_voice();
    std::vector<SpuStereoFrame> last;
    render_pulses(2, last);
    // The tap buffer holds the frames of the latest render call, not the 4,096 rendered so far.
    ASSERT_EQ(spu_shadow_tap_count(), 2048);
    const SpuShadowFrameTap* taps = spu_shadow_tap_buffer();
    EXPECT_EQ(taps[0].enabled, 1);
    EXPECT_EQ(taps[0].voices[0].active, 1);
    EXPECT_EQ(taps[0].voices[1].active, 0);
    EXPECT_EQ(taps[0].half_main_l, 0x3FFF);
    EXPECT_EQ(taps[0].voices[0].half_vol_r, 0x2000);

    SpuShadowInfo info;
    spu_shadow_get_info(&info);
    EXPECT_EQ(info.enabled, 1);
    EXPECT_EQ(info.accepted, 0);
    render_pulses(40, last);  // past the first 65,536-frame window
    spu_shadow_get_info(&info);
    EXPECT_EQ(info.accepted, 1) << "corr " << info.last_corr << " ratio " << info.last_ratio;
    EXPECT_EQ(info.degradations, 0u);

    // The output now is the shadow's: compare with a canonical run of the same input.
    use_env("0");
    spu_init();
    pulse_voice();
    std::vector<SpuStereoFrame> canon;
    render_pulses(42, canon);
    int differ = 0, close = 0;
    for (size_t i = 0; i < last.size(); ++i) {
        differ += last[i].left != canon[i].left;
        close += std::abs(last[i].left - canon[i].left) < 600;
    }
    EXPECT_GT(differ, 0);
    EXPECT_GT(close, static_cast<int>(last.size()) * 9 / 10);
}

TEST_F(SpuShadowMix, DisabledSpuFramesTapAsSilence)
{
    use_env("1");
    spu_init();
    pulse_voice();
    // Voice 0 is keyed on before the unit is disabled, so the inactive tap comes from the disabled
    // unit and not from an idle voice. The 16 frames are tapped all the same.
    wr(KON_LO, 1);
    wr(SPUCNT, 0);
    render(16);
    ASSERT_EQ(spu_shadow_tap_count(), 16);
    EXPECT_EQ(spu_shadow_tap_buffer()[3].enabled, 0);
    EXPECT_EQ(spu_shadow_tap_buffer()[3].voices[0].active, 0);
}

}  // namespace
