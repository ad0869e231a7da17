/*
 * Runs the per-kind routines directly, without the dispatch, and checks how they choose between a
 * variant's state routine and taking the command back to 1. The choice depends on the half at +0xC
 * and the command in the record, and on the variant half at +0x46 of the object. The clear and the
 * state routines are stubs that log their calls, so the tests can see order and arguments as well
 * as final values. Each case goes through prepare first, because it rebuilds the record and
 * empties both logs.
 */
#include "cpu_kinds_rig.h"

namespace {

using namespace cpu_kinds_rig;

class KindRoutinesTest : public CpuKindsTest {
protected:
    void SetUp() override
    {
        CpuKindsTest::SetUp();
        stub_clear();
        // Kind 2 calls its side's code on the way to the variant choice, so both sides need a stub
        // even in tests that look at something else.
        for (uint32_t side = 0; side < 2; ++side)
            stub(KIND_2_TURN_CODE[side], {});
    }

    // Record with half +0xC, command, +0x1B 3, timer 7, active 1; the own object's variant.
    void prepare(uint32_t mark, uint32_t command, uint32_t variant, uint32_t side)
    {
        // Filling comes first because the pokes below overwrite single fields of the filled
        // record.
        fill_record();
        poke_half(RECORD + 0xC, mark);
        poke_half(RECORD + 0xA, command);
        poke_byte(RECORD + 0x1B, 3);
        poke_byte(RECORD + 2, 7);
        poke_byte(RECORD + 1, 1);
        poke_half(object(side) + 0x46, variant);
        calls.clear();
        clears.clear();
    }
};

TEST_F(KindRoutinesTest, TakeBackByMarkAndCommand)
{
    // How a kind departs from the plain take-back. TIMER_FIRST zeroes the timer at +2 before the
    // clear, so the clear already sees 0. ACTIVE_AFTER zeroes the byte at +1 after it, so the
    // clear still sees 1. NEVER leaves a DRIVEN command as it is.
    enum Extra { NONE, TIMER_FIRST, ACTIVE_AFTER, NEVER };
    struct Kind {
        uint32_t entry;
        Extra extra;
    };
    const Kind kinds[] = {{KIND_1_ROUTINE, NONE}, {KIND_2_ROUTINE, NONE},        {KIND_3_ROUTINE, NEVER},
                          {KIND_5_ROUTINE, NONE}, {KIND_6_ROUTINE, NONE},        {KIND_8_ROUTINE, TIMER_FIRST},
                          {KIND_9_ROUTINE, ACTIVE_AFTER}, {KIND_11_ROUTINE, NONE}, {KIND_12_ROUTINE, NONE}};
    for (const Kind& k : kinds)
        for (uint32_t mark : {DRIVEN, 7u})
            for (uint32_t command : {DRIVEN, 5u}) {
                SCOPED_TRACE(testing::Message() << std::hex << k.entry << " mark " << mark << " command "
                                                << command);
                prepare(mark, command, 0, 1);
                snapshot_ram();
                run(k.entry, RECORD, OBJECT_1, 1, 0);
                const bool take = k.extra != NEVER && command == DRIVEN;
                // The two reasons for a clear are independent and add up. Mark 7 with command
                // DRIVEN gives two clears, mark 7 with command 5 gives one, and mark DRIVEN with
                // command 5 gives none. When there are two, the take-back's clear is the last,
                // which is why the checks below read clears.back().
                ASSERT_EQ(clears.size(), (mark != DRIVEN ? 1u : 0u) + (take ? 1u : 0u));
                EXPECT_EQ(peek_half(RECORD + 0xA), take ? 1u : command);
                EXPECT_EQ(peek_byte(RECORD + 0x1B), take ? 10u : 3u);
                // The kind routine does not write this half itself; with the clear stubbed, the
                // prepared mark must survive.
                EXPECT_EQ(peek_half(RECORD + 0xC), mark);
                if (take) {
                    // command 1 before the clear, +0x1B after it
                    EXPECT_EQ(clears.back().command, 1u);
                    EXPECT_EQ(clears.back().byte_1b, 3u);
                    EXPECT_EQ(clears.back().timer, k.extra == TIMER_FIRST ? 0u : 7u);
                    EXPECT_EQ(clears.back().active, 1u);
                }
                EXPECT_EQ(peek_byte(RECORD + 2), take && k.extra == TIMER_FIRST ? 0u : 7u);
                EXPECT_EQ(peek_byte(RECORD + 1), take && k.extra == ACTIVE_AFTER ? 0u : 1u);
                // One bound serves all the kinds in the table: changes may fall anywhere in the
                // record's 0x44 bytes or in the 56 bytes below the stack top.
                expect_only_changed({{RECORD, 0x44}, {STACK - 56, 56}});
            }
}

TEST_F(KindRoutinesTest, KindTwoHandsATurnToItsSidesCodeWithWhateverA0Holds)
{
    for (uint32_t side = 0; side < 2; ++side)
        for (uint32_t mark : {DRIVEN, 0u}) {
            prepare(mark, 5, 160, side);
            // The decide routine leaves a0-a3 alone: the turn call gets them as they stand.
            stub(KIND_2_DECIDE, {{}, {}, {}, false, rk::mask(psx::V0, psx::A0, psx::A1, psx::A2, psx::A3)});
            // Command 5 and variant 160 keep the take-back out of the way, so the mark alone
            // decides whether a clear runs before the turn call. The expected a0 without a clear
            // is SIDE_0 for both sides, not the record of the side being run.
            run(KIND_2_ROUTINE, RECORD, object(side), side, side ^ 1);
            const auto turn = calls_to(KIND_2_TURN_CODE[side]);
            ASSERT_EQ(turn.size(), 1u);
            EXPECT_EQ(count(KIND_2_TURN_CODE[side ^ 1]), 0u);
            // no argument set up: the record after a clear, else the side-record base
            EXPECT_EQ(turn[0].a[0], mark == DRIVEN ? SIDE_0 : RECORD);
            EXPECT_EQ(turn[0].a[1], object(side));
            EXPECT_EQ(turn[0].a[2], side);
            EXPECT_EQ(turn[0].a[3], side ^ 1);
            EXPECT_EQ(count(KIND_2_DECIDE), 1u);
        }
}

TEST_F(KindRoutinesTest, KindTwoReadsTheVariantAfterTheTurn)
{
    // Variant 0 with a DRIVEN command would be taken back to 1. The turn stub changes the variant
    // to 160 during the run, so reaching the decide routine with the command still DRIVEN proves
    // that the variant is read after the turn call.
    prepare(DRIVEN, DRIVEN, 0, 0);
    stub(KIND_2_TURN_CODE[0], {[](CPUState&) { poke_half(OBJECT_0 + 0x46, 160); }, {}, {}, false});
    stub(KIND_2_DECIDE, {});
    run(KIND_2_ROUTINE, RECORD, OBJECT_0, 0, 1);
    EXPECT_EQ(count(KIND_2_DECIDE), 1u);
    EXPECT_EQ(peek_half(RECORD + 0xA), DRIVEN);
}

TEST_F(KindRoutinesTest, VariantsCallTheirStateRoutinesWithoutATakeBack)
{
    struct Case {
        uint32_t kind_entry, variant, state;
    };
    const Case cases[] = {{KIND_1_ROUTINE, 1030, RANDOM_WALK},   {KIND_1_ROUTINE, 1150, WATCH_OBJECT},
                          {KIND_2_ROUTINE, 160, KIND_2_DECIDE},  {KIND_5_ROUTINE, 1120, PRESS_DECISION},
                          {KIND_5_ROUTINE, 1130, BUDGET_SPEND},  {KIND_5_ROUTINE, 1150, OCCASIONAL_PRESS},
                          {KIND_5_ROUTINE, 1160, OCCASIONAL_PRESS}, {KIND_5_ROUTINE, 1170, OCCASIONAL_PRESS},
                          {KIND_5_ROUTINE, 1320, OCCASIONAL_PRESS}, {KIND_5_ROUTINE, 1190, AIM_1190},
                          {KIND_5_ROUTINE, 1220, AIM_1220},      {KIND_8_ROUTINE, 390, KIND_8_DRAW},
                          {KIND_9_ROUTINE, 2050, COMMAND_2050},  {KIND_9_ROUTINE, 2110, HOLD_2110},
                          {KIND_9_ROUTINE, 2130, DOWN_2130}};
    const uint32_t states[] = {RANDOM_WALK,      WATCH_OBJECT, KIND_2_DECIDE, PRESS_DECISION, BUDGET_SPEND,
                               OCCASIONAL_PRESS, AIM_1190,     AIM_1220,      KIND_8_DRAW,    COMMAND_2050,
                               HOLD_2110,        DOWN_2130};
    for (uint32_t s : states)
        stub(s, {});
    for (const Case& c : cases)
        for (uint32_t side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << std::hex << c.kind_entry << " " << std::dec << c.variant);
            prepare(DRIVEN, DRIVEN, c.variant, side);
            snapshot_ram();
            run(c.kind_entry, RECORD, object(side), side, side ^ 1);
            // Counted over the state stubs and not from calls.size(), because kind 2 also logs its
            // turn call. A sum of 1 rules out a second state routine, and the check on c.state
            // then shows that it was the right one.
            uint32_t called = 0;
            for (uint32_t s : states)
                called += static_cast<uint32_t>(count(s));
            ASSERT_EQ(called, 1u);
            const auto call = calls_to(c.state);
            ASSERT_EQ(call.size(), 1u);
            EXPECT_EQ(call[0].a[0], RECORD);
            EXPECT_EQ(call[0].a[1], object(side));
            EXPECT_EQ(call[0].a[2], object(side ^ 1));
            EXPECT_EQ(call[0].a[3], side_record(side));
            // The fifth argument no longer fits in a0-a3 and is passed on the stack. Together the
            // four pointers give own object, other object, own side record, other side record.
            EXPECT_EQ(call[0].stack[0], side_record(side ^ 1));
            EXPECT_TRUE(clears.empty());
            // The stubs write nothing to the record, so this shows what the kind routine alone
            // leaves there.
            EXPECT_EQ(peek_half(RECORD + 0xA), DRIVEN);
        }
}

TEST_F(KindRoutinesTest, VariantsWithoutAStateRoutine)
{
    for (uint32_t s : {OCCASIONAL_PRESS, AIM_1190, HOLD_2110})
        stub(s, {});
    // kind 5 between its variants: a take-back; kind 9's 2200 and 2210 only mark the command
    for (uint32_t variant : {1140u, 1180u, 1200u}) {
        // These variants lie between handled ones, such as 1140 between 1130 and 1150, so a range
        // test in place of an exact match would show up here.
        prepare(DRIVEN, DRIVEN, variant, 0);
        run(KIND_5_ROUTINE, RECORD, OBJECT_0, 0, 1);
        EXPECT_EQ(calls.size(), 1u) << variant;
        EXPECT_EQ(peek_half(RECORD + 0xA), 1u);
    }
    for (uint32_t variant : {2200u, 2210u}) {
        // Command 5 differs from DRIVEN, so the value checked below must have been written by the
        // routine.
        prepare(DRIVEN, 5, variant, 0);
        snapshot_ram();
        run(KIND_9_ROUTINE, RECORD, OBJECT_0, 0, 1);
        EXPECT_TRUE(calls.empty()) << variant;
        EXPECT_EQ(peek_half(RECORD + 0xA), DRIVEN);
        expect_only_changed({{RECORD + 0xA, 2}, {STACK - 48, 48}});
    }
}

} // namespace
