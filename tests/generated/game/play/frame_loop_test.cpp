/*
 * Runs the play loop, PLAY_FRAMES, against stubbed neighbours and checks the calls it makes, the
 * memory it writes and the next state it returns. A test puts inputs in emulated RAM and scripts
 * stub results, then starts the loop with play() or with run() or call(). The scripted results
 * steer the loop through its frames, and the recorded calls show which steps ran, in what order
 * and with which arguments. RAM, registers and stubs are shared by the cases inside one test, so
 * values left by an earlier case have to be reset or overwritten.
 */
#include "play_rig.h"

#include <functional>
#include <tuple>

namespace {

using namespace play_rig;

// A halfword 0x120 bytes into side 1's input record. Entry sets it to 1 for mode 3 and to 0 for
// modes 0, 2 and 5.
constexpr uint32_t CPU_FLAG_1 = INPUT_1 + 0x120;
// Marks a row whose pause code selects no table word. It is compared before planting, so it is not
// used as an index.
constexpr uint32_t NO_WORD = 0xFFFFFFFF;

class FrameLoopTest : public FrameTest {};

// With zero frames the first sequence call ends play, so only the entry part runs. Mode 5 turns
// the exit into state 0x0E, while modes 0, 2 and 3 return EXIT_STATE.
TEST_F(FrameLoopTest, EntryPreparesThePlayAndKeepsTheCallersRegisters)
{
    // mode -> side 1's CPU flag half, next state when the sequence ends play at once.
    for (const auto& [mode, flag, state] : {std::tuple{2u, 0u, EXIT_STATE}, {3u, 1u, EXIT_STATE},
                                            {5u, 0u, 0x0Eu}, {0u, 0u, EXIT_STATE}}) {
        calls.clear();
        // The values planted here differ from the expected ones, so a skipped store would show:
        // the play byte goes 5 to 0, the replay count 77 to 0, the gauge half 0 to 0xBC, and the
        // CPU flag 7 to 0 or 1.
        poke_byte(GAME_RECORD + G_PLAY_BYTE, 5);
        poke_byte(GAME_RECORD + G_HUD_NUMBER, 0x42);
        poke(REPLAY_COUNT, 77);
        poke_half(GAUGE_HALF, 0);
        poke_half(CPU_FLAG_1, 7);
        // S0 to S7 and FP belong to the caller under the MIPS calling convention. A different
        // value in each S register also reveals a restore from the wrong stack slot.
        for (uint32_t r = psx::S0; r <= psx::S7; ++r)
            ctx.gpr[r] = 0x1000 + r;
        ctx.gpr[psx::FP] = 0x2000;
        EXPECT_EQ(play(mode, 0), state) << mode;
        for (uint32_t r = psx::S0; r <= psx::S7; ++r)
            EXPECT_EQ(ctx.gpr[r], 0x1000 + r);
        EXPECT_EQ(ctx.gpr[psx::FP], 0x2000u);
        EXPECT_EQ(peek_half(CPU_FLAG_1), flag);
        EXPECT_EQ(peek_byte(GAME_RECORD + G_PLAY_BYTE), 0u);
        EXPECT_EQ(peek(REPLAY_COUNT), 0u);
        EXPECT_EQ(peek_half(GAUGE_HALF), 0xBCu);
        // Each of the four input records is cleared and then masked before the next one is
        // touched. The HUD is built after them, and the sequence runs last because it is the
        // loop's first step.
        EXPECT_EQ(order(), (std::vector<uint32_t>{INPUT_CLEAR_EDGES, INPUT_KEEP_HIGH, INPUT_CLEAR_EDGES,
                                                  INPUT_KEEP_HIGH, INPUT_CLEAR_EDGES, INPUT_KEEP_HIGH,
                                                  INPUT_CLEAR_EDGES, INPUT_KEEP_HIGH, HUD_BUILD, SEQUENCE_RUN}));
        EXPECT_EQ(first_args(INPUT_CLEAR_EDGES), (std::vector<uint32_t>{INPUT_0, INPUT_SPARE_0, INPUT_1, INPUT_SPARE_1}));
        EXPECT_EQ(first_args(INPUT_KEEP_HIGH), (std::vector<uint32_t>{INPUT_0, INPUT_SPARE_0, INPUT_1, INPUT_SPARE_1}));
        EXPECT_EQ(first_args(HUD_BUILD), (std::vector<uint32_t>{0x42}));
        EXPECT_EQ(first_args(SEQUENCE_RUN), (std::vector<uint32_t>{GAME_RECORD}));
    }
}

// Pins the full order of one frame with the optional steps for freeze, time-up and match HUD
// switched on. Adding, dropping or moving a call in the loop has to be matched in this list.
TEST_F(FrameLoopTest, OneFrameRunsItsStepsInOrder)
{
    stub_result(FREEZE_RUNNING, 1);
    // A timer result of -1 means time is up. With argument 0x3C the loop then requests sequence
    // 0x32 and sets the argument to 0x3C again.
    stub_result(ROUND_TIMER_TICK, 0xFFFFFFFF);
    stub_result(SEQUENCE_ARGUMENT, 0x3C);
    // Only the low byte counts as the answer: 0x101 shows the HUD just as 1 would.
    stub_result(MATCH_HUD_UP, 0x101);
    EXPECT_EQ(play(2), EXIT_STATE);
    // LIVE_TAIL appears twice because the objects are walked twice, once to update them after the
    // countdown step and once to draw them just before the flip. It returns no live object here,
    // so neither walk adds calls.
    EXPECT_EQ(frame_calls(), (std::vector<uint32_t>{
                                 SEQUENCE_RUN, PAUSE_CHECK, FLYING_PARTS, EFFECT_COUNTER, TINT_STEP,
                                 COUNTDOWN_WORD_STEP, PARTICLES_STEP, FREEZE_RUNNING, FULL_SCREEN_QUAD, MATCH_UPDATE,
                                 COUNTDOWN_STEP, LIVE_TAIL, CLAMP_TO_AREA, CLAMP_TO_AREA, PUSH_APART, SIDE_SWITCH_ON,
                                 SIDE_SWITCH_ON, VIEW_UPDATE, RINGS_STEP, BURST_DRAW, POSITION_HISTORY,
                                 POSITION_HISTORY, LINE_SWEEP, ROUND_TIMER_TICK, SEQUENCE_ARGUMENT, SEQUENCE_REQUEST,
                                 SEQUENCE_ARGUMENT_SET, MATCH_HUD_UP, RING_DRAW_0, RING_DRAW_1, CAPTIONS_LINK,
                                 COUNTERS_DRAW, MATCH_HUD_DRAW, GAUGES_DRAW, EFFECT_STEP, LIVE_TAIL, FLIP, SLOW_DOWN,
                                 HOLD_START_SELECT, HOLD_START_SELECT, SOUND_AGE, STREAM_STEP}));
    const Call quad = calls_to(FULL_SCREEN_QUAD)[0];
    EXPECT_EQ(std::vector<uint32_t>(quad.a, quad.a + 4), (std::vector<uint32_t>{0, 0xFF, 0xFF, 2}));
    EXPECT_EQ(first_args(PAUSE_CHECK), (std::vector<uint32_t>{GAME_RECORD}));
    EXPECT_EQ(first_args(CLAMP_TO_AREA), (std::vector<uint32_t>{OBJECT_0, OBJECT_1}));
    EXPECT_EQ(first_args(SIDE_SWITCH_ON), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(first_args(POSITION_HISTORY), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(first_args(SEQUENCE_REQUEST), (std::vector<uint32_t>{0x32}));
    EXPECT_EQ(first_args(SEQUENCE_ARGUMENT_SET), (std::vector<uint32_t>{0x3C}));
    EXPECT_EQ(first_args(HOLD_START_SELECT), (std::vector<uint32_t>{INPUT_0, INPUT_1}));
    // The menu question belongs to game mode 3, so a mode 2 frame must not ask it.
    EXPECT_EQ(count(CPU_RECORD), 0u);
    EXPECT_EQ(count(MENU_WANTED), 0u);
}

// Compares RAM before and after two frames, so a stray store outside the listed ranges fails even
// if no other test looks at that address.
TEST_F(FrameLoopTest, AFrameWritesOnlyItsOwnWords)
{
    poke(OBJECT_0 + O_X, 0x4000);
    // Gives object 1 a real move, from x 0 to 0x20, and leaves a step to be cleared. Object 0 has
    // no step, so its position is missing from the list of changes below.
    poke(SIDE_RECORD_1 + S_STEP_X, 0x20);
    poke_byte(GAME_RECORD + G_PLAY_BYTE, 1);
    // The mode is stored before the snapshot, so having 2 in the record does not count as a change
    // made by the loop.
    poke_byte(GAME_RECORD + G_MODE, 2);
    snapshot_ram();
    EXPECT_EQ(play(2, 2), EXIT_STATE);
    // The first range is the loop's own stack frame just below STACK. Each S_PREV_X range spans 12
    // bytes, for the previous x, y and z.
    expect_only_changed({{STACK - LOOP_FRAME, LOOP_FRAME},
                         {GAME_RECORD + G_PLAY_BYTE, 1},
                         {GAUGE_HALF, 2},
                         {CPU_FLAG_1, 2},
                         {REPLAY_COUNT, 4},
                         {SIDE_RECORD_0 + S_PREV_X, 12},
                         {SIDE_RECORD_1 + S_PREV_X, 12},
                         {SIDE_RECORD_1 + S_STEP_X, 4},
                         {SIDE_RECORD_0 + S_DIRECTION, 2},
                         {SIDE_RECORD_1 + S_DIRECTION, 2},
                         {OBJECT_1 + O_X, 4}});
    // The replay count goes up once per frame, also outside replay mode 5.
    EXPECT_EQ(peek(REPLAY_COUNT), 2u);
}

// Each row changes one neighbour's answer and counts the calls of the step that depends on it.
// Stub results are handed out in call order, so {1, 0} for SIDE_SWITCH_ON answers side 0 with on,
// and {0, 1} answers side 1 with on.
TEST_F(FrameLoopTest, ConditionalStepsFollowTheirTests)
{
    struct Case {
        const char* what;
        std::function<void(FrameLoopTest&)> set;
        uint32_t address;
        size_t calls;
    };
    const Case cases[] = {
        {"no freeze, no quad", [](FrameLoopTest&) {}, FULL_SCREEN_QUAD, 0},
        {"side 0 switch on: no view", [](FrameLoopTest& t) { t.stub(SIDE_SWITCH_ON, {{}, {1, 0}, {}, false}); },
         VIEW_UPDATE, 0},
        {"side 0 switch on: side 1 not asked",
         [](FrameLoopTest& t) { t.stub(SIDE_SWITCH_ON, {{}, {1, 0}, {}, false}); }, SIDE_SWITCH_ON, 1},
        {"side 1 switch on: no view", [](FrameLoopTest& t) { t.stub(SIDE_SWITCH_ON, {{}, {0, 1}, {}, false}); },
         VIEW_UPDATE, 0},
        {"timer running: argument not read", [](FrameLoopTest&) {}, SEQUENCE_ARGUMENT, 0},
        {"time up with argument 0x3D: no sequence",
         [](FrameLoopTest& t) {
             // Time is up here too, but only argument 0x3C leads to a request, so 0x3D must leave
             // the sequence alone.
             t.stub_result(ROUND_TIMER_TICK, 0xFFFFFFFF);
             t.stub_result(SEQUENCE_ARGUMENT, 0x3D);
         },
         SEQUENCE_REQUEST, 0},
        {"timer at 1: no sequence", [](FrameLoopTest& t) { t.stub_result(ROUND_TIMER_TICK, 1); }, SEQUENCE_REQUEST,
         0},
        {"match HUD byte 2: no HUD", [](FrameLoopTest& t) { t.stub_result(MATCH_HUD_UP, 2); }, MATCH_HUD_DRAW, 0},
        {"match HUD byte 0x301: HUD", [](FrameLoopTest& t) { t.stub_result(MATCH_HUD_UP, 0x301); }, GAUGES_DRAW, 1},
        {"quad half 0: no link", [](FrameLoopTest&) {}, LINK_PACKET, 0},
    };
    for (const Case& c : cases) {
        calls.clear();
        // The test framework calls SetUp once per test, not once per row, so it is repeated by
        // hand before the row's own stubs are set.
        SetUp();
        c.set(*this);
        EXPECT_EQ(play(2), EXIT_STATE) << c.what;
        EXPECT_EQ(count(c.address), c.calls) << c.what;
    }
}

// A nonzero quad half makes the loop link a background packet. Both the ordering table and the
// quad are picked by the buffer index, each with its own stride, so mixing up the two strides
// fails for buffer 1.
TEST_F(FrameLoopTest, TheBackgroundQuadOfTheCurrentBufferIsLinkedFirst)
{
    for (uint32_t buffer : {0u, 1u}) {
        calls.clear();
        poke_half(QUAD_LINK_HALF, 0x100);
        poke(BUFFER_INDEX, buffer);
        play(2);
        ASSERT_EQ(count(LINK_PACKET), 1u);
        EXPECT_EQ(calls_to(LINK_PACKET)[0].a[0], OT_0 + DISPLAY_BUFFER_BYTES * buffer);
        EXPECT_EQ(calls_to(LINK_PACKET)[0].a[1], BACKGROUND_QUAD_0 + BACKGROUND_QUAD_BYTES * buffer);
        // The last LIVE_TAIL call opens the draw walk. Finding it at the end of the filtered order
        // shows that the quad was linked before the objects were drawn.
        EXPECT_EQ(order({LINK_PACKET, LIVE_TAIL}).back(), LIVE_TAIL);
    }
}

// Any nonzero countdown, including -1, stops the update walk, but the draw walk still visits the
// same objects.
TEST_F(FrameLoopTest, ObjectsAreUpdatedUnlessTheCountdownRunsAndAlwaysDrawn)
{
    // The high bytes are noise to prove that indices are cut to their low byte. The walk starts at
    // 0x105, which is 5; LIVE_PREV must then be asked with exactly 5 and answers 0x203, which is
    // 3; the next answer, 0x1FF, is 0xFF and ends the walk.
    stub_result(LIVE_TAIL, 0x105);
    stub(LIVE_PREV, {[](CPUState& c) { c.gpr[psx::V0] = c.gpr[psx::A0] == 5 ? 0x203 : 0x1FF; }, {}, {}, false});
    const std::vector<uint32_t> walked = {OBJECT_0 + 5 * OBJECT_BYTES, OBJECT_0 + 3 * OBJECT_BYTES};
    for (const auto& [countdown, updated] : {std::pair{0u, true}, {1u, false}, {0xFFFFFFFFu, false}}) {
        calls.clear();
        stub_result(COUNTDOWN_STEP, countdown);
        play(2);
        EXPECT_EQ(first_args(OBJECT_UPDATE), updated ? walked : std::vector<uint32_t>{}) << countdown;
        EXPECT_EQ(first_args(OBJECT_DRAW), walked);
    }
}

// A side turns to 0x2000 only when the other object is more than 0xA00 ahead of it in x; otherwise
// it gets 0x8000. A distance of 0xA01 turns side 0, while exactly 0xA00 turns neither side. In the
// last row x0 is negative, -0x5000, so object 1 at 0 lies 0x5000 ahead and the distance must be
// treated as signed.
TEST_F(FrameLoopTest, SideObjectsMoveByTheirStepsAndFaceEachOther)
{
    // x of object 0, x of object 1 -> direction of side 0, of side 1.
    for (const auto& [x0, x1, d0, d1] : {std::tuple{0x1000u, 0x1A01u, 0x2000u, 0x8000u},
                                         {0x1000u, 0x1A00u, 0x8000u, 0x8000u},
                                         {0x1A00u, 0x1000u, 0x8000u, 0x8000u},
                                         {0x3000u, 0x1000u, 0x8000u, 0x2000u},
                                         {0xFFFFB000u, 0u, 0x2000u, 0x8000u}}) {
        // Object 0 starts short by its step and its push, so x0 - 0x310 + 0x10 + 0x300 lands on
        // x0. The directions therefore have to come from the positions after the move.
        poke(OBJECT_0 + O_X, x0 - 0x10 - 0x300);
        poke(OBJECT_0 + O_Y, 0x500);
        poke(OBJECT_0 + O_Z, 0x700);
        poke(SIDE_RECORD_0 + S_STEP_X, 0x10);
        // A step of -1 takes y from 0x500 to 0x4FF, so steps are added as signed 32-bit values.
        poke(SIDE_RECORD_0 + S_STEP_Y, 0xFFFFFFFF);
        poke(SIDE_RECORD_0 + S_PUSH_X, 0x300);
        poke(OBJECT_1 + O_X, x1);
        poke(OBJECT_1 + O_Y, 0x900);
        poke(SIDE_RECORD_1 + S_STEP_X, 0);
        poke(SIDE_RECORD_1 + S_STEP_Y, 0);
        poke(SIDE_RECORD_1 + S_PUSH_X, 0);
        play(2);
        // The previous position is saved before the step is applied; saving it later would give x0
        // here.
        EXPECT_EQ(peek(SIDE_RECORD_0 + S_PREV_X), x0 - 0x310);
        EXPECT_EQ(peek(SIDE_RECORD_0 + S_PREV_Y), 0x500u);
        EXPECT_EQ(peek(SIDE_RECORD_0 + S_PREV_Z), 0x700u);
        EXPECT_EQ(peek(SIDE_RECORD_1 + S_PREV_X), x1);
        EXPECT_EQ(peek(SIDE_RECORD_1 + S_PREV_Y), 0x900u);
        EXPECT_EQ(peek(OBJECT_0 + O_X), x0);
        EXPECT_EQ(peek(OBJECT_0 + O_Y), 0x4FFu);
        // The steps and the push are used up by the frame. If they stayed set, the object would
        // move again on the next one.
        for (uint32_t s : {SIDE_RECORD_0, SIDE_RECORD_1})
            for (int16_t f : {S_STEP_X, S_STEP_Y, S_PUSH_X})
                EXPECT_EQ(peek(s + f), 0u);
        EXPECT_EQ(peek_half(SIDE_RECORD_0 + S_DIRECTION), d0) << std::hex << x0 << " " << x1;
        EXPECT_EQ(peek_half(SIDE_RECORD_1 + S_DIRECTION), d1) << std::hex << x0 << " " << x1;
    }
}

// The table word is the pause code plus 10: -10 takes word 0, 5 takes word 15 and 6 takes word 16.
// Codes 7, -11 and 0x80000000 fall outside and leave with state 0. In mode 5 the common exit
// replaces the state with 0x0E, but CONT_RETURN_15 and CONT_RETURN_0B return their own value even
// there.
TEST_F(FrameLoopTest, EveryWayOutThroughTheFirstTable)
{
    // pause code, table word or NO_WORD, continuation planted there, game mode -> next state, frames flipped.
    const std::tuple<uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, size_t> cases[] = {
        {5, 15, CONT_STATE_0C, 2, 0x0C, 0},
        {5, 15, CONT_STATE_15, 2, 0x15, 0},
        {5, 15, CONT_STATE_0B, 2, 0x0B, 0},
        {5, 15, CONT_EXIT, 2, 0, 0},
        {5, 15, CONT_RETURN_15, 2, 0x15, 0},
        {5, 15, CONT_RETURN_0B, 2, 0x0B, 0},
        {5, 15, CONT_FRAME_GOES_ON, 2, EXIT_STATE, 1},
        {0xFFFFFFF6, 0, CONT_STATE_0C, 2, 0x0C, 0},
        {6, 16, CONT_STATE_0B, 2, 0x0B, 0},
        {7, NO_WORD, 0, 2, 0, 0},
        {0xFFFFFFF5, NO_WORD, 0, 2, 0, 0},
        {0x80000000, NO_WORD, 0, 2, 0, 0},
        {5, 15, CONT_STATE_0C, 5, 0x0E, 0},
        {5, 15, CONT_EXIT, 5, 0x0E, 0},
        {5, 15, CONT_RETURN_15, 5, 0x15, 0},
        {5, 15, CONT_RETURN_0B, 5, 0x0B, 0},
        {7, NO_WORD, 0, 5, 0x0E, 0},
    };
    for (const auto& [code, word, cont, mode, state, frames] : cases) {
        calls.clear();
        SetUp();
        // A word read past the table would be this one.
        plant(FIRST_CONT_TABLE, CONT_TABLE_WORDS, CONT_STATE_0C);
        if (word != NO_WORD)
            plant(FIRST_CONT_TABLE, word, cont);
        stub(PAUSE_CHECK, {{}, {code, 0}, {}, false});
        EXPECT_EQ(play(mode), state) << std::hex << code << " " << cont << " mode " << mode;
        EXPECT_EQ(count(FLIP), frames) << std::hex << code << " " << cont;
        // FLYING_PARTS is the first step after the pause check, so a count of 0 shows that play
        // left at once and not later in the frame.
        EXPECT_EQ(count(FLYING_PARTS), frames) << std::hex << code << " " << cont;
        if (word != NO_WORD && frames == 0) {
            // The state alone cannot tell two continuations with the same result apart. The last
            // entered address proves that the jump went through the planted word.
            EXPECT_EQ(g_psx_last_fn_entry, cont);
        }
    }
}

// Checks that the loop can be left in the middle of a call and entered again at that call's return
// address, with its stack frame and saved registers taken from memory and context.
TEST_F(FrameLoopTest, PlayResumesAtTheReturnsOfItsCallsInBothCopies)
{
    // Left at a call of the entry part, then at one inside the loop; each resumes at its return.
    for (const uint32_t neighbour : {HUD_BUILD, MATCH_UPDATE}) {
        calls.clear();
        // The final true makes the stub escape instead of returning. HUD_BUILD is called before
        // the loop and MATCH_UPDATE inside it, which covers both parts.
        stub(neighbour, {{}, {}, {}, true});
        // A result of 0 lets one frame run and EXIT_STATE then ends play, so exactly one flip is
        // expected after resuming.
        stub(SEQUENCE_RUN, {{}, {0, EXIT_STATE}, {}, false});
        poke_byte(GAME_RECORD + G_MODE, 2);
        ctx.gpr[psx::A0] = GAME_RECORD;
        ASSERT_EQ(call(PLAY_FRAMES), Outcome::ESCAPED);
        const uint32_t back = calls_to(neighbour)[0].ra;
        const Prefix saved = save_prefix();
        // The escaping stub has to be replaced before the resume, or a later call to the same
        // neighbour would leave again.
        stub_result(neighbour, 0);
        load_prefix(saved);
        ASSERT_EQ(resume(back), Outcome::RETURNED) << std::hex << back;
        EXPECT_EQ(ctx.gpr[psx::V0], EXIT_STATE);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        EXPECT_EQ(count(FLIP), 1u);
    }
}

// This continuation enters the frame at the option step although the mode is 2. The side-down
// check follows it, the steps from FLYING_PARTS up to that point are skipped, and the frame still
// reaches its flip.
TEST_F(FrameLoopTest, ThePauseContinuationIntoTheOptionStepAppliesTheOptions)
{
    stub(PAUSE_CHECK, {{}, {5, 0}, {}, false});
    plant(FIRST_CONT_TABLE, 15, CONT_OPTIONS_APPLY);
    EXPECT_EQ(play(2), EXIT_STATE);
    EXPECT_EQ(frame_calls().front(), SEQUENCE_RUN);
    EXPECT_EQ(frame_calls()[2], OPTIONS_APPLY);
    EXPECT_EQ(frame_calls()[3], MARKED_DOWN);
    EXPECT_EQ(count(FLYING_PARTS), 0u);
    EXPECT_EQ(count(FLIP), 1u);
}

// A zero result lets the frame go on, and a nonzero one ends play before the pause check. With
// results 0 and 0x13 there is thus one full frame; mode 2 returns 0x13 and mode 5 returns 0x0E
// instead.
TEST_F(FrameLoopTest, TheInPlaySequenceEndsPlayWithItsResult)
{
    for (const auto& [mode, state] : {std::pair{2u, 0x13u}, {5u, 0x0Eu}}) {
        calls.clear();
        stub(SEQUENCE_RUN, {{}, {0, 0x13}, {}, false});
        poke_byte(GAME_RECORD + G_MODE, mode);
        EXPECT_EQ(run(PLAY_FRAMES, {GAME_RECORD}), state);
        EXPECT_EQ(count(PAUSE_CHECK), 1u);
        EXPECT_EQ(count(FLIP), 1u);
    }
}

// Side 0 is asked first, and side 1 only if side 0 does not fire. A hit sets the ended byte,
// clears the HUD number and word 0x24 of both sides, and leaves before SOUND_AGE.
TEST_F(FrameLoopTest, StartAndSelectHeldOnEitherSideEndPlay)
{
    // side 0 fires, side 1 fires, mode -> next state, calls of the hold check.
    for (const auto& [fire0, fire1, mode, state, asked] :
         {std::tuple{1u, 1u, 2u, 0x15u, 1u}, {0u, 1u, 2u, 0x15u, 2u}, {0u, 0u, 2u, EXIT_STATE, 2u},
          {1u, 0u, 5u, 0x0Eu, 1u}}) {
        calls.clear();
        poke_byte(GAME_RECORD + G_ENDED, 0);
        poke_byte(GAME_RECORD + G_HUD_NUMBER, 9);
        poke(SIDE_RECORD_0 + S_WORD_24, 0x11);
        poke(SIDE_RECORD_1 + S_WORD_24, 0x22);
        // The captures are given new names because structured bindings cannot be captured directly
        // before C++20.
        stub(HOLD_START_SELECT,
             {[f0 = fire0, f1 = fire1](CPUState& c) { c.gpr[psx::V0] = c.gpr[psx::A0] == INPUT_0 ? f0 : f1; },
              {},
              {},
              false});
        EXPECT_EQ(play(mode), state) << fire0 << fire1;
        EXPECT_EQ(count(HOLD_START_SELECT), asked);
        const bool held = fire0 || fire1;
        EXPECT_EQ(peek_byte(GAME_RECORD + G_ENDED), held ? 1u : 0u);
        EXPECT_EQ(peek_byte(GAME_RECORD + G_HUD_NUMBER), held ? 0u : 9u);
        EXPECT_EQ(peek(SIDE_RECORD_0 + S_WORD_24), held ? 0u : 0x11u);
        EXPECT_EQ(peek(SIDE_RECORD_1 + S_WORD_24), held ? 0u : 0x22u);
        EXPECT_EQ(count(SOUND_AGE), held ? 0u : 1u);
    }
}

// The count goes up each frame and falls back to 2699 when it reaches an end word in the table. It
// would reach 3 after the third frame, so the next sequence call sees 2699; 2700 holds 0 and is
// kept; 2701 sends it back to 2699. In mode 2 play continues through this.
TEST_F(FrameLoopTest, TheReplayCountIsBoundedInEveryModeAndEndsTheReplayInModeFive)
{
    poke(REPLAY_TABLE + 4 * 3, 0xFFFFFFFF);
    poke(REPLAY_TABLE + 4 * 2700, 0);
    poke(REPLAY_TABLE + 4 * 2701, 0xFFFFFFFF);
    std::vector<uint32_t> counts;
    // The sequence is the first step of a frame, so each recorded value is the count left by the
    // frame before. The sixth result is nonzero and ends the run.
    stub(SEQUENCE_RUN, {[&counts](CPUState&) { counts.push_back(peek(REPLAY_COUNT)); }, {0, 0, 0, 0, 0, 0x33}, {}, false});
    poke_byte(GAME_RECORD + G_MODE, 2);
    poke(REPLAY_STOP, 0);
    EXPECT_EQ(run(PLAY_FRAMES, {GAME_RECORD}), EXIT_STATE);
    EXPECT_EQ(counts, (std::vector<uint32_t>{0, 1, 2, 2699, 2700, 2699}));
    EXPECT_EQ(peek(REPLAY_STOP), 0xFFFFFFFFu);
    EXPECT_EQ(count(OT_CLEAR), 0u);

    // Game mode 5 stops at the end of the frame that met the end word.
    calls.clear();
    counts.clear();
    poke(REPLAY_STOP, 0);
    poke_byte(GAME_RECORD + G_ENDED, 0);
    poke_byte(GAME_RECORD + G_MODE, 5);
    // The stub is set again so that its result list starts over. Play must now end by itself after
    // three frames, without reaching the nonzero result.
    stub(SEQUENCE_RUN, {[&counts](CPUState&) { counts.push_back(peek(REPLAY_COUNT)); }, {0, 0, 0, 0, 0, 0x33}, {}, false});
    EXPECT_EQ(run(PLAY_FRAMES, {GAME_RECORD}), 0x0Eu);
    EXPECT_EQ(counts, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(peek(REPLAY_COUNT), 2699u);
    EXPECT_EQ(peek_byte(GAME_RECORD + G_ENDED), 1u);
    ASSERT_EQ(count(OT_CLEAR), 2u);
    // Leaving a replay clears the ordering tables of both display buffers, whichever one is
    // current.
    EXPECT_EQ(first_args(OT_CLEAR), (std::vector<uint32_t>{OT_0, OT_1}));
    EXPECT_EQ(calls_to(OT_CLEAR)[1].a[1], 32u);
}

// The stop word is set in the middle of the frame, and mode 5 still finishes that frame and flips
// before it ends. The value 0x40 shows that the stop is not tied to the end word 0xFFFFFFFF. Mode
// 2 ignores it and runs its three frames.
TEST_F(FrameLoopTest, ALiveStopWordEndsOnlyAReplay)
{
    for (const auto& [mode, state, frames] : {std::tuple{5u, 0x0Eu, 1u}, {2u, EXIT_STATE, 3u}}) {
        calls.clear();
        stub(MATCH_UPDATE, {[](CPUState&) { poke(REPLAY_STOP, 0x40); }, {}, {}, false});
        EXPECT_EQ(play(mode, 3), state);
        EXPECT_EQ(count(FLIP), frames);
    }
}

// Frames 61 to 125 are 65 frames. Starting at 1 links the caption in 59 of them and starting at -1
// in 5, which fits a sign change at frame 120 that draws nothing itself: 61 to 119, then 121 to
// 125. Mode 2 neither links the caption nor changes the word.
TEST_F(FrameLoopTest, TheReplayCaptionBlinksFromFrameSixtyOne)
{
    // blink word at the start, mode -> caption links over 125 frames, blink word at the end.
    for (const auto& [blink, mode, links, end] : {std::tuple{1u, 5u, 59u, 0xFFFFFFFFu},
                                                  {0xFFFFFFFFu, 5u, 5u, 1u}, {1u, 2u, 0u, 1u}}) {
        calls.clear();
        poke(GP + GP_CAPTION_BLINK, blink);
        // A nonzero stop word left from an earlier case would end the mode 5 run after its first
        // frame.
        poke(REPLAY_STOP, 0);
        EXPECT_EQ(play(mode, 125), mode == 5 ? 0x0Eu : EXIT_STATE);
        EXPECT_EQ(count(REPLAY_CAPTION_LINK), links);
        EXPECT_EQ(peek(GP + GP_CAPTION_BLINK), end);
    }
}

// Menu result 4 takes table word 16 and 5 takes word 15, while the other results tried here take
// word 0. Leaving through these words skips both the option step and the match update.
TEST_F(FrameLoopTest, GameModeThreeOpensTheOptionMenuThroughItsTable)
{
    plant(OPTION_CONT_TABLE, 0, CONT_STATE_0C);
    plant(OPTION_CONT_TABLE, 15, CONT_STATE_15);
    plant(OPTION_CONT_TABLE, 16, CONT_STATE_0B);
    // menu result -> next state.
    for (const auto& [menu, state] : {std::pair{4u, 0x0Bu}, {5u, 0x15u}, {0u, 0x0Cu}, {3u, 0x0Cu}, {6u, 0x0Cu},
                                      {0xFFFFFFFFu, 0x0Cu}}) {
        calls.clear();
        stub(MENU_WANTED, {{}, {1, 0}, {}, false});
        // Neither half of this pad word equals 0x090C, so the reset test fails and the menu gets
        // opened.
        stub_result(READ_PADS, 0x0900090D);
        stub_result(OPTION_MENU, menu);
        EXPECT_EQ(play(3), state) << menu;
        ASSERT_EQ(count(OPTION_MENU), 1u);
        EXPECT_EQ(calls_to(OPTION_MENU)[0].a[0], INPUT_0);
        EXPECT_EQ(calls_to(OPTION_MENU)[0].a[1], INPUT_1);
        EXPECT_EQ(first_args(MENU_WANTED), (std::vector<uint32_t>{GAME_RECORD}));
        EXPECT_EQ(count(OPTIONS_APPLY), 0u);
        EXPECT_EQ(count(MATCH_UPDATE), 0u);
    }
    // The table's other continuations.
    for (const auto& [cont, state, frames] : {std::tuple{CONT_RETURN_15, 0x15u, 0u}, {CONT_RETURN_0B, 0x0Bu, 0u},
                                              {CONT_OPTIONS_APPLY, EXIT_STATE, 1u}, {CONT_EXIT, 0u, 0u}}) {
        calls.clear();
        // Menu result 0 selects word 0, so planting there is enough to reach each continuation.
        // Only CONT_OPTIONS_APPLY carries on with the frame and reaches the flip.
        plant(OPTION_CONT_TABLE, 0, cont);
        stub(MENU_WANTED, {{}, {1, 0}, {}, false});
        stub_result(OPTION_MENU, 0);
        EXPECT_EQ(play(3), state) << std::hex << cont;
        EXPECT_EQ(count(FLIP), frames);
        EXPECT_EQ(count(OPTIONS_APPLY), frames);
    }
}

// Each 16-bit half of the pad word is one port, and one half equal to 0x090C is enough. The match
// is exact: 0x090D has an extra bit and 0x090B lacks one, so both go on to the menu. The check
// comes before the menu, which is not called on a reset.
TEST_F(FrameLoopTest, TheResetCombinationOnEitherPortEndsGameModeThree)
{
    // pad word -> ended.
    for (const auto& [pads, ended] : {std::pair{0x0000090Cu, true}, {0x090C0000u, true}, {0x090C090Cu, true},
                                      {0x0000090Du, false}, {0x090D090Bu, false}}) {
        calls.clear();
        poke_byte(GAME_RECORD + G_HUD_NUMBER, 9);
        poke(SIDE_RECORD_0 + S_WORD_24, 0x11);
        poke(SIDE_RECORD_1 + S_WORD_24, 0x22);
        poke_byte(GAME_RECORD + G_ENDED, 0);
        plant(OPTION_CONT_TABLE, 0, CONT_STATE_0C);
        stub(MENU_WANTED, {{}, {1, 0}, {}, false});
        stub_result(READ_PADS, pads);
        EXPECT_EQ(play(3), ended ? 0x15u : 0x0Cu) << std::hex << pads;
        EXPECT_EQ(count(OPTION_MENU), ended ? 0u : 1u);
        EXPECT_EQ(peek_byte(GAME_RECORD + G_HUD_NUMBER), ended ? 0u : 9u);
        EXPECT_EQ(peek(SIDE_RECORD_0 + S_WORD_24), ended ? 0u : 0x11u);
        EXPECT_EQ(peek(SIDE_RECORD_1 + S_WORD_24), ended ? 0u : 0x22u);
        // Unlike the start and select hold, this way out leaves the ended byte at 0, though it
        // clears the HUD number and the side words in the same way.
        EXPECT_EQ(peek_byte(GAME_RECORD + G_ENDED), 0u);
    }
}

// The option step runs in mode 3 even when no menu is wanted, with side 1's input record and the
// value 1 as arguments. Mode 2 must skip both the question and the step.
TEST_F(FrameLoopTest, GameModeThreeAppliesTheOptionsEachFrameAndOnlyThere)
{
    for (const auto& [mode, applied] : {std::pair{3u, 2u}, {2u, 0u}}) {
        calls.clear();
        play(mode, 2);
        EXPECT_EQ(count(OPTIONS_APPLY), applied);
        EXPECT_EQ(count(MENU_WANTED), applied);
        for (const Call& c : calls_to(OPTIONS_APPLY)) {
            EXPECT_EQ(c.a[0], INPUT_1);
            EXPECT_EQ(c.a[1], 1u);
        }
    }
}

// Counting the latching frame as the first, the restart comes on the 122nd: a latch in frame 2
// restarts in frame 123 and one in frame 1 in frame 122. The run of 250 frames leaves room for a
// second restart, so a single entry in the list also shows that the latch does not repeat.
TEST_F(FrameLoopTest, SideOneDownRestartsPlayOnTheHundredAndTwentySecondFrame)
{
    // How side 1 is marked down -> frame of the latch.
    struct Case {
        const char* what;
        std::function<void(FrameLoopTest&)> set;
        uint32_t latch_frame;
        size_t marks;
    };
    const Case cases[] = {
        {"marked down in frame 2", [](FrameLoopTest& t) { t.stub(MARKED_DOWN, {{}, {0, 0x101, 0}, {}, false}); }, 2,
         0},
        {"down flag in frame 1", [](FrameLoopTest& t) { t.stub(SIDE_DOWN, {{}, {1, 0}, {}, false}); }, 1, 0},
    };
    for (const Case& c : cases) {
        calls.clear();
        SetUp();
        c.set(*this);
        std::vector<size_t> restarts;
        // SEQUENCE_RUN is called once per frame, so its call count is the number of the current
        // frame.
        stub(RESTART_PLAY, {[this, &restarts](CPUState&) { restarts.push_back(count(SEQUENCE_RUN)); }, {}, {}, false});
        poke_half(SIDE_RECORD_1 + S_FLAGS, 0xFFFF);
        play(3, 250);
        EXPECT_EQ(restarts, (std::vector<size_t>{c.latch_frame + 121})) << c.what;
        // Going from 0xFFFF to 0xFFD7 clears just the bits 0x28 of side 1's flags and keeps the
        // rest.
        EXPECT_EQ(peek_half(SIDE_RECORD_1 + S_FLAGS), 0xFFD7u) << c.what;
        EXPECT_EQ(count(MARK_DOWN), c.marks) << c.what;
    }
}

TEST_F(FrameLoopTest, AnEmptyGaugeHalfMarksSideOneDownUnlessItsDownFlagIsSet)
{
    for (const auto& [down, marks] : {std::pair{0u, 1u}, {1u, 0u}}) {
        calls.clear();
        // Entry fills the gauge half with 0xBC, so a zero planted before the run would be lost.
        // The sequence stub writes it after entry and before the frame's side-down checks.
        stub(SEQUENCE_RUN, {[](CPUState&) { poke_half(GAUGE_HALF, 0); }, {0, EXIT_STATE}, {}, false});
        stub_result(SIDE_DOWN, down);
        poke_byte(GAME_RECORD + G_MODE, 3);
        run(PLAY_FRAMES, {GAME_RECORD});
        EXPECT_EQ(first_args(MARK_DOWN), marks ? std::vector<uint32_t>{1} : std::vector<uint32_t>{});
        EXPECT_EQ(first_args(SIDE_DOWN)[0], SIDE_RECORD_1);
    }
}

} // namespace
