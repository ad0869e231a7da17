// DMA transfer engine on a fake clock: when each kind of transfer completes, what it
// moves, the asynchronous MDEC and CD-ROM paths, cancellation and the scheduler hooks.
#include "dma_fixture.h"

#include <cstdio>

using namespace dma_test;

namespace {

// Starts DMA transfers by register writes and checks the cycle at which each completes and the
// words it moved. For the GPU and SPU the CHCR write itself moves the words and only the
// completion waits for the clock; the MDEC and CD-ROM channels move words as run() advances, while
// their device is ready. The fixture's rec holds what the GPU and SPU received and the interrupts
// raised, and supplies the CD words. MADR and BCR must be written before CHCR, as the start bit
// acts at once.
class DmaTransfer : public DmaTest {
protected:
    void SetUp() override
    {
        DmaTest::SetUp();
        dma_write(DPCR, ALL_CHANNELS_ON);
        enable_all_irqs();
    }

    // Ors in START, so callers pass only direction, sync mode and step bits. CHCR goes last
    // because its write begins the transfer with the MADR and BCR then in place.
    void start(uint32_t ch, uint32_t madr, uint32_t bcr, uint32_t chcr)
    {
        dma_write(MADR(ch), madr);
        dma_write(BCR(ch), bcr);
        dma_write(CHCR(ch), chcr | START);
    }

    void fill_cd(uint32_t words)
    {
        for (uint32_t i = 0; i < words; ++i)
            rec.cd_words.push_back(0xCD000000 + i);
    }
};

struct TimingCase {
    const char* name;
    uint32_t channel;
    uint32_t bcr;
    uint32_t chcr;
    int64_t completes_at;
};

// Costs follow the word count: one cycle a GPU word, 48 an SPU word. 0x00040004 is 4 blocks of 4,
// so 16 cycles; 16 SPU words, burst or 8x2, take 16 * 48 = 768. A block size of 0 and a GPU read
// in burst mode complete at once.
const TimingCase k_timing[] = {
    {"gpu burst of 16", 2, 16, FROM_RAM, 16},
    {"gpu blocks 4x4", 2, 0x00040004, FROM_RAM | SYNC1, 16},
    {"gpu block of 0 words", 2, 0, FROM_RAM | SYNC1, 0},
    {"gpu vram read 2x3", 2, 0x00030002, SYNC1, 6},
    {"gpu read in burst mode", 2, 8, 0, 0},
    {"spu 16 words", 4, 16, FROM_RAM, 768},
    {"spu blocks 8x2 from the spu", 4, 0x00020008, SYNC1, 768},
    {"expansion port", 5, 16, FROM_RAM, 0},
    {"ordering-table clear", 6, 16, 0, 0},
};

TEST_F(DmaTransfer, CompletionTimesOfTheImmediateChannels)
{
    for (const TimingCase& c : k_timing) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh device and clock, so completes_at can be an absolute cycle.
        SetUp();
        start(c.channel, 0x1000, c.bcr, c.chcr);
        run(2000);
        EXPECT_EQ(completion_cycle(), c.completes_at);
        EXPECT_EQ(flags(), 1u << c.channel);
        EXPECT_EQ(dma_read(CHCR(c.channel)) & START, 0u);
        EXPECT_EQ(dma_cycles_to_internal_event(), 0xFFFFFFFFu);
        TearDown();
    }
}

TEST_F(DmaTransfer, GpuWordsAndAddresses)
{
    for (uint32_t i = 0; i < 4; ++i)
        poke(0x2000 + 4 * i, 0xA0 + i);
    start(2, 0x80002000, 4, FROM_RAM);
    ASSERT_EQ(rec.gp0.size(), 4u);
    // The top address byte is dropped: 0x80002000 is read from 0x2000, and MADR ends 4 * 4 bytes
    // on at 0x2010.
    EXPECT_EQ(rec.gp0[0], std::make_pair(0x2000u, 0xA0u));
    EXPECT_EQ(rec.gp0[3], std::make_pair(0x200Cu, 0xA3u));
    EXPECT_EQ(dma_read(MADR(2)), 0x2010u);

    // Step back, and VRAM read-back into RAM.
    start(2, 0x200C, 2, FROM_RAM | 0x2);
    // Bit 1 of CHCR steps the address down, so MADR ends one word below the last one sent.
    EXPECT_EQ(rec.gp0[4].first, 0x200Cu);
    EXPECT_EQ(rec.gp0[5].first, 0x2008u);
    EXPECT_EQ(dma_read(MADR(2)), 0x2004u);
    start(2, 0x3000, 0x00010002, SYNC1);
    EXPECT_NE(peek(0x3000), 0u);
    EXPECT_EQ(dma_read(MADR(2)), 0x3008u);

    // A burst with BCR 0 sends 65,536 words.
    rec.gp0.clear();
    start(2, 0, 0, FROM_RAM);
    EXPECT_EQ(rec.gp0.size(), 0x10000u);
}

TEST_F(DmaTransfer, OrderingTableClear)
{
    start(6, 0x801FFFFC, 4, 0);
    // Each entry points to the one below and the last holds the end mark, so a list walk starting
    // at the top runs through the table. Unlike on the GPU and SPU channels, MADR keeps the value
    // written.
    EXPECT_EQ(peek(0x1FFFFC), 0x1FFFF8u);
    EXPECT_EQ(peek(0x1FFFF8), 0x1FFFF4u);
    EXPECT_EQ(peek(0x1FFFF4), 0x1FFFF0u);
    EXPECT_EQ(peek(0x1FFFF0), 0xFFFFFFu);
    EXPECT_EQ(dma_read(MADR(6)), 0x801FFFFCu);
}

TEST_F(DmaTransfer, SpuWordsBothWays)
{
    poke(0x4000, 0x11111111);
    poke(0x4004, 0x22222222);
    start(4, 0x4000, 2, FROM_RAM);
    EXPECT_EQ(rec.spu_in, (std::vector<uint32_t>{0x11111111, 0x22222222}));
    EXPECT_EQ(dma_read(MADR(4)), 0x4008u);
    run(100);
    start(4, 0x5000, 2, 0);
    EXPECT_EQ(peek(0x5000), 0x1000u);
    EXPECT_EQ(peek(0x5004), 0x1001u);
}

TEST_F(DmaTransfer, CancellingDuringTheDelayDropsTheCompletion)
{
    start(4, 0x1000, 16, FROM_RAM);
    run(100);
    // At cycle 100 of 768 the words have moved already; clearing the start bit removes the pending
    // flag, interrupt and event.
    dma_write(CHCR(4), FROM_RAM); // bit 24 clear
    run(2000);
    EXPECT_EQ(flags(), 0u);
    EXPECT_TRUE(rec.irqs.empty());
    EXPECT_EQ(dma_cycles_to_internal_event(), 0xFFFFFFFFu);
}

TEST_F(DmaTransfer, MdecInputAndOutputPacing)
{
    // 32 zero words are 32 commands with nothing to collect: input stays ready.
    start(0, 0x6000, 32, FROM_RAM);
    EXPECT_EQ(dma_cycles_to_internal_event(), 1u);
    run(31);
    EXPECT_EQ(flags(), 0u);
    run(1);
    EXPECT_EQ(completion_cycle(), 32);
    EXPECT_EQ(dma_read(MADR(0)), 0x6080u);

    // Two monochrome blocks of DC 0 give 128 bytes: 32 output words at 14 cycles each.
    rec.irqs.clear();
    // Flags in bits 24 to 30 are cleared by writing ones; the enables in bits 16 to 23 are written
    // again to keep them.
    dma_write(DICR, 0x00FF0000 | 0x7F000000);
    mdec_write(0x1F801820, 0x20000002); // decode 2 words, depth 0
    // Read low half first, the word is a DC of 0 and an end code, one whole block.
    mdec_write(0x1F801820, 0xFE000000);
    mdec_write(0x1F801820, 0xFE000000);
    ASSERT_EQ(mdec_dma_read_ready(), 1);
    uint64_t t0 = psx_cycle_count;
    start(1, 0x7000, 32, 0);
    EXPECT_EQ(dma_cycles_to_internal_event(), 14u);
    run(447);
    EXPECT_EQ(flags(), 0u);
    run(1);
    EXPECT_EQ(completion_cycle(), int64_t(t0 + 448));
    EXPECT_EQ(peek(0x7000), 0x80808080u);
    EXPECT_EQ(dma_read(MADR(1)), 0x7080u);
}

TEST_F(DmaTransfer, MdecWrongDirectionCompletesWithoutMoving)
{
    start(0, 0x6000, 4, 0);
    EXPECT_EQ(dma_cycles_to_internal_event(), 1u);
    run(1);
    EXPECT_EQ(completion_cycle(), 1);
    EXPECT_EQ(dma_read(MADR(0)), 0x6000u);
}

TEST_F(DmaTransfer, CdromStartTowardsTheDriveDoesNothing)
{
    start(3, 0x1000, 512, FROM_RAM);
    EXPECT_EQ(dma_read(CHCR(3)), FROM_RAM);
    EXPECT_EQ(flags(), 0u);
    EXPECT_EQ(dma_cdrom_transfer_active(), 0);
}

struct CdCase {
    const char* name;
    uint32_t madr;
    uint32_t chcr;
    bool captured_before;
    uint32_t logged_length; // 0: not logged
};

// The first case's 2,048 bytes end exactly at 0x1C0000, where the second begins. Stepping back is
// captured beforehand but gets no log entry.
const CdCase k_cd_cases[] = {
    {"below the capture limit", 0x1BF800, 0, true, 2048},
    {"above the capture limit", 0x1C0000, 0, false, 0},
    {"stepping back", 0x1BF800, 0x2, true, 0},
};

TEST_F(DmaTransfer, CdromCaptureAndLog)
{
    for (const CdCase& c : k_cd_cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        uint32_t total_before = cd_dma_log_get_total();
        fill_cd(512);
        // BCR 0 means 512 words here, hence completion at 512 and 2,048 bytes logged; a GPU burst
        // takes the same 0 as 65,536.
        start(3, c.madr, 0, c.chcr);
        EXPECT_EQ(dma_cdrom_transfer_active(), 1);
        run(600);
        EXPECT_EQ(completion_cycle(), 512);
        EXPECT_EQ(peek(c.madr), 0xCD000000u);
        EXPECT_EQ(rec.captured_before.size(), c.captured_before ? 1u : 0u);
        if (c.logged_length) {
            ASSERT_EQ(cd_dma_log_get_total(), total_before + 1);
            int32_t lba = 0;
            uint32_t address = 0, length = 0;
            cd_dma_log_get_entry(total_before, &lba, &address, &length);
            EXPECT_EQ(lba, 100);
            EXPECT_EQ(address, c.madr);
            EXPECT_EQ(length, c.logged_length);
            ASSERT_EQ(rec.captured_on.size(), 1u);
            EXPECT_EQ(rec.captured_on[0].second, c.logged_length);
        } else {
            EXPECT_EQ(cd_dma_log_get_total(), total_before);
            EXPECT_TRUE(rec.captured_on.empty());
        }
        int32_t lba = 0;
        cd_dma_log_get_entry(cd_dma_log_get_total(), &lba, nullptr, nullptr);
        EXPECT_EQ(lba, -1);
        TearDown();
    }
}

TEST_F(DmaTransfer, CdromWaitsForTheDriveWithoutBankingCycles)
{
    start(3, 0x8000, 8, 0);
    EXPECT_EQ(dma_cdrom_transfer_active(), 1);
    EXPECT_EQ(dma_cycles_to_internal_event(), 0xFFFFFFFFu); // drive not ready
    dma_advance(1000);                                      // lost, not banked
    fill_cd(8);
    EXPECT_EQ(dma_cycles_to_internal_event(), 1u);
    // dma_advance() moved only the device, so the clock is set by hand. With banked cycles the 8
    // words would complete sooner than 1008.
    psx_cycle_count = 1000;
    run(7);
    EXPECT_EQ(flags(), 0u);
    run(1);
    EXPECT_EQ(completion_cycle(), 1008);
}

TEST_F(DmaTransfer, CdromStoppedByAPartialWriteWaitsQuietlyAndResumes)
{
    fill_cd(16);
    start(3, 0x8000, 16, 0);
    run(4);
    dma_write_masked(CHCR(3), FROM_RAM, 0x000000FF); // bit 0 set, bit 24 untouched
    EXPECT_EQ(dma_read(CHCR(3)), START | FROM_RAM);
    EXPECT_EQ(dma_cycles_to_internal_event(), 0xFFFFFFFFu);
    EXPECT_EQ(dma_cdrom_transfer_active(), 0);
    run(100);
    // 12 of the 16 words wait at the drive, untouched for 100 cycles. The finish is therefore 4 +
    // 100 + 12 = 116.
    EXPECT_EQ(rec.cd_words.size(), 12u);

    dma_write_masked(CHCR(3), 0, 0x000000FF);
    EXPECT_EQ(dma_cycles_to_internal_event(), 1u);
    run(12);
    EXPECT_EQ(completion_cycle(), 116);
    EXPECT_EQ(peek(0x8000 + 4 * 15), 0xCD00000Fu);
}

TEST_F(DmaTransfer, CdromHistoryKeepsFirstAndLastWords)
{
    fill_cd(30);
    start(3, 0x9000, 10, 0);
    run(20);
    start(3, 0xA000, 20, 0);
    run(30);
    const CdromDmaHistoryEntry* ring = nullptr;
    ASSERT_EQ(dma_debug_get_cdrom_history(&ring), 2u);
    const CdromDmaHistoryEntry& a = ring[0];
    EXPECT_EQ(a.moved_words, 10u);
    EXPECT_EQ(a.first_count, 10u);
    EXPECT_EQ(a.last_count, 10u);
    EXPECT_EQ(a.last_words[9], 0xCD000009u);
    EXPECT_EQ(a.completed, 1u);
    EXPECT_EQ(a.final_addr, 0x9028u);
    const CdromDmaHistoryEntry& b = ring[1];
    // The second transfer moved words 10 to 29. Its first 16 end at word 25, and its last 16 start
    // at its fifth word, 14.
    EXPECT_EQ(b.first_words[15], 0xCD000000u + 10 + 15);
    EXPECT_EQ(b.last_words[0], 0xCD000000u + 10 + 4);
    EXPECT_EQ(b.last_words[15], 0xCD000000u + 10 + 19);

    // A cancelled transfer closes its entry with completed 0 at MADR.
    fill_cd(4);
    start(3, 0xB000, 16, 0);
    run(4);
    dma_write(CHCR(3), 0);
    ASSERT_EQ(dma_debug_get_cdrom_history(&ring), 3u);
    EXPECT_EQ(ring[2].completed, 0u);
    EXPECT_EQ(ring[2].final_addr, 0xB010u);
    EXPECT_EQ(ring[2].moved_words, 4u);
}

TEST_F(DmaTransfer, CdromHistoryKeepsTheNewestAfterWrapping)
{
    const CdromDmaHistoryEntry* ring = nullptr;
    for (uint32_t i = 0; i < CDROM_DMA_HISTORY_SIZE + 2; ++i) {
        rec.cd_words.push_back(0xCD000000 + i);
        start(3, 0x9000, 1, 0);
        run(8);
    }
    // The return value counts transfers, not used slots; the entry numbered seq sits in slot seq %
    // CDROM_DMA_HISTORY_SIZE.
    ASSERT_EQ(dma_debug_get_cdrom_history(&ring), CDROM_DMA_HISTORY_SIZE + 2);
    // The two newest took the places of the two oldest.
    EXPECT_EQ(ring[0].seq, CDROM_DMA_HISTORY_SIZE);
    EXPECT_EQ(ring[0].first_words[0], 0xCD000000u + CDROM_DMA_HISTORY_SIZE);
    EXPECT_EQ(ring[1].seq, CDROM_DMA_HISTORY_SIZE + 1);
    EXPECT_EQ(ring[2].seq, 2u);
    EXPECT_EQ(ring[2].first_words[0], 0xCD000002u);
}

TEST_F(DmaTransfer, InsaneLengthEndsTheRun)
{
    dma_write(MADR(4), 0);
    dma_write(BCR(4), 0x01001000);
    // EXPECT_EXIT runs the write in a child process, so the exit does not end the test program.
    // 0x100 blocks of 0x1000 words give the 0x100000 in the message.
    EXPECT_EXIT(dma_write(CHCR(4), START | FROM_RAM | SYNC1), ::testing::ExitedWithCode(1),
                "DMA ch4 insane transfer length 0x100000 words \\(MADR=0x00000000 BCR=0x01001000 "
                "CHCR=0x01000201\\)");
}

TEST_F(DmaTransfer, InterruptHooksEstimateAndFilterByEnable)
{
    EXPECT_EQ(dma_cycles_to_irq(0x8), 0xFFFFFFFFu);
    start(4, 0x1000, 16, FROM_RAM); // 768 cycles
    start(2, 0x1000, 100, FROM_RAM); // 100 cycles
    EXPECT_EQ(dma_cycles_to_irq(0x8), 100u);
    // 0x7F7 has each of the low 11 bits but bit 3, the DMA interrupt, so no estimate applies.
    EXPECT_EQ(dma_cycles_to_irq(0x7F7), 0xFFFFFFFFu);
    // Bit 23 is the master enable and bit 20 is channel 4's, so the GPU's nearer completion at 100
    // is passed over.
    dma_write(DICR, 0x00900000); // only the SPU channel delivers
    EXPECT_EQ(dma_cycles_to_deliverable_irq(0x8), 768u);
    dma_write(DICR, 0x00100000); // master enable off
    EXPECT_EQ(dma_cycles_to_deliverable_irq(0x8), 0xFFFFFFFFu);
    EXPECT_EQ(dma_cycles_to_irq(0x8), 100u);

    // The asynchronous estimate is words left less credit held.
    start(3, 0x1000, 40, 0);
    // No CD words are waiting, yet this estimate counts 40 words at a cycle each;
    // dma_cycles_to_internal_event() reports no event for a drive that is not ready.
    EXPECT_EQ(dma_cycles_to_irq(0x8), 40u);

    DmaDebugState st;
    ASSERT_EQ(dma_debug_get_state(&st), &st);
    EXPECT_EQ(st.channels[3].active, 1u);
    EXPECT_EQ(st.channels[3].remaining_words, 40u);
    EXPECT_EQ(st.channels[4].remaining_words, 16u);
    EXPECT_EQ(st.channels[4].cycles_accum, 768u);
    EXPECT_EQ(dma_debug_get_state(nullptr), nullptr);
}

} // namespace
