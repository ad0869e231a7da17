/*
 * Plays single frames with a computer-controlled side and checks how its control record R gets its
 * next command. An idle record draws from the weighted list of the current situation, may draw
 * again when the pick is avoided or flagged, and then converts a move or starts a script. The
 * forced flag, the script step and the count of quiet frames are handled even while the record is
 * busy. Stubs supply the picks and log their arguments, and the tests compare those and the fields
 * of R. State stays in memory between loop cases, so each case sets again the fields it depends
 * on.
 */
#include "play_rig.h"

#include <tuple>

namespace {

using namespace play_rig;

constexpr uint32_t R = 0x80095DD0, T = 0x80095B90, A = 0x80097000, LIST = 0x80097400;
// PICKED and REPICKED both lie below 0x33, so by default a pick is neither checked for flags,
// converted nor started as a script.
constexpr uint32_t CLASS = 3, PICKED = 0x21, REPICKED = 0x22;

// One computer side (side 1 unless told) and an idle control record.
class CommandTest : public FrameTest {
protected:
    uint32_t side = 1;

    void SetUp() override
    {
        FrameTest::SetUp();
        stub_result(CPU_RECORD, R);
        stub_result(COMMAND_TABLES, T);
        stub_result(COMMAND_ATTRIBUTES, A);
        stub_result(SITUATION, CLASS);
        stub_result(WEIGHTED_PICK, PICKED);
        stub_result(WEIGHTED_REPICK, REPICKED);
        // The list pointers start with class 1, so class 3 reads the third word, at T + 8.
        poke(T + 4 * (CLASS - 1), LIST);
        computer(1);
        // Class 2 draws without asking for a random number, which keeps the other tests
        // independent of RANDOM.
        poke_byte(R + R_CLASS, 2);
        idle();
    }

    void computer(uint32_t k)
    {
        side = k;
        poke_byte(SIDE_RECORD_0 + S_COMPUTER, k == 0);
        poke_byte(SIDE_RECORD_1 + S_COMPUTER, k == 1);
    }

    // All three conditions are needed before a command is chosen: not active, timer at 0 and the
    // idle mark at 10.
    void idle()
    {
        poke_byte(R + R_ACTIVE, 0);
        poke_byte(R + R_TIMER, 0);
        poke_byte(R + R_IDLE, 10);
    }

    // Entries are 18 bytes long and begin with command 0x33; the flags are the half at +6. Command
    // 0x35 is entry 2, so its flags are at A + 42.
    void flag(uint32_t command, uint32_t flags) { poke_half(A + 18 * (command - 0x33) + 6, flags); }

    uint32_t side_record() const { return side ? SIDE_RECORD_1 : SIDE_RECORD_0; }
    uint32_t command() const { return peek_half(R + R_COMMAND); }

    // One frame of play, then the sequence ends it.
    void frame()
    {
        // Clears the log first, so counts and orders cover this frame only.
        calls.clear();
        EXPECT_EQ(play(2), EXIT_STATE);
    }
};

TEST_F(CommandTest, TheStepRunsItsRoutinesInOrderForEitherComputerSide)
{
    for (uint32_t k : {0u, 1u}) {
        // Puts the record and the stubs back to their start for the second side; SetUp chooses
        // side 1, so computer(k) has to follow it.
        SetUp();
        computer(k);
        const uint32_t s = side_record(), other = k ? SIDE_RECORD_0 : SIDE_RECORD_1;
        const uint32_t object = k ? OBJECT_1 : OBJECT_0;
        poke_byte(R + R_SCRIPT, 1);
        poke_half(R + R_SITUATION, 7);
        poke_half(R + R_COMMAND, 0x25);
        poke_half(other + S_FLAGS, 0x1234);
        poke_half(object + O_FACING, 0x8000);
        // The held and pressed halves exist only once this has run, so finding them in the
        // SET_BUTTONS arguments shows that the generator comes first.
        stub(INPUT_GENERATOR, {[](CPUState&) {
                                   poke_half(R + R_HELD, 0x1000);
                                   poke_half(R + R_PRESSED, 0x40);
                               },
                               {},
                               {},
                               false});
        frame();
        // RANDOM is in the filter but not in the expected list: a class 2 record must not use it.
        EXPECT_EQ(order({SITUATION, SIDE_FORCED, RANDOM, WEIGHTED_PICK, SCRIPT_STEP, REACTION, INPUT_GENERATOR,
                         PER_CHARACTER, SET_BUTTONS, COMMAND_CHECK, MATCH_UPDATE}),
                  (std::vector<uint32_t>{SITUATION, SIDE_FORCED, WEIGHTED_PICK, SCRIPT_STEP, REACTION,
                                         INPUT_GENERATOR, PER_CHARACTER, SET_BUTTONS, COMMAND_CHECK, MATCH_UPDATE}));
        EXPECT_EQ(first_args(COMMAND_ATTRIBUTES), (std::vector<uint32_t>{k}));
        const Call situation = calls_to(SITUATION)[0];
        EXPECT_EQ(situation.a[0], k);
        EXPECT_EQ(situation.a[1], R);
        EXPECT_EQ(first_args(SIDE_FORCED), (std::vector<uint32_t>{s}));
        EXPECT_EQ(first_args(WEIGHTED_PICK), (std::vector<uint32_t>{LIST}));
        const Call step = calls_to(SCRIPT_STEP)[0];
        EXPECT_EQ(std::vector<uint32_t>(step.a, step.a + 3), (std::vector<uint32_t>{object, s, R}));
        for (uint32_t routine : {REACTION, INPUT_GENERATOR, COMMAND_CHECK}) {
            EXPECT_EQ(calls_to(routine)[0].a[0], k);
            EXPECT_EQ(calls_to(routine)[0].a[1], R);
        }
        const Call per_character = calls_to(PER_CHARACTER)[0];
        // The last two arguments are the computer side and its opponent, so for side 1 they are 1
        // and 0.
        EXPECT_EQ(std::vector<uint32_t>(per_character.a, per_character.a + 4),
                  (std::vector<uint32_t>{R, object, k, 1 - k}));
        const Call buttons = calls_to(SET_BUTTONS)[0];
        EXPECT_EQ(std::vector<uint32_t>(buttons.a, buttons.a + 4),
                  (std::vector<uint32_t>{INPUT_0 + INPUT_BYTES * k, 0x8000, 0x1000, 0x40}));
        // The old situation and command move to their previous fields before the new ones, 3 and
        // PICKED, are stored.
        EXPECT_EQ(peek_half(R + R_PREV_SITUATION), 7u);
        EXPECT_EQ(peek_half(R + R_SITUATION), CLASS);
        EXPECT_EQ(peek_half(R + R_PREVIOUS), 0x25u);
        EXPECT_EQ(command(), PICKED);
        EXPECT_EQ(peek(R + R_STEP), 0xFFFFFFFFu);
        EXPECT_EQ(peek_half(R + R_OTHER_FLAGS), 0x1234u);
    }
}

TEST_F(CommandTest, BothSidesComputerControlledStepOnlySideZero)
{
    poke_byte(SIDE_RECORD_0 + S_COMPUTER, 1);
    poke_byte(SIDE_RECORD_1 + S_COMPUTER, 1);
    // A marker in side 1's input record: it must still be 7 after the frame, as side 1 is not
    // stepped.
    poke_half(INPUT_1 + 0x120, 7);
    frame();
    EXPECT_EQ(first_args(COMMAND_ATTRIBUTES), (std::vector<uint32_t>{0}));
    EXPECT_EQ(first_args(SITUATION), (std::vector<uint32_t>{0}));
    EXPECT_EQ(peek_half(INPUT_1 + 0x120), 7u);
}

// The samples fit a draw on remainder 1: of ten for class 0 (11 and 21 draw, 12 and 0 do not) and
// of four for class 1 (5 and 9 draw, 6 and 4 do not). Classes from 2 up draw without a random
// number. A record that does not draw gets command 1.
TEST_F(CommandTest, TheDrawChanceFollowsTheRecordsClass)
{
    // class, random number -> drawn.
    for (const auto& [klass, random, drawn] :
         {std::tuple{0u, 11u, true}, {0u, 21u, true}, {0u, 12u, false}, {0u, 0u, false}, {1u, 5u, true},
          {1u, 9u, true}, {1u, 6u, false}, {1u, 4u, false}, {2u, 3u, true}, {0xFFu, 3u, true}}) {
        idle();
        poke_byte(R + R_CLASS, klass);
        stub_result(RANDOM, random);
        frame();
        EXPECT_EQ(command(), drawn ? PICKED : 1u) << klass << " " << random;
        EXPECT_EQ(count(WEIGHTED_PICK), drawn ? 1u : 0u);
        EXPECT_EQ(count(RANDOM), klass < 2 ? 1u : 0u);
        EXPECT_EQ(peek(R + R_STEP), 0xFFFFFFFFu);
    }
}

// Option values from 2 up, taken as unsigned so that 0xFF counts, reject picks 0xF9 and 0x3A. The
// value is compared whole: 0x13A passes although its low byte is 0x3A. The repick is told to leave
// out 0x3A even when 0xF9 was picked.
TEST_F(CommandTest, OptionByteFourRepicksTheAvoidedCommandsWithout0x3A)
{
    // option byte 4, picked -> repicked.
    for (const auto& [option, picked, repicked] :
         {std::tuple{1u, 0xF9u, false}, {1u, 0x3Au, false}, {2u, 0xF9u, true}, {2u, 0x3Au, true},
          {0xFFu, 0x3Au, true}, {2u, 0x39u, false}, {2u, 0xFAu, false}, {2u, 0x13Au, false}}) {
        idle();
        poke_byte(side_record() + S_OPTION_4, option);
        stub_result(WEIGHTED_PICK, picked);
        frame();
        EXPECT_EQ(command(), repicked ? REPICKED : picked & 0xFFFF) << option << " " << std::hex << picked;
        ASSERT_EQ(count(WEIGHTED_REPICK), repicked ? 1u : 0u);
        if (repicked) {
            const Call c = calls_to(WEIGHTED_REPICK)[0];
            EXPECT_EQ(std::vector<uint32_t>(c.a, c.a + 3), (std::vector<uint32_t>{LIST, 0x3A, side}));
        }
    }
}

// Only bit 0x0008 matters: 0xFFF7 has all the other bits set and the pick stays. With the bit set,
// either gauge condition alone is enough to keep the move; otherwise the repick leaves out the
// picked command itself.
TEST_F(CommandTest, AFlaggedMoveStaysOnlyWithTheGaugeAtTopOrTheSideLow)
{
    // flags of the picked move's entry, gauge at top, side low -> repicked.
    for (const auto& [flags, top, low, repicked] :
         {std::tuple{0x0008u, 0u, 0u, true}, {0x0000u, 0u, 0u, false}, {0xFFF7u, 0u, 0u, false},
          {0x0008u, 1u, 0u, false}, {0x0008u, 0u, 1u, false}, {0xFFFFu, 0u, 0u, true}}) {
        idle();
        flag(0x35, flags);
        flag(REPICKED, 0); // never read: REPICKED is below the move range
        stub_result(WEIGHTED_PICK, 0x35);
        stub_result(GAUGE_AT_TOP, top);
        stub_result(SIDE_LOW_GAUGE, low);
        frame();
        EXPECT_EQ(command(), repicked ? REPICKED : 0x35u) << std::hex << flags << top << low;
        ASSERT_EQ(count(WEIGHTED_REPICK), repicked ? 1u : 0u);
        if (repicked) {
            const Call c = calls_to(WEIGHTED_REPICK)[0];
            EXPECT_EQ(std::vector<uint32_t>(c.a, c.a + 3), (std::vector<uint32_t>{LIST, 0x35, side}));
        }
        if (flags & 8) {
            EXPECT_EQ(first_args(GAUGE_AT_TOP), (std::vector<uint32_t>{side_record()}));
        }
    }
}

// The range is 0x33 to 0x42, sixteen entries. In the last case the avoided pick 0x3A is redrawn as
// 0x33, which is flagged and so redrawn once more as 0x44, making two repicks.
TEST_F(CommandTest, TheFlagTestCoversTheMoveRangeOnceAfterTheAvoidedRepick)
{
    flag(0x33, 8);
    flag(0x42, 8);
    flag(0x43, 8); // past the range: entry 16 is never read
    // picked, repick results -> command, repicks.
    const std::tuple<uint32_t, uint32_t, std::vector<uint32_t>, uint32_t, size_t> cases[] = {
        {0, 0x33, {0x50}, 0x50, 1},
        {0, 0x42, {0x42}, 0x42, 1}, // the repick's own result is not tested again
        {0, 0x43, {0x50}, 0x43, 0},
        {2, 0x3A, {0x33, 0x44}, 0x44, 2},
    };
    for (const auto& [option, picked, repicks, result, repick_count] : cases) {
        idle();
        poke_byte(side_record() + S_OPTION_4, option);
        stub_result(WEIGHTED_PICK, picked);
        // The results are answered in turn, one for each repick of the frame.
        stub(WEIGHTED_REPICK, {{}, repicks, {}, false});
        frame();
        EXPECT_EQ(command(), result) << std::hex << picked;
        EXPECT_EQ(count(WEIGHTED_REPICK), repick_count) << std::hex << picked;
    }
}

// Checks both sides of each limit: moves 0x33 to 0x42 are converted and commands 0x4A to 0x59
// start a script, while the gap between them and the values outside do neither.
TEST_F(CommandTest, MovesAreConvertedAndScriptCommandsStarted)
{
    // command -> converted, started.
    for (const auto& [picked, converted, started] :
         {std::tuple{0x32u, false, false}, {0x33u, true, false}, {0x42u, true, false}, {0x43u, false, false},
          {0x49u, false, false}, {0x4Au, false, true}, {0x59u, false, true}, {0x5Au, false, false},
          {0xFFFFFFFFu, false, false}}) {
        // Needed in each round, because a converted move leaves R_ACTIVE at 1 and the next frame
        // would then choose nothing.
        idle();
        stub_result(WEIGHTED_PICK, picked);
        frame();
        ASSERT_EQ(count(MOVE_COMMAND), converted ? 1u : 0u) << std::hex << picked;
        ASSERT_EQ(count(SCRIPT_START), started ? 1u : 0u) << std::hex << picked;
        EXPECT_EQ(peek_byte(R + R_ACTIVE), converted ? 1u : 0u);
        if (converted) {
            const Call c = calls_to(MOVE_COMMAND)[0];
            EXPECT_EQ(std::vector<uint32_t>(c.a, c.a + 3), (std::vector<uint32_t>{side, picked, R}));
        }
        if (started) {
            const Call c = calls_to(SCRIPT_START)[0];
            EXPECT_EQ(std::vector<uint32_t>(c.a, c.a + 3), (std::vector<uint32_t>{side_record(), R, T}));
        }
        // The step is set to -1 for every new command, also when nothing is converted or started.
        EXPECT_EQ(peek(R + R_STEP), 0xFFFFFFFFu);
    }
}

// Each of the first three cases breaks one idle condition. The markers 0x25, 0x26 and 5 show that
// a busy record keeps its command, previous command and step.
TEST_F(CommandTest, ABusyRecordChoosesNothing)
{
    // active, timer, idle mark -> chooses.
    for (const auto& [active, timer, mark, chooses] :
         {std::tuple{1u, 0u, 10u, false}, {0u, 1u, 10u, false}, {0u, 0u, 9u, false}, {0u, 0u, 0u, false},
          {0u, 0u, 10u, true}}) {
        poke_byte(R + R_ACTIVE, active);
        poke_byte(R + R_TIMER, timer);
        poke_byte(R + R_IDLE, mark);
        poke_half(R + R_COMMAND, 0x25);
        poke_half(R + R_PREVIOUS, 0x26);
        poke(R + R_STEP, 5);
        frame();
        EXPECT_EQ(count(WEIGHTED_PICK), chooses ? 1u : 0u);
        EXPECT_EQ(command(), chooses ? PICKED : 0x25u);
        EXPECT_EQ(peek_half(R + R_PREVIOUS), chooses ? 0x25u : 0x26u);
        EXPECT_EQ(peek(R + R_STEP), chooses ? 0xFFFFFFFFu : 5u);
    }
}

// The record is kept active so that no new choice hides the result. Forcing writes 1 to both the
// command and the previous command and re-initialises the record. Command 0x43 is exempt by its
// whole half, so 0x143 is still forced.
TEST_F(CommandTest, TheForcedFlagSetsCommandOneExceptFor0x43)
{
    for (const auto& [current, forced] : {std::pair{0x20u, true}, {0x43u, false}, {0x143u, true}}) {
        poke_byte(R + R_ACTIVE, 1);
        poke_half(R + R_COMMAND, current);
        poke_half(R + R_PREVIOUS, 0x26);
        stub_result(SIDE_FORCED, 1);
        frame();
        EXPECT_EQ(command(), forced ? 1u : current) << std::hex << current;
        EXPECT_EQ(peek_half(R + R_PREVIOUS), forced ? 1u : 0x26u);
        EXPECT_EQ(first_args(CPU_RECORD_RESET), forced ? std::vector<uint32_t>{R} : std::vector<uint32_t>{});
    }
}

TEST_F(CommandTest, TheRunningScriptIsSteppedOnlyWhileItsByteIsOne)
{
    for (const auto& [script, stepped] : {std::pair{1u, 1u}, {0u, 0u}, {2u, 0u}}) {
        poke_byte(R + R_ACTIVE, 1);
        poke_byte(R + R_SCRIPT, script);
        frame();
        EXPECT_EQ(count(SCRIPT_STEP), stepped);
    }
}

// A frame with neither held nor pressed buttons adds one, and a result above 90 re-initialises the
// record and restarts at 0: 89 becomes 90 and stays, 90 would become 91 and resets. Any input sets
// the count to 0 without a reset. 0xFFFFFFFF wraps to 0, which is not above 90, so it does not
// reset either.
TEST_F(CommandTest, FramesWithoutSyntheticInputAreCountedUpToNinety)
{
    // count before, held, pressed -> count after, re-initialised.
    for (const auto& [before, held, pressed, after, reset] :
         {std::tuple{0u, 0u, 0u, 1u, false}, {89u, 0u, 0u, 90u, false}, {90u, 0u, 0u, 0u, true},
          {500u, 0u, 0u, 0u, true}, {50u, 1u, 0u, 0u, false}, {50u, 0u, 0x20u, 0u, false},
          {0xFFFFFFFFu, 0u, 0u, 0u, false}}) {
        poke_byte(R + R_ACTIVE, 1);
        poke(R + R_QUIET, before);
        // Copies held and pressed under new names, since C++17 does not let a lambda capture
        // structured bindings directly.
        stub(INPUT_GENERATOR, {[h = held, p = pressed](CPUState&) {
                                   poke_half(R + R_HELD, h);
                                   poke_half(R + R_PRESSED, p);
                               },
                               {},
                               {},
                               false});
        frame();
        EXPECT_EQ(peek(R + R_QUIET), after) << before << " " << held << " " << pressed;
        EXPECT_EQ(count(CPU_RECORD_RESET), reset ? 1u : 0u);
    }
    // Ninety quiet frames in a row pass; the ninety-first re-initialises the record.
    for (const auto& [frames, resets, end] : {std::tuple{90u, 0u, 90u}, {91u, 1u, 0u}, {92u, 1u, 1u}}) {
        // This loop relies on the generator stub left by the last case above, which writes no
        // input; a new last case with buttons would break it. The log is cleared here because play
        // is called without frame().
        calls.clear();
        poke_byte(R + R_ACTIVE, 1);
        poke(R + R_QUIET, 0);
        EXPECT_EQ(play(2, frames), EXIT_STATE);
        EXPECT_EQ(count(CPU_RECORD_RESET), resets) << frames;
        // After 92 frames the count is 1: frame 91 reset it to 0 and frame 92 counted again.
        EXPECT_EQ(peek(R + R_QUIET), end);
    }
}

} // namespace
