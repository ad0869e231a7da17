/*
 * Checks the transfers that go straight to the GPU driver without passing through its queue:
 * upload, read back, VRAM copy and ordering list. Each waits until DMA channel 2 and the GPU are
 * free, switches the DMA callback to DIRECT_DONE and then calls a slot of the driver record.
 * DIRECT_DONE later gives the callback back to the queue runner. The slots are stubs, and hardware
 * reads are answered by the fixture, so a test chooses whether the wait succeeds.
 */
#include "gpu_driver_rig.h"

namespace {

using namespace gpu_rig;

constexpr uint32_t RECORD = 0x80101000;
constexpr uint32_t LIST_SLOT = 0x80030200, TO_RAM_SLOT = 0x80030300, TO_VRAM_SLOT = 0x80030400;
constexpr uint32_t PRINT_HOOK = 0x80030500;
constexpr uint32_t RECT = 0x80100000, RAM = 0x80110000;

class DirectTransfersTest : public GpuDriverTest {
protected:
    // Consulted at every read of the channel control register, so setting it keeps the channel
    // looking busy until the wait gives up.
    bool chcr_busy = false;

    void SetUp() override
    {
        GpuDriverTest::SetUp();
        poke(DRIVER_RECORD_WORD, RECORD);
        poke(RECORD + SLOT_LIST, LIST_SLOT);
        poke(RECORD + SLOT_VRAM_TO_RAM, TO_RAM_SLOT);
        poke(RECORD + SLOT_RAM_TO_VRAM, TO_VRAM_SLOT);
        poke(PRINT_HOOK_WORD, PRINT_HOOK);
        // 0x55 is neither 0 nor -1, so a returned 0 cannot be the slot's own result passed
        // through.
        for (uint32_t s : {LIST_SLOT, TO_RAM_SLOT, TO_VRAM_SLOT, PRINT_HOOK})
            stub_result(s, 0x55);
        // Bit 26 (0x04000000) says the GPU can take a command; the not-ready test answers
        // 0x18000000, the same value without it.
        seam(GP1, [](unsigned) { return 0x1C000000u; });
        seam(DMA2_CHCR, [this](unsigned) { return chcr_busy ? CHCR_LIST_FROM_RAM : CHCR_STOP_LIST; });
        // Position (16, 32), size 16 x 16, with x and width in the low halves.
        poke_words(RECT, {0x00200010, 0x00100010});
        dma2_callback = RUN_QUEUE;
    }
};

TEST_F(DirectTransfersTest, ImageTransfersCallTheirSlotsWithTheDirectCallbackInstalled)
{
    struct Case {
        uint32_t entry, name, slot;
    } cases[] = {{DIRECT_UPLOAD, UPLOAD_NAME, TO_VRAM_SLOT}, {DIRECT_READ_BACK, READBACK_NAME, TO_RAM_SLOT}};
    for (const Case& c : cases) {
        calls.clear();
        dma2_callback = RUN_QUEUE;
        set_queue(5, 0);  // queued calls do not delay a direct transfer
        EXPECT_EQ(run(c.entry, {RECT, RAM}), 0u);
        const auto check = calls_to(RECT_CHECK);
        ASSERT_EQ(check.size(), 1u);
        EXPECT_EQ(check[0].a[0], c.name);
        EXPECT_EQ(check[0].a[1], RECT);
        const auto slot = calls_to(c.slot);
        ASSERT_EQ(slot.size(), 1u);
        EXPECT_EQ(slot[0].a[0], RECT);
        EXPECT_EQ(slot[0].a[1], RAM);
        // The callback is left on DIRECT_DONE because the stubbed transfer never completes.
        EXPECT_EQ(dma2_callback, DIRECT_DONE);
        EXPECT_EQ(peek(TIMEOUT_DEADLINE), vblank + TIMEOUT_VBLANKS);
        // The interrupt mask is never written on this path.
        EXPECT_TRUE(mask_writes.empty());
        EXPECT_EQ(g_psx_last_fn_entry, c.entry);
    }
}

TEST_F(DirectTransfersTest, EveryTransferTimesOutWhileChannelTwoStaysBusy)
{
    chcr_busy = true;
    // Lets the vblank count move during the wait so that the deadline can pass.
    vblank_step = 1;
    const std::vector<std::vector<uint32_t>> runs = {
        {DIRECT_UPLOAD, RECT, RAM}, {DIRECT_READ_BACK, RECT, RAM}, {DIRECT_COPY, RECT, 0, 0}, {DIRECT_LIST, RAM}};
    for (const auto& r : runs) {
        // The rows differ in length, so the registers are loaded by hand, with 0 for a missing
        // argument.
        ctx.gpr[psx::A0] = r[1];
        ctx.gpr[psx::A1] = r.size() > 2 ? r[2] : 0;
        ctx.gpr[psx::A2] = r.size() > 3 ? r[3] : 0;
        ctx.gpr[psx::SP] = STACK;
        ASSERT_EQ(call(r[0]), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::V0], 0xFFFFFFFFu) << std::hex << r[0];
    }
    EXPECT_EQ(count(BIOS_PRINTF), 4u);
    EXPECT_EQ(count(LIST_SLOT) + count(TO_RAM_SLOT) + count(TO_VRAM_SLOT), 0u);
    // The callback is switched only after the wait has succeeded, so a timeout leaves the queue
    // runner installed.
    EXPECT_EQ(dma2_callback, RUN_QUEUE);
}

TEST_F(DirectTransfersTest, ANotReadyGpuAlsoKeepsTheTransferWaiting)
{
    seam(GP1, [](unsigned) { return 0x18000000u; });
    vblank_step = 1;
    EXPECT_EQ(run(DIRECT_LIST, {RAM}), 0xFFFFFFFFu);
    EXPECT_EQ(count(LIST_SLOT), 0u);
}

TEST_F(DirectTransfersTest, CopyFillsThePacketAndSendsIt)
{
    poke_words(COPY_PACKET, {0x04FFFFFF, 0x80000000, 0, 0, 0});
    EXPECT_EQ(run(DIRECT_COPY, {RECT, 0x12345, 0x1FF}), 0u);
    EXPECT_EQ(calls_to(RECT_CHECK).at(0).a[0], COPY_NAME);
    // The header and the 0x80 copy command stay as they were. The rectangle supplies source and
    // size, and the destination keeps 16 bits per coordinate: x 0x12345 becomes 0x2345 below y
    // 0x1FF.
    const uint32_t packet[] = {0x04FFFFFF, 0x80000000, 0x00200010, 0x01FF2345, 0x00100010};
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(peek(COPY_PACKET + 4 * i), packet[i]) << i;
    EXPECT_EQ(calls_to(LIST_SLOT).at(0).a[0], COPY_PACKET);
    EXPECT_EQ(dma2_callback, DIRECT_DONE);
}

TEST_F(DirectTransfersTest, AnEmptyCopyIsRefusedAfterTheCallbackSwitch)
{
    // The first size has width 0, the second height 0; either is enough for a refusal.
    for (uint32_t size : {0x00100000u, 0x00000010u}) {
        dma2_callback = RUN_QUEUE;
        poke(RECT + 4, size);
        EXPECT_EQ(run(DIRECT_COPY, {RECT, 0, 0}), 0xFFFFFFFFu) << std::hex << size;
        EXPECT_EQ(dma2_callback, DIRECT_DONE);
    }
    EXPECT_EQ(count(LIST_SLOT), 0u);
}

TEST_F(DirectTransfersTest, ListTraceOnlyFromDebugLevelTwo)
{
    for (uint32_t level : {0u, 1u, 2u, 3u}) {
        calls.clear();
        poke_byte(DEBUG_LEVEL_BYTE, level);
        EXPECT_EQ(run(DIRECT_LIST, {RAM}), 0u);
        const auto trace = calls_to(PRINT_HOOK);
        ASSERT_EQ(trace.size(), level >= 2 ? 1u : 0u) << level;
        if (level >= 2) {
            EXPECT_EQ(trace[0].a[0], LIST_TRACE_FORMAT);
            EXPECT_EQ(trace[0].a[1], RAM);
        }
        EXPECT_EQ(calls_to(LIST_SLOT).at(0).a[0], RAM);
        // A list has no rectangle, so the check made by the image transfers does not run.
        EXPECT_EQ(count(RECT_CHECK), 0u);
    }
}

TEST_F(DirectTransfersTest, DirectDoneHandsTheCallbackBackToTheRunner)
{
    dma2_callback = DIRECT_DONE;
    run(DIRECT_DONE, {});
    // The handler works as a one-shot: it reinstalls the queue runner on the GPU's DMA slot.
    EXPECT_EQ(dma2_callback, RUN_QUEUE);
    EXPECT_EQ(calls_to(SET_DMA_CALLBACK).at(0).a[0], DMA_SLOT_GPU);
}

} // namespace
