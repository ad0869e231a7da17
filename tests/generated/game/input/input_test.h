// Shared fixture of the pad input tests: the game routine fixture with the controller library's
// port queries, the countdown test and the ordering-table reset stubbed by address.
#pragma once

#include "generated/game/input/input.h"
#include "routine_fixture.h"

#include <array>
#include <cstdint>

namespace input_test {

using namespace routine_test;
using namespace game_input;

constexpr uint32_t RECORD_0 = INPUT_RECORDS;
constexpr uint32_t RECORD_1 = INPUT_RECORDS + INPUT_RECORD_BYTES;
constexpr uint32_t PAD_0 = GAME_RECORD + PAD_RECORD_0;
constexpr uint32_t PAD_1 = GAME_RECORD + PAD_RECORD_1;
constexpr uint32_t FRAME_COUNTER = psx::GAME_GP + GP_FRAME_COUNTER;

class InputTest : public GameRoutineTest {
protected:
    // Connection state per port (0x00, 0x10) and the information value of kind 1.
    std::array<uint32_t, 2> port_state{0, 0};
    uint32_t output_request_answer = 1;
    uint32_t info_value = 0x1234;
    uint32_t countdown = 0;

    void SetUp() override
    {
        GameRoutineTest::SetUp();
        stub(PAD_PORT_STATE, {[this](CPUState& c) { c.gpr[psx::V0] = port_state[(c.gpr[psx::A0] >> 4) & 1]; }, {}, {}, false});
        stub(PAD_SET_OUTPUT_BUFFER, {[](CPUState& c) { c.gpr[psx::V0] = 0x80077000 + c.gpr[psx::A0]; }, {}, {}, false});
        stub(PAD_REQUEST_OUTPUT, {[this](CPUState& c) { c.gpr[psx::V0] = output_request_answer; }, {}, {}, false});
        stub(PAD_INFO, {[this](CPUState& c) { c.gpr[psx::V0] = info_value; }, {}, {}, false});
        stub(COUNTDOWN_RUNS, {[this](CPUState& c) { c.gpr[psx::V0] = countdown; }, {}, {}, false});
        stub_result(RESET_ORDERING_TABLES, 0);
    }

    // Runs entry with a0-a3 and returns v0.
    uint32_t run(uint32_t entry, uint32_t a0 = 0, uint32_t a1 = 0, uint32_t a2 = 0, uint32_t a3 = 0)
    {
        ctx.gpr[psx::A0] = a0;
        ctx.gpr[psx::A1] = a1;
        ctx.gpr[psx::A2] = a2;
        ctx.gpr[psx::A3] = a3;
        EXPECT_EQ(call(entry), Outcome::RETURNED) << std::hex << entry;
        EXPECT_EQ(ctx.gpr[psx::SP], STACK) << std::hex << entry;
        EXPECT_EQ(g_psx_cyc_bb_defer, 0) << std::hex << entry;
        return ctx.gpr[psx::V0];
    }

    // A controller: type byte and the button word (bit set = pressed), as the library leaves it.
    static void plant_pad(uint32_t pad, uint32_t type, uint32_t buttons)
    {
        poke_byte(pad + PAD_TYPE, type);
        poke_byte(pad + PAD_BUTTONS_HI, ~buttons >> 8 & 0xFF);
        poke_byte(pad + PAD_BUTTONS_LO, ~buttons & 0xFF);
    }

    static uint32_t half(uint32_t record, int16_t offset) { return peek_half(record + offset); }
    static void set_half(uint32_t record, int16_t offset, uint32_t v) { poke_half(record + offset, v); }
    static uint32_t word(uint32_t record, int16_t offset) { return peek(record + offset); }
    static void set_word(uint32_t record, int16_t offset, uint32_t v) { poke(record + offset, v); }
};

} // namespace input_test
