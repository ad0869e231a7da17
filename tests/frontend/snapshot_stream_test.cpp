/*
 * Checks the cursor used to write and read snapshots: a step that fits advances it, and one that
 * does not returns 0 and leaves it unchanged. Writes add to size, reads do not.
 */
#include "frontend/frontend.h"
#include "frontend/savestate_internal.h"

#include <gtest/gtest.h>

TEST(SnapshotStream, SizingPassCountsWithoutBuffer)
{
    SnapshotCursor c{nullptr, nullptr, 0};
    EXPECT_EQ(pst_w_u32(&c, 7), 1);
    // The null source is fine because a sizing pass copies nothing; 4 + 10 bytes give 14.
    EXPECT_EQ(pst_w_bytes(&c, nullptr, 10), 1);
    EXPECT_EQ(c.size, 14u);
}

TEST(SnapshotStream, WriteThatDoesNotFitFailsUnchanged)
{
    uint8_t buf[6] = {};
    // A buffer without an end is refused rather than taken for a sizing pass.
    SnapshotCursor noend{buf, nullptr, 0};
    EXPECT_EQ(pst_w_u8(&noend, 1), 0);

    SnapshotCursor c{buf, buf + sizeof buf, 0};
    ASSERT_EQ(pst_w_u32(&c, 0x11223344u), 1);
    EXPECT_EQ(pst_w_u32(&c, 5), 0);
    EXPECT_EQ(c.cur, buf + 4);
    EXPECT_EQ(c.size, 4u);
    EXPECT_EQ(buf[0], 0x44);
    EXPECT_EQ(buf[3], 0x11);
}

TEST(SnapshotStream, ReadsBoundedAndLittleEndian)
{
    uint8_t buf[7] = {0x44, 0x33, 0x22, 0x11, 0xAA, 0xBB, 0xCC};
    SnapshotCursor c{buf, buf + sizeof buf, 0};
    uint32_t w = 0;
    uint16_t h = 0;
    ASSERT_EQ(pst_r_u32(&c, &w), 1);
    EXPECT_EQ(w, 0x11223344u);
    ASSERT_EQ(pst_r_bytes(&c, nullptr, 2), 1);  // skip
    EXPECT_EQ(c.cur, buf + 6);
    EXPECT_EQ(pst_r_u16(&c, &h), 0);  // one byte left
    EXPECT_EQ(c.cur, buf + 6);
    EXPECT_EQ(c.size, 0u);
    SnapshotCursor none{nullptr, nullptr, 0};
    EXPECT_EQ(pst_r_u16(&none, &h), 0);
}
