/*
 * Tests the driver's small register helpers by the values they return and the writes they cause.
 * The SPU accessors take a halfword index from the SPU base, so 0xD3 means 0x1F801C00 + 0x1A6; the
 * DMA priority and bus timing helpers change a few bits and keep the rest.
 */
#include "sound_rig.h"

namespace {

using namespace sound_rig;

TEST_F(SoundTest, FixedDelayReturnsZeroAndLeavesItsWordsBelowTheStack)
{
    EXPECT_EQ(run(FIXED_DELAY, {}), 0u);
    EXPECT_EQ(peek(STACK - 8), 60u);
    // Ends as 13 to the power 61, modulo 2^32.
    uint32_t x = 13;
    for (int i = 0; i < 60; ++i)
        x *= 13;
    EXPECT_EQ(peek(STACK - 4), x);
}

struct AddressCase {
    uint32_t align_enable, index, byte_address, result;
    int32_t written;  // -1: nothing written
};

TEST_F(SoundTest, AddressRegisterWriterRoundsConvertsAndWrites)
{
    // With alignment on, 0x1001 rounds up to 0x1008, which is 0x201 in units of 8. Index -2
    // returns the byte address and -1 the units, both without a write; 0xD3 writes the units and
    // returns the byte address.
    const AddressCase cases[] = {
        {2, 0xFFFFFFFE, 0x1001, 0x1008, -1},
        {2, 0xFFFFFFFF, 0x1001, 0x201, -1},
        {2, 0xD3, 0x1000, 0x1000, 0x200},
        {2, 0xD3, 0x1001, 0x1008, 0x201},
        {0, 0xFFFFFFFE, 0x1001, 0x1001, -1},
        {0, 0xFFFFFFFF, 0x1001, 0x200, -1},
    };
    for (const AddressCase& c : cases) {
        poke(ALIGN_ENABLE, c.align_enable);
        io.clear();
        EXPECT_EQ(run(WRITE_ADDRESS_REGISTER, {c.index, c.byte_address}), c.result) << std::hex << c.byte_address;
        const auto w = io_writes();
        if (c.written < 0) {
            EXPECT_TRUE(w.empty());
        } else {
            ASSERT_EQ(w.size(), 1u);
            EXPECT_EQ(w[0], std::make_pair(SPU_TADDR, static_cast<uint32_t>(c.written)));
        }
    }
}

TEST_F(SoundTest, RegisterWriterShiftsOnlyWhenAsked)
{
    EXPECT_EQ(run(WRITE_REGISTER, {0xD1, 0x1000, 1}), 0x1F801DA2u);
    EXPECT_EQ(run(WRITE_REGISTER, {0xD1, 0x1000, 0}), 0x1F801DA2u);
    EXPECT_EQ(writes_to(0x1F801DA2), (std::vector<uint32_t>{0x200, 0x1000}));
}

TEST_F(SoundTest, RegisterReaderGivesRawOrByteAddress)
{
    seam_values(SPU_TADDR, {0x0123});
    EXPECT_EQ(run(READ_REGISTER, {0xD3, 0xFFFFFFFF}), 0x123u);
    EXPECT_EQ(run(READ_REGISTER, {0xD3, 0}), 0x918u);
}

TEST_F(SoundTest, DmaPriorityClearsBits16To18ThenSetsThreeOrFive)
{
    // The two reads differ in the top byte, which shows that the 3 or 5 is added to a fresh read.
    seam_values(DPCR, {0x0F0F4321, 0x00084321});
    run(DMA_PRIORITY, {1});
    EXPECT_EQ(writes_to(DPCR), (std::vector<uint32_t>{0x0F084321, 0x000B4321}));
    io.clear();
    seam_values(DPCR, {0x0F0F4321, 0x00084321});
    run(DMA_PRIORITY, {0});
    EXPECT_EQ(writes_to(DPCR), (std::vector<uint32_t>{0x0F084321, 0x000D4321}));
}

TEST_F(SoundTest, BusTimingSetsTheWriteAndReadForms)
{
    seam_values(BUS_DELAY, {0x1F0F1234});
    run(BUS_TIMING_WRITE, {});
    run(BUS_TIMING_READ, {});
    // Bits 24 to 27 are cleared before the new bits are set, so a top byte of 0x1F becomes 0x30 or
    // 0x32.
    EXPECT_EQ(writes_to(BUS_DELAY), (std::vector<uint32_t>{0x300F1234, 0x320F1234}));
}

} // namespace
