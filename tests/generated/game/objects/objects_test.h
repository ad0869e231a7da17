// Shared fixture of the object pool and view tests: the game routine fixture with the fatal
// screen (leaves the run), the formatted print and the side-table release stubbed by address.
#pragma once

#include "generated/game/objects/objects.h"
#include "routine_fixture.h"

#include <cstdint>
#include <vector>

namespace objects_test {

using namespace routine_test;
using namespace game_objects;

// The neighbours' arithmetic as their own descriptions give it: the fixed-point step and the
// 16-bit interpolation.
inline int32_t step_toward(int32_t a0, int32_t a1, int32_t a2)
{
    const int32_t f = static_cast<int16_t>(a2);
    const uint32_t d = a1 >= a0 ? uint32_t(a1) - uint32_t(a0) : uint32_t(a0) - uint32_t(a1);
    const int32_t q = static_cast<int32_t>(d * static_cast<uint32_t>(f) + 0x8000) >> 8;
    return static_cast<int32_t>(uint32_t(a0) + uint32_t(a1 >= a0 ? q : -q));
}
inline int32_t interpolate(int32_t a0, int32_t a1, int32_t a2)
{
    const int32_t a = static_cast<int16_t>(a0), b = static_cast<int16_t>(a1), f = static_cast<int16_t>(a2);
    const int32_t d = b >= a ? b - a : a - b;
    const int32_t q = (d * 256 * f + 0x8000) >> 16;
    return static_cast<int16_t>(a + (b >= a ? q : -q));
}

class ObjectsTest : public GameRoutineTest {
protected:
    void stub_view_arithmetic()
    {
        stub(STEP_TOWARD, {[](CPUState& c) {
                               c.gpr[psx::V0] = static_cast<uint32_t>(
                                   step_toward(int32_t(c.gpr[psx::A0]), int32_t(c.gpr[psx::A1]), int32_t(c.gpr[psx::A2])));
                           },
                           {},
                           {},
                           false});
        stub(INTERPOLATE_HALF, {[](CPUState& c) {
                                    c.gpr[psx::V0] = static_cast<uint32_t>(interpolate(
                                        int32_t(c.gpr[psx::A0]), int32_t(c.gpr[psx::A1]), int32_t(c.gpr[psx::A2])));
                                },
                                {},
                                {},
                                false});
    }

    void SetUp() override
    {
        GameRoutineTest::SetUp();
        stub(FATAL_SCREEN, {{}, {}, {}, true});
        stub(PRINT, {});
        stub(SIDE_UNREGISTER, {});
    }

    // Runs a routine with up to four arguments; returns v0.
    uint32_t run(uint32_t entry, uint32_t a0 = 0, uint32_t a1 = 0, uint32_t a2 = 0, uint32_t a3 = 0)
    {
        ctx.gpr[psx::A0] = a0;
        ctx.gpr[psx::A1] = a1;
        ctx.gpr[psx::A2] = a2;
        ctx.gpr[psx::A3] = a3;
        EXPECT_EQ(call(entry), Outcome::RETURNED) << std::hex << entry;
        return ctx.gpr[psx::V0];
    }

    void reset_pool() { run(POOL_RESET); }
    uint32_t allocate_one() { return run(ALLOCATE); }
    // The pool index of the object allocate_one handed out.
    uint32_t allocate_index() { return (allocate_one() - OBJECTS) / OBJECT_BYTES; }
    void free_index(uint32_t i) { run(FREE, object_address(i)); }

    static uint32_t gp_byte(int16_t offset) { return peek_byte(psx::GAME_GP + offset); }
    static uint32_t read_index() { return gp_byte(GP_READ_INDEX); }
    static uint32_t write_index() { return gp_byte(GP_WRITE_INDEX); }
    static uint32_t wrap_flag() { return gp_byte(GP_WRAP_FLAG); }
    static uint32_t tail() { return gp_byte(GP_TAIL); }
    static uint32_t head() { return gp_byte(GP_HEAD); }
    static uint32_t live_count() { return gp_byte(GP_LIVE_COUNT); }
    static uint32_t prev(uint32_t i) { return peek_byte(PREV + i); }
    static uint32_t next(uint32_t i) { return peek_byte(NEXT + i); }
    static uint32_t ring(uint32_t s) { return peek_byte(FREE_RING + s); }

    // The live list from the tail back through prev (at most 97 steps).
    static std::vector<uint32_t> walk_from_tail()
    {
        std::vector<uint32_t> seen;
        for (uint32_t j = tail(); j != NO_OBJECT && seen.size() <= OBJECT_COUNT; j = prev(j))
            seen.push_back(j);
        return seen;
    }
};

} // namespace objects_test
