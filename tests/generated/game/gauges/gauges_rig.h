// Shared set-up of the gauge tests: the area's guest words, a call form that checks the stack
// comes back balanced, and stand-ins for the neighbours other areas own.
#pragma once

#include "generated/game/gauges/gauges.h"
#include "routine_fixture.h"

namespace gauges_rig {

using namespace routine_test;
using namespace game_gauges;

constexpr uint32_t GAME_STATE_RECORD = 0x80096298;
constexpr uint32_t GAME_MODE = GAME_STATE_RECORD + 4;
constexpr uint32_t SIDE0 = SIDE_RECORDS, SIDE1 = SIDE_RECORD_1;

class GaugeTest : public GameRoutineTest {
protected:
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        stub_result(GAME_STATE, GAME_STATE_RECORD);
        stub_result(PLAY_SOUND, 3);
    }

    // Runs entry with the arguments; expects a return with sp balanced; gives v0.
    uint32_t run(uint32_t entry, std::initializer_list<uint32_t> args = {})
    {
        uint32_t r = psx::A0;
        for (uint32_t a : args)
            ctx.gpr[r++] = a;
        EXPECT_EQ(call(entry), Outcome::RETURNED) << std::hex << entry;
        EXPECT_EQ(ctx.gpr[psx::SP], STACK) << std::hex << entry;
        return ctx.gpr[psx::V0];
    }

    static int32_t shalf(uint32_t address) { return static_cast<int16_t>(peek_half(address)); }

    // The effect ids of the sounds played so far (voice selector 3, bank 2 checked).
    std::vector<uint32_t> sounds() const
    {
        std::vector<uint32_t> ids;
        for (const Call& c : calls_to(PLAY_SOUND)) {
            EXPECT_EQ(c.a[0], 3u);
            EXPECT_EQ(c.a[1], 2u);
            ids.push_back(c.a[2]);
        }
        return ids;
    }
};

} // namespace gauges_rig
