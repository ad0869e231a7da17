// Shared set-up of the layer tests: the area's addresses and the small forms the tests repeat.
#pragma once

#include "core/core.h"
#include "generated/game/layers/layers.h"
#include "routine_fixture.h"

#include <array>
#include <vector>

namespace layers_rig {

using namespace routine_test;
using namespace game_layers;

constexpr uint32_t GP = GameRoutineTest::GP;
// The offset is sign-extended before the unsigned add, so gp(-4) wraps round to GP - 4 instead of
// adding 0xFFFC.
constexpr uint32_t gp(int16_t offset) { return GP + static_cast<uint32_t>(static_cast<int32_t>(offset)); }

class LayersTest : public GameRoutineTest {
protected:
    // Loads all four argument registers, so an argument left out is 0 and not a leftover of the
    // last call. Other registers keep what the test put there, so V0 or V1 can be preset before
    // calling this. The result is V0.
    uint32_t run(uint32_t entry, uint32_t a0 = 0, uint32_t a1 = 0, uint32_t a2 = 0, uint32_t a3 = 0)
    {
        ctx.gpr[psx::A0] = a0;
        ctx.gpr[psx::A1] = a1;
        ctx.gpr[psx::A2] = a2;
        ctx.gpr[psx::A3] = a3;
        EXPECT_EQ(call(entry), Outcome::RETURNED) << std::hex << entry;
        // A routine that returns with another stack pointer has not released its frame.
        EXPECT_EQ(ctx.gpr[psx::SP], STACK) << std::hex << entry;
        return ctx.gpr[psx::V0];
    }

    static void poke_bytes(uint32_t address, const std::vector<uint8_t>& bytes)
    {
        for (size_t i = 0; i < bytes.size(); ++i)
            poke_byte(address + static_cast<uint32_t>(i), bytes[i]);
    }
    static std::vector<uint8_t> peek_bytes(uint32_t address, size_t n)
    {
        std::vector<uint8_t> out;
        for (size_t i = 0; i < n; ++i)
            out.push_back(static_cast<uint8_t>(peek_byte(address + static_cast<uint32_t>(i))));
        return out;
    }
    static uint8_t* scratchpad() { return memory_get_scratchpad_ptr(); }
};

} // namespace layers_rig
