/*
 * Runs the fill, upload and read-back routines against simulated GPU and DMA channel 2 registers.
 * A test stores a rectangle in guest RAM, scripts the values the registers return, runs one
 * routine, then compares the packets left in RAM and the ordered register writes. Fills go out as
 * linked packets through DMA, while transfers send a command, move the odd words by CPU and leave
 * whole blocks to DMA.
 */
#include "gpu_driver_rig.h"

namespace {

using namespace gpu_rig;
using Writes = std::vector<std::pair<uint32_t, uint32_t>>;

constexpr uint32_t RECT = 0x80100000;
constexpr uint32_t IMAGE = 0x80110000;

class VramTransfersTest : public GpuDriverTest {
protected:
    void SetUp() override
    {
        GpuDriverTest::SetUp();
        // Each image word carries its own index, so a value seen at GP0 tells which source word it
        // came from.
        for (uint32_t i = 0; i < 64; ++i)
            poke(IMAGE + 4 * i, 0xC0DE0000 + i);
    }
    void rect(int16_t x, int16_t y, int16_t w, int16_t h)
    {
        poke_half(RECT, uint16_t(x));
        poke_half(RECT + 2, uint16_t(y));
        poke_half(RECT + 4, uint16_t(w));
        poke_half(RECT + 6, uint16_t(h));
    }
};

TEST_F(VramTransfersTest, AFullScreenFillIsClampedAndFramed)
{
    rect(0, 0, 1024, 512);
    seam_values(GP1, {0x1C000405});
    seam_values(GP0, {0x000000, 0x07FFFF, 0x000123});
    EXPECT_EQ(run(FILL_RECT, {RECT, 0x00332211}), 0u);
    // A fill clamps to one less than the VRAM size and writes the result back into the caller's
    // rectangle: 1024 by 512 becomes 1023 by 511.
    EXPECT_EQ(peek_half(RECT + 4), 1023u);
    EXPECT_EQ(peek_half(RECT + 6), 511u);
    // The top byte of a packet header counts the words that follow, here 8, and the low 24 bits
    // link to the next packet. The last word is the clamped size, 0x1FF high and 0x3FF low.
    const uint32_t framed[] = {0x0809EAB8, 0xE3000000, 0xE4FFFFFF, 0xE5000000, 0xE6000000,
                               0xE1000405, 0x60332211, 0x00000000, 0x01FF03FF};
    for (uint32_t i = 0; i < 9; ++i)
        EXPECT_EQ(peek(FILL_PACKET + 4 * i), framed[i]) << i;
    // The three values read from GP0 come back here under commands E3, E4 and E5, so the drawing
    // area and offset are restored after the fill. The link FFFFFF ends the list.
    const uint32_t restore[] = {0x03FFFFFF, 0xE3000000, 0xE407FFFF, 0xE5000123};
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(peek(RESTORE_PACKET + 4 * i), restore[i]) << i;
    // The three 0x10 queries have to precede the DMA start, because their answers go into the
    // restore packet.
    EXPECT_EQ(writes_to(GP1), (std::vector<uint32_t>{0x10000003, 0x10000004, 0x10000005, GP1_DMA_TO_GP0}));
    EXPECT_EQ(writes_to(DMA2_MADR), std::vector<uint32_t>{FILL_PACKET});
    EXPECT_EQ(writes_to(DMA2_CHCR), std::vector<uint32_t>{CHCR_LIST_FROM_RAM});
}

TEST_F(VramTransfersTest, AlignedFillsUseTheDirectPacket)
{
    // The draw mode is the low 11 bits of the status word with bit 10 forced on: status 0x1C000000
    // gives 0xE1000400. The width -5 is clamped to 0, and the top byte of the colour is masked off
    // before command 02 is added.
    struct Case {
        int16_t x, y, w, h;
        uint32_t colour, gpustat, draw_mode, size;
    } cases[] = {
        {64, 16, 320, 240, 0x80332211, 0x1C000000, 0xE1000400, 0x00F00140},
        {0, 0, -5, 7, 0x00000001, 0x1C0007FF, 0xE10007FF, 0x00070000},
    };
    for (const Case& c : cases) {
        rect(c.x, c.y, c.w, c.h);
        seam_values(GP1, {c.gpustat});
        EXPECT_EQ(run(FILL_RECT, {RECT, c.colour}), 0u);
        const uint32_t direct[] = {0x05FFFFFF, 0xE6000000, c.draw_mode, 0x02000000 | (c.colour & 0xFFFFFF),
                                   uint32_t(uint16_t(c.y)) << 16 | uint16_t(c.x), c.size};
        for (uint32_t i = 0; i < 6; ++i)
            EXPECT_EQ(peek(FILL_PACKET + 4 * i), direct[i]) << c.x << " word " << i;
    }
}

TEST_F(VramTransfersTest, AnUnalignedXGivesTheFramedFillWhateverTheWidth)
{
    rect(8, 0, 64, 64);
    seam_values(GP1, {0x1C000000});
    run(FILL_RECT, {RECT, 0});
    EXPECT_EQ(peek(FILL_PACKET), 0x0809EAB8u);
    EXPECT_EQ(peek(FILL_PACKET + 0x18), 0x60000000u);
}

TEST_F(VramTransfersTest, UploadSplitsIntoCpuWordsAndDmaBlocks)
{
    struct Case {
        int16_t w, h;
        // Pixels are rounded up to words, and words are split into blocks of 16 with the remainder
        // sent first by CPU. For 5 by 7, 35 pixels make 18 words: 2 by CPU and 1 block.
        uint32_t cpu_words, blocks;
    } cases[] = {{3, 1, 2, 0}, {16, 2, 0, 1}, {17, 2, 1, 1}, {5, 7, 2, 1}};
    for (const Case& c : cases) {
        io.clear();
        rect(0, 0, c.w, c.h);
        seam_values(GP1, {0x1C000000});
        EXPECT_EQ(run(UPLOAD_IMAGE, {RECT, IMAGE}), 0u) << c.w << "x" << c.h;
        std::vector<uint32_t> gp0{0x01000000, 0xA0000000, 0, uint32_t(c.h) << 16 | uint32_t(c.w)};
        for (uint32_t i = 0; i < c.cpu_words; ++i)
            gp0.push_back(0xC0DE0000 + i);
        EXPECT_EQ(writes_to(GP0), gp0) << c.w << "x" << c.h;
        if (c.blocks == 0) {
            EXPECT_EQ(writes_to(GP1), std::vector<uint32_t>{GP1_DMA_OFF});
            EXPECT_TRUE(writes_to(DMA2_CHCR).empty());
        } else {
            EXPECT_EQ(writes_to(GP1), (std::vector<uint32_t>{GP1_DMA_OFF, GP1_DMA_TO_GP0}));
            // DMA picks up where the CPU stopped, so for 17 by 2 it starts one word into the
            // image.
            EXPECT_EQ(writes_to(DMA2_MADR), std::vector<uint32_t>{IMAGE + 4 * c.cpu_words});
            EXPECT_EQ(writes_to(DMA2_BCR), std::vector<uint32_t>{c.blocks << 16 | 16});
            EXPECT_EQ(writes_to(DMA2_CHCR), std::vector<uint32_t>{CHCR_BLOCK_FROM_RAM});
        }
    }
}

TEST_F(VramTransfersTest, TransfersClampToTheLimitItself)
{
    rect(0, 0, 2000, -3);
    EXPECT_EQ(run(UPLOAD_IMAGE, {RECT, IMAGE}), 0xFFFFFFFFu);
    // Unlike fills, transfers allow the full 1024. The height -3 becomes 0, and an empty rectangle
    // returns -1 before any register is written.
    EXPECT_EQ(peek_half(RECT + 4), 1024u);
    EXPECT_EQ(peek_half(RECT + 6), 0u);
    EXPECT_TRUE(io_writes().empty());
    // The deadline is set even for the refused rectangle, so the timer is armed before the size is
    // tested.
    EXPECT_EQ(peek(TIMEOUT_DEADLINE), vblank + TIMEOUT_VBLANKS);
}

TEST_F(VramTransfersTest, AnUploadThatTimesOutSendsNothing)
{
    rect(0, 0, 16, 16);
    // Bit 26, ready for commands, stays clear, so the wait can end only through the time-out.
    seam(GP1, [](unsigned) { return 0x10000000u; });
    vblank_step = 1;
    EXPECT_EQ(run(UPLOAD_IMAGE, {RECT, IMAGE}), 0xFFFFFFFFu);
    EXPECT_TRUE(writes_to(GP0).empty());
    EXPECT_EQ(writes_to(GP1), (std::vector<uint32_t>{GP1_ACK_IRQ, GP1_RESET_BUFFER}));
}

TEST_F(VramTransfersTest, ReadBackTakesTheLeadingWordsFromGpuread)
{
    rect(4, 8, 3, 3);  // 9 pixels: words 5, no blocks
    seam_values(GP1, {0x1C000000});
    seam_values(GP0, {0x11, 0x22, 0x33, 0x44, 0x55});
    snapshot_ram();
    EXPECT_EQ(run(READ_BACK_IMAGE, {RECT, IMAGE}), 0u);
    EXPECT_EQ(writes_to(GP0), (std::vector<uint32_t>{0x01000000, 0xC0000000, 0x00080004, 0x00030003}));
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(peek(IMAGE + 4 * i), 0x11 * (i + 1));
    // Five words make 20 bytes; the image beyond them must stay untouched.
    expect_only_changed({{IMAGE, 20}, {TIMEOUT_DEADLINE, 8}, {STACK - 64, 64}});
}

TEST_F(VramTransfersTest, ReadBackWaitsForVramDataAndTimesOutAfterItsCommand)
{
    rect(0, 0, 32, 32);
    seam(GP1, [](unsigned) { return 0x14000000u; });  // ready for commands, never for data
    vblank_step = 1;
    EXPECT_EQ(run(READ_BACK_IMAGE, {RECT, IMAGE}), 0xFFFFFFFFu);
    // All four command words are out before the wait for data begins, so a time-out here comes
    // after the GPU was told to send.
    EXPECT_EQ(writes_to(GP0), (std::vector<uint32_t>{0x01000000, 0xC0000000, 0, 0x00200020}));
    EXPECT_EQ(count(BIOS_PRINTF), 1u);
}

TEST_F(VramTransfersTest, ReadBackStartsBlocksAfterTheCpuWords)
{
    // 34 pixels make 17 words: one is read by CPU into the first image word and the block of 16
    // goes to the address after it.
    rect(0, 0, 17, 2);
    seam_values(GP1, {0x1C000000});
    seam_values(GP0, {0x77});
    EXPECT_EQ(run(READ_BACK_IMAGE, {RECT, IMAGE}), 0u);
    EXPECT_EQ(peek(IMAGE), 0x77u);
    EXPECT_EQ(writes_to(GP1), (std::vector<uint32_t>{GP1_DMA_OFF, GP1_DMA_FROM_GPUREAD}));
    EXPECT_EQ(writes_to(DMA2_MADR), std::vector<uint32_t>{IMAGE + 4});
    EXPECT_EQ(writes_to(DMA2_BCR), std::vector<uint32_t>{0x00010010});
    EXPECT_EQ(writes_to(DMA2_CHCR), std::vector<uint32_t>{CHCR_BLOCK_TO_RAM});
}

} // namespace
