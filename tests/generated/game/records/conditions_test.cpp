/*
 * Checks small emulated routines that each test one side's input and report through a shared
 * verdict word, and the evaluator that picks one of them by number. The evaluator publishes
 * pointers to the side's input record and side record, clears the verdict, calls the routine from
 * a table and returns the word. Tests go in at three levels: verdict() publishes the pointers
 * itself and calls a routine directly, the continuation test enters routines midway with preset
 * registers, and evaluate() goes through the evaluator. With the active byte of an input record at
 * 0, the evaluator answers from a fixed set of numbers instead.
 */
#include "generated/game/records/records.h"

#include "routine_fixture.h"

#include <vector>

namespace {

using namespace routine_test;
using namespace game_records;

// All three words are addressed relative to GP. The first holds the answer; the other two hold the
// addresses of the current input record and side record, which the routines follow to reach their
// fields.
constexpr uint32_t VERDICT = GameRoutineTest::GP + VERDICT_GP;
constexpr uint32_t INPUT_WORD = GameRoutineTest::GP + INPUT_GP;
constexpr uint32_t SIDE_WORD = GameRoutineTest::GP + SIDE_GP;

uint32_t input_record(uint32_t side) { return INPUT_RECORDS + INPUT_RECORD_SIZE * side; }
uint32_t side_record(uint32_t side) { return SIDE_RECORDS + SIDE_RECORD_SIZE * side; }

// The fields the condition routines read.
struct Pad {
    uint16_t held = 0, buttons = 0, newly = 0, directions = 0, pressed = 0;
    uint32_t tap = 0, follow = 0;
    uint8_t side_bit = 0;
    uint16_t side_flags = 0;
    uint8_t b124 = 0, b125 = 0;
};

class ConditionTest : public GameRoutineTest {
protected:
    void SetUp() override
    {
        GameRoutineTest::SetUp();
        // Both stubs compute their answer from the record passed in A0, so a routine that passed a
        // wrong address would read other bytes and could miss the expected verdict.
        stub(SIDE_BIT_147, {[](CPUState& c) { c.gpr[psx::V0] = peek_byte(c.gpr[psx::A0] + 0x147) & 1; }, {}, {}, false});
        stub(SIDE_STATE_0_WITHOUT_3, {[](CPUState& c) {
                 // Bit 0 must be set and bit 3 clear: flags 1 answer 1, flags 9 answer 0.
                 const uint32_t f = peek_half(c.gpr[psx::A0] + 0x30);
                 c.gpr[psx::V0] = (f & 1) && !(f & 8) ? 1 : 0;
             }, {}, {}, false});
    }

    // Writes every field, zeros included, so nothing of an earlier case stays behind in the
    // record.
    static void plant(uint32_t side, const Pad& p)
    {
        const uint32_t in = input_record(side), sr = side_record(side);
        // The halves at +8 and +0xA form one 32-bit word with the buttons in its upper half. That
        // is why a case with only a button set fails the test for nothing held.
        poke_half(in + 8, p.held);
        poke_half(in + 0xA, p.buttons);
        poke_half(in + 0xE, p.newly);
        poke_half(in + 0x10, p.directions);
        poke_half(in + 0x12, p.pressed);
        poke(in + 0x108, p.tap);
        poke(in + 0x118, p.follow);
        poke_byte(sr + 0x147, p.side_bit);
        poke_half(sr + 0x30, p.side_flags);
        poke_byte(sr + 0x124, p.b124);
        poke_byte(sr + 0x125, p.b125);
    }

    // Publishes side 0 as the evaluator does and runs the routine at entry.
    uint32_t verdict(uint32_t entry, const Pad& p, uint32_t before = 0)
    {
        plant(0, p);
        poke(INPUT_WORD, input_record(0));
        poke(SIDE_WORD, side_record(0));
        // A return-only routine never writes this word, so it has to be reset for each run, or the
        // answer of the case before would be read again. A test passes before = 1 to see whether a
        // routine clears it.
        poke(VERDICT, before);
        EXPECT_EQ(call(entry), Outcome::RETURNED) << std::hex << entry;
        // Some routines open a stack frame to call out; the pointer must be back where it was on
        // each path.
        EXPECT_EQ(ctx.gpr[psx::SP], STACK) << std::hex << entry;
        return peek(VERDICT);
    }

    // Takes the result from V0, not from the verdict word. The caller must have set the side's
    // active byte, since it decides whether the table is used at all.
    uint32_t evaluate(uint32_t side, uint32_t number)
    {
        ctx.gpr[psx::A0] = side;
        ctx.gpr[psx::A1] = number;
        EXPECT_EQ(call(CONDITION_EVALUATE), Outcome::RETURNED);
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        return ctx.gpr[psx::V0];
    }
};

// One row is a routine address, the pad planted for side 0 and the verdict word expected
// afterwards.
struct Case {
    uint32_t entry;
    Pad pad;
    uint32_t expected;
};

// Sets all bits of a field, to show that the return-only entries ignore the pad.
constexpr uint16_t ALL = 0xFFFF;

TEST_F(ConditionTest, EveryRoutineAnswersItsTest)
{
    // Some routines need their bits set and accept more, others want the exact value: 0x8002B1F0
    // accepts held 0x7000 because it contains 0x3000, while 0x8002B268 wants 0x2000 and refuses
    // 0x3000. The double-tap rows also need byte +0x124 to be below byte +0x125, strictly and
    // unsigned: 1 against 2 holds, 2 against 2 does not, and 0xFF against 2 does not, where a
    // signed compare would see -1 and accept it.
    const std::vector<Case> cases = {
        // nothing held (word +8)
        {0x8002B1A4, {}, 1}, {0x8002B1A4, {.held = 0x0200}, 0}, {0x8002B1A4, {.buttons = 0x01}, 0},
        {0x8002B1C8, {.newly = 0x1000}, 1}, {0x8002B1C8, {.newly = 0x2000}, 0},
        // up and forward: pair test of word +8
        {0x8002B1F0, {.held = 0x3000}, 1}, {0x8002B1F0, {.held = 0x7000}, 1}, {0x8002B1F0, {.held = 0x1000}, 0},
        {0x8002B218, {.held = 0x9000}, 1}, {0x8002B218, {.held = 0x8000}, 0},
        {0x8002B240, {.held = 0x6000}, 1}, {0x8002B240, {.held = 0x2000}, 0},
        {0x8002B268, {.held = 0x2000}, 1}, {0x8002B268, {.held = 0x3000}, 0},
        {0x8002B288, {.held = 0x8000}, 1}, {0x8002B288, {.held = 0x8200}, 0},
        {0x8002B28C, {.held = 0x8000}, 1}, {0x8002B28C, {.held = 0x8200}, 0},
        {0x8002B2B0, {.held = 0x8000, .side_bit = 1}, 1}, {0x8002B2B0, {.held = 0x8000}, 0},
        {0x8002B2B0, {.held = 0xC000, .side_bit = 1}, 0},
        {0x8002B2F4, {.pressed = 0x04}, 1}, {0x8002B2F4, {.pressed = 0x05}, 0},
        {0x8002B318, {.pressed = 0x08}, 1}, {0x8002B318, {.pressed = 0x88}, 0},
        {0x8002B33C, {.tap = 0x2000}, 1}, {0x8002B33C, {.tap = 0x8000}, 0},
        {0x8002B360, {.tap = 0x8000}, 1}, {0x8002B360, {.tap = 0x2000}, 0},
        // double tap with the side's state and bytes
        {0x8002B384, {.tap = 0x2000, .side_flags = 1, .b124 = 1, .b125 = 2}, 1},
        {0x8002B384, {.tap = 0x2000, .side_flags = 9, .b124 = 1, .b125 = 2}, 0},
        {0x8002B384, {.tap = 0x2000, .side_flags = 1, .b124 = 2, .b125 = 2}, 0},
        {0x8002B384, {.tap = 0x2000, .side_flags = 1, .b124 = 0xFF, .b125 = 2}, 0},
        {0x8002B384, {.tap = 0x8000, .side_flags = 1, .b124 = 1, .b125 = 2}, 0},
        {0x8002B3E8, {.tap = 0x8000, .side_flags = 1, .b124 = 0, .b125 = 1}, 1},
        {0x8002B3E8, {.tap = 0x2000, .side_flags = 1, .b124 = 0, .b125 = 1}, 0},
        {0x8002B44C, {.pressed = 0x80}, 1}, {0x8002B44C, {.pressed = 0x90}, 0},
        {0x8002B470, {.pressed = 0x40}, 1}, {0x8002B470, {.pressed = 0x41}, 0},
        {0x8002B4C8, {.pressed = 0x10}, 1}, {0x8002B4C8, {.pressed = 0x90}, 0},
        {0x8002B4EC, {.pressed = 0x20}, 1}, {0x8002B4EC, {.pressed = 0x30}, 0},
        {0x8002B578, {.pressed = 0x30}, 1}, {0x8002B578, {.pressed = 0x10}, 0}, {0x8002B578, {.pressed = 0x90}, 0},
        {0x8002B494, {.held = 0x2000, .pressed = 0x80}, 1}, {0x8002B494, {.held = 0x3000, .pressed = 0x80}, 0},
        {0x8002B494, {.held = 0x2000, .pressed = 0x81}, 0},
        {0x8002B510, {.held = 0x2000, .pressed = 0x20}, 1}, {0x8002B510, {.held = 0x2000, .pressed = 0x10}, 0},
        {0x8002B544, {.held = 0x8000, .pressed = 0x20}, 1}, {0x8002B544, {.held = 0x8000, .pressed = 0x10}, 0},
        {0x8002B544, {.pressed = 0x20}, 0},
        {0x8002B59C, {.held = 0x6000, .pressed = 0x80}, 1}, {0x8002B59C, {.held = 0x2000, .pressed = 0x80}, 0},
        {0x8002B5D4, {.held = 0x4000, .pressed = 0x40}, 1}, {0x8002B5D4, {.held = 0x4000, .pressed = 0x60}, 0},
        // constant entries answer 1, return-only entries 0, whatever the pad
        {0x8002B258, {}, 1}, {0x8002B27C, {}, 1}, {0x8002B568, {}, 1},
        {0x8002B210, {.held = ALL, .pressed = ALL}, 0}, {0x8002B260, {.held = ALL}, 0},
        {0x8002B284, {.held = 0x2000}, 0}, {0x8002B2A8, {.held = 0x8000}, 0}, {0x8002B570, {.held = ALL}, 0},
        {0x8002BC3C, {.held = ALL, .pressed = ALL}, 0}, {0x8002BC44, {.held = ALL}, 0},
        {0x8002B998, {.held = 0x2000, .pressed = 0x40}, 0}, {0x8002BCB4, {.pressed = 0xC0}, 0},
        // second block
        {0x8002B60C, {.held = 0x4000, .pressed = 0x10}, 1}, {0x8002B60C, {.held = 0x4000, .pressed = 0x30}, 0},
        {0x8002B644, {.held = 0x4000, .pressed = 0x20}, 1}, {0x8002B644, {.pressed = 0x20}, 0},
        {0x8002B67C, {.held = 0xC000, .side_bit = 1}, 1}, {0x8002B67C, {.held = 0xC000}, 0},
        {0x8002B67C, {.held = 0x4000, .side_bit = 1}, 0},
        {0x8002B6C0, {.held = 0x3000}, 1}, {0x8002B6C0, {.held = 0x2000}, 0},
        {0x8002B6E8, {.newly = 0x0800}, 1}, {0x8002B6E8, {.newly = 0x0100}, 0},
        {0x8002B710, {.newly = 0x0100}, 1}, {0x8002B710, {.newly = 0x0800}, 0},
        {0x8002B738, {.pressed = 0x60}, 1}, {0x8002B738, {.pressed = 0x20}, 0}, {0x8002B738, {.pressed = 0x40}, 0},
        {0x8002B760, {.follow = 2}, 1}, {0x8002B760, {.follow = 1}, 0},
        {0x8002B784, {.held = 0x1000}, 1}, {0x8002B784, {.held = 0x3000}, 0},
        {0x8002B7A8, {.held = 0xB000}, 1}, {0x8002B7A8, {.held = 0x4000}, 0}, {0x8002B7A8, {.pressed = 1}, 0},
        {0x8002B7E0, {.directions = 0x1000}, 1}, {0x8002B7E0, {.directions = 0x3000}, 0},
        {0x8002B804, {.held = 0x2000, .directions = 0x1000}, 1}, {0x8002B804, {.directions = 0x1000}, 0},
        {0x8002B840, {.held = 0x8000, .directions = 0x1000}, 1}, {0x8002B840, {.held = 0x8000}, 0},
        {0x8002B87C, {.buttons = 0x10}, 1}, {0x8002B87C, {.held = 0x1000}, 0},
        {0x8002B8A0, {.directions = 0x0100}, 1}, {0x8002B8A0, {}, 0},
        {0x8002B8C4, {.pressed = 0x01}, 1}, {0x8002B8C4, {}, 0},
        {0x8002B8E8, {.pressed = 0x04, .side_flags = 1}, 1}, {0x8002B8E8, {.pressed = 0x04, .side_flags = 9}, 0},
        {0x8002B8E8, {.pressed = 0x03, .side_flags = 1}, 0},
        {0x8002B930, {.held = 0x2000, .pressed = 0x41}, 1}, {0x8002B930, {.held = 0x2000, .pressed = 0x01}, 0},
        {0x8002B968, {.held = 0x2000, .pressed = 0x41}, 1}, {0x8002B968, {.held = 0x2000}, 0},
        {0x8002B968, {.held = 0x3000, .pressed = 0x40}, 0},
        {0x8002B9A0, {.held = 0x8000, .pressed = 2}, 1}, {0x8002B9A0, {.held = 0x4000, .pressed = 2}, 0},
        {0x8002B9D8, {.pressed = 1, .tap = 0x4000}, 1}, {0x8002B9D8, {.tap = 0x4000}, 0},
        {0x8002BA0C, {.pressed = 1, .tap = 0x4000}, 1}, {0x8002BA0C, {.pressed = 1, .tap = 0x2000}, 0},
        {0x8002BA74, {}, 1}, {0x8002BA74, {.held = 0x1000}, 0}, {0x8002BA74, {.pressed = 0x80}, 0},
        {0x8002BAA8, {.held = 0x2000, .pressed = 0x20}, 1}, {0x8002BAA8, {.held = 0x1000, .pressed = 0x20}, 0},
        {0x8002BAE0, {.held = 0x1000, .pressed = 4}, 1}, {0x8002BAE0, {.held = 0x1000}, 0},
        {0x8002BB14, {.held = 0xA000, .pressed = 0x40}, 1}, {0x8002BB14, {.held = 0xA000, .pressed = 0x41}, 0},
        {0x8002BB4C, {.buttons = 8}, 1}, {0x8002BB4C, {.buttons = 4}, 0},
        {0x8002BB74, {.pressed = 0x81}, 1}, {0x8002BB74, {.pressed = 0x40}, 0},
        {0x8002BB9C, {.pressed = 0x40}, 1}, {0x8002BB9C, {.pressed = 0x80}, 0},
        {0x8002BBC4, {.pressed = 0x10}, 1}, {0x8002BBC4, {.pressed = 0x20}, 0},
        {0x8002BBEC, {.pressed = 0x20}, 1}, {0x8002BBEC, {.pressed = 0x10}, 0},
        {0x8002BC14, {.buttons = 4}, 1}, {0x8002BC14, {.buttons = 8}, 0},
        {0x8002BC4C, {.tap = 0x1000}, 1}, {0x8002BC4C, {.tap = 0x1001}, 0},
        {0x8002BC70, {.buttons = 8}, 1}, {0x8002BC70, {}, 0},
        {0x8002BC98, {.pressed = 0xC0}, 1}, {0x8002BC98, {.pressed = 0x80}, 0},
        {0x8002BCBC, {.held = 0x2000, .pressed = 0x40}, 1}, {0x8002BCBC, {.held = 0x2000, .pressed = 0x20}, 0},
        {0x8002BCF0, {.held = 0x2000, .pressed = 0x20}, 1}, {0x8002BCF0, {.held = 0xA000, .pressed = 0x20}, 0},
        {0x8002BD24, {.held = 0x8000}, 1}, {0x8002BD24, {.held = 0xC000}, 0},
        {0x8002BD48, {.held = 0xC000}, 1}, {0x8002BD48, {.held = 0x8000}, 0},
    };
    // The entry address goes into the message in hex, because all rows share this one expectation
    // and the line number would not tell them apart.
    for (const Case& c : cases)
        EXPECT_EQ(verdict(c.entry, c.pad), c.expected) << std::hex << c.entry << " held " << c.pad.held << " pressed "
                                                       << c.pad.pressed;
}

TEST_F(ConditionTest, ContinuationEntriesTakeTheRegistersThePieceBeforeThemSet)
{
    // The registers are those that the skipped instructions would have left. Which one matters
    // depends on the entry: at 0x8002B200 the field is in v1, so 0x3000 holds and 0x1000 fails
    // with the same v0.
    struct Entry {
        uint32_t entry;
        Pad pad;
        uint32_t v0, v1, a0, expected;
    };
    const uint32_t in = input_record(0);
    constexpr uint32_t ELSEWHERE = 0x80100000;
    // A second record away from the published one, with held at 0x8000. The last row plants 0x1000
    // in the published record and still expects 1, which is possible only if the field is read
    // through v0.
    poke_half(ELSEWHERE + 8, 0x8000);
    for (const Entry& e : std::vector<Entry>{
             {0x8002B1F4, {.held = 0x3000}, in, 0, 0, 1},
             {0x8002B200, {}, 0x7000, 0x3000, 0, 1},
             {0x8002B200, {}, 0x7000, 0x1000, 0, 0},
             {0x8002B24C, {}, 0x4000, 0, 0, 1},
             {0x8002B294, {.held = 0x8000}, in, 0, 0, 1},
             {0x8002B29C, {}, 0x8000, 0x8000, 0, 1},
             {0x8002B2B4, {.held = 0x8000, .side_bit = 1}, in, 0, 0, 1},
             {0x8002B388, {.tap = 0x2000, .side_flags = 1, .b125 = 1}, in, 0, 0, 1},
             {0x8002B3EC, {.tap = 0x8000, .side_flags = 1, .b125 = 1}, in, 0, 0, 1},
             {0x8002B680, {.held = 0xC000, .side_bit = 1}, in, 0, 0, 1},
             {0x8002B8EC, {.pressed = 4, .side_flags = 1}, in, 0, 0, 1},
             {0x8002B97C, {.pressed = 0x40}, 0, 0, in, 1},
             {0x8002B980, {.pressed = 0x20}, 0, 0, in, 0},
             {0x8002B20C, {}, 1, 0, 0, 1},
             {0x8002B25C, {}, 7, 0, 0, 7},  // a store entry stores whatever v0 holds
             {0x8002B280, {}, 0, 0, 0, 0},
             {0x8002B56C, {}, 1, 0, 0, 1},
             // Entered directly, a continuation takes v0 for the record.
             {0x8002B294, {.held = 0x1000}, ELSEWHERE, 0, 0, 1},
         }) {
        plant(0, e.pad);
        poke(INPUT_WORD, in);
        poke(SIDE_WORD, side_record(0));
        poke(VERDICT, 0);
        // Set after the pokes and directly before the call, since these values take the place of
        // the routine's own first loads.
        ctx.gpr[psx::V0] = e.v0;
        ctx.gpr[psx::V1] = e.v1;
        ctx.gpr[psx::A0] = e.a0;
        ASSERT_EQ(call(e.entry), Outcome::RETURNED) << std::hex << e.entry;
        EXPECT_EQ(ctx.gpr[psx::SP], STACK);
        EXPECT_EQ(peek(VERDICT), e.expected) << std::hex << e.entry;
    }
}

TEST_F(ConditionTest, SideTestsCallOutOnlyWhenTheFieldTestHolds)
{
    // Hides, inside this test only, the type of the same name that a later test uses for a
    // recorded call. A ret of 0 marks rows without a call and is not compared.
    struct Call {
        uint32_t entry;
        Pad pad;
        uint32_t callee, ret;
        size_t calls;
    };
    for (const Call& c : std::vector<Call>{
             {0x8002B2B0, {.held = 0x8000}, SIDE_BIT_147, 0x8002B2D8, 1},
             {0x8002B2B0, {.held = 0x8001}, SIDE_BIT_147, 0, 0},
             {0x8002B384, {.tap = 0x2000}, SIDE_STATE_0_WITHOUT_3, 0x8002B3AC, 1},
             {0x8002B384, {.tap = 0x4000}, SIDE_STATE_0_WITHOUT_3, 0, 0},
             {0x8002B3E8, {.tap = 0x8000}, SIDE_STATE_0_WITHOUT_3, 0x8002B410, 1},
             {0x8002B67C, {.held = 0xC000}, SIDE_BIT_147, 0x8002B6A4, 1},
             {0x8002B67C, {.held = 0x8000}, SIDE_BIT_147, 0, 0},
             {0x8002B8E8, {.pressed = 4}, SIDE_STATE_0_WITHOUT_3, 0x8002B914, 1},
             {0x8002B8E8, {.pressed = 8}, SIDE_STATE_0_WITHOUT_3, 0, 0},
         }) {
        // verdict() does not clear the record of calls, and calls[0] below must belong to this
        // row.
        calls.clear();
        verdict(c.entry, c.pad);
        ASSERT_EQ(count(c.callee), c.calls) << std::hex << c.entry;
        if (c.calls) {
            // The argument is the address from the published side word, and the stack is 24 bytes
            // lower because the routine has opened its frame to save the return address.
            EXPECT_EQ(calls[0].a[0], side_record(0));
            EXPECT_EQ(calls[0].ra, c.ret);
            EXPECT_EQ(calls[0].sp, STACK - 24);
        }
        // The call out overwrites RA, so the routine must restore it; this holds on the path
        // without a call too.
        EXPECT_EQ(ctx.gpr[psx::RA], STOP);
    }
}

TEST_F(ConditionTest, TheExplicitStoreClearsAnEarlierVerdict)
{
    // The routine at 0x8002BA40 writes its answer both ways, so a failed test turns an earlier 1
    // into 0. The routine in the last check writes nothing when its test fails, and the 1 stays.
    EXPECT_EQ(verdict(0x8002BA40, {.held = 0x8000}, 0), 1u);
    EXPECT_EQ(verdict(0x8002BA40, {.held = 0x4000}, 1), 0u);
    EXPECT_EQ(verdict(0x8002B1A4, {.held = 0x4000}, 1), 1u) << "other routines leave the word alone";
}

TEST_F(ConditionTest, TheSwitchStoresTheLowByteForBothSides)
{
    // Only the low byte is kept, so 0x100 stores 0 and has the same effect as switching off.
    for (const auto& [value, stored] : std::vector<std::pair<uint32_t, uint32_t>>{{0, 0}, {5, 5}, {0x100, 0}, {0x1FF, 0xFF}}) {
        // 0x77 differs from all the stored values, so even a stored 0 shows up as a change. The
        // snapshot has to come after these pokes, or they would count as changes themselves.
        poke_byte(input_record(0) + INPUT_ACTIVE, 0x77);
        poke_byte(input_record(1) + INPUT_ACTIVE, 0x77);
        snapshot_ram();
        ctx.gpr[psx::A0] = value;
        ASSERT_EQ(call(CONDITION_SWITCH), Outcome::RETURNED);
        // Written as plain addresses, 0x128 apart, so a wrong record size or offset in the header
        // constants cannot hide in both the setup and the check.
        EXPECT_EQ(peek_byte(0x80088F03), stored);
        EXPECT_EQ(peek_byte(0x8008902B), stored);
        EXPECT_EQ(ctx.gpr[psx::V0], INPUT_RECORDS);
        expect_only_changed({{0x80088F03, 1}, {0x8008902B, 1}});
    }
}

TEST_F(ConditionTest, WithTheSwitchOffOnlyFourNumbersHold)
{
    for (uint32_t side : {0u, 1u}) {
        // A busy pad, to show that it has no influence here: the answer depends on the number
        // alone.
        plant(side, {.held = 0xF600, .buttons = 0xFF, .pressed = 0xFF, .tap = 0x2000});
        poke_byte(input_record(side) + INPUT_ACTIVE, 0);
        // The neighbours of the numbers that hold, such as 32 and 34 around 33, are listed to
        // catch a test for a range or an index that is off by one.
        for (const auto& [number, expected] : std::vector<std::pair<uint32_t, uint32_t>>{
                 {0, 1}, {33, 1}, {37, 1}, {47, 1}, {1, 0}, {32, 0}, {34, 0}, {46, 0}, {48, 0}, {56, 0}, {60, 0}}) {
            // Starts at 1, so a 0 afterwards proves that the evaluator wrote it.
            poke(VERDICT, 1);
            EXPECT_EQ(evaluate(side, number), expected) << side << " " << number;
            EXPECT_EQ(peek(VERDICT), expected);
            EXPECT_EQ(ctx.gpr[psx::A2], number);
        }
        // Both pointers are published even when no table routine is called.
        EXPECT_EQ(peek(INPUT_WORD), input_record(side));
        EXPECT_EQ(peek(SIDE_WORD), side_record(side));
    }
}

TEST_F(ConditionTest, WithTheSwitchOnTheTableRoutineGetsTheContract)
{
    constexpr uint32_t FAKE = 0x80030000;
    poke_byte(input_record(1) + INPUT_ACTIVE, 1);
    // Slot 12 of a table of 4-byte addresses.
    poke(CONDITION_TABLE + 4 * 12, FAKE);
    // Starts at 7 while the word itself is set to 5 below, so a 0 can come only from the evaluator
    // clearing the word before the call.
    uint32_t seen_v0 = 0, seen_v1 = 0, seen_verdict = 7;
    stub(FAKE, {[&](CPUState& c) {
             seen_v0 = c.gpr[psx::V0];
             seen_v1 = c.gpr[psx::V1];
             seen_verdict = peek(VERDICT);
             // The evaluator returns what the routine leaves in this word, which is how the 1
             // below comes about.
             poke(VERDICT, 1);
         }, {}, {}, false});
    poke(VERDICT, 5);
    EXPECT_EQ(evaluate(1, 12), 1u);
    ASSERT_EQ(count(FAKE), 1u);
    const Call c = calls_to(FAKE)[0];
    EXPECT_EQ(c.a[0], 1u);
    EXPECT_EQ(c.a[1], input_record(1));
    EXPECT_EQ(c.a[2], 12u);
    EXPECT_EQ(c.ra, CONDITION_RETURN);
    EXPECT_EQ(c.sp, STACK - 24);
    // v0 still holds the routine's address and v1 the address of its table slot. The continuation
    // entries show that what v0 holds on entry can matter.
    EXPECT_EQ(seen_v0, FAKE);
    EXPECT_EQ(seen_v1, CONDITION_TABLE + 4 * 12);
    EXPECT_EQ(seen_verdict, 0u);
}

TEST_F(ConditionTest, ConditionNumbersAreNotBounded)
{
    poke_byte(input_record(0) + INPUT_ACTIVE, 1);
    // The slot lies 4000 bytes from the start of the table. The routine planted there answers 1
    // for whatever pad, so a result of 1 means that this slot was really read.
    poke(CONDITION_TABLE + 4 * 1000, 0x8002B258);  // far past any table: read all the same
    EXPECT_EQ(evaluate(0, 1000), 1u);
}

TEST_F(ConditionTest, RealRoutinesAnswerThroughThePlantedTable)
{
    poke_words(CONDITION_TABLE, {0x8002B1F0, 0x8002B384, 0x8002BC3C, 0x8002B968});
    poke_byte(input_record(1) + INPUT_ACTIVE, 1);
    // Meets numbers 0 and 1: held has both bits of 0x3000, and the double tap has flags 1 and
    // bytes 0 below 3. Number 3 fails, as it wants held at exactly 0x2000 and bit 0x40 pressed.
    plant(1, {.held = 0x3000, .tap = 0x2000, .side_flags = 1, .b124 = 0, .b125 = 3});
    EXPECT_EQ(evaluate(1, 0), 1u);
    EXPECT_EQ(evaluate(1, 1), 1u);
    EXPECT_EQ(calls_to(SIDE_STATE_0_WITHOUT_3).back().a[0], side_record(1));
    EXPECT_EQ(evaluate(1, 2), 0u) << "a return-only routine leaves the cleared verdict";
    EXPECT_EQ(evaluate(1, 3), 0u);
    // Swaps the answers: number 3 now holds, and number 0 fails because bit 0x1000 is no longer
    // held. The 1 from the call before must not carry over into that last answer.
    plant(1, {.held = 0x2000, .pressed = 0x40});
    EXPECT_EQ(evaluate(1, 3), 1u);
    EXPECT_EQ(evaluate(1, 0), 0u);
}

} // namespace
