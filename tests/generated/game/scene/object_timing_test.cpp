/*
 * Runs two object routines on emulated memory: one turns a count into the wait byte at 0x4B by the
 * mode word at 0xE0, the other reports whether the state byte at 0x4A is exactly 2.
 */
#include "scene_rig.h"

namespace {

using namespace scene_rig;

constexpr uint32_t OBJECT = 0x80089030 + 252 * 5;

class ObjectTimingTest : public SceneTest {};

TEST_F(ObjectTimingTest, WaitCountByTimingMode)
{
    struct Case {
        uint32_t mode, count, wait;
    } cases[] = {
        {0, 200, 200}, {1, 200, 144},  // 400, low byte
        {2, 201, 100}, {2, 0xFFFFFFF0, 0xF8},  // arithmetic shift
        {3, 200, 1},   {4, 200, 0x55}, {0xFFFFFFFF, 200, 0x55},
    };
    for (const Case& c : cases) {
        poke(OBJECT + 0xE0, c.mode);
        // The 0x55 mark survives modes 4 and 0xFFFFFFFF, which proves that they store nothing.
        poke_byte(OBJECT + 0x4B, 0x55);
        snapshot_ram();
        run(SET_WAIT_BY_TIMING, OBJECT, c.count);
        EXPECT_EQ(peek_byte(OBJECT + 0x4B), c.wait) << c.mode << " " << c.count;
        expect_only_changed({{OBJECT + 0x4B, 1}});
    }
}

TEST_F(ObjectTimingTest, StateTwoTest)
{
    for (uint32_t state : {0u, 1u, 2u, 3u, 0x82u}) {
        poke_byte(OBJECT + 0x4A, state);
        EXPECT_EQ(run(OBJECT_IN_STATE_2, 5), state == 2 ? 1u : 0u) << state;
    }
}

} // namespace
