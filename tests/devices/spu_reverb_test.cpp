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

namespace {

// The step as the rule reads, every address wrapped on its own: the reference the
// precomputed addressing is held to.
struct ReferenceReverb {
    std::vector<uint8_t> ram;
    const uint16_t* regs;  // the 32 reverb registers
    uint32_t base;
    int32_t cur;
    int32_t vol_l, vol_r;
    int32_t out_l = 0, out_r = 0;

    int32_t s(RevIndex r) const { return static_cast<int16_t>(regs[r]); }
    static int32_t m15(int64_t a, int64_t b) { return static_cast<int32_t>((a * b) >> 15); }
    static int32_t c16(int32_t v) { return std::max(-32768, std::min(32767, v)); }
    uint32_t at(RevIndex r, int32_t offset) const
    {
        const int32_t size = 0x80000 - static_cast<int32_t>(base);
        int32_t rel = (static_cast<int32_t>(regs[r]) * 8 + offset + cur - static_cast<int32_t>(base)) % size;
        if (rel < 0) rel += size;
        return (base + static_cast<uint32_t>(rel)) & 0x7FFFE;
    }
    int32_t get(RevIndex r, int32_t offset = 0) const
    {
        const uint32_t a = at(r, offset);
        return static_cast<int16_t>(ram[a] | (ram[a + 1] << 8));
    }
    void put(RevIndex r, int32_t v)
    {
        const uint32_t a = at(r, 0);
        const int32_t c = c16(v);
        ram[a] = static_cast<uint8_t>(c);
        ram[a + 1] = static_cast<uint8_t>(c >> 8);
    }
    void reflect(RevIndex m, RevIndex d, int32_t in)
    {
        const int32_t prev = get(m, -2);
        put(m, prev + m15(s(vIIR), m15(get(d), s(vWALL)) + in - prev));
    }
    void step(int32_t in_l, int32_t in_r)
    {
        const int32_t lin = m15(in_l, s(vLIN)), rin = m15(in_r, s(vRIN));
        reflect(mLSAME, dLSAME, lin);
        reflect(mRSAME, dRSAME, rin);
        reflect(mLDIFF, dRDIFF, lin);
        reflect(mRDIFF, dLDIFF, rin);
        const int32_t comb_l = m15(s(vCOMB1), get(mLCOMB1)) + m15(s(vCOMB2), get(mLCOMB2)) +
                               m15(s(vCOMB3), get(mLCOMB3)) + m15(s(vCOMB4), get(mLCOMB4));
        const int32_t comb_r = m15(s(vCOMB1), get(mRCOMB1)) + m15(s(vCOMB2), get(mRCOMB2)) +
                               m15(s(vCOMB3), get(mRCOMB3)) + m15(s(vCOMB4), get(mRCOMB4));
        const int32_t d1 = -static_cast<int32_t>(regs[dAPF1]) * 8, d2 = -static_cast<int32_t>(regs[dAPF2]) * 8;
        const int32_t n = comb_l - m15(s(vAPF1), get(mLAPF1, d1));
        int32_t p = m15(s(vAPF1), c16(n));
        put(mLAPF1, n);
        p += get(mLAPF1, d1);
        const int32_t o = comb_r - m15(s(vAPF1), get(mRAPF1, d1));
        put(mRAPF1, o);
        int32_t q = get(mRAPF1, d1) + m15(s(vAPF1), c16(o));
        p -= m15(s(vAPF2), get(mLAPF2, d2));
        int32_t u = m15(s(vAPF2), c16(p));
        put(mLAPF2, p);
        u += get(mLAPF2, d2);
        q -= m15(s(vAPF2), get(mRAPF2, d2));
        put(mRAPF2, q);
        out_l = m15(c16(u), vol_l);
        out_r = m15(c16(get(mRAPF2, d2) + m15(s(vAPF2), c16(q))), vol_r);
        cur = static_cast<int32_t>((static_cast<uint32_t>(cur) + 2) & 0x7FFFE);
        if (cur < static_cast<int32_t>(base)) cur = static_cast<int32_t>(base);
    }
};

// Random registers (areas past the end of the work area, all-pass delays longer than
// it, small areas at the top of RAM) and random RAM: the unit's steps match the
// reference in RAM and output, step after step across the wrap.
TEST_F(SpuReverb, StepsMatchTheRuleAcrossWorkAreas)
{
    uint32_t seed = 0xC0FFEE11;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const uint16_t bases[] = {0x0000, 0x1000, 0xC000, 0xFF00, 0xFFF0, 0xFFFF};
    for (uint16_t base_units : bases) {
        for (int trial = 0; trial < 4; ++trial) {
            spu_init();
            uint8_t* ram = spu_get_ram_ptr();
            for (uint32_t i = 0; i < SPU_RAM_BYTES; ++i) ram[i] = static_cast<uint8_t>(next());
            uint16_t regs[32];
            for (auto& r : regs) r = static_cast<uint16_t>(next());
            if (trial & 1) {
                // Areas inside a small work area, so that the writes are read back.
                for (int r = mLSAME; r <= mRAPF2; ++r)
                    if (r != vLIN && r != vRIN) regs[r] = static_cast<uint16_t>(next() % 64);
                regs[dAPF1] = static_cast<uint16_t>(next() % 8);
                regs[dAPF2] = static_cast<uint16_t>(next() % 8);
            }
            for (int r = 0; r < 32; ++r) wr(REVERB_REGS + 2 * r, regs[r]);
            wr(REVERB_VOL_L, 0x5A5A);
            wr(REVERB_VOL_R, 0xA5A5);
            wr(REVERB_BASE, base_units);
            wr(SPUCNT, CNT_ENABLE | CNT_REVERB);
            ReferenceReverb ref{std::vector<uint8_t>(ram, ram + SPU_RAM_BYTES), regs, base_units * 8u,
                                static_cast<int32_t>(base_units * 8u), 0x5A5A, static_cast<int16_t>(0xA5A5)};
            spu::reverb_begin_call();
            for (int k = 0; k < 300; ++k) {
                const int32_t in_l = static_cast<int16_t>(next()), in_r = static_cast<int16_t>(next());
                spu::reverb_step(in_l, in_r, true);
                ref.step(in_l, in_r);
                ASSERT_EQ(spu::core.rev_out_l, ref.out_l) << "base " << base_units << " step " << k;
                ASSERT_EQ(spu::core.rev_out_r, ref.out_r) << "base " << base_units << " step " << k;
                ASSERT_EQ(spu::core.rev_cur, ref.cur);
            }
            ASSERT_TRUE(std::equal(ref.ram.begin(), ref.ram.end(), ram)) << "base " << base_units;
        }
    }
}

}  // namespace
