// Test rig of the sound driver routines: the transfer layer's pointer words planted with the
// console's register addresses, the alignment words as after the SPU set-up, and the system
// layer's neighbours stubbed by address (critical sections, event calls, the service-table
// forwarders, the formatted print).
#pragma once

#include "generated/game/sdk_sound/sound_driver.h"
#include "routine_fixture.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace sound_rig {

using namespace routine_test;
using namespace sdk_sound;

constexpr uint32_t SPU = 0x1F801C00;
constexpr uint32_t SPUCNT = 0x1F801DAA, SPUSTAT = 0x1F801DAE, SPU_TADDR = 0x1F801DA6, SPU_FIFO_REG = 0x1F801DA8;
constexpr uint32_t DMA4_MADR = 0x1F8010C0, DMA4_BCR = 0x1F8010C4, DMA4_CHCR = 0x1F8010C8, DPCR = 0x1F8010F0;
constexpr uint32_t BUS_DELAY = 0x1F801014;

class SoundTest : public GameRoutineTest {
protected:
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        poke_words(SPU_REG_BASE, {SPU, DMA4_MADR, DMA4_BCR, DMA4_CHCR, DPCR, BUS_DELAY});
        poke_words(ALIGN_ENABLE, {2, 3, 8, 7});
        for (uint32_t a : {CRITICAL_ENTER, CRITICAL_LEAVE, BIOS_PRINTF, DELIVER_EVENT, CLOSE_EVENT, ENABLE_EVENT,
                           DISABLE_EVENT, SERVICE_START, SET_DMA_CALLBACK, VOICE_TABLE_SETUP})
            stub_result(a, 0);
        stub_result(OPEN_EVENT, 0xF1000003);
    }

    // Calls entry with a0.. = args and returns v0; the routine must return with sp restored.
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

    std::vector<uint32_t> writes_to(uint32_t address) const
    {
        std::vector<uint32_t> out;
        for (const IoAccess& a : io)
            if (a.write && a.address == address)
                out.push_back(a.value);
        return out;
    }

    size_t reads_of(uint32_t address) const
    {
        size_t n = 0;
        for (const IoAccess& a : io)
            if (!a.write && a.address == address)
                ++n;
        return n;
    }

    std::vector<std::pair<uint32_t, uint32_t>> io_writes() const
    {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const IoAccess& a : io)
            if (a.write)
                out.emplace_back(a.address, a.value);
        return out;
    }
};

} // namespace sound_rig
