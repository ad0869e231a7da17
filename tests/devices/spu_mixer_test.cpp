// spu_render: voices against expected frames, CD-audio ring, capture, noise and statistics.
#include "spu_fixture.h"

using namespace spu_test;

namespace {

// Renders small scenes and compares the frames with integer arithmetic repeated in the test,
// truncating after each multiplication as the mixer must. Most voice tests share a constant
// looping tone, so once the attack is over the output depends on volumes alone. The CD and capture
// tests push frames into the ring, render, then look at the counters and at the start of sound
// RAM. Register writes come before the render call whose frames they should affect.
constexpr uint32_t BLOCK = 0x1000;

class SpuMixer : public SpuTest {
protected:
    // Prepares the voice but does not key it on. The attack takes the envelope to 0x7FFF, where
    // the sustain setting holds it, so later frames are constant.
    void tone_voice(int voice, uint16_t vol_l, uint16_t vol_r)
    {
        put_block(BLOCK, constant_block(2, 0, 0x03));  // 28 x 8192, loops on itself
        // Voice addresses count 8-byte units: byte 0x1000 is written as 0x200.
        wv(voice, V_START, BLOCK / 8);
        wv(voice, V_REPEAT, BLOCK / 8);
        wv(voice, V_PITCH, 0x1000);
        wv(voice, V_ADSR1, 0x00FF);
        wv(voice, V_ADSR2, 0x1FC0);
        wv(voice, V_VOL_L, vol_l);
        wv(voice, V_VOL_R, vol_r);
    }
    void main_volume(uint16_t v)
    {
        wr(MAIN_VOL_L, v);
        wr(MAIN_VOL_R, v);
    }
    SpuDebugInfo info()
    {
        SpuDebugInfo d;
        spu_debug_info(&d);
        return d;
    }
};

// main is the current level, twice the register value: 0x3FFF in the register means 0x7FFE here.
int16_t out_of(int32_t dry, int32_t main) { return static_cast<int16_t>((dry * main) >> 15); }

TEST_F(SpuMixer, OneVoiceMatchesExpectedFrames)
{
    tone_voice(0, 0x3FFF, 0x2000);
    main_volume(0x3FFF);
    wr(SPUCNT, CNT_ENABLE);
    wr(KON_LO, 1);
    const auto f = render(40);
    // Voice output t: Gaussian weights at fraction 0 over the zero tail, then the
    // attack (0, 14336, 28672, 0x7FFF) scaling it; the loop keeps 8160 * 0x7FFF >> 15.
    const int32_t t[] = {0, 532, 6088, 8159};
    for (int i = 0; i < 40; ++i) {
        const int32_t ti = i < 4 ? t[i] : 8159;
        // Each stage rounds down separately: 8159 becomes 8158 after the voice volume and 8157
        // after the main volume.
        const int32_t dry_l = (ti * 0x7FFE) >> 15;
        const int32_t dry_r = (ti * 0x4000) >> 15;
        EXPECT_EQ(f[i].left, out_of(dry_l, 0x7FFE)) << i;
        EXPECT_EQ(f[i].right, out_of(dry_r, 0x7FFE)) << i;
    }
    EXPECT_EQ(info().render_frames, 40u);
    // Frame 0 is silent because t[0] is 0, leaving 39 of 40.
    EXPECT_EQ(info().nonzero_frames, 39u);
    EXPECT_EQ(info().peak, out_of((8159 * 0x7FFE) >> 15, 0x7FFE));
}

TEST_F(SpuMixer, TwoVoicesSumAndReverbInputOnlyFromEnabledVoices)
{
    tone_voice(0, 0x1000, 0x1000);
    tone_voice(5, 0x0800, 0x0000);
    main_volume(0x3FFF);
    wr(SPUCNT, CNT_ENABLE);
    wr(KON_LO, 0x21);
    const auto f = render(10);
    // Each voice is shifted before the sum: 2039 + 1019 = 3058 on the left.
    const int32_t l = ((8159 * 0x2000) >> 15) + ((8159 * 0x1000) >> 15);
    const int32_t r = (8159 * 0x2000) >> 15;
    EXPECT_EQ(f[9].left, out_of(l, 0x7FFE));
    EXPECT_EQ(f[9].right, out_of(r, 0x7FFE));
}

TEST_F(SpuMixer, DisabledSpuIsSilentAndCdAudioAccumulates)
{
    tone_voice(0, 0x3FFF, 0x3FFF);
    main_volume(0x3FFF);
    wr(KON_LO, 1);
    std::vector<int16_t> cd(2 * 1000, 1000);
    spu_cd_audio_push(cd.data(), 1000);
    const auto f = render(100);
    for (const auto& fr : f) {
        ASSERT_EQ(fr.left, 0);
        ASSERT_EQ(fr.right, 0);
    }
    // SPUCNT was never enabled, so 100 rendered frames take nothing from the ring.
    EXPECT_EQ(info().cd_frames, 1000u);
    SpuVoiceState vs;
    spu_get_voice_state(0, &vs);
    EXPECT_EQ(vs.adsr_level, 0);  // voices do not advance either
}

TEST_F(SpuMixer, CdRingOverflowKeepsTheNewestFrames)
{
    std::vector<int16_t> big(2 * 400000);
    for (int i = 0; i < 400000; ++i) big[2 * i] = static_cast<int16_t>(i & 0x7FFF);
    spu_cd_audio_push(big.data(), 400000);
    EXPECT_EQ(info().cd_frames, 352800u);
    // 400000 pushed less 352800 kept leaves 47200 dropped.
    EXPECT_EQ(info().cd_overflow_frames, 47200u);
    EXPECT_EQ(info().cd_push_frames, 400000u);
    spu_cd_audio_push(big.data(), 10);  // full ring: the 10 oldest frames go
    EXPECT_EQ(info().cd_overflow_frames, 47210u);
    // The oldest frame left is number 47,210 of the first push; it appears in the capture buffer.
    wr(SPUCNT, CNT_ENABLE);
    render(1);
    // 47210 & 0x7FFF is 14442. The SPU is enabled only just before this render, so no earlier
    // frame has used up the ring.
    EXPECT_EQ(spu::ram_read16(0), static_cast<int16_t>(47210 & 0x7FFF));
}

TEST_F(SpuMixer, CdAudioConsumedAndCapturedEvenWhenNotHeard)
{
    std::vector<int16_t> cd;
    for (int i = 0; i < 4; ++i) {
        cd.push_back(1000);
        cd.push_back(-1000);
    }
    spu_cd_audio_push(cd.data(), 4);
    main_volume(0x3FFF);
    wr(CD_VOL_L, 0x7FFF);
    wr(CD_VOL_R, 0x7FFF);
    wr(SPUCNT, CNT_ENABLE);  // CD audio not enabled
    auto f = render(2);
    EXPECT_EQ(f[0].left, 0);
    EXPECT_EQ(f[1].right, 0);
    EXPECT_EQ(info().cd_frames, 2u);
    EXPECT_EQ(spu::ram_read16(0x000), 1000);
    // Left capture starts at 0x000 and right at 0x400, each advancing two bytes per frame.
    EXPECT_EQ(spu::ram_read16(0x400), -1000);
    EXPECT_EQ(spu::ram_read16(0x002), 1000);

    wr(SPUCNT, CNT_ENABLE | CNT_CD);
    f = render(3);
    const int32_t heard = (0x7FFF * 1000) >> 15;
    EXPECT_EQ(f[0].left, out_of(heard, 0x7FFE));
    // The shift rounds toward minus infinity, so the right side gives -1000 where the left gives
    // 999 before the main volume.
    EXPECT_EQ(f[1].right, out_of((0x7FFF * -1000) >> 15, 0x7FFE));
    EXPECT_EQ(f[2].left, 0);  // ring empty
    // Two of the four pushed frames were left, so the third frame of this render finds the ring
    // empty.
    EXPECT_EQ(info().cd_underflow_frames, 1u);
}

TEST_F(SpuMixer, CaptureRunsWithZerosAndReportsItsHalf)
{
    std::fill(spu_get_ram_ptr(), spu_get_ram_ptr() + 0x1000, 0x55);
    wr(SPUCNT, CNT_ENABLE);
    render(256);
    EXPECT_EQ(spu::ram_read16(0x000), 0);
    EXPECT_EQ(spu::ram_read16(0xC00 + 0x1FE), 0);
    // 256 frames of two bytes fill 0x200 bytes, so 0x1FE is the last halfword overwritten and
    // 0x200 still holds the fill pattern.
    EXPECT_EQ(spu::ram_read16(0xC00 + 0x200), 0x5555);
    EXPECT_NE(rd(SPUSTAT) & 0x0800, 0);
    render(256);
    // Another 256 frames complete the 0x400-byte buffer, and the status bit returns to the first
    // half.
    EXPECT_EQ(rd(SPUSTAT) & 0x0800, 0);
}

TEST_F(SpuMixer, NoiseGeneratorAndNoiseVoice)
{
    // Noise clock shift 15, step 0: the register shifts every frame.
    wr(SPUCNT, CNT_ENABLE | (15 << 10));
    tone_voice(0, 0x3FFF, 0x3FFF);
    wr(NON_LO, 1);
    main_volume(0x3FFF);
    wr(KON_LO, 1);
    uint16_t ref = 0;
    std::vector<uint16_t> want;
    for (int i = 0; i < 20; ++i) {
        want.push_back(ref);  // the voice reads the register before this frame's noise step
        // Starting from 0, the inverted feedback shifts in ones: 0, 1, 3, 7, until bit 10 is set
        // and the next bit becomes 0.
        const int fb = ((ref >> 15) ^ (ref >> 12) ^ (ref >> 11) ^ (ref >> 10) ^ 1) & 1;
        ref = static_cast<uint16_t>((ref << 1) | fb);
    }
    const auto f = render(20);
    SpuGlobalState g;
    spu_get_global_state(&g);
    EXPECT_EQ(g.noise_lfsr, ref);
    // Frame 4 on: level 0x7FFF and t = noise * 0x7FFF >> 15.
    for (int i = 4; i < 20; ++i) {
        // The register is read as signed. At frame 4 it holds 15, so t is 14 and the output 12.
        const int32_t t = (static_cast<int16_t>(want[i]) * 0x7FFF) >> 15;
        EXPECT_EQ(f[i].left, out_of((t * 0x7FFE) >> 15, 0x7FFE)) << i;
    }
}

}  // namespace
