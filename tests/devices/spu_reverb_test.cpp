// Reverb: an impulse through one reflection and one comb tap, the master write
// switch and the work-area wrap.
#include "spu_fixture.h"

using namespace spu_test;

namespace {

constexpr uint32_t MBASE_UNITS = 0x1000;  // work area from byte 0x8000

enum RevIndex {
    dAPF1, dAPF2, vIIR, vCOMB1, vCOMB2, vCOMB3, vCOMB4, vWALL, vAPF1, vAPF2, mLSAME, mRSAME, mLCOMB1, mRCOMB1,
    mLCOMB2, mRCOMB2, dLSAME, dRSAME, mLDIFF, mRDIFF, mLCOMB3, mRCOMB3, mLCOMB4, mRCOMB4, dLDIFF, dRDIFF,
    mLAPF1, mRAPF1, mLAPF2, mRAPF2, vLIN, vRIN,
};

void rev(RevIndex r, uint16_t v) { wr(REVERB_REGS + 2 * r, v); }

class SpuReverb : public SpuTest {
protected:
    // The impulse written through mLSAME (0x80 bytes ahead) reaches mLCOMB1 (0x40 bytes
    // ahead) 32 steps later; every other area lies far away, and the all-pass stages pass
    // the comb sum through (coefficients and delays 0).
    void configure(bool master)
    {
        const RevIndex far_areas[] = {mRSAME, mRCOMB1, mLCOMB2, mRCOMB2, dLSAME, dRSAME, mLDIFF, mRDIFF,
                                      mLCOMB3, mRCOMB3, mLCOMB4, mRCOMB4, dLDIFF, dRDIFF, mLAPF1, mRAPF1,
                                      mLAPF2, mRAPF2};
        uint16_t area = 0x400;
        for (RevIndex r : far_areas) {
            rev(r, area);
            area += 0x100;
        }
        rev(mLSAME, 0x10);
        rev(mLCOMB1, 0x08);
        rev(vIIR, 0x4000);
        rev(vCOMB1, 0x7FFF);
        rev(vLIN, 0x7FFF);
        rev(vRIN, 0x7FFF);
        wr(REVERB_VOL_L, 0x7FFF);
        wr(REVERB_VOL_R, 0x7FFF);
        wr(REVERB_BASE, MBASE_UNITS);
        wr(MAIN_VOL_L, 0x3FFF);
        wr(MAIN_VOL_R, 0x3FFF);
        wr(CD_VOL_L, 0x7FFF);
        wr(SPUCNT, CNT_ENABLE | CNT_CD | CNT_CD_REVERB | (master ? CNT_REVERB : 0));
    }

    void impulse()
    {
        const int16_t one[2] = {16384, 0};
        spu_cd_audio_push(one, 1);
    }
};

int16_t out_of(int32_t x) { return static_cast<int16_t>((x * 0x7FFE) >> 15); }

TEST_F(SpuReverb, ImpulseResponse)
{
    configure(true);
    impulse();
    const auto f = render(72);
    EXPECT_EQ(f[0].left, out_of((0x7FFF * 16384) >> 15));  // the dry impulse
    for (int i = 1; i < 65; ++i) ASSERT_EQ(f[i].left, 0) << i;
    // Step 0 (frame 1) takes (16383 + 0) >> 1 = 8191, Lin = 8190; the IIR with vIIR 0.5
    // writes 4095, 2047, 1023, ... Step n runs at frame 2n + 1 and is heard averaged there
    // and whole at frame 2n + 2. Each value passes vCOMB1 and vLOUT (both 0x7FFF).
    auto wet = [](int32_t y) { return (((y * 0x7FFF) >> 15) * 0x7FFF) >> 15; };
    const int32_t w32 = wet(4095), w33 = wet(2047), w34 = wet(1023);
    EXPECT_EQ(f[65].left, out_of((0 + w32) >> 1));
    EXPECT_EQ(f[66].left, out_of(w32));
    EXPECT_EQ(f[67].left, out_of((w32 + w33) >> 1));
    EXPECT_EQ(f[68].left, out_of(w33));
    EXPECT_EQ(f[69].left, out_of((w33 + w34) >> 1));
    EXPECT_EQ(f[70].left, out_of(w34));
    for (int i = 0; i < 72; ++i) ASSERT_EQ(f[i].right, 0) << i;
}

TEST_F(SpuReverb, MasterOffWritesNothingButStillReads)
{
    configure(false);
    impulse();
    std::vector<uint8_t> before(spu_get_ram_ptr() + 0x8000, spu_get_ram_ptr() + SPU_RAM_BYTES);
    auto f = render(72);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), spu_get_ram_ptr() + 0x8000));
    for (int i = 1; i < 72; ++i) ASSERT_EQ(f[i].left, 0);

    // Data in the second all-pass area is heard without the master bit.
    SpuGlobalState g;
    spu_get_global_state(&g);
    const uint32_t apf2 = rd(REVERB_REGS + 2 * mLAPF2) * 8u;
    const uint32_t at = g.reverb_cur + apf2 + 2 * 4;  // read by the step four steps from now
    spu::ram_write16(at, 0x4000);
    f = render(10);
    bool heard = false;
    for (const auto& fr : f) heard = heard || fr.left != 0;
    EXPECT_TRUE(heard);
}

TEST_F(SpuReverb, LastWorkAreaUnitWraps)
{
    wr(REVERB_BASE, 0xFFFF);
    wr(SPUCNT, CNT_ENABLE | CNT_REVERB);
    SpuGlobalState g;
    for (int i = 0; i < 40; ++i) {
        render(1);
        spu_get_global_state(&g);
        ASSERT_GE(g.reverb_cur, 0x7FFF8u);
        ASSERT_LE(g.reverb_cur, 0x7FFFEu);
    }
}

}  // namespace
