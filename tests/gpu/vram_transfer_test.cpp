/*
 * Drives CPU-to-VRAM and VRAM-to-CPU transfers word by word through GP0 and GPUREAD. A transfer is
 * a command word, a position, a size and then two pixels per data word, low half first. Received
 * pixels can be seen in two places: the GPU's own VRAM and the recording backend, which also logs
 * one call with the rectangle when a transfer completes. The tests cover odd sizes, wrapping, mask
 * bits, a read-back in mid-transfer and the history of past transfers.
 */
#include "gpu/diagnostics_internal.h"
#include "gpu_fixture.h"

#include <vector>

namespace {

class VramTransfer : public GpuTest {};

uint16_t vram_pixel(int x, int y) { return gpu_get_vram()[y * 1024 + x]; }

TEST_F(VramTransfer, ThreePixelsCommitAfterTheLowHalfOfTheSecondWord)
{
    // Three pixels need two words: 0x1111 and 0x2222 go to columns 5 and 6, 0x3333 to column 7,
    // and 0x4444 is padding.
    gp0({0xA0000000, vtx(5, 6), (1u << 16) | 3, 0x22221111, 0x44443333});
    EXPECT_EQ(g_rec.named("vram_transfer_in"), (std::vector<std::string>{call("vram_transfer_in", 5, 6, 3, 1)}));
    EXPECT_EQ(vram_pixel(5, 6), 0x1111);
    EXPECT_EQ(vram_pixel(7, 6), 0x3333);
    EXPECT_EQ(vram_pixel(8, 6), 0) << "the ignored high half is not stored";
    EXPECT_EQ(g_rec.vram[6 * 1024 + 7], 0x3333) << "the backend received the pixels";
    full_draw_area();
    g_rec.clear();
    gp0({0x68000000, vtx(1, 1)});
    EXPECT_EQ(g_rec.draws(), (std::vector<std::string>{call("draw_flat_rect", 1, 1, 1, 1, 0)}))
        << "the next word is a command again";
}

TEST_F(VramTransfer, WrapsAtTheRightEdgeOfTheSameRow)
{
    gp0({0xA0000000, vtx(1020, 511), (1u << 16) | 8});
    // Word i carries 2i + 1 and 2i + 2, so the pixels are numbered 1 to 8: 1 to 4 fill columns
    // 1020 to 1023 and 5 to 8 columns 0 to 3.
    for (uint32_t i = 0; i < 4; ++i)
        gpu_write_gp0(((2 * i + 2) << 16) | (2 * i + 1));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(vram_pixel(1020 + i, 511), i + 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(vram_pixel(i, 511), i + 5);
    EXPECT_EQ(vram_pixel(0, 0), 0) << "no wrap into the next row";
}

TEST_F(VramTransfer, ZeroSizeFieldsMeanFullWidthAndHeight)
{
    gp0({0xA0000000, vtx(0, 0), 0});
    // The full size is 1024 * 512 pixels, or 262144 words. All but the last are sent first, to
    // show that nothing is committed early.
    for (int i = 0; i < 1024 * 512 / 2 - 1; ++i)
        gpu_write_gp0(0x00010001);
    EXPECT_TRUE(g_rec.named("vram_transfer_in").empty());
    gpu_write_gp0(0x00020002);
    EXPECT_EQ(g_rec.named("vram_transfer_in"), (std::vector<std::string>{call("vram_transfer_in", 0, 0, 1024, 512)}));
    EXPECT_EQ(vram_pixel(1023, 511), 2);
}

TEST_F(VramTransfer, MaskBitsApplyToTransferredPixels)
{
    g_rec.vram[0] = 0x8000;  // the backend sees a masked pixel at (0, 0)
    gp0({0xE6000002, 0xA0000000, vtx(0, 0), (1u << 16) | 2, 0x00050004});
    EXPECT_EQ(vram_pixel(0, 0), 0) << "check-mask keeps the masked pixel";
    EXPECT_EQ(vram_pixel(1, 0), 5);
    // This mode word replaces the earlier one, so the check is off and bit 15 is set on each
    // stored pixel: 4 becomes 0x8004.
    gp0({0xE6000001, 0xA0000000, vtx(0, 1), (1u << 16) | 2, 0x00050004});
    EXPECT_EQ(vram_pixel(0, 1), 0x8004);
    EXPECT_EQ(vram_pixel(1, 1), 0x8005);
}

// A read-back from the backend between data words must not lose the pixels already sent.
TEST_F(VramTransfer, ReadBackDuringAnOpenTransferKeepsReceivedPixels)
{
    // Two of three words are sent, so pixels 1 to 3 fill row 20 and pixel 4 starts row 21 when the
    // read-back comes.
    gp0({0xA0000000, vtx(10, 20), (2u << 16) | 3, 0x00020001, 0x00040003});
    std::vector<uint16_t> copy(1024 * 512);
    gr_vram_transfer_out(0, 0, 1024, 512, copy.data());
    EXPECT_EQ(copy[20 * 1024 + 10], 1);
    EXPECT_EQ(copy[20 * 1024 + 12], 3);
    EXPECT_EQ(copy[21 * 1024 + 10], 4);
    EXPECT_EQ(gpu_vram_peek(11, 20), 2);
    gp0({0x00060005});
    EXPECT_EQ(g_rec.vram[21 * 1024 + 12], 6);
    // The last record must name the whole 3 x 2 rectangle, whatever the read-back committed before
    // it.
    EXPECT_EQ(g_rec.named("vram_transfer_in").back(), call("vram_transfer_in", 10, 20, 3, 2));
}

TEST_F(VramTransfer, GpuReadDrainsAVramToCpuTransfer)
{
    g_rec.vram[7 * 1024 + 1022] = 0x100;
    g_rec.vram[7 * 1024 + 1023] = 0x101;
    g_rec.vram[7 * 1024 + 0] = 0x102;  // the read wraps to x = 0 of the same row
    gp0({0xC0000000, vtx(1022, 7), (1u << 16) | 3});
    // Status bit 27 is set while words remain to be read and drops after the second one.
    EXPECT_TRUE(gpu_read_gpustat() & (1u << 27));
    EXPECT_EQ(gpu_read_gpuread(), 0x01010100u);
    EXPECT_EQ(gpu_read_gpuread(), 0x00000102u) << "the unread high half stays 0";
    EXPECT_FALSE(gpu_read_gpustat() & (1u << 27));
    EXPECT_EQ(gpu_read_gpuread(), 0x00000102u) << "afterwards the latch repeats";
    int x, y, w, h, count;
    uint32_t fn, sp, s1, w0, w1;
    ASSERT_EQ(gpu_get_c0_history(0, &x, &y, &w, &h, &fn, &sp, &s1, &w0, &w1, &count), 1);
    // Three reads were made, but the repeated latch value does not count as a transferred word.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(w1, 0x102u);
}

TEST_F(VramTransfer, HistoryCountsOnlyItsOwnTransfer)
{
    // The history is process-wide and keeps the first transfers: earlier tests of the run may
    // already hold some of its records.
    const int first = gpu_get_a0_count();
    // The history holds 128 records, so this test needs at least one free slot for its own.
    ASSERT_LT(first, 128);
    gp0({0xA0000000, vtx(0, 0), (1u << 16) | 6, 1, 2, 3});
    int x, y, w, h, count;
    uint32_t w0, w1;
    ASSERT_EQ(gpu_get_a0_history(first, &x, &y, &w, &h, &w0, &w1, &count), 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(gpu_a0_kept_word(first, 2), 3);
    EXPECT_EQ(gpu_a0_kept_word(first, 3), 0);
    for (int i = first + 1; i < 128; ++i)
        gp0({0xA0000000, vtx(0, 0), (1u << 16) | 2, 7});
    EXPECT_EQ(gpu_get_a0_count(), 128);
    // This transfer finds no free slot. Its data word must not be added to record 127 either,
    // which the count below checks: 1 word, or 3 if that record is the one made at the top.
    gp0({0xA0000000, vtx(0, 0), (1u << 16) | 4, 9});
    EXPECT_EQ(gpu_get_a0_count(), 128) << "the 129th transfer is not recorded";
    ASSERT_EQ(gpu_get_a0_history(127, &x, &y, &w, &h, &w0, &w1, &count), 1);
    EXPECT_EQ(count, first == 127 ? 3 : 1);
    EXPECT_EQ(gpu_get_a0_history(128, &x, &y, &w, &h, &w0, &w1, &count), 0);
}

} // namespace
