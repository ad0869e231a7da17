// Fixture for the SDK system layer: the executable's globals planted, hardware reached through
// the real interrupt controller where a test wants it and through RAM stand-ins elsewhere.
#pragma once

#include "core/core.h"
#include "generated/game/sdk_system/sdk_system.h"
#include "routine_fixture.h"

namespace sdk_test {

using namespace routine_test;
using namespace sdk_system;

constexpr uint32_t I_STAT_REG = 0x1F801070, I_MASK_REG = 0x1F801074;
constexpr uint32_t DPCR_REG = 0x1F8010F0, DICR_REG = 0x1F8010F4, DMA_REGS = 0x1F801080;
constexpr uint32_t GPUSTAT_REG = 0x1F801814, COUNTER1_REG = 0x1F801110;
// The interrupt-service table and RAM stand-ins for registers.
constexpr uint32_t TABLE = 0x80090000;
constexpr uint32_t VBLANK_REG = 0x80090100;
constexpr uint32_t RC_ISTAT = 0x80090200;     // mask word at +4
constexpr uint32_t RC_BLOCKS = 0x80090300;
constexpr uint32_t PAD_REGS = 0x80090400;
constexpr uint32_t HANDLER_ISTAT = 0x80090500; // mask word at +4

class SdkTest : public GameRoutineTest {
protected:
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        poke(SERVICE_TABLE_PTR, TABLE);
        poke_words(TABLE, {0, SET_DMA, SET_LINE, SERVICE_START, SERVICE_STOP, SET_VBLANK_SLOT, SERVICE_RESTART});
        poke(I_STAT_PTR, I_STAT_REG);
        poke(I_MASK_PTR, I_MASK_REG);
        poke(DPCR_PTR, DPCR_REG);
        poke(VBLANK_REG_PTR, VBLANK_REG);
        poke(DICR_PTR, DICR_REG);
        poke(DMA_CHANNELS_PTR, DMA_REGS);
        poke(GPUSTAT_PTR, GPUSTAT_REG);
        poke(COUNTER1_PTR, COUNTER1_REG);
        poke(RC_ISTAT_PTR, RC_ISTAT);
        poke(RC_BASE_PTR, RC_BLOCKS);
        poke_words(RC_MASK_BITS, {0x10, 0x20, 0x40, 0x8000});
        poke(PAD_REGS_PTR, PAD_REGS);
        poke(HANDLER_ISTAT_PTR, HANDLER_ISTAT);
        poke_string(MSG_NOT_RUNNING, "not running %x\n");
        poke_string(MSG_UNSERVED, "unserved %x %x\n");
        poke_string(MSG_TIMEOUT, "timeout\n");
        ctx.cop0[COP0_SR] = 0;
        i_stat = 0;
        i_mask = 0;
    }

    // Calls that reached a BIOS vector with function number t1.
    size_t bios_calls(uint32_t vector, uint32_t number) const
    {
        size_t n = 0;
        for (const Call& c : calls)
            n += (c.address & 0xFF) == vector && c.t1 == number && c.t2 == vector;
        return n;
    }
    // A stub with an effect only (and v0 results, if given).
    static Stub effect(std::function<void(CPUState&)> f, std::vector<uint32_t> results = {})
    {
        return {std::move(f), std::move(results), {}, false};
    }
    // Fakes a BIOS function that only returns.
    void quiet_bios(uint32_t vector, uint32_t number, uint32_t v0 = 0) { fake_bios(vector, number, {{}, {v0}, {}, false}); }
};

} // namespace sdk_test
