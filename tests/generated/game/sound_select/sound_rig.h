// Test rig of the sound service: the game-state record word, the voice table's addresses and
// a run helper.
#pragma once

#include "generated/game/sound_select/sound_select.h"
#include "routine_fixture.h"

#include <initializer_list>
#include <vector>

namespace sound_rig {

using namespace routine_test;
using namespace game_sound;

constexpr uint32_t GP = GameRoutineTest::GP;
constexpr uint32_t ROTATION = GP + GP_ROTATION;
constexpr uint32_t CD_MIX_STATE = GP + GP_CD_MIX;
constexpr uint32_t RECORD_WORD = GP + GP_RECORD_WORD;
constexpr uint32_t GAME_RECORD = 0x80096298;

constexpr uint32_t entry(uint32_t v) { return VOICE_ENTRIES + VOICE_ENTRY_BYTES * v; }

class SoundTest : public GameRoutineTest {
protected:
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        poke(RECORD_WORD, GAME_RECORD);
    }

    // Calls entry with a0.. = args; expects a return with sp restored; gives v0.
    uint32_t run(uint32_t address, std::initializer_list<uint32_t> args = {})
    {
        int i = psx::A0;
        for (uint32_t a : args)
            ctx.gpr[i++] = a;
        EXPECT_EQ(call(address), Outcome::RETURNED);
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

} // namespace sound_rig
