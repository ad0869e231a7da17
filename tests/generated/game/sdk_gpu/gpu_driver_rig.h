// Test rig of the GPU driver routines: the register-address words planted with the console's
// register addresses, drawing limits 1024 x 512, and the system-layer neighbours stubbed by
// address (frame sync answering a settable vblank count, interrupt-mask writer, DMA-callback
// installer, formatted print, the rectangle check).
#pragma once

#include "generated/game/sdk_gpu/gpu_driver.h"
#include "routine_fixture.h"

#include <initializer_list>
#include <vector>

namespace gpu_rig {

using namespace routine_test;
using namespace sdk_gpu;

constexpr uint32_t GP0 = 0x1F801810, GP1 = 0x1F801814;
constexpr uint32_t DMA2_MADR = 0x1F8010A0, DMA2_BCR = 0x1F8010A4, DMA2_CHCR = 0x1F8010A8;
constexpr uint32_t DMA6_MADR = 0x1F8010E0, DMA6_BCR = 0x1F8010E4, DMA6_CHCR = 0x1F8010E8;
constexpr uint32_t DPCR = 0x1F8010F0;

class GpuDriverTest : public GameRoutineTest {
protected:
    // Frame sync's answer (vblank count); advanced by vblank_step after each call.
    uint32_t vblank = 1000;
    uint32_t vblank_step = 0;
    // The interrupt mask register as the stubbed writer keeps it, and every value written.
    uint32_t imask = 0x0D;
    std::vector<uint32_t> mask_writes;
    // The DMA slot 2 callback as the stubbed installer keeps it.
    uint32_t dma2_callback = 0;

    void SetUp() override
    {
        GameRoutineTest::SetUp();
        poke_words(GP0_WORD, {GP0, GP1, DMA2_MADR, DMA2_BCR, DMA2_CHCR, DMA6_MADR, DMA6_BCR, DMA6_CHCR, DPCR});
        poke_half(LIMIT_W, 1024);
        poke_half(LIMIT_H, 512);
        poke_byte(QUEUEING_BYTE, 1);
        stub(FRAME_SYNC, {[this](CPUState& c) {
                              c.gpr[psx::V0] = vblank;
                              vblank += vblank_step;
                          },
                          {}, {}, false});
        stub(SET_INTERRUPT_MASK, {[this](CPUState& c) {
                                      c.gpr[psx::V0] = imask;
                                      imask = c.gpr[psx::A0] & 0xFFFF;
                                      mask_writes.push_back(imask);
                                  },
                                  {}, {}, false});
        stub(SET_DMA_CALLBACK, {[this](CPUState& c) {
                                    if (c.gpr[psx::A0] == DMA_SLOT_GPU) {
                                        c.gpr[psx::V0] = dma2_callback;
                                        dma2_callback = c.gpr[psx::A1];
                                    }
                                },
                                {}, {}, false});
        stub_result(BIOS_PRINTF, 0);
        stub_result(RECT_CHECK, 0);
    }

    // Calls entry with a0.. = args and returns v0; the routine must return.
    uint32_t run(uint32_t entry, std::initializer_list<uint32_t> args)
    {
        int i = psx::A0;
        for (uint32_t a : args)
            ctx.gpr[i++] = a;
        ctx.gpr[psx::SP] = STACK;
        EXPECT_EQ(call(entry), Outcome::RETURNED) << std::hex << entry;
        EXPECT_EQ(ctx.gpr[psx::SP], STACK) << std::hex << entry;
        return ctx.gpr[psx::V0];
    }

    // The routine's own writes to one I/O address, in order.
    std::vector<uint32_t> writes_to(uint32_t address) const
    {
        std::vector<uint32_t> out;
        for (const IoAccess& a : io)
            if (a.write && a.address == address)
                out.push_back(a.value);
        return out;
    }

    // The routine's own I/O writes, in order (address, value).
    std::vector<std::pair<uint32_t, uint32_t>> io_writes() const
    {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const IoAccess& a : io)
            if (a.write)
                out.emplace_back(a.address, a.value);
        return out;
    }

    void set_queue(uint32_t write, uint32_t read)
    {
        poke(QUEUE_WRITE, write);
        poke(QUEUE_READ, read);
    }
    static uint32_t entry_at(uint32_t index) { return QUEUE + ENTRY_BYTES * index; }
};

} // namespace gpu_rig
