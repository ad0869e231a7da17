// DMA snapshot: exactly 249 bytes, the field layout, refusals, and a linked-list walk
// and a delayed completion resumed after a restore.
#include "dma_fixture.h"

using namespace dma_test;

namespace {

// Saves the DMA state to a byte buffer, loads it back and checks that transfers carry on from the
// same point. The tests start transfers through register writes, keep buffers from take(), and
// call dma_init() before loading, so what follows must come from the buffer. The fixture's rec
// lies outside the device, so it keeps its records across that reset unless a test clears it.
class DmaSnapshot : public DmaTest {
protected:
    void SetUp() override
    {
        DmaTest::SetUp();
        dma_write(DPCR, ALL_CHANNELS_ON);
        enable_all_irqs();
    }

    std::vector<uint8_t> take()
    {
        std::vector<uint8_t> buf(dma_snapshot_bytes());
        dma_snapshot_write(buf.data());
        return buf;
    }

    // An SPU transfer of 3 words, 10 cycles into its 144-cycle delay.
    void start_spu_then_flag()
    {
        dma_write(MADR(4), 0x100);
        dma_write(BCR(4), 3);
        dma_write(CHCR(4), START | FROM_RAM);
        run(10);
    }

    static uint32_t u32_at(const std::vector<uint8_t>& b, size_t off)
    {
        return uint32_t(b[off]) | b[off + 1] << 8 | b[off + 2] << 16 | uint32_t(b[off + 3]) << 24;
    }
};

TEST_F(DmaSnapshot, LayoutAndRefusals)
{
    EXPECT_EQ(dma_snapshot_bytes(), 249u);
    dma_write(MADR(6), 0x123456);
    start_spu_then_flag();
    std::vector<uint8_t> buf = take();
    // Seven channels at 12 bytes each, MADR first, fill bytes 0 to 83, which puts DPCR at 84 and
    // DICR at 88.
    EXPECT_EQ(u32_at(buf, 6 * 12), 0x123456u);
    EXPECT_EQ(u32_at(buf, 84), ALL_CHANNELS_ON);
    EXPECT_EQ(u32_at(buf, 88), 0x00FF0000u); // as stored: no bit 31
    // Delay records are 9 bytes: an active byte, the word count and the cycles left. Seven of them
    // from 186 end at 249, the whole size.
    EXPECT_EQ(buf[186 + 4 * 9], 1u);          // delayed completion of channel 4
    EXPECT_EQ(u32_at(buf, 186 + 4 * 9 + 1), 3u);
    EXPECT_EQ(u32_at(buf, 186 + 4 * 9 + 5), 3u * 48 - 10);

    dma_init();
    std::vector<uint8_t> clean = take();
    EXPECT_EQ(dma_snapshot_read(buf.data(), 248), 0);
    EXPECT_EQ(dma_snapshot_read(buf.data(), 250), 0);
    EXPECT_EQ(dma_snapshot_read(nullptr, 249), 0);
    EXPECT_EQ(take(), clean);
    dma_snapshot_write(nullptr); // no effect
}

TEST_F(DmaSnapshot, RestoredFlagsRaiseNothingAndDelaysResume)
{
    start_spu_then_flag();
    std::vector<uint8_t> pending = take();
    run(200);
    ASSERT_EQ(flags(), 0x10u);
    std::vector<uint8_t> flagged = take();
    ASSERT_EQ(rec.irqs.size(), 1u);

    dma_init();
    ASSERT_EQ(dma_snapshot_read(flagged.data(), flagged.size()), 1);
    // Bit 28 is channel 4's flag (24 + 4), and bit 31 is the summary of the enabled flags.
    EXPECT_EQ(dma_read(DICR), 0x90FF0000u);
    EXPECT_EQ(rec.irqs.size(), 1u); // no interrupt on a restore

    ASSERT_EQ(dma_snapshot_read(pending.data(), pending.size()), 1);
    EXPECT_EQ(flags(), 0u);
    EXPECT_EQ(dma_cycles_to_internal_event(), 3u * 48 - 10);
    run(3 * 48 - 10);
    EXPECT_EQ(flags(), 0x10u);
    EXPECT_EQ(rec.irqs.size(), 2u);
}

TEST_F(DmaSnapshot, LinkedListWalkResumesFromTheSameNode)
{
    // The top byte of a node is its word count and the low 24 bits the next address: two words
    // here, then node 0x1100 with one word and the end mark.
    poke(0x1000, 0x02001100);
    poke(0x1004, 0xA1);
    poke(0x1008, 0xA2);
    poke(0x1100, 0x01FFFFFF);
    poke(0x1104, 0xB1);
    dma_write(MADR(2), 0x1000);
    dma_write(CHCR(2), START | FROM_RAM | SYNC2);
    run(14); // first packet sent at 13
    ASSERT_EQ(rec.gp0.size(), 2u);
    std::vector<uint8_t> mid = take();
    EXPECT_EQ(mid[146], 1u); // walker active
    run(100);
    int64_t done_at = completion_cycle();
    ASSERT_EQ(rec.gp0.size(), 3u);

    dma_init();
    rec = Recorder{};
    // The clock returns to the cycle of the snapshot, so both walks can share one absolute
    // completion cycle.
    psx_cycle_count = 14;
    ASSERT_EQ(dma_snapshot_read(mid.data(), mid.size()), 1);
    EXPECT_EQ(take(), mid);
    run(100);
    ASSERT_EQ(rec.gp0.size(), 1u);
    EXPECT_EQ(rec.gp0[0], std::make_pair(0x1104u, 0xB1u));
    EXPECT_EQ(completion_cycle(), done_at);
    EXPECT_EQ(dma_read(MADR(2)), 0xFFFFFFu);
}

} // namespace
