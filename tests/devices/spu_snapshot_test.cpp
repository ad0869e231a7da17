// SPU snapshot round trip, size checks, mid-block restore and digests; transfers.
#include "spu_fixture.h"

#include "cdrom/cdrom.h"

using namespace spu_test;

namespace {

// Checks that an SPU snapshot together with a copy of sound RAM is enough to resume playback
// exactly, and that transfers into sound RAM wrap and raise interrupts. The snapshot tests start
// two looping voices with reverb, capture the state at some frame, render on, then restore and
// compare the frames. The snapshot block does not carry sound RAM, so the helpers save and restore
// the two separately. The transfer tests write through the FIFO and DMA ports and look at the
// bytes in RAM.
constexpr uint32_t BLOCK = 0x2000;

class SpuSnapshot : public SpuTest {
protected:
    void start_voices()
    {
        int16_t s1 = 0, s2 = 0;
        int16_t target[28];
        // A ramp from -9000 to 9000 in steps of 3000, four times per block.
        for (int i = 0; i < 28; ++i) target[i] = static_cast<int16_t>((i % 7) * 3000 - 9000);
        put_block(BLOCK, encode_block(target, 1, 1, 0x07, s1, s2));  // loop start + end + repeat
        for (int voice : {0, 7}) {
            wv(voice, V_START, BLOCK / 8);
            // 0x1000 is one sample per frame, so voice 0 moves 0.625 and voice 7 about 1.19
            // samples per frame.
            wv(voice, V_PITCH, voice == 0 ? 0x0A00 : 0x1300);
            wv(voice, V_ADSR1, 0x0A8F);
            wv(voice, V_ADSR2, 0x5FC5);
            wv(voice, V_VOL_L, 0x3000);
            wv(voice, V_VOL_R, 0xC00A);  // sweeping
        }
        wr(MAIN_VOL_L, 0x3FFF);
        wr(MAIN_VOL_R, 0x3FFF);
        wr(EON_LO, 0x81);
        rev_regs();
        wr(SPUCNT, CNT_ENABLE | CNT_REVERB | (3 << 10));
        // Key-on comes last, once the voices, volumes and reverb are set. 0x81 is bits 0 and 7,
        // the two voices above.
        wr(KON_LO, 0x81);
    }
    void rev_regs()
    {
        // Gives the 32 halfword registers distinct values, 0x0100 up to 0x128F, so a mix-up
        // between two of them would show.
        for (int r = 0; r < 32; ++r) wr(REVERB_REGS + 2 * r, static_cast<uint16_t>(0x0100 + r * 0x91));
        wr(REVERB_BASE, 0x6000);
        wr(REVERB_VOL_L, 0x2000);
        wr(REVERB_VOL_R, 0x2000);
    }
    std::vector<uint8_t> snap()
    {
        std::vector<uint8_t> s(spu_snapshot_bytes());
        spu_snapshot_write(s.data());
        return s;
    }
    std::vector<uint8_t> ram() { return {spu_get_ram_ptr(), spu_get_ram_ptr() + spu_get_ram_bytes()}; }
    void restore(const std::vector<uint8_t>& s, const std::vector<uint8_t>& r)
    {
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(spu_snapshot_read(s.data(), static_cast<uint32_t>(s.size())), 1);
        std::copy(r.begin(), r.end(), spu_get_ram_ptr());
    }
    static bool same(const std::vector<SpuStereoFrame>& a, const std::vector<SpuStereoFrame>& b)
    {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].left != b[i].left || a[i].right != b[i].right) return false;
        }
        return true;
    }
};

TEST_F(SpuSnapshot, RoundTripContinuesIdentically)
{
    EXPECT_EQ(spu_snapshot_bytes(), 3120u);
    start_voices();
    render(1001);
    const auto s = snap();
    const auto r = ram();
    const auto a = render(3000);
    const auto s_after = snap();

    // Wipes the live state, so what follows can come only from s and r.
    spu_init();
    restore(s, r);
    EXPECT_EQ(snap(), s);
    const auto b = render(3000);
    EXPECT_TRUE(same(a, b));
    // The state after the second run must match too, since equal output could hide a difference
    // that shows later.
    EXPECT_EQ(snap(), s_after);
}

// The snapshot's bytes are a save-state format: a fixed scene always gives the same block.
TEST_F(SpuSnapshot, FixedSceneGivesTheSameBytes)
{
    start_voices();
    render(1001);
    const auto s = snap();
    EXPECT_EQ(crc32_compute(s.data(), s.size()), 0xEB81C4C0u);
}

TEST_F(SpuSnapshot, MidBlockRestoreDoesNotRefetch)
{
    start_voices();
    render(5);  // voice 0 (pitch 0x0A00) is inside its first block
    const auto s = snap();
    const auto r = ram();
    const auto a = render(8);
    restore(s, r);
    // Must follow restore, which rewrites RAM. With the block zeroed, equal output means the
    // decoded samples came from the snapshot. After 13 frames voice 0 is about 8 samples in and
    // voice 7 about 15, both short of the 28 where a fetch is due.
    std::fill(spu_get_ram_ptr() + BLOCK, spu_get_ram_ptr() + BLOCK + 16, 0);
    const auto b = render(8);
    SpuVoiceState v0;
    spu_get_voice_state(0, &v0);
    EXPECT_LT(v0.sample_index, 28);
    // Voice 7 moves faster but both stay within their decoded block over these frames.
    SpuVoiceState v7;
    spu_get_voice_state(7, &v7);
    EXPECT_LT(v7.sample_index, 28);
    EXPECT_TRUE(same(a, b));
}

TEST_F(SpuSnapshot, WrongSizeOrNullIsRefusedAndChangesNothing)
{
    start_voices();
    render(100);
    uint32_t before[3];
    spu_snapshot_part_digests(before);
    // One byte longer than a snapshot, so both wrong sizes below stay inside the buffer.
    std::vector<uint8_t> junk(3121, 0xA5);
    EXPECT_EQ(spu_snapshot_read(junk.data(), 3119), 0);
    EXPECT_EQ(spu_snapshot_read(junk.data(), 3121), 0);
    EXPECT_EQ(spu_snapshot_read(nullptr, 3120), 0);
    spu_snapshot_write(nullptr);
    uint32_t after[3];
    spu_snapshot_part_digests(after);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(before[i], after[i]);
}

TEST_F(SpuSnapshot, DigestsCoverTheirParts)
{
    uint32_t a[3], b[3];
    spu_snapshot_part_digests(a);
    wr(CD_VOL_L, 0x1234);  // register part only
    spu_snapshot_part_digests(b);
    EXPECT_NE(a[0], b[0]);
    EXPECT_EQ(a[1], b[1]);
    EXPECT_EQ(a[2], b[2]);
    wr(TRANSFER_ADDR, 0x100);  // the register and transfer_addr in the last part
    // Now a is the newer digest and b the one from before the address write.
    spu_snapshot_part_digests(a);
    EXPECT_NE(a[2], b[2]);
    EXPECT_EQ(a[1], b[1]);
}

TEST_F(SpuSnapshot, HostileFieldsAreBroughtIntoRange)
{
    // All bytes 0xFF: huge addresses, indexes and counters must not reach outside the SPU's arrays.
    std::vector<uint8_t> s(3120, 0xFF);
    ASSERT_EQ(spu_snapshot_read(s.data(), 3120), 1);
    // Rendering and both transfer ports run on the restored values, so indexes and addresses are
    // really used.
    render(2000);
    wr(FIFO, 0x1234);
    spu_dma_write(0x01020304);
    SpuVoiceState v;
    spu_get_voice_state(23, &v);
    // 28 is a legal index: it means the block is used up and the next one is due.
    EXPECT_LE(v.sample_index, 28);
    EXPECT_LT(v.cur_addr, SPU_RAM_BYTES);
}

class SpuTransfer : public SpuTest {};

TEST_F(SpuTransfer, FifoAndDmaStoreAtTheEndAndWrap)
{
    wr(TRANSFER_ADDR, 0xFFFF);  // 0x7FFF8
    // Four halfwords fill 0x7FFF8 to 0x7FFFF, stored low byte first, so 0xBEEF ends the RAM as EF
    // BE.
    for (uint16_t v : {0x1111, 0x2222, 0x3333, 0xBEEF}) wr(FIFO, v);
    EXPECT_EQ(spu_get_ram_ptr()[0x7FFFE], 0xEF);
    EXPECT_EQ(spu_get_ram_ptr()[0x7FFFF], 0xBE);
    wr(FIFO, 0x4444);  // wrapped to 0
    EXPECT_EQ(spu_get_ram_ptr()[0], 0x44);

    wr(TRANSFER_ADDR, 0xFFFF);
    spu_dma_write(0xAAAAAAAA);
    spu_dma_write(0x04030201);  // at 0x7FFFC: all four bytes
    EXPECT_EQ(spu_get_ram_ptr()[0x7FFFC], 0x01);
    EXPECT_EQ(spu_get_ram_ptr()[0x7FFFF], 0x04);
    spu_dma_write(0x0D0C0B0A);  // wrapped to 0
    EXPECT_EQ(spu_get_ram_ptr()[0], 0x0A);

    // Rewinds to 0x7FFF8; the third read crosses the end and continues at 0.
    wr(TRANSFER_ADDR, 0xFFFF);
    EXPECT_EQ(spu_dma_read(), 0xAAAAAAAAu);
    EXPECT_EQ(spu_dma_read(), 0x04030201u);
    EXPECT_EQ(spu_dma_read(), 0x0D0C0B0Au);
    EXPECT_EQ(spu_dma_ready(), 1);

    uint8_t peek[16];
    // Only 8 of the 16 bytes lie before the end of RAM, and the returned count says so. peek[4] is
    // the byte at 0x7FFFC.
    EXPECT_EQ(spu_ram_peek(0x7FFF8, peek, 16), 8u);
    EXPECT_EQ(peek[4], 0x01);
    EXPECT_EQ(spu_ram_peek(0x80000, peek, 16), 0u);
    EXPECT_EQ(spu_ram_peek(0, nullptr, 16), 0u);
}

TEST_F(SpuTransfer, DmaAndFifoRaiseTheRamInterrupt)
{
    wr(IRQ_ADDR, 0x0101);  // byte 0x808
    wr(TRANSFER_ADDR, 0x0100);
    wr(SPUCNT, CNT_IRQ);
    spu_dma_write(0);  // 0x800-0x803
    EXPECT_EQ(i_stat & (1u << 9), 0u);
    spu_dma_write(0);  // 0x804-0x807
    EXPECT_EQ(i_stat & (1u << 9), 0u);
    spu_dma_write(0);  // 0x808
    EXPECT_NE(i_stat & (1u << 9), 0u);

    i_stat = 0;
    // Acknowledges the first interrupt, because a flag still set would hold back the second. The
    // address is then moved while interrupts are off.
    wr(SPUCNT, 0);
    wr(TRANSFER_ADDR, 0x0101);
    wr(SPUCNT, CNT_IRQ);  // the control write itself checks the transfer address
    EXPECT_NE(i_stat & (1u << 9), 0u);
}

}  // namespace
