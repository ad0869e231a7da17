/*
 * Runs the REACT routine for side 0 against side 1 and checks what it writes to the side's record.
 * The variant of side 0's object selects a group that may set a command, and a counter step can
 * replace that command with 5 or set 9. A search through side 1's objects notes an overlapping
 * one, whose frame record can set a command and a button press. The stubs answer the routine's
 * queries; prepare() resets them together with the call log and the marker values, so it has to
 * run before a case plants its own inputs.
 */
#include "characters_rig.h"

#include <set>
#include <vector>

namespace {

using namespace characters_rig;

constexpr uint32_t RECORD = 0x80095DD0;
constexpr uint32_t OBJECTS = 0x80089030, OBJECT_SIZE = 0xFC;
constexpr uint32_t COUNTDOWN = 0x800310BC, MOTION_BYTE = 0x80031388, OBJECT_TABLE = 0x80032318,
                   BOX_OVERLAP = 0x800318F0, GAUGE_FULL = 0x800452A0;
constexpr uint32_t FLAG_1 = 0x80019750, FLAG_2 = 0x80019778, FLAG_80 = 0x8001980C;
constexpr uint32_t FOUND = 0x8007BFC0, TABLES = 0x800913C8;
constexpr uint32_t FRAME_RECORD = 0x80150000;

uint32_t object(uint32_t side) { return OBJECTS + OBJECT_SIZE * side; }
uint32_t table(uint32_t side) { return TABLES + 0x600 * side; }

// Side 0 driven; side 1 the other.
class CpuReactionTest : public CharactersTest {
protected:
    // Addresses of the objects that the BOX_OVERLAP stub reports as hit. The stub looks here at
    // each call, so a test can change the set after prepare().
    std::set<uint32_t> overlapping;

    void SetUp() override
    {
        CharactersTest::SetUp();
        prepare();
    }
    // Stand-ins, an empty call log and a record with every byte marked.
    void prepare()
    {
        overlapping.clear();
        calls.clear();
        stub(OBJECT_TABLE, {[](CPUState& c) { c.gpr[psx::V0] = table(c.gpr[psx::A0]); }, {}, {}, false});
        // The first argument is the candidate and the second has to be side 0's object. A hit
        // answers 2 and a miss 0.
        stub(BOX_OVERLAP, {[this](CPUState& c) {
                               EXPECT_EQ(c.gpr[psx::A1], object(0));
                               c.gpr[psx::V0] = overlapping.count(c.gpr[psx::A0]) ? 2 : 0;
                           },
                           {},
                           {},
                           false});
        for (uint32_t a : {COUNTDOWN, MOTION_BYTE, GAUGE_FULL, FLAG_1, FLAG_2, FLAG_80})
            stub_result(a, 0);
        stub_result(RANDOM, 0);
        // A search that finds nothing stores 0 here, so this mark tells it apart from no search at
        // all.
        poke(FOUND, 0xDEAD);
        // Command 7 and the distinct values below have to survive in a case where the routine
        // leaves the record alone.
        poke_half(RECORD + 0xA, 7);
        poke(RECORD + 0x14, 3);
        poke_byte(RECORD + 1, 0x11);
        poke_byte(RECORD + 2, 0x22);
        poke_byte(RECORD + 3, 0x33);
        poke_byte(RECORD + 0x25, 0x55);
        // The two facing words differ, 0x2000 against 0x8000. The facing group gives its command
        // only when they disagree, so this default lets it act.
        poke_half(object(0) + 8, 0x2000);
        poke_half(side_record(0) + 0x138, 0x8000);
    }
    void variant(uint32_t v) { poke_half(object(0) + 0x46, v); }
    void react() { run(REACT, 0, RECORD); }
};

// Command 0x5F needs flag 2, the motion byte, a full gauge, distance class 1 and kind bit 4 clear;
// variant 0x212 also shows that a running countdown gives 0x1C instead. The level then sets the
// chance: certain at 2, an odd draw at 1, none at 0 or 3. Most of its cases change one condition
// against the "gauge level 2" case.
TEST_F(CpuReactionTest, GroupsAndTheirCommands)
{
    struct Case {
        uint32_t variant, level;
        std::vector<uint32_t> draws;
        uint32_t flag2, flag1, previous_flags, countdown, gauge_full, motion, found_kind, distance;
        uint32_t command, busy, wait, script, step_word, reaction, draw_count;
        const char* what;
    };
    // Variants 0x1E and 0x28 get command 1 unless the same flag is set now and in the previous
    // word, where bit 1 belongs to flag 1 and bit 2 to flag 2. Flag 2 now with 0x0001 before
    // therefore still gives command 1.
    const std::vector<Case> cases = {
        {0x00, 0, {}, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0x11, 0x22, 0x33, 3, 1, 0, "plain 0x00"},
        {0x23A, 0, {}, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0x11, 0x22, 0x33, 3, 1, 0, "plain 0x23A"},
        {0x123, 0, {}, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0x11, 0x22, 0x33, 3, 0, 0, "unlisted variant"},
        {0x1E, 0, {}, 1, 0, 0x0002, 0, 0, 0, 0, 0, 7, 0x11, 0x22, 0x33, 3, 1, 0, "flag 2 now and before"},
        {0x28, 0, {}, 0, 1, 0x0001, 0, 0, 0, 0, 0, 7, 0x11, 0x22, 0x33, 3, 1, 0, "flag 1 now and before"},
        {0x28, 0, {}, 1, 0, 0x0001, 0, 0, 0, 0, 0, 1, 0x11, 0, 0x33, 3, 1, 0, "flag 2 now, only 1 before"},
        {0x1E, 0, {}, 0, 0, 0x0003, 0, 0, 0, 0, 0, 1, 0x11, 0, 0x33, 3, 1, 0, "neither flag now"},
        {0x50, 0, {60}, 0, 0, 0, 0, 0, 0, 0, 0, 0x1D, 0, 0x22, 0x33, 3, 1, 1, "facing, r mod 30 = 0"},
        {0x96, 0, {61}, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0x11, 0x22, 0x33, 3, 1, 1, "facing, r = 61"},
        {0x212, 2, {}, 1, 0, 0, 1, 1, 1, 0, 1, 0x1C, 0x11, 0x22, 0x33, 3, 1, 0, "countdown: 0x1C, no 0x5F"},
        {0x212, 2, {}, 1, 0, 0, 0, 1, 1, 0, 1, 0x5F, 1, 0, 0, 0xFFFFFFFF, 1, 0, "countdown stopped: gauge"},
        {0x1FE, 2, {}, 1, 0, 0, 0, 1, 1, 0, 1, 0x5F, 1, 0, 0, 0xFFFFFFFF, 1, 0, "gauge level 2"},
        {0x208, 1, {3}, 1, 0, 0, 0, 1, 1, 0, 1, 0x5F, 1, 0, 0, 0xFFFFFFFF, 1, 1, "gauge level 1, r odd"},
        {0x208, 1, {4}, 1, 0, 0, 0, 1, 1, 0, 1, 7, 0x11, 0x22, 0x33, 3, 1, 1, "gauge level 1, r even"},
        {0x1FE, 0, {}, 1, 0, 0, 0, 1, 1, 0, 1, 7, 0x11, 0x22, 0x33, 3, 1, 0, "gauge level 0"},
        {0x1FE, 3, {}, 1, 0, 0, 0, 1, 1, 0, 1, 7, 0x11, 0x22, 0x33, 3, 1, 0, "gauge level 3"},
        {0x1FE, 2, {}, 1, 0, 0, 0, 1, 1, 4, 1, 7, 0x11, 0x22, 0x33, 3, 1, 0, "gauge: kind bit 4"},
        {0x1FE, 2, {}, 1, 0, 0, 0, 0, 1, 0, 1, 7, 0x11, 0x22, 0x33, 3, 1, 0, "gauge not full"},
        {0x1FE, 2, {}, 1, 0, 0, 0, 1, 0, 0, 1, 7, 0x11, 0x22, 0x33, 3, 1, 0, "motion byte clear"},
        {0x1FE, 2, {}, 1, 0, 0, 0, 1, 1, 0, 2, 7, 0x11, 0x22, 0x33, 3, 1, 0, "distance class 2"},
        {0x1FE, 2, {}, 0, 0, 0, 0, 1, 1, 0, 1, 7, 0x11, 0x22, 0x33, 3, 1, 0, "other flag 2 clear"},
        {0x1CC, 0, {}, 0, 0, 0, 0, 0, 0, 0, 0, 0x43, 0x11, 0x22, 0x33, 0xFFFFFFFF, 0, 0, "hold"},
    };
    for (const Case& c : cases) {
        prepare();
        variant(c.variant);
        poke_byte(RECORD, c.level);
        // A case without draws still supplies a 0, so an unexpected draw gets a value and is
        // caught by the draw count below.
        stub(RANDOM, {{}, c.draws.empty() ? std::vector<uint32_t>{0} : c.draws, {}, false});
        stub_result(FLAG_2, c.flag2);
        stub_result(FLAG_1, c.flag1);
        poke_half(RECORD + 0x44, c.previous_flags);
        stub_result(COUNTDOWN, c.countdown);
        stub_result(GAUGE_FULL, c.gauge_full);
        stub_result(MOTION_BYTE, c.motion);
        poke_byte(RECORD + 0x46, c.found_kind);
        poke_byte(side_record(0) + 0x2B6, c.distance);
        react();
        EXPECT_EQ(peek_half(RECORD + 0xA), c.command) << c.what;
        EXPECT_EQ(peek_byte(RECORD + 1), c.busy) << c.what;
        EXPECT_EQ(peek_byte(RECORD + 2), c.wait) << c.what;
        EXPECT_EQ(peek_byte(RECORD + 3), c.script) << c.what;
        EXPECT_EQ(peek(RECORD + 0x14), c.step_word) << c.what;
        EXPECT_EQ(peek_byte(RECORD + 0x25), c.reaction) << c.what;
        EXPECT_EQ(count(RANDOM), c.draw_count) << c.what;
        // The other side's table is looked up once when the byte at +0x25 becomes 1 and not at all
        // when it becomes 0, so that byte doubles as the expected call count. The script step
        // reads the same byte as its gate.
        EXPECT_EQ(count(OBJECT_TABLE), c.reaction) << c.what;
        EXPECT_EQ(peek(FOUND), c.reaction ? 0u : 0xDEADu) << c.what;
    }
}

TEST_F(CpuReactionTest, HoldAlreadyRunningFacingsAgreeAndMarkGroup)
{
    variant(0x1CC);
    // With the hold command already in place the step word keeps its 3, while a newly set hold
    // writes 0xFFFFFFFF.
    poke_half(RECORD + 0xA, 0x43);
    snapshot_ram();
    react();
    EXPECT_EQ(peek(RECORD + 0x14), 3u);
    EXPECT_EQ(peek_byte(RECORD + 0x25), 0u);
    // Besides the reaction byte, just the routine's 72-byte stack frame may change.
    expect_only_changed({{RECORD + 0x25, 1}, {STACK - 72, 72}});

    // facing group, r mod 30 = 0 but the facings agree: no command, one draw
    variant(0x32);
    stub_result(RANDOM, 30);
    poke_half(side_record(0) + 0x138, 0x2000);
    react();
    EXPECT_EQ(peek_half(RECORD + 0xA), 0x43u);
    // The log is not cleared between these runs. The hold run draws nothing, so this one draw
    // belongs to the facing group, which draws even though the facings agree.
    EXPECT_EQ(count(RANDOM), 1u);

    variant(0x280);
    poke_byte(side_record(0) + 0x147, 0x41);
    react();
    // 0x41 becomes 0x61: bit 0x20 is added and the other bits are kept.
    EXPECT_EQ(peek_byte(side_record(0) + 0x147), 0x61u);
    EXPECT_EQ(peek_byte(RECORD + 0x25), 1u);
    EXPECT_EQ(peek_half(RECORD + 0xA), 0x43u);
}

TEST_F(CpuReactionTest, CommandFiveOrNineStep)
{
    struct Case {
        uint32_t count, own_flag, latch, countdown, other_count, variant;
        uint32_t command, latch_after, busy, countdown_calls;
        const char* what;
    };
    // A count of 9 does nothing. At 10, a clear own flag gives 5 even while held. With the flag
    // set, the latch or the countdown holds the step back; otherwise the other side's count
    // decides, 16 giving 5 and 15 giving 9. Command 5 sets the latch and clears the busy byte,
    // command 9 does neither.
    const std::vector<Case> cases = {
        {9, 0, 0, 0, 0, 0x123, 7, 0, 0x11, 0, "count 9: nothing"},
        {10, 0, 0, 0, 0, 0x123, 5, 1, 0, 1, "own flag clear: 5"},
        {10, 1, 0, 0, 16, 0x123, 5, 1, 0, 1, "flag set, other count 16: 5"},
        {10, 1, 0, 0, 15, 0x123, 9, 0, 0x11, 2, "flag set, other count 15: 9"},
        {10, 1, 1, 0, 0, 0x123, 7, 1, 0x11, 0, "held by the latch"},
        {10, 1, 0, 1, 0, 0x123, 7, 0, 0x11, 2, "held by the countdown"},
        {10, 0, 1, 1, 0, 0x123, 5, 1, 0, 0, "flag clear while held: 5"},
        {10, 0, 0, 0, 0, 0x1FE, 5, 1, 0, 2, "0x5F of the gauge replaced by 5"},
    };
    for (const Case& c : cases) {
        prepare();
        variant(c.variant);
        poke_byte(RECORD, 2);
        poke_half(RECORD + 0x22, c.count);
        poke_byte(RECORD + 0x24, c.latch);
        stub_result(FLAG_80, c.own_flag);
        stub_result(COUNTDOWN, c.countdown);
        poke_half(side_record(1) + 0x110, c.other_count);
        // Together with level 2 and distance class 1 these answers meet the conditions for 0x5F,
        // which the last case relies on. Its busy byte ends at 0, where 0x5F alone would leave 1,
        // so the 5 is written afterwards.
        stub_result(GAUGE_FULL, 1);
        stub_result(MOTION_BYTE, 1);
        stub_result(FLAG_2, 1);
        poke_byte(side_record(0) + 0x2B6, 1);
        react();
        EXPECT_EQ(peek_half(RECORD + 0xA), c.command) << c.what;
        EXPECT_EQ(peek_byte(RECORD + 0x24), c.latch_after) << c.what;
        EXPECT_EQ(peek_byte(RECORD + 1), c.busy) << c.what;
        EXPECT_EQ(count(COUNTDOWN), c.countdown_calls) << c.what;
        if (c.command == 5) {
            EXPECT_EQ(peek_byte(RECORD + 2), 0u) << c.what;
            EXPECT_EQ(peek_byte(RECORD + 3), 0u) << c.what;
        }
    }
}

TEST_F(CpuReactionTest, OverlapSearchKeepsTheLastAndTheOwnObject)
{
    const uint32_t slot3 = 0x80140000, slot10 = 0x80140100, skipped = 0x80140200;
    poke(table(1) + 4 * 3, slot3);
    poke(table(1) + 4 * 10, slot10);
    poke(table(1) + 4 * 20, skipped);
    // Slot entries take 20 bytes each from +0x100. A nonzero halfword at +0xA excludes slot 20
    // although its pointer is set.
    poke_half(table(1) + 0x100 + 20 * 20 + 0xA, 1);
    for (uint32_t o : {slot3, slot10, skipped, object(1)}) {
        poke(o + 0x3C, FRAME_RECORD);
        // The slot addresses end in 0x00 and object(1) is 0x8008912C, so the slots get 0x07 and
        // object(1) gets 0x0F. The kind copied to the record can then tell them apart.
        poke_byte(o, o & 0xFF ? 0x0F : 0x07);
    }
    poke(FRAME_RECORD, 0x12340000);
    variant(0x0A);
    poke_byte(RECORD, 3);  // no chance: the record only

    struct Case {
        std::set<uint32_t> overlap;
        uint32_t found, calls;  // the skipped slot is not asked
    };
    // Slots 3 and 10 are asked about and object(1) comes last, which makes three calls; empty
    // slots are passed over. A hit does not end the search and a later one replaces it, so slot 10
    // wins over slot 3, and object(1) over slot 3.
    const std::vector<Case> cases = {
        {{}, 0, 3},
        {{slot3, slot10, skipped}, slot10, 3},
        {{slot3, object(1)}, object(1), 3},
    };
    for (const Case& c : cases) {
        overlapping = c.overlap;
        // Without a hit FOUND is zeroed, but these two record fields keep their old values.
        poke(RECORD + 0x28, 0x99);
        poke_byte(RECORD + 0x46, 0x99);
        // The log grows over the cases, so each case counts the difference.
        const size_t before = count(BOX_OVERLAP);
        react();
        EXPECT_EQ(count(BOX_OVERLAP) - before, c.calls);
        EXPECT_EQ(peek(FOUND), c.found);
        EXPECT_EQ(peek(RECORD + 0x28), c.found ? 0x12340000u : 0x99u);
        EXPECT_EQ(peek_byte(RECORD + 0x46), c.found ? peek_byte(c.found) : 0x99u);
        EXPECT_EQ(count(RANDOM), 0u);
        EXPECT_EQ(peek_half(RECORD + 0xA), 7u);
    }
    // the collection gets the slot's object and two cells on the stack
    const Call last = calls_to(BOX_OVERLAP).back();
    EXPECT_EQ(last.a[0], object(1));
    // Both cells lie inside the routine's 72-byte frame, at +0x10 and +0x14.
    EXPECT_EQ(last.a[2], STACK - 72 + 0x10);
    EXPECT_EQ(last.a[3], STACK - 72 + 0x14);
}

TEST_F(CpuReactionTest, ChancesByLevelSetTheCommandAndPress)
{
    struct Case {
        uint32_t level, draw, attributes;
        uint32_t command, pressed, draws;
        const char* what;
    };
    // Bit 0x400 of the frame record's first word selects 0x1B and bit 0x800 selects 0x1C; with
    // both set, 0x1B wins. At levels 0 and 1 the draw decides whether anything happens. At level 2
    // a draw of 60 withholds just the press, since 60 mod 30 = 0, while 31 leaves 1 and presses.
    const std::vector<Case> cases = {
        {0, 4, 0x400, 0x1B, 1, 1, "level 0, r & 3 = 0"},
        {0, 5, 0x400, 7, 0, 1, "level 0, r & 3 = 1"},
        {1, 3, 0x800, 0x1C, 1, 1, "level 1, odd"},
        {1, 2, 0x800, 7, 0, 1, "level 1, even"},
        {2, 31, 0xC00, 0x1B, 1, 1, "level 2, both bits"},
        {2, 60, 0x800, 0x1C, 0, 1, "level 2, r mod 30 = 0: no press"},
        {2, 31, 0x3000, 7, 0, 1, "neither bit"},
        {3, 0, 0x400, 7, 0, 0, "level 3"},
    };
    for (const Case& c : cases) {
        prepare();
        overlapping = {object(1)};
        poke(object(1) + 0x3C, FRAME_RECORD);
        poke(FRAME_COUNT, 1000);
        variant(0xB4);
        poke(FRAME_RECORD, c.attributes);
        poke_byte(RECORD, c.level);
        stub_result(RANDOM, c.draw);
        poke_half(input_record(0) + 6, 0x0041);
        poke(input_record(0) + 0xF4, 77);
        react();
        EXPECT_EQ(peek_half(RECORD + 0xA), c.command) << c.what;
        EXPECT_EQ(count(RANDOM), c.draws) << c.what;
        EXPECT_EQ(peek_byte(RECORD + 2), c.command == 7 ? 0x22u : 0u) << c.what;
        EXPECT_EQ(peek_byte(RECORD + 1), c.command == 7 ? 0x11u : 0u) << c.what;
        EXPECT_EQ(peek_half(input_record(0) + 6), c.pressed ? 0x8041u : 0x0041u) << c.what;
        // A press adds bit 0x8000 to the 0x0041 already there and stores the frame count minus 5,
        // here 1000 - 5 = 995.
        EXPECT_EQ(peek(input_record(0) + 0xF4), c.pressed ? 995u : 77u) << c.what;
    }
}

} // namespace
