// Shared set-up of the reaction area's tests: a call form that checks the stack comes back
// balanced, and the area's guest addresses.
#pragma once

#include "generated/game/reaction/reaction.h"
#include "routine_fixture.h"

namespace reaction_rig {

using namespace routine_test;
using namespace game_reaction;

class ReactionTest : public GameRoutineTest {
protected:
    // Runs entry with the arguments in a0.. ; expects a return with sp balanced; gives v0.
    uint32_t run(uint32_t entry, std::initializer_list<uint32_t> args = {})
    {
        uint32_t r = psx::A0;
        for (uint32_t a : args)
            ctx.gpr[r++] = a;
        EXPECT_EQ(call(entry), Outcome::RETURNED) << std::hex << entry;
        EXPECT_EQ(ctx.gpr[psx::SP], STACK) << std::hex << entry;
        return ctx.gpr[psx::V0];
    }
};

} // namespace reaction_rig
