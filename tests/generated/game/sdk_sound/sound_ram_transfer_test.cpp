/*
 * Checks how the driver moves blocks between main RAM and sound RAM, by halfword writes to the
 * SPU's FIFO register or by DMA channel 4. Register reads come from planted value lists, and the
 * logged writes are compared with the expected ones. A checked DMA transfer goes in order: set the
 * address, prepare the direction and mode, then start the channel; DMA_DONE later turns the mode
 * off and reports the end. A wait that never succeeds gives up after 3,841 reads.
 */
#include "sound_rig.h"

namespace {

using namespace sound_rig;

constexpr uint32_t SOURCE = 0x80100000;

class TransferTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        // The last value of a list repeats once the earlier ones are used, so both registers read
        // as idle, with no transfer mode set, until a test plants other values.
        seam_values(SPUSTAT, {0});
        seam_values(SPUCNT, {0xC000});
        for (uint32_t i = 0; i < 160; i += 2)
            poke_half(SOURCE + i, 0x1100 + i);
    }
    // Runs the transfer commands with the caller's slots at sp holding the words.
    uint32_t command(std::initializer_list<uint32_t> slots)
    {
        uint32_t a = STACK;
        for (uint32_t w : slots) {
            poke(a, w);
            a += 4;
        }
        // The routine gets no register arguments; it reads the command number and its operands
        // from the stack at sp, which run() sets to STACK.
        return run(TRANSFER_COMMAND, {});
    }
};

TEST_F(TransferTest, IoUploadSendsChunksOf64Bytes)
{
    struct Case {
        uint32_t bytes, halfwords;
        std::vector<uint32_t> sends;
    };
    // 130 bytes go as chunks of 64, 64 and 2, each with its own 0xC010 write; 3 bytes round up to
    // 2 halfwords.
    const Case cases[] = {
        {130, 65, {0xC010, 0xC010, 0xC010}},
        {3, 2, {0xC010}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        io.clear();
        poke_half(TRANSFER_ADDRESS, 0x240);
        run(IO_UPLOAD, {SOURCE, c.bytes});
        const auto fifo = writes_to(SPU_FIFO_REG);
        ASSERT_EQ(fifo.size(), c.halfwords) << c.bytes;
        for (uint32_t i = 0; i < c.halfwords; ++i)
            EXPECT_EQ(fifo[i], 0x1100 + 2 * i);
        auto cnt = c.sends;
        cnt.push_back(0xC000);
        EXPECT_EQ(writes_to(SPUCNT), cnt);
        EXPECT_EQ(writes_to(SPU_TADDR), (std::vector<uint32_t>{0x240}));
        EXPECT_EQ(peek_half(TRANSFER_ADDRESS), 0x240u);
    }
    EXPECT_EQ(count(BIOS_PRINTF), 0u);
}

TEST_F(TransferTest, ABusyChunkWaitGivesUpAfter3841ReadsWithAReport)
{
    seam_values(SPUSTAT, {0x400});
    run(IO_UPLOAD, {SOURCE, 2});
    // the entry status, 3,841 chunk-wait reads, one end-wait read matching the entry status
    EXPECT_EQ(reads_of(SPUSTAT), 1u + 3841u + 1u);
    const auto print = calls_to(BIOS_PRINTF);
    ASSERT_EQ(print.size(), 1u);
    EXPECT_EQ(print[0].a[0], TIMEOUT_FORMAT);
    EXPECT_EQ(print[0].a[1], CHUNK_WAIT_NAME);
}

TEST_F(TransferTest, AnUnsettledEndStatusIsReportedToo)
{
    // Bit 0x400 is clear in both values, so the chunk wait passes; the status then never returns
    // to the entry value 0x001, and the end wait times out.
    seam_values(SPUSTAT, {0x001, 0x000});
    run(IO_UPLOAD, {SOURCE, 2});
    const auto print = calls_to(BIOS_PRINTF);
    ASSERT_EQ(print.size(), 1u);
    EXPECT_EQ(print[0].a[1], END_WAIT_NAME);
}

TEST_F(TransferTest, StartDmaRoundsTheBlockCountUp)
{
    // A block is 16 words, or 64 bytes, so 65 bytes need 2 blocks and 0x1000 bytes need 0x40.
    const std::pair<uint32_t, uint32_t> cases[] = {{64, 1}, {65, 2}, {0, 0}, {0x1000, 0x40}};
    seam_values(SPUCNT, {0xC020});
    poke(DMA_DIRECTION, 0);
    for (auto [bytes, blocks] : cases) {
        io.clear();
        EXPECT_EQ(command({3, SOURCE, bytes}), 0u);
        EXPECT_EQ(peek(DMA_BLOCK_COUNT), blocks);
        EXPECT_EQ(peek(DMA_RAM_ADDRESS), SOURCE);
        EXPECT_EQ(writes_to(DMA4_MADR), (std::vector<uint32_t>{SOURCE}));
        EXPECT_EQ(writes_to(DMA4_BCR), (std::vector<uint32_t>{(blocks << 16) | 0x10}));
        EXPECT_EQ(writes_to(DMA4_CHCR), (std::vector<uint32_t>{DMA4_WRITE}));
    }
}

TEST_F(TransferTest, StartDmaReadUsesTheReadTimingAndControlWord)
{
    seam_values(SPUCNT, {0xC030});
    seam_values(BUS_DELAY, {0});
    poke(DMA_DIRECTION, 1);
    EXPECT_EQ(command({3, SOURCE, 128}), 0u);
    EXPECT_EQ(writes_to(BUS_DELAY), (std::vector<uint32_t>{0x22000000}));
    EXPECT_EQ(writes_to(DMA4_CHCR), (std::vector<uint32_t>{DMA4_READ}));
}

TEST_F(TransferTest, StartDmaGivesUpWhenTheModeNeverShows)
{
    // The start waits for the write mode, 0x20, to show in SPUCNT; until it does, no channel
    // register or bus timing is touched.
    seam_values(SPUCNT, {0xC000});
    poke(DMA_DIRECTION, 0);
    EXPECT_EQ(command({3, SOURCE, 64}), 0xFFFFFFFEu);
    EXPECT_EQ(reads_of(SPUCNT), 3841u);
    EXPECT_TRUE(io_writes().empty());
}

TEST_F(TransferTest, PrepareCommandsWaitForTheAddressReadBack)
{
    poke_half(TRANSFER_ADDRESS, 0x200);
    // The first read-back misses and the second matches the stored address, so the mode is written
    // only after two reads.
    seam_values(SPU_TADDR, {0x1FF, 0x200});
    EXPECT_EQ(command({1}), 0u);
    EXPECT_EQ(peek(DMA_DIRECTION), 0u);
    EXPECT_EQ(reads_of(SPU_TADDR), 2u);
    EXPECT_EQ(writes_to(SPUCNT), (std::vector<uint32_t>{0xC020}));

    io.clear();
    seam_values(SPUCNT, {0xC020});
    EXPECT_EQ(command({0}), 0u);
    EXPECT_EQ(peek(DMA_DIRECTION), 1u);
    EXPECT_EQ(writes_to(SPUCNT), (std::vector<uint32_t>{0xC030}));
}

TEST_F(TransferTest, APrepareWhoseAddressNeverReadsBackReturnsMinusTwo)
{
    poke_half(TRANSFER_ADDRESS, 0x200);
    seam_values(SPU_TADDR, {0x1FF});
    EXPECT_EQ(command({0}), 0xFFFFFFFEu);
    EXPECT_EQ(reads_of(SPU_TADDR), 3841u);
    // The direction word is set before the wait, so it holds the new direction even though the
    // prepare failed and left SPUCNT alone.
    EXPECT_EQ(peek(DMA_DIRECTION), 1u);
    EXPECT_TRUE(writes_to(SPUCNT).empty());
}

TEST_F(TransferTest, SetAddressStoresRegisterUnits)
{
    // Sound RAM addresses are kept in units of 8 bytes and the remainder is dropped: 0x1001 / 8
    // gives 0x200.
    EXPECT_EQ(command({2, 0x1001}), 0u);
    EXPECT_EQ(peek_half(TRANSFER_ADDRESS), 0x200u);
    EXPECT_EQ(writes_to(SPU_TADDR), (std::vector<uint32_t>{0x200}));
}

TEST_F(TransferTest, UnknownCommandsDoNothing)
{
    for (uint32_t c : {4u, 0xFFFFFFFFu, 0x80000000u}) {
        snapshot_ram();
        EXPECT_EQ(command({c}), 0u);
        EXPECT_TRUE(io_writes().empty());
        // 24 bytes of frame below sp, plus the 4-byte command word that command() itself stores at
        // sp after the snapshot.
        expect_only_changed({{STACK - 24, 28}});
    }
}

TEST_F(TransferTest, UploadByDmaIssuesTheThreeCommands)
{
    poke_half(TRANSFER_ADDRESS, 0x300);
    seam_values(SPU_TADDR, {0x300});
    // The prepare reads 0xC000 and adds the write mode; the start then needs to see 0xC020 read
    // back.
    seam_values(SPUCNT, {0xC000, 0xC020});
    seam_values(BUS_DELAY, {0});
    EXPECT_EQ(run(UPLOAD, {SOURCE, 100}), 100u);
    EXPECT_EQ(writes_to(SPU_TADDR), (std::vector<uint32_t>{0x300}));
    EXPECT_EQ(writes_to(SPUCNT), (std::vector<uint32_t>{0xC020}));
    EXPECT_EQ(writes_to(BUS_DELAY), (std::vector<uint32_t>{0x20000000}));
    EXPECT_EQ(writes_to(DMA4_BCR), (std::vector<uint32_t>{0x20010}));
    EXPECT_EQ(writes_to(DMA4_CHCR), (std::vector<uint32_t>{DMA4_WRITE}));
    // the spilled commands stay in the upload's outgoing slots
    EXPECT_EQ(peek(STACK - 24), 3u);
    EXPECT_EQ(peek(STACK - 20), SOURCE);
    EXPECT_EQ(peek(STACK - 16), 100u);
}

TEST_F(TransferTest, WithTransferModeSetUploadsGoByIoButDownloadsByDma)
{
    poke(TRANSFER_MODE, 1);
    EXPECT_EQ(run(UPLOAD, {SOURCE, 4}), 4u);
    EXPECT_EQ(writes_to(SPU_FIFO_REG).size(), 2u);
    EXPECT_TRUE(writes_to(DMA4_CHCR).empty());

    io.clear();
    poke_half(TRANSFER_ADDRESS, 0x300);
    seam_values(SPU_TADDR, {0x300});
    seam_values(SPUCNT, {0xC000, 0xC030});
    EXPECT_EQ(run(DOWNLOAD, {SOURCE, 64}), 64u);
    EXPECT_EQ(writes_to(SPUCNT), (std::vector<uint32_t>{0xC030}));
    EXPECT_EQ(writes_to(DMA4_CHCR), (std::vector<uint32_t>{DMA4_READ}));
    EXPECT_EQ(writes_to(DMA4_BCR), (std::vector<uint32_t>{0x10010}));
}

TEST_F(TransferTest, UncheckedDmaReadProgramsTheChannelDirectly)
{
    // SPUCNT still reads 0xC000 here, which would make the checked start time out. This routine
    // goes ahead without waiting and leaves the checked path's address and count words as planted.
    poke(DMA_RAM_ADDRESS, 0x1234);
    poke(DMA_BLOCK_COUNT, 7);
    EXPECT_EQ(run(DMA_READ_UNCHECKED, {SOURCE, 0x345, 3}), 1u);
    EXPECT_EQ(writes_to(SPU_TADDR), (std::vector<uint32_t>{0x345}));
    EXPECT_EQ(writes_to(SPUCNT), (std::vector<uint32_t>{0xC030}));
    EXPECT_EQ(writes_to(DMA4_MADR), (std::vector<uint32_t>{SOURCE}));
    EXPECT_EQ(writes_to(DMA4_BCR), (std::vector<uint32_t>{0x30010}));
    EXPECT_EQ(writes_to(DMA4_CHCR), (std::vector<uint32_t>{DMA4_READ}));
    EXPECT_EQ(peek(DMA_DIRECTION), 1u);
    EXPECT_EQ(peek(DMA_RAM_ADDRESS), 0x1234u);
    EXPECT_EQ(peek(DMA_BLOCK_COUNT), 7u);
}

TEST_F(TransferTest, CompletionDelaysAfterAWriteAndDeliversTheEvent)
{
    // The first read supplies the value whose mode bits are cleared; the second confirms the stop.
    seam_values(SPUCNT, {0xC020, 0xC000});
    poke(DMA_DIRECTION, 0);
    poke(STACK - 32, 0);
    run(DMA_DONE, {});
    EXPECT_EQ(peek(STACK - 32), 60u);  // the delay's counter below the callback's frame
    EXPECT_EQ(writes_to(SPUCNT), (std::vector<uint32_t>{0xC000}));
    const auto ev = calls_to(DELIVER_EVENT);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].a[0], SPU_TRANSFER_EVENT_CLASS);
    EXPECT_EQ(ev[0].a[1], SPU_TRANSFER_EVENT_SPEC);
}

TEST_F(TransferTest, CompletionAfterAReadCallsTheTransferCallbackInstead)
{
    constexpr uint32_t CALLBACK = 0x80040000;
    stub_result(CALLBACK, 0x55);
    seam_values(SPUCNT, {0xC030});  // the mode never reads back stopped: a silent give-up
    poke(DMA_DIRECTION, 1);
    poke(TRANSFER_CALLBACK, CALLBACK);
    // The zero survives only if no delay ran: FIXED_DELAY would leave 60 at this address, as it
    // does after a write.
    poke(STACK - 32, 0);
    EXPECT_EQ(run(DMA_DONE, {}), 0x55u);
    EXPECT_EQ(peek(STACK - 32), 0u);
    EXPECT_EQ(reads_of(SPUCNT), 1u + 3841u);
    EXPECT_EQ(count(CALLBACK), 1u);
    EXPECT_EQ(count(DELIVER_EVENT), 0u);
    EXPECT_EQ(count(BIOS_PRINTF), 0u);
}

} // namespace
