/*
 * Drives the screen effect state machine and compares each frame's clear colour, drawn layers and
 * next state with hand-traced values. A start routine stores the state, counter and colour;
 * EFFECT_FRAME then jumps through a table to the code of that state. Counting down is the separate
 * job of TICK_EFFECT, so tests of counted effects must call both, and their order decides which
 * frame sees zero. Whichever way an effect ends, the end sequence returns to state 0, sets the
 * display up again and restores the background colour.
 */
#include "layers_rig.h"

namespace {

using namespace layers_rig;

constexpr uint32_t B0 = 0x800810C0, B1 = 0x80084EA8;
// The live variables from COUNTER to COLOUR are contiguous, 23 bytes with the three colour bytes;
// the saved copy starts right after, at the next word.
constexpr uint32_t COUNTER = 0x8007BE08, STATE = 0x8007BE0C, PERIOD = 0x8007BE10, FLASHES = 0x8007BE14,
                   PHASE = 0x8007BE18, COLOUR = 0x8007BE1C, SAVED = 0x8007BE20, BACKGROUND = 0x8007BE33,
                   CYCLE_C = 0x8007BA38, CYCLE_D = 0x8007BA3C, LIST = 0x80088C90, COUNT = 0x8007BD80,
                   ZOOM = 0x8007D064, INDEX = 0x8007B9F8;
// Entry points by state number, 0 to 5. They are ascending, so a recorded return address shows
// which state's code made a call.
constexpr uint32_t HANDLERS[6] = {0x80023C8C, 0x80023CF8, 0x80023DA4, 0x80023F38, 0x80023FE4, 0x800240A0};

struct Frame {
    uint32_t colour;  // clear colour of buffer 0 after the frame, 0xRRGGBB
    std::vector<uint32_t> layers;  // a2 of each layer drawn
    uint32_t state;
};

class EffectStateTest : public LayersTest {
protected:
    std::vector<uint32_t> drawn;

    void SetUp() override
    {
        LayersTest::SetUp();
        for (uint32_t i = 0; i < 6; ++i)
            text_word(0x8001057C + 4 * i, HANDLERS[i]);
        // The SDK fills reset the clear colour to black.
        stub(FILL_DRAW_ENV, {[](CPUState& c) {
                                 for (uint32_t i = 0x19; i < 0x1C; ++i)
                                     poke_byte(c.gpr[psx::A0] + i, 0);
                             },
                             {},
                             {},
                             false});
        stub(FILL_DISP_ENV, {});
        stub(DRAW_LAYER, {[this](CPUState& c) {
                              drawn.push_back(c.gpr[psx::A2]);
                              // Checks that the pointer passed belongs to the layer number passed,
                              // by looking it up in the list again.
                              EXPECT_EQ(c.gpr[psx::A0], peek(LIST + 4 * (c.gpr[psx::A2] & 0xFF)));
                              EXPECT_EQ(c.gpr[psx::A1], 0xFFFFFF00u);  // the zoom, sign-extended
                          },
                          {},
                          {},
                          false});
        stub(FULL_SCREEN_GOURAUD, {});
        poke_half(ZOOM, 0xFF00);
        poke(COUNT, 2);
        poke(LIST, 0x80100000);
        poke(LIST + 4, 0x80100100);
        poke_bytes(BACKGROUND, {0x10, 0x20, 0x30});
        // With index 1 the end sequence uses the normal set-up, so the tests that don't set the
        // index get that one.
        poke(INDEX, 1);
    }
    static uint32_t clear_colour(uint32_t buffer)
    {
        return peek_byte(buffer + 0x19) << 16 | peek_byte(buffer + 0x1A) << 8 | peek_byte(buffer + 0x1B);
    }
    Frame frame()
    {
        drawn.clear();
        run(EFFECT_FRAME);
        // Both buffers must hold the same colour, or the screen would flicker as they alternate.
        // This lets the result report buffer 0 alone.
        EXPECT_EQ(clear_colour(B0), clear_colour(B1));
        return {clear_colour(B0), drawn, peek(STATE)};
    }
    void start_flash(uint32_t entry, uint32_t flashes, uint32_t period)
    {
        // The colour arguments are wider than a byte on purpose: 0x1AA, 0xBB and 0x1FF must end up
        // as 0xAABBFF.
        poke(STACK + 16, 0x1FF);  // the blue stack argument; its low byte is taken
        run(entry, flashes, period, 0x1AA, 0xBB);
    }
};

TEST_F(EffectStateTest, StateZeroSetsTheBackgroundAndDrawsTheLayers)
{
    const Frame f = frame();
    EXPECT_EQ(f.colour, 0x102030u);
    EXPECT_EQ(f.layers, (std::vector<uint32_t>{0, 1}));
    // The address lies between the entries of states 0 and 1, so state 0's own loop drew the
    // layer.
    EXPECT_EQ(calls_to(DRAW_LAYER)[0].ra, 0x80023CD8u);
    // The nop entry runs on into the same frame.
    drawn.clear();
    run(EFFECT_FRAME_NOP);
    EXPECT_EQ(drawn.size(), 2u);
}

TEST_F(EffectStateTest, TheLayerCountIsReadAgainAfterEveryLayer)
{
    // Lowers the count from 5 to 1 during the first draw. A loop that kept the count in a register
    // would draw five layers.
    stub(DRAW_LAYER, {[this](CPUState& c) {
                          drawn.push_back(c.gpr[psx::A2]);
                          poke(COUNT, 1);
                      },
                      {},
                      {},
                      false});
    poke(COUNT, 5);
    EXPECT_EQ(frame().layers.size(), 1u);
    // The count is compared as signed: 0xFFFFFFFF is -1 and draws nothing, like 0.
    for (uint32_t count : {0u, 0xFFFFFFFFu}) {
        poke(COUNT, count);
        EXPECT_TRUE(frame().layers.empty());
    }
}

TEST_F(EffectStateTest, TwoFlashesEverySecondFrame)
{
    start_flash(START_FLASH, 2, 2);
    EXPECT_EQ(clear_colour(B0), 0xAABBFFu);  // set by the start
    EXPECT_EQ(peek(STATE), 2u);
    EXPECT_EQ(peek(COUNTER), 0xFFFFFFFFu);
    // Phases run 1 to 6 and are due when divisible by the period 2. Phases 2 and 4 show the flash
    // colour without layers. Phase 6 is due as well, but runs the end sequence instead, and the
    // three due frames take the flash count from 2 to -1.
    const std::vector<Frame> expected = {
        {0x102030, {0, 1}, 2}, {0xAABBFF, {}, 2},     {0x102030, {0, 1}, 2},
        {0xAABBFF, {}, 2},     {0x102030, {0, 1}, 2}, {0x102030, {0, 1}, 0},
    };
    for (size_t n = 0; n < expected.size(); ++n) {
        run(TICK_EFFECT);
        const Frame f = frame();
        EXPECT_EQ(f.colour, expected[n].colour) << "frame " << n + 1;
        EXPECT_EQ(f.layers, expected[n].layers) << "frame " << n + 1;
        EXPECT_EQ(f.state, expected[n].state) << "frame " << n + 1;
    }
    EXPECT_EQ(peek(PHASE), 6u);
    EXPECT_EQ(static_cast<int32_t>(peek(FLASHES)), -1);
}

TEST_F(EffectStateTest, BackdropFlashWithOneFlashEndsOnItsFlashFrame)
{
    start_flash(START_BACKDROP_FLASH, 1, 3);
    EXPECT_EQ(peek(STATE), 5u);
    // Period 3 leaves phases 1 and 2 as ordinary frames. No tick is needed, as the phase advances
    // in the frame itself.
    for (int n = 1; n <= 2; ++n) {
        const Frame f = frame();
        EXPECT_EQ(f.colour, 0x102030u);
        EXPECT_EQ(f.layers, (std::vector<uint32_t>{0, 1}));
        EXPECT_EQ(f.state, 5u);
    }
    // Frame 3: the flash colour, the layers, then the end sequence draws them again.
    calls.clear();
    const Frame f = frame();
    // The background, not the flash colour, because the end sequence sets the colour last.
    EXPECT_EQ(f.colour, 0x102030u);
    EXPECT_EQ(f.layers, (std::vector<uint32_t>{0, 1, 0, 1}));
    EXPECT_EQ(f.state, 0u);
    const auto layers = calls_to(DRAW_LAYER);
    // Two different return addresses show that the layers were drawn by two loops, first that of
    // state 5, then that of the end sequence.
    EXPECT_EQ(layers[0].ra, 0x80024130u);
    EXPECT_EQ(layers[2].ra, 0x8002425Cu);
}

TEST_F(EffectStateTest, FlashCountsAndPeriodsThatNeverEnd)
{
    struct Case {
        uint32_t entry, flashes, period;
        uint32_t colour;  // of every frame
        bool layers;
    } cases[] = {
        {START_FLASH, 0, 1, 0xAABBFF, false},       // flashes run below 0, the counter stays -1
        {START_BACKDROP_FLASH, 0, 1, 0xAABBFF, true},
        {START_FLASH, 3, 0, 0x102030, true},        // period 0: the remainder is the phase
        {START_FLASH, 0, 0xFFFFFFFF, 0xAABBFF, false},  // period -1: every frame flashes
    };
    // The MIPS divide leaves the dividend as remainder when dividing by 0, and the phase is not 0
    // in these frames, so period 0 is never due. A remainder by 1 or -1 is always 0, so those
    // periods are due in every frame.
    for (const Case& c : cases) {
        start_flash(c.entry, c.flashes, c.period);
        for (int n = 0; n < 4; ++n) {
            run(TICK_EFFECT);
            const Frame f = frame();
            EXPECT_EQ(f.colour, c.colour) << c.period;
            EXPECT_EQ(f.layers.empty(), !c.layers) << c.period;
            EXPECT_NE(f.state, 0u);
        }
        // These effects do not stop on their own, so they are ended by hand, which also gives the
        // next case a state 0 to start from.
        run(END_EFFECT);
        EXPECT_EQ(peek(STATE), 0u);
        EXPECT_EQ(clear_colour(B0), 0x102030u);
    }
}

TEST_F(EffectStateTest, CountedStatesEndWhenTheFrameFindsTheCounterAtZero)
{
    // Persist for 0 frames: the first frame runs the end sequence.
    run(START_PERSIST, 0);
    EXPECT_EQ(count(SINGLE_SETUP), 0u);  // runs natively; its fills are the stubs
    EXPECT_EQ(peek(STATE), 1u);
    Frame f = frame();
    EXPECT_EQ(f.state, 0u);
    EXPECT_EQ(f.layers.size(), 2u);
    EXPECT_EQ(f.colour, 0x102030u);

    // Solid colour for 2 frames: the colour stays, nothing drawn, until the tick reaches 0.
    run(START_SOLID, 2, 0x11, 0x22, 0x133);
    EXPECT_EQ(clear_colour(B0), 0x112233u);
    // The frame comes before the tick, so the two frames see the counter at 2 and 1, and the one
    // after the loop sees 0 and ends the effect.
    for (int n = 0; n < 2; ++n) {
        f = frame();
        EXPECT_EQ(f.colour, 0x112233u);
        EXPECT_TRUE(f.layers.empty());
        run(TICK_EFFECT);
    }
    f = frame();
    EXPECT_EQ(f.state, 0u);
    EXPECT_EQ(f.colour, 0x102030u);
    EXPECT_EQ(f.layers.size(), 2u);
}

TEST_F(EffectStateTest, TheEndSequencePicksTheSetUpByTheBufferIndex)
{
    for (uint32_t index : {0u, 1u}) {
        poke(INDEX, index);
        // The mirrored set-up has buffer 1 draw at y 0; the normal one buffer 0.
        poke(STATE, 3);
        calls.clear();
        run(END_EFFECT);
        EXPECT_EQ(peek(STATE), 0u);
        ASSERT_EQ(count(FILL_DRAW_ENV), 2u);
        // The buffer of the first draw fill tells the set-ups apart: the mirrored one, used for
        // index 0, starts with buffer 1.
        EXPECT_EQ(calls_to(FILL_DRAW_ENV)[0].a[0], index == 0 ? B1 : B0);
        EXPECT_EQ(clear_colour(B1), 0x102030u);
    }
}

TEST_F(EffectStateTest, StatesOutsideZeroToFiveDoNothing)
{
    // One value just above the table and one that is -1 when signed; neither may reach the table.
    for (uint32_t state : {6u, 0xFFFFFFFFu}) {
        poke(STATE, state);
        snapshot_ram();
        calls.clear();
        run(EFFECT_FRAME);
        EXPECT_TRUE(calls.empty());
        // The routine may write its own 16-byte stack frame and nothing else.
        expect_only_changed({{STACK - 16, 16}});
    }
}

TEST_F(EffectStateTest, TheStateTableDecidesWhereTheCodeGoes)
{
    text_word(0x8001057C, HANDLERS[1]);  // state 0 through the code of state 1
    // State 1 draws no layers while its counter is not 0, so an empty frame proves that the table
    // entry was followed. State 0 would have drawn two.
    poke(COUNTER, 7);
    EXPECT_TRUE(frame().layers.empty());
    text_word(0x8001057C, 0x80030000);
    // Code elsewhere that leaves through the shared epilogue.
    stub(0x80030000, {{}, {}, [](const CPUState&) { return EFFECT_EPILOGUE; }, false});
    calls.clear();
    run(EFFECT_FRAME);
    EXPECT_EQ(count(0x80030000), 1u);
}

TEST_F(EffectStateTest, TheBackdropPiecesAreEntriesOfTheSameFrame)
{
    // Entered at the layer loop with the frame of the state machine open.
    poke(STATE, 5);
    poke(COUNTER, 0);
    // Stands in for the skipped start of the routine: a 32-byte frame is open, and its saved
    // return address, in the top word, is the stop address.
    ctx.gpr[psx::SP] = STACK - 32;
    poke(STACK - 4, STOP);
    // The registers the loop expects on entry: layer number 0 in s0 and, in v0, the upper half
    // from which the variables just below 0x80080000 are reached.
    ctx.gpr[psx::S0] = 0;
    ctx.gpr[psx::V0] = 0x80080000;
    drawn.clear();
    ASSERT_EQ(resume(EFFECT_BACKDROP_LAYERS), Outcome::RETURNED);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
    // The backdrop loop draws both layers, then the counter at 0 starts the end sequence, which
    // draws them again.
    EXPECT_EQ(drawn, (std::vector<uint32_t>{0, 1, 0, 1}));
    EXPECT_EQ(peek(STATE), 0u);
    EXPECT_EQ(clear_colour(B0), 0x102030u);
    // The counter not 0: straight to the epilogue.
    poke(COUNTER, 1);
    poke(STATE, 5);
    // The first pass closed the frame and moved sp back to STACK, so it has to be opened again.
    ctx.gpr[psx::SP] = STACK - 32;
    calls.clear();
    ASSERT_EQ(resume(EFFECT_BACKDROP_END), Outcome::RETURNED);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(peek(STATE), 5u);
}

TEST_F(EffectStateTest, TickAndCounter)
{
    // The tick returns the counter minus one but stores it only if the counter was not 0: from 0
    // it returns -1 and memory stays 0. A negative counter keeps falling, from -1 to -2.
    struct Case {
        uint32_t before, v0, after;
    } cases[] = {{0, 0xFFFFFFFF, 0}, {0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFE}, {5, 4, 4}};
    for (const Case& c : cases) {
        poke(COUNTER, c.before);
        EXPECT_EQ(run(TICK_EFFECT), c.v0);
        EXPECT_EQ(peek(COUNTER), c.after);
        EXPECT_EQ(run(EFFECT_COUNTER), c.after);
    }
}

TEST_F(EffectStateTest, SaveRestoreAndClear)
{
    start_flash(START_FLASH, 4, 3);
    frame();
    run(SAVE_EFFECT);
    // The saved order is counter, state, period, phase, then the three colour bytes. The phase is
    // 1 after the single frame.
    EXPECT_EQ(peek(SAVED), 0xFFFFFFFFu);
    EXPECT_EQ(peek(SAVED + 4), 2u);
    EXPECT_EQ(peek(SAVED + 8), 3u);
    EXPECT_EQ(peek(SAVED + 12), 1u);
    EXPECT_EQ(peek_bytes(SAVED + 16, 3), (std::vector<uint8_t>{0xAA, 0xBB, 0xFF}));
    // Overwrites the live state, counter and colour, so that the values read after the restore can
    // only come from the saved copy.
    run(START_SOLID, 9, 1, 2, 3);
    poke(FLASHES, 77);
    run(RESTORE_EFFECT);
    EXPECT_EQ(peek(COUNTER), 0xFFFFFFFFu);
    EXPECT_EQ(peek(STATE), 2u);
    EXPECT_EQ(peek(PERIOD), 3u);
    EXPECT_EQ(peek(PHASE), 1u);
    EXPECT_EQ(peek(FLASHES), 77u);  // no saved copy
    EXPECT_EQ(peek_bytes(COLOUR, 3), (std::vector<uint8_t>{0xAA, 0xBB, 0xFF}));

    poke(COUNT, 3);
    snapshot_ram();
    run(CLEAR_EFFECT);
    for (uint32_t a : {COUNT, COUNTER, STATE, PERIOD, FLASHES, PHASE})
        EXPECT_EQ(peek(a), 0u);
    EXPECT_EQ(peek_bytes(COLOUR, 3), (std::vector<uint8_t>{0, 0, 0}));
    // The clear stops after the third colour byte and so leaves the saved copy, which begins one
    // byte later, as it was.
    expect_only_changed({{COUNT, 4}, {COUNTER, 23}});
}

TEST_F(EffectStateTest, ColourCycleStepsAndItsQuad)
{
    // c moves by 4 * d in byte arithmetic, and d is 1 or 255, meaning -1. Going up, 248 reaches
    // 252 and 250 reaches 254, and both turn down. Going down, only an exact 0 turns up, as 4
    // does; 2 misses it and wraps to 254, and 0 wraps to 252, both still going down.
    struct Case {
        uint8_t c, d, c_after, d_after;
    } cases[] = {{250, 1, 254, 255}, {2, 255, 254, 255}, {0, 255, 252, 255}, {4, 255, 0, 1}, {248, 1, 252, 255},
                 {100, 1, 104, 1}};
    for (const Case& c : cases) {
        for (uint32_t k = 0; k < 4; ++k) {
            poke_byte(CYCLE_C + k, c.c);
            poke_byte(CYCLE_D + k, c.d);
        }
        run(CYCLE_STEP);
        for (uint32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(peek_byte(CYCLE_C + k), c.c_after) << int(c.c) << " " << k;
            EXPECT_EQ(peek_byte(CYCLE_D + k), c.d_after) << int(c.c) << " " << k;
        }
    }
    // Through the state machine: the corners, and the bottom-right blue from the saved ra.
    poke_bytes(CYCLE_C, {8, 20, 40, 60});
    poke_bytes(CYCLE_D, {1, 1, 1, 1});
    std::vector<uint8_t> corners;
    stub(FULL_SCREEN_GOURAUD, {[&](CPUState& c) {
                                   // Copied during the call, so the later checks do not depend on
                                   // that memory staying unchanged once the frame returns.
                                   corners = peek_bytes(c.gpr[psx::A0], 20);
                                   EXPECT_EQ(c.gpr[psx::A1], 0u);
                                   EXPECT_EQ(c.gpr[psx::A2], 1u);
                               },
                               {},
                               {},
                               false});
    run(START_CYCLE, 3);
    EXPECT_EQ(peek(STATE), 4u);
    EXPECT_EQ(peek(COUNTER), 3u);
    EXPECT_EQ(clear_colour(B0), 0u);
    const Frame f = frame();
    EXPECT_TRUE(f.layers.empty());
    ASSERT_EQ(corners.size(), 20u);
    EXPECT_EQ(std::vector<uint8_t>({corners[0], corners[1], corners[2]}), (std::vector<uint8_t>{0, 0, 44}));
    EXPECT_EQ(std::vector<uint8_t>({corners[4], corners[5], corners[6]}), (std::vector<uint8_t>{64, 64, 64}));
    EXPECT_EQ(std::vector<uint8_t>({corners[8], corners[9], corners[10]}), (std::vector<uint8_t>{24, 24, 24}));
    EXPECT_EQ(std::vector<uint8_t>({corners[12], corners[13], corners[14]}), (std::vector<uint8_t>{0, 0, 12}));
    EXPECT_EQ(corners[18], 2u);
    // This address lies before the first state's entry, so a helper routine calls the quad, not
    // the code of state 4 itself.
    EXPECT_EQ(calls_to(FULL_SCREEN_GOURAUD)[0].ra, 0x80023C3Cu);
}

} // namespace
