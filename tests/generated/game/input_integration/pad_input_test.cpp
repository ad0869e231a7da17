// The in-play input chain over the controller library and the SIO0 device with emulated pads:
// the library started on the game-state record's two pad records, then frames of a vertical
// blank (both ports exchanged), the per-frame input of the in-play pair (output decay, pad read
// through the library's port queries) and the mapping with the sides' facings, checked each
// frame. The match countdown is stubbed by address.
#include "generated/game/input/input.h"
#include "generated/game/sdk_pad/pad_library.h"
#include "routine_fixture.h"

#include "core/core.h"
#include "devices/devices.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace routine_test;
using namespace game_input;

constexpr uint32_t RECORD_0 = INPUT_RECORDS, RECORD_1 = INPUT_RECORDS + INPUT_RECORD_BYTES;
constexpr uint32_t PAD_0 = GAME_RECORD + PAD_RECORD_0, PAD_1 = GAME_RECORD + PAD_RECORD_1;
constexpr uint32_t FRAME_COUNTER = psx::GAME_GP + GP_FRAME_COUNTER;
constexpr uint32_t I_STAT_ADDR = 0x1F801070, SIO0_ADDR = 0x1F801040;
constexpr uint32_t FACING_0 = 0x2000, FACING_1 = 0x8000;

class PadInputTest : public GameRoutineTest {
protected:
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        // Library words the executable holds, and the system layer stubbed by address.
        poke(sdk_pad::PORT_RECORDS_PTR, sdk_pad::PORT_1_RECORD);
        poke(sdk_pad::I_STAT_PTR, I_STAT_ADDR);
        poke(sdk_pad::SIO_PTR, SIO0_ADDR);
        poke(sdk_pad::FINAL_BYTE_REG, SIO0_ADDR);
        poke(sdk_pad::FINISH_REGS_PTR, SIO0_ADDR);
        poke_words(sdk_pad::STEP_TABLE, {sdk_pad::STEP_ADDRESS, sdk_pad::STEP_COMMAND, sdk_pad::STEP_IDENTIFY,
                                         sdk_pad::STEP_FIRST_DATA, sdk_pad::STEP_DATA});
        poke_words(sdk_pad::VERIFIER_HOOK, {0, 0, 0});
        poke(sdk_pad::STEP1_HOOK_SWITCH, 0);
        poke_words(sdk_pad::PARSE_COUNTS, {0xFFFFFFFF, 0xFFFFFFFF});
        poke_words(sdk_pad::FIRST_PORT, {0, 1});
        for (uint32_t a : {sdk_pad::ENTER_CRITICAL, sdk_pad::LEAVE_CRITICAL, sdk_pad::CALL_SET_AUTO_ACK,
                           sdk_pad::CALL_LINK_HANDLER, sdk_pad::CALL_UNLINK_HANDLER})
            stub_result(a, 0);
        fake_bios(0xA0, 0x28, {[](CPUState& c) {
                                   for (uint32_t i = 0; i < c.gpr[psx::A1]; ++i)
                                       poke_byte(c.gpr[psx::A0] + i, 0);
                               },
                               {}, {}, false});
        stub(COUNTDOWN_RUNS, {[this](CPUState& c) { c.gpr[psx::V0] = countdown; }, {}, {}, false});
        stub_result(RESET_ORDERING_TABLES, 0);
        interrupts_init();
        i_stat = 0;
        i_mask = 0;
        timers_init();
        sio_init();
        sio_set_legacy_cfg(0);
        cycle_budget = 20000000;

        // The in-play records: game mode 2, the default map (cross and square swapped).
        poke_byte(GAME_RECORD + GAME_MODE, 2);
        for (uint32_t k = 0; k < 10; ++k)
            poke_half(DEFAULT_MAP + 2 * k, 1u << k);
        poke_half(DEFAULT_MAP + 12, 0x0080);
        poke_half(DEFAULT_MAP + 14, 0x0040);
        for (uint32_t record : {RECORD_0, RECORD_1}) {
            ctx.gpr[psx::A0] = record;
            ASSERT_EQ(call(CLEAR_RECORD), Outcome::RETURNED);
        }
        run(COPY_DEFAULT_MAP, RECORD_0, RECORD_1);
        poke(FRAME_COUNTER, 1000);
    }

    // Library start-up on the two pad records, then polling on vertical blanks.
    void start(bool pad_1, bool pad_2)
    {
        sio_set_pad_connected(0, pad_1);
        sio_set_pad_connected(1, pad_2);
        ctx.gpr[psx::A0] = PAD_0;
        ctx.gpr[psx::A1] = PAD_1;
        ASSERT_EQ(call(sdk_pad::LIBRARY_STARTUP), Outcome::RETURNED);
        ASSERT_EQ(call(sdk_pad::START_POLLING), Outcome::RETURNED);
    }

    // Buttons (the game's bit order: select, l3, r3, start, up, right, down, left in bits 8-15,
    // l2 ... square in bits 0-7) held on an emulated pad: its active-low state word, the first
    // byte it sends in the low half.
    static void hold(int slot, uint32_t buttons)
    {
        sio_set_pad_state_slot(slot, static_cast<uint16_t>(~((buttons >> 8) | (buttons & 0xFF) << 8)));
    }

    // One frame: the vertical blank with the library's verifier and handler, its acknowledge,
    // then the per-frame input and the mapping; the frame counter moves on.
    void frame()
    {
        ctx.cop0[COP0_SR] = 0;
        psx_irq_raise(0, 0);
        ASSERT_EQ(call(sdk_pad::VBLANK_VERIFIER), Outcome::RETURNED);
        ASSERT_EQ(call(sdk_pad::VBLANK_HANDLER), Outcome::RETURNED);
        i_stat &= ~1u;
        run(READ_INPUT, RECORD_0, RECORD_1);
        run(MAP_BUTTONS, RECORD_0, FACING_0, RECORD_1, FACING_1);
        poke(FRAME_COUNTER, peek(FRAME_COUNTER) + 1);
    }

    uint32_t run(uint32_t entry, uint32_t a0 = 0, uint32_t a1 = 0, uint32_t a2 = 0, uint32_t a3 = 0)
    {
        ctx.gpr[psx::A0] = a0;
        ctx.gpr[psx::A1] = a1;
        ctx.gpr[psx::A2] = a2;
        ctx.gpr[psx::A3] = a3;
        EXPECT_EQ(call(entry), Outcome::RETURNED) << std::hex << entry;
        EXPECT_EQ(ctx.gpr[psx::SP], STACK) << std::hex << entry;
        return ctx.gpr[psx::V0];
    }

    static uint32_t half(uint32_t record, int16_t offset) { return peek_half(record + offset); }

    uint32_t countdown = 0;
};

// Two digital pads that take no configuration commands. Port 1's reply is parsed in the frame's
// own vertical blank, port 2's at the next one; while the library asks both pads to enter
// configuration (three refusals) their receive areas keep the last replies and the port state
// is 1, so the output set-up waits; with plain polls again the state is 2 and the set-up is done.
TEST_F(PadInputTest, TwoDigitalPadsFrameByFrame)
{
    sio_set_pad_config_capable(0, 0);
    sio_set_pad_config_capable(1, 0);
    start(true, true);
    struct Frame {
        uint32_t hold_1, hold_2;              // buttons held on the pads
        uint32_t state_1, state_2;            // port states of the pad read
        uint32_t ready_1, ready_2;            // output set-up done
        uint32_t raw_0, raw_1;                // input records' raw words
        uint32_t mapped_0, mapped_1;          // side 0 faces right, side 1 left
        uint32_t pressed_0, pressed_1;
    };
    const Frame frames[] = {
        {0x2040, 0x0040, 1, 0, 0, 0, 0x2040, 0x0000, 0x2080, 0x0000, 0x2080, 0x0000},
        {0x2040, 0x0040, 1, 1, 0, 0, 0x2040, 0x0040, 0x2080, 0x0080, 0x0000, 0x0080},
        {0x0000, 0x0000, 1, 1, 0, 0, 0x2040, 0x0040, 0x2080, 0x0080, 0x0000, 0x0000},   // kept
        {0x2000, 0x0000, 1, 1, 0, 0, 0x2040, 0x0040, 0x2080, 0x0080, 0x0000, 0x0000},
        {0x0080, 0x2000, 2, 1, 1, 0, 0x0080, 0x0040, 0x0040, 0x0080, 0x0040, 0x0000},   // port 1 polled
        {0x0000, 0x4000, 2, 2, 1, 1, 0x0000, 0x2000, 0x0000, 0x8000, 0x0000, 0x8000},   // port 2 too
        {0x0010, 0x0800, 2, 2, 1, 1, 0x0010, 0x4000, 0x0010, 0x4000, 0x0010, 0x4000},
        {0x0010, 0x0000, 2, 2, 1, 1, 0x0010, 0x0800, 0x0010, 0x0800, 0x0000, 0x0800},
        {0x8000, 0x0100, 2, 2, 1, 1, 0x8000, 0x0000, 0x8000, 0x0000, 0x8000, 0x0000},
        {0x0600, 0x1000, 2, 2, 1, 1, 0x0000, 0x0100, 0x0000, 0x0100, 0x0000, 0x0100},   // l3 r3 dropped
    };
    int n = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(n++);
        hold(0, f.hold_1);
        hold(1, f.hold_2);
        frame();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(peek(PAD_STATE_WORDS), f.state_1);
        EXPECT_EQ(peek(PAD_STATE_WORDS + 4), f.state_2);
        EXPECT_EQ(peek_byte(PAD_0 + PAD_OUT_READY), f.ready_1);
        EXPECT_EQ(peek_byte(PAD_1 + PAD_OUT_READY), f.ready_2);
        EXPECT_EQ(half(RECORD_0, IN_RAW), f.raw_0);
        EXPECT_EQ(half(RECORD_1, IN_RAW), f.raw_1);
        EXPECT_EQ(half(RECORD_0, IN_MAPPED), f.mapped_0);
        EXPECT_EQ(half(RECORD_1, IN_MAPPED), f.mapped_1);
        EXPECT_EQ(half(RECORD_0, IN_PRESSED), f.pressed_0);
        EXPECT_EQ(half(RECORD_1, IN_PRESSED), f.pressed_1);
    }
    EXPECT_EQ(peek_byte(PAD_0 + PAD_TYPE), 0x41u);
    EXPECT_EQ(peek_byte(PAD_1 + PAD_TYPE), 0x41u);
}

// An analog pad that takes configuration in port 1, port 2 empty. The pad word follows the pad
// while the library polls and holds while it configures; the port reaches state 6, where the
// pad read's output set-up request is accepted (set-up done) and the information byte of kind 1
// is read from the next frame on. Port 2 stays state 0 with a zero word.
TEST_F(PadInputTest, AnAnalogPadIsSetUpForOutputOnceConfigured)
{
    sio_set_pad_config_capable(0, 1);
    sio_set_pad_analog(0, 1, 0x80, 0x80, 0x80, 0x80);
    start(true, false);
    struct Frame {
        uint32_t state, ready, info, raw;
    };
    // Held: circle (0x0020) in even frames, up (0x1000) in odd ones.
    const Frame frames[] = {
        {0, 0, 0, 0x0000}, {1, 0, 0, 0x0020}, {1, 0, 0, 0x1000}, {1, 0, 0, 0x1000}, {1, 0, 0, 0x1000},
        {4, 0, 0, 0x1000}, {4, 0, 0, 0x1000}, {4, 0, 0, 0x1000}, {4, 0, 0, 0x1000}, {4, 0, 0, 0x1000},
        {4, 0, 0, 0x1000}, {6, 1, 0, 0x0020}, {4, 1, 7, 0x1000}, {4, 1, 7, 0x0020}, {4, 1, 7, 0x0020},
        {4, 1, 7, 0x0020}, {6, 1, 7, 0x1000}, {6, 1, 7, 0x0020},
    };
    int n = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(n);
        hold(0, n & 1 ? 0x1000 : 0x0020);
        ++n;
        frame();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(peek(PAD_STATE_WORDS), f.state);
        EXPECT_EQ(peek_byte(PAD_0 + PAD_OUT_READY), f.ready);
        EXPECT_EQ(peek_byte(PAD_0 + PAD_INFO_BYTE), f.info);
        EXPECT_EQ(half(RECORD_0, IN_RAW), f.raw);
        EXPECT_EQ(half(RECORD_0, IN_MAPPED), f.raw);
        EXPECT_EQ(peek(PAD_STATE_WORDS + 4), 0u);
        EXPECT_EQ(half(RECORD_1, IN_RAW), 0u);
        EXPECT_EQ(peek_byte(PAD_1 + PAD_OUT_READY), 0u);
    }
    EXPECT_EQ(peek_byte(PAD_0 + PAD_TYPE), 0x73u);
}

} // namespace
