/*
 * Runs emulated routines that pick a command from a weighted table, and others that start and
 * advance a byte script, then checks return values, memory and calls. A test plants tables and
 * record fields in emulated RAM, stubs the callees, runs a routine by its address and reads the
 * result back. The script tests work on one record whose halfword at +0xA holds the current
 * command. The pick tests cover a draw over a fixed range of 100 and a draw that leaves one
 * command out and uses the weights that remain.
 */
#include "characters_rig.h"

#include <vector>

namespace {

using namespace characters_rig;

constexpr uint32_t PICKS = 0x800A1000, SCRIPTS = 0x800A2000;
constexpr uint32_t RECORD = 0x80095DD0, POINTERS = 0x80095B90;
constexpr uint32_t COUNTDOWN_RUNNING = 0x800310BC, OBJECT_STATE_2 = 0x800208A0;
constexpr uint32_t OBJECT = 0x80089030;

using Entries = std::vector<std::pair<uint8_t, uint8_t>>;

// Each entry becomes two bytes, the command and then its weight, so {7, 30}, {8, 30} is stored as
// 7, 30, 8, 30, 0xFF.
void plant_table(uint32_t at, const Entries& entries)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        RoutineTest::poke_byte(at + 2 * static_cast<uint32_t>(i), entries[i].first);
        RoutineTest::poke_byte(at + 2 * static_cast<uint32_t>(i) + 1, entries[i].second);
    }
    // The end mark sits where the next command would be, so a shorter table planted over a longer
    // one still ends in the right place.
    RoutineTest::poke_byte(at + 2 * static_cast<uint32_t>(entries.size()), 0xFF);
}

class CpuPickTest : public CharactersTest {};

TEST_F(CpuPickTest, PickWithARangeOf100)
{
    struct Case {
        Entries table;
        uint32_t draw, expected;
    };
    // r is the draw modulo 100, and the first command whose running weight sum exceeds r is
    // returned. Weights 30, 30, 40 give the sums 30, 60, 100: r = 29 picks 7, r = 30 no longer
    // fits below 30 and picks 8, r = 67 picks 9.
    const std::vector<Case> cases = {
        {{}, 5, 0xFFFFFFFF},
        {{{7, 0}, {8, 5}}, 100, 8},                     // r = 0: weight 0 is never drawn
        {{{7, 30}, {8, 30}}, 75, 0xFFFFFFFF},           // sum 60 < r
        {{{7, 30}, {8, 30}, {9, 40}}, 32767, 9},        // r = 67
        {{{7, 30}, {8, 30}, {9, 40}}, 129, 7},          // r = 29
        {{{7, 30}, {8, 30}, {9, 40}}, 130, 8},          // r = 30
    };
    for (const Case& c : cases) {
        plant_table(PICKS, c.table);
        stub_result(RANDOM, c.draw);
        calls.clear();
        EXPECT_EQ(run(PICK_COMMAND, PICKS), c.expected) << c.draw;
        // The draw is made even for an empty table, which holds just the end mark.
        EXPECT_EQ(count(RANDOM), 1u);
    }
}

TEST_F(CpuPickTest, PickReturnsOneAfter101EntriesWithoutAHit)
{
    // Zero weights keep the sum at 0, so no entry can be hit and the walk stops at its entry
    // limit. That gives 1, not the 0xFFFFFFFF of an end mark.
    Entries zeros(101, {9, 0});
    plant_table(PICKS, zeros);
    poke_byte(PICKS + 2 * 101, 0x44);  // the 102nd entry is not read
    stub_result(RANDOM, 50);
    EXPECT_EQ(run(PICK_COMMAND, PICKS), 1u);
    // With 100 entries the end mark takes the place of the 101st, which is still read, so the end
    // mark decides the result.
    Entries hundred(100, {9, 0});
    plant_table(PICKS, hundred);
    EXPECT_EQ(run(PICK_COMMAND, PICKS), 0xFFFFFFFFu);
}

TEST_F(CpuPickTest, ScriptNumberAndEmptyRoutine)
{
    // The number is the command minus 0x11: 0x4A - 0x11 = 0x39. Smaller commands wrap within 16
    // bits: 5 - 0x11 = -12, or 0xFFF4.
    EXPECT_EQ(run(SCRIPT_NUMBER, 0x4A), 0x39u);
    EXPECT_EQ(run(SCRIPT_NUMBER, 0x5), 0xFFF4u);
    snapshot_ram();
    // V0 carries the return value, so a routine that does nothing has to leave this mark in it.
    ctx.gpr[psx::V0] = 0x1234;
    EXPECT_EQ(run(0x800480B8), 0x1234u);
    expect_only_changed({});
}

class CpuScriptTest : public CharactersTest {
protected:
    uint32_t side = side_record(0);

    void SetUp() override
    {
        CharactersTest::SetUp();
        // The final true makes a call of FATAL_SCREEN leave the routine under test instead of
        // returning to it; call() reports this as ESCAPED.
        stub(FATAL_SCREEN, {{}, {}, {}, true});
        stub_result(COUNTDOWN_RUNNING, 0);
        stub_result(OBJECT_STATE_2, 0);
    }
    void step() { run(STEP_SCRIPT, OBJECT, side, RECORD); }
    static uint32_t command() { return peek_half(RECORD + 0xA); }
};

TEST_F(CpuScriptTest, StartTakesTheListOfTheCommand)
{
    // Command 0x14A: the low byte 0x4A gives script 0x39, entry 56.
    poke_half(RECORD + 0xA, 0x14A);
    // The list starts with script 1, so script 0x39 = 57 is entry 56. If the command's high byte
    // were kept, the index would be 0x138.
    poke(POINTERS + 4 * 56, SCRIPTS);
    poke_byte(SCRIPTS, 0xFC);
    // With all bits set beforehand, the 2 expected below shows that the halfword is assigned and
    // not merged. Bit 2 marks the first step as pending.
    poke_half(side + 0x3A, 0xFFFF);
    EXPECT_EQ(run(START_SCRIPT, side, RECORD, POINTERS), 2u);
    EXPECT_EQ(peek_half(RECORD + 0xE), 0x39u);
    EXPECT_EQ(peek_byte(RECORD + 3), 1u);
    EXPECT_EQ(peek_byte(RECORD + 1), 1u);
    EXPECT_EQ(peek(RECORD + 0x1C), SCRIPTS);
    EXPECT_EQ(peek_half(side + 0x3A), 2u);
    EXPECT_TRUE(calls.empty());
}

TEST_F(CpuScriptTest, AScriptNotStartingWithAStepIsFatal)
{
    poke_half(RECORD + 0xA, 0x59);
    // 0x59 - 0x11 = 0x48 = 72, so the pointer is entry 71.
    poke(POINTERS + 4 * 71, SCRIPTS);
    poke_byte(SCRIPTS, 0xFE);
    ctx.gpr[psx::A0] = side;
    ctx.gpr[psx::A1] = RECORD;
    ctx.gpr[psx::A2] = POINTERS;
    EXPECT_EQ(call(START_SCRIPT), Outcome::ESCAPED);
    ASSERT_EQ(count(FATAL_SCREEN), 1u);
    EXPECT_EQ(calls[0].a[0], 0x800117DCu);
    EXPECT_EQ(calls[0].a[1], 0u);
}

TEST_F(CpuScriptTest, StepsRunThroughTheScript)
{
    // Steps 0x10 and 0x25, then the end.
    poke_byte(SCRIPTS, 0xFC);
    poke_byte(SCRIPTS + 1, 0x10);
    poke_byte(SCRIPTS + 2, 0xFC);
    poke_byte(SCRIPTS + 3, 0x25);
    poke_byte(SCRIPTS + 4, 0xFE);
    // From here on each phase continues from the state the previous one left, so the order of the
    // calls to step() matters.
    poke(RECORD + 0x1C, SCRIPTS);
    poke_half(RECORD + 0xA, 0x4A);
    poke_half(side + 0x3A, 2);
    poke_byte(RECORD + 0x25, 0);
    poke_byte(RECORD + 1, 1);
    poke_byte(RECORD + 3, 1);

    // First step pending, countdown running: command 0xF7 and pad words 0.
    stub_result(COUNTDOWN_RUNNING, 1);
    poke_half(RECORD + 6, 0x2000);
    step();
    EXPECT_EQ(command(), 0xF7u);
    EXPECT_EQ(peek_half(RECORD + 6), 0u);
    // The pointer stays put, so the same step is still due once the countdown ends.
    EXPECT_EQ(peek(RECORD + 0x1C), SCRIPTS);
    // Countdown idle: the first step is issued and the pending bit cleared.
    stub_result(COUNTDOWN_RUNNING, 0);
    step();
    EXPECT_EQ(command(), 0x10u);
    // Issuing a step uses up two bytes, the 0xFC mark and the command after it.
    EXPECT_EQ(peek(RECORD + 0x1C), SCRIPTS + 2);
    EXPECT_EQ(peek_half(side + 0x3A), 0u);
    // Step issued, gate 0: waits; the object state is asked with the pool index.
    poke_byte(OBJECT + 0x58, 0);
    calls.clear();
    step();
    EXPECT_EQ(command(), 0x10u);
    EXPECT_EQ(calls_to(OBJECT_STATE_2).at(0).a[0], 0u);
    // Gate set with command 0x10 (no special move): the script aborts to command 1.
    poke_byte(RECORD + 0x25, 1);
    // The next step in the script is 0x25, yet command 1 is expected: the gate is acted on before
    // another step can be issued.
    step();
    EXPECT_EQ(command(), 1u);
    EXPECT_EQ(peek_byte(RECORD + 3), 0u);
    EXPECT_EQ(peek_byte(RECORD + 1), 0u);
}

TEST_F(CpuScriptTest, ASpecialMoveStepWaitsForTheObject)
{
    poke_byte(SCRIPTS, 0xFC);
    poke_byte(SCRIPTS + 1, 0x33);
    poke(RECORD + 0x1C, SCRIPTS);
    poke_half(RECORD + 0xA, 0x25);  // a special move under way
    poke_half(side + 0x3A, 0);
    poke_byte(RECORD + 0x25, 1);     // the gate does not abort it
    struct Case {
        uint32_t state, ready, command;
    };
    // The next step is issued when the object state is nonzero and the byte at +0xF8 is 1; with 0
    // or 2 there the move goes on waiting.
    const std::vector<Case> cases = {{0, 1, 0x25}, {1, 0, 0x25}, {1, 2, 0x25}, {1, 1, 0x33}};
    for (const Case& c : cases) {
        // A case that issues the step changes the command and the pointer, so both are restored
        // for each pass.
        poke_half(RECORD + 0xA, 0x25);
        poke(RECORD + 0x1C, SCRIPTS);
        stub_result(OBJECT_STATE_2, c.state);
        poke_byte(OBJECT + 0xF8, c.ready);
        step();
        EXPECT_EQ(command(), c.command) << c.state << c.ready;
    }
}

TEST_F(CpuScriptTest, EndAndStandStill)
{
    // 0x77 is neither the step mark 0xFC nor the end mark 0xFE, so the script stands still and
    // just the 32 bytes of stack below STACK may change.
    poke_byte(SCRIPTS, 0x77);
    poke(RECORD + 0x1C, SCRIPTS);
    poke_half(RECORD + 0xA, 0x4A);
    snapshot_ram();
    for (int i = 0; i < 3; ++i)
        step();
    expect_only_changed({{STACK - 32, 32}});
    EXPECT_TRUE(calls.empty());

    poke_byte(SCRIPTS, 0xFE);
    poke_byte(RECORD + 1, 1);
    poke_byte(RECORD + 2, 4);
    poke_byte(RECORD + 3, 1);
    poke_half(RECORD + 6, 0x1000);
    poke_half(RECORD + 8, 0x20);
    step();
    for (uint32_t off : {1u, 2u, 3u})
        EXPECT_EQ(peek_byte(RECORD + off), 0u);
    EXPECT_EQ(peek_half(RECORD + 6), 0u);
    EXPECT_EQ(peek_half(RECORD + 8), 0u);
    EXPECT_EQ(command(), 0x4Au);
}

} // namespace

namespace {

constexpr uint32_t TRACKERS = 0x80027E00, GAUGE_FULL = 0x800452A0;

class CpuPickWithoutTest : public CharactersTest {
protected:
    void SetUp() override
    {
        CharactersTest::SetUp();
        stub(FATAL_SCREEN, {{}, {}, {}, true});
        // Sides lie 0x402 bytes apart and their trackers start at +0x282. needs_full_gauge uses
        // the same formula, so the two have to change together.
        stub(TRACKERS, {[](CPUState& c) { c.gpr[psx::V0] = 0x8008F658 + 0x402 * c.gpr[psx::A0] + 0x282; }, {}, {}, false});
        stub_result(GAUGE_FULL, 0);
    }
    // Trackers take 18 bytes each, starting with move 0x33, so move 0x35 is index 2, at +36. The
    // two values differ in bit 0x0008 alone.
    static void needs_full_gauge(uint32_t side, uint32_t move, bool needs)
    {
        poke_half(0x8008F658 + 0x402 * side + 0x282 + 18 * (move - 0x33) + 6, needs ? 0x0009 : 0x0001);
    }
};

TEST_F(CpuPickWithoutTest, DrawsOverTheRemainingWeights)
{
    struct Case {
        Entries table;
        uint32_t left_out;
        std::vector<uint32_t> draws;
        uint32_t expected;
        size_t rand_calls;
    };
    // Entries equal to left_out drop out and r is the draw modulo the weight that remains. Without
    // 9, {5, 10}, {9, 90} leaves 10, so 12345 gives r = 5 and picks 5. A remaining sum of 0 is
    // replaced by 1, which keeps the modulo defined.
    const std::vector<Case> cases = {
        {{}, 3, {7}, 0xFFFFFFFF, 1},
        {{{3, 50}, {3, 50}}, 3, {7}, 0xFFFFFFFF, 1},                // everything left out: sum 0 -> 1
        {{{5, 10}, {9, 90}}, 9, {12345}, 5, 1},                     // normalised to the weight 10
        {{{5, 10}, {9, 90}, {7, 20}}, 9, {10}, 7, 1},              // r = 10 of 30
        {{{5, 0}, {7, 0}}, 9, {0}, 0xFFFFFFFF, 1},                  // weight 0 is never hit
    };
    for (const Case& c : cases) {
        plant_table(PICKS, c.table);
        stub(RANDOM, {{}, c.draws, {}, false});
        calls.clear();
        EXPECT_EQ(run(PICK_COMMAND_WITHOUT, PICKS, c.left_out, 0), c.expected) << c.draws[0];
        EXPECT_EQ(count(RANDOM), c.rand_calls);
    }
}

TEST_F(CpuPickWithoutTest, ThirtyTwoEntriesPassAndAThirtyThirdIsFatal)
{
    Entries entries(32, {4, 1});
    plant_table(PICKS, entries);
    // The 32 weights of 1 sum to 32, so r = 31 can be hit by the last entry alone.
    stub_result(RANDOM, 31);
    EXPECT_EQ(run(PICK_COMMAND_WITHOUT, PICKS, 9, 0), 4u);
    entries.push_back({4, 1});
    plant_table(PICKS, entries);
    calls.clear();
    ctx.gpr[psx::A0] = PICKS;
    ctx.gpr[psx::A1] = 9;
    ctx.gpr[psx::A2] = 0;
    EXPECT_EQ(call(PICK_COMMAND_WITHOUT), Outcome::ESCAPED);
    ASSERT_EQ(count(FATAL_SCREEN), 1u);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[0], 0x800117D0u);
    EXPECT_EQ(calls_to(FATAL_SCREEN)[0].a[1], 0u);
    // The limit is checked while the entries are gathered, before a draw is made.
    EXPECT_EQ(count(RANDOM), 0u);
}

TEST_F(CpuPickWithoutTest, ASpecialMoveNeedingTheFullGaugeIsRedrawnOnce)
{
    struct Case {
        bool needs, full;
        Entries table;
        std::vector<uint32_t> draws;
        uint32_t expected;
        size_t rand_calls, gauge_tests;
    };
    const Entries three = {{0x35, 50}, {0x20, 30}, {0x21, 20}};
    // The gauge is asked about only if the picked move has the bit set. If it is not full, that
    // move is dropped as well and one more draw covers the rest: 0x20 reaches 30, so r = 40 picks
    // 0x21 and r = 10 picks 0x20.
    const std::vector<Case> cases = {
        {false, false, three, {0}, 0x35, 1, 0},
        {true, true, three, {0}, 0x35, 1, 1},
        {true, false, three, {0, 40}, 0x21, 2, 1},        // second draw: r = 40 of 50 over 0x20, 0x21
        {true, false, three, {0, 10}, 0x20, 2, 1},
        {true, false, {{0x35, 50}, {0x3A, 50}}, {0, 0}, 0x35, 2, 1},  // nothing left: the first pick
    };
    for (const Case& c : cases) {
        plant_table(PICKS, c.table);
        needs_full_gauge(1, 0x35, c.needs);
        stub_result(GAUGE_FULL, c.full ? 1 : 0);
        stub(RANDOM, {{}, c.draws, {}, false});
        calls.clear();
        EXPECT_EQ(run(PICK_COMMAND_WITHOUT, PICKS, 0x3A, 1), c.expected);
        EXPECT_EQ(count(RANDOM), c.rand_calls);
        ASSERT_EQ(count(GAUGE_FULL), c.gauge_tests);
        if (c.gauge_tests) {
            EXPECT_EQ(calls_to(GAUGE_FULL)[0].a[0], side_record(1));
        }
    }
}

} // namespace
