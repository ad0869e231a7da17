// The envelope rule, ADSR phases, volume sweeps and volume register reads.
#include "spu_fixture.h"

using namespace spu_test;

namespace {

TEST(SpuEnvelope, StepRuleTable)
{
    struct Case {
        int rate;
        bool decrease;
        bool exponential;
        int top;
        int16_t level;
        int counter;
        int16_t want_level;
        int want_counter;
    };
    const Case cases[] = {
        {0, false, false, 127, 0, 0, 14336, 0},            // 7 << 11 every sample
        {0, false, true, 127, 0x6000, 0, 0x6E00, 0},       // exponential above 0x6000: step / 4
        {40, false, true, 127, 0x6000, 0, 0x6000, 0x4000}, // r >= 40: half step, half increment
        {40, false, true, 127, 0x6000, 0x4000, 0x6007, 0},
        {44, false, false, 127, 100, 0, 107, 0},           // base step, full increment
        {45, false, true, 127, 0x7000, 0, 0x7000, 0x2000}, // 44-47 exponential high: increment 0x2000
        {48, false, false, 127, 100, 0x4000, 107, 0},      // increment 0x4000 carries on the second sample
        {48, false, false, 127, 100, 0, 100, 0x4000},
        {127, false, false, 127, 100, 0, 100, 0},          // top rate never moves
        {126, false, false, 127, 100, 0, 100, 1},          // a zero increment becomes 1 below the top
        {0, false, false, 127, 0x7000, 0, 0x7FFF, 0},      // clamped at the top
        {0, true, false, 127, 0x7FFF, 0, 16383, 0},        // -8 << 11
        {0, true, true, 127, 0x4000, 0, 8192, 0},          // exponential: step * level >> 15
        {47, true, false, 127, 100, 0, 95, 0},             // (3 - 8)
        {52, true, false, 127, 100, 0, 100, 0x2000},
        {124, true, false, 124, 100, 0, 100, 0},           // release top rate
        {124, true, false, 127, 100, 0, 100, 1},
        {0, true, false, 127, 100, 0, 0, 0},               // clamped at 0
    };
    for (const Case& c : cases) {
        int counter = c.counter;
        const spu::EnvelopeRule rule{c.rate, c.decrease, c.exponential, c.top};
        const int16_t level = spu::envelope_step(rule, c.level, counter);
        EXPECT_EQ(level, c.want_level) << "rate " << c.rate << " dec " << c.decrease << " exp " << c.exponential;
        EXPECT_EQ(counter, c.want_counter) << "rate " << c.rate << " dec " << c.decrease;
    }
}

TEST(SpuEnvelope, AdsrPhaseSequence)
{
    spu::SpuVoice v{};
    v.active = 1;
    const uint16_t adsr1 = 0x0007;  // attack 0 linear, decay rate 0, sustain level 7 (below 0x4000)
    const uint16_t adsr2 = 0x1FC0;  // sustain rate 127 increase (holds), release 0 linear
    const struct {
        int16_t level;
        uint8_t phase;
    } want[] = {
        {14336, spu::PHASE_ATTACK}, {28672, spu::PHASE_ATTACK}, {0x7FFF, spu::PHASE_ATTACK},
        {16383, spu::PHASE_SUSTAIN},  // decay runs in the sample that starts at 0x7FFF
        {16383, spu::PHASE_SUSTAIN},
    };
    for (const auto& w : want) {
        spu::adsr_step(v, adsr1, adsr2);
        EXPECT_EQ(v.adsr_level, w.level);
        EXPECT_EQ(v.adsr_phase, w.phase);
    }
    v.adsr_phase = spu::PHASE_RELEASE;
    spu::adsr_step(v, adsr1, adsr2);
    EXPECT_EQ(v.adsr_level, 0);
    EXPECT_EQ(v.active, 0);
}

TEST(SpuEnvelope, VolumeSweepSteps)
{
    struct Case {
        uint16_t reg;
        int16_t level;
        int16_t want;
    };
    const Case cases[] = {
        {0x8000, 0, 14336},        // increase, linear
        {0x9000, -14336, -28672},  // negative phase: the rule runs on the magnitude
        {0xE000, 0x4000, 8192},    // exponential decrease
        {0xA000, 100, 0},          // linear decrease clamps at 0
        {0x807F, 100, 100},        // top rate holds
    };
    for (const Case& c : cases) {
        spu::VolumeSweep s{c.level, 0};
        spu::sweep_step(s, c.reg);
        EXPECT_EQ(s.level, c.want) << std::hex << c.reg;
    }
}

class SpuVolumeRegs : public SpuTest {};

TEST_F(SpuVolumeRegs, FixedAndSweepVolumesReadBack)
{
    wv(2, V_VOL_L, 0x4000);  // fixed: twice the value as a signed halfword
    EXPECT_EQ(rd(voice_addr(2, V_VOL_L)), 0x4000);
    EXPECT_EQ(rd(0x1F801E00 + 4 * 2), 0x8000);
    wv(2, V_VOL_R, 0x1234);
    EXPECT_EQ(rd(0x1F801E00 + 4 * 2 + 2), 0x2468);
    wv(2, V_VOL_R, 0x8000);  // sweep: the level is kept and read back
    EXPECT_EQ(rd(voice_addr(2, V_VOL_R)), 0x2468);
    wr(MAIN_VOL_L, 0x3000);
    EXPECT_EQ(rd(CUR_MAIN_L), 0x6000);
    wr(MAIN_VOL_L, 0x8000);  // sweep increase at rate 0
    wr(SPUCNT, CNT_ENABLE);
    SpuStereoFrame f[2];
    spu_render(f, 2);
    EXPECT_EQ(rd(MAIN_VOL_L), 0x7FFF);  // 0x6000 + 14336, clamped
    EXPECT_EQ(rd(0x1F801E60), 0);
}

}  // namespace
