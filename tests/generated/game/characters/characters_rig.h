// Shared set-up of the character-area tests: running a routine with arguments, the records'
// addresses and stand-ins for neighbours of other areas.
#pragma once

#include "generated/game/characters/characters.h"
#include "routine_fixture.h"

namespace characters_rig {

using namespace routine_test;
using namespace game_characters;

inline uint32_t side_record(uint32_t side) { return SIDE_RECORDS + SIDE_RECORD_SIZE * side; }
inline uint32_t input_record(uint32_t side) { return INPUT_RECORDS + INPUT_RECORD_SIZE * side; }

constexpr uint32_t FRAME_COUNT = 0x8007B9F4;
constexpr uint32_t GAME_STATE = 0x80096298;

class CharactersTest : public GameRoutineTest {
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

    // The BIOS string append: a1's string added to a0's.
    void stub_append()
    {
        stub(STRING_APPEND, {[](CPUState& c) {
                                 const std::string tail = peek_string(c.gpr[psx::A1]);
                                 const std::string head = peek_string(c.gpr[psx::A0]);
                                 poke_string(c.gpr[psx::A0] + static_cast<uint32_t>(head.size()), tail);
                                 c.gpr[psx::V0] = c.gpr[psx::A0];
                             },
                             {},
                             {},
                             false});
    }
};

} // namespace characters_rig
