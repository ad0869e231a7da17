// Shared set-up of the option-menu tests: side records, objects and input records at their game
// addresses, and stand-ins for the neighbours (the pad feed as it builds a current pad word).
#pragma once

#include "generated/game/options/options.h"
#include "routine_fixture.h"

namespace options_rig {

using namespace routine_test;
using namespace game_options;

constexpr uint32_t SIDE_0 = 0x8007C8B8, SIDE_1 = 0x8007CB88;
constexpr uint32_t OBJECT_1 = 0x8008912C;
constexpr uint32_t INPUT_1 = 0x80088F08;
constexpr uint32_t OTHER_OBJECT = 0x80089300, FRAME_RECORD = 0x80089400;

class OptionsTest : public GameRoutineTest {
protected:
    uint32_t run(uint32_t entry, uint32_t a0 = 0, uint32_t a1 = 0)
    {
        ctx.gpr[psx::A0] = a0;
        ctx.gpr[psx::A1] = a1;
        EXPECT_EQ(call(entry), Outcome::RETURNED) << std::hex << entry;
        EXPECT_EQ(ctx.gpr[psx::SP], STACK) << std::hex << entry;
        EXPECT_EQ(g_psx_cyc_bb_defer, 0);
        return ctx.gpr[psx::V0];
    }

    static void set_options(int o1, int o2, int o3, int o4)
    {
        poke_byte(OPTION_1, o1 & 0xFF);
        poke_byte(OPTION_2, o2 & 0xFF);
        poke_byte(OPTION_3, o3 & 0xFF);
        poke_byte(OPTION_4, o4 & 0xFF);
    }

    // The pad feed: half a0 := D | (w & 0x5FFF), D from the facing a1 and the relative word a2.
    void stub_pad_feed()
    {
        stub(PAD_FEED, {[](CPUState& c) {
                            const uint32_t f = c.gpr[psx::A1], w = c.gpr[psx::A2] & 0xFFFF;
                            uint32_t d = 0;
                            if (f == 0x2000 || f == 0x8000) {
                                if (w & 0x2000)
                                    d = f;
                                else if (w & 0x8000)
                                    d = f == 0x2000 ? 0x8000 : 0x2000;
                            }
                            poke_half(c.gpr[psx::A0], d | (w & 0x5FFF));
                        },
                        {},
                        {},
                        false});
    }

    // Side 1's state for the back-hold response: flag 0x0020, variant, byte +0x147, facing, and
    // the overlapping object of side 0 (0: none) with its frame flags.
    void set_side(uint32_t flag, uint32_t variant, uint32_t byte147, uint32_t facing, bool overlap, uint32_t frame_flags)
    {
        stub_result(SIDE_FLAG_0020, flag);
        poke_half(OBJECT_1 + 0x46, variant);
        poke_byte(SIDE_1 + 0x147, byte147);
        poke_half(OBJECT_1 + 8, facing);
        stub_result(FIND_OVERLAP, overlap ? OTHER_OBJECT : 0);
        poke(OTHER_OBJECT + 0x3C, FRAME_RECORD);
        poke(FRAME_RECORD, frame_flags);
        stub_pad_feed();
    }
};

} // namespace options_rig
