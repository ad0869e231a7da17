// ADPCM decoding, the Gaussian table, key on/off, block flags and the pitch counter.
#include "spu_fixture.h"

#include "cdrom/cdrom.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

using namespace spu_test;

namespace {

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

TEST(SpuGaussTable, MatchesPublishedDigestAndSpotValues)
{
    unsigned char bytes[1024];
    for (int i = 0; i < 512; ++i) {
        const auto u = static_cast<uint16_t>(spu::gauss_table[i]);
        bytes[2 * i] = static_cast<unsigned char>(u);
        bytes[2 * i + 1] = static_cast<unsigned char>(u >> 8);
    }
    unsigned char digest[32];
    psx_sha256_compute(bytes, sizeof bytes, digest);
    EXPECT_EQ(hex(digest, 32), "3e221a5b25de34ca9ad1ea945ad90fbe8171c5e3f7c52af15b232f9c36fbd40d");
    EXPECT_EQ(spu::gauss_table[0], -1);
    EXPECT_EQ(spu::gauss_table[255], 4807);
    EXPECT_EQ(spu::gauss_table[256], 4871);
    EXPECT_EQ(spu::gauss_table[511], 22963);
}

TEST(SpuAdpcm, EncodedBlocksDecodeToTheEncoderReconstruction)
{
    // A sine sweep through every filter and a few shifts, decoded block after block so the
    // filter history carries across blocks.
    int16_t es1 = 0, es2 = 0;
    spu::SpuVoice v{};
    int16_t target[28];
    int phase = 0;
    const struct {
        int shift;
        double amplitude;  // within 7 nibble steps, so filter 0 never saturates
    } ranges[] = {{1, 12000}, {4, 1500}, {8, 100}, {12, 6}};
    // Filter 0 starts each range, so the history is never far from the new amplitude.
    for (const auto& rg : ranges) {
        for (int filter = 0; filter < 5; ++filter) {
            const int shift = rg.shift;
            for (int i = 0; i < 28; ++i, ++phase)
                target[i] = static_cast<int16_t>(rg.amplitude * std::sin(phase * 0.07));
            const EncodedBlock b = encode_block(target, filter, shift, 0, es1, es2);
            spu::decode_block(v, b.bytes.data());
            for (int i = 0; i < 28; ++i) {
                ASSERT_EQ(spu::decoded(v)[i], b.expected[i]) << "filter " << filter << " shift " << shift << " i " << i;
                // The encoder tracks the waveform, so the codec itself is sane.
                ASSERT_LE(std::abs(b.expected[i] - target[i]), (4096 >> shift) / 2 + 1) << filter << "/" << shift;
            }
        }
    }
}

TEST(SpuAdpcm, HandComputedSamplesAndHeaderEdges)
{
    struct Case {
        uint8_t header;
        uint8_t byte;   // repeated in all 14 data bytes
        int16_t s1, s2; // history before the block
        int16_t first, second;
    };
    const Case cases[] = {
        {0x00, 0x87, 0, 0, 28672, -32768},     // shift 0: nibble 7 and -8 fill the sample's top bits
        {0x0C, 0x87, 0, 0, 7, -8},             // shift 12: the nibble itself
        {0x0F, 0x87, 0, 0, 7, -8},             // shift 15 behaves as 12
        {0x10, 0x00, 1000, 0, 938, 879},       // filter 1: s1 * 60/64, rounded
        {0x5C, 0x11, 1000, 500, 1, 1},         // filter 5 (header 0x50-0x5F) has no prediction
        {0x20, 0x00, 20000, -20000, 32767, 32767}, // filter 2 saturates
    };
    for (const Case& c : cases) {
        spu::SpuVoice v{};
        v.s1 = c.s1;
        v.s2 = c.s2;
        uint8_t block[16];
        block[0] = c.header;
        block[1] = 0;
        std::fill(block + 2, block + 16, c.byte);
        spu::decode_block(v, block);
        EXPECT_EQ(spu::decoded(v)[0], c.first) << std::hex << int(c.header);
        EXPECT_EQ(spu::decoded(v)[1], c.second) << std::hex << int(c.header);
    }
}

// The fast decoder against the step-by-step one: every header byte (all filters, the
// headers without a filter, shifts above 12), random data and histories with a fixed
// seed, and blocks built to saturate, in both directions and in the middle of a block.
// Two blocks decoded together give what each gives alone, for every pair of filters
// (filter 5 stands for the headers without one), with and without saturation.
TEST(SpuAdpcm, PairDecodeMatchesSingleDecodes)
{
    uint32_t seed = 0x0BADF00D;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    int saturated = 0;
    for (int fa = 0; fa < 6; ++fa) {
        for (int fb = 0; fb < 6; ++fb) {
            for (int trial = 0; trial < 40; ++trial) {
                uint8_t a[16], b[16];
                a[0] = static_cast<uint8_t>(fa << 4 | (trial % 13));
                b[0] = static_cast<uint8_t>(fb << 4 | ((trial * 5) % 13));
                a[1] = b[1] = 0;
                for (int i = 2; i < 16; ++i) {
                    a[i] = trial % 4 == 3 ? 0x77 : static_cast<uint8_t>(next());
                    b[i] = trial % 4 == 2 ? 0x88 : static_cast<uint8_t>(next());
                }
                const int32_t h[4] = {static_cast<int16_t>(next()), static_cast<int16_t>(next()),
                                      static_cast<int16_t>(next()), static_cast<int16_t>(next())};
                int32_t s1a = h[0], s2a = h[1], s1b = h[2], s2b = h[3];
                int32_t p1a = h[0], p2a = h[1], p1b = h[2], p2b = h[3];
                int16_t out_a[28], out_b[28], plain_a[28], plain_b[28];
                spu::decode_samples_pair(a, s1a, s2a, out_a, b, s1b, s2b, out_b);
                spu::decode_samples_plain(a, p1a, p2a, plain_a);
                spu::decode_samples_plain(b, p1b, p2b, plain_b);
                for (int i = 0; i < 28; ++i) {
                    ASSERT_EQ(out_a[i], plain_a[i]) << "filters " << fa << "/" << fb << " trial " << trial << " i " << i;
                    ASSERT_EQ(out_b[i], plain_b[i]) << "filters " << fa << "/" << fb << " trial " << trial << " i " << i;
                    saturated += plain_a[i] == INT16_MAX || plain_b[i] == INT16_MIN;
                }
                ASSERT_EQ(s1a, p1a);
                ASSERT_EQ(s2a, p2a);
                ASSERT_EQ(s1b, p1b);
                ASSERT_EQ(s2b, p2b);
            }
        }
    }
    EXPECT_GT(saturated, 100);  // the step-by-step path was taken
}

// A block that ends its buffer (the last block of sound RAM): the decoder reads its
// 16 bytes and no more (the address sanitizer checks), for every filter.
TEST(SpuAdpcm, DecodeReadsOnlyTheBlock)
{
    for (int filter = 0; filter < 5; ++filter) {
        const std::unique_ptr<uint8_t[]> block(new uint8_t[16]);
        block[0] = static_cast<uint8_t>(filter << 4 | 6);
        block[1] = 0;
        for (int i = 2; i < 16; ++i) block[i] = static_cast<uint8_t>(0x3C + 17 * i);
        int32_t fs1 = 100, fs2 = -50, ps1 = 100, ps2 = -50;
        int16_t fast[28], plain[28];
        spu::decode_samples(block.get(), fs1, fs2, fast);
        spu::decode_samples_plain(block.get(), ps1, ps2, plain);
        for (int i = 0; i < 28; ++i) ASSERT_EQ(fast[i], plain[i]) << "filter " << filter << " i " << i;
    }
}

TEST(SpuAdpcm, FastDecodeMatchesPlainDecode)
{
    uint32_t seed = 0x5EED1234;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const int16_t histories[][2] = {{0, 0}, {32767, 32767}, {-32768, -32768}, {32767, -32768},
                                    {-32768, 32767}, {1000, -1000}, {-1, 1}, {20000, -20000}};
    int saturated_blocks = 0;
    int blocks = 0;
    auto check = [&](const uint8_t* block, int32_t s1, int32_t s2) {
        int32_t fs1 = s1, fs2 = s2, ps1 = s1, ps2 = s2;
        int16_t fast[28], plain[28];
        spu::decode_samples(block, fs1, fs2, fast);
        spu::decode_samples_plain(block, ps1, ps2, plain);
        ++blocks;
        bool sat = false;
        for (int i = 0; i < 28; ++i) {
            ASSERT_EQ(fast[i], plain[i]) << "header " << std::hex << int(block[0]) << std::dec << " i " << i
                                         << " s1 " << s1 << " s2 " << s2;
            sat = sat || plain[i] == INT16_MAX || plain[i] == INT16_MIN;
        }
        ASSERT_EQ(fs1, ps1);
        ASSERT_EQ(fs2, ps2);
        saturated_blocks += sat;
    };
    uint8_t block[16];
    for (int header = 0; header < 256; ++header) {
        block[0] = static_cast<uint8_t>(header);
        block[1] = 0;
        for (int trial = 0; trial < 24; ++trial) {
            for (int i = 2; i < 16; ++i) block[i] = static_cast<uint8_t>(next());
            const int16_t* h = histories[trial % 8];
            const int32_t s1 = trial < 8 ? h[0] : static_cast<int16_t>(next());
            const int32_t s2 = trial < 8 ? h[1] : static_cast<int16_t>(next());
            check(block, s1, s2);
        }
        // Runs of the largest nibbles of one sign, then the other, from a quiet start.
        for (int split = 0; split <= 14; split += 7) {
            for (int i = 2; i < 16; ++i) block[i] = (i - 2) < split ? 0x77 : 0x88;
            check(block, 0, 0);
            check(block, 30000, 29000);
        }
    }
    EXPECT_EQ(blocks, 256 * (24 + 6));
    // The saturating path was taken in many blocks (any filter at shift 0 saturates here).
    EXPECT_GT(saturated_blocks, 1000);
}

class SpuVoiceTest : public SpuTest {
protected:
    static constexpr uint32_t BLOCK_A = 0x1000;
    static constexpr uint32_t BLOCK_B = 0x1010;

    void key_voice(int voice, uint32_t start, uint32_t repeat, uint16_t pitch = 0x1000)
    {
        wv(voice, V_START, start / 8);
        wv(voice, V_REPEAT, repeat / 8);
        wv(voice, V_PITCH, pitch);
        wv(voice, V_ADSR1, 0x00FF);  // attack rate 0, slowest decay, sustain level 15
        wv(voice, V_ADSR2, 0x1FC0);  // sustain rate 127 (holds), release rate 0
        wv(voice, V_VOL_L, 0x3FFF);
        wv(voice, V_VOL_R, 0x3FFF);
        wr(voice < 16 ? KON_LO : KON_HI, voice < 16 ? 1u << voice : 1u << (voice - 16));
    }

    void enable() { wr(SPUCNT, CNT_ENABLE); wr(MAIN_VOL_L, 0x3FFF); wr(MAIN_VOL_R, 0x3FFF); }

    SpuVoiceState state(int voice)
    {
        SpuVoiceState s;
        spu_get_voice_state(voice, &s);
        return s;
    }
};

TEST_F(SpuVoiceTest, EndBlockWithoutRepeatStopsTheVoiceAfterItsSamples)
{
    put_block(BLOCK_A, constant_block(1, 0, 0x01));  // loop end, no repeat
    enable();
    key_voice(0, BLOCK_A, 0x2000);
    render(28);
    EXPECT_EQ(state(0).active, 1);
    EXPECT_EQ(rd(ENDX_LO) & 1, 1);  // set when the block was decoded
    render(1);                       // the next fetch jumps and releases at level 0
    const SpuVoiceState s = state(0);
    EXPECT_EQ(s.active, 0);
    EXPECT_EQ(s.adsr_level, 0);
    EXPECT_EQ(s.adsr_phase, 3);

    SpuEvent ev[4];
    const uint32_t n = spu_event_get(ev, 4);
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(ev[0].kind, SPU_EVENT_KEY_ON);
    EXPECT_EQ(ev[0].addr, BLOCK_A);
    EXPECT_EQ(ev[1].kind, SPU_EVENT_VOICE_END);
}

TEST_F(SpuVoiceTest, LoopStartRewritesTheRepeatRegisterAndRepeatLoops)
{
    put_block(BLOCK_A, constant_block(1, 0, 0x04));  // loop start
    put_block(BLOCK_B, constant_block(1, 0, 0x03));  // loop end + repeat
    enable();
    key_voice(0, BLOCK_A, 0x5000);
    render(1);
    EXPECT_EQ(rd(voice_addr(0, V_REPEAT)), BLOCK_A / 8);
    render(28 * 3);
    const SpuVoiceState s = state(0);
    EXPECT_EQ(s.active, 1);
    EXPECT_EQ(s.repeat_addr, BLOCK_A);
    SpuEvent ev[8];
    const uint32_t n = spu_event_get(ev, 8);
    ASSERT_GE(n, 2u);
    EXPECT_EQ(ev[1].kind, SPU_EVENT_LOOP);
    EXPECT_EQ(ev[1].addr, BLOCK_A);
}

TEST_F(SpuVoiceTest, KeyOnRestartsAndKeyOffReleases)
{
    put_block(BLOCK_A, constant_block(1, 0, 0x03));
    enable();
    key_voice(0, BLOCK_A, BLOCK_A);
    render(10);
    EXPECT_EQ(state(0).adsr_level, 0x7FFF);
    wr(KON_LO, 1);
    SpuVoiceState s = state(0);
    EXPECT_EQ(s.adsr_level, 0);
    EXPECT_EQ(s.adsr_phase, 0);
    EXPECT_EQ(s.sample_index, 28);
    wr(KOFF_LO, 1);
    EXPECT_EQ(state(0).adsr_phase, 3);
    render(1);  // a release from level 0 ends the voice at once
    EXPECT_EQ(state(0).active, 0);
    SpuDebugInfo info;
    spu_debug_info(&info);
    EXPECT_EQ(info.key_on_count, 2u);
}

TEST_F(SpuVoiceTest, PitchCounterSteps)
{
    put_block(BLOCK_A, constant_block(1, 0, 0x03));
    enable();
    const struct {
        uint16_t pitch;
        int frames;
        int index;
        uint32_t counter;
    } cases[] = {
        {0x4000, 5, 0, 0},         // masked to 0: no advance
        {0x0800, 3, 1, 0x800},     // half speed
        {0x1000, 5, 5, 0},
        {0x3FFF, 2, 7, 0xFFE},     // just under 4 steps a frame
    };
    for (const auto& c : cases) {
        key_voice(0, BLOCK_A, BLOCK_A, c.pitch);
        render(c.frames);
        EXPECT_EQ(state(0).sample_index, c.index) << std::hex << c.pitch;
        EXPECT_EQ(state(0).pitch_counter, c.counter) << std::hex << c.pitch;
    }
}

TEST_F(SpuVoiceTest, InterruptOnBlockFetchIsRaisedOnceUntilAcknowledged)
{
    put_block(BLOCK_A, constant_block(1, 0, 0x00));
    put_block(BLOCK_B, constant_block(1, 0, 0x03));
    wr(IRQ_ADDR, BLOCK_B / 8);
    wr(TRANSFER_ADDR, 0x4000 / 8);
    wr(SPUCNT, CNT_ENABLE | CNT_IRQ);
    wr(MAIN_VOL_L, 0x3FFF);
    key_voice(0, BLOCK_A, BLOCK_B);
    render(28);
    EXPECT_EQ(i_stat & (1u << 9), 0u);
    render(1);
    EXPECT_NE(i_stat & (1u << 9), 0u);
    EXPECT_NE(rd(SPUSTAT) & 0x40, 0);
    i_stat = 0;
    render(28 * 2);  // the looping block is fetched again, but the flag is still set
    EXPECT_EQ(i_stat, 0u);
    wr(SPUCNT, CNT_ENABLE);  // acknowledge
    EXPECT_EQ(rd(SPUSTAT) & 0x40, 0);
    wr(SPUCNT, CNT_ENABLE | CNT_IRQ);
    render(28);
    EXPECT_NE(i_stat & (1u << 9), 0u);

    SpuEvent ev[16];
    const uint32_t n = spu_event_get(ev, 16);
    int irqs = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (ev[i].kind != SPU_EVENT_IRQ) continue;
        ++irqs;
        EXPECT_EQ(ev[i].voice, SPU_EVENT_NO_VOICE);
        EXPECT_EQ(ev[i].addr, BLOCK_B);
    }
    EXPECT_EQ(irqs, 2);
}

TEST_F(SpuVoiceTest, EventRingKeepsTheNewestRecords)
{
    SpuEvent none[1];
    EXPECT_EQ(spu_event_get(none, 1), 0u);
    // 65,537 writes keying on 16 voices each: 1,048,592 events.
    for (int i = 0; i < 65537; ++i) wr(KON_LO, 0xFFFF);
    EXPECT_EQ(spu_event_total(), 1048592u);
    std::vector<SpuEvent> out(SPU_EVENT_RING_SIZE + 10);
    const uint32_t n = spu_event_get(out.data(), static_cast<uint32_t>(out.size()));
    EXPECT_EQ(n, SPU_EVENT_RING_SIZE);
    EXPECT_EQ(out[0].seq, 1048592u - SPU_EVENT_RING_SIZE);
    EXPECT_EQ(out[n - 1].seq, 1048591u);
    spu_event_reset();
    EXPECT_EQ(spu_event_total(), 0u);
}

}  // namespace
