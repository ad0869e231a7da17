// Multi-voice renders pinned by digest: 24 voices over many blocks with every per-voice
// feature in play (pitches below and above one, leftover pitch steps at block ends, all
// ADSR phases, key off and voice end, sweeping and negative volumes, noise, reverb and
// capture, CD audio), rendered in calls that cross the mixer's chunk size. The digest
// covers the output frames, the snapshot and the whole sound RAM (capture buffers and
// reverb work area), so any change to the arithmetic or its order shows.
#include "spu_fixture.h"

#include "cdrom/cdrom.h"

#include <cstdio>
#include <string>

using namespace spu_test;

namespace {

constexpr uint32_t SAMPLE_AREA = 0x1000;
constexpr int SAMPLE_BLOCKS = 12;

struct VoiceSetup {
    uint16_t vol_l, vol_r, pitch, adsr1, adsr2;
    int first_block;  // where the voice starts inside the sample area
};

// Pitches 0x0123-0x3FFF; attack rates fast and slow, linear and exponential; sustain
// increasing and decreasing; sweeping volumes (bit 15) on voices 4, 9 and 17.
constexpr VoiceSetup VOICES[24] = {
    {0x3FFF, 0x2000, 0x1000, 0x00FF, 0x1FC0, 0},  {0x1800, 0x3000, 0x0800, 0x8A8F, 0x1FC0, 0},
    {0x7000, 0x0800, 0x3FFF, 0x0F0F, 0x4F85, 2},  {0x2222, 0x1111, 0x0123, 0x7F00, 0x00C0, 1},
    {0x8030, 0x1234, 0x1A25, 0x1005, 0xDFCA, 3},  {0x0FFF, 0x0FFF, 0x2000, 0x00FF, 0x1FC0, 0},
    {0x3000, 0x3000, 0x0FFF, 0x2846, 0x5F03, 4},  {0x0555, 0x3AAA, 0x1001, 0x8000, 0x9FC4, 5},
    {0x2000, 0x2000, 0x3800, 0x00F5, 0x40DF, 6},  {0x9F40, 0xB67F, 0x0C00, 0x0AFF, 0x1FC0, 7},
    {0x1000, 0x6000, 0x1555, 0x1177, 0x6A41, 8},  {0x4000, 0x0400, 0x0900, 0x00FF, 0x1FDF, 0},
    {0x3FFF, 0x3FFF, 0x2AAA, 0x5A5A, 0x1FC0, 9},  {0x0200, 0x3E00, 0x1E00, 0x00FF, 0x2FC1, 10},
    {0x1F00, 0x1F00, 0x0400, 0x7F7F, 0x1FC0, 2},  {0x2A00, 0x1500, 0x1101, 0x3322, 0x8E3E, 1},
    {0x3333, 0x0CCC, 0x2222, 0x8F0F, 0x1FC0, 4},  {0x8030, 0xC028, 0x0F00, 0x00FF, 0x1FC0, 6},
    {0x1400, 0x2800, 0x3333, 0x1F3F, 0x0FC2, 3},  {0x3800, 0x0700, 0x0700, 0x00FF, 0x1FC0, 11},
    {0x0900, 0x2D00, 0x1F00, 0x4444, 0x5555, 5},  {0x3A00, 0x3A00, 0x1200, 0x00FF, 0x1FC0, 7},
    {0x2600, 0x1900, 0x2E00, 0x6B2C, 0x3FC0, 8},  {0x1C00, 0x3400, 0x0A00, 0x00FF, 0x9FE1, 0},
};

std::string hex(const unsigned char* d, size_t n)
{
    std::string s;
    char buf[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", d[i]);
        s += buf;
    }
    return s;
}

// Twelve blocks of a noisy two-tone wave with assorted filters and shifts: blocks 0-5
// loop on block 2, blocks 6-10 loop on block 8, block 11 ends its voice.
void write_samples()
{
    int16_t s1 = 0, s2 = 0;
    uint32_t seed = 12345;
    for (int b = 0; b < SAMPLE_BLOCKS; ++b) {
        int16_t target[28];
        for (int i = 0; i < 28; ++i) {
            seed = seed * 1103515245u + 12345u;
            const int n = b * 28 + i;
            const int wave = ((n * 37) % 200 - 100) * 180 + ((n * 11) % 64 - 32) * 150;
            target[i] = static_cast<int16_t>(wave + static_cast<int>((seed >> 16) % 2001) - 1000);
        }
        uint8_t flags = 0;
        if (b == 2 || b == 8) flags = 0x04;
        if (b == 5 || b == 10) flags = 0x03;
        if (b == 11) flags = 0x01;
        const EncodedBlock blk = encode_block(target, b % 5, 1 + (b * 3) % 11, flags, s1, s2);
        put_block(SAMPLE_AREA + 16 * static_cast<uint32_t>(b), blk);
    }
    // A header past the filter table (0x5x) and a shift above 12.
    spu_get_ram_ptr()[SAMPLE_AREA + 16 * 4] = 0x5D;
}

void setup_reverb()
{
    const uint16_t rev[32] = {0x00E3, 0x00A9, 0x6F60, 0x4FA8, 0xBCE0, 0x4510, 0xBEF0, 0xB4C0, 0x5280, 0x4EC0,
                              0x0904, 0x076B, 0x0824, 0x065F, 0x07A2, 0x0616, 0x076C, 0x05ED, 0x05EC, 0x042E,
                              0x050F, 0x0305, 0x0462, 0x02B7, 0x042F, 0x0265, 0x0264, 0x01B2, 0x0100, 0x0080,
                              0x8000, 0x8000};
    for (int r = 0; r < 32; ++r) wr(REVERB_REGS + 2 * static_cast<uint32_t>(r), rev[r]);
    wr(REVERB_BASE, 0xC000);
    wr(REVERB_VOL_L, 0x3000);
    wr(REVERB_VOL_R, 0xD000);
}

class SpuRenderDigest : public SpuTest {
protected:
    void setup_scene()
    {
        write_samples();
        for (int v = 0; v < 24; ++v) {
            const VoiceSetup& s = VOICES[v];
            wv(v, V_VOL_L, s.vol_l);
            wv(v, V_VOL_R, s.vol_r);
            wv(v, V_PITCH, s.pitch);
            wv(v, V_ADSR1, s.adsr1);
            wv(v, V_ADSR2, s.adsr2);
            wv(v, V_START, (SAMPLE_AREA + 16 * static_cast<uint32_t>(s.first_block)) / 8);
            wv(v, V_REPEAT, SAMPLE_AREA / 8);
        }
        setup_reverb();
        wr(MAIN_VOL_L, 0x3FFF);
        wr(MAIN_VOL_R, 0x3800);
        wr(EON_LO, 0x5A5A);
        wr(EON_LO + 2, 0x00C3);
        wr(NON_LO, 0x0020);
        wr(CD_VOL_L, 0x2000);
        wr(CD_VOL_R, 0x1000);
        // Enable, noise shift 3 step 1, reverb master, CD audio with reverb.
        wr(SPUCNT, CNT_ENABLE | (3 << 10) | (1 << 8) | CNT_REVERB | CNT_CD_REVERB | CNT_CD);
        std::vector<int16_t> cd(2 * 3000);
        for (size_t i = 0; i < cd.size(); ++i) cd[i] = static_cast<int16_t>((i * 2654435761u) >> 17);
        spu_cd_audio_push(cd.data(), 3000);
    }

    // Calls of assorted sizes, two of them longer than the mixer's chunk, with key
    // offs, re-triggers and a pitch change between calls.
    std::vector<SpuStereoFrame> play(std::vector<uint8_t>* taps)
    {
        static const int CALLS[] = {1, 7, 300, 2048, 2100, 64, 5000, 333, 2049, 1500};
        std::vector<SpuStereoFrame> all;
        wr(KON_LO, 0xFFFF);
        wr(KON_HI, 0x00FF);
        int call = 0;
        for (int n : CALLS) {
            const auto f = render(n);
            all.insert(all.end(), f.begin(), f.end());
            if (taps) {
                const auto* t = reinterpret_cast<const uint8_t*>(spu_shadow_tap_buffer());
                taps->insert(taps->end(), t, t + sizeof(SpuShadowFrameTap) * static_cast<size_t>(spu_shadow_tap_count()));
            }
            switch (call++) {
            case 2: wr(KOFF_LO, 0x0F0F); break;
            case 4: wr(KON_LO, 0x0303); wv(6, V_PITCH, 0x0555); break;
            case 6: wr(KOFF_LO + 2, 0x00F0); wv(12, V_VOL_L, 0xA07F); break;
            default: break;
            }
        }
        return all;
    }

    std::string digest(const std::vector<SpuStereoFrame>& frames, const std::vector<uint8_t>& extra)
    {
        std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t*>(frames.data()),
                                   reinterpret_cast<const uint8_t*>(frames.data() + frames.size()));
        std::vector<uint8_t> snap(SPU_SNAPSHOT_BYTES);
        spu_snapshot_write(snap.data());
        bytes.insert(bytes.end(), snap.begin(), snap.end());
        bytes.insert(bytes.end(), spu_get_ram_ptr(), spu_get_ram_ptr() + SPU_RAM_BYTES);
        bytes.insert(bytes.end(), extra.begin(), extra.end());
        unsigned char d[32];
        psx_sha256_compute(bytes.data(), bytes.size(), d);
        return hex(d, sizeof d);
    }
};

TEST_F(SpuRenderDigest, TwentyFourVoicesWithReverbNoiseAndCdAudio)
{
    setup_scene();
    const auto frames = play(nullptr);
    ASSERT_EQ(frames.size(), 13402u);
    // Key offs, releases and the one-shot voice leave a mix of live and ended voices.
    SpuDebugInfo info;
    spu_debug_info(&info);
    EXPECT_EQ(info.active_mask, 0x17FBF3u);
    EXPECT_EQ(digest(frames, {}), "8499fe6c9b78e6f5ecc63e24a9983859230ac509d1b60c60f13e03a0ecf6d948");
}

TEST_F(SpuRenderDigest, SameSceneWithTheShadowMixTapped)
{
    spu_shadow_set_enabled(1);
    setup_scene();
    std::vector<uint8_t> taps;
    const auto frames = play(&taps);
    EXPECT_EQ(digest(frames, taps), "c7861fa901fe7c27cee553ab92608f19e0e2d5983580c444e68d1bf2483b4c82");
}

}  // namespace
