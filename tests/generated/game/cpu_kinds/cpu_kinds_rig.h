// Shared set-up of the computer-side helper tests: a control record, two side objects and side
// records at their game addresses, and a call with four arguments.
#pragma once

#include "generated/game/cpu_kinds/cpu_kinds.h"
#include "routine_fixture.h"

namespace cpu_kinds_rig {

using namespace routine_test;
using namespace cpu_kinds;

constexpr uint32_t RECORD = 0x80095DD0;
constexpr uint32_t OBJECT_0 = 0x80089030, OBJECT_1 = 0x8008912C;
constexpr uint32_t SIDE_0 = 0x8007C8B8, SIDE_1 = 0x8007CB88;
constexpr uint32_t STATE_RECORD = 0x80096298;

class CpuKindsTest : public GameRoutineTest {
protected:
    uint32_t run(uint32_t entry, uint32_t a0 = 0, uint32_t a1 = 0, uint32_t a2 = 0, uint32_t a3 = 0)
    {
        ctx.gpr[psx::A0] = a0;
        ctx.gpr[psx::A1] = a1;
        ctx.gpr[psx::A2] = a2;
        ctx.gpr[psx::A3] = a3;
        EXPECT_EQ(call(entry), Outcome::RETURNED) << std::hex << entry;
        EXPECT_EQ(ctx.gpr[psx::SP], STACK) << std::hex << entry;
        EXPECT_EQ(g_psx_cyc_bb_defer, 0);
        return ctx.gpr[psx::V0];
    }

    // The record's bytes 0..0x4F set to a recognisable pattern.
    static void fill_record()
    {
        for (uint32_t i = 0; i < 0x50; i += 4)
            poke(RECORD + i, 0xA0A1A2A3 + i * 0x01010101);
    }
};

} // namespace cpu_kinds_rig
