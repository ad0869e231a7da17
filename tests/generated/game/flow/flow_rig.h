// Test rig of the mode flow: the area's guest words and a run helper.
#pragma once

#include "generated/game/flow/flow.h"
#include "routine_fixture.h"

#include <initializer_list>
#include <vector>

namespace flow_rig {

using namespace routine_test;
using namespace game_flow;

constexpr uint32_t GP = GameRoutineTest::GP;
constexpr uint32_t SELECTOR = GP + GP_SELECTOR, STEP = GP + GP_STEP, RESULT = GP + GP_RESULT,
                   SPARE1 = GP + GP_SPARE1, SPARE2 = GP + GP_SPARE2, LOCK = GP + GP_LOCK,
                   FADE_LEVEL = GP + GP_FADE_LEVEL, FADE_COUNT = GP + GP_FADE_HOLD,
                   BUFFER_INDEX = GP + GP_BUFFER_INDEX;
constexpr uint32_t GAME_RECORD = 0x80096298;

class FlowTest : public GameRoutineTest {
protected:
    // Calls address with a0.. = args; expects a return with sp restored; gives v0.
    uint32_t run(uint32_t address, std::initializer_list<uint32_t> args = {})
    {
        int i = psx::A0;
        for (uint32_t a : args)
            ctx.gpr[i++] = a;
        EXPECT_EQ(call(address), Outcome::RETURNED) << std::hex << address;
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        EXPECT_EQ(g_psx_cyc_bb_defer, 0);
        return ctx.gpr[psx::V0];
    }

    std::vector<uint32_t> order() const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls)
            out.push_back(c.address);
        return out;
    }
};

} // namespace flow_rig
