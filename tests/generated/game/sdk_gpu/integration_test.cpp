// The driver with the real GPU emulation and DMA: ordering tables queued while channel 2 is
// busy run from the channel 2 completion, and an upload reads back unchanged. The completion is
// delivered as the system layer's interrupt manager does it: the DMA's channel 2 flag is
// acknowledged and the callback installed for slot 2 is called.
#include "gpu_driver_rig.h"

#include "core/core.h"
#include "gpu/gpu.h"

namespace {

using namespace gpu_rig;

constexpr uint32_t DICR = 0x1F8010F4;
constexpr uint32_t DICR_CH2_ENABLE = 0x00840000;  // master enable, channel 2 enable
constexpr uint32_t DICR_CH2_FLAG = 0x04000000;

constexpr uint16_t GREEN = 0x03E0, BLUE = 0x7C00;

class GpuDriverIntegrationTest : public GpuDriverTest {
protected:
    int deliveries = 0;

    void SetUp() override
    {
        GpuDriverTest::SetUp();
        psx_write_word(DICR, DICR_CH2_ENABLE);
        run(RESET_DRIVER, {1});
        gpu_write_gp1(0x00000000);
        cycle_budget = 50000000;
    }

    // A list of count nodes; the last one fills (x, 0, 16, 1) with the colour (GP0 0x02).
    static void fill_list(uint32_t at, uint32_t count, uint32_t x, uint32_t rgb)
    {
        for (uint32_t i = 0; i + 1 < count; ++i)
            poke(at + 16 * i, (at + 16 * (i + 1)) & 0xFFFFFF);
        const uint32_t last = at + 16 * (count - 1);
        poke_words(last, {0x03FFFFFF, 0x02000000 | rgb, x, 0x00010010});
    }

    // The completion as the interrupt manager delivers it; false while channel 2 runs on.
    bool deliver_completion()
    {
        if ((psx_read_word(DICR) & DICR_CH2_FLAG) == 0)
            return false;
        psx_write_word(DICR, DICR_CH2_FLAG | DICR_CH2_ENABLE);
        ++deliveries;
        if (dma2_callback != 0)
            run(dma2_callback, {});
        return true;
    }

    void run_until_drained()
    {
        for (int i = 0; i < 100000 && peek(QUEUE_READ) != peek(QUEUE_WRITE); ++i) {
            psx_advance_cycles(64);
            deliver_completion();
        }
        psx_advance_cycles(4096);
        deliver_completion();
    }
};

TEST_F(GpuDriverIntegrationTest, TablesQueuedWhileChannelTwoIsBusyRunFromItsCompletion)
{
    constexpr uint32_t A = 0x80120000, B = 0x80130000, C = 0x80140000;
    // Long enough lists to keep channel 2 busy past a submission or a runner step.
    fill_list(A, 200, 0, 0x0000FF);
    fill_list(B, 200, 16, 0x00FF00);
    fill_list(C, 200, 0, 0xFF0000);
    EXPECT_EQ(run(SUBMIT, {START_LIST, A, 0, 0}), 0u);
    EXPECT_NE(psx_read_word(DMA2_CHCR) & CHCR_BUSY, 0u);
    EXPECT_EQ(run(SUBMIT, {START_LIST, B, 0, 0}), 1u);
    EXPECT_EQ(run(SUBMIT, {START_LIST, C, 0, 0}), 2u);
    EXPECT_EQ(dma2_callback, RUN_QUEUE);
    run_until_drained();
    EXPECT_EQ(deliveries, 3);
    EXPECT_EQ(dma2_callback, 0u);  // cleared before the last queued call
    EXPECT_EQ(run(DRAW_SYNC, {0}), 0u);
    // C's fill came after A's over the same pixels; B's landed beside them.
    EXPECT_EQ(gpu_vram_peek(0, 0), BLUE);
    EXPECT_EQ(gpu_vram_peek(15, 0), BLUE);
    EXPECT_EQ(gpu_vram_peek(16, 0), GREEN);
    EXPECT_EQ(gpu_vram_peek(31, 0), GREEN);
}

TEST_F(GpuDriverIntegrationTest, AnUploadReadsBackUnchanged)
{
    constexpr uint32_t RECT = 0x80100000, COPY = 0x80100010, IMAGE = 0x80110000, BACK = 0x80118000;
    for (uint32_t i = 0; i < 17; ++i)
        poke(IMAGE + 4 * i, (0x4000 + 2 * i + 1) << 16 | (0x1000 + 2 * i));
    poke_words(RECT, {0x00400040, 0x00020011});  // 17 x 2 at (64, 64): one CPU word, one block
    poke_words(COPY, {0x00400040, 0x00020011});
    EXPECT_EQ(run(SUBMIT, {UPLOAD_IMAGE, RECT, 8, IMAGE}), 0u);
    EXPECT_EQ(run(DRAW_SYNC, {0}), 0u);
    EXPECT_EQ(gpu_vram_peek(64, 64), 0x1000u);
    EXPECT_EQ(gpu_vram_peek(65, 64), 0x4001u);
    EXPECT_EQ(run(SUBMIT, {READ_BACK_IMAGE, COPY, 8, BACK}), 0u);
    EXPECT_EQ(run(DRAW_SYNC, {0}), 0u);
    for (uint32_t i = 0; i < 17; ++i)
        EXPECT_EQ(peek(BACK + 4 * i), peek(IMAGE + 4 * i)) << i;
}

} // namespace
