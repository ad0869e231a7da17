/*
 * Drives the boot state machine through one table entry at a time. The fixture points the state
 * table at two known entries, a starter that hands out the state under test and a probe that stops
 * the run, and each test places one real entry address in slot 3. Control then goes from state 14
 * to state 3 to the probe, where s0 shows the next state the entry chose. Tests check that state
 * together with the record bytes and stubbed calls; a derived fixture adds a simulated stream
 * player for the entries that must stop it first.
 */
#include "generated/game/boot/boot.h"

#include "routine_fixture.h"

#include <vector>

namespace {

using namespace routine_test;
using namespace boot;

constexpr uint32_t REC = 0x80096298;
constexpr uint32_t CPU_RECORD = 0x80095DD0;
// Table layout of the tests: state 14 (the first) runs the loaded-screen entry, whose stub
// hands out the state under test and then 27; every other state runs the between-matches
// entry, whose stub escapes: s0 then holds the next state (27 standing for a return to 14).
constexpr uint32_t STARTER = 0x80018DD0;
constexpr uint32_t PROBE = 0x80018DC0;
constexpr uint32_t UNDER_TEST = 3;
// The highest state the machine accepts, as 28 is already rejected, so its table slot can hold the
// probe.
constexpr uint32_t AGAIN = 27;

const uint32_t OUTPUT_BYTES[] = {REC + 0x47, REC + 0x48, REC + 0x7B, REC + 0x7C};

class StateMachineTest : public GameRoutineTest {
protected:
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        // Slots not under test lead to the probe, so an unexpected next state ends the run instead
        // of entering another real state.
        for (uint32_t n = 0; n < STATE_COUNT; ++n)
            poke(STATE_TABLE + 4 * n, PROBE);
        poke(STATE_TABLE + 4 * 14, STARTER);
        stub(BETWEEN_MATCHES, {{}, {}, {}, true});
        // The first run of state 14 receives state 3. If the entry under test goes back to 14, the
        // second run receives 27 and reaches the probe, so 27 in s0 means a return to 14.
        stub(LOADED_SCREEN, {{}, {UNDER_TEST, AGAIN}, {}, false});
        poke(STREAM_STATE, 0xFFFFFFFF);
        ctx.gpr[psx::SP] = STACK;
    }

    Outcome run_machine()
    {
        ctx.gpr[psx::A0] = REC;
        ctx.gpr[psx::SP] = STACK;
        return call(STATE_MACHINE);
    }

    // Runs the entry as state 3 until the next state's probe.
    Outcome run_entry(uint32_t entry)
    {
        poke(STATE_TABLE + 4 * UNDER_TEST, entry);
        return run_machine();
    }

    void set_output_bytes()
    {
        for (uint32_t a : OUTPUT_BYTES)
            poke_byte(a, 0xFF);
    }

    static bool output_bytes_clear()
    {
        for (uint32_t a : OUTPUT_BYTES)
            if (peek_byte(a) != 0)
                return false;
        return true;
    }

    // Meaningful after an escape: the run stops inside a callee, before the machine could restore
    // the caller's s0 from its frame.
    uint32_t next_state() const { return ctx.gpr[psx::S0]; }
};

TEST_F(StateMachineTest, TheFirstDispatchUsesState14AndClearsTheOutputBytes)
{
    set_output_bytes();
    // Escaping from the very first screen call leaves s0 at the state the machine started with.
    stub(LOADED_SCREEN, {{}, {}, {}, true});
    ASSERT_EQ(run_machine(), Outcome::ESCAPED);
    ASSERT_EQ(count(LOADED_SCREEN), 1u);
    EXPECT_EQ(calls_to(LOADED_SCREEN)[0].a[0], REC);
    EXPECT_EQ(next_state(), 14u);
    EXPECT_TRUE(output_bytes_clear());
    // The frame: ra and s0..s5 saved below the caller's sp.
    EXPECT_EQ(calls_to(LOADED_SCREEN)[0].sp, STACK - 0x68);
    EXPECT_EQ(peek(STACK - 0x68 + 0x60), STOP);
}

// Entries whose next state is the result of the routine they call with rec.
TEST_F(StateMachineTest, RoutineEntriesContinueWithTheRoutinesResult)
{
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0x80018D58, PLAY_FRAMES},  {0x80018FB0, INTRO_SCREEN}, {0x800190C4, MATCH_START},
        {0x800190D4, MODE_6634},    {0x800190E4, MATCH_PREPARATION},
    };
    for (auto [entry, routine] : cases) {
        calls.clear();
        // The value 20 comes from this stub alone, so finding it in s0 proves that the result
        // became the next state.
        stub(routine, {{}, {20}, {}, false});
        ASSERT_EQ(run_entry(entry), Outcome::ESCAPED) << std::hex << entry;
        ASSERT_EQ(count(routine), 1u);
        EXPECT_EQ(calls_to(routine)[0].a[0], REC);
        EXPECT_EQ(next_state(), 20u) << std::hex << entry;
        unstub(routine);
        // A new stub starts its result list afresh, so the next machine run is handed state 3
        // first again.
        unstub(LOADED_SCREEN);
        stub(LOADED_SCREEN, {{}, {UNDER_TEST, AGAIN}, {}, false});
    }
}

TEST_F(StateMachineTest, OutOfRangeStatesShowTheTextForEverWithoutTheTable)
{
    // 28 is the first number past the table. 0xFFFFFFFF is -1 when signed and would slip through a
    // signed comparison with the upper limit, so the check has to be unsigned.
    for (uint32_t bad : {28u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        calls.clear();
        stub(LOADED_SCREEN, {{}, {bad}, {}, false});
        std::vector<bool> cleared;
        // The hook dirties the four bytes after sampling them, so each later true proves a fresh
        // clearing in that round.
        stub(SHOW_TEXT, {[&](CPUState&) {
                             cleared.push_back(output_bytes_clear());
                             set_output_bytes();
                         },
                         {}, {}, false});
        // The text loop has no exit, so a small budget ends the run soon.
        cycle_budget = 200000;
        ASSERT_EQ(run_machine(), Outcome::RUNAWAY);
        ASSERT_GE(count(SHOW_TEXT), 3u);
        for (const Call& c : calls_to(SHOW_TEXT)) {
            EXPECT_EQ(c.a[0], BAD_STATE_TEXT);
            EXPECT_EQ(c.a[1], 0u);
        }
        for (bool b : cleared)
            EXPECT_TRUE(b);
        // One screen call and no probe mean that the bad number never served as a table index.
        EXPECT_EQ(count(LOADED_SCREEN), 1u);
        EXPECT_EQ(count(BETWEEN_MATCHES), 0u);
        EXPECT_EQ(ctx.gpr[psx::S0], bad);
    }
}

TEST_F(StateMachineTest, PlaySetUpWritesTheComputerRecordAfterTheSetUp)
{
    // Both bytes have their top bit set to tell the two extensions apart: 0x83 arrives as 0x83,
    // but 0xF5 arrives as 0xFFFFFFF5.
    poke_byte(REC + 0x16, 0x83);
    poke_byte(REC + 0x19, 0xF5);
    poke_words(CPU_RECORD, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                            0xFFFFFFFF});
    stub_result(CPU_CONTROL_RECORD, CPU_RECORD);
    uint32_t at_set_up = 0;
    stub(PLAY_SET_UP, {[&](CPUState&) { at_set_up = peek(CPU_RECORD); }, {}, {}, false});
    for (uint32_t r : {SET_CPU_CLASS, SCENE_SET_UP, INPUT_BYTE_123, SEQUENCE_RESULT})
        stub(r, {});
    ASSERT_EQ(run_entry(0x80018D68), Outcome::ESCAPED);
    // The record still held all ones during PLAY_SET_UP, so the entry writes its own values
    // afterwards.
    EXPECT_EQ(at_set_up, 0xFFFFFFFFu);
    EXPECT_EQ(peek(CPU_RECORD), 0x000000FFu);  // +1, +2, +3 cleared, +0 left
    EXPECT_EQ(peek_byte(CPU_RECORD + 3), 0u);
    EXPECT_EQ(peek_byte(CPU_RECORD + 0x1B), 10u);
    ASSERT_EQ(count(SET_CPU_CLASS), 1u);
    EXPECT_EQ(calls_to(SET_CPU_CLASS)[0].a[0], CPU_RECORD);
    EXPECT_EQ(calls_to(SET_CPU_CLASS)[0].a[1], 0x83u);
    EXPECT_EQ(calls_to(SCENE_SET_UP)[0].a[0], 0xFFFFFFF5u);  // sign-extended scene number
    EXPECT_EQ(calls_to(INPUT_BYTE_123)[0].a[0], 0u);
    EXPECT_EQ(calls_to(SEQUENCE_RESULT)[0].a[0], 0u);
    // Order of the calls.
    std::vector<uint32_t> order;
    for (const Call& c : calls)
        order.push_back(c.address);
    const std::vector<uint32_t> expected = {LOADED_SCREEN, CPU_CONTROL_RECORD, PLAY_SET_UP, SET_CPU_CLASS,
                                            SCENE_SET_UP,  INPUT_BYTE_123,     SEQUENCE_RESULT, BETWEEN_MATCHES};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(next_state(), 13u);
}

// Entries with a fixed next state and the module command byte they leave.
struct FixedCase {
    uint32_t entry;
    uint32_t callee;     // 0: none
    uint32_t command;    // +0x8C afterwards (0xFF: untouched)
    uint32_t next;       // AGAIN: back to 14
};

TEST_F(StateMachineTest, FixedEntriesSetTheCommandByteAndTheirNextState)
{
    const FixedCase cases[] = {
        {0x80018EB4, EFFECT_STEP, 0xFF, AGAIN},
        {0x80018F08, MODULE_9370, 2, AGAIN},
        {0x800191A0, 0, 1, AGAIN},
    };
    for (const FixedCase& c : cases) {
        calls.clear();
        poke_byte(REC + 0x8B, 0x55);
        // 0xFF differs from the commands written here, so it is still there when an entry leaves
        // the byte alone.
        poke_byte(REC + 0x8C, 0xFF);
        uint32_t command_at_call = 0;
        if (c.callee)
            stub(c.callee, {[&](CPUState&) { command_at_call = peek_byte(REC + 0x8C); }, {}, {}, false});
        stub(LOADED_SCREEN, {{}, {UNDER_TEST, AGAIN}, {}, false});
        ASSERT_EQ(run_entry(c.entry), Outcome::ESCAPED);
        EXPECT_EQ(peek_byte(REC + 0x8C), c.command) << std::hex << c.entry;
        if (c.callee) {
            ASSERT_EQ(count(c.callee), 1u);
            // The command must already be stored when the callee starts, not just on return.
            EXPECT_EQ(command_at_call, c.command);
        }
        if (c.entry == 0x800191A0) {
            EXPECT_EQ(peek_byte(REC + 0x8B), 0u);
        }
        EXPECT_EQ(next_state(), c.next);
        // The first call handed out state 3; the second proves the return to state 14.
        EXPECT_EQ(count(LOADED_SCREEN), 2u);
    }
}

TEST_F(StateMachineTest, MatchByteEntryStoresTheByteAndGoesTo15)
{
    stub_result(MATCH_BYTE, 0x5A);
    stub(MODULE_2FDC, {});
    ASSERT_EQ(run_entry(0x800190A0), Outcome::ESCAPED);
    EXPECT_EQ(peek_byte(REC + 0x8E), 0x5Au);
    EXPECT_EQ(peek_byte(REC + 0x8C), 4u);
    EXPECT_EQ(calls_to(MODULE_2FDC)[0].a[0], REC);
    EXPECT_EQ(next_state(), 15u);
}

TEST_F(StateMachineTest, SequenceEntrySetsNumber60AndArgument10)
{
    stub(SEQUENCE_NUMBER, {});
    stub(SEQUENCE_ARGUMENT, {});
    ASSERT_EQ(run_entry(0x80019188), Outcome::ESCAPED);
    EXPECT_EQ(calls_to(SEQUENCE_NUMBER)[0].a[0], 60u);
    EXPECT_EQ(calls_to(SEQUENCE_ARGUMENT)[0].a[0], 10u);
    EXPECT_EQ(next_state(), 13u);
}

TEST_F(StateMachineTest, DemonstrationEntrySetsMode5AndGoesTo9)
{
    // 77 is outside the accepted states, so reaching 9 shows that this result is dropped.
    stub(DEMO_SET_UP, {{}, {77}, {}, false});
    ASSERT_EQ(run_entry(0x800191CC), Outcome::ESCAPED);
    EXPECT_EQ(calls_to(DEMO_SET_UP)[0].a[0], REC);
    EXPECT_EQ(peek_byte(REC + 4), 5u);
    EXPECT_EQ(next_state(), 9u);
}

TEST_F(StateMachineTest, OverlayEntryRedispatchesUntilTheOverlayIsDone)
{
    std::vector<bool> cleared;
    // Results 0, 0 and 1 give three frames, since zero dispatches the same state again. Each
    // dispatch clears the four bytes the hook has dirtied, and the one for state 9 after the last
    // frame clears them too.
    stub(OVERLAY_FRAME, {[&](CPUState&) {
                             cleared.push_back(output_bytes_clear());
                             set_output_bytes();
                         },
                         {0, 0, 1}, {}, false});
    ASSERT_EQ(run_entry(0x800191B4), Outcome::ESCAPED);
    EXPECT_EQ(count(OVERLAY_FRAME), 3u);
    EXPECT_EQ(cleared, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(output_bytes_clear());
    EXPECT_EQ(next_state(), 9u);
}

TEST_F(StateMachineTest, InputEntryClearsBothPairsAndCopiesThem)
{
    for (uint32_t a : {0x80088DE0u, 0x80088F08u, 0x8008EEB0u, 0x8008EFD8u})
        poke_half(a, 0xBEEF);
    stub(MODE_734C, {{}, {21}, {}, false});
    std::vector<uint32_t> seen;
    // The two halfwords are ORed at the moment of copying, so a 0 means both had been cleared
    // beforehand.
    stub(COPY_INPUTS, {[&](CPUState& c) { seen.push_back(peek_half(c.gpr[psx::A0]) | peek_half(c.gpr[psx::A1])); },
                       {}, {}, false});
    ASSERT_EQ(run_entry(0x80018EC4), Outcome::ESCAPED);
    ASSERT_EQ(count(COPY_INPUTS), 2u);
    EXPECT_EQ(calls_to(COPY_INPUTS)[0].a[0], 0x80088DE0u);
    EXPECT_EQ(calls_to(COPY_INPUTS)[0].a[1], 0x80088F08u);
    EXPECT_EQ(calls_to(COPY_INPUTS)[1].a[0], 0x8008EEB0u);
    EXPECT_EQ(calls_to(COPY_INPUTS)[1].a[1], 0x8008EFD8u);
    EXPECT_EQ(seen, (std::vector<uint32_t>{0, 0}));
    EXPECT_EQ(next_state(), 21u);
}

struct SideResetCase {
    int8_t which;
    uint8_t rec7;
    uint32_t next;
};

TEST_F(StateMachineTest, SideResetByRecordByte)
{
    // The byte at +0x8D picks the side: 0 resets side 0, 1 resets side 1, and 2 and -1 reset
    // neither. The next state depends on the byte at +7 instead, with 1 giving 11 and 0 giving 10.
    const SideResetCase cases[] = {{0, 1, 11}, {1, 0, 10}, {2, 0, 10}, {-1, 1, 11}};
    for (const SideResetCase& c : cases) {
        calls.clear();
        stub(LOADED_SCREEN, {{}, {UNDER_TEST, AGAIN}, {}, false});
        poke_byte(REC + 0x8D, static_cast<uint8_t>(c.which));
        poke_byte(REC + 7, c.rec7);
        poke_byte(REC + 0x1C, 0x77);
        poke_byte(REC + 0x1E, 0x77);
        poke_byte(REC + 0x50, 0x77);
        poke_byte(REC + 0x52, 0x77);
        // Side 1's byte and word lie 0x2D0 after side 0's, its halfword 0x128 after. Presetting
        // both sides exposes a reset of the wrong one.
        poke_byte(0x8007CB78, 1);
        poke_byte(0x8007CE48, 1);
        poke_half(0x80088F00, 1);
        poke_half(0x80089028, 1);
        poke(0x8007C8DC, 0x1234);
        poke(0x8007CBAC, 0x1234);
        stub(CLEAR_TRANSITION, {});
        stub(BLANK_TRANSITION, {});
        snapshot_ram();
        ASSERT_EQ(run_entry(0x800190F4), Outcome::ESCAPED);
        const bool side0 = c.which == 0, side1 = c.which == 1;
        EXPECT_EQ(peek_byte(REC + 0x1C), side0 ? 2u : 0x77u);
        EXPECT_EQ(peek_byte(REC + 0x1E), side0 ? 0u : 0x77u);
        EXPECT_EQ(peek_byte(0x8007CB78), side0 ? 0u : 1u);
        EXPECT_EQ(peek_half(0x80088F00), side0 ? 0u : 1u);
        EXPECT_EQ(peek(0x8007C8DC), side0 ? 0u : 0x1234u);
        // The value written differs by side: 2 at +0x1C for side 0, but 3 at +0x50 for side 1.
        EXPECT_EQ(peek_byte(REC + 0x50), side1 ? 3u : 0x77u);
        EXPECT_EQ(peek_byte(REC + 0x52), side1 ? 0u : 0x77u);
        EXPECT_EQ(peek_byte(0x8007CE48), side1 ? 0u : 1u);
        EXPECT_EQ(peek_half(0x80089028), side1 ? 0u : 1u);
        EXPECT_EQ(peek(0x8007CBAC), side1 ? 0u : 0x1234u);
        // Both transition routines run once in each case, even when neither side is reset.
        EXPECT_EQ(count(CLEAR_TRANSITION), 1u);
        EXPECT_EQ(count(BLANK_TRANSITION), 1u);
        EXPECT_EQ(next_state(), c.next);
    }
}

// ---- stop-and-drain entries ----

class DrainTest : public StateMachineTest {
protected:
    int steps_left = 0;  // steps until a stopping player goes idle; < 0: never
    std::vector<uint32_t> state_at_step;
    void SetUp() override
    {
        StateMachineTest::SetUp();
        stub(STREAM_STEP, {[this](CPUState&) {
                               state_at_step.push_back(peek(STREAM_STATE));
                               // A negative count fails the first condition, so such a player
                               // never goes idle by itself.
                               if (steps_left > 0 && --steps_left == 0)
                                   poke(STREAM_STATE, 0xFFFFFFFF);
                           },
                           {}, {}, false});
        stub(FRAME_SYNC, {});
        for (uint32_t m : {MODULE_4154, MODULE_47D0, MODULE_8D54})
            stub(m, {[](CPUState&) { poke(0x80001000, peek(STREAM_STATE)); }, {}, {}, false});
        stub(FILE_NAME, {});
        stub(READ_FILE, {});
    }
};

TEST_F(DrainTest, AnIdlePlayerCostsNoStepAndNoFrame)
{
    snapshot_ram();
    ASSERT_EQ(run_entry(0x80018DE0), Outcome::ESCAPED);
    EXPECT_EQ(count(STREAM_STEP), 0u);
    EXPECT_EQ(count(FRAME_SYNC), 0u);
    EXPECT_EQ(peek(STREAM_STATE), 0xFFFFFFFFu);
    ASSERT_EQ(count(MODULE_4154), 1u);
    EXPECT_EQ(calls_to(MODULE_4154)[0].a[0], REC);
    EXPECT_EQ(peek_byte(REC + 0x8C), 6u);
    EXPECT_EQ(next_state(), 16u);
}

struct DrainCase {
    uint32_t entry, module, command;
    int32_t state;      // player state on entry
    int steps;          // steps until idle
    uint32_t first_seen;  // state word at the first step
};

TEST_F(DrainTest, ARunningPlayerIsStoppedAndSteppedUntilIdle)
{
    // A state whose signed value is below 28 and is not the idle -1 becomes 28 before the first
    // step, so 5 and -2 are both first seen as 28, while 30 and 0x7FFFFFFF stay. One frame sync
    // goes with each step: state 5 with five steps makes five of each.
    const DrainCase cases[] = {
        {0x80018DE0, MODULE_4154, 6, 30, 3, 30},   // a stop under way is not restarted
        {0x80018DE0, MODULE_4154, 6, 5, 5, 28},    // a playing stream gets the stop state
        {0x80018E48, MODULE_47D0, 7, 0, 1, 28},
        {0x80018E48, MODULE_47D0, 7, 27, 2, 28},
        {0x80018E48, MODULE_47D0, 7, 28, 2, 28},
        {0x80018DE0, MODULE_4154, 6, 0x7FFFFFFF, 4, 0x7FFFFFFF},
        {0x80018E48, MODULE_47D0, 7, -2, 1, 28},  // negative but not idle
    };
    for (const DrainCase& c : cases) {
        calls.clear();
        state_at_step.clear();
        stub(LOADED_SCREEN, {{}, {UNDER_TEST, AGAIN}, {}, false});
        poke(STREAM_STATE, static_cast<uint32_t>(c.state));
        steps_left = c.steps;
        ASSERT_EQ(run_entry(c.entry), Outcome::ESCAPED);
        EXPECT_EQ(count(STREAM_STEP), static_cast<size_t>(c.steps)) << c.state;
        EXPECT_EQ(count(FRAME_SYNC), static_cast<size_t>(c.steps));
        for (const Call& f : calls_to(FRAME_SYNC))
            EXPECT_EQ(f.a[0], 0u);
        ASSERT_FALSE(state_at_step.empty());
        EXPECT_EQ(state_at_step[0], c.first_seen) << c.state;
        EXPECT_EQ(count(c.module), 1u);
        EXPECT_EQ(peek(0x80001000), 0xFFFFFFFFu);
        EXPECT_EQ(peek_byte(REC + 0x8C), c.command);
        EXPECT_EQ(next_state(), 16u);
    }
}

TEST_F(DrainTest, AStuckPlayerIsForcedIdleAfter240Steps)
{
    poke(STREAM_STATE, 12);
    // This player never goes idle, so the loop has to end by its own limit and the entry must
    // write the idle state itself.
    steps_left = -1;
    ASSERT_EQ(run_entry(0x80018E48), Outcome::ESCAPED);
    EXPECT_EQ(count(STREAM_STEP), DRAIN_STEPS);
    EXPECT_EQ(count(FRAME_SYNC), DRAIN_STEPS);
    EXPECT_EQ(peek(0x80001000), 0xFFFFFFFFu);  // forced idle before the module call
    EXPECT_EQ(peek_byte(REC + 0x8C), 7u);
    EXPECT_EQ(count(MODULE_47D0), 1u);
    EXPECT_EQ(next_state(), 16u);
}

TEST_F(DrainTest, ModuleReadEntryReadsKind14EvenAfterAForcedStop)
{
    for (int32_t state : {-1, 3}) {
        calls.clear();
        stub(LOADED_SCREEN, {{}, {UNDER_TEST, AGAIN}, {}, false});
        poke(STREAM_STATE, static_cast<uint32_t>(state));
        steps_left = -1;
        poke_byte(REC + 0x8B, 0x55);
        ASSERT_EQ(run_entry(0x80018F20), Outcome::ESCAPED);
        EXPECT_EQ(count(STREAM_STEP), state == -1 ? 0u : DRAIN_STEPS);
        ASSERT_EQ(count(FILE_NAME), 1u);
        const Call name = calls_to(FILE_NAME)[0];
        EXPECT_EQ(name.a[0], 0u);
        EXPECT_EQ(name.a[1], 0u);
        EXPECT_EQ(name.a[2], 14u);
        // The name buffer sits at sp + 16 in the machine's own 0x68-byte frame, and the same
        // pointer is then passed to READ_FILE.
        EXPECT_EQ(name.a[3], STACK - 0x68 + 16);
        ASSERT_EQ(count(READ_FILE), 1u);
        EXPECT_EQ(calls_to(READ_FILE)[0].a[0], name.a[3]);
        EXPECT_EQ(calls_to(READ_FILE)[0].a[1], MODULE_LOAD);
        EXPECT_EQ(count(MODULE_8D54), 1u);
        EXPECT_EQ(peek_byte(REC + 0x8B), 0u);
        EXPECT_EQ(peek_byte(REC + 0x8C), 8u);
        EXPECT_EQ(next_state(), 22u);
    }
}

// ---- the second-module choice ----

struct ChoiceCase {
    uint8_t side_flag;   // rec+0x1E
    uint8_t stop_flag;   // rec+0x8F
    uint8_t sel0, sel1;  // selections of side blocks 0 and 1
    bool second;         // the second module runs
};

TEST_F(StateMachineTest, SecondModuleChoice)
{
    // The byte at +0x1E picks the selection to test: zero takes side 0's, nonzero takes side 1's.
    // The second module runs when that selection is 2 or 3 and the stop flag is zero. So {1, 0, 9,
    // 2} passes on side 1's 2, while {5, 0, 2, 4} fails on its 4.
    const ChoiceCase cases[] = {
        {0, 0, 3, 9, true},  {0, 0, 2, 9, true},  {0, 0, 4, 2, false}, {0, 0, 1, 3, false},
        {1, 0, 9, 2, true},  {5, 0, 2, 4, false}, {0, 1, 3, 3, false}, {0, 0, 0xFE, 3, false},
    };
    for (const ChoiceCase& c : cases) {
        calls.clear();
        stub(LOADED_SCREEN, {{}, {UNDER_TEST, AGAIN}, {}, false});
        poke_byte(REC + 0x1E, c.side_flag);
        poke_byte(REC + 0x8F, c.stop_flag);
        poke_byte(REC + 0x1C, c.sel0);
        poke_byte(REC + 0x50, c.sel1);
        poke_byte(REC + 0x19, 0x44);
        poke_byte(REC + 0x8B, 0x55);
        uint32_t command_at_first = 0, command_at_second = 0;
        stub(MODULE_91B4, {[&](CPUState&) { command_at_first = peek_byte(REC + 0x8C); }, {}, {}, false});
        stub(MODULE_9858, {[&](CPUState&) { command_at_second = peek_byte(REC + 0x8C); }, {}, {}, false});
        stub(FILE_NAME, {});
        stub(READ_FILE, {});
        ASSERT_EQ(run_entry(0x80018FC0), Outcome::ESCAPED);
        EXPECT_EQ(command_at_first, 9u);
        EXPECT_EQ(calls_to(MODULE_91B4)[0].a[0], REC);
        const bool tested1 = c.side_flag != 0;
        if (!c.second) {
            EXPECT_EQ(count(MODULE_9858), 0u);
            EXPECT_EQ(count(FILE_NAME), 0u);
            EXPECT_EQ(peek_byte(REC + 0x8C), 9u);
            EXPECT_EQ(peek_byte(REC + 0x1C), c.sel0);
            EXPECT_EQ(peek_byte(REC + 0x50), c.sel1);
            EXPECT_EQ(peek_byte(REC + 0x19), 0x44u);
            // Without the second module the entry returns to state 14 and leaves selections and
            // scene number as they were.
            EXPECT_EQ(next_state(), AGAIN);
            continue;
        }
        EXPECT_EQ(command_at_second, 12u);
        // The side that was not tested gets 12. For {1, 0, 9, 2} side 0's 9 becomes 12 and side 1
        // keeps its 2.
        EXPECT_EQ(peek_byte(REC + 0x1C), tested1 ? 12u : c.sel0);
        EXPECT_EQ(peek_byte(REC + 0x50), tested1 ? c.sel1 : 12u);
        EXPECT_EQ(peek_byte(REC + 0x19), 12u);
        ASSERT_EQ(count(FILE_NAME), 1u);
        EXPECT_EQ(calls_to(FILE_NAME)[0].a[2], 10u);
        EXPECT_EQ(calls_to(READ_FILE)[0].a[1], MODULE_LOAD);
        EXPECT_EQ(peek_byte(REC + 0x8B), 0u);
        // The third command of this path, after 9 for the first module and 12 for the second; it
        // is the value left for state 16.
        EXPECT_EQ(peek_byte(REC + 0x8C), 4u);
        EXPECT_EQ(next_state(), 16u);
    }
}

} // namespace
