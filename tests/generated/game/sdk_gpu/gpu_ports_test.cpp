/*
 * Checks the driver's routines that touch the GPU and DMA registers directly. The rig plants the
 * register addresses in RAM words that the routines read, and records each I/O access, so a test
 * can compare the writes by address, value and order. Seams supply the values read from a register
 * where the test needs a chosen answer.
 */
#include "gpu_driver_rig.h"

namespace {

using namespace gpu_rig;
using Writes = std::vector<std::pair<uint32_t, uint32_t>>;

class GpuPortsTest : public GpuDriverTest {};

TEST_F(GpuPortsTest, ReadsGpustatThroughItsAddressWord)
{
    seam_values(GP1, {0x1C2B4321});
    EXPECT_EQ(run(READ_GPUSTAT, {}), 0x1C2B4321u);
}

TEST_F(GpuPortsTest, Gp1WritesKeepTheirParameterByte)
{
    EXPECT_EQ(run(WRITE_GP1, {0x03000001}), 3u);
    // The whole word goes to GP1, but only its low byte is kept, at the index given by the command
    // byte: 0x08000123 stores 0x23 at entry 8.
    EXPECT_EQ(run(WRITE_GP1, {0x08000123}), 8u);
    EXPECT_EQ((Writes{{GP1, 0x03000001}, {GP1, 0x08000123}}), io_writes());
    EXPECT_EQ(peek_byte(GP1_PARAMS + 3), 1u);
    EXPECT_EQ(peek_byte(GP1_PARAMS + 8), 0x23u);
    EXPECT_EQ(run(GP1_PARAMETER, {3}), 1u);
    EXPECT_EQ(run(GP1_PARAMETER, {8}), 0x23u);
    // The command byte is not masked: 0x100 reads the byte after the table.
    poke_byte(GP1_PARAMS + 0x100, 0x5A);
    EXPECT_EQ(run(GP1_PARAMETER, {0x100}), 0x5Au);
}

TEST_F(GpuPortsTest, SendsWordsByCpuAfterTurningDmaOff)
{
    constexpr uint32_t WORDS = 0x80100000;
    poke_words(WORDS, {0xE1000600, 0xE3000000, 0xE4077E7F});
    EXPECT_EQ(run(SEND_WORDS, {WORDS, 0}), 0u);
    // Even with no words to send, DMA is turned off first.
    EXPECT_EQ((Writes{{GP1, GP1_DMA_OFF}}), io_writes());
    io.clear();
    EXPECT_EQ(run(SEND_WORDS, {WORDS, 3}), 0u);
    EXPECT_EQ((Writes{{GP1, GP1_DMA_OFF}, {GP0, 0xE1000600}, {GP0, 0xE3000000}, {GP0, 0xE4077E7F}}), io_writes());
}

TEST_F(GpuPortsTest, StartsALinkedListOnChannelTwo)
{
    constexpr uint32_t LIST = 0x80100000;
    // A lone end marker with a word count of zero gives the started channel nothing to send.
    poke(LIST, 0x00FFFFFF);
    run(START_LIST, {LIST});
    EXPECT_EQ((Writes{{GP1, GP1_DMA_TO_GP0}, {DMA2_MADR, LIST}, {DMA2_BCR, 0}, {DMA2_CHCR, CHCR_LIST_FROM_RAM}}),
              io_writes());
}

TEST_F(GpuPortsTest, InformationQueryMasksTo24Bits)
{
    seam_values(GP0, {0xAB123456});
    EXPECT_EQ(run(GPU_INFO, {5}), 0x123456u);
    EXPECT_EQ((Writes{{GP1, 0x10000005}}), io_writes());
}

TEST_F(GpuPortsTest, ClearsAnOrderingTableByChannelSix)
{
    constexpr uint32_t TABLE = 0x80100000;
    poke_words(TABLE, {1, 2, 3, 4});
    EXPECT_EQ(run(CLEAR_ORDERING_TABLE, {TABLE, 4}), 4u);
    const Writes w = io_writes();
    ASSERT_GE(w.size(), 5u);
    EXPECT_EQ(w[0].first, DPCR);
    EXPECT_NE(w[0].second & DPCR_DMA6_ENABLE, 0u);
    // The channel starts at the last entry and works downwards, so each entry points to the one
    // before it and the first becomes the end marker. The write to CHCR comes last because it
    // starts the transfer.
    EXPECT_EQ((Writes{{DMA6_CHCR, 0}, {DMA6_MADR, TABLE + 12}, {DMA6_BCR, 4}, {DMA6_CHCR, CHCR_OT_CLEAR}}),
              Writes(w.begin() + 1, w.begin() + 5));
    EXPECT_EQ(peek(TABLE), 0x00FFFFFFu);
    EXPECT_EQ(peek(TABLE + 4), TABLE & 0xFFFFFF);
    EXPECT_EQ(peek(TABLE + 12), (TABLE + 8) & 0xFFFFFF);
    EXPECT_EQ(peek(TIMEOUT_DEADLINE), vblank + TIMEOUT_VBLANKS);
}

TEST_F(GpuPortsTest, ClearOfOneEntryMakesTheEndMarker)
{
    constexpr uint32_t TABLE = 0x80100000;
    poke(TABLE, 0x12345678);
    EXPECT_EQ(run(CLEAR_ORDERING_TABLE, {TABLE, 1}), 1u);
    EXPECT_EQ(writes_to(DMA6_MADR), std::vector<uint32_t>{TABLE});
    EXPECT_EQ(writes_to(DMA6_BCR), std::vector<uint32_t>{1});
    EXPECT_EQ(peek(TABLE), 0x00FFFFFFu);
}

TEST_F(GpuPortsTest, ClearGivesUpWhenChannelSixStaysBusy)
{
    seam(DMA6_CHCR, [](unsigned) { return CHCR_BUSY | CHCR_OT_CLEAR; });
    // Time has to advance with each frame sync call, or the vblank deadline would not be reached
    // while the channel stays busy.
    vblank_step = 1;
    EXPECT_EQ(run(CLEAR_ORDERING_TABLE, {0x80100000, 8}), 0xFFFFFFFFu);
    EXPECT_EQ(count(BIOS_PRINTF), 1u);
}

// The GPU emulation refuses GP1 0x09 outright, so the probes that select the type send their GP1
// words to a RAM word instead; the GPU's own answers come through the seams.
TEST_F(GpuPortsTest, TypeProbe)
{
    constexpr uint32_t GP1_SCRATCH = 0x80100100;
    // The answer counts by its low 24 bits, so 0x1000002 is read as 2. Only that answer together
    // with 8 in the mode selects the type; mode 8 with answer 1 does not.
    struct Case {
        uint32_t mode, answer, expected;
        bool select;
    } cases[] = {
        {8, 2, 2, true}, {0, 2, 1, false}, {0xF8, 0x1000002, 2, true}, {8, 1, 0, false}, {0, 0, 0, false},
    };
    for (const Case& c : cases) {
        io.clear();
        poke(GP1_WORD, c.select ? GP1_SCRATCH : GP1);
        seam_values(GP0, {c.answer});
        seam_values(GP1, {0x1C00F5A5});
        EXPECT_EQ(run(PROBE_GPU_TYPE, {c.mode}), c.expected) << c.mode << "/" << c.answer;
        Writes expected;
        // The information query goes to the scratch word too, so what remains there is the last
        // word sent.
        if (c.select)
            EXPECT_EQ(peek(GP1_SCRATCH), 0x09000001u);
        else
            expected.push_back({GP1, 0x10000007});
        if (!c.select && c.expected == 0)
            expected.push_back({GP0, 0xE1001000 | 0x35A5});
        EXPECT_EQ(expected, io_writes());
    }
}

} // namespace
