// Test rig of the side and pause share of game play: guest addresses, a run helper, the call
// order and plain stand-ins for the neighbours.
#pragma once

#include "generated/game/play/pause_side.h"
#include "routine_fixture.h"

#include <initializer_list>
#include <vector>

namespace pause_side_rig {

using namespace routine_test;
using namespace game_pause_side;

constexpr uint32_t GP = GameRoutineTest::GP;
constexpr uint32_t RECORD = 0x80096298;
constexpr uint32_t SIDE_RECORD_0 = SIDE_RECORDS, SIDE_RECORD_1 = SIDE_RECORDS + SIDE_RECORD_SIZE;
constexpr uint32_t OBJECT_0 = OBJECTS, OBJECT_1 = OBJECTS + OBJECT_SIZE;
constexpr uint32_t BUFFER_INDEX = GP + GP_BUFFER_INDEX, MENU_OPEN = GP + GP_MENU_OPEN,
                   MISSING_PASS = GP + GP_MISSING_PASS, MISSING_0 = GP + GP_MISSING_0,
                   MISSING_1 = GP + GP_MISSING_1;

class PlayTest : public GameRoutineTest {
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

    // Plain returns for every address.
    void stub_plain(std::initializer_list<uint32_t> addresses)
    {
        for (uint32_t a : addresses)
            stub(a, {});
    }

    // The stubbed calls' addresses in order.
    std::vector<uint32_t> order() const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls)
            out.push_back(c.address);
        return out;
    }

    // The stubbed calls' addresses in order, only those in the given set.
    std::vector<uint32_t> order_of(std::initializer_list<uint32_t> wanted) const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls)
            for (uint32_t w : wanted)
                if (c.address == w)
                    out.push_back(c.address);
        return out;
    }
};

} // namespace pause_side_rig
