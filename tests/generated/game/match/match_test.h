// Shared fixture of the match routines' tests: addresses of the match state area and a call
// form that checks the stack comes back balanced.
#pragma once

#include "generated/game/match/match.h"
#include "routine_fixture.h"

namespace match_test {

using namespace routine_test;
using namespace game_match;

constexpr uint32_t COUNTDOWN = 0x8007BA84;
constexpr uint32_t COUNTDOWN_ENABLE = 0x8007BA88;

class MatchTest : public GameRoutineTest {
protected:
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
};

} // namespace match_test
