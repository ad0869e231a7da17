// Several frames of the in-play input chain as the match update runs it: per-frame input of
// the in-play pair (decay, pad read of both ports), then the mapping with the sides' facings,
// checked each frame.
#include "input_test.h"

namespace {

using namespace input_test;

class InputFramesTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        poke_byte(GAME_RECORD + GAME_MODE, 2);
        // Identity map for the face buttons, cross (bit 6) maps to square, square to cross.
        for (uint32_t k = 0; k < 10; ++k)
            poke_half(DEFAULT_MAP + 2 * k, 1u << k);
        poke_half(DEFAULT_MAP + 12, 0x0080);
        poke_half(DEFAULT_MAP + 14, 0x0040);
        ctx.gpr[psx::A0] = RECORD_0;
        EXPECT_EQ(call(CLEAR_RECORD), Outcome::RETURNED);
        ctx.gpr[psx::A0] = RECORD_1;
        EXPECT_EQ(call(CLEAR_RECORD), Outcome::RETURNED);
        run(COPY_DEFAULT_MAP, RECORD_0, RECORD_1);
        port_state = {2, 6};
        poke_byte(PAD_0 + PAD_TYPE, 0x41);
        poke_byte(PAD_1 + PAD_TYPE, 0x73);
        poke(FRAME_COUNTER, 1000);
    }
    // One frame: the library's bytes for both ports, then input and mapping; the frame flip.
    void frame(uint32_t buttons0, uint32_t buttons1)
    {
        plant_pad(PAD_0, 0x41, buttons0);
        plant_pad(PAD_1, 0x73, buttons1);
        run(READ_INPUT, RECORD_0, RECORD_1);
        run(MAP_BUTTONS, RECORD_0, 0x2000, RECORD_1, 0x8000);
        poke(FRAME_COUNTER, peek(FRAME_COUNTER) + 1);
    }
};

TEST_F(InputFramesTest, FramesOfPlay)
{
    frame(0x2040, 0x2040);  // right and cross on both pads
    EXPECT_EQ(half(RECORD_0, IN_RAW), 0x2040u);
    EXPECT_EQ(half(RECORD_0, IN_MAPPED), 0x2080u);  // cross mapped to square
    EXPECT_EQ(half(RECORD_1, IN_MAPPED), 0x8080u);  // side 1 faces the other way
    EXPECT_EQ(half(RECORD_1, IN_PRESSED), 0x8080u);
    EXPECT_EQ(half(RECORD_1, IN_PRESSED_HI), 0x8000u);
    EXPECT_EQ(peek_byte(PAD_0 + PAD_OUT_READY), 1u);  // state 2: set-up done at once
    EXPECT_EQ(peek_byte(PAD_1 + PAD_OUT_READY), 1u);  // state 6: the request accepted

    frame(0x2040, 0x0040);
    EXPECT_EQ(half(RECORD_0, IN_PRESSED), 0u);
    EXPECT_EQ(half(RECORD_0, IN_HOLD + 2 * 13), 1u);
    EXPECT_EQ(half(RECORD_0, IN_HOLD + 2 * 7), 1u);
    EXPECT_EQ(half(RECORD_1, IN_RELEASED), 0x8000u);
    EXPECT_EQ(half(RECORD_1, IN_RELEASED_HI), 0u);  // released directions never in +0x18
    EXPECT_EQ(half(RECORD_0, IN_RAW_HELD), 0x2040u);
    EXPECT_EQ(peek_byte(PAD_0 + PAD_INFO_BYTE), 0x34u);  // set-up done: the information byte

    frame(0x0000, 0x0040);
    frame(0x2000, 0x0040);  // right again 3 frames after its last lone press
    EXPECT_EQ(word(RECORD_0, IN_TAP_CODE), 0x2000u);
    EXPECT_EQ(half(RECORD_1, IN_HOLD + 2 * 7), 3u);

    frame(0x0600, 0x0000);  // l3 and r3 never reach the records
    EXPECT_EQ(half(RECORD_0, IN_RAW), 0u);
    EXPECT_EQ(word(RECORD_0, IN_TAP_CODE), 0u);
}

TEST_F(InputFramesTest, PressDuringTheCountdownIsHandedOnAfterIt)
{
    countdown = 1;
    frame(0x0010, 0);
    EXPECT_EQ(half(RECORD_0, IN_PRESSED_LO), 0x0010u);
    EXPECT_EQ(half(RECORD_0, IN_PARKED), 0x0010u);
    frame(0x0010, 0);
    frame(0x0000, 0);
    EXPECT_EQ(half(RECORD_0, IN_PARKED), 0x0010u);
    countdown = 0;
    frame(0x0000, 0);
    EXPECT_EQ(half(RECORD_0, IN_PRESSED_LO), 0x0010u);
    EXPECT_EQ(half(RECORD_0, IN_PRESSED), 0u);
    EXPECT_EQ(half(RECORD_0, IN_PARKED), 0u);
    frame(0x0000, 0);
    EXPECT_EQ(half(RECORD_0, IN_PRESSED_LO), 0u);
}

TEST_F(InputFramesTest, RapidPressesAcrossFrames)
{
    // Square (raw 0x80, mapped 0x40) pressed every other frame: three re-presses of 13 points.
    for (int i = 0; i < 4; ++i) {
        frame(0x0080, 0);
        frame(0x0000, 0);
    }
    EXPECT_EQ(peek_byte(RECORD_0 + IN_RAPID + 6), 0x80u | 39u);
    for (int i = 0; i < 14; ++i)
        frame(0x0000, 0);
    EXPECT_EQ(peek_byte(RECORD_0 + IN_RAPID + 6), 0x80u | 39u);  // 15 frames since the press
    frame(0x0000, 0);
    EXPECT_EQ(peek_byte(RECORD_0 + IN_RAPID + 6), 39u);
}

TEST_F(InputFramesTest, ComputerSideTakesOnlyStartAndSelect)
{
    set_half(RECORD_1, IN_COMPUTER, 1);
    frame(0, 0x0940);
    run(FEED_INPUT, RECORD_1, 0x8000, 0x2010, 0);
    run(MAP_BUTTONS, RECORD_0, 0x2000, RECORD_1, 0x8000);
    EXPECT_EQ(half(RECORD_1, IN_RAW), 0x8010u);
    EXPECT_EQ(half(RECORD_1, IN_MAPPED), 0x2010u);  // mirrored with side 1's facing
}

} // namespace
