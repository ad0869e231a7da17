// VRAM dirty rows: the switch, marking rules, and which writers mark.
#include "gpu/env_switches.h"
#include "gpu/gpu.h"
#include "gpu/render_backend_internal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Lists the marked rows in rising order, ready to compare with a literal list. The mask is 512
// bits in 64-bit words, so row 510 is bit 62 of word 7.
std::vector<int> dirty_rows()
{
    std::vector<int> rows;
    const uint64_t* mask = gpu_vram_dirty_mask();
    for (int r = 0; r < 512; ++r)
        if (mask[r >> 6] >> (r & 63) & 1)
            rows.push_back(r);
    return rows;
}

// The tracking state outlives a test, so it is reset on both sides. The variable is removed too,
// or the value left by the verify test would reach later ones.
class VramDirty : public ::testing::Test {
protected:
    void SetUp() override
    {
        gr_set_backend_table(nullptr);
        gpu_init();
        gpu_vram_dirty_reset_for_tests();
    }
    void TearDown() override
    {
        gpu_vram_dirty_reset_for_tests();
        unsetenv("PSX_NET_VRAM_DIRTY_VERIFY");
    }
    // Switching tracking on marks all rows, so the clear has to come second to give an empty
    // start.
    static void track_and_clear()
    {
        gpu_vram_dirty_set_tracking(1);
        gpu_vram_dirty_clear();
    }
};

TEST_F(VramDirty, OffReportsEverythingAndMarksNothing)
{
    // While tracking is off the count and the any query report everything as changed, so a caller
    // going by them misses no write. The mask itself stays empty.
    EXPECT_EQ(gpu_vram_dirty_tracking(), 0);
    EXPECT_EQ(gpu_vram_dirty_row_count(), 512);
    EXPECT_EQ(gpu_vram_dirty_any(), 1);
    gpu_vram_dirty_mark_rect(0, 5, 4, 4);
    gpu_vram_dirty_mark_rows(5, 4);
    gpu_vram_dirty_mark_all();
    EXPECT_TRUE(dirty_rows().empty());
}

TEST_F(VramDirty, SwitchingOnMarksAllUntilCleared)
{
    gpu_vram_dirty_set_tracking(1);
    EXPECT_EQ(gpu_vram_dirty_row_count(), 512);
    EXPECT_EQ(dirty_rows().size(), 512u);
    gpu_vram_dirty_clear();
    EXPECT_EQ(gpu_vram_dirty_row_count(), 0);
    EXPECT_EQ(gpu_vram_dirty_any(), 0);
}

TEST_F(VramDirty, MarkingRules)
{
    track_and_clear();
    gpu_vram_dirty_mark_rect(0, 5, 0, 10);
    EXPECT_TRUE(dirty_rows().empty()) << "w = 0 marks nothing";
    // Rows wrap at 512: four rows from 510 are 510, 511, 0 and 1.
    gpu_vram_dirty_mark_rect(7, 510, 3, 4);
    EXPECT_EQ(dirty_rows(), (std::vector<int>{0, 1, 510, 511}));
    EXPECT_EQ(gpu_vram_dirty_row_count(), 4);
    // A single row number wraps as well: 521 becomes 9.
    gpu_vram_dirty_mark_row_impl(512 + 9);
    EXPECT_EQ(dirty_rows(), (std::vector<int>{0, 1, 9, 510, 511}));
    gpu_vram_dirty_mark_rows(100, 512);
    EXPECT_EQ(gpu_vram_dirty_row_count(), 512);
    gpu_vram_dirty_clear();
    EXPECT_EQ(gpu_vram_dirty_row_count(), 0);
}

TEST_F(VramDirty, WritersMarkTheRowsTheyWrite)
{
    track_and_clear();
    sw_fill_rect(1020, 510, 8, 4, 0x1234);
    EXPECT_EQ(dirty_rows(), (std::vector<int>{0, 1, 510, 511}));
    gpu_vram_dirty_clear();
    // The triangle's lower edge at 23 is exclusive, so it marks rows 20 to 22. The copy adds its
    // destination rows 40 and 41, and the line marks both of its end rows.
    sw_draw_flat_triangle(0, 20, 4, 20, 0, 23, 0x7FFF);
    sw_copy_rect(0, 20, 0, 40, 2, 2);
    sw_vram_write(0, 60, 1);
    sw_draw_line(5, 70, 6, 71, 0x001F);
    EXPECT_EQ(dirty_rows(), (std::vector<int>{20, 21, 22, 40, 41, 60, 70, 71}));
    gpu_vram_dirty_clear();
    // The target pixel gets bit 15 first and the mark of that write is cleared, so a mark found
    // afterwards could only come from the draw.
    sw_set_mask_bits(0, 1);
    sw_vram_write(0, 80, 0x8000);
    gpu_vram_dirty_clear();
    sw_draw_flat_rect(0, 80, 1, 1, 0x001F);
    EXPECT_TRUE(dirty_rows().empty()) << "a pixel kept by its mask bit is not written";
    sw_renderer_set_scale(2);
    sw_draw_flat_rect(0, 90, 1, 1, 0x001F);
    sw_renderer_set_scale(1);
    EXPECT_EQ(dirty_rows(), (std::vector<int>{90})) << "only native rows are tracked";
}

TEST_F(VramDirty, CpuTransfersAndResetsMark)
{
    track_and_clear();
    gpu_write_gp0(0xA0000000);
    // Position x 4, y 30, then size 2 x 2: four pixels, so the second data word completes the
    // transfer.
    gpu_write_gp0(30 << 16 | 4);
    gpu_write_gp0(2 << 16 | 2);
    gpu_write_gp0(0x00010001);
    gpu_write_gp0(0x00010001);
    EXPECT_EQ(dirty_rows(), (std::vector<int>{30, 31}));
    gpu_init();
    EXPECT_EQ(gpu_vram_dirty_row_count(), 512);
}

TEST_F(VramDirty, VerifySwitchIsReadOnce)
{
    // A leading 0 decides, not the whole text: "0yes" counts as off.
    const struct {
        const char* value;
        int on;
    } cases[] = {{nullptr, 0}, {"", 0}, {"0", 0}, {"0yes", 0}, {"yes", 1}, {"1", 1}};
    for (auto c : cases) {
        // The answer is cached at the first query, so each case needs a reset. The check after the
        // loop leaves it out and still gets the 1 of the last case.
        gpu_vram_dirty_reset_for_tests();
        if (c.value)
            setenv("PSX_NET_VRAM_DIRTY_VERIFY", c.value, 1);
        else
            unsetenv("PSX_NET_VRAM_DIRTY_VERIFY");
        EXPECT_EQ(gpu_vram_dirty_verify_enabled(), c.on) << (c.value ? c.value : "(unset)");
    }
    setenv("PSX_NET_VRAM_DIRTY_VERIFY", "0", 1);
    EXPECT_EQ(gpu_vram_dirty_verify_enabled(), 1) << "a later change has no effect";
}

} // namespace
