// Shared set-up of the frame tests: the routines' addresses and stubs for the neighbours.
#pragma once

#include "generated/game/frame/frame.h"
#include "routine_fixture.h"

#include <vector>

namespace frame_rig {

using namespace routine_test;
using namespace game_frame;

constexpr uint32_t GP = GameRoutineTest::GP;
constexpr uint32_t FRAME_COUNTER = GP + 0x48, BUFFER_INDEX = GP + 0x4C, LAST_SYNC = GP + 0x3F8;
constexpr uint32_t RECORD_WORD = GP + 0x3DC, VBLANK_COUNT = GP + 0x3E4, START_FIVE = GP + 0x3E8,
                   START_ZERO = GP + 0x3F0, START_WORD = GP + 0x408, TIME_WORD = GP + 0x410,
                   HIDDEN_MODE = GP + 0x414;

class FrameTest : public GameRoutineTest {
protected:
    // Addresses of the stubbed calls, in order.
    std::vector<uint32_t> order() const
    {
        std::vector<uint32_t> out;
        for (const Call& c : calls)
            out.push_back(c.address);
        return out;
    }
    // Stubs every address that returns at once.
    void stub_all(std::initializer_list<uint32_t> addresses)
    {
        for (uint32_t a : addresses)
            stub(a, {});
    }
};

} // namespace frame_rig
