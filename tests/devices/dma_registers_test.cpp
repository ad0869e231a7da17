// DMA register file: reset values, decode, DICR acknowledge and master flag, the CHCR
// start gate and the completion interrupt edge.
#include "dma_fixture.h"

using namespace dma_test;

namespace {

using DmaRegisters = DmaTest;

TEST_F(DmaRegisters, ResetValuesAndUnmappedOffsets)
{
    EXPECT_EQ(dma_read(DPCR), 0x07654321u);
    EXPECT_EQ(dma_read(DICR), 0u);

    uint64_t reads = g_io_openbus_reads;
    uint64_t writes = g_io_openbus_writes;
    dma_write(MADR(0) + 12, 0x1234);
    EXPECT_EQ(dma_read(MADR(0) + 12), 0u); // spare slot: not open bus
    EXPECT_EQ(g_io_openbus_reads, reads);
    EXPECT_EQ(g_io_openbus_writes, writes);

    EXPECT_EQ(dma_read(0x1F8010F8), 0u);
    EXPECT_EQ(dma_read(0x1F801081), 0u);
    dma_write(0x1F8010FC, 5);
    EXPECT_EQ(g_io_openbus_reads, reads + 2);
    EXPECT_EQ(g_io_openbus_writes, writes + 1);

    // Registers hold what the guest wrote, unmasked.
    dma_write(MADR(5), 0xFFFFFFFF);
    dma_write(BCR(5), 0xDEADBEEF);
    EXPECT_EQ(dma_read(MADR(5)), 0xFFFFFFFFu);
    EXPECT_EQ(dma_read(BCR(5)), 0xDEADBEEFu);
}

TEST_F(DmaRegisters, StartNeedsTheChannelEnabledAtTheChcrWrite)
{
    dma_write(MADR(6), 0x100);
    dma_write(BCR(6), 2);
    dma_write(CHCR(6), START);
    EXPECT_EQ(dma_read(CHCR(6)), START); // disabled: stays pending
    dma_write(DPCR, ALL_CHANNELS_ON);
    EXPECT_EQ(dma_read(CHCR(6)), START); // a DPCR write starts nothing
    EXPECT_EQ(peek(0x100), 0u);
    dma_write(CHCR(6), START | 0x10000000);
    EXPECT_EQ(dma_read(CHCR(6)), 0u);
    EXPECT_EQ(peek(0x100), 0xFCu);
    EXPECT_EQ(peek(0xFC), 0xFFFFFFu);
}

TEST_F(DmaRegisters, MasterFlagIsComputedOnRead)
{
    dma_write(DICR, 0x8000); // force
    EXPECT_EQ(dma_read(DICR), 0x80008000u);
    dma_write(DICR, 0);

    // Flag 26 pending under the master enable: bit 31 stays set when bit 18 is cleared.
    dma_write(DPCR, ALL_CHANNELS_ON);
    dma_write(DICR, 0x00840000);
    dma_write(BCR(2), 0);
    dma_write(CHCR(2), START | FROM_RAM | SYNC1);
    EXPECT_EQ(dma_read(DICR), 0x84840000u);
    dma_write(DICR, 0x00800000);
    EXPECT_EQ(dma_read(DICR), 0x84800000u);
    EXPECT_EQ(dma_get_dicr(), 0x84800000u);
}

TEST_F(DmaRegisters, DicrWriteAcknowledgesOnlyFlagsWrittenAsOne)
{
    dma_write(DPCR, ALL_CHANNELS_ON);
    enable_all_irqs();
    for (uint32_t ch : {2u, 6u}) {
        dma_write(BCR(ch), ch == 6 ? 1 : 0);
        dma_write(CHCR(ch), START | (ch == 2 ? FROM_RAM | SYNC1 : 0));
    }
    ASSERT_EQ(flags(), 0x44u);
    dma_write(DICR, 0x007F0000); // enables with 0 flags: keeps them, clears bit 23
    EXPECT_EQ(flags(), 0x44u);
    dma_write(DICR, 0x00FF0000 | 0x04000000);
    EXPECT_EQ(flags(), 0x40u);
    // Bits 7-14 never change on a write; bits 0-6 are stored.
    dma_write(DICR, 0x00FF7FFF);
    EXPECT_EQ(dma_read(DICR) & 0x7FFF, 0x7Fu);
}

TEST_F(DmaRegisters, CompletionInterruptOnTheRisingEdgeOnly)
{
    dma_write(DPCR, ALL_CHANNELS_ON);
    dma_write(DICR, 0x00040000); // channel 2 enabled, master enable off
    dma_write(BCR(2), 0);
    dma_write(CHCR(2), START | FROM_RAM | SYNC1);
    EXPECT_EQ(flags(), 0u); // master enable off: no flag
    EXPECT_TRUE(rec.irqs.empty());

    dma_write(DICR, 0x00C40000); // channels 2 and 6 under the master enable
    dma_write(CHCR(2), START | FROM_RAM | SYNC1);
    ASSERT_EQ(rec.irqs.size(), 1u);
    EXPECT_EQ(rec.irqs[0].tag, 0x04u);
    dma_write(BCR(6), 1);
    dma_write(CHCR(6), START);
    EXPECT_EQ(flags(), 0x44u);
    EXPECT_EQ(rec.irqs.size(), 1u); // second completion: master flag already up

    // A completion on a channel whose enable bit is clear sets no flag.
    dma_write(DICR, 0x00C40000 | 0x44000000);
    dma_write(BCR(5), 1);
    dma_write(CHCR(5), START);
    EXPECT_EQ(flags(), 0u);
}

TEST_F(DmaRegisters, EnablingMasterWithAPendingFlagRaisesAtTheWrite)
{
    dma_write(DPCR, ALL_CHANNELS_ON);
    enable_all_irqs();
    dma_write(BCR(6), 1);
    dma_write(CHCR(6), START);
    ASSERT_EQ(rec.irqs.size(), 1u);
    dma_write(DICR, 0x007F0000); // master enable off: flag kept, master flag falls
    EXPECT_EQ(dma_read(DICR) >> 31, 0u);
    dma_write(DICR, 0x00FF0000);
    ASSERT_EQ(rec.irqs.size(), 2u);
    EXPECT_EQ(rec.irqs[1].tag, 0x40u);
    dma_write(DICR, 0x00FF8000); // force while already up: no new edge
    EXPECT_EQ(rec.irqs.size(), 2u);
}

TEST_F(DmaRegisters, NarrowChcrWritesStartOnlyWhenTheyCoverBit24)
{
    dma_write(DPCR, ALL_CHANNELS_ON);
    dma_write(MADR(6), 0x200);
    dma_write(BCR(6), 1);
    dma_write_masked(CHCR(6), 0x01000000, 0x000000FF); // low lane: bit 24 not written
    EXPECT_EQ(dma_read(CHCR(6)), 0u);
    dma_write_masked(CHCR(6), 0x00000002, 0x000000FF);
    EXPECT_EQ(dma_read(CHCR(6)), 2u);
    EXPECT_EQ(peek(0x200), 0u);
    dma_write_masked(CHCR(6), 0x01000000, 0xFF000000);
    EXPECT_EQ(peek(0x200), 0xFFFFFFu);
    EXPECT_EQ(dma_read(CHCR(6)), 2u);

    // Masked DICR writes acknowledge only inside the mask and trace the real mask.
    enable_all_irqs();
    dma_write(CHCR(6), START);
    ASSERT_EQ(flags(), 0x40u);
    dma_write_masked(DICR, 0x40FF0000, 0x00FF0000); // flag lane outside the mask
    EXPECT_EQ(flags(), 0x40u);
    dma_write_masked(DICR, 0x40000000, 0xFF000000);
    EXPECT_EQ(flags(), 0u);
    EXPECT_EQ(dma_read(DICR), 0x00FF0000u);
    const DmaTraceRecord* ring = nullptr;
    uint64_t n = dma_debug_get_trace(&ring);
    const DmaTraceRecord& last = ring[(n - 1) % DMA_TRACE_RING_SIZE];
    EXPECT_EQ(last.kind, uint32_t('W'));
    EXPECT_EQ(last.mask, 0xFF000000u);
    EXPECT_EQ(last.dicr_before, 0xC0FF0000u);
    EXPECT_EQ(last.dicr_after, 0x00FF0000u);
}

TEST_F(DmaRegisters, TraceRingWrapsBySequence)
{
    for (uint32_t i = 0; i < DMA_TRACE_RING_SIZE + 1; ++i)
        dma_write(DICR, 0);
    const DmaTraceRecord* ring = nullptr;
    EXPECT_EQ(dma_debug_get_trace(&ring), DMA_TRACE_RING_SIZE + 1u);
    EXPECT_EQ(ring[0].seq, DMA_TRACE_RING_SIZE);
    EXPECT_EQ(ring[1].seq, 1u);
    dma_debug_clear_trace();
    EXPECT_EQ(dma_debug_get_trace(nullptr), 0u);
}

} // namespace
