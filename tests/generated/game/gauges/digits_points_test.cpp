/*
 * Checks two guest routines by table: one splits a number into decimal digits in a byte buffer and
 * returns how many of them count, the other maps a count to points by bands.
 */
#include "gauges_rig.h"

namespace {

using namespace gauges_rig;

constexpr uint32_t BUFFER = 0x80100000;

class DigitsPointsTest : public GaugeTest {};

TEST_F(DigitsPointsTest, SplitsNineDigitsAndCountsTheSignificantOnes)
{
    const struct {
        uint32_t value;
        // Lowest digit first, so 1200 is stored as 0, 0, 2, 1 and then zeros.
        std::vector<uint32_t> digits;
        // Place of the highest non-zero digit among the nine kept, but at least 1. 1000000000
        // keeps nine zeros and so gives 1.
        uint32_t count;
    } cases[] = {
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
        {7, {7, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
        {1200, {0, 0, 2, 1, 0, 0, 0, 0, 0}, 4},
        {123456789, {9, 8, 7, 6, 5, 4, 3, 2, 1}, 9},
        {4294967295u, {5, 9, 2, 7, 6, 9, 4, 9, 2}, 9},  // the leading 4 is lost
        {1000000000u, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        // 0xEE is no digit, so a slot left unwritten shows up, and the three bytes past the ninth
        // must keep it.
        for (uint32_t i = 0; i < 12; ++i)
            poke_byte(BUFFER + i, 0xEE);
        snapshot_ram();
        EXPECT_EQ(run(SPLIT_DIGITS, {BUFFER, c.value}), c.count) << c.value;
        std::vector<uint32_t> got;
        for (uint32_t i = 0; i < 9; ++i)
            got.push_back(peek_byte(BUFFER + i));
        EXPECT_EQ(got, c.digits) << c.value;
        expect_only_changed({{BUFFER, 9}});
    }
}

TEST_F(DigitsPointsTest, PointsByCountBands)
{
    const struct {
        // Signed: -1 earns 0, though the same bits read as unsigned would land in the top band
        // that starts at 31.
        int32_t count;
        uint32_t points;
    } cases[] = {
        {0, 0},      {1, 100},     {4, 100},     {5, 200},     {7, 200},     {8, 300},     {10, 300},
        {11, 400},   {14, 400},    {15, 500},    {18, 500},    {19, 1000},   {22, 1000},   {23, 1500},
        {26, 1500},  {27, 2000},   {30, 2000},   {31, 3000},   {1000, 3000}, {-1, 0},      {INT32_MIN, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(POINTS_BY_COUNT, {static_cast<uint32_t>(c.count)}), c.points) << c.count;
        // The points must be left in V1 as well as returned.
        EXPECT_EQ(ctx.gpr[psx::V1], c.points);
    }
}

} // namespace
