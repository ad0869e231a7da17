// The match-state, timer and decimal-split neighbours of the results tests.
#pragma once

#include "hud_rig.h"

#include <string>

namespace results_rig {

using namespace hud_rig;

constexpr uint32_t SCORE = 0x8007BF78, TIMER_WORD = 0x8007BF9C;
constexpr uint32_t WINNER_BYTE = 0x80091FD1, FIRST_FLAG = 0x80091FD0, SECOND_FLAG = 0x80091FCF;
constexpr uint32_t GAME_STATE_RECORD = 0x80096298;
constexpr uint32_t side_record(uint32_t side) { return 0x8007C8B8 + 0x2D0 * side; }

// Address of sprite i of group n in buffer b. Groups are numbered from 1, so the first element of
// both tables is a filler. A stride is 20 bytes times the sprites in the group: 80 for four, 100
// for five, 140 for seven. The strides add up to 1140 bytes, or 57 sprites a buffer.
constexpr uint32_t group(uint32_t n, uint32_t b, uint32_t i)
{
    constexpr uint32_t base[] = {0,          0x80093E98, 0x80093F38, 0x80094000, 0x800940A0, 0x80094168,
                                 0x80094230, 0x80094348, 0x80094410, 0x80094528, 0x800945F0, 0x800946B8};
    constexpr uint32_t stride[] = {0, 80, 100, 80, 100, 100, 140, 100, 140, 100, 100, 100};
    return base[n] + stride[n] * b + 20 * i;
}

class ResultsTest : public HudTest {
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        stub(WINNER, {[](CPUState& c) { c.gpr[psx::V0] = peek_byte(WINNER_BYTE); }, {}, {}, false});
        // Both bonus stubs answer 1 just when the byte is exactly 1, so a test can store 2 to
        // check that other non-zero values earn nothing.
        stub(FIRST_BONUS, {[](CPUState& c) { c.gpr[psx::V0] = peek_byte(FIRST_FLAG) == 1; }, {}, {}, false});
        stub(SECOND_BONUS, {[](CPUState& c) { c.gpr[psx::V0] = peek_byte(SECOND_FLAG) == 1; }, {}, {}, false});
        stub(TIME_LEFT, {[](CPUState& c) { c.gpr[psx::V0] = peek(TIMER_WORD); }, {}, {}, false});
        stub(GAME_STATE, {{}, {GAME_STATE_RECORD}, {}, false});
        // Nine digits, lowest first; returns the number of significant digits (1 for 0).
        stub(DECIMAL_SPLIT, {[](CPUState& c) {
                                 uint32_t v = c.gpr[psx::A1], n = 1;
                                 // The value is unsigned, so -500 is split as 4294966796 and its
                                 // lowest five digits are 66796. For 27900 the bytes are 0, 0, 9,
                                 // 7, 2 and then zeros, and the count is 5.
                                 for (uint32_t k = 0; k < 9; ++k, v /= 10) {
                                     poke_byte(c.gpr[psx::A0] + k, v % 10);
                                     if (v % 10)
                                         n = k + 1;
                                 }
                                 c.gpr[psx::V0] = n;
                             },
                             {},
                             {},
                             false});
        const char* labels[] = {"GAUG", "TIME", "EXTRA", "BONUSES", "PERFECT", "TOTAL"};
        // The labels lie 8 bytes apart, which leaves room for seven characters and a terminator.
        const uint32_t at[] = {0x8007BB08, 0x8007BB10, 0x8007BB18, 0x8007BB20, 0x8007BB28, 0x8007BB30};
        for (int k = 0; k < 6; ++k)
            poke_string(at[k], labels[k]);
    }

    // The digits a row shows in buffer b (u / 8 of sprites 0..count-1).
    static std::string shown(uint32_t n, uint32_t b, uint32_t count)
    {
        std::string out;
        // Sprite 0 is the leftmost, so the string reads as it does on screen. Digit cells are 8
        // texels wide: u = 72 gives '9'.
        for (uint32_t i = 0; i < count; ++i)
            out += static_cast<char>('0' + peek_byte(group(n, b, i) + 12) / 8);
        return out;
    }
};

} // namespace results_rig
