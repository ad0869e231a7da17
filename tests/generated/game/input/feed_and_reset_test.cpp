/*
 * Checks the routine that writes a record's raw word from pad bits, extra bits and a facing, and
 * the one that counts how long raw 0x0900 is held. The first overwrites the word on each call; the
 * second keeps its count in the record between calls.
 */
#include "input_test.h"

namespace {

using namespace input_test;

class FeedAndResetTest : public InputTest {};

// Facing 0x2000 passes the side bits, 0x8000 swaps them, and other values drop them. With both
// down, 0x2000 is taken first, so pad 0xA000 under facing 0x8000 gives 0x8000. The extra bits are
// ORed in, and only low halves count.
TEST_F(FeedAndResetTest, Feed)
{
    struct Case {
        uint32_t facing, pad, extra, written;
    } cases[] = {
        {0x2000, 0x2040, 0, 0x2040}, {0x2000, 0x8040, 0, 0x8040}, {0x8000, 0x8040, 0, 0x2040},
        {0x8000, 0x2001, 0, 0x8001}, {0, 0xA040, 0x0100, 0x0140},   {0x8000, 0xA000, 0, 0x8000},
        {0x2000, 0xA000, 0, 0x2000}, {0x12000, 0x2000, 0, 0x2000},  {0x1234, 0x2000, 0, 0},
        {0x2000, 0x0010, 0x0800, 0x0810}, {0x2000, 0xFFFF5FFF, 0x10000, 0x5FFF},
    };
    for (const Case& c : cases) {
        set_half(RECORD_0, IN_RAW, 0xFFFF);  // never kept
        snapshot_ram();
        run(FEED_INPUT, RECORD_0, c.facing, c.pad, c.extra);
        EXPECT_EQ(half(RECORD_0, IN_RAW), c.written) << std::hex << c.facing << " " << c.pad;
        expect_only_changed({{RECORD_0, 2}});
    }
}

TEST_F(FeedAndResetTest, ResetHoldCounts)
{
    set_half(RECORD_0, IN_RESET_HOLD, 0);
    set_half(RECORD_0, IN_RAW, 0x0900);
    for (int i = 1; i <= 120; ++i)
        ASSERT_EQ(run(RESET_HOLD, RECORD_0), 0u) << i;
    EXPECT_EQ(count(RESET_ORDERING_TABLES), 0u);
    EXPECT_EQ(run(RESET_HOLD, RECORD_0), 1u);  // the 121st
    EXPECT_EQ(run(RESET_HOLD, RECORD_0), 1u);  // and every later call, not reset
    ASSERT_EQ(count(RESET_ORDERING_TABLES), 2u);
    EXPECT_EQ(calls_to(RESET_ORDERING_TABLES)[0].a[0], 0u);
    EXPECT_EQ(half(RECORD_0, IN_RESET_HOLD), 122u);
    // The raw word has to match 0x0900 exactly; one more or one fewer button clears the count.
    for (uint32_t other : {0x0901u, 0x0800u, 0u}) {
        set_half(RECORD_0, IN_RESET_HOLD, 200);
        set_half(RECORD_0, IN_RAW, other);
        EXPECT_EQ(run(RESET_HOLD, RECORD_0), 0u);
        EXPECT_EQ(half(RECORD_0, IN_RESET_HOLD), 0u);
    }
}

// The count is compared as a signed half, so 0x7FFF still passes the limit of 120 but 0x8000
// doesn't.
TEST_F(FeedAndResetTest, ResetHoldCounterPast7FFFReadsNegative)
{
    set_half(RECORD_0, IN_RAW, 0x0900);
    set_half(RECORD_0, IN_RESET_HOLD, 0x7FFE);
    EXPECT_EQ(run(RESET_HOLD, RECORD_0), 1u);
    EXPECT_EQ(run(RESET_HOLD, RECORD_0), 0u);  // 0x8000
    EXPECT_EQ(half(RECORD_0, IN_RESET_HOLD), 0x8000u);
    set_half(RECORD_0, IN_RESET_HOLD, 0xFFFF);
    EXPECT_EQ(run(RESET_HOLD, RECORD_0), 0u);  // wraps to 0
    EXPECT_EQ(half(RECORD_0, IN_RESET_HOLD), 0u);
    EXPECT_EQ(count(RESET_ORDERING_TABLES), 1u);
}

} // namespace
