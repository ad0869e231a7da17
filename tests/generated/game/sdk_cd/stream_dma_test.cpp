/*
 * Runs the guest routine that starts a channel 3 DMA read against scripted registers and checks
 * what it writes to them. The fixture fills in the register pointers and the values the routine
 * will read, and start() makes the call. Each test scripts the channel's control register first,
 * because the routine polls it before starting and reads it back as its result.
 */
#include "cd_rig.h"

namespace {

using namespace cd_rig;

constexpr uint32_t CHCR3 = 0x1F8010B8, MADR3 = 0x1F8010B0, BCR3 = 0x1F8010B4, DPCR = 0x1F8010F0, DICR = 0x1F8010F4;

class StreamDmaTest : public CdLibraryTest {
protected:
    void SetUp() override
    {
        CdLibraryTest::SetUp();
        poke(STREAM_CD_INDEX_WORD, CD_REG0);
        poke(STREAM_DPCR_WORD, DPCR);
        poke(STREAM_DICR_WORD, DICR);
        seam_values(CD_REG0, {0x18, 0x58});
        seam_values(DPCR, {0x0800});
    }
    uint32_t start(uint32_t flag)
    {
        // The fifth and sixth arguments, the control word and the completion flag, go on the stack
        // at sp+16 and sp+20.
        poke(STACK + 16, 0x11000000);
        poke(STACK + 20, flag);
        return run(STREAM_DMA_START, {3, 0x80190000, 0, 8});
    }
};

TEST_F(StreamDmaTest, WaitsForTheChannelAndTheFifoThenStarts)
{
    seam_values(CHCR3, {CHCR_BUSY, CHCR_BUSY, 0, 0x11000000});
    EXPECT_EQ(start(1), 0x11000000u);
    // 0x0800 was read, and bit 15, the enable of channel 3, is added.
    EXPECT_EQ(writes_to(DPCR), std::vector<uint32_t>{0x8800});
    EXPECT_EQ(writes_to(MADR3), std::vector<uint32_t>{0x80190000});
    EXPECT_EQ(writes_to(BCR3), std::vector<uint32_t>{8});
    EXPECT_EQ(writes_to(CHCR3), std::vector<uint32_t>{0x11000000});
    ASSERT_EQ(writes_to(DICR + 2).size(), 1u);
    // Bit 3 of the upper half is bit 19 of the register, channel 3's interrupt enable.
    EXPECT_EQ(writes_to(DICR + 2)[0] & 8, 8u);
    EXPECT_EQ(count(BIOS_PRINTF), 0u);
}

TEST_F(StreamDmaTest, ABusyChannelIsReportedAfter65536PollsAndStartedAnyway)
{
    cycle_budget = 20000000000ull;
    seam_values(CHCR3, {CHCR_BUSY});
    start(0);
    size_t polls = 0;
    for (const IoAccess& a : io)
        polls += !a.write && a.address == CHCR3;
    EXPECT_EQ(polls, 1u + 65536u + 1u);  // the first read, the polls, the read-back
    ASSERT_EQ(count(BIOS_PRINTF), 1u);
    EXPECT_EQ(calls_to(BIOS_PRINTF)[0].a[0], DMA_BUSY_FORMAT);
    EXPECT_EQ(calls_to(BIOS_PRINTF)[0].a[1], CHCR_BUSY);
    EXPECT_EQ(writes_to(CHCR3), std::vector<uint32_t>{0x11000000});
    EXPECT_EQ(writes_to(DICR + 2)[0] & 8, 0u);
}

} // namespace
