// One frame through the library's front routines and the real driver, GPU and DMA: a cleared
// ordering table with a draw-mode packet linked in, both environments applied and the table
// queued. The GPU sees the display words, the environment packet, the table's packet and the
// end packet, in that order.
#include "generated/game/sdk_gpu/gpu_library.h"
#include "gpu_driver_rig.h"

#include "core/core.h"
#include "gpu/gpu.h"

namespace {

using namespace gpu_rig;

constexpr uint32_t DICR = 0x1F8010F4;
constexpr uint32_t DICR_CH2_ENABLE = 0x00840000, DICR_CH2_FLAG = 0x04000000;
constexpr uint32_t DRIVER = 0x80110000;
constexpr uint32_t OT = 0x80120000, PACKET = 0x80120100, DRAW = 0x80120200, DISP = 0x80120300;
constexpr uint32_t CHAIN_TAIL = 0x8007A86C;

class FrameIntegrationTest : public GpuDriverTest {
protected:
    void SetUp() override
    {
        GpuDriverTest::SetUp();
        psx_write_word(DICR, DICR_CH2_ENABLE);
        // The driver record with the driver's own routines in its slots.
        const std::pair<uint32_t, uint32_t> slots[] = {
            {0x08, SUBMIT},     {0x0C, FILL_RECT},           {0x10, WRITE_GP1},       {0x14, SEND_WORDS},
            {0x18, START_LIST}, {0x1C, READ_BACK_IMAGE},     {0x20, UPLOAD_IMAGE},    {0x2C, CLEAR_ORDERING_TABLE},
            {0x34, RESET_DRIVER}, {0x38, READ_GPUSTAT},      {0x3C, DRAW_SYNC}};
        for (const auto& [offset, routine] : slots)
            poke(DRIVER + offset, routine);
        poke(DRIVER_RECORD_WORD, DRIVER);
        stub_result(VIDEO_MODE, 0);
        stub(BIOS_MEMCPY, {[](CPUState& c) {
                               for (uint32_t i = 0; i < c.gpr[psx::A2]; ++i)
                                   poke_byte(c.gpr[psx::A0] + i, peek_byte(c.gpr[psx::A1] + i));
                           },
                           {}, {}, false});
        for (uint32_t i = 0; i < SAVED_DISP_ENV_BYTES; ++i)
            poke_byte(SAVED_DISP_ENV + i, 0xFF);
        // The end packet's command words fill 16 x 1 at (0, 0) red; the chain ends after it.
        poke_words(END_TAG_ADDRESS + 4, {0x020000FF, 0x00000000, 0x00010010, 0x00000000});
        poke_words(CHAIN_TAIL, {0x00FFFFFF});
        run(RESET_DRIVER, {1});
        gpu_write_gp1(0x00000000);
        cycle_budget = 50000000;
    }

    void drain()
    {
        for (int i = 0; i < 100000 && peek(QUEUE_READ) != peek(QUEUE_WRITE); ++i) {
            psx_advance_cycles(64);
            deliver();
        }
        psx_advance_cycles(4096);
        deliver();
    }
    void deliver()
    {
        if ((psx_read_word(DICR) & DICR_CH2_FLAG) == 0)
            return;
        psx_write_word(DICR, DICR_CH2_FLAG | DICR_CH2_ENABLE);
        if (dma2_callback != 0)
            run(dma2_callback, {});
    }
};

TEST_F(FrameIntegrationTest, OneFrame)
{
    io.clear();
    EXPECT_EQ(run(CLEAR_TABLE, {OT, 32}), OT + 4 * 31);
    ctx.gpr[psx::SP] = STACK;
    poke(STACK + 16, 0);
    run(INIT_DRAW_MODE_PACKET, {PACKET, 0, 0, 0x1A});
    run(LINK_PACKET, {OT + 4 * 5, PACKET});

    poke(STACK + 16, 240);
    run(FILL_DISP_ENV, {DISP, 0, 0, 320});
    run(APPLY_DISP_ENV, {DISP});
    poke(STACK + 16, 240);
    run(FILL_DRAW_ENV, {DRAW, 0, 0, 320});
    run(APPLY_DRAW_ENV, {DRAW});
    run(QUEUE_CHAIN, {OT});
    drain();
    EXPECT_EQ(run(DRAW_SYNC, {0}), 0u);

    // GP1: display start, mode, then the ranges.
    std::vector<uint32_t> display;
    for (uint32_t w : writes_to(GP1))
        if ((w >> 24) >= 0x05 && (w >> 24) <= 0x08)
            display.push_back(w >> 24);
    EXPECT_EQ(display, (std::vector<uint32_t>{0x05, 0x08, 0x06, 0x07}));
    // The environment's area and offset, then the table's draw mode over the environment's.
    int32_t area[6];
    gpu_get_draw_area(area);
    EXPECT_EQ(area[0], 0);
    EXPECT_EQ(area[1], 0);
    EXPECT_EQ(area[2], 319);
    EXPECT_EQ(area[3], 239);
    EXPECT_EQ(gpu_read_gpustat() & 0x7FF, 0x1Au);
    // The end packet's fill.
    EXPECT_EQ(gpu_vram_peek(0, 0), 0x001Fu);
    EXPECT_EQ(gpu_vram_peek(15, 0), 0x001Fu);
    EXPECT_EQ(gpu_vram_peek(16, 0), 0u);
}

} // namespace
