/*
 * Converts sector numbers to packed BCD minute, second and frame bytes and back, and exercises the
 * thin wrappers around the mix and DMA routines. Each test pokes emulated memory, runs a routine
 * by address and checks the returned register and the bytes left behind. The wrapper tests stub
 * the callee first, then inspect the arguments recorded for it.
 */
#include "cd_rig.h"

namespace {

using namespace cd_rig;

constexpr uint32_t LOC = 0x80100200;

class PositionsTest : public CdLibraryTest {};

TEST_F(PositionsTest, SectorToLocationWritesBcdFrameFirstAndKeepsTheFourthByte)
{
    // The position is n + 150 frames, at 75 frames a second: 4500 gives 4650 frames, or 62
    // seconds, so 01:02:00. At 449850 the minute reaches 100 and its tens digit spills to hex A.
    struct Case {
        int32_t n;
        uint8_t m, s, f;
    } cases[] = {
        {0, 0x00, 0x02, 0x00},     {16, 0x00, 0x02, 0x16},      {74, 0x00, 0x02, 0x74},
        {75, 0x00, 0x03, 0x00},    {4500, 0x01, 0x02, 0x00},    {-150, 0x00, 0x00, 0x00},
        {-1, 0x00, 0x01, 0x74},    {449849, 0x99, 0x59, 0x74},  {449850, 0xA0, 0x00, 0x00},
    };
    for (const Case& c : cases) {
        // 0x5A is the fourth byte in memory and must survive; the three 0xEE bytes must all be
        // overwritten.
        poke(LOC, 0x5AEEEEEE);
        EXPECT_EQ(run(SECTOR_TO_LOCATION, {static_cast<uint32_t>(c.n), LOC}), LOC);
        EXPECT_EQ(bytes(LOC, 4), (std::vector<uint8_t>{c.m, c.s, c.f, 0x5A})) << c.n;
    }
}

TEST_F(PositionsTest, LocationToSectorTakesDigitsAtFaceValue)
{
    // Digits above nine are not rejected: frame 0x0F counts as 15, and minute 0x0A as 10, giving
    // 45000 - 150 = 44850. The 0xFF in the first case shows that the fourth byte is ignored.
    struct Case {
        uint32_t bytes;  // m, s, f, fourth (little-endian word)
        int32_t n;
    } cases[] = {{0xFF000200, 0}, {0x00000000, -150}, {0x00745999, 449849}, {0x000F0200, 15}, {0x0000000A, 44850}};
    for (const Case& c : cases) {
        poke(LOC, c.bytes);
        EXPECT_EQ(static_cast<int32_t>(run(LOCATION_TO_SECTOR, {LOC})), c.n) << std::hex << c.bytes;
    }
}

TEST_F(PositionsTest, RoundTripGivesTheSectorBack)
{
    // Steps by one near both ends and by 97 between them, which keeps the run short. 449849 is the
    // last sector whose minute fits two decimal digits.
    for (int32_t n = -150; n <= 449849; n += (n < 200 || n > 449700) ? 1 : 97) {
        run(SECTOR_TO_LOCATION, {static_cast<uint32_t>(n), LOC});
        ASSERT_EQ(static_cast<int32_t>(run(LOCATION_TO_SECTOR, {LOC})), n);
    }
}

TEST_F(PositionsTest, WrappersMapTheirCalleesResults)
{
    // The mix wrapper answers 1 even when its callee returns 5, the two sector-data wrappers turn
    // zero into 1, and the wait wrapper passes its result through.
    struct Case {
        uint32_t wrapper, callee, callee_result, result;
    } cases[] = {
        {SET_MIX, WRITE_MIX, 5, 1},          {READ_SECTOR_DATA, DMA_READ, 0, 1},
        {READ_SECTOR_DATA, DMA_READ, 7, 0},  {START_SECTOR_DATA, DMA_READ_START, 0, 1},
        {WAIT_SECTOR_DATA, DMA_WAIT, 0xFFFFFFFF, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SetUp();
        stub_result(c.callee, c.callee_result);
        EXPECT_EQ(run(c.wrapper, {0x80100000, 0x200}), c.result) << std::hex << c.wrapper;
        ASSERT_EQ(count(c.callee), 1u);
        EXPECT_EQ(calls_to(c.callee)[0].a[0], 0x80100000u);
        EXPECT_EQ(calls_to(c.callee)[0].a[1], 0x200u);
    }
}

TEST_F(PositionsTest, DmaCallbackGoesToSlotThree)
{
    stub_result(SET_DMA_CALLBACK, 0x80040000);
    EXPECT_EQ(run(SET_CD_DMA_CALLBACK, {0}), 0x80040000u);
    EXPECT_EQ(calls_to(SET_DMA_CALLBACK)[0].a[0], DMA_SLOT_CD);
    EXPECT_EQ(calls_to(SET_DMA_CALLBACK)[0].a[1], 0u);
}

} // namespace
