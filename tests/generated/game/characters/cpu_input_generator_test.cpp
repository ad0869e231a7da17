/*
 * Tests the routine that turns a computer player's current command into pad words. The command
 * number selects a code address from a table, and some commands select a further action from a
 * step table through the step word in the control record. Each test plants the address under test
 * in those tables, presets the record through prepare(), runs one or more frames with generate()
 * and reads the record back. Marker values in the pad words show whether an action wrote them or
 * left them alone. Routines outside the generator are stubbed, so their arguments and call counts
 * can be checked.
 */
#include "characters_rig.h"

#include <vector>

namespace {

using namespace characters_rig;

constexpr uint32_t RECORD = 0x80095DD0;
constexpr uint32_t COMMAND_TABLE = 0x8001184C;
constexpr uint32_t OBJECTS = 0x80089030, OBJECT_SIZE = 0xFC;
constexpr uint32_t SEQUENCE_TABLES = 0x8008F658;
constexpr uint32_t SEQUENCE_TABLE = 0x80027EA8, GUARD = 0x8005672C, REINIT = 0x80054D90, COUNTDOWN = 0x800310BC;
constexpr uint32_t GAME_LEVEL = 0x8007BDC0;
constexpr uint32_t EXIT = 0x800496FC;

uint32_t object(uint32_t side) { return OBJECTS + OBJECT_SIZE * side; }
// Each side has 0x402 bytes. The 18-byte rows at +0x282 and the 6-byte rows at +0x3A2, used in a
// test below, have room for 16 each: 0x282 + 16 * 18 = 0x3A2 and 0x3A2 + 16 * 6 = 0x402.
uint32_t sequences(uint32_t side) { return SEQUENCE_TABLES + 0x402 * side; }

class CpuInputTest : public CharactersTest {
protected:
    uint32_t side = 0;

    void SetUp() override
    {
        CharactersTest::SetUp();
        stub(SEQUENCE_TABLE, {[](CPUState& c) { c.gpr[psx::V0] = sequences(c.gpr[psx::A0]); }, {}, {}, false});
        for (uint32_t a : {GUARD, REINIT, MAP_MOVE, DRIVE_STEP})
            stub(a, {});
        stub_result(FREEZE_RUNNING, 0);
        stub_result(COUNTDOWN, 0);
        stub_result(RANDOM, 0);
        // The byte at +0x123 enables a side's input record. With it clear no command runs, so both
        // sides start enabled.
        for (uint32_t s = 0; s < 2; ++s)
            poke_byte(input_record(s) + 0x123, 1);
        prepare(0x80048DD4);
    }
    // Command 1 names the entry; the record idle apart from the marked pad words.
    void prepare(uint32_t entry, uint32_t busy = 0)
    {
        text_words(COMMAND_TABLE, {entry});
        poke_half(RECORD + 0xA, 1);
        poke_byte(RECORD + 1, busy);
        poke_byte(RECORD + 2, 0);
        poke_half(RECORD + 6, 0xAAAA);
        poke_half(RECORD + 8, 0xBBBB);
    }
    void generate()
    {
        // A value the routine must replace, since it is expected to return 0 in v0.
        ctx.gpr[psx::V0] = 0x5555;
        EXPECT_EQ(run(GENERATE_INPUT, side, RECORD), 0u);
    }
    // A step table whose word `step` names the action.
    void step_table(uint32_t table, uint32_t step, uint32_t action) { text_words(table + 4 * step, {action}); }
    uint32_t direction() const { return peek_half(RECORD + 6); }
    uint32_t buttons() const { return peek_half(RECORD + 8); }
    uint32_t step_word() const { return peek(RECORD + 0x14); }
    uint32_t busy() const { return peek_byte(RECORD + 1); }
};

TEST_F(CpuInputTest, FrameWaitEnableBusyAndCommandRange)
{
    // wait counter 1: only counted down, even with the input record disabled
    prepare(0x80048E10, 1);
    // The wait is looked at before the enable byte: it drops from 1 to 0 although the side is
    // disabled.
    poke_byte(RECORD + 2, 1);
    poke_byte(input_record(0) + 0x123, 0);
    snapshot_ram();
    generate();
    EXPECT_EQ(peek_byte(RECORD + 2), 0u);
    // Besides the wait byte only the 32 bytes below the stack pointer may change, which is the
    // routine's own frame.
    expect_only_changed({{RECORD + 2, 1}, {STACK - 32, 32}});
    ASSERT_EQ(count(SEQUENCE_TABLE), 1u);
    EXPECT_EQ(calls_to(SEQUENCE_TABLE)[0].a[0], 0u);
    // input record disabled: nothing
    snapshot_ram();
    generate();
    expect_only_changed({{STACK - 32, 32}});
    // enabled: the command runs
    poke_byte(input_record(0) + 0x123, 1);
    generate();
    EXPECT_EQ(direction(), 0x1000u);
    EXPECT_EQ(buttons(), 0u);

    // Numbers outside 1 to 249 run no command and leave both pad words at 0 in place of the
    // markers.
    for (uint32_t command : {0u, 250u, 0xFFFFu}) {
        prepare(0x80048E10);
        poke_half(RECORD + 0xA, command);
        generate();
        EXPECT_EQ(direction(), 0u) << command;
        EXPECT_EQ(buttons(), 0u) << command;
    }
    // command 249 is the last table word
    text_words(COMMAND_TABLE + 4 * 248, {0x80048E18});
    prepare(0x80048E10);
    poke_half(RECORD + 0xA, 249);
    generate();
    EXPECT_EQ(direction(), 0x3000u);
}

TEST_F(CpuInputTest, SingleFrameCommands)
{
    struct Case {
        uint32_t entry, direction, buttons;
    };
    const std::vector<Case> cases = {
        {0x80048DD4, 0, 0},         {0x80048DE0, 0x4000, 0},    {0x80048E10, 0x1000, 0},    {0x80048E18, 0x3000, 0},
        {0x80048E20, 0x9000, 0},    {0x8004916C, 0, 0x80},      {0x8004917C, 0, 0x40},      {0x80049184, 0, 0x10},
        {0x8004918C, 0, 0x20},      {0x80049194, 0, 0x30},      {0x8004919C, 0, 0xC0},      {0x800491D4, 0, 0x80},
        {0x800491DC, 0, 0x40},      {0x800491E4, 0, 0x10},      {0x800491EC, 0, 0x20},      {0x80049240, 0, 0x04},
        {0x80049248, 0, 0x08},      {0x80049250, 0, 0x84},      {0x80049258, 0, 0x44},      {0x80049260, 0, 0x14},
        {0x80049268, 0, 0x24},      {0x80049174, 0x2000, 0x80}, {0x800491A4, 0x4000, 0x80}, {0x800491B8, 0x4000, 0x10},
        {0x800491CC, 0x4000, 0x20}, {0x800493E0, 0x2000, 0x20}, {0x800493E8, 0x2000, 0x40}, {0x80049434, 0x2000, 0x40},
        {0x8004943C, 0x2000, 0x20}, {0x80049444, 0x4000, 0x40}, {0x80049458, 0x1000, 0x20},
    };
    for (const Case& c : cases) {
        prepare(c.entry, 1);
        // An arbitrary step that has to survive, since these commands finish in one frame and do
        // not use the step word.
        poke(RECORD + 0x14, 7);
        generate();
        EXPECT_EQ(direction(), c.direction) << std::hex << c.entry;
        EXPECT_EQ(buttons(), c.buttons) << std::hex << c.entry;
        EXPECT_EQ(busy(), 1u) << std::hex << c.entry;
        EXPECT_EQ(step_word(), 7u) << std::hex << c.entry;
        EXPECT_EQ(peek_byte(RECORD + 2), 0u) << std::hex << c.entry;
    }
    // the timed holds: the direction, no buttons, the wait counter
    for (const auto& [entry, dir, wait] : std::vector<std::tuple<uint32_t, uint32_t, uint32_t>>{
             {0x80048DE8, 0x2000, 255}, {0x80048DF8, 0x8000, 100}}) {
        prepare(entry, 1);
        generate();
        EXPECT_EQ(direction(), dir);
        EXPECT_EQ(buttons(), 0u);
        EXPECT_EQ(peek_byte(RECORD + 2), wait);
        generate();  // the next call only counts down
        EXPECT_EQ(peek_byte(RECORD + 2), wait - 1);
    }
}

TEST_F(CpuInputTest, AttributeDirectionAndRecordCommands)
{
    // 0x800491F4 and 0x80049210: bit 0x400 back, else bit 0x800 down-back, else nothing
    for (uint32_t entry : {0x800491F4u, 0x80049210u})
        for (const auto& [attributes, dir] : std::vector<std::pair<uint32_t, uint32_t>>{
                 {0x400, 0x8000}, {0x800, 0xC000}, {0xC00, 0x8000}, {0x3000, 0xAAAA}}) {
            // With both bits present, 0xC00, bit 0x400 wins and gives 0x8000. With neither,
            // 0x3000, the marker in the direction word stays.
            prepare(entry, 1);
            poke(RECORD + 0x28, attributes);
            generate();
            EXPECT_EQ(direction(), dir) << std::hex << entry << " " << attributes;
            EXPECT_EQ(buttons(), 0xBBBBu);
        }
    // 0x80049330: busy 0, previous and current command 1
    prepare(0x80049330, 1);
    text_words(COMMAND_TABLE + 4 * 6, {0x80049330});
    // Starting from command 7 makes the switch to command 1 visible, and the entry is therefore
    // also needed in word 6.
    poke_half(RECORD + 0xA, 7);
    generate();
    EXPECT_EQ(busy(), 0u);
    EXPECT_EQ(peek_half(RECORD + 0xC), 1u);
    EXPECT_EQ(peek_half(RECORD + 0xA), 1u);
    // 0x80049644: busy down by one (0 becomes 255), cleared at distance class 1; 0x80049664 clears
    for (const auto& [start, distance, after] : std::vector<std::tuple<uint32_t, uint32_t, uint32_t>>{
             {0, 2, 255}, {5, 4, 4}, {5, 1, 0}}) {
        prepare(0x80049644, start);
        poke_byte(side_record(0) + 0x2B6, distance);
        generate();
        EXPECT_EQ(busy(), after);
        EXPECT_EQ(direction(), start ? 0xAAAAu : 0u);
    }
    prepare(0x80049664, 3);
    generate();
    EXPECT_EQ(busy(), 0u);
}

TEST_F(CpuInputTest, PressCountedAndTimerByLevel)
{
    // 0x800493F0: button 0x08; from the second call the command ends unless the variant is 640
    for (const uint32_t variant : {0u, 640u}) {
        // Busy 1 keeps this from being a first call; the press count at +0x2C is zeroed by hand
        // instead.
        prepare(0x800493F0, 1);
        poke_byte(RECORD + 0x2C, 0);
        poke_byte(RECORD + 2, 0);
        poke_byte(RECORD + 3, 1);
        poke_half(object(0) + 0x46, variant);
        generate();
        EXPECT_EQ(direction(), 0u);
        EXPECT_EQ(buttons(), 0x08u);
        EXPECT_EQ(busy(), 1u);
        EXPECT_EQ(peek_byte(RECORD + 3), 1u);
        EXPECT_EQ(peek_byte(RECORD + 0x2C), 1u);
        // Put back to 0 so that the second call reaches the command and does not merely count down
        // a wait.
        poke_byte(RECORD + 2, 0);
        generate();
        EXPECT_EQ(buttons(), 0x08u);
        // On the second press busy and the script byte are both cleared, except at variant 640,
        // where the command goes on.
        EXPECT_EQ(busy(), variant == 640 ? 1u : 0u) << variant;
        EXPECT_EQ(peek_byte(RECORD + 3), variant == 640 ? 1u : 0u) << variant;
        EXPECT_EQ(peek_byte(RECORD + 0x2C), 2u);
    }
    // 0x8004946C: variant 500 only; level 1 minus 1, level 2 minus 10, never below 0
    struct Case {
        uint32_t variant, level, before, after;
    };
    // 40 - 10 = 30 and 5 - 10 is held at 0. Variant 501 and level 0 leave the value alone. 0x8001
    // is negative as a signed half and also ends at 0.
    const std::vector<Case> cases = {{500, 1, 0, 0},   {500, 2, 5, 0},  {500, 1, 40, 39}, {500, 2, 40, 30},
                                     {500, 0, 40, 40}, {501, 2, 40, 40}, {500, 3, 0x8001, 0}};
    // Side 1 proves that the variant and the timer are taken from the requested side's object and
    // record.
    side = 1;
    for (const Case& c : cases) {
        prepare(0x8004946C, 1);
        poke_byte(RECORD, c.level);
        poke_half(object(1) + 0x46, c.variant);
        poke_half(side_record(1) + 0x2A, c.before);
        generate();
        EXPECT_EQ(peek_half(side_record(1) + 0x2A), c.after) << c.variant << " " << c.level << " " << c.before;
        EXPECT_EQ(direction(), 0xAAAAu);
    }
}

TEST_F(CpuInputTest, GuardAndMoveCommandsCallTheirRoutines)
{
    side = 1;
    prepare(0x8004966C, 1);
    generate();
    ASSERT_EQ(count(GUARD), 1u);
    EXPECT_EQ(calls_to(GUARD)[0].a[0], RECORD);
    EXPECT_EQ(calls_to(GUARD)[0].a[1], object(1));
    EXPECT_EQ(calls_to(GUARD)[0].a[2], side_record(1));

    struct Case {
        uint32_t entry, command, freeze;
        size_t maps, reinits;
    };
    // The first entry maps the move before driving a step, the second only drives it. Commands 49
    // and 50 reinitialise the record afterwards unless a freeze runs; 51 and 0x35 do not.
    const std::vector<Case> cases = {
        {0x8004967C, 0x35, 0, 1, 0}, {0x80049694, 49, 0, 0, 1}, {0x80049694, 50, 1, 0, 0},
        {0x80049694, 51, 0, 0, 0},   {0x8004967C, 50, 0, 1, 1},
    };
    for (const Case& c : cases) {
        calls.clear();
        // Busy 0 makes this a first call, on which the mapping entry calls MAP_MOVE and sets busy
        // to 1.
        prepare(c.entry, 0);
        text_words(COMMAND_TABLE + 4 * (c.command - 1), {c.entry});
        poke_half(RECORD + 0xA, c.command);
        // The row number for both sequence tables: 3 leads to offsets 18 * 3 = 54 and 6 * 3 = 18
        // in the checks below.
        poke_byte(RECORD + 0x19, 3);
        stub_result(FREEZE_RUNNING, c.freeze);
        generate();
        EXPECT_EQ(count(MAP_MOVE), c.maps);
        if (c.maps) {
            EXPECT_EQ(calls_to(MAP_MOVE)[0].a[0], 1u);
            EXPECT_EQ(calls_to(MAP_MOVE)[0].a[1], c.command);
            EXPECT_EQ(calls_to(MAP_MOVE)[0].a[2], RECORD);
            EXPECT_EQ(busy(), 1u);
        }
        ASSERT_EQ(count(DRIVE_STEP), 1u);
        const Call d = calls_to(DRIVE_STEP)[0];
        EXPECT_EQ(d.a[0], sequences(1));
        EXPECT_EQ(d.a[1], sequences(1) + 0x282 + 18 * 3);
        EXPECT_EQ(d.a[2], sequences(1) + 0x3A2 + 6 * 3);
        EXPECT_EQ(d.a[3], RECORD);
        EXPECT_EQ(count(FREEZE_RUNNING), 1u);
        EXPECT_EQ(count(REINIT), c.reinits) << c.command;
        if (c.reinits) {
            EXPECT_EQ(calls_to(REINIT)[0].a[0], RECORD);
        }
    }
}

TEST_F(CpuInputTest, StepCommandsStartGateAndIdle)
{
    // clears tells whether the command zeroes the button word on every call before it looks at the
    // step.
    struct Case {
        uint32_t entry, table;
        bool clears;
    };
    const std::vector<Case> cases = {
        {0x80048E30, 0x80011C34, true},  {0x80048EB8, 0x80011C4C, true},  {0x80048F40, 0x80011C64, true},
        {0x80048FC8, 0x80011C7C, true},  {0x800490E0, 0x80011C94, true},  {0x8004934C, 0x80011CC4, false},
        {0x80049568, 0x80011CDC, true},  {0x80049278, 0x80011CAC, false},
    };
    // Both gates are opened first: this byte is the reaction gate and GAME_LEVEL the game-wide
    // one. With either closed, the commands that depend on it would not reach their steps.
    poke_byte(RECORD + 0x25, 1);
    poke_half(GAME_LEVEL, 1);
    for (const Case& c : cases) {
        step_table(c.table, 0, 0x80048E8C);  // down, then the next step
        prepare(c.entry, 1);
        // -1 stands for a command not yet started. The start takes it to 0, the action in word 0
        // runs within the same call, and the step word ends at 1.
        poke(RECORD + 0x14, 0xFFFFFFFF);
        generate();
        EXPECT_EQ(step_word(), 1u) << std::hex << c.entry;
        EXPECT_EQ(busy(), 1u) << std::hex << c.entry;
        EXPECT_EQ(direction(), 0x4000u) << std::hex << c.entry;
        EXPECT_EQ(buttons(), c.clears ? 0u : 0xBBBBu) << std::hex << c.entry;
        // steps 5 and on select nothing
        poke(RECORD + 0x14, 5);
        poke_half(RECORD + 6, 0x1111);
        poke_half(RECORD + 8, 0x2222);
        generate();
        EXPECT_EQ(step_word(), 5u) << std::hex << c.entry;
        EXPECT_EQ(direction(), 0x1111u) << std::hex << c.entry;
        EXPECT_EQ(buttons(), c.clears ? 0u : 0x2222u) << std::hex << c.entry;
    }
    // the reaction gate closed: nothing at all
    poke_byte(RECORD + 0x25, 0);
    prepare(0x80049568, 1);
    poke(RECORD + 0x14, 0xFFFFFFFF);
    generate();
    // The gate comes before the start and before the clearing of the buttons, so even the marker
    // survives in a command that otherwise clears them.
    EXPECT_EQ(step_word(), 0xFFFFFFFFu);
    EXPECT_EQ(buttons(), 0xBBBBu);
    // the game-wide gate closed: command 1 at once
    poke_half(GAME_LEVEL, 0);
    prepare(0x80049278, 1);
    text_words(COMMAND_TABLE + 4 * 9, {0x80049278});
    // Command 10 reads word 9. Using it instead of command 1 lets the test see both the current
    // and the previous command become 1.
    poke_half(RECORD + 0xA, 10);
    poke(RECORD + 0x14, 0xFFFFFFFF);
    generate();
    EXPECT_EQ(peek_half(RECORD + 0xA), 1u);
    EXPECT_EQ(peek_half(RECORD + 0xC), 1u);
    EXPECT_EQ(step_word(), 0xFFFFFFFFu);
    EXPECT_EQ(busy(), 1u);
    // open, first call while the countdown runs: the start only
    poke_half(GAME_LEVEL, 0xFFFF);
    stub_result(COUNTDOWN, 1);
    prepare(0x80049278, 0);
    poke(RECORD + 0x14, 0xFFFFFFFF);
    generate();
    EXPECT_EQ(step_word(), 0u);
    EXPECT_EQ(busy(), 1u);
    // Word 0 of this table still names the action for 0x4000 from the loop above, so a direction
    // of 0 shows that no action ran.
    EXPECT_EQ(direction(), 0u);
}

TEST_F(CpuInputTest, StepActions)
{
    // KEEP marks a pad word the action must not write. The table belongs to 0x8004934C, a command
    // that does not clear the buttons itself, so any change to them comes from the action.
    constexpr uint32_t KEEP = 0xFFFF, TABLE = 0x80011CC4;
    struct Case {
        uint32_t entry, direction, buttons, busy;
    };
    const std::vector<Case> cases = {
        {0x80048E7C, 0, 0, 1},         {0x80048F04, 0, 0, 1},         {0x80048F8C, 0, 0, 1},
        {0x80049398, 0, 0, 1},         {0x800493B8, 0, 0, 1},         {0x8004912C, KEEP, 0, 1},
        {0x800492E8, KEEP, 0, 1},      {0x80048E9C, 0, KEEP, 1},      {0x80048F24, 0, KEEP, 1},
        {0x80048FAC, 0, KEEP, 1},      {0x80049148, 0, KEEP, 1},      {0x80048E8C, 0x4000, KEEP, 1},
        {0x80048F14, 0x4000, KEEP, 1}, {0x80048F9C, 0x4000, KEEP, 1}, {0x80048EA8, 0x1000, KEEP, 1},
        {0x800492F4, 0x1000, KEEP, 1}, {0x80049304, 0x1000, KEEP, 1}, {0x80048F30, 0x3000, KEEP, 1},
        {0x80048FB8, 0x9000, KEEP, 1}, {0x80049138, 0x8000, KEEP, 1}, {0x800493A8, 0x8000, KEEP, 1},
        {0x800495E0, 0x2000, KEEP, 1}, {0x800493C8, 0x2000, 0x40, 1}, {0x80049314, 0x1000, 0x10, 20},
        {0x80049624, 0x2000, KEEP, 255}, {0x80049154, 0x8000, KEEP, 0}, {0x80049090, 0x2000, KEEP, 17},
    };
    // The one action that draws a random number sets busy to 10 plus the draw mod 10: 37 gives 17.
    stub_result(RANDOM, 37);
    for (const Case& c : cases) {
        calls.clear();
        step_table(TABLE, 2, c.entry);
        prepare(0x8004934C, 1);
        poke(RECORD + 0x14, 2);
        generate();
        EXPECT_EQ(direction(), c.direction == KEEP ? 0xAAAAu : c.direction) << std::hex << c.entry;
        EXPECT_EQ(buttons(), c.buttons == KEEP ? 0xBBBBu : c.buttons) << std::hex << c.entry;
        EXPECT_EQ(busy(), c.busy) << std::hex << c.entry;
        // Each action moves on by exactly one step, including those that change busy.
        EXPECT_EQ(step_word(), 3u) << std::hex << c.entry;
        EXPECT_EQ(count(RANDOM), c.entry == 0x80049090 ? 1u : 0u) << std::hex << c.entry;
    }
}

TEST_F(CpuInputTest, ConditionalActionsAtVariant160)
{
    constexpr uint32_t KEEP = 0xFFFF, TABLE = 0x80011CC4;
    // The direction and buttons are those of the ordinary case. held_busy applies to variant 160:
    // 255 is a fixed value, while 0 means that busy comes from a random draw.
    struct Case {
        uint32_t entry, direction, buttons, held_busy;
    };
    const std::vector<Case> cases = {
        {0x80049014, KEEP, 0, 0}, {0x8004903C, 0x2000, KEEP, 0}, {0x80049068, 0, KEEP, 0},
        {0x800495C4, KEEP, 0, 255}, {0x800495F0, 0, KEEP, 255},
    };
    for (const Case& c : cases)
        for (const uint32_t variant : {160u, 161u}) {
            calls.clear();
            stub_result(RANDOM, 32767);
            step_table(TABLE, 1, c.entry);
            prepare(0x8004934C, 1);
            poke(RECORD + 0x14, 1);
            poke_half(object(0) + 0x46, variant);
            generate();
            if (variant == 160) {
                EXPECT_EQ(direction(), 0x2000u) << std::hex << c.entry;
                EXPECT_EQ(buttons(), 0xBBBBu) << std::hex << c.entry;
                // At variant 160 all these actions do the same: direction 0x2000, buttons
                // untouched and a jump from step 1 to step 4, past the steps between.
                EXPECT_EQ(step_word(), 4u) << std::hex << c.entry;
                EXPECT_EQ(busy(), c.held_busy ? c.held_busy : 17u) << std::hex << c.entry;  // 10 + 32767 mod 10
                EXPECT_EQ(count(RANDOM), c.held_busy ? 0u : 1u) << std::hex << c.entry;
            } else {
                EXPECT_EQ(direction(), c.direction == KEEP ? 0xAAAAu : c.direction) << std::hex << c.entry;
                EXPECT_EQ(buttons(), c.buttons == KEEP ? 0xBBBBu : c.buttons) << std::hex << c.entry;
                // Any other variant gets the action's own pad words and the usual advance by one,
                // without a random draw.
                EXPECT_EQ(step_word(), 2u) << std::hex << c.entry;
                EXPECT_EQ(busy(), 1u) << std::hex << c.entry;
                EXPECT_EQ(count(RANDOM), 0u) << std::hex << c.entry;
            }
        }
}

TEST_F(CpuInputTest, InlineStepsBackThenForwardPress)
{
    struct Case {
        uint32_t step, busy;
        uint32_t direction, buttons, step_after, busy_after;
    };
    // From the start row, step -1 with busy 0, the step word becomes 1 with empty pad words. Step
    // 1 holds 0x8000, step 2 presses 0x2000 with button 0x40, and step 3 clears busy to end the
    // command. Steps 4 and -2 match nothing and change nothing.
    const std::vector<Case> cases = {
        {0xFFFFFFFF, 0, 0, 0, 1, 1},    {1, 1, 0x8000, 0, 2, 1},         {2, 1, 0x2000, 0x40, 3, 1},
        {3, 1, 0xAAAA, 0xBBBB, 3, 0}, {4, 1, 0xAAAA, 0xBBBB, 4, 1},     {0xFFFFFFFE, 1, 0xAAAA, 0xBBBB, 0xFFFFFFFE, 1},
    };
    for (const Case& c : cases) {
        prepare(0x800494DC, c.busy);
        poke(RECORD + 0x14, c.step);
        generate();
        EXPECT_EQ(direction(), c.direction) << c.step;
        EXPECT_EQ(buttons(), c.buttons) << c.step;
        EXPECT_EQ(step_word(), c.step_after) << c.step;
        EXPECT_EQ(busy(), c.busy_after) << c.step;
    }
}

TEST_F(CpuInputTest, ResumesAfterTheRandomCallWithTheFrameInGuestState)
{
    // the step word stored, the draw leaves the run; resumed at its return with r = 43
    stub(RANDOM, {{}, {}, {}, true});
    prepare(0x80049090, 1);
    poke(RECORD + 0x14, 6);
    ctx.gpr[psx::A0] = 0;
    ctx.gpr[psx::A1] = RECORD;
    ASSERT_EQ(call(GENERATE_INPUT), Outcome::ESCAPED);
    // Step word and direction are written before the draw while busy still has its old value, so
    // the rest of the work depends on state held in guest registers and stack.
    EXPECT_EQ(step_word(), 7u);
    EXPECT_EQ(direction(), 0x2000u);
    EXPECT_EQ(busy(), 1u);
    ctx.gpr[psx::V0] = 43;
    // Continues just behind the random call with 43 as its result: 10 + 43 mod 10 = 13. The stack
    // pointer check shows that the frame was still unwound correctly.
    ASSERT_EQ(resume(0x800490A8), Outcome::RETURNED);
    EXPECT_EQ(busy(), 13u);
    EXPECT_EQ(ctx.gpr[psx::V0], 0u);
    EXPECT_EQ(ctx.gpr[psx::SP], STACK);
}

} // namespace
