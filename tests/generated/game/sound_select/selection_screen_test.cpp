/*
 * Drives the whole selection screen, from entry to its return value, with scripted pad readings.
 * The first fixture stubs the drawing, the build and the frame update, so its tests see only the
 * control flow: entry set-up, moves and confirmations, the reset hold, and the closing frames with
 * the fade-out. The second lets the build and the frame update run for real and checks that they
 * work together. Pad input enters solely through the button mapping stub, which hands out one
 * script entry a call. A return value of 1 means that both sides have chosen, and 3 that the reset
 * was held.
 */
#include "sound_rig.h"

#include <utility>

namespace {

using namespace sound_rig;

constexpr uint32_t COMPUTER0 = COMPUTER_FLAG0, COMPUTER1 = COMPUTER_FLAG0 + SIDE_RECORD_BYTES;
constexpr uint32_t side_field(uint32_t side, int16_t field) { return GAME_RECORD + REC_SIDE0 + SIDE_BLOCK_BYTES * side + field; }

// Scripted pads: frame k's newly pressed (high, low) halves of ports 1 and 2, written by the
// button mapping (k = 0 is the reading at entry).
struct PadFrame {
    uint32_t hi1, lo1, hi2, lo2;
};

class SelectionScreenTest : public SoundTest {
protected:
    std::vector<PadFrame> pads;
    // Counts the readings, including the one at entry, so the stubs of some tests also use it as a
    // clock to end the screen.
    size_t mapped = 0;

    void SetUp() override
    {
        SoundTest::SetUp();
        for (uint32_t a : {MEMORY_FILL, SETUP_DOUBLE_BUFFERS, READ_PADS, BUILD_SELECTION_SCREEN, INIT_CLOSING_PRIMS, FLIP,
                           LINK_SPRITES_29, DRAW_MESSAGE, LINK_CLOSING_PRIMS, CD_MIX, FRAME_SYNC})
            stub(a, {});
        // Replaces the empty stub set just above. The fill has to do its work, because the screen
        // relies on it to clear the flags in its stack frame.
        stub(MEMORY_FILL, {[](CPUState& c) {
                               for (uint32_t i = 0; i < c.gpr[psx::A2]; ++i)
                                   poke_byte(c.gpr[psx::A0] + i, c.gpr[psx::A1]);
                           },
                           {}, {}, false});
        stub(MAP_BUTTONS, {[this](CPUState&) {
                               // Readings past the end of the script are all zero, so a test lists
                               // only the frames up to its last press.
                               const PadFrame f = mapped < pads.size() ? pads[mapped] : PadFrame{};
                               ++mapped;
                               poke_half(INPUT_PORT1 + INPUT_NEW_HIGH, f.hi1);
                               poke_half(INPUT_PORT1 + INPUT_NEW_LOW, f.lo1);
                               poke_half(INPUT_PORT2 + INPUT_NEW_HIGH, f.hi2);
                               poke_half(INPUT_PORT2 + INPUT_NEW_LOW, f.lo2);
                           },
                           {}, {}, false});
        stub_result(UPDATE_SELECTION_SCREEN, 0);
        stub_result(RESET_HOLD_TEST, 0);
        stub_result(CD_COMMAND, 1);
        stub_result(KEY_ON, 0);
        poke_byte(ROTATION, 3);
        poke_half(GAME_RECORD + REC_COUNT, 10);
        poke_byte(GAME_RECORD + REC_MODE, 1);
        poke_byte(GAME_RECORD + REC_PAD_TYPE, 0x41);
        poke_byte(CD_MIX_STATE + 2, 0);
        // Garbage the entry must replace.
        poke_byte(side_field(0, SIDE_SELECTION), 7);
        poke_byte(side_field(1, SIDE_VARIANT), 2);
        // This is the halfword passed to the fill and to each frame update, one byte a side.
        // 0x0101 is its value when both sides have chosen, so without the clearing at entry the
        // screen would start as if the choice were over.
        poke_half(STACK - 0x38 + 0x10, 0x0101);
        poke_byte(DISPLAY_BUFFER0 + 0x1A, 0x55);
        poke_byte(DISPLAY_BUFFER1 + 0x1B, 0x66);
    }
    uint32_t screen()
    {
        ctx.gpr[psx::A0] = GAME_RECORD;
        EXPECT_EQ(call(SELECTION_SCREEN), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        EXPECT_EQ(g_psx_cyc_bb_defer, 0);
        return ctx.gpr[psx::V0];
    }
};

TEST_F(SelectionScreenTest, BothSidesChooseThenTheFadeAndTheClosingFrames)
{
    // Frame 1: both confirm with a lone 0x20. The fade ends at the 3rd draw after that.
    pads = {{}, {0, 0x20, 0, 0x20}};
    // The scripted results say 0 for three updates and 1 for the fourth, which ends the loop.
    stub(UPDATE_SELECTION_SCREEN, {{}, {0, 0, 0, 1}, {}, false});
    poke_byte(COMPUTER1, 2);
    EXPECT_EQ(screen(), 1u);
    EXPECT_EQ(count(UPDATE_SELECTION_SCREEN), 4u);
    // Four frames of the loop and the two closing frames.
    EXPECT_EQ(count(FLIP), 6u);
    EXPECT_EQ(count(LINK_CLOSING_PRIMS), 2u);
    // Both ports are asked in each of the four frames.
    EXPECT_EQ(count(RESET_HOLD_TEST), 8u);
    EXPECT_EQ(count(DRAW_MESSAGE), 0u);
    EXPECT_EQ(count(KEY_ON), 2u); // one confirm sound a side, in the first frame only
    const std::vector<uint32_t> o = order();
    EXPECT_EQ(std::vector<uint32_t>(o.begin(), o.begin() + 6),
              (std::vector<uint32_t>{MEMORY_FILL, SETUP_DOUBLE_BUFFERS, READ_PADS, MAP_BUTTONS, BUILD_SELECTION_SCREEN,
                                     INIT_CLOSING_PRIMS}));
    EXPECT_EQ(calls[0].a[0], STACK - 0x38 + 0x10);
    // The second and fourth arguments of the button mapping at entry.
    EXPECT_EQ(calls[3].a[1], 0x8000u);
    EXPECT_EQ(calls[3].a[3], 0x8000u);
    const Call draw = calls_to(UPDATE_SELECTION_SCREEN)[0];
    EXPECT_EQ((std::vector<uint32_t>{draw.a[0], draw.a[1], draw.a[2], draw.a[3]}),
              (std::vector<uint32_t>{INPUT_PORT1, INPUT_PORT2, GAME_RECORD, STACK - 0x38 + 0x10}));
    EXPECT_EQ(o.back(), FRAME_SYNC); // the CD fade-out ends the screen
    EXPECT_EQ(peek_half(STACK - 0x38 + 0x10), 0x0101u);
    EXPECT_EQ(peek_byte(side_field(0, SIDE_SELECTION)), 4u);
    EXPECT_EQ(peek_byte(side_field(0, SIDE_VARIANT)), 0u);
    // Both sides stand on 4 and press the same button, so side 0 keeps variant 0 and side 1 is
    // moved to 4.
    EXPECT_EQ(peek_byte(side_field(1, SIDE_VARIANT)), 4u); // the clash of equal choices
    EXPECT_EQ(peek_half(INPUT_PORT1 + INPUT_COMPUTER), 0u);
    // The flag was planted as 2 but is passed on as 1.
    EXPECT_EQ(peek_half(INPUT_PORT2 + INPUT_COMPUTER), 1u);
    EXPECT_EQ(peek_byte(side_field(1, SIDE_COMPUTER)), 1u);
    EXPECT_EQ(peek_byte(CD_MIX_STATE + 2), 1u);
    for (uint32_t b : {DISPLAY_BUFFER0, DISPLAY_BUFFER1})
        for (uint32_t i = 0x19; i <= 0x1B; ++i)
            EXPECT_EQ(peek_byte(b + i), 0u);
}

TEST_F(SelectionScreenTest, ResetHoldOnPortTwoReturnsThree)
{
    stub(RESET_HOLD_TEST, {[](CPUState& c) {
                               c.gpr[psx::V0] = 0;
                               // The counter in guest RAM is raised after each question about port
                               // 2, so the hold is answered at the third one, in frame 3.
                               if (c.gpr[psx::A0] == INPUT_PORT2 && peek(0x80100000) == 2)
                                   c.gpr[psx::V0] = 1;
                               if (c.gpr[psx::A0] == INPUT_PORT2)
                                   poke(0x80100000, peek(0x80100000) + 1);
                           },
                           {}, {}, false});
    poke(0x80100000, 0);
    poke(SIDE_RECORD0 + 0x24, 0x1234);
    poke(SIDE_RECORD0 + SIDE_RECORD_BYTES + 0x24, 0x5678);
    poke_byte(GAME_RECORD + REC_SEQUENCE_POSITION, 5);
    // With this pad type the screen draws a message; with the fixture's 0x41 it draws none.
    poke_byte(GAME_RECORD + REC_PAD_TYPE, 0x40);
    EXPECT_EQ(screen(), 3u);
    EXPECT_EQ(count(UPDATE_SELECTION_SCREEN), 3u);
    // Three updates but two messages: the frame that sees the hold still updates and then leaves
    // without its message.
    EXPECT_EQ(count(DRAW_MESSAGE), 2u);
    EXPECT_EQ(count(LINK_CLOSING_PRIMS), 0u);
    EXPECT_EQ(count(FRAME_SYNC), 0u);
    EXPECT_EQ(peek_byte(GAME_RECORD + REC_RESET_EXIT), 1u);
    EXPECT_EQ(peek_byte(GAME_RECORD + REC_SEQUENCE_POSITION), 0u);
    EXPECT_EQ(peek(SIDE_RECORD0 + 0x24), 0u);
    EXPECT_EQ(peek(SIDE_RECORD0 + SIDE_RECORD_BYTES + 0x24), 0u);
    EXPECT_EQ(peek_byte(CD_MIX_STATE + 2), 0u);
}

TEST_F(SelectionScreenTest, PortOneAnsweringFirstSkipsPortTwo)
{
    // The first question gets 1. A single recorded call shows that port 2 is not asked once port 1
    // has answered.
    stub(RESET_HOLD_TEST, {{}, {1}, {}, false});
    EXPECT_EQ(screen(), 3u);
    ASSERT_EQ(count(RESET_HOLD_TEST), 1u);
    EXPECT_EQ(calls_to(RESET_HOLD_TEST)[0].a[0], INPUT_PORT1);
}

TEST_F(SelectionScreenTest, ModeThreeChoosesBothSidesFromPortOne)
{
    poke_byte(GAME_RECORD + REC_MODE, 3);
    poke_byte(COMPUTER0, 1);
    // Frame 1: port 1 moves side 0 down and confirms it; frame 2: port 2 is ignored, port 1
    // moves side 1 up; frame 3: port 1 confirms side 1 with 0x80.
    pads = {{}, {0x4000, 0x20, 0, 0}, {0x1000, 0, 0x4000, 0x10}, {0, 0x80, 0, 0}};
    // The screen goes on until six readings are made, two more than the script has, so every press
    // is used before it ends.
    stub(UPDATE_SELECTION_SCREEN, {[this](CPUState& c) { c.gpr[psx::V0] = mapped >= 6 ? 1 : 0; }, {}, {}, false});
    EXPECT_EQ(screen(), 1u);
    EXPECT_EQ(peek_byte(side_field(0, SIDE_SELECTION)), 5u);
    EXPECT_EQ(peek_byte(side_field(0, SIDE_VARIANT)), 0u);
    // Both sides begin at 4. Port 2's presses in frame 2 would have taken side 1 to 5 and
    // confirmed it with variant 3; it ends at 3 with the variant 2 of port 1's 0x80.
    EXPECT_EQ(peek_byte(side_field(1, SIDE_SELECTION)), 3u);
    EXPECT_EQ(peek_byte(side_field(1, SIDE_VARIANT)), 2u);
    EXPECT_EQ(peek_byte(COMPUTER0), 0u);
    EXPECT_EQ(peek_half(INPUT_PORT1 + INPUT_COMPUTER), 0u);
    EXPECT_EQ(peek_half(INPUT_PORT2 + INPUT_COMPUTER), 0u);
}

TEST_F(SelectionScreenTest, AChosenSideIsStillSteppedUntilBothHaveChosen)
{
    // Side 0 chooses in frame 1 and changes the shared index in frame 2; side 1 chooses in
    // frame 3.
    pads = {{}, {0, 0x20, 0, 0}, {0x8000, 0, 0, 0}, {0, 0, 0, 0x10}, {0x8000, 0, 0, 0}};
    poke_byte(GAME_RECORD + REC_SHARED, 0);
    stub(UPDATE_SELECTION_SCREEN, {[this](CPUState& c) { c.gpr[psx::V0] = mapped >= 6 ? 1 : 0; }, {}, {}, false});
    EXPECT_EQ(screen(), 1u);
    // The press in frame 2 takes the index from 0 to 1 although side 0 has already chosen. The
    // same press in frame 4 comes after both have chosen and leaves it at 1.
    EXPECT_EQ(peek_byte(GAME_RECORD + REC_SHARED), 1u);
    // Button 0x10 gives variant 3, which stays because side 0 has the same selection but variant
    // 0.
    EXPECT_EQ(peek_byte(side_field(1, SIDE_VARIANT)), 3u);
}

} // namespace

namespace {

// The whole screen with its own frame update running natively: scripted pads until both
// sides choose, the 32-frame fade, the two closing frames and the CD fade-out.
class SelectionScreenIntegrationTest : public SelectionScreenTest {
protected:
    void SetUp() override
    {
        SelectionScreenTest::SetUp();
        // The base fixture has just stubbed these two, so the stubs are taken off after its
        // set-up.
        unstub(UPDATE_SELECTION_SCREEN);
        unstub(BUILD_SELECTION_SCREEN); // the build writes the group words and name lengths
        stub(0x80046880, {[](CPUState& c) { c.gpr[psx::V0] = 0x80072AE4 + 10 * c.gpr[psx::A0]; }, {}, {}, false});
        // Every name counts as 3 letters whatever its bytes are, which fixes the size of the lists
        // at 13 x 3 = 39 sprites a copy.
        stub_result(STRING_LENGTH, 3);
        for (uint32_t a : {0x8003D0A4u, LINK_PACKET, 0x80045C34u, 0x800692BCu, DRAW_SYNC, 0x80068D2Cu,
                           FIND_KEY, TEXTURE_PAGE, DRAW_MODE_PACKET, 0x80069E34u, INIT_FREE_SPRITE, GLYPH_8X16,
                           SET_SEMI_TRANSPARENT, SET_RAW_TEXTURE, INIT_FLAT_RECT, 0x8006BF3Cu, 0x8006BFDCu,
                           0x8006BEBCu, 0x8006BEDCu, 0x8006BEFCu})
            stub(a, {});
        poke_byte(0x8007C024, 0x55);
        poke(GP + 0x4C, 0);
    }
};

TEST_F(SelectionScreenIntegrationTest, ChoiceFadeClosingFramesAndFadeOut)
{
    pads = {{}, {}, {0x1000, 0, 0, 0}, {0, 0x80, 0, 0}, {}, {0, 0, 0x4000, 0x10}};
    poke_byte(CD_MIX_STATE, 0x80);
    poke_byte(CD_MIX_STATE + 1, 0x80);
    EXPECT_EQ(screen(), 1u);
    // Side 1 chooses in frame 5; the fade then takes 32 frames.
    EXPECT_EQ(count(FLIP), 5u + 32u + 2u);
    EXPECT_EQ(count(0x800692BCu), 1u);
    EXPECT_EQ(count(CD_MIX), 64u);
    EXPECT_EQ(peek_byte(side_field(0, SIDE_SELECTION)), 3u);
    EXPECT_EQ(peek_byte(side_field(0, SIDE_VARIANT)), 2u);
    EXPECT_EQ(peek_byte(side_field(1, SIDE_SELECTION)), 5u);
    EXPECT_EQ(peek_byte(side_field(1, SIDE_VARIANT)), 3u);
    // The level starts from the 0 written by the build, not from the planted 0x55, and has reached
    // its end value.
    EXPECT_EQ(peek_byte(0x8007C024), 255u);
    EXPECT_EQ(peek(0x8007BFEC), 0x801F4800u + 16 * 39 + 0xCF0); // built: 13 names of 3 letters
    // Sounds: cursor, confirm, cursor + confirm, then the fade's.
    std::vector<uint32_t> sounds;
    for (const Call& k : calls_to(KEY_ON))
        sounds.push_back(k.a[2] << 4 | k.a[3]);
    EXPECT_EQ(sounds, (std::vector<uint32_t>{0x24, 0, 0x24, 0, 0x0E}));
}

} // namespace
