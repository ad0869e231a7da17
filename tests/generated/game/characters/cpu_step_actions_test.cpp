/*
 * Checks the routines that play a move as a series of pad words, and the routine that maps a
 * command to such a move. MAP_MOVE stores the move's index, prepares the record and calls the
 * restart entry. DRIVE_STEP performs the action selected by the code byte at +0x1B; code 9 means
 * the step is done, so it loads the next step's code or ends the move. The fixtures share one
 * record, in which each test plants marker values first.
 */
#include "characters_rig.h"

#include <vector>

namespace {

using namespace characters_rig;

constexpr uint32_t RECORD = 0x80095DD0;
// Both addresses belong to index 2 of side 0: trackers take 18 bytes each from +0x282, progress
// entries 6 bytes each from +0x3A2.
constexpr uint32_t TRACKER = 0x8008F658 + 0x282 + 18 * 2, PROGRESS = 0x8008F658 + 0x3A2 + 6 * 2;
constexpr uint32_t RESTART_ENTRY = 0x80027EC4;

class CpuStepActionTest : public CharactersTest {
protected:
    // 0xAAAA and 0xBBBB are marks: where they survive, the action wrote no pad words.
    static void plant(uint8_t toggle, uint8_t code)
    {
        poke_half(RECORD + 6, 0xAAAA);
        poke_half(RECORD + 8, 0xBBBB);
        poke_byte(RECORD + 0x1A, toggle);
        poke_byte(RECORD + 0x1B, code);
    }
    static void expect(uint32_t direction, uint32_t buttons, uint32_t toggle, uint32_t code, const char* what)
    {
        EXPECT_EQ(peek_half(RECORD + 6), direction) << what;
        EXPECT_EQ(peek_half(RECORD + 8), buttons) << what;
        EXPECT_EQ(peek_byte(RECORD + 0x1A), toggle) << what;
        EXPECT_EQ(peek_byte(RECORD + 0x1B), code) << what;
    }
};

TEST_F(CpuStepActionTest, TrackerPadIsDoneAtState16)
{
    poke_half(TRACKER + 0xC, 0x2010);
    // Code 4 is planted, so both results are real writes. State 0x16 gives 9, while the values on
    // either side of it, 0x17 and 0x14, give 1; the test is for equality, not for a threshold.
    for (const auto& [state, code] : std::vector<std::pair<uint32_t, uint32_t>>{{0x17, 1}, {0x16, 9}, {0x14, 1}}) {
        plant(0, 4);
        poke_half(PROGRESS + 4, state);
        run(STEP_TRACKER_PAD, RECORD, TRACKER, PROGRESS);
        // The tracker's pad word 0x2010 is split into the direction 0x2000 and the buttons 0x10.
        expect(0x2000, 0x10, 0, code, "tracker pad");
    }
}

TEST_F(CpuStepActionTest, PadWordActions)
{
    struct Case {
        uint32_t entry;
        uint8_t toggle;
        uint32_t direction, buttons, toggle_after, code;
        const char* what;
    };
    // Press and release alternate through the toggle. At 0 the words are written, the toggle
    // becomes 1 and the code 9; at 1 zeros are written, the toggle returns to 0 and the code stays
    // 4, so the press comes with a later call. STEP_AFTER_PRESS writes the words either way, but
    // is done only if the toggle is already 1.
    const std::vector<Case> cases = {
        {STEP_ONCE, 1, 0x8000, 0x40, 1, 9, "once"},
        {STEP_PRESS_RELEASE, 0, 0x8000, 0x40, 1, 9, "press"},
        {STEP_PRESS_RELEASE, 1, 0, 0, 0, 4, "release call"},
        {STEP_AFTER_PRESS, 1, 0x8000, 0x40, 1, 9, "after a press"},
        {STEP_AFTER_PRESS, 0, 0x8000, 0x40, 0, 4, "no press yet"},
    };
    for (const Case& c : cases) {
        plant(c.toggle, 4);
        run(c.entry, RECORD, 0x12348040);  // only the low 16 bits count
        expect(c.direction, c.buttons, c.toggle_after, c.code, c.what);
    }
}

TEST_F(CpuStepActionTest, RestartEntrySetsTheCodesAndPassesItsArguments)
{
    // The empty stub just logs the call, so the record changes checked below come from the routine
    // itself.
    stub(RESTART_ENTRY, {});
    poke_byte(RECORD + 0x18, 0);
    poke_byte(RECORD + 0x19, 7);
    plant(1, 3);
    poke_half(RECORD + 0xA, 0x25);
    run(RESTART_STEP_ENTRY, 1, TRACKER, PROGRESS, RECORD);
    EXPECT_EQ(peek_byte(RECORD + 0x1B), 9u);
    EXPECT_EQ(peek_byte(RECORD + 0x1A), 0u);
    EXPECT_EQ(peek_byte(RECORD + 0x18), 1u);
    // This byte is where MAP_MOVE keeps the move's index; restarting the step has to leave it
    // alone.
    EXPECT_EQ(peek_byte(RECORD + 0x19), 7u);
    EXPECT_EQ(peek_half(RECORD + 0xA), 0x25u);
    ASSERT_EQ(count(RESTART_ENTRY), 1u);
    const Call c = calls_to(RESTART_ENTRY)[0];
    EXPECT_EQ(c.a[0], 1u);
    EXPECT_EQ(c.a[1], TRACKER);
    EXPECT_EQ(c.a[2], PROGRESS);
}

} // namespace

namespace {

constexpr uint32_t STEP_TABLE = 0x80011CF4;

class CpuStepDriverTest : public CpuStepActionTest {
protected:
    void SetUp() override
    {
        CpuStepActionTest::SetUp();
        const std::vector<uint32_t> targets = {0x80049770, 0x80049788, 0x8004979C, 0x800497B0};
        // The routine picks its target from this table in emulated RAM, at index code - 1. Codes 1
        // to 4 have targets of their own and 5 to 11 share one. Codes 0 and 12 lie outside the
        // table and have to be turned away before the lookup.
        for (uint32_t code = 1; code <= 11; ++code)
            poke(STEP_TABLE + 4 * (code - 1), code <= 4 ? targets[code - 1] : 0x800497BC);
        poke_half(TRACKER + 2, 3);     // three steps
        poke_byte(TRACKER + 0xA, 2);   // the next step's action code
        poke_half(TRACKER + 0xC, 0x1020);
        poke_half(PROGRESS + 4, 0x17);
    }
    void drive() { run(DRIVE_STEP, 0, TRACKER, PROGRESS, RECORD); }
};

TEST_F(CpuStepDriverTest, ActionsThenTheNextStepOrTheEnd)
{
    struct Case {
        uint8_t code, toggle;
        uint16_t step, command;
        uint8_t script;
        uint32_t code_after, busy_after, command_after, direction;
        const char* what;
    };
    // A finished action leaves 9, and the same call moves on. At step 1 of 3 the code becomes the
    // tracker's 2; at step 3 or 4 it becomes 10 and the busy byte is cleared, unless a script is
    // running or the command is 42. An unfinished action keeps its code, so the release call stays
    // at 3.
    const std::vector<Case> cases = {
        {2, 0, 1, 0x25, 0, 2, 1, 0x25, 0x1000, "one-call step, next code from the tracker"},
        {1, 0, 1, 0x25, 0, 1, 1, 0x25, 0x1000, "tracker pad, state 0x17: not done"},
        {3, 1, 1, 0x25, 0, 3, 1, 0x25, 0, "release call"},
        {4, 0, 1, 0x25, 0, 4, 1, 0x25, 0x1000, "no press yet"},
        {2, 0, 3, 0x25, 0, 10, 0, 0x25, 0x1000, "last step: the move ends"},
        {2, 0, 3, 0x25, 1, 10, 1, 0x25, 0x1000, "a script keeps the busy byte"},
        {2, 0, 4, 42, 0, 10, 1, 249, 0x1000, "command 42 ends as 249"},
        {9, 0, 1, 0x25, 0, 2, 1, 0x25, 0xAAAA, "code 9: no action, next code"},
        {0, 0, 1, 0x25, 0, 0, 1, 0x25, 0xAAAA, "code 0: nothing"},
        {12, 0, 1, 0x25, 0, 12, 1, 0x25, 0xAAAA, "code 12: nothing"},
    };
    for (const Case& c : cases) {
        plant(c.toggle, c.code);
        poke_byte(RECORD + 1, 1);
        poke_byte(RECORD + 3, c.script);
        poke_byte(RECORD + 0x2C, 5);
        poke_half(RECORD + 0xA, c.command);
        poke_half(PROGRESS, c.step);
        drive();
        EXPECT_EQ(peek_byte(RECORD + 0x1B), c.code_after) << c.what;
        EXPECT_EQ(peek_byte(RECORD + 1), c.busy_after) << c.what;
        EXPECT_EQ(peek_half(RECORD + 0xA), c.command_after) << c.what;
        EXPECT_EQ(peek_half(RECORD + 6), c.direction) << c.what;
        // Ending command 42 also clears this byte; the other cases keep the planted 5.
        EXPECT_EQ(peek_byte(RECORD + 0x2C), c.command == 42 ? 0u : 5u) << c.what;
    }
}

} // namespace

namespace {

constexpr uint32_t MOVE_TABLE = 0x80011D24;
constexpr uint32_t SEQUENCE_TABLE = 0x80027EA8;

class CpuMoveMappingTest : public CharactersTest {
protected:
    void SetUp() override
    {
        CharactersTest::SetUp();
        // The first 14 targets lie 12 bytes apart, so entry 13 is 0x800499A0 + 156 = 0x80049A3C.
        // Entries 14 and 15 are the moves whose outcome depends on the level.
        for (uint32_t c = 0; c < 14; ++c)
            poke(MOVE_TABLE + 4 * c, 0x800499A0 + 12 * c);
        poke(MOVE_TABLE + 4 * 14, 0x80049A48);
        poke(MOVE_TABLE + 4 * 15, 0x80049B70);
        // 1026 is 0x402, the distance between the blocks of the two sides.
        stub(SEQUENCE_TABLE, {[](CPUState& c) { c.gpr[psx::V0] = 0x8008F658 + 1026 * c.gpr[psx::A0]; }, {}, {}, false});
        stub(RESTART_ENTRY, {});
    }
    uint32_t map(uint32_t side, uint32_t command, uint8_t level)
    {
        poke_byte(RECORD, level);
        poke_half(RECORD + 0xA, command);
        poke_byte(RECORD + 0x18, 0);
        // 0x77 here and code 4 below are marks by which started() confirms that a declined move
        // left the record alone.
        poke_byte(RECORD + 0x19, 0x77);
        poke_byte(RECORD + 0x1A, 1);
        poke_byte(RECORD + 0x1B, 4);
        calls.clear();
        run(MAP_MOVE, side, command, RECORD);
        return peek_half(RECORD + 0xA);
    }
    // The started move's index, or -1 when nothing was started.
    int started(uint32_t side)
    {
        if (count(RESTART_ENTRY) == 0) {
            EXPECT_EQ(peek_byte(RECORD + 0x19), 0x77u);
            EXPECT_EQ(peek_byte(RECORD + 0x1B), 4u);
            return -1;
        }
        const Call c = calls_to(RESTART_ENTRY)[0];
        // The index is read back from the record, and the tracker and progress addresses passed on
        // have to match it.
        const uint32_t k = peek_byte(RECORD + 0x19);
        const uint32_t table = 0x8008F658 + 1026 * side;
        EXPECT_EQ(c.a[0], side);
        EXPECT_EQ(c.a[1], table + 0x282 + 18 * k);
        EXPECT_EQ(c.a[2], table + 0x3A2 + 6 * k);
        EXPECT_EQ(peek_byte(RECORD + 0x1B), 9u);
        EXPECT_EQ(peek_byte(RECORD + 0x18), 1u);
        EXPECT_EQ(peek_byte(RECORD + 0x1A), 0u);
        return static_cast<int>(k);
    }
};

TEST_F(CpuMoveMappingTest, PlainMovesAndCommandsOutsideTheRange)
{
    struct Case {
        uint32_t command, expected_command;
        int move;
    };
    // The index is the command minus 0x33 and the new command is 0x23 plus the index, so 0x3F
    // gives 12 and 0x2F. For an index outside 0 to 15 the command stays as it is and move 0 is
    // started; 0x43 gives 16 and 0x32 wraps below zero.
    const std::vector<Case> cases = {
        {0x33, 0x23, 0}, {0x3F, 0x2F, 12}, {0x40, 0x30, 13}, {0x32, 0x32, 0}, {0x43, 0x43, 0},
        {0xFFFFFFFF, 0xFFFF, 0}, {0x10033, 0x23, 0},  // the low 16 bits of command - 0x33
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map(1, c.command, 2), c.expected_command) << c.command;
        EXPECT_EQ(started(1), c.move) << c.command;
        EXPECT_EQ(count(RANDOM), 0u);
    }
}

TEST_F(CpuMoveMappingTest, MoveFourteenMayBeDeclined)
{
    struct Case {
        uint8_t level;
        int16_t bar;
        std::vector<uint32_t> draws;
        size_t rand_calls;
        bool declined;
    };
    // Level 0 declines on 4 but not 5 in the first draw, and on 8 but not 9 in the second; with
    // the bar at 0x5E the first of these is skipped. Level 1 declines when r mod 12 is 5 and level
    // 2 when r mod 24 is 5, so 17 is declined at level 1 and accepted at level 2. Level 3 accepts
    // without a draw.
    const std::vector<Case> cases = {
        {0, 10, {4, 5}, 1, true},     // below 0x5E, first draw declines
        {0, 10, {5, 8}, 2, true},     // second draw declines
        {0, 10, {5, 9}, 2, false},
        {0, 0x5E, {8}, 1, true},      // at 0x5E: one draw
        {0, 0x5E, {9}, 1, false},
        {1, 0, {17}, 1, true},        // 17 mod 12 = 5
        {1, 0, {16}, 1, false},
        {2, 0, {29}, 1, true},        // 29 mod 24 = 5
        {2, 0, {17}, 1, false},
        {3, 0, {5}, 0, false},
    };
    for (const Case& c : cases) {
        poke_half(side_record(0), static_cast<uint16_t>(c.bar));
        stub(RANDOM, {{}, c.draws, {}, false});
        const uint32_t command = map(0, 0x41, c.level);
        EXPECT_EQ(count(RANDOM), c.rand_calls) << int(c.level) << " " << c.draws[0];
        EXPECT_EQ(command, c.declined ? 1u : 0x31u);
        // Declining sets command 1 and starts nothing, so the restart entry is not called.
        EXPECT_EQ(started(0), c.declined ? -1 : 14);
    }
}

TEST_F(CpuMoveMappingTest, MoveFifteenMayBeUpgraded)
{
    struct Case {
        uint8_t level;
        uint32_t draw;
        size_t rand_calls;
        uint32_t command;
    };
    // Level 0 draws once: 10 gives command 0x32 and 11 gives 1. Levels 1 and 2 give 0x32 and level
    // 7 gives 1, each without a draw.
    const std::vector<Case> cases = {{0, 10, 1, 0x32}, {0, 11, 1, 1}, {1, 3, 0, 0x32}, {2, 3, 0, 0x32}, {7, 0, 0, 1}};
    for (const Case& c : cases) {
        stub_result(RANDOM, c.draw);
        EXPECT_EQ(map(1, 0x42, c.level), c.command) << int(c.level);
        EXPECT_EQ(count(RANDOM), c.rand_calls);
        // Unlike move 14, move 15 is started even when the command becomes 1.
        EXPECT_EQ(started(1), 15);
    }
}

} // namespace
